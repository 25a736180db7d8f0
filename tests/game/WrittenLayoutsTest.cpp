// The game's windows written back as layouts: the writer compares each value with a new object
// as the reader makes one, so it adds no line about a value that such an object, read from the
// layout, would hold already.
#include "tests/game/WindowsFixture.h"

#include "platform/classes/Classes.h"

#include <set>

namespace {

String LayoutText(TStream* Binary) {
    Binary->SetPosition(0);
    if (TestStreamFormat(Binary) != sofBinary) {
        String Text(static_cast<size_t>(Binary->GetSize()), '\0');
        Binary->Read(Text.data(), static_cast<Integer>(Text.size()));
        return Text;
    }
    TStringStream Text;
    ObjectBinaryToText(Binary, &Text);
    return Text.DataString();
}

String Trimmed(const String& S) {
    const size_t First = S.find_first_not_of(' ');
    if (First == String::npos) return String();
    return S.substr(First, S.find_last_not_of(' ') - First + 1);
}

bool EndsWith(const String& S, const String& Tail) {
    return S.size() >= Tail.size() && S.compare(S.size() - Tail.size(), Tail.size(), Tail) == 0;
}

// The properties a layout in text form sets, each as the path of its object and its name
// ("Form1.Chart1.LeftAxis.AutomaticMaximum"). The items of collections and the lines a long
// value goes on over are passed over.
std::set<String> PropertyPaths(const String& Text) {
    std::set<String> Paths;
    std::vector<String> Objects;
    size_t Start = 0;
    int ItemDepth = 0;
    char Until = 0;
    bool Continued = false;
    while (Start < Text.size()) {
        size_t End = Text.find('\n', Start);
        if (End == String::npos) End = Text.size();
        String Line = Trimmed(Text.substr(Start, End - Start));
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        Start = End + 1;
        if (Continued) {
            Continued = EndsWith(Line, "+");
            continue;
        }
        if (Until != 0) {
            if (!Line.empty() && Line.back() == Until) Until = 0;
            continue;
        }
        if (ItemDepth > 0) {
            if (EndsWith(Line, "<")) ++ItemDepth;
            if (EndsWith(Line, ">")) --ItemDepth;
            continue;
        }
        const size_t Space = Line.find(' ');
        const String First = Line.substr(0, Space);
        if (First == "object" || First == "inherited" || First == "inline") {
            const size_t Colon = Line.find(':');
            Objects.push_back(Trimmed(Line.substr(Space + 1, Colon - Space - 1)));
            continue;
        }
        if (Line == "end") {
            if (!Objects.empty()) Objects.pop_back();
            continue;
        }
        const size_t Equals = Line.find(" = ");
        if (Equals == String::npos) continue;
        String Path;
        for (const String& O : Objects)
            Path += O + ".";
        Paths.insert(Path + Line.substr(0, Equals));
        const String Value = Line.substr(Equals + 3);
        if (Value == "<")
            ItemDepth = 1;
        else if (Value == "(" || (Value[0] == '(' && Value.back() != ')'))
            Until = ')';
        else if (Value == "{" || (Value[0] == '{' && Value.back() != '}'))
            Until = '}';
        else
            Continued = EndsWith(Value, "+");
    }
    return Paths;
}

// Each window, as its layout makes it when the game starts, written again: every line about an
// axis' automatic ends was in the layout. (A chart read with a manual minimum keeps its
// automatic maximum without a line for it; a chart the program makes, not being read, would
// make both manual when told that the axis is not automatic.)
TEST_F(GameWindows, WrittenWindowsAddNoAxisEndTheirLayoutsDidNotHave) {
    Start();
    const std::vector<TForm*> Windows{Form1, Form2, Form3, Form4, Form5, Form6, Form7};
    for (TForm* W : Windows) {
        ASSERT_NE(W, nullptr);
        const String Name = W->ClassName();
        TResourceStream Resource(Name);
        const std::set<String> Layout = PropertyPaths(LayoutText(&Resource));
        ASSERT_FALSE(Layout.empty()) << Name;
        TMemoryStream Binary;
        {
            TWriter Writer(&Binary);
            Writer.WriteRootComponent(W);
        }
        String Added;
        for (const String& P : PropertyPaths(LayoutText(&Binary)))
            if (P.find("Axis.AutomaticM") != String::npos && Layout.count(P) == 0) Added += " " + P;
        EXPECT_EQ(Added, "") << Name;
    }
}

} // namespace

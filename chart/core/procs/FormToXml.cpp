// The text form of a stored layout rewritten as XML.
#include "chart/core/procs/FormToXml.h"

#include <cstdlib>

String TStringsStack::Pop() {
    // An empty stack answers an empty string rather than failing.
    if (Count() == 0) return String();
    const String S = Get(Count() - 1);
    Delete(Count() - 1);
    return S;
}

String ZelDefaultXMLEncoding() {
    // The system's language is the one the locale settings name (LC_ALL, LC_MESSAGES, LANG).
    for (const char* Name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* V = std::getenv(Name);
        // An unset or empty variable passes the choice to the next one. The first set one decides
        // alone, so LC_ALL=C gives ISO-8859-1 even when LANG starts with ja.
        if (V == nullptr || *V == 0) continue;
        const String L = V;
        // Only the first two characters count, so ja_JP.UTF-8 also yields shift_jis.
        return L.compare(0, 2, "ja") == 0 ? "shift_jis" : "ISO-8859-1";
    }
    return "ISO-8859-1";
}

String ZelXMLHeader(const String& Encoding) {
    String S = "<?xml version=\"1.0\"";
    // With UTF-8 the result is <?xml version="1.0" encoding="UTF-8"?>; an empty Encoding leaves
    // the attribute out.
    if (!Encoding.empty()) S += " encoding=\"" + Encoding + "\"";
    return S + "?>";
}

namespace {

// Attribute values keep the text form's own quotes; the characters that would end the
// attribute or start markup are written as entities so the result stays XML.
String XmlAttr(const String& S) {
    String R;
    R.reserve(S.size());
    for (char C : S) {
        switch (C) {
        case '&': R += "&amp;"; break;
        case '<': R += "&lt;"; break;
        case '>': R += "&gt;"; break;
        case '"': R += "&quot;"; break;
        default: R += C;
        }
    }
    return R;
}

class TFormConverter {
public:
    // Only a reference to Lines is kept, so they must outlive the converter.
    explicit TFormConverter(const TStringList& Lines) : FIn(Lines) {}

    void Run(bool WithHeader) {
        if (WithHeader) FOut.Add(ZelXMLHeader(ZelDefaultXMLEncoding()));
        // FLine is also advanced by ObjectLine, NextLine and the list and collection readers, so
        // one pass of this loop may consume several lines.
        while (FLine < FIn.Count()) {
            const String S = Trim(FIn.Get(FLine));
            const Integer ThisLine = FLine++;
            if (S.empty()) continue;
            // The keyword is matched without regard to case on the first six characters; any other
            // non-empty line is a property or end line.
            if (S.size() >= 6 && UpperCase(S.substr(0, 6)) == "OBJECT")
                ObjectLine(S, ThisLine);
            else
                OtherLine(S, ThisLine);
        }
        // An object still open after the last line is reported against the last line of the input.
        if (FObjects.Count() > 0) Wrong("object " + FObjects.Get(FObjects.Count() - 1) +
                                            " has no end line", FIn.Count() - 1);
    }

    const TStringList& Output() const { return FOut; }

private:
    [[noreturn]] void Wrong(const String& Line, Integer Index) {
        // Index is zero-based; the message names it plus one.
        AssertFailed("Wrong DFM format: " + Line, "ZelProcs", Index + 1);
    }

    void Write(const String& S) { FOut.Add(String(FIndent, ' ') + S); }
    void Indent() { FIndent += 2; }
    // Clamped at zero so that more closes than opens cannot make the indent negative.
    void Unindent() { FIndent = FIndent >= 2 ? FIndent - 2 : 0; }

    void OpenGroup(const String& Name) {
        FGroups.Push(Name);
        Write("<" + Name + ">");
        Indent();
    }
    void CloseGroup() {
        // The closing tag is written after Unindent so it lines up with its opening tag.
        const String Name = FGroups.Pop();
        Unindent();
        Write("</" + Name + ">");
    }
    // Closes the open groups from Level on.
    void CloseGroupsFrom(Integer Level) {
        while (FGroups.Count() > Level)
            CloseGroup();
    }

    // The next input line, trimmed; a form that ends here is not complete.
    String NextLine(Integer From) {
        // From is the line that opened the construct, and it is the one reported when the input
        // runs out.
        if (FLine >= FIn.Count()) Wrong(Trim(FIn.Get(From)), From);
        return Trim(FIn.Get(FLine++));
    }

    void ObjectLine(const String& S, Integer Index) {
        String Class, Name;
        // object Chart1: TChart gives Name Chart1 and Class TChart; object TChart without a colon
        // gives only the class.
        const size_t Colon = S.find(':');
        if (Colon != String::npos) {
            Class = Trim(S.substr(Colon + 1));
            Name = Trim(S.substr(6, Colon - 6));
        } else {
            Class = Trim(S.substr(6));
        }
        if (Class.empty()) Wrong(S, Index);
        // Groups of the parent's last property end before its child objects start.
        CloseGroupsFrom(0);
        const String Tag = "<" + Class + (Name.empty() ? String() : " Name=\"" + XmlAttr(Name) + "\"");
        // An object line needs at least one line after it.
        if (FLine >= FIn.Count()) Wrong(S, Index);
        // An object whose next line is END becomes one empty element, and that end line is
        // consumed here.
        if (UpperCase(Trim(FIn.Get(FLine))) == "END") {
            ++FLine;
            Write(Tag + "/>");
            return;
        }
        Write(Tag + ">");
        // The class is remembered so the matching END line can write the closing tag.
        FObjects.Push(Class);
        Indent();
    }

    // A bracketed list: one String element per line, up to the line that ends with the
    // closing bracket (which is cut off).
    void ListLines(Integer From) {
        for (;;) {
            String L = NextLine(From);
            // Testing for empty first keeps back() off an empty string; an empty line is written
            // as an empty value and the list goes on.
            const bool Last = !L.empty() && (L.back() == ')' || L.back() == '}');
            if (Last) L.pop_back();
            Write("<String value=\"" + XmlAttr(L) + "\"/>");
            if (Last) break;
        }
    }

    void Collection(Integer From) {
        TStringsStack Items;
        for (;;) {
            const String L = NextLine(From);
            const String Up = UpperCase(L);
            // END closes the current item. END> also ends the whole collection, closing any item
            // still open.
            if (Up == "END" || Up == "END>") {
                // A plain END with no item open has nothing to close and is reported.
                if (Items.Count() == 0 && Up == "END") Wrong(L, FLine - 1);
                if (Items.Count() > 0) {
                    Unindent();
                    Write("</" + Items.Pop() + ">");
                }
                if (Up == "END>") break;
                continue;
            }
            const size_t Eq = L.find('=');
            // A line without = opens an item element named after the line, such as item; empty
            // lines are skipped.
            if (Eq == String::npos) {
                if (L.empty()) continue;
                Write("<" + L + ">");
                Items.Push(L);
                Indent();
                continue;
            }
            const String PropName = Trim(L.substr(0, Eq));
            const String Value = Trim(L.substr(Eq + 1));
            if (Value == "(" || Value == "{") {
                Write("<" + PropName + ">");
                Indent();
                // FLine - 1 is this property line, which is reported if the list never closes.
                ListLines(FLine - 1);
                Unindent();
                Write("</" + PropName + ">");
            } else {
                Write("<" + PropName + " value=\"" + XmlAttr(Value) + "\"/>");
            }
        }
    }

    void OtherLine(String S, Integer Index) {
        // Dotted property names open (or keep open) one group per part.
        Integer Level = 0;
        for (;;) {
            const size_t Dot = S.find('.');
            const size_t Eq = S.find('=');
            // A dot after the = belongs to the value, as in Width = 1.5, and opens no group.
            if (Dot == String::npos || (Eq != String::npos && Dot > Eq)) break;
            const String Group = S.substr(0, Dot);
            // A group already open at this depth with the same name is kept. Title.Font.Color and
            // Title.Font.Name share one Title and one Font element, while a later Title.Text
            // closes Font.
            if (FGroups.Count() < Level + 1 || FGroups.Get(Level) != Group) {
                CloseGroupsFrom(Level);
                OpenGroup(Group);
            }
            S = S.substr(Dot + 1);
            ++Level;
        }
        // Groups deeper than this line's prefix, left from the previous line, are closed.
        CloseGroupsFrom(Level);

        const size_t Eq = S.find('=');
        if (Eq == String::npos) {
            // A line without = must be END inside an open object; it closes all property groups
            // and then the object.
            if (UpperCase(S) != "END" || FObjects.Count() == 0) Wrong(S, Index);
            CloseGroupsFrom(0);
            Unindent();
            Write("</" + FObjects.Pop() + ">");
            return;
        }
        const String Name = Trim(S.substr(0, Eq));
        if (Name.empty()) Wrong(S, Index);
        const String After = Trim(S.substr(Eq + 1));
        // The value starts two characters past =, which skips the one space of Name = Value;
        // FromTwo is empty when = is the last character.
        const String FromTwo = Eq + 2 <= S.size() ? S.substr(Eq + 2) : String();
        if (After == "(" || After == "{") {
            OpenGroup(Name);
            ListLines(Index);
            CloseGroup();
        } else if (Trim(FromTwo) == "<") {
            FGroups.Push(Name);
            Write("<" + Name + ">");
            Indent();
            Collection(Index);
            CloseGroup();
        } else {
            String Value = FromTwo;
            // <> is an empty collection, written as an empty value.
            if (Value == "<>") Value.clear();
            Write("<" + S.substr(0, Eq) + " value=\"" + XmlAttr(Value) + "\"/>");
        }
    }

    const TStringList& FIn;
    TStringList FOut;
    // Index of the next unread input line.
    Integer FLine = 0;
    Integer FIndent = 0;
    // Class names of the objects still open, innermost last.
    TStringsStack FObjects;
    // Names of the open property groups, outermost first, one per dotted part.
    TStringsStack FGroups;
};

} // namespace

void ConvertTextToXML(TStream* Stream, bool WithHeader) {
    TStringList In;
    In.LoadFromStream(Stream);
    TFormConverter Converter(In);
    // The whole document is built before the stream is touched: a malformed form leaves it
    // as it was.
    Converter.Run(WithHeader);
    const String Text = Converter.Output().GetText();
    // SetSize after the write cuts off any of the old text beyond the XML; with empty Text the
    // stream becomes empty.
    Stream->SetPosition(0);
    if (!Text.empty()) Stream->WriteBuffer(Text.data(), static_cast<Integer>(Text.size()));
    Stream->SetSize(static_cast<Int64>(Text.size()));
}

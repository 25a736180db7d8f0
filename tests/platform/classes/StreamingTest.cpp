// Component trees through the binary and the text form, and malformed input.
#include "tests/platform/classes/Fixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Registers the test classes before each test and checks afterwards that no TTestWidget is still
// alive, so each test must free every widget it builds or reads, even when a read fails.
class StreamingTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestClasses(); }
    void TearDown() override { EXPECT_EQ(TTestWidget::Alive, 0); }
};

// Copies the whole written buffer into a String, taking the memory pointer and the stream size, so
// the String holds the binary form byte for byte.
String ToBinary(TComponent* Root) {
    TMemoryStream S;
    S.WriteComponent(Root);
    return String(static_cast<const char*>(S.Memory()), static_cast<size_t>(S.GetSize()));
}

// Reads the binary form from a fresh string stream and returns the text the conversion wrote to
// Out.
String BinaryToText(const String& Binary) {
    TStringStream In(Binary), Out;
    ObjectBinaryToText(&In, &Out);
    return Out.DataString();
}

// Returns the binary form as a String, ready for ReadBinary or for a byte-for-byte comparison with
// ToBinary.
String TextToBinary(const String& Text) {
    TStringStream In(Text), Out;
    ObjectTextToBinary(&In, &Out);
    return Out.DataString();
}

// Reads into a new form given as the root, so the stream's top object fills this form rather than
// being created; the caller owns the form and all it now holds.
std::unique_ptr<TTestForm> ReadBinary(const String& Binary) {
    TStringStream S(Binary);
    auto Form = std::make_unique<TTestForm>(nullptr);
    S.ReadComponent(Form.get());
    return Form;
}

std::unique_ptr<TTestForm> ReadText(const String& Text) { return ReadBinary(TextToBinary(Text)); }

// A missing or non-widget component records a failure but still returns null, so callers ASSERT on
// the result before they use it.
TTestWidget* W(TComponent* Form, const char* Name) {
    auto* R = dynamic_cast<TTestWidget*>(Form->FindComponent(Name));
    EXPECT_NE(R, nullptr) << Name;
    return R;
}

// Form1 holding Panel (with the nested Button), and Label that refers to Button.
std::unique_ptr<TTestForm> BuildTree() {
    // The values cover each value kind the writer handles: enum, double, single, 64-bit, char,
    // long string, set, nested font, collection, string list, integer list, binary blob and event.
    auto Form = std::make_unique<TTestForm>(nullptr);
    Form->SetName("Form1");
    Form->Tag = 7;
    auto* Panel = new TTestWidget(Form.get());
    Panel->SetName("Panel");
    Panel->Width = 0; // no default: still stored
    Panel->Shape = tsTriangle;
    // One third has no exact binary value, so ExpectSameTree compares Ratio with the original's
    // rather than with a literal.
    Panel->Ratio = 1.0 / 3.0;
    Panel->Thin = 0.25f;
    Panel->Big = 1LL << 40;
    Panel->Letter = 'z';
    // Quotes, CR LF and bytes above 127 make the text form mix quoted runs with #codes, and the
    // 300 x's push the caption past 255 characters.
    Panel->Caption = "It's \"quoted\"\r\nand \x93" "curly\x94 " + String(300, 'x');
    Panel->Font()->Name = "Courier New";
    Panel->Font()->Size = 12;
    Panel->Font()->Style = {tstBold, tstUnderline};
    Panel->Font()->Color = 0x0000FF;   // has a name
    // The first item keeps its defaults and is written as an empty item block.
    Panel->Items()->Add();
    auto* Item = static_cast<TTestItem*>(Panel->Items()->Add());
    Item->Caption = "second";
    Item->Value = -70000;
    Panel->Lines()->Add("alpha");
    // The empty line must survive as '' in the text form and as an empty line after reading.
    Panel->Lines()->Add("");
    Panel->Lines()->Add("gamma 'g'");
    Panel->Extra = {1, -2, 300000};
    Panel->Blob = {0x00, 0xFF, 0x10, 0x7F};
    // The event is bound to a method of the form, is written by that method's name and is bound
    // again to the reading root's method.
    Panel->OnClick.Bind<&TTestForm::WidgetClick>(Form.get());

    auto* Button = new TTestWidget(Form.get());
    Button->SetName("Button");
    // Button is owned by the form but parented by Panel, so the text form nests it inside Panel
    // while the form still counts it among its three components.
    Button->SetParentWidget(Panel);
    Button->Visible = false;
    Button->Font()->Color = 0x123456; // has no name
    Button->OnClick.Bind<&TTestForm::OtherClick>(Form.get());

    auto* Label = new TTestWidget(Form.get());
    Label->SetName("Label");
    // Label names Button, which it reaches through a reference by name.
    Label->SetBuddy(Button);
    // A value near the bottom of the double range must come back exactly, through the text form as
    // well.
    Label->Ratio = -2.5e-300;
    return Form;
}

// A is the tree that was written and B the one read back; values with no convenient literal are
// compared with A's.
void ExpectSameTree(TTestForm* A, TTestForm* B) {
    EXPECT_EQ(B->GetName(), "Form1");
    EXPECT_EQ(B->Tag, 7);
    ASSERT_EQ(B->ComponentCount(), 3);
    TTestWidget* P = W(B, "Panel");
    TTestWidget* P0 = W(A, "Panel");
    ASSERT_TRUE(P && P0);
    EXPECT_EQ(P->Shape, tsTriangle);
    EXPECT_EQ(P->Ratio, P0->Ratio);
    EXPECT_EQ(P->Thin, 0.25f);
    EXPECT_EQ(P->Big, 1LL << 40);
    EXPECT_EQ(P->Letter, 'z');
    EXPECT_EQ(P->Caption, P0->Caption);
    EXPECT_EQ(P->Font()->Name, "Courier New");
    EXPECT_EQ(P->Font()->Size, 12);
    EXPECT_EQ(P->Font()->Style, (TTestStyles{tstBold, tstUnderline}));
    EXPECT_EQ(P->Font()->Color, 0x0000FF);
    ASSERT_EQ(P->Items()->Count(), 2);
    EXPECT_EQ(static_cast<TTestItem*>(P->Items()->Items(1))->Caption, "second");
    EXPECT_EQ(static_cast<TTestItem*>(P->Items()->Items(1))->Value, -70000);
    EXPECT_EQ(P->Lines()->GetText(), "alpha\r\n\r\ngamma 'g'\r\n");
    EXPECT_EQ(P->Extra, (std::vector<Integer>{1, -2, 300000}));
    EXPECT_EQ(P->Blob, (std::vector<Byte>{0x00, 0xFF, 0x10, 0x7F}));

    TTestWidget* Button = W(B, "Button");
    ASSERT_TRUE(Button);
    EXPECT_EQ(Button->ParentWidget(), P);
    EXPECT_FALSE(Button->Visible);
    EXPECT_EQ(Button->Font()->Color, 0x123456);
    // Size 8 was never set, so it was not written, and the read copy keeps its default.
    EXPECT_EQ(Button->Font()->Size, 8);

    TTestWidget* Label = W(B, "Label");
    ASSERT_TRUE(Label);
    EXPECT_EQ(Label->Buddy(), Button);
    EXPECT_EQ(Label->Ratio, -2.5e-300);
    EXPECT_EQ(Label->BuddyAtLoaded, "Button");   // references are resolved before Loaded
    for (TTestWidget* X : {P, Button, Label}) {
        // Each read component gets Loaded exactly once, and no loading or reading state is left
        // set.
        EXPECT_EQ(X->LoadedCount, 1);
        EXPECT_FALSE(X->ComponentState.Contains(csLoading));
        EXPECT_FALSE(X->ComponentState.Contains(csReading));
    }

    // Events are bound to the reading root's methods.
    P->OnClick(P);
    Button->OnClick(Button);
    EXPECT_EQ(B->Clicks, std::vector<TObject*>{P});
    EXPECT_EQ(B->Others, std::vector<TObject*>{Button});
    EXPECT_FALSE(Label->OnClick.Assigned());
}

// Checks both paths into a tree: binary straight in, and binary to text and back in.
TEST_F(StreamingTest, TreeRoundTripsThroughBinaryAndText) {
    auto Form = BuildTree();
    String Binary = ToBinary(Form.get());
    auto FromBinary = ReadBinary(Binary);
    ExpectSameTree(Form.get(), FromBinary.get());

    String Text = BinaryToText(Binary);
    auto FromText = ReadText(Text);
    ExpectSameTree(Form.get(), FromText.get());

    // The form written again is the same, in both forms.
    EXPECT_EQ(ToBinary(FromText.get()), Binary);
    // The text, converted back, gives the writer's binary byte for byte.
    EXPECT_EQ(TextToBinary(Text), Binary);
}

// Checks fragments of the text form rather than the whole text, so only the shown layout is fixed.
TEST_F(StreamingTest, TextFormLooksAsExpected) {
    auto Form = BuildTree();
    String Text = BinaryToText(ToBinary(Form.get()));
    for (const char* Part : {"object Form1: TTestForm\r\n  Tag = 7\r\n",
                             "  object Panel: TTestWidget\r\n    Width = 0\r\n",
                             "    Shape = tsTriangle\r\n",
                             "    Font.Name = 'Courier New'\r\n",
                             "    Font.Style = [tstBold, tstUnderline]\r\n",
                             "    Font.Color = clRed\r\n",
                             "    Items = <\r\n      item\r\n      end\r\n      item\r\n        Caption = 'second'\r\n        Value = -70000\r\n      end>\r\n",
                             "    Lines.Strings = (\r\n      'alpha'\r\n      ''\r\n      'gamma ''g''')\r\n",
                             "    OnClick = WidgetClick\r\n",
                             "    Extra = (\r\n      1\r\n      -2\r\n      300000)\r\n",
                             "    Blob = {\r\n      00FF107F}\r\n",
                             "'It''s \"quoted\"'#13#10'and '#147'curly'#148' x",
                             "    object Button: TTestWidget\r\n",
                             "      Visible = False\r\n",
                             "      Font.Color = 1193046\r\n",
                             "    Buddy = Button\r\n",
                             "\r\nend\r\n"})
        EXPECT_NE(Text.find(Part), String::npos) << Part << "\n--- in ---\n" << Text;
    // Defaults and empty values are not stored.
    EXPECT_EQ(Text.find("Font.Size = 8"), String::npos);
    EXPECT_EQ(Text.find("Visible = True"), String::npos);
    // "Font." is 5 characters, so the first "Name = " in the text lies inside "Font.Name = "; no
    // component's name is written as a property line.
    EXPECT_EQ(Text.find("Name = "), Text.find("Font.Name = ") + 5);
}

// Accepts what a person might write: LF line ends, trailing blanks, a reference to an object read
// later, strings joined with + and #codes, hex integers, an exponent, an s suffix, an indexed item
// and identifiers in any letter case.
TEST_F(StreamingTest, HandWrittenTextForm) {
    const String Text =
        "object Form1: TTestForm\n"
        "  object Label: TTestWidget\n"
        "    Buddy = Form1.Button   \n"   // a reference to an object read later
        "    Caption = 'a'#9'b' +\n"
        "      'c''d'#$41\n"
        "    Width = $FF\n"
        "    Ratio = 1.5E3\n"
        "    Thin = 2.5s\n"
        "    Font.Style = []\n"
        "    Font.Color = clBlue\n"
        "    Items = <\n"
        "      item [3]\n"
        "        Caption = 'x'\n"
        "      end>\n"
        "    Lines.Strings = ( 'one' 'two' )\n"
        "    OnClick = widgetclick\n"
        "    Shape = TSSQUARE\n"
        "  end\n"
        "  inherited Button: TTestWidget\n"
        "    Width = -5\n"
        "  end\n"
        "end";
    // Button exists before the read, so the inherited block reads into it instead of creating a
    // widget.
    auto Form = std::make_unique<TTestForm>(nullptr);
    auto* Existing = new TTestWidget(Form.get());
    Existing->SetName("Button");
    Existing->Width = 99;
    TStringStream In(Text), Binary;
    ObjectTextToBinary(&In, &Binary);
    Binary.SetPosition(0);
    Binary.ReadComponent(Form.get());

    // Two components: the new Label and the existing Button; no second Button is made.
    EXPECT_EQ(Form->ComponentCount(), 2);   // "inherited" read into the existing object
    EXPECT_EQ(Existing->Width, -5);
    TTestWidget* Label = W(Form.get(), "Label");
    ASSERT_TRUE(Label);
    EXPECT_EQ(Label->Buddy(), Existing);
    // The expectation shows #9 read as a tab and #$41 as the letter A, with the doubled quote
    // giving one quote.
    EXPECT_EQ(Label->Caption, "a\tbc'dA");
    EXPECT_EQ(Label->Width, 255);
    EXPECT_EQ(Label->Ratio, 1500.0);
    EXPECT_EQ(Label->Thin, 2.5f);
    EXPECT_EQ(Label->Font()->Color, 0xFF0000);
    EXPECT_EQ(Label->Items()->Count(), 1);
    EXPECT_EQ(Label->Shape, tsSquare);
    EXPECT_EQ(Label->Lines()->GetCommaText(), "one,two");
    // The lowercase handler name was still bound; one call adds one click.
    Label->OnClick(nullptr);
    EXPECT_EQ(Form->Clicks.size(), 1u);
}

// Text in the writer's layout must survive text to binary to text unchanged.
TEST_F(StreamingTest, ConversionKeepsEveryValueForm) {
    // Text in the writer's own layout comes back unchanged through the binary form.
    const String A64(64, 'a'), A36(36, 'a');
    // The caption split after 64 characters with ' +' is the writer's own layout, since the text
    // must come back the same. No component is read here, so the reference to Form2.X needs no
    // window to exist.
    const String Text = "object Form1: TTestForm\r\n"
                        "  Tag = -1\r\n"
                        "  inline Frame: TTestWidget [2]\r\n"
                        "    Caption = '" + A64 + "' +\r\n"
                        "      '" + A36 + "'\r\n"
                        "    Big = 1099511627776\r\n"
                        "    Thin = 1.5s\r\n"
                        "    Ratio = 2.5d\r\n"
                        "    Price = 1.25c\r\n"
                        "    Tiny = -1e-300\r\n"
                        "    Items = <>\r\n"
                        "    Lines.Strings = ()\r\n"
                        "    Font.Style = []\r\n"
                        "    Blob = {}\r\n"
                        "    Buddy = Form2.X\r\n"
                        "    OnClick = nil\r\n"
                        "    Visible = True\r\n"
                        "    Items2 = <\r\n"
                        "      item [3]\r\n"
                        "        Value = 1\r\n"
                        "      end>\r\n"
                        "  end\r\n"
                        "  inherited Old: TTestWidget\r\n"
                        "  end\r\n"
                        "end\r\n";
    EXPECT_EQ(BinaryToText(TextToBinary(Text)), Text);
}

// References to another window are resolved through the window finder installed with
// SetLayoutWindows; here it knows only Form2.
TEST_F(StreamingTest, ReferencesOutsideTheRootGoThroughTheGlobalFinder) {
    TTestForm Other(nullptr);
    Other.SetName("Form2");
    auto* X = new TTestWidget(&Other);
    X->SetName("X");
    TLayoutWindows Windows;
    Windows.WindowsNamed = [&](const String& Name) {
        return Name == "Form2" ? std::vector<TComponent*>{&Other} : std::vector<TComponent*>{};
    };
    SetLayoutWindows(Windows);
    // Form2 is not inside the read root, so Form2.X resolves through WindowsNamed and then X among
    // Form2's components.
    auto Form = ReadText("object Form1: TTestForm\n object A: TTestWidget\n  Buddy = Form2.X\n end\nend");
    EXPECT_EQ(W(Form.get(), "A")->Buddy(), X);
    // Written back with the owner's name.
    EXPECT_NE(BinaryToText(ToBinary(Form.get())).find("Buddy = Form2.X"), String::npos);
    // The finder is removed before Other, a local, goes away, so later tests cannot reach it.
    SetLayoutWindows({});
}

// With no root given, the reader creates the root from the class named in the stream, and the
// caller owns what it returns.
TEST_F(StreamingTest, ReadingCreatesTheRootWhenNoneIsGiven) {
    auto Form = BuildTree();
    TStringStream S(ToBinary(Form.get()));
    std::unique_ptr<TComponent> Root(S.ReadComponent(nullptr));
    ASSERT_NE(dynamic_cast<TTestForm*>(Root.get()), nullptr);
    ExpectSameTree(Form.get(), static_cast<TTestForm*>(Root.get()));
}

// Three existing items and a stream with one: the read replaces the items, leaving only the one
// read.
TEST_F(StreamingTest, CollectionReadReplacesItems) {
    auto Form = std::make_unique<TTestForm>(nullptr);
    auto* Wg = new TTestWidget(Form.get());
    Wg->SetName("W");
    Wg->Items()->Add();
    Wg->Items()->Add();
    Wg->Items()->Add();
    TStringStream In("object F: TTestForm\n inherited W: TTestWidget\n  Items = <\n   item\n    Value = 4\n   end>\n end\nend"), Bin;
    ObjectTextToBinary(&In, &Bin);
    Bin.SetPosition(0);
    Bin.ReadComponent(Form.get());
    ASSERT_EQ(Wg->Items()->Count(), 1);
    EXPECT_EQ(static_cast<TTestItem*>(Wg->Items()->Items(0))->Value, 4);
}

// ---- Malformed input -----------------------------------------------------------------------------
struct TBadText {
    // Matched as a substring, so a case needs only the distinctive part of the message.
    const char* Text;
    const char* Message;   // part of the exception message
};

TEST_F(StreamingTest, MalformedTextRaisesParserErrorWithLine) {
    const TBadText Cases[] = {
        {"object F: TTestForm\n  Tag = 1\n", "'end' expected on line 3"},
        {"object F: TTestForm\n  Caption = 'abc\nend", "Unterminated string on line 2"},
        {"object F: TTestForm\n\n  Blob = { 0G }\nend", "Invalid binary value on line 3"},
        {"object F: TTestForm\n  Tag 1\nend", "'=' expected on line 2"},
        {"object F: TTestForm\n  Tag = ]\nend", "Invalid property value on line 2"},
        {"objet F: TTestForm\nend", "'OBJECT' expected on line 1"},
        {"object F: TTestForm\n  Style = [a b]\nend", "',' expected on line 2"},
        {"object F: TTestForm\n  L = ( 1 2\n", "')' expected on line 3"},
        {"object F: TTestForm\n  I = < item\n X = 1\n", "'end' expected on line 4"},
        {"object F: TTestForm\nend\nobject", "End of file expected on line 3"},
        {"object F: TTestForm\n  Tag = 99999999999999999999\nend", "Invalid integer value"},
        {"object F: TTestForm\n  R = 1.2.3\nend", "Invalid floating point value 1.2.3 on line 2"},
        {"", "'OBJECT' expected on line 1"},
        {"object F: TTestForm\n  Shape = ABCDEFGHIJKLMNOP.ABCDEFGHIJKLMNOP.ABCDEFGHIJKLMNOP.ABCDEFGHIJKLMNOP.ABCDEFGHIJKLMNOP.ABCDEFGHIJKLMNOP.ABCDEFGHIJKLMNOP.ABCDEFGHIJKLMNOP.ABCDEFGHIJKLMNOP.ABCDEFGHIJKLMNOP.ABCDEFGHIJKLMNOP.ABCDEFGHIJKLMNOP.ABCDEFGHIJKLMNOP.ABCDEFGHIJKLMNOP.ABCDEFGHIJKLMNOP.ABCDEFGHIJKLMNOP\nend",
         "Identifier too long on line 2"},
    };
    // Only EParserError is caught, so any other exception escapes and fails the test.
    for (const TBadText& C : Cases) {
        TStringStream In(C.Text), Out;
        try {
            ObjectTextToBinary(&In, &Out);
            ADD_FAILURE() << "no error for: " << C.Text;
        } catch (const EParserError& E) {
            EXPECT_NE(E.Message().find(C.Message), String::npos) << E.Message() << " / expected " << C.Message;
        }
    }
}

// Each case is syntactically valid text, so conversion succeeds and the error comes from reading,
// tried once into a caller's root and once with no root.
TEST_F(StreamingTest, BadContentRaisesClearErrorsAndFreesWhatWasBuilt) {
    const TBadText Cases[] = {
        {"object F: TTestForm\n object A: TNoSuchClass\n end\nend", "Class TNoSuchClass not found"},
        {"object F: TTestForm\n object A: TTestWidget\n  Colour = 1\n end\nend", "Error reading A.Colour: Property Colour does not exist"},
        {"object F: TTestForm\n object A: TTestWidget\n  Font.Nme = 'x'\n end\nend", "Property Nme does not exist"},
        {"object F: TTestForm\n object A: TTestWidget\n  Shape = tsHexagon\n end\nend", "Invalid property value (tsHexagon)"},
        {"object F: TTestForm\n object A: TTestWidget\n  Font.Style = [tstBold, tstWavy]\n end\nend", "Invalid property value (tstWavy)"},
        {"object F: TTestForm\n object A: TTestWidget\n  Font.Color = clMauve\n end\nend", "Invalid property value (clMauve)"},
        {"object F: TTestForm\n object A: TTestWidget\n  Width = 'wide'\n end\nend", "integer expected, found string"},
        {"object F: TTestForm\n object A: TTestWidget\n  Buddy = Nobody\n end\nend", "Unresolved reference to 'Nobody'"},
        {"object F: TTestForm\n object A: TTestWidget\n  OnClick = NoSuchHandler\n end\nend", "Method 'NoSuchHandler' not found"},
        {"object F: TTestForm\n object A: TTestWidget\n  OnClick = WrongSignature\n end\nend", "does not fit"},
        {"object F: TTestForm\n object A: TTestWidget\n end\n object A: TTestWidget\n end\nend", "A component named A already exists"},
        {"object F: TTestForm\n object A: TTestWidget\n  object B: TFailingWidget\n  end\n end\nend", "cannot create"},
        {"object F: TTestForm\n object A: TTestWidget\n  object B: TTestWidget\n   Items = <\n    item\n     Bogus = 1\n    end>\n  end\n end\nend", "Property Bogus does not exist"},
        {"object F: TTestForm\n object A: TTestWidget\n  Extra = 5\n end\nend", "list expected"},
        {"object F: TTestForm\n inherited Ghost: TTestWidget\n end\nend", "Ancestor for 'Ghost' not found"},
        {"object F: TTestForm\n object A: TStringList\n end\nend", "not a component class"},
    };
    for (const TBadText& C : Cases) {
        // All cases pass conversion, which shows that names, classes, values and references are
        // checked only when read into components.
        String Binary = TextToBinary(C.Text);
        // Into a root of the caller's: the root stays, whatever was read into it is owned by it.
        {
            auto Form = std::make_unique<TTestForm>(nullptr);
            TStringStream S(Binary);
            try {
                S.ReadComponent(Form.get());
                ADD_FAILURE() << "no error for: " << C.Text;
            } catch (const Exception& E) {
                EXPECT_NE(E.Message().find(C.Message), String::npos) << E.Message() << " / expected " << C.Message;
            }
            // Even after a failed read the root is left out of the loading state; the form's
            // destruction at the end of the block frees anything read into it.
            EXPECT_FALSE(Form->ComponentState.Contains(csLoading));
        }
        // Creating the root: nothing is left behind.
        TStringStream S(Binary);
        // When the reader creates the root itself, a failure must free it and all it built; the
        // Alive count shows nothing survived.
        EXPECT_THROW(S.ReadComponent(nullptr), Exception) << C.Text;
        EXPECT_EQ(TTestWidget::Alive, 0) << C.Text;
    }
}

// Every prefix from empty to one byte short must be refused, never read partly into a live tree.
TEST_F(StreamingTest, TruncatedOrCorruptedBinaryNeverCrashes) {
    auto Form = BuildTree();
    String Binary = ToBinary(Form.get());
    Form.reset();
    // Every proper prefix fails with a read error naming the offset.
    for (size_t N = 0; N < Binary.size(); ++N) {
        TStringStream S(Binary.substr(0, N));
        try {
            // Root takes ownership if a prefix were read, so a read that wrongly succeeds still
            // frees the tree and fails only the ADD_FAILURE.
            std::unique_ptr<TComponent> Root(S.ReadComponent(nullptr));
            ADD_FAILURE() << "a stream of " << N << " bytes was read";
        } catch (const EReadError& E) {
            EXPECT_NE(E.Message().find("offset"), String::npos) << N << ": " << E.Message();
        }
        // ASSERT stops at the first prefix that leaks, rather than repeating the failure for every
        // later length.
        ASSERT_EQ(TTestWidget::Alive, 0) << N;
    }
    // Any byte changed: an error or a tree, never a crash or a leak.
    for (size_t I = 0; I < Binary.size(); ++I)
        for (Byte B : {Byte(0x00), Byte(0xFF), Byte(0x7F), Byte(Binary[I] ^ 0x01)}) {
            String Bad = Binary;
            Bad[I] = static_cast<char>(B);
            TStringStream S(Bad);
            try {
                std::unique_ptr<TComponent> Root(S.ReadComponent(nullptr));
            } catch (const Exception&) {
            }
            ASSERT_EQ(TTestWidget::Alive, 0) << I;
        }
}

// Data without the binary signature is refused before any conversion.
TEST_F(StreamingTest, BinaryToTextRejectsBadData) {
    TStringStream NoSig("object"), Out;
    EXPECT_THROW(ObjectBinaryToText(&NoSig, &Out), EReadError);
    String Binary = ToBinary(BuildTree().get());
    // Prefixes start at 4, past the signature, and step by 7, so a range of cut points inside the
    // data is tried without trying every length.
    for (size_t N = 4; N < Binary.size(); N += 7) {
        TStringStream In(Binary.substr(0, N)), Out2;
        EXPECT_THROW(ObjectBinaryToText(&In, &Out2), EReadError) << N;
    }
}

// Binary is recognised by its signature and text by a leading keyword in any case, after blanks or
// a byte order mark; "objects" is not the keyword followed by a name.
TEST_F(StreamingTest, StreamFormatDetection) {
    struct {
        const char* Data;
        TStreamOriginalFormat Format;
    } Cases[] = {{"TPF0\x09TTestForm", sofBinary}, {"  \r\nobject X: T", sofText}, {"\xEF\xBB\xBFinherited X", sofText},
                 {"INLINE a: b", sofText}, {"objects", sofUnknown}, {"", sofUnknown}};
    for (const auto& C : Cases) {
        TStringStream S(C.Data);
        EXPECT_EQ(TestStreamFormat(&S), C.Format) << C.Data;
        // Detection only looks ahead: the stream must be back at position 0 for the real read.
        EXPECT_EQ(S.GetPosition(), 0);
    }
}

// Written with a backslash path and read with forward slashes, both naming the same file; the
// reader takes binary or text from the file's contents.
TEST_F(StreamingTest, LayoutFilesInTextOrBinaryForm) {
    String Dir = ::testing::TempDir();
    auto Form = BuildTree();
    WriteComponentResFile(Dir + "\\zel_layout.bin", Form.get());
    auto Copy = std::make_unique<TTestForm>(nullptr);
    ReadComponentResFile(Dir + "/zel_layout.bin", Copy.get());
    ExpectSameTree(Form.get(), Copy.get());

    {
        TFileStream Text(Dir + "/zel_layout.txt", fmCreate);
        String T = BinaryToText(ToBinary(Form.get()));
        Text.WriteBuffer(T.data(), static_cast<Integer>(T.size()));
    }
    auto Copy2 = std::make_unique<TTestForm>(nullptr);
    ReadComponentResFile(Dir + "/zel_layout.txt", Copy2.get());
    ExpectSameTree(Form.get(), Copy2.get());

    // A named layout that does not exist raises EResNotFound, and the plain component class finds
    // no inherited layout.
    EXPECT_THROW(ReadComponentRes("NoSuchLayout", Copy2.get()), EResNotFound);
    EXPECT_FALSE(InitInheritedComponent(Copy2.get(), TComponent::StaticClass()));
}

// ---- The list and value operations that the chart streams use directly ---------------------------
TEST_F(StreamingTest, ValueOperationsRoundTrip) {
    TMemoryStream S;
    {
        // The writer lives in its own block, so it is gone before the stream's size is checked.
        TWriter W(&S, 1024);
        W.WriteListBegin();
        for (Int64 V : {Int64(0), Int64(-128), Int64(127), Int64(128), Int64(-32768), Int64(40000), Int64(INT32_MIN), Int64(1) << 33})
            W.WriteInteger(V);
        W.WriteFloat(0.1L);
        W.WriteDouble(2.5);
        W.WriteSingle(-1.5f);
        W.WriteString("short");
        W.WriteString(String(300, 'L'));
        W.WriteIdent("clRed");
        W.WriteIdent("true");
        W.WriteBoolean(false);
        W.WriteStr("ItemClass");
        W.WriteChar('q');
        W.WriteListEnd();
    }
    // List begin, the integers in their shortest forms, then the other values.
    Integer Expected = 1 + 2 + 2 + 2 + 3 + 3 + 5 + 5 + 9;
    // Then the extended float 11, double 9, single 5, "short" 2+5, the long string 5+300, ident
    // clRed 2+5, true and false 1 each, WriteStr 1+9, the char 3 and the list end 1.
    Expected += 11 + 9 + 5 + (2 + 5) + (5 + 300) + (2 + 5) + 1 + 1 + 10 + 3 + 1;
    EXPECT_EQ(S.GetSize(), Expected);
    S.SetPosition(0);
    TReader R(&S, 1024);
    R.ReadListBegin();
    // NextValue peeks at the next value's tag without consuming it, so the following ReadInteger
    // still reads 0.
    EXPECT_EQ(R.NextValue(), vaInt8);
    EXPECT_EQ(R.ReadInteger(), 0);
    EXPECT_EQ(R.ReadInteger(), -128);
    EXPECT_EQ(R.ReadInteger(), 127);
    EXPECT_EQ(R.NextValue(), vaInt16);
    EXPECT_EQ(R.ReadInteger(), 128);
    EXPECT_EQ(R.ReadInteger(), -32768);
    EXPECT_EQ(R.NextValue(), vaInt32);
    EXPECT_EQ(R.ReadInteger(), 40000);
    EXPECT_EQ(R.ReadInteger(), INT32_MIN);
    // The refused read leaves the 64-bit value in place, which is why ReadInt64 then reads it.
    EXPECT_THROW(R.ReadInteger(), EReadError);   // a 64-bit value is no Integer
    EXPECT_EQ(R.ReadInt64(), Int64(1) << 33);
    // 0.1 written as a long double returns exactly, and the double 2.5 is read by ReadFloat too.
    EXPECT_EQ(R.ReadFloat(), 0.1L);
    EXPECT_EQ(R.ReadFloat(), 2.5L);
    EXPECT_EQ(R.ReadSingle(), -1.5f);
    EXPECT_EQ(R.ReadString(), "short");
    EXPECT_EQ(R.NextValue(), vaLString);
    EXPECT_EQ(R.ReadString(), String(300, 'L'));
    EXPECT_EQ(R.ReadIdent(), "clRed");
    // The ident "true" was written as the one-byte true value, so it reads back as a Boolean.
    EXPECT_TRUE(R.ReadBoolean());
    EXPECT_FALSE(R.ReadBoolean());
    EXPECT_EQ(R.ReadStr(), "ItemClass");
    EXPECT_EQ(R.ReadChar(), 'q');
    EXPECT_TRUE(R.EndOfList());
    R.ReadListEnd();
    // Past the list end the stream is empty, and reading another value raises a read error.
    EXPECT_THROW(R.ReadValue(), EReadError);   // the end of the stream

    TMemoryStream T;
    TWriter W(&T);
    // WriteStr keeps its length in one byte: 256 characters are refused, and 255 take 1+255 = 256
    // bytes.
    EXPECT_THROW(W.WriteStr(String(256, 'n')), EWriteError);   // would be cut short
    W.WriteStr(String(255, 'n'));
    EXPECT_EQ(T.GetSize(), 256);
}

// The item's properties are written between list markers with no object header, then read one at a
// time until the list ends.
TEST_F(StreamingTest, ReadPropertyAndWritePropertiesStandAlone) {
    // A collection item written and read back by itself, as list streams of items do.
    TTestItems Src(nullptr), Dst(nullptr);
    auto* I = static_cast<TTestItem*>(Src.Add());
    I->Caption = "c";
    I->Value = 42;
    TMemoryStream S;
    {
        TWriter W(&S);
        W.WriteListBegin();
        W.WriteProperties(I);
        W.WriteListEnd();
    }
    S.SetPosition(0);
    TReader R(&S);
    auto* J = static_cast<TTestItem*>(Dst.Add());
    R.ReadListBegin();
    while (!R.EndOfList()) R.ReadProperty(J);
    R.ReadListEnd();
    EXPECT_EQ(J->Caption, "c");
    EXPECT_EQ(J->Value, 42);
}

// Walks the binary form by hand: the prefix, two strings naming the object, property name and
// value pairs up to a list end, then child objects up to a second list end.
TEST_F(StreamingTest, SkipValueSkipsEveryKind) {
    auto Form = BuildTree();
    String Binary = ToBinary(Form.get());
    // Skipping every property value of the root and its children walks the whole stream.
    TStringStream S(Binary);
    TReader R(&S);
    R.ReadSignature();
    std::function<void()> SkipObject = [&] {
        TFilerFlags Flags;
        Integer Pos;
        R.ReadPrefix(Flags, Pos);
        R.ReadStr();
        R.ReadStr();
        while (!R.EndOfList()) {
            R.ReadStr();
            R.SkipValue();
        }
        R.ReadListEnd();
        while (!R.EndOfList()) SkipObject();
        R.ReadListEnd();
    };
    SkipObject();
    // Ending exactly at the stream's size shows SkipValue consumed every value kind in full.
    EXPECT_EQ(S.GetPosition(), S.GetSize());
}

} // namespace

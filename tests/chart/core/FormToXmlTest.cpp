// The text form of a layout rewritten as XML.
#include "chart/core/procs/FormToXml.h"
#include "platform/classes/Classes.h"

#include <gtest/gtest.h>

namespace {

// Writes the text into a memory stream, converts it in place, then reads back the stream's whole
// size as the result. Empty text writes nothing.
String Convert(const String& Text, bool WithHeader = false) {
    TMemoryStream S;
    if (!Text.empty()) S.WriteBuffer(Text.data(), static_cast<Integer>(Text.size()));
    S.SetPosition(0);
    ConvertTextToXML(&S, WithHeader);
    // The length is taken after conversion, so any bytes left in the stream beyond the XML show up
    // in the result.
    String R(static_cast<size_t>(S.GetSize()), '\0');
    S.SetPosition(0);
    if (!R.empty()) S.ReadBuffer(R.data(), static_cast<Integer>(R.size()));
    return R;
}

// Lines joined with CR LF, each ended by one.
String Lines(std::initializer_list<const char*> L) {
    String R;
    for (const char* S : L)
        R += String(S) + "\r\n";
    return R;
}

TEST(FormToXml, KnownLayout) {
    // The expected output shows the mapping. Each object becomes an element named by its class
    // with a Name attribute. Dotted property paths become nested elements, closed when the path
    // changes. Parenthesised lists give one String per entry, and <…> collections give item
    // elements. An empty collection becomes an empty value, and an object with no body closes
    // itself.
    const String Form = Lines({
        "object Form1: TForm1",
        "  Left = 192",
        "  Caption = 'Records'",
        "  object Chart1: TChart",
        "    Title.Font.Color = clBlack",
        "    Title.Font.Size = 10",
        "    Title.Text.Strings = (",
        "      'Best'",
        "      'scores')",
        "    View3DOptions.Zoom = 1.5",
        "    Legend.Visible = False",
        "    object Series1: TBarSeries",
        "      Marks.Visible = True",
        "      XValues.Order = loAscending",
        "    end",
        "    object TPieSeries",
        "    end",
        "  end",
        "  Items = <",
        "    item",
        "      Value = 1",
        "    end",
        "    item",
        "      Value = 2",
        "    end>",
        "  Empty = <>",
        "end",
    });
    // Properties inside collection items carry one space before value; the others carry two.
    EXPECT_EQ(Convert(Form), Lines({
                                 "<TForm1 Name=\"Form1\">",
                                 "  <Left  value=\"192\"/>",
                                 "  <Caption  value=\"'Records'\"/>",
                                 "  <TChart Name=\"Chart1\">",
                                 "    <Title>",
                                 "      <Font>",
                                 "        <Color  value=\"clBlack\"/>",
                                 "        <Size  value=\"10\"/>",
                                 "      </Font>",
                                 "      <Text>",
                                 "        <Strings>",
                                 "          <String value=\"'Best'\"/>",
                                 "          <String value=\"'scores'\"/>",
                                 "        </Strings>",
                                 "      </Text>",
                                 "    </Title>",
                                 "    <View3DOptions>",
                                 "      <Zoom  value=\"1.5\"/>",
                                 "    </View3DOptions>",
                                 "    <Legend>",
                                 "      <Visible  value=\"False\"/>",
                                 "    </Legend>",
                                 "    <TBarSeries Name=\"Series1\">",
                                 "      <Marks>",
                                 "        <Visible  value=\"True\"/>",
                                 "      </Marks>",
                                 "      <XValues>",
                                 "        <Order  value=\"loAscending\"/>",
                                 "      </XValues>",
                                 "    </TBarSeries>",
                                 "    <TPieSeries/>",
                                 "  </TChart>",
                                 "  <Items>",
                                 "    <item>",
                                 "      <Value value=\"1\"/>",
                                 "    </item>",
                                 "    <item>",
                                 "      <Value value=\"2\"/>",
                                 "    </item>",
                                 "  </Items>",
                                 "  <Empty  value=\"\"/>",
                                 "</TForm1>",
                             }));
}

TEST(FormToXml, SmallCases) {
    struct Case {
        const char* Name;
        String In;
        String Out;
    };
    // Among the cases: "END" and "OBJECT" match in any case; a full stop inside a value is not a
    // path; and {…} binary data gives one String per line.
    const Case Cases[] = {
        {"empty object", Lines({"object A: TB", "END"}), Lines({"<TB Name=\"A\"/>"})},
        {"no name", Lines({"OBJECT TB", "end"}), Lines({"<TB/>"})},
        {"sibling group closes deeper ones",
         Lines({"object A: TB", "Title.Font.Color = 1", "Title.Text = 2", "end"}),
         Lines({"<TB Name=\"A\">", "  <Title>", "    <Font>", "      <Color  value=\"1\"/>",
                "    </Font>", "    <Text  value=\"2\"/>", "  </Title>", "</TB>"})},
        {"full stop in the value", Lines({"object A: TB", "Ratio = 1.5", "end"}),
         Lines({"<TB Name=\"A\">", "  <Ratio  value=\"1.5\"/>", "</TB>"})},
        {"blank lines skipped", Lines({"", "object A: TB", "   ", "X = 1", "end", ""}),
         Lines({"<TB Name=\"A\">", "  <X  value=\"1\"/>", "</TB>"})},
        {"markup in a value stays XML", Lines({"object A: TB", "S = 'a<b & \"c\"'", "end"}),
         Lines({"<TB Name=\"A\">", "  <S  value=\"'a&lt;b &amp; &quot;c&quot;'\"/>", "</TB>"})},
        {"binary data", Lines({"object A: TB", "Data = {", "0A0B", "0C}", "end"}),
         Lines({"<TB Name=\"A\">", "  <Data>", "    <String value=\"0A0B\"/>",
                "    <String value=\"0C\"/>", "  </Data>", "</TB>"})},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(Convert(C.In), C.Out) << C.Name;
}

TEST(FormToXml, Header) {
    // An empty encoding drops the encoding attribute from the header.
    EXPECT_EQ(ZelXMLHeader("ISO-8859-1"), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    EXPECT_EQ(ZelXMLHeader(""), "<?xml version=\"1.0\"?>");
    // With the header requested, it comes first, followed by CR LF, ahead of the XML.
    const String Out = Convert(Lines({"object A: TB", "end"}), true);
    EXPECT_EQ(Out, ZelXMLHeader(ZelDefaultXMLEncoding()) + "\r\n<TB Name=\"A\"/>\r\n");
}

// This passes only if the converted stream is exactly as long as the XML.
TEST(FormToXml, ShorterOutputLeavesNoTail) {
    // The XML is shorter than the form here: nothing of the form may follow it.
    EXPECT_EQ(Convert("object Abcdef: TB\r\nend\r\n"), "<TB Name=\"Abcdef\"/>\r\n");
}

// Each malformed form must raise EAssertionFailed with a message containing the expected text, and
// the stream must keep its original content.
TEST(FormToXml, MalformedFormsAreRefusedWhole) {
    struct Case {
        const char* Name;
        String In;
        const char* Message;
    };
    const Case Cases[] = {
        {"stray line", Lines({"object A: TB", "X = 1", "garbage", "end"}),
         "Wrong DFM format: garbage (ZelProcs, line 3)"},
        {"object as last line", Lines({"object A: TB"}),
         "Wrong DFM format: object A: TB (ZelProcs, line 1)"},
        {"missing end", Lines({"object A: TB", "X = 1"}), "Wrong DFM format: object TB has no end"},
        {"end without object", Lines({"end"}), "Wrong DFM format: end (ZelProcs, line 1)"},
        {"open list", Lines({"object A: TB", "L = (", "'a'"}), "Wrong DFM format: L = ("},
        {"open collection", Lines({"object A: TB", "I = <", "item", "V = 1"}),
         "Wrong DFM format: I = <"},
    };
    for (const Case& C : Cases) {
        TMemoryStream S;
        S.WriteBuffer(C.In.data(), static_cast<Integer>(C.In.size()));
        S.SetPosition(0);
        // Any exception of another type leaves this block and fails the test.
        try {
            ConvertTextToXML(&S, true);
            ADD_FAILURE() << C.Name << ": no error";
        } catch (const EAssertionFailed& E) {
            EXPECT_NE(String(E.Message()).find(C.Message), String::npos)
                << C.Name << ": " << E.Message();
        }
        String After(static_cast<size_t>(S.GetSize()), '\0');
        S.SetPosition(0);
        S.ReadBuffer(After.data(), static_cast<Integer>(After.size()));
        EXPECT_EQ(After, C.In) << C.Name << ": the stream must stay as it was";
    }
}

} // namespace

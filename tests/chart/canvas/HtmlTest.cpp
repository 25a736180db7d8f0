// HTML-styled text: runs and where they go, the style and font tags with their stacks,
// line breaks, entities, rules, picture placeholders, measuring and the fixed errors.
#include "CanvasCoreFixture.h"

#include "chart/canvas/Zelhtml.h"

namespace {

// A GDI canvas that records each run of text with the font it is drawn in.
class THtmlCanvas : public TZelCanvas3D {
public:
    using TZelCanvas3D::TextOut;
    struct Run {
        Integer X, Y;
        String Text;
        TFontStyles Style;
        TColor Color;
        Integer Size;
        String Name;
    };
    std::vector<Run> Runs;
    void TextOut(Integer X, Integer Y, const String& Text) override {
        Runs.push_back(
            {X, Y, Text, Font->GetStyle(), Font->GetColor(), Font->GetSize(), Font->GetName()});
        TZelCanvas3D::TextOut(X, Y, Text);
    }
};

class Html : public BitmapCanvasT<THtmlCanvas> {
protected:
    void SetUp() override {
        BitmapCanvasT<THtmlCanvas>::SetUp();
        Zelhtml_Initialize();
        C.Font->SetSize(10);
        C.Font->SetColor(clBlack);
    }
    void TearDown() override {
        Zelhtml_Finalize();
        BitmapCanvasT<THtmlCanvas>::TearDown();
    }
    String Texts() {
        String S;
        for (const auto& R : C.Runs)
            S += "[" + R.Text + "]";
        return S;
    }
};

TEST_F(Html, PlainTextIsOneRun) {
    HtmlTextOut(&C, 5, 7, "Hello");
    ASSERT_EQ(C.Runs.size(), 1u);
    EXPECT_EQ(C.Runs[0].X, 5);
    EXPECT_EQ(C.Runs[0].Y, 7);
    const TSize E = HtmlTextExtent(&C, "Hello");
    EXPECT_EQ(E.cx, C.TextWidth("Hello"));
    EXPECT_EQ(E.cy, C.TextHeight("Hello"));
    EXPECT_EQ(C.Runs.size(), 1u); // measuring draws nothing
}

TEST_F(Html, StyleTagsAndTheirClosing) {
    C.Font->SetStyle({fsBold});
    const Integer BoldWidth = C.TextWidth("bold");
    C.Font->SetStyle({});
    for (const char* Text :
         {"<B>bold</B> plain", "<b>bold</> plain", "<STRONG>bold</STRONG> plain"}) {
        C.Runs.clear();
        HtmlTextOut(&C, 0, 0, Text);
        ASSERT_EQ(Texts(), "[bold][ plain]") << Text;
        EXPECT_TRUE(C.Runs[0].Style.Contains(fsBold)) << Text;
        EXPECT_FALSE(C.Runs[1].Style.Contains(fsBold)) << Text;
        EXPECT_EQ(C.Runs[1].X, BoldWidth) << Text;
    }
    C.Runs.clear();
    HtmlTextOut(&C, 0, 0, "<I>i</I><U>u</U><STRIKE>s</STRIKE>n");
    ASSERT_EQ(C.Runs.size(), 4u);
    EXPECT_TRUE(C.Runs[0].Style.Contains(fsItalic));
    EXPECT_TRUE(C.Runs[1].Style.Contains(fsUnderline));
    EXPECT_TRUE(C.Runs[2].Style.Contains(fsStrikeOut));
    EXPECT_TRUE(C.Runs[3].Style.Empty());

    // "</>" after a font tag restores the saved font; with nothing open it changes nothing.
    C.Runs.clear();
    HtmlTextOut(&C, 0, 0, "<FONT COLOR=RED>red</> plain</>");
    ASSERT_EQ(C.Runs.size(), 2u);
    EXPECT_EQ(C.Runs[0].Color, clRed);
    EXPECT_EQ(C.Runs[1].Color, clBlack);
    EXPECT_EQ(C.Font->GetColor(), clBlack);
}

TEST_F(Html, FontTagAttributes) {
    struct Case {
        const char* Text;
        Integer Size;
        TColor Color;
        TFontStyles Style;
    } Cases[] = {
        {"<FONT SIZE=+2>x", 12, clBlack, {}},
        {"<FONT SIZE=-3>x", 7, clBlack, {}},
        {"<FONT SIZE=14>x", 14, clBlack, {}},
        {"<FONT WEIGHT=BOLD, ITALIC>x", 10, clBlack, {fsBold, fsItalic}},
        {"<FONT COLOR=#FF0000>x", 10, clRed, {}},
        {"<FONT COLOR=LIME>x", 10, clLime, {}},
        {"<FONT COLOR=clNavy SIZE=9>x", 9, clNavy, {}},
        {"<FONT COLOR=\"BLUE\">x", 10, clBlue, {}},
        {"<H1>x", 48, clBlack, {}},
        {"<BIG>x", 12, clBlack, {}},
    };
    for (const Case& K : Cases) {
        C.Runs.clear();
        C.Font->SetSize(10);
        C.Font->SetColor(clBlack);
        C.Font->SetStyle({});
        HtmlTextOut(&C, 0, 0, K.Text);
        ASSERT_EQ(C.Runs.size(), 1u) << K.Text;
        EXPECT_EQ(C.Runs[0].Size, K.Size) << K.Text;
        EXPECT_EQ(C.Runs[0].Color, K.Color) << K.Text;
        EXPECT_EQ(C.Runs[0].Style, K.Style) << K.Text;
    }
    // A face name with a space survives being saved and restored.
    C.Runs.clear();
    C.Font->SetName("Times New Roman");
    HtmlTextOut(&C, 0, 0, "<PRE>code</PRE>text");
    ASSERT_EQ(C.Runs.size(), 2u);
    EXPECT_EQ(UpperCase(C.Runs[0].Name), "COURIER NEW");
    EXPECT_EQ(C.Runs[1].Name, "Times New Roman");

    // A saved bold italic font comes back with both styles.
    C.Runs.clear();
    C.Font->SetSize(10);
    HtmlTextOut(&C, 0, 0, "<B><I><FONT SIZE=20>big</FONT>back");
    ASSERT_EQ(C.Runs.size(), 2u);
    EXPECT_EQ(C.Runs[0].Size, 20);
    EXPECT_EQ(C.Runs[1].Size, 10);
    EXPECT_EQ(C.Runs[1].Style, (TFontStyles{fsBold, fsItalic}));
}

TEST_F(Html, FixedErrors) {
    try {
        HtmlTextOut(&C, 0, 0, "x<y");
        FAIL() << "no error";
    } catch (const HtmlParserException& E) {
        EXPECT_EQ(E.Message(), "Missing > at y");
    }
    EXPECT_EQ(Texts(), "[x]"); // the run before it is drawn
    try {
        HtmlTextOut(&C, 0, 0, "<FONT FACE=Arial>x");
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Unknown field in FONT: FACE");
    }
    try {
        HtmlTextOut(&C, 0, 0, "<FONT WEIGHT=BOLD, HEAVY>x");
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "Unknown field in FONT WEIGHT=BOLD, HEAVY");
    }
    EXPECT_THROW(HtmlTextOut(&C, 0, 0, "<FONT SIZE=big>x"), EConvertError);
    EXPECT_THROW(HtmlTextOut(&C, 0, 0, "<FONT COLOR=#12>x"), EConvertError);
    EXPECT_THROW(HtmlTextOut(&C, 0, 0, "<FONT COLOR=#GG0000>x"), EConvertError);
}

TEST_F(Html, LinesEntitiesAndCentring) {
    const Integer FH = C.GetFontHeight();
    HtmlTextOut(&C, 4, 6, "a<BR>b");
    ASSERT_EQ(C.Runs.size(), 2u);
    EXPECT_EQ(C.Runs[1].X, 4);
    EXPECT_EQ(C.Runs[1].Y, 6 + FH);
    EXPECT_EQ(HtmlTextExtent(&C, "a<BR>b").cy, 2 * FH + 2);
    EXPECT_EQ(HtmlTextExtent(&C, "a<BR>b").cx, C.TextWidth("a"));

    C.Runs.clear();
    HtmlTextOut(&C, 0, 0, "&lt;B&gt; &amp; &quot;<unknown tag>");
    EXPECT_EQ(Texts(), "[<B> & \"][<unknown tag>]");

    C.Runs.clear();
    HtmlTextOut(&C, 0, 0, "<CENTER>mid</CENTER>");
    ASSERT_EQ(C.Runs.size(), 1u);
    EXPECT_EQ(C.Runs[0].X, W / 2 - C.TextWidth("mid") / 2);

    Integer Lines = -1;
    EXPECT_EQ(HtmlMultiLineTextHeight(&C, "", Lines), 0);
    EXPECT_EQ(Lines, 0);
    EXPECT_EQ(HtmlMultiLineTextHeight(&C, "a\rb", Lines), 2 * C.TextHeight("a"));
    EXPECT_EQ(Lines, 2);
    EXPECT_EQ(HtmlMultiLineTextHeight(&C, "a\r", Lines), C.TextHeight("a"));
    EXPECT_EQ(Lines, 1);
}

TEST_F(Html, RuleAndPicturePlaceholder) {
    HtmlTextOut(&C, 10, 5, "<HR>");
    EXPECT_EQ(Px(10, 5), clGray);
    EXPECT_EQ(Px(109, 5), clGray);
    EXPECT_EQ(Px(110, 5), clWhite);

    // Without the picture hooks a picture is a red-crossed 40 x 40 box; the cursor stays.
    HtmlTextOut(&C, 20, 20, "<IMG SRC=\"chart.bmp\">x");
    EXPECT_EQ(Px(20, 20), clRed);
    EXPECT_EQ(Px(59, 59), clRed);
    EXPECT_EQ(Px(40, 40), clRed);   // on a diagonal
    EXPECT_EQ(Px(25, 40), clWhite); // the white inside
    EXPECT_EQ(Px(60, 60), clWhite);
    ASSERT_EQ(C.Runs.size(), 1u);
    EXPECT_EQ(C.Runs[0].X, 20);
    // Measuring does not draw the placeholder; no source, no picture.
    C.Brush->SetColor(clWhite);
    C.FillRect(TRect{0, 0, W, H});
    HtmlTextExtent(&C, "<IMG SRC=x.bmp WIDTH=10 HEIGHT=10>");
    HtmlTextOut(&C, 20, 20, "<IMG WIDTH=10>");
    EXPECT_EQ(Px(20, 20), clWhite);
}

} // namespace

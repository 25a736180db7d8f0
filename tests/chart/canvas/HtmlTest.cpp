// HTML-styled text: runs and where they go, the style and font tags with their stacks,
// line breaks, entities, rules, picture placeholders, measuring and the fixed errors.
#include "CanvasCoreFixture.h"

#include "chart/canvas/Zelhtml.h"
#include "tests/common/TestPictures.h"

#include <algorithm>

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

// Ink of the columns [X0, X1) of a bitmap: the number of pixels darker than mid grey, and
// the first and last column holding any.
struct TInk {
    Integer Pixels = 0;
    Integer First = -1, Last = -1;
    Integer Bottom = -1; // lowest row holding ink
};

TInk InkIn(TBitmap& B, Integer X0, Integer X1, Integer Y0 = 0, Integer Y1 = -1) {
    TInk Ink;
    if (Y1 < 0) Y1 = B.GetHeight();
    for (Integer X = std::max(0, X0); X < std::min(X1, B.GetWidth()); ++X)
        for (Integer Y = Y0; Y < Y1; ++Y) {
            const TColor P = B.GetCanvas()->GetPixel(X, Y);
            if ((P & 0xFF) + ((P >> 8) & 0xFF) + ((P >> 16) & 0xFF) >= 3 * 128) continue;
            ++Ink.Pixels;
            if (Ink.First < 0) Ink.First = X;
            Ink.Last = X;
            Ink.Bottom = std::max(Ink.Bottom, Y);
        }
    return Ink;
}

// Inside a chart a chart font is current: the runs of styled text are drawn in the font the
// tags make of it, the font they are measured with.
TEST_F(Html, ChartFontRunsDrawInTheTagsFont) {
    Bmp.SetSize(420, 40);
    C.InitWindow(Bmp.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, 420, 40});
    C.ResetState();
    TZelFont ChartFont(nullptr);
    ChartFont.SetName("Arial");
    ChartFont.SetSize(14);
    C.AssignFont(&ChartFont);
    ASSERT_EQ(C.CurrentFont, &ChartFont);

    const String Word = "mmmmmmmm";
    struct Case {
        const char* Open;
        const char* Close;
    } Cases[] = {{"<B>", "</B>"},
                 {"<FONT NAME=\"Courier New\">", "</FONT>"},
                 {"<I>", "</I>"},
                 {"<FONT SIZE=+6>", "</FONT>"}};
    Integer Row = 0;
    for (const Case& K : Cases) {
        const String Styled = K.Open + Word + K.Close;
        const Integer WS = HtmlTextExtent(&C, Styled).cx;
        const Integer WP = HtmlTextExtent(&C, Word).cx;
        C.Brush->SetColor(clWhite);
        C.Brush->SetStyle(bsSolid);
        C.FillRect(TRect{0, 0, 420, 40});
        HtmlTextOut(&C, 2, 2, Styled);
        const TInk Alone = InkIn(Bmp, 0, 420);
        EXPECT_GE(Alone.Last, 2 + WS - 4) << K.Open;
        EXPECT_LE(Alone.Last, 2 + WS) << K.Open;

        C.FillRect(TRect{0, 0, 420, 40});
        HtmlTextOut(&C, 2, 2, Styled + Word);
        EXPECT_EQ(HtmlTextExtent(&C, Styled + Word).cx, WS + WP) << K.Open;
        SaveTestPicture(&Bmp, "HtmlChartFont" + std::to_string(Row++));

        // The plain run follows the styled one without a gap.
        const TInk First = InkIn(Bmp, 0, 2 + WS);
        const TInk Second = InkIn(Bmp, 2 + WS, 420);
        ASSERT_GE(First.Last, 0) << K.Open;
        ASSERT_GE(Second.First, 0) << K.Open;
        EXPECT_GE(First.Last, 2 + WS - 4) << K.Open;
        EXPECT_LE(Second.First - First.Last, 4) << K.Open;
        EXPECT_LE(Second.Last, 2 + WS + WP) << K.Open;
        EXPECT_GE(Second.Last, 2 + WS + WP - 4) << K.Open;
        if (String(K.Open) == "<B>") {
            EXPECT_GT(WS, WP);
            EXPECT_GT(First.Pixels, Second.Pixels * 12 / 10) << "bold runs carry more ink";
        }
    }
}

// Closing tags of the size tags, sizes made small again and again, a rule after text, and
// raised and lowered runs that leave the line where it was.
TEST_F(Html, SizeTagsRulesAndRaisedRuns) {
    const Integer FH = C.GetFontHeight();
    for (const char* Text : {"<BIG>big</BIG>back", "<SMALL>small</SMALL>back", "<H2>h</H2>back"}) {
        C.Runs.clear();
        HtmlTextOut(&C, 0, 0, Text);
        ASSERT_EQ(C.Runs.size(), 2u) << Text;
        EXPECT_EQ(C.Runs[1].Text, "back") << Text;
        EXPECT_EQ(C.Runs[1].Size, 10) << Text;
    }

    C.Runs.clear();
    HtmlTextOut(&C, 0, 0, "<SMALL><SMALL><SMALL><SMALL><SMALL><SMALL>tiny<FONT SIZE=-9>x");
    ASSERT_EQ(C.Runs.size(), 2u);
    EXPECT_EQ(C.Runs[0].Size, 1);
    EXPECT_EQ(C.Runs[1].Size, 1);
    C.Font->SetSize(1);
    C.Runs.clear();
    HtmlTextOut(&C, 0, 0, "<SUB>s</SUB><SUPER>S</SUPER>");
    ASSERT_EQ(C.Runs.size(), 2u);
    EXPECT_EQ(C.Runs[0].Size, 1);
    EXPECT_EQ(C.Runs[1].Size, 1);
    C.Font->SetSize(10);

    // A rule after text on the line goes under it; at the start of a line it stays there.
    C.Brush->SetColor(clWhite);
    C.FillRect(TRect{0, 0, W, H});
    C.Runs.clear();
    HtmlTextOut(&C, 4, 2, "Ab<HR>c");
    EXPECT_EQ(Px(4, 2 + FH), clGray);
    EXPECT_EQ(Px(103, 2 + FH), clGray);
    EXPECT_EQ(Px(60, 2), clWhite);
    ASSERT_EQ(C.Runs.size(), 2u);
    EXPECT_EQ(C.Runs[1].Y, 2 + 2 * FH);

    // Superscripts stand above the baseline, subscripts below it, and the text after them,
    // however often, stays on its line.
    C.Font->SetSize(16);
    C.FillRect(TRect{0, 0, W, H});
    C.Runs.clear();
    HtmlTextOut(&C, 2, 20, "x<SUPER>2</SUPER>x<SUPER>2</SUPER>x<SUB>2</SUB>x");
    SaveTestPicture(&Bmp, "HtmlRaisedRuns");
    ASSERT_EQ(Texts(), "[x][2][x][2][x][2][x]");
    for (int i : {2, 4, 6})
        EXPECT_EQ(C.Runs[i].Y, C.Runs[0].Y) << i;
    EXPECT_EQ(C.Runs[3].Y, C.Runs[1].Y);
    auto RunInk = [&](int i) {
        const Integer X0 = C.Runs[i].X;
        C.Font->SetSize(C.Runs[i].Size);
        const Integer X1 = X0 + C.TextWidth(C.Runs[i].Text);
        return InkIn(Bmp, X0, X1);
    };
    const TInk Base = RunInk(0);
    const TInk Super1 = RunInk(1), Super2 = RunInk(3), Sub = RunInk(5);
    ASSERT_GE(Base.Bottom, 0);
    EXPECT_LT(Super1.Bottom, Base.Bottom - 2) << "a superscript stands above the baseline";
    EXPECT_EQ(Super2.Bottom, Super1.Bottom);
    EXPECT_GT(Sub.Bottom, Base.Bottom) << "a subscript hangs below it";
}

} // namespace

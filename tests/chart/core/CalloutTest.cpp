// Callouts and the drawing of marks: the leader line with its pointer shape or arrow head,
// the lift of a mark box, the box with its symbol and text, and pictures of marks with
// arrows and callouts in 2D and 3D for a person to look at.
#include "tests/chart/ChartTestSupport.h"
#include "tests/common/TestPictures.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/CanvasUnitRestart.h"

#include <memory>

namespace {

// Fixture with one chart, one series attached to it, and that series' marks in M, so each test can
// draw marks onto a bitmap and read back single pixels.
class CalloutTest : public ChartTexts {
protected:
    // The canvas unit is initialised before the chart is built. AutoRepaint is off, so nothing is
    // painted except what a test draws itself.
    void SetUp() override {
        ChartTexts::SetUp();
        ZeCanvas_Initialize();
        Chart = std::make_unique<TChart>(nullptr);
        Chart->AutoRepaint = false;
        S = new TChartSeries(Chart.get());
        S->SetParentChart(Chart.get());
        M = S->GetMarks();
    }
    // Steps run in the reverse order of SetUp: the chart is freed before the canvas unit is
    // restarted and the base fixture is torn down.
    void TearDown() override {
        Chart.reset();
        RestartCanvasUnit();
        ChartTexts::TearDown();
    }
    // The chart's canvas drawing straight into a white bitmap of W x H.
    TCanvas3D* Paint(bool Is3D, Integer W = 200, Integer H = 150) {
        Chart->SetView3D(Is3D);
        // A fixed orthogonal 45-degree view makes the 3D pictures come out the same on every run.
        Chart->GetView3DOptions()->SetOrthogonal(true);
        Chart->GetView3DOptions()->SetOrthoAngle(45);
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(0, 0); // white again
        Bmp.SetSize(W, H);
        auto* C = static_cast<TZelCanvas3D*>(Chart->Canvas());
        // With no buffer, drawing lands in Bmp at once, so Px reads it back without any flush
        // step.
        C->SetUseBuffer(false);
        const TRect R{0, 0, W, H};
        C->InitWindow(Bmp.GetCanvas(), Chart->GetView3DOptions(), clWhite, Is3D, R);
        C->Projection(100, R, R);
        C->ResetState();
        // ChartBounds is set to the whole bitmap, matching the window and projection rectangles
        // passed above.
        Chart->ChartBounds = R;
        return C;
    }
    TColor Px(Integer X, Integer Y) { return Bmp.GetCanvas()->GetPixel(X, Y); }
    // Sizes a box for Text the way a series does, places it over (X, Y) and draws it.
    void DrawMark(Integer Index, const String& Text, Integer X, Integer Y, TColor Color) {
        TCanvas3D* C = Chart->Canvas();
        C->AssignFont(M->GetFont());
        const Integer FH = C->GetFontHeight();
        // One line plus one per separator: for example, "Two" + separator + "lines" counts 2
        // lines.
        Integer Lines = 1;
        for (char Ch : Text)
            Lines += Ch == ZelLineSeparator;
        Integer W = 0;
        size_t Start = 0;
        // Start may equal the text's size, so a text ending in a separator still measures its
        // last, empty line. Start = End + 1 ends the loop once it passes the size. For "12" +
        // separator + "345", W ends as the width of "345".
        while (Start <= Text.size()) {
            size_t End = Text.find(ZelLineSeparator, Start);
            if (End == String::npos) End = Text.size();
            W = std::max(W, C->TextWidth(Text.substr(Start, End - Start)));
            Start = End + 1;
        }
        Integer H = Lines * FH;
        // The margins are worked out from the bare text size before they are added to W and H.
        M->GetMargins()->Calculate(W, H, FH);
        W += M->GetMargins()->HorizSize();
        H += M->GetMargins()->VertSize();
        // Room for the symbol is added only when it will be drawn: the font height less 4.
        if (M->HasSymbol() && M->GetSymbol()->ShouldDraw()) W += FH - 4;
        TSeriesMarkPosition P;
        P.Width = W + 1;
        P.Height = H + 1;
        if (M->HasSymbol()) M->GetSymbol()->ShapeBounds = TRect{0, 0, FH, FH};
        // MoveTo places the box over (X, Y). ApplyArrowLength then lifts it by the arrow length.
        // With the default length of 8, a point at (100, 120) gets ArrowTo (100, 112) and a box
        // whose bottom row is 112.
        M->Positions()->MoveTo(&P, X, Y);
        M->ApplyArrowLength(&P);
        M->InternalDraw(Index, Color, Text, &P);
    }

    std::unique_ptr<TChart> Chart;
    TChartSeries* S = nullptr;
    TSeriesMarks* M = nullptr;
    TBitmap Bmp;
};

TEST_F(CalloutTest, DefaultsOfCalloutsAndMarksCallouts) {
    TCallout C(nullptr);
    EXPECT_TRUE(C.GetVisible());
    EXPECT_FALSE(C.GetDraw3D());
    EXPECT_EQ(C.GetColor(), clBlack);
    EXPECT_EQ(C.GetArrowHead(), ahNone);
    EXPECT_EQ(C.GetArrowHeadSize(), 8);
    EXPECT_EQ(C.GetDistance(), 0);
    EXPECT_TRUE(C.KeepGradientColor);
    TMarksCallout MC(nullptr);
    EXPECT_FALSE(MC.GetVisible());
    EXPECT_EQ(MC.GetLength(), 8);
    // The default length of 8 is not stored.
    EXPECT_FALSE(MC.IsLengthStored());
}

TEST_F(CalloutTest, LeaderLineRunsFromThePointToTheBox) {
    TCanvas3D* C = Paint(false);
    (void)C;
    TMarksCallout* Callout = M->GetCallout();
    Callout->GetArrow()->SetColor(clBlue);
    // The arguments are colour, point, middle point, box point, Z and whether the middle point is
    // used. The line takes the arrow's colour, not the red that is passed.
    Callout->Draw(clRed, TPoint{20, 100}, TPoint{}, TPoint{20, 60}, 0, false);
    EXPECT_EQ(Px(20, 100), clBlue);
    EXPECT_EQ(Px(20, 80), clBlue);
    EXPECT_EQ(Px(20, 61), clBlue);
    EXPECT_EQ(Px(23, 100), clWhite) << "a marks callout shows no shape at the point";

    // Through the middle point when it is used.
    Callout->Draw(clRed, TPoint{60, 100}, TPoint{100, 100}, TPoint{100, 60}, 0, true);
    EXPECT_EQ(Px(80, 100), clBlue);
    EXPECT_EQ(Px(100, 80), clBlue);
    EXPECT_EQ(Px(80, 80), clWhite);
}

TEST_F(CalloutTest, HiddenArrowStillDrawsTheVisibleShape) {
    Paint(false);
    TMarksCallout* Callout = M->GetCallout();
    // The arrow is hidden but the callout itself is shown; its pen is hidden too.
    Callout->GetArrow()->SetVisible(false);
    Callout->SetVisible(true);
    Callout->GetPen()->SetVisible(false);
    Callout->Draw(clRed, TPoint{50, 100}, TPoint{}, TPoint{50, 60}, 0, false);
    EXPECT_EQ(Px(50, 100), clBlack) << "the callout's black square";
    EXPECT_EQ(Px(52, 98), clBlack);
    EXPECT_EQ(Px(50, 80), clWhite) << "no line";
    // With an arrow head there is no shape at the point.
    Paint(false);
    Callout->GetArrow()->SetVisible(true);
    Callout->SetArrowHead(ahSolid);
    Callout->Draw(clRed, TPoint{50, 100}, TPoint{}, TPoint{50, 40}, 0, false);
    EXPECT_NE(Px(50, 80), clWhite) << "the arrow's shaft";
    EXPECT_EQ(Px(50, 103), clWhite) << "no shape at the point";
}

TEST_F(CalloutTest, MarkBoxSitsAboveItsPointAtTheArrowLength) {
    Paint(false);
    M->GetCallout()->GetArrow()->SetColor(clBlue);
    M->GetShadow()->SetVisible(false);
    M->SetColor(clYellow);
    DrawMark(0, "Mark", 100, 120, clRed);
    // InternalDraw stores the position it drew under the mark's index, so it can be read back
    // here.
    TSeriesMarkPosition* P = M->Positions()->Get(0);
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(P->ArrowFrom, (TPoint{100, 120}));
    EXPECT_EQ(P->ArrowTo, (TPoint{100, 112}));
    EXPECT_EQ(P->LeftTop.Y + P->Height - 1, 112);
    EXPECT_EQ(Px(100, 116), clBlue) << "the arrow";
    EXPECT_EQ(Px(P->LeftTop.X + 1, P->LeftTop.Y + 1), clYellow) << "the box";
    EXPECT_EQ(Px(P->LeftTop.X, P->LeftTop.Y), clBlack) << "its frame";
    EXPECT_EQ(Px(P->LeftTop.X - 2, P->LeftTop.Y + 2), clWhite);
    // The text is drawn inside: some pixel of the box is neither fill nor frame.
    bool Ink = false;
    // Only the inside of the box is scanned, leaving out the one-pixel frame.
    for (Integer Y = P->LeftTop.Y + 1; Y < P->LeftTop.Y + P->Height - 1; ++Y)
        for (Integer X = P->LeftTop.X + 1; X < P->LeftTop.X + P->Width - 1; ++X)
            Ink = Ink || Px(X, Y) != clYellow;
    EXPECT_TRUE(Ink);
}

// A box sized by the series for a symbol and a text holds both: the symbol is as wide as the
// room the series gave it, and the text is centred in the rest of the box.
TEST_F(CalloutTest, SymbolTakesTheRoomItWasGivenAndTheTextTheRest) {
    TCanvas3D* C = Paint(false);
    M->GetShadow()->SetVisible(false);
    M->SetColor(clYellow);
    M->GetFont()->SetColor(clBlack);
    M->GetSymbol()->SetVisible(true);
    M->GetSymbol()->GetPen()->SetVisible(false);
    TSeriesMarkPosition P;
    // The series sizes and places the box itself, here over (100, 100).
    S->CalculateMarkPosition(M, "Symbol", 100, 100, &P);
    M->InternalDraw(0, clRed, "Symbol", &P);
    C->AssignFont(M->GetFont());
    const Integer F = C->GetFontHeight();
    const TRect Sym = M->GetSymbol()->ShapeBounds;
    EXPECT_EQ(M->GetSymbol()->GetWidth(), F - 4);
    // The symbol starts 4 pixels in from the box's left edge.
    EXPECT_EQ(Sym.Left, P.LeftTop.X + 4);
    // Columns of the symbol's colour, and of the text's ink, in the box.
    Integer RedL = 1000, RedR = -1, InkL = 1000, InkR = -1;
    for (Integer Y = P.LeftTop.Y + 1; Y < P.LeftTop.Y + P.Height - 1; ++Y)
        for (Integer X = P.LeftTop.X + 1; X < P.LeftTop.X + P.Width - 1; ++X) {
            const TColor Pix = Px(X, Y);
            if (Pix == clRed) {
                RedL = std::min(RedL, X);
                RedR = std::max(RedR, X);
            } else if (Pix != clYellow && X > Sym.Right + 3) { // past the symbol's shadow
                InkL = std::min(InkL, X);
                InkR = std::max(InkR, X);
            }
        }
    EXPECT_EQ(RedL, Sym.Left);
    // Centred in what is left of the box after the symbol and its gaps.
    const Integer Rest = P.LeftTop.X + 2 + (F - 4) + 4;
    const Integer Right = P.LeftTop.X + P.Width - 1;
    // Centred means the gaps on either side of the ink differ by at most 2 pixels.
    EXPECT_NEAR(InkL - Rest, Right - InkR, 2) << InkL << " " << InkR << " " << Rest << " " << Right;
}

TEST_F(CalloutTest, CustomPositionKeepsItsBoxAndTheArrowFollowsThePointWhenFixed) {
    Paint(false);
    M->GetShadow()->SetVisible(false);
    TSeriesMarkPosition Custom;
    Custom.LeftTop = {10, 10};
    Custom.Width = 30;
    Custom.Height = 16;
    Custom.ArrowTo = {25, 26};
    Custom.ArrowFrom = {25, 60};
    Custom.Custom = true;
    // A position marked Custom is put at index 0. Each pass below computes a fresh box at (150,
    // 100) that InternalDraw must replace with the stored one.
    M->Positions()->Put(0, &Custom);
    for (bool Fix : {false, true}) {
        TSeriesMarkPosition P;
        P.Width = 30;
        P.Height = 16;
        M->Positions()->MoveTo(&P, 150, 100);
        P.ArrowFix = Fix;
        M->InternalDraw(0, clRed, "Here", &P);
        EXPECT_EQ(P.LeftTop, (TPoint{10, 10}));
        // With ArrowFix the arrow starts at the new point. Without it, the stored start (25, 60)
        // is kept. Either way the stored position itself is left unchanged.
        EXPECT_EQ(P.ArrowFrom, Fix ? (TPoint{150, 100}) : (TPoint{25, 60}));
        EXPECT_EQ(M->Positions()->Get(0)->ArrowFrom, (TPoint{25, 60}));
    }
}

TEST_F(CalloutTest, TextWidthIsTheWidestLine) {
    TCanvas3D* C = Paint(false);
    S->Add(1, "12" + String(1, ZelLineSeparator) + "345");
    S->Add(2, "x");
    C->AssignFont(M->GetFont());
    EXPECT_EQ(M->TextWidth(0), C->TextWidth("345"));
    EXPECT_GT(M->TextWidth(0), C->TextWidth("12"));
    // A handler that empties the mark text makes the width 0.
    S->OnGetMarkText = [](TChartSeries*, Integer, String& Text) { Text.clear(); };
    EXPECT_EQ(M->TextWidth(1), 0);
}

TEST_F(CalloutTest, PicturesOfMarksWithArrowsAndCallouts) {
    for (bool Is3D : {false, true}) {
        Paint(Is3D, 420, 220);
        // In 3D the marks are drawn 20 units deep.
        M->ZPosition = Is3D ? 20 : 0;
        // Each mark is drawn under its own index, so all eight boxes appear in one picture.
        M->SetCallout(nullptr);
        M->GetArrow()->SetColor(clNavy);
        M->SetArrowLength(16);
        DrawMark(0, "Plain", 40, 180, clRed);
        M->GetCallout()->SetVisible(true);
        M->GetCallout()->SetStyle(psCircle);
        M->GetCallout()->SetColor(clRed);
        DrawMark(1, "Circle", 110, 180, clRed);
        M->GetCallout()->SetArrowHead(ahSolid);
        M->GetCallout()->SetDistance(6);
        DrawMark(2, "Solid head", 190, 180, clBlue);
        M->GetCallout()->SetArrowHead(ahLine);
        M->GetSymbol()->SetVisible(true);
        DrawMark(3, "Symbol", 280, 180, clGreen);
        M->GetSymbol()->SetVisible(false);
        M->GetCallout()->SetArrowHead(ahNone);
        M->SetMultiLine(true);
        M->SetShapeStyle(fosRoundRectangle);
        DrawMark(4, "Two" + String(1, ZelLineSeparator) + "lines", 360, 180, clPurple);
        M->SetShapeStyle(fosRectangle);
        M->SetAngle(90);
        DrawMark(5, "Turned", 60, 100, clRed);
        M->SetAngle(0);
        M->SetTextAlign(taLeftJustify);
        DrawMark(6, "Left" + String(1, ZelLineSeparator) + "aligned text", 200, 90, clTeal);
        M->SetTextAlign(taCenter);
        M->SetMultiLine(false);
        M->SetFontSeriesColor(true);
        DrawMark(7, "Series colour", 330, 90, clRed);
        M->SetFontSeriesColor(false);
        // The picture is saved for a person to look at; the test only expects a non-empty result
        // back.
        EXPECT_NE(SaveTestPicture(&Bmp, Is3D ? "marks-callouts-3d" : "marks-callouts-2d"), "");
        // The positions are cleared so the 3D pass starts without the 2D boxes.
        M->Positions()->Clear();
    }
}

} // namespace

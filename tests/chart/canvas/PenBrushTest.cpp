// Chart pens, brushes, gradients and shadows: their defaults, which settings are written to
// a stream, and change notifications only on real changes.
#include "chart/canvas/ZeCanvas.h"
#include "ChangeCounter.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include <gtest/gtest.h>

#include <memory>

namespace {

// Stored tells whether a property would be written to a stream. Each setting starts at its default
// and is left out until it is changed away from it, as EndStyle and Visible are below.
TEST(ChartPen, DefaultsAreNotStored) {
    Counter C;
    TChartPen Pen(C.Event());
    EXPECT_TRUE(Pen.Visible());
    EXPECT_EQ(Pen.GetEndStyle(), esRound);
    EXPECT_EQ(Pen.GetJoinStyle(), jsRound);
    for (const char* Name : {"Visible", "EndStyle", "JoinStyle", "SmallDots", "SmallSpace"})
        EXPECT_FALSE(Stored(&Pen, Name)) << Name;
    Pen.SetEndStyle(esFlat);
    Pen.SetVisible(false);
    EXPECT_TRUE(Stored(&Pen, "EndStyle"));
    EXPECT_TRUE(Stored(&Pen, "Visible"));

    // TChartHiddenPen starts invisible, so for it Visible is stored only once the pen is shown,
    // the reverse of a plain TChartPen.
    TChartHiddenPen Hidden(C.Event());
    EXPECT_FALSE(Hidden.Visible());
    EXPECT_FALSE(Stored(&Hidden, "Visible"));
    Hidden.Show();
    EXPECT_TRUE(Stored(&Hidden, "Visible"));
}

// Each setter in the first group writes the value the pen already holds, so the counter stays at
// zero. SetSmallSpace(2) and Hide each change one value, which gives two notifications.
TEST(ChartPen, ChangesNotifyOnlyWhenTheValueDiffers) {
    Counter C;
    TChartPen Pen(C.Event());
    Pen.SetVisible(true);
    Pen.SetSmallDots(false);
    Pen.SetSmallSpace(0);
    Pen.SetEndStyle(esRound);
    EXPECT_EQ(C.Changes, 0);
    Pen.SetSmallSpace(2);
    Pen.Hide();
    EXPECT_EQ(C.Changes, 2);
}

// The preset pens carry their own defaults, so the grid pen's grey colour and dotted style are not
// stored.
TEST(ChartPen, VariantsAndAssign) {
    Counter C;
    TDottedGrayPen Grid(C.Event());
    EXPECT_EQ(Grid.GetColor(), clGray);
    EXPECT_EQ(Grid.GetStyle(), psDot);
    EXPECT_FALSE(Stored(&Grid, "Color"));
    EXPECT_FALSE(Stored(&Grid, "Style"));
    TDarkGrayPen Ticks(C.Event());
    EXPECT_EQ(Ticks.GetColor(), clGray);
    TWhitePen Arrow(C.Event());
    EXPECT_EQ(Arrow.GetColor(), clWhite);
    // For the white pen, IsStoredProp reports Visible as stored even right after construction.
    EXPECT_TRUE(IsStoredProp(&Arrow, GetPropInfo(&Arrow, "Visible")));
    EXPECT_EQ(C.Changes, 0) << "constructors do not notify";

    // Neither pen has a change callback, so only what Assign copies is checked here.
    TChartPen Source(nullptr);
    Source.SetWidth(3);
    Source.SetEndStyle(esFlat);
    Source.SetJoinStyle(jsBevel);
    Source.SetSmallDots(true);
    Source.SetVisible(false);
    TChartPen Target(nullptr);
    // Target's default is made to differ from the source's, so the check after Assign can tell
    // whether Assign overwrote it.
    Target.DefaultVisible = false;
    Target.Assign(&Source);
    EXPECT_EQ(Target.GetWidth(), 3);
    EXPECT_EQ(Target.GetEndStyle(), esFlat);
    EXPECT_EQ(Target.GetJoinStyle(), jsBevel);
    EXPECT_TRUE(Target.GetSmallDots());
    EXPECT_FALSE(Target.Visible());
    EXPECT_FALSE(Target.DefaultVisible) << "the stored defaults are not copied";
}

// The first GetGradient call creates the gradient: HasGradient is false before it and true after
// it.
TEST(ChartBrush, DefaultsGradientAndAssign) {
    Counter C;
    TChartBrush Brush(C.Event());
    EXPECT_EQ(Brush.GetColor(), clDefault);
    EXPECT_EQ(Brush.GetBackColor(), clNone);
    EXPECT_FALSE(Brush.HasGradient());
    EXPECT_FALSE(Stored(&Brush, "Gradient"))
        << "a brush that never used its gradient streams without it";
    TZelGradient* G = Brush.GetGradient();
    EXPECT_TRUE(Brush.HasGradient());
    EXPECT_FALSE(G->Visible());
    G->SetVisible(true);
    EXPECT_EQ(C.Changes, 1) << "the gradient notifies through the brush's callback";

    TChartBrush Plain(nullptr);
    // Assigning from a plain brush brings back that brush's hidden gradient.
    Brush.Assign(&Plain);
    EXPECT_FALSE(Brush.GetGradient()->Visible());
    Brush.SetBackColor(clNone);
    // Before is taken after a first SetBackColor(clNone), so the check covers only the repeated
    // identical call.
    const int Before = C.Changes;
    Brush.SetBackColor(clNone);
    EXPECT_EQ(C.Changes, Before);
    // Clear sets the style to bsClear and drops the gradient, so HasGradient is false again.
    Brush.Clear();
    EXPECT_EQ(Brush.GetStyle(), bsClear);
    EXPECT_FALSE(Brush.HasGradient());
}

// Clearing a brush, setting its picture to none, or assigning it a brush without one frees
// the picture: a canvas given the brush afterwards fills with no pattern.
TEST(ChartBrush, ClearAndNoImageFreeThePicture) {
    // An 8 x 8 red bitmap is the picture the brush gets in each pass.
    TBitmap Pattern;
    Pattern.SetSize(8, 8);
    Pattern.GetCanvas()->GetBrush()->SetColor(clRed);
    Pattern.GetCanvas()->FillRect(TRect{0, 0, 8, 8});
    TPicture Picture;
    Picture.SetGraphic(&Pattern);

    // Way picks how the picture is dropped: 0 is Clear, 1 is SetImage(nullptr), and 2 is Assign
    // from a brush with no picture.
    for (int Way = 0; Way < 3; ++Way) {
        Counter C;
        TChartBrush Brush(C.Event());
        Brush.SetImage(&Picture);
        ASSERT_TRUE(Brush.HasImage());
        const int Before = C.Changes;
        TChartBrush Plain(nullptr);
        if (Way == 0)
            Brush.Clear();
        else if (Way == 1)
            Brush.SetImage(nullptr);
        else
            Brush.Assign(&Plain);
        EXPECT_FALSE(Brush.HasImage()) << Way;
        EXPECT_FALSE(Stored(&Brush, "Image")) << Way;
        // Each way must also notify at least once.
        EXPECT_GT(C.Changes, Before) << Way;

        // Fill a white bitmap through a canvas given the brush in blue.
        TBitmap Dest;
        Dest.SetPixelFormat(pf24bit);
        Dest.SetSize(20, 20);
        TZelCanvas3D Canvas;
        // With the buffer off, the canvas draws into Dest itself, so the pixel can be read back
        // right after Rectangle.
        Canvas.SetUseBuffer(false);
        Canvas.InitWindow(Dest.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, 20, 20});
        // After Clear the style is bsClear and the centre stays white. The other ways use bsSolid
        // and expect plain blue, so a leftover red pattern would show at (10, 10).
        Brush.SetStyle(Way == 0 ? bsClear : bsSolid);
        Canvas.AssignBrush(&Brush, clBlue);
        Canvas.Pen->SetStyle(psClear);
        Canvas.Rectangle(0, 0, 20, 20);
        EXPECT_EQ(Dest.GetCanvas()->GetPixel(10, 10), Way == 0 ? clWhite : clBlue) << Way;
    }
}

// A fresh gradient runs from white to yellow, with no middle colour and a balance of 50; none of
// these defaults is stored.
TEST(Gradient, StoredDefaultsAndMiddleColour) {
    Counter C;
    TZelGradient G(C.Event());
    EXPECT_EQ(G.GetStartColor(), clWhite);
    EXPECT_EQ(G.GetEndColor(), clYellow);
    EXPECT_EQ(G.GetMidColor(), clNone);
    EXPECT_EQ(G.GetBalance(), 50);
    for (const char* Name :
         {"Direction", "StartColor", "EndColor", "MidColor", "Visible", "Balance"})
        EXPECT_FALSE(Stored(&G, Name)) << Name;
    G.SetDirection(gdRadial);
    // Making the value just set the default again means Direction is not stored.
    G.DefaultDirection = gdRadial;
    EXPECT_FALSE(Stored(&G, "Direction")) << "an owner's own default";
    G.SetMidColor(clRed);
    EXPECT_EQ(G.GetMidColor(), clRed);
    G.SetMidColor(clNone);
    EXPECT_EQ(G.GetMidColor(), clNone);
    // The three notifications come from SetDirection and the two SetMidColor calls, each of which
    // changes the value.
    EXPECT_EQ(C.Changes, 3);
    EXPECT_EQ(G.GetSubGradient()->GetTransparency(), 50);
    // Assign copies a sub-gradient when the source has one and removes it when the source has
    // none.
    TZelGradient Copy(nullptr);
    Copy.Assign(&G);
    EXPECT_TRUE(Copy.HasSubGradient());
    TZelGradient Bare(nullptr);
    Copy.Assign(&Bare);
    EXPECT_FALSE(Copy.HasSubGradient());
}

// Each change callback repaints the owner: copying settings and making the sub-gradient
// on first read change nothing on their own and call none. A setter still calls it once.
TEST(Gradient, AssignAndFirstSubGradientReadCallNoChange) {
    // Gives a gradient a visible red sub-gradient with the given transparency.
    auto WithSub = [](TZelGradient& G, TZelTransparency T) {
        G.GetSubGradient()->SetStartColor(clRed);
        G.GetSubGradient()->SetVisible(true);
        G.GetSubGradient()->SetTransparency(T);
    };
    enum Action { Assign, ReadSub, SetSubTransparency };
    struct Case {
        const char* Name;
        bool SourceSub, TargetSub;
        TZelTransparency SourceTransparency;
        Action Act;
        int Expected;
    } Cases[] = {
        {"assign without sub-gradients", false, false, 0, Assign, 0},
        {"assign a sub-gradient", true, false, 50, Assign, 0},
        {"assign a sub-gradient of another transparency", true, false, 70, Assign, 0},
        {"assign over an own sub-gradient", true, true, 70, Assign, 0},
        {"assign losing the own sub-gradient", false, true, 0, Assign, 0},
        {"first read of the sub-gradient", false, false, 0, ReadSub, 0},
        {"sub-gradient transparency set", false, true, 0, SetSubTransparency, 1},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        Counter C;
        TZelGradient Source(nullptr), Target(C.Event());
        Source.SetDirection(gdLeftRight);
        if (K.SourceSub) WithSub(Source, K.SourceTransparency);
        if (K.TargetSub) WithSub(Target, 30);
        // The count is reset after setup, so only the action under test is counted.
        C.Changes = 0;
        if (K.Act == Assign) {
            Target.Assign(&Source);
        } else if (K.Act == ReadSub) {
            // A sub-gradient made on first read starts at a transparency of 50.
            EXPECT_EQ(Target.GetSubGradient()->GetTransparency(), 50);
        } else {
            Target.GetSubGradient()->SetTransparency(20);
        }
        EXPECT_EQ(C.Changes, K.Expected);
        // Cases other than Assign end here, after the count check.
        if (K.Act != Assign) continue;
        // The settings are copied all the same.
        EXPECT_EQ(Target.GetDirection(), gdLeftRight);
        ASSERT_EQ(Target.HasSubGradient(), K.SourceSub);
        if (!K.SourceSub) continue;
        EXPECT_EQ(Target.GetSubGradient()->GetStartColor(), clRed);
        EXPECT_TRUE(Target.GetSubGradient()->Visible());
        EXPECT_EQ(Target.GetSubGradient()->GetTransparency(), K.SourceTransparency);
    }
}

// A shadow starts visible in silver with factor 1; an emboss starts hidden with factor -1.
TEST(Shadow, DefaultsAndInitValues) {
    TZelShadow S(nullptr);
    EXPECT_TRUE(S.Visible());
    EXPECT_EQ(S.GetColor(), clSilver);
    EXPECT_EQ(S.Factor(), 1);
    TZelEmboss E(nullptr);
    EXPECT_FALSE(E.Visible());
    EXPECT_EQ(E.Factor(), -1);
    // InitValues sets visibility, colour and size as new defaults, so none of them is stored
    // afterwards.
    E.InitValues(true, clGray, 3);
    EXPECT_FALSE(Stored(&E, "Visible"));
    EXPECT_FALSE(Stored(&E, "HorizSize"));
    EXPECT_FALSE(Stored(&E, "Color"));
    EXPECT_EQ(E.GetSize(), 3);
    // GetSize gives 5 after SetVertSize(-5): the sign is dropped.
    E.SetVertSize(-5);
    EXPECT_EQ(E.GetSize(), 5);
}

// CalcOrthoRatio is 1 at 45 and at 135 degrees, and about 1.732 (tan 60) at 60 degrees. With the
// orthogonal view off, it is exactly 1.
TEST(View3DOptions, OrthoRatio) {
    TView3DOptions V(nullptr);
    EXPECT_NEAR(V.CalcOrthoRatio(), 1.0, 1e-12);
    V.SetOrthoAngle(135);
    EXPECT_NEAR(V.CalcOrthoRatio(), 1.0, 1e-12);
    V.SetOrthoAngle(60);
    EXPECT_NEAR(V.CalcOrthoRatio(), 1.7320508, 1e-6);
    V.SetOrthogonal(false);
    EXPECT_EQ(V.CalcOrthoRatio(), 1.0);
    std::vector<int> Zooms;
    V.OnChangedZoom = [&](Integer Z) { Zooms.push_back(Z); };
    // Setting the same zoom twice fires OnChangedZoom only once.
    V.SetZoom(150);
    V.SetZoom(150);
    EXPECT_EQ(Zooms, std::vector<int>{150});
    // After Assign, W keeps its own ZOffset of 7, while its zoom and orthogonal setting follow V.
    TView3DOptions W(nullptr);
    W.SetZOffset(7);
    W.Assign(&V);
    EXPECT_EQ(W.GetZOffset(), 7);
    EXPECT_EQ(W.GetZoom(), 150);
    EXPECT_FALSE(W.Orthogonal());
}

} // namespace

// Framed shapes: settings and their repaint rule, the stored legacy shadow values, and the
// pixels of a framed box with frame, round corners, shadow, gradient, picture and rotation.
#include "tests/chart/ChartTestSupport.h"
#include "tests/common/TestPictures.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <cmath>
#include <functional>
#include <memory>

namespace {

// A panel that counts the Invalidate calls made while AutoRepaint is on. After painting its own
// background it runs Contents, so a test can draw in the same pass.
class TShapePanel : public TCustomZelPanelExtended {
public:
    explicit TShapePanel(TComponent* AOwner) : TCustomZelPanelExtended(AOwner) {}
    std::function<void()> Contents;
    int Invalidations = 0;
    void Invalidate() override {
        if (AutoRepaint) ++Invalidations;
        TCustomZelPanelExtended::Invalidate();
    }

protected:
    void InternalDraw(const TRect& UserRect) override {
        PanelPaint(UserRect);
        if (Contents) Contents();
    }
};

// Fixture: a white 120 x 80 panel with no bevel, inside a 200 x 200 host, a shape created on that
// panel, and a bitmap of the panel's size. Each draw paints the background and then the shape over
// Box, turned by Angle.
class Shapes : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Host = std::make_unique<TPanel>(nullptr);
        Host->SetBounds(0, 0, 200, 200);
        Panel = std::make_unique<TShapePanel>(nullptr);
        Panel->SetParent(Host.get());
        Panel->SetBounds(0, 0, 120, 80);
        Panel->SetBevelOuter(bvNone);
        Panel->SetColor(clWhite);
        Shape = std::make_unique<TZelShape>(Panel.get());
        Bitmap = std::make_unique<TBitmap>();
        Bitmap->SetSize(120, 80);
        Panel->Contents = [this] { Shape->DrawRectRotated(Box, Angle, 0); };
    }
    void TearDown() override {
        // The shape is released first, then its panel, then the host the panel sits in.
        Shape.reset();
        Panel.reset();
        Host.reset();
        Bitmap.reset();
        ChartTexts::TearDown();
    }
    // Draws the panel into the bitmap; when a name is given, the result is also saved as a picture
    // for inspection.
    void DrawPanel(const char* Picture = nullptr) {
        Panel->Draw(Bitmap->GetCanvas(), TRect{0, 0, 120, 80});
        if (Picture != nullptr) SaveTestPicture(Bitmap.get(), Picture);
    }
    TColor Pixel(Integer X, Integer Y) { return Bitmap->GetCanvas()->GetPixel(X, Y); }
    std::unique_ptr<TPanel> Host;
    std::unique_ptr<TShapePanel> Panel;
    std::unique_ptr<TZelShape> Shape;
    std::unique_ptr<TBitmap> Bitmap;
    // Box spans 20..100 across and 20..60 down, with centre (60, 40) and half sizes 40 and 20. The
    // pixel checks below depend on these numbers.
    TRect Box{20, 20, 100, 60};
    Integer Angle = 0;
};

TEST_F(Shapes, DefaultsAndDerivedSizes) {
    EXPECT_EQ(Shape->GetColor(), clWhite);
    EXPECT_EQ(Shape->GetRoundSize(), 16);
    EXPECT_EQ(Shape->GetBevelWidth(), 2);
    EXPECT_EQ(Shape->GetShapeStyle(), fosRectangle);
    EXPECT_EQ(Shape->GetShadow()->GetColor(), clBlack);
    EXPECT_EQ(Shape->GetShadow()->GetHorizSize(), 3);
    EXPECT_EQ(Shape->ParentChart(), Panel.get());
    // Width and height count both edges: 19 - 10 + 1 = 10 and 29 - 10 + 1 = 20. SetWidth(5) keeps
    // Left and sets Right to 10 + 5 - 1 = 14.
    Shape->ShapeBounds = TRect{10, 10, 19, 29};
    EXPECT_EQ(Shape->GetWidth(), 10);
    EXPECT_EQ(Shape->GetHeight(), 20);
    Shape->SetWidth(5);
    EXPECT_EQ(Shape->ShapeBounds.Right, 14);
    // Any call to SetRoundSize switches the style to a rounded rectangle, even a size of 0.
    Shape->SetRoundSize(5);
    EXPECT_EQ(Shape->GetShapeStyle(), fosRoundRectangle);
    Shape->SetRoundSize(0);
    EXPECT_EQ(Shape->GetShapeStyle(), fosRoundRectangle) << "stays rounded, corner size 0";
}

TEST_F(Shapes, RepaintsOnlyOnChangesAndNeverWithoutAPanel) {
    Panel->Invalidations = 0;
    // Setting a value equal to the current one does not repaint. Each of the five real changes
    // below repaints once.
    Shape->SetColor(clWhite);
    Shape->SetBevel(bvNone);
    EXPECT_EQ(Panel->Invalidations, 0);
    Shape->SetColor(clRed);
    Shape->SetTransparent(true);
    Shape->SetVisible(false);
    Shape->GetPen()->SetColor(clBlue);
    Shape->SetPicture(nullptr);
    EXPECT_EQ(Panel->Invalidations, 5);
    // A shape with no panel still stores every setting.
    TZelShape Loose(nullptr);
    Loose.SetColor(clRed);
    Loose.SetTransparent(true);
    Loose.SetVisible(false);
    EXPECT_EQ(Loose.GetColor(), clRed);
    EXPECT_TRUE(Loose.GetTransparent());
    EXPECT_FALSE(Loose.Visible());
}

TEST_F(Shapes, AssignCopiesOwnedSettingsAndDropsMissingOnes) {
    TZelShape Source(nullptr);
    Source.SetColor(clRed);
    Source.SetBevel(bvRaised);
    Source.GetEmboss()->SetVisible(true);
    Source.GetBrush()->SetStyle(bsCross);
    Source.ShapeBounds = TRect{1, 2, 3, 4};
    // Reading the picture creates one on the target, so the check below shows that Assign removes
    // it when the source has none.
    Shape->GetPicture();
    Shape->Assign(&Source);
    EXPECT_EQ(Shape->GetColor(), clRed);
    EXPECT_EQ(Shape->GetBevel(), bvRaised);
    EXPECT_TRUE(Shape->HasEmboss());
    EXPECT_TRUE(Shape->GetEmboss()->Visible());
    EXPECT_FALSE(Shape->HasPicture()) << "the source had none";
    EXPECT_EQ(Shape->GetBrush()->GetStyle(), bsCross);
    EXPECT_EQ(Shape->ShapeBounds.Left, 0) << "bounds are not copied";
}

TEST_F(Shapes, ShadowColourAndSizeViews) {
    Shape->SetShadowColor(clRed);
    Shape->SetShadowSize(5);
    EXPECT_EQ(Shape->GetShadow()->GetColor(), clRed);
    EXPECT_EQ(Shape->GetShadow()->GetHorizSize(), 5);
    EXPECT_EQ(Shape->GetShadow()->GetVertSize(), 5);
    // SetShadowSize set both sizes to 5; GetShadowSize reports the larger of |5| and |-7|.
    Shape->GetShadow()->SetVertSize(-7);
    EXPECT_EQ(Shape->GetShadowSize(), 7) << "the larger absolute size";
}

TEST_F(Shapes, FrameFillAndBevel) {
    Shape->SetColor(clYellow);
    Shape->GetPen()->SetColor(clBlue);
    Shape->GetShadow()->SetVisible(false);
    DrawPanel("shape_frame");
    // The frame lies on column 20 and column 99, with Right = 100 outside the box; (50, 40) lies
    // in the fill.
    EXPECT_EQ(Pixel(20, 40), clBlue) << "frame";
    EXPECT_EQ(Pixel(99, 40), clBlue);
    EXPECT_EQ(Pixel(100, 40), clWhite) << "GDI leaves the right edge out";
    EXPECT_EQ(Pixel(50, 40), clYellow) << "fill";
    EXPECT_EQ(Pixel(20, 20), clBlue);
    // The bevel lies on the box's own rectangle, over the frame.
    Shape->SetBevel(bvRaised);
    DrawPanel("shape_bevel");
    // With a raised bevel, column 21 holds the highlight colour and column 98 the shadow colour;
    // the fill starts again at 22.
    EXPECT_EQ(Pixel(21, 40), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Pixel(98, 40), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Pixel(22, 40), clYellow);
}

TEST_F(Shapes, ShadowOnlyUnderABrush) {
    Shape->SetColor(clYellow);
    Shape->GetShadow()->SetSmooth(false);
    Shape->GetShadow()->SetColor(clRed);
    DrawPanel("shape_shadow");
    // The default shadow size is 3 with smoothing off, so the red band starts just past the right
    // edge at 101 and below the bottom at 61, and the left side gets none.
    EXPECT_EQ(Pixel(101, 40), clRed) << "shadow to the lower right, 3 pixels";
    EXPECT_EQ(Pixel(50, 61), clRed);
    EXPECT_EQ(Pixel(19, 40), clWhite);
    Shape->GetBrush()->SetStyle(bsClear);
    DrawPanel();
    EXPECT_EQ(Pixel(101, 40), clWhite) << "a clear brush draws no shadow";
    Shape->GetBrush()->SetStyle(bsSolid);
    Shape->SetTransparent(true);
    DrawPanel();
    EXPECT_EQ(Pixel(101, 40), clWhite) << "a transparent shape draws nothing";
    EXPECT_EQ(Pixel(50, 40), clWhite);
}

TEST_F(Shapes, RoundCornersAndEllipse) {
    Shape->SetColor(clYellow);
    Shape->GetShadow()->SetVisible(false);
    Shape->GetPen()->SetColor(clBlue);
    // A round size of 20 cuts the corners, so pixel (21, 21) lies outside the drawn shape.
    Shape->SetRoundSize(20);
    DrawPanel("shape_round");
    EXPECT_EQ(Pixel(21, 21), clWhite) << "the corner is cut";
    EXPECT_EQ(Pixel(50, 40), clYellow);
    Shape->SetShapeStyle(fosEllipse);
    DrawPanel("shape_ellipse");
    // (25, 25) is inside the box but outside the ellipse drawn within it.
    EXPECT_EQ(Pixel(25, 25), clWhite);
    EXPECT_EQ(Pixel(60, 40), clYellow);
}

TEST_F(Shapes, GradientFill) {
    Shape->GetShadow()->SetVisible(false);
    Shape->GetGradient()->SetStartColor(clRed);
    Shape->GetGradient()->SetEndColor(clBlue);
    // The gradient runs from the start colour to the end colour down the box, so rows near the top
    // and the bottom differ.
    Shape->GetGradient()->SetVisible(true);
    DrawPanel("shape_gradient");
    EXPECT_NE(Pixel(50, 22), Pixel(50, 57)) << "the fill changes from top to bottom";
}

TEST_F(Shapes, RotatedShapeIsAPolygonWithoutBevel) {
    Shape->SetColor(clYellow);
    Shape->GetShadow()->SetVisible(false);
    Shape->SetShapeStyle(fosEllipse);
    Shape->SetBevel(bvRaised);
    // At 30 degrees the ellipse with a raised bevel is drawn as a turned four-point polygon, and
    // no bevel is drawn.
    Angle = 30;
    DrawPanel("shape_rotated");
    TPoint P[4];
    TZelCustomShape::RectToFourPoints(Box, 30, P);
    // The corner (Left, Top) turned 30 degrees counter-clockwise about (60, 40).
    const Double A = 30 * M_PI / 180;
    // Worked numbers: cos 30 is about 0.866 and sin 30 is 0.5, so X = 60 + round(-34.6 - 10) = 15
    // and Y = 40 + round(20 - 17.3) = 43.
    EXPECT_EQ(P[0].X, 60 + Integer(std::nearbyint(-40 * std::cos(A) - 20 * std::sin(A))));
    EXPECT_EQ(P[0].Y, 40 + Integer(std::nearbyint(40 * std::sin(A) - 20 * std::cos(A))));
    EXPECT_EQ(Pixel(60, 40), clYellow);
    // (80, 10) lies above the unturned box's top of 20 but inside the turned one.
    EXPECT_EQ(Pixel(80, 10), clYellow) << "a turned corner reaches above the unturned box";
    EXPECT_EQ(Pixel(60, 15), clWhite);
    // Angles past a full turn, negative angles and the smallest int must all draw without
    // throwing. The smallest int is written as -2147483647 - 1 because 2147483648 does not fit in
    // an int.
    for (Integer A : {390, -330, 720, -2147483647 - 1})
        EXPECT_NO_THROW({
            Angle = A;
            DrawPanel();
        });
}

TEST_F(Shapes, TransparencyMixesWithTheBackground) {
    Shape->SetColor(clBlack);
    Shape->GetShadow()->SetVisible(false);
    Shape->GetPen()->Hide();
    // Black at 50 % transparency over the white background mixes to a red channel near 128; the
    // range 100..160 allows for rounding.
    Shape->SetTransparency(50);
    DrawPanel("shape_transparent");
    const TColor C = Pixel(60, 40);
    EXPECT_GT(GetRValue(C), 100);
    EXPECT_LT(GetRValue(C), 160);
}

TEST_F(Shapes, NegativeSizesDrawNothingWrong) {
    // First a box with Left > Right and Top > Bottom, then one far larger than the bitmap, both
    // with bevel and transparency on; neither draw may throw.
    Box = TRect{100, 60, 20, 20};
    Shape->SetBevel(bvLowered);
    Shape->SetTransparency(30);
    EXPECT_NO_THROW(DrawPanel());
    Box = TRect{-50, -50, 500, 500};
    EXPECT_NO_THROW(DrawPanel());
}

} // namespace

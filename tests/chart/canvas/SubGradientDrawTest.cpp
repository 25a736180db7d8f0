// A gradient drawn while the gradient it is assigned into holds it: the canvas's own gradient
// drawn with its sub-gradients (as the chart panel draws its background), and a gradient
// assigned from one of its own sub-gradients or from the gradient that holds it.
#include "CanvasCoreFixture.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace {

// Every setting of G and of its sub-gradients, as text.
std::string Settings(TCustomZelGradient& G) {
    std::ostringstream S;
    for (TCustomZelGradient* P = &G; P != nullptr;
         P = P->HasSubGradient() ? P->GetSubGradient() : nullptr) {
        S << P->GetVisible() << ' ' << P->GetDirection() << ' ' << P->GetStartColor() << ' '
          << P->GetMidColor() << ' ' << P->GetEndColor() << ' ' << P->GetBalance() << ' '
          << P->GetAngle() << ' ' << P->GetRadialX() << ' ' << P->GetRadialY();
        if (auto* Sub = dynamic_cast<TSubGradient*>(P)) S << " t" << int(Sub->GetTransparency());
        S << " | ";
    }
    return S.str();
}

// The largest difference of one channel between two colours.
Integer Distance(TColor A, TColor B) {
    const COLORREF a = static_cast<COLORREF>(A), b = static_cast<COLORREF>(B);
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

void Solid(TCustomZelGradient* G, TColor Color, TGradientDirection D = gdTopBottom) {
    G->SetVisible(true);
    G->SetDirection(D);
    G->SetStartColor(Color);
    G->SetEndColor(Color);
}

class SubGradientDraw : public BitmapCanvas {
protected:
    // A second canvas and bitmap, where the same gradient is drawn the ordinary way.
    void SetUp() override {
        BitmapCanvas::SetUp();
        RefBmp.SetPixelFormat(pf24bit);
        RefBmp.SetSize(W, H);
        Ref.SetUseBuffer(false);
        Ref.InitWindow(RefBmp.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, W, H});
        Ref.ResetState();
    }
    bool SamePictures() {
        for (Integer Y = 0; Y < H; ++Y)
            for (Integer X = 0; X < W; ++X)
                if (Bmp.GetCanvas()->GetPixel(X, Y) != RefBmp.GetCanvas()->GetPixel(X, Y))
                    return false;
        return true;
    }
    TBitmap RefBmp;
    TZelCanvas3D Ref;
};

// The canvas's gradient, copied from G and drawn, paints what G drawn by itself paints, and
// is left holding the same settings (those of the last sub-gradient drawn).
TEST_F(SubGradientDraw, TheCanvasGradientDrawsItsSubGradientsAsACopyDoes) {
    struct Case {
        const char* Name;
        void (*Make)(TZelGradient& G);
        Integer RoundSize;
        TPoint At; // where the middle colour is checked (-1: not checked)
        TColor Expected;
    } Cases[] = {
        {"sub-gradient at 50 %",
         [](TZelGradient& G) { Solid(G.GetSubGradient(), clBlue); },
         0,
         {60, 40},
         static_cast<TColor>(RGB(127, 0, 127))},
        {"opaque sub-gradient",
         [](TZelGradient& G) {
             Solid(G.GetSubGradient(), clBlue);
             G.GetSubGradient()->SetTransparency(0);
         },
         0,
         {60, 40},
         clBlue},
        {"rounded corners",
         [](TZelGradient& G) { Solid(G.GetSubGradient(), clBlue); },
         30,
         {60, 40},
         static_cast<TColor>(RGB(127, 0, 127))},
        {"radial sub-gradient",
         [](TZelGradient& G) { Solid(G.GetSubGradient(), clBlue, gdRadial); },
         0,
         {-1, -1},
         0},
        {"radial gradient",
         [](TZelGradient& G) {
             G.SetDirection(gdRadial);
             G.SetEndColor(clLime);
             Solid(G.GetSubGradient(), clBlue);
         },
         0,
         {-1, -1},
         0},
        {"sub-gradient of a sub-gradient",
         [](TZelGradient& G) {
             Solid(G.GetSubGradient(), clBlue);
             Solid(G.GetSubGradient()->GetSubGradient(), clLime);
             G.GetSubGradient()->GetSubGradient()->SetTransparency(0);
         },
         0,
         {60, 40},
         static_cast<TColor>(RGB(127, 127, 0))}, // lime at 50 % over red
        {"hidden sub-gradient under a visible one",
         [](TZelGradient& G) {
             Solid(G.GetSubGradient(), clBlue);
             Solid(G.GetSubGradient()->GetSubGradient(), clLime);
             G.GetSubGradient()->GetSubGradient()->SetVisible(false);
         },
         0,
         {60, 40},
         static_cast<TColor>(RGB(127, 0, 127))},
        {"sub-gradient with a middle colour",
         [](TZelGradient& G) {
             Solid(G.GetSubGradient(), clBlue, gdLeftRight);
             G.GetSubGradient()->SetMidColor(clYellow);
         },
         0,
         {-1, -1},
         0},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        TZelGradient G{TNotifyEvent()};
        Solid(&G, clRed);
        K.Make(G);
        const TRect R{10, 10, 110, 70};
        Bmp.GetCanvas()->GetBrush()->SetColor(clWhite);
        Bmp.GetCanvas()->FillRect(TRect{0, 0, W, H});
        RefBmp.GetCanvas()->GetBrush()->SetColor(clWhite);
        RefBmp.GetCanvas()->FillRect(TRect{0, 0, W, H});

        C.GetGradient()->Assign(&G);
        C.GetGradient()->Draw(&C, R, K.RoundSize);
        G.Draw(&Ref, R, K.RoundSize);

        EXPECT_TRUE(SamePictures());
        if (K.At.X >= 0) {
            EXPECT_LE(Distance(Px(K.At.X, K.At.Y), K.Expected), 1);
        }
        EXPECT_EQ(Px(5, 5), clWhite); // nothing outside the rectangle
        EXPECT_EQ(Settings(*C.GetGradient()), Settings(*Ref.GetGradient()));
    }
}

// A sub-gradient drawn by itself on a canvas whose gradient holds it.
TEST_F(SubGradientDraw, ASubGradientOfTheCanvasGradientDrawsItself) {
    Solid(C.GetGradient(), clRed);
    TSubGradient* Sub = C.GetGradient()->GetSubGradient();
    Solid(Sub, clBlue);
    Solid(Sub->GetSubGradient(), clLime);
    Sub->GetSubGradient()->SetTransparency(0);
    TZelGradient Copy{TNotifyEvent()};
    Copy.Assign(Sub);

    Sub->Draw(&C, TRect{10, 10, 110, 70});
    Copy.Draw(&Ref, TRect{10, 10, 110, 70});
    EXPECT_TRUE(SamePictures());
    EXPECT_EQ(Px(60, 40), clLime);
    EXPECT_EQ(Settings(*C.GetGradient()), Settings(*Ref.GetGradient()));
}

// Assigning from a gradient that holds the target, or that the target holds, gives what
// assigning from an unrelated copy of the source gives, and leaves the source's settings to
// whoever still holds it.
TEST(SubGradientAssign, FromAGradientItHoldsOrThatHoldsIt) {
    auto Make = [](TZelGradient& G) {
        Solid(&G, clRed, gdLeftRight);
        TSubGradient* S1 = G.GetSubGradient();
        Solid(S1, clBlue, gdRadial);
        S1->SetTransparency(20);
        TSubGradient* S2 = S1->GetSubGradient();
        Solid(S2, clLime, gdBottomTop);
        S2->SetTransparency(70);
        S2->SetMidColor(clYellow);
    };
    enum Which { Self, Sub1, Sub2 };
    struct Case {
        const char* Name;
        Which Target, Source;
    } Cases[] = {
        {"from its sub-gradient", Self, Sub1},
        {"from the sub-gradient of its sub-gradient", Self, Sub2},
        {"sub-gradient from the sub-gradient below it", Sub1, Sub2},
        {"sub-gradient from the gradient that holds it", Sub1, Self},
        {"deepest sub-gradient from the top", Sub2, Self},
        {"from itself", Self, Self},
    };
    auto Pick = [](TZelGradient& G, Which W) -> TCustomZelGradient* {
        switch (W) {
        case Self:
            return &G;
        case Sub1:
            return G.GetSubGradient();
        case Sub2:
            return G.GetSubGradient()->GetSubGradient();
        }
        return nullptr;
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        TZelGradient G{TNotifyEvent()}, Expected{TNotifyEvent()}, Source{TNotifyEvent()};
        Make(G);
        Make(Expected);
        Make(Source);
        // The expected result: the target of a second, identical gradient assigned from an
        // unrelated copy of the source.
        TCustomZelGradient* SourceCopy = Pick(Source, K.Source);
        TZelGradient Unrelated{TNotifyEvent()};
        Unrelated.Assign(SourceCopy);
        Pick(Expected, K.Target)->Assign(&Unrelated);
        if (K.Target == K.Source) Make(Expected); // assigning a gradient itself changes nothing

        Pick(G, K.Target)->Assign(Pick(G, K.Source));
        EXPECT_EQ(Settings(G), Settings(Expected));
    }
}

// The setter given the gradient's own sub-gradient, or one below it.
TEST(SubGradientAssign, SetterFromItsOwnSubGradients) {
    TZelGradient G{TNotifyEvent()};
    Solid(G.GetSubGradient(), clBlue);
    G.GetSubGradient()->SetTransparency(30);
    Solid(G.GetSubGradient()->GetSubGradient(), clLime);
    G.GetSubGradient()->GetSubGradient()->SetTransparency(80);
    const std::string Before = Settings(G);
    G.SetSubGradient(G.GetSubGradient());
    EXPECT_EQ(Settings(G), Before);

    G.SetSubGradient(G.GetSubGradient()->GetSubGradient());
    EXPECT_EQ(G.GetSubGradient()->GetStartColor(), clLime);
    EXPECT_EQ(G.GetSubGradient()->GetTransparency(), 80);
    EXPECT_FALSE(G.GetSubGradient()->HasSubGradient());
}

} // namespace

// What picture controls and forms paint on the screen: a stretched picture is kept stretched
// between paints but follows every change of the picture and of the control's size, and a
// paint of part of a window is clipped to that part.
#include "FormsTestUtil.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/graphics/Bitmap.h"

#include <QImage>
#include <QWidget>

using ImagePaintTest = FormsTest;

namespace {
// The picture: a 4 x 3 bitmap of distinct colours.
void FillPicture(TBitmap* B, TColor Base) {
    B->SetSize(4, 3);
    for (Integer Y = 0; Y < 3; ++Y)
        for (Integer X = 0; X < 4; ++X)
            B->GetCanvas()->SetPixel(X, Y, Base + X * 0x40 + Y * 0x4000);
}

// The picture stretched to W x H by the canvas directly, as the control would draw it.
QImage DirectStretch(TBitmap* Picture, Integer W, Integer H) {
    TBitmap Out;
    Out.SetSize(W, H);
    Out.GetCanvas()->StretchDraw(Rect(0, 0, W, H), Picture);
    QImage I(W, H, QImage::Format_RGB32);
    for (Integer Y = 0; Y < H; ++Y)
        for (Integer X = 0; X < W; ++X) {
            const TColor C = Out.GetCanvas()->GetPixel(X, Y);
            I.setPixel(X, Y, qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF));
        }
    return I;
}

QImage Shown(TControl* C) {
    return C->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
} // namespace

TEST_F(ImagePaintTest, StretchedPictureFollowsPictureAndSizeChanges) {
    auto* F = CreateFormInstance<TForm>(Application);
    F->SetBounds(0, 0, 200, 200);
    auto* Img = new TImage(F);
    Img->SetParent(F);
    Img->SetBounds(10, 10, 40, 30);
    Img->SetStretch(true);
    FillPicture(Img->GetPicture()->GetBitmap(), 0x102030);
    F->Show();
    Pump();
    EXPECT_EQ(Shown(Img), DirectStretch(Img->GetPicture()->GetBitmap(), 40, 30));
    // Painted again from what was kept: the same.
    EXPECT_EQ(Shown(Img), DirectStretch(Img->GetPicture()->GetBitmap(), 40, 30));

    // A pixel drawn on the picture, a new picture, a new size: each shows at once.
    Img->GetPicture()->GetBitmap()->GetCanvas()->SetPixel(1, 1, clRed);
    EXPECT_EQ(Shown(Img), DirectStretch(Img->GetPicture()->GetBitmap(), 40, 30));
    TBitmap Other;
    FillPicture(&Other, 0x804000);
    Img->GetPicture()->Assign(&Other);
    EXPECT_EQ(Shown(Img), DirectStretch(&Other, 40, 30));
    Img->SetBounds(10, 10, 23, 17);
    EXPECT_EQ(Shown(Img), DirectStretch(&Other, 23, 17));
}

TEST_F(ImagePaintTest, PaintOfPartOfAWindowClipsToThatPart) {
    auto* F = CreateFormInstance<TForm>(Application);
    F->SetBounds(0, 0, 120, 100);
    TRect Clip{};
    F->OnPaint = [&](TObject*) { Clip = F->GetCanvas()->GetClipRect(); };
    F->Show();
    Pump();
    F->Widget()->repaint(QRect(20, 30, 15, 10));
    EXPECT_EQ(Clip.Left, 20);
    EXPECT_EQ(Clip.Top, 30);
    EXPECT_EQ(Clip.Right, 35);
    EXPECT_EQ(Clip.Bottom, 40);
    F->Widget()->repaint();
    EXPECT_EQ(Clip.Right - Clip.Left, F->Widget()->width());
    EXPECT_EQ(Clip.Bottom - Clip.Top, F->Widget()->height());
}

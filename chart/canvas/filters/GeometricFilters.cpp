/*
 * Filters that change the shape or layout of a bitmap: resize, crop, zoom, flip, reverse, rotate,
 * mirror, tile, mosaic and bevel. Flip, reverse, mosaic and bevel work in place on the 3-byte rows
 * that the base Apply fetches. Resize, crop, zoom, mirror and tile draw through canvases, and
 * resize, mirror and rotate can change the bitmap's size. Zoom drives a crop filter of its own,
 * and rotate and mirror reuse flip and reverse through ApplyTo. ZelRotateGradientBitmap is the
 * hook that the unit start-up installs for rotated gradients.
 */
#include "chart/canvas/filters/GeometricFilters.h"

#include "chart/canvas/canvas/Gradient.h"
#include "chart/canvas/filters/SmoothStretch.h"
#include "chart/texts/Zelconst.h"
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

// The caller owns the returned bitmap, which is always 24-bit and of the given size, with Bitmap
// smoothly stretched into it.
TBitmap* ZelSmoothResize(TBitmap* Bitmap, Integer Width, Integer Height) {
    auto Result = std::make_unique<TBitmap>();
    Result->SetPixelFormat(pf24bit);
    Result->SetSize(Width, Height);
    SmoothStretch(Bitmap, Result.get());
    return Result.release();
}

// ---- Resize and crop -------------------------------------------------------------------------

void TResizeFilter::Apply(TBitmap* Bitmap, const TRect&) {
    // With the default Width or Height of 0 the bitmap stays as it is. The region is ignored: the
    // whole bitmap is resized.
    if (Width < 1 || Height < 1 || Bitmap == nullptr) return;
    // The resized copy is made before the bitmap's size changes, because SetWidth and SetHeight
    // alter the source that it is drawn from.
    std::unique_ptr<TBitmap> Resized(ZelSmoothResize(Bitmap, Width, Height));
    Bitmap->SetWidth(Width);
    Bitmap->SetHeight(Height);
    Bitmap->GetCanvas()->Draw(0, 0, Resized.get());
}

void TResizeFilter::CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) {
    TZelFilter::CreateEditor(Creator, ChangeCallback);
    if (Creator == nullptr) return;
    Creator->AddInteger("Width", ZelMsg_Width, 0, 10000);
    Creator->AddInteger("Height", ZelMsg_Height, 0, 10000);
}

String TResizeFilter::Description() {
    return ZelMsg_Resize;
}

void TResizeFilter::Publish(TPublisher<TResizeFilter>& P) {
    P.Property("Width", &TResizeFilter::Width, &TResizeFilter::Width).Default(0);
    P.Property("Height", &TResizeFilter::Height, &TResizeFilter::Height).Default(0);
}

// The region argument is ignored. The rectangle (Left, Top, Width, Height) is cut out and
// stretched back over the whole bitmap, which keeps its size. For example, Left 10, Top 20, Width
// 100 and Height 50 on a 400x200 bitmap copy (10,20)-(110,70) and stretch it to 400x200.
void TCropFilter::Apply(TBitmap* Bitmap, const TRect&) {
    if (Width < 1 || Height < 1 || Bitmap == nullptr) return;
    TBitmap Work;
    Work.SetPixelFormat(Bitmap->GetPixelFormat());
    Work.SetSize(Width, Height);
    Work.GetCanvas()->CopyRect(Rect(0, 0, Width, Height), Bitmap->GetCanvas(),
                               Rect(Left, Top, Left + Width, Top + Height));
    if (Smooth)
        SmoothStretch(&Work, Bitmap);
    else
        Bitmap->GetCanvas()->StretchDraw(Rect(0, 0, Bitmap->GetWidth(), Bitmap->GetHeight()),
                                         &Work);
}

void TCropFilter::CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) {
    // Gets the Width and Height editors of the resize filter before adding its own.
    TResizeFilter::CreateEditor(Creator, ChangeCallback);
    if (Creator == nullptr) return;
    Creator->AddInteger("Left", ZelMsg_Left, 0, 10000);
    Creator->AddInteger("Top", ZelMsg_Top, 0, 10000);
    Creator->AddCheckBox("Smooth", ZelMsg_Smooth, TNotifyEvent());
}

String TCropFilter::Description() {
    return ZelMsg_Crop;
}

void TCropFilter::Publish(TPublisher<TCropFilter>& P) {
    P.Property("Left", &TCropFilter::Left, &TCropFilter::Left).Default(0);
    P.Property("Smooth", &TCropFilter::Smooth, &TCropFilter::Smooth).Default(0);
    P.Property("Top", &TCropFilter::Top, &TCropFilter::Top).Default(0);
}

// ---- Zoom ------------------------------------------------------------------------------------

void TZoomFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    if (Bitmap == nullptr || Bitmap->GetEmpty()) return;
    TRect C = R;
    if (!ZelClipFilterRect(C, Bitmap->GetWidth(), Bitmap->GetHeight())) return;
    const Integer W = C.Right - C.Left + 1, H = C.Bottom - C.Top + 1;
    // Percent/2 percent of the width is cut from each side. For example, W 200 and Percent 20 give
    // DX = round(200 * 20 * 0.005) = 20, so a 160-wide crop starting at 20 is stretched back to
    // 200.
    const Integer DX = static_cast<Integer>(Round(W * Percent * 0.005));
    const Integer DY = static_cast<Integer>(Round(H * Percent * 0.005));
    TCropFilter Crop(nullptr);
    // At 100 percent or more the crop would be empty or negative, so it is held at one pixel.
    Crop.Width = std::max(1, W - 2 * DX);
    Crop.Height = std::max(1, H - 2 * DY);
    Crop.Smooth = Smooth;
    // When the region is the whole bitmap, the crop works on the bitmap directly. Otherwise the
    // region is copied out, zoomed in a work bitmap and drawn back at its place.
    if (Bitmap->GetWidth() == W && Bitmap->GetHeight() == H) {
        Crop.Left = C.Left + DX;
        Crop.Top = C.Top + DY;
        Crop.Apply(Bitmap, C);
        return;
    }
    TBitmap Work;
    Work.SetPixelFormat(Bitmap->GetPixelFormat());
    Work.SetSize(W, H);
    Work.GetCanvas()->CopyRect(Rect(0, 0, W, H), Bitmap->GetCanvas(),
                               Rect(C.Left, C.Top, C.Left + W, C.Top + H));
    Crop.Left = DX;
    Crop.Top = DY;
    Crop.Apply(&Work, Rect(0, 0, W - 1, H - 1));
    Bitmap->GetCanvas()->Draw(C.Left, C.Top, &Work);
}

void TZoomFilter::CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) {
    TZelFilter::CreateEditor(Creator, ChangeCallback);
    if (Creator == nullptr) return;
    Creator->AddScroll("Percent", 0, 100);
    Creator->AddCheckBox("Smooth", ZelMsg_Smooth, TNotifyEvent());
}

String TZoomFilter::Description() {
    return ZelMsg_Zoom;
}

void TZoomFilter::Publish(TPublisher<TZoomFilter>& P) {
    P.Property("Percent", &TZoomFilter::Percent, &TZoomFilter::Percent);
    P.Property("Smooth", &TZoomFilter::Smooth, &TZoomFilter::Smooth).Default(0);
}

// ---- Flip and reverse ------------------------------------------------------------------------

void TFlipFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    // The base Apply fetches the rows; the clip then uses the row count as the height.
    TZelFilter::Apply(Bitmap, R);
    TRGBArray& Rows = Lines();
    if (Rows.empty()) return;
    TRect C = R;
    if (!ZelClipFilterRect(C, Bitmap->GetWidth(), static_cast<Integer>(Rows.size()))) return;
    // Swaps the row pairs from the outside inwards within the clipped columns. For rows 2..6 it
    // swaps 2 with 6 and 3 with 5, and row 4, the middle row of an odd count, stays.
    for (Integer I = 0; I < (C.Bottom - C.Top + 1) / 2; ++I)
        std::swap_ranges(Rows[static_cast<size_t>(C.Top + I)] + C.Left,
                         Rows[static_cast<size_t>(C.Top + I)] + C.Right + 1,
                         Rows[static_cast<size_t>(C.Bottom - I)] + C.Left);
}

String TFlipFilter::Description() {
    return ZelMsg_Flip;
}

void TReverseFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TZelFilter::Apply(Bitmap, R);
    TRGBArray& Rows = Lines();
    if (Rows.empty()) return;
    TRect C = R;
    if (!ZelClipFilterRect(C, Bitmap->GetWidth(), static_cast<Integer>(Rows.size()))) return;
    // Each row of the clip is reversed in place between Left and Right, both included.
    for (Integer Y = C.Top; Y <= C.Bottom; ++Y)
        std::reverse(Rows[static_cast<size_t>(Y)] + C.Left,
                     Rows[static_cast<size_t>(Y)] + C.Right + 1);
}

String TReverseFilter::Description() {
    return ZelMsg_Reverse;
}

// ---- Rotate ----------------------------------------------------------------------------------

void TRotateFilter::SetAngle(Double Value) {
    if (FAngle != Value) FAngle = Value;
}

void TRotateFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    if (Bitmap == nullptr || Bitmap->GetEmpty()) return;
    // An angle that is not a number or endless cannot be reduced or rotated by.
    if (!std::isfinite(FAngle)) return;
    // Angles of 360 or more are reduced, so that 450 is handled as 90.
    if (FAngle >= 360) FAngle = std::fmod(FAngle, 360.0);
    // A half turn is a flip plus a reverse of the whole bitmap, so it needs no pixel mapping and
    // ignores the region.
    if (FAngle == 180) {
        ApplyTo(TFlipFilter::StaticClass(), Bitmap);
        ApplyTo(TReverseFilter::StaticClass(), Bitmap);
        return;
    }
    if (FAngle == 0) return;

    const Integer W = Bitmap->GetWidth(), H = Bitmap->GetHeight();
    // Bitmaps less than two pixels wide or high stay as they are.
    if (W < 2 || H < 2) return;
    const bool Quarter = FAngle == 90 || FAngle == 270;
    const Single Step = static_cast<Single>(Pi / 180);
    // Converts (360 - angle) degrees to radians; the sine and cosine of this value drive both the
    // size and the pixel mapping.
    const Extended A = (360 - Extended(FAngle)) * Step;
    const Extended S = std::sin(A), Co = std::cos(A);
    Integer WW = W, WH = H;
    if (Quarter) {
        WW = H;
        WH = W;
    } else if (AutoSize) {
        // AutoSize makes the work bitmap the bounding box of the rotated rectangle, |W cos| + |H
        // sin| by |W sin| + |H cos|, with the sign test choosing sum or difference. For example, W
        // 100, H 50 and angle 30 give A = 330°, S = -0.5 and Co = 0.866, so WW = |86.6 + 25| = 112
        // and WH = |-50 - 43.3| = 93. Without AutoSize the size stays W x H and the corners are
        // cut off.
        if (S * Co > 0) {
            WW = static_cast<Integer>(std::abs(Round(W * Co + H * S)));
            WH = static_cast<Integer>(std::abs(Round(W * S + H * Co)));
        } else {
            WW = static_cast<Integer>(std::abs(Round(W * Co - H * S)));
            WH = static_cast<Integer>(std::abs(Round(W * S - H * Co)));
        }
    }

    TZelFilter::Apply(Bitmap, R);
    TRGBArray& Src = Lines();
    if (Src.empty()) return;

    TBitmap Work;
    Work.SetPixelFormat(pf24bit);
    Work.SetSize(WW, WH);
    // With clNone the work bitmap is marked transparent; white is not painted; any other color
    // fills the work bitmap first.
    if (BackColor == clNone)
        Work.SetTransparent(true);
    else if (BackColor != clWhite) {
        Work.GetCanvas()->GetBrush()->SetStyle(bsSolid);
        Work.GetCanvas()->GetBrush()->SetColor(BackColor);
        Work.GetCanvas()->FillRect(Rect(0, 0, WW, WH));
    }
    // A filter of the base class used on its own only fetches the work bitmap's rows, which then
    // become the target.
    TZelFilter Rows(nullptr);
    Rows.Apply(&Work);
    TRGBArray& Dst = Rows.Lines();
    if (Dst.empty()) return;
    // The source rows may have moved when the work bitmap was made.
    TZelFilter::CalcLines(Bitmap);

    // At 90 degrees, source pixel (X, Y) goes to row X, column H-1-Y; at 270 degrees it goes to
    // row W-1-X, column Y.
    if (FAngle == 90) {
        for (Integer Y = 0; Y < H; ++Y)
            for (Integer X = 0; X < W; ++X)
                Dst[static_cast<size_t>(X)][H - 1 - Y] = Src[static_cast<size_t>(Y)][X];
    } else if (FAngle == 270) {
        for (Integer Y = 0; Y < H; ++Y)
            for (Integer X = 0; X < W; ++X)
                Dst[static_cast<size_t>(W - 1 - X)][Y] = Src[static_cast<size_t>(Y)][X];
    } else {
        // For every target pixel, its offset from the work bitmap's centre is turned back into
        // source coordinates: SX = XX·cos − YY·sin + W/2 and SY = XX·sin + YY·cos + H/2. Both are
        // rounded to the nearest pixel, and targets that fall outside the source keep the
        // background.
        const Single SS = static_cast<Single>(S), SC = static_cast<Single>(Co);
        for (Integer Row = 0; Row < WH; ++Row) {
            const Integer YY = Row - WH / 2;
            const Single B1 = static_cast<Single>(YY * Extended(SS) - W / 2);
            const Single B2 = static_cast<Single>(YY * Extended(SC) + H / 2);
            TRGB* Out = Dst[static_cast<size_t>(Row)];
            for (Integer Col = 0; Col < WW; ++Col) {
                const Integer XX = Col - WW / 2;
                const Int64 SX = Round(XX * Extended(SC) - B1);
                if (SX < 0 || SX >= W) continue;
                const Int64 SY = Round(XX * Extended(SS) + B2);
                if (SY < 0 || SY >= H) continue;
                Out[Col] = Src[static_cast<size_t>(SY)][SX];
            }
        }
    }
    // The work bitmap replaces the image, so the bitmap becomes 24-bit and WW x WH.
    Bitmap->FreeImage();
    Bitmap->Assign(&Work);
}

void TRotateFilter::CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) {
    TZelFilter::CreateEditor(Creator, ChangeCallback);
    if (Creator == nullptr) return;
    Creator->AddScroll("Angle", 0, 360);
    Creator->AddColor("BackColor", ZelMsg_Back);
    Creator->AddCheckBox("AutoSize", ZelMsg_Autosize, TNotifyEvent());
}

String TRotateFilter::Description() {
    return ZelMsg_Rotate;
}

void TRotateFilter::Publish(TPublisher<TRotateFilter>& P) {
    P.Property("Angle", &TRotateFilter::GetAngle, &TRotateFilter::SetAngle);
    P.Property("AutoSize", &TRotateFilter::AutoSize, &TRotateFilter::AutoSize).Default(1);
    P.Property("BackColor", &TRotateFilter::BackColor, &TRotateFilter::BackColor, TypeInfoTColor())
        .Default(clWhite);
}

// Null arguments, and bitmaps of 16777216 pixels or more (4096 x 4096), are left unrotated.
// Otherwise the whole bitmap is rotated by the gradient's angle.
void ZelRotateGradientBitmap(TCustomZelGradient* Gradient, TBitmap* Bitmap) {
    if (Gradient == nullptr || Bitmap == nullptr) return;
    if (Int64(Bitmap->GetWidth()) * Bitmap->GetHeight() >= 16777216) return;
    TRotateFilter Rotate(nullptr);
    Rotate.SetAngle(Gradient->GetAngle());
    Rotate.Apply(Bitmap);
}

// ---- Mirror ----------------------------------------------------------------------------------

void TMirrorFilter::Apply(TBitmap* Bitmap, const TRect&) {
    // Doubles the bitmap with a mirrored copy. mdDown puts the original above a flipped copy and
    // mdUp below one; mdRight puts it left of a reversed copy, and any other direction to its
    // right. The region is ignored.
    if (Bitmap == nullptr || Bitmap->GetEmpty()) return;
    const Integer W = Bitmap->GetWidth(), H = Bitmap->GetHeight();
    TBitmap Work;
    TCanvas* C = Work.GetCanvas();
    switch (Direction) {
    case mdDown:
    case mdUp:
        Work.SetSize(W, 2 * H);
        C->Draw(0, Direction == mdDown ? 0 : H, Bitmap);
        // The bitmap itself is flipped in place before the second draw; it is then enlarged and
        // fully covered by the work bitmap.
        ApplyTo(TFlipFilter::StaticClass(), Bitmap);
        C->Draw(0, Direction == mdDown ? H : 0, Bitmap);
        Bitmap->SetHeight(2 * H);
        break;
    default:
        Work.SetSize(2 * W, H);
        C->Draw(Direction == mdRight ? 0 : W, 0, Bitmap);
        ApplyTo(TReverseFilter::StaticClass(), Bitmap);
        C->Draw(Direction == mdRight ? W : 0, 0, Bitmap);
        Bitmap->SetWidth(2 * W);
        break;
    }
    Bitmap->GetCanvas()->Draw(0, 0, &Work);
}

void TMirrorFilter::CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) {
    TZelFilter::CreateEditor(Creator, ChangeCallback);
    if (Creator) Creator->AddCombo("Direction");
}

String TMirrorFilter::Description() {
    return ZelMsg_Mirror;
}

void TMirrorFilter::Publish(TPublisher<TMirrorFilter>& P) {
    P.Property("Direction", &TMirrorFilter::Direction, &TMirrorFilter::Direction).Default(mdDown);
}

// ---- Tile ------------------------------------------------------------------------------------

void TTileFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    // Counts below 1 are raised to 1, and the raised value is kept in the property.
    if (NumCols < 1) NumCols = 1;
    if (NumRows < 1) NumRows = 1;
    if (Bitmap == nullptr || Bitmap->GetEmpty()) return;
    TRect C = R;
    if (!ZelClipFilterRect(C, Bitmap->GetWidth(), Bitmap->GetHeight())) return;
    // The tile size divides the clipped span (Right − Left) by the counts. For example, a 300x200
    // bitmap with 3x3 tiles gives 299/3 = 99 by 199/3 = 66. The whole bitmap is shrunk into one
    // tile, and the tiles are drawn from (0, 0).
    const Integer TW = (C.Right - C.Left) / NumCols, TH = (C.Bottom - C.Top) / NumRows;
    if (TW < 1 || TH < 1) return;
    std::unique_ptr<TBitmap> Small(ZelSmoothResize(Bitmap, TW, TH));
    TCanvas* Canvas = Bitmap->GetCanvas();
    for (Integer I = 0; I < NumCols; ++I)
        for (Integer J = 0; J < NumRows; ++J)
            Canvas->Draw(I * TW, J * TH, Small.get());
}

void TTileFilter::CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) {
    TZelFilter::CreateEditor(Creator, ChangeCallback);
    if (Creator == nullptr) return;
    Creator->AddInteger("NumCols", ZelMsg_Columns, 1, 1000);
    Creator->AddInteger("NumRows", ZelMsg_Rows, 1, 1000);
}

String TTileFilter::Description() {
    return ZelMsg_Tile;
}

void TTileFilter::Publish(TPublisher<TTileFilter>& P) {
    P.Property("NumCols", &TTileFilter::NumCols, &TTileFilter::NumCols).Default(3);
    P.Property("NumRows", &TTileFilter::NumRows, &TTileFilter::NumRows).Default(3);
}

// ---- Mosaic ----------------------------------------------------------------------------------

TMosaicFilter::TMosaicFilter(TCollection* Collection) : TAmountFilter(Collection) {
    Amount = 8;
    FOnlyPositive = true;
}

void TMosaicFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TZelFilter::Apply(Bitmap, R);
    const Integer A = Amount;
    TRGBArray& Rows = Lines();
    // An Amount of 0 or less leaves the bitmap unchanged.
    if (A <= 0 || Rows.empty()) return;
    TRect C = R;
    if (!ZelClipFilterRect(C, Bitmap->GetWidth(), static_cast<Integer>(Rows.size()))) return;

    // Fills a block with the rounded average of its pixels, channel by channel.
    auto Block = [&Rows](Integer X, Integer Y, Integer BW, Integer BH) {
        Int64 SB = 0, SG = 0, SR = 0;
        for (Integer J = Y; J < Y + BH; ++J)
            for (Integer I = X; I < X + BW; ++I) {
                const TRGB& P = Rows[static_cast<size_t>(J)][I];
                SB += P.Blue;
                SG += P.Green;
                SR += P.Red;
            }
        const Single F = 1.0f / static_cast<Single>(Int64(BW) * BH);
        const TRGB Avg = {ZelClampByte(Round(SB * Extended(F))),
                          ZelClampByte(Round(SG * Extended(F))),
                          ZelClampByte(Round(SR * Extended(F)))};
        for (Integer J = Y; J < Y + BH; ++J)
            std::fill_n(Rows[static_cast<size_t>(J)] + X, BW, Avg);
    };
    auto BlockRow = [&](Integer Y, Integer BH) {
        Int64 X = C.Left;
        // Full blocks of Amount columns are made while X < Right − Amount, and the columns that
        // remain form one last block. For example, Left 0, Right 9 and Amount 4 give blocks 0..3,
        // 4..7 and 8..9. Int64 keeps Right − Amount from overflowing.
        for (; X < Int64(C.Right) - A; X += A)
            Block(static_cast<Integer>(X), Y, A, BH);
        if (X < C.Right)
            Block(static_cast<Integer>(X), Y, static_cast<Integer>(C.Right - X + 1), BH);
    };
    Int64 Y = C.Top;
    for (; Y < Int64(C.Bottom) - A; Y += A)
        BlockRow(static_cast<Integer>(Y), A);
    if (Y < C.Bottom) BlockRow(static_cast<Integer>(Y), static_cast<Integer>(C.Bottom - Y + 1));
}

String TMosaicFilter::Description() {
    return ZelMsg_Mosaic;
}

// ---- Bevel -----------------------------------------------------------------------------------

void TBevelFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TZelFilter::Apply(Bitmap, R);
    TRGBArray& Rows = Lines();
    if (Rows.empty()) return;
    TRect C = R;
    if (!ZelClipFilterRect(C, Bitmap->GetWidth(), static_cast<Integer>(Rows.size()))) return;
    const Int64 B = Bright;
    // Limited on both sides, so that a negative Bright cannot wrap a channel either.
    auto Brighten = [B](TRGB& P) {
        P.Blue = ZelClampByte(P.Blue + B);
        P.Green = ZelClampByte(P.Green + B);
        P.Red = ZelClampByte(P.Red + B);
    };
    auto Darken = [B](TRGB& P) {
        P.Blue = ZelClampByte(P.Blue - B);
        P.Green = ZelClampByte(P.Green - B);
        P.Red = ZelClampByte(P.Red - B);
    };
    const Integer HH = (C.Bottom - C.Top) / 2, HW = (C.Right - C.Left) / 2;
    // Rings of pixels are lightened on the top and left edges and darkened on the bottom and
    // right, up to Size rings deep and no deeper than half the larger side.
    const Integer N = std::min(Size, std::max(HH, HW));
    for (Integer I = 0; I < N; ++I) {
        // A row ring is drawn only below half the height and a column ring only below half the
        // width, so that opposite edges do not cross. Column rings start one row under their top
        // row, which the row ring has already lightened.
        if (I < HH) {
            TRGB* Top = Rows[static_cast<size_t>(C.Top + I)];
            TRGB* Bottom = Rows[static_cast<size_t>(C.Bottom - I)];
            for (Integer X = C.Left + I; X <= C.Right - I; ++X) {
                Brighten(Top[X]);
                Darken(Bottom[X]);
            }
        }
        if (I < HW)
            for (Integer Y = C.Top + I + 1; Y <= C.Bottom - I; ++Y) {
                Brighten(Rows[static_cast<size_t>(Y)][C.Left + I]);
                Darken(Rows[static_cast<size_t>(Y)][C.Right - I]);
            }
    }
}

void TBevelFilter::CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) {
    TZelFilter::CreateEditor(Creator, ChangeCallback);
    if (Creator == nullptr) return;
    Creator->AddScroll("Bright", 1, 255);
    Creator->AddScroll("Size", 1, 1000);
}

String TBevelFilter::Description() {
    return ZelMsg_Bevel;
}

void TBevelFilter::Publish(TPublisher<TBevelFilter>& P) {
    P.Property("Bright", &TBevelFilter::Bright, &TBevelFilter::Bright).Default(64);
    P.Property("Size", &TBevelFilter::Size, &TBevelFilter::Size).Default(15);
}

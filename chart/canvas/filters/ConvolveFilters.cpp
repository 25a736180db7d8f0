/*
 * 3 x 3 convolution filters. TConvolveFilter::Apply clips the rectangle and makes a scratch bitmap
 * through CreateBuffer. It then runs the templated Pass over 24-bit or 32-bit rows, writing
 * results to the scratch rows before copying them back. Subclasses choose the nine Weights with
 * SetWeights and then call TConvolveFilter::Apply. TBlurFilter instead fetches the rows and builds
 * the buffer once, setting FBufferKept and the lines-ready flag so its Steps passes share them,
 * and it clears that state again on both exits.
 */
#include "chart/canvas/filters/ConvolveFilters.h"

#include "chart/texts/Zelconst.h"
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cstdlib>

TConvolveFilter::~TConvolveFilter() {
    // The scratch bitmap and its helper filter are owned here, so both are freed with the filter.
    FreeBuffer();
}

void TConvolveFilter::SetWeights(std::initializer_list<Single> Values) {
    // Each caller passes nine values, one per cell of Weights in row order.
    std::copy(Values.begin(), Values.end(), Weights);
}

void TConvolveFilter::CreateBuffer(Integer Width, Integer Height) {
    // Any earlier buffer is dropped first, so calling this again only remakes it at the new size.
    FreeBuffer();
    // A plain base filter serves as the row fetcher for the scratch bitmap, in the same pixel
    // format as the target.
    FBufferFilter = new TZelFilter(nullptr);
    FBufferFilter->SetUse32Bit(Use32Bit());
    FBuffer = new TBitmap();
    FBuffer->SetPixelFormat(Use32Bit() ? pf32bit : pf24bit);
    FBuffer->SetSize(Width, Height);
    // Running the base filter over the buffer only fetches its row pointers into FBufferFilter's
    // row lists, which Pass then writes into.
    FBufferFilter->Apply(FBuffer);
}

void TConvolveFilter::FreeBuffer() {
    delete FBuffer;
    FBuffer = nullptr;
    delete FBufferFilter;
    FBufferFilter = nullptr;
}

template <class TPixel> void TConvolveFilter::Pass(TArray<TPixel*>& Rows, TArray<TPixel*>& Buf) {
    const Single* K = Weights;
    // All-ones weights take an integer path: the plain sum divided by 9, with no float rounding.
    const bool Plain = std::all_of(K, K + 9, [](Single W) { return W == 1.0f; });
    Single Total = 0;
    for (Integer I = 0; I < 9; ++I)
        Total += K[I];
    // Weights that add up to 0 have no scale; their sum is then taken as it is.
    const Single F = Total != 0 ? 1 / Total : 1.0f;

    auto Value = [&](const TPixel* A, const TPixel* O, const TPixel* B, Integer X,
                     Byte TPixel::*C) -> Byte {
        if (Plain) {
            const Integer S = A[X - 1].*C + A[X].*C + A[X + 1].*C + O[X - 1].*C + O[X].*C +
                              O[X + 1].*C + B[X - 1].*C + B[X].*C + B[X + 1].*C;
            return static_cast<Byte>(S / 9);
        }
        // Other weights are summed in Single and scaled by F: sharpen sums to 1 (F 1), soften to 4
        // (F 0.25) and emboss to -1 (F -1), so a uniform area keeps its value under all three.
        const Single S = K[0] * A[X - 1].*C + K[1] * A[X].*C + K[2] * A[X + 1].*C +
                         K[3] * O[X - 1].*C + K[4] * O[X].*C + K[5] * O[X + 1].*C +
                         K[6] * B[X - 1].*C + K[7] * B[X].*C + K[8] * B[X + 1].*C;
        return ZelClampByte(Round(Extended(S) * F));
    };

    // A sliding window of three rows: every pixel reads the values from before this pass.
    const TPixel* Above = Rows[static_cast<size_t>(FTop)];
    const TPixel* Own = Rows[static_cast<size_t>(FTop + 1)];
    for (Integer Y = FTop + 1; Y <= FBottom - 1; ++Y) {
        const TPixel* Below = Rows[static_cast<size_t>(Y + 1)];
        // Buffer indexes are offset by FTop and FLeft; inner pixels land at 1 and above, so row
        // and column 0 of the buffer are never written.
        TPixel* Out = Buf[static_cast<size_t>(Y - FTop)];
        for (Integer X = FLeft + 1; X <= FRight - 1; ++X) {
            TPixel& P = Out[X - FLeft];
            P.Blue = Value(Above, Own, Below, X, &TPixel::Blue);
            P.Green = Value(Above, Own, Below, X, &TPixel::Green);
            P.Red = Value(Above, Own, Below, X, &TPixel::Red);
        }
        // The window moves down one row, reusing two of the three source rows.
        Above = Own;
        Own = Below;
    }
    // Copy back, whole pixels; the border keeps its values.
    for (Integer Y = FTop + 1; Y <= FBottom - 1; ++Y)
        std::copy_n(Buf[static_cast<size_t>(Y - FTop)] + 1, FRight - FLeft - 1,
                    Rows[static_cast<size_t>(Y)] + FLeft + 1);
}

void TConvolveFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TZelFilter::Apply(Bitmap, R);
    // The base Apply has already fetched rows in the format chosen by Use32Bit, so the height
    // comes from that list.
    const Integer H = static_cast<Integer>(Use32Bit() ? Lines32().size() : Lines().size());
    if (H == 0) return;
    TRect C = R;
    const bool Inside = ZelClipFilterRect(C, Bitmap->GetWidth(), H);
    FLeft = C.Left;
    FTop = C.Top;
    FRight = C.Right;
    FBottom = C.Bottom;
    // Less than 3 x 3 pixels has no inner pixel.
    if (!Inside || FRight - FLeft < 2 || FBottom - FTop < 2) return;
    // Each call makes a buffer one smaller than the area: a 5 x 4 area (Left 0, Right 4) gets a 4
    // x 3 buffer, enough for inner columns 1 to 3.
    if (!FBufferKept) CreateBuffer(FRight - FLeft, FBottom - FTop);
    // A kept buffer is made for the area the caller gave; it must hold this one.
    if (FBuffer == nullptr || FBuffer->GetWidth() < FRight - FLeft ||
        FBuffer->GetHeight() < FBottom - FTop)
        CreateBuffer(FRight - FLeft, FBottom - FTop);
    // The same template runs over either pixel type; the buffer rows match because CreateBuffer
    // copied Use32Bit.
    if (Use32Bit())
        Pass(Lines32(), FBufferFilter->Lines32());
    else
        Pass(Lines(), FBufferFilter->Lines());
    // A buffer made for this call alone is released; a kept one stays for the next pass.
    if (!FBufferKept) FreeBuffer();
}

// ---- Blur ------------------------------------------------------------------------------------

void TBlurFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    const Single A = static_cast<Single>(Amount);
    // Eight neighbours weigh 1 and the centre weighs Amount, so the default Amount 1 takes the
    // integer mean path and Amount 0 averages only the neighbours.
    SetWeights({1, 1, 1, 1, A, 1, 1, 1, 1});
    if (Bitmap == nullptr) return;
    // The pixel format follows the bit depth of the bitmap's canvas device, read before the rows
    // are fetched.
    SetUse32Bit(ZelBitsperPixel(Bitmap->GetCanvas()->GetHandle()) == 32);
    CalcLines(Bitmap);
    // Rows are fetched once and marked ready, so each pass's base Apply reuses them instead of
    // fetching them again.
    SetLinesReady(true);
    FBufferKept = true;
    try {
        TRect C = R;
        const Integer H = static_cast<Integer>(Use32Bit() ? Lines32().size() : Lines().size());
        if (H > 0 && ZelClipFilterRect(C, Bitmap->GetWidth(), H)) {
            // The buffer is sized once from the clipped area, and every pass reuses it; each pass
            // reads the result the previous pass copied back.
            CreateBuffer(C.Right - C.Left, C.Bottom - C.Top);
            // A Steps of 0 or less runs no pass.
            for (Integer I = 0; I < Steps; ++I)
                TConvolveFilter::Apply(Bitmap, R);
        }
    } catch (...) {
        // On failure the buffer and flags are reset as on the normal path below, so the next Apply
        // starts fresh.
        FreeBuffer();
        FBufferKept = false;
        SetLinesReady(false);
        throw;
    }
    FreeBuffer();
    FBufferKept = false;
    SetLinesReady(false);
}

void TBlurFilter::CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) {
    TZelFilter::CreateEditor(Creator, ChangeCallback);
    if (Creator == nullptr) return;
    Creator->AddScroll("Steps", 1, 20);
    Creator->AddScroll("Amount", 0, 50);
}

String TBlurFilter::Description() {
    return ZelMsg_Blur;
}

void TBlurFilter::Publish(TPublisher<TBlurFilter>& P) {
    P.Property("Amount", &TBlurFilter::Amount, &TBlurFilter::Amount).Default(1);
    P.Property("Steps", &TBlurFilter::Steps, &TBlurFilter::Steps).Default(1);
}

// ---- Sharpen, emboss, soften -----------------------------------------------------------------

void TSharpenFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    constexpr Single E = -0.125f;
    // Centre 2 minus one eighth of each neighbour sums to 1: a pixel of 120 among neighbours of
    // 100 becomes 240 - 100 = 140.
    SetWeights({E, E, E, E, 2, E, E, E, E});
    TConvolveFilter::Apply(Bitmap, R);
}

String TSharpenFilter::Description() {
    return ZelMsg_Sharpen;
}

void TEmbossFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    // Centre and right count +1 while above, left and below count -1; the sum is -1, so F is -1
    // and the weighted sum is negated.
    SetWeights({0, -1, 0, -1, 1, 1, 0, -1, 0});
    TConvolveFilter::Apply(Bitmap, R);
}

String TEmbossFilter::Description() {
    return ZelMsg_Emboss;
}

void TSoftenFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    // Own pixel, right, below and below-right each weigh 1; the sum 4 makes F 0.25, the mean of
    // that 2 x 2 block.
    SetWeights({0, 0, 0, 0, 1, 1, 0, 1, 1});
    TConvolveFilter::Apply(Bitmap, R);
}

String TSoftenFilter::Description() {
    return ZelMsg_AntiAlias;
}

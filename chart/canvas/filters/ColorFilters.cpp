/*
 * Point filters that rewrite each pixel of a rectangle from that pixel alone, together with each
 * filter's editor controls and published properties. Every Apply first calls TZelFilter::Apply,
 * which fetches the bitmap's 24-bit rows unless they are already marked ready. It then runs a
 * per-pixel lambda over those rows through ForEachPixel. TAmountFilter holds the shared Amount and
 * Percent settings and keeps the editor's Amount slider range in step with Percent. ZelGrayScale
 * is a one-call helper built on two temporary filters.
 */
#include "chart/canvas/filters/ColorFilters.h"

#include "chart/canvas/filters/HLS.h"
#include "chart/texts/Zelconst.h"
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace {
// Calls Fn for every pixel of R (Right and Bottom included), cut to the rows fetched.
template <class F> void ForEachPixel(TRGBArray& Rows, TBitmap* Bitmap, TRect R, F Fn) {
    // No rows means the base Apply found no usable bitmap; Rows.size() is the bitmap height, so
    // the clip below works on the rows actually fetched.
    if (Rows.empty()) return;
    // R is a by-value copy, so the caller's rectangle is untouched; a rectangle wholly outside the
    // bitmap does nothing.
    if (!ZelClipFilterRect(R, Bitmap->GetWidth(), static_cast<Integer>(Rows.size()))) return;
    for (Integer Y = R.Top; Y <= R.Bottom; ++Y) {
        TRGB* Row = Rows[static_cast<size_t>(Y)];
        for (Integer X = R.Left; X <= R.Right; ++X)
            Fn(Row[X]);
    }
}
} // namespace

// ---- Invert ----------------------------------------------------------------------------------

void TInvertFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TZelFilter::Apply(Bitmap, R);
    ForEachPixel(Lines(), Bitmap, R, [](TRGB& P) {
        // Each channel is mirrored around the middle, so 200 becomes 55, and two passes give the
        // original back.
        P.Blue = static_cast<Byte>(255 - P.Blue);
        P.Green = static_cast<Byte>(255 - P.Green);
        P.Red = static_cast<Byte>(255 - P.Red);
    });
}

String TInvertFilter::Description() {
    return ZelMsg_Invert;
}

// ---- Gray scale ------------------------------------------------------------------------------

void TGrayScaleFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TZelFilter::Apply(Bitmap, R);
    // The method is copied into the lambda once rather than read from the filter for every pixel.
    const TGrayMethod M = Method;
    ForEachPixel(Lines(), Bitmap, R, [M](TRGB& P) {
        const Integer B = P.Blue, G = P.Green, Rd = P.Red;
        Integer V;
        switch (M) {
        case gmEye:
            // Weighted by eye sensitivity: R 200, G 100, B 0 gives 60 + 59 + 0 = 119.
            V = static_cast<Integer>(Round(0.3L * Rd + 0.59L * G + 0.11L * B));
            break;
        case gmEye2:
            // Integer weights out of 32 (11 + 16 + 5), and the shift divides by 32: the same pixel
            // gives 3800 >> 5 = 118, while pure white stays 255.
            V = (11 * Rd + 16 * G + 5 * B) >> 5;
            break;
        case gmLight:
            // Midpoint of the brightest and darkest channel: 200 and 0 give 100.
            V = (std::max({Rd, G, B}) + std::min({Rd, G, B})) >> 1;
            break;
        default:
            // gmSimple and any other value take the plain mean: 300 / 3 = 100.
            V = (B + G + Rd) / 3;
            break;
        }
        // All three channels get the same value, which is what makes the pixel gray.
        P.Blue = P.Green = P.Red = ZelClampByte(V);
    });
}

void TGrayScaleFilter::CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) {
    TZelFilter::CreateEditor(Creator, ChangeCallback);
    // A null Creator still leaves the change callback stored by the base.
    if (Creator) Creator->AddCombo("Method");
}

String TGrayScaleFilter::Description() {
    return ZelMsg_GrayScale;
}

void TGrayScaleFilter::Publish(TPublisher<TGrayScaleFilter>& P) {
    P.Property("Method", &TGrayScaleFilter::Method, &TGrayScaleFilter::Method).Default(gmSimple);
}

void ZelGrayScale(TBitmap* Bitmap, bool Inverted, Byte Mode) {
    // The filter lives only for this call and belongs to no collection.
    TGrayScaleFilter Gray(nullptr);
    // Any non-zero Mode picks the eye-weighted method; gmEye2 and gmLight can't be asked for here.
    Gray.Method = Mode != 0 ? gmEye : gmSimple;
    Gray.Apply(Bitmap);
    // The invert is a second, separate filter made from its class and run over the whole bitmap
    // after the gray pass.
    if (Inverted) TZelFilter::ApplyTo(TInvertFilter::StaticClass(), Bitmap);
}

// ---- Amount base -----------------------------------------------------------------------------

Integer TAmountFilter::ScrollMin() const {
    // A filter that takes only positive amounts, such as gamma correction, starts its slider at 0
    // whatever Percent says.
    if (FOnlyPositive) return 0;
    return Percent ? -100 : -255;
}

Integer TAmountFilter::ScrollMax() const {
    return Percent ? 100 : 255;
}

void TAmountFilter::ResetScroll(TObject*) {
    // FScroll is set only once CreateEditor has run with a Creator, so before that this does
    // nothing.
    if (FScroll) FScroll->SetMinMax(ScrollMin(), ScrollMax());
}

void TAmountFilter::CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) {
    TZelFilter::CreateEditor(Creator, ChangeCallback);
    if (Creator == nullptr) return;
    // The slider range comes from Percent when the editor is built; the check box below calls
    // ResetScroll to change it later.
    FScroll = Creator->AddScroll("Amount", ScrollMin(), ScrollMax());
    Creator->AddCheckBox("Percent", ZelMsg_Percent,
                         TNotifyEvent::Method<&TAmountFilter::ResetScroll>(this));
}

void TAmountFilter::Publish(TPublisher<TAmountFilter>& P) {
    P.Property("Amount", &TAmountFilter::Amount, &TAmountFilter::Amount).Default(5);
    P.Property("Percent", &TAmountFilter::Percent, &TAmountFilter::Percent).Default(1);
}

// ---- Brightness ------------------------------------------------------------------------------

void TBrightnessFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    // A zero amount returns before the rows are even fetched, since the output would match the
    // input.
    if (Amount == 0) return;
    TZelFilter::Apply(Bitmap, R);
    // In percent mode the amount is scaled to channel steps: 5 % gives Round(12.75) = 13, so every
    // channel rises by 13.
    const Integer D =
        Percent ? static_cast<Integer>(Round(255 * static_cast<Single>(Amount * 0.01L))) : Amount;
    ForEachPixel(Lines(), Bitmap, R, [D](TRGB& P) {
        // The sum is widened before ZelClampByte sees it, so 250 + 13 reaches it as 263 rather
        // than wrapping inside a byte.
        P.Blue = ZelClampByte(Int64(P.Blue) + D);
        P.Green = ZelClampByte(Int64(P.Green) + D);
        P.Red = ZelClampByte(Int64(P.Red) + D);
    });
}

String TBrightnessFilter::Description() {
    return ZelMsg_Brightness;
}

// ---- Contrast --------------------------------------------------------------------------------

void TContrastFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TZelFilter::Apply(Bitmap, R);
    const bool Pct = Percent;
    const Int64 A = Amount;
    const Single F = static_cast<Single>(A * 0.01L);
    auto Channel = [Pct, A, F](Byte C) -> Byte {
        // D is the channel's distance from mid-gray, so for positive amounts values above 128 move
        // up and values below 128 move down.
        const Int64 D = Int64(C) - 128;
        // Integer divisions truncate toward zero, as C++'s do.
        if (Pct) return ZelClampByte(C + (D * Round(Extended(C) * F)) / 256);
        // Plain mode uses Amount directly as the factor: C 200 with Amount 50 gives 3600 / 256 =
        // 14, so 214; C 28 gives -5000 / 256 = -19, so 9.
        return ZelClampByte(C + (A * D) / 256);
    };
    ForEachPixel(Lines(), Bitmap, R, [&Channel](TRGB& P) {
        P.Blue = Channel(P.Blue);
        P.Green = Channel(P.Green);
        P.Red = Channel(P.Red);
    });
}

String TContrastFilter::Description() {
    return ZelMsg_Contrast;
}

// ---- Gamma -----------------------------------------------------------------------------------

TGammaCorrectionFilter::TGammaCorrectionFilter(TCollection* Collection)
    : TAmountFilter(Collection) {
    // Gamma starts at 70 rather than the base 5, matching the published default below.
    Amount = 70;
    // Keeps the editor slider at 0 or above, since only the size of the amount is used.
    FOnlyPositive = true;
}

void TGammaCorrectionFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    TZelFilter::Apply(Bitmap, R);
    // Returns before building the table when the base Apply fetched no rows.
    if (Lines().empty()) return;
    // The amount becomes a gamma in hundredths (70 gives 0.7), made positive, with a floor of
    // 0.001 so the division below never divides by zero.
    const Single Gamma = std::max(static_cast<Single>(std::abs(Int64(Amount)) * 0.01L), 0.001f);
    Byte Table[256];
    // Entry 0 is set apart because the logarithm of 0 has no finite value.
    Table[0] = 0;
    for (Integer I = 1; I < 256; ++I)
        Table[I] = ZelClampByte(Round(255 * std::exp(std::log(I / 255.0L) / Gamma)));
    // The table is built once per Apply, so each pixel costs three lookups instead of three
    // powers.
    ForEachPixel(Lines(), Bitmap, R, [&Table](TRGB& P) {
        P.Blue = Table[P.Blue];
        P.Green = Table[P.Green];
        P.Red = Table[P.Red];
    });
}

String TGammaCorrectionFilter::Description() {
    return ZelMsg_GammaCorrection;
}

void TGammaCorrectionFilter::Publish(TPublisher<TGammaCorrectionFilter>& P) {
    P.Property("Amount", &TGammaCorrectionFilter::Amount, &TGammaCorrectionFilter::Amount)
        .Default(70);
}

// ---- Colour ----------------------------------------------------------------------------------

void TColorFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    // All three shifts at zero means no change, so it returns before the rows are fetched.
    if (Red == 0 && Green == 0 && Blue == 0) return;
    TZelFilter::Apply(Bitmap, R);
    const Int64 DR = Red, DG = Green, DB = Blue;
    ForEachPixel(Lines(), Bitmap, R, [DR, DG, DB](TRGB& P) {
        // Each channel moves by its own shift, widened so that ZelClampByte sees values past 255
        // or below 0; a zero shift leaves that channel as it is.
        if (DR != 0) P.Red = ZelClampByte(P.Red + DR);
        if (DG != 0) P.Green = ZelClampByte(P.Green + DG);
        if (DB != 0) P.Blue = ZelClampByte(P.Blue + DB);
    });
}

void TColorFilter::CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) {
    TZelFilter::CreateEditor(Creator, ChangeCallback);
    if (Creator == nullptr) return;
    // Each slider spans a full shift down or up, in channel steps.
    Creator->AddScroll("Red", -255, 255);
    Creator->AddScroll("Green", -255, 255);
    Creator->AddScroll("Blue", -255, 255);
}

String TColorFilter::Description() {
    return ZelMsg_Color;
}

void TColorFilter::Publish(TPublisher<TColorFilter>& P) {
    P.Property("Blue", &TColorFilter::Blue, &TColorFilter::Blue).Default(0);
    P.Property("Green", &TColorFilter::Green, &TColorFilter::Green).Default(0);
    P.Property("Red", &TColorFilter::Red, &TColorFilter::Red).Default(0);
}

// ---- Hue, luminance, saturation ----------------------------------------------------------------

void THueLumSatFilter::Apply(TBitmap* Bitmap, const TRect& R) {
    // Nothing to do when all three shifts are zero, so the rows are not fetched.
    if (Hue == 0 && Luminance == 0 && Saturation == 0) return;
    TZelFilter::Apply(Bitmap, R);
    const Int64 DH = Hue, DL = Luminance, DS = Saturation;
    ForEachPixel(Lines(), Bitmap, R, [DH, DL, DS](TRGB& P) {
        Word H, L, S;
        // Every pixel goes through RGBToHLS and back, even when only one of the three components
        // is shifted.
        RGBToHLS(P, H, L, S);
        // Each component shift passes through ZelClampByte, the same bound used for the colour
        // channels.
        if (DH != 0) H = ZelClampByte(H + DH);
        if (DL != 0) L = ZelClampByte(L + DL);
        if (DS != 0) S = ZelClampByte(S + DS);
        HLSToRGB(H, L, S, P);
    });
}

void THueLumSatFilter::CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) {
    TZelFilter::CreateEditor(Creator, ChangeCallback);
    if (Creator == nullptr) return;
    Creator->AddScroll("Hue", -255, 255);
    Creator->AddScroll("Luminance", -255, 255);
    Creator->AddScroll("Saturation", -255, 255);
}

String THueLumSatFilter::Description() {
    return ZelMsg_HueLumSat;
}

void THueLumSatFilter::Publish(TPublisher<THueLumSatFilter>& P) {
    P.Property("Hue", &THueLumSatFilter::Hue, &THueLumSatFilter::Hue).Default(0);
    P.Property("Luminance", &THueLumSatFilter::Luminance, &THueLumSatFilter::Luminance).Default(0);
    P.Property("Saturation", &THueLumSatFilter::Saturation, &THueLumSatFilter::Saturation)
        .Default(0);
}

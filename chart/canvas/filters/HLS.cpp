/*
 * Converts colours between RGB and a 240-step hue, luminance and saturation scale in both
 * directions. RGBToHLS and HLSToRGB do the arithmetic, and the colour wrappers unpack and pack a
 * TColor with red in its low byte. HueToRGB and ChannelOf turn each channel's shifted hue into a
 * byte. Constant terms such as HLSMax / 12, RGBMax or Sum * 0.5 are half the divisor that follows,
 * so they make each quotient round.
 */
#include "chart/canvas/filters/HLS.h"

#include <algorithm>

// Intermediate values are single-precision variables; each expression is evaluated in
// extended precision before it is stored, and every conversion to an integer rounds to
// nearest with ties to even.
namespace {
constexpr Integer HLSMax = 240;
constexpr Integer RGBMax = 255;
constexpr Integer Undefined = HLSMax * 2 / 3;

Integer HueToRGB(Single M1, Single M2, Single Hue) {
    Extended V;
    // The hue falls on a trapezoid: it rises from M1 to M2 over 0..40, stays at M2 up to 120,
    // falls back to M1 over 120..160, and is M1 from 160 on, including a wrapped hue of exactly
    // 240.
    if (Hue < HLSMax / 6)
        V = M1 + (Extended(M2 - M1) * Hue + HLSMax / 12) * (1.0L / (HLSMax / 6));
    else if (Hue < HLSMax / 2)
        V = M2;
    else if (Hue < HLSMax * 2 / 3)
        V = M1 + (Extended(M2 - M1) * (HLSMax * 2 / 3 - Hue) + HLSMax / 12) * (1.0L / (HLSMax / 6));
    else
        V = M1;
    return static_cast<Integer>(Round(V));
}

Byte ChannelOf(Integer V) {
    // The channel, limited to 0..255: luminance and saturation beyond the scale would
    // otherwise give values outside a byte.
    return ZelClampByte(Round((Extended(V) * RGBMax + HLSMax / 2) * (1.0L / HLSMax)));
}
} // namespace

void RGBToHLS(TRGB RGB, Word& H, Word& L, Word& S) {
    const Integer R = RGB.Red, G = RGB.Green, B = RGB.Blue;
    const Integer Mx = std::max({R, G, B}), Mn = std::min({R, G, B});
    const Integer Sum = Mx + Mn;
    const Single Lum =
        static_cast<Single>((Extended(Sum) * HLSMax + RGBMax) * (1.0L / (2 * RGBMax)));
    // When all channels are equal, D is zero and would divide the hue terms below, so gray returns
    // fixed values.
    if (Mx == Mn) {
        H = Undefined;
        L = static_cast<Word>(Round(Lum));
        S = 0;
        return;
    }
    const Integer D = Mx - Mn;
    Single Sat;
    // For pure red (255, 0, 0), Sum 255 gives Lum 120.5, which is above 120, so Sat is (61200 +
    // 127.5) / 255 = 240.5 and rounds to 240. Bd and Gd are both 40.5, so Hue is 0.
    if (Lum <= HLSMax / 2)
        Sat = static_cast<Single>((Extended(D) * HLSMax + Sum * 0.5L) / Sum);
    else
        Sat = static_cast<Single>((Extended(D) * HLSMax + (RGBMax - Sum * 0.5L)) /
                                  (2 * RGBMax - Sum));
    const Single Q = static_cast<Single>(1.0L / D);
    const Single Rd = static_cast<Single>((Extended(Mx - R) * (HLSMax / 6) + D * 0.5L) * Q);
    const Single Gd = static_cast<Single>((Extended(Mx - G) * (HLSMax / 6) + D * 0.5L) * Q);
    const Single Bd = static_cast<Single>((Extended(Mx - B) * (HLSMax / 6) + D * 0.5L) * Q);
    Single Hue;
    if (R == Mx)
        Hue = static_cast<Single>(Extended(Bd) - Gd);
    else if (G == Mx)
        Hue = static_cast<Single>(HLSMax / 3 + Extended(Rd) - Bd);
    else
        Hue = static_cast<Single>(HLSMax * 2 / 3 + Extended(Gd) - Rd);
    // Only the red branch can go negative, when blue exceeds green.
    if (Hue < 0)
        Hue += HLSMax;
    else if (Hue > HLSMax)
        Hue -= HLSMax;
    H = static_cast<Word>(Round(Hue));
    L = static_cast<Word>(Round(Lum));
    S = static_cast<Word>(Round(Sat));
}

void ColorToHLS(TColor Color, Word& H, Word& L, Word& S) {
    const TColor C = ColorToRGB(Color);
    TRGB P;
    P.Red = static_cast<Byte>(C & 0xFF);
    P.Green = static_cast<Byte>((C >> 8) & 0xFF);
    P.Blue = static_cast<Byte>((C >> 16) & 0xFF);
    RGBToHLS(P, H, L, S);
}

void HLSToRGB(Word H, Word L, Word S, TRGB& RGB) {
    if (S == 0) {
        const Byte V = static_cast<Byte>(
            std::min<Int64>(RGBMax, Round(Extended(L) * RGBMax * (1.0L / HLSMax))));
        RGB.Red = RGB.Green = RGB.Blue = V;
        return;
    }
    Single M2;
    // For red (0, 120, 240), M2 is (120 * 480 + 120) / 240 = 240.5 and M1 is -0.5.
    if (L <= HLSMax / 2)
        M2 = static_cast<Single>((Extended(L) * (HLSMax + S) + HLSMax / 2) * (1.0L / HLSMax));
    else
        M2 = static_cast<Single>(L + S - (Extended(L) * S + HLSMax / 2) * (1.0L / HLSMax));
    const Single M1 = static_cast<Single>(2.0L * L - M2);
    auto Wrap = [](Integer Hue) -> Single {
        if (Hue < 0)
            Hue += HLSMax;
        else if (Hue > HLSMax)
            Hue -= HLSMax;
        return static_cast<Single>(Hue);
    };
    // Red reads the trapezoid 80 steps ahead and blue 80 behind. For red, hue 80 gives 240.5,
    // which rounds to 240, and ChannelOf's limit makes that 255. Green at 0 and blue at 160 give
    // 0.
    RGB.Red = ChannelOf(HueToRGB(M1, M2, Wrap(H + HLSMax / 3)));
    RGB.Green = ChannelOf(HueToRGB(M1, M2, Wrap(H)));
    RGB.Blue = ChannelOf(HueToRGB(M1, M2, Wrap(H - HLSMax / 3)));
}

TColor HLSToColor(Word H, Word L, Word S) {
    TRGB P;
    HLSToRGB(H, L, S, P);
    return P.Red | (P.Green << 8) | (P.Blue << 16);
}

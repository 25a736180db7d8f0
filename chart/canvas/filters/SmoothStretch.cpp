#include "chart/canvas/filters/SmoothStretch.h"

#include "chart/canvas/filters/FilterBase.h"
#include "platform/graphics/Bitmap.h"
#include "platform/rtl/Math.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// One source pixel and its weight, a full weight being 1024.
struct TContributor {
    Integer Pixel;
    Integer Weight;
};
using TContributorList = std::vector<TContributor>;

Single SincOf(Single T) {
    return std::sin(T) / T;
}

Single Lanczos3(Single X) {
    X = std::fabs(X);
    if (X == 0) return 1;
    if (X < 3) return SincOf(static_cast<Single>(Pi) * X) * SincOf(static_cast<Single>(Pi / 3) * X);
    return 0;
}

Single Triangle(Single X) {
    X = std::fabs(X);
    return X < 1 ? 1 - X : 0;
}

// Scales the weights of one pixel to add up to exactly 1024. The filters' rounded weights
// add up to a little more or less than a full weight (Lanczos is no partition of unity), which
// would darken or brighten flat areas by several per cent; the remainder of the scaling goes
// to the largest weight.
void Normalize(TContributorList& List) {
    Int64 Total = 0;
    for (const TContributor& C : List)
        Total += C.Weight;
    if (Total <= 0 || Total == 1024) return;
    Int64 Sum = 0;
    size_t Largest = 0;
    for (size_t K = 0; K < List.size(); ++K) {
        List[K].Weight = static_cast<Integer>(Round(Extended(List[K].Weight) * 1024 / Total));
        Sum += List[K].Weight;
        if (List[K].Weight > List[Largest].Weight) Largest = K;
    }
    List[Largest].Weight += static_cast<Integer>(1024 - Sum);
}

// The contributors of each of the Dest pixels of one direction.
std::vector<TContributorList> Contributors(Integer SourceSize, Integer DestSize, Single Scale,
                                           Single Support, Single (*Filter)(Single)) {
    std::vector<TContributorList> Lists(static_cast<size_t>(DestSize));
    const Single Q = 1 / Scale;
    const Single W = Support * Q;
    const Single F = Scale >= 1 ? 1 : Scale;
    for (Integer I = 0; I < DestSize; ++I) {
        const Single Center = I * Q;
        const Integer First = Floor(Center - W), Last = Ceil(Center + W);
        for (Integer J = First; J <= Last; ++J) {
            const Integer Weight = static_cast<Integer>(
                Round(static_cast<Single>(Filter((Center - J) * F) * (1024 * F))));
            if (Weight == 0) continue;
            // Mirrored at the edges; a source smaller than the filter's reach could mirror
            // beyond the other edge, so the index is kept inside the source as well.
            Integer N = J;
            if (N < 0)
                N = -N;
            else if (N >= SourceSize)
                N = 2 * SourceSize - 1 - N;
            if (N < 0) N = -N;
            N = std::clamp(N, 0, SourceSize - 1);
            Lists[static_cast<size_t>(I)].push_back({N, Weight});
        }
        Normalize(Lists[static_cast<size_t>(I)]);
    }
    return Lists;
}

Byte Limit(Integer Sum) {
    if (Sum >= 256 * 1024) return 255;
    if (Sum < 0) return 0;
    return static_cast<Byte>(Sum >> 10);
}

} // namespace

void SmoothStretch(TBitmap* Source, TBitmap* Destination) {
    SmoothStretch(Source, Destination, ssBestQuality);
}

void SmoothStretch(TBitmap* Source, TBitmap* Destination, TSmoothStretchOption Option) {
    if (Source == nullptr || Destination == nullptr) return;
    const Integer SW = Source->GetWidth(), SH = Source->GetHeight();
    const Integer DW = Destination->GetWidth(), DH = Destination->GetHeight();
    if (SW <= 1 || SH <= 1 || DW <= 1 || DH <= 1) return;

    const bool Quality = Option == ssBestQuality;
    const Single Support = Quality ? 3.0f : 1.0f;
    Single (*Filter)(Single) = Quality ? Lanczos3 : Triangle;

    TRGBArray Src, Dst, Mid;
    ZelCalcLines(Src, Source);
    ZelCalcLines(Dst, Destination);
    TBitmap Work;
    Work.SetPixelFormat(pf24bit);
    Work.SetSize(DW, SH);
    ZelCalcLines(Mid, &Work);
    // The destination may share its pixels with the source until it is written.
    ZelCalcLines(Src, Source);

    const Single XScale = static_cast<Single>(DW - 1) / static_cast<Single>(SW - 1);
    const Single YScale = static_cast<Single>(DH - 1) / static_cast<Single>(SH - 1);

    // Rows: source row -> work row of the destination's width.
    const auto Cols = Contributors(SW, DW, XScale, Support, Filter);
    for (Integer Y = 0; Y < SH; ++Y) {
        const TRGB* S = Src[static_cast<size_t>(Y)];
        TRGB* D = Mid[static_cast<size_t>(Y)];
        for (Integer X = 0; X < DW; ++X) {
            Integer B = 0, G = 0, R = 0;
            for (const TContributor& C : Cols[static_cast<size_t>(X)]) {
                const TRGB& P = S[C.Pixel];
                B += C.Weight * P.Blue;
                G += C.Weight * P.Green;
                R += C.Weight * P.Red;
            }
            D[X] = {Limit(B), Limit(G), Limit(R)};
        }
    }

    // Columns: work column -> destination column.
    const auto Rows = Contributors(SH, DH, YScale, Support, Filter);
    ZelCalcLines(Dst, Destination);
    for (Integer X = 0; X < DW; ++X)
        for (Integer Y = 0; Y < DH; ++Y) {
            Integer B = 0, G = 0, R = 0;
            for (const TContributor& C : Rows[static_cast<size_t>(Y)]) {
                const TRGB& P = Mid[static_cast<size_t>(C.Pixel)][X];
                B += C.Weight * P.Blue;
                G += C.Weight * P.Green;
                R += C.Weight * P.Red;
            }
            Dst[static_cast<size_t>(Y)][X] = {Limit(B), Limit(G), Limit(R)};
        }
}

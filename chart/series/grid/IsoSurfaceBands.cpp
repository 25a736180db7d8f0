// The band polygons of one cell. A walk keeps the lower boundary of the next band as two
// points, A on the way round the cell's sides one way from the start corner and B on the
// way round the other way; each band adds the corners its level passes on each side and
// the two points where its level crosses them. Both ways rise in value up to the top
// corner, so each level crosses each way once.
#include "chart/series/grid/IsoSurfaceBands.h"

#include <algorithm>
#include <cmath>

TIsoBands::TIsoBands(const TIsoCorner (&Corners)[4], const TGridPalette* Palette,
                     Integer PaletteLength, bool Flat)
    : FCorners(Corners), FPalette(Palette), FCount(Palette ? std::max(0, PaletteLength) : 0),
      FFlat(Flat) {
    for (Integer I = 1; I < 4; ++I) {
        if (V(I) < V(FMin))
            FMin = I;
        else if (V(I) > V(FMax))
            FMax = I;
    }
    FPrev = (FMin + 3) % 4;
    FNext = (FMin + 1) % 4;
    FOpposite = (FMin + 2) % 4;
}

Integer TIsoBands::FirstBand() const {
    const Double Low = V(FMin);
    const TGridPalette* End = FPalette + FCount;
    const TGridPalette* B = std::lower_bound(
        FPalette, End, Low, [](const TGridPalette& E, Double Value) { return E.UpToValue < Value; });
    return B == End ? -1 : static_cast<Integer>(B - FPalette);
}

bool TIsoBands::IsSaddle() const {
    return FMax != FOpposite && ((FMax == FPrev && V(FOpposite) < V(FNext)) ||
                                 (FMax == FNext && V(FOpposite) < V(FPrev)));
}

void TIsoBands::Cut(TIsoBandTarget& Target) {
    const Integer First = FirstBand();
    if (First < 0) return;
    if (FPalette[First].UpToValue >= V(FMax)) {
        // The whole cell lies in one band.
        Target.SetBand(First);
        const TPoint3D Cell[4] = {Pt(FMin), Pt(FPrev), Pt(FOpposite), Pt(FNext)};
        Target.BandPolygon(Cell, 4);
        return;
    }
    if (!IsSaddle()) {
        const Integer Quad[4] = {FMin, FNext, FOpposite, FPrev};
        Walk(Quad, 4, First, Target);
        return;
    }
    // Two triangles meeting on the diagonal between the high corners: the one at the lowest
    // corner, then the one at the opposite low corner from the band that reaches it.
    const Integer Low[3] = {FMin, FNext, FPrev};
    Walk(Low, 3, First, Target);
    Integer Band = First;
    while (Band < FCount && FPalette[Band].UpToValue < V(FOpposite))
        ++Band;
    if (Band < FCount) {
        const Integer High[3] = {FOpposite, FPrev, FNext};
        Walk(High, 3, Band, Target);
    }
}

TPoint3D TIsoBands::Crossing(Integer Low, Integer High, Double Level, Integer Height) const {
    const TPoint3D& P1 = Pt(Low);
    const TPoint3D& P2 = Pt(High);
    Double Divisor = V(High) - V(Low);
    if (Divisor == 0) Divisor = 1;
    // Kept on the side, also for levels out of order or values beyond the double range.
    Double T = (Level - V(Low)) / Divisor;
    if (!(T > 0))
        T = 0;
    else if (T > 1)
        T = 1;
    auto Move = [T](Integer From, Integer To) {
        return From - static_cast<Integer>(std::nearbyint((Double(From) - Double(To)) * T));
    };
    TPoint3D P = P1;
    P.X = Move(P1.X, P2.X);
    if (FFlat) {
        P.Y = Move(P1.Y, P2.Y);
    } else {
        P.Z = Move(P1.Z, P2.Z);
        P.Y = Height;
    }
    return P;
}

void TIsoBands::Walk(const Integer* Cycle, Integer Count, Integer Band, TIsoBandTarget& Target) {
    // The top corner splits the cycle into the two rising ways: Right runs forward from the
    // start, Left backward; both end at the top.
    Integer Top = 1;
    for (Integer I = 2; I < Count; ++I)
        if (V(Cycle[I]) > V(Cycle[Top])) Top = I;
    Integer Right[4], Left[4];
    const Integer RightTop = Top, LeftTop = Count - Top;
    for (Integer I = 0; I <= RightTop; ++I)
        Right[I] = Cycle[I];
    Left[0] = Cycle[0];
    for (Integer I = 1; I <= LeftTop; ++I)
        Left[I] = Cycle[Count - I];
    const Double Bottom = V(Cycle[0]), Peak = V(Cycle[Top]);

    TPoint3D A = Pt(Cycle[0]), B = A;
    Integer R = 0, L = 0;  // A lies on the side Left[L]-Left[L+1], B on Right[R]-Right[R+1]
    TPoint3D Poly[8];
    for (; Band < FCount; ++Band) {
        Target.SetBand(Band);
        const Double Level = FPalette[Band].UpToValue;
        Integer N = 0;
        // The first band's lower boundary is the start corner alone. In 3D two crossings
        // can share X and Y and differ in depth, so all three are compared.
        if (!(A == B)) Poly[N++] = A;
        Poly[N++] = B;
        if (Level >= Peak) {
            // The last band: every corner not yet passed.
            for (Integer I = R + 1; I <= RightTop; ++I)
                Poly[N++] = Pt(Right[I]);
            for (Integer I = LeftTop - 1; I > L; --I)
                Poly[N++] = Pt(Left[I]);
            Target.BandPolygon(Poly, N);
            Target.LevelLine(A, B);
            return;
        }
        const Integer Height =
            FFlat ? 0 : Target.LevelHeight(std::max(Bottom, std::min(Level, Peak)));
        while (V(Right[R + 1]) <= Level)
            Poly[N++] = Pt(Right[++R]);
        const TPoint3D NewB = Crossing(Right[R], Right[R + 1], Level, Height);
        Poly[N++] = NewB;
        const Integer FromL = L;
        while (V(Left[L + 1]) <= Level)
            ++L;
        const TPoint3D NewA = Crossing(Left[L], Left[L + 1], Level, Height);
        Poly[N++] = NewA;
        for (Integer I = L; I > FromL; --I)
            Poly[N++] = Pt(Left[I]);
        Target.BandPolygon(Poly, N);
        Target.LevelLine(A, B);
        A = NewA;
        B = NewB;
    }
}

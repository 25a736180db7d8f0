// The cutting of single cells into colour bands: the exact polygons and level lines of
// cells in one band, above the palette, rising through several bands, passing two corners
// in one band, saddles, ties of corners and levels, and in 3D; then, over many random cells
// and palettes (also unsorted, with NaN, empty or very long), that the bands stay inside
// the cell and tile it without gaps or overlaps.
#include "chart/series/grid/IsoSurfaceBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using TPoly = std::vector<TPoint3D>;

struct TRecorder : TIsoBandTarget {
    struct TBand {
        Integer Band;
        TPoly Points;
    };
    void SetBand(Integer Band) override { Current = Band; }
    // 3D: one level unit is ten pixels, value 0 at pixel 200.
    Integer LevelHeight(Double Level) override {
        return 200 - static_cast<Integer>(std::nearbyint(Level * 10));
    }
    void BandPolygon(const TPoint3D* Points, Integer Count) override {
        Bands.push_back({Current, TPoly(Points, Points + Count)});
    }
    void LevelLine(const TPoint3D& A, const TPoint3D& B) override { Lines.push_back({A, B}); }
    Integer Current = -1;
    std::vector<TBand> Bands;
    std::vector<TPoly> Lines;
};

TPoint3D P(Integer X, Integer Y, Integer Z = 0) {
    return TPoint3D{X, Y, Z};
}

// A flat cell of 100 x 100 pixels: corners (0,0), (100,0), (100,100), (0,100) in cycle order.
void FlatCell(TIsoCorner (&C)[4], const Double (&V)[4]) {
    const TPoint3D Pts[4] = {P(0, 0), P(100, 0), P(100, 100), P(0, 100)};
    for (Integer I = 0; I < 4; ++I)
        C[I] = TIsoCorner{V[I], Pts[I]};
}

std::vector<TGridPalette> Levels(std::vector<Double> Values) {
    std::vector<TGridPalette> R;
    for (Double V : Values)
        R.push_back({V, static_cast<TColor>(R.size())});
    return R;
}

std::string Show(const TPoly& Poly) {
    std::string S;
    for (const TPoint3D& Q : Poly)
        S += "(" + std::to_string(Q.X) + "," + std::to_string(Q.Y) + "," + std::to_string(Q.Z) + ")";
    return S;
}

TEST(IsoSurfaceBands, PolygonsOfSingleCells) {
    struct TExpected {
        Integer Band;
        TPoly Points;
    };
    const struct {
        const char* Name;
        Double Values[4];
        std::vector<Double> Palette;
        bool Saddle;
        std::vector<TExpected> Bands;
    } Cases[] = {
        {"one band: the whole cell from the lowest corner backward round",
         {1, 2, 3, 4},
         {10},
         false,
         {{0, {P(0, 0), P(0, 100), P(100, 100), P(100, 0)}}}},
        {"above the palette: nothing", {11, 12, 13, 14}, {10}, false, {}},
        {"lowest corner not first: the whole cell starts there",
         {3, 4, 1, 2},
         {0, 5},
         false,
         {{1, {P(100, 100), P(100, 0), P(0, 0), P(0, 100)}}}},
        {"rising from the lowest corner through its previous and next to the opposite",
         {0, 20, 30, 10},
         {5, 15, 25, 35},
         false,
         {{0, {P(0, 0), P(25, 0), P(0, 50)}},
          {1, {P(0, 50), P(25, 0), P(75, 0), P(25, 100), P(0, 100)}},
          {2, {P(25, 100), P(75, 0), P(100, 0), P(100, 50), P(75, 100)}},
          {3, {P(75, 100), P(100, 50), P(100, 100)}}}},
        {"one band passes the next and the opposite corner",
         {0, 10, 20, 40},
         {30, 50},
         false,
         {{0, {P(0, 0), P(100, 0), P(100, 100), P(50, 100), P(0, 75)}},
          {1, {P(0, 75), P(50, 100), P(0, 100)}}}},
        {"one band passes the previous and the opposite corner",
         {0, 40, 20, 10},
         {30, 50},
         false,
         {{0, {P(0, 0), P(75, 0), P(100, 50), P(100, 100), P(0, 100)}},
          {1, {P(100, 50), P(75, 0), P(100, 0)}}}},
        {"a band after the previous and the opposite corner were passed",
         {0, 40, 20, 10},
         {30, 35, 50},
         false,
         {{0, {P(0, 0), P(75, 0), P(100, 50), P(100, 100), P(0, 100)}},
          // 100 * 7/8 = 87.5 rounds to the even 88; the opposite corner is not taken again
          {1, {P(100, 50), P(75, 0), P(88, 0), P(100, 25)}},
          {2, {P(100, 25), P(88, 0), P(100, 0)}}}},
        {"levels below the lowest corner are passed over",
         {6, 20, 30, 10},
         {1, 2, 15, 40},
         false,
         {{2, {P(0, 0), P(64, 0), P(25, 100), P(0, 100)}},
          {3, {P(25, 100), P(64, 0), P(100, 0), P(100, 100)}}}},
        {"a saddle: two triangles meeting on the diagonal of the high corners",
         {0, 10, 2, 10},
         {1, 5, 20},
         true,
         {{0, {P(0, 0), P(10, 0), P(0, 10)}},
          {1, {P(0, 10), P(10, 0), P(50, 0), P(0, 50)}},
          {2, {P(0, 50), P(50, 0), P(100, 0), P(0, 100)}},
          // 100 * 3/8 = 37.5 rounds to the even 38
          {1, {P(100, 100), P(62, 100), P(100, 62)}},
          {2, {P(100, 62), P(62, 100), P(0, 100), P(100, 0)}}}},
        {"a saddle whose second low corner lies in the last band",
         {0, 10, 8, 10},
         {5, 20},
         true,
         {{0, {P(0, 0), P(50, 0), P(0, 50)}},
          {1, {P(0, 50), P(50, 0), P(100, 0), P(0, 100)}},
          {1, {P(100, 100), P(0, 100), P(100, 0)}}}},
        {"corners on a level count as passed",
         {0, 10, 20, 10},
         {10, 20},
         false,
         {{0, {P(0, 0), P(100, 0), P(100, 0), P(0, 100), P(0, 100)}},
          {1, {P(0, 100), P(100, 0), P(100, 100)}}}},
        {"all corners equal, on the level", {5, 5, 5, 5}, {5}, false,
         {{0, {P(0, 0), P(0, 100), P(100, 100), P(100, 0)}}}},
        {"all corners equal, between levels", {5, 5, 5, 5}, {3, 7}, false,
         {{1, {P(0, 0), P(0, 100), P(100, 100), P(100, 0)}}}},
        {"the palette ends below the top: the rest is left empty",
         {0, 10, 20, 10},
         {5},
         false,
         {{0, {P(0, 0), P(50, 0), P(0, 50)}}}},
    };
    for (const auto& C : Cases) {
        TIsoCorner Corners[4];
        FlatCell(Corners, C.Values);
        const auto Palette = Levels(C.Palette);
        TIsoBands Cell(Corners, Palette.data(), static_cast<Integer>(Palette.size()), true);
        EXPECT_EQ(Cell.IsSaddle(), C.Saddle) << C.Name;
        TRecorder R;
        Cell.Cut(R);
        ASSERT_EQ(R.Bands.size(), C.Bands.size()) << C.Name;
        for (size_t I = 0; I < C.Bands.size(); ++I) {
            EXPECT_EQ(R.Bands[I].Band, C.Bands[I].Band) << C.Name << " #" << I;
            EXPECT_EQ(Show(R.Bands[I].Points), Show(C.Bands[I].Points)) << C.Name << " #" << I;
        }
    }
}

TEST(IsoSurfaceBands, LevelLinesRunBetweenTheCrossings) {
    // Each band's lower boundary, drawn after the band: a single point for the first band.
    TIsoCorner Corners[4];
    FlatCell(Corners, {0, 20, 30, 10});
    const auto Palette = Levels({5, 15, 25, 35});
    TIsoBands Cell(Corners, Palette.data(), 4, true);
    TRecorder R;
    Cell.Cut(R);
    const std::vector<TPoly> Expected = {{P(0, 0), P(0, 0)},
                                         {P(0, 50), P(25, 0)},
                                         {P(25, 100), P(75, 0)},
                                         {P(75, 100), P(100, 50)}};
    ASSERT_EQ(R.Lines.size(), Expected.size());
    for (size_t I = 0; I < Expected.size(); ++I)
        EXPECT_EQ(Show(R.Lines[I]), Show(Expected[I])) << I;

    // A cell in one band has no level line.
    FlatCell(Corners, {1, 2, 3, 4});
    TIsoBands One(Corners, Palette.data(), 4, true);
    TRecorder R1;
    One.Cut(R1);
    EXPECT_TRUE(R1.Lines.empty());
}

TEST(IsoSurfaceBands, In3DCrossingsMoveInDepthAndLieAtTheirLevel) {
    // Corner Y pixels are the heights (value v at 200 - 10 v); the depth grows from the front
    // side (0) to the back side (50).
    TIsoCorner Corners[4] = {{0, P(0, 200, 0)},
                             {10, P(100, 100, 0)},
                             {20, P(100, 0, 50)},
                             {10, P(0, 100, 50)}};
    const auto Palette = Levels({5, 15, 25});
    TIsoBands Cell(Corners, Palette.data(), 3, false);
    TRecorder R;
    Cell.Cut(R);
    const std::vector<TPoly> Expected = {
        {P(0, 200, 0), P(50, 150, 0), P(0, 150, 25)},
        {P(0, 150, 25), P(50, 150, 0), P(100, 100, 0), P(100, 50, 25), P(50, 50, 50),
         P(0, 100, 50)},
        {P(50, 50, 50), P(100, 50, 25), P(100, 0, 50)}};
    ASSERT_EQ(R.Bands.size(), Expected.size());
    for (size_t I = 0; I < Expected.size(); ++I)
        EXPECT_EQ(Show(R.Bands[I].Points), Show(Expected[I])) << I;
}

// Twice the area of a polygon seen from the front (X and Y) or, for a cell lying flat in
// 3D, from above (X and the depth).
long long Area2(const TPoly& Poly, bool FromAbove = false) {
    long long S = 0;
    for (size_t I = 0; I < Poly.size(); ++I) {
        const TPoint3D& A = Poly[I];
        const TPoint3D& B = Poly[(I + 1) % Poly.size()];
        const long long AY = FromAbove ? A.Z : A.Y, BY = FromAbove ? B.Z : B.Y;
        S += static_cast<long long>(A.X) * BY - static_cast<long long>(B.X) * AY;
    }
    return S < 0 ? -S : S;
}

// The cell of FlatCell lying in 3D at one height: Y is 50 and the flat map's Y is the depth.
void LevelCell(TIsoCorner (&C)[4], const Double (&V)[4]) {
    FlatCell(C, V);
    for (TIsoCorner& K : C)
        K.Point = P(K.Point.X, 50, K.Point.Y);
}

// The target of a cell lying at one height: every level is drawn there too.
struct TLevelRecorder : TRecorder {
    Integer LevelHeight(Double) override { return 50; }
};

TEST(IsoSurfaceBands, RandomCellsAreTiledByTheirBands) {
    std::mt19937 Rng(12345);
    std::uniform_int_distribution<int> Small(0, 6);
    std::uniform_real_distribution<Double> Real(-50, 50);
    const Double NaN = std::numeric_limits<Double>::quiet_NaN();
    Integer Saddles = 0;
    for (Integer Trial = 0; Trial < 4000; ++Trial) {
        Double V[4];
        for (Double& X : V)
            X = Trial % 2 ? Real(Rng) : Small(Rng);  // whole numbers give many ties
        TIsoCorner Corners[4];
        FlatCell(Corners, V);
        const Double Lo = *std::min_element(V, V + 4), Hi = *std::max_element(V, V + 4);
        // A sorted palette from below the lowest to at or above the highest value.
        std::vector<Double> Values;
        const Integer Steps = 1 + Trial % 25;
        for (Integer I = 0; I <= Steps; ++I)
            Values.push_back(I == Steps ? Hi : Lo - 1 + (Hi - Lo + 1) * I / Steps);
        auto Palette = Levels(Values);
        TIsoBands Cell(Corners, Palette.data(), static_cast<Integer>(Palette.size()), true);
        Saddles += Cell.IsSaddle();
        TRecorder R;
        Cell.Cut(R);
        long long Sum = 0;
        for (const auto& B : R.Bands)
            Sum += Area2(B.Points);
        ASSERT_EQ(Sum, 2LL * 100 * 100) << V[0] << " " << V[1] << " " << V[2] << " " << V[3];

        // The same cell lying flat in 3D: crossings that share X and Y but not the depth
        // are distinct corners, so its bands tile it seen from above as well.
        TIsoCorner Level[4];
        LevelCell(Level, V);
        TIsoBands Cell3D(Level, Palette.data(), static_cast<Integer>(Palette.size()), false);
        TLevelRecorder R3;
        Cell3D.Cut(R3);
        long long Sum3D = 0;
        for (const auto& B : R3.Bands)
            Sum3D += Area2(B.Points, true);
        ASSERT_EQ(Sum3D, 2LL * 100 * 100) << V[0] << " " << V[1] << " " << V[2] << " " << V[3];

        // The same cell with a disorderly palette: unsorted, NaN, out of range. Nothing
        // leaves the cell and the cut ends.
        for (TGridPalette& E : Palette)
            E.UpToValue = Real(Rng);
        if (Trial % 3 == 0) Palette[Trial % Palette.size()].UpToValue = NaN;
        TIsoBands Messy(Corners, Palette.data(), static_cast<Integer>(Palette.size()), true);
        TRecorder M;
        Messy.Cut(M);
        for (const auto& B : M.Bands)
            for (const TPoint3D& Q : B.Points) {
                EXPECT_TRUE(Q.X >= 0 && Q.X <= 100 && Q.Y >= 0 && Q.Y <= 100) << Show(B.Points);
            }
    }
    EXPECT_GT(Saddles, 100);  // the random cells did reach the saddle walk
}

TEST(IsoSurfaceBands, EmptyAndLongPalettes) {
    TIsoCorner Corners[4];
    FlatCell(Corners, {0, 10, 2, 10});  // a saddle
    TIsoBands None(Corners, nullptr, 0, true);
    EXPECT_EQ(None.FirstBand(), -1);
    TRecorder R0;
    None.Cut(R0);
    EXPECT_TRUE(R0.Bands.empty());

    // 10,000 levels from -5000 to 4999 by 1: the cell spans levels 0 .. 10.
    std::vector<Double> Values;
    for (Integer I = 0; I < 10000; ++I)
        Values.push_back(I - 5000);
    const auto Palette = Levels(Values);
    TIsoBands Cell(Corners, Palette.data(), 10000, true);
    EXPECT_EQ(Cell.FirstBand(), 5000);
    TRecorder R;
    Cell.Cut(R);
    long long Sum = 0;
    for (const auto& B : R.Bands) {
        Sum += Area2(B.Points);
        EXPECT_GE(B.Band, 5000);
        EXPECT_LE(B.Band, 5010);
    }
    EXPECT_EQ(Sum, 2LL * 100 * 100);
}

} // namespace

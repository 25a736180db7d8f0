// Tracing contour lines: the pieces of single cells for every kind of crossing of the case
// table, and the joining of pieces into polylines.
#include "chart/series/ZelSurfa.h"
#include "chart/series/grid/ContourSegments.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <ostream>
#include <vector>

std::ostream& operator<<(std::ostream& O, const TContourPoint& P) {
    return O << "(" << P.X << ", " << P.Z << ")";
}

namespace {

using Piece = std::pair<TContourPoint, TContourPoint>;
using Line = std::vector<TContourPoint>;

// The unit cell: corners (0,0), (1,0), (1,1), (0,1), centre (0.5, 0.5), with the level
// differences of the centre and the four corners.
std::vector<Piece> CellPieces(Double Centre, Double C1, Double C2, Double C3, Double C4) {
    TLevelDifs D;
    const Double H[5] = {Centre, C1, C2, C3, C4};
    const Double X[5] = {0.5, 0, 1, 1, 0};
    const Double Z[5] = {0.5, 0, 0, 1, 1};
    for (Integer I = 0; I < 5; ++I) {
        D.h[I] = H[I];
        D.xh[I] = X[I];
        D.yh[I] = Z[I];
    }
    TContourPoint P[4][2];
    const Integer N = ContourCellPieces(D, P);
    std::vector<Piece> R;
    for (Integer I = 0; I < N; ++I)
        R.push_back({P[I][0], P[I][1]});
    return R;
}

TEST(ContourCell, PiecesOfEachKindOfCrossing) {
    const struct {
        const char* Name;
        Double H0, H1, H2, H3, H4;
        std::vector<Piece> Expected;
    } Cases[] = {
        {"no crossing", 1, 1, 2, 3, 4, {}},
        // One low corner: crossings on both sides of the centre triangle pair (kinds 9, 8).
        {"low corner", 1, -1, 1, 1, 1,
         {{{0.5, 0}, {0.25, 0.25}}, {{0.25, 0.25}, {0, 0.5}}}},
        // Centre above four low corners: a closed diamond (kind 7 in every triangle).
        {"peak at centre", 1, -1, -1, -1, -1,
         {{{0.25, 0.25}, {0.75, 0.25}},
          {{0.75, 0.25}, {0.75, 0.75}},
          {{0.75, 0.75}, {0.25, 0.75}},
          {{0.25, 0.75}, {0.25, 0.25}}}},
        // The whole cell on the level: its four sides, each from B to A (kind 3).
        {"flat on level", 0, 0, 0, 0, 0,
         {{{1, 0}, {0, 0}}, {{1, 1}, {1, 0}}, {{0, 1}, {1, 1}}, {{0, 0}, {0, 1}}}},
        // A corner and the centre on the level: both triangles at that corner yield the
        // side they share (kinds 1 and 2); it is kept once.
        {"corner and centre on level", 0, 0, -1, -1, -1, {{{0, 0}, {0.5, 0.5}}}},
        // The line runs corner - centre - corner across the cell.
        {"diagonal on level", 0, 1, 0, -1, 0, {{{0.5, 0.5}, {1, 0}}, {{0.5, 0.5}, {0, 1}}}},
        // Two corners on the level, the rest below (kind 3 with a low centre).
        {"side on level", -1, 0, 0, -1, -1, {{{1, 0}, {0, 0}}}},
        // Corner on the level, centre low, next corner high (kinds 4, 7, 9).
        {"vertex to crossing", -1, 0, 1, 1, -1,
         {{{0, 0}, {0.75, 0.25}},
          {{0.75, 0.25}, {0.75, 0.75}},
          {{0.5, 1}, {0.75, 0.75}}}},
        // Centre on the level between a low and a high corner (kind 5).
        {"centre to crossing", 0, -1, 1, 1, -1,
         {{{0.5, 0.5}, {0.5, 0}}, {{0.5, 0.5}, {0.5, 1}}}},
        // Second corner on the level, first low, centre high (kinds 6 and 8).
        {"vertex B to crossing", 1, -1, 0, 1, 1,
         {{{1, 0}, {0.25, 0.25}}, {{0.25, 0.25}, {0, 0.5}}}},
        // Crossings at a quarter: h changes from -1 to 3 along the sides.
        {"uneven crossing", 3, -1, 3, 3, 3,
         {{{0.25, 0}, {0.125, 0.125}}, {{0.125, 0.125}, {0, 0.25}}}},
    };
    for (const auto& C : Cases) {
        const std::vector<Piece> Got = CellPieces(C.H0, C.H1, C.H2, C.H3, C.H4);
        ASSERT_EQ(Got.size(), C.Expected.size()) << C.Name;
        for (size_t I = 0; I < Got.size(); ++I) {
            EXPECT_EQ(Got[I].first, C.Expected[I].first) << C.Name << " piece " << I;
            EXPECT_EQ(Got[I].second, C.Expected[I].second) << C.Name << " piece " << I;
        }
    }
}

// Every one of the 27 sign combinations of a triangle is a case of the table; the mirror
// image (all signs turned round) gives the same kind of piece.
TEST(ContourCell, CaseTableIsSymmetricUnderSignReversal) {
    for (Integer S1 = -1; S1 <= 1; ++S1)
        for (Integer S0 = -1; S0 <= 1; ++S0)
            for (Integer S3 = -1; S3 <= 1; ++S3) {
                const Byte A = ContourCaseTable[(S1 + 1) * 9 + (S0 + 1) * 3 + (S3 + 1)];
                const Byte B = ContourCaseTable[(1 - S1) * 9 + (1 - S0) * 3 + (1 - S3)];
                EXPECT_EQ(A, B) << S1 << " " << S0 << " " << S3;
                EXPECT_LE(A, 9);
            }
}

class ContourJoin : public ::testing::Test {
protected:
    void SetUp() override {
        S = std::make_unique<TContourSeries>(nullptr);
        L = S->GetLevels()->AddLevel(0, clDefault);
    }
    void Add(const TContourPoint& A, const TContourPoint& B) { L->AddSegment(A, B); }
    std::vector<Line> Lines() const {
        std::vector<Line> R;
        for (const TLevelSegment& Seg : L->Segments()) {
            EXPECT_EQ(Seg.Count(), static_cast<Integer>(Seg.Points.size()));
            R.push_back(Seg.Points);
        }
        return R;
    }
    std::unique_ptr<TContourSeries> S;
    TContourLevel* L = nullptr;
};

TEST_F(ContourJoin, PiecesAttachAtEitherEndOfALine) {
    const struct {
        const char* Name;
        std::vector<Piece> Pieces;
        std::vector<Line> Expected;
    } Cases[] = {
        {"apart", {{{0, 0}, {1, 0}}, {{5, 5}, {6, 5}}}, {{{0, 0}, {1, 0}}, {{5, 5}, {6, 5}}}},
        {"P1 at first point", {{{1, 0}, {2, 0}}, {{1, 0}, {0, 0}}}, {{{0, 0}, {1, 0}, {2, 0}}}},
        {"P2 at first point", {{{1, 0}, {2, 0}}, {{0, 0}, {1, 0}}}, {{{0, 0}, {1, 0}, {2, 0}}}},
        {"P1 at last point", {{{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}}, {{{0, 0}, {1, 0}, {2, 0}}}},
        {"P2 at last point", {{{0, 0}, {1, 0}}, {{2, 0}, {1, 0}}}, {{{0, 0}, {1, 0}, {2, 0}}}},
        // The first point is tested before the last: a piece touching both ends of a line
        // goes to its start.
        {"first point wins", {{{0, 0}, {1, 0}}, {{1, 0}, {1, 1}}, {{1, 1}, {0, 0}}},
         {{{1, 1}, {0, 0}, {1, 0}, {1, 1}}}},
        // Ends within 0.0001 join; the joined point is the piece's other end.
        {"within tolerance", {{{0, 0}, {1, 0}}, {{1.0001, 0.0001}, {2, 0}}},
         {{{0, 0}, {1, 0}, {2, 0}}}},
        {"just beyond tolerance", {{{0, 0}, {1, 0}}, {{1.00011, 0}, {2, 0}}},
         {{{0, 0}, {1, 0}}, {{1.00011, 0}, {2, 0}}}},
        // A piece that bridges two lines merges them: it attaches to the first, which then
        // takes in the second, reversed when the ends meet that way.
        {"bridge last to first", {{{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}, {{1, 0}, {2, 0}}},
         {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}},
        {"bridge last to last", {{{0, 0}, {1, 0}}, {{3, 0}, {2, 0}}, {{1, 0}, {2, 0}}},
         {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}},
        {"bridge first to first", {{{1, 0}, {0, 0}}, {{2, 0}, {3, 0}}, {{1, 0}, {2, 0}}},
         {{{3, 0}, {2, 0}, {1, 0}, {0, 0}}}},
        {"bridge first to last", {{{1, 0}, {0, 0}}, {{3, 0}, {2, 0}}, {{2, 0}, {1, 0}}},
         {{{3, 0}, {2, 0}, {1, 0}, {0, 0}}}},
        // A merge keeps the later lines in order.
        {"merge keeps others", {{{9, 9}, {8, 8}}, {{0, 0}, {1, 0}}, {{2, 0}, {3, 0}}, {{1, 0}, {2, 0}}},
         {{{9, 9}, {8, 8}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}}},
    };
    for (const auto& C : Cases) {
        L->ClearSegments();
        for (const Piece& P : C.Pieces)
            Add(P.first, P.second);
        EXPECT_EQ(Lines(), C.Expected) << C.Name;
    }
}

// The diamond around a peak closes into one line whose two ends meet; the line is not
// walked again.
TEST_F(ContourJoin, ClosedContourIsOneLineWithMatchingEnds) {
    for (const Piece& P : CellPieces(1, -1, -1, -1, -1))
        Add(P.first, P.second);
    const std::vector<Line> R = Lines();
    ASSERT_EQ(R.size(), 1u);
    EXPECT_EQ(R[0].size(), 5u);
    EXPECT_EQ(R[0].front(), R[0].back());
}

// Ends that are no number or lie far out meet nothing and keep their own lines; the others
// still join.
TEST_F(ContourJoin, EndsWithoutANumberOrFarOutStayApart) {
    const Double NaN = std::numeric_limits<Double>::quiet_NaN();
    Add({NaN, 0}, {1, 0});
    Add({1e300, -1e300}, {1e300, 1e300});
    Add({1, 0}, {2, 0});
    Add({0, NaN}, {2, 0});
    const std::vector<Line> R = Lines();
    ASSERT_EQ(R.size(), 2u);
    EXPECT_EQ(R[0].size(), 4u);  // (NaN, 0), (1, 0), (2, 0), (0, NaN)
    EXPECT_EQ(R[1], (Line{{1e300, -1e300}, {1e300, 1e300}}));
}

TEST_F(ContourJoin, DeleteSegmentKeepsTheOthersInOrder) {
    Add({0, 0}, {1, 0});
    Add({5, 0}, {6, 0});
    Add({8, 0}, {9, 0});
    L->DeleteSegment(1);
    EXPECT_EQ(Lines(), (std::vector<Line>{{{0, 0}, {1, 0}}, {{8, 0}, {9, 0}}}));
}

// The joining rule written out plainly: every piece scans all lines in list order, a line
// that grew scans all others once. The joiner's bucketed lookups must give the same lines.
class TPlainJoiner {
public:
    void Add(const TContourPoint& P1, const TContourPoint& P2) {
        for (size_t S = 0; S < Lines.size(); ++S) {
            Line& L = Lines[S];
            bool AtStart = true;
            if (Near(P1, L.front()))
                L.insert(L.begin(), P2);
            else if (Near(P2, L.front()))
                L.insert(L.begin(), P1);
            else if (Near(P1, L.back()))
                L.push_back(P2), AtStart = false;
            else if (Near(P2, L.back()))
                L.push_back(P1), AtStart = false;
            else
                continue;
            if (Lines.size() > 1) Join(S, AtStart);
            return;
        }
        Lines.push_back({P1, P2});
    }
    std::vector<Line> Lines;

private:
    static bool Near(const TContourPoint& A, const TContourPoint& B) {
        return std::fabs(A.X - B.X) <= 0.0001 && std::fabs(A.Z - B.Z) <= 0.0001;
    }
    void Join(size_t S, bool AtStart) {
        const TContourPoint P = AtStart ? Lines[S].front() : Lines[S].back();
        for (size_t T = 0; T < Lines.size(); ++T) {
            if (T == S) continue;
            Line Other = Lines[T];
            if (Near(P, Other.front()))
                Other.erase(Other.begin());
            else if (Near(P, Other.back()))
                Other.pop_back(), std::reverse(Other.begin(), Other.end());
            else
                continue;
            // Other now runs outward from P.
            Line& L = Lines[S];
            if (AtStart)
                L.insert(L.begin(), Other.rbegin(), Other.rend());
            else
                L.insert(L.end(), Other.begin(), Other.end());
            Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(T));
            return;
        }
    }
};

// Fields of small whole numbers (many corners on a level, saddles, closed rings, lines that
// meet and merge) and a checkerboard, traced cell by cell; the pieces joined by the joiner,
// with buckets hashed or laid over the grid's area, and by the plain rule.
TEST_F(ContourJoin, BucketedJoiningEqualsThePlainRule) {
    std::mt19937 Rng(2024);
    std::uniform_int_distribution<int> Small(0, 3);
    for (Integer Trial = 0; Trial < 12; ++Trial) {
        const Integer NX = 9 + Trial % 4, NZ = 7 + Trial % 3;
        // Cells 0.5 wide from X = -1 and 0.25 deep from Z = 2.
        auto XOf = [](Integer I) { return -1 + 0.5 * I; };
        auto ZOf = [](Integer I) { return 2 + 0.25 * I; };
        std::vector<Double> V(static_cast<size_t>(NX * NZ));
        for (Integer Z = 0; Z < NZ; ++Z)
            for (Integer X = 0; X < NX; ++X)
                V[static_cast<size_t>(Z * NX + X)] = Trial == 0 ? (X + Z) % 2 : Small(Rng);
        for (const Double Level : {0.0, 0.5, 1.0, 1.25, 2.0, 3.0}) {
            TPlainJoiner Plain;
            TSegmentJoiner Hashed(0.125);
            TSegmentJoiner Area(0.125, XOf(0), ZOf(0), XOf(NX - 1), ZOf(NZ - 1));
            for (Integer Z = 0; Z + 1 < NZ; ++Z)
                for (Integer X = 0; X + 1 < NX; ++X) {
                    auto At = [&](Integer DX, Integer DZ) {
                        return V[static_cast<size_t>((Z + DZ) * NX + X + DX)] - Level;
                    };
                    TLevelDifs D;
                    const Double H[5] = {(At(0, 0) + At(0, 1) + At(1, 0) + At(1, 1)) * 0.25,
                                         At(0, 0), At(1, 0), At(1, 1), At(0, 1)};
                    const Double Xs[5] = {(XOf(X) + XOf(X + 1)) * 0.5, XOf(X), XOf(X + 1),
                                          XOf(X + 1), XOf(X)};
                    const Double Zs[5] = {(ZOf(Z) + ZOf(Z + 1)) * 0.5, ZOf(Z), ZOf(Z),
                                          ZOf(Z + 1), ZOf(Z + 1)};
                    for (Integer I = 0; I < 5; ++I) {
                        D.h[I] = H[I];
                        D.xh[I] = Xs[I];
                        D.yh[I] = Zs[I];
                    }
                    TContourPoint P[4][2];
                    const Integer N = ContourCellPieces(D, P);
                    for (Integer I = 0; I < N; ++I) {
                        Plain.Add(P[I][0], P[I][1]);
                        Hashed.AddSegment(P[I][0], P[I][1]);
                        Area.AddSegment(P[I][0], P[I][1]);
                    }
                }
            auto Points = [](TLevelSegments&& Segs) {
                std::vector<Line> R;
                for (TLevelSegment& S : Segs)
                    R.push_back(std::move(S.Points));
                return R;
            };
            EXPECT_EQ(Points(Hashed.Take()), Plain.Lines) << "trial " << Trial << " level " << Level;
            EXPECT_EQ(Points(Area.Take()), Plain.Lines) << "trial " << Trial << " level " << Level;
        }
    }
}

} // namespace

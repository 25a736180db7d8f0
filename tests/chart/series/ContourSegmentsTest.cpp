// Tracing contour lines: the pieces of single cells for every kind of crossing of the case
// table, and the joining of pieces into polylines.
#include "chart/series/ZelSurfa.h"
#include "chart/series/grid/ContourSegments.h"

#include <gtest/gtest.h>
#include <memory>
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

TEST_F(ContourJoin, DeleteSegmentKeepsTheOthersInOrder) {
    Add({0, 0}, {1, 0});
    Add({5, 0}, {6, 0});
    Add({8, 0}, {9, 0});
    L->DeleteSegment(1);
    EXPECT_EQ(Lines(), (std::vector<Line>{{{0, 0}, {1, 0}}, {{8, 0}, {9, 0}}}));
}

} // namespace

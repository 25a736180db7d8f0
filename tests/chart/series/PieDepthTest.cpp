// A 3D pie in any depth row of its chart (alone, beside bars, on an inverted depth axis, in a
// row the program sets, with slices or a whole pie of no thickness): its clicks and its marks
// follow the body as it is drawn.
#include "chart/series/Series.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/HostedChartFixture.h"
#include "tests/common/TestPictures.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using PieDepth = HostedChartFixture<700, 450>;

// The colour of the marks' leader lines, found nowhere else in the picture.
constexpr int LeaderColor = 0x00FF00;

struct TPieDepthCase {
    const char* Name;
    bool Bars;     // a bar series before the pie takes the first depth row
    bool Inverted; // the depth axis runs the other way
    Integer ZOrder;
    std::vector<Integer> SliceDepths = {}; // percent of the pie's depth, slice by slice
    Integer Depth = -1;                    // the pie's own depth; -1 the chart's
};

const TPieDepthCase PieDepthCases[] = {
    {"alone", false, false, -1},
    {"beside_bars", true, false, -1},
    {"beside_bars_inverted_depth", true, true, -1},
    {"beside_bars_z_order_2", true, false, 2},
    {"alone_inverted_depth", false, true, -1},
    {"alone_z_order_2", false, false, 2},
    {"beside_bars_own_slice_depths", true, false, -1, {100, 40, 70, 20, 100}},
    // A slice of no thickness is drawn flat, without projection.
    {"flat_slices", false, false, -1, {100, 0, 70, 0, 100}},
    {"beside_bars_flat_slices", true, false, -1, {0, 40, 0, 20, 100}},
    {"no_depth", false, false, -1, {}, 0},
    {"beside_bars_no_depth", true, false, -1, {}, 0},
};

// One test per row.
class PieDepthIn : public PieDepth, public ::testing::WithParamInterface<TPieDepthCase> {};

TEST_P(PieDepthIn, ClicksAndMarksFollowTheDrawnBody) {
    const TPieDepthCase& K = GetParam();
    NewChart();
    TBarSeries* Bars = nullptr;
    if (K.Bars) {
        Bars = new TBarSeries(nullptr);
        Chart->AddSeries(Bars);
        Bars->SetSeriesColor(0x808080);
        for (double V : {30, 50, 40, 20})
            Bars->Add(V);
    }
    auto* P = new TPieSeries(nullptr);
    Chart->AddSeries(P);
    for (double V : {45, 25, 15, 10, 5})
        P->Add(V);
    TSeriesMarks* M = P->GetMarks();
    ASSERT_TRUE(M->Visible());
    M->GetArrow()->SetColor(LeaderColor);
    Chart->GetDepthAxis()->SetInverted(K.Inverted);
    if (K.ZOrder >= 0) P->SetZOrder(K.ZOrder);
    if (K.Depth >= 0) P->SetDepth(K.Depth);
    for (size_t I = 0; I < K.SliceDepths.size(); ++I)
        P->SliceDepthPercents()->Put(static_cast<Integer>(I), K.SliceDepths[I]);

    // Where the bars show: the pixels that change with the bars' colour, which moves
    // nothing.
    std::vector<int> BarsElsewhere;
    if (Bars != nullptr) {
        DrawChart();
        BarsElsewhere = PixelColors(Bmp.get());
        Bars->SetSeriesColor(0x808000);
    }
    DrawChart();
    SaveTestPicture(Bmp.get(), std::string("pie_depth_") + K.Name);
    const std::vector<int> Picture = PixelColors(Bmp.get());
    auto Color = [&](Integer X, Integer Y) {
        return X >= 0 && Y >= 0 && X < W && Y < H ? Picture[Y * W + X] : -1;
    };
    auto IsBar = [&](Integer X, Integer Y) {
        return !BarsElsewhere.empty() && X >= 0 && Y >= 0 && X < W && Y < H &&
               BarsElsewhere[Y * W + X] != Picture[Y * W + X];
    };
    auto SliceColor = [&](Integer I) { return static_cast<int>(P->GetValueColor(I)); };
    for (Integer I = 0; I < P->Count(); ++I)
        ASSERT_NE(SliceColor(I), LeaderColor);

    // Every pixel in a slice's own colour (its top face; the sides are darker) is that
    // slice to Clicked. Every second pixel of every second row is asked.
    Integer Slice = 0, Named = 0;
    for (Integer Y = 0; Y < H; Y += 2)
        for (Integer X = 0; X < W; X += 2)
            for (Integer I = 0; I < P->Count(); ++I)
                if (Color(X, Y) == SliceColor(I)) {
                    ++Slice;
                    Named += P->Clicked(X, Y) == I;
                }
    ASSERT_GT(Slice, 10000);
    EXPECT_GE(100.0 * Named / Slice, 99.0) << Named << " of " << Slice;

    // Each leader line starts on the rim of its slice's top face: next to its start lie
    // pixels of that face and pixels of something else (the rim below, the background).
    // Leaders that a bar hides are not judged.
    Integer Judged = 0;
    for (Integer I = 0; I < P->Count(); ++I) {
        SCOPED_TRACE(I);
        TSeriesMarkPosition* Pos = M->Positions()->Get(I);
        ASSERT_NE(Pos, nullptr);
        // Where the slice's face puts the mark's start only finds the drawn leader; the
        // picture judges where it is.
        const TPoint From = P->SliceFacePoint(Chart->Canvas(), I, Pos->ArrowFrom);
        bool Leader = false, Face = false, Other = false, Hidden = false;
        for (Integer DY = -3; DY <= 3; ++DY)
            for (Integer DX = -3; DX <= 3; ++DX) {
                const Integer X = From.X + DX, Y = From.Y + DY;
                Hidden |= IsBar(X, Y);
                const int C = Color(X, Y);
                if (std::abs(DX) <= 1 && std::abs(DY) <= 1) Leader |= C == LeaderColor;
                if (std::abs(DX) > 2 || std::abs(DY) > 2) continue;
                if (C == SliceColor(I))
                    Face = true;
                else if (C != LeaderColor)
                    Other = true;
            }
        if (Hidden) continue;
        ASSERT_TRUE(Leader) << "the leader is drawn from " << From.X << "," << From.Y;
        ++Judged;
        EXPECT_TRUE(Face && Other) << "leader starts at " << From.X << "," << From.Y;
    }
    EXPECT_GE(Judged, 2);
}

INSTANTIATE_TEST_SUITE_P(Rows, PieDepthIn, ::testing::ValuesIn(PieDepthCases),
                         [](const ::testing::TestParamInfo<TPieDepthCase>& I) {
                             return std::string(I.param.Name);
                         });

} // namespace

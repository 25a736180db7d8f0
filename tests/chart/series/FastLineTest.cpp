// Fast line series: the strokes of the pixel-column reduction for small inputs, nulls, stairs,
// a new point drawn without repaint, the visible range, the hit test, bad input, and a
// picture of a million points.
#include "chart/series/line/FastLineSeries.h"
#include "tests/chart/series/LineChartFixture.h"
#include "tests/common/TestPictures.h"

#include "platform/graphics/Bitmap.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

using L = TRecordingCanvas::Line;

class FastLineTest : public LineChartFixture {
protected:
    void SetUp() override {
        LineChartFixture::SetUp();
        S = new TFastLineSeries(Chart.get());
        S->SetParentChart(Chart.get());
        // A fixed scale where one X unit is far less than a pixel: X 0.001 apart share a
        // column, X 10 apart do not.
        Chart->GetBottomAxis()->SetMinMax(0, 100);
        Chart->GetLeftAxis()->SetMinMax(0, 100);
    }
    // The whole chart is drawn first so the axes have their pixel scale. The recording is then
    // cleared, so Rec->Lines holds only the strokes of the series' own DrawAllValues call.
    void Draw() {
        Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 300});
        Rec->Clear();
        S->DrawAllValues();
    }
    // Pt gives the pixel of point index I, and At the pixel of an X, Y pair. Expected strokes can
    // then be written as values and compared with recorded pixels.
    TPoint Pt(Integer I) { return TPoint{S->CalcXPos(I), S->CalcYPos(I)}; }
    TPoint At(double X, double Y) {
        return TPoint{S->CalcXPosValue(X), S->CalcYPosValue(Y)};
    }

    TFastLineSeries* S = nullptr;
};

// For each case the series is cleared, filled, set to the case's DrawAllPoints and style, and
// drawn. Its recorded strokes are then compared with the expected ones turned into pixels.
TEST_F(FastLineTest, ColumnReductionStrokes) {
    const double Inf = std::numeric_limits<double>::infinity();
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Pt2 {
        double X, Y;
    };
    struct Case {
        const char* Name;
        bool DrawAll;
        TDrawAllPointsStyle Style;
        std::vector<Pt2> Points;
        std::vector<std::pair<Pt2, Pt2>> Expected; // in values, turned into pixels
    };
    // The four points from X 10 to 10.003 fall in one pixel column and X 30 in another, so the
    // reduced styles draw the first four as a single column.
    const std::vector<Pt2> Column = {{10, 50}, {10.001, 80}, {10.002, 20}, {10.003, 60}, {30, 40}};
    const Case Cases[] = {
        {"every point", true, daFirst, Column,
         {{{10, 50}, {10.001, 80}}, {{10.001, 80}, {10.002, 20}}, {{10.002, 20}, {10.003, 60}},
          {{10.003, 60}, {30, 40}}}},
        {"first of each column", false, daFirst, Column, {{{10, 50}, {30, 40}}}},
        // The column's stroke from its lowest point on screen (smallest value) to its highest.
        {"min and max of each column", false, daMinMax, Column,
         {{{10, 50}, {10, 20}}, {{10, 20}, {10, 80}}, {{10, 80}, {30, 40}}}},
        // After a single-point column the line enters the next column at the run's lowest
        // point; the last column of the series gets its stroke too.
        {"a last column of several points gets its stroke", false, daMinMax,
         {{10, 50}, {30, 40}, {30.001, 90}, {30.002, 10}},
         {{{10, 50}, {30, 10}}, {{30, 10}, {30, 90}}}},
        {"the column entered at its lowest point keeps its other points", false, daMinMax,
         {{10, 50}, {30, 40}, {30.001, 5}, {50, 70}},
         {{{10, 50}, {30, 5}}, {{30, 5}, {30, 40}}, {{30, 40}, {50, 70}}}},
        {"infinite and NaN values stay out of a column's range", false, daMinMax,
         {{10, 50}, {10.001, Inf}, {10.002, 20}, {10.003, NaN}, {30, 40}},
         {{{10, 50}, {10, 20}}, {{10, 20}, {10, 50}}, {{10, 50}, {30, 40}}}},
        {"identical pixels are skipped", true, daFirst, {{10, 50}, {10, 50}, {30, 40}},
         {{{10, 50}, {30, 40}}}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        S->Clear();
        for (const Pt2& P : C.Points)
            S->AddXY(P.X, P.Y);
        S->SetDrawAllPoints(C.DrawAll);
        S->SetDrawAllPointsStyle(C.Style);
        Draw();
        std::vector<L> Expected;
        for (auto [A, B] : C.Expected)
            Expected.push_back({At(A.X, A.Y), At(B.X, B.Y)});
        // Zero-length strokes do not draw anything; leave them out on both sides.
        auto Real = [](std::vector<L> V) {
            std::erase_if(V, [](const L& Line) { return Line.A == Line.B; });
            return V;
        };
        EXPECT_EQ(Real(Rec->Lines), Real(Expected));
    }
}

// Index 2 is made null. tnDontPaint leaves out both segments that touch it, tnSkip joins point 1
// straight to point 3, and tnIgnore draws through it as an ordinary point.
TEST_F(FastLineTest, NullsAndStairs) {
    struct Case {
        TTreatNullsStyle Style;
        std::vector<std::pair<int, int>> Segments;
    };
    for (const Case& C : {Case{tnDontPaint, {{0, 1}, {3, 4}}}, Case{tnSkip, {{0, 1}, {1, 3}, {3, 4}}},
                          Case{tnIgnore, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}}}) {
        SCOPED_TRACE(static_cast<int>(C.Style));
        S->Clear();
        for (int I = 0; I < 5; ++I)
            S->AddXY(I * 20, 10 + I * I * 4);
        S->SetNull(2);
        S->SetTreatNulls(C.Style);
        Draw();
        std::vector<L> Expected;
        for (auto [A, B] : C.Segments)
            Expected.push_back({Pt(A), Pt(B)});
        EXPECT_EQ(Rec->Lines, Expected);
    }
    S->Clear();
    S->SetTreatNulls(tnIgnore);
    S->AddXY(10, 10), S->AddXY(50, 60);
    // A stair goes across at the first point's height to the second point's X, then up. Inverted
    // stairs go up at the first point's X, then across.
    S->SetStairs(true);
    Draw();
    EXPECT_EQ(Rec->Lines, (std::vector<L>{{Pt(0), TPoint{Pt(1).X, Pt(0).Y}},
                                          {TPoint{Pt(1).X, Pt(0).Y}, Pt(1)}}));
    S->SetInvertedStairs(true);
    Draw();
    EXPECT_EQ(Rec->Lines, (std::vector<L>{{Pt(0), TPoint{Pt(0).X, Pt(1).Y}},
                                          {TPoint{Pt(0).X, Pt(1).Y}, Pt(1)}}));
}

TEST_F(FastLineTest, NewPointWithoutRepaintDrawsOneSegment) {
    S->AddXY(10, 10), S->AddXY(20, 30);
    Draw();
    // With auto repaint off, adding a point must not invalidate the chart. It draws only the new
    // segment from the previous last point, which is why the recording is cleared just before the
    // add.
    S->SetAutoRepaint(false);
    const int Before = Chart->Invalidations;
    Rec->Clear();
    S->AddXY(40, 50);
    EXPECT_EQ(Chart->Invalidations, Before) << "no repaint";
    EXPECT_EQ(Rec->Lines, (std::vector<L>{{Pt(1), Pt(2)}}));
    S->SetAutoRepaint(true);
    S->AddXY(60, 50);
    EXPECT_GT(Chart->Invalidations, Before);
}

TEST_F(FastLineTest, HitTestVisibleRangeAndFastPen) {
    for (int I = 0; I < 5; ++I)
        S->AddXY(I * 20, 10 + I * 15);
    Draw();
    const TPoint A = Pt(1), B = Pt(2);
    // A click on a point gives its index, and a click at a segment's middle gives the index of the
    // segment's first point.
    EXPECT_EQ(S->Clicked(B.X, B.Y), 2);
    EXPECT_EQ(S->Clicked((A.X + B.X) / 2, (A.Y + B.Y) / 2), 1);
    EXPECT_EQ(S->Clicked(A.X, A.Y - 40), -1);
    // A single visible point reaches back to the column of the point two before it, or to
    // the first point.
    S->SetDrawAllPoints(false);
    // The points lie at X 0, 20, 40, 60 and 80, so only index 4 is visible. The drawing starts two
    // points earlier, at index 2. After deleting three points from index 2, only X 0 and 20
    // remain. The window 19..21 then shows index 1, and the start clamps at 0.
    Chart->GetBottomAxis()->SetMinMax(79, 81);
    Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 300});
    EXPECT_EQ(S->FirstValueIndex, 2);
    S->Delete(2, 3);
    Chart->GetBottomAxis()->SetMinMax(19, 21);
    Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 300});
    EXPECT_EQ(S->FirstValueIndex, 0);
    // Fast pen can be switched on only where the platform supplies ZelSetDCPenColor; elsewhere it
    // stays off.
    const bool Had = ZelSetDCPenColor != nullptr;
    S->SetFastPen(true);
    EXPECT_EQ(S->GetFastPen(), Had) << "only where the platform has the device pen";
}

TEST_F(FastLineTest, BadInputAndAMillionPoints) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    // The input mixes NaN in either coordinate, heights of ±1e15, and an X that goes backwards.
    // Every recorded coordinate must still fit in the 16-bit range.
    for (auto [X, Y] : std::initializer_list<std::pair<double, double>>{
             {0, 1}, {1, NaN}, {2, 1e15}, {3, -1e15}, {NaN, 4}, {5, 5}, {4, 2}})
        S->AddXY(X, Y);
    Draw();
    for (const L& Line : Rec->Lines)
        for (const TPoint& P : {Line.A, Line.B}) {
            EXPECT_LE(std::abs(P.X), 32767);
            EXPECT_LE(std::abs(P.Y), 32767);
        }
    Chart->SetInternalCanvas(new TZelCanvas3D());
    S->Clear();
    Chart->GetBottomAxis()->SetAutomatic(true);
    Chart->GetLeftAxis()->SetAutomatic(true);
    S->SetDrawAllPoints(false);
    S->SetDrawAllPointsStyle(daMinMax);
    std::vector<TChartValue> Xs(1000000), Ys(1000000);
    // A slow wave, a faster wave and a repeating offset from -50 to 50 make the shape. 7919LL
    // keeps the product in 64 bits, since 7919 × 999999 is about 7.9e9, past the int range.
    for (int I = 0; I < 1000000; ++I) {
        Xs[I] = I;
        Ys[I] = 1000 * std::sin(I * 1e-5) + 150 * std::sin(I * 3e-4) +
                ((I * 7919LL) % 101 - 50);
    }
    S->AddArray(Xs, Ys);
    // The million-point drawings are only saved as pictures. The test checks nothing in them
    // beyond drawing without failing.
    Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 300});
    SaveTestPicture(Bmp.get(), "fastline_million_minmax");
    S->SetDrawAllPoints(true);
    Chart->SetView3D(true);
    Chart->Draw(Bmp->GetCanvas(), TRect{0, 0, 400, 300});
    SaveTestPicture(Bmp.get(), "fastline_million_3d");
}

} // namespace

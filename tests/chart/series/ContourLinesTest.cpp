// Drawing contour lines: where the marks go along a polyline and the gaps left for them,
// the angle of a mark, and the number of points of a smoothed line.
#include "chart/series/ZelSurfa.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Writes what the walk draws as text: "M x,y", "L x,y", "K x,y@angle".
class TRecorder : public TContourLineSink {
public:
    void MoveTo(const TPoint& P) override { Ops.push_back("M " + Pt(P)); }
    void LineTo(const TPoint& P) override { Ops.push_back("L " + Pt(P)); }
    void Mark(const TPoint& C, Integer Angle) override {
        Ops.push_back("K " + Pt(C) + "@" + std::to_string(Angle));
    }
    std::vector<std::string> Marks() const {
        std::vector<std::string> R;
        for (const std::string& O : Ops)
            if (O[0] == 'K') R.push_back(O);
        return R;
    }
    std::vector<std::string> Ops;

private:
    static std::string Pt(const TPoint& P) {
        return std::to_string(P.X) + "," + std::to_string(P.Y);
    }
};

// Points every Step pixels along X from 0, Count of them.
TPointArray Row(Integer Count, Integer Step) {
    TPointArray P;
    for (Integer I = 0; I < Count; ++I)
        P.push_back(TPoint{I * Step, 0});
    return P;
}

TEST(ContourGapWalk, MarksGoEveryDensityPlacesBeyondTheGap) {
    const struct {
        const char* Name;
        TPointArray Points;
        Integer Gap, Density;
        std::vector<std::string> Marks;
    } Cases[] = {
        // Each place lies 30 pixels (three points) past the last drawn point.
        {"every place", Row(21, 10), 20, 1,
         {"K 15,0@360", "K 45,0@360", "K 75,0@360", "K 105,0@360", "K 135,0@360",
          "K 165,0@360"}},
        {"every fourth place", Row(21, 10), 20, 4, {"K 105,0@360"}},
        {"fewer places than the density", Row(10, 10), 20, 4, {}},
        {"all within the gap of the start", Row(3, 10), 20, 1, {}},
        {"right to left", {{100, 5}, {70, 5}, {40, 5}}, 20, 1, {"K 85,5@0", "K 55,5@0"}},
    };
    for (const auto& C : Cases) {
        TRecorder R;
        ContourGapWalk(C.Points, C.Gap, C.Density, R);
        EXPECT_EQ(R.Marks(), C.Marks) << C.Name;
    }
}

TEST(ContourGapWalk, LongStepGetsACentredGap) {
    TRecorder R;
    ContourGapWalk({{0, 0}, {100, 0}}, 20, 1, R);
    // The line stops (100 - 20) / 2 pixels in, the mark sits at the middle, and the line
    // goes on 20 pixels later.
    EXPECT_EQ(R.Ops, (std::vector<std::string>{"M 0,0", "L 40,0", "K 50,0@360", "M 60,0",
                                                "L 100,0"}));
}

TEST(ContourGapWalk, PlacesWithoutMarkAreDrawnThrough) {
    TRecorder R;
    ContourGapWalk(Row(5, 10), 15, 4, R);
    EXPECT_EQ(R.Ops, (std::vector<std::string>{"M 0,0", "L 0,0", "L 10,0", "L 20,0", "L 20,0",
                                                "L 30,0", "L 40,0", "L 40,0"}));
}

TEST(ContourMarkAngle, TextRunsAlongTheLineAndNeverUpsideDown) {
    const struct {
        TPoint From, To;
        Integer Angle;
    } Cases[] = {
        {{0, 0}, {10, 0}, 360},  // left to right
        {{10, 0}, {0, 0}, 0},    // right to left
        {{0, 0}, {0, 10}, 90},   // straight down
        {{0, 10}, {0, 0}, 270},  // straight up
        {{0, 10}, {10, 0}, 45},  // lower left to upper right
        {{0, 0}, {10, 10}, 315}, // upper left to lower right
        {{10, 10}, {0, 0}, 315}, // the same line drawn the other way
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ContourMarkAngle(C.From, C.To), C.Angle)
            << C.From.X << "," << C.From.Y << " -> " << C.To.X << "," << C.To.Y;
}

TEST(ContourSmoothing, PointCountFollowsTheFactorUpTo600Steps) {
    TSmoothPoints Smooth(nullptr);
    const struct {
        Integer In, Out;
    } Cases[] = {{2, 9}, {10, 41}, {150, 601}, {200, 601}};
    for (const auto& C : Cases) {
        TPointArray P;
        for (Integer I = 0; I < C.In; ++I)
            P.push_back(TPoint{I * 3, (I % 7) * 2});
        const TPointArray R = Smooth.Calculate(P);
        EXPECT_EQ(static_cast<Integer>(R.size()), C.Out) << C.In;
        // The curve runs from the first point to the last.
        EXPECT_EQ(R.front(), P.front()) << C.In;
        EXPECT_EQ(R.back(), P.back()) << C.In;
    }
}

TEST(ContourSmoothing, SettingsCopyOnlyWhatTheyOwn) {
    TSmoothPoints A(nullptr), B(nullptr);
    A.SetActive(true);
    A.SetInterpolate(true);
    B.Assign(&A);
    EXPECT_TRUE(B.GetActive());
    EXPECT_FALSE(B.GetInterpolate());
    TContourMarks M;
    M.SetDensity(0);
    EXPECT_EQ(M.GetDensity(), 1);
}

} // namespace

// The geometry of the pie series: the circle rectangle and radii, angle conversions, slice
// angles, exploded slices, the grouped slice, several pies in one chart, the painter's order
// of 3D slices, the slice under a pixel, and the chart's 3D view while a pie is active.
#include "chart/core/engine/SeriesBase.h"
#include "chart/series/Series.h"
#include "platform/forms/Forms.h"
#include "tests/chart/ChartTestSupport.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Fixture for the pie geometry tests. Each test starts with a new chart whose ChartRect is 200 x
// 200 at the origin. A lone pie therefore gets centre (100, 100) and radius 100, which the worked
// numbers in later tests rely on.
class PieGeometry : public ChartTexts {
protected:
    // The base fixture is set up first and torn down last, so the chart only exists while
    // ChartTexts is active.
    void SetUp() override {
        ChartTexts::SetUp();
        Chart = std::make_unique<TChart>(nullptr);
        Chart->ChartRect = TRect{0, 0, 200, 200};
    }
    void TearDown() override {
        Chart.reset();
        ChartTexts::TearDown();
    }
    // Builds a pie with no owner and its marks hidden, adds it to the chart, then appends the
    // values in order. The returned pointer is used until the test calls Chart->FreeAllSeries().
    TPieSeries* NewPie(std::initializer_list<double> Values) {
        auto* P = new TPieSeries(nullptr);
        P->GetMarks()->SetVisible(false);
        Chart->AddSeries(P);
        for (double V : Values)
            P->Add(V);
        return P;
    }
    // What the chart's drawing pass does before a pie draws its slices.
    static void Prepare(TPieSeries* P) {
        // DoBeforeDrawValues fixes the circle rectangle and radii. The visible index range has to
        // be known before CalcAngles, because with pages the angles cover only the current page
        // (see PagesShowPartOfThePie).
        P->DoBeforeDrawChart();
        P->CalcFirstLastVisibleIndex();
        P->DoBeforeDrawValues();
        P->CalcAngles();
    }
    std::unique_ptr<TChart> Chart;
};

// Worked cases. Width 7 drops to 6, so the bounds are 10..16 and the centre X is 13. Width 2 grows
// to 4, giving 10..14 and centre X 12. A custom X radius of 50 on a 300-wide rectangle gives
// bounds 100..200 around the same centre X of 150.
TEST_F(PieGeometry, CircleRectangleFromTheChartRectangle) {
    struct Case {
        const char* Name;
        TRect ChartRect;
        Integer CustomX;
        TRect Bounds;
        Integer CenterX, CenterY;
    } Cases[] = {
        {"odd width loses a pixel", {10, 20, 17, 40}, 0, {10, 20, 16, 40}, 13, 30},
        {"too narrow grows to 4", {10, 20, 12, 40}, 0, {10, 20, 14, 40}, 12, 30},
        {"custom radius, same centre", {0, 0, 300, 200}, 50, {100, 0, 200, 200}, 150, 100},
    };
    // Every case frees all series at the end. The next NewPie is then alone in the chart and is
    // not given a multi-pie cell.
    for (const Case& C : Cases) {
        TPieSeries* P = NewPie({1});
        P->SetCustomXRadius(C.CustomX);
        Chart->ChartRect = C.ChartRect;
        // Only DoBeforeDrawValues is needed to place the circle; no angles are computed here.
        P->DoBeforeDrawValues();
        EXPECT_EQ(P->CircleBounds, C.Bounds) << C.Name;
        EXPECT_EQ(P->CircleCenterX, C.CenterX) << C.Name;
        EXPECT_EQ(P->CircleCenterY, C.CenterY) << C.Name;
        // RadiusX is half the bounds width: 3, 2 and 50 for the three cases.
        EXPECT_EQ(P->RadiusX, (C.Bounds.Right - C.Bounds.Left) / 2) << C.Name;
        Chart->FreeAllSeries();
    }
}

// Set in a run of this program that the test below starts on a screen of its own.
constexpr const char* OwnScreenVariable = "ZEL_TEST_OWN_SCREEN";

// Runs one test of this program again in a child run whose screen is Width x Height (Qt's
// offscreen platform with that screen configured). True when the child passed; Output gets
// what it printed.
bool PassesOnOwnScreen(const char* Test, Integer Width, Integer Height, String& Output) {
    // mkstemp replaces the Xs and creates the file. On failure it returns -1, and the function
    // returns false without starting a child or touching Output.
    char Config[] = "/tmp/zel-screen-XXXXXX";
    const int ConfigFd = mkstemp(Config);
    if (ConfigFd < 0) return false;
    // Describes one screen of Width x Height at 96 dpi with a device pixel ratio of 1, in the
    // format of Qt's offscreen configfile option.
    const String Json = "{ \"screens\": [ { \"name\": \"own\", \"x\": 0, \"y\": 0, \"width\": " +
                        std::to_string(Width) + ", \"height\": " + std::to_string(Height) +
                        ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n";
    // A short write counts as failure. The descriptor is closed either way, but the path stays
    // valid for the child to read.
    const bool Written = write(ConfigFd, Json.data(), Json.size()) == ssize_t(Json.size());
    close(ConfigFd);
    // The child's standard output and error go into this second temporary file.
    char Log[] = "/tmp/zel-screen-log-XXXXXX";
    const int LogFd = mkstemp(Log);
    bool Passed = false;
    if (Written && LogFd >= 0) {
        // The environment of this run, less what would tie the child to this run's screen,
        // option store or report file.
        std::vector<String> Env;
        // rfind(prefix, 0) == 0 is a starts-with test. The three inherited settings are dropped
        // here so that the ones pushed below are the only ones the child sees.
        for (char** E = environ; *E != nullptr; ++E) {
            const String V = *E;
            if (V.rfind("QT_QPA_PLATFORM=", 0) != 0 && V.rfind("ZEL_REGISTRY_FILE=", 0) != 0 &&
                V.rfind("GTEST_OUTPUT=", 0) != 0)
                Env.push_back(V);
        }
        // The child uses the offscreen platform reading the screen file written above.
        Env.push_back(String("QT_QPA_PLATFORM=offscreen:configfile=") + Config);
        // Marks the child run, so its copy of the test checks its screen and does not spawn again.
        Env.push_back(String(OwnScreenVariable) + "=1");
        std::vector<char*> EnvP;
        // EnvP holds raw pointers into the strings of Env. Env must therefore stay alive and
        // unchanged until posix_spawn has run.
        for (String& V : Env)
            EnvP.push_back(V.data());
        EnvP.push_back(nullptr);
        // /proc/self/exe reruns this same test binary, filtered to the single test named.
        String Self = "/proc/self/exe";
        String Filter = String("--gtest_filter=") + Test;
        char* Args[] = {Self.data(), Filter.data(), nullptr};
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        // In the child, descriptors 1 and 2 both become the log file.
        posix_spawn_file_actions_adddup2(&Actions, LogFd, 1);
        posix_spawn_file_actions_adddup2(&Actions, LogFd, 2);
        pid_t Child = 0;
        // Passes only if the spawn succeeds and the child exits normally with status 0. A failed
        // spawn, a failed wait or a child killed by a signal all leave Passed false.
        if (posix_spawn(&Child, Args[0], &Actions, nullptr, Args, EnvP.data()) == 0) {
            int Status = 0;
            if (waitpid(Child, &Status, 0) == Child)
                Passed = WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
        }
        posix_spawn_file_actions_destroy(&Actions);
        // The log is read even when the spawn failed, so Output holds whatever reached the file.
        std::ifstream In(Log);
        Output.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }
    // The log is removed only if it was created; the screen file is always removed.
    if (LogFd >= 0) {
        close(LogFd);
        unlink(Log);
    }
    unlink(Config);
    return Passed;
}

// Pixels are square whatever the screen's proportions: the radii come out equal, the wider
// side of the chart rectangle giving up the difference. A circle sized from the screen's
// proportions shows only on a screen that is not square: where this run's screen is square,
// the cases run once more on a 1280 x 1024 screen of their own.
TEST_F(PieGeometry, CircledIsRoundWhateverTheScreenSize) {
    std::unique_ptr<TScreen> TestScreen;
    if (Screen == nullptr) {
        TestScreen = std::make_unique<TScreen>(nullptr);
        Screen = TestScreen.get();
    }
    // Read after a Screen is guaranteed to exist.
    const TPoint ScreenSize = ZelGetScreenSize();
    const bool OwnScreen = std::getenv(OwnScreenVariable) != nullptr;
    // The child run must have the screen it was given, or it proves nothing.
    if (OwnScreen) {
        // A child whose screen is not 1280 x 1024 would prove nothing, so this check fails the
        // child run.
        EXPECT_EQ(ScreenSize, TPoint(1280, 1024));
    }
    // Worked cases. The 300 x 200 rectangle keeps a centred 200 x 200 square, 50..250. The 100 x
    // 300 rectangle keeps 100 x 100 around centre Y (20 + 320) / 2 = 170, which is 120..220.
    const struct {
        TRect ChartRect;
        TRect Bounds;
    } Cases[] = {
        {{0, 0, 200, 200}, {0, 0, 200, 200}},
        {{0, 0, 300, 200}, {50, 0, 250, 200}},
        {{10, 20, 110, 320}, {10, 120, 110, 220}},
    };
    for (const auto& C : Cases) {
        TPieSeries* P = NewPie({1});
        P->SetCircled(true);
        Chart->ChartRect = C.ChartRect;
        P->DoBeforeDrawValues();
        EXPECT_EQ(P->RadiusX, P->RadiusY);
        EXPECT_EQ(P->CircleBounds, C.Bounds);
        Chart->FreeAllSeries();
    }
    if (TestScreen != nullptr) Screen = nullptr;
    // Only the parent run, and only on a square screen, starts the child. The child's printout is
    // shown if it fails.
    if (!OwnScreen && ScreenSize.X == ScreenSize.Y) {
        String Output;
        EXPECT_TRUE(PassesOnOwnScreen("PieGeometry.CircledIsRoundWhateverTheScreenSize", 1280, 1024,
                                      Output))
            << Output;
    }
}

// With centre (100, 100), AngleToPos puts angle 0 at radius 100 on (200, 100). Angle pi/2 with Y
// radius 50 lands on (100, 50), so screen Y falls as the angle rises.
TEST_F(PieGeometry, AngleConversions) {
    TPieSeries* P = NewPie({1});
    P->DoBeforeDrawValues();
    Integer X, Y;
    P->AngleToPos(0, 100, 100, X, Y);
    EXPECT_EQ(TPoint(X, Y), TPoint(200, 100));
    P->AngleToPos(M_PI_2, 100, 50, X, Y);
    EXPECT_EQ(TPoint(X, Y), TPoint(100, 50));
    // (100, 150) lies straight below the centre, 3 pi/2 counterclockwise from the right. (0, 100)
    // lies to the left, at pi.
    EXPECT_NEAR(P->PointToAngle(100, 150), 3 * M_PI_2, 1e-12);
    EXPECT_NEAR(P->PointToAngle(100, 100), M_PI_2, 1e-12);
    EXPECT_NEAR(P->PointToAngle(0, 100), M_PI, 1e-12);
    P->SetRotationAngle(90);
    // A rotation of 90 turns angle 0 so that it points straight up, to (100, 0).
    P->AngleToPos(0, 100, 100, X, Y);
    EXPECT_EQ(TPoint(X, Y), TPoint(100, 0));
    // The centre: a quarter turn minus the rotation, wrapped.
    EXPECT_NEAR(P->PointToAngle(100, 100), 0, 1e-12);
    P->SetRotationAngle(180);
    // Rotation 180: pi/2 - pi = -pi/2, which wraps to 3 pi/2. (200, 100) gives 0 - pi, which wraps
    // to pi.
    EXPECT_NEAR(P->PointToAngle(100, 100), 3 * M_PI_2, 1e-12);
    EXPECT_NEAR(P->PointToAngle(200, 100), M_PI, 1e-12);
}

// Worked cases. 1 of 60 is 2pi/60 = 0.104719755. For -1 and 3 the sizes are 1 and 3, so the first
// slice gets a quarter, pi/2. An AngleSize of 180 splits pi into two halves. With all values zero,
// the first slice spans everything and the rest are empty at 2pi.
TEST_F(PieGeometry, SliceAngles) {
    struct Case {
        const char* Name;
        std::initializer_list<double> Values;
        Integer AngleSize;
        std::vector<std::pair<double, double>> Slices;
    } Cases[] = {
        {"1 and 59", {1, 59}, 360, {{0, 0.104719755}, {0.104719755, 2 * M_PI}}},
        {"negative counts by size", {-1, 3}, 360, {{0, M_PI_2}, {M_PI_2, 2 * M_PI}}},
        {"half pie", {1, 1}, 180, {{0, M_PI_2}, {M_PI_2, M_PI}}},
        {"all zero: the first takes all",
         {0, 0, 0},
         360,
         {{0, 2 * M_PI}, {2 * M_PI, 2 * M_PI}, {2 * M_PI, 2 * M_PI}}},
        {"one slice", {7}, 360, {{0, 2 * M_PI}}},
    };
    for (const Case& C : Cases) {
        TPieSeries* P = NewPie(C.Values);
        P->SetAngleSize(C.AngleSize);
        P->SetRotationAngle(30); // the angles are kept before the rotation
        Prepare(P);
        // ASSERT stops a case whose list has the wrong size before the indexed checks read past
        // its end.
        ASSERT_EQ(P->Angles().size(), C.Slices.size()) << C.Name;
        for (size_t I = 0; I < C.Slices.size(); ++I) {
            EXPECT_NEAR(P->Angles()[I].StartAngle, C.Slices[I].first, 1e-8) << C.Name << I;
            EXPECT_NEAR(P->Angles()[I].EndAngle, C.Slices[I].second, 1e-8) << C.Name << I;
            EXPECT_NEAR(P->Angles()[I].MidAngle, (C.Slices[I].first + C.Slices[I].second) / 2,
                        1e-8);
        }
        // The last end is the whole angle exactly, not a sum of roundings.
        if (C.Slices.size() > 1) {
            // The AngleSize in degrees, converted to radians: 360 gives exactly 2pi.
            EXPECT_EQ(P->Angles().back().EndAngle, C.AngleSize * M_PI / 180);
        }
        Chart->FreeAllSeries();
    }
}

TEST_F(PieGeometry, ClockWritesShowAtTheNextDrawing) {
    TPieSeries* P = NewPie({1, 59});
    Prepare(P);
    (void)P->YValues()->Total(); // the cached total is now 60 and not stale
    // The game writes straight into the list, without telling anyone.
    P->GetPieValues()->Value[0] = 45;
    P->GetPieValues()->Value[1] = 30;
    Prepare(P);
    // The angles come from the values written directly into the list: 45 of 75 of 2pi, which is
    // 1.2pi.
    EXPECT_NEAR(P->Angles()[0].EndAngle, 2 * M_PI * 45 / 75, 1e-12);
    EXPECT_EQ(P->Angles()[1].EndAngle, 2 * M_PI);
}

// Worked cases. Below 10, the values 5 and 3 are gathered, summing to 8. Below 20 percent of the
// sizes 10, 60 and 30, only the -10 is gathered, and its size 10 is what the group adds up. A
// limit of 1 gathers nothing and adds no point.
TEST_F(PieGeometry, OtherSliceGathersSmallValues) {
    struct Case {
        const char* Name;
        TPieOtherStyle Style;
        double Value;
        std::initializer_list<double> Values;
        std::vector<bool> Gathered;
        double Sum;
    } Cases[] = {
        {"below value", poBelowValue, 10, {5, 20, 3}, {true, false, true}, 8},
        {"below percent, by size", poBelowPercent, 20, {-10, 60, 30}, {true, false, false}, 10},
        {"nothing below", poBelowValue, 1, {5, 20}, {false, false}, 0},
    };
    for (const Case& C : Cases) {
        TPieSeries* P = NewPie(C.Values);
        const Integer N = P->Count();
        P->GetOtherSlice()->SetStyle(C.Style);
        P->GetOtherSlice()->SetValue(C.Value);
        for (int Pass = 0; Pass < 2; ++Pass) { // a second drawing replaces the slice
            Prepare(P);
            for (Integer I = 0; I < N; ++I)
                EXPECT_EQ(P->BelongsToOtherSlice(I), C.Gathered[I]) << C.Name << I;
            // When nothing is gathered, no grouped point may appear, so the remaining checks are
            // skipped.
            if (C.Sum == 0) {
                EXPECT_EQ(P->Count(), N) << C.Name;
                continue;
            }
            // The grouped slice is appended as one extra point at index N.
            ASSERT_EQ(P->Count(), N + 1) << C.Name;
            EXPECT_EQ(P->GetyValue(N), C.Sum) << C.Name;
            EXPECT_EQ(P->GetXLabel(N), "Other") << C.Name;
            // Gathered points have empty slices; the others and the group share the circle.
            for (Integer I = 0; I < N; ++I)
                if (C.Gathered[I]) {
                    EXPECT_EQ(P->Angles()[I].StartAngle, P->Angles()[I].EndAngle) << C.Name;
                }
            // The group is the last slice, so it closes the circle exactly at 2pi.
            EXPECT_EQ(P->Angles()[N].EndAngle, 2 * M_PI) << C.Name;
        }
        Chart->FreeAllSeries();
    }
}

TEST_F(PieGeometry, OtherSliceIsNeverStored) {
    TPieSeries* P = NewPie({5, 20, 3});
    P->GetOtherSlice()->SetStyle(poBelowValue);
    P->GetOtherSlice()->SetValue(10);
    P->GetOtherSlice()->SetText("Rest");
    Prepare(P);
    // The custom text becomes the grouped point's label, at index 3.
    ASSERT_EQ(P->Count(), 4);
    EXPECT_EQ(P->GetXLabel(3), "Rest");
    // The chart's legend lists 20 and the grouped slice.
    EXPECT_EQ(P->CountLegendItems(), 2);
    EXPECT_EQ(P->LegendToValueIndex(0), 1);
    EXPECT_EQ(P->LegendToValueIndex(1), 3);
    TMemoryStream S;
    // Writing the data removes the grouped point, so the series is back to its three real points.
    P->WriteData(&S);
    EXPECT_EQ(P->Count(), 3);
    // The gathered points' X of -1 are slice marks, not data: no X values are stored.
    EXPECT_FALSE(SeriesGuessContents(P).Contains(tfNoMandatory));
    S.SetPosition(0);
    // Flags starts with every bit set, so bit 0 can only read as clear if the stream actually
    // wrote that byte with the bit clear.
    Byte Flags = 0xFF;
    S.ReadBuffer(&Flags, 1);
    EXPECT_EQ(Flags & 1, 0);
}

TEST_F(PieGeometry, ExplodedSlices) {
    TPieSeries* P = NewPie({10, 50, 50});
    // The two values of 50 tie for biggest; only index 1 receives the 30 percent.
    P->SetExplodeBiggest(30);
    EXPECT_EQ(P->ExplodePercents()->Get(0), 0);
    EXPECT_EQ(P->ExplodePercents()->Get(1), 30);
    EXPECT_EQ(P->ExplodePercents()->Get(2), 0);
    Prepare(P);
    // SplitSlices is turned on only after the angles exist. The offsets below need both.
    P->SplitSlices = true;
    Integer DX, DY;
    P->CalcExplodedOffset(0, DX, DY);
    EXPECT_EQ(TPoint(DX, DY), TPoint(0, 0));
    // Slice 1 spans 10/110 to 60/110 of the circle; its middle points up and to the left.
    const double Mid = 2 * M_PI * 35 / 110;
    P->CalcExplodedOffset(1, DX, DY);
    // The offset is 30 percent of radius 100 along the middle: about (-12.5, 27.3), rounded to
    // (-12, 27).
    EXPECT_EQ(DX, std::lround(100 * 0.3 * std::cos(Mid)));
    EXPECT_EQ(DY, std::lround(100 * 0.3 * std::sin(Mid)));
    Integer RX, RY;
    P->CalcExplodedRadius(1, RX, RY);
    // An exploded radius is 100 x 1.3 = 130. Slice 2 has no percent and keeps 100.
    EXPECT_EQ(TPoint(RX, RY), TPoint(130, 130));
    P->CalcExplodedRadius(2, RX, RY);
    EXPECT_EQ(TPoint(RX, RY), TPoint(100, 100));
    // Without split slices nothing moves.
    P->SplitSlices = false;
    P->CalcExplodedOffset(1, DX, DY);
    EXPECT_EQ(TPoint(DX, DY), TPoint(0, 0));
}

TEST_F(PieGeometry, PagesShowPartOfThePie) {
    // Four points at two per page: page 2 holds indexes 2 and 3.
    TPieSeries* P = NewPie({1, 9, 3, 1});
    Chart->SetMaxPointsPerPage(2);
    Chart->GetPages()->SetCurrent(2);
    Prepare(P);
    EXPECT_EQ(P->FirstValueIndex, 2);
    EXPECT_EQ(P->LastValueIndex, 3);
    // On the page, 3 of 3 + 1 is three quarters of the turn.
    EXPECT_NEAR(P->Angles()[2].EndAngle, 2 * M_PI * 3 / 4, 1e-12);
    EXPECT_EQ(P->Angles()[3].EndAngle, 2 * M_PI);
    // The biggest slice of the page, not of the whole series, is pulled out.
    P->SetExplodeBiggest(20);
    // On page 2, the 3 at index 2 is the biggest, so the 9 at index 1 on page 1 gets nothing.
    EXPECT_EQ(P->ExplodePercents()->Get(1), 0);
    EXPECT_EQ(P->ExplodePercents()->Get(2), 20);
    // A grouped slice needs every point.
    P->GetOtherSlice()->SetStyle(poBelowValue);
    // Once a grouped slice is set, recomputing the range starts again at the first point.
    P->CalcFirstLastVisibleIndex();
    EXPECT_EQ(P->FirstValueIndex, 0);
}

TEST_F(PieGeometry, SliceListsFollowThePoints) {
    TPieSeries* P = NewPie({1, 2, 3, 4});
    TSliceValueList* E = P->ExplodePercents();
    // Put grows the list only up to the index given: entries 0..2. Get past the end reads 0.
    E->Put(2, 40);
    EXPECT_EQ(E->Count(), 3);
    EXPECT_EQ(E->Get(9), 0);
    // Swapping moves the 40 to index 3 and grows the list to four entries.
    P->SwapValueIndex(2, 3);
    EXPECT_EQ(E->Count(), 4);
    EXPECT_EQ(E->Get(3), 40);
    // Deleting point 0 shifts both lists left. Values 1,2,4,3 become 2,4,3, and the 40 moves to
    // index 2.
    P->Delete(0);
    EXPECT_EQ(E->Get(2), 40);
    EXPECT_EQ(P->GetyValue(2), 3);
    // Clearing the series empties its slice list too.
    P->Clear();
    EXPECT_EQ(E->Count(), 0);
}

TEST_F(PieGeometry, SeveralPiesShareTheChartRectangle) {
    struct Case {
        Integer Pies;
        Integer Cols, Rows;
    } Cases[] = {{2, 1, 2},  {3, 2, 2},  {4, 2, 2},  {5, 2, 3},
                 {9, 3, 4},  {10, 3, 4}, {16, 4, 4}, {25, 5, 6}};
    for (const Case& C : Cases) {
        std::vector<TPieSeries*> Pies;
        for (Integer I = 0; I < C.Pies; ++I)
            Pies.push_back(NewPie({1}));
        Chart->ChartRect = TRect{0, 0, 600, 600};
        const Integer W = 600 / C.Cols, H = 600 / C.Rows;
        for (Integer I = 0; I < C.Pies; ++I) {
            const TRect Cell = Pies[I]->MultiPieCell(Chart->ChartRect);
            const Integer L = (I % C.Cols) * W, T = (I / C.Cols) * H;
            EXPECT_EQ(Cell, (TRect{L, T, L + W, T + H})) << C.Pies << " pies, pie " << I;
        }
        // The chart rectangle is the cell only while the pie draws.
        const TRect Last = Pies.back()->MultiPieCell(Chart->ChartRect);
        Pies.back()->DoBeforeDrawValues();
        EXPECT_LE(Pies.back()->CircleBounds.Bottom, Last.Bottom);
        EXPECT_GE(Pies.back()->CircleBounds.Top, Last.Top);
        // DoAfterDrawValues puts the whole rectangle back.
        Pies.back()->DoAfterDrawValues();
        EXPECT_EQ(Chart->ChartRect, (TRect{0, 0, 600, 600}));
        // An inactive pie leaves its cell to the others; mpDisabled uses the whole rectangle.
        Pies[0]->SetActive(false);
        if (C.Pies == 3) {
            // With pie 0 inactive, two active pies form one column of two rows, and pie 2 moves to
            // the lower half.
            EXPECT_EQ(Pies[2]->MultiPieCell(Chart->ChartRect), (TRect{0, 300, 600, 600}));
            Pies[2]->SetMultiPie(mpDisabled);
            EXPECT_EQ(Pies[2]->MultiPieCell(Chart->ChartRect), (TRect{0, 0, 600, 600}));
        }
        Chart->FreeAllSeries();
    }
}

TEST_F(PieGeometry, PaintersOrderFromTopToBottom) {
    TPieSeries* P = NewPie({1, 1, 1, 1});
    Prepare(P);
    // Slices centred at 45, 135, 225 and 315 degrees: the upper two before the lower two.
    EXPECT_EQ(P->CompareSlice(0, 1), 0);
    EXPECT_LT(P->CompareSlice(0, 2), 0);
    EXPECT_LT(P->CompareSlice(1, 3), 0);
    EXPECT_EQ(P->CompareSlice(2, 3), 0);
    P->SetRotationAngle(45); // now 90, 180, 270, 0 (= 360)
    // After rotating by 45 the middles are 90, 180, 270 and 360. The slices at 180 and 360 are
    // level, so they compare equal.
    EXPECT_LT(P->CompareSlice(0, 1), 0);
    EXPECT_LT(P->CompareSlice(1, 2), 0);
    EXPECT_EQ(P->CompareSlice(1, 3), 0);
}

TEST_F(PieGeometry, ClickedSliceAtAPixel) {
    TPieSeries* P = NewPie({1, 1, 1, 1});
    P->GetShadow()->SetVisible(false);
    // With no angles computed yet, no pixel finds a slice.
    EXPECT_EQ(P->CalcClickedPie(120, 90, false), -1); // before the first drawing
    // The view is set flat, so hits are tested against a plain circle of radius 100 around (100,
    // 100).
    Chart->SetView3D(false);
    Prepare(P);
    struct Case {
        TPoint At;
        Integer Slice;
    } Cases[] = {{{150, 60}, 0},  {{60, 60}, 1},  {{60, 140}, 2},  {{150, 140}, 3},
                 {{199, 100}, 3}, {{10, 10}, -1}, {{300, 100}, -1}};
    // (199, 100) is level with the centre at angle 0, and counts as the last slice, which ends at
    // 2pi. (10, 10) lies about 127 from the centre, outside the radius.
    for (const Case& C : Cases)
        EXPECT_EQ(P->CalcClickedPie(C.At.X, C.At.Y, false), C.Slice) << C.At.X << "," << C.At.Y;
    // An exploded slice is found where it was moved to.
    P->ExplodePercents()->Put(0, 50);
    P->SplitSlices = true;
    // Slice 0 moves 50 along 45 degrees to centre about (135, 65). (190, 10) is about 78 from that
    // centre, but about 127 from the unmoved one.
    EXPECT_EQ(P->CalcClickedPie(190, 10, true), 0);
    EXPECT_EQ(P->CalcClickedPie(190, 10, false), -1);
}

TEST_F(PieGeometry, MarkPositionsAroundThePie) {
    TPieSeries* P = NewPie({1, 1, 1, 1});
    Prepare(P); // centre (100, 100), radius 100; slice 0 centred at 45, slice 2 at 225 degrees
    struct Case {
        const char* Name;
        Integer Slice;
        bool VertCenter;
        Integer Leg;
        TPoint From, To, LeftTop;
        bool HasMid;
        TPoint Mid;
    } Cases[] = {
        {"upper right", 0, false, 0, {171, 29}, {176, 24}, {176, 14}, false, {0, 0}},
        {"lower left", 2, false, 0, {29, 171}, {24, 176}, {-6, 176}, false, {0, 0}},
        {"vertically centred", 0, true, 0, {171, 29}, {176, 19}, {176, 14}, false, {0, 0}},
        {"leg pushes the box out", 0, true, 20, {171, 29}, {196, 19}, {196, 14}, true, {171, 19}},
        {"leg on the left", 2, false, 10, {29, 171}, {19, 176}, {-11, 176}, true, {29, 176}},
        {"long arrow keeps its leg",
         0,
         false,
         3,
         {171, 29},
         {241, -41},
         {241, -51},
         true,
         {238, -41}},
    };
    for (const Case& C : Cases) {
        P->GetPieMarks()->SetVertCenter(C.VertCenter);
        P->GetPieMarks()->SetLegSize(C.Leg);
        TSeriesMarkPosition Pos;
        Pos.Width = 30;
        Pos.Height = 10;
        // The long-arrow case passes an arrow length of 100; the others pass 8. In the first case,
        // the rim point at 45 degrees is (171, 29), and 8 more along it reaches (176, 24). The box
        // top is 24 - 10 = 14.
        P->CalcMarkPosition(C.Slice, C.Leg == 3 ? 100 : 8, 0, &Pos);
        EXPECT_TRUE(Pos.ArrowFix) << C.Name;
        EXPECT_EQ(Pos.ArrowFrom, C.From) << C.Name;
        EXPECT_EQ(Pos.ArrowTo, C.To) << C.Name;
        EXPECT_EQ(Pos.LeftTop, C.LeftTop) << C.Name;
        EXPECT_EQ(Pos.HasMid, C.HasMid) << C.Name;
        if (C.HasMid) {
            EXPECT_EQ(Pos.MidPoint, C.Mid) << C.Name;
        }
    }
    // Exploded slices carry their marks outward; Distance moves both ends.
    P->ExplodePercents()->Put(0, 50);
    TSeriesMarkPosition Pos;
    P->GetPieMarks()->SetLegSize(0);
    // Slice 0 is exploded 50 percent and the distance is 10. 150 + 10 = 160 along 45 degrees gives
    // 113, and adding the arrow length 8 gives 168, which is 119.
    P->CalcMarkPosition(0, 8, 10, &Pos);
    EXPECT_EQ(Pos.ArrowFrom, TPoint(100 + 113, 100 - 113));
    EXPECT_EQ(Pos.ArrowTo, TPoint(100 + 119, 100 - 119));
}

TEST_F(PieGeometry, PieAppliesItsViewWhileActive) {
    TView3DOptions* V = Chart->View3DOptions();
    V->SetElevation(345);
    V->SetRotation(345);
    V->SetPerspective(15);
    TPieSeries* P = NewPie({1});
    // Adding the pie already changes the chart's view: a 345 elevation reads as 315, rotation as
    // 360, perspective as 0.
    EXPECT_FALSE(V->Orthogonal());
    EXPECT_EQ(V->GetElevation(), 315);
    EXPECT_EQ(V->GetRotation(), 360);
    EXPECT_EQ(V->GetPerspective(), 0);
    // Deactivating puts back the chart's own view and drops the saved copy; reactivating applies
    // the pie's view again.
    P->SetActive(false);
    EXPECT_TRUE(V->Orthogonal());
    EXPECT_EQ(V->GetElevation(), 345);
    EXPECT_EQ(P->SavedView3DOptions(), nullptr);
    P->SetActive(true);
    EXPECT_EQ(V->GetElevation(), 315);
    delete P; // freeing the pie gives the chart its own view back
    EXPECT_EQ(V->GetRotation(), 345);
    EXPECT_EQ(V->GetPerspective(), 15);
}

TEST_F(PieGeometry, BadValuesGiveFiniteAngles) {
    TPieSeries* P = NewPie({3, 0, -2, 5});
    // NaN and infinity are written straight into the list, bypassing Add.
    P->GetPieValues()->Value[1] = NAN;
    P->GetPieValues()->Value[3] = INFINITY;
    P->GetOtherSlice()->SetStyle(poBelowPercent);
    P->GetOtherSlice()->SetValue(50);
    Chart->ChartRect = TRect{0, 0, 10, 10};
    // The same bad values are checked with a grouped slice by percent and with none.
    for (TPieOtherStyle Style : {poBelowPercent, poNone}) {
        P->GetOtherSlice()->SetStyle(Style);
        Prepare(P);
        for (const TPieAngle& A : P->Angles()) {
            EXPECT_TRUE(std::isfinite(A.StartAngle) && std::isfinite(A.EndAngle));
            EXPECT_LE(A.EndAngle, 2 * M_PI);
        }
    }
    // The 10 x 10 rectangle gives radius 5.
    EXPECT_EQ(P->RadiusX, 5);
    P->ExplodePercents()->Put(0, 1000);
    P->SplitSlices = true;
    Integer DX, DY;
    P->CalcExplodedOffset(0, DX, DY);
    // 1000 percent of radius 5 is 50, so the offset stays within that.
    EXPECT_LE(std::abs(DX), 50);
    EXPECT_LE(std::abs(DY), 50);

    // Ten thousand slices share the circle in order.
    TPieSeries* Many = NewPie({});
    for (int I = 0; I < 10000; ++I)
        Many->Add(1 + I % 7);
    Prepare(Many);
    ASSERT_EQ(Many->Angles().size(), 10000u);
    for (int I = 1; I < 10000; ++I)
        ASSERT_EQ(Many->Angles()[I].StartAngle, Many->Angles()[I - 1].EndAngle);
    EXPECT_EQ(Many->Angles().back().EndAngle, 2 * M_PI);
}

TEST_F(PieGeometry, AxesScalesAreLeftAlone) {
    TPieSeries* P = NewPie({1000, -5});
    Chart->GetLeftAxis()->SetMinMax(2, 9);
    // The pie reports the left axis's fixed range of 2..9, not its data of -5 and 1000.
    EXPECT_EQ(P->MaxYValue(), 9);
    EXPECT_EQ(P->MinYValue(), 2);
}

TEST_F(PieGeometry, SampleValuesAreLabelledSlices) {
    TPieSeries* P = NewPie({});
    // A count of 0 still gives eight points.
    P->FillSampleValues(0);
    ASSERT_EQ(P->Count(), 8);
    // Ten labels: the last two repeat the first two. This is what the ten-point fill below expects
    // at indexes 8 and 9.
    const char* const Labels[] = {"Cars",      "Phones", "Tables", "Monitors", "Lamps",
                                  "Keyboards", "Bikes",  "Chairs", "Cars",     "Phones"};
    for (Integer I = 0; I < P->Count(); ++I) {
        EXPECT_EQ(P->GetXLabel(I), Labels[I]) << I;
        const double V = P->GetyValue(I);
        EXPECT_TRUE(V >= 1 && V <= 1000 && V == std::floor(V)) << I << ": " << V;
    }
    // More than eight start the labels again.
    P->FillSampleValues(10);
    ASSERT_EQ(P->Count(), 10);
    EXPECT_EQ(P->GetXLabel(8), Labels[8]);
    EXPECT_EQ(P->GetXLabel(9), Labels[9]);
}

TEST_F(PieGeometry, GalleryLooksAndStyles) {
    TPieSeries* P = NewPie({});
    std::vector<String> Names;
    P->CreateSubGallery([&](const String& Name) { Names.push_back(Name); });
    EXPECT_EQ(Names, (std::vector<String>{"Normal", "Patterns", "Exploded", "Shadow", "Marks",
                                          "Semi Pie", "No Border", "Dark Border"}));

    // PrepareForGallery(false) fills eight points and sets the chart's 3D depth, marks and view as
    // checked below. Passing true turns ColorEachPoint on.
    P->PrepareForGallery(false);
    EXPECT_EQ(P->Count(), 8);
    EXPECT_EQ(Chart->GetChart3DPercent(), 75);
    EXPECT_EQ(P->GetMarks()->GetArrowLength(), 0);
    EXPECT_EQ(P->GetMarks()->GetDrawEvery(), 1);
    EXPECT_TRUE(P->GetCircleGradient()->Visible());
    EXPECT_FALSE(P->GetColorEachPoint());
    EXPECT_FALSE(Chart->View3DOptions()->Orthogonal());
    EXPECT_EQ(Chart->View3DOptions()->GetRotation(), 0);
    EXPECT_EQ(Chart->View3DOptions()->GetElevation(), 305);
    P->PrepareForGallery(true);
    EXPECT_TRUE(P->GetColorEachPoint());

    const struct {
        Integer Index;
        std::function<bool(TPieSeries*)> Applied;
    } Styles[] = {
        {1, [](TPieSeries* S) { return S->GetUsePatterns() && !S->GetCircleGradient()->Visible(); }},
        {2, [](TPieSeries* S) { return S->GetExplodeBiggest() == 30; }},
        {3,
         [](TPieSeries* S) {
             return S->GetShadow()->GetHorizSize() == 10 && S->GetShadow()->GetVertSize() == 10;
         }},
        {4,
         [](TPieSeries* S) {
             return S->GetMarks()->Visible() && S->Count() == 2 && S->GetyValue(0) == 30 &&
                    S->GetXLabel(0) == "A" && S->GetyValue(1) == 70 && S->GetXLabel(1) == "B";
         }},
        {5, [](TPieSeries* S) { return S->GetAngleSize() == 180; }},
        {6, [](TPieSeries* S) { return !S->GetPiePen()->Visible(); }},
        {7, [](TPieSeries* S) { return S->GetDarkPen() == 32; }},
    };
    for (const auto& Style : Styles) {
        // The circle gradient is forced visible on each new pie, so style 1 shows that it turns
        // the gradient off. The first check proves each style is not already in effect.
        TPieSeries* S = NewPie({});
        S->PrepareForGallery(true);
        S->GetCircleGradient()->SetVisible(true);
        EXPECT_FALSE(Style.Applied(S)) << Style.Index;
        // SetSubGallery is called through P, but the style goes onto S, the series passed to it.
        P->SetSubGallery(S, Style.Index);
        EXPECT_TRUE(Style.Applied(S)) << Style.Index;
    }
}

} // namespace

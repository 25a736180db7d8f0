// The surface's side walls (which walls before and which after the cells, sections left out
// for missing edge points) and the water-fall rendering (segments, top lines, water lines),
// the water-fall series' assign rules, and pictures of both.
#include "chart/series/ZelSurfa.h"
#include "chart/canvas/ZeCanvas.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "tests/chart/HostedChartFixture.h"
#include "tests/common/TestPictures.h"

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the 3D shapes the series asks for while Active (axes and walls are not counted).
class TShapeCountingCanvas : public TZelCanvas3D {
public:
    using TZelCanvas3D::LineWithZ;
    using TZelCanvas3D::PlaneWithZ;
    // Set only while TRecording::DrawAllValues runs, so the counters see just the shapes requested
    // between the start and end of the series' own drawing.
    bool Active = false;
    int Planes = 0, Lines = 0, VertLines = 0, Pixels = 0, Fours = 0;
    // Clears the counters but leaves Active alone; Draw calls this before each chart draw so the
    // counts always describe a single draw.
    void Reset() { Planes = Lines = VertLines = Pixels = Fours = 0; }
    void PlaneWithZ(const TPoint& P1, const TPoint& P2, const TPoint& P3, const TPoint& P4,
                    Integer Z) override {
        // A bool adds as 0 or 1, so the count only grows while Active. The call is always
        // forwarded so the picture is still drawn.
        Planes += Active;
        TZelCanvas3D::PlaneWithZ(P1, P2, P3, P4, Z);
    }
    void LineWithZ(Integer X0, Integer Y0, Integer X1, Integer Y1, Integer Z) override {
        Lines += Active;
        TZelCanvas3D::LineWithZ(X0, Y0, X1, Y1, Z);
    }
    void VertLine3D(Integer X, Integer Top, Integer Bottom, Integer Z) override {
        VertLines += Active;
        TZelCanvas3D::VertLine3D(X, Top, Bottom, Z);
    }
    void SetPixel3D(Integer X, Integer Y, Integer Z, TColor Color) override {
        Pixels += Active;
        TZelCanvas3D::SetPixel3D(X, Y, Z, Color);
    }
    // Counted apart from PlaneWithZ; the water-fall cases expect this count to stay 0.
    void PlaneFour3D(TPoint (&Points)[4], Integer Z0, Integer Z1) override {
        Fours += Active;
        TZelCanvas3D::PlaneFour3D(Points, Z0, Z1);
    }
};

// Remembers the side sections with the number of cells drawn before each.
template <class Base> class TRecording : public Base {
public:
    explicit TRecording(TComponent* AOwner) : Base(AOwner) {}
    // Top0 and Top1 are the first and last corners passed to DrawSidePortion and Bottom0 is the
    // second. CellsBefore is the number of DrawCell calls made before the section, so 0 means the
    // section came ahead of every cell.
    struct Section {
        TPoint Top0, Top1, Bottom0;
        Integer Z0, Z1;
        size_t CellsBefore;
    };
    // Both records are reset at the start of each draw, so after a Draw they hold only that draw's
    // cells and sections.
    void DrawAllValues() override {
        Cells = 0;
        Sections.clear();
        // Rec stays null until Make links it after construction, so the check keeps the wrapper
        // usable on its own.
        if (Rec != nullptr) Rec->Active = true;
        Base::DrawAllValues();
        if (Rec != nullptr) Rec->Active = false;
    }
    void DrawCell(Integer X, Integer Z) override {
        ++Cells;
        Base::DrawCell(X, Z);
    }
    void DrawSidePortion(TPoint (&P)[4], Integer Z0, Integer Z1) override {
        // Stored in Section's field order: P[0], P[3], P[1], then the two depths and the running
        // cell count.
        Sections.push_back({P[0], P[3], P[1], Z0, Z1, Cells});
        Base::DrawSidePortion(P, Z0, Z1);
    }
    TShapeCountingCanvas* Rec = nullptr;
    size_t Cells = 0;
    std::vector<Section> Sections;
};

class WaterFall : public GridChartFixture {
protected:
    void SetUp() override {
        GridChartFixture::SetUp();
        // The counting canvas becomes the chart's internal canvas, so every 3D shape the series
        // asks for passes through its overrides.
        Rec = new TShapeCountingCanvas();
        Chart->SetInternalCanvas(Rec);
    }
    // Adds a recording series of type T to the chart and links it to the fixture's counting canvas
    // so its draws switch the counters on.
    template <class T> TRecording<T>* Make() {
        auto* S = new TRecording<T>(Chart.get());
        Chart->AddSeries(S);
        S->GetMarks()->SetVisible(false);
        S->Rec = Rec;
        return S;
    }
    // An N x M grid at X 1..N and Z 1..M with heights that vary in both directions.
    static void Grid(TSurfaceSeries* S, Integer N, Integer M) {
        // Height is 3 + X % 3 + Z. For example (1, 1) gives 5, (3, 1) gives 4 and (2, 3) gives 8.
        // The lowest height is 4, at X = 3 on row 1.
        for (Integer Z = 1; Z <= M; ++Z)
            for (Integer X = 1; X <= N; ++X)
                S->AddXYZ(X, 3 + X % 3 + Z, Z);
    }
    // Perspective, non-orthogonal view; every test passes the rotation, and the elevation defaults
    // to 345.
    void View(Integer Rotation, Integer Elevation = 345) {
        TView3DOptions* O = Chart->View3DOptions();
        O->SetOrthogonal(false);
        O->SetRotation(Rotation);
        O->SetElevation(Elevation);
        O->SetPerspective(15);
    }
    void Draw() {
        Rec->Reset();
        DrawChart();
    }
    // Every picture this file saves gets the "waterfall_" prefix.
    void Save(const std::string& Name) { SaveTestPicture(Bmp.get(), "waterfall_" + Name); }

    TShapeCountingCanvas* Rec = nullptr;
};

} // namespace

namespace {

// The walls drawn before the cells and after them, as letters: L(eft, column 1), R(ight,
// last column), F(ront, row 1), B(ack, last row), each once per pass.
std::pair<std::string, std::string> WallsOf(TRecording<TSurfaceSeries>* S, Integer N) {
    // Sorts each recorded section into a wall letter and into the before or after pass. Letters
    // not yet seen in that pass are appended in drawing order.
    std::string Before, After;
    // Screen X of the first and last column. With the X axis inverted, XFirst is still column 1,
    // so L always means column 1 wherever it appears on screen.
    const Integer XFirst = S->HorizAxisInUse()->CalcXPosValue(1);
    const Integer XLast = S->HorizAxisInUse()->CalcXPosValue(N);
    for (const auto& P : S->Sections) {
        char Wall = '?';
        // Equal top X means the section runs in depth along one column (left or right wall).
        // Otherwise equal depths mean it runs along a row: front when at CalcZPos(0), else back.
        if (P.Top0.X == P.Top1.X)
            Wall = P.Top0.X == XFirst ? 'L' : P.Top0.X == XLast ? 'R' : '?';
        else if (P.Z0 == P.Z1)
            Wall = P.Z0 == S->CalcZPos(0) ? 'F' : 'B';
        // A section drawn before any cell belongs to the before pass; everything else belongs to
        // after.
        std::string& Pass = P.CellsBefore == 0 ? Before : After;
        if (Pass.find(Wall) == std::string::npos) Pass += Wall;
    }
    return {Before, After};
}

TEST_F(WaterFall, SideWallsBeforeAndAfterTheCells) {
    auto* S = Make<TSurfaceSeries>();
    Grid(S, 4, 3);
    S->GetSideBrush()->SetStyle(bsSolid);
    S->GetSideBrush()->SetColor(clSilver);
    // The walls facing away from the viewer come before the cells, the others after them.
    const struct {
        Integer Rotation;
        bool InvertX, InvertZ;
        const char *Before, *After;
    } Cases[] = {
        {345, false, false, "LB", "RF"}, {20, false, false, "RB", "LF"},
        {100, false, false, "RF", "LB"}, {200, false, false, "LF", "RB"},
        {345, true, false, "RB", "LF"},  {345, false, true, "LF", "RB"},
    };
    for (const auto& C : Cases) {
        View(C.Rotation);
        // Both inversions are set on every case, so a case never inherits the previous case's axis
        // direction.
        Chart->GetBottomAxis()->SetInverted(C.InvertX);
        Chart->GetDepthAxis()->SetInverted(C.InvertZ);
        Draw();
        const auto [Before, After] = WallsOf(S, 4);
        const std::string Name = "rotation " + std::to_string(C.Rotation) +
                                 (C.InvertX ? " inverted X" : "") + (C.InvertZ ? " inverted Z" : "");
        EXPECT_EQ(Before, C.Before) << Name;
        EXPECT_EQ(After, C.After) << Name;
        // Two sections along each depth wall, three along each row wall.
        EXPECT_EQ(S->Sections.size(), 10u) << Name;
        // Pictures are kept only for the non-inverted rotations.
        if (!C.InvertX && !C.InvertZ) Save("sides_" + std::to_string(C.Rotation));
    }
}

// By default the side brush is clear and the side lines hidden, so no section is recorded. Either
// a solid brush or visible lines alone brings back all 10.
TEST_F(WaterFall, SideWallsNeedAFillOrAnOutline) {
    auto* S = Make<TSurfaceSeries>();
    Grid(S, 4, 3);
    View(345);
    Draw();
    EXPECT_TRUE(S->Sections.empty());
    S->GetSideLines()->SetVisible(true);
    Draw();
    EXPECT_EQ(S->Sections.size(), 10u);
    S->GetSideLines()->SetVisible(false);
    S->GetSideBrush()->SetStyle(bsSolid);
    Draw();
    EXPECT_EQ(S->Sections.size(), 10u);
    S->GetSideBrush()->SetStyle(bsClear);
    Draw();
    EXPECT_TRUE(S->Sections.empty());
}

TEST_F(WaterFall, MissingEdgePointLeavesOutItsSections) {
    auto* S = Make<TSurfaceSeries>();
    // 4 x 3 without the point at (2, 1) on the front edge.
    for (Integer Z = 1; Z <= 3; ++Z)
        for (Integer X = 1; X <= 4; ++X)
            if (X != 2 || Z != 1) S->AddXYZ(X, 3 + X % 3 + Z, Z);
    S->GetSideBrush()->SetStyle(bsSolid);
    View(345);
    Draw();
    // The front wall loses its sections from (1, 1) to (2, 1) and from (2, 1) to (3, 1): 10 - 2 =
    // 8.
    EXPECT_EQ(S->Sections.size(), 8u);
    Integer FrontSections = 0;
    for (const auto& P : S->Sections)
        if (P.Z0 == P.Z1 && P.Z0 == S->CalcZPos(0)) ++FrontSections;
    EXPECT_EQ(FrontSections, 1);  // only (4, 1) to (3, 1)
}

TEST_F(WaterFall, NoNumberHeightsLeaveOutTheirSections) {
    auto* S = Make<TSurfaceSeries>();
    Grid(S, 4, 3);
    // The first point, at (1, 1), a corner of the left and the front wall.
    S->YValues()->Value[0] = std::numeric_limits<double>::quiet_NaN();
    S->YValues()->Modified = true;
    S->GetSideBrush()->SetStyle(bsSolid);
    View(345);
    Draw();
    // The corner's left-wall section to (1, 2) and front-wall section to (2, 1) are both dropped:
    // 10 - 2 = 8.
    EXPECT_EQ(S->Sections.size(), 8u);
    // The walls still reach down to the lowest height that is a number.
    const Integer Base = S->VertAxisInUse()->CalcYPosValue(4);
    for (const auto& P : S->Sections)
        EXPECT_EQ(P.Bottom0.Y, Base);
}

TEST_F(WaterFall, SegmentsLinesAndWaterLines) {
    auto* S = Make<TWaterFallSeries>();
    Grid(S, 4, 3);
    S->GetWaterLines()->SetVisible(false);
    View(345);
    const struct {
        const char* Name;
        bool Wire, Dots, WaterLines;
        // Expected shape counts for one draw of the 4 x 3 grid, as 3 rows of 3 segments.
        int Planes, Lines, VertLines, Pixels;
    } Cases[] = {
        // 3 curtains of 3 segments, each with its top line.
        {"solid", false, false, false, 9, 9, 0, 0},
        // Two water lines per segment: shared points get one from each neighbour.
        {"water_lines", false, false, true, 9, 9, 18, 0},
        {"wire", true, false, true, 0, 9, 18, 0},
        {"dots", false, true, false, 0, 0, 0, 36},
    };
    // Each case sets all three modes, so the result does not depend on the order of the cases.
    for (const auto& C : Cases) {
        S->SetWireFrame(C.Wire);
        S->SetDotFrame(C.Dots);
        S->GetWaterLines()->SetVisible(C.WaterLines);
        Draw();
        EXPECT_EQ(S->Cells, 9u) << C.Name;  // every row, each pair of neighbouring columns
        EXPECT_EQ(Rec->Planes, C.Planes) << C.Name;
        EXPECT_EQ(Rec->Lines, C.Lines) << C.Name;
        EXPECT_EQ(Rec->VertLines, C.VertLines) << C.Name;
        // 36 pixels is 4 for each of the 9 cells.
        EXPECT_EQ(Rec->Pixels, C.Pixels) << C.Name;
        EXPECT_EQ(Rec->Fours, 0) << C.Name;
    }
}

TEST_F(WaterFall, DepthSortedWalkDrawsEveryRow) {
    auto* S = Make<TWaterFallSeries>();
    Grid(S, 4, 3);
    // With hidden cells on, the rows are walked in depth order. Rotations 0, 180 and 345 check
    // that every row is still reached whichever end lies nearest the viewer.
    S->SetHideCells(true);
    for (Integer R : {0, 180, 345}) {
        View(R);
        Draw();
        EXPECT_EQ(S->Cells, 9u) << R;
        EXPECT_EQ(Rec->Planes, 9) << R;
    }
}

TEST_F(WaterFall, MissingPointLeavesOutItsSegments) {
    auto* S = Make<TWaterFallSeries>();
    for (Integer Z = 1; Z <= 3; ++Z)
        for (Integer X = 1; X <= 4; ++X)
            if (X != 2 || Z != 2) S->AddXYZ(X, 3 + X % 3 + Z, Z);
    View(345);
    Draw();
    // The middle row loses its segments from X 1 to 2 and from 2 to 3, leaving 9 - 2 = 7 segments
    // and 7 top lines.
    EXPECT_EQ(Rec->Planes, 7);
    EXPECT_EQ(Rec->Lines, 7);
}

TEST_F(WaterFall, AssignKeepsTheTargetsMode) {
    auto* W = Make<TWaterFallSeries>();
    auto* Plain = Make<TSurfaceSeries>();
    EXPECT_TRUE(W->GetWaterFall());
    EXPECT_FALSE(Plain->GetWaterFall());
    W->GetWaterLines()->SetColor(clRed);
    W->GetSideBrush()->SetStyle(bsSolid);
    W->SetWireFrame(true);
    // Wire frame, water-line colour and side brush copy across, but the target keeps its own
    // water-fall flag.
    Plain->Assign(W);
    EXPECT_FALSE(Plain->GetWaterFall());
    EXPECT_TRUE(Plain->GetWireFrame());
    EXPECT_EQ(Plain->GetWaterLines()->GetColor(), clRed);
    EXPECT_EQ(Plain->GetSideBrush()->GetStyle(), bsSolid);

    auto* Other = Make<TWaterFallSeries>();
    // Even a water-fall series with the flag turned off does not clear it on the target.
    Other->SetWaterFall(false);
    W->Assign(Other);
    EXPECT_TRUE(W->GetWaterFall());
    W->Assign(Plain);
    EXPECT_TRUE(W->GetWaterFall());
}

TEST_F(WaterFall, OddGridsDrawWithoutFault) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* Name;
        std::vector<std::array<double, 3>> Points;  // X, Y, Z
        // Planes counted in the last draw (rotation 200) for the water-fall kind.
        int Segments;  // water-fall curtains drawn
    } Cases[] = {
        {"one point", {{1, 5, 1}}, 0},
        {"one row", {{1, 5, 1}, {2, 6, 1}, {3, 4, 1}}, 2},
        {"one column", {{1, 5, 1}, {1, 6, 2}, {1, 4, 3}}, 0},
        {"all equal", {{1, 5, 1}, {2, 5, 1}, {1, 5, 2}, {2, 5, 2}}, 2},
        {"duplicate position", {{1, 5, 1}, {2, 6, 1}, {2, 7, 1}, {1, 5, 2}, {2, 6, 2}}, 2},
        {"no number", {{1, NaN, 1}, {2, 6, 1}, {3, 4, 1}, {1, 5, 2}, {2, NaN, 2}, {3, 4, 2}}, 1},
        {"no number depth", {{1, 5, 1}, {2, 6, 1}, {1, 5, NaN}, {2, 6, 2}}, 1},
    };
    for (const auto& C : Cases) {
        for (bool Water : {false, true}) {
            // A fresh series for every case and kind, so points never mix between cases.
            TSurfaceSeries* S = Water ? static_cast<TSurfaceSeries*>(Make<TWaterFallSeries>())
                                      : Make<TSurfaceSeries>();
            S->GetSideBrush()->SetStyle(bsSolid);
            S->GetSideLines()->SetVisible(true);
            for (const auto& P : C.Points)
                S->AddXYZ(P[0], P[1], P[2]);
            for (Integer R : {345, 200}) {
                View(R);
                EXPECT_NO_THROW(Draw()) << C.Name;
            }
            if (Water) {
                EXPECT_EQ(Rec->Planes, C.Segments) << C.Name;
            }
            // The series is taken off the chart before it is deleted, so the next case draws only
            // its own series.
            Chart->RemoveSeries(S);
            delete S;
        }
    }
}

TEST_F(WaterFall, SubGalleryEntries) {
    auto* W = Make<TWaterFallSeries>();
    std::vector<String> Names;
    W->CreateSubGallery([&](const String& Name) { Names.push_back(Name); });
    // Seven entries in this order; the cases below apply indices 2 to 6.
    EXPECT_EQ(Names, (std::vector<String>{"Normal", "Color Range", "Wireframe", "Dot Frame",
                                          "Sides", "No Border", "No Lines"}));
    // Each entry applied to a fresh water-fall.
    const struct {
        Integer Index;
        bool Wire, Dots, Sides, Border, WaterLines;
    } Cases[] = {
        {2, true, false, false, true, true},  {3, false, true, false, true, true},
        {4, false, false, true, true, true},  {5, false, false, false, false, true},
        {6, false, false, false, true, false},
    };
    for (const auto& C : Cases) {
        // A new series per entry, so each check sees one entry applied to default settings.
        auto* S = Make<TWaterFallSeries>();
        S->SetSubGallery(S, C.Index);
        EXPECT_EQ(S->GetWireFrame(), C.Wire) << C.Index;
        EXPECT_EQ(S->GetDotFrame(), C.Dots) << C.Index;
        EXPECT_EQ(S->ShouldDrawSides(), C.Sides) << C.Index;
        EXPECT_EQ(S->GetPen()->Visible(), C.Border) << C.Index;
        EXPECT_EQ(S->GetWaterLines()->Visible(), C.WaterLines) << C.Index;
    }
}

// Each rendering changes what is drawn: the filled water-fall's cells take the colour range,
// its wire frame fills none, transparency lets the background through, and side walls add to
// a surface at every rotation.
TEST_F(WaterFall, Pictures) {
    auto* S = Make<TWaterFallSeries>();
    S->AddSampleValues(20);
    S->GetWaterLines()->SetColor(clGray);
    View(345, 340);
    // Drawing with the series inactive gives the background-only baseline that the later pictures
    // are compared to.
    S->SetActive(false);
    Draw();
    const std::vector<int> Empty = PixelColors(Bmp.get());
    S->SetActive(true);
    Draw();
    Save("sample");
    const std::vector<int> Solid = PixelColors(Bmp.get());
    S->SetWireFrame(true);
    Draw();
    Save("wire");
    const std::vector<int> Wire = PixelColors(Bmp.get());
    S->SetWireFrame(false);
    S->SetTransparency(40);
    Draw();
    Save("transparent");
    const std::vector<int> Transparent = PixelColors(Bmp.get());
    // The cells take the blues of the default colour range; a wire frame fills none.
    auto Blue = [](int C) {
        // Channels are read with red in the low byte, then green, then blue. For example 0xC04020
        // gives R 32, G 64, B 192, which counts as blue.
        const int R = C & 0xFF, G = (C >> 8) & 0xFF, B = (C >> 16) & 0xFF;
        return B > R + 40 && B > G + 40;
    };
    const int SolidArea = DifferentPixels(Empty, Solid);
    EXPECT_GT(SolidArea, W * H / 10);
    EXPECT_GT(CountPixels(Solid, Blue), W * H / 10);
    EXPECT_GT(DifferentPixels(Empty, Wire), W * H / 20);
    EXPECT_EQ(CountPixels(Wire, Blue), 0) << "a wire frame fills no cells";
    // Transparency must change at least a quarter of the solid area compared with both the solid
    // picture and the empty background.
    EXPECT_GT(DifferentPixels(Solid, Transparent), SolidArea / 4);
    EXPECT_GT(DifferentPixels(Empty, Transparent), SolidArea / 4);
    // The water-fall is emptied and then made inactive, so the side-wall pictures show only the
    // surface.
    S->Clear();

    auto* Sides = Make<TSurfaceSeries>();
    S->SetActive(false);
    Sides->AddSampleValues(12);
    Sides->GetSideBrush()->SetColor(clSilver);
    for (Integer R : {345, 30, 200}) {
        SCOPED_TRACE(R);
        View(R, 340);
        // At each rotation a picture without walls is drawn first; turning on the solid brush and
        // side lines must then change more than 100 pixels.
        Sides->GetSideBrush()->SetStyle(bsClear);
        Sides->GetSideLines()->SetVisible(false);
        Draw();
        const std::vector<int> Plain = PixelColors(Bmp.get());
        Sides->GetSideBrush()->SetStyle(bsSolid);
        Sides->GetSideLines()->SetVisible(true);
        Draw();
        Save("surface_sides_" + std::to_string(R));
        EXPECT_GT(DifferentPixels(Plain, PixelColors(Bmp.get())), 100);
    }
}

} // namespace

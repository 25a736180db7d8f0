// The tower series drawn by a chart: the solid each style asks the canvas for, the tower
// sizes and base levels, the back-to-front order in every view quadrant, clicks that agree
// with what the picture shows, null points, bad input, and pictures of every style.
#include "chart/core/engine/VisualsList.h"
#include "chart/core/procs/HitTests.h"
#include "chart/series/ZelSurfa.h"
#include "chart/series/Series.h"
#include "platform/classes/Units.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/HostedChartFixture.h"
#include "tests/chart/LayoutText.h"
#include "tests/common/TestPictures.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The solids the series asks for (not the faces they are made of), with the canvas state
// at the call; every polygon's corners, to check that nothing lands outside the chart.
class TSolidCanvas : public TZelCanvas3D {
public:
    using TZelCanvas3D::Arrow;
    using TZelCanvas3D::Cube;
    using TZelCanvas3D::Polygon;
    // One outermost solid call: its numbers in argument order, with bools as 0 or 1; the cylinder
    // side count and brush style in force at the call; and a name for entities.
    struct Solid {
        char Kind; // C cube, W rectangle at a depth, Y lid, L cylinder, O cone, P pyramid,
                   // A arrow, E entity
        std::vector<Integer> Args;
        Integer Sides = 0;
        TBrushStyle Brush = bsSolid;
        String Name;
    };
    std::vector<Solid> Solids;
    // Filled whenever Recording is set, whatever the depth, so it also holds the faces that make
    // up each solid.
    std::vector<TPoint> Corners;
    // Set while the series draws its values (not the walls).
    bool Recording = false;

    // Every solid override records first and then raises Depth around the base call, so solids the
    // base class builds out of other solids are not recorded again; only the outermost call
    // counts.
    void Cube(Integer L, Integer R, Integer T, Integer B, Integer Z0, Integer Z1, bool Dark,
              Integer U) override {
        Record('C', {L, R, T, B, Z0, Z1, Dark});
        ++Depth;
        TZelCanvas3D::Cube(L, R, T, B, Z0, Z1, Dark, U);
        --Depth;
    }
    void RectangleWithZ(const TRect& R, Integer Z) override {
        Record('W', {R.Left, R.Top, R.Right, R.Bottom, Z});
        ++Depth;
        TZelCanvas3D::RectangleWithZ(R, Z);
        --Depth;
    }
    void RectangleY(Integer L, Integer Y, Integer R, Integer Z0, Integer Z1) override {
        Record('Y', {L, Y, R, Z0, Z1});
        ++Depth;
        TZelCanvas3D::RectangleY(L, Y, R, Z0, Z1);
        --Depth;
    }
    void Cylinder(bool V, Integer L, Integer T, Integer R, Integer B, Integer Z0, Integer Z1,
                  bool Dark) override {
        Record('L', {V, L, T, R, B, Z0, Z1, Dark});
        ++Depth;
        TZelCanvas3D::Cylinder(V, L, T, R, B, Z0, Z1, Dark);
        --Depth;
    }
    void Cone(bool V, Integer L, Integer T, Integer R, Integer B, Integer Z0, Integer Z1, bool Dark,
              Integer Percent) override {
        Record('O', {V, L, T, R, B, Z0, Z1, Dark, Percent});
        ++Depth;
        TZelCanvas3D::Cone(V, L, T, R, B, Z0, Z1, Dark, Percent);
        --Depth;
    }
    void Pyramid(bool V, Integer L, Integer T, Integer R, Integer B, Integer Z0, Integer Z1,
                 bool Dark) override {
        Record('P', {V, L, T, R, B, Z0, Z1, Dark});
        ++Depth;
        TZelCanvas3D::Pyramid(V, L, T, R, B, Z0, Z1, Dark);
        --Depth;
    }
    void Arrow(bool Filled, const TPoint& From, const TPoint& To, Integer W, Integer H, Integer Z0,
               Integer Z1, Double Percent) override {
        // The head percent is truncated to fit the integer list, so 50.0 is stored as 50.
        Record('A',
               {Filled, From.X, From.Y, To.X, To.Y, W, H, Z0, Z1, static_cast<Integer>(Percent)});
        ++Depth;
        TZelCanvas3D::Arrow(Filled, From, To, W, H, Z0, Z1, Percent);
        --Depth;
    }
    // Only an entity with a block is recorded, and the name goes onto the solid just pushed.
    void BeginEntity(const String& Name, TVisualBlock* Block) override {
        if (Block != nullptr) {
            Record('E', {});
            Solids.back().Name = Name;
        }
        TZelCanvas3D::BeginEntity(Name, Block);
    }
    void Polygon(const TPoint* P, Integer High) override {
        // High is the last index, so High + 1 corners are copied.
        if (Recording) Corners.insert(Corners.end(), P, P + High + 1);
        TZelCanvas3D::Polygon(P, High);
    }

private:
    // Drops nested calls and anything drawn outside the values phase, such as walls and axes. With
    // no canvas brush the style is taken as solid.
    void Record(char Kind, std::vector<Integer> Args) {
        if (Depth > 0 || !Recording) return;
        Solids.push_back({Kind, std::move(Args), ZelNumCylinderSides,
                          Brush != nullptr ? Brush->GetStyle() : bsSolid, String()});
    }
    Integer Depth = 0;
};

// Keeps only the colour and transparency handed to SetFormatting, so tests can check what the
// series passed; Repaint and Editor do nothing.
class TTestBlock : public TVisualBlock {
public:
    using TVisualBlock::TVisualBlock;
    void SetFormatting(TChartPen*, TChartBrush*, bool, TColor AColor, Byte ATransparency) override {
        Color = AColor;
        Transparency = ATransparency;
    }
    void Repaint() override {}
    void Editor(TComponent*, bool) override {}
    TColor Color = clNone;
    Byte Transparency = 0;
};

// The recording canvas is installed before the series is added, and the series' before and after
// value-drawing events switch recording on and off. Each test therefore sees only the towers.
class Tower : public GridChartFixture {
protected:
    void SetUp() override {
        GridChartFixture::SetUp();
        Rec = new TSolidCanvas();
        Chart->SetInternalCanvas(Rec);
        S = new TTowerSeries(Chart.get());
        Chart->AddSeries(S);
        S->GetMarks()->SetVisible(false);
        // Recording spans exactly the series' value drawing, so the back wall, floor and axes
        // never reach Solids or Corners.
        S->BeforeDrawValues = [this](TObject*) { Rec->Recording = true; };
        S->AfterDrawValues = [this](TObject*) { Rec->Recording = false; };
        View(345);
    }
    // A perspective view at the given angles; zoom 75 leaves room for tall towers at the back in
    // steep views.
    void View(Integer Rotation, Integer Elevation = 345, Integer Perspective = 0) {
        TView3DOptions* O = Chart->View3DOptions();
        O->SetOrthogonal(false);
        O->SetRotation(Rotation);
        O->SetElevation(Elevation);
        O->SetPerspective(Perspective);
        // Room for tall towers at the back in steep views.
        O->SetZoom(75);
    }
    // Both lists are cleared so each check sees only the last drawing.
    void Draw() {
        Rec->Solids.clear();
        Rec->Corners.clear();
        DrawChart();
    }
    void Save(const std::string& Name) { SaveTestPicture(Bmp.get(), "tower_" + Name); }
    TColor Pixel(Integer X, Integer Y) { return Bmp->GetCanvas()->GetPixel(X, Y); }

    // The tower geometry from the axes: X and Z the point's, Y its value, Base the level
    // it rises from, the tower HalfW wide and HalfD deep on each side.
    struct TGeometry {
        Integer L, R, Top, Bottom, Z0, Z1;
    };
    // Converts data coordinates to pixels through the chart's axes. Top is the value's pixel and
    // Bottom the base level's, so Top < Bottom when the value lies above the base, because screen
    // Y grows downward. For example, X 2 with HalfW 0.5 takes L from 1.5 and R from 2.5.
    TGeometry Expected(Double X, Double Y, Double Z, Double Base, Double HalfW = 0.5,
                       Double HalfD = 0.5) {
        TChartAxis* D = Chart->GetDepthAxis();
        return {Chart->GetBottomAxis()->CalcXPosValue(X - HalfW),
                Chart->GetBottomAxis()->CalcXPosValue(X + HalfW),
                Chart->GetLeftAxis()->CalcYPosValue(Y),
                Chart->GetLeftAxis()->CalcYPosValue(Base),
                D->CalcPosValue(Z - HalfD),
                D->CalcPosValue(Z + HalfD)};
    }
    // An N x M grid at X 1..N, Z 1..M, each point in its own colour.
    void Grid(Integer N, Integer M, const std::function<Double(Integer, Integer)>& Height) {
        // Z is the outer loop, so point index = (Z - 1) * N + X - 1; in a 3 x 3 grid index 1 is
        // (2, 1) and index 8 is (3, 3).
        for (Integer Z = 1; Z <= M; ++Z)
            for (Integer X = 1; X <= N; ++X)
                S->AddXYZ(X, Height(X, Z), Z, String(), CellColor(X, Z));
    }
    // Red grows with X and green falls with Z, so in the grids used here every cell has its own
    // colour and a pixel maps back to one point. For example, (1, 1) gives RGB(40, 170, 90).
    static TColor CellColor(Integer X, Integer Z) {
        return static_cast<TColor>(RGB(40 * X, 200 - 30 * Z, 60 + 20 * X + 10 * Z));
    }
    // The projected lid and front face of the tower of point I, as the last drawing saw it.
    void Faces(Integer I, TPoint (&Lid)[4], TPoint (&Front)[4]) {
        // CalcHalfSizes runs first so that CalcCell uses the current width and depth percentages.
        // The lid lies at the value level from front to back depth, and the front face lies at the
        // front depth from value to base.
        Integer Top, Bottom, Z0, Z1;
        S->CalcHalfSizes();
        const TRect R = S->CalcCell(I, Top, Bottom, Z0, Z1);
        TCanvas3D* C = Chart->Canvas();
        Lid[0] = C->Calculate3DPosition(R.Left, Top, Z0);
        Lid[1] = C->Calculate3DPosition(R.Right, Top, Z0);
        Lid[2] = C->Calculate3DPosition(R.Right, Top, Z1);
        Lid[3] = C->Calculate3DPosition(R.Left, Top, Z1);
        Front[0] = Lid[0];
        Front[1] = Lid[1];
        Front[2] = C->Calculate3DPosition(R.Right, Bottom, Z0);
        Front[3] = C->Calculate3DPosition(R.Left, Bottom, Z0);
    }
    // Integer average of the four corners, truncated toward zero.
    static TPoint Centre(const TPoint (&P)[4]) {
        return {(P[0].X + P[1].X + P[2].X + P[3].X) / 4, (P[0].Y + P[1].Y + P[2].Y + P[3].Y) / 4};
    }

    TSolidCanvas* Rec = nullptr;
    TTowerSeries* S = nullptr;
};

// Defaults, then every tower setting copied by Assign into a series with no owner.
TEST_F(Tower, DefaultsAndAssign) {
    EXPECT_TRUE(S->GetDark3D());
    EXPECT_EQ(S->GetPercentWidth(), 100);
    EXPECT_EQ(S->GetPercentDepth(), 100);
    EXPECT_EQ(S->GetTowerStyle(), tsCube);
    EXPECT_FALSE(S->GetUseOrigin());
    EXPECT_EQ(S->GetEditorClass(), "TTowerSeriesEditor");
    S->SetDark3D(false);
    S->SetOrigin(-2);
    S->SetPercDepth(40);
    S->SetPercWidth(60);
    S->SetTowerStyle(tsCone);
    S->SetTransparency(30);
    S->SetUseOrigin(true);
    TTowerSeries Copy(nullptr);
    Copy.Assign(S);
    EXPECT_FALSE(Copy.GetDark3D());
    EXPECT_EQ(Copy.GetOrigin(), -2);
    EXPECT_EQ(Copy.GetPercentDepth(), 40);
    EXPECT_EQ(Copy.GetPercentWidth(), 60);
    EXPECT_EQ(Copy.GetTowerStyle(), tsCone);
    EXPECT_EQ(Copy.GetTransparency(), 30);
    EXPECT_TRUE(Copy.GetUseOrigin());
    // A transparency above 100 is clamped to 100.
    S->SetTransparency(250);
    EXPECT_EQ(S->GetTransparency(), 100);
}

TEST_F(Tower, SolidOfEachStyle) {
    // Two towers in one row; the second (X 2, value 5) rises from the smallest value, 2.
    S->AddXYZ(1, 2, 1);
    S->AddXYZ(2, 5, 1);
    const struct {
        TTowerStyle Style;
        char Kind;
        Integer Sides;
    } Cases[] = {
        {tsCube, 'C', 16},  {tsRectangle, 'W', 16}, {tsCover, 'Y', 16},   {tsCylinder, 'L', 16},
        {tsArrow, 'A', 16}, {tsCone, 'O', 16},      {tsPyramid, 'P', 16}, {tsSlantCube, 'L', 4},
    };
    for (const auto& C : Cases) {
        S->SetTowerStyle(C.Style);
        Draw();
        ASSERT_EQ(Rec->Solids.size(), 2u) << C.Style;
        const auto& Got = Rec->Solids[1];
        const TGeometry G = Expected(2, 5, 1, 2);
        // The second tower rises above the base, so its value pixel lies above its base pixel.
        ASSERT_LT(G.Top, G.Bottom);
        // M is the horizontal middle of the tower and Wd its pixel width, used for the arrow's
        // shaft and head.
        const Integer M = (G.L + G.R) / 2, Wd = G.R - G.L;
        std::vector<Integer> Want;
        switch (C.Style) {
        case tsCube:
            // The final 1 is Dark3D, which is on by default.
            Want = {G.L, G.R, G.Top, G.Bottom, G.Z0, G.Z1, 1};
            break;
        case tsRectangle:
            // A flat rectangle at the middle depth of the cell.
            Want = {G.L, G.Top, G.R, G.Bottom, (G.Z0 + G.Z1) / 2};
            break;
        case tsCover:
            Want = {G.L, G.Top, G.R, G.Z0, G.Z1};
            break;
        case tsCylinder:
        case tsSlantCube:
            // Both styles are drawn as an upright cylinder with the same arguments; only the side
            // count in force during the call tells them apart.
            Want = {1, G.L, G.Top, G.R, G.Bottom, G.Z0, G.Z1, 1};
            break;
        // From the base up to the value, the head as wide as the tower and half as high.
        case tsArrow:
            // The shaft runs from (M, Bottom) up to (M, Top), with a head Wd wide and Wd / 2 high,
            // at 50 percent.
            Want = {1, M, G.Bottom, M, G.Top, Wd, Wd / 2, G.Z0, G.Z1, 50};
            break;
        // Base at the base level, tip at the value level.
        case tsCone:
            Want = {1, G.L, G.Top, G.R, G.Bottom, G.Z0, G.Z1, 1, 0};
            break;
        case tsPyramid:
            Want = {1, G.L, G.Top, G.R, G.Bottom, G.Z0, G.Z1, 1};
            break;
        default:
            break;
        }
        EXPECT_EQ(Got.Kind, C.Kind) << C.Style;
        EXPECT_EQ(Got.Args, Want) << C.Style;
        // The slant cube is a cylinder drawn while the side count is 4, and every other style sees
        // the count of 16.
        EXPECT_EQ(Got.Sides, C.Sides) << C.Style;
    }
    // The four-sided prism leaves the canvas' side count as it was.
    EXPECT_EQ(ZelNumCylinderSides, 16);
}

TEST_F(Tower, NegativeValuesHangBelowTheOrigin) {
    S->AddXYZ(1, 4, 1);
    S->AddXYZ(2, -3, 1);
    S->SetUseOrigin(true);
    S->SetOrigin(0);
    S->SetDark3D(false);
    const struct {
        TTowerStyle Style;
        char Kind;
    } Cases[] = {{tsCube, 'C'}, {tsArrow, 'A'}, {tsCone, 'O'}, {tsPyramid, 'P'}};
    for (const auto& C : Cases) {
        S->SetTowerStyle(C.Style);
        Draw();
        ASSERT_EQ(Rec->Solids.size(), 2u);
        // With UseOrigin the base is the origin 0, so the tower of -3 hangs from the zero level.
        const TGeometry G = Expected(2, -3, 1, 0);
        ASSERT_GT(G.Top, G.Bottom); // the value lies below the zero level
        const Integer M = (G.L + G.R) / 2, Wd = G.R - G.L;
        std::vector<Integer> Want;
        switch (C.Style) {
        case tsCube:
            // The cube gets the higher pixel (the zero level) first and the value pixel second.
            // The final 0 is Dark3D, switched off above.
            Want = {G.L, G.R, G.Bottom, G.Top, G.Z0, G.Z1, 0};
            break;
        // Pointing downwards: from the zero level to the value.
        case tsArrow:
            Want = {1, M, G.Bottom, M, G.Top, Wd, Wd / 2, G.Z0, G.Z1, 50};
            break;
        case tsCone:
            // Cone and pyramid keep the value's pixel as the top argument, so their tip lies at
            // the value below the zero level.
            Want = {1, G.L, G.Top, G.R, G.Bottom, G.Z0, G.Z1, 0, 0};
            break;
        case tsPyramid:
            Want = {1, G.L, G.Top, G.R, G.Bottom, G.Z0, G.Z1, 0};
            break;
        default:
            break;
        }
        EXPECT_EQ(Rec->Solids[1].Kind, C.Kind);
        EXPECT_EQ(Rec->Solids[1].Args, Want) << C.Style;
    }
}

TEST_F(Tower, SizesAndBaseLevel) {
    for (Integer X = 1; X <= 10; ++X)
        S->AddXYZ(X, X, X % 3 + 1);
    // The X and Z extents include half a tower on each side, so towers at X 1..10 and Z 1..3 span
    // 0.5..10.5 and 0.5..3.5.
    EXPECT_EQ(S->MinXValue(), 0.5);
    EXPECT_EQ(S->MaxXValue(), 10.5);
    EXPECT_EQ(S->MinZValue(), 0.5);
    EXPECT_EQ(S->MaxZValue(), 3.5);

    // Full width and depth: neighbours touch, each tower spans its values +- 0.5.
    Draw();
    // Keyed by left pixel, which differs for each of the ten X values.
    std::map<Integer, std::vector<Integer>> ByLeft;
    for (const auto& So : Rec->Solids)
        ByLeft[So.Args[0]] = So.Args;
    ASSERT_EQ(ByLeft.size(), 10u);
    for (Integer X = 1; X <= 10; ++X) {
        // Each tower rises from 1, the smallest value.
        const TGeometry G = Expected(X, X, X % 3 + 1, 1);
        ASSERT_EQ(ByLeft.count(G.L), 1u) << X;
        const auto& A = ByLeft[G.L];
        EXPECT_EQ(A[1], G.R);
        EXPECT_EQ(A[4], G.Z0);
        EXPECT_EQ(A[5], G.Z1);
        if (X < 10) {
            // At full width each tower's right edge is its neighbour's left edge.
            EXPECT_EQ(G.R, Expected(X + 1, 0, 1, 1).L);
        }
    }
    // The tower of the smallest value has no height.
    const auto& Lowest = ByLeft[Expected(1, 1, 2, 1).L];
    // Top equals bottom for value 1 on base 1.
    EXPECT_EQ(Lowest[2], Lowest[3]);

    // Half width and depth: +- 0.25.
    S->SetPercWidth(50);
    S->SetPercDepth(50);
    Draw();
    // At 50 percent each half size is 0.25; X 4 has Z 4 % 3 + 1 = 2 and value 4.
    const TGeometry G = Expected(4, 4, 2, 1, 0.25, 0.25);
    bool Found = false;
    for (const auto& So : Rec->Solids)
        if (So.Args == std::vector<Integer>{G.L, G.R, G.Top, G.Bottom, G.Z0, G.Z1, 1}) Found = true;
    EXPECT_TRUE(Found);

    // With the origin the towers rise from it: the lowest tower is one unit high.
    S->SetUseOrigin(true);
    S->SetOrigin(0);
    Draw();
    // Point X 1 (Z 2, value 1) now rises from the origin 0, so its tower is one unit high.
    const TGeometry O = Expected(1, 1, 2, 0, 0.25, 0.25);
    Found = false;
    for (const auto& So : Rec->Solids)
        if (So.Args == std::vector<Integer>{O.L, O.R, O.Top, O.Bottom, O.Z0, O.Z1, 1}) Found = true;
    EXPECT_TRUE(Found);
}

// The cells in the order the cubes were drawn.
std::vector<TPoint> DrawnCells(const std::vector<TSolidCanvas::Solid>& Solids,
                               const std::map<std::pair<Integer, Integer>, TPoint>& CellOf) {
    // Each cube is matched by its left pixel and its first depth (Args[0], Args[4]). A solid that
    // fits no cell becomes (-1, -1), so any stray solid makes the order comparison fail.
    std::vector<TPoint> R;
    for (const auto& So : Solids) {
        auto It = CellOf.find({So.Args[0], So.Args[4]});
        R.push_back(It == CellOf.end() ? TPoint{-1, -1} : It->second);
    }
    return R;
}

// Each case gives the expected back-facing and forward flags, and the order of columns and rows in
// which the towers must be drawn back to front.
TEST_F(Tower, DrawingOrderForEachViewQuadrant) {
    Grid(3, 3, [](Integer X, Integer Z) { return X + Z; });
    const struct {
        Integer Rotation;
        bool InvertX, InvertDepth;
        bool BackFaced, Forward;
        std::vector<Integer> Columns, Rows;
    } Cases[] = {
        {345, false, false, false, true, {1, 2, 3}, {3, 2, 1}},
        {345, true, false, false, false, {3, 2, 1}, {3, 2, 1}},
        {345, false, true, true, true, {1, 2, 3}, {1, 2, 3}},
        {120, false, false, true, false, {3, 2, 1}, {1, 2, 3}},
        {120, true, false, true, true, {1, 2, 3}, {1, 2, 3}},
        {200, true, false, true, false, {3, 2, 1}, {1, 2, 3}},
    };
    for (const auto& C : Cases) {
        View(C.Rotation);
        Chart->GetBottomAxis()->SetInverted(C.InvertX);
        Chart->GetDepthAxis()->SetInverted(C.InvertDepth);
        Draw();
        EXPECT_EQ(S->BackFaced(), C.BackFaced) << C.Rotation;
        EXPECT_EQ(S->DrawValuesForward(), C.Forward) << C.Rotation;
        // Only L and Z0 are used as keys, so the base passed to Expected (2, the smallest X + Z)
        // does not matter here.
        std::map<std::pair<Integer, Integer>, TPoint> CellOf;
        for (Integer X = 1; X <= 3; ++X)
            for (Integer Z = 1; Z <= 3; ++Z) {
                const TGeometry G = Expected(X, X + Z, Z, 2);
                CellOf[{G.L, G.Z0}] = TPoint{X, Z};
            }
        // Columns form the outer loop and rows the inner one; at rotation 345 the order is X 1, 2,
        // 3 and, within each, Z 3, 2, 1.
        std::vector<TPoint> Want;
        for (Integer X : C.Columns)
            for (Integer Z : C.Rows)
                Want.push_back({X, Z});
        EXPECT_EQ(DrawnCells(Rec->Solids, CellOf), Want)
            << "rotation " << C.Rotation << " inverted X " << C.InvertX << " inverted depth "
            << C.InvertDepth;
    }
}

TEST_F(Tower, ClickFindsTheTowerThePictureShows) {
    // Uneven heights so that towers cover parts of their neighbours in every view.
    Grid(4, 4, [](Integer X, Integer Z) { return (X * 7 + Z * 3) % 5 + 1; });
    S->SetUseColorRange(false);
    S->SetDark3D(false);
    S->GetPen()->SetVisible(false);
    // With the colour range off, each tower takes its own point colour, so the RGB of a pixel
    // names the point drawn there.
    std::map<TColor, Integer> IndexOf;
    for (Integer I = 0; I < S->Count(); ++I)
        IndexOf[ColorToRGB(S->GetValueColor(I))] = I;
    const struct {
        Integer Rotation, Elevation;
        bool InvertX;
    } Cases[] = {{345, 330, false}, {345, 330, true}, {120, 330, false},
                 {120, 330, true},  {200, 320, true}, {30, 320, false}};
    for (const auto& C : Cases) {
        View(C.Rotation, C.Elevation);
        Chart->GetBottomAxis()->SetInverted(C.InvertX);
        Draw();
        // Lid and front of every point, projected with the view just drawn.
        std::vector<std::array<TPoint, 4>> Lids(S->Count()), Fronts(S->Count());
        for (Integer I = 0; I < S->Count(); ++I) {
            TPoint L[4], F[4];
            Faces(I, L, F);
            std::copy(L, L + 4, Lids[I].begin());
            std::copy(F, F + 4, Fronts[I].begin());
        }
        Integer Checked = 0, Overlapping = 0;
        // Sampling every second pixel, two pixels in from the edges, keeps the four neighbour
        // reads inside the bitmap.
        for (Integer Y = 2; Y < H - 2; Y += 2)
            for (Integer X = 2; X < W - 2; X += 2) {
                const TColor Col = Pixel(X, Y);
                auto It = IndexOf.find(Col);
                // Only pixels well inside one tower's colour.
                if (It == IndexOf.end() || Pixel(X - 2, Y) != Col || Pixel(X + 2, Y) != Col ||
                    Pixel(X, Y - 2) != Col || Pixel(X, Y + 2) != Col)
                    continue;
                const Integer V = It->second;
                // The third argument is the last corner index of the four-corner faces.
                auto On = [&](Integer I) {
                    return ZelProcs::PointInPolygon(TPoint{X, Y}, Lids[I].data(), 3) ||
                           ZelProcs::PointInPolygon(TPoint{X, Y}, Fronts[I].data(), 3);
                };
                // Where the visible tower shows its lid or front, the click finds it.
                if (!On(V)) continue;
                // The pixel shows tower V on its lid or front, so a click there must find V.
                ++Checked;
                // Counts pixels where another tower's lid or front projects too, so the click has
                // to pick the tower in front, not just any tower containing the point.
                for (Integer I = 0; I < S->Count(); ++I)
                    if (I != V && On(I)) {
                        ++Overlapping;
                        break;
                    }
                ASSERT_EQ(S->Clicked(X, Y), V) << "rotation " << C.Rotation << " inverted "
                                               << C.InvertX << " at " << X << "," << Y;
            }
        // Both counts show that the sampling covered plain areas and areas where towers overlap.
        EXPECT_GT(Checked, 500) << C.Rotation;
        EXPECT_GT(Overlapping, 20) << C.Rotation;
        Save("click_" + std::to_string(C.Rotation) + (C.InvertX ? "_inverted" : ""));
    }
}

TEST_F(Tower, ClickOnLidFrontAndSide) {
    EXPECT_EQ(S->Clicked(10, 10), -1); // no points
    // The first tower has value 0, the base, so it has no height.
    S->AddXYZ(1, 0, 1);
    S->AddXYZ(2, 6, 1, String(), clRed);
    S->SetUseColorRange(false);
    S->GetPen()->SetVisible(false);
    // A view where the second tower shows its lid, its front and one side.
    View(330, 340);
    const TTowerStyle Styles[] = {tsCube, tsCover};
    for (TTowerStyle Style : Styles) {
        S->SetTowerStyle(Style);
        Draw();
        TPoint Lid[4], Front[4];
        Faces(1, Lid, Front);
        EXPECT_EQ(S->Clicked(Centre(Lid)), 1) << Style;
        // A cover has no front face.
        EXPECT_EQ(S->Clicked(Centre(Front)), Style == tsCover ? -1 : 1) << Style;
        // The middle of the side face that shows: neither lid nor front.
        Integer Top, Bottom, Z0, Z1;
        const TRect R = S->CalcCell(1, Top, Bottom, Z0, Z1);
        // The side whose middle falls inside the front face is the hidden one and is skipped. The
        // visible side's middle must give no hit, because a click finds a tower only on its lid or
        // front.
        for (Integer SideX : {R.Left, R.Right}) {
            const TPoint P =
                Chart->Canvas()->Calculate3DPosition(SideX, (Top + Bottom) / 2, (Z0 + Z1) / 2);
            if (ZelProcs::PointInPolygon(P, Front, 3)) continue; // the hidden side
            EXPECT_EQ(S->Clicked(P), -1) << Style;
        }
    }
    // A corner pixel outside every tower finds nothing.
    EXPECT_EQ(S->Clicked(1, 1), -1);
}

TEST_F(Tower, NullAndColourlessPointsHaveNoTower) {
    // With UseOrigin the three equal values rise from 0 and have height; otherwise every tower
    // would be flat at the base.
    S->SetUseOrigin(true);
    Grid(3, 1, [](Integer, Integer) { return 5.0; });
    // Index 1 is the point (2, 1).
    S->SetNull(1); // the middle one
    Draw();
    ASSERT_EQ(Rec->Solids.size(), 2u);
    const Integer MiddleLeft = Expected(2, 5, 1, 0).L;
    for (const auto& So : Rec->Solids)
        EXPECT_NE(So.Args[0], MiddleLeft);
    TPoint Lid[4], Front[4];
    Faces(1, Lid, Front);
    // The null point draws no faces, so its projected lid and front give no hit either.
    EXPECT_EQ(S->Clicked(Centre(Lid)), -1);
    EXPECT_EQ(S->Clicked(Centre(Front)), -1);

    // A tower the colour event hides is neither drawn nor clicked.
    S->SetNull(1, false);
    S->OnGetColor = [](TChartSeries*, Integer Index, TColor& Color) {
        if (Index == 2) Color = clNone;
    };
    Draw();
    ASSERT_EQ(Rec->Solids.size(), 2u);
    Faces(2, Lid, Front);
    EXPECT_EQ(S->Clicked(Centre(Lid)), -1);
    Faces(1, Lid, Front);
    // The restored middle tower can be clicked again.
    EXPECT_EQ(S->Clicked(Centre(Lid)), 1);
}

TEST_F(Tower, HollowBrushDrawsOutlinesOnly) {
    Grid(3, 3, [](Integer X, Integer Z) { return X * Z; });
    S->GetBrush()->SetStyle(bsClear);
    // A straight, orthogonal front view, so each front face shows as a flat rectangle.
    View(0, 0);
    Chart->View3DOptions()->SetOrthogonal(true);
    Draw();
    Save("hollow_front");
    ASSERT_EQ(Rec->Solids.size(), 9u);
    for (const auto& So : Rec->Solids)
        EXPECT_EQ(So.Brush, bsClear);
    // Inside the front face of the tallest tower: the back wall shows through.
    TPoint Lid[4], Front[4];
    // Index 8 is (3, 3), the tallest tower with height 9.
    Faces(8, Lid, Front);
    const TPoint Mid = Centre(Front);
    // With a clear brush the face is not filled, so the pixel is not the tower's colour.
    EXPECT_NE(Pixel(Mid.X, Mid.Y), ColorToRGB(S->GetValueColor(8)));
}

TEST_F(Tower, TransparentTowersLetTheBackgroundThrough) {
    S->AddXYZ(1, 0, 1);
    S->AddXYZ(2, 6, 1, String(), clBlue);
    S->SetUseColorRange(false);
    S->GetPen()->SetVisible(false);
    // A transparent back wall lets the white chart colour show behind the tower.
    Chart->GetBackWall()->SetTransparent(true);
    Chart->SetColor(clWhite);
    View(0, 0);
    Chart->View3DOptions()->SetOrthogonal(true);
    S->SetTransparency(50);
    Draw();
    Save("transparent_front");
    TPoint Lid[4], Front[4];
    Faces(1, Lid, Front);
    const TPoint Mid = Centre(Front);
    const TColor Got = Pixel(Mid.X, Mid.Y);
    // Half way between blue and white.
    EXPECT_NEAR(GetRValue(Got), 127, 3);
    EXPECT_NEAR(GetBValue(Got), 255, 3);
    // Blend transparency must be back at 0 after the towers are drawn.
    EXPECT_EQ(Chart->Canvas()->BlendTransparency, 0);
}

TEST_F(Tower, VisualBlocksReceiveTheirTowers) {
    S->AddXYZ(1, 1, 1);
    S->AddXYZ(2, 3, 1, String(), clGreen);
    S->SetUseColorRange(false);
    S->SetTowerStyle(tsVisual);
    S->SetTransparency(20);
    auto Block = std::make_unique<TTestBlock>(nullptr);
    S->Visuals()->SetVisual(1, Block.get());
    Draw();
    // Only point 1 has a block, and tsVisual draws nothing for a point without one.
    ASSERT_EQ(Rec->Solids.size(), 1u); // the first point has no block: nothing
    EXPECT_EQ(Rec->Solids[0].Kind, 'E');
    // The entity is named after the point index.
    EXPECT_EQ(Rec->Solids[0].Name, "1");
    const TGeometry G = Expected(2, 3, 1, 1);
    // The block's X is the tower's pixel width, its Z the pixel height from value to base, and its
    // Y the depth span.
    EXPECT_DOUBLE_EQ(Block->GetSize()->GetX(), G.R - G.L);
    EXPECT_DOUBLE_EQ(Block->GetSize()->GetZ(), G.Bottom - G.Top);
    EXPECT_DOUBLE_EQ(Block->GetSize()->GetY(), std::abs(G.Z1 - G.Z0));
    EXPECT_EQ(Block->Color, clGreen);
    EXPECT_EQ(Block->Transparency, 20);
    // Detaches the block before the unique_ptr deletes it at the end of the test.
    S->Visuals()->SetVisual(1, nullptr);
}

TEST_F(Tower, BadInputDrawsInsideTheChart) {
    const Double NaN = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* Name;
        std::function<void(TTowerSeries*)> Fill;
        size_t Towers;
    } Cases[] = {
        {"missing_cells",
         [](TTowerSeries* T) {
             // (X + Z) % 3 == 0 drops the five cells whose sum is 3 or 6, leaving 11 of 16.
             for (Integer X = 1; X <= 4; ++X)
                 for (Integer Z = 1; Z <= 4; ++Z)
                     if ((X + Z) % 3 != 0) T->AddXYZ(X, X - Z, Z);
         },
         11},
        {"nan_values",
         [NaN](TTowerSeries* T) {
             // Points with a NaN value, X or Z are left out; only (2, 3, 1) and (1, 2, 2) make
             // towers.
             T->AddXYZ(1, NaN, 1);
             T->AddXYZ(2, 3, 1);
             T->AddXYZ(1, 2, 2);
             T->AddXYZ(2, NaN, 2);
             T->AddXYZ(NaN, 4, 1);
             T->AddXYZ(3, 4, NaN);
         },
         2},
        {"one_row",
         [](TTowerSeries* T) {
             for (Integer X = 1; X <= 5; ++X)
                 T->AddXYZ(X, X, 1);
         },
         5},
        {"one_column",
         [](TTowerSeries* T) {
             for (Integer Z = 1; Z <= 5; ++Z)
                 T->AddXYZ(1, Z, Z);
         },
         5},
        {"one_point", [](TTowerSeries* T) { T->AddXYZ(3, 3, 3); }, 1},
        {"all_equal",
         [](TTowerSeries* T) {
             // Every value equals the base, so all nine towers have no height yet are still drawn.
             for (Integer X = 1; X <= 3; ++X)
                 for (Integer Z = 1; Z <= 3; ++Z)
                     T->AddXYZ(X, 7, Z);
         },
         9},
    };
    for (const auto& C : Cases) {
        // The series is cleared and refilled for each style, so each drawing sees only that case's
        // points.
        for (TTowerStyle Style : {tsCube, tsCylinder, tsArrow, tsCone}) {
            S->Clear();
            C.Fill(S);
            S->SetTowerStyle(Style);
            View(330, 340, 30);
            Draw();
            if (Style == tsCube) Save("bad_" + std::string(C.Name));
            EXPECT_EQ(Rec->Solids.size(), C.Towers) << C.Name << " style " << Style;
            // Every face corner drawn for the towers must fall within the bitmap, edges included.
            for (const TPoint& P : Rec->Corners) {
                ASSERT_TRUE(P.X >= 0 && P.X <= W && P.Y >= 0 && P.Y <= H)
                    << C.Name << " style " << Style << ": " << P.X << "," << P.Y;
            }
            // Clicks on a coarse grid only have to return; their results are not checked.
            for (Integer Y = 0; Y < H; Y += 37)
                for (Integer X = 0; X < W; X += 37)
                    S->Clicked(X, Y);
        }
    }
}

TEST_F(Tower, GalleryStyles) {
    std::vector<String> Names;
    S->CreateSubGallery([&](const String& Name) { Names.push_back(Name); });
    // Twelve entries, of which 6..11 set the six styles listed below, in that order.
    ASSERT_EQ(Names.size(), 12u);
    EXPECT_EQ(Names[2], "No Border");
    EXPECT_EQ(Names[3], "Single Color");
    EXPECT_EQ(Names[7], "Cover");
    EXPECT_EQ(Names[10], "Cone");
    EXPECT_EQ(Names[11], "Pyramid");
    const TTowerStyle Styles[] = {tsRectangle, tsCover, tsCylinder, tsArrow, tsCone, tsPyramid};
    for (Integer I = 6; I <= 11; ++I) {
        TTowerSeries T(nullptr);
        S->SetSubGallery(&T, I);
        EXPECT_EQ(T.GetTowerStyle(), Styles[I - 6]);
    }
    TTowerSeries T(nullptr);
    // Entry 2 hides the pen and entry 5 clears the brush on the target series.
    S->SetSubGallery(&T, 2);
    EXPECT_FALSE(T.GetPen()->Visible());
    S->SetSubGallery(&T, 5);
    EXPECT_EQ(T.GetBrush()->GetStyle(), bsClear);
    // Preparing for the gallery fills the series with 25 sample points.
    S->PrepareForGallery(true);
    EXPECT_EQ(S->Count(), 25);
}

TEST_F(Tower, Pictures) {
    // An 8 x 6 grid gives 48 towers for each style.
    for (Integer Z = 1; Z <= 6; ++Z)
        for (Integer X = 1; X <= 8; ++X)
            S->AddXYZ(X, 3 + 2 * std::sin(X * 0.7) * std::cos(Z * 0.5), Z);
    S->SetPercWidth(80);
    S->SetPercDepth(80);
    const struct {
        const char* Name;
        TTowerStyle Style;
    } Styles[] = {{"cube", tsCube},         {"rectangle", tsRectangle}, {"cover", tsCover},
                  {"cylinder", tsCylinder}, {"arrow", tsArrow},         {"cone", tsCone},
                  {"pyramid", tsPyramid},   {"slantcube", tsSlantCube}};
    // The same 48 solids are expected with and without 3D view.
    for (bool Is3D : {false, true}) {
        Chart->SetView3D(Is3D);
        View(330, 340, 20);
        for (const auto& St : Styles) {
            S->SetTowerStyle(St.Style);
            Draw();
            Save(std::string(St.Name) + (Is3D ? "_3d" : "_2d"));
            EXPECT_EQ(Rec->Solids.size(), 48u) << St.Name;
        }
    }
    // Negative values from the zero level, with marks; transparent; hollow.
    S->Clear();
    for (Integer Z = 1; Z <= 5; ++Z)
        for (Integer X = 1; X <= 6; ++X)
            S->AddXYZ(X, 3 * std::sin(X * 0.9 + Z * 0.4), Z);
    // Negative values now hang from the origin, whose value this test never sets.
    S->SetUseOrigin(true);
    S->GetMarks()->SetVisible(true);
    for (const auto& St : Styles) {
        S->SetTowerStyle(St.Style);
        Draw();
        Save(std::string(St.Name) + "_negative");
    }
    S->GetMarks()->SetVisible(false);
    S->SetTowerStyle(tsCube);
    S->SetTransparency(50);
    Draw();
    Save("transparent_3d");
    S->SetTransparency(0);
    S->GetBrush()->SetStyle(bsClear);
    Draw();
    Save("hollow_3d");
}

// The settings stored in a window layout and read back.
class TowerLayout : public SeriesLayoutFixture {};

TEST_F(TowerLayout, SettingsSurviveALayout) {
    // The layout text outlives the form built in the inner block, so reading it back creates
    // entirely new objects.
    String Text;
    {
        TForm Form(nullptr);
        auto* Chart = new TChart(&Form);
        Chart->SetName("Chart1");
        Chart->SetParent(&Form);
        auto* T = new TTowerSeries(&Form);
        T->SetName("Series1");
        T->SetParentChart(Chart);
        // Written once with defaults, to check that unchanged settings are left out of the text.
        Text = WriteLayoutText(&Form);
        // Defaults are not written.
        EXPECT_EQ(Text.find("TowerStyle"), String::npos) << Text;
        EXPECT_EQ(Text.find("PercentWidth"), String::npos) << Text;
        T->SetDark3D(false);
        T->SetOrigin(2.5);
        T->SetPercDepth(40);
        T->SetPercWidth(70);
        T->SetTowerStyle(tsPyramid);
        T->SetTransparency(35);
        T->SetUseOrigin(true);
        T->GetPen()->SetVisible(false);
        T->GetBrush()->SetStyle(bsClear);
        // Written again after every setting differs from its default.
        Text = WriteLayoutText(&Form);
    }
    auto Form = ReadLayoutText(Text);
    // Looks the series up by name, and the cast checks that it was read back as a tower series.
    auto* T = dynamic_cast<TTowerSeries*>(Form->FindComponent("Series1"));
    ASSERT_NE(T, nullptr) << Text;
    EXPECT_FALSE(T->GetDark3D());
    EXPECT_EQ(T->GetOrigin(), 2.5);
    EXPECT_EQ(T->GetPercentDepth(), 40);
    EXPECT_EQ(T->GetPercentWidth(), 70);
    EXPECT_EQ(T->GetTowerStyle(), tsPyramid);
    EXPECT_EQ(T->GetTransparency(), 35);
    EXPECT_TRUE(T->GetUseOrigin());
    EXPECT_FALSE(T->GetPen()->Visible());
    EXPECT_EQ(T->GetBrush()->GetStyle(), bsClear);
}

} // namespace

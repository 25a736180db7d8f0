// The surface series drawn by a chart: the order of the cells for each view, cells left out
// for missing corners or no colour, the smooth palette, the frame settings, clicks at known
// pixels, and pictures of surfaces in every rendering and palette style.
#include "chart/series/ZelSurfa.h"
#include "chart/canvas/ZeCanvas.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/HostedChartFixture.h"
#include "tests/common/TestPictures.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Records the grid positions the drawing visits.
class TRecordingSurface : public TSurfaceSeries {
public:
    explicit TRecordingSurface(TComponent* AOwner) : TSurfaceSeries(AOwner) {}
    void DrawCell(Integer X, Integer Z) override {
        Visited.push_back({X, Z});
        TSurfaceSeries::DrawCell(X, Z);
    }
    std::vector<TPoint> Visited;
};

class Surface : public GridChartFixture {
protected:
    void SetUp() override {
        GridChartFixture::SetUp();
        S = new TRecordingSurface(Chart.get());
        Chart->AddSeries(S);
        S->GetMarks()->SetVisible(false);
    }
    // An N x M grid of heights X * Z, at X 1..N and Z 1..M.
    void Grid(Integer N, Integer M) {
        for (Integer Z = 1; Z <= M; ++Z)
            for (Integer X = 1; X <= N; ++X)
                S->AddXYZ(X, X * Z, Z);
    }
    void View(Integer Rotation, bool Orthogonal = false, Integer Perspective = 0) {
        TView3DOptions* O = Chart->View3DOptions();
        O->SetOrthogonal(Orthogonal);
        O->SetRotation(Rotation);
        O->SetElevation(345);
        O->SetPerspective(Perspective);
    }
    void Draw() {
        S->Visited.clear();
        DrawChart();
    }
    void Save(const std::string& Name) { SaveTestPicture(Bmp.get(), "surface_" + Name); }

    TRecordingSurface* S = nullptr;
};

std::vector<TPoint> WalkCells(std::vector<Integer> Columns, Integer ZFrom, Integer ZTo) {
    std::vector<TPoint> R;
    const Integer Step = ZFrom <= ZTo ? 1 : -1;
    for (Integer X : Columns)
        for (Integer Z = ZFrom; Z != ZTo + Step; Z += Step)
            R.push_back({X, Z});
    return R;
}

std::vector<Integer> Range(Integer From, Integer To) {
    std::vector<Integer> R;
    const Integer Step = From <= To ? 1 : -1;
    for (Integer I = From; I != To + Step; I += Step)
        R.push_back(I);
    return R;
}

TEST_F(Surface, CellOrderForEachViewQuadrant) {
    Grid(10, 10);
    const struct {
        Integer Rotation;
        bool InvertX;
        bool BackFaced;
        Integer StepX, StepZ;
        std::vector<Integer> Columns;
        Integer ZFrom, ZTo;
    } Cases[] = {
        {345, false, false, -1, -1, Range(2, 10), 10, 2},
        // Rotations below 180 in perspective turn the horizontal drawing direction round.
        {120, false, true, 1, 1, Range(9, 1), 1, 9},
        {120, true, true, -1, 1, Range(2, 10), 1, 9},
        {345, true, false, 1, -1, Range(9, 1), 10, 2},
        {200, true, true, 1, 1, Range(9, 1), 1, 9},
    };
    for (const auto& C : Cases) {
        View(C.Rotation);
        Chart->GetBottomAxis()->SetInverted(C.InvertX);
        Draw();
        EXPECT_EQ(S->BackFaced(), C.BackFaced) << C.Rotation;
        EXPECT_EQ(S->CellStepX, C.StepX) << C.Rotation;
        EXPECT_EQ(S->CellStepZ, C.StepZ) << C.Rotation;
        const auto Expected = WalkCells(C.Columns, C.ZFrom, C.ZTo);
        ASSERT_EQ(S->Visited.size(), 81u) << C.Rotation;
        EXPECT_EQ(S->Visited, Expected) << "rotation " << C.Rotation << " inverted " << C.InvertX;
    }
}

TEST_F(Surface, StraightPerspectiveViewTakesColumnsFromBothEnds) {
    Grid(5, 3);
    View(0, false, 50);
    // Drawing forward at this rotation.
    Chart->GetBottomAxis()->SetInverted(true);
    Draw();
    std::vector<Integer> Columns;
    for (const TPoint& P : S->Visited)
        if (Columns.empty() || Columns.back() != P.X) Columns.push_back(P.X);
    EXPECT_EQ(Columns, (std::vector<Integer>{2, 5, 3, 4}));
}

TEST_F(Surface, HideCellsSortsOnlyFrontAndBackViews) {
    Grid(4, 4);
    S->SetHideCells(true);
    View(90);
    Draw();
    const auto Walk = S->WalkOrder();
    EXPECT_EQ(S->Visited, Walk);
    // Front view: the cells by descending depth of their first corner, back to front.
    View(0);
    Draw();
    ASSERT_EQ(S->Visited.size(), 9u);
    for (size_t I = 1; I < S->Visited.size(); ++I)
        EXPECT_GE(S->Visited[I - 1].Y, S->Visited[I].Y);
    // Back view: ascending.
    View(180);
    Draw();
    ASSERT_EQ(S->Visited.size(), 9u);
    for (size_t I = 1; I < S->Visited.size(); ++I)
        EXPECT_LE(S->Visited[I - 1].Y, S->Visited[I].Y);
}

TEST_F(Surface, CellsLeftOutForMissingCornersAndNoColour) {
    // 4 x 4 with the point at (2, 2) missing: the four cells that use it are not drawn.
    for (Integer Z = 1; Z <= 4; ++Z)
        for (Integer X = 1; X <= 4; ++X)
            if (X != 2 || Z != 2) S->AddXYZ(X, X + Z, Z);
    std::vector<Integer> Coloured;
    S->OnGetColor = [&](TChartSeries*, Integer Index, TColor&) { Coloured.push_back(Index); };
    View(345);
    Draw();
    EXPECT_EQ(Coloured.size(), 9u - 4u);

    // A point whose colour is none hides the cell it colours (the corner with the smaller X
    // and the larger Z), and only that one.
    Coloured.clear();
    S->OnGetColor = [&](TChartSeries*, Integer Index, TColor& Color) {
        Coloured.push_back(Index);
        if (Index == 0) Color = clNone;  // the point (1, 1)
    };
    Draw();
    EXPECT_EQ(Coloured.size(), 5u);
}

TEST_F(Surface, NoNumberHeightsLeaveTheirCellsOut) {
    Grid(3, 3);
    S->YValues()->Value[4] = std::numeric_limits<double>::quiet_NaN();  // (2, 2)
    S->YValues()->Modified = true;
    View(345);
    Draw();
    Save("nan_hole");
    EXPECT_EQ(S->Visited.size(), 4u);  // visited, none drawn, nothing raised
}

TEST_F(Surface, SmoothPaletteColoursByTheMeanHeight) {
    // Corner heights 0, 0, 10, 10: the cell takes the colour of 5.
    S->AddXYZ(1, 0, 1);
    S->AddXYZ(2, 0, 1);
    S->AddXYZ(1, 10, 2);
    S->AddXYZ(2, 10, 2);
    S->SetSmoothPalette(true);
    S->GetPen()->SetVisible(false);
    View(0, true);
    Chart->View3DOptions()->SetElevation(270);  // from straight above
    Draw();
    Save("smooth_palette");
    const TColor Expected = S->GetValueColorValue(5);
    const TPoint Centre = Chart->Canvas()->Calculate3DPosition(
        TPoint{Chart->GetBottomAxis()->CalcXPosValue(1.5), Chart->GetLeftAxis()->CalcYPosValue(5)},
        S->CalcZPos(0) / 2 + S->CalcZPos(2) / 2);
    EXPECT_EQ(Bmp->GetCanvas()->GetPixel(Centre.X, Centre.Y), Expected);
}

TEST_F(Surface, FrameSettingsExcludeEachOther) {
    S->GetPen()->SetVisible(false);
    S->SetWireFrame(true);
    EXPECT_TRUE(S->GetPen()->Visible());
    S->SetDotFrame(true);
    EXPECT_FALSE(S->GetWireFrame());
    S->SetWireFrame(true);
    EXPECT_FALSE(S->GetDotFrame());
}

TEST_F(Surface, ClickedCellAtKnownPixels) {
    EXPECT_EQ(S->Clicked(10, 10), -1);  // no points
    Grid(3, 3);
    View(345);
    Draw();
    EXPECT_EQ(S->Clicked(1, 1), -1);
    // The middle of every cell's projected corners finds that cell's first corner.
    S->CellStepX = -1;
    S->CellStepZ = 1;
    std::set<Integer> Found;
    for (Integer Z = 1; Z <= 2; ++Z)
        for (Integer X = 2; X <= 3; ++X) {
            S->PrepareCalcPos();
            ASSERT_TRUE(S->FourGridIndex(X, Z));
            TPoint P[4];
            S->PointsTo2D(S->CalcZPos(S->CornerIndex[0]), S->CalcZPos(S->CornerIndex[2]), P);
            const TPoint Mid{(P[0].X + P[1].X + P[2].X + P[3].X) / 4,
                             (P[0].Y + P[1].Y + P[2].Y + P[3].Y) / 4};
            const Integer Hit = S->Clicked(Mid.X, Mid.Y);
            EXPECT_NE(Hit, -1) << X << "," << Z;
            Found.insert(Hit);
        }
    EXPECT_EQ(Found.size(), 4u);
}

TEST_F(Surface, Pictures) {
    S->AddSampleValues(20);
    View(345, false, 15);
    Chart->View3DOptions()->SetElevation(340);
    const struct {
        const char* Name;
        bool Wire, Dots, Smooth, Range;
        TZelPaletteStyle Style;
        Integer Transparency;
    } Cases[] = {
        {"solid_range", false, false, false, true, psPale, 0},
        {"wire", true, false, false, true, psPale, 0},
        {"dots", false, true, false, true, psPale, 0},
        {"smooth", false, false, true, true, psPale, 0},
        {"transparent", false, false, false, true, psPale, 50},
        {"pale", false, false, false, false, psPale, 0},
        {"strong", false, false, false, false, psStrong, 0},
        {"gray", false, false, false, false, psGrayScale, 0},
        {"invgray", false, false, false, false, psInvGray, 0},
        {"rainbow", false, false, false, false, psRainbow, 0},
    };
    for (const auto& C : Cases) {
        S->SetWireFrame(C.Wire);
        S->SetDotFrame(C.Dots);
        S->SetSmoothPalette(C.Smooth);
        S->SetUseColorRange(C.Range);
        S->SetUsePalette(!C.Range);
        S->SetPaletteStyle(C.Style);
        S->SetTransparency(C.Transparency);
        Draw();
        Save(C.Name);
        EXPECT_EQ(S->Visited.size(), 19u * 19u) << C.Name;
    }
}

// A canvas that draws whole surfaces itself: it asks for every pair of neighbouring points.
class TFullRotationCanvas : public TZelCanvas3D {
public:
    bool GetSupportsFullRotation() override { return true; }
    void Surface3D(TZelCanvasSurfaceStyle AStyle, bool ASameBrush, Integer NumX, Integer NumZ,
                   const TZelCanvasCalcPoints& CalcPoints) override {
        Style = AStyle;
        SameBrush = ASameBrush;
        Cells.clear();
        for (Integer Z = 1; Z <= NumZ; ++Z)
            for (Integer X = 2; X <= NumX; ++X) {
                Cell C;
                C.X = X;
                C.Z = Z;
                C.Exists = CalcPoints(X, Z, C.P0, C.P1, C.Color0, C.Color1);
                Cells.push_back(C);
            }
    }
    struct Cell {
        Integer X = 0, Z = 0;
        bool Exists = false;
        TPoint3DFloat P0, P1;
        TColor Color0 = clNone, Color1 = clNone;
    };
    TZelCanvasSurfaceStyle Style = tcsSolid;
    bool SameBrush = false;
    std::vector<Cell> Cells;
};

TEST_F(Surface, CanvasThatRotatesFreelyDrawsTheWholeSurface) {
    auto* C = new TFullRotationCanvas();
    Chart->SetInternalCanvas(C);
    // 3 x 2 without the point at (3, 2).
    for (Integer Z = 1; Z <= 2; ++Z)
        for (Integer X = 1; X <= 3; ++X)
            if (X != 3 || Z != 2) S->AddXYZ(X, X + 0.3 * Z, Z);
    View(345);
    Draw();
    EXPECT_TRUE(S->Visited.empty());  // no cell drawn by the series
    EXPECT_EQ(C->Style, tcsSolid);
    EXPECT_FALSE(C->SameBrush);
    ASSERT_EQ(C->Cells.size(), 4u);
    TChartAxis* V = Chart->GetLeftAxis();
    for (const auto& Cell : C->Cells) {
        const bool Missing = Cell.X == 3 && Cell.Z == 2;
        EXPECT_EQ(Cell.Exists, !Missing) << Cell.X << "," << Cell.Z;
        if (Missing) continue;
        // The second point is the one at (X, Z): its pixel X, its unrounded height, its
        // depth and its colour.
        const Integer B = S->GridIndex(Cell.X, Cell.Z);
        EXPECT_EQ(Cell.P1.X, Chart->GetBottomAxis()->CalcXPosValue(Cell.X));
        const Double Y = S->YValues()->Value[B];
        EXPECT_DOUBLE_EQ(Cell.P1.Y, V->EndPixel - (Y - V->ScaleMinimum) * V->PixelsPerUnit);
        EXPECT_NEAR(Cell.P1.Y, V->CalcYPosValue(Y), 0.5);
        EXPECT_EQ(Cell.P1.Z, S->CalcZPos(B));
        EXPECT_EQ(Cell.Color1, S->GetValueColor(B));
        EXPECT_EQ(Cell.P0.X, Chart->GetBottomAxis()->CalcXPosValue(Cell.X - 1));
    }
    S->SetWireFrame(true);
    Draw();
    EXPECT_EQ(C->Style, tcsWire);
    S->SetDotFrame(true);
    Draw();
    EXPECT_EQ(C->Style, tcsDot);
}

TEST_F(Surface, LegendListsPaletteSteps) {
    S->AddSampleValues(10);
    S->SetUseColorRange(false);
    S->SetUsePalette(true);
    S->SetPaletteStyle(psRainbow);
    S->SetPaletteSteps(8);
    S->SetLegendEvery(2);
    Chart->GetLegend()->SetVisible(true);
    View(345, false, 15);
    Draw();
    Save("legend_palette");
    ASSERT_EQ(S->CountLegendItems(), 4);
    // Top row: the highest step.
    EXPECT_EQ(S->LegendItemColor(0), S->Palette()[7].Color);
    EXPECT_EQ(S->LegendString(0, ltsPlain), FormatFloat(S->GetValueFormat(), S->Palette()[7].UpToValue));
}

} // namespace

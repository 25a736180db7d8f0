// The X-Z grid of 3D grid series: grid positions of regular and irregular grids, bad grids,
// the four corners of a cell, grid values and values made by the sample function or an event.
#include "chart/series/Series.h"
#include "chart/series/ZelSurfa.h"
#include "tests/chart/ChartTestSupport.h"
#include "tests/chart/series/ColorGridFixture.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

class GridSeries : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        ZeEngine_Initialize();
        S = std::make_unique<TCustom3DGridSeries>(nullptr);
    }
    void TearDown() override {
        S.reset();
        ZeEngine_Finalize();
        ChartTexts::TearDown();
    }
    std::unique_ptr<TCustom3DGridSeries> S;
};

struct XZ {
    double X, Z;
};
struct Cell {
    Integer X, Z;
};

struct GridCase {
    const char* Name;
    bool Irregular;
    std::vector<XZ> Points;
    Integer NumX, NumZ;
    // The cell of each point, in the order of the points; {0, 0} for a point not on the grid.
    std::vector<Cell> Cells;
};

TEST_F(GridSeries, GridPositionsOfRegularAndIrregularGrids) {
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const GridCase Cases[] = {
        {"3x2 from 1", false,
         {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}, 3, 2,
         {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}},
        {"from 0", false, {{0, 0}, {9, 0}}, 10, 1, {{1, 1}, {10, 1}}},
        {"rounded", false, {{0.4, 0}, {0.6, 0}}, 2, 1, {{1, 1}, {2, 1}}},
        {"ties to even", false, {{2.5, 0}, {3.5, 0}}, 3, 1, {{1, 1}, {3, 1}}},
        {"negative", false, {{-2, -1}, {0, 1}}, 3, 3, {{1, 1}, {3, 3}}},
        {"one row", false, {{1, 5}, {2, 5}, {3, 5}}, 3, 1, {{1, 1}, {2, 1}, {3, 1}}},
        {"one column", false, {{4, 1}, {4, 2}}, 1, 2, {{1, 1}, {1, 2}}},
        {"one point", false, {{7, 7}}, 1, 1, {{1, 1}}},
        {"no number", false, {{1, 1}, {NaN, 2}, {2, NaN}, {2, 2}}, 2, 2,
         {{1, 1}, {0, 0}, {0, 0}, {2, 2}}},
        {"irregular", true, {{10, 0}, {1000, 0}, {5, 0}}, 3, 1, {{2, 1}, {3, 1}, {1, 1}}},
        {"irregular rounded apart", true, {{0.4, 1}, {0.6, 3}}, 2, 2, {{1, 1}, {2, 2}}},
        {"irregular duplicates", true, {{1, 1}, {2, 1}, {1, 1}}, 2, 1, {{0, 0}, {2, 1}, {1, 1}}},
        {"irregular no number", true, {{1, 1}, {NaN, 1}, {3, 1}}, 2, 1,
         {{1, 1}, {0, 0}, {2, 1}}},
    };
    for (const auto& C : Cases) {
        S->Clear();
        S->SetIrregularGrid(C.Irregular);
        for (const auto& P : C.Points)
            S->AddXYZ(P.X, 1, P.Z);
        S->FillGridIndex();
        ASSERT_EQ(S->GetNumXValues(), C.NumX) << C.Name;
        ASSERT_EQ(S->GetNumZValues(), C.NumZ) << C.Name;
        ASSERT_EQ(S->GridColumns(), C.NumX + 1) << C.Name;
        ASSERT_EQ(S->GridRows(), C.NumZ + 1) << C.Name;
        // Every cell holds the expected point or nothing; column 0 and row 0 never hold one.
        std::vector<Integer> Expected(S->GridColumns() * S->GridRows(), -1);
        for (size_t I = 0; I < C.Cells.size(); ++I)
            if (C.Cells[I].X != 0) Expected[C.Cells[I].X * S->GridRows() + C.Cells[I].Z] = I;
        for (Integer X = 0; X < S->GridColumns(); ++X)
            for (Integer Z = 0; Z < S->GridRows(); ++Z)
                EXPECT_EQ(S->GridIndex(X, Z), Expected[X * S->GridRows() + Z])
                    << C.Name << " cell " << X << "," << Z;
    }
}

TEST_F(GridSeries, DuplicatePositionKeepsTheLaterPoint) {
    S->AddXYZ(1, 10, 1);
    S->AddXYZ(2, 20, 1);
    S->AddXYZ(1.2, 30, 0.9);
    S->FillGridIndex();
    EXPECT_EQ(S->GridIndex(1, 1), 2);
    EXPECT_EQ(S->GetValue(1, 1), 30);
}

TEST_F(GridSeries, MinimumNotZeroFlags) {
    S->AddXYZ(1, 0, 0);
    S->FillGridIndex();
    EXPECT_EQ(S->XMinNotZero, 1);
    EXPECT_EQ(S->ZMinNotZero, 0);
    // The irregular build leaves them as they were.
    S->Clear();
    S->AddXYZ(0, 0, 3);
    S->SetIrregularGrid(true);
    S->FillGridIndex();
    EXPECT_EQ(S->XMinNotZero, 1);
    EXPECT_EQ(S->ZMinNotZero, 0);
}

TEST_F(GridSeries, HugeSpanLeavesAnEmptyGrid) {
    S->AddXYZ(0, 1, 0);
    S->AddXYZ(1e8, 1, 1e8);
    S->FillGridIndex();
    EXPECT_EQ(S->GetNumXValues(), 0);
    EXPECT_EQ(S->GetNumZValues(), 0);
    EXPECT_EQ(S->GridIndex(0, 0), -1);
}

TEST_F(GridSeries, FourCornersOfACell) {
    // 2 x 2 points with (2, 2) missing.
    S->AddXYZ(1, 0, 1);
    S->AddXYZ(2, 0, 1);
    S->AddXYZ(1, 0, 2);
    S->AddXYZ(2, 0, 3);
    S->FillGridIndex();
    S->CellStepX = 1;
    S->CellStepZ = 1;
    EXPECT_FALSE(S->ExistFourGridIndex(1, 1));
    EXPECT_EQ(S->CornerIndex[0], 0);
    EXPECT_EQ(S->CornerIndex[1], 1);
    EXPECT_EQ(S->CornerIndex[2], -1);
    S->SetValue(2, 2, 5);
    EXPECT_TRUE(S->ExistFourGridIndex(1, 1));
    EXPECT_EQ(S->CornerIndex[2], 4);
    EXPECT_EQ(S->CornerIndex[3], 2);
    // Walking backwards from the far corner reaches the same four points.
    S->CellStepX = -1;
    S->CellStepZ = -1;
    EXPECT_TRUE(S->ExistFourGridIndex(2, 2));
    EXPECT_EQ(S->CornerIndex[0], 4);
    EXPECT_EQ(S->CornerIndex[2], 0);
}

TEST_F(GridSeries, GridValues) {
    S->AddXYZ(1, 2.5, 1);
    S->FillGridIndex();
    EXPECT_EQ(S->GetValue(1, 1), 2.5);
    try {
        S->GetValue(0, 1);
        ADD_FAILURE() << "empty cell read";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), "No value found at XZ: 0 1");
    }
    // A filled cell only changes its height; an empty one gets a new point.
    S->InitGridIndex(5, 5);
    S->SetGridIndex(1, 1, 0);
    S->SetValue(1, 1, 9);
    EXPECT_EQ(S->Count(), 1);
    EXPECT_EQ(S->YValues()->Value[0], 9);
    S->SetValue(3, 4, 7.5);
    ASSERT_EQ(S->Count(), 2);
    EXPECT_EQ(S->XValues()->Value[1], 3);
    EXPECT_EQ(S->YValues()->Value[1], 7.5);
    EXPECT_EQ(S->GetZValue(1), 4);
    EXPECT_EQ(S->GridIndex(3, 4), 1);
    // The statistics see the overwritten height.
    EXPECT_EQ(S->YValues()->MaxValue(), 9);
}

// The largest grids the counts allow (2^24 cells), from the points at their corners: the
// index holds each with its column 0 and row 0, every corner reads back, and an empty
// position inside takes a new point.
TEST_F(GridSeries, LargestGridsKeepTheirIndex) {
    const struct {
        const char* Name;
        Integer NumX, NumZ;
    } Cases[] = {
        {"4096 x 4096", 4096, 4096},
        {"columns x 1 row", 1 << 24, 1},
        {"1 column x rows", 1, 1 << 24},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        S->Clear();
        std::vector<Cell> Corners = {{1, 1}, {C.NumX, C.NumZ}};
        if (C.NumX > 1 && C.NumZ > 1) Corners.insert(Corners.end(), {{C.NumX, 1}, {1, C.NumZ}});
        for (size_t I = 0; I < Corners.size(); ++I)
            S->AddXYZ(Corners[I].X, Double(I + 1), Corners[I].Z);
        S->FillGridIndex();
        ASSERT_EQ(S->GetNumXValues(), C.NumX);
        ASSERT_EQ(S->GetNumZValues(), C.NumZ);
        ASSERT_EQ(S->GridColumns(), C.NumX + 1);
        ASSERT_EQ(S->GridRows(), C.NumZ + 1);
        for (size_t I = 0; I < Corners.size(); ++I)
            EXPECT_EQ(S->GetValue(Corners[I].X, Corners[I].Z), Double(I + 1));
        const Integer MX = (C.NumX + 1) / 2, MZ = (C.NumZ + 1) / 2;
        S->SetValue(MX, MZ, 7);
        EXPECT_EQ(S->Count(), Integer(Corners.size()) + 1);
        EXPECT_EQ(S->GetValue(MX, MZ), 7);
    }
    // The counts of a stored layout make the same grid.
    S->Clear();
    S->SetNumZValues(4096);
    S->SetNumXValues(4096);
    EXPECT_EQ(S->GridColumns(), 4097);
    EXPECT_EQ(S->GridRows(), 4097);
}

// Positions outside the grid: there is no value to read and no cell to write; the points
// stay as they were.
TEST_F(GridSeries, PositionsOutsideTheGrid) {
    const struct {
        const char* Name;
        std::vector<XZ> Points;
        Integer X, Z;
    } Cases[] = {
        {"beyond the last column", {{1, 1}, {3, 2}}, 4, 1},
        {"beyond the last row", {{1, 1}, {3, 2}}, 1, 3},
        {"before column 0", {{1, 1}, {3, 2}}, -1, 1},
        {"before row 0", {{1, 1}, {3, 2}}, 1, -1},
        {"a span the index gave up", {{0, 0}, {1e8, 1e8}}, 2048, 2048},
        {"one column more than the largest grid", {{1, 1}, {4097, 4096}}, 2048, 2048},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        S->Clear();
        for (const auto& P : C.Points)
            S->AddXYZ(P.X, 1, P.Z);
        S->FillGridIndex();
        try {
            S->GetValue(C.X, C.Z);
            ADD_FAILURE() << "read outside the grid";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), "No value found at XZ: " + std::to_string(C.X) + " " +
                                       std::to_string(C.Z));
        }
        try {
            S->SetValue(C.X, C.Z, 7);
            ADD_FAILURE() << "written outside the grid";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), "No cell at XZ: " + std::to_string(C.X) + " " +
                                       std::to_string(C.Z) + " in a grid of " +
                                       std::to_string(S->GetNumXValues()) + " x " +
                                       std::to_string(S->GetNumZValues()));
        }
        EXPECT_EQ(S->Count(), Integer(C.Points.size()));
    }
}

TEST_F(GridSeries, SampleValues) {
    S->SampleMode = true;
    EXPECT_NEAR(S->GetXZValue(1, 1), 0.17516, 1e-5);
    EXPECT_NEAR(S->GetXZValue(10, 10), 0.53684, 1e-5);
    S->SampleMode = false;
    // At run time without an event nothing is made.
    EXPECT_EQ(S->GetXZValue(1, 1), 0);
    S->CreateValues(3, 3);
    EXPECT_EQ(S->Count(), 0);

    S->AddSampleValues(5);
    EXPECT_FALSE(S->SampleMode);
    ASSERT_EQ(S->Count(), 25);
    for (Integer I = 0; I < 25; ++I) {
        EXPECT_EQ(S->XValues()->Value[I], I % 5 + 1);
        EXPECT_EQ(S->GetZValue(I), I / 5 + 1);
    }
    EXPECT_EQ(S->GetNumXValues(), 5);
    EXPECT_FALSE(S->Palette().empty());
}

TEST_F(GridSeries, ValuesFromTheEvent) {
    S->OnGetYValue = [](TChartSeries*, Integer X, Integer Z) { return Double(10 * X + Z); };
    S->SetNumXValues(3);
    EXPECT_EQ(S->Count(), 30);  // 3 columns of the 10 rows
    S->SetNumZValues(2);
    ASSERT_EQ(S->Count(), 6);
    S->FillGridIndex();
    EXPECT_EQ(S->GetValue(3, 2), 32);
    EXPECT_EQ(S->GetValue(1, 1), 11);

    // An event that fails part way keeps the points made and the growth step.
    const Integer Capacity = ZelDefaultCapacity;
    S->OnGetYValue = [](TChartSeries* Sender, Integer, Integer) -> Double {
        if (Sender->Count() == 4) throw Exception("stop");
        return 1;
    };
    S->Clear();
    EXPECT_THROW(S->CreateValues(3, 3), Exception);
    EXPECT_EQ(S->Count(), 4);
    EXPECT_EQ(ZelDefaultCapacity, Capacity);
}



// Only a grid series can feed a grid series, also when asked through the series base.
class GridSources : public ColorGridFixture {};

TEST_F(GridSources, OnlyGridSeriesFeedAGridSeries) {
    auto* Surface = new TSurfaceSeries(Chart.get());
    Surface->SetName("Surface1");
    Chart->AddSeries(Surface);
    auto* Bars = new TBarSeries(Chart.get());
    Bars->SetName("Bars1");
    Chart->AddSeries(Bars);
    TChartSeries* Base = Surface;
    EXPECT_FALSE(Base->IsValidSeriesSource(Bars));
    EXPECT_TRUE(Base->IsValidSeriesSource(S));
    try {
        Surface->SetDataSource(Bars);
        ADD_FAILURE() << "a bar series fed a surface";
    } catch (const ChartException& E) {
        EXPECT_EQ(E.Message(), "No valid DataSource: Bars1");
    }
    EXPECT_EQ(Surface->GetDataSource(), nullptr);
    Surface->SetDataSource(S);
    EXPECT_EQ(Surface->GetDataSource(), S);
}

// The index a drawing leaves behind matches the data however the data changed since the
// drawing before: the drawing keeps the index between drawings only while nothing it was
// built from changed.

class GridIndexAfterChanges : public ColorGridFixture {};

TEST_F(GridIndexAfterChanges, DrawingSeesEveryChangeOfTheData) {
    struct Case {
        const char* Name;
        std::function<void(TColorGridSeries*)> Change;
    };
    const Case Cases[] = {
        {"point added", [](TColorGridSeries* G) { G->AddXYZ(7, 1, 2); }},
        {"point deleted", [](TColorGridSeries* G) { G->Delete(2); }},
        {"cleared and refilled elsewhere",
         [](TColorGridSeries* G) {
             G->Clear();
             for (Integer I = 0; I < 9; ++I)
                 G->AddXYZ(10 + I % 3, 1, 20 + I / 3);
         }},
        {"X set through its list", [](TColorGridSeries* G) { G->XValues()->SetValue(0, 6); }},
        {"X set through the series", [](TColorGridSeries* G) { G->SetXValue(1, 4); }},
        {"Z set directly", [](TColorGridSeries* G) { G->SetZValue(4, 9); }},
        {"X written in place",
         [](TColorGridSeries* G) {
             G->XValues()->Value[3] = 8;
             G->XValues()->Modified = true;
         }},
        {"X written in place, statistics read before the drawing",
         [](TColorGridSeries* G) {
             G->XValues()->Value[3] = 8;
             G->XValues()->Modified = true;
             G->XValues()->MaxValue();
         }},
        {"two points swapped", [](TColorGridSeries* G) { G->SwapValueIndex(0, 8); }},
        {"irregular grid", [](TColorGridSeries* G) { G->SetIrregularGrid(true); }},
        {"value set in an empty cell", [](TColorGridSeries* G) { G->SetValue(3, 2, 5); }},
        {"sample values", [](TColorGridSeries* G) { G->AddSampleValues(4); }},
    };
    for (const Case& C : Cases) {
        NewChart();
        // Columns at X 1, 2 and 5: the regular grid has empty columns 3 and 4.
        Grid({1, 2, 5}, {1, 2, 3});
        Draw();
        C.Change(S);
        Draw();
        // The index built afresh from the same points.
        TCustom3DGridSeries Fresh(nullptr);
        Fresh.SetIrregularGrid(S->GetIrregularGrid());
        for (Integer I = 0; I < S->Count(); ++I)
            Fresh.AddXYZ(S->XValues()->Value[I], 0, S->ZValues()->Value[I]);
        Fresh.FillGridIndex();
        EXPECT_EQ(S->GetNumXValues(), Fresh.GetNumXValues()) << C.Name;
        EXPECT_EQ(S->GetNumZValues(), Fresh.GetNumZValues()) << C.Name;
        if (S->GridColumns() != Fresh.GridColumns() || S->GridRows() != Fresh.GridRows()) {
            ADD_FAILURE() << C.Name << ": index of " << S->GridColumns() << " x "
                          << S->GridRows() << ", expected " << Fresh.GridColumns() << " x "
                          << Fresh.GridRows();
            continue;
        }
        for (Integer X = 0; X < S->GridColumns(); ++X)
            for (Integer Z = 0; Z < S->GridRows(); ++Z)
                EXPECT_EQ(S->GridIndex(X, Z), Fresh.GridIndex(X, Z))
                    << C.Name << " cell " << X << "," << Z;
    }
}

} // namespace

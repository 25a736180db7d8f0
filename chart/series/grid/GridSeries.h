#pragma once
// 3D palette series whose points stand on a grid in the X-Z plane, the Y value being the
// height over each grid position. The grid index maps a position (column, row, both from 1)
// to the point there, so that descendants find the four corners of a cell by four reads.
// Positions come from the rounded X and Z values (regular grid) or from the ranks of the
// distinct X and Z values (irregular grid).
#include "chart/series/grid/PaletteSeries.h"

#include <memory>
#include <vector>

using TChartSurfaceGetY = Event<Double(TChartSeries* Sender, Integer X, Integer Z)>;

class TCustom3DGridSeries : public TCustom3DPaletteSeries {
    ZEL_CLASS(TCustom3DGridSeries, TCustom3DPaletteSeries)
public:
    explicit TCustom3DGridSeries(TComponent* AOwner);
    void Assign(TPersistent* Source) override;

    // ---- The grid index
    // Sets the index to NumX + 1 columns and NumZ + 1 rows, every cell empty (-1).
    void InitGridIndex(Integer NumX, Integer NumZ);
    // Rebuilds the index from points StartIndex .. Count - 1 and takes the column and row
    // counts found into NumXValues and NumZValues.
    void FillGridIndex(Integer StartIndex = 0);
    // The point at grid position (X, Z), -1 for none; the position lies inside the index.
    Integer GridIndex(Integer X, Integer Z) const { return FGridIndex[X * FGridRows + Z] - 1; }
    void SetGridIndex(Integer X, Integer Z, Integer Index) {
        FGridIndex[X * FGridRows + Z] = Index + 1;
        FIndexKept = false;
    }
    // The index' size: columns and rows including column 0 and row 0.
    Integer GridColumns() const { return FGridColumns; }
    Integer GridRows() const { return FGridRows; }
    // Reads the four corners of the cell whose first corner is (X, Z), stepping by CellStepX
    // and CellStepZ, into CornerIndex; False at the first empty corner.
    bool ExistFourGridIndex(Integer X, Integer Z);

    // ---- Grid values
    // (X, Z) lies inside the index: 0 .. GridColumns() - 1 and 0 .. GridRows() - 1.
    bool InsideGrid(Integer X, Integer Z) const;
    // The height at (X, Z); an empty cell, or a position outside the grid, raises
    // "No value found at XZ: %d %d".
    Double GetValue(Integer X, Integer Z) const;
    // Overwrites the height of the point at (X, Z), or adds the point (X, Value, Z). A
    // position outside the grid raises Exception and changes nothing.
    void SetValue(Integer X, Integer Z, Double Value);
    virtual Double GetXZValue(Integer X, Integer Z);
    bool CanCreateValues() const;
    // Fills the series with NumX x NumZ points, row by row, from GetXZValue.
    virtual void CreateValues(Integer NumX, Integer NumZ);
    void ReCreateValues() { CreateValues(FNumXValues, FNumZValues); }

    // ---- Settings
    bool GetIrregularGrid() const { return FIrregularGrid; }
    void SetIrregularGrid(bool Value) { SetBooleanProperty(FIrregularGrid, Value); }
    Integer GetNumXValues() const { return FNumXValues; }
    // A count that makes the grid larger than 2^24 cells raises ChartException;
    // while a layout is read, the grid of both counts is checked when the series is read.
    void SetNumXValues(Integer Value);
    Integer GetNumZValues() const { return FNumZValues; }
    void SetNumZValues(Integer Value);
    // The counts are written unless the points come from a data source and are not written
    // either: such a series takes its counts from its source each time it is filled, so counts
    // written from its current state would not read back as written.
    bool IsGridCountStored() const { return !HasDataSources() || IsDataStored(); }
    TChartSurfaceGetY OnGetYValue;

    // ---- Series behaviour
    void DoBeforeDrawChart() override;
    // Reads the series from a layout, then refuses a grid too large for its index.
    void ReadState(TReader* Reader) override;
    void AddValues(TChartSeries* Source) override;
    void AddSampleValues(Integer NumValues, bool OnlyMandatory = false) override;
    Integer NumSampleValues() override { return FNumXValues; }
    // Only another grid series can feed a grid series.
    bool IsValidSeriesSource(TChartSeries* Value) override {
        return dynamic_cast<TCustom3DGridSeries*>(Value) != nullptr;
    }

    // What every grid series publishes: the grid, the series' pen and brush (cell outlines or
    // lines, cell fill) and the colour and height events.
    template <class T> static void PublishGrid(TPublisher<T>& P) {
        P.Property("Brush", &T::GetBrush, &T::SetBrush);
        P.Property("IrregularGrid", &T::GetIrregularGrid, &T::SetIrregularGrid).Default(false);
        P.Property("NumXValues", &T::GetNumXValues, &T::SetNumXValues)
            .Default(10)
            .template StoredBy<T>(&T::IsGridCountStored);
        P.Property("NumZValues", &T::GetNumZValues, &T::SetNumZValues)
            .Default(10)
            .template StoredBy<T>(&T::IsGridCountStored);
        P.Property("Pen", &T::GetPen, &T::SetPen);
        P.Property("OnGetColor", &T::OnGetColor, &T::OnGetColor);
        P.Property("OnGetYValue", &T::OnGetYValue, &T::OnGetYValue);
    }

    // 1 when the smallest X (Z) value was not 0 at the last regular build.
    Integer XMinNotZero = 0;
    Integer ZMinNotZero = 0;
    // Direction from a cell's first corner to its neighbours, +1 or -1.
    Integer CellStepX = 1;
    Integer CellStepZ = 1;
    Integer CornerIndex[4] = {-1, -1, -1, -1};
    // Set while sample values are made: the sample function gives the heights.
    bool SampleMode = false;

protected:
    // A cleared grid has no order of X values of its own and an empty index of its size.
    void AfterClear() override;
    bool FIrregularGrid = false;
    Integer FNumXValues = 10;
    Integer FNumZValues = 10;

private:
    static void CheckGridSize(Integer Value, Integer Other, const char* Name);
    // NumXValues x NumZValues fits the grid index.
    bool GridSizeAllowed() const;
    void FillRegular(Integer StartIndex);
    void FillIrregular(Integer StartIndex);
    // A drawing rebuilds the index only when what it was built from has changed: the X or
    // Z values (Modified, or another version of the list), the number of points, the kind
    // of grid, or the counts it gave.
    void KeepGridIndex();
    bool GridIndexCurrent() const;
    bool FIndexKept = false;
    bool FKeptIrregular = false;
    Integer FKeptCount = 0;
    Int64 FKeptXVersion = 0;
    Int64 FKeptZVersion = 0;
    // Each cell holds its point's index + 1, 0 for none: a new index is zeroed memory, which
    // the system hands out untouched, so that a large grid of few points costs little until
    // its cells are read.
    struct TFreeCells {
        void operator()(Integer* P) const;
    };
    std::unique_ptr<Integer[], TFreeCells> FGridIndex;
    Integer FGridColumns = 0;
    Integer FGridRows = 0;
};

// 3D grid series: the grid index of regular and irregular grids, grid values and the values
// made from an event or the sample function.
#include "chart/series/grid/GridSeries.h"
#include "platform/classes/FreeWatch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {
// Largest grid: NumXValues x NumZValues cells (a count below 1 counting as 1). The index holds
// every grid of that size, with its column 0 and row 0; beyond it (values spread over a huge
// span) the index stays empty rather than exhausting memory.
constexpr Int64 MaxGridCells = Int64(1) << 24;
bool GridFits(Int64 NumX, Int64 NumZ) {
    return std::max<Int64>(1, NumX) * std::max<Int64>(1, NumZ) <= MaxGridCells;
}
// Round (ties to even) of a value within +-1e9, without a library call: the index is
// rebuilt from every point at each drawing.
inline Int64 RoundCell(Double V) {
    constexpr Double Shift = 6755399441055744.0;  // 1.5 * 2^52
    return static_cast<Int64>((V + Shift) - Shift);
}
} // namespace

void TCustom3DGridSeries::TFreeCells::operator()(Integer* P) const {
    std::free(P);
}

TCustom3DGridSeries::TCustom3DGridSeries(TComponent* AOwner) : TCustom3DPaletteSeries(AOwner) {
    FNumXValues = 10;
    FNumZValues = 10;
    Clear();
}

void TCustom3DGridSeries::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TCustom3DGridSeries*>(Source)) {
        FNumXValues = S->FNumXValues;
        FNumZValues = S->FNumZValues;
        FIrregularGrid = S->FIrregularGrid;
    }
    TCustom3DPaletteSeries::Assign(Source);
}

// ---- The grid index ----------------------------------------------------------------------------

void TCustom3DGridSeries::AfterClear() {
    TCustom3DPaletteSeries::AfterClear();
    // While a layout is read, the counts it names clear the series after the order it names
    // was set; that order is kept so the layout reads back as written.
    if (!IsLoading()) XValues()->SetOrder(loNone);
    InitGridIndex(FNumXValues, FNumZValues);
}

void TCustom3DGridSeries::InitGridIndex(Integer NumX, Integer NumZ) {
    NumX = std::max(0, NumX);
    NumZ = std::max(0, NumZ);
    if (!GridFits(NumX, NumZ)) NumX = NumZ = 0;
    FGridColumns = NumX + 1;
    FGridRows = NumZ + 1;
    const size_t Cells = static_cast<size_t>(FGridColumns) * FGridRows;
    FGridIndex.reset(static_cast<Integer*>(std::calloc(Cells, sizeof(Integer))));
    if (!FGridIndex) throw std::bad_alloc();
    FIndexKept = false;
}

void TCustom3DGridSeries::FillGridIndex(Integer StartIndex) {
    if (FIrregularGrid)
        FillIrregular(StartIndex);
    else
        FillRegular(StartIndex);
    // The counts found replace the user's, without recreating anything.
    FNumXValues = FGridColumns - 1;
    FNumZValues = FGridRows - 1;
    if (StartIndex <= 0) KeepGridIndex();
}

void TCustom3DGridSeries::KeepGridIndex() {
    // Brings the statistics up to date (the axes read them next anyway), so that any later
    // change of the values shows as Modified or as another version.
    XValues()->MinValue();
    FZValues->MinValue();
    FKeptXVersion = XValues()->Version();
    FKeptZVersion = FZValues->Version();
    FKeptCount = Count();
    FKeptIrregular = FIrregularGrid;
    FIndexKept = true;
}

bool TCustom3DGridSeries::GridIndexCurrent() const {
    const TChartValueList* X = XValues();
    return FIndexKept && !X->Modified && !FZValues->Modified &&
           X->Version() == FKeptXVersion && FZValues->Version() == FKeptZVersion &&
           Count() == FKeptCount && FIrregularGrid == FKeptIrregular &&
           FNumXValues == FGridColumns - 1 && FNumZValues == FGridRows - 1;
}

void TCustom3DGridSeries::FillRegular(Integer StartIndex) {
    const Integer N = Count();
    const TChartValues& X = XValues()->Value;
    const TChartValues& Z = FZValues->Value;
    // The extremes of the points that have a position: a point whose X or Z is no finite
    // number stands nowhere on the grid.
    Double MinX = 0, MaxX = 0, MinZ = 0, MaxZ = 0;
    bool Any = false;
    for (Integer I = 0; I < N; ++I) {
        if (!std::isfinite(X[I]) || !std::isfinite(Z[I])) continue;
        if (!Any || X[I] < MinX) MinX = X[I];
        if (!Any || X[I] > MaxX) MaxX = X[I];
        if (!Any || Z[I] < MinZ) MinZ = Z[I];
        if (!Any || Z[I] > MaxZ) MaxZ = Z[I];
        Any = true;
    }
    XMinNotZero = MinX != 0 ? 1 : 0;
    ZMinNotZero = MinZ != 0 ? 1 : 0;
    if (!Any || std::fabs(MinX) > 1e9 || std::fabs(MaxX) > 1e9 || std::fabs(MinZ) > 1e9 ||
        std::fabs(MaxZ) > 1e9) {
        InitGridIndex(0, 0);
        return;
    }
    const Int64 X0 = Round(MinX) - 1;
    const Int64 Z0 = Round(MinZ) - 1;
    const Int64 NX = Round(MaxX) - X0, NZ = Round(MaxZ) - Z0;
    if (!GridFits(NX, NZ)) {
        InitGridIndex(0, 0); // too large a span: nothing on the grid
        return;
    }
    InitGridIndex(static_cast<Integer>(NX), static_cast<Integer>(NZ));
    for (Integer I = std::max(0, StartIndex); I < N; ++I) {
        if (!std::isfinite(X[I]) || !std::isfinite(Z[I])) continue;
        FGridIndex[static_cast<size_t>(RoundCell(X[I]) - X0) * FGridRows +
                   static_cast<size_t>(RoundCell(Z[I]) - Z0)] = I + 1;
    }
}

void TCustom3DGridSeries::FillIrregular(Integer StartIndex) {
    const Integer N = Count();
    const TChartValues& X = XValues()->Value;
    const TChartValues& Z = FZValues->Value;
    const Integer S = std::max(0, StartIndex);
    // The distinct values in ascending order; a grid position is a value's rank.
    std::vector<Double> Xs, Zs;
    Xs.reserve(N - std::min(S, N));
    Zs.reserve(N - std::min(S, N));
    for (Integer I = S; I < N; ++I) {
        if (!std::isfinite(X[I]) || !std::isfinite(Z[I])) continue;
        Xs.push_back(X[I]);
        Zs.push_back(Z[I]);
    }
    for (auto* L : {&Xs, &Zs}) {
        std::sort(L->begin(), L->end());
        L->erase(std::unique(L->begin(), L->end()), L->end());
    }
    InitGridIndex(static_cast<Integer>(Xs.size()), static_cast<Integer>(Zs.size()));
    if (FGridColumns - 1 != static_cast<Integer>(Xs.size())) return; // too many to index
    for (Integer I = S; I < N; ++I) {
        if (!std::isfinite(X[I]) || !std::isfinite(Z[I])) continue;
        const auto A = std::lower_bound(Xs.begin(), Xs.end(), X[I]) - Xs.begin();
        const auto B = std::lower_bound(Zs.begin(), Zs.end(), Z[I]) - Zs.begin();
        FGridIndex[static_cast<size_t>(A + 1) * FGridRows + static_cast<size_t>(B + 1)] = I + 1;
    }
}

bool TCustom3DGridSeries::ExistFourGridIndex(Integer X, Integer Z) {
    const Integer Xs[4] = {X, X + CellStepX, X + CellStepX, X};
    const Integer Zs[4] = {Z, Z, Z + CellStepZ, Z + CellStepZ};
    for (Integer I = 0; I < 4; ++I) {
        CornerIndex[I] = GridIndex(Xs[I], Zs[I]);
        if (CornerIndex[I] == -1) return false;
    }
    return true;
}

// ---- Grid values -------------------------------------------------------------------------------

bool TCustom3DGridSeries::InsideGrid(Integer X, Integer Z) const {
    return X >= 0 && Z >= 0 && X < FGridColumns && Z < FGridRows;
}

Double TCustom3DGridSeries::GetValue(Integer X, Integer Z) const {
    // No position outside the grid holds a value.
    const Integer I = InsideGrid(X, Z) ? GridIndex(X, Z) : -1;
    if (I == -1) throw Exception("No value found at XZ: %d %d", {X, Z});
    return MandatoryValueList()->Value[I];
}

void TCustom3DGridSeries::SetValue(Integer X, Integer Z, Double Value) {
    if (!InsideGrid(X, Z))
        throw Exception("No cell at XZ: %d %d in a grid of %d x %d",
                        {X, Z, FGridColumns - 1, FGridRows - 1});
    const Integer I = GridIndex(X, Z);
    if (I != -1) {
        MandatoryValueList()->Value[I] = Value;
        MandatoryValueList()->Modified = true;
    } else {
        SetGridIndex(X, Z, AddXYZ(X, Value, Z));
    }
}

bool TCustom3DGridSeries::CanCreateValues() const {
    return OnGetYValue.Assigned() || ComponentState.Contains(csDesigning) || SampleMode;
}

Double TCustom3DGridSeries::GetXZValue(Integer X, Integer Z) {
    if (OnGetYValue) return OnGetYValue(this, X, Z);
    if (ComponentState.Contains(csDesigning) || SampleMode) {
        const Double NX = std::max(1, FNumXValues);
        const Double NZ = std::max(1, FNumZValues);
        const Double A = std::cos(Z / (0.2 * NZ));
        const Double B = std::cos(X / (0.2 * NX));
        return A * A + 0.5 * B * B - std::cos(Z / (0.5 * NZ));
    }
    return 0;
}

void TCustom3DGridSeries::CreateValues(Integer NumX, Integer NumZ) {
    if (!CanCreateValues()) return;
    FNumXValues = NumX;
    FNumZValues = NumZ;
    const Integer OldCapacity = ZelDefaultCapacity;
    ZelDefaultCapacity = static_cast<Integer>(std::clamp<Int64>(Int64(NumX) * NumZ, 1, MaxInt));
    try {
        Clear();
        BeginUpdate();
        try {
            for (Integer Z = 1; Z <= NumZ; ++Z)
                for (Integer X = 1; X <= NumX; ++X)
                    AddXYZ(X, GetXZValue(X, Z), Z);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
    } catch (...) {
        ZelDefaultCapacity = OldCapacity;
        throw;
    }
    ZelDefaultCapacity = OldCapacity;
    CreateDefaultPalette(0);
}

// A grid of more cells than the index holds cannot be meant; its values would be created one
// by one when the series makes its own.
void TCustom3DGridSeries::CheckGridSize(Integer Value, Integer Other, const char* Name) {
    const Int64 Others = std::max<Int64>(1, Other);
    CheckValueLimit(Value, static_cast<Integer>(MaxGridCells / Others), Name);
}

bool TCustom3DGridSeries::GridSizeAllowed() const {
    return GridFits(FNumXValues, FNumZValues);
}

// A layout gives the two counts one after the other, the first still meeting the other's old
// value: while it is read each count is checked on its own, and the grid they make together
// once both are known (ReadState). Values are made only for a grid of an allowed size.
void TCustom3DGridSeries::SetNumXValues(Integer Value) {
    if (FNumXValues == Value) return;
    CheckGridSize(Value, IsLoading() ? 1 : FNumZValues, "NumXValues");
    FNumXValues = Value;
    Clear();
    if (GridSizeAllowed()) ReCreateValues();
}

void TCustom3DGridSeries::SetNumZValues(Integer Value) {
    if (FNumZValues == Value) return;
    CheckGridSize(Value, IsLoading() ? 1 : FNumXValues, "NumZValues");
    FNumZValues = Value;
    Clear();
    if (GridSizeAllowed()) ReCreateValues();
}

void TCustom3DGridSeries::ReadState(TReader* Reader) {
    TCustom3DPaletteSeries::ReadState(Reader);
    // The larger count is the one named as too large.
    if (FNumXValues >= FNumZValues)
        CheckGridSize(FNumXValues, FNumZValues, "NumXValues");
    else
        CheckGridSize(FNumZValues, FNumXValues, "NumZValues");
}

// ---- Series behaviour --------------------------------------------------------------------------

void TCustom3DGridSeries::DoBeforeDrawChart() {
    TCustom3DPaletteSeries::DoBeforeDrawChart();
    if (Count() > 0 && !GridIndexCurrent()) FillGridIndex();
}

void TCustom3DGridSeries::AddValues(TChartSeries* Source) {
    if (auto* S = dynamic_cast<TCustom3DGridSeries*>(Source)) {
        FNumXValues = S->FNumXValues;
        FNumZValues = S->FNumZValues;
    }
    // A handler run by the fill may free this series.
    TFreeWatch Watch(this);
    TCustom3DPaletteSeries::AddValues(Source);
    if (Watch.Freed()) return;
    FillGridIndex();
    Repaint();
}

void TCustom3DGridSeries::AddSampleValues(Integer NumValues, bool OnlyMandatory) {
    (void)OnlyMandatory;
    if (NumValues <= 0) return;
    const bool Old = SampleMode;
    SampleMode = true;
    try {
        CreateValues(NumValues, NumValues);
    } catch (...) {
        SampleMode = Old;
        throw;
    }
    SampleMode = Old;
}

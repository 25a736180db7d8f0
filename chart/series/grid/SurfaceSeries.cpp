// The surface series: the grid walk and the depth-sorted walk over the cells, one cell's
// drawing, and the click test.
#include "chart/series/grid/SurfaceSeries.h"
#include "chart/core/Chart.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"
#include "chart/core/procs/HitTests.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cmath>

TSurfaceSeries::TSurfaceSeries(TComponent* AOwner) : TCustom3DGridSeries(AOwner) {
    // The steps start at -1, so DrawValue, when called before any full drawing, pairs a point with
    // the column and row below it. CellsOrientation overwrites both on every walk and every click
    // test.
    CellStepX = -1;
    CellStepZ = -1;
    // The owned brush and side pen report each change through the element's CanvasChanged, so
    // editing one repaints the chart.
    const TNotifyEvent Changed = TNotifyEvent::Method<&TCustomChartElement::CanvasChanged>(this);
    FSideBrush = new TChartBrush(Changed);
    // The side walls are unfilled unless asked: a filled one is what a layout must store.
    FSideBrush->SetStyle(bsClear);
    FSideBrush->DefaultStyle = bsClear;
    FSideLines = new TChartHiddenPen(Changed);
    FWaterLines = CreateChartPen();
}

// FBlend is reset to null at the end of each drawing, so this delete only matters if a drawing
// never finished.
TSurfaceSeries::~TSurfaceSeries() {
    delete FBlend;
    delete FSideBrush;
    delete FSideLines;
    delete FWaterLines;
}

void TSurfaceSeries::Assign(TPersistent* Source) {
    // The surface settings are copied only from another surface. The base Assign runs for any
    // source, after them.
    if (auto* S = dynamic_cast<TSurfaceSeries*>(Source)) {
        FDotFrame = S->FDotFrame;
        FHideCells = S->FHideCells;
        FSideBrush->Assign(S->FSideBrush);
        FSideLines->Assign(S->FSideLines);
        FWaterLines->Assign(S->FWaterLines);
        FSmoothPalette = S->FSmoothPalette;
        FTransparency = S->FTransparency;
        FWireFrame = S->FWireFrame;
        FWaterFall = false;
    }
    TCustom3DGridSeries::Assign(Source);
}

// ---- Settings ----------------------------------------------------------------------------------

// Switching a frame on shows the pen, except while a layout is read: the layout holds the pen
// as it was saved (it is read first), and a hidden pen there was hidden on purpose.
void TSurfaceSeries::SetDotFrame(bool Value) {
    // Dot frame and wire frame exclude each other. Turning one on clears the other's field
    // directly, without going through its setter.
    if (Value) {
        if (!IsLoading()) GetPen()->SetVisible(true);
        FWireFrame = false;
    }
    SetBooleanProperty(FDotFrame, Value);
}

void TSurfaceSeries::SetWireFrame(bool Value) {
    if (Value) {
        if (!IsLoading()) GetPen()->SetVisible(true);
        FDotFrame = false;
    }
    SetBooleanProperty(FWireFrame, Value);
}

void TSurfaceSeries::SetTransparency(Integer Value) {
    // Out-of-range values are pinned, not refused: 150 is stored as 100 and -5 as 0.
    SetIntegerProperty(FTransparency, std::clamp(Value, 0, 100));
}

// ---- Positions ---------------------------------------------------------------------------------

// The axes cached by the last drawing belong to the chart the series had.
void TSurfaceSeries::ParentChartChanged() {
    TCustom3DGridSeries::ParentChartChanged();
    FHorizAxis = nullptr;
    FVertAxis = nullptr;
    FPosCached = false;
}

void TSurfaceSeries::PrepareCalcPos() {
    // The four cached fields are read unchecked by CalcPointPos, CachePositions, FastCalcPoints
    // and the cell drawing, so this must run first in every drawing and click test.
    FHorizAxis = HorizAxisInUse();
    FVertAxis = VertAxisInUse();
    FXs = XValues()->Value.data();
    FYs = YValues()->Value.data();
}

// No finiteness test here. Callers check PointUsable first.
void TSurfaceSeries::CalcPointPos(Integer ValueIndex, TPoint& P) const {
    P.X = FHorizAxis->CalcXPosValue(FXs[ValueIndex]);
    P.Y = FVertAxis->CalcYPosValue(FYs[ValueIndex]);
}

// Fills one entry per point, in value order, so the cells look up FPos by value index. An entry
// with Valid false keeps whatever position it held before.
void TSurfaceSeries::CachePositions() {
    const Integer N = Count();
    FPos.resize(static_cast<size_t>(N));
    TChartAxis* Depth = FParentChart->GetDepthAxis();
    const Double* Zs = FZValues->Value.data();
    // The X and Z values repeat along the rows and columns of a grid: a small cache of the
    // positions already computed saves most of the axis calls.
    struct TMemo {
        Double Value = 0;
        Integer Pos = 0;
        bool Set = false;
    };
    // 256 slots per axis. A column or row value that collides with another only costs a fresh axis
    // call, because a slot is reused only when its stored Value equals the looked-up one.
    constexpr size_t MemoSize = 256;
    std::array<TMemo, MemoSize> XMemo{}, ZMemo{};
    // Multiplies the value's bit pattern and keeps the top 8 bits, giving a slot in 0..255. Equal
    // values always land in the same slot. The final modulo keeps the result in range.
    auto Slot = [](Double V) {
        uint64_t Bits;
        std::memcpy(&Bits, &V, sizeof Bits);
        return static_cast<size_t>((Bits * 0x9E3779B97F4A7C15ull) >> 56) % MemoSize;
    };
    for (Integer I = 0; I < N; ++I) {
        TPointPos& P = FPos[static_cast<size_t>(I)];
        const Double X = FXs[I], Y = FYs[I], Z = Zs[I];
        // A point with any non-finite coordinate gets no position. The cells it corners are then
        // skipped through PointUsable.
        P.Valid = std::isfinite(X) && std::isfinite(Y) && std::isfinite(Z);
        if (!P.Valid) continue;
        TMemo& MX = XMemo[Slot(X)];
        if (!MX.Set || MX.Value != X) MX = TMemo{X, FHorizAxis->CalcXPosValue(X), true};
        P.P.X = MX.Pos;
        // Heights are not memoised: unlike X and Z, they seldom repeat along a grid.
        P.P.Y = FVertAxis->CalcYPosValue(Y);
        TMemo& MZ = ZMemo[Slot(Z)];
        if (!MZ.Set || MZ.Value != Z) MZ = TMemo{Z, Depth->CalcPosValue(Z), true};
        P.Z = MZ.Pos;
    }
    // Set only after every entry is filled. TCacheEnd in DrawAllValues clears it again.
    FPosCached = true;
}

bool TSurfaceSeries::PointUsable(Integer ValueIndex) const {
    // Both branches apply the same finiteness test, so a cell is accepted or skipped alike with or
    // without the cache.
    if (FPosCached) return FPos[static_cast<size_t>(ValueIndex)].Valid;
    return std::isfinite(FXs[ValueIndex]) && std::isfinite(FYs[ValueIndex]) &&
           std::isfinite(FZValues->Value[ValueIndex]);
}

void TSurfaceSeries::PointPos(Integer ValueIndex, TPoint& P) const {
    // Without the cache, as in DrawValue and Clicked, each corner costs two axis calls.
    if (FPosCached)
        P = FPos[static_cast<size_t>(ValueIndex)].P;
    else
        CalcPointPos(ValueIndex, P);
}

Integer TSurfaceSeries::PointZPos(Integer ValueIndex) {
    return FPosCached ? FPos[static_cast<size_t>(ValueIndex)].Z : CalcZPos(ValueIndex);
}

bool TSurfaceSeries::FourGridIndex(Integer X, Integer Z) {
    // The corner indices are read as ExistFourGridIndex leaves them in CornerIndex.
    if (!ExistFourGridIndex(X, Z)) return false;
    // A corner without a finite position leaves the cell out.
    for (Integer I = 0; I < 4; ++I)
        if (!PointUsable(CornerIndex[I])) return false;
    // CellPoints is written only after all four corners pass, so a rejected cell leaves the
    // previous cell's points untouched.
    for (Integer I = 0; I < 4; ++I)
        PointPos(CornerIndex[I], CellPoints[I]);
    return true;
}

void TSurfaceSeries::PointsTo2D(Integer Z0, Integer Z1, TPoint (&Points)[4]) {
    TCanvas3D* C = FParentChart->Canvas();
    // Corners 0 and 1 lie at the first depth and 2 and 3 at the second, matching the order
    // PlaneFour3D uses.
    Points[0] = C->Calculate3DPosition(CellPoints[0], Z0);
    Points[1] = C->Calculate3DPosition(CellPoints[1], Z0);
    Points[2] = C->Calculate3DPosition(CellPoints[2], Z1);
    Points[3] = C->Calculate3DPosition(CellPoints[3], Z1);
}

void TSurfaceSeries::SetBrushColor(TColor Color) {
    // With the fast brush the DC's brush colour is set directly, bypassing the canvas brush.
    if (FastBrushInUse) {
        ZelSetDCBrushColor(FFastDC, ColorToRGB(Color));
        return;
    }
    TCanvas3D* C = FParentChart->Canvas();
    // A clear brush, as in the frame modes, is left uncoloured so the cell stays unfilled.
    if (C->Brush->GetStyle() != bsClear) C->Brush->SetColor(Color);
}

// ---- Walks -------------------------------------------------------------------------------------

void TSurfaceSeries::CellsOrientation(TWalk& Walk) {
    // E widens the row range by one in water-fall mode. With M = 5 and a back-faced view, a
    // surface walks Z = 1..4 (cells between rows Z and Z+1), while a water-fall walks Z = 1..5,
    // one curtain per row.
    const Integer E = FWaterFall ? 0 : 1;
    const Integer N = FNumXValues, M = FNumZValues;
    if (BackFaced()) {
        CellStepZ = 1;
        Walk.ZStart = 1;
        Walk.ZEnd = M - E + 1;
        Walk.ZStep = 1;
    } else {
        CellStepZ = -1;
        Walk.ZStart = M;
        Walk.ZEnd = E;
        Walk.ZStep = -1;
    }
    // Forward: X = 2..N paired with X-1. Otherwise X = N-1 down to 1 paired with X+1. Both cover
    // the same N-1 column pairs, in opposite orders.
    if (DrawValuesForward()) {
        CellStepX = -1;
        Walk.XStart = 2;
        Walk.XEnd = N + 1;
        Walk.XStep = 1;
    } else {
        CellStepX = 1;
        Walk.XStart = N - 1;
        Walk.XEnd = 0;
        Walk.XStep = -1;
    }
    // An empty grid has no cells (and its ends would lie behind its starts).
    if (N < 1 || M < 1) {
        Walk.XEnd = Walk.XStart;
        Walk.ZEnd = Walk.ZStart;
    }
}

void TSurfaceSeries::WalkColumns(const TWalk& W, std::vector<Integer>& Columns) {
    Columns.clear();
    // Room for every column at once: a grid may have millions of them.
    Columns.reserve(static_cast<size_t>(std::abs(Int64(W.XEnd) - W.XStart)));
    TCanvas3D* C = FParentChart->Canvas();
    // Rotation is folded into 0..359, so 360 counts as a straight view.
    const Integer R = FParentChart->View3DOptions()->GetRotation() % 360;
    if (!C->GetSupportsFullRotation() && FParentChart->View3DOptions()->GetPerspective() > 0 &&
        (R == 0 || R == 180)) {
        // Straight views in perspective: the columns from both ends inward, so that the
        // outer columns, seen from the side, lie behind the inner ones.
        Integer Lo = W.XStart, Hi = W.XEnd;
        if (Lo == Hi) return;
        Columns.push_back(Lo);
        while (true) {
            Hi -= W.XStep;
            if (Hi == Lo) break;
            Columns.push_back(Hi);
            Lo += W.XStep;
            if (Lo == Hi) break;
            Columns.push_back(Lo);
        }
        return;
    }
    // The plain case visits the columns in walk order.
    for (Integer X = W.XStart; X != W.XEnd; X += W.XStep)
        Columns.push_back(X);
}

std::vector<TPoint> TSurfaceSeries::WalkOrder() {
    TWalk W;
    CellsOrientation(W);
    std::vector<Integer> Columns;
    WalkColumns(W, Columns);
    std::vector<TPoint> Order;
    // Reserves columns times rows. Every grid position is listed, whether or not its cell has all
    // four corners.
    Order.reserve(Columns.size() * std::max(0, std::abs(W.ZEnd - W.ZStart)));
    for (Integer X : Columns)
        for (Integer Z = W.ZStart; Z != W.ZEnd; Z += W.ZStep)
            Order.push_back(TPoint{X, Z});
    return Order;
}

void TSurfaceSeries::DrawCellsWalk() {
    TWalk W;
    CellsOrientation(W);
    // Columns go into the member FColumns, so its storage is reused from one drawing to the next.
    WalkColumns(W, FColumns);
    for (Integer X : FColumns)
        for (Integer Z = W.ZStart; Z != W.ZEnd; Z += W.ZStep)
            DrawCell(X, Z);
}

void TSurfaceSeries::DrawCellsSorted() {
    // The cells in the walk's order, those that exist only: a grid may have millions of
    // cells and few points.
    TWalk W;
    CellsOrientation(W);
    WalkColumns(W, FColumns);
    const Integer R = FParentChart->View3DOptions()->GetRotation();
    // Back is true only for rotations strictly between 150 and 210 degrees.
    const bool Back = R > 150 && R < 210;
    // Back view or inverted depth axis, but not both, sorts by ascending Z. A front view with a
    // normal depth axis draws the larger Z values first.
    const bool Ascending = Back != FParentChart->GetDepthAxis()->GetInverted();
    const TChartValues& Zs = FZValues->Value;
    // Sorting the depths beside the positions keeps the comparisons free of index lookups.
    std::vector<std::pair<Double, TPoint>> Keyed;
    Keyed.reserve(static_cast<size_t>(Count()));
    // A water-fall segment needs its two points only; a cell its four corners.
    auto Exists = [this](const TPoint& P) {
        // The water-fall test mirrors the bounds and index checks of DrawWaterFallCell.
        if (!FWaterFall) return ExistFourGridIndex(P.X, P.Y);
        const Integer NX = P.X + CellStepX;
        return P.X >= 0 && P.X < GridColumns() && NX >= 0 && NX < GridColumns() && P.Y >= 0 &&
               P.Y < GridRows() && GridIndex(P.X, P.Y) >= 0 && GridIndex(NX, P.Y) >= 0;
    };
    for (Integer X : FColumns)
        for (Integer Z = W.ZStart; Z != W.ZEnd; Z += W.ZStep) {
            const TPoint P{X, Z};
            if (!Exists(P)) continue;
            // A depth that is no number would break the order; such a cell is not drawn.
            const Double D = Zs[GridIndex(P.X, P.Y)];
            if (std::isfinite(D)) Keyed.emplace_back(D, P);
        }
    // A stable sort keeps the grid walk's column order among cells of equal depth.
    std::stable_sort(Keyed.begin(), Keyed.end(), [Ascending](const auto& A, const auto& B) {
        return Ascending ? A.first < B.first : A.first > B.first;
    });
    for (const auto& K : Keyed)
        DrawCell(K.second.X, K.second.Y);
}

// ---- Drawing -----------------------------------------------------------------------------------

void TSurfaceSeries::PreparePenBrush() {
    TCanvas3D* C = FParentChart->Canvas();
    // The pen is cleared only when it is hidden and no frame mode needs it: the frames are drawn
    // with the pen.
    if (!GetPen()->Visible() && !FWireFrame && !FDotFrame)
        C->Pen->SetStyle(psClear);
    else
        C->AssignVisiblePen(GetPen());
    C->AssignBrush(GetBrush(), SeriesColor());
    // SameBrush lets DrawCell and FastCalcPoints skip per-cell colouring.
    SameBrush = !(FUseColorRange || FUsePalette) || GetBrush()->HasImage();
    // In the frame modes the cells are outlines or dots only. SetBrushColor then leaves this clear
    // brush alone.
    if (FWireFrame || FDotFrame) C->Brush->SetStyle(bsClear);
    C->SetBackMode(cbmTransparent);
}

void TSurfaceSeries::DrawAllValues() {
    // Nothing is drawn without points or a chart, so the cache and blending are never set up in
    // those cases.
    if (Count() == 0 || FParentChart == nullptr) return;
    // Points added since the last preparation: the grid must match them.
    if (GridColumns() != FNumXValues + 1 || GridRows() != FNumZValues + 1) FillGridIndex();
    PreparePenBrush();
    PrepareCalcPos();
    CachePositions();
    // The cached positions hold for this drawing only, however it ends.
    struct TCacheEnd {
        bool& Cached;
        ~TCacheEnd() { Cached = false; }
    } CacheEnd{FPosCached};
    const bool Sides = ShouldDrawSides();
    TCanvas3D* C = FParentChart->Canvas();
    if (ShouldDrawFast()) {
        // A freely rotating canvas draws the whole surface itself, and the walls are drawn once,
        // after it.
        DrawFast();
        if (Sides) DrawSides(false);
        return;
    }
    if (Sides) {
        DrawSides(true);
        // DrawSides left the side brush and pen on the canvas, so the series pen and brush are set
        // again before the cells.
        PreparePenBrush();
    }
    // The blend starts with an empty rectangle. Each transparent cell sets its own rectangle
    // before blending.
    if (FTransparency > 0) FBlend = C->BeginBlending(TRect{0, 0, 0, 0}, FTransparency);
    // The fast brush needs a solid brush, no wire frame, a DC brush-colour function that exists,
    // and a canvas that accepts it.
    FastBrushInUse = FFastBrush && !FWireFrame && GetBrush()->GetStyle() == bsSolid &&
                     ZelSetDCBrushColor != nullptr && C->CheckFastBrush();
    if (FastBrushInUse) FFastDC = C->GetHandle();
    const Integer R = FParentChart->View3DOptions()->GetRotation();
    try {
        // Depth sorting is used only with HideCells and a view near the front (rotation up to 29
        // or from 331) or the back (151 to 209). Other views use the grid walk.
        if (FHideCells && ((R > 150 && R < 210) || R <= 29 || R >= 331))
            DrawCellsSorted();
        else
            DrawCellsWalk();
    } catch (...) {
        // The blend and fast-brush state are dropped before the exception passes on, so the next
        // drawing starts clean.
        delete FBlend;
        FBlend = nullptr;
        FastBrushInUse = false;
        throw;
    }
    if (FBlend != nullptr) {
        // Only a freely rotating canvas finishes the blend itself. Elsewhere each cell was already
        // blended, so the object is simply freed.
        if (C->GetSupportsFullRotation())
            C->EndBlending(FBlend);
        else
            delete FBlend;
        FBlend = nullptr;
    }
    FastBrushInUse = false;
    if (Sides) DrawSides(false);
}

void TSurfaceSeries::DrawValue(Integer ValueIndex) {
    const Double X = XValues()->Value[ValueIndex], Z = FZValues->Value[ValueIndex];
    // The negated comparisons also reject NaN, for which both tests are false, as well as any
    // magnitude of 1e9 or more.
    if (!(std::fabs(X) < 1e9) || !(std::fabs(Z) < 1e9)) return;
    const Int64 GX = Round(X), GZ = Round(Z);
    // Only cells whose four corners lie inside the grid (a water-fall segment stays in its row).
    const Int64 NX = GX + CellStepX, NZ = FWaterFall ? GZ : GZ + CellStepZ;
    if (std::min(GX, NX) < 0 || std::max(GX, NX) >= GridColumns() || std::min(GZ, NZ) < 0 ||
        std::max(GZ, NZ) >= GridRows())
        return;
    // No position cache exists here, so each corner is computed from the axes.
    PrepareCalcPos();
    DrawCell(static_cast<Integer>(GX), static_cast<Integer>(GZ));
}

void TSurfaceSeries::DrawCell(Integer X, Integer Z) {
    if (FWaterFall) {
        DrawWaterFallCell(X, Z);
        return;
    }
    if (!FourGridIndex(X, Z)) return;
    // The colour of the corner with the smaller X and the larger Z.
    const Integer ColorCorner = CellStepX > 0 ? (CellStepZ > 0 ? 3 : 0) : (CellStepZ > 0 ? 2 : 1);
    TColor Color = GetValueColor(CornerIndex[ColorCorner]);
    // A clNone colour leaves the whole cell undrawn.
    if (Color == clNone) return;
    TCanvas3D* C = FParentChart->Canvas();
    const Integer Z0 = PointZPos(CornerIndex[0]);
    if (!SameBrush) {
        // The smooth palette colours by the mean of the four heights. For example, heights 1, 2, 3
        // and 6 give 3.
        if (FSmoothPalette)
            Color = GetValueColorValue((FYs[CornerIndex[0]] + FYs[CornerIndex[1]] +
                                        FYs[CornerIndex[2]] + FYs[CornerIndex[3]]) *
                                       0.25);
        // A wire frame has a clear brush, so the colour goes to the pen instead.
        if (FWireFrame)
            C->Pen->SetColor(Color);
        else
            SetBrushColor(Color);
    }
    const Integer Z2 = PointZPos(CornerIndex[2]);
    if (FDotFrame) {
        // Each of the four pixels takes its own point's colour: corners 0 and 1 at depth Z0, and 2
        // and 3 at Z2.
        for (Integer I = 0; I < 4; ++I)
            C->SetPixel3D(CellPoints[I].X, CellPoints[I].Y, I < 2 ? Z0 : Z2,
                          GetValueColor(CornerIndex[I]));
        return;
    }
    if (FTransparency == 0) {
        // An opaque cell is drawn by the canvas directly in 3D.
        C->PlaneFour3D(CellPoints, Z0, Z2);
        return;
    }
    TPoint P[4];
    PointsTo2D(Z0, Z2, P);
    // The cell is projected first. On a canvas without full rotation, the polygon's bounding
    // rectangle is blended after it is painted.
    const bool Blend = !C->GetSupportsFullRotation() && FBlend != nullptr;
    if (Blend) FBlend->SetRectangle(RectFromPolygon(P, 3, 4));
    C->Polygon(P, 3);
    if (Blend) FBlend->DoBlend(static_cast<int8_t>(FTransparency));
}

// One segment of a row's curtain: the line between the points at (X, Z) and at the next
// column, the area under it down to the bottom of the vertical axis, and the water lines.
void TSurfaceSeries::DrawWaterFallCell(Integer X, Integer Z) {
    const Integer NX = X + CellStepX;
    if (X < 0 || X >= GridColumns() || NX < 0 || NX >= GridColumns() || Z < 0 ||
        Z >= GridRows())
        return;
    // GridIndex gives a negative index where the grid has no point, and that segment is skipped.
    const Integer A = GridIndex(X, Z), B = GridIndex(NX, Z);
    if (A < 0 || B < 0) return;
    if (!PointUsable(A) || !PointUsable(B)) return;
    // A degenerate cell is built, with corners 0 and 3 at A and 1 and 2 at B, so the colour-corner
    // lookup shared with DrawCell still finds A or B.
    CornerIndex[0] = A;
    CornerIndex[1] = B;
    CornerIndex[2] = B;
    CornerIndex[3] = A;
    PointPos(A, CellPoints[0]);
    PointPos(B, CellPoints[1]);
    CellPoints[2] = CellPoints[1];
    CellPoints[3] = CellPoints[0];
    const Integer ColorCorner = CellStepX > 0 ? (CellStepZ > 0 ? 3 : 0) : (CellStepZ > 0 ? 2 : 1);
    TColor Color = GetValueColor(CornerIndex[ColorCorner]);
    if (Color == clNone) return;
    TCanvas3D* C = FParentChart->Canvas();
    const Integer Z0 = PointZPos(A);
    if (!SameBrush) {
        // The mean of the two heights: for example, 4 and 8 give 6.
        if (FSmoothPalette) Color = GetValueColorValue((FYs[A] + FYs[B]) * 0.5);
        if (FWireFrame)
            C->Pen->SetColor(Color);
        else
            SetBrushColor(Color);
    }
    const TPoint P0 = CellPoints[0], P1 = CellPoints[1];
    // The curtain reaches down to the pixel end of the vertical axis, not to a data value.
    const Integer Bottom = FVertAxis->IEndPos();
    if (!FDotFrame) {
        if (!FWireFrame) {
            // The fill is drawn without an outline. The series pen then draws only the top line.
            C->Pen->SetStyle(psClear);
            if (FTransparency == 0)
                C->PlaneWithZ(P0, P1, TPoint{P1.X, Bottom}, TPoint{P0.X, Bottom}, Z0);
            else {
                TPoint P[4] = {C->Calculate3DPosition(P0, Z0), C->Calculate3DPosition(P1, Z0),
                               C->Calculate3DPosition(TPoint{P1.X, Bottom}, Z0),
                               C->Calculate3DPosition(TPoint{P0.X, Bottom}, Z0)};
                const bool Blend = !C->GetSupportsFullRotation() && FBlend != nullptr;
                if (Blend) FBlend->SetRectangle(RectFromPolygon(P, 3, 4));
                C->Polygon(P, 3);
                if (Blend) FBlend->DoBlend(static_cast<int8_t>(FTransparency));
            }
        }
        // This top line is drawn in wire-frame mode too, where it is the only mark of the segment.
        C->AssignVisiblePen(GetPen());
        C->LineWithZ(P0, P1, Z0);
    }
    if (FWaterLines->Visible()) {
        // Each segment draws the vertical lines at both of its ends, so a line between two
        // segments is drawn twice.
        C->AssignVisiblePen(FWaterLines);
        C->VertLine3D(P0.X, P0.Y, Bottom, Z0);
        C->VertLine3D(P1.X, P1.Y, Bottom, Z0);
    }
    if (FDotFrame) {
        // Pixels are set at both points' depths, Z0 from A and Z1 from B.
        const Integer Z1 = PointZPos(B);
        C->SetPixel3D(P0.X, P0.Y, Z0, GetValueColor(A));
        C->SetPixel3D(P1.X, P1.Y, Z0, GetValueColor(B));
        C->SetPixel3D(P1.X, P1.Y, Z1, GetValueColor(B));
        C->SetPixel3D(P0.X, P0.Y, Z1, GetValueColor(A));
    }
}

// ---- Whole surfaces drawn by the canvas ----------------------------------------------------------

bool TSurfaceSeries::ShouldDrawFast() {
    return FParentChart->Canvas()->GetSupportsFullRotation();
}

void TSurfaceSeries::DrawFast() {
    TCanvas3D* C = FParentChart->Canvas();
    TZelCanvasSurfaceStyle Style = tcsSolid;
    // Wire wins over dot, and a clear brush also gives wire, so a dot frame with a clear brush is
    // drawn as wire.
    if (FWireFrame || GetBrush()->GetStyle() == bsClear)
        Style = tcsWire;
    else if (FDotFrame)
        Style = tcsDot;
    TZelBlend* Blend =
        FTransparency > 0 ? C->BeginBlending(TRect{0, 0, 0, 0}, FTransparency) : nullptr;
    try {
        // The canvas calls FastCalcPoints back for each grid segment it needs.
        C->Surface3D(Style, SameBrush, FNumXValues, FNumZValues,
                     TZelCanvasCalcPoints::Method<&TSurfaceSeries::FastCalcPoints>(this));
    } catch (...) {
        // Only the blend is released on an exception. The position cache is reset by
        // DrawAllValues.
        delete Blend;
        throw;
    }
    if (Blend != nullptr) C->EndBlending(Blend);
}

bool TSurfaceSeries::FastCalcPoints(Integer X, Integer Z, TPoint3DFloat& P0, TPoint3DFloat& P1,
                                    TColor& Color0, TColor& Color1) {
    // X starts at 1 because the pair is (X-1, Z) and (X, Z).
    if (X < 1 || X >= GridColumns() || Z < 0 || Z >= GridRows()) return false;
    const Integer A = GridIndex(X - 1, Z), B = GridIndex(X, Z);
    if (A < 0 || B < 0 || !PointUsable(A) || !PointUsable(B)) return false;
    auto Fill = [this](Integer I, TPoint3DFloat& P) {
        P.X = FHorizAxis->CalcXPosValue(FXs[I]);
        // The height without rounding, for a smooth surface.
        const Double D = (FYs[I] - FVertAxis->ScaleMinimum) * FVertAxis->PixelsPerUnit;
        P.Y = FVertAxis->GetInverted() ? FVertAxis->StartPixel + D : FVertAxis->EndPixel - D;
        P.Z = PointZPos(I);
    };
    Fill(A, P0);
    Fill(B, P1);
    // With a shared brush the colour outputs are left as the canvas passed them.
    if (!SameBrush) {
        Color0 = GetValueColor(A);
        Color1 = GetValueColor(B);
    }
    return true;
}

// ---- Side walls --------------------------------------------------------------------------------

bool TSurfaceSeries::ShouldDrawSides() const {
    // Walls are drawn when either the fill is not clear or the outline is visible.
    return FSideBrush->GetStyle() != bsClear || FSideLines->Visible();
}

void TSurfaceSeries::DrawSidePortion(TPoint (&Points)[4], Integer Z0, Integer Z1) {
    FParentChart->Canvas()->PlaneFour3D(Points, Z0, Z1);
}

void TSurfaceSeries::DrawSides(bool Back) {
    auto* Chart = dynamic_cast<TCustomChart*>(FParentChart);
    // Only a TCustomChart knows its wall order, so other parents get no walls.
    if (Chart == nullptr || FNumXValues < 1 || FNumZValues < 1) return;
    TCanvas3D* C = FParentChart->Canvas();
    C->AssignBrush(FSideBrush);
    C->AssignVisiblePen(FSideLines);
    const bool VertInverted = FVertAxis->GetInverted();
    // The walls stand on the lowest height, or the highest on an inverted axis. If that extreme is
    // not finite, the loop below takes it from the finite heights only.
    Double BaseValue = VertInverted ? YValues()->MaxValue() : YValues()->MinValue();
    if (!std::isfinite(BaseValue)) {
        // Heights that are no numbers do not count for the walls' base.
        bool Found = false;
        for (Integer I = 0; I < Count(); ++I) {
            const Double Y = FYs[I];
            if (!std::isfinite(Y)) continue;
            if (!Found || (VertInverted ? Y > BaseValue : Y < BaseValue)) BaseValue = Y;
            Found = true;
        }
        // No finite height at all: no walls.
        if (!Found) return;
    }
    const Integer Base = FVertAxis->CalcYPosValue(BaseValue);
    const Integer N = FNumXValues, M = FNumZValues;
    // The point at a grid position when it exists and has a finite position, else -1.
    auto PointAt = [&](Integer X, Integer Z) -> Integer {
        if (X < 0 || X >= GridColumns() || Z < 0 || Z >= GridRows()) return -1;
        const Integer I = GridIndex(X, Z);
        if (I < 0 || !PointUsable(I)) return -1;
        return I;
    };
    // Each section runs from point A down to the base, across to B and back up. If either point is
    // missing, that section is left out.
    auto Section = [&](Integer A, Integer B) {
        if (A < 0 || B < 0) return;
        TPoint TA, TB;
        PointPos(A, TA);
        PointPos(B, TB);
        TPoint P[4] = {TA, TPoint{TA.X, Base}, TPoint{TB.X, Base}, TB};
        DrawSidePortion(P, PointZPos(A), PointZPos(B));
    };
    auto AlongZ = [&](Integer Column) {
        // Pairs rows M..1 within one column, and the loop below pairs columns 1..N within one row.
        for (Integer Z = M; Z >= 2; --Z)
            Section(PointAt(Column, Z), PointAt(Column, Z - 1));
    };
    auto AlongX = [&](Integer Row) {
        for (Integer X = 2; X <= N; ++X)
            Section(PointAt(X, Row), PointAt(X - 1, Row));
    };
    const bool XInverted = HorizAxisInUse()->GetInverted();
    const bool L = Chart->DrawLeftWallFirst(), Rt = Chart->DrawRightWallAfter();
    // A wall belongs to this pass when the chart's wall order differs from Back. An inverted
    // horizontal axis swaps which column is on the left.
    if (L != Back) AlongZ(XInverted ? N : 1);
    if (Rt != Back) AlongZ(XInverted ? 1 : N);
    // Whether the vertical plane at depth Z faces the viewer.
    const TRect& CR = Chart->ChartRect;
    const Integer WallBottom = CR.Bottom + Chart->CalcWallSize(Chart->BottomAxis());
    auto Facing = [&](Integer Z) {
        // The plane faces the viewer when the triangle of three chart-rectangle corners, projected
        // at depth Z, is not culled.
        return !ZelCull(C->Calculate3DPosition(TPoint{CR.Right, CR.Top}, Z),
                        C->Calculate3DPosition(TPoint{CR.Right, WallBottom}, Z),
                        C->Calculate3DPosition(TPoint{CR.Left, WallBottom}, Z));
    };
    const bool ZInverted = FParentChart->GetDepthAxis()->GetInverted();
    // The back row is row M, or row 1 when the depth axis is inverted.
    if (Back != Facing(EndZ)) AlongX(ZInverted ? 1 : M);
    if (Facing(0) == Back) {
        const Integer Row = ZInverted ? M : 1;
        AlongX(Row);
        // The edge where the front wall meets the right one.
        const Integer I = PointAt(N, Row);
        if (I >= 0) {
            // The corner edge is drawn with a solid pen even when the side lines are hidden.
            C->Pen->SetStyle(psSolid);
            TPoint T;
            PointPos(I, T);
            C->VertLine3D(T.X, T.Y, Base, PointZPos(I));
        }
    }
}

// ---- Click test --------------------------------------------------------------------------------

Integer TSurfaceSeries::Clicked(Integer X, Integer Y) {
    if (Count() == 0 || FParentChart == nullptr) return -1;
    if (GridColumns() != FNumXValues + 1 || GridRows() != FNumZValues + 1) FillGridIndex();
    // CellsOrientation overwrites both steps. Only the Z step is reversed below.
    CellStepX = -1;
    CellStepZ = -1;
    PrepareCalcPos();
    TWalk W;
    CellsOrientation(W);
    // Reversing the Z step turns the drawing order into front-to-back. Traced for a back-faced
    // view with M = 5: drawing pairs rows 1-2 up to 4-5, while this loop visits Z = 5..2 and pairs
    // each row with Z-1.
    CellStepZ = -CellStepZ;
    W.ZStep = -W.ZStep;
    const TPoint Target{X, Y};
    auto Inside = [](Integer V, Integer Limit) { return V >= 0 && V < Limit; };
    // The rows from the front of the view to the back: the nearer cell wins.
    for (Integer Z = W.ZEnd; Z != W.ZStart; Z += W.ZStep) {
        if (!Inside(Z, GridRows()) || !Inside(Z + CellStepZ, GridRows())) continue;
        for (Integer GX = W.XStart; GX != W.XEnd; GX += W.XStep) {
            // Columns and rows whose neighbour lies outside the grid are skipped before the corner
            // test.
            if (!Inside(GX, GridColumns()) || !Inside(GX + CellStepX, GridColumns())) continue;
            if (!FourGridIndex(GX, Z)) continue;
            TPoint P[4];
            PointsTo2D(PointZPos(CornerIndex[0]), PointZPos(CornerIndex[2]), P);
            // The first hit in this front-to-back order wins, and the cell is reported by its
            // corner 0.
            if (ZelProcs::PointInPolygon(Target, P, 3)) return CornerIndex[0];
        }
    }
    return -1;
}

// ---- Gallery -----------------------------------------------------------------------------------

void TSurfaceSeries::PrepareForGallery(bool IsEnabled) {
    TCustom3DGridSeries::PrepareForGallery(IsEnabled);
    // The gallery preview uses a 10 by 10 sample grid.
    SampleMode = true;
    CreateValues(10, 10);
}

void TSurfaceSeries::CreateSubGallery(const TAddSubGallery& AddSubChart) {
    TCustom3DGridSeries::CreateSubGallery(AddSubChart);
    // These four entries are applied by SetSubGallery as indices 2 to 5, in this order.
    AddSubChart(ZelMsg_WireFrame);
    AddSubChart(ZelMsg_DotFrame);
    AddSubChart(ZelMsg_Sides);
    AddSubChart(ZelMsg_NoBorder);
}

void TSurfaceSeries::SetSubGallery(TChartSeries* ASeries, Integer Index) {
    auto* S = dynamic_cast<TSurfaceSeries*>(ASeries);
    if (S == nullptr) return;
    // Any other index goes to the base class.
    switch (Index) {
    case 2: S->SetWireFrame(true); break;
    case 3: S->SetDotFrame(true); break;
    // Sides are shown by giving the walls a solid fill.
    case 4: S->GetSideBrush()->SetStyle(bsSolid); break;
    case 5: S->GetPen()->SetVisible(false); break;
    default: TCustom3DGridSeries::SetSubGallery(ASeries, Index);
    }
}

void TSurfaceSeries::Publish(TPublisher<TSurfaceSeries>& P) {
    using T = TSurfaceSeries;
    // The Z, palette and grid property groups come first, then this series' own settings by name.
    PublishZ(P);
    PublishPalette(P);
    PublishGrid(P);
    P.Property("DotFrame", &T::GetDotFrame, &T::SetDotFrame).Default(false);
    P.Property("FastBrush", &T::GetFastBrush, &T::SetFastBrush).Default(false);
    P.Property("HideCells", &T::GetHideCells, &T::SetHideCells).Default(false);
    P.Property("SideBrush", &T::GetSideBrush, &T::SetSideBrush);
    P.Property("SideLines", &T::GetSideLines, &T::SetSideLines);
    P.Property("SmoothPalette", &T::GetSmoothPalette, &T::SetSmoothPalette).Default(false);
    P.Property("Transparency", &T::GetTransparency, &T::SetTransparency).Default(0);
    P.Property("WireFrame", &T::GetWireFrame, &T::SetWireFrame).Default(false);
}

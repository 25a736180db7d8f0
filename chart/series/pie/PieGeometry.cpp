// Geometry of the pie series: slice angles from the values, exploded slices, the grouped
// "other" slice, the cell of each pie when several share a chart, the painter's order of 3D
// slices and the slice at a screen point.
#include "chart/core/Chart.h"
#include "chart/core/ZelProcs.h"
#include "chart/series/pie/PieSeries.h"

#include <algorithm>
#include <cmath>

namespace {

// The X value that marks the grouped slice's own point.
constexpr TChartValue OtherSliceX = 2147483647.0;

// |V|, with values that are not numbers counted as nothing.
Double AbsValue(Double V) {
    // Values that are NaN or infinite count as 0 here, so they add nothing to the totals and sums
    // below.
    return std::isfinite(V) ? std::fabs(V) : 0.0;
}

} // namespace

// ---- TSliceValueList --------------------------------------------------------------------------

void TSliceValueList::Put(Integer Index, Integer Value) {
    // A negative index is ignored. Writing past the end pads the list with zeros, and the owner
    // repaints only when the stored value actually changed.
    if (Index < 0) return;
    const bool Changed = Get(Index) != Value;
    Pad(Index + 1);
    FItems[Index] = Value;
    if (Changed && FOwner != nullptr) FOwner->Repaint();
}

// An index out of range is ignored. Removing the item shifts the later items down by one, which
// keeps them in step with the series points after TPieSeries::Delete.
void TSliceValueList::Delete(Integer Index) {
    if (Index >= 0 && Index < Count()) FItems.erase(FItems.begin() + Index);
}

// Both indexes are made to exist by padding before the swap.
void TSliceValueList::Exchange(Integer A, Integer B) {
    Pad(std::max(A, B) + 1);
    std::swap(FItems[A], FItems[B]);
}

void TSliceValueList::Pad(Integer NewCount) {
    if (Count() < NewCount) FItems.resize(NewCount, 0);
}

// ---- Angles -----------------------------------------------------------------------------------

void TPieSeries::CalcFirstLastVisibleIndex() {
    // A grouped slice needs every point; otherwise the chart's current page, if any.
    if (FOtherSlice->GetStyle() != poNone) {
        // With no points, both indexes become -1, which CalcAngles treats as an empty range.
        FirstValueIndex = Count() > 0 ? 0 : -1;
        LastValueIndex = Count() - 1;
    } else
        CalcFirstLastPage(FirstValueIndex, LastValueIndex);
}

void TPieSeries::CalcAngles() {
    // The angles are in radians. Example: an AngleSize of 180 gives a TotalAngle of π.
    const Double TotalAngle = FAngleSize * M_PI / 180.0;
    TChartValueList* Y = YValues();
    const bool HasRange =
        FirstValueIndex >= 0 && LastValueIndex >= FirstValueIndex && LastValueIndex < Count();
    Double Total = 0;
    // Without grouping, and with a valid range, only the visible slices share the pie. Otherwise
    // the absolute total of all values is used.
    if (FOtherSlice->GetStyle() == poNone && HasRange) {
        for (Integer I = FirstValueIndex; I <= LastValueIndex; ++I)
            Total += AbsValue(Y->Value[I]);
    } else
        Total = Y->TotalABS();
    if (!std::isfinite(Total)) Total = 0;
    // Multiplier is the number of radians for each unit of value.
    const Double Multiplier = Total != 0 ? TotalAngle / Total : 0;
    // There is one zeroed entry per point, so entries outside the visible range stay at zero
    // width.
    FAngles.assign(Count(), TPieAngle{});
    if (!HasRange) return;
    Double Acum = 0;
    for (Integer I = FirstValueIndex; I <= LastValueIndex; ++I) {
        TPieAngle& A = FAngles[I];
        // The slices follow one another: each one starts where the previous one ended, and the
        // first starts at 0. Rotation is not included here; it is added through FRotationRadians
        // wherever the angles are used.
        A.StartAngle = I == FirstValueIndex ? 0 : FAngles[I - 1].EndAngle;
        // When every value is zero, the first slice covers the whole pie and each later slice
        // starts and ends at TotalAngle.
        if (Total == 0)
            A.EndAngle = TotalAngle;
        else {
            // Points that BelongsToOtherSlice reports add nothing, so their slices have zero
            // width; the grouped slice's own point carries their sum.
            if (!BelongsToOtherSlice(I)) Acum += AbsValue(Y->Value[I]);
            // Once the running sum reaches Total, the end is set to exactly TotalAngle, so no
            // rounding gap is left. Example: the values 1, 2 and 1 over 360 degrees end at π/2,
            // 3π/2 and 2π.
            A.EndAngle = Acum == Total ? TotalAngle : Acum * Multiplier;
            if (A.EndAngle - A.StartAngle > TotalAngle) A.EndAngle = A.StartAngle + TotalAngle;
        }
        A.MidAngle = (A.StartAngle + A.EndAngle) * 0.5;
    }
}

void TPieSeries::CheckAngles() {
    if (FAngles.empty()) CalcAngles();
}

// ---- Exploded slices --------------------------------------------------------------------------

void TPieSeries::CalcExplodedOffset(Integer ValueIndex, Integer& OffsetX, Integer& OffsetY) const {
    OffsetX = 0;
    OffsetY = 0;
    // The offset stays 0 unless SplitSlices is on and at least one explode percent has been set.
    if (!SplitSlices || FExplodePercents->Count() == 0) return;
    const Integer E = FExplodePercents->Get(ValueIndex);
    if (E <= 0 || ValueIndex < 0 || ValueIndex >= static_cast<Integer>(FAngles.size())) return;
    const Double A = FAngles[ValueIndex].MidAngle + FRotationRadians;
    // The slice moves E percent of the radius along its rotated middle angle. Example: RadiusX
    // 100, E 20 and an angle of 0 give OffsetX 20 and OffsetY 0.
    OffsetX = RoundToPixel(RadiusX * E * 0.01 * std::cos(A));
    OffsetY = RoundToPixel(RadiusY * E * 0.01 * std::sin(A));
}

void TPieSeries::CalcExplodedRadius(Integer ValueIndex, Integer& AXRadius,
                                    Integer& AYRadius) const {
    const Integer E = FExplodePercents->Get(ValueIndex);
    if (E == 0) {
        AXRadius = RadiusX;
        AYRadius = RadiusY;
    } else {
        // Example: RadiusX 100 with E 20 gives an exploded radius of 120.
        AXRadius = RoundToPixel(RadiusX * (1 + E * 0.01));
        AYRadius = RoundToPixel(RadiusY * (1 + E * 0.01));
    }
}

void TPieSeries::CalcExplodeBiggest() {
    if (Count() == 0) return;
    TChartValueList* Y = YValues();
    Integer Biggest = -1;
    // When the chart is paged, only the page's slices are compared, using their signed values.
    // Only the chosen slice's percent is written; the percents of the others stay as they are.
    if (FParentChart != nullptr && FParentChart->GetPointsPerPage() >= 1) {
        // Only the slices of the page shown compete.
        for (Integer I = FirstValueIndex; I >= 0 && I <= LastValueIndex && I < Count(); ++I)
            if (Biggest < 0 || Y->Value[I] > Y->Value[Biggest]) Biggest = I;
    } else
        Biggest = Y->Locate(Y->MaxValue());
    if (Biggest >= 0) FExplodePercents->Put(Biggest, FExplodeBiggest);
}

void TPieSeries::SetExplodeBiggest(Integer Value) {
    // The biggest slice is found and exploded again as soon as the setting changes.
    SetIntegerProperty(FExplodeBiggest, Value);
    CalcExplodeBiggest();
}

Integer TPieSeries::SliceThickness(Integer ValueIndex) const {
    // A slice's depth percent scales the series' Z span, and slices that have no entry use the
    // full span. Example: a depth of 50 with StartZ 0 and EndZ 40 gives 20.
    if (ValueIndex < FSliceDepthPercents->Count())
        return RoundToPixel(FSliceDepthPercents->Get(ValueIndex) * (EndZ - StartZ) * 0.01);
    return EndZ - StartZ;
}

TPoint TPieSeries::SliceFacePoint(TCanvas3D* ACanvas, Integer ValueIndex, TPoint P) const {
    // In 2D, or for a slice of zero thickness, the point stays unprojected. Otherwise it is
    // projected to the depth of the slice's face.
    if (ACanvas == nullptr || FParentChart == nullptr || !FParentChart->View3D()) return P;
    const Integer Z = SliceThickness(ValueIndex);
    return Z != 0 ? ACanvas->Calculate3DPosition(P.X, P.Y, Z) : P;
}

// ---- The grouped slice ------------------------------------------------------------------------

void TPieSeries::RemoveOtherSlice() {
    // The grouped slice's own point is found only by its X marker.
    const Integer I = XValues()->Locate(OtherSliceX);
    if (I >= 0) Delete(I);
}

void TPieSeries::DoBeforeDrawChart() {
    TCircledSeries::DoBeforeDrawChart();
    // The user may have moved the grouped slice's mark: it keeps that place.
    std::unique_ptr<TSeriesMarkPosition> OtherMark;
    // The custom mark position is copied because the point it belongs to is deleted by
    // RemoveOtherSlice below.
    const Integer OldOther = XValues()->Locate(OtherSliceX);
    if (OldOther >= 0) {
        TSeriesMarkPosition* P = GetMarks()->Positions()->Get(OldOther);
        if (P != nullptr && P->Custom) {
            OtherMark = std::make_unique<TSeriesMarkPosition>();
            OtherMark->Assign(P);
        }
    }
    if (YValues()->Order() != loNone) YValues()->Sort();
    RemoveOtherSlice();
    // Clearing the angles makes the next CheckAngles recalculate them from the regrouped points.
    FAngles.clear();
    XValues()->FillSequence();

    TChartValueList* Y = YValues();
    // Nothing is grouped when the style is poNone or the absolute total is zero; the zero check
    // also keeps the percent below from dividing by zero.
    if (FOtherSlice->GetStyle() == poNone || !(Y->TotalABS() > 0)) return;
    const Double TotalABS = Y->TotalABS();
    Double Sum = 0;
    bool Gathered = false;
    for (Integer I = 0; I < Count(); ++I) {
        const Double A = AbsValue(Y->Value[I]);
        // Example: with poBelowPercent, a threshold of 5 and a total of 200, a value of 8 is 4
        // percent and is gathered.
        const Double V = FOtherSlice->GetStyle() == poBelowPercent ? A * 100 / TotalABS : A;
        if (V < FOtherSlice->GetValue()) {
            Sum += A;
            // An X of -1 marks the point as gathered; its Y value stays in the list.
            XValues()->Value[I] = -1;
            XValues()->Modified = true;
            Gathered = true;
        }
    }
    if (!Gathered) return;
    const Integer Index = AddXY(OtherSliceX, Sum, FOtherSlice->GetText(), FOtherSlice->GetColor());
    // The gathered values remain in the list and the new point carries them again, so subtracting
    // Sum keeps them from being counted twice in the absolute total.
    Y->SetTotalABS(Y->TotalABS() - Sum);
    if (OtherMark != nullptr && Index >= 0) GetMarks()->Positions()->Put(Index, OtherMark.get());
}

// ---- Marks ------------------------------------------------------------------------------------

void TPieSeries::CalcMarkPosition(Integer ValueIndex, Integer Length, Integer Distance,
                                  TSeriesMarkPosition* Position) const {
    // An index without an angle leaves Position unchanged.
    if (ValueIndex < 0 || ValueIndex >= static_cast<Integer>(FAngles.size())) return;
    Integer RX, RY;
    CalcExplodedRadius(ValueIndex, RX, RY);
    const Double A = FAngles[ValueIndex].MidAngle;
    Position->ArrowFix = true;
    TPoint& To = Position->ArrowTo;
    TPoint& From = Position->ArrowFrom;
    // ArrowTo lies Length + Distance beyond the exploded radius along the slice's middle angle,
    // and ArrowFrom lies Distance beyond it.
    AngleToPos(A, RX + Length + Distance, RY + Length + Distance, To.X, To.Y);
    AngleToPos(A, RX + Distance, RY + Distance, From.X, From.Y);
    const Integer BoxW = Position->Width, BoxH = Position->Height;
    // The box is placed on the outward side of the arrow end: starting at To.X to the right of the
    // centre and ending there to the left, and likewise for Y.
    Position->LeftTop.X = To.X > CircleCenterX ? To.X : To.X - BoxW;
    Position->LeftTop.Y = To.Y > CircleCenterY ? To.Y : To.Y - BoxH;
    // LeftTop has already been fixed, so this moves only the arrow end, to the vertical middle of
    // the box.
    if (FPieMarks->GetVertCenter()) {
        if (To.Y > CircleCenterY)
            To.Y += BoxH / 2;
        else
            To.Y -= BoxH / 2;
    }
    const Integer Leg = FPieMarks->GetLegSize();
    Position->HasMid = Leg != 0;
    if (Leg == 0) return;
    Position->MidPoint.Y = To.Y;
    if (To.X > CircleCenterX) {
        // If the leg would reach back past ArrowFrom, the bend is placed at From.X and the arrow
        // end and the box move out by the leg. Example: From.X 110, To.X 115 and Leg 10 give 105 <
        // 110, so MidPoint.X becomes 110 and To.X and the box's left edge become 125.
        if (To.X - Leg < From.X) {
            Position->MidPoint.X = From.X;
            To.X += Leg;
            Position->LeftTop.X = To.X;
        } else
            Position->MidPoint.X = To.X - Leg;
    } else if (To.X + Leg > From.X) {
        Position->MidPoint.X = From.X;
        To.X = From.X - Leg;
        Position->LeftTop.X = To.X - BoxW;
    } else
        Position->MidPoint.X = To.X + Leg;
}

namespace {

// While it lives, the canvas projects nothing: points are drawn where they are given, as the
// canvas draws a 3D slice of no thickness.
class TFlatProjection {
public:
    // The original IsOrthogonal is kept so that the destructor can restore it and end the front
    // plane in the reverse order. Copying is deleted, so the restore runs only once.
    explicit TFlatProjection(TCanvas3D* ACanvas) : C(ACanvas), Orthogonal(ACanvas->IsOrthogonal) {
        C->FrontPlaneBegin();
        C->IsOrthogonal = false;
    }
    ~TFlatProjection() {
        C->IsOrthogonal = Orthogonal;
        C->FrontPlaneEnd();
    }
    TFlatProjection(const TFlatProjection&) = delete;
    TFlatProjection& operator=(const TFlatProjection&) = delete;

private:
    TCanvas3D* C;
    bool Orthogonal;
};

} // namespace

void TPieSeries::DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) {
    // Points gathered into the grouped slice draw no mark.
    if (BelongsToOtherSlice(ValueIndex)) return;
    TSeriesMarks* M = GetMarks();
    // The marks stand at the depth at which the slice's face is drawn.
    const Integer Thickness = SliceThickness(ValueIndex);
    M->ZPosition = Thickness;
    CalcMarkPosition(ValueIndex, M->GetArrowLength(), M->GetCallout()->GetDistance(), Position);
    // AntiOverlap is given FirstValueIndex and this index, so the mark is checked against those
    // drawn from the start of the range up to this one.
    if (FAutoMarkPosition) M->AntiOverlap(FirstValueIndex, ValueIndex, Position);
    // A slice of no thickness is drawn flat, without projection (see SliceFacePoint), and so
    // is its mark.
    TCanvas3D* C = ParentCanvas();
    if (Thickness == 0 && C != nullptr && FParentChart->View3D()) {
        // The flat projection lasts only as long as this block, so the canvas is restored as soon
        // as the base DrawMark returns.
        TFlatProjection Flat(C);
        TCircledSeries::DrawMark(ValueIndex, Text, Position);
    } else
        TCircledSeries::DrawMark(ValueIndex, Text, Position);
}

// ---- Legend -----------------------------------------------------------------------------------

Integer TPieSeries::CountLegendItems() {
    Integer Gathered = 0;
    for (Integer I = 0; I < Count(); ++I)
        if (BelongsToOtherSlice(I)) ++Gathered;
    // With FListedInOtherLegend, the legend lists only the gathered points; otherwise it lists
    // only the others.
    return FListedInOtherLegend ? Gathered : Count() - Gathered;
}

Integer TPieSeries::LegendToValueIndex(Integer LegendIndex) const {
    Integer K = -1;
    for (Integer I = 0; I < Count(); ++I)
        if (BelongsToOtherSlice(I) == FListedInOtherLegend && ++K == LegendIndex) return I;
    return LegendIndex;
}

// ---- Several pies in one chart ----------------------------------------------------------------

Integer TPieSeries::PieCount() const {
    if (FParentChart == nullptr) return 0;
    Integer Result = 0;
    for (Integer I = 0; I < FParentChart->SeriesCount(); ++I) {
        TChartSeries* S = FParentChart->GetSeries(I);
        // Only active series of the same class count as pies that share the chart.
        if (S->Active() && SameClass(S)) ++Result;
    }
    return Result;
}

TRect TPieSeries::MultiPieCell(const TRect& R) const {
    const Integer N = PieCount();
    if (FMultiPie != mpAutomatic || N <= 1) return R;
    // P is the number of active pies listed before this series, which is its cell number.
    Integer P = 0;
    for (Integer I = 0; I < FParentChart->SeriesCount(); ++I) {
        TChartSeries* S = FParentChart->GetSeries(I);
        if (S == this) break;
        if (S->Active() && SameClass(S)) ++P;
    }
    // Columns from the square root, rows from the square root plus a half (rounded half to
    // even: 4 pies take 2 rows, 9 pies 4 and 25 pies 6, the last ones left empty).
    const Double Root = std::sqrt(static_cast<Double>(N));
    const Integer Cols = std::max<Integer>(1, RoundToPixel(Root));
    // Example: 3 pies give a root of about 1.73, so 2 columns and 2 rows; pie 2 goes to column 0,
    // row 1.
    const Integer Rows = std::max<Integer>(1, RoundToPixel(Root + 0.5));
    // The clamp keeps P inside the grid when this series is not among the counted pies.
    P = std::min(P, N - 1);
    // Integer division leaves any spare pixels unused at the right and bottom.
    const Integer CellW = (R.Right - R.Left) / Cols;
    const Integer CellH = (R.Bottom - R.Top) / Rows;
    const Integer Left = R.Left + (P % Cols) * CellW;
    const Integer Top = R.Top + (P / Cols) * CellH;
    return TRect{Left, Top, Left + CellW, Top + CellH};
}

void TPieSeries::DoBeforeDrawValues() {
    if (FParentChart == nullptr) return;
    // ChartRect is replaced by this pie's cell while the values are drawn. DoAfterDrawValues puts
    // the saved rectangle back, so the two calls must stay paired.
    FSavedChartRect = FParentChart->ChartRect;
    if (FMultiPie == mpAutomatic && PieCount() > 1) {
        const TRect Cell = MultiPieCell(FParentChart->ChartRect);
        TCanvas3D* C = ParentCanvas();
        FParentChart->ChartRect = C != nullptr ? C->CalcRect3D(Cell, 0) : Cell;
    }
    TCircledSeries::DoBeforeDrawValues();
}

void TPieSeries::DoAfterDrawValues() {
    if (FParentChart != nullptr) FParentChart->ChartRect = FSavedChartRect;
    TCircledSeries::DoAfterDrawValues();
}

// ---- Position and mouse -----------------------------------------------------------------------

void TPieSeries::CalcSelectionPos(Integer ValueIndex, Integer& X, Integer& Y) {
    // Without a calculated angle the base position is used; otherwise the point sits on the
    // exploded radius at the slice's middle angle.
    if (ValueIndex < Count() && ValueIndex < static_cast<Integer>(FAngles.size())) {
        Integer RX, RY;
        CalcExplodedRadius(ValueIndex, RX, RY);
        AngleToPos(FAngles[ValueIndex].MidAngle, RX, RY, X, Y);
    } else
        TCircledSeries::CalcSelectionPos(ValueIndex, X, Y);
}

Integer TPieSeries::CalcXPos(Integer ValueIndex) {
    // The grouped slice's own point always reports an X position of 0.
    if (ValueIndex >= 0 && ValueIndex < Count() && XValues()->Value[ValueIndex] == OtherSliceX)
        return 0;
    return TCircledSeries::CalcXPos(ValueIndex);
}

Integer TPieSeries::Clicked(Integer X, Integer Y) {
    const Integer Result = TCircledSeries::Clicked(X, Y);
    // Slices are tested, with their exploded offsets, only when the base hit test finds nothing.
    return Result != -1 ? Result : CalcClickedPie(X, Y, true);
}

// ---- Painter's order and hit test -------------------------------------------------------------

Integer TPieSeries::CompareSlice(Integer A, Integer B) const {
    const Double TotalAngle = FAngleSize * M_PI / 180.0;
    const Double Quarter = 0.25 * TotalAngle;
    // The key folds the rotated middle angle around a quarter of the pie, and slices with smaller
    // keys come first in the sort. Example: over 2π, a middle angle of π/2 gives a key of 0 and
    // one of 3π/2 gives π.
    auto Key = [&](Integer I) {
        Double M = FAngles[I].MidAngle + FRotationRadians;
        if (M > TotalAngle) M -= TotalAngle;
        if (M > Quarter) {
            M -= Quarter;
            if (M > M_PI) M = TotalAngle - M;
        } else
            M = Quarter - M;
        return M;
    };
    const Double KA = Key(A), KB = Key(B);
    return KA < KB ? -1 : (KA > KB ? 1 : 0);
}

std::vector<Integer> TPieSeries::SlicePaintOrder() const {
    std::vector<Integer> Order;
    for (Integer I = FirstValueIndex; I >= 0 && I <= LastValueIndex; ++I)
        Order.push_back(I);
    // When the angles do not cover the range yet, the indexes are returned unsorted.
    if (FAngles.size() < static_cast<size_t>(LastValueIndex + 1)) return Order;
    // ZelSort works on positions within Order, through a compare callback and a swap callback.
    ZelSort(
        0, static_cast<Integer>(Order.size()) - 1,
        [&](Integer A, Integer B) { return CompareSlice(Order[A], Order[B]); },
        [&](Integer A, Integer B) { std::swap(Order[A], Order[B]); });
    return Order;
}

Integer TPieSeries::CalcClickedPie(Integer X, Integer Y, bool Exploded) const {
    // No slice can be hit before the angles are calculated.
    if (FAngles.empty()) return -1;
    TCanvas3D* C = ParentCanvas();
    const TPoint Target{X, Y};
    auto Contains = [&](Integer I) {
        if (I < 0 || I >= Count() || I >= static_cast<Integer>(FAngles.size())) return false;
        const TPieAngle& A = FAngles[I];
        Integer DX = 0, DY = 0;
        if (Exploded) CalcExplodedOffset(I, DX, DY);
        auto Place = [&](TPoint P) {
            P.X += DX;
            // X adds the offset while Y subtracts it, because screen Y grows downward.
            P.Y -= DY;
            return SliceFacePoint(C, I, P);
        };
        // The polygon has 32 points: the start of the arc, the centre, and then 30 points from the
        // end of the arc back toward its start. Closing the polygon back to point 0 completes the
        // arc.
        TPoint Poly[32];
        TPoint P;
        AngleToPos(A.StartAngle, RadiusX, RadiusY, P.X, P.Y);
        Poly[0] = Place(P);
        Poly[1] = Place(TPoint{CircleCenterX, CircleCenterY});
        for (Integer K = 0; K < 30; ++K) {
            AngleToPos(A.EndAngle - K * (A.EndAngle - A.StartAngle) / 30, RadiusX, RadiusY, P.X,
                       P.Y);
            Poly[2 + K] = Place(P);
        }
        return PointInPolygon(Target, Poly, 32);
    };
    // Where the last drawing painted slices over others (other thicknesses, exploded), the
    // one painted last over the point is the one seen there.
    for (auto It = FSliceOrder.rbegin(); It != FSliceOrder.rend(); ++It)
        if (Contains(*It)) return *It;
    // When a paint order exists and no slice in it contains the point, the result is -1 without
    // scanning all points; otherwise every point is tested in index order.
    if (!FSliceOrder.empty()) return -1;
    for (Integer I = 0; I < Count(); ++I)
        if (Contains(I)) return I;
    return -1;
}

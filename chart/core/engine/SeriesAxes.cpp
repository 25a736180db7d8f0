// A series on its axes: binding to the chart's axes, mapping values to pixels and back,
// mouse hits and clicks, random sample values and the gallery sample.
#include "chart/texts/Zelconst.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/procs/Utils.h"
#include "platform/rtl/SysUtils.h"
#include <algorithm>
#include <cmath>

// Read only by CanAddRandomPoints: while false, random sample points are allowed at design time
// only.
bool ZelRandomAtRunTime = false;

// ---- Custom axis links --------------------------------------------------------------------------

// The axis in use never stays on an axis the series no longer names.
void TSeriesCustomAxis::Relinked() {
    // RecalcGetAxis resolves FHorizAxisObj and FVertAxisObj again from the axis choices and the
    // custom axis links.
    FSeries->RecalcGetAxis();
}

void TSeriesCustomAxis::AxisFreed() {
    // The link that held the freed axis picks the direction to reset: the horizontal link goes
    // back to the bottom axis, the other to the left one. RecalcGetAxis runs again below because
    // the setters return early when the choice is already that axis.
    if (this == &FSeries->CustomHorizAxis)
        FSeries->SetHorizAxis(aBottomAxis);
    else
        FSeries->SetVertAxis(aLeftAxis);
    FSeries->RecalcGetAxis();
}

// ---- Axis binding ------------------------------------------------------------------------------

bool TChartSeries::IsOwnCustomAxis(TChartAxis* Axis) const {
    // False for a null axis, for a series without a chart, and for any axis that is not in this
    // series' own chart's custom axes collection.
    return Axis != nullptr && FParentChart != nullptr && Axis->GetParentChart() == FParentChart &&
           Axis->Collection() == FParentChart->GetCustomAxes();
}

namespace {
// A series on a chart is bound only to a custom axis of that chart: its layout names the axis by
// its index among the chart's custom axes, and the axis resets only the series that name it.
void CheckCustomAxis(const TChartSeries* S, TChartAxis* Value) {
    // Unbinding (null) always passes, and so does a series without a chart; DropOtherChartsAxes
    // checks its links once it joins one.
    if (Value == nullptr || S->GetParentChart() == nullptr || S->IsOwnCustomAxis(Value)) return;
    // An unnamed series is named by its class in the message.
    const String Name = S->GetName().empty() ? S->ClassName() : S->GetName();
    throw ChartException("%s: the axis is not a custom axis of the series' chart", {Name});
}
} // namespace

void TChartSeries::RecalcGetAxis() {
    // Without a chart both resolved axes are null, so every mapping below gives 0.
    if (FParentChart == nullptr) {
        FHorizAxisObj = nullptr;
        FVertAxisObj = nullptr;
        return;
    }
    // Starts from the standard axis and overrides it: aCustomHorizAxis with a null CustomHorizAxis
    // still resolves to the bottom axis, and aBothHorizAxis resolves to it too.
    FHorizAxisObj = FParentChart->BottomAxis();
    if (FHorizAxis == aTopAxis)
        FHorizAxisObj = FParentChart->TopAxis();
    else if (FHorizAxis == aCustomHorizAxis && CustomHorizAxis != nullptr)
        FHorizAxisObj = CustomHorizAxis;
    FVertAxisObj = FParentChart->LeftAxis();
    if (FVertAxis == aRightAxis)
        FVertAxisObj = FParentChart->RightAxis();
    else if (FVertAxis == aCustomVertAxis && CustomVertAxis != nullptr)
        FVertAxisObj = CustomVertAxis;
}

void TChartSeries::SetHorizAxis(THorizAxis Value) {
    if (FHorizAxis == Value) return;
    FHorizAxis = Value;
    // While loading, the custom axis link is kept; otherwise a non-custom choice drops it.
    if (Value != aCustomHorizAxis && !IsLoading()) CustomHorizAxis = nullptr;
    RecalcGetAxis();
    Repaint();
}

void TChartSeries::SetVertAxis(TVertAxis Value) {
    if (FVertAxis == Value) return;
    FVertAxis = Value;
    if (Value != aCustomVertAxis && !IsLoading()) CustomVertAxis = nullptr;
    RecalcGetAxis();
    Repaint();
}

void TChartSeries::SetCustomHorizAxis(TChartAxis* Value) {
    CheckCustomAxis(this, Value);
    CustomHorizAxis = Value;
    // Setting a custom axis also switches the choice to it; null switches back to the bottom axis.
    FHorizAxis = Value != nullptr ? aCustomHorizAxis : aBottomAxis;
    RecalcGetAxis();
    Repaint();
}

void TChartSeries::SetCustomVertAxis(TChartAxis* Value) {
    CheckCustomAxis(this, Value);
    CustomVertAxis = Value;
    FVertAxis = Value != nullptr ? aCustomVertAxis : aLeftAxis;
    RecalcGetAxis();
    Repaint();
}

bool TChartSeries::AssociatedToAxis(TChartAxis* Axis) {
    if (!UseAxis() || Axis == nullptr) return false;
    // The depth axis counts as associated with every series that uses axes; aBoth choices match
    // either axis of their direction.
    if (Axis->IsDepthAxis) return true;
    if (Axis->GetHorizontal()) return FHorizAxis == aBothHorizAxis || Axis == FHorizAxisObj;
    return FVertAxis == aBothVertAxis || Axis == FVertAxisObj;
}

TChartValueList* TChartSeries::ValueListOfAxis(TChartAxis* Axis) {
    if (!AssociatedToAxis(Axis)) return nullptr;
    // The horizontal axis gets the X list and the vertical axis the Y list, whatever FYMandatory
    // says.
    return Axis->GetHorizontal() ? FX : FY;
}

// ---- Value mapping -----------------------------------------------------------------------------

Integer TChartSeries::CalcXPos(Integer ValueIndex) {
    return CalcXPosValue(FX->Value[ValueIndex]);
}

Integer TChartSeries::CalcYPos(Integer ValueIndex) {
    return CalcYPosValue(FY->Value[ValueIndex]);
}

Integer TChartSeries::CalcXPosValue(Double Value) {
    // Without a resolved axis the position is 0.
    return FHorizAxisObj != nullptr ? FHorizAxisObj->CalcXPosValue(Value) : 0;
}

Integer TChartSeries::CalcYPosValue(Double Value) {
    return FVertAxisObj != nullptr ? FVertAxisObj->CalcYPosValue(Value) : 0;
}

Double TChartSeries::XScreenToValue(Integer ScreenPos) {
    return FHorizAxisObj != nullptr ? FHorizAxisObj->CalcPosPoint(ScreenPos) : 0;
}

Double TChartSeries::YScreenToValue(Integer ScreenPos) {
    return FVertAxisObj != nullptr ? FVertAxisObj->CalcPosPoint(ScreenPos) : 0;
}

Integer TChartSeries::CalcXSizeValue(Double Value) {
    return FHorizAxisObj != nullptr ? FHorizAxisObj->CalcSizeValue(Value) : 0;
}

Integer TChartSeries::CalcYSizeValue(Double Value) {
    return FVertAxisObj != nullptr ? FVertAxisObj->CalcSizeValue(Value) : 0;
}

void TChartSeries::CalcSelectionPos(Integer ValueIndex, Integer& X, Integer& Y) {
    X = CalcXPos(ValueIndex);
    Y = CalcYPos(ValueIndex);
}

bool TChartSeries::IsPointInChartRect(Integer ValueIndex) {
    if (FParentChart == nullptr) return false;
    // Tested in pixels, so a point whose value lies outside the axis range is outside the
    // rectangle.
    return PointInRect(FParentChart->ChartRect, CalcXPos(ValueIndex), CalcYPos(ValueIndex));
}

void TChartSeries::GetCursorValues(Double& X, Double& Y) {
    // Zeroed first, so a series without a chart reports (0, 0).
    X = 0;
    Y = 0;
    if (FParentChart == nullptr) return;
    const TPoint P = FParentChart->GetCursorPos();
    X = XScreenToValue(P.X);
    Y = YScreenToValue(P.Y);
}

// ---- Mouse -------------------------------------------------------------------------------------

Integer TChartSeries::GetCursorValueIndex() {
    // -1, the same as Clicked gives when no point is hit.
    if (FParentChart == nullptr) return -1;
    return Clicked(FParentChart->GetCursorPos());
}

bool TChartSeries::CheckMouse(Integer X, Integer Y) {
    // With no cursor and no enter or leave handler, nothing is tracked and FMouseInside is left as
    // it is.
    if (FCursor == 0 && !OnMouseEnter && !OnMouseLeave) return false;
    if (Clicked(X, Y) != -1) {
        if (FCursor != 0 && FParentChart != nullptr) FParentChart->SetCursor(FCursor);
        // FMouseInside makes enter and leave fire once for each crossing, not on every move.
        if (!FMouseInside) {
            FMouseInside = true;
            if (OnMouseEnter) OnMouseEnter(this);
        }
        return true;
    }
    if (FMouseInside) {
        FMouseInside = false;
        if (OnMouseLeave) OnMouseLeave(this);
    }
    return false;
}

void TChartSeries::MouseDown(Integer ValueIndex, bool OnPointer, TMouseButton Button,
                             TShiftState Shift, Integer X, Integer Y) {
    (void)OnPointer;
    // A double click goes to OnDblClick only; OnClick is not called as well.
    if (Shift.Contains(ssDouble)) {
        if (OnDblClick) OnDblClick(this, ValueIndex, Button, Shift, X, Y);
    } else if (OnClick) {
        OnClick(this, ValueIndex, Button, Shift, X, Y);
    }
}

// ---- Sample values -----------------------------------------------------------------------------

Integer TChartSeries::RandomValue(Integer Range) {
    return Random(Range);
}

TSeriesRandomBounds TChartSeries::RandomBounds(Integer NumValues) {
    TSeriesRandomBounds B;
    Double MinY = 0, MaxY = 1000, MinX, MaxX;
    if (FParentChart != nullptr && FParentChart->GetMaxValuesCount() > 0 &&
        FHorizAxisObj != nullptr && FVertAxisObj != nullptr) {
        MinY = FParentChart->MinYValue(FVertAxisObj);
        MaxY = FParentChart->MaxYValue(FVertAxisObj);
        // A flat range is widened: 5..5 becomes 5..10, and 0..0 becomes 0..1000.
        if (MinY == MaxY) MaxY = MaxY == 0 ? 1000 : 2 * MinY;
        MinX = FParentChart->MinXValue(FHorizAxisObj);
        MaxX = FParentChart->MaxXValue(FHorizAxisObj);
        if (MinX == MaxX) MaxX = MaxX == 0 ? NumValues - 1 : 2 * MinX;
        // A series whose mandatory values are X swaps the ranges, so its random values span the
        // horizontal axis.
        if (!FYMandatory) {
            std::swap(MinX, MinY);
            std::swap(MaxX, MaxY);
        }
    } else {
        // Without data: X starts at today when the X list holds date-times, else at 0, one unit
        // per point; Y spans 0..1000.
        MinX = FX->GetDateTime() ? static_cast<Double>(Date()) : 0;
        MaxX = MinX + NumValues - 1;
    }
    B.StepX = MaxX - MinX;
    // With one value the step stays the whole range, with no division by zero. Example: MinX 0,
    // MaxX 4 and 5 values give StepX 1.
    if (NumValues > 1) B.StepX /= NumValues - 1;
    B.DifY = std::clamp(MaxY - MinY, -2147483647.0, 2147483647.0);
    B.MinY = MinY;
    // The walk starts at a random percentage of the Y range above MinY.
    B.tmpY = RandomValue(100) * B.DifY * 0.01 + MinY;
    B.tmpX = MinX;
    return B;
}

void TChartSeries::AddSampleValues(Integer NumValues, bool OnlyMandatory) {
    TSeriesRandomBounds B = RandomBounds(NumValues);
    const Double D = B.DifY * 0.25;
    for (Integer I = 0; I < NumValues; ++I) {
        // Random walk: each step moves by up to about half of a quarter of the range, up or down.
        // With DifY 1000, D is 250, so steps stay within about ±125; fabs keeps the values
        // non-negative.
        B.tmpY = std::fabs(RandomValue(100) * D * 0.01 + B.tmpY - D * 0.5);
        if (OnlyMandatory) {
            // Add picks the sequential coordinate itself, so tmpX is not used on this path.
            Add(B.tmpY, String(), clDefault);
        } else {
            if (FYMandatory)
                AddXY(B.tmpX, B.tmpY, String(), clDefault);
            else
                AddXY(B.tmpY, B.tmpX, String(), clDefault);
            B.tmpX += B.StepX;
        }
    }
}

void TChartSeries::FillSampleValues(Integer NumValues) {
    // Negative counts raise; zero takes the series' own default count.
    if (NumValues < 0) throw ChartException(ZelMsg_FillSample);
    if (NumValues == 0) NumValues = NumSampleValues();
    Clear();
    RandSeed = RandomValue(7774444);
    // Notifications wait until EndUpdate, which runs on both paths so the update count stays
    // balanced.
    BeginUpdate();
    try {
        AddSampleValues(NumValues, false);
        CheckOrder();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // The sample points are not marked as data entered by hand.
    ManualData = false;
}

bool TChartSeries::CanAddRandomPoints() const {
    return ZelRandomAtRunTime || ComponentState.Contains(csDesigning);
}

// ---- Gallery -----------------------------------------------------------------------------------

void TChartSeries::PrepareForGallery(bool IsEnabled) {
    // Four sample points with hidden, small marks, each point in its own colour.
    FillSampleValues(4);
    FMarks->SetVisible(false);
    FMarks->GetFont()->SetSize(7);
    FMarks->GetCallout()->SetLength(4);
    FMarks->SetDrawEvery(2);
    FColorEachPoint = true;
    if (IsEnabled) {
        // The first series, or one without a chart, takes gallery colour 1 and the others colour
        // 2; a disabled gallery entry is silver.
        const bool First = FParentChart == nullptr || GetIndex() == 0;
        const Integer Index = First ? clZelGallery1 : clZelGallery2;
        SetSeriesColor(FParentChart != nullptr ? FParentChart->GetDefaultColor(Index)
                                               : ::GetDefaultColor(Index));
    } else {
        SetSeriesColor(clSilver);
    }
}

void TChartSeries::CreateSubGallery(const TAddSubGallery& AddSubChart) {
    // A single Normal sub-gallery entry, only when a callback is given.
    if (AddSubChart) AddSubChart(ZelMsg_Normal);
}

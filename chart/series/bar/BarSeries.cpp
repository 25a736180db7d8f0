// Bar series data: construction, settings, stacking origins and the value-axis range.
#include "chart/series/bar/BarSeries.h"
#include "chart/texts/Zelconst.h"

#include <algorithm>
#include <cmath>

// Marks start visible. The tick pen, emboss and shadow all report their changes to CanvasChanged
// of this series; emboss and shadow keep their own visibility and horizontal size but take clGray
// as their colour.
TCustomBarSeries::TCustomBarSeries(TComponent* AOwner) : TChartSeries(AOwner) {
    GetMarks()->SetVisible(true);
    GetMarks()->MakeClassCallout(20);
    const TNotifyEvent Changed = TNotifyEvent::Method<&TCustomChartElement::CanvasChanged>(this);
    FTickLines = new TChartHiddenPen(Changed);
    FEmboss = new TZelEmboss(Changed);
    FEmboss->InitValues(FEmboss->GetVisible(), clGray, FEmboss->GetHorizSize());
    FShadow = new TZelShadow(Changed);
    FShadow->InitValues(FShadow->GetVisible(), clGray, FShadow->GetHorizSize());
}

// The series owns these three objects; each is deleted and its pointer cleared.
TCustomBarSeries::~TCustomBarSeries() {
    delete FEmboss;
    FEmboss = nullptr;
    delete FShadow;
    FShadow = nullptr;
    delete FTickLines;
    FTickLines = nullptr;
}

Integer TCustomBarSeries::AddBar(TChartValue Value, const String& Label, TColor Color) {
    // The returned index is whatever Add gives for the new point.
    return Add(Value, Label, Color);
}

TBarStyle TCustomBarSeries::GetBarStyle(Integer ValueIndex) {
    // Starts from the series style; OnGetBarStyle, when set, may change it for each point through
    // the reference.
    TBarStyle Result = FBarStyle;
    if (OnGetBarStyle) OnGetBarStyle(this, ValueIndex, Result);
    return Result;
}

void TCustomBarSeries::SetBarRound(TBarRound Value) {
    // Each of these setters returns early on an equal value, so setting the same value never
    // repaints.
    if (FBarRound == Value) return;
    FBarRound = Value;
    Repaint();
}

void TCustomBarSeries::SetBarStyle(TBarStyle Value) {
    if (FBarStyle == Value) return;
    FBarStyle = Value;
    Repaint();
}

void TCustomBarSeries::SetMarksLocation(TMarksLocation Value) {
    if (FMarksLocation == Value) return;
    FMarksLocation = Value;
    Repaint();
}

void TCustomBarSeries::SetTransparency(TZelTransparency Value) {
    if (FTransparency == Value) return;
    FTransparency = Value;
    Repaint();
}

void TCustomBarSeries::SetMultiBar(TMultiBar Value) {
    if (FMultiBar == Value) return;
    FMultiBar = Value;
    // The new mode is copied to every other bar series on the chart of this class or a derived one
    // before repainting, so they all lay out alike.
    SetOtherBars(true);
    Repaint();
}

void TCustomBarSeries::SetCustomBarSize(Integer Value) {
    // Only the magnitude is checked against MaxBarPixels, so a negative size within that bound is
    // accepted.
    CheckValueLimit(std::llabs(Value), static_cast<Integer>(MaxBarPixels), "Bar size");
    SetIntegerProperty(FCustomBarSize, Value);
}

void TCustomBarSeries::SetSideMargins(bool Value) {
    SetBooleanProperty(FSideMargins, Value);
    // SideMargins is shared with the other bar series in the same way as MultiBar.
    SetOtherBars(true);
}

void TCustomBarSeries::SetParentChart(TCustomAxisPanel* Value) {
    TChartSeries::SetParentChart(Value);
    // After joining a chart the series takes MultiBar and SideMargins from the first matching bar
    // series there instead of imposing its own; if that first match is itself, nothing changes.
    SetOtherBars(false);
}

// Matches are bar series whose class is this one or derived from it. With SetOthers every match,
// this series included, gets this MultiBar and SideMargins, and FCalcVisiblePoints turns off only
// for mbSelfStack; without it this series copies the first match and stops. Without a chart
// nothing happens.
void TCustomBarSeries::SetOtherBars(bool SetOthers) {
    if (FParentChart == nullptr) return;
    for (Integer I = 0; I < FParentChart->SeriesCount(); ++I) {
        auto* S = dynamic_cast<TCustomBarSeries*>(FParentChart->GetSeries(I));
        if (S == nullptr || !S->InheritsFrom(ClassType())) continue;
        if (SetOthers) {
            S->FMultiBar = FMultiBar;
            S->FSideMargins = FSideMargins;
            S->FCalcVisiblePoints = S->FMultiBar != mbSelfStack;
        } else {
            FMultiBar = S->FMultiBar;
            FSideMargins = S->FSideMargins;
            return;
        }
    }
}

// Recomputes the layout for this draw from the active series: FNumBars slots per category,
// FOrderPos the 1-based slot of this series, FPreviousCount the points of same-class series before
// it, and FMaxBarPoints the category count. Example with mbSide and SideMargins: A 5 points, B 8,
// this 3 gives FNumBars 3, FOrderPos 3, FPreviousCount 13 and FMaxBarPoints 9.
void TCustomBarSeries::DoBeforeDrawChart() {
    TChartSeries::DoBeforeDrawChart();
    FOrderPos = 1;
    FPreviousCount = 0;
    FNumBars = 0;
    FMaxBarPoints = -1;
    if (FParentChart == nullptr) return;
    std::vector<Integer> Groups;
    bool Reached = false;
    for (Integer I = 0; I < FParentChart->SeriesCount(); ++I) {
        TChartSeries* S = FParentChart->GetSeries(I);
        if (!S->Active()) continue;
        const Integer N = S->Count();
        auto* Bar = dynamic_cast<TCustomBarSeries*>(S);
        if (Bar != nullptr && SameClass(Bar)) {
            // Reached turns true at this series itself, so neither it nor any later series raises
            // FOrderPos or FPreviousCount.
            Reached = Reached || Bar == this;
            // The comparison is against the stored value, which already includes any side-margin
            // slot: A sets 6, then B's 8 beats 6 and sets 9.
            if (FMaxBarPoints == -1 || FMaxBarPoints < N) {
                FMaxBarPoints = N;
                if (FSideMargins && N > 0) FMaxBarPoints = N + 1;
            }
            switch (FMultiBar) {
            case mbNone:
                // mbNone puts all bars into one slot, so FOrderPos stays 1.
                FNumBars = 1;
                break;
            case mbSide:
            case mbSideAll:
            case mbSelfStack:
                ++FNumBars;
                if (!Reached) ++FOrderPos;
                break;
            case mbStacked:
            case mbStacked100:
                // Stacked series share one slot per distinct FStackGroup, counted in order of
                // first appearance.
                if (std::find(Groups.begin(), Groups.end(), Bar->FStackGroup) == Groups.end()) {
                    ++FNumBars;
                    if (!Reached) ++FOrderPos;
                    Groups.push_back(Bar->FStackGroup);
                }
                break;
            }
            if (!Reached) FPreviousCount += N;
        } else if (S->YMandatory()) {
            // Other Y-mandatory series count toward the categories but add no side-margin slot.
            if (FMaxBarPoints == -1 || FMaxBarPoints < N) FMaxBarPoints = N;
        }
    }
    // In stacked modes the slot is the position of this series' group among the groups; Groups
    // stays empty in the other modes, so FOrderPos is untouched there.
    const auto G = std::find(Groups.begin(), Groups.end(), FStackGroup);
    if (G != Groups.end()) FOrderPos = 1 + static_cast<Integer>(G - Groups.begin());
    const Integer PerPage = FParentChart->GetPointsPerPage();
    // A points-per-page setting replaces the category count; mbSelfStack without paging gives each
    // bar series one category.
    if (FMultiBar == mbSelfStack)
        FMaxBarPoints = PerPage != 0 ? PerPage : FNumBars;
    else if (PerPage > 0)
        FMaxBarPoints = PerPage;
    // The side-margin slot is added again after paging has replaced the count.
    if (PerPage > 0 && FSideMargins && FMaxBarPoints > 0) ++FMaxBarPoints;
}

// ---- Layout along the category axis -----------------------------------------------------------

void TCustomBarSeries::CalcBarSize(Integer AxisLength, Double AxisMinimum, Double AxisMaximum) {
    // A custom size is used exactly as given; with no categories the bar gets no size.
    if (FCustomBarSize != 0) {
        FBarSize = FCustomBarSize;
        return;
    }
    if (FMaxBarPoints <= 0) {
        FBarSize = 0;
        return;
    }
    Double Slot;
    // Auto size divides the axis by its value range plus two units. Example: 600 pixels over 0..4
    // gives 600 / 6 = 100 pixels per slot.
    if (FAutoBarSize) {
        // The slot may come out infinite or undefined on a degenerate axis: no bar then.
        const Double Divisor = 2 + AxisMaximum - AxisMinimum;
        Slot = Divisor != 0 ? std::nearbyint(AxisLength / Divisor) : 0;
    } else {
        // Otherwise the axis is divided evenly among the FMaxBarPoints categories.
        Slot = AxisLength / FMaxBarPoints;
    }
    Double Size;
    // Self-stacked bars take 80% of their percentage of the slot; other modes split the slot among
    // FNumBars. Example: slot 100, 70 percent and 3 bars give 23.33, rounded to 23 and then made
    // 24 below.
    if (FMultiBar == mbSelfStack)
        Size = std::nearbyint(FBarWidthPercent * 0.01 * Slot * 0.8);
    else
        Size = FNumBars > 0 ? std::nearbyint(FBarWidthPercent * 0.01 * Slot / FNumBars) : 0;
    // A non-finite or oversized result gives no bar rather than an integer out of range.
    if (!std::isfinite(Size) || std::fabs(Size) > MaxBarPixels) Size = 0;
    FBarSize = static_cast<Integer>(Size);
    // Half a bar is then a whole number of pixels.
    if (FBarSize > 0 && FBarSize % 2 == 1) ++FBarSize;
}

// Half the width of all bars in a slot, or the full width with side margins; mbSideAll and
// mbSelfStack count a single bar. Example: FBarSize 24, 3 bars and no side margins give 72 / 2 =
// 36.
Integer TCustomBarSeries::BarMargin() const {
    Integer Result = FBarSize;
    if (FMultiBar != mbSideAll && FMultiBar != mbSelfStack) Result *= FNumBars;
    if (!FSideMargins) Result /= 2;
    return Result;
}

Integer TCustomBarSeries::ApplyBarOffset(Integer Position) const {
    if (FOffsetPercent == 0) return Position;
    // The shift is FOffsetPercent percent of the bar size, multiplied in 64 bits; 50 percent of 24
    // moves the position by 12.
    const Int64 Product = static_cast<Int64>(FOffsetPercent) * FBarSize;
    return Position + static_cast<Integer>(std::nearbyint(Product * 0.01));
}

void TCustomBarSeries::ApplyDepthPercent(Integer& StartZ, Integer& EndZ) const {
    // Shrinks the depth to FDepthPercent of its span, half the cut from each side. Example: StartZ
    // 0, EndZ 100 and 60 percent give D = 100 * 40 * 0.005 = 20, so 20..80. A zero percent leaves
    // the depth unchanged, as 100 does.
    if (FDepthPercent == 0) return;
    const Int64 Product = static_cast<Int64>(EndZ - StartZ) * (100 - FDepthPercent);
    const Integer D = static_cast<Integer>(std::nearbyint(Product * 0.005));
    StartZ += D;
    EndZ -= D;
}

// ---- Drawing order -----------------------------------------------------------------------------

std::vector<Integer> TCustomBarSeries::SortDrawPoints(Integer First, Integer Last,
                                                      bool OwnPoints) {
    std::vector<Integer> Result;
    // Only mbSelfStack gets an order; other modes return the empty list. Point indices below
    // FYOrigin go to Low, the rest to High.
    if (FMultiBar != mbSelfStack) return Result;
    std::vector<Integer> Low, High;
    // Put skips an index already in the list, since in the chart-wide case several series may
    // offer the same index.
    auto Put = [](std::vector<Integer>& List, Integer Index) {
        if (std::find(List.begin(), List.end(), Index) == List.end()) List.push_back(Index);
    };
    First = std::max(First, 0);
    if (OwnPoints) {
        TChartValueList* L = MandatoryValueList();
        // For own points Last is clamped to the last point; in the chart-wide case each series is
        // bounded by its own Count instead.
        Last = std::min(Last, Count() - 1);
        for (Integer I = First; I <= Last; ++I)
            Put(L->GetValue(I) < FYOrigin ? Low : High, I);
    } else if (FParentChart != nullptr) {
        for (Integer I = First; I <= Last; ++I)
            for (Integer J = 0; J < FParentChart->SeriesCount(); ++J) {
                TChartSeries* S = FParentChart->GetSeries(J);
                // Only active series at this series' z order take part.
                if (!S->Active() || S->GetZOrder() != GetZOrder() || S->Count() <= I) continue;
                Put(S->MandatoryValueList()->GetValue(I) < FYOrigin ? Low : High, I);
            }
    }
    const bool Inverted = CategoryAxisInverted();
    // The backward list comes first in reverse order, then the forward list in order. Example: Low
    // {0,2} and High {1,3} give 2,0,1,3, or 3,1,0,2 on an inverted category axis.
    std::vector<Integer>& Backward = Inverted ? High : Low;
    std::vector<Integer>& Forward = Inverted ? Low : High;
    Result.assign(Backward.rbegin(), Backward.rend());
    Result.insert(Result.end(), Forward.begin(), Forward.end());
    return Result;
}

std::vector<Integer> TCustomBarSeries::SortDrawSeries(Integer FromIndex, Integer ToIndex,
                                                      Integer ValueIndex) {
    std::vector<Integer> Result;
    // Only stacked modes get an order. Series from FromIndex up to but not including ToIndex,
    // clamped to the series count, whose point ValueIndex lies below FYOrigin come first, the
    // latest of them first; the others follow in chart order.
    if ((FMultiBar != mbStacked && FMultiBar != mbStacked100) || FParentChart == nullptr)
        return Result;
    std::vector<Integer> Low, High;
    ToIndex = std::min(ToIndex, FParentChart->SeriesCount());
    for (Integer I = std::max(FromIndex, 0); I < ToIndex; ++I) {
        TChartSeries* S = FParentChart->GetSeries(I);
        if (!S->Active() || S->Count() <= ValueIndex) continue;
        (S->MandatoryValueList()->GetValue(ValueIndex) < FYOrigin ? Low : High).push_back(I);
    }
    Result.assign(Low.rbegin(), Low.rend());
    Result.insert(Result.end(), High.begin(), High.end());
    return Result;
}

TChartAxis* TCustomBarSeries::NotMandatoryAxis() const {
    // The category axis: horizontal for Y-mandatory series, vertical otherwise.
    return YMandatory() ? HorizAxisInUse() : VertAxisInUse();
}

TChartAxis* TCustomBarSeries::MandatoryAxis() const {
    return YMandatory() ? VertAxisInUse() : HorizAxisInUse();
}

bool TCustomBarSeries::CategoryAxisInverted() const {
    const TChartAxis* A = NotMandatoryAxis();
    // A missing axis counts as not inverted.
    return A != nullptr && A->GetInverted();
}

bool TCustomBarSeries::MandatoryAxisInverted() const {
    const TChartAxis* A = MandatoryAxis();
    return A != nullptr && A->GetInverted();
}

// The value where the bar of ValueIndex starts. Stacked modes walk the series in chart order up to
// this one; FYOrigin plays no part there.
TChartValue TCustomBarSeries::PointOrigin(Integer ValueIndex, bool SumAll) {
    switch (FMultiBar) {
    case mbStacked:
    case mbStacked100: {
        if (FParentChart == nullptr) return 0;
        const TChartValue V = MandatoryValueList()->GetValue(ValueIndex);
        TChartValue Result = 0;
        for (Integer I = 0; I < FParentChart->SeriesCount(); ++I) {
            TChartSeries* Any = FParentChart->GetSeries(I);
            // Without SumAll only the series before this one count.
            if (!SumAll && Any == this) break;
            auto* S = dynamic_cast<TCustomBarSeries*>(Any);
            if (S == nullptr || !S->Active() || !SameClass(S) || S->Count() <= ValueIndex ||
                S->FStackGroup != FStackGroup)
                continue;
            const TChartValue T = S->MandatoryValueList()->GetValue(ValueIndex);
            // SumAll adds the absolute value of every matching series, later ones and this one
            // included, giving the stack total for percentages. Otherwise only values with the
            // sign of this point's value add up, and a zero or positive value stacks on positive
            // values only. Example: earlier A 5 and B -3 with this 4 give origin 5.
            if (SumAll)
                Result += std::fabs(T);
            else if (V < 0 ? T < 0 : T > 0)
                Result += T;
        }
        return Result;
    }
    // Self-stacked: the earlier points of this series on the same side of FYOrigin add up.
    // Example: values 3, -2 and 4 with origin 0 give 3 for index 2. FYOrigin itself is not added.
    case mbSelfStack: {
        TChartValueList* L = MandatoryValueList();
        const bool Above = L->GetValue(ValueIndex) >= FYOrigin;
        TChartValue Result = 0;
        for (Integer I = 0; I < ValueIndex; ++I) {
            const TChartValue T = L->GetValue(I);
            if ((T >= FYOrigin) == Above) Result += T;
        }
        return Result;
    }
    default:
        // Every other mode starts each bar at FYOrigin.
        return FYOrigin;
    }
}

TChartValue TCustomBarSeries::MaxMandatoryValue(TChartValue Value) {
    // mbStacked100 always tops out at 100, or at 0 when the value list totals below zero. Stacked
    // and self-stacked series raise the maximum to the end of each stack; with FUseYOrigin the
    // origin stays inside the range.
    if (FMultiBar == mbStacked100) return MandatoryValueList()->Total() < 0 ? 0 : 100;
    TChartValue R = Value;
    if (FMultiBar == mbStacked || FMultiBar == mbSelfStack)
        for (Integer I = 0; I < Count(); ++I) {
            const TChartValue T = FiniteValue(PointOrigin(I, false) + MandatoryValueList()->GetValue(I));
            if (T > R) R = T;
        }
    if (FUseYOrigin && R < FYOrigin) R = FYOrigin;
    return R;
}

TChartValue TCustomBarSeries::MinMandatoryValue(TChartValue Value) {
    // For mbStacked100 the minimum is the lowest stack end as a percentage of its point's absolute
    // total, never above 0; points with a zero total are skipped. Example: A 5 and this -5 give
    // total 10 and end (0 - 5) * 100 / 10 = -50. This branch ignores FUseYOrigin.
    if (FMultiBar == mbStacked100) {
        Extended R = 0;
        for (Integer I = 0; I < Count(); ++I) {
            const Extended Total = PointOrigin(I, true);
            if (Total == 0) continue;
            const Extended T =
                (PointOrigin(I, false) + MandatoryValueList()->GetValue(I)) * 100.0L / Total;
            if (T < R && std::isfinite(T)) R = T;
        }
        return static_cast<TChartValue>(R);
    }
    TChartValue R = Value;
    // Stacked and self-stacked series lower the minimum to the end of each stack, as the maximum
    // does above.
    if (FMultiBar == mbStacked || FMultiBar == mbSelfStack)
        for (Integer I = 0; I < Count(); ++I) {
            const TChartValue T = FiniteValue(PointOrigin(I, false) + MandatoryValueList()->GetValue(I));
            if (T < R) R = T;
        }
    if (FUseYOrigin && R > FYOrigin) R = FYOrigin;
    return R;
}

void TCustomBarSeries::Assign(TPersistent* Source) {
    // The emboss, shadow and tick pen are copied through their own Assign, so each series keeps
    // its own objects. The base class copies its part afterwards, also for a source that is not a
    // bar series.
    if (auto* S = dynamic_cast<TCustomBarSeries*>(Source)) {
        FAutoMarkPosition = S->FAutoMarkPosition;
        FBarWidthPercent = S->FBarWidthPercent;
        FBarRound = S->FBarRound;
        FBarStyle = S->FBarStyle;
        FBevelSize = S->FBevelSize;
        FCustomBarSize = S->FCustomBarSize;
        FDark3D = S->FDark3D;
        FDarkPen = S->FDarkPen;
        FDepthPercent = S->FDepthPercent;
        FEmboss->Assign(S->FEmboss);
        FGradientRelative = S->FGradientRelative;
        FMultiBar = S->FMultiBar;
        FOffsetPercent = S->FOffsetPercent;
        FYOrigin = S->FYOrigin;
        FRoundSize = S->FRoundSize;
        FShadow->Assign(S->FShadow);
        FSideMargins = S->FSideMargins;
        FStackGroup = S->FStackGroup;
        FTickLines->Assign(S->FTickLines);
        FTransparency = S->FTransparency;
        FUseYOrigin = S->FUseYOrigin;
    }
    TChartSeries::Assign(Source);
}

void TCustomBarSeries::Publish(TPublisher<TCustomBarSeries>& P) {
    using T = TCustomBarSeries;
    // Names and defaults of the stored properties; the BarBrush setter does nothing.
    P.Property("AutoBarSize", &T::GetAutoBarSize, &T::SetAutoBarSize).Default(false);
    P.Property("AutoMarkPosition", &T::GetAutoMarkPosition, &T::SetAutoMarkPosition).Default(true);
    P.Property("BarBrush", &T::GetBrush, [](T*, TChartBrush*) {});
    P.Property("BarPen", &T::GetPen, &T::SetPen);
    P.Property("BarRound", &T::GetBarRound, &T::SetBarRound).Default(brAtValue);
    P.Property("BarStyle", &T::GetBarStyleProp, &T::SetBarStyle).Default(bsRectangle);
    P.Property("BarWidthPercent", &T::GetBarWidthPercent, &T::SetBarWidthPercent).Default(70);
    P.Property("BevelSize", &T::GetBevelSize, &T::SetBevelSize).Default(1);
    P.Property("Dark3D", &T::GetDark3D, &T::SetDark3D).Default(true);
    P.Property("DarkPen", &T::GetDarkPen, &T::SetDarkPen).Default(0);
    P.Property("DepthPercent", &T::GetDepthPercent, &T::SetDepthPercent).Default(100);
    P.Property("Emboss", &T::GetEmboss, &T::SetEmboss);
    P.Property("Gradient", &T::GetGradient, &T::SetGradient);
    P.Property("GradientRelative", &T::GetGradientRelative, &T::SetGradientRelative).Default(false);
    P.Property("MarksLocation", &T::GetMarksLocation, &T::SetMarksLocation).Default(mlEnd);
    P.Property("MarksOnBar", &T::GetMarksOnBar, &T::SetMarksOnBar).Default(false);
    P.Property("MultiBar", &T::GetMultiBar, &T::SetMultiBar).Default(mbSide);
    P.Property("OffsetPercent", &T::GetOffsetPercent, &T::SetOffsetPercent).Default(0);
    P.Property("RoundSize", &T::GetRoundSize, &T::SetRoundSize).Default(16);
    P.Property("Shadow", &T::GetShadow, &T::SetShadow);
    P.Property("SideMargins", &T::GetSideMargins, &T::SetSideMargins).Default(true);
    P.Property("Sides", &T::GetSides, &T::SetSides).Default(32);
    P.Property("StackGroup", &T::GetStackGroup, &T::SetStackGroup).Default(0);
    P.Property("TickLines", &T::GetTickLines, &T::SetTickLines);
    P.Property("Transparency", &T::GetTransparency, &T::SetTransparency).Default(0);
    P.Property("UseYOrigin", &T::GetUseYOrigin, &T::SetUseYOrigin).Default(true);
    P.Property("YOrigin", &T::GetYOrigin, &T::SetYOrigin).DefaultF(0);
    P.Property("OnGetBarStyle", &T::OnGetBarStyle, &T::OnGetBarStyle);
}

// ---- TBarSeries --------------------------------------------------------------------------------

TBarSeries::TBarSeries(TComponent* AOwner) : TCustomBarSeries(AOwner) {
    GetGradient()->SetDirection(gdTopBottom);
    YValues()->SetName(ZelMsg_ValuesBar);
}

TChartValue TBarSeries::MaxYValue() {
    return MaxMandatoryValue(TChartSeries::MaxYValue());
}
TChartValue TBarSeries::MinYValue() {
    return MinMandatoryValue(TChartSeries::MinYValue());
}

TChartValue TBarSeries::MinXValue() {
    // Self-stacked, each series occupies one category, its own index, as both its minimum and
    // maximum x.
    if (FMultiBar == mbSelfStack) return GetIndex();
    return TChartSeries::MinXValue();
}

TChartValue TBarSeries::MaxXValue() {
    // With mbSideAll the points of this series follow those of the earlier bar series: 13 earlier
    // points and 3 own ones give a maximum of 15.
    if (FMultiBar == mbSideAll) return Count() + FPreviousCount - 1;
    if (FMultiBar == mbSelfStack) return MinXValue();
    return TChartSeries::MaxXValue();
}

void TBarSeries::Publish(TPublisher<TBarSeries>& P) {
    // The custom bar size is stored as CustomBarWidth here and as CustomBarHeight on horizontal
    // bars.
    P.Property("CustomBarWidth", &TBarSeries::GetCustomBarSize, &TBarSeries::SetCustomBarSize)
        .Default(0);
}

// ---- THorizBarSeries ---------------------------------------------------------------------------

THorizBarSeries::THorizBarSeries(TComponent* AOwner) : TCustomBarSeries(AOwner) {
    // Values run along x and categories along y, the y values kept in ascending order.
    SetHorizontal();
    XValues()->SetOrder(loNone);
    YValues()->SetOrder(loAscending);
    // Bars grow sideways: so does their gradient, which a layout then need not say.
    GetGradient()->SetDirection(gdLeftRight);
    GetGradient()->DefaultDirection = gdLeftRight;
    XValues()->SetName(ZelMsg_ValuesBar);
}

TChartValue THorizBarSeries::MaxXValue() {
    // The value range works like TBarSeries with the two axes swapped.
    return MaxMandatoryValue(TChartSeries::MaxXValue());
}
TChartValue THorizBarSeries::MinXValue() {
    return MinMandatoryValue(TChartSeries::MinXValue());
}

TChartValue THorizBarSeries::MinYValue() {
    if (FMultiBar == mbSelfStack) return GetIndex();
    return TChartSeries::MinYValue();
}

TChartValue THorizBarSeries::MaxYValue() {
    if (FMultiBar == mbSideAll) return Count() + FPreviousCount - 1;
    if (FMultiBar == mbSelfStack) return MinYValue();
    return TChartSeries::MaxYValue();
}

void THorizBarSeries::Publish(TPublisher<THorizBarSeries>& P) {
    P.Property("CustomBarHeight", &THorizBarSeries::GetCustomBarSize,
               &THorizBarSeries::SetCustomBarSize)
        .Default(0);
}

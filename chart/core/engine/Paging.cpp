// Paging of a chart's points and the axes' value ranges over the series bound to them.
#include "chart/core/engine/Paging.h"

#include "chart/texts/Zelconst.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/procs/Utils.h"
#include "chart/canvas/Zelhtml.h"

// ---- TChartPage --------------------------------------------------------------------------------

void TChartPage::Assign(TPersistent* Source) {
    // Only another TChartPage supplies the four settings and the current page; any other source
    // goes to the base class. The chart link is not copied.
    auto* S = dynamic_cast<TChartPage*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FAutoScale = S->FAutoScale;
    FCurrent = S->FCurrent;
    FMaxPointsPerPage = S->FMaxPointsPerPage;
    FScaleLastPage = S->FScaleLastPage;
}

namespace {
// The page count along one axis: the most points of an active series on it, per page.
Integer AxisPages(TCustomAxisPanel* Chart, TChartAxis* Axis, Integer PerPage) {
    // N ends as the largest point count among active series on the axis; inactive series are
    // ignored here, unlike in GetAxisSeries.
    Integer N = 0;
    for (Integer I = 0; I < Chart->SeriesCount(); ++I) {
        TChartSeries* S = Chart->GetSeries(I);
        if (S->Active() && SeriesAssociatedToAxis(S, Axis)) N = std::max(N, S->Count());
    }
    // An axis without active series, or whose series are all empty, still counts as one page.
    if (N < 1) return 1;
    // This is the ceiling of N / PerPage. For example, 25 points at 10 per page give 2 + 1 = 3
    // pages, and 30 points give exactly 3. PerPage is at least 1 because Count returns early
    // otherwise.
    return N / PerPage + (N % PerPage != 0 ? 1 : 0);
}
} // namespace

Integer TChartPage::Count() const {
    // With paging off, no chart, or no series, there is a single page. This check also keeps
    // AxisPages from dividing by zero.
    if (FMaxPointsPerPage < 1 || FChart == nullptr || FChart->SeriesCount() == 0) return 1;
    // The first series decides which pair of axes is counted. When its Y values are not mandatory,
    // the left and right axes are counted; otherwise the top and bottom ones are. The larger count
    // of the pair wins.
    if (!FChart->GetSeries(0)->YMandatory())
        return std::max(AxisPages(FChart, FChart->GetLeftAxis(), FMaxPointsPerPage),
                        AxisPages(FChart, FChart->GetRightAxis(), FMaxPointsPerPage));
    return std::max(AxisPages(FChart, FChart->GetTopAxis(), FMaxPointsPerPage),
                    AxisPages(FChart, FChart->GetBottomAxis(), FMaxPointsPerPage));
}

void TChartPage::Changed() {
    if (FChart != nullptr) FChart->Invalidate();
}

void TChartPage::SetCurrent(Integer Value) {
    // A layout names the page before the chart's series and their points are read, and
    // points that are not stored come after loading: the page is kept as stored.
    if (FChart != nullptr && FChart->IsLoading()) {
        FCurrent = std::max(Value, 1);
        return;
    }
    // The upper bound is applied first and then the lower one. Count is never below 1, so the
    // result always lies in 1..Count. For example, 7 with 5 pages gives 5.
    const Integer N = Count();
    if (Value > N) Value = N;
    if (Value < 1) Value = 1;
    // When the page is unchanged, there is no repaint, no broadcast and no OnPageChange.
    if (Value == FCurrent) return;
    FCurrent = Value;
    Changed();
    if (FChart == nullptr) return;
    // The field is set and the repaint is requested before listeners and OnPageChange run, so they
    // read the new page.
    FChart->BroadcastZelEventClass<TChartChangePage>();
    if (FChart->OnPageChange) FChart->OnPageChange(this);
}

void TChartPage::SetPointsPerPage(Integer Value) {
    // Zero is accepted and turns paging off, since Count then returns 1.
    if (Value < 0) throw ChartException(ZelMsg_MaxPointsPerPage);
    if (FMaxPointsPerPage != Value) {
        FMaxPointsPerPage = Value;
        Changed();
    }
    if (FChart == nullptr || FChart->IsLoading()) return;
    // When fewer pages remain, a current page past the end moves to the last page, which fires the
    // page events. For example, 30 points at 10 per page on page 3, reset to 20 per page, gives 2
    // pages, and the current page becomes 2.
    if (Count() < FCurrent) SetCurrent(Count());
    // Listeners hear of every setting, also one that changed nothing.
    FChart->BroadcastZelEventClass<TChartChangePage>();
}

void TChartPage::SetAutoScale(bool Value) {
    if (FAutoScale == Value) return;
    FAutoScale = Value;
    Changed();
}

void TChartPage::SetScaleLastPage(bool Value) {
    if (FScaleLastPage == Value) return;
    FScaleLastPage = Value;
    Changed();
}

void TChartPage::NextPage() {
    // This steps forward only when paging is on and a later page exists, so on the last page
    // nothing happens.
    if (FMaxPointsPerPage > 0 && Count() > FCurrent) SetCurrent(FCurrent + 1);
}

void TChartPage::PreviousPage() {
    // This steps back only when paging is on and the current page is not the first.
    if (FMaxPointsPerPage >= 1 && FCurrent >= 2) SetCurrent(FCurrent - 1);
}

void TChartPage::Publish(TPublisher<TChartPage>& P) {
    using T = TChartPage;
    // These defaults equal the field initialisers in the header.
    P.Property("AutoScale", &T::GetAutoScale, &T::SetAutoScale).Default(false);
    P.Property("Current", &T::GetCurrent, &T::SetCurrent).Default(1);
    P.Property("MaxPointsPerPage", &T::GetMaxPointsPerPage, &T::SetPointsPerPage).Default(0);
    P.Property("ScaleLastPage", &T::GetScaleLastPage, &T::SetScaleLastPage).Default(true);
}

// ---- How series meet axes ----------------------------------------------------------------------

TChartAxis* SeriesHorizAxis(TChartSeries* ASeries) { return ASeries->HorizAxisInUse(); }

TChartAxis* SeriesVertAxis(TChartSeries* ASeries) { return ASeries->VertAxisInUse(); }

bool SeriesAssociatedToAxis(TChartSeries* ASeries, TChartAxis* Axis) {
    return ASeries->AssociatedToAxis(Axis);
}

TChartValueList* SeriesValueListOfAxis(TChartSeries* ASeries, TChartAxis* Axis) {
    return ASeries->ValueListOfAxis(Axis);
}

// ---- Axis ranges -------------------------------------------------------------------------------

bool TCustomAxisPanel::NoActiveSeries(TChartAxis* Axis) const {
    // This is also true when the chart has no series at all.
    for (Integer I = 0; I < SeriesCount(); ++I) {
        TChartSeries* S = GetSeries(I);
        if (S->Active() && SeriesAssociatedToAxis(S, Axis)) return false;
    }
    return true;
}

TChartSeries* TCustomAxisPanel::GetAxisSeries(TChartAxis* Axis) const {
    // When no active series is on the axis, inactive ones qualify too, so an axis still finds a
    // series. The first one in series order is returned.
    const bool Any = NoActiveSeries(Axis);
    for (Integer I = 0; I < SeriesCount(); ++I) {
        TChartSeries* S = GetSeries(I);
        if ((Any || S->Active()) && SeriesAssociatedToAxis(S, Axis)) return S;
    }
    return nullptr;
}

TChartSeries* TCustomAxisPanel::GetAxisSeriesMaxPoints(TChartAxis* Axis) const {
    const bool Any = NoActiveSeries(Axis);
    TChartSeries* R = nullptr;
    for (Integer I = 0; I < SeriesCount(); ++I) {
        TChartSeries* S = GetSeries(I);
        // Only a strictly larger count replaces R, so on a tie the earlier series is kept.
        if ((Any || S->Active()) && SeriesAssociatedToAxis(S, Axis))
            if (R == nullptr || S->Count() > R->Count()) R = S;
    }
    return R;
}

Integer TCustomAxisPanel::HighestSeriesZOrder() const {
    Integer R = 0;
    Integer N = 0;
    for (Integer I = 0; I < SeriesCount(); ++I) {
        TChartSeries* S = GetSeries(I);
        if (!S->Active()) continue;
        // An active series with a negative ZOrder takes its rank among the active series instead.
        // For example, ZOrders -1, 5, -1 give 0, 5, 2, so the result is 5.
        R = std::max(R, S->GetZOrder() >= 0 ? S->GetZOrder() : N);
        ++N;
    }
    return R;
}

Double TCustomAxisPanel::InternalMinMax(TChartAxis* Axis, bool IsMin, bool IsX, bool OnlyActive) {
    // The data range asked of the panel counts active series only; the axes' own ranges fall
    // back to every series while none is active.
    if (OnlyActive && !Axis->IsDepthAxis && NoActiveSeries(Axis)) return 0;
    Double Result = 0;
    bool Taken = false;
    auto Take = [&](Double V) {
        // NaN never becomes an extreme; infinities are left to the axis' own guards.
        if (V != V) return;
        // The first value taken sets Result whatever it is. When nothing is taken, Result stays 0.
        if (!Taken || (IsMin ? V < Result : V > Result)) Result = V;
        Taken = true;
    };
    if (Axis->IsDepthAxis) {
        auto* Depth = dynamic_cast<TChartDepthAxis*>(Axis);
        const bool Titles = Depth != nullptr && Depth->GetLabelsAsSeriesTitles();
        // With value labels, or when series titles are not used as labels, the depth axis spans
        // the Z values of the active series. Otherwise it spans the series slots, from -0.5 to
        // HighestZOrder + 0.5.
        if (Axis->CalcLabelStyle() == talValue || !Titles) {
            for (Integer I = 0; I < SeriesCount(); ++I) {
                TChartSeries* S = GetSeries(I);
                if (S->Active()) Take(IsMin ? S->MinZValue() : S->MaxZValue());
            }
            return Result;
        }
        return IsMin ? -0.5 : HighestZOrder + 0.5;
    }
    const Integer PerPage = FPages->GetMaxPointsPerPage();
    // X is normally the paged direction. When the axis' first series has no mandatory Y, Y is
    // paged instead, matching the axes chosen in Count.
    bool Paged = IsX;
    if (TChartSeries* First = GetAxisSeries(Axis))
        if (!First->YMandatory()) Paged = !IsX;
    if (PerPage > 0 && Paged) {
        TChartSeries* S = GetAxisSeriesMaxPoints(Axis);
        // With no series, or with an empty one, the range collapses to 0.
        if (S == nullptr || S->Count() == 0) return 0;
        TChartValueList* List = IsX ? S->XValues() : S->YValues();
        // The points the series draws on this page, also when the page lies past its points.
        Integer F = 0, L = 0;
        S->CalcFirstLastPage(F, L);
        if (IsMin) return List->GetValue(F);
        const Double VL = List->GetValue(L);
        const Integer N = L - F + 1;
        // With ScaleLastPage off and a short page, the maximum is stretched to the width of a full
        // page. For example, with N=4, values 10 to 16 and PerPage 10, the maximum is 10 + 10*6/4
        // = 25. If all four values equal 10, it is 10 + 10/4 = 12.5.
        if (!FPages->GetScaleLastPage() && N < PerPage) {
            const Double V0 = List->GetValue(F);
            if (VL == V0) return V0 + static_cast<Double>(PerPage) / N;
            return V0 + PerPage * (VL - V0) / N;
        }
        return VL;
    }
    const bool Any = NoActiveSeries(Axis);
    for (Integer I = 0; I < SeriesCount(); ++I) {
        TChartSeries* S = GetSeries(I);
        // Inactive series are skipped unless none is active, and empty series are always skipped.
        if (!(S->Active() || Any) || S->Count() == 0) continue;
        // A series bound to both horizontal, or both vertical, axes counts for either one.
        const bool Bound = IsX ? (S->GetHorizAxis() == aBothHorizAxis || SeriesHorizAxis(S) == Axis)
                               : (S->GetVertAxis() == aBothVertAxis || SeriesVertAxis(S) == Axis);
        if (!Bound) continue;
        // AutoScale reads only the current page's points. For example, page 3 at 10 per page reads
        // indices 20..29, fewer if the series ends sooner. A series with 20 or fewer points
        // contributes nothing.
        if (PerPage > 0 && FPages->GetAutoScale()) {
            TChartValueList* List = IsX ? S->XValues() : S->YValues();
            const Integer First = FPages->FirstValueIndex();
            const Integer Last = std::min(S->Count(), First + PerPage) - 1;
            for (Integer J = First; J <= Last; ++J) Take(List->GetValue(J));
        } else if (IsX) {
            Take(IsMin ? S->MinXValue() : S->MaxXValue());
        } else {
            Take(IsMin ? S->MinYValue() : S->MaxYValue());
        }
    }
    return Result;
}

// Every separator ends a line, so empty lines between or before separators count, but a trailing
// separator adds no empty last line. For example, with S the separator, "abScS" gives 2 lines.
// Without a canvas, Lines is still counted and the width is 0.
Integer TCustomAxisPanel::MultiLineTextWidth(const String& Text, Integer& Lines, bool Html) const {
    Lines = 0;
    if (Text.empty()) return 0;
    TCanvas3D* C = GetAxisCanvas();
    Integer Result = 0;
    size_t Start = 0;
    while (Start <= Text.size()) {
        size_t End = Text.find(ZelLineSeparator, Start);
        const bool Last = End == String::npos;
        if (Last) End = Text.size();
        if (Last && End == Start) break;
        ++Lines;
        if (C != nullptr) {
            const String Line = Text.substr(Start, End - Start);
            Result = std::max(Result, Html ? HtmlTextExtent(C, Line).cx : C->TextWidth(Line));
        }
        if (Last) break;
        // The separator is skipped as a single character.
        Start = End + 1;
    }
    return Result;
}

// Smoothed line and area series: the series hands its points to a hidden series and holds the
// smoothed curve of them, computed by a smoothing function, as its own points; switching
// smoothing off gives the points back.
#include "chart/core/engine/DataSources.h"
#include "platform/classes/FreeWatch.h"
#include "chart/series/line/LineSeries.h"
#include "chart/series/spline/SmoothingFunction.h"

namespace {

// Copies the points of From (values, list orders, labels and point colours) into To, which
// has the same value lists.
void CopyPoints(TChartSeries* From, TChartSeries* To) {
    const Integer N = From->Count();
    TChartValueLists* FL = From->ValuesList();
    TChartValueLists* TL = To->ValuesList();
    for (Integer J = 0; J < FL->Count() && J < TL->Count(); ++J) {
        TChartValueList* A = FL->Get(J);
        TChartValueList* B = TL->Get(J);
        B->Value.assign(A->Value.begin(), A->Value.begin() + N);
        B->SetCount(N);
        B->Modified = true;
    }
    To->Labels()->Assign(From->Labels());
    if (From->HasPointColors())
        for (Integer I = 0; I < N; ++I)
            To->SetValueColor(I, From->InternalColor(I));
}

// Asks the chart for a new drawing. The switch happens while the chart draws, when repaint
// requests are held back, so this one is let through: the new points must be shown.
void RequestDrawing(TCustomAxisPanel* Chart) {
    if (Chart == nullptr) return;
    const bool Old = Chart->AutoRepaint;
    Chart->AutoRepaint = true;
    Chart->Invalidate();
    Chart->AutoRepaint = Old;
}

} // namespace

void TCustomSeries::SmoothSeries() {
    if (dynamic_cast<TLineSeries*>(this) == nullptr && dynamic_cast<TAreaSeries*>(this) == nullptr)
        return;
    if (FSmoothed && SmoothSource == nullptr) {
        SmoothSource = new TCustomSeries(this);
        SmoothSource->InternalUse = true;
        SmoothSource->ShowInEditor = false;
        SmoothSource->SetShowInLegend(false);
        if (!YMandatory()) SmoothSource->SetHorizontal();
        SmoothSource->XValues()->SetOrder(XValues()->Order());
        SmoothSource->YValues()->SetOrder(YValues()->Order());
        CopyPoints(this, SmoothSource);
        if (GetFunction() != nullptr && !DataChanged) return;
        FSmoothSavedManualData = ManualData;
        FSmoothSavedCalcVisible = GetCalcVisiblePoints();
        FSmoothSavedXOrder = XValues()->Order();
        FSmoothSavedYOrder = YValues()->Order();
        // Owned by the series, not by its chart: it goes where the series goes.
        auto* F = new TSmoothingFunction(this);
        F->SetInterpolate(true);
        F->SetFactor(8);
        SmoothFunction = F;
        SetFunction(F);
        // The source is kept watched while it is no source of the series (see
        // WatchesOtherwise); a series source lets go of the series meanwhile and closes.
        SavedDataSource = GetDataSource();
        auto* SavedSource = dynamic_cast<TZelSeriesSource*>(SavedDataSource);
        FSmoothSavedSourceOpen = SavedSource != nullptr && SavedSource->GetActive();
        if (SavedDataSource != nullptr) SavedDataSource->FreeNotification(this);
        SetDataSource(SmoothSource);
        // The series still holds points of its own (they live in SmoothSource now): a stored
        // layout keeps them as it did before.
        ManualData = FSmoothSavedManualData;
        DataChanged = false;
        // The curve differs from the straight lines just drawn. The chart is asked for a new
        // drawing rather than drawn from inside this one.
        RequestDrawing(ParentChart());
    } else if (FSmoothed && SmoothSource != nullptr && DataChanged && SmoothFunction != nullptr &&
               GetFunction() == SmoothFunction) {
        // The series was cleared (and maybe given new points) while smoothed: those points
        // replace the kept ones, and the curve follows them. Switching off would otherwise
        // bring back the old points and lose the new ones.
        // The hidden series stops feeding this one while it is refilled from it.
        SmoothSource->RemoveLinkedSeries(this);
        SmoothSource->Clear();
        CopyPoints(this, SmoothSource);
        SmoothSource->AddLinkedSeries(this);
        CheckDataSource();
        DataChanged = false;
        RequestDrawing(ParentChart());
    } else if (!FSmoothed && SmoothSource != nullptr && Count() > SmoothSource->Count()) {
        // A function the series had before smoothing stays its own: only the smoothing that
        // took place is undone.
        if (SmoothFunction == nullptr || GetFunction() != SmoothFunction) {
            FreeSmoothSeries();
            return;
        }
        XValues()->SetOrder(FSmoothSavedXOrder);
        YValues()->SetOrder(FSmoothSavedYOrder);
        SetCalcVisiblePoints(FSmoothSavedCalcVisible);
        ManualData = true; // no source clears the points while they are put back
        SetFunction(nullptr);
        SmoothFunction = nullptr;
        TComponent* Saved = SavedDataSource;
        SavedDataSource = nullptr;
        if (Saved != nullptr) Saved->RemoveFreeNotification(this);
        if (Saved != nullptr) {
            ManualData = FSmoothSavedManualData;
            SetDataSource(Saved);
            if (auto* Source = dynamic_cast<TZelSeriesSource*>(Saved);
                Source != nullptr && FSmoothSavedSourceOpen && Source->GetSeries() == this)
                Source->Open();
        } else {
            SetDataSource(nullptr);
            CopyPoints(SmoothSource, this);
            ManualData = FSmoothSavedManualData;
        }
        FreeSmoothSeries();
        RefreshSeries();
        RequestDrawing(ParentChart());
    }
}

void TCustomSeries::AddValues(TChartSeries* Source) {
    // A handler run by the fill may free this series.
    TFreeWatch Watch(this);
    TCustomLineSeries::AddValues(Source);
    if (Watch.Freed()) return;
    if (Source != nullptr && Source == SmoothSource) DataChanged = false;
}

void TCustomSeries::FreeSmoothSeries() {
    if (SmoothSource == nullptr || IsDestroying() || SmoothSource->IsDestroying()) return;
    TCustomSeries* S = SmoothSource;
    SmoothSource = nullptr;
    S->Clear();
    delete S;
}

void TCustomSeries::WriteData(TStream* Stream) {
    if (SmoothSource != nullptr && SmoothFunction != nullptr && GetFunction() == SmoothFunction)
        SmoothSource->WriteData(Stream);
    else
        TCustomLineSeries::WriteData(Stream);
}

void TCustomSeries::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    if (SmoothFunction != nullptr && GetFunction() == SmoothFunction) {
        // The smoothing function is no part of a stored layout.
        TCustomChartSeries::GetChildren(Proc, Root);
        return;
    }
    TCustomLineSeries::GetChildren(Proc, Root);
}

void TCustomSeries::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomLineSeries::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == SavedDataSource) SavedDataSource = nullptr;
    if (AComponent == SmoothFunction) SmoothFunction = nullptr;
}

// Functions: which points go into each calculation and where each result is placed.
#include "chart/core/engine/Functions.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/procs/DateUtils.h"
#include "chart/core/procs/TextUtils.h"

#include <algorithm>
#include <cmath>
#include <map>

// ---- TZelFunction ------------------------------------------------------------------------------

TZelFunction::TZelFunction(TComponent* AOwner) : TComponent(AOwner) {}

// The parent's function pointer is cleared only if it still points here. The parent stops
// notifying this object, and FParent is emptied first, so ReCalculate no longer reaches the
// series.
TZelFunction::~TZelFunction() {
    BeginDestroy();
    if (FParent != nullptr) {
        TChartSeries* P = FParent;
        FParent = nullptr;
        if (P->FFunction == this) P->FFunction = nullptr;
        P->RemoveFreeNotification(this);
    }
}

// Only the five calculation settings are copied. The parent series and the update flag stay as
// they are. A source that is not a function changes nothing.
void TZelFunction::Assign(TPersistent* Source) {
    if (auto* F = dynamic_cast<TZelFunction*>(Source)) {
        FCalcByValue = F->FCalcByValue;
        FIncludeNulls = F->FIncludeNulls;
        FPeriod = F->FPeriod;
        FPeriodStyle = F->FPeriodStyle;
        FPeriodAlign = F->FPeriodAlign;
    }
}

// Without a BeginUpdate this does nothing. The flag is cleared before ReCalculate because
// ReCalculate skips its work while updating.
void TZelFunction::EndUpdate() {
    if (!FUpdating) return;
    FUpdating = false;
    ReCalculate();
}

void TZelFunction::ReCalculate() {
    if (!FUpdating && FParent != nullptr) FParent->CheckDataSource();
}

void TZelFunction::SetCalcByValue(bool Value) {
    if (FCalcByValue == Value) return;
    FCalcByValue = Value;
    ReCalculate();
}

void TZelFunction::SetIncludeNulls(bool Value) {
    if (FIncludeNulls == Value) return;
    FIncludeNulls = Value;
    ReCalculate();
}

void TZelFunction::SetPeriod(Double Value) {
    // A NaN passes the first test, since NaN < 0 is false, but it fails the isfinite test below.
    if (Value < 0) throw ChartException(ZelMsg_FunctionPeriod);
    if (!std::isfinite(Value)) throw ChartException(ZelMsg_FunctionPeriod);
    if (FPeriod == Value) return;
    FPeriod = Value;
    ReCalculate();
}

void TZelFunction::SetPeriodAlign(TFunctionPeriodAlign Value) {
    if (FPeriodAlign == Value) return;
    FPeriodAlign = Value;
    ReCalculate();
}

void TZelFunction::SetPeriodStyle(TFunctionPeriodStyle Value) {
    if (FPeriodStyle == Value) return;
    FPeriodStyle = Value;
    ReCalculate();
}

// The old series is detached first (its function is cleared and its notification removed). The new
// series then takes the function through its own SetFunction.
void TZelFunction::SetParentSeries(TChartSeries* Value) {
    if (FParent == Value) return;
    // Refused (or renamed, when not the series' window's) before it leaves its series.
    ZelTakeFreeName(Value, this);
    if (FParent != nullptr) {
        TChartSeries* Old = FParent;
        FParent = nullptr;
        Old->FFunction = nullptr;
        Old->RemoveFreeNotification(this);
        ComponentPlaceChanged(this);
    }
    if (Value != nullptr) Value->SetFunction(this);
}

void TZelFunction::SetName(const String& NewName) {
    ZelRenameChecked(this, NewName, [this](const String& N) { TComponent::SetName(N); });
}

TComponent* TZelFunction::GetParentComponent() {
    return FParent;
}

void TZelFunction::SetParentComponent(TComponent* Value) {
    // A parent that is not a series is ignored.
    if (auto* S = dynamic_cast<TChartSeries*>(Value)) SetParentSeries(S);
}

void TZelFunction::PrepareForGallery(TCustomAxisPanel* Chart) {
    for (Integer I = 0; I < Chart->SeriesCount(); ++I)
        Chart->GetSeries(I)->PrepareForGallery(true);
}

// The parent's mandatory list may name a value source. If it names none, or there is no parent,
// the source's mandatory list is used. Otherwise the source's Y list of that name is used.
TChartValueList* TZelFunction::ValueList(TChartSeries* Source) const {
    const String& Name =
        FParent != nullptr ? FParent->MandatoryValueList()->GetValueSource() : String();
    return Name.empty() ? Source->MandatoryValueList() : Source->GetYValueList(Name);
}

void TZelFunction::AddValue(TChartValues& Values, Integer Index, Double Value) {
    Values[static_cast<size_t>(Index)] = Value;
}

// Indexes are clamped to the value list, so First 2 and Last 10 on a five-value list read indexes
// 2 to 4. When IncludeNulls is set, V is sized once, so null points are calculated too. When it is
// not, V grows by one for each non-null point only. An empty or reversed range gives an empty V.
Double TZelFunction::Calculate(TChartSeries* Source, Integer First, Integer Last) {
    if (First == -1) {
        First = 0;
        Last = Source->Count() - 1;
    }
    TChartValueList* L = ValueList(Source);
    First = std::max(First, 0);
    Last = std::min(Last, L->Count() - 1);
    TChartValues V;
    if (FIncludeNulls && Last >= First) V.resize(static_cast<size_t>(Last - First + 1));
    Integer Pos = 0;
    for (Integer I = First; I <= Last; ++I) {
        if (!FIncludeNulls) {
            if (Source->IsNull(I)) continue;
            V.resize(V.size() + 1);
        }
        AddValue(V, Pos++, L->Value[I]);
    }
    return CalculateValue(V);
}

// Each source series gives its value at ValueIndex. A series with too few values is skipped.
Double TZelFunction::CalculateMany(TCustomSeriesList* SourceSeries, Integer ValueIndex) {
    TChartValues V;
    if (FIncludeNulls) V.resize(static_cast<size_t>(SourceSeries->Count()));
    Integer Pos = 0;
    for (Integer I = 0; I < SourceSeries->Count(); ++I) {
        TChartSeries* S = SourceSeries->Get(I);
        TChartValueList* L = ValueList(S);
        if (L->Count() <= ValueIndex) continue;
        if (!FIncludeNulls) {
            if (S->IsNull(ValueIndex)) continue;
            V.resize(V.size() + 1);
        }
        AddValue(V, Pos++, L->Value[ValueIndex]);
    }
    return CalculateValue(V);
}

// Each series' point is found by its X (Locate on its non-mandatory list). A series without that X
// is skipped.
Double TZelFunction::CalculateManyByValue(TCustomSeriesList* SourceSeries, Double X) {
    TChartValues V;
    if (FIncludeNulls) V.resize(static_cast<size_t>(SourceSeries->Count()));
    Integer Pos = 0;
    for (Integer I = 0; I < SourceSeries->Count(); ++I) {
        TChartSeries* S = SourceSeries->Get(I);
        const Integer T = S->NotMandatoryValueList()->Locate(X);
        if (T < 0) continue;
        if (!FIncludeNulls) {
            if (S->IsNull(T)) continue;
            V.resize(V.size() + 1);
        }
        AddValue(V, Pos++, ValueList(S)->Value[T]);
    }
    return CalculateValue(V);
}

// A source whose Y is not mandatory has its axes swapped, so the pair is added to the parent the
// other way round. The result is AddXY's return value.
Integer TZelFunction::AddFunctionXY(bool YMandatorySource, Double X, Double Y) {
    if (YMandatorySource) return FParent->AddXY(X, Y, String(), clDefault);
    return FParent->AddXY(Y, X, String(), clDefault);
}

void TZelFunction::CalculatePeriod(TChartSeries* Source, Double X, Integer First, Integer Last) {
    AddFunctionXY(Source->YMandatory(), X, Calculate(Source, First, Last));
}

// With OnePointResult, a single point is placed at the middle of the X range: X from 2 to 10 gives
// X 6. The three branches then choose the orientation of that point from the orientation of the
// source and the parent.
void TZelFunction::CalculateAllPoints(TChartSeries* Source, TChartValueList* NotMandatory) {
    const Double Y = Calculate(Source, -1, -1);
    if (!FParent->OnePointResult) {
        // A level line across the source's range.
        AddFunctionXY(Source->YMandatory(), NotMandatory->MinValue(), Y);
        AddFunctionXY(Source->YMandatory(), NotMandatory->MaxValue(), Y);
        return;
    }
    const Double X = NotMandatory->MinValue() + NotMandatory->Range() * 0.5;
    if (!Source->YMandatory() && FParent->YMandatory())
        FParent->AddXY(X, Y, String(), clDefault);
    else if (FParent->YMandatory())
        AddFunctionXY(Source->YMandatory(), X, Y);
    else
        FParent->AddXY(Y, X, String(), clDefault);
}

namespace {
// For Start 10 and End 20: paFirst gives 10, paLast gives 20, and paCenter gives 15.
Double Aligned(TFunctionPeriodAlign Align, Double Start, Double End) {
    switch (Align) {
    case paFirst: return Start;
    case paLast: return End;
    default: return (Start + End) * 0.5;
    }
}
} // namespace

// With psNumPoints, the points are cut into blocks of Points points: N 10 with Period 3 gives
// blocks 0-2, 3-5 and 6-8, and point 9 is left out. With psRange, a cursor starts at the first X
// and moves one period at a time. When there is a horizontal axis, the axis moves it using the
// step FindDateTimeStep picks for the period.
void TZelFunction::CalculateByPeriod(TChartSeries* Source, TChartValueList* X) {
    const Integer N = Source->Count();
    if (N == 0) return;
    Integer First = 0;
    Double Cursor = X->Value[0];
    const TDateTimeStep Step = FindDateTimeStep(FPeriod);
    TChartAxis* Axis = SeriesHorizAxis(FParent);
    // A period that rounds to no point at all counts as one point, so every period holds
    // at least one and the walk ends.
    const Integer Points = std::max<Integer>(1, static_cast<Integer>(std::nearbyint(
                                                    std::min<Double>(FPeriod, 2147483647.0))));
    while (First <= N - 1) {
        Integer Last = First;
        Double Start, End;
        bool Held = true;
        if (FPeriodStyle == psNumPoints) {
            // A period that runs past the points is not complete: it gives no result.
            if (Int64(Points) + First - 1 >= N) break;
            Last = Points + First - 1;
            Start = X->Value[First];
            End = X->Value[Last];
        } else {
            Start = Cursor;
            const Double Before = Cursor;
            if (Axis != nullptr)
                Axis->IncDecDateTime(true, Cursor, FPeriod, Step);
            else
                Cursor += FPeriod;
            // A period too small to move the cursor would never end.
            if (!(Cursor > Before)) break;
            // A period ends just before the cursor (0.001 of a period earlier), so its aligned
            // position stays inside it.
            End = Cursor - 0.001 * FPeriod;
            // Points are taken while their X is below the cursor. The first point that is not
            // below it ends the period.
            while (Last < N - 1 && X->Value[Last + 1] < Cursor)
                ++Last;
            // A period that holds no point adds a 0 result at its position and keeps First, so the
            // same point is tried in the next period.
            Held = X->Value[First] < Cursor;
        }
        if (Last < N) {
            const Double Pos = Aligned(FPeriodAlign, Start, End);
            if (Held)
                CalculatePeriod(Source, Pos, First, Last);
            else
                AddFunctionXY(Source->YMandatory(), Pos, 0);
        }
        if (FPeriodStyle == psNumPoints || Held) First = Last + 1;
    }
}

// A period of 0 means one calculation over all points.
void TZelFunction::DoCalculation(TChartSeries* Source, TChartValueList* NotMandatory) {
    if (FPeriod == 0)
        CalculateAllPoints(Source, NotMandatory);
    else
        CalculateByPeriod(Source, NotMandatory);
}

// Nothing happens while updating, or without a source or a parent. With more than one data source,
// only the entries that are series take part, and Source is used only as the starting reference.
void TZelFunction::AddPoints(TChartSeries* Source) {
    if (FUpdating || Source == nullptr || FParent == nullptr) return;
    TDataSourcesList* DS = FParent->HasDataSources() ? FParent->GetDataSources() : nullptr;
    if (DS != nullptr && DS->Count() > 1) {
        // The series among the sources, in order.
        TCustomSeriesList Sources;
        for (Integer I = 0; I < DS->Count(); ++I)
            if (auto* S = dynamic_cast<TChartSeries*>(DS->Get(I))) Sources.Add(S);
        if (!FCalcByValue) {
            // The reference is the longest series, and Source wins a tie. Each of its indexes
            // gives one point, with its X and label.
            TChartSeries* Ref = Source;
            for (Integer I = 0; I < Sources.Count(); ++I)
                if (Sources.Get(I)->Count() > Ref->Count()) Ref = Sources.Get(I);
            for (Integer I = 0; I < Ref->Count(); ++I) {
                Double X = Ref->NotMandatoryValueList()->Value[I];
                Double Y = CalculateMany(&Sources, I);
                if (!Ref->YMandatory()) std::swap(X, Y);
                FParent->AddXY(X, Y, Ref->GetXLabel(I), clDefault);
            }
            return;
        }
        Integer MaxCount = 0;
        for (Integer I = 0; I < Sources.Count(); ++I)
            MaxCount = std::max(MaxCount, Sources.Get(I)->Count());
        // For each index, every series' X at that index is tried once; an X the parent already
        // holds is skipped. Labels are keyed by the text of X, and the first series with a label
        // wins. Example: A has X 1 and 2, B has X 1 and 3. X 1 is added once. X 2 and X 3 exist in
        // only one series, so they become null points when IncludeNulls is set and are skipped
        // otherwise.
        for (Integer I = 0; I < MaxCount; ++I) {
            std::vector<Double> Xs;
            std::map<String, TChartSeries*> LabelSource;
            for (Integer J = 0; J < Sources.Count(); ++J) {
                TChartSeries* S = Sources.Get(J);
                if (I >= S->Count()) continue;
                const Double X = S->NotMandatoryValueList()->Value[I];
                Xs.push_back(X);
                if (!S->GetXLabel(I).empty()) LabelSource.emplace(FloatToStr(X), S);
            }
            for (Double X : Xs) {
                if (FParent->NotMandatoryValueList()->Locate(X) >= 0) continue;
                const Double Y = CalculateManyByValue(&Sources, X);
                String Label;
                auto It = LabelSource.find(FloatToStr(X));
                if (It != LabelSource.end()) Label = It->second->GetXLabel(I);
                bool All = true;
                for (Integer J = 0; J < Sources.Count() && All; ++J)
                    All = Sources.Get(J)->NotMandatoryValueList()->Locate(X) >= 0;
                if (All)
                    FParent->AddXY(X, Y, Label, clDefault);
                else if (FIncludeNulls)
                    FParent->AddNullXY(X, Y, Label);
            }
        }
        return;
    }
    // A single source is calculated only when it has points.
    if (Source->Count() > 0) DoCalculation(Source, Source->NotMandatoryValueList());
}

void TZelFunction::Publish(TPublisher<TZelFunction>& P) {
    using T = TZelFunction;
    P.Property("CalcByValue", &T::GetCalcByValue, &T::SetCalcByValue).Default(false);
    P.Property("IncludeNulls", &T::GetIncludeNulls, &T::SetIncludeNulls).Default(true);
    P.Property("Period", &T::GetPeriod, &T::SetPeriod);
    P.Property("PeriodAlign", &T::GetPeriodAlign, &T::SetPeriodAlign).Default(paCenter);
    P.Property("PeriodStyle", &T::GetPeriodStyle, &T::SetPeriodStyle).Default(psNumPoints);
}

// ---- TZelMovingFunction ------------------------------------------------------------------------

TZelMovingFunction::TZelMovingFunction(TComponent* AOwner) : TZelFunction(AOwner) {
    // InternalSetPeriod skips the check and the recalculation. The series is not attached yet, so
    // SetPeriodAlign does not refill anything either.
    InternalSetPeriod(1);
    SetPeriodAlign(paLast);
}

// Each window covers P points ending at T: N 5 and P 3 give windows 0-2, 1-3 and 2-4, so three
// results. With fewer than P points, nothing is added.
void TZelMovingFunction::DoCalculation(TChartSeries* Source, TChartValueList* X) {
    // A window that rounds to no point counts as one point.
    const Integer P = std::max<Integer>(
        1, static_cast<Integer>(std::nearbyint(std::min<Double>(GetPeriod(), 2147483647.0))));
    const Integer N = Source->Count();
    if (N < P) return;
    for (Integer T = P - 1; T <= N - 1; ++T) {
        const Double First = X->Value[T - P + 1];
        const Double Last = X->Value[T];
        AddFunctionXY(Source->YMandatory(), Aligned(GetPeriodAlign(), First, Last),
                      Calculate(Source, T - P + 1, T));
    }
}

void TZelMovingFunction::Publish(TPublisher<TZelMovingFunction>& P) {
    using T = TZelMovingFunction;
    // The period this class starts with: a period of 0 is then written.
    P.Property("Period", &T::GetPeriod, &T::SetPeriod).DefaultF(1);
    P.Property("PeriodAlign", &T::GetPeriodAlign, &T::SetPeriodAlign).Default(paLast);
}

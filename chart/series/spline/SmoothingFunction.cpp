#include "chart/series/spline/SmoothingFunction.h"

#include "chart/series/spline/BSpline.h"

#include <algorithm>

TSmoothingFunction::TSmoothingFunction(TComponent* AOwner) : TZelFunction(AOwner) {
    InternalSetPeriod(1);
}

void TSmoothingFunction::SetInterpolate(bool Value) {
    if (FInterpolate == Value) return;
    FInterpolate = Value;
    ReCalculate();
}

void TSmoothingFunction::SetFactor(Integer Value) {
    if (FFactor == Value) return;
    FFactor = std::max(1, Value);
    ReCalculate();
}

void TSmoothingFunction::AddPoints(TChartSeries* Source) {
    TChartSeries* P = GetParentSeries();
    if (P == nullptr || Source == nullptr) return;
    // With a list of sources the curve is that of the first series in the list, whichever
    // source changed: the points and the orders of the lists do not depend on the order in
    // which the sources are refreshed (a layout read back refreshes them in its own order).
    if (P->HasDataSources() && P->GetDataSources()->Count() > 1) {
        TDataSourcesList* List = P->GetDataSources();
        for (Integer I = 0; I < List->Count(); ++I)
            if (auto* S = dynamic_cast<TChartSeries*>(List->Get(I))) {
                Source = S;
                break;
            }
    }
    P->Clear();
    if (!P->HasZValues()) {
        // Samples are kept in order along the source's positions when both run the same way.
        const bool Same = P->YMandatory() == Source->YMandatory();
        P->NotMandatoryValueList()->SetOrder(Same ? loAscending : loNone);
        P->MandatoryValueList()->SetOrder(Same ? loNone : loAscending);
        P->SetCalcVisiblePoints(Same);
    }
    const Integer Count = Source->Count();
    if (Count == 0) return;
    TChartValueList* V = ValueList(Source);
    TBSpline Spline;
    for (Integer I = 0; I < Count; ++I) {
        const Double Position = P->YMandatory() ? Source->GetxValue(I) : Source->GetyValue(I);
        Spline.AddPoint(Position, V->GetValue(I));
    }
    Spline.SetInterpolated(FInterpolate);
    // Count * Factor in 64 bits: the spline caps it at 600 anyway.
    const Int64 Wanted = Int64(Count) * FFactor;
    Spline.SetFragments(static_cast<Integer>(std::min<Int64>(Wanted, 1000)));
    const Integer F = Spline.GetFragments();
    // A source of one point has no curve: the parent keeps that point alone.
    if (Count == 1) {
        const Double Position = P->YMandatory() ? Source->GetxValue(0) : Source->GetyValue(0);
        if (P->YMandatory())
            P->AddXY(Position, V->GetValue(0), String(), clDefault);
        else
            P->AddXY(V->GetValue(0), Position, String(), clDefault);
        return;
    }
    const Double Step = 1.0 / F;
    for (Integer I = 0; I <= F; ++I) {
        const TVertex C = Spline.Value(I * Step);
        if (P->YMandatory())
            P->AddXY(C.X, C.Y, String(), clDefault);
        else
            P->AddXY(C.Y, C.X, String(), clDefault);
    }
}

void TSmoothingFunction::Publish(TPublisher<TSmoothingFunction>& P) {
    using T = TSmoothingFunction;
    // The period this class starts with: a period of 0 is then written.
    P.Property("Period", &T::GetPeriod, &T::SetPeriod).DefaultF(1);
    P.Property("Interpolate", &T::GetInterpolate, &T::SetInterpolate).Default(true);
    P.Property("Factor", &T::GetFactor, &T::SetFactor).Default(4);
}

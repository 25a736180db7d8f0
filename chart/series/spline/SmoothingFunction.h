#pragma once
// The smoothing function: replaces its parent series' points by a B-spline of its source's
// points, sampled about Factor times per source point and never more than 601 times.
#include "chart/core/engine/Functions.h"

class TSmoothingFunction : public TZelFunction {
    ZEL_CLASS(TSmoothingFunction, TZelFunction)
public:
    explicit TSmoothingFunction(TComponent* AOwner);
    void AddPoints(TChartSeries* Source) override;
    String GetEditorClass() const override { return "TSmoothFuncEditor"; }

    bool GetInterpolate() const { return FInterpolate; }
    void SetInterpolate(bool Value);
    Integer GetFactor() const { return FFactor; }
    // Stores at least 1.
    void SetFactor(Integer Value);

    static void Publish(TPublisher<TSmoothingFunction>& P);

private:
    bool FInterpolate = true;
    Integer FFactor = 4;
};

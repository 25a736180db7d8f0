#pragma once
// The side-wall settings of a surface, as a settings object: the brush is the owner
// surface's SideBrush, the pen and the Levels switch are its own.
#include "chart/series/grid/SurfaceSeries.h"

class TSurfaceSides : public TPersistent {
    ZEL_CLASS(TSurfaceSides, TPersistent)
public:
    explicit TSurfaceSides(TSurfaceSeries* AOwner);
    ~TSurfaceSides() override;
    // From another TSurfaceSides: Levels and the pen (the brush belongs to the owner).
    void Assign(TPersistent* Source) override;

    TChartBrush* GetBrush() const { return FOwner->GetSideBrush(); }
    void SetBrush(TChartBrush* Value) { FOwner->SetSideBrush(Value); }
    bool GetLevels() const { return FLevels; }
    void SetLevels(bool Value);
    TChartHiddenPen* GetPen() const { return FPen; }
    void SetPen(TChartHiddenPen* Value) { FPen->Assign(Value); }
    TSurfaceSeries* Owner() const { return FOwner; }

    static void Publish(TPublisher<TSurfaceSides>& P);

private:
    void PenChanged(TObject* Sender);
    bool FLevels = true;
    TChartHiddenPen* FPen = nullptr;
    TSurfaceSeries* FOwner;
};

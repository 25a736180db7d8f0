#pragma once
// The zoom and panning settings of a chart panel, with the mouse drag in progress held by
// their base TZoomPanning, the zoom rectangle's pen and brush and the saved axis scales.
#include "chart/canvas/canvas/ChartPen.h"
#include "platform/classes/Lists.h"
#include "platform/forms/Controls.h"

#include <array>

class TCustomZelPanel;

// The drag in progress.
class TZoomPanning : public TPersistent {
    ZEL_CLASS(TZoomPanning, TPersistent)
public:
    TZoomPanning() = default;
    bool Active = false;
    Integer X0 = 0;
    Integer Y0 = 0;
    Integer X1 = 0;
    Integer Y1 = 0;
    // Starts a drag at (X, Y).
    void Activate(Integer X, Integer Y);
    // Orders the corners so that X0 <= X1 and Y0 <= Y1.
    void Check();
};

ZEL_ENUM(TPanMouseWheel, pmwNormal, pmwInverted, pmwNone)

class TZelPanning : public TZoomPanning {
    ZEL_CLASS(TZelPanning, TZoomPanning)
public:
    TZelPanning() = default;
    void Assign(TPersistent* Source) override;
    bool InsideBounds = false;
    TPanMouseWheel MouseWheel = pmwNormal;
    static void Publish(TPublisher<TZelPanning>& P);
};

ZEL_ENUM(TZelZoomDirection, tzdHorizontal, tzdVertical, tzdBoth)

// The frame pen of the zoom rectangle; its colour is stored only when it differs from
// DefaultColor.
class TZelZoomPen : public TChartPen {
    ZEL_CLASS(TZelZoomPen, TChartPen)
public:
    explicit TZelZoomPen(const TNotifyEvent& OnChangeEvent);
    TColor DefaultColor = clWhite;
    bool IsColorStored() const { return GetColor() != DefaultColor; }
    static void Publish(TPublisher<TZelZoomPen>& P);
};

// The fill of the zoom rectangle: white, clear by default.
class TZelZoomBrush : public TChartBrush {
    ZEL_CLASS(TZelZoomBrush, TChartBrush)
public:
    explicit TZelZoomBrush(const TNotifyEvent& OnChangeEvent);
    static void Publish(TPublisher<TZelZoomBrush>& P);
};

// One saved zoom state: minimum and maximum of the left, top, right and bottom axes, then
// those of each custom axis.
class TZoomSnapshot : public TObject {
    ZEL_CLASS(TZoomSnapshot, TObject)
public:
    TZoomSnapshot() = default;
    Double Axes[8] = {};
    Integer CustomCount = 0;
    TArray<std::array<Double, 2>> Custom;
};

// The saved zoom states, owned.
class TZoomSnapshots : public TObject {
    ZEL_CLASS(TZoomSnapshots, TObject)
public:
    TZoomSnapshots() = default;
    ~TZoomSnapshots() override { Clear(); }
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    TZoomSnapshot* Get(Integer Index) const { return FItems.at(size_t(Index)); }
    Integer Add(TZoomSnapshot* Snapshot);
    void Delete(Integer Index);
    // Frees every snapshot, then empties the list.
    void Clear();

private:
    TArray<TZoomSnapshot*> FItems;
};

class TZelZoom : public TZoomPanning {
    ZEL_CLASS(TZelZoom, TZoomPanning)
public:
    explicit TZelZoom(TCustomZelPanel* APanel = nullptr);
    ~TZelZoom() override;
    // Copies everything but MinimumPixels and UpLeftZooms; other sources do nothing.
    void Assign(TPersistent* Source) override;

    bool Allow = true;
    bool Animated = false;
    Integer AnimatedSteps = 8;
    TZelZoomDirection Direction = tzdBoth;
    bool KeepAspectRatio = false;
    TShiftState KeyShift;
    Integer MinimumPixels = 16;
    TMouseButton MouseButton = mbLeft;
    bool UpLeftZooms = false;

    bool GetHistory() const { return FHistory; }
    // Switching it off frees the saved states.
    void SetHistory(bool Value);
    // Made on first access.
    TZoomSnapshots* GetAxesHistory();
    bool HasAxesHistory() const { return FHistoryList != nullptr; }
    TZelZoomBrush* GetBrush();
    void SetBrush(TZelZoomBrush* Value);
    bool HasBrush() const { return FBrush != nullptr; }
    TZelZoomPen* GetPen();
    void SetPen(TZelZoomPen* Value);
    bool HasPen() const { return FPen != nullptr; }

    static void Publish(TPublisher<TZelZoom>& P);

private:
    void Changed(TObject* Sender);
    TCustomZelPanel* FPanel;
    bool FHistory = false;
    TZoomSnapshots* FHistoryList = nullptr;
    TZelZoomBrush* FBrush = nullptr;
    TZelZoomPen* FPen = nullptr;
};

#pragma once
// The base of everything a chart holds as a component of its own (series, tools,
// animations), the series base that comes before any data, and the list of a series'
// value lists.
#include "chart/canvas/ZeCanvas.h"
#include "chart/core/engine/ValueList.h"
#include "platform/classes/Classes.h"

class TCustomAxisPanel;

class TCustomChartElement : public TComponent {
    ZEL_CLASS(TCustomChartElement, TComponent)
public:
    explicit TCustomChartElement(TComponent* AOwner);
    ~TCustomChartElement() override;
    void Assign(TPersistent* Source) override;

    bool GetActive() const { return FActive; }
    bool Active() const { return FActive; }
    virtual void SetActive(bool Value);
    TChartBrush* GetBrush() const { return FBrush; }
    void SetBrush(TChartBrush* Value);
    TChartPen* GetPen() const { return FPen; }
    virtual void SetPen(TChartPen* Value);
    TCustomAxisPanel* GetParentChart() const { return FParentChart; }
    TCustomAxisPanel* ParentChart() const { return FParentChart; }
    virtual void SetParentChart(TCustomAxisPanel* Value);
    bool ShowInEditor = true;
    // Marks a hidden helper series (for example the points behind a smoothed line): the
    // chart leaves it out of depth rows and editors.
    bool InternalUse = false;

    // Asks the chart to repaint; nothing without a chart.
    void Repaint();
    virtual void CanvasChanged(TObject* Sender);
    // The name of the editor form class; the system has no editors.
    virtual String GetEditorClass() const { return String(); }

    // Refused (EComponentError) when another component of a layout it is in has the name.
    void SetName(const String& NewName) override;

    // Streaming: elements are written as children of their chart.
    bool HasParent() override { return true; }
    TComponent* GetParentComponent() override;
    void SetParentComponent(TComponent* Value) override;

    static void Publish(TPublisher<TCustomChartElement>& P);

protected:
    // Store and repaint only when the value changes (exact comparison).
    void SetBooleanProperty(bool& Field, bool Value);
    void SetColorProperty(TColor& Field, TColor Value);
    void SetDoubleProperty(Double& Field, Double Value);
    void SetIntegerProperty(Integer& Field, Integer Value);
    void SetStringProperty(String& Field, const String& Value);
    TChartPen* CreateChartPen();

    bool FActive = true;
    TChartBrush* FBrush = nullptr;
    TCustomAxisPanel* FParentChart = nullptr;
    TChartPen* FPen = nullptr;
};

ZEL_ENUM(TChartSeriesStyleItem, tssIsTemplate, tssDenyChangeType, tssDenyDelete, tssDenyClone,
         tssIsPersistent, tssHideDataSource)
using TChartSeriesStyle = TSet<TChartSeriesStyleItem>;

class TCustomChartSeries : public TCustomChartElement {
    ZEL_CLASS(TCustomChartSeries, TCustomChartElement)
public:
    explicit TCustomChartSeries(TComponent* AOwner);
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

    void SetActive(bool Value) override;
    const String& GetTitle() const { return FTitle; }
    String Title() const { return FTitle; }
    void SetTitle(const String& Value);
    const String& GetLegendTitle() const { return FLegendTitle; }
    void SetLegendTitle(const String& Value);
    bool GetShowInLegend() const { return FShowInLegend; }
    void SetShowInLegend(bool Value);

    String Identifier;
    TChartSeriesStyle Style;

    // Position in the chart's series list; -1 without a chart.
    Integer GetIndex() const;
    void RepaintDesigner();
    // True when either series' class is the other's class or inherits from it.
    bool SameClass(TCustomChartSeries* Series) const;

    virtual void CalcHorizMargins(Integer& LeftMargin, Integer& RightMargin);
    virtual void CalcVerticalMargins(Integer& TopMargin, Integer& BottomMargin);
    virtual void DoBeforeDrawChart() {}
    // Called by the chart after the series entered it and when it leaves it.
    virtual void Added() {}
    virtual void Removed();
    virtual void GalleryChanged3D(bool Is3D);

    static void Publish(TPublisher<TCustomChartSeries>& P);

protected:
    String FLegendTitle;
    bool FShowInLegend = true;
    String FTitle;
};

// The value lists of one series in creation order; it owns them.
class TChartValueLists : public TList {
    ZEL_CLASS(TChartValueLists, TList)
public:
    ~TChartValueLists() override;
    TChartValueList* Get(Integer Index) const {
        return static_cast<TChartValueList*>(TList::Get(Index));
    }
    TChartValueList* operator[](Integer Index) const { return Get(Index); }
    // Frees every list it holds, then empties itself.
    void Clear();
};

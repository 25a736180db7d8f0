#pragma once
// The list of components a series takes its points from, and the base of the components
// that fill a series from outside data.
#include "chart/core/engine/SeriesBase.h"

// The data sources of one series, in order: other series, a function's source series or
// series-source components (not owned).
class TDataSourcesList : public TList {
    ZEL_CLASS(TDataSourcesList, TList)
public:
    explicit TDataSourcesList(TChartSeries* AOwner) : FOwner(AOwner) {}
    ~TDataSourcesList() override;
    TComponent* Get(Integer Index) const { return static_cast<TComponent*>(TList::Get(Index)); }
    TComponent* operator[](Integer Index) const { return Get(Index); }
    // Makes the component a further source of the series (validated; the others stay).
    Integer Add(TComponent* Value);
    // Appends without validating the source or filling the series (the series still hears it).
    Integer InheritedAdd(TComponent* Value) { return TList::Add(Value); }
    // The series parts from every source, the list empties, and the series' points are
    // cleared unless they were read from its stored data (OnClearValues may free the series,
    // and this list with it).
    void Clear() override;
    TChartSeries* Owner() const { return FOwner; }

protected:
    // Every entry that comes into the list (Add, Insert, Put) joins the series to it, and
    // every one that leaves (Delete, Remove, Extract, Put, Clear) parts them: the list and
    // what the series hears change together. One that a caller deletes is dropped as a source
    // of the series too.
    void Notify(void* Ptr, TListNotification Action) override;

private:
    TChartSeries* FOwner;
    bool FClearing = false;
};

// Base of the components that load outside data into a series.
class TZelSeriesSource : public TComponent {
    ZEL_CLASS(TZelSeriesSource, TComponent)
public:
    explicit TZelSeriesSource(TComponent* AOwner) : TComponent(AOwner) {}
    ~TZelSeriesSource() override;
    void Loaded() override;

    bool GetActive() const { return FActive; }
    virtual void SetActive(bool Value);
    TChartSeries* GetSeries() const { return FSeries; }
    void SetSeries(TChartSeries* Value);
    virtual void Open() { SetActive(true); }
    virtual void Close();
    void Refresh();
    virtual void Load() {}
    // Whether the series is fed by a source of this class.
    bool HasSeries(TChartSeries* ASeries) const;

    static bool Available() { return true; }
    static String Description() { return String(); }
    static bool HasNew() { return false; }
    // The class of the source's editor window: none (no editors are part of the library).
    static TClass Editor() { return nullptr; }

    // Keeps the series' points when the source closes.
    bool KeepData = false;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TChartSeries;
    friend class TCustomAxisPanel;
    bool FActive = false;
    TChartSeries* FSeries = nullptr;
};

// The registered data-source classes, created on first request (freed by the engine unit's
// shut-down).
TList* ZelSources();
void ZelFreeSources();

// Empties Items and adds each series of List shown in editors (or any series of a chart being
// designed), by title (SeriesTitleOrName) or by component name, each carrying its series.
void FillSeriesItems(TStrings* Items, TCustomSeriesList* List, bool UseTitles = true);

class TCanvas;
class TCustomChartElement;
// Draws the element's editor picture (ZelGetBitmapEditor) at X, Y on Canvas; nothing when
// the library holds no picture for its class.
void ZelDrawBitmapEditor(TCanvas* Canvas, TCustomChartElement* Element, Integer X, Integer Y);

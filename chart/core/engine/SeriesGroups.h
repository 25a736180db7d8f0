#pragma once
// Named groups of a chart's series, shown or hidden together; stored with the chart's layout
// as the members' positions in the chart's series list.
#include "platform/classes/Classes.h"

class TCustomAxisPanel;
class TCustomSeriesList;
class TChartSeries;

ZEL_ENUM(TSeriesGroupActive, gaYes, gaNo, gaSome)

class TSeriesGroup : public TCollectionItem {
    ZEL_CLASS(TSeriesGroup, TCollectionItem)
public:
    explicit TSeriesGroup(TCollection* ACollection);
    ~TSeriesGroup() override;
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

    const String& GetName() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    TCustomSeriesList* Series() const { return FSeries; }
    // Members are series of the group's chart, each once: a series of another chart (or any
    // series, for a group no chart holds) raises ChartException and changes nothing.
    void SetSeries(TCustomSeriesList* Value);
    // A series the group already holds is not added again.
    void Add(TChartSeries* ASeries);
    // gaYes when every member (or none) is active, gaNo when none is, else gaSome.
    TSeriesGroupActive GetActive() const;
    // gaYes and gaNo switch every member; gaSome changes nothing.
    void SetActive(TSeriesGroupActive Value);
    void Show() { SetActive(gaYes); }
    void Hide() { SetActive(gaNo); }
    // The members' positions read from a stored layout, until the chart resolves them.
    TStringList* StoredSeries() const { return FStored; }
    void FreeStoredSeries();

    static void Publish(TPublisher<TSeriesGroup>& P);

    // A group with members moves to no other chart (ChartException); taken out of its
    // collection it lets its members go.
    void SetCollection(TCollection* Value) override;

private:
    TCustomAxisPanel* Chart() const;
    void CheckMember(TChartSeries* ASeries) const;
    String FName;
    TCustomSeriesList* FSeries = nullptr;
    TStringList* FStored = nullptr;
};

class TSeriesGroups : public TOwnedCollection {
    ZEL_CLASS(TSeriesGroups, TOwnedCollection)
public:
    explicit TSeriesGroups(TCustomAxisPanel* AChart);
    // Copies groups whose members are series of this chart; groups naming series of another
    // chart raise ChartException before anything changes.
    void Assign(TPersistent* Source) override;
    TCustomAxisPanel* Chart() const { return FChart; }
    TSeriesGroup* Get(Integer Index) const { return static_cast<TSeriesGroup*>(Items(Index)); }
    void Put(Integer Index, TSeriesGroup* Value) { SetItem(Index, Value); }
    TSeriesGroup* Add() { return static_cast<TSeriesGroup*>(TCollection::Add()); }
    // The first group holding the series, -1 when none.
    Integer Contains(TChartSeries* ASeries) const;
    // Without CaseSensitive the ASCII letters compare without case.
    TSeriesGroup* FindByName(const String& Name, bool CaseSensitive = false) const;

private:
    TCustomAxisPanel* FChart;
};

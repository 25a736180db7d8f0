#pragma once
// The gallery registry of series and function classes, the registries of tool and animation
// classes, and the routines that create, clone and change the class of series.
#include "chart/core/ZeEngine.h"

class TCustomAxisPanel;

// One gallery entry: a series class, a function class or both, with the gallery texts. The
// texts are read through references to the message variables, so they follow a change of
// language.
class TZelSeriesType : public TObject {
    ZEL_CLASS(TZelSeriesType, TObject)
public:
    TClass SeriesClass = nullptr;
    TClass FunctionClass = nullptr;
    const String* Description = nullptr;
    const String* GalleryPage = nullptr;
    Integer NumGallerySeries = 0;
    Integer SubIndex = 0;
    String GetDescription() const { return Description ? *Description : String(); }
    String GetGalleryPage() const { return GalleryPage ? *GalleryPage : String(); }
};

// The gallery list; it owns its entries.
class TZelSeriesTypes : public TList {
    ZEL_CLASS(TZelSeriesTypes, TList)
public:
    ~TZelSeriesTypes() override;
    // Frees every entry, then empties the list.
    void Clear() override;
    TZelSeriesType* Get(Integer Index) const {
        return static_cast<TZelSeriesType*>(TList::Get(Index));
    }
    // The plain series entry of the class (no function class), or null.
    TZelSeriesType* Find(TClass SeriesClass) const;
};

// A list of class references (tools or animations).
class TZelToolTypes : public TList {
    ZEL_CLASS(TZelToolTypes, TList)
public:
    TClass Get(Integer Index) const { return static_cast<TClass>(TList::Get(Index)); }
    Integer IndexOf(TClass AClass) const { return TList::IndexOf(const_cast<TClassInfo*>(AClass)); }
    Integer Add(TClass AClass) { return TList::Add(const_cast<TClassInfo*>(AClass)); }
};

// Created by the chart unit's start-up, or by the first registration before it.
extern TZelSeriesTypes* ZelSeriesTypes;
extern TZelToolTypes* ZelToolTypes;
extern TZelToolTypes* ZelAnimationTypes;
// Hooks for units this system does not have; nothing assigns them.
extern TClass ZelPageNumToolClass;
extern TClass ZelAntiAliasCanvas;

// Registers the given classes for streaming and returns their gallery entry: with SubIndex 0
// an existing entry of the same pair of classes is returned unchanged.
TZelSeriesType* RegisterZelSeriesFunction(TClass SeriesClass, TClass FunctionClass,
                                          const String* Description, const String* GalleryPage,
                                          Integer NumGallerySeries, Integer SubIndex);
TZelSeriesType* RegisterZelSeries(TClass SeriesClass, const String* Description,
                                  const String* GalleryPage, Integer NumGallerySeries);
// On the "Standard" page with two gallery series.
TZelSeriesType* RegisterZelSeries(TClass SeriesClass, const String* Description);
TZelSeriesType* RegisterZelFunction(TClass FunctionClass, const String* Description,
                                    const String* GalleryPage, Integer NumGallerySeries);
TZelSeriesType* RegisterZelBasicFunction(TClass FunctionClass, const String* Description);
// Remove every entry of each class; classes not in the list are ignored.
void UnRegisterZelSeries(std::initializer_list<TClass> SeriesClasses);
void UnRegisterZelFunctions(std::initializer_list<TClass> FunctionClasses);
void RegisterZelTools(std::initializer_list<TClass> ToolClasses);
void UnRegisterZelTools(std::initializer_list<TClass> ToolClasses);
void RegisterZelAnimations(std::initializer_list<TClass> AnimationClasses);
void UnRegisterZelAnimations(std::initializer_list<TClass> AnimationClasses);

// The gallery name of the series' class, or its class name when it has no plain entry.
String GetGallerySeriesName(TChartSeries* ASeries);
// "Series" followed by the smallest number that names no component of Owner.
String GetNewSeriesName(TComponent* Owner);
// A new series of the class owned by Owner (or by the chart), named by GetNewSeriesName and
// added to Chart when one is given; with a function class, filled by a new function of it.
TChartSeries* CreateNewSeries(TComponent* Owner, TCustomAxisPanel* Chart, TClass SeriesClass,
                              TClass FunctionClass = nullptr);
// A new function of the class owned by the series' owner, named "ZelFunction<n>", that fills
// the series.
TZelFunction* CreateNewZelFunction(TChartSeries* ASeries, TClass FunctionClass);
// A new series of the same class (and function class) added to the chart, with the series'
// settings and its points or sources.
TChartSeries* CloneChartSeries(TChartSeries* ASeries);
TChartSeries* CloneChartSeries(TChartSeries* ASeries, TCustomAxisPanel* Chart);
TChartSeries* CloneChartSeries(TChartSeries* ASeries, TComponent* Owner, TCustomAxisPanel* Chart);
// A new tool or animation of the same class owned by Owner, named "ChartTool<n>" or
// "ChartAnimation<n>", with the source's settings.
TComponent* CloneChartTool(TComponent* ATool, TComponent* Owner);
TComponent* CloneChartAnimation(TComponent* AAnimation, TComponent* Owner);
// Replaces the series by a new one of NewClass that takes its settings, points, events,
// dependents, name and place in the chart; the old series is freed. Nothing when the series
// already is of that class.
void ChangeSeriesType(TChartSeries*& ASeries, TClass NewClass);
void ChangeAllSeriesType(TCustomAxisPanel* Chart, TClass NewClass);
// Moves everything of OldSeries to NewSeries and frees OldSeries (OldSeries becomes null).
void AssignSeries(TChartSeries*& OldSeries, TChartSeries*& NewSeries);

// The series unit's start-up, and the gallery entries of the standard series.
#include "chart/series/Series.h"
#include "chart/series/ZelPoin3.h"
#include "chart/series/ZelSpline.h"
#include "chart/series/ZelSurfa.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/chart/Registries.h"
#include "platform/classes/Units.h"

namespace {
// One static list, so start-up registers and shut-down unregisters the same nine classes.
std::initializer_list<TClass> StandardClasses() {
    static const std::initializer_list<TClass> Classes = {
        TBarSeries::StaticClass(),       THorizBarSeries::StaticClass(),
        TPieSeries::StaticClass(),       TLineSeries::StaticClass(),
        THorizLineSeries::StaticClass(), TAreaSeries::StaticClass(),
        THorizAreaSeries::StaticClass(), TFastLineSeries::StaticClass(),
        TPointSeries::StaticClass()};
    return Classes;
}
// Lets the form reader find each standard series class by name.
void SeriesInitialize() {
    RegisterClasses(StandardClasses());
}
// Withdraws the same classes when the unit ends.
void SeriesFinalize() {
    UnRegisterClasses(StandardClasses());
}
} // namespace

// Each unit is entered with its start and end routines; the series unit comes before the spline
// and 3D units.
void RegisterSeriesUnit() {
    RegisterUnit("Series", SeriesInitialize, SeriesFinalize);
    RegisterUnit("ZelSpline", ZelSpline_Initialize, ZelSpline_Finalize);
    // The 3D units start after the message texts; ZelSurfa comes before ZelPoin3.
    RegisterUnit("ZelSurfa", ZelSurfa_Initialize, ZelSurfa_Finalize);
    RegisterUnit("ZelPoin3", ZelPoin3_Initialize, ZelPoin3_Finalize);
}

// The call order is the gallery order. The pie, horizontal line and horizontal area series name
// the standard page and pass 1 as well; the other series take RegisterZelSeries' defaults.
void RegisterZelStandardSeries() {
    RegisterZelSeries(TLineSeries::StaticClass(), &ZelMsg_GalleryLine);
    RegisterZelSeries(TBarSeries::StaticClass(), &ZelMsg_GalleryBar);
    RegisterZelSeries(THorizBarSeries::StaticClass(), &ZelMsg_GalleryHorizBar);
    RegisterZelSeries(TAreaSeries::StaticClass(), &ZelMsg_GalleryArea);
    RegisterZelSeries(TPointSeries::StaticClass(), &ZelMsg_GalleryPoint);
    RegisterZelSeries(TPieSeries::StaticClass(), &ZelMsg_GalleryPie, &ZelMsg_GalleryStandard, 1);
    RegisterZelSeries(TFastLineSeries::StaticClass(), &ZelMsg_GalleryFastLine);
    RegisterZelSeries(THorizLineSeries::StaticClass(), &ZelMsg_GalleryHorizLine,
                      &ZelMsg_GalleryStandard, 1);
    RegisterZelSeries(THorizAreaSeries::StaticClass(), &ZelMsg_GalleryHorizArea,
                      &ZelMsg_GalleryStandard, 1);
}

// The series unit's start-up.
#include "chart/series/Series.h"
#include "platform/classes/Units.h"

namespace {
void SeriesInitialize() {
    RegisterClasses(
        {TBarSeries::StaticClass(), THorizBarSeries::StaticClass(), TPieSeries::StaticClass()});
}
void SeriesFinalize() {
    UnRegisterClasses(
        {TBarSeries::StaticClass(), THorizBarSeries::StaticClass(), TPieSeries::StaticClass()});
}
} // namespace

void RegisterSeriesUnit() {
    RegisterUnit("Series", SeriesInitialize, SeriesFinalize);
}

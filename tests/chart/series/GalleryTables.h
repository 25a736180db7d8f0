#pragma once
// The series classes of the gallery, in gallery order, for tables that run one test per class:
// the gallery itself is filled when the units start inside a test, too late to name the tests.
// GalleryTables.NameEveryGalleryClass keeps the two in step.
#include "chart/series/Series.h"
#include "chart/series/ZelPoin3.h"
#include "chart/series/ZelSurfa.h"

#include <string>

#include <gtest/gtest.h>

using TGalleryRow = TClass (*)();

inline constexpr TGalleryRow GalleryRows[] = {
    &TSurfaceSeries::StaticClass,   &TContourSeries::StaticClass,
    &TWaterFallSeries::StaticClass, &TColorGridSeries::StaticClass,
    &TVector3DSeries::StaticClass,  &TTowerSeries::StaticClass,
    &TIsoSurfaceSeries::StaticClass, &TPoint3DSeries::StaticClass,
    &TBubble3DSeries::StaticClass,  &TLineSeries::StaticClass,
    &TBarSeries::StaticClass,       &THorizBarSeries::StaticClass,
    &TAreaSeries::StaticClass,      &TPointSeries::StaticClass,
    &TPieSeries::StaticClass,       &TFastLineSeries::StaticClass,
    &THorizLineSeries::StaticClass, &THorizAreaSeries::StaticClass,
};

// The test's name: the class's.
inline std::string GalleryRowName(const ::testing::TestParamInfo<TGalleryRow>& I) {
    return std::string(I.param()->Name);
}

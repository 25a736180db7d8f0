// The engine unit's start-up and shut-down.
#include "chart/core/engine/EngineUnit.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/engine/DataSources.h"
#include "platform/classes/Units.h"
#include "platform/forms/Controls.h"

Integer MaxAxisPixel = 0;

namespace {
Integer ZeEngineStarted = 0;
} // namespace

void ZeEngine_Initialize() {
    // The counter lets start-up be called more than once: only the first call does the work, and
    // later calls only count. Each call therefore needs a matching ZeEngine_Finalize.
    if (ZeEngineStarted++ != 0) return;
    MaxAxisPixel = 32767;
    // The chart element, shape and axis classes join the control class group, so they are found
    // through the same group as controls.
    StartClassGroup(TControl::StaticClass());
    ActivateClassGroup(TControl::StaticClass());
    GroupDescendentsWith(TCustomChartElement::StaticClass(), TControl::StaticClass());
    GroupDescendentsWith(TZelCustomShapeBrushPen::StaticClass(), TControl::StaticClass());
    GroupDescendentsWith(TChartAxis::StaticClass(), TControl::StaticClass());
    RegisterClasses({TChartAxisTitle::StaticClass(), TChartAxis::StaticClass(),
                     TChartDepthAxis::StaticClass(), TSeriesMarks::StaticClass()});
}

void ZeEngine_Finalize() {
    // A shut-down without a start-up does nothing. Only the call that brings the count back to
    // zero unregisters the classes and frees the source list.
    if (ZeEngineStarted == 0 || --ZeEngineStarted != 0) return;
    UnRegisterClasses({TChartAxisTitle::StaticClass(), TChartAxis::StaticClass(),
                       TChartDepthAxis::StaticClass(), TSeriesMarks::StaticClass()});
    ZelFreeSources();
}

void RegisterZeEngineUnit() {
    RegisterUnit("ZeEngine", ZeEngine_Initialize, ZeEngine_Finalize);
}

// Start-up and shut-down of the 3D surface unit: its series in the gallery's "3D" page.
#include "chart/core/Zelproco.h"
#include "chart/core/chart/Registries.h"
#include "chart/series/ZelSurfa.h"

namespace {
// Set by the start-up, cleared by the shut-down: each takes effect only once.
Integer SurfaInitCount = 0;
} // namespace

void ZelSurfa_Initialize() {
    if (SurfaInitCount++ != 0) return;
    const struct {
        TClass Class;
        const String* Description;
    } Entries[] = {
        {TSurfaceSeries::StaticClass(), &ZelMsg_GallerySurface},
        {TContourSeries::StaticClass(), &ZelMsg_GalleryContour},
        {TWaterFallSeries::StaticClass(), &ZelMsg_GalleryWaterFall},
        {TColorGridSeries::StaticClass(), &ZelMsg_GalleryColorGrid},
        {TVector3DSeries::StaticClass(), &ZelMsg_GalleryVector3D},
        {TTowerSeries::StaticClass(), &ZelMsg_GalleryTower},
        {TIsoSurfaceSeries::StaticClass(), &ZelMsg_IsoSurfaceSeries},
    };
    for (const auto& E : Entries)
        RegisterZelSeries(E.Class, E.Description, &ZelMsg_Gallery3D, 1);
}

void ZelSurfa_Finalize() {
    if (SurfaInitCount == 0) return;
    SurfaInitCount = 0;
    UnRegisterZelSeries({TSurfaceSeries::StaticClass(), TContourSeries::StaticClass(),
                         TWaterFallSeries::StaticClass(), TColorGridSeries::StaticClass(),
                         TVector3DSeries::StaticClass(), TTowerSeries::StaticClass(),
                         TIsoSurfaceSeries::StaticClass()});
}

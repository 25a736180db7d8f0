#pragma once
// The 3D point and bubble series.
#include "chart/series/point3d/Point3DSeries.h"

// The unit's start-up enters "Point 3D" and "Bubble 3D" on the gallery's "3D" page; its
// shut-down takes them out. Each takes effect once, however often it is called.
void ZelPoin3_Initialize();
void ZelPoin3_Finalize();

#pragma once
// The published 3D view of a chart as the pie tests compare it, and the view an active pie
// gives its chart.
#include "chart/core/Chart.h"

#include <ostream>

namespace PieViewSupport {

struct View {
    bool Orthogonal;
    Integer Rotation, Elevation, Perspective, Tilt, Zoom;
    bool operator==(const View&) const = default;
};

inline std::ostream& operator<<(std::ostream& Out, const View& V) {
    return Out << (V.Orthogonal ? "orthogonal" : "rotated") << " rotation " << V.Rotation
               << " elevation " << V.Elevation << " perspective " << V.Perspective << " tilt "
               << V.Tilt << " zoom " << V.Zoom;
}

inline View ViewOf(TCustomAxisPanel* Chart) {
    TView3DOptions* V = Chart->View3DOptions();
    return {V->Orthogonal(),     V->GetRotation(), V->GetElevation(),
            V->GetPerspective(), V->GetTilt(),     V->GetZoom()};
}

inline void SetView(TCustomAxisPanel* Chart, const View& W) {
    TView3DOptions* V = Chart->View3DOptions();
    V->SetOrthogonal(W.Orthogonal);
    V->SetRotation(W.Rotation);
    V->SetElevation(W.Elevation);
    V->SetPerspective(W.Perspective);
    V->SetTilt(W.Tilt);
    V->SetZoom(W.Zoom);
}

// The view an active pie gives its chart.
inline const View PieView{false, 360, 315, 0, 0, 100};

} // namespace PieViewSupport

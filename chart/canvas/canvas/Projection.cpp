// Projection of canvas points (X right, Y down, Z into the depth) to the screen: flat,
// orthogonal (depth shifts a point along a fixed slope) and rotated (elevation, rotation and
// tilt, with optional perspective), and the approximate inverse at a given depth.
#include "chart/canvas/canvas/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Rounds a projected coordinate and adds the screen offset; values far outside the device
// range (a degenerate perspective, a huge zoom) are held at its edge instead of overflowing.
Integer Place(Extended V, Integer Offset = 0) {
    // Only NaN compares unequal to itself; it is placed as 0.
    if (!(V == V)) V = 0;
    V = std::clamp<Extended>(V, -4294967296.0L, 4294967296.0L);
    // Round's ties-to-even, through the cheaper llrint (the current rounding mode is to
    // nearest); V is held within 2^32, so the integer cannot overflow.
    const Int64 R = std::llrint(V) + Offset;
    // The sum can still leave 32 bits: V = 3e9 with offset 0 gives INT32_MAX.
    return static_cast<Integer>(std::clamp<Int64>(R, INT32_MIN, INT32_MAX));
}

} // namespace

// Angles above 90 are mirrored: 120 gives A 60 with OrthoDX -1. OrthoDY is tan A, so 45 gives 1.
// Near 90 (cosine below 0.01) it is held at 1.
void TZelCanvas3D::CalcOrthoSlopes(Integer Angle) {
    Integer A = Angle;
    if (A > 90) {
        OrthoDX = -1;
        A = 180 - A;
    } else {
        OrthoDX = 1;
    }
    const Double R = A * ZelPiStep;
    const Double S = std::sin(R), C = std::cos(R);
    OrthoDY = C < 0.01 ? 1 : S / C;
}

void TZelCanvas3D::CalcTrigValues() {
    // Orthogonal views use the slopes from CalcOrthoSlopes and not these values.
    if (IsOrthogonal) return;
    Double A = 0, B = 0, T = 0;
    if (View3DOptions != nullptr) {
        A = -View3DOptions->GetElevationF();
        B = -View3DOptions->GetRotationF();
        T = View3DOptions->GetTiltF();
    }
    // Cleared here; CalcPerspective sets it again from the options.
    IsPerspective = false;
    PerspectiveFactor = 0;
    const Extended Ra = Extended(A) * ZelPiStep, Rb = Extended(B) * ZelPiStep,
                   Rt = Extended(T) * ZelPiStep;
    SinElevation = sinl(Ra);
    CosElevation = cosl(Ra);
    SinRotation = sinl(Rb);
    CosRotation = cosl(Rb);
    IsTilted = T != 0;
    SinTilt = sinl(Rt);
    CosTilt = cosl(Rt);
    const Extended sE = SinElevation, cE = CosElevation, sR = SinRotation, cR = CosRotation,
                   sT = SinTilt, cT = CosTilt;
    // These are the coefficients of Calculate2DPosition. B and C are floored at 0.00001 so its
    // divisions never divide by zero.
    InverseA = static_cast<Double>(cR * sT);
    InverseB = std::max(static_cast<Double>(cR * cT), 0.00001);
    InverseC = std::max(static_cast<Double>(sE * sR * sT + cE * cT), 0.00001);
    InverseD = static_cast<Double>(cT * sE * sR - cE * sT);
    InverseE = static_cast<Double>(cE * sR * sT - cT * sE);
    InverseF = static_cast<Double>(cE * cT * sR + sE * sT);
}

// This must run before any projection: it fixes the rotation centre and the screen offsets that
// Calc3DPos and ProjectRotated use.
void TZelCanvas3D::Projection(Integer MaxDepth, const TRect&, const TRect& ARect) {
    RectCenter(ARect, XCenter, YCenter);
    XCenter += static_cast<Integer>(Round(RotationCenter.X));
    YCenter += static_cast<Integer>(Round(RotationCenter.Y));
    ZCenter = static_cast<Integer>(Round(MaxDepth * 0.5 + RotationCenter.Z));
    XCenterOffset = XCenter;
    YCenterOffset = YCenter;
    if (View3DOptions != nullptr) {
        XCenterOffset += View3DOptions->GetHorizOffset();
        YCenterOffset += View3DOptions->GetVertOffset();
        // Zoom is a percentage: 100 gives a factor of 1.0.
        if (Is3D) ZoomFactor = 0.01 * View3DOptions->GetZoomF();
        CalcPerspective(ARect);
    }
}

void TZelCanvas3D::CalcPerspective(const TRect& R) {
    const Integer P = View3DOptions != nullptr ? View3DOptions->GetPerspective() : 0;
    IsPerspective = P > 0;
    if (IsPerspective) {
        // A width of at least 1 avoids a division by zero. P 15, zoom 1 and width 300 give 15 /
        // 150 / 300 = 0.000333.
        const Integer W = std::max(R.Right - R.Left, 1);
        PerspectiveFactor = P * ZoomFactor * (1.0 / 150) / W;
    }
}

void TZelCanvas3D::Calc3DPos(Integer& X, Integer& Y, Integer Z) {
    if (IsOrthogonal) {
        // Depth shifts X by Z*OrthoDX and Y up by Z*OrthoDY; then the result is zoomed about the
        // centre.
        X = Place((Z * OrthoDX + (Double(X) - XCenter)) * ZoomFactor, XCenterOffset);
        Y = Place(((Double(Y) - YCenter) - Z * OrthoDY) * ZoomFactor, YCenterOffset);
        return;
    }
    // A flat view leaves integer points as they are.
    if (!Is3D) return;
    ProjectRotated(Extended(X) - XCenter, Extended(Y) - YCenter, Extended(Z) - ZCenter, X, Y);
}

void TZelCanvas3D::ProjectRotated(Extended x, Extended y, Extended z, Integer& X, Integer& Y) {
    // d is the point's depth after rotation about the vertical axis.
    const Extended d = z * CosRotation - x * SinRotation;
    Extended f = ZoomFactor;
    if (IsPerspective) {
        // With d*cosE + y*sinE = 300 and a factor of 0.001, Den is 1.3, so the zoom shrinks by
        // 1.3.
        const Extended Den = (CosElevation * d + y * SinElevation) * PerspectiveFactor + 1;
        // A point at the eye (or behind it) has no finite projection: keep it unscaled.
        if (Den != 0) f = ZoomFactor / Den;
    }
    const Extended u = x * CosRotation + z * SinRotation;
    const Extended v = y * CosElevation - SinElevation * d;
    // Tilt rotates the projected point within the screen plane.
    if (IsTilted) {
        X = Place((CosTilt * u - SinTilt * v) * f, XCenterOffset);
        Y = Place((CosTilt * v + SinTilt * u) * f, YCenterOffset);
    } else {
        X = Place(u * f, XCenterOffset);
        Y = Place(v * f, YCenterOffset);
    }
}

void TZelCanvas3D::Calc3DPoint(TPoint& P, Integer X, Integer Y, Integer Z) {
    P.X = X;
    P.Y = Y;
    Calc3DPos(P.X, P.Y, Z);
}

void TZelCanvas3D::Calc3DPoint(TPoint& P, Double X, Double Y, Double Z) {
    if (IsOrthogonal) {
        P.X = Place((Z * OrthoDX + (X - XCenter)) * ZoomFactor, XCenterOffset);
        P.Y = Place(((Y - YCenter) - Z * OrthoDY) * ZoomFactor, YCenterOffset);
    } else if (Is3D) {
        ProjectRotated(Extended(X) - XCenter, Extended(Y) - YCenter, Extended(Z) - ZCenter, P.X,
                       P.Y);
    } else {
        // A flat view only zooms about the centre and moves the point to the offset centre.
        P.X = Place((X - XCenter) * ZoomFactor + XCenterOffset);
        P.Y = Place((Y - YCenter) * ZoomFactor + YCenterOffset);
    }
}

void TZelCanvas3D::Calc3DTPoint(TPoint& P, Integer Z) {
    Calc3DPos(P.X, P.Y, Z);
}

TPoint TZelCanvas3D::Calc3DTPoint3D(const TPoint3D& P) {
    TPoint R{P.X, P.Y};
    Calc3DPos(R.X, R.Y, P.Z);
    return R;
}

TPoint TZelCanvas3D::Calculate3DPosition(Integer X, Integer Y, Integer Z) {
    TPoint R{X, Y};
    Calc3DPos(R.X, R.Y, Z);
    return R;
}

void TZelCanvas3D::Calculate2DPosition(Integer& X, Integer& Y, Integer Z) {
    // With zoom 0 there is no inverse, so X and Y are left unchanged.
    if (ZoomFactor == 0) return;
    const Double K = 1.0 / ZoomFactor;
    if (IsOrthogonal) {
        // This exactly undoes the orthogonal projection of Calc3DPos at depth Z.
        X = Place((Double(X) - XCenterOffset) * K - Z * OrthoDX, XCenter);
        Y = Place((Double(Y) - YCenterOffset) * K + Z * OrthoDY, YCenter);
    } else if (Is3D && InverseC != 0 && InverseB != 0) {
        const Double z = Double(Z) - ZCenter;
        const Double X0 = X, Y0 = Y;
        X = Place(((X0 - XCenterOffset) * K - z * InverseE - (Y0 - YCenter) * InverseA) / InverseC,
                  XCenter);
        Y = Place(((Y0 - YCenterOffset) * K - z * InverseF - (X0 - XCenter) * InverseD) / InverseB,
                  YCenter);
    }
}

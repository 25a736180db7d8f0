// The abstract 3D canvas: the operations it reduces to others (lines and polygons at a
// depth, diamonds, rotated ellipses, pictures on a 3D plane, the flat shadow), the front
// plane bracket and the interface queries.
#include "chart/canvas/canvas/Canvas.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

// Turns 3D drawing calls into flat ones: each call maps its (X, Y, Z) coordinates to a 2D point
// with Calculate3DPosition and then issues the matching 2D call (MoveTo, LineTo, Polygon,
// Polyline, RoundRect). Compound shapes are built as point lists first: rotated ellipses and
// diamonds become polygons at one depth, and a picture becomes one projected quadrilateral per
// pixel. FrontPlaneBegin and FrontPlaneEnd share a nesting counter around turning rotation off.
// SmoothShadow and StretchDraw overwrite the shared Pen and Brush settings as they draw. The GUID
// comparison and the one interface that QueryInterface answers are defined here too.
const TZelGUID IID_IInterface{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

bool TZelGUID::operator==(const TZelGUID& o) const {
    // All four parts must match; D4 is compared bytewise over its whole array size.
    return D1 == o.D1 && D2 == o.D2 && D3 == o.D3 && std::memcmp(D4, o.D4, sizeof D4) == 0;
}

TCanvas3D::TCanvas3D() = default;

// Only IID_IInterface is answered. For any other ID, Obj is cleared so the caller never keeps a
// stale pointer, and ZelE_NOINTERFACE is returned.
Integer TCanvas3D::QueryInterface(const TZelGUID& IID, void** Obj) {
    if (IID == IID_IInterface) {
        if (Obj != nullptr) *Obj = this;
        return ZelS_OK;
    }
    if (Obj != nullptr) *Obj = nullptr;
    return ZelE_NOINTERFACE;
}

// These do nothing in this canvas.
void TCanvas3D::BeginEntity(const String&, TVisualBlock*) {}
void TCanvas3D::EndEntity() {}
void TCanvas3D::DrawLighting(TEdgeStyle, Integer, const TRect&, const TRect&, const TRect&,
                             Integer, Integer, const TPoint&, bool) {}
// Returning false keeps StretchDraw on the path that sets Brush colours.
bool TCanvas3D::CheckFastBrush() {
    return false;
}

bool TCanvas3D::RenderToBitmap(TBitmap*&, const TRect&) {
    return false;
}

// Only the monochrome flag and View3DOptions are copied. A null Source leaves this canvas
// unchanged.
void TCanvas3D::Assign(TCanvas3D* Source) {
    if (Source == nullptr) return;
    SetMonochrome(Source->GetMonochrome());
    View3DOptions = Source->View3DOptions;
}

// ---- Lines and shapes at a depth -----------------------------------------------------------

void TCanvas3D::MoveTo3D(Integer X, Integer Y, Integer Z) {
    const TPoint P = Calculate3DPosition(X, Y, Z);
    MoveTo(P.X, P.Y);
}

void TCanvas3D::LineTo3D(Integer X, Integer Y, Integer Z) {
    const TPoint P = Calculate3DPosition(X, Y, Z);
    LineTo(P.X, P.Y);
}

void TCanvas3D::MoveTo3D(const TPoint3D& P) {
    MoveTo3D(P.X, P.Y, P.Z);
}
void TCanvas3D::LineTo3D(const TPoint3D& P) {
    LineTo3D(P.X, P.Y, P.Z);
}

void TCanvas3D::LineWithZ(Integer X0, Integer Y0, Integer X1, Integer Y1, Integer Z) {
    MoveTo3D(X0, Y0, Z);
    LineTo3D(X1, Y1, Z);
}

void TCanvas3D::LineWithZ(const TPoint& P0, const TPoint& P1, Integer Z) {
    LineWithZ(P0.X, P0.Y, P1.X, P1.Y, Z);
}

void TCanvas3D::HorizLine3D(Integer Left, Integer Right, Integer Y, Integer Z) {
    MoveTo3D(Left, Y, Z);
    LineTo3D(Right, Y, Z);
}

void TCanvas3D::VertLine3D(Integer X, Integer Top, Integer Bottom, Integer Z) {
    MoveTo3D(X, Top, Z);
    LineTo3D(X, Bottom, Z);
}

void TCanvas3D::ZLine3D(Integer X, Integer Y, Integer Z0, Integer Z1) {
    MoveTo3D(X, Y, Z0);
    LineTo3D(X, Y, Z1);
}

// High is the last index, not a count: High = 3 projects 4 points. A null array or a negative High
// gives an empty Result.
void TCanvas3D::Calc3DPoints(const TPoint* Points, Integer High, TPointArray& Result, Integer Z) {
    const Integer N = Points != nullptr && High >= 0 ? High + 1 : 0;
    Result.resize(static_cast<size_t>(N));
    for (Integer i = 0; i < N; ++i)
        Result[i] = Calculate3DPosition(Points[i].X, Points[i].Y, Z);
}

void TCanvas3D::PolygonWithZ(const TPoint* Points, Integer High, Integer Z) {
    TPointArray P;
    Calc3DPoints(Points, High, P, Z);
    // The empty check keeps Polygon from being called with High = -1 when there were no points.
    if (!P.empty()) Polygon(P.data(), static_cast<Integer>(P.size()) - 1);
}

void TCanvas3D::Polyline(const TPoint* Points, Integer High, Integer Z) {
    TPointArray P;
    Calc3DPoints(Points, High, P, Z);
    if (!P.empty()) Polyline(P.data(), static_cast<Integer>(P.size()) - 1);
}

// Only the two diagonal corners are projected, so the result is the projected top-left and
// bottom-right, not a bound of all four corners.
TRect TCanvas3D::CalcRect3D(const TRect& R, Integer Z) {
    const TPoint A = Calculate3DPosition(R.Left, R.Top, Z);
    const TPoint B = Calculate3DPosition(R.Right, R.Bottom, Z);
    return {A.X, A.Y, B.X, B.Y};
}

TPoint TCanvas3D::Calculate3DPosition(const TPoint3D& P) {
    return Calculate3DPosition(P.X, P.Y, P.Z);
}

TPoint TCanvas3D::Calculate3DPosition(const TPoint& P, Integer Z) {
    return Calculate3DPosition(P.X, P.Y, Z);
}

void TCanvas3D::Cube(const TRect& R, Integer Z0, Integer Z1, bool DarkSides, Integer Unused) {
    Cube(R.Left, R.Right, R.Top, R.Bottom, Z0, Z1, DarkSides, Unused);
}

void TCanvas3D::EllipseWithZ(const TRect& R, Integer Z) {
    EllipseWithZ(R.Left, R.Top, R.Right, R.Bottom, Z);
}

void TCanvas3D::Rectangle(const TRect& R, Integer Z) {
    RectangleWithZ(R, Z);
}

void TCanvas3D::Rectangle(Integer X0, Integer Y0, Integer X1, Integer Y1, Integer Z) {
    RectangleWithZ(TRect{X0, Y0, X1, Y1}, Z);
}

void TCanvas3D::PlaneWithZ(const TPoint (&Points)[4], Integer Z) {
    PlaneWithZ(Points[0], Points[1], Points[2], Points[3], Z);
}

void TCanvas3D::Arrow(bool Filled, const TPoint& FromPoint, const TPoint& ToPoint,
                      Integer ArrowWidth, Integer ArrowHeight, Integer Z) {
    // The one depth Z is passed as both the start and end depth of the full Arrow call.
    Arrow(Filled, FromPoint, ToPoint, ArrowWidth, ArrowHeight, Z, Z, 50);
}

TPointArray TCanvas3D::GetArrowPoints(Double ArrowPercent, const TPoint& FromPoint,
                                      const TPoint& ToPoint, Integer ArrowWidth,
                                      Integer ArrowHeight, Integer Z) {
    // The arrow outline is computed flat, and then each of its points is projected at depth Z.
    TPointArray P =
        TZelCanvas::GetArrowPoints(ArrowPercent, FromPoint, ToPoint, ArrowWidth, ArrowHeight);
    for (TPoint& Pt : P)
        Pt = Calculate3DPosition(Pt.X, Pt.Y, Z);
    return P;
}

void TCanvas3D::FourPointsFromRect(const TRect& R, Integer Z, TPoint (&Points)[4]) {
    Points[0] = Calculate3DPosition(R.Left, R.Top, Z);
    Points[1] = Calculate3DPosition(R.Right, R.Top, Z);
    Points[2] = Calculate3DPosition(R.Right, R.Bottom, Z);
    Points[3] = Calculate3DPosition(R.Left, R.Bottom, Z);
}

// All four corners are projected because, under rotation, two diagonal corners alone need not span
// the shape.
TRect TCanvas3D::RectFromRectZ(const TRect& R, Integer Z) {
    TPoint P[4];
    FourPointsFromRect(R, Z, P);
    return RectFromPolygon(P, 3, 4);
}

void TCanvas3D::TrianglePointsTo2D(const TPoint3D (&Points)[3], TPoint (&Result)[3]) {
    for (int i = 0; i < 3; ++i)
        Result[i] = Calculate3DPosition(Points[i]);
}

// The point lies on the ellipse inscribed in R, at Angle scaled by ZelPiStep for cos and sin. For
// R = (0,0,100,100) and an angle of zero: centre (50,50), A = 50, so the point is (100,50). YDown
// picks whether a positive sine moves down or up. With Z = 0 the point is returned unprojected.
TPoint TCanvas3D::PointFromCircle(const TRect& R, Double Angle, Integer Z, bool YDown) {
    const TPoint C = RectCenter(R);
    const Double A = (R.Right - R.Left) * 0.5;
    const Double B = (R.Bottom - R.Top) * 0.5;
    const Double Rad = Angle * ZelPiStep;
    TPoint P;
    P.X = static_cast<Integer>(Round(std::cos(Rad) * A)) + C.X;
    const Integer DY = static_cast<Integer>(Round(std::sin(Rad) * B));
    P.Y = YDown ? C.Y + DY : C.Y - DY;
    if (Z != 0) P = Calculate3DPosition(P.X, P.Y, Z);
    return P;
}

// The radius starts at half the smaller side of R and grows by exp(T * Growth). Growth 0 therefore
// gives a circle, positive Growth spirals outward, and negative spirals inward.
TPoint TCanvas3D::PointFromSpiral(const TRect& R, Double Angle, Double Growth) {
    const TPoint C = RectCenter(R);
    const Double T = Angle * ZelPiStep;
    const Double Radius =
        std::min((R.Right - R.Left) * 0.5, (R.Bottom - R.Top) * 0.5) * std::exp(T * Growth);
    const Double X = C.X + Round(std::cos(T) * Radius);
    const Double Y = C.Y + Round(std::sin(T) * Radius);
    // A spiral that has grown beyond the integer range stays at its edge.
    auto Clamp = [](Double V) {
        // A NaN compares unequal to itself and is mapped to 0.
        if (!(V == V)) return Integer(0);
        return static_cast<Integer>(std::clamp(V, -2147483648.0, 2147483647.0));
    };
    return {Clamp(X), Clamp(Y)};
}

void TCanvas3D::RotatedEllipse(Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z,
                               Double Angle) {
    // With neither a visible brush nor a visible pen nothing would show, so no points are
    // computed.
    const bool Fill = Brush != nullptr && Brush->GetStyle() != bsClear;
    const bool Outline = Pen != nullptr && Pen->GetStyle() != psClear;
    if (!Fill && !Outline) return;
    // N points span 2π in N - 1 steps, so the first and last points coincide and close the
    // outline. With N = 64 the step is 2π/63, and points 0 and 63 both sit at angle 0. At least 2
    // points keep the divisor nonzero.
    const Integer N = std::max(NumCirclePoints, 2);
    const Double XC = (Double(Left) + Right) * 0.5;
    const Double YC = (Double(Top) + Bottom) * 0.5;
    const Double A = XC - Left, B = YC - Top;
    const Double Step = 2 * M_PI / (N - 1);
    const Double Rad = Angle * ZelPiStep;
    const Double CA = std::cos(Rad), SA = std::sin(Rad);
    TPointArray P(static_cast<size_t>(N));
    for (Integer i = 0; i < N; ++i) {
        // The sine goes to X and the cosine to Y, so point 0 starts at the top or bottom of the
        // axis B, not at the right.
        const Double U = std::sin(i * Step) * A;
        const Double V = std::cos(i * Step) * B;
        // The offsets (U, V) are rotated by Angle about the centre (XC, YC) before rounding.
        P[i].X = static_cast<Integer>(Round(CA * U + SA * V + XC));
        P[i].Y = static_cast<Integer>(Round(-U * SA + CA * V + YC));
    }
    // A visible brush gives a filled polygon, whose outline the pen draws if visible. Otherwise
    // only the outline is drawn.
    if (Fill)
        PolygonWithZ(P.data(), N - 1, Z);
    else
        Polyline(P.data(), N - 1, Z);
}

void TCanvas3D::Diamond(Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z0,
                        Integer Z1) {
    // The diamond's vertices are the midpoints of R's four sides. It is drawn flat at the mean
    // depth, so Z0 = 0 and Z1 = 10 draw it at Z = 5.
    const Integer XC = (Left + Right) / 2;
    const Integer YC = (Top + Bottom) / 2;
    const Integer ZC = (Z0 + Z1) / 2;
    const TPoint P[4] = {{XC, Top}, {Right, YC}, {XC, Bottom}, {Left, YC}};
    PolygonWithZ(P, 3, ZC);
}

void TCanvas3D::RoundRect(const TRect& R, Integer RoundWidth, Integer RoundHeight, Integer Z,
                          Integer) {
    // The rectangle is projected, but RoundWidth and RoundHeight are passed through unscaled.
    const TRect C = CalcRect3D(R, Z);
    RoundRect(C.Left, C.Top, C.Right, C.Bottom, RoundWidth, RoundHeight);
}

// Only the outermost Begin disables rotation, and only the matching outermost End enables it
// again. Calls must come in pairs for rotation to return.
void TCanvas3D::FrontPlaneBegin() {
    if (FrontPlaneDepth == 0) DisableRotation();
    ++FrontPlaneDepth;
}

void TCanvas3D::FrontPlaneEnd() {
    --FrontPlaneDepth;
    if (FrontPlaneDepth == 0) EnableRotation();
}

// ---- Shadows, pictures in 3D, triangle surfaces ------------------------------------------

void TCanvas3D::SmoothShadow(TZelShadow* Shadow, const TRect& R, bool IsEllipse, Integer,
                             const TPoint* Points, Integer NumPoints, Integer, Double) {
    // The shadow overwrites the canvas brush colour and style, and a visible pen's colour and
    // style, and does not restore them.
    if (Shadow == nullptr || Brush == nullptr) return;
    Brush->SetColor(Shadow->GetColor());
    Brush->SetStyle(bsSolid);
    if (Pen != nullptr && Pen->GetStyle() != psClear) {
        Pen->SetStyle(psSolid);
        Pen->SetColor(Shadow->GetColor());
    }
    // Drawing takes the first case that applies: explicit points as a polygon, then a rectangle
    // fill, then a radial gradient ellipse when Smooth is set, then a plain ellipse.
    if (Points != nullptr && NumPoints > 0) {
        Polygon(Points, NumPoints - 1);
    } else if (!IsEllipse) {
        FillRect(R);
    } else if (Shadow->GetSmooth()) {
        // Any gradient the canvas already had is copied aside, so the radial shadow gradient can
        // be undone afterwards.
        TZelGradient Saved{TNotifyEvent()};
        const bool HadGradient = HasGradient();
        if (HadGradient) Saved.Assign(GetGradient());
        // A shadow colour of 0 falls back to silver, so the darkened and brightened gradient ends
        // still differ.
        const TColor C = Shadow->GetColor() == 0 ? clSilver : Shadow->GetColor();
        TZelGradient* G = GetGradient();
        G->SetDirection(gdRadial);
        G->SetStartColor(ApplyDark(C, 128));
        G->SetEndColor(ApplyBright(C, 32));
        G->SetVisible(true);
        TPenStyle OldStyle = psSolid;
        if (Pen != nullptr) {
            OldStyle = Pen->GetStyle();
            // The pen is cleared so the gradient ellipse has no outline. Its style is put back
            // right after.
            Pen->SetStyle(psClear);
        }
        Ellipse(R);
        if (Pen != nullptr) Pen->SetStyle(OldStyle);
        // Either the earlier gradient is restored or the one this call turned on is hidden again.
        if (HadGradient)
            G->Assign(&Saved);
        else
            G->SetVisible(false);
    } else {
        Ellipse(R);
    }
}

void TCanvas3D::StretchDraw(const TRect& R, TGraphic* Graphic, Double Z, TCanvas3DPlane Plane) {
    if (Graphic == nullptr || Graphic->GetEmpty()) return;
    // Each pixel cell is drawn as a filled polygon, and a pen would outline every cell.
    if (Pen != nullptr) Pen->SetStyle(psClear);
    std::unique_ptr<TBitmap> Own;
    auto* Bmp = dynamic_cast<TBitmap*>(Graphic);
    if (Bmp != nullptr) {
        // A caller's bitmap is converted to 24-bit in place. Any other graphic is drawn into a
        // temporary 24-bit bitmap, which Own frees on return.
        Bmp->SetPixelFormat(pf24bit);
    } else {
        Own = std::make_unique<TBitmap>();
        Own->SetPixelFormat(pf24bit);
        Own->SetSize(Graphic->GetWidth(), Graphic->GetHeight());
        Own->GetCanvas()->Draw(0, 0, Graphic);
        Bmp = Own.get();
    }
    const Integer W = Bmp->GetWidth(), H = Bmp->GetHeight();
    if (W <= 0 || H <= 0) return;
    // The cell edges are rounded from the cumulative position, so cells tile with no gaps and the
    // last one ends exactly on R.Right. Width 100 over 3 pixels gives edges 33, 67 and 100.
    const Double XStep = Double(R.Right - R.Left) / W;
    const Double YStep = Double(R.Bottom - R.Top) / H;
    const Integer Zp = static_cast<Integer>(Round(Z));
    // The device context first: reading it later would select the canvas brush again.
    HDC DC = ZelSetDCBrushColor != nullptr ? GetHandle() : nullptr;
    // The fast path needs both the DC brush colour function found at start-up and CheckFastBrush
    // saying yes.
    const bool Fast = DC != nullptr && CheckFastBrush();
    // The plane picks which world axis the picture's depth Zp occupies. In cpX, bitmap X becomes
    // depth and Zp becomes the x position. In cpY, bitmap Y becomes depth.
    auto Project = [&](Integer X, Integer Y) {
        switch (Plane) {
        case cpX:
            return Calculate3DPosition(Zp, Y, X);
        case cpY:
            return Calculate3DPosition(X, Zp, Y);
        default:
            return Calculate3DPosition(X, Y, Zp);
        }
    };
    Integer Y0 = R.Top;
    for (Integer j = 0; j < H; ++j) {
        const Integer Y1 = R.Top + static_cast<Integer>(Round((j + 1) * YStep));
        const Byte* Row = static_cast<const Byte*>(Bmp->ScanLine(j));
        Integer X0 = R.Left;
        for (Integer i = 0; i < W; ++i) {
            const Integer X1 = R.Left + static_cast<Integer>(Round((i + 1) * XStep));
            // Each 24-bit scanline stores 3 bytes per pixel in blue, green, red order, so byte 2
            // is red.
            const Byte* Px = Row + 3 * i;
            const TColor C = RGB(Px[2], Px[1], Px[0]);
            if (Fast)
                ZelSetDCBrushColor(DC, static_cast<COLORREF>(C));
            else if (Brush != nullptr)
                Brush->SetColor(C);
            const TPoint Q[4] = {Project(X0, Y0), Project(X1, Y0), Project(X1, Y1),
                                 Project(X0, Y1)};
            // The fast path calls the device polygon with a count of 4. The canvas Polygon takes a
            // last index of 3.
            if (Fast)
                ::Polygon(DC, Q, 4);
            else
                Polygon(Q, 3);
            // Each cell's right and bottom edges become the next cell's left and top edges, which
            // keeps neighbouring cells sharing their borders.
            X0 = X1;
        }
        Y0 = Y1;
    }
    if (Fast && Brush != nullptr) {
        // Back to the class library's brush: the stock brush was selected behind its back.
        TBrush Default;
        Brush->Assign(&Default);
        if (TargetCanvas != nullptr) TargetCanvas->DeselectHandles();
    }
}

/*
 * Declares the canvas classes that charts draw through, in three layers. TZelCanvas is the
 * abstract 2D surface: it holds the target canvas and its pen, brush and font, and mixes pure
 * virtual operations with non-virtual convenience overloads. TCanvas3D adds the projection state
 * and the 3D solids. TZelCanvas3D implements both on a class-library canvas, optionally drawing
 * into a buffer bitmap it owns, and TZelNeutralCanvas keeps background and text-alignment state in
 * its own fields instead. TZelBlend saves the pixels under an area before a transparent drawing
 * and later mixes them back into whatever was drawn there since.
 */
#pragma once
// The chart canvas: the abstract 2D drawing surface TZelCanvas, the abstract 3D canvas
// TCanvas3D with projection and solids, the GDI canvas TZelCanvas3D that draws through a
// class-library canvas (optionally into a buffer bitmap), and its variant
// TZelNeutralCanvas that keeps the device state in its own fields.
#include "chart/canvas/canvas/ChartPen.h"
#include "chart/canvas/canvas/Geometry.h"
#include "chart/canvas/canvas/Gradient.h"
#include "chart/canvas/canvas/Shadow.h"
#include "chart/canvas/canvas/View3DOptions.h"
#include "chart/canvas/canvas/ZelFont.h"
#include "platform/graphics/GraphicsObjects.h"

#include <initializer_list>
#include <memory>

// Forward declarations are enough because this header uses these types only through pointers and
// references.
class TBitmap;
class TCanvas;
class TGraphic;
class TStrings;
class TList;
class TStream;
class TVisualBlock;
class TZelBlend;
class TZelCanvas3D;

// TZelNeutralCanvas starts in cbmNone, the first value here.
ZEL_ENUM(TCanvasBackMode, cbmNone, cbmTransparent, cbmOpaque)
ZEL_ENUM(TCanvas3DPlane, cpX, cpY, cpZ)
// Edge style of a bevelled 3D pie slice.
ZEL_ENUM(TEdgeStyle, edFlat, edCurved, edNone)
ZEL_ENUM(TZelCanvasSurfaceStyle, tcsSolid, tcsWire, tcsDot)

using TTrianglePoints3D = TPoint3D[3];
using TTriangleColors3D = TColor[3];
using TTriangleIndexes = Integer[3];
using TCirclePoints = TArray<TPoint>;

// Delivers the two points and colours of one cell of a surface; false skips the cell.
using TZelCanvasCalcPoints = Event<bool(Integer IndexX, Integer IndexZ, TPoint3DFloat& P0,
                                        TPoint3DFloat& P1, TColor& Color0, TColor& Color1)>;
// Delivers one triangle of a triangle surface.
using TZelCanvasTriPoints = Event<void(Integer Index, TPoint3D (&Points)[3],
                                       TColor (&Colors)[3], Integer (&Indexes)[3])>;

// A globally unique interface identifier.
struct TZelGUID {
    // The parts follow the 16-byte identifier layout of 4 + 2 + 2 + 8 bytes, and each part
    // defaults to zero.
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    Byte D4[8] = {};
    bool operator==(const TZelGUID& o) const;
};
extern const TZelGUID IID_IInterface;
constexpr Integer ZelS_OK = 0;
// The unsigned literal has its top bit set, so with a 32-bit Integer it becomes a negative value,
// and a test for failure by sign sees it as one.
constexpr Integer ZelE_NOINTERFACE = Integer(0x80004002u);

// Text alignment flags of the device.
constexpr Integer ZelTA_LEFT = 0;
constexpr Integer ZelTA_RIGHT = 2;
constexpr Integer ZelTA_CENTER = 6;
constexpr Integer ZelTA_BOTTOM = 8;

// ---------------------------------------------------------------------------------------
// The abstract 2D canvas.
class TZelCanvas : public TObject {
    ZEL_CLASS(TZelCanvas, TObject)
public:
    TZelCanvas() = default;
    ~TZelCanvas() override;

    // Polygon overrides can read Brush's colour as the fill of the face being drawn, as the tower
    // benchmark's recording canvas does.
    TBrush* Brush = nullptr;            // brush of TargetCanvas (not owned)
    TCanvas* TargetCanvas = nullptr;    // the canvas drawn on (not owned)
    TFont* Font = nullptr;              // font of TargetCanvas (not owned)
    TPen* Pen = nullptr;                // pen of TargetCanvas (not owned)
    // TZelBlend::DoBlend returns without mixing while this is set.
    bool Metafiling = false;            // drawing into a metafile: no bitmap effects
    Byte BlendTransparency = 0;         // transparency of the pending blend
    // TZelBlend::SetRectangle clips its blend area's Right and Bottom to these bounds.
    TRect Bounds;                       // the drawing area given to InitWindow
    // TZelBlend::DoBlend reassigns this font when the mixer has changed the text alignment.
    TZelFont* CurrentFont = nullptr;    // the chart font last made current (not owned)
    bool UseFontZoom = false;
    Double FontZoom = 0;                // percent; 100 means none

    // Virtual operations.
    virtual void FastLineTo(Integer X, Integer Y);
    // A pure virtual has no base body, so every concrete canvas must supply it. The plain virtuals
    // here have base bodies that a subclass may keep.
    virtual TColor GetBackColor() = 0;
    virtual TCanvasBackMode GetBackMode() = 0;
    virtual HDC GetHandle() = 0;
    virtual bool GetIsNoBMPGrid() = 0;
    virtual bool GetMonochrome() = 0;
    virtual TColor GetPixel(Integer X, Integer Y) = 0;
    virtual bool GetSupportsFullRotation() = 0;
    virtual bool GetSupportsXORMode() = 0;
    // Answers a combination of the ZelTA_ flags. TZelBlend::DoBlend saves it before mixing and
    // restores it afterwards.
    virtual Integer GetTextAlign() = 0;
    virtual bool GetUseBuffer() = 0;
    virtual void SetBackColor(TColor Color) = 0;
    virtual void SetBackMode(TCanvasBackMode Mode) = 0;
    virtual void SetFastLine(bool Value) = 0;
    // TZelNeutralCanvas replaces this and SetPenMode with calls that do nothing.
    virtual void SetInterCharSize(Integer Value);
    virtual void SetMonochrome(bool Value) = 0;
    virtual void SetPenMode(TChartPen* APen);
    virtual void SetPixel(Integer X, Integer Y, TColor Color) = 0;
    virtual void SetTextAlign(Integer Value) = 0;
    virtual void SetUseBuffer(bool Value) = 0;
    virtual void AssignBrush(TChartBrush* ABrush, TColor Color, TColor BackColor);
    virtual void AssignVisiblePenColor(TPen* APen, TColor Color);
    // Pairs with EndBlending through the returned TZelBlend, which holds the pixels of R from
    // before the drawing. TZelBlend::DoBlend passes 100 - Transparency to the mixer as the
    // before-image's transparency. So Transparency 30 gives Percent 70, and the result keeps about
    // 70% of the new drawing and 30% of what lay under it.
    virtual TZelBlend* BeginBlending(const TRect& R, int8_t Transparency);
    virtual void EndBlending(TZelBlend* Blend);
    // The eight-integer form must be supplied by each canvas; the angle form below has a base
    // body.
    virtual void Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
                     Integer X4, Integer Y4) = 0;
    virtual void Arc(Integer Left, Integer Top, Integer Right, Integer Bottom,
                     Double StartAngle, Double EndAngle);
    virtual void Donut(Integer XCenter, Integer YCenter, Integer XRadius, Integer YRadius,
                       Double StartAngle, Double EndAngle, Double HolePercent) = 0;
    virtual void Draw(Integer X, Integer Y, TGraphic* Graphic) = 0;
    virtual void Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2) = 0;
    virtual void FillRect(const TRect& R) = 0;
    // R is passed by non-const reference, so the call may change the caller's rectangle.
    virtual void Frame3D(TRect& R, TColor TopColor, TColor BottomColor, Integer Width);
    virtual void LineTo(Integer X, Integer Y) = 0;
    virtual void MoveTo(Integer X, Integer Y) = 0;
    virtual void Pie(const TRect& R, Double StartAngle, Double EndAngle) = 0;
    virtual void Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
                     Integer X4, Integer Y4) = 0;
    virtual void Rectangle(Integer X0, Integer Y0, Integer X1, Integer Y1) = 0;
    virtual void RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3,
                           Integer Y3) = 0;
    virtual void StretchDraw(const TRect& R, TGraphic* Graphic) = 0;
    virtual void TextOut(Integer X, Integer Y, const String& Text) = 0;
    // These two have base bodies, unlike TextOut, so a canvas may measure text without overriding
    // them.
    virtual Integer TextWidth(const String& Text);
    virtual Integer TextHeight(const String& Text);
    virtual void ClipRectangle(const TRect& R) = 0;
    virtual void ClipRectangle(const TRect& R, Integer RoundWidth, Integer RoundHeight);
    virtual void ClipEllipse(const TRect& R, bool Inverted = false);
    // Points 0..High; the first NumPoints are used.
    virtual void ClipPolygon(const TPoint* Points, Integer High, Integer NumPoints,
                             bool Inverted = false);
    virtual void DoHorizLine(Integer X0, Integer X1, Integer Y);
    virtual void DoVertLine(Integer X, Integer Y0, Integer Y1);
    virtual void EraseBackground(const TRect& R) = 0;
    virtual void GradientFill(const TRect& R, TColor StartColor, TColor EndColor,
                              TGradientDirection Direction, Integer Balance = 50,
                              Integer RadialX = 0, Integer RadialY = 0) = 0;
    virtual void Invalidate() = 0;
    virtual void Line(Integer X0, Integer Y0, Integer X1, Integer Y1);
    // Points 0..High.
    virtual void Polyline(const TPoint* Points, Integer High) = 0;
    // Takes High + 1 points, like Polyline: a four-cornered face passes High 3. An override that
    // copies the points must therefore take P through P + High inclusive.
    virtual void Polygon(const TPoint* Points, Integer High) = 0;
    virtual void RotateLabel(Integer X, Integer Y, const String& Text, Double RotDegree) = 0;
    virtual void UnClipRectangle() = 0;

    // Non-virtual operations.
    void SetCanvas(TCanvas* ACanvas);
    void ResetState();
    // These share the name of the virtual AssignBrush. A subclass that declares its own
    // AssignBrush hides them unless it adds a using-declaration.
    void AssignBrush(TChartBrush* ABrush);
    void AssignBrush(TChartBrush* ABrush, TColor Color);
    void AssignBrushColor(TChartBrush* ABrush, TColor Color, TColor BackColor);
    void AssignVisiblePen(TPen* APen);
    void AssignFont(TZelFont* AFont);
    Integer GetFontHeight();
    TZelGradient* GetGradient();
    // Answers from FGradient alone, so unlike GetGradient it can never bring a gradient into
    // being.
    bool HasGradient() const { return FGradient != nullptr; }
    bool IsGradientVisible();
    void InternalDark(TColor Color, Byte Quantity);
    // This and the TRect and TPoint forms below are non-virtual. An override of the virtual form
    // of the same name in a subclass hides them, which is why the 3D classes re-export them with
    // using-declarations.
    void Rectangle(const TRect& R);
    void DoRectangle(const TRect& R);
    void Ellipse(const TRect& R);
    void RoundRect(const TRect& R, Integer X, Integer Y);
    void LineTo(const TPoint& P);
    void MoveTo(const TPoint& P);
    void Line(const TPoint& P0, const TPoint& P1);
    void TextOut(Integer X, Integer Y, const String& Text, bool AllowHtml);
    void Polyline(const TPointArray& Points);
    void Polyline(std::initializer_list<TPoint> Points);
    void Polygon(const TPointArray& Points);
    void Polygon(std::initializer_list<TPoint> Points);
    void ClipPolygon(const TPointArray& Points, bool Inverted = false);
    TPointArray GetArrowPoints(Double Percent, const TPoint& From, const TPoint& To,
                               Integer ArrowWidth, Integer ArrowHeight);
    void Arrow(bool Filled, Double Percent, const TPoint& From, const TPoint& To,
               Integer ArrowWidth, Integer ArrowHeight);
    // Replaces the points by their convex hull.
    static bool ConvexHull(TPointArray& Points);

protected:
    // Owned, so the gradient is destroyed with the canvas.
    std::unique_ptr<TZelGradient> FGradient;

public:
    // drawing (shapes, solids, gradients, blending)
};

// ---------------------------------------------------------------------------------------
// The abstract 3D canvas.
class TCanvas3D : public TZelCanvas {
    ZEL_CLASS(TCanvas3D, TZelCanvas)
public:
    // The using-declarations that follow bring the base overloads back into scope. Declaring any
    // Arc, Polygon and so on in this class would otherwise hide every base overload of that name.
    TCanvas3D();

    using TZelCanvas::Arc;
    using TZelCanvas::Ellipse;
    using TZelCanvas::Pie;
    using TZelCanvas::Polygon;
    using TZelCanvas::Polyline;
    using TZelCanvas::Rectangle;
    using TZelCanvas::RoundRect;
    using TZelCanvas::StretchDraw;
    using TZelCanvas::GetArrowPoints;
    using TZelCanvas::Arrow;

    Integer FrontPlaneDepth = 0;
    // InitWindow receives the options for a window.
    TView3DOptions* View3DOptions = nullptr;  // not owned
    // Projection state.
    bool IsOrthogonal = false;
    Integer XCenter = 0;
    Integer YCenter = 0;
    Integer ZCenter = 0;
    TPoint3DFloat RotationCenter;

    // Interface queries without reference counting.
    Integer QueryInterface(const TZelGUID& IID, void** Obj);
    // Both always answer -1, whatever the number of calls, so no count governs the canvas's
    // lifetime. A caller must never free it because of them.
    Integer _AddRef() { return -1; }
    Integer _Release() { return -1; }

    // Virtual operations.
    virtual void BeginEntity(const String& Name, TVisualBlock* Block);
    virtual void EndEntity();
    virtual void DrawLighting(TEdgeStyle Edge, Integer A, const TRect& R0, const TRect& R1,
                              const TRect& R2, Integer B, Integer C, const TPoint& P, bool D);
    virtual bool CheckFastBrush();
    virtual TColor GetPixel3D(Integer X, Integer Y, Integer Z) = 0;
    virtual bool GetSupports3DText() = 0;
    virtual void SetPixel3D(Integer X, Integer Y, Integer Z, TColor Color) = 0;
    virtual void SmoothShadow(TZelShadow* Shadow, const TRect& R, bool IsEllipse,
                              Integer RoundSize, const TPoint* Points, Integer NumPoints,
                              Integer Unused, Double Z);
    // Static, so it is chosen by the static type of the name used: through TCanvas3D it answers
    // the empty text even for a TZelCanvas3D, whose own Description hides this one.
    static String Description() { return ""; }
    static String EditorClass() { return ""; }
    // X and Y are in-out: the call overwrites the caller's values.
    virtual void Calculate2DPosition(Integer& X, Integer& Y, Integer Z) = 0;
    virtual TPoint Calculate3DPosition(Integer X, Integer Y, Integer Z) = 0;
    // The returned rectangle and the Bounds field describe the drawing area set up for this
    // window.
    virtual TRect InitWindow(TCanvas* DestCanvas, TView3DOptions* Options, TColor BackColor,
                             bool Is3D, const TRect& UserRect) = 0;
    virtual void Assign(TCanvas3D* Source);
    virtual void Projection(Integer MaxDepth, const TRect& ABounds, const TRect& ARect) = 0;
    virtual void ShowImage(TCanvas* DestCanvas, TCanvas* DefaultCanvas,
                           const TRect& UserRect) = 0;
    virtual bool ReDrawBitmap() = 0;
    // Bitmap is a reference to a pointer, so the call can hand back a different bitmap than the
    // one passed in.
    virtual bool RenderToBitmap(TBitmap*& Bitmap, const TRect& R);
    virtual void Arrow(bool Filled, const TPoint& FromPoint, const TPoint& ToPoint,
                       Integer ArrowWidth, Integer ArrowHeight, Integer Z0, Integer Z1,
                       Double ArrowPercent) = 0;
    virtual void ClipCube(const TRect& R, Integer MinZ, Integer MaxZ) = 0;
    virtual void Cone(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom,
                      Integer Z0, Integer Z1, bool Dark3D, Integer ConePercent) = 0;
    // A seven- or eight-argument call always reaches this form, with an integer seventh argument
    // converted to DarkSides (0 becomes false). The Seventh form below has no defaults and needs
    // all nine arguments.
    virtual void Cube(Integer Left, Integer Right, Integer Top, Integer Bottom, Integer Z0,
                      Integer Z1, bool DarkSides = true, Integer Unused = 0) = 0;
    virtual void Cube(Integer Left, Integer Right, Integer Top, Integer Bottom, Integer Z0,
                      Integer Z1, Integer Seventh, bool DarkSides, Integer Unused) = 0;
    virtual void Cylinder(bool Vertical, Integer Left, Integer Top, Integer Right,
                          Integer Bottom, Integer Z0, Integer Z1, bool Dark3D) = 0;
    virtual void Diamond(Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z0,
                         Integer Z1);
    // Empty in the base; TZelCanvas3D overrides both.
    virtual void DisableRotation() {}
    virtual void EllipseWithZ(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Z) = 0;
    virtual void EnableRotation() {}
    virtual void HorizLine3D(Integer Left, Integer Right, Integer Y, Integer Z);
    virtual void RoundRect(const TRect& R, Integer RoundWidth, Integer RoundHeight, Integer Z,
                           Integer Unused);
    virtual void VertLine3D(Integer X, Integer Top, Integer Bottom, Integer Z);
    virtual void ZLine3D(Integer X, Integer Y, Integer Z0, Integer Z1);
    virtual void FrontPlaneBegin();
    virtual void FrontPlaneEnd();
    virtual void LineWithZ(Integer X0, Integer Y0, Integer X1, Integer Y1, Integer Z);
    virtual void MoveTo3D(Integer X, Integer Y, Integer Z);
    virtual void LineTo3D(Integer X, Integer Y, Integer Z);
    virtual void Pie3D(Integer XCenter, Integer YCenter, Integer XRadius, Integer YRadius,
                       Integer Z0, Integer Z1, Double StartAngle, Double EndAngle,
                       bool DarkSides, bool DrawSides, Integer DonutPercent = 0,
                       TCustomZelGradient* Gradient = nullptr, Integer BevelPercent = 0,
                       TEdgeStyle EdgeStyle = edNone, int8_t Transparency = 0) = 0;
    virtual void Plane3D(const TPoint& A, const TPoint& B, Integer Z0, Integer Z1) = 0;
    virtual void PlaneWithZ(const TPoint& P1, const TPoint& P2, const TPoint& P3,
                            const TPoint& P4, Integer Z) = 0;
    // Points is a non-const array reference, so the call may change the caller's four points.
    virtual void PlaneFour3D(TPoint (&Points)[4], Integer Z0, Integer Z1) = 0;
    // Points 0..High.
    virtual void Polygon3D(const TPoint3D* Points, Integer High) = 0;
    virtual void PolygonWithZ(const TPoint* Points, Integer High, Integer Z);
    virtual void Polyline(const TPoint* Points, Integer High, Integer Z);
    virtual void Pyramid(bool Vertical, Integer Left, Integer Top, Integer Right,
                         Integer Bottom, Integer Z0, Integer Z1, bool DarkSides) = 0;
    virtual void PyramidTrunc(const TRect& R, Integer StartZ, Integer EndZ, Integer TruncX,
                              Integer TruncZ) = 0;
    virtual void RectangleWithZ(const TRect& R, Integer Z) = 0;
    virtual void RectangleY(Integer Left, Integer Y, Integer Right, Integer Z0,
                            Integer Z1) = 0;
    virtual void RectangleZ(Integer X, Integer Top, Integer Bottom, Integer Z0,
                            Integer Z1) = 0;
    virtual void RotateLabel3D(Integer X, Integer Y, Integer Z, const String& Text,
                               Double RotDegree) = 0;
    virtual void Sphere(Integer X, Integer Y, Integer Z, Double Radius) = 0;
    virtual void StretchDraw(const TRect& R, TGraphic* Graphic, Double Z,
                             TCanvas3DPlane Plane);
    // CalcPoints is called for the cells of a NumX by NumZ grid; a cell for which it answers false
    // is not drawn.
    virtual void Surface3D(TZelCanvasSurfaceStyle Style, bool SameBrush, Integer NumX,
                           Integer NumZ, const TZelCanvasCalcPoints& CalcPoints) = 0;
    virtual void TextOut3D(Integer X, Integer Y, Integer Z, const String& Text) = 0;
    virtual void TextOut3D(Integer X, Integer Y, Integer Z, const String& Text,
                           bool AllowHtml) = 0;
    virtual void Triangle3D(const TPoint3D (&Points)[3], const TColor (&Colors)[3]) = 0;
    virtual void TriangleWithZ(const TPoint& P1, const TPoint& P2, const TPoint& P3,
                               Integer Z) = 0;
    // Has a base body, unlike Triangle3D, so a canvas without its own triangle-surface drawing
    // still accepts the call.
    virtual void TriSurface(Integer NumTriangles, int8_t Transparency,
                            const TZelCanvasTriPoints& TriPoints);

    // Non-virtual operations.
    void Calc3DPoints(const TPoint* Points, Integer High, TPointArray& Result, Integer Z);
    TRect CalcRect3D(const TRect& R, Integer Z);
    // Non-virtual. TZelCanvas3D's override of the three-integer form would hide these without the
    // using-declaration it carries.
    TPoint Calculate3DPosition(const TPoint3D& P);
    TPoint Calculate3DPosition(const TPoint& P, Integer Z);
    void Cube(const TRect& R, Integer Z0, Integer Z1, bool DarkSides = true,
              Integer Unused = 0);
    void EllipseWithZ(const TRect& R, Integer Z);
    void Rectangle(const TRect& R, Integer Z);
    void Rectangle(Integer X0, Integer Y0, Integer X1, Integer Y1, Integer Z);
    void PlaneWithZ(const TPoint (&Points)[4], Integer Z);
    void LineWithZ(const TPoint& P0, const TPoint& P1, Integer Z);
    void MoveTo3D(const TPoint3D& P);
    void LineTo3D(const TPoint3D& P);
    void Arrow(bool Filled, const TPoint& FromPoint, const TPoint& ToPoint, Integer ArrowWidth,
               Integer ArrowHeight, Integer Z);
    void FourPointsFromRect(const TRect& R, Integer Z, TPoint (&Points)[4]);
    TRect RectFromRectZ(const TRect& R, Integer Z);
    void TrianglePointsTo2D(const TPoint3D (&Points)[3], TPoint (&Result)[3]);
    TPoint PointFromCircle(const TRect& R, Double Angle, Integer Z = 0, bool YDown = false);
    TPoint PointFromSpiral(const TRect& R, Double Angle, Double Growth);
    void RotatedEllipse(Integer Left, Integer Top, Integer Right, Integer Bottom, Integer Z,
                        Double Angle);
    TPointArray GetArrowPoints(Double ArrowPercent, const TPoint& FromPoint,
                               const TPoint& ToPoint, Integer ArrowWidth, Integer ArrowHeight,
                               Integer Z);
    // Converts the eight-integer pie form to angles in degrees.
    void CalcPieAngles(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
                       Integer X4, Integer Y4, Double& StartAngle, Double& EndAngle);

public:
    // drawing (shapes, solids, gradients, blending)
};

// ---------------------------------------------------------------------------------------
// The GDI canvas.
class TZelCanvas3D : public TCanvas3D {
    // The tower benchmark subclasses this class, overriding Polygon to record each face and then
    // calling this class's Polygon so the drawing still happens.
    ZEL_CLASS(TZelCanvas3D, TCanvas3D)
public:
    TZelCanvas3D();
    ~TZelCanvas3D() override;

    using TCanvas3D::Arc;
    using TCanvas3D::Arrow;
    using TCanvas3D::Calculate3DPosition;
    using TCanvas3D::Cube;
    using TCanvas3D::Ellipse;
    using TCanvas3D::EllipseWithZ;
    using TCanvas3D::GetArrowPoints;
    using TCanvas3D::LineTo;
    using TCanvas3D::MoveTo;
    using TCanvas3D::Pie;
    using TCanvas3D::PlaneWithZ;
    using TCanvas3D::Polygon;
    using TCanvas3D::Polyline;
    using TCanvas3D::Rectangle;
    using TCanvas3D::RoundRect;
    using TCanvas3D::StretchDraw;
    using TCanvas3D::TextOut;
    using TCanvas3D::ClipRectangle;
    using TCanvas3D::ClipPolygon;
    using TCanvas3D::GradientFill;

    // Projection state of the rotated view.
    Extended SinElevation = 0, SinRotation = 0, SinTilt = 0;
    Extended CosElevation = 0, CosRotation = 0, CosTilt = 0;
    Double InverseA = 0, InverseB = 0, InverseC = 0, InverseD = 0, InverseE = 0, InverseF = 0;
    bool SavedIs3D = false;
    bool Dirty = true;              // the buffer does not show a complete picture
    bool Monochrome = false;
    HDC FastLineDC = nullptr;
    bool IsPerspective = false;
    bool IsTilted = false;
    Double OrthoDX = 0;
    Double OrthoDY = 0;
    Double PerspectiveFactor = 0;
    // Only a buffer that is also the target canvas counts as the drawing buffer: TZelBlend copies
    // from the target canvas when TargetCanvas is not the buffer's canvas.
    bool UseBuffer = true;
    bool Is3D = false;
    bool KeepBitmap = false;        // switching UseBuffer off keeps the buffer
    TPoint PlanePoints[4];
    Double ZoomFactor = 0;
    Integer XCenterOffset = 0;
    Integer YCenterOffset = 0;

    // Answers the owned buffer without creating one, so it is null until a buffer exists.
    TBitmap* GetBitmap() const { return FBitmap; }

    // Set-up, buffer and device state.
    TColor GetBackColor() override;
    void SetBackColor(TColor Color) override;
    TCanvasBackMode GetBackMode() override;
    void SetBackMode(TCanvasBackMode Mode) override;
    Integer GetTextAlign() override;
    void SetTextAlign(Integer Align) override;
    HDC GetHandle() override;
    TColor GetPixel(Integer X, Integer Y) override;
    void SetPixel(Integer X, Integer Y, TColor Color) override;
    // These inline answers are fixed for this class: no 3D text, no full rotation, XOR mode
    // supported.
    bool GetMonochrome() override { return Monochrome; }
    void SetMonochrome(bool Value) override;
    bool GetUseBuffer() override { return UseBuffer; }
    void SetUseBuffer(bool Value) override;
    bool GetSupports3DText() override { return false; }
    bool GetIsNoBMPGrid() override { return false; }
    bool GetSupportsFullRotation() override { return false; }
    bool GetSupportsXORMode() override { return true; }
    void SetFastLine(bool Value) override;
    void FastLineTo(Integer X, Integer Y) override;
    void MoveTo(Integer X, Integer Y) override;
    void LineTo(Integer X, Integer Y) override;
    void Draw(Integer X, Integer Y, TGraphic* Graphic) override;
    void StretchDraw(const TRect& R, TGraphic* Graphic) override;
    // Only marks the buffer as out of date; it draws nothing by itself.
    void Invalidate() override { Dirty = true; }
    TRect InitWindow(TCanvas* DestCanvas, TView3DOptions* Options, TColor BackColor,
                     bool AIs3D, const TRect& UserRect) override;
    void ShowImage(TCanvas* DestCanvas, TCanvas* DefaultCanvas,
                   const TRect& UserRect) override;
    bool ReDrawBitmap() override;
    bool RenderToBitmap(TBitmap*& ABitmap, const TRect& R) override;
    // Hides TCanvas3D's static Description; it is reached only through this class's name or an
    // object of this static type.
    static String Description() { return "GDI"; }
    void DisableRotation() override;
    void EnableRotation() override;
    bool CheckFastBrush() override;
    // Virtual, so a subclass may change how the buffer is set, deleted and copied to a destination
    // canvas.
    virtual void PolygonFour();
    virtual void SetBitmap(TBitmap* ABitmap);
    virtual void DeleteBitmap();
    virtual void TransferBitmap(Integer Left, Integer Top, TCanvas* DestCanvas);

    // Projection.
    void Projection(Integer MaxDepth, const TRect& ABounds, const TRect& ARect) override;
    TPoint Calculate3DPosition(Integer X, Integer Y, Integer Z) override;
    void Calculate2DPosition(Integer& X, Integer& Y, Integer Z) override;
    void Calc3DPos(Integer& X, Integer& Y, Integer Z);
    void Calc3DPoint(TPoint& P, Integer X, Integer Y, Integer Z);
    void Calc3DPoint(TPoint& P, Double X, Double Y, Double Z);
    void Calc3DTPoint(TPoint& P, Integer Z);
    TPoint Calc3DTPoint3D(const TPoint3D& P);
    // Fills the Sin and Cos fields from the view angles.
    void CalcTrigValues();
    // Screen place of a point given relative to the rotation centre, in the rotated view.
    void ProjectRotated(Extended x, Extended y, Extended z, Integer& X, Integer& Y);
    void CalcPerspective(const TRect& R);
    // Depth slopes of the orthogonal view from an angle in degrees.
    void CalcOrthoSlopes(Integer Angle);

    // Text.
    void TextOut(Integer X, Integer Y, const String& Text) override;
    void RotateLabel(Integer X, Integer Y, const String& Text, Double RotDegree) override;
    void RotateLabel3D(Integer X, Integer Y, Integer Z, const String& Text,
                       Double RotDegree) override;
    void TextOut3D(Integer X, Integer Y, Integer Z, const String& Text) override;
    void TextOut3D(Integer X, Integer Y, Integer Z, const String& Text,
                   bool AllowHtml) override;
    // Takes its own device context rather than using GetHandle.
    void DirectTextOut(HDC DC, Integer X, Integer Y, const String& Text);
    HFONT GetNewFont(HDC DC, Integer Size);
    void SetFontQuality(LOGFONT& LogFont);

    // Gradient fill, darkening.
    void GradientFill(const TRect& R, TColor StartColor, TColor EndColor,
                      TGradientDirection Direction, Integer Balance = 50, Integer RadialX = 0,
                      Integer RadialY = 0) override;
    // A non-virtual overload beside the virtual GradientFill, drawing from a gradient object
    // instead of explicit colours.
    void GradientFill(TCustomZelGradient* AGradient, const TRect& R);
    void FillRect(const TRect& R) override;
    void EraseBackground(const TRect& R) override;

    // 2D shapes and clipping.
    void Rectangle(Integer X0, Integer Y0, Integer X1, Integer Y1) override;
    void RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3,
                   Integer Y3) override;
    void Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2) override;
    void EllipseWithZ(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer Z) override;
    void GetCirclePoints(TPointArray& Points, Integer X0, Integer Y0, Integer X1, Integer Y1);
    void GetCirclePoints(TPointArray& Points, Integer X0, Integer Y0, Integer X1, Integer Y1,
                         Integer Z);
    void Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
             Integer X4, Integer Y4) override;
    void Pie(const TRect& R, Double StartAngle, Double EndAngle) override;
    void Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
             Integer X4, Integer Y4) override;
    void Donut(Integer XCenter, Integer YCenter, Integer XRadius, Integer YRadius,
               Double StartAngle, Double EndAngle, Double HolePercent) override;
    void Polyline(const TPoint* Points, Integer High) override;
    // Overrides that intercept faces, such as the benchmark's recorder, call back to this method
    // to keep the drawing.
    void Polygon(const TPoint* Points, Integer High) override;
    void SmoothShadow(TZelShadow* Shadow, const TRect& R, bool IsEllipse, Integer RoundSize,
                      const TPoint* Points, Integer NumPoints, Integer Unused,
                      Double Z) override;
    void ClipRectangle(const TRect& R) override;
    void UnClipRectangle() override;
    void ClipCube(const TRect& R, Integer MinZ, Integer MaxZ) override;

    // 3D solids and planes.
    void Cube(Integer Left, Integer Right, Integer Top, Integer Bottom, Integer Z0, Integer Z1,
              bool DarkSides = true, Integer Unused = 0) override;
    void Cube(Integer Left, Integer Right, Integer Top, Integer Bottom, Integer Z0, Integer Z1,
              Integer Seventh, bool DarkSides, Integer Unused) override;
    void RectangleWithZ(const TRect& R, Integer Z) override;
    void RectangleY(Integer Left, Integer Y, Integer Right, Integer Z0, Integer Z1) override;
    void RectangleZ(Integer X, Integer Top, Integer Bottom, Integer Z0, Integer Z1) override;
    void PlaneWithZ(const TPoint& P1, const TPoint& P2, const TPoint& P3, const TPoint& P4,
                    Integer Z) override;
    void Plane3D(const TPoint& A, const TPoint& B, Integer Z0, Integer Z1) override;
    void PlaneFour3D(TPoint (&Points)[4], Integer Z0, Integer Z1) override;
    void Polygon3D(const TPoint3D* Points, Integer High) override;
    void Triangle3D(const TPoint3D (&Points)[3], const TColor (&Colors)[3]) override;
    void TriangleWithZ(const TPoint& P1, const TPoint& P2, const TPoint& P3,
                       Integer Z) override;
    void Cylinder(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom,
                  Integer Z0, Integer Z1, bool Dark3D) override;
    void Cone(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom,
              Integer Z0, Integer Z1, bool Dark3D, Integer ConePercent) override;
    void Pyramid(bool Vertical, Integer Left, Integer Top, Integer Right, Integer Bottom,
                 Integer Z0, Integer Z1, bool DarkSides) override;
    void PyramidTrunc(const TRect& R, Integer StartZ, Integer EndZ, Integer TruncX,
                      Integer TruncZ) override;
    void Sphere(Integer X, Integer Y, Integer Z, Double Radius) override;
    void Surface3D(TZelCanvasSurfaceStyle Style, bool SameBrush, Integer NumX, Integer NumZ,
                   const TZelCanvasCalcPoints& CalcPoints) override;
    TColor GetPixel3D(Integer X, Integer Y, Integer Z) override;
    void SetPixel3D(Integer X, Integer Y, Integer Z, TColor Color) override;
    void Arrow(bool Filled, const TPoint& FromPoint, const TPoint& ToPoint, Integer ArrowWidth,
               Integer ArrowHeight, Integer Z0, Integer Z1, Double ArrowPercent) override;

    // 3D pie slice.
    void Pie3D(Integer XCenter, Integer YCenter, Integer XRadius, Integer YRadius, Integer Z0,
               Integer Z1, Double StartAngle, Double EndAngle, bool DarkSides, bool DrawSides,
               Integer DonutPercent = 0, TCustomZelGradient* Gradient = nullptr,
               Integer BevelPercent = 0, TEdgeStyle EdgeStyle = edNone,
               int8_t Transparency = 0) override;

private:
    // Reached from outside only through GetBitmap; the blend code reads it to decide where the
    // saved area comes from.
    TBitmap* FBitmap = nullptr;  // the buffer bitmap (owned)

public:
    // drawing (shapes, solids, gradients, blending)
};

// ---------------------------------------------------------------------------------------
// A GDI canvas that keeps background colour, background mode and text alignment in its own
// fields, ignores pen modes, character spacing and polygon clips, and draws polylines
// segment by segment.
class TZelNeutralCanvas : public TZelCanvas3D {
    ZEL_CLASS(TZelNeutralCanvas, TZelCanvas3D)
public:
    using TZelCanvas3D::ClipPolygon;
    using TZelCanvas3D::Polyline;

    // The accessors below answer these fields without touching any device context, so setting them
    // changes only these fields. TextAlign 0 equals ZelTA_LEFT.
    TColor BackColor = 0;
    TCanvasBackMode BackMode = cbmNone;
    Integer TextAlign = 0;

    TColor GetBackColor() override { return BackColor; }
    void SetBackColor(TColor Color) override { BackColor = Color; }
    TCanvasBackMode GetBackMode() override { return BackMode; }
    void SetBackMode(TCanvasBackMode Mode) override { BackMode = Mode; }
    Integer GetTextAlign() override { return TextAlign; }
    void SetTextAlign(Integer Align) override { TextAlign = Align; }
    // Empty bodies: pen modes, character spacing and polygon clips requested of this canvas have
    // no effect.
    void SetInterCharSize(Integer) override {}
    void SetPenMode(TChartPen*) override {}
    void ClipPolygon(const TPoint*, Integer, Integer, bool) override {}
    // Its own override, which draws the line segment by segment.
    void Polyline(const TPoint* Points, Integer High) override;
};

// ---------------------------------------------------------------------------------------
// The saved before-image of a transparent drawing (BeginBlending / EndBlending).
class TZelBlend : public TObject {
    ZEL_CLASS(TZelBlend, TObject)
public:
    // With a null canvas, SetRectangle is never called, so Valid stays false and DoBlend does
    // nothing.
    TZelBlend(TZelCanvas* ACanvas, const TRect& R);
    // Deletes the saved before-image, which the blend owns.
    ~TZelBlend() override;
    // Orients R, raises negative edges to 0, widens it to at least one pixel, then cuts Right and
    // Bottom at Bounds. For example, (-10, 5, 30, 5) becomes (0, 5, 30, 6). A Left of 900 with
    // Bounds.Right 800 gives Right 800, so Valid becomes false and nothing is copied. Otherwise it
    // replaces Bitmap with a 24-bit copy of the area, taken from the canvas's buffer when it draws
    // into one and from TargetCanvas otherwise.
    void SetRectangle(const TRect& R);
    // Mixes the saved image back over what was drawn since. When the canvas draws into no buffer,
    // it copies the target area into a temporary bitmap, mixes into that at origin (0, 0), and
    // draws the result back at Rect. Returns at once when metafiling, invalid or without a saved
    // image.
    void DoBlend(int8_t Transparency);

    // The before-image; each successful SetRectangle deletes it and takes a new copy.
    TBitmap* Bitmap = nullptr;       // owned
    TZelCanvas* Canvas = nullptr;    // not owned
    // The area after SetRectangle's clamping, in canvas coordinates; DoBlend uses its top-left
    // corner as the mixing origin.
    TRect Rect;
    bool Valid = false;
};

// Mixes Bitmap into Back at Origin; Percent is the transparency of Bitmap (0 puts its pixels
// in place, 100 leaves Back unchanged). Mask, when given, weighs each byte instead.
void ZelBlendBitmaps(Double Percent, TBitmap* Bitmap, TBitmap* Back, const TPoint& Origin,
                     TBitmap* Mask = nullptr);

// Darkens (brightens) each of red, green and blue by Quantity, limited to 0..255.
TColor ApplyDark(TColor Color, Byte Quantity);
TColor ApplyBright(TColor Color, Byte Quantity);
// RGBA below packs a 32-bit pixel record the same way.
uint32_t RGBA(Integer R, Integer G, Integer B, Integer A);

// Clipping of a class-library canvas through the unit's stack of saved clip regions.
void ClipCanvas(TCanvas* ACanvas, const TRect& R);
// Undoes ClipCanvas through the unit's stack of saved clip regions, so calls must nest in pairs.
void UnClipCanvas(TCanvas* ACanvas);
// Bounds of the first NumPoints points, Right and Bottom one past the largest X and Y.
TRect RectFromPolygon(const TPoint* Points, Integer High, Integer NumPoints);
// The same bounds over the whole array. For example, points with X from 3 to 7 give Left 3 and
// Right 8.
TRect RectFromPolygon(const TPointArray& Points);
TRect RectFromTriangle(const TPoint (&Points)[3]);
bool RectangleInRectangle(const TRect& Small, const TRect& Big);

// drawing (shapes, solids, gradients, blending)
// The canvas's own clips, not inverted; Size is both corner sizes of the rounded rectangle.
void ClipEllipse(TZelCanvas* ACanvas, const TRect& R);
void ClipRoundRectangle(TZelCanvas* ACanvas, const TRect& R, Integer Size);
void ClipPolygon(TZelCanvas* ACanvas, const TPoint* Points, Integer High, Integer NumPoints);
// The packing of RGBA(R, G, B, A) from a 32-bit pixel record.
uint32_t RGBA(const TRGBA& Pixel);

// Text with HTML-styled tags, drawn and measured through a canvas (the HTML text unit).
void HtmlTextOut(TZelCanvas* ACanvas, Integer X, Integer Y, const String& Text);

// ---------------------------------------------------------------------------------------
// Unit globals.

// Adds the face names of the embedded fonts to a list; empty until they are registered.
using TZelAddFontNames = void (*)(TStrings* List);
extern TZelAddFontNames ZelAddFontNames;
using TZelSetDCColor = COLORREF (*)(HDC DC, COLORREF Color);
// Hooks that set a device context's brush and pen colour, each answering a COLORREF.
extern TZelSetDCColor ZelSetDCBrushColor;
extern TZelSetDCColor ZelSetDCPenColor;
// ZelBlendBitmaps looks up the platform mixer only when this is true, and only once per run. A
// change after the first blend has no effect on which mixer is used.
extern bool IsWindowsNT;
// Variables, not functions, despite the Get prefix.
extern Integer GetDefaultFontSize;
extern String GetDefaultFontName;
// The available canvas classes (holds TZelCanvas3D while the unit runs).
extern TList* ZelRenderClasses;
// Custom colours of the colour dialog, freed at shut-down.
extern TObject* ZelCustomEditColors;
// The stack of clip regions saved by the clip operations.
extern TArray<HRGN> ZelClipRegions;

// A raw-data resource of that name as a stream (owned by the caller), or null.
TStream* ZelResourceStream(const String& Name);
// A library handle, or null; a missing library raises no message.
HANDLE ZelLoadLibrary(const String& Name);
// Releases a handle from ZelLoadLibrary.
void ZelFreeLibrary(HANDLE Handle);
// The address of an optional function of a library loaded with ZelLoadLibrary, or null.
extern void* (*ZelGetProcAddress)(HANDLE Library, const String& Name);
// The primary language identifier of the system (17 is Japanese).
extern Integer (*ZelPrimaryLanguage)();

// Runs the canvas unit's start-up (idempotent) and shut-down.
void ZeCanvas_Initialize();
// Pairs with ZeCanvas_Initialize; among other things it frees ZelCustomEditColors.
void ZeCanvas_Finalize();
// Enters the canvas unit into the program's unit list.
void RegisterZeCanvasUnit();

#pragma once
// Geometry and colour helpers of the canvas: points and rectangles, 3D points, polygon
// bounds, area, centroid and containment, back-face culling, distances, colour splitting,
// bitmap size and resolution, value swaps, and the unit's drawing constants.
#include "platform/gdi/Windows.h"
#include "platform/graphics/Colors.h"
#include "platform/rtl/System.h"

class TBitmap;
class TStream;
struct TRGB;
struct TRGBA;

// A point of the 3D canvas space: screen X, screen Y and depth Z, in pixels.
struct TPoint3D {
    Integer X = 0;
    Integer Y = 0;
    Integer Z = 0;
    bool operator==(const TPoint3D& o) const { return X == o.X && Y == o.Y && Z == o.Z; }
};

struct TPoint3DFloat {
    Double X = 0;
    Double Y = 0;
    Double Z = 0;
    bool operator==(const TPoint3DFloat& o) const { return X == o.X && Y == o.Y && Z == o.Z; }
};

struct TPointFloat {
    Single X = 0;
    Single Y = 0;
};

using TPointArray = TArray<TPoint>;
using TFourPoints = TPoint[4];

extern const Double ZelPiStep;         // degrees to radians
extern const TRect ZelZeroRect;        // (0, 0, 0, 0)
extern const TPoint ZelZeroPoint;      // (0, 0)
extern Integer NumCirclePoints;        // points of a drawn ellipse outline
extern Integer ZelNumCylinderSides;    // sides of a drawn cylinder or cone
extern const Byte DarkColorQuantity;   // darkening of side faces
extern const Byte DarkerColorQuantity; // darkening of the darker faces
extern Integer ZelDefaultConePercent;  // top size of cones given 0
extern Byte ZelFontAntiAlias;          // font quality asked for the best text quality

TPoint ZelPoint(Integer X, Integer Y);
// A drawing coordinate from a computed value: nearest integer with ties to even, within
// +-1e9, and 0 for a value that is not a number.
Integer RoundToPixel(Double Value);
void Offset(TPoint& P, Integer Amount);
TRect ZelRect(Integer Left, Integer Top, Integer Right, Integer Bottom);
TRect ZelRect(Integer Right, Integer Bottom);
// A copy with Left <= Right and Top <= Bottom.
TRect OrientRectangle(const TRect& R);
// Edges included.
bool PointInRect(const TRect& R, Integer X, Integer Y);
bool PointInRect(const TRect& R, const TPoint& P);
// Width and height, not made positive.
void RectSize(const TRect& R, Integer& Width, Integer& Height);
// The centre, halves truncated toward zero.
void RectCenter(const TRect& R, Integer& X, Integer& Y);
TPoint RectCenter(const TRect& R);

TPoint3D Point3D(Integer X, Integer Y, Integer Z);
TPoint3D Point3D(const TPoint& P, Integer Z);
TPoint3DFloat Point3D(Double X, Double Y, Double Z);

// The smallest rectangle holding every point, Right and Bottom being the largest X and Y
// themselves; the zero rectangle for no points.
TRect PolygonBounds(const TPoint* Points, Integer Count);
TRect PolygonBounds(const TPointArray& Points);
// True when P lies inside the polygon (crossing test).
bool PointInPolygon(const TPoint& P, const TPoint* Poly, Integer Count);
// True when every point of A lies inside polygon B; True when A is empty.
bool PolygonInPolygon(const TPointArray& A, const TPointArray& B);
Double PolygonArea(const TPointArray& Points);
TPointFloat PolygonCentroid(const TPointArray& Points);

// Back-face test: true when the three screen points turn the other way.
bool ZelCull(const TPoint& P0, const TPoint& P1, const TPoint& P2);
bool ZelCull(const TPoint* Points);
Double ZelDistance(Double X, Double Y);
// The point Distance pixels from To, back toward From.
TPoint PointAtDistance(const TPoint& From, const TPoint& To, Integer Distance);

// The pixel record of a colour (system colours are not resolved); alpha 0.
TRGB RGBValue(TColor Color);
TRGBA ColorRGBA(TColor Color);

// Sets width then height, nothing when the bitmap already has that size.
void ZelSetBitmapSize(TBitmap* Bitmap, Integer Width, Integer Height);
// Writes the resolution into the bitmap (through its file form).
void ZelSetBitmapDPI(TBitmap* Bitmap, Integer DPI);
// Writes the resolution fields of a bitmap file held in Stream; true when both were written.
bool ZelSetBitmapDPI(TStream* Stream, Integer DPI);

void SwapDouble(Double& A, Double& B);
void SwapSingle(Single& A, Single& B);
void SwapInteger(Integer& A, Integer& B);

// Keeps ZelNumCylinderSides at a given count for the life of the object, then puts back
// the count it found: a solid drawn with its own side count leaves the setting as it was.
class TCylinderSides {
public:
    explicit TCylinderSides(Integer Sides) : FSaved(ZelNumCylinderSides) {
        ZelNumCylinderSides = Sides;
    }
    ~TCylinderSides() { ZelNumCylinderSides = FSaved; }
    TCylinderSides(const TCylinderSides&) = delete;
    TCylinderSides& operator=(const TCylinderSides&) = delete;

private:
    Integer FSaved;
};

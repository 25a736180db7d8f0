// Enhanced metafiles: checking, playback onto a painter, and the handle API. Every record
// is read through a bounds-checked reader, so a damaged file raises a clear error and never
// reads outside its bytes.
#include "platform/gdi/private/GdiDraw.h"
#include "platform/gdi/private/MetafileInternal.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <fstream>
#include <functional>

namespace {

// A save beyond this depth is ignored without error, and a later restore works on the states that
// were kept.
constexpr size_t kMaxSaveDepth = 4096;
// Largest coordinate a played record keeps, in pixels: far beyond any picture, and small
// enough that sizes and sums of two stay within the painter's integers.
constexpr double kCoordLimit = double(1 << 28);

// One slot of the metafile's object table. Only the value matching Kind is meaningful; None marks
// an empty or deleted slot.
struct TObject {
    enum TKind { None, Pen, Brush, Font } Kind = None;
    QPen PenV;
    QBrush BrushV;
    QFont FontV;
};

// Everything a save record copies and a restore brings back. The defaults are the state playback
// starts from: a black zero-width pen, a white brush, black text on an opaque white background.
// Clip is kept in the recording device's pixels and mapped through the base transform only when
// applied.
struct TPlayState {
    QPen Pen{QColor(0, 0, 0), 0};
    QBrush Brush{Qt::white};
    QFont Font;
    COLORREF TextColor = 0, BkColor = 0xFFFFFF;
    Integer BkMode = OPAQUE, Rop2 = R2_COPYPEN, FillMode = ALTERNATE;
    UINT TextAlign = 0;
    QTransform World;
    Integer MapMode = MM_TEXT;
    QPointF WOrg, VOrg;
    QSizeF WExt{1, 1}, VExt{1, 1};
    bool ClipOn = false;
    QRegion Clip; // recording device pixels
    QPointF Cur;
    QPointF BrushOrg;
};

// The top byte of the colour is dropped, so flag bits in it never reach the colour.
QColor Qc(COLORREF C) {
    return QColor(GetRValue(C), GetGValue(C), GetBValue(C));
}

// Copy-pen and any unlisted mode draw normally with SourceOver. R2_BLACK maps to Clear and R2_NOP
// to Destination.
QPainter::CompositionMode ModeOfRop2(Integer R2) {
    using CM = QPainter::CompositionMode;
    switch (R2) {
    case R2_XORPEN:
        return CM::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN:
        return CM::RasterOp_NotSourceXorDestination;
    case R2_MASKPEN:
        return CM::RasterOp_SourceAndDestination;
    case R2_MERGEPEN:
        return CM::RasterOp_SourceOrDestination;
    case R2_NOTCOPYPEN:
        return CM::RasterOp_NotSource;
    case R2_NOT:
        return CM::RasterOp_NotDestination;
    case R2_NOTMERGEPEN:
        return CM::RasterOp_NotSourceAndNotDestination;
    case R2_NOTMASKPEN:
        return CM::RasterOp_NotSourceOrNotDestination;
    case R2_MASKNOTPEN:
        return CM::RasterOp_NotSourceAndDestination;
    case R2_MASKPENNOT:
        return CM::RasterOp_SourceAndNotDestination;
    case R2_MERGENOTPEN:
        return CM::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT:
        return CM::RasterOp_SourceOrNotDestination;
    case R2_BLACK:
        return CM::CompositionMode_Clear;
    case R2_NOP:
        return CM::CompositionMode_Destination;
    default:
        return CM::CompositionMode_SourceOver;
    }
}

// Only the four listed raster operations get raster modes; every other one, copying included, uses
// Source, which replaces the destination pixels.
QPainter::CompositionMode ModeOfRop(DWORD Rop) {
    using CM = QPainter::CompositionMode;
    switch (Rop) {
    case SRCINVERT:
        return CM::RasterOp_SourceXorDestination;
    case SRCAND:
        return CM::RasterOp_SourceAndDestination;
    case SRCPAINT:
        return CM::RasterOp_SourceOrDestination;
    case NOTSRCCOPY:
        return CM::RasterOp_NotSource;
    default:
        return CM::CompositionMode_Source;
    }
}

} // namespace

// A device-independent bitmap inside a record: header at OffBmi, pixels at OffBits.
QImage MetaReadDib(const TByteReader& R, DWORD OffBmi, DWORD CbBmi, DWORD OffBits, DWORD CbBits,
                   bool WantAlpha) {
    // The checks run in order: the header's minimum size, the whole header in bounds, dimensions,
    // compression, depth, then the header's own size field. A negative height means rows stored
    // top-down.
    if (CbBmi < 40) throw EMetafileFormat("bitmap header too short");
    R.Ptr(OffBmi, CbBmi);
    const Integer W = R.I32(OffBmi + 4), H0 = R.I32(OffBmi + 8);
    const Word Bpp = R.U16(OffBmi + 14);
    const DWORD Compression = R.U32(OffBmi + 16);
    DWORD ClrUsed = R.U32(OffBmi + 32);
    const int64_t H = std::llabs(int64_t(H0));
    if (W <= 0 || H <= 0 || W > kMaxDibSide || H > kMaxDibSide || int64_t(W) * H > kMaxDibPixels)
        throw EMetafileFormat("bitmap size out of range");
    // Compression 0 is accepted, and compression 3 only for 16 and 32 bits; those pixels are then
    // decoded with the fixed layouts below.
    if (Compression != 0 && !(Compression == 3 && (Bpp == 32 || Bpp == 16)))
        throw EMetafileFormat("compressed bitmaps are not supported");
    if (Bpp != 1 && Bpp != 4 && Bpp != 8 && Bpp != 16 && Bpp != 24 && Bpp != 32)
        throw EMetafileFormat("unsupported bitmap depth");
    const DWORD HdrSize = R.U32(OffBmi);
    if (HdrSize < 40 || HdrSize > CbBmi) throw EMetafileFormat("bitmap header size is wrong");
    QList<QRgb> Table;
    if (Bpp <= 8) {
        // A zero used-colour count means the full 2^Bpp table. The table must fit both the record
        // and the declared header bytes, and its entries are forced opaque.
        DWORD N = ClrUsed ? ClrUsed : (1u << Bpp);
        if (N > 256) throw EMetafileFormat("colour table too large");
        R.NeedArray(OffBmi + HdrSize, N, 4);
        if (uint64_t(HdrSize) + uint64_t(N) * 4 > CbBmi)
            throw EMetafileFormat("colour table past the header");
        for (DWORD i = 0; i < N; ++i)
            Table << (0xFF000000u | (R.U32(OffBmi + HdrSize + 4 * i) & 0xFFFFFF));
    }
    // Rows are padded to 4 bytes: a width of 10 at 24 bits is 240 bits, so (240 + 31) / 32 * 4
    // gives a 32-byte stride.
    const uint64_t Stride = ((uint64_t(W) * Bpp + 31) / 32) * 4;
    if (Stride * uint64_t(H) > CbBits) throw EMetafileFormat("bitmap bits too short");
    const Byte* Bits = R.Ptr(OffBits, size_t(Stride * uint64_t(H)));
    QImage Img(W, int(H), QImage::Format_ARGB32);
    bool AnyAlpha = false;
    for (int y = 0; y < H; ++y) {
        // Bottom-up data, the usual case, is read from the last stored row upward so image row 0
        // is the top.
        const Byte* Row = Bits + Stride * uint64_t(H0 < 0 ? y : H - 1 - y);
        auto* Out = reinterpret_cast<QRgb*>(Img.scanLine(y));
        for (int x = 0; x < W; ++x) {
            QRgb C = 0xFF000000u;
            switch (Bpp) {
            case 1:
            case 4:
            case 8: {
                const uint64_t Bit = uint64_t(x) * Bpp;
                // Packed indices are read from the most significant bit. For 4 bits at x = 3, bit
                // 12 lies in byte 1 with shift 8 - 4 - 4 = 0, the low nibble. An index past the
                // table gives opaque black.
                const Byte V = Byte((Row[Bit / 8] >> (8 - Bpp - Bit % 8)) & ((1 << Bpp) - 1));
                C = V < Table.size() ? Table[V] : 0xFF000000u;
                break;
            }
            case 16: {
                // Two little-endian bytes hold 5 bits per channel with the top bit ignored; each
                // channel is stretched from 31 to 255.
                const Word V = Word(Row[2 * x] | (Row[2 * x + 1] << 8));
                C = qRgb(((V >> 10) & 31) * 255 / 31, ((V >> 5) & 31) * 255 / 31,
                         (V & 31) * 255 / 31);
                break;
            }
            case 24:
                // The bytes are stored as blue, green, red.
                C = qRgb(Row[3 * x + 2], Row[3 * x + 1], Row[3 * x]);
                break;
            case 32:
                C = qRgba(Row[4 * x + 2], Row[4 * x + 1], Row[4 * x], Row[4 * x + 3]);
                AnyAlpha |= Row[4 * x + 3] != 0;
                break;
            }
            Out[x] = C;
        }
    }
    // The alpha byte is kept only when the caller blends and some pixel has non-zero alpha.
    // Otherwise every pixel is made opaque, so a bitmap whose alpha is all zero is not invisible.
    if (Bpp == 32 && (!WantAlpha || !AnyAlpha)) {
        // The fourth byte is unused unless the record blends.
        for (int y = 0; y < H; ++y) {
            auto* Out = reinterpret_cast<QRgb*>(Img.scanLine(y));
            for (int x = 0; x < W; ++x)
                Out[x] |= 0xFF000000u;
        }
    }
    return Img;
}

namespace {

// One player reads one metafile once. Data and BaseClip are borrowed and must outlive Run, and a
// null painter reads and checks every record without drawing.
class TPlayer {
public:
    TPlayer(const Byte* Data, size_t Size, QPainter* P, const QTransform& Base,
            const QRegion* BaseClip)
        : FData(Data), FSize(Size), FP(P), FBase(Base), FBaseClip(BaseClip) {}

    void Run() {
        // The header is checked before any record. The object table gets nHandles empty slots, of
        // which Slot never hands out index 0.
        const ENHMETAHEADER H = EmfReadHeader(FData, FSize);
        FObjects.assign(H.nHandles, TObject());
        FState.Font = DefaultFont();
        if (FP) {
            // The painter's state is saved before any change and restored on both the normal and
            // the error exit, so playback leaves no pen, clip or transform behind.
            FP->save();
            FP->setRenderHint(QPainter::Antialiasing, false);
            ApplyClip();
            ApplyXf();
        }
        size_t Pos = 0;
        DWORD Count = 0;
        bool SawEof = false;
        try {
            // Every record needs a size of at least 8, a multiple of 4, within nBytes; the first
            // record must be the header, and no header may repeat. Any record after the end record
            // is an error.
            while (Pos < H.nBytes) {
                if (SawEof) throw EMetafileFormat("records after the end record");
                TByteReader Head(FData + Pos, H.nBytes - Pos);
                const DWORD Type = Head.U32(0), Len = Head.U32(4);
                if (Len < 8 || Len % 4 || Len > H.nBytes - Pos)
                    throw EMetafileFormat("record " + std::to_string(Count + 1) +
                                          " has a bad size");
                if (Count == 0 && Type != EMR_HEADER)
                    throw EMetafileFormat("the first record is not the header");
                if (Count > 0 && Type == EMR_HEADER)
                    throw EMetafileFormat("a second header record");
                TByteReader R(FData + Pos, Len);
                try {
                    Record(Type, R);
                } catch (const EMetafileFormat& E) {
                    // A record's error is rethrown with its position and type in front, so the
                    // message names the failing record.
                    throw EMetafileFormat("record " + std::to_string(Count + 1) + " (type " +
                                          std::to_string(Type) + "): " + E.what());
                }
                if (Type == EMR_EOF) SawEof = true;
                Pos += Len;
                ++Count;
            }
            // A run that ends without an end record, or with a record count that differs from the
            // header, fails even if every record read well.
            if (!SawEof) throw EMetafileFormat("the end record is missing");
            if (Count != H.nRecords)
                throw EMetafileFormat("the record count does not match the header");
        } catch (...) {
            if (FP) FP->restore();
            throw;
        }
        if (FP) FP->restore();
    }

private:
    // The same default font that GDI text falls back to.
    static QFont DefaultFont() { return GdiQFont(nullptr); }

    // Logical units scaled down by Unit with the painter transform scaled up by it: the
    // fractions of a pixel written by the recorder play back as whole pixels.
    void ApplyXf() {
        // Logical points pass through the world transform, then the window-to-viewport map, then
        // FBase to the target. In MM_TEXT the extents are ignored, and a zero window extent gives
        // a scale of 1.
        QTransform Map;
        if (FState.MapMode != MM_TEXT) {
            const double SX = FState.WExt.width() ? FState.VExt.width() / FState.WExt.width() : 1;
            const double SY =
                FState.WExt.height() ? FState.VExt.height() / FState.WExt.height() : 1;
            Map = QTransform(SX, 0, 0, SY, FState.VOrg.x() - FState.WOrg.x() * SX,
                             FState.VOrg.y() - FState.WOrg.y() * SY);
        } else {
            Map = QTransform::fromTranslate(FState.VOrg.x() - FState.WOrg.x(),
                                            FState.VOrg.y() - FState.WOrg.y());
        }
        const QTransform All = FState.World * Map * FBase;
        // FUnit is recomputed on every change of mapping, because the unit depends on the combined
        // transform.
        FUnit = 1;
        if (All.m12() == 0 && All.m21() == 0) {
            // When the combined transform scales both axes by exactly 1 / kSubPixel, FUnit becomes
            // kSubPixel. Pt divides coordinates by it and the painter's transform is multiplied
            // back by it, so the product is a unit scale.
            if (std::fabs(All.m11()) * kSubPixel == 1 && std::fabs(All.m22()) * kSubPixel == 1)
                FUnit = kSubPixel;
        } else if (std::fabs(std::sqrt(std::fabs(All.determinant())) * kSubPixel - 1) < 1e-6) {
            FUnit = kSubPixel; // rotated text: the rotation stays, the scale goes
        }
        // Without a painter, only FUnit matters: Pt still divides by it, so errors in coordinates
        // are found the same way.
        if (FP) FP->setTransform(QTransform::fromScale(FUnit, FUnit) * All);
    }

    void ApplyClip() {
        if (!FP) return;
        // Clip regions are given in device pixels, so the transform is removed while the clip is
        // set and then put back.
        const QTransform Keep = FP->transform();
        FP->resetTransform();
        if (FState.ClipOn) {
            // The recorded clip is mapped into target pixels and kept inside the caller's clip, so
            // playback never draws outside either.
            QRegion R = FBase.map(FState.Clip);
            if (FBaseClip) R = R.intersected(*FBaseClip);
            FP->setClipRegion(R);
        } else if (FBaseClip) {
            FP->setClipRegion(*FBaseClip);
        } else {
            FP->setClipping(false);
        }
        FP->setTransform(Keep);
    }

    // Records may hold any numbers: points are kept within a range whose sizes and sums still
    // fit the painter's integers.
    static double Coord(double V) { return std::clamp(V, -kCoordLimit, kCoordLimit); }
    // Coordinates are divided by FUnit first, so the clamp bounds the value actually passed to the
    // painter.
    QPointF Pt(double X, double Y) const { return QPointF(Coord(X / FUnit), Coord(Y / FUnit)); }
    // Whole-number geometry is sent to the painter's integer overloads; fractional geometry uses
    // the floating-point ones.
    static bool Whole(double V) { return V == std::floor(V); }

    TObject& Slot(DWORD Index) {
        // Index 0 and indices at or past the header's handle count are errors, never silent
        // misses.
        if (Index == 0 || Index >= FObjects.size())
            throw EMetafileFormat("object index out of range");
        return FObjects[Index];
    }

    // The painter must exist; every caller checks FP first.
    void Mode(QPainter::CompositionMode M) { FP->setCompositionMode(M); }

    // Geometric widths are logical units, so they are divided by FUnit to undo the painter's
    // scale-up. Cosmetic widths are device pixels and stay as they are. The brush origin and the
    // ROP2 mode are applied on every call.
    void UsePenBrush(bool Pen, bool Brush) {
        QPen P = Pen ? FState.Pen : QPen(Qt::NoPen);
        // Geometric widths are logical units.
        if (P.style() != Qt::NoPen && !P.isCosmetic() && P.widthF() > 0)
            P.setWidthF(P.widthF() / FUnit);
        FP->setPen(P);
        FP->setBrush(Brush ? FState.Brush : QBrush(Qt::NoBrush));
        FP->setBrushOrigin(FState.BrushOrg);
        Mode(ModeOfRop2(FState.Rop2));
    }

    // NeedArray checks that all N points are inside the record before any is read: 4 bytes per
    // 16-bit point, 8 per 32-bit point. The points stay logical, and Scaled applies Pt afterwards.
    QPolygonF ReadPoints(const TByteReader& R, size_t Off, DWORD N, bool Short) const {
        R.NeedArray(Off, N, Short ? 4 : 8);
        QPolygonF Poly;
        Poly.reserve(qsizetype(N));
        for (DWORD i = 0; i < N; ++i) {
            if (Short)
                Poly << QPointF(R.I16(Off + 4 * i), R.I16(Off + 4 * i + 2));
            else
                Poly << QPointF(R.I32(Off + 8 * i), R.I32(Off + 8 * i + 4));
        }
        return Poly;
    }

    QPolygonF Scaled(const QPolygonF& Poly) const {
        QPolygonF S;
        S.reserve(Poly.size());
        for (const QPointF& P : Poly)
            S << Pt(P.x(), P.y());
        return S;
    }

    static bool AllWhole(const QPolygonF& Poly) {
        for (const QPointF& P : Poly)
            if (!Whole(P.x()) || !Whole(P.y())) return false;
        return true;
    }

    void DrawPoly(DWORD Kind, const QPolygonF& Logical) {
        // The points are scaled once here, so both the curve and the straight branches use
        // device-unit coordinates.
        const QPolygonF Poly = Scaled(Logical);
        if (Kind == EMR_POLYBEZIER || Kind == EMR_POLYBEZIERTO) {
            QPainterPath Own;
            QPainterPath& Path = FInPath ? FPath : Own;
            qsizetype i = 0;
            // A bezier record starts a new figure at its first point. A bezier-to record outside a
            // path starts at the current point; inside a path it continues the open figure.
            if (Kind == EMR_POLYBEZIER) {
                if (Poly.isEmpty()) return;
                Path.moveTo(Poly[0]);
                i = 1;
            } else if (!FInPath) {
                Path.moveTo(Pt(FState.Cur.x(), FState.Cur.y()));
            }
            // Points are taken three at a time and a trailing partial group is dropped. For 7
            // bezier points, curves start at i = 1 and i = 4, and i = 7 stops the loop.
            for (; i + 2 < Poly.size(); i += 3)
                Path.cubicTo(Poly[i], Poly[i + 1], Poly[i + 2]);
            // Inside a path, the curve stays in FPath and is drawn later by a fill or stroke
            // record.
            if (FInPath || !FP) return;
            UsePenBrush(true, false);
            FP->drawPath(Path);
            return;
        }
        if (!FP || Poly.isEmpty()) return;
        // The integer overload is chosen only when every point is whole.
        const bool Ints = AllWhole(Poly);
        if (Kind == EMR_POLYGON) {
            UsePenBrush(true, true);
            // WINDING selects the winding rule; any other fill mode is odd-even.
            const Qt::FillRule Rule =
                FState.FillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
            if (Ints)
                FP->drawPolygon(Poly.toPolygon(), Rule);
            else
                FP->drawPolygon(Poly, Rule);
        } else {
            UsePenBrush(true, false);
            if (Ints)
                FP->drawPolyline(Poly.toPolygon());
            else
                FP->drawPolyline(Poly);
        }
    }

    void Record(DWORD Type, const TByteReader& R) {
        // Fields are read at fixed byte offsets from the record start; offsets 0 and 4 hold the
        // type and size, so data begins at 8.
        switch (Type) {
        case EMR_HEADER:
        case EMR_EOF:
            return;
        case EMR_POLYBEZIER:
        case EMR_POLYGON:
        case EMR_POLYLINE:
        case EMR_POLYBEZIERTO:
        case EMR_POLYLINETO:
        case EMR_POLYBEZIER16:
        case EMR_POLYGON16:
        case EMR_POLYLINE16:
        case EMR_POLYBEZIERTO16:
        case EMR_POLYLINETO16: {
            // The five 16-bit types follow the five 32-bit types in the same order, so one
            // constant offset maps each to its 32-bit kind.
            const bool Short = Type >= EMR_POLYBEZIER16;
            const DWORD Kind = Short ? Type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER) : Type;
            // The point count follows the 16-byte bounds rectangle, and the points start at 28.
            const DWORD N = R.U32(24);
            QPolygonF Poly = ReadPoints(R, 28, N, Short);
            if (Kind == EMR_POLYLINETO) {
                // A line-to record is drawn from the current point through its points. Inside a
                // path, only the new points add segments to the open figure.
                Poly.prepend(FState.Cur);
                if (FInPath) {
                    for (qsizetype i = 1; i < Poly.size(); ++i)
                        FPath.lineTo(Pt(Poly[i].x(), Poly[i].y()));
                } else {
                    DrawPoly(EMR_POLYLINE, Poly);
                }
            } else if (Kind == EMR_POLYBEZIERTO) {
                DrawPoly(Kind, Poly);
            } else if (FInPath) {
                if (!Poly.isEmpty()) {
                    if (Kind == EMR_POLYBEZIER) {
                        DrawPoly(Kind, Poly);
                    } else {
                        FPath.moveTo(Pt(Poly[0].x(), Poly[0].y()));
                        for (qsizetype i = 1; i < Poly.size(); ++i)
                            FPath.lineTo(Pt(Poly[i].x(), Poly[i].y()));
                        // Inside a path, a polygon closes its figure while a polyline leaves it
                        // open for later segments.
                        if (Kind == EMR_POLYGON) FPath.closeSubpath();
                    }
                }
            } else {
                DrawPoly(Kind, Poly);
            }
            // Only the "to" records move the current point, to their last point; the others leave
            // it where it was.
            if ((Kind == EMR_POLYLINETO || Kind == EMR_POLYBEZIERTO) && !Poly.isEmpty())
                FState.Cur = Poly.back();
            return;
        }
        case EMR_POLYPOLYLINE:
        case EMR_POLYPOLYGON:
        case EMR_POLYPOLYLINE16:
        case EMR_POLYPOLYGON16: {
            const bool Short = Type >= EMR_POLYPOLYLINE16;
            const bool Gon = Type == EMR_POLYPOLYGON || Type == EMR_POLYPOLYGON16;
            // The per-polygon counts start at 32 and the points follow them. Both arrays are
            // checked to be inside the record before use.
            const DWORD NPolys = R.U32(24), NPts = R.U32(28);
            R.NeedArray(32, NPolys, 4);
            const QPolygonF All = ReadPoints(R, 32 + size_t(NPolys) * 4, NPts, Short);
            uint64_t Used = 0;
            QPainterPath Path;
            Path.setFillRule(FState.FillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
            for (DWORD i = 0; i < NPolys; ++i) {
                const DWORD C = R.U32(32 + 4 * i);
                // Used never exceeds NPts, so the subtraction cannot wrap. The counts must not
                // claim more points than the record has.
                if (C > NPts - Used) throw EMetafileFormat("polygon counts exceed the points");
                QPolygonF One = Scaled(All.mid(qsizetype(Used), qsizetype(C)));
                Used += C;
                // Each polygon becomes one figure of a single path sharing the fill rule. An empty
                // count adds nothing, and polygons are closed.
                if (One.isEmpty()) continue;
                if (Gon)
                    Path.addPolygon(One), Path.closeSubpath();
                else {
                    Path.moveTo(One[0]);
                    for (qsizetype k = 1; k < One.size(); ++k)
                        Path.lineTo(One[k]);
                }
            }
            if (!FP) return;
            if (Gon) {
                // The fill and the outline are drawn in two passes: the whole path filled without
                // a pen, then outlined without a brush.
                UsePenBrush(false, true);
                FP->drawPath(Path);
                UsePenBrush(true, false);
                FP->drawPath(Path);
            } else {
                UsePenBrush(true, false);
                FP->drawPath(Path);
            }
            return;
        }
        case EMR_SETWINDOWEXTEX:
        case EMR_SETVIEWPORTEXTEX: {
            const QSizeF S(R.I32(8), R.I32(12));
            // A zero extent is ignored and the previous one kept.
            if (S.width() == 0 || S.height() == 0) return;
            (Type == EMR_SETWINDOWEXTEX ? FState.WExt : FState.VExt) = S;
            ApplyXf();
            return;
        }
        case EMR_SETWINDOWORGEX:
        case EMR_SETVIEWPORTORGEX:
            (Type == EMR_SETWINDOWORGEX ? FState.WOrg : FState.VOrg) = QPointF(R.I32(8), R.I32(12));
            ApplyXf();
            return;
        case EMR_SETMAPMODE: {
            const Integer M = R.I32(8);
            // Unknown map modes are ignored and the previous mode stays.
            if (M < MM_TEXT || M > MM_ANISOTROPIC) return;
            FState.MapMode = M;
            // A fixed mode maps its units per inch to 96 pixels per inch with y growing upward.
            // For MM_LOMETRIC, 254 units map to 96 px. The isotropic and anisotropic modes keep
            // the current extents.
            auto Fixed = [&](double PerInch) {
                FState.WExt = QSizeF(PerInch, PerInch);
                FState.VExt = QSizeF(96, -96);
            };
            switch (M) {
            case MM_LOMETRIC:
                Fixed(254);
                break;
            case MM_HIMETRIC:
                Fixed(2540);
                break;
            case MM_LOENGLISH:
                Fixed(100);
                break;
            case MM_HIENGLISH:
                Fixed(1000);
                break;
            case MM_TWIPS:
                Fixed(1440);
                break;
            default:
                break;
            }
            ApplyXf();
            return;
        }
        case EMR_SETBRUSHORGEX:
            FState.BrushOrg = QPointF(R.I32(8), R.I32(12));
            return;
        case EMR_SETPIXELV: {
            // The point is scaled like any other, and the colour comes from the record, not from
            // the selected pen.
            const QPointF P = Pt(R.I32(8), R.I32(12));
            const COLORREF C = R.U32(16);
            if (!FP) return;
            FP->setPen(QPen(Qc(C), 1, Qt::SolidLine, Qt::SquareCap));
            Mode(ModeOfRop2(FState.Rop2));
            if (Whole(P.x()) && Whole(P.y()))
                FP->drawPoint(P.toPoint());
            else
                FP->drawPoint(P);
            return;
        }
        case EMR_SETBKMODE:
            FState.BkMode = R.I32(8);
            return;
        case EMR_SETPOLYFILLMODE:
            FState.FillMode = R.I32(8);
            return;
        case EMR_SETROP2:
            FState.Rop2 = R.I32(8);
            return;
        case EMR_SETTEXTALIGN:
            FState.TextAlign = R.U32(8);
            return;
        case EMR_SETTEXTCOLOR:
            // Text and background colours keep only their colour bytes.
            FState.TextColor = R.U32(8) & 0xFFFFFF;
            return;
        case EMR_SETBKCOLOR:
            FState.BkColor = R.U32(8) & 0xFFFFFF;
            return;
        case EMR_MOVETOEX: {
            const QPointF P(R.I32(8), R.I32(12));
            FState.Cur = P;
            // Inside a path, a move starts a new figure at the point.
            if (FInPath) FPath.moveTo(Pt(P.x(), P.y()));
            return;
        }
        case EMR_LINETO: {
            const QPointF P(R.I32(8), R.I32(12));
            // The start is taken from the current point before it moves.
            const QPointF A = Pt(FState.Cur.x(), FState.Cur.y()), B = Pt(P.x(), P.y());
            FState.Cur = P;
            if (FInPath) {
                FPath.lineTo(B);
                return;
            }
            if (!FP) return;
            UsePenBrush(true, false);
            if (Whole(A.x()) && Whole(A.y()) && Whole(B.x()) && Whole(B.y()))
                FP->drawLine(A.toPoint(), B.toPoint());
            else
                FP->drawLine(A, B);
            return;
        }
        case EMR_INTERSECTCLIPRECT:
        case EMR_EXCLUDECLIPRECT: {
            // Logical rectangle to recording device pixels.
            const TRect L = R.Rect(8);
            // The rectangle goes through the painter's current transform and then back through the
            // inverse of FBase, ending in recording device pixels like the stored clip. Without a
            // painter, only the FBase inverse applies.
            QTransform Keep = FBase.inverted() * (FP ? FP->transform() : QTransform());
            QRect D = Keep.mapRect(QRectF(Pt(L.Left, L.Top), Pt(L.Right, L.Bottom))).toRect();
            // A very large rectangle stands for "no clip yet", so excluding from an unclipped
            // state removes the rectangle from everything.
            QRegion Whole(QRect(-(1 << 28), -(1 << 28), 1 << 29, 1 << 29));
            QRegion Cur = FState.ClipOn ? FState.Clip : Whole;
            FState.Clip = Type == EMR_INTERSECTCLIPRECT ? Cur.intersected(D) : Cur.subtracted(D);
            FState.ClipOn = true;
            ApplyClip();
            return;
        }
        case EMR_SAVEDC:
            // A save copies the whole play state, clip and transforms included.
            if (FStack.size() < kMaxSaveDepth) FStack.push_back(FState);
            return;
        case EMR_RESTOREDC: {
            Integer N = R.I32(8);
            const Integer Size = Integer(FStack.size());
            // A negative level counts back from the top and a positive one is absolute. With 3
            // saved states, -1 and 3 both restore the third and leave 2; 1 restores the first and
            // leaves none. Levels out of range are ignored.
            Integer Level = N < 0 ? Size + N + 1 : N;
            if (Level < 1 || Level > Size) return;
            FStack.resize(size_t(Level));
            FState = FStack.back();
            FStack.pop_back();
            // The restored state brings back its own mapping and clip, so both are reapplied, and
            // FUnit is recomputed.
            ApplyXf();
            ApplyClip();
            return;
        }
        case EMR_SETWORLDTRANSFORM:
        case EMR_MODIFYWORLDTRANSFORM: {
            // The six floats start at 8. A non-finite value is a format error and is never handed
            // to the painter.
            const QTransform X(R.F32(8), R.F32(12), R.F32(16), R.F32(20), R.F32(24), R.F32(28));
            for (double V : {X.m11(), X.m12(), X.m21(), X.m22(), X.dx(), X.dy()})
                if (!std::isfinite(V)) throw EMetafileFormat("transform is not finite");
            if (Type == EMR_SETWORLDTRANSFORM) {
                FState.World = X;
            } else {
                // The mode follows the six floats. X * World applies X before the existing
                // transform, and World * X applies it after; unknown modes keep the old transform.
                switch (R.U32(32)) {
                case 1:
                    FState.World = QTransform();
                    break; // MWT_IDENTITY
                case 2:
                    FState.World = X * FState.World;
                    break; // MWT_LEFTMULTIPLY
                case 3:
                    FState.World = FState.World * X;
                    break; // MWT_RIGHTMULTIPLY
                case 4:
                    FState.World = X;
                    break; // MWT_SET
                default:
                    break;
                }
            }
            ApplyXf();
            return;
        }
        case EMR_SELECTOBJECT: {
            const DWORD Ih = R.U32(8);
            // A stock index has the kStockObject bit set, and its low 31 bits name the object.
            if (Ih & kStockObject) {
                Stock(Integer(Ih & 0x7FFFFFFF));
                return;
            }
            // An empty slot selects nothing and is not an error; an index out of range is.
            const TObject& O = Slot(Ih);
            if (O.Kind == TObject::Pen)
                FState.Pen = O.PenV;
            else if (O.Kind == TObject::Brush)
                FState.Brush = O.BrushV;
            else if (O.Kind == TObject::Font)
                FState.Font = O.FontV;
            return;
        }
        case EMR_DELETEOBJECT: {
            const DWORD Ih = R.U32(8);
            // Deleting a stock object is ignored; any other deleted slot becomes empty.
            if (!(Ih & kStockObject)) Slot(Ih) = TObject();
            return;
        }
        case EMR_CREATEPEN: {
            TObject& O = Slot(R.U32(8));
            O = TObject();
            O.Kind = TObject::Pen;
            // The colour is at 24 and the width at 16; a negative width becomes 0.
            O.PenV = MakePen(R.U32(12), DWORD(std::max<Integer>(0, R.I32(16))), R.U32(24), {});
            return;
        }
        case EMR_EXTCREATEPEN: {
            TObject& O = Slot(R.U32(8));
            const DWORD Style = R.U32(28), Width = R.U32(32), Color = R.U32(40), N = R.U32(48);
            // The whole style array must be inside the record, though at most 64 entries are used.
            R.NeedArray(52, N, 4);
            std::vector<DWORD> Entries;
            for (DWORD i = 0; i < N && i < 64; ++i)
                Entries.push_back(R.U32(52 + 4 * i));
            O = TObject();
            O.Kind = TObject::Pen;
            O.PenV = MakePen(Style, Width, Color, Entries);
            return;
        }
        case EMR_CREATEBRUSHINDIRECT: {
            TObject& O = Slot(R.U32(8));
            const DWORD Style = R.U32(12), Color = R.U32(16);
            O = TObject();
            O.Kind = TObject::Brush;
            // A hatch index at 20 is capped at HS_DIAGCROSS, and the hatch is drawn in the colour
            // over a transparent background.
            if (Style == BS_NULL)
                O.BrushV = QBrush(Qt::NoBrush);
            else if (Style == BS_HATCHED)
                O.BrushV = QBrush(GdiHatchTile(Integer(std::min<DWORD>(R.U32(20), HS_DIAGCROSS)),
                                               Qc(Color).rgb(), qRgba(0, 0, 0, 0)));
            else
                O.BrushV = QBrush(Qc(Color));
            return;
        }
        case EMR_CREATEDIBPATTERNBRUSHPT: {
            TObject& O = Slot(R.U32(8));
            // The offsets and sizes of the header and bits are at 16, 20, 24 and 28, and the tile
            // keeps its alpha.
            QImage Tile = MetaReadDib(R, R.U32(16), R.U32(20), R.U32(24), R.U32(28), true);
            O = TObject();
            O.Kind = TObject::Brush;
            O.BrushV = QBrush(Tile);
            return;
        }
        case EMR_EXTCREATEFONTINDIRECTW: {
            TObject& O = Slot(R.U32(8));
            LOGFONT LF;
            LF.lfHeight = R.I32(12);
            LF.lfWidth = R.I32(16);
            LF.lfWeight = R.I32(28);
            LF.lfItalic = R.U8(32);
            LF.lfUnderline = R.U8(33);
            LF.lfStrikeOut = R.U8(34);
            LF.lfQuality = R.U8(38);
            // Face characters are UTF-16 units: those below 256 are kept as bytes and others
            // become '?', stopping at the first NUL.
            for (int i = 0; i < LF_FACESIZE - 1; ++i) {
                const Word C = R.U16(40 + 2 * i);
                if (!C) break;
                LF.lfFaceName[i] = C < 256 ? char(C) : '?';
            }
            O = TObject();
            O.Kind = TObject::Font;
            // A font described by a preceding comment record is used for this font record only and
            // then dropped. Unless FUnit is kSubPixel, its pixel size is set from the record's
            // height divided by FUnit, within 1..32767.
            if (!FPendingFont.isEmpty()) {
                // The exact font at the size it had on the recording device.
                O.FontV = FPendingFont.front();
                if (FUnit != kSubPixel && LF.lfHeight != 0)
                    O.FontV.setPixelSize(
                        int(std::clamp(std::lround(std::fabs(LF.lfHeight) / FUnit), 1L, 32767L)));
                FPendingFont.clear();
            } else {
                // Heights are logical units: the font is made at its device size.
                LF.lfHeight = Integer(std::lround(LF.lfHeight / FUnit));
                // The height is divided by FUnit so the font is made at its device size. The
                // temporary handle is deleted once its QFont has been copied.
                HFONT F = CreateFontIndirect(&LF);
                O.FontV = GdiQFont(F);
                DeleteObject(F);
            }
            return;
        }
        case EMR_GDICOMMENT: {
            const DWORD N = R.U32(8);
            R.Ptr(12, N);
            // The comment's data is checked to fit the record. Data starting with the kCommentFont
            // tag holds a UTF-8 font string, kerning flag and hinting preference separated by
            // semicolons; other comments are ignored.
            if (N >= 4 && R.U32(12) == kCommentFont) {
                const Byte* P = R.Ptr(16, N - 4);
                const QString Desc =
                    QString::fromUtf8(reinterpret_cast<const char*>(P), qsizetype(N - 4));
                const QStringList Parts = Desc.split(QLatin1Char(';'));
                QFont F;
                // With fewer than three parts, or a font string Qt cannot read, the pending font
                // stays unchanged.
                if (Parts.size() >= 3 && F.fromString(Parts[0])) {
                    F.setKerning(Parts[1].toInt() != 0);
                    F.setHintingPreference(QFont::HintingPreference(Parts[2].toInt()));
                    FPendingFont = {F};
                }
            }
            return;
        }
        case EMR_ELLIPSE:
        case EMR_RECTANGLE:
        case EMR_ROUNDRECT: {
            const TRect B = R.Rect(8);
            // Reading the corner height checks the record is long enough even when no painter
            // draws it.
            if (Type == EMR_ROUNDRECT) R.U32(24 + 4);
            if (!FP) return;
            const QPointF A = Pt(B.Left, B.Top), C = Pt(B.Right, B.Bottom);
            UsePenBrush(true, true);
            const bool Ints = Whole(A.x()) && Whole(A.y()) && Whole(C.x()) && Whole(C.y());
            const QRectF RF(A, C);
            if (Type == EMR_ELLIPSE) {
                if (Ints)
                    FP->drawEllipse(RF.toRect());
                else
                    FP->drawEllipse(RF);
            } else if (Type == EMR_ROUNDRECT) {
                // The corner width and height at 24 and 28 are halved into radii and scaled like
                // coordinates.
                FP->drawRoundedRect(RF, R.I32(24) / FUnit / 2, R.I32(28) / FUnit / 2);
            } else {
                // Whole corners give an integer rectangle whose size is the difference of the
                // corners.
                if (Ints)
                    FP->drawRect(QRect(A.toPoint(), QSize(int(C.x() - A.x()), int(C.y() - A.y()))));
                else
                    FP->drawRect(RF);
            }
            return;
        }
        case EMR_BEGINPATH:
            // A path starts empty. Drawing records add to it instead of painting until the
            // end-path record.
            FInPath = true;
            FPath = QPainterPath();
            return;
        case EMR_ENDPATH:
            // The finished path is kept for a later fill or stroke record.
            FInPath = false;
            return;
        case EMR_ABORTPATH:
            FInPath = false;
            FPath = QPainterPath();
            return;
        case EMR_CLOSEFIGURE:
            if (FInPath) FPath.closeSubpath();
            return;
        case EMR_FILLPATH:
        case EMR_STROKEPATH:
        case EMR_STROKEANDFILLPATH: {
            // The bounds rectangle is read only to check the record's length.
            R.Rect(8);
            if (FP) {
                FPath.setFillRule(FState.FillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
                // A fill uses only the brush, a stroke only the pen, and stroke-and-fill uses
                // both. The path is then discarded.
                UsePenBrush(Type != EMR_FILLPATH, Type != EMR_STROKEPATH);
                FP->drawPath(FPath);
            }
            FPath = QPainterPath();
            return;
        }
        case EMR_EXTSELECTCLIPRGN: {
            const DWORD Cb = R.U32(8), Op = R.U32(12);
            QRegion Rgn;
            // The region data starts at 16: its 32-byte header holds the rectangle count at 24,
            // and the rectangles start at 48. The count must fit the declared size.
            if (Cb >= 32) {
                R.Ptr(16, Cb);
                const DWORD N = R.U32(24);
                if (uint64_t(N) * 16 > Cb - 32)
                    throw EMetafileFormat("region rectangles past the record");
                for (DWORD i = 0; i < N; ++i) {
                    const TRect Q = R.Rect(48 + 16 * size_t(i));
                    // Empty or inverted rectangles are skipped. GDI's exclusive right and bottom
                    // edges become QRect's inclusive ones.
                    if (Q.Right > Q.Left && Q.Bottom > Q.Top)
                        Rgn += QRect(QPoint(int(Coord(Q.Left)), int(Coord(Q.Top))),
                                     QPoint(int(Coord(Q.Right - 1.0)), int(Coord(Q.Bottom - 1.0))));
                }
            } else if (Op == RGN_COPY) {
                // A copy with no region data removes the clip entirely.
                FState.ClipOn = false;
                FState.Clip = QRegion();
                ApplyClip();
                return;
            }
            // With no clip in force, AND, OR and XOR take the new region as the whole clip. DIFF
            // only changes an existing clip, and copy or any unknown operation replaces it.
            switch (Op) {
            case RGN_AND:
                FState.Clip = FState.ClipOn ? FState.Clip.intersected(Rgn) : Rgn;
                break;
            case RGN_OR:
                FState.Clip = FState.ClipOn ? FState.Clip.united(Rgn) : Rgn;
                break;
            case RGN_XOR:
                FState.Clip = FState.ClipOn ? FState.Clip.xored(Rgn) : Rgn;
                break;
            case RGN_DIFF:
                if (FState.ClipOn) FState.Clip = FState.Clip.subtracted(Rgn);
                break;
            default:
                FState.Clip = Rgn;
                break;
            }
            FState.ClipOn = true;
            ApplyClip();
            return;
        }
        case EMR_STRETCHDIBITS: {
            // The destination corner is at 24 and 28 and its size at 72 and 76. The size is
            // divided by FUnit but not clamped, and a negative size mirrors the image.
            const QRectF Dst(Pt(R.I32(24), R.I32(28)),
                             QSizeF(R.I32(72) / FUnit, R.I32(76) / FUnit));
            const DWORD Rop = R.U32(68);
            // A zero header or bits offset means there is no bitmap, and the record is skipped.
            if (R.U32(48) == 0 || R.U32(56) == 0) return; // no bitmap: a pattern operation
            QImage Img = MetaReadDib(R, R.U32(48), R.U32(52), R.U32(56), R.U32(60), false);
            // The source rectangle is at 32 to 44 and is cut to the image.
            const QRect Src = SourceRect(Img, R.I32(32), R.I32(36), R.I32(40), R.I32(44));
            DrawImage(Dst, Img, Src, ModeOfRop(Rop));
            return;
        }
        case EMR_ALPHABLEND: {
            const QRectF Dst(Pt(R.I32(24), R.I32(28)),
                             QSizeF(R.I32(32) / FUnit, R.I32(36) / FUnit));
            // The blend function's byte at bit 24 is the alpha format and its byte at bit 16 the
            // constant opacity.
            const DWORD Blend = R.U32(40);
            QImage Img = MetaReadDib(R, R.U32(84), R.U32(88), R.U32(92), R.U32(96),
                                     (Blend >> 24) & AC_SRC_ALPHA);
            const QRect Src = SourceRect(Img, R.I32(44), R.I32(48), R.I32(100), R.I32(104));
            // With source alpha, the pixels are treated as premultiplied; without it, their alpha
            // byte is ignored.
            Img.reinterpretAsFormat((Blend >> 24) & AC_SRC_ALPHA
                                        ? QImage::Format_ARGB32_Premultiplied
                                        : QImage::Format_RGB32);
            const int Constant = int((Blend >> 16) & 0xFF);
            if (!FP) return;
            // The opacity is set inside a save and restore, so it never affects later records.
            FP->save();
            FP->setOpacity(Constant / 255.0);
            DrawImage(Dst, Img, Src, QPainter::CompositionMode_SourceOver);
            FP->restore();
            return;
        }
        case EMR_EXTTEXTOUTW: {
            // The reference point is at 36 and 40. The character count, string offset, options and
            // rectangle follow.
            const QPointF Ref = Pt(R.I32(36), R.I32(40));
            const DWORD N = R.U32(44), Off = R.U32(48), Options = R.U32(52);
            const TRect Box = R.Rect(56);
            // The string must lie inside the record; its UTF-16 units are copied one by one.
            R.NeedArray(Off, N, 2);
            QString S;
            S.reserve(qsizetype(N));
            for (DWORD i = 0; i < N; ++i)
                S.append(QChar(R.U16(Off + 2 * i)));
            if (!FP) return;
            Text(Ref, S, Options, Box);
            return;
        }
        default:
            return; // records without a drawing meaning here are skipped
        }
    }

    // The part of Img inside a record's source rectangle (X, Y, W, H), worked out in 64 bits:
    // a record may hold any numbers. Empty when nothing of the picture is inside.
    static QRect SourceRect(const QImage& Img, int64_t X, int64_t Y, int64_t W, int64_t H) {
        // The rectangle is normalised so a negative size still selects the span it covers. Then it
        // is cut to the image: with a width of 100, X = 90 and W = 20 keep 90..100, 10 columns.
        const int64_t L = std::max<int64_t>(std::min(X, X + W), 0);
        const int64_t T = std::max<int64_t>(std::min(Y, Y + H), 0);
        const int64_t Rt = std::min<int64_t>(std::max(X, X + W), Img.width());
        const int64_t B = std::min<int64_t>(std::max(Y, Y + H), Img.height());
        if (L >= Rt || T >= B) return QRect();
        return QRect(int(L), int(T), int(Rt - L), int(B - T));
    }

    void DrawImage(const QRectF& Dst, QImage Img, QRect Src, QPainter::CompositionMode M) {
        if (!FP) return;
        // An empty source or a zero-sized destination draws nothing.
        if (Src.isEmpty() || Dst.width() == 0 || Dst.height() == 0) return;
        if (Src != Img.rect()) Img = Img.copy(Src);
        // The image is cropped to the source, then mirrored on each axis whose destination size is
        // negative. For example, a width of -40 draws the image flipped into the normalised
        // rectangle.
        Img = Img.mirrored(Dst.width() < 0, Dst.height() < 0);
        const QRectF D = Dst.normalized();
        Mode(M);
        // A whole-pixel position at the image's own size is drawn unscaled at a point; anything
        // else is scaled into the rectangle.
        if (Whole(D.x()) && Whole(D.y()) && D.width() == Img.width() && D.height() == Img.height())
            FP->drawImage(D.topLeft().toPoint(), Img);
        else
            FP->drawImage(D, Img);
    }

    void Text(QPointF Ref, const QString& S, DWORD Options, const TRect& Box) {
        FP->setFont(FState.Font);
        QFontMetricsF FM(FState.Font);
        // An opaque option fills the record's rectangle in the background colour before the text.
        if (Options & ETO_OPAQUE) {
            FP->fillRect(QRectF(Pt(Box.Left, Box.Top), Pt(Box.Right, Box.Bottom)),
                         Qc(FState.BkColor));
        }
        // TA_BASELINE's bits cover TA_BOTTOM's, so it serves as the vertical mask. Top alignment
        // moves the baseline down by the ascent and bottom alignment moves it up by the descent.
        const UINT VA = FState.TextAlign & TA_BASELINE;
        if (VA == TA_TOP)
            Ref.ry() += FM.ascent();
        else if (VA == TA_BOTTOM)
            Ref.ry() -= FM.descent();
        // TA_CENTER's bits cover TA_RIGHT's, so it serves as the horizontal mask. The text moves
        // left by its full or half advance.
        const UINT HA = FState.TextAlign & TA_CENTER;
        const double W = FM.horizontalAdvance(S);
        if (HA == TA_RIGHT)
            Ref.rx() -= W;
        else if (HA == TA_CENTER)
            Ref.rx() -= W / 2;
        // An opaque background fills the text cell only when the record's own rectangle was not
        // already filled.
        if (FState.BkMode == OPAQUE && !(Options & ETO_OPAQUE))
            FP->fillRect(QRectF(Ref.x(), Ref.y() - FM.ascent(), W, FM.height()),
                         Qc(FState.BkColor));
        FP->setPen(QPen(Qc(FState.TextColor)));
        Mode(ModeOfRop2(FState.Rop2));
        FP->drawText(Ref, S);
    }

    QPen MakePen(DWORD Style, DWORD Width, COLORREF Color,
                 const std::vector<DWORD>& Entries) const {
        const DWORD Dash = Style & PS_STYLE_MASK;
        // A null style gives no pen, whatever its width or colour.
        if (Dash == PS_NULL) return QPen(Qt::NoPen);
        const bool Geometric = (Style & PS_TYPE_MASK) == PS_GEOMETRIC;
        QPen P(Qc(Color));
        // A geometric width is in logical units, up to 2^20. A cosmetic width is in device pixels,
        // from 1 to 64.
        if (Geometric)
            P.setWidthF(double(std::min<DWORD>(Width, 1u << 20)));
        else {
            P.setCosmetic(true);
            P.setWidthF(std::max<DWORD>(1, std::min<DWORD>(Width, 64)));
        }
        // A cosmetic pen of width 0 or 1 with no cap or join bits becomes Qt's zero-width pen,
        // which draws one pixel wide at any scale.
        if (!Geometric && Width <= 1 && (Style & PS_ENDCAP_MASK) == 0 &&
            (Style & PS_JOIN_MASK) == 0) {
            // A pen of another program: GDI's one-pixel cosmetic pen.
            P = QPen(Qc(Color), 0);
        }
        // A pen without cap bits gets round caps, and one without join bits gets round joins.
        switch (Style & PS_ENDCAP_MASK) {
        case PS_ENDCAP_FLAT:
            P.setCapStyle(Qt::FlatCap);
            break;
        case PS_ENDCAP_SQUARE:
            P.setCapStyle(Qt::SquareCap);
            break;
        default:
            P.setCapStyle(Qt::RoundCap);
            break;
        }
        switch (Style & PS_JOIN_MASK) {
        case PS_JOIN_BEVEL:
            P.setJoinStyle(Qt::BevelJoin);
            break;
        case PS_JOIN_MITER:
            P.setJoinStyle(Qt::MiterJoin);
            break;
        default:
            P.setJoinStyle(Qt::RoundJoin);
            break;
        }
        // Qt measures dash lengths in pen widths, so user entries are divided by a geometric pen's
        // width. For width 4, entries {8, 4} become {2, 1}.
        const double Unit = P.isCosmetic() ? 1.0 : (P.widthF() > 0 ? P.widthF() : 1.0);
        QList<qreal> Pattern;
        if (Dash == PS_USERSTYLE) {
            for (DWORD E : Entries)
                Pattern << std::max(1e-3, E / Unit);
            // Qt needs an even number of dash entries, so an odd list is repeated once.
            if (Pattern.size() % 2) Pattern += Pattern;
        } else if (Dash == PS_DASH)
            Pattern = {3, 1};
        else if (Dash == PS_DOT)
            Pattern = {1, 1};
        else if (Dash == PS_DASHDOT)
            Pattern = {3, 1, 1, 1};
        else if (Dash == PS_DASHDOTDOT)
            Pattern = {3, 1, 1, 1, 1, 1};
        if (!Pattern.isEmpty()) P.setDashPattern(Pattern);
        return P;
    }

    void Stock(Integer Index) {
        // Stock indices not listed here leave the state unchanged.
        switch (Index) {
        case WHITE_BRUSH:
            FState.Brush = QBrush(Qt::white);
            break;
        case LTGRAY_BRUSH:
            FState.Brush = QBrush(QColor(192, 192, 192));
            break;
        case GRAY_BRUSH:
            FState.Brush = QBrush(QColor(128, 128, 128));
            break;
        case DKGRAY_BRUSH:
            FState.Brush = QBrush(QColor(64, 64, 64));
            break;
        case BLACK_BRUSH:
            FState.Brush = QBrush(Qt::black);
            break;
        case NULL_BRUSH:
            FState.Brush = QBrush(Qt::NoBrush);
            break;
        case WHITE_PEN:
            FState.Pen = QPen(Qt::white, 0);
            break;
        case BLACK_PEN:
            FState.Pen = QPen(Qt::black, 0);
            break;
        case NULL_PEN:
            FState.Pen = QPen(Qt::NoPen);
            break;
        case SYSTEM_FONT:
        case DEFAULT_GUI_FONT:
            FState.Font = DefaultFont();
            break;
        default:
            break;
        }
    }

    const Byte* FData;
    size_t FSize;
    // The painter may be null; every drawing path checks it before use.
    QPainter* FP;
    // Maps recording device pixels to the target's pixels; it ends every transform and maps the
    // recorded clip.
    QTransform FBase;
    const QRegion* FBaseClip;
    // Divides coordinates and geometric widths while the painter's transform multiplies by it; 1
    // unless ApplyXf finds a sub-pixel scale.
    double FUnit = 1;
    TPlayState FState;
    std::vector<TPlayState> FStack;
    std::vector<TObject> FObjects;
    // Holds at most one font, set by a font comment and consumed by the next font record.
    QList<QFont> FPendingFont;
    bool FInPath = false;
    QPainterPath FPath;
};

} // namespace

ENHMETAHEADER EmfReadHeader(const Byte* Data, size_t Size) {
    // Fewer than 88 bytes cannot hold the base header, so the data is rejected before anything is
    // read.
    if (!Data || Size < 88) throw EMetafileFormat("the data is too short for a metafile header");
    TByteReader R(Data, Size);
    ENHMETAHEADER H;
    H.iType = R.U32(0);
    H.nSize = R.U32(4);
    H.rclBounds = R.Rect(8);
    H.rclFrame = R.Rect(24);
    H.dSignature = R.U32(40);
    H.nVersion = R.U32(44);
    H.nBytes = R.U32(48);
    H.nRecords = R.U32(52);
    H.nHandles = R.U16(56);
    H.sReserved = R.U16(58);
    H.nDescription = R.U32(60);
    H.offDescription = R.U32(64);
    H.nPalEntries = R.U32(68);
    H.szlDevice = TSize{R.I32(72), R.I32(76)};
    H.szlMillimeters = TSize{R.I32(80), R.I32(84)};
    // The micrometre size exists only in headers of at least 108 bytes; otherwise it keeps its
    // default.
    if (H.nSize >= 108) H.szlMicrometers = TSize{R.I32(100), R.I32(104)};
    if (H.iType != EMR_HEADER || H.dSignature != kEmfSignature)
        throw EMetafileFormat("not an enhanced metafile");
    // The header's size must be at least 88, a multiple of 4 and within nBytes.
    if (H.nSize < 88 || H.nSize % 4 || H.nSize > H.nBytes)
        throw EMetafileFormat("the header size is wrong");
    // Data past nBytes is allowed, and only nBytes are played.
    if (H.nBytes > Size) throw EMetafileFormat("the metafile is truncated");
    // Slot 0 is never handed out, so a table of 0 handles leaves no valid slot at all.
    if (H.nHandles == 0) throw EMetafileFormat("the header has no object table");
    return H;
}

QRect EmfFramePixels(const ENHMETAHEADER& H) {
    // Hundredths of a millimetre to the reference device's pixels.
    double PX = 96.0 / 2540, PY = 96.0 / 2540;
    // The frame is in hundredths of a millimetre, so pixels per unit is the device's pixels over
    // its millimetres times 100. For 1920 px over 508 mm, a frame edge at 2540 lands on 96. A
    // micrometre size, when present, replaces this.
    if (H.szlDevice.cx > 0 && H.szlMillimeters.cx > 0)
        PX = double(H.szlDevice.cx) / (H.szlMillimeters.cx * 100.0);
    if (H.szlDevice.cy > 0 && H.szlMillimeters.cy > 0)
        PY = double(H.szlDevice.cy) / (H.szlMillimeters.cy * 100.0);
    if (H.szlDevice.cx > 0 && H.szlMicrometers.cx > 0)
        PX = double(H.szlDevice.cx) / (H.szlMicrometers.cx / 10.0);
    if (H.szlDevice.cy > 0 && H.szlMicrometers.cy > 0)
        PY = double(H.szlDevice.cy) / (H.szlMicrometers.cy / 10.0);
    const TRect& F = H.rclFrame;
    // An empty frame falls back to the bounds, which are already in device pixels; invalid bounds
    // give a 1 x 1 rectangle.
    if (F.Right <= F.Left || F.Bottom <= F.Top) {
        const TRect& B = H.rclBounds;
        if (B.Right < B.Left || B.Bottom < B.Top) return QRect(0, 0, 1, 1);
        auto C = [](Integer V) { return int(std::clamp<double>(V, -kCoordLimit, kCoordLimit)); };
        return QRect(QPoint(C(B.Left), C(B.Top)), QPoint(C(B.Right), C(B.Bottom)));
    }
    auto Px = [](double V, double Scale) {
        return int(std::lround(std::clamp(V * Scale, -kCoordLimit, kCoordLimit)));
    };
    const int L = Px(F.Left, PX), T = Px(F.Top, PY), Rr = Px(F.Right, PX), B = Px(F.Bottom, PY);
    // Width and height are at least 1, so playback never divides by zero.
    return QRect(L, T, std::max(1, Rr - L), std::max(1, B - T));
}

void EmfPlay(const Byte* Data, size_t Size, QPainter* P, const QTransform& Base,
             const QRegion* BaseClip) {
    // The player is used once and discarded; a format error propagates to the caller as
    // EMetafileFormat.
    TPlayer(Data, Size, P, Base, BaseClip).Run();
}

HENHMETAFILE MetaMakeHandle(std::vector<Byte> Bits) {
    auto* H = new TGdiEnhMetaFile();
    // The handle takes the bytes by move; nothing else refers to them.
    H->Bits = std::move(Bits);
    return H;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE Mf) {
    if (!Mf) return FALSE;
    delete Mf;
    return TRUE;
}

HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE Mf, const char* FileName) {
    if (!Mf) return nullptr;
    if (FileName) {
        String Name = FileName;
        // Backslashes become slashes before the file is opened.
        std::replace(Name.begin(), Name.end(), '\\', '/');
        std::ofstream F(Name, std::ios::binary | std::ios::trunc);
        F.write(reinterpret_cast<const char*>(Mf->Bits.data()), std::streamsize(Mf->Bits.size()));
        // A failed write returns null and makes no new handle.
        if (!F) return nullptr;
    }
    // The new handle gets its own copy of the bytes.
    return MetaMakeHandle(Mf->Bits);
}

BOOL PlayEnhMetaFile(HDC DC, HENHMETAFILE Mf, const TRect* R) {
    if (!DC || !Mf || !R) return FALSE;
    try {
        const ENHMETAHEADER H = EmfReadHeader(Mf->Bits.data(), Mf->Bits.size());
        const QRect Frame = EmfFramePixels(H);
        TPoint Corners[2] = {TPoint{R->Left, R->Top}, TPoint{R->Right, R->Bottom}};
        LPtoDP(DC, Corners, 2);
        // The frame is stretched to the device rectangle of R. For a 200 x 100 frame and corners
        // (10, 10) to (410, 210), both scales are 2. Reversed corners give negative scales and
        // mirror the picture.
        const double SX = double(Corners[1].X - Corners[0].X) / Frame.width();
        const double SY = double(Corners[1].Y - Corners[0].Y) / Frame.height();
        // A zero-sized target draws nothing and still reports success.
        if (SX == 0 || SY == 0) return TRUE;
        // The transforms apply in order: the frame's corner to the origin, the scale, then the
        // target's corner.
        const QTransform Base = QTransform::fromTranslate(-Frame.left(), -Frame.top()) *
                                QTransform::fromScale(SX, SY) *
                                QTransform::fromTranslate(Corners[0].X, Corners[0].Y);
        QPainter* P = DCPainter(DC);
        if (!P) return FALSE;
        QRegion Clip;
        // The painter's current clip becomes the base clip, so playback stays inside it.
        const bool HasClip = P->hasClipping();
        if (HasClip) Clip = P->clipRegion();
        // Records drawn before a format error stay on the painter, though Run restores its state;
        // the error makes the call return FALSE.
        EmfPlay(Mf->Bits.data(), Mf->Bits.size(), P, Base, HasClip ? &Clip : nullptr);
        return TRUE;
    } catch (const EMetafileFormat&) {
        return FALSE;
    }
}

UINT GetEnhMetaFileBits(HENHMETAFILE Mf, UINT Size, Byte* Data) {
    if (!Mf) return 0;
    const UINT N = UINT(Mf->Bits.size());
    // A null buffer asks for the size; a smaller buffer returns 0 and copies nothing.
    if (!Data) return N;
    if (Size < N) return 0;
    std::memcpy(Data, Mf->Bits.data(), N);
    return N;
}

HENHMETAFILE SetEnhMetaFileBits(UINT Size, const Byte* Data) {
    if (!Data) return nullptr;
    try {
        // Playing without a painter checks every record, so a handle is made only from a metafile
        // that plays through.
        EmfPlay(Data, Size, nullptr, QTransform(), nullptr);
        const ENHMETAHEADER H = EmfReadHeader(Data, Size);
        // Only the header's nBytes are kept, so any data past them is dropped.
        return MetaMakeHandle(std::vector<Byte>(Data, Data + H.nBytes));
    } catch (const EMetafileFormat&) {
        return nullptr;
    }
}

UINT GetEnhMetaFileHeader(HENHMETAFILE Mf, UINT Size, ENHMETAHEADER* Header) {
    if (!Mf) return 0;
    // A null header asks for the size; a smaller buffer returns 0.
    if (!Header) return UINT(sizeof(ENHMETAHEADER));
    if (Size < sizeof(ENHMETAHEADER)) return 0;
    try {
        *Header = EmfReadHeader(Mf->Bits.data(), Mf->Bits.size());
    } catch (const EMetafileFormat&) {
        return 0;
    }
    return UINT(sizeof(ENHMETAHEADER));
}

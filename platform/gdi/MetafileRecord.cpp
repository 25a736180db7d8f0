// The recording DC: an image DC whose image hands the painter a paint engine that writes
// every painter call as enhanced metafile records and also draws it on the image itself,
// so that raster operations reading the destination still see what was drawn.
#include "platform/gdi/private/GdiInternal.h"
#include "platform/gdi/private/MetafileInternal.h"

#include <QGuiApplication>
#include <QPaintEngine>
#include <QScreen>
#include <QTextItem>
#include <cmath>
#include <fstream>
#include <functional>
#include <unordered_map>

namespace {

// Each object kind gets two record handle slots, so a new object can be created and selected
// before the old one is deleted. Pens use 1 and 2, brushes 3 and 4, and fonts 5 and 6.
constexpr DWORD kPenSlots[2] = {1, 2};
constexpr DWORD kBrushSlots[2] = {3, 4};
constexpr DWORD kFontSlots[2] = {5, 6};
// Handle count for the header: one more than the highest slot, 6.
constexpr Word kHandles = 7;

// Converts a logical coordinate to the integer sub-pixel units that all geometry records use, by
// multiplying by kSubPixel and rounding to nearest. NaN gives 0 and values beyond the 32-bit range
// are clamped, so the float-to-int conversion cannot overflow.
Integer Sub(double V) {
    double S = std::nearbyint(V * kSubPixel);
    // Only NaN compares unequal to itself.
    if (!(S == S)) return 0;
    return Integer(std::clamp(S, -2147483648.0, 2147483647.0));
}

// Alpha is dropped; records carry only red, green and blue.
COLORREF ColorRef(const QColor& C) {
    return RGB(Byte(C.red()), Byte(C.green()), Byte(C.blue()));
}

// A 32-bit top-down DIB header and its pixels (blue, green, red, alpha).
void WriteDib(TByteWriter& W, const QImage& Img) {
    // The header is 40 bytes. The negative height marks the rows as top-down, matching QImage's
    // scanline order, so WriteDibBits copies rows first to last without flipping.
    W.U32(40);
    W.I32(Img.width());
    W.I32(-Img.height());
    W.U16(1);
    W.U16(32);
    W.U32(0); // BI_RGB
    // Image byte size at four bytes per pixel: a 10x3 image gives 120.
    W.U32(DWORD(Img.width()) * 4 * DWORD(Img.height()));
    W.I32(3780);
    W.I32(3780);
    W.U32(0);
    W.U32(0);
}

// Each scanline is reinterpreted as QRgb words, so callers first convert to a 32-bit QRgb format
// (ARGB32, premultiplied ARGB32 or RGB32).
void WriteDibBits(TByteWriter& W, const QImage& Img) {
    for (int y = 0; y < Img.height(); ++y) {
        const auto* Row = reinterpret_cast<const QRgb*>(Img.constScanLine(y));
        for (int x = 0; x < Img.width(); ++x)
            W.U32(Row[x]);
    }
}

class TRecordEngine;

// The image of a recording DC: the painter asks it for its engine.
// Its format is one that the device context paints only through the painter (it writes the
// rows of 32-bit images directly for some shapes, which nothing could record).
class TRecordImage : public QImage {
public:
    // Starts white. The shadow painter shares these pixels (see CreateEnhMetaFile), so what it
    // draws is what raster operations on the destination read back.
    TRecordImage(int W, int H) : QImage(W, H, QImage::Format_RGBX8888) { fill(Qt::white); }
    // Set by CreateEnhMetaFile right after the engine is built; paintEngine hands it to every
    // painter that begins on this image.
    TRecordEngine* Engine = nullptr;
    QPaintEngine* paintEngine() const override;
};

// Everything one recording DC owns. It is looked up by its HDC in Recordings and freed in
// CloseEnhMetaFile.
struct TRecording {
    std::unique_ptr<TRecordImage> Image;
    QImage Shadow; // the same pixels, painted by an ordinary painter
    std::unique_ptr<TRecordEngine> Engine;
    // Collects the records; Finish adds the end record and the header.
    TEmfWriter Out;
    // When false, Frame was not given and Finish derives the frame from the drawn bounds.
    bool HasFrame = false;
    TRect Frame;
    String FileName;
};

// Maps each open recording DC to its recording. The map is allocated once and never deleted, so it
// stays valid for the life of the process.
std::unordered_map<HDC, TRecording*>& Recordings() {
    static auto* M = new std::unordered_map<HDC, TRecording*>();
    return *M;
}

// Every painter call goes twice: first to FShadow, which paints the same pixels with Qt's raster
// engine, then into records. The F* state fields mirror the painter and the F*Out fields mirror
// what the records have already set. Each Sync method writes a record only when the two differ.
class TRecordEngine : public QPaintEngine {
public:
    explicit TRecordEngine(TRecording* R) : QPaintEngine(AllFeatures), FR(R) {}

    // The device argument is ignored; drawing always goes to the recording's Shadow image.
    // Antialiasing starts off on the shadow, but a later DirtyHints update can turn it on.
    bool begin(QPaintDevice*) override {
        FShadow.begin(&FR->Shadow);
        FShadow.setRenderHint(QPainter::Antialiasing, false);
        // A new painter starts from the painter defaults.
        FPen = QPen();
        FBrush = QBrush();
        FOrigin = QPointF();
        FXf = QTransform();
        FClipOn = false;
        FClip = QRegion();
        FMode = QPainter::CompositionMode_SourceOver;
        return true;
    }
    // Only ends the shadow painter; the records stay in Out until CloseEnhMetaFile.
    bool end() override {
        FShadow.end();
        return true;
    }
    Type type() const override { return QPaintEngine::User; }

    // Copies each dirty part of the painter state into both the shadow painter and the mirrored
    // fields. Nothing is recorded here; the Sync methods write records lazily at the next draw.
    void updateState(const QPaintEngineState& S) override {
        const DirtyFlags F = S.state();
        if (F & DirtyPen) {
            FPen = S.pen();
            FShadow.setPen(FPen);
        }
        if (F & DirtyBrush) {
            FBrush = S.brush();
            FShadow.setBrush(FBrush);
        }
        if (F & DirtyBrushOrigin) {
            FOrigin = S.brushOrigin();
            FShadow.setBrushOrigin(FOrigin);
        }
        if (F & DirtyBackground) FShadow.setBackground(S.backgroundBrush());
        if (F & DirtyBackgroundMode) FShadow.setBackgroundMode(S.backgroundMode());
        // The transform is handled before the clip flags below, so a clip set in the same update
        // is mapped with the new transform.
        if (F & DirtyTransform) {
            FXf = S.transform();
            FShadow.setTransform(FXf);
        }
        // The recorded clip is kept in device space by mapping it through the current transform
        // once, so later transform changes do not move it.
        if (F & DirtyClipRegion) {
            FShadow.setClipRegion(S.clipRegion(), S.clipOperation());
            ApplyClip(FXf.map(S.clipRegion()), S.clipOperation());
        }
        if (F & DirtyClipPath) {
            FShadow.setClipPath(S.clipPath(), S.clipOperation());
            // Curves in the clip path are flattened to an integer polygon and turned into a region
            // with the path's fill rule.
            QRegion R(FXf.map(S.clipPath()).toFillPolygon().toPolygon(), S.clipPath().fillRule());
            ApplyClip(R, S.clipOperation());
        }
        // This runs after the clip region and path, so an explicit enable or disable here
        // overrides the FClipOn that ApplyClip just set.
        if (F & DirtyClipEnabled) {
            FClipOn = S.isClipEnabled();
            FShadow.setClipping(FClipOn);
        }
        // Hints, opacity, background and font affect only the shadow; no record carries them.
        if (F & DirtyHints) FShadow.setRenderHints(S.renderHints());
        if (F & DirtyCompositionMode) {
            FMode = S.compositionMode();
            FShadow.setCompositionMode(FMode);
        }
        if (F & DirtyOpacity) FShadow.setOpacity(S.opacity());
        if (F & DirtyFont) FShadow.setFont(S.font());
    }

    // Each rectangle becomes its own rectangle record, filled with the brush and outlined with the
    // pen.
    void drawRects(const QRect* Rects, int Count) override {
        FShadow.drawRects(Rects, Count);
        for (int i = 0; i < Count; ++i)
            Box(EMR_RECTANGLE, QRectF(Rects[i]), true);
    }
    void drawRects(const QRectF* Rects, int Count) override {
        FShadow.drawRects(Rects, Count);
        for (int i = 0; i < Count; ++i)
            Box(EMR_RECTANGLE, Rects[i], true);
    }
    void drawEllipse(const QRect& R) override {
        FShadow.drawEllipse(R);
        Box(EMR_ELLIPSE, QRectF(R), true);
    }
    void drawEllipse(const QRectF& R) override {
        FShadow.drawEllipse(R);
        Box(EMR_ELLIPSE, R, true);
    }
    void drawLines(const QLine* Lines, int Count) override {
        FShadow.drawLines(Lines, Count);
        for (int i = 0; i < Count; ++i)
            Line(QLineF(Lines[i]));
    }
    void drawLines(const QLineF* Lines, int Count) override {
        FShadow.drawLines(Lines, Count);
        for (int i = 0; i < Count; ++i)
            Line(Lines[i]);
    }
    void drawPoints(const QPoint* Pts, int Count) override {
        FShadow.drawPoints(Pts, Count);
        for (int i = 0; i < Count; ++i)
            Pixel(QPointF(Pts[i]));
    }
    void drawPoints(const QPointF* Pts, int Count) override {
        FShadow.drawPoints(Pts, Count);
        for (int i = 0; i < Count; ++i)
            Pixel(Pts[i]);
    }
    // Integer points are widened to a float polygon so that both overloads share one recording
    // path.
    void drawPolygon(const QPoint* Pts, int Count, PolygonDrawMode Mode) override {
        QPolygonF Poly;
        for (int i = 0; i < Count; ++i)
            Poly << QPointF(Pts[i]);
        ShadowPolygon(Poly, Mode);
        Polygon(Poly, Mode);
    }
    void drawPolygon(const QPointF* Pts, int Count, PolygonDrawMode Mode) override {
        QPolygonF Poly(QList<QPointF>(Pts, Pts + Count));
        ShadowPolygon(Poly, Mode);
        Polygon(Poly, Mode);
    }
    void drawPath(const QPainterPath& Path) override {
        FShadow.drawPath(Path);
        RecordPath(Path);
    }
    // Pixmaps are handled as images, so they are recorded as DIB records too.
    void drawPixmap(const QRectF& R, const QPixmap& Pm, const QRectF& SR) override {
        drawImage(R, Pm.toImage(), SR, Qt::AutoColor);
    }
    void drawImage(const QRectF& R, const QImage& Img, const QRectF& SR,
                   Qt::ImageConversionFlags Flags) override {
        FShadow.drawImage(R, Img, SR, Flags);
        Image(R, Img, SR);
    }
    // The shadow draws the item's text with the item's own font; Text records it with the same
    // font and the pen colour.
    void drawTextItem(const QPointF& P, const QTextItem& Ti) override {
        FShadow.setFont(Ti.font());
        FShadow.drawText(P, Ti.text());
        Text(P, Ti);
    }

private:
    // Combines a device-space clip into FClip the way the painter does. NoClip clears it and
    // ReplaceClip takes the new region. IntersectClip intersects with the current region, or just
    // takes the new one if clipping was off.
    void ApplyClip(const QRegion& Device, Qt::ClipOperation Op) {
        switch (Op) {
        case Qt::NoClip:
            FClipOn = false;
            FClip = QRegion();
            break;
        case Qt::ReplaceClip:
            FClipOn = true;
            FClip = Device;
            break;
        case Qt::IntersectClip:
            FClip = FClipOn ? FClip.intersected(Device) : Device;
            FClipOn = true;
            break;
        }
    }

    // Replays a polygon on the shadow with the painter call that matches the mode. Every mode
    // other than polyline, convex and winding draws with odd-even fill.
    void ShadowPolygon(const QPolygonF& Poly, PolygonDrawMode Mode) {
        if (Mode == PolylineMode)
            FShadow.drawPolyline(Poly);
        else if (Mode == ConvexMode)
            FShadow.drawConvexPolygon(Poly);
        else
            FShadow.drawPolygon(Poly, Mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }

    // ---- state as records -------------------------------------------------------------

    void SyncXf() {
        // Records hold coordinates multiplied by kSubPixel, so the recorded world transform
        // divides its linear part by kSubPixel to undo that. The translation stays unscaled
        // because it is added after the product. For example, a logical x of 3 is written as
        // 3·kSubPixel and maps back to 3·m11 + dx.
        if (FXfDone && FXfOut == FXf) return;
        FXfOut = FXf;
        FXfDone = true;
        TByteWriter& W = FR->Out.W;
        size_t Pos = FR->Out.Begin(EMR_SETWORLDTRANSFORM);
        W.F32(float(FXf.m11() / kSubPixel));
        W.F32(float(FXf.m12() / kSubPixel));
        W.F32(float(FXf.m21() / kSubPixel));
        W.F32(float(FXf.m22() / kSubPixel));
        W.F32(float(FXf.dx()));
        W.F32(float(FXf.dy()));
        FR->Out.End(Pos);
    }

    void SyncClip() {
        // The clip is rewritten when its on/off state changes, or, while it is on, when the region
        // changes. While it is off, region differences are ignored.
        if (FClipDone && FClipOnOut == FClipOn && (!FClipOn || FClipOut == FClip)) return;
        FClipDone = true;
        FClipOnOut = FClipOn;
        FClipOut = FClip;
        TByteWriter& W = FR->Out.W;
        size_t Pos = FR->Out.Begin(EMR_EXTSELECTCLIPRGN);
        // An empty region combined with RGN_COPY resets the clip to none.
        if (!FClipOn) {
            W.U32(0);
            W.U32(RGN_COPY);
        } else {
            const QRect B = FClip.boundingRect();
            // The region data size is a 32-byte header plus 16 bytes per rectangle, so three
            // rectangles give 80.
            W.U32(DWORD(32 + 16 * FClip.rectCount()));
            W.U32(RGN_COPY);
            W.U32(32);
            W.U32(1);
            W.U32(DWORD(FClip.rectCount()));
            W.U32(DWORD(16 * FClip.rectCount()));
            // QRect right and bottom are inclusive while these rectangles are exclusive, hence the
            // +1. QRect(0, 0, 10, 5) has right 9 and bottom 4 and is written as 0, 0, 10, 5.
            W.Rect(TRect{B.left(), B.top(), B.right() + 1, B.bottom() + 1});
            for (const QRect& R : FClip)
                W.Rect(TRect{R.left(), R.top(), R.right() + 1, R.bottom() + 1});
        }
        FR->Out.End(Pos);
    }

    // Maps the composition mode to the mix that pen and brush records use. Any mode not listed
    // below, SourceOver included, records as plain copy. The first call always writes, since
    // FModeDone starts false.
    void SyncMode() {
        if (FModeDone && FModeOut == FMode) return;
        FModeDone = true;
        FModeOut = FMode;
        using CM = QPainter::CompositionMode;
        Integer R2 = R2_COPYPEN;
        switch (FMode) {
        case CM::RasterOp_SourceXorDestination:
            R2 = R2_XORPEN;
            break;
        case CM::RasterOp_NotSourceXorDestination:
            R2 = R2_NOTXORPEN;
            break;
        case CM::RasterOp_SourceAndDestination:
            R2 = R2_MASKPEN;
            break;
        case CM::RasterOp_SourceOrDestination:
            R2 = R2_MERGEPEN;
            break;
        case CM::RasterOp_NotSource:
            R2 = R2_NOTCOPYPEN;
            break;
        case CM::RasterOp_NotDestination:
            R2 = R2_NOT;
            break;
        case CM::RasterOp_NotSourceAndNotDestination:
            R2 = R2_NOTMERGEPEN;
            break;
        case CM::RasterOp_NotSourceOrNotDestination:
            R2 = R2_NOTMASKPEN;
            break;
        case CM::RasterOp_NotSourceAndDestination:
            R2 = R2_MASKNOTPEN;
            break;
        case CM::RasterOp_SourceAndNotDestination:
            R2 = R2_MASKPENNOT;
            break;
        case CM::RasterOp_NotSourceOrDestination:
            R2 = R2_MERGENOTPEN;
            break;
        case CM::RasterOp_SourceOrNotDestination:
            R2 = R2_MERGEPENNOT;
            break;
        case CM::CompositionMode_Clear:
            R2 = R2_BLACK;
            break;
        case CM::CompositionMode_Destination:
            R2 = R2_NOP;
            break;
        default:
            break;
        }
        FR->Out.Simple(EMR_SETROP2, {DWORD(R2)});
    }

    // Creates the new object in the slot not in use, selects it, then deletes the previous one, so
    // an object is never deleted while it is selected. Current is -1 before the first object and
    // then alternates: -1, 0, 1, 0, and so on.
    void Select(const DWORD (&Slots)[2], Integer& Current, const std::function<void(DWORD)>& Create) {
        const Integer Next = Current < 0 ? 0 : 1 - Current;
        Create(Slots[Next]);
        FR->Out.Simple(EMR_SELECTOBJECT, {Slots[Next]});
        if (Current >= 0) FR->Out.Simple(EMR_DELETEOBJECT, {Slots[Current]});
        Current = Next;
    }

    void SyncPen() {
        // Records the pen only when none has been selected yet or it differs from the last one
        // written.
        if (FPenSlot >= 0 && FPenOut == FPen) return;
        FPenOut = FPen;
        Select(kPenSlots, FPenSlot, [&](DWORD Slot) {
            TByteWriter& W = FR->Out.W;
            size_t Pos = FR->Out.Begin(EMR_EXTCREATEPEN);
            DWORD Style = PS_GEOMETRIC;
            DWORD Width = 0;
            std::vector<DWORD> Entries;
            if (FPen.style() == Qt::NoPen) {
                Style = PS_NULL;
            } else {
                // A cosmetic pen's width is in device pixels, rounded and at least 1. A geometric
                // width is in sub-pixel units like the coordinates, so the world transform scales
                // it. A cosmetic width of 2.4 gives 2, a cosmetic 0 gives 1, and a geometric 0
                // stays 0.
                if (FPen.isCosmetic()) {
                    Style = PS_COSMETIC;
                    Width = DWORD(std::max(1.0, std::nearbyint(FPen.widthF())));
                } else {
                    Width = DWORD(std::max<Integer>(0, Sub(FPen.widthF())));
                }
                // Any cap not listed maps to a round cap, and any join not listed maps to a miter
                // join.
                switch (FPen.capStyle()) {
                case Qt::FlatCap:
                    Style |= PS_ENDCAP_FLAT;
                    break;
                case Qt::SquareCap:
                    Style |= PS_ENDCAP_SQUARE;
                    break;
                default:
                    Style |= PS_ENDCAP_ROUND;
                    break;
                }
                switch (FPen.joinStyle()) {
                case Qt::BevelJoin:
                    Style |= PS_JOIN_BEVEL;
                    break;
                case Qt::RoundJoin:
                    Style |= PS_JOIN_ROUND;
                    break;
                default:
                    Style |= PS_JOIN_MITER;
                    break;
                }
                // Qt dash lengths are multiples of the pen width. For geometric pens they become
                // sub-pixel lengths, with width 0 counted as 1: width 2 and pattern {4, 2} give
                // 8·kSubPixel and 4·kSubPixel. Cosmetic entries are used as device pixels as they
                // are. Every entry is at least 1.
                if (FPen.style() != Qt::SolidLine) {
                    Style |= PS_USERSTYLE;
                    const double Unit = FPen.isCosmetic()
                                            ? 1.0
                                            : (FPen.widthF() > 0 ? FPen.widthF() : 1.0) * kSubPixel;
                    for (qreal D : FPen.dashPattern())
                        Entries.push_back(DWORD(std::max(1.0, std::nearbyint(D * Unit))));
                }
            }
            // The slot, then four zero offset and size fields because no bitmap follows, then
            // style, width, brush style, colour, hatch and the dash entry count.
            W.U32(Slot);
            W.U32(0);
            W.U32(0);
            W.U32(0);
            W.U32(0); // no bitmap
            W.U32(Style);
            W.U32(Width);
            // The stroke is always recorded as a solid colour, whatever QBrush the pen holds.
            W.U32(BS_SOLID);
            W.U32(ColorRef(FPen.color()));
            W.U32(0);
            W.U32(DWORD(Entries.size()));
            for (DWORD E : Entries)
                W.U32(E);
            FR->Out.End(Pos);
        });
    }

    void SyncBrush() {
        // Same lazy rule as SyncPen. A texture becomes a DIB pattern brush and NoBrush a null
        // brush. Every other style, gradients and hatches included, becomes a solid brush of the
        // brush colour.
        if (FBrushSlot >= 0 && FBrushOut == FBrush) return;
        FBrushOut = FBrush;
        Select(kBrushSlots, FBrushSlot, [&](DWORD Slot) {
            TByteWriter& W = FR->Out.W;
            if (FBrush.style() == Qt::TexturePattern) {
                // Converted so that WriteDibBits reads 32-bit QRgb rows.
                QImage Tile = FBrush.textureImage().convertToFormat(QImage::Format_ARGB32);
                size_t Pos = FR->Out.Begin(EMR_CREATEDIBPATTERNBRUSHPT);
                W.U32(Slot);
                W.U32(0); // DIB_RGB_COLORS
                W.U32(32);
                W.U32(40); // header offset and size
                // The header begins at byte 32, which is the count written so far (8 for type and
                // size plus six 4-byte fields). The pixels follow the 40-byte header at 32 + 40 =
                // 72.
                W.U32(72);
                W.U32(DWORD(Tile.width() * 4 * Tile.height()));
                WriteDib(W, Tile);
                WriteDibBits(W, Tile);
                FR->Out.End(Pos);
                return;
            }
            size_t Pos = FR->Out.Begin(EMR_CREATEBRUSHINDIRECT);
            W.U32(Slot);
            W.U32(FBrush.style() == Qt::NoBrush ? BS_NULL : BS_SOLID);
            W.U32(ColorRef(FBrush.color()));
            W.U32(0);
            FR->Out.End(Pos);
        });
        // The brush origin is written in whole pixels, not sub-pixel units, rounded with lround;
        // 2.5 gives 3.
        if (!FOriginDone || FOriginOut != FOrigin) {
            FOriginDone = true;
            FOriginOut = FOrigin;
            FR->Out.Simple(EMR_SETBRUSHORGEX, {DWORD(Integer(std::lround(FOrigin.x()))),
                                               DWORD(Integer(std::lround(FOrigin.y())))});
        }
    }

    // FFillOut starts at 0, which is neither WINDING nor ALTERNATE, so the first filled shape
    // always records its fill mode.
    void SyncFill(Qt::FillRule Rule) {
        const Integer Mode = Rule == Qt::WindingFill ? WINDING : ALTERNATE;
        if (FFillOut == Mode) return;
        FFillOut = Mode;
        FR->Out.Simple(EMR_SETPOLYFILLMODE, {DWORD(Mode)});
    }

    // Brings the transform, clip and mix up to date before any drawing record; every primitive
    // calls it first.
    void Common() {
        SyncXf();
        SyncClip();
        SyncMode();
    }

    // Device bounds of a logical rectangle drawn with the current pen: a one-pixel outline
    // covers the right and bottom edge too, a wider pen half its width on each side.
    void Bounds(const QRectF& Logical, bool WithPen) {
        QRectF D = FXf.mapRect(Logical.normalized());
        if (WithPen && FPen.style() != Qt::NoPen) {
            // The pen widens the box by its device width: a cosmetic width as it is, a geometric
            // width scaled by the larger axis scale. A width of 2 under a 1.5x scale gives 3, so
            // the box grows by 1.5 on each side.
            const double Pw = FPen.isCosmetic() ? FPen.widthF()
                                                : FPen.widthF() * std::max(std::fabs(FXf.m11()),
                                                                           std::fabs(FXf.m22()));
            if (Pw <= 1)
                D.adjust(0, 0, 1, 1);
            else
                D.adjust(-Pw / 2, -Pw / 2, Pw / 2, Pw / 2);
        }
        // Bounds are cut to the clip's bounding box, since nothing outside the clip can be drawn.
        if (FClipOn) D = D.intersected(QRectF(FClip.boundingRect()));
        FR->Out.AddBounds(D);
    }

    // Writes the device-space bounds that many records begin with, using QRect's inclusive
    // corners. A logical rectangle 10 wide from 0 under the identity transform gives left 0 and
    // right 9.
    void WriteBoundsRect(const QRectF& Logical) {
        QRect D = FXf.mapRect(Logical.normalized()).toAlignedRect();
        FR->Out.W.Rect(TRect{D.left(), D.top(), D.right(), D.bottom()});
    }

    // ---- primitives --------------------------------------------------------------------

    void Box(DWORD Type, const QRectF& R, bool Shape) {
        Common();
        // Pen and brush are both synced because rectangle and ellipse records outline with one and
        // fill with the other.
        SyncPen();
        SyncBrush();
        size_t Pos = FR->Out.Begin(Type);
        // QRectF right() is x + width, so a 0,0,10,10 rectangle is written as 0, 0, 10·kSubPixel,
        // 10·kSubPixel.
        FR->Out.W.Rect(TRect{Sub(R.left()), Sub(R.top()), Sub(R.right()), Sub(R.bottom())});
        FR->Out.End(Pos);
        Bounds(R, Shape);
    }

    void Line(const QLineF& L) {
        // A line is a move followed by a line-to; no brush is involved.
        Common();
        SyncPen();
        FR->Out.Simple(EMR_MOVETOEX, {DWORD(Sub(L.x1())), DWORD(Sub(L.y1()))});
        FR->Out.Simple(EMR_LINETO, {DWORD(Sub(L.x2())), DWORD(Sub(L.y2()))});
        Bounds(QRectF(L.p1(), L.p2()), true);
    }

    void Pixel(const QPointF& P) {
        // The pixel takes the pen colour without syncing the pen object. Its bounds are a 1x1
        // logical square at the point.
        Common();
        FR->Out.Simple(EMR_SETPIXELV,
                       {DWORD(Sub(P.x())), DWORD(Sub(P.y())), ColorRef(FPen.color())});
        Bounds(QRectF(P, QSizeF(1, 1)), false);
    }

    // Shared layout for polylines, polygons and path runs: device bounds, the point count, then
    // each point in sub-pixel units.
    void Points(DWORD Type, const QPolygonF& Poly) {
        TByteWriter& W = FR->Out.W;
        size_t Pos = FR->Out.Begin(Type);
        WriteBoundsRect(Poly.boundingRect());
        W.U32(DWORD(Poly.size()));
        for (const QPointF& Pt : Poly) {
            W.I32(Sub(Pt.x()));
            W.I32(Sub(Pt.y()));
        }
        FR->Out.End(Pos);
    }

    void Polygon(const QPolygonF& Poly, PolygonDrawMode Mode) {
        // An empty polygon writes nothing, not even pending state.
        if (Poly.isEmpty()) return;
        Common();
        SyncPen();
        // A polyline is only stroked, so brush and fill mode are left as they are.
        if (Mode == PolylineMode) {
            Points(EMR_POLYLINE, Poly);
        } else {
            SyncBrush();
            SyncFill(Mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
            Points(EMR_POLYGON, Poly);
        }
        Bounds(Poly.boundingRect(), true);
    }

    // Records a path as a bracket of figure records followed by one stroke and/or fill record.
    // Consecutive line-to elements are gathered into one polyline-to run and curve elements into
    // one bezier-to run. A run is flushed when the element kind changes, at each new figure and at
    // the end.
    void RecordPath(const QPainterPath& Path) {
        const bool Stroke = FPen.style() != Qt::NoPen, Fill = FBrush.style() != Qt::NoBrush;
        // A path with nothing to stroke or fill writes no records.
        if (Path.isEmpty() || (!Stroke && !Fill)) return;
        Common();
        SyncPen();
        SyncBrush();
        SyncFill(Path.fillRule());
        FR->Out.Simple(EMR_BEGINPATH, {});
        QPolygonF Run; // pending line or curve points
        DWORD RunType = 0;
        auto Flush = [&] {
            if (!Run.isEmpty()) Points(RunType, Run);
            Run.clear();
        };
        QPointF Start, Last;
        // Counts the points of the current figure: 1 after a move, plus one for each line end or
        // curve data point.
        int InFigure = 0;
        // A figure that ends at its start is closed. For example, addRect(0, 0, 10, 10) gives a
        // move and four line-tos back to the start, so InFigure is 5 and a close-figure record
        // follows.
        auto CloseIfBack = [&] {
            if (InFigure > 1 && Last == Start) {
                Flush();
                FR->Out.Simple(EMR_CLOSEFIGURE, {});
            }
        };
        for (int i = 0; i < Path.elementCount(); ++i) {
            const QPainterPath::Element E = Path.elementAt(i);
            switch (E.type) {
            case QPainterPath::MoveToElement:
                // Pending points must be written before the next figure's move record.
                Flush();
                CloseIfBack();
                FR->Out.Simple(EMR_MOVETOEX, {DWORD(Sub(E.x)), DWORD(Sub(E.y))});
                Start = Last = QPointF(E.x, E.y);
                InFigure = 1;
                break;
            case QPainterPath::LineToElement:
                if (RunType != EMR_POLYLINETO) {
                    Flush();
                    RunType = EMR_POLYLINETO;
                }
                Run << QPointF(E.x, E.y);
                Last = QPointF(E.x, E.y);
                ++InFigure;
                break;
            // Qt stores a cubic segment as one CurveTo element for the first control point, then
            // two CurveToData elements for the second control point and the end. Each segment
            // therefore adds three points to the bezier run, and only the data elements advance
            // Last and InFigure.
            case QPainterPath::CurveToElement:
                if (RunType != EMR_POLYBEZIERTO) {
                    Flush();
                    RunType = EMR_POLYBEZIERTO;
                }
                Run << QPointF(E.x, E.y);
                break;
            case QPainterPath::CurveToDataElement:
                Run << QPointF(E.x, E.y);
                Last = QPointF(E.x, E.y);
                ++InFigure;
                break;
            }
        }
        Flush();
        CloseIfBack();
        FR->Out.Simple(EMR_ENDPATH, {});
        // A pen alone strokes, a brush alone fills, and both together do both.
        const DWORD Op = Stroke && Fill ? EMR_STROKEANDFILLPATH
                         : Fill         ? EMR_FILLPATH
                                        : EMR_STROKEPATH;
        size_t Pos = FR->Out.Begin(Op);
        // The closing record carries only the path's device bounds.
        WriteBoundsRect(Path.boundingRect());
        FR->Out.End(Pos);
        Bounds(Path.boundingRect(), Stroke);
    }

    // Copies the visible part of the source (the source rectangle rounded outward and cut to the
    // image) and records it. An image with alpha drawn with SourceOver becomes an alpha-blend
    // record with premultiplied pixels. Anything else becomes a stretch record whose raster code
    // follows the composition mode, with alpha dropped.
    void Image(const QRectF& R, const QImage& Src, const QRectF& SR) {
        if (Src.isNull() || R.isEmpty()) return;
        QRect SubR = SR.toAlignedRect().intersected(Src.rect());
        if (SubR.isEmpty()) return;
        QImage Img = Src.copy(SubR);
        Common();
        using CM = QPainter::CompositionMode;
        const bool Blend = Img.hasAlphaChannel() && FMode == CM::CompositionMode_SourceOver;
        TByteWriter& W = FR->Out.W;
        if (Blend) {
            Img = Img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            size_t Pos = FR->Out.Begin(EMR_ALPHABLEND);
            WriteBoundsRect(R);
            // Destination position and size in sub-pixel units, which the world transform undoes
            // like all other coordinates.
            W.I32(Sub(R.x()));
            W.I32(Sub(R.y()));
            W.I32(Sub(R.width()));
            W.I32(Sub(R.height()));
            // The blend function packed into one word: the source-over operation in the low byte,
            // constant alpha 255 in the third byte and the per-pixel alpha flag in the top byte.
            W.U32(DWORD(AC_SRC_OVER) | (DWORD(255) << 16) | (DWORD(AC_SRC_ALPHA) << 24));
            W.I32(0);
            W.I32(0);
            // An identity source transform as six floats, followed by the background colour and
            // usage words.
            W.F32(1);
            W.F32(0);
            W.F32(0);
            W.F32(1);
            W.F32(0);
            W.F32(0);
            W.U32(0);
            W.U32(0);
            // The header starts at byte 108, the count written from the record start so far. The
            // pixels follow the 40-byte header at 108 + 40 = 148.
            W.U32(108);
            W.U32(40);
            W.U32(148);
            W.U32(DWORD(Img.width() * 4 * Img.height()));
            W.I32(Img.width());
            W.I32(Img.height());
            WriteDib(W, Img);
            WriteDibBits(W, Img);
            FR->Out.End(Pos);
        } else {
            Img = Img.convertToFormat(QImage::Format_RGB32);
            DWORD Rop = SRCCOPY;
            // Only these four modes have a raster code here; every other mode copies.
            switch (FMode) {
            case CM::RasterOp_SourceXorDestination:
                Rop = SRCINVERT;
                break;
            case CM::RasterOp_SourceAndDestination:
                Rop = SRCAND;
                break;
            case CM::RasterOp_SourceOrDestination:
                Rop = SRCPAINT;
                break;
            case CM::RasterOp_NotSource:
                Rop = NOTSRCCOPY;
                break;
            default:
                break;
            }
            size_t Pos = FR->Out.Begin(EMR_STRETCHDIBITS);
            WriteBoundsRect(R);
            W.I32(Sub(R.x()));
            W.I32(Sub(R.y()));
            W.I32(0);
            W.I32(0);
            W.I32(Img.width());
            W.I32(Img.height());
            // 80 bytes precede the header, so the pixels start at 80 + 40 = 120.
            W.U32(80);
            W.U32(40);
            W.U32(120);
            W.U32(DWORD(Img.width() * 4 * Img.height()));
            W.U32(0); // DIB_RGB_COLORS
            W.U32(Rop);
            W.I32(Sub(R.width()));
            W.I32(Sub(R.height()));
            WriteDib(W, Img);
            WriteDibBits(W, Img);
            FR->Out.End(Pos);
        }
        // Images do not use the pen, so the bounds are the destination box alone.
        Bounds(R, false);
    }

    // A changed font is written twice: first a comment record holding Qt's full description plus
    // kerning and hinting, then a font object. Colour, alignment and background mode are set on
    // first use, then the string is written with per-character advances.
    void Text(const QPointF& P, const QTextItem& Ti) {
        const QString S = Ti.text();
        if (S.isEmpty()) return;
        Common();
        const QFont F = Ti.font();
        if (FFontSlot < 0 || FFontOut != F) {
            FFontOut = F;
            // The exact font description, for players of this platform.
            const QByteArray Desc =
                (F.toString() +
                 QStringLiteral(";%1;%2").arg(int(F.kerning())).arg(int(F.hintingPreference())))
                    .toUtf8();
            size_t Pos = FR->Out.Begin(EMR_GDICOMMENT);
            // The comment size counts the 4-byte kCommentFont identifier plus the description
            // bytes.
            FR->Out.W.U32(DWORD(4 + Desc.size()));
            FR->Out.W.U32(kCommentFont);
            FR->Out.W.Bytes(Desc.constData(), size_t(Desc.size()));
            FR->Out.End(Pos);
                Select(kFontSlots, FFontSlot, [&](DWORD Slot) {
                TByteWriter& W = FR->Out.W;
                size_t Pos2 = FR->Out.Begin(EMR_EXTCREATEFONTINDIRECTW);
                W.U32(Slot);
                // Pixel size wins; otherwise points are converted at 96 per inch, so 12 pt gives
                // 16 px. The negative height asks for character height rather than cell height.
                const int Px =
                    F.pixelSize() > 0 ? F.pixelSize() : int(std::lround(F.pointSizeF() * 96 / 72));
                W.I32(-Sub(Px));
                W.I32(0);
                W.I32(0);
                W.I32(0);
                W.I32(F.weight());
                W.U8(F.italic());
                W.U8(F.underline());
                W.U8(F.strikeOut());
                W.U8(DEFAULT_CHARSET);
                W.U8(OUT_TT_PRECIS);
                W.U8(CLIP_DEFAULT_PRECIS);
                W.U8(F.styleStrategy() & QFont::NoAntialias ? NONANTIALIASED_QUALITY
                                                            : ANTIALIASED_QUALITY);
                W.U8(DEFAULT_PITCH);
                // Truncated to leave room for a terminating zero. The loop always writes exactly
                // LF_FACESIZE UTF-16 units, padded with zeros.
                const QString Family = F.family().left(LF_FACESIZE - 1);
                for (int i = 0; i < LF_FACESIZE; ++i)
                    W.U16(i < Family.size() ? Family.at(i).unicode() : 0);
                FR->Out.End(Pos2);
            });
        }
        const COLORREF C = ColorRef(FPen.color());
        // Alignment and transparent background are written once per engine. The text colour is the
        // pen colour and is rewritten whenever it changes.
        if (!FTextDone || FTextColor != C) {
            if (!FTextDone) {
                FR->Out.Simple(EMR_SETTEXTALIGN, {TA_BASELINE | TA_LEFT});
                FR->Out.Simple(EMR_SETBKMODE, {DWORD(TRANSPARENT)});
            }
            FTextDone = true;
            FTextColor = C;
            FR->Out.Simple(EMR_SETTEXTCOLOR, {C});
        }
        QFontMetricsF FM(F);
        // The text bounds are the string's bounding box placed at the baseline origin P, in
        // logical units.
        const QRectF Logical = FM.boundingRect(S).translated(P);
        TByteWriter& W = FR->Out.W;
        size_t Pos = FR->Out.Begin(EMR_EXTTEXTOUTW);
        WriteBoundsRect(Logical);
        W.U32(2); // GM_ADVANCED
        // Zero scale factors.
        W.F32(0);
        W.F32(0);
        W.I32(Sub(P.x()));
        W.I32(Sub(P.y()));
        const DWORD N = DWORD(S.size());
        // 76 is the byte count from the record start to the string: 8 header, 16 bounds, 4 mode, 8
        // scales, 8 reference point, 4 count, 4 offset, 4 options, 16 rectangle and 4 for the
        // advances offset. The string is padded to 4 bytes, so 3 characters use 6 bytes rounded up
        // to 8 and the advances start at 84.
        const DWORD StrOff = 76, StrBytes = (N * 2 + 3) & ~3u;
        W.U32(N);
        W.U32(StrOff);
        W.U32(0);
        // An empty rectangle with options 0: no clip box and no opaque box.
        W.Rect(TRect{0, 0, -1, -1});
        W.U32(StrOff + StrBytes);
        for (QChar Ch : S)
            W.U16(Ch.unicode());
        W.Pad4();
        // Each advance is the difference of rounded cumulative positions, so rounding errors do
        // not add up and the advances always sum to Sub of the total width. Each character is
        // measured alone, without pair kerning.
        double X = 0;
        for (int i = 0; i < S.size(); ++i) {
            const double Next = X + FM.horizontalAdvance(S.at(i));
            W.I32(Sub(Next) - Sub(X));
            X = Next;
        }
        FR->Out.End(Pos);
        Bounds(Logical, false);
    }

    // The recording that owns this engine.
    TRecording* FR;
    // Paints the recording's Shadow image between begin and end.
    QPainter FShadow;
    // What the painter holds now.
    QPen FPen;
    QBrush FBrush;
    QPointF FOrigin;
    QTransform FXf;
    bool FClipOn = false;
    QRegion FClip;
    QPainter::CompositionMode FMode = QPainter::CompositionMode_SourceOver;
    // What the records hold so far.
    QPen FPenOut;
    // -1 means no object of this kind has been selected yet; otherwise it is the index into
    // kPenSlots, kBrushSlots or kFontSlots.
    Integer FPenSlot = -1;
    QBrush FBrushOut;
    Integer FBrushSlot = -1;
    QFont FFontOut;
    Integer FFontSlot = -1;
    bool FOriginDone = false;
    QPointF FOriginOut;
    bool FXfDone = false;
    QTransform FXfOut;
    bool FClipDone = false, FClipOnOut = false;
    QRegion FClipOut;
    bool FModeDone = false;
    QPainter::CompositionMode FModeOut = QPainter::CompositionMode_SourceOver;
    // The last recorded fill mode, 0 before any.
    Integer FFillOut = 0;
    // Whether text alignment and background mode have been written.
    bool FTextDone = false;
    COLORREF FTextColor = 0;
};

// Returns the engine attached by CreateEnhMetaFile.
QPaintEngine* TRecordImage::paintEngine() const {
    return Engine;
}

// Picks the recording size when no frame is given: the reference DC's resolution if both sides
// exceed 1, else the primary screen size, else 1280x1024.
TSize ReferenceSize(HDC Ref) {
    if (Ref) {
        TSize S{GetDeviceCaps(Ref, HORZRES), GetDeviceCaps(Ref, VERTRES)};
        if (S.cx > 1 && S.cy > 1) return S;
    }
    const QScreen* Screen = QGuiApplication::primaryScreen();
    return Screen ? TSize{Screen->size().width(), Screen->size().height()} : TSize{1280, 1024};
}

} // namespace

// ---------------------------------------------------------------------------------------
// Writer

TEmfWriter::TEmfWriter() {
    // Reserves room for the header, which Finish writes last once sizes and bounds are known.
    W.Data.resize(kEmfHeaderSize);
}

// Writes the type and a zero size placeholder; the returned start offset must be passed to End.
size_t TEmfWriter::Begin(DWORD Type) {
    size_t Pos = W.Size();
    W.U32(Type);
    W.U32(0);
    return Pos;
}

// Pads the record to 4 bytes, patches its size and counts it for the header.
void TEmfWriter::End(size_t Pos) {
    W.Pad4();
    W.Put32At(Pos + 4, DWORD(W.Size() - Pos));
    ++FRecords;
}

// A record made only of 32-bit values; a move with x and y is type, size, x, y, so 16 bytes.
void TEmfWriter::Simple(DWORD Type, std::initializer_list<DWORD> Values) {
    size_t Pos = Begin(Type);
    for (DWORD V : Values)
        W.U32(V);
    End(Pos);
}

// Accumulates device bounds as integer pixels with inclusive corners: (0.5, 0.5)-(10.2, 3.0)
// becomes left 0, top 0, right 10, bottom 2. Values are clamped to ±1e9 so the int conversion
// stays in range, and empty rectangles are skipped.
void TEmfWriter::AddBounds(const QRectF& D) {
    if (D.isEmpty()) return;
    QRect R(
        QPoint(int(std::floor(std::max(D.left(), -1e9))), int(std::floor(std::max(D.top(), -1e9)))),
        QPoint(int(std::ceil(std::min(D.right(), 1e9))) - 1,
               int(std::ceil(std::min(D.bottom(), 1e9))) - 1));
    if (R.isEmpty()) return;
    FBounds = FHasBounds ? FBounds.united(R) : R;
    FHasBounds = true;
}

std::vector<Byte> TEmfWriter::Finish(const TRect* Frame, TSize Device, Word Handles) {
    size_t Pos = Begin(EMR_EOF);
    // No palette entries. The offset 16 and the trailing size 20 describe this record itself: 8
    // bytes of type and size plus three 4-byte words is 20.
    W.U32(0);
    W.U32(16);
    W.U32(20);
    End(Pos);
    // With nothing drawn, the bounds are the empty 0,0,-1,-1.
    TRect Bounds = FHasBounds
                       ? TRect{FBounds.left(), FBounds.top(), FBounds.right(), FBounds.bottom()}
                       : TRect{0, 0, -1, -1};
    TRect Fr;
    if (Frame)
        Fr = *Frame;
    else if (FHasBounds)
        Fr = TRect{MulDiv(Bounds.Left, 2540, 96), MulDiv(Bounds.Top, 2540, 96),
                   MulDiv(Bounds.Right + 1, 2540, 96), MulDiv(Bounds.Bottom + 1, 2540, 96)};
    TByteWriter H;
    H.U32(EMR_HEADER);
    H.U32(kEmfHeaderSize);
    H.Rect(Bounds);
    H.Rect(Fr);
    H.U32(kEmfSignature);
    H.U32(0x10000);
    // The recorded size is the whole stream, end record included.
    H.U32(DWORD(W.Size()));
    H.U32(FRecords);
    H.U16(Handles);
    H.U16(0);
    H.U32(0);
    H.U32(0);
    H.U32(0);
    H.I32(Device.cx);
    H.I32(Device.cy);
    // Device size in millimetres at 96 pixels per inch, so 1920 pixels gives 508; the two fields
    // below give the same size in micrometres, 508000.
    H.I32(MulDiv(Device.cx, 254, 960));
    H.I32(MulDiv(Device.cy, 254, 960));
    H.U32(0);
    H.U32(0);
    H.U32(0);
    H.I32(MulDiv(Device.cx, 254000, 960));
    H.I32(MulDiv(Device.cy, 254000, 960));
    // Overwrites the bytes that the constructor reserved.
    std::copy(H.Data.begin(), H.Data.end(), W.Data.begin());
    return std::move(W.Data);
}

// ---------------------------------------------------------------------------------------
// API

HDC CreateEnhMetaFile(HDC RefDC, const char* FileName, const TRect* Frame, const char*) {
    // When a frame is given, its size in hundredths of a millimetre sets the pixel size at 96 per
    // inch, clamped to 1..8192; a frame 2540 wide gives 96 pixels. The description argument is
    // unused.
    auto* R = new TRecording();
    TSize Size = ReferenceSize(RefDC);
    if (Frame) {
        R->HasFrame = true;
        R->Frame = *Frame;
        Size = TSize{std::clamp(MulDiv(std::abs(Frame->Right - Frame->Left), 96, 2540), 1, 8192),
                     std::clamp(MulDiv(std::abs(Frame->Bottom - Frame->Top), 96, 2540), 1, 8192)};
    }
    if (FileName) R->FileName = FileName;
    R->Image = std::make_unique<TRecordImage>(Size.cx, Size.cy);
    // Shadow wraps the same pixel buffer without copying it, so Image must outlive it; the
    // recording owns both.
    R->Shadow = QImage(R->Image->bits(), Size.cx, Size.cy, R->Image->bytesPerLine(),
                       QImage::Format_RGBX8888);
    R->Engine = std::make_unique<TRecordEngine>(R);
    // The engine is attached before the DC is created, so any painter started on the image gets
    // it.
    R->Image->Engine = R->Engine.get();
    HDC DC = CreateImageDC(R->Image.get());
    // Registered by DC so that CloseEnhMetaFile can find it and free it.
    Recordings()[DC] = R;
    return DC;
}

// Deregisters the recording, flushes and deletes its DC, then builds the metafile bytes with the
// frame if one was given. With a file name the bytes are also written to that file. An unknown DC
// or a failed write returns null.
HENHMETAFILE CloseEnhMetaFile(HDC DC) {
    auto It = Recordings().find(DC);
    if (It == Recordings().end()) return nullptr;
    // Owns the recording from here, so it is freed on every return path, after the DC is deleted.
    std::unique_ptr<TRecording> R(It->second);
    Recordings().erase(It);
    DCFlush(DC);
    DeleteDC(DC);
    const TSize Device{R->Image->width(), R->Image->height()};
    std::vector<Byte> Bits = R->Out.Finish(R->HasFrame ? &R->Frame : nullptr, Device, kHandles);
    if (!R->FileName.empty()) {
        String Name = R->FileName;
        // Backslash separators are turned into forward slashes before the file is opened.
        std::replace(Name.begin(), Name.end(), '\\', '/');
        std::ofstream F(Name, std::ios::binary | std::ios::trunc);
        if (!F) return nullptr;
        F.write(reinterpret_cast<const char*>(Bits.data()), std::streamsize(Bits.size()));
        if (!F) return nullptr;
    }
    return MetaMakeHandle(std::move(Bits));
}

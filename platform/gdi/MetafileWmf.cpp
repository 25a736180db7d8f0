// Windows metafiles. Writing plays the enhanced metafile onto a painter whose engine turns
// each primitive into 16-bit records in device pixels; reading replays the records through
// the GDI calls onto a recording DC, which makes the enhanced metafile.
#include "platform/gdi/private/GdiInternal.h"
#include "platform/gdi/private/MetafileInternal.h"

#include <QPaintEngine>
#include <QTextItem>
#include <cmath>
#include <map>

namespace {

// Converts a device coordinate to a 16-bit record field. NaN fails V == V and becomes 0. Other
// values round to nearest and saturate, so 40000.4 gives 32767 and -1.5 gives -2 under the default
// rounding mode.
int16_t S16(double V) {
    if (!(V == V)) return 0;
    return int16_t(std::clamp(std::nearbyint(V), -32768.0, 32767.0));
}

// Alpha is dropped. Callers split the packed value into a low and a high 16-bit word, C & 0xFFFF
// and C >> 16, because record parameters are 16-bit.
COLORREF ColorRef(const QColor& C) {
    return RGB(Byte(C.red()), Byte(C.green()), Byte(C.blue()));
}

// Collects records into W. Each record starts with a 32-bit size counted in 16-bit words, then the
// 16-bit function. MaxRecord tracks the largest size for the file header. It starts at 3 because a
// record with no parameters is 4 + 2 bytes, which is 3 words.
class TWmfWriter {
public:
    TByteWriter W;
    DWORD MaxRecord = 3;
    // Writes a zero placeholder for the size at Pos. End must be called with the same Pos once the
    // parameters are written, and it patches the real size in.
    Word Begin(size_t& Pos, Word Func) {
        Pos = W.Size();
        W.U32(0);
        W.U16(Func);
        return Func;
    }
    void End(size_t Pos) {
        // Sizes are counted in words, so an odd byte count is padded first. Without the pad the
        // division would drop the last byte and every later record would start misaligned. For
        // example, 11 bytes are padded to 12, giving 6 words.
        if (W.Size() % 2) W.U8(0);
        const DWORD Words = DWORD((W.Size() - Pos) / 2);
        W.Put32At(Pos, Words);
        MaxRecord = std::max(MaxRecord, Words);
    }
    // Each int is written as a 16-bit word, so negative S16 results keep their two's-complement
    // pattern. Parameters are listed in record order, which stores the GDI call's arguments
    // last-first; the reader shows this by passing I16(P + 6) as the first argument.
    void Simple(Word Func, std::initializer_list<int> Params) {
        size_t Pos;
        Begin(Pos, Func);
        for (int V : Params)
            W.U16(Word(V));
        End(Pos);
    }
};

// A 24-bit bottom-up DIB, header and pixels.
void WriteDib24(TByteWriter& W, const QImage& Src) {
    // Converting to RGB32 lets every scan line be read as QRgb values, whatever the source format.
    const QImage Img = Src.convertToFormat(QImage::Format_RGB32);
    // Rows are padded to a multiple of 4 bytes. A width of 5 gives 15 bytes, rounded up to 16.
    const DWORD Stride = (DWORD(Img.width()) * 3 + 3) & ~3u;
    // A header size of 40 is the minimum that Dib on the reading side accepts.
    W.U32(40);
    W.I32(Img.width());
    W.I32(Img.height());
    W.U16(1);
    W.U16(24);
    W.U32(0);
    // The image size field is stride times height; with a stride of 16 and 10 rows it is 160.
    W.U32(Stride * DWORD(Img.height()));
    W.I32(3780);
    W.I32(3780);
    W.U32(0);
    W.U32(0);
    // Scan lines go from the last up to the first, which together with the positive height makes
    // the DIB bottom-up. Within each pixel the bytes run blue, green, red.
    for (int y = Img.height() - 1; y >= 0; --y) {
        const auto* Row = reinterpret_cast<const QRgb*>(Img.constScanLine(y));
        for (int x = 0; x < Img.width(); ++x) {
            W.U8(Byte(qBlue(Row[x])));
            W.U8(Byte(qGreen(Row[x])));
            W.U8(Byte(qRed(Row[x])));
        }
        // Zero padding up to the stride, so each row ends on a 4-byte boundary.
        for (DWORD k = DWORD(Img.width()) * 3; k < Stride; ++k)
            W.U8(0);
    }
}

class TWmfDevice;

// A paint engine that turns QPainter calls into WMF records in device pixels by applying FXf
// itself. GDI objects and state (clip region, ROP2, pen, brush, font, fill mode) are written
// lazily: only when a draw needs them and they differ from what was last written. Object indices
// come from FUsed.
class TWmfEngine : public QPaintEngine {
public:
    // Claiming every feature makes QPainter hand transforms, clipping and primitives to this
    // engine through updateState and the draw calls, rather than emulating them.
    explicit TWmfEngine(TWmfWriter& Out, QSize Size)
        : QPaintEngine(AllFeatures), FOut(Out), FSize(Size) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // The header's object count. It is at least 1 even when no object was ever created.
    Word Objects() const { return Word(std::max<size_t>(1, FUsed.size())); }

    // Only stores state; nothing is written until a draw call runs Sync. Clip regions and paths
    // are mapped with FXf as it stands when they arrive. The transform flag is therefore handled
    // before the clip flags when both change together.
    void updateState(const QPaintEngineState& S) override {
        const DirtyFlags F = S.state();
        if (F & DirtyPen) FPen = S.pen();
        if (F & DirtyBrush) FBrush = S.brush();
        if (F & DirtyTransform) FXf = S.transform();
        if (F & DirtyClipRegion) ClipOp(FXf.map(S.clipRegion()), S.clipOperation());
        if (F & DirtyClipPath)
            ClipOp(QRegion(FXf.map(S.clipPath()).toFillPolygon().toPolygon()), S.clipOperation());
        if (F & DirtyClipEnabled) {
            FClipOn = S.isClipEnabled();
        }
        if (F & DirtyCompositionMode) FMode = S.compositionMode();
    }

    // Each rectangle is written separately, through Shape.
    void drawRects(const QRectF* Rects, int Count) override {
        for (int i = 0; i < Count; ++i)
            Shape(META_RECTANGLE, Rects[i]);
    }
    void drawRects(const QRect* Rects, int Count) override {
        for (int i = 0; i < Count; ++i)
            Shape(META_RECTANGLE, QRectF(Rects[i]));
    }
    void drawEllipse(const QRectF& R) override { Shape(META_ELLIPSE, R); }
    void drawEllipse(const QRect& R) override { Shape(META_ELLIPSE, QRectF(R)); }
    // Each line becomes its own two-point polyline record, drawn with the current pen.
    void drawLines(const QLineF* L, int Count) override {
        for (int i = 0; i < Count; ++i)
            Poly(QPolygonF({L[i].p1(), L[i].p2()}), PolylineMode);
    }
    void drawLines(const QLine* L, int Count) override {
        for (int i = 0; i < Count; ++i)
            Poly(QPolygonF({QPointF(L[i].p1()), QPointF(L[i].p2())}), PolylineMode);
    }
    // Each point becomes a SETPIXEL record in the pen colour. Parameters are colour low word,
    // colour high word, y, x, the same order the reader uses. Only clip and ROP2 are synced; no
    // pen or brush is needed.
    void drawPoints(const QPointF* P, int Count) override {
        Sync(false, false);
        for (int i = 0; i < Count; ++i) {
            const QPointF D = FXf.map(P[i]);
            const COLORREF C = ColorRef(FPen.color());
            FOut.Simple(META_SETPIXEL, {int(C & 0xFFFF), int(C >> 16), S16(D.y()), S16(D.x())});
        }
    }
    // Integer points go through the floating-point overload one at a time. Repeated Sync calls
    // write nothing when the state is unchanged.
    void drawPoints(const QPoint* P, int Count) override {
        for (int i = 0; i < Count; ++i) {
            QPointF F(P[i]);
            drawPoints(&F, 1);
        }
    }
    void drawPolygon(const QPointF* P, int Count, PolygonDrawMode Mode) override {
        Poly(QPolygonF(QList<QPointF>(P, P + Count)), Mode);
    }
    void drawPolygon(const QPoint* P, int Count, PolygonDrawMode Mode) override {
        QPolygonF F;
        for (int i = 0; i < Count; ++i)
            F << QPointF(P[i]);
        Poly(F, Mode);
    }
    // Subpaths are flattened into polygons already in device coordinates. With a brush, all of
    // them form one POLYPOLYGON, filled and outlined with the current pen. With only a pen, each
    // subpath becomes a separate polyline. With neither, no record is written.
    void drawPath(const QPainterPath& Path) override {
        const QList<QPolygonF> Subs = Path.toSubpathPolygons(FXf);
        if (Subs.isEmpty()) return;
        const bool Fill = FBrush.style() != Qt::NoBrush, Stroke = FPen.style() != Qt::NoPen;
        if (Fill) {
            Sync(true, true);
            FillMode(Path.fillRule());
            size_t Pos;
            FOut.Begin(Pos, META_POLYPOLYGON);
            // Layout: polygon count, one point count per polygon, then all points as x, y. Counts
            // and emitted points are both capped at 32767, so they stay consistent with each
            // other.
            FOut.W.U16(Word(Subs.size()));
            for (const QPolygonF& S : Subs)
                FOut.W.U16(Word(std::min<qsizetype>(S.size(), 32767)));
            for (const QPolygonF& S : Subs)
                for (qsizetype i = 0; i < S.size() && i < 32767; ++i) {
                    FOut.W.I16(S16(S[i].x()));
                    FOut.W.I16(S16(S[i].y()));
                }
            FOut.End(Pos);
        } else if (Stroke) {
            Sync(true, false);
            for (const QPolygonF& S : Subs)
                Points(META_POLYLINE, S);
        }
    }
    // Pixmaps go through the image path. The conversion flag passed on is not used by drawImage.
    void drawPixmap(const QRectF& R, const QPixmap& Pm, const QRectF& SR) override {
        drawImage(R, Pm.toImage(), SR, Qt::AutoColor);
    }
    void drawImage(const QRectF& R, const QImage& Src, const QRectF& SR,
                   Qt::ImageConversionFlags) override {
        // The source rectangle is rounded outward to whole pixels and clipped to the image. If
        // nothing remains, no record is written.
        QRect Sub = SR.toAlignedRect().intersected(Src.rect());
        if (Sub.isEmpty()) return;
        QImage Img = Src.copy(Sub);
        if (Img.hasAlphaChannel()) {
            // No alpha in this format: blended over white.
            QImage Flat(Img.size(), QImage::Format_RGB32);
            Flat.fill(Qt::white);
            QPainter P(&Flat);
            P.drawImage(0, 0, Img);
            P.end();
            Img = Flat;
        }
        Sync(false, false);
        // Only the transformed bounding box is used, so under rotation or shear the bitmap fills
        // an axis-aligned rectangle.
        const QRectF D = FXf.mapRect(R);
        // The raster op comes from the composition mode. Any mode not listed copies the source.
        DWORD Rop = SRCCOPY;
        using CM = QPainter::CompositionMode;
        if (FMode == CM::RasterOp_SourceXorDestination)
            Rop = SRCINVERT;
        else if (FMode == CM::RasterOp_SourceAndDestination)
            Rop = SRCAND;
        else if (FMode == CM::RasterOp_SourceOrDestination)
            Rop = SRCPAINT;
        // STRETCHDIB layout: rop, a zero word, source height, width, y, x (the whole copied image
        // from 0,0), destination height, width, y, x, then the DIB. These match the reader's
        // offsets P + 6 through P + 20 and the DIB at P + 22.
        size_t Pos;
        FOut.Begin(Pos, META_STRETCHDIB);
        FOut.W.U32(Rop);
        FOut.W.U16(0);
        FOut.W.I16(int16_t(Img.height()));
        FOut.W.I16(int16_t(Img.width()));
        FOut.W.I16(0);
        FOut.W.I16(0);
        FOut.W.I16(S16(D.height()));
        FOut.W.I16(S16(D.width()));
        FOut.W.I16(S16(D.y()));
        FOut.W.I16(S16(D.x()));
        WriteDib24(FOut.W, Img);
        FOut.End(Pos);
    }
    void drawTextItem(const QPointF& P, const QTextItem& Ti) override {
        const QString S = Ti.text();
        if (S.isEmpty()) return;
        Sync(false, false);
        const QFont F = Ti.font();
        // The square root of |det| is the average linear scale. A uniform 2x scale has determinant
        // 4, so Scale is 2.
        const double Scale = std::sqrt(std::fabs(FXf.determinant()));
        // Escapement in tenths of a degree, from the direction of the transformed x axis, negated
        // because device y grows downward. For m11 = 0 and m12 = 1, atan2 gives π/2, which becomes
        // 900 and then -900.
        const int Esc = int(std::lround(-std::atan2(FXf.m12(), FXf.m11()) * 1800 / M_PI));
        // Point sizes convert at 96 pixels per 72 points, so 12 pt becomes 16 px.
        const int Px =
            F.pixelSize() > 0 ? F.pixelSize() : int(std::lround(F.pointSizeF() * 96 / 72));
        // A new font object is written only when the font, escapement or scale changes.
        // Consecutive text items with the same key reuse the selected font.
        const QString Key = F.toString() + QString::number(Esc) + QString::number(Scale);
        if (Key != FFontKey) {
            FFontKey = Key;
            const Word Ix = NewObject();
            size_t Pos;
            FOut.Begin(Pos, META_CREATEFONTINDIRECT);
            // The negative height asks GDI for that character height. It is clamped to 1..32767
            // pixels, so 16 px at scale 1.5 is written as -24.
            FOut.W.I16(int16_t(-std::clamp<long>(std::lround(Px * Scale), 1, 32767)));
            FOut.W.I16(0);
            // Escapement and orientation are both set to Esc, so glyphs turn together with the
            // baseline.
            FOut.W.I16(int16_t(Esc));
            FOut.W.I16(int16_t(Esc));
            FOut.W.I16(int16_t(F.weight()));
            FOut.W.U8(F.italic());
            FOut.W.U8(F.underline());
            FOut.W.U8(F.strikeOut());
            FOut.W.U8(ANSI_CHARSET);
            FOut.W.U8(OUT_TT_PRECIS);
            FOut.W.U8(CLIP_DEFAULT_PRECIS);
            FOut.W.U8(F.styleStrategy() & QFont::NoAntialias ? NONANTIALIASED_QUALITY
                                                             : ANTIALIASED_QUALITY);
            FOut.W.U8(DEFAULT_PITCH);
            // The family name is written as Latin-1 and cut to leave room for a terminating zero,
            // then zero-padded to LF_FACESIZE bytes. This puts it at P + 18, where the reader
            // looks for the face name.
            const QByteArray Face = F.family().toLatin1().left(LF_FACESIZE - 1);
            for (int i = 0; i < LF_FACESIZE; ++i)
                FOut.W.U8(i < Face.size() ? Byte(Face[i]) : 0);
            FOut.End(Pos);
            Replace(FFontIx, Ix);
        }
        const COLORREF C = ColorRef(FPen.color());
        // Baseline alignment and a transparent background are written once, before the first text.
        // The text colour is written again whenever the pen colour changes.
        if (!FTextInit || C != FTextColor) {
            if (!FTextInit) {
                FOut.Simple(META_SETTEXTALIGN, {int(TA_BASELINE)});
                FOut.Simple(META_SETBKMODE, {TRANSPARENT});
            }
            FTextInit = true;
            FTextColor = C;
            FOut.Simple(META_SETTEXTCOLOR, {int(C & 0xFFFF), int(C >> 16)});
        }
        // Only the anchor point is transformed; glyph spacing is left to GDI at playback.
        const QPointF D = FXf.map(P);
        size_t Pos;
        FOut.Begin(Pos, META_EXTTEXTOUT);
        FOut.W.I16(S16(D.y()));
        FOut.W.I16(S16(D.x()));
        // Layout: y, x, count, options 0 (so no rectangle follows), then one byte per character.
        // At most 8000 characters are written, and any UTF-16 unit above 255 is written as '?'.
        const int N = int(std::min<qsizetype>(S.size(), 8000));
        FOut.W.I16(int16_t(N));
        FOut.W.U16(0);
        for (int i = 0; i < N; ++i) {
            const char16_t U = S.at(i).unicode();
            FOut.W.U8(U < 256 ? Byte(U) : Byte('?'));
        }
        if (N % 2) FOut.W.U8(0);
        FOut.End(Pos);
    }

private:
    // Takes the lowest free slot, or grows the table. The reader's Add fills the lowest empty slot
    // in the same way, so indices written here match the slots created objects land in at
    // playback.
    Word NewObject() {
        for (size_t i = 0; i < FUsed.size(); ++i)
            if (!FUsed[i]) {
                FUsed[i] = true;
                return Word(i);
            }
        FUsed.push_back(true);
        return Word(FUsed.size() - 1);
    }
    // Selects the new object and frees the one it replaces.
    void Replace(Integer& Current, Word Ix) {
        // The new object is selected before the old one is deleted, so a selected object is never
        // deleted. Current of -1 means nothing has been selected yet; afterwards it holds Ix.
        FOut.Simple(META_SELECTOBJECT, {Ix});
        if (Current >= 0) {
            FOut.Simple(META_DELETEOBJECT, {Current});
            FUsed[size_t(Current)] = false;
        }
        Current = Ix;
    }

    // NoClip switches clipping off. IntersectClip narrows an active clip. Every other case,
    // including intersecting while no clip is active, replaces the region. R is already in device
    // coordinates.
    void ClipOp(const QRegion& R, Qt::ClipOperation Op) {
        if (Op == Qt::NoClip) {
            FClipOn = false;
            return;
        }
        FClip = (Op == Qt::IntersectClip && FClipOn) ? FClip.intersected(R) : R;
        FClipOn = true;
    }

    // With clipping off, the wanted region is the whole device rectangle, so switching clipping
    // off writes a clip covering the picture. Nothing is written when the wanted region equals the
    // one last written.
    void SyncClip() {
        const QRegion Want = FClipOn ? FClip : QRegion(QRect(QPoint(0, 0), FSize));
        if (FClipDone && Want == FClipOut) return;
        FClipDone = true;
        FClipOut = Want;
        // A region object: the clip is selected as a copy, so the object goes at once.
        const Word Ix = NewObject();
        // Consecutive rectangles with the same top and bottom form one band of half-open [left,
        // right + 1) pairs. Rectangles at x 0 and x 20, widths 10 and 5 and the same rows, give
        // one band with pairs (0,10) and (20,25).
        std::vector<std::pair<QRect, std::vector<std::pair<int, int>>>> Scans;
        for (const QRect& Q : Want) {
            if (Scans.empty() || Scans.back().first.top() != Q.top() ||
                Scans.back().first.bottom() != Q.bottom())
                Scans.push_back({Q, {}});
            Scans.back().second.push_back({Q.left(), Q.right() + 1});
        }
        const QRect B = Want.boundingRect();
        size_t Pos;
        // Region layout after the function: two words and a double word, then the byte size
        // patched in later at SizePos, scan count, largest scan value count, bounding box, and the
        // scans. This puts the scan count at P + 10 and the first scan at P + 22, where the reader
        // expects them.
        FOut.Begin(Pos, 0x06FF); // META_CREATEREGION
        size_t Start = FOut.W.Size();
        FOut.W.U16(0);
        FOut.W.U16(6);
        FOut.W.U32(0);
        size_t SizePos = FOut.W.Size();
        FOut.W.U16(0);
        FOut.W.U16(Word(Scans.size()));
        size_t MaxScan = 0;
        for (auto& S : Scans)
            MaxScan = std::max(MaxScan, S.second.size() * 2);
        FOut.W.U16(Word(MaxScan));
        FOut.W.I16(S16(B.left()));
        FOut.W.I16(S16(B.top()));
        // QRect's right and bottom are inclusive, so one is added to get the exclusive edges.
        FOut.W.I16(S16(B.right() + 1));
        FOut.W.I16(S16(B.bottom() + 1));
        for (auto& S : Scans) {
            // Each scan holds its value count, top, exclusive bottom, the left/right pairs, and
            // the count again. That is 8 + 2N bytes, which is how far the reader advances per
            // scan.
            FOut.W.U16(Word(S.second.size() * 2));
            FOut.W.I16(S16(S.first.top()));
            FOut.W.I16(S16(S.first.bottom() + 1));
            for (auto& LR : S.second) {
                FOut.W.I16(S16(LR.first));
                FOut.W.I16(S16(LR.second));
            }
            FOut.W.U16(Word(S.second.size() * 2));
        }
        // The region data size, measured from Start, is stored little-endian in the two bytes
        // reserved at SizePos. Only its low 16 bits are kept.
        const size_t Bytes = FOut.W.Size() - Start;
        FOut.W.Data[SizePos] = Byte(Bytes);
        FOut.W.Data[SizePos + 1] = Byte(Bytes >> 8);
        FOut.End(Pos);
        // The region is selected as the clip and deleted at once. Its slot is freed for the next
        // object.
        FOut.Simple(0x012C, {Ix}); // META_SELECTCLIPREGION
        FOut.Simple(META_DELETEOBJECT, {Ix});
        FUsed[Ix] = false;
    }

    // Writes any changed state in a fixed order: clip first, then ROP2, then the pen and brush if
    // asked for. Pen and brush are compared against FPenOut and FBrushOut, the copies last
    // written, so repeated draws in the same state add no records.
    void Sync(bool Pen, bool Brush) {
        SyncClip();
        using CM = QPainter::CompositionMode;
        // Composition modes without a listed match draw as a plain copy.
        Integer R2 = R2_COPYPEN;
        if (FMode == CM::RasterOp_SourceXorDestination)
            R2 = R2_XORPEN;
        else if (FMode == CM::RasterOp_NotDestination)
            R2 = R2_NOT;
        else if (FMode == CM::RasterOp_SourceAndDestination)
            R2 = R2_MASKPEN;
        else if (FMode == CM::RasterOp_SourceOrDestination)
            R2 = R2_MERGEPEN;
        if (R2 != FRop2) {
            FRop2 = R2;
            FOut.Simple(META_SETROP2, {R2});
        }
        // FPenIx < 0 makes the first draw that needs a pen create one, even when FPen equals the
        // default-constructed FPenOut.
        if (Pen && (FPenIx < 0 || FPenOut != FPen)) {
            FPenOut = FPen;
            const Word Ix = NewObject();
            // Dash and dot map directly. Any other non-solid style, such as dash-dot-dot or a
            // custom pattern, becomes dash-dot. Round caps and round joins add no flag; any join
            // other than bevel or round becomes miter.
            int Style = PS_SOLID;
            if (FPen.style() == Qt::NoPen)
                Style = PS_NULL;
            else if (FPen.style() == Qt::DashLine)
                Style = PS_DASH;
            else if (FPen.style() == Qt::DotLine)
                Style = PS_DOT;
            else if (FPen.style() != Qt::SolidLine)
                Style = PS_DASHDOT;
            if (FPen.capStyle() == Qt::FlatCap)
                Style |= PS_ENDCAP_FLAT;
            else if (FPen.capStyle() == Qt::SquareCap)
                Style |= PS_ENDCAP_SQUARE;
            if (FPen.joinStyle() == Qt::BevelJoin)
                Style |= PS_JOIN_BEVEL;
            else if (FPen.joinStyle() != Qt::RoundJoin)
                Style |= PS_JOIN_MITER;
            // A cosmetic pen's width is already in pixels. Other widths are scaled by the
            // transform, so width 2 under a 1.5x scale gives 3. Widths of 1 or less are written as
            // 0, GDI's thinnest line.
            const double W = FPen.isCosmetic()
                                 ? FPen.widthF()
                                 : FPen.widthF() * std::sqrt(std::fabs(FXf.determinant()));
            const int Wi = W <= 1 ? 0 : int(std::min(32767.0, std::nearbyint(W)));
            const COLORREF C = ColorRef(FPen.color());
            // Parameters are style, width, a zero second width, colour low word and colour high
            // word. The reader takes the colour from P + 6.
            FOut.Simple(META_CREATEPENINDIRECT, {Style, Wi, 0, int(C & 0xFFFF), int(C >> 16)});
            Replace(FPenIx, Ix);
        }
        if (Brush && (FBrushIx < 0 || FBrushOut != FBrush)) {
            FBrushOut = FBrush;
            const Word Ix = NewObject();
            // A texture brush is written as a DIB pattern with any alpha flattened over white. The
            // DIB follows the two style words, which is why the reader reads it at P + 4.
            if (FBrush.style() == Qt::TexturePattern) {
                size_t Pos;
                FOut.Begin(Pos, META_DIBCREATEPATTERNBRUSH);
                FOut.W.U16(5); // BS_DIBPATTERN
                FOut.W.U16(0); // DIB_RGB_COLORS
                QImage Tile = FBrush.textureImage();
                if (Tile.hasAlphaChannel()) {
                    QImage Flat(Tile.size(), QImage::Format_RGB32);
                    Flat.fill(Qt::white);
                    QPainter P(&Flat);
                    P.drawImage(0, 0, Tile);
                    P.end();
                    Tile = Flat;
                }
                WriteDib24(FOut.W, Tile);
                FOut.End(Pos);
            } else {
                // Every non-texture style other than NoBrush, gradients and hatches included, is
                // written as a solid brush in the brush colour.
                const COLORREF C = ColorRef(FBrush.color());
                FOut.Simple(META_CREATEBRUSHINDIRECT,
                            {FBrush.style() == Qt::NoBrush ? int(BS_NULL) : int(BS_SOLID),
                             int(C & 0xFFFF), int(C >> 16), 0});
            }
            Replace(FBrushIx, Ix);
        }
    }

    // Written only on change. FFill starts as ALTERNATE, GDI's default, so the first odd-even fill
    // needs no record.
    void FillMode(Qt::FillRule Rule) {
        const Integer M = Rule == Qt::WindingFill ? WINDING : ALTERNATE;
        if (M != FFill) {
            FFill = M;
            FOut.Simple(META_SETPOLYFILLMODE, {M});
        }
    }

    // The point count, capped at 32767, is followed by that many x, y pairs. The reader expects
    // the count at P and the points from P + 2.
    void Points(Word Func, const QPolygonF& Poly) {
        size_t Pos;
        FOut.Begin(Pos, Func);
        const qsizetype N = std::min<qsizetype>(Poly.size(), 32767);
        FOut.W.I16(int16_t(N));
        for (qsizetype i = 0; i < N; ++i) {
            FOut.W.I16(S16(Poly[i].x()));
            FOut.W.I16(S16(Poly[i].y()));
        }
        FOut.End(Pos);
    }

    // An empty polygon writes nothing. Polylines need only the pen. Polygons are filled and
    // outlined, and every mode other than WindingMode, ConvexMode included, uses alternate
    // filling.
    void Poly(const QPolygonF& Logical, PolygonDrawMode Mode) {
        if (Logical.isEmpty()) return;
        const QPolygonF D = FXf.map(Logical);
        if (Mode == PolylineMode) {
            Sync(true, false);
            Points(META_POLYLINE, D);
        } else {
            Sync(true, true);
            FillMode(Mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
            Points(META_POLYGON, D);
        }
    }

    // GDI rectangles and ellipses stay axis-aligned. A transform beyond translate and scale
    // (rotation, shear, projection) is therefore drawn as a path instead.
    void Shape(Word Func, const QRectF& R) {
        if (FXf.type() > QTransform::TxScale) {
            QPainterPath P;
            if (Func == META_ELLIPSE)
                P.addEllipse(R);
            else
                P.addRect(R);
            drawPath(P);
            return;
        }
        Sync(true, true);
        // The painter's outline covers the right and bottom edge; GDI's stops before them.
        const QRectF D = FXf.mapRect(R);
        // Rect (10,10) with size 20x5 maps to left 10, top 10, right() 30 and bottom() 15. It is
        // written as bottom 16, right 31, top 10, left 10.
        FOut.Simple(Func, {S16(D.bottom() + 1), S16(D.right() + 1), S16(D.top()), S16(D.left())});
    }

    TWmfWriter& FOut;
    QSize FSize;
    // FPen and FBrush are the painter's current state; FPenOut and FBrushOut are what was last
    // written as objects.
    QPen FPen, FPenOut;
    QBrush FBrush, FBrushOut;
    QTransform FXf;
    // FClipDone stays false until the first clip is written, so the first draw always writes a
    // clip region.
    bool FClipOn = false, FClipDone = false;
    QRegion FClip, FClipOut;
    QPainter::CompositionMode FMode = QPainter::CompositionMode_SourceOver;
    Integer FRop2 = R2_COPYPEN, FFill = ALTERNATE;
    // Slot indices of the selected pen, brush and font; -1 until the first one is created.
    Integer FPenIx = -1, FBrushIx = -1, FFontIx = -1;
    QString FFontKey;
    bool FTextInit = false;
    COLORREF FTextColor = 0;
    // One entry per object slot, true while the slot holds a live object. Its size becomes the
    // header's object count.
    std::vector<bool> FUsed;
};

// A paint device that reports the engine's pixel size at 96 dpi. For example, 960 px reports 254
// mm, so painter unit conversions agree with the font pixel sizes the engine computes.
class TWmfDevice : public QPaintDevice {
public:
    TWmfDevice(TWmfEngine* E, QSize S) : FEngine(E), FSize(S) {}
    QPaintEngine* paintEngine() const override { return FEngine; }

protected:
    int metric(PaintDeviceMetric M) const override {
        switch (M) {
        case PdmWidth:
            return FSize.width();
        case PdmHeight:
            return FSize.height();
        case PdmWidthMM:
            return FSize.width() * 254 / 960;
        case PdmHeightMM:
            return FSize.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7FFFFFFF;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    TWmfEngine* FEngine;
    QSize FSize;
};

} // namespace

// Builds the 22-byte placeable header: key, a zero handle, a box from 0,0 to the clamped width and
// height, 96 units per inch, a reserved double word, and a checksum. The checksum is the XOR of
// the first ten 16-bit words, the same check WmfToEmf applies.
std::vector<Byte> WmfPlaceableHeader(Integer Width, Integer Height) {
    TByteWriter W;
    W.U32(kPlaceableKey);
    W.U16(0);
    W.I16(0);
    W.I16(0);
    W.I16(int16_t(std::clamp(Width, 0, 32767)));
    W.I16(int16_t(std::clamp(Height, 0, 32767)));
    W.U16(96);
    W.U32(0);
    Word Sum = 0;
    for (size_t i = 0; i < 20; i += 2)
        Sum ^= Word(W.Data[i] | (W.Data[i + 1] << 8));
    W.U16(Sum);
    return W.Data;
}

// Plays the enhanced metafile through TWmfEngine. The frame size is clamped to 1..32767 pixels.
// The first 18 bytes are reserved and filled last, because total size, object count and largest
// record are known only after playback.
std::vector<Byte> EmfToWmf(const Byte* Data, size_t Size) {
    const ENHMETAHEADER H = EmfReadHeader(Data, Size);
    const QRect Frame = EmfFramePixels(H);
    const QSize S(std::clamp(Frame.width(), 1, 32767), std::clamp(Frame.height(), 1, 32767));
    TWmfWriter Out;
    Out.W.Data.resize(18);
    // An anisotropic mapping with window origin 0,0 and extent equal to the frame size. Records in
    // frame pixels then map onto whatever viewport the player sets.
    Out.Simple(META_SETMAPMODE, {MM_ANISOTROPIC});
    Out.Simple(META_SETWINDOWORG, {0, 0});
    Out.Simple(META_SETWINDOWEXT, {S.height(), S.width()});
    TWmfEngine Engine(Out, S);
    {
        // The painter lives in an inner scope, so it ends before the EOF record is appended.
        // Playback is shifted so the frame's top left lands at 0,0.
        TWmfDevice Device(&Engine, S);
        QPainter P(&Device);
        EmfPlay(Data, Size, &P, QTransform::fromTranslate(-Frame.left(), -Frame.top()), nullptr);
    }
    Out.Simple(META_EOF, {});
    TByteWriter Head;
    // Type 1, a 9-word header, version 0x0300, the total size in words (the reserved header bytes
    // included), object count, largest record, and a zero word. These are the values Run checks.
    Head.U16(1);
    Head.U16(9);
    Head.U16(0x0300);
    Head.U32(DWORD(Out.W.Size() / 2));
    Head.U16(Engine.Objects());
    Head.U32(Out.MaxRecord);
    Head.U16(0);
    std::copy(Head.Data.begin(), Head.Data.end(), Out.W.Data.begin());
    return std::move(Out.W.Data);
}

// ---------------------------------------------------------------------------------------
// Reading

namespace {

// Replays WMF records onto a DC. FObjects is the object table, sized from the header. Objects
// still in it when the reader is destroyed are deleted.
class TWmfReader {
public:
    TWmfReader(HDC DC) : FDC(DC) {}
    ~TWmfReader() {
        for (auto& O : FObjects)
            if (O) DeleteObject(O);
    }

    // Checks the header, sizes the object table, then walks records until META_EOF. Each failing
    // record's error is rewrapped with its position and function number.
    void Run(const TByteReader& R, size_t Start) {
        const Word Type = R.U16(Start), HeaderWords = R.U16(Start + 2), Version = R.U16(Start + 4);
        if ((Type != 1 && Type != 2) || HeaderWords != 9 ||
            (Version != 0x0300 && Version != 0x0100))
            throw EMetafileFormat("not a Windows metafile");
        const DWORD TotalWords = R.U32(Start + 6);
        const Word Objects = R.U16(Start + 10);
        // The 64-bit product keeps a huge word count from overflowing before it is compared with
        // the available bytes.
        if (uint64_t(TotalWords) * 2 > R.Size() - Start)
            throw EMetafileFormat("the metafile is truncated");
        FObjects.assign(Objects, nullptr);
        const size_t End = Start + size_t(TotalWords) * 2;
        size_t Pos = Start + 18;
        DWORD Count = 0;
        bool SawEof = false;
        while (Pos < End) {
            const DWORD Words = R.U32(Pos);
            const Word Func = R.U16(Pos + 4);
            ++Count;
            // A record needs at least its size and function, 3 words, and must end inside the
            // declared total. Rec then covers exactly this record.
            if (Words < 3 || uint64_t(Words) * 2 > End - Pos)
                throw EMetafileFormat("record " + std::to_string(Count) + " has a bad size");
            TByteReader Rec(R.Ptr(Pos, size_t(Words) * 2), size_t(Words) * 2);
            // Bytes after the EOF record are ignored. Reaching End without an EOF record is an
            // error.
            if (Func == META_EOF) {
                SawEof = true;
                break;
            }
            try {
                Record(Func, Rec);
            } catch (const EMetafileFormat& E) {
                throw EMetafileFormat("record " + std::to_string(Count) + " (function " +
                                      std::to_string(Func) + "): " + E.what());
            }
            Pos += size_t(Words) * 2;
        }
        if (!SawEof) throw EMetafileFormat("the end record is missing");
    }

private:
    // Uses the lowest empty slot, the same rule as the writer's NewObject. When the table is full,
    // the new object is deleted before throwing.
    Word Add(HGDIOBJ O) {
        for (size_t i = 0; i < FObjects.size(); ++i)
            if (!FObjects[i]) {
                FObjects[i] = O;
                return Word(i);
            }
        DeleteObject(O);
        throw EMetafileFormat("the object table is full");
    }
    // Indices past the header's object count throw. An in-range slot may still be empty.
    HGDIOBJ& Obj(Word Ix) {
        if (Ix >= FObjects.size()) throw EMetafileFormat("object index out of range");
        return FObjects[Ix];
    }
    // Only the low 24 bits of the 32-bit colour field are kept.
    static COLORREF Color(const TByteReader& R, size_t Off) { return R.U32(Off) & 0xFFFFFF; }

    // Parameters start after the 4-byte size and 2-byte function. Arguments are stored last-first,
    // so for SETWINDOWORG the x is at P + 2 and the y at P.
    void Record(Word Func, const TByteReader& R) {
        constexpr size_t P = 6; // parameters start
        switch (Func) {
        case META_SAVEDC:
            SaveDC(FDC);
            return;
        case META_RESTOREDC:
            RestoreDC(FDC, R.I16(P));
            return;
        case META_SETBKMODE:
            SetBkMode(FDC, R.U16(P));
            return;
        case META_SETMAPMODE:
            SetMapMode(FDC, R.U16(P));
            return;
        case META_SETROP2:
            SetROP2(FDC, R.U16(P));
            return;
        case META_SETPOLYFILLMODE:
            SetPolyFillMode(FDC, R.U16(P));
            return;
        case META_SETTEXTALIGN:
            SetTextAlign(FDC, R.U16(P));
            return;
        case META_SETBKCOLOR:
            SetBkColor(FDC, Color(R, P));
            return;
        case META_SETTEXTCOLOR:
            SetTextColor(FDC, Color(R, P));
            return;
        case META_SETWINDOWORG:
            SetWindowOrgEx(FDC, R.I16(P + 2), R.I16(P), nullptr);
            return;
        // A window extent from the records replaces the one WmfToEmf set for the placeable box.
        case META_SETWINDOWEXT:
            SetWindowExtEx(FDC, R.I16(P + 2), R.I16(P), nullptr);
            return;
        case META_MOVETO:
            MoveToEx(FDC, R.I16(P + 2), R.I16(P), nullptr);
            return;
        case META_LINETO:
            LineTo(FDC, R.I16(P + 2), R.I16(P));
            return;
        case META_INTERSECTCLIPRECT:
            IntersectClipRect(FDC, R.I16(P + 6), R.I16(P + 4), R.I16(P + 2), R.I16(P));
            return;
        case META_SETPIXEL:
            SetPixelV(FDC, R.I16(P + 6), R.I16(P + 4), Color(R, P));
            return;
        case META_RECTANGLE:
            Rectangle(FDC, R.I16(P + 6), R.I16(P + 4), R.I16(P + 2), R.I16(P));
            return;
        case META_ELLIPSE:
            Ellipse(FDC, R.I16(P + 6), R.I16(P + 4), R.I16(P + 2), R.I16(P));
            return;
        case META_POLYGON:
        case META_POLYLINE: {
            // A negative count is rejected before the point array is requested from the record.
            const int16_t N = R.I16(P);
            if (N < 0) throw EMetafileFormat("negative point count");
            R.NeedArray(P + 2, Word(N), 4);
            std::vector<TPoint> Pts(static_cast<size_t>(N));
            for (int i = 0; i < N; ++i)
                Pts[size_t(i)] = TPoint{R.I16(P + 2 + 4 * i), R.I16(P + 4 + 4 * i)};
            if (Func == META_POLYGON)
                Polygon(FDC, Pts.data(), N);
            else
                Polyline(FDC, Pts.data(), N);
            return;
        }
        case META_POLYPOLYGON: {
            // Point counts come first, then all points. Their sum is kept in 64 bits, so large
            // counts cannot overflow before the array size check.
            const Word NP = R.U16(P);
            R.NeedArray(P + 2, NP, 2);
            std::vector<Integer> Counts(NP);
            uint64_t Total = 0;
            for (Word i = 0; i < NP; ++i)
                Total += Counts[i] = R.U16(P + 2 + 2 * i);
            const size_t Off = P + 2 + 2 * size_t(NP);
            R.NeedArray(Off, Total, 4);
            std::vector<TPoint> Pts(Total);
            for (size_t i = 0; i < Total; ++i)
                Pts[i] = TPoint{R.I16(Off + 4 * i), R.I16(Off + 4 * i + 2)};
            PolyPolygon(FDC, Pts.data(), Counts.data(), NP);
            return;
        }
        case META_SELECTOBJECT: {
            // Selecting an empty slot is ignored.
            HGDIOBJ O = Obj(R.U16(P));
            if (O) SelectObject(FDC, O);
            return;
        }
        case 0x012C: { // META_SELECTCLIPREGION
            HGDIOBJ O = Obj(R.U16(P));
            // The slot is selected as the clip only when AsRegion accepts its object.
            if (AsRegion(O)) SelectClipRgn(FDC, static_cast<HRGN>(O));
            return;
        }
        case META_DELETEOBJECT: {
            HGDIOBJ& O = Obj(R.U16(P));
            // Clearing the slot lets Add reuse it, keeping indices in step with the writer's slot
            // reuse.
            if (O) DeleteObject(O);
            O = nullptr;
            return;
        }
        case META_CREATEPENINDIRECT: {
            LOGPEN LP;
            LP.lopnStyle = R.U16(P);
            LP.lopnWidth.X = R.I16(P + 2);
            LP.lopnColor = Color(R, P + 6);
            HPEN Pen = CreatePenIndirect(&LP);
            // If creation fails, a solid zero-width pen in the same colour stands in, so the slot
            // is still filled and later indices do not shift.
            if (!Pen) Pen = CreatePen(PS_SOLID, 0, LP.lopnColor);
            Add(Pen);
            return;
        }
        case META_CREATEBRUSHINDIRECT: {
            LOGBRUSH LB;
            LB.lbStyle = R.U16(P);
            LB.lbColor = Color(R, P + 2);
            LB.lbHatch = R.U16(P + 6);
            // Unsupported brush styles become solid, and hatch values beyond HS_DIAGCROSS become
            // horizontal.
            if (LB.lbStyle != BS_SOLID && LB.lbStyle != BS_NULL && LB.lbStyle != BS_HATCHED)
                LB.lbStyle = BS_SOLID;
            if (LB.lbStyle == BS_HATCHED && LB.lbHatch > uintptr_t(HS_DIAGCROSS))
                LB.lbHatch = HS_HORIZONTAL;
            Add(CreateBrushIndirect(&LB));
            return;
        }
        case META_CREATEFONTINDIRECT: {
            LOGFONT LF;
            LF.lfHeight = R.I16(P);
            LF.lfWidth = R.I16(P + 2);
            LF.lfEscapement = R.I16(P + 4);
            LF.lfOrientation = R.I16(P + 6);
            LF.lfWeight = R.I16(P + 8);
            LF.lfItalic = R.U8(P + 10);
            LF.lfUnderline = R.U8(P + 11);
            LF.lfStrikeOut = R.U8(P + 12);
            LF.lfCharSet = R.U8(P + 13);
            LF.lfQuality = R.U8(P + 16);
            // The face name is copied up to a zero byte, at most LF_FACESIZE - 1 characters, and
            // never past the record's end.
            for (int i = 0; i < LF_FACESIZE - 1 && P + 18 + size_t(i) < R.Size(); ++i) {
                const Byte C = R.U8(P + 18 + size_t(i));
                if (!C) break;
                LF.lfFaceName[i] = char(C);
            }
            Add(CreateFontIndirect(&LF));
            return;
        }
        // Only the scan list is used. Each left/right pair of a scan becomes a rectangle merged
        // into Rgn. On any error the partly built region is deleted before rethrowing.
        case 0x06FF: { // META_CREATEREGION
            const Word Scans = R.U16(P + 10);
            HRGN Rgn = CreateRectRgn(0, 0, 0, 0);
            size_t Off = P + 22;
            try {
                for (Word s = 0; s < Scans; ++s) {
                    const Word N = R.U16(Off);
                    if (N % 2) throw EMetafileFormat("odd scan line count");
                    const int16_t Top = R.I16(Off + 2), Bottom = R.I16(Off + 4);
                    R.NeedArray(Off + 6, N, 2);
                    for (Word k = 0; k < N; k += 2) {
                        TPoint A{R.I16(Off + 6 + 2 * k), Top}, B{R.I16(Off + 8 + 2 * k), Bottom};
                        // The record holds logical coordinates and the region is built from device
                        // ones. Min and max keep each rectangle ordered if the mapping flips an
                        // axis.
                        LPtoDP(FDC, &A, 1);
                        LPtoDP(FDC, &B, 1);
                        HRGN Part = CreateRectRgn(std::min(A.X, B.X), std::min(A.Y, B.Y),
                                                  std::max(A.X, B.X), std::max(A.Y, B.Y));
                        CombineRgn(Rgn, Rgn, Part, RGN_OR);
                        DeleteObject(Part);
                    }
                    Off += 8 + 2 * size_t(N);
                }
            } catch (...) {
                DeleteObject(Rgn);
                throw;
            }
            Add(Rgn);
            return;
        }
        case META_DIBCREATEPATTERNBRUSH: {
            // The DIB follows the two style words.
            const QImage Img = Dib(R, P + 4);
            QImage Copy = Img.convertToFormat(QImage::Format_RGB32);
            HBITMAP Bm = CreateImageBitmap(&Copy);
            HBRUSH Br = CreatePatternBrush(Bm);
            DeleteObject(Bm);
            Add(Br);
            return;
        }
        case META_STRETCHDIB: {
            const DWORD Rop = R.U32(P);
            const int16_t SH = R.I16(P + 6), SW = R.I16(P + 8), SY = R.I16(P + 10),
                          SX = R.I16(P + 12);
            const int16_t DH = R.I16(P + 14), DW = R.I16(P + 16), DY = R.I16(P + 18),
                          DX = R.I16(P + 20);
            // Fields are read in the writer's order. The bitmap is selected into a temporary
            // memory DC for the blit, then deselected and freed with the DC.
            QImage Img = Dib(R, P + 22).convertToFormat(QImage::Format_RGB32);
            HDC Mem = CreateCompatibleDC(FDC);
            HBITMAP Bm = CreateImageBitmap(&Img);
            HGDIOBJ Old = SelectObject(Mem, Bm);
            StretchBlt(FDC, DX, DY, DW, DH, Mem, SX, SY, SW, SH, Rop);
            SelectObject(Mem, Old);
            DeleteObject(Bm);
            DeleteDC(Mem);
            return;
        }
        case META_TEXTOUT: {
            const int16_t N = R.I16(P);
            if (N < 0) throw EMetafileFormat("negative text length");
            // The string is padded to an even length, and y and x follow it. For N = 5 the
            // coordinates start at P + 8.
            const size_t Off = P + 2 + ((size_t(N) + 1) & ~size_t(1));
            const char* Text = reinterpret_cast<const char*>(R.Ptr(P + 2, size_t(N)));
            TextOut(FDC, R.I16(Off + 2), R.I16(Off), Text, N);
            return;
        }
        case META_EXTTEXTOUT: {
            const int16_t Y = R.I16(P), X = R.I16(P + 2), N = R.I16(P + 4);
            const Word Options = R.U16(P + 6);
            if (N < 0) throw EMetafileFormat("negative text length");
            size_t Off = P + 8;
            TRect Box;
            // A rectangle is read only when the opaque or clipped flag is set. Other option bits
            // are not passed on, and no spacing array is used.
            const bool HasRect = Options & (ETO_OPAQUE | ETO_CLIPPED);
            if (HasRect) {
                Box = TRect{R.I16(Off), R.I16(Off + 2), R.I16(Off + 4), R.I16(Off + 6)};
                Off += 8;
            }
            const char* Text = reinterpret_cast<const char*>(R.Ptr(Off, size_t(N)));
            ExtTextOut(FDC, X, Y, Options & (ETO_OPAQUE | ETO_CLIPPED), HasRect ? &Box : nullptr,
                       Text, UINT(N), nullptr);
            return;
        }
        default:
            return; // records without a drawing meaning here are skipped
        }
    }

    // For 8 bpp or less, the colour table has the used-colour count at Off + 32, or 2^bpp when
    // that is zero. For example, 4 bpp with zero gives 16 entries, 64 bytes. Pixels start after
    // header and table, and the rest of the record is passed as pixel data.
    QImage Dib(const TByteReader& R, size_t Off) {
        const DWORD HdrSize = R.U32(Off);
        if (HdrSize < 40) throw EMetafileFormat("bitmap header too short");
        const Word Bpp = R.U16(Off + 14);
        DWORD Colors =
            Bpp <= 8 ? (R.U32(Off + 32) ? R.U32(Off + 32) : (1u << std::min<Word>(Bpp, 8))) : 0;
        if (Colors > 256) throw EMetafileFormat("colour table too large");
        const uint64_t Cb = uint64_t(HdrSize) + uint64_t(Colors) * 4;
        if (Cb > R.Size() - Off) throw EMetafileFormat("bitmap past the record");
        return MetaReadDib(R, DWORD(Off), DWORD(Cb), DWORD(Off + Cb), DWORD(R.Size() - Off - Cb),
                           false);
    }

    HDC FDC;
    std::vector<HGDIOBJ> FObjects;
};

} // namespace

// An optional placeable header supplies a box and units per inch, after its checksum is verified.
// Without a usable size, the box is converted to 96 dpi: a 1440-unit box at 1440 per inch gives 96
// px. If that fails too, 1000x1000 is used.
std::vector<Byte> WmfToEmf(const Byte* Data, size_t Size, Integer Width, Integer Height) {
    if (!Data || Size < 18) throw EMetafileFormat("the data is too short for a Windows metafile");
    TByteReader R(Data, Size);
    size_t Start = 0;
    TRect Box{0, 0, 0, 0};
    Integer Inch = 96;
    bool Placeable = false;
    if (R.U32(0) == kPlaceableKey) {
        if (Size < 22 + 18) throw EMetafileFormat("the metafile is truncated");
        Placeable = true;
        Box = TRect{R.I16(6), R.I16(8), R.I16(10), R.I16(12)};
        Inch = R.U16(14);
        if (Inch == 0) throw EMetafileFormat("the placeable header has no resolution");
        Word Sum = 0;
        for (size_t i = 0; i < 20; i += 2)
            Sum ^= R.U16(i);
        if (Sum != R.U16(20)) throw EMetafileFormat("the placeable header checksum is wrong");
        Start = 22;
    }
    if (Width <= 0 || Height <= 0) {
        if (Placeable) {
            Width = MulDiv(std::abs(Box.Right - Box.Left), 96, Inch);
            Height = MulDiv(std::abs(Box.Bottom - Box.Top), 96, Inch);
        }
        if (Width <= 0 || Height <= 0) {
            Width = 1000;
            Height = 1000;
        }
    }
    // A huge nominal size is recorded smaller: the recording keeps a raster of its size.
    constexpr Integer Largest = 4096;
    // Both sides shrink by the same factor, so 8192x2048 gives K = 0.5 and becomes 4096x1024.
    if (Width > Largest || Height > Largest) {
        const double K = double(Largest) / std::max(Width, Height);
        Width = std::max(1, Integer(Width * K));
        Height = std::max(1, Integer(Height * K));
    }
    // The frame is in hundredths of a millimetre at 96 dpi, so 96 px becomes 2540.
    const TRect Frame{0, 0, MulDiv(Width, 2540, 96), MulDiv(Height, 2540, 96)};
    HDC DC = CreateEnhMetaFile(nullptr, nullptr, &Frame, nullptr);
    SetMapMode(DC, MM_ANISOTROPIC);
    // The window covers the placeable box and the viewport is Width x Height, so the box fills the
    // output. Otherwise window and viewport extents are equal.
    if (Placeable && Box.Right != Box.Left && Box.Bottom != Box.Top) {
        SetWindowOrgEx(DC, Box.Left, Box.Top, nullptr);
        SetWindowExtEx(DC, Box.Right - Box.Left, Box.Bottom - Box.Top, nullptr);
    } else {
        SetWindowExtEx(DC, Width, Height, nullptr);
    }
    SetViewportExtEx(DC, Width, Height, nullptr);
    try {
        // The reader is a temporary, so its objects are deleted before the DC is closed on either
        // path. On failure the half-made recording is closed and discarded before rethrowing.
        TWmfReader(DC).Run(R, Start);
    } catch (...) {
        DeleteEnhMetaFile(CloseEnhMetaFile(DC));
        throw;
    }
    HENHMETAFILE H = CloseEnhMetaFile(DC);
    // The bytes are moved out before the handle is deleted.
    std::vector<Byte> Bits = std::move(H->Bits);
    DeleteEnhMetaFile(H);
    return Bits;
}

// With a null buffer, returns the size needed. With a buffer that is too small, or on a format
// error, returns 0.
UINT GetWinMetaFileBits(HENHMETAFILE Mf, UINT Size, Byte* Data, Integer, HDC) {
    if (!Mf) return 0;
    try {
        const std::vector<Byte> W = EmfToWmf(Mf->Bits.data(), Mf->Bits.size());
        if (!Data) return UINT(W.size());
        if (Size < W.size()) return 0;
        std::memcpy(Data, W.data(), W.size());
        return UINT(W.size());
    } catch (const EMetafileFormat&) {
        return 0;
    }
}

HENHMETAFILE SetWinMetaFileBits(UINT Size, const Byte* Data, HDC, const METAFILEPICT* Pict) {
    try {
        Integer W = 0, H = 0;
        if (Pict && Pict->xExt > 0 && Pict->yExt > 0) {
            // METAFILEPICT extents are in hundredths of a millimetre, so 2540 becomes 96 px.
            // Missing or non-positive extents leave the size to the header or the default.
            W = MulDiv(Pict->xExt, 96, 2540);
            H = MulDiv(Pict->yExt, 96, 2540);
        }
        return MetaMakeHandle(WmfToEmf(Data, Size, W, H));
    } catch (const EMetafileFormat&) {
        return nullptr;
    }
}

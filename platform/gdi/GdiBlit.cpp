// Block transfers: PatBlt, BitBlt, StretchBlt (mirrored by negative extents) and AlphaBlend.
// Copies and the common raster operations go through the painter; any other ternary raster
// operation is evaluated here bit by bit on the pixels (pattern, source, destination).
#include "platform/gdi/private/GdiDraw.h"
#include <algorithm>
#include <cmath>

namespace {

// A device rectangle with its direction: W or H negative means mirrored.
struct TSpan {
    int64_t X = 0, Y = 0, W = 0, H = 0;
    int64_t Left() const { return W < 0 ? X + W + 1 : X; }
    int64_t Top() const { return H < 0 ? Y + H + 1 : Y; }
};

// Logical (X, Y, W, H) to device units; the sign of the extents survives the mapping.
TSpan DeviceSpan(TGdiDC* DC, Integer X, Integer Y, Integer W, Integer H) {
    TPoint A = DC->ToDevice(TPoint{X, Y});
    TPoint B = DC->ToDevice(TPoint{Integer(std::clamp<int64_t>(int64_t(X) + W, INT32_MIN, INT32_MAX)),
                                   Integer(std::clamp<int64_t>(int64_t(Y) + H, INT32_MIN, INT32_MAX))});
    TSpan S;
    S.W = int64_t(B.X) - A.X;
    S.H = int64_t(B.Y) - A.Y;
    // The covered pixels run from the start towards the far corner, excluding it.
    S.X = S.W < 0 ? A.X - 1 : A.X;
    S.Y = S.H < 0 ? A.Y - 1 : A.Y;
    return S;
}

bool UsesSource(DWORD Rop) {
    Byte R = Byte(Rop >> 16);
    return ((R >> 2) & 0x33) != (R & 0x33);
}

bool UsesPattern(DWORD Rop) {
    Byte R = Byte(Rop >> 16);
    return ((R >> 4) & 0x0F) != (R & 0x0F);
}

// The ternary raster operation on 24 colour bits.
inline uint32_t Ternary(Byte Rop, uint32_t P, uint32_t S, uint32_t D) {
    uint32_t R = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(Rop >> i & 1)) continue;
        R |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
    }
    return R & 0xFFFFFF;
}

// Raster operations with a painter equivalent, and the source-only Qt mode for them.
bool PainterRop(DWORD Rop, QPainter::CompositionMode& Mode) {
    using CM = QPainter::CompositionMode;
    switch (Rop) {
    case SRCCOPY: Mode = CM::CompositionMode_Source; return true;
    case SRCPAINT: Mode = CM::RasterOp_SourceOrDestination; return true;
    case SRCAND: Mode = CM::RasterOp_SourceAndDestination; return true;
    case SRCINVERT: Mode = CM::RasterOp_SourceXorDestination; return true;
    case SRCERASE: Mode = CM::RasterOp_SourceAndNotDestination; return true;
    case NOTSRCCOPY: Mode = CM::RasterOp_NotSource; return true;
    case NOTSRCERASE: Mode = CM::RasterOp_NotSourceAndNotDestination; return true;
    case MERGEPAINT: Mode = CM::RasterOp_NotSourceOrDestination; return true;
    default: return false;
    }
}

// The visible part of a device rectangle: the surface and the clip.
QRegion VisibleRegion(TGdiDC* DC, const QRect& R) {
    QRegion V = QRegion(R).intersected(GdiSurfaceRegion(DC));
    if (DC->S.HasClip) V = V.intersected(DC->S.Clip);
    return V;
}

constexpr int64_t MaxBlit = int64_t(1) << 26; // pixels of one smoothed stretch

// The source sampled for the part Sub of the destination span (Sub in span pixels, (0, 0)
// being the span's top-left pixel): nearest pixel, or smoothed for HALFTONE, mirrored where
// the two directions differ. Pixels whose source lies outside the source surface get alpha 0;
// all others are opaque unless the source has its own alpha.
QImage SampleSource(const QImage& Src, const TSpan& SS, const TSpan& DS, Integer Mode, const QRect& Sub,
                    bool& AllInside) {
    const int64_t DW = std::llabs(DS.W), DH = std::llabs(DS.H);
    const int64_t SW = std::llabs(SS.W), SH = std::llabs(SS.H);
    const bool MirrorX = (SS.W < 0) != (DS.W < 0), MirrorY = (SS.H < 0) != (DS.H < 0);
    const int64_t SL = SS.Left(), ST = SS.Top();
    AllInside = SL >= 0 && ST >= 0 && SL + SW <= Src.width() && ST + SH <= Src.height();
    QImage Out;
    if (Mode == HALFTONE && AllInside && (DW != SW || DH != SH) && DW * DH <= MaxBlit) {
        Out = Src.copy(int(SL), int(ST), int(SW), int(SH))
                  .convertToFormat(QImage::Format_ARGB32)
                  .scaled(int(DW), int(DH), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (MirrorX || MirrorY) Out = Out.mirrored(MirrorX, MirrorY);
        return Out.copy(Sub);
    }
    // The source pixel of destination pixel I (centre sampling), in 128 bits: spans may be
    // far larger than the surfaces.
    auto Pick = [](int64_t I, int64_t S, int64_t D, bool Mirror) {
        int64_t K = int64_t((__int128(2 * I + 1) * S) / (__int128(2) * D));
        return Mirror ? S - 1 - K : K;
    };
    std::vector<int64_t> Col(size_t(Sub.width()));
    int64_t MinC = INT64_MAX, MaxC = INT64_MIN;
    for (int i = 0; i < Sub.width(); ++i) {
        Col[size_t(i)] = SL + Pick(Sub.left() + i, SW, DW, MirrorX);
        MinC = std::min(MinC, Col[size_t(i)]);
        MaxC = std::max(MaxC, Col[size_t(i)]);
    }
    std::vector<int64_t> Row(size_t(Sub.height()));
    int64_t MinR = INT64_MAX, MaxR = INT64_MIN;
    for (int j = 0; j < Sub.height(); ++j) {
        Row[size_t(j)] = ST + Pick(Sub.top() + j, SH, DH, MirrorY);
        MinR = std::min(MinR, Row[size_t(j)]);
        MaxR = std::max(MaxR, Row[size_t(j)]);
    }
    // Only the part of the source surface that is picked from is converted.
    QRect Inter = QRect(0, 0, Src.width(), Src.height())
                      .intersected(QRect(QPoint(int(std::clamp<int64_t>(MinC, -1, Src.width())),
                                                int(std::clamp<int64_t>(MinR, -1, Src.height()))),
                                         QPoint(int(std::clamp<int64_t>(MaxC, -1, Src.width())),
                                                int(std::clamp<int64_t>(MaxR, -1, Src.height())))));
    // A source already in the format needed is read where it is.
    const QImage::Format Format =
        Src.hasAlphaChannel() || !AllInside ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    QImage Converted;
    if (Src.format() != Format) Converted = Src.copy(Inter).convertToFormat(Format);
    const QImage& Part = Src.format() != Format ? Converted : Src;
    const QPoint PartAt = Src.format() != Format ? Inter.topLeft() : QPoint(0, 0);
    // The sampled picture is drawn at once and let go: its memory serves the next one.
    static thread_local QImage Kept;
    if (Kept.size() != Sub.size() || Kept.format() != Format) Kept = QImage(Sub.size(), Format);
    // Written in place: whoever drew the last one has let it go.
    if (Kept.isNull()) return Kept;
    const int OutW = Sub.width();
    const int64_t Width = Inter.width();
    for (int i = 0; i < OutW; ++i)
        Col[size_t(i)] -= Inter.left();
    for (int j = 0; j < Sub.height(); ++j) {
        auto* D = reinterpret_cast<QRgb*>(Kept.scanLine(j));
        const int64_t R = Row[size_t(j)] - Inter.top();
        if (Inter.isEmpty() || R < 0 || R >= Inter.height()) {
            std::fill(D, D + OutW, 0u);
            continue;
        }
        // A row picked from the same source row as the one before is that row again.
        if (j > 0 && Row[size_t(j)] == Row[size_t(j - 1)]) {
            std::copy_n(reinterpret_cast<const QRgb*>(Kept.constScanLine(j - 1)), OutW, D);
            continue;
        }
        const auto* S = reinterpret_cast<const QRgb*>(Part.constScanLine(int(R + Inter.top() - PartAt.y()))) +
                        (Inter.left() - PartAt.x());
        if (AllInside) {
            // Every pick lies inside the source.
            for (int i = 0; i < OutW; ++i)
                D[i] = S[Col[size_t(i)]];
            continue;
        }
        for (int i = 0; i < OutW; ++i) {
            const int64_t C = Col[size_t(i)];
            if (C < 0 || C >= Width) D[i] = 0;
            else D[i] = S[C] | 0xFF000000u;
        }
    }
    return Kept;
}

// The visible part of a destination span: its rectangle (device units) and the same part in
// span pixels. False when nothing of it shows.
bool VisiblePart(TGdiDC* DC, const TSpan& DS, QRect& Dev, QRect& Sub) {
    QSize S = DC->SurfaceSize();
    int64_t L = std::max<int64_t>(DS.Left(), 0), T = std::max<int64_t>(DS.Top(), 0);
    int64_t R = std::min<int64_t>(DS.Left() + std::llabs(DS.W), S.width());
    int64_t B = std::min<int64_t>(DS.Top() + std::llabs(DS.H), S.height());
    if (R <= L || B <= T) return false;
    Dev = QRect(int(L), int(T), int(R - L), int(B - T));
    if (DC->S.HasClip) Dev = Dev.intersected(DC->S.Clip.boundingRect());
    if (Dev.isEmpty()) return false;
    Sub = QRect(int(Dev.left() - DS.Left()), int(Dev.top() - DS.Top()), Dev.width(), Dev.height());
    return true;
}

// The pattern colour at device pixel (X, Y), or false where a transparent hatch gap is.
struct TPatternSource {
    bool Solid = true;
    uint32_t Color = 0;
    QImage Tile;
    TPoint Org;
    bool At(int X, int Y, uint32_t& C) const {
        if (Solid) {
            C = Color;
            return true;
        }
        int TX = int(((int64_t(X) - Org.X) % Tile.width() + Tile.width()) % Tile.width());
        int TY = int(((int64_t(Y) - Org.Y) % Tile.height() + Tile.height()) % Tile.height());
        QRgb P = Tile.pixel(TX, TY);
        if (qAlpha(P) == 0) return false;
        C = P & 0xFFFFFF;
        return true;
    }
};

bool PatternOf(TGdiDC* DC, TPatternSource& Pat) {
    QBrush B;
    QPainter::CompositionMode M;
    if (!GdiBrushInfo(DC, DC->S.Brush, false, B, M)) {
        Pat.Solid = true;
        Pat.Color = 0;
        return false;
    }
    if (B.style() == Qt::SolidPattern) {
        Pat.Solid = true;
        Pat.Color = B.color().rgb() & 0xFFFFFF;
    } else {
        Pat.Solid = false;
        Pat.Tile = B.textureImage().convertToFormat(QImage::Format_ARGB32);
        Pat.Org = DC->S.BrushOrg;
        if (Pat.Tile.isNull()) {
            Pat.Solid = true;
            Pat.Color = 0;
        }
    }
    return true;
}

// Applies a ternary raster operation over Rect of the destination, reading the source from
// Sampled (same size as Rect; nullptr when unused; with SkipTransparent its alpha-0 pixels
// have no source and stay unchanged), and writes the result back through the
// painter so that the clip holds.
bool GenericRop(TGdiDC* DC, const QRect& Rect, const QImage* Sampled, bool SkipTransparent, DWORD Rop) {
    if (!DC->Image) return false;
    QRegion Visible = VisibleRegion(DC, Rect);
    if (Visible.isEmpty()) return true;
    QRect B = Visible.boundingRect();
    TPatternSource Pat;
    PatternOf(DC, Pat);
    Byte R = Byte(Rop >> 16);
    QImage Dst = DC->Image->copy(B).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < B.height(); ++y) {
        auto* D = reinterpret_cast<QRgb*>(Dst.scanLine(y));
        const QRgb* S = Sampled ? reinterpret_cast<const QRgb*>(Sampled->constScanLine(B.top() - Rect.top() + y)) +
                                      (B.left() - Rect.left())
                                : nullptr;
        for (int x = 0; x < B.width(); ++x) {
            uint32_t P = 0;
            bool HasP = Pat.At(B.left() + x, B.top() + y, P);
            if (!HasP && UsesPattern(Rop)) continue;
            if (S && SkipTransparent && qAlpha(S[x]) == 0) continue;
            uint32_t SV = S ? (S[x] & 0xFFFFFF) : 0;
            D[x] = (D[x] & 0xFF000000u) | Ternary(R, P, SV, D[x] & 0xFFFFFF);
        }
    }
    QPainter* P = DC->Begin();
    if (!P) return false;
    DC->UseMode(QPainter::CompositionMode_Source);
    P->drawImage(B.topLeft(), Dst.convertToFormat(DC->Image->hasAlphaChannel() ? QImage::Format_ARGB32
                                                                               : QImage::Format_RGB32));
    return true;
}

bool DoPatBlt(TGdiDC* DC, const TSpan& S, DWORD Rop) {
    int64_t L = S.Left(), T = S.Top(), W = std::llabs(S.W), H = std::llabs(S.H);
    QSize Size = DC->SurfaceSize();
    int64_t X0 = std::max<int64_t>(L, -1), Y0 = std::max<int64_t>(T, -1);
    int64_t X1 = std::min<int64_t>(L + W, Size.width() + 1), Y1 = std::min<int64_t>(T + H, Size.height() + 1);
    if (X1 <= X0 || Y1 <= Y0) return true;
    QRect R(int(X0), int(Y0), int(X1 - X0), int(Y1 - Y0));
    QPainter* P = DC->Begin();
    if (!P) return false;
    using CM = QPainter::CompositionMode;
    switch (Rop) {
    case BLACKNESS: DC->UseMode(CM::CompositionMode_SourceOver); P->fillRect(R, Qt::black); return true;
    case WHITENESS: DC->UseMode(CM::CompositionMode_SourceOver); P->fillRect(R, Qt::white); return true;
    case DSTINVERT: DC->UseMode(CM::RasterOp_NotDestination); P->fillRect(R, Qt::white); return true;
    case PATCOPY:
    case PATINVERT: {
        QBrush B;
        CM M;
        if (!GdiBrushInfo(DC, DC->S.Brush, false, B, M)) return true;
        DC->UseMode(Rop == PATCOPY ? CM::CompositionMode_SourceOver : CM::RasterOp_SourceXorDestination);
        P->fillRect(R, B);
        return true;
    }
    default: break;
    }
    if (UsesSource(Rop)) return false;
    return GenericRop(DC, R, nullptr, false, Rop);
}

bool DoStretch(TGdiDC* Dst, const TSpan& DS, TGdiDC* Src, const TSpan& SS, DWORD Rop) {
    if (DS.W == 0 || DS.H == 0) return false;
    if (!UsesSource(Rop)) return DoPatBlt(Dst, DS, Rop);
    if (!Src || !Src->Image || Src->Image->isNull()) return false;
    if (SS.W == 0 || SS.H == 0) return false;
    // Only the visible part of the destination is worked on.
    QRect Dev, Sub;
    if (!VisiblePart(Dst, DS, Dev, Sub)) return true;
    // A plain copy at the same size, unmirrored, from inside another surface: one painter
    // copy of the source part, with no resampling.
    if (Rop == SRCCOPY && DS.W == SS.W && DS.H == SS.H && DS.W > 0 && DS.H > 0 &&
        Src->Image != Dst->Image && SS.X >= 0 && SS.Y >= 0 &&
        SS.X + SS.W <= Src->Image->width() && SS.Y + SS.H <= Src->Image->height()) {
        QPainter* P = Dst->Begin();
        if (!P) return false;
        Dst->UseMode(QPainter::CompositionMode_Source);
        P->drawImage(Dev.topLeft(), *Src->Image,
                     QRect(int(SS.X + Sub.left()), int(SS.Y + Sub.top()), Sub.width(), Sub.height()));
        return true;
    }
    bool AllInside = true;
    QImage Sampled = SampleSource(*Src->Image, SS, DS, Dst->S.StretchMode, Sub, AllInside);
    if (Sampled.isNull()) return false;
    QPainter::CompositionMode Mode;
    if (PainterRop(Rop, Mode) && (AllInside || Rop == SRCCOPY)) {
        QPainter* P = Dst->Begin();
        if (!P) return false;
        if (Rop == SRCCOPY && !AllInside) {
            // Pixels without a source stay as they were.
            Dst->UseMode(QPainter::CompositionMode_SourceOver);
        } else {
            Dst->UseMode(Mode);
        }
        P->drawImage(Dev.topLeft(), Sampled);
        return true;
    }
    if (!Sampled.hasAlphaChannel()) Sampled = Sampled.convertToFormat(QImage::Format_ARGB32);
    return GenericRop(Dst, Dev, &Sampled, !AllInside, Rop);
}

// Pixel formats a constant-alpha blend works on byte by byte.
bool BlendFormat(QImage::Format F) {
    return F == QImage::Format_RGB32 || F == QImage::Format_ARGB32 || F == QImage::Format_BGR888;
}

// Source row bytes in the destination's layout: 24-bit rows widen to 32 bits (alpha bytes
// are left 0; they are not blended) and 32-bit rows narrow to 24 bits.
const uchar* RowAs(const uchar* S, bool SrcWide, bool DstWide, int Pixels, std::vector<uchar>& Buf) {
    if (SrcWide == DstWide) return S;
    Buf.resize(size_t(Pixels) * (DstWide ? 4 : 3));
    uchar* B = Buf.data();
    if (DstWide)
        for (int I = 0; I < Pixels; ++I, S += 3, B += 4) {
            B[0] = S[0];
            B[1] = S[1];
            B[2] = S[2];
            B[3] = 0;
        }
    else
        for (int I = 0; I < Pixels; ++I, S += 4, B += 3) {
            B[0] = S[0];
            B[1] = S[1];
            B[2] = S[2];
        }
    return Buf.data();
}

// A constant-alpha blend of an unscaled source straight into the destination's pixels:
// each colour byte becomes (S * A + D * (255 - A) + 127) / 255, alpha bytes stay. False
// when the surfaces or the spans need the general path.
bool BlendInPlace(TGdiDC* Dst, const QRegion& Visible, const QImage& Src,
                  const TSpan& SS, const TSpan& DS, uint32_t A) {
    if (SS.W != DS.W || SS.H != DS.H || !Dst->Image || Dst->Image == &Src) return false;
    if (!BlendFormat(Dst->Image->format()) || !BlendFormat(Src.format())) return false;
    // Raw pixels: the painter ends first and starts again, state applied, at the next call.
    Dst->End();
    QImage& D = *Dst->Image;
    const bool DstWide = D.depth() == 32, SrcWide = Src.depth() == 32;
    const int Bytes = DstWide ? 4 : 3;
    // Weight of the source for each byte of a row: A for colour bytes, 0 for alpha bytes,
    // so that (S * W + D * (255 - W) + 127) / 255 leaves an alpha byte as it was.
    std::vector<uint16_t> Weight, Rest;
    std::vector<uchar> Buf;
    for (const QRect& R : Visible) {
        const int N = R.width() * Bytes;
        Weight.resize(size_t(N));
        Rest.resize(size_t(N));
        for (int I = 0; I < N; ++I) {
            Weight[size_t(I)] = uint16_t(DstWide && (I & 3) == 3 ? 0 : A);
            Rest[size_t(I)] = uint16_t(255 - Weight[size_t(I)]);
        }
        const int SX = int(SS.X + (R.left() - DS.Left()));
        const int SY = int(SS.Y + (R.top() - DS.Top()));
        for (int Y = 0; Y < R.height(); ++Y) {
            const uchar* S = RowAs(Src.constScanLine(SY + Y) + size_t(SX) * (SrcWide ? 4 : 3),
                                   SrcWide, DstWide, R.width(), Buf);
            uchar* P = D.scanLine(R.top() + Y) + size_t(R.left()) * Bytes;
            const uint16_t* W = Weight.data();
            const uint16_t* V = Rest.data();
            for (int I = 0; I < N; ++I) {
                // At most 255 * 255 + 127: 16 bits, and (X + 1 + X / 256) / 256 is X / 255.
                const uint16_t X = uint16_t(S[I] * W[I] + P[I] * V[I] + 127);
                P[I] = uchar((X + 1 + (X >> 8)) >> 8);
            }
        }
    }
    return true;
}

} // namespace

BOOL PatBlt(HDC DC, Integer X, Integer Y, Integer Width, Integer Height, DWORD Rop) {
    if (!DC) return FALSE;
    if (UsesSource(Rop)) return FALSE;
    TSpan S = DeviceSpan(DC, X, Y, Width, Height);
    if (S.W == 0 || S.H == 0) return TRUE;
    return DoPatBlt(DC, S, Rop) ? TRUE : FALSE;
}

BOOL BitBlt(HDC Dst, Integer X, Integer Y, Integer Width, Integer Height, HDC Src, Integer XSrc,
            Integer YSrc, DWORD Rop) {
    if (!Dst) return FALSE;
    TSpan DS = DeviceSpan(Dst, X, Y, Width, Height);
    if (!UsesSource(Rop)) return DoPatBlt(Dst, DS, Rop) ? TRUE : FALSE;
    if (!Src) return FALSE;
    // The source covers the same number of device pixels.
    TPoint SO = Src->ToDevice(TPoint{XSrc, YSrc});
    TSpan SS;
    SS.X = SO.X;
    SS.Y = SO.Y;
    SS.W = std::llabs(DS.W);
    SS.H = std::llabs(DS.H);
    TSpan D2 = DS;
    D2.X = DS.Left();
    D2.Y = DS.Top();
    D2.W = SS.W;
    D2.H = SS.H;
    return DoStretch(Dst, D2, Src, SS, Rop) ? TRUE : FALSE;
}

BOOL StretchBlt(HDC Dst, Integer X, Integer Y, Integer Width, Integer Height, HDC Src, Integer XSrc,
                Integer YSrc, Integer WidthSrc, Integer HeightSrc, DWORD Rop) {
    if (!Dst) return FALSE;
    TSpan DS = DeviceSpan(Dst, X, Y, Width, Height);
    if (!UsesSource(Rop)) return DoPatBlt(Dst, DS, Rop) ? TRUE : FALSE;
    if (!Src) return FALSE;
    TSpan SS = DeviceSpan(Src, XSrc, YSrc, WidthSrc, HeightSrc);
    return DoStretch(Dst, DS, Src, SS, Rop) ? TRUE : FALSE;
}

bool StretchKeyed(HDC Dst, Integer X, Integer Y, Integer Width, Integer Height, const QImage& Src,
                  QRgb Key) {
    // The mask and the picture ORed on leave a pixel's alpha as it was only where the
    // destination has none; a smoothed stretch mixes the mask's edges.
    if (!Dst || !Dst->Image || Src.isNull() || Src.hasAlphaChannel()) return false;
    const QImage::Format F = Dst->Image->format();
    if (F != QImage::Format_RGB32 && F != QImage::Format_BGR888) return false;
    TSpan DS = DeviceSpan(Dst, X, Y, Width, Height);
    if (DS.W == 0 || DS.H == 0) return true;
    TSpan SS;
    SS.W = Src.width();
    SS.H = Src.height();
    const int64_t DW = std::llabs(DS.W), DH = std::llabs(DS.H);
    if (Dst->S.StretchMode == HALFTONE && (DW != SS.W || DH != SS.H) && DW * DH <= MaxBlit)
        return false;
    QRect Dev, Sub;
    if (!VisiblePart(Dst, DS, Dev, Sub)) return true;
    bool AllInside = true;
    const QImage Sampled = SampleSource(Src, SS, DS, COLORONCOLOR, Sub, AllInside);
    if (Sampled.isNull()) return false;
    QImage Out(Sampled.size(), QImage::Format_ARGB32);
    if (Out.isNull()) return false;
    Key &= 0xFFFFFFu;
    for (int y = 0; y < Out.height(); ++y) {
        const auto* S = reinterpret_cast<const QRgb*>(Sampled.constScanLine(y));
        auto* D = reinterpret_cast<QRgb*>(Out.scanLine(y));
        for (int x = 0; x < Out.width(); ++x)
            D[x] = (S[x] & 0xFFFFFFu) == Key ? 0u : (S[x] | 0xFF000000u);
    }
    QPainter* P = Dst->Begin();
    if (!P) return false;
    Dst->UseMode(QPainter::CompositionMode_SourceOver);
    P->drawImage(Dev.topLeft(), Out);
    return true;
}

BOOL AlphaBlend(HDC Dst, Integer X, Integer Y, Integer Width, Integer Height, HDC Src, Integer XSrc,
                Integer YSrc, Integer WidthSrc, Integer HeightSrc, BLENDFUNCTION Blend) {
    if (!Dst || !Src || !Src->Image || Blend.BlendOp != AC_SRC_OVER) return FALSE;
    if (Width < 0 || Height < 0 || WidthSrc < 0 || HeightSrc < 0) return FALSE;
    TSpan DS = DeviceSpan(Dst, X, Y, Width, Height);
    TSpan SS = DeviceSpan(Src, XSrc, YSrc, WidthSrc, HeightSrc);
    if (DS.W <= 0 || DS.H <= 0 || SS.W <= 0 || SS.H <= 0) return FALSE;
    // The source must lie inside its surface.
    if (SS.X < 0 || SS.Y < 0 || SS.X + SS.W > Src->Image->width() || SS.Y + SS.H > Src->Image->height())
        return FALSE;
    if (!Dst->Image) return FALSE;
    const bool PerPixel = Blend.AlphaFormat & AC_SRC_ALPHA;
    QRect DR, Sub;
    if (!VisiblePart(Dst, DS, DR, Sub)) return TRUE;
    QRegion Visible = VisibleRegion(Dst, DR);
    if (Visible.isEmpty()) return TRUE;
    QRect B = Visible.boundingRect();
    if (!PerPixel && BlendInPlace(Dst, Visible, *Src->Image, SS, DS, Blend.SourceConstantAlpha))
        return TRUE;
    bool AllInside = true;
    QImage S = SampleSource(*Src->Image, SS, DS, COLORONCOLOR, Sub, AllInside).convertToFormat(QImage::Format_ARGB32);
    QImage D = Dst->Image->copy(B).convertToFormat(QImage::Format_ARGB32);
    const uint32_t A = Blend.SourceConstantAlpha;
    for (int y = 0; y < B.height(); ++y) {
        auto* DP = reinterpret_cast<QRgb*>(D.scanLine(y));
        const auto* SP = reinterpret_cast<const QRgb*>(S.constScanLine(B.top() - DR.top() + y)) + (B.left() - DR.left());
        for (int x = 0; x < B.width(); ++x) {
            QRgb s = SP[x], d = DP[x];
            auto Mix = [&](int Sc, int Dc) -> int {
                if (PerPixel) {
                    // Premultiplied source: Dst = Src * A + Dst * (1 - SrcAlpha * A).
                    uint32_t SA = (uint32_t(qAlpha(s)) * A + 127) / 255;
                    return int(std::min<uint32_t>(255, (uint32_t(Sc) * A + 127) / 255 +
                                                           (uint32_t(Dc) * (255 - SA) + 127) / 255));
                }
                return int((uint32_t(Sc) * A + uint32_t(Dc) * (255 - A) + 127) / 255);
            };
            DP[x] = qRgba(Mix(qRed(s), qRed(d)), Mix(qGreen(s), qGreen(d)), Mix(qBlue(s), qBlue(d)), qAlpha(d));
        }
    }
    QPainter* P = Dst->Begin();
    if (!P) return FALSE;
    Dst->UseMode(QPainter::CompositionMode_Source);
    P->drawImage(B.topLeft(), D.convertToFormat(Dst->Image->hasAlphaChannel() ? QImage::Format_ARGB32
                                                                              : QImage::Format_RGB32));
    return TRUE;
}

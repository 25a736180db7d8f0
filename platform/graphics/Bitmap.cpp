/*
 * Keeps a bitmap's pixels in a QImage whose format follows the pixel format, and gives drawing
 * code a device context and a device bitmap over those pixels. Formats Qt cannot paint on are
 * drawn on a 32-bit Surface copy that Settle converts back. pf4bit rows handed out by ScanLine
 * live in a packed nibble buffer that SyncPacked unpacks. Resizing, format changes, saving and
 * pixel reads therefore call Settle first, so that pending drawing and row edits reach Image.
 * After Image is replaced, Retarget points the device context and handle at the current target and
 * Changed reports the change; TIcon keeps the loaded icon file beside its decoded ARGB picture.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/classes/Streams.h"
#include "platform/graphics/private/BitmapQt.h"
#include "platform/graphics/private/BmpCodec.h"
#include "platform/graphics/private/ImageLimits.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

// The canvas of a bitmap draws on the bitmap's pixels and reports each drawing as a change of
// the bitmap.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* ABitmap) : FBitmap(ABitmap) {}

protected:
    // The device context is the image's own: GetDC creates it over the current paint target on
    // first use and only repoints it afterwards.
    void CreateHandle() override { SetHandle(FBitmap->FImage->GetDC()); }
    // RequiredState calls this before each drawing, so the context follows the current target and
    // packed pf4bit rows are unpacked before anything is drawn on them.
    void Prepare() override { FBitmap->FImage->Retarget(); }
    // The canvas's own listeners hear first, then the bitmap's, with the bitmap as sender.
    void Changed() override {
        TCanvas::Changed();
        FBitmap->CanvasChanged(this);
    }

private:
    TBitmap* FBitmap;
};

namespace {

// Formats painted on directly; the others are drawn on a 32-bit copy made by PaintTarget.
bool Paintable(QImage::Format F) {
    return F == QImage::Format_RGB32 || F == QImage::Format_ARGB32 ||
           F == QImage::Format_ARGB32_Premultiplied || F == QImage::Format_BGR888;
}

// Formats whose pixels are indexes into a colour table.
bool Indexed(QImage::Format F) {
    return F == QImage::Format_Indexed8 || F == QImage::Format_Mono;
}

// pfDevice and pfCustom count as 32 bits, the depth SaveToStream writes for them.
int BitCountOf(TPixelFormat F) {
    switch (F) {
    case pf1bit:
        return 1;
    case pf4bit:
        return 4;
    case pf8bit:
        return 8;
    case pf15bit:
        return 15;
    case pf16bit:
        return 16;
    case pf24bit:
        return 24;
    default:
        return 32;
    }
}

// Any bit count other than those listed, 0 or 32 for example, gives pf32bit.
TPixelFormat FormatOfBitCount(int Bits) {
    switch (Bits) {
    case 1:
        return pf1bit;
    case 4:
        return pf4bit;
    case 8:
        return pf8bit;
    case 15:
        return pf15bit;
    case 16:
        return pf16bit;
    case 24:
        return pf24bit;
    default:
        return pf32bit;
    }
}

// The index of the colour in Table nearest to white.
int WhiteIndex(const QList<QRgb>& Table) {
    // The distance is the sum of each channel's gap to 255, and the first of equal distances wins;
    // an empty table gives 0. For example, grey 192,192,192 scores 189 and beats 128,128,128 at
    // 381.
    int best = 0;
    int bestDist = 1 << 30;
    for (int i = 0; i < Table.size(); ++i) {
        QRgb c = Table[i];
        int d = (255 - qRed(c)) + (255 - qGreen(c)) + (255 - qBlue(c));
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

void FillWhite(QImage& Img) {
    // An indexed image is filled with its nearest-to-white index, since pure white may not be in
    // its table.
    if (Indexed(Img.format()))
        Img.fill(static_cast<uint>(WhiteIndex(Img.colorTable())));
    else
        Img.fill(Qt::white);
}

// Copies the overlapping top-left part of Src into Dst (same format).
void CopyOverlap(const QImage& Src, QImage& Dst) {
    // Only the area both images cover is copied, so a shrink crops and a grow leaves the new area
    // as it was filled.
    const int w = std::min(Src.width(), Dst.width());
    const int h = std::min(Src.height(), Dst.height());
    if (w <= 0 || h <= 0)
        return;
    // Mono rows are copied bit by bit, highest bit first, because w may end inside a byte whose
    // remaining bits belong to Dst's own new pixels.
    if (Src.format() == QImage::Format_Mono) {
        for (int y = 0; y < h; ++y) {
            const uchar* s = Src.constScanLine(y);
            uchar* d = Dst.scanLine(y);
            for (int x = 0; x < w; ++x) {
                const uchar bit = 0x80 >> (x & 7);
                if (s[x >> 3] & bit)
                    d[x >> 3] |= bit;
                else
                    d[x >> 3] &= static_cast<uchar>(~bit);
            }
        }
        return;
    }
    // Other formats use whole bytes a pixel; 10 pixels of BGR888, for example, are 10 * 24 / 8 =
    // 30 bytes a row.
    const size_t bytes = static_cast<size_t>(w) * Src.depth() / 8;
    for (int y = 0; y < h; ++y)
        std::memcpy(Dst.scanLine(y), Src.constScanLine(y), bytes);
}

QImage ConvertTo(const QImage& Src, QImage::Format F, const QList<QRgb>& Table) {
    // Same format and, for indexed images, the same table: the image is returned without
    // conversion.
    if (Src.format() == F && (!Indexed(F) || Src.colorTable() == Table))
        return Src;
    if (Indexed(F))
        return Src.convertToFormat(F, Table, Qt::ThresholdDither | Qt::AvoidDither);
    return Src.convertToFormat(F);
}

// Draws a picture with per-pixel alpha scaled into R (logical units of Dst) through the DC's
// painter: the way for device contexts that are not over an image (a widget being painted),
// where raster operations and blending cannot read the destination.
void PaintWithAlpha(HDC Dst, const TRect& R, const QImage& Argb) {
    // Both corners go through the DC's mapping to device pixels. A mapping or rectangle that
    // reverses an axis makes the second corner smaller, which the normalised target and the
    // mirrored image below absorb.
    TPoint pts[2] = {{R.Left, R.Top}, {R.Right, R.Bottom}};
    LPtoDP(Dst, pts, 2);
    const QRect target(std::min(pts[0].X, pts[1].X), std::min(pts[0].Y, pts[1].Y),
                       std::abs(pts[1].X - pts[0].X), std::abs(pts[1].Y - pts[0].Y));
    if (target.isEmpty())
        return;
    // Without a painter the DC cannot draw, and nothing happens.
    QPainter* p = DCPainter(Dst);
    if (!p)
        return;
    p->save();
    // Nearest-pixel scaling with source-over blending; save and restore keep these settings out of
    // later drawing on the same painter.
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(target, Argb.mirrored(pts[1].X < pts[0].X, pts[1].Y < pts[0].Y));
    p->restore();
}

} // namespace

// ---- Storage -----------------------------------------------------------------------------------

QImage::Format StorageFormat(TPixelFormat Format) {
    // pf4bit shares Indexed8 storage, one index a byte, and ScanLine packs it to nibbles only on
    // demand; pfDevice is stored as RGB32.
    switch (Format) {
    case pf1bit:
        return QImage::Format_Mono;
    case pf4bit:
    case pf8bit:
        return QImage::Format_Indexed8;
    case pf15bit:
        return QImage::Format_RGB555;
    case pf16bit:
        return QImage::Format_RGB16;
    case pf24bit:
        return QImage::Format_BGR888;
    default:
        return QImage::Format_RGB32;
    }
}

// The palette for a new indexed image; formats without one get an empty list.
QList<QRgb> DefaultColorTable(TPixelFormat Format) {
    QList<QRgb> t;
    if (Format == pf1bit) {
        t = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    } else if (Format == pf4bit) {
        // The sixteen colours of the standard VGA palette.
        static const QRgb vga[16] = {
            qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
            qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
        t = QList<QRgb>(vga, vga + 16);
    } else if (Format == pf8bit) {
        // A 6 x 6 x 6 colour cube, then a ramp of greys.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    t.append(qRgb(r * 51, g * 51, b * 51));
        // Forty greys lie strictly between black and white: i = 0 gives 255 / 41 = 6 and i = 39
        // gives 10200 / 41 = 248. With the 216 cube colours the table has 256 entries.
        for (int i = 0; i < 40; ++i) {
            int v = (i + 1) * 255 / 41;
            t.append(qRgb(v, v, v));
        }
    }
    return t;
}

// The image owns its device context and device bitmap and frees both.
TBitmapImage::~TBitmapImage() {
    if (DC)
        DeleteDC(DC);
    if (Handle)
        DeleteObject(Handle);
}

// Copies the packed rows that ScanLine handed out back into the Indexed8 image: even x from the
// high nibble, odd x from the low one.
void TBitmapImage::SyncPacked() {
    if (!PackedActive)
        return;
    // Cleared first; the buffer stays as it is but is no longer the live copy, so a later ScanLine
    // repacks from Image.
    PackedActive = false;
    for (int y = 0; y < Image.height(); ++y) {
        const uint8_t* s = Packed.data() + PackedStride * y;
        uchar* d = Image.scanLine(y);
        for (int x = 0; x < Image.width(); ++x)
            d[x] = (x & 1) ? (s[x / 2] & 0x0F) : (s[x / 2] >> 4);
    }
}

// Returns the QImage that drawing goes to. An empty bitmap gets a 1x1 white placeholder so a DC
// can still exist; a paintable format gets Image itself; any other format gets a 32-bit Surface
// made once and kept until Settle converts it back.
QImage* TBitmapImage::PaintTarget() {
    SyncPacked();
    if (Image.isNull()) {
        if (Dummy.isNull()) {
            Dummy = QImage(1, 1, QImage::Format_RGB32);
            Dummy.fill(Qt::white);
        }
        return &Dummy;
    }
    if (Paintable(Image.format()))
        return &Image;
    if (!SurfaceActive) {
        // Pending drawing on the DC is flushed before Image is copied, so it is part of the copy.
        if (DC)
            DCFlush(DC);
        Surface = Image.convertToFormat(QImage::Format_RGB32);
        SurfaceActive = true;
    }
    return &Surface;
}

// Brings Image up to date in three steps: it flushes the DC so queued drawing lands in its target,
// unpacks pf4bit rows, then converts an active Surface back to Image's format and colour table.
// Converting before the flush would drop the last drawing.
void TBitmapImage::Settle() {
    if (DC)
        DCFlush(DC);
    SyncPacked();
    if (SurfaceActive) {
        SurfaceActive = false;
        Image = ConvertTo(Surface, Image.format(), Image.colorTable());
    }
}

HDC TBitmapImage::GetDC() {
    // The first call creates the context over the current target; later calls only repoint it.
    if (!DC)
        DC = CreateImageDC(PaintTarget());
    else
        Retarget();
    return DC;
}

void TBitmapImage::Retarget() {
    if (!DC && !Handle)
        return; // nothing draws on the pixels yet
    QImage* t = PaintTarget();
    // The comparison is by address: the target changes only when drawing moves between Image,
    // Surface and the placeholder, while a replaced Image keeps its address.
    if (DC && DCImage(DC) != t)
        DCSetImage(DC, t);
    // The device bitmap is remade over the new target; the handle GetHandle returned before is
    // deleted.
    if (Handle && HandleTarget != t) {
        DeleteObject(Handle);
        Handle = CreateImageBitmap(t);
        HandleTarget = t;
    }
}

QImage BitmapToQImage(TBitmap* Bitmap) {
    // An empty bitmap or no bitmap gives a null image.
    if (!Bitmap || Bitmap->GetEmpty())
        return QImage();
    TBitmapImage& im = Bitmap->Image();
    // Settled first so pending drawing and ScanLine edits are included; the result is a 32-bit
    // copy whatever the storage format.
    im.Settle();
    return im.Image.convertToFormat(QImage::Format_RGB32);
}

void BitmapFromQImage(TBitmap* Bitmap, const QImage& Image) {
    if (Image.isNull()) {
        Bitmap->Assign(nullptr);
        return;
    }
    ImageLimits::Check(Image.width(), Image.height());
    TPixelFormat pf;
    QImage conv;
    // Formats matching a storage format are kept as they are; others become BGR888 when 24 bits
    // deep, else RGB32. For example, Format_RGB888 (24 bits) becomes pf24bit and Format_Grayscale8
    // (8 bits) becomes pf32bit.
    switch (Image.format()) {
    case QImage::Format_Indexed8:
        pf = pf8bit;
        conv = Image;
        break;
    case QImage::Format_Mono:
        pf = pf1bit;
        conv = Image;
        break;
    case QImage::Format_BGR888:
        pf = pf24bit;
        conv = Image;
        break;
    case QImage::Format_RGB32:
        pf = pf32bit;
        conv = Image;
        break;
    default:
        pf = Image.depth() == 24 ? pf24bit : pf32bit;
        conv = Image.convertToFormat(StorageFormat(pf));
        break;
    }
    if (conv.isNull())
        throw EOutOfResources();
    // Emptying first makes SetPixelFormat below change only the format, since it converts no
    // pixels of an empty image.
    Bitmap->SetSize(0, 0);
    Bitmap->SetPixelFormat(pf);
    TBitmapImage& im = Bitmap->Image();
    im.Settle();
    im.Image = conv;
    im.Retarget();
    Bitmap->SetModified(true); // announces the new pixels (OnChange)
}

// ---- TBitmap -----------------------------------------------------------------------------------

TBitmap::TBitmap() : FImage(std::make_unique<TBitmapImage>()) {}

TBitmap::~TBitmap() {
    FCanvas.reset(); // the canvas deselects its objects from the device context first
    FImage.reset();
}

bool TBitmap::GetEmpty() const { return FImage->Image.isNull(); }
Integer TBitmap::GetWidth() const { return FImage->Image.width(); }
Integer TBitmap::GetHeight() const { return FImage->Image.height(); }
void TBitmap::SetWidth(Integer Value) { SetSize(Value, GetHeight()); }
void TBitmap::SetHeight(Integer Value) { SetSize(GetWidth(), Value); }

void TBitmap::SetSize(Integer AWidth, Integer AHeight) {
    // Negative sizes count as 0; an unchanged size does nothing and sends no change.
    AWidth = std::max(0, AWidth);
    AHeight = std::max(0, AHeight);
    if (AWidth == GetWidth() && AHeight == GetHeight())
        return;
    ImageLimits::Check(AWidth, AHeight);
    TBitmapImage& im = *FImage;
    // Settled first so the copied pixels include pending drawing and ScanLine edits.
    im.Settle();
    // A zero side leaves the bitmap empty, with its pixel format kept.
    if (AWidth == 0 || AHeight == 0) {
        im.Image = QImage();
    } else {
        QImage n(AWidth, AHeight, StorageFormat(FPixelFormat));
        if (n.isNull())
            throw EOutOfResources();
        // An indexed image keeps its palette so the copied indexes mean the same colours; a bitmap
        // that was empty gets the format's default table.
        if (Indexed(n.format()))
            n.setColorTable(im.Image.isNull() ? DefaultColorTable(FPixelFormat)
                                              : im.Image.colorTable());
        FillWhite(n);
        // Example: 10x10 resized to 20x5 keeps the top 10x5 of the old picture, and the right 10
        // columns are white.
        if (!im.Image.isNull())
            CopyOverlap(im.Image, n);
        im.Image = n;
    }
    // The DC and device bitmap are repointed before listeners hear of the change.
    im.Retarget();
    Changed(this);
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
    if (Value == FPixelFormat)
        return;
    // pfCustom and any value outside the enumeration are refused before anything changes.
    if (Value == pfCustom || Value < pfDevice || Value > pfCustom)
        throw EInvalidGraphic("Invalid pixel format");
    TBitmapImage& im = *FImage;
    im.Settle();
    if (!im.Image.isNull()) {
        // Indexed colours map to the new format's default table, so an 8-bit picture's own palette
        // does not carry over to pf4bit. Between pf4bit and pf8bit, both Indexed8, indexes are
        // remapped only when the tables differ.
        QImage n = ConvertTo(im.Image, StorageFormat(Value), DefaultColorTable(Value));
        if (n.isNull())
            throw EOutOfResources();
        im.Image = n;
    }
    // An empty bitmap only records the format; its pixels take it at the next SetSize.
    FPixelFormat = Value;
    im.Retarget();
    Changed(this);
}

void* TBitmap::ScanLine(Integer Row) {
    if (Row < 0 || Row >= GetHeight())
        throw EInvalidGraphicOperation("Scan line index out of range");
    TBitmapImage& im = *FImage;
    // pf4bit rows go out packed two pixels a byte, which no QImage format stores, so a packed copy
    // is built. It stays live until Settle or PaintTarget unpacks it.
    if (FPixelFormat == pf4bit) {
        if (im.DC)
            DCFlush(im.DC);
        // Unlike Settle, this does not unpack: a packed copy that is already live holds the
        // caller's earlier row edits.
        if (im.SurfaceActive) {
            im.SurfaceActive = false;
            im.Image = ConvertTo(im.Surface, im.Image.format(), im.Image.colorTable());
        }
        if (!im.PackedActive) {
            const int w = im.Image.width();
            const int h = im.Image.height();
            // Rows are padded to a multiple of four bytes: width 5 needs 20 bits, rounded up to 32
            // bits, which is 4 bytes.
            im.PackedStride = ((static_cast<qsizetype>(w) * 4 + 31) / 32) * 4;
            im.Packed.assign(static_cast<size_t>(im.PackedStride * h), 0);
            for (int y = 0; y < h; ++y) {
                const uchar* s = im.Image.constScanLine(y);
                uint8_t* d = im.Packed.data() + im.PackedStride * y;
                for (int x = 0; x < w; ++x)
                    d[x / 2] |= (x & 1) ? (s[x] & 0x0F) : ((s[x] & 0x0F) << 4);
            }
            im.PackedActive = true;
        }
        return im.Packed.data() + im.PackedStride * Row;
    }
    // Other formats settle first, so the row reflects all drawing, and then point into Image
    // itself.
    im.Settle();
    return im.Image.scanLine(Row);
}

TCanvas* TBitmap::GetCanvas() {
    // The canvas is made on first use and lives as long as the bitmap.
    if (!FCanvas)
        FCanvas = std::make_unique<TBitmapCanvas>(this);
    return FCanvas.get();
}

HBITMAP TBitmap::GetHandle() {
    TBitmapImage& im = *FImage;
    // The handle is made over the current paint target, so for a non-paintable format it shows the
    // 32-bit Surface rather than Image.
    QImage* t = im.PaintTarget();
    if (!im.Handle || im.HandleTarget != t) {
        if (im.Handle)
            DeleteObject(im.Handle);
        im.Handle = CreateImageBitmap(t);
        im.HandleTarget = t;
    }
    // Queued canvas drawing is flushed so the handle's pixels are current when the caller uses it.
    if (im.DC)
        DCFlush(im.DC);
    return im.Handle;
}

bool TBitmap::HandleAllocated() const { return FImage->Handle != nullptr; }

TColor TBitmap::GetTransparentColor() {
    // A fixed colour is returned as set. Auto mode reads the bottom-left pixel after settling, so
    // pending drawing counts; an empty bitmap in auto mode gives clDefault.
    if (FTransparentMode == tmFixed)
        return FTransparentColor;
    if (GetEmpty())
        return clDefault;
    FImage->Settle();
    const QRgb c = FImage->Image.pixel(0, GetHeight() - 1);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

void TBitmap::SetTransparentColor(TColor Value) {
    // Nothing changes and no change is sent when the colour and the mode it implies are both
    // already set.
    if (Value == FTransparentColor &&
        FTransparentMode == (Value == clDefault ? tmAuto : tmFixed))
        return;
    FTransparentColor = Value;
    FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
    Changed(this);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
    if (Value == FTransparentMode)
        return;
    // Switching to tmFixed freezes the current automatic colour, the bottom-left pixel, as the
    // fixed one.
    if (Value == tmAuto)
        SetTransparentColor(clDefault);
    else
        SetTransparentColor(GetTransparentColor());
}

void TBitmap::Assign(TPersistent* Source) {
    if (Source == nullptr) {
        FImage->Settle();
        FImage->Image = QImage();
        FImage->Retarget();
        Changed(this);
        return;
    }
    if (auto* src = dynamic_cast<TBitmap*>(Source)) {
        if (src == this)
            return;
        // Both sides are settled: the copy then holds the source's pending drawing, and this
        // bitmap's DC is flushed before its pixels are replaced. copy() gives this bitmap pixels
        // of its own.
        src->FImage->Settle();
        FImage->Settle();
        FImage->Image = src->FImage->Image.copy();
        FPixelFormat = src->FPixelFormat;
        FTransparent = src->FTransparent;
        FTransparentColor = src->FTransparentColor;
        FTransparentMode = src->FTransparentMode;
        IgnorePalette = src->IgnorePalette;
        FImage->Retarget();
        Changed(this);
        return;
    }
    // Other graphics are handed to the base class.
    TGraphic::Assign(Source);
}

void TBitmap::Changed(TObject* Sender) { TGraphic::Changed(Sender); }

// Canvas drawing is reported with the bitmap, not the canvas, as sender.
void TBitmap::CanvasChanged(TObject*) { Changed(this); }

void TBitmap::LoadFromStream(TStream* Stream) {
    // avail is negative when the position is past the end, and then nothing is read.
    const Int64 avail = Stream->Size() - Stream->Position();
    Int64 count = avail;
    std::vector<uint8_t> buf;
    try {
        if (avail >= 14) {
            // The file header gives the size, so that data after the bitmap stays unread.
            uint8_t hdr[14];
            Stream->ReadBuffer(hdr, 14);
            const uint32_t fileSize = static_cast<uint32_t>(hdr[2]) | (hdr[3] << 8) |
                                      (hdr[4] << 16) | (static_cast<uint32_t>(hdr[5]) << 24);
            // The declared size is used only when it covers the 14-byte file header plus the
            // smallest, 12-byte, info header and fits in the stream. Example: with 1000 bytes
            // available, a header saying 600 reads 600 and leaves 400; a header saying 5000 reads
            // all 1000.
            if (fileSize >= 14 + 12 && fileSize <= avail)
                count = fileSize;
            // More than 1 GiB is refused before anything is allocated.
            if (count > 0x40000000)
                throw EOutOfResources();
            buf.resize(static_cast<size_t>(count));
            std::memcpy(buf.data(), hdr, 14);
            if (count > 14)
                Stream->ReadBuffer(buf.data() + 14, static_cast<Integer>(count - 14));
        } else if (avail > 0) {
            // Fewer than 14 bytes are read whole and left to the decoder to judge.
            buf.resize(static_cast<size_t>(avail));
            Stream->ReadBuffer(buf.data(), static_cast<Integer>(avail));
        }
        BmpCodec::TDecoded d = BmpCodec::Read(buf.data(), buf.size());
        FImage->Settle();
        FImage->Image = d.Image;
        // The pixel format follows the file's bit count; counts other than 1, 4, 8, 15, 16 and 24
        // give pf32bit.
        FPixelFormat = FormatOfBitCount(d.BitCount);
        FImage->Retarget();
    } catch (...) {
        FImage->Settle();
        FImage->Image = QImage();
        FImage->Retarget();
        Changed(this);
        throw;
    }
    Changed(this);
}

void TBitmap::SaveToStream(TStream* Stream) {
    // An empty bitmap writes nothing, not even a file header.
    if (GetEmpty())
        return;
    FImage->Settle();
    // Written at the pixel format's bit depth; pfDevice and pfCustom write 32 bits.
    QByteArray data = BmpCodec::Write(FImage->Image, BitCountOf(FPixelFormat));
    Stream->WriteBuffer(data.constData(), static_cast<Integer>(data.size()));
}

void TBitmap::ReadData(TStream* Stream) {
    Integer size = 0;
    Stream->ReadBuffer(&size, sizeof size);
    // A negative count, or one longer than what remains, is refused before any copy.
    if (size < 0 || size > Stream->Size() - Stream->Position())
        throw EInvalidGraphic("Bitmap image is not valid");
    // The memory stream limits LoadFromStream to exactly these bytes, so data after them stays
    // unread; a count of 0 hands it an empty stream.
    TMemoryStream mem;
    if (size > 0)
        mem.CopyFrom(Stream, size);
    mem.SetPosition(0);
    LoadFromStream(&mem);
}

void TBitmap::WriteData(TStream* Stream) {
    TMemoryStream mem;
    SaveToStream(&mem);
    // An empty bitmap gives a count of 0 and no bytes.
    Integer size = static_cast<Integer>(mem.Size());
    Stream->WriteBuffer(&size, sizeof size);
    if (size > 0)
        Stream->WriteBuffer(mem.Memory(), size);
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& R) {
    if (GetEmpty() || !ACanvas)
        return;
    HDC dst = ACanvas->GetHandle();
    // Extents in 64 bits, held in range: the rectangle of a zoomed picture may span more than
    // 2^31 units, and a wrapped extent would mirror it.
    auto Extent = [](Integer From, Integer To) {
        return static_cast<Integer>(std::clamp<Int64>(Int64(To) - From, INT32_MIN, INT32_MAX));
    };
    const Integer w = Extent(R.Left, R.Right);
    const Integer h = Extent(R.Top, R.Bottom);
    // Opaque pictures are copied with the destination's CopyMode from this bitmap's own canvas DC,
    // which GetHandle brings up to date first.
    if (!GetTransparent()) {
        HDC src = GetCanvas()->GetHandle();
        StretchBlt(dst, R.Left, R.Top, w, h, src, 0, 0, GetWidth(), GetHeight(),
                   static_cast<DWORD>(ACanvas->CopyMode));
        return;
    }
    // Transparent: a mask (white where the transparent colour is, black elsewhere) is ANDed
    // onto the destination, then the picture with its transparent pixels made black is ORed
    // on, both stretched like an opaque copy (so mirroring and mapping modes apply alike).
    const TColor tc = ColorToRGB(GetTransparentColor()) & 0xFFFFFF;
    const QRgb key = qRgb(GetRValue(tc), GetGValue(tc), GetBValue(tc)) & 0xFFFFFF;
    // Pending canvas drawing is flushed so the key test sees it.
    QImage* t = FImage->PaintTarget();
    if (FImage->DC)
        DCFlush(FImage->DC);
    // Straight from the picture where that gives the same pixels: only the picture's pixels
    // that the visible part of the destination shows are read, however large the picture
    // and its rectangle.
    if (DCImage(dst) && StretchKeyed(dst, R.Left, R.Top, w, h, *t, key))
        return;
    const QImage pic = t->convertToFormat(QImage::Format_RGB32);
    QImage mask(pic.size(), QImage::Format_RGB32);
    QImage opaque(pic.size(), QImage::Format_RGB32);
    if (mask.isNull() || opaque.isNull())
        throw EOutOfResources();
    for (int y = 0; y < pic.height(); ++y) {
        const QRgb* s = reinterpret_cast<const QRgb*>(pic.constScanLine(y));
        QRgb* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(opaque.scanLine(y));
        for (int x = 0; x < pic.width(); ++x) {
            // The mask is white on key pixels and black elsewhere; the opaque copy is black on key
            // pixels. Traced for a key pixel: D AND white = D, then D OR black = D, unchanged. For
            // any other pixel: D AND black = 0, then 0 OR S = S.
            const bool clear = (s[x] & 0xFFFFFF) == key;
            m[x] = clear ? 0xFFFFFFFFu : 0xFF000000u;
            o[x] = clear ? 0xFF000000u : (s[x] | 0xFF000000u);
        }
    }
    // Without an image under the destination, raster operations cannot read it, so key pixels
    // become fully transparent (value 0) and the picture is blended instead.
    if (!DCImage(dst)) {
        QImage argb = pic.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y) {
            QRgb* a = reinterpret_cast<QRgb*>(argb.scanLine(y));
            for (int x = 0; x < argb.width(); ++x)
                if ((a[x] & 0xFFFFFF) == key)
                    a[x] = 0;
        }
        PaintWithAlpha(dst, R, argb);
        return;
    }
    // Temporary contexts over the two images are freed after both passes.
    HDC maskDC = CreateImageDC(&mask);
    HDC opaqueDC = CreateImageDC(&opaque);
    StretchBlt(dst, R.Left, R.Top, w, h, maskDC, 0, 0, pic.width(), pic.height(), SRCAND);
    StretchBlt(dst, R.Left, R.Top, w, h, opaqueDC, 0, 0, pic.width(), pic.height(), SRCPAINT);
    DeleteDC(maskDC);
    DeleteDC(opaqueDC);
}

void TBitmap::FreeImage() {
    // The Surface is dropped only when idle, because an active one holds drawing not yet settled
    // into Image.
    if (!FImage->SurfaceActive)
        FImage->Surface = QImage();
}

void TBitmap::Dormant() { FreeImage(); }

// ---- TIcon -------------------------------------------------------------------------------------

struct TIcon::TIconImage {
    // The decoded icon, kept as ARGB32.
    QImage Image;
};

TIcon::TIcon() : FIcon(std::make_unique<TIconImage>()) {}
TIcon::~TIcon() = default;

bool TIcon::GetEmpty() const { return FIcon->Image.isNull(); }
Integer TIcon::GetWidth() const { return FIcon->Image.width(); }
Integer TIcon::GetHeight() const { return FIcon->Image.height(); }

void TIcon::SetWidth(Integer) {
    throw EInvalidGraphicOperation("Cannot change the size of an icon");
}
void TIcon::SetHeight(Integer) {
    throw EInvalidGraphicOperation("Cannot change the size of an icon");
}

void TIcon::Assign(TPersistent* Source) {
    if (Source == nullptr) {
        // Clearing also drops the stored file, so SaveToStream then writes nothing.
        FData.clear();
        FIcon->Image = QImage();
        Changed(this);
        return;
    }
    if (auto* src = dynamic_cast<TIcon*>(Source)) {
        if (src == this)
            return;
        // Both the file bytes and the decoded picture are copied.
        FData = src->FData;
        FIcon->Image = src->FIcon->Image;
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

void TIcon::LoadFromStream(TStream* Stream) {
    const Int64 avail = Stream->Size() - Stream->Position();
    // More than 64 MiB is refused before allocating; a negative remaining size reads nothing.
    if (avail > 0x4000000)
        throw EOutOfResources();
    std::vector<Byte> data(static_cast<size_t>(std::max<Int64>(avail, 0)));
    if (!data.empty())
        Stream->ReadBuffer(data.data(), static_cast<Integer>(data.size()));
    // An icon file: reserved word 0, type 1, at least one image.
    QImage img;
    // Qt's ICO reader is tried only when the bytes start with an icon directory: the 6-byte header
    // (reserved word 0, little-endian type 1, non-zero image count) plus one 16-byte entry.
    if (data.size() >= 6 + 16 && data[0] == 0 && data[1] == 0 && data[2] == 1 && data[3] == 0 &&
        (data[4] | data[5]) != 0)
        img = QImage::fromData(data.data(), static_cast<int>(data.size()), "ICO");
    // On failure the icon is emptied and the change announced before the exception leaves.
    if (img.isNull()) {
        FData.clear();
        FIcon->Image = QImage();
        Changed(this);
        throw EInvalidGraphic("Icon image is not valid");
    }
    // The file is kept byte for byte so SaveToStream writes it back unchanged; drawing uses the
    // decoded copy.
    FData = std::move(data);
    FIcon->Image = img.convertToFormat(QImage::Format_ARGB32);
    Changed(this);
}

void TIcon::SaveToStream(TStream* Stream) {
    if (!FData.empty())
        Stream->WriteBuffer(FData.data(), static_cast<Integer>(FData.size()));
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& R) {
    if (GetEmpty() || !ACanvas)
        return;
    HDC dst = ACanvas->GetHandle();
    // Destinations without an image underneath go through the painter, which handles a reversed
    // rectangle itself.
    if (!DCImage(dst)) {
        PaintWithAlpha(dst, R, FIcon->Image);
        return;
    }
    // Blended by its own alpha; a reversed rectangle mirrors the icon.
    const bool flipX = R.Right < R.Left;
    const bool flipY = R.Bottom < R.Top;
    // AlphaBlend with AC_SRC_ALPHA takes premultiplied pixels, hence the conversion.
    QImage img = FIcon->Image.mirrored(flipX, flipY)
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    HDC src = CreateImageDC(&img);
    BLENDFUNCTION bf;
    bf.SourceConstantAlpha = 255;
    bf.AlphaFormat = AC_SRC_ALPHA;
    // The rectangle is normalised because the image has already been mirrored.
    AlphaBlend(dst, std::min(R.Left, R.Right), std::min(R.Top, R.Bottom), std::abs(R.Right - R.Left),
               std::abs(R.Bottom - R.Top), src, 0, 0, img.width(), img.height(), bf);
    DeleteDC(src);
}

/*
 * Loading keeps the JPEG bytes unchanged and reads only the header through JpegCodec; decoding
 * into a TBitmap waits until DIBNeeded runs from GetBitmap, Draw or AssignTo. SetData is the path
 * by which loading replaces the data, and it drops the cached bitmap and fires Changed whether or
 * not the header reads. FDecodeFailed records a failed decode so that repaints skip the picture
 * instead of raising again, and Clear resets it.
 */
#include "platform/graphics/Jpeg.h"
#include "platform/classes/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/private/BitmapQt.h"
#include "platform/graphics/private/JpegCodec.h"

#include <algorithm>

// The colour depth is bits per plane times planes of the screen device context, which is released
// before returning.
Integer ScreenBitsPerPixel() {
    HDC dc = GetDC(nullptr);
    Integer bits = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    ReleaseDC(nullptr, dc);
    return bits;
}

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Clear() {
    FData.clear();
    FWidth = FHeight = 0;
    FGrayscale = FProgressive = false;
    FDecodeFailed = false;
    FBitmap.reset();
}

void TJPEGImage::SetData(std::vector<Byte>&& Data) {
    try {
        // The header is read before anything is cleared, and Data is moved in only when that
        // succeeds. On failure the picture is cleared, Changed still fires and the error is
        // rethrown.
        const JpegCodec::THeader h = JpegCodec::ReadHeader(Data.data(), Data.size());
        Clear();
        FData = std::move(Data);
        FWidth = h.Width;
        FHeight = h.Height;
        FGrayscale = h.Grayscale;
        FProgressive = h.Progressive;
    } catch (...) {
        Clear();
        Changed(this);
        throw;
    }
    Changed(this);
}

void TJPEGImage::LoadFromStream(TStream* Stream) {
    const Int64 avail = Stream->Size() - Stream->Position();
    // Everything from the position to the end of the stream is taken as one picture. More than 1
    // GiB raises before allocating, and a position past the end gives empty data.
    if (avail > 0x40000000)
        throw EOutOfResources();
    std::vector<Byte> data(static_cast<size_t>(std::max<Int64>(avail, 0)));
    if (!data.empty())
        Stream->ReadBuffer(data.data(), static_cast<Integer>(data.size()));
    SetData(std::move(data));
}

void TJPEGImage::SaveToStream(TStream* Stream) {
    if (!FData.empty())
        Stream->WriteBuffer(FData.data(), static_cast<Integer>(FData.size()));
}

void TJPEGImage::ReadData(TStream* Stream) {
    Integer size = 0;
    Stream->ReadBuffer(&size, sizeof size);
    // The count is checked against the bytes left, so a corrupt prefix raises EJPEG instead of
    // allocating or reading past the end.
    if (size < 0 || size > Stream->Size() - Stream->Position())
        throw EJPEG(Format("JPEG error #%d", {JpegCodec::TruncatedErrorCode()}));
    std::vector<Byte> data(static_cast<size_t>(size));
    if (size > 0)
        Stream->ReadBuffer(data.data(), size);
    SetData(std::move(data));
}

void TJPEGImage::WriteData(TStream* Stream) {
    Integer size = static_cast<Integer>(FData.size());
    Stream->WriteBuffer(&size, sizeof size);
    SaveToStream(Stream);
}

void TJPEGImage::DIBNeeded() {
    if (FBitmap || FData.empty())
        return;
    // Grayscale pictures, and any picture on a screen of 8 bits or fewer, take the quantised path.
    const bool quantize = FGrayscale || ScreenBitsPerPixel() <= 8;
    QImage img;
    try {
        img = JpegCodec::Decode(FData.data(), FData.size(), quantize);
    } catch (...) {
        FDecodeFailed = true;
        throw;
    }
    // The bitmap is installed only after conversion, so a failure leaves FBitmap null.
    auto bmp = std::make_unique<TBitmap>();
    BitmapFromQImage(bmp.get(), img);
    FBitmap = std::move(bmp);
    FDecodeFailed = false;
}

TBitmap* TJPEGImage::GetBitmap() {
    DIBNeeded();
    return FBitmap.get();
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& R) {
    if (FData.empty() || !ACanvas)
        return;
    if (!FBitmap) {
        if (FDecodeFailed)
            return; // reported on the first draw; repaints do not raise again
        DIBNeeded();
    }
    FBitmap->Draw(ACanvas, R);
}

void TJPEGImage::Assign(TPersistent* Source) {
    if (Source == nullptr) {
        Clear();
        Changed(this);
        return;
    }
    if (auto* src = dynamic_cast<TJPEGImage*>(Source)) {
        if (src == this)
            return;
        FData = src->FData;
        FWidth = src->FWidth;
        FHeight = src->FHeight;
        FGrayscale = src->FGrayscale;
        FProgressive = src->FProgressive;
        // The failure flag and a copy of any decoded bitmap go along, so the copy neither decodes
        // again nor raises again on a draw.
        FDecodeFailed = src->FDecodeFailed;
        FBitmap.reset();
        if (src->FBitmap) {
            FBitmap = std::make_unique<TBitmap>();
            FBitmap->Assign(src->FBitmap.get());
        }
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest) {
    if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
        if (FData.empty()) {
            b->Assign(nullptr);
            return;
        }
        DIBNeeded();
        b->Assign(FBitmap.get());
        return;
    }
    TGraphic::AssignTo(Dest);
}

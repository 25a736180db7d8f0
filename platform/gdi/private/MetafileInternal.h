#pragma once
// Metafile internals shared by the gdi sources and the graphics unit: the record writer,
// the player and the conversions between enhanced and Windows metafiles.
#include "platform/gdi/private/GdiQt.h"
#include "platform/gdi/private/MetafileFormat.h"

#include <QRegion>
#include <QTransform>

class QPainter;

// Appends enhanced metafile records and makes the finished file.
class TEmfWriter {
public:
    TEmfWriter();
    size_t Begin(DWORD Type);
    void End(size_t Pos);
    void Simple(DWORD Type, std::initializer_list<DWORD> Values);
    void AddBounds(const QRectF& DeviceRect);
    // The complete file: header (Frame in hundredths of a millimetre; an empty frame is
    // taken from the bounds), the records and the end record.
    std::vector<Byte> Finish(const TRect* Frame, TSize DevicePixels, Word Handles);
    TByteWriter W;

private:
    DWORD FRecords = 1;
    bool FHasBounds = false;
    QRect FBounds;
};

// Reads and checks the header; raises EMetafileFormat when the bytes are no enhanced metafile.
ENHMETAHEADER EmfReadHeader(const Byte* Data, size_t Size);
// Walks every record: checks each one fully and, with a painter, draws it. Base maps the
// picture's device pixels to the painter's; BaseClip (may be nullptr) is the clip the
// picture cannot leave. Raises EMetafileFormat for a malformed record.
void EmfPlay(const Byte* Data, size_t Size, QPainter* P, const QTransform& Base,
             const QRegion* BaseClip);
// The picture's frame in its reference device's pixels.
QRect EmfFramePixels(const ENHMETAHEADER& H);

// Windows metafile (no placeable header) of an enhanced one, coordinates in device pixels
// from the frame's top-left corner.
std::vector<Byte> EmfToWmf(const Byte* Data, size_t Size);
// An enhanced metafile from a Windows metafile with or without the placeable header.
// Width and height in pixels (0: from the placeable header or the window extent).
// Raises EMetafileFormat for malformed data.
std::vector<Byte> WmfToEmf(const Byte* Data, size_t Size, Integer Width, Integer Height);
// The placeable header for a Windows metafile of Width x Height pixels at 96 per inch.
std::vector<Byte> WmfPlaceableHeader(Integer Width, Integer Height);

// A device-independent bitmap (header at OffBmi, CbBmi bytes with its colours; pixels at
// OffBits) as a 32-bit image; the fourth byte of 32-bit pixels is kept as alpha only when
// WantAlpha. Raises EMetafileFormat for anything out of range.
QImage MetaReadDib(const TByteReader& R, DWORD OffBmi, DWORD CbBmi, DWORD OffBits, DWORD CbBits,
                   bool WantAlpha);

HENHMETAFILE MetaMakeHandle(std::vector<Byte> Bits);

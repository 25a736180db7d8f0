/*
 * Holds a picture as an enhanced-metafile handle plus a separate pixel size, and moves it between
 * that handle, streams and canvases. LoadFromStream checks the leading header, reads exactly the
 * byte count the header declares, converts Windows metafiles to enhanced form, and only then
 * replaces the handle and size, so a failed load leaves the object as it was. SaveToStream writes
 * the kept bytes, or converts them back and adds a placeable header. TMetafileCanvas records
 * drawing into a fresh metafile and passes the result back through SetHandle when destroyed.
 */
#include "platform/graphics/Metafile.h"

#include "platform/classes/Streams.h"
#include "platform/gdi/private/MetafileInternal.h"

#include <vector>

namespace {

// Upper bound, 1 GiB, for the total length a header may declare; it is checked before a buffer of
// that size is requested.
constexpr Int64 kMaxMetafileBytes = Int64(1) << 30;

// Uses 96 pixels and 2540 hundredths of a millimetre to the inch: 100 px gives 254000 / 96, about
// 2646, and MMToPixels turns 2646 back into 100.
Integer PixelsToMM(Integer Px) {
    return MulDiv(Px, 2540, 96);
}
Integer MMToPixels(Integer Mm) {
    return MulDiv(Mm, 96, 2540);
}

[[noreturn]] void Invalid(const String& Why) {
    throw EInvalidGraphic("Metafile is not valid (" + Why + ")");
}

// Appends Count bytes to Buf at offset From. The bytes left in the stream are compared first, so a
// header that claims more data than the stream holds raises "the data is truncated" before Buf
// grows.
void ReadExactly(TStream* Stream, std::vector<Byte>& Buf, size_t From, Int64 Count) {
    if (Count <= 0) return;
    if (Count > Stream->Size() - Stream->Position()) Invalid("the data is truncated");
    Buf.resize(From + size_t(Count));
    Stream->ReadBuffer(Buf.data() + From, Integer(Count));
}

} // namespace

TMetafile::TMetafile() = default;

TMetafile::~TMetafile() {
    DeleteEnhMetaFile(FHandle);
}

void TMetafile::Assign(TPersistent* Source) {
    if (!Source) {
        Clear();
        return;
    }
    // Assigning a metafile to itself changes nothing and fires no Changed; otherwise the other
    // handle is copied before this one is deleted.
    if (auto* M = dynamic_cast<TMetafile*>(Source)) {
        if (M == this) return;
        HENHMETAFILE Copy = M->FHandle ? CopyEnhMetaFile(M->FHandle, nullptr) : nullptr;
        DeleteEnhMetaFile(FHandle);
        FHandle = Copy;
        FWidth = M->FWidth;
        FHeight = M->FHeight;
        Enhanced = M->Enhanced;
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

void TMetafile::SetWidth(Integer Value) {
    // Negative sizes clamp to 0, and Changed fires only when the stored value actually differs.
    Value = std::max(0, Value);
    if (Value != FWidth) {
        FWidth = Value;
        Changed(this);
    }
}

void TMetafile::SetHeight(Integer Value) {
    Value = std::max(0, Value);
    if (Value != FHeight) {
        FHeight = Value;
        Changed(this);
    }
}

Integer TMetafile::GetMMWidth() const {
    return PixelsToMM(FWidth);
}
Integer TMetafile::GetMMHeight() const {
    return PixelsToMM(FHeight);
}
void TMetafile::SetMMWidth(Integer Value) {
    SetWidth(MMToPixels(Value));
}
void TMetafile::SetMMHeight(Integer Value) {
    SetHeight(MMToPixels(Value));
}

// Passing the current handle does nothing, not even Changed. A size that is already set is kept,
// so a picture handed over by TMetafileCanvas is drawn at the size chosen beforehand; the header's
// frame is used only when the width or height is zero.
void TMetafile::SetHandle(HENHMETAFILE Value) {
    if (Value == FHandle) return;
    DeleteEnhMetaFile(FHandle);
    FHandle = Value;
    if (FHandle && (FWidth == 0 || FHeight == 0)) {
        ENHMETAHEADER H;
        if (GetEnhMetaFileHeader(FHandle, sizeof H, &H)) {
            const QRect F = EmfFramePixels(H);
            FWidth = F.width();
            FHeight = F.height();
        }
    }
    Changed(this);
}

// Only the handle is cleared, which alone makes GetEmpty true; the width and height stay as they
// were.
HENHMETAFILE TMetafile::ReleaseHandle() {
    HENHMETAFILE H = FHandle;
    FHandle = nullptr;
    Changed(this);
    return H;
}

void TMetafile::Clear() {
    DeleteEnhMetaFile(FHandle);
    FHandle = nullptr;
    FWidth = FHeight = 0;
    Changed(this);
}

// Everything is parsed into locals, and FHandle, the size and Enhanced are assigned only after the
// try block completes. An EMetafileFormat from the helpers is rewrapped as EInvalidGraphic, with
// its message as the reason.
void TMetafile::LoadFromStream(TStream* Stream) {
    std::vector<Byte> Buf;
    ReadExactly(Stream, Buf, 0, 4);
    // The first four bytes, read as a little-endian value, decide the format.
    const DWORD First =
        DWORD(Buf[0]) | (DWORD(Buf[1]) << 8) | (DWORD(Buf[2]) << 16) | (DWORD(Buf[3]) << 24);
    std::vector<Byte> Emf;
    bool IsEnhanced = false;
    Integer W = 0, H = 0;
    try {
        if (First == EMR_HEADER) {
            // Enhanced: the header gives the length of the whole file.
            ReadExactly(Stream, Buf, 4, 84);
            // Offset 48 of the enhanced header holds the length of the whole file, which must
            // cover at least the 88 bytes already read.
            const DWORD Length = TByteReader(Buf.data(), Buf.size()).U32(48);
            if (Length < 88 || Length > kMaxMetafileBytes)
                Invalid("the header gives a wrong length");
            ReadExactly(Stream, Buf, 88, Int64(Length) - 88);
            // The handle is built only to prove that the records are acceptable and is deleted at
            // once; the kept bytes become the real handle through MetaMakeHandle.
            HENHMETAFILE Check = SetEnhMetaFileBits(UINT(Buf.size()), Buf.data());
            if (!Check) {
                // Run the checks again for the reason.
                EmfPlay(Buf.data(), Buf.size(), nullptr, QTransform(), nullptr);
                Invalid("unreadable records");
            }
            DeleteEnhMetaFile(Check);
            Emf = std::move(Buf);
            IsEnhanced = true;
        } else {
            // Windows: an optional placeable header, then the metafile header with its length.
            size_t Start = 0;
            if (First == kPlaceableKey) {
                // The placeable header is 22 bytes, so 18 more are read and the metafile header
                // starts at 22.
                ReadExactly(Stream, Buf, 4, 18);
                Start = 22;
            }
            // Tops Buf up to the end of the 18-byte metafile header: from 4 to 18 bytes without a
            // placeable header, and from 22 to 40 with one.
            ReadExactly(Stream, Buf, Buf.size(), Int64(Start + 18) - Int64(Buf.size()));
            TByteReader R(Buf.data(), Buf.size());
            const Word Type = R.U16(Start), HeaderWords = R.U16(Start + 2);
            if ((Type != 1 && Type != 2) || HeaderWords != 9) Invalid("unknown format");
            // The header gives the size in 16-bit words, hence the doubling; 18 bytes, the header
            // itself, is the smallest size allowed.
            const Int64 Total = Int64(R.U32(Start + 6)) * 2;
            if (Total < 18 || Total > kMaxMetafileBytes) Invalid("the header gives a wrong length");
            ReadExactly(Stream, Buf, Buf.size(), Int64(Start) + Total - Int64(Buf.size()));
            Emf = WmfToEmf(Buf.data(), Buf.size(), 0, 0);
        }
        // Both branches end with enhanced bytes, so the pixel size always comes from the enhanced
        // frame, whatever format was read.
        const ENHMETAHEADER Hd = EmfReadHeader(Emf.data(), Emf.size());
        const QRect F = EmfFramePixels(Hd);
        W = F.width();
        H = F.height();
    } catch (const EMetafileFormat& E) {
        Invalid(E.what());
    }
    DeleteEnhMetaFile(FHandle);
    FHandle = MetaMakeHandle(std::move(Emf));
    FWidth = W;
    FHeight = H;
    Enhanced = IsEnhanced;
    Changed(this);
}

void TMetafile::SaveToStream(TStream* Stream) {
    if (!FHandle) return;
    // Enhanced output is the stored bytes as they are; otherwise the bytes are converted and
    // prefixed with a placeable header built from the pixel size.
    if (Enhanced) {
        Stream->WriteBuffer(FHandle->Bits.data(), Integer(FHandle->Bits.size()));
        return;
    }
    std::vector<Byte> Wmf;
    try {
        Wmf = EmfToWmf(FHandle->Bits.data(), FHandle->Bits.size());
    } catch (const EMetafileFormat& E) {
        Invalid(E.what());
    }
    const std::vector<Byte> Head = WmfPlaceableHeader(FWidth, FHeight);
    Stream->WriteBuffer(Head.data(), Integer(Head.size()));
    Stream->WriteBuffer(Wmf.data(), Integer(Wmf.size()));
}

void TMetafile::Draw(TCanvas* ACanvas, const TRect& R) {
    if (!FHandle || !ACanvas) return;
    PlayEnhMetaFile(ACanvas->GetHandle(), FHandle, &R);
    ACanvas->DeselectHandles();
}

// ---- TMetafileCanvas ---------------------------------------------------------------------

TMetafileCanvas::TMetafileCanvas(TMetafile* AMetafile, HDC ReferenceDevice) : FMetafile(AMetafile) {
    // The frame is in hundredths of a millimetre. When a side is zero no frame is passed, which
    // leaves the extent to the reference device.
    TRect Frame{0, 0, AMetafile->GetMMWidth(), AMetafile->GetMMHeight()};
    const bool HasFrame = Frame.Right > 0 && Frame.Bottom > 0;
    HDC DC = CreateEnhMetaFile(ReferenceDevice, nullptr, HasFrame ? &Frame : nullptr, nullptr);
    SetHandle(DC);
    // An existing picture is replayed at its pixel size, so new drawing is added over it.
    if (HENHMETAFILE Old = AMetafile->GetHandle()) {
        const TRect R{0, 0, AMetafile->GetWidth(), AMetafile->GetHeight()};
        PlayEnhMetaFile(DC, Old, &R);
    }
}

TMetafileCanvas::~TMetafileCanvas() {
    // The DC is detached from the canvas before CloseEnhMetaFile ends the recording, so the canvas
    // no longer refers to it. The resulting handle replaces the metafile's old one through
    // SetHandle, which deletes the old handle.
    HDC DC = GetHandle();
    SetHandle(nullptr);
    HENHMETAFILE H = CloseEnhMetaFile(DC);
    if (H) FMetafile->SetHandle(H);
}

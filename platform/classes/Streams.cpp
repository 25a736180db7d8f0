// Streams over memory, files, strings and embedded resources.
#include "platform/classes/Classes.h"
#include "platform/classes/private/Fmt.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ZelClassesPrivate;

// Turns each backslash into a forward slash so that names written as "dir\a.txt" open as
// "dir/a.txt"; TFileStream applies this before every open.
String PlatformFileName(const String& FileName) {
    String R = FileName;
    std::replace(R.begin(), R.end(), '\\', '/');
    return R;
}

// ---- TStream ---------------------------------------------------------------------------------------
void TStream::ReadBuffer(void* Buffer, Integer Count) {
    // All-or-nothing read: a negative Count or a short read throws, while a zero Count succeeds
    // without calling Read at all.
    if (Count < 0 || (Count != 0 && Read(Buffer, Count) != Count)) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* Buffer, Integer Count) {
    if (Count < 0 || (Count != 0 && Write(Buffer, Count) != Count)) throw EWriteError("Stream write error");
}

// A Count of zero means the whole source: it is rewound to 0 and its full size is copied. Because
// any short read or write throws, a normal return always equals the requested count.
Int64 TStream::CopyFrom(TStream* Source, Int64 Count) {
    if (Count == 0) {
        Source->SetPosition(0);
        Count = Source->GetSize();
    }
    Int64 Result = Count;
    // The buffer is capped at 0xF000 (61440) bytes and kept at least 1. Copying 100000 bytes goes
    // in chunks of 61440, then 38560.
    std::vector<Byte> Buf(static_cast<size_t>(std::min<Int64>(Count, 0xF000) > 0 ? std::min<Int64>(Count, 0xF000) : 1));
    while (Count > 0) {
        Integer N = static_cast<Integer>(std::min<Int64>(Count, static_cast<Int64>(Buf.size())));
        Source->ReadBuffer(Buf.data(), N);
        WriteBuffer(Buf.data(), N);
        Count -= N;
    }
    return Result;
}

// Finds the size by seeking to the end, then restores the previous position.
Int64 TStream::GetSize() {
    Int64 Pos = Seek(0, soCurrent);
    Int64 Result = Seek(0, soEnd);
    Seek(Pos, soBeginning);
    return Result;
}

void TStream::SetSize(Int64) {}

// ---- Memory streams --------------------------------------------------------------------------------
Integer TCustomMemoryStream::Read(void* Buffer, Integer Count) {
    // A negative position or a Count of zero or less reads nothing. With FSize 10, FPosition 7 and
    // Count 5, only 3 bytes are copied and the position ends at 10.
    if (FPosition < 0 || Count <= 0) return 0;
    Int64 Avail = FSize - FPosition;
    if (Avail <= 0) return 0;
    Integer N = static_cast<Integer>(std::min<Int64>(Avail, Count));
    std::memcpy(Buffer, FData.data() + FPosition, static_cast<size_t>(N));
    FPosition += N;
    return N;
}

// The position is not clamped, so it may go negative or past FSize. Read then returns 0, and Write
// refuses a negative position.
Int64 TCustomMemoryStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    switch (Origin) {
    case soBeginning: FPosition = Offset; break;
    case soCurrent: FPosition += Offset; break;
    case soEnd: FPosition = FSize + Offset; break;
    }
    return FPosition;
}

// Writes the whole content whatever the current position, and leaves this stream's position
// unchanged.
void TCustomMemoryStream::SaveToStream(TStream* Stream) {
    if (FSize != 0) Stream->WriteBuffer(FData.data(), static_cast<Integer>(FSize));
}

void TCustomMemoryStream::SaveToFile(const String& FileName) {
    TFileStream S(FileName, fmCreate);
    SaveToStream(&S);
}

// Writing past the end grows the buffer first. Any gap is zero-filled by the resize: with FSize 4,
// FPosition 6 and Count 2, the size becomes 8 and bytes 4 and 5 are zero.
Integer TMemoryStream::Write(const void* Buffer, Integer Count) {
    if (FPosition < 0 || Count <= 0) return 0;
    Int64 End = FPosition + Count;
    if (End > FSize) SetSize(End);
    std::memcpy(FData.data() + FPosition, Buffer, static_cast<size_t>(Count));
    FPosition = End;
    return Count;
}

// A negative size is treated as 0, and a position beyond the new end is pulled back to it.
void TMemoryStream::SetSize(Int64 NewSize) {
    if (NewSize < 0) NewSize = 0;
    FData.resize(static_cast<size_t>(NewSize));
    FSize = NewSize;
    if (FPosition > NewSize) FPosition = NewSize;
}

void TMemoryStream::Clear() {
    FData.clear();
    // Also releases the allocated capacity, not just the contents.
    FData.shrink_to_fit();
    FSize = 0;
    FPosition = 0;
}

// Replaces the content with the entire source, read from its start, and rewinds this stream so
// reading begins at the first byte.
void TMemoryStream::LoadFromStream(TStream* Stream) {
    Stream->SetPosition(0);
    Int64 Count = Stream->GetSize();
    SetSize(Count);
    if (Count != 0) Stream->ReadBuffer(FData.data(), static_cast<Integer>(Count));
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const String& FileName) {
    TFileStream S(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&S);
}

// Rewinding after the initial write lets the text be read back immediately.
TStringStream::TStringStream(const String& AString) {
    WriteString(AString);
    FPosition = 0;
}

String TStringStream::DataString() const { return String(reinterpret_cast<const char*>(FData.data()), static_cast<size_t>(FSize)); }

// The count is clamped to the bytes remaining, and a negative count becomes 0. With FSize 10,
// position 8 and Count 5, the result is 2 characters long.
String TStringStream::ReadString(Integer Count) {
    Int64 Avail = std::max<Int64>(FSize - FPosition, 0);
    Integer N = static_cast<Integer>(std::min<Int64>(Avail, std::max(Count, 0)));
    String S(static_cast<size_t>(N), '\0');
    Read(S.data(), N);
    return S;
}

void TStringStream::WriteString(const String& AString) { Write(AString.data(), static_cast<Integer>(AString.size())); }

// ---- TFileStream -----------------------------------------------------------------------------------
TFileStream::TFileStream(const String& AFileName, Word Mode) : FFileName(AFileName) {
    String Path = PlatformFileName(AFileName);
    // Creation is detected from the high byte alone, so the low access bits are ignored. The file
    // is then opened read-write and truncated.
    if ((Mode & 0xFF00) == fmCreate) {
        FHandle = ::open(Path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (FHandle < 0)
            throw EFCreateError(Fmt("Cannot create file \"%s\". %s", AFileName.c_str(), std::strerror(errno)));
    } else {
        int Flags = O_CLOEXEC;
        // Only the low two bits choose access; any other value opens read-only, and the remaining
        // mode bits are not passed to open.
        switch (Mode & 3) {
        case fmOpenWrite: Flags |= O_WRONLY; break;
        case fmOpenReadWrite: Flags |= O_RDWR; break;
        default: Flags |= O_RDONLY; break;
        }
        FHandle = ::open(Path.c_str(), Flags);
        struct stat St;
        // A directory can be opened read-only, so it is rejected here with EISDIR so that the
        // error message names the cause.
        if (FHandle >= 0 && ::fstat(FHandle, &St) == 0 && S_ISDIR(St.st_mode)) {
            ::close(FHandle);
            FHandle = -1;
            errno = EISDIR;
        }
        if (FHandle < 0)
            throw EFOpenError(Fmt("Cannot open file \"%s\". %s", AFileName.c_str(), std::strerror(errno)));
    }
}

TFileStream::~TFileStream() {
    if (FHandle >= 0) ::close(FHandle);
}

// Loops until Count bytes arrive, end of file or an error, retrying on EINTR. A short result is
// what ReadBuffer turns into an exception.
Integer TFileStream::Read(void* Buffer, Integer Count) {
    if (Count <= 0) return 0;
    Integer Done = 0;
    while (Done < Count) {
        ssize_t N = ::read(FHandle, static_cast<char*>(Buffer) + Done, static_cast<size_t>(Count - Done));
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) break;
        Done += static_cast<Integer>(N);
    }
    return Done;
}

// Mirrors Read: interrupted writes are retried, and any other failure stops with the partial
// count.
Integer TFileStream::Write(const void* Buffer, Integer Count) {
    if (Count <= 0) return 0;
    Integer Done = 0;
    while (Done < Count) {
        ssize_t N = ::write(FHandle, static_cast<const char*>(Buffer) + Done, static_cast<size_t>(Count - Done));
        if (N < 0 && errno == EINTR) continue;
        if (N <= 0) break;
        Done += static_cast<Integer>(N);
    }
    return Done;
}

Int64 TFileStream::Seek(Int64 Offset, TSeekOrigin Origin) {
    int Whence = Origin == soBeginning ? SEEK_SET : (Origin == soCurrent ? SEEK_CUR : SEEK_END);
    // The raw lseek result is returned, which is -1 on failure.
    off_t R = ::lseek(FHandle, static_cast<off_t>(Offset), Whence);
    return static_cast<Int64>(R);
}

void TFileStream::SetSize(Int64 NewSize) {
    Int64 Pos = GetPosition();
    // Growing a file with ftruncate fills the new bytes with zeros. Afterwards the position is
    // moved back if it now lies past the end.
    if (::ftruncate(FHandle, static_cast<off_t>(NewSize)) != 0)
        throw EStreamError(Fmt("Cannot resize file \"%s\". %s", FFileName.c_str(), std::strerror(errno)));
    if (Pos > NewSize) Seek(NewSize, soBeginning);
}

// ---- TResourceStream -------------------------------------------------------------------------------
String ResourcePath(const String& ResName) { return ":/res/" + UpperName(ResName); }

bool ResourceExists(const String& ResName) {
    // Checks the Qt resource system for the same path that TResourceStream opens.
    return QFile::exists(QString::fromLatin1(ResourcePath(ResName).c_str()));
}

TResourceStream::TResourceStream(const String& ResName) {
    QFile F(QString::fromLatin1(ResourcePath(ResName).c_str()));
    // An empty name is rejected even when the bare directory path would open.
    if (ResName.empty() || !F.open(QIODevice::ReadOnly))
        throw EResNotFound(Fmt("Resource %s not found", ResName.c_str()));
    // The whole resource is copied into memory, so reads are served by the memory stream code.
    QByteArray Data = F.readAll();
    FData.assign(Data.begin(), Data.end());
    FSize = static_cast<Int64>(FData.size());
}

// Always throws, so WriteBuffer or CopyFrom into a resource stream fails too.
Integer TResourceStream::Write(const void*, Integer) {
    throw EStreamError("Can't write to a read-only resource stream");
}

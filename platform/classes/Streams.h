#pragma once
// Streams: the abstract TStream and the memory, file, string and embedded-resource streams.
#include "platform/classes/Objects.h"

#include <cstdio>
#include <vector>

enum TSeekOrigin { soBeginning, soCurrent, soEnd };
constexpr Word soFromBeginning = 0;
constexpr Word soFromCurrent = 1;
constexpr Word soFromEnd = 2;

// File open modes: fmCreate, or an access mode combined with a share mode.
constexpr Word fmCreate = 0xFF00;
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;

class TStream : public TObject {
    ZEL_CLASS(TStream, TObject)
public:
    // Reads up to Count bytes; returns the number read (fewer at the end, never an error).
    virtual Integer Read(void* Buffer, Integer Count) = 0;
    // Writes up to Count bytes; returns the number written.
    virtual Integer Write(const void* Buffer, Integer Count) = 0;
    virtual Int64 Seek(Int64 Offset, TSeekOrigin Origin) = 0;

    // Reads exactly Count bytes or raises EReadError "Stream read error".
    void ReadBuffer(void* Buffer, Integer Count);
    // Writes exactly Count bytes or raises EWriteError "Stream write error".
    void WriteBuffer(const void* Buffer, Integer Count);
    // Copies Count bytes from Source's position (all of Source from its start when Count is 0);
    // returns the number copied.
    Int64 CopyFrom(TStream* Source, Int64 Count);

    Int64 GetPosition() { return Seek(0, soCurrent); }
    void SetPosition(Int64 Pos) { Seek(Pos, soBeginning); }
    Int64 Position() { return GetPosition(); }
    virtual Int64 GetSize();
    Int64 Size() { return GetSize(); }
    virtual void SetSize(Int64 NewSize);

    // Component streaming in the binary form ("TPF0"): reads a root component into Instance
    // (creating one of the stored class when Instance is null) or writes one.
    TComponent* ReadComponent(TComponent* Instance);
    void WriteComponent(TComponent* Instance);

    // Raw helpers for little-endian values.
    template <class T> void ReadValue(T& V) { ReadBuffer(&V, sizeof(T)); }
    template <class T> void WriteValue(const T& V) { WriteBuffer(&V, sizeof(T)); }
};

// Memory, its size and capacity; reading and writing move the position.
class TCustomMemoryStream : public TStream {
    ZEL_CLASS(TCustomMemoryStream, TStream)
public:
    Integer Read(void* Buffer, Integer Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    Int64 GetSize() override { return FSize; }
    void* Memory() { return FData.data(); }
    const void* Memory() const { return FData.data(); }
    void SaveToStream(TStream* Stream);
    void SaveToFile(const String& FileName);

protected:
    std::vector<Byte> FData;
    Int64 FSize = 0;
    Int64 FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
    ZEL_CLASS(TMemoryStream, TCustomMemoryStream)
public:
    TMemoryStream() = default;
    Integer Write(const void* Buffer, Integer Count) override;
    void SetSize(Int64 NewSize) override;
    void Clear();
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const String& FileName);
};

// A stream over a string of bytes.
class TStringStream : public TMemoryStream {
    ZEL_CLASS(TStringStream, TMemoryStream)
public:
    explicit TStringStream(const String& AString = String());
    String DataString() const;
    String ReadString(Integer Count);
    void WriteString(const String& AString);
};

// A file opened with a mode: fmCreate creates (or empties) it, raising EFCreateError
// "Cannot create file \"%s\". %s"; the other modes open an existing file, raising EFOpenError
// "Cannot open file \"%s\". %s". Backslashes in the name are taken as path separators.
class TFileStream : public TStream {
    ZEL_CLASS(TFileStream, TStream)
public:
    TFileStream(const String& AFileName, Word Mode);
    ~TFileStream() override;
    Integer Read(void* Buffer, Integer Count) override;
    Integer Write(const void* Buffer, Integer Count) override;
    Int64 Seek(Int64 Offset, TSeekOrigin Origin) override;
    void SetSize(Int64 NewSize) override;
    const String& FileName() const { return FFileName; }

private:
    String FFileName;
    int FHandle = -1;
};

// A read-only stream over an embedded resource (":/res/NAME", NAME in upper case); a missing
// resource raises EResNotFound "Resource %s not found", writing raises EStreamError
// "Can't write to a read-only resource stream".
class TResourceStream : public TCustomMemoryStream {
    ZEL_CLASS(TResourceStream, TCustomMemoryStream)
public:
    explicit TResourceStream(const String& ResName);
    Integer Write(const void* Buffer, Integer Count) override;
};
// True when the embedded resource exists.
bool ResourceExists(const String& ResName);
// The path of an embedded resource: ":/res/" + the name in upper case.
String ResourcePath(const String& ResName);

// File names written with `\` mapped to `/`.
String PlatformFileName(const String& FileName);

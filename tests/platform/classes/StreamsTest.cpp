// Memory, string, file and resource streams.
#include "platform/classes/Classes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace {

TEST(StreamTest, MemoryStreamReadsWritesAndSeeks) {
    TMemoryStream S;
    S.WriteBuffer("hello", 5);
    EXPECT_EQ(S.GetSize(), 5);
    EXPECT_EQ(S.GetPosition(), 5);
    // Seek(-2, soEnd) moves the position to 5-2=3, so the 7-byte write below overwrites "lo" and
    // extends the size to 3+7=10.
    S.Seek(-2, soEnd);
    S.WriteBuffer("LOWORLD", 7);   // grows
    EXPECT_EQ(S.GetSize(), 10);
    S.SetPosition(0);
    char Buf[16] = {};
    // Only 10 of the 16 zeroed bytes are filled, so the zeros left behind end the string for
    // EXPECT_STREQ.
    EXPECT_EQ(S.Read(Buf, 16), 10);   // a short read is no error
    EXPECT_STREQ(Buf, "helLOWORLD");
    EXPECT_EQ(S.Read(Buf, 4), 0);
    S.SetPosition(100);   // past the end: reads nothing, writing fills the gap with zeros
    EXPECT_EQ(S.Read(Buf, 1), 0);
    S.WriteBuffer("!", 1);
    // One byte written at position 100 gives a size of 101, and bytes 10 to 99 form the zero gap
    // that index 50 samples.
    EXPECT_EQ(S.GetSize(), 101);
    EXPECT_EQ(static_cast<const char*>(S.Memory())[50], '\0');
    // Shrinking to 3 pulls the position, which was 101 after the write, back to the new end.
    S.SetSize(3);
    EXPECT_EQ(S.GetPosition(), 3);
    S.Clear();
    EXPECT_EQ(S.GetSize(), 0);
}

// ReadBuffer and WriteBuffer raise where Read and Write would just return a short count.
TEST(StreamTest, ReadBufferAndWriteBufferRaise) {
    TStringStream S("abc");
    char Buf[8];
    try {
        // The stream holds only 3 bytes, so asking for 4 raises instead of returning 3.
        S.ReadBuffer(Buf, 4);
        ADD_FAILURE();
    } catch (const EReadError& E) {
        EXPECT_EQ(E.Message(), "Stream read error");
    }
    TResourceStream* None = nullptr;
    (void)None;
    // Write is overridden to take no bytes, so WriteBuffer sees 0 for a 1-byte request and raises.
    struct TFullStream : TMemoryStream {
        Integer Write(const void*, Integer) override { return 0; }
    } Full;
    try {
        Full.WriteBuffer("x", 1);
        ADD_FAILURE();
    } catch (const EWriteError& E) {
        EXPECT_EQ(E.Message(), "Stream write error");
    }
    // A negative count raises as well.
    EXPECT_THROW(S.ReadBuffer(Buf, -1), EReadError);
}

TEST(StreamTest, CopyFromCopiesAPartOrAll) {
    TStringStream Src("0123456789"), Dst;
    Src.SetPosition(3);
    // Copying starts at the source's current position 3 and leaves it at 7.
    EXPECT_EQ(Dst.CopyFrom(&Src, 4), 4);
    EXPECT_EQ(Dst.DataString(), "3456");
    // The returned count of 10 is the whole source, which is appended after "3456".
    EXPECT_EQ(Dst.CopyFrom(&Src, 0), 10);   // 0: the whole source from its start
    EXPECT_EQ(Dst.DataString(), "34560123456789");
    Src.SetPosition(8);
    // From position 8 only 2 bytes remain, so a count of 5 cannot be met and raises.
    EXPECT_THROW(Dst.CopyFrom(&Src, 5), EReadError);
}

TEST(StreamTest, StringStreamHoldsItsText) {
    TStringStream S("ab");
    EXPECT_EQ(S.GetPosition(), 0);
    // A count larger than the text yields the 2 characters there are, and the position ends at 2,
    // so WriteString appends.
    EXPECT_EQ(S.ReadString(10), "ab");
    S.WriteString("cd");
    EXPECT_EQ(S.DataString(), "abcd");
    TStringStream E;
    EXPECT_EQ(E.DataString(), "");
    // The explicit length of 3 keeps the embedded zero bytes, and the stream keeps all of them.
    String Binary("\0x\0", 3);
    TStringStream B(Binary);
    EXPECT_EQ(B.DataString(), Binary);
}

TEST(StreamTest, FileStreamCreatesOpensAndMapsBackslashes) {
    String Dir = ::testing::TempDir() + "zel_streams";
    // The result of mkdir is ignored, so the folder may already exist.
    mkdir(Dir.c_str(), 0755);
    String Name = Dir + "\\data.bin";   // the backslash is a path separator
    {
        TFileStream F(Name, fmCreate);
        F.WriteBuffer("12345", 5);
        EXPECT_EQ(F.GetSize(), 5);
        // SetSize truncates the file on disk to 3 bytes, which the read-only open below sees.
        F.SetSize(3);
        EXPECT_EQ(F.GetSize(), 3);
    }
    {
        // A forward slash here reaches the file that was created through the backslash name.
        TFileStream F(Dir + "/data.bin", fmOpenRead | fmShareDenyWrite);
        char Buf[8] = {};
        EXPECT_EQ(F.Read(Buf, 8), 3);
        EXPECT_STREQ(Buf, "123");
        EXPECT_THROW(F.WriteBuffer("x", 1), EWriteError);   // opened for reading only
    }
    {
        TFileStream F(Name, fmOpenReadWrite);
        // "Z" is appended after the truncated "123".
        F.Seek(0, soEnd);
        F.WriteBuffer("Z", 1);
        F.SetPosition(0);
        TMemoryStream M;
        // LoadFromStream copies from F's position 0 to its end, so all 4 bytes arrive.
        M.LoadFromStream(&F);
        EXPECT_EQ(String(static_cast<const char*>(M.Memory()), 4), "123Z");
    }
    // Only the file is removed; the folder stays.
    std::remove((Dir + "/data.bin").c_str());
}

TEST(StreamTest, FileStreamErrorsNameTheFile) {
    try {
        TFileStream F("/nonexistent/zel/file.txt", fmOpenRead);
        ADD_FAILURE();
    } catch (const EFOpenError& E) {
        // rfind with a start of 0 tests for a prefix, so any text after the final space is not
        // compared.
        EXPECT_EQ(E.Message().rfind("Cannot open file \"/nonexistent/zel/file.txt\". ", 0), 0u) << E.Message();
    }
    try {
        TFileStream F("/nonexistent/zel/new.txt", fmCreate);
        ADD_FAILURE();
    } catch (const EFCreateError& E) {
        EXPECT_EQ(E.Message().rfind("Cannot create file \"/nonexistent/zel/new.txt\". ", 0), 0u) << E.Message();
    }
    // A folder name cannot be opened as a file.
    EXPECT_THROW(TFileStream(::testing::TempDir(), fmOpenRead), EFOpenError);   // a folder
    // The failure is also caught as EFileStreamError.
    EXPECT_THROW(TFileStream("/nonexistent", fmOpenRead), EFileStreamError);
}

TEST(StreamTest, ResourceStreamOfAMissingResource) {
    try {
        TResourceStream R("NoSuchThing");
        ADD_FAILURE();
    } catch (const EResNotFound& E) {
        EXPECT_EQ(E.Message(), "Resource NoSuchThing not found");
    }
    EXPECT_THROW(TResourceStream(""), EResNotFound);
    EXPECT_FALSE(ResourceExists("NoSuchThing"));
    // The name is upper-cased and prefixed, so "tForm1" becomes ":/res/TFORM1".
    EXPECT_EQ(ResourcePath("tForm1"), ":/res/TFORM1");
}

} // namespace

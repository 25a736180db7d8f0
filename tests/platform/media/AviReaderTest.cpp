// The AVI reader: frame formats, timing, and damaged files that must fail cleanly.
#include "platform/media/AviReader.h"

#include "tests/platform/media/AviFixture.h"

#include <gtest/gtest.h>

using namespace avifixture;

namespace {

TEST(AviReader, Uncompressed24BitFramesTopRowFirst) {
    Clip C;
    C.Width = 3;
    C.Height = 2;
    C.Scale = 1;
    C.Rate = 25;
    // Bottom-up storage: the first row in the data is the bottom row of the picture.
    Bytes F;
    for (uint32_t Rgb : {0x0000FFu, 0x00FF00u, 0xFF0000u}) { // bottom row
        F.push_back(uint8_t(Rgb));
        F.push_back(uint8_t(Rgb >> 8));
        F.push_back(uint8_t(Rgb >> 16));
    }
    F.resize(12, 0);
    for (int X = 0; X < 3; ++X) { // top row, white
        F.push_back(0xFF);
        F.push_back(0xFF);
        F.push_back(0xFF);
    }
    F.resize(24, 0);
    C.FrameData = {F, SolidFrame24(3, 2, 0x123456), {}};
    TAviClip A = ReadAviClip(Write(C), "t.avi");
    EXPECT_EQ(A.Width, 3);
    EXPECT_EQ(A.Height, 2);
    EXPECT_EQ(A.FrameInterval, 40000u);
    ASSERT_EQ(A.Frames.size(), 3u);
    EXPECT_EQ(A.Frames[0], (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF0000FF,
                                                  0xFF00FF00, 0xFFFF0000}));
    EXPECT_EQ(A.Frames[1][4], 0xFF123456u);
    EXPECT_EQ(A.Frames[2], A.Frames[1]); // an empty chunk repeats the last frame
}

TEST(AviReader, Palette8BitFrames) {
    Clip C;
    C.Width = 2;
    C.Height = 2;
    C.Bits = 8;
    C.Palette = {0x000000, 0xFF8000, 0x0080FF};
    C.FrameData = {{1, 2, 0, 0, 2, 2, 0, 0}}; // bottom row 1 2, top row 2 2
    TAviClip A = ReadAviClip(Write(C), "p.avi");
    ASSERT_EQ(A.Frames.size(), 1u);
    EXPECT_EQ(A.Frames[0], (std::vector<uint32_t>{0xFF0080FF, 0xFF0080FF, 0xFFFF8000, 0xFF0080FF}));
}

TEST(AviReader, Rle8KeyAndDeltaFrames) {
    Clip C;
    C.Width = 4;
    C.Height = 2;
    C.Bits = 8;
    C.Compression = 1;
    C.Palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // Key frame: bottom row 1 1 1 1; top row absolute run 3 0 2 then one 1.
    const Bytes Key = {4, 1, 0, 0, 0, 3, 3, 0, 2, 0, 1, 1, 0, 1};
    // Delta frame: skip to x=2 of the top row, paint two pixels of colour 2.
    const Bytes Delta = {0, 2, 2, 1, 2, 2, 0, 1};
    C.FrameData = {Key, Delta};
    TAviClip A = ReadAviClip(Write(C), "r.avi");
    ASSERT_EQ(A.Frames.size(), 2u);
    const uint32_t K = 0xFF000000, R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF;
    EXPECT_EQ(A.Frames[0], (std::vector<uint32_t>{B, K, G, R, R, R, R, R}));
    EXPECT_EQ(A.Frames[1], (std::vector<uint32_t>{B, K, G, G, R, R, R, R}));
}

TEST(AviReader, DamagedFilesRaiseClearErrors) {
    Clip Good;
    Good.FrameData = {SolidFrame24(4, 2, 0xFF00FF)};
    const Bytes Valid = Write(Good);

    Clip Wide = Good;
    Wide.Width = 100000;
    Clip Unsupported = Good;
    Unsupported.Bits = 16;
    Clip ShortFrame = Good;
    ShortFrame.FrameData = {Bytes(10, 0)};
    Clip NoFrames = Good;
    NoFrames.FrameData.clear();
    Clip BadRle = Good;
    BadRle.Bits = 8;
    BadRle.Compression = 1;
    BadRle.FrameData = {{0, 200, 1, 2}}; // absolute run longer than the data

    Bytes HugeChunk = Valid; // the RIFF chunk claims far more than the file holds
    HugeChunk[4] = HugeChunk[5] = HugeChunk[6] = HugeChunk[7] = 0xFF;
    Bytes Truncated(Valid.begin(), Valid.begin() + Valid.size() / 2);
    Bytes NotAvi = Valid;
    NotAvi[8] = 'W';

    struct Case {
        const char* What;
        Bytes Data;
        const char* Reason;
    } Cases[] = {
        {"empty", {}, "it is not an AVI file"},
        {"not avi", NotAvi, "it is not an AVI file"},
        {"too wide", Write(Wide), "its frame size 100000 x 2 is out of range"},
        {"16-bit", Write(Unsupported), "unsupported format"},
        {"short frame", Write(ShortFrame), "frame 1 is damaged"},
        {"no frames", Write(NoFrames), "it holds no frames"},
        {"bad rle", Write(BadRle), "frame 1 is damaged"},
        {"truncated", Truncated, "it holds no"},
    };
    for (const Case& C : Cases) {
        try {
            ReadAviClip(C.Data, "pic\\girlball.avi");
            ADD_FAILURE() << C.What << ": no error";
        } catch (const EAviError& E) {
            EXPECT_EQ(E.Message().rfind("Cannot open the clip \"pic\\girlball.avi\": ", 0), 0u)
                << E.Message();
            EXPECT_NE(E.Message().find(C.Reason), String::npos) << C.What << ": " << E.Message();
        }
    }
    // A size field past the end is cut to the data: the clip still reads.
    EXPECT_EQ(ReadAviClip(HugeChunk, "h.avi").Frames.size(), 1u);
}

TEST(AviReader, RandomDamageNeverCrashes) {
    Clip C;
    C.Bits = 8;
    C.Compression = 1;
    C.Palette = {0, 0xFFFFFF};
    C.FrameData = {{4, 1, 0, 0, 4, 0, 0, 1}, {0, 2, 1, 1, 2, 1, 0, 1}};
    const Bytes Valid = Write(C);
    uint32_t Seed = 12345;
    for (int Round = 0; Round < 2000; ++Round) {
        Bytes D = Valid;
        for (int I = 0; I < 4; ++I) {
            Seed = Seed * 1103515245u + 12345u;
            D[(Seed >> 8) % D.size()] = uint8_t(Seed >> 24);
        }
        try {
            TAviClip A = ReadAviClip(D, "x.avi");
            for (const auto& F : A.Frames)
                ASSERT_EQ(F.size(), size_t(A.Width) * size_t(A.Height));
        } catch (const EAviError&) {
        }
    }
}

TEST(AviReader, MissingFile) {
    try {
        LoadAviClip("no\\such\\clip.avi");
        FAIL() << "no error";
    } catch (const EAviError& E) {
        EXPECT_EQ(E.Message(), "Cannot open the clip \"no\\such\\clip.avi\": the file does not "
                               "exist or cannot be read");
    }
}

} // namespace

/*
 * Checks enhanced-metafile recording and playback on a GDI surface: a small picture is recorded
 * through CreateEnhMetaFile, optionally written to a file, and closed into a handle. The handle is
 * then played into a surface, read back as raw bits, compared with its header and file, rebuilt
 * from bits, and converted to and from Windows-metafile bits. Every handle is released with
 * DeleteEnhMetaFile at the end of its test.
 */
#include "tests/platform/gdi/GdiSurface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace {

const COLORREF Red = RGB(255, 0, 0), Blue = RGB(0, 0, 255), White = RGB(255, 255, 255);

// A 20 x 20 picture: a red square in its top-left quarter.
HENHMETAFILE RedQuarter(const char* FileName = nullptr) {
    // The frame is in hundredths of a millimetre: 20 pixels at 96 per inch gives MulDiv(20, 2540,
    // 96) = 529.
    const TRect Frame{0, 0, MulDiv(20, 2540, 96), MulDiv(20, 2540, 96)};
    HDC DC = CreateEnhMetaFile(nullptr, FileName, &Frame, nullptr);
    HBRUSH B = CreateSolidBrush(Red);
    const TRect R{0, 0, 10, 10};
    FillRect(DC, &R, B);
    DeleteObject(B);
    return CloseEnhMetaFile(DC);
}

} // namespace

// The 20 x 20 frame played into a 40 x 40 target is doubled, so the red 10 x 10 quarter covers
// 10..29 on both axes, cut at x = 25 by the clip set before playback.
TEST(MetafileGdi, PlaybackScalesTheFrameIntoTheTargetAndKeepsItsClip) {
    HENHMETAFILE Mf = RedQuarter();
    ASSERT_NE(Mf, nullptr);
    TSurface S(60, 60);
    IntersectClipRect(S.DC, 0, 0, 25, 60);
    const TRect Target{10, 10, 50, 50};
    ASSERT_TRUE(PlayEnhMetaFile(S.DC, Mf, &Target));
    EXPECT_TRUE(S.Is(10, 10, Red));
    EXPECT_TRUE(S.Is(24, 29, Red));
    EXPECT_TRUE(S.Is(9, 10, White));
    EXPECT_TRUE(S.Is(15, 30, White)); // beyond the doubled quarter
    EXPECT_TRUE(S.Is(26, 15, White)); // outside the target's clip
    // The target's state is its own again: a fill after playback is clipped as before.
    HBRUSH B = CreateSolidBrush(Blue);
    const TRect All{0, 0, 60, 60};
    FillRect(S.DC, &All, B);
    DeleteObject(B);
    EXPECT_TRUE(S.Is(0, 59, Blue));
    EXPECT_TRUE(S.Is(30, 30, White));
    DeleteEnhMetaFile(Mf);
}

// A DSTINVERT recorded with nothing drawn yet acts on whatever the target already holds at
// playback, so RGB(10, 20, 30) becomes 255 minus each channel.
TEST(MetafileGdi, RasterOperationsApplyToTheTargetAtPlayback) {
    const TRect Frame{0, 0, MulDiv(10, 2540, 96), MulDiv(10, 2540, 96)};
    HDC DC = CreateEnhMetaFile(nullptr, nullptr, &Frame, nullptr);
    PatBlt(DC, 0, 0, 10, 10, DSTINVERT);
    HENHMETAFILE Mf = CloseEnhMetaFile(DC);
    TSurface S(10, 10);
    HBRUSH B = CreateSolidBrush(RGB(10, 20, 30));
    const TRect All{0, 0, 10, 10};
    FillRect(S.DC, &All, B);
    DeleteObject(B);
    ASSERT_TRUE(PlayEnhMetaFile(S.DC, Mf, &All));
    EXPECT_EQ(S.At(5, 5), RGB(245, 235, 225));
    DeleteEnhMetaFile(Mf);
}

TEST(MetafileGdi, BitsHeaderAndFilesAgree) {
    const char* Name = "/tmp/zel_metafile_gdi_test.emf";
    HENHMETAFILE Mf = RedQuarter(Name);
    ASSERT_NE(Mf, nullptr);
    // A zero size with no buffer asks only for the byte count; the next call fills the buffer, and
    // a buffer one byte short gives 0.
    const UINT N = GetEnhMetaFileBits(Mf, 0, nullptr);
    std::vector<Byte> Bits(N);
    ASSERT_EQ(GetEnhMetaFileBits(Mf, N, Bits.data()), N);
    EXPECT_EQ(GetEnhMetaFileBits(Mf, N - 1, Bits.data()), 0u);
    std::ifstream F(Name, std::ios::binary);
    std::vector<Byte> File((std::istreambuf_iterator<char>(F)), std::istreambuf_iterator<char>());
    EXPECT_EQ(File, Bits);
    std::remove(Name);

    ENHMETAHEADER H;
    ASSERT_EQ(GetEnhMetaFileHeader(Mf, sizeof H, &H), sizeof H);
    EXPECT_EQ(H.nBytes, N);
    // The bounds are inclusive, so a 10 x 10 fill from 0 reaches 9.
    EXPECT_EQ(H.rclBounds, (TRect{0, 0, 9, 9}));
    EXPECT_EQ(H.rclFrame.Right, MulDiv(20, 2540, 96));

    HENHMETAFILE Copy = SetEnhMetaFileBits(N, Bits.data());
    ASSERT_NE(Copy, nullptr);
    EXPECT_EQ(GetEnhMetaFileBits(Copy, 0, nullptr), N);
    // The header's signature field sits at byte 40; with it spoilt, rebuilding fails, as it does
    // from only 10 bytes.
    Bits[40] = 0; // signature
    EXPECT_EQ(SetEnhMetaFileBits(N, Bits.data()), nullptr);
    EXPECT_EQ(SetEnhMetaFileBits(10, Bits.data()), nullptr);
    EXPECT_FALSE(PlayEnhMetaFile(nullptr, Mf, &H.rclBounds));
    DeleteEnhMetaFile(Copy);
    DeleteEnhMetaFile(Mf);
}

TEST(MetafileGdi, WindowsMetafileBitsConvertBothWays) {
    HENHMETAFILE Mf = RedQuarter();
    // More than 18 bytes means records follow a bare Windows-metafile header.
    const UINT N = GetWinMetaFileBits(Mf, 0, nullptr, MM_ANISOTROPIC, nullptr);
    ASSERT_GT(N, 18u);
    std::vector<Byte> Wmf(N);
    ASSERT_EQ(GetWinMetaFileBits(Mf, N, Wmf.data(), MM_ANISOTROPIC, nullptr), N);
    METAFILEPICT Pict;
    // Extents for MM_ANISOTROPIC are in hundredths of a millimetre, matching the recorded frame.
    Pict.xExt = MulDiv(20, 2540, 96);
    Pict.yExt = MulDiv(20, 2540, 96);
    HENHMETAFILE Back = SetWinMetaFileBits(N, Wmf.data(), nullptr, &Pict);
    ASSERT_NE(Back, nullptr);
    TSurface S(20, 20);
    const TRect All{0, 0, 20, 20};
    ASSERT_TRUE(PlayEnhMetaFile(S.DC, Back, &All));
    EXPECT_EQ(S.Ink(), (TRect{0, 0, 10, 10}));
    EXPECT_EQ(S.Count(Red), 100);
    // Bits cut by two bytes are refused.
    EXPECT_EQ(SetWinMetaFileBits(N - 2, Wmf.data(), nullptr, &Pict), nullptr);
    DeleteEnhMetaFile(Back);
    DeleteEnhMetaFile(Mf);
}

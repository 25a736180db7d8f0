/*
 * Builds JPEG files in memory with libjpeg, loads them into TJPEGImage through a memory stream,
 * and checks the decoded bitmaps, pixel order, palettes for gray pictures, and errors reported
 * with libjpeg's message numbers. MakeJpeg produces the data from TJpegOptions and the Pattern
 * picture. LoadJpeg feeds the data to an image, and Near compares decoded colours with a
 * tolerance. Further tests cover the size limit, drawing, Assign, and TPicture, which picks the
 * graphic class by file extension or by the class name in its stored form. TTempDir gives the file
 * tests a folder of their own.
 */
#include "platform/classes/Classes.h"
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <unistd.h>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// An expected colour in red, green, blue order, compared against a TColor's components by Near.
struct TRgb {
    Byte R, G, B;
};

// The defaults give a 32x16 colour picture with baseline Huffman coding; each test changes only
// the options it varies.
struct TJpegOptions {
    int Width = 32;
    int Height = 16;
    bool Gray = false;
    bool Progressive = false;
    bool Arithmetic = false;
};

// Left half red, right half blue (gray pictures: a ramp from black to white).
TRgb Pattern(const TJpegOptions& S, int X, int) {
    if (S.Gray) {
        // Width must be more than 1; with Width 256, v equals X, so column x has gray level x.
        Byte v = static_cast<Byte>(X * 255 / (S.Width - 1));
        return {v, v, v};
    }
    // For width 32, columns 0 to 15 are red and 16 to 31 are blue.
    return X < S.Width / 2 ? TRgb{255, 0, 0} : TRgb{0, 0, 255};
}

std::vector<Byte> MakeJpeg(const TJpegOptions& S) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = S.Width;
    c.image_height = S.Height;
    c.input_components = S.Gray ? 1 : 3;
    c.in_color_space = S.Gray ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults depends on in_color_space, so the colour space is set first.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    // With quality 100 and 1x1 sampling in every component, colour is not subsampled, so decoded
    // pixels stay close to the pattern.
    for (int i = 0; i < c.num_components; ++i)
        c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
    if (S.Progressive)
        jpeg_simple_progression(&c);
    // An arithmetic-coded file is what the loader must refuse with JERR_ARITH_NOTIMPL.
    c.arith_code = S.Arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&c, TRUE);
    std::vector<Byte> row(static_cast<size_t>(S.Width) * c.input_components);
    // next_scanline advances by one for each row written.
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < S.Width; ++x) {
            TRgb p = Pattern(S, x, static_cast<int>(c.next_scanline));
            if (S.Gray) {
                row[x] = p.R;
            } else {
                row[3 * x] = p.R;
                row[3 * x + 1] = p.G;
                row[3 * x + 2] = p.B;
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    // The bytes are copied out before the buffer that jpeg_mem_dest allocated is freed.
    std::vector<Byte> data(out, out + outSize);
    jpeg_destroy_compress(&c);
    std::free(out);
    return data;
}

void LoadJpeg(TJPEGImage& J, const std::vector<Byte>& Data) {
    TMemoryStream s;
    // Empty data writes nothing, so the stream stays empty, which is the JERR_INPUT_EMPTY case.
    if (!Data.empty())
        s.WriteBuffer(Data.data(), static_cast<Integer>(Data.size()));
    // Rewind so that LoadFromStream reads from the first byte.
    s.SetPosition(0);
    J.LoadFromStream(&s);
}

// The message text the loader is expected to raise: the libjpeg message number after "JPEG error
// #".
String JpegError(int Code) { return "JPEG error #" + std::to_string(Code); }

bool Near(TColor C, TRgb E, int Tol = 10) {
    // Each channel may differ by up to Tol, which allows for lossy compression.
    return std::abs(GetRValue(C) - E.R) <= Tol && std::abs(GetGValue(C) - E.G) <= Tol &&
           std::abs(GetBValue(C) - E.B) <= Tol;
}

// A scratch folder removed at the end of the test.
struct TTempDir {
    std::filesystem::path Path;
    TTempDir() {
        // The process id and test name keep runs and tests from sharing a folder.
        Path = std::filesystem::temp_directory_path() /
               ("zel-graphics-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(Path);
    }
    ~TTempDir() { std::filesystem::remove_all(Path); }
    // Returns the full path so that it can be passed straight to LoadFromFile.
    String Write(const String& Name, const std::vector<Byte>& Data) const {
        std::filesystem::path p = Path / Name;
        std::ofstream f(p, std::ios::binary);
        f.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
        return p.string();
    }
};

} // namespace

TEST(Jpeg, ColourPicturesDecodeToBlueGreenRedRows) {
    for (bool progressive : {false, true}) {
        TJpegOptions opts;
        opts.Progressive = progressive;
        TJPEGImage j;
        LoadJpeg(j, MakeJpeg(opts));
        EXPECT_EQ(j.GetWidth(), 32);
        EXPECT_EQ(j.GetHeight(), 16);
        EXPECT_FALSE(j.GetGrayscale());
        EXPECT_EQ(j.GetProgressiveEncoding(), progressive);
        TBitmap* b = j.GetBitmap();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetPixelFormat(), pf24bit);
        EXPECT_EQ(b->GetWidth(), 32);
        EXPECT_EQ(b->GetHeight(), 16);
        // Rows in memory are in blue, green, red byte order: byte 0 of a pixel is blue and byte 2
        // is red. Pixel 4 lies in the red half and pixel 28 in the blue half.
        const Byte* row = static_cast<const Byte*>(b->ScanLine(8));
        EXPECT_NEAR(row[3 * 4 + 0], 0, 10);   // blue
        EXPECT_NEAR(row[3 * 4 + 2], 255, 10); // red
        EXPECT_NEAR(row[3 * 28 + 0], 255, 10);
        EXPECT_NEAR(row[3 * 28 + 2], 0, 10);
        // GetPixel returns a TColor, so its channels read in red, green, blue order again.
        EXPECT_TRUE(Near(b->GetCanvas()->GetPixel(2, 2), {255, 0, 0})) << progressive;
        EXPECT_TRUE(Near(b->GetCanvas()->GetPixel(30, 14), {0, 0, 255})) << progressive;
    }
}

TEST(Jpeg, GrayPicturesAreQuantisedToAtMost236Colours) {
    for (bool progressive : {false, true}) {
        TJpegOptions opts;
        opts.Width = 256;
        opts.Height = 8;
        opts.Gray = true;
        opts.Progressive = progressive;
        TJPEGImage j;
        LoadJpeg(j, MakeJpeg(opts));
        EXPECT_TRUE(j.GetGrayscale());
        TBitmap* b = j.GetBitmap();
        // Gray pictures decode to an 8-bit palette bitmap.
        EXPECT_EQ(b->GetPixelFormat(), pf8bit);
        std::set<Byte> indexes;
        for (int y = 0; y < b->GetHeight(); ++y) {
            const Byte* row = static_cast<const Byte*>(b->ScanLine(y));
            indexes.insert(row, row + b->GetWidth());
        }
        EXPECT_LE(indexes.size(), 236u);
        // More than 100 distinct indexes show that the 256-step ramp was not collapsed to a few
        // levels.
        EXPECT_GT(indexes.size(), 100u);
        for (int x : {0, 100, 255}) {
            TColor c = b->GetCanvas()->GetPixel(x, 4);
            EXPECT_EQ(GetRValue(c), GetGValue(c));
            EXPECT_EQ(GetGValue(c), GetBValue(c));
            // Gray level x was written in column x; 8 allows for compression and palette steps.
            EXPECT_NEAR(GetRValue(c), x, 8) << x;
        }
    }
}

TEST(Jpeg, LoadingReadsTheHeaderAndDecodingFailsLaterForTruncatedData) {
    std::vector<Byte> data = MakeJpeg(TJpegOptions{});
    // Cut a few bytes into the compressed data after the start-of-scan header.
    size_t sos = 0;
    // FF DA is the start-of-scan marker; the loop stops at the first one.
    for (size_t i = 0; i + 3 < data.size(); ++i)
        if (data[i] == 0xFF && data[i + 1] == 0xDA) {
            sos = i;
            break;
        }
    ASSERT_GT(sos, 0u);
    // The two bytes after the marker are a big-endian segment length that counts themselves, so
    // the compressed data begins at sos + 2 + length.
    const size_t scanStart = sos + 2 + (data[sos + 2] << 8 | data[sos + 3]);
    ASSERT_LT(scanStart + 8, data.size());
    // Keeps only 4 bytes of the compressed data.
    std::vector<Byte> cut(data.begin(), data.begin() + scanStart + 4);
    TJPEGImage j;
    LoadJpeg(j, cut); // the header is complete: only it is read now
    EXPECT_EQ(j.GetWidth(), 32);
    EXPECT_FALSE(j.GetEmpty());
    try {
        // Decoding happens only now and runs out of data; the message carries JWRN_JPEG_EOF,
        // libjpeg's number for a premature end of data.
        j.GetBitmap();
        FAIL() << "decoding truncated data succeeded";
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.Message(), JpegError(JWRN_JPEG_EOF));
    }
    // Drawing raises the failure once; repaints draw nothing rather than raising again.
    TBitmap canvas;
    canvas.SetSize(40, 20);
    // j failed already in GetBitmap, so drawing it does not raise.
    EXPECT_NO_THROW(canvas.GetCanvas()->Draw(0, 0, &j));
    TJPEGImage fresh;
    LoadJpeg(fresh, cut);
    EXPECT_THROW(canvas.GetCanvas()->Draw(0, 0, &fresh), EJPEG);
    EXPECT_NO_THROW(canvas.GetCanvas()->Draw(0, 0, &fresh));
    // A new bitmap is white, and the failed pictures left it so.
    EXPECT_EQ(canvas.GetCanvas()->GetPixel(5, 5), clWhite);

    // The next picture decodes normally.
    TJPEGImage good;
    LoadJpeg(good, data);
    // An earlier failure does not stop a later picture from decoding.
    EXPECT_NE(good.GetBitmap(), nullptr);
}

TEST(Jpeg, BrokenAndRefusedDataRaiseWithLibjpegsMessageNumber) {
    TJpegOptions arith;
    arith.Arithmetic = true;
    std::vector<Byte> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'};
    std::vector<Byte> noImage = {0xFF, 0xD8, 0xFF, 0xD9}; // start and end markers only
    struct {
        std::vector<Byte> Data;
        int Code;
    } cases[] = {
        {MakeJpeg(arith), JERR_ARITH_NOTIMPL},
        {garbage, JERR_NO_SOI},
        {{}, JERR_INPUT_EMPTY},
        {noImage, JERR_NO_IMAGE},
    };
    for (const auto& c : cases) {
        TJPEGImage j;
        // A good picture is loaded first, so the checks below show that a failed load empties the
        // image.
        LoadJpeg(j, MakeJpeg(TJpegOptions{}));
        try {
            LoadJpeg(j, c.Data);
            ADD_FAILURE() << "loaded " << c.Code;
        } catch (const EJPEG& e) {
            EXPECT_EQ(e.Message(), JpegError(c.Code));
        }
        EXPECT_TRUE(j.GetEmpty());
        EXPECT_EQ(j.GetWidth(), 0);
        // The process goes on: the same object loads and decodes a good picture.
        LoadJpeg(j, MakeJpeg(TJpegOptions{}));
        EXPECT_NE(j.GetBitmap(), nullptr);
    }
    // Caught as the class library's picture error too.
    TJPEGImage j;
    // EJPEG is also an EInvalidGraphic.
    EXPECT_THROW(LoadJpeg(j, garbage), EInvalidGraphic);
}

TEST(Jpeg, AbsurdSizeIsRefused) {
    std::vector<Byte> data = MakeJpeg(TJpegOptions{});
    // The frame header (SOF0/SOF2) holds height and width as big-endian words.
    for (size_t i = 0; i + 9 < data.size(); ++i)
        if (data[i] == 0xFF && (data[i + 1] == 0xC0 || data[i + 1] == 0xC2)) {
            // After the marker come a 2-byte length and a precision byte, so height sits at i+5
            // and width at i+7; 0xEA60 is 60000.
            data[i + 5] = 0xEA; // 60000 rows
            data[i + 6] = 0x60;
            data[i + 7] = 0xEA; // 60000 columns
            data[i + 8] = 0x60;
            break;
        }
    TJPEGImage j;
    // Loading refuses the size with EOutOfResources and leaves the image empty.
    EXPECT_THROW(LoadJpeg(j, data), EOutOfResources);
    EXPECT_TRUE(j.GetEmpty());
}

TEST(Jpeg, DrawsScaledAndAssignsToABitmap) {
    TJPEGImage j;
    LoadJpeg(j, MakeJpeg(TJpegOptions{}));
    TBitmap dest;
    dest.SetPixelFormat(pf32bit);
    dest.SetSize(64, 32);
    // Drawn at twice the size, (10,10) still falls in the red half and (60,20) in the blue half.
    dest.GetCanvas()->StretchDraw(Rect(0, 0, 64, 32), &j);
    EXPECT_TRUE(Near(dest.GetCanvas()->GetPixel(10, 10), {255, 0, 0}));
    EXPECT_TRUE(Near(dest.GetCanvas()->GetPixel(60, 20), {0, 0, 255}));

    TBitmap copy;
    // A bitmap assigned from a JPEG gets the decoded 24-bit picture.
    copy.Assign(&j);
    EXPECT_EQ(copy.GetWidth(), 32);
    EXPECT_EQ(copy.GetPixelFormat(), pf24bit);
    EXPECT_TRUE(Near(copy.GetCanvas()->GetPixel(30, 1), {0, 0, 255}));

    TJPEGImage other;
    other.Assign(&j);
    EXPECT_EQ(other.GetHeight(), 16);
    // Saving both images gives the same bytes, so Assign between JPEG images keeps the compressed
    // data unchanged.
    TMemoryStream a, b;
    j.SaveToStream(&a);
    other.SaveToStream(&b);
    ASSERT_EQ(a.Size(), b.Size());
    EXPECT_EQ(0, std::memcmp(a.Memory(), b.Memory(), static_cast<size_t>(a.Size())));
}

TEST(Picture, LoadFromFileChoosesTheClassByExtension) {
    TTempDir dir;
    const std::vector<Byte> jpeg = MakeJpeg(TJpegOptions{});
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(5, 4);
    TMemoryStream bs;
    bmp.SaveToStream(&bs);
    const std::vector<Byte> bmpData(static_cast<const Byte*>(bs.Memory()),
                                    static_cast<const Byte*>(bs.Memory()) + bs.Size());

    TPicture pic;
    int changes = 0;
    pic.OnChange = TNotifyEvent([&](TObject*) { ++changes; });
    pic.LoadFromFile(dir.Write("a.jpg", jpeg));
    EXPECT_NE(dynamic_cast<TJPEGImage*>(pic.GetGraphic()), nullptr);
    EXPECT_EQ(pic.GetWidth(), 32);
    // One load fires OnChange once.
    EXPECT_EQ(changes, 1);
    // The extension is matched in any letter case.
    pic.LoadFromFile(dir.Write("Kelias i vakarus.JPEG", jpeg));
    EXPECT_NE(dynamic_cast<TJPEGImage*>(pic.GetGraphic()), nullptr);
    pic.LoadFromFile(dir.Write("b.bmp", bmpData));
    EXPECT_NE(dynamic_cast<TBitmap*>(pic.GetGraphic()), nullptr);
    EXPECT_EQ(pic.GetHeight(), 4);

    try {
        pic.LoadFromFile(dir.Write("c.txt", bmpData));
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Unknown picture file extension (.txt)");
    }
    // A file that cannot be read leaves the picture as it was.
    EXPECT_THROW(pic.LoadFromFile(dir.Write("broken.jpg", {1, 2, 3})), EJPEG);
    EXPECT_THROW(pic.LoadFromFile((dir.Path / "missing.jpg").string()), EFOpenError);
    EXPECT_NE(dynamic_cast<TBitmap*>(pic.GetGraphic()), nullptr);
    EXPECT_EQ(pic.GetWidth(), 5);

    // Changes of the graphic reach the picture's owner.
    const int before = changes;
    pic.GetBitmap()->GetCanvas()->SetPixel(0, 0, clRed);
    // A change to the canvas is passed on to the picture's OnChange.
    EXPECT_GT(changes, before);
    // Asking for the bitmap of a JPEG picture replaces it by an empty bitmap.
    pic.LoadFromFile(dir.Write("d.jpg", jpeg));
    EXPECT_TRUE(pic.GetBitmap()->GetEmpty());
}

TEST(Picture, StoredFormNamesTheGraphicClassFirst) {
    const std::vector<Byte> jpeg = MakeJpeg(TJpegOptions{});
    TPicture pic;
    {
        TMemoryStream s;
        s.WriteBuffer(jpeg.data(), static_cast<Integer>(jpeg.size()));
        s.SetPosition(0);
        auto j = std::make_unique<TJPEGImage>();
        j->LoadFromStream(&s);
        pic.SetGraphic(j.get());
    }
    TMemoryStream data;
    pic.WriteData(&data);
    const Byte* p = static_cast<const Byte*>(data.Memory());
    // The stored form starts with a length byte, then that many characters of class name, then a
    // 4-byte byte count and the file data.
    ASSERT_EQ(p[0], 10);
    EXPECT_EQ(String(reinterpret_cast<const char*>(p + 1), 10), "TJPEGImage");
    Integer size;
    // The count is copied in host byte order.
    std::memcpy(&size, p + 11, 4);
    EXPECT_EQ(size, static_cast<Integer>(jpeg.size()));

    data.SetPosition(0);
    TPicture back;
    back.ReadData(&data);
    ASSERT_NE(dynamic_cast<TJPEGImage*>(back.GetGraphic()), nullptr);
    EXPECT_EQ(back.GetWidth(), 32);

    // A bitmap stores its byte count and its file.
    TBitmap bmp;
    bmp.SetSize(3, 2);
    pic.SetGraphic(&bmp);
    TMemoryStream bd;
    pic.WriteData(&bd);
    bd.SetPosition(0);
    back.ReadData(&bd);
    ASSERT_NE(dynamic_cast<TBitmap*>(back.GetGraphic()), nullptr);
    EXPECT_EQ(back.GetWidth(), 3);
    // Reading consumes exactly what WriteData wrote.
    EXPECT_EQ(bd.Position(), bd.Size());

    // An unknown class is an error.
    TMemoryStream bad;
    const char name[] = "\x05TFoo1234";
    // The length byte 5 makes the class name "TFoo1", which is not a known graphic class.
    bad.WriteBuffer(name, 10);
    bad.SetPosition(0);
    EXPECT_THROW(back.ReadData(&bad), EInvalidGraphic);
}

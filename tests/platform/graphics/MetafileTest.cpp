/*
 * Checks the metafile graphic by drawing the same scenes twice and comparing the results pixel by
 * pixel. Each scene is drawn once straight onto a 24-bit bitmap, and once into a metafile that is
 * then played back onto another bitmap. Scenes are plain functions over a canvas, so Direct,
 * Record and Played can run any of them. Saved and Load move a metafile through a memory stream as
 * raw bytes. The little-endian readers and Records walk those bytes, so tests can check header
 * fields and damage chosen records in place; a damaged load must raise EInvalidGraphic and leave
 * the previous picture as it was.
 */
#include "platform/classes/Classes.h"
#include "platform/graphics/Graphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Every bitmap and recorded metafile in these tests uses this size, so Differences can walk both
// pictures with the same bounds.
constexpr Integer W = 120, H = 90;

using TScene = std::function<void(TCanvas*)>;

// Shapes whose pixels the device context fixes exactly.
void Shapes(TCanvas* C) {
    C->GetPen()->SetColor(clBlue);
    C->GetBrush()->SetColor(clYellow);
    C->Rectangle(5, 5, 40, 30);
    C->GetPen()->SetWidth(3);
    C->GetBrush()->SetColor(clLime);
    C->Ellipse(45, 5, 80, 35);
    C->GetPen()->SetWidth(1);
    C->GetPen()->SetColor(clRed);
    C->GetBrush()->SetStyle(bsDiagCross);
    C->GetBrush()->SetColor(clFuchsia);
    C->Polygon({Point(85, 5), Point(115, 20), Point(90, 35)});
    C->GetBrush()->SetStyle(bsClear);
    C->GetPen()->SetStyle(psDot);
    C->Polyline({Point(5, 40), Point(60, 45), Point(30, 60)});
    C->GetPen()->SetStyle(psSolid);
    C->MoveTo(70, 40);
    C->LineTo(110, 85);
    // With pmXor the white line inverts whatever lies under it instead of painting white, so
    // playback must keep the raster operation as well as the colour.
    C->GetPen()->SetMode(pmXor);
    C->GetPen()->SetColor(clWhite);
    C->MoveTo(5, 65);
    C->LineTo(60, 65);
    C->GetPen()->SetMode(pmCopy);
}

// Draws text first over a transparent background and then over an opaque silver one, so playback
// has to reproduce both background modes as well as the font face, size, colour and bold weight.
void Text(TCanvas* C) {
    C->GetFont()->SetName("Arial");
    C->GetFont()->SetSize(12);
    C->GetFont()->SetColor(clNavy);
    C->GetBrush()->SetStyle(bsClear);
    C->TextOut(4, 50, "Chart 123");
    C->GetFont()->SetStyle(TFontStyles{fsBold});
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(clSilver);
    C->TextOut(60, 60, "Bold");
}

// Stretches an 8 x 6 bitmap (left half red, one green pixel) four times each way to 32 x 24, then
// paints an ellipse clipped to a rectangle and a pie after the clip is lifted, so the result
// depends on image stretching and on clip state replayed in order.
void ClipAndBitmap(TCanvas* C) {
    TBitmap Pic;
    Pic.SetPixelFormat(pf24bit);
    Pic.SetSize(8, 6);
    Pic.GetCanvas()->GetBrush()->SetColor(clRed);
    Pic.GetCanvas()->FillRect(Rect(0, 0, 4, 6));
    Pic.GetCanvas()->SetPixel(6, 2, clGreen);
    C->StretchDraw(Rect(10, 10, 42, 34), &Pic);
    HRGN R = CreateRectRgn(50, 20, 90, 60);
    SelectClipRgn(C->GetHandle(), R);
    // Selecting a region into a device context uses a copy of it, so R can be deleted at once
    // while the clip stays in force until the null selection lifts it.
    DeleteObject(R);
    C->GetBrush()->SetColor(clTeal);
    C->Ellipse(40, 10, 110, 80);
    SelectClipRgn(C->GetHandle(), nullptr);
    C->GetBrush()->SetColor(clMaroon);
    C->Pie(60, 50, 110, 88, 110, 60, 60, 60);
}

// Drawing through a mapping mode, and text turned by its font.
void MappedAndTurned(TCanvas* C) {
    HDC DC = C->GetHandle();
    // A window extent of 200 x 100 mapped to a viewport of 100 x 50 makes each logical unit half a
    // pixel each way, so with the origins left at zero the rectangle from (10, 10) to (90, 70)
    // lands at about (5, 5) to (45, 35) in pixels.
    SetMapMode(DC, MM_ANISOTROPIC);
    SetWindowExtEx(DC, 200, 100, nullptr);
    SetViewportExtEx(DC, 100, 50, nullptr);
    C->GetBrush()->SetColor(clOlive);
    C->Rectangle(10, 10, 90, 70);
    // Going back to MM_TEXT before the text keeps its position in plain pixels.
    SetMapMode(DC, MM_TEXT);
    // The negative height asks for a character height of 14. An escapement and orientation of 900
    // tenths of a degree turn the text a quarter turn, so Axis runs upward from (70, 80).
    HFONT F =
        CreateFont(-14, 0, 900, 900, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ Old = SelectObject(DC, F);
    SetBkMode(DC, TRANSPARENT);
    TextOut(DC, 70, 80, "Axis", 4);
    // The old font is put back before F is deleted, because a font still selected into a context
    // must not be deleted.
    SelectObject(DC, Old);
    DeleteObject(F);
}

// Reference picture: the scene drawn straight onto a fresh 24-bit W x H bitmap.
std::unique_ptr<TBitmap> Direct(const TScene& Scene) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(W, H);
    Scene(B->GetCanvas());
    return B;
}

// The size is set before the canvas is created on M. The canvas is destroyed at the end of this
// function, and the tests read M only after that.
void Record(TMetafile& M, const TScene& Scene) {
    M.SetWidth(W);
    M.SetHeight(H);
    TMetafileCanvas C(&M, nullptr);
    Scene(&C);
}

std::unique_ptr<TBitmap> Played(TMetafile& M) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(W, H);
    // Plays M at the origin onto a fresh bitmap of the same size; where nothing is drawn the
    // bitmap stays white, which the empty-metafile test relies on.
    B->GetCanvas()->Draw(0, 0, &M);
    return B;
}

// Number of pixels that differ, with the first one described.
int Differences(TBitmap& A, TBitmap& B, String& First) {
    int N = 0;
    for (int y = 0; y < H; ++y) {
        auto* RA = static_cast<const Byte*>(A.ScanLine(y));
        auto* RB = static_cast<const Byte*>(B.ScanLine(y));
        // Each pixel is compared as three bytes, which holds because every bitmap passed here is
        // pf24bit. The post-increment test is true only for the first mismatch, so First names
        // that pixel alone. For example, if (3, 0) and (7, 2) differ, the result is 2 and First is
        // "3,0".
        for (int x = 0; x < W; ++x)
            if (std::memcmp(RA + 3 * x, RB + 3 * x, 3) != 0 && N++ == 0)
                First = std::to_string(x) + "," + std::to_string(y);
    }
    return N;
}

// Copies the whole saved stream into a vector; an empty metafile gives an empty vector, which a
// later test requires.
std::vector<Byte> Saved(TMetafile& M) {
    TMemoryStream S;
    M.SaveToStream(&S);
    const Byte* P = static_cast<const Byte*>(S.Memory());
    return std::vector<Byte>(P, P + S.Size());
}

void Load(TMetafile& M, const std::vector<Byte>& Data) {
    TMemoryStream S;
    // Empty data skips the write entirely. The position is then reset so LoadFromStream reads from
    // the first byte.
    if (!Data.empty()) S.WriteBuffer(Data.data(), Integer(Data.size()));
    S.SetPosition(0);
    M.LoadFromStream(&S);
}

// Reads four bytes at Off as a little-endian value; B must hold at least Off + 4 bytes, since
// indexing is unchecked.
DWORD U32(const std::vector<Byte>& B, size_t Off) {
    return DWORD(B[Off]) | (DWORD(B[Off + 1]) << 8) | (DWORD(B[Off + 2]) << 16) |
           (DWORD(B[Off + 3]) << 24);
}
Word U16(const std::vector<Byte>& B, size_t Off) {
    return Word(B[Off] | (B[Off + 1] << 8));
}
// Reinterprets the same bits as signed, so fields such as bounds that may be negative read
// correctly.
Integer I32(const std::vector<Byte>& B, size_t Off) {
    return Integer(U32(B, Off));
}
// Overwrites four existing bytes with V, low byte first; B must already hold Off + 4 bytes.
void Put32(std::vector<Byte>& B, size_t Off, DWORD V) {
    for (int i = 0; i < 4; ++i)
        B[Off + size_t(i)] = Byte(V >> (8 * i));
}

// Offsets of the records of an enhanced metafile.
std::vector<size_t> Records(const std::vector<Byte>& B) {
    std::vector<size_t> R;
    // Each record keeps its byte size at offset 4, and the walk jumps by that size. It stops once
    // fewer than 8 bytes remain or a size below 8 appears, which keeps a zero size from looping
    // forever. A record whose size runs past the end is still listed.
    for (size_t Pos = 0; Pos + 8 <= B.size() && U32(B, Pos + 4) >= 8; Pos += U32(B, Pos + 4))
        R.push_back(Pos);
    return R;
}

// Returns the offset of the first record of Type. If there is none, it reports a test failure and
// returns 0, the header's offset, so the caller's edit still lands inside the data.
size_t FindRecord(const std::vector<Byte>& B, DWORD Type) {
    for (size_t Pos : Records(B))
        if (U32(B, Pos) == Type) return Pos;
    ADD_FAILURE() << "no record of type " << Type;
    return 0;
}

} // namespace

TEST(Metafile, PlaybackMatchesDirectDrawingPixelForPixel) {
    const struct {
        const char* Name;
        TScene Scene;
    } Cases[] = {{"shapes", Shapes},
                 {"text", Text},
                 {"clip and bitmap", ClipAndBitmap},
                 {"mapped", MappedAndTurned}};
    for (const auto& C : Cases) {
        auto Ref = Direct(C.Scene);
        TMetafile M;
        Record(M, C.Scene);
        // ASSERT ends the test when recording leaves nothing, since comparing a blank playback
        // would only report differences unrelated to replay.
        ASSERT_FALSE(M.GetEmpty()) << C.Name;
        auto Out = Played(M);
        String First;
        EXPECT_EQ(Differences(*Ref, *Out, First), 0) << C.Name << ", first at " << First;
    }
}

TEST(Metafile, WindowsMetafileRoundTripKeepsThePicture) {
    // Curves become polygons in this format; everything else comes back pixel for pixel.
    const struct {
        const char* Name;
        TScene Scene;
        int Tolerance;
    } Cases[] = {{"shapes", Shapes, 0},
                 {"text", Text, 0},
                 {"clip and bitmap", ClipAndBitmap, 60},
                 {"mapped", MappedAndTurned, 0}};
    for (const auto& C : Cases) {
        TMetafile M;
        Record(M, C.Scene);
        // Clearing Enhanced before saving makes Saved write the older Windows format, which Load
        // must recognise again from the bytes alone.
        M.Enhanced = false;
        TMetafile L;
        Load(L, Saved(M));
        EXPECT_FALSE(L.Enhanced) << C.Name;
        EXPECT_EQ(L.GetWidth(), W) << C.Name;
        EXPECT_EQ(L.GetHeight(), H) << C.Name;
        auto Ref = Direct(C.Scene);
        auto Out = Played(L);
        String First;
        // Only the clip-and-bitmap scene is allowed differences, up to 60 pixels; the other scenes
        // must match exactly.
        EXPECT_LE(Differences(*Ref, *Out, First), C.Tolerance) << C.Name << ", first at " << First;
    }
}

TEST(Metafile, EnhancedStreamHasConsistentHeaderAndRoundTrips) {
    TMetafile M;
    Record(M, Shapes);
    const std::vector<Byte> B = Saved(M);
    // At least 108 bytes are required, the same size the malformed-data test takes for the header
    // record ahead of the first drawing record.
    ASSERT_GE(B.size(), 108u);
    EXPECT_EQ(U32(B, 0), 1u);           // header record
    EXPECT_EQ(U32(B, 40), 0x464D4520u); // " EMF"
    // The size field equals the whole stream, so nothing follows the metafile, and the record
    // count must agree with what the size-based walk finds.
    EXPECT_EQ(U32(B, 48), B.size());    // nBytes
    const std::vector<size_t> Recs = Records(B);
    EXPECT_EQ(U32(B, 52), Recs.size());  // nRecords
    EXPECT_EQ(U32(B, Recs.back()), 14u); // ends with EMR_EOF
    EXPECT_GE(U16(B, 56), 1);            // object table
    // Bounds (device pixels, inclusive) hold the drawing, from the shapes at (5, 5) (the
    // ellipse's wide pen reaches a little further) to the line ending near (110, 85).
    EXPECT_LE(I32(B, 8), 5);
    EXPECT_GE(I32(B, 8), 2);
    EXPECT_LE(I32(B, 12), 5);
    EXPECT_GE(I32(B, 12), 2);
    EXPECT_GE(I32(B, 16), 110);
    EXPECT_LT(I32(B, 16), W);
    EXPECT_GE(I32(B, 20), 80);
    EXPECT_LT(I32(B, 20), H);
    // Frame: the picture size in hundredths of a millimetre at 96 pixels an inch.
    EXPECT_EQ(I32(B, 24), 0);
    // MulDiv rounds: 120 pixels give 120 * 2540 / 96 = 3175 exactly, and 90 pixels give 2381.25,
    // stored as 2381.
    EXPECT_EQ(I32(B, 32), MulDiv(W, 2540, 96));
    EXPECT_EQ(I32(B, 36), MulDiv(H, 2540, 96));

    TMetafile L;
    Load(L, B);
    EXPECT_TRUE(L.Enhanced);
    EXPECT_EQ(L.GetWidth(), W);
    EXPECT_EQ(L.GetHeight(), H);
    // Saving a loaded enhanced metafile must give back identical bytes.
    EXPECT_EQ(Saved(L), B);
}

TEST(Metafile, WindowsStreamHasPlaceableAndMetafileHeaders) {
    TMetafile M;
    Record(M, Text);
    M.Enhanced = false;
    const std::vector<Byte> B = Saved(M);
    ASSERT_GE(B.size(), 22u + 18u + 6u);
    // The stream starts with a 22-byte placeable header whose first four bytes must equal this
    // fixed key.
    EXPECT_EQ(U32(B, 0), 0x9AC6CDD7u);
    EXPECT_EQ(U16(B, 10), W);  // bounding box right
    EXPECT_EQ(U16(B, 12), H);  // bounding box bottom
    EXPECT_EQ(U16(B, 14), 96); // units an inch
    // The checksum at offset 20 is the XOR of the ten 16-bit words before it, at offsets 0 through
    // 18.
    Word Sum = 0;
    for (size_t i = 0; i < 20; i += 2)
        Sum ^= U16(B, i);
    EXPECT_EQ(U16(B, 20), Sum);
    EXPECT_EQ(U16(B, 22), 1); // memory metafile
    EXPECT_EQ(U16(B, 24), 9); // header words
    EXPECT_EQ(U16(B, 26), 0x0300);
    // The size field at 28 counts 16-bit words from offset 22 onward, so twice its value must
    // equal the bytes after the placeable header.
    EXPECT_EQ(size_t(U32(B, 28)) * 2, B.size() - 22);
    // Records in order up to the end record, none longer than the header's maximum.
    size_t Pos = 22 + 18, Count = 0;
    DWORD Longest = 0;
    // Each record starts with its length in words as a 32-bit value, then a 16-bit function number
    // at +4. The walk stops at the record whose function is 0, the end record.
    while (Pos + 6 <= B.size() && U16(B, Pos + 4) != 0) {
        const DWORD Words = U32(B, Pos);
        // A length below 3 words cannot hold even the size and function fields, and the walk would
        // stop advancing.
        ASSERT_GE(Words, 3u);
        Longest = std::max(Longest, Words);
        Pos += size_t(Words) * 2;
        ++Count;
    }
    EXPECT_GT(Count, 5u);
    // The end record is 3 words, 6 bytes, and must be the last thing in the stream.
    EXPECT_EQ(Pos + 6, B.size());
    // The metafile header keeps its largest record length, in words, 12 bytes in; it must match
    // the longest record walked.
    EXPECT_EQ(U32(B, 22 + 12), Longest);
}

// Each case edits a copy of an enhanced or a Windows stream of the clip-and-bitmap scene, then
// loads it into a metafile that already holds the shapes. The load must raise EInvalidGraphic, and
// the target must keep its old bytes and width.
TEST(Metafile, MalformedDataRaisesAndKeepsThePicture) {
    TMetafile Src;
    Record(Src, ClipAndBitmap);
    const std::vector<Byte> E = Saved(Src);
    Src.Enhanced = false;
    const std::vector<Byte> Wm = Saved(Src);
    using TEdit = std::function<void(std::vector<Byte>&)>;
    const struct {
        const char* Name;
        // Base refers to E or Wm, both of which outlive the array, so every case copies it before
        // editing.
        const std::vector<Byte>& Base;
        TEdit Edit;
    } Cases[] = {
        {"empty", E, [](auto& B) { B.clear(); }},
        {"garbage", E, [](auto& B) { B.assign(64, 0x5A); }},
        {"truncated in the header", E, [](auto& B) { B.resize(60); }},
        {"truncated in the records", E, [](auto& B) { B.resize(B.size() / 2); }},
        {"last bytes missing", E, [](auto& B) { B.resize(B.size() - 4); }},
        {"bad signature", E, [](auto& B) { B[40] = 'X'; }},
        {"zero record size", E, [](auto& B) { Put32(B, 108 + 4, 0); }},
        {"record past the end", E, [](auto& B) { Put32(B, 108 + 4, 0x7FFFFFF0); }},
        {"wrong record count", E, [](auto& B) { Put32(B, 52, U32(B, 52) + 1); }},
        {"no end record", E, [](auto& B) { Put32(B, Records(B).back(), 33); }},
        {"huge point count", E, [](auto& B) { Put32(B, FindRecord(B, 6) + 24, 0x40000000); }},
        {"object index out of range", E, [](auto& B) { Put32(B, FindRecord(B, 37) + 8, 900); }},
        {"huge bitmap", E,
         [](auto& B) {
             // The value 48 bytes into the first type-81 record is used as an offset within that
             // record, and the field 4 bytes past it is set to a million, giving the bitmap the
             // record describes an enormous size.
             Put32(B, U32(B, FindRecord(B, 81) + 48) + FindRecord(B, 81) + 4, 1000000);
         }},
        {"bitmap bits past the record", E,
         [](auto& B) { Put32(B, FindRecord(B, 81) + 56, 0x7FFFFF00); }},
        {"windows: truncated", Wm, [](auto& B) { B.resize(B.size() - 10); }},
        {"windows: bad checksum", Wm, [](auto& B) { B[20] ^= 1; }},
        {"windows: bad header", Wm, [](auto& B) { B[24] = 7; }},
        {"windows: zero record size", Wm, [](auto& B) { Put32(B, 40, 0); }},
        {"windows: record past the end", Wm, [](auto& B) { Put32(B, 40, 0x00FFFFFF); }},
    };
    for (const auto& C : Cases) {
        std::vector<Byte> Bad = C.Base;
        C.Edit(Bad);
        TMetafile M;
        // A fresh recording for each case gives the load a picture to keep, and Before holds its
        // bytes so a failed load can be shown to change nothing.
        Record(M, Shapes);
        const std::vector<Byte> Before = Saved(M);
        try {
            Load(M, Bad);
            ADD_FAILURE() << C.Name << ": no error";
        } catch (const EInvalidGraphic& X) {
            // rfind from position 0 matches only at the start, so this checks that the message
            // begins with the prefix.
            EXPECT_EQ(String(X.Message()).rfind("Metafile is not valid (", 0), 0u)
                << C.Name << ": " << X.Message();
        }
        EXPECT_EQ(Saved(M), Before) << C.Name;
        EXPECT_EQ(M.GetWidth(), W) << C.Name;
    }
}

// A second canvas on a metafile that already holds a picture must keep the earlier drawing and add
// to it. The inner block destroys that canvas before playback.
TEST(Metafile, CanvasAddsToThePictureItHolds) {
    TMetafile M;
    Record(M, [](TCanvas* C) {
        C->GetBrush()->SetColor(clRed);
        C->FillRect(Rect(0, 0, 20, 20));
    });
    {
        TMetafileCanvas C(&M, nullptr);
        C.GetBrush()->SetColor(clBlue);
        C.FillRect(Rect(30, 30, 50, 50));
    }
    auto Out = Played(M);
    EXPECT_EQ(Out->GetCanvas()->GetPixel(10, 10), clRed);
    EXPECT_EQ(Out->GetCanvas()->GetPixel(40, 40), clBlue);
    // The gap between the two squares keeps the white of a fresh bitmap, so the second canvas did
    // not paint its whole area.
    EXPECT_EQ(Out->GetCanvas()->GetPixel(25, 25), clWhite);
}

TEST(Metafile, AssignCopiesAndEmptyMetafilesDrawAndSaveNothing) {
    TMetafile Empty;
    EXPECT_TRUE(Empty.GetEmpty());
    // An empty metafile saves no bytes at all and plays as nothing, leaving the bitmap white.
    EXPECT_TRUE(Saved(Empty).empty());
    auto Blank = Played(Empty);
    EXPECT_EQ(Blank->GetCanvas()->GetPixel(5, 5), clWhite);

    TMetafile M;
    Record(M, Shapes);
    M.Enhanced = false;
    TMetafile Copy;
    Copy.Assign(&M);
    EXPECT_FALSE(Copy.GetEmpty());
    EXPECT_FALSE(Copy.Enhanced);
    EXPECT_EQ(Copy.GetWidth(), W);
    // The copy also takes the Windows format, because it saves exactly the same bytes as M.
    EXPECT_EQ(Saved(Copy), Saved(M));
    M.Clear();
    EXPECT_TRUE(M.GetEmpty());
    EXPECT_FALSE(Copy.GetEmpty()); // the copy owns its own picture
    // Assigning null empties the copy.
    Copy.Assign(nullptr);
    EXPECT_TRUE(Copy.GetEmpty());

    // A canvas that draws nothing still makes a picture of the metafile's size.
    TMetafile One;
    One.SetWidth(1);
    One.SetHeight(1);
    delete new TMetafileCanvas(&One, nullptr);
    ASSERT_FALSE(One.GetEmpty());
    TMetafile Back;
    // The 1 x 1 size must come back from the saved bytes alone.
    Load(Back, Saved(One));
    EXPECT_EQ(Back.GetWidth(), 1);
    EXPECT_EQ(Back.GetHeight(), 1);
}

TEST(Metafile, PictureLoadsMetafileFiles) {
    TMetafile M;
    Record(M, Shapes);
    const String Name = "/tmp/zel_metafile_test.emf";
    M.SaveToFile(Name);
    TMetafile L;
    L.LoadFromFile(Name);
    EXPECT_EQ(L.GetWidth(), W);
    // The file round trip must keep the bytes just as the stream one does.
    EXPECT_EQ(Saved(L), Saved(M));
    std::remove(Name.c_str());
}

TEST(Metafile, DamagedBytesNeverCrashLoadingOrDrawing) {
    // Deterministic byte damage over both formats: every load either succeeds (and then
    // draws) or raises the metafile error.
    TMetafile Src;
    Record(Src, ClipAndBitmap);
    const std::vector<Byte> E = Saved(Src);
    Src.Enhanced = false;
    const std::vector<Byte> Wm = Saved(Src);
    uint32_t Seed = 12345;
    // A fixed seed and a linear congruential step make the damage the same on every run, so a
    // failure can be repeated.
    auto Next = [&] { return Seed = Seed * 1103515245u + 12345u; };
    for (const std::vector<Byte>* Base : {&E, &Wm}) {
        for (int i = 0; i < 300; ++i) {
            std::vector<Byte> B = *Base;
            // The loop bound calls Next on every check, so the number of changed bytes varies from
            // variant to variant.
            for (int k = 0; k < 1 + int(Next() % 4); ++k) {
                const size_t Pos = Next() % B.size();
                // About a third of the edits write 0xFF, which pushes size and count fields to
                // large values; the rest use bits 16 to 23 of the next value.
                B[Pos] = (Next() % 3 == 0) ? Byte(0xFF) : Byte(Next() >> 16);
            }
            TMetafile M;
            try {
                Load(M, B);
            } catch (const EInvalidGraphic&) {
                continue;
            }
            // Data that loads must also play back without failing; the resulting picture is not
            // checked.
            auto Out = Played(M);
            (void)Out;
        }
    }
}

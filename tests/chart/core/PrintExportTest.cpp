// Printing a chart to a PDF file, and exporting it as enhanced and Windows metafiles and as
// bitmaps.
#include "platform/classes/Classes.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Metafile.h"
#include "platform/os/Clipbrd.h"
#include "platform/os/Printers.h"
#include "tests/chart/ChartTestSupport.h"
#include "tests/common/TestPictures.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace {

String ReadFile(const fs::path& P) {
    std::ifstream In(P, std::ios::binary);
    std::stringstream S;
    S << In.rdbuf();
    return S.str();
}

uint32_t U32(const String& B, size_t At) {
    return uint32_t(Byte(B[At])) | uint32_t(Byte(B[At + 1])) << 8 |
           uint32_t(Byte(B[At + 2])) << 16 | uint32_t(Byte(B[At + 3])) << 24;
}
uint16_t U16(const String& B, size_t At) {
    return uint16_t(Byte(B[At]) | Byte(B[At + 1]) << 8);
}
int32_t I32(const String& B, size_t At) {
    return static_cast<int32_t>(U32(B, At));
}
int16_t I16(const String& B, size_t At) {
    return static_cast<int16_t>(U16(B, At));
}

// The page objects of a PDF file and the length of each page's content stream.
std::vector<size_t> PdfPageContentLengths(const String& Pdf) {
    // One entry per page object, in the order the pages appear in the file.
    std::vector<size_t> R;
    // Text of indirect object Num, from its header up to just before "endobj". The header must
    // start a line, so "12 0 obj" is not matched inside "112 0 obj". An absent object gives an
    // empty String.
    auto ObjectText = [&](int Num) -> String {
        const String Head = "\n" + std::to_string(Num) + " 0 obj";
        size_t At = Pdf.find(Head);
        if (At == String::npos) return String();
        size_t End = Pdf.find("endobj", At);
        return Pdf.substr(At, End - At);
    };
    // Parses the decimal number after Key and sets Ref when " 0 R" follows it, that is, when the
    // number names another object rather than being the value itself. Returns -1 when Key is
    // absent, and then leaves Ref untouched.
    auto NumberAfter = [](const String& Text, const String& Key, bool& Ref) -> long {
        size_t At = Text.find(Key);
        if (At == String::npos) return -1;
        At += Key.size();
        char* End = nullptr;
        const long N = std::strtol(Text.c_str() + At, &End, 10);
        Ref = std::strncmp(End, " 0 R", 4) == 0;
        return N;
    };
    // Each "/Type /Page" marks a page dictionary. The "/Type /Pages" tree node shares that prefix,
    // so the 12-character compare skips it.
    for (size_t At = Pdf.find("/Type /Page"); At != String::npos;
         At = Pdf.find("/Type /Page", At + 1)) {
        if (Pdf.compare(At, 12, "/Type /Pages") == 0) continue;
        // The page object runs from the nearest " obj" before the match to the next "endobj".
        const size_t ObjStart = Pdf.rfind(" obj", At);
        const size_t ObjEnd = Pdf.find("endobj", At);
        const String Page = Pdf.substr(ObjStart, ObjEnd - ObjStart);
        bool Ref = false;
        const long Contents = NumberAfter(Page, "/Contents ", Ref);
        // Page contents are read as an indirect reference such as "/Contents 5 0 R", and object 5
        // holds the stream dictionary with its /Length.
        const String Stream = ObjectText(static_cast<int>(Contents));
        long Length = NumberAfter(Stream, "/Length ", Ref);
        // A length written as "/Length 6 0 R" is stored in object 6, whose value is the first
        // number after "obj".
        if (Ref) {
            const String L = ObjectText(static_cast<int>(Length));
            const size_t Obj = L.find("obj");
            Length = Obj == String::npos ? -1 : std::strtol(L.c_str() + Obj + 3, nullptr, 10);
        }
        // A length that could not be found counts as 0.
        R.push_back(Length < 0 ? 0 : static_cast<size_t>(Length));
    }
    return R;
}

// Fixture for every test below. It gives each test a 400 x 250 chart with a visible gradient on a
// fresh form, a scratch folder named after the process id, and a newly made printer installed as
// the current one.
class PrintExport : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        // The process id keeps test processes that run at once from sharing a folder.
        Dir = fs::temp_directory_path() / ("print_export_" + std::to_string(::getpid()));
        fs::create_directories(Dir);
        Form = std::make_unique<TForm>(nullptr);
        // The chart has the form as owner and is not deleted by the fixture itself.
        Chart = new TChart(Form.get());
        Chart->SetName("RecordsChart");
        Chart->SetBounds(0, 0, 400, 250);
        Chart->SetColor(0x00E0FF);
        Chart->GetGradient()->SetStartColor(0xFF8000);
        Chart->GetGradient()->SetEndColor(0x40C0FF);
        Chart->GetGradient()->SetVisible(true);
        // SetPrinter returns the printer it replaces, which is kept in Saved for TearDown.
        Pdf = new TPrinter();
        Saved = SetPrinter(Pdf);
    }
    void TearDown() override {
        // Putting Saved back returns the printer installed in SetUp, and that printer is deleted
        // here. This happens before the form is freed.
        delete SetPrinter(Saved);
        Form.reset();
        std::error_code Ec;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(Dir, Ec);
        ChartTexts::TearDown();
    }
    // Full path of Name inside the scratch folder.
    String PathOf(const char* Name) const { return (Dir / Name).string(); }

    fs::path Dir;
    std::unique_ptr<TForm> Form;
    TChart* Chart = nullptr;
    TPrinter* Pdf = nullptr;
    TPrinter* Saved = nullptr;
};

// ---- Page geometry -----------------------------------------------------------------------------

TEST_F(PrintExport, ProportionalMargins) {
    // Holds the chart size CW x CH, the page size PW x PH, the ratio passed on, and the margins
    // expected back.
    struct Case {
        Integer CW, CH, PW, PH;
        Double Ratio;
        TRect Expected;
    };
    const Case Cases[] = {
        // Round((6600 - 0.7 * 4800 * 0.625) * 100 / 6600) div 2 = 68 div 2.
        {400, 250, 4800, 6600, 1, {15, 34, 15, 34}},
        // A square chart takes the second branch: Round(3.75) div 2.
        {300, 300, 4800, 6600, 1, {2, 15, 2, 15}},
        {250, 400, 6600, 4800, 1, {34, 15, 34, 15}},
        {400, 250, 4800, 6600, 2, {15, 18, 15, 18}},
        {0, 250, 4800, 6600, 1, {15, 15, 15, 15}},
    };
    // The sizes are passed in directly, so the fixture chart plays no part here. A failure reports
    // which sizes went wrong.
    for (const Case& C : Cases) {
        const TRect R = ZelProportionalMargins(C.CW, C.CH, C.PW, C.PH, C.Ratio);
        EXPECT_EQ(R, C.Expected) << C.CW << "x" << C.CH << " on " << C.PW << "x" << C.PH;
    }
}

// With proportional printing off, ChartPrintRect turns each margin percentage into page units of
// the printer and leaves PrintMargins alone. For example, a page 4800 wide puts Left at Round(10 *
// 4800 * 0.01) = 480.
TEST_F(PrintExport, PageRectangleFromMargins) {
    Pdf->FileName = PathOf("probe.pdf");
    const Integer PW = Pdf->GetPageWidth();
    const Integer PH = Pdf->GetPageHeight();
    Chart->PrintProportional = false;
    Chart->PrintMargins = TRect{10, 20, 30, 5};
    const TRect R = Chart->ChartPrintRect();
    EXPECT_EQ(R.Left, Round(10 * PW * 0.01));
    EXPECT_EQ(R.Right, PW - Round(30 * PW * 0.01));
    EXPECT_EQ(R.Top, Round(20 * PH * 0.01));
    EXPECT_EQ(R.Bottom, PH - Round(5 * PH * 0.01));
    EXPECT_EQ(Chart->PrintMargins, (TRect{10, 20, 30, 5})) << "kept when not proportional";
    // With proportional printing on, the same call rewrites PrintMargins from the chart's 400 x
    // 250 and the page size.
    Chart->PrintProportional = true;
    Chart->ChartPrintRect();
    EXPECT_EQ(Chart->PrintMargins, ZelProportionalMargins(400, 250, PW, PH, 1));
}

TEST_F(PrintExport, MetaBounds) {
    // Uses a 400 x 300 chart. The window extents come out as the chart size at resolution 0, the
    // viewport extents as the target's size, and the target is rewritten in window units.
    Chart->SetBounds(0, 0, 400, 300);
    struct Case {
        Integer Resolution;
        TRect Target;
        Integer WinW, WinH;
        TRect Scaled;
    };
    // At resolution 0, a 4000 x 3000 target maps onto 400 x 300, a factor of 10. So the offset
    // target 1000,500,5000,3500 becomes 100,50,500,350. At resolution 50 the window halves to 200
    // x 150.
    const Case Cases[] = {
        {0, {0, 0, 4000, 3000}, 400, 300, {0, 0, 400, 300}},
        {0, {1000, 500, 5000, 3500}, 400, 300, {100, 50, 500, 350}},
        {50, {0, 0, 4000, 3000}, 200, 150, {0, 0, 200, 150}},
    };
    for (const Case& C : Cases) {
        Chart->PrintResolution = C.Resolution;
        TRect R = C.Target;
        Integer WW, WH, VW, VH;
        Chart->CalcMetaBounds(R, Chart->GetRectangle(), WW, WH, VW, VH);
        EXPECT_EQ(WW, C.WinW);
        EXPECT_EQ(WH, C.WinH);
        EXPECT_EQ(VW, C.Target.Right - C.Target.Left);
        EXPECT_EQ(VH, C.Target.Bottom - C.Target.Top);
        EXPECT_EQ(R, C.Scaled);
    }
    // A target of zero width gives no scale, and the call raises EZeroDivide.
    TRect Empty{10, 10, 10, 50};
    Integer WW, WH, VW, VH;
    EXPECT_THROW(Chart->CalcMetaBounds(Empty, Chart->GetRectangle(), WW, WH, VW, VH), EZeroDivide);
}

// The chart printed into part of a bitmap lands there, scaled, and nowhere else.
TEST_F(PrintExport, PartialPrintOnACanvas) {
    // The corner checks below rely on the page starting white. R is 800 x 500 pixels, twice the
    // chart's 400 x 250.
    TBitmap Page;
    Page.SetPixelFormat(pf24bit);
    Page.SetSize(1000, 800);
    const TRect R{100, 200, 900, 700};
    TRect Seen;
    // Captures the rectangle the chart reports to OnBeforePrint.
    Chart->OnBeforePrint = [&](TCustomZelPanel*, TCanvas*, TRect& Where) { Seen = Where; };
    Chart->PrintPartialCanvas(Page.GetCanvas(), R);
    SaveTestPicture(&Page, "print_partial_canvas");
    EXPECT_FALSE(Chart->Printing);
    // This is R halved by that factor of 2: 100,200,900,700 becomes 50,100,450,350.
    EXPECT_EQ(Seen, (TRect{50, 100, 450, 350})) << "in the chart's own logical units";
    TCanvas* C = Page.GetCanvas();
    // Pixels outside R stay white, including 99,450 just left of its edge. Pixels inside R are
    // drawn on.
    EXPECT_EQ(C->GetPixel(50, 50), clWhite);
    EXPECT_EQ(C->GetPixel(950, 750), clWhite);
    EXPECT_EQ(C->GetPixel(99, 450), clWhite);
    EXPECT_NE(C->GetPixel(500, 450), clWhite);
    EXPECT_NE(C->GetPixel(110, 210), clWhite);
    EXPECT_EQ(GetMapMode(C->GetHandle()), MM_TEXT) << "the mapping is put back";
}

// ---- Printing ----------------------------------------------------------------------------------

TEST_F(PrintExport, PrintsAPdfPageThatShowsTheChart) {
    // A document with no drawing gives the content length of an empty page to compare against.
    Pdf->FileName = PathOf("blank.pdf");
    Pdf->BeginDoc();
    Pdf->EndDoc();
    const std::vector<size_t> Blank = PdfPageContentLengths(ReadFile(Dir / "blank.pdf"));
    ASSERT_EQ(Blank.size(), 1u);

    Pdf->FileName = PathOf("chart.pdf");
    // Print sends the chart to the current printer, Pdf, which writes the job to FileName.
    Chart->Print();
    const std::vector<size_t> Pages = PdfPageContentLengths(ReadFile(Dir / "chart.pdf"));
    ASSERT_EQ(Pages.size(), 1u);
    // Content more than 200 bytes above the empty page shows that drawing commands were written.
    EXPECT_GT(Pages[0], Blank[0] + 200) << "the page holds the chart";
    // The job is named after the chart. Afterwards the printer is idle and the chart repaints
    // again.
    EXPECT_EQ(Pdf->Title, "RecordsChart");
    EXPECT_FALSE(Pdf->GetPrinting());
    EXPECT_TRUE(Chart->AutoRepaint);

    Pdf->FileName = PathOf("landscape.pdf");
    Chart->PrintLandscape();
    EXPECT_EQ(Pdf->GetOrientation(), poPortrait) << "the orientation is put back";
    EXPECT_EQ(PdfPageContentLengths(ReadFile(Dir / "landscape.pdf")).size(), 1u);
}

TEST_F(PrintExport, PrintsEveryPageOfAPagedChart) {
    // Five points at two per page make three pages holding 2, 2 and 1 points.
    auto* S = new TChartSeries(Form.get());
    S->SetParentChart(Chart);
    for (int I = 0; I < 5; ++I)
        S->AddY(I);
    Chart->SetMaxPointsPerPage(2);
    ASSERT_EQ(Chart->GetPages()->Count(), 3);
    // The chart is left on page 2 before printing, to check that it comes back there.
    Chart->SetPage(2);
    Pdf->FileName = PathOf("pages.pdf");
    // With no arguments every page is printed, each as its own PDF page with drawn content.
    Chart->PrintPages();
    const std::vector<size_t> Pages = PdfPageContentLengths(ReadFile(Dir / "pages.pdf"));
    ASSERT_EQ(Pages.size(), 3u);
    for (size_t L : Pages)
        EXPECT_GT(L, 200u);
    EXPECT_EQ(Chart->GetPage(), 2) << "the current page is kept";
    Pdf->FileName = PathOf("two.pdf");
    // Pages 2 to 3, both ends included, give two PDF pages.
    Chart->PrintPages(2, 3);
    EXPECT_EQ(PdfPageContentLengths(ReadFile(Dir / "two.pdf")).size(), 2u);
}

TEST_F(PrintExport, APrinterThatFailsToStart) {
    // A folder that does not exist makes the printer fail as the job starts.
    Pdf->FileName = PathOf("missing/folder/chart.pdf");
    Chart->PrintProportional = false;
    // The failure comes out as EPrinter. Printer and chart flags are as before the call, and no
    // folder is made on the way.
    EXPECT_THROW(Chart->PrintRect(TRect{0, 0, 100, 100}), EPrinter);
    EXPECT_FALSE(Pdf->GetPrinting());
    EXPECT_FALSE(Chart->Printing);
    EXPECT_TRUE(Chart->AutoRepaint);
    EXPECT_FALSE(fs::exists(Dir / "missing"));
    // A drawing failure inside the job drops the job and its file.
    Pdf->FileName = PathOf("failed.pdf");
    // This handler throws from inside the job, after the printer has started.
    Chart->OnBeforePrint = [](TCustomZelPanel*, TCanvas*, TRect&) { throw Exception("boom"); };
    EXPECT_THROW(Chart->PrintRect(TRect{0, 0, 100, 100}), Exception);
    EXPECT_FALSE(Pdf->GetPrinting());
    EXPECT_FALSE(fs::exists(Dir / "failed.pdf"));
}

// ---- Metafiles and bitmaps ---------------------------------------------------------------------

// Fraction of pixels of A and B that differ by more than Tolerance in any channel.
double Mismatch(TBitmap* A, TBitmap* B, int Tolerance) {
    // Each pixel counts at most once, however many of its channels differ. B must be at least as
    // large as A.
    int Bad = 0;
    const int W = A->GetWidth(), H = A->GetHeight();
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            const TColor CA = A->GetCanvas()->GetPixel(X, Y);
            const TColor CB = B->GetCanvas()->GetPixel(X, Y);
            // Checks the red, green and blue bytes of the TColor. With Tolerance 24, a difference
            // of 30 in one channel marks the pixel.
            for (int Shift : {0, 8, 16})
                if (std::abs(int((CA >> Shift) & 0xFF) - int((CB >> Shift) & 0xFF)) > Tolerance) {
                    ++Bad;
                    break;
                }
        }
    // The count is a fraction of A's pixels, so 0.02 means 2 % of them.
    return double(Bad) / (W * H);
}

TEST_F(PrintExport, MetafilesReadBackAndPlayBackAsTheChart) {
    const TRect R = Chart->GetRectangle();
    // Reference picture drawn straight into a 24-bit bitmap, to compare with the metafile playback
    // below.
    std::unique_ptr<TBitmap> Direct(Chart->ZelCreateBitmap(clDefault, R, pf24bit, 0));
    SaveTestPicture(Direct.get(), "export_direct");

    Chart->SaveToMetafileEnh(PathOf("chart.emf"));
    const String Emf = ReadFile(Dir / "chart.emf");
    // 88 bytes is the fixed size of the EMF header record. Its fields are read at their standard
    // offsets: type at 0, bounds at 8, signature at 40, file size at 48 and record count at 52.
    ASSERT_GE(Emf.size(), 88u);
    EXPECT_EQ(U32(Emf, 0), 1u) << "EMR_HEADER";
    EXPECT_EQ(U32(Emf, 40), 0x464D4520u) << "the EMF signature";
    EXPECT_EQ(U32(Emf, 48), Emf.size()) << "the byte count";
    // Walk the records: their count and the closing EMR_EOF.
    uint32_t Records = 0, LastType = 0;
    // Each record starts with its type and its byte size. A size under 8 would keep the walk from
    // advancing, so it fails the test.
    for (size_t At = 0; At + 8 <= Emf.size();) {
        LastType = U32(Emf, At);
        const uint32_t Size = U32(Emf, At + 4);
        ASSERT_GE(Size, 8u);
        At += Size;
        ++Records;
    }
    // The walk must agree with the count in the header and end on the end-of-file record.
    EXPECT_EQ(Records, U32(Emf, 52));
    EXPECT_GT(Records, 3u);
    EXPECT_EQ(LastType, 14u) << "EMR_EOF";
    // The bounds cover the chart (the recorder may count the closing edge in).
    EXPECT_EQ(I32(Emf, 8), 0);
    EXPECT_EQ(I32(Emf, 12), 0);
    // The inclusive bounds of a 400 x 250 picture are 0,0 to 399,249. The tolerance of 1 allows
    // for the closing edge.
    EXPECT_NEAR(I32(Emf, 16), 399, 1);
    EXPECT_NEAR(I32(Emf, 20), 249, 1);

    Chart->SaveToMetafile(PathOf("chart.wmf"));
    const String Wmf = ReadFile(Dir / "chart.wmf");
    ASSERT_GE(Wmf.size(), 40u);
    // The 22-byte placeable header holds a key, then left, top, right and bottom as 16-bit values
    // at 6 to 12, and units per inch at 14.
    EXPECT_EQ(U32(Wmf, 0), 0x9AC6CDD7u) << "the placeable header";
    const int Inch = U16(Wmf, 14);
    ASSERT_GT(Inch, 0);
    // The box converts from metafile units to 96-dpi pixels. At 1440 units per inch, a width of
    // 6000 gives 6000 * 96 / 1440 = 400.
    EXPECT_NEAR((I16(Wmf, 10) - I16(Wmf, 6)) * 96.0 / Inch, 400, 1);
    EXPECT_NEAR((I16(Wmf, 12) - I16(Wmf, 8)) * 96.0 / Inch, 250, 1);
    EXPECT_EQ(U16(Wmf, 22 + 2), 9) << "METAHEADER size in words";
    // The standard header after the placeable one stores its own size and the file size in 16-bit
    // words. The file size covers everything after byte 22.
    EXPECT_EQ(U32(Wmf, 22 + 6) * 2, Wmf.size() - 22) << "the size in words";
    // Records start after the 18-byte standard header, at byte 40. Each holds its size in words,
    // then a 16-bit function number.
    size_t At = 22 + 18, WmfRecords = 0;
    uint16_t LastFunction = 0xFFFF;
    while (At + 6 <= Wmf.size()) {
        const uint32_t Words = U32(Wmf, At);
        // Three words is the smallest record: its size and its function. A smaller size would not
        // advance the walk.
        ASSERT_GE(Words, 3u);
        LastFunction = U16(Wmf, At + 4);
        At += Words * 2;
        ++WmfRecords;
    }
    // The records must end exactly at the end of the file.
    EXPECT_EQ(At, Wmf.size());
    EXPECT_GT(WmfRecords, 3u);
    EXPECT_EQ(LastFunction, 0) << "the closing record";

    // Both play back to the picture the chart draws directly.
    for (const char* Name : {"chart.emf", "chart.wmf"}) {
        TMetafile Meta;
        TFileStream In(PathOf(Name), fmOpenRead);
        // Read back, both formats report the chart's 400 x 250.
        Meta.LoadFromStream(&In);
        EXPECT_EQ(Meta.GetWidth(), 400) << Name;
        EXPECT_EQ(Meta.GetHeight(), 250) << Name;
        TBitmap Played;
        Played.SetPixelFormat(pf24bit);
        Played.SetSize(400, 250);
        Played.GetCanvas()->Draw(0, 0, &Meta);
        // Name[6] is the first letter of the extension in "chart.emf" or "chart.wmf".
        SaveTestPicture(&Played, String("export_played_") + (Name[6] == 'e' ? "emf" : "wmf"));
        // Up to 2 % of pixels may differ from the direct drawing by more than 24 in a channel.
        EXPECT_LT(Mismatch(&Played, Direct.get(), 24), 0.02) << Name;
    }

    // A panel of no size still gives a metafile of one pixel.
    Chart->SetBounds(0, 0, 0, 0);
    std::unique_ptr<TMetafile> Tiny(Chart->ZelCreateMetafile(true, Chart->GetRectangle()));
    EXPECT_EQ(Tiny->GetWidth(), 1);
    EXPECT_EQ(Tiny->GetHeight(), 1);
}

TEST_F(PrintExport, Bitmaps) {
    const TRect R = Chart->GetRectangle();
    // clDefault fills with the panel's colour first; a white one is left as it is.
    Chart->GetGradient()->SetVisible(false);
    std::unique_ptr<TBitmap> B(Chart->ZelCreateBitmap(clDefault, R, pf24bit, 0));
    EXPECT_EQ(B->GetWidth(), 400);
    EXPECT_EQ(B->GetHeight(), 250);
    EXPECT_EQ(B->GetPixelFormat(), pf24bit);
    // With the gradient off, the centre pixel is the panel colour 0x00E0FF set in SetUp.
    EXPECT_EQ(B->GetCanvas()->GetPixel(200, 125), 0x00E0FFu);
    EXPECT_NE(Chart->Canvas()->TargetCanvas, B->GetCanvas())
        << "the chart's canvas is not left on the bitmap, which its caller frees";

    Chart->SaveToBitmapFile(PathOf("chart.bmp"));
    const String Bmp = ReadFile(Dir / "chart.bmp");
    ASSERT_GE(Bmp.size(), 54u);
    EXPECT_EQ(Bmp.substr(0, 2), "BM");
    // Checks the standard bitmap file header: "BM", the file size at 2, the width at 18 and the
    // height at 22. The sign of the height depends on row order, hence the abs.
    EXPECT_EQ(U32(Bmp, 2), Bmp.size());
    EXPECT_EQ(I32(Bmp, 18), 400);
    EXPECT_EQ(std::abs(I32(Bmp, 22)), 250);
    TBitmap Back;
    // Reading the file back gives the same centre colour.
    Back.LoadFromFile(PathOf("chart.bmp"));
    EXPECT_EQ(Back.GetCanvas()->GetPixel(200, 125), 0x00E0FFu);

    // The smoothed copy of the client area.
    std::unique_ptr<TBitmap> Soft(ZelAntiAlias(Chart));
    EXPECT_EQ(Soft->GetPixelFormat(), pf24bit);
    EXPECT_EQ(Soft->GetWidth(), 400);
    EXPECT_EQ(Soft->GetCanvas()->GetPixel(200, 125), 0x00E0FFu) << "a flat area stays flat";

    // Pictures for the clipboard.
    Clipboard()->Clear();
    // Each copy goes onto a cleared clipboard, so the format found there comes from that copy.
    Chart->CopyToClipboardBitmap();
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    Clipboard()->Clear();
    Chart->CopyToClipboardMetafile(true);
    // After the metafile copy the test expects a bitmap format to be offered as well.
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
}

// A bitmap or a picture assigned from the chart takes a drawing of it; a destination that is
// neither refuses with the class library's error.
TEST_F(PrintExport, GraphicsAndPicturesTakeADrawingOfTheChart) {
    // The gradient is off so the centre pixel shows the flat panel colour.
    Chart->GetGradient()->SetVisible(false);
    TBitmap B;
    // Assigning the chart to a bitmap draws it at the chart's own size.
    B.Assign(Chart);
    EXPECT_EQ(B.GetWidth(), 400);
    EXPECT_EQ(B.GetHeight(), 250);
    EXPECT_EQ(B.GetCanvas()->GetPixel(200, 125), 0x00E0FFu);
    TPicture P;
    P.Assign(Chart);
    // The picture holds its drawing as a bitmap.
    ASSERT_NE(P.GetBitmap(), nullptr);
    EXPECT_EQ(P.GetWidth(), 400);
    EXPECT_EQ(P.GetBitmap()->GetCanvas()->GetPixel(200, 125), 0x00E0FFu);
    TFont F;
    // A font is neither a bitmap nor a picture.
    EXPECT_THROW(F.Assign(Chart), EConvertError);
}

TEST_F(PrintExport, AFailedExportLeavesTheOldFileWhole) {
    // The file already holds "old picture" before the export.
    const String Path = PathOf("keep.emf");
    {
        std::ofstream Old(Path, std::ios::binary);
        Old << "old picture";
    }
    // The file cannot be written beside the old one.
    fs::create_directories(Path + ".~tmp");
    // Counting the catches shows exactly one exception came out of the export.
    int Errors = 0;
    try {
        Chart->SaveToMetafileEnh(Path);
    } catch (const Exception& E) {
        ++Errors;
        // The message names the file that could not be written.
        EXPECT_NE(String(E.Message()).find("keep.emf"), String::npos) << E.Message();
    }
    EXPECT_EQ(Errors, 1);
    // The old file is left byte for byte as it was.
    EXPECT_EQ(ReadFile(Path), "old picture");
    // A bitmap into a folder that does not exist also fails, and the chart still repaints
    // afterwards.
    EXPECT_THROW(Chart->SaveToBitmapFile(PathOf("no/such/folder/chart.bmp")), Exception);
    EXPECT_TRUE(Chart->AutoRepaint);
}

} // namespace

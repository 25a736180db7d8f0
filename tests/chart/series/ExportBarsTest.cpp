// A bar chart exported as enhanced and Windows metafiles plays back as the chart draws
// itself, and prints to a PDF page.
#include "chart/series/Series.h"
#include "platform/classes/Classes.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Metafile.h"
#include "platform/os/Printers.h"
#include "tests/chart/ChartTestSupport.h"
#include "tests/common/TestPictures.h"

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ExportBars : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Chart = new TChart(Form.get());
        Chart->SetBounds(0, 0, 420, 280);
        Chart->SetColor(clWhite);
        Chart->SetView3D(false);
        auto* B = new TBarSeries(Form.get());
        B->SetParentChart(Chart);
        B->SetColorEachPoint(true);
        for (double V : {30, 55, 20, 70})
            B->AddBar(V, "", clDefault);
        Dir = fs::temp_directory_path() / ("export_bars_" + std::to_string(::getpid()));
        fs::create_directories(Dir);
    }
    void TearDown() override {
        Form.reset();
        std::error_code Ec;
        fs::remove_all(Dir, Ec);
        ChartTexts::TearDown();
    }
    std::unique_ptr<TForm> Form;
    TChart* Chart = nullptr;
    fs::path Dir;
};

// Fraction of pixels that differ by more than Tolerance in a channel.
double Mismatch(TBitmap* A, TBitmap* B, int Tolerance) {
    int Bad = 0;
    for (int Y = 0; Y < A->GetHeight(); ++Y)
        for (int X = 0; X < A->GetWidth(); ++X) {
            const TColor CA = A->GetCanvas()->GetPixel(X, Y);
            const TColor CB = B->GetCanvas()->GetPixel(X, Y);
            for (int Shift : {0, 8, 16})
                if (std::abs(int((CA >> Shift) & 0xFF) - int((CB >> Shift) & 0xFF)) > Tolerance) {
                    ++Bad;
                    break;
                }
        }
    return double(Bad) / (A->GetWidth() * A->GetHeight());
}

TEST_F(ExportBars, MetafilesPlayBackAsTheChart) {
    const TRect R = Chart->GetRectangle();
    std::unique_ptr<TBitmap> Direct(Chart->ZelCreateBitmap(clDefault, R, pf24bit, 0));
    SaveTestPicture(Direct.get(), "export_bars_direct");
    // The chart is there (axes, grid, labels): the picture is not one colour.
    int Drawn = 0;
    for (int Y = 0; Y < 280; ++Y)
        for (int X = 0; X < 420; ++X)
            if (Direct->GetCanvas()->GetPixel(X, Y) != clWhite) ++Drawn;
    EXPECT_GT(Drawn, 2000);
    for (bool Enhanced : {true, false}) {
        const fs::path File = Dir / (Enhanced ? "bars.emf" : "bars.wmf");
        Chart->SaveToMetafileRect(Enhanced, File.string(), R);
        TMetafile Meta;
        TFileStream In(File.string(), fmOpenRead);
        Meta.LoadFromStream(&In);
        EXPECT_EQ(Meta.Enhanced, Enhanced);
        TBitmap Played;
        Played.SetPixelFormat(pf24bit);
        Played.SetSize(420, 280);
        Played.GetCanvas()->Draw(0, 0, &Meta);
        SaveTestPicture(&Played, Enhanced ? "export_bars_emf" : "export_bars_wmf");
        // Text may be placed a pixel apart when played back; the rest is the same picture.
        EXPECT_LT(Mismatch(&Played, Direct.get(), 24), 0.03) << File;
    }
}

TEST_F(ExportBars, PrintsToAPdfFile) {
    auto* Pdf = new TPrinter();
    TPrinter* Saved = SetPrinter(Pdf);
    Pdf->FileName = (Dir / "bars.pdf").string();
    Chart->PrintLandscape();
    delete SetPrinter(Saved);
    ASSERT_TRUE(fs::exists(Dir / "bars.pdf"));
    EXPECT_GT(fs::file_size(Dir / "bars.pdf"), 1000u);
}

} // namespace

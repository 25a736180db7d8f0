// Colour palettes and the library's options: the palette tables, applying a palette to a
// chart and its series, the default palette a new chart reads from the option store, and the
// option routines themselves (missing key, wrong-typed value, Boolean written as integer).
#include "chart/core/ZelProcs.h"
#include "platform/os/Registry.h"
#include "tests/chart/ChartTestSupport.h"
#include "tests/chart/LayoutText.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Points the option store at a fresh temporary file for each test.
class OptionStore : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Dir = std::filesystem::temp_directory_path() /
              ("zel-core-opt-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(Dir);
        if (const char* Old = std::getenv("ZEL_REGISTRY_FILE")) SavedStore = Old;
        setenv("ZEL_REGISTRY_FILE", (Dir / "store.reg").c_str(), 1);
        Chart_Initialize();
    }
    void TearDown() override {
        Chart_Finalize();
        RestoreStore();
        std::filesystem::remove_all(Dir);
        ChartTexts::TearDown();
    }
    // Writes a value of the wrong (text) type under Name.
    static void WriteText(const String& Name, const String& Value) {
        TRegistry Reg;
        ASSERT_TRUE(Reg.OpenKey(ZelEditorKey, true));
        Reg.WriteString(Name, Value);
    }
    static std::vector<TColor> Colors(const TColor* Table, size_t N) {
        return std::vector<TColor>(Table, Table + N);
    }
    // The store file the test program chose, put back after each test.
    void RestoreStore() {
        if (SavedStore.empty()) unsetenv("ZEL_REGISTRY_FILE");
        else setenv("ZEL_REGISTRY_FILE", SavedStore.c_str(), 1);
    }
    std::string SavedStore;
    std::filesystem::path Dir;
};

TEST_F(OptionStore, MissingKeyOrValueGivesTheDefault) {
    EXPECT_EQ(ZelReadIntegerOption("DefaultPalette", 13), 13);
    EXPECT_TRUE(ZelReadBoolOption("Anything", true));
    EXPECT_EQ(ZelReadStringOption("Anything", "x"), "x");
    // The key exists but not the value.
    ZelSaveIntegerOption("Other", 4);
    EXPECT_EQ(ZelReadIntegerOption("DefaultPalette", 13), 13);
    EXPECT_EQ(ZelReadIntegerOption("Other", 0), 4);
}

TEST_F(OptionStore, SavedValuesReadBack) {
    ZelSaveBoolOption("Flag", true);
    EXPECT_EQ(ZelReadIntegerOption("Flag", 0), 1) << "a Boolean is kept as the integer 1";
    EXPECT_TRUE(ZelReadBoolOption("Flag", false));
    ZelSaveStringOption("Name", "Opera");
    EXPECT_EQ(ZelReadStringOption("Name", ""), "Opera");
}

TEST_F(OptionStore, WrongTypedValueRaisesTheRegistryError) {
    WriteText("DefaultPalette", "13");
    try {
        ZelReadIntegerOption("DefaultPalette", 13);
        FAIL() << "no error raised";
    } catch (const ERegistryException& E) {
        EXPECT_EQ(E.Message(), "Invalid data type for 'DefaultPalette'");
    }
}

TEST_F(OptionStore, WrongTypedDefaultPaletteStopsTheNewChart) {
    WriteText("DefaultPalette", "Opera");
    auto Owner = std::make_unique<TComponent>(nullptr);
    EXPECT_THROW(new TChart(Owner.get()), ERegistryException);
    // Nothing of the failed chart is left with its owner (and nothing leaks).
    EXPECT_EQ(Owner->ComponentCount(), 0);
}

TEST_F(OptionStore, NewChartTakesTheDefaultPalette) {
    {
        auto Chart = std::make_unique<TChart>(nullptr);
        EXPECT_EQ(Chart->GetColorPaletteIndex(), 13) << "no option: Opera";
        EXPECT_EQ(Chart->ColorPalette, Colors(OperaPalette, 12));
    }
    ZelSaveIntegerOption("DefaultPalette", 9);
    {
        auto Chart = std::make_unique<TChart>(nullptr);
        EXPECT_EQ(Chart->GetColorPaletteIndex(), 9);
        EXPECT_EQ(Chart->ColorPalette, Colors(WindowsXPPalette, 13));
    }
    ZelSaveIntegerOption("DefaultPalette", 0);
    {
        auto Chart = std::make_unique<TChart>(nullptr);
        EXPECT_EQ(Chart->GetColorPaletteIndex(), 0);
        EXPECT_TRUE(Chart->ColorPalette.empty());
        EXPECT_EQ(Chart->GetDefaultColor(0), clRed) << "the library's default palette";
    }
}

// Counts the opens and reads of the store file from the call of Start to the call of Count.
class TStoreWatch {
public:
    void Start() {
        FHandle = inotify_init1(IN_NONBLOCK);
        ASSERT_GE(FHandle, 0);
        ASSERT_GE(inotify_add_watch(FHandle, RegistryStoreFileName().c_str(), IN_OPEN | IN_ACCESS), 0);
    }
    int Count() {
        int N = 0;
        alignas(inotify_event) char Buf[4096];
        for (ssize_t Got; (Got = read(FHandle, Buf, sizeof Buf)) > 0;)
            for (char* P = Buf; P < Buf + Got; P += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(P)->len)
                ++N;
        return N;
    }
    ~TStoreWatch() {
        if (FHandle >= 0) close(FHandle);
    }

private:
    int FHandle = -1;
};

// Writing a window with a chart leaves the option store alone: the chart the writer compares
// values with takes its palette from the written index, as a read chart ends up doing.
TEST_F(OptionStore, WritingAChartReadsNothingFromTheStore) {
    ZelSaveIntegerOption("DefaultPalette", 9);
    TChartWindow W = NewChartWindow();
    W.AddSeries("Series1");
    const String Text = WriteLayoutText(W.Form.get());
    EXPECT_NE(Text.find("ColorPaletteIndex = 9"), String::npos) << Text;
    TStoreWatch Watch;
    ASSERT_NO_FATAL_FAILURE(Watch.Start());
    for (int I = 0; I < 5; ++I) WriteLayoutText(W.Form.get());
    EXPECT_EQ(Watch.Count(), 0) << "opens and reads of the store while writing";
    // The watch sees a chart's own read.
    TChart Another(nullptr);
    EXPECT_GT(Watch.Count(), 0);
}

TEST_F(OptionStore, NamedPaletteTables) {
    struct Case {
        Integer Index;
        size_t Size;
        TColor First;
        TColor Last;
    };
    const Case Cases[] = {
        {-1, 0, 0, 0},
        {0, 0, 0, 0},
        {1, 22, 0xFF9999, 0xCC99FF},
        {2, 11, 0xA1A55D, 0x846401},
        {3, 14, 0xFFFFCC, 0xCCFFCC},
        {4, 8, 0xFF0000, 0xFFFFFF},
        {5, 12, 0xFF0000, 0x008080},
        {6, 9, 0x00A5FF, 0x408080},
        {7, 14, 0x6699FF, 0xFFCCCC},
        {8, 25, 0x000099, 0xFF00CC},
        {9, 13, 0xFE9B82, 0x7B715F},
        {10, 16, 0xFFFFFF, 0x000000},
        {11, 15, 0xD21F00, 0xD99596},
        {12, 15, 0xF0F0F0, 0x101010},
        {13, 12, 0xA36644, 0xB4B4B4},
        {14, 8, 0x8DEAF3, 0x0E08B3},
        {15, 8, 0x6B402B, 0x637B1D},
        {16, 4, 0x5AE6C8, 0x0FA0E6},
        {17, 0, 0, 0},
    };
    for (const Case& C : Cases) {
        const TColorArray P = TColorPalettes::GetPalette(C.Index);
        ASSERT_EQ(P.size(), C.Size) << "palette " << C.Index;
        if (C.Size == 0) continue;
        EXPECT_EQ(P.front(), C.First) << "palette " << C.Index;
        EXPECT_EQ(P.back(), C.Last) << "palette " << C.Index;
    }
    // The gray scale steps down evenly.
    const TColorArray Gray = TColorPalettes::GetPalette(12);
    for (size_t I = 0; I < Gray.size(); ++I)
        EXPECT_EQ(Gray[I], 0x101010u * (15 - I));
}

TEST_F(OptionStore, SeriesTakeThePaletteColoursInOrder) {
    auto Chart = std::make_unique<TChart>(nullptr);
    Chart->SetColorPaletteIndex(16); // four colours
    std::vector<std::unique_ptr<TChartSeries>> Series;
    for (int I = 0; I < 5; ++I) {
        Series.push_back(std::make_unique<TChartSeries>(nullptr));
        Series.back()->SetParentChart(Chart.get());
    }
    for (int I = 0; I < 4; ++I)
        EXPECT_EQ(Series[I]->SeriesColor(), OnBlackPalette[I]) << "series " << I;
    // All four colours are taken: the fifth gets the last one tried.
    EXPECT_EQ(Series[4]->SeriesColor(), OnBlackPalette[3]);

    // A new palette recolours the automatic colours and keeps an own one.
    Series[1]->SetSeriesColor(clLime);
    Chart->SetColorPaletteIndex(0);
    EXPECT_EQ(Chart->GetColorPaletteIndex(), 0);
    EXPECT_EQ(Series[0]->SeriesColor(), clRed);
    EXPECT_EQ(Series[1]->SeriesColor(), clLime);
    EXPECT_EQ(Series[2]->SeriesColor(), clGreen);
    EXPECT_EQ(Series[3]->SeriesColor(), clYellow);

    // A point of a series that colours each point takes palette entry n.
    Chart->SetColorPaletteIndex(4);
    Series[0]->SetColorEachPoint(true);
    for (int I = 0; I < 9; ++I)
        Series[0]->Add(I);
    for (int I = 0; I < 9; ++I)
        EXPECT_EQ(Series[0]->GetValueColor(I), SolidPalette[I % 8]) << "point " << I;
}

TEST_F(OptionStore, ApplyingByColoursToAPlainAxisPanelRecordsNoIndex) {
    TCustomAxisPanel Panel(nullptr);
    TChartSeries S(nullptr);
    S.SetParentChart(&Panel);
    const TColor Two[2] = {0x123456, 0x654321};
    TColorPalettes::ApplyPalette(&Panel, Two, 1);
    EXPECT_EQ(Panel.ColorPalette, Colors(Two, 2));
    EXPECT_EQ(S.SeriesColor(), 0x123456u);
    TColorPalettes::ApplyPalette(&Panel, 4);
    EXPECT_EQ(Panel.ColorPalette, Colors(SolidPalette, 8));
    TColorPalettes::ApplyPalette(&Panel, nullptr, -1);
    EXPECT_TRUE(Panel.ColorPalette.empty());
    EXPECT_EQ(S.SeriesColor(), clRed);
}

TEST_F(OptionStore, AddToListsTheNamesWithTheirIndexes) {
    TStringList Items;
    TColorPalettes::AddTo(&Items, true);
    ASSERT_EQ(Items.Count(), 18);
    EXPECT_EQ(Items[0], "Default");
    EXPECT_EQ(Items.Objects(0), nullptr);
    for (Integer I = 1; I < 18; ++I)
        EXPECT_EQ(reinterpret_cast<intptr_t>(Items.Objects(I)), I - 1);
    EXPECT_EQ(Items[1], "Zelgraph");
    EXPECT_EQ(Items[14], "Opera");
    EXPECT_EQ(Items[17], "BlackIsBack");
    TStringList Plain;
    TColorPalettes::AddTo(&Plain, false);
    EXPECT_EQ(Plain.Count(), 17);
}

TEST_F(OptionStore, LibraryDefaultPalette) {
    ZelProcs_Initialize();
    EXPECT_EQ(GetDefaultColor(0), clRed);
    EXPECT_EQ(GetDefaultColor(19), clMedGray);
    EXPECT_EQ(GetDefaultColor(20), clRed) << "wraps at the palette's length";
    SetDefaultColorPalette({clNavy});
    EXPECT_EQ(GetDefaultColor(0), clNavy);
    EXPECT_EQ(GetDefaultColor(7), clNavy);
    // A chart without a palette of its own follows the library's palette.
    TCustomAxisPanel Panel(nullptr);
    EXPECT_EQ(Panel.GetDefaultColor(3), clNavy);
    SetDefaultColorPalette({});
    EXPECT_EQ(ColorPalette.size(), 20u);
    EXPECT_EQ(GetDefaultColor(3), clBlue);
    ZelProcs_Finalize();
    EXPECT_TRUE(ColorPalette.empty());
    EXPECT_EQ(GetDefaultColor(1), clGreen) << "built-in colours serve while the unit is down";
}

} // namespace

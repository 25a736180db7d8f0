// Colouring of 3D series by value: the colour range, palette lookup, the generated palette
// styles, the legend of palette steps, the palette text file and the stored custom palette.
#include "chart/series/ZelSurfa.h"
#include "platform/classes/Streams.h"
#include "platform/forms/ExtCtrls.h"
#include "tests/chart/ChartTestSupport.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Navy has only the blue channel set, at 128, in the layout the RGB helper below packs. The colour
// range gives it to the largest value in these tests.
constexpr TColor Navy = 0x800000;

// Packs red into the low byte, green into the next and blue into the third. For example, RGB(127,
// 127, 191) = 127 | 127 << 8 | 191 << 16.
TColor RGB(Integer R, Integer G, Integer B) {
    return R | (G << 8) | (B << 16);
}

class PaletteSeries : public ChartTexts {
protected:
    // The engine is initialised before the chart and series are built. The temp directory is named
    // after the process id so parallel test processes do not share files.
    void SetUp() override {
        ChartTexts::SetUp();
        ZeEngine_Initialize();
        Chart = std::make_unique<TChart>(nullptr);
        S = new TCustom3DPaletteSeries(Chart.get());
        Chart->AddSeries(S);
        Dir = std::filesystem::temp_directory_path() /
              ("zel-palette-" + std::to_string(::getpid()));
        std::filesystem::create_directories(Dir);
    }
    // Undoes SetUp in reverse order: the chart goes before the engine is finalised, and the
    // directory is removed with every file the test wrote.
    void TearDown() override {
        Chart.reset();
        std::filesystem::remove_all(Dir);
        ZeEngine_Finalize();
        ChartTexts::TearDown();
    }
    // Each value becomes a point with X 0, 1, 2 and so on. CalcValueRange must follow the adds,
    // because the colour range reads the smallest and largest value it stores.
    void Values(std::initializer_list<double> Ys) {
        Integer X = 0;
        for (double Y : Ys)
            S->AddXYZ(X++, Y, 0);
        S->CalcValueRange();
    }
    void Palette(std::vector<TGridPalette> Entries) { S->SetPalette(Entries); }
    // Writes the text unchanged in binary mode, so the line endings a case chooses (bare "\n" or
    // "\r\n") reach the loader as given.
    std::string File(const std::string& Name, const std::string& Text) {
        const auto P = (Dir / Name).string();
        std::ofstream(P, std::ios::binary) << Text;
        return P;
    }
    // Size is asserted first so the loop never indexes past either vector. Values are compared
    // exactly, as loading must give back the very doubles.
    void ExpectPalette(const std::vector<TGridPalette>& Expected) {
        const auto& Got = S->Palette();
        ASSERT_EQ(Got.size(), Expected.size());
        for (size_t I = 0; I < Got.size(); ++I) {
            EXPECT_EQ(Got[I].UpToValue, Expected[I].UpToValue) << "entry " << I;
            EXPECT_EQ(Got[I].Color, Expected[I].Color) << "entry " << I;
        }
    }

    std::unique_ptr<TChart> Chart;
    TCustom3DPaletteSeries* S = nullptr;
    std::filesystem::path Dir;
};

// Over 0..100 the range runs from white to navy. At 50, red moves from 255 by Round(-127.5) to 127
// and blue by Round(-63.5) to 191. Values outside the range, and NaN, take the colour of the
// nearer end, with NaN taking white.
TEST_F(PaletteSeries, ColourRangeAtKnownValues) {
    Values({0, 100});
    const struct {
        double Value;
        TColor Expected;
    } Cases[] = {{0, clWhite}, {100, Navy}, {50, RGB(127, 127, 191)}, {-1, clWhite},
                 {101, Navy}, {std::nan(""), clWhite}};
    for (const auto& C : Cases)
        EXPECT_EQ(S->GetValueColorValue(C.Value), C.Expected) << C.Value;
    // The index form looks up point 1, whose value 100 gives navy.
    EXPECT_EQ(S->GetValueColor(1), Navy);

    // With a middle colour the range runs through it.
    S->SetMidColor(RGB(0, 255, 0));
    EXPECT_EQ(S->GetValueColorValue(50), RGB(0, 255, 0));
    EXPECT_EQ(S->GetValueColorValue(25), RGB(127, 255, 127));  // 255 + Round(-127.5)
    EXPECT_EQ(S->GetValueColorValue(100), Navy);

    // A colour of its own and the colour event come first and last.
    S->SetValueColor(0, clRed);
    EXPECT_EQ(S->GetValueColor(0), clRed);
    // The event gets the last word: it replaces the colour of index 1 after range colouring has
    // chosen one.
    S->OnGetColor = [](TChartSeries*, Integer Index, TColor& Color) {
        if (Index == 1) Color = clLime;
    };
    EXPECT_EQ(S->GetValueColor(1), clLime);
}

// Many values coloured at once go through a table of the colour range: each must get
// exactly the colour that colouring it alone gives, also next to where a channel steps and
// across the middle colour.
TEST_F(PaletteSeries, ManyValuesAtOnceGetTheirOwnColours) {
    // 200001 evenly spaced values from -3 to 1000, both ends included.
    Values({-3, 1000});
    std::vector<Double> Vs;
    for (Integer K = 0; K <= 200000; ++K)
        Vs.push_back(-3 + 1003.0 * K / 200000);
    // Bin ends of the table and their neighbours.
    for (Integer K = 0; K <= 4096; K += 7) {
        const Double V = -3 + 1003.0 * K / 4096;
        // nextafter adds the closest doubles on either side of each bin end, where rounding into
        // the wrong bin would show.
        Vs.insert(Vs.end(), {V, std::nextafter(V, -1e9), std::nextafter(V, 1e9)});
    }
    // Values below and above the range, NaN, and the two exact ends.
    Vs.insert(Vs.end(), {-4, 1001, std::nan(""), 1000, -3});
    const struct {
        const char* Name;
        TColor Start, Mid, End;
    } Ranges[] = {
        {"default", Navy, clNone, clWhite},
        {"steep", RGB(255, 0, 255), clNone, RGB(0, 255, 1)},
        {"through a middle colour", RGB(10, 200, 30), RGB(250, 0, 128), RGB(0, 0, 0)},
    };
    for (const auto& R : Ranges) {
        SCOPED_TRACE(R.Name);
        S->SetStartColor(R.Start);
        S->SetMidColor(R.Mid);
        S->SetEndColor(R.End);
        std::vector<TColor> Colors(Vs.size());
        S->GetValueColorValues(Vs.data(), Integer(Vs.size()), Colors.data());
        Integer Wrong = 0;
        for (size_t I = 0; I < Vs.size(); ++I)
            if (Colors[I] != S->GetValueColorValue(Vs[I]) && ++Wrong < 5)
                ADD_FAILURE() << "value " << Vs[I];
        EXPECT_EQ(Wrong, 0);
    }
}

TEST_F(PaletteSeries, EqualValuesTakeEndColor) {
    // All values equal leave a range of zero width; every point then takes the end colour, white.
    Values({7, 7, 7});
    for (Integer I = 0; I < 3; ++I)
        EXPECT_EQ(S->GetValueColor(I), clWhite);
}

TEST_F(PaletteSeries, PaletteLookupTakesTheFirstEntryAbove) {
    Values({0, 30});
    S->SetUseColorRange(false);
    S->SetUsePalette(true);
    Palette({{10, clRed}, {20, clBlue}});
    const struct {
        double Value;
        TColor Expected;
    } Cases[] = {{5, clRed}, {10, clBlue}, {15, clBlue}, {25, clBlue}};
    for (const auto& C : Cases)
        EXPECT_EQ(S->GetValueColorValue(C.Value), C.Expected) << C.Value;
    // Neither range nor palette: the series colour.
    S->SetUsePalette(false);
    EXPECT_EQ(S->GetValueColorValue(5), S->SeriesColor());
}

TEST_F(PaletteSeries, GeneratedStyles) {
    Values({0, 100});
    const struct {
        TZelPaletteStyle Style;
        Integer Steps;
        std::vector<std::pair<Integer, TColor>> Entries;
    } Cases[] = {
        {psGrayScale, 4, {{0, RGB(0, 0, 0)}, {1, RGB(64, 64, 64)}, {2, RGB(128, 128, 128)},
                          {3, RGB(191, 191, 191)}}},
        {psInvGray, 4, {{0, RGB(255, 255, 255)}, {1, RGB(191, 191, 191)},
                        {2, RGB(127, 127, 127)}, {3, RGB(64, 64, 64)}}},
        {psPale, 32, {{0, RGB(127, 127, 254)}, {8, RGB(175, 216, 216)}}},
        {psStrong, 32, {{0, RGB(127, 127, 254)}, {8, RGB(216, 254, 127)}}},
    };
    for (const auto& C : Cases) {
        S->SetPaletteStyle(C.Style);
        S->SetPaletteSteps(C.Steps);
        ASSERT_EQ(S->Palette().size(), static_cast<size_t>(C.Steps));
        for (auto [I, Color] : C.Entries)
            EXPECT_EQ(S->Palette()[I].Color, Color) << "style " << C.Style << " entry " << I;
        // Values from the smallest value, the range spread over the steps.
        EXPECT_EQ(S->Palette().front().UpToValue, 0);
        EXPECT_DOUBLE_EQ(S->Palette().back().UpToValue, 100);
    }
    // The rainbow takes the library's rainbow colours and leaves the chart's palette alone.
    Chart->ColorPalette = {clRed, clBlue};
    S->SetPaletteStyle(psRainbow);
    S->SetPaletteSteps(30);
    ASSERT_EQ(S->Palette().size(), 30u);
    EXPECT_EQ(S->Palette()[0].Color, RainbowPalette[0]);
    EXPECT_EQ(S->Palette()[26].Color, RainbowPalette[1]);
    EXPECT_EQ(Chart->ColorPalette, (std::vector<TColor>{clRed, clBlue}));
}

TEST_F(PaletteSeries, StepCounts) {
    Values({0, 10});
    S->SetPaletteStyle(psGrayScale);
    // Zero and negative step counts give an empty palette rather than an error.
    S->SetPaletteSteps(0);
    EXPECT_TRUE(S->Palette().empty());
    S->SetPaletteSteps(-3);
    EXPECT_TRUE(S->Palette().empty());
    S->SetPaletteSteps(10000);
    EXPECT_EQ(S->Palette().size(), 10000u);
    // A given step and start; a negative step keeps the values ascending.
    S->SetPaletteSteps(3);
    // From the minimum 5 with step -2, the three entries are 5, 3 and 1. Stored ascending, the
    // first generated colour (black) ends up last, at 5.
    S->SetPaletteMin(5);
    S->SetUsePaletteMin(true);
    S->SetPaletteStep(-2);
    ExpectPalette({{1, RGB(170, 170, 170)}, {3, RGB(85, 85, 85)}, {5, RGB(0, 0, 0)}});
    // The custom style keeps its colours and takes the new values, repeating the colours.
    Palette({{0, clRed}, {1, clBlue}});
    S->SetPaletteStyle(psCustom);
    S->SetUsePaletteMin(false);
    S->SetPaletteStep(1);
    S->SetPaletteSteps(3);
    ExpectPalette({{0, clRed}, {1, clBlue}, {2, clRed}});
}

TEST_F(PaletteSeries, EditingThePalette) {
    Palette({});
    // AddPalette returns the index where the entry lands, keeping the entries sorted by value. An
    // equal value goes after the existing one, so lime lands at 2, behind red.
    EXPECT_EQ(S->AddPalette(10, clRed), 0);
    EXPECT_EQ(S->AddPalette(5, clBlue), 0);
    EXPECT_EQ(S->AddPalette(10, clLime), 2);  // after the equal entry
    EXPECT_EQ(S->AddPalette(20, clWhite), 3);
    ExpectPalette({{5, clBlue}, {10, clRed}, {10, clLime}, {20, clWhite}});
    // Inverting reverses the colours only; every UpToValue stays where it was.
    S->InvertPalette();
    ExpectPalette({{5, clWhite}, {10, clLime}, {10, clRed}, {20, clBlue}});
}

TEST_F(PaletteSeries, LegendListsThePaletteHighestFirst) {
    Values({0, 9});
    S->SetUseColorRange(false);
    S->SetUsePalette(true);
    // With every third entry shown from the highest down, 10 entries give 9, 6, 3, 0 and 9 entries
    // give 8, 5, 2. A row past the last gives an empty string.
    for (Integer N : {10, 9}) {
        std::vector<TGridPalette> P;
        for (Integer I = 0; I < N; ++I)
            P.push_back({static_cast<double>(I), RGB(I, 0, 0)});
        Palette(P);
        S->SetLegendEvery(3);
        const std::vector<Integer> Expected = N == 10 ? std::vector<Integer>{9, 6, 3, 0}
                                                      : std::vector<Integer>{8, 5, 2};
        ASSERT_EQ(S->CountLegendItems(), static_cast<Integer>(Expected.size())) << N;
        for (size_t Row = 0; Row < Expected.size(); ++Row) {
            EXPECT_EQ(S->LegendPaletteIndex(Row), Expected[Row]);
            EXPECT_EQ(S->LegendItemColor(Row), RGB(Expected[Row], 0, 0));
            EXPECT_EQ(S->LegendString(Row, ltsPlain), std::to_string(Expected[Row]));
        }
        EXPECT_EQ(S->LegendString(static_cast<Integer>(Expected.size()), ltsPlain), "");
    }
    // Zero and negative intervals are stored as 1.
    for (Integer Bad : {0, -4}) {
        S->SetLegendEvery(Bad);
        EXPECT_EQ(S->GetLegendEvery(), 1);
    }
}

TEST_F(PaletteSeries, PaletteFileRoundTrip) {
    // The value format with a thousands separator makes 1234.5 appear as "1,234.5" in the file.
    S->SetValueFormat("#,##0.###");
    Palette({{0, clRed}, {10.5, clBlue}, {1234.5, clBtnFace}});
    const auto P = (Dir / "pal.txt").string();
    S->SavePaletteToFile(P);
    std::ifstream In(P, std::ios::binary);
    const std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
    // Each line holds the colour as a decimal integer, then the value, ending in CRLF under a
    // header line. clRed is written as 255 and clBlue as 16711680.
    EXPECT_EQ(Text, "// Color Up to Value\r\n255 0\r\n16711680 10.5\r\n" +
                        std::to_string(clBtnFace) + " 1,234.5\r\n");
    Palette({});
    // Written with a thousands separator, read back to the same value.
    S->LoadPaletteFromFile(P);
    ExpectPalette({{0, clRed}, {10.5, clBlue}, {1234.5, clBtnFace}});

    // Unsorted, comments, lines without a blank, hexadecimal colours, spaces around.
    S->LoadPaletteFromFile(
        File("loose.txt", "  20 2 \n// 1 1\nnoblank\n$FF   1\n\n255 -3.5\n"));
    ExpectPalette({{-3.5, 255}, {1, 255}, {2, 20}});
}

TEST_F(PaletteSeries, BadPaletteFileLeavesThePreviousPalette) {
    const std::vector<TGridPalette> Before = {{1, clRed}, {2, clBlue}};
    const struct {
        const char* Name;
        const char* Text;
        const char* Message;
    } Cases[] = {
        {"badvalue", "255 1\n255 abc\n", "'abc' is not a valid floating point value"},
        {"badcolor", "255 1\nred 2\n", "'red' is not a valid integer value"},
        {"truncated", "255 1\n16711680 2.5e", "'2.5e' is not a valid floating point value"},
    };
    for (const auto& C : Cases) {
        Palette(Before);
        try {
            // Each bad line must throw with the exact message. The palette set before the load
            // must survive the throw unchanged.
            S->LoadPaletteFromFile(File(C.Name, C.Text));
            ADD_FAILURE() << C.Name << " loaded";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), C.Message) << C.Name;
        }
        ExpectPalette(Before);
    }
    Palette(Before);
    EXPECT_THROW(S->LoadPaletteFromFile((Dir / "missing.txt").string()), Exception);
    ExpectPalette(Before);
    // A file without any entry has nothing to replace the palette with.
    for (const char* Text : {"", "// Color Up to Value\r\n", "255\n"}) {
        S->LoadPaletteFromFile(File("empty", Text));
        ExpectPalette(Before);
    }
}

TEST_F(PaletteSeries, LargePaletteFileInReverseOrder) {
    std::string Text;
    const Integer N = 200000;
    // Values run from 200000 down to 1, each with colour I % 256. The loaded palette must come out
    // ascending, from 1 to N.
    for (Integer I = N; I > 0; --I)
        Text += std::to_string(I % 256) + " " + std::to_string(I) + "\n";
    S->LoadPaletteFromFile(File("big", Text));
    ASSERT_EQ(S->Palette().size(), static_cast<size_t>(N));
    EXPECT_EQ(S->Palette().front().UpToValue, 1);
    EXPECT_EQ(S->Palette().back().UpToValue, N);
}

TEST_F(PaletteSeries, StoredCustomPalette) {
    Palette({{0, clRed}, {10.5, clBlue}});
    auto Stream = std::make_unique<TMemoryStream>();
    S->WriteCustomPalette(Stream.get());
    // A 4-byte count followed by 12 bytes per entry (an 8-byte double and a 4-byte colour): 4 + 2
    // * 12 = 28 bytes.
    EXPECT_EQ(Stream->Size(), 4 + 2 * 12);
    Palette({});
    // Rewinds the stream so reading starts at the count.
    Stream->SetPosition(0);
    S->ReadCustomPalette(Stream.get());
    ExpectPalette({{0, clRed}, {10.5, clBlue}});

    // A damaged count is refused and the palette stays.
    for (Integer Count : {-1, 3, 1 << 30}) {
        auto Bad = std::make_unique<TMemoryStream>();
        Bad->WriteValue(Count);
        const double V = 1;
        const Integer C = 0;
        Bad->WriteValue(V);
        Bad->WriteValue(C);
        Bad->SetPosition(0);
        EXPECT_THROW(S->ReadCustomPalette(Bad.get()), Exception) << Count;
        ExpectPalette({{0, clRed}, {10.5, clBlue}});
    }
}

TEST_F(PaletteSeries, RangePaletteEndsAtTheLargestValue) {
    Values({0, 100});
    S->SetPaletteSteps(4);
    // Four steps over 0..100 give UpToValue 25, 50, 75, 100. The last entry takes navy, the colour
    // the range gives the largest value.
    S->CreateRangePalette();
    ASSERT_EQ(S->Palette().size(), 4u);
    EXPECT_EQ(S->Palette()[0].UpToValue, 25);
    EXPECT_EQ(S->Palette()[3].UpToValue, 100);
    EXPECT_EQ(S->Palette()[3].Color, Navy);
}

} // namespace

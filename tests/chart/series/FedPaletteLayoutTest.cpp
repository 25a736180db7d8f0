// A series with a custom palette that takes its points from another series, in a window
// layout: the palette comes back as the layout stored it, though the points come back from the
// source (or not at all, when they were sample values), and the layout writes the same text
// again. A later change of the source's points makes the palette anew.
#include "chart/series/Series.h"
#include "chart/series/ZelSurfa.h"
#include "tests/chart/LayoutText.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <functional>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

namespace {

template <class T> TCustom3DPaletteSeries* Create(TComponent* Owner) { return new T(Owner); }

const struct {
    const char* Name;
    TCustom3DPaletteSeries* (*Make)(TComponent*);
} Classes[] = {
    {"surface", &Create<TSurfaceSeries>},
    {"colour grid", &Create<TColorGridSeries>},
    {"contour", &Create<TContourSeries>},
    {"tower", &Create<TTowerSeries>},
    {"water-fall", &Create<TWaterFallSeries>},
    {"iso-surface", &Create<TIsoSurfaceSeries>},
    {"vector", &Create<TVector3DSeries>},
};

class FedPaletteLayout : public SeriesLayoutFixture {
protected:
    // A window "Form1" with the charts "Chart1" and "Chart2", in place of the one before.
    void NewWindow() {
        Form.reset();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetName("Form1");
        for (Integer I = 0; I < 2; ++I) {
            Charts[I] = new TChart(Form.get());
            Charts[I]->SetName("Chart" + IntToStr(I + 1));
            Charts[I]->SetParent(Form.get());
            Charts[I]->SetBounds(I * 210, 0, 200, 150);
        }
    }
    void TearDown() override {
        Form.reset();
        SeriesLayoutFixture::TearDown();
    }
    // A series of the window, named, on chart Chart (0 or 1).
    TCustom3DPaletteSeries* Add(TCustom3DPaletteSeries* (*Make)(TComponent*), const char* Name,
                                Integer Chart) {
        TCustom3DPaletteSeries* S = Make(Form.get());
        S->SetName(Name);
        Charts[Chart]->AddSeries(S);
        return S;
    }
    static TCustom3DPaletteSeries* Find(TComponent* Root, const char* Name) {
        return dynamic_cast<TCustom3DPaletteSeries*>(Root->FindComponent(Name));
    }
    std::unique_ptr<TForm> Form;
    TChart* Charts[2] = {};
};

// Points of the user's own, stored with the layout: a 2 x 2 grid.
void UserValues(TCustom3DPaletteSeries* S) {
    S->AddXYZ(1, 2, 1);
    S->AddXYZ(2, 4, 1);
    S->AddXYZ(1, 6, 2);
    S->AddXYZ(2, 9, 2);
    S->ManualData = true;
}

// The palette as text, every value to its last bit, to compare in one check.
std::string PaletteText(const TCustom3DPalette& P) {
    std::ostringstream R;
    R << std::setprecision(17);
    for (const TGridPalette& E : P)
        R << E.UpToValue << " " << E.Color << "\n";
    return R.str();
}

const std::vector<TColor> Colors = {clRed, clGreen, clBlue};

// Each case builds the window: "Series1" on the first chart is the fed series whose palette is
// checked; the others are on the second chart, "Series2" the first source.
const struct {
    const char* Name;
    // Add (name, chart) puts a new series of the class under test on a chart.
    std::function<void(const std::function<TCustom3DPaletteSeries*(const char*, Integer)>& Add)>
        Build;
    // The series whose palettes are checked, after "Series1".
    std::vector<const char*> AlsoFed;
} Cases[] = {
    {"fed by sample values, the palette made from them",
     [](const auto& Add) {
         TCustom3DPaletteSeries* Fed = Add("Series1", 0);
         TCustom3DPaletteSeries* Source = Add("Series2", 1);
         Source->FillSampleValues(3);
         Fed->SetPaletteStyle(psCustom);
         Fed->SetDataSource(Source);
         Fed->AddPalette(Colors);
     },
     {}},
    {"fed by one sample value, as the fuzzer found it",
     [](const auto& Add) {
         TCustom3DPaletteSeries* Fed = Add("Series1", 0);
         Fed->SetPaletteStyle(psCustom);
         TCustom3DPaletteSeries* Source = Add("Series2", 1);
         Source->SetPaletteStyle(psCustom);
         Source->FillSampleValues(1);
         Fed->SetDataSource(Source);
     },
     {}},
    {"fed by the user's values, the palette set afterwards",
     [](const auto& Add) {
         TCustom3DPaletteSeries* Fed = Add("Series1", 0);
         TCustom3DPaletteSeries* Source = Add("Series2", 1);
         UserValues(Source);
         Fed->SetPaletteStyle(psCustom);
         Fed->SetDataSource(Source);
         Fed->SetPalette({{1, clRed}, {2.5, clGreen}, {7, clBlue}});
     },
     {}},
    {"a chain of two fed series, the last one written first",
     [](const auto& Add) {
         TCustom3DPaletteSeries* Last = Add("Series1", 0);
         TCustom3DPaletteSeries* Source = Add("Series2", 1);
         TCustom3DPaletteSeries* Middle = Add("Series3", 1);
         Source->FillSampleValues(3);
         Middle->SetPaletteStyle(psCustom);
         Middle->SetDataSource(Source);
         Middle->AddPalette(Colors);
         Last->SetPaletteStyle(psCustom);
         Last->SetDataSource(Middle);
         Last->SetPalette({{-1, clRed}, {0.25, clGreen}, {3, clBlue}});
     },
     {"Series3"}},
};

TEST_F(FedPaletteLayout, StoredPaletteComesBackAsStoredAndFollowsLaterChanges) {
    for (const auto& Class : Classes) {
        for (const auto& Case : Cases) {
            SCOPED_TRACE(String(Class.Name) + ", " + Case.Name);
            NewWindow();
            Case.Build([&](const char* Name, Integer Chart) {
                return Add(Class.Make, Name, Chart);
            });
            std::vector<const char*> Fed = {"Series1"};
            Fed.insert(Fed.end(), Case.AlsoFed.begin(), Case.AlsoFed.end());
            const String First = WriteLayoutText(Form.get());

            auto Back = ReadLayoutText(First);
            for (const char* Name : Fed) {
                SCOPED_TRACE(Name);
                TCustom3DPaletteSeries* Was = Find(Form.get(), Name);
                TCustom3DPaletteSeries* Read = Find(Back.get(), Name);
                ASSERT_NE(Read, nullptr);
                EXPECT_EQ(Read->GetPaletteStyle(), psCustom);
                EXPECT_EQ(PaletteText(Read->Palette()), PaletteText(Was->Palette()));
            }
            EXPECT_EQ(WriteLayoutText(Back.get()), First);

            // New points of the source: every series it feeds makes its palette anew from
            // them, keeping the colours.
            TCustom3DPaletteSeries* Source = Find(Back.get(), "Series2");
            Source->FillSampleValues(4);
            for (const char* Name : Fed) {
                SCOPED_TRACE(Name);
                TCustom3DPaletteSeries* Was = Find(Form.get(), Name);
                TCustom3DPaletteSeries* Read = Find(Back.get(), Name);
                ASSERT_GT(Read->Count(), 0);
                const TCustom3DPalette& P = Read->Palette();
                ASSERT_EQ(static_cast<Integer>(P.size()), Read->GetPaletteSteps());
                EXPECT_EQ(P.front().UpToValue, Read->MandatoryValueList()->MinValue());
                EXPECT_NEAR(P.back().UpToValue, Read->MandatoryValueList()->MaxValue(), 1e-9);
                if (!Was->Palette().empty()) {
                    EXPECT_EQ(P.front().Color, Was->Palette().front().Color);
                }
            }
        }
    }
}

} // namespace

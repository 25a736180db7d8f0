// The legend of a pie's grouped slice in a window layout: the legend is made on first use,
// hidden and listing the pie's values; a layout writes what differs from that, and what a
// layout holds of it reads back and writes the same lines again.
#include "chart/series/Series.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <functional>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// The lines of a layout that set the grouped slice's legend.
std::vector<String> LegendLines(const String& Text) {
    std::vector<String> R;
    std::istringstream In(Text);
    for (std::string Line; std::getline(In, Line);) {
        const size_t At = Line.find_first_not_of(' ');
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        if (At != std::string::npos && Line.compare(At, 18, "OtherSlice.Legend.") == 0)
            R.push_back(Line.substr(At));
    }
    return R;
}

struct TLegendState {
    bool Visible = false;
    TLegendStyle Style = lsAuto;
    TLegendAlignment Alignment = laRight;
    TColor FontColor = clBlack;
    bool operator==(const TLegendState&) const = default;
};

TLegendState StateOf(TChartLegend* L) {
    return {L->Visible(), L->GetLegendStyle(), L->GetAlignment(), L->GetFont()->GetColor()};
}

class PieOtherSliceLayout : public SeriesLayoutFixture {
protected:
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        RegisterZelStandardSeries();
    }

    static TPieSeries* PieOf(TForm* Form) {
        return dynamic_cast<TPieSeries*>(Form->FindComponent("Series1"));
    }
};

// Changes made by code to the legend made on first use: each is written, read back into fresh
// windows as it was, and written the same again.
TEST_F(PieOtherSliceLayout, ChangesByCodeReadBackAndWriteTheSameText) {
    struct Case {
        const char* Name;
        std::function<void(TChartLegend*)> Change;
    } Cases[] = {
        {"as made", [](TChartLegend*) {}},
        {"aligned left", [](TChartLegend* L) { L->SetAlignment(laLeft); }},
        {"shown", [](TChartLegend* L) { L->SetVisible(true); }},
        {"automatic style", [](TChartLegend* L) { L->SetLegendStyle(lsAuto); }},
        {"automatic style, shown",
         [](TChartLegend* L) {
             L->SetLegendStyle(lsAuto);
             L->SetVisible(true);
         }},
        {"series style, red text",
         [](TChartLegend* L) {
             L->SetLegendStyle(lsSeries);
             L->GetFont()->SetColor(clRed);
         }},
    };
    for (const Case& C : Cases)
        for (bool OfApplication : {true, false}) {
            SCOPED_TRACE(String(C.Name) + (OfApplication ? ", window of the application"
                                                         : ", window of nobody"));
            auto* Form =
                new TForm(OfApplication ? static_cast<TComponent*>(Application) : nullptr);
            Form->SetName("Form1");
            auto* Chart = new TChart(Form);
            Chart->SetName("Chart1");
            Chart->SetParent(Form);
            auto* Pie = new TPieSeries(Form);
            Pie->SetName("Series1");
            Pie->SetParentChart(Chart);
            Pie->ManualData = true;
            for (double V : {50.0, 2.0, 30.0, 1.0})
                Pie->Add(V);
            Pie->GetOtherSlice()->SetStyle(poBelowValue);
            Pie->GetOtherSlice()->SetValue(5);
            TChartLegend* L = Pie->GetOtherSlice()->GetLegend();
            C.Change(L);
            const TLegendState Made = StateOf(L);

            const String Text = WriteLayoutText(Form);
            delete Form;
            for (bool Fresh : {true, false}) {
                SCOPED_TRACE(Fresh ? "read into a window of the application"
                                   : "read into a window of nobody");
                std::unique_ptr<TForm> Again(
                    new TForm(Fresh ? static_cast<TComponent*>(Application) : nullptr));
                ReadLayoutInto(Again.get(), Text);
                EXPECT_EQ(WriteLayoutText(Again.get()), Text);
                TPieSeries* Back = PieOf(Again.get());
                ASSERT_NE(Back, nullptr);
                // A legend the layout leaves out is made as it was made before.
                EXPECT_EQ(StateOf(Back->GetOtherSlice()->GetLegend()), Made) << Text;
            }
        }
}

// Layouts written by hand, or by a version that wrote the legend's settings as they were made:
// the lines read are the lines written.
TEST_F(PieOtherSliceLayout, LinesReadAreTheLinesWritten) {
    const std::vector<String> Cases[] = {
        {"OtherSlice.Legend.Alignment = laLeft"},
        {"OtherSlice.Legend.LegendStyle = lsAuto"},
        {"OtherSlice.Legend.Visible = True"},
        {"OtherSlice.Legend.Visible = True", "OtherSlice.Legend.Alignment = laBottom",
         "OtherSlice.Legend.LegendStyle = lsSeries"},
    };
    for (const std::vector<String>& Lines : Cases) {
        String Text = "object Form1: TForm\n  object Chart1: TChart\n"
                      "    object Series1: TPieSeries\n";
        for (const String& L : Lines)
            Text += "      " + L + "\n";
        Text += "    end\n  end\nend\n";
        SCOPED_TRACE(Text);
        std::unique_ptr<TForm> Form(new TForm(Application));
        ReadLayoutInto(Form.get(), Text);
        EXPECT_EQ(LegendLines(WriteLayoutText(Form.get())), Lines);
    }
}

} // namespace

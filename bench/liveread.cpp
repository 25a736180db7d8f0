// A small layout (one title) read into a live chart of a window, the chart holding 100 line
// series of 10 or of 10,000 points each whose points its layout stores: the read succeeds, or
// it is refused at its end (the layout cut short by a byte) and the chart is given back as it
// was. A read into a live chart pays for what it sets, not for the points the chart holds.
// Release build, CPU time a read, 8 cores shared (load 11 to 15), before -> now:
//   100 x 10 points,     good:     3.19 -> 0.72 ms   refused:   5.65 -> 1.06 ms
//   100 x 10,000 points, good:    18.4  -> 0.73 ms   refused: 569    -> 1.14 ms
// What is left grows with the number of series (their own plain values are recorded: setting
// a chart's value may change them), not with their points.
#include "bench/ChartBenchMain.h"

#include <memory>

namespace {

constexpr int SeriesCount = 100;

// The window "Form1" with Chart1 holding SeriesCount line series of Points points each.
std::unique_ptr<TForm> LiveWindow(int Points) {
    auto Form = std::make_unique<TForm>(nullptr);
    Form->SetName("Form1");
    auto* Chart = new TChart(Form.get());
    Chart->SetName("Chart1");
    Chart->SetParent(Form.get());
    for (int S = 0; S < SeriesCount; ++S) {
        auto* Series = new TLineSeries(Form.get());
        Series->SetName("Series" + std::to_string(S + 1));
        Series->SetParentChart(Chart);
        Series->ForceSaveData = true;
        for (int I = 0; I < Points; ++I) Series->AddXY(I, (I * 7 + S) % 13);
    }
    return Form;
}

// The chart's layout setting its title, in binary form; cut short by its last byte when
// Refused, so that the reader has set the title when it finds the layout ends too soon.
TMemoryStream* TitleLayout(bool Refused) {
    TStringStream Text("object Chart1: TChart\n  Title.Text.Strings = (\n    'Read')\nend\n");
    auto* Binary = new TMemoryStream;
    ObjectTextToBinary(&Text, Binary);
    if (Refused) Binary->SetSize(Binary->GetSize() - 1);
    return Binary;
}

void BM_SmallReadIntoLiveChart(benchmark::State& State) {
    RegisterZelStandardSeries();
    const int Points = int(State.range(0));
    const bool Refused = State.range(1) != 0;
    std::unique_ptr<TForm> Form = LiveWindow(Points);
    auto* Chart = static_cast<TChart*>(Form->FindComponent("Chart1"));
    std::unique_ptr<TMemoryStream> Layout(TitleLayout(Refused));
    const String TitleBefore = Chart->GetTitle()->GetText()->GetText();
    bool Failed = false;
    const double T = TimeRepaints(State, [&] {
        Layout->SetPosition(0);
        TReader Reader(Layout.get());
        try {
            Reader.ReadRootComponent(Chart);
            Failed = Failed || Refused;
        } catch (const Exception&) {
            Failed = Failed || !Refused;
        }
    });
    if (Failed || Chart->SeriesCount() != SeriesCount ||
        Chart->GetSeries(SeriesCount - 1)->Count() != Points ||
        Chart->GetTitle()->GetText()->GetText() != (Refused ? TitleBefore : String("Read\r\n"))) {
        State.SkipWithError("the read did not do what it should");
        return;
    }
    State.counters["ms"] = T * 1e3;
}
BENCHMARK(BM_SmallReadIntoLiveChart)
    ->ArgNames({"points", "refused"})
    ->Args({10, 0})
    ->Args({10000, 0})
    ->Args({10, 1})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return RunChartBenchmarks(argc, argv); }

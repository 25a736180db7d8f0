// Mark texts of every marks style, legend texts of every legend style, percentages, the
// mark text event and the series' name-or-index.
#include "tests/chart/ChartTestSupport.h"

#include <memory>

namespace {

// Line and column separator characters as one-character strings; the expected texts below splice
// them in where multi-line marks break and where legend columns meet.
const String CR(1, ZelLineSeparator);
const String Col(1, ZelColumnSeparator);

// Each test gets a new series S with no chart, so its texts come only from the series' own values,
// labels and formats.
class SeriesTexts : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        S = std::make_unique<TChartSeries>(nullptr);
    }
    void TearDown() override {
        S.reset();
        ChartTexts::TearDown();
    }
    // Sets both the marks style and the multi-line flag before every call, so no case inherits the
    // settings of the case before it; MultiLine is off unless given.
    String Mark(Integer I, TSeriesMarksStyle Style, bool MultiLine = false) {
        S->GetMarks()->SetStyle(Style);
        S->GetMarks()->SetMultiLine(MultiLine);
        return S->GetMarkText(I);
    }
    std::unique_ptr<TChartSeries> S;
};

TEST_F(SeriesTexts, MarkTextOfEveryStyle) {
    // Point 0: X 10, value 25, label "Jan"; point 1: X 20.5, value 75, no label.
    S->AddXY(10, 25, "Jan");
    S->AddXY(20.5, 75);
    S->SetTitle("Sales");
    struct Case {
        TSeriesMarksStyle Style;
        Integer Index;
        bool MultiLine;
        String Text;
    } Cases[] = {
        {smsValue, 0, false, "25"},
        {smsPercent, 0, false, "25 %"},
        {smsPercent, 1, false, "75 %"},
        {smsLabel, 0, false, "Jan"},
        {smsLabel, 1, false, "75"}, // no label: the value
        {smsLabelPercent, 0, false, "Jan 25 %"},
        {smsLabelPercent, 0, true, "Jan" + CR + "25 %"},
        {smsLabelValue, 1, false, "75 75"},
        {smsLabelValue, 0, true, "Jan" + CR + "25"},
        {smsLegend, 0, false, ""}, // no chart to ask
        {smsPercentTotal, 0, false, "25 % of 100"},
        {smsPercentTotal, 0, true, "25 %" + CR + "of 100"},
        {smsLabelPercentTotal, 0, false, "Jan 25 % of 100"},
        {smsXValue, 1, false, "20.5"},
        {smsXY, 1, false, "20.5 75"},
        {smsXY, 1, true, "20.5" + CR + "75"},
        {smsSeriesTitle, 1, false, "Sales"},
        {smsPointIndex, 1, false, "1"},
        {smsPercentRelative, 0, false, "100 %"},
        {smsPercentRelative, 1, false, "300 %"},
    };
    // The percent styles divide by the total 25 + 75 = 100, so point 0 gives 25 % and point 1
    // gives 75 %. The relative style divides by the first value, so 75 / 25 gives 300 %. In
    // multi-line mode the line separator takes the place of the space between the parts.
    for (const Case& C : Cases)
        EXPECT_EQ(Mark(C.Index, C.Style, C.MultiLine), C.Text)
            << "style " << C.Style << " point " << C.Index << " multi-line " << C.MultiLine;
}

TEST_F(SeriesTexts, ValueTextUsesTheSeriesFormat) {
    // The default format puts in the thousands separator and drops trailing decimals. After
    // SetValueFormat the pattern applies as given. A single point is the whole total, so it shows
    // 100 in the percent format.
    S->Add(1234.5);
    EXPECT_EQ(Mark(0, smsValue), "1,234.5");
    S->SetValueFormat("0.00");
    EXPECT_EQ(Mark(0, smsValue), "1234.50");
    S->SetPercentFormat("0.0%");
    EXPECT_EQ(Mark(0, smsPercent), "100.0%");
}

TEST_F(SeriesTexts, PercentagesOfNegativeZeroAndUnevenValues) {
    S->Add(-25);
    // With -25 and 75 both texts come out as a quarter, so the total is 25 + 75 = 100 and not the
    // signed sum of 50, which would give -50 %.
    S->Add(75);
    // The mark takes the absolute value, the legend keeps the sign.
    EXPECT_EQ(Mark(0, smsPercent), "25 %");
    EXPECT_EQ(S->LegendString(0, ltsPercent), "-25 %");

    S->Clear();
    // With two zero values the total is zero; the test expects 100 % from both the mark and the
    // legend instead of a failed division.
    S->Add(0);
    S->Add(0);
    EXPECT_EQ(Mark(1, smsPercent), "100 %");
    EXPECT_EQ(S->LegendString(1, ltsPercent), "100 %");
    // A first value of 0 gives no relative percentage to divide by.
    EXPECT_EQ(Mark(1, smsPercentRelative), "100 %");

    S->Clear();
    // Relative to the first value 50: 50 / 50 gives 100 % and 100 / 50 gives 200 %.
    S->Add(50);
    S->Add(100);
    EXPECT_EQ(Mark(0, smsPercentRelative), "100 %");
    EXPECT_EQ(Mark(1, smsPercentRelative), "200 %");
}

TEST_F(SeriesTexts, LegendTextOfEveryStyle) {
    S->AddXY(4, 3, "Jan");
    S->AddXY(5, 1);
    struct Case {
        TLegendTextStyle Style;
        Integer Index;
        String Text;
    } Cases[] = {
        {ltsPlain, 0, "Jan"},
        {ltsPlain, 1, ""},
        {ltsLeftValue, 0, "3" + Col + "Jan"},
        {ltsLeftValue, 1, "1"},
        {ltsRightValue, 0, "Jan" + Col + "3"},
        {ltsRightValue, 1, "1"},
        {ltsLeftPercent, 0, "75 %" + Col + "Jan"},
        {ltsRightPercent, 0, "Jan" + Col + "75 %"},
        {ltsRightPercent, 1, "25 %"},
        {ltsXValue, 1, "5"},
        {ltsValue, 0, "3"},
        {ltsPercent, 1, "25 %"},
        {ltsXAndValue, 0, "4" + Col + "3"},
        {ltsXAndPercent, 0, "4" + Col + "75 %"},
        {ltsXAndText, 0, "4" + Col + "Jan"},
        {ltsXAndText, 1, "5" + Col}, // the empty label still follows its separator
    };
    // Legend percentages are of the total 3 + 1 = 4, so 3 gives 75 % and 1 gives 25 %. Styles that
    // join a label to a value use the column separator. When the point has no label, only the
    // value is left, except for ltsXAndText.
    for (const Case& C : Cases)
        EXPECT_EQ(S->LegendString(C.Index, C.Style), C.Text)
            << "style " << C.Style << " point " << C.Index;
}

TEST_F(SeriesTexts, LegendValueOfDateTimeListIsADate) {
    // The date-time flag on the Y list makes the legend value come out as a date instead of the
    // encoded number.
    S->YValues()->SetDateTime(true);
    S->Add(EncodeDate(2024, 3, 5));
    EXPECT_EQ(S->LegendString(0, ltsValue),
              "3/5/2024");
}

TEST_F(SeriesTexts, MarkTextEventReplacesTheText) {
    S->Add(7);
    Integer Seen = -1;
    // The handler receives the sender, the point index and the text already built from the style.
    // Whatever it leaves in Text is what GetMarkText returns, here an empty string.
    S->OnGetMarkText = [&](TChartSeries* Sender, Integer Index, String& Text) {
        EXPECT_EQ(Sender, S.get());
        EXPECT_EQ(Text, "7");
        Seen = Index;
        Text = "";
    };
    EXPECT_EQ(Mark(0, smsValue), "");
    EXPECT_EQ(Seen, 0);
}

TEST_F(SeriesTexts, XTextIsLabelledByTheHorizontalAxisInUse) {
    // X texts use the format of the horizontal axis in use: the bottom axis "0.00" gives "2.50",
    // the top axis "0.0" gives "2.5". Y texts use the left axis "0.000".
    TChart Chart(nullptr);
    auto* T = new TChartSeries(&Chart);
    T->SetParentChart(&Chart);
    T->AddXY(2.5, 7);
    Chart.GetBottomAxis()->SetAxisValuesFormat("0.00");
    Chart.GetTopAxis()->SetAxisValuesFormat("0.0");
    Chart.GetLeftAxis()->SetAxisValuesFormat("0.000");
    T->GetMarks()->SetStyle(smsXValue);
    EXPECT_EQ(T->GetMarkText(0), "2.50");
    EXPECT_EQ(T->LegendString(0, ltsXValue), "2.50");
    T->SetHorizAxis(aTopAxis);
    EXPECT_EQ(T->GetMarkText(0), "2.5");
    EXPECT_EQ(T->YValueToText(7), "7.000");
    // Without a chart the series' own value format serves.
    S->AddXY(2.5, 7);
    // XValueToText formats any number, not only a stored point; 1234.5 in the series' default
    // format gives "1,234.5".
    EXPECT_EQ(S->XValueToText(1234.5), "1,234.5");
}

TEST_F(SeriesTexts, NameOrIndexCountsFromOne) {
    TChart Chart(nullptr);
    auto* A = new TChartSeries(&Chart);
    auto* B = new TChartSeries(&Chart);
    A->SetParentChart(&Chart);
    B->SetParentChart(&Chart);
    // A series with no name shows "Series" followed by its position in the chart counted from 1,
    // so the second one added is Series2.
    EXPECT_EQ(SeriesNameOrIndex(A), "Series1");
    EXPECT_EQ(SeriesNameOrIndex(B), "Series2");
    EXPECT_EQ(SeriesTitleOrName(B), "Series2"); // a blank title gives the same
    // Once set, the name replaces the index text.
    B->SetName("Clock");
    EXPECT_EQ(SeriesNameOrIndex(B), "Clock");
    // Without a chart there is no index to give: only the (empty) name.
    EXPECT_EQ(SeriesNameOrIndex(S.get()), "");
    S->SetName("Loose");
    EXPECT_EQ(SeriesNameOrIndex(S.get()), "Loose");
    S->SetTitle("A" + Col + "B");
    // The column separator in the title comes out as a space in the mark. S has no points, yet
    // index 0 still gives the title.
    EXPECT_EQ(Mark(0, smsSeriesTitle), "A B") << "no point needed for the title";
}

} // namespace

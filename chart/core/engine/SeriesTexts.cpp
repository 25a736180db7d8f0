// The texts a series shows for its points: the mark text in each marks style and the legend
// text in each legend style, built from the point's label, value, percentage, X value and
// the series title with the series' number formats.
#include "chart/texts/Zelconst.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/engine/SeriesBase.h"
#include "chart/core/procs/DateUtils.h"
#include "chart/core/procs/Utils.h"

#include <cmath>

namespace {

// Lines joined by ZelLineSeparator when the marks are multi-line, else by a space.
String MarkSeparator(TSeriesMarks* Marks) {
    // The multi-line separator is the single character ZelLineSeparator.
    return Marks->GetMultiLine() ? String(1, ZelLineSeparator) : String(" ");
}

} // namespace

// The percentage is the absolute mark value over the total of absolute values. For values 30, -10
// and 60 the total is 100, and the point -10 reads 10. A total of 0 reads 100 for every point.
String TChartSeries::MarkPercent(Integer ValueIndex, bool AddTotal) const {
    const TChartValue Total = FMandatory->TotalABS();
    const TChartValue P = Total != 0 ? std::fabs(GetMarkValue(ValueIndex)) * 100 / Total : 100;
    String Result = FormatFloat(FPercentFormat, P);
    if (AddTotal) {
        const String& F =
            FMarks->GetMultiLine() ? ZelMsg_DefaultPercentOf2 : ZelMsg_DefaultPercentOf;
        // With the total, the format gets the formatted percentage first and the total, in the
        // value format, second. Multi-line marks use the second message.
        Result = Format(F, {Result, FormatFloat(FValueFormat, Total)});
    }
    return Result;
}

String TChartSeries::GetMarkText(Integer ValueIndex) {
    String Result;
    // Text set on a marks item wins over the style. OnGetMarkText sees, and may change, the text
    // from either path.
    if (!MarkItemText(ValueIndex, Result)) {
        const auto ValueText = [&] { return FormatFloat(FValueFormat, GetMarkValue(ValueIndex)); };
        // A point with an empty label shows its value text instead.
        const auto LabelOrValue = [&] {
            const String L = FLabels->GetLabel(ValueIndex);
            return L.empty() ? ValueText() : L;
        };
        // Goes through XValueToText, so the X value is formatted by the horizontal axis in use.
        const auto XText = [&] { return ValueToText(FNotMandatory, ValueIndex); };
        const String Sep = MarkSeparator(FMarks);
        switch (FMarks->GetStyle()) {
        case smsValue: Result = ValueText(); break;
        case smsPercent: Result = MarkPercent(ValueIndex, false); break;
        case smsLabel: Result = LabelOrValue(); break;
        case smsLabelPercent: Result = LabelOrValue() + Sep + MarkPercent(ValueIndex, false); break;
        case smsLabelValue: Result = LabelOrValue() + Sep + ValueText(); break;
        case smsLegend:
            Result = LegendText(ValueIndex);
            // On single-line marks the legend's column separators become spaces.
            if (!FMarks->GetMultiLine()) Result = ReplaceChar(Result, ZelColumnSeparator, ' ');
            break;
        case smsPercentTotal: Result = MarkPercent(ValueIndex, true); break;
        case smsLabelPercentTotal:
            Result = LabelOrValue() + Sep + MarkPercent(ValueIndex, true);
            break;
        case smsXValue: Result = XText(); break;
        case smsXY: Result = XText() + Sep + ValueText(); break;
        case smsSeriesTitle: Result = SeriesTitleOrName(this); break;
        case smsPointIndex: Result = IntToStr(ValueIndex); break;
        case smsPercentRelative: {
            // Relative to the first point; a first value of 0 would divide by zero, so every
            // point then reads 100 %.
            const TChartValue First = GetMarkValue(0);
            // The sign is kept: a first value of 50 and a point of 75 read 150, and a point of -25
            // reads -50. Point 0 always reads 100.
            const TChartValue P =
                ValueIndex == 0 || First == 0 ? 100 : GetMarkValue(ValueIndex) * 100 / First;
            Result = FormatFloat(FPercentFormat, P);
            break;
        }
        }
    }
    if (OnGetMarkText) OnGetMarkText(this, ValueIndex, Result);
    return Result;
}

String TChartSeries::LegendString(Integer LegendIndex, TLegendTextStyle LegendTextStyle) {
    // The legend index is mapped to a value index first. ltsPlain returns the label even when it
    // is empty.
    const Integer I = LegendToValueIndex(LegendIndex);
    const String Label = FLabels->GetLabel(I);
    if (LegendTextStyle == ltsPlain) return Label;
    const TChartValue V = GetMarkValue(I);
    const auto ValueText = [&] {
        // Date-time values use a default format chosen from the value itself.
        if (FMandatory->DateTime()) return FormatDateTime(DateTimeDefaultFormat(V), V);
        return FormatFloat(FValueFormat, V);
    };
    const auto PercentText = [&] {
        // Unlike the mark's percentage, the value keeps its sign.
        const TChartValue Total = FMandatory->TotalABS();
        // With values 30, -10 and 60 the point -10 reads -10 here, where its mark reads 10.
        return FormatFloat(FPercentFormat, Total != 0 ? 100 * V / Total : 100);
    };
    // This legend uses the X list, while the mark's X text uses the list of non-mandatory values.
    const auto XText = [&] { return ValueToText(FX, I); };
    const String S(1, ZelColumnSeparator);
    switch (LegendTextStyle) {
    case ltsPlain: return Label;
    case ltsLeftValue: return Label.empty() ? ValueText() : ValueText() + S + Label;
    case ltsRightValue: return Label.empty() ? ValueText() : Label + S + ValueText();
    case ltsLeftPercent: return Label.empty() ? PercentText() : PercentText() + S + Label;
    case ltsRightPercent: return Label.empty() ? PercentText() : Label + S + PercentText();
    case ltsXValue: return XText();
    case ltsValue: return ValueText();
    case ltsPercent: return PercentText();
    case ltsXAndValue: return XText() + S + ValueText();
    case ltsXAndPercent: return XText() + S + PercentText();
    case ltsXAndText: return XText() + S + Label;
    }
    // A style outside the switch gets the plain label.
    return Label;
}

// With no horizontal axis in use, the value falls back to the series' value format.
String TChartSeries::XValueToText(TChartValue Value) const {
    if (TChartAxis* A = HorizAxisInUse()) return A->LabelValue(Value);
    return FormatFloat(FValueFormat, Value);
}

String TChartSeries::YValueToText(TChartValue Value) const {
    if (TChartAxis* A = VertAxisInUse()) return A->LabelValue(Value);
    return FormatFloat(FValueFormat, Value);
}

String TChartSeries::ValueToText(TChartValueList* List, Integer ValueIndex) const {
    return XValueToText(List->GetValue(ValueIndex));
}

// A series on no chart has no legend text, so its smsLegend marks are empty.
String TChartSeries::LegendText(Integer ValueIndex) {
    return FParentChart != nullptr ? FParentChart->FormattedValueLegend(this, ValueIndex)
                                   : String();
}

bool TChartSeries::MarkItemText(Integer ValueIndex, String& Text) const {
    TMarksItem* Item = FMarks->Items()->Find(ValueIndex);
    // Returns false, leaving Text untouched, when no item exists, its text is not set, or the text
    // is empty.
    if (Item == nullptr || !Item->TextSet || !Item->HasText()) return false;
    Text = Item->GetText()->GetText();
    // The lines joined, without the final line break.
    if (Text.size() >= 2 && Text.compare(Text.size() - 2, 2, "\r\n") == 0)
        Text.resize(Text.size() - 2);
    return true;
}

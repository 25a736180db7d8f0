#pragma once
// The marks of a series: the labelled boxes drawn next to its points, the remembered place
// of each box, and what the boxes show.
#include "chart/core/engine/ChartElement.h"

class TChartSeries;

ZEL_ENUM(TSeriesMarksStyle, smsValue, smsPercent, smsLabel, smsLabelPercent, smsLabelValue,
         smsLegend, smsPercentTotal, smsLabelPercentTotal, smsXValue, smsXY, smsSeriesTitle,
         smsPointIndex, smsPercentRelative)

// Where one mark box is: its arrow from the point to the box, and the box.
class TSeriesMarkPosition : public TObject {
    ZEL_CLASS(TSeriesMarkPosition, TObject)
public:
    TPoint ArrowFrom{0, 0};
    bool ArrowFix = false;
    TPoint ArrowTo{0, 0};
    bool Custom = false;
    Integer Height = 0;
    TPoint LeftTop{0, 0};
    Integer Width = 0;
    TPoint MidPoint{0, 0};
    bool HasMid = false;
    void Assign(TSeriesMarkPosition* Source);
    TRect Bounds() const {
        return TRect{LeftTop.X, LeftTop.Y, LeftTop.X + Width, LeftTop.Y + Height};
    }
};

// The remembered mark position of each point, by point index; it owns its entries, which
// may be null.
class TSeriesMarksPositions : public TList {
    ZEL_CLASS(TSeriesMarksPositions, TList)
public:
    ~TSeriesMarksPositions() override;
    // The entry, or null beyond the list.
    TSeriesMarkPosition* Get(Integer Index) const {
        return Index >= 0 && Index < Count() ? static_cast<TSeriesMarkPosition*>(TList::Get(Index))
                                             : nullptr;
    }
    // Stores a copy of Position as point Index's custom position.
    void Put(Integer Index, TSeriesMarkPosition* Position);
    void Automatic(Integer Index);
    // Frees and removes the entry of a deleted point, so later points keep theirs.
    void DeletePosition(Integer Index);
    bool ExistCustom() const;
    void Clear() override;
};

// The value labels of a series: what they show, whether they are shown, clipped, and the
// length of their arrow. Their drawing comes with the marks' own drawing code.
class TSeriesMarks : public TPersistent {
    ZEL_CLASS(TSeriesMarks, TPersistent)
public:
    explicit TSeriesMarks(TChartSeries* ASeries);
    void Assign(TPersistent* Source) override;

    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Visible() const { return FVisible; }
    TSeriesMarksStyle GetStyle() const { return FStyle; }
    void SetStyle(TSeriesMarksStyle Value);
    bool GetClip() const { return FClip; }
    void SetClip(bool Value);
    Integer GetAngle() const { return FAngle; }
    void SetAngle(Integer Value);
    Integer GetDrawEvery() const { return FDrawEvery; }
    void SetDrawEvery(Integer Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool GetMultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value);
    Integer GetArrowLength() const { return FArrowLength; }
    void SetArrowLength(Integer Value);
    // The arrow length a series type considers its default (not written to a stream).
    Integer DefaultArrowLength = 0;
    bool IsArrowLengthStored() const { return FArrowLength != DefaultArrowLength; }
    TChartSeries* ParentSeries() const { return FSeries; }
    TSeriesMarksPositions* Positions() const { return FPositions.get(); }
    // Position holds the place computed for point Index. A remembered custom position is
    // copied into it (keeping the computed arrow start when Position has ArrowFix); otherwise
    // Position is remembered. The remembered entry is never changed by a custom one's use.
    void UsePosition(Integer Index, TSeriesMarkPosition* Position);
    // Forgets the remembered positions.
    void Clear() { FPositions->Clear(); }

    static void Publish(TPublisher<TSeriesMarks>& P);

private:
    void Changed();
    TChartSeries* FSeries;
    bool FVisible = false;
    TSeriesMarksStyle FStyle = smsLabel;
    bool FClip = false;
    Integer FAngle = 0;
    Integer FDrawEvery = 1;
    bool FTransparent = false;
    bool FMultiLine = false;
    Integer FArrowLength = 0;
    std::unique_ptr<TSeriesMarksPositions> FPositions = std::make_unique<TSeriesMarksPositions>();
};

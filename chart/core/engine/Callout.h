#pragma once
// Callouts: the leader line between a data point and its label, with an arrow head or a
// small pointer shape at the data end; the marks' callout, which also knows the line's
// length; and the coloured symbol box drawn beside a mark's text.
#include "chart/core/engine/Pointer.h"

class TSeriesMarkPosition;

ZEL_ENUM(TArrowHeadStyle, ahNone, ahLine, ahSolid)

// When set, an arrow pen of the point's or the chart's colour is drawn in black or white.
extern bool ZelCheckMarkArrowColor;

class TCallout : public TSeriesPointer {
    ZEL_CLASS(TCallout, TSeriesPointer)
public:
    explicit TCallout(TChartSeries* AOwner);
    ~TCallout() override;
    void Assign(TPersistent* Source) override;

    // The leader from From (the data end) to To (the label end), through Mid when UseMid,
    // at depth Z; points are relative to the chart's drawing rectangle.
    void Draw(TColor AColor, TPoint From, TPoint Mid, TPoint To, Integer Z, bool UseMid);

    TWhitePen* GetArrow() const { return FArrow; }
    void SetArrow(TWhitePen* Value) { FArrow->Assign(Value); }
    TArrowHeadStyle GetArrowHead() const { return FArrowHead; }
    void SetArrowHead(TArrowHeadStyle Value);
    Integer GetArrowHeadSize() const { return FArrowHeadSize; }
    void SetArrowHeadSize(Integer Value) { SetInt(FArrowHeadSize, Value); }
    Integer GetDistance() const { return FDistance; }
    void SetDistance(Integer Value) { SetInt(FDistance, Value); }

    static void Publish(TPublisher<TCallout>& P);

protected:
    TWhitePen* FArrow = nullptr;
    TArrowHeadStyle FArrowHead = ahNone;
    Integer FDistance = 0;
    Integer FArrowHeadSize = 8;
};

// The callout of a series' marks: hidden by default, and with the leader's length.
class TMarksCallout : public TCallout {
    ZEL_CLASS(TMarksCallout, TCallout)
public:
    explicit TMarksCallout(TChartSeries* AOwner);
    void Assign(TPersistent* Source) override;

    // Lifts a mark box above its point: the box and the label end by Length + Distance, the
    // data end by Distance.
    void ApplyArrowLength(TSeriesMarkPosition* Position) const;

    Integer GetLength() const { return FLength; }
    void SetLength(Integer Value);
    // Length differs from its stored default: the owner marks' DefaultArrowLength, which
    // series types set to their own length.
    bool IsLengthStored() const;

    static void Publish(TPublisher<TMarksCallout>& P);

private:
    Integer FLength = 8;
};

// The small box drawn beside a mark's text in the point's colour.
class TSeriesMarksSymbol : public TZelCustomShape {
    ZEL_CLASS(TSeriesMarksSymbol, TZelCustomShape)
public:
    explicit TSeriesMarksSymbol(TCustomZelPanel* Panel);
    // Visible and not transparent.
    bool ShouldDraw() const { return GetVisible() && !GetTransparent(); }
    static void Publish(TPublisher<TSeriesMarksSymbol>& P);
};

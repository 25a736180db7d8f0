#pragma once
// The marks of a series: the labelled boxes drawn next to its points, with an arrow from the
// point to the box, an optional coloured symbol, per-point boxes with their own look and
// text, and the remembered place of each box, which the program may set.
#include "chart/core/engine/Callout.h"
#include "chart/core/engine/Margins.h"

class TChartSeries;
class TStringList;
class TSeriesMarks;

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
    explicit TSeriesMarksPositions(TSeriesMarks* AMarks = nullptr) : Marks(AMarks) {}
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
    // Centres the box horizontally over X with its bottom at Y, the arrow ending there; the
    // marks' symbol follows the box.
    void MoveTo(TSeriesMarkPosition* Position, Integer X, Integer Y);

    TSeriesMarks* Marks;
};

// The box of one point with its own look and, once set, its own text.
class TMarksItem : public TZelCustomShape {
    ZEL_CLASS(TMarksItem, TZelCustomShape)
public:
    explicit TMarksItem(TCustomZelPanel* Panel);
    ~TMarksItem() override;
    // Made on first read; any change of it sets TextSet and repaints.
    TStringList* GetText();
    // Null frees the text; another list is copied.
    void SetText(TStringList* Value);
    bool TextSet = false;
    bool HasText() const { return FText != nullptr; }

    static void Publish(TPublisher<TMarksItem>& P);

private:
    void TextChanged(TObject* Sender);
    TStringList* FText = nullptr;
};

// The per-point boxes; every index yields an item, made on request.
class TMarksItems : public TList {
    ZEL_CLASS(TMarksItems, TList)
public:
    explicit TMarksItems(TSeriesMarks* AMarks) : Marks(AMarks) {}
    ~TMarksItems() override;
    // Pads with empty entries up to Index and makes the item when missing.
    TMarksItem* Get(Integer Index);
    // The item when it exists, else null.
    TMarksItem* Find(Integer Index) const {
        return Index >= 0 && Index < Count() ? static_cast<TMarksItem*>(TList::Get(Index))
                                             : nullptr;
    }
    // Frees every item; repaints the marks when they are set.
    void Clear() override;
    TSeriesMarks* Marks;
    // The items came from a stored layout (they survive clearing the data).
    bool Loaded = false;
};

class TSeriesMarks : public TZelCustomShape {
    ZEL_CLASS(TSeriesMarks, TZelCustomShape)
    friend class TMarksItems;

public:
    explicit TSeriesMarks(TChartSeries* ASeries);
    ~TSeriesMarks() override;
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;
    void SetParent(TCustomZelPanel* Value) override;

    TSeriesMarksStyle GetStyle() const { return FStyle; }
    void SetStyle(TSeriesMarksStyle Value);
    bool GetClip() const { return FClip; }
    void SetClip(bool Value) { SetSeriesBool(FClip, Value); }
    Integer GetAngle() const { return FAngle; }
    void SetAngle(Integer Value);
    Integer GetDrawEvery() const { return FDrawEvery; }
    void SetDrawEvery(Integer Value);
    bool GetMultiLine() const { return FMultiLine; }
    void SetMultiLine(bool Value) { SetSeriesBool(FMultiLine, Value); }
    bool GetFontSeriesColor() const { return FFontSeriesColor; }
    void SetFontSeriesColor(bool Value) { SetSeriesBool(FFontSeriesColor, Value); }
    bool GetOnTop() const { return FOnTop; }
    void SetOnTop(bool Value) { SetSeriesBool(FOnTop, Value); }
    TAlignment GetTextAlign() const { return FTextAlign; }
    void SetTextAlign(TAlignment Value);
    TColor GetBackColor() const { return GetColor(); }
    void SetBackColor(TColor Value) { SetColor(Value); }
    TMargins* GetMargins() const { return FMargins; }
    void SetMargins(TMargins* Value) { FMargins->Assign(Value); }

    // The arrow: made on first read.
    TMarksCallout* GetCallout();
    // Null frees the callout; another one is copied.
    void SetCallout(TCallout* Value);
    bool HasCallout() const { return FCallout != nullptr; }
    TWhitePen* GetArrow() { return GetCallout()->GetArrow(); }
    void SetArrow(TWhitePen* Value) { GetCallout()->SetArrow(Value); }
    Integer GetArrowLength() { return GetCallout()->GetLength(); }
    void SetArrowLength(Integer Value) { GetCallout()->SetLength(Value); }
    // The stored default of the callout's Length (series types set their own).
    Integer DefaultArrowLength = 8;
    // For series classes that make the callout when a series is made: makes it with this
    // length, which becomes the length's stored default too.
    void MakeClassCallout(Integer ArrowLength);
    bool IsArrowLengthStored() { return GetCallout()->IsLengthStored(); }
    // The symbol: made on first read.
    TSeriesMarksSymbol* GetSymbol();
    void SetSymbol(TSeriesMarksSymbol* Value);
    bool HasSymbol() const { return FSymbol != nullptr; }

    TChartSeries* ParentSeries() const { return FSeries; }
    TSeriesMarksPositions* Positions() const { return FPositions; }
    TMarksItems* Items() const { return FItems; }
    TMarksItem* GetItem(Integer Index) { return FItems->Get(Index); }
    // The shape point Index is drawn with: its item when there is one, else the marks.
    TZelCustomShape* MarkItem(Integer Index);
    // Depth of the boxes of the series being drawn.
    Integer ZPosition = 0;

    // Every remembered position becomes automatic again.
    void ResetPositions();
    // Lifts Position by the callout's arrow length (nothing without a callout).
    void ApplyArrowLength(TSeriesMarkPosition* Position);
    // Position holds the place computed for point Index. A remembered custom position is
    // copied into it (keeping the computed arrow start when Position has ArrowFix); otherwise
    // Position is remembered. The remembered entry is never changed by a custom one's use.
    void UsePosition(Integer Index, TSeriesMarkPosition* Position);
    // Uses the remembered position of point Index and draws its box with arrow and text.
    void InternalDraw(Integer Index, TColor AColor, const String& Text,
                      TSeriesMarkPosition* Position);
    void DrawItem(TZelCustomShape* Shape, TColor AColor, const String& Text,
                  TSeriesMarkPosition* Position);
    // The text inside R less the margins, aligned by TextAlign, line by line.
    void DrawText(const TRect& R, const String& Text);
    // In 3D (without 3D text), Point moved with the projection of ArrowTo at ZPosition.
    TPoint ConvertTo2D(const TPoint& ArrowTo, const TPoint& Point);
    // Moves the box of point ValueIndex vertically out of the boxes of points First to
    // ValueIndex - 1.
    void AntiOverlap(Integer First, Integer ValueIndex, TSeriesMarkPosition* Position);
    // The point whose box holds (X, Y), the last drawn first; -1 for none.
    Integer Clicked(Integer X, Integer Y);
    Integer Clicked(const TPoint& P) { return Clicked(P.X, P.Y); }
    // The widest line of point ValueIndex's mark text in the canvas' current font.
    Integer TextWidth(Integer ValueIndex);
    // Forgets the positions, and the items unless they came from a stored layout.
    void Clear();

    static void Publish(TPublisher<TSeriesMarks>& P);

protected:
    void InitShadow(TZelShadow* AShadow) override;
    void InitEmboss(TZelEmboss* AEmboss) override;

private:
    void SetSeriesBool(bool& Field, bool Value);
    void RepaintSeries();
    // The box of Position as the anti-overlap sees it: with frame, shadow and emboss.
    TRect OverlapBox(Integer Index, TSeriesMarkPosition* Position);
    void ReadItems(TStream* Stream);
    void WriteItems(TStream* Stream);

    TChartSeries* FSeries;
    Integer FAngle = 0;
    TMarksCallout* FCallout = nullptr;
    bool FClassCallout = false; // the series class made the callout
    bool FClip = false;
    Integer FDrawEvery = 1;
    TMarksItems* FItems = nullptr;
    TMargins* FMargins = nullptr;
    TSeriesMarksStyle FStyle = smsLabel;
    bool FMultiLine = false;
    TSeriesMarksPositions* FPositions = nullptr;
    TSeriesMarksSymbol* FSymbol = nullptr;
    TAlignment FTextAlign = taCenter;
    bool FFontSeriesColor = false;
    bool FOnTop = false;
};

// True when R1 and R2 overlap (rectangles that only touch do not); Dest gets the overlap.
bool ZelRectIntersects(const TRect& R1, const TRect& R2);
bool ZelRectIntersects(TRect& Dest, const TRect& R1, const TRect& R2);

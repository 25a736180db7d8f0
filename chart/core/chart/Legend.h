#pragma once
// The chart's legend: the framed box listing the chart's series, the values of one series,
// the last values of every series or the series groups, each line with a coloured symbol,
// one or two text columns and an optional check box; with its title block, its symbol
// settings, the recorded (or program-set) items, the layout that takes its room from the
// chart rectangle, and the hit test for clicks.
#include "chart/core/chart/ChartParts.h"

class TChartSeries;
class TCustomChartLegend;

// Raised by legend setters with a message text.
class LegendException : public Exception {
public:
    using Exception::Exception;
};

ZEL_ENUM(TLegendStyle, lsAuto, lsSeries, lsValues, lsLastValues, lsSeriesGroups)
ZEL_ENUM(TLegendAlignment, laLeft, laRight, laTop, laBottom)
ZEL_ENUM(TCheckBoxesStyle, cbsCheck, cbsRadio)
ZEL_ENUM(TLegendSymbolPosition, spLeft, spRight)
ZEL_ENUM(TLegendSymbolSize, lcsPercent, lcsPixels)

class TLegendSymbol;
using TSymbolDrawEvent =
    Event<void(TLegendSymbol* Sender, TChartSeries* Series, Integer ValueIndex, const TRect& R)>;
using TLegendCalcSize = Event<void(TCustomChartLegend* Sender, Integer& ASize)>;

// How the coloured square of each legend line is sized and drawn.
class TLegendSymbol : public TPersistent {
    ZEL_CLASS(TLegendSymbol, TPersistent)
public:
    explicit TLegendSymbol(TCustomZelPanel* APanel);
    ~TLegendSymbol() override;
    // From another symbol everything but DefaultPen and OnDraw; other sources are ignored.
    void Assign(TPersistent* Source) override;

    bool Continuous = false;
    bool DefaultPen = true;
    TSymbolDrawEvent OnDraw;
    // The owning legend's line height.
    std::function<Integer()> GetItemHeight;
    TCustomZelPanel* Panel = nullptr;

    bool GetContinuous() const { return Continuous; }
    void SetContinuous(bool Value) { SetFlag(Continuous, Value); }
    bool GetDefaultPen() const { return DefaultPen; }
    void SetDefaultPen(bool Value) { SetFlag(DefaultPen, Value); }
    TZelGradient* GetGradient() const { return FGradient; }
    void SetGradient(TZelGradient* Value) { FGradient->Assign(Value); }
    TZelEmboss* GetEmboss() const { return FEmboss; }
    void SetEmboss(TZelEmboss* Value) { FEmboss->Assign(Value); }
    TChartPen* GetPen() const { return FPen; }
    void SetPen(TChartPen* Value) { FPen->Assign(Value); }
    TZelShadow* GetShadow() const { return FShadow; }
    void SetShadow(TZelShadow* Value) { FShadow->Assign(Value); }
    TLegendSymbolPosition GetPosition() const { return FPosition; }
    void SetPosition(TLegendSymbolPosition Value);
    bool GetSquared() const { return FSquared; }
    void SetSquared(bool Value) { SetFlag(FSquared, Value); }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value) { SetFlag(FVisible, Value); }
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer Value);
    TLegendSymbolSize GetWidthUnits() const { return FWidthUnits; }
    void SetWidthUnits(TLegendSymbolSize Value);

    // The symbol width for text columns Value pixels wide (0 when hidden).
    Integer CalcWidth(Integer Value) const;
    // Draws the symbol in Color into R on the panel's canvas.
    void Draw(TColor Color, const TRect& R);
    void Repaint();

    static void Publish(TPublisher<TLegendSymbol>& P);

private:
    void CanvasChanged(TObject* Sender);
    void SetFlag(bool& Field, bool Value);
    TZelEmboss* FEmboss;
    TZelGradient* FGradient;
    TChartPen* FPen;
    TLegendSymbolPosition FPosition = spLeft;
    TZelShadow* FShadow;
    bool FSquared = false;
    bool FVisible = true;
    Integer FWidth = 20;
    TLegendSymbolSize FWidthUnits = lcsPercent;
};

// The block of text lines at the top of the legend box.
class TLegendTitle : public TZelShape {
    ZEL_CLASS(TLegendTitle, TZelShape)
public:
    explicit TLegendTitle(TCustomZelPanel* APanel);
    ~TLegendTitle() override;
    void Assign(TPersistent* Source) override;

    TStrings* GetText() const;
    void SetText(TStrings* Value);
    TAlignment GetTextAlignment() const { return FTextAlignment; }
    void SetTextAlignment(TAlignment Value);
    // The first line; writing leaves one line (none for an empty text).
    String Caption() const;
    void SetCaption(const String& Value);

    // Measured on the chart's canvas.
    Integer CalcHeight();
    Integer TotalWidth();
    // Places the title's box at the top of the legend box R.
    void CalcShapeBounds(const TRect& R);
    void DrawText();
    // The height of the last CalcHeight.
    Integer Height = 0;

    static void Publish(TPublisher<TLegendTitle>& P);

protected:
    void InitShadow(TZelShadow* AShadow) override;
    void InitEmboss(TZelEmboss* AEmboss) override;

private:
    void TextChanged(TObject* Sender);
    TStringList* FText;
    TAlignment FTextAlignment = taLeftJustify;
};

class TLegendItems;

// One drawn legend line: recorded by every layout, or set by the program.
class TLegendItem : public TPersistent {
    ZEL_CLASS(TLegendItem, TPersistent)
public:
    explicit TLegendItem(TCustomChartLegend* ALegend = nullptr) : Legend(ALegend) {}
    ~TLegendItem() override;

    Integer GetAlign() const { return FAlign; }
    void SetAlign(Integer Value);
    // Made on first read, as a copy of the legend's font.
    TZelFont* GetFont();
    void SetFont(TZelFont* Value);
    bool HasFont() const { return FFont != nullptr; }
    Integer GetLeft() const { return FLeft; }
    void SetLeft(Integer Value);
    const String& GetText() const { return FText; }
    void SetText(const String& Value);
    const String& GetText2() const { return FText2; }
    void SetText2(const String& Value);
    Integer GetTop() const { return FTop; }
    void SetTop(Integer Value);

    TRect SymbolRect{0, 0, 0, 0};
    TCustomChartLegend* Legend;

    static void Publish(TPublisher<TLegendItem>& P);

private:
    friend class TCustomChartLegend;
    void SetCustom(bool Position);
    Integer FAlign = 0;
    TZelFont* FFont = nullptr;
    Integer FLeft = 0;
    String FText;
    String FText2;
    Integer FTop = 0;
};

// The legend's lines (owned).
class TLegendItems : public TObject {
    ZEL_CLASS(TLegendItems, TObject)
public:
    explicit TLegendItems(TCustomChartLegend* ALegend) : Legend(ALegend) {}
    ~TLegendItems() override { ClearItems(); }
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    // Pads the list up to Index and makes the item there when missing.
    TLegendItem* Get(Integer Index);
    // Frees every item without repainting; Clear repaints too.
    void ClearItems();
    void Clear();
    bool Custom = false;
    bool CustomPosition = false;
    void SetCustom(bool Value);
    void SetCustomPosition(bool Value);
    TCustomChartLegend* Legend;

private:
    std::vector<TLegendItem*> FItems;
};

class TCustomChartLegend : public TZelCustomShapePosition {
    ZEL_CLASS(TCustomChartLegend, TZelCustomShapePosition)
public:
    explicit TCustomChartLegend(TCustomZelPanel* APanel);
    ~TCustomChartLegend() override;
    void Assign(TPersistent* Source) override;

    // ---- Settings
    TLegendAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TLegendAlignment Value);
    bool GetCheckBoxes() const { return FCheckBoxes; }
    void SetCheckBoxes(bool Value) { SetBool(FCheckBoxes, Value); }
    TCheckBoxesStyle GetCheckBoxesStyle() const { return FCheckBoxesStyle; }
    // Switching to radio boxes leaves only the first shown, active series active.
    void SetCheckBoxesStyle(TCheckBoxesStyle Value);
    Integer GetColorWidth() const { return FSymbol->GetWidth(); }
    void SetColorWidth(Integer Value) { FSymbol->SetWidth(Value); }
    bool GetCurrentPage() const { return FCurrentPage; }
    void SetCurrentPage(bool Value) { SetBool(FCurrentPage, Value); }
    TChartHiddenPen* GetDividingLines() const { return FDividingLines; }
    void SetDividingLines(TChartHiddenPen* Value) { FDividingLines->Assign(Value); }
    Integer GetFirstValue() const { return FFirstValue; }
    // Refuses a negative value (LegendException).
    void SetFirstValue(Integer Value);
    bool GetFontSeriesColor() const { return FFontSeriesColor; }
    void SetFontSeriesColor(bool Value) { SetBool(FFontSeriesColor, Value); }
    Integer GetHorizMargin() const { return FHorizMargin; }
    void SetHorizMargin(Integer Value) { SetInt(FHorizMargin, Value); }
    bool GetInverted() const { return FInverted; }
    void SetInverted(bool Value) { SetBool(FInverted, Value); }
    TLegendItems* Items() const { return FItems; }
    TLegendItem* Item(Integer Index) { return FItems->Get(Index); }
    Integer GetLeftPercent() const { return FLeftPercent; }
    void SetLeftPercent(Integer Value) { SetInt(FLeftPercent, Value); }
    TLegendStyle GetLegendStyle() const { return FLegendStyle; }
    void SetLegendStyle(TLegendStyle Value);
    // The style the owner made the legend with (a pie's grouped-slice legend lists values):
    // the style is stored when it differs, as a legend read back is made with it again.
    TLegendStyle MadeStyle = lsAuto;
    bool IsLegendStyleStored() const;
    Integer GetMaxNumRows() const { return FMaxNumRows; }
    void SetMaxNumRows(Integer Value) { SetInt(FMaxNumRows, Value); }
    TZelUnits GetPositionUnits() const { return FPositionUnits; }
    void SetPositionUnits(TZelUnits Value);
    bool GetResizeChart() const { return FResizeChart; }
    void SetResizeChart(bool Value) { SetBool(FResizeChart, Value); }
    TChartSeries* GetSeries() const { return FSeries; }
    void SetSeries(TChartSeries* Value);
    TLegendSymbol* GetSymbol() const { return FSymbol; }
    void SetSymbol(TLegendSymbol* Value) { FSymbol->Assign(Value); }
    TLegendTextStyle GetTextStyle() const { return FTextStyle; }
    void SetTextStyle(TLegendTextStyle Value);
    Integer TextSymbolGap = 2;
    Integer GetTextSymbolGap() const { return TextSymbolGap; }
    void SetTextSymbolGap(Integer Value) { TextSymbolGap = Value; }
    // Made on first read; null frees it.
    TLegendTitle* GetTitle();
    void SetTitle(TLegendTitle* Value);
    bool HasTitle() const { return FTitle != nullptr; }
    Integer GetTopPos() const { return FTopPos; }
    void SetTopPos(Integer Value) { SetInt(FTopPos, Value); }
    Integer GetTopPercent() const { return FTopPercent; }
    void SetTopPercent(Integer Value) { SetInt(FTopPercent, Value); }
    Integer GetVertMargin() const { return FVertMargin; }
    void SetVertMargin(Integer Value) { SetInt(FVertMargin, Value); }
    Integer GetVertSpacing() const { return FVertSpacing; }
    void SetVertSpacing(Integer Value) { SetInt(FVertSpacing, Value); }
    TChartPen* GetFrame() const { return GetPen(); }
    void SetFrame(TChartPen* Value) { SetPen(Value); }
    TLegendCalcSize OnCalcSize;

    TRect GetRectLegend() const { return ShapeBounds; }
    Integer GetSymbolWidth() const { return FSymbol->GetWidth(); }
    bool Vertical() const { return FAlignment == laLeft || FAlignment == laRight; }
    bool HasCheckBoxes() const { return FCheckBoxes && InternalLegendStyle != lsValues; }
    // Visible, and there is something to list: an active series (or check boxes).
    bool ShouldDraw() const;
    // Resolves lsAuto into InternalLegendStyle.
    void CalcLegendStyle();
    // The series whose values a value legend lists, or null.
    TChartSeries* GetLegendSeries() const;
    // The text of item Index in the current style.
    String FormattedLegend(Integer Index);
    // The legend text of one value of a series (line breaks become blanks).
    String FormattedValue(TChartSeries* ASeries, Integer ValueIndex);
    // Gives the chart the symbol pen, or none when each series uses its own.
    void PrepareSymbolPen();

    // ---- Layout, drawing and the mouse
    Integer CalcItemHeight();
    Integer FirstItemTop();
    // Lays out and draws the legend, then takes its room from the chart rectangle.
    void DrawLegend();
    // The item under the point, or -1.
    Integer Clicked(Integer X, Integer Y);
    Integer Clicked(const TPoint& P) { return Clicked(P.X, P.Y); }
    // Switches series (or groups) by the check box of item Index; false when nothing to do.
    bool DoMouseDown(Integer X, Integer Y, Integer Index);

    // ---- Results of the last layout
    Integer SymbolPixelWidth = 0;
    bool ItemFontChanged = false;
    Integer LastValue = -1;
    Integer TotalLegendItems = 0;
    bool TitleShown = false;
    TLegendStyle InternalLegendStyle = lsAuto;
    Integer NumCols = 0;
    Integer NumRows = 0;
    Integer ColumnWidths[2] = {0, 0};

    static void Publish(TPublisher<TCustomChartLegend>& P);

protected:
    TCustomAxisPanel* Chart() const;

private:
    struct TLayout;
    void SetBool(bool& Field, bool Value);
    void SetInt(Integer& Field, Integer Value);
    Integer CalcMaxItems(TLayout& L, Integer Start, Integer Size);
    void FillTexts(TLayout& L);
    Integer MaxColumnsWidth(TLayout& L);
    void SetItemPositions(TLayout& L, Integer X);
    void DrawItem(TLayout& L, Integer T, Integer P);
    void DrawSymbol(TChartSeries* S, Integer ValueIndex, const TRect& R);
    void ResizeChartRect(TLayout& L);
    String ItemText(TLayout& L, Integer T, Integer P, Integer C);

    TLegendAlignment FAlignment = laRight;
    bool FCheckBoxes = false;
    TCheckBoxesStyle FCheckBoxesStyle = cbsCheck;
    bool FCurrentPage = true;
    TChartHiddenPen* FDividingLines = nullptr;
    Integer FFirstValue = 0;
    bool FFontSeriesColor = false;
    Integer FHorizMargin = 0;
    bool FInverted = false;
    TLegendItems* FItems = nullptr;
    Integer FLeftPercent = 0;
    TLegendStyle FLegendStyle = lsAuto;
    Integer FMaxNumRows = 0;
    TZelUnits FPositionUnits = muPixels;
    bool FResizeChart = true;
    TChartSeries* FSeries = nullptr;
    TLegendSymbol* FSymbol = nullptr;
    TLegendTextStyle FTextStyle = ltsLeftValue;
    TLegendTitle* FTitle = nullptr;
    Integer FTopPos = 10;
    Integer FTopPercent = 0;
    Integer FVertMargin = 0;
    Integer FVertSpacing = 0;
    // Layout values the hit test reads.
    Integer FItemHeight = 0;
    Integer FFirstItemTop = 0;
};

class TChartLegend : public TCustomChartLegend {
    ZEL_CLASS(TChartLegend, TCustomChartLegend)
public:
    explicit TChartLegend(TCustomZelPanel* APanel) : TCustomChartLegend(APanel) {}
    static void Publish(TPublisher<TChartLegend>& P);
};

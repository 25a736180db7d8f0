// The legend's settings, its symbol and title, and the items it records.
#include "chart/core/Chart.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/procs/Utils.h"

#include <cstdlib>

// ---- TLegendSymbol -----------------------------------------------------------------------------

TLegendSymbol::TLegendSymbol(TCustomZelPanel* APanel) : Panel(APanel) {
    // One callback serves pen, gradient, shadow and emboss, so a change to any of them repaints
    // the panel.
    const TNotifyEvent Changed = TNotifyEvent::Method<&TLegendSymbol::CanvasChanged>(this);
    FPen = new TChartPen(Changed);
    FGradient = new TZelGradient(Changed);
    FShadow = new TZelShadow(Changed);
    FEmboss = new TZelEmboss(Changed);
    // Shadow and emboss keep their visibility and colour but start at size 3.
    FShadow->InitValues(FShadow->GetVisible(), FShadow->GetColor(), 3);
    FEmboss->InitValues(FEmboss->GetVisible(), FEmboss->GetColor(), 3);
}

// Subobjects are deleted in reverse order of creation.
TLegendSymbol::~TLegendSymbol() {
    delete FEmboss;
    delete FShadow;
    delete FGradient;
    delete FPen;
}

void TLegendSymbol::CanvasChanged(TObject* Sender) {
    (void)Sender;
    Repaint();
}

void TLegendSymbol::Repaint() {
    // Without a panel, changes are stored but nothing repaints.
    if (Panel != nullptr) Panel->Repaint();
}

// Repaints only when the value really changes.
void TLegendSymbol::SetFlag(bool& Field, bool Value) {
    if (Field == Value) return;
    Field = Value;
    Repaint();
}

void TLegendSymbol::Assign(TPersistent* Source) {
    // A source of another type is ignored. Subobjects are copied through Assign, so each symbol
    // keeps its own pen, gradient, shadow and emboss.
    auto* S = dynamic_cast<TLegendSymbol*>(Source);
    if (S == nullptr) return;
    Continuous = S->Continuous;
    FGradient->Assign(S->FGradient);
    FPen->Assign(S->FPen);
    FEmboss->Assign(S->FEmboss);
    FShadow->Assign(S->FShadow);
    FPosition = S->FPosition;
    FSquared = S->FSquared;
    FWidth = S->FWidth;
    FWidthUnits = S->FWidthUnits;
    FVisible = S->FVisible;
}

void TLegendSymbol::SetPosition(TLegendSymbolPosition Value) {
    if (FPosition == Value) return;
    FPosition = Value;
    Repaint();
}

void TLegendSymbol::SetWidth(Integer Value) {
    // With a panel, the width goes through SetIntegerProperty; without one, it is stored directly.
    if (Panel != nullptr)
        Panel->SetIntegerProperty(FWidth, Value);
    else
        FWidth = Value;
}

void TLegendSymbol::SetWidthUnits(TLegendSymbolSize Value) {
    if (FWidthUnits == Value) return;
    FWidthUnits = Value;
    Repaint();
}

// An invisible symbol gives 0. Squared gives the item height minus 5, or -5 with no item-height
// callback. Percent units give FWidth percent of Value, so 20 of 150 is 30; otherwise FWidth is in
// pixels.
Integer TLegendSymbol::CalcWidth(Integer Value) const {
    if (!FVisible) return 0;
    if (FSquared) return (GetItemHeight ? GetItemHeight() : 0) - 5;
    if (FWidthUnits == lcsPercent) return static_cast<Integer>(Round(FWidth * Value * 0.01));
    return FWidth;
}

void TLegendSymbol::Draw(TColor Color, const TRect& R) {
    if (Panel == nullptr) return;
    TCanvas3D* C = Panel->Canvas();
    const TColor OldColor = C->Brush->GetColor();
    const TBrushStyle OldStyle = C->Brush->GetStyle();
    // Under full rotation, shadow and emboss sit at depth 0.5.
    const Double Z = C->GetSupportsFullRotation() ? 0.5 : 0;
    if (FShadow->GetVisible() && FShadow->GetSize() != 0) FShadow->Draw(C, R, Z);
    if (FEmboss->GetVisible() && FEmboss->GetSize() != 0) FEmboss->Draw(C, R, Z);
    // The brush colour and style are put back after the shadow and emboss.
    C->Brush->SetColor(OldColor);
    C->Brush->SetStyle(OldStyle);
    // With DefaultPen, the canvas keeps its current pen.
    if (!DefaultPen) C->AssignVisiblePen(FPen);
    if (FGradient->GetVisible()) {
        // A visible gradient ends at the item's colour.
        FGradient->SetEndColor(Color);
        C->GetGradient()->Assign(FGradient);
    } else {
        C->Brush->SetColor(Color);
    }
    // With no pen, the fill rectangle grows by one pixel right and down. With a pen, it shrinks by
    // the pen width on every side, so R 10..30 with width 1 gives 11..29.
    if (C->Pen->GetStyle() == psClear) {
        if (C->Brush->GetStyle() != bsClear) C->Rectangle(R.Left, R.Top, R.Right + 1, R.Bottom + 1);
    } else {
        // A default pen on a black brush equal to the panel's LegendColor turns white, so the
        // outline stays visible.
        if (DefaultPen && C->Brush->GetColor() == Panel->LegendColor &&
            C->Brush->GetColor() == clBlack)
            C->Pen->SetColor(clWhite);
        const Integer W = C->Pen->GetWidth();
        C->Rectangle(R.Left + W, R.Top + W, R.Right - W, R.Bottom - W);
    }
}

// Each property is registered with its getter and setter, with a default value where one is given.
void TLegendSymbol::Publish(TPublisher<TLegendSymbol>& P) {
    using T = TLegendSymbol;
    P.Property("Continuous", &T::GetContinuous, &T::SetContinuous).Default(false);
    P.Property("DefaultPen", &T::GetDefaultPen, &T::SetDefaultPen).Default(true);
    P.Property("Emboss", &T::GetEmboss, &T::SetEmboss);
    P.Property("Gradient", &T::GetGradient, &T::SetGradient);
    P.Property("Pen", &T::GetPen, &T::SetPen);
    P.Property("Position", &T::GetPosition, &T::SetPosition).Default(spLeft);
    P.Property("Shadow", &T::GetShadow, &T::SetShadow);
    P.Property("Squared", &T::GetSquared, &T::SetSquared).Default(false);
    P.Property("Visible", &T::GetVisible, &T::SetVisible).Default(true);
    P.Property("Width", &T::GetWidth, &T::SetWidth).Default(20);
    P.Property("WidthUnits", &T::GetWidthUnits, &T::SetWidthUnits).Default(lcsPercent);
    P.Property("OnDraw", &T::OnDraw, &T::OnDraw);
}

// ---- TLegendTitle ------------------------------------------------------------------------------

TLegendTitle::TLegendTitle(TCustomZelPanel* APanel) : TZelShape(APanel), FText(new TStringList()) {
    // Any change to the text lines repaints.
    FText->OnChange = TNotifyEvent::Method<&TLegendTitle::TextChanged>(this);
    InitTransparent(true);
    // The panel's AutoRepaint is off while the bold font is set, so construction triggers no
    // repaint; the old value is restored after.
    const bool OldRepaint = APanel != nullptr && APanel->AutoRepaint;
    if (APanel != nullptr) APanel->AutoRepaint = false;
    GetFont()->SetStyle(TFontStyles{fsBold});
    // Bold is also recorded as the font's default style.
    GetFont()->DefaultStyle = TFontStyles{fsBold};
    if (APanel != nullptr) APanel->AutoRepaint = OldRepaint;
    // The shadow starts with InitShadow's colour and size 2.
    InitShadow(GetShadow());
}

TLegendTitle::~TLegendTitle() {
    delete FText;
}

void TLegendTitle::InitShadow(TZelShadow* AShadow) {
    AShadow->InitValues(AShadow->GetVisible(), static_cast<TColor>(0xC0C0C0), 2);
}

void TLegendTitle::InitEmboss(TZelEmboss* AEmboss) {
    // The emboss takes the shadow's start values; the qualified call bypasses any override of
    // InitShadow.
    TLegendTitle::InitShadow(AEmboss);
}

void TLegendTitle::TextChanged(TObject* Sender) {
    (void)Sender;
    Repaint();
}

void TLegendTitle::Assign(TPersistent* Source) {
    // Text and alignment are copied only from another legend title; the base shape part is copied
    // from any source.
    if (auto* S = dynamic_cast<TLegendTitle*>(Source)) {
        SetText(S->FText);
        FTextAlignment = S->FTextAlignment;
    }
    TZelShape::Assign(Source);
}

TStrings* TLegendTitle::GetText() const {
    return FText;
}

// The lines are copied, so Value stays owned by the caller.
void TLegendTitle::SetText(TStrings* Value) {
    FText->Assign(Value);
    Repaint();
}

void TLegendTitle::SetTextAlignment(TAlignment Value) {
    if (FTextAlignment == Value) return;
    FTextAlignment = Value;
    Repaint();
}

String TLegendTitle::Caption() const {
    // The first line, or empty when there are no lines.
    return FText->Count() > 0 ? FText->Get(0) : String();
}

void TLegendTitle::SetCaption(const String& Value) {
    // Clear and Add give one change notification. An empty Value leaves no lines, so Caption then
    // reads empty.
    FText->BeginUpdate();
    FText->Clear();
    if (!Value.empty()) FText->Add(Value);
    FText->EndUpdate();
}

// Height is the line count times the font height; an opaque title adds 2 plus twice the pen width.
// Two lines of 14 pixels with a 1-pixel pen give 32. The result is kept in Height for
// CalcShapeBounds.
Integer TLegendTitle::CalcHeight() {
    TCanvas3D* C = FParentChart->Canvas();
    C->AssignFont(GetFont());
    Height = FText->Count() * C->GetFontHeight();
    if (!GetTransparent()) {
        Height += 2;
        if (GetPen()->Visible()) Height += 2 * GetPen()->GetWidth();
    }
    return Height;
}

Integer TLegendTitle::TotalWidth() {
    TCanvas3D* C = FParentChart->Canvas();
    C->AssignFont(GetFont());
    Integer W = 0;
    for (Integer I = 0; I < FText->Count(); ++I) W = std::max(W, C->TextWidth(FText->Get(I)));
    // One "W" width pads the widest line, and DrawText puts half of it on the left.
    W += C->TextWidth("W");
    // Only opaque titles add the pen, shadow and emboss widths.
    if (!GetTransparent()) {
        if (GetPen()->Visible()) W += 2 * GetPen()->GetWidth();
        if (GetShadow()->GetVisible()) W += GetShadow()->GetHorizSize();
        if (HasEmboss() && GetEmboss()->GetVisible()) W += GetEmboss()->GetHorizSize();
    }
    return W;
}

// The shape starts 2 pixels inside R and is Height tall, from the last CalcHeight. Transparent
// titles skip the effect adjustments.
void TLegendTitle::CalcShapeBounds(const TRect& R) {
    ShapeBounds = TRect{R.Left + 2, R.Top + 2, R.Right - 2, R.Top + 2 + Height};
    if (GetTransparent()) return;
    // A positive horizontal shadow narrows the box from the right. A negative one moves the left
    // edge right, so H = -3 gives Left + 3. A negative vertical shadow moves the top down.
    if (GetShadow()->GetVisible()) {
        const Integer H = GetShadow()->GetHorizSize();
        if (H > 0)
            ShapeBounds.Right -= H;
        else
            ShapeBounds.Left -= H;
        const Integer V = GetShadow()->GetVertSize();
        if (V < 0) ShapeBounds.Top -= V;
    }
    // The emboss mirrors the shadow horizontally.
    if (HasEmboss() && GetEmboss()->GetVisible()) {
        const Integer H = GetEmboss()->GetHorizSize();
        if (H > 0)
            ShapeBounds.Left -= H;
        else
            ShapeBounds.Right -= H;
        // The emboss' vertical size lifts the bottom edge when it reaches above the box.
        const Integer V = GetEmboss()->GetVertSize();
        if (V < 0) ShapeBounds.Bottom += V;
    }
}

void TLegendTitle::DrawText() {
    TCanvas3D* C = FParentChart->Canvas();
    C->AssignFont(GetFont());
    // Lines are drawn from their own X with a transparent background.
    C->SetTextAlign(0);
    C->SetBackMode(cbmTransparent);
    const Integer F = C->GetFontHeight();
    const Integer WW = C->TextWidth("W");
    // Left alignment starts half a "W" inside the shape.
    const Integer X = ShapeBounds.Left + WW / 2;
    if (GetTextFormat() == ttfHtml) {
        // An HTML title always starts at the left.
        String All;
        for (Integer I = 0; I < FText->Count(); ++I) {
            if (I > 0) All += "\r\n";
            All += FText->Get(I);
        }
        C->TextOut(X, ShapeBounds.Top + 1, All, true);
        return;
    }
    for (Integer I = 0; I < FText->Count(); ++I) {
        const String& Line = FText->Get(I);
        // Each line sits one font height below the previous one, starting at Top + 1.
        const Integer Y = ShapeBounds.Top + 1 + F * I;
        Integer TX = X;
        // Right alignment ends half a "W" inside the right edge; centre alignment centres on the
        // shape's midpoint.
        if (FTextAlignment == taRightJustify)
            TX = ShapeBounds.Right - C->TextWidth(Line) - WW / 2;
        else if (FTextAlignment == taCenter)
            TX = (ShapeBounds.Left + ShapeBounds.Right) / 2 - C->TextWidth(Line) / 2;
        C->TextOut(TX, Y, Line);
    }
}

void TLegendTitle::Publish(TPublisher<TLegendTitle>& P) {
    using T = TLegendTitle;
    P.Property("Text", &T::GetText, &T::SetText);
    P.Property("TextAlignment", &T::GetTextAlignment, &T::SetTextAlignment)
        .Default(taLeftJustify);
    P.Property("TextFormat", &T::GetTextFormat, &T::SetTextFormat).Default(ttfNormal);
    P.Property("Transparency", &T::GetTransparency, &T::SetTransparency).Default(0);
    P.Property("Transparent", &T::GetTransparent, &T::SetTransparent).Default(true);
}

// ---- TLegendItem and TLegendItems --------------------------------------------------------------

TLegendItem::~TLegendItem() {
    // Deletes the lazily created font, which is null when it was never created.
    delete FFont;
}

// Any item edit marks the whole item list custom, and moves also mark custom positions. Without a
// legend, nothing happens.
void TLegendItem::SetCustom(bool Position) {
    if (Legend == nullptr) return;
    Legend->Items()->Custom = true;
    if (Position) Legend->Items()->CustomPosition = true;
    Legend->Repaint();
}

// Align and text edits call SetCustom(false), while Left and Top call SetCustom(true); each acts
// only on a real change.
void TLegendItem::SetAlign(Integer Value) {
    if (FAlign == Value) return;
    FAlign = Value;
    SetCustom(false);
}

void TLegendItem::SetText(const String& Value) {
    if (FText == Value) return;
    FText = Value;
    SetCustom(false);
}

void TLegendItem::SetText2(const String& Value) {
    if (FText2 == Value) return;
    FText2 = Value;
    SetCustom(false);
}

void TLegendItem::SetLeft(Integer Value) {
    if (FLeft == Value) return;
    FLeft = Value;
    SetCustom(true);
}

void TLegendItem::SetTop(Integer Value) {
    if (FTop == Value) return;
    FTop = Value;
    SetCustom(true);
}

TZelFont* TLegendItem::GetFont() {
    // The font is created on first use. With a legend it copies the legend font and reports
    // changes to the legend's CanvasChanged; without one it notifies nobody.
    if (FFont == nullptr) {
        if (Legend != nullptr) {
            FFont = new TZelFont(TNotifyEvent::Method<&TZelCustomShapeBrushPen::CanvasChanged>(
                static_cast<TZelCustomShapeBrushPen*>(Legend)));
            FFont->Assign(Legend->GetFont());
        } else {
            FFont = new TZelFont(TNotifyEvent());
        }
    }
    return FFont;
}

void TLegendItem::SetFont(TZelFont* Value) {
    // A null value deletes the item's own font, so the next GetFont copies the legend font again.
    if (Value == nullptr) {
        delete FFont;
        FFont = nullptr;
    } else {
        GetFont()->Assign(Value);
    }
    if (Legend != nullptr) Legend->Repaint();
}

void TLegendItem::Publish(TPublisher<TLegendItem>& P) {
    using T = TLegendItem;
    P.Property("Align", &T::GetAlign, &T::SetAlign);
    P.Property("Font", &T::GetFont, &T::SetFont);
    P.Property("Left", &T::GetLeft, &T::SetLeft);
    P.Property("Text", &T::GetText, &T::SetText);
    P.Property("Text2", &T::GetText2, &T::SetText2);
    P.Property("Top", &T::GetTop, &T::SetTop);
}

TLegendItem* TLegendItems::Get(Integer Index) {
    // A negative index throws EListError. A larger one grows the list with empty slots and creates
    // the item on first access; Get(3) on an empty list makes four slots and one item.
    if (Index < 0) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    if (static_cast<size_t>(Index) >= FItems.size()) FItems.resize(size_t(Index) + 1, nullptr);
    TLegendItem*& I = FItems[size_t(Index)];
    if (I == nullptr) I = new TLegendItem(Legend);
    return I;
}

void TLegendItems::ClearItems() {
    for (TLegendItem* I : FItems) delete I;
    FItems.clear();
}

void TLegendItems::Clear() {
    ClearItems();
    if (Legend != nullptr) Legend->Repaint();
}

void TLegendItems::SetCustom(bool Value) {
    // Assigns even an unchanged value and repaints.
    Custom = Value;
    if (Legend != nullptr) Legend->Repaint();
}

void TLegendItems::SetCustomPosition(bool Value) {
    CustomPosition = Value;
    if (Legend != nullptr) Legend->Repaint();
}

// ---- TCustomChartLegend: settings --------------------------------------------------------------

TCustomChartLegend::TCustomChartLegend(TCustomZelPanel* APanel) : TZelCustomShapePosition(APanel) {
    FSymbol = new TLegendSymbol(APanel);
    // The symbol reads the item height through this callback, so a squared symbol follows
    // CalcItemHeight.
    FSymbol->GetItemHeight = [this] { return CalcItemHeight(); };
    // Dividing-line changes repaint the panel; without a panel they notify nobody.
    FDividingLines = new TChartHiddenPen(
        APanel != nullptr ? TNotifyEvent::Method<&TCustomZelPanel::CanvasChanged>(APanel)
                          : TNotifyEvent());
    FItems = new TLegendItems(this);
    // The gradient runs right to left from 0xC0C0C0 to white, and its default values are set equal
    // to these.
    TZelGradient* G = GetGradient();
    G->SetDirection(gdRightLeft);
    G->DefaultDirection = gdRightLeft;
    G->SetStartColor(static_cast<TColor>(0xC0C0C0));
    G->DefaultStartColor = static_cast<TColor>(0xC0C0C0);
    G->SetEndColor(clWhite);
    G->DefaultEndColor = clWhite;
}

TCustomChartLegend::~TCustomChartLegend() {
    delete FItems;
    delete FTitle;
    delete FSymbol;
    delete FDividingLines;
}

TCustomAxisPanel* TCustomChartLegend::Chart() const {
    // Null when the parent is not an axis panel; methods needing series then return early or
    // empty.
    return dynamic_cast<TCustomAxisPanel*>(FParentChart);
}

void TCustomChartLegend::SetBool(bool& Field, bool Value) {
    // With a parent chart, the value goes through its property setter; otherwise it is stored
    // directly.
    if (FParentChart != nullptr)
        FParentChart->SetBooleanProperty(Field, Value);
    else
        Field = Value;
}

void TCustomChartLegend::SetInt(Integer& Field, Integer Value) {
    if (FParentChart != nullptr)
        FParentChart->SetIntegerProperty(Field, Value);
    else
        Field = Value;
}

void TCustomChartLegend::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TCustomChartLegend*>(Source)) {
        FAlignment = S->FAlignment;
        FCheckBoxes = S->FCheckBoxes;
        FCheckBoxesStyle = S->FCheckBoxesStyle;
        FCurrentPage = S->FCurrentPage;
        FDividingLines->Assign(S->FDividingLines);
        FFirstValue = S->FFirstValue;
        FFontSeriesColor = S->FFontSeriesColor;
        FHorizMargin = S->FHorizMargin;
        FInverted = S->FInverted;
        FLeftPercent = S->FLeftPercent;
        FLegendStyle = S->FLegendStyle;
        FMaxNumRows = S->FMaxNumRows;
        FPositionUnits = S->FPositionUnits;
        FResizeChart = S->FResizeChart;
        FSymbol->Assign(S->FSymbol);
        FTextStyle = S->FTextStyle;
        // A source with no title deletes this legend's title; otherwise its title is copied into
        // this one.
        SetTitle(S->FTitle);
        FTopPos = S->FTopPos;
        FTopPercent = S->FTopPercent;
        FVertMargin = S->FVertMargin;
        FVertSpacing = S->FVertSpacing;
    }
    TZelCustomShapePosition::Assign(Source);
}

void TCustomChartLegend::SetAlignment(TLegendAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Repaint();
}

void TCustomChartLegend::SetPositionUnits(TZelUnits Value) {
    if (FPositionUnits == Value) return;
    FPositionUnits = Value;
    Repaint();
}

void TCustomChartLegend::SetTextStyle(TLegendTextStyle Value) {
    if (FTextStyle == Value) return;
    FTextStyle = Value;
    Repaint();
}

bool TCustomChartLegend::IsLegendStyleStored() const {
    // Stored only when it differs from MadeStyle.
    return FLegendStyle != MadeStyle;
}

void TCustomChartLegend::SetLegendStyle(TLegendStyle Value) {
    if (FLegendStyle == Value) return;
    FLegendStyle = Value;
    // The internal style is recomputed before the repaint.
    CalcLegendStyle();
    Repaint();
}

void TCustomChartLegend::SetCheckBoxesStyle(TCheckBoxesStyle Value) {
    if (FCheckBoxesStyle == Value) return;
    FCheckBoxesStyle = Value;
    // Switching to radio keeps only the first active series shown in the legend active. With three
    // such series, the second and third become inactive.
    if (Value == cbsRadio) {
        if (TCustomAxisPanel* Ch = Chart()) {
            bool First = true;
            for (Integer I = 0; I < Ch->SeriesCount(); ++I) {
                TChartSeries* S = Ch->GetSeries(I);
                if (!S->GetActive() || !S->GetShowInLegend()) continue;
                if (First)
                    First = false;
                else
                    S->SetActive(false);
            }
        }
    }
    Repaint();
}

void TCustomChartLegend::SetFirstValue(Integer Value) {
    // A negative value throws LegendException; others go through SetInt.
    if (Value < 0) throw LegendException(ZelMsg_LegendFirstValue);
    SetInt(FFirstValue, Value);
}

void TCustomChartLegend::SetSeries(TChartSeries* Value) {
    // Only a series of the legend's own chart: its chart forgets it here when it leaves or is
    // freed, where a series of another chart would go unnoticed.
    if (Value != nullptr && static_cast<TCustomZelPanel*>(Value->ParentChart()) != FParentChart)
        throw LegendException("Cannot list the values of series " +
                              (Value->GetName().empty() ? Value->ClassName() : Value->GetName()) +
                              ": a legend lists only series of its own chart");
    FSeries = Value;
    Repaint();
}

TLegendTitle* TCustomChartLegend::GetTitle() {
    // Created on first request and deleted by the legend's destructor.
    if (FTitle == nullptr) FTitle = new TLegendTitle(FParentChart);
    return FTitle;
}

void TCustomChartLegend::SetTitle(TLegendTitle* Value) {
    if (Value == nullptr) {
        delete FTitle;
        FTitle = nullptr;
    } else {
        GetTitle()->Assign(Value);
    }
}

// A hidden legend never draws. With checkboxes it always draws, so inactive series can be switched
// back on. Otherwise it needs an axis panel with an active series.
bool TCustomChartLegend::ShouldDraw() const {
    if (!GetVisible()) return false;
    if (HasCheckBoxes()) return true;
    TCustomAxisPanel* Ch = Chart();
    return Ch != nullptr && Ch->CountActiveSeries() > 0;
}

void TCustomChartLegend::CalcLegendStyle() {
    // A fixed style is used as it is. lsAuto lists values when there are no checkboxes and fewer
    // than two active series, and series otherwise; one active series without checkboxes gives
    // lsValues.
    if (FLegendStyle != lsAuto) {
        InternalLegendStyle = FLegendStyle;
        return;
    }
    TCustomAxisPanel* Ch = Chart();
    const Integer Active = Ch != nullptr ? Ch->CountActiveSeries() : 0;
    InternalLegendStyle = !FCheckBoxes && Active < 2 ? lsValues : lsSeries;
}

TChartSeries* TCustomChartLegend::GetLegendSeries() const {
    // An explicit series comes first, then the chart's GetASeries if shown in the legend, then the
    // first active series shown. Failing those, the GetASeries result is returned even when hidden
    // or null.
    if (FSeries != nullptr) return FSeries;
    auto* Ch = dynamic_cast<TCustomChart*>(FParentChart);
    if (Ch == nullptr) return nullptr;
    TChartSeries* Result = Ch->GetASeries();
    if (Result != nullptr && Result->GetShowInLegend()) return Result;
    for (Integer I = 0; I < Ch->SeriesCount(); ++I) {
        TChartSeries* S = Ch->GetSeries(I);
        if (S->GetActive() && S->GetShowInLegend()) return S;
    }
    return Result;
}

String TCustomChartLegend::FormattedValue(TChartSeries* ASeries, Integer ValueIndex) {
    // A null series or index -1 gives empty text. Line separators become spaces, so each value
    // stays on one line.
    if (ASeries == nullptr || ValueIndex == -1) return String();
    String S = ASeries->LegendString(ValueIndex, FTextStyle);
    for (char& Ch : S)
        if (Ch == ZelLineSeparator) Ch = ' ';
    return S;
}

String TCustomChartLegend::FormattedLegend(Integer Index) {
    TCustomAxisPanel* Ch = Chart();
    if (Ch == nullptr) return String();
    switch (InternalLegendStyle) {
    case lsSeries:
    // lsAuto is read as lsSeries.
    case lsAuto:
        return Ch->SeriesTitleLegend(Index, !FCheckBoxes);
    case lsValues:
        return Ch->FormattedValueLegend(GetLegendSeries(), Index);
    case lsLastValues: {
        // Shows the last legend item of the Index-th series in the legend.
        TChartSeries* S = Ch->SeriesLegend(Index, !FCheckBoxes);
        if (S == nullptr) return String();
        return Ch->FormattedValueLegend(S, S->CountLegendItems() - 1);
    }
    case lsSeriesGroups:
        // An out-of-range group index gives empty text.
        if (Index >= 0 && Index < Ch->GetSeriesGroups()->Count())
            return Ch->GetSeriesGroups()->Get(Index)->GetName();
        return String();
    }
    return String();
}

void TCustomChartLegend::PrepareSymbolPen() {
    if (FParentChart == nullptr) return;
    // DefaultPen clears both pens; otherwise the symbol's pen is set on both.
    TChartPen* P = FSymbol->DefaultPen ? nullptr : FSymbol->GetPen();
    FParentChart->LegendPen = P;
    if (TCustomAxisPanel* Ch = Chart()) Ch->LegendSymbolPen = P;
}

bool TCustomChartLegend::DoMouseDown(Integer X, Integer Y, Integer Index) {
    (void)X, (void)Y;
    // Returns true when the click was handled, meaning checkboxes are on and an item was hit.
    if (!HasCheckBoxes() || Index == -1) return false;
    TCustomAxisPanel* Ch = Chart();
    if (Ch == nullptr) return false;
    if (InternalLegendStyle == lsSeriesGroups) {
        TSeriesGroups* G = Ch->GetSeriesGroups();
        if (FCheckBoxesStyle == cbsCheck) {
            if (Index < G->Count()) {
                TSeriesGroup* Gr = G->Get(Index);
                // Check style toggles a group: gaNo becomes gaYes, and any other state becomes
                // gaNo. Radio style makes only the clicked group gaYes.
                Gr->SetActive(Gr->GetActive() == gaNo ? gaYes : gaNo);
            }
        } else {
            for (Integer I = 0; I < G->Count(); ++I) G->Get(I)->SetActive(I == Index ? gaYes : gaNo);
        }
        return true;
    }
    if (FCheckBoxesStyle == cbsCheck) {
        // For series, check style toggles the clicked one. Radio style walks legend indexes up to
        // SeriesCount and activates only the series at the clicked index.
        if (TChartSeries* S = Ch->SeriesLegend(Index, false)) S->SetActive(!S->GetActive());
    } else {
        for (Integer I = 0; I < Ch->SeriesCount(); ++I)
            if (TChartSeries* S = Ch->SeriesLegend(I, false)) S->SetActive(I == Index);
    }
    return true;
}

// Publishes nothing; TChartLegend publishes the properties.
void TCustomChartLegend::Publish(TPublisher<TCustomChartLegend>& P) {
    (void)P;
}

void TChartLegend::Publish(TPublisher<TChartLegend>& P) {
    using T = TChartLegend;
    P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Default(laRight);
    P.Property("CheckBoxes", &T::GetCheckBoxes, &T::SetCheckBoxes).Default(false);
    P.Property("CheckBoxesStyle", &T::GetCheckBoxesStyle, &T::SetCheckBoxesStyle)
        .Default(cbsCheck);
    P.Property("ColorWidth", &T::GetColorWidth, &T::SetColorWidth).Default(20);
    P.Property("CurrentPage", &T::GetCurrentPage, &T::SetCurrentPage).Default(true);
    P.Property("DividingLines", &T::GetDividingLines, &T::SetDividingLines);
    P.Property("FirstValue", &T::GetFirstValue, &T::SetFirstValue).Default(0);
    P.Property("FontSeriesColor", &T::GetFontSeriesColor, &T::SetFontSeriesColor)
        .Default(false);
    P.Property("Frame", &T::GetFrame, &T::SetFrame);
    P.Property("HorizMargin", &T::GetHorizMargin, &T::SetHorizMargin).Default(0);
    P.Property("Inverted", &T::GetInverted, &T::SetInverted).Default(false);
    P.Property("LeftPercent", &T::GetLeftPercent, &T::SetLeftPercent).Default(0);
    // LegendStyle is stored only as IsLegendStyleStored decides.
    P.Property("LegendStyle", &T::GetLegendStyle, &T::SetLegendStyle)
        .Default(lsAuto)
        .StoredBy<T>(&T::IsLegendStyleStored);
    P.Property("MaxNumRows", &T::GetMaxNumRows, &T::SetMaxNumRows).Default(0);
    P.Property("PositionUnits", &T::GetPositionUnits, &T::SetPositionUnits).Default(muPixels);
    P.Property("ResizeChart", &T::GetResizeChart, &T::SetResizeChart).Default(true);
    P.Property("Symbol", &T::GetSymbol, &T::SetSymbol);
    P.Property("TextStyle", &T::GetTextStyle, &T::SetTextStyle).Default(ltsLeftValue);
    P.Property("TextSymbolGap", &T::GetTextSymbolGap, &T::SetTextSymbolGap).Default(2);
    P.Property("Title", &T::GetTitle, &T::SetTitle).StoredBy<T>(&T::HasTitle);
    P.Property("TopPercent", &T::GetTopPercent, &T::SetTopPercent).Default(0);
    P.Property("TopPos", &T::GetTopPos, &T::SetTopPos).Default(10);
    P.Property("VertMargin", &T::GetVertMargin, &T::SetVertMargin).Default(0);
    P.Property("VertSpacing", &T::GetVertSpacing, &T::SetVertSpacing).Default(0);
    P.Property("Bevel", &T::GetBevel, &T::SetBevel).Default(bvNone);
    P.Property("BevelWidth", &T::GetBevelWidth, &T::SetBevelWidth).Default(2);
    P.Property("Brush", &T::GetBrush, &T::SetBrush);
    P.Property("Color", &T::GetColor, &T::SetColor, TypeInfoTColor()).Default(clWhite);
    P.Property("Emboss", &T::GetEmboss, &T::SetEmboss).StoredBy<T>(&T::HasEmboss);
    P.Property("Font", &T::GetFont, &T::SetFont);
    P.Property("Gradient", &T::GetGradient, &T::SetGradient).StoredBy<T>(&T::HasGradient);
    P.Property("Picture", &T::GetPicture, &T::SetPicture).StoredBy<T>(&T::HasPicture);
    P.Property("RoundSize", &T::GetRoundSize, &T::SetRoundSize).Default(16);
    P.Property("Shadow", &T::GetShadow, &T::SetShadow);
    P.Property("ShapeStyle", &T::GetShapeStyle, &T::SetShapeStyle).Default(fosRectangle);
    P.Property("TextFormat", &T::GetTextFormat, &T::SetTextFormat).Default(ttfNormal);
    P.Property("Transparency", &T::GetTransparency, &T::SetTransparency).Default(0);
    P.Property("Transparent", &T::GetTransparent, &T::SetTransparent)
        .StoredBy<T>(&T::IsTransparentStored);
}

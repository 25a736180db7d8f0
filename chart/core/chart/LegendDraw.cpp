// The legend's layout and drawing, and its hit test.
#include "chart/core/Chart.h"
#include "chart/core/procs/Utils.h"

#include <array>
#include <cstdlib>

// Values of one drawing of the legend.
struct TCustomChartLegend::TLayout {
    // The chart being drawn on. DrawLegend returns before any drawing when it is null, so every
    // method that receives a TLayout can use it without checking.
    TCustomAxisPanel* Chart = nullptr;
    TCanvas3D* C = nullptr;
    // Border thickness used throughout the layout. It is the pen width when the pen is visible,
    // but a bevel other than bvNone replaces it with the bevel width.
    Integer FrameWidth = 0;
    Integer SpaceWidth = 0;
    Integer ItemHeight = 0;
    // Sum of the measured column widths from MaxColumnsWidth. It sets the column pitch in DrawItem
    // and places the symbol when the symbol is not on the left.
    Integer MaxTextWidth = 0;
    // X of the first text column, set by SetItemPositions. DrawItem adds a column offset to it in
    // horizontal legends.
    Integer XText = 0;
    // X of the symbol, set and shifted the same way as XText.
    Integer XColor = 0;
    Integer CheckBoxX = 0;
    // A tenth of ItemHeight, rounded. It pads the block of rows above and below, so with
    // ItemHeight 20 it is 2.
    Integer RowMargin = 0;
    bool Paged = false;
    TChartSeries* LegendSeries = nullptr;
    // One entry per listed item, in display order, so an inverted legend stores the last item
    // first. Each entry holds up to two column strings.
    std::vector<std::array<String, 2>> Texts;
};

// ---- Chart side of the legend ------------------------------------------------------------------

String TCustomChart::InternalFormattedLegend(TCustomChartLegend* ALegend, Integer Index) {
    // The legend formats the text first; an assigned OnGetLegendText handler may then rewrite
    // Result through its reference parameter.
    String Result = ALegend->FormattedLegend(Index);
    if (OnGetLegendText.Assigned()) OnGetLegendText(this, ALegend->InternalLegendStyle, Index, Result);
    return Result;
}

String TCustomChart::FormattedValueLegend(TChartSeries* ASeries, Integer ValueIndex) {
    // A null series yields an empty string instead of reaching the legend's formatter.
    if (ASeries == nullptr) return String();
    return FLegend->FormattedValue(ASeries, ValueIndex);
}

void TCustomChart::DrawLegendShape(const TRect& Rect) {
    // The symbol takes the canvas brush's current colour, so the brush must be set before this
    // call.
    FLegend->GetSymbol()->Draw(Canvas()->Brush->GetColor(), Rect);
}

// ---- Measures ----------------------------------------------------------------------------------

Integer TCustomChartLegend::CalcItemHeight() {
    // Reads the height of the canvas's current font, so callers assign the legend font first, as
    // DrawLegend and Clicked do. For example, font 13 with check boxes gives 17; adding
    // FVertSpacing 2 gives 19; a 1-pixel dividing line in a vertical legend gives 20.
    if (FParentChart == nullptr) return 0;
    Integer H = FParentChart->Canvas()->GetFontHeight();
    if (HasCheckBoxes()) H = std::max(H, Integer(17));
    H += FVertSpacing;
    if (Vertical() && FDividingLines->Visible()) H += FDividingLines->GetWidth();
    return H;
}

Integer TCustomChartLegend::FirstItemTop() {
    // Starts at the shape top and adds half the frame pen. When a title is shown, it adds the
    // title height plus 2 and, for an opaque title, the absolute shadow and emboss depths. It
    // depends on TitleShown and the title height set in DrawLegend, so Clicked gets the values
    // from the last drawing.
    Integer Result = ShapeBounds.Top;
    if (GetPen()->Visible()) Result += GetPen()->GetWidth() / 2;
    if (TitleShown && FTitle != nullptr) {
        Result += FTitle->Height + 2;
        if (!FTitle->GetTransparent()) {
            if (FTitle->GetShadow()->GetVisible())
                Result += std::abs(FTitle->GetShadow()->GetVertSize());
            if (FTitle->HasEmboss() && FTitle->GetEmboss()->GetVisible())
                Result += std::abs(FTitle->GetEmboss()->GetVertSize());
        }
    }
    return Result;
}

Integer TCustomChartLegend::CalcMaxItems(TLayout& L, Integer Start, Integer Size) {
    TCustomAxisPanel* Ch = L.Chart;
    // Guards the divisions below against a zero or negative item size.
    if (Size <= 0) return 0;
    if (Vertical()) {
        if (Ch->ChartRect.Bottom <= Start) return 0;
        // Counts the whole items that fit between Start and the chart's bottom, less the frame.
        // For example, ChartRect.Top 10, ChartHeight 300, FrameWidth 2, Start 40 and Size 20 give
        // 268/20 = 13, capped by TotalLegendItems.
        return std::min((Ch->ChartHeight - L.FrameWidth - Start + Ch->ChartRect.Top) / Size,
                        TotalLegendItems);
    }
    if (Ch->ChartRect.Right <= Start) return 0;
    // Counts the whole item widths that fit from Start across the chart width, capped by the item
    // count.
    return std::min((Ch->ChartWidth - Start) / Size, TotalLegendItems);
}

void TCustomChartLegend::FillTexts(TLayout& L) {
    // Item count from FFirstValue to LastValue, or 0 when LastValue lies below FFirstValue. The
    // loop below then does not run.
    const Integer N = std::max(LastValue - FFirstValue + 1, Integer(0));
    L.Texts.assign(size_t(N), {});
    // A TCustomChart formats through InternalFormattedLegend so that OnGetLegendText applies.
    // Other panels use the legend's own formatter.
    auto* Ch = dynamic_cast<TCustomChart*>(L.Chart);
    for (Integer T = FFirstValue; T <= LastValue; ++T) {
        // P is the display slot: inverted legends put LastValue in slot 0, and others count up
        // from FFirstValue.
        const Integer P = FInverted ? LastValue - T : T - FFirstValue;
        String Text = Ch != nullptr ? Ch->InternalFormattedLegend(this, T) : FormattedLegend(T);
        Integer Col = 0;
        size_t Pos;
        // Splits on ZelColumnSeparator into at most two columns. "A<sep>B" gives {"A","B"}, while
        // "A<sep>B<sep>C" gives {"A","B"} and drops "C" because the loop stops at Col 2. A text
        // without a separator fills only column 0.
        while (Col < 2 && (Pos = Text.find(ZelColumnSeparator)) != String::npos) {
            L.Texts[size_t(P)][size_t(Col++)] = Text.substr(0, Pos);
            Text = Text.substr(Pos + 1);
        }
        if (Col < 2 && !Text.empty()) L.Texts[size_t(P)][size_t(Col)] = Text;
    }
}

Integer TCustomChartLegend::MaxColumnsWidth(TLayout& L) {
    const bool Html = GetTextFormat() == ttfHtml;
    Integer Result = 0;
    for (Integer Col = 0; Col < 2; ++Col) {
        // ColumnWidths outlives this call; DrawItem uses it to align and advance each column.
        ColumnWidths[Col] = 0;
        for (Integer P = 0; P < static_cast<Integer>(L.Texts.size()); ++P) {
            String Text;
            // Custom items are measured from their own texts, indexed by display slot. The filled
            // texts are used otherwise.
            if (FItems->Custom && P < FItems->Count())
                Text = Col == 0 ? FItems->Get(P)->GetText() : FItems->Get(P)->GetText2();
            else
                Text = L.Texts[size_t(P)][size_t(Col)];
            if (Text.empty()) continue;
            Integer W = L.C->TextWidth(Text);
            if (Html) {
                Integer Lines = 0;
                // HTML text is measured by MultiLineTextWidth, replacing the plain width taken
                // above.
                W = L.Chart->MultiLineTextWidth(Text, Lines, true);
            }
            ColumnWidths[Col] = std::max(ColumnWidths[Col], TextSymbolGap + W);
        }
        // Only non-empty columns add to the total. For example, a widest column-0 text of 50 with
        // gap 4 gives 54, and with a space width of 3 the total becomes 56.
        if (ColumnWidths[Col] > 0) Result += L.SpaceWidth + ColumnWidths[Col] - 1;
    }
    return Result;
}

void TCustomChartLegend::SetItemPositions(TLayout& L, Integer X) {
    // Items start 6 pixels plus half the frame in from X.
    X += 6 + L.FrameWidth / 2;
    if (FSymbol->GetVisible() && FSymbol->GetPosition() == spLeft) {
        L.XColor = X;
        // With the symbol on the left, text follows the symbol's width plus 4 and the gap.
        L.XText = L.XColor + SymbolPixelWidth + 4 + TextSymbolGap;
        if (FSymbol->GetShadow()->GetVisible()) {
            const Integer S = std::abs(FSymbol->GetShadow()->GetHorizSize());
            // A horizontal symbol shadow pushes the text right by its size. A shadow to the left
            // also moves the symbol right so the shadow stays inside the frame.
            if (S != 0) {
                L.XText += S;
                if (FSymbol->GetShadow()->GetHorizSize() < 0) L.XColor += S;
            }
        }
    } else {
        // Without a visible symbol, the text is nudged 2 further right. The symbol position is
        // then set after the full text width either way.
        if (!FSymbol->GetVisible()) X += 2;
        L.XText = X;
        L.XColor = L.XText + L.MaxTextWidth + TextSymbolGap;
    }
}

// ---- Drawing -----------------------------------------------------------------------------------

void TCustomChartLegend::DrawLegend() {
    TLayout L;
    L.Chart = Chart();
    if (L.Chart == nullptr) return;
    TCustomAxisPanel* Ch = L.Chart;
    auto* Chart = dynamic_cast<TCustomChart*>(Ch);
    TCanvas3D* C = L.C = Ch->Canvas();
    // Paired with the EndEntity at the end. No return follows this point, so the pair always
    // closes.
    C->BeginEntity("Legend", nullptr);
    // Sets InternalLegendStyle, which decides the counting, formatting and symbol drawing below.
    CalcLegendStyle();
    L.FrameWidth = GetPen()->Visible() ? GetPen()->GetWidth() : 0;
    if (GetBevel() != bvNone) L.FrameWidth = GetBevelWidth();

    if (FCustomPosition && FPositionUnits == muPercent) {
        const Integer W = ShapeBounds.Right - ShapeBounds.Left;
        const Integer H = ShapeBounds.Bottom - ShapeBounds.Top;
        // A percent position keeps the previous size and moves the top-left corner. For example,
        // FLeftPercent 10 on a 500-wide chart gives Left 50.
        ShapeBounds.Left = static_cast<Integer>(Round(FLeftPercent * Ch->GetWidth() * 0.01));
        ShapeBounds.Top = static_cast<Integer>(Round(FTopPercent * Ch->GetHeight() * 0.01));
        ShapeBounds.Right = ShapeBounds.Left + W;
        ShapeBounds.Bottom = ShapeBounds.Top + H;
    }
    const TPoint Offset{Ch->ChartBounds.Left, Ch->ChartBounds.Top};
    // Custom positions are kept relative to ChartBounds. They are shifted into canvas coordinates
    // here and shifted back at the end of the method.
    if (FCustomPosition) OffsetRect(ShapeBounds, Offset.X, Offset.Y);

    // Paging: a value legend lists the current page.
    TChartPage* Pages = Ch->GetPages();
    // Only a value legend that follows the current page is paged; its first value tracks the
    // page's first index. With paging on but not followed, the first value resets to 0.
    L.Paged = InternalLegendStyle == lsValues && FCurrentPage && Pages->MaxPointsPerPage() > 0;
    if (L.Paged)
        SetFirstValue(std::max(Pages->FirstValueIndex(), Integer(0)));
    else if (Pages->MaxPointsPerPage() > 0)
        SetFirstValue(0);

    // Count.
    if (FItems->Custom) {
        TotalLegendItems = FItems->Count();
    } else {
        switch (InternalLegendStyle) {
        case lsSeriesGroups:
            TotalLegendItems = Ch->GetSeriesGroups()->Count();
            break;
        case lsValues: {
            TChartSeries* S = GetLegendSeries();
            // A values legend counts the legend series' items from FFirstValue on. A missing or
            // hidden series gives 0.
            TotalLegendItems =
                S != nullptr && S->GetShowInLegend() ? S->CountLegendItems() - FFirstValue : 0;
            break;
        }
        default: {
            Integer N = 0;
            for (Integer I = 0; I < Ch->SeriesCount(); ++I) {
                TChartSeries* S = Ch->GetSeries(I);
                // With check boxes, inactive series stay listed so they can be switched back on.
                if (S->GetShowInLegend() && (FCheckBoxes || S->GetActive())) ++N;
            }
            TotalLegendItems = N - FFirstValue;
        }
        }
    }
    // Clamps to 0 when FFirstValue exceeds the available items.
    TotalLegendItems = std::max(TotalLegendItems, Integer(0));
    if (L.Paged) TotalLegendItems = std::min(TotalLegendItems, Pages->MaxPointsPerPage());

    // Fonts and sizes.
    FParentChart->LegendColor = GetColor();
    Ch->LegendSymbolColor = GetColor();
    C->AssignFont(GetFont());
    // SpaceWidth is measured with the legend font just assigned; it separates the two text
    // columns.
    L.SpaceWidth = C->TextWidth(" ");
    L.ItemHeight = CalcItemHeight();
    // The title counts as shown only when it is visible and has at least one text line.
    TitleShown = FTitle != nullptr && FTitle->GetVisible() && FTitle->GetText()->Count() > 0;
    if (TitleShown) {
        FTitle->CalcHeight();
        // The legend font is assigned again so that the measuring below uses it.
        C->AssignFont(GetFont());
    }

    const bool IsVertical = Vertical();
    if (IsVertical) {
        if (!FCustomPosition) {
            Integer Extra = 0;
            // Extra reserves room for a chart shadow or emboss that reaches upward, at twice its
            // depth. When both are visible, the emboss value replaces the shadow's.
            if (Ch->GetShadow()->GetVisible() && Ch->GetShadow()->GetVertSize() < 0)
                Extra = -2 * Ch->GetShadow()->GetVertSize();
            if (Ch->GetEmboss()->GetVisible() && Ch->GetEmboss()->GetVertSize() < 0)
                Extra = -2 * Ch->GetEmboss()->GetVertSize();
            const TRect R = Ch->GetCustomChartRect() ? Ch->ChartRect : Ch->ChartBounds;
            // Places the top at FTopPos percent of the usable height. For example, FTopPos 0,
            // R.Top 10, Extra 0 and FrameWidth 2 give 11.
            ShapeBounds.Top = static_cast<Integer>(Round(FTopPos * (R.Bottom - R.Top - Extra) * 0.01)) +
                              R.Top + Extra + L.FrameWidth / 2;
        }
        NumCols = 1;
        // Must follow the top placement and TitleShown, since FirstItemTop reads both. Rows are
        // counted before texts are filled, so only the items that fit are formatted.
        NumRows = CalcMaxItems(L, FirstItemTop(), L.ItemHeight);
        if (FMaxNumRows != 0) NumRows = std::min(NumRows, FMaxNumRows);
        // LastValue marks the last listed item; with 30 items and 13 rows from 0, it is 12.
        LastValue = std::min(TotalLegendItems, NumRows) + FFirstValue - 1;
        FillTexts(L);
    } else {
        // A horizontal legend formats every item first, because the widest text decides how many
        // columns fit.
        LastValue = FFirstValue + TotalLegendItems - 1;
        FillTexts(L);
        L.MaxTextWidth = MaxColumnsWidth(L);
        SymbolPixelWidth = FSymbol->CalcWidth(L.MaxTextWidth);
        if (!FCustomPosition) {
            if (FAlignment == laBottom) {
                Integer Off = L.FrameWidth + 1;
                if (GetShadow()->GetVisible()) Off += GetShadow()->GetVertSize();
                if (HasEmboss() && GetEmboss()->GetVisible()) Off += GetEmboss()->GetVertSize();
                // An OnCalcSize handler may change the bottom offset before it is applied.
                if (OnCalcSize.Assigned()) OnCalcSize(this, Off);
                ShapeBounds.Bottom = Ch->ChartRect.Bottom - Off;
            } else {
                ShapeBounds.Top = Ch->ChartRect.Top + L.FrameWidth + 1;
            }
        }
        Integer W = SymbolPixelWidth + L.MaxTextWidth + 8;
        if (HasCheckBoxes()) W += 27;
        if (TextSymbolGap > 0) W += TextSymbolGap + 16;
        // Columns fit across from x 8. For example, symbol 20, text 56, gap 4, no check boxes: W =
        // 84 + 20 = 104, and (500 - 8)/104 gives 4 columns.
        NumCols = CalcMaxItems(L, 8, W);
        if (NumCols > 0) {
            // Rounds up, so 9 items in 4 columns need 3 rows. Rows are then capped at FMaxNumRows,
            // or at 10 when it is 0.
            NumRows = TotalLegendItems / NumCols + (TotalLegendItems % NumCols != 0 ? 1 : 0);
            NumRows = std::min(NumRows, FMaxNumRows != 0 ? FMaxNumRows : Integer(10));
        } else {
            NumRows = 0;
        }
        LastValue = std::min(NumCols * NumRows, TotalLegendItems) + FFirstValue - 1;
        // When fewer items are listed than were formatted, the texts are rebuilt so the inverted
        // slots match the new LastValue.
        if (static_cast<Integer>(L.Texts.size()) > LastValue - FFirstValue + 1) {
            // Fewer items fit than were measured: keep the texts of the listed ones.
            FillTexts(L);
        }
    }

    // With nothing to list, the frame, title and items are not drawn and the chart rectangle is
    // not resized. The custom offset is still undone below.
    if (LastValue >= FFirstValue) {
        // Height.
        L.RowMargin = static_cast<Integer>(Round(L.ItemHeight * 0.1));
        // For example, ItemHeight 20, 3 rows, RowMargin 2 and FrameWidth 2 give 60 + 2 + 4 + 2 =
        // 68.
        Integer H = L.ItemHeight * NumRows + 2 + 2 * L.RowMargin + L.FrameWidth;
        if (TitleShown) {
            H += FTitle->Height + 4;
            if (!FTitle->GetTransparent()) {
                if (FTitle->GetShadow()->GetVisible())
                    H += std::abs(FTitle->GetShadow()->GetVertSize());
                if (FTitle->HasEmboss() && FTitle->GetEmboss()->GetVisible())
                    H += std::abs(FTitle->GetEmboss()->GetVertSize());
            }
        }
        if (FSymbol->GetVisible()) {
            // A symbol shadow or emboss adds height only beyond a sixth of the item height. With
            // ItemHeight 24 and a shadow of 6, that adds 2.
            const Integer Sixth = L.ItemHeight / 6;
            if (FSymbol->GetShadow()->GetVisible() && FSymbol->GetShadow()->GetVertSize() > Sixth)
                H += FSymbol->GetShadow()->GetVertSize() - Sixth;
            if (FSymbol->GetEmboss()->GetVisible() && FSymbol->GetEmboss()->GetVertSize() > Sixth)
                H += FSymbol->GetEmboss()->GetVertSize() - Sixth;
        }
        // A bottom-aligned legend grows upward from the bottom fixed earlier; others grow down
        // from the top.
        if (FAlignment == laBottom && !FCustomPosition)
            ShapeBounds.Top = ShapeBounds.Bottom - H;
        else
            ShapeBounds.Bottom = ShapeBounds.Top + H;

        if (IsVertical) {
            // A vertical legend is measured only now, over the texts of the rows that fit.
            L.MaxTextWidth = MaxColumnsWidth(L);
            Integer W = L.MaxTextWidth + 8 + TextSymbolGap;
            // Series-group legends reserve no symbol width.
            if (InternalLegendStyle == lsSeriesGroups) {
                SymbolPixelWidth = 0;
            } else {
                SymbolPixelWidth = FSymbol->CalcWidth(W);
                W += SymbolPixelWidth;
                if (FSymbol->GetVisible()) {
                    W += 2;
                    if (FSymbol->GetShadow()->GetVisible())
                        W += std::abs(FSymbol->GetShadow()->GetHorizSize());
                    if (FSymbol->GetEmboss()->GetVisible())
                        W += std::abs(FSymbol->GetEmboss()->GetHorizSize());
                }
            }
            W += L.FrameWidth;
            // An OnCalcSize handler may change the width before the title width and placement are
            // applied.
            if (OnCalcSize.Assigned()) OnCalcSize(this, W);
            if (TitleShown) W = std::max(W, FTitle->TotalWidth());
            if (FAlignment == laLeft || FCustomPosition) {
                if (!FCustomPosition) ShapeBounds.Left = Ch->ChartRect.Left + L.FrameWidth + 1;
            } else {
                // A right-aligned legend keeps its outer edge clear of the legend's shadow, emboss
                // and half the frame. An extra 15 is kept for the check box column.
                Integer Right = Ch->ChartRect.Right;
                if (GetShadow()->GetVisible()) Right -= GetShadow()->GetHorizSize();
                if (HasEmboss() && GetEmboss()->GetVisible()) Right -= GetEmboss()->GetHorizSize();
                Right -= L.FrameWidth / 2 + 1;
                ShapeBounds.Right = Right;
                ShapeBounds.Left = Right - W - (HasCheckBoxes() ? 15 : 0);
            }
            Integer X = ShapeBounds.Left;
            // The check box column comes first: boxes sit 4 in, and items start 15 from the left.
            // Right is recomputed from X + W, which matches the right edge set above.
            if (HasCheckBoxes()) {
                L.CheckBoxX = X + 4;
                X = L.CheckBoxX + 11;
            }
            ShapeBounds.Right = X + W;
            SetItemPositions(L, X);
        } else {
            // For example, 4 columns, text 56, gap 4 and symbol 20 give 320 + 8 + 18 + 4 + 8 =
            // 358.
            Integer W = (L.MaxTextWidth + TextSymbolGap + SymbolPixelWidth) * NumCols + 8 +
                        6 * (NumCols - 1) + 4 + 2 * NumCols;
            if (HasCheckBoxes()) W += 15 * NumCols + 4;
            if (TitleShown) W = std::max(W, FTitle->TotalWidth());
            W = std::min(Ch->ChartWidth, W);
            // The width is made even through Half, so 359 becomes 358. The legend is centred on
            // ChartXCenter and shifted by FTopPos percent of the spare width.
            const Integer Half = W / 2;
            if (!FCustomPosition)
                ShapeBounds.Left = static_cast<Integer>(Round(
                                       FTopPos *
                                       (Ch->ChartBounds.Right - Ch->ChartBounds.Left - 2 * Half) *
                                       0.01)) +
                                   Ch->ChartXCenter - Half;
            ShapeBounds.Right = ShapeBounds.Left + 2 * Half;
            Integer X = ShapeBounds.Left;
            if (HasCheckBoxes()) {
                L.CheckBoxX = X + 4;
                X += 15;
            }
            SetItemPositions(L, X);
        }

        // The handler may move the rectangle after the layout. Rows follow its new top through
        // FirstItemTop, but the x positions already stored in L stay as they are.
        if (Chart != nullptr && Chart->OnGetLegendRect.Assigned())
            Chart->OnGetLegendRect(Chart, ShapeBounds);

        // Canvases with full rotation draw the frame through DrawRectRotated; others use Draw.
        if (C->GetSupportsFullRotation())
            DrawRectRotated(ShapeBounds, 0, 1);
        else
            Draw();

        if (TitleShown) {
            // The title is placed inside the final rectangle, then the legend font is restored for
            // the items.
            FTitle->CalcShapeBounds(ShapeBounds);
            FTitle->Draw();
            FTitle->DrawText();
            C->AssignFont(GetFont());
        }

        C->BeginEntity("Items", nullptr);
        L.LegendSeries = GetLegendSeries();
        ItemFontChanged = false;
        // Non-custom item entries are cleared so that DrawItem records this drawing's positions
        // and texts.
        if (!FItems->Custom) FItems->ClearItems();
        if (FInverted) {
            // Inverted legends draw from LastValue down; P = LastValue - T matches the slots
            // filled by FillTexts.
            for (Integer T = LastValue; T >= FFirstValue; --T) DrawItem(L, T, LastValue - T);
        } else {
            for (Integer T = FFirstValue; T <= LastValue; ++T) DrawItem(L, T, T - FFirstValue);
        }
        C->EndEntity();
        ResizeChartRect(L);
    }
    // Returns a custom-positioned rectangle to chart-relative coordinates for the next drawing.
    if (FCustomPosition) OffsetRect(ShapeBounds, -Offset.X, -Offset.Y);
    C->EndEntity();
}

void TCustomChartLegend::DrawSymbol(TChartSeries* S, Integer ValueIndex, const TRect& R) {
    // An assigned OnDraw handler replaces the default drawing, even when the symbol width is 0.
    if (FSymbol->OnDraw.Assigned()) {
        FSymbol->OnDraw(FSymbol, S, ValueIndex, R);
        return;
    }
    if (SymbolPixelWidth <= 0) return;
    if (S != nullptr)
        S->DrawLegend(ValueIndex, R);
    else
        FSymbol->Draw(clWhite, R);
}

void TCustomChartLegend::DrawItem(TLayout& L, Integer T, Integer P) {
    // Skips slots beyond the counted or formatted items.
    if (P >= TotalLegendItems || P >= static_cast<Integer>(L.Texts.size())) return;
    TCustomAxisPanel* Ch = L.Chart;
    auto* Chart = dynamic_cast<TCustomChart*>(Ch);
    TCanvas3D* C = L.C;
    C->Brush->SetColor(GetColor());
    C->Brush->SetStyle(bsClear);
    C->SetBackMode(cbmTransparent);
    PrepareSymbolPen();

    Integer X = L.XText;
    Integer XC = L.XColor;
    // Rows start one pixel below the first item top plus the row margin.
    Integer Y = FirstItemTop() + 1 + L.RowMargin;
    Integer Row = P;
    Integer ColOffset = 0;
    if (!Vertical()) {
        // For example, P 5 in 4 columns gives row 1 and column 1, shifted by one column pitch.
        Row = P / NumCols;
        ColOffset = (L.MaxTextWidth + SymbolPixelWidth + TextSymbolGap + 8 +
                     (HasCheckBoxes() ? 15 : 0)) *
                    (P % NumCols);
        X += ColOffset;
        XC += ColOffset;
    }
    Y += L.ItemHeight * Row + FVertSpacing / 2;
    // The handler may move the text, the row and the symbol x for item T.
    if (Chart != nullptr && Chart->OnGetLegendPos.Assigned()) Chart->OnGetLegendPos(Chart, T, X, Y, XC);

    // The text colour of the line.
    bool HasSeriesColor = false;
    TColor SeriesFontColor = clBlack;
    if (FFontSeriesColor) {
        // Series styles colour the text by the series; other styles use the legend series' colour
        // for item T.
        if (InternalLegendStyle == lsSeries || InternalLegendStyle == lsLastValues) {
            if (TChartSeries* S = Ch->SeriesLegend(T, !FCheckBoxes)) {
                SeriesFontColor = S->SeriesColor();
                HasSeriesColor = true;
            }
        } else if (L.LegendSeries != nullptr) {
            SeriesFontColor = L.LegendSeries->LegendItemColor(T);
            HasSeriesColor = true;
        }
        if (HasSeriesColor) C->Font->SetColor(SeriesFontColor);
    }

    // Custom items are looked up by item index T, while formatted texts use the display slot P.
    const bool CustomItem = FItems->Custom && T < FItems->Count();
    Integer TX = X - 2;
    for (Integer Col = 0; Col < 2; ++Col) {
        const String Text = CustomItem ? (Col == 0 ? FItems->Get(T)->GetText()
                                                   : FItems->Get(T)->GetText2())
                                       : L.Texts[size_t(P)][size_t(Col)];
        bool Right = false;
        // lsSeries text is always left-aligned. For other styles, column 0 is right-aligned for
        // value, percent and X styles, and column 1 for right-value, right-percent and the two
        // X-and styles.
        if (InternalLegendStyle != lsSeries) {
            if (Col == 0)
                Right = FTextStyle == ltsLeftValue || FTextStyle == ltsLeftPercent ||
                        FTextStyle == ltsXValue || FTextStyle == ltsValue ||
                        FTextStyle == ltsPercent || FTextStyle == ltsXAndValue ||
                        FTextStyle == ltsXAndPercent;
            else
                Right = FTextStyle == ltsRightValue || FTextStyle == ltsRightPercent ||
                        FTextStyle == ltsXAndValue || FTextStyle == ltsXAndPercent;
        }
        if (Right) {
            C->SetTextAlign(ZelTA_RIGHT);
            // Right-aligned text is drawn at the column's right edge. Left-aligned text advances
            // after drawing, so both end at the column end plus a space. For example, TX 100 and
            // width 54 give 154, then 154 plus the space width.
            TX += ColumnWidths[Col];
        } else {
            C->SetTextAlign(ZelTA_LEFT);
        }
        if (!Text.empty()) {
            Integer DX = TX;
            Integer TY = Y + (HasCheckBoxes() ? 1 : 0);
            if (CustomItem) {
                TLegendItem* Item = FItems->Get(T);
                if (Col == 0) {
                    // With custom positions, the item's stored place and alignment override the
                    // computed ones; otherwise the computed ones are stored.
                    if (FItems->CustomPosition) {
                        DX = Item->FLeft;
                        TY = Item->FTop;
                        C->SetTextAlign(Item->FAlign);
                    } else {
                        Item->FLeft = DX;
                        Item->FTop = TY;
                        Item->FAlign = C->GetTextAlign();
                    }
                }
                if (Item->HasFont()) {
                    ItemFontChanged = true;
                    C->AssignFont(Item->GetFont());
                } else if (ItemFontChanged) {
                    C->AssignFont(GetFont());
                    if (HasSeriesColor) C->Font->SetColor(SeriesFontColor);
                    ItemFontChanged = false;
                }
            } else if (Col == 0) {
                // Non-custom entries record each item's place and both texts for later use.
                TLegendItem* Item = FItems->Get(T);
                Item->FLeft = DX;
                Item->FTop = TY;
                Item->FAlign = C->GetTextAlign();
                Item->FText = Text;
                Item->FText2 = L.Texts[size_t(P)][1];
            }
            C->TextOut(DX, TY, Text, GetTextFormat() == ttfHtml);
        }
        if (!Right) TX += ColumnWidths[Col];
        TX += L.SpaceWidth;
    }

    // The symbol's rectangle.
    TRect R;
    TLegendItem* Item = FItems->Get(T);
    if (FItems->Custom && FItems->CustomPosition) {
        R = Item->SymbolRect;
    } else {
        // With ItemHeight 20 at Y 50 the rectangle spans 50 to 71. Non-continuous symbols shrink
        // it to 52 to 66 when FVertSpacing is 2. Continuous symbols keep the edges between rows so
        // neighbouring symbols join.
        R = TRect{XC, Y, XC + SymbolPixelWidth, Y + L.ItemHeight + 1};
        const Integer LastPos = LastValue - FFirstValue;
        if (!(FSymbol->Continuous && P > 0)) R.Top += 2;
        if (!(FSymbol->Continuous && P != LastPos)) R.Bottom -= FVertSpacing + 3;
        Item->SymbolRect = R;
    }

    // Check box and symbol.
    auto CheckBox = [&](bool Checked) {
        const Integer BX = L.CheckBoxX + (Vertical() ? 0 : ColOffset);
        // Centres the box in the row, less spacing; with ItemHeight 20 and spacing 2, the box top
        // is Y + 3.
        const Integer BY = (L.ItemHeight - FVertSpacing - 11) / 2 + Y - 1;
        // Without a target canvas, no box is drawn.
        if (C->TargetCanvas != nullptr)
            ZelDrawCheckBox(BX, BY, C->TargetCanvas, Checked, GetColor(),
                            FCheckBoxesStyle == cbsCheck);
    };
    switch (InternalLegendStyle) {
    case lsSeriesGroups:
        // A group's box is checked unless the group is gaNo.
        if (FCheckBoxes && T < Ch->GetSeriesGroups()->Count())
            CheckBox(Ch->GetSeriesGroups()->Get(T)->GetActive() != gaNo);
        break;
    case lsValues:
        DrawSymbol(L.LegendSeries,
                   L.LegendSeries != nullptr ? L.LegendSeries->LegendToValueIndex(T) : T, R);
        break;
    default:
        if (FCheckBoxes) {
            TChartSeries* S = Ch->SeriesLegend(T, false);
            // An unchecked box is drawn for an inactive or missing series; the symbol is drawn
            // only when the series exists.
            CheckBox(S != nullptr && S->GetActive());
            if (S != nullptr) DrawSymbol(S, -1, R);
        } else if (TChartSeries* S = Ch->ActiveSeriesLegend(T)) {
            DrawSymbol(S, -1, R);
        }
        break;
    }

    // Dividing line.
    if (P > 0 && FDividingLines->Visible() && (Vertical() || Row == 0)) {
        C->AssignVisiblePen(FDividingLines);
        C->SetBackMode(cbmTransparent);
        // Keeps the lines inside the frame pen.
        const Integer Inset = GetPen()->Visible() ? (GetPen()->GetWidth() + 1) / 2 : 0;
        if (Vertical())
            C->DoHorizLine(ShapeBounds.Left + Inset, ShapeBounds.Right - Inset,
                           Y - FVertSpacing / 2);
        else
            C->DoVertLine(ShapeBounds.Left + ColOffset + 2, ShapeBounds.Top + Inset,
                          ShapeBounds.Bottom - Inset);
    }
}

void TCustomChartLegend::ResizeChartRect(TLayout& L) {
    // Only a docked legend with resizing on shrinks the chart rectangle.
    if (!FResizeChart || FCustomPosition) return;
    TCustomAxisPanel* Ch = L.Chart;
    TRect& R = Ch->ChartRect;
    switch (FAlignment) {
    case laLeft:
        R.Left = ShapeBounds.Right;
        break;
    case laRight:
        R.Right = ShapeBounds.Left;
        break;
    case laTop:
        R.Top = ShapeBounds.Bottom;
        // A top legend also leaves room for the chart's shadow and emboss depth.
        if (Ch->GetShadow()->GetVisible()) R.Top += Ch->GetShadow()->GetVertSize();
        if (Ch->GetEmboss()->GetVisible()) R.Top += Ch->GetEmboss()->GetVertSize();
        break;
    case laBottom:
        R.Bottom = ShapeBounds.Top;
        break;
    }
    if (Vertical()) {
        // Without a set margin, 3% of the width is used, so 15 for a 500-wide chart; horizontal
        // legends use 4% of the height.
        const Integer M = FHorizMargin != 0 ? FHorizMargin : 3 * Ch->ChartWidth / 100;
        if (FAlignment == laLeft)
            R.Left += M;
        else
            R.Right -= M;
    } else {
        const Integer M = FVertMargin != 0 ? FVertMargin : 4 * Ch->ChartHeight / 100;
        if (FAlignment == laTop)
            R.Top += M;
        else
            R.Bottom -= M;
    }
    // Recomputes the chart sizes from the shrunk rectangle.
    Ch->ReCalcWidthHeight();
}

// ---- Hit test ----------------------------------------------------------------------------------

Integer TCustomChartLegend::Clicked(Integer X, Integer Y) {
    if (FParentChart == nullptr) return -1;
    TRect R = ShapeBounds;
    if (OnCalcSize.Assigned()) {
        Integer Size = 0;
        // The handler's size, starting from 0, narrows the clickable area from the right.
        OnCalcSize(this, Size);
        R.Right -= Size;
    }
    if (X < R.Left || X > R.Right || Y < R.Top || Y > R.Bottom) return -1;
    // Rows are measured with the legend font, as in DrawLegend. NumRows, NumCols and LastValue
    // come from the last drawing.
    FParentChart->Canvas()->AssignFont(GetFont());
    const Integer H = CalcItemHeight();
    const Integer Top = FirstItemTop() + 1;
    auto RowAt = [&]() -> Integer {
        for (Integer Row = 0; Row < NumRows; ++Row) {
            // Row bounds are inclusive, so a Y on a shared border matches the upper row.
            if (Top + H * Row <= Y && Y <= Top + H * Row + H)
                return FInverted ? NumRows - Row - 1 : Row;
        }
        return -1;
    };
    if (Vertical()) {
        const Integer Row = RowAt();
        // A row past the listed items gives -1.
        if (Row == -1 || Row > LastValue - FFirstValue) return -1;
        return Row + FFirstValue;
    }
    if (NumCols < 1) return -1;
    // Columns split the legend width evenly.
    const Integer CW = (ShapeBounds.Right - ShapeBounds.Left) / NumCols;
    Integer Result = -1;
    for (Integer Col = 0; Col < NumCols; ++Col) {
        const Integer X0 = ShapeBounds.Left + 1 + Col * CW;
        if (X < X0 || X > X0 + CW) continue;
        const Integer Row = RowAt();
        if (Row == -1) continue;
        Integer I = NumCols * Row + Col;
        if (FInverted) {
            I = NumCols * Row + (NumCols - Col - 1);
            const Integer Q = (LastValue - FFirstValue + 1) % NumCols;
            // Inverted order mirrors the columns, then shifts by the short last row. With 6 items
            // in 4 columns, Q is 2, so row 0, column 0 gives 3 - 2 = 1.
            if (Q > 0) I += Q - NumCols;
        }
        // When columns overlap, the last matching one decides the result.
        Result = I > TotalLegendItems - 1 || I < 0 ? -1 : I + FFirstValue;
    }
    return Result;
}

// The legend: what it lists in each style, its texts, rows, columns and pages, the room it
// takes from the chart, its symbols and title, and which line a click finds.
#include "tests/chart/ChartTestSupport.h"
#include "tests/common/TestPictures.h"
#include "chart/core/chart/PaintLegend.h"
#include "chart/core/procs/Utils.h"
#include "platform/graphics/Bitmap.h"

#include <memory>

namespace {

// The fixture parents a non-3D chart to a 600 by 500 panel, sizes it to 400 by 300, and keeps a
// pointer to its legend. The legend is obtained from the chart, and L is only used while Chart is
// alive.
class Legend : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        Host = std::make_unique<TPanel>(nullptr);
        Host->SetBounds(0, 0, 600, 500);
        Chart = std::make_unique<TChart>(nullptr);
        Chart->SetParent(Host.get());
        Chart->SetView3D(false);
        Resize(400, 300);
        L = Chart->GetLegend();
    }
    void TearDown() override {
        // The chart is reset before the panel it is parented to. The bitmap is reset after both.
        Chart.reset();
        Host.reset();
        Bmp.reset();
        ChartTexts::TearDown();
    }
    // The bitmap and the drawing rectangle are rebuilt to the same size as the chart's bounds, so
    // Draw always paints the whole chart into the whole bitmap.
    void Resize(Integer W, Integer H) {
        Bmp = std::make_unique<TBitmap>();
        Bmp->SetSize(W, H);
        Size = TRect{0, 0, W, H};
        Chart->SetBounds(0, 0, W, H);
    }
    void Draw() { Chart->Draw(Bmp->GetCanvas(), Size); }
    TChartSeries* AddSeries(const String& Title, std::initializer_list<double> Values = {1, 2, 3}) {
        auto* S = new TChartSeries(Chart.get());
        S->SetParentChart(Chart.get());
        S->SetTitle(Title);
        for (double V : Values) S->Add(V);
        return S;
    }
    // The texts of the drawn lines, first column only.
    std::vector<String> Lines() {
        std::vector<String> R;
        // FirstValue and LastValue are both inclusive. When LastValue is below FirstValue, as
        // after the -1 default, the result is empty.
        for (Integer T = L->GetFirstValue(); T <= L->LastValue; ++T) R.push_back(L->Item(T)->GetText());
        return R;
    }
    Integer ItemHeight() {
        // The legend font is put on the chart canvas first, so CalcItemHeight measures rows in
        // that font and not in whatever font the canvas held.
        Chart->Canvas()->AssignFont(L->GetFont());
        return L->CalcItemHeight();
    }
    std::unique_ptr<TPanel> Host;
    std::unique_ptr<TChart> Chart;
    std::unique_ptr<TBitmap> Bmp;
    TRect Size;
    TChartLegend* L = nullptr;
};

TEST_F(Legend, DefaultsOfANewLegend) {
    EXPECT_EQ(L->GetAlignment(), laRight);
    EXPECT_EQ(L->GetLegendStyle(), lsAuto);
    EXPECT_EQ(L->GetTextStyle(), ltsLeftValue);
    EXPECT_EQ(L->TextSymbolGap, 2);
    EXPECT_EQ(L->GetTopPos(), 10);
    EXPECT_TRUE(L->GetResizeChart());
    EXPECT_TRUE(L->GetCurrentPage());
    // A LastValue of -1 before any drawing means no line is listed yet.
    EXPECT_EQ(L->LastValue, -1);
    EXPECT_EQ(L->GetColorWidth(), 20);
    EXPECT_FALSE(L->GetDividingLines()->Visible());
    EXPECT_EQ(L->GetGradient()->GetDirection(), gdRightLeft);
    EXPECT_FALSE(L->GetGradient()->IsStartColorStored());
    EXPECT_FALSE(L->HasTitle());
}

TEST_F(Legend, AutomaticStyleFollowsSeriesCountAndCheckBoxes) {
    TChartSeries* A = AddSeries("A");
    // With lsAuto and one series, the computed style is lsValues. Turning on check boxes forces
    // lsSeries, and so does a second series.
    L->CalcLegendStyle();
    EXPECT_EQ(L->InternalLegendStyle, lsValues);
    L->SetCheckBoxes(true);
    L->CalcLegendStyle();
    EXPECT_EQ(L->InternalLegendStyle, lsSeries);
    EXPECT_TRUE(L->HasCheckBoxes());
    L->SetCheckBoxes(false);
    AddSeries("B");
    L->CalcLegendStyle();
    EXPECT_EQ(L->InternalLegendStyle, lsSeries);
    // An explicit style is taken as set whatever the series count.
    for (TLegendStyle S : {lsSeries, lsValues, lsLastValues, lsSeriesGroups}) {
        L->SetLegendStyle(S);
        EXPECT_EQ(L->InternalLegendStyle, S);
    }
    // A value legend never shows check boxes.
    L->SetCheckBoxes(true);
    L->SetLegendStyle(lsValues);
    EXPECT_FALSE(L->HasCheckBoxes());
    (void)A;
}

TEST_F(Legend, TextsOfEachStyle) {
    TChartSeries* A = AddSeries("Apples", {1, 2});
    TChartSeries* B = AddSeries("Pears", {5, 7, 9});
    // Only point 0 of Apples gets a label. This is why the second line of each value style below
    // has no label part.
    A->SetXLabel(0, "first");
    struct Case {
        TLegendStyle Style;
        TLegendTextStyle Text;
        std::vector<String> Expect;
    };
    const String Sep(1, ZelColumnSeparator);
    // In lsValues, ltsLeftValue gives "1", the separator, then "first" for point 0, and only "2"
    // for point 1. ltsPlain keeps the label alone, which is empty for point 1. ltsRightValue swaps
    // the two. lsLastValues gives each series' last value: Apples ends at 2 and Pears at 9.
    const Case Cases[] = {
        {lsSeries, ltsLeftValue, {"Apples", "Pears"}},
        {lsValues, ltsLeftValue, {"1" + Sep + "first", "2"}},
        {lsValues, ltsPlain, {"first", ""}},
        {lsValues, ltsRightValue, {"first" + Sep + "1", "2"}},
        {lsLastValues, ltsLeftValue, {"2", "9"}},
    };
    for (const Case& C : Cases) {
        L->SetLegendStyle(C.Style);
        L->SetTextStyle(C.Text);
        std::vector<String> Got;
        for (Integer I = 0; I < static_cast<Integer>(C.Expect.size()); ++I)
            Got.push_back(Chart->FormattedLegend(I));
        EXPECT_EQ(Got, C.Expect) << int(C.Style) << " " << int(C.Text);
    }
    // Groups list their names.
    Chart->SeriesList()->AddGroup("Fruit");
    L->SetLegendStyle(lsSeriesGroups);
    EXPECT_EQ(Chart->FormattedLegend(0), "Fruit");
    // Only one group exists, so index 1 formats as empty text.
    EXPECT_EQ(Chart->FormattedLegend(1), "");
    // A line break inside a value text shows as a blank.
    A->SetXLabel(1, String("two") + ZelLineSeparator + "lines");
    EXPECT_EQ(L->FormattedValue(A, 1), "2" + Sep + "two lines");
    // An index of -1 gives empty text rather than failing.
    EXPECT_EQ(L->FormattedValue(A, -1), "");
    (void)B;
}

TEST_F(Legend, ValueStyleWithoutSeriesListsNothing) {
    L->SetLegendStyle(lsValues);
    // No series means there is no series for a value legend. DrawLegend then lists nothing, and a
    // full Draw must still succeed.
    EXPECT_EQ(L->GetLegendSeries(), nullptr);
    EXPECT_FALSE(L->ShouldDraw());
    L->DrawLegend();
    EXPECT_EQ(L->TotalLegendItems, 0);
    EXPECT_LT(L->LastValue, L->GetFirstValue());
    Draw();
}

TEST_F(Legend, TheLegendSeriesIsTheChosenOneOrTheFirstShown) {
    TChartSeries* A = AddSeries("A");
    TChartSeries* B = AddSeries("B");
    // Without a chosen series, the first series shown in the legend is used. A hidden-from-legend
    // series is still returned once it is chosen explicitly.
    EXPECT_EQ(L->GetLegendSeries(), A);
    A->SetShowInLegend(false);
    EXPECT_EQ(L->GetLegendSeries(), B);
    L->SetSeries(A);
    EXPECT_EQ(L->GetLegendSeries(), A);
}

TEST_F(Legend, NegativeFirstValueIsRefused) {
    L->SetFirstValue(2);
    // The refused value leaves the earlier FirstValue of 2 in place.
    EXPECT_THROW(L->SetFirstValue(-1), LegendException);
    EXPECT_EQ(L->GetFirstValue(), 2);
}

TEST_F(Legend, RadioBoxesLeaveOnlyTheFirstShownSeriesActive) {
    TChartSeries* Hidden = AddSeries("hidden");
    Hidden->SetShowInLegend(false);
    TChartSeries* A = AddSeries("A");
    TChartSeries* B = AddSeries("B");
    TChartSeries* C = AddSeries("C");
    // Radio style keeps only the first legend-shown series (A) active. The series hidden from the
    // legend is not switched off.
    L->SetCheckBoxesStyle(cbsRadio);
    EXPECT_TRUE(Hidden->GetActive());
    EXPECT_TRUE(A->GetActive());
    EXPECT_FALSE(B->GetActive());
    EXPECT_FALSE(C->GetActive());
}

TEST_F(Legend, AssignCopiesPositionOnlyWhenCustomAndKeepsGapAndSeries) {
    TChartLegend Other(nullptr);
    TChartSeries* A = AddSeries("A");
    L->SetSeries(A);
    L->TextSymbolGap = 7;
    Other.SetLeft(33);
    // SetLeft alone makes Other's position custom. This is why Assign copies Left and Top here.
    EXPECT_TRUE(Other.GetCustomPosition());
    Other.SetTop(44);
    Other.SetAlignment(laBottom);
    Other.GetTitle()->SetCaption("T");
    L->Assign(&Other);
    EXPECT_EQ(L->GetLeft(), 33);
    EXPECT_EQ(L->GetTop(), 44);
    EXPECT_EQ(L->GetAlignment(), laBottom);
    EXPECT_EQ(L->GetTitle()->Caption(), "T");
    // The destination keeps its own TextSymbolGap of 7 and its chosen series A.
    EXPECT_EQ(L->TextSymbolGap, 7);
    EXPECT_EQ(L->GetSeries(), A);
    // A source that never made its title frees the destination's.
    TChartLegend Plain(nullptr);
    L->Assign(&Plain);
    EXPECT_FALSE(L->HasTitle());
}

TEST_F(Legend, CustomItemsPadAndBecomeCustomOnWrite) {
    TLegendItems* I = L->Items();
    // Asking for index 2 of an empty list pads it to 3 items.
    TLegendItem* Third = I->Get(2);
    EXPECT_EQ(I->Count(), 3);
    EXPECT_FALSE(I->Custom);
    // Writing a text marks the list Custom. Only writing a position marks it CustomPosition.
    Third->SetText("own");
    EXPECT_TRUE(I->Custom);
    EXPECT_FALSE(I->CustomPosition);
    Third->SetTop(5);
    EXPECT_TRUE(I->CustomPosition);
    EXPECT_THROW(I->Get(-1), EListError);
    // Drawn custom items use their own texts; the count is theirs.
    AddSeries("A");
    AddSeries("B");
    Draw();
    // With custom items, the drawn count is the item list's 3, not the two series.
    EXPECT_EQ(L->TotalLegendItems, 3);
}

TEST_F(Legend, VerticalRowsFitTheChartOrMaxNumRows) {
    for (int I = 0; I < 10; ++I) AddSeries("Series " + IntToStr(I));
    // Ten series in a chart 100 pixels high cannot all fit, so NumRows must fall below 10. A
    // vertical legend stays one column.
    Resize(400, 100);
    Draw();
    const Integer H = ItemHeight();
    ASSERT_GT(H, 5);
    EXPECT_LT(L->NumRows, 10);
    EXPECT_GT(L->NumRows, 0);
    EXPECT_EQ(L->NumCols, 1);
    EXPECT_EQ(L->LastValue, L->NumRows - 1);
    // Every listed row lies inside the chart rectangle as it was before the legend.
    const Integer Bottom = L->FirstItemTop() + 1 + H * L->NumRows;
    // One item height of slack is allowed at the bottom.
    EXPECT_LE(Bottom, Chart->CalcChartRect(Size).Bottom + H);
    // Rows are ItemHeight apart.
    for (Integer T = 1; T <= L->LastValue; ++T)
        EXPECT_EQ(L->Item(T)->GetTop() - L->Item(T - 1)->GetTop(), H);
    L->SetMaxNumRows(3);
    Draw();
    EXPECT_EQ(L->NumRows, 3);
    EXPECT_EQ(Lines(), (std::vector<String>{"Series 0", "Series 1", "Series 2"}));
    // Paging further with FirstValue.
    L->SetFirstValue(8);
    Draw();
    EXPECT_EQ(Lines(), (std::vector<String>{"Series 8", "Series 9"}));
}

TEST_F(Legend, HorizontalLegendHasColumnsAndAtMostTenRows) {
    // One series of 200 points makes the automatic style list values. That is far more than ten
    // rows, so the bottom legend spreads into columns.
    AddSeries("Many", {});
    TChartSeries* S = Chart->GetSeries(0);
    for (int I = 0; I < 200; ++I) S->Add(I);
    L->SetAlignment(laBottom);
    Draw();
    EXPECT_GT(L->NumCols, 1);
    EXPECT_EQ(L->NumRows, 10);
    // Rows are capped at 10 and every cell is filled. For example, 5 columns give LastValue 49.
    EXPECT_EQ(L->LastValue, L->NumCols * 10 - 1);
    L->SetMaxNumRows(2);
    Draw();
    EXPECT_EQ(L->NumRows, 2);
    EXPECT_EQ(L->LastValue, L->NumCols * 2 - 1);
    // Items run left to right within a row.
    EXPECT_EQ(L->Item(0)->GetTop(), L->Item(1)->GetTop());
    EXPECT_LT(L->Item(0)->GetLeft(), L->Item(1)->GetLeft());
    // Item NumCols is the first of the second row, so it lies lower than item 0.
    EXPECT_GT(L->Item(L->NumCols)->GetTop(), L->Item(0)->GetTop());
}

TEST_F(Legend, ValueLegendListsTheCurrentPage) {
    AddSeries("S", {10, 11, 12, 13, 14, 15, 16});
    L->SetLegendStyle(lsValues);
    L->SetTextStyle(ltsValue);
    // With 3 points per page, page 2 starts at point 3, whose values are 13, 14 and 15. Page 3
    // holds only point 6, which is 16.
    Chart->SetMaxPointsPerPage(3);
    Chart->SetPage(2);
    Draw();
    EXPECT_EQ(L->GetFirstValue(), 3);
    EXPECT_EQ(Lines(), (std::vector<String>{"13", "14", "15"}));
    Chart->SetPage(3);
    Draw();
    EXPECT_EQ(Lines(), (std::vector<String>{"16"}));
    // Without CurrentPage the whole series is listed again from the start.
    L->SetCurrentPage(false);
    Draw();
    EXPECT_EQ(L->GetFirstValue(), 0);
    EXPECT_EQ(L->TotalLegendItems, 7);
}

TEST_F(Legend, ColumnsOfTheTextSplitAtTheSeparatorAndAlign) {
    AddSeries("S", {1});
    L->SetLegendStyle(lsValues);
    const String Sep(1, ZelColumnSeparator);
    // The event replaces every line's text. The separators cut it into columns, of which the first
    // two are checked.
    Chart->OnGetLegendText = [&](TCustomAxisPanel*, TLegendStyle, Integer, String& Text) {
        Text = "a" + Sep + "b" + Sep + "c";
    };
    Draw();
    EXPECT_EQ(L->Item(0)->GetText(), "a");
    EXPECT_EQ(L->Item(0)->GetText2(), "b");
    // ltsLeftValue: the first column is right-aligned, the second left-aligned.
    EXPECT_EQ(L->Item(0)->GetAlign(), ZelTA_RIGHT);
    L->SetLegendStyle(lsSeries);
    Draw();
    EXPECT_EQ(L->Item(0)->GetAlign(), ZelTA_LEFT);
}

TEST_F(Legend, RoomTakenFromTheChartRectangle) {
    AddSeries("A");
    AddSeries("B");
    // Plain is the chart rectangle computed from Size. Hiding the axes keeps axis labels from
    // moving ChartRect, so only the legend's room shows.
    const TRect Plain = Chart->CalcChartRect(Size);
    const Integer W = Plain.Right - Plain.Left;
    const Integer H = Plain.Bottom - Plain.Top;
    Chart->SetAxisVisible(false);
    for (TLegendAlignment A : {laLeft, laRight, laTop, laBottom}) {
        L->SetAlignment(A);
        Draw();
        const TRect B = L->ShapeBounds;
        const TRect& R = Chart->ChartRect;
        SCOPED_TRACE(int(A));
        switch (A) {
        case laLeft:
            // The gap is 3 percent of the plain width on the sides and 4 percent of the height
            // above or below, using integer division. For example, a width of 360 gives 3*360/100
            // = 10.
            EXPECT_EQ(R.Left, B.Right + 3 * W / 100);
            break;
        case laRight:
            EXPECT_EQ(R.Right, B.Left - 3 * W / 100);
            EXPECT_LE(B.Right, Plain.Right);
            break;
        case laTop:
            EXPECT_EQ(R.Top, B.Bottom + 4 * H / 100);
            break;
        case laBottom:
            EXPECT_EQ(R.Bottom, B.Top - 4 * H / 100);
            EXPECT_LE(B.Bottom, Plain.Bottom);
            break;
        }
    }
    L->SetAlignment(laRight);
    L->SetHorizMargin(10);
    Draw();
    // An explicit HorizMargin of 10 replaces the percentage gap.
    EXPECT_EQ(Chart->ChartRect.Right, L->ShapeBounds.Left - 10);
    L->SetResizeChart(false);
    Draw();
    // Without ResizeChart, the legend takes no room and ChartRect keeps its plain right edge.
    EXPECT_EQ(Chart->ChartRect.Right, Plain.Right);
    L->SetResizeChart(true);
    L->SetLeft(20);
    L->SetTop(30);
    Draw();
    // A custom position also leaves the chart rectangle at full size.
    EXPECT_EQ(Chart->ChartRect.Right, Plain.Right);
    // Custom positions are kept relative to the drawing rectangle.
    EXPECT_EQ(L->ShapeBounds.Left, 20);
    EXPECT_EQ(L->ShapeBounds.Top, 30);
}

TEST_F(Legend, CheckBoxesSwitchSeriesAndGiveTallRows) {
    TChartSeries* A = AddSeries("A");
    TChartSeries* B = AddSeries("B");
    L->SetCheckBoxes(true);
    L->GetFont()->SetSize(6);
    Draw();
    // Even with a 6-point font, rows with check boxes are at least 17 pixels tall.
    EXPECT_GE(ItemHeight(), 17);
    B->SetActive(false);
    Draw();
    // The switched-off series is still listed with check boxes.
    EXPECT_EQ(L->TotalLegendItems, 2);
    const Integer Row1 = L->Item(1)->GetTop() + 2;
    const Integer X = (L->ShapeBounds.Left + L->ShapeBounds.Right) / 2;
    EXPECT_EQ(L->Clicked(X, Row1), 1);
    // In these calls the third argument, not the point, picks the series. 1 switches B back on, 0
    // switches A off, and -1 is refused.
    EXPECT_TRUE(L->DoMouseDown(X, Row1, 1));
    EXPECT_TRUE(B->GetActive());
    EXPECT_TRUE(L->DoMouseDown(X, Row1, 0));
    EXPECT_FALSE(A->GetActive());
    EXPECT_FALSE(L->DoMouseDown(X, Row1, -1));
    L->SetCheckBoxesStyle(cbsRadio);
    // In radio mode, switching on A turns B off.
    EXPECT_TRUE(L->DoMouseDown(X, Row1, 0));
    EXPECT_TRUE(A->GetActive());
    EXPECT_FALSE(B->GetActive());
    L->SetCheckBoxes(false);
    EXPECT_FALSE(L->DoMouseDown(X, Row1, 0));
}

TEST_F(Legend, GroupCheckBoxesSwitchTheirMembers) {
    TChartSeries* A = AddSeries("A");
    TSeriesGroup* G = Chart->SeriesList()->AddGroup("G");
    G->Add(A);
    Chart->SeriesList()->AddGroup("Other");
    L->SetLegendStyle(lsSeriesGroups);
    L->SetCheckBoxes(true);
    Draw();
    // Two groups give two lines, even though the second group has no members.
    EXPECT_EQ(L->TotalLegendItems, 2);
    // Toggling group 0 switches A off and then on again. The point 0,0 does not decide which group
    // toggles.
    EXPECT_TRUE(L->DoMouseDown(0, 0, 0));
    EXPECT_FALSE(A->GetActive());
    EXPECT_TRUE(L->DoMouseDown(0, 0, 0));
    EXPECT_TRUE(A->GetActive());
}

TEST_F(Legend, ClickedFindsRowsAndMissesElsewhere) {
    for (int I = 0; I < 4; ++I) AddSeries("S" + IntToStr(I));
    Draw();
    EXPECT_EQ(L->Clicked(-5, -5), -1);
    const TRect B = L->ShapeBounds;
    const Integer X = (B.Left + B.Right) / 2;
    const Integer H = ItemHeight();
    const Integer Top = L->FirstItemTop() + 1;
    // Each probe is the middle of a row. For example, with H = 13 and Top = 40, row 2 is probed at
    // 40 + 26 + 6 = 72.
    for (Integer Row = 0; Row < 4; ++Row) EXPECT_EQ(L->Clicked(X, Top + H * Row + H / 2), Row);
    // Inside the box but below the last row.
    if (B.Bottom > Top + 4 * H + 1) {
        EXPECT_EQ(L->Clicked(X, B.Bottom - 1), -1);
    }
    // With FirstValue the index counts from it.
    L->SetFirstValue(1);
    Draw();
    // The result is the value index, not the drawn row, so the first row answers 1.
    EXPECT_EQ(L->Clicked(X, L->FirstItemTop() + 1 + H / 2), 1);
    // Inverted: the first drawn line is the last value.
    L->SetFirstValue(0);
    L->SetInverted(true);
    Draw();
    EXPECT_LT(L->Item(3)->GetTop(), L->Item(0)->GetTop());
    // With the legend inverted, item 3 is drawn first, so the first row answers 3.
    EXPECT_EQ(L->Clicked(X, L->FirstItemTop() + 1 + H / 2), 3);
}

TEST_F(Legend, InvertedHorizontalClickMatchesTheDrawnLine) {
    AddSeries("Many", {});
    TChartSeries* S = Chart->GetSeries(0);
    for (int I = 0; I < 7; ++I) S->Add(I);
    L->SetAlignment(laTop);
    for (bool Inverted : {false, true}) {
        L->SetInverted(Inverted);
        Draw();
        ASSERT_GT(L->NumCols, 0);
        for (Integer T = 0; T <= L->LastValue; ++T) {
            TLegendItem* I = L->Item(T);
            // The middle of the line's text, whatever its alignment.
            const Integer X = I->GetAlign() == ZelTA_RIGHT ? I->GetLeft() - 3 : I->GetLeft() + 3;
            EXPECT_EQ(L->Clicked(X, I->GetTop() + 3), T) << Inverted;
        }
    }
}

TEST_F(Legend, SymbolWidths) {
    TLegendSymbol* Sym = L->GetSymbol();
    // The item height is fixed at 13, so the squared width does not depend on any font.
    Sym->GetItemHeight = [] { return 13; };
    struct Case {
        bool Visible, Squared;
        TLegendSymbolSize Units;
        Integer Width, Value, Expect;
    };
    // In percent units the width is that percent of Value, so 20 percent of 95 is 19. Pixel units
    // give the width as set. An invisible symbol is 0 wide.
    const Case Cases[] = {
        {true, false, lcsPercent, 20, 95, 19},
        {true, false, lcsPercent, 50, 5, 2}, // 2.5 rounds to even
        {true, false, lcsPixels, 12, 95, 12},
        {true, true, lcsPercent, 20, 95, 8},
        {false, true, lcsPixels, 12, 95, 0},
    };
    for (const Case& C : Cases) {
        Sym->SetVisible(C.Visible);
        Sym->SetSquared(C.Squared);
        Sym->SetWidthUnits(C.Units);
        Sym->SetWidth(C.Width);
        EXPECT_EQ(Sym->CalcWidth(C.Value), C.Expect);
    }
}

TEST_F(Legend, SymbolEventReplacesTheDrawing) {
    AddSeries("A");
    AddSeries("B");
    std::vector<TChartSeries*> Drawn;
    L->GetSymbol()->OnDraw = [&](TLegendSymbol*, TChartSeries* S, Integer Index, const TRect&) {
        // The event is called once per series, in order, with index -1 in series style. It runs
        // even though the symbol itself is hidden and takes 0 pixels.
        Drawn.push_back(S);
        EXPECT_EQ(Index, -1);
    };
    L->GetSymbol()->SetVisible(false);
    Draw();
    EXPECT_EQ(Drawn, (std::vector<TChartSeries*>{Chart->GetSeries(0), Chart->GetSeries(1)}));
    EXPECT_EQ(L->SymbolPixelWidth, 0);
}

TEST_F(Legend, TitleCaptionAndItsRoom) {
    AddSeries("A");
    AddSeries("B");
    TLegendTitle* T = L->GetTitle();
    EXPECT_TRUE(T->GetTransparent());
    EXPECT_TRUE(T->GetFont()->GetStyle().Contains(fsBold));
    Draw();
    // Plain is the item offset without a title. A caption must push the items down by the title's
    // Height plus 2.
    const Integer Plain = L->FirstItemTop() - L->ShapeBounds.Top;
    T->SetCaption("Series");
    EXPECT_EQ(T->Caption(), "Series");
    Draw();
    EXPECT_TRUE(L->TitleShown);
    EXPECT_EQ(L->FirstItemTop() - L->ShapeBounds.Top, Plain + T->Height + 2);
    T->SetCaption("");
    // An empty caption clears the title text to no lines, and the title is no longer shown.
    EXPECT_EQ(T->GetText()->Count(), 0);
    Draw();
    EXPECT_FALSE(L->TitleShown);
}

TEST_F(Legend, BadInputDrawsWithoutFault) {
    // Long texts, a tiny chart, no series, hidden legend.
    AddSeries(String(500, 'x'));
    AddSeries("B");
    Draw();
    // A 20 by 15 chart with a 500-character title must draw in every alignment without a negative
    // row count.
    Resize(20, 15);
    Draw();
    for (TLegendAlignment A : {laLeft, laRight, laTop, laBottom}) {
        L->SetAlignment(A);
        Draw();
        EXPECT_GE(L->NumRows, 0);
    }
    Chart->FreeAllSeries();
    Resize(400, 300);
    L->SetAlignment(laRight);
    L->SetVisible(false);
    Draw();
    // With no series, a visible legend must take no more room than a hidden one.
    const TRect Plain = Chart->ChartRect;
    L->SetVisible(true);
    Draw();
    EXPECT_EQ(Chart->ChartRect, Plain);
}

// Every position and several styles: the box lies on its side of the chart, lists what the
// style lists and shows each series' colour. The pictures are kept for a person to look at.
TEST_F(Legend, Pictures) {
    TChartSeries* A = AddSeries("Apples", {3, 5, 2, 8});
    TChartSeries* B = AddSeries("Pears", {4, 1, 6, 2});
    A->SetSeriesColor(clRed);
    B->SetSeriesColor(clBlue);
    A->SetXLabel(0, "Mon");
    A->SetXLabel(1, "Tue");
    Chart->GetTitle()->SetCaption("Legend pictures");
    const char* Names[] = {"left", "right", "top", "bottom"};
    struct Style {
        const char* Name;
        std::function<void()> Set;
        size_t Lines;
        bool ShowsBlue; // the values style lists the first series' points only
    };
    const Style Styles[] = {
        {"series", [&] { L->SetLegendStyle(lsSeries); }, 2, true},
        {"values", [&] { L->SetLegendStyle(lsValues); }, 4, false},
        {"checkboxes",
         [&] {
             L->SetLegendStyle(lsSeries);
             L->SetCheckBoxes(true);
         },
         2, true},
        {"title-lines",
         [&] {
             L->SetLegendStyle(lsValues);
             L->GetTitle()->SetCaption("Fruit");
             L->GetDividingLines()->SetVisible(true);
             L->SetFontSeriesColor(true);
         },
         4, false},
    };
    // Pixels of a colour inside R.
    auto Count = [&](const TRect& R, TColor C) {
        int N = 0;
        // The rectangle is clamped to the bitmap, since the box can reach past its edges.
        for (Integer Y = std::max(R.Top, 0); Y < std::min(R.Bottom, Size.Bottom); ++Y)
            for (Integer X = std::max(R.Left, 0); X < std::min(R.Right, Size.Right); ++X)
                N += ColorToRGB(Bmp->GetCanvas()->GetPixel(X, Y)) == ColorToRGB(C);
        return N;
    };
    for (const Style& S : Styles) {
        for (TLegendAlignment Al : {laLeft, laRight, laTop, laBottom}) {
            SCOPED_TRACE(std::string(S.Name) + " " + Names[int(Al)]);
            // Every flag any style sets is reset first, so one style's settings do not carry into
            // the next.
            L->SetCheckBoxes(false);
            L->SetTitle(nullptr);
            L->GetDividingLines()->SetVisible(false);
            L->SetFontSeriesColor(false);
            S.Set();
            L->SetAlignment(Al);
            Resize(400, 300);
            Draw();
            const TRect Box = L->ShapeBounds;
            const TRect R = Chart->ChartRect;
            switch (Al) {
            case laLeft: EXPECT_LE(Box.Right, R.Left); break;
            case laRight: EXPECT_GE(Box.Left, R.Right); break;
            case laTop: EXPECT_LE(Box.Bottom, R.Top); break;
            case laBottom: EXPECT_GE(Box.Top, R.Bottom); break;
            }
            // The values styles list the four points of Apples. The series styles list the two
            // series.
            EXPECT_EQ(Lines().size(), S.Lines);
            EXPECT_GT(Count(Box, clRed), 0) << "the first series' symbol";
            EXPECT_EQ(Count(Box, clBlue) > 0, S.ShowsBlue);
            SaveTestPicture(Bmp.get(), std::string("legend-") + S.Name + "-" + Names[int(Al)]);
        }
    }
}

} // namespace

namespace {

TEST_F(Legend, PaintSeriesLegendDrawsTheSymbolOnAnyCanvas) {
    TChartSeries* A = AddSeries("A");
    A->SetSeriesColor(clRed);
    // The chart is drawn first so the series has a laid-out chart when it is painted elsewhere.
    Draw();
    TBitmap Target;
    Target.SetSize(40, 20);
    PaintSeriesLegend(A, Target.GetCanvas(), TRect{0, 0, 40, 20});
    EXPECT_EQ(ColorToRGB(Target.GetCanvas()->GetPixel(20, 10)), ColorToRGB(clRed));
    // The chart still draws on its own.
    Draw();
    // A series without chart is lent one and left without.
    TChartSeries Loose(nullptr);
    Loose.SetSeriesColor(clBlue);
    PaintSeriesLegend(&Loose, Target.GetCanvas(), TRect{0, 0, 40, 20});
    // The loose series draws in its own blue and has no parent chart afterwards.
    EXPECT_EQ(Loose.ParentChart(), nullptr);
    EXPECT_EQ(ColorToRGB(Target.GetCanvas()->GetPixel(20, 10)), ColorToRGB(clBlue));
}

// A canvas that turns freely draws its own way, not on a class-library canvas: it notes the
// rectangles asked of it and draws none.
class TTurningCanvas : public TZelCanvas3D {
public:
    // It reports full rotation and only counts rectangles, so any drawing routed through it leaves
    // the target blank.
    bool GetSupportsFullRotation() override { return true; }
    void Rectangle(Integer X0, Integer Y0, Integer X1, Integer Y1) override {
        (void)X0, (void)Y0, (void)X1, (void)Y1;
        ++Rectangles;
    }
    int Rectangles = 0;
};

// The symbol is drawn on the given canvas by a plain canvas lent to the chart; the chart's own
// canvas comes back untouched, its buffer too.
TEST_F(Legend, PaintSeriesLegendLendsAPlainCanvasToACanvasThatTurns) {
    TChartSeries* A = AddSeries("A");
    A->SetSeriesColor(clRed);
    auto* Turning = new TTurningCanvas;
    Chart->SetInternalCanvas(Turning);
    TCanvas* Target0 = Turning->TargetCanvas;
    TBitmap Target;
    Target.SetSize(40, 20);
    PaintSeriesLegend(A, Target.GetCanvas(), TRect{0, 0, 40, 20});
    EXPECT_EQ(ColorToRGB(Target.GetCanvas()->GetPixel(20, 10)), ColorToRGB(clRed));
    // No rectangle reached the turning canvas, yet the target shows red. The chart's canvas and
    // its target canvas are the same objects as before.
    EXPECT_EQ(Turning->Rectangles, 0);
    EXPECT_EQ(Chart->Canvas(), Turning);
    EXPECT_EQ(Turning->TargetCanvas, Target0);
    // A plain canvas keeps drawing, its buffer set aside and given back.
    auto* Plain = new TZelCanvas3D;
    Chart->SetInternalCanvas(Plain);
    Draw();
    TBitmap* Buffer = Plain->GetBitmap();
    A->SetSeriesColor(clLime);
    PaintSeriesLegend(A, Target.GetCanvas(), TRect{0, 0, 40, 20});
    EXPECT_EQ(ColorToRGB(Target.GetCanvas()->GetPixel(20, 10)), ColorToRGB(clLime));
    EXPECT_EQ(Chart->Canvas(), Plain);
    // The plain canvas gets back the very bitmap it held before the call.
    EXPECT_EQ(Plain->GetBitmap(), Buffer);
}

} // namespace

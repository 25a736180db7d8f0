// Series marks: defaults, moving a box to its point, the anti-overlap shift, the hit test,
// text widths, per-point items, copying, the arrow length through the callout, and the
// stored "Items" and margins.
#include "tests/chart/ChartTestSupport.h"

#include <functional>
#include <memory>

namespace {

// Each test gets a fresh series with no owner and no chart; M is taken from S, so it is only
// usable while S lives, and TearDown frees S before the base fixture ends.
class Marks : public ChartTexts {
protected:
    void SetUp() override {
        ChartTexts::SetUp();
        S = std::make_unique<TChartSeries>(nullptr);
        M = S->GetMarks();
    }
    void TearDown() override {
        S.reset();
        ChartTexts::TearDown();
    }
    // A remembered box of point Index at (X, Y), W x H, its arrow ending at its bottom.
    void Remember(Integer Index, Integer X, Integer Y, Integer W = 10, Integer H = 10) {
        // Goes through UsePosition with a default, non-Custom position, so the box is remembered
        // the way a paint remembers an automatic place, and AntiOverlap and Clicked see it as an
        // earlier drawn box.
        TSeriesMarkPosition P;
        Box(P, X, Y, W, H);
        M->UsePosition(Index, &P);
    }
    // The arrow runs from 20 below the box up to the middle of its bottom edge; for X 0, Y 25 and
    // the default 10 x 10 the box is (0,25), ArrowTo (5,35) and ArrowFrom (5,55).
    static void Box(TSeriesMarkPosition& P, Integer X, Integer Y, Integer W = 10,
                    Integer H = 10) {
        P.LeftTop = {X, Y};
        P.Width = W;
        P.Height = H;
        P.ArrowTo = {X + W / 2, Y + H};
        P.ArrowFrom = {X + W / 2, Y + H + 20};
    }
    // Boxes as drawn: no frame and no shadow, so their bounds are what is compared.
    void PlainBoxes() {
        // A visible frame or shadow enlarges every box AntiOverlap compares (see
        // AntiOverlapCountsFrameAndShadow), so both are turned off to make the bounds exactly W x
        // H.
        M->GetPen()->SetVisible(false);
        M->GetShadow()->SetVisible(false);
    }
    // The marks' properties as a stored layout writes them (one property list), and read
    // back into Into.
    static String WriteMarks(TSeriesMarks* From) {
        TMemoryStream Mem;
        {
            // The writer lives in its own scope so it is finished before Mem's bytes are copied
            // out; the bytes are binary, and tests only search them for property names.
            TWriter W(&Mem);
            W.WriteListBegin();
            W.WriteProperties(From);
            W.WriteListEnd();
        }
        return String(static_cast<const char*>(Mem.Memory()), static_cast<size_t>(Mem.Size()));
    }
    static void ReadMarks(const String& Bytes, TSeriesMarks* Into) {
        // Mirrors WriteMarks: the bytes go into a fresh stream, which is rewound to 0 before the
        // reader opens its list and applies each property to Into until the end-of-list marker.
        TMemoryStream Mem;
        Mem.WriteBuffer(Bytes.data(), static_cast<Integer>(Bytes.size()));
        Mem.SetPosition(0);
        TReader R(&Mem);
        R.ReadListBegin();
        while (!R.EndOfList())
            R.ReadProperty(Into);
        R.ReadListEnd();
    }
    std::unique_ptr<TChartSeries> S;
    TSeriesMarks* M = nullptr;
};

TEST_F(Marks, Defaults) {
    EXPECT_FALSE(M->GetVisible());
    EXPECT_EQ(M->GetStyle(), smsLabel);
    EXPECT_EQ(M->GetDrawEvery(), 1);
    EXPECT_EQ(M->GetTextAlign(), taCenter);
    EXPECT_EQ(M->GetColor(), clInfoBk);
    EXPECT_EQ(M->GetShadow()->GetColor(), clGray);
    EXPECT_EQ(M->GetShadow()->GetHorizSize(), 3);
    EXPECT_EQ(M->GetGradient()->GetDirection(), gdRightLeft);
    EXPECT_EQ(M->GetGradient()->GetStartColor(), clSilver);
    EXPECT_EQ(M->GetGradient()->GetEndColor(), clWhite);
    EXPECT_FALSE(M->HasCallout());
    EXPECT_FALSE(M->HasSymbol());
    // The marks' callout hides its shape at the point; its arrow is a white line.
    EXPECT_FALSE(M->GetCallout()->GetVisible());
    EXPECT_TRUE(M->GetArrow()->Visible());
    EXPECT_EQ(M->GetArrow()->GetColor(), clWhite);
    EXPECT_EQ(M->GetArrowLength(), 8);
    // A drawing interval below 1 would leave nothing to divide the point index by.
    M->SetDrawEvery(0);
    EXPECT_EQ(M->GetDrawEvery(), 1);
}

TEST_F(Marks, MoveToCentresTheBoxOverThePoint) {
    TSeriesMarkPosition P;
    P.Width = 11;
    P.Height = 8;
    // With no size to shift by, the arrow has zero length: both of its ends land on the point.
    M->Positions()->MoveTo(&P, 50, 40);
    EXPECT_EQ(P.ArrowTo, (TPoint{50, 40}));
    EXPECT_EQ(P.ArrowFrom, (TPoint{50, 40}));
    // Across, 45 is 50 minus half of 11 rounded down; down, the top sits 7 above the point for a
    // height of 8.
    EXPECT_EQ(P.LeftTop, (TPoint{45, 33}));
    // The symbol box follows, keeping its size.
    M->GetSymbol()->ShapeBounds = TRect{0, 0, 12, 12};
    M->Positions()->MoveTo(&P, 60, 40);
    // After moving to (60, 40) the 12 x 12 symbol box starts at (57, 35) and keeps its size.
    EXPECT_EQ(M->GetSymbol()->ShapeBounds, (TRect{57, 35, 69, 47}));
}

TEST_F(Marks, AntiOverlapShiftsOutOfEarlierBoxes) {
    PlainBoxes();
    struct Case {
        const char* Name;
        std::vector<TPoint> Earlier; // top-left corners of the boxes of points 0, 1, ...
        Integer Top;                 // the current box's top
        Integer Expected;            // its top after the shift
    } Cases[] = {
        {"lower neighbour: up by the overlap", {{0, 30}}, 25, 20},
        {"upper neighbour: down by the overlap", {{0, 20}}, 25, 30},
        {"two neighbours: both shifts from the box before them", {{0, 30}, {0, 32}}, 25, 17},
        {"touching neighbour: no shift", {{0, 35}}, 25, 25},
        {"beside it: no shift", {{10, 25}}, 25, 25},
    };
    // Positions are cleared per case so boxes of the previous case do not count.
    for (const Case& C : Cases) {
        M->Positions()->Clear();
        for (size_t I = 0; I < C.Earlier.size(); ++I)
            Remember(static_cast<Integer>(I), C.Earlier[I].X, C.Earlier[I].Y);
        TSeriesMarkPosition P;
        Box(P, 0, C.Top);
        // HasMid makes AntiOverlap move MidPoint by the same shift as the box, which the check on
        // MidPoint.Y relies on.
        P.HasMid = true;
        P.MidPoint = {5, 100};
        const Integer Index = static_cast<Integer>(C.Earlier.size());
        // Traced: the current box spans 25 to 35; a box at 30 overlaps it by 5 and lifts it to 20,
        // one at 20 overlaps by 5 and pushes it to 30; with boxes at 30 and 32 both overlaps, 5
        // and 3, are measured against the box at 25 and add up to 8, giving 17. Boxes at y 35 or x
        // 10 only share an edge and move nothing.
        M->AntiOverlap(0, Index, &P);
        EXPECT_EQ(P.LeftTop.Y, C.Expected) << C.Name;
        EXPECT_EQ(P.ArrowTo.Y, C.Expected + 10) << C.Name;
        EXPECT_EQ(P.MidPoint.Y, 100 + C.Expected - C.Top) << C.Name;
        EXPECT_EQ(P.ArrowFrom.Y, C.Top + 30) << "the arrow keeps starting at the point";
        // Only boxes from First on count, and none without earlier points.
        Box(P, 0, C.Top);
        M->AntiOverlap(Index, Index, &P);
        EXPECT_EQ(P.LeftTop.Y, C.Top) << C.Name;
    }
}

TEST_F(Marks, AntiOverlapCountsFrameAndShadow) {
    PlainBoxes();
    Remember(0, 0, 35); // touches the box below at y 35
    TSeriesMarkPosition P;
    Box(P, 0, 25);
    // Boxes at 25 and 35, each 10 high, share only the edge at y 35, so no shift.
    M->AntiOverlap(0, 1, &P);
    EXPECT_EQ(P.LeftTop.Y, 25);
    // A visible frame of width 2 grows every box by 2 to the right and the bottom.
    M->GetPen()->SetVisible(true);
    M->GetPen()->SetWidth(2);
    // P was not moved by the previous call; with a frame of 2 the box reaches 37, overlapping the
    // earlier box from 35 by 2, so it rises to 23.
    M->AntiOverlap(0, 1, &P);
    EXPECT_EQ(P.LeftTop.Y, 23);
    // A shadow of 3 grows it by 3 more.
    Box(P, 0, 25);
    M->GetShadow()->SetVisible(true);
    // P is rebuilt at 25; frame 2 plus the default shadow size of 3 makes it reach 40, an overlap
    // of 5, so it rises to 20.
    M->AntiOverlap(0, 1, &P);
    EXPECT_EQ(P.LeftTop.Y, 20);
}

TEST_F(Marks, ClickedFindsTheLastDrawnBox) {
    for (Integer I = 0; I < 7; ++I)
        Remember(I, 0, 0);
    // All seven boxes cover 0 to 10; the answer is the highest index, the box drawn last and so on
    // top.
    EXPECT_EQ(M->Clicked(5, 5), 6);
    EXPECT_EQ(M->Clicked(TPoint{10, 10}), 6) << "edges count";
    EXPECT_EQ(M->Clicked(11, 5), -1);
    M->SetDrawEvery(3);
    // With DrawEvery 3 only indices 0, 3 and 6 are candidates, so removing 6 leaves 3, not 5.
    EXPECT_EQ(M->Clicked(5, 5), 6);
    M->Positions()->DeletePosition(6);
    EXPECT_EQ(M->Clicked(5, 5), 3) << "only points 0, 3, 6 ... have marks";
    M->Positions()->Clear();
    EXPECT_EQ(M->Clicked(5, 5), -1);
}

TEST_F(Marks, ClickedInsideARotatedBox) {
    Remember(0, 0, 0, 20, 20);
    M->SetAngle(45);
    // (10, -2) lies above the unturned 20 x 20 box, so only the 45 degree turn can bring it
    // inside, while (1, 1), inside the unturned box, falls out.
    EXPECT_EQ(M->Clicked(10, -2), 0) << "a corner of the turned box";
    EXPECT_EQ(M->Clicked(1, 1), -1) << "a corner of the unturned box";
    EXPECT_EQ(M->Clicked(10, 10), 0);
    M->SetAngle(405); // used modulo 360
    EXPECT_EQ(M->Clicked(1, 1), -1);
}

TEST_F(Marks, ItemsAreMadeOnRequestAndTheirTextWins) {
    S->Add(5, "five");
    S->Add(6);
    // Without an item for the point, MarkItem hands back the marks themselves.
    EXPECT_EQ(M->MarkItem(1), M);
    TMarksItem* Item = M->GetItem(1);
    // GetItem(1) creates the item and pads the list, leaving an empty slot 0.
    EXPECT_EQ(M->Items()->Count(), 2);
    EXPECT_EQ(M->Items()->Find(0), nullptr);
    EXPECT_EQ(M->MarkItem(1), Item);
    // A new item starts with the marks' colour and shadow.
    EXPECT_EQ(Item->GetColor(), clInfoBk);
    EXPECT_EQ(Item->GetShadow()->GetColor(), clGray);
    EXPECT_FALSE(Item->TextSet);
    EXPECT_EQ(S->GetMarkText(1), "6");
    Item->GetText()->Add("A");
    Item->GetText()->Add("B");
    EXPECT_TRUE(Item->TextSet);
    for (TSeriesMarksStyle Style : {smsLabel, smsValue, smsPointIndex}) {
        M->SetStyle(Style);
        EXPECT_EQ(S->GetMarkText(1), "A\r\nB") << Style;
    }
    // The last style set is smsPointIndex, so point 0 shows its index 0 rather than its label
    // "five".
    EXPECT_EQ(S->GetMarkText(0), "0") << "other points keep their style";
    Item->SetText(nullptr);
    EXPECT_FALSE(Item->TextSet);
    // Clearing the data forgets items made by the program.
    S->Clear();
    EXPECT_EQ(M->Items()->Count(), 0);
}

TEST_F(Marks, AssignCopiesItemsOneByOneAndKeepsFontSeriesColor) {
    TChartSeries T(nullptr);
    TSeriesMarks* Src = T.GetMarks();
    Src->SetStyle(smsValue);
    Src->SetAngle(30);
    Src->SetMultiLine(true);
    Src->SetTextAlign(taRightJustify);
    Src->SetFontSeriesColor(true);
    Src->GetMargins()->SetTop(9);
    Src->GetItem(2)->SetColor(clRed);
    Src->GetArrowLength();
    Src->SetArrowLength(15);
    M->SetFontSeriesColor(false);
    M->GetItem(0)->SetColor(clBlue);
    M->Assign(Src);
    EXPECT_EQ(M->GetStyle(), smsValue);
    EXPECT_EQ(M->GetAngle(), 30);
    EXPECT_TRUE(M->GetMultiLine());
    EXPECT_EQ(M->GetTextAlign(), taRightJustify);
    EXPECT_EQ(M->GetMargins()->GetTop(), 9);
    // FontSeriesColor is not copied: the destination's false stays although the source has true.
    EXPECT_FALSE(M->GetFontSeriesColor());
    ASSERT_EQ(M->Items()->Count(), 3);
    EXPECT_EQ(M->Items()->Find(0), nullptr) << "the old items are gone";
    EXPECT_EQ(M->Items()->Find(2)->GetColor(), clRed);
    // The item is a separate copy, not the source's object.
    EXPECT_NE(M->Items()->Find(2), Src->Items()->Find(2));
    EXPECT_EQ(M->GetArrowLength(), 15);
    // A source without a callout frees the destination's.
    TChartSeries U(nullptr);
    M->Assign(U.GetMarks());
    EXPECT_FALSE(M->HasCallout());
}

TEST_F(Marks, ArrowLengthLivesInTheCallout) {
    M->SetArrowLength(20);
    M->DefaultArrowLength = 20;
    EXPECT_EQ(M->GetCallout()->GetLength(), 20);
    // Once set as the default, 20 is not worth storing; the callout's own length of 12 differs and
    // is.
    EXPECT_FALSE(M->IsArrowLengthStored());
    M->GetCallout()->SetLength(12);
    EXPECT_EQ(M->GetArrowLength(), 12);
    EXPECT_TRUE(M->IsArrowLengthStored());

    TSeriesMarkPosition P;
    Box(P, 0, 50);
    M->GetCallout()->SetDistance(5);
    M->GetCallout()->SetLength(8);
    M->ApplyArrowLength(&P);
    // Traced from Box at 50: distance 5 plus length 8 lifts the box and the arrow's end by 13 (50
    // to 37, 60 to 47), while the arrow's start rises by the distance alone (80 to 75).
    EXPECT_EQ(P.LeftTop.Y, 37);
    EXPECT_EQ(P.ArrowTo.Y, 47);
    EXPECT_EQ(P.ArrowFrom.Y, 75);
    M->SetCallout(nullptr);
    Box(P, 0, 50);
    M->ApplyArrowLength(&P);
    EXPECT_EQ(P.LeftTop.Y, 50) << "no callout, no lift";
}

TEST_F(Marks, SettersRepaintTheChartOnlyOnAChange) {
    TCountingChart Chart(nullptr);
    // T is created with Chart as its owner and also attached as one of its series, so its marks
    // can reach the counting chart.
    auto* T = new TChartSeries(&Chart);
    T->SetParentChart(&Chart);
    TSeriesMarks* K = T->GetMarks();
    Chart.AutoRepaint = true;
    struct Case {
        const char* Name;
        std::function<void()> Set;
    } Cases[] = {
        {"Style", [&] { K->SetStyle(smsValue); }},
        {"Angle", [&] { K->SetAngle(45); }},
        {"DrawEvery", [&] { K->SetDrawEvery(2); }},
        {"MultiLine", [&] { K->SetMultiLine(true); }},
        {"Clip", [&] { K->SetClip(true); }},
        {"TextAlign", [&] { K->SetTextAlign(taLeftJustify); }},
        {"Visible", [&] { K->SetVisible(true); }},
        {"Margins", [&] { K->GetMargins()->SetTop(8); }},
        {"ArrowLength", [&] { K->SetArrowLength(30); }},
        {"Callout", [&] { K->GetCallout()->SetDistance(3); }},
    };
    for (const Case& C : Cases) {
        Chart.Invalidations = 0;
        // Each setter is called twice with the same value: the first call must repaint once, the
        // second must find nothing changed.
        C.Set();
        EXPECT_EQ(Chart.Invalidations, 1) << C.Name;
        C.Set();
        EXPECT_EQ(Chart.Invalidations, 1) << C.Name << " again";
    }
    Chart.AutoRepaint = false;
}

TEST_F(Marks, ResetPositionsMakesEveryPositionAutomatic) {
    TSeriesMarkPosition P;
    Box(P, 1, 1);
    P.Custom = true;
    M->Positions()->Put(0, &P);
    M->Positions()->Put(3, &P);
    // The slots remain, so the count stays 4 (0 to 3), but none of them is custom any more.
    M->ResetPositions();
    EXPECT_FALSE(M->Positions()->ExistCustom());
    EXPECT_EQ(M->Positions()->Count(), 4);
}

// The marks' properties written and read back the way a stored layout holds them.
TEST_F(Marks, ItemsMarginsAndCalloutSurviveAndItemsOutliveTheData) {
    // Item 0 gets a colour and item 1 a text, so the stored Items list holds two entries of
    // different kinds.
    M->GetItem(0)->SetColor(clRed);
    M->GetItem(1)->GetText()->Add("Hello");
    M->GetMargins()->SetRight(7);
    M->GetCallout()->SetDistance(4);
    M->SetVisible(true);

    const String Bytes = WriteMarks(M);
    EXPECT_NE(Bytes.find("Items"), String::npos);
    EXPECT_NE(Bytes.find("Margins.Right"), String::npos);
    EXPECT_EQ(Bytes.find("Margins.Left"), String::npos) << "20 is the marks' default";
    EXPECT_NE(Bytes.find("Callout.Distance"), String::npos);
    EXPECT_EQ(Bytes.find("ArrowLength"), String::npos) << "stored with the callout";

    TChartSeries Copy(nullptr);
    TSeriesMarks* CM = Copy.GetMarks();
    ReadMarks(Bytes, CM);
    EXPECT_TRUE(CM->GetVisible());
    ASSERT_EQ(CM->Items()->Count(), 2);
    // Loaded marks the list as read from a stored layout, which is why clearing the data below
    // leaves it.
    EXPECT_TRUE(CM->Items()->Loaded);
    EXPECT_EQ(CM->Items()->Find(0)->GetColor(), clRed);
    EXPECT_TRUE(CM->Items()->Find(1)->TextSet);
    // The read-back text list ends its only line with a line break.
    EXPECT_EQ(CM->Items()->Find(1)->GetText()->GetText(), "Hello\r\n");
    EXPECT_EQ(CM->GetMargins()->GetRight(), 7);
    EXPECT_EQ(CM->GetCallout()->GetDistance(), 4);
    Copy.Clear();
    EXPECT_EQ(CM->Items()->Count(), 2) << "items from a stored layout survive clearing";
}

// Entries the program never set stay unset through a stored layout: writing creates no item
// and reading gives back the same list, unset places included.
TEST_F(Marks, UnsetItemsStayUnsetThroughTheStream) {
    M->GetItem(1)->SetColor(clRed);
    // A null entry adds an unset slot 2 after the item at 1.
    M->Items()->Add(nullptr);
    const String Bytes = WriteMarks(M);
    ASSERT_EQ(M->Items()->Count(), 3);
    EXPECT_EQ(M->Items()->Find(0), nullptr) << "writing made no item";
    EXPECT_EQ(M->Items()->Find(2), nullptr);

    TChartSeries Copy(nullptr);
    TSeriesMarks* CM = Copy.GetMarks();
    ReadMarks(Bytes, CM);
    ASSERT_EQ(CM->Items()->Count(), 3);
    EXPECT_TRUE(CM->Items()->Loaded);
    EXPECT_EQ(CM->Items()->Find(0), nullptr);
    ASSERT_NE(CM->Items()->Find(1), nullptr);
    EXPECT_EQ(CM->Items()->Find(1)->GetColor(), clRed);
    EXPECT_EQ(CM->Items()->Find(2), nullptr);
    EXPECT_EQ(CM->MarkItem(0), CM) << "an unset point draws with the marks' look";
    // Writing the read-back copy gives identical bytes, so the round trip loses and adds nothing.
    EXPECT_EQ(WriteMarks(CM), Bytes);
}

} // namespace

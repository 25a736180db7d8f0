// A paged chart's layout reads back to the page it was written on: whether the points are
// stored with the layout or not (sample values are not), in 2D and 3D, and also when the page
// lies past the points the chart now holds. The copy writes the same text and, with the same
// points, shows the same page, and the axis along the points covers the points of that page.
#include "chart/series/bar/BarSeries.h"
#include "platform/graphics/Bitmap.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <memory>
#include <string>

namespace {

constexpr Integer W = 300, H = 220;
constexpr Integer NumPoints = 8;
constexpr Integer PerPage = 3;

enum TPagingState {
    FirstPage,     // paging on, page 1: no page written
    MiddlePage,    // NextPage once: page 2 of 3
    LastPage,      // the last, partly filled page
    PastThePoints, // on page 3, then points removed: the page lies past them
    AssignedPage,  // Pages assigned from another chart that was on page 3
};

const char* StateName(TPagingState S) {
    switch (S) {
    case FirstPage: return "first page";
    case MiddlePage: return "middle page";
    case LastPage: return "last page";
    case PastThePoints: return "page past the points";
    case AssignedPage: return "assigned page";
    }
    return "";
}

class LayoutsReadBack : public SeriesLayoutFixture {
protected:
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(W, H);
    }
    void Draw(TChart* C) { C->Draw(Bmp.GetCanvas(), TRect{0, 0, W, H}); }

    // The points: sample values (not stored) or points entered by hand (stored).
    static void Fill(TChartSeries* S, bool Stored) {
        if (!Stored) {
            RandSeed = 11;
            S->FillSampleValues(NumPoints);
            return;
        }
        for (Integer I = 0; I < NumPoints; ++I)
            S->AddXY(10 * I, 3 + (I * 7) % 5);
        S->ManualData = true;
    }

    TBitmap Bmp;
};

// The page a chart shows: its current page, the points the series draws, and the range of
// the axis along the points.
struct TShownPage {
    Integer Current;
    Integer First, Last;
    Double Min, Max;
};

TShownPage Shown(TChart* C) {
    TShownPage R{};
    R.Current = C->GetPages()->GetCurrent();
    C->GetSeries(0)->CalcFirstLastPage(R.First, R.Last);
    R.Min = C->MinXValue(C->GetBottomAxis());
    R.Max = C->MaxXValue(C->GetBottomAxis());
    return R;
}

TEST_F(LayoutsReadBack, APagedChartReadsBackToTheWrittenPage) {
    for (TPagingState State : {FirstPage, MiddlePage, LastPage, PastThePoints, AssignedPage})
        for (bool Stored : {false, true})
            for (bool View3D : {false, true}) {
                SCOPED_TRACE(std::string(StateName(State)) +
                             (Stored ? ", stored points" : ", sample values") +
                             (View3D ? ", 3D" : ", 2D"));
                auto Form = std::make_unique<TForm>(nullptr);
                Form->SetName("Form1");
                auto* C = new TChart(Form.get());
                C->SetName("Chart1");
                C->SetParent(Form.get());
                C->SetBounds(0, 0, W, H);
                C->SetView3D(View3D);
                auto* S = new TBarSeries(Form.get());
                S->SetName("Series1");
                C->AddSeries(S);
                Fill(S, Stored);
                ASSERT_EQ(S->IsDataStored(), Stored);
                C->GetPages()->SetPointsPerPage(PerPage);
                ASSERT_EQ(C->GetPages()->Count(), 3);
                switch (State) {
                case FirstPage: break;
                case MiddlePage: C->NextPage(); break;
                case LastPage:
                    C->NextPage();
                    C->NextPage();
                    break;
                case PastThePoints:
                    C->GetPages()->SetCurrent(3);
                    S->Delete(4, NumPoints - 4);
                    break;
                case AssignedPage: {
                    TChart Other(nullptr);
                    auto* O = new TBarSeries(&Other);
                    Other.AddSeries(O);
                    for (Integer I = 0; I < 10; ++I)
                        O->AddXY(I, I);
                    Other.GetPages()->SetPointsPerPage(PerPage);
                    Other.GetPages()->SetCurrent(4);
                    C->SetPages(Other.GetPages());
                    break;
                }
                }
                Draw(C);
                const TShownPage Before = Shown(C);
                const Integer Points = S->Count();

                const String Text = WriteLayoutText(Form.get());
                std::unique_ptr<TForm> Copy;
                ASSERT_NO_THROW(Copy = ReadLayoutText(Text)) << Text;
                auto* CC = dynamic_cast<TChart*>(Copy->FindComponent("Chart1"));
                ASSERT_NE(CC, nullptr);
                auto* CS = dynamic_cast<TChartSeries*>(Copy->FindComponent("Series1"));
                ASSERT_NE(CS, nullptr);
                EXPECT_EQ(CC->GetPages()->GetCurrent(), Before.Current)
                    << "the page read back";
                Draw(CC);
                EXPECT_EQ(WriteLayoutText(Copy.get()), Text);

                // Sample values are not stored: the program fills the points again.
                if (!Stored) {
                    ASSERT_EQ(CS->Count(), 0);
                    Fill(CS, false);
                    if (CS->Count() > Points) CS->Delete(Points, CS->Count() - Points);
                }
                ASSERT_EQ(CS->Count(), Points);
                Draw(CC);
                const TShownPage After = Shown(CC);
                EXPECT_EQ(After.Current, Before.Current);
                EXPECT_EQ(After.First, Before.First);
                EXPECT_EQ(After.Last, Before.Last);
                EXPECT_EQ(After.Min, Before.Min);
                EXPECT_EQ(After.Max, Before.Max);
                // The axis along the points covers the points of the page drawn.
                if (C->GetPages()->GetMaxPointsPerPage() > 0) {
                    EXPECT_EQ(Before.Min, S->XValues()->GetValue(Before.First));
                    EXPECT_EQ(Before.Max, S->XValues()->GetValue(Before.Last));
                }
            }
}

} // namespace

// A series that copies (Assign) a series it feeds itself, directly, through a function or
// through a chain of copies, completes the copy without becoming its own source; a copy that
// cannot take every source of its original takes the original's points instead, or is refused
// when its class cannot hold those either; a change of class that is refused leaves the
// series, its sources and the series it feeds as they were.
#include "chart/core/Chart.h"
#include "chart/core/chart/Registries.h"
#include "chart/core/engine/DataSources.h"
#include "chart/core/engine/Functions.h"
#include "chart/series/Series.h"
#include "chart/series/ZelSurfa.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The points of a series: X, Y (and Z for a 3D series) of each, in order.
std::vector<double> Points(TChartSeries* S) {
    std::vector<double> R;
    auto* S3 = dynamic_cast<TCustom3DSeries*>(S);
    for (Integer I = 0; I < S->Count(); ++I) {
        R.push_back(S->XValues()->GetValue(I));
        R.push_back(S->YValues()->GetValue(I));
        if (S3 != nullptr) R.push_back(S3->ZValues()->GetValue(I));
    }
    return R;
}

std::vector<TComponent*> Sources(TChartSeries* S) {
    std::vector<TComponent*> R;
    if (S->HasDataSources())
        for (Integer I = 0; I < S->GetDataSources()->Count(); ++I)
            R.push_back(S->GetDataSources()->Get(I));
    return R;
}

// What B held before A->Assign(B), made after B's marks are hidden and its colour set so that
// the copy of B's settings shows; an Assign that raises is a failure of the test.
struct TCopied {
    TZelFunction* Function;
    std::vector<TComponent*> Sources;
    std::vector<double> Points;
};

TCopied AssignFrom(TChartSeries* A, TChartSeries* B) {
    B->GetMarks()->SetVisible(false);
    B->SetSeriesColor(clRed);
    TCopied Before{B->GetFunction(), Sources(B), Points(B)};
    try {
        A->Assign(B);
    } catch (const Exception& E) {
        ADD_FAILURE() << "Assign raised: " << E.Message();
    }
    return Before;
}

std::vector<TChartSeries*> Dependents(TChartSeries* S) {
    std::vector<TChartSeries*> R;
    for (Integer I = 0; I < S->LinkedSeries()->Count(); ++I) R.push_back(S->LinkedSeries()->Get(I));
    return R;
}

class AssignFromFedCopy : public TwoChartWindowFixture {};

// The two copy tables run over these classes, one test per class: each class is a long run of
// windows, and as tests of their own the classes run side by side.
const char* const CopyClassNames[] = {"Line", "Surface", "ColorGrid", "Contour", "Bar", "Pie"};

TClass CopyClass(Integer I) {
    const TClass Classes[] = {TLineSeries::StaticClass(),      TSurfaceSeries::StaticClass(),
                              TColorGridSeries::StaticClass(), TContourSeries::StaticClass(),
                              TBarSeries::StaticClass(),       TPieSeries::StaticClass()};
    return Classes[I];
}

class AssignFromFedCopyOf : public AssignFromFedCopy, public ::testing::WithParamInterface<Integer> {};

INSTANTIATE_TEST_SUITE_P(Classes, AssignFromFedCopyOf, ::testing::Range<Integer>(0, 6),
                         [](const ::testing::TestParamInfo<Integer>& I) {
                             return std::string(CopyClassNames[I.param]);
                         });

// ---- Assign from a copy that the series feeds --------------------------------------------------

// How the copy B takes its points from A.
enum class TFeed { Direct, Function, Chain };

const char* FeedName(TFeed F) {
    switch (F) {
    case TFeed::Direct: return "directly";
    case TFeed::Function: return "through a function";
    case TFeed::Chain: return "through another copy";
    }
    return "?";
}

// A series A on the second chart with sample values and marks shown; B on the first chart fed
// by A, with marks hidden and another colour; then A->Assign(B). The copy completes: A takes
// B's settings and points and is no source of itself; B is still fed as before; the window's
// layout reads back and writes the same; A and B are freed in either order.
TEST_P(AssignFromFedCopyOf, CompletesWithoutMakingTheSeriesItsOwnSource) {
    const TClass Classes[] = {CopyClass(GetParam())};
    for (TClass Class : Classes)
        for (TFeed Feed : {TFeed::Direct, TFeed::Function, TFeed::Chain})
            for (bool FreeAFirst : {true, false}) {
                const std::string What = std::string(Class->Name) + " fed " + FeedName(Feed) +
                                         (FreeAFirst ? ", A freed first" : ", B freed first");
                SCOPED_TRACE(What);
                NewWindow();
                TChartSeries* A = CreateNewSeries(Form.get(), Charts[1], Class);
                A->FillSampleValues(5);
                A->GetMarks()->SetVisible(true);
                TChartSeries* C = nullptr; // the copy between A and B in a chain
                TChartSeries* B = nullptr;
                switch (Feed) {
                case TFeed::Direct:
                    B = CloneChartSeries(A, Charts[0]);
                    B->SetDataSource(A);
                    break;
                case TFeed::Function:
                    B = CreateNewSeries(Form.get(), Charts[0], Class,
                                        TZelMovingFunction::StaticClass());
                    B->GetFunction()->SetPeriod(2);
                    B->SetDataSource(A);
                    break;
                case TFeed::Chain:
                    C = CloneChartSeries(A, Charts[0]);
                    C->SetDataSource(A);
                    B = CreateNewSeries(Form.get(), Charts[0], Class);
                    B->SetDataSource(C);
                    break;
                }
                const TCopied Copied = AssignFrom(A, B);
                TZelFunction* F = Copied.Function;
                const std::vector<TComponent*>& BSources = Copied.Sources;
                const std::vector<double>& BPoints = Copied.Points;
                ASSERT_FALSE(BPoints.empty());
                // The copy is complete: B's settings and B's points.
                EXPECT_FALSE(A->GetMarks()->Visible());
                EXPECT_EQ(A->GetSeriesColor(), clRed);
                EXPECT_EQ(Points(A), BPoints);
                // A is no source of itself, by any chain: it has none.
                EXPECT_FALSE(A->HasDataSources());
                // B is fed as it was, and its function (moved over, it would calculate A from
                // itself) stays with it.
                EXPECT_EQ(Sources(B), BSources);
                EXPECT_EQ(B->GetFunction(), F);
                if (Feed == TFeed::Direct) {
                    EXPECT_EQ(Points(B), Points(A));
                }
                EXPECT_EQ(OpensAgain(Form.get()), "");

                TChartSeries* First = FreeAFirst ? A : B;
                TChartSeries* Second = FreeAFirst ? B : A;
                First->Free();
                Charts[0]->Repaint();
                Charts[1]->Repaint();
                EXPECT_FALSE(Sources(Second).size() > 0 && Sources(Second)[0] == First);
                (void)Points(Second);
                EXPECT_EQ(OpensAgain(Form.get()), "");
                Second->Free();
                EXPECT_EQ(OpensAgain(Form.get()), "");
            }
}

// ---- Assign from a copy with sources the series cannot take ---------------------------------

// Sample values at run time, as the chart fills a series with neither points of its own nor a
// source: a copy that fell back to them would show other points than its original.
struct TSampleValuesAtRunTime {
    TSampleValuesAtRunTime() { ZelRandomAtRunTime = true; }
    ~TSampleValuesAtRunTime() { ZelRandomAtRunTime = false; }
};

// Which of B's sources A cannot take.
enum class TLeftOut {
    RefusedByChart,  // B's one source, refused by A's chart
    LeadsBack,       // B's one source is A itself
    PartlyLeadsBack, // B is fed by A and by another series (A first)
    PartlyRefused,   // B calculates from two series, one refused by A's chart
};

// Series A on the second chart with sample values and marks shown; B, of A's class, on the
// first chart, fed so that A cannot take all of B's sources, with marks hidden and another
// colour; then A->Assign(B) with sample values allowed at run time. A shows what B shows: it
// takes B's settings and points as its own, with no source (fed by fewer sources it would
// show other points); B keeps its sources and its function; the window's layout (A's points
// in it) reads back and writes the same; A and B are freed in either order.
TEST_P(AssignFromFedCopyOf, TakesThePointsWhenItCannotTakeEverySource) {
    const TClass Classes[] = {CopyClass(GetParam())};
    const struct {
        const char* Name;
        TLeftOut LeftOut;
    } Cases[] = {{"its one source refused by A's chart", TLeftOut::RefusedByChart},
                 {"its one source is A", TLeftOut::LeadsBack},
                 {"fed by A and by another series", TLeftOut::PartlyLeadsBack},
                 {"calculated from two series, one refused by A's chart", TLeftOut::PartlyRefused}};
    TSampleValuesAtRunTime Samples;
    for (TClass Class : Classes)
        for (const auto& Case : Cases)
            for (bool FreeAFirst : {true, false}) {
                SCOPED_TRACE(std::string(Class->Name) + ", B " + Case.Name +
                             (FreeAFirst ? ", A freed first" : ", B freed first"));
                NewWindow();
                TChartSeries* A = CreateNewSeries(Form.get(), Charts[1], Class);
                A->FillSampleValues(5);
                A->GetMarks()->SetVisible(true);
                TChartSeries* X = CreateNewSeries(Form.get(), Charts[0], Class);
                X->FillSampleValues(6);
                TChartSeries* Refused = nullptr;
                TChartSeries* B = nullptr;
                switch (Case.LeftOut) {
                case TLeftOut::RefusedByChart:
                    B = CreateNewSeries(Form.get(), Charts[0], Class);
                    B->SetDataSource(X);
                    Refused = X;
                    break;
                case TLeftOut::LeadsBack:
                    B = CreateNewSeries(Form.get(), Charts[0], Class);
                    B->SetDataSource(A);
                    break;
                case TLeftOut::PartlyLeadsBack:
                    B = CreateNewSeries(Form.get(), Charts[0], Class);
                    B->GetDataSources()->Add(A);
                    B->GetDataSources()->Add(X);
                    break;
                case TLeftOut::PartlyRefused:
                    Refused = CreateNewSeries(Form.get(), Charts[0], Class);
                    Refused->FillSampleValues(6);
                    B = CreateNewSeries(Form.get(), Charts[0], Class,
                                        TZelMovingFunction::StaticClass());
                    B->GetFunction()->SetPeriod(2);
                    B->GetDataSources()->Add(X);
                    B->GetDataSources()->Add(Refused);
                    break;
                }
                Charts[1]->OnValidDataSource = [A, Refused](TCustomAxisPanel*,
                                                            TCustomChartSeries* Series,
                                                            TComponent* Source, bool& Valid) {
                    if (Series == A && Source == Refused) Valid = false;
                };
                const TCopied Copied = AssignFrom(A, B);
                TZelFunction* F = Copied.Function;
                const std::vector<TComponent*>& BSources = Copied.Sources;
                const std::vector<double>& BPoints = Copied.Points;
                ASSERT_FALSE(BPoints.empty());
                Charts[1]->OnValidDataSource = nullptr;
                EXPECT_FALSE(A->GetMarks()->Visible());
                EXPECT_EQ(A->GetSeriesColor(), clRed);
                EXPECT_FALSE(A->HasDataSources());
                EXPECT_EQ(A->GetFunction(), nullptr);
                EXPECT_EQ(A->Count(), B->Count());
                EXPECT_EQ(Points(A), BPoints);
                EXPECT_EQ(Sources(B), BSources);
                EXPECT_EQ(B->GetFunction(), F);
                // The points stay A's own when the chart checks its sources again.
                A->CheckDataSource();
                EXPECT_EQ(Points(A), BPoints);
                EXPECT_EQ(OpensAgain(Form.get()), "");

                TChartSeries* First = FreeAFirst ? A : B;
                TChartSeries* Second = FreeAFirst ? B : A;
                First->Free();
                Charts[0]->Repaint();
                Charts[1]->Repaint();
                if (!FreeAFirst) {
                    EXPECT_EQ(Points(A), BPoints);
                }
                EXPECT_EQ(OpensAgain(Form.get()), "");
                Second->Free();
                EXPECT_EQ(OpensAgain(Form.get()), "");
            }
}

// A grid series cannot take a line's points, nor a line as its source: a copy of a line fed by
// a line is refused with the source's name, and A and B are left as they were.
TEST_F(AssignFromFedCopy, GridCopyOfAFedLineIsRefused) {
    for (TClass Class : {TSurfaceSeries::StaticClass(), TColorGridSeries::StaticClass(),
                         TContourSeries::StaticClass()}) {
        SCOPED_TRACE(Class->Name);
        NewWindow();
        TChartSeries* A = CreateNewSeries(Form.get(), Charts[1], Class);
        A->FillSampleValues(5);
        A->GetMarks()->SetVisible(true);
        TChartSeries* Line = CreateNewSeries(Form.get(), Charts[0], TLineSeries::StaticClass());
        Line->FillSampleValues(5);
        TChartSeries* B = CreateNewSeries(Form.get(), Charts[0], TLineSeries::StaticClass());
        B->SetDataSource(Line);
        B->SetSeriesColor(clRed);
        const String Layout = WriteLayoutText(Form.get());
        const std::vector<double> APoints = Points(A);
        const std::vector<double> BPoints = Points(B);
        const TColor AColor = A->GetSeriesColor();

        try {
            A->Assign(B);
            ADD_FAILURE() << "Assign completed";
        } catch (const ChartException& E) {
            EXPECT_NE(E.Message().find(Line->GetName()), String::npos) << E.Message();
        }
        EXPECT_TRUE(A->GetMarks()->Visible());
        EXPECT_EQ(A->GetSeriesColor(), AColor);
        EXPECT_EQ(Points(A), APoints);
        EXPECT_FALSE(A->HasDataSources());
        EXPECT_EQ(Sources(B), std::vector<TComponent*>{Line});
        EXPECT_EQ(Points(B), BPoints);
        EXPECT_EQ(WriteLayoutText(Form.get()), Layout);
        B->Free();
        A->Free();
        EXPECT_EQ(OpensAgain(Form.get()), "");
    }
}

// ---- A change of class that is refused ---------------------------------------------------------

// A line L fed by a surface and by a line (which no grid series can take), feeding a line D.
// The chart's check of data sources raises an error for the surface feeding a surface: at once
// (the check of what the new class can take) or only for a surface that calculates (the copy,
// once the function moved over). ChangeSeriesType to a surface is refused, and L, its
// sources, D and the window's layout are exactly as before.
TEST_F(AssignFromFedCopy, RefusedChangeOfClassChangesNothing) {
    const struct {
        const char* Name;
        bool WithFunction;
    } Cases[] = {{"refused by the check of the sources", false},
                 {"refused in the copy", true}};
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        NewWindow();
        TChartSeries* Surface = CreateNewSeries(Form.get(), Charts[0], TSurfaceSeries::StaticClass());
        Surface->FillSampleValues(4);
        TChartSeries* Line = CreateNewSeries(Form.get(), Charts[0], TLineSeries::StaticClass());
        Line->FillSampleValues(5);
        TChartSeries* L = CreateNewSeries(Form.get(), Charts[0], TLineSeries::StaticClass(),
                                          Case.WithFunction ? TZelMovingFunction::StaticClass()
                                                            : nullptr);
        L->GetDataSources()->Add(Surface);
        L->GetDataSources()->Add(Line);
        TChartSeries* D = CreateNewSeries(Form.get(), Charts[1], TLineSeries::StaticClass());
        D->SetDataSource(L);
        TZelFunction* F = L->GetFunction();

        const String Layout = WriteLayoutText(Form.get());
        const std::vector<double> LPoints = Points(L);
        const std::vector<double> DPoints = Points(D);
        const Integer SeriesCount = Charts[0]->SeriesCount();
        const Integer Index = Charts[0]->SeriesList()->IndexOf(L);
        const bool WithFunction = Case.WithFunction;
        Charts[0]->OnValidDataSource = [Surface, WithFunction](TCustomAxisPanel*,
                                                               TCustomChartSeries* Series,
                                                               TComponent* Source, bool& Valid) {
            auto* S = dynamic_cast<TSurfaceSeries*>(Series);
            if (!Valid || S == nullptr || Source != Surface) return;
            if (!WithFunction || S->GetFunction() != nullptr)
                throw ChartException("A surface is not fed by that surface");
        };

        TChartSeries* Changed = L;
        EXPECT_THROW(ChangeSeriesType(Changed, TSurfaceSeries::StaticClass()), ChartException);
        Charts[0]->OnValidDataSource = nullptr;
        ASSERT_EQ(Changed, L);
        EXPECT_EQ(L->ClassType(), TLineSeries::StaticClass());
        EXPECT_EQ(Sources(L), (std::vector<TComponent*>{Surface, Line}));
        EXPECT_EQ(Dependents(Surface), std::vector<TChartSeries*>{L});
        EXPECT_EQ(Dependents(Line), std::vector<TChartSeries*>{L});
        EXPECT_EQ(Dependents(L), std::vector<TChartSeries*>{D});
        EXPECT_EQ(Sources(D), std::vector<TComponent*>{L});
        EXPECT_EQ(L->GetFunction(), F);
        if (F != nullptr) {
            EXPECT_EQ(F->GetParentSeries(), L);
        }
        EXPECT_EQ(Points(L), LPoints);
        EXPECT_EQ(Points(D), DPoints);
        EXPECT_EQ(Charts[0]->SeriesCount(), SeriesCount);
        EXPECT_EQ(Charts[0]->SeriesList()->IndexOf(L), Index);
        EXPECT_EQ(WriteLayoutText(Form.get()), Layout);

        // Not refused, the change goes through: the line that no surface can take is let go.
        ASSERT_NO_THROW(ChangeSeriesType(Changed, TSurfaceSeries::StaticClass()));
        EXPECT_EQ(Sources(Changed), std::vector<TComponent*>{Surface});
        EXPECT_TRUE(Dependents(Line).empty());
        EXPECT_EQ(OpensAgain(Form.get()), "");
    }
}

} // namespace

// Links from one chart's objects to another chart's: the legend's series, series groups,
// series and axis tools, and the click handlers of a series. A link that names another
// chart's object is either refused (the legend's series, group members, an axis tool's axis
// off its chart) or followed until that object is freed (a series tool's series). Whatever
// is then freed or moved, in every order, the charts draw, answer clicks and write a layout
// that reads back into a new window and writes the same text again. Under the sanitizers a
// link left to a freed object is a report.
#include "tests/chart/ChartTestSupport.h"
#include "tests/chart/LayoutText.h"
#include "chart/core/chart/Registries.h"
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr Integer W = 240, H = 180;

// A series that answers a click anywhere inside its chart's plot rectangle.
class TBoxSeries : public TChartSeries {
    ZEL_CLASS(TBoxSeries, TChartSeries)
public:
    explicit TBoxSeries(TComponent* AOwner) : TChartSeries(AOwner) {}
    Integer Clicked(Integer X, Integer Y) override {
        TCustomAxisPanel* C = ParentChart();
        return C != nullptr && Count() > 0 && PtInRect(C->ChartRect, TPoint{X, Y}) ? 0 : -1;
    }
    bool ClickedPointer(Integer, Integer, Integer, Integer, Integer) override { return false; }
    bool RaiseClicked() override { return true; }
};

class TLinkSeriesTool : public TZelCustomToolSeries {
    ZEL_CLASS(TLinkSeriesTool, TZelCustomToolSeries)
public:
    explicit TLinkSeriesTool(TComponent* AOwner) : TZelCustomToolSeries(AOwner) {}
};

class TLinkAxisTool : public TZelCustomToolAxis {
    ZEL_CLASS(TLinkAxisTool, TZelCustomToolAxis)
public:
    explicit TLinkAxisTool(TComponent* AOwner) : TZelCustomToolAxis(AOwner) {}
};

class CrossChartLinks : public StartedChartUnits {
protected:
    void SetUp() override {
        StartedChartUnits::SetUp();
        RegisterClasses({TBoxSeries::StaticClass(), TLinkSeriesTool::StaticClass(),
                         TLinkAxisTool::StaticClass()});
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(W, H);
    }
    void TearDown() override {
        UnRegisterClasses({TBoxSeries::StaticClass(), TLinkSeriesTool::StaticClass(),
                           TLinkAxisTool::StaticClass()});
        StartedChartUnits::TearDown();
    }

    // A window "Form1" with Chart1 and Chart2 side by side, the series S1 on Chart1 and S2 on
    // Chart2 (owned by the window), and a custom axis on Chart2.
    void NewWindow() {
        Form = std::make_unique<TForm>(nullptr);
        Form->SetName("Form1");
        Form->SetBounds(0, 0, 2 * W, H);
        for (int I = 1; I <= 2; ++I) {
            auto* C = new TChart(Form.get());
            C->SetName("Chart" + IntToStr(I));
            C->SetParent(Form.get());
            C->SetBounds((I - 1) * W, 0, W, H);
            C->SetView3D(false);
            auto* S = new TBoxSeries(Form.get());
            S->SetName("S" + IntToStr(I));
            S->SetParentChart(C);
            for (Integer J = 0; J < 4; ++J)
                S->AddXY(J, J * I + 1);
        }
        Chart(2)->GetCustomAxes()->Add();
    }
    TChart* Chart(int I) const {
        return Form != nullptr ? dynamic_cast<TChart*>(Form->FindComponent("Chart" + IntToStr(I)))
                               : nullptr;
    }
    TChartSeries* Series(int I) const {
        return dynamic_cast<TChartSeries*>(Form->FindComponent("S" + IntToStr(I)));
    }
    // Every tool of the charts, wherever it is owned.
    std::vector<TZelCustomTool*> Tools() const {
        std::vector<TZelCustomTool*> R;
        for (int I = 1; I <= 2; ++I)
            if (TChart* C = Chart(I))
                for (Integer J = 0; J < C->GetTools()->Count(); ++J)
                    R.push_back(C->GetTools()->Get(J));
        return R;
    }

    // What a link may name is still there and on the chart it must be on.
    void CheckLinks() {
        for (int I = 1; I <= 2; ++I) {
            TChart* C = Chart(I);
            if (C == nullptr) continue;
            SCOPED_TRACE("Chart" + std::to_string(I));
            if (TChartSeries* L = C->GetLegend()->GetSeries()) {
                EXPECT_EQ(L->ParentChart(), C);
            }
            TSeriesGroups* G = C->GetSeriesGroups();
            for (Integer J = 0; J < G->Count(); ++J) {
                TCustomSeriesList* M = G->Get(J)->Series();
                for (Integer K = 0; K < M->Count(); ++K) {
                    EXPECT_EQ(M->Get(K)->ParentChart(), C);
                    EXPECT_EQ(M->IndexOf(M->Get(K)), K) << "a member held twice";
                }
                G->Get(J)->GetActive();
            }
        }
        for (TZelCustomTool* T : Tools()) {
            if (auto* ST = dynamic_cast<TZelCustomToolSeries*>(T)) {
                if (TChartSeries* S = ST->GetSeries()) {
                    EXPECT_EQ(S->GetName().substr(0, 1), "S");
                }
                ST->GetHorizAxis();
                ST->GetVertAxis();
            }
            if (auto* AT = dynamic_cast<TZelCustomToolAxis*>(T))
                if (TChartAxis* A = AT->GetAxis()) {
                    EXPECT_EQ(A->ParentChart(), AT->ParentChart());
                    EXPECT_GE(AT->ParentChart()->GetAxes()->IndexOf(A), 0);
                }
        }
    }

    // Draws and clicks each chart, then writes the window, reads it into a new one and writes
    // that again: the two texts are the same.
    void DrawClickAndWrite() {
        CheckLinks();
        for (int I = 1; I <= 2; ++I) {
            TChart* C = Chart(I);
            if (C == nullptr) continue;
            Bmp.GetCanvas()->FillRect(TRect{0, 0, W, H});
            C->Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
            const TPoint P{(C->ChartRect.Left + C->ChartRect.Right) / 2,
                           (C->ChartRect.Top + C->ChartRect.Bottom) / 2};
            C->MouseMove(TShiftState(), P.X, P.Y);
            C->MouseDown(mbLeft, TShiftState(), P.X, P.Y);
            C->MouseUp(mbLeft, TShiftState(), P.X, P.Y);
            // The click may have freed this chart's series; the chart stays.
            ASSERT_EQ(Chart(I), C);
            C->MouseMove(TShiftState(), 1, 1);
        }
        const String Text = WriteLayoutText(Form.get());
        std::unique_ptr<TForm> Copy;
        ASSERT_NO_THROW(Copy = ReadLayoutText(Text)) << Text;
        EXPECT_EQ(WriteLayoutText(Copy.get()), Text);
    }

public:
    std::unique_ptr<TForm> Form;
    // Tools of no owner, freed after the window.
    std::vector<std::unique_ptr<TComponent>> Loose;
    TBitmap Bmp;
};

// ---- Links made across charts, then freed and moved in every order --------------------------

struct TLink {
    const char* Name;
    void (*Make)(CrossChartLinks* F, TChart* C1, TChart* C2, TChartSeries* S1, TChartSeries* S2,
                 TForm* Form);
};

template <class T> T* AddTool(TChart* C) {
    // The chart owns a tool it makes.
    return dynamic_cast<T*>(C->GetTools()->Add(T::StaticClass()));
}

const TLink Links[] = {
    {"legend series of another chart",
     [](CrossChartLinks*, TChart* C1, TChart*, TChartSeries* S1, TChartSeries* S2, TForm*) {
         C1->GetLegend()->SetLegendStyle(lsValues);
         EXPECT_THROW(C1->GetLegend()->SetSeries(S2), LegendException);
         EXPECT_EQ(C1->GetLegend()->GetSeries(), nullptr);
         C1->GetLegend()->SetSeries(S1);
         EXPECT_EQ(C1->GetLegend()->GetSeries(), S1);
     }},
    {"group member of another chart, and a member added twice",
     [](CrossChartLinks*, TChart* C1, TChart*, TChartSeries* S1, TChartSeries* S2, TForm*) {
         TSeriesGroup* G = C1->SeriesList()->AddGroup("G1");
         G->Add(S1);
         G->Add(S1);
         EXPECT_THROW(G->Add(S2), ChartException);
         EXPECT_EQ(G->Series()->Count(), 1);
         C1->GetLegend()->SetLegendStyle(lsSeriesGroups);
     }},
    {"series groups copied from another chart",
     [](CrossChartLinks*, TChart* C1, TChart* C2, TChartSeries* S1, TChartSeries* S2, TForm*) {
         C1->SeriesList()->AddGroup("G1")->Add(S1);
         C2->SeriesList()->AddGroup("G2")->Add(S2);
         C2->SeriesList()->AddGroup("Empty");
         EXPECT_THROW(C1->SetSeriesGroups(C2->GetSeriesGroups()), ChartException);
         ASSERT_EQ(C1->GetSeriesGroups()->Count(), 1);
         EXPECT_EQ(C1->GetSeriesGroups()->Get(0)->GetName(), "G1");
         EXPECT_EQ(C1->GetSeriesGroups()->Get(0)->Series()->Get(0), S1);
         // A group moved to another chart's groups would bring its members.
         EXPECT_THROW(C1->GetSeriesGroups()->Get(0)->SetCollection(C2->GetSeriesGroups()),
                      ChartException);
         EXPECT_EQ(C2->GetSeriesGroups()->Count(), 2);
     }},
    {"series tool assigned across charts and owners",
     [](CrossChartLinks* F, TChart* C1, TChart* C2, TChartSeries*, TChartSeries* S2, TForm*) {
         auto* T2 = AddTool<TLinkSeriesTool>(C2);
         T2->SetSeries(S2);
         auto* T1 = AddTool<TLinkSeriesTool>(C1);
         T1->Assign(T2);
         EXPECT_EQ(T1->GetSeries(), S2);
         // A tool of no owner hears nothing that an owner would pass on.
         auto* Loose = new TLinkSeriesTool(nullptr);
         F->Loose.emplace_back(Loose);
         C1->GetTools()->Add(Loose);
         Loose->Assign(T2);
         EXPECT_EQ(Loose->GetSeries(), S2);
     }},
    {"series tool cloned",
     [](CrossChartLinks* F, TChart* C1, TChart* C2, TChartSeries*, TChartSeries* S2, TForm* Form) {
         auto* T2 = AddTool<TLinkSeriesTool>(C2);
         T2->SetSeries(S2);
         auto* Copy = dynamic_cast<TLinkSeriesTool*>(CloneChartTool(T2, Form));
         ASSERT_NE(Copy, nullptr);
         C1->GetTools()->Add(Copy);
         EXPECT_EQ(Copy->GetSeries(), S2);
         auto* Loose = dynamic_cast<TLinkSeriesTool*>(CloneChartTool(T2, nullptr));
         ASSERT_NE(Loose, nullptr);
         // Its name is free only among the components of no owner.
         Loose->SetName("LooseTool");
         F->Loose.emplace_back(Loose);
         C1->GetTools()->Add(Loose);
         EXPECT_EQ(Loose->GetSeries(), S2);
     }},
    {"axis tool assigned from another chart's tool",
     [](CrossChartLinks*, TChart* C1, TChart* C2, TChartSeries*, TChartSeries*, TForm*) {
         auto* T2 = AddTool<TLinkAxisTool>(C2);
         TChartAxis* Custom = C2->GetCustomAxes()->Get(0);
         T2->SetAxis(Custom);
         auto* T1 = AddTool<TLinkAxisTool>(C1);
         T1->Assign(T2);
         EXPECT_EQ(T1->GetAxis(), Custom);
         EXPECT_EQ(T1->ParentChart(), C2) << "the copy sits on its axis' chart";
         auto* None = AddTool<TLinkAxisTool>(C1);
         None->Assign(AddTool<TLinkAxisTool>(C2));
         EXPECT_EQ(None->ParentChart(), C1) << "no axis to copy: the copy stays";
     }},
    {"axis tool cloned",
     [](CrossChartLinks*, TChart*, TChart* C2, TChartSeries*, TChartSeries*, TForm* Form) {
         auto* T2 = AddTool<TLinkAxisTool>(C2);
         T2->SetAxis(C2->GetRightAxis());
         auto* Copy = dynamic_cast<TLinkAxisTool*>(CloneChartTool(T2, Form));
         ASSERT_NE(Copy, nullptr);
         EXPECT_EQ(Copy->GetAxis(), C2->GetRightAxis());
         EXPECT_EQ(Copy->ParentChart(), C2);
     }},
    {"axis tool moved to another chart",
     [](CrossChartLinks*, TChart* C1, TChart* C2, TChartSeries*, TChartSeries*, TForm*) {
         auto* T2 = AddTool<TLinkAxisTool>(C2);
         T2->SetAxis(C2->GetCustomAxes()->Get(0));
         C1->GetTools()->Add(T2);
         EXPECT_EQ(T2->ParentChart(), C1);
         EXPECT_EQ(T2->GetAxis(), nullptr) << "the former chart's axis is let go";
         T2->SetAxis(C1->GetLeftAxis());
         EXPECT_EQ(T2->GetAxis(), C1->GetLeftAxis());
     }},
};

enum TStep { FreeS2, MoveS2, FreeCustomAxis, FreeChart2 };

const char* StepName(TStep S) {
    switch (S) {
    case FreeS2:
        return "S2 freed";
    case MoveS2:
        return "S2 moved to Chart1";
    case FreeCustomAxis:
        return "Chart2's custom axis freed";
    case FreeChart2:
        return "Chart2 freed";
    }
    return "";
}

// One test per link, and one per axis move below: each is a long run of windows, and as tests
// of their own they run side by side.
class CrossChartLinksOf : public CrossChartLinks, public ::testing::WithParamInterface<size_t> {};

INSTANTIATE_TEST_SUITE_P(Links, CrossChartLinksOf, ::testing::Range<size_t>(0, std::size(Links)));

TEST_P(CrossChartLinksOf, LinksAcrossChartsSurviveEveryFreeAndMove) {
    // S2 either freed or moved to Chart1, with the other two steps in every order.
    const TLink Each[] = {Links[GetParam()]};
    for (const TLink& L : Each)
        for (TStep First : {FreeS2, MoveS2}) {
            std::vector<TStep> Steps{First, FreeCustomAxis, FreeChart2};
            std::sort(Steps.begin(), Steps.end());
            do {
                std::string Order;
                for (TStep S : Steps)
                    Order += std::string(StepName(S)) + ", ";
                SCOPED_TRACE(std::string(L.Name) + ": " + Order);
                NewWindow();
                L.Make(this, Chart(1), Chart(2), Series(1), Series(2), Form.get());
                DrawClickAndWrite();
                for (TStep S : Steps) {
                    TChart* C2 = Chart(2);
                    TChartSeries* S2 = Series(2);
                    switch (S) {
                    case FreeS2:
                        delete S2;
                        break;
                    case MoveS2:
                        if (S2 != nullptr) S2->SetParentChart(Chart(1));
                        break;
                    case FreeCustomAxis:
                        if (C2 != nullptr && C2->GetCustomAxes()->Count() > 0)
                            C2->GetCustomAxes()->Delete(0);
                        break;
                    case FreeChart2:
                        delete C2;
                        break;
                    }
                    DrawClickAndWrite();
                }
                delete Chart(1);
                CheckLinks();
                Form.reset();
                Loose.clear();
            } while (std::next_permutation(Steps.begin(), Steps.end()));
        }
}

// A series tool copied onto a tool of another owner is told when the series is freed, as
// the tool it was copied from is.
TEST_F(CrossChartLinks, CopiedSeriesToolForgetsAFreedSeries) {
    NewWindow();
    TChart* C1 = Chart(1);
    TChart* C2 = Chart(2);
    auto* T2 = AddTool<TLinkSeriesTool>(C2);
    T2->SetSeries(Series(2));
    auto* T1 = AddTool<TLinkSeriesTool>(C1);
    T1->Assign(T2);
    auto* Clone = dynamic_cast<TLinkSeriesTool*>(CloneChartTool(T2, nullptr));
    ASSERT_NE(Clone, nullptr);
    auto* Loose = new TLinkSeriesTool(nullptr);
    C1->GetTools()->Add(Loose);
    Loose->Assign(T2);
    delete Series(2);
    EXPECT_EQ(Loose->GetSeries(), nullptr);
    EXPECT_EQ(Loose->GetHorizAxis(), C1->GetBottomAxis());
    delete Loose;
    EXPECT_EQ(T2->GetSeries(), nullptr);
    EXPECT_EQ(T1->GetSeries(), nullptr);
    EXPECT_EQ(Clone->GetSeries(), nullptr);
    EXPECT_EQ(T1->GetHorizAxis(), C1->GetBottomAxis());
    delete Clone;
}

// An axis tool names an axis of its own chart only: an axis freed on that chart is let go,
// and an axis of no chart is refused.
TEST_F(CrossChartLinks, AxisToolLetsAFreedCustomAxisGo) {
    NewWindow();
    TChart* C2 = Chart(2);
    auto* T = AddTool<TLinkAxisTool>(C2);
    T->SetAxis(C2->GetCustomAxes()->Get(0));
    EXPECT_NE(WriteLayoutText(Form.get()).find("AxisID = 6"), String::npos);
    C2->GetCustomAxes()->Delete(0);
    EXPECT_EQ(T->GetAxis(), nullptr);
    EXPECT_EQ(T->ParentChart(), C2);
    EXPECT_EQ(WriteLayoutText(Form.get()).find("AxisID"), String::npos);
    TChartAxis Loose(static_cast<TCustomAxisPanel*>(nullptr));
    EXPECT_THROW(T->SetAxis(&Loose), ChartException);
    EXPECT_EQ(T->GetAxis(), nullptr);
}

// ---- Axes moved between collections -----------------------------------------------------------

// An axis stays on the chart it was made for: moved into another chart's custom axes, out of its
// own, or (a standard axis) into any, it is refused and every link that names it stays as it
// was. Whatever is freed afterwards, in every order, nothing names a freed axis or chart.
struct TAxisMove {
    const char* Name;
    // The axis to move and the collection it is moved to.
    TChartAxis* (*Axis)(TChart* C1, TChart* C2, TChartAxis* Loose);
    TCollection* (*To)(TChart* C1, TChart* C2);
};

const TAxisMove AxisMoves[] = {
    {"Chart2's custom axis into Chart1's custom axes",
     [](TChart*, TChart* C2, TChartAxis*) { return C2->GetCustomAxes()->Get(0); },
     [](TChart* C1, TChart*) -> TCollection* { return C1->GetCustomAxes(); }},
    {"Chart2's custom axis out of its collection",
     [](TChart*, TChart* C2, TChartAxis*) { return C2->GetCustomAxes()->Get(0); },
     [](TChart*, TChart*) -> TCollection* { return nullptr; }},
    {"Chart1's left axis into Chart2's custom axes",
     [](TChart* C1, TChart*, TChartAxis*) { return C1->GetLeftAxis(); },
     [](TChart*, TChart* C2) -> TCollection* { return C2->GetCustomAxes(); }},
    {"Chart2's depth axis into its own chart's custom axes",
     [](TChart*, TChart* C2, TChartAxis*) -> TChartAxis* { return C2->GetDepthAxis(); },
     [](TChart*, TChart* C2) -> TCollection* { return C2->GetCustomAxes(); }},
    {"an axis of no chart into Chart2's custom axes",
     [](TChart*, TChart*, TChartAxis* Loose) { return Loose; },
     [](TChart*, TChart* C2) -> TCollection* { return C2->GetCustomAxes(); }},
};

enum TAxisStep { AxisFreed, Chart1Freed, Chart2Freed };

class CrossChartAxisMoves : public CrossChartLinks, public ::testing::WithParamInterface<size_t> {};

INSTANTIATE_TEST_SUITE_P(Moves, CrossChartAxisMoves, ::testing::Range<size_t>(0, std::size(AxisMoves)));

TEST_P(CrossChartAxisMoves, AnAxisMovesToNoOtherChart) {
    const TAxisMove Each[] = {AxisMoves[GetParam()]};
    for (const TAxisMove& M : Each) {
        std::vector<TAxisStep> Steps{AxisFreed, Chart1Freed, Chart2Freed};
        do {
            std::string Trace = std::string(M.Name) + ":";
            NewWindow();
            TChart* C1 = Chart(1);
            TChart* C2 = Chart(2);
            C1->GetCustomAxes()->Add();
            // Chart2's custom axis is named by a series, an axis tool and a partner link of its
            // chart, and names a partner itself.
            TChartAxis* Custom = C2->GetCustomAxes()->Get(0);
            Series(2)->SetCustomVertAxis(Custom);
            auto* Tool = AddTool<TLinkAxisTool>(C2);
            Tool->SetAxis(Custom);
            C2->GetLeftAxis()->SetPartnerAxis(Custom);
            Custom->SetPartnerAxis(C2->GetBottomAxis());
            auto* LeftTool = AddTool<TLinkAxisTool>(C1);
            LeftTool->SetAxis(C1->GetLeftAxis());
            auto Loose = std::make_unique<TChartAxis>(static_cast<TCollection*>(nullptr));

            TChartAxis* A = M.Axis(C1, C2, Loose.get());
            TCollection* Was = A->Collection();
            TCustomAxisPanel* Home = A->ParentChart();
            bool CustomFreed = false;
            const String Before = WriteLayoutText(Form.get());
            try {
                A->SetCollection(M.To(C1, C2));
                ADD_FAILURE() << M.Name << ": the axis was moved";
            } catch (const AxisException& E) {
                EXPECT_EQ(E.Message().find("Cannot "), 0u) << E.Message();
            }
            EXPECT_EQ(A->Collection(), Was);
            EXPECT_EQ(A->ParentChart(), Home);
            EXPECT_EQ(C1->GetCustomAxes()->Count(), 1);
            EXPECT_EQ(C2->GetCustomAxes()->Get(0), Custom);
            EXPECT_EQ(Series(2)->VertAxisInUse(), Custom);
            EXPECT_EQ(Tool->GetAxis(), Custom);
            EXPECT_EQ(C2->GetLeftAxis()->GetPartnerAxis(), Custom);
            EXPECT_EQ(WriteLayoutText(Form.get()), Before);
            DrawClickAndWrite();

            for (TAxisStep S : Steps) {
                switch (S) {
                case AxisFreed:
                    // A custom axis through its collection, the axis of no chart on its own; a
                    // standard axis goes only with its chart.
                    if (A == Loose.get()) {
                        Loose.reset();
                    } else if (A == nullptr || A->Collection() == nullptr) {
                        continue;
                    } else {
                        CustomFreed = A == Custom;
                        A->Collection()->Delete(A->Index());
                    }
                    A = nullptr;
                    Trace += " the axis freed";
                    break;
                case Chart1Freed:
                    if (C1 == Home) A = nullptr;
                    delete C1;
                    C1 = nullptr;
                    Trace += " Chart1 freed";
                    break;
                case Chart2Freed:
                    if (C2 == Home) A = nullptr;
                    delete C2;
                    C2 = nullptr;
                    Trace += " Chart2 freed";
                    break;
                }
                SCOPED_TRACE(Trace);
                if (C2 != nullptr && CustomFreed) {
                    EXPECT_EQ(Series(2)->VertAxisInUse(), C2->GetLeftAxis());
                    EXPECT_EQ(Tool->GetAxis(), nullptr);
                    EXPECT_EQ(C2->GetLeftAxis()->GetPartnerAxis(), nullptr);
                }
                if (C1 != nullptr) {
                    EXPECT_EQ(LeftTool->GetAxis(), C1->GetLeftAxis());
                }
                DrawClickAndWrite();
            }
            Form.reset();
        } while (std::next_permutation(Steps.begin(), Steps.end()));
    }
}

// Within its own collection a custom axis still moves, and it may go into and out of
// collections of no chart while it belongs to no chart itself.
TEST_F(CrossChartLinks, AnAxisMovesWithinItsOwnCollection) {
    NewWindow();
    TChart* C2 = Chart(2);
    TChartAxis* First = C2->GetCustomAxes()->Get(0);
    auto* Second = static_cast<TChartAxis*>(C2->GetCustomAxes()->Add());
    First->SetCollection(C2->GetCustomAxes());
    EXPECT_EQ(First->Index(), 0);
    First->SetIndex(1);
    EXPECT_EQ(C2->GetCustomAxes()->Get(0), Second);
    EXPECT_EQ(C2->GetCustomAxes()->Get(1), First);
    C2->GetBottomAxis()->SetCollection(nullptr);
    DrawClickAndWrite();

    auto* Loose = new TChartAxis(static_cast<TCollection*>(nullptr));
    auto* NoChart = new TChartCustomAxes(nullptr);
    auto* Other = new TChartCustomAxes(nullptr);
    Loose->SetCollection(NoChart);
    EXPECT_EQ(Loose->Collection(), NoChart);
    Loose->SetCollection(Other);
    EXPECT_EQ(NoChart->Count(), 0);
    EXPECT_EQ(Other->Get(0), Loose);
    Loose->SetCollection(nullptr);
    EXPECT_EQ(Other->Count(), 0);
    Loose->SetCollection(NoChart);
    delete Other;
    delete NoChart; // frees the axis it holds
}

// An axis tool names its axis by its place among the chart's axes, as a layout makes them: after
// custom axes moved within their collection, the layout read back gives each tool the same
// axis and writes the same text.
// The place of an axis among its chart's axes: 0 to 5 the standard and depth axes, then the
// custom axes in their collection's order.
int PlaceOf(TChartAxis* A) {
    TCustomAxisPanel* C = A->ParentChart();
    const TChartAxis* Standard[] = {C->GetBottomAxis(), C->GetTopAxis(),   C->GetLeftAxis(),
                                    C->GetRightAxis(),  C->GetDepthAxis(), C->GetDepthTopAxis()};
    for (int I = 0; I < 6; ++I)
        if (Standard[I] == A) return I;
    return A->Collection() == C->GetCustomAxes() ? 6 + A->Index() : -1;
}

struct TCustomAxesOrder {
    const char* Name;
    void (*Move)(TChartCustomAxes* Axes);
};

const TCustomAxesOrder CustomAxesOrders[] = {
    {"first moved last", [](TChartCustomAxes* A) { A->Get(0)->SetIndex(2); }},
    {"last moved first", [](TChartCustomAxes* A) { A->Get(2)->SetIndex(0); }},
    {"middle moved first, then first moved last",
     [](TChartCustomAxes* A) {
         A->Get(1)->SetIndex(0);
         A->Get(0)->SetIndex(2);
     }},
    {"first and last exchanged", [](TChartCustomAxes* A) { A->Exchange(0, 2); }},
    {"moved, then one added and the first freed",
     [](TChartCustomAxes* A) {
         A->Get(2)->SetIndex(0);
         static_cast<TChartAxis*>(A->Add())->GetAxisTitle()->SetCaption("D");
         A->Delete(0);
     }},
};

TEST_F(CrossChartLinks, AxisToolNamesACustomAxisMovedInItsCollection) {
    for (const TCustomAxesOrder& O : CustomAxesOrders) {
        SCOPED_TRACE(O.Name);
        NewWindow();
        TChart* C2 = Chart(2);
        TChartCustomAxes* Custom = C2->GetCustomAxes();
        Custom->Get(0)->GetAxisTitle()->SetCaption("A");
        for (const char* Caption : {"B", "C"})
            static_cast<TChartAxis*>(Custom->Add())->GetAxisTitle()->SetCaption(Caption);
        // A tool on each custom axis and one on the right axis, before and after the move.
        std::vector<TLinkAxisTool*> Tools;
        auto AddAxisTool = [&](TChartAxis* A) {
            auto* T = AddTool<TLinkAxisTool>(C2);
            T->SetName("AxisTool" + IntToStr(static_cast<Integer>(Tools.size())));
            T->SetAxis(A);
            Tools.push_back(T);
        };
        for (Integer I = 0; I < Custom->Count(); ++I)
            AddAxisTool(Custom->Get(I));
        AddAxisTool(C2->GetRightAxis());
        C2->GetLeftAxis()->SetPartnerAxis(Custom->Get(1));
        O.Move(Custom);
        for (Integer I = 0; I < Custom->Count(); ++I)
            AddAxisTool(Custom->Get(I));

        const String Text = WriteLayoutText(Form.get());
        std::unique_ptr<TForm> Copy;
        ASSERT_NO_THROW(Copy = ReadLayoutText(Text)) << Text;
        EXPECT_EQ(WriteLayoutText(Copy.get()), Text);
        auto* Read = dynamic_cast<TChart*>(Copy->FindComponent("Chart2"));
        ASSERT_NE(Read, nullptr);
        ASSERT_EQ(Read->GetCustomAxes()->Count(), Custom->Count());
        for (TLinkAxisTool* T : Tools) {
            SCOPED_TRACE(T->GetName());
            TChartAxis* Was = T->GetAxis();
            auto* R = dynamic_cast<TLinkAxisTool*>(Copy->FindComponent(T->GetName()));
            ASSERT_NE(R, nullptr);
            EXPECT_EQ(R->ParentChart(), Read);
            if (Was == nullptr) {
                EXPECT_EQ(R->GetAxis(), nullptr) << "its axis was freed";
                continue;
            }
            ASSERT_NE(R->GetAxis(), nullptr);
            EXPECT_EQ(PlaceOf(R->GetAxis()), PlaceOf(Was));
            if (Was->IsCustom()) {
                EXPECT_EQ(R->GetAxis()->GetAxisTitle()->GetCaption(),
                          Was->GetAxisTitle()->GetCaption());
            } else {
                EXPECT_EQ(R->GetAxis(), Read->GetRightAxis());
            }
        }
        TChartAxis* Partner = Read->GetLeftAxis()->GetPartnerAxis();
        if (C2->GetLeftAxis()->GetPartnerAxis() != nullptr) {
            ASSERT_NE(Partner, nullptr);
            EXPECT_EQ(Partner->GetAxisTitle()->GetCaption(),
                      C2->GetLeftAxis()->GetPartnerAxis()->GetAxisTitle()->GetCaption());
        }
        DrawClickAndWrite();
        Form.reset();
    }
}

// A group holds a series once: freed, the series leaves no entry behind.
TEST_F(CrossChartLinks, GroupHoldsASeriesOnce) {
    NewWindow();
    TChart* C1 = Chart(1);
    auto* Area = new TBoxSeries(Form.get());
    Area->SetName("Area");
    Area->SetParentChart(C1);
    TSeriesGroup* G = C1->SeriesList()->AddGroup("G");
    G->Add(Area);
    G->Add(Series(1));
    G->Add(Area);
    EXPECT_EQ(G->Series()->Count(), 2);
    delete Area;
    EXPECT_EQ(G->Series()->Count(), 1);
    G->SetActive(gaNo);
    EXPECT_EQ(G->GetActive(), gaNo);
    const String Text = WriteLayoutText(Form.get());
    EXPECT_NE(Text.find("Series = (\r\n          '0')"), String::npos) << Text;
    EXPECT_EQ(WriteLayoutText(ReadLayoutText(Text).get()), Text);
}

// Moving a series up or down the list is asked of a chart: a series of another chart, or of
// none, is not moved, and neither chart's list changes.
TEST_F(CrossChartLinks, SeriesUpAndDownMoveOnlyTheChartsOwnSeries) {
    NewWindow();
    TChart* C1 = Chart(1);
    TChart* C2 = Chart(2);
    for (int I = 0; I < 2; ++I) {
        auto* S = new TBoxSeries(Form.get());
        S->SetName("More" + IntToStr(I));
        S->SetParentChart(C2);
    }
    auto* Loose = new TBoxSeries(Form.get());
    Loose->SetName("Loose");
    const String Before = WriteLayoutText(Form.get());
    // Series(2) stands at 0 in Chart2 and More1 at 2, places Chart1 (one series) does not have.
    for (TChartSeries* S : {Series(2), static_cast<TChartSeries*>(Form->FindComponent("More1")),
                            static_cast<TChartSeries*>(Loose)}) {
        SCOPED_TRACE(S->GetName());
        EXPECT_NO_THROW(C1->SeriesUp(S));
        EXPECT_NO_THROW(C1->SeriesDown(S));
    }
    EXPECT_EQ(WriteLayoutText(Form.get()), Before);
    // The chart's own series still move.
    C2->SeriesDown(Series(2));
    EXPECT_EQ(C2->SeriesList()->IndexOf(Series(2)), 1);
    C2->SeriesUp(Series(2));
    EXPECT_EQ(C2->SeriesList()->IndexOf(Series(2)), 0);
}

// A group taken out of its chart's groups lets its members go: nothing would tell it when
// they are freed.
TEST_F(CrossChartLinks, GroupOutOfItsChartHoldsNoSeries) {
    NewWindow();
    TSeriesGroup* G = Chart(1)->SeriesList()->AddGroup("G");
    G->Add(Series(1));
    G->SetCollection(nullptr);
    EXPECT_EQ(G->Series()->Count(), 0);
    EXPECT_THROW(G->Add(Series(1)), ChartException);
    delete Series(1);
    EXPECT_EQ(G->GetActive(), gaYes);
    delete G;
}

// ---- Click handlers that free or move series -----------------------------------------------

enum THandlerAction { FreeClicked, MoveClicked, FreeOthers };
enum THandlerEvent { OnClick, OnDblClick, OnMouseEnter };

TEST_F(CrossChartLinks, ClickHandlersMayFreeOrMoveTheSeries) {
    for (THandlerEvent Event : {OnClick, OnDblClick, OnMouseEnter}) {
        for (THandlerAction Action : {FreeClicked, MoveClicked, FreeOthers}) {
            SCOPED_TRACE("event " + std::to_string(Event) + ", action " + std::to_string(Action));
            NewWindow();
            TChart* C1 = Chart(1);
            // Three series on Chart1; the top one (drawn last, hit first) has the handler.
            auto* Low = new TBoxSeries(Form.get());
            Low->SetName("Low");
            Low->SetParentChart(C1);
            Low->AddXY(0, 1);
            auto* Top = new TBoxSeries(Form.get());
            Top->SetName("Top");
            Top->SetParentChart(C1);
            Top->AddXY(1, 2);
            TForm* F = Form.get();
            auto Act = [this, Action, F](TChartSeries* Sender) {
                TChart* Other = Chart(2);
                switch (Action) {
                case FreeClicked:
                    delete Sender;
                    break;
                case MoveClicked:
                    Sender->SetParentChart(Other);
                    break;
                case FreeOthers:
                    delete F->FindComponent("Low");
                    delete F->FindComponent("S1");
                    break;
                }
            };
            int Handled = 0;
            auto Click = [&Handled, Act](TChartSeries* Sender, Integer, TMouseButton, TShiftState,
                                         Integer, Integer) {
                ++Handled;
                Act(Sender);
            };
            if (Event == OnClick) Top->OnClick = Click;
            if (Event == OnDblClick) Top->OnDblClick = Click;
            if (Event == OnMouseEnter)
                Top->OnMouseEnter = [&Handled, Act](TObject* Sender) {
                    ++Handled;
                    Act(static_cast<TChartSeries*>(Sender));
                };
            std::vector<String> Reported;
            C1->OnClickSeries = [&Reported](TCustomChart*, TChartSeries* S, Integer, TMouseButton,
                                            TShiftState, Integer,
                                            Integer) { Reported.push_back(S->GetName()); };
            Bmp.GetCanvas()->FillRect(TRect{0, 0, W, H});
            C1->Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
            const TPoint P{(C1->ChartRect.Left + C1->ChartRect.Right) / 2,
                           (C1->ChartRect.Top + C1->ChartRect.Bottom) / 2};
            TShiftState Shift;
            if (Event == OnDblClick) Shift.Include(ssDouble);
            if (Event == OnMouseEnter)
                EXPECT_NO_THROW(C1->MouseMove(TShiftState(), P.X, P.Y));
            else
                C1->MouseDown(mbLeft, Shift, P.X, P.Y);
            C1->MouseUp(mbLeft, TShiftState(), P.X, P.Y);
            EXPECT_EQ(Handled, 1);
            // The chart reports a clicked series only while it is still its own.
            if (Event != OnMouseEnter) {
                if (Action == FreeOthers)
                    EXPECT_EQ(Reported, std::vector<String>{"Top"});
                else
                    EXPECT_TRUE(Reported.empty());
            }
            for (TChart* C : {C1, Chart(2)})
                C->OnClickSeries = nullptr;
            if (Action != FreeClicked) Form->FindComponent("Top")->Free();
            DrawClickAndWrite();
            Form.reset();
        }
    }
}

} // namespace

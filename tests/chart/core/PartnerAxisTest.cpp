// An axis names a partner axis it does not own (PartnerAxis), whose range bounds its grid lines.
// It names only an axis of its own chart: another chart's axis is refused. When the partner is
// freed (a custom axis deleted, its chart freed) the axis forgets it, in whatever order the axes
// and the chart go. A layout names the partner by its place among the chart's axes: it opens
// again, binds the same axis and writes the same text. Run under the sanitizers, an axis that
// keeps a freed partner is a report.
#include "tests/chart/ChartTestSupport.h"
#include "tests/chart/LayoutText.h"

#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr Integer W = 320, H = 240;

class PartnerAxis : public StartedChartUnits {
protected:
    void SetUp() override {
        StartedChartUnits::SetUp();
        RegisterClasses({TForm::StaticClass(), TChartSeries::StaticClass()});
        Bmp.SetPixelFormat(pf24bit);
        Bmp.SetSize(W, H);
    }

    // A window with a flat chart, one series with a few points, a vertical and a horizontal
    // custom axis.
    TChartWindow NewWindow() {
        TChartWindow Win = NewChartWindow();
        Win.Chart->SetBounds(0, 0, W, H);
        Win.Chart->SetView3D(false);
        TChartSeries* S = Win.AddSeries("Series1");
        for (int I = 0; I < 6; ++I)
            S->AddXY(I, I * I);
        auto* Vert = static_cast<TChartAxis*>(Win.Chart->GetCustomAxes()->Add());
        Vert->SetStartPosition(10);
        Vert->SetEndPosition(60);
        auto* Horiz = static_cast<TChartAxis*>(Win.Chart->GetCustomAxes()->Add());
        Horiz->SetHorizontal(true);
        Horiz->SetStartPosition(20);
        Horiz->SetEndPosition(70);
        return Win;
    }

    void Draw(TCustomAxisPanel* C) {
        Bmp.GetCanvas()->GetBrush()->SetColor(clWhite);
        Bmp.GetCanvas()->FillRect(TRect{0, 0, W, H});
        C->Draw(Bmp.GetCanvas(), TRect{0, 0, W, H});
    }

    // The window written, read into a new window and written again: the same text. Returns
    // the new window, or null when the layout does not read.
    std::unique_ptr<TForm> RoundTrip(TForm* Form, const std::string& What) {
        const String Text = WriteLayoutText(Form);
        std::unique_ptr<TForm> Copy;
        try {
            Copy = ReadLayoutText(Text);
        } catch (const Exception& E) {
            ADD_FAILURE() << What << ": the layout does not read: " << E.Message() << "\n"
                          << Text;
            return nullptr;
        }
        EXPECT_EQ(WriteLayoutText(Copy.get()), Text) << What;
        return Copy;
    }

    TBitmap Bmp;
};

// The chart's axes in the order a layout names them: the six standard ones, then the custom ones.
std::vector<TChartAxis*> AxesOf(TCustomAxisPanel* C) {
    std::vector<TChartAxis*> R{C->GetBottomAxis(), C->GetTopAxis(),   C->GetLeftAxis(),
                               C->GetRightAxis(),  C->GetDepthAxis(), C->GetDepthTopAxis()};
    for (Integer I = 0; I < C->GetCustomAxes()->Count(); ++I)
        R.push_back(C->GetCustomAxes()->Get(I));
    return R;
}

int Place(TCustomAxisPanel* C, TChartAxis* A) {
    std::vector<TChartAxis*> All = AxesOf(C);
    auto It = std::find(All.begin(), All.end(), A);
    return It == All.end() ? -1 : static_cast<int>(It - All.begin());
}

// Places among AxesOf: 0 bottom, 1 top, 2 left, 3 right, 4 depth, 6 and 7 the custom axes.
struct TPartnerCase {
    const char* Name;
    std::vector<std::pair<int, int>> Links; // (axis, its partner)
};

const TPartnerCase PartnerCases[] = {
    {"left names bottom", {{2, 0}}},
    {"bottom names a custom axis read after it", {{0, 6}}},
    {"custom axis names the right axis", {{7, 3}}},
    {"custom axes name each other", {{6, 7}, {7, 6}}},
    {"left and right name each other", {{2, 3}, {3, 2}}},
    {"an axis names itself", {{0, 0}}},
    {"the depth axis names the top axis", {{4, 1}}},
};

TEST_F(PartnerAxis, LayoutNamesThePartnerAndReadsItBack) {
    for (const TPartnerCase& Case : PartnerCases) {
        SCOPED_TRACE(Case.Name);
        TChartWindow Win = NewWindow();
        std::vector<TChartAxis*> Axes = AxesOf(Win.Chart);
        for (auto [A, P] : Case.Links) {
            Axes[A]->SetPartnerAxis(Axes[P]);
            Axes[A]->SetUsePartnerAxis(true);
        }
        Draw(Win.Chart);
        std::unique_ptr<TForm> Copy = RoundTrip(Win.Form.get(), Case.Name);
        if (!Copy) continue;
        auto* C = dynamic_cast<TChart*>(Copy->FindComponent("Chart1"));
        ASSERT_NE(C, nullptr);
        std::vector<TChartAxis*> Read = AxesOf(C);
        ASSERT_EQ(Read.size(), Axes.size());
        for (size_t I = 0; I < Read.size(); ++I) {
            int Want = -1;
            for (auto [A, P] : Case.Links)
                if (A == static_cast<int>(I)) Want = P;
            EXPECT_EQ(Place(C, Read[I]->GetPartnerAxis()), Want) << "axis " << I;
            // Nothing else of an axis is written for its partner: the settings read back.
            EXPECT_EQ(Read[I]->GetUsePartnerAxis(), Want >= 0) << "axis " << I;
        }
        Draw(C);
    }
}

// A custom axis moved within its collection is named at its new place, which is where the
// reader makes it.
TEST_F(PartnerAxis, ACustomAxisMovedInItsCollectionIsNamedAtItsNewPlace) {
    TChartWindow Win = NewWindow();
    TChartAxis* Horiz = Win.Chart->GetCustomAxes()->Get(1);
    Win.Chart->GetLeftAxis()->SetPartnerAxis(Horiz);
    Horiz->SetIndex(0);
    std::unique_ptr<TForm> Copy = RoundTrip(Win.Form.get(), "moved");
    ASSERT_NE(Copy, nullptr);
    auto* C = dynamic_cast<TChart*>(Copy->FindComponent("Chart1"));
    ASSERT_NE(C, nullptr);
    TChartAxis* P = C->GetLeftAxis()->GetPartnerAxis();
    EXPECT_EQ(P, C->GetCustomAxes()->Get(0));
    EXPECT_TRUE(P != nullptr && P->GetHorizontal());
}

// A layout written by hand that names an axis the chart does not have is refused with a
// clear error, not read into a partner that is not there.
TEST_F(PartnerAxis, ALayoutNamingAnAxisThatIsNotThereIsRefused) {
    TChartWindow Win = NewWindow();
    Win.Chart->GetLeftAxis()->SetPartnerAxis(Win.Chart->GetCustomAxes()->Get(1));
    String Text = WriteLayoutText(Win.Form.get());
    const String Key = "LeftAxis.PartnerAxisID = 7";
    const size_t At = Text.find(Key);
    ASSERT_NE(At, String::npos) << Text;
    for (const char* Bad : {"8", "-1", "99"}) {
        String T = Text;
        T.replace(At, Key.size(), "LeftAxis.PartnerAxisID = " + String(Bad));
        try {
            ReadLayoutText(T);
            ADD_FAILURE() << Bad << " was read";
        } catch (const Exception& E) {
            EXPECT_NE(E.Message().find("out of bounds"), String::npos) << E.Message();
        }
    }
}

// Another chart's axis, or an axis without a chart, is refused: the partner stays as it was.
// Copying an axis does not copy its partner, so a copy on another chart names nothing.
TEST_F(PartnerAxis, AnotherChartsAxisIsRefused) {
    TChartWindow A = NewWindow();
    TChartWindow B = NewWindow();
    TChartAxis* Left = A.Chart->GetLeftAxis();
    Left->SetUsePartnerAxis(true);
    Left->SetPartnerAxis(A.Chart->GetBottomAxis());
    auto* Loose = new TChartAxis(static_cast<TCollection*>(nullptr));
    for (TChartAxis* Other : {B.Chart->GetBottomAxis(), B.Chart->GetCustomAxes()->Get(1), Loose}) {
        try {
            Left->SetPartnerAxis(Other);
            ADD_FAILURE() << "another chart's axis was taken";
        } catch (const AxisException& E) {
            EXPECT_NE(E.Message().find("not an axis of the same chart"), String::npos)
                << E.Message();
        }
        EXPECT_EQ(Left->GetPartnerAxis(), A.Chart->GetBottomAxis());
    }
    EXPECT_THROW(Loose->SetPartnerAxis(Left), AxisException);
    EXPECT_EQ(Loose->GetPartnerAxis(), nullptr);

    TChartAxis* CopyOnB = B.Chart->GetLeftAxis();
    CopyOnB->Assign(Left);
    EXPECT_EQ(CopyOnB->GetPartnerAxis(), nullptr);
    B.Chart->GetCustomAxes()->Get(0)->Assign(A.Chart->GetCustomAxes()->Get(0));

    // Whatever was tried, freeing chart B leaves chart A drawing and writing soundly.
    delete B.Chart;
    B.Chart = nullptr;
    Draw(A.Chart);
    RoundTrip(A.Form.get(), "after chart B was freed");
    delete Loose;
    Draw(A.Chart);
}

// Two axes without a chart may name each other; each forgets the other when it goes.
TEST_F(PartnerAxis, AxesWithoutAChartForgetEachOther) {
    for (bool FirstGoesFirst : {true, false}) {
        auto* P = new TChartAxis(static_cast<TCollection*>(nullptr));
        auto* Q = new TChartAxis(static_cast<TCollection*>(nullptr));
        P->SetPartnerAxis(Q);
        Q->SetPartnerAxis(P);
        TChartAxis* Gone = FirstGoesFirst ? P : Q;
        TChartAxis* Kept = FirstGoesFirst ? Q : P;
        delete Gone;
        EXPECT_EQ(Kept->GetPartnerAxis(), nullptr);
        delete Kept;
    }
}

// A custom axis forgets a freed master, whichever goes first; a master still there is followed.
TEST_F(PartnerAxis, AFreedMasterIsForgotten) {
    for (bool MasterFirst : {true, false}) {
        TChartWindow Win = NewWindow();
        TChartAxis* Follower = Win.Chart->GetCustomAxes()->Get(0);
        TChartAxis* Master = Win.Chart->GetCustomAxes()->Get(1);
        Follower->MasterAxis = Master;
        Follower->MasterAxis = Win.Chart->GetLeftAxis();
        Follower->MasterAxis = Master;
        Master->SetMinMax(-5, 5);
        Win.Chart->GetCustomAxes()->ResetScales(Master);
        EXPECT_EQ(Follower->GetMinimum(), -5);
        EXPECT_EQ(Follower->GetMaximum(), 5);
        if (MasterFirst) {
            delete Master;
            EXPECT_EQ(static_cast<TChartAxis*>(Follower->MasterAxis), nullptr);
        } else {
            delete Follower;
        }
        Draw(Win.Chart);
        Follower = Win.Chart->GetCustomAxes()->Get(0);
        Follower->MasterAxis = Win.Chart->GetLeftAxis();
        delete Win.Chart;
    }
}

// The axis that names a partner, the partner, and what goes, in every order: a custom axis
// deleted (itself or through the collection), the chart freed.
enum TStep { FreePartner, FreeNamer, FreeChart };

struct TLifetimeCase {
    const char* Name;
    int Namer;   // place among AxesOf
    int Partner; // place among AxesOf
};

const TLifetimeCase LifetimeCases[] = {
    {"left names a custom axis", 2, 7},
    {"custom axis names bottom", 6, 0},
    {"custom axis names the other custom axis", 6, 7},
    {"custom axis names the one after it", 7, 6},
    {"custom axis names itself", 7, 7},
    {"left names right", 2, 3},
};

bool IsCustom(int Place) { return Place >= 6; }

TEST_F(PartnerAxis, AFreedPartnerIsForgottenInEveryOrder) {
    for (const TLifetimeCase& Case : LifetimeCases) {
        for (bool ByCollection : {false, true}) {
            std::vector<TStep> Order{FreePartner, FreeNamer, FreeChart};
            do {
                std::string Trace = std::string(Case.Name) +
                                    (ByCollection ? ", through the collection:" : ":");
                TChartWindow Win = NewWindow();
                std::vector<TChartAxis*> Axes = AxesOf(Win.Chart);
                TChartAxis* Namer = Axes[Case.Namer];
                TChartAxis* Partner = Axes[Case.Partner];
                Namer->SetPartnerAxis(Partner);
                Namer->SetUsePartnerAxis(true);
                bool ChartAlive = true, NamerAlive = true, PartnerAlive = true;
                auto Free = [&](TChartAxis* A) {
                    if (ByCollection)
                        Win.Chart->GetCustomAxes()->Delete(A->Index());
                    else
                        delete A;
                };
                for (TStep S : Order) {
                    switch (S) {
                    case FreePartner:
                        if (!ChartAlive || !PartnerAlive || !IsCustom(Case.Partner)) continue;
                        Free(Partner);
                        PartnerAlive = false;
                        if (Partner == Namer) NamerAlive = false;
                        Trace += " free partner";
                        break;
                    case FreeNamer:
                        if (!ChartAlive || !NamerAlive || !IsCustom(Case.Namer)) continue;
                        Free(Namer);
                        NamerAlive = false;
                        if (Partner == Namer) PartnerAlive = false;
                        Trace += " free namer";
                        break;
                    case FreeChart:
                        if (!ChartAlive) continue;
                        delete Win.Chart;
                        Win.Chart = nullptr;
                        ChartAlive = NamerAlive = PartnerAlive = false;
                        Trace += " free chart";
                        break;
                    }
                    SCOPED_TRACE(Trace);
                    if (NamerAlive) {
                        EXPECT_EQ(Namer->GetPartnerAxis(), PartnerAlive ? Partner : nullptr);
                    }
                    if (ChartAlive) Draw(Win.Chart);
                    RoundTrip(Win.Form.get(), Trace);
                }
            } while (std::next_permutation(Order.begin(), Order.end()));
        }
    }
}

} // namespace

// Names that a caller gives alike in one window: the window reads every component its layout
// writes into itself, whether the window or one of its charts owns it, so a name taken anywhere
// in that layout is refused where it is given (SetName) or where a component of the window
// joins; a refused call changes nothing; the writer refuses a layout with two components of one
// name; fresh names stay the first free number however the window changed, and a component
// joining from outside the window takes the name a walk of the whole window would give it.
#include "chart/core/Chart.h"
#include "chart/core/chart/Registries.h"
#include "chart/core/engine/Functions.h"
#include "chart/core/engine/Tools.h"
#include "chart/core/procs/TextUtils.h"
#include "chart/series/Series.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

class TAlikeTool : public TZelCustomToolSeries {
    ZEL_CLASS(TAlikeTool, TZelCustomToolSeries)
public:
    explicit TAlikeTool(TComponent* AOwner) : TZelCustomToolSeries(AOwner) {}
};

// Every name of the components a layout of Root writes, in writing order.
String NamesOf(TComponent* Root) {
    String R;
    std::function<void(TComponent*)> Walk = [&](TComponent* C) {
        R += C->GetName() + " ";
        C->GetChildren(Walk, Root);
    };
    Walk(Root);
    return R;
}

class NamesGivenAlike : public SeriesLayoutFixture {
protected:
    void SetUp() override {
        SeriesLayoutFixture::SetUp();
        RegisterZelStandardSeries();
        RegisterClasses({TZelMovingFunction::StaticClass(), TAlikeTool::StaticClass()});
        Form = NewWindow("Form1", Charts);
    }
    void TearDown() override {
        Other.reset();
        Form.reset();
        UnRegisterClass(TAlikeTool::StaticClass());
        UnRegisterClass(TZelMovingFunction::StaticClass());
        SeriesLayoutFixture::TearDown();
    }

    // A window with two charts, "Chart1" and "Chart2".
    static std::unique_ptr<TForm> NewWindow(const String& Name, TChart* (&Out)[2]) {
        auto F = std::make_unique<TForm>(nullptr);
        F->SetName(Name);
        F->SetBounds(0, 0, 640, 240);
        for (Integer I = 0; I < 2; ++I) {
            Out[I] = new TChart(F.get());
            Out[I]->SetName("Chart" + IntToStr(I + 1));
            Out[I]->SetParent(F.get());
            Out[I]->SetBounds(I * 320, 0, 300, 200);
        }
        return F;
    }

    // A line series with a name, an owner and a chart (none for null).
    static TChartSeries* Line(TComponent* Owner, TChart* Chart, const String& Name) {
        auto* S = new TLineSeries(Owner);
        S->SetName(Name);
        S->SetParentChart(Chart);
        S->FillSampleValues(3);
        return S;
    }

    std::unique_ptr<TForm> Form;
    TChart* Charts[2] = {};
    std::unique_ptr<TForm> Other;
    TChart* OtherCharts[2] = {};
};

// What holds the name first, and what is given it: a series, a tool or a function, owned by
// the window or by a chart, on a chart of the window or on none yet.
enum TKind { kLine, kBar, kTool, kFunction };
enum TOwner { oWindow, oChart1, oChart2, oNone };

struct TGiven {
    TKind Kind;
    TOwner Owner;
};

const char* const KindNames[] = {"line", "bar", "tool", "function"};
const char* const OwnerNames[] = {"window", "Chart1", "Chart2", "no owner"};

// ---- Names given alike -------------------------------------------------------------------------

// The second component is given the first one's name before or after it joins a chart of the
// window. One of the window (owned by it or by one of its charts) is refused at once with the
// class library's error, and keeps its name; one of no owner is not in the window until it
// joins, where it takes a fresh name.
TEST_F(NamesGivenAlike, NameTakenInTheWindowIsRefusedWhereItIsGiven) {
    const TGiven Holders[] = {{kLine, oWindow}, {kBar, oChart1}, {kTool, oChart2},
                              {kFunction, oWindow}, {kLine, oNone}};
    const TGiven Givens[] = {{kLine, oChart1}, {kBar, oWindow}, {kTool, oWindow},
                             {kTool, oChart1}, {kFunction, oChart2}, {kLine, oNone}};
    for (const TGiven& H : Holders)
        for (const TGiven& G : Givens)
            for (const bool JoinFirst : {true, false}) {
                Form = NewWindow("Form1", Charts);
                std::vector<std::unique_ptr<TComponent>> Loose; // of no owner
                const auto OwnerOf = [this](TOwner O) -> TComponent* {
                    return O == oWindow   ? static_cast<TComponent*>(Form.get())
                           : O == oChart1 ? Charts[0]
                           : O == oChart2 ? Charts[1]
                                          : nullptr;
                };
                // Makes a component of the kind, unnamed; Join puts it on Chart1 (a function
                // on a series of its own there).
                const auto Make = [&](const TGiven& What) -> TComponent* {
                    TComponent* Owner = OwnerOf(What.Owner);
                    TComponent* C = nullptr;
                    if (What.Kind == kLine) C = new TLineSeries(Owner);
                    if (What.Kind == kBar) C = new TBarSeries(Owner);
                    if (What.Kind == kTool) C = new TAlikeTool(Owner);
                    if (What.Kind == kFunction) C = new TZelMovingFunction(Owner);
                    if (Owner == nullptr) Loose.emplace_back(C);
                    return C;
                };
                const auto Join = [&](TComponent* C) {
                    if (auto* S = dynamic_cast<TChartSeries*>(C)) {
                        S->SetParentChart(Charts[0]);
                        S->FillSampleValues(3);
                    } else if (auto* T = dynamic_cast<TZelCustomTool*>(C)) {
                        Charts[0]->GetTools()->Add(T);
                    } else if (auto* F = dynamic_cast<TZelFunction*>(C)) {
                        TChartSeries* Parent =
                            CreateNewSeries(Form.get(), Charts[0], TLineSeries::StaticClass());
                        F->SetParentSeries(Parent);
                    }
                };
                const String What = String(KindNames[H.Kind]) + " of " + OwnerNames[H.Owner] +
                                    " has the name, " + KindNames[G.Kind] + " of " +
                                    OwnerNames[G.Owner] + " is given it " +
                                    (JoinFirst ? "after joining" : "before joining");
                TComponent* Holder = Make(H);
                Holder->SetName("Alike1");
                Join(Holder);
                TComponent* Given = Make(G);
                Given->SetName("Given1");
                if (JoinFirst) Join(Given);
                const String Before = NamesOf(Form.get());
                if (G.Owner != oNone || JoinFirst) {
                    try {
                        Given->SetName("Alike1");
                        ADD_FAILURE() << What << ": not refused";
                    } catch (const EComponentError& E) {
                        EXPECT_EQ(E.Message(), "A component named Alike1 already exists") << What;
                    }
                    EXPECT_EQ(Given->GetName(), "Given1") << What;
                    EXPECT_EQ(NamesOf(Form.get()), Before) << What;
                    // Nor in another letter case.
                    EXPECT_THROW(Given->SetName("ALIKE1"), EComponentError) << What;
                    if (!JoinFirst) Join(Given);
                } else {
                    // Outside the window the name is free; joining gives a fresh one.
                    ASSERT_NO_THROW(Given->SetName("Alike1")) << What;
                    ASSERT_NO_THROW(Join(Given)) << What;
                    EXPECT_EQ(Given->GetName(), "Alike2") << What;
                }
                EXPECT_EQ(Holder->GetName(), "Alike1") << What;
                EXPECT_EQ(OpensAgain(Form.get()), "") << What;
                Loose.clear();
                Form.reset();
            }
}

// Renaming a component to its own name in another letter case, and giving back a name that
// was just set free, are no clash.
TEST_F(NamesGivenAlike, OwnNameAndFreedNameAreNoClash) {
    TChartSeries* A = Line(Form.get(), Charts[0], "Series1");
    TChartSeries* B = Line(Charts[1], Charts[1], "Series2");
    EXPECT_NO_THROW(A->SetName("SERIES1"));
    EXPECT_NO_THROW(B->SetName("Series3"));
    EXPECT_NO_THROW(A->SetName("Series2"));
    delete B;
    auto* T = new TAlikeTool(Charts[0]);
    EXPECT_NO_THROW(T->SetName("Series3"));
    Charts[1]->GetTools()->Add(T);
    EXPECT_EQ(OpensAgain(Form.get()), "");
}

// ---- Joining -----------------------------------------------------------------------------------

// A component of another window that Form1 took over by a change of owner (the class library
// checks only the owner's own names) and that has the name of a chart's own series of Form1:
// it may stay off Form1's charts, but joining one, where Form1's layout would write it, is
// refused before anything changes: it stays where it was. The window's components keep their
// names, so nothing is renamed.
TEST_F(NamesGivenAlike, ComponentOfTheWindowJoiningUnderATakenNameIsRefusedBeforeAnyChange) {
    const struct {
        const char* Name;
        std::function<TComponent*()> Make; // named "Series1", of Form2
        std::function<void(TComponent*)> Join;
        std::function<TComponent*(TComponent*)> Place;
    } Cases[] = {
        {"series moved from a chart of Form2",
         [this] { return Line(Other.get(), OtherCharts[0], "Series1"); },
         [this](TComponent* C) { static_cast<TChartSeries*>(C)->SetParentChart(Charts[0]); },
         [](TComponent* C) -> TComponent* {
             return static_cast<TChartSeries*>(C)->ParentChart();
         }},
        {"series of no chart added",
         [this] { return Line(Other.get(), nullptr, "Series1"); },
         [this](TComponent* C) { Charts[1]->AddSeries(static_cast<TChartSeries*>(C)); },
         [](TComponent* C) -> TComponent* {
             return static_cast<TChartSeries*>(C)->ParentChart();
         }},
        {"tool moved from a chart of Form2",
         [this] {
             auto* T = new TAlikeTool(Other.get());
             T->SetName("Series1");
             OtherCharts[0]->GetTools()->Add(T);
             return T;
         },
         [this](TComponent* C) { static_cast<TZelCustomTool*>(C)->SetParentChart(Charts[0]); },
         [](TComponent* C) -> TComponent* {
             return static_cast<TZelCustomTool*>(C)->ParentChart();
         }},
        {"function moved from a series of Form2",
         [this] {
             auto* F = new TZelMovingFunction(Other.get());
             F->SetName("Series1");
             F->SetParentSeries(Line(Other.get(), OtherCharts[0], "Source2"));
             return F;
         },
         [this](TComponent* C) {
             static_cast<TZelFunction*>(C)->SetParentSeries(Charts[1]->GetSeries(0));
         },
         [](TComponent* C) -> TComponent* {
             return static_cast<TZelFunction*>(C)->ParentSeries();
         }},
    };
    for (const auto& C : Cases) {
        Form = NewWindow("Form1", Charts);
        Other = NewWindow("Form2", OtherCharts);
        Line(Charts[0], Charts[0], "Series1");
        Line(Form.get(), Charts[1], "Fed1");
        TComponent* Moving = C.Make();
        Form->InsertComponent(Moving);
        ASSERT_EQ(Moving->Owner(), Form.get()) << C.Name;
        TComponent* const Was = C.Place(Moving);
        const String Before[] = {NamesOf(Form.get()), NamesOf(Other.get())};
        const Integer Series[] = {Charts[0]->SeriesCount(), Charts[1]->SeriesCount(),
                                  OtherCharts[0]->SeriesCount()};
        try {
            C.Join(Moving);
            ADD_FAILURE() << C.Name << ": not refused";
        } catch (const EComponentError& E) {
            EXPECT_EQ(E.Message(), "A component named Series1 already exists") << C.Name;
        }
        EXPECT_EQ(Moving->GetName(), "Series1") << C.Name;
        EXPECT_EQ(C.Place(Moving), Was) << C.Name;
        EXPECT_EQ(NamesOf(Form.get()), Before[0]) << C.Name;
        EXPECT_EQ(NamesOf(Other.get()), Before[1]) << C.Name;
        EXPECT_EQ(Charts[0]->SeriesCount(), Series[0]) << C.Name;
        EXPECT_EQ(Charts[1]->SeriesCount(), Series[1]) << C.Name;
        EXPECT_EQ(OtherCharts[0]->SeriesCount(), Series[2]) << C.Name;
        EXPECT_EQ(OpensAgain(Form.get()), "") << C.Name;
        EXPECT_EQ(OpensAgain(Other.get()), "") << C.Name;
        // With a name of its own it joins.
        Moving->SetName("Moved1");
        ASSERT_NO_THROW(C.Join(Moving)) << C.Name;
        EXPECT_EQ(OpensAgain(Form.get()), "") << C.Name;
        EXPECT_EQ(OpensAgain(Other.get()), "") << C.Name;
        Other.reset();
        Form.reset();
    }
}

// Series moved between the charts of one window keep their names; one that goes to a chart of
// another window is written there and takes a name free in both windows when that window has
// its name. Both layouts open again after each move.
TEST_F(NamesGivenAlike, SeriesMovedBetweenChartsAndWindows) {
    Other = NewWindow("Form2", OtherCharts);
    TChartSeries* OfWindow = Line(Form.get(), Charts[0], "Series1");
    TChartSeries* OfChart = Line(Charts[0], Charts[0], "Series2");
    TChartSeries* Theirs = Line(OtherCharts[0], OtherCharts[0], "Series1");
    Line(Other.get(), OtherCharts[1], "Series2");
    const struct {
        TChartSeries* S;
        TChart* To;
        const char* Name; // after the move
    } Moves[] = {
        {OfWindow, Charts[1], "Series1"}, // one window
        {OfChart, Charts[1], "Series2"},
        {OfChart, OtherCharts[1], "Series3"}, // Form2 has Series2, Form1 Series1
        {Theirs, Charts[0], "Series4"},       // Form1 has Series1, Form2 Series3
        {OfWindow, OtherCharts[0], "Series1"}, // Series1 of Form2 left it
        {OfChart, Charts[0], "Series3"},
    };
    for (const auto& M : Moves) {
        const String What = M.S->GetName() + " to " + M.To->Owner()->GetName() + "." +
                            M.To->GetName();
        ASSERT_NO_THROW(M.S->SetParentChart(M.To)) << What;
        EXPECT_EQ(M.S->GetName(), M.Name) << What;
        EXPECT_EQ(OpensAgain(Form.get()), "") << What;
        EXPECT_EQ(OpensAgain(Other.get()), "") << What;
    }
}

// ---- Writing -----------------------------------------------------------------------------------

// A chart with a series of its own named as a series of the window is given to the window by a
// change of owner: the window's layout would not read, so writing it fails with a clear error
// and writes nothing; with the name changed it writes and reads again.
TEST_F(NamesGivenAlike, WriterRefusesALayoutWithTwoComponentsOfOneName) {
    Line(Form.get(), Charts[0], "Series1");
    Other = NewWindow("Form2", OtherCharts);
    TChartSeries* Theirs = Line(OtherCharts[0], OtherCharts[0], "Series1");
    OtherCharts[0]->SetName("Chart3");
    Form->InsertComponent(OtherCharts[0]);
    OtherCharts[0]->SetParent(Form.get());
    TMemoryStream Binary;
    try {
        TWriter Writer(&Binary);
        Writer.WriteRootComponent(Form.get());
        ADD_FAILURE() << "written";
    } catch (const EWriteError& E) {
        EXPECT_EQ(E.Message(), "Cannot write Form1: two components are named Series1");
    }
    EXPECT_EQ(Binary.GetSize(), 0);
    Theirs->SetName("Series3");
    EXPECT_EQ(OpensAgain(Form.get()), "");
}

// ---- Fresh names -------------------------------------------------------------------------------

// A fresh name is the first free number however the window's names changed since the last
// one: series freed, renamed, moved away or in, components that are not series, names in
// another letter case and a series' function.
TEST_F(NamesGivenAlike, FreshNamesAreTheFirstFreeNumber) {
    Other = NewWindow("Form2", OtherCharts);
    std::vector<TChartSeries*> S;
    for (Integer I = 0; I < 6; ++I)
        S.push_back(CreateNewSeries(Form.get(), Charts[I % 2], TLineSeries::StaticClass()));
    ASSERT_EQ(S[5]->GetName(), "Series6");
    TComponent* Plain = nullptr; // no class the reader knows
    TChartSeries* Theirs = nullptr;
    const auto Fresh = [this] {
        return CreateNewSeries(Form.get(), Charts[0], TLineSeries::StaticClass())->GetName();
    };
    const struct {
        const char* Name;
        std::function<void()> Change;
        const char* Expected;
    } Steps[] = {
        {"none", [] {}, "Series7"},
        {"Series2 freed", [&] { delete S[1]; }, "Series2"},
        {"Series4 renamed", [&] { S[3]->SetName("Renamed4"); }, "Series4"},
        {"Series5 moved to another window",
         [&] {
             S[4]->SetParentChart(OtherCharts[0]);
             Other->InsertComponent(S[4]);
         },
         "Series5"},
        {"a plain component and a function take the next two",
         [&] {
             Plain = new TComponent(Form.get());
             Plain->SetName("SERIES9");
             auto* F = new TZelMovingFunction(Charts[1]);
             F->SetName("Series10");
             F->SetParentSeries(S[0]);
         },
         "Series8"},
        {"none", [] {}, "Series11"},
        {"a series of another window joins as Series12",
         [&] { Theirs = Line(Other.get(), Charts[1], "Series12"); }, "Series13"},
        {"Series6 renamed in another letter case", [&] { S[5]->SetName("SERIES6"); },
         "Series14"},
        {"the series of the other window leaves", [&] { Theirs->SetParentChart(nullptr); },
         "Series12"},
    };
    for (const auto& Step : Steps) {
        Step.Change();
        EXPECT_EQ(Fresh(), Step.Expected) << "after " << Step.Name;
    }
    delete Plain;
    EXPECT_EQ(OpensAgain(Form.get()), "");
    EXPECT_EQ(OpensAgain(Other.get()), "");
}

// A component's own name is no clash for it, also where fresh names already start past its
// number; any other component's is.
TEST_F(NamesGivenAlike, OwnNameIsFreeForAFreshName) {
    Line(Form.get(), Charts[0], "Series1");
    TChartSeries* Own = Line(Form.get(), Charts[1], "Series2");
    TChartSeries* Third = Line(Charts[0], Charts[0], "Series3");
    ASSERT_EQ(ZelGetUniqueName(Form.get(), "Series"), "Series4");
    const struct {
        TComponent* Component;
        const char* Name;
        const char* Expected;
    } Cases[] = {
        {Own, "Series2", "Series2"},     {Own, "SERIES2", "SERIES2"},
        {Own, "Series1", "Series2"},     {Third, "SERIES1", "SERIES3"},
        {Third, "Series2", "Series3"},   {nullptr, "Series1", "Series4"},
        {nullptr, "Series7", "Series7"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(ZelGetFreeName(Form.get(), C.Component, C.Name), C.Expected)
            << (C.Component != nullptr ? C.Component->GetName() : String("none")) << " as "
            << C.Name;
}

// ---- Joins from outside the window ------------------------------------------------------------

// The window whose layout writes what C owns: its first owner that is a window, or its top.
TComponent* WindowOf(TComponent* C) {
    while (C->Owner() != nullptr && dynamic_cast<TCustomForm*>(C) == nullptr)
        C = C->Owner();
    return C;
}

// The names, in capitals, of every component a layout of Window holds but Except: what it owns
// at any depth, and the series, tools and animations of its charts and the series' functions,
// with what they own, whoever owns them.
std::set<String> AllNames(TComponent* Window, TComponent* Except) {
    std::set<String> Names;
    std::set<TComponent*> Seen;
    std::function<void(TComponent*)> Visit = [&](TComponent* C) {
        if (!Seen.insert(C).second) return;
        if (C != Except && !C->GetName().empty()) Names.insert(UpperCase(C->GetName()));
        for (Integer I = 0; I < C->ComponentCount(); ++I)
            Visit(C->Components(I));
        if (auto* Chart = dynamic_cast<TCustomChart*>(C)) {
            for (Integer I = 0; I < Chart->SeriesCount(); ++I)
                Visit(Chart->GetSeries(I));
            for (Integer I = 0; I < Chart->GetTools()->Count(); ++I)
                Visit(Chart->GetTools()->Get(I));
            for (Integer I = 0; I < Chart->GetAnimations()->Count(); ++I)
                Visit(Chart->GetAnimations()->Get(I));
        }
        if (auto* S = dynamic_cast<TChartSeries*>(C); S != nullptr && S->GetFunction() != nullptr)
            Visit(S->GetFunction());
    };
    Visit(Window);
    return Names;
}

// The name C should have once it joins a chart of Window: its own when no other component of
// Window's layout has it, else its name without closing digits and the first number free both
// there and in its own owner's window.
String NameOfAJoin(TComponent* Window, TComponent* C) {
    std::set<String> Names = AllNames(Window, C);
    if (Names.count(UpperCase(C->GetName())) == 0) return C->GetName();
    if (C->Owner() != nullptr) Names.merge(AllNames(WindowOf(C->Owner()), C));
    String Base = C->GetName();
    while (!Base.empty() && Base.back() >= '0' && Base.back() <= '9')
        Base.pop_back();
    for (Integer N = 1;; ++N)
        if (Names.count(UpperCase(Base + IntToStr(N))) == 0) return Base + IntToStr(N);
}

// Components of no window, or of another, join the charts of Form1 one after another, between
// renames, frees and moves between charts and windows: each takes the name a walk of the whole
// window at that moment gives. What is known of the window's names from one join to the next
// must follow every change, including the joins themselves and what they carry in.
TEST_F(NamesGivenAlike, JoinsFromOutsideTakeTheNamesOfAFullWalk) {
    Other = NewWindow("Form2", OtherCharts);
    std::vector<std::unique_ptr<TComponent>> Loose; // of no owner; freed before the windows
    std::vector<TChartSeries*> Own;
    for (Integer I = 0; I < 3; ++I)
        Own.push_back(CreateNewSeries(Form.get(), Charts[I % 2], TLineSeries::StaticClass()));
    TChartSeries* Theirs = Line(Other.get(), OtherCharts[0], "Series6");
    // A series of no owner, named Name.
    const auto LooseLine = [&](const String& Name) {
        auto* S = new TLineSeries(nullptr);
        Loose.emplace_back(S);
        S->SetName(Name);
        return S;
    };
    const auto Series = [](TChart* To) {
        return [To](TComponent* C) { static_cast<TChartSeries*>(C)->SetParentChart(To); };
    };
    const auto Tool = [](TChart* To) {
        return [To](TComponent* C) { To->GetTools()->Add(static_cast<TZelCustomTool*>(C)); };
    };
    TChartSeries* Joined[16] = {};
    const struct {
        const char* Name;
        std::function<void()> Change;
        std::function<TComponent*()> Make; // the component that joins
        std::function<void(TComponent*)> Join;
    } Steps[] = {
        {"none", [] {}, [&] { return Joined[0] = LooseLine("Series1"); }, Series(Charts[0])},
        {"a join", [] {}, [&] { return Joined[1] = LooseLine("Series1"); }, Series(Charts[1])},
        {"a series of the window renamed", [&] { Own[1]->SetName("Other2"); },
         [&] { return Joined[2] = LooseLine("Series1"); }, Series(Charts[0])},
        {"a joined series of no owner renamed", [&] { Joined[0]->SetName("Moved4"); },
         [&] { return LooseLine("Series3"); }, Series(Charts[1])},
        {"a series of the window freed", [&] { delete Own[2]; },
         [&] { return LooseLine("Series1"); }, Series(Charts[0])},
        {"a series of Form2 moved in", [] {},
         [&] { return Line(Other.get(), OtherCharts[1], "Series1"); }, Series(Charts[1])},
        {"a joined series moved between the charts of the window",
         [&] { Joined[1]->SetParentChart(Charts[0]); }, [&] { return LooseLine("Series1"); },
         Series(Charts[1])},
        {"a joined series of no owner moved to Form2",
         [&] { Joined[2]->SetParentChart(OtherCharts[0]); }, [&] { return LooseLine("Series1"); },
         Series(Charts[0])},
        {"a series carrying a function it owns joins", [] {},
         [&] {
             TChartSeries* S = Joined[3] = LooseLine("Series2");
             auto* F = new TZelMovingFunction(S);
             F->SetName("Carried1");
             F->SetParentSeries(S);
             return S;
         },
         Series(Charts[1])},
        {"the carried function's name is taken", [] {},
         [&] {
             auto* T = new TAlikeTool(nullptr);
             Loose.emplace_back(T);
             T->SetName("Carried1");
             return T;
         },
         Tool(Charts[0])},
        {"a series of Form2 renamed", [&] { Theirs->SetName("Series9"); },
         [&] { return Line(Other.get(), nullptr, "Series1"); }, Series(Charts[0])},
        {"the carried function renamed", [&] { Joined[3]->GetFunction()->SetName("Carried7"); },
         [&] { return LooseLine("Carried1"); }, Series(Charts[1])},
        {"names in another letter case", [] {}, [&] { return LooseLine("CARRIED7"); },
         Series(Charts[0])},
        {"none", [] {}, [&] { return LooseLine("SERIES1"); }, Series(Charts[0])},
        {"a name free in Form1", [] {}, [&] { return Line(Other.get(), nullptr, "Only1"); },
         Series(Charts[0])},
        {"a joined series freed", [&] { Loose.erase(Loose.begin()); },
         [&] { return LooseLine("Series4"); }, Series(Charts[1])},
    };
    for (const auto& Step : Steps) {
        Step.Change();
        TComponent* C = Step.Make();
        const String Expected = NameOfAJoin(Form.get(), C);
        ASSERT_NO_THROW(Step.Join(C)) << "after " << Step.Name;
        EXPECT_EQ(C->GetName(), Expected) << "after " << Step.Name;
    }
    EXPECT_EQ(OpensAgain(Form.get()), "");
    EXPECT_EQ(OpensAgain(Other.get()), "");
    // The series of no owner leave the charts before the windows go.
    Loose.clear();
}

} // namespace

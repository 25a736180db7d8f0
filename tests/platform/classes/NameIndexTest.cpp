// The name index of a layout against the rule it stands for: after each change of owners,
// parents, names and frees, in any order, the index of every root asked for holds exactly the
// components whose holders lead to that root, under their present names, and nothing freed. The
// test works the holders out itself from owners and parents. Forms stand for windows; widgets
// with Tag 1 stand for controls, written inside their parent only by their owner's layout.
#include "platform/classes/WindowNames.h"
#include "platform/rtl/SysUtils.h"
#include "tests/platform/classes/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr Integer ControlTag = 1;

class TUserBox;

// A component of a library user placed in a box of the same user, written inside it.
class TUserItem : public TComponent {
public:
    using TComponent::TComponent;
    TUserBox* Box = nullptr;
    bool HasParent() override { return Box != nullptr; }
    TComponent* GetParentComponent() override;
};

// A box that holds such items and lets them go when it is freed, as a user's class does: it
// knows nothing of the name indexes, and calls no BeginDestroy.
class TUserBox : public TComponent {
public:
    using TComponent::TComponent;
    ~TUserBox() override {
        for (TUserItem* Item : Items) Item->Box = nullptr;
    }
    void Place(TUserItem* Item) {
        Item->Box = this;
        Items.push_back(Item);
    }
    void GetChildren(const TGetChildProc& Proc, TComponent*) override {
        for (TUserItem* Item : Items) Proc(Item);
    }
    std::vector<TUserItem*> Items;
};

TComponent* TUserItem::GetParentComponent() {
    return Box;
}

class NameIndex : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        TLayoutWindows W;
        W.IsWindow = [](TComponent* C) { return dynamic_cast<TTestForm*>(C) != nullptr; };
        W.WrittenByOwner = [](TComponent* C) {
            return dynamic_cast<TTestWidget*>(C) != nullptr && C->Tag == ControlTag;
        };
        SetLayoutWindows(W);
    }
    void TearDown() override {
        // Ownerless widgets first: a form frees what it owns, not what is placed in it.
        for (TComponent* C : Loose) delete C;
        Loose.clear();
        for (TComponent* F : Forms) delete F;
        Forms.clear();
        SetLayoutWindows({});
        EXPECT_EQ(TTestWidget::Alive, 0);
    }

    // Every live component: the forms, the widgets of no owner, and all they own.
    std::vector<TComponent*> Live() const {
        std::vector<TComponent*> All;
        std::vector<TComponent*> Stack(Forms.begin(), Forms.end());
        Stack.insert(Stack.end(), Loose.begin(), Loose.end());
        while (!Stack.empty()) {
            TComponent* C = Stack.back();
            Stack.pop_back();
            All.push_back(C);
            for (Integer I = 0; I < C->ComponentCount(); ++I) Stack.push_back(C->Components(I));
        }
        return All;
    }

    // The component whose layout writes C inside it, from owners and parents alone: none for a
    // form; for a widget on a parent, the parent, or for a control its owner, where the owner's
    // layout writes the parent (else none: the control is a layout of its own); for anything
    // else its owner. A control asked about again while its own answer is being worked out
    // (placed on what it owns) goes round: no layout of its owner writes it.
    TComponent* HolderOf(TComponent* C, std::set<TComponent*>& Asked) const {
        if (dynamic_cast<TTestForm*>(C) != nullptr) return nullptr;
        auto* W = dynamic_cast<TTestWidget*>(C);
        TTestWidget* Parent = W != nullptr ? W->ParentWidget() : nullptr;
        if (Parent == nullptr) return C->Owner();
        if (W->Tag != ControlTag) return Parent;
        if (C->Owner() == nullptr || !Asked.insert(C).second) return nullptr;
        const bool Within = Holds(C->Owner(), Parent, Asked);
        Asked.erase(C);
        return Within ? C->Owner() : nullptr;
    }
    // Whether C's holders lead to Root (one that goes round reaches nothing more).
    bool Holds(TComponent* Root, TComponent* C, std::set<TComponent*>& Asked) const {
        std::set<TComponent*> Passed;
        for (; C != nullptr && Passed.insert(C).second; C = HolderOf(C, Asked))
            if (C == Root) return true;
        return false;
    }
    bool InLayout(TComponent* C, TComponent* Root) const {
        std::set<TComponent*> Asked;
        return Holds(Root, C, Asked);
    }

    // What differs between Root's index and the rule, or empty.
    String IndexAgainstRule(TComponent* Root, const std::vector<String>& Names) const {
        const TWindowNames& N = WindowNamesOf(Root);
        const std::vector<TComponent*> All = Live();
        String Diff;
        for (TComponent* C : All)
            if (N.Holds(C) != InLayout(C, Root))
                Diff += " " + C->GetName() + (N.Holds(C) ? " held, not in the layout;"
                                                          : " in the layout, not held;");
        for (const String& Name : Names) {
            std::set<TComponent*> Want, Have(N.Named(UpperCase(Name)).begin(),
                                              N.Named(UpperCase(Name)).end());
            for (TComponent* C : All)
                if (SameText(C->GetName(), Name) && InLayout(C, Root)) Want.insert(C);
            if (Want != Have)
                Diff += " " + Name + ": " + IntToStr(Integer(Have.size())) + " listed, " +
                        IntToStr(Integer(Want.size())) + " in the layout;";
        }
        return Diff;
    }

    TTestForm* NewForm(const String& Name, TComponent* Owner = nullptr) {
        auto* F = new TTestForm(Owner);
        if (Owner == nullptr) Forms.push_back(F);
        F->SetName(Name);
        return F;
    }
    TTestWidget* NewWidget(TComponent* Owner, const String& Name, bool Control = false) {
        auto* W = new TTestWidget(Owner);
        if (Owner == nullptr) Loose.push_back(W);
        W->Tag = Control ? ControlTag : 0;
        W->SetName(Name);
        return W;
    }

    std::vector<TComponent*> Forms; // forms of no owner
    std::vector<TComponent*> Loose; // widgets of no owner
};

// Which layout writes a component, each row a small tree: a form owned by another form is a
// layout of its own; a widget goes where its parent goes, whoever owns it; a control goes to
// its owner only where its owner's layout writes its parent; a control of no owner, or placed
// where its owner's layout does not reach (on what it owns itself), is its own layout's root.
TEST_F(NameIndex, EachComponentIsWrittenByTheLayoutItsHoldersLeadTo) {
    TTestForm* A = NewForm("A");
    TTestForm* B = NewForm("B");
    TTestForm* Owned = NewForm("Owned", A);
    TTestWidget* PanelA = NewWidget(A, "PanelA", true);
    TTestWidget* PanelB = NewWidget(B, "PanelB", true);
    TTestWidget* OnA = NewWidget(A, "OnA", true);
    OnA->SetParentWidget(PanelA);
    // A control of A placed on B's panel: A's layout does not write that panel.
    TTestWidget* AOnB = NewWidget(A, "AOnB", true);
    AOnB->SetParentWidget(PanelB);
    // Written inside it: a widget of B's held by the control of A that B does not write.
    TTestWidget* InAOnB = NewWidget(B, "InAOnB");
    InAOnB->SetParentWidget(AOnB);
    // A widget (no control) of B's held by A's panel goes with the panel.
    TTestWidget* BInA = NewWidget(B, "BInA");
    BInA->SetParentWidget(PanelA);
    TTestWidget* LooseControl = NewWidget(nullptr, "LooseControl", true);
    LooseControl->SetParentWidget(PanelA);
    TTestWidget* OfOwned = NewWidget(Owned, "OfOwned");
    // A control of A placed on a widget it owns itself: A's layout reaches that widget only
    // through the control, so neither is A's.
    TTestWidget* Owning = NewWidget(A, "Owning", true);
    TTestWidget* Under = NewWidget(Owning, "Under");
    Owning->SetParentWidget(Under);

    const struct {
        TComponent* C;
        TComponent* Window;
    } Rows[] = {
        {A, A},           {Owned, Owned},         {OfOwned, Owned}, {PanelA, A},
        {PanelB, B},      {OnA, A},               {AOnB, AOnB},     {InAOnB, AOnB},
        {BInA, A},        {LooseControl, LooseControl}, {Owning, Owning}, {Under, Owning},
    };
    for (const auto& R : Rows) {
        EXPECT_EQ(LayoutWindowOf(R.C), R.Window) << R.C->GetName();
        for (TComponent* Root : {static_cast<TComponent*>(A), static_cast<TComponent*>(B),
                                 static_cast<TComponent*>(Owned), static_cast<TComponent*>(AOnB)})
            EXPECT_EQ(WindowNamesOf(Root).Holds(R.C), R.Window == Root)
                << R.C->GetName() << " in the index of " << Root->GetName();
    }
    // Moved by its parent: A's control on A's own panel again, and what is inside it follows.
    AOnB->SetParentWidget(PanelA);
    EXPECT_EQ(LayoutWindowOf(InAOnB), A);
    EXPECT_TRUE(WindowNamesOf(A).Holds(InAOnB));
    EXPECT_EQ(WindowNamesOf(A).Find("InAOnB"), InAOnB);
    EXPECT_EQ(WindowNamesOf(AOnB).Find("InAOnB"), InAOnB) << "a layout of its own still";
    EXPECT_EQ(IndexAgainstRule(B, {"InAOnB", "BInA"}), "");
}

// A user's box of Form A holds Item1, of no owner, and is freed by a plain delete: the item
// stays, no longer in A's layout, and A's index, asked before, no longer finds it.
TEST_F(NameIndex, ComponentFreedByAPlainDeleteTakesWhatItHeldOutOfTheIndex) {
    TTestForm* A = NewForm("A");
    auto* Box = new TUserBox(A);
    Box->SetName("Box1");
    auto* Item = new TUserItem(nullptr);
    Loose.push_back(Item);
    Item->SetName("Item1");
    Box->Place(Item);
    ASSERT_EQ(FindInWindow(A, "Item1"), Item);
    delete Box;
    EXPECT_EQ(LayoutWindowOf(Item), Item);
    EXPECT_EQ(FindInWindow(A, "Item1"), nullptr);
    EXPECT_EQ(FindInWindow(A, "Box1"), nullptr);
}

// Random changes in a fixed order, several seeds: new widgets (controls or not, of a form, a
// widget or nothing), renames that make names meet, owners and parents changed, widgets and
// forms freed; after each, the index of a root taken at random (a form, a form owned by a form,
// a widget) is held against the rule.
TEST_F(NameIndex, StaysTrueThroughEveryChange) {
    const std::vector<String> Names = {"A", "B", "C", "D", "E"};
    std::vector<String> Every; // each name a change can give
    for (const String& N : Names)
        for (int I = 0; I < 3; ++I) Every.push_back(N + IntToStr(I));
    for (const unsigned Seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        std::mt19937 Random(Seed);
        auto Pick = [&Random](size_t N) { return size_t(Random() % N); };
        Forms.clear();
        for (const char* F : {"F1", "F2", "F3"}) NewForm(F);
        NewForm("F4", Forms[0]);
        for (int Step = 0; Step < 400; ++Step) {
            std::vector<TComponent*> All = Live();
            std::vector<TTestWidget*> Widgets;
            for (TComponent* C : All)
                if (auto* W = dynamic_cast<TTestWidget*>(C)) Widgets.push_back(W);
            TComponent* Any = All[Pick(All.size())];
            TTestWidget* W = Widgets.empty() ? nullptr : Widgets[Pick(Widgets.size())];
            const String Name = Names[Pick(Names.size())] + IntToStr(Integer(Pick(3)));
            String Did;
            try {
                switch (Pick(W != nullptr ? 7 : 1)) {
                case 0:
                    Did = "new";
                    NewWidget(Pick(4) == 0 ? nullptr : Any, Name, Pick(2) == 0);
                    break;
                case 1:
                    Did = "rename";
                    W->SetName(Pick(5) == 0 ? String() : Name);
                    break;
                case 2: {
                    Did = "parent";
                    TTestWidget* P = Widgets[Pick(Widgets.size())];
                    // No parent cycles.
                    for (TTestWidget* Up = P; Up != nullptr; Up = Up->ParentWidget())
                        if (Up == W) P = nullptr;
                    W->SetParentWidget(Pick(4) == 0 ? nullptr : P);
                    break;
                }
                case 3:
                    Did = "owner";
                    if (Any != W && W->Owner() != nullptr) {
                        // Not below itself.
                        bool Below = false;
                        for (TComponent* Up = Any; Up != nullptr; Up = Up->Owner())
                            Below = Below || Up == W;
                        if (!Below) Any->InsertComponent(W);
                    }
                    break;
                case 4:
                case 5:
                    Did = "free";
                    if (W->Owner() == nullptr) std::erase(Loose, W);
                    delete W;
                    break;
                case 6:
                    Did = "free a form";
                    if (auto* F = dynamic_cast<TTestForm*>(Any); F != nullptr && Forms.size() > 1 &&
                                                                 F->Owner() == nullptr) {
                        std::erase(Forms, F);
                        delete F;
                        NewForm("F" + IntToStr(Step));
                    }
                    break;
                }
            } catch (const EComponentError&) {
                // A name the owner already has: refused, nothing changed.
            }
            All = Live();
            TComponent* Root = All[Pick(All.size())];
            const String Diff = IndexAgainstRule(Root, Every);
            ASSERT_EQ(Diff, "") << "seed " << Seed << ", step " << Step << " (" << Did
                                << "), index of " << Root->GetName();
        }
        for (TComponent* C : Loose) delete C;
        Loose.clear();
        for (TComponent* F : Forms) delete F;
        Forms.clear();
    }
}

} // namespace

// A component being freed marks itself and everything that goes with it as going before any of
// them decides what its going means (NoteGoing), and the decisions run over what is still there:
// a decision may free any part of the tree, make a new one in it or raise, and the rest still
// decide, once each, with every part marked. Meanwhile the name index of the tree still holds
// what is marked, and never what has gone.
#include "platform/classes/WindowNames.h"
#include "tests/platform/classes/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& Decided() {
    static std::vector<std::string> L;
    return L;
}
std::vector<std::string>& Freed() {
    static std::vector<std::string> L;
    return L;
}
std::set<TComponent*>& Alive() {
    static std::set<TComponent*> S;
    return S;
}
// Components seen not marked as going while a decision ran.
std::vector<std::string>& Unmarked() {
    static std::vector<std::string> L;
    return L;
}

// Records its decision and what it saw then, runs OnGoing, and frees Extra (a component of no
// owner) with itself.
class TGoingProbe : public TComponent {
    ZEL_CLASS(TGoingProbe, TComponent)
public:
    TGoingProbe(TComponent* AOwner, const String& AName) : TComponent(AOwner) {
        SetName(AName);
        Alive().insert(this);
    }
    ~TGoingProbe() override {
        BeginDestroy();
        Alive().erase(this);
        Freed().push_back(GetName());
        delete Extra;
    }
    void SetExtra(TComponent* C) {
        Extra = C;
        C->FreeNotification(this);
    }
    std::function<void(TGoingProbe* Self)> OnGoing;

protected:
    void AddGoing(std::vector<TComponent*>& List) override {
        TComponent::AddGoing(List);
        if (Extra != nullptr) List.push_back(Extra);
    }
    void NoteGoing() override {
        Decided().push_back(GetName());
        for (TComponent* C : Alive())
            if (!C->IsDestroying()) Unmarked().push_back(C->GetName());
        if (OnGoing) {
            const auto Run = OnGoing; // the action may free this
            Run(this);
        }
    }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == Extra) Extra = nullptr;
    }

private:
    TComponent* Extra = nullptr;
};

// Root owns A, B and C; B owns B1; A frees X (of no owner) with itself.
struct TTree {
    TGoingProbe* Root = new TGoingProbe(nullptr, "Root");
    TGoingProbe* A = new TGoingProbe(Root, "A");
    TGoingProbe* B = new TGoingProbe(Root, "B");
    TGoingProbe* B1 = new TGoingProbe(B, "B1");
    TGoingProbe* C = new TGoingProbe(Root, "C");
    TGoingProbe* X = new TGoingProbe(nullptr, "X");
    TTree() { A->SetExtra(X); }
};

String Joined(const std::vector<std::string>& L) {
    String R;
    for (const std::string& S : L) R += (R.empty() ? "" : " ") + S;
    return R;
}

class Destroying : public ::testing::Test {
protected:
    void SetUp() override {
        Decided().clear();
        Freed().clear();
        Unmarked().clear();
    }
    void TearDown() override { EXPECT_TRUE(Alive().empty()) << "left alive: " << Alive().size(); }
};

TEST_F(Destroying, EverythingThatGoesIsMarkedBeforeDecisionsThatMayFreeMakeOrRaise) {
    struct TCase {
        const char* What;
        const char* Who; // whose decision acts
        std::function<void(TTree&, TGoingProbe* Self)> Act;
        const char* Decisions;
        std::vector<const char*> Extra; // components made meanwhile, freed too
    };
    const std::vector<TCase> Cases = {
        {"nothing done", "", nullptr, "Root A X B B1 C", {}},
        {"A frees C, not decided yet", "A", [](TTree& T, TGoingProbe*) { T.C->Free(); },
         "Root A X B B1", {}},
        {"C frees A, decided already", "C", [](TTree& T, TGoingProbe*) { T.A->Free(); },
         "Root A X B B1 C", {}},
        {"A frees B with what it owns", "A", [](TTree& T, TGoingProbe*) { T.B->Free(); },
         "Root A X C", {}},
        {"A frees itself", "A", [](TTree&, TGoingProbe* Self) { Self->Free(); },
         "Root A B B1 C", {}},
        {"Root frees X, which A frees with itself", "Root", [](TTree& T, TGoingProbe*) { T.X->Free(); },
         "Root A B B1 C", {}},
        {"A frees C only when it is not going", "A",
         [](TTree& T, TGoingProbe*) {
             if (!T.C->IsDestroying()) T.C->Free();
         },
         "Root A X B B1 C", {}},
        {"A makes N in Root and N1 in N", "A",
         [](TTree& T, TGoingProbe*) {
             auto* N = new TGoingProbe(T.Root, "N");
             new TGoingProbe(N, "N1");
         },
         "Root A X B B1 C", {"N", "N1"}},
        {"B moves a component of no owner into C", "B",
         [](TTree& T, TGoingProbe*) { T.C->InsertComponent(new TGoingProbe(nullptr, "M")); },
         "Root A X B B1 C", {"M"}},
        {"A raises", "A", [](TTree&, TGoingProbe*) { throw EComponentError("refused"); },
         "Root A X B B1 C", {}},
    };
    for (const TCase& Case : Cases) {
        SetUp();
        TTree T;
        for (TGoingProbe* P : {T.Root, T.A, T.B, T.C})
            if (Case.Act && P->GetName() == Case.Who) P->OnGoing = [&](TGoingProbe* Self) { Case.Act(T, Self); };
        T.Root->Free();
        EXPECT_EQ(Joined(Decided()), Case.Decisions) << Case.What;
        EXPECT_EQ(Joined(Unmarked()), "") << Case.What << ": seen not marked while deciding";
        std::vector<std::string> All{"A", "B", "B1", "C", "Root", "X"};
        for (const char* E : Case.Extra) All.push_back(E);
        std::vector<std::string> Gone = Freed();
        std::sort(All.begin(), All.end());
        std::sort(Gone.begin(), Gone.end());
        EXPECT_EQ(Gone, All) << Case.What;
        EXPECT_TRUE(Alive().empty()) << Case.What;
    }
}

// Root's index is asked while its decisions run, built before the freeing started or not: it
// holds every part still there (all marked), not one that a decision freed, and a part made
// meanwhile; once Root is freed, an index of the same name holds none of them.
TEST_F(Destroying, TheIndexHoldsWhatIsMarkedAndNeverWhatHasGone) {
    for (const bool BuiltBefore : {false, true}) {
        SetUp();
        const String What = BuiltBefore ? "index built before" : "index not built before";
        TTree T;
        if (BuiltBefore) {
            ASSERT_EQ(FindInWindow(T.Root, "B1"), T.B1) << What;
        }
        std::vector<std::string> Found;
        auto Ask = [&](const char* Name) {
            TComponent* C = FindInWindow(T.Root, Name);
            Found.push_back(std::string(Name) + (C != nullptr ? "+" : "-"));
        };
        T.A->OnGoing = [&](TGoingProbe*) {
            Ask("A");
            Ask("B1");
            T.C->Free();
            Ask("C");
            new TGoingProbe(T.B, "N");
            Ask("N");
            Ask("Root");
        };
        T.B1->OnGoing = [&](TGoingProbe*) { Ask("N"); };
        T.Root->Free();
        EXPECT_EQ(Joined(Found), "A+ B1+ C- N+ Root+ N+") << What;
        // A root of the same name made afterwards (it may take a freed one's place in memory)
        // holds only what it owns.
        auto* Again = new TGoingProbe(nullptr, "Root");
        EXPECT_EQ(FindInWindow(Again, "A"), nullptr) << What;
        EXPECT_EQ(FindInWindow(Again, "Root"), Again) << What;
        Again->Free();
    }
}

} // namespace

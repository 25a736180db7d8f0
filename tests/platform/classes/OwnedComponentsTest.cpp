// An owner finds its components by name and tells them of insertions and removals, whatever
// happened to them before: renamed, freed, moved to another owner, reordered.
#include "platform/classes/FreeWatch.h"
#include "tests/platform/classes/Fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct TNamed : TComponent {
    ZEL_CLASS(TNamed, TComponent)
public:
    using TComponent::TComponent;
};

TNamed* NewNamed(TComponent* Owner, const String& Name) {
    auto* C = new TNamed(Owner);
    C->SetName(Name);
    return C;
}

// The component named Name among Owner's, found by walking them.
TComponent* Walk(TComponent* Owner, const String& Name) {
    if (Name.empty()) return nullptr;
    for (Integer I = 0; I < Owner->ComponentCount(); ++I)
        if (SameText(Owner->Components(I)->GetName(), Name)) return Owner->Components(I);
    return nullptr;
}

struct TOwners {
    std::unique_ptr<TComponent> A = std::make_unique<TComponent>(nullptr);
    std::unique_ptr<TComponent> B = std::make_unique<TComponent>(nullptr);
    TComponent* One = nullptr; // "One" of A
    TComponent* Two = nullptr; // "Two" of A
    TOwners() {
        One = NewNamed(A.get(), "One");
        Two = NewNamed(A.get(), "Two");
    }
};

TEST(OwnedComponents, FindComponentFollowsEveryChangeOfNamesAndOwners) {
    struct TCase {
        const char* What;
        std::function<void(TOwners&)> Change;
        const char* Refused; // the message of a refused change, else null
    };
    const std::vector<TCase> Cases = {
        {"renamed", [](TOwners& O) { O.One->SetName("Three"); }, nullptr},
        {"renamed in another letter case", [](TOwners& O) { O.One->SetName("ONE"); }, nullptr},
        {"renamed to no name, the name taken by another",
         [](TOwners& O) {
             O.One->SetName("");
             NewNamed(O.A.get(), "one");
         },
         nullptr},
        {"freed, the name taken by another",
         [](TOwners& O) {
             delete O.One;
             NewNamed(O.A.get(), "One");
         },
         nullptr},
        {"freed from the last", [](TOwners& O) { delete O.Two; }, nullptr},
        {"moved to another owner, then renamed",
         [](TOwners& O) {
             O.B->InsertComponent(O.One);
             O.One->SetName("Four");
         },
         nullptr},
        {"moved to another owner, its name taken where it was",
         [](TOwners& O) {
             O.B->InsertComponent(O.One);
             NewNamed(O.A.get(), "One");
         },
         nullptr},
        {"taken from its owner", [](TOwners& O) { O.A->RemoveComponent(O.Two); }, nullptr},
        {"moved in front of the other",
         [](TOwners& O) {
             O.Two->SetComponentIndex(0);
             O.Two->SetName("Five");
         },
         nullptr},
        {"renamed like the other in another letter case",
         [](TOwners& O) { O.Two->SetName("oNE"); }, "A component named oNE already exists"},
        {"another owner's component of the same name moved in",
         [](TOwners& O) { O.A->InsertComponent(NewNamed(O.B.get(), "TWO")); },
         "A component named TWO already exists"},
    };
    const std::vector<String> Probes = {"One", "one", "ONE", "Two", "two", "Three", "Four",
                                        "four", "Five", ""};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.What);
        TOwners O;
        std::unique_ptr<TComponent> Taken; // a component the change left without an owner
        try {
            C.Change(O);
            EXPECT_EQ(C.Refused, nullptr) << "not refused";
        } catch (const EComponentError& E) {
            ASSERT_NE(C.Refused, nullptr) << E.Message();
            EXPECT_EQ(E.Message(), C.Refused);
        }
        if (O.Two != nullptr && C.What == std::string("taken from its owner")) Taken.reset(O.Two);
        for (TComponent* Owner : {O.A.get(), O.B.get()})
            for (const String& Name : Probes)
                EXPECT_EQ(Owner->FindComponent(Name), Walk(Owner, Name))
                    << "owner " << (Owner == O.A.get() ? "A" : "B") << ", name " << Name;
    }
    // A refused change leaves the names as they were.
    TOwners O;
    EXPECT_THROW(O.Two->SetName("one"), EComponentError);
    EXPECT_EQ(O.A->FindComponent("two"), O.Two);
    EXPECT_EQ(O.A->FindComponent("one"), O.One);
}

// Every component that heard a notification, in order: "Receiver op Subject".
std::vector<std::string>& Heard() {
    static std::vector<std::string> Log;
    return Log;
}

void Note(TComponent* Receiver, TComponent* Subject, TOperation Operation) {
    Heard().push_back(Receiver->GetName() + (Operation == opInsert ? " insert " : " remove ") +
                      (Subject != nullptr ? Subject->GetName() : String("?")));
}

// Hears everything, with a class of its own.
struct THearer : TComponent {
    ZEL_CLASS(THearer, TComponent)
public:
    using TComponent::TComponent;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        Note(this, AComponent, Operation);
        TComponent::Notification(AComponent, Operation);
    }
};

// Hears everything, with no class of its own: it reports the class of its parent.
struct TPlainHearer : TComponent {
    using TComponent::TComponent;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        Note(this, AComponent, Operation);
        TComponent::Notification(AComponent, Operation);
    }
};

// Reacts only to the removal of the component it watches, and says so.
struct TWatcher : TComponent {
    ZEL_CLASS(TWatcher, TComponent)
public:
    using WatchedNotificationClass = TWatcher;
    using TComponent::TComponent;
    void Watch(TComponent* C) {
        Watched = C;
        C->FreeNotification(this);
    }
    TComponent* Watched = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        if (Operation == opRemove && AComponent == Watched) {
            Note(this, AComponent, Operation);
            Watched = nullptr;
        }
        TComponent::Notification(AComponent, Operation);
    }
};

// A watcher's class that hears everything again.
struct TLoudWatcher : TWatcher {
    ZEL_CLASS(TLoudWatcher, TWatcher)
public:
    using TWatcher::TWatcher;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        Note(this, AComponent, Operation);
        TWatcher::Notification(AComponent, Operation);
    }
};

template <class T> T* Named(T* C, const String& Name) {
    C->SetName(Name);
    return C;
}

TEST(OwnedComponents, OwnedComponentsHearInTheirOrder) {
    Heard().clear();
    auto Owner = std::make_unique<TComponent>(nullptr);
    auto Other = std::make_unique<TComponent>(nullptr);
    TComponent* O = Owner.get();
    Named(new THearer(O), "H1");
    auto* W1 = Named(new TWatcher(O), "W1");
    Named(new TPlainHearer(O), "P1");
    auto* W2 = Named(new TWatcher(O), "W2");
    auto* L1 = Named(new TLoudWatcher(O), "L1");
    auto* W3 = Named(new TWatcher(O), "W3");
    auto* X = Named(new TNamed(O), "X");
    auto* X2 = Named(new TNamed(O), "X2");
    W1->Watch(X);
    W3->Watch(X);
    W2->Watch(X2);
    using TLog = std::vector<std::string>;

    Heard().clear();
    auto* Y = Named(new THearer(O), "Y");
    EXPECT_EQ(Heard(), (TLog{"L1 insert ", "P1 insert ", "H1 insert "}))
        << "an insertion is told while the component has no name yet";

    // Moved, not freed: the watchers hear of it in their places among the others.
    Heard().clear();
    Other->InsertComponent(X);
    EXPECT_EQ(Heard(), (TLog{"Y remove X", "W3 remove X", "L1 remove X", "P1 remove X",
                             "W1 remove X", "H1 remove X"}));

    // Freed: its watchers first, by free notification, then the owned components.
    Heard().clear();
    delete X2;
    EXPECT_EQ(Heard(), (TLog{"W2 remove X2", "Y remove X2", "L1 remove X2", "P1 remove X2",
                             "H1 remove X2"}));

    // A watcher that owns a component hands everything on to it.
    auto* C = Named(new THearer(W1), "C");
    Heard().clear();
    Named(new TNamed(O), "Z")->Free();
    EXPECT_EQ(Heard(), (TLog{"Y insert ", "L1 insert ", "P1 insert ", "C insert ", "H1 insert ",
                             "Y remove Z", "L1 remove Z", "P1 remove Z", "C remove Z",
                             "H1 remove Z"}));
    // Once it owns none, it hears only what it watches again.
    delete C;
    Heard().clear();
    Named(new TNamed(O), "Z2");
    EXPECT_EQ(Heard(), (TLog{"Y insert ", "L1 insert ", "P1 insert ", "H1 insert "}));

    // Put in another order, they hear in that order.
    Y->SetComponentIndex(0);
    L1->SetComponentIndex(O->ComponentCount() - 1);
    W3->Watch(Other->FindComponent("X"));
    O->InsertComponent(Other->FindComponent("X"));
    Heard().clear();
    Other->InsertComponent(O->FindComponent("X"));
    EXPECT_EQ(Heard(), (TLog{"L1 remove X", "W3 remove X", "P1 remove X", "H1 remove X",
                             "Y remove X"}));
    Heard().clear();
}

// A watcher's class without a class of its own that hears everything again, and classes of
// their own below it: one that declares nothing about its notifications, and one that says
// its own hears only what it watches (but hands everything to the one above).
struct TPlainLoudWatcher : TWatcher {
    using TWatcher::TWatcher;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        Note(this, AComponent, Operation);
        TWatcher::Notification(AComponent, Operation);
    }
};
struct TBelowPlainLoud : TPlainLoudWatcher {
    ZEL_CLASS(TBelowPlainLoud, TPlainLoudWatcher)
public:
    using TPlainLoudWatcher::TPlainLoudWatcher;
};
struct TWatcherBelowPlainLoud : TPlainLoudWatcher {
    ZEL_CLASS(TWatcherBelowPlainLoud, TPlainLoudWatcher)
public:
    using WatchedNotificationClass = TWatcherBelowPlainLoud;
    using TPlainLoudWatcher::TPlainLoudWatcher;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TPlainLoudWatcher::Notification(AComponent, Operation);
    }
};

// A class is taken as hearing only what it watches only where every class between it and
// the one it names declares so: one whose Notification comes from a class without a class of
// its own hears everything.
TEST(OwnedComponents, AClassBelowOneWithoutItsOwnClassHearsEverything) {
    const struct {
        const char* Name;
        TComponent* (*Make)(TComponent*);
    } Cases[] = {
        {"inherits the notification", [](TComponent* O) -> TComponent* { return new TBelowPlainLoud(O); }},
        {"declares its own", [](TComponent* O) -> TComponent* { return new TWatcherBelowPlainLoud(O); }},
    };
    for (const auto& K : Cases) {
        SCOPED_TRACE(K.Name);
        auto Owner = std::make_unique<TComponent>(nullptr);
        TComponent* L = Named(K.Make(Owner.get()), "L");
        Named(new TNamed(Owner.get()), "X");
        Heard().clear();
        delete Owner->FindComponent("X");
        EXPECT_EQ(Heard(), (std::vector<std::string>{"L remove X"}));
        Heard().clear();
        (void)L;
    }
}

// A watch learns of every component it holds that goes, however it goes (deleted, freed, with
// its owner), and only of those; a callback that frees another component held, or ends another
// watch, leaves the rest told as they should be.
TEST(OwnedComponents, AFreeWatchLearnsOfWhatGoes) {
    enum TWay { wDelete, wFree, wOwner };
    for (TWay Way : {wDelete, wFree, wOwner}) {
        SCOPED_TRACE(Way == wDelete ? "deleted" : Way == wFree ? "freed" : "with its owner");
        auto Owner = std::make_unique<TComponent>(nullptr);
        auto* A = Named(new TNamed(Owner.get()), "A");
        auto* B = Named(new TNamed(nullptr), "B");
        auto* C = Named(new TNamed(nullptr), "C");
        std::vector<String> Told;
        auto Later = std::make_unique<TFreeWatch>();
        Later->Watch(B);
        // Told of A first: frees B and ends the other watch, which is not told of anything.
        TFreeWatch Watch([&](TComponent* Gone) {
            Told.push_back(Gone->GetName());
            if (Gone == A) {
                Later.reset();
                delete B;
            }
        });
        for (TComponent* X : std::initializer_list<TComponent*>{A, B, C})
            Watch.Watch(X);
        Watch.Unwatch(C);
        switch (Way) {
        case wDelete:
            delete A;
            break;
        case wFree:
            A->Free();
            break;
        case wOwner:
            Owner.reset();
            break;
        }
        EXPECT_TRUE(Watch.Freed(A));
        EXPECT_TRUE(Watch.Freed(B));
        EXPECT_FALSE(Watch.Freed(C));
        EXPECT_FALSE(Watch.Alive(C)) << "no longer watched";
        EXPECT_EQ(Told, (std::vector<String>{"A", "B"}));
        delete C;
        EXPECT_FALSE(Watch.Freed(C));
        EXPECT_EQ(Told.size(), 2u);
    }
}

// A watcher that frees another watcher of the same component while it is told: the freed one
// is not told, the others are, in order.
struct TFreeingWatcher : TWatcher {
    ZEL_CLASS(TFreeingWatcher, TWatcher)
public:
    using WatchedNotificationClass = TFreeingWatcher;
    using TWatcher::TWatcher;
    TComponent* Frees = nullptr;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        const bool Mine = Operation == opRemove && AComponent == Watched;
        TWatcher::Notification(AComponent, Operation);
        if (Mine && Frees != nullptr) {
            TComponent* F = Frees;
            Frees = nullptr;
            delete F;
        }
    }
};

TEST(OwnedComponents, AWatcherFreedWhileOthersAreToldIsNotTold) {
    Heard().clear();
    auto Owner = std::make_unique<TComponent>(nullptr);
    auto Other = std::make_unique<TComponent>(nullptr);
    TComponent* O = Owner.get();
    auto* W1 = Named(new TWatcher(O), "W1");
    auto* W2 = Named(new TWatcher(O), "W2");
    auto* F = Named(new TFreeingWatcher(O), "F");
    auto* X = Named(new TNamed(O), "X");
    for (TWatcher* W : {W1, static_cast<TWatcher*>(F), W2}) W->Watch(X);
    F->Frees = W2;
    W2->SetComponentIndex(0);
    Heard().clear();
    Other->InsertComponent(X);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"F remove X", "W1 remove X"}));
    EXPECT_EQ(O->FindComponent("W2"), nullptr);
    EXPECT_EQ(O->ComponentCount(), 2);
    Heard().clear();
}

} // namespace

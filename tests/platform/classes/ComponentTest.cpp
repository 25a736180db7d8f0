// Ownership, names, free notification, collections, assignment and events.
#include "tests/platform/classes/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

namespace {

struct TOther : TComponent {
    ZEL_CLASS(TOther, TComponent)
public:
    using TComponent::TComponent;
};

struct TSpecial : TTestWidget {
    ZEL_CLASS(TSpecial, TTestWidget)
public:
    using TTestWidget::TTestWidget;
};

class ComponentTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(TTestWidget::Alive, 0); }
};

TEST_F(ComponentTest, OwnerFreesOwnedAndHearsOfInsertAndRemove) {
    auto* Form = new TTestForm(nullptr);
    auto* A = new TTestWidget(Form);
    auto* B = new TTestWidget(Form);
    auto* C = new TTestWidget(A);   // owned by A
    EXPECT_EQ(TTestWidget::Alive, 3);
    EXPECT_EQ(Form->ComponentCount(), 2);
    EXPECT_EQ(Form->Components(1), B);
    EXPECT_EQ(C->Owner(), A);
    EXPECT_EQ(B->ComponentIndex(), 1);
    ASSERT_EQ(Form->Notifications.size(), 2u);
    EXPECT_EQ(Form->Notifications[0], std::make_pair(static_cast<TComponent*>(A), opInsert));
    // Owned components hear what their owner hears.
    ASSERT_FALSE(A->Notifications.empty());
    EXPECT_EQ(A->Notifications.back(), std::make_pair(static_cast<TComponent*>(C), opInsert));

    delete B;   // leaves its owner
    EXPECT_EQ(Form->ComponentCount(), 1);
    EXPECT_EQ(Form->Notifications.back(), std::make_pair(static_cast<TComponent*>(B), opRemove));
    EXPECT_EQ(A->Notifications.back(), std::make_pair(static_cast<TComponent*>(B), opRemove));

    EXPECT_THROW(Form->Components(1), EListError);
    try {
        Form->Components(-1);
    } catch (const EListError& E) {
        EXPECT_EQ(E.Message(), "List index out of bounds (-1)");
    }
    delete Form;   // frees A, which frees C
    EXPECT_EQ(TTestWidget::Alive, 0);
}

TEST_F(ComponentTest, MovingToAnotherOwner) {
    TTestForm F1(nullptr), F2(nullptr);
    auto* A = new TTestWidget(&F1);
    A->SetName("A");
    F2.InsertComponent(A);
    EXPECT_EQ(A->Owner(), &F2);
    EXPECT_EQ(F1.ComponentCount(), 0);
    EXPECT_EQ(F2.FindComponent("a"), A);
    F2.RemoveComponent(A);
    EXPECT_EQ(A->Owner(), nullptr);
    delete A;
}

TEST_F(ComponentTest, NamesAreValidatedAndUniqueWithinTheOwner) {
    TTestForm Form(nullptr);
    auto* A = new TTestWidget(&Form);
    auto* B = new TTestWidget(&Form);
    A->SetName("Button1");
    struct {
        const char* Name;
        const char* Error;
    } Cases[] = {{"1abc", "'1abc' is not a valid component name"}, {"a b", "'a b' is not a valid component name"},
                 {"button1", "A component named button1 already exists"}, {"_ok9", nullptr}, {"", nullptr}};
    for (const auto& C : Cases) {
        if (C.Error) {
            try {
                B->SetName(C.Name);
                ADD_FAILURE() << C.Name;
            } catch (const EComponentError& E) {
                EXPECT_EQ(E.Message(), C.Error);
            }
        } else {
            B->SetName(C.Name);
            EXPECT_EQ(B->GetName(), C.Name);
        }
    }
    A->SetName("BUTTON1");   // a change of letter case only is allowed
    EXPECT_EQ(Form.FindComponent("button1"), A);
    EXPECT_EQ(Form.FindComponent(""), nullptr);
    // Unnamed components may share the empty name.
    auto* C = new TTestWidget(&Form);
    EXPECT_EQ(C->GetName(), "");
    // A duplicate name is refused also when a named component moves in.
    TTestForm Other(nullptr);
    auto* D = new TTestWidget(&Other);
    D->SetName("Button1");
    EXPECT_THROW(Form.InsertComponent(D), EComponentError);
    EXPECT_EQ(D->Owner(), &Other);
}

TEST_F(ComponentTest, FreeNotificationClearsReferencesBothWays) {
    TTestForm F1(nullptr), F2(nullptr);
    auto* A = new TTestWidget(&F1);
    auto* B = new TTestWidget(&F2);   // in another owner: only free notification tells A
    A->SetBuddy(B);
    EXPECT_TRUE(B->ComponentState.Contains(csFreeNotification));
    delete B;
    EXPECT_EQ(A->Buddy(), nullptr);

    auto* C = new TTestWidget(&F2);
    A->SetBuddy(C);
    delete A;   // C forgets A: freeing C later must not touch A
    delete C;

    auto* D = new TTestWidget(&F2);
    auto* E = new TTestWidget(&F1);
    D->SetBuddy(E);
    D->SetBuddy(nullptr);   // removed: E's destruction does not notify D any more
    size_t Before = D->Notifications.size();
    delete E;
    EXPECT_EQ(D->Notifications.size(), Before);
}

// Records every removal it is told of: (who was told, of whom).
std::vector<std::pair<TComponent*, TComponent*>> Told;
struct TRecorder : TComponent {
    ZEL_CLASS(TRecorder, TComponent)
public:
    using TComponent::TComponent;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove) Told.emplace_back(this, AComponent);
    }
};

// A component watched by few or by thousands, its watchers asking, dropping out, asking
// again and going in a random order: each watcher that goes is heard of once, and when the
// component goes it tells those still watching, the last to ask first, as a plain list in the
// order of asking says.
TEST_F(ComponentTest, FreeNotificationKeepsTheOrderOfAskingAtAnySize) {
    for (const int Watchers : {3, 17, 40, 1000}) {
        SCOPED_TRACE(Watchers);
        std::mt19937 Random(Watchers);
        auto* Hub = new TRecorder(nullptr);
        std::vector<TRecorder*> All;
        for (int I = 0; I < Watchers; ++I) All.push_back(new TRecorder(nullptr));
        std::vector<TRecorder*> Asked; // the model: who watches, in the order of asking
        Told.clear();
        for (int Step = 0; Step < Watchers * 6; ++Step) {
            const size_t Pick = Random() % All.size();
            TRecorder* W = All[Pick];
            if (W == nullptr) continue;
            switch (Random() % 6) {
            case 0:
            case 1:
            case 2: // asks (again: keeps its place)
                Hub->FreeNotification(W);
                if (std::find(Asked.begin(), Asked.end(), W) == Asked.end()) Asked.push_back(W);
                break;
            case 3:
            case 4: // drops out
                if (Random() % 2)
                    Hub->RemoveFreeNotification(W);
                else
                    W->RemoveFreeNotification(Hub);
                std::erase(Asked, W);
                break;
            default: { // goes: the hub hears of it only while it watched
                const bool Watched = std::find(Asked.begin(), Asked.end(), W) != Asked.end();
                Told.clear();
                delete W;
                All[Pick] = nullptr;
                std::erase(Asked, W);
                const std::vector<std::pair<TComponent*, TComponent*>> Expected =
                    Watched ? std::vector<std::pair<TComponent*, TComponent*>>{{Hub, W}}
                            : std::vector<std::pair<TComponent*, TComponent*>>{};
                ASSERT_EQ(Told, Expected);
            }
            }
        }
        Told.clear();
        delete Hub;
        std::vector<std::pair<TComponent*, TComponent*>> Expected;
        for (auto It = Asked.rbegin(); It != Asked.rend(); ++It) Expected.emplace_back(*It, Hub);
        EXPECT_EQ(Told, Expected);
        // None of them names the hub any more.
        Told.clear();
        for (TRecorder* W : All) delete W;
        EXPECT_TRUE(Told.empty());
    }
}

TEST_F(ComponentTest, RemovalIsAnnouncedWhileTheWholeObjectExists) {
    auto* Form = new TTestForm(nullptr);
    auto* Watcher = new TTestWidget(Form);
    auto* A = new TSpecial(Form);
    auto* B = new TSpecial(Form);
    auto* Outside = new TTestWidget(nullptr);
    Outside->SetBuddy(B);
    A->Free();   // siblings hear of it through the owner
    EXPECT_EQ(Watcher->RemovedClasses, std::vector<String>{"TSpecial"});
    delete Form;   // B is freed by its owner: the component outside hears of the whole B
    EXPECT_EQ(Outside->RemovedClasses, std::vector<String>{"TSpecial"});
    EXPECT_EQ(Outside->Buddy(), nullptr);
    TTestWidget* Nil = nullptr;
    FreeAndNil(Nil);
    FreeAndNil(Outside);
    EXPECT_EQ(Outside, nullptr);
}

TEST_F(ComponentTest, DestroyingStateIsSetBeforeOwnedComponentsGo) {
    struct TProbe : TComponent {
        explicit TProbe(TComponent* AOwner) : TComponent(AOwner), TheOwner(AOwner) {}
        TComponent* TheOwner;
        bool* Seen = nullptr;
        ~TProbe() override {
            // Owned components have left the owner's list before they are freed.
            *Seen = TheOwner->ComponentState.Contains(csDestroying) && ComponentState.Contains(csDestroying) &&
                    Owner() == nullptr && TheOwner->ComponentCount() == 0;
        }
    };
    bool Seen = false;
    auto* Owner = new TComponent(nullptr);
    auto* P = new TProbe(Owner);
    P->Seen = &Seen;
    delete Owner;
    EXPECT_TRUE(Seen);
}

TEST_F(ComponentTest, ClassInfoAndVirtualConstruction) {
    RegisterTestClasses();
    EXPECT_EQ(TTestWidget::StaticClass()->Parent, TComponent::StaticClass());
    TTestForm Form(nullptr);
    TComponent* W = CreateComponent(FindClass("ttestwidget"), &Form);
    EXPECT_EQ(W->ClassName(), "TTestWidget");
    EXPECT_EQ(W->Owner(), &Form);
    EXPECT_TRUE(W->InheritsFrom(TPersistent::StaticClass()));
    EXPECT_FALSE(W->InheritsFrom(TTestForm::StaticClass()));
    EXPECT_EQ(GetClass("TNope"), nullptr);
    try {
        FindClass("TNope");
        ADD_FAILURE();
    } catch (const EClassNotFound& E) {
        EXPECT_EQ(E.Message(), "Class TNope not found");
    }
    EXPECT_THROW(CreateInstance(TStrings::StaticClass()), EComponentError);   // abstract
    EXPECT_THROW(CreateComponent(TStringList::StaticClass(), nullptr), EComponentError);
    // A second class under a registered name is refused; the same class again is fine.
    RegisterClass(TTestWidget::StaticClass());
    EXPECT_EQ(TOther::StaticClass()->CtorKind, TClassInfo::ckOwner);
    EXPECT_EQ(FindClass("TTestWidget"), TTestWidget::StaticClass());
    EXPECT_THROW(As<TTestForm>(W), EInvalidCast);
    EXPECT_EQ(As<TTestWidget>(W), W);
}

TEST_F(ComponentTest, AssignCopiesOrRaises) {
    TTestFont A, B;
    A.Name = "Times";
    A.Size = 20;
    B.Assign(&A);
    EXPECT_EQ(B.Name, "Times");
    EXPECT_EQ(B.Size, 20);
    TTestItems Items(nullptr);
    auto* Item = Items.Add();
    try {
        B.Assign(Item);
        ADD_FAILURE();
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), "Cannot assign a TTestItem to a TTestFont");
    }
    try {
        B.Assign(nullptr);
        ADD_FAILURE();
    } catch (const EConvertError& E) {
        EXPECT_EQ(E.Message(), "Cannot assign a nil to a TTestFont");
    }
}

TEST_F(ComponentTest, CollectionItemsIndexesAndUpdates) {
    TTestForm Form(nullptr);
    Form.SetName("Form1");
    auto* W = new TTestWidget(&Form);
    W->SetName("W1");
    TTestItems* Items = W->Items();
    auto* A = static_cast<TTestItem*>(Items->Add());
    auto* B = static_cast<TTestItem*>(Items->Add());
    auto* C = static_cast<TTestItem*>(Items->Insert(0));
    EXPECT_EQ(Items->Count(), 3);
    EXPECT_EQ(C->Index(), 0);
    EXPECT_EQ(A->Index(), 1);
    EXPECT_EQ(A->Collection(), Items);
    EXPECT_EQ(B->GetNamePath(), "W1.Items[2]");
    EXPECT_EQ(Items->FindItemID(B->ID()), B);

    Items->Updates.clear();
    B->SetIndex(0);
    EXPECT_EQ(Items->Items(0), B);
    EXPECT_EQ(Items->Updates, std::vector<TCollectionItem*>{nullptr});
    EXPECT_THROW(B->SetIndex(3), EListError);

    Items->Updates.clear();
    Items->BeginUpdate();
    Items->Add();
    Items->Delete(0);
    EXPECT_TRUE(Items->Updates.empty());
    Items->EndUpdate();
    EXPECT_EQ(Items->Updates.size(), 1u);

    delete A;   // an item freed by itself leaves the collection
    EXPECT_EQ(Items->Count(), 2);
    EXPECT_THROW(Items->Items(2), EListError);
    EXPECT_THROW(Items->Delete(-1), EListError);
    EXPECT_THROW(Items->Insert(5), EListError);

    TTestItems Copy(nullptr);
    static_cast<TTestItem*>(Items->Items(0))->Caption = "first";
    Copy.Assign(Items);
    ASSERT_EQ(Copy.Count(), 2);
    EXPECT_EQ(static_cast<TTestItem*>(Copy.Items(0))->Caption, "first");
    EXPECT_EQ(Copy.Items(0)->ClassType(), TTestItem::StaticClass());
    Copy.Clear();
    EXPECT_EQ(Copy.Count(), 0);
}

TEST_F(ComponentTest, CollectionOfANonItemClassRefusesToAdd) {
    TCollection C(TTestWidget::StaticClass());
    EXPECT_THROW(C.Add(), EComponentError);
    TCollection D(nullptr);
    EXPECT_THROW(D.Add(), EComponentError);
}

TEST_F(ComponentTest, EventsBindCompareAndClear) {
    TTestForm F1(nullptr), F2(nullptr);
    TNotifyEvent E1, E2, E3;
    EXPECT_FALSE(Assigned(E1));
    E1(nullptr);   // an unset event does nothing
    E1.Bind<&TTestForm::WidgetClick>(&F1);
    E2 = TNotifyEvent::Method<&TTestForm::WidgetClick>(&F1);
    E3.Bind<&TTestForm::WidgetClick>(&F2);
    EXPECT_TRUE(Assigned(E1));
    EXPECT_TRUE(E1 == E2);
    EXPECT_FALSE(E1 == E3);
    E1(&F2);
    EXPECT_EQ(F1.Clicks, std::vector<TObject*>{&F2});
    EXPECT_EQ(MethodName(&F1, E1.GetMethod()), "WidgetClick");
    EXPECT_EQ(MethodName(&F2, E1.GetMethod()), "");   // bound to another object
    int Calls = 0;
    TNotifyEvent L = [&](TObject*) { ++Calls; };
    TNotifyEvent L2 = L;
    EXPECT_TRUE(L == L2);
    EXPECT_FALSE(L == E1);
    L2(nullptr);
    EXPECT_EQ(Calls, 1);
    E1.Clear();
    EXPECT_FALSE(E1.Assigned());
    Event<int(int)> Twice = [](int X) { return 2 * X; };
    EXPECT_EQ(Twice(4), 8);
    EXPECT_EQ(Event<int(int)>()(4), 0);
}

} // namespace

// A layout refused part way while it is read into a live component: what the read made goes
// again, and the component keeps its name, its values and the components it names.
#include "platform/classes/WaitingLinks.h"
#include "platform/classes/WindowNames.h"
#include "tests/platform/classes/Fixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class RefusedReadTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestClasses(); }
    void TearDown() override { EXPECT_EQ(TTestWidget::Alive, 0); }
};

String LayoutText(TComponent* Root) {
    TMemoryStream Binary;
    Binary.WriteComponent(Root);
    Binary.SetPosition(0);
    TStringStream Text;
    ObjectBinaryToText(&Binary, &Text);
    return Text.DataString();
}

void ReadText(TComponent* Root, const String& Text) {
    TStringStream Source(Text);
    TMemoryStream Binary;
    ObjectTextToBinary(&Source, &Binary);
    Binary.SetPosition(0);
    Binary.ReadComponent(Root);
}

// The window "Main" holding Pal and, unless the root lives alone, the root "Live" read into.
// Live holds Kid, names Pal as its buddy and has values of every kind set.
struct TLive {
    std::unique_ptr<TTestForm> Form;
    std::unique_ptr<TTestWidget> Alone; // the root when no window owns it
    TTestWidget* Root = nullptr;
    TTestWidget* Pal = nullptr;
    TTestWidget* Kid = nullptr;
};

TLive MakeLive(bool OwnedByWindow) {
    TLive L;
    L.Form = std::make_unique<TTestForm>(nullptr);
    L.Form->SetName("Main");
    L.Pal = new TTestWidget(L.Form.get());
    L.Pal->SetName("Pal");
    if (OwnedByWindow)
        L.Root = new TTestWidget(L.Form.get());
    else {
        L.Alone = std::make_unique<TTestWidget>(nullptr);
        L.Root = L.Alone.get();
    }
    TTestWidget* R = L.Root;
    R->SetName("Live");
    R->Tag = 3;
    R->Width = 10;
    R->Ratio = 0.5;
    R->Caption = "live";
    R->Font()->SetSize(9);
    R->Font()->Color = 0x0000FF;
    auto* Item = static_cast<TTestItem*>(R->Items()->Add());
    Item->Caption = "one";
    Item->Value = 1;
    R->Lines()->SetText("a\nb\n");
    R->SetBuddy(L.Pal);
    L.Kid = new TTestWidget(R);
    L.Kid->SetName("Kid");
    L.Kid->SetParentWidget(R);
    return L;
}

// The values a layout "Other" gives the root before it is refused.
const String RootValues = R"(object Other: TTestWidget
  Tag = 7
  Width = 99
  Visible = False
  Shape = tsSquare
  Ratio = 2.5
  Caption = 'read'
  Font.Size = 20
  Font.Style = [tstBold]
  Font.Color = clLime
  Items = <
    item
      Caption = 'x'
    end
    item
      Value = 4
    end>
  Lines.Strings = (
    'q')
)";

// Two new widgets, the second inside the first.
const String NewChildren = R"(  object New1: TTestWidget
    Caption = 'new'
    object New2: TTestWidget
      Buddy = New1
    end
  end
)";

TEST_F(RefusedReadTest, TheRootKeepsItsNameValuesAndComponents) {
    const struct {
        const char* Name;
        String Text;
        const char* Error;
    } Cases[] = {
        {"a bad value of the root", RootValues + "  Shape = tsHexagon\nend\n",
         "Invalid property value (tsHexagon)"},
        {"the first child's name taken", RootValues + "  object Kid: TTestWidget\n  end\nend\n",
         "A component named Kid already exists"},
        {"a bad value in a late child",
         RootValues + NewChildren +
             "  object New3: TTestWidget\n    Shape = tsHexagon\n  end\nend\n",
         "Invalid property value (tsHexagon)"},
        {"a late child that cannot be made",
         RootValues + NewChildren + "  object New3: TFailingWidget\n  end\nend\n", "cannot create"},
        // The references are set last, the root's first: it names a new widget by then.
        {"an unresolved reference",
         RootValues + "  Buddy = New2\n" + NewChildren +
             "  object New3: TTestWidget\n    Buddy = Nobody\n  end\nend\n",
         "Unresolved reference to 'Nobody'"},
    };
    for (const auto& C : Cases)
        for (bool Owned : {true, false})
            for (int FreeOrder = 0; FreeOrder < 3; ++FreeOrder) {
                SCOPED_TRACE(String(C.Name) + (Owned ? ", owned by the window" : ", alone") +
                             ", free order " + IntToStr(FreeOrder));
                TLive L = MakeLive(Owned);
                TCollectionItem* Item = L.Root->Items()->Items(0);
                const String Before = LayoutText(L.Root);
                const String WindowBefore = LayoutText(L.Form.get());
                try {
                    ReadText(L.Root, C.Text);
                    ADD_FAILURE() << "read without an error";
                } catch (const Exception& E) {
                    EXPECT_NE(E.Message().find(C.Error), String::npos) << E.Message();
                }
                EXPECT_EQ(L.Root->GetName(), "Live");
                EXPECT_EQ(LayoutText(L.Root), Before);
                EXPECT_EQ(LayoutText(L.Form.get()), WindowBefore);
                EXPECT_EQ(L.Root->Buddy(), L.Pal);
                // The item itself comes back, not a copy: whatever names it still does.
                ASSERT_EQ(L.Root->Items()->Count(), 1);
                EXPECT_EQ(L.Root->Items()->Items(0), Item);
                ASSERT_EQ(L.Root->ChildWidgets().size(), 1u);
                EXPECT_EQ(L.Root->ChildWidgets()[0], L.Kid);
                EXPECT_EQ(L.Root->ComponentCount(), 1);
                EXPECT_EQ(TTestWidget::Alive, 3);
                EXPECT_EQ(L.Root->LoadedCount, 0);
                EXPECT_FALSE(L.Root->ComponentState.Contains(csLoading));
                EXPECT_FALSE(L.Root->ComponentState.Contains(csReading));
                // Whatever goes first, nothing is told of a component that is gone.
                if (FreeOrder == 0) {
                    delete L.Pal;
                    EXPECT_EQ(L.Root->Buddy(), nullptr);
                } else if (FreeOrder == 1) {
                    L.Alone.reset();
                    if (Owned) delete L.Root;
                }
                L.Form.reset();
                L.Alone.reset();
            }
}

TEST_F(RefusedReadTest, AReadThatSucceedsLeavesNoWatchBehind) {
    // The components the root named before the read are watched while it lasts: freed
    // afterwards, in either order, they tell nobody who is gone.
    for (bool PalFirst : {true, false}) {
        TLive L = MakeLive(true);
        ReadText(L.Root, "object Live: TTestWidget\n  Width = 5\nend\n");
        EXPECT_EQ(L.Root->Width, 5);
        EXPECT_EQ(L.Root->Buddy(), L.Pal);
        if (PalFirst) delete L.Pal;
        L.Form.reset();
    }
}

// A widget whose Loaded refuses what was read (as a series refuses a loop of sources there).
class TRefusingWidget : public TTestWidget {
    ZEL_CLASS(TRefusingWidget, TTestWidget)
public:
    explicit TRefusingWidget(TComponent* AOwner) : TTestWidget(AOwner) {}
    void Loaded() override {
        TTestWidget::Loaded();
        throw EReadError("refused when loaded");
    }
};

// A Loaded that raises refuses the read: the root, read into or not, is as it was, what the read
// made is gone, nothing is left loading and no link of the read waits for a window not open.
TEST_F(RefusedReadTest, ALoadedThatRaisesRefusesTheRead) {
    RegisterClass(TRefusingWidget::StaticClass());
    // New1 names Pal of a window that is not open; New2 is told after the refusing widget.
    const String Text = RootValues + "  Buddy = Closed.Pal\n" +
                        "  object New1: TTestWidget\n    Buddy = Closed.Pal\n  end\n"
                        "  object Refusing: TRefusingWidget\n  end\n"
                        "  object New2: TTestWidget\n  end\nend\n";
    for (bool Owned : {true, false}) {
        SCOPED_TRACE(Owned ? "owned by the window" : "alone");
        TLive L = MakeLive(Owned);
        TCollectionItem* Item = L.Root->Items()->Items(0);
        const String Before = LayoutText(L.Root);
        const String WindowBefore = LayoutText(L.Form.get());
        const size_t Waiting = WaitingLinkCount();
        try {
            ReadText(L.Root, Text);
            ADD_FAILURE() << "read without an error";
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), "refused when loaded");
        }
        EXPECT_EQ(L.Root->GetName(), "Live");
        EXPECT_EQ(LayoutText(L.Root), Before);
        EXPECT_EQ(LayoutText(L.Form.get()), WindowBefore);
        EXPECT_EQ(WaitingLinkCount(), Waiting);
        EXPECT_EQ(L.Root->Buddy(), L.Pal);
        ASSERT_EQ(L.Root->Items()->Count(), 1);
        EXPECT_EQ(L.Root->Items()->Items(0), Item);
        EXPECT_EQ(L.Root->ComponentCount(), 1);
        EXPECT_EQ(TTestWidget::Alive, 3);
        EXPECT_FALSE(L.Root->ComponentState.Contains(csLoading));
        EXPECT_FALSE(L.Kid->ComponentState.Contains(csLoading));
        L.Form.reset();
        L.Alone.reset();
    }
    // A root the read makes goes with what it holds.
    {
        TStringStream Source(Text);
        TMemoryStream Binary;
        ObjectTextToBinary(&Source, &Binary);
        Binary.SetPosition(0);
        const size_t Waiting = WaitingLinkCount();
        EXPECT_THROW(Binary.ReadComponent(nullptr), EReadError);
        EXPECT_EQ(WaitingLinkCount(), Waiting);
        EXPECT_EQ(TTestWidget::Alive, 0);
    }
    UnRegisterClass(TRefusingWidget::StaticClass());
}

// A window whose Shout sets the caption of each widget it owns: a setting of the root that
// changes the components written inside it.
class TShoutingForm : public TTestForm {
    ZEL_CLASS(TShoutingForm, TTestForm)
public:
    explicit TShoutingForm(TComponent* AOwner) : TTestForm(AOwner) {}
    String GetShout() const { return FShout; }
    void SetShout(const String& Value) {
        FShout = Value;
        for (Integer I = 0; I < ComponentCount(); ++I)
            if (auto* W = dynamic_cast<TTestWidget*>(Components(I))) W->Caption = Value;
    }
    static void Publish(TPublisher<TShoutingForm>& P) {
        P.Property("Shout", &TShoutingForm::GetShout, &TShoutingForm::SetShout);
    }

private:
    String FShout;
};

// A window owned by the application (as the program's windows are) or by nothing, read into
// and refused: what setting its values changed in its components is given back too.
TEST_F(RefusedReadTest, TheComponentsOfAWindowOfTheApplicationComeBack) {
    RegisterClass(TShoutingForm::StaticClass());
    TLayoutWindows Windows;
    Windows.IsWindow = [](TComponent* C) { return dynamic_cast<TTestForm*>(C) != nullptr; };
    SetLayoutWindows(Windows);
    for (bool ByApplication : {true, false}) {
        SCOPED_TRACE(ByApplication ? "of the application" : "alone");
        auto App = std::make_unique<TComponent>(nullptr);
        auto* Form = new TShoutingForm(ByApplication ? App.get() : nullptr);
        std::unique_ptr<TShoutingForm> Alone(ByApplication ? nullptr : Form);
        Form->SetName("Main");
        auto* W = new TTestWidget(Form);
        W->SetName("W");
        W->Caption = "kept";
        const String Before = LayoutText(Form);
        try {
            ReadText(Form, "object Main: TShoutingForm\n  Shout = 'hey'\n"
                           "  object New3: TFailingWidget\n  end\nend\n");
            ADD_FAILURE() << "read without an error";
        } catch (const Exception& E) {
            EXPECT_NE(E.Message().find("cannot create"), String::npos) << E.Message();
        }
        EXPECT_EQ(W->Caption, "kept");
        EXPECT_EQ(Form->GetShout(), "");
        EXPECT_EQ(LayoutText(Form), Before);
        Alone.reset();
        App.reset();
    }
    SetLayoutWindows({});
    UnRegisterClass(TShoutingForm::StaticClass());
}

} // namespace

// A form built from its text layout (":/res/TFORMTEST") and the class library's behaviour of
// its controls: check box and combo box events, disabled containers, automatic drag, closing
// actions, key preview, timers.
#include "FormsTestUtil.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "tests/chart/LayoutText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QWidget>

// The controls come from this form's layout resource. The handlers record what fired in counters
// and logs, and Publish registers them by name so that event properties in the layout can refer to
// them.
class TFormTest : public TForm {
    ZEL_CLASS(TFormTest, TForm)
public:
    // Made counts constructions, so a test can tell whether the layout writer built an extra
    // instance.
    explicit TFormTest(TComponent* AOwner) : TForm(AOwner) { ++Made; }
    // Forms of this class made so far.
    static inline int Made = 0;

    // Each counter belongs to one handler; Timer1Timer throws on ticks 1 up to ThrowOnTick.
    int Created = 0, CheckClicks = 0, ComboChanges = 0, ImageClicks = 0, ButtonClicks = 0;
    int Ticks = 0, ThrowOnTick = 0;
    std::vector<TObject*> EndDragTargets;
    TCloseAction ActionOnClose = caHide;
    // Each entry is the handler's prefix and the virtual key code; for example, 'A' logs as 65.
    std::vector<String> KeyLog; // "form:65", "combo:65"
    Word ConsumeAtForm = 0;
    // When set, FormDestroy writes true through this pointer, so a test can see the destruction
    // without touching the freed form.
    bool* DestroyedFlag = nullptr;

    // This returns null when no owned component has the name or when the component is of another
    // type, since dynamic_cast fails in both cases.
    template <class T> T* Get(const char* Name) { return dynamic_cast<T*>(FindComponent(Name)); }

    void FormCreate(TObject*) { ++Created; }
    void FormDestroy(TObject*) {
        if (DestroyedFlag) *DestroyedFlag = true;
    }
    void FormClose(TObject*, TCloseAction& Action) { Action = ActionOnClose; }
    // Key is passed by reference; setting it to 0 is how a previewing form uses up the key.
    void FormKeyDown(TObject*, Word& Key, TShiftState) {
        KeyLog.push_back("form:" + std::to_string(Key));
        if (Key == ConsumeAtForm) Key = 0;
    }
    void ControlKeyDown(TObject*, Word& Key, TShiftState) {
        KeyLog.push_back("combo:" + std::to_string(Key));
    }
    void CheckBox1Click(TObject*) { ++CheckClicks; }
    void ComboBox1Change(TObject*) { ++ComboChanges; }
    void Image1Click(TObject*) { ++ImageClicks; }
    void Image1EndDrag(TObject*, TObject* Target, Integer, Integer) {
        EndDragTargets.push_back(Target);
    }
    void SpeedButton1Click(TObject*) { ++ButtonClicks; }
    void Timer1Timer(TObject*) {
        ++Ticks;
        // Ticks is counted before the check, so ThrowOnTick 1 throws on the first tick only with
        // "Tick 1 failed", and later ticks run normally.
        if (Ticks <= ThrowOnTick) throw Exception("Tick " + std::to_string(Ticks) + " failed");
    }

    // Each method published here can be named by an event property in the layout text.
    static void Publish(TPublisher<TFormTest>& P) {
        ZEL_PUBLISH_METHOD(P, TFormTest, FormCreate);
        ZEL_PUBLISH_METHOD(P, TFormTest, FormDestroy);
        ZEL_PUBLISH_METHOD(P, TFormTest, FormClose);
        ZEL_PUBLISH_METHOD(P, TFormTest, FormKeyDown);
        ZEL_PUBLISH_METHOD(P, TFormTest, ControlKeyDown);
        ZEL_PUBLISH_METHOD(P, TFormTest, CheckBox1Click);
        ZEL_PUBLISH_METHOD(P, TFormTest, ComboBox1Change);
        ZEL_PUBLISH_METHOD(P, TFormTest, Image1Click);
        ZEL_PUBLISH_METHOD(P, TFormTest, Image1EndDrag);
        ZEL_PUBLISH_METHOD(P, TFormTest, SpeedButton1Click);
        ZEL_PUBLISH_METHOD(P, TFormTest, Timer1Timer);
    }
};

// A form class whose layout does not exist.
class TFormWithoutLayout : public TForm {
    ZEL_CLASS(TFormWithoutLayout, TForm)
public:
    explicit TFormWithoutLayout(TComponent* AOwner) : TForm(AOwner) {}
};

class FormLayoutTest : public FormsTest {
protected:
    // Each test gets a TFormTest read from its layout and owned by Application; it stays hidden
    // until the test shows it.
    void SetUp() override {
        FormsTest::SetUp();
        F = CreateFormInstance<TFormTest>(Application);
    }
    TFormTest* F = nullptr;
};

TEST_F(FormLayoutTest, LayoutCreatesControlsWithOwnerParentPropertiesAndHandlers) {
    EXPECT_EQ(F->Created, 1);
    EXPECT_EQ(F->GetCaption(), "Test form");
    EXPECT_EQ(F->GetClientWidth(), 400);
    EXPECT_EQ(F->GetBorderStyle(), bsNone);
    EXPECT_TRUE(F->GetKeyPreview());
    EXPECT_FALSE(F->GetVisible()) << "the layout leaves the form hidden";

    auto* Panel = F->Get<TPanel>("Panel1");
    auto* Image = F->Get<TImage>("Image1");
    auto* Label = F->Get<TLabel>("Label1");
    auto* Check = F->Get<TCheckBox>("CheckBox1");
    auto* Combo = F->Get<TComboBox>("ComboBox1");
    auto* Button = F->Get<TSpeedButton>("SpeedButton1");
    auto* Progress = F->Get<TProgressBar>("ProgressBar1");
    auto* Timer = F->Get<TTimer>("Timer1");
    ASSERT_TRUE(Panel && Image && Label && Check && Combo && Button && Progress && Timer);

    // The owner is the form for each of these components, while the parent checks below nest Image
    // and Combo inside Panel.
    for (TComponent* C : {static_cast<TComponent*>(Panel), static_cast<TComponent*>(Image),
                          static_cast<TComponent*>(Timer)})
        EXPECT_EQ(C->Owner(), F);
    EXPECT_EQ(Panel->GetParent(), F);
    EXPECT_EQ(Image->GetParent(), Panel);
    EXPECT_EQ(Combo->GetParent(), Panel);
    EXPECT_EQ(Button->GetParent(), F);

    EXPECT_EQ(Panel->GetBevelInner(), bvLowered);
    EXPECT_EQ(Panel->GetColor(), clNavy);
    EXPECT_EQ(Image->GetPicture()->GetWidth(), 16);
    EXPECT_TRUE(Image->GetStretch());
    EXPECT_EQ(Image->GetDragMode(), dmAutomatic);
    EXPECT_EQ(Label->GetCaption(), "&Score");
    EXPECT_TRUE(Label->GetFont()->GetStyle().Contains(fsBold));
    EXPECT_FALSE(Label->GetParentFont());
    EXPECT_EQ(Check->GetCaption(), "Soun&d");
    EXPECT_EQ(Check->GetHint(), " Enable or disable sound..");
    EXPECT_TRUE(Check->GetShowHint()) << "ShowHint follows the form";
    ASSERT_EQ(Combo->GetItems()->Count(), 3);
    // The selected text "Normal" confirms that index 1 survived the items being loaded after it.
    EXPECT_EQ(Combo->GetItemIndex(), 1) << "ItemIndex is read before the items and kept";
    EXPECT_EQ(Combo->GetText(), "Normal");
    EXPECT_EQ(Progress->GetMax(), 60);
    EXPECT_EQ(Progress->GetPosition(), 30);
    EXPECT_EQ(Progress->GetAlign(), alBottom);
    EXPECT_FALSE(Timer->GetEnabled());
    EXPECT_EQ(Timer->GetInterval(), 20u);
    EXPECT_TRUE(Timer->GetOnTimer().Assigned());
    EXPECT_TRUE(Check->OnClick.Assigned());
    EXPECT_EQ(F->GetFont()->GetName(), Panel->GetFont()->GetName()) << "parent font";
}

// A window starts hidden and without its parent's hints, where a control's published default
// is shown and with its parent's hints: a window saved while shown, or taking its hints from
// its parent, must open so again, and be saved the same way the second time.
TEST_F(FormLayoutTest, WindowSettingsSurviveASaveAndASecondOne) {
    const struct {
        const char* Layout;
        bool Visible;
        bool ParentShowHint;
    } Cases[] = {
        {"object Form1: TForm\n  Visible = True\nend\n", true, false},
        {"object Form1: TForm\n  ParentShowHint = True\nend\n", false, true},
        {"object Form1: TForm\n  Visible = True\n  ParentShowHint = True\nend\n", true, true},
        {"object Form1: TForm\nend\n", false, false},
    };
    for (const auto& C : Cases) {
        // SCOPED_TRACE adds the layout text to any failure inside the loop.
        SCOPED_TRACE(C.Layout);
        // Each case is read, written, read again and written again. Comparing the two texts
        // catches a property that reads back differently from how it was written.
        const String Written = WriteLayoutText(ReadLayoutText(C.Layout).get());
        std::unique_ptr<TForm> Again = ReadLayoutText(Written);
        EXPECT_EQ(Again->GetVisible(), C.Visible);
        EXPECT_EQ(Again->GetParentShowHint(), C.ParentShowHint);
        EXPECT_EQ(WriteLayoutText(Again.get()), Written);
    }
}

TEST_F(FormLayoutTest, WritingAWindowOfItsOwnLayoutMakesNoSecondOne) {
    // The writer compares values with a new window; one of this class would read the class's
    // layout and run its handlers.
    F->Show();
    // Made is sampled after the fixture built F, so any increase would come from WriteLayoutText.
    const int Made = TFormTest::Made;
    const String Text = WriteLayoutText(F);
    EXPECT_EQ(TFormTest::Made, Made);
    EXPECT_EQ(F->Created, 1);
    // F was shown, so Visible = True differs from a new window's hidden state and must appear in
    // the text.
    EXPECT_NE(Text.find("  Visible = True"), String::npos) << Text;
}

TEST_F(FormLayoutTest, FormWithoutItsLayoutIsRefusedWithAClearError) {
    // FAIL runs only when nothing was thrown. An exception of another type escapes the catch and
    // fails the test as well.
    try {
        CreateFormInstance<TFormWithoutLayout>(Application);
        FAIL() << "no exception";
    } catch (const EResNotFound& E) {
        EXPECT_EQ(E.Message(), "Resource TFormWithoutLayout not found");
    }
}

TEST_F(FormLayoutTest, ShowingPlacesTheFormAndAlignsAndAnchorsItsChildren) {
    F->Show();
    Pump();
    EXPECT_TRUE(F->Widget()->isVisible());
    // Centred on the 1280x1024 test screen.
    EXPECT_EQ(F->GetLeft(), (1280 - 400) / 2);
    // (1280-400)/2 = 440 and (1024-300)/2 = 362, so the form is 400x300.
    EXPECT_EQ(F->GetTop(), (1024 - 300) / 2);
    auto* Progress = F->Get<TProgressBar>("ProgressBar1");
    // Aligned to the bottom at 290 on a 300-high form, the bar is 10 high. Resizing to 500x360
    // therefore moves it to 350 and widens it to 500.
    EXPECT_EQ(Progress->GetTop(), 290);
    EXPECT_EQ(Progress->GetWidth(), 400);

    F->SetBounds(F->GetLeft(), F->GetTop(), 500, 360);
    auto* Anchored = F->Get<TLabel>("Label2");
    // The form grew by 100 by 60, so the right/bottom-anchored Label2 must have started at Left
    // 300 and Top 250.
    EXPECT_EQ(Anchored->GetLeft(), 400) << "keeps its distance to the right edge";
    EXPECT_EQ(Anchored->GetTop(), 310) << "and to the bottom edge";
    EXPECT_EQ(Progress->GetTop(), 350);
    EXPECT_EQ(Progress->GetWidth(), 500);
    EXPECT_EQ(F->Get<TPanel>("Panel1")->GetLeft(), 10) << "left/top anchors stay";

    // Windowed controls lie above the controls that paint on their parent.
    QWidget* FormW = F->Widget();
    // Qt keeps a widget's children in stacking order with the last one on top, so the speed
    // button's lower index puts it beneath the panel.
    const auto Kids = FormW->children();
    int ButtonAt = -1, PanelAt = -1;
    for (int I = 0; I < Kids.size(); ++I) {
        if (Kids[I] == F->Get<TSpeedButton>("SpeedButton1")->Widget()) ButtonAt = I;
        if (Kids[I] == F->Get<TPanel>("Panel1")->Widget()) PanelAt = I;
    }
    EXPECT_LT(ButtonAt, PanelAt);
}

TEST_F(FormLayoutTest, CheckedFromCodeFiresOnClickOnceWhenTheStateChanges) {
    auto* Check = F->Get<TCheckBox>("CheckBox1");
    // SetChecked fires OnClick only on a real change, and the Qt check box follows the property.
    Check->SetChecked(true);
    EXPECT_EQ(F->CheckClicks, 1);
    Check->SetChecked(true);
    EXPECT_EQ(F->CheckClicks, 1) << "no change, no click";
    Check->SetChecked(false);
    EXPECT_EQ(F->CheckClicks, 2);
    EXPECT_FALSE(static_cast<QCheckBox*>(Check->Widget())->isChecked());

    // A click by the user toggles and fires once too.
    F->Show();
    Pump();
    MouseClick(Check, QPoint(8, 10));
    EXPECT_TRUE(Check->GetChecked());
    EXPECT_EQ(F->CheckClicks, 3);
}

TEST_F(FormLayoutTest, ItemIndexFromCodeFiresNoOnChangeButTheUsersChoiceDoes) {
    auto* Combo = F->Get<TComboBox>("ComboBox1");
    // SetItemIndex and SetText both change the selection without firing OnChange; "Eassy" selects
    // entry 0.
    Combo->SetItemIndex(2);
    EXPECT_EQ(Combo->GetItemIndex(), 2);
    EXPECT_EQ(Combo->GetText(), "Hard");
    Combo->SetText("Eassy");
    EXPECT_EQ(Combo->GetItemIndex(), 0);
    Combo->GetItems()->Add("Extra");
    EXPECT_EQ(Combo->GetItemIndex(), 0) << "adding an entry keeps the selection";
    EXPECT_EQ(F->ComboChanges, 0);

    // The user picks the next entry with the keyboard.
    F->Show();
    Pump();
    // The Down key moves the selection from entry 0 to 1 and, because it is user input, fires
    // OnChange once.
    KeyPress(Combo, Qt::Key_Down);
    EXPECT_EQ(Combo->GetItemIndex(), 1);
    EXPECT_EQ(F->ComboChanges, 1);
}

TEST_F(FormLayoutTest, EditableComboBoxReportsNoEntryForTypedText) {
    auto* Combo = F->Get<TComboBox>("ComboBox1");
    // In csDropDown style, text matching no entry is kept and ItemIndex drops to -1, still without
    // OnChange.
    Combo->SetStyle(csDropDown);
    Combo->SetItemIndex(1);
    Combo->SetText("Somebody");
    EXPECT_EQ(Combo->GetText(), "Somebody");
    EXPECT_EQ(Combo->GetItemIndex(), -1);
    EXPECT_EQ(F->ComboChanges, 0);
}

TEST_F(FormLayoutTest, DisablingAPanelDisablesItsChildrenButKeepsTheirOwnFlag) {
    F->Show();
    Pump();
    auto* Panel = F->Get<TPanel>("Panel1");
    auto* Check = F->Get<TCheckBox>("CheckBox1");
    // Disabling the panel disables the child's Qt widget, but the child's own Enabled stays true,
    // so enabling the panel again restores it.
    Panel->SetEnabled(false);
    EXPECT_TRUE(Check->GetEnabled()) << "the child's own property is unchanged";
    EXPECT_FALSE(Check->Widget()->isEnabled());
    MouseClick(Check, QPoint(8, 10));
    EXPECT_EQ(F->CheckClicks, 0) << "a disabled container's children take no clicks";
    EXPECT_FALSE(Check->GetChecked());

    Panel->SetEnabled(true);
    EXPECT_TRUE(Check->Widget()->isEnabled());
    MouseClick(Check, QPoint(8, 10));
    EXPECT_EQ(F->CheckClicks, 1);
}

TEST_F(FormLayoutTest, AutomaticDragEndsOnReleaseWhereverItHappens) {
    F->Show();
    Pump();
    auto* Image = F->Get<TImage>("Image1");
    // Released far outside the image (over the speed button, which takes no drops).
    MousePress(Image, QPoint(10, 10));
    EXPECT_TRUE(Image->Dragging());
    MouseMoveTo(Image, QPoint(150, 20));
    MouseMoveTo(Image, QPoint(300, 30));
    MouseRelease(Image, QPoint(300, 30));
    // Each drag ends with exactly one OnEndDrag call. A release over no accepting control reports
    // a null target, and the drag fires no OnClick.
    EXPECT_FALSE(Image->Dragging());
    ASSERT_EQ(F->EndDragTargets.size(), 1u);
    EXPECT_EQ(F->EndDragTargets[0], nullptr) << "no control accepted the drop";
    EXPECT_EQ(F->ImageClicks, 0) << "a drag is no click";

    // Released on the image itself, without moving.
    MousePress(Image, QPoint(5, 5));
    MouseRelease(Image, QPoint(5, 5));
    EXPECT_EQ(F->EndDragTargets.size(), 2u);

    // A control that accepts the drop is the target.
    auto* Panel = F->Get<TPanel>("Panel1");
    int Drops = 0;
    // Setting Accept in OnDragOver makes the panel a drop target. Releasing over it runs
    // OnDragDrop with the image as the source and records the panel as the end target.
    Panel->OnDragOver = [](TObject*, TObject*, Integer, Integer, TDragState, bool& Accept) {
        Accept = true;
    };
    Panel->OnDragDrop = [&](TObject*, TObject* Source, Integer, Integer) {
        ++Drops;
        EXPECT_EQ(Source, Image);
    };
    MousePress(Image, QPoint(5, 5));
    MouseMoveTo(Image, QPoint(100, 100));
    MouseRelease(Image, QPoint(100, 100));
    EXPECT_EQ(Drops, 1);
    ASSERT_EQ(F->EndDragTargets.size(), 3u);
    EXPECT_EQ(F->EndDragTargets[2], Panel);

    // Esc cancels a drag.
    MousePress(Image, QPoint(5, 5));
    // Escape sent to the form cancels the drag with a fourth OnEndDrag call before the button is
    // released.
    KeyPress(F, Qt::Key_Escape);
    EXPECT_FALSE(Image->Dragging());
    EXPECT_EQ(F->EndDragTargets.size(), 4u);
    MouseRelease(Image, QPoint(5, 5));
}

TEST_F(FormLayoutTest, OnCloseActionHidesFreesKeepsOrMinimisesTheForm) {
    F->Show();
    Pump();
    // caNone keeps the form shown, caHide hides it and caMinimize sets wsMinimized.
    F->ActionOnClose = caNone;
    F->Close();
    EXPECT_TRUE(F->GetVisible());
    EXPECT_TRUE(F->Widget()->isVisible());

    F->ActionOnClose = caHide;
    F->Close();
    EXPECT_FALSE(F->GetVisible());
    EXPECT_FALSE(F->Widget()->isVisible());

    F->Show();
    F->ActionOnClose = caMinimize;
    F->Close();
    EXPECT_EQ(F->GetWindowState(), wsMinimized);

    bool Destroyed = false;
    F->DestroyedFlag = &Destroyed;
    F->ActionOnClose = caFree;
    // caFree defers destruction: the form survives Close and is destroyed by the next
    // ProcessMessages, which also removes it from Application's components. F is cleared so that
    // nothing uses the freed pointer afterwards.
    const Integer Before = Application->ComponentCount();
    F->Close();
    EXPECT_FALSE(Destroyed) << "freed once the current message is done";
    Application->ProcessMessages();
    EXPECT_TRUE(Destroyed);
    EXPECT_EQ(Application->ComponentCount(), Before - 1);
    F = nullptr;
}

TEST_F(FormLayoutTest, WindowCloseButtonGoesThroughOnClose) {
    F->Show();
    Pump();
    F->ActionOnClose = caNone;
    // Closing the Qt widget directly, as the window's close button does, runs FormClose and
    // applies its action.
    F->Widget()->close();
    EXPECT_TRUE(F->GetVisible());
    F->ActionOnClose = caHide;
    F->Widget()->close();
    EXPECT_FALSE(F->GetVisible());
}

TEST_F(FormLayoutTest, KeyPreviewRoutesKeysToTheFormFirstAsVirtualKeyCodes) {
    F->Show();
    Pump();
    auto* Combo = F->Get<TComboBox>("ComboBox1");
    // With KeyPreview on, each key reaches FormKeyDown before the combo's handler as a virtual key
    // code: 'a' gives 65, Left 37 and F2 113.
    KeyPress(Combo, Qt::Key_A, "a");
    KeyPress(Combo, Qt::Key_Left);
    KeyPress(Combo, Qt::Key_F2);
    const std::vector<String> Expected = {"form:65",  "combo:65", "form:37",
                                          "combo:37", "form:113", "combo:113"};
    EXPECT_EQ(F->KeyLog, Expected);

    // A form handler that sets the key to 0 uses it up.
    F->KeyLog.clear();
    // VK_DOWN (40) is zeroed in the form handler, so it never reaches the combo and the selection
    // stays.
    F->ConsumeAtForm = VK_DOWN;
    const Integer Index = Combo->GetItemIndex();
    KeyPress(Combo, Qt::Key_Down);
    EXPECT_EQ(F->KeyLog, std::vector<String>{"form:40"});
    EXPECT_EQ(Combo->GetItemIndex(), Index) << "the combo box never saw the key";

    // Without key preview only the control hears it.
    F->KeyLog.clear();
    // With preview off, Escape (27) is logged only by the combo's handler.
    F->SetKeyPreview(false);
    KeyPress(Combo, Qt::Key_Escape);
    EXPECT_EQ(F->KeyLog, std::vector<String>{"combo:27"});
}

TEST_F(FormLayoutTest, HeldKeyRepeatsItsPressButNotItsRelease) {
    F->Show();
    Pump();
    int Ups = 0;
    // The middle release and press are repeats of the held key. Only the final real release
    // reaches OnKeyUp, while both presses reach FormKeyDown through preview, which gives two log
    // entries.
    F->OnKeyUp = [&](TObject*, Word& Key, TShiftState) {
        EXPECT_EQ(Key, VK_RIGHT);
        ++Ups;
    };
    KeyPress(F, Qt::Key_Right);
    KeyRelease(F, Qt::Key_Right, Qt::NoModifier, true);
    KeyPress(F, Qt::Key_Right, QString(), Qt::NoModifier, true);
    KeyRelease(F, Qt::Key_Right);
    EXPECT_EQ(Ups, 1);
    EXPECT_EQ(F->KeyLog.size(), 2u);
}

TEST_F(FormLayoutTest, AltWithAnAcceleratorClicksTheButton) {
    F->Show();
    Pump();
    // Alt+K clicks SpeedButton1, and Alt+D toggles CheckBox1, whose caption "Soun&d" marks d as
    // its accelerator.
    KeyPress(F, Qt::Key_K, "k", Qt::AltModifier);
    EXPECT_EQ(F->ButtonClicks, 1);
    KeyPress(F, Qt::Key_D, "d", Qt::AltModifier);
    EXPECT_TRUE(F->Get<TCheckBox>("CheckBox1")->GetChecked());
    EXPECT_EQ(F->CheckClicks, 1);
}

TEST_F(FormLayoutTest, SpeedButtonClicksOnReleaseInsideOnly) {
    F->Show();
    Pump();
    auto* B = F->Get<TSpeedButton>("SpeedButton1");
    // A release at (-50, 10) lies left of the button, so that press does not click.
    MouseClick(B, QPoint(10, 10));
    EXPECT_EQ(F->ButtonClicks, 1);
    MousePress(B, QPoint(10, 10));
    MouseMoveTo(B, QPoint(-50, 10));
    MouseRelease(B, QPoint(-50, 10));
    EXPECT_EQ(F->ButtonClicks, 1) << "released outside";
    MouseClick(B, QPoint(10, 10));
    EXPECT_EQ(F->ButtonClicks, 2);
}

TEST_F(FormLayoutTest, ExceptionInATimerIsShownAndTheNextTickStillRuns) {
    // The title becomes the caption of the box that reports an exception escaping a timer handler,
    // shown with MB_OK | MB_ICONSTOP. Waiting for a second tick, up to 200 waits of 50 ms, shows
    // that the timer survived the throw.
    Application->SetTitle("Test title");
    F->ThrowOnTick = 1;
    auto* Timer = F->Get<TTimer>("Timer1");
    Timer->SetEnabled(true);
    EXPECT_TRUE(Timer->Running());
    for (int I = 0; I < 200 && F->Ticks < 2; ++I)
        Application->WaitMessages(50);
    Timer->SetEnabled(false);
    EXPECT_GE(F->Ticks, 2);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Tick 1 failed");
    EXPECT_EQ(Boxes[0].Caption, "Test title");
    EXPECT_EQ(Boxes[0].Flags, MB_OK | MB_ICONSTOP);
}

TEST_F(FormLayoutTest, TimerRunsOnlyWhenEnabledWithIntervalAndHandler) {
    auto* Timer = F->Get<TTimer>("Timer1");
    EXPECT_FALSE(Timer->Running());
    // Running requires Enabled, a nonzero Interval and an assigned OnTimer. Removing any one of
    // them stops the timer, and restoring the interval restarts it.
    Timer->SetEnabled(true);
    EXPECT_TRUE(Timer->Running());
    Timer->SetInterval(0);
    EXPECT_FALSE(Timer->Running());
    Timer->SetInterval(30);
    EXPECT_TRUE(Timer->Running());
    Timer->SetOnTimer(nullptr);
    EXPECT_FALSE(Timer->Running());
}

TEST_F(FormLayoutTest, TimerFreedByItsOwnHandlerStopsCleanly) {
    auto* Timer = F->Get<TTimer>("Timer1");
    int Ticks = 0;
    // The handler deletes its own timer. The count must stay at 1 and the timer must leave the
    // form's components.
    Timer->SetOnTimer([&](TObject* Sender) {
        ++Ticks;
        delete Sender;
    });
    Timer->SetEnabled(true);
    for (int I = 0; I < 40 && Ticks == 0; ++I)
        Application->WaitMessages(25);
    // This runs the remaining events, so a second tick would have shown up in Ticks.
    Pump();
    EXPECT_EQ(Ticks, 1);
    EXPECT_EQ(F->FindComponent("Timer1"), nullptr);
}

TEST_F(FormLayoutTest, ExceptionInAMouseHandlerIsShownAndInputGoesOn) {
    F->Show();
    Pump();
    auto* B = F->Get<TSpeedButton>("SpeedButton1");
    // Both clicks produce a box, which shows that input goes on after the first throw; Boxes[1]
    // holds the second click's message.
    B->OnClick = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
    MouseClick(B, QPoint(5, 5));
    MouseClick(B, QPoint(5, 5));
    ASSERT_EQ(Boxes.size(), 2u);
    EXPECT_EQ(Boxes[1].Text, "'x' is not a valid integer value");

    // Abort raises the silent exception, which is caught without showing a box.
    B->OnClick = [](TObject*) { Abort(); };
    MouseClick(B, QPoint(5, 5));
    EXPECT_EQ(Boxes.size(), 2u) << "the silent exception shows nothing";
}

TEST_F(FormLayoutTest, ExceptionInAPaintIsShownAfterThePaint) {
    F->Show();
    Pump();
    // The exception reaches the sink once the pump has run the paint. OnPaint is cleared at the
    // end so that later paints do not throw.
    F->OnPaint = [](TObject*) { throw Exception("paint failed"); };
    F->Repaint();
    Pump();
    ASSERT_GE(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "paint failed");
    F->OnPaint = nullptr;
}

TEST_F(FormLayoutTest, ControlsPaintTheirLayout) {
    F->Show();
    Pump();
    // The grab is 400 wide, the form's client width. (395, 200) hits the form's own colour, (15,
    // 150) hits the navy panel, and points 2 and 32 pixels into the stretched image hit the
    // picture's red and blue areas.
    const QImage Shot = F->Widget()->grab().toImage();
    ASSERT_EQ(Shot.width(), 400);
    // Form colour, panel colour inside its bevels, the picture's red and blue.
    EXPECT_EQ(Shot.pixelColor(395, 200), QColor(0, 128, 0));
    EXPECT_EQ(Shot.pixelColor(15, 150), QColor(0, 0, 128));
    auto* Image = F->Get<TImage>("Image1");
    // mapTo gives the image's origin in form coordinates, so the image can be sampled in the
    // form's grab.
    const QPoint IP = Image->Widget()->mapTo(F->Widget(), QPoint(0, 0));
    EXPECT_EQ(Shot.pixelColor(IP + QPoint(2, 2)), QColor(255, 0, 0));
    EXPECT_EQ(Shot.pixelColor(IP + QPoint(32, 32)), QColor(0, 0, 255));
    // For a person to look at.
    const QString Png = QDir::temp().filePath(QStringLiteral("zel-forms-layout.png"));
    // The picture is saved in the system temp directory, and a failed save reports the path.
    EXPECT_TRUE(Shot.save(Png, "PNG")) << Png.toStdString();
}

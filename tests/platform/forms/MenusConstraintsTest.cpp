// Size constraints, popup menus and the docking settings of controls: read from a layout and
// written back, the limits on SetBounds and the resize events that may change or refuse a new
// size, a right click that shows the menu, an item's OnClick,
// and a freed menu that leaves no dangling reference.
#include "FormsTestUtil.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Menus.h"
#include "tests/chart/LayoutText.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QWidget>
#include <QWindow>

namespace {

class TMenuForm : public TForm {
    ZEL_CLASS(TMenuForm, TForm)
public:
    explicit TMenuForm(TComponent* AOwner) : TForm(AOwner) {}
    std::vector<String> Clicks;
    void CopyClick(TObject* Sender) { Clicks.push_back(static_cast<TMenuItem*>(Sender)->GetName()); }
    static void Publish(TPublisher<TMenuForm>& P) { ZEL_PUBLISH_METHOD(P, TMenuForm, CopyClick); }
};

const char* const MenuLayout = R"(object MenuForm: TMenuForm
  Left = 0
  Top = 0
  Caption = 'Menus'
  ClientHeight = 200
  ClientWidth = 300
  PixelsPerInch = 96
  TextHeight = 13
  object PopupMenu1: TPopupMenu
    object CopyItem: TMenuItem
      Caption = '&Copy'
      OnClick = CopyClick
    end
    object MoreItem: TMenuItem
      Caption = 'More'
      object PasteItem: TMenuItem
        Caption = 'Paste'
        Enabled = False
        OnClick = CopyClick
      end
    end
  end
  object Panel1: TPanel
    Left = 10
    Top = 10
    Width = 120
    Height = 90
    Color = clBtnFace
    ParentColor = False
    ParentFont = True
    Constraints.MaxHeight = 100
    Constraints.MinWidth = 60
    PopupMenu = PopupMenu1
    TabStop = False
    TabOrder = 0
    DockSite = True
    UseDockManager = True
  end
end
)";

// The text from the first child object on, with plain line ends.
String Children(String Text) {
    for (size_t P; (P = Text.find('\r')) != String::npos;) Text.erase(P, 1);
    const size_t At = Text.find("  object ");
    return At == String::npos ? String() : Text.substr(At);
}

class MenusConstraintsTest : public FormsTest {
protected:
    void SetUp() override {
        FormsTest::SetUp();
        RegisterClasses({TMenuForm::StaticClass()});
        F = ReadLayoutText<TMenuForm>(MenuLayout);
        Panel = dynamic_cast<TPanel*>(F->FindComponent("Panel1"));
        Menu = dynamic_cast<TPopupMenu*>(F->FindComponent("PopupMenu1"));
        ASSERT_TRUE(Panel && Menu);
    }
    void TearDown() override {
        F.reset();
        FormsTest::TearDown();
    }
    // The form back at 300 x 200 with no limit and no resize handler, its window too.
    void ResetSize(QWidget* W) {
        F->OnCanResize = nullptr;
        F->GetConstraints()->SetMaxWidth(0);
        F->SetBounds(40, 30, 300, 200);
        W->resize(300, 200);
        Pump();
    }
    std::unique_ptr<TMenuForm> F;
    TPanel* Panel = nullptr;
    TPopupMenu* Menu = nullptr;
};

TEST_F(MenusConstraintsTest, LayoutReadsEachSettingAndWritesTheSameText) {
    EXPECT_EQ(Panel->GetConstraints()->GetMaxHeight(), 100);
    EXPECT_EQ(Panel->GetConstraints()->GetMinWidth(), 60);
    EXPECT_EQ(Panel->GetConstraints()->GetMaxWidth(), 0);
    EXPECT_TRUE(Panel->GetDockSite());
    EXPECT_TRUE(Panel->GetUseDockManager());
    EXPECT_EQ(Panel->GetPopupMenu(), Menu);
    TMenuItem* Items = Menu->GetItems();
    ASSERT_EQ(Items->Count(), 2);
    EXPECT_EQ(Items->Items(0)->GetCaption(), "&Copy");
    ASSERT_EQ(Items->Items(1)->Count(), 1);
    EXPECT_FALSE(Items->Items(1)->Items(0)->GetEnabled());
    EXPECT_EQ(Items->Items(1)->Items(0)->GetMenu(), Menu);
    // The form's own lines carry the writer's defaults; its children come back as read.
    EXPECT_EQ(Children(WriteLayoutText(F.get())), Children(MenuLayout));

    // Unset settings are not written.
    TPanel Plain(nullptr);
    EXPECT_EQ(WriteLayoutText(&Plain).find("Constraints"), String::npos);
    EXPECT_EQ(WriteLayoutText(&Plain).find("Dock"), String::npos);
}

TEST_F(MenusConstraintsTest, ConstraintsLimitSetBounds) {
    struct Case {
        Integer MinW, MaxW, MinH, MaxH, W, H, ExpectW, ExpectH;
    };
    const Case Cases[] = {
        {0, 0, 0, 0, 5, 500, 5, 500},      // no limits
        {60, 0, 0, 100, 10, 300, 60, 100}, // below the minimum, above the maximum
        {0, 80, 40, 0, 200, 10, 80, 40},
        {50, 90, 50, 90, 70, 70, 70, 70}, // inside: kept
    };
    for (const Case& C : Cases) {
        TPanel P(nullptr);
        TSizeConstraints* K = P.GetConstraints();
        K->SetMinWidth(C.MinW);
        K->SetMaxWidth(C.MaxW);
        K->SetMinHeight(C.MinH);
        K->SetMaxHeight(C.MaxH);
        P.SetBounds(3, 4, C.W, C.H);
        EXPECT_EQ(P.GetWidth(), C.ExpectW) << C.W << "x" << C.H;
        EXPECT_EQ(P.GetHeight(), C.ExpectH) << C.W << "x" << C.H;
        EXPECT_EQ(P.GetLeft(), 3);
    }

    // A new limit applies to the present size at once; a maximum below the minimum lowers it.
    Panel->SetBounds(0, 0, 120, 90);
    Panel->GetConstraints()->SetMaxWidth(40);
    EXPECT_EQ(Panel->GetWidth(), 40);
    EXPECT_EQ(Panel->GetConstraints()->GetMinWidth(), 40);
    Panel->SetWidth(500);
    EXPECT_EQ(Panel->GetWidth(), 40);
    EXPECT_THROW(Panel->GetConstraints()->SetMinHeight(-1), EInvalidOperation);
}

TEST_F(MenusConstraintsTest, ResizeHandlersMayChangeOrRefuseTheSizeBeforeTheLimitsApply) {
    struct Case {
        const char* What;
        bool Refuse;
        Integer HandlerWidth;             // the width OnCanResize answers; 0 leaves it
        Integer HandlerMaxW, HandlerMaxH; // limits OnConstrainedResize answers; -1 leaves them
        // Left (= top), width and height after SetBounds(3, 3, 200, 150).
        Integer ExpectL, ExpectW, ExpectH;
    };
    const Case Cases[] = {
        {"the limits apply to the asked size", false, 0, -1, -1, 3, 200, 100},
        {"a refusal keeps the bounds, position too", true, 0, -1, -1, 10, 120, 90},
        {"the limits apply after OnCanResize", false, 30, -1, -1, 3, 60, 100},
        {"a lifted limit lets the size through", false, 0, -1, 0, 3, 200, 150},
        {"a tighter limit applies", false, 0, 80, -1, 3, 80, 100},
    };
    for (const Case& C : Cases) {
        TPanel P(nullptr);
        P.SetBounds(10, 10, 120, 90);
        P.GetConstraints()->SetMinWidth(60);
        P.GetConstraints()->SetMaxHeight(100);
        std::vector<String> Calls;
        P.OnCanResize = [&](TObject* Sender, Integer& W, Integer& H, bool& Resize) {
            Calls.push_back("CanResize " + IntToStr(W) + "x" + IntToStr(H));
            EXPECT_EQ(Sender, &P);
            if (C.HandlerWidth) W = C.HandlerWidth;
            Resize = !C.Refuse;
        };
        P.OnConstrainedResize = [&](TObject*, Integer& MinW, Integer& MinH, Integer& MaxW,
                                    Integer& MaxH) {
            Calls.push_back("ConstrainedResize " + IntToStr(MinW) + " " + IntToStr(MinH) + " " +
                            IntToStr(MaxW) + " " + IntToStr(MaxH));
            if (C.HandlerMaxW >= 0) MaxW = C.HandlerMaxW;
            if (C.HandlerMaxH >= 0) MaxH = C.HandlerMaxH;
        };
        P.SetBounds(3, 3, 200, 150);
        EXPECT_EQ(P.GetBoundsRect(),
                  Rect(C.ExpectL, C.ExpectL, C.ExpectL + C.ExpectW, C.ExpectL + C.ExpectH))
            << C.What;
        std::vector<String> Expected{"CanResize 200x150"};
        if (!C.Refuse) Expected.push_back("ConstrainedResize 60 0 0 100");
        EXPECT_EQ(Calls, Expected) << C.What;
        // The handler's limits held for that resize only.
        EXPECT_EQ(P.GetConstraints()->GetMaxHeight(), 100) << C.What;
        EXPECT_EQ(P.GetConstraints()->GetMaxWidth(), 0) << C.What;
    }
}

// A size the window system gives a top-level window goes through the same handlers and
// limits; what they refuse or cut, the window gives back, so that it and the form agree.
TEST_F(MenusConstraintsTest, WindowSystemResizeOfAFormFollowsItsHandlersAndLimits) {
    struct Case {
        const char* What;
        Integer MaxWidth;  // the form's limit; 0 for none
        Integer Refuse;    // OnCanResize refuses widths from this on; 0 for never
        Integer AskW;      // the width the window system gives
        Integer ExpectW;   // the width of the form and of its window afterwards
    };
    const Case Cases[] = {
        {"a size the handlers let through", 0, 0, 420, 420},
        {"a size OnCanResize refuses", 0, 400, 420, 300},
        {"a size the limit cuts", 360, 0, 420, 360},
        {"a limit that keeps the present size", 300, 0, 420, 300},
    };
    QWidget* W = F->Widget();
    F->Show();
    Pump();
    for (const Case& C : Cases) {
        ResetSize(W);
        ASSERT_EQ(W->size(), QSize(300, 200)) << C.What;
        ASSERT_EQ(F->GetWidth(), 300) << C.What;
        F->GetConstraints()->SetMaxWidth(C.MaxWidth);
        F->OnCanResize = [&](TObject*, Integer& NewW, Integer&, bool& Resize) {
            Resize = C.Refuse == 0 || NewW < C.Refuse;
        };
        W->windowHandle()->resize(C.AskW, 200);
        Pump();
        EXPECT_EQ(F->GetWidth(), C.ExpectW) << C.What;
        EXPECT_EQ(W->width(), C.ExpectW) << C.What << ": the window agrees with the form";
        EXPECT_EQ(W->height(), F->GetHeight()) << C.What;
    }
    F->OnCanResize = nullptr;
}

// A window manager may insist on its size (a tiling manager, or one that keeps a window's
// size while it is being dragged): the window gives back what the form refused or cut once
// per change, then leaves the window manager's size alone instead of alternating with it.
// A maximised or full-screen window is never given back.
TEST_F(MenusConstraintsTest, WindowGivesBackOnceToAWindowManagerThatInsists) {
    struct Case {
        const char* What;
        Integer MaxWidth; // the form's limit; 0 for none
        Integer Refuse;   // OnCanResize refuses widths from this on; 0 for never
        Integer ExpectW;  // the form's width afterwards
    };
    const Case Cases[] = {
        {"a size OnCanResize refuses", 0, 400, 300},
        {"a size the limit cuts", 360, 0, 360},
    };
    QWidget* W = F->Widget();
    F->Show();
    Pump();
    QWindow* Win = W->windowHandle();
    ASSERT_NE(Win, nullptr);
    for (const Case& C : Cases) {
        ResetSize(W);
        ASSERT_EQ(W->width(), 300) << C.What;
        F->GetConstraints()->SetMaxWidth(C.MaxWidth);
        F->OnCanResize = [&](TObject*, Integer& NewW, Integer&, bool& Resize) {
            Resize = C.Refuse == 0 || NewW < C.Refuse;
        };
        // The window manager: whatever width the window is given, it puts its own back.
        std::vector<Integer> Widths;
        bool Insist = true;
        QObject Manager;
        QObject::connect(Win, &QWindow::widthChanged, &Manager, [&](int Width) {
            Widths.push_back(Width);
            if (Insist && Width != 420 && Widths.size() < 100)
                QMetaObject::invokeMethod(&Manager, [&] { Win->resize(420, 200); },
                                          Qt::QueuedConnection);
        });
        Win->resize(420, 200);
        Pump(40);
        const auto GivenBack = std::count(Widths.begin(), Widths.end(), C.ExpectW);
        EXPECT_EQ(GivenBack, 1) << C.What << ": given back once, widths " << Widths.size();
        EXPECT_EQ(W->width(), 420) << C.What << ": the window manager's size stays";
        EXPECT_EQ(F->GetWidth(), C.ExpectW) << C.What << ": the form keeps what it decided";

        // The next change is given back again, once.
        Insist = false;
        Widths.clear();
        Win->resize(440, 200);
        Pump(10);
        EXPECT_EQ(W->width(), C.ExpectW) << C.What << ": a new change is given back";
        EXPECT_EQ(std::count(Widths.begin(), Widths.end(), C.ExpectW), 1) << C.What;
    }

    // Maximised or full screen, the window keeps the window system's size; the form still
    // follows its handler.
    F->SetBounds(40, 30, 300, 200);
    W->resize(300, 200);
    Pump();
    F->OnCanResize = [](TObject*, Integer& NewW, Integer&, bool& Resize) { Resize = NewW < 400; };
    for (const Qt::WindowState State : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        W->setWindowState(State);
        Pump(10);
        EXPECT_TRUE(W->windowState() & State) << State;
        EXPECT_GE(W->width(), 400) << State << ": not given back";
        EXPECT_EQ(F->GetWidth(), 300) << State;
        W->setWindowState(Qt::WindowNoState);
        Pump(10);
    }
    F->OnCanResize = nullptr;
}

TEST_F(MenusConstraintsTest, ChosenItemFiresItsOnClick) {
    QMenu* M = Menu->BuildMenu();
    ASSERT_EQ(M->actions().size(), 2);
    EXPECT_EQ(M->actions()[0]->text(), "&Copy");
    M->actions()[0]->trigger();
    EXPECT_EQ(F->Clicks, std::vector<String>{"CopyItem"});

    // A disabled item does nothing; a submenu holds its items.
    QMenu* Sub = M->actions()[1]->menu();
    ASSERT_NE(Sub, nullptr);
    Sub->actions()[0]->trigger();
    EXPECT_EQ(F->Clicks.size(), 1u);

    // An item freed after the menu was built is not called.
    QAction* Copy = M->actions()[0];
    delete F->FindComponent("CopyItem");
    EXPECT_EQ(Menu->GetItems()->Count(), 1);
    Copy->trigger();
    EXPECT_EQ(F->Clicks.size(), 1u);
}

TEST_F(MenusConstraintsTest, RightClickShowsTheMenuOfTheControlOrItsParent) {
    F->Show();
    Pump();
    // An open menu takes the next click (to close itself), as a user would see it.
    auto CloseMenu = [] {
        if (QWidget* Open = QApplication::activePopupWidget()) Open->close();
        Pump(1);
    };
    auto RightClick = [&](TControl* C, QPoint P) {
        CloseMenu();
        MousePress(C, P, Qt::RightButton);
        MouseRelease(C, P, Qt::RightButton);
        Pump(1);
    };
    // The menu comes on the release, after the control's MouseUp.
    std::vector<String> Order;
    Panel->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, Integer, Integer) {
        Order.push_back(Menu->PopupComponent ? "menu" : "up");
    };
    Menu->OnPopup = [&](TObject*) { Order.push_back("popup"); };
    MousePress(Panel, QPoint(5, 6), Qt::RightButton);
    Pump(1);
    EXPECT_EQ(Menu->PopupComponent, nullptr) << "not on the press";
    MouseRelease(Panel, QPoint(5, 6), Qt::RightButton);
    Pump(1);
    EXPECT_EQ(Menu->PopupComponent, Panel);
    EXPECT_EQ(Order, (std::vector<String>{"up", "popup"}));
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu is open";
    Panel->OnMouseUp = nullptr;
    Menu->OnPopup = nullptr;

    // A control without a menu passes the click to its parent.
    Menu->PopupComponent = nullptr;
    auto* Inner = new TPanel(F.get());
    Inner->SetParent(Panel);
    Inner->SetBounds(1, 1, 20, 20);
    Pump();
    RightClick(Inner, QPoint(2, 2));
    EXPECT_EQ(Menu->PopupComponent, Panel);

    // OnContextPopup may take the click; the menu key asks too.
    Menu->PopupComponent = nullptr;
    int Asked = 0;
    TPoint At{};
    Panel->OnContextPopup = [&](TObject*, TPoint P, bool& Handled) {
        ++Asked;
        At = P;
        Handled = true;
    };
    RightClick(Panel, QPoint(5, 6));
    EXPECT_EQ(Asked, 1);
    EXPECT_EQ(At.X, 5);
    EXPECT_EQ(Menu->PopupComponent, nullptr);
    Panel->OnContextPopup = nullptr;
    QContextMenuEvent Key(QContextMenuEvent::Keyboard, QPoint(0, 0), Panel->Widget()->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(Panel->Widget(), &Key);
    EXPECT_EQ(Menu->PopupComponent, Panel);
    CloseMenu();
    F->Hide();
}

TEST_F(MenusConstraintsTest, FreeingTheMenuClearsTheReference) {
    delete Menu;
    EXPECT_EQ(Panel->GetPopupMenu(), nullptr);
    EXPECT_EQ(F->FindComponent("CopyItem"), nullptr) << "the items go with their menu";
    EXPECT_EQ(F->FindComponent("PasteItem"), nullptr);
    EXPECT_EQ(WriteLayoutText(F.get()).find("PopupMenu"), String::npos);

    // Freed the other way round: a control that goes first leaves the menu usable.
    auto* M2 = new TPopupMenu(F.get());
    auto* P2 = new TPanel(F.get());
    P2->SetPopupMenu(M2);
    M2->PopupComponent = P2;
    delete P2;
    EXPECT_EQ(M2->PopupComponent, nullptr);
}

} // namespace

// TCustomForm: a top-level window built from its stored layout, shown and closed without a
// modal loop.
#include "platform/forms/Forms.h"
#include "platform/classes/ComponentNames.h"
#include "platform/classes/WaitingLinks.h"
#include "platform/classes/WindowNames.h"
#include "platform/forms/private/Bridge.h"
#include "platform/forms/private/PaintScope.h"
#include "platform/forms/private/Text.h"
#include "platform/gdi/private/GdiQt.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <map>
#include <vector>

namespace {
// Forms waiting to be freed after Release, with a serial so that a new form at the same
// address is never freed by mistake.
std::map<TCustomForm*, uint64_t> PendingRelease;
uint64_t NextSerial = 1;

QRect ScreenRect() {
    QScreen* S = QGuiApplication::primaryScreen();
    return S ? S->geometry() : QRect(0, 0, 1024, 768);
}

// ---- Window stacking -----------------------------------------------------------------------
// The forms of the program from the one raised first to the one raised last. On the screen the
// main form lies lowest, the other forms above it (they are its transient windows, which every
// window manager keeps above their main window), and stay-on-top forms above those. Without a
// window manager nobody keeps that order, so every raise restacks the visible forms itself.
std::vector<TCustomForm*> RaiseOrder;

bool IsMainForm(const TCustomForm* F) { return Application && Application->GetMainForm() == F; }

int StackLayer(const TCustomForm* F) {
    if (F->GetFormStyle() == fsStayOnTop) return 2;
    return IsMainForm(F) ? 0 : 1;
}

// The visible forms from the lowest to the topmost.
std::vector<TCustomForm*> VisibleStack() {
    std::vector<TCustomForm*> V;
    for (TCustomForm* F : RaiseOrder)
        if (F->WidgetAllocated() && F->Widget()->isVisible()) V.push_back(F);
    std::stable_sort(V.begin(), V.end(), [](const TCustomForm* A, const TCustomForm* B) {
        return StackLayer(A) < StackLayer(B);
    });
    return V;
}

bool HasStacking() {
    // The offscreen platform has no stacking of windows (and says so for every call).
    return QGuiApplication::platformName() != QLatin1String("offscreen");
}

// Raises the visible forms in their order and gives the keyboard to the topmost one.
void RestackVisibleForms() {
    const std::vector<TCustomForm*> V = VisibleStack();
    if (V.empty()) return;
    if (HasStacking())
        for (TCustomForm* F : V) F->Widget()->raise();
    V.back()->Widget()->activateWindow();
}
} // namespace

TCustomForm* TopmostVisibleForm() {
    const std::vector<TCustomForm*> V = VisibleStack();
    return V.empty() ? nullptr : V.back();
}

void RaiseForm(TCustomForm* Form) {
    RaiseOrder.erase(std::remove(RaiseOrder.begin(), RaiseOrder.end(), Form), RaiseOrder.end());
    RaiseOrder.push_back(Form);
    RestackVisibleForms();
}

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    // It joined its owner before it was a window: the layouts that took it in as one of their
    // components learn that it is a layout of its own.
    if (AOwner != nullptr) ComponentPlaceChanged(this);
    ControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FVisible = false;
    FColor = clBtnFace;
    FParentColor = false;
    FParentFont = false;
    FParentShowHint = false;
    FLeft = 0;
    FTop = 0;
    FWidth = 320;
    FHeight = 240;
    FCanvas = std::make_unique<TControlCanvas>();
    FCanvas->SetControl(this);
    if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    BeforeDestruction();
    // No window event reaches the form's handlers any more.
    Destroying();
    PendingRelease.erase(this);
    RaiseOrder.erase(std::remove(RaiseOrder.begin(), RaiseOrder.end(), this), RaiseOrder.end());
    if (Screen) Screen->RemoveForm(this);
    if (Application && Application->GetMainForm() == this) Application->SetMainForm(nullptr);
    if (FWidget) FWidget->hide();
    FCanvas->SetControl(nullptr);
}

void TCustomForm::AfterConstruction() {
    const TClass C = ClassType();
    FInAfterConstruction = true;
    try {
        if (C != TForm::StaticClass() && C != TCustomForm::StaticClass()) {
            if (!InitInheritedComponent(this, TForm::StaticClass()))
                throw EResNotFound("Resource " + ClassName() + " not found");
        }
    } catch (...) {
        FInAfterConstruction = false;
        throw;
    }
    FInAfterConstruction = false;
    FCreated = true;
    FCreatedClass = C;
    DoCreate();
    if (FVisible) {
        FVisible = false;
        SetVisible(true);
    }
}

void TCustomForm::BeforeDestruction() {
    if (FDestroyRan) return;
    FDestroyRan = true;
    if (!FCreated) return;
    // Once the destructor of the form's own class has run, a handler of that class cannot be
    // called any more; forms freed by Release, by the application or by their owner get here
    // before that.
    if (ClassType() != FCreatedClass && OnDestroy.GetMethod().Data == this) return;
    DoDestroy();
}

void TCustomForm::DoCreate() {
    // An exception of OnCreate is shown and the form is still made, as the class library does.
    try {
        if (OnCreate) OnCreate(this);
    } catch (...) {
        if (!Application) throw;
        Application->HandleException(this);
    }
}

void TCustomForm::DoDestroy() {
    try {
        if (OnDestroy) OnDestroy(this);
    } catch (...) {
        if (Application) Application->HandleException(this);
    }
}

void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose) OnClose(this, Action);
}

void TCustomForm::Activate() {
    if (OnActivate) OnActivate(this);
}

void TCustomForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

void TCustomForm::Paint() {
    if (OnPaint) OnPaint(this);
}

QWidget* TCustomForm::CreateWidget() {
    auto* W = new TControlWidget<QWidget>(this, nullptr, Qt::Window);
    W->setAttribute(Qt::WA_OpaquePaintEvent);
    return W;
}

void TCustomForm::InitWidget() {
    TWinControl::InitWidget();
    ApplyWindowFlags();
    FWidget->setWindowTitle(ToQString(FText));
}

void TCustomForm::ApplyWindowFlags() {
    if (!FWidget) return;
    // Every form but the main form is a dialog window of it (see ApplyTransientParent).
    const bool Secondary = Application && Application->GetMainForm() &&
                           Application->GetMainForm() != this;
    Qt::WindowFlags F = Secondary ? Qt::Dialog : Qt::Window;
    if (FBorderStyle == bsNone) F |= Qt::FramelessWindowHint;
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) F |= Qt::Tool;
    if (FFormStyle == fsStayOnTop) F |= Qt::WindowStaysOnTopHint;
    if (FWidget->windowFlags() == F) return;
    const bool WasVisible = FWidget->isVisible();
    FWidget->setWindowFlags(F);
    FWidget->setGeometry(FLeft, FTop, FWidth, FHeight);
    if (WasVisible) FWidget->show();
}

void TCustomForm::ApplyTransientParent() {
    TCustomForm* Main = Application ? Application->GetMainForm() : nullptr;
    if (!FWidget || !Main || Main == this) return;
    // Native windows for both, so that the window manager learns the relation (it keeps a
    // transient window above its main window, also a borderless full-screen one).
    QWidget* MainWidget = Main->Widget();
    MainWidget->winId();
    FWidget->winId();
    QWindow* Own = FWidget->windowHandle();
    QWindow* Parent = MainWidget->windowHandle();
    if (Own && Parent && Own->transientParent() != Parent) Own->setTransientParent(Parent);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    ApplyWindowFlags();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
    if (FFormStyle == Value) return;
    FFormStyle = Value;
    ApplyWindowFlags();
}

void TCustomForm::SetWindowState(TWindowState Value) {
    if (FWindowState == Value) return;
    FWindowState = Value;
    if (!FWidget || !FWidget->isVisible()) return;
    if (Value == wsMaximized) {
        const QRect R = ScreenRect();
        SetBounds(R.x(), R.y(), R.width(), R.height());
    } else if (Value == wsMinimized) {
        FWidget->showMinimized();
    } else {
        FWidget->showNormal();
    }
}

void TCustomForm::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
    FActiveControl = Control;
    if (Control && FWidget && FWidget->isVisible() && Control->CanFocus()) Control->SetFocus();
}

TCanvas* TCustomForm::GetCanvas() {
    return FCanvas.get();
}

void TCustomForm::TextChanged() {
    if (FWidget) FWidget->setWindowTitle(ToQString(FText));
}

void TCustomForm::ColorChanged() {
    Invalidate();
}

void TCustomForm::SetVisible(bool Value) {
    // While the layout is read the flag is only kept: the form shows once it is made.
    if (IsLoadingOrReading() || FInAfterConstruction) {
        FVisible = Value;
        return;
    }
    if (!FCreated) {
        // Made by code without its second construction step: it is shown all the same.
        FCreated = true;
        FCreatedClass = ClassType();
    }
    const bool OnScreen = FWidget && FWidget->isVisible();
    if (FVisible == Value && OnScreen == Value) return;
    FVisible = Value;
    VisibleChanged();
}

void TCustomForm::VisibleChanged() {
    if (FVisible) {
        DoShow();
        if (!FVisible) return; // OnShow hid it again
        QWidget* W = Widget();
        if (!FShownOnce) PlaceOnFirstShow();
        FShownOnce = true;
        if (FWindowState == wsMaximized) {
            const QRect R = ScreenRect();
            SetBounds(R.x(), R.y(), R.width(), R.height());
        }
        ApplyWindowFlags();
        ApplyTransientParent();
        if (FWindowState == wsMinimized)
            W->showMinimized();
        else
            W->show();
        RaiseForm(this);
    } else {
        DoHide();
        if (!FWidget) return;
        // The keyboard goes on to the topmost form that is left, as the window system
        // gives it to the next window of the program.
        const bool HadKeyboard = FActive || QApplication::activeWindow() == FWidget ||
                                 QApplication::activeWindow() == nullptr;
        FWidget->hide();
        if (HadKeyboard)
            if (TCustomForm* Next = TopmostVisibleForm()) Next->Widget()->activateWindow();
    }
}

void TCustomForm::PlaceOnFirstShow() {
    QRect Around;
    switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
        Around = ScreenRect();
        break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
        TCustomForm* Ref = FPosition == poMainFormCenter
                               ? (Application ? Application->GetMainForm() : nullptr)
                               : dynamic_cast<TCustomForm*>(Owner());
        if (Ref && Ref != this)
            Around = QRect(Ref->GetLeft(), Ref->GetTop(), Ref->GetWidth(), Ref->GetHeight());
        else
            Around = ScreenRect();
        break;
    }
    default:
        return;
    }
    SetBounds(Around.x() + (Around.width() - FWidth) / 2,
              Around.y() + (Around.height() - FHeight) / 2, FWidth, FHeight);
}

void TCustomForm::Show() {
    SetVisible(true);
    BringToFront();
}

bool TCustomForm::CloseQuery() {
    bool CanClose = true;
    if (OnCloseQuery) OnCloseQuery(this, CanClose);
    return CanClose;
}

void TCustomForm::Close() {
    if (!CloseQuery()) return;
    TCloseAction Action = caHide;
    DoClose(Action);
    if (Action == caNone) return;
    if (Application && Application->GetMainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (Action) {
    case caHide:
        Hide();
        break;
    case caMinimize:
        SetWindowState(wsMinimized);
        break;
    case caFree:
        Release();
        break;
    default:
        break;
    }
}

void TCustomForm::CloseRequested() {
    Close();
}

void TCustomForm::Release() {
    const uint64_t Serial = NextSerial++;
    PendingRelease[this] = Serial;
    QObject* App = QCoreApplication::instance();
    if (!App) return;
    QTimer::singleShot(0, App, [this, Serial] {
        auto It = PendingRelease.find(this);
        if (It == PendingRelease.end() || It->second != Serial) return;
        PendingRelease.erase(It);
        SafeCall([this] {
            BeforeDestruction();
            delete this;
        });
    });
}

void TCustomForm::WidgetActivated(bool Active) {
    if (FActive == Active) return;
    FActive = Active;
    if (Active)
        Activate();
    else
        Deactivate();
}

void TCustomForm::PaintControl() {
    {
        QPainter P(FWidget);
        P.fillRect(FWidget->rect(), ToQColor(FColor));
    }
    if (!OnPaint) return;
    TWidgetPaintScope Scope(FWidget, FCanvas.get());
    Paint();
}

void TCustomForm::SetName(const String& NewName) {
    if (!NewName.empty() && !IsLoadingOrReading() && !SameText(NewName, GetName()) &&
        WindowNamesOf(this).HasOther(UpperCase(NewName), this))
        throw EComponentError("A component named " + NewName + " already exists");
    // Its layout would name that window's components as its own.
    if (!NewName.empty() && !IsLoadingOrReading() && !SameText(NewName, GetName()))
        if (TComponent* C = LayoutWaitingFor(this, NewName))
            throw EComponentError("Cannot rename " + GetName() + " to " + NewName + ": its " +
                                  C->GetName() + " waits for a component of the window " + NewName);
    TWinControl::SetName(NewName);
}

void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // A window it owns is a layout of its own, not one of its components.
    if (Root == this)
        for (Integer I = 0; I < ComponentCount(); ++I)
            if (TComponent* C = Components(I);
                !C->HasParent() && dynamic_cast<TCustomForm*>(C) == nullptr)
                Proc(C);
    TWinControl::GetChildren(Proc, Root);
}

// TCustomForm: a top-level window built from its stored layout, shown and closed without a
// modal loop.
#include "platform/forms/Forms.h"
#include "platform/forms/private/Bridge.h"
#include "platform/forms/private/PaintScope.h"
#include "platform/forms/private/Text.h"
#include "platform/gdi/private/GdiQt.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <map>

namespace {
// Forms waiting to be freed after Release, with a serial so that a new form at the same
// address is never freed by mistake.
std::map<TCustomForm*, uint64_t> PendingRelease;
uint64_t NextSerial = 1;

QRect ScreenRect() {
    QScreen* S = QGuiApplication::primaryScreen();
    return S ? S->geometry() : QRect(0, 0, 1024, 768);
}
} // namespace

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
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
    Qt::WindowFlags F = Qt::Window;
    if (FBorderStyle == bsNone) F |= Qt::FramelessWindowHint;
    if (FBorderStyle == bsToolWindow || FBorderStyle == bsSizeToolWin) F |= Qt::Tool;
    if (FFormStyle == fsStayOnTop) F |= Qt::WindowStaysOnTopHint;
    if (FWidget->windowFlags() == F) return;
    const bool WasVisible = FWidget->isVisible();
    FWidget->setWindowFlags(F);
    FWidget->setGeometry(FLeft, FTop, FWidth, FHeight);
    if (WasVisible) FWidget->show();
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
        if (FWindowState == wsMinimized)
            W->showMinimized();
        else
            W->show();
        RaiseWindow(W);
    } else {
        DoHide();
        if (FWidget) FWidget->hide();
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

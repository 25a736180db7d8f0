// The event funnel: window events of every control's widget are turned into the class
// library's handler calls here (mouse with click and drag semantics, keys as virtual-key
// codes with the form's key preview, focus, paint, close and activation). Exceptions from
// handlers are caught and shown by the application; none reaches the window system.
#include "platform/forms/Forms.h"
#include "platform/forms/private/Bridge.h"
#include "platform/forms/private/KeyMap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QContextMenuEvent>
#include <QPointer>
#include <QWheelEvent>

namespace {

// ---- Drag state (one drag at a time, as the class library's drag manager) ----------------------
struct TDragInfo {
    TControl* Source = nullptr;
    TDragObject* Object = nullptr;
    bool OwnsObject = false;
    bool Active = false; // false while waiting for the threshold
    QPoint StartPos;
    Integer Threshold = 5;
    TControl* Target = nullptr;
    bool Accepted = false;
    QPoint LastPos;
};
TDragInfo Drag;

// The rectangle of the paint event being handled.
QRect CurrentPaintRect;

// The control taking the bounds the window system gave its top-level window, if any.
TControl* WindowSystemSizing = nullptr;
// The window being given back the control's bounds, if any.
QWidget* GivingBack = nullptr;
// The window property that holds the window system's geometry a window was last given back
// from (see the Resize event).
const char* const GivenBackFrom = "zelGivenBackFrom";

// The control's bounds as its window would show them.
QRect KeptBounds(const TControl* K) {
    return QRect(K->GetLeft(), K->GetTop(), std::max(K->GetWidth(), 0),
                 std::max(K->GetHeight(), 0));
}

// A maximised or full-screen window takes the size the window system gives it, also one the
// window manager maximised in one direction only (Qt counts only both as maximised): a size given
// back would not change what the screen shows, and Qt would hold it all the same.
bool KeepsWindowSystemSize(const QWidget* W) {
    return (W->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) ||
           MaximisedInEitherDirection(W);
}

// The control that receives the mouse while a button is held or the capture is set.
TControl* CaptureControl = nullptr;
bool ExplicitCapture = false;

TShiftState ShiftFrom(Qt::KeyboardModifiers M, Qt::MouseButtons B) {
    TShiftState S;
    if (M & Qt::ShiftModifier) S += ssShift;
    if (M & Qt::AltModifier) S += ssAlt;
    if (M & Qt::ControlModifier) S += ssCtrl;
    if (B & Qt::LeftButton) S += ssLeft;
    if (B & Qt::RightButton) S += ssRight;
    if (B & Qt::MiddleButton) S += ssMiddle;
    return S;
}

bool ButtonFrom(Qt::MouseButton B, TMouseButton& Out) {
    switch (B) {
    case Qt::LeftButton:
        Out = mbLeft;
        return true;
    case Qt::RightButton:
        Out = mbRight;
        return true;
    case Qt::MiddleButton:
        Out = mbMiddle;
        return true;
    default:
        return false;
    }
}

TObject* DragSourceObject() {
    if (auto* CO = dynamic_cast<TDragControlObject*>(Drag.Object)) return CO->Control;
    return Drag.Object;
}

// The enabled control under a screen position (the drop target candidate).
TControl* ControlAtScreen(const QPoint& Pos) {
    QWidget* W = QApplication::widgetAt(Pos);
    TControl* C = ControlFromWidget(W);
    while (C && !C->GetEnabled())
        C = C->GetParent();
    return C;
}

QPoint LocalTo(TControl* C, const QPoint& Global) {
    return C && C->WidgetAllocated() ? C->Widget()->mapFromGlobal(Global) : Global;
}

void SetDragCursor(TCursor Cursor) {
    if (Drag.Source && Drag.Source->WidgetAllocated())
        Drag.Source->Widget()->setCursor(CursorFor(Cursor));
}

void DragTo(const QPoint& Global) {
    Drag.LastPos = Global;
    TControl* Target = ControlAtScreen(Global);
    TObject* Source = DragSourceObject();
    if (Target != Drag.Target) {
        if (Drag.Target) {
            const QPoint L = LocalTo(Drag.Target, Global);
            bool Dummy = false;
            Drag.Target->DragOver(Source, L.x(), L.y(), dsDragLeave, Dummy);
        }
        Drag.Target = Target;
        Drag.Accepted = false;
        if (Target) {
            const QPoint L = LocalTo(Target, Global);
            bool Accept = false;
            Target->DragOver(Source, L.x(), L.y(), dsDragEnter, Accept);
            Drag.Accepted = Accept;
        }
    } else if (Target) {
        const QPoint L = LocalTo(Target, Global);
        bool Accept = false;
        Target->DragOver(Source, L.x(), L.y(), dsDragMove, Accept);
        Drag.Accepted = Accept;
    }
    if (Drag.Object) {
        const QPoint L = LocalTo(Target, Global);
        SetDragCursor(Drag.Object->GetDragCursor(Drag.Accepted, L.x(), L.y()));
    }
}

void DragStart() {
    Drag.Active = true;
    TDragObject* Obj = nullptr;
    Drag.Source->DoStartDrag(Obj);
    if (Obj) {
        Drag.Object = Obj;
        Drag.OwnsObject = false;
    } else {
        Drag.Object = new TDragControlObject(Drag.Source);
        Drag.OwnsObject = true;
    }
    DragTo(QCursor::pos());
}

// Ends the drag; the state is cleared before the handlers run so that they may start anew.
void DragDone(bool Drop) {
    TDragInfo D = Drag;
    Drag = TDragInfo();
    if (D.Source && D.Source->WidgetAllocated()) {
        if (D.Source->GetCursor() == crDefault)
            D.Source->Widget()->unsetCursor();
        else
            D.Source->Widget()->setCursor(CursorFor(D.Source->GetCursor()));
    }
    if (!D.Active) return; // never left the threshold: no drag happened
    TObject* Source = D.Object;
    if (auto* CO = dynamic_cast<TDragControlObject*>(D.Object)) Source = CO->Control;
    const bool Accepted = Drop && D.Target && D.Accepted;
    QPoint Pos;
    try {
        if (D.Target && !Accepted) {
            const QPoint L = LocalTo(D.Target, D.LastPos);
            bool Dummy = false;
            D.Target->DragOver(Source, L.x(), L.y(), dsDragLeave, Dummy);
        }
        if (Accepted) {
            Pos = LocalTo(D.Target, D.LastPos);
            D.Target->DragDrop(Source, Pos.x(), Pos.y());
        } else {
            Pos = LocalTo(D.Source, D.LastPos);
        }
        D.Object->Finished(Accepted ? D.Target : nullptr, Pos.x(), Pos.y(), Accepted);
    } catch (...) {
        if (D.OwnsObject) delete D.Object;
        throw;
    }
    if (D.OwnsObject) delete D.Object;
}

// Gives the focus to the next (or previous) widget of the same window that takes it by Tab.
void FocusNext(QWidget* From, bool Forward) {
    QWidget* W = From;
    for (int Guard = 0; Guard < 10000; ++Guard) {
        W = Forward ? W->nextInFocusChain() : W->previousInFocusChain();
        if (!W || W == From) return;
        if (W->window() == From->window() && (W->focusPolicy() & Qt::TabFocus) && W->isVisible() &&
            W->isEnabled()) {
            W->setFocus(Forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

} // namespace

void TControlBridge::Mouse(TControl* C, QEvent* Ev) {
    auto* E = static_cast<QMouseEvent*>(Ev);
    const QPoint P = E->position().toPoint();
    const QPoint G = E->globalPosition().toPoint();
    TShiftState Shift = ShiftFrom(E->modifiers(), E->buttons());
    TMouseButton Button = mbLeft;
    switch (E->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!ButtonFrom(E->button(), Button)) return;
        if (Drag.Source) return; // a second button during a drag does nothing
        CaptureControl = C;
        if (Button == mbLeft && C->GetDragMode() == dmAutomatic) {
            C->BeginDrag(::Mouse->DragImmediate, ::Mouse->DragThreshold);
            return;
        }
        const bool Double =
            E->type() == QEvent::MouseButtonDblClick && C->ControlStyle.Contains(csDoubleClicks);
        if (Double) {
            C->DblClick();
            C->MouseDown(Button, Shift + ssDouble, P.x(), P.y());
        } else {
            if (Button == mbLeft && C->ControlStyle.Contains(csClickEvents)) C->FClicked = true;
            C->MouseDown(Button, Shift, P.x(), P.y());
        }
        return;
    }
    case QEvent::MouseButtonRelease: {
        if (!ButtonFrom(E->button(), Button)) return;
        if (E->buttons() == Qt::NoButton && !ExplicitCapture) CaptureControl = nullptr;
        if (Drag.Source) {
            if (Button == mbLeft) {
                Drag.LastPos = G;
                DragDone(true);
            }
            return;
        }
        if (Button == mbLeft && C->FClicked) {
            C->FClicked = false;
            if (P.x() >= 0 && P.y() >= 0 && P.x() < C->GetWidth() && P.y() < C->GetHeight())
                C->Click();
        }
        QPointer<QWidget> Alive(C->FWidget);
        C->MouseUp(Button, Shift, P.x(), P.y());
        if (Button == mbRight && Alive && !C->PassesEventsOn() &&
            !C->ComponentState.Contains(csDestroying))
            C->DoContextPopup(Point(P.x(), P.y()));
        return;
    }
    case QEvent::MouseMove: {
        if (Drag.Source) {
            if (!Drag.Active) {
                if ((G - Drag.StartPos).manhattanLength() > Drag.Threshold) DragStart();
            } else {
                DragTo(G);
            }
            return;
        }
        C->MouseMove(Shift, P.x(), P.y());
        return;
    }
    default:
        return;
    }
}

void TControlBridge::Wheel(TControl* C, QEvent* Ev) {
    auto* E = static_cast<QWheelEvent*>(Ev);
    const QPoint G = E->globalPosition().toPoint();
    const Integer Delta = E->angleDelta().y();
    if (Delta == 0) return;
    // Unhandled wheel turns go on to the parent, as the system does.
    for (TControl* T = C; T; T = T->GetParent())
        if (T->GetEnabled() &&
            T->DoMouseWheel(ShiftFrom(E->modifiers(), E->buttons()), Delta, Point(G.x(), G.y())))
            break;
}

// An Alt+letter press goes to the visible, enabled controls of the form until one whose
// caption has that accelerator acts on it.
static bool DialogChar(TWinControl* Root, char Ch) {
    for (Integer I = 0; I < Root->ControlCount(); ++I) {
        TControl* C = Root->Controls(I);
        if (!C->GetVisible() || !C->GetEnabled()) continue;
        if (C->CMDialogChar(Ch)) return true;
        if (auto* W = dynamic_cast<TWinControl*>(C))
            if (DialogChar(W, Ch)) return true;
    }
    return false;
}

// Keys: returns true when the key was used up by a handler.
bool TControlBridge::Key(TWinControl* C, QEvent* Ev) {
    auto* E = static_cast<QKeyEvent*>(Ev);
    const TShiftState Shift = ShiftFrom(E->modifiers(), Qt::NoButton);
    if (E->type() == QEvent::KeyPress) {
        Word Key = VirtualKeyFromQt(*E);
        if (Drag.Source && Key == VK_ESCAPE) {
            DragDone(false);
            return true;
        }
        bool UsedUp = false;
        if (Key) UsedUp = !C->DoKeyDown(Key, Shift);
        char Ch = CharFromQt(*E);
        if (Ch && !(Shift.Contains(ssAlt) || Shift.Contains(ssCtrl))) {
            if (!C->DoKeyPress(Ch)) UsedUp = true;
        } else if (!UsedUp && Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl) && Key >= 'A' &&
                   Key <= 'Z') {
            if (TCustomForm* F = GetParentForm(C); F && DialogChar(F, char(Key))) UsedUp = true;
        }
        return UsedUp;
    }
    // A held key repeats its press; the class library sees no release in between.
    if (E->isAutoRepeat()) return true;
    Word Key = VirtualKeyFromQt(*E);
    if (!Key) return false;
    return !C->DoKeyUp(Key, Shift);
}

// ---- The funnel
// ------------------------------------------------------------------------------------
void TControlBridge::InitWidget(TControl*, QWidget*) {}

void TControlBridge::WidgetGone(TControl* Control, QWidget* Widget) {
    // The window system freed the window under a living control (a parent window went
    // first): the control forgets it and makes a new one when needed.
    if (Control->FWidget == Widget) Control->FWidget = nullptr;
}

bool TControlBridge::Event(TControl* C, QWidget* W, QEvent* E, bool& Result) {
    if (C->ComponentState.Contains(csDestroying)) return false;
    auto* CW = dynamic_cast<IControlWidget*>(W);
    QPointer<QWidget> Alive(W);
    const bool PassOn = C->PassesEventsOn();
    auto Finish = [&](bool PassToBase) {
        if (PassToBase && Alive && CW && CW->Control()) CW->CallBase(E);
        E->accept();
        Result = true;
        return true;
    };
    switch (E->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        if (!W->isEnabled()) return false;
        SafeCall([&] { Mouse(C, E); });
        return Finish(PassOn && !Drag.Source);
    }
    case QEvent::Wheel: {
        if (!W->isEnabled()) return false;
        SafeCall([&] { Wheel(C, E); });
        return Finish(false);
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* WC = dynamic_cast<TWinControl*>(C);
        if (!WC || !W->isEnabled()) return false;
        bool UsedUp = false;
        SafeCall([&] { UsedUp = Key(WC, E); });
        if (!Alive) return Finish(false);
        // Tab moves the focus in windows that draw themselves, as the dialog keys do.
        if (!PassOn && !UsedUp && E->type() == QEvent::KeyPress) {
            auto* KE = static_cast<QKeyEvent*>(E);
            const auto Mods = KE->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
            if (!Mods && (KE->key() == Qt::Key_Tab || KE->key() == Qt::Key_Backtab))
                FocusNext(W, KE->key() == Qt::Key_Tab && !(KE->modifiers() & Qt::ShiftModifier));
        }
        return Finish(PassOn && !UsedUp);
    }
    case QEvent::ContextMenu: {
        // The menu key, or a right click on a standard control: the control, then its parents,
        // may show a menu. A control that draws itself asks on the right button's release
        // instead (as the class library does), after its MouseUp.
        if (!W->isEnabled()) return false;
        auto* CE = static_cast<QContextMenuEvent*>(E);
        const bool FromKey = CE->reason() == QContextMenuEvent::Keyboard;
        if (!FromKey && !PassOn) return Finish(false);
        const TPoint P = FromKey ? Point(-1, -1) : Point(CE->pos().x(), CE->pos().y());
        bool Handled = false;
        SafeCall([&] { Handled = C->DoContextPopup(P); });
        return Finish(PassOn && !Handled);
    }
    case QEvent::ShortcutOverride: {
        // Keys go to the key handlers first; the widget's own shortcuts come after.
        if (C->PassesEventsOn()) return false;
        E->accept();
        Result = true;
        return true;
    }
    case QEvent::Enter:
        C->FMouseInside = true;
        SafeCall([&] { C->CMMouseEnter(); });
        return false;
    case QEvent::Leave:
        C->FMouseInside = false;
        SafeCall([&] { C->CMMouseLeave(); });
        return false;
    case QEvent::FocusIn: {
        auto* WC = dynamic_cast<TWinControl*>(C);
        if (!WC) return false;
        if (TCustomForm* F = GetParentForm(WC); F && F != WC) F->FActiveControl = WC;
        SafeCall([&] { WC->DoEnter(); });
        return false;
    }
    case QEvent::FocusOut: {
        auto* WC = dynamic_cast<TWinControl*>(C);
        if (!WC) return false;
        SafeCall([&] { WC->DoExit(); });
        return false;
    }
    case QEvent::Paint: {
        if (PassOn) return false;
        const QRect Outer = CurrentPaintRect;
        CurrentPaintRect = static_cast<QPaintEvent*>(E)->rect();
        try {
            C->PaintControl();
        } catch (...) {
            PostException(std::current_exception());
        }
        CurrentPaintRect = Outer;
        Result = true;
        return true;
    }
    case QEvent::Resize:
    case QEvent::Move: {
        // Only top-level windows are moved or sized by the window system.
        if (!W->isWindow()) return false;
        const QRect G = W->geometry();
        if (G == KeptBounds(C)) {
            // The window and the control agree: unless this is the window being given back,
            // the next size the control refuses is a change of its own.
            if (W != GivingBack) ForgetGivenBack(W);
            return false;
        }
        const QPointer<QWidget> Alive(W);
        {
            TControl* const Outer = WindowSystemSizing;
            WindowSystemSizing = C;
            SafeCall([&] { C->SetBounds(G.x(), G.y(), G.width(), G.height()); });
            WindowSystemSizing = Outer;
        }
        if (!Alive) return false;
        // What the control refused or cut (OnCanResize, its limits), the window gives back once
        // the window system's change is through, so that the window and the control keep one
        // geometry. A window manager may insist on its size, though: a maximised or full-screen
        // window is never given back, and a size the window is given back from once is left
        // alone when it comes again, so that the two never take turns.
        if (KeptBounds(C) == G) {
            ForgetGivenBack(W);
            return false;
        }
        if (KeepsWindowSystemSize(W) || W->property(GivenBackFrom).toRect() == G) return false;
        W->setProperty(GivenBackFrom, G);
        QMetaObject::invokeMethod(
            W,
            [Alive] {
                auto* CW = dynamic_cast<IControlWidget*>(Alive.data());
                TControl* K = CW ? CW->Control() : nullptr;
                if (!K || KeepsWindowSystemSize(Alive) || Alive->geometry() == KeptBounds(K))
                    return;
                QWidget* const Outer = GivingBack;
                GivingBack = Alive;
                Alive->setGeometry(KeptBounds(K));
                GivingBack = Outer;
            },
            Qt::QueuedConnection);
        return false;
    }
    case QEvent::Close: {
        auto* F = dynamic_cast<TCustomForm*>(C);
        if (!F) return false;
        E->ignore();
        SafeCall([&] { F->CloseRequested(); });
        Result = true;
        return true;
    }
    case QEvent::ApplicationPaletteChange: {
        // The desktop's colours changed. The window system tells the top-level windows; each
        // passes the news down to its windowed controls.
        auto* WC = dynamic_cast<TWinControl*>(C);
        if (WC && W->isWindow()) SafeCall([&] { WC->CMSysColorChange(); });
        return false;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
        auto* F = dynamic_cast<TCustomForm*>(C);
        if (!F) return false;
        SafeCall([&] { F->WidgetActivated(E->type() == QEvent::WindowActivate); });
        return false;
    }
    default:
        return false;
    }
}

void TControlBridge::RefreshHint(TControl* C) {
    C->UpdateToolTip();
}
void TControlBridge::RefreshCursor(TControl* C) {
    C->UpdateWidgetCursor();
}

bool TakingWindowSystemBounds(const TControl* Control) {
    return Control && Control == WindowSystemSizing;
}

void ForgetGivenBack(QWidget* Window) {
    if (Window->property(GivenBackFrom).isValid()) Window->setProperty(GivenBackFrom, QVariant());
}

QRect PaintEventRect() {
    return CurrentPaintRect;
}

TControl* ControlFromWidget(QWidget* W) {
    while (W) {
        if (auto* CW = dynamic_cast<IControlWidget*>(W))
            if (CW->Control()) return CW->Control();
        W = W->parentWidget();
    }
    return nullptr;
}

// ---- Drag and capture of TControl --------------------------------------------------------------
void TControl::BeginDrag(bool Immediate, Integer Threshold) {
    if (Drag.Source) return;
    Drag.Source = this;
    Drag.StartPos = QCursor::pos();
    Drag.LastPos = Drag.StartPos;
    Drag.Threshold = Threshold < 0 ? ::Mouse->DragThreshold : Threshold;
    Drag.Active = false;
    if (Immediate) DragStart();
}

void TControl::EndDrag(bool Drop) {
    if (Drag.Source != this) return;
    if (!Drop || !Drag.Active) {
        DragDone(false);
        return;
    }
    Drag.LastPos = QCursor::pos();
    DragDone(true);
}

bool TControl::Dragging() const {
    return Drag.Source == this;
}

void TControl::DragOver(TObject* Source, Integer X, Integer Y, TDragState State, bool& Accept) {
    Accept = static_cast<bool>(OnDragOver);
    if (OnDragOver) OnDragOver(this, Source, X, Y, State, Accept);
}

void TControl::DragDrop(TObject* Source, Integer X, Integer Y) {
    if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
    if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, Integer X, Integer Y) {
    if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

bool TControl::GetMouseCapture() const {
    return CaptureControl == this;
}

void TControl::SetMouseCapture(bool Value) {
    if (Value) {
        CaptureControl = this;
        ExplicitCapture = true;
        if (QWidget* W = Widget(); W->isVisible()) W->grabMouse();
    } else if (CaptureControl == this) {
        CaptureControl = nullptr;
        ExplicitCapture = false;
        if (FWidget && QWidget::mouseGrabber() == FWidget) FWidget->releaseMouse();
    }
}

TControl* TMouse::GetCapture() const {
    return CaptureControl;
}

void TDragObject::Finished(TObject*, Integer, Integer, bool) {}
TCursor TDragObject::GetDragCursor(bool Accepted, Integer, Integer) {
    return Accepted ? crDrag : crNoDrop;
}
TCursor TDragControlObject::GetDragCursor(bool Accepted, Integer, Integer) {
    return Accepted ? Control->GetDragCursor() : crNoDrop;
}
void TDragControlObject::Finished(TObject* Target, Integer X, Integer Y, bool) {
    Control->DoEndDrag(Target, X, Y);
}

// Forgets a control that goes away during a drag or while it holds the mouse.
void ForgetControlInput(TControl* C) {
    if (Drag.Source == C) {
        if (Drag.OwnsObject) delete Drag.Object;
        Drag = TDragInfo();
    }
    if (Drag.Target == C) Drag.Target = nullptr;
    if (CaptureControl == C) {
        CaptureControl = nullptr;
        ExplicitCapture = false;
    }
}

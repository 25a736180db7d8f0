#pragma once
// The windows under the controls: Qt widgets that hand their events to the control that
// owns them. All event handling of the controls funnels through TControlBridge::Event,
// which catches exceptions (they are shown by the application) so that none escapes into
// the window system.
#include "platform/forms/Controls.h"

#include <QColor>
#include <QCursor>
#include <QObject>
#include <QRect>
#include <QWidget>
#include <utility>

class TControl;

// Implemented by every widget that stands under a control.
class IControlWidget {
public:
    virtual ~IControlWidget() = default;
    virtual TControl* Control() const = 0;
    virtual void DetachControl() = 0;
    // The widget's own handling of an event (standard controls use it after the control's).
    virtual bool CallBase(QEvent* E) = 0;
};

struct TControlBridge {
    // Handles a window event for Control; true when it was used up (Result is the value
    // the widget's event() returns), false to let the widget's own handling run.
    static bool Event(TControl* Control, QWidget* Widget, QEvent* E, bool& Result);
    // The widget is being destroyed by the window system.
    static void WidgetGone(TControl* Control, QWidget* Widget);
    static void InitWidget(TControl* Control, QWidget* Widget);
    static void Mouse(TControl* Control, QEvent* E);
    static void Wheel(TControl* Control, QEvent* E);
    static bool Key(TWinControl* Control, QEvent* E);
    static void RefreshHint(TControl* Control);
    static void RefreshCursor(TControl* Control);
};

// Forgets a control that goes away during a drag or while it holds the mouse.
void ForgetControlInput(TControl* Control);

template <class Base> class TControlWidget : public Base, public IControlWidget {
public:
    template <class... A>
    explicit TControlWidget(TControl* AControl, A&&... Args)
        : Base(std::forward<A>(Args)...), FControl(AControl) {}
    ~TControlWidget() override {
        if (FControl) TControlBridge::WidgetGone(FControl, this);
    }
    TControl* Control() const override { return FControl; }
    void DetachControl() override { FControl = nullptr; }
    bool CallBase(QEvent* E) override { return Base::event(E); }

protected:
    bool event(QEvent* E) override {
        bool Result = false;
        if (FControl && TControlBridge::Event(FControl, this, E, Result)) return Result;
        return Base::event(E);
    }

private:
    TControl* FControl;
};

// The control standing under a widget (the widget itself or the nearest parent), or null.
TControl* ControlFromWidget(QWidget* Widget);

// True while Control takes the bounds the window system gave its window: the window has them
// already, and what the control refuses or cuts is given back by the event funnel.
bool TakingWindowSystemBounds(const TControl* Control);
// The control's size limits changed: a size its window was given back from once is weighed
// anew when the window system gives it again.
void ForgetGivenBack(QWidget* Window);
// True when the X window manager keeps Window (a top-level window) maximised horizontally or
// vertically; false on other window systems.
bool MaximisedInEitherDirection(const QWidget* Window);

// Brings a top-level window to the front and activates it.
void RaiseWindow(QWidget* W);
// Brings a form to the front of its layer (main form, other forms, stay-on-top forms), keeps
// the visible forms in that order and gives the keyboard to the topmost one.
class TCustomForm;
void RaiseForm(TCustomForm* Form);
// The visible form on top of the others, or null.
TCustomForm* TopmostVisibleForm();

// The part of the widget that the paint event being handled asks for (empty outside one).
QRect PaintEventRect();

// Colours and cursors for the window system.
QColor ToQColor(TColor Color);
QCursor CursorFor(TCursor Cursor);

// Runs Fn, showing any exception through the application (for window-system callbacks).
template <class F> void SafeCall(F&& Fn);
void HandleCallbackException();
template <class F> void SafeCall(F&& Fn) {
    try {
        Fn();
    } catch (...) {
        HandleCallbackException();
    }
}

// Shows an exception later, once the current window event is done (used for exceptions of a
// paint, where a message box cannot open).
void PostException(std::exception_ptr E);

// Cursor handles: a loaded cursor picture with its hot spot.
struct TCursorHandle {
    QCursor Cursor;
};

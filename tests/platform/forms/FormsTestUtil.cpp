/*
 * Registers and initializes the classes, graphics and forms units once for the whole test program,
 * and finalizes them after the last test. Each FormsTest installs a message-box sink that records
 * every box and answers IDOK, and restores the previous sink in TearDown. Mouse helpers send
 * synthetic Qt events to the form's QWindow, so Qt routes them to the widget under the point. Key
 * helpers send events straight to the control's widget.
 */
#include "FormsTestUtil.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/graphics/Graphics.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {
class FormsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        RegisterClassesUnit();
        RegisterGraphicsUnit();
        RegisterFormsUnit();
        InitializeUnits();
    }
    void TearDown() override { FinalizeUnits(); }
};
// gtest takes ownership of the environment and runs its SetUp before any test.
const auto* const Env = ::testing::AddGlobalTestEnvironment(new FormsEnvironment);
} // namespace

void FormsTest::SetUp() {
    FOldSink = SetMessageBoxSink([this](const String& T, const String& C, UINT F) {
        Boxes.push_back({T, C, F});
        return IDOK;
    });
}

void FormsTest::TearDown() {
    DoneApplication();
    // Events left by DoneApplication are handled while the recording sink is still installed.
    Pump();
    SetMessageBoxSink(FOldSink);
}

void Pump(int Rounds) {
    for (int I = 0; I < Rounds; ++I) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

namespace {
void SendMouse(TControl* C, QEvent::Type T, QPoint P, Qt::MouseButton B, Qt::MouseButtons Held) {
    QWidget* W = C->Widget();
    QWidget* Top = W->window();
    QWindow* Win = Top->windowHandle();
    ASSERT_NE(Win, nullptr) << "the control's form is not shown";
    // Example: point (5,6) on a control placed at (10,10) directly on the form becomes (15,16) in
    // the window.
    const QPoint InWin = W->mapTo(Top, P);
    const QPointF Global = Win->mapToGlobal(QPointF(InWin));
    QMouseEvent E(T, QPointF(InWin), QPointF(InWin), Global, B, Held, Qt::NoModifier);
    QCoreApplication::sendEvent(Win, &E);
}
} // namespace

void MousePress(TControl* C, QPoint P, Qt::MouseButton B) {
    // A press reports its own button as held, and a release reports none held.
    SendMouse(C, QEvent::MouseButtonPress, P, B, B);
}
void MouseMoveTo(TControl* C, QPoint P, Qt::MouseButtons Held) {
    SendMouse(C, QEvent::MouseMove, P, Qt::NoButton, Held);
}
void MouseRelease(TControl* C, QPoint P, Qt::MouseButton B) {
    SendMouse(C, QEvent::MouseButtonRelease, P, B, Qt::NoButton);
}
void MouseClick(TControl* C, QPoint P) {
    MousePress(C, P);
    MouseRelease(C, P);
}

void KeyPress(TWinControl* C, int QtKey, const QString& Text, Qt::KeyboardModifiers Mods,
              bool AutoRepeat) {
    QKeyEvent E(QEvent::KeyPress, QtKey, Mods, Text, AutoRepeat);
    // The event bypasses the window and focus and reaches this widget directly.
    QCoreApplication::sendEvent(C->Widget(), &E);
}

void KeyRelease(TWinControl* C, int QtKey, Qt::KeyboardModifiers Mods, bool AutoRepeat) {
    QKeyEvent E(QEvent::KeyRelease, QtKey, Mods, QString(), AutoRepeat);
    QCoreApplication::sendEvent(C->Widget(), &E);
}

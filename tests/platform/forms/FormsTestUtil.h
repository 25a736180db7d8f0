#pragma once
// Shared set-up of the forms tests: the units the control family needs, a message-box sink
// that records instead of showing, and input sent through the window system the way a user
// would (so that routing, mouse grabs and focus are Qt's own).
#include "platform/forms/Forms.h"

#include <QPoint>
#include <QString>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class QWidget;

struct TRecordedBox {
    String Text;
    String Caption;
    UINT Flags;
};

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::vector<TRecordedBox> Boxes;

private:
    TMessageBoxSink FOldSink;
};

// Handles pending events a few times (layouts, paints, queued calls).
void Pump(int Rounds = 3);

// Mouse input at a point of a control (client coordinates), delivered to its window.
void MousePress(TControl* C, QPoint P, Qt::MouseButton B = Qt::LeftButton);
void MouseMoveTo(TControl* C, QPoint P, Qt::MouseButtons Held = Qt::LeftButton);
void MouseRelease(TControl* C, QPoint P, Qt::MouseButton B = Qt::LeftButton);
void MouseClick(TControl* C, QPoint P);

// A key press (and release unless PressOnly) sent to the control's window.
void KeyPress(TWinControl* C, int QtKey, const QString& Text = QString(),
              Qt::KeyboardModifiers Mods = Qt::NoModifier, bool AutoRepeat = false);
void KeyRelease(TWinControl* C, int QtKey, Qt::KeyboardModifiers Mods = Qt::NoModifier,
                bool AutoRepeat = false);

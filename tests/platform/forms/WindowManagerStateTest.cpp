// What the X window manager says of a window, where Qt has no X connection (the tests' offscreen
// platform): nothing is asked of X, and a shown window counts as maximised in neither direction.
#include "platform/forms/private/Bridge.h"

#include <QGuiApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(WindowManagerState, WithoutAnXConnectionNoWindowIsMaximisedByTheWindowManager) {
    QWidget W;
    W.resize(200, 100);
    W.show();
    ASSERT_NE(W.internalWinId(), WId(0)) << "the window has its native window";
    EXPECT_FALSE(MaximisedInEitherDirection(&W));
    // Qt's own maximised state is not the window manager's one-direction state.
    W.setWindowState(Qt::WindowMaximized);
    EXPECT_FALSE(MaximisedInEitherDirection(&W));
}

} // namespace

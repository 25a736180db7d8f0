// The forms of a program on the desktop: the other forms are transient windows of the main
// form, and the keyboard goes to the form on top.
#include "FormsTestUtil.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

using StackingTest = FormsTest;

namespace {
TForm* NewForm(TFormStyle Style = fsNormal) {
    auto* F = CreateFormInstance<TForm>(Application);
    F->SetBorderStyle(bsNone);
    F->SetFormStyle(Style);
    return F;
}
} // namespace

TEST_F(StackingTest, OtherFormsAreTransientWindowsOfTheMainForm) {
    TForm* Main = NewForm();
    Application->SetMainForm(Main);
    // Shown before the main form (as an intro is at start-up) and after it.
    TForm* Early = NewForm(fsStayOnTop);
    Early->Show();
    Main->Show();
    TForm* Late = NewForm();
    Late->Show();
    Pump();
    EXPECT_EQ(Main->Widget()->windowType(), Qt::Window);
    for (TForm* F : {Early, Late}) {
        EXPECT_EQ(F->Widget()->windowType(), Qt::Dialog);
        ASSERT_NE(F->Widget()->windowHandle(), nullptr);
        EXPECT_EQ(F->Widget()->windowHandle()->transientParent(), Main->Widget()->windowHandle());
        EXPECT_TRUE(F->Widget()->windowFlags() & Qt::FramelessWindowHint);
    }
    EXPECT_TRUE(Early->Widget()->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(StackingTest, TheKeyboardGoesToTheFormOnTop) {
    TForm* Main = NewForm();
    Application->SetMainForm(Main);
    TForm* OnTop = NewForm(fsStayOnTop);
    TForm* Other = NewForm();
    auto Active = [] {
        Pump();
        return QApplication::activeWindow();
    };
    OnTop->Show();
    // The main form shown later lies below the stay-on-top form, which keeps the keyboard.
    Main->Show();
    EXPECT_EQ(Active(), OnTop->Widget());
    Other->Show();
    EXPECT_EQ(Active(), OnTop->Widget()) << "a normal form stays below a stay-on-top one";
    Main->BringToFront();
    EXPECT_EQ(Active(), OnTop->Widget());
    // Hiding the form with the keyboard passes it on to the topmost form that is left.
    OnTop->Hide();
    EXPECT_EQ(Active(), Other->Widget());
    Other->Close();
    EXPECT_EQ(Active(), Main->Widget());
    OnTop->Show();
    EXPECT_EQ(Active(), OnTop->Widget());
}

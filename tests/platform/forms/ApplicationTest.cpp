// The application object: pumping, waiting, the message loop, message boxes, the screen.
#include "FormsTestUtil.h"
#include "platform/forms/private/KeyMap.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

using ApplicationTest = FormsTest;

// Both zero-delay timers are pending before the call, so one ProcessMessages must run both of
// them. The second call checks that it returns when the queue is empty instead of waiting.
TEST_F(ApplicationTest, ProcessMessagesHandlesWhatIsPendingAndReturns) {
    int Runs = 0;
    QTimer::singleShot(0, QCoreApplication::instance(), [&] { ++Runs; });
    QTimer::singleShot(0, QCoreApplication::instance(), [&] { ++Runs; });
    Application->ProcessMessages();
    EXPECT_EQ(Runs, 2);
    Application->ProcessMessages(); // nothing pending: returns at once
    EXPECT_EQ(Runs, 2);
}

TEST_F(ApplicationTest, WaitMessagesEndsWithAnEventOrTheTimeout) {
    bool Fired = false;
    // The timer is due after 10 ms and each wait allows up to 1000 ms. The loop of at most 100
    // waits stops once Fired is set, so the test passes when a wait returned because the timer's
    // event arrived.
    QTimer::singleShot(10, QCoreApplication::instance(), [&] { Fired = true; });
    for (int I = 0; I < 100 && !Fired; ++I)
        Application->WaitMessages(1000);
    EXPECT_TRUE(Fired) << "the timer's event ended a wait of a second";

    // With nothing to do the wait returns; a wait of 0 only pumps.
    Application->WaitMessages(5);
    // These two calls have no expectation; each only has to return rather than block.
    Application->WaitMessages(0);
}

TEST_F(ApplicationTest, RunEndsWhenTheMainFormCloses) {
    // Run needs a main form to show and to wait on, so one is created and set before the loop
    // starts.
    auto* Main = CreateFormInstance<TForm>(Application);
    Application->SetMainForm(Main);
    bool CloseRan = false;
    // The handler checks that the action passed in defaults to caHide, then answers caFree.
    Main->OnClose = [&](TObject*, TCloseAction& Action) {
        CloseRan = true;
        EXPECT_EQ(Action, caHide);
        Action = caFree;
    };
    // This fires inside Run's loop after 20 ms, so it can check that Run has already shown the
    // form before closing it. Main is captured by value because the lambda runs later, from the
    // loop.
    QTimer::singleShot(20, QCoreApplication::instance(), [Main] {
        EXPECT_TRUE(Main->GetVisible()) << "Run shows the main form";
        Main->Close();
    });
    // Run blocks until closing the main form ends the loop; if the loop never ended, the test
    // would hang here.
    Application->Run();
    EXPECT_TRUE(CloseRan);
    EXPECT_TRUE(Application->GetTerminated());
}

TEST_F(ApplicationTest, MessageBoxesGoThroughTheSink) {
    // A null caption becomes "Error" in the sink's record. The fixture's sink appends each box to
    // Boxes and answers IDOK here.
    EXPECT_EQ(MessageBoxA(nullptr, "Screen resolution must be 1024*768 or more", nullptr, MB_OK),
              IDOK);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "Error");
    EXPECT_EQ(Boxes[0].Text, "Screen resolution must be 1024*768 or more");
    // Application->MessageBox goes through the same sink and adds a second record, whose Flags
    // keep the button and icon bits as passed.
    Application->MessageBox("Exit?", "Question", MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(Boxes[1].Flags, MB_YESNO | MB_ICONQUESTION);
}

TEST_F(ApplicationTest, DefaultSinkAnswersWithTheDefaultButtonWhenHeadless) {
    // SetMessageBoxSink returns the previous sink and nullptr selects the default one. Mine is put
    // back at the end so that later boxes are recorded again.
    const TMessageBoxSink Mine = SetMessageBoxSink(nullptr);
    struct TCase {
        UINT Flags;
        Integer Answer;
    };
    // With no one to answer, the default sink returns the default button. MB_YESNO alone gives its
    // first button, IDYES; adding MB_DEFBUTTON2 gives the second, IDNO; MB_DEFBUTTON3 on
    // abort/retry/ignore gives IDIGNORE.
    const TCase Cases[] = {{MB_OK, IDOK},
                           {MB_YESNO, IDYES},
                           {MB_YESNO | MB_DEFBUTTON2, IDNO},
                           {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                           {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE}};
    for (const TCase& C : Cases)
        EXPECT_EQ(Application->MessageBox("text", "caption", C.Flags), C.Answer) << C.Flags;
    SetMessageBoxSink(Mine);
}

TEST_F(ApplicationTest, ScreenReportsThePlatformSizeAndKeepsTheCursorAsSet) {
    // The test platform reports a 1280x1024 screen, and GetSystemMetrics(SM_CXSCREEN) must agree
    // with Screen's width.
    EXPECT_EQ(Screen->GetWidth(), 1280);
    EXPECT_EQ(Screen->GetHeight(), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);

    // Any cursor other than crDefault installs a Qt override cursor of the matching shape:
    // crHourGlass gives Qt::WaitCursor and crDrag gives Qt::DragMoveCursor.
    Screen->SetCursor(crHourGlass);
    EXPECT_EQ(Screen->GetCursor(), crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen->SetCursor(crDrag);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::DragMoveCursor);
    // crDefault removes the override entirely, so overrideCursor is null again.
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ApplicationTest, CustomCursorsAreRegisteredByNumber) {
    // LoadCursorA returns null for a name with no cursor resource and a handle for "TestCursor".
    EXPECT_EQ(LoadCursorA(HInstance, "NO_SUCH_CURSOR"), nullptr);
    HCURSOR Hand = LoadCursorA(HInstance, "TestCursor");
    ASSERT_NE(Hand, nullptr);
    // The number starts unregistered. SetCursors stores a handle under a number and GetCursors
    // returns it.
    EXPECT_EQ(Screen->GetCursors(2020), nullptr);
    Screen->SetCursors(2020, Hand);
    EXPECT_EQ(Screen->GetCursors(2020), Hand);

    auto* F = CreateFormInstance<TForm>(Application);
    auto* C = new TCustomControl(F);
    C->SetParent(F);
    // A control may take a cursor number that is not registered yet; until it is registered, the
    // widget shows the arrow.
    C->SetCursor(2021);
    EXPECT_EQ(C->Widget()->cursor().shape(), Qt::ArrowCursor) << "not registered yet";
    // Registering 2021 afterwards updates the control already using that number, with no second
    // SetCursor call. The widget then shows a bitmap cursor with the file's hot spot and a
    // 16-pixel-wide image.
    Screen->SetCursors(2021, Hand);
    const QCursor Shown = C->Widget()->cursor();
    EXPECT_EQ(Shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(Shown.hotSpot(), QPoint(3, 2)) << "the hot spot of the cursor file";
    EXPECT_EQ(Shown.pixmap().width(), 16);

    // Registering nullptr removes an entry. Both numbers shared Hand, so both are cleared before
    // DestroyCursor frees it.
    Screen->SetCursors(2020, nullptr);
    Screen->SetCursors(2021, nullptr);
    EXPECT_EQ(Screen->GetCursors(2020), nullptr);
    EXPECT_TRUE(DestroyCursor(Hand));
}

// Each case builds a key press from a Qt key and modifiers and checks the virtual key code.
// Letters give their upper-case code even with Shift, Shift with '!' gives the '1' key, keypad 5
// with KeypadModifier gives VK_NUMPAD0 + 5, Return and keypad Enter both give VK_RETURN, and an
// unknown key gives 0.
TEST(KeyMap, QtKeysBecomeVirtualKeyCodes) {
    struct TCase {
        int QtKey;
        Qt::KeyboardModifiers Mods;
        Word Vk;
    };
    const TCase Cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'A'},
        {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
        {Qt::Key_0, Qt::NoModifier, '0'},
        {Qt::Key_Exclam, Qt::ShiftModifier, '1'},
        {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE},
        {Qt::Key_Return, Qt::NoModifier, VK_RETURN},
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
        {Qt::Key_Space, Qt::NoModifier, VK_SPACE},
        {Qt::Key_Left, Qt::NoModifier, VK_LEFT},
        {Qt::Key_Up, Qt::NoModifier, VK_UP},
        {Qt::Key_Right, Qt::NoModifier, VK_RIGHT},
        {Qt::Key_Down, Qt::NoModifier, VK_DOWN},
        {Qt::Key_F1, Qt::NoModifier, VK_F1},
        {Qt::Key_F2, Qt::NoModifier, VK_F2},
        {Qt::Key_F12, Qt::NoModifier, VK_F12},
        {Qt::Key_Shift, Qt::ShiftModifier, VK_SHIFT},
        {Qt::Key_5, Qt::KeypadModifier, VK_NUMPAD0 + 5},
        {Qt::Key_Plus, Qt::KeypadModifier, VK_ADD},
        {Qt::Key_Minus, Qt::NoModifier, VK_OEM_MINUS},
        {Qt::Key_Delete, Qt::NoModifier, VK_DELETE},
        {Qt::Key_PageDown, Qt::NoModifier, VK_NEXT},
        {Qt::Key_unknown, Qt::NoModifier, 0},
    };
    for (const TCase& C : Cases) {
        const QKeyEvent E(QEvent::KeyPress, C.QtKey, C.Mods);
        // std::hex prints the failing Qt key in hexadecimal.
        EXPECT_EQ(VirtualKeyFromQt(E), C.Vk) << "Qt key 0x" << std::hex << C.QtKey;
    }
}

// CharFromQt turns the event's text into one Windows-1252 byte. U+20AC is 0x80 and U+2019 is 0x92
// in that code page, while U+03A9 has no byte there and yields 0.
TEST(KeyMap, TypedCharactersAreWindows1252) {
    const QKeyEvent Euro(QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, QString(QChar(0x20AC)));
    EXPECT_EQ(CharFromQt(Euro), char(0x80));
    const QKeyEvent Quote(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::NoModifier,
                          QString(QChar(0x2019)));
    EXPECT_EQ(CharFromQt(Quote), char(0x92));
    const QKeyEvent Greek(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0x3A9)));
    EXPECT_EQ(CharFromQt(Greek), 0) << "not in the code page";
    // Plain ASCII text passes through unchanged.
    const QKeyEvent Question(QEvent::KeyPress, Qt::Key_Question, Qt::ShiftModifier, "?");
    EXPECT_EQ(CharFromQt(Question), '?');
}

// What a player does besides moving bubbles with the mouse, driven through the real windows
// and real key events: the intro closed at once, Esc in the picture view, hard chosen in the
// set-up window's list, Esc in the set-up window, and a joystick that moves bubbles and
// switches the view.
#include "chart/core/Chart.h"
#include "chart/series/bar/BarSeries.h"
#include "game/Delay.h"
#include "game/GameState.h"
#include "game/Joystick.h"
#include "game/Unit1.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "game/Unit4.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "tests/game/WindowsFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <SDL.h>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

class PlayerWindows : public GameWindows {
protected:
    // A key pressed and released on a window, as the window system delivers it.
    static void PressKey(QWidget* Target, int QtKey) {
        ASSERT_NE(Target, nullptr);
        QKeyEvent Down(QEvent::KeyPress, QtKey, Qt::NoModifier);
        QKeyEvent Up(QEvent::KeyRelease, QtKey, Qt::NoModifier);
        QCoreApplication::sendEvent(Target, &Down);
        QCoreApplication::sendEvent(Target, &Up);
    }
    // Handles messages (timers included) until Done holds or about five seconds passed.
    static bool PumpUntil(const std::function<bool()>& Done) {
        const auto End = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!Done()) {
            if (std::chrono::steady_clock::now() > End) return false;
            Delay(20, 1);
        }
        return true;
    }
    // An exit question that shows up is noted and answered no, so a wrong close fails the
    // test instead of waiting for an answer forever.
    static void AnswerNoIfAsked(bool& Asked) {
        Later([&Asked] {
            if (Form4 == nullptr || !Form4->GetVisible()) return;
            Asked = true;
            Key(Form4, VK_ESCAPE);
        });
    }
    static Integer PreviewsShown() {
        Integer N = 0;
        for (TImage* P : PreviewImage)
            N += P->GetVisible();
        return N;
    }
};

TEST_F(PlayerWindows, EnterAtOnceInTheIntroKeepsTheGuestNickAndStopsTheReveal) {
    Start();
    ASSERT_TRUE(Form3->GetVisible());
    ASSERT_TRUE(Form3->Timer1->GetEnabled()) << "the reveal runs while the intro shows";
    // The player's typing goes to the nickname list's edit field; Enter there reaches the
    // intro through its key preview.
    auto* List = static_cast<QComboBox*>(Form3->ComboBox1->Widget());
    ASSERT_NE(List->lineEdit(), nullptr);
    PressKey(List->lineEdit(), Qt::Key_Return);

    EXPECT_FALSE(Form3->GetVisible());
    EXPECT_STREQ(PlayerNick, "Gst");
    EXPECT_EQ(Form3->ComboBox1->GetText(), "Gst");
    EXPECT_TRUE(Form1->GetKeyPreview()) << "input is on";
    EXPECT_TRUE(Form1->SpeedButton1->GetVisible());
    EXPECT_TRUE(Form1->Timer1->GetEnabled()) << "the clock runs";
    ASSERT_EQ(Form1->Series1->Count(), 7);
    EXPECT_EQ(Form1->Series1->GetXLabel(6), "Gst");

    // The reveal stays where it stopped.
    const String Caption = Form3->Label1->GetCaption();
    Delay(300, 1);
    EXPECT_FALSE(Form3->Timer1->GetEnabled());
    EXPECT_EQ(Form3->Label1->GetCaption(), Caption);
    EXPECT_FALSE(Form3->Image2->GetVisible());
}

TEST_F(PlayerWindows, EscInThePictureViewOnlySwitchesTheView) {
    StartPlaying();
    ASSERT_TRUE(Form1->Chart2->GetVisible());
    PressKey(Form1->Widget(), Qt::Key_A); // to the picture view
    ASSERT_FALSE(Form1->Chart2->GetVisible());
    ASSERT_FALSE(Form1->Timer1->GetEnabled());

    bool Asked = false;
    AnswerNoIfAsked(Asked);
    PressKey(Form1->Widget(), Qt::Key_Escape);
    EXPECT_EQ(DialogAnswer, 0);
    EXPECT_FALSE(Application->GetTerminated());
    EXPECT_TRUE(Form1->Chart2->GetVisible()) << "the board shows again";
    EXPECT_TRUE(Form1->Timer1->GetEnabled());
    Delay(60, 1);
    EXPECT_FALSE(Asked);

    // The "X" asks in the picture view too.
    PressKey(Form1->Widget(), Qt::Key_A);
    ASSERT_FALSE(Form1->Chart2->GetVisible());
    AnswerNoIfAsked(Asked);
    Form1->SpeedButton4Click(Form1->SpeedButton4);
    EXPECT_TRUE(Asked);
    EXPECT_TRUE(Form1->GetVisible());
    EXPECT_FALSE(std::filesystem::exists("config.ini")) << "no means nothing is saved";
}

TEST_F(PlayerWindows, HardChosenInTheSetUpListGivesTwentyMinutesRunsOfFiveAndFivePreviews) {
    TConfigRecord C{};
    C.Records[2][0] = {700, "Hal"};
    C.Records[0][0] = {300, "Eve"};
    WriteConfig(C);
    StartPlaying();
    Score = 40;
    Level = 3;

    PressKey(Form1->Widget(), Qt::Key_F2);
    ASSERT_TRUE(Form2->GetVisible());
    EXPECT_FALSE(Form1->Timer1->GetEnabled()) << "the clock stands still during set-up";
    // The player steps down the difficulty list from "Eassy" to "Hard".
    auto* List = static_cast<QComboBox*>(Form2->ComboBox1->Widget());
    PressKey(List, Qt::Key_Down);
    PressKey(List, Qt::Key_Down);
    ASSERT_EQ(Form2->ComboBox1->GetItemIndex(), 2);

    EXPECT_EQ(Config.Difficulty, 2);
    EXPECT_EQ(Difficulty, 2);
    EXPECT_EQ(MinRun, 5);
    EXPECT_EQ(PlaySeconds, 1200);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(Level, 1);
    EXPECT_EQ(Form1->Label[3]->GetCaption(), "Hard");
    EXPECT_EQ(Form1->ProgressBar1->GetMax(), 20);
    EXPECT_EQ(Form1->ProgressBar1->GetPosition(), 20);
    ASSERT_EQ(Form1->Series1->Count(), 7) << "the hard records as bars";
    EXPECT_EQ(Form1->Series1->YValues()->Value[5], 700);
    EXPECT_EQ(Form1->Series1->GetXLabel(5), "Hal");
    EXPECT_EQ(BestScore, 701.0f);

    // Enter is the set-up's OK: it leads to the picture view; the next key shows the board.
    PressKey(List, Qt::Key_Return);
    EXPECT_FALSE(Form2->GetVisible());
    EXPECT_FALSE(Form1->Chart2->GetVisible());
    EXPECT_EQ(PreviewsShown(), 0);
    PressKey(Form1->Widget(), Qt::Key_Space);
    ASSERT_TRUE(Form1->Chart2->GetVisible());
    EXPECT_EQ(PreviewsShown(), 5) << "five previews with the board";
    EXPECT_EQ(Form1->Label[4]->GetCaption(), "0");
    EXPECT_EQ(Form1->Label[1]->GetCaption(), "Level 1");

    Form1->Timer1Timer(Form1);
    EXPECT_EQ(Form1->Label[2]->GetCaption(), "00:20:00");
}

// Esc in the set-up window does what its OK does and nothing more: the window closes and the
// main window's view switches once, to the picture. The key is the set-up window's alone:
// the main window's own Esc (the exit question on the board, a view switch in the picture
// view) does not run, not even when the release reaches the main window, as it does under X
// once the keyboard went back to it.
TEST_F(PlayerWindows, EscInTheSetUpWindowIsItsOkAndNeverTheMainWindowsEsc) {
    StartPlaying();
    for (const bool FromTheList : {false, true}) {
        SCOPED_TRACE(FromTheList ? "Esc in the difficulty list" : "Esc on the window");
        ASSERT_TRUE(Form1->Chart2->GetVisible());
        PressKey(Form1->Widget(), Qt::Key_F2);
        ASSERT_TRUE(Form2->GetVisible());

        bool Asked = false;
        AnswerNoIfAsked(Asked);
        QWidget* Target = FromTheList ? Form2->ComboBox1->Widget() : Form2->Widget();
        QKeyEvent Down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
        QKeyEvent Up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
        QCoreApplication::sendEvent(Target, &Down);
        QCoreApplication::sendEvent(Form1->Widget(), &Up);
        Delay(60, 1);

        EXPECT_FALSE(Form2->GetVisible());
        EXPECT_FALSE(Form1->Chart2->GetVisible()) << "one view switch: the picture shows";
        EXPECT_FALSE(Form1->Timer1->GetEnabled());
        EXPECT_FALSE(Asked) << "the main window's Esc did not run";
        EXPECT_EQ(DialogAnswer, 0);
        EXPECT_FALSE(Application->GetTerminated());
        PressKey(Form1->Widget(), Qt::Key_Space); // the board again for the next round
    }
}

// A virtual joystick attached before the windows exist, kept open to drive it.
class JoystickPlayer : public PlayerWindows {
protected:
    void SetUp() override {
        PlayerWindows::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        std::memset(&JoyState, 0, sizeof JoyState);
        const int Index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
        ASSERT_GE(Index, 0) << SDL_GetError();
        Joy = SDL_JoystickOpen(Index);
        ASSERT_NE(Joy, nullptr) << SDL_GetError();
        Set(0, 0, false);
    }
    void TearDown() override {
        PlayerWindows::TearDown(); // releases the game's readers first
        if (Joy != nullptr) {
            const SDL_JoystickID Id = SDL_JoystickInstanceID(Joy);
            SDL_JoystickClose(Joy);
            for (int I = 0; I < SDL_NumJoysticks(); ++I)
                if (SDL_JoystickGetDeviceInstanceID(I) == Id) SDL_JoystickDetachVirtual(I);
        }
        std::memset(&JoyState, 0, sizeof JoyState);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // Axes as SDL gives them (-32768..32767) and the view button (button 0).
    void Set(Sint16 X, Sint16 Y, bool ViewButton) {
        SDL_JoystickSetVirtualAxis(Joy, 0, X);
        SDL_JoystickSetVirtualAxis(Joy, 1, Y);
        SDL_JoystickSetVirtualButton(Joy, 0, ViewButton);
    }

    SDL_Joystick* Joy = nullptr;
};

TEST_F(JoystickPlayer, TheMainWindowsPollMovesABubbleAndSwitchesTheView) {
    Start();
    ASSERT_EQ(JoystickCount, 1u);
    ASSERT_NE(Joysticks[0], nullptr);
    ASSERT_NE(Joysticks[0]->Device, nullptr) << "the reader took the attached joystick";
    EXPECT_TRUE(Form1->Timer2->GetEnabled());
    EXPECT_EQ(Form1->Timer2->GetInterval(), 200u);
    Form3->Close();
    RunFreeBoard();
    TImage* Moving = CellImage[5][4];

    // Stick down: the bubble above the hole slides into it, once, however long it is held.
    Set(0, 32767, false);
    ASSERT_TRUE(PumpUntil([] { return Board[5][4] == cellHole; })) << "the poll moved nothing";
    EXPECT_EQ(CellImage[5][5], Moving);
    EXPECT_EQ(Moving->GetTop(), CellTop[5][5]);
    Delay(600, 1);
    EXPECT_EQ(Board[5][4], cellHole) << "a held stick moves once";
    EXPECT_EQ(Score, -1);

    // Back to the middle, then down again: the next move.
    Set(0, 0, false);
    Delay(450, 1);
    Set(0, 32767, false);
    EXPECT_TRUE(PumpUntil([] { return Board[5][3] == cellHole; }));
    Set(0, 0, false);

    // The view button switches the view once per press.
    ASSERT_FALSE(Form1->Chart2->GetVisible()) << "still the picture view";
    Set(0, 0, true);
    ASSERT_TRUE(PumpUntil([] { return Form1->Chart2->GetVisible(); }));
    Delay(600, 1);
    EXPECT_TRUE(Form1->Chart2->GetVisible()) << "a held button switches once";
    Set(0, 0, false);
    Delay(450, 1);
    Set(0, 0, true);
    EXPECT_TRUE(PumpUntil([] { return !Form1->Chart2->GetVisible(); }));
    Set(0, 0, false);
}

} // namespace

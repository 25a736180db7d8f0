// The game's seven windows built from their layouts, driven as a player would: start-up,
// moves by mouse and keys, the clock, the question windows, the set-up and intro windows.
#include "chart/core/Chart.h"
#include "chart/series/bar/BarSeries.h"
#include "chart/series/pie/PieSeries.h"
#include "game/Delay.h"
#include "game/GameState.h"
#include "game/Joystick.h"
#include "game/Program.h"
#include "game/Proverbs.h"
#include "game/Unit1.h"
#include "game/Unit2.h"
#include "game/Unit3.h"
#include "game/Unit4.h"
#include "game/Unit7.h"
#include "platform/classes/Units.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "platform/media/Animate.h"
#include "platform/os/Kernel32.h"
#include "platform/rtl/CLib.h"
#include "tests/game/WindowsFixture.h"
#include "tools/make-media/HelpText.h"

#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Width and height are each checked against 1024 x 768, and one pixel short in either one fails.
TEST(GameProgram, ScreenSizeCheck) {
    struct {
        Integer W, H;
        bool Ok;
    } Cases[] = {{1023, 768, false}, {1024, 767, false}, {1024, 768, true}, {1280, 1024, true}};
    for (const auto& C : Cases) EXPECT_EQ(ScreenLargeEnough(C.W, C.H), C.Ok) << C.W << "x" << C.H;
    EXPECT_STREQ(SmallScreenText, "Screen resolution must be 1024*768 or more");
    EXPECT_EQ(SmallScreenExitCode, 27);
}

TEST_F(GameWindows, WaitIsExactAcrossTheTickCounterWrap) {
    for (DWORD Before : {0xFFFFFFF0u, 0x80000010u}) {
        SetTickCountBias(0);
        // Clearing the bias first makes GetTickCount read the real count, so the new bias starts
        // the counter at exactly Before. From 0xFFFFFFF0 the counter wraps 16 ms into the 40 ms
        // wait, and 0x80000010 starts the wait just above 2^31.
        SetTickCountBias(Before - GetTickCount());
        // Measured on the tick counter itself, modulo 2^32: a wait that mishandled the wrap
        // would end at once or run for weeks.
        DWORD Start = GetTickCount();
        Delay(40, 1);
        // Unsigned subtraction gives the right span even when the counter wrapped during the wait.
        DWORD Elapsed = GetTickCount() - Start;
        EXPECT_GE(Elapsed, 40u) << std::hex << Before;
        EXPECT_LT(Elapsed, 1000u) << std::hex << Before;
    }
    SetTickCountBias(0);

    bool Handled = false;
    QTimer::singleShot(0, [&] { Handled = true; });
    // The zero-delay timer can fire only if Delay runs the event loop at least once.
    Delay(0, 1);
    EXPECT_TRUE(Handled) << "a wait of 0 ms handles the pending messages";
}

TEST_F(GameWindows, StartUpShowsThePictureViewWithTheIntroOnTop) {
    // Before the intro closes, the hole sits at cell 5,5 and each cell shows its home image, with
    // columns 68 pixels apart. Input and the board controls stay off or hidden, and the clock pie
    // starts at 1 and 59.
    Start();
    ASSERT_NE(Form7, nullptr);
    EXPECT_EQ(Application->GetMainForm(), Form1);
    EXPECT_EQ(Board[5][5], cellHole);
    EXPECT_FALSE(Form1->Image[26]->GetVisible());
    for (Integer X = 1; X <= 5; ++X)
        for (Integer Y = 1; Y <= 5; ++Y) {
            ASSERT_EQ(CellImage[X][Y], HomeImage[X][Y]);
            EXPECT_EQ(CellImage[X][Y]->GetLeft(), CellLeft[X][Y]);
            EXPECT_EQ(CellLeft[X][Y] - CellLeft[1][Y], 68 * (X - 1));
        }
    EXPECT_TRUE(Form3->GetVisible());
    EXPECT_FALSE(Form1->GetKeyPreview()) << "input stays off until the intro closes";
    EXPECT_FALSE(Form1->Panel3->GetVisible());
    EXPECT_FALSE(Form1->SpeedButton1->GetVisible());
    ASSERT_EQ(Form1->Series2->Count(), 2);
    EXPECT_EQ(Form1->Series2->YValues()->Value[0], 1.0);
    EXPECT_EQ(Form1->Series2->YValues()->Value[1], 59.0);
    EXPECT_EQ(Screen->GetCursor(), crDefault);
    EXPECT_EQ(Form1->Label[3]->GetCaption(), "Eassy");
}

TEST_F(GameWindows, ScoreWritesBeforeTheRecordBarsExistOnlyChangeTheLabels) {
    Start();
    ASSERT_EQ(Form1->Series1->Count(), 0);
    RunFreeBoard();
    // A joystick move reaches the board before the intro closes.
    DirectionMove(mdDown);
    // Score starts at 0 and each move costs 1 point, so one move shows -1. The record bars are
    // built only when the intro closes, so at this point only the label changes.
    EXPECT_EQ(Score, -1);
    EXPECT_EQ(Form1->Label[4]->GetCaption(), "-1");
    EXPECT_EQ(Form1->Series1->Count(), 0);
}

TEST_F(GameWindows, IntroCloseBuildsTheRecordsAndStartsTheGame) {
    TConfigRecord C{};
    C.Difficulty = 1;
    C.Records[1][0] = {900, "Ann"};
    C.Records[1][1] = {400, "Bob"};
    WriteConfig(C);
    // Difficulty 1 from the file gives MinRun 4. The seven bars list the file's entries in reverse
    // order, with the best at index 5 and the player's bar last under the default nickname.
    // BestScore is one above the best record: 900 + 1.
    Start();
    Key(Form3, VK_RETURN);
    EXPECT_FALSE(Form3->GetVisible());
    EXPECT_STREQ(PlayerNick, "Gst");
    EXPECT_TRUE(Form1->GetKeyPreview());
    EXPECT_TRUE(Form1->SpeedButton1->GetVisible());
    EXPECT_TRUE(Form1->Timer1->GetEnabled());
    EXPECT_EQ(MinRun, 4);
    ASSERT_EQ(Form1->Series1->Count(), 7);
    EXPECT_EQ(Form1->Series1->YValues()->Value[5], 900);
    EXPECT_EQ(Form1->Series1->YValues()->Value[4], 400);
    EXPECT_EQ(Form1->Series1->GetXLabel(5), "Ann");
    EXPECT_EQ(Form1->Series1->GetXLabel(6), "Gst");
    EXPECT_EQ(BestScore, 901.0f);
}

TEST_F(GameWindows, IntroNicknameIsCutToThreeCharacters) {
    Start();
    // ComboBox1Change copies at most three characters of the text into PlayerNick, and shorter
    // text is kept whole.
    Form3->ComboBox1->SetText("Abcde");
    Form3->ComboBox1Change(Form3->ComboBox1);
    EXPECT_STREQ(PlayerNick, "Abc");
    Form3->ComboBox1->SetText("Z");
    Form3->ComboBox1Change(Form3->ComboBox1);
    EXPECT_STREQ(PlayerNick, "Z");
}

TEST_F(GameWindows, RevealEndsAndAnOkInsideATickStopsIt) {
    Start();
    // The 200-tick bound makes a reveal that never ends fail the test instead of hanging it.
    for (Integer Tick = 0; Tick < 200 && !Form3->RevealDone(); ++Tick) Form3->Timer1Timer(Form3);
    EXPECT_TRUE(Form3->RevealDone());
    Form3->Timer1Timer(Form3);
    EXPECT_FALSE(Form3->Timer1->GetEnabled()) << "the reveal is over";
    EXPECT_TRUE(Form3->Image2->GetVisible());
    EXPECT_EQ(Form3->Label1->GetCaption(), String(RevealTarget));

    // Restart the reveal and close the intro in the middle of a tick.
    std::memset(Form3->Shown, '-', 26);
    Form3->FormActivate(Form3);
    // The close is queued for 30 ms and arrives from whichever message loop runs first, within the
    // tick or in the Delay after it. Either way the reveal timer must stay off.
    Later([] { Form3->Close(); });
    Form3->Timer1Timer(Form3);
    Delay(50, 1);
    EXPECT_FALSE(Form3->GetVisible());
    EXPECT_FALSE(Form3->Timer1->GetEnabled()) << "no reveal after the intro closed";
}

TEST_F(GameWindows, MouseMoveSlidesTheBubbleAndEnablesTheBoardAgain) {
    StartPlaying();
    RunFreeBoard();
    TImage* Moving = CellImage[4][5];
    // Dropping the bubble at 4,5 moves it into the hole at 5,5, so the image and the hole swap
    // places. The move costs 1 point, and a mouse move clears IdleSeconds.
    Form1->ImageEndDrag(Moving, nullptr, 0, 0);
    EXPECT_EQ(Score, -1);
    EXPECT_EQ(Board[4][5], cellHole);
    EXPECT_EQ(CellImage[5][5], Moving);
    EXPECT_EQ(Moving->GetLeft(), CellLeft[5][5]);
    EXPECT_EQ(Moving->GetTop(), CellTop[5][5]);
    EXPECT_TRUE(Form1->Chart2->GetEnabled());
    EXPECT_EQ(Screen->GetCursor(), crDefault);
    EXPECT_EQ(IdleSeconds, 0);
    EXPECT_EQ(Form1->Label[4]->GetCaption(), "-1");
    EXPECT_EQ(Form1->Series1->YValues()->Value[6], -1);
}

// Respawns that form no new run on the board of the bonus test.
Integer BonusRespawns() {
    // The counter is static, so successive calls cycle through 1, 3 and 5 across every test that
    // uses this source.
    static const Integer Values[] = {1, 3, 5};
    static Integer Next = 0;
    return Values[Next++ % 3];
}

TEST_F(GameWindows, BonusWithoutItsClipIsPaidAtOnce) {
    StartPlaying();
    RunFreeBoard();
    // Three cells of colour 1 sit at 5,3, 5,4 and 4,5. Moving 4,5 into the hole at 5,5 completes a
    // run down column 5.
    Board[5][3] = Board[5][4] = Board[4][5] = 1;
    SuggestedColour = 0;
    GameRandomSource = BonusRespawns;
    Form1->ImageEndDrag(CellImage[4][5], nullptr, 0, 0);
    // The score is -1 for the move, plus 9 for the run and 30 for the bonus. The bonus is paid at
    // once because the fresh working folder holds no clip, so Animate1 stays hidden.
    EXPECT_EQ(Score, -1 + 9 + 30);
    EXPECT_EQ(Cherries, 1);
    EXPECT_TRUE(Form1->Label[8]->GetVisible());
    EXPECT_EQ(Form1->Label[8]->GetCaption(), Proverbs[0]);
    EXPECT_EQ(Form1->Label[6]->GetCaption(), "1");
    EXPECT_FALSE(Form1->Animate1->GetVisible());
    EXPECT_EQ(Screen->GetCursor(), crDefault);
}

TEST_F(GameWindows, NoClickReachesTheBoardWhileAnotherMoveRuns) {
    StartPlaying();
    RunFreeBoard();
    auto Before = Cells();
    // While busy, Chart2 is disabled and both mouse drops and keys are ignored, so the board and
    // the score of 0 stay as they were.
    Form1->SetBusy(true); // a key or joystick move is animating
    EXPECT_FALSE(Form1->Chart2->GetEnabled());
    Form1->ImageEndDrag(CellImage[4][5], nullptr, 0, 0);
    Key(Form1, VK_DOWN);
    EXPECT_EQ(Cells(), Before);
    EXPECT_EQ(Score, 0);
    Form1->SetBusy(false);
    EXPECT_TRUE(Form1->Chart2->GetEnabled());
}

TEST_F(GameWindows, LevelUpWithAMissingPictureFinishesTheMove) {
    StartPlaying();
    RunFreeBoard();
    // After the move's cost, Score is 500, which reaches level 2. Later, 1001 less one reaches
    // level 3.
    Score = 501;
    Form1->ImageEndDrag(CellImage[4][5], nullptr, 0, 0);
    EXPECT_EQ(Level, 2);
    EXPECT_EQ(Screen->GetCursor(), crDefault);
    EXPECT_TRUE(Form1->Chart2->GetEnabled());
    EXPECT_EQ(GameViewNext, 1) << "the level-up switched to the picture view";
    // The start already failed to load picture 1; the level's picture is reported once.
    EXPECT_EQ(Messages.size(), 2u);
    Score = 1001;
    Form1->ImageEndDrag(CellImage[4][4], nullptr, 0, 0);
    EXPECT_EQ(Level, 3);
    // Each further level reports its own missing picture: one message more.
    EXPECT_EQ(Messages.size(), 3u);
}

TEST_F(GameWindows, KeysBeforeTheIntroClosesAndHeldArrows) {
    Start();
    RunFreeBoard();
    auto Before = Cells();
    // Before the intro closes, neither arrows nor other keys move anything.
    Key(Form1, VK_DOWN);
    Key(Form1, 'A');
    EXPECT_EQ(Cells(), Before);
    EXPECT_EQ(GameViewNext, 1);

    Form3->Close();
    Key(Form1, VK_ESCAPE); // picture view: only switches the view
    EXPECT_FALSE(Form4->GetVisible());
    EXPECT_TRUE(Form1->Chart2->GetVisible());
    KeyUp(VK_ESCAPE);

    // A move happens only on the first key-down. Repeats while the key is held are ignored until
    // KeyUp, and the two moves together cost 2 points.
    Key(Form1, VK_DOWN);
    EXPECT_EQ(Board[5][4], cellHole);
    Key(Form1, VK_DOWN); // still held
    EXPECT_EQ(Board[5][4], cellHole);
    KeyUp(VK_DOWN);
    Key(Form1, VK_DOWN);
    EXPECT_EQ(Board[5][3], cellHole);
    EXPECT_EQ(Score, -2);
    KeyUp(VK_DOWN);

    Key(Form1, 'A'); // board view: any other key shows the picture and stops the clock
    EXPECT_FALSE(Form1->Chart2->GetVisible());
    EXPECT_FALSE(Form1->Timer1->GetEnabled());
}

TEST_F(GameWindows, ClockTicksPenaltyAndPie) {
    StartPlaying();
    // Item 2 selects hard: 1200 seconds, runs of five, five preview images and a bar of 20
    // minutes.
    Form2->ComboBox1->SetItemIndex(2);
    Form2->ComboBox1Change(Form2->ComboBox1);
    EXPECT_EQ(PlaySeconds, 1200);
    EXPECT_EQ(MinRun, 5);
    Integer Shown = 0;
    for (TImage* P : PreviewImage) Shown += P->GetVisible();
    EXPECT_EQ(Shown, 5);
    EXPECT_EQ(Form1->Label[3]->GetCaption(), "Hard");
    EXPECT_EQ(Form1->ProgressBar1->GetMax(), 20);

    // The first tick only shows the full time. Each of the next 59 ticks takes one second, which
    // leaves 00:19:01.
    Form1->Timer1Timer(Form1);
    EXPECT_EQ(Form1->Label[2]->GetCaption(), "00:20:00");
    for (Integer T = 2; T <= 60; ++T) {
        // Clearing IdleSeconds keeps the idle pause from opening during the loop.
        IdleSeconds = 0;
        Form1->Timer1Timer(Form1);
        const auto& V = Form1->Series2->YValues()->Value;
        // The two pie slices always split one minute between them.
        EXPECT_EQ(V[0] + V[1], 60.0);
    }
    EXPECT_EQ(Form1->Label[2]->GetCaption(), "00:19:01");
    EXPECT_EQ(Score, -25) << "one minute's penalty on hard";
    EXPECT_EQ(Form1->ProgressBar1->GetPosition(), 19);
}

TEST_F(GameWindows, SixtyOneTicksWithoutABoardClickPause) {
    StartPlaying();
    // Each tick without a bubble click raises the idle count. The 61st tick opens the pause window
    // and stops the clock, and the window's button starts the clock again.
    for (Integer T = 1; T <= 60; ++T) Form1->Timer1Timer(Form1);
    EXPECT_FALSE(Form6->GetVisible());
    Form1->Timer1Timer(Form1);
    EXPECT_TRUE(Form6->GetVisible());
    EXPECT_FALSE(Form1->Timer1->GetEnabled());
    Form6->SpeedButton1Click(Form6);
    EXPECT_FALSE(Form6->GetVisible());
    EXPECT_TRUE(Form1->Timer1->GetEnabled());
}

TEST_F(GameWindows, HelpTextSaysThatOnlyBubbleClicksKeepTheGameFromPausing) {
    StartPlaying();
    RunFreeBoard();
    // From a count of 30, a key move leaves the idle count alone. A mouse move, and even a click
    // on a bubble that cannot move, resets it.
    IdleSeconds = 30;
    Key(Form1, VK_DOWN);
    KeyUp(VK_DOWN);
    ASSERT_EQ(Board[5][4], cellHole) << "the key moved a bubble";
    EXPECT_EQ(IdleSeconds, 30) << "a move by key leaves the count";
    Form1->ImageEndDrag(CellImage[4][4], nullptr, 0, 0);
    ASSERT_EQ(Board[4][4], cellHole) << "the mouse moved a bubble";
    EXPECT_EQ(IdleSeconds, 0) << "a move by mouse starts it again";
    // A click on a bubble that cannot move starts the count again as well.
    IdleSeconds = 30;
    const std::vector<Byte> Before = Cells();
    Form1->ImageEndDrag(CellImage[1][1], nullptr, 0, 0);
    ASSERT_EQ(Cells(), Before) << "the bubble far from the hole stayed";
    EXPECT_EQ(IdleSeconds, 0) << "a click on a bubble that cannot move";
    // The help picture's sentence about the pause says just that: a click counts, keys and
    // the joystick do not.
    const std::string Text = HelpText;
    const size_t At = Text.find("pauses when");
    ASSERT_NE(At, std::string::npos) << Text;
    // The sentence runs from just after the previous ". " to the first full stop after "pauses
    // when".
    const size_t From = Text.rfind(". ", At), To = Text.find('.', At);
    const std::string Sentence = Text.substr(From + 2, To - From - 2);
    EXPECT_NE(Sentence.find("no bubble was clicked"), std::string::npos) << Sentence;
    EXPECT_EQ(Sentence.find("moved"), std::string::npos) << Sentence;
    EXPECT_NE(Sentence.find("arrow keys or joystick do not count"), std::string::npos) << Sentence;
}

TEST_F(GameWindows, EscThenNoContinuesWithTheClockRunning) {
    StartPlaying();
    // Esc on Form1 waits inside the question window, and the queued Esc answers it with 0. The
    // game goes on and nothing is saved.
    Later([] { Key(Form4, VK_ESCAPE); });
    Key(Form1, VK_ESCAPE);
    EXPECT_TRUE(Form1->GetVisible());
    EXPECT_TRUE(Form1->Timer1->GetEnabled());
    EXPECT_EQ(DialogAnswer, 0);
    EXPECT_FALSE(Application->GetTerminated());
    EXPECT_FALSE(fs::exists("config.ini"));
}

TEST_F(GameWindows, EnterOnTheExitQuestionSavesOnceAndEnds) {
    StartPlaying();
    Score = 123;
    std::strcpy(PlayerNick, "Abc");
    // A second close request while the question waits does not enter the score again.
    Later([] {
        Form1->Close();
        Key(Form4, VK_RETURN);
    });
    // The queued close and Enter run inside the question's wait. Answer 1 ends the game and saves
    // the score once.
    Form1->SpeedButton4Click(Form1);
    auto Bytes = ReadConfigBytes();
    ASSERT_EQ(Bytes.size(), 184u);
    TConfigRecord C;
    std::memcpy(&C, Bytes.data(), sizeof C);
    EXPECT_EQ(C.Records[0][0].Points, 123);
    EXPECT_STREQ(C.Records[0][0].Nick, "Abc");
    EXPECT_EQ(C.Records[0][1].Points, 0) << "the score entered the table once";
    EXPECT_EQ(DialogAnswer, 1);
}

TEST_F(GameWindows, TimeOverEndsTheGameWithSaving) {
    StartPlaying();
    Score = 77;
    // With one second left, the tick runs out the time. The queued click answers the time-over
    // window, after which the score is saved and the game restarts.
    SecondsLeft = 1;
    Later([] { Form5->SpeedButton1Click(Form5); });
    Form1->Timer1Timer(Form1);
    auto Bytes = ReadConfigBytes();
    ASSERT_EQ(Bytes.size(), 184u);
    TConfigRecord C;
    std::memcpy(&C, Bytes.data(), sizeof C);
    EXPECT_EQ(C.Records[0][0].Points, 77);
    EXPECT_EQ(Score, 0) << "the restart after the answer";
    EXPECT_EQ(SecondsLeft, PlaySeconds);
}

TEST_F(GameWindows, DraggedPanelKeepsItsPlaceInTheFile) {
    StartPlaying();
    Form1->Panel2->SetVisible(true);
    const Integer L = Form1->Panel2->GetLeft(), T = Form1->Panel2->GetTop();
    // Dragging the panel's image from 10,10 to 30,25 moves the panel by 20 and 15.
    Form1->Image27MouseDown(Form1->Image[27], mbLeft, {}, 10, 10);
    Form1->Image27MouseMove(Form1->Image[27], {}, 30, 25);
    Form1->Image27MouseUp(Form1->Image[27], mbLeft, {}, 30, 25);
    EXPECT_EQ(Form1->Panel2->GetLeft(), L + 20);
    EXPECT_EQ(Form1->Panel2->GetTop(), T + 15);
    Later([] { Key(Form4, VK_RETURN); });
    // Confirming the close with Enter saves the file. No settings file existed at start, so the
    // board panel's place stays 0.
    Form1->Close();
    TConfigRecord C;
    auto Bytes = ReadConfigBytes();
    ASSERT_EQ(Bytes.size(), 184u);
    std::memcpy(&C, Bytes.data(), sizeof C);
    EXPECT_EQ(C.ScorePanelLeft, L + 20);
    EXPECT_EQ(C.ScorePanelTop, T + 15);
    EXPECT_EQ(C.BoardPanelLeft, 0) << "an undragged panel keeps the place read at start";
}

TEST_F(GameWindows, BoardChartDragsItsPanelThroughTheChartsOwnMouseHandling) {
    StartPlaying();
    TChart* Board = Form1->Chart2;
    const Integer L = Form1->Panel3->GetLeft(), T = Form1->Panel3->GetTop();
    const double Min = Board->GetBottomAxis()->GetMinimum();
    // A left drag of 20 by 15 on the chart moves its panel and leaves zoom, panning and the axis
    // range alone.
    Board->MouseDown(mbLeft, {}, 40, 40);
    Board->MouseMove({}, 60, 55);
    Board->MouseUp(mbLeft, {}, 60, 55);
    EXPECT_EQ(Form1->Panel3->GetLeft(), L + 20);
    EXPECT_EQ(Form1->Panel3->GetTop(), T + 15);
    EXPECT_FALSE(Board->GetZoom()->Active);
    EXPECT_FALSE(Board->GetPanning()->Active);
    EXPECT_FALSE(Board->Zoomed);
    EXPECT_EQ(Board->GetBottomAxis()->GetMinimum(), Min);
    // Other buttons and the wheel move nothing.
    Board->MouseDown(mbRight, {}, 40, 40);
    Board->MouseMove({}, 90, 90);
    Board->MouseUp(mbRight, {}, 90, 90);
    EXPECT_EQ(Form1->Panel3->GetLeft(), L + 20);
    EXPECT_FALSE(Board->GetPanning()->Active);
}

TEST_F(GameWindows, ClearButtonZeroesTheTableButKeepsTheLabels) {
    TConfigRecord C{};
    C.Records[0][0] = {300, "Ann"};
    WriteConfig(C);
    StartPlaying();
    // Clearing zeroes the points and nicknames in Config and the bar values, while the bar labels
    // keep the old names.
    Form1->SpeedButton3Click(Form1->SpeedButton3);
    EXPECT_EQ(Config.Records[0][0].Points, 0);
    EXPECT_EQ(Config.Records[0][0].Nick[0], 0);
    EXPECT_EQ(Form1->Series1->YValues()->Value[5], 0);
    EXPECT_EQ(Form1->Series1->GetXLabel(5), "Ann");
}

TEST_F(GameWindows, HelpAndSetUpStopTheClockWhileOpen) {
    StartPlaying();
    // F1 and F2 open help and set-up and stop the clock. Closing help starts the clock again, and
    // set-up's OK also switches the view.
    Key(Form1, VK_F1);
    EXPECT_TRUE(Form7->GetVisible());
    EXPECT_FALSE(Form1->Timer1->GetEnabled());
    Key(Form7, VK_F1);
    EXPECT_FALSE(Form7->GetVisible());
    EXPECT_TRUE(Form1->Timer1->GetEnabled());

    Key(Form1, VK_F2);
    EXPECT_TRUE(Form2->GetVisible());
    EXPECT_FALSE(Form1->Timer1->GetEnabled());
    Form2->SpeedButton1Click(Form2);
    EXPECT_FALSE(Form2->GetVisible());
    EXPECT_FALSE(Form1->Chart2->GetVisible()) << "OK switches the view";
}

TEST_F(GameWindows, SetUpSwitchesShowPanelsAtOnce) {
    StartPlaying();
    // Each switch acts at once. CheckBox2 starts Timer3, which moves Image[50], and after 50 ticks
    // the image must not have risen above the top.
    Form2->CheckBox4->SetChecked(true);
    EXPECT_EQ(Config.ShowScores, 1);
    EXPECT_TRUE(Form1->Panel2->GetVisible());
    Form2->CheckBox6->SetChecked(true);
    EXPECT_TRUE(Form1->Panel1->GetVisible());
    Form2->CheckBox2->SetChecked(true);
    EXPECT_TRUE(Form1->Timer3->GetEnabled());
    EXPECT_TRUE(Form1->Image[50]->GetVisible());
    for (Integer T = 0; T < 50; ++T) Form1->Timer3Timer(Form1);
    EXPECT_GE(Form1->Image[50]->GetTop(), 0);
}

TEST_F(GameWindows, MainWindowScreenshot) {
    TConfigRecord C{};
    C.ShowScores = 1;
    C.ShowClock = 1;
    C.Records[0][0] = {1500, "Ann"};
    C.Records[0][1] = {800, "Bob"};
    WriteConfig(C);
    StartPlaying();
    // The window is sized to 1280 x 1024 and given 50 ms of message handling to lay itself out.
    // The grabs are checked only for being saved.
    Form1->SetBounds(0, 0, 1280, 1024);
    Delay(50, 1);
    EXPECT_TRUE(Form1->Widget()->grab().save("/tmp/orbix-main.png"));
    struct {
        TCustomForm* Form;
        const char* File;
    } Others[] = {{Form2, "/tmp/orbix-setup.png"}, {Form7, "/tmp/orbix-help.png"},
                  {Form6, "/tmp/orbix-pause.png"}};
    for (const auto& O : Others) {
        O.Form->Show();
        Delay(20, 1);
        EXPECT_TRUE(O.Form->Widget()->grab().save(O.File)) << O.File;
    }
}

} // namespace

/*
 * The main game window. It binds the layout's controls to fields, then at creation sets up the
 * board cells, previews, records chart, clock pie, background and music. It carries out on screen
 * what the board logic asks for: dealing, sliding, shrinking and growing bubbles, hints, proverbs,
 * the bonus and level pictures. Clicks on cells run through SetBusy's depth count, and keys and
 * the Timer2 joystick poll are refused while the hourglass cursor shows a running move. Timer1
 * runs the play clock and the idle check, Timer3 drifts the flake, and FormClose asks the exit
 * question, enters the score and saves the settings.
 */
#include "game/Unit1.h"
#include "chart/core/Chart.h"
#include "chart/series/bar/BarSeries.h"
#include "chart/series/pie/PieSeries.h"
#include "game/Art.h"
#include "game/Clock.h"
#include "game/Delay.h"
#include "game/GameState.h"
#include "game/Joystick.h"
#include "game/Media.h"
#include "game/Music.h"
#include "game/Settings.h"
#include "game/Unit2.h"
#include "game/Unit4.h"
#include "game/Unit7.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "platform/graphics/Bitmap.h"
#include "platform/media/Animate.h"
#include "platform/media/MPlayer.h"
#include "platform/rtl/SysUtils.h"
#include <cmath>
#include <cstdlib>
#include <cstring>

TForm1* Form1 = nullptr;

namespace {


// The pictures the main window's layout shows.
const TArtEntry MainArt[] = {
    {"Image27", "FRAMESCORES"}, {"Image43", "FRAMECLOCK"}, {"Image44", "BONUSFRAME"},
    {"Image49", "CHERRY"},      {"Image50", "FLAKE"},      {"Image34", "BUBBLE1"},
    {"Image35", "BUBBLE2"},     {"Image36", "BUBBLE3"},    {"Image37", "BUBBLE4"},
    {"Image38", "BUBBLE5"},     {"Image39", "BUBBLE6"},    {"Image41", "BUBBLEX"},
    {"Image28", "PREVIEW1"},    {"Image29", "PREVIEW2"},   {"Image30", "PREVIEW3"},
    {"Image31", "PREVIEW4"},    {"Image32", "PREVIEW5"},   {"Image33", "PREVIEW6"},
    {"Image42", "PREVIEWX"},    {"SpeedButton1", "BUTTONPLAY"},
    {"SpeedButton2", "BUTTONSETUP"}, {"Chart2", "CHARTBOARD"},  {"Chart1", "CHARTSCORES"},
    {"Chart3", "CHARTCLOCK"}};

// Value truncated toward zero, as the game's arithmetic on pixel places does.
Integer Trunc(double Value) { return static_cast<Integer>(Value); }

// Reports an exception through the application when one exists, without rethrowing, so the caller
// carries on.
void ShowProblem(const Exception& E) {
    if (Application != nullptr) Application->ShowException(E);
}

} // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {}

// GameView is cleared only while it still points at this window. The window owns
// BackgroundPicture.
TForm1::~TForm1() {
    if (GameView == this) GameView = nullptr;
    delete BackgroundPicture;
}

void TForm1::Publish(TPublisher<TForm1>& P) {
    ZEL_PUBLISH_METHOD(P, TForm1, FormCreate);
    ZEL_PUBLISH_METHOD(P, TForm1, FormClose);
    ZEL_PUBLISH_METHOD(P, TForm1, FormKeyDown);
    ZEL_PUBLISH_METHOD(P, TForm1, FormKeyUp);
    ZEL_PUBLISH_METHOD(P, TForm1, ImageEndDrag);
    ZEL_PUBLISH_METHOD(P, TForm1, Image1MouseUp);
    ZEL_PUBLISH_METHOD(P, TForm1, Image23MouseDown);
    ZEL_PUBLISH_METHOD(P, TForm1, Image23MouseMove);
    ZEL_PUBLISH_METHOD(P, TForm1, Image23MouseUp);
    ZEL_PUBLISH_METHOD(P, TForm1, Chart2MouseDown);
    ZEL_PUBLISH_METHOD(P, TForm1, Chart2MouseMove);
    ZEL_PUBLISH_METHOD(P, TForm1, Chart2MouseUp);
    ZEL_PUBLISH_METHOD(P, TForm1, Image27MouseDown);
    ZEL_PUBLISH_METHOD(P, TForm1, Image27MouseMove);
    ZEL_PUBLISH_METHOD(P, TForm1, Image27MouseUp);
    ZEL_PUBLISH_METHOD(P, TForm1, SpeedButton1Click);
    ZEL_PUBLISH_METHOD(P, TForm1, SpeedButton2Click);
    ZEL_PUBLISH_METHOD(P, TForm1, SpeedButton3Click);
    ZEL_PUBLISH_METHOD(P, TForm1, SpeedButton4Click);
    ZEL_PUBLISH_METHOD(P, TForm1, Label7Click);
    ZEL_PUBLISH_METHOD(P, TForm1, Animate1Start);
    ZEL_PUBLISH_METHOD(P, TForm1, Animate1Stop);
    ZEL_PUBLISH_METHOD(P, TForm1, MediaPlayer1Notify);
    ZEL_PUBLISH_METHOD(P, TForm1, Timer1Timer);
    ZEL_PUBLISH_METHOD(P, TForm1, Timer2Timer);
    ZEL_PUBLISH_METHOD(P, TForm1, Timer3Timer);
}

// Runs after the layout has been read: it fills the Image and Label arrays by component name
// (Image1 to Image50, Label1 to Label12) and the named fields, then loads the layout art. A
// component of another class leaves its slot null, because dynamic_cast yields null for it.
void TForm1::Loaded() {
    TForm::Loaded();
    for (Integer I = 1; I <= 50; ++I)
        Image[I] = dynamic_cast<TImage*>(FindComponent("Image" + IntToStr(I)));
    for (Integer I = 1; I <= 12; ++I)
        Label[I] = dynamic_cast<TLabel*>(FindComponent("Label" + IntToStr(I)));
    // The target type is taken from the field reference itself, so one lambda serves fields of
    // every control type.
    auto Find = [this](const char* Name, auto*& Field) {
        Field = dynamic_cast<std::remove_reference_t<decltype(Field)>>(FindComponent(Name));
    };
    Find("Panel1", Panel1);
    Find("Panel2", Panel2);
    Find("Panel3", Panel3);
    Find("Chart1", Chart1);
    Find("Chart2", Chart2);
    Find("Chart3", Chart3);
    Find("Series1", Series1);
    Find("Series2", Series2);
    Find("SpeedButton1", SpeedButton1);
    Find("SpeedButton2", SpeedButton2);
    Find("SpeedButton3", SpeedButton3);
    Find("SpeedButton4", SpeedButton4);
    Find("SpeedButton5", SpeedButton5);
    Find("ProgressBar1", ProgressBar1);
    Find("MediaPlayer1", MediaPlayer1);
    Find("Animate1", Animate1);
    Find("Timer1", Timer1);
    Find("Timer2", Timer2);
    Find("Timer3", Timer3);
    LoadLayoutArt(this, MainArt, sizeof(MainArt) / sizeof(MainArt[0]));
}

// ---- Creation -------------------------------------------------------------------------------

void TForm1::FormCreate(TObject*) {
    GameView = this;
    // The cell controls, the bubble and preview art and the preview controls.
    for (Integer X = 1; X <= 5; ++X)
        for (Integer Y = 1; Y <= 5; ++Y) {
            // Cells are numbered by column X and row Y from 1; Image2 to Image26 run row by row,
            // so cell (3,2) is Image[2 + 2 + 5] = Image9, placed 136 px right of and 68 px below
            // Image2.
            HomeImage[X][Y] = Image[2 + (X - 1) + 5 * (Y - 1)];
            CellLeft[X][Y] = static_cast<SmallInt>(Image[2]->GetLeft() + 68 * (X - 1));
            CellTop[X][Y] = static_cast<SmallInt>(Image[2]->GetTop() + 68 * (Y - 1));
        }
    // Index K is a bubble kind: entries 0 to 5 are Image34 to Image39 and entry 6 is Image41, in
    // the same order as the previews (Image28 to Image33, then Image42).
    const Integer BubbleArt[7] = {34, 35, 36, 37, 38, 39, 41};
    const Integer PreviewArt[7] = {28, 29, 30, 31, 32, 33, 42};
    for (Integer K = 0; K < 7; ++K) {
        BubblePicture[K] = Image[BubbleArt[K]]->GetPicture()->GetBitmap();
        PreviewPicture[K] = Image[PreviewArt[K]]->GetPicture()->GetBitmap();
    }
    const Integer Previews[5] = {40, 45, 46, 47, 48};
    for (Integer K = 0; K < 5; ++K) PreviewImage[K] = Image[Previews[K]];

    // Owned by the window and freed in the destructor; LoadBackground loads files into it and
    // copies it into Image1.
    BackgroundPicture = new TPicture();
    // The hourglass covers the file reads below and is reset once the first track has been opened.
    Screen->SetCursor(crHourGlass);
    // A missing or broken clip only means no bonus animation; the bonus still pays.
    try {
        Animate1->SetFileName("pic\\girlball.avi");
    } catch (const Exception&) {
    }

    // ApplyPanelPlaces and the background choice below use the panel places and Difficulty that
    // ReadSettings stores, so the read comes first.
    ReadSettings();
    ApplyPanelPlaces();

    SeedGameRandom();
    DealBoard();
    SuggestColour();

    LoadBackground(PictureList[ValidDifficulty()][1]);

    // Without its first track the game starts all the same, only without music.
    OpenFirstTrack(MediaPlayer1);

    Screen->SetCursor(crDefault);

    // The clock pie needs exactly these two slices to exist: Timer1Timer overwrites them with the
    // seconds left and the seconds gone in the current minute.
    Series2->AddY(1.0, "", clDefault);
    Series2->AddY(59.0, "", clDefault);

    // Done once; the Timer2 poll then reads only the first reader.
    CreateJoystickReaders();

    SpeedButton3->SetCaption("&Clear");
    SpeedButton3->SetHint(" Clear all records..");
    Chart1->GetTitle()->GetText()->SetText("Highest scores");
    Chart1->GetBottomAxis()->GetAxisTitle()->SetCaption("Players");
    SpeedButton1->SetHint(" This is for Continue get Scores and see nice Picture..");
    SpeedButton2->SetHint(" This is for game SetUp..");
    Animate1->SetHint(" Very nice work!");
    Chart3->SetHint(" This is Timer.");
    SpeedButton4->SetHint(" Close..");
    SpeedButton5->SetHint(" About..");
    Label[5]->SetHint(" This is very intelligent sentence..");
    ProgressBar1->SetHint(" Time left..");
    Chart1->SetHint(" This is Highest scores!");
    Label[10]->SetHint(" This is Your Level..");
    Label[11]->SetHint(" This is Your Score..");
    Label[12]->SetHint(" This is Your Cherry..");
    for (Integer N : {48, 47, 46, 45, 40}) Image[N]->SetHint("  Sugested color..");
    // The layout's proverb font height is kept so that ShowProverb can return to the full size
    // after a shrunk proverb.
    FProverbFontHeight = Label[5]->GetFont()->GetHeight();
}

// Difficulty clamped to 0..2 so that it can index Config.Records and PictureList.
Integer TForm1::ValidDifficulty() const { return Difficulty >= 0 && Difficulty <= 2 ? Difficulty : 0; }

void TForm1::ApplyPanelPlaces() {
    struct {
        TPanel* Panel;
        Integer Top, Left;
    } Places[3] = {{Panel1, Config.ClockPanelTop, Config.ClockPanelLeft},
                   {Panel3, Config.BoardPanelTop, Config.BoardPanelLeft},
                   {Panel2, Config.ScorePanelTop, Config.ScorePanelLeft}};
    // The places in Config stay as read: only the panels move.
    for (auto& P : Places)
        if (PanelPlaceOnScreen(P.Top, P.Left, P.Panel->GetWidth(), P.Panel->GetHeight(),
                               Screen->GetWidth(), Screen->GetHeight())) {
            P.Panel->SetTop(P.Top);
            P.Panel->SetLeft(P.Left);
        }
}

// When the load throws, the assignment is skipped and Image1 keeps the picture it had.
void TForm1::LoadBackground(const char* FileName) {
    try {
        BackgroundPicture->LoadFromFile(FileName);
        Image[1]->GetPicture()->Assign(BackgroundPicture);
        Image[1]->Repaint();
    } catch (const Exception& E) {
        // Each picture that cannot be shown is reported once; the game goes on.
        for (const String& Name : FReportedPictures)
            if (Name == FileName) return;
        FReportedPictures.push_back(FileName);
        ShowProblem(E);
    }
}

// ---- The records chart ----------------------------------------------------------------------

void TForm1::BuildRecordBars() {
    // Bars are added from the lowest record (index 5) up to the best, followed by the player's bar
    // at 0 points, so the player's bar is always index 6, as WriteScore expects.
    const TRecordEntry* Table = Config.Records[ValidDifficulty()];
    for (Integer I = 5; I >= 0; --I)
        Series1->AddBar(Table[I].Points, RecordNick(Table[I]), clDefault);
    Series1->AddBar(0, String(PlayerNick, strnlen(PlayerNick, 3)), clDefault);
    // One above the highest bar: WriteScore colours bars from this value up, so only a score that
    // beats every record turns purple.
    BestScore = static_cast<Single>(Series1->MaxYValue() + 1);
}

// Clears the table in Config and the matching record bars in place; the player's bar (index 6) is
// left alone, and the change reaches the file only when FormClose saves.
void TForm1::SpeedButton3Click(TObject*) {
    TRecordEntry* Table = Config.Records[ValidDifficulty()];
    for (Integer I = 5; I >= 0; --I) {
        Table[I].Points = 0;
        Table[I].Nick[0] = 0;
        if (I < Series1->Count()) Series1->YValues()->Value[I] = 0;
    }
    Series1->YValues()->Modified = true;
    Chart1->Refresh();
}

// ---- Views ------------------------------------------------------------------------------------

void TForm1::ShowPreviews(bool Show) {
    // All five are hidden first, then only as many as MinRun (at most five) take Show, so a
    // shorter run leaves the rest hidden.
    for (TImage* P : PreviewImage) P->SetVisible(false);
    for (Integer I = 0; I < MinRun && I < 5; ++I) PreviewImage[I]->SetVisible(Show);
}

void TForm1::SetPreviewPicture(TBitmap* Picture) {
    for (TImage* P : PreviewImage) P->GetPicture()->Assign(Picture);
}

void TForm1::SetClockRunning(bool Running) { Timer1->SetEnabled(Running); }

// GameViewNext decides which view this call shows: non-zero shows the board, labels and clocks,
// zero hides them so the background picture shows. The flag flips at the end, so successive calls
// alternate.
void TForm1::ToggleGameView() {
    const bool F = GameViewNext != 0;
    SpeedButton2->SetVisible(F);
    const String LevelText = Format("Level %d", {Level});
    Label[10]->SetCaption(LevelText);
    Label[9]->SetCaption(LevelText);
    Label[1]->SetCaption(LevelText);
    Label[4]->SetCaption(IntToStr(Score));
    Label[11]->SetCaption(IntToStr(Score));
    // The scores and clock panels also need their Config switch; the board, the labels and Panel3
    // follow the view alone.
    const bool Scores = F && Config.ShowScores;
    Image[27]->SetVisible(Scores);
    Chart1->SetVisible(Scores);
    Panel2->SetVisible(Scores);
    const bool Clock = F && Config.ShowClock;
    Image[43]->SetVisible(Clock);
    Chart3->SetVisible(Clock);
    Panel1->SetVisible(Clock);
    Chart2->SetVisible(F);
    ShowPreviews(Config.ShowSuggestions ? F : false);
    for (TControl* C : std::initializer_list<TControl*>{Label[4], Label[11], Label[10], Label[9],
                                                         Label[1], Label[6], Label[12], Panel3})
        C->SetVisible(F);
    // The play clock runs only while the board shows, so the picture view pauses play time.
    SetClockRunning(F);
    GameViewNext = F ? 0 : 1;
}

void TForm1::SpeedButton1Click(TObject*) { ToggleGameView(); }

void TForm1::SpeedButton2Click(TObject*) { Form2->Show(); }

void TForm1::SpeedButton4Click(TObject*) { Close(); }

void TForm1::Label7Click(TObject*) { Form7->Show(); }

// ---- Moves ------------------------------------------------------------------------------------

void TForm1::ImageEndDrag(TObject* Sender, TObject*, Integer, Integer) {
    auto* Control = dynamic_cast<TImage*>(Sender);
    if (Control == nullptr) return;
    // A click that arrives while another move runs (started by a key or the joystick) is
    // refused: the board takes no clicks during any move.
    if (FBusyDepth > 0) return;
    // The chart is disabled for the whole click and enabled again when the click throws, so an
    // exception does not leave the board refusing clicks.
    Chart2->SetEnabled(false);
    try {
        ImageClick(Control);
    } catch (...) {
        Chart2->SetEnabled(true);
        throw;
    }
    Chart2->SetEnabled(true);
}

// Finds the cell whose control stands where the clicked control stands, scanning from (5,5)
// backwards; ClickCell returning true stops the scan. Position is compared rather than identity
// because SlideBubble swaps controls between cells. Clicking resets the idle count and starts the
// clock.
void TForm1::ImageClick(TImage* Control) {
    IdleSeconds = 0;
    SetClockRunning(true);
    SetBusy(true);
    try {
        bool Stop = false;
        for (Integer X = 5; X >= 1 && !Stop; --X)
            for (Integer Y = 5; Y >= 1 && !Stop; --Y) {
                TImage* C = CellImage[X][Y];
                if (C != nullptr && C->GetTop() == Control->GetTop() &&
                    C->GetLeft() == Control->GetLeft())
                    Stop = ClickCell(X, Y);
            }
    } catch (...) {
        SetBusy(false);
        throw;
    }
    SetBusy(false);
}

void TForm1::RunDirectionMove(TMoveDirection Direction) { DirectionMove(Direction); }

// A depth rather than a flag, so nested moves keep the hourglass until the outermost one ends; an
// unmatched release clamps it at zero.
void TForm1::SetBusy(bool Busy) {
    FBusyDepth += Busy ? 1 : -1;
    if (FBusyDepth < 0) FBusyDepth = 0;
    const bool Running = FBusyDepth > 0;
    Screen->SetCursor(Running ? crHourGlass : crDefault);
    // No click reaches the board while any move runs; the mouse path restores the chart
    // itself when its own move ends.
    if (Chart2 != nullptr && Running) Chart2->SetEnabled(false);
    if (Chart2 != nullptr && !Running) Chart2->SetEnabled(true);
}

void TForm1::WriteScore(bool Recolour) {
    // The player's bar exists from the intro's close on; until then only the labels change.
    const bool HasPlayerBar = Series1 != nullptr && Series1->Count() >= 7;
    if (HasPlayerBar) Series1->YValues()->Value[6] = Score;
    Label[4]->SetCaption(IntToStr(Score));
    Label[11]->SetCaption(IntToStr(Score));
    if (Recolour && HasPlayerBar)
        Series1->ColorRange(Series1->YValues(), BestScore, Series1->MaxYValue(), clPurple);
}

void TForm1::MarkScoreStatisticsStale() {
    if (Series1 != nullptr) Series1->YValues()->Modified = true;
}

void TForm1::PlaySound(const char* FileName) { PlaySoundEffect(FileName); }

// The wait is narrowed to SmallInt, so it must stay at or below 32767 ms.
void TForm1::Wait(Integer Milliseconds) { Delay(static_cast<SmallInt>(Milliseconds), 1); }

namespace {
void GiveBubble(TImage* C, Integer K) {
    C->GetPicture()->Assign(BubblePicture[K]);
    TBitmap* B = C->GetPicture()->GetBitmap();
    // White pixels become transparent, so the background shows around the bubble.
    B->SetTransparentColor(0xFFFFFF);
    B->SetTransparent(true);
}
} // namespace

// Puts the cell's home control back on its grid place (a slide may have moved it elsewhere) at its
// current size, then makes it the cell's control again.
void TForm1::DealCell(Integer X, Integer Y, Integer K) {
    TImage* C = HomeImage[X][Y];
    C->SetBounds(CellLeft[X][Y], CellTop[X][Y], C->GetWidth(), C->GetHeight());
    C->SetStretch(true);
    GiveBubble(C, K);
    CellImage[X][Y] = C;
}

// Moves the bubble at (X,Y) onto cell (HX,HY) along the axis with the larger offset, in four 40 ms
// steps of a fifth of the distance and then a snap; equal offsets move horizontally. With CellLeft
// 200 and DX 68 the lefts are 186, 172, 159, 145, then 132. The swap then makes each cell name the
// control now standing on it.
void TForm1::SlideBubble(Integer X, Integer Y, Integer HX, Integer HY) {
    TImage* C = CellImage[X][Y];
    const Single DY = static_cast<Single>(C->GetTop() - CellTop[HX][HY]);
    const Single DX = static_cast<Single>(C->GetLeft() - CellLeft[HX][HY]);
    const bool Horizontal = std::abs(Trunc(DY)) <= std::abs(Trunc(DX));
    for (Integer K = 1; K <= 4; ++K) {
        if (Horizontal)
            C->SetLeft(Trunc(CellLeft[X][Y] - 0.2 * DX * K));
        else
            C->SetTop(Trunc(CellTop[X][Y] - 0.2 * DY * K));
        C->Repaint();
        Delay(40, 1);
    }
    if (Horizontal)
        C->SetLeft(CellLeft[HX][HY]);
    else
        C->SetTop(CellTop[HX][HY]);
    std::swap(CellImage[X][Y], CellImage[HX][HY]);
}

// The sizes are 51, 38, 25 and 12 px, then 5 px, with the top-left corner fixed, so the bubble
// shrinks toward that corner.
void TForm1::ShrinkCell(Integer X, Integer Y) {
    TImage* C = CellImage[X][Y];
    for (Integer K = 1; K <= 4; ++K) {
        const Integer Size = Trunc(64 - 12.8 * K);
        C->SetBounds(C->GetLeft(), C->GetTop(), Size, Size);
        C->Repaint();
        Delay(40, 1);
    }
    C->SetBounds(C->GetLeft(), C->GetTop(), 5, 5);
}

void TForm1::SetCellPicture(Integer X, Integer Y, Integer K) { GiveBubble(CellImage[X][Y], K); }

// The reverse of ShrinkCell: 17, 30, 43 and 56 px, then the full 64 px.
void TForm1::GrowCell(Integer X, Integer Y) {
    TImage* C = CellImage[X][Y];
    for (Integer K = 1; K <= 4; ++K) {
        const Integer Size = Trunc(12.8 * K + 5);
        C->SetBounds(C->GetLeft(), C->GetTop(), Size, Size);
        C->Repaint();
        Delay(40, 1);
    }
    C->SetBounds(C->GetLeft(), C->GetTop(), 64, 64);
    C->Repaint();
}

// With Show false the old hint text stays but is not shown.
void TForm1::SetCellHint(Integer X, Integer Y, bool Show, const char* Text) {
    TImage* C = CellImage[X][Y];
    C->SetShowHint(Show);
    if (Show) C->SetHint(Text);
}

void TForm1::ShowSuggestion(Integer K) { SetPreviewPicture(PreviewPicture[K]); }

// ---- Bonus, cherries, proverbs --------------------------------------------------------------

void TForm1::StartBonusAnimation() {
    // Without its clip (missing or broken) the bonus is paid at once.
    if (!Animate1->GetOpen()) {
        Animate1Start(Animate1);
        BonusFinished();
        return;
    }
    Image[44]->SetVisible(true);
    Animate1->SetVisible(true);
    // When starting the clip throws, the start and stop handlers are run directly, so the labels
    // clear, the frame hides and BonusFinished still runs once.
    try {
        Animate1->SetActive(true);
    } catch (const Exception&) {
        Animate1Start(Animate1);
        Animate1Stop(Animate1);
    }
}

void TForm1::Animate1Start(TObject*) {
    Label[8]->SetCaption("");
    Label[7]->SetCaption("");
    Label[5]->SetCaption("");
}

// Runs when the clip ends, or directly from StartBonusAnimation; it hides the clip and its frame,
// then lets the game pay the bonus.
void TForm1::Animate1Stop(TObject*) {
    Animate1->SetVisible(false);
    Image[44]->SetVisible(false);
    BonusFinished();
}

void TForm1::ShowProverb(const String& Text) {
    // A proverb wider than its label is drawn in the largest font that fits it whole on the
    // one line, centred on the line's place; the three copies keep one font.
    TBitmap Measure;
    TCanvas* C = Measure.GetCanvas();
    C->GetFont()->Assign(Label[5]->GetFont());
    // Negative font heights give the character height, hence the abs; 35 is taken only when no
    // height was stored at creation.
    const Integer Full = std::abs(FProverbFontHeight != 0 ? FProverbFontHeight : 35);
    const Integer Room = Label[5]->GetWidth();
    Integer Size = Full;
    // Each pass tries one pixel smaller, down to 8, and a text that fits at no larger size is
    // drawn at 8. For example, a full size of 35 and a text that first fits at 28 gives height -28
    // on all three labels.
    for (; Size > 8; --Size) {
        C->GetFont()->SetHeight(-Size);
        if (C->TextWidth(Text) <= Room) break;
    }
    for (Integer N : {8, 7, 5}) {
        Label[N]->GetFont()->SetHeight(-Size);
        Label[N]->SetLayout(tlCenter);
        Label[N]->SetVisible(true);
        Label[N]->SetCaption(Text);
    }
}

void TForm1::ShowCherryPicture(bool Show) { Image[49]->SetVisible(Show); }

void TForm1::ShowCherries() {
    Label[6]->SetCaption(IntToStr(Cherries));
    Label[12]->SetCaption(IntToStr(Cherries));
}

// ---- Levels and the record fanfare ----------------------------------------------------------

void TForm1::ShowLevelUp(bool RemovedAny) {
    // LevelPicture wraps the level over the difficulty's list, so levels past the last picture
    // start again at its first.
    LoadBackground(LevelPicture(Difficulty, Level));
    Label[10]->SetVisible(RemovedAny);
    Label[9]->SetVisible(RemovedAny);
    Label[1]->SetCaption(Format("Level %d", {Level}));
    Delay(1100, 1);
    if (Config.PictureOnLevelUp) ToggleGameView();
    PlaySound("varpelis.wav");
}

// Six 777 ms steps alternate the records chart between 3D and orthogonal, ending orthogonal at I =
// 5; the fanfare holds the window for about 4.7 s.
void TForm1::PlayRecordFanfare() {
    PlaySound("Trumpet1.wav");
    for (Integer I = 0; I < 6; ++I) {
        Chart1->GetView3DOptions()->SetOrthogonal(I % 2 == 1);
        Delay(777, 1);
    }
}

// ---- Clock ----------------------------------------------------------------------------------

void TForm1::Timer1Timer(TObject*) {
    ++IdleSeconds;
    // More than 60 ticks without a click stop the clock and open the pause window (ImageClick
    // resets IdleSeconds); a tick while that window still shows closes it.
    if (IdleSeconds > 60) {
        IdleSeconds = 0;
        SetClockRunning(false);
        Form6->Show();
    } else if (Form6->GetVisible()) {
        Form6->Close();
    }
    // The clock shows SecondsLeft before it is decreased, and the warning sound plays on each tick
    // once fewer than 60 seconds remain.
    Label[2]->SetCaption(FormatClock(SecondsLeft));
    --SecondsLeft;
    if (SecondsLeft < 60) PlaySound("sek.wav");
    if (SecondsLeft > 0) {
        ++SecondOfMinute;
        // On every 60th tick the bar shows MinutesLeft and MinRun × 5 points are taken from the
        // score, for example 15 points with MinRun 3; the player's bar is recoloured.
        if (SecondOfMinute == 60) {
            SecondOfMinute = 0;
            ProgressBar1->SetPosition(MinutesLeft);
            ProgressBar1->SetHint(Format(" Time left for playing %d min. ", {MinutesLeft}));
            PlaySound("spawn.wav");
            Score -= MinRun * 5;
            WriteScore(true);
        }
        TChartValueList* Pie = Series2->YValues();
        // The guard covers a pie without its two slices; at second 15 the slices become 45 and 15.
        if (Pie->Count() >= 2) {
            Pie->Value[0] = 60 - SecondOfMinute;
            Pie->Value[1] = SecondOfMinute;
            Pie->Modified = true;
        }
        Chart3->Refresh();
        return;
    }
    // The play time is over: only the time-over window's yes goes on, and it ends the game.
    PlaySound("end.wav");
    Form5->Show();
    SetClockRunning(false);
    while (DialogAnswer == 0) Delay(40, 1);
    // After the wait returns, the counters take a fresh game's values, score 0, level 1 and the
    // full PlaySeconds (600 gives 10 minutes), and the clock restarts.
    SecondOfMinute = 0;
    Score = 0;
    DialogAnswer = 0;
    SecondsLeft = static_cast<SmallInt>(PlaySeconds);
    MinutesLeft = static_cast<SmallInt>(PlaySeconds / 60);
    Level = 1;
    ProgressBar1->SetPosition(MinutesLeft);
    WriteScore(false);
    SetClockRunning(true);
}

// ---- Music ----------------------------------------------------------------------------------

void TForm1::MediaPlayer1Notify(TObject*) { MusicNotify(MediaPlayer1); }

// ---- Keys, background clicks, joystick ----------------------------------------------------

void TForm1::FormKeyDown(TObject*, Word& Key, TShiftState) {
    // The key is ignored while one is held (arrows set KeyHeld, key up clears it), without key
    // preview, or while the hourglass marks a running move, so holding an arrow makes one move.
    if (KeyHeld || !GetKeyPreview() || Screen->GetCursor() == crHourGlass) return;
    // In the picture view any key first brings back the board and does nothing else.
    if (!Chart2->GetVisible()) {
        ToggleGameView();
        return;
    }
    switch (Key) {
    case VK_ESCAPE:
        Close();
        break;
    case VK_DOWN:
        KeyHeld = 1;
        RunDirectionMove(mdDown);
        break;
    case VK_UP:
        KeyHeld = 1;
        RunDirectionMove(mdUp);
        break;
    case VK_RIGHT:
        KeyHeld = 1;
        RunDirectionMove(mdRight);
        break;
    case VK_LEFT:
        KeyHeld = 1;
        RunDirectionMove(mdLeft);
        break;
    case VK_F1:
        Form7->Show();
        break;
    case VK_F2:
        Form2->Show();
        break;
    default:
        // Any other key switches the view.
        ToggleGameView();
    }
}

void TForm1::FormKeyUp(TObject*, Word&, TShiftState) { KeyHeld = 0; }

// A right click on the background pauses (clock off, pause window shown); a left click switches
// the view.
void TForm1::Image1MouseUp(TObject*, TMouseButton Button, TShiftState, Integer, Integer) {
    if (KeyHeld || !GetKeyPreview()) return;
    if (Button == mbRight) {
        SetClockRunning(false);
        Form6->Show();
    } else if (Button == mbLeft) {
        ToggleGameView();
    }
}

// The actions are built on every tick; busy is the same hourglass test that the keys use.
void TForm1::Timer2Timer(TObject*) {
    TJoystickActions Actions;
    Actions.Busy = [] { return Screen->GetCursor() == crHourGlass; };
    Actions.ToggleView = [this] { ToggleGameView(); };
    Actions.CloseGame = [this] { Close(); };
    Actions.Move = [this](TMoveDirection D) { RunDirectionMove(D); };
    PollJoystick(Actions);
}

// ---- Panel dragging -------------------------------------------------------------------------

void TForm1::PanelMouseDown(TPanel*, Integer Slot, TMouseButton Button, Integer X, Integer Y) {
    // PanelDragPos holds two slots per panel, X then Y: 0 for Panel1, 2 for Panel3, 4 for Panel2.
    // A press keeps the grab point inside the control, a release keeps the panel's final left and
    // top for FormClose to save. One PanelDragging flag serves all three panels.
    if (Button != mbLeft) return;
    PanelDragPos[Slot] = X;
    PanelDragPos[Slot + 1] = Y;
    PanelDragging = 1;
}

void TForm1::PanelMouseMove(TPanel* Panel, Integer Slot, Integer X, Integer Y) {
    if (!PanelDragging) return;
    // The panel moves by the mouse's offset from the grab point; X and Y are relative to the
    // control, which moves with the panel, so the grabbed point stays under the cursor.
    Panel->SetBounds(Panel->GetLeft() + X - PanelDragPos[Slot],
                     Panel->GetTop() + Y - PanelDragPos[Slot + 1], Panel->GetWidth(),
                     Panel->GetHeight());
}

void TForm1::PanelMouseUp(TPanel* Panel, Integer Slot, TMouseButton Button) {
    if (Button != mbLeft) return;
    PanelDragPos[Slot] = Panel->GetLeft();
    PanelDragPos[Slot + 1] = Panel->GetTop();
    PanelDragging = 0;
}

void TForm1::Image23MouseDown(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
    PanelMouseDown(Panel1, 0, Button, X, Y);
}
void TForm1::Image23MouseMove(TObject*, TShiftState, Integer X, Integer Y) {
    PanelMouseMove(Panel1, 0, X, Y);
}
void TForm1::Image23MouseUp(TObject*, TMouseButton Button, TShiftState, Integer, Integer) {
    PanelMouseUp(Panel1, 0, Button);
}
void TForm1::Chart2MouseDown(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
    PanelMouseDown(Panel3, 2, Button, X, Y);
}
void TForm1::Chart2MouseMove(TObject*, TShiftState, Integer X, Integer Y) {
    PanelMouseMove(Panel3, 2, X, Y);
}
void TForm1::Chart2MouseUp(TObject*, TMouseButton Button, TShiftState, Integer, Integer) {
    PanelMouseUp(Panel3, 2, Button);
}
void TForm1::Image27MouseDown(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
    PanelMouseDown(Panel2, 4, Button, X, Y);
}
void TForm1::Image27MouseMove(TObject*, TShiftState, Integer X, Integer Y) {
    PanelMouseMove(Panel2, 4, X, Y);
}
void TForm1::Image27MouseUp(TObject*, TMouseButton Button, TShiftState, Integer, Integer) {
    PanelMouseUp(Panel2, 4, Button);
}

// ---- Flake ------------------------------------------------------------------------------------

void TForm1::Timer3Timer(TObject*) {
    TImage* Flake = Image[50];
    TImage* Back = Image[1];
    const SmallInt Down = static_cast<SmallInt>((GameRandom(9) + FFlakeDown + FFlakeDownPrev) / 3);
    const SmallInt Side =
        static_cast<SmallInt>((GameRandom(19) + FFlakeSide + FFlakeSidePrev - 9) / 3);
    // The previous and current steps are set to the same value, so each new step is (random + 2 ×
    // previous step) / 3, which smooths the drift; the sideways random is shifted by 9 so that it
    // can go either way.
    FFlakeDownPrev = FFlakeDown = Down;
    FFlakeSidePrev = FFlakeSide = Side;
    // A flake within 20 px of the bottom, or within 10 px of either side, restarts 16 px from the
    // top at a random left at least 10 px from the edge.
    if (Flake->GetTop() > Back->GetHeight() - 20 || Flake->GetLeft() < 10 ||
        Back->GetWidth() - Flake->GetLeft() < 10)
        Flake->SetBounds(10 + GameRandom(Back->GetWidth() - 20), 16, Flake->GetWidth(),
                         Flake->GetHeight());
    Flake->SetBounds(Flake->GetLeft() + Side, Flake->GetTop() + Down, Flake->GetWidth(),
                     Flake->GetHeight());
}

// ---- The end of the game ------------------------------------------------------------------

void TForm1::FormClose(TObject*, TCloseAction& Action) {
    // A second close request while the question is up (a joystick button, a key) waits for
    // nothing: the first request takes the answer, so the score enters the table once.
    if (FInClose) {
        Action = caNone;
        return;
    }
    FInClose = true;
    try {
        // When an answer is already pending, such as the time-over window's, no question is asked.
        if (DialogAnswer == 0) {
            SetClockRunning(false);
            Form4->Show();
            PlaySound("exit.wav");
        }
        while (DialogAnswer == 0) Delay(40, 1);
    } catch (...) {
        FInClose = false;
        throw;
    }
    FInClose = false;
    // Any answer other than 1 cancels the close: the clock restarts and the answer is cleared for
    // the next question.
    if (DialogAnswer != 1) {
        Action = caNone;
        SetClockRunning(true);
        Show();
        DialogAnswer = 0;
        return;
    }
    EnterScoreIntoRecords();
    struct {
        Integer Slot;
        Integer *Top, *Left;
    } Slots[3] = {{0, &Config.ClockPanelTop, &Config.ClockPanelLeft},
                  {2, &Config.BoardPanelTop, &Config.BoardPanelLeft},
                  {4, &Config.ScorePanelTop, &Config.ScorePanelLeft}};
    // A slot whose left value is 0 or less leaves the stored place unchanged, so a panel dropped
    // exactly at the screen's left edge keeps its earlier stored place.
    for (auto& S : Slots)
        if (PanelDragPos[S.Slot] > 0) {
            *S.Top = PanelDragPos[S.Slot + 1];
            *S.Left = PanelDragPos[S.Slot];
        }
    // The game ends either way. The window is not freed here: this handler may run inside the
    // clock's time-over wait, which still uses it; the application frees it at its end.
    WriteSettings();
    Action = caHide;
}

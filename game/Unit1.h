#pragma once
// The main window: the board, the score, level and cherries, the suggestion previews, the
// records chart, the clock, the music, the joystick poll, the panels and the falling flake.
// It is the view the board's rules talk to.
#include "game/Board.h"
#include "platform/forms/Forms.h"

#include <vector>

class TImage;
class TLabel;
class TPanel;
class TSpeedButton;
class TProgressBar;
class TTimer;
class TPicture;
class TChart;
class TBarSeries;
class TPieSeries;
class TMediaPlayer;
class TAnimate;

class TForm1 : public TForm, public TGameView {
    ZEL_CLASS(TForm1, TForm)
public:
    explicit TForm1(TComponent* AOwner);
    ~TForm1() override;

    // Controls of the layout.
    TImage* Image[51] = {};
    TLabel* Label[13] = {};
    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TPanel* Panel3 = nullptr;
    TChart* Chart1 = nullptr;
    TChart* Chart2 = nullptr;
    TChart* Chart3 = nullptr;
    TBarSeries* Series1 = nullptr;
    TPieSeries* Series2 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TSpeedButton* SpeedButton3 = nullptr;
    TSpeedButton* SpeedButton4 = nullptr;
    TSpeedButton* SpeedButton5 = nullptr;
    TProgressBar* ProgressBar1 = nullptr;
    TMediaPlayer* MediaPlayer1 = nullptr;
    TAnimate* Animate1 = nullptr;
    TTimer* Timer1 = nullptr;
    TTimer* Timer2 = nullptr;
    TTimer* Timer3 = nullptr;

    // Handlers bound by the layout.
    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
    void ImageEndDrag(TObject* Sender, TObject* Target, Integer X, Integer Y);
    void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                       Integer Y);
    void Image23MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                          Integer Y);
    void Image23MouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
    void Image23MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                        Integer Y);
    void Chart2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                         Integer Y);
    void Chart2MouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
    void Chart2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                       Integer Y);
    void Image27MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                          Integer Y);
    void Image27MouseMove(TObject* Sender, TShiftState Shift, Integer X, Integer Y);
    void Image27MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, Integer X,
                        Integer Y);
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);
    void SpeedButton4Click(TObject* Sender);
    void Label7Click(TObject* Sender);
    void Animate1Start(TObject* Sender);
    void Animate1Stop(TObject* Sender);
    void MediaPlayer1Notify(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Timer2Timer(TObject* Sender);
    void Timer3Timer(TObject* Sender);

    // A mouse move: the clicked cell control's bubble slides into the hole next to it, or
    // an explode bubble explodes.
    void ImageClick(TImage* Control);
    // Switches between the board view and the picture view (GameViewNext says which).
    void ToggleGameView();
    // Hides all previews, then shows the first MinRun of them when Show is set.
    void ShowPreviews(bool Show);
    void SetPreviewPicture(TBitmap* Picture);
    // The records bars of the current difficulty and the player's bar; sets BestScore.
    void BuildRecordBars();
    // Loads a reward picture into the background. A picture that cannot be loaded is
    // reported once and the game goes on with the picture it had.
    void LoadBackground(const char* FileName);
    // Clock on or off.
    void SetClockRunning(bool Running);
    // The settings file's panel places applied at start: places outside the screen are
    // ignored, a panel that would stick out of the screen is moved onto it.
    void ApplyPanelPlaces();
    // Runs a direction move from the keys or the joystick.
    void RunDirectionMove(TMoveDirection Direction);
    // Difficulty, kept inside 0..2 for indexing.
    Integer ValidDifficulty() const;

    // TGameView.
    void SetBusy(bool Busy) override;
    void WriteScore(bool Recolour) override;
    void MarkScoreStatisticsStale() override;
    void PlaySound(const char* FileName) override;
    void Wait(Integer Milliseconds) override;
    void DealCell(Integer X, Integer Y, Integer K) override;
    void SlideBubble(Integer X, Integer Y, Integer HX, Integer HY) override;
    void ShrinkCell(Integer X, Integer Y) override;
    void SetCellPicture(Integer X, Integer Y, Integer K) override;
    void GrowCell(Integer X, Integer Y) override;
    void SetCellHint(Integer X, Integer Y, bool Show, const char* Text) override;
    void ShowSuggestion(Integer K) override;
    void StartBonusAnimation() override;
    void ShowProverb(const String& Text) override;
    void ShowCherryPicture(bool Show) override;
    void ShowCherries() override;
    void ShowLevelUp(bool RemovedAny) override;
    void PlayRecordFanfare() override;

    TPicture* BackgroundPicture = nullptr;

    static void Publish(TPublisher<TForm1>& P);

protected:
    void Loaded() override;

private:
    void PanelMouseDown(TPanel* Panel, Integer Slot, TMouseButton Button, Integer X, Integer Y);
    void PanelMouseMove(TPanel* Panel, Integer Slot, Integer X, Integer Y);
    void PanelMouseUp(TPanel* Panel, Integer Slot, TMouseButton Button);
    // Nesting depth of running moves: while above 0 the hourglass shows and the board takes
    // no clicks.
    Integer FBusyDepth = 0;
    // Reward pictures that could not be loaded; each is reported once.
    std::vector<String> FReportedPictures;
    // The close handler is waiting for its answer.
    bool FInClose = false;
    // The proverb labels' font height from the layout; a long proverb is drawn smaller.
    Integer FProverbFontHeight = 0;
    // Flake steps and their previous values.
    SmallInt FFlakeDown = 0, FFlakeDownPrev = 0, FFlakeSide = 0, FFlakeSidePrev = 0;
};

extern TForm1* Form1;

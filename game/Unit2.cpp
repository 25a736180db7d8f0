/*
 * Builds the set-up window and applies each setting straight to the shared Config and to the main
 * window's controls. Loaded binds the layout's controls by name and loads its art, then FormCreate
 * copies Config into the controls and sets the play time. Showing the window stops the main clock
 * and closing it starts the clock again, so play time does not run while settings are open. A
 * change of difficulty restarts the game state: score, level, time, previews, record bars and
 * background.
 */
#include "game/Unit2.h"
#include "chart/core/Chart.h"
#include "chart/series/bar/BarSeries.h"
#include "game/Art.h"
#include "game/GameState.h"
#include "game/Media.h"
#include "game/Music.h"
#include "game/Unit1.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ComCtrls.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include "platform/media/MPlayer.h"
#include "platform/rtl/SysUtils.h"

TForm2* Form2 = nullptr;

namespace {
const TArtEntry SetupArt[] = {{"Image1", "SETUPBACK"}, {"Chart1", "CHARTSETUP"}};

// Any difficulty outside 0..2 falls back to 0, so arrays indexed by it stay in bounds.
Integer ValidIndex(Integer I) { return I >= 0 && I <= 2 ? I : 0; }
} // namespace

// Sixty divided by one more than the difficulty gives the minutes, and times 60 gives seconds:
// difficulty 0 is 60*60 = 3600, 1 is 30*60 = 1800, 2 is 20*60 = 1200. An invalid difficulty counts
// as 0.
Integer PlaySecondsOf(Integer ADifficulty) { return 60 / (ValidIndex(ADifficulty) + 1) * 4 * 15; }

void TForm2::Publish(TPublisher<TForm2>& P) {
    ZEL_PUBLISH_METHOD(P, TForm2, FormCreate);
    ZEL_PUBLISH_METHOD(P, TForm2, FormShow);
    ZEL_PUBLISH_METHOD(P, TForm2, FormClose);
    ZEL_PUBLISH_METHOD(P, TForm2, FormKeyDown);
    ZEL_PUBLISH_METHOD(P, TForm2, SpeedButton1Click);
    ZEL_PUBLISH_METHOD(P, TForm2, CheckBox1Click);
    ZEL_PUBLISH_METHOD(P, TForm2, CheckBox2Click);
    ZEL_PUBLISH_METHOD(P, TForm2, CheckBox3Click);
    ZEL_PUBLISH_METHOD(P, TForm2, CheckBox4Click);
    ZEL_PUBLISH_METHOD(P, TForm2, CheckBox6Click);
    ZEL_PUBLISH_METHOD(P, TForm2, ComboBox1Change);
    ZEL_PUBLISH_METHOD(P, TForm2, ComboBox2Change);
}

void TForm2::Loaded() {
    TForm::Loaded();
    // Each field takes the named component if it exists and has the field's type; otherwise
    // dynamic_cast sets the field to null.
    auto Find = [this](const char* Name, auto*& Field) {
        Field = dynamic_cast<std::remove_reference_t<decltype(Field)>>(FindComponent(Name));
    };
    Find("Image1", Image1);
    Find("Chart1", Chart1);
    Find("CheckBox1", CheckBox1);
    Find("CheckBox2", CheckBox2);
    Find("CheckBox3", CheckBox3);
    Find("CheckBox4", CheckBox4);
    Find("CheckBox6", CheckBox6);
    Find("ComboBox1", ComboBox1);
    Find("ComboBox2", ComboBox2);
    Find("SpeedButton1", SpeedButton1);
    // The count 2 matches the entries of SetupArt.
    LoadLayoutArt(this, SetupArt, 2);
}

void TForm2::FormCreate(TObject*) {
    CheckBox1->SetChecked(Config.SoundOn != 0);
    CheckBox2->SetChecked(Config.FlakeOn != 0);
    // The flake's timer and picture follow the saved switch here, because the check box's state
    // alone does not set them.
    Form1->Timer3->SetEnabled(Config.FlakeOn != 0);
    Form1->Image[50]->SetVisible(Config.FlakeOn != 0);
    // With music on, the check box's handler starts the open track here.
    CheckBox3->SetChecked(Config.MusicOn != 0);
    // The panel switches take their state before their handlers are attached, so creation
    // does not show or hide the panels.
    CheckBox4->SetChecked(Config.ShowScores != 0);
    CheckBox4->OnClick = TNotifyEvent::Method<&TForm2::CheckBox4Click>(this);
    CheckBox6->SetChecked(Config.ShowClock != 0);
    CheckBox6->OnClick = TNotifyEvent::Method<&TForm2::CheckBox6Click>(this);
    ComboBox1->SetItemIndex(ValidIndex(Config.Difficulty));
    ComboBox2->SetVisible(Config.MusicOn != 0);
    ComboBox2->SetItemIndex(ValidIndex(Config.MusicStyle));

    // The progress bar counts minutes: at difficulty 0 its maximum is 3600 / 60 = 60.
    PlaySeconds = PlaySecondsOf(Config.Difficulty);
    SecondsLeft = static_cast<SmallInt>(PlaySeconds);
    Form1->ProgressBar1->SetMax(PlaySeconds / 60);
    Form1->Label[3]->SetCaption(ComboBox1->GetText());
    // The clock stays off while the window is being built; FormClose turns it on.
    Form1->SetClockRunning(false);

    CheckBox1->SetCaption("Soun&d");
    CheckBox1->SetHint(" Enable or disable sound..");
    CheckBox3->SetCaption("&Music");
    CheckBox3->SetHint(" Enable or disable music..");
    CheckBox4->SetCaption("&Score");
    CheckBox4->SetHint(" Show or hide highest scores..");
    CheckBox6->SetCaption("&Clock");
    CheckBox6->SetHint(" Enable or hide on Clock..");
    CheckBox2->SetCaption("&Flake");
    CheckBox2->SetHint("  Enable or disable Flake..");
    ComboBox1->SetHint(" Select game dificulty..");
    ComboBox2->SetHint("  Select Music style.. ");
    SpeedButton1->SetCaption("O&K");
    SpeedButton1->SetHint("  Press for OK..");
    SetCaption("Set Up.. ");
}

// Opening set-up pauses the play clock and FormClose resumes it, so time spent in the settings is
// not counted.
void TForm2::FormShow(TObject*) { Form1->SetClockRunning(false); }

void TForm2::FormClose(TObject*, TCloseAction&) { Form1->SetClockRunning(true); }

// OK closes the window first, which restarts the clock through FormClose, and then switches the
// main window's view.
void TForm2::SpeedButton1Click(TObject*) {
    Close();
    Form1->ToggleGameView();
}

void TForm2::FormKeyDown(TObject*, Word& Key, TShiftState) {
    // Enter, Escape and F2 all act as the OK button.
    if (Key == VK_RETURN || Key == VK_ESCAPE || Key == VK_F2) SpeedButton1Click(this);
}

void TForm2::CheckBox1Click(TObject*) { Config.SoundOn = CheckBox1->GetChecked() ? 1 : 0; }

void TForm2::CheckBox3Click(TObject*) {
    const bool On = CheckBox3->GetChecked();
    ComboBox2->SetVisible(On);
    // The list of music styles is offered only while music is on.
    SwitchMusic(Form1->MediaPlayer1, On);
}

void TForm2::CheckBox2Click(TObject*) {
    Config.FlakeOn = CheckBox2->GetChecked() ? 1 : 0;
    Form1->Timer3->SetEnabled(Config.FlakeOn != 0);
    Form1->Image[50]->SetVisible(Config.FlakeOn != 0);
}

void TForm2::CheckBox4Click(TObject*) {
    Config.ShowScores = CheckBox4->GetChecked() ? 1 : 0;
    const bool On = Config.ShowScores != 0;
    Form1->Chart1->SetVisible(On);
    Form1->Image[27]->SetVisible(On);
    Form1->Panel2->SetVisible(On);
}

void TForm2::CheckBox6Click(TObject*) {
    Config.ShowClock = CheckBox6->GetChecked() ? 1 : 0;
    const bool On = Config.ShowClock != 0;
    Form1->Chart3->SetVisible(On);
    Form1->Image[43]->SetVisible(On);
    Form1->Panel1->SetVisible(On);
}

void TForm2::ComboBox1Change(TObject*) {
    // The list takes only its own entries; anything else keeps the difficulty as it is.
    const Integer D = ComboBox1->GetItemIndex();
    if (D < 0 || D > 2) return;
    Config.Difficulty = static_cast<SmallInt>(D);
    Difficulty = static_cast<SmallInt>(D);
    // MinRun is 3, 4 or 5 for difficulties 0..2, and ShowPreviews then shows that many suggestion
    // previews.
    MinRun = static_cast<SmallInt>(D + 3);
    Form1->ShowPreviews(true);
    Score = 0;
    SecondOfMinute = 0;
    // This gives the same time as PlaySecondsOf: with MinRun = D + 3, 60 / (MinRun - 2) * 60 is
    // 3600, 1800 or 1200 seconds. For D = 1 that is 30 minutes on the progress bar.
    PlaySeconds = 60 / (MinRun - 2) * 60;
    SecondsLeft = static_cast<SmallInt>(PlaySeconds);
    MinutesLeft = static_cast<SmallInt>(SecondsLeft / 60);
    Level = 1;
    Form1->ProgressBar1->SetMax(PlaySeconds / 60);
    Form1->ProgressBar1->SetPosition(MinutesLeft);
    TBarSeries* Bars = Form1->Series1;
    if (Bars->Count() >= 7) Bars->YValues()->Value[6] = 0;
    Form1->Label[3]->SetCaption(ComboBox1->GetText());
    Form1->ProgressBar1->SetHint(Format(" Time left for playing %d min. ", {MinutesLeft}));
    // The bars are rebuilt from the records of the new difficulty, and BuildRecordBars also sets
    // BestScore again.
    Bars->Clear();
    Form1->BuildRecordBars();
    // Row D of PictureList holds the pictures of this difficulty, and entry 1 becomes the
    // background.
    Form1->LoadBackground(PictureList[D][1]);
    Form1->Chart1->Repaint();
}

void TForm2::ComboBox2Change(TObject*) {
    // The list's selected index is passed on as the style.
    ChangeMusicStyle(Form1->MediaPlayer1, ComboBox2->GetItemIndex());
}

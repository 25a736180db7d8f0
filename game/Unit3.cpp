/*
 * Runs the intro window, where the player picks or types a nick of up to three letters while a
 * label slowly reveals a fixed text by trying random characters at each position. Loaded binds the
 * controls and fills the nick list from the current difficulty's records. FormActivate seeds the
 * random source and starts the timer, and each tick changes every unmatched character once until
 * all of them match. Closing the window stops the reveal and hands over to the main window: clock,
 * start button, keys, record bars and MinRun.
 */
#include "game/Unit3.h"
#include "chart/series/bar/BarSeries.h"
#include "game/Art.h"
#include "game/Delay.h"
#include "game/GameState.h"
#include "game/Media.h"
#include "game/Settings.h"
#include "game/Unit1.h"
#include "platform/forms/Buttons.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/StdCtrls.h"
#include <cstring>

TForm3* Form3 = nullptr;

// Every character lies between the space (32) and code 154, so the reveal reaches each one.
const char RevealTarget[27] = "Free ORBIX-3 by rrk4+kirsa";

namespace {
const TArtEntry IntroArt[] = {{"Image1", "INTROBACK"}, {"Image2", "INTROSMALL"}};
constexpr Integer RevealLength = 26;
constexpr Integer RevealCodes = 123;
} // namespace

// Keeps at most the first three characters. The array is zeroed first, so a shorter nick ends at
// its first zero byte.
void SetPlayerNick(const String& Text) {
    const size_t N = Text.size() < 3 ? Text.size() : 3;
    std::memset(PlayerNick, 0, sizeof(PlayerNick));
    std::memcpy(PlayerNick, Text.data(), N);
}

TForm3::TForm3(TComponent* AOwner) : TForm(AOwner) {
    // The shown text starts as 26 dashes with a terminator, and no code is marked as tried.
    std::memset(Shown, '-', RevealLength);
    Shown[RevealLength] = 0;
    std::memset(Tried, 0, sizeof(Tried));
}

void TForm3::Publish(TPublisher<TForm3>& P) {
    ZEL_PUBLISH_METHOD(P, TForm3, FormCreate);
    ZEL_PUBLISH_METHOD(P, TForm3, FormActivate);
    ZEL_PUBLISH_METHOD(P, TForm3, FormClose);
    ZEL_PUBLISH_METHOD(P, TForm3, FormKeyDown);
    ZEL_PUBLISH_METHOD(P, TForm3, Timer1Timer);
    ZEL_PUBLISH_METHOD(P, TForm3, ComboBox1Change);
    ZEL_PUBLISH_METHOD(P, TForm3, SpeedButton1Click);
}

void TForm3::Loaded() {
    TForm::Loaded();
    auto Find = [this](const char* Name, auto*& Field) {
        Field = dynamic_cast<std::remove_reference_t<decltype(Field)>>(FindComponent(Name));
    };
    Find("Panel1", Panel1);
    Find("Image1", Image1);
    Find("Image2", Image2);
    Find("Label1", Label1);
    Find("ComboBox1", ComboBox1);
    Find("SpeedButton1", SpeedButton1);
    Find("Timer1", Timer1);
    LoadLayoutArt(this, IntroArt, 2);
    // The record holders of the current difficulty, lowest first, and the player's nick.
    const TRecordEntry* Table = Config.Records[Difficulty >= 0 && Difficulty <= 2 ? Difficulty : 0];
    for (Integer I = 5; I >= 0; --I) ComboBox1->GetItems()->Add(RecordNick(Table[I]));
    // strnlen reads at most three characters, so a nick with no terminator among them is still cut
    // at three.
    ComboBox1->SetText(String(PlayerNick, strnlen(PlayerNick, 3)));
}

void TForm3::FormCreate(TObject*) {
    SpeedButton1->SetCaption("O&K");
    SpeedButton1->SetHint(" Press this Button for play..");
    ComboBox1->SetHint(" There please enter new or select old player nick name..");
    Label1->SetHint(" Decoding very high secret code, please wait... ");
    SetCaption("Done.");
}

void TForm3::FormActivate(TObject*) {
    // Tried is cleared on each activation but Shown is not, so characters that already match stay
    // matched.
    SeedGameRandom();
    std::memset(Tried, 0, sizeof(Tried));
    Timer1->SetEnabled(true);
}

bool TForm3::RevealDone() const { return std::memcmp(Shown, RevealTarget, RevealLength) == 0; }

void TForm3::Timer1Timer(TObject*) {
    Timer1->SetEnabled(false);
    bool Changed = false;
    // Each tick walks all 26 positions once, starting at RevealPos; because the position wraps
    // modulo 26, it ends the tick where it began.
    for (Integer Step = 0; Step < RevealLength; ++Step) {
        const Integer P = RevealPos;
        if (Shown[P] != RevealTarget[P]) {
            // Every code already tried here (the shown text was changed from outside): try
            // them all again rather than search forever.
            bool AllTried = true;
            for (bool T : Tried[P]) AllTried = AllTried && T;
            if (AllTried) std::memset(Tried[P], 0, sizeof(Tried[P]));
            Integer Code;
            // Draws again until it finds a code not yet tried at this position, so a wrong guess
            // is not repeated.
            do {
                Code = GameRandom(RevealCodes);
                Delay(0, 1);
            } while (Tried[P][Code]);
            Tried[P][Code] = true;
            Changed = true;
            // Code + 32 turns the tried index into a character code.
            Shown[P] = static_cast<char>(Code + 32);
        }
        RevealPos = (RevealPos + 1) % RevealLength;
    }
    Label1->SetCaption(String(Shown, RevealLength));
    Label1->Repaint();
    // If no position changed, every character already matches: the picture and the sound mark the
    // end, and the timer stays off.
    if (!Changed) {
        Image2->SetVisible(true);
        Image2->SetHint("Done.");
        Label1->SetHint("Done.");
        Repaint();
        PlaySoundEffect("cypt.wav");
    } else if (GetVisible()) {
        // Only while the intro is up: an OK pressed inside this tick ends the reveal.
        Timer1->SetEnabled(true);
    }
}

void TForm3::ComboBox1Change(TObject*) { SetPlayerNick(ComboBox1->GetText()); }

void TForm3::SpeedButton1Click(TObject*) { Close(); }

void TForm3::FormKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key == VK_RETURN) Close();
}

void TForm3::FormClose(TObject*, TCloseAction&) {
    Timer1->SetEnabled(false);
    Form1->SetClockRunning(true);
    Form1->SpeedButton1->SetVisible(true);
    Form1->SetKeyPreview(true);
    Form1->Series1->Clear();
    Form1->BuildRecordBars();
    const Integer D = Config.Difficulty >= 0 && Config.Difficulty <= 2 ? Config.Difficulty : 0;
    MinRun = static_cast<SmallInt>(D + 3);
}

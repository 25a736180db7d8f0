#pragma once
// The board's rules: the deal, moves, the run cascade and its scoring, respawns, the
// suggested colour, the bonus and the explode bubble. The rules change the game state; what
// the player sees and hears (animations, pictures, labels, sounds, waits) goes through the
// view, which the main window implements and the tests replace.
#include "platform/rtl/System.h"

class TGameView {
public:
    virtual ~TGameView() = default;
    // Hourglass cursor on or off.
    virtual void SetBusy(bool Busy) = 0;
    // The score's displays: the player's bar, the two labels and, when Recolour is set,
    // the purple colouring of bars that beat the best record.
    virtual void WriteScore(bool Recolour) = 0;
    // The player's bar has a new value: its largest value must be computed afresh.
    virtual void MarkScoreStatisticsStale() = 0;
    virtual void PlaySound(const char* FileName) = 0;
    // A pumping wait.
    virtual void Wait(Integer Milliseconds) = 0;
    // Places the control of cell (X, Y) at its home place with bubble K (0..6) (the deal).
    virtual void DealCell(Integer X, Integer Y, Integer K) = 0;
    // Slides the control of cell (X, Y) into the hole's home place and exchanges the two
    // cells' controls.
    virtual void SlideBubble(Integer X, Integer Y, Integer HX, Integer HY) = 0;
    // Shrinks the control of cell (X, Y) away.
    virtual void ShrinkCell(Integer X, Integer Y) = 0;
    // Gives cell (X, Y) the picture of bubble K (0..6) and grows it back.
    virtual void SetCellPicture(Integer X, Integer Y, Integer K) = 0;
    virtual void GrowCell(Integer X, Integer Y) = 0;
    // Hint of cell (X, Y)'s control: shown with Text, or switched off.
    virtual void SetCellHint(Integer X, Integer Y, bool Show, const char* Text) = 0;
    // The previews show bubble K (0..5).
    virtual void ShowSuggestion(Integer K) = 0;
    // Starts the bonus clip; the clip's stop calls BonusFinished.
    virtual void StartBonusAnimation() = 0;
    virtual void ShowProverb(const String& Text) = 0;
    virtual void ShowCherryPicture(bool Show) = 0;
    virtual void ShowCherries() = 0;
    // The level-up's pictures, texts, pause, view switch and sound for the new Level.
    virtual void ShowLevelUp(bool RemovedAny) = 0;
    // The new-record fanfare.
    virtual void PlayRecordFanfare() = 0;
};

// The view the rules talk to; set by the main window, or by a test.
extern TGameView* GameView;

enum TMoveDirection { mdDown, mdUp, mdRight, mdLeft };

// Fills the board: the border ring, 24 random bubbles drawn from the bottom-right cell
// backwards, and the hole at (5, 5).
void DealBoard();
// The first cell holding the hole, scanning columns and rows from 5 down to 1.
bool FindHole(Integer& HX, Integer& HY);
// The cell whose bubble a direction move would slide into the hole; false when the hole
// lies on the edge the move comes from, or when there is no hole.
bool DirectionSource(TMoveDirection Direction, Integer& X, Integer& Y, Integer& HX,
                     Integer& HY);
// A move by the arrow keys or the joystick.
void DirectionMove(TMoveDirection Direction);
// A click on the bubble of cell (X, Y): explodes an explode bubble; otherwise moves the
// bubble into the hole when the hole is one of its four neighbours. Returns true when the
// scan should stop (any cell but an explode bubble was found).
bool ClickCell(Integer X, Integer Y);
// The move itself: one point, the slide, the cascade, the bonus, the suggestion, the
// level-up or new-record test.
void MoveBubble(Integer X, Integer Y, Integer HX, Integer HY);
// One pass of the run search; true when it removed at least one cell.
bool FindAndRemoveRuns();
void ScoreAndShrink(Integer X, Integer Y, Integer RunLength);
void RespawnCell(Integer X, Integer Y);
// Chooses the suggested colour from the board and shows it.
void SuggestColour();
// The colour SuggestColour would choose, 0-based; -1 when no colour has more bubbles than
// the hole (only reachable with many explode bubbles).
Integer BestSuggestion();
// The stop of the bonus clip: points, proverb, cherry.
void BonusFinished();
void ExplodeBubble(Integer X, Integer Y);
// The end of a move: level-up, or else the new-record fanfare.
void LevelUpOrRecordTest(bool RemovedAny);
// True when the score has reached the next level.
bool LevelUpDue();

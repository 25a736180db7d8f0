/*
 * Carries out the board's rules on the shared Board array and score variables, sending every
 * visible effect through GameView. A move runs from DirectionMove or ClickCell into MoveBubble,
 * which slides the bubble and repeats FindAndRemoveRuns until a pass removes nothing. It then may
 * start the bonus, refreshes the suggestion and ends with the level-up or record test.
 */
#include "game/Board.h"
#include "game/GameState.h"
#include "game/Proverbs.h"
#include <cstring>

// Every rule calls through this pointer without checking it, so it must be set before the first
// deal or move.
TGameView* GameView = nullptr;

namespace {

// Shows the hourglass for the life of a move and puts the normal cursor back however the
// move ends, so a failing picture or sound never leaves the player with a busy cursor.
struct TBusyScope {
    TBusyScope() { GameView->SetBusy(true); }
    ~TBusyScope() { GameView->SetBusy(false); }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
};

bool IsHole(Integer X, Integer Y) { return Board[X][Y] == cellHole; }

} // namespace

void DealBoard() {
    std::memset(Board, cellBorder, sizeof(Board));
    for (Integer X = 5; X >= 1; --X)
        for (Integer Y = 5; Y >= 1; --Y) {
            // K is 0..5 and is stored as 1..6, which keeps 0 free for the hole; the deal never
            // produces an explode bubble.
            Integer K = GameRandom(6);
            GameView->DealCell(X, Y, K);
            Board[X][Y] = static_cast<Byte>(K + 1);
        }
    Board[5][5] = cellHole;
}

bool FindHole(Integer& HX, Integer& HY) {
    for (Integer X = 5; X >= 1; --X)
        for (Integer Y = 5; Y >= 1; --Y)
            if (IsHole(X, Y)) {
                HX = X;
                HY = Y;
                return true;
            }
    return false;
}

bool DirectionSource(TMoveDirection Direction, Integer& X, Integer& Y, Integer& HX,
                     Integer& HY) {
    if (!FindHole(HX, HY)) return false;
    X = HX;
    Y = HY;
    switch (Direction) {
    case mdDown:
        if (HY <= 1) return false;
        Y = HY - 1;
        break;
    case mdUp:
        if (HY >= 5) return false;
        Y = HY + 1;
        break;
    case mdRight:
        if (HX <= 1) return false;
        X = HX - 1;
        break;
    case mdLeft:
        if (HX >= 5) return false;
        X = HX + 1;
        break;
    }
    return true;
}

void DirectionMove(TMoveDirection Direction) {
    Integer X, Y, HX, HY;
    if (DirectionSource(Direction, X, Y, HX, HY)) MoveBubble(X, Y, HX, HY);
}

bool ClickCell(Integer X, Integer Y) {
    if (Board[X][Y] == cellExplode) {
        ExplodeBubble(X, Y);
        return false;
    }
    static const Integer Neighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& N : Neighbours) {
        Integer NX = X + N[0], NY = Y + N[1];
        if (IsHole(NX, NY)) {
            MoveBubble(X, Y, NX, NY);
            break;
        }
    }
    return true;
}

void MoveBubble(Integer X, Integer Y, Integer HX, Integer HY) {
    // The point is taken even when the source is an explode bubble and the move becomes an
    // explosion.
    Score -= 1;
    if (Board[X][Y] == cellExplode) {
        ExplodeBubble(X, Y);
        return;
    }
    TBusyScope Busy;
    GameView->WriteScore(true);
    GameView->PlaySound("click02.wav");
    GameView->SlideBubble(X, Y, HX, HY);
    Board[HX][HY] = Board[X][Y];
    Board[X][Y] = cellHole;

    Integer RemovingPasses = 0;
    // Respawned bubbles can form new runs, so passes repeat until one removes nothing; the sound
    // plays on the second pass and on each later one.
    while (FindAndRemoveRuns()) {
        ++RemovingPasses;
        if (RemovingPasses >= 2) GameView->PlaySound("ojoijaho.wav");
    }
    bool RemovedAny = RemovingPasses > 0;
    if (RemovedAny) {
        // LastRemovedColour holds the colour of the last cell removed in the cascade, so the bonus
        // starts only when that cell matches the suggestion shown before the move.
        if (SuggestedColour == LastRemovedColour) {
            GameView->PlaySound("demesio.wav");
            GameView->StartBonusAnimation();
        }
        SuggestColour();
    }
    LevelUpOrRecordTest(RemovedAny);
}

bool FindAndRemoveRuns() {
    bool Removed = false;
    // Handles the cells of a run that ended just before (Pos) along a column or a row, from
    // its highest index down to its lowest.
    auto HandleRun = [&](bool Column, Integer Line, Integer Pos, Integer Length, Byte Value) {
        // Cells Pos + 1 to Pos + Length form the run: with equal values in rows 5, 4 and 3 and a
        // different value in row 2, Pos is 2 and Length is 3.
        for (Integer I = Pos + Length; I >= Pos + 1; --I) {
            Integer X = Column ? Line : I;
            Integer Y = Column ? I : Line;
            // Scoring has to come before the respawn, because ScoreAndShrink reads the removed
            // value from Board.
            ScoreAndShrink(X, Y, Length);
            RespawnCell(X, Y);
            LastRemovedColour = Value - 1;
        }
        Removed = true;
    };
    for (bool Column : {true, false})
        for (Integer Line = 5; Line >= 1; --Line) {
            Byte Value = Column ? Board[Line][5] : Board[5][Line];
            Integer Length = 1;
            for (Integer Pos = 4; Pos >= 0; --Pos) {
                Byte Here = Column ? Board[Line][Pos] : Board[Pos][Line];
                if (Here == Value) {
                    ++Length;
                    continue;
                }
                // Columns are handled before rows within one pass, so the row scan already sees
                // the bubbles respawned in the columns.
                if (Length >= MinRun) HandleRun(Column, Line, Pos, Length, Value);
                Value = Here;
                Length = 1;
            }
        }
    return Removed;
}

void ScoreAndShrink(Integer X, Integer Y, Integer RunLength) {
    Score += Board[X][Y] * RunLength;
    GameView->WriteScore(true);
    GameView->MarkScoreStatisticsStale();
    GameView->PlaySound("click01.wav");
    GameView->ShrinkCell(X, Y);
}

void RespawnCell(Integer X, Integer Y) {
    // With ExplodeAllowed at 1, K may be 6, which is stored as cellExplode; drawing it spends the
    // allowance until a later level-up grants it again.
    Integer K = GameRandom(6 + ExplodeAllowed);
    GameView->SetCellPicture(X, Y, K);
    if (K == 6) {
        ExplodeAllowed = 0;
        GameView->SetCellHint(X, Y, true, "Explode? -250 points!");
    }
    GameView->GrowCell(X, Y);
    Board[X][Y] = static_cast<Byte>(K + 1);
}

Integer BestSuggestion() {
    Integer Counts[8] = {};
    for (Integer X = 1; X <= 5; ++X)
        for (Integer Y = 1; Y <= 5; ++Y)
            if (Board[X][Y] <= cellExplode) ++Counts[Board[X][Y]];
    Integer Best = 0;
    // The scan runs down from value 6, and only a strictly larger count replaces Best, so ties
    // keep the higher value; it stops once Best reaches MinRun. With MinRun 3, counts of 2 at
    // value 6 and 4 at value 5 give 5, returned as 4. The explode count at index 7 is never
    // chosen.
    for (Integer C = 6; C >= 0; --C)
        if (Counts[C] > Counts[Best]) {
            Best = C;
            if (Counts[C] >= MinRun) break;
        }
    return Best - 1;
}

void SuggestColour() {
    Integer Best = BestSuggestion();
    // With no colour ahead of the hole the previous suggestion stays.
    if (Best >= 0) SuggestedColour = Best;
    GameView->ShowSuggestion(SuggestedColour);
}

void BonusFinished() {
    Score += MinRun * 10;
    GameView->WriteScore(false);
    GameView->ShowProverb(Proverbs[ProverbCounter % ProverbCount]);
    ++Cherries;
    ++ProverbCounter;
    GameView->ShowCherryPicture(true);
    GameView->Wait(500);
    GameView->ShowCherryPicture(false);
    GameView->Wait(250);
    GameView->ShowCherries();
}

void ExplodeBubble(Integer X, Integer Y) {
    // An explosion costs Level cherries and LevelStep / 2 points; with too few cherries only the
    // picture and a sound are shown, and the bubble stays.
    if (Level > Cherries) {
        GameView->ShowCherryPicture(true);
        GameView->PlaySound("DingDong.wav");
        GameView->Wait(500);
        GameView->ShowCherryPicture(false);
        return;
    }
    Cherries -= Level;
    GameView->ShowCherries();
    RespawnCell(X, Y);
    GameView->SetCellHint(X, Y, false, "");
    Score -= LevelStep / 2;
    GameView->WriteScore(false);
    GameView->PlaySound("rev.wav");
}

bool LevelUpDue() {
    Integer Threshold = Level * LevelStep;
    // Score / Threshold is positive exactly when Score reaches Threshold. At Level 2 the threshold
    // is 1000, so a score of 1000 is due and 999 is not.
    return Threshold > 0 && Score / Threshold > 0;
}

void LevelUpOrRecordTest(bool RemovedAny) {
    if (LevelUpDue()) {
        ++Level;
        if (Level % 2 == 1) ExplodeAllowed = 1;
        GameView->ShowLevelUp(RemovedAny);
        return;
    }
    // The fanfare plays at most once, because this code never sets the flag back to 1.
    if (static_cast<Single>(Score) > BestScore && RecordFanfareArmed) {
        RecordFanfareArmed = 0;
        GameView->PlayRecordFanfare();
    }
}

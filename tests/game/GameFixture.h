/*
 * Gives the rules' tests a view that turns each call from the game into one text line in Log, and
 * a fixture that sets up the game's globals before each test. The fixture resets the game state,
 * installs that view and a random source fed from a queue, and fills the board. Tests queue
 * values, set cells with SetBoard or keep the run-free board, and then check Log with Has or
 * CountOf. TearDown clears the view and random-source pointers, so no later code reaches this
 * fixture's objects.
 */
#pragma once
// A recording stand-in for the main window and a board builder for the rules' tests.
#include "game/Board.h"
#include "game/GameState.h"
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

class TRecordingView : public TGameView {
public:
    std::vector<std::string> Log;
    void Add(const std::string& S) { Log.push_back(S); }
    // For example, Cell("deal", 2, 3) gives "deal(2,3)", and an empty What gives just "(2,3)".
    static std::string Cell(const char* What, Integer X, Integer Y) {
        return std::string(What) + "(" + std::to_string(X) + "," + std::to_string(Y) + ")";
    }
    void SetBusy(bool Busy) override { Add(Busy ? "busy" : "idle"); }
    void WriteScore(bool Recolour) override { Add(Recolour ? "score+colour" : "score"); }
    void MarkScoreStatisticsStale() override { Add("stale"); }
    void PlaySound(const char* FileName) override { Add(std::string("sound:") + FileName); }
    void Wait(Integer Ms) override { Add("wait:" + std::to_string(Ms)); }
    void DealCell(Integer X, Integer Y, Integer K) override {
        Add(Cell("deal", X, Y) + "=" + std::to_string(K));
    }
    void SlideBubble(Integer X, Integer Y, Integer HX, Integer HY) override {
        // A slide from (1,2) to (1,3) is logged as "slide(1,2)->(1,3)".
        Add(Cell("slide", X, Y) + "->" + Cell("", HX, HY));
    }
    void ShrinkCell(Integer X, Integer Y) override { Add(Cell("shrink", X, Y)); }
    void SetCellPicture(Integer X, Integer Y, Integer K) override {
        Add(Cell("picture", X, Y) + "=" + std::to_string(K));
    }
    void GrowCell(Integer X, Integer Y) override { Add(Cell("grow", X, Y)); }
    void SetCellHint(Integer X, Integer Y, bool Show, const char* Text) override {
        Add(Cell("hint", X, Y) + (Show ? std::string("=") + Text : std::string(" off")));
    }
    void ShowSuggestion(Integer K) override { Add("suggest:" + std::to_string(K)); }
    void StartBonusAnimation() override { Add("bonus"); }
    void ShowProverb(const String& Text) override { Add("proverb:" + Text); }
    void ShowCherryPicture(bool Show) override { Add(Show ? "cherry on" : "cherry off"); }
    // Cherries and Level are read at the moment of the call, so the line records the value that
    // the rules had set by then.
    void ShowCherries() override { Add("cherries:" + std::to_string(Cherries)); }
    void ShowLevelUp(bool RemovedAny) override {
        Add("level:" + std::to_string(Level) + (RemovedAny ? "+" : "-"));
    }
    void PlayRecordFanfare() override { Add("fanfare"); }

    bool Has(const std::string& S) const {
        for (const auto& L : Log)
            if (L == S) return true;
        return false;
    }
    int CountOf(const std::string& S) const {
        int N = 0;
        for (const auto& L : Log) N += L == S;
        return N;
    }
};

// Values the game's generator hands out next; 0 once they are used up.
inline std::deque<Integer>& QueuedRandoms() {
    // A function-local static, so every test shares one queue; SetUp clears it.
    static std::deque<Integer> Q;
    return Q;
}
inline Integer NextQueuedRandom() {
    auto& Q = QueuedRandoms();
    // An empty queue gives 0 instead of failing, so an unqueued draw still returns a value.
    if (Q.empty()) return 0;
    Integer V = Q.front();
    Q.pop_front();
    return V;
}

class GameRules : public ::testing::Test {
protected:
    TRecordingView View;

    void SetUp() override {
        ResetGameState();
        GameView = &View;
        QueuedRandoms().clear();
        GameRandomSource = NextQueuedRandom;
        SetRunFreeBoard();
    }
    void TearDown() override {
        GameView = nullptr;
        GameRandomSource = nullptr;
    }

    // A board without any run: neighbours in a row differ by 1, in a column by 2 (mod 6).
    static Byte RunFree(Integer X, Integer Y) { return static_cast<Byte>((X + 2 * Y) % 6 + 1); }
    // Every cell becomes cellBorder, then the 5x5 play area is filled. For example, (1,1) gets
    // (1+2)%6+1 = 4, (2,1) gets 5, and (1,2) gets 6. Cell (5,5) becomes the hole.
    void SetRunFreeBoard() {
        for (auto& Column : Board)
            for (auto& Cell : Column) Cell = cellBorder;
        for (Integer X = 1; X <= 5; ++X)
            for (Integer Y = 1; Y <= 5; ++Y) Board[X][Y] = RunFree(X, Y);
        Board[5][5] = cellHole;
    }
    // Rows top to bottom, one digit per cell from column 1 to 5.
    void SetBoard(const std::vector<std::string>& Rows) {
        // Rows[0] is row 1, and the character '3' is stored as 3. There must be five strings, each
        // at least five characters long.
        for (Integer Y = 1; Y <= 5; ++Y)
            for (Integer X = 1; X <= 5; ++X)
                Board[X][Y] = static_cast<Byte>(Rows[Y - 1][X - 1] - '0');
    }
    // The next respawns give back the run-free values of these cells, so no new run forms.
    void QueueRunFreeRespawns(const std::vector<std::pair<Integer, Integer>>& Cells) {
        // Queues each cell's RunFree value minus 1, in the order the cells are given. For example,
        // (2,3) has the value (2+6)%6+1 = 3 and queues 2.
        for (auto [X, Y] : Cells) QueuedRandoms().push_back(RunFree(X, Y) - 1);
    }
};

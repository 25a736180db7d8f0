/*
 * Tests of the game's board rules on the GameRules fixture: dealing, moves by click and by
 * direction, runs and their cascades, respawns, the explode bubble, the colour suggestion, the
 * bonus, level-ups and the record fanfare. Each test sets the board, score and other globals
 * directly, queues the random draws the rules will take (QueuedRandoms, QueueRunFreeRespawns),
 * calls one rule and checks the globals and the log of the recording view. The queued draws are
 * taken in order, so a test queues them in the order the rules respawn cells.
 */
#include "GameFixture.h"
#include "game/Proverbs.h"
#include "platform/rtl/CLib.h"

TEST_F(GameRules, DealDrawsFromBottomRightAndLeavesTheHoleThere) {
    GameRandomSource = CRand;
    // Reseeding with the same seed makes DealBoard draw the same 25 values that were just
    // collected into Expected.
    CSrand(20261212);
    std::vector<Integer> Expected;
    for (int I = 0; I < 25; ++I) Expected.push_back(CRand() % 6);
    CSrand(20261212);
    DealBoard();

    int I = 0;
    // Cells are dealt column by column from the right, each bottom to top: entry 0 is (5,5), entry
    // 1 is (5,4), entry 5 is (4,5).
    for (Integer X = 5; X >= 1; --X)
        for (Integer Y = 5; Y >= 1; --Y, ++I) {
            EXPECT_EQ(View.Log[I], TRecordingView::Cell("deal", X, Y) + "=" +
                                       std::to_string(Expected[I]));
            if (X != 5 || Y != 5) {
                // A draw d becomes the value d + 1, so draws 0 to 5 give colours 1 to 6; (5,5) is
                // dealt and logged but then becomes the hole.
                EXPECT_EQ(Board[X][Y], Expected[I] + 1);
            }
        }
    EXPECT_EQ(Board[5][5], cellHole);
    // Indices 0 and 6 form a border ring around the playable cells 1 to 5.
    for (Integer K = 0; K <= 6; ++K) {
        EXPECT_EQ(Board[K][0], cellBorder);
        EXPECT_EQ(Board[K][6], cellBorder);
        EXPECT_EQ(Board[0][K], cellBorder);
        EXPECT_EQ(Board[6][K], cellBorder);
    }
}

TEST_F(GameRules, MoveWithoutRunCostsOnePointAndKeepsTheSuggestion) {
    SuggestedColour = 4;
    Byte Moving = Board[4][5];
    EXPECT_TRUE(ClickCell(4, 5));
    EXPECT_EQ(Score, -1);
    EXPECT_EQ(Board[5][5], Moving);
    EXPECT_EQ(Board[4][5], cellHole);
    EXPECT_EQ(SuggestedColour, 4);
    // rfind with position 0 is a starts-with test: no log entry may begin with "suggest:".
    for (const auto& L : View.Log) EXPECT_NE(L.rfind("suggest:", 0), 0u) << L;
    EXPECT_TRUE(View.Has("slide(4,5)->(5,5)"));
    EXPECT_TRUE(View.Has("sound:click02.wav"));
    EXPECT_EQ(View.Log.front(), "busy");
    EXPECT_EQ(View.Log.back(), "idle");
}

TEST_F(GameRules, ClickWithoutHoleNextToItDoesNothing) {
    EXPECT_TRUE(ClickCell(1, 1));
    EXPECT_EQ(Score, 0);
    EXPECT_TRUE(View.Log.empty());
}

// With the hole at (5,5), down moves the cell above it and right moves the cell to its left; up
// and left have no source on those edges.
TEST_F(GameRules, DirectionMovesFromTheBottomRightHole) {
    struct Case {
        TMoveDirection Direction;
        bool Moves;
        Integer X, Y;
    } Cases[] = {{mdDown, true, 5, 4}, {mdRight, true, 4, 5}, {mdUp, false, 0, 0},
                 {mdLeft, false, 0, 0}};
    for (const auto& C : Cases) {
        Integer X, Y, HX, HY;
        EXPECT_EQ(DirectionSource(C.Direction, X, Y, HX, HY), C.Moves) << C.Direction;
        if (C.Moves) {
            EXPECT_EQ(X, C.X);
            EXPECT_EQ(Y, C.Y);
        }
    }
}

TEST_F(GameRules, DirectionMoveOfTheExplodeBubbleCostsAPointAndExplodesIt) {
    Board[5][4] = cellExplode;
    Cherries = 1;
    QueueRunFreeRespawns({{5, 4}});
    DirectionMove(mdDown);
    // One point for the move and 250 for the explosion.
    EXPECT_EQ(Score, -1 - 250);
    EXPECT_EQ(Cherries, 0);
    EXPECT_EQ(Board[5][5], cellHole) << "the bubble does not move";
    EXPECT_TRUE(View.Has("sound:rev.wav"));
}

TEST_F(GameRules, FiveHighColumnScoresValueTimesTwentyFiveBottomFirst) {
    for (Integer Y = 1; Y <= 5; ++Y) Board[1][Y] = 2;
    QueueRunFreeRespawns({{1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}});
    EXPECT_TRUE(FindAndRemoveRuns());
    // A run scores its value times its length squared: 2 × 5 × 5 = 50; LastRemovedColour is the
    // value minus one.
    EXPECT_EQ(Score, 2 * 25);
    EXPECT_EQ(LastRemovedColour, 1);
    std::vector<std::string> Shrinks;
    for (const auto& L : View.Log)
        if (L.rfind("shrink", 0) == 0) Shrinks.push_back(L);
    EXPECT_EQ(Shrinks, (std::vector<std::string>{"shrink(1,5)", "shrink(1,4)", "shrink(1,3)",
                                                 "shrink(1,2)", "shrink(1,1)"}));
    EXPECT_EQ(View.CountOf("stale"), 5);
    // The queued respawns make no new run, so a second pass finds nothing.
    EXPECT_FALSE(FindAndRemoveRuns());
}

TEST_F(GameRules, RunsAtTheBorderAndTheMinimumLength) {
    struct Case {
        SmallInt MinRun;
        Integer Length;
        bool Found;
    } Cases[] = {{3, 3, true}, {3, 2, false}, {4, 4, true}, {4, 3, false}, {5, 5, true},
                 {5, 4, false}};
    for (const auto& C : Cases) {
        SetRunFreeBoard();
        MinRun = C.MinRun;
        Score = 0;
        // A run along the top row, touching the right border.
        for (Integer X = 5; X > 5 - C.Length; --X) Board[X][1] = 6;
        // Breaks the run on its left so it is exactly Length long.
        Board[5 - C.Length][1] = 1; // a different neighbour on its left
        for (Integer X = 5; X > 5 - C.Length; --X) QueueRunFreeRespawns({{X, 1}});
        EXPECT_EQ(FindAndRemoveRuns(), C.Found) << C.MinRun << "/" << C.Length;
        // For example MinRun 3, Length 3 scores 6 × 3 × 3 = 54.
        EXPECT_EQ(Score, C.Found ? 6 * C.Length * C.Length : 0);
        // Unused draws would otherwise carry over into the next case.
        QueuedRandoms().clear();
    }
}

TEST_F(GameRules, RespawnThatCompletesARunCascadesIntoTheNextPass) {
    // Row 5: 4 4 4 at columns 1-3; column 1 holds 5 5 above. Respawning (1,5) as 5 makes a
    // column run that only the next pass sees.
    SetBoard({"35612", "12341", "51234", "56123", "44420"});
    // Rows are Y 1 to 5 and characters X 1 to 5; the draws go to (3,5), (2,5) and (1,5), and the
    // last, 4, makes (1,5) a 5 under the two 5s of column 1.
    QueuedRandoms() = {RunFree(3, 5) - 1, RunFree(2, 5) - 1, 4};
    EXPECT_TRUE(FindAndRemoveRuns());
    EXPECT_EQ(Board[1][5], 5);
    QueueRunFreeRespawns({{1, 5}, {1, 4}, {1, 3}});
    EXPECT_TRUE(FindAndRemoveRuns());
    // 4 4 4 gives 4 × 9 and the column of 5s 5 × 9.
    EXPECT_EQ(Score, 4 * 9 + 5 * 9);
    EXPECT_FALSE(FindAndRemoveRuns());
}

TEST_F(GameRules, CascadeOfAMovePlaysTheChainSoundFromTheSecondPass) {
    // The 4 of (3,4) slides down and completes 4 4 4 in the bottom row; the new bubble of
    // (1,5) then completes a column of 5s, which the second pass removes.
    SetBoard({"35612", "12341", "51234", "56423", "44023"});
    QueuedRandoms() = {0, 2, 4, 5, 0, 3};
    EXPECT_TRUE(ClickCell(3, 4));
    // Minus one for the move plus 36 and 45; the chain sound plays once, in the second pass.
    EXPECT_EQ(Score, -1 + 4 * 9 + 5 * 9);
    EXPECT_EQ(View.CountOf("sound:ojoijaho.wav"), 1);
}

TEST_F(GameRules, RespawnDrawsTheExplodeBubbleOnlyOnce) {
    ExplodeAllowed = 1;
    // The first 6 draws the explode bubble while ExplodeAllowed is 1; once it is used, the second
    // 6 falls back to a colour.
    QueuedRandoms() = {6, 6};
    RespawnCell(2, 2);
    EXPECT_EQ(Board[2][2], cellExplode);
    EXPECT_EQ(ExplodeAllowed, 0);
    EXPECT_TRUE(View.Has("hint(2,2)=Explode? -250 points!"));
    RespawnCell(3, 3);
    EXPECT_EQ(Board[3][3], 1) << "6 modulo 6 draws colour 0";
}

namespace {
// A board from per-value counts (value 0 must have count 1: the hole).
void FillByCounts(const std::array<int, 8>& Counts) {
    // Fills column by column, each top to bottom, with value 0 first, skipping values of count 0;
    // the counts must add up to 25. For example {1, 1, 1, 0, 0, 0, 0, 22} gives (1,1) the hole,
    // (1,2) colour 1, (1,3) colour 2 and the rest explode bubbles.
    int V = 0, Left = Counts[0];
    for (Integer X = 1; X <= 5; ++X)
        for (Integer Y = 1; Y <= 5; ++Y) {
            while (Left == 0) Left = Counts[++V];
            Board[X][Y] = static_cast<Byte>(V);
            --Left;
        }
}
} // namespace

TEST_F(GameRules, SuggestionRule) {
    struct Case {
        SmallInt MinRun;
        std::array<int, 8> Counts; // hole, colours 1-6, explode
        Integer Expected;
    } Cases[] = {
        {3, {1, 6, 1, 2, 5, 3, 6, 1}, 5},  // six of colour 6 win at once
        {3, {1, 8, 4, 4, 4, 2, 2, 0}, 3},  // colour 4 reaches MinRun first from the top
        {5, {1, 4, 4, 4, 4, 4, 4, 0}, 5},  // nobody reaches MinRun: tie goes to the higher
        {5, {1, 2, 4, 4, 4, 1, 1, 8}, 3},  // explode bubbles are never suggested
        {5, {1, 5, 4, 4, 4, 4, 3, 0}, 0},  // colour 1 reaches MinRun after the others
    };
    for (const auto& C : Cases) {
        MinRun = C.MinRun;
        FillByCounts(C.Counts);
        // BestSuggestion returns a colour index, the value minus one: six of colour 6 give 5.
        EXPECT_EQ(BestSuggestion(), C.Expected);
    }
}

TEST_F(GameRules, SuggestionKeepsThePreviousColourWhenNoColourLeadsTheHole) {
    FillByCounts({1, 1, 1, 0, 0, 0, 0, 22});
    SuggestedColour = 2;
    // -1 means no colour leads; SuggestColour then leaves the previous suggestion.
    EXPECT_EQ(BestSuggestion(), -1);
    SuggestColour();
    EXPECT_EQ(SuggestedColour, 2);
}

TEST_F(GameRules, BonusShowsTheProverbsInOrderAndWrapsAfterTheLast) {
    MinRun = 4;
    ProverbCounter = 95;
    // Counter 95 shows "Time flies.", and the next bonus wraps to the first proverb.
    BonusFinished();
    EXPECT_TRUE(View.Has("proverb:- Time flies."));
    BonusFinished();
    EXPECT_TRUE(View.Has(std::string("proverb:") + Proverbs[0]));
    // Each of the two bonuses at MinRun 4 adds 40 points and a cherry.
    EXPECT_EQ(Score, 2 * 40);
    EXPECT_EQ(Cherries, 2);
    EXPECT_EQ(ProverbCounter, 97u);
    EXPECT_STREQ(Proverbs[75], "- THERE\x92S NO SMOKE WITHOUT FIRE.");
    EXPECT_STREQ(Proverbs[90], "- Put yourself in someone\x91s shoes.");
}

TEST_F(GameRules, MoveEndingOnTheSuggestedColourStartsTheBonus) {
    // The 3s removed on the way make LastRemovedColour 2, the suggested colour, which starts the
    // bonus.
    for (Integer Y = 1; Y <= 3; ++Y) Board[1][Y] = 3;
    Board[1][4] = 1;
    SuggestedColour = 2;
    // (5,4) slides down into the hole; the column run of 3s is removed on the way.
    QueueRunFreeRespawns({{1, 3}, {1, 2}, {1, 1}});
    DirectionMove(mdDown);
    EXPECT_TRUE(View.Has("sound:demesio.wav"));
    EXPECT_TRUE(View.Has("bonus"));
}

TEST_F(GameRules, ExplodeBubbleCostsLevelCherriesAnd250Points) {
    struct Case {
        SmallInt Level;
        Integer Cherries;
        bool Explodes;
    } Cases[] = {{1, 0, false}, {1, 1, true}, {4, 3, false}, {4, 4, true}, {2, 5, true}};
    for (const auto& C : Cases) {
        SetRunFreeBoard();
        Board[2][2] = cellExplode;
        Level = C.Level;
        Cherries = C.Cherries;
        Score = 100;
        View.Log.clear();
        QueueRunFreeRespawns({{2, 2}});
        EXPECT_FALSE(ClickCell(2, 2)) << "the scan goes on after an explosion";
        if (C.Explodes) {
            EXPECT_EQ(Cherries, C.Cherries - C.Level);
            EXPECT_EQ(Score, 100 - 250) << "the score may go negative";
            // The exploded cell is respawned with the queued run-free value.
            EXPECT_EQ(Board[2][2], RunFree(2, 2));
            EXPECT_TRUE(View.Has("hint(2,2) off"));
        } else {
            EXPECT_EQ(Cherries, C.Cherries);
            EXPECT_EQ(Score, 100);
            EXPECT_EQ(Board[2][2], cellExplode);
            EXPECT_TRUE(View.Has("sound:DingDong.wav"));
        }
        QueuedRandoms().clear();
    }
}

TEST_F(GameRules, LevelUpAtLevelTimesFiveHundred) {
    struct Case {
        SmallInt Level;
        Integer Score;
        bool Rises;
    } Cases[] = {{1, 499, false}, {1, 500, true}, {2, 999, false}, {2, 1000, true},
                 {1, -600, false}, {3, 5000, true}};
    for (const auto& C : Cases) {
        Level = C.Level;
        Score = C.Score;
        EXPECT_EQ(LevelUpDue(), C.Rises) << C.Level << "/" << C.Score;
    }
}

TEST_F(GameRules, OddLevelsAllowOneExplodeBubble) {
    for (SmallInt From : {1, 2, 3, 4}) {
        Level = From;
        ExplodeAllowed = 0;
        Score = From * 500;
        LevelUpOrRecordTest(true);
        EXPECT_EQ(Level, From + 1);
        // Only a new odd level allows one explode bubble.
        EXPECT_EQ(ExplodeAllowed, (From + 1) % 2 == 1 ? 1 : 0);
    }
}

TEST_F(GameRules, RecordFanfarePlaysOncePerRun) {
    BestScore = 1;
    Score = 1;
    // A score equal to the best is no record.
    LevelUpOrRecordTest(false);
    EXPECT_FALSE(View.Has("fanfare"));
    Score = 2;
    LevelUpOrRecordTest(false);
    LevelUpOrRecordTest(false);
    // A second call above the best plays no second fanfare.
    EXPECT_EQ(View.CountOf("fanfare"), 1);
}

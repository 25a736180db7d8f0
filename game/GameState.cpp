/*
 * Defines the shared game variables with their initial values, and the random source the rules
 * draw from. ResetGameState writes back the same values the definitions start with, so the two
 * lists must be kept in step: MinRun 3, Level 1, RecordFanfareArmed 1, PlaySeconds 3600,
 * GameViewNext 1 and PlayerNick "Gst".
 */
#include "game/GameState.h"
#include "platform/rtl/CLib.h"
#include <cstring>
#include <ctime>

TConfigRecord Config;
SmallInt Difficulty;
SmallInt MinRun = 3;
Byte Board[7][7];
TImage* CellImage[7][7];
TImage* HomeImage[7][7];
SmallInt CellLeft[7][7];
SmallInt CellTop[7][7];
TBitmap* BubblePicture[7];
TBitmap* PreviewPicture[7];
TImage* PreviewImage[5];
Integer Score;
SmallInt Level = 1;
const SmallInt LevelStep = 500;
Integer Cherries;
SmallInt ExplodeAllowed;
Integer SuggestedColour;
Integer LastRemovedColour;
Cardinal ProverbCounter;
Single BestScore;
Byte RecordFanfareArmed = 1;
Integer IdleSeconds;
SmallInt SecondsLeft;
SmallInt MinutesLeft;
SmallInt SecondOfMinute;
Integer PlaySeconds = 3600;
Byte GameViewNext = 1;
Byte KeyHeld;
Byte PanelDragging;
Integer PanelDragPos[6];
SmallInt CurrentStyle;
SmallInt TrackCounter;
Byte JoyButtonLatch;
Byte JoyAxisLatch;
char PlayerNick[4] = "Gst";
Byte DialogAnswer;

// Pointer tables are zeroed to null here, and nothing is freed, so whatever they pointed to is
// simply forgotten.
void ResetGameState() {
    std::memset(&Config, 0, sizeof(Config));
    Difficulty = 0;
    MinRun = 3;
    std::memset(Board, 0, sizeof(Board));
    std::memset(CellImage, 0, sizeof(CellImage));
    std::memset(HomeImage, 0, sizeof(HomeImage));
    std::memset(CellLeft, 0, sizeof(CellLeft));
    std::memset(CellTop, 0, sizeof(CellTop));
    std::memset(BubblePicture, 0, sizeof(BubblePicture));
    std::memset(PreviewPicture, 0, sizeof(PreviewPicture));
    std::memset(PreviewImage, 0, sizeof(PreviewImage));
    Score = 0;
    Level = 1;
    Cherries = 0;
    ExplodeAllowed = 0;
    SuggestedColour = 0;
    LastRemovedColour = 0;
    ProverbCounter = 0;
    BestScore = 0;
    RecordFanfareArmed = 1;
    IdleSeconds = 0;
    SecondsLeft = 0;
    MinutesLeft = 0;
    SecondOfMinute = 0;
    PlaySeconds = 3600;
    GameViewNext = 1;
    KeyHeld = 0;
    PanelDragging = 0;
    std::memset(PanelDragPos, 0, sizeof(PanelDragPos));
    CurrentStyle = 0;
    TrackCounter = 0;
    JoyButtonLatch = 0;
    JoyAxisLatch = 0;
    // Four bytes copy the three letters together with their terminating zero.
    std::memcpy(PlayerNick, "Gst", 4);
    DialogAnswer = 0;
}

Integer (*GameRandomSource)() = CRand;

Integer GameRandom(Integer N) {
    if (N <= 0) return 0;
    // A negative N also gives 0. With a test source returning 20, GameRandom(7) gives 6.
    return GameRandomSource() % N;
}

// The seed changes only once per second, so two seedings within the same second produce the same
// sequence.
void SeedGameRandom() { CSrand(static_cast<Cardinal>(std::time(nullptr))); }

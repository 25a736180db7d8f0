#pragma once
// The game's state: plain global variables with fixed initial values, as the game's units
// share them. Each variable is written by one part of the game and read by the others.
#include "platform/rtl/System.h"

class TImage;
class TBitmap;

// One entry of the table of records: the score and a nickname of up to 3 characters
// followed by a zero byte.
#pragma pack(push, 1)
struct TRecordEntry {
    Integer Points;
    char Nick[4];
};

// The settings and records record, stored as it is in "config.ini" (184 bytes,
// little-endian).
struct TConfigRecord {
    Byte ShowScores;
    Byte SoundOn;
    Byte MusicOn;
    Byte PictureOnLevelUp;
    Byte Reserved4;
    Byte ShowSuggestions;
    Byte ShowClock;
    Byte Padding7[3];
    SmallInt Difficulty;
    Integer ClockPanelTop;
    Integer ClockPanelLeft;
    Integer BoardPanelTop;
    Integer BoardPanelLeft;
    Integer ScorePanelTop;
    Integer ScorePanelLeft;
    TRecordEntry Records[3][6];
    SmallInt MusicStyle;
    Byte FlakeOn;
    Byte Padding183;
};
#pragma pack(pop)
static_assert(sizeof(TRecordEntry) == 8, "a record entry is 8 bytes");
static_assert(sizeof(TConfigRecord) == 184, "the settings record is 184 bytes");

// Board values of a playing cell.
constexpr Byte cellHole = 0;
constexpr Byte cellExplode = 7;
constexpr Byte cellBorder = 255;

extern TConfigRecord Config;
extern SmallInt Difficulty;
extern SmallInt MinRun;
// [column x][row y]; playing cells 1..5, a border ring of 255 around them.
extern Byte Board[7][7];
extern TImage* CellImage[7][7];
extern TImage* HomeImage[7][7];
extern SmallInt CellLeft[7][7];
extern SmallInt CellTop[7][7];
extern TBitmap* BubblePicture[7];
extern TBitmap* PreviewPicture[7];
extern TImage* PreviewImage[5];
extern Integer Score;
extern SmallInt Level;
extern const SmallInt LevelStep;
extern Integer Cherries;
extern SmallInt ExplodeAllowed;
extern Integer SuggestedColour;
extern Integer LastRemovedColour;
extern Cardinal ProverbCounter;
extern Single BestScore;
extern Byte RecordFanfareArmed;
extern Integer IdleSeconds;
extern SmallInt SecondsLeft;
extern SmallInt MinutesLeft;
extern SmallInt SecondOfMinute;
extern Integer PlaySeconds;
extern Byte GameViewNext;
extern Byte KeyHeld;
extern Byte PanelDragging;
extern Integer PanelDragPos[6];
extern SmallInt CurrentStyle;
extern SmallInt TrackCounter;
extern Byte JoyButtonLatch;
extern Byte JoyAxisLatch;
extern char PlayerNick[4];
extern Byte DialogAnswer;

// Puts every variable back to its initial value (program start; tests).
void ResetGameState();

// A random number below N: the next drawn number modulo N (0 when N is 0).
Integer GameRandom(Integer N);
// Where GameRandom draws from: the standard library's generator (values 0 to 2147483647);
// tests put a generator of their own here.
extern Integer (*GameRandomSource)();
// Seeds the game's generator with the current time in seconds.
void SeedGameRandom();

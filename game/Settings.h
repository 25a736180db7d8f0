#pragma once
// The settings and records file "config.ini": the exact bytes of Config.
#include "game/GameState.h"

constexpr const char* ConfigFileName = "config.ini";

// Reads the file into Config (a missing file leaves every field zero, a short one fills
// only its own bytes) and repairs what would index out of range: a difficulty or music
// style outside 0 to 2 becomes 0. Then copies the difficulty, forces the suggestion
// previews and the level-up picture on and takes the music style. Returns the number of
// bytes read, -1 when the file could not be opened.
Integer ReadSettings(const char* FileName = ConfigFileName);
// Puts the score into the current difficulty's table when it beats the lowest record and
// sorts the table by points, best first.
void EnterScoreIntoRecords();
// Writes Config to the file through a temporary file beside it, so the old file survives
// any failure. Returns false when nothing could be written.
bool WriteSettings(const char* FileName = ConfigFileName);
// The sort order of the records: -1 when A has more points, 1 when fewer, 0 when equal.
Integer CompareRecords(const TRecordEntry& A, const TRecordEntry& B);
// A record's nickname: the bytes up to the first zero, at most 3 characters.
String RecordNick(const TRecordEntry& Entry);
// Where a panel stored at Top, Left goes on a screen of ScreenWidth x ScreenHeight. False
// when the stored place is not used (its top or left is not inside the screen: the panel
// keeps its layout place); otherwise Top and Left are moved just far enough that the whole
// panel of Width x Height lies on the screen.
bool PanelPlaceOnScreen(Integer& Top, Integer& Left, Integer Width, Integer Height,
                        Integer ScreenWidth, Integer ScreenHeight);

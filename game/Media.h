#pragma once
// The game's media files, named relative to the current directory: the reward pictures of
// each difficulty, the music tracks of each style and the sound effects.
#include "platform/rtl/System.h"

constexpr Integer PictureListSize = 39;
// Per difficulty the reward pictures, folder and file name joined by a backslash.
extern const char* const PictureList[3][PictureListSize];
extern const Integer PictureCount[3];

constexpr Integer MusicListSize = 7;
// Per style the music tracks, one after the other.
extern const char* const MusicList[3][MusicListSize];
extern const Integer MusicCount[3];

// The reward picture shown at Level for a difficulty (clamped to 0..2).
const char* LevelPicture(Integer ADifficulty, Integer ALevel);
// The track that follows Counter notifications in Style (clamped to 0..2); a negative
// counter (after the 16-bit wrap) still gives an index inside the list.
const char* TrackAfter(Integer Style, Integer Counter);

// Plays the sound effect FileName of the folder "sound" when sound is on; "cypt.wav" is
// played to its end before this returns, every other effect plays on while the game goes on
// and is cut by the next one. A missing or broken file is silently not played.
void PlaySoundEffect(const char* FileName);

#pragma once
// The multimedia calls of the program: playing a WAV sound effect.
#include "platform/forms/WinUser.h"

constexpr UINT SND_SYNC = 0x0000;      // return when the sound has finished
constexpr UINT SND_ASYNC = 0x0001;     // return at once; a later sound cuts this one
constexpr UINT SND_NODEFAULT = 0x0002; // no default sound when the file is missing
constexpr UINT SND_MEMORY = 0x0004;    // the name points to a sound in memory (not supported)
constexpr UINT SND_LOOP = 0x0008;      // repeat until the next call (with SND_ASYNC)
constexpr UINT SND_NOSTOP = 0x0010;    // fail instead of cutting a sound still playing

// Plays the WAV file Sound ('\' in the name stands for '/'). A sound still playing is cut.
// A null Sound stops the sound that plays. Returns FALSE, without any message, when the file
// is missing or not a readable WAV, when SND_NOSTOP finds a sound playing, or when there is
// no sound device; the program goes on silently.
BOOL sndPlaySoundA(const char* Sound, UINT Flags);
inline BOOL sndPlaySound(const char* Sound, UINT Flags) {
    return sndPlaySoundA(Sound, Flags);
}

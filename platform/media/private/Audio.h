#pragma once
// The audio device shared by sound effects and music (SDL_mixer). It opens on first use;
// when no device can be opened the program runs silently and every caller sees "no sound".
#include "platform/rtl/System.h"

#include <functional>

namespace ZelAudio {

// Opens the mixer once (and the General-MIDI sound font for music); false when there is no
// sound. A failed attempt is not repeated until CloseAudio.
bool AudioReady();

// Stops everything and closes the device, so that the next use opens it again (tests use
// this to switch the output driver).
void CloseAudio();

// Runs Fn on the user-interface thread during its next round of message handling. Safe to
// call from any thread. Without an application object Fn is dropped.
void PostToUiThread(std::function<void()> Fn);

// The routine that runs (on the audio thread or inside a halt) when the music stream ends.
void SetMusicFinishedHook(void (*Hook)());

} // namespace ZelAudio

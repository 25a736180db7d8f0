// Sound effects on one mixer channel: each new effect cuts the one before.
#include "platform/media/WinMM.h"

#include "platform/media/private/Audio.h"
#include "platform/media/private/FileNames.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace {
constexpr int EffectChannel = 0;
Mix_Chunk* CurrentChunk = nullptr;

void StopEffect() {
    Mix_HaltChannel(EffectChannel);
    if (CurrentChunk) {
        Mix_FreeChunk(CurrentChunk);
        CurrentChunk = nullptr;
    }
}
} // namespace

BOOL sndPlaySoundA(const char* Sound, UINT Flags) {
    if (!ZelAudio::AudioReady()) return FALSE;
    if (!Sound) {
        StopEffect();
        return TRUE;
    }
    if (Flags & SND_MEMORY) return FALSE;
    if ((Flags & SND_NOSTOP) && Mix_Playing(EffectChannel)) return FALSE;
    Mix_Chunk* Chunk = Mix_LoadWAV(LocalFileName(Sound).c_str());
    if (!Chunk) return FALSE; // missing or not a WAV: nothing plays, the last effect goes on
    StopEffect();
    const bool Async = (Flags & SND_ASYNC) != 0;
    const int Loops = (Async && (Flags & SND_LOOP)) ? -1 : 0;
    if (Mix_PlayChannel(EffectChannel, Chunk, Loops) < 0) {
        Mix_FreeChunk(Chunk);
        return FALSE;
    }
    CurrentChunk = Chunk;
    if (!Async) {
        while (Mix_Playing(EffectChannel) && Mix_GetChunk(EffectChannel) == Chunk)
            SDL_Delay(2);
    }
    return TRUE;
}

// The shared SDL_mixer device and the hand-over of audio-thread events to the UI thread.
#include "platform/media/private/Audio.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <filesystem>
#include <mutex>

namespace ZelAudio {
namespace {
// asFailed stays until CloseAudio resets the state to asClosed, so a device that cannot be opened
// is tried only once.
enum TState { asClosed, asOpen, asFailed };
TState State = asClosed;
std::mutex StateLock;
// Atomic because the audio thread reads the hook while the UI thread may set it, even before the
// device opens.
std::atomic<void (*)()> MusicHook{nullptr};

const char* const SoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

void MusicFinished() {
    if (auto Hook = MusicHook.load()) Hook();
}
} // namespace

bool AudioReady() {
    std::lock_guard<std::mutex> Guard(StateLock);
    if (State != asClosed) return State == asOpen;
    // The state is marked failed before the attempt, so every early return below leaves it failed;
    // only the full path reaches asOpen.
    State = asFailed;
    // SIGINT and SIGTERM keep their default action (ending the program): SDL must not
    // swallow them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MID);
    std::error_code Ec;
    if (std::filesystem::exists(SoundFont, Ec)) Mix_SetSoundFonts(SoundFont);
    // 44100 Hz, signed 16-bit samples in native byte order, two channels, a buffer of 1024 sample
    // frames.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The mixer gets a fixed function that forwards to the stored hook, so the hook can be set or
    // changed without touching the mixer.
    Mix_HookMusicFinished(MusicFinished);
    State = asOpen;
    return true;
}

void CloseAudio() {
    std::lock_guard<std::mutex> Guard(StateLock);
    if (State == asOpen) {
        // The hook is removed first so that halting the music here reports no end to a player.
        Mix_HookMusicFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // Reached after a failure too, so the next AudioReady tries to open the device again.
    State = asClosed;
}

void PostToUiThread(std::function<void()> Fn) {
    QCoreApplication* App = QCoreApplication::instance();
    if (!App) return;
    // The queued call posts Fn as an event to the application object's thread; it runs there in
    // the event loop, not inside this call.
    QMetaObject::invokeMethod(App, std::move(Fn), Qt::QueuedConnection);
}

void SetMusicFinishedHook(void (*Hook)()) {
    MusicHook = Hook;
}

} // namespace ZelAudio

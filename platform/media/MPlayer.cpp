// The media player over SDL_mixer's music stream. The stream is single: the player that
// starts it takes it from any other player, whose play then counts as cut short.
#include "platform/media/MPlayer.h"

#include "platform/forms/private/Bridge.h"
#include "platform/media/private/Audio.h"
#include "platform/media/private/FileNames.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cstring>
#include <fstream>

struct TMediaPlayer::TAlive {
    TMediaPlayer* Player;
};

// The one music stream of the mixer: which player holds it, and the play whose end the
// mixer will report.
struct TMusicStream {
    static inline TMediaPlayer* Owner = nullptr;
    static inline std::atomic<uint64_t> ActivePlay{0};
    static inline uint64_t NextPlayId = 1;

    // Runs on the audio thread (or inside a halt): hands the end to the UI thread.
    static void Finished() {
        const uint64_t Id = ActivePlay.exchange(0);
        if (Id == 0) return; // a halt we caused ourselves
        ZelAudio::PostToUiThread([Id] {
            TMediaPlayer* P = Owner;
            if (P && P->FPlayId == Id && P->FPlaying) P->PlayEnded();
        });
    }

    // Stops the stream without reporting an end.
    static void Halt() {
        ActivePlay = 0;
        Mix_HaltMusic();
    }
};

namespace {
enum TFileCheck { fcMissing, fcUnknown, fcPlayable };

// The player takes MIDI files (plain or in a RIFF "RMID" wrapper) and WAV files; anything
// else is refused before it reaches the synthesiser, which would take any bytes.
TFileCheck CheckMusicFile(const String& Path) {
    std::ifstream In(Path, std::ios::binary);
    if (!In) return fcMissing;
    char Head[12] = {};
    In.read(Head, sizeof Head);
    const auto Got = In.gcount();
    auto Is = [&](int At, const char* Id) {
        return Got >= At + 4 && std::memcmp(Head + At, Id, 4) == 0;
    };
    if (Is(0, "MThd")) return fcPlayable;
    if (Is(0, "RIFF") && (Is(8, "RMID") || Is(8, "WAVE"))) return fcPlayable;
    return fcUnknown;
}
} // namespace

TMediaPlayer::TMediaPlayer(TComponent* AOwner)
    : TComponent(AOwner), FAlive(std::make_shared<TAlive>(TAlive{this})) {
    ZelAudio::SetMusicFinishedHook(&TMusicStream::Finished);
}

TMediaPlayer::~TMediaPlayer() {
    FAlive->Player = nullptr; // pending notifications are dropped
    FPendingNotify = false;
    Close();
}

void TMediaPlayer::Publish(TPublisher<TMediaPlayer>& P) {
    P.Property("AutoEnable", &TMediaPlayer::AutoEnable, &TMediaPlayer::AutoEnable).Default(1);
    P.Property("AutoOpen", &TMediaPlayer::AutoOpen, &TMediaPlayer::AutoOpen).Default(0);
    P.Property("AutoRewind", &TMediaPlayer::AutoRewind, &TMediaPlayer::AutoRewind).Default(1);
    P.Property("FileName", &TMediaPlayer::FileName, &TMediaPlayer::FileName);
    P.Property("VisibleButtons", &TMediaPlayer::VisibleButtons, &TMediaPlayer::VisibleButtons)
        .Default(0x1FF);
    P.Property("Left", &TMediaPlayer::Left, &TMediaPlayer::Left);
    P.Property("Top", &TMediaPlayer::Top, &TMediaPlayer::Top);
    P.Property("Width", &TMediaPlayer::Width, &TMediaPlayer::Width);
    P.Property("Height", &TMediaPlayer::Height, &TMediaPlayer::Height);
    P.Property("Visible", &TMediaPlayer::Visible, &TMediaPlayer::Visible).Default(1);
    P.Property("OnNotify", &TMediaPlayer::OnNotify, &TMediaPlayer::OnNotify);
}

void TMediaPlayer::Loaded() {
    TComponent::Loaded();
    if (AutoOpen && !FileName.empty()) Open();
}

TMPModes TMediaPlayer::GetMode() const {
    if (!FOpen) return mpNotReady;
    return FPlaying ? mpPlaying : mpStopped;
}

void TMediaPlayer::Deliver(TMPNotifyValues Value) {
    std::weak_ptr<TAlive> Alive = FAlive;
    ZelAudio::PostToUiThread([Alive, Value] {
        auto A = Alive.lock();
        if (!A || !A->Player) return;
        TMediaPlayer* P = A->Player;
        P->FNotifyValue = Value;
        SafeCall([P] { P->OnNotify(P); });
    });
}

void TMediaPlayer::EndPendingPlay(TMPNotifyValues Value) {
    if (FPendingNotify) {
        FPendingNotify = false;
        Deliver(Value);
    }
}

void TMediaPlayer::PlayEnded() {
    FPlaying = false;
    FAtEnd = true;
    if (FPendingNotify) {
        FPendingNotify = false;
        FNotifyValue = nvSuccessful;
        SafeCall([this] { OnNotify(this); });
    }
}

// Another player took the stream: this play is cut short and its position is lost.
void TMediaPlayer::LoseStream() {
    if (FPlaying) EndPendingPlay(nvAborted);
    FPlaying = false;
    FStarted = false;
    FAtEnd = false;
}

void TMediaPlayer::ReleaseMusic() {
    if (TMusicStream::Owner == this) {
        TMusicStream::Halt();
        TMusicStream::Owner = nullptr;
    }
    if (FMusic) {
        Mix_FreeMusic(static_cast<Mix_Music*>(FMusic));
        FMusic = nullptr;
    }
}

void TMediaPlayer::Open() {
    Close();
    FError = 0;
    FErrorMessage.clear();
    const String Path = LocalFileName(FileName);
    String Reason;
    if (FileName.empty()) {
        Reason = "no file name is given";
    } else if (const TFileCheck Check = CheckMusicFile(Path); Check == fcMissing) {
        Reason = "the file does not exist or cannot be read";
    } else if (Check == fcUnknown) {
        Reason = "it is not a MIDI or WAV file";
    } else if (ZelAudio::AudioReady()) {
        FMusic = Mix_LoadMUS(Path.c_str());
        if (!FMusic) Reason = String("it is not a playable music file (") + Mix_GetError() + ")";
    }
    if (!Reason.empty()) {
        FError = 275; // the file was not found or could not be opened
        FErrorMessage = "Cannot open the media file \"" + FileName + "\": " + Reason;
        throw EMCIDeviceError(FErrorMessage);
    }
    FOpen = true;
    FStarted = false;
    FAtEnd = false;
}

void TMediaPlayer::Play() {
    if (!FOpen) {
        FError = 263; // the device is not open
        FErrorMessage = "Cannot play: no media file is open";
        throw EMCIDeviceError(FErrorMessage);
    }
    FError = 0;
    EndPendingPlay(nvSuperseded);
    FPendingNotify = FNotify;
    if (FPlaying) return; // goes on from where it is; only the notification changed hands
    if (FAtEnd && !AutoRewind) {
        // Playing from the end to the end is over at once.
        FPendingNotify = false;
        if (FNotify) Deliver(nvSuccessful);
        return;
    }
    FPlaying = true;
    FPlayId = TMusicStream::NextPlayId++;
    if (!FMusic) return; // no sound device: plays silently, without end
    if (TMusicStream::Owner && TMusicStream::Owner != this) TMusicStream::Owner->LoseStream();
    if (TMusicStream::Owner == this && FStarted && !FAtEnd && Mix_PausedMusic()) {
        TMusicStream::ActivePlay = FPlayId;
        Mix_ResumeMusic();
        return;
    }
    TMusicStream::Halt();
    Mix_ResumeMusic(); // a stream left paused by a Stop would not start otherwise
    TMusicStream::Owner = this;
    TMusicStream::ActivePlay = FPlayId;
    FStarted = true;
    FAtEnd = false;
    if (Mix_PlayMusic(static_cast<Mix_Music*>(FMusic), 0) != 0) {
        TMusicStream::ActivePlay = 0;
        FPlaying = false;
        FStarted = false;
        FError = 277; // the device failed
        FErrorMessage = String("Cannot play \"") + FileName + "\": " + Mix_GetError();
        EndPendingPlay(nvFailure);
        throw EMCIDeviceError(FErrorMessage);
    }
}

void TMediaPlayer::Stop() {
    if (!FOpen) return;
    FError = 0;
    if (!FPlaying) return;
    FPlaying = false;
    if (TMusicStream::Owner == this) {
        TMusicStream::ActivePlay = 0;
        Mix_PauseMusic();
    }
    EndPendingPlay(nvAborted);
}

void TMediaPlayer::Close() {
    if (!FOpen) return;
    FPlaying = false;
    EndPendingPlay(nvAborted);
    ReleaseMusic();
    FOpen = false;
    FStarted = false;
    FAtEnd = false;
}

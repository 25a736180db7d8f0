#pragma once
// TMediaPlayer: plays a MIDI (or other music) file on the sound device and reports, through
// OnNotify on the user-interface thread, the end of every play command that asked for a
// notification: nvSuccessful when the file played to its end, nvAborted when Stop, Close or
// an Open (which closes the device first) cut it short, nvSuperseded when another Play took
// its place. Notifications arrive as messages: the handler runs during the next round of
// message handling, never inside the call that caused it.
//
// Without a sound device the player opens and "plays" silently; a play then never ends by
// itself. The component has no buttons and shows nothing; the position and size that a
// layout gives it are kept.
#include "platform/classes/Classes.h"

#include <memory>

class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
};

ZEL_ENUM(TMPBtnType, btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject)
using TButtonSet = TSet<TMPBtnType>;
ZEL_ENUM(TMPModes, mpNotReady, mpStopped, mpPlaying, mpRecording, mpSeeking, mpPaused, mpOpen)
ZEL_ENUM(TMPNotifyValues, nvSuccessful, nvSuperseded, nvAborted, nvFailure)

class TMediaPlayer : public TComponent {
    ZEL_CLASS(TMediaPlayer, TComponent)
public:
    explicit TMediaPlayer(TComponent* AOwner);
    ~TMediaPlayer() override;
    static void Publish(TPublisher<TMediaPlayer>& P);

    // The file that Open opens ('\' between folders stands for '/').
    String FileName;

    // Closes the open device (a play still running ends with nvAborted), then opens
    // FileName and waits until it is ready. A missing or unplayable file raises
    // EMCIDeviceError naming the file; the player is then closed.
    void Open();
    // Starts playing from the current position (from the start after Open, where Stop left
    // it after Stop; at the end of the file it rewinds first when AutoRewind is set). With
    // Notify set it asks for a notification when this play ends. Raises EMCIDeviceError
    // when no file is open.
    void Play();
    // Stops playing and keeps the position; a running play ends with nvAborted. Waits; asks
    // for no notification of its own. Does nothing when no file is open.
    void Stop();
    // Closes the device; a running play ends with nvAborted.
    void Close();

    TMPModes GetMode() const;
    // Whether the next Play asks for a notification (True by default).
    bool GetNotify() const { return FNotify; }
    void SetNotify(bool Value) { FNotify = Value; }
    // The result carried by the notification being (or last) delivered.
    TMPNotifyValues GetNotifyValue() const { return FNotifyValue; }
    // 0 after a successful command; otherwise the number of the last error.
    Integer GetError() const { return FError; }
    String GetErrorMessage() const { return FErrorMessage; }

    TNotifyEvent OnNotify;

    // With AutoOpen set, a player read from a layout opens FileName once the layout is read.
    void Loaded() override;

    // Settings of the button bar, which this platform does not show.
    bool AutoEnable = true;
    bool AutoOpen = false;
    bool AutoRewind = true;
    TButtonSet VisibleButtons = TButtonSet::FromMask(0x1FF);
    Integer Left = 0, Top = 0, Width = 253, Height = 30;
    bool Visible = true;

private:
    struct TAlive;
    friend struct TMusicStream;
    void Deliver(TMPNotifyValues Value);
    void EndPendingPlay(TMPNotifyValues Value);
    void LoseStream();
    void PlayEnded();
    void ReleaseMusic();

    std::shared_ptr<TAlive> FAlive;
    void* FMusic = nullptr; // the loaded music of the mixer
    bool FOpen = false;
    bool FPlaying = false;
    bool FStarted = false; // the stream holds this file (playing or stopped within it)
    bool FAtEnd = false;
    bool FPendingNotify = false;
    bool FNotify = true;
    uint64_t FPlayId = 0;
    TMPNotifyValues FNotifyValue = nvSuccessful;
    Integer FError = 0;
    String FErrorMessage;
};

// Registers TMediaPlayer and TAnimate for the form reader.
void RegisterMediaClasses();
// Enters the media unit in the unit start-up list (its start-up registers the classes).
void RegisterMediaUnit();

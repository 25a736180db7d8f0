#pragma once
// TAnimate: the animation control. It plays an AVI clip (see AviReader.h) in its window at
// the clip's frame rate, from StartFrame to StopFrame (numbered from 1; 0 stands for the last
// frame), Repetitions times (0: until stopped), and then stays on the last frame shown.
// OnStart and OnStop arrive as messages, during the next round of message handling after
// the play started or ended.
#include "platform/forms/Controls.h"
#include "platform/media/AviReader.h"

#include <memory>

class QTimer;
class TBitmap;

class TAnimate : public TCustomControl {
    ZEL_CLASS(TAnimate, TCustomControl)
public:
    explicit TAnimate(TComponent* AOwner);
    ~TAnimate() override;
    static void Publish(TPublisher<TAnimate>& P);

    // Setting a name stops and closes the clip shown, then opens the new file (unless a
    // layout is being read; the file then opens when it is complete). A missing or damaged
    // clip raises EAviError and leaves the control closed.
    String GetFileName() const { return FFileName; }
    void SetFileName(const String& Value);

    // True while playing. Setting it plays StartFrame..StopFrame Repetitions times, or stops.
    bool GetActive() const { return FActive; }
    void SetActive(bool Value);
    // Whether a clip is open; setting False closes it, True opens FileName.
    bool GetOpen() const { return FClip != nullptr; }
    void SetOpen(bool Value);

    Integer Repetitions = 0;
    Integer GetStartFrame() const { return FStartFrame; }
    void SetStartFrame(Integer Value);
    Integer GetStopFrame() const { return FStopFrame; }
    void SetStopFrame(Integer Value);
    // Draw the frame in the middle of the control rather than at its top-left corner.
    bool GetCenter() const { return FCenter; }
    void SetCenter(bool Value);

    Integer GetFrameCount() const;
    Integer GetFrameWidth() const;
    Integer GetFrameHeight() const;
    // The frame shown now (from 1), 0 when no clip is open.
    Integer GetCurrentFrame() const { return FClip ? FFrame + 1 : 0; }
    // Frame interval of the open clip in milliseconds.
    Integer GetFrameInterval() const;

    // Plays frames FromFrame..ToFrame (limited to the clip) Count times (0: until stopped).
    // Raises EAviError when no clip is open.
    void Play(Integer FromFrame, Integer ToFrame, Integer Count);
    void Stop();
    // Shows one frame without playing.
    void Seek(Integer Frame);
    // Stops and shows the first frame.
    void Reset();

    TNotifyEvent OnStart;
    TNotifyEvent OnStop;

protected:
    void Paint() override;
    void Loaded() override;

private:
    void OpenClip();
    void CloseClip();
    void ShowFrame(Integer Index);
    void NextFrame();
    void PostEvent(bool Start);

    String FFileName;
    std::unique_ptr<TAviClip> FClip;
    std::unique_ptr<TBitmap> FPicture;
    std::unique_ptr<QTimer> FTimer;
    std::shared_ptr<TAnimate*> FAlive;
    bool FActive = false;
    bool FCenter = true;
    bool FActivateWhenLoaded = false;
    Integer FStartFrame = 1;
    Integer FStopFrame = 0;
    Integer FFrame = 0; // index of the frame shown
    Integer FFirst = 0; // index range of the play
    Integer FLast = 0;
    Integer FCount = 0; // repetitions asked for; 0 forever
    Integer FDone = 0;  // repetitions finished
};

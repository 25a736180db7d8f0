// The animation control: frames decoded by the AVI reader, advanced by a timer on the
// user-interface thread and painted through the control's canvas.
#include "platform/media/Animate.h"

#include "platform/forms/private/Bridge.h"
#include "platform/graphics/Bitmap.h"
#include "platform/media/private/Audio.h"

#include <QTimer>

#include <algorithm>
#include <cstring>

// FAlive is a shared slot holding this pointer; posted OnStart/OnStop messages keep only weak
// references to it, so they can tell whether the control still exists. New controls start 100 by
// 80.
TAnimate::TAnimate(TComponent* AOwner)
    : TCustomControl(AOwner), FAlive(std::make_shared<TAnimate*>(this)) {
    SetBounds(GetLeft(), GetTop(), 100, 80);
}

// Clearing the slot makes any OnStart or OnStop message still queued do nothing, and stopping the
// timer keeps it from calling NextFrame on a control being destroyed.
TAnimate::~TAnimate() {
    *FAlive = nullptr;
    if (FTimer) FTimer->stop();
}

void TAnimate::Publish(TPublisher<TAnimate>& P) {
    P.Property("Active", &TAnimate::GetActive, &TAnimate::SetActive).Default(0);
    P.Property("Center", &TAnimate::GetCenter, &TAnimate::SetCenter).Default(1);
    P.Property("FileName", &TAnimate::GetFileName, &TAnimate::SetFileName);
    P.Property("Repetitions", &TAnimate::Repetitions, &TAnimate::Repetitions).Default(0);
    P.Property("StartFrame", &TAnimate::GetStartFrame, &TAnimate::SetStartFrame).Default(1);
    P.Property("StopFrame", &TAnimate::GetStopFrame, &TAnimate::SetStopFrame).Default(0);
    P.Property("OnStart", &TAnimate::OnStart, &TAnimate::OnStart);
    P.Property("OnStop", &TAnimate::OnStop, &TAnimate::OnStop);
}

Integer TAnimate::GetFrameCount() const {
    return FClip ? Integer(FClip->Frames.size()) : 0;
}
Integer TAnimate::GetFrameWidth() const {
    return FClip ? FClip->Width : 0;
}
Integer TAnimate::GetFrameHeight() const {
    return FClip ? FClip->Height : 0;
}
Integer TAnimate::GetFrameInterval() const {
    // FrameInterval is in microseconds and the timer takes milliseconds, so 66666 gives 66; the
    // result is never below 1.
    return FClip ? Integer(std::max<Cardinal>(1, FClip->FrameInterval / 1000)) : 0;
}

void TAnimate::SetFileName(const String& Value) {
    // Returns early only when nothing would change, so setting the same name again while no clip
    // is open retries the open. While a layout is read the name is only stored and Loaded opens
    // it.
    if (Value == FFileName && (FClip || Value.empty())) return;
    CloseClip();
    FFileName = Value;
    if (!Value.empty() && !IsLoading()) OpenClip();
}

void TAnimate::SetOpen(bool Value) {
    if (Value == GetOpen()) return;
    if (Value)
        OpenClip();
    else
        CloseClip();
}

void TAnimate::SetStartFrame(Integer Value) {
    FStartFrame = Value;
    // A new range restarts the play from its first frame and resets the count of finished
    // repetitions.
    if (FActive) Play(FStartFrame, FStopFrame, Repetitions);
}

void TAnimate::SetStopFrame(Integer Value) {
    FStopFrame = Value;
    if (FActive) Play(FStartFrame, FStopFrame, Repetitions);
}

void TAnimate::SetCenter(bool Value) {
    if (Value != FCenter) {
        FCenter = Value;
        Invalidate();
    }
}

void TAnimate::OpenClip() {
    if (FFileName.empty()) throw EAviError("Cannot open the clip: no file name is given");
    auto Clip = std::make_unique<TAviClip>(LoadAviClip(FFileName));
    FClip = std::move(Clip);
    FPicture = std::make_unique<TBitmap>();
    FPicture->SetPixelFormat(pf32bit);
    // The bitmap has 32 bits per pixel so each frame row, 4 bytes per pixel, can be copied
    // straight into its scan lines.
    FPicture->SetSize(FClip->Width, FClip->Height);
    ShowFrame(0);
}

void TAnimate::CloseClip() {
    if (FActive) Stop();
    FClip.reset();
    FPicture.reset();
    FFrame = 0;
    Invalidate();
}

void TAnimate::ShowFrame(Integer Index) {
    if (!FClip) return;
    // Out-of-range indexes are clamped: with 10 frames, 12 shows index 9 and -1 shows index 0. A
    // decoded clip has at least one frame, so the upper bound is never negative.
    FFrame = std::clamp(Index, 0, GetFrameCount() - 1);
    const std::vector<uint32_t>& Pixels = FClip->Frames[size_t(FFrame)];
    const size_t RowBytes = size_t(FClip->Width) * 4;
    for (Integer Y = 0; Y < FClip->Height; ++Y)
        std::memcpy(FPicture->ScanLine(Y), Pixels.data() + size_t(Y) * size_t(FClip->Width),
                    RowBytes);
    Invalidate();
}

void TAnimate::PostEvent(bool Start) {
    std::weak_ptr<TAnimate*> Alive = FAlive;
    ZelAudio::PostToUiThread([Alive, Start] {
        auto A = Alive.lock();
        if (!A || !*A) return;
        TAnimate* Self = *A;
        // The handler runs on the user-interface thread after Play or Stop has returned, with the
        // control as sender.
        SafeCall([&] { (Start ? Self->OnStart : Self->OnStop)(Self); });
    });
}

void TAnimate::Play(Integer FromFrame, Integer ToFrame, Integer Count) {
    if (!FClip) OpenClip();
    const Integer Frames = GetFrameCount();
    // Converts the 1-based range to indexes. With 10 frames, Play(3, 0, 2) gives FFirst 2, FLast 9
    // and FCount 2; Play(12, 5, 0) gives FLast 4 and FFirst clamped to 4. A negative Count plays
    // forever.
    FLast = (ToFrame <= 0 || ToFrame > Frames) ? Frames - 1 : ToFrame - 1;
    FFirst = std::clamp(FromFrame - 1, 0, FLast);
    FCount = std::max(Count, 0);
    FDone = 0;
    if (!FTimer) {
        FTimer = std::make_unique<QTimer>();
        FTimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(FTimer.get(), &QTimer::timeout, [this] { NextFrame(); });
    }
    const bool WasActive = FActive;
    FActive = true;
    ShowFrame(FFirst);
    FTimer->start(GetFrameInterval());
    // OnStart is posted only on a change from stopped to playing, so restarting a running play
    // sends none.
    if (!WasActive) PostEvent(true);
}

void TAnimate::NextFrame() {
    if (!FActive || !FClip) return;
    // Reaching FLast completes one repetition: with FCount 2 the play runs FFirst..FLast twice and
    // stops on FLast; otherwise it jumps back to FFirst.
    if (FFrame < FLast) {
        ShowFrame(FFrame + 1);
        return;
    }
    ++FDone;
    if (FCount > 0 && FDone >= FCount) {
        Stop(); // stays on the last frame
        return;
    }
    ShowFrame(FFirst);
}

void TAnimate::Stop() {
    if (!FActive) return;
    FActive = false;
    if (FTimer) FTimer->stop();
    PostEvent(false);
}

void TAnimate::SetActive(bool Value) {
    if (IsLoading()) {
        // During loading only the wish is stored; Loaded applies it once the file name is known.
        FActivateWhenLoaded = Value;
        return;
    }
    if (Value)
        Play(FStartFrame, FStopFrame, Repetitions);
    else
        Stop();
}

void TAnimate::Seek(Integer Frame) {
    if (!FClip) OpenClip();
    Stop();
    // Frame is 1-based and clamped by ShowFrame; Seek opens the clip first when needed and always
    // stops a running play.
    ShowFrame(Frame - 1);
}

void TAnimate::Reset() {
    Stop();
    ShowFrame(0);
}

void TAnimate::Loaded() {
    TCustomControl::Loaded();
    if (!FFileName.empty() && !FClip) OpenClip();
    if (FActivateWhenLoaded) {
        FActivateWhenLoaded = false;
        SetActive(true);
    }
}

void TAnimate::Paint() {
    TCanvas* C = GetCanvas();
    C->GetBrush()->SetColor(GetColor());
    C->GetBrush()->SetStyle(bsSolid);
    C->FillRect(GetClientRect());
    if (!FClip || !FPicture) return;
    Integer X = 0, Y = 0;
    if (FCenter) {
        // When the frame is wider than the control the offset goes negative and the picture is cut
        // on both sides; a client 100 wide with a 60-wide frame gives X 20.
        X = (GetClientWidth() - FClip->Width) / 2;
        Y = (GetClientHeight() - FClip->Height) / 2;
    }
    C->Draw(X, Y, FPicture.get());
}

#pragma once
// Timers, panels and pictures.
#include "platform/forms/Controls.h"
#include "platform/graphics/Graphic.h"

#include <memory>

class QTimer;

// A timer: OnTimer runs every Interval milliseconds while Enabled. Enabling a stopped timer
// starts a fresh interval; enabling a running one changes nothing; a new Interval or handler
// restarts it.
class TTimer : public TComponent {
    ZEL_CLASS(TTimer, TComponent)
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    Cardinal GetInterval() const { return FInterval; }
    void SetInterval(Cardinal Value);
    TNotifyEvent GetOnTimer() const { return FOnTimer; }
    void SetOnTimer(const TNotifyEvent& Value);
    // True while the timer counts (enabled, with an interval and a handler).
    bool Running() const;

    static void Publish(TPublisher<TTimer>& P);

protected:
    virtual void Timer();
    void Loaded() override;

private:
    void UpdateTimer();
    bool FEnabled = true;
    Cardinal FInterval = 1000;
    TNotifyEvent FOnTimer;
    QTimer* FTimer = nullptr;
    Integer FInHandler = 0;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

// A panel with raised or lowered bevels, a border and a centred caption; the base of the
// chart panel.
class TCustomPanel : public TCustomControl {
    ZEL_CLASS(TCustomPanel, TCustomControl)
public:
    explicit TCustomPanel(TComponent* AOwner);

    TBevelCut GetBevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut GetBevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    Integer GetBevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(Integer Value);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool FullRepaint = true;
    bool Locked = false;

    void AdjustClientRect(TRect& Rect) override;

    static void Publish(TPublisher<TCustomPanel>& P);

protected:
    void Paint() override;

    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    Integer FBevelWidth = 1;
    TBorderStyle FBorderStyle = bsNone;
    TAlignment FAlignment = taCenter;
};

class TPanel : public TCustomPanel {
    ZEL_CLASS(TPanel, TCustomPanel)
public:
    explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

// A picture on a form: stretched to the control, centred or at its own size; the picture's
// transparency follows Transparent.
class TImage : public TGraphicControl {
    ZEL_CLASS(TImage, TGraphicControl)
public:
    explicit TImage(TComponent* AOwner);
    ~TImage() override;

    TPicture* GetPicture() const { return FPicture.get(); }
    void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
    // The canvas of the picture's bitmap (a new bitmap of the control's size when the picture
    // is empty); EInvalidOperation for a picture of another kind.
    TCanvas* GetCanvas();
    bool GetStretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool GetCenter() const { return FCenter; }
    void SetCenter(bool Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool GetProportional() const { return FProportional; }
    void SetProportional(bool Value);
    bool IncrementalDisplay = false;

    // Where the picture is drawn, in client coordinates.
    TRect DestRect();

    static void Publish(TPublisher<TImage>& P);

protected:
    void Paint() override;
    bool CanAutoSize(Integer& NewWidth, Integer& NewHeight) override;
    void PictureChanged(TObject* Sender);

private:
    std::unique_ptr<TPicture> FPicture;
    // The picture stretched to the control, kept until the picture or the size changes, so
    // that a paint of a small part (a control moving over it) does not stretch it again.
    std::unique_ptr<TBitmap> FScaled;
    bool FStretch = false;
    bool FCenter = false;
    bool FTransparent = false;
    bool FProportional = false;
    bool FDrawing = false;
};

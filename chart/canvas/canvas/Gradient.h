#pragma once
// Gradient fill settings: direction, colours, balance, angle and radial centre, with an
// optional sub-gradient painted over it. A property is written to a stream only when it
// differs from its stored default, which an owner may set together with the value.
#include "chart/canvas/canvas/Geometry.h"
#include "platform/classes/Classes.h"
#include "platform/graphics/Colors.h"
#include "platform/graphics/GraphicsObjects.h"

ZEL_ENUM(TGradientDirection, gdTopBottom, gdBottomTop, gdLeftRight, gdRightLeft, gdFromCenter,
         gdFromTopLeft, gdFromBottomLeft, gdRadial, gdDiagonalUp, gdDiagonalDown)

// A transparency percentage, 0 (opaque) to 100.
using TZelTransparency = Byte;

class TSubGradient;
class TZelCanvas;
class TCanvas3D;

class TCustomZelGradient : public TPersistent {
    ZEL_CLASS(TCustomZelGradient, TPersistent)
public:
    explicit TCustomZelGradient(const TNotifyEvent& ChangedEvent);
    ~TCustomZelGradient() override;
    void Assign(TPersistent* Source) override;

    Integer GetAngle() const { return FAngle; }
    void SetAngle(Integer Value);
    Integer GetBalance() const { return FBalance; }
    void SetBalance(Integer Value);
    TGradientDirection GetDirection() const { return FDirection; }
    void SetDirection(TGradientDirection Value);
    TColor GetEndColor() const { return FEndColor; }
    void SetEndColor(TColor Value);
    // clNone while the middle colour is off.
    TColor GetMidColor() const { return FUseMiddle ? FMidColor : clNone; }
    void SetMidColor(TColor Value);
    void UseMiddleColor();
    Integer GetRadialX() const { return FRadialX; }
    void SetRadialX(Integer Value);
    Integer GetRadialY() const { return FRadialY; }
    void SetRadialY(Integer Value);
    TColor GetStartColor() const { return FStartColor; }
    void SetStartColor(TColor Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Visible() const { return FVisible; }

    // Made on first access, with the same change callback and Transparency 50.
    TSubGradient* GetSubGradient();
    void SetSubGradient(TSubGradient* Value);
    bool HasSubGradient() const { return FSubGradient != nullptr; }

    TNotifyEvent OnChange;

    // Fills R of the canvas with the gradient (rotated when Angle is not 0), corners rounded
    // when RoundSize > 0, then the visible sub-gradient over it. Visible is not tested here.
    void Draw(TZelCanvas* Canvas, const TRect& R, Integer RoundSize = 0);
    // Concentric ellipses from EndColor at the frame to StartColor at the centre.
    void DrawRadial(TZelCanvas* Canvas, const TRect& R);
    // The unrotated gradient drawn into a bitmap, rotated by the installed rotation and
    // drawn back centred on R.
    void DrawRotated(TZelCanvas* Canvas, const TRect& R);
    // The sub-gradient blended over R at its transparency.
    void DrawSubGradient(TZelCanvas* Canvas, const TRect& R, Integer RoundSize);
    // Fills a polygon with the gradient, its points projected at depth Z when Is3D.
    void Draw(TCanvas3D* Canvas, const TPointArray& Points, Integer Z, bool Is3D);
    // Fills four points with the gradient and a clear pen, projected at depth Z in the
    // second form.
    void Draw(TZelCanvas* Canvas, const TPoint (&P)[4]);
    void Draw(TCanvas3D* Canvas, const TPoint (&P)[4], Integer Z);

    // Stored defaults.
    TGradientDirection DefaultDirection = gdTopBottom;
    TColor DefaultEndColor = clYellow;
    TColor DefaultMidColor = clNone;
    TColor DefaultStartColor = clWhite;
    bool DefaultVisible = false;

    bool IsDirectionStored() const { return FDirection != DefaultDirection; }
    bool IsEndColorStored() const { return FEndColor != DefaultEndColor; }
    bool IsMidColorStored() const { return FMidColor != DefaultMidColor; }
    bool IsStartColorStored() const { return FStartColor != DefaultStartColor; }
    bool IsVisibleStored() const { return FVisible != DefaultVisible; }

protected:
    void DoChanged();
    template <class T> static void PublishCommon(TPublisher<T>& P);

    Integer FAngle = 0;
    Integer FBalance = 50;
    TGradientDirection FDirection = gdTopBottom;
    TColor FEndColor = clYellow;
    TColor FMidColor = clNone;
    Integer FRadialX = 0;
    Integer FRadialY = 0;
    TColor FStartColor = clWhite;
    TSubGradient* FSubGradient = nullptr;
    bool FVisible = false;
    bool FUseMiddle = false;
};

class TSubGradient : public TCustomZelGradient {
    ZEL_CLASS(TSubGradient, TCustomZelGradient)
public:
    explicit TSubGradient(const TNotifyEvent& ChangedEvent) : TCustomZelGradient(ChangedEvent) {}
    TZelTransparency GetTransparency() const { return FTransparency; }
    void SetTransparency(TZelTransparency Value);
    static void Publish(TPublisher<TSubGradient>& P);

private:
    friend class TCustomZelGradient; // sets it without the callback
    TZelTransparency FTransparency = 0;
};

class TZelGradient : public TCustomZelGradient {
    ZEL_CLASS(TZelGradient, TCustomZelGradient)
public:
    explicit TZelGradient(const TNotifyEvent& ChangedEvent) : TCustomZelGradient(ChangedEvent) {}
    static void Publish(TPublisher<TZelGradient>& P);
};

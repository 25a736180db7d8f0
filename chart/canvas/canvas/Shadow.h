#pragma once
// Shadow settings of chart texts, shapes and series, and the emboss drawn to the opposite
// side. A property is written to a stream only when it differs from its stored default.
#include "chart/canvas/canvas/Gradient.h"

#include <memory>

class TBitmap;
class TCanvas3D;
class TZelBlend;
class TZelCanvas;
struct TSmoothShadowCache;

class TZelShadow : public TPersistent {
    ZEL_CLASS(TZelShadow, TPersistent)
public:
    explicit TZelShadow(const TNotifyEvent& ChangedEvent);
    ~TZelShadow() override;
    void Assign(TPersistent* Source) override;

    bool GetClip() const { return FClip; }
    void SetClip(bool Value);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    Integer GetHorizSize() const { return FHorizSize; }
    void SetHorizSize(Integer Value);
    Integer GetVertSize() const { return FVertSize; }
    void SetVertSize(Integer Value);
    bool GetSmooth() const { return FSmooth; }
    void SetSmooth(bool Value);
    Integer GetSmoothBlur() const { return FSmoothBlur; }
    void SetSmoothBlur(Integer Value);
    TZelTransparency GetTransparency() const { return FTransparency; }
    void SetTransparency(TZelTransparency Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Visible() const { return FVisible; }
    // The larger of the two offsets; setting it sets both.
    Integer GetSize() const;
    void SetSize(Integer Value);

    // 1 for a shadow, -1 for an emboss.
    virtual Integer Factor() const { return 1; }
    // Sets values and stored defaults together, without the callback.
    void InitValues(bool AVisible, TColor AColor, Integer ASize);

    // The rectangle moved by Factor times the two sizes.
    TRect OffsetRectangle(const TRect& R) const;
    // The corners of R rotated by Angle degrees about its centre: top-left, top-right,
    // bottom-right, bottom-left.
    static void RectToFourPoints(const TRect& R, Double Angle, TPoint (&Points)[4]);
    // True when there is something to draw; then, with a Transparency, a blend over the
    // shadow's area is begun, to be ended by FinishBlending.
    bool PrepareCanvas(TCanvas3D* Canvas, const TRect& R, Integer Z, Double Angle);
    void FinishBlending(TCanvas3D* Canvas);
    // The shadow of a polygon (Points 0..High), moved by the two sizes.
    void Draw(TCanvas3D* Canvas, const TPoint* Points, Integer High);
    void Draw(TCanvas3D* Canvas, const TPointArray& Points);
    // The shadow of a rectangle at depth Z, corners rounded by RoundSize, rotated by Angle
    // degrees when not 0.
    void Draw(TCanvas3D* Canvas, const TRect& R, Double Z = 0, Integer RoundSize = 0,
              Double Angle = 0);
    // The shadow of an ellipse at depth Z, with a hole of HolePercent percent when not 0.
    virtual void DrawEllipse(TCanvas3D* Canvas, const TRect& R, Double Z = 0,
                             Integer HolePercent = 0);
    // The blurred shadow of a shape darkening the canvas's buffer bitmap.
    void InternalDrawSmooth(TCanvas3D* Canvas, const TRect& R, bool IsEllipse, Integer RoundSize,
                            const TPoint* Points, Integer NumPoints, Integer HolePercent);

    // Radius of the blur of smooth shadows.
    Integer BlurRadius = 4;

    TNotifyEvent OnChange;
    TColor DefaultColor = clSilver;
    Integer DefaultSize = 0;
    bool DefaultVisible = true;

    bool IsColorStored() const { return FColor != DefaultColor; }
    bool IsHorizSizeStored() const { return FHorizSize != DefaultSize; }
    bool IsVertSizeStored() const { return FVertSize != DefaultSize; }
    bool IsVisibleStored() const { return FVisible != DefaultVisible; }

    static void Publish(TPublisher<TZelShadow>& P);

protected:
    void Changed();
    bool FClip = false;
    TColor FColor = clSilver;
    Integer FHorizSize = 0;
    Integer FVertSize = 0;
    bool FSmooth = true;
    Integer FSmoothBlur = 0;
    TZelTransparency FTransparency = 0;
    bool FVisible = true;
    TZelBlend* FBlend = nullptr; // the blend begun by PrepareCanvas

private:
    // The last blurred smooth shadow with what it was made from, and the buffers that made
    // it: a repaint of the same shape in the same colour only darkens the target again.
    std::unique_ptr<TSmoothShadowCache> FSmoothCache;
};

class TZelEmboss : public TZelShadow {
    ZEL_CLASS(TZelEmboss, TZelShadow)
public:
    explicit TZelEmboss(const TNotifyEvent& ChangedEvent);
    Integer Factor() const override { return -1; }
};

// Blurs the shadow image Bitmap (Width x Height) and multiplies Back by it with the image's
// top-left corner at (Left, Top) of Back; without Back the blurred image replaces Bitmap's
// pixels. With Clip only pixels inside Canvas's clipping region change.
void ZelShadowSmooth(TBitmap* Bitmap, TBitmap* Back, Integer Left, Integer Top, Integer Width,
                     Integer Height, Integer Radius, Single Blur, TZelCanvas* Canvas, bool Clip);
// Set, the smooth shadow darkens with its plain code also where the processor offers wider
// vectors (tests check both against each other's results).
extern bool ZelShadowPlainDarken;

#pragma once
// Pens and brushes of chart objects: the class library's pen and brush with an on/off switch,
// small dots, line caps and joins, a hatch background colour and a gradient. Each tells its
// owner of every change through the callback given at construction.
#include "platform/classes/Classes.h"
#include "platform/graphics/GraphicsObjects.h"

class TPicture;
class TZelGradient;

ZEL_ENUM(TPenEndStyle, esRound, esSquare, esFlat)
ZEL_ENUM(TPenJoinStyle, jsRound, jsBevel, jsMitter)

// When set, a non-solid pen of width 1 is realised with width 0.
extern bool ZelCheckPenWidth;

class TChartPen : public TPen {
    ZEL_CLASS(TChartPen, TPen)
public:
    explicit TChartPen(const TNotifyEvent& OnChangeEvent);
    void Assign(TPersistent* Source) override;

    TPenEndStyle GetEndStyle() const { return FEndStyle; }
    void SetEndStyle(TPenEndStyle Value);
    TPenJoinStyle GetJoinStyle() const { return FJoinStyle; }
    void SetJoinStyle(TPenJoinStyle Value);
    bool GetSmallDots() const { return FSmallDots; }
    void SetSmallDots(bool Value);
    Integer GetSmallSpace() const { return FSmallSpace; }
    void SetSmallSpace(Integer Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    bool Visible() const { return FVisible; }
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }

    // Values that are not written to a stream; an owner with other defaults sets the value
    // and its default together.
    TPenEndStyle DefaultEndStyle = esRound;
    TPenJoinStyle DefaultJoinStyle = jsRound;
    bool DefaultVisible = true;

    bool IsEndStyleStored() const { return FEndStyle != DefaultEndStyle; }
    bool IsJoinStyleStored() const { return FJoinStyle != DefaultJoinStyle; }
    virtual bool IsVisibleStored() const { return FVisible != DefaultVisible; }

    static void Publish(TPublisher<TChartPen>& P);

protected:
    TPenEndStyle FEndStyle = esRound;
    TPenJoinStyle FJoinStyle = jsRound;
    bool FSmallDots = false;
    Integer FSmallSpace = 0;
    bool FVisible = true;
};

// A pen that is off until switched on.
class TChartHiddenPen : public TChartPen {
    ZEL_CLASS(TChartHiddenPen, TChartPen)
public:
    explicit TChartHiddenPen(const TNotifyEvent& OnChangeEvent);
    static void Publish(TPublisher<TChartHiddenPen>& P);
};

// A grey dotted pen (grids).
class TDottedGrayPen : public TChartPen {
    ZEL_CLASS(TDottedGrayPen, TChartPen)
public:
    explicit TDottedGrayPen(const TNotifyEvent& OnChangeEvent);
    static void Publish(TPublisher<TDottedGrayPen>& P);
};

// A grey solid pen (ticks).
class TDarkGrayPen : public TChartPen {
    ZEL_CLASS(TDarkGrayPen, TChartPen)
public:
    explicit TDarkGrayPen(const TNotifyEvent& OnChangeEvent);
    static void Publish(TPublisher<TDarkGrayPen>& P);
};

// A white pen whose Visible is always written.
class TWhitePen : public TChartPen {
    ZEL_CLASS(TWhitePen, TChartPen)
public:
    explicit TWhitePen(const TNotifyEvent& OnChangeEvent);
    bool IsVisibleStored() const override { return true; }
    static void Publish(TPublisher<TWhitePen>& P);
};

class TChartBrush : public TBrush {
    ZEL_CLASS(TChartBrush, TBrush)
public:
    explicit TChartBrush(const TNotifyEvent& OnChangeEvent);
    ~TChartBrush() override;
    void Assign(TPersistent* Source) override;

    TColor GetBackColor() const { return FBackColor; }
    void SetBackColor(TColor Value);
    // The gradient is made on first access, with the brush's own change callback.
    TZelGradient* GetGradient();
    // Null frees the gradient; another gradient is copied into the own one.
    void SetGradient(TZelGradient* Value);
    bool HasGradient() const { return FGradient != nullptr; }
    // The picture filling the brush, made on first access; it counts once it has a graphic.
    TPicture* GetImage();
    // Null frees the picture; another picture is copied into the own one.
    void SetImage(TPicture* Value);
    bool HasImage() const;
    // Plain style clear, no picture and no gradient.
    void Clear();

    // The style that is not written to a stream; an owner with another default sets the
    // style and its default together.
    TBrushStyle DefaultStyle = bsSolid;
    bool IsStyleStored() const { return GetStyle() != DefaultStyle; }

    static void Publish(TPublisher<TChartBrush>& P);

private:
    TColor FBackColor = clNone;
    TZelGradient* FGradient = nullptr;
    TPicture* FImage = nullptr;
    void ImageChanged(TObject* Sender);
    void FreeImage();
};

// Makes APen draw as ChartPen in Color: one-pixel dots, a plain pen below width 2, or a
// geometric pen with the chart pen's end caps and joins.
void ZelSetZelPen(TPen* APen, TChartPen* ChartPen, TColor Color);
// A cosmetic pen of one-pixel dots, Space + 1 pixels apart (every other pixel for 0).
HPEN ZelCreatePenSmallDots(TColor Color, Integer Space);

#pragma once
// Shadow settings of chart texts, shapes and series, and the emboss drawn to the opposite
// side. A property is written to a stream only when it differs from its stored default.
#include "chart/canvas/canvas/Gradient.h"

class TZelShadow : public TPersistent {
    ZEL_CLASS(TZelShadow, TPersistent)
public:
    explicit TZelShadow(const TNotifyEvent& ChangedEvent);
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
};

class TZelEmboss : public TZelShadow {
    ZEL_CLASS(TZelEmboss, TZelShadow)
public:
    explicit TZelEmboss(const TNotifyEvent& ChangedEvent);
    Integer Factor() const override { return -1; }
};

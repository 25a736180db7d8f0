#pragma once
// The font of chart texts: the class library's font with character spacing, an outline
// pen, a shadow, an emboss, a gradient or picture fill of the glyphs, a rendering quality
// and a depth. Its sub-objects are made on first access, so most fonts stay small.
#include "chart/canvas/canvas/ChartPen.h"
#include "chart/canvas/canvas/Gradient.h"
#include "chart/canvas/canvas/Shadow.h"

class TZelPicture;
class TZelCanvas;

ZEL_ENUM(TFontQuality, fqBest, fqNormal, fqDefault)

// The gradient of text glyphs; with Outline it fills the widened outline of the letters.
class TZelFontGradient : public TZelGradient {
    ZEL_CLASS(TZelFontGradient, TZelGradient)
public:
    explicit TZelFontGradient(const TNotifyEvent& ChangedEvent) : TZelGradient(ChangedEvent) {}
    void Assign(TPersistent* Source) override;
    bool GetOutline() const { return FOutline; }
    void SetOutline(bool Value);
    static void Publish(TPublisher<TZelFontGradient>& P);

private:
    bool FOutline = false;
};

class TZelFont : public TFont {
    ZEL_CLASS(TZelFont, TFont)
public:
    explicit TZelFont(const TNotifyEvent& ChangedEvent);
    ~TZelFont() override;
    void Assign(TPersistent* Source) override;

    Double GetDepth() const { return FDepth; }
    void SetDepth(Double Value);
    Integer GetInterCharSize() const { return FInterCharSize; }
    void SetInterCharSize(Integer Value);
    TFontQuality GetQuality() const { return FQuality; }
    void SetQuality(TFontQuality Value);

    // Made on first access.
    TZelEmboss* GetEmboss();
    TZelFontGradient* GetGradient();
    TChartHiddenPen* GetOutLine();
    TZelPicture* GetPicture();
    TZelShadow* GetShadow();
    // Null frees the sub-object; another value is copied into it.
    void SetEmboss(TZelEmboss* Value);
    void SetGradient(TZelFontGradient* Value);
    void SetOutLine(TChartHiddenPen* Value);
    void SetPicture(TZelPicture* Value);
    void SetShadow(TZelShadow* Value);
    // The sub-objects as they are, without making them.
    TZelEmboss* EmbossObject() const { return FEmboss; }
    TZelFontGradient* GradientObject() const { return FGradient; }
    TChartHiddenPen* OutLineObject() const { return FOutLine; }
    TZelPicture* PictureObject() const { return FPicture; }
    TZelShadow* ShadowObject() const { return FShadow; }

    // Fires the font's change notification.
    void DoChanged(TObject* Sender);

    // The canvas that last made this font current (not owned).
    TZelCanvas* LastCanvas = nullptr;
    TColor DefaultColor = clBlack;
    TFontStyles DefaultStyle;

    bool IsColorStored() const { return GetColor() != DefaultColor; }
    bool IsHeightStored() const;
    bool IsNameStored() const;
    bool IsStyleStored() const { return GetStyle() != DefaultStyle; }
    bool IsDepthStored() const { return FDepth != 0; }

    static void Publish(TPublisher<TZelFont>& P);

private:
    Double FDepth = 0;
    TZelEmboss* FEmboss = nullptr;
    TZelFontGradient* FGradient = nullptr;
    Integer FInterCharSize = 0;
    TChartHiddenPen* FOutLine = nullptr;
    TFontQuality FQuality = fqBest;
    TZelShadow* FShadow = nullptr;
    TZelPicture* FPicture = nullptr;
};

#pragma once
// Filters that change each pixel by itself: invert, gray scale, brightness, contrast, gamma
// correction, a per-channel colour shift and a hue, luminance and saturation shift.
#include "chart/canvas/filters/FilterBase.h"

ZEL_ENUM(TGrayMethod, gmSimple, gmEye, gmEye2, gmLight)

class TInvertFilter : public TZelFilter {
    ZEL_CLASS(TInvertFilter, TZelFilter)
public:
    explicit TInvertFilter(TCollection* Collection) : TZelFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() override;
    using TZelFilter::Apply;
};

class TGrayScaleFilter : public TZelFilter {
    ZEL_CLASS(TGrayScaleFilter, TZelFilter)
public:
    explicit TGrayScaleFilter(TCollection* Collection) : TZelFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    void CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) override;
    String Description() override;
    using TZelFilter::Apply;
    TGrayMethod Method = gmSimple;
    static void Publish(TPublisher<TGrayScaleFilter>& P);
};

// The base of filters with one amount, in percent or in channel steps.
class TAmountFilter : public TZelFilter {
    ZEL_CLASS(TAmountFilter, TZelFilter)
public:
    explicit TAmountFilter(TCollection* Collection) : TZelFilter(Collection) {}
    void CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) override;
    using TZelFilter::Apply;

    Integer Amount = 5;
    bool Percent = true;
    // -100 with Percent, else -255; 0 for filters that take positive amounts only.
    Integer ScrollMin() const;
    // 100 with Percent, else 255.
    Integer ScrollMax() const;
    // Gives the editor's scroll bar the range above (the click of the "Percent" box).
    void ResetScroll(TObject* Sender);
    static void Publish(TPublisher<TAmountFilter>& P);

protected:
    IFilterScrollBar* FScroll = nullptr;
    bool FOnlyPositive = false;
};

class TBrightnessFilter : public TAmountFilter {
    ZEL_CLASS(TBrightnessFilter, TAmountFilter)
public:
    explicit TBrightnessFilter(TCollection* Collection) : TAmountFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() override;
    using TZelFilter::Apply;
};

class TContrastFilter : public TAmountFilter {
    ZEL_CLASS(TContrastFilter, TAmountFilter)
public:
    explicit TContrastFilter(TCollection* Collection) : TAmountFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() override;
    using TZelFilter::Apply;
};

class TGammaCorrectionFilter : public TAmountFilter {
    ZEL_CLASS(TGammaCorrectionFilter, TAmountFilter)
public:
    explicit TGammaCorrectionFilter(TCollection* Collection);
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() override;
    using TZelFilter::Apply;
    static void Publish(TPublisher<TGammaCorrectionFilter>& P);
};

class TColorFilter : public TZelFilter {
    ZEL_CLASS(TColorFilter, TZelFilter)
public:
    explicit TColorFilter(TCollection* Collection) : TZelFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    void CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) override;
    String Description() override;
    using TZelFilter::Apply;
    Integer Blue = 0;
    Integer Green = 0;
    Integer Red = 0;
    static void Publish(TPublisher<TColorFilter>& P);
};

class THueLumSatFilter : public TZelFilter {
    ZEL_CLASS(THueLumSatFilter, TZelFilter)
public:
    explicit THueLumSatFilter(TCollection* Collection) : TZelFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    void CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) override;
    String Description() override;
    using TZelFilter::Apply;
    Integer Hue = 0;
    Integer Luminance = 0;
    Integer Saturation = 0;
    static void Publish(TPublisher<THueLumSatFilter>& P);
};

// Turns the whole bitmap gray (gmEye when Mode is not 0, else gmSimple), then inverts it when
// Inverted is set.
void ZelGrayScale(TBitmap* Bitmap, bool Inverted, Byte Mode);

#pragma once
// Filters that replace every inner pixel of the filtered area by a weighted sum of its 3 x 3
// neighbourhood: blur (in passes), sharpen, emboss and soften.
#include "chart/canvas/filters/FilterBase.h"

class TConvolveFilter : public TZelFilter {
    ZEL_CLASS(TConvolveFilter, TZelFilter)
public:
    explicit TConvolveFilter(TCollection* Collection) : TZelFilter(Collection) {}
    ~TConvolveFilter() override;
    // One pass over R (cut to the bitmap); its border rows and columns keep their values.
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    using TZelFilter::Apply;

    // The row above (left, middle, right), the pixel's own row, the row below.
    Single Weights[9] = {};

protected:
    void CreateBuffer(Integer Width, Integer Height);
    void FreeBuffer();
    void SetWeights(std::initializer_list<Single> Values);

    TBitmap* FBuffer = nullptr;
    TZelFilter* FBufferFilter = nullptr;
    bool FBufferKept = false;
    // The working rectangle, Right and Bottom included.
    Integer FLeft = 0, FTop = 0, FRight = 0, FBottom = 0;

private:
    template <class TPixel> void Pass(TArray<TPixel*>& Rows, TArray<TPixel*>& Buf);
};

class TBlurFilter : public TConvolveFilter {
    ZEL_CLASS(TBlurFilter, TConvolveFilter)
public:
    explicit TBlurFilter(TCollection* Collection) : TConvolveFilter(Collection) {}
    // Steps passes of the blur with the centre weight Amount.
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    void CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) override;
    String Description() override;
    using TZelFilter::Apply;

    Integer Amount = 1;
    Integer Steps = 1;
    static void Publish(TPublisher<TBlurFilter>& P);
};

class TSharpenFilter : public TConvolveFilter {
    ZEL_CLASS(TSharpenFilter, TConvolveFilter)
public:
    explicit TSharpenFilter(TCollection* Collection) : TConvolveFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() override;
    using TZelFilter::Apply;
};

class TEmbossFilter : public TConvolveFilter {
    ZEL_CLASS(TEmbossFilter, TConvolveFilter)
public:
    explicit TEmbossFilter(TCollection* Collection) : TConvolveFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() override;
    using TZelFilter::Apply;
};

class TSoftenFilter : public TConvolveFilter {
    ZEL_CLASS(TSoftenFilter, TConvolveFilter)
public:
    explicit TSoftenFilter(TCollection* Collection) : TConvolveFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() override;
    using TZelFilter::Apply;
};

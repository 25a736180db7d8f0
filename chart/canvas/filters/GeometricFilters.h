#pragma once
// Filters that move, copy or resample pixels: resize, crop, zoom, flip, reverse, rotate,
// mirror, tile, mosaic and bevel. Several of them change the bitmap's size.
#include "chart/canvas/filters/ColorFilters.h"

ZEL_ENUM(TMirrorDirection, mdDown, mdUp, mdRight, mdLeft)

// A new bitmap of Width x Height holding Bitmap resampled smoothly (the caller frees it).
TBitmap* ZelSmoothResize(TBitmap* Bitmap, Integer Width, Integer Height);

// Resamples the whole bitmap to Width x Height (both at least 1); the area is not used.
class TResizeFilter : public TZelFilter {
    ZEL_CLASS(TResizeFilter, TZelFilter)
public:
    explicit TResizeFilter(TCollection* Collection) : TZelFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    void CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) override;
    String Description() override;
    using TZelFilter::Apply;
    Integer Width = 0;
    Integer Height = 0;
    static void Publish(TPublisher<TResizeFilter>& P);
};

// Stretches the Width x Height pixels at (Left, Top) over the whole bitmap, which keeps its
// size; the area is not used.
class TCropFilter : public TResizeFilter {
    ZEL_CLASS(TCropFilter, TResizeFilter)
public:
    explicit TCropFilter(TCollection* Collection) : TResizeFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    void CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) override;
    String Description() override;
    using TZelFilter::Apply;
    Integer Left = 0;
    bool Smooth = false;
    Integer Top = 0;
    static void Publish(TPublisher<TCropFilter>& P);
};

// Stretches the middle of the area, without Percent / 2 per cent on each side, over the area.
class TZoomFilter : public TZelFilter {
    ZEL_CLASS(TZoomFilter, TZelFilter)
public:
    explicit TZoomFilter(TCollection* Collection) : TZelFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    void CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) override;
    String Description() override;
    using TZelFilter::Apply;
    Double Percent = 10;
    bool Smooth = false;
    static void Publish(TPublisher<TZoomFilter>& P);
};

// Turns the area upside down.
class TFlipFilter : public TZelFilter {
    ZEL_CLASS(TFlipFilter, TZelFilter)
public:
    explicit TFlipFilter(TCollection* Collection) : TZelFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() override;
    using TZelFilter::Apply;
};

// Turns the area left to right.
class TReverseFilter : public TZelFilter {
    ZEL_CLASS(TReverseFilter, TZelFilter)
public:
    explicit TReverseFilter(TCollection* Collection) : TZelFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() override;
    using TZelFilter::Apply;
};

// Rotates the whole bitmap by Angle degrees (counter-clockwise), growing it to hold the
// rotated picture with AutoSize; uncovered pixels take BackColor.
class TRotateFilter : public TZelFilter {
    ZEL_CLASS(TRotateFilter, TZelFilter)
public:
    explicit TRotateFilter(TCollection* Collection) : TZelFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    void CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) override;
    String Description() override;
    using TZelFilter::Apply;
    Double GetAngle() const { return FAngle; }
    void SetAngle(Double Value);
    bool AutoSize = true;
    TColor BackColor = clWhite;
    static void Publish(TPublisher<TRotateFilter>& P);

private:
    Double FAngle = 0;
};

// Doubles the bitmap with a mirrored copy below, above, right or left of it.
class TMirrorFilter : public TZelFilter {
    ZEL_CLASS(TMirrorFilter, TZelFilter)
public:
    explicit TMirrorFilter(TCollection* Collection) : TZelFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    void CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) override;
    String Description() override;
    using TZelFilter::Apply;
    TMirrorDirection Direction = mdDown;
    static void Publish(TPublisher<TMirrorFilter>& P);
};

// Repeats the whole bitmap, made smaller, NumCols x NumRows times over the area's size.
class TTileFilter : public TZelFilter {
    ZEL_CLASS(TTileFilter, TZelFilter)
public:
    explicit TTileFilter(TCollection* Collection) : TZelFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    void CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) override;
    String Description() override;
    using TZelFilter::Apply;
    Integer NumCols = 3;
    Integer NumRows = 3;
    static void Publish(TPublisher<TTileFilter>& P);
};

// Fills blocks of Amount x Amount pixels with their average colour.
class TMosaicFilter : public TAmountFilter {
    ZEL_CLASS(TMosaicFilter, TAmountFilter)
public:
    explicit TMosaicFilter(TCollection* Collection);
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    String Description() override;
    using TZelFilter::Apply;
};

// Brightens the top and left bands of the area and darkens the bottom and right ones.
class TBevelFilter : public TZelFilter {
    ZEL_CLASS(TBevelFilter, TZelFilter)
public:
    explicit TBevelFilter(TCollection* Collection) : TZelFilter(Collection) {}
    void Apply(TBitmap* Bitmap, const TRect& R) override;
    void CreateEditor(IFormCreator* Creator, const TNotifyEvent& ChangeCallback) override;
    String Description() override;
    using TZelFilter::Apply;
    Integer Bright = 64;
    Integer Size = 15;
    static void Publish(TPublisher<TBevelFilter>& P);
};

// The routine that rotates the bitmap of a rotated gradient (installed at start-up).
void ZelRotateGradientBitmap(TCustomZelGradient* Gradient, TBitmap* Bitmap);

#pragma once
// TCanvas: drawing on a device context with a pen, a brush and a font that are made current
// on the device only when a drawing call needs them.
#include "platform/graphics/GraphicsObjects.h"

#include <initializer_list>
#include <memory>
#include <vector>

class TGraphic;

using TCopyMode = Integer;
constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmDstInvert = DSTINVERT;
constexpr TCopyMode cmMergeCopy = MERGECOPY;
constexpr TCopyMode cmMergePaint = MERGEPAINT;
constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
constexpr TCopyMode cmPatCopy = PATCOPY;
constexpr TCopyMode cmPatInvert = PATINVERT;
constexpr TCopyMode cmPatPaint = PATPAINT;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmSrcErase = SRCERASE;
constexpr TCopyMode cmSrcInvert = SRCINVERT;
constexpr TCopyMode cmSrcPaint = SRCPAINT;
constexpr TCopyMode cmWhiteness = WHITENESS;

class TCanvas : public TPersistent {
    ZEL_CLASS(TCanvas, TPersistent)
public:
    TCanvas();
    ~TCanvas() override;

    // The device context; reading it makes pen, brush and font current first. A canvas
    // without one asks CreateHandle, which raises EInvalidGraphicOperation
    // "Canvas does not allow drawing" in this base class.
    HDC GetHandle();
    void SetHandle(HDC Value);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TPen* GetPen() const { return FPen.get(); }
    void SetPen(TPen* Value) { FPen->Assign(Value); }
    TBrush* GetBrush() const { return FBrush.get(); }
    void SetBrush(TBrush* Value) { FBrush->Assign(Value); }
    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }

    TPoint GetPenPos();
    void SetPenPos(TPoint Value);
    TCopyMode CopyMode = cmSrcCopy;
    // Options of ExtTextOut used by TextOut and TextRect.
    Integer TextFlags = 0;

    void MoveTo(Integer X, Integer Y);
    void LineTo(Integer X, Integer Y);
    void Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void Ellipse(Integer X1, Integer Y1, Integer X2, Integer Y2);
    void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
    void RoundRect(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3);
    void Polygon(const TPoint* Points, Integer Count);
    void Polygon(const std::vector<TPoint>& Points);
    void Polygon(std::initializer_list<TPoint> Points);
    void Polyline(const TPoint* Points, Integer Count);
    void Polyline(const std::vector<TPoint>& Points);
    void Polyline(std::initializer_list<TPoint> Points);
    void Arc(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4,
             Integer Y4);
    void Pie(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3, Integer X4,
             Integer Y4);
    void Chord(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer X3, Integer Y3,
               Integer X4, Integer Y4);
    void FillRect(const TRect& R);
    void FrameRect(const TRect& R);
    void TextOut(Integer X, Integer Y, const String& Text);
    // Text clipped to R, the cell filled with the brush unless it is clear.
    void TextRect(const TRect& R, Integer X, Integer Y, const String& Text);
    TSize TextExtent(const String& Text);
    Integer TextWidth(const String& Text) { return TextExtent(Text).cx; }
    Integer TextHeight(const String& Text) { return TextExtent(Text).cy; }
    // A graphic at its own size with its top-left corner at (X, Y), or scaled into R.
    void Draw(Integer X, Integer Y, TGraphic* Graphic);
    void StretchDraw(const TRect& R, TGraphic* Graphic);
    // Copies Source of another canvas into Dest with CopyMode, scaling when the sizes differ.
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    // The clip box of the device.
    TRect GetClipRect();

    // Pixels[X, Y]: the colour at a point (-1 outside the surface or the clip).
    TColor GetPixel(Integer X, Integer Y);
    void SetPixel(Integer X, Integer Y, TColor Value);

    // Counts nested locks; the canvas is only used from one thread.
    void Lock() { ++FLockCount; }
    void Unlock() {
        if (FLockCount > 0)
            --FLockCount;
    }
    bool TryLock() {
        Lock();
        return true;
    }
    Integer LockCount() const { return FLockCount; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

    // Drops pen, brush and font from the device (selects stock objects) so that they can
    // change; the next drawing call selects them again.
    void DeselectHandles();

protected:
    // Called when a drawing call needs a device context and there is none.
    virtual void CreateHandle();
    // Called before every use of the device context (a bitmap brings its pixels up to date).
    virtual void Prepare() {}
    virtual void Changed();
    virtual void Changing();

    enum : Byte {
        csHandleValid = 1,
        csFontValid = 2,
        csPenValid = 4,
        csBrushValid = 8,
        csAllValid = 15,
    };
    void RequiredState(Byte ReqState);
    Byte FState = 0;

private:
    void CreatePen();
    void CreateBrush();
    void CreateFont();
    void PenChanged(TObject* Sender);
    void BrushChanged(TObject* Sender);
    void FontChanged(TObject* Sender);

    HDC FHandle = nullptr;
    std::unique_ptr<TPen> FPen;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TFont> FFont;
    Integer FLockCount = 0;
};

/*
 * Declares TSpeedButton, a graphic control with no window of its own. It keeps its glyph, layout,
 * grouping and pressed state in fields and draws itself in Paint. The button owns its glyph bitmap
 * through FGlyph. Click, CMDialogChar and the mouse overrides replace the TControl versions, and
 * the private fields FState, FDragging and FMouseIn carry the button's state from one of those
 * calls to the next.
 */
#pragma once
// The speed button: a flat or raised button that paints its caption and glyph itself.
#include "platform/forms/Controls.h"

class TBitmap;

ZEL_ENUM(TButtonLayout, blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom)
ZEL_ENUM(TButtonState, bsUp, bsDisabled, bsDown, bsExclusive)

class TSpeedButton : public TGraphicControl {
    ZEL_CLASS(TSpeedButton, TGraphicControl)
public:
    explicit TSpeedButton(TComponent* AOwner);
    ~TSpeedButton() override;

    // The glyph bitmap; with NumGlyphs > 1 it holds the pictures for up, disabled, pressed
    // and down side by side. The colour of its bottom-left pixel is transparent.
    TBitmap* GetGlyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* Value);
    Integer GetNumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(Integer Value);
    bool GetFlat() const { return FFlat; }
    void SetFlat(bool Value);
    bool GetDown() const { return FDown; }
    void SetDown(bool Value);
    Integer GetGroupIndex() const { return FGroupIndex; }
    // GroupIndex and AllowAllUp have inline setters that only store the value, with no repaint and
    // no change to any other button.
    void SetGroupIndex(Integer Value) { FGroupIndex = Value; }
    bool GetAllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool Value) { FAllowAllUp = Value; }
    TButtonLayout GetLayout() const { return FLayout; }
    void SetLayout(TButtonLayout Value);
    Integer GetSpacing() const { return FSpacing; }
    void SetSpacing(Integer Value);
    Integer GetMargin() const { return FMargin; }
    void SetMargin(Integer Value);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool Value);

    void Click() override;
    bool CMDialogChar(char Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void CMMouseEnter() override;
    void CMMouseLeave() override;

    static void Publish(TPublisher<TSpeedButton>& P);

protected:
    void Paint() override;
    void GlyphChanged(TObject* Sender);

private:
    // Owned by the button and freed with it, so the pointer GetGlyph returns stays valid only
    // while this bitmap does.
    std::unique_ptr<TBitmap> FGlyph;
    Integer FNumGlyphs = 1;
    bool FFlat = false;
    bool FDown = false;
    Integer FGroupIndex = 0;
    bool FAllowAllUp = false;
    TButtonLayout FLayout = blGlyphLeft;
    Integer FSpacing = 4;
    Integer FMargin = -1;
    bool FTransparent = true;
    // The button starts up, not dragging and with the mouse counted as outside.
    TButtonState FState = bsUp;
    bool FDragging = false;
    bool FMouseIn = false;
};

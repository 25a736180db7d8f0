#pragma once
// Caption drawing shared by labels, panels and speed buttons: lines split at line breaks
// (and at word boundaries when wrapping), horizontal alignment, an optional underlined
// accelerator character.
#include "platform/forms/Controls.h"

enum TCaptionVAlign { cvTop, cvCenter, cvBottom };

struct TCaptionLayout {
    TAlignment Alignment = taLeftJustify;
    TCaptionVAlign VAlign = cvTop;
    bool WordWrap = false;
    bool ShowAccelChar = true;
};

// Size of the caption as drawn with the canvas' font (for automatic sizing); Width limits
// wrapping when WordWrap is set.
TSize MeasureCaption(TCanvas* Canvas, const String& Caption, const TCaptionLayout& Layout,
                     Integer Width);
// Draws the caption inside R with the canvas' font; the brush is left clear.
void DrawCaption(TCanvas* Canvas, const TRect& R, const String& Caption,
                 const TCaptionLayout& Layout);
// The caption drawn greyed (embossed) as disabled controls show it.
void DrawDisabledCaption(TCanvas* Canvas, const TRect& R, const String& Caption,
                         const TCaptionLayout& Layout);
// The raised or lowered 3D frame of the class library: TopColor on the left and top edges,
// BottomColor on the right and bottom ones, Width pixels; R shrinks by the frame.
void Frame3D(TCanvas* Canvas, TRect& R, TColor TopColor, TColor BottomColor, Integer Width);
// A canvas with a screen device context for measuring text outside a paint.
class TMeasureCanvas {
public:
    TMeasureCanvas();
    ~TMeasureCanvas();
    TCanvas* operator->() { return FCanvas.get(); }
    TCanvas* Get() { return FCanvas.get(); }

private:
    std::unique_ptr<TCanvas> FCanvas;
    HDC FDC;
};

#pragma once
// Points a control's canvas at a device context over its widget for the length of one paint,
// and always gives the device context back, also when the paint throws. As a window's paint
// context does, it clips to the part of the window that needs painting (the canvas' ClipRect),
// so that drawing work outside it is skipped.
#include "platform/forms/private/Bridge.h"
#include "platform/gdi/private/GdiQt.h"
#include "platform/graphics/Canvas.h"

class QWidget;

class TWidgetPaintScope {
public:
    TWidgetPaintScope(QWidget* Widget, TCanvas* Canvas)
        : FCanvas(Canvas), FDC(CreatePaintDeviceDC(Widget)) {
        FCanvas->SetHandle(FDC);
        const QRect R = PaintEventRect();
        if (!R.isEmpty()) IntersectClipRect(FDC, R.left(), R.top(), R.right() + 1, R.bottom() + 1);
    }
    ~TWidgetPaintScope() {
        FCanvas->SetHandle(nullptr);
        DCFlush(FDC);
        DeleteDC(FDC);
    }
    TWidgetPaintScope(const TWidgetPaintScope&) = delete;
    TWidgetPaintScope& operator=(const TWidgetPaintScope&) = delete;

private:
    TCanvas* FCanvas;
    HDC FDC;
};

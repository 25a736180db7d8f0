#pragma once
// Points a control's canvas at a device context over its widget for the length of one paint,
// and always gives the device context back, also when the paint throws.
#include "platform/gdi/private/GdiQt.h"
#include "platform/graphics/Canvas.h"

class QWidget;

class TWidgetPaintScope {
public:
    TWidgetPaintScope(QWidget* Widget, TCanvas* Canvas)
        : FCanvas(Canvas), FDC(CreatePaintDeviceDC(Widget)) {
        FCanvas->SetHandle(FDC);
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

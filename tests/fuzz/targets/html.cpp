// HTML-styled text: measured and drawn on a chart canvas over a bitmap. A picture source
// ending in ".bmp" yields a small bitmap, any other a missing picture.
#include "tests/fuzz/FuzzSupport.h"

#include "chart/canvas/ZeCanvas.h"
#include "chart/canvas/Zelhtml.h"
#include "platform/graphics/Graphics.h"

namespace {
TGraphic* NewGraphic(const String& Extension) {
    return Extension == ".BMP" ? new TBitmap : nullptr;
}
Integer Download(const String&, TStream* Stream) {
    TBitmap B;
    B.SetSize(3, 2);
    B.SaveToStream(Stream);
    return 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzStartUp();
    GraphicFileExtension = NewGraphic;
    GraphicDownload = Download;
    const String Text(reinterpret_cast<const char*>(Data), Size);
    TBitmap Bitmap;
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(200, 100);
    TZelCanvas3D Canvas;
    Canvas.SetUseBuffer(false);
    Canvas.InitWindow(Bitmap.GetCanvas(), nullptr, clWhite, false, TRect{0, 0, 200, 100});
    Canvas.ResetState();
    try {
        Integer Lines = 0;
        HtmlTextExtent(&Canvas, Text);
        HtmlMultiLineTextHeight(&Canvas, Text, Lines);
        HtmlTextOut(&Canvas, 2, 2, Text);
    } catch (const Exception&) {
    }
    return 0;
}

// Stored chart layouts of every series class, handled as a window handles them: the text
// form read into a window, each chart drawn on it into a small bitmap as it is and with its
// 3D switch toggled, the window written back as text and that text read again. What was
// written must read back and write the same text again: a saved chart always opens.
#include "tests/fuzz/FuzzSupport.h"

#include "chart/core/Chart.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/LayoutText.h"

#include <cstdio>
#include <memory>

namespace {

void DrawCharts(TForm* Form) {
    TBitmap Bmp;
    Bmp.SetPixelFormat(pf24bit);
    Bmp.SetSize(320, 240);
    for (Integer I = 0; I < Form->ComponentCount(); ++I) {
        auto* Chart = dynamic_cast<TChart*>(Form->Components(I));
        if (Chart == nullptr) continue;
        const bool Was3D = Chart->View3D();
        for (bool Is3D : {Was3D, !Was3D}) {
            Chart->SetView3D(Is3D);
            // A drawing may fail with an error the window shows, never otherwise.
            try {
                Chart->Draw(Bmp.GetCanvas(), TRect{0, 0, 320, 240});
            } catch (const Exception&) {
            }
        }
        Chart->SetView3D(Was3D);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    FuzzStartUp();
    static const bool Once = [] {
        RegisterClasses({TForm::StaticClass(), TPanel::StaticClass()});
        // Messages of the readers (obsolete settings) must not wait for an answer.
        SetMessageBoxSink([](const String&, const String&, UINT) { return 1; });
        return true;
    }();
    (void)Once;
    std::unique_ptr<TForm> Form;
    try {
        Form = ReadLayoutText(String(reinterpret_cast<const char*>(Data), Size));
    } catch (const Exception&) {
        return 0;
    }
    DrawCharts(Form.get());
    String Written;
    try {
        Written = WriteLayoutText(Form.get());
    } catch (const Exception&) {
        FuzzCheck(false, "a layout that was read and drawn cannot be written");
    }
    std::unique_ptr<TForm> Again;
    try {
        Again = ReadLayoutText(Written);
    } catch (const Exception& E) {
        std::fprintf(stderr, "%s\n%s\n", E.Message().c_str(), Written.c_str());
        FuzzCheck(false, "a layout that was written cannot be read again");
    }
    const String Rewritten = WriteLayoutText(Again.get());
    if (Rewritten != Written) std::fprintf(stderr, "%s\n----\n%s\n", Written.c_str(), Rewritten.c_str());
    FuzzCheck(Rewritten == Written, "a layout read back writes another layout");
    return 0;
}

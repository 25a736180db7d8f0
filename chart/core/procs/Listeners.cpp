// The listener list, the timing overlay and the data export base.
#include "chart/core/procs/Listeners.h"

#include "chart/canvas/ZeCanvas.h"
#include "platform/classes/Streams.h"
#include "platform/os/Clipbrd.h"
#include "platform/os/Kernel32.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

// Compares pointers only, front to back; -1 means the listener is not in the list.
Integer TZelEventListeners::IndexOf(IZelEventListener* Listener) const {
    auto It = std::find(FItems.begin(), FItems.end(), Listener);
    return It == FItems.end() ? -1 : static_cast<Integer>(It - FItems.begin());
}

// A listener already present keeps its place and its index is returned; a new one goes to the end,
// so Count() - 1 is its index.
Integer TZelEventListeners::Add(IZelEventListener* Listener) {
    const Integer I = IndexOf(Listener);
    if (I >= 0) return I;
    FItems.push_back(Listener);
    return Count() - 1;
}

Integer TZelEventListeners::Remove(IZelEventListener* Listener) {
    const Integer I = IndexOf(Listener);
    if (I >= 0) FItems.erase(FItems.begin() + I);
    return I;
}

void TZelDebugPaint::Draw(TCanvas3D* Canvas) {
    ++Count;
    Int64 Now = 0, Frequency = 0;
    QueryPerformanceCounter(&Now);
    QueryPerformanceFrequency(&Frequency);
    // Rate is resampled only when a paint comes more than one second of counter ticks after the
    // last sample: e.g. Count 130 and LastCount 70 give Rate 60.
    if (Now - LastTime > Frequency) {
        Rate = Count - LastCount;
        LastTime = Now;
        LastCount = Count;
    }
    // Rotation is off only while the number is written at pixel 4,4.
    Canvas->DisableRotation();
    Canvas->Font->SetName(GetDefaultFontName);
    Canvas->Font->SetColor(clWhite);
    Canvas->Font->SetSize(8);
    Canvas->SetTextAlign(ZelTA_LEFT);
    Canvas->TextOut(4, 4, IntToStr(ShowCount ? Count : Rate));
    Canvas->EnableRotation();
}

void ZelCopyClipboard(const String& Text) {
    Clipboard()->SetAsText(Text);
}

void TZelExportData::CopyToClipboard() {
    ZelCopyClipboard(AsString());
}

void TZelExportData::SaveToStream(TStream* Stream) {
    const String S = AsString();
    // An empty export writes nothing; otherwise the raw characters go out with no terminator.
    if (!S.empty()) Stream->WriteBuffer(S.data(), static_cast<Integer>(S.size()));
}

void TZelExportData::SaveToFile(const String& FileName) {
    TFileStream F(FileName, fmCreate);
    SaveToStream(&F);
}

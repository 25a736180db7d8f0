// Printing a chart panel and exporting it as metafiles and bitmaps: the ordinary drawing
// pass run on another canvas, without the buffer bitmap.
#include "chart/canvas/filters/ConvolveFilters.h"
#include "chart/core/procs/Panel.h"

#include "platform/forms/Forms.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Metafile.h"
#include "platform/os/Clipbrd.h"
#include "platform/rtl/CLib.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// Writes the bytes next to the file and then puts them in its place, so a failure (a full
// disk, a folder that cannot be written) leaves an old file whole and raises one error.
void ReplaceFileWith(const String& FileName, TMemoryStream& Data) {
    // Backslashes become forward slashes; the temporary file sits beside the target under a
    // ".~tmp" suffix.
    String Path = FileName;
    for (char& C : Path)
        if (C == '\\') C = '/';
    const String Temp = Path + ".~tmp";
    std::FILE* Out = std::fopen(Temp.c_str(), "wb");
    if (Out == nullptr)
        throw EFCreateError("Cannot create file \"%s\". %s",
                            {FileName, String(std::strerror(errno))});
    const size_t Size = static_cast<size_t>(Data.GetSize());
    // Empty data writes nothing and still counts as success.
    bool Ok = Size == 0 || std::fwrite(Data.Memory(), 1, Size, Out) == Size;
    Ok = Ok && CFileSync(Out);
    // errno is kept before fclose can change it.
    const int Err = errno;
    // fclose always runs, even after a failed write or sync.
    Ok = std::fclose(Out) == 0 && Ok;
    std::error_code Ec;
    // The rename runs only when every step succeeded.
    if (Ok) std::filesystem::rename(Temp, Path, Ec);
    if (!Ok || Ec) {
        // The temporary file is removed on failure. The message uses the write or sync errno, or
        // EIO when the rename failed or errno was 0.
        std::filesystem::remove(Temp, Ec);
        throw EWriteError("Cannot write file \"%s\". %s",
                          {FileName, String(std::strerror(Ok ? EIO : (Err != 0 ? Err : EIO)))});
    }
}

Integer RoundPercent(Double V) {
    // nearbyint follows the current rounding mode; under the default mode halves go to even, so
    // 2.5 gives 2.
    return static_cast<Integer>(std::nearbyint(V));
}

} // namespace

// ---- Metafiles ---------------------------------------------------------------------------------

void TCustomZelPanel::DrawToMetaCanvas(TCanvas* ACanvas, const TRect& Rect) {
    // Metafiling is on only for this draw and is reset whether it returns or throws.
    FZelCanvas->Metafiling = true;
    try {
        NonBufferDraw(ACanvas, Rect);
    } catch (...) {
        FZelCanvas->Metafiling = false;
        throw;
    }
    FZelCanvas->Metafiling = false;
}

TMetafile* TCustomZelPanel::ZelCreateMetafile(bool Enhanced, const TRect& Rect) {
    auto Meta = std::make_unique<TMetafile>();
    Meta->Enhanced = Enhanced;
    // The sizes are at least 1 pixel, even for an empty or inverted rectangle.
    Meta->SetWidth(std::max(1, Rect.Right - Rect.Left));
    Meta->SetHeight(std::max(1, Rect.Bottom - Rect.Top));
    {
        // The canvas is closed at the end of this block, before the metafile is handed out; the
        // caller owns the result.
        TMetafileCanvas MetaCanvas(Meta.get(), nullptr);
        DrawToMetaCanvas(&MetaCanvas, Rect);
    }
    return Meta.release();
}

void TCustomZelPanel::SaveToMetafile(const String& FileName) {
    SaveToMetafileRect(false, FileName, GetRectangle());
}

void TCustomZelPanel::SaveToMetafileEnh(const String& FileName) {
    SaveToMetafileRect(true, FileName, GetRectangle());
}

void TCustomZelPanel::SaveToMetafileRect(bool Enhanced, const String& FileName,
                                         const TRect& Rect) {
    std::unique_ptr<TMetafile> Meta(ZelCreateMetafile(Enhanced, Rect));
    TMemoryStream Data;
    // The whole metafile is built in memory before the file is touched.
    Meta->SaveToStream(&Data);
    ReplaceFileWith(FileName, Data);
}

void TCustomZelPanel::NonBufferDraw(TCanvas* ACanvas, const TRect& Rect) {
    // The target canvas, buffering and AutoRepaint are saved here and put back on both paths.
    TCanvas* OldCanvas = FZelCanvas->TargetCanvas;
    const bool WasBuffered = GetBufferedDisplay();
    const bool OldAutoRepaint = AutoRepaint;
    auto* Gdi = dynamic_cast<TZelCanvas3D*>(FZelCanvas);
    auto Restore = [&] {
        SetBufferedDisplay(WasBuffered);
        // Never left on the temporary canvas, which may be freed after the export.
        FZelCanvas->SetCanvas(OldCanvas != nullptr ? OldCanvas : GetCanvas());
        if (Gdi != nullptr) Gdi->KeepBitmap = false;
        // A panel that was not buffered is repainted once the export is done.
        if (!WasBuffered) Invalidate();
    };
    if (Gdi != nullptr) Gdi->KeepBitmap = true;
    SetBufferedDisplay(false);
    AutoRepaint = false;
    try {
        Draw(ACanvas, Rect);
    } catch (...) {
        AutoRepaint = OldAutoRepaint;
        Restore();
        throw;
    }
    AutoRepaint = OldAutoRepaint;
    Restore();
}

// ---- Bitmaps -----------------------------------------------------------------------------------

TBitmap* TCustomZelPanel::ZelCreateBitmap() {
    return ZelCreateBitmap(GetColor(), GetRectangle(), pfDevice, 0);
}

TBitmap* TCustomZelPanel::ZelCreateBitmap(TColor BackColor, const TRect& Rect,
                                          TPixelFormat PixelFormat, Integer DPI) {
    auto B = std::make_unique<TBitmap>();
    TBitmap* Raw = B.get();
    bool Rendered = false;
    // Fast path: a GDI canvas, the panel's own colour and a successful RenderToBitmap. Otherwise
    // the panel is drawn afresh into the bitmap.
    if (dynamic_cast<TZelCanvas3D*>(FZelCanvas) != nullptr && BackColor == GetColor() &&
        FZelCanvas->RenderToBitmap(Raw, Rect)) {
        Raw->SetPixelFormat(PixelFormat);
        Rendered = true;
    }
    if (!Rendered) {
        if (Raw->GetPixelFormat() == pf24bit) Raw->IgnorePalette = true;
        Raw->SetPixelFormat(PixelFormat);
        Raw->SetSize(std::max(0, Rect.Right - Rect.Left), std::max(0, Rect.Bottom - Rect.Top));
        // White is not painted here; clDefault means the panel colour.
        if (BackColor != clWhite) {
            const TColor Fill = BackColor == clDefault ? GetColor() : BackColor;
            Raw->GetCanvas()->GetBrush()->SetColor(Fill);
            Raw->GetCanvas()->GetBrush()->SetStyle(bsSolid);
            Raw->GetCanvas()->FillRect(Rect);
        }
        NonBufferDraw(Raw->GetCanvas(), Rect);
    }
    if (DPI > 0) ZelSetBitmapDPI(Raw, DPI);
    // The caller owns the returned bitmap.
    return B.release();
}

void TCustomZelPanel::AssignTo(TPersistent* Dest) {
    // Graphic and picture targets receive a bitmap of the whole panel in the panel colour; other
    // targets go to the base class.
    if (dynamic_cast<TGraphic*>(Dest) != nullptr || dynamic_cast<TPicture*>(Dest) != nullptr) {
        std::unique_ptr<TBitmap> B(ZelCreateBitmap());
        Dest->Assign(B.get());
        return;
    }
    TCustomPanelNoCaption::AssignTo(Dest);
}

void TCustomZelPanel::SaveToBitmapFile(const String& FileName) {
    SaveToBitmapFile(FileName, GetRectangle());
}

void TCustomZelPanel::SaveToBitmapFile(const String& FileName, const TRect& Rect) {
    // Files and the clipboard get a white background.
    std::unique_ptr<TBitmap> B(ZelCreateBitmap(clWhite, Rect, pfDevice, 0));
    TMemoryStream Data;
    B->SaveToStream(&Data);
    ReplaceFileWith(FileName, Data);
}

void TCustomZelPanel::CopyToClipboardBitmap() {
    CopyToClipboardBitmap(GetRectangle());
}

void TCustomZelPanel::CopyToClipboardBitmap(const TRect& Rect) {
    std::unique_ptr<TBitmap> B(ZelCreateBitmap(clWhite, Rect, pfDevice, 0));
    Clipboard()->Assign(B.get());
}

void TCustomZelPanel::CopyToClipboardMetafile(bool Enhanced) {
    CopyToClipboardMetafile(Enhanced, GetRectangle());
}

void TCustomZelPanel::CopyToClipboardMetafile(bool Enhanced, const TRect& Rect) {
    std::unique_ptr<TMetafile> Meta(ZelCreateMetafile(Enhanced, Rect));
    Clipboard()->Assign(Meta.get());
}

TBitmap* ZelAntiAlias(TCustomZelPanel* Panel, bool Flag) {
    (void)Flag;
    // Renders the client area at 24 bits in the panel colour and softens it with TSoftenFilter;
    // the caller owns the bitmap.
    std::unique_ptr<TBitmap> B(
        Panel->ZelCreateBitmap(Panel->GetColor(), Panel->GetClientRect(), pf24bit, 0));
    B->SetPixelFormat(pf24bit);
    TZelFilter::ApplyTo(TSoftenFilter::StaticClass(), B.get());
    return B.release();
}

// ---- Printing ----------------------------------------------------------------------------------

void TCustomZelPanel::Print() {
    PrintRect(ChartPrintRect());
}

void TCustomZelPanel::PrintPortrait() {
    PrintOrientation(poPortrait);
}

void TCustomZelPanel::PrintLandscape() {
    PrintOrientation(poLandscape);
}

void TCustomZelPanel::PrintOrientation(TPrinterOrientation Orientation) {
    TPrinter* P = Printer();
    // The printer's orientation is put back after the print, whether it succeeds or throws.
    const TPrinterOrientation Saved = P->GetOrientation();
    P->SetOrientation(Orientation);
    try {
        Print();
    } catch (...) {
        P->SetOrientation(Saved);
        throw;
    }
    P->SetOrientation(Saved);
}

void TCustomZelPanel::PrintRect(const TRect& R) {
    const bool OldAutoRepaint = AutoRepaint;
    // AutoRepaint is off for the whole job; Restore turns it back and repaints on both paths.
    AutoRepaint = false;
    auto Restore = [&] {
        AutoRepaint = OldAutoRepaint;
        Invalidate();
    };
    TPrinter* P = Printer();
    try {
        // The job is titled with the panel's name when it has one.
        if (!GetName().empty()) P->Title = GetName();
        P->BeginDoc();
        try {
            PrintPartial(R);
            P->EndDoc();
        } catch (...) {
            // The job is dropped whole; the error goes on to the caller.
            if (P->GetPrinting()) P->Abort();
            throw;
        }
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
}

void TCustomZelPanel::PrintPartial(const TRect& R) {
    PrintPartialCanvas(Printer()->GetCanvas(), R);
}

void TCustomZelPanel::CalcMetaBounds(TRect& R, const TRect& AChartRect, Integer& WinWidth,
                                     Integer& WinHeight, Integer& ViewWidth,
                                     Integer& ViewHeight) {
    // The target is rescaled into the chart's logical units. For example, CW 400 with
    // PrintResolution 0 gives WinWidth 400; a 2000-wide target gives SX 0.2, so Right 2000 becomes
    // 400. PrintResolution -100 gives WinWidth 800.
    ViewWidth = R.Right - R.Left;
    ViewHeight = R.Bottom - R.Top;
    // A target of no width or height cannot take the chart.
    if (ViewWidth == 0 || ViewHeight == 0) throw EZeroDivide("Floating point division by zero");
    const Integer CW = AChartRect.Right - AChartRect.Left;
    const Integer CH = AChartRect.Bottom - AChartRect.Top;
    const Integer WP = static_cast<Integer>(static_cast<int32_t>(Int64(CW) * PrintResolution));
    const Integer HP = static_cast<Integer>(static_cast<int32_t>(Int64(CH) * PrintResolution));
    WinWidth = CW - RoundPercent(WP * 0.01);
    WinHeight = CH - RoundPercent(HP * 0.01);
    const Double SX = static_cast<Double>(WinWidth) / ViewWidth;
    const Double SY = static_cast<Double>(WinHeight) / ViewHeight;
    R.Left = RoundPercent(R.Left * SX);
    R.Right = RoundPercent(R.Right * SX);
    R.Top = RoundPercent(R.Top * SY);
    R.Bottom = RoundPercent(R.Bottom * SY);
}

void TCustomZelPanel::PrintPartialCanvas(TCanvas* ACanvas, const TRect& R) {
    TRect Target = R;
    // Inverted edges are swapped first, so the width and height are positive.
    if (Target.Left > Target.Right) std::swap(Target.Left, Target.Right);
    if (Target.Top > Target.Bottom) std::swap(Target.Top, Target.Bottom);
    const TRect Chart = GetRectangle();
    Integer WinWidth, WinHeight, ViewWidth, ViewHeight;
    CalcMetaBounds(Target, Chart, WinWidth, WinHeight, ViewWidth, ViewHeight);
    HDC DC = ACanvas->GetHandle();
    const Integer OldMode = GetMapMode(DC);
    // Anisotropic mapping stretches WinWidth x WinHeight logical units over ViewWidth x ViewHeight
    // device units, so the chart is drawn at its own size and scaled to the target.
    SetMapMode(DC, MM_ANISOTROPIC);
    SetWindowOrgEx(DC, 0, 0, nullptr);
    SetWindowExtEx(DC, WinWidth, WinHeight, nullptr);
    SetViewportExtEx(DC, ViewWidth, ViewHeight, nullptr);
    SetViewportOrgEx(DC, 0, 0, nullptr);
    auto Restore = [&] {
        Printing = false;
        SetMapMode(DC, OldMode);
    };
    // Printing stays set for the whole pass. Restore clears it and puts back the map mode, whether
    // the pass succeeds or throws.
    Printing = true;
    try {
        const bool Clip = CanClip();
        if (Clip) ClipCanvas(ACanvas, Target);
        TRect Where = Target;
        // OnBeforePrint may change Where before drawing starts.
        if (OnBeforePrint) OnBeforePrint(this, ACanvas, Where);
        try {
            DrawToMetaCanvas(ACanvas, Where);
        } catch (...) {
            if (Clip) UnClipCanvas(ACanvas);
            throw;
        }
        if (Clip) UnClipCanvas(ACanvas);
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
}

TRect TCustomZelPanel::ChartPrintRect() {
    // Margins are percentages of the page. For example, a width of 4800 with margins of 15 gives
    // Left 720 and Right 4080.
    if (PrintProportional) PrintMargins = CalcProportionalMargins();
    TPrinter* P = Printer();
    const Integer PW = P->GetPageWidth();
    const Integer PH = P->GetPageHeight();
    TRect R;
    R.Left = RoundPercent(PrintMargins.Left * PW * 0.01);
    R.Right = PW - RoundPercent(PrintMargins.Right * PW * 0.01);
    R.Top = RoundPercent(PrintMargins.Top * PH * 0.01);
    R.Bottom = PH - RoundPercent(PrintMargins.Bottom * PH * 0.01);
    return R;
}

// The page size and pixel aspect ratio come from the printer; if it raises EPrinter, the screen
// size and a ratio of 1 are used instead.
TRect TCustomZelPanel::CalcProportionalMargins() {
    const TRect Chart = GetRectangle();
    const Integer CW = Chart.Right - Chart.Left;
    const Integer CH = Chart.Bottom - Chart.Top;
    Integer PW, PH;
    Double PR = 1;
    try {
        TPrinter* P = Printer();
        PW = P->GetPageWidth();
        PH = P->GetPageHeight();
        HDC DC = P->GetHandle();
        const Integer LY = GetDeviceCaps(DC, LOGPIXELSY);
        if (LY > 0) PR = static_cast<Double>(GetDeviceCaps(DC, LOGPIXELSX)) / LY;
    } catch (const EPrinter&) {
        PW = Screen != nullptr ? Screen->GetWidth() : 0;
        PH = Screen != nullptr ? Screen->GetHeight() : 0;
        PR = 1;
    }
    return ZelProportionalMargins(CW, CH, PW, PH, PR);
}

TRect ZelProportionalMargins(Integer CW, Integer CH, Integer PW, Integer PH, Double PixelRatio) {
    // Nothing to keep in proportion: the default margins.
    if (CW <= 0 || CH <= 0 || PW <= 0 || PH <= 0) return TRect{15, 15, 15, 15};
    // The chart's long side takes 70% of the page side across from it, and the other direction
    // keeps the chart's shape. For example, a 400x200 chart on a 4800x6000 page with PixelRatio 1
    // gives (6000 - 1680) * 100 / 6000 = 72, so top and bottom get 72 / 2 = 36 and left and right
    // stay 15.
    auto Margin = [PixelRatio](Double A, Double B, Double Ratio) {
        return RoundPercent(((B - 0.7 * A * Ratio * PixelRatio) * 100) / B) / 2;
    };
    if (CW > CH) {
        const Integer M = Margin(PW, PH, static_cast<Double>(CH) / CW);
        return TRect{15, M, 15, M};
    }
    const Integer M = Margin(PH, PW, static_cast<Double>(CW) / CH);
    return TRect{M, 15, M, 15};
}

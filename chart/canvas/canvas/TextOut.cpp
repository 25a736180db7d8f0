// Text output of the GDI canvas: a per-call font with the chart font's quality, the effects
// of a chart font (shadow, emboss, outline, gradient and picture fill, soft shadow), text at
// a 3D point with zoomed size, and rotated labels.
#include "chart/canvas/canvas/Canvas.h"

#include "chart/canvas/ZelFilters.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

// The rectangle text drawn at (X, Y) covers, by the device's horizontal alignment.
TRect TextRectAt(Integer Align, Integer X, Integer Y, Integer W, Integer H) {
    // 2 and 6 are the GDI TA_RIGHT and TA_CENTER values, and TA_BOTTOM (8) is stripped first. The
    // text always extends downward from Y. Example: centre-aligned at X=100 with W=40 gives
    // 80..120.
    if (Align >= 8) Align -= 8;
    if (Align == 2) return {X - W, Y, X, Y + H};
    if (Align == 6) return {X - W / 2, Y, X + W / 2, Y + H};
    return {X, Y, X + W, Y + H};
}

void PlainText(HDC DC, Integer X, Integer Y, const String& Text) {
    // This is the ANSI call, so the length is the string's byte count.
    TextOutA(DC, X, Y, Text.data(), static_cast<Integer>(Text.size()));
}

// Keeps the device's clip region on the unit's stack, so that the following un-clip gives
// it back (the text path clip has no rectangle operation of its own).
void PushClip(HDC DC) {
    // GetClipRgn returns 1 and copies the region only when the device has a clip region. Otherwise
    // the empty region is deleted and nothing is pushed.
    HRGN Old = CreateRectRgn(0, 0, 0, 0);
    if (GetClipRgn(DC, Old) == 1)
        ZelClipRegions.push_back(Old);
    else
        DeleteObject(Old);
}

void BuildTextPath(HDC DC, Integer X, Integer Y, const String& Text) {
    // While the path is open the text only records its outline and draws nothing.
    BeginPath(DC);
    PlainText(DC, X, Y, Text);
    EndPath(DC);
}

} // namespace

void TZelCanvas3D::SetFontQuality(LOGFONT& LogFont) {
    // With no chart font the text is anti-aliased.
    if (CurrentFont == nullptr) {
        LogFont.lfQuality = ZelFontAntiAlias;
        return;
    }
    switch (CurrentFont->GetQuality()) {
    case fqBest:
        LogFont.lfQuality = ZelFontAntiAlias;
        break;
    case fqNormal:
        LogFont.lfQuality = NONANTIALIASED_QUALITY;
        break;
    default:
        LogFont.lfQuality = DEFAULT_QUALITY;
        break;
    }
}

HFONT TZelCanvas3D::GetNewFont(HDC DC, Integer Size) {
    // The canvas font is the current chart font as AssignFont copied it, with whatever was
    // changed since (the style and font tags of HTML-styled text): text is drawn in the
    // font it is measured with.
    LOGFONT LF;
    TFont* Source = Font != nullptr ? Font : static_cast<TFont*>(CurrentFont);
    if (Source != nullptr) GetObject(Source->GetHandle(), sizeof(LF), &LF);
    // The size is in points and becomes a negative (character) height in pixels. Example: 10 pt at
    // 96 PPI gives -13.
    const Integer PPI = Font != nullptr ? Font->PixelsPerInch : 96;
    LF.lfHeight = -MulDiv(Size, PPI, 72);
    SetFontQuality(LF);
    HFONT New = CreateFontIndirect(&LF);
    // The new font stays selected and the previous one is returned. RestoreFont selects the
    // previous font back and deletes the new one.
    return static_cast<HFONT>(SelectObject(DC, New));
}

namespace {

// Selects the previous font back and deletes the one made for the call.
void RestoreFont(HDC DC, HFONT Old) {
    if (DC == nullptr) return;
    HGDIOBJ Made = SelectObject(DC, Old);
    // A font that is already the previous one is not deleted.
    if (Made != nullptr && Made != Old) DeleteObject(Made);
}

} // namespace

void TZelCanvas3D::TextOut(Integer X, Integer Y, const String& Text) {
    HDC DC = GetHandle();
    if (DC == nullptr || Font == nullptr) return;
    HFONT Old = GetNewFont(DC, Font->GetSize());
    DirectTextOut(DC, X, Y, Text);
    // The handle is read again because drawing with effects may leave the canvas with another
    // device context.
    RestoreFont(GetHandle(), Old);
}

void TZelCanvas3D::TextOut3D(Integer X, Integer Y, Integer Z, const String& Text) {
    TextOut3D(X, Y, Z, Text, false);
}

void TZelCanvas3D::TextOut3D(Integer X, Integer Y, Integer Z, const String& Text, bool AllowHtml) {
    const TPoint P = Calculate3DPosition(X, Y, Z);
    HDC DC = GetHandle();
    if (DC == nullptr || Font == nullptr) return;
    Integer Size = Font->GetSize();
    // Zoom scales the point size, with a minimum of 1. Example: 10 pt at 1.5 gives 15.
    if (UseFontZoom && ZoomFactor != 1)
        Size = std::max<Integer>(1, static_cast<Integer>(Round(Size * ZoomFactor)));
    HFONT Old = GetNewFont(DC, Size);
    if (AllowHtml)
        HtmlTextOut(this, P.X, P.Y, Text);
    else
        DirectTextOut(DC, P.X, P.Y, Text);
    RestoreFont(GetHandle(), Old);
}

void TZelCanvas3D::RotateLabel3D(Integer X, Integer Y, Integer Z, const String& Text,
                                 Double RotDegree) {
    const TPoint P = Calculate3DPosition(X, Y, Z);
    RotateLabel(P.X, P.Y, Text, RotDegree);
}

void TZelCanvas3D::RotateLabel(Integer X, Integer Y, const String& Text, Double Angle) {
    // A non-finite angle is drawn unrotated.
    if (!std::isfinite(Angle)) Angle = 0;
    // Angles above 360 are reduced, but exact multiples become 360 rather than 0. Example: 450
    // becomes 90 and 720 becomes 360. Negative angles stay as they are.
    if (Angle > 360) Angle = std::fmod(Angle, 360.0) == 0 ? 360 : std::fmod(Angle, 360.0);
    const bool Zoomed = UseFontZoom && ZoomFactor != 1;
    if (Angle == 0 && !Zoomed) {
        TextOut(X, Y, Text);
        return;
    }
    HDC DC = GetHandle();
    if (DC == nullptr || Font == nullptr) return;
    LOGFONT LF;
    GetObject(Font->GetHandle(), sizeof(LF), &LF);
    // The escapement is in tenths of a degree, so 45.5 becomes 455.
    LF.lfEscapement = static_cast<LONG>(Round(Angle * 10));
    LF.lfOutPrecision = 7;
    if (Zoomed)
        LF.lfHeight =
            -MulDiv(std::max<Integer>(1, static_cast<Integer>(Round(Font->GetSize() * ZoomFactor))),
                    Font->PixelsPerInch, 72);
    SetFontQuality(LF);
    HFONT Old = static_cast<HFONT>(SelectObject(DC, CreateFontIndirect(&LF)));
    DirectTextOut(DC, X, Y, Text);
    RestoreFont(GetHandle(), Old);
}

void TZelCanvas3D::DirectTextOut(HDC DC, Integer X, Integer Y, const String& Text) {
    if (DC == nullptr) return;
    const Integer Align = GetTextAlign();

    // One pass of a shadow (Sign 1) or an emboss (Sign -1). A negative size moves the text
    // instead of its shadow, so that both stay inside the extent TextWidth reports.
    auto ShadowPass = [&](TZelShadow* S, Integer Sign) {
        // A missing or hidden effect, or one with no offset, draws nothing.
        if (S == nullptr || !S->Visible()) return;
        const Integer HS = S->GetHorizSize(), VS = S->GetVertSize();
        if (HS == 0 && VS == 0) return;
        // X and Y are captured by reference. A negative size moves the main text, and any later
        // pass, by the offset instead. Example: a shadow with HS=-3 leaves the shadow at the old X
        // and moves the text 3 right.
        Integer PX = X, PY = Y;
        if (HS >= 0)
            PX = X + HS * Sign;
        else
            X -= HS * Sign;
        if (VS >= 0)
            PY = Y + VS * Sign;
        else
            Y -= VS * Sign;
        TZelBlend* Blend = nullptr;
        // A transparent shadow is blended only over its own text rectangle.
        if (S->GetTransparency() > 0)
            Blend = BeginBlending(TextRectAt(Align, PX, PY, TextWidth(Text), TextHeight(Text)),
                                  static_cast<int8_t>(S->GetTransparency()));
        DC = GetHandle();
        SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(S->GetColor())));
        PlainText(DC, PX, PY, Text);
        TBitmap* Buffer = GetBitmap();
        // Blurring needs the canvas to be drawing into its own bitmap buffer and not into a
        // metafile.
        if (S->GetSmooth() && Buffer != nullptr && TargetCanvas == Buffer->GetCanvas() &&
            !Metafiling) {
            const TSize Ext = TargetCanvas->TextExtent(Text);
            Integer BX = PX;
            Integer A = Align >= 8 ? Align - 8 : Align;
            if (A == 2)
                BX -= Ext.cx;
            else if (A == 6)
                BX -= Ext.cx / 2;
            // The blur rectangle is the text extent plus one pixel on the left, clamped to the
            // buffer; an empty result skips the blur.
            const TRect R{std::max(0, BX - 1), std::max(0, PY),
                          std::min(BX + Ext.cx, Buffer->GetWidth() - 1),
                          std::min(PY + Ext.cy - 1, Buffer->GetHeight() - 1)};
            if (R.Left <= R.Right && R.Top <= R.Bottom) {
                TBlurFilter Blur(nullptr);
                Blur.Amount = std::max(1, S->GetSmoothBlur());
                Blur.Apply(Buffer, R);
            }
            DC = GetHandle();
            SetBackMode(cbmTransparent);
        }
        if (Blend != nullptr) {
            EndBlending(Blend);
            DC = GetHandle();
        }
    };

    // The shadow and then the emboss are drawn before the main text, so the text lies on top of
    // both.
    if (CurrentFont != nullptr) {
        ShadowPass(CurrentFont->ShadowObject(), 1);
        ShadowPass(CurrentFont->EmbossObject(), -1);
    }
    if (Font != nullptr) SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(Font->GetColor())));
    if (CurrentFont == nullptr) {
        PlainText(DC, X, Y, Text);
        return;
    }
    TChartHiddenPen* OutPen = CurrentFont->OutLineObject();
    TZelFontGradient* Grad = CurrentFont->GradientObject();
    TZelPicture* Pict = CurrentFont->PictureObject();
    bool Outline = OutPen != nullptr && OutPen->Visible();
    const bool HasGradient = Grad != nullptr && Grad->Visible();
    const bool HasPicture = Pict != nullptr && Pict->GetGraphic() != nullptr;
    if (!Outline && !HasGradient && !HasPicture) {
        PlainText(DC, X, Y, Text);
        return;
    }

    if (Outline)
        AssignVisiblePen(OutPen);
    else
        Pen->SetStyle(psClear);
    // The solid brush in the font colour fills the path when it is stroked and filled.
    Brush->SetBitmap(nullptr);
    Brush->SetStyle(bsSolid);
    Brush->SetColor(Font->GetColor());
    SetBackMode(cbmTransparent);
    DC = GetHandle();
    const TRect R = TextRectAt(Align, X, Y, TextWidth(Text), TextHeight(Text));

    // The text outline becomes a path. SelectClipPath consumes it, so it has to be rebuilt before
    // an outline can be stroked.
    BuildTextPath(DC, X, Y, Text);
    if (HasGradient) {
        // With a gradient outline the widened path is what gets filled, so no stroke follows.
        if (Grad->GetOutline()) WidenPath(DC);
        // The previous clip is saved so that UnClipRectangle can give it back after the fill.
        PushClip(DC);
        SelectClipPath(DC, RGN_AND);
        Grad->Draw(this, R, 0);
        UnClipRectangle();
        DC = GetHandle();
        if (Grad->GetOutline()) {
            Outline = false;
        } else if (Outline) {
            BuildTextPath(DC, X, Y, Text);
            // A clear brush makes StrokeAndFillPath only stroke the rebuilt path over the fill.
            Brush->SetStyle(bsClear);
            DC = GetHandle();
        }
    } else if (HasPicture) {
        PushClip(DC);
        SelectClipPath(DC, RGN_AND);
        if (TargetCanvas != nullptr) TargetCanvas->StretchDraw(R, Pict->Filtered());
        UnClipRectangle();
        DC = GetHandle();
        if (Outline) {
            BuildTextPath(DC, X, Y, Text);
            Brush->SetStyle(bsClear);
            DC = GetHandle();
        }
    }
    if (Outline) {
        // A font colour of clNone strokes the outline without filling it.
        if (CurrentFont->GetColor() == clNone)
            StrokePath(DC);
        else
            StrokeAndFillPath(DC);
    } else {
        // A path that will not be used is discarded.
        AbortPath(DC);
    }
}

// The panel's drawing pass and its background: the pass that prepares the canvas, computes
// the chart rectangle and shows the buffer; the border and bevels; the extended panel's
// shadow, emboss, colour or gradient and back image.
#include "chart/core/procs/Panel.h"

#include "platform/forms/Forms.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"

#include <algorithm>

// ---- Drawing pass ------------------------------------------------------------------------------

void TCustomZelPanel::Paint() {
    // While the print pass owns the panel, window paints do nothing; a true result from
    // ReDrawBitmap also ends the paint without running the full drawing pass.
    if (Printing) return;
    if (FZelCanvas->ReDrawBitmap()) return;
    Draw();
}

void TCustomZelPanel::WMEraseBkgnd(HDC DC) {
    // By default the window background is not erased: the paint covers all of it.
    if (ZelEraseBack) TCustomPanelNoCaption::WMEraseBkgnd(DC);
}

// Draws onto the window's own canvas over its whole client area.
void TCustomZelPanel::Draw() {
    Draw(GetCanvas(), GetClientRect());
}

void TCustomZelPanel::Draw(TCanvas* UserCanvas, const TRect& UserRect) {
    // A custom chart rectangle of no width or height, or an inverted one, is first replaced by the
    // last computed ChartRect. For example, {10,10,10,50} falls back to ChartRect.
    if (FCustomChartRect &&
        (FCustomRect.Right <= FCustomRect.Left || FCustomRect.Bottom <= FCustomRect.Top))
        FCustomRect = ChartRect;
    try {
        // InitWindow prepares the canvas for this pass and returns the bounds the chart is laid
        // out in.
        ChartBounds = FZelCanvas->InitWindow(UserCanvas, FView3DOptions, GetColor(), FView3D,
                                             UserRect);
        ChartRect = CalcChartRect(ChartBounds);
        if (FCustomChartRect) {
            ChartRect = FCustomRect;
            // While printing, the custom rectangle is moved by the bounds' top-left corner. For
            // example, ChartBounds.Left 100 turns a custom Left of 20 into 120. On screen it is
            // used as is.
            if (Printing) {
                ChartRect.Left += ChartBounds.Left;
                ChartRect.Right += ChartBounds.Left;
                ChartRect.Top += ChartBounds.Top;
                ChartRect.Bottom += ChartBounds.Top;
            }
        }
        // Runs after ChartRect is final, so the derived sizes follow a custom rectangle too.
        ReCalcWidthHeight();
        InternalDraw(ChartBounds);
        if (FDebugPaint != nullptr) FDebugPaint->Draw(FZelCanvas);
    } catch (...) {
        // The buffer stays stale, so the next paint draws again; the canvas goes back to
        // the window.
        FZelCanvas->SetCanvas(GetCanvas());
        throw;
    }
    // Reached only after a pass that threw nothing, so a failed pass never shows a half-drawn
    // buffer.
    FZelCanvas->ShowImage(UserCanvas, GetCanvas(), UserRect);
}

// ---- Border and bevels -------------------------------------------------------------------------

void DrawBevel(TCanvas3D* Canvas, TBevelCut Bevel, TRect& R, Integer Width, Integer RoundSize) {
    if (Bevel == bvNone) return;
    // The width is clamped to half the rectangle's height and half its width. For example, a 40x10
    // rectangle with Width 8 gives min(8, 5, 20) = 5.
    Width = std::min({Width, (R.Bottom - R.Top) / 2, (R.Right - R.Left) / 2});
    // Nothing is left of a rectangle thinner than two pixels.
    if (Width <= 0) return;
    // A rounded bevel is one outline in a single colour: shadow when lowered, highlight when
    // raised. The caller's R is then moved inward by 1 + Width, so the next ring nests inside it.
    if (RoundSize > 0) {
        Canvas->Pen->SetColor(Bevel == bvLowered ? clBtnShadow : clBtnHighlight);
        InflateRect(R, -1, -1);
        Canvas->RoundRect(R, RoundSize, RoundSize);
        InflateRect(R, -Width, -Width);
    } else {
        // Lowered gives a dark top-left and a light bottom-right; raised is the reverse.
        const TColor TopLeft = Bevel == bvLowered ? clBtnShadow : clBtnHighlight;
        const TColor BottomRight = Bevel == bvRaised ? clBtnShadow : clBtnHighlight;
        Canvas->Frame3D(R, TopLeft, BottomRight, Width);
    }
}

// Draws on the front plane with a clear brush, so only outlines are laid down. R ends up inside
// the border, and the bevels nest inward from there.
void TCustomZelPanel::DrawPanelBevels(const TRect& Rect) {
    TRect R = Rect;
    TCanvas3D* C = FZelCanvas;
    C->FrontPlaneBegin();
    C->Brush->SetStyle(bsClear);
    if (FBorder->Visible()) {
        Integer W;
        if (FBorder->GetSmallDots()) {
            W = 1;
        } else {
            // The pen width less one is split over the sides, with the odd pixel going to the left
            // and top. For example, width 4 gives W = 3, so Left and Top move in 2, Right and
            // Bottom move in 1, and W becomes 1.
            W = FBorder->GetWidth() - 1;
            if (W > 0) {
                R.Left += W / 2 + (W % 2);
                R.Top += W / 2 + (W % 2);
                R.Right -= W / 2;
                R.Bottom -= W / 2;
                W = W / 2;
            }
        }
        C->AssignVisiblePen(FBorder);
        // With rounding, the right and bottom edges are pulled in a pixel before the round
        // rectangle is drawn, and W is not grown afterwards.
        if (FBorderRound > 0) {
            R.Right -= 1;
            R.Bottom -= 1;
            C->RoundRect(R, FBorderRound, FBorderRound);
        } else {
            C->Rectangle(R);
            // With the width-4 example, W goes from 1 to 2, so the inflate below leaves R inside
            // the drawn line.
            if (!FBorder->GetSmallDots()) ++W;
        }
        InflateRect(R, -W, -W);
    }
    // Bevels and the flat frame are left out of a print unless PrintZelPanel is set.
    if (!Printing || PrintZelPanel) {
        C->Pen->SetStyle(psSolid);
        C->Pen->SetWidth(1);
        C->Pen->SetMode(pmCopy);
        DrawBevel(C, GetBevelOuter(), R, GetBevelWidth(), FBorderRound);
        // The gap between the outer and inner bevel is filled as a flat frame of BorderWidth in
        // the panel colour.
        if (GetBorderWidth() > 0) C->Frame3D(R, GetColor(), GetColor(), GetBorderWidth());
        DrawBevel(C, GetBevelInner(), R, GetBevelWidth(), FBorderRound);
    }
    C->FrontPlaneEnd();
}

// ---- Background of the extended panel ----------------------------------------------------------

void TCustomZelPanelExtended::PaintBack(const TRect& Rect, TColor AColor, Integer RoundSize) {
    // clNone paints nothing, and neither does a print without PrintZelPanel.
    if (Printing && !PrintZelPanel) return;
    if (AColor == clNone) return;
    TCanvas3D* C = Canvas();
    C->Brush->SetColor(AColor);
    C->Brush->SetStyle(bsSolid);
    C->Pen->SetStyle(psClear);
    // A visible panel gradient takes over the fill: it is copied into the canvas's gradient and
    // drawn over Rect with the same rounding, and the solid colour is skipped.
    if (FGradient != nullptr && FGradient->Visible()) {
        C->GetGradient()->Assign(FGradient);
        C->GetGradient()->Draw(C, Rect, RoundSize);
        return;
    }
    // A canvas gradient left on from an earlier call is switched off before the solid fill.
    if (C->HasGradient()) C->GetGradient()->SetVisible(false);
    if (RoundSize == 0)
        C->EraseBackground(Rect);
    else
        C->RoundRect(Rect, RoundSize, RoundSize);
}

void TCustomZelPanelExtended::FillPanelRect(const TRect& Rect) {
    Canvas()->FrontPlaneBegin();
    PaintBack(Rect, GetColor(), GetBorderRound());
    Canvas()->FrontPlaneEnd();
}

void TCustomZelPanelExtended::DrawBitmap(const TRect& Rect, Integer Z) {
    if (HasBackImage()) FBackImage->Draw(this, Rect, Z);
}

// Does nothing for an invisible shadow or one of size 0. Otherwise R shrinks so the body leaves
// room for the shadow or emboss.
void TCustomZelPanelExtended::ShadowPass(TZelShadow* Shadow, TRect& R, bool Emboss) {
    if (!Shadow->Visible() || Shadow->GetSize() == 0) return;
    // The whole area is first painted in the parent's colour (or the panel's own, with no parent),
    // so the area R gives up to the shadow or emboss starts out in that colour.
    const TColor ParentColor = GetParent() != nullptr ? GetParent()->GetColor() : GetColor();
    PaintBack(R, ColorToRGB(ParentColor), 0);
    const Integer H = Shadow->GetHorizSize();
    const Integer V = Shadow->GetVertSize();
    // A size of 0 leaves its edges where they are: the body must not grow past the panel.
    if (!Emboss) {
        // The body gives up the side the shadow falls on. For example, H = 3 first takes 7 pixels
        // off Right for drawing, and the step after Draw gives one back, a net 6.
        if (H > 0)
            R.Right -= 2 * H + 1;
        else if (H < 0)
            R.Left -= 2 * H + 1;
        if (V > 0)
            R.Bottom -= 2 * V + 1;
        else if (V < 0)
            R.Top -= 2 * V + 1;
    } else {
        // An emboss moves the opposite edge: H = 3 takes 7 pixels off Left, and H = -3 takes 7 off
        // Right.
        if (H > 0)
            R.Left += 2 * H + 1;
        else if (H < 0)
            R.Right -= -2 * H + 1;
        if (V > 0)
            R.Top += 2 * V + 1;
        else if (V < 0)
            R.Bottom -= -2 * V + 1;
    }
    Shadow->Draw(Canvas(), R, 0, GetBorderRound(), 0);
    if (!Emboss) {
        if (H > 0)
            R.Right += 1;
        else if (H < 0)
            R.Left -= 1;
        if (V > 0)
            R.Bottom += 1;
        else if (V < 0)
            R.Top -= 1;
    } else {
        if (H > 0)
            R.Left -= 1;
        else if (H < 0)
            R.Right += 1;
        if (V > 0)
            R.Top -= 1;
        else if (V < 0)
            R.Bottom += 1;
    }
}

// The order is shadow, emboss, fill, back image, bevels. The first two narrow R, so the fill and
// picture cover only the body, and the bevels come last so they stay on top.
void TCustomZelPanelExtended::PanelPaint(const TRect& Rect) {
    TCanvas3D* C = Canvas();
    C->BeginEntity("Panel", nullptr);
    C->FrontPlaneBegin();
    TRect R = Rect;
    ShadowPass(GetShadow(), R, false);
    ShadowPass(GetEmboss(), R, true);
    FillPanelRect(R);
    // Only a back image that is not set to Inside is drawn here.
    if (HasBackImage() && !FBackImage->GetInside()) DrawBitmap(R, 0);
    DrawPanelBevels(R);
    C->FrontPlaneEnd();
    C->EndEntity();
}

// K is the 24-bit complement of the back colour, and the pen runs in NotXor mode. Over the back
// colour each line then shows its own colour: with a white back K is 0, so colours pass unchanged.
// Drawing the same rectangle again gives back the pixels under it.
void TCustomZelPanelExtended::DrawZoomRectangle() {
    TCanvas3D* C = Canvas();
    const TColor B = ColorToRGB(GetBackColor());
    const TColor K = static_cast<TColor>(0xFFFFFF - static_cast<uint32_t>(B));
    TZelZoom* Z = FZoom;
    if (Z->HasBrush())
        SetBrushCanvas(static_cast<TColor>(ColorToRGB(Z->GetBrush()->GetColor()) ^ K),
                       Z->GetBrush(), B);
    else
        C->Brush->SetStyle(bsClear);
    TZelZoomPen* P = Z->GetPen();
    P->SetMode(pmNotXor);
    C->AssignVisiblePenColor(P, static_cast<TColor>(ColorToRGB(P->GetColor()) ^ K));
    // With no brush, or a clear one, the gaps of a styled pen stay transparent.
    if (!Z->HasBrush() || Z->GetBrush()->GetStyle() == bsClear) C->SetBackMode(cbmTransparent);
    C->Rectangle(Z->X0, Z->Y0, Z->X1, Z->Y1);
}

// ---- Back image --------------------------------------------------------------------------------

void TBackImage::Changed(TObject* Sender) {
    // Any change to the picture clears the failure flag, so a new picture is tried again.
    FBroken = false;
    TZelPicture::Changed(Sender);
}

void TBackImage::Draw(TCustomZelPanel* Panel, const TRect& Rect, Integer Z) {
    if (Panel == nullptr || FBroken) return;
    bool Clipped = false;
    try {
        // Clipped tells the handler whether DoDraw left a clip that must be undone.
        DoDraw(Panel, Rect, Z, Clipped);
    } catch (const Exception&) {
        if (Clipped) Panel->Canvas()->UnClipRectangle();
        // Reported once; every later paint draws the panel without the picture.
        FBroken = true;
        if (Application != nullptr) Application->HandleException(this);
    }
}

void TBackImage::DoDraw(TCustomZelPanel* Panel, const TRect& Rect, Integer Z, bool& Clipped) {
    TGraphic* G = Filtered();
    if (G == nullptr || G->GetEmpty()) return;
    TCanvas3D* C = Panel->Canvas();
    // Is3D is true for a non-orthogonal view. Rect3D projects a rectangle to depth Z and, in a 2D
    // view, moves its top down a pixel.
    const bool Is3D = !Panel->View3DOptions()->Orthogonal();
    auto Rect3D = [&](TRect R) {
        R = C->CalcRect3D(R, Z);
        if (!Panel->View3D()) R.Top += 1;
        return R;
    };
    TRect R = Rect;
    // Stretch mode needs no clip. It draws flat at Z = 0, into the projected rectangle in an
    // orthogonal view, and with the Z-aware stretch in perspective.
    if (FMode == pbmStretch) {
        if (Z == 0)
            C->StretchDraw(R, G);
        else if (!Is3D)
            C->StretchDraw(Rect3D(R), G);
        else
            C->StretchDraw(R, G, Z, cpZ);
        return;
    }
    const bool Clip = Panel->CanClip();
    // At depth the clip is a cube from 0 to Width3D. Clipped is set so the handler in Draw can
    // undo it if a later call throws.
    if (Clip) {
        if (Z == 0)
            C->ClipRectangle(R);
        else
            C->ClipCube(R, 0, Panel->Width3D);
        Clipped = true;
    }
    if (Z != 0 && !Is3D) R = Rect3D(R);
    const Integer W = R.Right - R.Left;
    const Integer H = R.Bottom - R.Top;
    const Integer PW = G->GetWidth();
    const Integer PH = G->GetHeight();
    if (FMode == pbmTile) {
        // A zero-sized picture would never advance the loops, so tiling is skipped. Copies start
        // at the top-left, and the clip cuts the last row and column.
        if (PW > 0 && PH > 0) {
            for (Integer Y = 0; Y < H; Y += PH)
                for (Integer X = 0; X < W; X += PW) {
                    if (Is3D && Z > 0)
                        C->StretchDraw(TRect{R.Left + X, R.Top + Y, R.Left + X + PW, R.Top + Y + PH},
                                       G, Z, cpZ);
                    else
                        C->Draw(R.Left + X, R.Top + Y, G);
                }
        }
    } else {
        // The panel fill is laid first, so any part the picture does not cover still shows the
        // panel.
        if (auto* Ext = dynamic_cast<TCustomZelPanelExtended*>(Panel)) Ext->FillPanelRect(R);
        if (FMode == pbmCustom) {
            R.Left += FLeft;
            R.Top += FTop;
            R.Right = R.Left + PW;
            R.Bottom = R.Top + PH;
        } else {
            // Centres by moving each edge half the size difference. For example, a 100-wide
            // picture in a 60-wide area gives DX = 20 and Left moves 20 pixels left; a 40-wide one
            // gives DX = -10 and Left moves 10 right.
            const Integer DX = (PW - W) / 2;
            const Integer DY = (PH - H) / 2;
            R.Left -= DX;
            R.Right += DX;
            R.Top -= DY;
            R.Bottom += DY;
        }
        if (Is3D && Z != 0)
            C->StretchDraw(R, G, Z, cpZ);
        else
            C->Draw(R.Left, R.Top, G);
    }
    if (Clip) {
        // Cleared first, so a throw from UnClipRectangle is not followed by a second unclip in
        // Draw.
        Clipped = false;
        C->UnClipRectangle();
    }
}

// TSpeedButton: paints its face, glyph and caption; flat buttons show a frame only while the
// mouse is over them or they are pressed.
#include "platform/forms/Buttons.h"
#include "platform/forms/Forms.h"
#include "platform/forms/private/CaptionText.h"
#include "platform/graphics/Bitmap.h"

// The style leaves out csClickEvents, so the bridge never sets FClicked for this button; MouseUp
// decides on the click itself.
TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    // The button makes its own click on release, not the control's generic one.
    ControlStyle = {csCaptureMouse, csDoubleClicks};
    FWidth = 23;
    FHeight = 22;
    FColor = clBtnFace;
    FParentFont = true;
    FGlyph = std::make_unique<TBitmap>();
    // Any change to the glyph bitmap, including one made through SetGlyph, counts its pictures
    // again and repaints.
    FGlyph->OnChange = TNotifyEvent::Method<&TSpeedButton::GlyphChanged>(this);
}

TSpeedButton::~TSpeedButton() {
    // The glyph is a member that is destroyed after this body, so its handler is cleared first and
    // the bitmap can no longer call GlyphChanged on a button being destroyed.
    FGlyph->OnChange.Clear();
}

void TSpeedButton::SetGlyph(TBitmap* Value) {
    FGlyph->Assign(Value);
}

void TSpeedButton::GlyphChanged(TObject*) {
    // The glyph's width is a whole number of its pictures, each as wide as it is high.
    if (FGlyph->GetHeight() > 0 && FGlyph->GetWidth() % FGlyph->GetHeight() == 0) {
        // A 64×16 glyph gives 4 pictures and a 48×16 glyph gives 3. An 80×16 glyph (5 pictures) or
        // a 50×16 one (not a whole number) keeps the previous FNumGlyphs.
        const Integer N = FGlyph->GetWidth() / FGlyph->GetHeight();
        if (N >= 1 && N <= 4) FNumGlyphs = N;
    }
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(Integer Value) {
    // Clamping turns 0 into 1 and 7 into 4, so Paint's division and picture index stay in range.
    FNumGlyphs = std::clamp(Value, 1, 4);
    Invalidate();
}

void TSpeedButton::SetFlat(bool Value) {
    if (FFlat == Value) return;
    FFlat = Value;
    Invalidate();
}

void TSpeedButton::SetDown(bool Value) {
    if (FGroupIndex == 0) Value = false;
    if (FDown == Value) return;
    // Without FAllowAllUp, a down button cannot be raised directly. It only goes up when another
    // button of its group goes down, so the group always keeps one button down.
    if (FDown && !FAllowAllUp) return;
    FDown = Value;
    FState = Value ? bsExclusive : bsUp;
    if (Value && FParent) {
        // Only one button of a group is down.
        for (Integer I = 0; I < FParent->ControlCount(); ++I)
            if (auto* B = dynamic_cast<TSpeedButton*>(FParent->Controls(I));
                B && B != this && B->FGroupIndex == FGroupIndex && B->FDown) {
                // The other button's fields are set directly rather than through SetDown, which
                // would refuse to raise it and would loop through the siblings again.
                B->FDown = false;
                B->FState = bsUp;
                B->Invalidate();
            }
    }
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout Value) {
    FLayout = Value;
    Invalidate();
}

void TSpeedButton::SetSpacing(Integer Value) {
    FSpacing = Value;
    Invalidate();
}

void TSpeedButton::SetMargin(Integer Value) {
    FMargin = Value;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool Value) {
    FTransparent = Value;
    Invalidate();
}

void TSpeedButton::Click() {
    TGraphicControl::Click();
}

bool TSpeedButton::CMDialogChar(char Key) {
    if (GetAccelChar(GetText()) != UpCase(Key)) return false;
    Click();
    return true;
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    // The base MouseDown handler runs for every button. Only a left press on an enabled button
    // starts tracking, and a button that is already down keeps its bsExclusive look.
    if (Button != mbLeft || !FEnabled) return;
    if (!FDown) {
        FState = bsDown;
        Invalidate();
    }
    FDragging = true;
}

void TSpeedButton::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FDragging) return;
    const bool Inside = X >= 0 && X < FWidth && Y >= 0 && Y < FHeight;
    // While the button is held, moving out shows the resting state and moving back in shows it
    // pressed.
    const TButtonState S = Inside ? bsDown : (FDown ? bsExclusive : bsUp);
    if (S != FState) {
        FState = S;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FDragging || Button != mbLeft) return;
    FDragging = false;
    const bool Inside = X >= 0 && X < FWidth && Y >= 0 && Y < FHeight;
    if (FGroupIndex == 0) {
        FState = bsUp;
        // A release outside the button also drops the hover flag, which hides a flat button's
        // frame.
        FMouseIn = FMouseIn && Inside;
        Invalidate();
    } else if (Inside) {
        SetDown(!FDown);
    } else {
        FState = FDown ? bsExclusive : bsUp;
        Invalidate();
    }
    // Both grouped and ungrouped buttons click only when released over themselves.
    if (Inside) Click();
}

void TSpeedButton::CMMouseEnter() {
    TGraphicControl::CMMouseEnter();
    FMouseIn = true;
    if (FFlat && FEnabled) Invalidate();
}

void TSpeedButton::CMMouseLeave() {
    TGraphicControl::CMMouseLeave();
    FMouseIn = false;
    if (FFlat && FEnabled) Invalidate();
}

void TSpeedButton::Paint() {
    TCanvas* C = TGraphicControl::GetCanvas();
    TRect R = GetClientRect();
    const bool Enabled = IsEnabledOnScreen();
    // The button counts as pressed both while held (bsDown) and while latched down (bsExclusive).
    const bool Pressed = FState == bsDown || FState == bsExclusive;
    // The face is the system's button face; a flat transparent button shows what lies below.

    if (!FFlat) {
        C->GetBrush()->SetStyle(bsSolid);
        C->GetBrush()->SetColor(clBtnFace);
        C->FillRect(R);
        TRect F = R;
        // The pressed frame swaps the light and dark edges so that the face looks sunk.
        if (Pressed) {
            Frame3D(C, F, clWindowFrame, clBtnHighlight, 1);
            Frame3D(C, F, clBtnShadow, clBtnFace, 1);
        } else {
            Frame3D(C, F, clBtnHighlight, clWindowFrame, 1);
            Frame3D(C, F, clBtnFace, clBtnShadow, 1);
        }
    } else {
        if (!FTransparent) {
            C->GetBrush()->SetStyle(bsSolid);
            C->GetBrush()->SetColor(clBtnFace);
            C->FillRect(R);
        }
        if (Enabled && (Pressed || FMouseIn)) {
            TRect F = R;
            if (Pressed)
                Frame3D(C, F, clBtnShadow, clBtnHighlight, 1);
            else
                Frame3D(C, F, clBtnHighlight, clBtnShadow, 1);
        }
    }

    // Glyph and caption placement.
    const Integer GW = FGlyph->GetEmpty() ? 0 : FGlyph->GetWidth() / std::max(FNumGlyphs, 1);
    const Integer GH = FGlyph->GetEmpty() ? 0 : FGlyph->GetHeight();
    C->SetFont(FFont.get());
    TCaptionLayout L;
    L.Alignment = taLeftJustify;
    const String Caption = GetText();
    const TSize TS = Caption.empty() ? TSize{0, 0} : MeasureCaption(C, Caption, L, 0);
    const bool Horizontal = FLayout == blGlyphLeft || FLayout == blGlyphRight;
    // The gap is used only when both a glyph and a caption are present.
    const Integer Spacing = (GW > 0 && TS.cx > 0) ? std::max(FSpacing, 0) : 0;
    const Integer Total = Horizontal ? GW + Spacing + TS.cx : GH + Spacing + TS.cy;
    const Integer Room = Horizontal ? R.Width() : R.Height();
    // A negative margin centres the content. For example, a width of 75 with a 16-pixel glyph, a
    // spacing of 4 and a 40-pixel caption gives a total of 60, so Start is 7, the glyph is at 7
    // and the text at 27.
    Integer Start = FMargin >= 0 ? FMargin : (Room - Total) / 2;
    const bool GlyphFirst = FLayout == blGlyphLeft || FLayout == blGlyphTop;
    // The content of a pressed button moves one pixel right and down.
    const Integer Shift = Pressed ? 1 : 0;
    TPoint GP, TP;
    if (Horizontal) {
        const Integer GX = GlyphFirst ? Start : Start + TS.cx + Spacing;
        const Integer TX = GlyphFirst ? Start + GW + Spacing : Start;
        GP = Point(GX, (R.Height() - GH) / 2);
        TP = Point(TX, (R.Height() - TS.cy) / 2);
    } else {
        const Integer GY = GlyphFirst ? Start : Start + TS.cy + Spacing;
        const Integer TY = GlyphFirst ? Start + GH + Spacing : Start;
        GP = Point((R.Width() - GW) / 2, GY);
        TP = Point((R.Width() - TS.cx) / 2, TY);
    }
    if (GW > 0 && GH > 0) {
        // The picture for the state: up, disabled, pressed, down.
        Integer Index = 0;
        // A picture index is used only if the glyph holds that many pictures. With 2 pictures, a
        // latched-down button falls back to picture 0.
        if (!Enabled && FNumGlyphs > 1)
            Index = 1;
        else if (FState == bsDown && FNumGlyphs > 2)
            Index = 2;
        else if (FState == bsExclusive && FNumGlyphs > 3)
            Index = 3;
        // The chosen slice is copied into its own bitmap so that it can be drawn transparently at
        // the computed place.
        TBitmap Part;
        Part.SetSize(GW, GH);
        Part.GetCanvas()->CopyRect(Rect(0, 0, GW, GH), FGlyph->GetCanvas(),
                                   Rect(Index * GW, 0, (Index + 1) * GW, GH));
        Part.SetTransparent(true);
        C->Draw(GP.X + Shift, GP.Y + Shift, &Part);
    }
    if (!Caption.empty()) {
        const TRect TR =
            Rect(TP.X + Shift, TP.Y + Shift, TP.X + Shift + TS.cx, TP.Y + Shift + TS.cy);
        // A disabled button draws its caption with the disabled look.
        if (Enabled)
            DrawCaption(C, TR, Caption, L);
        else
            DrawDisabledCaption(C, TR, Caption, L);
    }
}

// Framed shapes: settings, stored form and drawing of the framed box.
#include "chart/core/procs/Shapes.h"

#include "platform/classes/Filer.h"
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cmath>

// ---- TZelCustomShapeBrushPen -------------------------------------------------------------------

TZelCustomShapeBrushPen::TZelCustomShapeBrushPen() {
    // One repaint callback bound to this object serves both brush and pen, so a change to either
    // reaches CanvasChanged and then Repaint.
    const TNotifyEvent Changed =
        TNotifyEvent::Method<&TZelCustomShapeBrushPen::CanvasChanged>(this);
    FBrush = new TChartBrush(Changed);
    FPen = new TChartPen(Changed);
}

TZelCustomShapeBrushPen::~TZelCustomShapeBrushPen() {
    delete FBrush;
    delete FPen;
}

void TZelCustomShapeBrushPen::Repaint() {
    // Without a parent panel a change is only recorded and nothing is invalidated.
    if (FParentChart != nullptr) FParentChart->Invalidate();
}

void TZelCustomShapeBrushPen::CanvasChanged(TObject* Sender) {
    (void)Sender;
    Repaint();
}

void TZelCustomShapeBrushPen::SetVisible(bool Value) {
    // With a parent the change goes through the panel's SetBooleanProperty; without one the field
    // is set directly and no repaint follows.
    if (FParentChart != nullptr)
        FParentChart->SetBooleanProperty(FVisible, Value);
    else
        FVisible = Value;
}

void TZelCustomShapeBrushPen::Assign(TPersistent* Source) {
    // A source that is not a brush-and-pen base falls through to TPersistent::Assign.
    if (auto* S = dynamic_cast<TZelCustomShapeBrushPen*>(Source)) {
        FBrush->Assign(S->FBrush);
        FPen->Assign(S->FPen);
        // Visible goes through SetVisible, so a shape with a panel takes the panel's route.
        SetVisible(S->FVisible);
        return;
    }
    TPersistent::Assign(Source);
}

bool TZelCustomShapeBrushPen::IsVisibleStored() const {
    // Example: with MadeHidden false, only a hidden shape is stored; with MadeHidden true, only a
    // visible one is.
    return FVisible == MadeHidden;
}

void TZelCustomShapeBrushPen::Publish(TPublisher<TZelCustomShapeBrushPen>& P) {
    using T = TZelCustomShapeBrushPen;
    P.Property("Visible", &T::GetVisible, &T::SetVisible).StoredBy<T>(&T::IsVisibleStored);
}

// ---- TZelCustomShape ---------------------------------------------------------------------------

TZelCustomShape::TZelCustomShape(TCustomZelPanel* Panel) {
    // Only the panel is stored here; brush and pen already exist from the base constructor.
    SetParent(Panel);
    const TNotifyEvent Changed =
        TNotifyEvent::Method<&TZelCustomShapeBrushPen::CanvasChanged>(this);
    // Shadow and font share the repaint callback. Emboss and picture are not made here; GetEmboss
    // and GetPicture make them on first access.
    FShadow = new TZelShadow(Changed);
    InitShadow(FShadow);
    FFont = new TZelFont(Changed);
    // These match the defaults in TZelShape::Publish. RoundSize 16 is set on the field, not
    // through SetRoundSize, so the style stays fosRectangle.
    FBevelWidth = 2;
    FColor = clWhite;
    FRoundSize = 16;
}

TZelCustomShape::~TZelCustomShape() {
    // Emboss and picture may still be null, and deleting null does nothing.
    delete FEmboss;
    delete FShadow;
    delete FFont;
    delete FPicture;
}

void TZelCustomShape::InitShadow(TZelShadow* AShadow) {
    // Keeps the shadow's current visibility and sets black with size 3; descendants override this
    // for other defaults.
    AShadow->InitValues(AShadow->Visible(), clBlack, 3);
}

void TZelCustomShape::InitEmboss(TZelEmboss* AEmboss) {
    AEmboss->InitValues(AEmboss->Visible(), clBlack, 3);
}

void TZelCustomShape::SetBevel(TBevelCut Value) {
    // An unchanged value returns early, so no repaint is made.
    if (FBevel == Value) return;
    FBevel = Value;
    Repaint();
}

void TZelCustomShape::SetBevelWidth(TBevelWidth Value) {
    if (FBevelWidth == Value) return;
    FBevelWidth = Value;
    Repaint();
}

void TZelCustomShape::SetShapeStyle(TChartObjectShapeStyle Value) {
    if (FShapeStyle == Value) return;
    FShapeStyle = Value;
    Repaint();
}

void TZelCustomShape::SetTextFormat(TTextFormat Value) {
    if (FTextFormat == Value) return;
    FTextFormat = Value;
    Repaint();
}

void TZelCustomShape::SetTransparency(TZelTransparency Value) {
    if (FTransparency == Value) return;
    FTransparency = Value;
    Repaint();
}

void TZelCustomShape::SetColor(TColor Value) {
    if (FParentChart != nullptr)
        FParentChart->SetColorProperty(FColor, Value);
    else
        FColor = Value;
}

void TZelCustomShape::SetTransparent(bool Value) {
    if (FParentChart != nullptr)
        FParentChart->SetBooleanProperty(FTransparent, Value);
    else
        FTransparent = Value;
}

void TZelCustomShape::InitTransparent(bool Value) {
    FTransparent = Value;
    DefaultTransparent = Value;
}

void TZelCustomShape::SetVisible(bool Value) {
    TZelCustomShapeBrushPen::SetVisible(Value);
}

void TZelCustomShape::SetRoundSize(Integer Value) {
    if (FRoundSize == Value) return;
    FRoundSize = Value;
    // Example: SetRoundSize(8) on an ellipse makes it a rounded rectangle, while SetRoundSize(0)
    // leaves the style as it was; either way the repaint below follows.
    if (Value > 0) FShapeStyle = fosRoundRectangle;
    Repaint();
}

TZelEmboss* TZelCustomShape::GetEmboss() {
    if (FEmboss == nullptr) {
        FEmboss = new TZelEmboss(TNotifyEvent::Method<&TZelCustomShapeBrushPen::CanvasChanged>(this));
        InitEmboss(FEmboss);
    }
    return FEmboss;
}

void TZelCustomShape::SetEmboss(TZelEmboss* Value) {
    // After freeing, HasEmboss is false, so Emboss is not stored, and the next GetEmboss builds a
    // fresh one with InitEmboss defaults.
    if (Value == nullptr) {
        delete FEmboss;
        FEmboss = nullptr;
    } else {
        // The values are copied into the shape's own emboss; Value is not kept.
        GetEmboss()->Assign(Value);
    }
}

TBackImage* TZelCustomShape::GetPicture() {
    if (FPicture == nullptr) {
        FPicture = new TBackImage;
        FPicture->OnChange = TNotifyEvent::Method<&TZelCustomShapeBrushPen::CanvasChanged>(this);
    }
    return FPicture;
}

void TZelCustomShape::SetPicture(TBackImage* Value) {
    if (Value == nullptr) {
        delete FPicture;
        FPicture = nullptr;
    } else {
        GetPicture()->Assign(Value);
    }
    // Unlike SetEmboss, this repaints in both branches.
    Repaint();
}

void TZelCustomShape::SetShadow(TZelShadow* Value) {
    // A null value is ignored: the shadow exists from construction until destruction.
    if (Value != nullptr) FShadow->Assign(Value);
}

void TZelCustomShape::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TZelCustomShape*>(Source);
    if (S == nullptr) {
        TZelCustomShapeBrushPen::Assign(Source);
        return;
    }
    // Fields are written directly rather than through setters, so copying does not repaint field
    // by field; brush, pen and Visible follow in the base Assign at the end.
    FBevel = S->FBevel;
    FBevelWidth = S->FBevelWidth;
    FColor = S->FColor;
    FFont->Assign(S->FFont);
    FShapeStyle = S->FShapeStyle;
    // The picture mirrors the source's: freed when the source has none, otherwise made if needed
    // and copied.
    if (S->FPicture == nullptr) {
        delete FPicture;
        FPicture = nullptr;
    } else {
        GetPicture()->Assign(S->FPicture);
    }
    FRoundSize = S->FRoundSize;
    // SetEmboss frees this emboss when the source has none.
    SetEmboss(S->FEmboss);
    FShadow->Assign(S->FShadow);
    FTextFormat = S->FTextFormat;
    FTransparent = S->FTransparent;
    FTransparency = S->FTransparency;
    TZelCustomShapeBrushPen::Assign(Source);
}

void TZelCustomShape::DefineProperties(TFiler* Filer) {
    TZelCustomShapeBrushPen::DefineProperties(Filer);
    // Older layouts stored the shadow's colour and size on the shape; read, never written.
    Filer->DefineProperty(
        "ShadowColor",
        [this](TReader* R) {
            // A colour stored by name arrives as an identifier for StringToColor; otherwise it is
            // read as an integer colour value.
            if (R->NextValue() == vaIdent)
                FShadow->SetColor(StringToColor(R->ReadIdent()));
            else
                FShadow->SetColor(static_cast<TColor>(R->ReadInteger()));
        },
        nullptr, false);
    Filer->DefineProperty(
        "ShadowSize", [this](TReader* R) { FShadow->SetSize(R->ReadInteger()); }, nullptr, false);
}

// ---- Drawing -----------------------------------------------------------------------------------

void TZelCustomShape::RectToFourPoints(const TRect& Rect, Double Angle, TPoint (&Points)[4]) {
    // The centre uses integer division; for example, Rect (0,0,10,4) gives CX 5 and CY 2.
    const Integer CX = (Rect.Left + Rect.Right) / 2;
    const Integer CY = (Rect.Top + Rect.Bottom) / 2;
    const Double A = Angle * M_PI / 180.0;
    const Double S = std::sin(A), C = std::cos(A);
    auto Rotate = [&](Integer X, Integer Y) {
        const Double x = X - CX, y = Y - CY;
        // Example at 90 degrees for Rect (0,0,10,4): the top-left corner, at (-5,-2) from the
        // centre, maps to (-2,5), giving (3,7); the top-right maps to (3,-3).
        return TPoint{static_cast<Integer>(std::nearbyint(x * C + y * S)) + CX,
                      static_cast<Integer>(std::nearbyint(-x * S + y * C)) + CY};
    };
    Points[0] = Rotate(Rect.Left, Rect.Top);
    Points[1] = Rotate(Rect.Right, Rect.Top);
    Points[2] = Rotate(Rect.Right, Rect.Bottom);
    Points[3] = Rotate(Rect.Left, Rect.Bottom);
}

void TZelCustomShape::Draw() {
    DrawRectRotated(ShapeBounds, 0, 0);
}

void TZelCustomShape::DrawRectRotated(const TRect& Rect, Integer Angle, Integer Z) {
    // With no parent panel the drawing below returns at once.
    DrawRectRotated(FParentChart, Rect, Angle, Z);
}

// The box of step "box": rotated corners, or the style's figure.
void TZelCustomShape::DrawBox(TCanvas3D* C, const TRect& R, Integer Angle, Integer Z,
                              bool FullRotation) {
    // A rotated box is always the four-cornered polygon, whatever the shape style.
    if (Angle != 0) {
        TPoint P[4];
        RectToFourPoints(R, Angle, P);
        if (FullRotation)
            C->PolygonWithZ(P, 3, Z);
        else
            C->Polygon(P, 3);
        return;
    }
    // Canvases with full rotation take the depth Z; any style other than rectangle or ellipse is
    // drawn as a rounded rectangle.
    if (FullRotation) {
        switch (FShapeStyle) {
        case fosRectangle: C->RectangleWithZ(R, Z); break;
        case fosEllipse: C->EllipseWithZ(R.Left, R.Top, R.Right, R.Bottom, Z); break;
        default: C->RoundRect(R, FRoundSize, FRoundSize, Z, Z); break;
        }
        return;
    }
    switch (FShapeStyle) {
    case fosRectangle: C->Rectangle(R); break;
    case fosEllipse: C->Ellipse(R); break;
    default: C->RoundRect(R, FRoundSize, FRoundSize); break;
    }
}

void TZelCustomShape::ShadowPass(TCustomZelPanel* Panel, TZelShadow* O, Integer Direction,
                                 const TRect& R, Integer Angle, Integer Z) {
    // Nothing is drawn for an absent emboss, a hidden or zero-sized shadow, or a shape whose brush
    // is clear.
    if (O == nullptr || !O->Visible() || O->GetSize() == 0 || FBrush->GetStyle() == bsClear)
        return;
    TCanvas3D* C = Panel->Canvas();
    const bool Full = C->GetSupportsFullRotation();
    if (FShapeStyle == fosEllipse) {
        O->DrawEllipse(C, R, Z, 0);
    } else {
        // A plain rectangle's shadow has no rounding.
        const Integer Round = FShapeStyle == fosRectangle ? 0 : FRoundSize;
        if (Full) {
            O->Draw(C, R, Z + 2, Round, Angle);
        } else {
            // Without full rotation the shadow is drawn in the front plane, between the Begin and
            // End calls.
            C->FrontPlaneBegin();
            O->Draw(C, R, Z, Round, Angle);
            C->FrontPlaneEnd();
        }
    }
    // Only when the shape itself is translucent, a solid box is drawn offset by the shadow's
    // sizes. Example: H=V=3 with a visible pen of width 1 shifts the shadow by (4,4) and the
    // emboss, with Direction -1, by (-4,-4).
    if (FTransparency > 0) {
        Integer H = O->GetHorizSize(), V = O->GetVertSize();
        if (std::max(H, V) > 0 && FPen->Visible()) {
            H += FPen->GetWidth();
            V += FPen->GetWidth();
        }
        C->Pen->SetStyle(psClear);
        C->Brush->SetStyle(bsSolid);
        C->Brush->SetColor(FShadow->GetColor());
        TRect Moved = R;
        OffsetRect(Moved, Direction * H, Direction * V);
        TZelBlend* Blend = nullptr;
        // The box is blended only when the shadow or emboss has its own transparency, over the
        // oriented moved rectangle.
        if (O->GetTransparency() > 0) Blend = new TZelBlend(C, OrientRectangle(Moved));
        DrawBox(C, Moved, Angle, Z, Full);
        if (Blend != nullptr) {
            Blend->DoBlend(static_cast<int8_t>(O->GetTransparency()));
            delete Blend;
        }
    }
}

void TZelCustomShape::DrawRectRotated(TCustomZelPanel* Panel, const TRect& Rect, Integer Angle,
                                      Integer Z) {
    // A transparent shape draws nothing at all, its shadow and emboss included.
    if (FTransparent || Panel == nullptr) return;
    TCanvas3D* C = Panel->Canvas();
    const bool Full = C->GetSupportsFullRotation();
    // Any angle is drawn: only its remainder of a full turn matters.
    Angle %= 360;
    TRect R = Rect;
    TZelBlend* Blend = nullptr;
    // For a rotated box the blended area is the bounding rectangle of its rotated corners.
    if (FTransparency > 0) {
        TRect BlendRect = R;
        if (Angle != 0) {
            TPoint P[4];
            RectToFourPoints(R, Angle, P);
            BlendRect = RectFromPolygon(P, 3, 4);
        }
        Blend = C->BeginBlending(BlendRect, static_cast<int8_t>(FTransparency));
    }
    try {
        // The order matters: shadow, then emboss, then fill or picture, then frame, then bevel,
        // each painting over the previous ones.
        ShadowPass(Panel, FShadow, 1, R, Angle, Z);
        ShadowPass(Panel, FEmboss, -1, R, Angle, Z);
        // The picture is clipped to the ellipse or rounded outline; a rectangle needs no clip and
        // so no unclip.
        if (FPicture != nullptr && FPicture->HasGraphic()) {
            if (FShapeStyle == fosEllipse)
                C->ClipEllipse(R);
            else if (FShapeStyle == fosRoundRectangle)
                C->ClipRectangle(R, FRoundSize, FRoundSize);
            FPicture->Draw(Panel, R, Full ? Z : 0);
            if (FShapeStyle != fosRectangle) C->UnClipRectangle();
            // A clear brush lets the box that follows draw only the frame over the picture.
            C->Brush->SetStyle(bsClear);
        } else {
            C->AssignBrush(FBrush, FColor);
        }
        C->AssignVisiblePen(FPen);
        DrawBox(C, R, Angle, Z, Full);
        // A bevel is drawn only on an unrotated box, and on a copy so R itself stays unchanged.
        if (Angle == 0) {
            TRect B = R;
            DrawBevel(C, FBevel, B, FBevelWidth, 0);
        }
    } catch (...) {
        delete Blend;
        C->BlendTransparency = 0;
        throw;
    }
    if (Blend != nullptr) {
        // Picture filters are applied to the blended bitmap only when the picture has filters but
        // no graphic.
        if (FPicture != nullptr && FPicture->HasFilters() && !FPicture->HasGraphic() &&
            Blend->Bitmap != nullptr)
            FPicture->GetFilters()->ApplyTo(Blend->Bitmap);
        C->BlendTransparency = FTransparency;
        C->EndBlending(Blend);
    }
}

void TZelCustomShape::Publish(TPublisher<TZelCustomShape>& P) {
    (void)P;
}

void TZelShape::Publish(TPublisher<TZelShape>& P) {
    using T = TZelShape;
    // Defaults match the constructor's values. Emboss, Gradient and Picture are stored only when
    // they exist, and Transparent only when it differs from DefaultTransparent.
    P.Property("Bevel", &T::GetBevel, &T::SetBevel).Default(bvNone);
    P.Property("BevelWidth", &T::GetBevelWidth, &T::SetBevelWidth).Default(2);
    P.Property("Color", &T::GetColor, &T::SetColor, TypeInfoTColor()).Default(clWhite);
    P.Property("Emboss", &T::GetEmboss, &T::SetEmboss).StoredBy<T>(&T::HasEmboss);
    P.Property("Font", &T::GetFont, &T::SetFont);
    P.Property("Gradient", &T::GetGradient, &T::SetGradient).StoredBy<T>(&T::HasGradient);
    P.Property("Picture", &T::GetPicture, &T::SetPicture).StoredBy<T>(&T::HasPicture);
    P.Property("RoundSize", &T::GetRoundSize, &T::SetRoundSize).Default(16);
    P.Property("Shadow", &T::GetShadow, &T::SetShadow);
    P.Property("ShapeStyle", &T::GetShapeStyle, &T::SetShapeStyle).Default(fosRectangle);
    P.Property("Transparent", &T::GetTransparent, &T::SetTransparent)
        .StoredBy<T>(&T::IsTransparentStored);
}

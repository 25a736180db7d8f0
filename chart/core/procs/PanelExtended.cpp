// The extended panel's settings (gradient, back image, panning, zoom and its stored legacy
// forms) and the back image's settings.
#include "chart/core/procs/Panel.h"

#include "platform/classes/Filer.h"
#include "platform/graphics/Graphic.h"

// ---- TBackImage --------------------------------------------------------------------------------

void TBackImage::Notify() {
    // Each setter returns early on an equal value, so OnChange fires only on real changes.
    if (OnChange) OnChange(this);
}

void TBackImage::SetInside(bool Value) {
    if (FInside == Value) return;
    FInside = Value;
    Notify();
}

void TBackImage::SetLeft(Integer Value) {
    if (FLeft == Value) return;
    FLeft = Value;
    Notify();
}

void TBackImage::SetMode(TZelBackImageMode Value) {
    if (FMode == Value) return;
    FMode = Value;
    Notify();
}

void TBackImage::SetTop(Integer Value) {
    if (FTop == Value) return;
    FTop = Value;
    Notify();
}

void TBackImage::Assign(TPersistent* Source) {
    // The placement fields are copied without Notify; the base picture assignment then runs for
    // any source.
    if (auto* S = dynamic_cast<TBackImage*>(Source)) {
        FInside = S->FInside;
        FLeft = S->FLeft;
        FMode = S->FMode;
        FTop = S->FTop;
    }
    TZelPicture::Assign(Source);
}

void TBackImage::Publish(TPublisher<TBackImage>& P) {
    using T = TBackImage;
    // Defaults stated here: Inside false, Left and Top 0, Mode stretch.
    P.Property("Inside", &T::GetInside, &T::SetInside).Default(false);
    P.Property("Left", &T::GetLeft, &T::SetLeft).Default(0);
    P.Property("Mode", &T::GetMode, &T::SetMode).Default(pbmStretch);
    P.Property("Top", &T::GetTop, &T::SetTop).Default(0);
}

// ---- TCustomZelPanelExtended -------------------------------------------------------------------

TCustomZelPanelExtended::TCustomZelPanelExtended(TComponent* AOwner) : TCustomZelPanel(AOwner) {
    // Repaints stay off while the members are set up, and come back on once the zoom exists.
    AutoRepaint = false;
    FAllowPanning = pmBoth;
    FScrollMouseButton = mbRight;
    FZoom = new TZelZoom(this);
    AutoRepaint = true;
}

TCustomZelPanelExtended::~TCustomZelPanelExtended() {
    // Repaints are turned off before the owned objects go. Each pointer is cleared after its
    // delete, so any later read finds null.
    AutoRepaint = false;
    delete FZoom;
    FZoom = nullptr;
    delete FGradient;
    FGradient = nullptr;
    delete FBackImage;
    FBackImage = nullptr;
}

TZelGradient* TCustomZelPanelExtended::GetGradient() {
    // Made on first read, so this getter never returns null; a change to the gradient calls
    // CanvasChanged.
    if (FGradient == nullptr)
        FGradient = new TZelGradient(TNotifyEvent::Method<&TCustomZelPanel::CanvasChanged>(this));
    return FGradient;
}

void TCustomZelPanelExtended::SetGradient(TZelGradient* Value) {
    // Null removes the panel's gradient. Any other value is copied into the panel's own gradient,
    // so ownership of Value stays with the caller.
    if (Value == nullptr) {
        delete FGradient;
        FGradient = nullptr;
        return;
    }
    GetGradient()->Assign(Value);
}

TBackImage* TCustomZelPanelExtended::GetBackImage() {
    // Made on first read, with its changes routed to CanvasChanged.
    if (FBackImage == nullptr) {
        FBackImage = new TBackImage;
        FBackImage->OnChange = TNotifyEvent::Method<&TCustomZelPanel::CanvasChanged>(this);
    }
    return FBackImage;
}

void TCustomZelPanelExtended::SetBackImage(TBackImage* Value) {
    // Null removes the image and repaints; any other value is copied, not taken over.
    if (Value == nullptr) {
        delete FBackImage;
        FBackImage = nullptr;
        Invalidate();
        return;
    }
    GetBackImage()->Assign(Value);
}

bool TCustomZelPanelExtended::GetBackImageTransp() const {
    // Transparency lives on the graphic itself. With no image or graphic the getter reports false
    // and the setter does nothing.
    if (FBackImage == nullptr || FBackImage->GetGraphic() == nullptr) return false;
    return FBackImage->GetGraphic()->GetTransparent();
}

void TCustomZelPanelExtended::SetBackImageTransp(bool Value) {
    if (FBackImage == nullptr || FBackImage->GetGraphic() == nullptr) return;
    FBackImage->GetGraphic()->SetTransparent(Value);
}

void TCustomZelPanelExtended::SetAllowPanning(TPanningMode Value) {
    // Repaints only on a real change.
    if (FAllowPanning == Value) return;
    FAllowPanning = Value;
    Invalidate();
}

void TCustomZelPanelExtended::UndoZoom() {
    // The handler runs first; the repaint is queued and Zoomed is cleared afterwards.
    if (OnUndoZoom) OnUndoZoom(this);
    Invalidate();
    Zoomed = false;
}

void TCustomZelPanelExtended::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TCustomZelPanelExtended*>(Source)) {
        // Goes through SetBackImage, so a source with no image removes this panel's image as well.
        SetBackImage(S->FBackImage);
        // A source without a gradient drops this panel's gradient; otherwise the gradient is
        // copied.
        if (S->FGradient == nullptr) {
            delete FGradient;
            FGradient = nullptr;
        } else {
            GetGradient()->Assign(S->FGradient);
        }
        FAllowPanning = S->FAllowPanning;
        FScrollMouseButton = S->FScrollMouseButton;
        FZoom->Assign(S->FZoom);
    }
    TCustomZelPanel::Assign(Source);
}

void TCustomZelPanelExtended::DefineProperties(TFiler* Filer) {
    TCustomZelPanel::DefineProperties(Filer);
    // Older layouts kept the zoom switches on the panel; they are read and never written.
    Filer->DefineProperty(
        "AllowZoom", [this](TReader* R) { FZoom->Allow = R->ReadBoolean(); }, nullptr, false);
    Filer->DefineProperty(
        "AnimatedZoom", [this](TReader* R) { FZoom->Animated = R->ReadBoolean(); }, nullptr,
        false);
    Filer->DefineProperty(
        "AnimatedZoomSteps",
        [this](TReader* R) { FZoom->AnimatedSteps = R->ReadInteger(); }, nullptr, false);
    // The margins are stored only when any of them differs from 15.
    const bool Differs = PrintMargins.Left != 15 || PrintMargins.Top != 15 ||
                         PrintMargins.Right != 15 || PrintMargins.Bottom != 15;
    Filer->DefineProperty(
        "PrintMargins",
        [this](TReader* R) {
            // Read in the same order the writer uses: Left, Top, Right, Bottom, in a list.
            R->ReadListBegin();
            PrintMargins.Left = R->ReadInteger();
            PrintMargins.Top = R->ReadInteger();
            PrintMargins.Right = R->ReadInteger();
            PrintMargins.Bottom = R->ReadInteger();
            R->ReadListEnd();
        },
        [this](TWriter* W) {
            W->WriteListBegin();
            W->WriteInteger(PrintMargins.Left);
            W->WriteInteger(PrintMargins.Top);
            W->WriteInteger(PrintMargins.Right);
            W->WriteInteger(PrintMargins.Bottom);
            W->WriteListEnd();
        },
        Differs);
}

void TCustomZelPanelExtended::Publish(TPublisher<TCustomZelPanelExtended>& P) {
    using T = TCustomZelPanelExtended;
    P.Property("AllowPanning", &T::GetAllowPanning, &T::SetAllowPanning).Default(pmBoth);
    // Stored once made, as the shapes' pictures are: its placement and filters are kept also
    // while it holds no graphic.
    P.Property("BackImage", &T::GetBackImage, &T::SetBackImage).StoredBy<T>([](T* C) {
        // Saved whenever the object exists, even with no graphic.
        return C->BackImageObject() != nullptr;
    });
    P.Property("BackImageInside", &T::GetBackImageInside, &T::SetBackImageInside).Default(false);
    P.Property("BackImageMode", &T::GetBackImageMode, &T::SetBackImageMode).Default(pbmStretch);
    P.Property("BackImageTransp", &T::GetBackImageTransp, &T::SetBackImageTransp).Default(false);
    // The gradient is stored only when HasGradient reports one.
    P.Property("Gradient", &T::GetGradient, &T::SetGradient).StoredBy<T>(&T::HasGradient);
    P.Property("ScrollMouseButton", &T::GetScrollMouseButton, &T::SetScrollMouseButton)
        .Default(mbRight);
    P.Property("Zoom", &T::GetZoom, &T::SetZoom);
    P.Property("OnAfterDraw", &T::OnAfterDraw, &T::OnAfterDraw);
    P.Property("OnScroll", &T::OnScroll, &T::OnScroll);
    P.Property("OnUndoZoom", &T::OnUndoZoom, &T::OnUndoZoom);
    P.Property("OnZoom", &T::OnZoom, &T::OnZoom);
}

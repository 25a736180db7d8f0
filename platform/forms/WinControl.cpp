// TWinControl (children, alignment, focus, keys), TGraphicControl and TCustomControl (painting
// through a canvas) and the control canvas.
#include "platform/classes/ComponentNames.h"
#include "platform/forms/Forms.h"
#include "platform/forms/private/Bridge.h"
#include "platform/forms/private/PaintScope.h"
#include "platform/gdi/private/GdiQt.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

// ---- TWinControl
// ---------------------------------------------------------------------------------
TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // BeginDestroy comes first, so RemoveControl skips Realign while the children go.
    BeginDestroy();
    // Children go with their parent, as in the class library; their windows are freed
    // before this control's window.
    while (!FControls.empty()) {
        // The loop ends only because deleting a child takes it out of FControls; otherwise the
        // same control would be deleted again.
        TControl* C = FControls.back();
        delete C;
    }
}

void TWinControl::AddGoing(std::vector<TComponent*>& List) {
    TControl::AddGoing(List);
    // The children are appended after what TControl::AddGoing adds.
    List.insert(List.end(), FControls.begin(), FControls.end());
}

void TWinControl::InsertControl(TControl* AControl) {
    // A null control or one that is already a child of this control is ignored, so inserting twice
    // does not add a duplicate entry.
    if (!AControl || AControl->FParent == this) return;
    AControl->FParent = this;
    FControls.push_back(AControl);
    ComponentPlaceChanged(AControl);
    // When either side already has a widget, the child's widget is placed in this control's widget
    // at the stored bounds and visibility, then restacked.
    if (AControl->FWidget || FWidget) {
        QWidget* W = AControl->Widget();
        W->setParent(Widget());
        W->setGeometry(AControl->FLeft, AControl->FTop, AControl->FWidth, AControl->FHeight);
        W->setVisible(AControl->FVisible);
        Restack();
    }
    // A new parent may change what the child inherits, so its font, colour and hint settings and
    // its anchor rules are updated.
    AControl->ParentFontChanged();
    AControl->ParentColorChanged();
    AControl->ParentShowHintChanged();
    AControl->UpdateAnchorRules();
    // Only an aligned child changes the layout of its siblings, so only then is a realign needed.
    if (AControl->FAlign != alNone) Realign();
}

void TWinControl::RemoveControl(TControl* AControl) {
    auto It = std::find(FControls.begin(), FControls.end(), AControl);
    if (It == FControls.end()) return;
    FControls.erase(It);
    AControl->FParent = nullptr;
    ComponentPlaceChanged(AControl);
    // The widget is hidden and detached so it no longer shows inside this control.
    if (AControl->FWidget) {
        AControl->FWidget->hide();
        AControl->FWidget->setParent(nullptr);
    }
    if (AControl->FAlign != alNone && !IsDestroying()) Realign();
}

bool TWinControl::ContainsControl(TControl* Control) const {
    while (Control) {
        // The control counts as containing itself.
        if (Control == this) return true;
        Control = Control->GetParent();
    }
    return false;
}

TControl* TWinControl::ControlAtPos(const TPoint& Pos, bool AllowDisabled) {
    // The search runs from the last child back, so where children overlap, the one drawn on top is
    // found. Hidden children never match; disabled ones match only with AllowDisabled.
    for (auto It = FControls.rbegin(); It != FControls.rend(); ++It) {
        TControl* C = *It;
        if (!C->FVisible || (!C->FEnabled && !AllowDisabled)) continue;
        if (PtInRect(C->GetBoundsRect(), Pos)) return C;
    }
    return nullptr;
}

void TWinControl::Restack() {
    if (!FWidget) return;
    // Graphic children are raised first and windowed ones after, so every windowed child ends up
    // above every graphic one, and within each group later children sit above earlier ones.
    for (TControl* C : FControls)
        if (!dynamic_cast<TWinControl*>(C) && C->FWidget) C->FWidget->raise();
    for (TControl* C : FControls)
        if (dynamic_cast<TWinControl*>(C) && C->FWidget) C->FWidget->raise();
}

HWND TWinControl::GetHandle() {
    // The handle is simply the widget pointer.
    return reinterpret_cast<HWND>(Widget());
}

void TWinControl::InitWidget() {
    TControl::InitWidget();
    ApplyCreateParams();
    ApplyFocusPolicy();
    // Children's widgets are created after this control's own setup, and then restacked together.
    for (TControl* C : FControls)
        C->Widget();
    Restack();
}

void TWinControl::ApplyCreateParams() {
    TCreateParams P;
    CreateParams(P);
    // Of all the create parameters, only WS_EX_TRANSPARENT is used here.
    FTransparentWindow = (P.ExStyle & WS_EX_TRANSPARENT) != 0;
}

void TWinControl::RecreateWnd() {
    // The window system keeps the widget; only what the parameters decide is put in force.
    if (FWidget) ApplyCreateParams();
}

void TWinControl::CMSysColorChange() {
    // The message goes down the tree through windowed children only.
    for (TControl* C : FControls)
        if (auto* W = dynamic_cast<TWinControl*>(C)) W->CMSysColorChange();
}

void TWinControl::SetTabStop(bool Value) {
    if (FTabStop == Value) return;
    FTabStop = Value;
    ApplyFocusPolicy();
}

void TWinControl::ApplyFocusPolicy() {
    // TabStop gives TabFocus; without it the widget takes no focus at all.
    if (FWidget) FWidget->setFocusPolicy(FTabStop ? Qt::TabFocus : Qt::NoFocus);
}

// Every control up the chain must be visible and enabled, and the top of the chain must be a form.
// For example, a control on a panel that sits on no form cannot take the focus.
bool TWinControl::CanFocus() {
    TControl* C = this;
    while (C) {
        if (!C->GetVisible() || !C->GetEnabled()) return false;
        if (!C->GetParent()) return dynamic_cast<TCustomForm*>(C) != nullptr;
        C = C->GetParent();
    }
    return false;
}

bool TWinControl::Focused() {
    return FWidget && FWidget->hasFocus();
}

void TWinControl::SetFocus() {
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    QWidget* W = Widget();
    // An inactive top-level window is activated first, so the focus lands in a window that can
    // receive keys.
    if (QWidget* Top = W->window(); Top && !Top->isActiveWindow()) Top->activateWindow();
    W->setFocus(Qt::OtherFocusReason);
}

void TWinControl::SetBorderWidth(Integer Value) {
    if (FBorderWidth == Value) return;
    FBorderWidth = Value;
    Realign();
    Invalidate();
}

void TWinControl::AdjustClientRect(TRect&) {}

void TWinControl::EnabledChanged() {
    TControl::EnabledChanged();
}

void TWinControl::BoundsChanged() {
    // Children are placed for the new size before TControl's handling of the change runs.
    Realign();
    TControl::BoundsChanged();
}

void TWinControl::EnableAlign() {
    // Only the call that brings the level down to zero realigns; a call at level zero does
    // nothing, so the level never goes below zero.
    if (FAlignLevel > 0 && --FAlignLevel == 0) Realign();
}

void TWinControl::Realign() {
    // Realign is skipped while aligning is disabled, while it is already running, or while
    // loading. The flag is cleared on an exception too, so one failure does not block every later
    // realign.
    if (FAlignLevel > 0 || FRealigning || IsLoadingOrReading()) return;
    TRect R = GetClientRect();
    AdjustClientRect(R);
    FRealigning = true;
    try {
        AlignControls(nullptr, R);
    } catch (...) {
        FRealigning = false;
        throw;
    }
    FRealigning = false;
}

void TWinControl::AlignControls(TControl*, TRect& R) {
    // Each alignment claims a strip from the edge of R and shrinks R. Example: in a 300×200
    // client, an alTop child 30 high takes 0–30, an alBottom child 20 high takes 180–200, an
    // alLeft child 50 wide takes x 0–50 and y 30–180, and an alClient child gets the remaining
    // 250×150.
    auto Place = [&](TAlign A) {
        std::vector<TControl*> L;
        for (TControl* C : FControls)
            if (C->FAlign == A && C->FVisible) L.push_back(C);
        // Controls of one alignment keep their order along the edge they stick to.
        std::stable_sort(L.begin(), L.end(), [A](TControl* X, TControl* Y) {
            switch (A) {
            case alTop:
                return X->FTop < Y->FTop;
            case alBottom:
                // Bottom-aligned children are ordered by their bottom edge, lowest first, so the
                // lowest stays nearest the bottom.
                return X->FTop + X->FHeight > Y->FTop + Y->FHeight;
            case alLeft:
                return X->FLeft < Y->FLeft;
            case alRight:
                return X->FLeft + X->FWidth > Y->FLeft + Y->FWidth;
            default:
                return false;
            }
        });
        for (TControl* C : L) {
            switch (A) {
            case alTop:
                C->SetBounds(R.Left, R.Top, R.Width(), C->FHeight);
                R.Top += C->FHeight;
                break;
            case alBottom:
                C->SetBounds(R.Left, R.Bottom - C->FHeight, R.Width(), C->FHeight);
                R.Bottom -= C->FHeight;
                break;
            case alLeft:
                C->SetBounds(R.Left, R.Top, C->FWidth, R.Height());
                R.Left += C->FWidth;
                break;
            case alRight:
                C->SetBounds(R.Right - C->FWidth, R.Top, C->FWidth, R.Height());
                R.Right -= C->FWidth;
                break;
            // alClient does not shrink R, so several client-aligned children all get the same
            // rectangle.
            case alClient:
                C->SetBounds(R.Left, R.Top, R.Width(), R.Height());
                break;
            default:
                break;
            }
        }
    };
    Place(alTop);
    Place(alBottom);
    Place(alLeft);
    Place(alRight);
    Place(alClient);

    // Anchored controls keep their distance to the edges they are anchored to.
    const TRect Client = GetClientRect();
    for (TControl* C : FControls) {
        if (C->FAlign != alNone || !C->FAnchorValid) continue;
        const TRect& B = C->FAnchorBounds;
        const Integer DX = Client.Width() - C->FAnchorParentSize.X;
        const Integer DY = Client.Height() - C->FAnchorParentSize.Y;
        Integer L = B.Left, W = B.Width(), T = B.Top, H = B.Height();
        if (C->FAnchors.Contains(akRight)) {
            if (C->FAnchors.Contains(akLeft))
                W += DX;
            else
                L += DX;
        }
        if (C->FAnchors.Contains(akBottom)) {
            if (C->FAnchors.Contains(akTop))
                H += DY;
            else
                T += DY;
        }
        C->SetBounds(L, T, W, H);
    }
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // Only children owned by Root are reported, so controls owned by another component are left
    // out.
    for (TControl* C : FControls)
        if (C->Owner() == Root) Proc(C);
}

// ---- Keys
// ------------------------------------------------------------------------------------------
void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

// The form sees the key first when its KeyPreview is on; a handler that sets the key to 0
// uses it up.
bool TWinControl::DoKeyDown(Word& Key, TShiftState Shift) {
    TCustomForm* F = GetParentForm(this);
    // A form does not preview its own keys, which would pass them to it twice. The result is true
    // when the key survives both handlers; if the form's handler sets it to 0, the control's
    // KeyDown never runs.
    if (F && F != this && F->GetKeyPreview()) {
        F->KeyDown(Key, Shift);
        if (Key == 0) return false;
    }
    KeyDown(Key, Shift);
    return Key != 0;
}

bool TWinControl::DoKeyUp(Word& Key, TShiftState Shift) {
    TCustomForm* F = GetParentForm(this);
    if (F && F != this && F->GetKeyPreview()) {
        F->KeyUp(Key, Shift);
        if (Key == 0) return false;
    }
    KeyUp(Key, Shift);
    return Key != 0;
}

bool TWinControl::DoKeyPress(char& Key) {
    TCustomForm* F = GetParentForm(this);
    if (F && F != this && F->GetKeyPreview()) {
        F->KeyPress(Key);
        if (Key == 0) return false;
    }
    KeyPress(Key);
    return Key != 0;
}

// ---- Control canvas ----------------------------------------------------------------------------
TControlCanvas::~TControlCanvas() {
    // The handle is released before the canvas goes.
    SetHandle(nullptr);
}

void TControlCanvas::SetControl(TControl* AControl) {
    if (FControl == AControl) return;
    // The device context belongs to the old control, so it is released before the switch.
    FreeHandle();
    FControl = AControl;
}

void TControlCanvas::FreeHandle() {
    if (HandleAllocated()) SetHandle(nullptr);
}

void TControlCanvas::CreateHandle() {
    // The device context comes from the control; without a control or a context, the base
    // CreateHandle is left to fail.
    HDC DC = FControl ? FControl->CanvasDC() : nullptr;
    if (!DC) {
        TCanvas::CreateHandle(); // raises
        return;
    }
    SetHandle(DC);
}

void TControlCanvas::Changed() {
    TCanvas::Changed();
    // Drawing on a custom control's canvas outside Paint schedules a widget update, so the drawing
    // appears on screen.
    if (auto* C = dynamic_cast<TCustomControl*>(FControl)) C->CanvasDrawnOutsidePaint();
}

// ---- TGraphicControl
// -----------------------------------------------------------------------------
TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
    FCanvas = std::make_unique<TControlCanvas>();
    FCanvas->SetControl(this);
}

TGraphicControl::~TGraphicControl() {
    // The canvas is detached first, which releases its handle before the scratch context is
    // deleted.
    FCanvas->SetControl(nullptr);
    if (FScratchDC) DeleteDC(FScratchDC);
}

TCanvas* TGraphicControl::GetCanvas() const {
    return FCanvas.get();
}

HDC TGraphicControl::CanvasDC() {
    // The scratch image is at least 1×1 and is rebuilt on each size change. The context is flushed
    // before its image is replaced, and the existing context is then retargeted rather than
    // created again.
    const int W = std::max(FWidth, 1), H = std::max(FHeight, 1);
    if (!FScratch || FScratch->width() != W || FScratch->height() != H) {
        if (FScratchDC) DCFlush(FScratchDC);
        FScratch = std::make_unique<QImage>(W, H, QImage::Format_RGB32);
        FScratch->fill(Qt::white);
        if (FScratchDC)
            DCSetImage(FScratchDC, FScratch.get());
        else
            FScratchDC = CreateImageDC(FScratch.get());
    }
    return FScratchDC;
}

void TGraphicControl::PaintControl() {
    // FInPaint is set only while Paint runs, and the guard's destructor clears it even when Paint
    // throws.
    TWidgetPaintScope Scope(FWidget, FCanvas.get());
    struct TInPaint {
        bool& Flag;
        explicit TInPaint(bool& F) : Flag(F) { Flag = true; }
        ~TInPaint() { Flag = false; }
    } InPaint(FInPaint);
    Paint();
}

// ---- TCustomControl -----------------------------------------------------------------------------
TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
    FCanvas = std::make_unique<TControlCanvas>();
    FCanvas->SetControl(this);
}

TCustomControl::~TCustomControl() {
    FCanvas->SetControl(nullptr);
    // Flushing first lets pending drawing reach the surface before the context is deleted.
    if (FSurfaceDC) {
        DCFlush(FSurfaceDC);
        DeleteDC(FSurfaceDC);
        FSurfaceDC = nullptr;
    }
}

TCanvas* TCustomControl::GetCanvas() const {
    return FCanvas.get();
}

void TCustomControl::Invalidate() {
    // The flag makes the next PaintControl run Paint again instead of only copying the kept
    // surface.
    FNeedsPaint = true;
    TControl::Invalidate();
}

void TCustomControl::EnsureSurface() {
    const int W = std::max(FWidth, 1), H = std::max(FHeight, 1);
    // A transparent window keeps an alpha channel: what Paint leaves untouched shows the
    // parent beneath when the surface is copied to the window.
    const QImage::Format Format =
        FTransparentWindow ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    // The surface is rebuilt only when its size or format changes. Old content is copied to the
    // top-left of the new surface, and new area starts in the control colour, or transparent.
    // Example: growing from 100×50 to 120×50 leaves the right 20 columns blank until Paint
    // redraws.
    if (FSurface && FSurface->width() == W && FSurface->height() == H &&
        FSurface->format() == Format)
        return;
    if (FSurfaceDC) DCFlush(FSurfaceDC);
    auto Next = std::make_unique<QImage>(W, H, Format);
    if (FTransparentWindow)
        Next->fill(Qt::transparent);
    else
        Next->fill(ToQColor(FColor));
    if (FSurface) {
        QPainter P(Next.get());
        P.drawImage(0, 0, *FSurface);
    }
    FSurface = std::move(Next);
    FNeedsPaint = true;
    if (FSurfaceDC)
        DCSetImage(FSurfaceDC, FSurface.get());
    else
        FSurfaceDC = CreateImageDC(FSurface.get());
}

HDC TCustomControl::CanvasDC() {
    EnsureSurface();
    return FSurfaceDC;
}

void TCustomControl::CanvasDrawnOutsidePaint() {
    // During Paint the result is copied anyway, and without a widget there is nothing to update.
    if (FInPaint || !FWidget) return;
    FWidget->update();
}

void TCustomControl::WMEraseBkgnd(HDC DC) {
    TRect R = Rect(0, 0, FWidth, FHeight);
    // The colour is resolved to RGB and cut to its low 24 bits before the brush is made.
    HBRUSH B = CreateSolidBrush(static_cast<COLORREF>(ColorToRGB(FColor)) & 0xFFFFFF);
    ::FillRect(DC, &R, B);
    DeleteObject(B);
}

void TCustomControl::ApplyCreateParams() {
    const bool Was = FTransparentWindow;
    TWinControl::ApplyCreateParams();
    // Only a change in transparency matters here: it changes the surface format, so the control
    // must be drawn again.
    if (Was == FTransparentWindow) return;
    FNeedsPaint = true;
    if (FWidget) FWidget->update();
}

void TCustomControl::Paint() {}

// The canvas is attached to the surface only once; after that, each paint either redraws and
// copies or only copies.
void TCustomControl::PaintControl() {
    EnsureSurface();
    if (!FCanvas->HandleAllocated()) FCanvas->SetHandle(FSurfaceDC);
    auto Blit = [this] {
        DCFlush(FSurfaceDC);
        QPainter P(FWidget);
        P.drawImage(0, 0, *FSurface);
    };
    // The surface keeps what was drawn: a paint that only uncovers the window copies it, one
    // after Invalidate (or a new size) draws it again first.
    if (FNeedsPaint) {
        FNeedsPaint = false;
        FInPaint = true;
        try {
            if (FTransparentWindow) {
                DCFlush(FSurfaceDC);
                FSurface->fill(Qt::transparent);
            }
            // The background is erased before Paint, so Paint draws on the control colour.
            WMEraseBkgnd(FSurfaceDC);
            Paint();
        } catch (...) {
            // On an exception, FInPaint is reset and what was drawn is still copied before the
            // error goes on.
            FInPaint = false;
            Blit();
            throw;
        }
        FInPaint = false;
    }
    Blit();
}

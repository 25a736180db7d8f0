// The chart panel control: construction, repaint requests, the chart rectangle, the setter
// routines, the listeners, the mouse handling and the stored form.
#include "chart/core/procs/Panel.h"

#include "platform/classes/Filer.h"
#include "platform/forms/Forms.h"
#include "platform/forms/WinUser.h"
#include "platform/gdi/Windows.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

// ---- TCustomPanelNoCaption ---------------------------------------------------------------------

TCustomPanelNoCaption::TCustomPanelNoCaption(TComponent* AOwner) : TCustomPanel(AOwner) {
    ControlStyle.Exclude(csSetCaption);
}

// ---- TCustomZelPanel ---------------------------------------------------------------------------

TCustomZelPanel::TCustomZelPanel(TComponent* AOwner) : TCustomPanelNoCaption(AOwner) {
    // Nothing set here requests a repaint: AutoRepaint is off until the end.
    AutoRepaint = false;
    FListeners = new TZelEventListeners;
    SetTabStop(true);
    // Width and height are set before the canvas and view options exist; Resize checks both for
    // null, which is what lets it run here.
    SetWidth(400);
    SetHeight(250);
    FView3DOptions = new TView3DOptions(this);
    FZelCanvas = new TZelCanvas3D;
    FZelCanvas->SetCanvas(GetCanvas());
    // Shadow, emboss and border report changes through this handler to CanvasChanged, which only
    // repaints once AutoRepaint is switched on below.
    const TNotifyEvent Changed = TNotifyEvent::Method<&TCustomZelPanel::CanvasChanged>(this);
    SavedCursor = GetCursor();
    FPanning = new TZelPanning;
    FShadow = new TZelShadow(Changed);
    FEmboss = new TZelEmboss(Changed);
    FBorder = new TChartHiddenPen(Changed);
    FBorder->SetEndStyle(esFlat);
    FBorder->DefaultEndStyle = esFlat;
    // ZelEraseBack is global, so one panel constructed at design time clears it for every panel
    // made later.
    if (ZelEraseBack && ComponentState.Contains(csDesigning)) ZelEraseBack = false;
    AutoRepaint = true;
    FCustomRect = TRect{0, 0, 0, 0};
}

TCustomZelPanel::~TCustomZelPanel() {
    // FDestroying makes BroadcastZelEvent return at once and AutoRepaint off makes Invalidate do
    // nothing; each pointer is nulled so the null checks in Invalidate, RemoveListener and
    // BroadcastZelEvent see it gone.
    FDestroying = true;
    AutoRepaint = false;
    delete FZelCanvas;
    FZelCanvas = nullptr;
    delete FBorder;
    FBorder = nullptr;
    delete FEmboss;
    FEmboss = nullptr;
    delete FShadow;
    FShadow = nullptr;
    delete FView3DOptions;
    FView3DOptions = nullptr;
    delete FPanning;
    FPanning = nullptr;
    delete FListeners;
    FListeners = nullptr;
    delete FDebugPaint;
    FDebugPaint = nullptr;
}

void TCustomZelPanel::SetInternalCanvas(TCanvas3D* NewCanvas) {
    if (NewCanvas == nullptr) return;
    NewCanvas->SetCanvas(GetCanvas());
    if (FZelCanvas != nullptr) {
        // Repaints are held off during the copy and the flag comes back even when Assign throws;
        // the old canvas is deleted only after a successful copy, so on failure the panel keeps
        // it.
        const bool Old = AutoRepaint;
        AutoRepaint = false;
        try {
            NewCanvas->Assign(FZelCanvas);
        } catch (...) {
            AutoRepaint = Old;
            throw;
        }
        AutoRepaint = Old;
        delete FZelCanvas;
    }
    FZelCanvas = NewCanvas;
    if (AutoRepaint) Invalidate();
}

void TCustomZelPanel::Invalidate() {
    // With AutoRepaint off neither the buffer nor the window is marked, so a batch of changes ends
    // with one explicit Invalidate, as ReadState and SetInternalCanvas do.
    if (!AutoRepaint) return;
    if (FZelCanvas != nullptr) FZelCanvas->Invalidate();
    TCustomPanelNoCaption::Invalidate();
}

void TCustomZelPanel::CanvasChanged(TObject* Sender) {
    (void)Sender;
    Invalidate();
}

bool TCustomZelPanel::GetBufferedDisplay() {
    return FZelCanvas->GetUseBuffer();
}

void TCustomZelPanel::SetBufferedDisplay(bool Value) {
    FZelCanvas->SetUseBuffer(Value);
}

bool TCustomZelPanel::GetMonochrome() {
    return FZelCanvas->GetMonochrome();
}

void TCustomZelPanel::SetMonochrome(bool Value) {
    FZelCanvas->SetMonochrome(Value);
}

TRect TCustomZelPanel::GetRectangle() {
    if (GetParent() == nullptr) return Rect(0, 0, GetWidth(), GetHeight());
    return GetClientRect();
}

TRect TCustomZelPanel::CalcChartRect(const TRect& Bounds) const {
    // T sums the frame: border width, one bevel width for each bevel that is not bvNone, and the
    // border pen width when visible. E.g. Bounds 0,0,400,250, T 0 and percent margins 3,4,3,4 give
    // 12,10,388,240.
    const Integer W = Bounds.Right - Bounds.Left;
    const Integer H = Bounds.Bottom - Bounds.Top;
    Integer T = GetBorderWidth();
    if (GetBevelInner() != bvNone) T += GetBevelWidth();
    if (GetBevelOuter() != bvNone) T += GetBevelWidth();
    if (FBorder->Visible()) T += FBorder->GetWidth();
    // Percent margins in 64 bits: a huge margin on a huge panel must not wrap.
    auto Margin = [this](Integer M, Integer S) {
        // Percent margins truncate toward zero: 3 percent of 399 is 1197/100, giving 11.
        return FMarginUnits == muPixels ? M : static_cast<Integer>(Int64(M) * S / 100);
    };
    TRect R{Bounds.Left + T + Margin(FMargins[0], W), Bounds.Top + T + Margin(FMargins[1], H),
            Bounds.Right - T - Margin(FMargins[2], W), Bounds.Bottom - T - Margin(FMargins[3], H)};
    // A shadow takes twice its size from the side it falls on: HorizSize 3 moves Right in by 6,
    // HorizSize -3 moves Left in by 6.
    if (FShadow->Visible()) {
        const Integer Hs = FShadow->GetHorizSize();
        const Integer Vs = FShadow->GetVertSize();
        if (Hs > 0)
            R.Right -= 2 * Hs;
        else
            R.Left += 2 * -Hs;
        if (Vs > 0)
            R.Bottom -= 2 * Vs;
        else
            R.Top += 2 * -Vs;
    }
    // The emboss instead moves edges outward by twice its size: a positive size moves Left and Top
    // out, a negative one Right and Bottom.
    if (FEmboss->Visible()) {
        const Integer Hs = FEmboss->GetHorizSize();
        const Integer Vs = FEmboss->GetVertSize();
        if (Hs > 0)
            R.Left -= 2 * Hs;
        else
            R.Right += 2 * -Hs;
        if (Vs > 0)
            R.Top -= 2 * Vs;
        else
            R.Bottom += 2 * -Vs;
    }
    return R;
}

void TCustomZelPanel::ReCalcWidthHeight() {
    // Only Left and Top are pulled inside ChartBounds. An inverted span gets size 1, an empty one
    // the control's size: Left 50, Right 50 on a 400-pixel control gives ChartWidth 400.
    if (ChartRect.Left < ChartBounds.Left) ChartRect.Left = ChartBounds.Left;
    if (ChartRect.Top < ChartBounds.Top) ChartRect.Top = ChartBounds.Top;
    if (ChartRect.Left > ChartRect.Right)
        ChartRect.Right = ChartRect.Left + 1;
    else if (ChartRect.Left == ChartRect.Right)
        ChartRect.Right = ChartRect.Left + GetWidth();
    if (ChartRect.Top > ChartRect.Bottom)
        ChartRect.Bottom = ChartRect.Top + 1;
    else if (ChartRect.Top == ChartRect.Bottom)
        ChartRect.Bottom = ChartRect.Top + GetHeight();
    ChartWidth = ChartRect.Right - ChartRect.Left;
    ChartHeight = ChartRect.Bottom - ChartRect.Top;
    const TPoint C = RectCenter(ChartRect);
    ChartXCenter = C.X;
    ChartYCenter = C.Y;
}

// Each of these setters returns early on an equal value, so assigning the current value never
// repaints.
void TCustomZelPanel::SetBooleanProperty(bool& Field, bool Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
}

void TCustomZelPanel::SetColorProperty(TColor& Field, TColor Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
}

void TCustomZelPanel::SetIntegerProperty(Integer& Field, Integer Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
}

// The comparison is exact; a NaN never equals itself, so setting NaN always stores it and
// invalidates.
void TCustomZelPanel::SetDoubleProperty(Double& Field, Double Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
}

void TCustomZelPanel::SetSingleProperty(Single& Field, Single Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
}

void TCustomZelPanel::SetStringProperty(String& Field, const String& Value) {
    if (Field == Value) return;
    Field = Value;
    Invalidate();
}

void TCustomZelPanel::SetView3D(bool Value) {
    // Listeners hear TZelView3DEvent only on a real change, after the repaint request.
    if (FView3D == Value) return;
    SetBooleanProperty(FView3D, Value);
    BroadcastZelEventClass<TZelView3DEvent>();
}

void TCustomZelPanel::SetBorderRound(Integer Value) {
    if (FBorderRound == Value) return;
    // Stores without a repaint; while a layout is loading the window region waits for Loaded.
    FBorderRound = Value;
    if (!ComponentState.Contains(csLoading)) SetControlRounded();
}

void TCustomZelPanel::SetControlRounded() {
    // FRounding blocks a nested call while the region is applied, and a panel without parent is
    // skipped. BorderRound below 1 passes a null region, which removes any rounding.
    if (FRounding || GetParent() == nullptr) return;
    FRounding = true;
    try {
        HRGN Region = nullptr;
        if (FBorderRound >= 1)
            Region = CreateRoundRectRgn(0, 0, GetWidth(), GetHeight(), FBorderRound, FBorderRound);
        SetWindowRgn(GetHandle(), Region, TRUE);
    } catch (...) {
        FRounding = false;
        throw;
    }
    FRounding = false;
}

void TCustomZelPanel::SetMarginUnits(TZelUnits Value) {
    if (FMarginUnits == Value) return;
    FMarginUnits = Value;
    Invalidate();
}

void TCustomZelPanel::SetPanning(TZelPanning* Value) {
    if (Value != nullptr) FPanning->InsideBounds = Value->InsideBounds;
}

void TCustomZelPanel::SetCustomChartRect(bool Value) {
    FCustomChartRect = Value;
    FCustomRect = TRect{0, 0, 0, 0};
}

void TCustomZelPanel::SetDebugPaint(TZelDebugPaint* Value) {
    // The panel owns the overlay: the old one is deleted, null removes it, and passing the current
    // one again keeps it instead of freeing it.
    if (Value == FDebugPaint) return;
    delete FDebugPaint;
    FDebugPaint = Value;
}

void TCustomZelPanel::SetBrushCanvas(TColor AColor, TChartBrush* ABrush, TColor BackColor) {
    TColor C = AColor;
    if (ABrush->GetStyle() != bsSolid && AColor == BackColor)
        C = BackColor == clBlack ? clWhite : clBlack;
    FZelCanvas->AssignBrush(ABrush, C, BackColor);
}

bool TCustomZelPanel::CanClip() {
    // Canvases with full rotation never clip. Screen drawing always may; printing and metafiling
    // follow ZelClipWhenPrinting and ZelClipWhenMetafiling, and either flag suffices when both are
    // under way.
    if (FZelCanvas->GetSupportsFullRotation()) return false;
    const bool Metafiling = FZelCanvas->Metafiling;
    if (!Printing && !Metafiling) return true;
    if (Printing && ZelClipWhenPrinting) return true;
    if (Metafiling && ZelClipWhenMetafiling) return true;
    return false;
}

bool TCustomZelPanel::IsScreenHighColor() {
    if (FZelCanvas->GetSupportsFullRotation()) return true;
    HDC DC = FZelCanvas->GetHandle();
    // High colour means at least 15 bits per pixel over all planes: 16 bits on one plane passes, 8
    // does not; a canvas without a device context answers false.
    return DC != nullptr && GetDeviceCaps(DC, BITSPIXEL) * GetDeviceCaps(DC, PLANES) >= 15;
}

// ---- Listeners and mouse -----------------------------------------------------------------------

TZelEvent* TCustomZelPanel::BroadcastZelEvent(TZelEvent* Event) {
    // During teardown, or with no list, the event comes back untouched and Sender stays unset.
    if (FDestroying || ComponentState.Contains(csDestroying) || FListeners == nullptr)
        return Event;
    Event->Sender = this;
    const bool IsMouse = dynamic_cast<TZelMouseEvent*>(Event) != nullptr;
    // A listener may remove itself while it hears the event: walk by index.
    for (Integer I = 0; I < FListeners->Count(); ++I) {
        FListeners->Get(I)->ReceiveEvent(Event);
        if (IsMouse && CancelMouse) break;
    }
    return Event;
}

void TCustomZelPanel::BroadcastMouseEvent(TZelMouseEventKind Kind, TMouseButton Button,
                                          TShiftState Shift, Integer X, Integer Y) {
    // With no listener no event is built. The event lives on the stack, so a listener must not
    // keep the pointer after ReceiveEvent returns.
    if (FListeners == nullptr || FListeners->Count() == 0) return;
    TZelMouseEvent Ev;
    Ev.Event = Kind;
    Ev.Button = Button;
    Ev.Shift = Shift;
    Ev.X = X;
    Ev.Y = Y;
    BroadcastZelEvent(&Ev);
}

void TCustomZelPanel::RemoveListener(IZelEventListener* Listener) {
    if (FListeners != nullptr) FListeners->Remove(Listener);
}

void TCustomZelPanel::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // Cleared so the inherited handler can set it; when set, listeners don't hear the press. Focus
    // is then taken only for a tab stop with a parent that can be focused.
    CancelMouse = false;
    TCustomPanelNoCaption::MouseDown(Button, Shift, X, Y);
    if (!CancelMouse) BroadcastMouseEvent(meDown, Button, Shift, X, Y);
    if (GetTabStop() && !Focused() && GetParent() != nullptr && CanFocus()) SetFocus();
}

void TCustomZelPanel::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    CancelMouse = false;
    TCustomPanelNoCaption::MouseUp(Button, Shift, X, Y);
    // Unlike a press, a release reaches the listeners even when the inherited handler set
    // CancelMouse.
    BroadcastMouseEvent(meUp, Button, Shift, X, Y);
}

void TCustomZelPanel::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    CancelMouse = false;
    TCustomPanelNoCaption::MouseMove(Shift, X, Y);
    if (FListeners->Count() > 0 && !ComponentState.Contains(csDesigning))
        BroadcastMouseEvent(meMove, mbLeft, Shift, X, Y);
}

void TCustomZelPanel::DblClick() {
    CancelMouse = false;
    TCustomPanelNoCaption::DblClick();
    // A set CancelMouse turns into the class library's silent Abort exception for whoever sent the
    // double click.
    if (CancelMouse) Abort();
}

void TCustomZelPanel::CMMouseLeave() {
    // The saved cursor comes back, panning inside bounds stops, and listeners hear
    // TMouseLeaveEvent before the inherited handler runs.
    SetCursor(SavedCursor);
    if (FPanning->InsideBounds) FPanning->Active = false;
    BroadcastZelEventClass<TMouseLeaveEvent>();
    TCustomPanelNoCaption::CMMouseLeave();
}

void TCustomZelPanel::CMSysColorChange() {
    TCustomPanelNoCaption::CMSysColorChange();
    Invalidate();
}

void TCustomZelPanel::CreateParams(TCreateParams& Params) {
    TCustomPanelNoCaption::CreateParams(Params);
    Params.WindowClassStyle |= CS_OWNDC;
    if (GetColor() == clNone) Params.ExStyle |= WS_EX_TRANSPARENT;
    // The canvas takes the view settings again at the next pass.
    if (FZelCanvas != nullptr) FZelCanvas->View3DOptions = nullptr;
}

void TCustomZelPanel::ColorChanged() {
    TCustomPanelNoCaption::ColorChanged();
    // The window's transparency follows the colour, as a window made now would have it.
    if (WidgetAllocated() && TransparentWindow() != (GetColor() == clNone)) RecreateWnd();
}

TPoint TCustomZelPanel::GetCursorPos() {
    return ScreenToClient(Mouse->GetCursorPos());
}

void TCustomZelPanel::Resize() {
    // The buffer has the old size: the next paint draws everything.
    if (FZelCanvas != nullptr) FZelCanvas->Invalidate();
    if (!ComponentState.Contains(csLoading)) {
        if (FBorderRound > 0) SetControlRounded();
        // A panel never loaded from a layout has no load size: the font zoom stays.
        if (FView3DOptions != nullptr && FView3DOptions->GetZoomText() == ztAuto &&
            FLoadSize.X > 0 && FLoadSize.Y > 0) {
            // Font zoom follows the larger relative change: loaded at 400 x 250, now 600 x 250
            // gives DX 50 and zoom 150; shrunk to 200 x 250 gives DX -50, DY 0 and zoom 100.
            const Integer DX = static_cast<Integer>(
                std::nearbyint((GetWidth() - FLoadSize.X) * 100.0 / FLoadSize.X));
            const Integer DY = static_cast<Integer>(
                std::nearbyint((GetHeight() - FLoadSize.Y) * 100.0 / FLoadSize.Y));
            FView3DOptions->SetFontZoom(100 + std::max(DX, DY));
        }
    }
    TCustomPanelNoCaption::Resize();
}

// ---- Stored form -------------------------------------------------------------------------------

void TCustomZelPanel::ReadState(TReader* Reader) {
    // The view options drop their layout flags first. Repaints stay off during the read and come
    // back on afterwards, even on an exception; one Invalidate then draws the result.
    FView3DOptions->ClearReadFromLayout();
    AutoRepaint = false;
    try {
        TCustomPanelNoCaption::ReadState(Reader);
    } catch (...) {
        AutoRepaint = true;
        throw;
    }
    AutoRepaint = true;
    Invalidate();
}

void TCustomZelPanel::Loaded() {
    TCustomPanelNoCaption::Loaded();
    // The loaded cursor becomes the one restored on mouse leave, the region skipped during loading
    // is applied, and the size is recorded as the 100 percent base of Resize's font zoom.
    SavedCursor = GetCursor();
    if (FBorderRound > 0) SetControlRounded();
    FLoadSize = TPoint{GetWidth(), GetHeight()};
}

void TCustomZelPanel::DefineProperties(TFiler* Filer) {
    TCustomPanelNoCaption::DefineProperties(Filer);
}

void TCustomZelPanel::Assign(TPersistent* Source) {
    // A source that is not a chart panel goes to the inherited Assign.
    auto* S = dynamic_cast<TCustomZelPanel*>(Source);
    if (S == nullptr) {
        TCustomPanelNoCaption::Assign(Source);
        return;
    }
    // Bevels, border round, buffering, colour and monochrome go through setters; margins, margin
    // units and FView3D are copied into fields, so they neither repaint nor tell listeners of a 3D
    // change.
    SetBevelInner(S->GetBevelInner());
    SetBevelOuter(S->GetBevelOuter());
    SetBevelWidth(S->GetBevelWidth());
    FBorder->Assign(S->FBorder);
    SetBorderRound(S->FBorderRound);
    SetBufferedDisplay(S->FZelCanvas->GetUseBuffer());
    SetColor(S->GetColor());
    FEmboss->Assign(S->FEmboss);
    for (int I = 0; I < 4; ++I)
        FMargins[I] = S->FMargins[I];
    FMarginUnits = S->FMarginUnits;
    SetMonochrome(S->FZelCanvas->GetMonochrome());
    SetPanning(S->FPanning);
    PrintMargins = S->PrintMargins;
    PrintProportional = S->PrintProportional;
    PrintResolution = S->PrintResolution;
    FShadow->Assign(S->FShadow);
    FView3D = S->FView3D;
    FView3DOptions->Assign(S->FView3DOptions);
    // The copied view is this panel's own, also while it shows another (a series' view).
    if (S != this && FView3DOptions->KeptOwn != nullptr)
        FView3DOptions->KeptOwn->Assign(S->FView3DOptions);
}

void TCustomZelPanel::Publish(TPublisher<TCustomZelPanel>& P) {
    using T = TCustomZelPanel;
    P.Property("Border", &T::GetBorder, &T::SetBorder);
    // The Default values match the field initialisers: border round 0, margins 3,4,3,4, percent
    // units, View3D on.
    P.Property("BorderRound", &T::GetBorderRound, &T::SetBorderRound).Default(0);
    // Older layouts keep the border as the panel's border style: read into the border pen
    // (shown for bsSingle), never written.
    P.Property("BorderStyle", &T::GetBorderStyle, &T::SetBorderStyle).Stored(false);
    P.Property("Emboss", &T::GetEmboss, &T::SetEmboss);
    P.Property(
         "MarginBottom", [](T* O) { return O->GetMargin(3); },
         [](T* O, Integer V) { O->SetMargin(3, V); })
        .Default(4);
    P.Property(
         "MarginLeft", [](T* O) { return O->GetMargin(0); },
         [](T* O, Integer V) { O->SetMargin(0, V); })
        .Default(3);
    P.Property(
         "MarginRight", [](T* O) { return O->GetMargin(2); },
         [](T* O, Integer V) { O->SetMargin(2, V); })
        .Default(3);
    P.Property(
         "MarginTop", [](T* O) { return O->GetMargin(1); },
         [](T* O, Integer V) { O->SetMargin(1, V); })
        .Default(4);
    P.Property("MarginUnits", &T::GetMarginUnits, &T::SetMarginUnits).Default(muPercent);
    P.Property("Monochrome", &T::GetMonochrome, &T::SetMonochrome).Default(false);
    P.Property("Panning", &T::GetPanning, &T::SetPanning);
    P.Property("PrintProportional", &T::PrintProportional, &T::PrintProportional).Default(true);
    P.Property("Shadow", &T::GetShadow, &T::SetShadow);
    P.Property("View3D", &T::GetView3D, &T::SetView3D).Default(true);
    P.Property("View3DOptions", &T::GetView3DOptions, &T::SetView3DOptions);
    P.Property("OnBeforePrint", &T::OnBeforePrint, &T::OnBeforePrint);
}

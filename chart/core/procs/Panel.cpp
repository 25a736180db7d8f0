// The chart panel control and the extended panel.
#include "chart/core/procs/Panel.h"

// ---- TCustomPanelNoCaption ---------------------------------------------------------------------

TCustomPanelNoCaption::TCustomPanelNoCaption(TComponent* AOwner) : TCustomPanel(AOwner) {
    ControlStyle.Exclude(csSetCaption);
}

// ---- TCustomZelPanel ---------------------------------------------------------------------------

TCustomZelPanel::TCustomZelPanel(TComponent* AOwner) : TCustomPanelNoCaption(AOwner) {
    // Nothing set here requests a repaint: AutoRepaint is off until the end.
    AutoRepaint = false;
    SetTabStop(true);
    SetWidth(400);
    SetHeight(250);
    FView3DOptions = new TView3DOptions(this);
    const TNotifyEvent Changed = TNotifyEvent::Method<&TCustomZelPanel::CanvasChanged>(this);
    SavedCursor = GetCursor();
    FShadow = new TZelShadow(Changed);
    FEmboss = new TZelEmboss(Changed);
    FBorder = new TChartHiddenPen(Changed);
    FBorder->SetEndStyle(esFlat);
    FBorder->DefaultEndStyle = esFlat;
    AutoRepaint = true;
}

TCustomZelPanel::~TCustomZelPanel() {
    AutoRepaint = false;
    delete FBorder;
    FBorder = nullptr;
    delete FEmboss;
    FEmboss = nullptr;
    delete FShadow;
    FShadow = nullptr;
    delete FView3DOptions;
    FView3DOptions = nullptr;
}

void TCustomZelPanel::Invalidate() {
    if (AutoRepaint) TCustomPanelNoCaption::Invalidate();
}

void TCustomZelPanel::CanvasChanged(TObject* Sender) {
    (void)Sender;
    Invalidate();
}

void TCustomZelPanel::Paint() {
    TCanvas* C = GetCanvas();
    C->GetBrush()->SetStyle(bsSolid);
    C->GetBrush()->SetColor(GetColor());
    C->FillRect(GetClientRect());
}

TRect TCustomZelPanel::GetRectangle() {
    if (GetParent() == nullptr) return Rect(0, 0, GetWidth(), GetHeight());
    return GetClientRect();
}

TRect TCustomZelPanel::CalcChartRect(const TRect& Bounds) const {
    const Integer W = Bounds.Right - Bounds.Left;
    const Integer H = Bounds.Bottom - Bounds.Top;
    Integer T = GetBorderWidth();
    if (GetBevelInner() != bvNone) T += GetBevelWidth();
    if (GetBevelOuter() != bvNone) T += GetBevelWidth();
    if (FBorder->Visible()) T += FBorder->GetWidth();
    auto Margin = [this](Integer M, Integer S) {
        return FMarginUnits == muPixels ? M : M * S / 100;
    };
    TRect R{Bounds.Left + T + Margin(FMargins[0], W), Bounds.Top + T + Margin(FMargins[1], H),
            Bounds.Right - T - Margin(FMargins[2], W), Bounds.Bottom - T - Margin(FMargins[3], H)};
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
    ChartXCenter = (ChartRect.Left + ChartRect.Right) / 2;
    ChartYCenter = (ChartRect.Top + ChartRect.Bottom) / 2;
}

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

void TCustomZelPanel::SetDoubleProperty(Double& Field, Double Value) {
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
    SetBooleanProperty(FView3D, Value);
}

void TCustomZelPanel::SetBorderRound(Integer Value) {
    FBorderRound = Value;
}

void TCustomZelPanel::SetMarginUnits(TZelUnits Value) {
    if (FMarginUnits == Value) return;
    FMarginUnits = Value;
    Invalidate();
}

void TCustomZelPanel::ReadState(TReader* Reader) {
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
    SavedCursor = GetCursor();
}

void TCustomZelPanel::DefineProperties(TFiler* Filer) {
    TCustomPanelNoCaption::DefineProperties(Filer);
    // Older layouts keep the border as a style; it is read and never written.
    Filer->DefineProperty(
        "BorderStyle", [this](TReader* R) { FBorder->SetVisible(R->ReadIdent() == "bsSingle"); },
        nullptr, false);
}

void TCustomZelPanel::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TCustomZelPanel*>(Source);
    if (S == nullptr) {
        TCustomPanelNoCaption::Assign(Source);
        return;
    }
    SetBevelInner(S->GetBevelInner());
    SetBevelOuter(S->GetBevelOuter());
    SetBevelWidth(S->GetBevelWidth());
    FBorder->Assign(S->FBorder);
    FBorderRound = S->FBorderRound;
    SetColor(S->GetColor());
    FEmboss->Assign(S->FEmboss);
    for (int I = 0; I < 4; ++I)
        FMargins[I] = S->FMargins[I];
    FMarginUnits = S->FMarginUnits;
    PrintMargins = S->PrintMargins;
    PrintProportional = S->PrintProportional;
    PrintResolution = S->PrintResolution;
    FShadow->Assign(S->FShadow);
    FView3D = S->FView3D;
    FView3DOptions->Assign(S->FView3DOptions);
}

void TCustomZelPanel::Publish(TPublisher<TCustomZelPanel>& P) {
    using T = TCustomZelPanel;
    P.Property("Border", &T::GetBorder, &T::SetBorder);
    P.Property("BorderRound", &T::GetBorderRound, &T::SetBorderRound).Default(0);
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
    P.Property("PrintProportional", &T::PrintProportional, &T::PrintProportional).Default(true);
    P.Property("Shadow", &T::GetShadow, &T::SetShadow);
    P.Property("View3D", &T::GetView3D, &T::SetView3D).Default(true);
    P.Property("View3DOptions", &T::GetView3DOptions, &T::SetView3DOptions);
}

// ---- TZelZoom ----------------------------------------------------------------------------------

void TZelZoom::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TZelZoom*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    Allow = S->Allow;
    Animated = S->Animated;
    AnimatedSteps = S->AnimatedSteps;
    History = S->History;
    MinimumPixels = S->MinimumPixels;
}

void TZelZoom::Publish(TPublisher<TZelZoom>& P) {
    P.Property("Allow", &TZelZoom::Allow, &TZelZoom::Allow).Default(true);
    P.Property("Animated", &TZelZoom::Animated, &TZelZoom::Animated).Default(false);
    P.Property("AnimatedSteps", &TZelZoom::AnimatedSteps, &TZelZoom::AnimatedSteps).Default(8);
    P.Property("History", &TZelZoom::History, &TZelZoom::History).Default(false);
    P.Property("MinimumPixels", &TZelZoom::MinimumPixels, &TZelZoom::MinimumPixels).Default(16);
}

// ---- TCustomZelPanelExtended -------------------------------------------------------------------

TCustomZelPanelExtended::TCustomZelPanelExtended(TComponent* AOwner) : TCustomZelPanel(AOwner) {
    AutoRepaint = false;
    FGradient = new TZelGradient(TNotifyEvent::Method<&TCustomZelPanel::CanvasChanged>(this));
    FZoom = new TZelZoom(this);
    AutoRepaint = true;
}

TCustomZelPanelExtended::~TCustomZelPanelExtended() {
    delete FZoom;
    FZoom = nullptr;
    delete FGradient;
    FGradient = nullptr;
}

void TCustomZelPanelExtended::SetAllowPanning(TPanningMode Value) {
    if (FAllowPanning == Value) return;
    FAllowPanning = Value;
    Invalidate();
}

void TCustomZelPanelExtended::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TCustomZelPanelExtended*>(Source)) {
        FAllowPanning = S->FAllowPanning;
        FGradient->Assign(S->FGradient);
        FZoom->Assign(S->FZoom);
    }
    TCustomZelPanel::Assign(Source);
}

void TCustomZelPanelExtended::Publish(TPublisher<TCustomZelPanelExtended>& P) {
    using T = TCustomZelPanelExtended;
    P.Property("AllowPanning", &T::GetAllowPanning, &T::SetAllowPanning).Default(pmBoth);
    P.Property("Gradient", &T::GetGradient, &T::SetGradient);
    P.Property("Zoom", &T::GetZoom, &T::SetZoom);
}

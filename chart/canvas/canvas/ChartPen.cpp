// Chart pens and brushes.
#include "chart/canvas/canvas/ChartPen.h"
#include "chart/canvas/canvas/Gradient.h"
#include "platform/graphics/Graphic.h"

// Chart pens and brushes add settings to the base pen and brush, and ZelSetZelPen turns a chart
// pen into a device pen. Each setter returns early on an unchanged value, so Changed, and with it
// the owner's OnChange, fires only on real changes. Brushes create their picture and gradient on
// first access and own and free them. The pen variants set their colour and style in the
// constructor with OnChange muted. Their Publish defaults match those constructor values. When
// set, ZelCheckPenWidth makes ZelSetZelPen turn a non-solid pen of width 1 into width 0.
bool ZelCheckPenWidth = false;

// ---- TChartPen ---------------------------------------------------------------------------------

TChartPen::TChartPen(const TNotifyEvent& OnChangeEvent) {
    OnChange = OnChangeEvent;
}

void TChartPen::SetEndStyle(TPenEndStyle Value) {
    if (FEndStyle == Value) return;
    FEndStyle = Value;
    Changed();
}

void TChartPen::SetJoinStyle(TPenJoinStyle Value) {
    if (FJoinStyle == Value) return;
    FJoinStyle = Value;
    Changed();
}

void TChartPen::SetSmallDots(bool Value) {
    if (FSmallDots == Value) return;
    FSmallDots = Value;
    Changed();
}

void TChartPen::SetSmallSpace(Integer Value) {
    if (FSmallSpace == Value) return;
    FSmallSpace = Value;
    Changed();
}

void TChartPen::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    Changed();
}

void TChartPen::Assign(TPersistent* Source) {
    // The chart-only fields are copied directly, without their setters, before TPen::Assign copies
    // the base pen settings.
    if (auto* S = dynamic_cast<TChartPen*>(Source)) {
        FVisible = S->FVisible;
        FSmallDots = S->FSmallDots;
        FSmallSpace = S->FSmallSpace;
        FEndStyle = S->FEndStyle;
        FJoinStyle = S->FJoinStyle;
    }
    TPen::Assign(Source);
}

void TChartPen::Publish(TPublisher<TChartPen>& P) {
    // The stored-when checks for EndStyle, JoinStyle and Visible are the class's own Is...Stored
    // methods, not fixed defaults.
    P.Property("EndStyle", &TChartPen::GetEndStyle, &TChartPen::SetEndStyle)
        .StoredBy<TChartPen>(&TChartPen::IsEndStyleStored);
    P.Property("JoinStyle", &TChartPen::GetJoinStyle, &TChartPen::SetJoinStyle)
        .StoredBy<TChartPen>(&TChartPen::IsJoinStyleStored);
    P.Property("SmallDots", &TChartPen::GetSmallDots, &TChartPen::SetSmallDots).Default(false);
    P.Property("SmallSpace", &TChartPen::GetSmallSpace, &TChartPen::SetSmallSpace).Default(0);
    P.Property("Visible", &TChartPen::GetVisible, &TChartPen::SetVisible)
        .StoredBy<TChartPen>(&TChartPen::IsVisibleStored);
}

// ---- Variants ----------------------------------------------------------------------------------

TChartHiddenPen::TChartHiddenPen(const TNotifyEvent& OnChangeEvent) : TChartPen(OnChangeEvent) {
    // Both the current value and the default used for storing start as false, so a hidden pen
    // stays hidden by default.
    FVisible = false;
    DefaultVisible = false;
}

void TChartHiddenPen::Publish(TPublisher<TChartHiddenPen>& P) {
    (void)P;
}

TDottedGrayPen::TDottedGrayPen(const TNotifyEvent& OnChangeEvent) : TChartPen(OnChangeEvent) {
    // Set before the callback is in use: the owner is usually still being built.
    TNotifyEvent Saved = OnChange;
    OnChange = nullptr;
    SetColor(clGray);
    SetStyle(psDot);
    OnChange = Saved;
}

void TDottedGrayPen::Publish(TPublisher<TDottedGrayPen>& P) {
    P.Property("Color", &TPen::GetColor, &TPen::SetColor, TypeInfoTColor()).Default(clGray);
    P.Property("Style", &TPen::GetStyle, &TPen::SetStyle).Default(psDot);
}

TDarkGrayPen::TDarkGrayPen(const TNotifyEvent& OnChangeEvent) : TChartPen(OnChangeEvent) {
    // The saved callback is put back afterwards, so changes made later do reach the owner.
    TNotifyEvent Saved = OnChange;
    OnChange = nullptr;
    SetColor(clGray);
    OnChange = Saved;
}

void TDarkGrayPen::Publish(TPublisher<TDarkGrayPen>& P) {
    P.Property("Color", &TPen::GetColor, &TPen::SetColor, TypeInfoTColor()).Default(clGray);
}

TWhitePen::TWhitePen(const TNotifyEvent& OnChangeEvent) : TChartPen(OnChangeEvent) {
    TNotifyEvent Saved = OnChange;
    OnChange = nullptr;
    SetColor(clWhite);
    OnChange = Saved;
}

void TWhitePen::Publish(TPublisher<TWhitePen>& P) {
    P.Property("Color", &TPen::GetColor, &TPen::SetColor, TypeInfoTColor()).Default(clWhite);
}

// ---- TChartBrush -------------------------------------------------------------------------------

TChartBrush::TChartBrush(const TNotifyEvent& OnChangeEvent) {
    // The colour is set before OnChange is attached, so building the brush sends no change notice.
    SetColor(clDefault);
    OnChange = OnChangeEvent;
}

TChartBrush::~TChartBrush() {
    delete FGradient;
    delete FImage;
}

// The picture is created on first access. Its OnChange forwards to this brush, so editing the
// picture counts as a brush change.
TPicture* TChartBrush::GetImage() {
    if (FImage == nullptr) {
        FImage = new TPicture;
        FImage->OnChange = TNotifyEvent::Method<&TChartBrush::ImageChanged>(this);
    }
    return FImage;
}

void TChartBrush::SetImage(TPicture* Value) {
    // A null Value frees the image, and any other Value is copied into this brush's own picture.
    // Changed fires in both cases.
    if (Value == nullptr) {
        FreeImage();
    } else {
        GetImage()->Assign(Value);
    }
    Changed();
}

void TChartBrush::FreeImage() {
    delete FImage;
    FImage = nullptr;
}

// An allocated picture with no graphic counts as no image.
bool TChartBrush::HasImage() const { return FImage != nullptr && FImage->GetGraphic() != nullptr; }

void TChartBrush::ImageChanged(TObject*) { Changed(); }

void TChartBrush::SetBackColor(TColor Value) {
    if (FBackColor == Value) return;
    FBackColor = Value;
    Changed();
}

TZelGradient* TChartBrush::GetGradient() {
    // A new gradient gets the brush's OnChange, so its edits notify the brush's owner directly.
    if (FGradient == nullptr) FGradient = new TZelGradient(OnChange);
    return FGradient;
}

void TChartBrush::SetGradient(TZelGradient* Value) {
    if (Value == nullptr) {
        delete FGradient;
        FGradient = nullptr;
    } else {
        GetGradient()->Assign(Value);
    }
    Changed();
}

// Clearing also frees the picture and gradient, not just the style.
void TChartBrush::Clear() {
    SetStyle(bsClear);
    FreeImage();
    delete FGradient;
    FGradient = nullptr;
    Changed();
}

void TChartBrush::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TChartBrush*>(Source)) {
        FBackColor = S->FBackColor;
        // Reading the source gradient through GetGradient creates one on the source if it had
        // none.
        SetGradient(S->GetGradient());
        // The image is copied when the source has one, and freed when only this brush has one.
        // When neither has one, nothing is touched.
        if (S->HasImage() || HasImage()) SetImage(S->HasImage() ? S->FImage : nullptr);
    }
    TBrush::Assign(Source);
}

void TChartBrush::Publish(TPublisher<TChartBrush>& P) {
    P.Property("BackColor", &TChartBrush::GetBackColor, &TChartBrush::SetBackColor,
               TypeInfoTColor())
        .Default(clNone);
    P.Property("Color", &TBrush::GetColor, &TBrush::SetColor, TypeInfoTColor()).Default(clDefault);
    P.Property("Gradient", &TChartBrush::GetGradient, &TChartBrush::SetGradient)
        .StoredBy<TChartBrush>(&TChartBrush::HasGradient);
    P.Property("Image", &TChartBrush::GetImage, &TChartBrush::SetImage)
        .StoredBy<TChartBrush>(&TChartBrush::HasImage);
    P.Property("Style", &TBrush::GetStyle, &TBrush::SetStyle)
        .StoredBy<TChartBrush>(&TChartBrush::IsStyleStored);
}

// ---- Device pens of chart pens --------------------------------------------------------------

HPEN ZelCreatePenSmallDots(TColor Color, Integer Space) {
    LOGBRUSH LB;
    LB.lbStyle = BS_SOLID;
    LB.lbColor = static_cast<COLORREF>(ColorToRGB(Color));
    // With Space >= 1 the dash pattern is 1 unit on and Space + 1 off, so Space = 2 draws 1 and
    // skips 3. Otherwise every other pixel is set.
    if (Space >= 1) {
        const DWORD Style[2] = {1, static_cast<DWORD>(Space) + 1};
        return ExtCreatePen(PS_COSMETIC | PS_USERSTYLE, 1, &LB, 2, Style);
    }
    return ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &LB, 0, nullptr);
}

void ZelSetZelPen(TPen* APen, TChartPen* ChartPen, TColor Color) {
    if (APen == nullptr || ChartPen == nullptr) return;
    if (ChartPen->GetSmallDots()) {
        // Small dots replace the whole pen with a cosmetic dotted handle. Width, style, end and
        // join settings are ignored.
        APen->SetHandle(ZelCreatePenSmallDots(Color, ChartPen->GetSmallSpace()));
        APen->SetMode(ChartPen->GetMode());
        return;
    }
    if (ChartPen->GetWidth() < 2) {
        // One change at most, and none when the pen is already this one.
        Integer Width = ChartPen->GetWidth();
        // With ZelCheckPenWidth on, a dashed or dotted pen of width 1 is given width 0.
        if (ZelCheckPenWidth && ChartPen->GetStyle() != psSolid && Width == 1) Width = 0;
        APen->SetAttributes(Color, Width, ChartPen->GetStyle(), ChartPen->GetMode());
        return;
    }
    // Pens of width 2 or more then get a geometric handle so the end and join styles apply.
    APen->SetAttributes(Color, ChartPen->GetWidth(), ChartPen->GetStyle(), ChartPen->GetMode());
    static const DWORD Caps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT};
    static const DWORD Joins[] = {PS_JOIN_ROUND, PS_JOIN_BEVEL, PS_JOIN_MITER};
    // The end and join style values index the two tables in order. An end style at index 1 selects
    // a square cap, and a join style at index 2 selects a miter join.
    const DWORD Style = PS_GEOMETRIC | static_cast<DWORD>(ChartPen->GetStyle()) |
                        Caps[ChartPen->GetEndStyle()] | Joins[ChartPen->GetJoinStyle()];
    LOGBRUSH LB;
    LB.lbStyle = BS_SOLID;
    LB.lbColor = static_cast<COLORREF>(ColorToRGB(Color));
    APen->SetHandle(ExtCreatePen(Style, static_cast<DWORD>(ChartPen->GetWidth()), &LB, 0, nullptr));
}

// Titles, legend and walls of the chart component: their settings and the titles' drawing.
#include "chart/core/Chart.h"
#include <cmath>

// ---- TZelCustomShapePosition -------------------------------------------------------------------

void TZelCustomShapePosition::SetCustomPosition(bool Value) {
    // Only a change of the flag repaints; SetLeft and SetTop turn the flag on without this test.
    if (FCustomPosition == Value) return;
    FCustomPosition = Value;
    Repaint();
}

// With a parent chart the value is stored through its SetIntegerProperty; a shape without one
// writes ShapeBounds directly.
void TZelCustomShapePosition::SetLeft(Integer Value) {
    FCustomPosition = true;
    if (FParentChart != nullptr)
        FParentChart->SetIntegerProperty(ShapeBounds.Left, Value);
    else
        ShapeBounds.Left = Value;
}

void TZelCustomShapePosition::SetTop(Integer Value) {
    FCustomPosition = true;
    if (FParentChart != nullptr)
        FParentChart->SetIntegerProperty(ShapeBounds.Top, Value);
    else
        ShapeBounds.Top = Value;
}

void TZelCustomShapePosition::Assign(TPersistent* Source) {
    // The position fields are copied before the base Assign runs; Left and Top are copied only
    // from a custom-positioned source, through the setters, so they also go through the chart.
    if (auto* S = dynamic_cast<TZelCustomShapePosition*>(Source)) {
        FCustomPosition = S->FCustomPosition;
        if (FCustomPosition) {
            SetLeft(S->GetLeft());
            SetTop(S->GetTop());
        }
    }
    TZelCustomShape::Assign(Source);
}

void TZelCustomShapePosition::Publish(TPublisher<TZelCustomShapePosition>& P) {
    using T = TZelCustomShapePosition;
    // Left and Top are stored only while CustomPosition is true, because otherwise DrawTitle
    // computes the box itself.
    P.Property("CustomPosition", &T::GetCustomPosition, &T::SetCustomPosition).Default(false);
    P.Property("Left", &T::GetLeft, &T::SetLeft).StoredBy<T>(&T::GetCustomPosition);
    P.Property("Top", &T::GetTop, &T::SetTop).StoredBy<T>(&T::GetCustomPosition);
}

// ---- TChartTitle -------------------------------------------------------------------------------

TChartTitle::TChartTitle(TCustomZelPanel* APanel)
    : TZelCustomShapePosition(APanel), FText(new TStringList()) {
    // Any edit of the lines reaches TextChanged, which tells the parent chart that its canvas
    // changed.
    FText->OnChange = TNotifyEvent::Method<&TChartTitle::TextChanged>(this);
    InitTransparent(true);
    GetFont()->SetColor(static_cast<TColor>(0xFF0000));
    GetFont()->DefaultColor = static_cast<TColor>(0xFF0000);
}

TChartTitle::~TChartTitle() {
    delete FText;
}

void TChartTitle::TextChanged(TObject* Sender) {
    if (FParentChart != nullptr) FParentChart->CanvasChanged(Sender);
}

TStrings* TChartTitle::GetText() const {
    return FText;
}

void TChartTitle::SetText(TStrings* Value) {
    FText->Assign(Value);
    Repaint();
}

String TChartTitle::Caption() const {
    // A title with no lines gives an empty caption.
    return FText->Count() > 0 ? FText->Get(0) : String();
}

void TChartTitle::SetCaption(const String& Value) {
    // Between BeginUpdate and EndUpdate the list holds back OnChange, so the clear and the add
    // give a single notice at the end.
    FText->BeginUpdate();
    FText->Clear();
    // An empty value leaves no lines, so DrawTitle draws nothing and Caption reads back empty.
    if (!Value.empty()) FText->Add(Value);
    FText->EndUpdate();
}

void TChartTitle::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Repaint();
}

void TChartTitle::SetVertMargin(Integer Value) {
    if (FVertMargin == Value) return;
    FVertMargin = Value;
    Repaint();
}

void TChartTitle::SetAdjustFrame(bool Value) {
    if (FParentChart != nullptr)
        FParentChart->SetBooleanProperty(FAdjustFrame, Value);
    else
        FAdjustFrame = Value;
}

bool TChartTitle::Clicked(const TPoint& P) const {
    // An invisible title is never hit; the test uses the box that DrawTitle last computed.
    return GetVisible() && PointInRect(ShapeBounds, P);
}

void TChartTitle::Assign(TPersistent* Source) {
    // The title's own fields are copied before the position and shape settings; SetText also
    // repaints.
    if (auto* S = dynamic_cast<TChartTitle*>(Source)) {
        FAdjustFrame = S->FAdjustFrame;
        FAlignment = S->FAlignment;
        SetText(S->FText);
        FVertMargin = S->FVertMargin;
    }
    TZelCustomShapePosition::Assign(Source);
}

void TChartTitle::DrawTitle() {
    const Integer N = FText->Count();
    // A hidden title, one with no lines or one without a chart draws nothing and takes no room
    // from ChartRect.
    if (!GetVisible() || N == 0 || FParentChart == nullptr) return;
    TCustomZelPanel* Panel = FParentChart;
    TCanvas3D* C = Panel->Canvas();
    TChartPen* Frame = GetPen();
    // F is the frame thickness: the pen width when the pen is visible and its colour is not
    // clDefault, else 0; a bevel replaces it with the bevel width.
    Integer F = Frame->Visible() && Frame->GetColor() != clDefault ? Frame->GetWidth() : 0;
    if (GetBevel() != bvNone) F = GetBevelWidth();
    TRect& B = ShapeBounds;
    // A docked title starts from the current chart rectangle, and a top title moves its top edge
    // down by F.
    if (!FCustomPosition) {
        B = Panel->ChartRect;
        if (AtTop) B.Top += F;
    }
    C->AssignFont(GetFont());
    C->SetTextAlign(TA_LEFT);
    const Integer H = C->GetFontHeight();
    // The box is N lines tall: with N = 2 and H = 14, a top or custom title ends 28 pixels below
    // its top, and a foot title starts 28 pixels above the chart rectangle's bottom.
    if (AtTop || FCustomPosition)
        B.Bottom = B.Top + N * H;
    else
        B.Top = B.Bottom - N * H;
    // A docked box then grows by F on every side so the frame lies outside the text.
    if (!FCustomPosition) InflateRect(B, F, F);
    const Integer Wd = C->TextWidth("W");
    if (FAdjustFrame) {
        Integer M = 0;
        for (Integer I = 0; I < N; ++I)
            M = std::max(M, C->TextWidth(FText->Get(I)));
        const Integer Wt = M + Wd + F;
        switch (FAlignment) {
        case taLeftJustify: B.Right = B.Left + Wt; break;
        case taRightJustify: B.Left = B.Right - Wt; break;
        default: {
            // A centred custom title first takes its width from its own Left, so the centre falls
            // at Left + Wt / 2 and the box keeps its Left.
            if (FCustomPosition) B.Right = B.Left + Wt;
            const Integer Cx = (B.Left + B.Right) / 2;
            const Integer Hh = Wt / 2;
            B.Left = Cx - Hh;
            B.Right = Cx + Hh;
        }
        }
    }
    Draw();
    // The shape's drawing may change the canvas font: take the title's again.
    C->AssignFont(GetFont());
    C->SetTextAlign(TA_LEFT);
    // Left-aligned lines start half a "W" inside the box.
    const Integer X0 = B.Left + Wd / 2;
    C->SetBackMode(cbmTransparent);
    if (GetTextFormat() == ttfNormal) {
        for (Integer I = 0; I < N; ++I) {
            const String& Line = FText->Get(I);
            // Top titles stack lines down from B.Top + F; foot titles stack them up so the last
            // line sits H + F above B.Bottom. Example: N = 2, H = 14, F = 1, B.Bottom = 301 gives
            // Y = 272 and 286.
            const Integer Y = AtTop ? B.Top + I * H + F : B.Bottom - H - ((N - 1 - I) * H + F);
            Integer X = X0;
            // Right-aligned lines end half a "W" inside the right edge; centred lines are centred
            // on the box.
            if (FAlignment == taRightJustify)
                X = B.Right - C->TextWidth(Line) - Wd / 2;
            else if (FAlignment == taCenter)
                X = (B.Left + B.Right) / 2 - C->TextWidth(Line) / 2;
            C->TextOut(X, Y, Line);
        }
    } else {
        // Any format other than ttfNormal sends the whole text in one TextOut call from X0, so
        // FAlignment does not place its lines here.
        const Integer Y = AtTop ? B.Top + F : B.Bottom - H - F;
        C->TextOut(X0, Y, FText->GetText(), true);
    }
    if (!FCustomPosition) {
        // A docked title takes its room: the gap G is VertMargin plus F, plus the shadow and
        // emboss depths when the title is opaque. Example for a foot title with chart bottom 300,
        // N = 1, H = 14, F = 1, VertMargin 5: B.Bottom is 301, G is 6, and ChartRect.Bottom
        // becomes 301 - 6 - 14 = 281.
        Integer G = FVertMargin + F;
        if (!GetTransparent()) {
            if (GetShadow()->Visible()) G += GetShadow()->GetVertSize();
            if (HasEmboss() && GetEmboss()->Visible()) G += GetEmboss()->GetVertSize();
        }
        if (AtTop)
            Panel->ChartRect.Top = B.Bottom + G;
        else
            Panel->ChartRect.Bottom = B.Bottom - G - N * H;
        // Width and height are recomputed from the changed rectangle before anything else uses it.
        Panel->ReCalcWidthHeight();
    }
}

void TChartTitle::Publish(TPublisher<TChartTitle>& P) {
    using T = TChartTitle;
    // The AdjustFrame, Alignment, Transparent and VertMargin defaults match the values the
    // constructor and fields set.
    P.Property("AdjustFrame", &T::GetAdjustFrame, &T::SetAdjustFrame).Default(true);
    P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Default(taCenter);
    P.Property("Bevel", &T::GetBevel, &T::SetBevel).Default(bvNone);
    P.Property("BevelWidth", &T::GetBevelWidth, &T::SetBevelWidth).Default(2);
    P.Property("Brush", &T::GetBrush, &T::SetBrush);
    P.Property("Color", &T::GetColor, &T::SetColor, TypeInfoTColor()).Default(clWhite);
    P.Property("Emboss", &T::GetEmboss, &T::SetEmboss).StoredBy<T>(&T::HasEmboss);
    P.Property("Font", &T::GetFont, &T::SetFont);
    P.Property("Frame", &T::GetFrame, &T::SetFrame);
    P.Property("Gradient", &T::GetGradient, &T::SetGradient).StoredBy<T>(&T::HasGradient);
    P.Property("Picture", &T::GetPicture, &T::SetPicture).StoredBy<T>(&T::HasPicture);
    P.Property("Shadow", &T::GetShadow, &T::SetShadow);
    P.Property("ShapeStyle", &T::GetShapeStyle, &T::SetShapeStyle).Default(fosRectangle);
    P.Property("Text", &T::GetText, &T::SetText);
    P.Property("TextFormat", &T::GetTextFormat, &T::SetTextFormat).Default(ttfNormal);
    P.Property("Transparency", &T::GetTransparency, &T::SetTransparency).Default(0);
    P.Property("Transparent", &T::GetTransparent, &T::SetTransparent).Default(true);
    P.Property("VertMargin", &T::GetVertMargin, &T::SetVertMargin).Default(5);
}

TChartFootTitle::TChartFootTitle(TCustomZelPanel* APanel) : TChartTitle(APanel) {
    // A foot title stacks its lines up from the bottom of the chart rectangle and gets an italic
    // font by default.
    AtTop = false;
    GetFont()->SetColor(static_cast<TColor>(0x0000FF));
    GetFont()->DefaultColor = static_cast<TColor>(0x0000FF);
    GetFont()->SetStyle(TFontStyles{fsItalic});
    GetFont()->DefaultStyle = TFontStyles{fsItalic};
}

void TChartFootTitle::Publish(TPublisher<TChartFootTitle>& P) {
    (void)P;
}

// ---- Walls -------------------------------------------------------------------------------------

TCustomChartWall::TCustomChartWall(TCustomZelPanel* APanel) : TZelCustomShape(APanel) {
    // A wall starts with the default colour; TChartWalls gives each wall its own colour through
    // InitColor.
    SetColor(clDefault);
    DefaultColor = clDefault;
}

TCustomChart* TCustomChartWall::Chart() const {
    return dynamic_cast<TCustomChart*>(FParentChart);
}

void TCustomChartWall::InitColor(TColor Value) {
    SetColor(Value);
    DefaultColor = Value;
}

// Each setter made here does nothing for an unchanged value and repaints otherwise.
#define ZEL_WALL_SETTER(Name, Type, Field)                                                         \
    void TCustomChartWall::Set##Name(Type Value) {                                                 \
        if (Field == Value) return;                                                                \
        Field = Value;                                                                             \
        Repaint();                                                                                 \
    }
ZEL_WALL_SETTER(AutoHide, bool, FAutoHide)
ZEL_WALL_SETTER(Dark3D, bool, FDark3D)
ZEL_WALL_SETTER(EndPosition, Integer, FEndPosition)
ZEL_WALL_SETTER(Size, Integer, FSize)
ZEL_WALL_SETTER(StartPosition, Integer, FStartPosition)
#undef ZEL_WALL_SETTER

void TCustomChartWall::Assign(TPersistent* Source) {
    // The wall fields are copied first, then the base shape's settings.
    if (auto* S = dynamic_cast<TCustomChartWall*>(Source)) {
        FAutoHide = S->FAutoHide;
        FDark3D = S->FDark3D;
        FEndPosition = S->FEndPosition;
        FSize = S->FSize;
        FStartPosition = S->FStartPosition;
    }
    TZelCustomShape::Assign(Source);
}

bool TCustomChartWall::ApplyDark3D() const {
    TChartBrush* B = GetBrush();
    // Only a solid brush without a bitmap is darkened, and only while Dark3D is set.
    return B->GetStyle() != bsClear && B->GetBitmap() == nullptr && FDark3D;
}

bool TCustomChartWall::ShouldDraw() const {
    auto* C = dynamic_cast<TCustomAxisPanel*>(FParentChart);
    // False when the parent is not an axis panel.
    return C != nullptr && C->GetView3DWalls() && GetVisible() && !FAutoHide;
}

void TCustomChartWall::CalcPositions(Integer& P0, Integer& P1) const {
    // P1 starts at the chart rectangle's bottom plus the bottom axis' wall size and is pulled up
    // by (100 - EndPosition) percent of its height; P0 moves down from the top by StartPosition
    // percent. Example: Top 20, Bottom 220, wall size 10 gives P1 = 230; EndPosition 50 removes
    // round(210 * 0.5) = 105, so P1 = 125; StartPosition 10 adds round(200 * 0.1) = 20, so P0 =
    // 40.
    TCustomChart* C = Chart();
    const TRect& R = C->ChartRect;
    P1 = C->CalcWallSize(C->BottomAxis()) + R.Bottom;
    if (FEndPosition != 100)
        P1 -= static_cast<Integer>(std::nearbyint((P1 - R.Top) * (100 - FEndPosition) * 0.01));
    P0 = R.Top;
    if (FStartPosition != 0)
        P0 += static_cast<Integer>(std::nearbyint((R.Bottom - P0) * FStartPosition * 0.01));
}

TZelBlend* TCustomChartWall::TryDrawWall(Integer X, Integer Bottom) const {
    // No blend is started for a transparent wall or one whose transparency is zero or less.
    if (GetTransparent() || GetTransparency() <= 0) return nullptr;
    TCustomChart* Ch = Chart();
    TCanvas3D* C = Ch->Canvas();
    Integer P0, P1;
    CalcPositions(P0, P1);
    // The wall's plane at X, from P0 to Bottom and from depth 0 to Width3D, is projected to four
    // points, and the rectangle RectFromPolygon makes of them is blended with the wall's
    // transparency.
    const TPoint P[4] = {C->Calculate3DPosition(X, P0, 0), C->Calculate3DPosition(X, P0, Ch->Width3D),
                         C->Calculate3DPosition(X, Bottom, Ch->Width3D),
                         C->Calculate3DPosition(X, Bottom, 0)};
    return C->BeginBlending(RectFromPolygon(P, 3, 4), GetTransparency());
}

void TCustomChartWall::DoEndBlending(TZelBlend* Blend) const {
    // Nothing is ended when the wall's transparency is zero or less.
    if (GetTransparency() <= 0) return;
    auto* Self = const_cast<TCustomChartWall*>(this);
    // Picture filters are applied to the blended bitmap only when the picture has filters but no
    // graphic of its own.
    if (Blend != nullptr && HasPicture() && Self->GetPicture()->HasFilters() &&
        !Self->GetPicture()->HasGraphic())
        Self->GetPicture()->GetFilters()->ApplyTo(Blend->Bitmap);
    Chart()->Canvas()->EndBlending(Blend);
}

void TChartWall::Publish(TPublisher<TChartWall>& P) {
    using T = TChartWall;
    P.Property("AutoHide", &T::GetAutoHide, &T::SetAutoHide).Default(false);
    P.Property("Brush", &T::GetBrush, &T::SetBrush);
    // Color is stored only when it differs from the wall's DefaultColor.
    P.Property("Color", &T::GetColor, &T::SetColor, TypeInfoTColor())
        .StoredBy<T>(&T::IsColorStored);
    P.Property("Dark3D", &T::GetDark3D, &T::SetDark3D).Default(true);
    P.Property("EndPosition", &T::GetEndPosition, &T::SetEndPosition).Default(100);
    P.Property("Gradient", &T::GetGradient, &T::SetGradient).StoredBy<T>(&T::HasGradient);
    P.Property("Pen", &T::GetPen, &T::SetPen);
    P.Property("Size", &T::GetSize, &T::SetSize).Default(0);
    P.Property("StartPosition", &T::GetStartPosition, &T::SetStartPosition).Default(0);
    P.Property("Transparency", &T::GetTransparency, &T::SetTransparency).Default(0);
    P.Property("Transparent", &T::GetTransparent, &T::SetTransparent)
        .StoredBy<T>(&T::IsTransparentStored);
}

TChartBackWall::TChartBackWall(TCustomZelPanel* APanel) : TChartWall(APanel) {
    // The back wall is transparent by default.
    InitTransparent(true);
    // The base made its shadow before this class' defaults applied.
    InitShadow(GetShadow());
}

void TChartBackWall::InitShadow(TZelShadow* AShadow) {
    // The shadow keeps its current size while its other two values are set anew.
    AShadow->InitValues(false, static_cast<TColor>(0x808080), AShadow->GetSize());
}

void TChartBackWall::InitEmboss(TZelEmboss* AEmboss) {
    // The emboss gets the same starting values as the shadow.
    InitShadow(AEmboss);
}

void TChartBackWall::Publish(TPublisher<TChartBackWall>& P) {
    using T = TChartBackWall;
    P.Property("Emboss", &T::GetEmboss, &T::SetEmboss).StoredBy<T>(&T::HasEmboss);
    P.Property("Picture", &T::GetPicture, &T::SetPicture).StoredBy<T>(&T::HasPicture);
    P.Property("Shadow", &T::GetShadow, &T::SetShadow);
}

void TChartLeftWall::Publish(TPublisher<TChartLeftWall>& P) {
    using T = TChartLeftWall;
    P.Property("Picture", &T::GetPicture, &T::SetPicture).StoredBy<T>(&T::HasPicture);
}
void TChartBottomWall::Publish(TPublisher<TChartBottomWall>& P) {
    using T = TChartBottomWall;
    P.Property("Picture", &T::GetPicture, &T::SetPicture).StoredBy<T>(&T::HasPicture);
}
void TChartRightWall::Publish(TPublisher<TChartRightWall>& P) {
    using T = TChartRightWall;
    P.Property("Picture", &T::GetPicture, &T::SetPicture).StoredBy<T>(&T::HasPicture);
    // The right wall is stored as hidden by default, matching TChartWalls, which hides it at
    // creation.
    P.Property("Visible", &T::GetVisible, &T::SetVisible).Default(false);
}

TChartWalls::TChartWalls(TCustomChart* AChart) : Chart(AChart) {
    Back = new TChartBackWall(AChart);
    // InitColor makes each colour its wall's default, so IsColorStored stays false until the
    // program changes it.
    Back->InitColor(clSilver);
    Left = new TChartLeftWall(AChart);
    Left->InitColor(static_cast<TColor>(0x80FFFF));
    Bottom = new TChartBottomWall(AChart);
    Bottom->InitColor(clWhite);
    Right = new TChartRightWall(AChart);
    // The right wall is the only one hidden at start.
    Right->SetVisible(false);
    Right->InitColor(clSilver);
}

TChartWalls::~TChartWalls() {
    // The four walls are owned here and freed with the set; the chart is not.
    delete Back;
    delete Bottom;
    delete Left;
    delete Right;
}

void TChartWalls::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TChartWalls*>(Source);
    // Any other source is left to TPersistent::Assign.
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    Back->Assign(S->Back);
    Bottom->Assign(S->Bottom);
    Left->Assign(S->Left);
    Right->Assign(S->Right);
}

bool TChartWalls::GetVisible() const {
    // This visibility belongs to the chart, not to the walls; each wall's own Visible is separate
    // and is also tested by ShouldDraw.
    return Chart->GetView3DWalls();
}

void TChartWalls::SetVisible(bool Value) {
    Chart->SetView3DWalls(Value);
}

void TChartWalls::SetSize(Integer Value) {
    // Each wall repaints only if its own size changes.
    Back->SetSize(Value);
    Bottom->SetSize(Value);
    Left->SetSize(Value);
    Right->SetSize(Value);
}

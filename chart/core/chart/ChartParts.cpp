// Titles, legend and walls of the chart component.
#include "chart/core/chart/ChartParts.h"

// ---- TChartTitle -------------------------------------------------------------------------------

TChartTitle::TChartTitle(TCustomZelPanel* APanel) : FPanel(APanel), FText(new TStringList()) {
    FText->OnChange = TNotifyEvent::Method<&TChartTitle::TextChanged>(this);
}

TChartTitle::~TChartTitle() {
    delete FText;
}

void TChartTitle::Repaint() {
    if (FPanel != nullptr) FPanel->Invalidate();
}

void TChartTitle::TextChanged(TObject* Sender) {
    (void)Sender;
    Repaint();
}

TStrings* TChartTitle::GetText() const {
    return FText;
}
void TChartTitle::SetText(TStrings* Value) {
    FText->Assign(Value);
}

String TChartTitle::Caption() const {
    String R;
    for (Integer I = 0; I < FText->Count(); ++I) {
        if (I > 0) R += '\r';
        R += FText->Get(I);
    }
    return R;
}

void TChartTitle::SetCaption(const String& Value) {
    FText->SetText(Value);
}

void TChartTitle::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    Repaint();
}

void TChartTitle::SetAlignment(TAlignment Value) {
    if (FAlignment == Value) return;
    FAlignment = Value;
    Repaint();
}

void TChartTitle::SetAdjustFrame(bool Value) {
    if (FAdjustFrame == Value) return;
    FAdjustFrame = Value;
    Repaint();
}

void TChartTitle::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TChartTitle*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FText->Assign(S->FText);
    FVisible = S->FVisible;
    FAlignment = S->FAlignment;
    FAdjustFrame = S->FAdjustFrame;
}

void TChartTitle::Publish(TPublisher<TChartTitle>& P) {
    using T = TChartTitle;
    P.Property("AdjustFrame", &T::GetAdjustFrame, &T::SetAdjustFrame).Default(true);
    P.Property("Alignment", &T::GetAlignment, &T::SetAlignment).Default(taCenter);
    P.Property("Text", &T::GetText, &T::SetText);
    P.Property("Visible", &T::GetVisible, &T::SetVisible).Default(true);
}

// ---- TChartLegend ------------------------------------------------------------------------------

void TChartLegend::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    if (FPanel != nullptr) FPanel->Invalidate();
}

void TChartLegend::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TChartLegend*>(Source)) {
        FVisible = S->FVisible;
        return;
    }
    TPersistent::Assign(Source);
}

void TChartLegend::Publish(TPublisher<TChartLegend>& P) {
    P.Property("Visible", &TChartLegend::GetVisible, &TChartLegend::SetVisible).Default(true);
}

// ---- Walls -------------------------------------------------------------------------------------

TChartWall::TChartWall(TCustomZelPanel* APanel) : FPanel(APanel) {
    const TNotifyEvent Changed = TNotifyEvent::Method<&TChartWall::CanvasChanged>(this);
    FBrush = new TChartBrush(Changed);
    FPen = new TChartPen(Changed);
}

TChartWall::~TChartWall() {
    delete FPen;
    delete FBrush;
}

void TChartWall::CanvasChanged(TObject* Sender) {
    (void)Sender;
    if (FPanel != nullptr) FPanel->Invalidate();
}

#define ZEL_WALL_SETTER(Name, Type, Field)                                                         \
    void TChartWall::Set##Name(Type Value) {                                                       \
        if (Field == Value) return;                                                                \
        Field = Value;                                                                             \
        CanvasChanged(this);                                                                       \
    }
ZEL_WALL_SETTER(Visible, bool, FVisible)
ZEL_WALL_SETTER(Color, TColor, FColor)
ZEL_WALL_SETTER(Transparent, bool, FTransparent)
ZEL_WALL_SETTER(Size, Integer, FSize)
#undef ZEL_WALL_SETTER

void TChartWall::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TChartWall*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FVisible = S->FVisible;
    FColor = S->FColor;
    FTransparent = S->FTransparent;
    FSize = S->FSize;
    FBrush->Assign(S->FBrush);
    FPen->Assign(S->FPen);
}

void TChartWall::Publish(TPublisher<TChartWall>& P) {
    using T = TChartWall;
    P.Property("Brush", &T::GetBrush, &T::SetBrush);
    P.Property("Color", &T::GetColor, &T::SetColor, TypeInfoTColor())
        .StoredBy<T>(&T::IsColorStored);
    P.Property("Pen", &T::GetPen, &T::SetPen);
    P.Property("Size", &T::GetSize, &T::SetSize).Default(0);
    P.Property("Transparent", &T::GetTransparent, &T::SetTransparent).Default(false);
    P.Property("Visible", &T::GetVisible, &T::SetVisible).Default(true);
}

TChartLeftWall::TChartLeftWall(TCustomZelPanel* APanel) : TChartWall(APanel) {
    FColor = DefaultColor = 0x80FFFF;
}
TChartBottomWall::TChartBottomWall(TCustomZelPanel* APanel) : TChartWall(APanel) {
    FColor = DefaultColor = clWhite;
}
TChartRightWall::TChartRightWall(TCustomZelPanel* APanel) : TChartWall(APanel) {
    FVisible = false;
}

void TChartBackWall::Publish(TPublisher<TChartBackWall>& P) {
    P.Property("Transparent", &TChartWall::GetTransparent, &TChartWall::SetTransparent)
        .Default(true);
}

void TChartRightWall::Publish(TPublisher<TChartRightWall>& P) {
    P.Property("Visible", &TChartWall::GetVisible, &TChartWall::SetVisible).Default(false);
}

TChartWalls::TChartWalls(TCustomZelPanel* APanel)
    : Back(new TChartBackWall(APanel)), Left(new TChartLeftWall(APanel)),
      Bottom(new TChartBottomWall(APanel)), Right(new TChartRightWall(APanel)) {}

TChartWalls::~TChartWalls() {
    delete Right;
    delete Bottom;
    delete Left;
    delete Back;
}

void TChartWalls::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TChartWalls*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    Back->Assign(S->Back);
    Left->Assign(S->Left);
    Bottom->Assign(S->Bottom);
    Right->Assign(S->Right);
}

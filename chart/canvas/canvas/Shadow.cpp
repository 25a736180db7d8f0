// Shadow and emboss settings.
#include "chart/canvas/canvas/Shadow.h"

#include <algorithm>
#include <cstdlib>

// The owner is told of every change through OnChange.
void TZelShadow::Changed() {
    if (OnChange) OnChange(this);
}

// An unchanged value returns early, so OnChange fires only on a real change.
#define ZEL_SHADOW_SETTER(Name, Type, Field)                                                       \
    void TZelShadow::Set##Name(Type Value) {                                                       \
        if (Field == Value) return;                                                                \
        Field = Value;                                                                             \
        Changed();                                                                                 \
    }
ZEL_SHADOW_SETTER(Clip, bool, FClip)
ZEL_SHADOW_SETTER(Color, TColor, FColor)
ZEL_SHADOW_SETTER(HorizSize, Integer, FHorizSize)
ZEL_SHADOW_SETTER(VertSize, Integer, FVertSize)
ZEL_SHADOW_SETTER(Smooth, bool, FSmooth)
ZEL_SHADOW_SETTER(SmoothBlur, Integer, FSmoothBlur)
ZEL_SHADOW_SETTER(Transparency, TZelTransparency, FTransparency)
ZEL_SHADOW_SETTER(Visible, bool, FVisible)
#undef ZEL_SHADOW_SETTER

Integer TZelShadow::GetSize() const {
    // HorizSize -5 and VertSize 3 give 5.
    return std::max(std::abs(FHorizSize), std::abs(FVertSize));
}

// Each setter may call Changed, so OnChange can fire twice.
void TZelShadow::SetSize(Integer Value) {
    SetHorizSize(Value);
    SetVertSize(Value);
}

// Values and defaults are set together, without Changed, so none of them is stored until changed
// later.
void TZelShadow::InitValues(bool AVisible, TColor AColor, Integer ASize) {
    FVisible = DefaultVisible = AVisible;
    FColor = DefaultColor = AColor;
    FHorizSize = FVertSize = DefaultSize = ASize;
}

// A source that is not a shadow goes to the base class. Fields are copied directly, without
// OnChange.
void TZelShadow::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TZelShadow*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FColor = S->FColor;
    FHorizSize = S->FHorizSize;
    FSmooth = S->FSmooth;
    FSmoothBlur = S->FSmoothBlur;
    FTransparency = S->FTransparency;
    FVertSize = S->FVertSize;
    FVisible = S->FVisible;
}

// Clip, Smooth, SmoothBlur and Transparency have fixed defaults. Color, the sizes and Visible are
// stored only when they differ from the Default fields.
void TZelShadow::Publish(TPublisher<TZelShadow>& P) {
    P.Property("Clip", &TZelShadow::GetClip, &TZelShadow::SetClip).Default(false);
    P.Property("Color", &TZelShadow::GetColor, &TZelShadow::SetColor, TypeInfoTColor())
        .StoredBy<TZelShadow>(&TZelShadow::IsColorStored);
    P.Property("HorizSize", &TZelShadow::GetHorizSize, &TZelShadow::SetHorizSize)
        .StoredBy<TZelShadow>(&TZelShadow::IsHorizSizeStored);
    P.Property("Smooth", &TZelShadow::GetSmooth, &TZelShadow::SetSmooth).Default(true);
    P.Property("SmoothBlur", &TZelShadow::GetSmoothBlur, &TZelShadow::SetSmoothBlur).Default(0);
    P.Property("Transparency", &TZelShadow::GetTransparency, &TZelShadow::SetTransparency)
        .Default(0);
    P.Property("VertSize", &TZelShadow::GetVertSize, &TZelShadow::SetVertSize)
        .StoredBy<TZelShadow>(&TZelShadow::IsVertSizeStored);
    P.Property("Visible", &TZelShadow::GetVisible, &TZelShadow::SetVisible)
        .StoredBy<TZelShadow>(&TZelShadow::IsVisibleStored);
}

// Setting both the value and its default hides an emboss, and Visible is not stored until changed.
TZelEmboss::TZelEmboss(const TNotifyEvent& ChangedEvent) : TZelShadow(ChangedEvent) {
    FVisible = false;
    DefaultVisible = false;
}

// Gradient fill settings.
#include "chart/canvas/canvas/Gradient.h"
#include "chart/canvas/canvas/GradientCopy.h"

TCustomZelGradient::TCustomZelGradient(const TNotifyEvent& ChangedEvent) : OnChange(ChangedEvent) {}

// The sub-gradient is owned, and freeing it frees its own sub-gradient in turn, so a whole chain
// goes with its outer gradient.
TCustomZelGradient::~TCustomZelGradient() {
    delete FSubGradient;
}

void TCustomZelGradient::DoChanged() {
    if (OnChange) OnChange(this);
}

// Each generated setter returns at once for an equal value, so the callback fires only on a real
// change; Assign writes these fields directly and fires none.
#define ZEL_GRADIENT_SETTER(Name, Type, Field)                                                     \
    void TCustomZelGradient::Set##Name(Type Value) {                                               \
        if (Field == Value) return;                                                                \
        Field = Value;                                                                             \
        DoChanged();                                                                               \
    }
ZEL_GRADIENT_SETTER(Angle, Integer, FAngle)
ZEL_GRADIENT_SETTER(Balance, Integer, FBalance)
ZEL_GRADIENT_SETTER(Direction, TGradientDirection, FDirection)
ZEL_GRADIENT_SETTER(EndColor, TColor, FEndColor)
ZEL_GRADIENT_SETTER(RadialX, Integer, FRadialX)
ZEL_GRADIENT_SETTER(RadialY, Integer, FRadialY)
ZEL_GRADIENT_SETTER(StartColor, TColor, FStartColor)
ZEL_GRADIENT_SETTER(Visible, bool, FVisible)
#undef ZEL_GRADIENT_SETTER

void TCustomZelGradient::SetMidColor(TColor Value) {
    // Without a middle the gradient holds the colour it starts with, as it reads back.
    if (Value == clNone) {
        // Turning the middle off also puts the stored colour back to DefaultMidColor, so
        // IsMidColorStored is false; the callback fires only when the middle was on.
        FMidColor = DefaultMidColor;
        if (!FUseMiddle) return;
        FUseMiddle = false;
        DoChanged();
        return;
    }
    if (FUseMiddle && FMidColor == Value) return;
    FUseMiddle = true;
    FMidColor = Value;
    DoChanged();
}

// Turns the middle on with whatever FMidColor holds, which after SetMidColor(clNone) is
// DefaultMidColor.
void TCustomZelGradient::UseMiddleColor() {
    if (FUseMiddle) return;
    FUseMiddle = true;
    DoChanged();
}

// Making the sub-gradient changes nothing that is painted: no change callback.
TSubGradient* TCustomZelGradient::GetSubGradient() {
    // The new sub-gradient shares this gradient's callback, so later changes to it notify the same
    // listener.
    if (FSubGradient == nullptr) {
        FSubGradient = new TSubGradient(OnChange);
        FSubGradient->FTransparency = 50;
    }
    return FSubGradient;
}

void TCustomZelGradient::SetSubGradient(TSubGradient* Value) {
    // A null value is ignored, so this setter never removes a sub-gradient; Assign copies only the
    // common settings, and SetTransparency, which notifies on a change, carries the transparency.
    if (Value == nullptr) return;
    // Read first: Value may be one of the sub-gradients that the copy replaces.
    const TZelTransparency Transparency = Value->GetTransparency();
    GetSubGradient()->Assign(Value);
    FSubGradient->SetTransparency(Transparency);
}

namespace {

// Whether G is one of Outer's sub-gradients, at any depth.
bool Holds(TCustomZelGradient* Outer, const TCustomZelGradient* G) {
    // Each gradient holds at most one sub-gradient, so the walk follows a single chain;
    // HasSubGradient is tested first so that GetSubGradient never creates one here.
    for (TCustomZelGradient* S = Outer; S->HasSubGradient();) {
        S = S->GetSubGradient();
        if (S == G) return true;
    }
    return false;
}

} // namespace

// The empty callback means changes to the copy notify no one; being fresh, the copy neither holds
// nor is held by G, so Assign takes the plain path and copies G's whole chain.
std::unique_ptr<TSubGradient> CopyOfGradient(TCustomZelGradient& G) {
    auto Copy = std::make_unique<TSubGradient>(TNotifyEvent());
    Copy->Assign(&G);
    if (auto* S = dynamic_cast<TSubGradient*>(&G)) Copy->SetTransparency(S->GetTransparency());
    return Copy;
}

void TCustomZelGradient::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TCustomZelGradient*>(Source);
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    if (S == this) return;
    // A source among this gradient's sub-gradients would be changed or freed while it is read,
    // and one that holds this gradient would grow without end: it is copied first.
    if (Holds(this, S) || Holds(S, this)) {
        // Example: A holds B and A.Assign(B) is called; the last step below would assign into B or
        // delete it while B is still being read, so A's values come from the copy instead.
        const std::unique_ptr<TSubGradient> Copy = CopyOfGradient(*S);
        TCustomZelGradient::Assign(Copy.get());
        return;
    }
    FAngle = S->FAngle;
    FBalance = S->FBalance;
    FDirection = S->FDirection;
    FEndColor = S->FEndColor;
    FMidColor = S->FMidColor;
    FRadialX = S->FRadialX;
    FRadialY = S->FRadialY;
    FStartColor = S->FStartColor;
    FVisible = S->FVisible;
    FUseMiddle = S->FUseMiddle;
    if (S->FSubGradient != nullptr) {
        // As the setter does, but quietly: Assign calls no change callback.
        GetSubGradient()->Assign(S->FSubGradient);
        FSubGradient->FTransparency = S->FSubGradient->FTransparency;
    } else {
        // A source without a sub-gradient leaves this one without one too, so both chains end at
        // the same depth.
        delete FSubGradient;
        FSubGradient = nullptr;
    }
}

// Angle, Balance and the radial offsets have fixed stored defaults; the others are written only
// when they differ from the Default fields, which an owner can change.
template <class T> void TCustomZelGradient::PublishCommon(TPublisher<T>& P) {
    P.Property("Angle", &T::GetAngle, &T::SetAngle).Default(0);
    P.Property("Balance", &T::GetBalance, &T::SetBalance).Default(50);
    P.Property("Direction", &T::GetDirection, &T::SetDirection)
        .template StoredBy<T>(&T::IsDirectionStored);
    P.Property("EndColor", &T::GetEndColor, &T::SetEndColor, TypeInfoTColor())
        .template StoredBy<T>(&T::IsEndColorStored);
    P.Property("MidColor", &T::GetMidColor, &T::SetMidColor, TypeInfoTColor())
        .template StoredBy<T>(&T::IsMidColorStored);
    P.Property("RadialX", &T::GetRadialX, &T::SetRadialX).Default(0);
    P.Property("RadialY", &T::GetRadialY, &T::SetRadialY).Default(0);
    P.Property("StartColor", &T::GetStartColor, &T::SetStartColor, TypeInfoTColor())
        .template StoredBy<T>(&T::IsStartColorStored);
    P.Property("Visible", &T::GetVisible, &T::SetVisible).template StoredBy<T>(&T::IsVisibleStored);
}

void TSubGradient::SetTransparency(TZelTransparency Value) {
    if (FTransparency == Value) return;
    FTransparency = Value;
    DoChanged();
}

// The default of 50 matches the transparency a new sub-gradient is given, so an untouched one
// writes no Transparency.
void TSubGradient::Publish(TPublisher<TSubGradient>& P) {
    PublishCommon(P);
    P.Property("Transparency", &TSubGradient::GetTransparency, &TSubGradient::SetTransparency)
        .Default(50);
}

// Stored only when a sub-gradient exists, because reading it through the getter would create one.
void TZelGradient::Publish(TPublisher<TZelGradient>& P) {
    PublishCommon(P);
    P.Property("SubGradient", &TZelGradient::GetSubGradient, &TZelGradient::SetSubGradient)
        .StoredBy<TZelGradient>(&TZelGradient::HasSubGradient);
}

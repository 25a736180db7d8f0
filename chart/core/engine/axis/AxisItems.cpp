// The grid pen of an axis, the shared label format and the custom label items.
#include "chart/core/engine/Axis.h"
#include "chart/core/engine/AxisPanel.h"

// ---- TAxisGridPen ------------------------------------------------------------------------------

TAxisGridPen::TAxisGridPen(const TNotifyEvent& OnChangeEvent) : TDottedGrayPen(OnChangeEvent) {}

// When the source is another grid pen, the four grid-only fields are copied before the base pen
// copies the rest. Any other source goes only through the base class, so these fields keep their
// current values.
void TAxisGridPen::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TAxisGridPen*>(Source)) {
        FCentered = S->FCentered;
        FDrawEvery = S->FDrawEvery;
        FZPosition = S->FZPosition;
        DefaultZ = S->DefaultZ;
    }
    TDottedGrayPen::Assign(Source);
}

// An equal value returns early, so OnChange fires only on a real change. The DrawEvery and
// ZPosition setters below follow the same rule.
void TAxisGridPen::SetCentered(bool Value) {
    if (FCentered == Value) return;
    FCentered = Value;
    if (OnChange) OnChange(this);
}

void TAxisGridPen::SetDrawEvery(Integer Value) {
    if (FDrawEvery == Value) return;
    FDrawEvery = Value;
    if (OnChange) OnChange(this);
}

void TAxisGridPen::SetZPosition(Double Value) {
    if (FZPosition == Value) return;
    FZPosition = Value;
    if (OnChange) OnChange(this);
}

// The ZZero flag is written only when DefaultZ is nonzero and the position is zero. On loading,
// ReadZZero turns it back into a zero position.
void TAxisGridPen::DefineProperties(TFiler* Filer) {
    TDottedGrayPen::DefineProperties(Filer);
    // A zero would not be written as a property value when the default is not zero.
    Filer->DefineProperty(
        "ZZero", [this](TReader* R) { ReadZZero(R); }, [this](TWriter* W) { WriteZZero(W); },
        DefaultZ != 0 && FZPosition == 0);
}

// True resets the position to zero. False leaves whatever value loading had already given
// ZPosition.
void TAxisGridPen::ReadZZero(TReader* Reader) {
    if (Reader->ReadBoolean()) FZPosition = 0;
}

// The value is always true, because the condition passed in DefineProperties decides whether
// anything is written at all.
void TAxisGridPen::WriteZZero(TWriter* Writer) { Writer->WriteBoolean(true); }

void TAxisGridPen::Publish(TPublisher<TAxisGridPen>& P) {
    using T = TAxisGridPen;
    P.Property("DrawEvery", &T::GetDrawEvery, &T::SetDrawEvery).Default(1);
    // ZPosition has no fixed default. IsZStored decides whether it is saved.
    P.Property("ZPosition", &T::GetZPosition, &T::SetZPosition).StoredBy<T>(&T::IsZStored);
}

namespace {
// A label format: a transparent framed shape on the axis' chart.
TAxisLabelFormat* NewLabelFormat(TChartAxis* Axis) {
    // Without an axis, the format is built with no parent chart.
    auto* F = new TAxisLabelFormat(Axis != nullptr ? Axis->ParentChart() : nullptr);
    F->InitTransparent(true);
    return F;
}
} // namespace

// ---- TAxisItem ---------------------------------------------------------------------------------

TAxisItem::~TAxisItem() { delete FFormat; }

// An item repaints through its owner's axis. An item with no owner, or whose owner has no axis,
// repaints nothing.
void TAxisItem::Repaint() {
    if (FOwner != nullptr && FOwner->Axis() != nullptr) FOwner->Axis()->Repaint();
}

void TAxisItem::SetValue(Double Value) {
    if (FValue == Value) return;
    FValue = Value;
    Repaint();
}

void TAxisItem::SetText(const String& Value) {
    if (FText == Value) return;
    FText = Value;
    Repaint();
}

// The format is created on first access, so even reading it gives the item a format of its own.
// ClearItems then deletes that item instead of keeping it for reuse.
TAxisLabelFormat* TAxisItem::GetFormat() {
    if (FFormat == nullptr)
        FFormat = NewLabelFormat(FOwner != nullptr ? FOwner->Axis() : nullptr);
    return FFormat;
}

// Passing nullptr drops the item's own format, so ActiveFormat falls back to the shared one. Any
// other value is copied into the item's own format, which is created if needed, and the caller
// keeps Value.
void TAxisItem::SetFormat(TAxisLabelFormat* Value) {
    if (Value == nullptr) {
        delete FFormat;
        FFormat = nullptr;
    } else {
        GetFormat()->Assign(Value);
    }
}

// Unlike GetFormat, this never creates a format. It yields the owner's shared format when the item
// has none, and nullptr only when there is no owner.
TAxisLabelFormat* TAxisItem::ActiveFormat() const {
    if (FFormat != nullptr) return FFormat;
    return FOwner != nullptr ? FOwner->Format() : nullptr;
}

// ---- TAxisItems --------------------------------------------------------------------------------

TAxisItems::TAxisItems(TChartAxis* AAxis) : FAxis(AAxis), FFormat(NewLabelFormat(AAxis)) {}

TAxisItems::~TAxisItems() {
    for (TAxisItem* I : FItems) delete I;
    for (TAxisItem* I : FSpare) delete I;
    delete FFormat;
}

TAxisItem* TAxisItems::Get(Integer Index) const {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FItems[Index];
}

// A recycled item gets its value and text back and has Position reset to zero. Spares never carry
// a format of their own, and a new item starts without one.
TAxisItem* TAxisItems::InternalAdd(Double Value, const String& Text) {
    TAxisItem* I;
    // Items of an earlier labels pass are reused without their own formats.
    if (!FSpare.empty()) {
        I = FSpare.back();
        FSpare.pop_back();
        I->FValue = Value;
        I->FText = Text;
        I->Position = 0;
    } else {
        I = new TAxisItem(this);
        I->FValue = Value;
        I->FText = Text;
    }
    FItems.push_back(I);
    return I;
}

TAxisItem* TAxisItems::Add(Double Value, const String& Text) {
    // The first manual Add on an automatic list empties it and makes it manual. For example, an
    // automatic list of 3 items becomes a manual list holding only the added item, and the 3 old
    // items go to the spare pool.
    if (Automatic) {
        ClearItems();
        Automatic = false;
    }
    TAxisItem* I = InternalAdd(Value, Text);
    if (FAxis != nullptr) FAxis->Repaint();
    return I;
}

// Items with their own format are deleted; the rest move to FSpare for InternalAdd to reuse.
// Nothing is repainted here.
void TAxisItems::ClearItems() {
    for (TAxisItem* I : FItems) {
        if (I->FFormat != nullptr) {
            delete I;
            continue;
        }
        FSpare.push_back(I);
    }
    FItems.clear();
}

// Unlike ClearItems, this deletes every item outright. The spare pool is left as it is.
void TAxisItems::Clear() {
    for (TAxisItem* I : FItems) delete I;
    FItems.clear();
    if (FAxis != nullptr) FAxis->Repaint();
}

// The shared format is always copied. Items are copied only from a manual source, and then only
// their values and texts, not their own formats; an automatic source leaves this list's items
// unchanged.
void TAxisItems::CopyFrom(TAxisItems* Source) {
    if (Source == nullptr || Source == this) return;
    FFormat->Assign(Source->FFormat);
    if (Source->Automatic) return;
    Clear();
    Automatic = false;
    for (TAxisItem* I : Source->FItems) InternalAdd(I->FValue, I->FText);
}

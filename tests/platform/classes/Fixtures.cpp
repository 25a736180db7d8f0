/*
 * Implements the fixture classes used by the component and streaming tests. A four-entry table
 * gives TTestColor values their names. Widgets keep a parent and child tree that is separate from
 * ownership, and they hold a buddy reference that is cleared through free notification. Each
 * widget also stores two custom properties, "Extra" and "Blob", and records what Loaded and
 * Notification saw. Tests must call RegisterTestClasses before streaming, because it registers
 * both the classes and the colour names.
 */
#include "tests/platform/classes/Fixtures.h"
#include "platform/classes/ComponentNames.h"

#include <algorithm>

namespace {
const TIdentMapEntry TestColors[] = {{0x0000FF, "clRed"}, {0x00FF00, "clLime"}, {0xFF0000, "clBlue"}, {0, "clBlack"}};
}

PTypeInfo TypeInfoTestColor() { return NamedIntegerTypeInfo("TTestColor"); }

void RegisterTestColors() {
    // Both converters search the same table, so a name and its value map in both directions. The
    // literal 4 must stay equal to the number of entries in TestColors.
    RegisterIntegerConsts(
        TypeInfoTestColor(), [](const String& S, Integer& V) { return IdentToInt(S, V, TestColors, 4); },
        [](Integer V, String& S) { return IntToIdent(V, S, TestColors, 4); });
}

void TTestFont::Assign(TPersistent* Source) {
    // Only another TTestFont is copied field by field; any other source goes to the base Assign.
    // Size is written directly here rather than through SetSize, so Assign never adds to Changes.
    if (auto* F = dynamic_cast<TTestFont*>(Source)) {
        Name = F->Name;
        Size = F->Size;
        Style = F->Style;
        Color = F->Color;
        return;
    }
    TPersistent::Assign(Source);
}

void TTestFont::Publish(TPublisher<TTestFont>& P) {
    P.Property("Name", &TTestFont::Name, &TTestFont::Name);
    // The reader sets Size through SetSize, so every streamed Size is counted in Changes.
    // Default(8) matches the member's initial value.
    P.Property("Size", &TTestFont::Size, &TTestFont::SetSize).Default(8);
    P.Property("Style", &TTestFont::Style, &TTestFont::Style).Default(0);
    // Passing the colour type info lets Color be written and read as one of the names in
    // TestColors.
    P.Property("Color", &TTestFont::Color, &TTestFont::Color, TypeInfoTestColor()).Default(0);
}

void TTestItem::Assign(TPersistent* Source) {
    if (auto* I = dynamic_cast<TTestItem*>(Source)) {
        Caption = I->Caption;
        Value = I->Value;
        return;
    }
    TCollectionItem::Assign(Source);
}

void TTestItem::Publish(TPublisher<TTestItem>& P) {
    P.Property("Caption", &TTestItem::Caption, &TTestItem::Caption);
    P.Property("Value", &TTestItem::Value, &TTestItem::Value).Default(0);
}

Integer TTestWidget::Alive = 0;

TTestWidget::TTestWidget(TComponent* AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TTestFont>()), FItems(std::make_unique<TTestItems>(this)),
      FLines(std::make_unique<TStringList>()) {
    // Alive counts live widgets, including a TFailingWidget whose base part is destroyed when its
    // own constructor throws, so tests can check that everything was freed.
    ++Alive;
}

TTestWidget::~TTestWidget() {
    // The widget leaves its own parent first, so that parent's FChildren never keeps a pointer to
    // a freed widget.
    SetParentWidget(nullptr);
    // The children stay, written where their owners are, as a component's children do.
    for (TTestWidget* C : FChildren) {
        // The link is cleared directly instead of through SetParentWidget, because that call would
        // erase from FChildren while this loop walks it.
        C->FParentWidget = nullptr;
        ComponentPlaceChanged(C);
    }
    --Alive;
}

void TTestWidget::SetBuddy(TTestWidget* V) {
    // The early return keeps an unchanged buddy from being unhooked and hooked again. The old
    // buddy stops notifying this widget, and the new one will report its own freeing through
    // Notification.
    if (FBuddy == V) return;
    if (FBuddy) FBuddy->RemoveFreeNotification(this);
    FBuddy = V;
    if (FBuddy) FBuddy->FreeNotification(this);
}

void TTestWidget::SetParentWidget(TTestWidget* V) {
    // Returning on the same parent prevents a duplicate entry in the new parent's FChildren.
    // Otherwise the widget is erased from the old list, appended to the new one, and the place
    // change is reported.
    if (FParentWidget == V) return;
    if (FParentWidget) {
        auto& L = FParentWidget->FChildren;
        L.erase(std::remove(L.begin(), L.end(), this), L.end());
    }
    FParentWidget = V;
    if (V) V->FChildren.push_back(this);
    ComponentPlaceChanged(this);
}

void TTestWidget::GetChildren(const TGetChildProc& Proc, TComponent*) {
    // Children are reported in the order they were attached, whatever Root is given.
    for (TTestWidget* C : FChildren) Proc(C);
}

void TTestWidget::DefineProperties(TFiler* Filer) {
    TComponent::DefineProperties(Filer);
    // Extra is stored only when it is non-empty. Reading clears it first, so the values read
    // replace the current ones rather than being added to them.
    Filer->DefineProperty(
        "Extra",
        [this](TReader* R) {
            Extra.clear();
            R->ReadListBegin();
            while (!R->EndOfList()) Extra.push_back(R->ReadInteger());
            R->ReadListEnd();
        },
        [this](TWriter* W) {
            W->WriteListBegin();
            for (Integer V : Extra) W->WriteInteger(V);
            W->WriteListEnd();
        },
        !Extra.empty());
    Filer->DefineBinaryProperty(
        "Blob",
        [this](TStream* S) {
            // The blob's length is taken as the whole size of the stream handed over.
            Blob.resize(static_cast<size_t>(S->GetSize()));
            S->ReadBuffer(Blob.data(), static_cast<Integer>(Blob.size()));
        },
        [this](TStream* S) { S->WriteBuffer(Blob.data(), static_cast<Integer>(Blob.size())); }, !Blob.empty());
}

void TTestWidget::Loaded() {
    TComponent::Loaded();
    ++LoadedCount;
    // BuddyAtLoaded is empty when no buddy is set at this point.
    BuddyAtLoaded = FBuddy ? FBuddy->GetName() : String();
}

void TTestWidget::Notification(TComponent* AComponent, TOperation Operation) {
    // The event and the class name are recorded before the base handles the removal. FBuddy is
    // cleared only when the buddy itself is being removed.
    Notifications.emplace_back(AComponent, Operation);
    if (Operation == opRemove) RemovedClasses.push_back(AComponent->ClassName());
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FBuddy) FBuddy = nullptr;
}

void TTestWidget::Publish(TPublisher<TTestWidget>& P) {
    P.Property("Width", &TTestWidget::Width, &TTestWidget::Width);
    P.Property("Visible", &TTestWidget::Visible, &TTestWidget::Visible).Default(true);
    P.Property("Shape", &TTestWidget::Shape, &TTestWidget::Shape).Default(tsCircle);
    P.Property("Ratio", &TTestWidget::Ratio, &TTestWidget::Ratio);
    P.Property("Thin", &TTestWidget::Thin, &TTestWidget::Thin);
    P.Property("Big", &TTestWidget::Big, &TTestWidget::Big).Default(0);
    P.Property("Letter", &TTestWidget::Letter, &TTestWidget::Letter).Default('A');
    P.Property("Caption", &TTestWidget::Caption, &TTestWidget::Caption);
    P.Property("Font", &TTestWidget::Font, &TTestWidget::SetFont);
    // Items and Lines have no setter, so reading fills the existing objects. Font's setter copies
    // into the existing font through Assign.
    P.Property("Items", &TTestWidget::Items);
    P.Property("Lines", &TTestWidget::Lines);
    P.Property("Buddy", &TTestWidget::Buddy, &TTestWidget::SetBuddy);
    P.Property("OnClick", &TTestWidget::OnClick, &TTestWidget::OnClick);
}

TFailingWidget::TFailingWidget(TComponent* AOwner) : TTestWidget(AOwner) { throw EComponentError("cannot create"); }

void TTestForm::Publish(TPublisher<TTestForm>& P) {
    // Published methods can be stored by name for OnClick. WrongSignature takes an extra parameter
    // and so does not fit TNotifyEvent.
    ZEL_PUBLISH_METHOD(P, TTestForm, WidgetClick);
    ZEL_PUBLISH_METHOD(P, TTestForm, OtherClick);
    ZEL_PUBLISH_METHOD(P, TTestForm, WrongSignature);
}

void RegisterTestClasses() {
    RegisterClasses({TTestForm::StaticClass(), TTestWidget::StaticClass(), TFailingWidget::StaticClass(),
                     TStringList::StaticClass()});
    RegisterTestColors();
}

// Popup menus over the window system's menu: the items are turned into a menu each time the
// menu is shown, so that captions and states changed from code show as they are.
#include "platform/classes/ComponentNames.h"
#include "platform/forms/Menus.h"
#include "platform/forms/private/Bridge.h"
#include "platform/forms/private/Text.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <algorithm>

// ---- TMenuItem -------------------------------------------------------------------------------
TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    // The item leaves its parent's list before the sub-items are freed, so the parent never holds
    // a pointer to a destroyed item.
    BeforeDestruction();
    if (FParent) FParent->Remove(this);
    // An item frees its sub-items (they leave their owner's list as they go).
    while (!FItems.empty()) {
        TMenuItem* Item = FItems.back();
        FItems.pop_back();
        // The sub-item was already popped, and clearing its parent keeps its own destructor from
        // calling Remove on this half-destroyed item.
        Item->FParent = nullptr;
        delete Item;
    }
}

// Puts Item among the sub-items at Index, where Index may equal Count() to append. With 3
// sub-items, Index 3 appends and Index 4 throws. A null Item is ignored, and an item that already
// has a parent must be removed before it can be inserted again.
void TMenuItem::Insert(Integer Index, TMenuItem* Item) {
    if (Item == nullptr) return;
    if (Item->FParent != nullptr) throw EInvalidOperation("Menu inserted twice");
    if (Index < 0 || Index > Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    FItems.insert(FItems.begin() + Index, Item);
    Item->FParent = this;
    ComponentPlaceChanged(Item);
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Remove(TMenuItem* Item) {
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    // An item that is not a sub-item of this one is ignored.
    if (It == FItems.end()) return;
    FItems.erase(It);
    Item->FParent = nullptr;
    ComponentPlaceChanged(Item);
}

Integer TMenuItem::IndexOf(TMenuItem* Item) const {
    auto It = std::find(FItems.begin(), FItems.end(), Item);
    return It == FItems.end() ? -1 : static_cast<Integer>(It - FItems.begin());
}

// Climbs to the root of the tree. Only the root item made by a TPopupMenu has FMenu set, so an
// item in a tree that is not attached to a menu gives null.
TPopupMenu* TMenuItem::GetMenu() const {
    const TMenuItem* Item = this;
    while (Item->FParent) Item = Item->FParent;
    return Item->FMenu;
}

void TMenuItem::Click() {
    if (FEnabled && OnClick) OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() {
    // Top-level items report the popup menu itself rather than its hidden root item. Deeper items
    // report their parent item.
    if (FParent && FParent->FMenu) return FParent->FMenu;
    return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
    // Detaching first lets Insert pass its check that the item has no parent. A Value that is
    // neither a popup menu nor a menu item leaves the item detached.
    if (FParent) FParent->Remove(this);
    if (auto* Menu = dynamic_cast<TPopupMenu*>(Value))
        Menu->GetItems()->Add(this);
    else if (auto* Item = dynamic_cast<TMenuItem*>(Value))
        Item->Add(this);
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // Visits sub-items in order, skipping any whose owner is not Root.
    for (TMenuItem* Item : FItems)
        if (Item->Owner() == Root) Proc(Item);
}

void TMenuItem::Publish(TPublisher<TMenuItem>& P) {
    P.Property("Caption", &TMenuItem::GetCaption, &TMenuItem::SetCaption);
    P.Property("Enabled", &TMenuItem::GetEnabled, &TMenuItem::SetEnabled).Default(1);
    P.Property("Visible", &TMenuItem::GetVisible, &TMenuItem::SetVisible).Default(1);
    P.Property("OnClick", &TMenuItem::OnClick, &TMenuItem::OnClick);
}

// ---- TPopupMenu ------------------------------------------------------------------------------
TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {
    // The root item has no owner and lives only in this unique_ptr. Setting FMenu marks it as the
    // root for GetMenu and GetParentComponent.
    FItems = std::make_unique<TMenuItem>(nullptr);
    FItems->FMenu = this;
}

TPopupMenu::~TPopupMenu() {
    BeforeDestruction();
    // The window menu, whose action handlers hold item pointers, is destroyed before the items.
    FMenu.reset();
    FItems.reset();
}

namespace {
// Walks the item tree depth first. A hidden item is skipped together with all its sub-items, and
// the caption "-" becomes a separator. An item with sub-items becomes a submenu whose own OnClick
// is never connected, and only leaf items get actions.
void AddItems(QMenu* Menu, TMenuItem* Parent) {
    for (Integer I = 0; I < Parent->Count(); ++I) {
        TMenuItem* Item = Parent->Items(I);
        if (!Item->GetVisible()) continue;
        const String Caption = Item->GetCaption();
        if (Caption == "-") {
            Menu->addSeparator();
            continue;
        }
        if (Item->Count() > 0) {
            QMenu* Sub = Menu->addMenu(ToQString(Caption));
            Sub->setEnabled(Item->GetEnabled());
            AddItems(Sub, Item);
            continue;
        }
        QAction* Action = Menu->addAction(ToQString(Caption));
        Action->setEnabled(Item->GetEnabled());
        // The item may be freed while the menu is open: the action looks it up by its place
        // in the tree at the time of the click and does nothing when it is gone.
        QObject::connect(Action, &QAction::triggered, Menu, [Parent, Item, I] {
            if (I < Parent->Count() && Parent->Items(I) == Item) SafeCall([Item] { Item->Click(); });
        });
    }
}
} // namespace

QMenu* TPopupMenu::BuildMenu() {
    // The menu from an earlier call is hidden before the unique_ptr assignment destroys it.
    if (FMenu) FMenu->hide();
    FMenu = std::make_unique<QMenu>();
    AddItems(FMenu.get(), FItems.get());
    return FMenu.get();
}

void TPopupMenu::Popup(Integer X, Integer Y) {
    // OnPopup runs before the build, so item changes it makes appear in the menu shown.
    if (OnPopup) OnPopup(this);
    QMenu* Menu = BuildMenu();
    // A menu with no visible items is still rebuilt but never shown.
    if (Menu->isEmpty()) return;
    Menu->popup(QPoint(X, Y));
}

void TPopupMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    FItems->GetChildren(Proc, Root);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Clears PopupComponent when that component is being removed, so the pointer never outlives
    // it.
    if (Operation == opRemove && AComponent == PopupComponent) PopupComponent = nullptr;
}

void TPopupMenu::Publish(TPublisher<TPopupMenu>& P) {
    P.Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::AutoPopup).Default(1);
    P.Property("OnPopup", &TPopupMenu::OnPopup, &TPopupMenu::OnPopup);
}

void RegisterMenuClasses() {
    RegisterClasses({TMenuItem::StaticClass(), TPopupMenu::StaticClass()});
}

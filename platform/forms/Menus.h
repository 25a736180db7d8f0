#pragma once
// Popup menus: a TPopupMenu holds TMenuItem items (caption, OnClick, sub-items) and shows
// them at a screen point. Layouts name the menu from a control's PopupMenu property and hold
// the items as its children.
#include "platform/forms/Controls.h"

#include <memory>
#include <vector>

class QMenu;
class QAction;
class TPopupMenu;

class TMenuItem : public TComponent {
    ZEL_CLASS(TMenuItem, TComponent)
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    String GetCaption() const { return FCaption; }
    void SetCaption(const String& Value) { FCaption = Value; }
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }

    // Sub-items, in order.
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    TMenuItem* Items(Integer Index) const { return FItems.at(size_t(Index)); }
    void Add(TMenuItem* Item);
    void Insert(Integer Index, TMenuItem* Item);
    void Remove(TMenuItem* Item);
    Integer IndexOf(TMenuItem* Item) const;
    TMenuItem* GetParent() const { return FParent; }
    // The popup menu the item lies in (through its parents), or null.
    TPopupMenu* GetMenu() const;

    // The item was chosen: fires OnClick.
    virtual void Click();

    bool HasParent() override { return true; }
    TComponent* GetParentComponent() override;
    void SetParentComponent(TComponent* Value) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    TNotifyEvent OnClick;

    static void Publish(TPublisher<TMenuItem>& P);

private:
    friend class TPopupMenu;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TPopupMenu* FMenu = nullptr; // set on the root item of a popup menu only
    String FCaption;
    bool FEnabled = true;
    bool FVisible = true;
};

class TPopupMenu : public TComponent {
    ZEL_CLASS(TPopupMenu, TComponent)
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    // The root item; its sub-items are the menu's items.
    TMenuItem* GetItems() const { return FItems.get(); }
    // The control whose right click showed the menu last.
    TComponent* PopupComponent = nullptr;
    bool AutoPopup = true;

    // Shows the menu at a screen point without waiting for the choice; the chosen item's
    // OnClick fires later from the event loop.
    virtual void Popup(Integer X, Integer Y);
    // The window menu made for the items as they are now (rebuilt by each call; platform
    // code and tests only). The menu object stays owned by this component.
    QMenu* BuildMenu();

    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    TNotifyEvent OnPopup;

    static void Publish(TPublisher<TPopupMenu>& P);

private:
    std::unique_ptr<TMenuItem> FItems;
    std::unique_ptr<QMenu> FMenu;
};

void RegisterMenuClasses();

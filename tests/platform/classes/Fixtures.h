#pragma once
// A small component tree used by the component and streaming tests: a form holding widgets
// that nest, with a font sub-object, a collection, a string list, a reference to another
// widget, an event and stored values of their own.
#include "platform/classes/Classes.h"

#include <vector>

ZEL_ENUM(TTestShape, tsCircle, tsSquare, tsTriangle)
ZEL_ENUM(TTestStyle, tstBold, tstItalic, tstUnderline, tstStrikeOut)
using TTestStyles = TSet<TTestStyle>;

// An integer type whose values have names, like colours.
PTypeInfo TypeInfoTestColor();
void RegisterTestColors();

class TTestFont : public TPersistent {
    ZEL_CLASS(TTestFont, TPersistent)
public:
    TTestFont() = default;
    String Name = "Arial";
    Integer Size = 8;
    TTestStyles Style;
    Integer Color = 0;
    Integer Changes = 0;
    void SetSize(Integer V) {
        Size = V;
        ++Changes;
    }
    void Assign(TPersistent* Source) override;
    static void Publish(TPublisher<TTestFont>& P);
};

class TTestItem : public TCollectionItem {
    ZEL_CLASS(TTestItem, TCollectionItem)
public:
    explicit TTestItem(TCollection* C) : TCollectionItem(C) {}
    String Caption;
    Integer Value = 0;
    void Assign(TPersistent* Source) override;
    static void Publish(TPublisher<TTestItem>& P);
};

class TTestItems : public TOwnedCollection {
    ZEL_CLASS(TTestItems, TOwnedCollection)
public:
    explicit TTestItems(TPersistent* Owner) : TOwnedCollection(Owner, TTestItem::StaticClass()) {}
    std::vector<TCollectionItem*> Updates;
    void Update(TCollectionItem* Item) override { Updates.push_back(Item); }
};

class TTestWidget : public TComponent {
    ZEL_CLASS(TTestWidget, TComponent)
public:
    explicit TTestWidget(TComponent* AOwner);
    ~TTestWidget() override;

    Integer Width = 0;
    bool Visible = true;
    TTestShape Shape = tsCircle;
    double Ratio = 0;
    Single Thin = 0;
    Int64 Big = 0;
    char Letter = 'A';
    String Caption;
    TNotifyEvent OnClick;
    std::vector<Integer> Extra;        // stored as the defined property "Extra"
    std::vector<Byte> Blob;            // stored as the binary defined property "Blob"

    TTestFont* Font() const { return FFont.get(); }
    void SetFont(TTestFont* V) { FFont->Assign(V); }
    TTestItems* Items() const { return FItems.get(); }
    TStringList* Lines() const { return FLines.get(); }
    TTestWidget* Buddy() const { return FBuddy; }
    void SetBuddy(TTestWidget* V);

    TTestWidget* ParentWidget() const { return FParentWidget; }
    void SetParentWidget(TTestWidget* V);
    const std::vector<TTestWidget*>& ChildWidgets() const { return FChildren; }

    bool HasParent() override { return FParentWidget != nullptr; }
    TComponent* GetParentComponent() override { return FParentWidget; }
    void SetParentComponent(TComponent* Value) override { SetParentWidget(dynamic_cast<TTestWidget*>(Value)); }
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    void DefineProperties(TFiler* Filer) override;
    void Loaded() override;

    // What Loaded saw: how often it ran, and the buddy's name at that time.
    Integer LoadedCount = 0;
    String BuddyAtLoaded;
    std::vector<std::pair<TComponent*, TOperation>> Notifications;
    // Class names of the components whose removal was announced, as seen at that moment.
    std::vector<String> RemovedClasses;

    static Integer Alive;
    static void Publish(TPublisher<TTestWidget>& P);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    std::unique_ptr<TTestFont> FFont;
    std::unique_ptr<TTestItems> FItems;
    std::unique_ptr<TStringList> FLines;
    TTestWidget* FBuddy = nullptr;
    TTestWidget* FParentWidget = nullptr;
    std::vector<TTestWidget*> FChildren;
};

// A widget whose constructor fails, to check that reading frees what it built.
class TFailingWidget : public TTestWidget {
    ZEL_CLASS(TFailingWidget, TTestWidget)
public:
    explicit TFailingWidget(TComponent* AOwner);
};

class TTestForm : public TComponent {
    ZEL_CLASS(TTestForm, TComponent)
public:
    explicit TTestForm(TComponent* AOwner) : TComponent(AOwner) {}
    void WidgetClick(TObject* Sender) { Clicks.push_back(Sender); }
    void OtherClick(TObject* Sender) { Others.push_back(Sender); }
    void WrongSignature(TObject* Sender, Integer X) { (void)Sender, (void)X; }
    std::vector<TObject*> Clicks;
    std::vector<TObject*> Others;
    std::vector<std::pair<TComponent*, TOperation>> Notifications;
    static void Publish(TPublisher<TTestForm>& P);

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        Notifications.emplace_back(AComponent, Operation);
        TComponent::Notification(AComponent, Operation);
    }
};

// Registers the fixture classes and colour names (idempotent).
void RegisterTestClasses();

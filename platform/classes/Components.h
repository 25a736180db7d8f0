#pragma once
// TPersistent (copying and stored values of its own), TComponent (ownership, names, state,
// free notification) and collections of items.
#include "platform/classes/Objects.h"
#include "platform/classes/private/IndexedList.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class TFiler;
class TReader;
class TWriter;
class TStream;
class TComponent;
class TCollectionItem;

class TPersistent : public TObject {
    ZEL_CLASS(TPersistent, TObject)
public:
    // Copies Source into this object; falls back to Source->AssignTo(this), which raises
    // EConvertError "Cannot assign a %s to a %s" when no class handles it.
    virtual void Assign(TPersistent* Source);
    // Object path used in messages and the designer ("Form1.Chart1.Title").
    virtual String GetNamePath();
    // Defines stored values that are not published properties (DefineProperty and
    // DefineBinaryProperty of the filer).
    virtual void DefineProperties(TFiler* Filer);
    virtual TPersistent* GetOwner() { return nullptr; }

protected:
    virtual void AssignTo(TPersistent* Dest);
};

// Raised by Assign / AssignTo.
[[noreturn]] void RaiseAssignError(TPersistent* Source, TPersistent* Dest);

enum TOperation { opInsert, opRemove };

ZEL_ENUM(TComponentStateItem, csLoading, csReading, csWriting, csDestroying, csDesigning,
         csAncestor, csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance)
using TComponentState = TSet<TComponentStateItem>;

ZEL_ENUM(TComponentStyleItem, csInheritable, csCheckPropAvail, csSubComponent, csTransient)
using TComponentStyle = TSet<TComponentStyleItem>;

using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent {
    ZEL_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* AOwner);
    // Publishes Name (not stored: the object header holds it) and Tag (default 0).
    static void Publish(TPublisher<TComponent>& P);
    // Destruction runs in two steps. BeforeDestruction (run by Free, FreeAndNil, by the owner
    // freeing what it owns, and at the latest by this destructor) sets csDestroying, tells the
    // components that asked for free notification and leaves the owner, whose Notification
    // (opRemove) reaches the siblings; it runs while the whole object exists, so receivers
    // may still call its virtual methods. The destructor then frees the owned components.
    // A component freed by a plain delete sends its notifications only from this destructor,
    // when its derived parts are gone: free components with Free, or call BeginDestroy()
    // first in the destructor of a class whose removal others react to.
    ~TComponent() override;
    void BeforeDestruction() override;
    void BeginDestroy() { BeforeDestruction(); }

    TComponent* Owner() const { return FOwner; }
    TPersistent* GetOwner() override { return FOwner; }

    const String& GetName() const { return FName; }
    // Validates the name ("'%s' is not a valid component name") and its uniqueness within the
    // owner ("A component named %s already exists").
    virtual void SetName(const String& NewName);
    String Name() const { return FName; }

    Integer Tag = 0;
    Integer GetTag() const { return Tag; }
    void SetTag(Integer V) { Tag = V; }

    TComponentState ComponentState;
    TComponentStyle ComponentStyle;
    bool IsDestroying() const { return ComponentState.Contains(csDestroying); }
    bool IsLoading() const { return ComponentState.Contains(csLoading); }

    Integer ComponentCount() const { return static_cast<Integer>(FComponents.size()); }
    // The owned component at Index; EListError "List index out of bounds (%d)" when outside.
    TComponent* Components(Integer Index) const;
    Integer ComponentIndex() const;
    void SetComponentIndex(Integer Value);
    // The owned component with the name (any letter case), or null.
    TComponent* FindComponent(const String& AName) const;

    void InsertComponent(TComponent* AComponent);
    void RemoveComponent(TComponent* AComponent);
    void DestroyComponents();
    // Marks this component as being freed, with everything that goes with it: what it owns at
    // any depth and what each of those frees with itself (AddGoing). Only then does each of
    // them, in that order (each before what goes with it), decide what its going means
    // (NoteGoing), while everything around it still answers: no handler run on the way meets a
    // part of it that is not marked. One that a handler frees meanwhile is left out; one made
    // in (or moved into) a component being freed is marked as it joins, and goes with it.
    void Destroying();
    // Whether this component has gone: it is marked as being freed and has left every name
    // index, into which it never comes back.
    bool IsGone() const { return FGone; }

    // Asks AComponent to be told (Notification opRemove) when this component is freed, and
    // the other way round.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Streaming hooks.
    virtual bool HasParent() { return false; }
    virtual TComponent* GetParentComponent() { return nullptr; }
    virtual void SetParentComponent(TComponent* Value) { (void)Value; }
    // Children written with this component; the base gives, for the root, the owned
    // components that have no parent.
    virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
    virtual TComponent* GetChildOwner() { return nullptr; }
    virtual TComponent* GetChildParent() { return this; }
    virtual void SetChildOrder(TComponent* Child, Integer Order) { (void)Child, (void)Order; }
    virtual void ReadState(TReader* Reader);
    virtual void WriteState(TWriter* Writer);
    // Called once the whole tree was read and references were resolved.
    virtual void Loaded();
    void SetSubComponent(bool Value);

    String GetNamePath() override;

    void SetDesigning(bool Value, bool SetChildren = true);

    // Marks TComponent's Notification as one that reacts only to watched components; a class
    // that declares a Notification of the same kind says so with this alias naming itself.
    using WatchedNotificationClass = TComponent;

protected:
    // Tells the owned components, in their reverse order, what this component was told. An
    // owned component whose class marks its Notification as reacting only to watched components
    // (and that owns none) is told of a component's removal only when it is among that
    // component's watchers, and of no insertion: what it would have done with the rest is
    // nothing, so leaving it out spares a walk of every owned component at each insertion and
    // removal.
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    // Adds the components that keep a reference to this one and drop it when told of its
    // removal (Notification opRemove): those that asked for free notification, and those a
    // class keeps otherwise (it adds them and calls the inherited one).
    virtual void AddWatchers(std::vector<TComponent*>& List);
    // Adds the components that this one frees with itself beyond those it owns (a control: the
    // controls placed on it; a chart: the series it shows), so that they are marked as going
    // with it.
    virtual void AddGoing(std::vector<TComponent*>& List) { (void)List; }
    // Called once this component and everything that goes with it are marked as being freed,
    // before any of them is: a component that must decide something while the rest still
    // answers (a link that waits for its window again) does so here. It may run handlers.
    virtual void NoteGoing() {}
    virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName);
    virtual void ValidateInsert(TComponent* AComponent) { (void)AComponent; }
    virtual void ValidateContainer(TComponent* AComponent) { (void)AComponent; }
    void ChangeName(const String& NewName);
    virtual void Updating() { ComponentState.Include(csUpdating); }
    virtual void Updated() { ComponentState.Exclude(csUpdating); }
    void SetAncestor(bool Value);
    void SetInline(bool Value);

private:
    friend class TReader;
    friend void NotifyComponent(TComponent* Target, TComponent* AComponent, TOperation Operation);
    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    void TellOwned(TComponent* AComponent, TOperation Operation);
    void SortOutHearers(TComponent* Inserted);
    void AddHearer(TComponent* AComponent);
    void RenumberOwned();
    // Marks this component and what goes with it (Destroying) as being freed, and adds each
    // one it marks to Going, each before what goes with it.
    void MarkGoing(std::vector<TComponent*>& Going);

    // Whether this component, among its owner's, hears every notification (hdAll), only those
    // of components it watches (hdWatched), or has not been sorted out yet (hdUnknown: its
    // class is known only once it is fully made).
    enum THearing : std::uint8_t { hdUnknown, hdAll, hdWatched };

    TComponent* FOwner = nullptr;
    String FName;
    std::vector<TComponent*> FComponents;
    // The components told when this one goes, that tell it when they go: in the order they
    // asked, the last told first.
    ZelClassesPrivate::TIndexedList<TComponent> FFreeNotifies;
    // The owned components that hear every notification or are not sorted out yet, in the
    // order of FComponents; FUnknownHearers of them are not sorted out.
    std::vector<TComponent*> FHearers;
    std::size_t FUnknownHearers = 0;
    // The named owned components by their name in upper case, for FindComponent.
    std::unordered_map<String, std::vector<TComponent*>> FNames;
    // This component's place among its owner's: larger for a later one.
    std::uint64_t FOrderKey = 0;
    std::uint64_t FLastOrderKey = 0;
    THearing FHearing = hdUnknown;
    bool FDestroyStarted = false;
    bool FGone = false;
};

// Calls Target's protected Notification (for code outside the component hierarchy).
void NotifyComponent(TComponent* Target, TComponent* AComponent, TOperation Operation);
// True when Name is a valid identifier (letter or underscore, then letters, digits, underscores).
bool IsValidIdent(const String& Ident);

// ---- Collections ---------------------------------------------------------------------------------
class TCollection;
using TCollectionItemClass = TClass;

ZEL_ENUM(TCollectionNotification, cnAdded, cnExtracting, cnDeleting)

class TCollectionItem : public TPersistent {
    ZEL_CLASS(TCollectionItem, TPersistent)
public:
    explicit TCollectionItem(TCollection* ACollection);
    // Leaves its collection.
    ~TCollectionItem() override;

    TCollection* Collection() const { return FCollection; }
    TCollection* GetCollection() const { return FCollection; }
    virtual void SetCollection(TCollection* Value);
    Integer ID() const { return FID; }
    Integer GetIndex() const;
    Integer Index() const { return GetIndex(); }
    // Moves the item within its collection.
    virtual void SetIndex(Integer Value);
    virtual String GetDisplayName();
    virtual void SetDisplayName(const String& Value);
    String DisplayName() { return GetDisplayName(); }
    String GetNamePath() override;
    TPersistent* GetOwner() override;

protected:
    // Tells the collection that this item (or, with AllItems, the whole collection) changed.
    void Changed(bool AllItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    Integer FID = 0;
};

class TCollection : public TPersistent {
    ZEL_CLASS(TCollection, TPersistent)
public:
    explicit TCollection(TCollectionItemClass AItemClass);
    // Frees its items.
    ~TCollection() override;

    TCollectionItemClass ItemClass() const { return FItemClass; }
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    // The item at Index; EListError "List index out of bounds (%d)" when outside.
    TCollectionItem* Items(Integer Index) const;
    TCollectionItem* GetItem(Integer Index) const { return Items(Index); }
    // Items[Index] := Value copies Value into the existing item.
    void SetItem(Integer Index, TCollectionItem* Value);
    TCollectionItem* Add();
    TCollectionItem* Insert(Integer Index);
    void Delete(Integer Index);
    void Clear();
    TCollectionItem* FindItemID(Integer ID) const;
    void Exchange(Integer Index1, Integer Index2);

    void BeginUpdate();
    void EndUpdate();
    Integer UpdateCount() const { return FUpdateCount; }

    // Copies the items of another collection (same item classes, each item by Assign).
    void Assign(TPersistent* Source) override;
    String GetNamePath() override;
    TPersistent* GetOwner() override { return nullptr; }

    // Called with the changed item, or null when the whole collection changed; not while an
    // update is open (EndUpdate then calls it once with null).
    virtual void Update(TCollectionItem* Item) { (void)Item; }

protected:
    void Changed();
    virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) { (void)Item, (void)Action; }
    virtual void Added(TCollectionItem* Item) { (void)Item; }
    virtual void Deleting(TCollectionItem* Item) { (void)Item; }
    // The property name of this collection in its owner ("Items"), for GetNamePath.
    String FPropName;

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* Item);
    void RemoveItem(TCollectionItem* Item);

    TCollectionItemClass FItemClass;
    std::vector<TCollectionItem*> FItems;
    Integer FUpdateCount = 0;
    Integer FNextID = 0;
};

// A collection that knows its owner (for GetNamePath and streaming).
class TOwnedCollection : public TCollection {
    ZEL_CLASS(TOwnedCollection, TCollection)
public:
    TOwnedCollection(TPersistent* AOwner, TCollectionItemClass AItemClass);
    TPersistent* GetOwner() override { return FOwner; }

private:
    TPersistent* FOwner;
};

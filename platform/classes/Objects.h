#pragma once
// The root of the class hierarchy: TObject with class references, virtual construction and
// class tests; small sets over enumerations; the exception classes of the class library;
// the class registry used by component streaming.
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/System.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

class TObject;
class TComponent;
class TCollection;
struct TClassInfo;
struct TPropInfo;
struct TMethodEntry;
template <class T> class TPublisher;

// A class reference: a pointer to the class's info record (null means "no class").
using TClass = const TClassInfo*;

// ---- Exceptions of the class library ---------------------------------------------------------
#define ZEL_DECLARE_EXCEPTION(Name, Base)                                                          \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
    };

ZEL_DECLARE_EXCEPTION(EListError, Exception)
ZEL_DECLARE_EXCEPTION(EStringListError, Exception)
ZEL_DECLARE_EXCEPTION(EStreamError, Exception)
ZEL_DECLARE_EXCEPTION(EFileStreamError, EStreamError)
ZEL_DECLARE_EXCEPTION(EFCreateError, EFileStreamError)
ZEL_DECLARE_EXCEPTION(EFOpenError, EFileStreamError)
ZEL_DECLARE_EXCEPTION(EFilerError, EStreamError)
ZEL_DECLARE_EXCEPTION(EReadError, EFilerError)
ZEL_DECLARE_EXCEPTION(EWriteError, EFilerError)
ZEL_DECLARE_EXCEPTION(EClassNotFound, EFilerError)
ZEL_DECLARE_EXCEPTION(EMethodNotFound, EFilerError)
ZEL_DECLARE_EXCEPTION(EInvalidImage, EFilerError)
ZEL_DECLARE_EXCEPTION(EResNotFound, Exception)
ZEL_DECLARE_EXCEPTION(EComponentError, Exception)
ZEL_DECLARE_EXCEPTION(EParserError, Exception)
ZEL_DECLARE_EXCEPTION(EPropertyError, Exception)
ZEL_DECLARE_EXCEPTION(EPropertyConvertError, Exception)

// ---- Class info --------------------------------------------------------------------------------
// Per-class record: name, parent, factory for virtual construction and the published
// property and method tables (built on first use from the class's own Publish function).
struct TClassInfo {
    // Factory: for a component the argument is its owner (TComponent*), for a collection item
    // its collection (TCollection*); other classes ignore it. Null for abstract classes.
    using TFactory = TObject* (*)(void* Arg);
    using TPublishProc = void (*)(TClassInfo& Info);

    const char* Name = "";
    TClass Parent = nullptr;
    TFactory Factory = nullptr;
    TPublishProc PublishProc = nullptr;
    // Kind of constructor argument the factory expects.
    enum TCtorKind { ckNone, ckOwner, ckCollection, ckDefault } CtorKind = ckNone;

    // Published tables of this class only (the parent's are searched after them).
    mutable std::vector<std::unique_ptr<TPropInfo>> OwnProps;
    mutable std::vector<std::unique_ptr<TMethodEntry>> OwnMethods;
    mutable bool Published = false;

    // How the Notification of a component class treats what it is told: the class does not
    // declare one (nkInherited), declares one that reacts only to components that list it
    // among their watchers (nkWatched, see TComponent::AddWatchers), or one that may react
    // to anything (nkAny).
    enum TNotificationKind { nkInherited, nkWatched, nkAny };
    // The C++ class the info was made for: an object whose class declares no ZEL_CLASS
    // reports its parent's info, and is told apart by its type.
    const std::type_info* Type = nullptr;
    // Whether neither this class nor a parent declares a Notification that may react to
    // anything (see TComponent's delivery of notifications to its owned components).
    bool WatchedNotifications = true;

    TClassInfo(const char* AName, TClass AParent, TFactory AFactory, TCtorKind AKind,
               TPublishProc APublish, const std::type_info* AType = nullptr,
               TNotificationKind ANotification = nkInherited);
    ~TClassInfo();
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const String ClassName() const { return Name; }
    bool InheritsFrom(TClass AClass) const;
    // Builds the published tables of this class and its parents when not yet done.
    void EnsurePublished() const;
};

namespace ZelClassesDetail {
template <class T> TObject* Factory(void* Arg);
template <class T> constexpr TClassInfo::TCtorKind CtorKind();
template <class T> constexpr TClassInfo::TPublishProc PublishProcOf();
template <class M> struct TMemberClass;
template <class C, class R, class... A> struct TMemberClass<R (C::*)(A...)> {
    using Type = C;
};
template <class C, class R, class... A> struct TMemberClass<R (C::*)(A...) noexcept> {
    using Type = C;
};
// Whether C declares its own class info (ZEL_CLASS), not only inherits one.
template <class C> constexpr bool HasOwnClassInfo() {
    if constexpr (requires { typename C::ZelDeclaredClass; })
        return std::is_same_v<typename C::ZelDeclaredClass, C>;
    else
        return false;
}
// Reaches C's protected Notification to learn which class declared the one C uses: whether a
// class info describes it (or C has none).
template <class C> struct TNotificationProbe : C {
    static constexpr bool Described() {
        if constexpr (requires { &TNotificationProbe::Notification; })
            return HasOwnClassInfo<
                typename TMemberClass<decltype(&TNotificationProbe::Notification)>::Type>();
        else
            return true;
    }
};
} // namespace ZelClassesDetail

// Declares the class info of a class: put ZEL_CLASS(TMyClass, TParent) first in the body.
// It gives the static StaticClass() (the class reference), the virtual ClassType() and the
// alias `inherited` for the parent. A class publishes properties by declaring
//     static void Publish(TPublisher<TMyClass>& P);
// which runs once, the first time the property table of the class is needed.
#define ZEL_CLASS(T, P)                                                                            \
public:                                                                                            \
    using inherited = P;                                                                           \
    static TClass StaticClass() {                                                                  \
        static const TClassInfo Info(#T, P::StaticClass(), ZelClassesDetail::Factory<T>,           \
                                     ZelClassesDetail::CtorKind<T>(),                              \
                                     ZelClassesDetail::PublishProcOf<T>(), &typeid(T),             \
                                     ZelNotificationKind());                                       \
        return &Info;                                                                              \
    }                                                                                              \
    /* Names the class that declared this info: a class without ZEL_CLASS is told apart by it. */ \
    using ZelDeclaredClass = T;                                                                    \
    /* Whether T declares a Notification of its own, and whether it marks it as reacting only */  \
    /* to watched components (using WatchedNotificationClass = T). A Notification that a class */ \
    /* without ZEL_CLASS declares (between T and the class of P's info) is not described by */    \
    /* any info: T is then taken as one that may react to anything. */                             \
    template <class Self = T> static constexpr TClassInfo::TNotificationKind ZelNotificationKind() { \
        if constexpr (requires { &Self::Notification; }) {                                         \
            using Declaring =                                                                      \
                typename ZelClassesDetail::TMemberClass<decltype(&Self::Notification)>::Type;      \
            if constexpr (std::is_same_v<Declaring, Self>) {                                       \
                if constexpr (!ZelClassesDetail::TNotificationProbe<P>::Described())               \
                    return TClassInfo::nkAny;                                                      \
                if constexpr (requires { typename Self::WatchedNotificationClass; })               \
                    if constexpr (std::is_same_v<typename Self::WatchedNotificationClass, Self>)   \
                        return TClassInfo::nkWatched;                                              \
                return TClassInfo::nkAny;                                                          \
            } else if constexpr (!ZelClassesDetail::HasOwnClassInfo<Declaring>()) {               \
                return TClassInfo::nkAny;                                                          \
            }                                                                                      \
        }                                                                                          \
        return TClassInfo::nkInherited;                                                            \
    }                                                                                              \
    TClass ClassType() const override { return StaticClass(); }                                    \
                                                                                                   \
private:

class TObject {
public:
    TObject() = default;
    virtual ~TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;

    static TClass StaticClass();
    virtual TClass ClassType() const { return StaticClass(); }
    String ClassName() const;
    bool InheritsFrom(TClass AClass) const;
    // The "is" test of the language: this object's class is AClass or a descendant.
    bool Is(TClass AClass) const { return InheritsFrom(AClass); }
    // Runs before the destructors, while the whole object still exists: a component tells
    // its owner and the components that asked for free notification that it goes.
    virtual void BeforeDestruction() {}
    // Destroys the object: BeforeDestruction, then delete. Never call on a null pointer; use
    // FreeAndNil, which accepts one.
    void Free() {
        BeforeDestruction();
        delete this;
    }
};

template <class T> inline void FreeAndNil(T*& Obj) {
    T* Tmp = Obj;
    Obj = nullptr;
    if constexpr (std::is_base_of_v<TObject, T>) {
        if (Tmp) Tmp->Free();
    } else
        delete Tmp;
}

// ---- Virtual construction ------------------------------------------------------------------------
// Creates an instance of AClass. Components take Arg as owner, collection items as collection.
// Raises EClassNotFound for a null class and EComponentError for an abstract one.
TObject* CreateInstance(TClass AClass, void* Arg = nullptr);
TComponent* CreateComponent(TClass AClass, TComponent* AOwner);

// ---- Class registry (component streaming finds classes by name) --------------------------------
void RegisterClass(TClass AClass);
void RegisterClasses(std::initializer_list<TClass> AClasses);
void UnRegisterClass(TClass AClass);
void UnRegisterClasses(std::initializer_list<TClass> AClasses);
// Class registered under the name (any letter case), or null.
TClass GetClass(const String& AClassName);
// Like GetClass, raising EClassNotFound "Class %s not found" when there is none.
TClass FindClass(const String& AClassName);
// Every registered class, in the order of registration: the classes a layout may name.
std::vector<TClass> RegisteredClasses();
// Class groups: only one group is used; these keep the calls of units that organise them.
void StartClassGroup(TClass AClass);
void ActivateClassGroup(TClass AClass);
void GroupDescendentsWith(TClass AClass, TClass AClassGroup);

// Typed casts of the "as" operator: raises EInvalidCast when the object is of another class.
ZEL_DECLARE_EXCEPTION(EInvalidCast, Exception)
template <class T> T* As(TObject* Obj) {
    if (Obj == nullptr) return nullptr;
    if (T* R = dynamic_cast<T*>(Obj)) return R;
    throw EInvalidCast("Invalid class typecast");
}

// ---- Sets over enumerations ----------------------------------------------------------------------
// A set of up to 64 elements of an enumeration whose values start at 0 (the language's
// "set of"). Its ordinal value (for streaming) is the bit mask.
template <class E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> Items) {
        for (E I : Items) FBits |= Bit(I);
    }
    static constexpr TSet FromMask(uint64_t Mask) {
        TSet S;
        S.FBits = Mask;
        return S;
    }
    constexpr uint64_t Mask() const { return FBits; }
    constexpr bool Contains(E I) const { return (FBits & Bit(I)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet& Include(E I) {
        FBits |= Bit(I);
        return *this;
    }
    constexpr TSet& Exclude(E I) {
        FBits &= ~Bit(I);
        return *this;
    }
    constexpr TSet operator+(TSet O) const { return FromMask(FBits | O.FBits); }
    constexpr TSet operator-(TSet O) const { return FromMask(FBits & ~O.FBits); }
    constexpr TSet operator*(TSet O) const { return FromMask(FBits & O.FBits); }
    constexpr TSet operator+(E I) const { return FromMask(FBits | Bit(I)); }
    constexpr TSet operator-(E I) const { return FromMask(FBits & ~Bit(I)); }
    constexpr TSet& operator+=(TSet O) {
        FBits |= O.FBits;
        return *this;
    }
    constexpr TSet& operator-=(TSet O) {
        FBits &= ~O.FBits;
        return *this;
    }
    constexpr TSet& operator+=(E I) { return Include(I); }
    constexpr TSet& operator-=(E I) { return Exclude(I); }
    constexpr bool operator==(const TSet&) const = default;
    // Subset test (the language's <=).
    constexpr bool operator<=(TSet O) const { return (FBits & ~O.FBits) == 0; }

private:
    static constexpr uint64_t Bit(E I) { return uint64_t(1) << static_cast<unsigned>(I); }
    uint64_t FBits = 0;
};

// ---- Implementation details of ZEL_CLASS -------------------------------------------------------
namespace ZelClassesDetail {
template <class T> constexpr TClassInfo::TCtorKind CtorKind() {
    if constexpr (std::is_abstract_v<T>)
        return TClassInfo::ckNone;
    else if constexpr (std::is_constructible_v<T, TComponent*>)
        return TClassInfo::ckOwner;
    else if constexpr (std::is_constructible_v<T, TCollection*>)
        return TClassInfo::ckCollection;
    else if constexpr (std::is_default_constructible_v<T>)
        return TClassInfo::ckDefault;
    else
        return TClassInfo::ckNone;
}

template <class T> TObject* Factory(void* Arg) {
    if constexpr (CtorKind<T>() == TClassInfo::ckOwner)
        return new T(static_cast<TComponent*>(Arg));
    else if constexpr (CtorKind<T>() == TClassInfo::ckCollection)
        return new T(static_cast<TCollection*>(Arg));
    else if constexpr (CtorKind<T>() == TClassInfo::ckDefault) {
        (void)Arg;
        return new T();
    } else {
        (void)Arg;
        return nullptr;
    }
}

// Runs T::Publish when T declares its own (an inherited one takes another publisher type).
template <class T> void PublishThunk(TClassInfo& Info);
template <class T> constexpr TClassInfo::TPublishProc PublishProcOf() {
    if constexpr (requires { static_cast<void (*)(TPublisher<T>&)>(&T::Publish); })
        return &PublishThunk<T>;
    else
        return nullptr;
}
} // namespace ZelClassesDetail

// The published-property tables complete the class info.
#include "platform/classes/TypInfo.h"

#pragma once
// Published-property reflection: per class a table of properties (name, kind, accessors,
// default, stored rule, enumeration names) and of methods that layouts may bind events to.
// The form reader and writer, the chart streams and the property editors use it.
// Included by Objects.h; include "platform/classes/Classes.h".
#include "platform/classes/Event.h"
#include "platform/classes/Objects.h"

#include <functional>
#include <typeinfo>
#include <vector>

enum TTypeKind {
    tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod,
    tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray
};
enum TFloatType { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

struct TTypeInfo {
    TTypeKind Kind = tkUnknown;
    String Name;
    // Enumerations (Boolean included): the value names, value 0 first.
    std::vector<String> EnumNames;
    // Sets: the element enumeration.
    const TTypeInfo* CompType = nullptr;
    TFloatType FloatType = ftDouble;
    // Classes: the property's declared class.
    TClass ClassType = nullptr;
    // Methods: identifies the event type (typeid of Event<Sig>).
    const std::type_info* MethodSig = nullptr;
};
using PTypeInfo = const TTypeInfo*;

// Marks an ordinal property without a default: it is always stored.
constexpr Int64 NoDefault = INT64_MIN;

struct TPropInfo {
    String Name;
    PTypeInfo PropType = nullptr;
    TClass OwnerClass = nullptr;

    std::function<Int64(TObject*)> GetOrd;
    std::function<void(TObject*, Int64)> SetOrd;
    std::function<Extended(TObject*)> GetFloat;
    std::function<void(TObject*, Extended)> SetFloat;
    std::function<String(TObject*)> GetStr;
    std::function<void(TObject*, const String&)> SetStr;
    std::function<TObject*(TObject*)> GetObj;
    std::function<void(TObject*, TObject*)> SetObj;
    std::function<TMethod(TObject*)> GetMeth;
    std::function<void(TObject*, const TMethod&)> SetMeth;

    // Ordinal default (NoDefault: always stored); floats use DefaultFloat (0 unless set).
    Int64 DefaultValue = NoDefault;
    Extended DefaultFloat = 0;
    bool StoredConst = true;
    std::function<bool(TObject*)> StoredProc;

    bool Writable() const { return SetOrd || SetFloat || SetStr || SetObj || SetMeth; }

    // Builder calls used inside a class's Publish function.
    TPropInfo& Default(Int64 V) {
        DefaultValue = V;
        DefaultFloat = static_cast<Extended>(V);
        return *this;
    }
    TPropInfo& DefaultF(Extended V) {
        DefaultFloat = V;
        return *this;
    }
    TPropInfo& Stored(bool V) {
        StoredConst = V;
        StoredProc = nullptr;
        return *this;
    }
    // A stored rule: a member function of the class returning bool, or a callable(T*).
    template <class T, class F> TPropInfo& StoredBy(F Fn) {
        StoredProc = [Fn](TObject* O) { return static_cast<bool>(std::invoke(Fn, static_cast<T*>(O))); };
        return *this;
    }
};
using PPropInfo = const TPropInfo*;

// A published method that layouts bind events to by name.
struct TMethodEntry {
    String Name;
    TMethodCode Code = nullptr;
    const std::type_info* Sig = nullptr;
    // The object pointer the method's code expects, from the object as TObject.
    void* (*Self)(TObject* Obj) = nullptr;
    // The method pointer of this method bound to Obj.
    TMethod Bind(TObject* Obj) const { return TMethod{Code, Self ? Self(Obj) : static_cast<void*>(Obj), Obj}; }
};

// ---- Type infos of the basic types -----------------------------------------------------------
PTypeInfo TypeInfoInteger();
PTypeInfo TypeInfoInt64();
PTypeInfo TypeInfoChar();
PTypeInfo TypeInfoBoolean();
PTypeInfo TypeInfoSingle();
PTypeInfo TypeInfoDouble();
PTypeInfo TypeInfoExtended();
PTypeInfo TypeInfoString();
// A named integer type (such as "TColor"), the same record for the same name.
PTypeInfo NamedIntegerTypeInfo(const char* Name);
// An enumeration type from its name and its value names separated by commas.
TTypeInfo MakeEnumTypeInfo(const char* Name, const char* CommaNames);
TTypeInfo MakeSetTypeInfo(const char* Name, PTypeInfo Element);

// Declares the type info of an enumeration whose values run 0, 1, 2...:
//     enum TPenStyle { psSolid, psDash };  ZEL_ENUM_INFO(TPenStyle, psSolid, psDash)
#define ZEL_ENUM_INFO(E, ...)                                                                      \
    inline PTypeInfo ZelTypeInfo(E*) {                                                             \
        static const TTypeInfo Info = MakeEnumTypeInfo(#E, #__VA_ARGS__);                          \
        return &Info;                                                                              \
    }
// Declares an enumeration together with its type info.
#define ZEL_ENUM(E, ...)                                                                           \
    enum E { __VA_ARGS__ };                                                                        \
    ZEL_ENUM_INFO(E, __VA_ARGS__)

template <class Sig> PTypeInfo MethodTypeInfo() {
    static const TTypeInfo Info{tkMethod, "TMethod", {}, nullptr, ftDouble, nullptr, &typeid(Event<Sig>)};
    return &Info;
}
template <class C> PTypeInfo ClassTypeInfo() {
    static const TTypeInfo Info{tkClass, C::StaticClass()->Name, {}, nullptr, ftDouble, C::StaticClass(), nullptr};
    return &Info;
}
template <class E> PTypeInfo SetTypeInfo() {
    static const TTypeInfo Info = MakeSetTypeInfo("", ZelTypeInfo(static_cast<E*>(nullptr)));
    return &Info;
}

namespace ZelTypInfoDetail {
template <class T> struct IsSet : std::false_type {};
template <class E> struct IsSet<TSet<E>> : std::true_type {
    using Element = E;
};
template <class T> struct IsEvent : std::false_type {};
template <class Sig> struct IsEvent<Event<Sig>> : std::true_type {};
} // namespace ZelTypInfoDetail

// The type info of a C++ type used by a published property.
template <class V> PTypeInfo TypeInfoOf() {
    using namespace ZelTypInfoDetail;
    if constexpr (std::is_same_v<V, bool>)
        return TypeInfoBoolean();
    else if constexpr (std::is_enum_v<V>)
        return ZelTypeInfo(static_cast<V*>(nullptr));
    else if constexpr (std::is_same_v<V, char>)
        return TypeInfoChar();
    else if constexpr (std::is_same_v<V, Int64> || std::is_same_v<V, uint64_t>)
        return TypeInfoInt64();
    else if constexpr (std::is_integral_v<V>)
        return TypeInfoInteger();
    else if constexpr (std::is_same_v<V, float>)
        return TypeInfoSingle();
    else if constexpr (std::is_same_v<V, double>)
        return TypeInfoDouble();
    else if constexpr (std::is_same_v<V, long double>)
        return TypeInfoExtended();
    else if constexpr (std::is_same_v<V, String>)
        return TypeInfoString();
    else if constexpr (IsSet<V>::value)
        return SetTypeInfo<typename IsSet<V>::Element>();
    else if constexpr (IsEvent<V>::value)
        return MethodTypeInfo<typename V::Signature>();
    else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<TObject, std::remove_pointer_t<V>>)
        return ClassTypeInfo<std::remove_pointer_t<V>>();
    else
        static_assert(sizeof(V) == 0, "type cannot be published");
}

// Raised when a published property is given a value of the wrong kind or class.
[[noreturn]] void RaiseInvalidPropertyValue();

// Adds the published properties and methods of class T; passed to T::Publish.
template <class T> class TPublisher {
public:
    explicit TPublisher(TClassInfo& AInfo) : FInfo(AInfo) {}

    // A property read by Get and written by Set. Get and Set may be member functions, data
    // members or callables taking T*; Set may be omitted (nullptr) for a read-only property
    // (a sub-object whose own properties are streamed). Type overrides the type info, e.g. for
    // integer types whose values have names (colours).
    template <class G, class S = std::nullptr_t>
    TPropInfo& Property(const char* Name, G Get, S Set = nullptr, PTypeInfo Type = nullptr) {
        using V = std::decay_t<std::invoke_result_t<G, T*>>;
        auto P = std::make_unique<TPropInfo>();
        P->Name = Name;
        P->PropType = Type ? Type : TypeInfoOf<V>();
        P->OwnerClass = &FInfo;
        constexpr bool HasSet = !std::is_same_v<S, std::nullptr_t>;
        using namespace ZelTypInfoDetail;
        if constexpr (IsSet<V>::value) {
            P->GetOrd = [Get](TObject* O) { return static_cast<Int64>(std::invoke(Get, Self(O)).Mask()); };
            if constexpr (HasSet)
                P->SetOrd = [Set](TObject* O, Int64 X) { Assign(Set, Self(O), V::FromMask(static_cast<uint64_t>(X))); };
        } else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>) {
            P->GetOrd = [Get](TObject* O) { return static_cast<Int64>(std::invoke(Get, Self(O))); };
            if constexpr (HasSet)
                P->SetOrd = [Set](TObject* O, Int64 X) { Assign(Set, Self(O), static_cast<V>(X)); };
        } else if constexpr (std::is_floating_point_v<V>) {
            P->GetFloat = [Get](TObject* O) { return static_cast<Extended>(std::invoke(Get, Self(O))); };
            if constexpr (HasSet)
                P->SetFloat = [Set](TObject* O, Extended X) { Assign(Set, Self(O), static_cast<V>(X)); };
        } else if constexpr (std::is_same_v<V, String>) {
            P->GetStr = [Get](TObject* O) { return String(std::invoke(Get, Self(O))); };
            if constexpr (HasSet)
                P->SetStr = [Set](TObject* O, const String& X) { Assign(Set, Self(O), X); };
        } else if constexpr (IsEvent<V>::value) {
            P->GetMeth = [Get](TObject* O) { return std::invoke(Get, Self(O)).GetMethod(); };
            if constexpr (HasSet)
                P->SetMeth = [Set](TObject* O, const TMethod& M) {
                    V E;
                    E.SetMethod(M);
                    Assign(Set, Self(O), E);
                };
        } else if constexpr (std::is_pointer_v<V>) {
            using C = std::remove_pointer_t<V>;
            P->GetObj = [Get](TObject* O) { return static_cast<TObject*>(std::invoke(Get, Self(O))); };
            if constexpr (HasSet)
                P->SetObj = [Set](TObject* O, TObject* X) {
                    C* Typed = dynamic_cast<C*>(X);
                    if (X != nullptr && Typed == nullptr) RaiseInvalidPropertyValue();
                    Assign(Set, Self(O), Typed);
                };
        }
        FInfo.OwnProps.push_back(std::move(P));
        return *FInfo.OwnProps.back();
    }

    // A published method that layouts may bind events to: P.Method<&TForm1::Button1Click>("Button1Click")
    template <auto M> void Method(const char* Name) {
        using Sig = typename ZelEventDetail::MemberOf<decltype(M)>::Sig;
        auto E = std::make_unique<TMethodEntry>();
        E->Name = Name;
        E->Code = reinterpret_cast<TMethodCode>(&Event<Sig>::template Thunk<M>);
        E->Sig = &typeid(Event<Sig>);
        E->Self = [](TObject* Obj) -> void* {
            using Cls = typename ZelEventDetail::MemberOf<decltype(M)>::Class;
            return static_cast<void*>(dynamic_cast<Cls*>(Obj));
        };
        FInfo.OwnMethods.push_back(std::move(E));
    }

    TClassInfo& Info() { return FInfo; }

private:
    static T* Self(TObject* O) { return static_cast<T*>(O); }
    template <class S, class X> static void Assign(S Set, T* Obj, X&& Value) {
        if constexpr (std::is_member_object_pointer_v<S>)
            Obj->*Set = std::forward<X>(Value);
        else
            std::invoke(Set, Obj, std::forward<X>(Value));
    }
    TClassInfo& FInfo;
};

namespace ZelClassesDetail {
template <class T> void PublishThunk(TClassInfo& Info) {
    TPublisher<T> P(Info);
    T::Publish(P);
}
} // namespace ZelClassesDetail

// Registers the published methods by name: ZEL_PUBLISH_METHOD(P, TForm1, Button1Click);
#define ZEL_PUBLISH_METHOD(P, T, M) (P).template Method<&T::M>(#M)

// ---- Lookup and access -------------------------------------------------------------------------
// Published properties of a class (its ancestors' first), or null / empty when none.
std::vector<PPropInfo> GetPropList(TClass AClass);
PPropInfo GetPropInfo(TClass AClass, const String& PropName);
PPropInfo GetPropInfo(const TObject* Instance, const String& PropName);
bool IsPublishedProp(const TObject* Instance, const String& PropName);
bool PropIsType(const TObject* Instance, const String& PropName, TTypeKind Kind);
bool IsStoredProp(TObject* Instance, PPropInfo PropInfo);
// True when the property holds its default (ordinal default, 0.0 / default float, empty
// string, unassigned event, null object).
bool IsDefaultPropValue(TObject* Instance, PPropInfo PropInfo);

// The accessors raise EPropertyError "Unknown property: %s" for a name the class does not
// publish and EPropertyConvertError for a property of another kind or a read-only one.
Int64 GetOrdProp(TObject* Instance, PPropInfo PropInfo);
Int64 GetOrdProp(TObject* Instance, const String& PropName);
void SetOrdProp(TObject* Instance, PPropInfo PropInfo, Int64 Value);
void SetOrdProp(TObject* Instance, const String& PropName, Int64 Value);
Int64 GetInt64Prop(TObject* Instance, const String& PropName);
void SetInt64Prop(TObject* Instance, const String& PropName, Int64 Value);
String GetEnumProp(TObject* Instance, const String& PropName);
void SetEnumProp(TObject* Instance, const String& PropName, const String& Value);
// Sets as text: element names separated by commas, optionally in brackets.
String GetSetProp(TObject* Instance, const String& PropName, bool Brackets = false);
void SetSetProp(TObject* Instance, const String& PropName, const String& Value);
Extended GetFloatProp(TObject* Instance, PPropInfo PropInfo);
Extended GetFloatProp(TObject* Instance, const String& PropName);
void SetFloatProp(TObject* Instance, PPropInfo PropInfo, Extended Value);
void SetFloatProp(TObject* Instance, const String& PropName, Extended Value);
String GetStrProp(TObject* Instance, PPropInfo PropInfo);
String GetStrProp(TObject* Instance, const String& PropName);
void SetStrProp(TObject* Instance, PPropInfo PropInfo, const String& Value);
void SetStrProp(TObject* Instance, const String& PropName, const String& Value);
TObject* GetObjectProp(TObject* Instance, PPropInfo PropInfo);
TObject* GetObjectProp(TObject* Instance, const String& PropName);
void SetObjectProp(TObject* Instance, PPropInfo PropInfo, TObject* Value);
void SetObjectProp(TObject* Instance, const String& PropName, TObject* Value);
TMethod GetMethodProp(TObject* Instance, PPropInfo PropInfo);
TMethod GetMethodProp(TObject* Instance, const String& PropName);
void SetMethodProp(TObject* Instance, PPropInfo PropInfo, const TMethod& Value);
void SetMethodProp(TObject* Instance, const String& PropName, const TMethod& Value);
// Binds the event property to the published method MethodName of Root's class (raises
// EMethodNotFound "Method '%s' not found" or EPropertyConvertError when the signature differs).
void SetMethodProp(TObject* Instance, const String& PropName, TObject* Root, const String& MethodName);

// Published methods: lookup by name in Root's class and its ancestors, and the name of a
// method pointer bound to Root (empty when it is none of Root's published methods).
const TMethodEntry* FindPublishedMethod(TClass AClass, const String& Name);
String MethodName(const TObject* Root, const TMethod& Method);

// Enumeration names: GetEnumName gives "" for a value out of range; GetEnumValue gives -1 for
// an unknown name (any letter case).
String GetEnumName(PTypeInfo TypeInfo, Integer Value);
Integer GetEnumValue(PTypeInfo TypeInfo, const String& Name);

// ---- Named integer constants (colours, cursors) ----------------------------------------------
using TIdentToInt = std::function<bool(const String& Ident, Integer& Int)>;
using TIntToIdent = std::function<bool(Integer Int, String& Ident)>;
struct TIdentMapEntry {
    Integer Value;
    const char* Name;
};
// The graphics layer registers the names of colours here; streaming writes and reads them.
void RegisterIntegerConsts(PTypeInfo IntegerType, TIdentToInt IdentToIntFn, TIntToIdent IntToIdentFn);
void UnRegisterIntegerConsts(PTypeInfo IntegerType);
TIdentToInt FindIdentToInt(PTypeInfo IntegerType);
TIntToIdent FindIntToIdent(PTypeInfo IntegerType);
bool IdentToInt(const String& Ident, Integer& Int, const TIdentMapEntry* Map, size_t Count);
bool IntToIdent(Integer Int, String& Ident, const TIdentMapEntry* Map, size_t Count);

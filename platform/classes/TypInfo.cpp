// Published-property tables: type infos, lookup by name, typed access, enumeration names and
// the named integer constants (colours) used by streaming.
#include "platform/classes/Classes.h"
#include "platform/classes/private/Fmt.h"

#include <map>

using namespace ZelClassesPrivate;

namespace {
// FloatType matters only for tkFloat; other kinds keep the ftDouble default.
TTypeInfo Simple(TTypeKind Kind, const char* Name, TFloatType FT = ftDouble) {
    TTypeInfo T;
    T.Kind = Kind;
    T.Name = Name;
    T.FloatType = FT;
    return T;
}

// Trims only space, tab, CR and LF; text made of these alone becomes empty.
String Trimmed(const String& S) {
    size_t B = S.find_first_not_of(" \t\r\n");
    if (B == String::npos) return String();
    size_t E = S.find_last_not_of(" \t\r\n");
    return S.substr(B, E - B + 1);
}

[[noreturn]] void UnknownProperty(const String& Name) { throw EPropertyError(Fmt("Unknown property: %s", Name.c_str())); }

[[noreturn]] void WrongKind(PPropInfo P) {
    throw EPropertyConvertError(Fmt("Invalid property type: %s", P->Name.c_str()));
}

// Lookup for the name-based accessors: an unknown name throws EPropertyError instead of returning
// null.
PPropInfo Need(TObject* Instance, const String& Name) {
    PPropInfo P = GetPropInfo(Instance, Name);
    if (P == nullptr) UnknownProperty(Name);
    return P;
}
} // namespace

// Each type info is a function-local static, so every call returns the same pointer; pointers can
// then serve as identities, as the IntConsts map keyed by PTypeInfo does.
PTypeInfo TypeInfoInteger() {
    static const TTypeInfo T = Simple(tkInteger, "Integer");
    return &T;
}
PTypeInfo TypeInfoInt64() {
    static const TTypeInfo T = Simple(tkInt64, "Int64");
    return &T;
}
PTypeInfo TypeInfoChar() {
    static const TTypeInfo T = Simple(tkChar, "Char");
    return &T;
}
PTypeInfo TypeInfoBoolean() {
    static const TTypeInfo T = MakeEnumTypeInfo("Boolean", "False, True");
    return &T;
}
PTypeInfo TypeInfoSingle() {
    static const TTypeInfo T = Simple(tkFloat, "Single", ftSingle);
    return &T;
}
PTypeInfo TypeInfoDouble() {
    static const TTypeInfo T = Simple(tkFloat, "Double", ftDouble);
    return &T;
}
PTypeInfo TypeInfoExtended() {
    static const TTypeInfo T = Simple(tkFloat, "Extended", ftExtended);
    return &T;
}
PTypeInfo TypeInfoString() {
    static const TTypeInfo T = Simple(tkLString, "String");
    return &T;
}

// Keyed by the upper-cased name, so names that differ only in case share one info and one pointer,
// and the first caller's spelling is kept.
PTypeInfo NamedIntegerTypeInfo(const char* Name) {
    static std::map<String, std::unique_ptr<TTypeInfo>> Types;
    auto& Slot = Types[UpperName(Name)];
    if (!Slot) Slot = std::make_unique<TTypeInfo>(Simple(tkInteger, Name));
    return Slot.get();
}

// Items are split at commas and trimmed, and empty items are dropped; their order gives the
// ordinals, so "False, True" makes False 0 and True 1. Scanning while Start <= size picks up the
// last item after the final comma.
TTypeInfo MakeEnumTypeInfo(const char* Name, const char* CommaNames) {
    TTypeInfo T = Simple(tkEnumeration, Name);
    String All = CommaNames;
    size_t Start = 0;
    while (Start <= All.size()) {
        size_t Comma = All.find(',', Start);
        if (Comma == String::npos) Comma = All.size();
        String Item = Trimmed(All.substr(Start, Comma - Start));
        if (!Item.empty()) T.EnumNames.push_back(Item);
        Start = Comma + 1;
    }
    return T;
}

// A set without its own name is called "set of " plus the element type's name.
TTypeInfo MakeSetTypeInfo(const char* Name, PTypeInfo Element) {
    TTypeInfo T = Simple(tkSet, Name);
    if (T.Name.empty() && Element) T.Name = "set of " + Element->Name;
    T.CompType = Element;
    return T;
}

void RaiseInvalidPropertyValue() { throw EPropertyConvertError("Invalid property value"); }

// ---- Lookup ----------------------------------------------------------------------------------------
std::vector<PPropInfo> GetPropList(TClass AClass) {
    // Walks base class first, so inherited properties come first. A property redeclared in a
    // subclass, matched by SameName, replaces the base entry in place. Example: base {A, B} and
    // derived {B, C} give [A, derived B, C].
    std::vector<PPropInfo> R;
    if (AClass == nullptr) return R;
    AClass->EnsurePublished();
    std::vector<TClass> Chain;
    for (TClass C = AClass; C; C = C->Parent) Chain.push_back(C);
    for (auto It = Chain.rbegin(); It != Chain.rend(); ++It) {
        for (const auto& P : (*It)->OwnProps) {
            bool Replaced = false;
            for (PPropInfo& Q : R)
                if (SameName(Q->Name, P->Name)) {
                    Q = P.get();
                    Replaced = true;
                    break;
                }
            if (!Replaced) R.push_back(P.get());
        }
    }
    return R;
}

PPropInfo GetPropInfo(TClass AClass, const String& PropName) {
    if (AClass == nullptr) return nullptr;
    AClass->EnsurePublished();
    // The most derived class is searched first, so a redeclared property hides the base one.
    for (TClass C = AClass; C; C = C->Parent)
        for (const auto& P : C->OwnProps)
            if (SameName(P->Name, PropName)) return P.get();
    return nullptr;
}

PPropInfo GetPropInfo(const TObject* Instance, const String& PropName) {
    return Instance ? GetPropInfo(Instance->ClassType(), PropName) : nullptr;
}

bool IsPublishedProp(const TObject* Instance, const String& PropName) {
    return GetPropInfo(Instance, PropName) != nullptr;
}

// Unlike IsPublishedProp, an unknown name throws instead of answering false.
bool PropIsType(const TObject* Instance, const String& PropName, TTypeKind Kind) {
    PPropInfo P = GetPropInfo(Instance, PropName);
    if (P == nullptr) UnknownProperty(PropName);
    return P->PropType->Kind == Kind;
}

bool IsStoredProp(TObject* Instance, PPropInfo PropInfo) {
    // A stored function, when present, overrides the constant.
    if (PropInfo->StoredProc) return PropInfo->StoredProc(Instance);
    return PropInfo->StoredConst;
}

// Decides by the first getter present. An ordinal is default only when a default is declared (not
// NoDefault) and equals the value; a float compares with DefaultFloat. A string is default when
// empty, and a method or object when null. A property with none of these getters counts as
// default.
bool IsDefaultPropValue(TObject* Instance, PPropInfo P) {
    if (P->GetOrd) return P->DefaultValue != NoDefault && P->GetOrd(Instance) == P->DefaultValue;
    if (P->GetFloat) return P->GetFloat(Instance) == P->DefaultFloat;
    if (P->GetStr) return P->GetStr(Instance).empty();
    if (P->GetMeth) return P->GetMeth(Instance).Code == nullptr;
    if (P->GetObj) return P->GetObj(Instance) == nullptr;
    return true;
}

// ---- Access ----------------------------------------------------------------------------------------
Int64 GetOrdProp(TObject* Instance, PPropInfo P) {
    // A property without the needed getter or setter raises EPropertyConvertError naming it; the
    // same rule holds for the accessors of every kind below.
    if (!P->GetOrd) WrongKind(P);
    return P->GetOrd(Instance);
}
Int64 GetOrdProp(TObject* Instance, const String& Name) { return GetOrdProp(Instance, Need(Instance, Name)); }
void SetOrdProp(TObject* Instance, PPropInfo P, Int64 Value) {
    if (!P->SetOrd) WrongKind(P);
    P->SetOrd(Instance, Value);
}
void SetOrdProp(TObject* Instance, const String& Name, Int64 Value) { SetOrdProp(Instance, Need(Instance, Name), Value); }
// Int64 values share the ordinal getter and setter.
Int64 GetInt64Prop(TObject* Instance, const String& Name) { return GetOrdProp(Instance, Name); }
void SetInt64Prop(TObject* Instance, const String& Name, Int64 Value) { SetOrdProp(Instance, Name, Value); }

String GetEnumProp(TObject* Instance, const String& Name) {
    PPropInfo P = Need(Instance, Name);
    // An ordinal outside the name list gives an empty string.
    return GetEnumName(P->PropType, static_cast<Integer>(GetOrdProp(Instance, P)));
}

void SetEnumProp(TObject* Instance, const String& Name, const String& Value) {
    PPropInfo P = Need(Instance, Name);
    Integer V = GetEnumValue(P->PropType, Value);
    if (V < 0) throw EPropertyConvertError(Fmt("Invalid enumeration name: %s", Value.c_str()));
    SetOrdProp(Instance, P, V);
}

String GetSetProp(TObject* Instance, const String& Name, bool Brackets) {
    PPropInfo P = Need(Instance, Name);
    if (P->PropType->Kind != tkSet) WrongKind(P);
    uint64_t Mask = static_cast<uint64_t>(GetOrdProp(Instance, P));
    String R;
    PTypeInfo E = P->PropType->CompType;
    for (size_t I = 0; E && I < E->EnumNames.size() && I < 64; ++I)
        if (Mask & (uint64_t(1) << I)) {
            if (!R.empty()) R += ',';
            R += E->EnumNames[I];
        }
    return Brackets ? "[" + R + "]" : R;
}

// Accepts the list with or without brackets and with blanks around items: "[a, c]" gives mask 5,
// and "[]" gives 0. Any unknown name throws before the property is set.
void SetSetProp(TObject* Instance, const String& Name, const String& Value) {
    PPropInfo P = Need(Instance, Name);
    if (P->PropType->Kind != tkSet) WrongKind(P);
    String V = Trimmed(Value);
    if (!V.empty() && V.front() == '[') V.erase(0, 1);
    if (!V.empty() && V.back() == ']') V.pop_back();
    uint64_t Mask = 0;
    size_t Start = 0;
    while (Start <= V.size()) {
        size_t Comma = V.find(',', Start);
        if (Comma == String::npos) Comma = V.size();
        String Item = Trimmed(V.substr(Start, Comma - Start));
        if (!Item.empty()) {
            Integer E = GetEnumValue(P->PropType->CompType, Item);
            if (E < 0) throw EPropertyConvertError(Fmt("Invalid enumeration name: %s", Item.c_str()));
            Mask |= uint64_t(1) << E;
        }
        Start = Comma + 1;
    }
    SetOrdProp(Instance, P, static_cast<Int64>(Mask));
}

Extended GetFloatProp(TObject* Instance, PPropInfo P) {
    if (!P->GetFloat) WrongKind(P);
    return P->GetFloat(Instance);
}
Extended GetFloatProp(TObject* Instance, const String& Name) { return GetFloatProp(Instance, Need(Instance, Name)); }
void SetFloatProp(TObject* Instance, PPropInfo P, Extended Value) {
    if (!P->SetFloat) WrongKind(P);
    P->SetFloat(Instance, Value);
}
void SetFloatProp(TObject* Instance, const String& Name, Extended Value) { SetFloatProp(Instance, Need(Instance, Name), Value); }

String GetStrProp(TObject* Instance, PPropInfo P) {
    if (!P->GetStr) WrongKind(P);
    return P->GetStr(Instance);
}
String GetStrProp(TObject* Instance, const String& Name) { return GetStrProp(Instance, Need(Instance, Name)); }
void SetStrProp(TObject* Instance, PPropInfo P, const String& Value) {
    if (!P->SetStr) WrongKind(P);
    P->SetStr(Instance, Value);
}
void SetStrProp(TObject* Instance, const String& Name, const String& Value) { SetStrProp(Instance, Need(Instance, Name), Value); }

TObject* GetObjectProp(TObject* Instance, PPropInfo P) {
    if (!P->GetObj) WrongKind(P);
    return P->GetObj(Instance);
}
TObject* GetObjectProp(TObject* Instance, const String& Name) { return GetObjectProp(Instance, Need(Instance, Name)); }
void SetObjectProp(TObject* Instance, PPropInfo P, TObject* Value) {
    if (!P->SetObj) WrongKind(P);
    P->SetObj(Instance, Value);
}
void SetObjectProp(TObject* Instance, const String& Name, TObject* Value) { SetObjectProp(Instance, Need(Instance, Name), Value); }

TMethod GetMethodProp(TObject* Instance, PPropInfo P) {
    if (!P->GetMeth) WrongKind(P);
    return P->GetMeth(Instance);
}
TMethod GetMethodProp(TObject* Instance, const String& Name) { return GetMethodProp(Instance, Need(Instance, Name)); }
void SetMethodProp(TObject* Instance, PPropInfo P, const TMethod& Value) {
    if (!P->SetMeth) WrongKind(P);
    P->SetMeth(Instance, Value);
}
void SetMethodProp(TObject* Instance, const String& Name, const TMethod& Value) { SetMethodProp(Instance, Need(Instance, Name), Value); }

void SetMethodProp(TObject* Instance, const String& PropName, TObject* Root, const String& MethodName) {
    PPropInfo P = Need(Instance, PropName);
    if (P->PropType->Kind != tkMethod) WrongKind(P);
    const TMethodEntry* E = Root ? FindPublishedMethod(Root->ClassType(), MethodName) : nullptr;
    if (E == nullptr) throw EMethodNotFound(Fmt("Method '%s' not found", MethodName.c_str()));
    // The signatures must be the same pointer, or both non-null and equal in value.
    if (E->Sig != P->PropType->MethodSig && !(E->Sig && P->PropType->MethodSig && *E->Sig == *P->PropType->MethodSig))
        throw EPropertyConvertError(Fmt("Method '%s' does not fit the event %s", MethodName.c_str(), PropName.c_str()));
    // The method is bound to Root, the object whose class published it.
    SetMethodProp(Instance, P, E->Bind(Root));
}

const TMethodEntry* FindPublishedMethod(TClass AClass, const String& Name) {
    if (AClass == nullptr) return nullptr;
    AClass->EnsurePublished();
    for (TClass C = AClass; C; C = C->Parent)
        for (const auto& M : C->OwnMethods)
            if (SameName(M->Name, Name)) return M.get();
    return nullptr;
}

String MethodName(const TObject* Root, const TMethod& Method) {
    // Only methods bound to Root itself are named; they are found by code pointer, most derived
    // class first.
    if (Root == nullptr || Method.Code == nullptr || Method.Object != Root) return String();
    TClass AClass = Root->ClassType();
    AClass->EnsurePublished();
    for (TClass C = AClass; C; C = C->Parent)
        for (const auto& M : C->OwnMethods)
            if (M->Code == Method.Code) return M->Name;
    return String();
}

String GetEnumName(PTypeInfo TypeInfo, Integer Value) {
    if (TypeInfo == nullptr || Value < 0 || static_cast<size_t>(Value) >= TypeInfo->EnumNames.size()) return String();
    return TypeInfo->EnumNames[static_cast<size_t>(Value)];
}

// Names are matched with SameName; -1 means no match or no type info.
Integer GetEnumValue(PTypeInfo TypeInfo, const String& Name) {
    if (TypeInfo == nullptr) return -1;
    for (size_t I = 0; I < TypeInfo->EnumNames.size(); ++I)
        if (SameName(TypeInfo->EnumNames[I], Name)) return static_cast<Integer>(I);
    return -1;
}

// ---- Named integer constants ----------------------------------------------------------------------
namespace {
struct TIntConsts {
    TIdentToInt ToInt;
    TIntToIdent ToIdent;
};
std::map<PTypeInfo, TIntConsts>& IntConsts() {
    static std::map<PTypeInfo, TIntConsts> M;
    return M;
}
} // namespace

void RegisterIntegerConsts(PTypeInfo IntegerType, TIdentToInt IdentToIntFn, TIntToIdent IntToIdentFn) {
    // A new registration for the same type replaces the earlier one.
    IntConsts()[IntegerType] = TIntConsts{std::move(IdentToIntFn), std::move(IntToIdentFn)};
}

void UnRegisterIntegerConsts(PTypeInfo IntegerType) { IntConsts().erase(IntegerType); }

void ClearIntegerConsts() { IntConsts().clear(); }

TIdentToInt FindIdentToInt(PTypeInfo IntegerType) {
    auto It = IntConsts().find(IntegerType);
    // An unregistered type gives a default-constructed TIdentToInt.
    return It == IntConsts().end() ? TIdentToInt() : It->second.ToInt;
}

TIntToIdent FindIntToIdent(PTypeInfo IntegerType) {
    auto It = IntConsts().find(IntegerType);
    return It == IntConsts().end() ? TIntToIdent() : It->second.ToIdent;
}

// The first matching entry wins; on failure Int is left unchanged.
bool IdentToInt(const String& Ident, Integer& Int, const TIdentMapEntry* Map, size_t Count) {
    for (size_t I = 0; I < Count; ++I)
        if (SameName(Map[I].Name, Ident)) {
            Int = Map[I].Value;
            return true;
        }
    return false;
}

// When several entries share a value, the first one's name is returned.
bool IntToIdent(Integer Int, String& Ident, const TIdentMapEntry* Map, size_t Count) {
    for (size_t I = 0; I < Count; ++I)
        if (Map[I].Value == Int) {
            Ident = Map[I].Name;
            return true;
        }
    return false;
}

// The binary form of component streaming: TReader and TWriter, reference fix-ups, events
// bound by method name, collections and defined properties.
#include "platform/classes/Classes.h"
#include "platform/classes/WindowNames.h"
#include "platform/classes/FreeWatch.h"
#include "platform/classes/private/Fmt.h"
#include "platform/classes/private/ReadRollback.h"
#include "platform/classes/private/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <vector>

using namespace ZelClassesPrivate;

namespace {
const char* const ValueTypeNames[] = {
    "end of list", "list", "8-bit integer", "16-bit integer", "32-bit integer", "extended float",
    "string", "identifier", "False", "True", "binary data", "set", "long string", "nil",
    "collection", "single float", "currency", "date", "wide string", "64-bit integer",
    "UTF-8 string", "double float"};

String ValueTypeName(Integer V) {
    if (V >= 0 && V <= vaDouble) return ValueTypeNames[V];
    return Fmt("unknown value type %d", V);
}

bool IsIntValue(TValueType V) { return V == vaInt8 || V == vaInt16 || V == vaInt32 || V == vaInt64; }
} // namespace

TFiler::TFiler(TStream* AStream, Integer) : FStream(AStream) {}

// ---- TReader -----------------------------------------------------------------------------------------
TReader::TReader(TStream* AStream, Integer BufSize) : TFiler(AStream, BufSize) {}

TReader::~TReader() = default;

void TReader::ReadError(const String& What) {
    throw EReadError(Fmt("Stream read error at offset %lld: %s expected", static_cast<long long>(Position()), What.c_str()));
}

void TReader::ValueError(const String& Expected, TValueType Found) {
    throw EReadError(Fmt("Invalid stream format at offset %lld: %s expected, found %s",
                         static_cast<long long>(Position()), Expected.c_str(), ValueTypeName(Found).c_str()));
}

void TReader::PropertyError(const String& Msg) {
    throw EReadError(Fmt("Error reading %s: %s", FPropPath.c_str(), Msg.c_str()));
}

void TReader::Read(void* Buf, Integer Count) {
    if (Count <= 0) return;
    Int64 Pos = Position();
    if (FStream->Read(Buf, Count) != Count) {
        FStream->SetPosition(Pos);
        ReadError(Fmt("%d bytes of data", Count));
    }
}

namespace {
template <class T> T ReadRaw(TReader* R, TStream* S, const char* What) {
    T V;
    Int64 Pos = S->GetPosition();
    if (S->Read(&V, sizeof(T)) != static_cast<Integer>(sizeof(T))) {
        S->SetPosition(Pos);
        throw EReadError(Fmt("Stream read error at offset %lld: %s expected", static_cast<long long>(Pos), What));
    }
    (void)R;
    return V;
}
} // namespace

TValueType TReader::NextValue() {
    TValueType V = ReadValue();
    FStream->Seek(-1, soCurrent);
    return V;
}

TValueType TReader::ReadValue() {
    Byte B = ReadRaw<Byte>(this, FStream, "value type");
    if (B > vaDouble) {
        FStream->Seek(-1, soCurrent);
        throw EReadError(Fmt("Invalid stream format at offset %lld: unknown value type %d",
                             static_cast<long long>(Position()), B));
    }
    return static_cast<TValueType>(B);
}

void TReader::CheckValue(TValueType Value) {
    TValueType V = ReadValue();
    if (V != Value) {
        FStream->Seek(-1, soCurrent);
        ValueError(ValueTypeName(Value), V);
    }
}

bool TReader::EndOfList() {
    // A raw look: an object prefix byte (0xF0 and above) is not a value but not the end either.
    Byte B = ReadRaw<Byte>(this, FStream, "value or end of list");
    FStream->Seek(-1, soCurrent);
    return B == vaNull;
}

void TReader::ReadListBegin() { CheckValue(vaList); }

void TReader::ReadListEnd() { CheckValue(vaNull); }

Int64 TReader::ReadInt64() {
    TValueType V = ReadValue();
    switch (V) {
    case vaInt8: return ReadRaw<int8_t>(this, FStream, "8-bit integer");
    case vaInt16: return ReadRaw<int16_t>(this, FStream, "16-bit integer");
    case vaInt32: return ReadRaw<int32_t>(this, FStream, "32-bit integer");
    case vaInt64: return ReadRaw<int64_t>(this, FStream, "64-bit integer");
    default: FStream->Seek(-1, soCurrent); ValueError("integer", V);
    }
}

Integer TReader::ReadInteger() {
    TValueType V = NextValue();
    if (V == vaInt64) ValueError("32-bit integer", V);
    return static_cast<Integer>(ReadInt64());
}

Extended TReader::ReadFloat() {
    const Int64 Start = Position();
    const Extended X = ReadAnyFloat();
    // Not-a-number and infinity are no values a property or a series can hold.
    if (!std::isfinite(X))
        throw EReadError(Fmt("Invalid stream format at offset %lld: invalid floating point value",
                             static_cast<long long>(Start)));
    return X;
}

Extended TReader::ReadAnyFloat() {
    TValueType V = ReadValue();
    switch (V) {
    case vaExtended: {
        Byte B[10];
        Int64 Pos = Position();
        if (FStream->Read(B, 10) != 10) {
            FStream->SetPosition(Pos);
            ReadError("extended float");
        }
        long double X = 0;
        std::memcpy(&X, B, 10);
        return X;
    }
    case vaDouble:
    case vaDate: return ReadRaw<double>(this, FStream, "double float");
    case vaSingle: return ReadRaw<float>(this, FStream, "single float");
    case vaCurrency: return static_cast<Extended>(ReadRaw<int64_t>(this, FStream, "currency")) / 10000.0L;
    default:
        FStream->Seek(-1, soCurrent);
        if (IsIntValue(V)) return static_cast<Extended>(ReadInt64());
        ValueError("float", V);
    }
}

Single TReader::ReadSingle() { return static_cast<Single>(ReadFloat()); }

Double TReader::ReadDouble() { return static_cast<Double>(ReadFloat()); }

TDateTime TReader::ReadDate() { return static_cast<TDateTime>(ReadFloat()); }

String TReader::ReadStr() {
    Byte L = ReadRaw<Byte>(this, FStream, "name length");
    String S(L, '\0');
    Int64 Pos = Position();
    if (L && FStream->Read(S.data(), L) != L) {
        FStream->SetPosition(Pos);
        ReadError(Fmt("name of %d characters", L));
    }
    return S;
}

String TReader::ReadString() {
    TValueType V = ReadValue();
    auto Chars = [&](Int64 Count, Integer CharSize) {
        Int64 Pos = Position();
        if (Count < 0 || Count * CharSize > FStream->GetSize() - Pos) ReadError(Fmt("string of %lld characters", static_cast<long long>(Count)));
        String S(static_cast<size_t>(Count * CharSize), '\0');
        if (Count) FStream->ReadBuffer(S.data(), static_cast<Integer>(S.size()));
        return S;
    };
    switch (V) {
    case vaString: return Chars(ReadRaw<Byte>(this, FStream, "string length"), 1);
    case vaLString: return Chars(ReadRaw<int32_t>(this, FStream, "string length"), 1);
    case vaUTF8String: return Utf8ToAnsi(Chars(ReadRaw<int32_t>(this, FStream, "string length"), 1));
    case vaWString: return Utf16ToAnsi(Chars(ReadRaw<int32_t>(this, FStream, "string length"), 2));
    default: FStream->Seek(-1, soCurrent); ValueError("string", V);
    }
}

String TReader::ReadIdent() {
    TValueType V = ReadValue();
    switch (V) {
    case vaIdent: return ReadStr();
    case vaFalse: return "False";
    case vaTrue: return "True";
    case vaNil: return "nil";
    case vaNull: return "Null";
    default: FStream->Seek(-1, soCurrent); ValueError("identifier", V);
    }
}

bool TReader::ReadBoolean() {
    TValueType V = ReadValue();
    if (V == vaTrue) return true;
    if (V == vaFalse) return false;
    FStream->Seek(-1, soCurrent);
    ValueError("boolean", V);
}

char TReader::ReadChar() {
    TValueType V = NextValue();
    if (V == vaString) {
        String S = ReadString();
        if (S.size() == 1) return S[0];
        PropertyError("Invalid property value");
    }
    if (IsIntValue(V)) return static_cast<char>(ReadInteger());
    ValueError("character", V);
}

TReader::TNesting::TNesting(TReader* AReader) : FReader(AReader) {
    if (FReader->FNesting >= MaxNesting)
        throw EReadError(Fmt("Invalid stream format at offset %lld: nested deeper than %d levels",
                             static_cast<long long>(FReader->Position()), MaxNesting));
    ++FReader->FNesting;
}

void TReader::SkipValue() {
    TNesting Level(this);
    TValueType V = ReadValue();
    auto Skip = [&](Int64 N, const char* What) {
        Int64 Pos = Position();
        if (N < 0 || N > FStream->GetSize() - Pos) ReadError(What);
        FStream->Seek(N, soCurrent);
    };
    switch (V) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: break;
    case vaList:
        while (!EndOfList()) SkipValue();
        ReadListEnd();
        break;
    case vaInt8: Skip(1, "8-bit integer"); break;
    case vaInt16: Skip(2, "16-bit integer"); break;
    case vaInt32:
    case vaSingle: Skip(4, "number"); break;
    case vaInt64:
    case vaDouble:
    case vaDate:
    case vaCurrency: Skip(8, "number"); break;
    case vaExtended: Skip(10, "extended float"); break;
    case vaString: Skip(ReadRaw<Byte>(this, FStream, "string length"), "string"); break;
    case vaIdent: ReadStr(); break;
    case vaLString:
    case vaUTF8String:
    case vaBinary: Skip(ReadRaw<int32_t>(this, FStream, "length"), "data"); break;
    case vaWString: Skip(Int64(ReadRaw<int32_t>(this, FStream, "length")) * 2, "wide string"); break;
    case vaSet:
        while (!ReadStr().empty()) {
        }
        break;
    case vaCollection:
        while (!EndOfList()) {
            if (IsIntValue(NextValue())) SkipValue();
            ReadListBegin();
            while (!EndOfList()) {
                ReadStr();
                SkipValue();
            }
            ReadListEnd();
        }
        ReadListEnd();
        break;
    }
}

void TReader::ReadSignature() {
    char Sig[4];
    Int64 Pos = Position();
    if (FStream->Read(Sig, 4) != 4 || std::memcmp(Sig, "TPF0", 4) != 0) {
        FStream->SetPosition(Pos);
        throw EReadError(Fmt("Invalid stream format at offset %lld: signature \"TPF0\" expected", static_cast<long long>(Pos)));
    }
}

void TReader::ReadPrefix(TFilerFlags& Flags, Integer& AChildPos) {
    Flags = TFilerFlags();
    Byte B = ReadRaw<Byte>(this, FStream, "object header");
    if ((B & 0xF0) == 0xF0) {
        Flags = TFilerFlags::FromMask(B & 0x0F);
        if (Flags.Contains(ffChildPos)) AChildPos = ReadInteger();
    } else
        FStream->Seek(-1, soCurrent);
}

String TReader::PropPathFor(const String& Name) const { return Name; }

void TReader::ReadProperty(TPersistent* AInstance) {
    String Name = ReadStr();
    String Owner;
    if (auto* C = dynamic_cast<TComponent*>(AInstance))
        Owner = C->GetName().empty() ? C->ClassName() : C->GetName();
    else if (AInstance)
        Owner = AInstance->GetNamePath();
    String SavedPath = FPropPath;
    FPropPath = Owner.empty() ? Name : Owner + "." + Name;

    // A read into a live root records each value before it sets it, and the parts on the way.
    if (TReadRollback* Rollback = TReadRollback::Running()) Rollback->Touch(AInstance, Name);
    TPersistent* Instance = AInstance;
    size_t Start = 0;
    for (;;) {
        size_t Dot = Name.find('.', Start);
        if (Dot == String::npos) break;
        String Part = Name.substr(Start, Dot - Start);
        PPropInfo P = GetPropInfo(Instance, Part);
        if (P == nullptr || P->PropType->Kind != tkClass || !P->GetObj)
            PropertyError(Fmt("Property %s does not exist", Part.c_str()));
        Instance = dynamic_cast<TPersistent*>(P->GetObj(Instance));
        if (Instance == nullptr) PropertyError(Fmt("Property %s holds no object", Part.c_str()));
        Start = Dot + 1;
    }
    String Last = Name.substr(Start);
    if (PPropInfo P = GetPropInfo(Instance, Last))
        ReadPropValue(Instance, P);
    else {
        FPropName = Last;
        Instance->DefineProperties(this);
        if (!FPropName.empty()) {
            FPropName.clear();
            PropertyError(Fmt("Property %s does not exist", Last.c_str()));
        }
    }
    FPropPath = SavedPath;
}

Int64 TReader::ReadSet(PTypeInfo SetType) {
    TValueType V = ReadValue();
    if (V != vaSet) {
        FStream->Seek(-1, soCurrent);
        ValueError("set", V);
    }
    uint64_t Mask = 0;
    for (;;) {
        String S = ReadStr();
        if (S.empty()) break;
        Integer E = GetEnumValue(SetType ? SetType->CompType : nullptr, S);
        if (E < 0 || E >= 64) PropertyError(Fmt("Invalid property value (%s)", S.c_str()));
        Mask |= uint64_t(1) << E;
    }
    return static_cast<Int64>(Mask);
}

void TReader::ReadPropValue(TPersistent* Instance, PPropInfo P) {
    PTypeInfo T = P->PropType;
    if (T->Kind != tkClass && !P->Writable()) PropertyError(Fmt("Property %s is read-only", P->Name.c_str()));
    switch (T->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkInt64: {
        TValueType V = NextValue();
        if (V == vaIdent) {
            String Ident = ReadIdent();
            Integer X = 0;
            TIdentToInt F = FindIdentToInt(T);
            if (!F || !F(Ident, X)) PropertyError(Fmt("Invalid property value (%s)", Ident.c_str()));
            P->SetOrd(Instance, X);
        } else if (T->Kind == tkChar || T->Kind == tkWChar)
            P->SetOrd(Instance, static_cast<unsigned char>(ReadChar()));
        else if (T->Kind == tkInt64)
            P->SetOrd(Instance, ReadInt64());
        else {
            Int64 X = ReadInt64();
            if (X < INT32_MIN || X > static_cast<Int64>(UINT32_MAX)) PropertyError("Invalid property value (integer out of range)");
            P->SetOrd(Instance, static_cast<Integer>(static_cast<uint32_t>(X)));
        }
        break;
    }
    case tkEnumeration: {
        String Ident = ReadIdent();
        Integer X = GetEnumValue(T, Ident);
        if (X < 0) PropertyError(Fmt("Invalid property value (%s)", Ident.c_str()));
        P->SetOrd(Instance, X);
        break;
    }
    case tkSet: P->SetOrd(Instance, ReadSet(T)); break;
    case tkFloat: {
        const Extended V = ReadFloat();
        const Extended Limit = T->FloatType == ftSingle ? std::numeric_limits<float>::max()
                                                        : std::numeric_limits<double>::max();
        if (V > Limit || V < -Limit)
            PropertyError(Fmt("Floating point value %Lg out of range", static_cast<long double>(V)));
        P->SetFloat(Instance, V);
        break;
    }
    case tkString:
    case tkLString:
    case tkWString: P->SetStr(Instance, ReadString()); break;
    case tkClass: {
        TValueType V = NextValue();
        if (V == vaNil) {
            ReadValue();
            if (!P->SetObj) PropertyError(Fmt("Property %s is read-only", P->Name.c_str()));
            P->SetObj(Instance, nullptr);
        } else if (V == vaIdent) {
            String Ident = ReadIdent();
            if (!P->SetObj) PropertyError(Fmt("Property %s is read-only", P->Name.c_str()));
            FFixups.push_back(TFixup{Instance, P, Ident, FPropPath, String(), nullptr});
        } else if (V == vaCollection) {
            ReadValue();
            auto* Coll = P->GetObj ? dynamic_cast<TCollection*>(P->GetObj(Instance)) : nullptr;
            if (Coll == nullptr) PropertyError("Invalid property value (not a collection)");
            ReadCollection(Coll);
        } else
            PropertyError(Fmt("Invalid property value (%s)", ValueTypeName(V).c_str()));
        break;
    }
    case tkMethod: {
        if (NextValue() == vaNil) {
            ReadValue();
            P->SetMeth(Instance, TMethod{});
            break;
        }
        String Ident = ReadIdent();
        const TMethodEntry* E = FRoot ? FindPublishedMethod(FRoot->ClassType(), Ident) : nullptr;
        if (E == nullptr) PropertyError(Fmt("Method '%s' not found", Ident.c_str()));
        if (E->Sig != T->MethodSig && !(E->Sig && T->MethodSig && *E->Sig == *T->MethodSig))
            PropertyError(Fmt("Method '%s' does not fit the event", Ident.c_str()));
        P->SetMeth(Instance, E->Bind(FRoot));
        break;
    }
    default: PropertyError("Invalid property value (unsupported property type)");
    }
}

void TReader::ReadCollection(TCollection* Collection) {
    TNesting Level(this);
    Collection->BeginUpdate();
    try {
        if (!EndOfList()) Collection->Clear();
        while (!EndOfList()) {
            if (IsIntValue(NextValue())) ReadInteger();
            TCollectionItem* Item = Collection->Add();
            ReadListBegin();
            while (!EndOfList()) ReadProperty(Item);
            ReadListEnd();
        }
        ReadListEnd();
    } catch (...) {
        Collection->EndUpdate();
        throw;
    }
    Collection->EndUpdate();
}

void TReader::DefineProperty(const String& Name, const TReaderProc& ReadData, const TWriterProc&, bool) {
    if (FPropName.empty() || !SameName(Name, FPropName) || !ReadData) return;
    FPropName.clear();
    ReadData(this);
}

void TReader::DefineBinaryProperty(const String& Name, const TStreamProc& ReadData, const TStreamProc&, bool) {
    if (FPropName.empty() || !SameName(Name, FPropName) || !ReadData) return;
    FPropName.clear();
    CheckValue(vaBinary);
    int32_t Count = ReadRaw<int32_t>(this, FStream, "binary data length");
    if (Count < 0 || Count > FStream->GetSize() - Position()) ReadError(Fmt("binary data of %d bytes", Count));
    TMemoryStream Data;
    Data.SetSize(Count);
    Read(Data.Memory(), Count);
    Data.SetPosition(0);
    ReadData(&Data);
}

void TReader::ReadData(TComponent* Instance) {
    while (!EndOfList()) ReadProperty(Instance);
    ReadListEnd();
    TComponent* SavedOwner = Owner;
    TComponent* SavedParent = Parent;
    Owner = Instance->GetChildOwner();
    if (Owner == nullptr) Owner = FRoot;
    Parent = Instance->GetChildParent();
    try {
        while (!EndOfList()) ReadComponent(nullptr);
        ReadListEnd();
    } catch (...) {
        Owner = SavedOwner;
        Parent = SavedParent;
        throw;
    }
    Owner = SavedOwner;
    Parent = SavedParent;
}

namespace {
// Components created by one reader, so that a failed read frees what it made.
std::vector<TComponent*>* CreatedList = nullptr;
} // namespace

void TReader::Forget(TComponent* C) {
    if (FInLoaded.erase(C) != 0) std::erase(FLoaded, C);
    std::erase_if(FNamedInStream, [C](const auto& E) { return E.second == C; });
    // Marked rather than taken out: the links may be being set one by one.
    for (TFixup& F : FFixups)
        if (F.Instance == static_cast<TObject*>(C)) F.Gone = true;
    std::erase_if(FLater, [C](const TLater& L) { return L.Instance == C; });
    if (CreatedList != nullptr) std::replace(CreatedList->begin(), CreatedList->end(), C, static_cast<TComponent*>(nullptr));
}

TComponent* TReader::ReadComponent(TComponent* Component) {
    TNesting Level(this);
    TFilerFlags Flags;
    Integer ChildPos = -1;
    ReadPrefix(Flags, ChildPos);
    String ClassName = ReadStr();
    String CompName = ReadStr();
    std::vector<TComponent*> Created;
    std::vector<TComponent*>* SavedCreated = CreatedList;
    if (SavedCreated == nullptr) CreatedList = &Created;
    size_t Mark = CreatedList->size();
    TComponent* Result = Component;
    try {
        if (Result == nullptr) {
            TComponent* Lookup = Owner ? Owner : FRoot;
            if (Flags.Contains(ffInherited)) {
                Result = Lookup ? Lookup->FindComponent(CompName) : nullptr;
                if (Result == nullptr)
                    throw EReadError(Fmt("Ancestor for '%s' not found", CompName.c_str()));
                if (TReadRollback* Rollback = TReadRollback::Running()) Rollback->Keep(Result);
            } else {
                TClass AClass = FindClass(ClassName);
                if (!AClass->InheritsFrom(TComponent::StaticClass()))
                    throw EReadError(Fmt("Invalid stream format: %s is not a component class", ClassName.c_str()));
                Result = CreateComponent(AClass, Owner);
                CreatedList->push_back(Result);
                if (FWatch) FWatch->Watch(Result);
                Result->ComponentState += TComponentState{csLoading, csReading};
                if (OnSetName) {
                    String Name = CompName;
                    OnSetName(this, Result, Name);
                    FNamedInStream.emplace_back(CompName, Result);
                    Result->SetName(Name);
                } else
                    Result->SetName(CompName);
                if (FLookupRoot && FLookupRoot->ComponentState.Contains(csDesigning)) Result->SetDesigning(true);
            }
        }
        Result->ComponentState += TComponentState{csLoading, csReading};
        if (Flags.Contains(ffInline)) Result->SetInline(true);
        if (FInLoaded.insert(Result).second) FLoaded.push_back(Result);
        if (Parent && Parent != Result) Result->SetParentComponent(Parent);
        Result->ReadState(this);
        if (Flags.Contains(ffChildPos) && Parent) Parent->SetChildOrder(Result, ChildPos);
    } catch (...) {
        // Free what this object's reading created, newest first (children before parents).
        for (size_t I = CreatedList->size(); I-- > Mark;) {
            TComponent* C = (*CreatedList)[I];
            if (FInLoaded.erase(C) != 0) std::erase(FLoaded, C);
            std::erase_if(FNamedInStream, [C](const auto& E) { return E.second == C; });
            delete C;
        }
        CreatedList->resize(Mark);
        CreatedList = SavedCreated;
        throw;
    }
    CreatedList = SavedCreated;
    return Result;
}

TComponent* TReader::FindNamedInStream(const String& Name) const {
    TComponent* Result = nullptr;
    for (const auto& [StreamName, C] : FNamedInStream)
        if (SameName(StreamName, Name)) {
            if (Result != nullptr && Result != C) return nullptr;
            Result = C;
        }
    return Result;
}

namespace {
// The window a recorded value given back names its links from (see SetLinksGivenBackFrom).
TComponent* LinksGivenBackFrom = nullptr;
} // namespace

void ZelClassesPrivate::SetLinksGivenBackFrom(TComponent* Root) { LinksGivenBackFrom = Root; }

void TReader::AddReference(TComponent* Instance, const String& Key, const String& Name, TLinkApply Apply) {
    // A value given back by a refused read's rollback is read alone, outside a whole read: its
    // links are set at once, found as a read of the window's layout finds them.
    if (FRoot == nullptr && LinksGivenBackFrom != nullptr) {
        FRoot = LinksGivenBackFrom;
        TLinkFound How = lfOwn;
        String WaitFor;
        TComponent* Found = nullptr;
        try {
            Found = ResolveReference(Name, How, WaitFor);
        } catch (...) {
            FRoot = nullptr;
            throw;
        }
        FRoot = nullptr;
        Apply(Found, Found != nullptr ? How : lfNowhere);
        return;
    }
    if (TReadRollback* Rollback = TReadRollback::Running()) Rollback->Linking();
    FFixups.push_back(TFixup{Instance, nullptr, Name, FPropPath, Key, std::move(Apply)});
}

TComponent* TReader::FindReadComponent(const String& Name) const {
    if (TComponent* C = FindNamedInStream(Name)) return C;
    return FRoot->FindComponent(Name);
}

TComponent* TReader::ResolveReference(const String& Name, TLinkFound& How, String& WaitFor) const {
    How = lfOwn;
    const TNameParts N(Name);
    const bool OnePart = N.Tail == N.Last; // "Window.Name"
    auto NamesRoot = [this](const String& S) {
        return SameName(S, FRoot->GetName()) || (!FStreamRootName.empty() && SameName(S, FStreamRootName));
    };
    if (N.Tail.empty()) {
        if (NamesRoot(Name)) return FRoot;
        if (TComponent* C = FindReadComponent(Name)) return C;
        // A window named alone.
        How = lfOtherWindow;
        return FindOpenWindow(Name);
    }
    // Inside the layout: a component this stream named finds it by the stream's name.
    if (NamesRoot(N.Head)) {
        if (OnePart)
            if (TComponent* C = FindNamedInStream(N.Last)) return C;
        return FindInWindowQualified(FRoot, Name);
    }
    // The window of a chart written alone: the name is found in the window's layout, apart from
    // what this read loads into the chart (renamed apart from the window's names, a component
    // read would take the name of the window's own). Only where the window holds no such
    // component is it the chart's own part, as earlier versions meant a chart's series owned by
    // its window.
    TComponent* const RootWindow = LayoutWindowOf(FRoot);
    if (RootWindow != FRoot && SameName(N.Head, RootWindow->GetName())) {
        // What this read loads carries csReading until its links are set.
        const auto ReadHere = [this](TComponent* C) {
            return C != FRoot && C->ComponentState.Contains(csReading);
        };
        if (TComponent* C = FindInWindowQualified(RootWindow, Name, ReadHere)) return C;
        if (OnePart)
            if (TComponent* C = FindNamedInStream(N.Last)) return C;
        return FindInWindowQualified(RootWindow, Name);
    }
    // "Chart1.Series1", as earlier versions named a component of a chart of the layout: only
    // where that component holds the whole rest of the path (read back, the chart's series
    // belongs to the root). Otherwise the head names another window, which only that window
    // resolves, never a component of this layout that has the same name.
    if (TComponent* Holder = FindReadComponent(N.Head)) {
        if (OnePart) {
            TComponent* C = FindNamedInStream(N.Last);
            if (C != nullptr && (C->GetParentComponent() == Holder || C->Owner() == Holder)) return C;
        }
        if (TComponent* C = FindHeldPath(FRoot, Holder, N.Tail)) return C;
    }
    // Another window: only that window can resolve it. While it is not open the link waits
    // for it.
    How = lfOtherWindow;
    if (TComponent* Window = FindOpenWindow(N.Head))
        if (TComponent* C = FindInWindowQualified(Window, Name)) return C;
    WaitFor = N.Head;
    return nullptr;
}

void TReader::FixupReferences() {
    // One at a time: setting a link may free a component whose links are still to come.
    FLater.clear();
    for (std::size_t Next = 0; Next < FFixups.size();) {
        TFixup F = std::move(FFixups[Next++]);
        if (F.Gone) continue;
        TLinkApply Apply = std::move(F.Apply);
        if (!Apply) {
            // A property: set later only while nobody gave it a value.
            Apply = [Instance = F.Instance, Prop = F.Prop](TComponent* Found, TLinkFound How) {
                if (How == lfLater && Prop->GetObj && Prop->GetObj(Instance) != nullptr) return;
                Prop->SetObj(Instance, Found);
            };
        }
        const String Key = F.Prop != nullptr ? F.Prop->Name : F.Key;
        TLinkFound How = lfOwn;
        String WaitFor;
        TComponent* Found = FRoot != nullptr ? ResolveReference(F.Name, How, WaitFor) : nullptr;
        if (Found == nullptr && !WaitFor.empty()) {
            if (auto* C = dynamic_cast<TComponent*>(F.Instance))
                FLater.push_back(TLater{C, F.Prop == nullptr, Key, WaitFor, F.Name, std::move(Apply)});
            continue;
        }
        // A link of a defined property that nothing holds is left out, as such lists were, and
        // so is a bare name that nothing holds for a property that says so.
        if (Found == nullptr && F.Prop == nullptr) {
            Apply(nullptr, lfNowhere);
            continue;
        }
        if (Found == nullptr && F.Name.find('.') == String::npos && LeavesOutUnresolvedLinks(F.Prop)) continue;
        if (Found == nullptr)
            throw EReadError(Fmt("Error reading %s: Unresolved reference to '%s'", F.Path.c_str(), F.Name.c_str()));
        try {
            Apply(Found, How);
        } catch (const EPropertyConvertError&) {
            if (How == lfOwn)
                throw EReadError(Fmt("Error reading %s: Invalid property value ('%s' is a %s)", F.Path.c_str(),
                                     F.Name.c_str(), Found->ClassName().c_str()));
        } catch (const EReadError&) {
            throw;
        } catch (const Exception& E) {
            // A component of another window that the link refuses leaves it unset, as it does
            // when that window opens later; one of the layout's own refuses the layout.
            if (How == lfOwn) throw EReadError(Fmt("Error reading %s: %s", F.Path.c_str(), E.Message().c_str()));
        }
    }
    FFixups.clear();
}

TComponent* TReader::ReadRootComponent(TComponent* ARoot) {
    ReadSignature();
    TFilerFlags Flags;
    Integer ChildPos = -1;
    ReadPrefix(Flags, ChildPos);
    String ClassName = ReadStr();
    String CompName = ReadStr();
    TComponent* Result = ARoot;
    bool Created = false;
    std::vector<TComponent*> AllCreated;
    std::vector<TComponent*>* SavedCreated = CreatedList;
    CreatedList = &AllCreated;
    // A read refused part way leaves a root of the caller's as it found it.
    TReadRollback Rollback;
    // Hears of the components the read makes that go before it is over (a function that a
    // later value replaces): the reader forgets them, so that it sets, fixes up and calls
    // Loaded only on those still there.
    auto Watch = std::make_unique<TFreeWatch>([this](TComponent* C) { Forget(C); });
    TFreeWatch* const SavedWatch = FWatch;
    FWatch = Watch.get();
    // What the read made goes again, and a root of the caller's gets its name and settings back;
    // a root the read made goes with everything in it.
    auto Refuse = [&] {
        FFixups.clear();
        FLater.clear();
        FNamedInStream.clear();
        CreatedList = SavedCreated;
        if (!Created) Rollback.Undo(AllCreated, *Watch, FLoaded);
        for (TComponent* C : FLoaded) C->ComponentState -= TComponentState{csLoading, csReading};
        FLoaded.clear();
        FInLoaded.clear();
        FWatch = SavedWatch;
        Watch.reset();
        if (Created) delete Result;
    };
    try {
        if (Result != nullptr) Rollback.Save(Result);
        if (Result == nullptr) {
            Result = CreateComponent(FindClass(ClassName), nullptr);
            Created = true;
        }
        FRoot = Result;
        FLookupRoot = Result;
        Owner = Result;
        Parent = Result;
        Result->ComponentState += TComponentState{csLoading, csReading};
        // A root that lives in an owner keeps its own name when another component of that
        // owner has the stream's (a chart's layout read into another chart of its window).
        FStreamRootName = CompName;
        FNamedInStream.clear();
        TComponent* RootOwner = Result->Owner();
        const bool NameTaken = RootOwner != nullptr && !Result->GetName().empty() &&
                               RootOwner->FindComponent(CompName) != nullptr &&
                               RootOwner->FindComponent(CompName) != Result;
        if (!CompName.empty() && Result->GetName() != CompName && !NameTaken)
            Result->SetName(CompName);
        FLoaded.assign(1, Result);
        FInLoaded = {Result};
        Result->ReadState(this);
        FixupReferences();
        for (TComponent* C : FLoaded) C->ComponentState.Exclude(csReading);
    } catch (...) {
        Refuse();
        throw;
    }
    CreatedList = SavedCreated;
    FNamedInStream.clear();
    // Each in turn: a Loaded may free a component read after it. A Loaded that raises refuses
    // the read as any other error does: no link of it waits, the components not yet told stop
    // loading, and a root of the caller's is given back as it was.
    std::vector<TLater> Later = std::move(FLater);
    FLater.clear();
    TFreeWatch Waiting;
    for (const TLater& L : Later) Waiting.Watch(L.Instance);
    try {
        // Taken from the end, in the order they were read.
        std::reverse(FLoaded.begin(), FLoaded.end());
        while (!FLoaded.empty()) {
            TComponent* C = FLoaded.back();
            FLoaded.pop_back();
            FInLoaded.erase(C);
            C->Loaded();
        }
    } catch (...) {
        Refuse();
        throw;
    }
    Rollback.Commit();
    // The links that wait for a window that is not open wait from now on: kept by the component
    // that holds them where it keeps them as its own, else by the index of waiting links.
    for (TLater& L : Later) {
        if (!Waiting.Alive(L.Instance)) continue;
        if (L.Defined) {
            L.Apply(nullptr, lfWaits);
            continue;
        }
        auto* Holder = dynamic_cast<TWaitingLinksHolder*>(L.Instance);
        if (Holder == nullptr || !Holder->KeepWaitingLink(L.Key, L.Name, L.Window))
            AddWaitingLink(L.Instance, L.Key, L.Window, L.Name, std::move(L.Apply));
    }
    FWatch = SavedWatch;
    Watch.reset();
    // A window read now may be the one that links read before are waiting for.
    ResolveWaitingLinks(LayoutWindowOf(Result));
    return Result;
}

// ---- TWriter -----------------------------------------------------------------------------------------
TWriter::TWriter(TStream* AStream, Integer BufSize) : TFiler(AStream, BufSize) {}

TWriter::~TWriter() = default;

void TWriter::Write(const void* Buf, Integer Count) { FStream->WriteBuffer(Buf, Count); }

void TWriter::WriteValue(TValueType Value) {
    Byte B = static_cast<Byte>(Value);
    Write(&B, 1);
}

void TWriter::WriteListBegin() { WriteValue(vaList); }

void TWriter::WriteListEnd() { WriteValue(vaNull); }

void TWriter::WriteInteger(Int64 Value) {
    if (Value >= -128 && Value <= 127) {
        WriteValue(vaInt8);
        int8_t V = static_cast<int8_t>(Value);
        Write(&V, 1);
    } else if (Value >= -32768 && Value <= 32767) {
        WriteValue(vaInt16);
        int16_t V = static_cast<int16_t>(Value);
        Write(&V, 2);
    } else if (Value >= INT32_MIN && Value <= INT32_MAX) {
        WriteValue(vaInt32);
        int32_t V = static_cast<int32_t>(Value);
        Write(&V, 4);
    } else {
        WriteValue(vaInt64);
        Write(&Value, 8);
    }
}

void TWriter::WriteFloat(Extended Value) {
    WriteValue(vaExtended);
    Byte B[16] = {};
    std::memcpy(B, &Value, sizeof(Value) < 16 ? sizeof(Value) : 16);
    Write(B, 10);
}

void TWriter::WriteSingle(Single Value) {
    WriteValue(vaSingle);
    Write(&Value, 4);
}

void TWriter::WriteDouble(Double Value) {
    WriteValue(vaDouble);
    Write(&Value, 8);
}

void TWriter::WriteDate(TDateTime Value) {
    WriteValue(vaDate);
    Write(&Value, 8);
}

void TWriter::WriteString(const String& Value) {
    if (Value.size() <= 255) {
        WriteValue(vaString);
        Byte L = static_cast<Byte>(Value.size());
        Write(&L, 1);
    } else {
        WriteValue(vaLString);
        int32_t L = static_cast<int32_t>(Value.size());
        Write(&L, 4);
    }
    Write(Value.data(), static_cast<Integer>(Value.size()));
}

void TWriter::WriteStr(const String& Value) {
    // A longer name would be cut and read back as another one.
    if (Value.size() > 255)
        throw EWriteError(Fmt("Name too long to be stored (%d characters): %.40s...", static_cast<int>(Value.size()), Value.c_str()));
    Byte L = static_cast<Byte>(Value.size());
    Write(&L, 1);
    Write(Value.data(), L);
}

void TWriter::WriteIdent(const String& Ident) {
    if (SameName(Ident, "False"))
        WriteValue(vaFalse);
    else if (SameName(Ident, "True"))
        WriteValue(vaTrue);
    else if (SameName(Ident, "Null"))
        WriteValue(vaNull);
    else if (SameName(Ident, "nil"))
        WriteValue(vaNil);
    else {
        WriteValue(vaIdent);
        WriteStr(Ident);
    }
}

void TWriter::WriteBoolean(bool Value) { WriteValue(Value ? vaTrue : vaFalse); }

void TWriter::WriteChar(char Value) { WriteString(String(1, Value)); }

void TWriter::WriteSignature() { Write("TPF0", 4); }

void TWriter::WritePrefix(TFilerFlags Flags, Integer AChildPos) {
    if (Flags.Empty()) return;
    Byte B = static_cast<Byte>(0xF0 | (Flags.Mask() & 0x0F));
    Write(&B, 1);
    if (Flags.Contains(ffChildPos)) WriteInteger(AChildPos);
}

void TWriter::WritePropName(const String& Name) { WriteStr(FPropPath + Name); }

void TWriter::DefineProperty(const String& Name, const TReaderProc&, const TWriterProc& WriteData, bool HasData) {
    if (!HasData || !WriteData) return;
    WritePropName(Name);
    WriteData(this);
}

void TWriter::DefineBinaryProperty(const String& Name, const TStreamProc&, const TStreamProc& WriteData, bool HasData) {
    if (!HasData || !WriteData) return;
    TMemoryStream Data;
    WriteData(&Data);
    WritePropName(Name);
    WriteValue(vaBinary);
    int32_t Count = static_cast<int32_t>(Data.GetSize());
    Write(&Count, 4);
    Write(Data.Memory(), Count);
}

String TWriter::ReferenceName(TComponent* Value) const { return LayoutReferenceName(Value, FLookupRoot); }

void TWriter::WritePropValue(TObject* Instance, PPropInfo P) {
    PTypeInfo T = P->PropType;
    switch (T->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkInt64:
    case tkEnumeration:
    case tkSet: {
        Int64 V = P->GetOrd(Instance);
        if (T->Kind == tkInteger) {
            String Ident;
            TIntToIdent F = FindIntToIdent(T);
            if (F && F(static_cast<Integer>(V), Ident))
                WriteIdent(Ident);
            else
                WriteInteger(V);
        } else if (T->Kind == tkChar || T->Kind == tkWChar)
            WriteChar(static_cast<char>(V));
        else if (T->Kind == tkInt64)
            WriteInteger(V);
        else if (T->Kind == tkEnumeration) {
            if (T == TypeInfoBoolean())
                WriteBoolean(V != 0);
            else
                WriteIdent(GetEnumName(T, static_cast<Integer>(V)));
        } else {
            WriteValue(vaSet);
            uint64_t Mask = static_cast<uint64_t>(V);
            for (size_t I = 0; T->CompType && I < T->CompType->EnumNames.size() && I < 64; ++I)
                if (Mask & (uint64_t(1) << I)) WriteStr(T->CompType->EnumNames[I]);
            WriteStr(String());
        }
        break;
    }
    case tkFloat:
        if (T->FloatType == ftSingle)
            WriteSingle(static_cast<Single>(P->GetFloat(Instance)));
        else
            WriteFloat(P->GetFloat(Instance));
        break;
    case tkString:
    case tkLString:
    case tkWString:
        WriteString(P->GetStr(Instance));
        break;
    default: break;
    }
}

namespace {

// True when Reference, an object as the reader starts one, holds another value of P than
// Same accepts: a value that the writer leaves out would then read back changed. False
// without a reference of P's class, or when the reference cannot answer.
template <class F> bool StartsOtherwise(TPersistent* Reference, PPropInfo P, F Same) {
    if (Reference == nullptr || P->OwnerClass == nullptr || !Reference->InheritsFrom(P->OwnerClass))
        return false;
    try {
        return !Same(static_cast<TObject*>(Reference));
    } catch (const Exception&) {
        return false;
    }
}

// The reader sets each value written, and a later value may follow it (a pen made with its
// holder's colour): the reference part or item takes the value too. A reference component is
// left as it was made (a window would show).
void Follow(TPersistent* Reference, PPropInfo P, TObject* Instance) {
    if (Reference == nullptr || dynamic_cast<TComponent*>(Reference) != nullptr ||
        !Reference->InheritsFrom(P->OwnerClass))
        return;
    try {
        if (P->GetOrd && P->SetOrd)
            P->SetOrd(Reference, P->GetOrd(Instance));
        else if (P->GetFloat && P->SetFloat)
            P->SetFloat(Reference, P->GetFloat(Instance));
        else if (P->GetStr && P->SetStr)
            P->SetStr(Reference, P->GetStr(Instance));
    } catch (const Exception&) {
    }
}

// The sub-object of Reference that P holds, when it is of the same class as Part.
template <class T> T* ReferencePart(TPersistent* Reference, PPropInfo P, TObject* Part) {
    if (Reference == nullptr || !P->GetObj || !Reference->InheritsFrom(P->OwnerClass))
        return nullptr;
    try {
        auto* R = dynamic_cast<T*>(P->GetObj(Reference));
        return R != nullptr && R != Part && R->ClassType() == Part->ClassType() ? R : nullptr;
    } catch (const Exception&) {
        return nullptr;
    }
}

// True when an embedded layout is named after the class (a window class of the program reads
// it when one is made); a picture of that name is no layout.
bool HasOwnLayout(TClass C) {
    if (!ResourceExists(C->Name)) return false;
    try {
        TResourceStream Stream(C->Name);
        return TestStreamFormat(&Stream) != sofUnknown;
    } catch (const Exception&) {
        return false;
    }
}

Integer MakingReference = 0;

// A new component of Instance's class as the reader makes one, for the writer to compare
// values with (null when none can be made): being loaded, and in Parent (the new object of
// the component that Instance is written in) as the reader puts it in its parent. A class that
// reads its own layout when made stands for what the reader starts from only through its
// nearest ancestor without one.
TComponent* NewReference(TComponent* Instance, TComponent* Parent) {
    TClass C = Instance->ClassType();
    while (C->Parent != nullptr && HasOwnLayout(C))
        C = C->Parent;
    if (C->Factory == nullptr || C->CtorKind != TClassInfo::ckOwner) return nullptr;
    TComponent* R = nullptr;
    {
        struct TMaking {
            TMaking() { ++MakingReference; }
            ~TMaking() { --MakingReference; }
        } Making;
        try {
            R = CreateComponent(C, nullptr);
        } catch (const Exception&) {
            return nullptr;
        }
    }
    R->ComponentState += TComponentState{csLoading, csReading};
    if (Parent != nullptr) {
        try {
            R->SetParentComponent(Parent->GetChildParent());
        } catch (const Exception&) {
        }
    }
    return R;
}

// Gives Reference Instance's value when it holds another and keeps the new one: true then.
template <class G, class S>
bool TakesOtherValue(TPersistent* Instance, TPersistent* Reference, const G& Get, const S& Set) {
    const auto V = Get(Instance), Had = Get(Reference);
    if (Had == V) return false;
    Set(Reference, V);
    if (Get(Reference) == V) return true;
    Set(Reference, Had);
    return false;
}

// True when the reader would not end with Instance's value of P, which P's stored rule leaves
// out as the usual one: Reference, a part or item that has taken every value written so far,
// holds another value, one that the rule would keep (a rule that leaves out every value, as
// one fixed by the object's place, is not about the value), and takes Instance's when it is
// set. Reference then holds Instance's value. A component reference takes no written values,
// so it cannot tell.
// The part of ReadsBackOtherwise that reads no value of the object written (a getter may make
// a part on first read).
bool MayReadBackOtherwise(PPropInfo P, TPersistent* Reference) {
    if (Reference == nullptr || dynamic_cast<TComponent*>(Reference) != nullptr || !P->StoredProc ||
        P->OwnerClass == nullptr || !Reference->InheritsFrom(P->OwnerClass))
        return false;
    try {
        return P->StoredProc(Reference);
    } catch (const Exception&) {
        return false;
    }
}

bool ReadsBackOtherwise(TPersistent* Instance, PPropInfo P, TPersistent* Reference) {
    if (!MayReadBackOtherwise(P, Reference)) return false;
    try {
        if (P->GetOrd && P->SetOrd)
            return TakesOtherValue(Instance, Reference, P->GetOrd, P->SetOrd);
        if (P->GetFloat && P->SetFloat)
            return TakesOtherValue(Instance, Reference, P->GetFloat, P->SetFloat);
        if (P->GetStr && P->SetStr)
            return TakesOtherValue(Instance, Reference, P->GetStr, P->SetStr);
    } catch (const Exception&) {
    }
    return false;
}

// True when Reference holds Instance's value of P, a plain value (true when it cannot tell).
bool HoldsSameValue(TPersistent* Instance, PPropInfo P, TPersistent* Reference) {
    if (Reference == nullptr || P->OwnerClass == nullptr || !Reference->InheritsFrom(P->OwnerClass))
        return true;
    try {
        if (P->GetOrd) return P->GetOrd(Instance) == P->GetOrd(Reference);
        if (P->GetFloat) return P->GetFloat(Instance) == P->GetFloat(Reference);
        if (P->GetStr) return P->GetStr(Instance) == P->GetStr(Reference);
    } catch (const Exception&) {
    }
    return true;
}

bool IsPlainValue(PPropInfo P) {
    return P->PropType->Kind != tkClass && P->PropType->Kind != tkMethod;
}

} // namespace

bool MakingWriterReference() { return MakingReference != 0; }

namespace {
TComponent* WritingRoot = nullptr;
} // namespace

TComponent* LayoutRootBeingWritten() { return WritingRoot; }

void TWriter::WriteProperty(TPersistent* Instance, PPropInfo P, TPersistent* Reference) {
    PTypeInfo T = P->PropType;
    if (T->Kind != tkClass && !P->Writable()) return;
    switch (T->Kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
    case tkInt64:
    case tkEnumeration:
    case tkSet: {
        if (!P->GetOrd) return;
        const Int64 V = P->GetOrd(Instance);
        if (P->DefaultValue != NoDefault && V == P->DefaultValue &&
            !StartsOtherwise(Reference, P, [&](TObject* R) { return P->GetOrd(R) == V; }))
            return;
        WritePropName(P->Name);
        WritePropValue(Instance, P);
        Follow(Reference, P, Instance);
        break;
    }
    case tkFloat: {
        const Extended V = P->GetFloat(Instance);
        if (V == P->DefaultFloat &&
            !StartsOtherwise(Reference, P, [&](TObject* R) { return P->GetFloat(R) == V; }))
            return;
        WritePropName(P->Name);
        WritePropValue(Instance, P);
        Follow(Reference, P, Instance);
        break;
    }
    case tkString:
    case tkLString:
    case tkWString:
        if (P->GetStr(Instance).empty() &&
            !StartsOtherwise(Reference, P, [&](TObject* R) { return P->GetStr(R).empty(); }))
            return;
        WritePropName(P->Name);
        WritePropValue(Instance, P);
        Follow(Reference, P, Instance);
        break;
    case tkMethod: {
        TMethod M = P->GetMeth(Instance);
        if (M.Code == nullptr) return;
        String Name = MethodName(FLookupRoot, M);
        if (Name.empty()) return;
        WritePropName(P->Name);
        WriteIdent(Name);
        break;
    }
    case tkClass: {
        if (!P->GetObj) return;
        TObject* O = P->GetObj(Instance);
        if (O == nullptr) {
            // A link still waiting for its window is written as it was read.
            if (!P->Writable()) return;
            const String Waiting = WaitingLinkName(dynamic_cast<TComponent*>(Instance), P->Name);
            if (Waiting.empty()) return;
            const String Name = LayoutWaitingName(Waiting, FLookupRoot);
            WritePropName(P->Name);
            WriteIdent(Name);
            return;
        }
        auto* Comp = dynamic_cast<TComponent*>(O);
        if (Comp && !(Comp->ComponentStyle.Contains(csSubComponent) && Comp->Owner() == Instance)) {
            if (!P->Writable()) return;
            String Name = ReferenceName(Comp);
            if (Name.empty()) return;
            WritePropName(P->Name);
            WriteIdent(Name);
        } else if (auto* Coll = dynamic_cast<TCollection*>(O)) {
            if (Coll->Count() == 0) return;
            WritePropName(P->Name);
            TCollection* RefColl = ReferencePart<TCollection>(Reference, P, Coll);
            // Only a collection that the new object owns is emptied for the comparison.
            if (RefColl != nullptr && RefColl->GetOwner() != Reference) RefColl = nullptr;
            WriteCollection(Coll, RefColl);
        } else if (auto* Sub = dynamic_cast<TPersistent*>(O)) {
            String Saved = FPropPath;
            FPropPath += P->Name + ".";
            try {
                WriteProperties(Sub, ReferencePart<TPersistent>(Reference, P, Sub));
            } catch (...) {
                FPropPath = Saved;
                throw;
            }
            FPropPath = Saved;
        }
        break;
    }
    default: break;
    }
}

void TWriter::WriteProperties(TPersistent* Instance, TPersistent* Reference) {
    std::vector<PPropInfo> Left;
    for (PPropInfo P : GetPropList(Instance->ClassType())) {
        if (IsStoredProp(Instance, P))
            WriteProperty(Instance, P, Reference);
        else if (P->StoredProc && IsPlainValue(P))
            Left.push_back(P);
    }
    // A value left out as the one an object starts with can still be changed by the values
    // read before it (a colour makes a clear brush solid): once the others are written, such a
    // value is written too, last, so that the reader sets it after them. Setting it may in turn
    // change a value read before it (a style that resets a colour): Reference, which takes the
    // late values, tells, and such a value is written again after them, until the reader would
    // end with every value the object holds. Setters that keep changing one another would
    // write a layout that reads back otherwise: that is an error of the object's class.
    std::vector<PPropInfo> Tracked, Late;
    const bool AnyLate = std::any_of(Left.begin(), Left.end(), [&](PPropInfo P) {
        return MayReadBackOtherwise(P, Reference) && !HoldsSameValue(Instance, P, Reference);
    });
    if (Reference != nullptr && AnyLate)
        for (PPropInfo P : GetPropList(Instance->ClassType()))
            if (IsPlainValue(P) && P->Writable() && IsStoredProp(Instance, P) &&
                HoldsSameValue(Instance, P, Reference))
                Tracked.push_back(P);
    for (PPropInfo P : Left) {
        if (!ReadsBackOtherwise(Instance, P, Reference)) continue;
        WritePropName(P->Name);
        WritePropValue(Instance, P);
        Late.push_back(P);
    }
    if (!Late.empty()) {
        Tracked.insert(Tracked.end(), Late.begin(), Late.end());
        String Unsettled;
        for (size_t Round = 0; Round <= Tracked.size(); ++Round) {
            Unsettled.clear();
            for (PPropInfo P : Tracked) {
                if (HoldsSameValue(Instance, P, Reference)) continue;
                WritePropName(P->Name);
                WritePropValue(Instance, P);
                Follow(Reference, P, Instance);
                Unsettled += (Unsettled.empty() ? "" : ", ") + P->Name;
            }
            if (Unsettled.empty()) break;
        }
        if (!Unsettled.empty()) {
            String Where = Instance->GetNamePath();
            if (!FPropPath.empty()) Where += " (" + FPropPath.substr(0, FPropPath.size() - 1) + ")";
            throw EWriteError(Fmt("Cannot write %s: setting %s keeps changing its other values",
                                  Where.c_str(), Unsettled.c_str()));
        }
    }
    Instance->DefineProperties(this);
}

void TWriter::WriteCollection(TCollection* Value, TCollection* Reference) {
    WriteValue(vaCollection);
    if (Value) {
        String Saved = FPropPath;
        FPropPath.clear();
        try {
            // The reader empties the collection and adds each item anew: so does the reference.
            if (Reference != nullptr) {
                try {
                    Reference->Clear();
                } catch (const Exception&) {
                    Reference = nullptr;
                }
            }
            for (Integer I = 0; I < Value->Count(); ++I) {
                TCollectionItem* Item = Value->Items(I);
                TCollectionItem* RefItem = nullptr;
                if (Reference != nullptr) {
                    try {
                        RefItem = Reference->Add();
                    } catch (const Exception&) {
                        Reference = nullptr;
                    }
                }
                if (RefItem != nullptr && RefItem->ClassType() != Item->ClassType())
                    RefItem = nullptr;
                WriteListBegin();
                WriteProperties(Item, RefItem);
                WriteListEnd();
            }
        } catch (...) {
            FPropPath = Saved;
            throw;
        }
        FPropPath = Saved;
    }
    WriteListEnd();
}

void TWriter::WriteData(TComponent* Instance) {
    TFilerFlags Flags;
    if (Instance->ComponentState.Contains(csInline)) Flags.Include(ffInline);
    WritePrefix(Flags, 0);
    WriteStr(Instance->ClassName());
    WriteStr(Instance->GetName());
    String Saved = FPropPath;
    FPropPath.clear();
    struct TFree {
        void operator()(TComponent* C) const { C->Free(); }
    };
    // Kept while the children are written: their new objects join it.
    std::unique_ptr<TComponent, TFree> Reference(NewReference(Instance, FParentReference));
    WriteProperties(Instance, Reference.get());
    FPropPath = Saved;
    WriteListEnd();
    if (!IgnoreChildren) {
        TComponent* SavedParent = FParentReference;
        FParentReference = Reference.get();
        try {
            Instance->GetChildren([this](TComponent* Child) { WriteComponent(Child); }, FRoot);
        } catch (...) {
            FParentReference = SavedParent;
            throw;
        }
        FParentReference = SavedParent;
    }
    WriteListEnd();
}

void TWriter::WriteComponent(TComponent* Component) {
    Component->ComponentState.Include(csWriting);
    try {
        Component->WriteState(this);
    } catch (...) {
        Component->ComponentState.Exclude(csWriting);
        throw;
    }
    Component->ComponentState.Exclude(csWriting);
}

namespace {
// The reader makes the components a layout writes under one owner each (the root, unless the
// component whose children they are gives another): two of one name there would not read.
// Raises EWriteError, before anything is written, when the layout of Root has two such.
void CheckNamesReadBack(TComponent* Root) {
    std::map<TComponent*, std::set<String>> Names; // by the owner the reader gives them
    std::vector<std::pair<TComponent*, Integer>> Stack{{Root, 0}};
    while (!Stack.empty()) {
        TComponent* const C = Stack.back().first;
        const Integer Depth = Stack.back().second;
        Stack.pop_back();
        if (Depth >= TReader::MaxNesting) continue;
        TComponent* Owner = C->GetChildOwner() != nullptr ? C->GetChildOwner() : Root;
        C->GetChildren(
            [&](TComponent* Child) {
                if (!Child->GetName().empty() &&
                    !Names[Owner].insert(UpperCase(Child->GetName())).second)
                    throw EWriteError(Fmt("Cannot write %s: two components are named %s",
                                          Root->GetName().c_str(), Child->GetName().c_str()));
                Stack.emplace_back(Child, Depth + 1);
            },
            Root);
    }
}
} // namespace

void TWriter::WriteDescendent(TComponent* ARoot, TComponent* AAncestor) {
    FRoot = ARoot;
    FLookupRoot = ARoot;
    Ancestor = AAncestor;
    TComponent* const Outer = WritingRoot;
    WritingRoot = ARoot;
    // The layout is made whole before it reaches the stream: a refused one writes nothing.
    TStream* const Target = FStream;
    TMemoryStream Layout;
    FStream = &Layout;
    try {
        CheckNamesReadBack(ARoot);
        WriteSignature();
        WriteComponent(ARoot);
    } catch (...) {
        FStream = Target;
        WritingRoot = Outer;
        throw;
    }
    FStream = Target;
    WritingRoot = Outer;
    FStream->WriteBuffer(Layout.Memory(), static_cast<Integer>(Layout.GetSize()));
}

void TWriter::WriteRootComponent(TComponent* ARoot) { WriteDescendent(ARoot, nullptr); }

// ---- Stream helpers ----------------------------------------------------------------------------------
TComponent* TStream::ReadComponent(TComponent* Instance) {
    TReader Reader(this);
    return Reader.ReadRootComponent(Instance);
}

void TStream::WriteComponent(TComponent* Instance) {
    TWriter Writer(this);
    Writer.WriteRootComponent(Instance);
}

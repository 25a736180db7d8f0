// TObject, class info records, virtual construction and the class registry.
#include "platform/classes/Classes.h"
#include "platform/classes/private/Fmt.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

using namespace ZelClassesPrivate;

// Measures the formatted length on a copy of the argument list, because the first vsnprintf pass
// consumes it. The buffer then gets N + 1 bytes of room for the terminator that vsnprintf writes.
// A failed or empty format yields an empty string.
String ZelClassesPrivate::Fmt(const char* F, ...) {
    va_list Args;
    va_start(Args, F);
    va_list Copy;
    va_copy(Copy, Args);
    int N = std::vsnprintf(nullptr, 0, F, Copy);
    va_end(Copy);
    String S;
    if (N > 0) {
        S.resize(static_cast<size_t>(N));
        std::vsnprintf(S.data(), S.size() + 1, F, Args);
    }
    va_end(Args);
    return S;
}

// Only ASCII a–z change, so "tObject1" becomes "TOBJECT1" and other bytes pass through as they
// are.
String ZelClassesPrivate::UpperName(const String& S) {
    String R = S;
    for (char& C : R)
        if (C >= 'a' && C <= 'z') C = static_cast<char>(C - 'a' + 'A');
    return R;
}

// Compares ASCII letters without regard to case, byte by byte, so "tobject" matches "TObject".
// Names of different length never match.
bool ZelClassesPrivate::SameName(const String& A, const String& B) {
    if (A.size() != B.size()) return false;
    for (size_t I = 0; I < A.size(); ++I) {
        char X = A[I], Y = B[I];
        if (X >= 'a' && X <= 'z') X = static_cast<char>(X - 'a' + 'A');
        if (Y >= 'a' && Y <= 'z') Y = static_cast<char>(Y - 'a' + 'A');
        if (X != Y) return false;
    }
    return true;
}

// WatchedNotifications holds only if this class's kind is not nkAny and the parent's flag is also
// set. One nkAny ancestor therefore clears it for every descendant.
TClassInfo::TClassInfo(const char* AName, TClass AParent, TFactory AFactory, TCtorKind AKind,
                       TPublishProc APublish, const std::type_info* AType,
                       TNotificationKind ANotification)
    : Name(AName), Parent(AParent), Factory(AFactory), PublishProc(APublish), CtorKind(AKind),
      Type(AType),
      WatchedNotifications(ANotification != nkAny &&
                           (AParent == nullptr || AParent->WatchedNotifications)) {}

TClassInfo::~TClassInfo() = default;

// The walk starts at this class itself, so a class inherits from itself. A null AClass never
// matches.
bool TClassInfo::InheritsFrom(TClass AClass) const {
    for (TClass C = this; C; C = C->Parent)
        if (C == AClass) return true;
    return false;
}

// Published is set before the publish procedures run, so a re-entrant call returns at once. The
// parent's tables are built first, before this class's own.
void TClassInfo::EnsurePublished() const {
    if (Published) return;
    Published = true;
    if (Parent) Parent->EnsurePublished();
    if (PublishProc) PublishProc(const_cast<TClassInfo&>(*this));
}

// This record has no parent, so every parent chain ends at it.
TClass TObject::StaticClass() {
    static const TClassInfo Info("TObject", nullptr, ZelClassesDetail::Factory<TObject>,
                                 TClassInfo::ckDefault, nullptr);
    return &Info;
}

String TObject::ClassName() const { return ClassType()->Name; }

bool TObject::InheritsFrom(TClass AClass) const { return ClassType()->InheritsFrom(AClass); }

// A missing factory and ckNone give the same abstract-class error as a factory that returns null.
TObject* CreateInstance(TClass AClass, void* Arg) {
    if (AClass == nullptr) throw EClassNotFound("Class not found");
    if (AClass->Factory == nullptr || AClass->CtorKind == TClassInfo::ckNone)
        throw EComponentError(Fmt("Cannot create an instance of the abstract class %s", AClass->Name));
    TObject* Obj = AClass->Factory(Arg);
    if (Obj == nullptr)
        throw EComponentError(Fmt("Cannot create an instance of the abstract class %s", AClass->Name));
    return Obj;
}

// Requires a TComponent descendant whose constructor takes an owner. The message tells which of
// the two conditions failed.
TComponent* CreateComponent(TClass AClass, TComponent* AOwner) {
    if (AClass == nullptr) throw EClassNotFound("Class not found");
    if (!AClass->InheritsFrom(TComponent::StaticClass()) || AClass->CtorKind != TClassInfo::ckOwner)
        throw EComponentError(AClass->InheritsFrom(TComponent::StaticClass())
                                 ? Fmt("Cannot create an instance of %s from its owner", AClass->Name)
                                 : Fmt("%s is not a component class", AClass->Name));
    return static_cast<TComponent*>(CreateInstance(AClass, AOwner));
}

// ---- Class registry ----------------------------------------------------------------------------
namespace {
// A function-local static, so the list exists before any registration made during static
// initialisation.
std::vector<TClass>& Registry() {
    static std::vector<TClass> List;
    return List;
}
} // namespace

void ClearClassRegistry() { Registry().clear(); }

// Registering the same class again is ignored. A different class whose name matches in any letter
// case raises EFilerError.
void RegisterClass(TClass AClass) {
    if (AClass == nullptr) return;
    for (TClass C : Registry()) {
        if (C == AClass) return;
        if (SameName(C->Name, AClass->Name))
            throw EFilerError(Fmt("A class named %s already exists", AClass->Name));
    }
    Registry().push_back(AClass);
}

void RegisterClasses(std::initializer_list<TClass> AClasses) {
    for (TClass C : AClasses) RegisterClass(C);
}

// Removes every occurrence of the class; a class that is not registered leaves the list unchanged.
void UnRegisterClass(TClass AClass) {
    auto& R = Registry();
    R.erase(std::remove(R.begin(), R.end(), AClass), R.end());
}

void UnRegisterClasses(std::initializer_list<TClass> AClasses) {
    for (TClass C : AClasses) UnRegisterClass(C);
}

// A linear search that returns the earliest registered class with a matching name.
TClass GetClass(const String& AClassName) {
    for (TClass C : Registry())
        if (SameName(C->Name, AClassName)) return C;
    return nullptr;
}

// Returns a copy, so later registrations do not change the caller's vector.
std::vector<TClass> RegisteredClasses() {
    return Registry();
}

TClass FindClass(const String& AClassName) {
    TClass C = GetClass(AClassName);
    if (C == nullptr) throw EClassNotFound(Fmt("Class %s not found", AClassName.c_str()));
    return C;
}

// One class group holds every registered class, so grouping changes nothing.
void StartClassGroup(TClass) {}
void ActivateClassGroup(TClass) {}
void GroupDescendentsWith(TClass, TClass) {}

// TList, TStrings and TStringList.
#include "platform/classes/Classes.h"
#include "platform/classes/private/Fmt.h"

#include <algorithm>

using namespace ZelClassesPrivate;

namespace {
// Msg names the failing figure: "index", "capacity" or "count".
[[noreturn]] void ListError(const char* Msg, Integer Data) { throw EListError(Fmt("List %s out of bounds (%d)", Msg, Data)); }
// Passed to ListError by every index check, so a bad index reads as "List index out of bounds (5)"
// for Index 5.
constexpr const char* SListIndexError = "index";
} // namespace

// ---- TList -------------------------------------------------------------------------------------------
TList::~TList() { Clear(); }

void* TList::Get(Integer Index) const {
    if (Index < 0 || Index >= Count()) ListError(SListIndexError, Index);
    return FList[static_cast<size_t>(Index)];
}

// A null Item is stored like any other pointer. Only the non-null old and new entries are
// notified, the old one as deleted before the new one as added.
void TList::Put(Integer Index, void* Item) {
    if (Index < 0 || Index >= Count()) ListError(SListIndexError, Index);
    void* Old = FList[static_cast<size_t>(Index)];
    // Putting the pointer already held does nothing and sends no notification.
    if (Item == Old) return;
    FList[static_cast<size_t>(Index)] = Item;
    if (Old) Notify(Old, lnDeleted);
    if (Item) Notify(Item, lnAdded);
}

// Steps for FCapacity: +4 up to 8, +16 up to 64, then a quarter. From empty:
// 0→4→8→12→28→44→60→76→95.
void TList::Grow() {
    Integer Delta = FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
    SetCapacity(FCapacity + Delta);
}

Integer TList::Add(void* Item) {
    // Grow runs only when the list is full, so FCapacity never falls below Count and the vector's
    // reserved space keeps pace.
    if (Count() == FCapacity) Grow();
    FList.push_back(Item);
    if (Item) Notify(Item, lnAdded);
    return Count() - 1;
}

void TList::Insert(Integer Index, void* Item) {
    // Index may equal Count, which appends, so a list of 3 accepts 0 to 3.
    if (Index < 0 || Index > Count()) ListError(SListIndexError, Index);
    if (Count() == FCapacity) Grow();
    FList.insert(FList.begin() + Index, Item);
    if (Item) Notify(Item, lnAdded);
}

// The pointer is read before the erase, so Notify sees the removed entry after the list has
// shrunk.
void TList::Delete(Integer Index) {
    if (Index < 0 || Index >= Count()) ListError(SListIndexError, Index);
    void* Temp = FList[static_cast<size_t>(Index)];
    FList.erase(FList.begin() + Index);
    if (Temp) Notify(Temp, lnDeleted);
}

Integer TList::Remove(void* Item) {
    Integer I = IndexOf(Item);
    if (I >= 0) Delete(I);
    return I;
}

// Unlike Remove, this sends lnExtracted rather than lnDeleted, so a descendant that frees deleted
// entries can hand this one back intact.
void* TList::Extract(void* Item) {
    Integer I = IndexOf(Item);
    if (I < 0) return nullptr;
    FList.erase(FList.begin() + I);
    Notify(Item, lnExtracted);
    return Item;
}

// Linear search from the front; the first equal pointer wins.
Integer TList::IndexOf(void* Item) const {
    auto It = std::find(FList.begin(), FList.end(), Item);
    return It == FList.end() ? -1 : static_cast<Integer>(It - FList.begin());
}

// A plain swap: neither entry is notified, since both stay in the list.
void TList::Exchange(Integer Index1, Integer Index2) {
    if (Index1 < 0 || Index1 >= Count()) ListError(SListIndexError, Index1);
    if (Index2 < 0 || Index2 >= Count()) ListError(SListIndexError, Index2);
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
}

void TList::Move(Integer CurIndex, Integer NewIndex) {
    // Equal indices return before the bounds checks, so Move(-5, -5) raises nothing.
    if (CurIndex == NewIndex) return;
    if (CurIndex < 0 || CurIndex >= Count()) ListError(SListIndexError, CurIndex);
    if (NewIndex < 0 || NewIndex >= Count()) ListError(SListIndexError, NewIndex);
    // The entry ends up at NewIndex in the final list: [a,b,c] with Move(0, 2) gives [b,c,a]. No
    // notifications are sent.
    void* Item = FList[static_cast<size_t>(CurIndex)];
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, Item);
}

namespace {
// Hoare-style partition around the middle element. Equal items may swap, so the order among them
// is not kept.
void QuickSortPtrs(std::vector<void*>& L, Integer Lo, Integer Hi, const TListSortCompare& Compare) {
    while (Lo < Hi) {
        Integer I = Lo, J = Hi;
        // The pivot is copied by value, so later swaps cannot move what it compares against.
        void* P = L[static_cast<size_t>((Lo + Hi) / 2)];
        do {
            while (Compare(L[static_cast<size_t>(I)], P) < 0) ++I;
            while (Compare(L[static_cast<size_t>(J)], P) > 0) --J;
            if (I <= J) {
                std::swap(L[static_cast<size_t>(I)], L[static_cast<size_t>(J)]);
                ++I;
                --J;
            }
        } while (I <= J);
        // The left part recurses and the right part is handled by looping with Lo = I, which keeps
        // the recursion on one side only.
        if (Lo < J) QuickSortPtrs(L, Lo, J, Compare);
        Lo = I;
    }
}
} // namespace

// A null Compare or fewer than two items leaves the list as it is.
void TList::Sort(const TListSortCompare& Compare) {
    if (Count() > 1 && Compare) QuickSortPtrs(FList, 0, Count() - 1, Compare);
}

// SetCount(0) deletes from the end with a notification for each non-null entry. Only then can the
// capacity drop to 0, since SetCapacity refuses a value below Count.
void TList::Clear() {
    SetCount(0);
    SetCapacity(0);
}

void TList::Pack() {
    // Going backwards means a Delete never shifts an index not yet visited.
    for (Integer I = Count() - 1; I >= 0; --I)
        if (FList[static_cast<size_t>(I)] == nullptr) Delete(I);
}

void* TList::First() const { return Get(0); }

// On an empty list this asks for index -1 and so raises the index error.
void* TList::Last() const { return Get(Count() - 1); }

// Makes room for one more item only when the list is full, and returns the list itself.
TList* TList::Expand() {
    if (Count() == FCapacity) Grow();
    return this;
}

void TList::SetCapacity(Integer NewCapacity) {
    // Values below the current count or above 134217727 raise "List capacity out of bounds".
    if (NewCapacity < Count() || NewCapacity > 134217727) ListError("capacity", NewCapacity);
    FCapacity = NewCapacity;
    // FCapacity is the recorded figure. reserve never shrinks the vector, so lowering the capacity
    // only changes the number.
    FList.reserve(static_cast<size_t>(NewCapacity));
}

void TList::SetCount(Integer NewCount) {
    if (NewCount < 0 || NewCount > 134217727) ListError("count", NewCount);
    // Growing the count past the capacity sets the capacity to the count exactly, with no Grow
    // step.
    if (NewCount > FCapacity) SetCapacity(NewCount);
    // New slots are null and send no lnAdded. Shrinking deletes from the end one by one, so each
    // non-null entry removed gets lnDeleted.
    if (NewCount > Count())
        FList.resize(static_cast<size_t>(NewCount), nullptr);
    else
        for (Integer I = Count() - 1; I >= NewCount; --I) Delete(I);
}

// ---- Collation ------------------------------------------------------------------------------------------
namespace {
// Weights of one Windows-1252 character: primary (0 = ignorable), accent, case.
struct TWeight {
    // 0 marks a character that every level skips; digits use 1000–1009 and letters 2000 upward.
    int Primary;
    // Second level, consulted only when all primaries match; 0 for a plain letter.
    int Accent;
    // Third level: 1 for upper case, 0 otherwise.
    int Case;
};

TWeight WeightOf(unsigned char C) {
    auto Letter = [](char Base, int Accent, bool Upper) {
        // Letters are 4 apart: 'a' gives 2000, 'c' 2008, 'z' 2100.
        return TWeight{2000 + (Base - 'a') * 4, Accent, Upper ? 1 : 0};
    };
    if (C >= 'a' && C <= 'z') return Letter(static_cast<char>(C), 0, false);
    if (C >= 'A' && C <= 'Z') return Letter(static_cast<char>(C - 'A' + 'a'), 0, true);
    if (C >= '0' && C <= '9') return TWeight{1000 + (C - '0'), 0, 0};
    // Hyphen and apostrophe are ignorable at every level and only count in the final tie-break of
    // Collate.
    if (C == '-' || C == '\'') return TWeight{0, 0, 0};
    // Accented letters of Windows-1252 sort with their base letter.
    static const char* const Upper = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTS"; // C0..DF
    // Indexed by C - 0xC0 or C - 0xE0 to find the base letter. The excluded codes fall through to
    // the symbol weights below.
    static const char* const Lower = "aaaaaaaceeeeiiiidnooooo/ouuuuyty"; // E0..FF
    if (C >= 0xC0 && C <= 0xDF && C != 0xD7) {
        char B = Upper[C - 0xC0];
        // Primary 2104 follows 'z' (2100). Its pair below has the same accent weight and differs
        // only in case.
        if (C == 0xDE) return TWeight{2000 + 26 * 4, 1, 1}; // thorn after z
        // The accent weight is that of the lower-case letter, so that only case differs.
        return Letter(static_cast<char>(B - 'A' + 'a'), C == 0xDF ? C : C + 0x20, C != 0xDF);
    }
    // The accent weight is the character's own code, so two accented forms of one letter order by
    // code.
    if (C >= 0xE0 && C != 0xF7) {
        char B = Lower[C - 0xE0];
        if (C == 0xFE) return TWeight{2000 + 26 * 4, 1, 0};
        return Letter(B, C, false);
    }
    // Letters outside the two blocks that sort with a base letter, each upper-case one paired with
    // the accent of its lower-case partner.
    switch (C) {
    case 0x8A: return Letter('s', 0x9A, true);
    case 0x9A: return Letter('s', 0x9A, false);
    case 0x8E: return Letter('z', 0x9E, true);
    case 0x9E: return Letter('z', 0x9E, false);
    case 0x8C: return Letter('o', 0x9C, true);
    case 0x9C: return Letter('o', 0x9C, false);
    case 0x9F: return Letter('y', 0xFF, true);
    case 0x83: return Letter('f', C, false);
    default: break;
    }
    // Control characters, blanks and symbols before digits, in code order.
    return TWeight{1 + C, 0, 0};
}

// Windows-1252 lower case.
char LowerAnsi(char Ch) {
    // Mirrors the upper-case mapping of WeightOf: each block letter moves up by 0x20 and the other
    // pairs by 0x10. The two excluded codes and everything else stay as they are.
    unsigned char C = static_cast<unsigned char>(Ch);
    if ((C >= 'A' && C <= 'Z') || (C >= 0xC0 && C <= 0xDE && C != 0xD7)) return static_cast<char>(C + 0x20);
    if (C == 0x8A || C == 0x8C || C == 0x8E) return static_cast<char>(C + 0x10);
    if (C == 0x9F) return static_cast<char>(0xFF);
    return Ch;
}

// Compares level by level, each level skipping ignorable characters: primaries first, then
// accents, then case unless IgnoreCase. Only when all levels tie do the raw texts decide.
Integer Collate(const String& S1, const String& S2, bool IgnoreCase) {
    auto Level = [&](auto Key) -> Integer {
        size_t I = 0, J = 0;
        for (;;) {
            while (I < S1.size() && WeightOf(static_cast<unsigned char>(S1[I])).Primary == 0) ++I;
            while (J < S2.size() && WeightOf(static_cast<unsigned char>(S2[J])).Primary == 0) ++J;
            // When either side is used up, the one with letters left sorts after: "ab" against
            // "abc" gives 0 - 1 = -1.
            if (I >= S1.size() || J >= S2.size()) return (I < S1.size()) - (J < S2.size());
            int A = Key(WeightOf(static_cast<unsigned char>(S1[I])));
            int B = Key(WeightOf(static_cast<unsigned char>(S2[J])));
            if (A != B) return A < B ? -1 : 1;
            ++I;
            ++J;
        }
    };
    // Each level returns at the first difference, so an accent never outweighs a different base
    // letter.
    if (Integer R = Level([](TWeight W) { return W.Primary; })) return R;
    if (Integer R = Level([](TWeight W) { return W.Accent; })) return R;
    // Case decides only after accents: "b" against "B" gives -1 here, lower first.
    if (!IgnoreCase)
        if (Integer R = Level([](TWeight W) { return W.Case; })) return R;
    // Equal apart from hyphens and apostrophes: fewer of them first, then by code.
    if (IgnoreCase) {
        // Reached when the texts differ only in ignorable characters or case. Lowering both makes
        // "A" and "a" equal (0).
        String A = S1, B = S2;
        for (char& C : A) C = LowerAnsi(C);
        for (char& C : B) C = LowerAnsi(C);
        Integer R = A.compare(B);
        if (R == 0) return 0;
        // Shorter, that is with fewer hyphens and apostrophes, comes first: "coop" before "co-op".
        if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
        return R < 0 ? -1 : 1;
    }
    // The case-sensitive tie-break returns 0 only for identical texts.
    if (S1 == S2) return 0;
    if (S1.size() != S2.size()) return S1.size() < S2.size() ? -1 : 1;
    return S1 < S2 ? -1 : 1;
}
} // namespace

// Case-insensitive: "Abc" and "abc" compare equal.
Integer AnsiCompareText(const String& S1, const String& S2) { return Collate(S1, S2, true); }

Integer AnsiCompareStr(const String& S1, const String& S2) { return Collate(S1, S2, false); }

// ---- TStrings ------------------------------------------------------------------------------------------
void TStrings::Error(const char* Msg, Integer Data) const { throw EStringListError(Fmt("%s (%d)", Msg, Data)); }

// The default replacement deletes and re-inserts at the same index and keeps the associated
// object. Index checking is left to Delete and GetObject.
void TStrings::Put(Integer Index, const String& S) {
    TObject* Obj = GetObject(Index);
    Delete(Index);
    InsertObject(Index, S, Obj);
}

// The base class keeps no objects: reading gives null and storing discards.
TObject* TStrings::GetObject(Integer) const { return nullptr; }

void TStrings::PutObject(Integer, TObject*) {}

void TStrings::InsertObject(Integer Index, const String& S, TObject* AObject) {
    Insert(Index, S);
    PutObject(Index, AObject);
}

// Appends through Insert at Count, so a descendant only has to supply Insert.
Integer TStrings::Add(const String& S) {
    Integer I = Count();
    Insert(I, S);
    return I;
}

Integer TStrings::AddObject(const String& S, TObject* AObject) {
    Integer I = Add(S);
    PutObject(I, AObject);
    return I;
}

// Linear search with CompareStrings, so what counts as equal depends on the descendant's
// comparison. The first match wins.
Integer TStrings::IndexOf(const String& S) const {
    for (Integer I = 0; I < Count(); ++I)
        if (CompareStrings(Get(I), S) == 0) return I;
    return -1;
}

// The name is the text before the first '='; lines with no '=' never match.
Integer TStrings::IndexOfName(const String& Name) const {
    for (Integer I = 0; I < Count(); ++I) {
        String S = Get(I);
        size_t P = S.find('=');
        if (P != String::npos && CompareStrings(S.substr(0, P), Name) == 0) return I;
    }
    return -1;
}

Integer TStrings::IndexOfObject(TObject* AObject) const {
    for (Integer I = 0; I < Count(); ++I)
        if (GetObject(I) == AObject) return I;
    return -1;
}

// Bracketed by BeginUpdate so the four writes reach listeners as one change. EndUpdate also runs
// on an exception, so the update count is not left raised.
void TStrings::Exchange(Integer Index1, Integer Index2) {
    BeginUpdate();
    try {
        String T = Get(Index1);
        TObject* O = GetObject(Index1);
        Put(Index1, Get(Index2));
        PutObject(Index1, GetObject(Index2));
        Put(Index2, T);
        PutObject(Index2, O);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// The object moves with its string. NewIndex refers to the list after the removal.
void TStrings::Move(Integer CurIndex, Integer NewIndex) {
    if (CurIndex == NewIndex) return;
    BeginUpdate();
    try {
        String S = Get(CurIndex);
        TObject* O = GetObject(CurIndex);
        Delete(CurIndex);
        InsertObject(NewIndex, S, O);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Null is ignored. Object pointers are copied as they are, so both lists point to the same
// objects.
void TStrings::AddStrings(TStrings* Strings) {
    if (Strings == nullptr) return;
    BeginUpdate();
    try {
        for (Integer I = 0; I < Strings->Count(); ++I) AddObject(Strings->Get(I), Strings->GetObject(I));
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// Every line gets its own CR LF, including the last: ["a","b"] gives "a\r\nb\r\n".
String TStrings::GetText() const {
    String R;
    for (Integer I = 0; I < Count(); ++I) {
        R += Get(I);
        R += "\r\n";
    }
    return R;
}

// Any earlier content is cleared first. "a\r\nb" gives ["a","b"], a trailing break adds no empty
// line, and an empty Value leaves the list empty.
void TStrings::SetText(const String& Value) {
    BeginUpdate();
    try {
        Clear();
        size_t P = 0;
        while (P < Value.size()) {
            size_t Start = P;
            while (P < Value.size() && Value[P] != '\r' && Value[P] != '\n') ++P;
            Add(Value.substr(Start, P - Start));
            // CR then LF count as a single break; "a\n\rb" gives ["a","","b"].
            if (P < Value.size() && Value[P] == '\r') ++P;
            if (P < Value.size() && Value[P] == '\n') ++P;
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

String TStrings::GetDelimitedText() const {
    // A single empty item becomes two quote characters, so it does not read back as an empty list.
    if (Count() == 1 && Get(0).empty()) return String(2, QuoteChar);
    String R;
    for (Integer I = 0; I < Count(); ++I) {
        String S = Get(I);
        // Any character up to and including space, the quote or the delimiter forces quoting.
        // Embedded quotes are doubled: say "hi" becomes "say ""hi""".
        bool Quote = false;
        for (char C : S)
            if (static_cast<unsigned char>(C) <= ' ' || C == QuoteChar || C == Delimiter) Quote = true;
        if (Quote) {
            String Q(1, QuoteChar);
            for (char C : S) {
                Q += C;
                if (C == QuoteChar) Q += C;
            }
            Q += QuoteChar;
            S = Q;
        }
        // Items are joined with no blanks around the delimiter; an empty item among others leaves
        // two delimiters side by side.
        if (I > 0) R += Delimiter;
        R += S;
    }
    return R;
}

// Blank counts characters up to space, except NUL, as separators. NUL is kept as part of an item.
void TStrings::SetDelimitedText(const String& Value) {
    auto Blank = [&](size_t P) { return P < Value.size() && Value[P] != '\0' && static_cast<unsigned char>(Value[P]) <= ' '; };
    BeginUpdate();
    try {
        Clear();
        size_t P = 0;
        while (Blank(P)) ++P;
        while (P < Value.size()) {
            String S;
            // Inside quotes, a doubled quote gives one quote character and a single quote ends the
            // item. An unclosed quote runs to the end of Value.
            if (Value[P] == QuoteChar) {
                ++P;
                while (P < Value.size()) {
                    if (Value[P] == QuoteChar) {
                        if (P + 1 < Value.size() && Value[P + 1] == QuoteChar) {
                            S += QuoteChar;
                            P += 2;
                            continue;
                        }
                        ++P;
                        break;
                    }
                    S += Value[P++];
                }
            } else {
                // An unquoted item also ends at a blank, so "a b" gives two items.
                size_t Start = P;
                while (P < Value.size() && static_cast<unsigned char>(Value[P]) > ' ' && Value[P] != Delimiter) ++P;
                S = Value.substr(Start, P - Start);
            }
            Add(S);
            while (Blank(P)) ++P;
            if (P < Value.size() && Value[P] == Delimiter) {
                // A delimiter at the very end adds an empty item: "a,b," gives ["a","b",""].
                if (P + 1 >= Value.size()) Add(String());
                do
                    ++P;
                while (Blank(P));
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

String TStrings::GetCommaText() const {
    // Delimiter and QuoteChar are set to comma and double quote for this call only, then put back,
    // so GetDelimitedText does the work.
    auto* Self = const_cast<TStrings*>(this);
    char D = Self->Delimiter, Q = Self->QuoteChar;
    Self->Delimiter = ',';
    Self->QuoteChar = '"';
    String R = GetDelimitedText();
    Self->Delimiter = D;
    Self->QuoteChar = Q;
    return R;
}

// Both settings are restored whether SetDelimitedText returns or throws.
void TStrings::SetCommaText(const String& Value) {
    char D = Delimiter, Q = QuoteChar;
    Delimiter = ',';
    QuoteChar = '"';
    try {
        SetDelimitedText(Value);
    } catch (...) {
        Delimiter = D;
        QuoteChar = Q;
        throw;
    }
    Delimiter = D;
    QuoteChar = Q;
}

// The text before the first '='; empty when the line has none.
String TStrings::Names(Integer Index) const {
    String S = Get(Index);
    size_t P = S.find('=');
    return P == String::npos ? String() : S.substr(0, P);
}

String TStrings::GetValue(const String& Name) const {
    Integer I = IndexOfName(Name);
    if (I < 0) return String();
    String S = Get(I);
    // IndexOfName only matches lines holding '=', so find cannot miss here.
    return S.substr(S.find('=') + 1);
}

// An existing line is rewritten through Put and a new one is added at the end. Only an empty Value
// deletes.
void TStrings::SetValue(const String& Name, const String& Value) {
    Integer I = IndexOfName(Name);
    if (!Value.empty()) {
        if (I < 0)
            Add(Name + "=" + Value);
        else
            Put(I, Name + "=" + Value);
    } else if (I >= 0)
        Delete(I);
}

String TStrings::ValueFromIndex(Integer Index) const {
    String S = Get(Index);
    size_t P = S.find('=');
    return P == String::npos ? String() : S.substr(P + 1);
}

// Nesting: SetUpdateState runs only on the outer 0→1 and 1→0 steps. A surplus EndUpdate is
// ignored.
void TStrings::BeginUpdate() {
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate() {
    if (FUpdateCount == 0) return;
    --FUpdateCount;
    if (FUpdateCount == 0) SetUpdateState(false);
}

// Compares texts exactly with !=, not with CompareStrings, and ignores the objects.
bool TStrings::Equals(TStrings* Strings) const {
    if (Strings == nullptr || Strings->Count() != Count()) return false;
    for (Integer I = 0; I < Count(); ++I)
        if (Get(I) != Strings->Get(I)) return false;
    return true;
}

void TStrings::Assign(TPersistent* Source) {
    if (auto* Src = dynamic_cast<TStrings*>(Source)) {
        // Copying from itself would clear the source before reading it, so it returns at once.
        if (Src == this) return;
        BeginUpdate();
        try {
            Clear();
            AddStrings(Src);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    TPersistent::Assign(Source);
}

void TStrings::LoadFromStream(TStream* Stream) {
    // Reads only from the current position to the end; a negative remainder gives an empty text.
    Int64 Size = Stream->GetSize() - Stream->GetPosition();
    String S(static_cast<size_t>(std::max<Int64>(Size, 0)), '\0');
    if (!S.empty()) Stream->ReadBuffer(S.data(), static_cast<Integer>(S.size()));
    SetText(S);
}

void TStrings::SaveToStream(TStream* Stream) const {
    String S = GetText();
    if (!S.empty()) Stream->WriteBuffer(S.data(), static_cast<Integer>(S.size()));
}

void TStrings::LoadFromFile(const String& FileName) {
    // Opened read-only and denying others write access while it reads.
    TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&Stream);
}

void TStrings::SaveToFile(const String& FileName) const {
    TFileStream Stream(FileName, fmCreate);
    SaveToStream(&Stream);
}

void TStrings::DefineProperties(TFiler* Filer) {
    // The flag passed last is true only when there are lines.
    Filer->DefineProperty(
        "Strings", [this](TReader* R) { ReadData(R); }, [this](TWriter* W) { WriteData(W); }, Count() > 0);
}

// Replaces the content: the list is cleared, then strings are added until the reader reports the
// list's end.
void TStrings::ReadData(TReader* Reader) {
    Reader->ReadListBegin();
    BeginUpdate();
    try {
        Clear();
        while (!Reader->EndOfList()) Add(Reader->ReadString());
        Reader->ReadListEnd();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStrings::WriteData(TWriter* Writer) {
    Writer->WriteListBegin();
    for (Integer I = 0; I < Count(); ++I) Writer->WriteString(Get(I));
    Writer->WriteListEnd();
}

// ---- TStringList ----------------------------------------------------------------------------------------
TStringList::~TStringList() {
    OnChange.Clear();
    OnChanging.Clear();
}

// Used by every indexed member of TStringList except InsertObject, which also allows Count.
void TStringList::CheckIndex(Integer Index) const {
    if (Index < 0 || Index >= Count()) Error("List index out of bounds", Index);
}

String TStringList::Get(Integer Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].FString;
}

void TStringList::Put(Integer Index, const String& S) {
    // A sorted list forbids replacing a string, since the new text could break the order Find
    // relies on.
    if (FSorted) throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].FString = S;
    Changed();
}

TObject* TStringList::GetObject(Integer Index) const {
    CheckIndex(Index);
    return FList[static_cast<size_t>(Index)].FObject;
}

void TStringList::PutObject(Integer Index, TObject* AObject) {
    CheckIndex(Index);
    Changing();
    FList[static_cast<size_t>(Index)].FObject = AObject;
    Changed();
}

// An empty list returns without raising OnChanging or OnChange.
void TStringList::Clear() {
    if (FList.empty()) return;
    Changing();
    FList.clear();
    Changed();
}

void TStringList::Delete(Integer Index) {
    CheckIndex(Index);
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TStringList::Insert(Integer Index, const String& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(Integer Index, const String& S, TObject* AObject) {
    // On a sorted list the position comes from Find through AddObject, so a caller-chosen index is
    // refused.
    if (FSorted) throw EStringListError("Operation not allowed on sorted list");
    if (Index < 0 || Index > Count()) Error("List index out of bounds", Index);
    InsertItem(Index, S, AObject);
}

// Inserts with no sorted or index check; callers have done both.
void TStringList::InsertItem(Integer Index, const String& S, TObject* AObject) {
    Changing();
    FList.insert(FList.begin() + Index, TStringItem{S, AObject});
    Changed();
}

Integer TStringList::Add(const String& S) { return AddObject(S, nullptr); }

Integer TStringList::AddObject(const String& S, TObject* AObject) {
    Integer Result;
    // Unsorted lists append. Sorted ones insert where Find points: in ["a","c"], "b" is not found,
    // so it goes in at 1.
    if (!FSorted)
        Result = Count();
    else if (Find(S, Result)) {
        // dupIgnore returns the existing index without adding; dupAccept inserts at the first
        // equal item.
        switch (Duplicates) {
        case dupIgnore: return Result;
        case dupError: throw EStringListError("String list does not allow duplicates");
        case dupAccept: break;
        }
    }
    InsertItem(Result, S, AObject);
    return Result;
}

Integer TStringList::IndexOf(const String& S) const {
    if (!FSorted) return TStrings::IndexOf(S);
    Integer I;
    return Find(S, I) ? I : -1;
}

void TStringList::Exchange(Integer Index1, Integer Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
    Changed();
}

// Binary search for a lower bound with CompareStrings; only meaningful on a list sorted by the
// same comparison.
bool TStringList::Find(const String& S, Integer& Index) const {
    bool Result = false;
    Integer L = 0, H = Count() - 1;
    while (L <= H) {
        Integer I = (L + H) / 2;
        Integer C = CompareStrings(FList[static_cast<size_t>(I)].FString, S);
        if (C < 0)
            L = I + 1;
        else {
            H = I - 1;
            if (C == 0) {
                Result = true;
                // Without dupAccept the search stops at the first match it hits. With dupAccept it
                // keeps narrowing to the leftmost match: ["a","b","b","c"] and "b" give 1.
                if (Duplicates != dupAccept) L = I;
            }
        }
    }
    // When not found, L is the insertion point that keeps the order.
    Index = L;
    return Result;
}

void TStringList::QuickSort(Integer L, Integer R, const TStringListSortCompare& Compare) {
    while (L < R) {
        // Compare takes indices, not values, so the pivot is tracked by index.
        Integer I = L, J = R, P = (L + R) / 2;
        do {
            while (Compare(this, I, P) < 0) ++I;
            while (Compare(this, J, P) > 0) --J;
            if (I <= J) {
                std::swap(FList[static_cast<size_t>(I)], FList[static_cast<size_t>(J)]);
                // When a swap moves the pivot, P follows it, so later comparisons still use the
                // pivot's value.
                if (P == I)
                    P = J;
                else if (P == J)
                    P = I;
                ++I;
                --J;
            }
        } while (I <= J);
        if (L < J) QuickSort(L, J, Compare);
        L = I;
    }
}

void TStringList::CustomSort(const TStringListSortCompare& Compare) {
    // Sorted lists are left alone so their order stays the one Find expects; a null Compare does
    // nothing.
    if (FSorted || Count() <= 1 || !Compare) return;
    Changing();
    QuickSort(0, Count() - 1, Compare);
    Changed();
}

void TStringList::Sort() {
    if (Count() <= 1) return;
    Changing();
    // Orders the list by the list's own CompareStrings, which follows CaseSensitive.
    QuickSort(0, Count() - 1, [](TStringList* List, Integer A, Integer B) {
        return List->CompareStrings(List->FList[static_cast<size_t>(A)].FString, List->FList[static_cast<size_t>(B)].FString);
    });
    Changed();
}

void TStringList::SetSorted(bool Value) {
    if (FSorted == Value) return;
    // The list is sorted before FSorted is set. Turning sorting off keeps the current order.
    if (Value) Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
    if (FCaseSensitive == Value) return;
    FCaseSensitive = Value;
    // A sorted list is re-sorted, because the comparison that Find uses has just changed.
    if (FSorted) Sort();
}

// Suppressed while an update is open; EndUpdate reports once at the end.
void TStringList::Changed() {
    if (UpdateCount() == 0 && OnChange.Assigned()) OnChange(this);
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && OnChanging.Assigned()) OnChanging(this);
}

// BeginUpdate calls this before raising the count and EndUpdate after lowering it. So Changing and
// Changed see a count of 0 and fire once for the whole batch.
void TStringList::SetUpdateState(bool Updating) {
    if (Updating)
        Changing();
    else
        Changed();
}

// Exact comparison when CaseSensitive, otherwise the case-insensitive one. Sort, Find and IndexOf
// all go through this.
Integer TStringList::CompareStrings(const String& S1, const String& S2) const {
    return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

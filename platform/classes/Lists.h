#pragma once
// TList (a list of pointers) and TStrings / TStringList (texts with associated objects).
#include "platform/classes/Components.h"

#include <functional>
#include <vector>

// ---- TList ---------------------------------------------------------------------------------------
using TListSortCompare = std::function<Integer(void* Item1, void* Item2)>;
enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// Index errors raise EListError "List index out of bounds (%d)"; a capacity below the count
// raises "List capacity out of bounds (%d)" and a negative count "List count out of bounds (%d)".
class TList : public TObject {
    ZEL_CLASS(TList, TObject)
public:
    TList() = default;
    ~TList() override;

    Integer Add(void* Item);
    void Insert(Integer Index, void* Item);
    void Delete(Integer Index);
    // Removes the first occurrence; the index it had, or -1.
    Integer Remove(void* Item);
    // Removes the first occurrence without deleting notification; Item or null.
    void* Extract(void* Item);
    Integer IndexOf(void* Item) const;
    void Exchange(Integer Index1, Integer Index2);
    void Move(Integer CurIndex, Integer NewIndex);
    // Quicksort, not stable (like the class library's).
    void Sort(const TListSortCompare& Compare);
    // Empties the list. Descendants that own their entries override it; their destructor
    // must call their own Clear, since ~TList only runs this one.
    virtual void Clear();
    void Pack();
    void* First() const;
    void* Last() const;
    TList* Expand();

    Integer Count() const { return static_cast<Integer>(FList.size()); }
    void SetCount(Integer NewCount);
    Integer Capacity() const { return FCapacity; }
    void SetCapacity(Integer NewCapacity);
    void* Get(Integer Index) const;
    void Put(Integer Index, void* Item);
    void* operator[](Integer Index) const { return Get(Index); }
    void* Items(Integer Index) const { return Get(Index); }
    const std::vector<void*>& List() const { return FList; }

protected:
    virtual void Notify(void* Ptr, TListNotification Action) { (void)Ptr, (void)Action; }
    void Grow();

private:
    std::vector<void*> FList;
    Integer FCapacity = 0;
};

// ---- TStrings ------------------------------------------------------------------------------------
enum TDuplicates { dupIgnore, dupAccept, dupError };
class TStringList;
using TStringListSortCompare = std::function<Integer(TStringList* List, Integer Index1, Integer Index2)>;

// Case-insensitive comparison in the collation of the platform's sorted lists: letters
// compare without case and accents first (symbols before digits before letters), then by
// accent, then lower case before upper case; hyphens and apostrophes count only last.
Integer AnsiCompareText(const String& S1, const String& S2);
// The same comparison with case: only identical texts compare equal.
Integer AnsiCompareStr(const String& S1, const String& S2);

class TStrings : public TPersistent {
    ZEL_CLASS(TStrings, TPersistent)
public:
    TStrings() = default;

    virtual Integer Count() const = 0;
    virtual String Get(Integer Index) const = 0;
    virtual void Put(Integer Index, const String& S);
    virtual TObject* GetObject(Integer Index) const;
    virtual void PutObject(Integer Index, TObject* AObject);
    virtual void Clear() = 0;
    virtual void Delete(Integer Index) = 0;
    virtual void Insert(Integer Index, const String& S) = 0;
    virtual void InsertObject(Integer Index, const String& S, TObject* AObject);
    virtual Integer Add(const String& S);
    virtual Integer AddObject(const String& S, TObject* AObject);
    virtual Integer IndexOf(const String& S) const;
    virtual Integer IndexOfName(const String& Name) const;
    virtual Integer IndexOfObject(TObject* AObject) const;
    virtual void Exchange(Integer Index1, Integer Index2);
    virtual void Move(Integer CurIndex, Integer NewIndex);
    void Append(const String& S) { Add(S); }
    void AddStrings(TStrings* Strings);

    String Strings(Integer Index) const { return Get(Index); }
    String operator[](Integer Index) const { return Get(Index); }
    TObject* Objects(Integer Index) const { return GetObject(Index); }

    // The lines joined, each ended by CR LF. SetText splits at CR LF, LF or CR.
    virtual String GetText() const;
    virtual void SetText(const String& Value);
    String Text() const { return GetText(); }
    // Items separated by commas, quoted with double quotes when they hold a space, comma or
    // quote. SetCommaText splits at commas and spaces outside quotes.
    String GetCommaText() const;
    void SetCommaText(const String& Value);
    String CommaText() const { return GetCommaText(); }
    String GetDelimitedText() const;
    void SetDelimitedText(const String& Value);
    char Delimiter = ',';
    char QuoteChar = '"';

    // Name=Value pairs.
    String Names(Integer Index) const;
    String GetValue(const String& Name) const;
    // Sets the value of Name; an empty value removes the line.
    void SetValue(const String& Name, const String& Value);
    String Values(const String& Name) const { return GetValue(Name); }
    String ValueFromIndex(Integer Index) const;

    void BeginUpdate();
    void EndUpdate();
    Integer UpdateCount() const { return FUpdateCount; }

    bool Equals(TStrings* Strings) const;
    void Assign(TPersistent* Source) override;
    void LoadFromStream(TStream* Stream);
    void SaveToStream(TStream* Stream) const;
    void LoadFromFile(const String& FileName);
    void SaveToFile(const String& FileName) const;

    // Streams the lines as the defined property "Strings".
    void DefineProperties(TFiler* Filer) override;

protected:
    virtual void SetUpdateState(bool Updating) { (void)Updating; }
    virtual Integer CompareStrings(const String& S1, const String& S2) const { return AnsiCompareText(S1, S2); }
    // Raises EStringListError "Msg (Data)".
    [[noreturn]] void Error(const char* Msg, Integer Data) const;

private:
    void ReadData(TReader* Reader);
    void WriteData(TWriter* Writer);
    Integer FUpdateCount = 0;
};

class TStringList : public TStrings {
    ZEL_CLASS(TStringList, TStrings)
public:
    TStringList() = default;
    ~TStringList() override;

    Integer Count() const override { return static_cast<Integer>(FList.size()); }
    String Get(Integer Index) const override;
    void Put(Integer Index, const String& S) override;
    TObject* GetObject(Integer Index) const override;
    void PutObject(Integer Index, TObject* AObject) override;
    void Clear() override;
    void Delete(Integer Index) override;
    void Insert(Integer Index, const String& S) override;
    void InsertObject(Integer Index, const String& S, TObject* AObject) override;
    Integer Add(const String& S) override;
    Integer AddObject(const String& S, TObject* AObject) override;
    Integer IndexOf(const String& S) const override;
    void Exchange(Integer Index1, Integer Index2) override;

    // Binary search in a sorted list: true when found; Index receives the place.
    virtual bool Find(const String& S, Integer& Index) const;
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& Compare);

    bool Sorted() const { return FSorted; }
    // Sorting on: the list is sorted at once (Insert then raises "Operation not allowed on
    // sorted list").
    void SetSorted(bool Value);
    TDuplicates Duplicates = dupIgnore;
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    virtual void Changed();
    virtual void Changing();
    void SetUpdateState(bool Updating) override;
    Integer CompareStrings(const String& S1, const String& S2) const override;

private:
    struct TStringItem {
        String FString;
        TObject* FObject = nullptr;
    };
    void InsertItem(Integer Index, const String& S, TObject* AObject);
    void QuickSort(Integer L, Integer R, const TStringListSortCompare& Compare);
    void CheckIndex(Integer Index) const;
    std::vector<TStringItem> FList;
    bool FSorted = false;
    bool FCaseSensitive = false;
};

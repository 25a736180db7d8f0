// TList and TStringList.
#include "platform/classes/Classes.h"

#include <gtest/gtest.h>

namespace {

// Items are separated by "|", so empty items show up between bars, and an empty list gives "".
String Joined(TStrings* L) {
    String R;
    for (Integer I = 0; I < L->Count(); ++I) R += (I ? "|" : "") + L->Get(I);
    return R;
}

// Any Exception becomes its message, and a call that does not throw gives "no error", so tests can
// compare the result as text.
template <class F> String ErrorOf(F&& Fn) {
    try {
        Fn();
    } catch (const Exception& E) {
        return E.Message();
    }
    return "no error";
}

TEST(ListTest, IndexErrorsNameTheIndex) {
    TList L;
    int A = 1, B = 2, C = 3;
    L.Add(&A);
    L.Add(&B);
    EXPECT_EQ(ErrorOf([&] { L.Get(2); }), "List index out of bounds (2)");
    EXPECT_EQ(ErrorOf([&] { L.Delete(-1); }), "List index out of bounds (-1)");
    // With a count of 2, index 3 is refused; this shows that Insert accepts an index only up to
    // Count.
    EXPECT_EQ(ErrorOf([&] { L.Insert(3, &C); }), "List index out of bounds (3)");
    EXPECT_EQ(ErrorOf([&] { L.Exchange(0, 5); }), "List index out of bounds (5)");
    EXPECT_EQ(ErrorOf([&] { L.Move(0, 2); }), "List index out of bounds (2)");
    EXPECT_EQ(ErrorOf([&] { L.SetCapacity(1); }), "List capacity out of bounds (1)");
    EXPECT_EQ(ErrorOf([&] { L.SetCount(-1); }), "List count out of bounds (-1)");
    EXPECT_THROW(TList().First(), EListError);
    // None of the failing calls changed the list.
    EXPECT_EQ(L.Count(), 2);
}

TEST(ListTest, EditingOperations) {
    TList L;
    int V[5] = {0, 1, 2, 3, 4};
    for (int& X : V) L.Add(&X);
    EXPECT_GE(L.Capacity(), 5);
    L.Move(0, 4);    // 1 2 3 4 0
    L.Exchange(0, 1); // 2 1 3 4 0
    EXPECT_EQ(L.IndexOf(&V[0]), 4);
    // Remove returns the index the item had. In the list 2 1 3 4 0, V[3] sits at index 2; it
    // returns -1 once the item is gone.
    EXPECT_EQ(L.Remove(&V[3]), 2);
    EXPECT_EQ(L.Remove(&V[3]), -1);
    EXPECT_EQ(L.Extract(&V[2]), &V[2]);
    EXPECT_EQ(L.Extract(&V[2]), nullptr);
    L.Insert(0, nullptr);
    L.Add(nullptr);
    // The list is nil 1 4 0 nil before Pack; Pack drops both nils, leaving 1 4 0.
    L.Pack();
    ASSERT_EQ(L.Count(), 3);
    // The comparator orders by the pointed-to ints, so the list becomes 0 1 4. SetCount(5) then
    // pads it with nullptr.
    L.Sort([](void* A, void* B) { return *static_cast<int*>(A) - *static_cast<int*>(B); });
    EXPECT_EQ(L.First(), &V[0]);
    EXPECT_EQ(L[1], &V[1]);
    EXPECT_EQ(L.Last(), &V[4]);
    L.SetCount(5);
    EXPECT_EQ(L.Get(4), nullptr);
    L.Clear();
    EXPECT_EQ(L.Count(), 0);
    EXPECT_EQ(L.Capacity(), 0);
}

TEST(ListTest, NotifyReportsAddedDeletedAndExtracted) {
    struct TLogList : TList {
        String Log;
        // The notification value indexes into "AXD", so each entry in the log is one letter.
        void Notify(void*, TListNotification A) override { Log += "AXD"[A]; }
    };
    TLogList L;
    int A, B, C;
    L.Add(&A);
    L.Add(&B);
    L.Insert(0, &C);
    L.Add(nullptr);   // no notification for nil
    L.Delete(0);
    L.Extract(&A);
    L.Put(0, &C);
    L.Clear();
    // Put logs D for B and then A for C, and Clear logs D only for C. No letter appears for the
    // nil entries.
    EXPECT_EQ(L.Log, "AAADXDAD");
}

TEST(StringListTest, SortedListOrdersWithoutCaseAndKeepsObjects) {
    TStringList L;
    TObject O1, O2;
    L.AddObject("beta", &O1);
    L.Add("Alpha");
    L.AddObject("alpha2", &O2);
    L.Add("10");
    L.Add("_x");
    L.Add("Zed");
    L.Add("\xE9t\xE9");   // été sorts with the e's
    L.Add("eta");
    L.SetSorted(true);
    // Underscore and digits sort before letters, and case is ignored. The accented entry falls
    // between eta and Zed.
    EXPECT_EQ(Joined(&L), "_x|10|Alpha|alpha2|beta|eta|\xE9t\xE9|Zed");
    EXPECT_EQ(L.Objects(L.IndexOf("BETA")), &O1);
    Integer I;
    EXPECT_TRUE(L.Find("ALPHA2", I));
    EXPECT_EQ(I, 3);
    EXPECT_FALSE(L.Find("b", I));
    EXPECT_EQ(I, 4);
    // Gamma lands after the accented entry and before Zed, which moves to index 8.
    EXPECT_EQ(L.Add("Gamma"), 7);   // inserted in order
    EXPECT_EQ(ErrorOf([&] { L.Insert(0, "x"); }), "Operation not allowed on sorted list");
    EXPECT_EQ(ErrorOf([&] { L.Put(0, "x"); }), "Operation not allowed on sorted list");
    EXPECT_EQ(ErrorOf([&] { L.Get(99); }), "List index out of bounds (99)");
    EXPECT_THROW(L.Get(99), EStringListError);
}

TEST(StringListTest, CollationTable) {
    struct {
        const char* A;
        const char* B;
        int Sign;   // of AnsiCompareText
    } Cases[] = {{"a", "B", -1}, {"abc", "ABC", 0}, {"a", "ab", -1}, {"", "a", -1}, {"9", "a", -1}, {" ", "0", -1},
                 {"co-op", "coop", 1}, {"coop", "cop", -1}, {"e", "\xE9", -1}, {"\xE9", "f", -1}, {"\xC9", "\xE9", 0}};
    // Each pair is checked in both orders, so the sign of the comparison must flip.
    for (const auto& C : Cases) {
        Integer R = AnsiCompareText(C.A, C.B);
        EXPECT_EQ((R > 0) - (R < 0), C.Sign) << C.A << " vs " << C.B;
        Integer Back = AnsiCompareText(C.B, C.A);
        EXPECT_EQ((Back > 0) - (Back < 0), -C.Sign) << C.B << " vs " << C.A;
    }
    EXPECT_LT(AnsiCompareStr("a", "A"), 0);   // with case: lower case first
    EXPECT_NE(AnsiCompareStr("\xC9", "\xE9"), 0);
}

TEST(StringListTest, Duplicates) {
    TStringList L;
    L.SetSorted(true);
    L.Add("a");
    // The comparison ignores case, so "A" counts as a duplicate of "a".
    EXPECT_EQ(L.Add("A"), 0);   // dupIgnore: the existing index
    EXPECT_EQ(L.Count(), 1);
    L.Duplicates = dupError;
    EXPECT_EQ(ErrorOf([&] { L.Add("a"); }), "String list does not allow duplicates");
    L.Duplicates = dupAccept;
    L.Add("a");
    L.Add("b");
    L.Add("a");
    EXPECT_EQ(L.Count(), 4);
    EXPECT_EQ(Joined(&L), "a|a|a|b");
    // Unsorted lists keep everything in order.
    TStringList U;
    U.Add("b");
    U.Add("b");
    // IndexOf ignores case until SetCaseSensitive(true) is called, and it returns the first match.
    EXPECT_EQ(U.IndexOf("B"), 0);
    U.SetCaseSensitive(true);
    EXPECT_EQ(U.IndexOf("B"), -1);
}

TEST(StringListTest, TextSplitsAndJoinsLines) {
    TStringList L;
    struct {
        const char* In;
        const char* Lines;
        Integer Count;
    } Cases[] = {{"", "", 0},          {"a", "a", 1},        {"a\r\nb\r\n", "a|b", 2}, {"a\nb\rc", "a|b|c", 3},
                 {"a\r\n\r\n", "a|", 2}, {"\r\n", "", 1},     {"a\n\rb", "a||b", 3}};
    for (const auto& C : Cases) {
        L.SetText(C.In);
        EXPECT_EQ(L.Count(), C.Count) << C.In;
        EXPECT_EQ(Joined(&L), C.Lines) << C.In;
    }
    L.SetText("one\ntwo");
    // GetText ends every line with "\r\n", the last line included.
    EXPECT_EQ(L.GetText(), "one\r\ntwo\r\n");
}

TEST(StringListTest, CommaTextQuotesAndSplits) {
    TStringList L;
    L.Add("plain");
    L.Add("two words");
    L.Add("a,b");
    L.Add("say \"hi\"");
    L.Add("");
    // Items containing a space, a comma or a quote are put in quotes, with inner quotes doubled.
    // The empty last item leaves a trailing comma.
    EXPECT_EQ(L.GetCommaText(), "plain,\"two words\",\"a,b\",\"say \"\"hi\"\"\",");
    TStringList M;
    M.SetCommaText(L.GetCommaText());
    EXPECT_TRUE(M.Equals(&L)) << Joined(&M);
    // Unquoted spaces split items, spaces around a comma are dropped, and a trailing comma adds an
    // empty item.
    M.SetCommaText("  a b,\"c d\" , e,");
    EXPECT_EQ(Joined(&M), "a|b|c d|e|");
    M.Clear();
    M.Add("");
    // A single empty item needs quotes, otherwise the text would read back as no items at all.
    EXPECT_EQ(M.GetCommaText(), "\"\"");
}

TEST(StringListTest, NamesAndValues) {
    TStringList L;
    L.Add("Width=10");
    L.Add("Caption=a=b");
    L.Add("plain");
    EXPECT_EQ(L.Names(0), "Width");
    EXPECT_EQ(L.Names(2), "");
    // The name ends at the first "=", and lookup ignores case.
    EXPECT_EQ(L.Values("caption"), "a=b");
    EXPECT_EQ(L.Values("missing"), "");
    EXPECT_EQ(L.ValueFromIndex(1), "a=b");
    L.SetValue("Width", "20");
    L.SetValue("Height", "5");
    EXPECT_EQ(Joined(&L), "Width=20|Caption=a=b|plain|Height=5");
    // Setting an empty value removes the whole entry.
    L.SetValue("Caption", "");
    EXPECT_EQ(L.IndexOfName("Caption"), -1);
}

TEST(StringListTest, ChangeEventsFollowUpdates) {
    TStringList L;
    String Log;
    L.OnChanging = [&](TObject* S) {
        EXPECT_EQ(S, &L);
        Log += "<";
    };
    L.OnChange = [&](TObject*) { Log += ">"; };
    L.Add("a");
    L.Delete(0);
    L.BeginUpdate();
    L.Add("b");
    L.Add("c");
    L.BeginUpdate();
    L.Clear();
    L.EndUpdate();
    // The outer update produces a single "<", and the nested EndUpdate fires nothing.
    EXPECT_EQ(Log, "<><><");
    L.EndUpdate();
    EXPECT_EQ(Log, "<><><>");
    L.SetText("x\ny");   // one change for the whole text
    EXPECT_EQ(Log, "<><><><>");
}

TEST(StringListTest, AssignMoveExchangeAndStreams) {
    TStringList A, B;
    A.SetText("1\n2\n3");
    B.Assign(&A);
    EXPECT_EQ(Joined(&B), "1|2|3");
    B.Move(0, 2);
    EXPECT_EQ(Joined(&B), "2|3|1");
    B.Exchange(0, 2);
    EXPECT_EQ(Joined(&B), "1|3|2");
    // The comparator compares J against I, so the sort runs in descending order.
    B.CustomSort([](TStringList* L, Integer I, Integer J) { return AnsiCompareText(L->Get(J), L->Get(I)); });
    EXPECT_EQ(Joined(&B), "3|2|1");
    TMemoryStream S;
    B.SaveToStream(&S);
    // The stream is rewound so that loading starts at the saved text.
    S.SetPosition(0);
    TStringList C;
    C.LoadFromStream(&S);
    EXPECT_TRUE(C.Equals(&B));
    EXPECT_THROW(C.Assign(nullptr), EConvertError);
}

} // namespace

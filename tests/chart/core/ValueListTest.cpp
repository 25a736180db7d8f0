// Value lists: ordered insertion, statistics computed only when stale, deletion, the
// assertion texts and range errors.
#include "chart/core/ZeEngine.h"
#include "chart/texts/Zelconst.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// Sets the order before adding so that every value goes through the ordered placement in
// AddChartValue, as values added later in the tests do.
std::unique_ptr<TChartValueList> MakeList(TChartListOrder Order,
                                          std::initializer_list<double> Values) {
    auto L = std::make_unique<TChartValueList>(nullptr, "Y");
    L->SetOrder(Order);
    for (double V : Values)
        L->AddChartValue(V);
    return L;
}

// Copies only the first Count() entries, because Value also holds unused spare room: one value
// already gives a size of 1000.
std::vector<double> ValuesOf(TChartValueList& L) {
    return std::vector<double>(L.Value.begin(), L.Value.begin() + L.Count());
}

// One row of the table: the order and starting values, the value added, the index AddChartValue
// must return, and the full contents expected afterwards.
struct OrderedAddCase {
    const char* Name;
    TChartListOrder Order;
    std::initializer_list<double> Initial;
    double Added;
    Integer ExpectedIndex;
    std::vector<double> Expected;
};

// Worked example from the first row: ascending {1, 2, 2, 3} plus 2 lands at index 3, after both
// existing 2s. Descending {5, 3, 1} plus 3 likewise lands after the equal 3, at index 2. With
// loNone the value goes at index Count.
TEST(ValueList, AddPlacesValueByOrder) {
    const OrderedAddCase Cases[] = {
        {"ascending, equal values keep arrival order",
         loAscending,
         {1, 2, 2, 3},
         2,
         3,
         {1, 2, 2, 2, 3}},
        {"ascending, in order appends", loAscending, {1, 2}, 5, 2, {1, 2, 5}},
        {"ascending, smallest goes first", loAscending, {1, 2}, -1, 0, {-1, 1, 2}},
        {"descending, after equal value", loDescending, {5, 3, 1}, 3, 2, {5, 3, 3, 1}},
        {"descending, largest goes first", loDescending, {5, 3, 1}, 9, 0, {9, 5, 3, 1}},
        {"none keeps arrival order", loNone, {3, 1}, 2, 2, {3, 1, 2}},
        {"empty list", loAscending, {}, 7, 0, {7}},
    };
    // Each row gets a fresh list, and its name is streamed into every check so that a failure
    // names the row.
    for (const auto& C : Cases) {
        auto L = MakeList(C.Order, C.Initial);
        EXPECT_EQ(L->AddChartValue(C.Added), C.ExpectedIndex) << C.Name;
        EXPECT_EQ(ValuesOf(*L), C.Expected) << C.Name;
    }
}

// The first add allocates a block of 1000 slots. Values 2 to 1000 fill it without growing. The
// 1001st value grows the storage by another block, to 2000, while Count becomes 1001.
TEST(ValueList, StorageGrowsInSteps) {
    auto L = MakeList(loNone, {});
    L->AddChartValue(1);
    EXPECT_EQ(L->Value.size(), 1000u);
    for (int I = 1; I < 1000; ++I)
        L->AddChartValue(I);
    EXPECT_EQ(L->Value.size(), 1000u);
    L->AddChartValue(1000);
    EXPECT_EQ(L->Value.size(), 2000u);
    EXPECT_EQ(L->Count(), 1001);
    // Inserting also grows when the storage is full.
    auto M = MakeList(loNone, {});
    // Inserting at index 0 of an empty list is accepted, because 0 equals Count.
    M->InsertChartValue(0, 4);
    EXPECT_EQ(M->Value.size(), 1000u);
}

// Worked example for {4, -7, 2}: minimum -7, maximum 4, total 4-7+2 = -1, absolute total 4+7+2 =
// 13, range 4-(-7) = 11.
TEST(ValueList, Statistics) {
    auto L = MakeList(loNone, {4, -7, 2});
    EXPECT_EQ(L->MinValue(), -7);
    EXPECT_EQ(L->MaxValue(), 4);
    EXPECT_EQ(L->Total(), -1);
    EXPECT_EQ(L->TotalABS(), 13);
    EXPECT_EQ(L->Range(), 11);

    // On an empty list every statistic is 0 and Locate returns -1. Scroll and Sort must return
    // without changing the count.
    auto Empty = MakeList(loAscending, {});
    EXPECT_EQ(Empty->MinValue(), 0);
    EXPECT_EQ(Empty->MaxValue(), 0);
    EXPECT_EQ(Empty->Total(), 0);
    EXPECT_EQ(Empty->TotalABS(), 0);
    EXPECT_EQ(Empty->Range(), 0);
    EXPECT_EQ(Empty->Locate(0), -1);
    Empty->Scroll();
    Empty->Sort();
    EXPECT_EQ(Empty->Count(), 0);
}

// The game writes straight into the storage and marks the statistics stale itself.
TEST(ValueList, StatisticsRecomputedOnlyWhenStale) {
    // The first MaxValue computes and caches 5. The direct write to Value[2] below leaves Modified
    // false, so the cached value is returned.
    auto L = MakeList(loNone, {1, 5, 3});
    EXPECT_EQ(L->MaxValue(), 5);
    L->Value[2] = 9;
    EXPECT_EQ(L->MaxValue(), 5) << "not marked stale: the old maximum stays";
    // Setting Modified by hand makes the next statistic recompute, giving 9, and that read clears
    // the flag.
    L->Modified = true;
    EXPECT_EQ(L->MaxValue(), 9);
    EXPECT_FALSE(L->Modified);
    // Every change through the list marks them stale.
    L->Delete(2);
    EXPECT_TRUE(L->Modified);
    EXPECT_EQ(L->MaxValue(), 5);
    L->SetValue(0, 10);
    EXPECT_EQ(L->MaxValue(), 10);
    L->ClearValues();
    EXPECT_EQ(L->MaxValue(), 0);
}

// Delete shifts the later values down and lowers Count, but the 1000-slot storage stays. Only
// ClearValues, further down, releases it to size 0.
TEST(ValueList, DeleteKeepsStorage) {
    auto L = MakeList(loNone, {1, 2, 3});
    L->Delete(0);
    EXPECT_EQ(ValuesOf(*L), (std::vector<double>{2, 3}));
    EXPECT_EQ(L->Count(), 2);
    EXPECT_EQ(L->Value.size(), 1000u);

    auto R = MakeList(loNone, {1, 2, 3});
    // The second argument is a quantity: 2 values starting at index 1, so {1, 2, 3} becomes {1}.
    R->Delete(1, 2);
    EXPECT_EQ(ValuesOf(*R), (std::vector<double>{1}));
    L->ClearValues();
    EXPECT_EQ(L->Value.size(), 0u);
}

// Assertions carry their fixed text, the unit name and the line; nothing changes.
TEST(ValueList, AssertionTexts) {
    auto L = MakeList(loNone, {1, 2, 3});
    // Deleting 5 values from index 1 of 3 fails the assertion. rfind(..., 0) compares only the
    // message prefix, because the line number follows. The list keeps all 3 values.
    try {
        L->Delete(1, 5);
        FAIL() << "no assertion";
    } catch (const EAssertionFailed& E) {
        EXPECT_EQ(E.Message().rfind(
                      "Quantity of data to delete must be less than Count. (ZeEngine, line ", 0),
                  0u)
            << E.Message();
    }
    EXPECT_EQ(L->Count(), 3);

    try {
        // A negative count asserts, while SetCount(0) below is accepted and empties the list.
        L->SetCount(-1);
        FAIL() << "no assertion";
    } catch (const EAssertionFailed& E) {
        EXPECT_EQ(
            E.Message().rfind("ValueList Count must be greater than zero. (ZeEngine, line ", 0), 0u)
            << E.Message();
    }
    L->SetCount(0);
    EXPECT_EQ(L->Count(), 0);

    auto Bare = MakeList(loNone, {});
    // SetCount(5) on a list with no storage is not rejected when set. The assertion comes when
    // Count() is read, and its message carries both numbers.
    Bare->SetCount(5);
    try {
        Bare->Count();
        FAIL() << "no assertion";
    } catch (const EAssertionFailed& E) {
        EXPECT_EQ(E.Message().rfind(
                      "ValueList Count (5) greater than array length (0). (ZeEngine, line ", 0),
                  0u)
            << E.Message();
    }
}

// An index outside the values in use raises the list error instead of reading spare room.
TEST(ValueList, IndexOutsideValuesRaisesListError) {
    // Valid indices for {1, 2} are 0 and 1. Insertion is checked against Count 2, so index 3
    // fails. The final check shows that no failing call changed the values.
    auto L = MakeList(loNone, {1, 2});
    EXPECT_THROW(L->GetValue(2), EListError);
    EXPECT_THROW(L->GetValue(-1), EListError);
    EXPECT_THROW(L->SetValue(5, 1), EListError);
    EXPECT_THROW(L->Delete(2), EListError);
    EXPECT_THROW(L->Exchange(0, 3), EListError);
    EXPECT_THROW(L->InsertChartValue(3, 0), EListError);
    EXPECT_EQ(ValuesOf(*L), (std::vector<double>{1, 2}));
    auto Empty = MakeList(loNone, {});
    EXPECT_THROW(Empty->First(), EListError);
    EXPECT_THROW(Empty->Last(), EListError);
}

TEST(ValueList, LocateScrollSortAndSequence) {
    // In {4, 1, 3, 1}, Locate(1) finds the first 1 at index 1. Searching from 2 to 3 finds index
    // 3. A start of 3 past an end of 2 searches nothing and returns -1.
    auto L = MakeList(loNone, {4, 1, 3, 1});
    EXPECT_EQ(L->Locate(1), 1);
    EXPECT_EQ(L->Locate(1, 2, 3), 3);
    EXPECT_EQ(L->Locate(1, 3, 2), -1);
    EXPECT_EQ(L->Locate(7), -1);

    // Scroll moves the first value to the end: {4, 1, 3, 1} becomes {1, 3, 1, 4}.
    L->Scroll();
    EXPECT_EQ(ValuesOf(*L), (std::vector<double>{1, 3, 1, 4}));

    // Under descending order, comparing value 1 (index 0) with value 3 (index 1) returns 1,
    // because 1 belongs after 3.
    L->SetOrder(loDescending);
    EXPECT_EQ(L->CompareValueIndex(0, 1), 1);
    L->Sort();
    EXPECT_EQ(ValuesOf(*L), (std::vector<double>{4, 3, 1, 1}));
    L->SetOrder(loAscending);
    L->Sort();
    EXPECT_EQ(ValuesOf(*L), (std::vector<double>{1, 1, 3, 4}));

    // FillSequence overwrites each value with its own index. ToString(3) then formats the value at
    // index 3.
    L->FillSequence();
    EXPECT_EQ(ValuesOf(*L), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(L->ToString(3), "3");
}

// The index sort follows its pivot when it is swapped: any arrangement ends sorted.
TEST(ValueList, SortOrdersAnyArrangement) {
    // The fixed seed makes every run build the same lists. N = Round % 17 + Round runs from 0 up
    // to 64, and values 0 to 9 give many duplicates. Odd rounds sort ascending; even rounds sort
    // descending and are checked through reversed iterators.
    std::srand(7);
    for (int Round = 0; Round < 50; ++Round) {
        auto L = MakeList(loNone, {});
        const int N = Round % 17 + Round;
        for (int I = 0; I < N; ++I) L->AddChartValue(std::rand() % 10);
        L->SetOrder(Round % 2 ? loAscending : loDescending);
        L->Sort();
        std::vector<double> V = ValuesOf(*L);
        if (Round % 2)
            EXPECT_TRUE(std::is_sorted(V.begin(), V.end())) << Round;
        else
            EXPECT_TRUE(std::is_sorted(V.rbegin(), V.rend())) << Round;
    }
}

// B takes A's order, date-time flag and value source, but keeps its own name and its own two
// values.
TEST(ValueList, AssignCopiesSettingsOnly) {
    auto A = MakeList(loDescending, {1});
    A->SetDateTime(true);
    A->SetValueSource("Field");
    auto B = MakeList(loNone, {5, 6});
    B->SetName("Bar");
    B->Assign(A.get());
    EXPECT_EQ(B->Order(), loDescending);
    EXPECT_TRUE(B->DateTime());
    EXPECT_EQ(B->GetValueSource(), "Field");
    EXPECT_EQ(B->Name(), "Bar");
    EXPECT_EQ(B->Count(), 2);
}

} // namespace

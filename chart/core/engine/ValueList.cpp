// Value lists: ordered insertion, lazily computed statistics and the owner's notifications.
#include "chart/core/engine/ValueList.h"
#include "chart/core/engine/SeriesBase.h"
#include "chart/core/procs/Utils.h"

#include <cmath>

// Keeps one series column of doubles in a vector with spare room: FCount says how many elements
// are in use, and the rest is growth room added in steps of ZelDefaultCapacity. Adding a value
// places it by Order, appending when that keeps the order and otherwise shifting the tail up.
// Inserting and deleting shift values in place. Writes that can change the values set Modified,
// and RecalcStats rebuilds the minimum, maximum and totals only when one of them is next read,
// which also advances the version. Single-value writes, exchanges and FillSequence call the
// owner's NotifyValue, and Sort passes each swap through the owner.
Integer ZelDefaultCapacity = 1000;

void ZelEngineAssertFailed(const String& Msg, Integer Line) {
    AssertFailed(Msg, "ZeEngine", Line);
}

TChartValueList::TChartValueList(TChartSeries* AOwner, const String& AName)
    : FName(AName), FOwner(AOwner) {
    Modified = true;
    // A list with an owner joins the series' FValuesList; a list without one stands alone.
    if (FOwner != nullptr) FOwner->FValuesList->Add(this);
    ClearValues();
}

TChartValueList::~TChartValueList() {
    ClearValues();
}

Integer TChartValueList::Count() const {
    // SetCount can store a count beyond the storage, so every read of Count checks the count
    // against the vector's size and stops through the no-return assertion.
    if (FCount > static_cast<Integer>(Value.size()))
        ZelEngineAssertFailed("ValueList Count (" + IntToStr(FCount) +
                                  ") greater than array length (" +
                                  IntToStr(static_cast<Int64>(Value.size())) + ").",
                              __LINE__);
    return FCount;
}

// Only the count changes: Value is not resized and Modified is not set, so the caller grows the
// storage and marks the statistics stale itself.
void TChartValueList::SetCount(Integer AValue) {
    if (AValue < 0) ZelEngineAssertFailed("ValueList Count must be greater than zero.", __LINE__);
    FCount = AValue;
}

void TChartValueList::CheckIndex(Integer Index) const {
    // Reading past the values in use would return spare room or memory that is not there.
    if (Index < 0 || Index >= FCount || Index >= static_cast<Integer>(Value.size()))
        throw EListError("List index out of bounds (%d)", {Index});
}

TChartValue TChartValueList::GetValue(Integer Index) const {
    CheckIndex(Index);
    return Value[Index];
}

void TChartValueList::SetValue(Integer Index, TChartValue AValue) {
    CheckIndex(Index);
    Value[Index] = AValue;
    Modified = true;
    if (FOwner != nullptr) FOwner->NotifyValue(veModify, Index);
}

Integer TChartValueList::AddChartValue(TChartValue AValue) {
    TempValue = AValue;
    return AddChartValue();
}

// Takes the value from TempValue. Example, ascending with 1,3,5: adding 6 appends at index 3;
// adding 4 fails the append test, T walks from index 2 (5 > 4) to index 1 (3 is not > 4), the 5
// moves to index 3, and 4 lands at index 2, which is returned.
Integer TChartValueList::AddChartValue() {
    const TChartValue V = TempValue;
    const Integer N = FCount;
    Modified = true;
    // Unordered and empty lists always append; a value equal to the last one also appends, so
    // equal values keep their arrival order.
    bool Append = FOrder == loNone || N == 0;
    if (!Append) {
        if (FOrder == loAscending)
            Append = V >= Value[N - 1];
        else
            Append = V <= Value[N - 1];
    }
    if (Append) {
        // Growth is a whole ZelDefaultCapacity step, not one slot, so a run of appends resizes
        // only once per step.
        if (static_cast<Integer>(Value.size()) <= N)
            Value.resize(Value.size() + ZelDefaultCapacity);
        Value[N] = V;
        FCount = N + 1;
        return N;
    }
    // T ends at -1 when the value precedes every stored value, which inserts at index 0.
    Integer T = N - 1;
    if (FOrder == loAscending)
        while (T >= 0 && Value[T] > V)
            --T;
    else
        while (T >= 0 && Value[T] < V)
            --T;
    // The shift writes index N, so the storage needs at least N+1 elements.
    if (static_cast<Integer>(Value.size()) < N + 1) Value.resize(Value.size() + ZelDefaultCapacity);
    for (Integer I = N - 1; I >= T + 1; --I)
        Value[I + 1] = Value[I];
    Value[T + 1] = V;
    FCount = N + 1;
    return T + 1;
}

void TChartValueList::InsertChartValue(Integer Index, TChartValue AValue) {
    // Index equal to Count is accepted and appends; Order is not checked.
    if (Index < 0 || Index > FCount) throw EListError("List index out of bounds (%d)", {Index});
    if (static_cast<Integer>(Value.size()) <= FCount)
        Value.resize(Value.size() + ZelDefaultCapacity);
    for (Integer I = FCount - 1; I >= Index; --I)
        Value[I + 1] = Value[I];
    Value[Index] = AValue;
    ++FCount;
    Modified = true;
}

void TChartValueList::Delete(Integer ValueIndex) {
    CheckIndex(ValueIndex);
    // The old last value stays behind as spare room.
    --FCount;
    for (Integer I = ValueIndex; I < FCount; ++I)
        Value[I] = Value[I + 1];
    Modified = true;
}

void TChartValueList::Delete(Integer Start, Integer Quantity) {
    // Example: Start 2, Quantity 3, Count 10 moves values 5..9 down to 2..6 and leaves Count at 7;
    // a range running past Count asserts.
    if (Start + Quantity - 1 >= FCount)
        ZelEngineAssertFailed("Quantity of data to delete must be less than Count.", __LINE__);
    // A negative start or quantity would move values from outside the array.
    if (Start < 0 || Quantity < 0)
        throw EListError("List index out of bounds (%d)", {Start < 0 ? Start : Quantity});
    for (Integer I = Start + Quantity; I < FCount; ++I)
        Value[I - Quantity] = Value[I];
    FCount -= Quantity;
    Modified = true;
}

void TChartValueList::ClearValues() {
    FCount = 0;
    Value.clear();
    // Clearing releases the storage instead of keeping it as spare room.
    Value.shrink_to_fit();
    Modified = true;
}

// Rotates left, so 1,2,3 becomes 2,3,1; the set of values is unchanged, so the statistics stay
// valid and Modified is left as it was.
void TChartValueList::Scroll() {
    if (FCount < 1) return;
    const TChartValue First = Value[0];
    for (Integer I = 1; I < FCount; ++I)
        Value[I - 1] = Value[I];
    Value[FCount - 1] = First;
}

Integer TChartValueList::Locate(TChartValue AValue) const {
    return Locate(AValue, 0, FCount - 1);
}

Integer TChartValueList::Locate(TChartValue AValue, Integer FirstIndex, Integer LastIndex) const {
    // Out-of-range bounds are clamped; an empty range or no exact match returns -1.
    if (FirstIndex < 0) FirstIndex = 0;
    if (LastIndex >= FCount) LastIndex = FCount - 1;
    for (Integer I = FirstIndex; I <= LastIndex; ++I)
        if (Value[I] == AValue) return I;
    return -1;
}

void TChartValueList::RecalcStats() {
    if (FCount == 0) {
        FMinValue = FMaxValue = FTotal = FTotalABS = 0;
    } else {
        // The first value seeds both extremes, so each later value can move at most one of them,
        // which makes the else-if enough.
        FMinValue = FMaxValue = FTotal = Value[0];
        FTotalABS = std::fabs(Value[0]);
        for (Integer I = 1; I < FCount; ++I) {
            const TChartValue V = Value[I];
            if (V < FMinValue)
                FMinValue = V;
            else if (V > FMaxValue)
                FMaxValue = V;
            FTotal += V;
            FTotalABS += std::fabs(V);
        }
    }
    Modified = false;
    // Readers that cache results from the values compare this version to know whether to rebuild
    // them.
    ++FVersion;
}

TChartValue TChartValueList::MaxValue() {
    // The statistics are recomputed only on a read after a change, so several writes cost a single
    // pass.
    if (Modified) RecalcStats();
    return FMaxValue;
}

TChartValue TChartValueList::MinValue() {
    if (Modified) RecalcStats();
    return FMinValue;
}

TChartValue TChartValueList::Total() {
    if (Modified) RecalcStats();
    return FTotal;
}

TChartValue TChartValueList::TotalABS() {
    if (Modified) RecalcStats();
    return FTotalABS;
}

TChartValue TChartValueList::Range() {
    if (Modified) RecalcStats();
    return FMaxValue - FMinValue;
}

void TChartValueList::Exchange(Integer Index1, Integer Index2) {
    CheckIndex(Index1);
    CheckIndex(Index2);
    std::swap(Value[Index1], Value[Index2]);
    Modified = true;
    // Only Index1 is reported to the owner.
    if (FOwner != nullptr) FOwner->NotifyValue(veModify, Index1);
}

void TChartValueList::FillSequence() {
    // Stores each point's own index, for example 0,1,2 for three points.
    for (Integer I = 0; I < FCount; ++I)
        Value[I] = I;
    Modified = true;
    if (FOwner != nullptr) FOwner->NotifyValue(veModify, 0);
}

Integer TChartValueList::CompareValueIndex(Integer A, Integer B) const {
    const TChartValue VA = Value[A];
    const TChartValue VB = Value[B];
    Integer R = VA < VB ? -1 : (VA > VB ? 1 : 0);
    // Negating for descending lets ZelSort always sort ascending by this comparison.
    if (FOrder == loDescending) R = -R;
    return R;
}

void TChartValueList::Sort() {
    if (FOrder == loNone) return;
    ZelSort(
        0, FCount - 1, [this](Integer A, Integer B) { return CompareValueIndex(A, B); },
        [this](Integer A, Integer B) {
            if (FOwner != nullptr)
                FOwner->SwapValueIndex(A, B);
            else
                std::swap(Value[A], Value[B]);
        });
}

String TChartValueList::ValueToString(Integer Index) const {
    return FloatToStr(GetValue(Index));
}

void TChartValueList::SetDateTime(bool AValue) {
    // The owner repaints only when the flag actually changes.
    if (FDateTime == AValue) return;
    FDateTime = AValue;
    if (FOwner != nullptr) FOwner->Repaint();
}

// Setting the default along with the value makes IsDateTimeStored false afterwards, and no repaint
// happens.
void TChartValueList::InitDateTime(bool AValue) {
    FDateTime = AValue;
    FDefaultDateTime = AValue;
}

void TChartValueList::SetValueSource(const String& AValue) {
    if (FValueSource == AValue) return;
    FValueSource = AValue;
    // The owner rechecks its data source only when the source text changes.
    if (FOwner != nullptr) FOwner->CheckDataSource();
}

// Copies the settings (order, DateTime and ValueSource), not the values or the name.
void TChartValueList::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TChartValueList*>(Source)) {
        FOrder = S->FOrder;
        FDateTime = S->FDateTime;
        FValueSource = S->FValueSource;
        return;
    }
    TPersistent::Assign(Source);
}

void TChartValueList::ReadMultiplier(TReader* Reader) {
    // A stored Multiplier is read and discarded; any value other than 1 shows a message.
    if (Reader->ReadFloat() != 1)
        ShowMessageUser(String("Error: Multiplier property is obsolete.") + '\r' +
                        "Modify ZelDefs (enable Multiplier) and recompile.");
}

void TChartValueList::DefineProperties(TFiler* Filer) {
    TPersistent::DefineProperties(Filer);
    // The property has no writer, so Multiplier is only read and never written.
    Filer->DefineProperty(
        "Multiplier", [this](TReader* R) { ReadMultiplier(R); }, nullptr, false);
}

void TChartValueList::Publish(TPublisher<TChartValueList>& P) {
    P.Property("DateTime", &TChartValueList::GetDateTime, &TChartValueList::SetDateTime)
        .StoredBy<TChartValueList>(&TChartValueList::IsDateTimeStored);
    P.Property("Name", &TChartValueList::GetName, &TChartValueList::SetName);
    P.Property("Order", &TChartValueList::GetOrder, &TChartValueList::SetOrder);
    P.Property("ValueSource", &TChartValueList::GetValueSource, &TChartValueList::SetValueSource);
}

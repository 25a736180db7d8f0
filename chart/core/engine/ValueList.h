#pragma once
// One named column of double values of a series, kept in ascending or descending order
// when asked, with lazily computed minimum, maximum and totals.
#include "platform/classes/Classes.h"

class TChartSeries;

ZEL_ENUM(TChartListOrder, loNone, loAscending, loDescending)
// Kinds of change a series tells its dependent series about.
ZEL_ENUM(TValueEvent, veClear, veAdd, veDelete, veRefresh, veModify)

using TChartValue = Double;
using TChartValues = std::vector<TChartValue>;

// Growth step of value arrays.
extern Integer ZelDefaultCapacity;

// Raises the engine's assertion: the text, the unit name and the line.
[[noreturn]] void ZelEngineAssertFailed(const String& Msg, Integer Line);

class TChartValueList : public TPersistent {
    ZEL_CLASS(TChartValueList, TPersistent)
public:
    TChartValueList(TChartSeries* AOwner, const String& AName);
    ~TChartValueList() override;
    void Assign(TPersistent* Source) override;
    void DefineProperties(TFiler* Filer) override;

    // The storage: element i is the value of point i for i below Count(); elements from
    // Count() on are spare room. Code that writes an element directly must set Modified and
    // must not write at or beyond Count().
    TChartValues Value;
    // The statistics are stale and are recomputed on their next read.
    bool Modified = true;
    // The value of the point being added, set by the series before it adds the point.
    TChartValue TempValue = 0;

    // Values in use; asserts that it does not exceed the storage.
    Integer Count() const;
    // Stores a new count without touching the storage; a negative count asserts.
    void SetCount(Integer Value);

    // Element Index; an index outside 0..Count()-1 raises EListError.
    TChartValue GetValue(Integer Index) const;
    // Stores the element, marks the statistics stale and notifies the owner (veModify).
    void SetValue(Integer Index, TChartValue AValue);
    TChartValue First() const { return GetValue(0); }
    TChartValue Last() const { return GetValue(Count() - 1); }

    // Adds a value at its place by Order; returns its index.
    virtual Integer AddChartValue(TChartValue AValue);
    Integer AddChartValue();
    virtual void ClearValues();
    // Inserts at Index without looking at Order.
    virtual void InsertChartValue(Integer Index, TChartValue AValue);
    virtual void Delete(Integer ValueIndex);
    void Delete(Integer Start, Integer Quantity);
    virtual void Scroll();

    Integer Locate(TChartValue AValue) const;
    Integer Locate(TChartValue AValue, Integer FirstIndex, Integer LastIndex) const;

    TChartValue MaxValue();
    TChartValue MinValue();
    TChartValue Total();
    TChartValue TotalABS();
    TChartValue Range();
    void RecalcStats();
    // Changes whenever the values may have changed: at each recomputation of the statistics
    // (a change sets Modified until then) and at TouchValues, which writers call that leave
    // the statistics as they were. Whoever keeps something built from the values compares
    // it, and Modified, to know whether to build it again.
    Int64 Version() const { return FVersion; }
    void TouchValues() { ++FVersion; }
    // Replaces the stored total of absolute values (the pie's grouped slice).
    void SetTotalABS(TChartValue AValue) { FTotalABS = AValue; }

    void Exchange(Integer Index1, Integer Index2);
    void FillSequence();
    Integer CompareValueIndex(Integer A, Integer B) const;
    void Sort();
    String ValueToString(Integer Index) const;
    String ToString(Integer Index) const { return ValueToString(Index); }

    TChartSeries* Owner() const { return FOwner; }
    const String& GetName() const { return FName; }
    void SetName(const String& Value) { FName = Value; }
    String Name() const { return FName; }
    TChartListOrder GetOrder() const { return FOrder; }
    void SetOrder(TChartListOrder Value) { FOrder = Value; }
    TChartListOrder Order() const { return FOrder; }
    bool GetDateTime() const { return FDateTime; }
    void SetDateTime(bool Value);
    bool DateTime() const { return FDateTime; }
    // Sets DateTime and the value considered its default together (series constructors).
    void InitDateTime(bool Value);
    const String& GetValueSource() const { return FValueSource; }
    void SetValueSource(const String& Value);
    bool IsDateTimeStored() const { return FDateTime != FDefaultDateTime; }

    static void Publish(TPublisher<TChartValueList>& P);

private:
    friend class TChartSeries;
    void ReadMultiplier(TReader* Reader);
    void CheckIndex(Integer Index) const;

    Integer FCount = 0;
    bool FDateTime = false;
    bool FDefaultDateTime = false;
    TChartValue FMaxValue = 0;
    TChartValue FMinValue = 0;
    Int64 FVersion = 0;
    String FName;
    TChartListOrder FOrder = loNone;
    TChartSeries* FOwner = nullptr;
    TChartValue FTotal = 0;
    TChartValue FTotalABS = 0;
    String FValueSource;
};

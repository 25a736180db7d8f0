#pragma once
// The base class of every series type: its points (one value in each value list plus an
// optional label and colour), the operations that add, delete, clear, recolour and reorder
// them, the series colour, and the notifications to dependent series and to the chart.
#include "chart/core/engine/ChartElement.h"
#include "chart/core/engine/Marks.h"

class TChartSeries;
class TChartAxis;

// Raised by series with a message text.
class ChartException : public Exception {
public:
    using Exception::Exception;
};

// Optional texts per point; the list may be shorter than the point count.
class TLabelsList : public TObject {
    ZEL_CLASS(TLabelsList, TObject)
public:
    explicit TLabelsList(TChartSeries* ASeries) : FSeries(ASeries) {}
    Integer Count() const { return static_cast<Integer>(FLabels.size()); }
    // Empty at or beyond the end.
    String GetLabel(Integer Index) const;
    // Pads with empty entries up to Index for a text; repaints the series.
    void SetLabel(Integer Index, const String& Text);
    // An empty text is inserted only when the list is not empty.
    void InsertLabel(Integer Index, const String& Text);
    // An index at or beyond the end raises EListError.
    void DeleteLabel(Integer Index);
    void Exchange(Integer Index1, Integer Index2);
    void Clear() { FLabels.clear(); }
    void Assign(TLabelsList* Source);
    Integer IndexOfLabel(const String& Text, bool CaseSensitive = true) const;
    bool GetCaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);

private:
    void Pad(Integer Size) {
        if (Count() < Size) FLabels.resize(Size);
    }
    TChartSeries* FSeries;
    std::vector<String> FLabels;
    bool FCaseSensitive = false;
};

// Lists of series (not owned).
class TCustomSeriesList : public TList {
    ZEL_CLASS(TCustomSeriesList, TList)
public:
    TChartSeries* Get(Integer Index) const { return static_cast<TChartSeries*>(TList::Get(Index)); }
    TChartSeries* operator[](Integer Index) const { return Get(Index); }
};

ZEL_ENUM(THorizAxis, aTopAxis, aBottomAxis, aBothHorizAxis, aCustomHorizAxis)
ZEL_ENUM(TVertAxis, aLeftAxis, aRightAxis, aBothVertAxis, aCustomVertAxis)
ZEL_ENUM(TSeriesRecalcOption, rOnDelete, rOnModify, rOnInsert, rOnClear)
using TSeriesRecalcOptions = TSet<TSeriesRecalcOption>;

using TSeriesOnAfterAdd = Event<void(TChartSeries* Sender, Integer ValueIndex)>;
using TSeriesOnBeforeAdd = Event<bool(TChartSeries* Sender)>;
using TSeriesOnClear = Event<void(TChartSeries* Sender)>;
using TSeriesOnGetMarkText = Event<void(TChartSeries* Sender, Integer ValueIndex, String& MarkText)>;

ZEL_ENUM(TLegendTextStyle, ltsPlain, ltsLeftValue, ltsRightValue, ltsLeftPercent, ltsRightPercent,
         ltsXValue, ltsValue, ltsPercent, ltsXAndValue, ltsXAndPercent, ltsXAndText)

// What each point record of a series' stored data carries besides its mandatory value.
ZEL_ENUM(ZelFormatFlags, tfNoMandatory, tfColor, tfLabel, tfMarkPosition)
using ZelFormatFlag = TSet<ZelFormatFlags>;

class TChartSeries : public TCustomChartSeries {
    ZEL_CLASS(TChartSeries, TCustomChartSeries)
public:
    explicit TChartSeries(TComponent* AOwner);
    ~TChartSeries() override;
    void Assign(TPersistent* Source) override;
    void SetParentChart(TCustomAxisPanel* Value) override;
    void Added() override;

    // ---- Points
    Integer Count() const { return FX->Count(); }
    TChartValueList* XValues() const { return FX; }
    TChartValueList* YValues() const { return FY; }
    TChartValueList* GetXValues() const { return FX; }
    TChartValueList* GetYValues() const { return FY; }
    void SetXValues(TChartValueList* Value);
    void SetYValues(TChartValueList* Value);
    TChartValueLists* ValuesList() const { return FValuesList; }
    TChartValueList* MandatoryValueList() const { return FMandatory; }
    TChartValueList* NotMandatoryValueList() const { return FNotMandatory; }
    bool YMandatory() const { return FYMandatory; }
    virtual TChartValue GetxValue(Integer Index) const { return FX->GetValue(Index); }
    virtual TChartValue GetyValue(Integer Index) const { return FY->GetValue(Index); }
    void SetXValue(Integer Index, TChartValue Value);
    void SetYValue(Integer Index, TChartValue Value);
    TLabelsList* Labels() const { return FLabels; }
    String GetXLabel(Integer Index) const { return FLabels->GetLabel(Index); }
    void SetXLabel(Integer Index, const String& Text) { FLabels->SetLabel(Index, Text); }
    void SetMarkText(Integer Index, const String& Text) { FLabels->SetLabel(Index, Text); }

    // ---- Adding (each returns the new point's index, -1 when OnBeforeAdd vetoes it)
    virtual Integer AddXY(TChartValue X, TChartValue Y, const String& Label = String(),
                          TColor Color = clDefault);
    virtual Integer Add(TChartValue Value, const String& Label = String(),
                        TColor Color = clDefault);
    Integer AddY(TChartValue Y, const String& Label = String(), TColor Color = clDefault);
    Integer AddX(TChartValue X, const String& Label = String(), TColor Color = clDefault);
    virtual Integer AddNull(TChartValue Value);
    Integer AddNull(const String& Label);
    virtual Integer AddNullXY(TChartValue X, TChartValue Y, const String& Label = String());
    Integer AddArray(const std::vector<TChartValue>& Values);
    Integer AddArray(const std::vector<TChartValue>& XValues,
                     const std::vector<TChartValue>& YValues);

    // ---- Removing
    virtual void Delete(Integer ValueIndex);
    virtual void Delete(Integer Start, Integer Quantity, bool RemoveGap = false);
    virtual void ClearLists();
    virtual void Clear();

    // ---- Reordering
    virtual void SwapValueIndex(Integer A, Integer B);
    virtual void CheckOrder();
    void SortByLabels(TChartListOrder Order = loAscending);
    Integer CompareLabelIndex(Integer A, Integer B) const;

    // ---- Colours
    TColor GetSeriesColor() const { return FColor == clDefault ? FAutoColor : FColor; }
    TColor SeriesColor() const { return GetSeriesColor(); }
    virtual void SetSeriesColor(TColor Value);
    void ChangeInternalColor(TColor Value);
    void NotifyColorChanged();
    bool IsColorStored() const { return FColor != clDefault; }
    bool GetColorEachPoint() const { return FColorEachPoint; }
    virtual void SetColorEachPoint(bool Value);
    TColor InternalColor(Integer Index) const;
    virtual TColor GetValueColor(Integer Index) const;
    void SetValueColor(Integer Index, TColor Color);
    bool HasPointColors() const { return FColors != nullptr; }
    bool IsNull(Integer Index) const { return GetValueColor(Index) == clNone; }
    void SetNull(Integer Index, bool Null = true) {
        SetValueColor(Index, Null ? clNone : clDefault);
    }
    // Colours every point whose value in List lies between FromValue and ToValue (both
    // included) and that is not null; then repaints.
    void ColorRange(TChartValueList* List, TChartValue FromValue, TChartValue ToValue,
                    TColor Color);

    // ---- Statistics
    virtual TChartValue MaxXValue();
    virtual TChartValue MinXValue();
    virtual TChartValue MaxYValue();
    virtual TChartValue MinYValue();
    virtual TChartValueList* GetYValueList(const String& AListName);
    // The depth range of the series: its z order, unless the type carries depth values.
    virtual TChartValue MaxZValue() { return GetZOrder(); }
    virtual TChartValue MinZValue() { return GetZOrder(); }
    // Whether the series carries depth values of its own (3D series).
    bool HasZValues() const { return FHasZValues; }
    void SetHorizontal();

    // ---- Mark and legend texts
    // The value marks and legend show for point Index (the mandatory value here).
    virtual TChartValue GetMarkValue(Integer Index) const { return FMandatory->GetValue(Index); }
    virtual TChartValue GetOriginValue(Integer Index) const { return GetMarkValue(Index); }
    virtual Integer CountLegendItems() { return Count(); }
    virtual Integer LegendToValueIndex(Integer LegendIndex) const { return LegendIndex; }
    virtual TColor LegendItemColor(Integer LegendIndex) const { return GetValueColor(LegendIndex); }
    // The percentage of point Index in the sum of the absolute values, as text; with AddTotal
    // followed by that sum.
    String MarkPercent(Integer ValueIndex, bool AddTotal = false) const;
    // The text of point Index's mark, by the marks' Style, or the text of its mark item.
    String GetMarkText(Integer ValueIndex);
    // The text of a legend entry, its columns split by ZelColumnSeparator.
    virtual String LegendString(Integer LegendIndex, TLegendTextStyle LegendTextStyle);
    TSeriesOnGetMarkText OnGetMarkText;

    // ---- Notifications and updates
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    Integer UpdateCount() const { return FUpdateCount; }
    void RefreshSeries();
    virtual void NotifyNewValue(TChartSeries* Sender, Integer ValueIndex);
    virtual void NotifyValue(TValueEvent ValueEvent, Integer ValueIndex);
    TCustomSeriesList* LinkedSeries() const { return FLinkedSeries; }
    void AddLinkedSeries(TChartSeries* Series);
    void RemoveLinkedSeries(TChartSeries* Series);
    virtual Integer AddChartValue(TChartSeries* Source, Integer ValueIndex);
    virtual void AddedValue(TChartSeries* Source, Integer ValueIndex);
    virtual void DeletedValue(TChartSeries* Source, Integer ValueIndex);
    virtual void AddValues(TChartSeries* Source);
    void AssignValues(TChartSeries* Source) { AddValues(Source); }
    virtual bool IsValidSourceOf(TChartSeries* Value) { return Value != this; }
    void CheckDataSource();

    // ---- Settings
    TSeriesMarks* GetMarks() const { return FMarks; }
    void SetMarks(TSeriesMarks* Value) { FMarks->Assign(Value); }
    const String& GetValueFormat() const { return FValueFormat; }
    virtual void SetValueFormat(const String& Value);
    const String& GetPercentFormat() const { return FPercentFormat; }
    void SetPercentFormat(const String& Value);
    bool IsValueFormatStored() const;
    bool IsPercentFormatStored() const;
    Integer GetDepth() const { return FDepth; }
    void SetDepth(Integer Value);
    Integer GetZOrder() const { return FZOrder; }
    void SetZOrder(Integer Value);
    THorizAxis GetHorizAxis() const { return FHorizAxis; }
    void SetHorizAxis(THorizAxis Value);
    TVertAxis GetVertAxis() const { return FVertAxis; }
    void SetVertAxis(TVertAxis Value);
    const String& GetColorSource() const { return FColorSource; }
    void SetColorSource(const String& Value);
    const String& GetXLabelsSource() const { return FXLabelsSource; }
    void SetLabelsSource(const String& Value);
    Integer GetCursor() const { return FCursor; }
    void SetCursor(Integer Value) { FCursor = static_cast<SmallInt>(Value); }
    TChartValue DefaultNullValue = 0;
    void SetDefaultNullValue(TChartValue Value) { DefaultNullValue = Value; }
    TSeriesRecalcOptions RecalcOptions{rOnDelete, rOnModify, rOnInsert, rOnClear};
    bool ManualData = false;
    TChartAxis* CustomHorizAxis = nullptr;
    TChartAxis* CustomVertAxis = nullptr;
    Integer FirstValueIndex = -1;
    Integer LastValueIndex = -1;

    TSeriesOnAfterAdd OnAfterAdd;
    TSeriesOnBeforeAdd OnBeforeAdd;
    TSeriesOnClear OnClearValues;

    // ---- Drawing. The drawing pass of the chart calls these; they are filled in by the
    // drawing code of the series types and draw nothing yet.
    virtual void DoBeforeDrawValues() {}
    virtual void DoAfterDrawValues() {}
    virtual void DrawAllValues() {}
    virtual void DrawValue(Integer ValueIndex) { (void)ValueIndex; }
    virtual void DrawMarks() {}
    virtual void CalcFirstLastVisibleIndex();

    // ---- Stored data: the points ("Data"), several data sources and custom axes are stored
    // as defined properties.
    void DefineProperties(TFiler* Filer) override;
    void Loaded() override;
    // "Data" is written when ForceSaveData is set, or with ManualData unless DontSaveData.
    bool IsDataStored() const { return ForceSaveData || (ManualData && !DontSaveData); }
    bool ForceSaveData = false;
    bool DontSaveData = false;
    // Rebuilds the points from the stored bytes. A damaged value (too short, a negative
    // count) raises EReadError; the points read before it stay.
    void ReadData(TStream* Stream);
    virtual void WriteData(TStream* Stream);
    // The series this one takes its points from.
    const std::vector<TChartSeries*>& DataSources() const { return FSources; }

    static void Publish(TPublisher<TChartSeries>& P);

    // Whether the not-mandatory values may carry meaning of their own and are worth storing
    // (False in series whose positions are only indexes, like the pie).
    bool StoresNotMandatory = true;

protected:
    // Whether X values carry meaning (False in the pie).
    bool FUseXValues = true;
    bool FCalcVisiblePoints = true;
    bool FHasZValues = false;

private:
    void GrowColors();
    // Element ValueIndex of List as the X text of a mark or legend entry.
    String ValueToText(TChartValueList* List, Integer ValueIndex) const;
    // The chart's legend text of a point.
    String LegendText(Integer ValueIndex);
    // The text of point ValueIndex's mark item when one was set.
    bool MarkItemText(Integer ValueIndex, String& Text) const;

    TColor FColor = clDefault;
    TColor FAutoColor = clDefault;
    bool FColorEachPoint = false;
    String FColorSource;
    SmallInt FCursor = 0;
    Integer FDepth = -1;
    TLabelsList* FLabels = nullptr;
    String FXLabelsSource;
    TCustomSeriesList* FLinkedSeries = nullptr;
    TSeriesMarks* FMarks = nullptr;
    String FPercentFormat;
    String FValueFormat;
    TChartValueLists* FValuesList = nullptr;
    TChartValueList* FX = nullptr;
    TChartValueList* FY = nullptr;
    THorizAxis FHorizAxis = aBottomAxis;
    Integer FZOrder = -1;
    TVertAxis FVertAxis = aLeftAxis;
    TChartListOrder FLabelSortOrder = loNone;
    std::vector<TColor>* FColors = nullptr;
    Integer FUpdateCount = 0;
    TChartValueList* FMandatory = nullptr;
    TChartValueList* FNotMandatory = nullptr;
    bool FYMandatory = true;
    // The series this one takes its points from (its first data source), when a series.
    std::vector<TChartSeries*> FSources;
    // Names of the data sources read from a stored layout; attached by Loaded.
    std::vector<String> FTempDataSources;

    friend class TChartValueList;
};

// The content flags the stored data of a series needs (see ZelFormatFlags).
ZelFormatFlag SeriesGuessContents(TChartSeries* ASeries);
// Whether the not-mandatory values differ from the point indexes (at most 10001 looked at).
bool HasNoMandatoryValues(TChartSeries* ASeries);
// Whether a point has an own colour other than the series colour (at most 10001 looked at).
bool HasColors(TChartSeries* ASeries);
// Whether one of the first 101 labels is not empty.
bool HasLabels(TChartSeries* ASeries);

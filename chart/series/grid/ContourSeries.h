#pragma once
// The contour series: a height field on an X-Z grid drawn as level lines, one per level,
// each in its level's colour and pen; in 2D X runs along the horizontal axis and Z along the
// vertical one, in 3D the lines lie on a plane at YPosition (or each at its own level's
// height). Optionally filled bands between the levels, marks with the level value along the
// lines, markers at the line points and a frame around the grid. The legend lists the levels.
#include "chart/series/grid/ContourLevels.h"
#include "chart/series/grid/ContourLines.h"
#include "chart/series/grid/GridSeries.h"

class TContourSeries;
class TSeriesPointer;

using TOnBeforeDrawLevelEvent = Event<void(TContourSeries* Sender, Integer LevelIndex)>;
using TOnGetLevelEvent =
    Event<void(TContourSeries* Sender, Integer LevelIndex, Double& Value, TColor& Color)>;

class TContourSeries : public TCustom3DGridSeries {
    ZEL_CLASS(TContourSeries, TCustom3DGridSeries)
public:
    explicit TContourSeries(TComponent* AOwner);
    ~TContourSeries() override;
    void Assign(TPersistent* Source) override;
    String GetEditorClass() const { return "TContourSeriesEditor"; }

    // ---- Levels
    TContourLevels* GetLevels() const { return FLevels; }
    void SetLevels(TContourLevels* Value) { FLevels->Assign(Value); }
    bool IsLevelsStored() const { return !FAutomaticLevels; }
    bool GetAutomaticLevels() const { return FAutomaticLevels; }
    void SetAutomaticLevels(bool Value);
    // NumLevels while the levels are automatic, else the number of levels.
    Integer GetNumLevels() const;
    // Above MaxPaletteSteps raises ChartException.
    void SetNumLevels(Integer Value);
    void ClearAutoLevels();
    void TryCreateLevels();
    void CreateAutoLevels();
    // Set while the series itself creates, changes or frees its levels.
    bool RewritingLevels() const { return FLevelRewrite; }
    // A level changed from outside: the levels are the user's from now on.
    void LevelsChangedOutside() { FAutomaticLevels = false; }

    // ---- Settings
    TChartHiddenPen* GetCellPen();
    void SetCellPen(TChartHiddenPen* Value);
    bool HasCellPen() const { return FCellPen != nullptr; }
    TContourMarks* GetContourMarks() const { return FContourMarks; }
    void SetContourMarks(TContourMarks* Value) { FContourMarks->Assign(Value); }
    TChartHiddenPen* GetFrame() const { return FFrame; }
    void SetFrame(TChartHiddenPen* Value) { FFrame->Assign(Value); }
    bool GetLegendLines() const { return FLegendLines; }
    void SetLegendLines(bool Value) { SetBooleanProperty(FLegendLines, Value); }
    TColor GetLinesColor() const { return FLinesColor; }
    void SetLinesColor(TColor Value) { SetColorProperty(FLinesColor, Value); }
    TSeriesPointer* GetPointer() const { return FPointer; }
    void SetPointer(TSeriesPointer* Value);
    TSmoothPoints* GetSmoothing() const { return FSmoothing; }
    void SetSmoothing(TSmoothPoints* Value) { FSmoothing->Assign(Value); }
    TZelTransparency GetTransparency() const { return FTransparency; }
    void SetTransparency(TZelTransparency Value);
    Double GetYPosition() const { return FYPosition; }
    void SetYPosition(Double Value) { SetDoubleProperty(FYPosition, Value); }
    bool GetYPositionLevel() const { return FYPositionLevel; }
    void SetYPositionLevel(bool Value) { SetBooleanProperty(FYPositionLevel, Value); }
    TOnBeforeDrawLevelEvent OnBeforeDrawLevel;
    TOnGetLevelEvent OnGetLevel;

    // The axis the Z values run along: the depth axis in 3D, else the vertical axis.
    TChartAxis* GetZAxis() const;

    // ---- Series behaviour
    void DoBeforeDrawChart() override;
    void DrawAllValues() override;
    void DrawMarks() override;
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
    void NotifyValue(TValueEvent ValueEvent, Integer ValueIndex) override;
    TChartValue MaxYValue() override;
    TChartValue MinYValue() override;
    // The index of the first level with a line under the point, or -1.
    Integer Clicked(Integer X, Integer Y) override;
    void AddSampleValues(Integer NumValues, bool OnlyMandatory = false) override;

    // ---- Legend: the levels, highest index first
    Integer CountLegendItems() override;
    TContourLevel* LegendLevel(Integer Index) const;
    TColor LegendItemColor(Integer LegendIndex) const override;
    String LegendString(Integer LegendIndex, TLegendTextStyle LegendTextStyle) override;
    void DrawLegendShape(Integer ValueIndex, const TRect& Rect) override;

    // ---- Gallery
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TAddSubGallery& AddSubChart) override;
    void SetSubGallery(TChartSeries* ASeries, Integer Index) override;

    static void Publish(TPublisher<TContourSeries>& P);

    // One level as the drawing sees it.
    struct TLevelEntry {
        TContourLevel* Level = nullptr;
        Double Value = 0;
        TColor Color = clBlack;
        TColor LineColor = clBlack;
        TChartPen* LinePen = nullptr;
    };
    // Traces the lines of every entry's level into its segment list.
    void TraceLevels(const std::vector<TLevelEntry>& Entries);

protected:
    void ParentChartChanged() override;

private:
    std::vector<TLevelEntry> PrepareLevelEntries();
    void DrawFilledBands(const std::vector<TLevelEntry>& Entries);
    void DrawLevelLines(const std::vector<TLevelEntry>& Entries, Integer& LinesY);
    void DrawFrame(Integer LinesY);

    bool FAutomaticLevels = true;
    TChartHiddenPen* FCellPen = nullptr;
    TContourMarks* FContourMarks = nullptr;
    bool FLegendLines = false;
    TContourLevels* FLevels = nullptr;
    TColor FLinesColor = 0;
    Integer FNumLevels = 10;
    TSeriesPointer* FPointer = nullptr;
    TSmoothPoints* FSmoothing = nullptr;
    TZelTransparency FTransparency = 0;
    Double FYPosition = 0;
    bool FYPositionLevel = false;
    bool FLevelRewrite = false;
    TChartHiddenPen* FFrame = nullptr;
};

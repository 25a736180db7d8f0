#pragma once
// The levels of a contour series: each level has a value, a colour, an optional pen of its
// own and a text, and keeps the lines traced for it at the last paint as polylines of data
// points (X value, Z value). Changing, adding or deleting a level from outside the series
// switches the series' automatic levels off.
#include "chart/canvas/ZeCanvas.h"
#include "platform/classes/Classes.h"

#include <vector>

class TContourSeries;

// A point of a traced line in data units: X value and Z value.
struct TContourPoint {
    Double X = 0;
    Double Z = 0;
    bool operator==(const TContourPoint& O) const { return X == O.X && Z == O.Z; }
};

// One traced polyline; it always holds at least two points.
struct TLevelSegment {
    std::vector<TContourPoint> Points;
    Integer Count() const { return static_cast<Integer>(Points.size()); }
};
using TLevelSegments = std::vector<TLevelSegment>;

class TContourLevel : public TCollectionItem {
    ZEL_CLASS(TContourLevel, TCollectionItem)
public:
    explicit TContourLevel(TCollection* ACollection);
    ~TContourLevel() override;
    void Assign(TPersistent* Source) override;

    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    // Creates the level's own pen, in its current colour, when it has none.
    TChartPen* GetPen();
    // Null frees the level's own pen; another pen is copied into it.
    void SetPen(TChartPen* Value);
    bool HasPen() const { return FPen != nullptr; }
    bool IsPenStored() const { return FPen != nullptr; }
    const String& GetText() const { return FText; }
    void SetText(const String& Value);
    Double GetUpToValue() const { return FUpToValue; }
    void SetUpToValue(Double Value);
    TContourSeries* ParentSeries() const { return FSeries; }

    // Color, or the chart's default colour of the level's index when it is clDefault.
    TColor InternalColor() const;
    // The level's own pen, else the series' pen.
    TChartPen* InternalPen() const;
    // Switches the series' automatic levels off, unless the series itself is at work.
    void CheckAuto();

    // ---- Traced lines
    const TLevelSegments& Segments() const { return FSegments; }
    Integer SegmentCount() const { return static_cast<Integer>(FSegments.size()); }
    void ClearSegments() { FSegments.clear(); }
    void SetSegments(TLevelSegments&& Value) { FSegments = std::move(Value); }
    void DeleteSegment(Integer Index);
    // Attaches the piece P1-P2 to a line whose end matches one of its ends (within 0.0001
    // in X and Z), or starts a new line.
    void AddSegment(const TContourPoint& P1, const TContourPoint& P2);
    // Segment S grew at its end E (0 or its last index): merges the first other line that
    // meets it there.
    void JoinSegment(Integer S, Integer E);
    // The screen positions of segment Index: X on the horizontal axis, the Z value on the
    // series' Z axis.
    void GetSegmentPoints(Integer Index, TPointArray& Points) const;
    bool ClickedSegment(Integer X, Integer Y, Integer Segment, Integer& PointIndex) const;
    bool Clicked(Integer X, Integer Y, Integer& SegmentIndex, Integer& PointIndex) const;

    // Direct field access for the series' own rewrite of its levels: no repaint, no check.
    TColor FColor = clDefault;
    Double FUpToValue = 0;

    static void Publish(TPublisher<TContourLevel>& P);

private:
    void RepaintSeries();
    TChartPen* FPen = nullptr;
    String FText;
    TContourSeries* FSeries = nullptr;
    TLevelSegments FSegments;
};

class TContourLevels : public TOwnedCollection {
    ZEL_CLASS(TContourLevels, TOwnedCollection)
public:
    explicit TContourLevels(TContourSeries* ASeries);
    TContourSeries* Series() const { return FSeries; }
    // Adds a level and writes its value and colour without a repaint.
    TContourLevel* AddLevel(Double Value, TColor Color);
    TContourLevel* Add() { return static_cast<TContourLevel*>(TCollection::Add()); }
    TContourLevel* Get(Integer Index) const { return static_cast<TContourLevel*>(Items(Index)); }
    void Put(Integer Index, TContourLevel* Level) { SetItem(Index, Level); }
    // The index of the first level with a line under (X, Y), or -1.
    Integer Clicked(Integer X, Integer Y, Integer& SegmentIndex, Integer& PointIndex) const;

private:
    TContourSeries* FSeries;
};

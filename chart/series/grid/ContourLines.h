#pragma once
// The settings that steer the drawing of contour lines: the marks written along the lines
// (TContourMarks) and the B-spline smoothing of the lines (TSmoothPoints); and the walk
// along a polyline that leaves gaps for the marks.
#include "chart/canvas/ZeCanvas.h"
#include "platform/classes/Classes.h"

class TChartSeries;
class TContourSeries;

class TContourMarks : public TPersistent {
    ZEL_CLASS(TContourMarks, TPersistent)
public:
    TContourMarks() = default;
    void Assign(TPersistent* Source) override;

    bool GetAntiOverlap() const { return FAntiOverlap; }
    void SetAntiOverlap(bool Value) { SetBool(FAntiOverlap, Value); }
    bool GetAtSegments() const { return FAtSegments; }
    void SetAtSegments(bool Value) { SetBool(FAtSegments, Value); }
    bool GetColorLevel() const { return FColorLevel; }
    void SetColorLevel(bool Value) { SetBool(FColorLevel, Value); }
    Integer GetDensity() const { return FDensity; }
    // Values below 1 are stored as 1.
    void SetDensity(Integer Value);
    Integer GetMargin() const { return FMargin; }
    void SetMargin(Integer Value);
    // The series' marks' Visible.
    bool GetVisible() const;
    void SetVisible(bool Value);

    TContourSeries* Series = nullptr;

    static void Publish(TPublisher<TContourMarks>& P);

private:
    void SetBool(bool& Field, bool Value);
    void Changed();
    bool FAntiOverlap = false;
    bool FAtSegments = true;
    bool FColorLevel = false;
    Integer FDensity = 4;
    Integer FMargin = 0;
};

class TSmoothPoints : public TPersistent {
    ZEL_CLASS(TSmoothPoints, TPersistent)
public:
    explicit TSmoothPoints(TChartSeries* ASeries) : FSeries(ASeries) {}
    void Assign(TPersistent* Source) override;

    bool GetActive() const { return FActive; }
    void SetActive(bool Value);
    bool GetInterpolate() const { return FInterpolate; }
    void SetInterpolate(bool Value);
    // The polyline as a B-spline through (or near) its points, in Factor x Count steps
    // (at most 600): one point more than the steps.
    TPointArray Calculate(const TPointArray& Points) const;

    static void Publish(TPublisher<TSmoothPoints>& P);

private:
    bool FActive = false;
    TChartSeries* FSeries;
    bool FInterpolate = false;
    Integer FFactor = 4;
};

// The mark angle, in degrees, for a line running From -> To: 360 (or 0 right to left) for
// horizontal lines, 90 down, 270 up; text never upside down.
Integer ContourMarkAngle(const TPoint& From, const TPoint& To);

// What a walk along a polyline draws.
class TContourLineSink {
public:
    virtual ~TContourLineSink() = default;
    virtual void MoveTo(const TPoint& P) = 0;
    virtual void LineTo(const TPoint& P) = 0;
    // A mark centred at Center on a line piece with the given angle.
    virtual void Mark(const TPoint& Center, Integer Angle) = 0;
};

// Draws the polyline with a gap of Gap pixels (the mark width plus both margins) at every
// Density-th place where it has run more than Gap pixels from the last drawn point, asking
// Sink for a mark in each gap.
void ContourGapWalk(const TPointArray& P, Integer Gap, Integer Density, TContourLineSink& Sink);

#pragma once
// Fast line series: its points drawn as one line with the least work per point. One pen for
// the whole line, no pointers or areas, and points that fall on the screen column already
// drawn are skipped or reduced to the column's range. With AutoRepaint off a new point is
// drawn at once as one more segment instead of repainting the chart.
#include "chart/series/line/LineSeries.h"

#include <vector>

ZEL_ENUM(TDrawAllPointsStyle, daFirst, daMinMax)

class TFastLineSeries : public TCustomLineSeries {
    ZEL_CLASS(TFastLineSeries, TCustomLineSeries)
public:
    explicit TFastLineSeries(TComponent* AOwner);
    void Assign(TPersistent* Source) override;
    String GetEditorClass() const override { return "TFastLineSeriesEditor"; }
    void SetPen(TChartPen* Value) override;
    void SetSeriesColor(TColor Value) override;
    void CalcHorizMargins(Integer& LeftMargin, Integer& RightMargin) override;
    void CalcVerticalMargins(Integer& TopMargin, Integer& BottomMargin) override;
    void CreateSubGallery(const TAddSubGallery& AddSubChart) override;
    void SetSubGallery(TChartSeries* ASeries, Integer Index) override;
    void DrawAllValues() override;
    void DrawValue(Integer ValueIndex) override;
    void DrawLegendShape(Integer ValueIndex, const TRect& Rect) override;
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
    void PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor,
                             TBrushStyle& BrushStyle) override;
    void NotifyNewValue(TChartSeries* Sender, Integer ValueIndex) override;
    void CalcFirstLastVisibleIndex() override;
    Integer Clicked(Integer X, Integer Y) override;

    // Pixel position of point Index.
    void CalcPosition(Integer Index, Integer& X, Integer& Y);

    bool GetAutoRepaint() const { return FAutoRepaint; }
    void SetAutoRepaint(bool Value) { FAutoRepaint = Value; }
    bool GetDrawAllPoints() const { return FDrawAllPoints; }
    void SetDrawAllPoints(bool Value) { SetBooleanProperty(FDrawAllPoints, Value); }
    TDrawAllPointsStyle GetDrawAllPointsStyle() const { return FDrawAllPointsStyle; }
    void SetDrawAllPointsStyle(TDrawAllPointsStyle Value);
    bool GetFastPen() const { return FFastPen; }
    // Takes effect only where the platform can set a device pen's colour directly.
    void SetFastPen(bool Value);
    bool GetIgnoreNulls() const { return FIgnoreNulls; }
    void SetIgnoreNulls(bool Value) { SetBooleanProperty(FIgnoreNulls, Value); }
    bool GetInvertedStairs() const { return FInvertedStairs; }
    void SetInvertedStairs(bool Value) { SetBooleanProperty(FInvertedStairs, Value); }
    bool GetStairs() const { return FStairs; }
    void SetStairs(bool Value) { SetBooleanProperty(FStairs, Value); }
    static void Publish(TPublisher<TFastLineSeries>& P);

protected:
    void ParentChartChanged() override;

private:
    // One axis' value-to-pixel mapping, computed without virtual calls where the axis is
    // linear; values whose pixel lies near a rounding tie go through the axis itself.
    struct TMap {
        TChartAxis* Axis = nullptr;
        bool Fast = false;
        bool X = true;
        Double Min = 0, PPU = 0;
        Integer Base = 0, Sign = 1;
        Integer Pixel(Double V) const {
            if (Fast) {
                const Double D = (V - Min) * PPU;
                if (D > -1e9 && D < 1e9) {
                    // Rounds to nearest, ties to even, without a library call.
                    const Double R = (D + 6755399441055744.0) - 6755399441055744.0;
                    const Double F = D - R;
                    // Far from a rounding tie double arithmetic gives the axis' own pixel.
                    if (F < 0.4999 && F > -0.4999) return Base + Sign * Integer(R);
                }
            }
            return Slow(V);
        }
        Integer Slow(Double V) const;
    };
    void PrepareMaps();
    void PrepareCanvas();
    void DoMove(Integer X, Integer Y);
    void LineTo(Integer X, Integer Y);
    void DrawPoint(Integer ValueIndex);
    // The lowest-on-screen Y of the run of points from Index on that share a column.
    Integer RunMaxY(Integer Index, Integer X, Integer Y);
    void FlushLines();
    bool PointIsNull(Integer Index) const {
        return HasPointColors() && InternalColor(Index) == clNone;
    }

    bool FAutoRepaint = true;
    TDrawAllPointsStyle FDrawAllPointsStyle = daFirst;
    bool FDrawAllPoints = true;
    bool FFastPen = false;
    bool FIgnoreNulls = true;
    bool FInvertedStairs = false;
    bool FStairs = false;
    bool FFastLineOn = false;
    Integer FLastX = 0, FLastY = 0;
    Integer FColMinY = 0, FColMaxY = 0;
    bool FColMulti = false;
    bool FIs3D = false;
    TMap FXMap, FYMap;
    // The 2D lines of one pass gathered into a polyline: drawn at the end or at a move.
    std::vector<TPoint> FLine;
    bool FBatch = false;
};

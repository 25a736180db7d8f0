#pragma once
// Series drawn into a circle inside the chart rectangle: the circled base with its radii,
// rotation and shadow, and the pie series whose slices are in proportion to its values.
// The circle layout and the slice painting come with the chart's drawing pass.
#include "chart/core/ZeEngine.h"

class TCircledShadow : public TZelShadow {
    ZEL_CLASS(TCircledShadow, TZelShadow)
public:
    explicit TCircledShadow(const TNotifyEvent& ChangedEvent);
};

class TCircledEmboss : public TZelEmboss {
    ZEL_CLASS(TCircledEmboss, TZelEmboss)
public:
    explicit TCircledEmboss(const TNotifyEvent& ChangedEvent);
};

class TCircledSeries : public TChartSeries {
    ZEL_CLASS(TCircledSeries, TChartSeries)
public:
    explicit TCircledSeries(TComponent* AOwner);
    ~TCircledSeries() override;
    void Assign(TPersistent* Source) override;
    void SetActive(bool Value) override;

    TColor GetCircleBackColor() const { return FCircleBackColor; }
    void SetCircleBackColor(TColor Value) { SetColorProperty(FCircleBackColor, Value); }
    bool HasBackColor() const {
        return FCircleBackColor != clDefault && FCircleBackColor != clNone;
    }
    // The colour behind the circle: CircleBackColor, else white while printing, else the
    // back wall's colour when the wall is opaque, else the chart's own colour.
    TColor CalcCircleBackColor() const;
    bool GetCircled() const { return FCircled; }
    void SetCircled(bool Value);
    Integer GetCustomXRadius() const { return FCustomXRadius; }
    void SetCustomXRadius(Integer Value);
    Integer GetCustomYRadius() const { return FCustomYRadius; }
    void SetCustomYRadius(Integer Value);
    bool GetUniqueCustomRadius() const { return FUniqueCustomRadius; }
    void SetUniqueCustomRadius(bool Value);
    Integer GetRotationAngle() const { return FRotationAngle; }
    // Kept modulo 360, with the sign of the value.
    void SetRotationAngle(Integer Value);
    void Rotate(Integer Angle) { SetRotationAngle((FRotationAngle + Angle) % 360); }
    Double RotationRadians() const { return FRotationRadians; }
    TCircledShadow* GetShadow() const { return FShadow; }
    void SetShadow(TCircledShadow* Value) { FShadow->Assign(Value); }
    TCircledEmboss* GetEmboss() const { return FEmboss; }
    void SetEmboss(TCircledEmboss* Value) { FEmboss->Assign(Value); }
    TZelGradient* GetCircleGradient() const { return FBrush->GetGradient(); }
    void SetCircleGradient(TZelGradient* Value) { FBrush->GetGradient()->Assign(Value); }

    // ---- Geometry of the last drawing
    // The screen point at Angle (radians, counter-clockwise, 0 to the right, rotation added)
    // on the ellipse of the given radii around the centre.
    void AngleToPos(Double Angle, Double AXRadius, Double AYRadius, Integer& X, Integer& Y) const;
    void AngleToPos(Double Angle, Double AXRadius, Double AYRadius, Single& X, Single& Y) const;
    // The angle of a screen point around the centre, rotation removed, in [0, 2*pi).
    Double PointToAngle(Integer X, Integer Y) const;
    // The value on the vertical axis' scale at the point's distance from the centre.
    Double PointToRadius(Integer X, Integer Y) const;
    // Makes CircleBounds' sides even and at least 4, and takes size and centre from it.
    void AdjustCircleRect();
    // Radii from the custom radii or the circle size; CircleBounds around the centre.
    void CalcRadius();
    // Narrows R so that the two radii are of equal length on the canvas' device.
    void AdjustScreenRatio(TCanvas3D* ACanvas, Integer AXRadius, Integer AYRadius, TRect& R);
    // Draws the circle background (shadow, emboss, an ellipse in the canvas brush) in a 2D or
    // orthogonal view; nothing in the library calls it.
    virtual void DrawCircleGradient();
    // The chart's canvas, or null without a chart.
    TCanvas3D* ParentCanvas() const;

    Integer RadiusX = 0;
    Integer RadiusY = 0;
    Integer CircleSizeX = 0;
    Integer CircleSizeY = 0;
    Integer CircleCenterX = 0;
    Integer CircleCenterY = 0;
    TRect CircleBounds{0, 0, 0, 0};
    // The chart's 3D view as it was before this series applied its own; null when none.
    TView3DOptions* SavedView3DOptions() const { return FSavedView3DOptions.get(); }
    // The chart SavedView3DOptions was taken from (the series' chart); null when none.
    TCustomAxisPanel* SavedViewChart() const { return FSavedViewChart; }

    // Computes the circle rectangle and radii for the drawing that follows.
    void DoBeforeDrawValues() override;
    // Every point of a circle is inside the chart and no axis scales it.
    bool IsPointInChartRect(Integer ValueIndex) override {
        (void)ValueIndex;
        return true;
    }
    bool AssociatedToAxis(TChartAxis* Axis) override {
        (void)Axis;
        return true;
    }
    bool UseAxis() override { return false; }
    void PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor,
                             TBrushStyle& BrushStyle) override;

    static void Publish(TPublisher<TCircledSeries>& P);

protected:
    // Applies Apply to this series and every series of the chart of this class or an ancestor.
    template <class F> void ForSameSeries(F Apply);
    // Lines the circle up with the first active series of the same class that shows marks.
    virtual void CheckOtherSeriesMarks();
    // The series' preferred 3D view, applied to the chart (nothing here).
    virtual void InitCustom3DOptions() {}
    // Every change of chart: the view goes back to the chart left and the one joined is saved.
    void ParentChartChanged() override;
    // Brings the saved view in line with the series' state: a series that is not active on
    // a chart gives the view back to the chart it was taken from (Restore), and an active one
    // saves its chart's view and applies its preferred one, unless another series already
    // holds that chart's own view.
    void SetParentProperties(bool Restore);
    // Gives the saved view back to the chart it was taken from, or to another active series
    // of this kind still on that chart, which keeps the chart in its view until it goes too.
    void SetBackupProperties();

    TColor FCircleBackColor = clDefault;
    bool FCircled = false;
    Integer FCustomXRadius = 0;
    Integer FCustomYRadius = 0;
    TCircledEmboss* FEmboss = nullptr;
    Integer FRotationAngle = 0;
    TCircledShadow* FShadow = nullptr;
    bool FUniqueCustomRadius = true;
    Double FRotationRadians = 0;
    std::unique_ptr<TView3DOptions> FSavedView3DOptions;
    TCustomAxisPanel* FSavedViewChart = nullptr;
    // The circle leaves room for the marks around it.
    bool FAdjustCircleForMarks = true;
};

ZEL_ENUM(TPieOtherStyle, poNone, poBelowPercent, poBelowValue)
ZEL_ENUM(TMultiPie, mpAutomatic, mpDisabled)

class TPieSeries;
class TChartLegend;

// One integer per slice index (explode or depth percents); entries past the end read as 0.
class TSliceValueList : public TObject {
    ZEL_CLASS(TSliceValueList, TObject)
public:
    explicit TSliceValueList(TPieSeries* AOwner) : FOwner(AOwner) {}
    Integer Count() const { return static_cast<Integer>(FItems.size()); }
    Integer Get(Integer Index) const { return Index >= 0 && Index < Count() ? FItems[Index] : 0; }
    // Grows the list to hold Index; repaints the owner only when the value changes.
    void Put(Integer Index, Integer Value);
    Integer operator[](Integer Index) const { return Get(Index); }
    void Delete(Integer Index);
    void Exchange(Integer A, Integer B);
    void Pad(Integer NewCount);
    void Clear() { FItems.clear(); }
    void Assign(const TSliceValueList* Source) { FItems = Source->FItems; }

private:
    TPieSeries* FOwner;
    std::vector<Integer> FItems;
};

// The angles of one slice in radians, before the rotation.
struct TPieAngle {
    Double StartAngle = 0;
    Double MidAngle = 0;
    Double EndAngle = 0;
};
using TPieAngles = std::vector<TPieAngle>;

// Grouping of small values into one slice.
class TPieOtherSlice : public TPersistent {
    ZEL_CLASS(TPieOtherSlice, TPersistent)
public:
    explicit TPieOtherSlice(TPieSeries* AOwner) : FOwner(AOwner) {}
    ~TPieOtherSlice() override;
    void Assign(TPersistent* Source) override;
    // A second legend listing the gathered values: made hidden on first access, bound to the
    // series.
    TChartLegend* GetLegend();
    // Moves the legend, with everything it keeps of its chart, to another chart.
    void SetLegendParent(TCustomAxisPanel* Value);
    // None frees the legend; another is copied into it.
    void SetLegend(TChartLegend* Value);
    bool HasLegend() const { return FLegend != nullptr; }
    TColor GetColor() const { return FColor; }
    void SetColor(TColor Value);
    TPieOtherStyle GetStyle() const { return FStyle; }
    void SetStyle(TPieOtherStyle Value);
    // Empty reads as ZelMsg_PieOther.
    String GetText() const;
    void SetText(const String& Value);
    bool IsTextStored() const { return !FText.empty(); }
    Double GetValue() const { return FValue; }
    void SetValue(Double Value);
    static void Publish(TPublisher<TPieOtherSlice>& P);

private:
    void Changed();
    TPieSeries* FOwner;
    TColor FColor = clDefault;
    TChartLegend* FLegend = nullptr;
    TPieOtherStyle FStyle = poNone;
    String FText;
    Double FValue = 0;
};

// Leader-line options of the pie's marks.
class TPieMarks : public TPersistent {
    ZEL_CLASS(TPieMarks, TPersistent)
public:
    explicit TPieMarks(TPieSeries* AOwner) : FOwner(AOwner) {}
    void Assign(TPersistent* Source) override;
    Integer GetLegSize() const { return FLegSize; }
    void SetLegSize(Integer Value);
    bool GetVertCenter() const { return FVertCenter; }
    void SetVertCenter(bool Value);
    static void Publish(TPublisher<TPieMarks>& P);

private:
    TPieSeries* FOwner;
    Integer FLegSize = 0;
    bool FVertCenter = false;
};

class TCircularFrame;

class TPieSeries : public TCircledSeries {
    ZEL_CLASS(TPieSeries, TCircledSeries)
public:
    explicit TPieSeries(TComponent* AOwner);
    ~TPieSeries() override;
    void Assign(TPersistent* Source) override;
    String GetEditorClass() const override { return "TPieSeriesEditor"; }

    // The same as Add.
    Integer AddPie(TChartValue Value, const String& Label = String(), TColor Color = clDefault) {
        return Add(Value, Label, Color);
    }
    // True for a point gathered into the grouped slice (its X value is -1).
    bool BelongsToOtherSlice(Integer ValueIndex) const { return GetxValue(ValueIndex) == -1; }

    TChartValueList* GetPieValues() const { return YValues(); }
    void SetPieValues(TChartValueList* Value) { SetYValues(Value); }
    TChartPen* GetPiePen() const { return FPen; }
    void SetPiePen(TChartPen* Value) { SetPen(Value); }
    Integer GetAngleSize() const { return FAngleSize; }
    void SetAngleSize(Integer Value) { SetIntegerProperty(FAngleSize, Value); }
    bool GetAutoMarkPosition() const { return FAutoMarkPosition; }
    void SetAutoMarkPosition(bool Value) { SetBooleanProperty(FAutoMarkPosition, Value); }
    Integer GetBevelPercent() const { return FBevelPercent; }
    void SetBevelPercent(Integer Value) { SetIntegerProperty(FBevelPercent, Value); }
    bool GetDark3D() const { return FDark3D; }
    void SetDark3D(bool Value) { SetBooleanProperty(FDark3D, Value); }
    Integer GetDarkPen() const { return FDarkPen; }
    void SetDarkPen(Integer Value) { SetIntegerProperty(FDarkPen, Value); }
    Integer GetDonutPercent() const { return FDonutPercent; }
    void SetDonutPercent(Integer Value) { SetIntegerProperty(FDonutPercent, Value); }
    TEdgeStyle GetEdgeStyle() const { return FEdgeStyle; }
    void SetEdgeStyle(TEdgeStyle Value);
    Integer GetExplodeBiggest() const { return FExplodeBiggest; }
    void SetExplodeBiggest(Integer Value);
    Integer GetGradientBright() const { return FGradientBright; }
    void SetGradientBright(Integer Value);
    TMultiPie GetMultiPie() const { return FMultiPie; }
    void SetMultiPie(TMultiPie Value);
    TPieOtherSlice* GetOtherSlice() const { return FOtherSlice; }
    void SetOtherSlice(TPieOtherSlice* Value) { FOtherSlice->Assign(Value); }
    TPieMarks* GetPieMarks() const { return FPieMarks; }
    void SetPieMarks(TPieMarks* Value) { FPieMarks->Assign(Value); }
    TZelTransparency GetTransparency() const { return FTransparency; }
    void SetTransparency(TZelTransparency Value);
    bool GetUsePatterns() const { return FUsePatterns; }
    void SetUsePatterns(bool Value) { SetBooleanProperty(FUsePatterns, Value); }

    // ---- Slices
    TSliceValueList* ExplodePercents() const { return FExplodePercents; }
    TSliceValueList* SliceDepthPercents() const { return FSliceDepthPercents; }
    const TPieAngles& Angles() const { return FAngles; }
    // Computes the slice angles from the visible values.
    void CalcAngles();
    // Computes the angles only when there are none yet.
    void CheckAngles();
    // Some visible slice is exploded or some slice has a depth of its own.
    bool SplitSlices = false;
    // The slice centre's offset (X right, Y up) of an exploded slice.
    void CalcExplodedOffset(Integer ValueIndex, Integer& OffsetX, Integer& OffsetY) const;
    // The radii enlarged by the slice's explode percent.
    void CalcExplodedRadius(Integer ValueIndex, Integer& AXRadius, Integer& AYRadius) const;
    // Gives the biggest slice the ExplodeBiggest percent.
    void CalcExplodeBiggest();
    // The thickness of a 3D slice: its share of the series' depth.
    Integer SliceThickness(Integer ValueIndex) const;
    // The back depth of a slice.
    Integer SliceEndZ(Integer ValueIndex) const { return StartZ + SliceThickness(ValueIndex); }
    // Where the canvas draws a point of slice ValueIndex's top face: a 3D slice has all its
    // points projected at its thickness (none at all when it has none), whichever depth row
    // the pie takes. Marks and clicks use it, so that they follow the body as drawn.
    TPoint SliceFacePoint(TCanvas3D* ACanvas, Integer ValueIndex, TPoint P) const;
    // The slice at a screen point, -1 when none.
    Integer CalcClickedPie(Integer X, Integer Y, bool Exploded) const;
    // The active series of the chart of the same class as this one.
    Integer PieCount() const;
    // Deletes the grouped slice of the last drawing.
    void RemoveOtherSlice();
    TBrushStyle SliceBrushStyle(Integer ValueIndex) const;
    // The canvas pen for a slice's outline.
    void PreparePiePen(TCanvas3D* ACanvas, Integer ValueIndex);
    // The gradient's end colour becomes the slice colour; its start colour follows
    // GradientBright.
    void SetGradientColor(TCustomZelGradient* AGradient, TColor AColor) const;
    // Which slice is painted before which in 3D: negative when A comes first.
    Integer CompareSlice(Integer A, Integer B) const;
    // The visible slices in CompareSlice's order.
    std::vector<Integer> SlicePaintOrder() const;
    // The mark of a slice on its leader line outside the pie; none for gathered points.
    void DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) override;
    // Places a mark box of the size in Position around slice ValueIndex: the arrow from
    // Distance beyond the rim to Length + Distance beyond it, the box outside its end, the leg
    // of PieMarks when set.
    void CalcMarkPosition(Integer ValueIndex, Integer Length, Integer Distance,
                          TSeriesMarkPosition* Position) const;
    // The cell of the chart rectangle in which this pie is drawn (before projection).
    TRect MultiPieCell(const TRect& R) const;
    void DisableRotation();
    void GalleryChanged3D(bool Is3D) override;

    // ---- Sample values and gallery
    Integer NumSampleValues() override { return 8; }
    // Values 1 to 1000 labelled with the sample texts ("Cars", "Phones", ...).
    void AddSampleValues(Integer NumValues, bool OnlyMandatory = false) override;
    void PrepareForGallery(bool IsEnabled) override;
    void CreateSubGallery(const TAddSubGallery& AddSubChart) override;
    void SetSubGallery(TChartSeries* ASeries, Integer Index) override;

    // ---- Frame around a flat pie, made on first access
    TCircularFrame* GetFrame();
    void SetFrame(TCircularFrame* Value);
    bool HasFrame() const { return FFrame != nullptr; }

    // ---- Drawing
    void DoBeforeDrawChart() override;
    void DoBeforeDrawValues() override;
    void DoAfterDrawValues() override;
    void DrawAllValues() override;
    void DrawValue(Integer ValueIndex) override;
    void DrawPie(Integer ValueIndex);
    void DrawPie(TCanvas3D* ACanvas, Integer ValueIndex);
    void CalcFirstLastVisibleIndex() override;

    // ---- Legend: the main legend lists the points not gathered into the grouped slice, the
    // grouped slice's own legend lists the gathered ones.
    Integer CountLegendItems() override;
    Integer LegendToValueIndex(Integer LegendIndex) const override;

    void PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor,
                             TBrushStyle& BrushStyle) override;
    void DrawLegendShape(Integer ValueIndex, const TRect& Rect) override;

    // ---- Position and mouse
    // The pie keeps out of the chart's depth order: its computed z order is -1 at every
    // drawing, so the chart's pass gives it the same depth each time.
    void CalcZOrder() override { IZOrder = -1; }
    bool MoreSameZOrder() override { return false; }
    void CalcSelectionPos(Integer ValueIndex, Integer& X, Integer& Y) override;
    Integer CalcXPos(Integer ValueIndex) override;
    // The slice under a screen point, exploded slices where they are drawn; -1 when none.
    Integer Clicked(Integer X, Integer Y) override;
    using TCircledSeries::Clicked;

    // ---- Points
    void Delete(Integer ValueIndex) override;
    using TChartSeries::Delete;
    void SwapValueIndex(Integer A, Integer B) override;
    void ClearLists() override;
    void WriteData(TStream* Stream) override;
    void CheckOrder() override;
    TChartValue MaxXValue() override;
    TChartValue MinXValue() override;
    TChartValue MaxYValue() override;
    TChartValue MinYValue() override;

    static void Publish(TPublisher<TPieSeries>& P);

protected:
    void ParentChartChanged() override;
    // A cleared pie has no slice angles.
    void AfterClear() override;
    void CheckOtherSeriesMarks() override {}
    void InitCustom3DOptions() override;

private:
    void DrawSlices(TCanvas3D* ACanvas);
    void DrawSlice(TCanvas3D* ACanvas, Integer ValueIndex);
    // The grouped slice's legend, when shown, lists the gathered points.
    void DrawOtherLegend();

    Integer FAngleSize = 360;
    bool FAutoMarkPosition = true;
    Integer FBevelPercent = 0;
    bool FDark3D = true;
    Integer FDarkPen = 0;
    Integer FDonutPercent = 0;
    TEdgeStyle FEdgeStyle = edNone;
    Integer FExplodeBiggest = 0;
    TCircularFrame* FFrame = nullptr;
    Integer FGradientBright = 0;
    TMultiPie FMultiPie = mpAutomatic;
    TPieOtherSlice* FOtherSlice = nullptr;
    TPieMarks* FPieMarks = nullptr;
    TZelTransparency FTransparency = 0;
    bool FUsePatterns = false;
    TSliceValueList* FExplodePercents = nullptr;
    TRect FSavedChartRect{0, 0, 0, 0};
    TSliceValueList* FSliceDepthPercents = nullptr;
    // The order in which the last 3D drawing painted the slices one by one (split, donut or
    // partial pies, where a slice may cover parts of another); empty when they were painted
    // in the order of their values, none covering another.
    std::vector<Integer> FSliceOrder;
    TPieAngles FAngles;
    // The grouped slice's legend is drawing and lists this series.
    bool FListedInOtherLegend = false;
};

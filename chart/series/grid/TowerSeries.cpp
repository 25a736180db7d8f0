// The tower series: the geometry of one tower, the walk over the grid back to front, the
// solid of each style, the click test and the gallery styles.
#include "chart/series/grid/TowerSeries.h"
#include "chart/core/Chart.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"
#include "chart/core/engine/VisualsList.h"
#include "chart/core/procs/HitTests.h"

#include <algorithm>
#include <cmath>

TTowerSeries::TTowerSeries(TComponent* AOwner) : TCustom3DGridSeries(AOwner) {
    // The percentages and Dark3D are set again here in the constructor, matching the values given
    // in the class and the published defaults.
    FPercentDepth = 100;
    FPercentWidth = 100;
    FDark3D = true;
}

TTowerSeries::~TTowerSeries() {
    delete FBlend;
}

void TTowerSeries::Assign(TPersistent* Source) {
    // The tower settings are copied only from another tower series. Every source then goes to the
    // base class for the grid and series settings.
    if (auto* S = dynamic_cast<TTowerSeries*>(Source)) {
        FDark3D = S->FDark3D;
        FOrigin = S->FOrigin;
        FPercentDepth = S->FPercentDepth;
        FPercentWidth = S->FPercentWidth;
        FTowerStyle = S->FTowerStyle;
        FTransparency = S->FTransparency;
        FUseOrigin = S->FUseOrigin;
    }
    TCustom3DGridSeries::Assign(Source);
}

// ---- Settings ----------------------------------------------------------------------------------

void TTowerSeries::SetTowerStyle(TTowerStyle Value) {
    if (FTowerStyle == Value) return;
    FTowerStyle = Value;
    Repaint();
}

void TTowerSeries::SetTransparency(TZelTransparency Value) {
    // Values above 100 are cut to 100, so a full transparency of 100 is the most stored. The value
    // is clamped first and then compared, so a clamped value equal to the current one causes no
    // repaint.
    Value = std::min<TZelTransparency>(Value, 100);
    if (FTransparency == Value) return;
    FTransparency = Value;
    Repaint();
}

// ---- Value ranges ------------------------------------------------------------------------------

TChartValue TTowerSeries::MaxXValue() {
    // A fixed half unit is added on each side, whatever PercentWidth is, so the towers at the
    // edges fit inside the axis. For example, X values 0 to 4 give an axis from -0.5 to 4.5.
    return TCustom3DGridSeries::MaxXValue() + 0.5;
}

TChartValue TTowerSeries::MinXValue() {
    return TCustom3DGridSeries::MinXValue() - 0.5;
}

TChartValue TTowerSeries::MaxZValue() {
    return TCustom3DGridSeries::MaxZValue() + 0.5;
}

TChartValue TTowerSeries::MinZValue() {
    return TCustom3DGridSeries::MinZValue() - 0.5;
}

// ---- Geometry ----------------------------------------------------------------------------------

void TTowerSeries::CalcHalfSizes() {
    // 100 percent gives 0.5, a tower exactly one unit wide that touches its neighbours. 50 percent
    // gives 0.25, half a unit wide with gaps between towers.
    HalfWidth = FPercentWidth * 0.005;
    HalfDepth = FPercentDepth * 0.005;
}

Double TTowerSeries::BaseValue() {
    // With UseOrigin set, every tower stands on Origin, and values below it draw downwards from
    // it.
    if (FUseOrigin) return FOrigin;
    const Double Min = MinYValue();
    if (std::isfinite(Min)) return Min;
    // A first value that is no number hides the smallest one from the list's statistics.
    Double Result = 0;
    bool Any = false;
    for (Double V : YValues()->Value) {
        if (!std::isfinite(V)) continue;
        if (!Any || V < Result) Result = V;
        Any = true;
    }
    // When no value is a finite number, the result stays 0.
    return Result;
}

TRect TTowerSeries::CalcCell(Integer ValueIndex, Integer& Top, Integer& Bottom, Integer& Z0,
                             Integer& Z1) {
    // The out values are zeroed first, so callers get zeros and an empty rectangle when there is
    // no chart or the index is out of range.
    Top = Bottom = Z0 = Z1 = 0;
    if (FParentChart == nullptr || ValueIndex < 0 || ValueIndex >= Count()) return TRect{};
    const Double X = XValues()->Value[ValueIndex];
    const Double Z = FZValues->Value[ValueIndex];
    TRect R;
    R.Left = CalcXPosValue(X - HalfWidth);
    R.Right = CalcXPosValue(X + HalfWidth);
    Top = CalcYPos(ValueIndex);
    // Inside a TFixedBase scope, the base found once is used. Otherwise BaseValue is searched
    // again for each call.
    Bottom = CalcYPosValue(FBaseFixed ? FBase : BaseValue());
    // For a value below the base, Top lies below Bottom on screen, so the rectangle is put in
    // order here while Top and Bottom keep their meaning.
    R.Top = std::min(Top, Bottom);
    R.Bottom = std::max(Top, Bottom);
    TChartAxis* Depth = FParentChart->GetDepthAxis();
    Z0 = Depth->CalcPosValue(Z - HalfDepth);
    Z1 = Depth->CalcPosValue(Z + HalfDepth);
    return R;
}

TRect TTowerSeries::TowerBounds(const TRect& R, Integer Top, Integer Z0, Integer Z1) {
    TCanvas3D* C = FParentChart->Canvas();
    // A cover is only a flat lid at the value level, so its bounds come from the four projected
    // lid corners alone.
    if (FTowerStyle == tsCover) {
        const TPoint P[4] = {
            C->Calculate3DPosition(R.Left, Top, Z0), C->Calculate3DPosition(R.Right, Top, Z0),
            C->Calculate3DPosition(R.Right, Top, Z1), C->Calculate3DPosition(R.Left, Top, Z1)};
        return RectFromPolygon(P, 3, 4);
    }
    TRect Result;
    // Every other style is bounded by the union of the cell rectangle projected at the front depth
    // and at the back depth.
    UnionRect(Result, C->RectFromRectZ(R, Z0), C->RectFromRectZ(R, Z1));
    return Result;
}

void TTowerSeries::CheckGridIndex() {
    // The grid index has one more column and row than the number of X and Z values, because the
    // cell positions count from 1.
    if (GridColumns() != FNumXValues + 1 || GridRows() != FNumZValues + 1) FillGridIndex();
}

TTowerSeries::TTowerOrder TTowerSeries::TowerOrder() {
    TTowerOrder Order;
    // Negative counts become 0, which makes Count zero, so At is never called with M equal to 0.
    Order.N = std::max(0, FNumXValues);
    Order.M = std::max(0, FNumZValues);
    Order.Forward = DrawValuesForward();
    Order.Back = BackFaced();
    return Order;
}

// ---- Drawing -----------------------------------------------------------------------------------

void TTowerSeries::DrawAllValues() {
    if (Count() == 0 || FParentChart == nullptr) return;
    CheckGridIndex();
    TCanvas3D* C = FParentChart->Canvas();
    // A clear brush draws hollow towers, so DrawTower then skips setting the brush colour for each
    // tower.
    FFilled = GetBrush()->GetStyle() != bsClear;
    C->AssignVisiblePen(GetPen());
    C->AssignBrush(GetBrush(), SeriesColor());
    CalcHalfSizes();
    // The base level is found once here and fixed for every tower in this drawing. It is released
    // when Fixed leaves scope, also on an exception.
    TFixedBase Fixed(this);
    // With transparency, a canvas that supports full rotation blends the whole series once at the
    // end. Any other canvas blends each tower within its own bounds in DrawTower.
    if (FTransparency > 0)
        FBlend = C->BeginBlending(TRect{0, 0, 0, 0}, static_cast<int8_t>(FTransparency));
    try {
        const TTowerOrder Order = TowerOrder();
        for (Int64 K = 0; K < Order.Count(); ++K) {
            const TPoint P = Order.At(K);
            DrawTower(P.X, P.Y);
        }
    } catch (...) {
        // On an exception, the blend is freed and the canvas transparency reset before the
        // exception is passed on, so no blending state is left on the canvas.
        delete FBlend;
        FBlend = nullptr;
        C->BlendTransparency = 0;
        throw;
    }
    if (FBlend != nullptr) {
        if (C->GetSupportsFullRotation()) {
            C->EndBlending(FBlend);
        } else {
            // Each tower was blended on its own.
            delete FBlend;
            C->BlendTransparency = 0;
        }
        FBlend = nullptr;
    }
}

void TTowerSeries::DrawTower(Integer X, Integer Z) {
    // Grid positions count from 1, so a position equal to the column or row count is past the
    // grid.
    if (X >= GridColumns() || Z >= GridRows()) return;
    const Integer I = GridIndex(X, Z);
    // Empty cells (negative index) and values that are not finite numbers draw no tower.
    if (I < 0 || !std::isfinite(YValues()->Value[I])) return;
    const TColor Color = GetValueColor(I);
    if (Color == clNone) return;
    TCanvas3D* C = FParentChart->Canvas();
    if (FFilled) C->AssignBrush(GetBrush(), Color);
    Integer Top, Bottom, Z0, Z1;
    const TRect R = CalcCell(I, Top, Bottom, Z0, Z1);
    // Each tower is blended on its own only while a series blend exists and the canvas cannot
    // blend the whole series at once.
    const bool Blend = FBlend != nullptr && !C->GetSupportsFullRotation();
    if (Blend) FBlend->SetRectangle(TowerBounds(R, Top, Z0, Z1));
    DrawSolid(I, Color, R, Top, Bottom, Z0, Z1);
    if (Blend) FBlend->DoBlend(static_cast<int8_t>(FTransparency));
}

void TTowerSeries::DrawSolid(Integer ValueIndex, TColor Color, const TRect& R, Integer Top,
                             Integer Bottom, Integer Z0, Integer Z1) {
    TCanvas3D* C = FParentChart->Canvas();
    switch (FTowerStyle) {
    case tsCube:
        C->Cube(R, Z0, Z1, FDark3D);
        break;
    case tsRectangle:
        // A rectangle style is a flat face at the middle depth of the cell.
        C->RectangleWithZ(R, (Z0 + Z1) / 2);
        break;
    case tsCover:
        C->RectangleY(R.Left, Top, R.Right, Z0, Z1);
        break;
    case tsCylinder:
        C->Cylinder(true, R.Left, R.Top, R.Right, R.Bottom, Z0, Z1, FDark3D);
        break;
    case tsArrow: {
        const Integer M = (R.Left + R.Right) / 2;
        const Integer W = R.Right - R.Left;
        // The arrow runs up the middle of the cell, from the base pixel to the value pixel, as
        // wide as the cell.
        C->Arrow(true, TPoint{M, Bottom}, TPoint{M, Top}, W, W / 2, Z0, Z1, 50);
        break;
    }
    case tsCone:
        C->Cone(true, R.Left, Top, R.Right, Bottom, Z0, Z1, FDark3D, 0);
        break;
    case tsPyramid:
        C->Pyramid(true, R.Left, Top, R.Right, Bottom, Z0, Z1, FDark3D);
        break;
    case tsSlantCube: {
        TCylinderSides Four(4);
        C->Cylinder(true, R.Left, R.Top, R.Right, R.Bottom, Z0, Z1, FDark3D);
        break;
    }
    case tsVisual:
        if (TVisualBlock* Block = Visuals()->GetVisual(ValueIndex)) {
            // The visual block is placed in the cell and given the series pen, brush, the value's
            // colour and the transparency before it is drawn as an entity named by the point
            // index.
            Block->SetBounds(R, Z0, Z1, FParentChart->GetHeight());
            Block->SetFormatting(GetPen(), GetBrush(), false, Color, FTransparency);
            C->BeginEntity(IntToStr(ValueIndex), Block);
            C->EndEntity();
        }
        break;
    }
}

void TTowerSeries::DrawMark(Integer ValueIndex, const String& Text, TSeriesMarkPosition* Position) {
    // The marks' arrow length is applied to the position before the base class draws the mark.
    GetMarks()->ApplyArrowLength(Position);
    TCustom3DGridSeries::DrawMark(ValueIndex, Text, Position);
}

// ---- Click test --------------------------------------------------------------------------------

Integer TTowerSeries::Clicked(Integer X, Integer Y) {
    if (Count() == 0 || FParentChart == nullptr) return -1;
    CheckGridIndex();
    CalcHalfSizes();
    // The base level is fixed as in drawing, so the click test sees the same tower heights as the
    // picture.
    TFixedBase Fixed(this);
    TCanvas3D* C = FParentChart->Canvas();
    const TPoint Target{X, Y};
    // The reverse of the drawing order: the first tower hit is the one drawn last over the
    // pixel, the one the user sees there.
    const TTowerOrder Order = TowerOrder();
    for (Int64 K = Order.Count() - 1; K >= 0; --K) {
        const TPoint P = Order.At(K);
        if (P.X >= GridColumns() || P.Y >= GridRows()) continue;
        const Integer I = GridIndex(P.X, P.Y);
        if (I < 0 || !std::isfinite(YValues()->Value[I])) continue;
        // A tower that is not drawn cannot be clicked.
        if (GetValueColor(I) == clNone) continue;
        Integer Top, Bottom, Z0, Z1;
        const TRect R = CalcCell(I, Top, Bottom, Z0, Z1);
        const TPoint Lid[4] = {
            C->Calculate3DPosition(R.Left, Top, Z0), C->Calculate3DPosition(R.Right, Top, Z0),
            C->Calculate3DPosition(R.Right, Top, Z1), C->Calculate3DPosition(R.Left, Top, Z1)};
        // The lid is tested first. Covers have only a lid, so for them no face below it is tried.
        if (ZelProcs::PointInPolygon(Target, Lid, 3)) return I;
        if (FTowerStyle == tsCover) continue;
        // The front face shares the lid's two front corners and reaches down to the base at the
        // front depth.
        const TPoint Front[4] = {Lid[0], Lid[1], C->Calculate3DPosition(R.Right, Bottom, Z0),
                                 C->Calculate3DPosition(R.Left, Bottom, Z0)};
        if (ZelProcs::PointInPolygon(Target, Front, 3)) return I;
    }
    return -1;
}

// ---- Gallery -----------------------------------------------------------------------------------

void TTowerSeries::PrepareForGallery(bool IsEnabled) {
    TCustom3DGridSeries::PrepareForGallery(IsEnabled);
    SampleMode = true;
    // The gallery sample is a grid of 5 by 5 values.
    CreateValues(5, 5);
}

void TTowerSeries::CreateSubGallery(const TAddSubGallery& AddSubChart) {
    TCustom3DGridSeries::CreateSubGallery(AddSubChart);
    for (const String* Name :
         {&ZelMsg_NoBorder, &ZelMsg_SingleColor, &ZelMsg_Marks, &ZelMsg_Hollow, &ZelMsg_Rectangle,
          &ZelMsg_Cover, &ZelMsg_Circle, &ZelMsg_GalleryArrow, &ZelMsg_Cone, &ZelMsg_Pyramid})
        AddSubChart(*Name);
}

void TTowerSeries::SetSubGallery(TChartSeries* ASeries, Integer Index) {
    auto* S = dynamic_cast<TTowerSeries*>(ASeries);
    if (S == nullptr) return;
    // The styles follow the order of the sub-gallery names after Hollow: Rectangle, Cover, Circle,
    // Arrow, Cone and Pyramid.
    static const TTowerStyle Styles[] = {tsRectangle, tsCover, tsCylinder,
                                         tsArrow,     tsCone,  tsPyramid};
    switch (Index) {
    case 2:
        S->GetPen()->SetVisible(false);
        break;
    case 3:
        S->SetUsePalette(false);
        break;
    case 4:
        S->GetMarks()->SetVisible(true);
        break;
    case 5:
        S->GetBrush()->SetStyle(bsClear);
        break;
    default:
        // Index 6 gives tsRectangle and index 11 gives tsPyramid. Indices not handled here go to
        // the base class.
        if (Index >= 6 && Index <= 11)
            S->SetTowerStyle(Styles[Index - 6]);
        else
            TCustom3DGridSeries::SetSubGallery(ASeries, Index);
    }
}

void TTowerSeries::Publish(TPublisher<TTowerSeries>& P) {
    using T = TTowerSeries;
    PublishZ(P);
    PublishPalette(P);
    PublishGrid(P);
    P.Property("Dark3D", &T::GetDark3D, &T::SetDark3D).Default(true);
    P.Property("Origin", &T::GetOrigin, &T::SetOrigin);
    P.Property("PercentDepth", &T::GetPercentDepth, &T::SetPercDepth).Default(100);
    P.Property("PercentWidth", &T::GetPercentWidth, &T::SetPercWidth).Default(100);
    P.Property("TowerStyle", &T::GetTowerStyle, &T::SetTowerStyle).Default(tsCube);
    P.Property("Transparency", &T::GetTransparency, &T::SetTransparency).Default(0);
    P.Property("UseOrigin", &T::GetUseOrigin, &T::SetUseOrigin).Default(false);
}

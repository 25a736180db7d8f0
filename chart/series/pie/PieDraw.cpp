// Drawing of the pie series: the slices in painter's order, each flat or as a 3D solid,
// exploded, patterned or shaded with the series gradient, and the outline pen.
#include "chart/core/Chart.h"
#include "chart/core/ZelProcs.h"
#include "chart/core/engine/VisualsList.h"
#include "chart/series/pie/PieFrames.h"
#include "chart/series/pie/PieSeries.h"

#include <algorithm>
#include <cmath>

// Draws nothing when the chart has no canvas; otherwise every slice goes through DrawSlices.
void TPieSeries::DrawAllValues() {
    if (TCanvas3D* C = ParentCanvas()) DrawSlices(C);
}

void TPieSeries::DrawValue(Integer ValueIndex) {
    if (TCanvas3D* C = ParentCanvas()) DrawSlice(C, ValueIndex);
}

void TPieSeries::DrawPie(Integer ValueIndex) {
    if (TCanvas3D* C = ParentCanvas()) DrawPie(C, ValueIndex);
}

// Works on CircleBounds in place, so each shrink below also changes the centre and radii that
// DrawPie uses later in this drawing.
void TPieSeries::DrawSlices(TCanvas3D* C) {
    const bool Is3D = FParentChart->View3D();
    // A visible 2D frame turns the shadow off, so the shadow stays off afterwards. The circle then
    // shrinks by the frame's width on every side, so the slices sit inside the frame.
    if (FFrame != nullptr && !Is3D && FFrame->Visible()) {
        FShadow->SetVisible(false);
        FFrame->Draw(CircleBounds);
        const Integer W = FFrame->CalcWidth(CircleBounds);
        CircleBounds.Left += W;
        CircleBounds.Top += W;
        CircleBounds.Right -= W;
        CircleBounds.Bottom -= W;
        AdjustCircleRect();
        CalcRadius();
    }
    // The exploded percents are computed first, so the search below sees them.
    if (FExplodeBiggest > 0) CalcExplodeBiggest();

    // The most exploded visible slice keeps the whole pie inside the chart rectangle.
    Integer MaxExploded = -1;
    Integer MaxPercent = 0;
    // The I >= 0 test skips the loop when FirstValueIndex is negative. Only percents above zero
    // count, and the first of equal maxima is kept.
    for (Integer I = FirstValueIndex; I >= 0 && I <= LastValueIndex; ++I)
        if (FExplodePercents->Get(I) > MaxPercent) {
            MaxPercent = FExplodePercents->Get(I);
            MaxExploded = I;
        }
    CheckAngles();
    // Slices are drawn apart when any slice is exploded or any slice has its own depth.
    SplitSlices = MaxExploded >= 0 || FSliceDepthPercents->Count() > 0;
    if (MaxExploded >= 0) {
        // The circle gives up half the offset of the most exploded slice on each side.
        Integer DX, DY;
        CalcExplodedOffset(MaxExploded, DX, DY);
        CircleBounds.Left += std::abs(DX) / 2;
        CircleBounds.Right -= std::abs(DX) / 2;
        CircleBounds.Top += std::abs(DY) / 2;
        CircleBounds.Bottom -= std::abs(DY) / 2;
        AdjustCircleRect();
        CalcRadius();
    }

    // Shadow and emboss are drawn 10 units behind the slices' start depth and before them, so the
    // slices cover them.
    const Integer Z = StartZ - 10;
    if (FShadow->Visible()) FShadow->DrawEllipse(C, CircleBounds, Z, FDonutPercent);
    if (FEmboss->Visible()) FEmboss->DrawEllipse(C, CircleBounds, Z, FDonutPercent);

    // In 3D, split, donut or partial pies are drawn in the order SlicePaintOrder gives, so later
    // slices cover earlier ones. A whole, unsplit pie is drawn by the inherited loop, one
    // DrawValue per point.
    if (Is3D && (SplitSlices || FDonutPercent > 0 || FAngleSize != 360)) {
        FSliceOrder = SlicePaintOrder();
        for (Integer I : FSliceOrder) {
            // The first and last slices of a partial pie show their cut faces.
            const bool OldSplit = SplitSlices;
            // Only the end slices of a partial pie are forced apart, and the flag is restored
            // after each one, so the other slices keep the pie's setting.
            if (FAngleSize != 360 && (I == FirstValueIndex || I == LastValueIndex))
                SplitSlices = true;
            DrawSlice(C, I);
            SplitSlices = OldSplit;
        }
    } else {
        FSliceOrder.clear();
        TCircledSeries::DrawAllValues();
    }
    // The legend of the gathered "other" slice is drawn after all slices.
    DrawOtherLegend();
}

void TPieSeries::DrawOtherLegend() {
    if (!FOtherSlice->HasLegend() || !FOtherSlice->GetLegend()->Visible()) return;
    // While it draws, this series answers the legend with the gathered points; the legend
    // must not take its room from the chart rectangle the rest of the chart is drawn in, nor
    // leave the chart drawing legend symbols with its own symbol pen.
    struct TRestore {
        // The destructor runs on every exit from DrawOtherLegend, including an exception from
        // DrawLegend. It puts back the chart rectangle and both legend pens and clears the listing
        // flag.
        TPieSeries* Pie;
        TRect ChartRect;
        TChartPen* LegendPen;
        TChartPen* LegendSymbolPen;
        ~TRestore() {
            Pie->FListedInOtherLegend = false;
            TCustomAxisPanel* Chart = Pie->FParentChart;
            Chart->ChartRect = ChartRect;
            Chart->ReCalcWidthHeight();
            Chart->LegendPen = LegendPen;
            Chart->LegendSymbolPen = LegendSymbolPen;
        }
    } Restore{this, FParentChart->ChartRect, FParentChart->LegendPen,
              FParentChart->LegendSymbolPen};
    FListedInOtherLegend = true;
    FOtherSlice->GetLegend()->DrawLegend();
}

// Patterns are used when asked for or on a monochrome canvas, and cycle with the index. For
// example, index 7 gives 7 % 6 = 1, bsVertical. A negative index gives a solid brush.
TBrushStyle TPieSeries::SliceBrushStyle(Integer ValueIndex) const {
    static const TBrushStyle Patterns[6] = {bsHorizontal, bsVertical, bsFDiagonal,
                                            bsBDiagonal,  bsCross,    bsDiagCross};
    const bool Mono = ParentCanvas() != nullptr && ParentCanvas()->GetMonochrome();
    if (!FUsePatterns && !Mono) return bsSolid;
    if (ValueIndex < 0) return bsSolid;
    return Patterns[ValueIndex % 6];
}

// The end colour is always the slice colour. The start colour is brightened or darkened by the
// size of FGradientBright modulo 256 (-300 darkens by 44). At 0 the start colour is left as it
// was.
void TPieSeries::SetGradientColor(TCustomZelGradient* AGradient, TColor AColor) const {
    AGradient->SetEndColor(AColor);
    if (FGradientBright > 0)
        AGradient->SetStartColor(ApplyBright(AColor, static_cast<Byte>(FGradientBright % 256)));
    else if (FGradientBright < 0)
        AGradient->SetStartColor(ApplyDark(AColor, static_cast<Byte>(-FGradientBright % 256)));
}

void TPieSeries::PreparePiePen(TCanvas3D* C, Integer ValueIndex) {
    // The pen takes the slice colour, darkened by 255 minus FDarkPen modulo 256. For example,
    // FDarkPen 55 darkens by 200.
    if (FDarkPen >= 1) {
        const TColor Dark =
            ApplyDark(GetValueColor(ValueIndex), static_cast<Byte>(255 - FDarkPen % 256));
        C->AssignVisiblePenColor(FPen, Dark);
    } else
        C->AssignVisiblePen(FPen);
    // A dashed or dotted pen gets a transparent background, so the gaps between dashes are not
    // filled.
    if (C->Pen->GetStyle() != psSolid) C->SetBackMode(cbmTransparent);
}

void TPieSeries::DrawSlice(TCanvas3D* C, Integer ValueIndex) {
    // Slices are not drawn while either circle size is under 5 pixels, nor when the value is
    // gathered into the other slice.
    if (CircleSizeX < 5 || CircleSizeY < 5 || BelongsToOtherSlice(ValueIndex)) return;
    FBrush->SetStyle(SliceBrushStyle(ValueIndex));
    const TColor Color = C->GetMonochrome() ? clBlack : GetValueColor(ValueIndex);
    // A clNone colour leaves a clear brush, so only the outline is drawn.
    if (Color == clNone)
        C->Brush->SetStyle(bsClear);
    else {
        FParentChart->SetBrushCanvas(Color, FBrush, CalcCircleBackColor());
        TZelGradient* G = GetCircleGradient();
        // Both the series gradient and the canvas gradient are set to the slice colour, so each
        // gradient fill uses this slice's colour.
        if (G->Visible()) {
            SetGradientColor(G, Color);
            SetGradientColor(C->GetGradient(), Color);
        }
    }
    PreparePiePen(C, ValueIndex);
    DrawPie(C, ValueIndex);
}

void TPieSeries::DrawPie(TCanvas3D* C, Integer ValueIndex) {
    Integer DX, DY;
    CalcExplodedOffset(ValueIndex, DX, DY);
    // The angles are checked before the index test, so a fresh FAngles decides which indexes are
    // valid.
    CheckAngles();
    if (ValueIndex < 0 || ValueIndex >= static_cast<Integer>(FAngles.size())) return;
    const TPieAngle& A = FAngles[ValueIndex];
    const Integer XC = CircleCenterX + DX;
    // The offset's Y is subtracted because screen Y grows downward while the offset's Y grows
    // upward.
    const Integer YC = CircleCenterY - DY;
    const Double A0 = A.StartAngle + FRotationRadians;
    const Double A1 = A.EndAngle + FRotationRadians;
    if (FParentChart != nullptr && FParentChart->View3D()) {
        // A point with a visual block of its own gets the slice's place and look instead.
        if (TVisualBlock* Block = Visuals()->GetVisual(ValueIndex)) {
            Block->SetBounds(TRect{XC - RadiusX, YC - RadiusY, XC + RadiusX, YC + RadiusY},
                             StartZ, SliceEndZ(ValueIndex), FParentChart->GetHeight());
            Block->SetFormatting(FPen, FBrush, false,
                                 C->GetMonochrome() ? clBlack : GetValueColor(ValueIndex),
                                 static_cast<Byte>(FTransparency));
            C->BeginEntity(IntToStr(ValueIndex), Block);
            C->EndEntity();
            return;
        }
        TZelGradient* G = GetCircleGradient();
        C->Pie3D(XC, YC, RadiusX, RadiusY, StartZ, SliceEndZ(ValueIndex), A0, A1, FDark3D,
                 SplitSlices, FDonutPercent, G->Visible() ? G : nullptr, FBevelPercent, FEdgeStyle,
                 static_cast<int8_t>(FTransparency));
        return;
    }
    TZelBlend* Blend = nullptr;
    // With transparency, the slice is drawn into a blend over its own bounding square, and the
    // blend ends at the end of the method.
    if (FTransparency > 0)
        Blend = C->BeginBlending(TRect{XC - RadiusX, YC - RadiusY, XC + RadiusX, YC + RadiusY},
                                 static_cast<int8_t>(FTransparency));
    if (FDonutPercent > 0) {
        // A zero value draws no donut segment.
        if (YValues()->Value[ValueIndex] != 0)
            C->Donut(XC, YC, RadiusX, RadiusY, A0, A1, FDonutPercent);
    } else {
        Integer X0, Y0, X1, Y1;
        AngleToPos(A.StartAngle, RadiusX, RadiusY, X0, Y0);
        AngleToPos(A.EndAngle, RadiusX, RadiusY, X1, Y1);
        // Arc ends on one pixel: a whole circle, or a slice too thin to show.
        const bool SamePixel = X0 == X1 && Y0 == Y1;
        // When both arc ends fall on one pixel, the slice is drawn only if it is the single point
        // (a whole circle) or spans more than one radian (nearly whole). Otherwise it is a sliver
        // and is skipped.
        if (!SamePixel || Count() == 1 || (Count() > 1 && A.EndAngle - A.StartAngle > 1))
            C->Pie(CircleBounds.Left + DX, CircleBounds.Top - DY, CircleBounds.Right + DX,
                   CircleBounds.Bottom - DY, X0 + DX, Y0 - DY, X1 + DX, Y1 - DY);
    }
    if (Blend != nullptr) C->EndBlending(Blend);
}

// ---- Legend symbols -----------------------------------------------------------------------------

void TPieSeries::PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor,
                                     TBrushStyle& BrushStyle) {
    // The same pen and pattern as the slice are set, so the legend symbol matches it.
    BackColor = CalcCircleBackColor();
    if (TCanvas3D* C = ParentCanvas()) PreparePiePen(C, ValueIndex);
    BrushStyle = SliceBrushStyle(ValueIndex);
}

void TPieSeries::DrawLegendShape(Integer ValueIndex, const TRect& Rect) {
    TCanvas3D* C = ParentCanvas();
    TZelGradient* G = GetCircleGradient();
    // The series gradient is copied into the canvas with this value's colour before the inherited
    // shape is drawn.
    if (C != nullptr && G->Visible()) {
        const TColor Color = C->GetMonochrome() ? clBlack : GetValueColor(ValueIndex);
        if (Color != clNone) {
            TZelGradient* CG = C->GetGradient();
            CG->Assign(G);
            CG->SetVisible(true);
            SetGradientColor(CG, Color);
        }
    }
    TCircledSeries::DrawLegendShape(ValueIndex, Rect);
}

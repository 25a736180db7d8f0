// Bar series in a chart's drawing pass: margins, depth, visible range, clicks, and the
// drawing of one bar with its shadow, emboss, transparency, gradient, bevel and tick lines.
#include "chart/series/bar/BarPaint.h"
#include "chart/core/engine/VisualsList.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Maps NaN to 0 and each infinity to the largest finite Double of the same sign, so CalcPosValue
// always receives a finite number. For example, a 100% stack whose scaling overflows to +inf
// becomes max().
Double TCustomBarSeries::FiniteValue(Double V) {
    if (std::isnan(V)) return 0;
    if (std::isinf(V)) return V > 0 ? std::numeric_limits<Double>::max()
                                     : std::numeric_limits<Double>::lowest();
    return V;
}

// ---- Margins, origin and depth -----------------------------------------------------------------

void TCustomBarSeries::InternalApplyBarMargin(Integer& Margin1, Integer& Margin2) {
    // Sizes the bars before the margin is read. The size comes from the pixel length and the value
    // range of the non-mandatory axis; with no such axis, all three inputs are zero.
    if (TChartAxis* A = NotMandatoryAxis())
        CalcBarSize(A->IEndPos() - A->IStartPos(), A->GetMinimum(), A->GetMaximum());
    else
        CalcBarSize(0, 0, 0);
    // The same margin widens both ends of the axis.
    const Integer M = BarMargin();
    Margin1 += M;
    Margin2 += M;
}

// Adds Above to the point's origin. For 100% stacks, the sum is scaled by the total from
// PointOrigin(ValueIndex, true) into a percentage: origin 30 plus 20 over a total of 200 gives 25.
// A zero total returns pixel 0 directly, not a value position.
Integer TCustomBarSeries::StackedPos(Integer ValueIndex, TChartValue Above) {
    TChartValue V = PointOrigin(ValueIndex, false) + Above;
    if (FMultiBar == mbStacked100) {
        const TChartValue Total = PointOrigin(ValueIndex, true);
        if (Total == 0) return 0;
        V = V * 100.0 / Total;
    }
    return CalcPosValue(FiniteValue(V));
}

// Stacked kinds start each bar at the stacked position with nothing added. Other kinds start at
// the Y origin when it is enabled, else at the caller's default, which the vertical and horizontal
// series take from an axis end.
Integer TCustomBarSeries::InternalGetOriginPos(Integer ValueIndex, Integer DefaultOrigin) {
    switch (FMultiBar) {
    case mbStacked:
    case mbSelfStack:
    case mbStacked100:
        return StackedPos(ValueIndex, 0);
    default:
        return FUseYOrigin ? CalcPosValue(FYOrigin) : DefaultOrigin;
    }
}

void TCustomBarSeries::CalcZOrder() {
    // Only the series before this one are scanned, and the loop stops at this series. The first
    // active series of the class therefore gets its z-order from the base call, and later ones
    // copy it.
    if (FMultiBar != mbNone && FParentChart != nullptr) {
        // Every bar series of this class stands at the depth of the first one.
        for (Integer I = 0; I < FParentChart->SeriesCount(); ++I) {
            TChartSeries* S = FParentChart->GetSeries(I);
            if (S == this) break;
            if (S->Active() && SameClass(S)) {
                IZOrder = S->GetZOrder();
                return;
            }
        }
    }
    TChartSeries::CalcZOrder();
}

void TCustomBarSeries::CalcDepthPositions() {
    TChartSeries::CalcDepthPositions();
    ApplyDepthPercent(StartZ, EndZ);
}

bool TCustomBarSeries::MoreSameZOrder() {
    // These two kinds answer false without consulting the base rule.
    if (FMultiBar == mbSideAll || FMultiBar == mbSelfStack) return false;
    return TChartSeries::MoreSameZOrder();
}

// ---- Visible range and clicks ------------------------------------------------------------------

void TCustomBarSeries::CalcFirstLastVisibleIndex() {
    // Self-stacked bars are all drawn at one category position, so every point counts as visible.
    if (FMultiBar == mbSelfStack) {
        FirstValueIndex = 0;
        LastValueIndex = Count() - 1;
        return;
    }
    const Integer PerPage = FParentChart != nullptr ? FParentChart->GetPointsPerPage() : 0;
    // With one point per page, the page number picks the single index: page 3 shows index 2. A
    // page past the data leaves both indexes at -1, which Clicked treats as nothing to hit.
    if (PerPage == 1) {
        FirstValueIndex = FParentChart->GetPage() - 1;
        if (FirstValueIndex >= Count()) FirstValueIndex = -1;
        LastValueIndex = FirstValueIndex;
        return;
    }
    TChartSeries::CalcFirstLastVisibleIndex();
    // Paged charts keep the base range; only unpaged ones are widened below.
    if (PerPage != 0 || FParentChart == nullptr) return;
    // Bars reach beyond their position: widen the range while neighbours touch the chart.
    TChartValueList* L = NotMandatoryValueList();
    // Steps outward past neighbours whose bar rectangles still overlap the chart. It then steps
    // past neighbours with the same non-mandatory value, e.g. several points at X 4, since those
    // share one position.
    while (LastValueIndex < Count() - 1 && IsPointInChartRect(LastValueIndex + 1))
        ++LastValueIndex;
    // The >= 0 test is needed because the base range may be -1, which would otherwise read index
    // -1 in the value list.
    while (LastValueIndex >= 0 && LastValueIndex < Count() - 1 &&
           L->GetValue(LastValueIndex + 1) == L->GetValue(LastValueIndex))
        ++LastValueIndex;
    while (FirstValueIndex > 0 && IsPointInChartRect(FirstValueIndex - 1))
        --FirstValueIndex;
    while (FirstValueIndex > 0 &&
           L->GetValue(FirstValueIndex - 1) == L->GetValue(FirstValueIndex))
        --FirstValueIndex;
}

bool TCustomBarSeries::IsPointInChartRect(Integer ValueIndex) {
    if (FParentChart == nullptr) return false;
    const TRect Bar = OrientRectangle(CalcBarBounds(ValueIndex));
    const TRect& R = FParentChart->ChartRect;
    // Overlap needs each rectangle to start before the other ends on both axes. The comparisons
    // are strict, so a bar that only touches the chart's edge counts as outside.
    return Bar.Left < R.Right && R.Left < Bar.Right && Bar.Top < R.Bottom && R.Top < Bar.Bottom;
}

Integer TCustomBarSeries::Clicked(Integer X, Integer Y) {
    // A range of -1 means no visible points, so there is nothing to hit.
    if (FirstValueIndex < 0 || LastValueIndex < 0) return -1;
    // The upper end is clamped to Count() - 1 so that a range wider than the current data is never
    // read past its end.
    const Integer Last = std::min(LastValueIndex, Count() - 1);
    for (Integer I = FirstValueIndex; I <= Last; ++I)
        if (InternalClicked(I, TPoint{X, Y})) return I;
    return -1;
}

// ---- Drawing order -----------------------------------------------------------------------------

bool TCustomBarSeries::DrawValuesForward() {
    // Self-stacked values run forward unless the mandatory axis is inverted.
    if (FMultiBar == mbSelfStack) return !MandatoryAxisInverted();
    return TChartSeries::DrawValuesForward();
}

bool TCustomBarSeries::DrawSeriesAscending() {
    bool Result = TChartSeries::DrawSeriesAscending();
    // Only side-all and self-stack reorder series. Each condition below flips the order, and two
    // flips cancel. A rotation of 45 flips it; 135 does not.
    if (FMultiBar != mbSideAll && FMultiBar != mbSelfStack) return Result;
    if (CategoryAxisInverted()) Result = !Result;
    if (FParentChart != nullptr) {
        if (FParentChart->GetDepthAxis()->GetInverted()) Result = !Result;
        const Double R = FParentChart->View3DOptions()->GetRotationF();
        if ((R > 0 && R < 90) || (R > 180 && R < 270)) Result = !Result;
    }
    return Result;
}

// ---- One bar -----------------------------------------------------------------------------------

void TCustomBarSeries::DrawValue(Integer ValueIndex) {
    // The base step runs first. A point coloured clNone is then skipped entirely.
    TChartSeries::DrawValue(ValueIndex);
    NormalBarColor = GetValueColor(ValueIndex);
    if (NormalBarColor == clNone) return;
    // BarBounds is member state that DrawShadowOf, DrawBody, CreateBlend and InitPainter all read,
    // so it must be set before any of them run.
    BarBounds = CalcBarBounds(ValueIndex);
    // A point with a visual block of its own hands the block its place and look instead of
    // drawing a bar.
    if (TVisualBlock* Block = Visuals() != nullptr ? Visuals()->GetVisual(ValueIndex) : nullptr) {
        Block->SetBounds(BarBounds, StartZ, EndZ, FParentChart->GetHeight());
        Block->SetFormatting(GetPen(), GetBrush(), false, NormalBarColor,
                             static_cast<Byte>(FTransparency));
        return;
    }
    // In stacked kinds, a zero-valued point draws nothing, not even its shadow.
    if ((FMultiBar == mbStacked || FMultiBar == mbStacked100 || FMultiBar == mbSelfStack) &&
        MandatoryValueList()->GetValue(ValueIndex) == 0)
        return;
    // Shadow and emboss are drawn before the body, so the body paints over them.
    DrawShadowOf(FShadow, ValueIndex);
    DrawShadowOf(FEmboss, ValueIndex);
    DrawBody(ValueIndex, FTransparency);
}

TZelBlend* TCustomBarSeries::CreateBlend(TZelTransparency Transparency) {
    // In 3D, the blend area covers the bar's rectangle projected at both StartZ and EndZ, grown by
    // the pen width at the right and bottom. In 2D it is BarBounds alone. The caller must hand the
    // result to EndBlending.
    TCanvas3D* C = FParentChart->Canvas();
    TRect R = BarBounds;
    if (FParentChart->View3D()) {
        if (FPen->GetVisible()) {
            R.Right += FPen->GetWidth();
            R.Bottom += FPen->GetWidth();
        }
        const TRect Front = OrientRectangle(C->CalcRect3D(R, StartZ));
        const TRect Back = OrientRectangle(C->CalcRect3D(R, EndZ));
        UnionRect(R, Front, Back);
    }
    return C->BeginBlending(R, static_cast<int8_t>(Transparency));
}

void TCustomBarSeries::DrawBody(Integer ValueIndex, TZelTransparency Transparency) {
    // A transparency of 0 draws straight to the canvas without a blend.
    TZelBlend* Blend = Transparency >= 1 ? CreateBlend(Transparency) : nullptr;
    const TRect& B = BarBounds;
    // DrawBar gets the bar's extent along the value direction, ordered low to high: top and bottom
    // for vertical bars, left and right for horizontal ones.
    if (YMandatory())
        DrawBar(ValueIndex, std::min(B.Top, B.Bottom), std::max(B.Top, B.Bottom));
    else
        DrawBar(ValueIndex, std::min(B.Left, B.Right), std::max(B.Left, B.Right));
    if (Blend != nullptr) FParentChart->Canvas()->EndBlending(Blend);
}

void TCustomBarSeries::DrawShadowOf(TZelShadow* S, Integer ValueIndex) {
    // Temporarily replaces NormalBarColor, the pen colour and BarBounds. All three are restored at
    // the end, so the body drawn afterwards sees its own values.
    if (!S->GetVisible() || S->GetSize() == 0) return;
    const TColor SavedPenColor = FPen->GetColor();
    NormalBarColor = S->GetColor();
    FPen->SetColor(S->GetColor());
    const TRect Saved = BarBounds;
    const Integer F = S->Factor();
    TRect& B = BarBounds;
    // The shadow moves across the bar by the horizontal size and stretches only the bar's upper
    // end. With factor 1 and size 4, a bar from Top 10 to Bottom 50 gets Top 14, and its sides
    // move right by the horizontal size.
    if (YMandatory()) {
        B.Left += F * S->GetHorizSize();
        B.Right += F * S->GetHorizSize();
        if (B.Bottom > B.Top)
            B.Top += F * S->GetVertSize();
        else
            B.Bottom -= F * S->GetVertSize();
    } else {
        B.Top += F * S->GetVertSize();
        B.Bottom += F * S->GetVertSize();
        if (B.Right > B.Left)
            B.Right += F * S->GetHorizSize();
        else
            B.Left -= F * S->GetHorizSize();
    }
    // Smooth shadows are painted only for rectangular outlines. Every other case redraws the bar's
    // own shape in the shadow colour, using the shadow's transparency.
    const bool Flat = FBarStyle == bsRectangle || FBarStyle == bsRectGradient ||
                      FBarStyle == bsBevel ||
                      (FBarStyle == bsRoundRectangle && FBarRound == brBothEnds);
    if (S->GetSmooth() && Flat) {
        TCanvas3D* C = FParentChart->Canvas();
        const Integer Corners = FBarStyle == bsRoundRectangle ? FRoundSize : 0;
        // In 2D the shadow sits at depth 0 and in orthogonal 3D at EndZ. In perspective it takes
        // the four projected corners of the back face.
        if (!FParentChart->View3D()) {
            S->Draw(C, Saved, 0, Corners, 0);
        } else if (FParentChart->View3DOptions()->GetOrthogonal()) {
            S->Draw(C, Saved, EndZ, Corners, 0);
        } else {
            TPoint P[4];
            C->FourPointsFromRect(Saved, EndZ, P);
            S->Draw(C, P, 3);
        }
    } else {
        DrawBody(ValueIndex, S->GetTransparency());
    }
    BarBounds = Saved;
    // Recomputed the same way DrawValue set it before the shadows.
    NormalBarColor = GetValueColor(ValueIndex);
    FPen->SetColor(SavedPenColor);
}

void TCustomBarSeries::InitPainter(TBarPainter& P) {
    // Takes a snapshot of the current drawing state, so it must run after BarBounds and the depths
    // are set.
    P.Canvas = FParentChart->Canvas();
    P.Is3D = FParentChart->View3D();
    P.Orthogonal = FParentChart->View3DOptions()->GetOrthogonal();
    P.Vertical = YMandatory();
    P.Bounds = BarBounds;
    P.StartZ = StartZ;
    P.MiddleZ = MiddleZ;
    P.EndZ = EndZ;
    P.Dark3D = FDark3D;
    P.ConePercent = FConePercent;
    P.BarRound = FBarRound;
    P.RoundSize = FRoundSize;
    P.PenWidth = FPen->GetWidth();
    P.PenVisible = FPen->GetVisible();
}

void TCustomBarSeries::DrawBar(Integer BarIndex, Integer StartPos, Integer EndPos) {
    if (FParentChart == nullptr) return;
    TCanvas3D* C = FParentChart->Canvas();
    if (C == nullptr || C->Brush == nullptr) return;
    const TBarStyle Style = GetBarStyle(BarIndex);
    // Gradient visibility follows this bar's own style, so it switches on and off from bar to bar.
    GetGradient()->SetVisible(Style == bsRectGradient);
    // CalcBarGradient may swap the colours. Swapped remembers this, so the colours are swapped
    // back after drawing and the next bar starts unswapped.
    const bool Swapped = GetGradient()->Visible() ? CalcBarGradient(BarIndex, BarBounds) : false;
    SetPenBrushBar(NormalBarColor, BarIndex);
    TBarPainter P;
    InitPainter(P);
    if (P.Is3D) {
        // The global cylinder side count and circle point count are set from FSides, with twice as
        // many circle points for vertical bars. They are restored after Shape, so other series
        // keep their own counts.
        const Integer SavedSides = ZelNumCylinderSides;
        const Integer SavedPoints = NumCirclePoints;
        ZelNumCylinderSides = FSides;
        if (P.Vertical) NumCirclePoints = 2 * FSides;
        P.Shape(Style, StartPos, EndPos);
        ZelNumCylinderSides = SavedSides;
        NumCirclePoints = SavedPoints;
    } else {
        P.Shape(Style, StartPos, EndPos);
    }
    // Bevel and tick lines are drawn after the shape, on top of it.
    if (Swapped) SwapGradientColors();
    if (Style == bsBevel) DrawBevel();
    DrawTickLines(StartPos, EndPos, Style);
}

void TCustomBarSeries::PrepareBarPen(Integer ValueIndex) {
    TCanvas3D* C = FParentChart->Canvas();
    // With a dark pen, the pen takes the point's colour passed through ApplyDark with 255 -
    // FDarkPen; 130 passes 125. A zero dark pen or index -1 assigns the pen unchanged.
    if (FDarkPen >= 1 && ValueIndex != -1)
        C->AssignVisiblePenColor(FPen, ApplyDark(GetValueColor(ValueIndex),
                                                 static_cast<Byte>((255 - FDarkPen) & 0xFF)));
    else
        C->AssignVisiblePen(FPen);
}

void TCustomBarSeries::SetPenBrushBar(TColor Color, Integer ValueIndex) {
    PrepareBarPen(ValueIndex);
    // A clDefault brush colour falls back to the chart's colour as the background.
    const TColor Back = FBrush->GetColor() == clDefault ? FParentChart->GetColor()
                                                        : FBrush->GetColor();
    FParentChart->SetBrushCanvas(Color, FBrush, Back);
}

bool TCustomBarSeries::CalcBarGradient(Integer ValueIndex, const TRect& R) {
    (void)R;
    TZelGradient* G = GetGradient();
    TChartValueList* L = MandatoryValueList();
    const TChartValue V = L->GetValue(ValueIndex);
    // When the gradient is not relative, it ends in the bar's colour. When it is relative, the end
    // colour lies between the start colour and the bar colour by factor F. With an origin of 0 and
    // a maximum of 100, a value of 25 gives F 0.25. Without an origin, F is (V - Min) / (Max -
    // Min); min 0, max 200, value 50 gives 0.25.
    if (!FGradientRelative) {
        G->SetEndColor(NormalBarColor);
    } else {
        const TChartValue Max = L->MaxValue(), Min = L->MinValue();
        Double Num, Den;
        if (FUseYOrigin) {
            Num = V >= FYOrigin ? V - FYOrigin : FYOrigin - V;
            Den = V >= FYOrigin ? Max - FYOrigin : FYOrigin - Min;
        } else {
            Num = Max - V;
            Den = Max - Min;
        }
        // An empty range leaves the bar in its own colour.
        Double F = Den != 0 ? Num / Den : (FUseYOrigin ? 1 : 0);
        if (!FUseYOrigin) F = 1 - F;
        // Non-finite values can make F NaN or infinite; the bar colour is used then.
        if (!std::isfinite(F)) F = 1;
        const TColor Start = ColorToRGB(G->GetStartColor());
        const TColor Bar = ColorToRGB(NormalBarColor);
        auto Channel = [F](Integer S, Integer B) {
            // Blends one channel and clamps it to 0..255. Start 0, bar 200 and F 0.25 give 50.
            const Integer C = S + static_cast<Integer>(std::nearbyint((B - S) * F));
            return static_cast<Byte>(std::clamp(C, 0, 255));
        };
        G->SetEndColor(static_cast<TColor>(
            RGB(Channel(GetRValue(Start), GetRValue(Bar)), Channel(GetGValue(Start), GetGValue(Bar)),
                Channel(GetBValue(Start), GetBValue(Bar)))));
    }
    // Relative bars below the origin run the gradient the other way, and an inverted mandatory
    // axis reverses it again. A value below the origin on an inverted axis therefore ends up
    // unswapped.
    bool Swapped = FUseYOrigin && FGradientRelative && V < FYOrigin;
    if (MandatoryAxisInverted()) Swapped = !Swapped;
    if (Swapped) SwapGradientColors();
    return Swapped;
}

void TCustomBarSeries::SwapGradientColors() {
    TZelGradient* G = GetGradient();
    const TColor Start = G->GetStartColor();
    G->SetStartColor(G->GetEndColor());
    G->SetEndColor(Start);
}

void TCustomBarSeries::DrawBevel() {
    // The painter gets a fresh snapshot; BarBounds and NormalBarColor still hold this bar's
    // values.
    TBarPainter P;
    InitPainter(P);
    P.Bevel(NormalBarColor, FBevelSize);
}

void TCustomBarSeries::DrawTickLines(Integer StartPos, Integer EndPos, TBarStyle Style) {
    if (!FTickLines->GetVisible()) return;
    TChartAxis* A = MandatoryAxis();
    if (A == nullptr) return;
    FParentChart->Canvas()->AssignVisiblePen(FTickLines);
    TBarPainter P;
    InitPainter(P);
    // Lines come from the mandatory axis's tick positions, passed with the bar's extent and style.
    P.TickLines(A->TickPositions, StartPos, EndPos, Style);
}

// ---- Legend symbol -----------------------------------------------------------------------------

void TCustomBarSeries::DrawLegendShape(Integer ValueIndex, const TRect& Rect) {
    // The brush image goes onto the canvas brush before the base class draws the legend symbol.
    if (FParentChart != nullptr && FBrush->HasImage())
        FParentChart->Canvas()->Brush->SetBitmap(FBrush->GetImage()->GetBitmap());
    TChartSeries::DrawLegendShape(ValueIndex, Rect);
}

void TCustomBarSeries::PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor,
                                           TBrushStyle& BrushStyle) {
    // Without a chart, both outputs are left untouched.
    if (FParentChart == nullptr) return;
    PrepareBarPen(ValueIndex);
    BrushStyle = FBrush->GetStyle();
    BackColor = FBrush->GetColor() == clDefault ? FParentChart->GetColor() : FBrush->GetColor();
}

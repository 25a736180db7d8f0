// Drawing of line, area and point series: the shadow, emboss and outline passes, one value at
// a time joined to the previous one (2D lines, stairs, 3D ribbons, filled areas and their end
// walls), the legend symbol, and the hit test of points, lines and areas.
#include "chart/series/line/LineSeries.h"
#include "chart/core/engine/VisualsList.h"
#include "platform/classes/FreeWatch.h"
#include "chart/core/procs/HitTests.h"

#include <algorithm>
#include <cmath>

namespace {

// Coordinates handed to the platform stay inside what its rasteriser takes.
constexpr Integer PixelMax = 32767;

Integer ClampPixel(Integer V) {
    return std::clamp(V, -PixelMax, PixelMax);
}

TPoint ClampPoint(const TPoint& P) {
    return TPoint{ClampPixel(P.X), ClampPixel(P.Y)};
}

// Cuts the segment A-B to the square of +-PixelMax (Liang-Barsky); False when nothing is left.
bool ClipSegment(TPoint& A, TPoint& B) {
    // Liang-Barsky: each edge narrows the kept part T0..T1 of the segment. For A=(0,0) and
    // B=(40000,0), the right edge gives T1 = 32767/40000, so B becomes (32767,0).
    const Double X0 = A.X, Y0 = A.Y, DX = Double(B.X) - A.X, DY = Double(B.Y) - A.Y;
    Double T0 = 0, T1 = 1;
    const Double P[4] = {-DX, DX, -DY, DY};
    const Double Q[4] = {X0 + PixelMax, PixelMax - X0, Y0 + PixelMax, PixelMax - Y0};
    for (int I = 0; I < 4; ++I) {
        // A segment parallel to an edge is dropped when it lies outside that edge; otherwise the
        // edge does not cut it.
        if (P[I] == 0) {
            if (Q[I] < 0) return false;
            continue;
        }
        const Double R = Q[I] / P[I];
        if (P[I] < 0)
            T0 = std::max(T0, R);
        else
            T1 = std::min(T1, R);
        if (T0 > T1) return false;
    }
    const TPoint NA{Integer(std::lround(X0 + T0 * DX)), Integer(std::lround(Y0 + T0 * DY))};
    const TPoint NB{Integer(std::lround(X0 + T1 * DX)), Integer(std::lround(Y0 + T1 * DY))};
    // Rounding may step a pixel past the bound, so the ends are clamped again.
    A = ClampPoint(NA);
    B = ClampPoint(NB);
    return true;
}

// Ends a blend when it leaves scope.
class TBlendScope {
public:
    TBlendScope(TCanvas3D* C, const TRect& R, TZelTransparency T) : FCanvas(C) {
        // A zero transparency starts no blend, and the destructor then ends none.
        if (T > 0) FBlend = C->BeginBlending(R, static_cast<int8_t>(T));
    }
    ~TBlendScope() {
        if (FBlend != nullptr) FCanvas->EndBlending(FBlend);
    }
    TBlendScope(const TBlendScope&) = delete;
    TBlendScope& operator=(const TBlendScope&) = delete;

private:
    TCanvas3D* FCanvas;
    TZelBlend* FBlend = nullptr;
};

TRect Bounds(std::initializer_list<TPoint> Points, Integer Grow) {
    // The rectangle starts inverted so that the first point sets every side. Points (10,20) and
    // (30,5) grown by 2 give (8,3,32,22).
    TRect R{PixelMax, PixelMax, -PixelMax, -PixelMax};
    for (const TPoint& P : Points) {
        R.Left = std::min(R.Left, P.X);
        R.Top = std::min(R.Top, P.Y);
        R.Right = std::max(R.Right, P.X);
        R.Bottom = std::max(R.Bottom, P.Y);
    }
    return TRect{R.Left - Grow, R.Top - Grow, R.Right + Grow, R.Bottom + Grow};
}

} // namespace

// ---- Passes ------------------------------------------------------------------------------------

void TCustomSeries::DrawAllValues() {
    TCustomAxisPanel* Chart = ParentChart();
    if (Chart == nullptr) return;
    // A line of many points takes the axes' fast position functions while it is drawn.
    TChartAxes* Axes = Chart->GetAxes();
    const bool OldFastCalc = Axes->GetFastCalc();
    // Fast positions are switched on only for a shown line with no per-value hook, and only when
    // they are not on already; only in that case are they restored after drawing.
    const bool SetFast = FShowLine && !Chart->SeriesDrawValueHook && !OldFastCalc;
    if (SetFast) Axes->SetFastCalc(true);
    FDrawingForward = DrawValuesForward();
    TVisualBlock* Template = Visuals() != nullptr ? Visuals()->GetTemplate() : nullptr;
    VisualMode = Template != nullptr;
    // Recording into a visual template replaces the shadow, emboss and outline passes.
    const bool Recording = VisualMode && (FDrawArea || FShowLine);
    if (Recording) {
        BeginVisualPath(Template);
    } else {
        // Shadow, emboss and outline are drawn before the line so that it lies on top; the emboss
        // settings are applied with the offset reversed.
        DrawPass(FShadow, 1);
        DrawPass(FEmboss, -1);
        if (FOutLine->GetVisible()) DrawOutlinePass();
    }
    Chart->Canvas()->AssignBrush(GetBrush());
    TCustomLineSeries::DrawAllValues();
    // Closes the entity begun in BeginVisualPath.
    if (Recording) Chart->Canvas()->EndEntity();
    if (SetFast) Axes->SetFastCalc(OldFastCalc);
    const Integer Drawn = Count();
    SmoothSeries();
    // Smoothing replaced the points just drawn by the curve, which the next drawing shows.
    // Until then the visible range is made again for the new points, so that a click
    // meanwhile still finds the series.
    if (Count() != Drawn) CalcFirstLastVisibleIndex();
}

void TCustomSeries::BeginVisualPath(TVisualBlock* Template) {
    TCustomAxisPanel* Chart = ParentChart();
    // The points are recorded into the template itself, not into copies per point.
    Template->CopyOnDemand = false;
    Chart->Canvas()->BeginEntity("", Template);
    if (FirstValueIndex >= 0 && LastValueIndex >= 0) {
        TChartValueList* L = MandatoryValueList();
        // The bounds span the first to the last visible X, and the pixels of the largest and
        // smallest mandatory values.
        const TRect R{CalcXPos(FirstValueIndex), CalcPosValue(L->MaxValue()),
                      CalcXPos(LastValueIndex), CalcPosValue(L->MinValue())};
        Template->SetBounds(R, StartZ, EndZ, Chart->GetHeight());
    }
    Template->SetFormatting(GetLinePen(), GetBrush(), false, GetSeriesColor(),
                            static_cast<Byte>(GetTransparency()));
    // The path is cleared so that only this drawing's points are recorded.
    Template->ClearPath();
}

void TCustomSeries::AddVisualPathPoint(Integer ValueIndex, TPoint P) {
    TVisualBlock* Template = Visuals() != nullptr ? Visuals()->GetTemplate() : nullptr;
    if (Template == nullptr) return;
    // A point's own colour (one that differs from the series colour it would get anyway), the
    // point's colour when each point has its own, else the block's default.
    const TColor Own = GetValueColor(ValueIndex);
    const bool Stored = HasPointColors() && Own != GetSeriesColor();
    const TColor Color = Stored || GetColorEachPoint() ? Own : clDefault;
    // Y is measured up from the chart's bottom: with a height of 400, a pixel Y of 100 is recorded
    // as 300.
    Template->AddPathPoint(P.X, ParentChart()->GetHeight() - P.Y, Color);
}

void TCustomSeries::DrawPass(TZelShadow* Settings, Integer Sign) {
    // Nothing is drawn for a hidden setting, a size of 0, or a series without both axes.
    if (!Settings->GetVisible() || Settings->GetSize() == 0) return;
    TChartAxis* H = HorizAxisInUse();
    TChartAxis* V = VertAxisInUse();
    if (H == nullptr || V == nullptr) return;
    const TColor OldColor = GetSeriesColor();
    const bool OldColorStored = IsColorStored();
    // The pass draws in the setting's colour and without pointers.
    ChangeInternalColor(Settings->GetColor());
    const bool OldNoPointers = FNoPointers;
    FNoPointers = true;
    const Integer DX = Sign * Settings->GetHorizSize(), DY = Sign * Settings->GetVertSize();
    // Both axes' pixel ranges move by the offset, so every computed position shifts with them.
    // Sizes of 3 and Sign 1 move the copy 3 pixels toward larger X and Y; Sign -1 moves it the
    // other way.
    H->StartPixel += DX;
    H->EndPixel += DX;
    V->StartPixel += DY;
    V->EndPixel += DY;
    if (H == V) {
        // One axis for both directions would be moved twice.
        H->StartPixel -= DY;
        H->EndPixel -= DY;
    }
    TCustomLineSeries::DrawAllValues();
    // The ranges are put back by the same amounts after the pass.
    H->StartPixel -= DX;
    H->EndPixel -= DX;
    V->StartPixel -= DY;
    V->EndPixel -= DY;
    if (H == V) {
        H->StartPixel += DY;
        H->EndPixel += DY;
    }
    FNoPointers = OldNoPointers;
    // A colour that was not stored goes back to clDefault rather than being stored.
    ChangeInternalColor(OldColorStored ? OldColor : clDefault);
}

void TCustomSeries::DrawOutlinePass() {
    TChartPen SavedLine{TNotifyEvent()};
    SavedLine.Assign(GetLinePen());
    const TColor OldColor = GetSeriesColor();
    const bool OldColorStored = IsColorStored();
    const bool OldColorEachLine = FColorEachLine;
    ChangeInternalColor(FOutLine->GetColor());
    FColorEachLine = false;
    // The outline is a wider line drawn under the real one. An outline width of 2 and a line width
    // of 3 give 7, leaving 2 pixels on each side; a hidden line counts as width 1.
    const Integer OwnWidth = GetLinePen()->GetVisible() ? GetLinePen()->GetWidth() : 1;
    TChartPen* LP = GetLinePen();
    const TNotifyEvent Changed = LP->OnChange;
    // Change notifications are detached while the pen is borrowed for the pass and set back
    // afterwards.
    LP->OnChange = TNotifyEvent();
    LP->Assign(FOutLine);
    LP->SetWidth(2 * FOutLine->GetWidth() + OwnWidth);
    try {
        TCustomLineSeries::DrawAllValues();
    } catch (...) {
        LP->Assign(&SavedLine);
        LP->OnChange = Changed;
        FColorEachLine = OldColorEachLine;
        ChangeInternalColor(OldColorStored ? OldColor : clDefault);
        throw;
    }
    LP->Assign(&SavedLine);
    LP->OnChange = Changed;
    FColorEachLine = OldColorEachLine;
    ChangeInternalColor(OldColorStored ? OldColor : clDefault);
}

// ---- One value ---------------------------------------------------------------------------------

void TCustomSeries::InitDrawValue(Integer ValueIndex) {
    // Index 0 has no predecessor, so the previous values stay as they are.
    if (ValueIndex <= 0) return;
    PrevX = CalcXPos(ValueIndex - 1);
    PrevY = CalcYPos(ValueIndex - 1);
    PrevOriginPos = GetOriginPos(ValueIndex - 1);
    PrevColor = GetValueColor(ValueIndex - 1);
}

Integer TCustomSeries::EdgeHeight(Integer ValueIndex, Double Xv) {
    // Gives the Y of the segment from ValueIndex - 1 to ValueIndex at the X value Xv. Linear:
    // (0,10) to (10,30) at 5 gives 20. On a logarithmic axis the interpolation works on logs: 1 to
    // 100 halfway gives 10, and a non-positive end gives 0.
    const Integer I = ValueIndex - 1;
    const Double A = GetxValue(I), B = GetyValue(I);
    const Double A1 = GetxValue(ValueIndex), B1 = GetyValue(ValueIndex);
    const Double DX = A1 - A;
    // When both points share one X, the earlier point's Y is used.
    if (DX == 0) return CalcYPos(I);
    Double V;
    TChartAxis* Axis = VertAxisInUse();
    if (Axis != nullptr && Axis->GetLogarithmic())
        V = B > 0 && B1 > 0 ? std::exp(std::log(B) + (std::log(B1) - std::log(B)) * (Xv - A) / DX)
                            : 0;
    else
        V = B + (Xv - A) * (B1 - B) / DX;
    return CalcYPosValue(V);
}

void TCustomSeries::PrepareEdgeSegment(Integer ValueIndex, TPoint& O) {
    // An area starts from the previous point itself.
    if (FDrawArea) {
        InitDrawValue(ValueIndex);
    } else {
        // A line starts at the plot edge the axis begins from, at the height the segment has
        // there, so it enters from the edge rather than from the point beyond it; stairs keep the
        // previous point's height.
        TChartAxis* Axis = PositionAxis();
        const TRect& R = ParentChart()->ChartRect;
        PrevX = Axis != nullptr && Axis->GetInverted() ? R.Right : R.Left;
        PrevY = FStairs ? CalcYPos(ValueIndex - 1)
                        : EdgeHeight(ValueIndex, HorizAxisInUse() != nullptr
                                                     ? HorizAxisInUse()->CalcPosPoint(PrevX)
                                                     : 0);
        PrevOriginPos = GetOriginPos(ValueIndex - 1);
        PrevColor = GetValueColor(ValueIndex - 1);
    }
    O = TPoint{PrevX, PrevY};
}

void TCustomSeries::DrawValue(Integer ValueIndex) {
    TCustomAxisPanel* Chart = ParentChart();
    if (Chart == nullptr) return;
    TCanvas3D* Cv = Chart->Canvas();
    // A value that is not a number has no position: the line breaks there like at a null.
    if (!std::isfinite(GetxValue(ValueIndex)) || !std::isfinite(GetyValue(ValueIndex))) {
        // clNone marks the gap for the next value.
        PrevColor = clNone;
        return;
    }
    const bool Forward = FDrawingForward;
    // An area drawn backward colours each piece by the point after it.
    const TColor Color =
        FDrawArea && !Forward ? GetValueColor(ValueIndex + 1) : GetValueColor(ValueIndex);
    TPoint C{CalcXPos(ValueIndex), CalcYPos(ValueIndex)};
    if (FTreatNulls == tnSkip && IsNull(ValueIndex)) {
        // A skipped null at the start takes the position of the first non-null value after it.
        // Elsewhere it repeats the previous position, which DrawPoint then passes over as a
        // zero-length piece.
        if (ValueIndex == FirstDisplayedIndex()) {
            for (Integer I = ValueIndex; I < Count(); ++I)
                if (!IsNull(I)) {
                    C = TPoint{CalcXPos(I), CalcYPos(I)};
                    break;
                }
        } else {
            C = TPoint{PrevX, PrevY};
        }
    }
    // After a gap under tnDontPaint, the previous position becomes this point, so no piece crosses
    // the gap.
    if (PrevColor == clNone && FTreatNulls == tnDontPaint) {
        PrevX = C.X;
        PrevY = C.Y;
    }
    CurOriginPos = GetOriginPos(ValueIndex);
    const bool IsFirst = ValueIndex == FirstDisplayedIndex();
    const bool IsLast = ValueIndex == LastDisplayedIndex();
    if (Cv->Pen->GetColor() != clBlack) Cv->Pen->SetColor(clBlack);
    if (Cv->Brush->GetColor() != Color) Cv->Brush->SetColor(Color);
    if (IsFirst) {
        if (FDark3D) {
            // DarkRatio is the depth's slope, height over width: 10 over 20 gives 0.5, and a zero
            // width gives 1.
            const Integer W = Chart->SeriesWidth3D;
            DarkRatio = W == 0 ? 1 : std::fabs(Double(Chart->SeriesHeight3D) / W);
        }
        // When drawing forward with values before the visible ones, the entry piece from the edge
        // (or from the previous point, for an area) is drawn unless that previous value is null.
        if (Forward && ValueIndex > 0) {
            TPoint O;
            PrepareEdgeSegment(ValueIndex, O);
            if (!IsNull(ValueIndex - 1)) DrawPoint(ValueIndex, C, Color, IsLast, false);
        } else if (VisualMode) {
            AddVisualPathPoint(ValueIndex, C);
        }
        // The pointer of a single displayed point is drawn here, since no later piece draws it.
        if (PointerVisible() && !FNoPointers && Color != clNone && IsLast)
            DrawPointer(C.X, C.Y, Color, ValueIndex);
    } else if (IsLast) {
        DrawPoint(ValueIndex, C, Color, true, true);
        // When drawing backward, the edge piece toward ValueIndex - 1 is drawn after the last
        // displayed value's own piece.
        if (!Forward && ValueIndex > 0) {
            TPoint O;
            PrevX = C.X, PrevY = C.Y;
            const Integer SavedOrigin = CurOriginPos;
            PrepareEdgeSegment(ValueIndex, O);
            CurOriginPos = SavedOrigin;
            if (!IsNull(ValueIndex - 1)) DrawPoint(ValueIndex, C, Color, true, false);
        }
    } else {
        DrawPoint(ValueIndex, C, Color, false, true);
    }
    // The next value joins to this one.
    PrevX = C.X;
    PrevY = C.Y;
    PrevOriginPos = CurOriginPos;
    PrevColor = Color;
}

void TCustomSeries::DrawPoint(Integer ValueIndex, TPoint C, TColor Color, bool IsLast,
                              bool WithPointers) {
    TCustomAxisPanel* Chart = ParentChart();
    TCanvas3D* Cv = Chart->Canvas();
    const bool Is3D = Chart->View3D();
    // A zero-length piece, or a null that is not drawn through, draws no line or area; the
    // pointers below may still be drawn.
    const bool Skip =
        (C.X == PrevX && C.Y == PrevY) || (Color == clNone && FTreatNulls != tnIgnore);
    if (!Skip) {
        // In 3D the ribbon or step is drawn first, then the area face.
        if (Is3D && (FDrawArea || FShowLine)) {
            const TColor Fill =
                FColorEachLine || FDrawArea ? GetAreaBrushColor(Color) : GetSeriesColor();
            if (GetBrush()->HasImage()) {
                Chart->SetBrushCanvas(Fill, GetBrush(), clWhite);
            } else {
                Cv->Brush->SetColor(Fill);
                Cv->Brush->SetStyle(GetLineBrush());
            }
            Cv->AssignVisiblePen(GetLinePen());
            if (VisualMode) {
                // The corner of the step first, then the point.
                if (FStairs) {
                    const TPoint O{PrevX, PrevY};
                    const TPoint K = FDrawingForward ? O : C, K1 = FDrawingForward ? C : O;
                    TPoint Corner;
                    if (YMandatory())
                        Corner = FInvertedStairs ? TPoint{K.X, K1.Y} : TPoint{K1.X, K.Y};
                    else
                        Corner = FInvertedStairs ? TPoint{K1.X, K.Y} : TPoint{K.X, K1.Y};
                    AddVisualPathPoint(ValueIndex, Corner);
                }
                AddVisualPathPoint(ValueIndex, C);
            } else if (FStairs) {
                DrawStairs3D(C, FDrawingForward);
            } else {
                DrawRibbon3D(C, IsLast);
            }
        }
        if (FDrawArea) {
            const TColor Fill = GetAreaBrushColor(Color);
            Cv->Brush->SetColor(Fill);
            // A default or hidden area-lines pen takes the point's colour.
            if (FAreaLinesPen->GetColor() == clDefault || !FAreaLinesPen->GetVisible())
                Cv->AssignVisiblePenColor(FAreaLinesPen, Color);
            else
                Cv->AssignVisiblePen(FAreaLinesPen);
            DrawAreaPiece(ValueIndex, C, Fill, IsLast);
        } else if (!Is3D && FShowLine) {
            TColor LineColor;
            const TColor PenColor = GetLinePen()->GetColor();
            // Line colour rules: each line may have its own colour; a black pen means the series
            // colour; any other pen colour wins and becomes the series colour; otherwise the
            // point's colour is used.
            if (FColorEachLine)
                LineColor = GetValueColor(ValueIndex);
            else if (PenColor == clBlack)
                LineColor = GetSeriesColor();
            else if (PenColor != GetSeriesColor()) {
                LineColor = PenColor;
                SetSeriesColor(PenColor);
            } else
                LineColor = Color;
            // Point colours go to the line only when each line is coloured, or when each point is
            // coloured and no pointers are shown.
            const bool Own = FColorEachLine || (GetColorEachPoint() && !PointerVisible());
            DrawLine2D(ValueIndex, C, Own ? LineColor : GetSeriesColor());
        }
    }
    if (WithPointers && PointerVisible() && !FNoPointers) {
        // Each piece draws the pointer of its earlier neighbour after the piece that leaves it,
        // with the neighbour's index kept inside the visible range; the last point's own pointer
        // comes only with the last piece.
        const TColor PointColor = GetValueColor(ValueIndex);
        // O belongs to the neighbour drawn before this point.
        const Integer Prev = FDrawingForward ? std::max(ValueIndex - 1, FirstValueIndex)
                                             : std::min(ValueIndex + 1, LastValueIndex);
        // A null neighbour still gets a pointer in this point's colour, unless the treatment is
        // tnDontPaint.
        if (PrevColor != clNone)
            DrawPointer(PrevX, PrevY, PrevColor, Prev);
        else if (FTreatNulls != tnDontPaint)
            DrawPointer(PrevX, PrevY, PointColor, Prev);
        if (IsLast && PointColor != clNone) DrawPointer(C.X, C.Y, PointColor, ValueIndex);
    }
}

void TCustomSeries::DrawLine2D(Integer ValueIndex, TPoint C, TColor Color) {
    (void)ValueIndex;
    TCanvas3D* Cv = ParentChart()->Canvas();
    LinePrepareCanvas(Cv, Color);
    const Integer W = GetLinePen()->GetWidth();
    const TPoint O{PrevX, PrevY};
    // The blend covers both clamped ends, grown by the pen width.
    TBlendScope Blend(Cv, Bounds({ClampPoint(O), ClampPoint(C)}, W), GetTransparency());
    if (!FStairs) {
        TPoint A = O, B = C;
        // A segment lying wholly outside the pixel range is not drawn.
        if (!ClipSegment(A, B)) return;
        Cv->MoveTo(A.X, A.Y);
        Cv->LineTo(B.X, B.Y);
        return;
    }
    // k is the point with the lower index, k1 the one with the higher.
    const TPoint K = FDrawingForward ? O : C;
    const TPoint K1 = FDrawingForward ? C : O;
    TPoint Corner;
    // The corner holds K's level up to K1's position. With Y mandatory, K (10,50) and K1 (20,30)
    // give (20,50), or (10,30) when inverted; with X mandatory the roles swap.
    if (YMandatory())
        Corner = FInvertedStairs ? TPoint{K.X, K1.Y} : TPoint{K1.X, K.Y};
    else
        Corner = FInvertedStairs ? TPoint{K1.X, K.Y} : TPoint{K.X, K1.Y};
    TPoint A = K, B = Corner;
    if (ClipSegment(A, B)) {
        Cv->MoveTo(A.X, A.Y);
        Cv->LineTo(B.X, B.Y);
    }
    A = Corner, B = K1;
    if (ClipSegment(A, B)) {
        Cv->MoveTo(A.X, A.Y);
        Cv->LineTo(B.X, B.Y);
    }
}

void TCustomSeries::DrawRibbon3D(TPoint C, bool IsLast) {
    TCustomAxisPanel* Chart = ParentChart();
    TCanvas3D* Cv = Chart->Canvas();
    C = ClampPoint(C);
    const TPoint O = ClampPoint(TPoint{PrevX, PrevY});
    const Integer W = GetLinePen()->GetWidth();
    const TColor Fill = Cv->Brush->GetColor();
    // A line height adds a front face below the line, and the last point gets an end cap.
    if (FLineHeight != 0 && !FDrawArea) {
        TPoint Face[4] = {C, O, TPoint{O.X, O.Y + FLineHeight}, TPoint{C.X, C.Y + FLineHeight}};
        {
            TBlendScope Blend(Cv, Bounds({Face[0], Face[1], Face[2], Face[3]}, W),
                              GetTransparency());
            Cv->PlaneFour3D(Face, StartZ, StartZ);
        }
        if (IsLast) {
            TBlendScope Blend(Cv,
                              Cv->RectFromRectZ(TRect{C.X, C.Y, C.X + FLineHeight + W,
                                                      C.Y + FLineHeight + W},
                                                EndZ + W),
                              GetTransparency());
            Cv->RectangleZ(C.X, C.Y, C.Y + FLineHeight, StartZ, EndZ);
        }
    }
    TColor Brush = Fill;
    // A segment that rises faster than the depth's slope is darkened: from (0,50) to (10,20) the
    // rise is 30 over 10, and 3 is greater than 0.5.
    if (FDark3D && C.X != O.X && DarkRatio != 0 &&
        Double(O.Y - C.Y) / Double(C.X - O.X) > DarkRatio)
        Brush = ApplyDark(Fill, DarkColorQuantity);
    // Monochrome canvases fill white.
    if (Cv->GetMonochrome()) Brush = clWhite;
    {
        // The blend covers the ribbon's four corners, projected at both depths and widened by the
        // pen width.
        const TPoint P0 = Cv->Calculate3DPosition(C, StartZ - W);
        const TPoint P1 = Cv->Calculate3DPosition(O, StartZ - W);
        const TPoint P2 = Cv->Calculate3DPosition(O, EndZ + W);
        const TPoint P3 = Cv->Calculate3DPosition(C, EndZ + W);
        TBlendScope Blend(Cv, Bounds({P0, P1, P2, P3}, 0), GetTransparency());
        Chart->SetBrushCanvas(Brush, GetBrush(), GetBrush()->GetBackColor());
        Cv->Plane3D(C, O, StartZ, EndZ);
    }
    // The fill is set back for the next piece.
    Cv->Brush->SetColor(Fill);
}

void TCustomSeries::DrawStairs3D(TPoint C, bool Forward) {
    TCanvas3D* Cv = ParentChart()->Canvas();
    const TPoint O = ClampPoint(TPoint{PrevX, PrevY});
    C = ClampPoint(C);
    const TPoint K = Forward ? O : C;
    const TPoint K1 = Forward ? C : O;
    const TColor Fill = Cv->Brush->GetColor();
    // Risers are darkened when Dark3D is on, and the fill is set back afterwards.
    auto Riser = [&](auto Draw) {
        if (FDark3D) Cv->Brush->SetColor(ApplyDark(Fill, DarkColorQuantity));
        Draw();
        if (FDark3D) Cv->Brush->SetColor(Fill);
    };
    // Tread and riser follow the same corner as the 2D stairs.
    if (YMandatory()) {
        if (!FInvertedStairs) {
            Cv->RectangleY(K.X, K.Y, K1.X, StartZ, EndZ);
            Riser([&] { Cv->RectangleZ(K1.X, K.Y, K1.Y, StartZ, EndZ); });
        } else {
            Riser([&] { Cv->RectangleZ(K.X, K.Y, K1.Y, StartZ, EndZ); });
            Cv->RectangleY(K.X, K1.Y, K1.X, StartZ, EndZ);
        }
    } else if (!FInvertedStairs) {
        Cv->RectangleZ(K.X, K.Y, K1.Y, StartZ, EndZ);
        Riser([&] { Cv->RectangleY(K.X, K1.Y, K1.X, StartZ, EndZ); });
    } else {
        Riser([&] { Cv->RectangleY(K.X, K.Y, K1.X, StartZ, EndZ); });
        Cv->RectangleZ(K1.X, K.Y, K1.Y, StartZ, EndZ);
    }
}

void TCustomSeries::DrawAreaPiece(Integer ValueIndex, TPoint C, TColor Fill, bool IsLast) {
    TCustomAxisPanel* Chart = ParentChart();
    TCanvas3D* Cv = Chart->Canvas();
    const bool Is3D = Chart->View3D();
    const bool Vertical = YMandatory();
    TColor Back = FAreaBrush->GetColor() == clDefault ? GetSeriesColor() : FAreaBrush->GetColor();
    // An image brush whose back colour equals the fill takes white as its back colour, so the
    // pattern still shows.
    if (FAreaBrush->HasImage() && Back == Fill) Back = clWhite;
    Chart->SetBrushCanvas(Fill, FAreaBrush, Back);
    C = ClampPoint(C);
    const TPoint O = ClampPoint(TPoint{PrevX, PrevY});
    const Integer CurOrigin = ClampPixel(CurOriginPos);
    const Integer PrevOrigin = ClampPixel(PrevOriginPos);
    // End walls close the area at its last point and next to a gap.
    if (Is3D) {
        // End walls close the 3D area at its last point and beside a null that is not painted.
        const bool NextGap = ValueIndex + 1 < Count() && IsNull(ValueIndex + 1) &&
                             FTreatNulls == tnDontPaint;
        const bool PrevGap =
            ValueIndex > 0 && IsNull(ValueIndex - 1) && FTreatNulls == tnDontPaint;
        if (IsLast || NextGap || PrevGap) {
            if (FDark3D) Cv->Brush->SetColor(ApplyDark(Fill, DarkColorQuantity));
            if (Vertical)
                Cv->RectangleZ(C.X, C.Y, CurOrigin, StartZ, EndZ);
            else
                Cv->RectangleY(C.X, C.Y, CurOrigin, StartZ, EndZ);
            // The dark colour is replaced by the area brush again.
            if (FDark3D) Chart->SetBrushCanvas(Fill, FAreaBrush, Back);
        }
    }
    const bool LineVisible = GetLinePen()->GetVisible();
    if (FStairs) {
        const bool Forward = FDrawingForward;
        const TPoint K = Forward ? O : C;
        const TPoint K1 = Forward ? C : O;
        const Integer KOrigin = Forward ? PrevOrigin : CurOrigin;
        const Integer K1Origin = Forward ? CurOrigin : PrevOrigin;
        // The held point sets the step's level: the lower index for plain stairs, the higher one
        // for inverted stairs.
        const TPoint Held = FInvertedStairs ? K1 : K;
        const Integer HeldOrigin = FInvertedStairs ? K1Origin : KOrigin;
        TRect R;
        // Forward from (10,50) to (20,30) with origins at 100, plain stairs give (10,50,21,100):
        // from the left X to the right X plus one, and from the held level down to its origin.
        if (Vertical)
            R = TRect{PrevX < C.X ? O.X : C.X, Held.Y, (PrevX < C.X ? C.X : O.X) + 1, HeldOrigin};
        else
            R = TRect{HeldOrigin, O.Y + 1, Held.X + 1, C.Y};
        {
            TBlendScope Blend(Cv, Is3D ? Cv->RectFromRectZ(R, StartZ) : R, GetTransparency());
            if (Is3D)
                Cv->RectangleWithZ(R, StartZ);
            else
                Cv->Rectangle(R.Left, R.Top, R.Right, R.Bottom);
        }
        if (LineVisible) {
            Cv->AssignVisiblePen(GetLinePen());
            const Integer Last = LastValueIndex, First = FirstValueIndex;
            const Integer DisplayedFirst = FirstDisplayedIndex();
            auto L = [&](Integer X0, Integer Y0, Integer X1, Integer Y1) {
                Cv->LineWithZ(X0, Y0, X1, Y1, StartZ);
            };
            // The step's top edge is always outlined; the riser toward the next point only while
            // one follows. Plain stairs also draw the riser back to ValueIndex - 2 once a
            // displayed point precedes the previous one; inverted stairs draw their riser only
            // past First + 1.
            if (Vertical) {
                if (!FInvertedStairs) {
                    if (Forward) L(O.X, O.Y, C.X, O.Y);
                    else L(O.X, C.Y, C.X, C.Y);
                    if (ValueIndex < Last) {
                        if (Forward) L(C.X, O.Y, C.X, C.Y);
                        else L(O.X, O.Y, O.X, C.Y);
                    }
                    if (ValueIndex > DisplayedFirst + 1 && ValueIndex >= 2)
                        L(O.X, O.Y, O.X, ClampPixel(CalcYPos(ValueIndex - 2)));
                } else {
                    if (Forward) L(O.X, C.Y, C.X, C.Y);
                    else L(O.X, O.Y, C.X, O.Y);
                    if (ValueIndex > First + 1) {
                        if (Forward) L(O.X, O.Y, O.X, C.Y);
                        else L(C.X, O.Y, C.X, C.Y);
                    }
                }
            } else if (!FInvertedStairs) {
                if (Forward) L(O.X, O.Y, O.X, C.Y);
                else L(C.X, O.Y, C.X, C.Y);
                if (ValueIndex < Last) {
                    if (Forward) L(O.X, C.Y, C.X, C.Y);
                    else L(O.X, O.Y, C.X, O.Y);
                }
                if (ValueIndex > DisplayedFirst + 1 && ValueIndex >= 2)
                    L(O.X, O.Y, ClampPixel(CalcXPos(ValueIndex - 2)), O.Y);
            } else {
                if (Forward) L(C.X, O.Y, C.X, C.Y);
                else L(O.X, O.Y, O.X, C.Y);
                if (ValueIndex > First + 1) {
                    if (Forward) L(O.X, O.Y, C.X, O.Y);
                    else L(O.X, C.Y, C.X, C.Y);
                }
            }
        }
        return;
    }
    TPoint P[4];
    // The piece is the quadrilateral origin under previous, previous, current, origin under
    // current. From (10,50) to (20,30) over origin 100 this gives (10,100), (10,50), (20,30),
    // (20,100).
    if (Vertical) {
        P[0] = TPoint{O.X, PrevOrigin};
        P[3] = TPoint{C.X, CurOrigin};
    } else {
        P[0] = TPoint{PrevOrigin, O.Y};
        P[3] = TPoint{CurOrigin, C.Y};
    }
    P[1] = O;
    P[2] = C;
    {
        TRect R = Bounds({P[0], P[1], P[2], P[3]}, 0);
        if (Is3D) R = Cv->CalcRect3D(R, StartZ);
        TBlendScope Blend(Cv, R, GetTransparency());
        if (Is3D) {
            const Double Rot = Chart->View3DOptions()->GetRotation();
            // Rotations between 90 and 270 put the plane at EndZ, and all others at StartZ.
            Cv->PlaneWithZ(P, Rot > 90 && Rot < 270 ? EndZ : StartZ);
        } else {
            Cv->Polygon(P, 3);
        }
    }
    if (LineVisible) {
        Cv->AssignVisiblePen(GetLinePen());
        // The line is drawn over the fill.
        Cv->LineWithZ(O.X, O.Y, C.X, C.Y, StartZ);
    }
}

// ---- Pointers and legend -----------------------------------------------------------------------

void TCustomSeries::DrawPointer(Integer X, Integer Y, TColor Color, Integer ValueIndex) {
    TCanvas3D* Cv = ParentChart()->Canvas();
    FPointer->PrepareCanvas(Cv, Color);
    const TSeriesPointerStyle Style = DoGetPointerStyle(ValueIndex);
    // The handler may have changed the pointer.
    if (OnGetPointerStyle) FPointer->PrepareCanvas(Cv, Color);
    TVisualBlock* Block =
        Style == psVisual && Visuals() != nullptr ? Visuals()->GetVisual(ValueIndex) : nullptr;
    Cv->BeginEntity("SeriesPointer", Block);
    // A point shown by a visual block gets bounds of the pointer size and the series formatting
    // instead of a drawn pointer; either way it sits in its own entity.
    if (Block != nullptr) {
        const Integer H = PointerHorizSize(), V = PointerVertSize();
        Block->SetBounds(TRect{X - H, Y - V, X + H, Y + V}, FPointer->GetStartZ(),
                         FPointer->GetEndZ(), ParentChart()->GetHeight());
        Block->SetFormatting(GetLinePen(), GetBrush(), false, Color,
                             static_cast<Byte>(GetTransparency()));
    } else {
        FPointer->Draw(ClampPixel(X), ClampPixel(Y), Color, Style);
    }
    Cv->EndEntity();
}

void TCustomSeries::LinePrepareCanvas(TCanvas3D* Canvas, TColor Color) {
    // Monochrome canvases use white.
    if (Canvas->GetMonochrome()) Color = clWhite;
    // In 3D the line's brush is filled and the pen used as it is; in 2D the brush is cleared and
    // the pen coloured.
    if (ParentChart() != nullptr && ParentChart()->View3D()) {
        if (GetBrush()->HasImage()) {
            Canvas->AssignBrush(GetBrush());
        } else {
            Canvas->Brush->SetStyle(GetLineBrush());
            Canvas->Brush->SetColor(Color);
        }
        Canvas->AssignVisiblePen(GetLinePen());
    } else {
        Canvas->Brush->SetStyle(bsClear);
        Canvas->AssignVisiblePenColor(GetLinePen(), Color);
    }
}

void TCustomSeries::DrawLegendShape(Integer ValueIndex, const TRect& Rect) {
    TCustomAxisPanel* Chart = ParentChart();
    if (Chart == nullptr) return;
    TCanvas3D* Cv = Chart->Canvas();
    // Index -1 is the series' own legend entry.
    TColor Colour = ValueIndex == -1 ? GetSeriesColor() : LegendItemColor(ValueIndex);
    auto LegendLine = [&](bool Bar) {
        // When the chart supplies its own symbol pen, the canvas is left as it is; otherwise a
        // non-black pen colour wins over the legend colour.
        if (Chart->LegendSymbolPen == nullptr) {
            const TColor PenColor = GetLinePen()->GetColor();
            LinePrepareCanvas(Cv, PenColor != clBlack ? PenColor : Colour);
        }
        if (Bar)
            Cv->Rectangle(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
        else
            Cv->DoHorizLine(Rect.Left, Rect.Right, (Rect.Top + Rect.Bottom) / 2);
    };
    // With pointers, the line is drawn behind and the pointer symbol after it; a style handler
    // also makes the colour the pointer's own.
    if (PointerVisible()) {
        if (FShowLine) LegendLine(false);
        TSeriesPointerStyle Style = FPointer->GetStyle();
        if (OnGetPointerStyle && ValueIndex != -1) {
            Style = OnGetPointerStyle(this, ValueIndex);
            Colour = FPointer->GetColor();
        }
        // A point shown by its visual block has no drawn symbol.
        if (Style == psVisual && Visuals() != nullptr && Visuals()->GetVisual(ValueIndex) != nullptr)
            return;
        ZelPointerDrawLegend(FPointer, Colour, Rect, GetLinePen()->GetVisible(), Style);
    } else if (FShowLine && !FDrawArea) {
        // A line alone is drawn as a bar in 3D and as a horizontal line in 2D; areas get the base
        // symbol.
        LegendLine(Chart->View3D());
    } else {
        TCustomLineSeries::DrawLegendShape(ValueIndex, Rect);
    }
}

void TCustomSeries::DrawMark(Integer ValueIndex, const String& Text,
                             TSeriesMarkPosition* Position) {
    // Marks sit at the series' front depth, and the arrow length applies only when Y is mandatory.
    GetMarks()->ZPosition = StartZ;
    if (YMandatory()) GetMarks()->ApplyArrowLength(Position);
    TCustomLineSeries::DrawMark(ValueIndex, Text, Position);
}

// ---- Mouse -------------------------------------------------------------------------------------

bool TCustomSeries::ClickedPointer(Integer ValueIndex, Integer X, Integer Y, Integer ClickX,
                                   Integer ClickY) {
    // The pointer is prepared for this index so that its sizes and style are the ones drawn.
    PreparePointer(ValueIndex);
    if (DoGetPointerStyle(ValueIndex) == psNothing) return false;
    // A hit lies strictly within the half-sizes: with a horizontal size of 4, a click 3 pixels off
    // hits and one 4 pixels off misses.
    return std::abs(X - ClickX) < PointerHorizSize() && std::abs(Y - ClickY) < PointerVertSize();
}

void TCustomSeries::MouseDown(Integer ValueIndex, bool OnPointer, TMouseButton Button,
                              TShiftState Shift, Integer X, Integer Y) {
    // The click handlers may free the series or take it to another chart: then the click is
    // over for it.
    TCustomAxisPanel* Chart = ParentChart();
    TFreeWatch Watch(this);
    TCustomLineSeries::MouseDown(ValueIndex, OnPointer, Button, Shift, X, Y);
    if (Watch.Freed() || ParentChart() != Chart) return;
    if (!OnPointer || !OnClickPointer) return;
    // A handler that cancelled the mouse stops the pointer click.
    if (Chart != nullptr && Chart->CancelMouse) return;
    OnClickPointer(this, ValueIndex, X, Y);
}

bool TCustomSeries::RaiseClicked() {
    // The series also answers clicks when visible pointers have a click handler.
    return TCustomLineSeries::RaiseClicked() || (PointerVisible() && OnClickPointer.Assigned());
}

bool TCustomSeries::ClickedSegment(const TPoint& Click, const TPoint& Q, const TPoint& P,
                                   Integer QIndex, Integer PIndex) {
    TCustomAxisPanel* Chart = ParentChart();
    const bool Vertical = YMandatory();
    // Q and P ordered by index: K the lower, K1 the higher.
    const bool Up = QIndex < PIndex;
    const TPoint K = Up ? Q : P;
    const TPoint K1 = Up ? P : Q;
    bool OnLine;
    // In 3D the hit area is the ribbon's face: the two points, and the same two points moved right
    // by the series' 3D width and up by its 3D height.
    if (Chart->View3D()) {
        const Integer W = Chart->SeriesWidth3D, H = Chart->SeriesHeight3D;
        const TPoint Face[4] = {P, TPoint{P.X + W, P.Y - H}, TPoint{Q.X + W, Q.Y - H}, Q};
        OnLine = ZelProcs::PointInPolygon(Click, Face, 3);
    } else if (FStairs) {
        // Stairs test both legs through the same corner they are drawn with.
        TPoint Corner;
        if (Vertical)
            Corner = FInvertedStairs ? TPoint{K.X, K1.Y} : TPoint{K1.X, K.Y};
        else
            Corner = FInvertedStairs ? TPoint{K1.X, K.Y} : TPoint{K.X, K1.Y};
        OnLine = PointInLine(Click, K, Corner) || PointInLine(Click, Corner, K1);
    } else {
        OnLine = PointInLine(Click, Q, P);
    }
    if (OnLine) return true;
    // Only an area also counts clicks under the line.
    if (!FDrawArea) return false;
    const Integer QO = GetOriginPos(QIndex), PO = GetOriginPos(PIndex);
    const TPoint Held = FInvertedStairs ? K1 : K;
    TPoint Poly[4];
    // The area polygon runs along the line (along the held level, with stairs) and back along the
    // origins. Q (10,50) and P (20,30) with origins at 100 give (10,50), (20,30), (20,100),
    // (10,100).
    if (Vertical) {
        const Integer A = FStairs ? Held.Y : Q.Y, B = FStairs ? Held.Y : P.Y;
        Poly[0] = TPoint{Q.X, A}, Poly[1] = TPoint{P.X, B};
        Poly[2] = TPoint{P.X, PO}, Poly[3] = TPoint{Q.X, QO};
    } else {
        const Integer A = FStairs ? Held.X : Q.X, B = FStairs ? Held.X : P.X;
        Poly[0] = TPoint{A, Q.Y}, Poly[1] = TPoint{B, P.Y};
        Poly[2] = TPoint{PO, P.Y}, Poly[3] = TPoint{QO, Q.Y};
    }
    return ZelProcs::PointInPolygon(Click, Poly, 3);
}

Integer TCustomSeries::Clicked(Integer X, Integer Y) {
    TCustomAxisPanel* Chart = ParentChart();
    // The click is first taken to 2D at the front depth.
    if (Chart != nullptr) Chart->Canvas()->Calculate2DPosition(X, Y, StartZ);
    Integer Result = TCustomLineSeries::Clicked(X, Y);
    // A hit found by the base class wins.
    if (Result != -1 || FirstValueIndex < 0 || LastValueIndex < 0 || Chart == nullptr)
        return Result;
    const TPoint Click{X, Y};
    // A clickable line also starts at the point before the first visible one, so the piece
    // entering the view can be hit.
    const Integer Start = FClickableLine ? std::max(0, FirstValueIndex - 1) : FirstValueIndex;
    // On an inverted horizontal axis the points are walked from the last one.
    const bool Down = HorizAxisInUse() != nullptr && HorizAxisInUse()->GetInverted();
    TPoint Q{0, 0};
    Integer QIndex = -1;
    // Each point is tested for its pointer, then its exact pixel, then the segment from the point
    // visited before; a segment hit answers that earlier point's index.
    auto Test = [&](Integer T) -> bool {
        if (T >= Count()) return false;
        const TPoint P{CalcXPos(T), CalcYPos(T)};
        if (PointerVisible() && ClickedPointer(T, P.X, P.Y, X, Y)) {
            Result = T;
            return true;
        }
        if (P.X == X && P.Y == Y) {
            Result = T;
            return true;
        }
        if (FClickableLine && QIndex != -1 && ClickedSegment(Click, Q, P, QIndex, T)) {
            Result = QIndex;
            return true;
        }
        Q = P;
        QIndex = T;
        return false;
    };
    if (Down) {
        for (Integer T = LastValueIndex; T >= Start; --T)
            if (Test(T)) break;
    } else {
        for (Integer T = Start; T <= LastValueIndex; ++T)
            if (Test(T)) break;
    }
    return Result;
}

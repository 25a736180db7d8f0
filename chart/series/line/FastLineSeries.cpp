// Fast line series: settings, the pixel-column reduction of its points, the drawing of a new
// point without repaint, and its hit test.
#include "chart/series/line/FastLineSeries.h"
#include "platform/classes/FreeWatch.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/procs/HitTests.h"

#include <algorithm>
#include <cmath>
#include <limits>

TFastLineSeries::TFastLineSeries(TComponent* AOwner) : TCustomLineSeries(AOwner) {
    // Nulls are drawn through by default, the same default that PublishLine is given below.
    FTreatNulls = tnIgnore;
    FDrawBetweenPoints = true;
    OnePointResult = false;
}

void TFastLineSeries::Assign(TPersistent* Source) {
    // Only another fast line brings these settings; every source still goes through the base copy
    // after them.
    if (auto* S = dynamic_cast<TFastLineSeries*>(Source)) {
        FAutoRepaint = S->FAutoRepaint;
        FDrawAllPointsStyle = S->FDrawAllPointsStyle;
        FDrawAllPoints = S->FDrawAllPoints;
        FFastPen = S->FFastPen;
        FIgnoreNulls = S->FIgnoreNulls;
        FInvertedStairs = S->FInvertedStairs;
        FStairs = S->FStairs;
    }
    TCustomLineSeries::Assign(Source);
}

void TFastLineSeries::SetDrawAllPointsStyle(TDrawAllPointsStyle Value) {
    if (FDrawAllPointsStyle == Value) return;
    FDrawAllPointsStyle = Value;
    Repaint();
}

void TFastLineSeries::SetFastPen(bool Value) {
    // Without the platform's direct pen-colour function the request is dropped and the old value
    // stays.
    if (ZelSetDCPenColor == nullptr) return;
    FFastPen = Value;
}

void TFastLineSeries::SetSeriesColor(TColor Value) {
    TCustomLineSeries::SetSeriesColor(Value);
    if (GetLinePen() != nullptr) GetLinePen()->SetColor(Value);
}

void TFastLineSeries::SetPen(TChartPen* Value) {
    TCustomLineSeries::SetPen(Value);
    // The series colour follows the new pen's colour, and SetSeriesColor then writes that colour
    // back into the line pen.
    SetSeriesColor(GetLinePen()->GetColor());
}

void TFastLineSeries::CalcHorizMargins(Integer& LeftMargin, Integer& RightMargin) {
    TCustomLineSeries::CalcHorizMargins(LeftMargin, RightMargin);
    const Integer W = GetLinePen()->GetWidth();
    // Margins grow with the pen width so that a thick line at the edge is not cut. W - (W - 2) / 2
    // gives 1 for width 1, 2 for 2, 3 for 4 and 4 for 5, because integer division truncates toward
    // zero.
    LeftMargin += W - (W - 2) / 2;
    RightMargin += W - (W - 2) / 2;
}

void TFastLineSeries::CalcVerticalMargins(Integer& TopMargin, Integer& BottomMargin) {
    TCustomLineSeries::CalcVerticalMargins(TopMargin, BottomMargin);
    const Integer W = GetLinePen()->GetWidth();
    TopMargin += W - (W - 2) / 2;
    BottomMargin += W - (W - 2) / 2;
}

void TFastLineSeries::CreateSubGallery(const TAddSubGallery& AddSubChart) {
    TCustomLineSeries::CreateSubGallery(AddSubChart);
    AddSubChart(ZelMsg_Marks);
    AddSubChart(ZelMsg_Dotted);
    AddSubChart(ZelMsg_Stairs);
}

void TFastLineSeries::SetSubGallery(TChartSeries* ASeries, Integer Index) {
    auto* S = dynamic_cast<TFastLineSeries*>(ASeries);
    if (S == nullptr) return;
    switch (Index) {
    // Indexes 1 to 3 turn on marks, the dotted pen and stairs; any other index leaves the series
    // as it is.
    case 1: S->GetMarks()->SetVisible(true); break;
    case 2: S->GetLinePen()->SetSmallDots(true); break;
    case 3: S->SetStairs(true); break;
    default: break;
    }
}

void TFastLineSeries::Publish(TPublisher<TFastLineSeries>& P) {
    using T = TFastLineSeries;
    P.Property("AutoRepaint", &T::GetAutoRepaint, &T::SetAutoRepaint).Default(true);
    P.Property("DrawAllPointsStyle", &T::GetDrawAllPointsStyle, &T::SetDrawAllPointsStyle)
        .Default(daFirst);
    P.Property("DrawAllPoints", &T::GetDrawAllPoints, &T::SetDrawAllPoints).Default(true);
    P.Property("FastPen", &T::GetFastPen, &T::SetFastPen).Default(false);
    P.Property("IgnoreNulls", &T::GetIgnoreNulls, &T::SetIgnoreNulls).Default(true);
    P.Property("InvertedStairs", &T::GetInvertedStairs, &T::SetInvertedStairs).Default(false);
    P.Property("Stairs", &T::GetStairs, &T::SetStairs).Default(false);
    PublishLine(P, tnIgnore);
}

// ---- Positions ---------------------------------------------------------------------------------

Integer TFastLineSeries::TMap::Slow(Double V) const {
    if (Axis == nullptr) return 0;
    // With no axis the position is 0.
    return X ? Axis->CalcXPosValue(V) : Axis->CalcYPosValue(V);
}

void TFastLineSeries::PrepareMaps() {
    auto Make = [](TMap& M, TChartAxis* A, bool IsX) {
        M.Axis = A;
        M.X = IsX;
        // Only a linear axis with a non-zero range, and not the depth axis, gets the inline
        // mapping; every other axis is always asked through its own calls.
        M.Fast = A != nullptr && !A->GetLogarithmic() && !A->RangeIsZero && !A->IsDepthAxis;
        if (!M.Fast) return;
        M.Min = A->ScaleMinimum;
        M.PPU = A->PixelsPerUnit;
        // Base is the pixel of ScaleMinimum, and Sign is the direction pixels move as the value
        // grows. A plain horizontal axis gives StartPixel and +1; a plain vertical one gives
        // EndPixel and -1, so higher values go up.
        const bool Forward = IsX != A->GetInverted();
        // Pixels grow with the value along a forward horizontal or an inverted vertical axis.
        if (IsX)
            M.Base = Forward ? A->StartPixel : A->EndPixel, M.Sign = Forward ? 1 : -1;
        else
            M.Base = A->GetInverted() ? A->StartPixel : A->EndPixel,
            M.Sign = A->GetInverted() ? 1 : -1;
    };
    Make(FXMap, HorizAxisInUse(), true);
    Make(FYMap, VertAxisInUse(), false);
}

void TFastLineSeries::CalcPosition(Integer Index, Integer& X, Integer& Y) {
    // PrepareMaps must have run for the current axes before positions are asked for.
    X = FXMap.Pixel(GetXValues()->Value[Index]);
    Y = FYMap.Pixel(GetYValues()->Value[Index]);
}

// ---- Drawing -----------------------------------------------------------------------------------

void TFastLineSeries::PrepareCanvas() {
    TCanvas3D* C = ParentChart()->Canvas();
    C->AssignVisiblePen(GetLinePen());
    C->Brush->SetStyle(bsClear);
    C->SetBackMode(cbmTransparent);
}

void TFastLineSeries::PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor,
                                          TBrushStyle& BrushStyle) {
    (void)ValueIndex, (void)BackColor, (void)BrushStyle;
    // The legend line uses the series' own pen; the colour and brush arguments are left untouched.
    if (ParentChart() != nullptr) PrepareCanvas();
}

void TFastLineSeries::DrawLegendShape(Integer ValueIndex, const TRect& Rect) {
    (void)ValueIndex;
    if (ParentChart() == nullptr) return;
    // The symbol is one horizontal line through the middle of the legend rectangle.
    ParentChart()->Canvas()->DoHorizLine(Rect.Left, Rect.Right, (Rect.Top + Rect.Bottom) / 2);
}

void TFastLineSeries::DrawMark(Integer ValueIndex, const String& Text,
                               TSeriesMarkPosition* Position) {
    GetMarks()->ApplyArrowLength(Position);
    TCustomLineSeries::DrawMark(ValueIndex, Text, Position);
}

void TFastLineSeries::FlushLines() {
    // At least two gathered points are needed to make a line; a single point is dropped along with
    // the buffer.
    if (FLine.size() > 1) {
        TCanvas3D* C = ParentChart()->Canvas();
        C->Polyline(FLine.data(), static_cast<Integer>(FLine.size()) - 1);
    }
    FLine.clear();
}

void TFastLineSeries::DoMove(Integer X, Integer Y) {
    TCanvas3D* C = ParentChart()->Canvas();
    // In batch mode a move ends the current polyline by drawing it, and the move point starts the
    // next one.
    if (FBatch) {
        FlushLines();
        FLine.push_back(TPoint{X, Y});
    } else if (FIs3D) {
        C->MoveTo3D(X, Y, MiddleZ);
    } else {
        C->MoveTo(X, Y);
    }
}

void TFastLineSeries::LineTo(Integer X, Integer Y) {
    TCanvas3D* C = ParentChart()->Canvas();
    auto One = [&](Integer PX, Integer PY) {
        // Pixels handed to the platform stay inside what its rasteriser takes.
        PX = std::clamp(PX, -32767, 32767);
        PY = std::clamp(PY, -32767, 32767);
        if (FBatch)
            FLine.push_back(TPoint{PX, PY});
        else if (FIs3D)
            C->LineTo3D(PX, PY, MiddleZ);
        else if (FFastLineOn)
            C->FastLineTo(PX, PY);
        else
            C->LineTo(PX, PY);
    };
    // Stairs go through a corner first. From (10,50) to (20,30) the corner is (20,50), the old
    // height held to the new X; inverted stairs take (10,30), the new height at the old X.
    if (FStairs) {
        if (FInvertedStairs)
            One(FLastX, Y);
        else
            One(X, FLastY);
    }
    One(X, Y);
    // The corner does not count as the last point: the next segment starts from X, Y.
    FLastX = X;
    FLastY = Y;
}

Integer TFastLineSeries::RunMaxY(Integer Index, Integer X, Integer Y) {
    Integer M = Y, PX = X;
    // Scans forward only while consecutive points stay on column X; the larger Y is the lower one
    // on screen.
    for (Integer J = Index + 1; J < Count(); ++J) {
        Integer JX, JY;
        CalcPosition(J, JX, JY);
        if (JX != PX) break;
        M = std::max(M, JY);
        PX = JX;
    }
    return M;
}

void TFastLineSeries::DrawPoint(Integer ValueIndex) {
    // A value that is not a number has no position: it is passed over like a skipped null.
    if (!std::isfinite(GetXValues()->Value[ValueIndex]) ||
        !std::isfinite(GetYValues()->Value[ValueIndex]))
        return;
    Integer X, Y;
    CalcPosition(ValueIndex, X, Y);
    const bool SameColumn = X == FLastX;
    // A point on a new column always passes. On the column already drawn it passes only when the
    // daFirst reduction is off and its Y differs, so with DrawAllPoints off and daFirst every
    // later point of a column is dropped.
    const bool Pass =
        !SameColumn || (!(!FDrawAllPoints && FDrawAllPointsStyle == daFirst) && Y != FLastY);
    if (PointIsNull(ValueIndex)) {
        // A null is drawn as an ordinary point only under tnIgnore.
        if (FTreatNulls != tnIgnore || !Pass) return;
    } else {
        if (!Pass) return;
        // After a null that breaks the line (tnDontPaint, or tnSkip when that null is the first
        // displayed), the point starts a new piece with a move, and the column range starts over
        // at it.
        if (ValueIndex > 0 && PointIsNull(ValueIndex - 1) &&
            (FTreatNulls == tnDontPaint ||
             (FTreatNulls == tnSkip && ValueIndex - 1 == FirstDisplayedIndex()))) {
            DoMove(X, Y);
            FLastX = X;
            FLastY = Y;
            FColMinY = FColMaxY = Y;
            FColMulti = false;
            return;
        }
    }
    // Min-max reduction makes each column one vertical stroke over the range of its points. Take
    // column 5 with Y 10, 40, 30, then (6,20): the first point lines to (5,40) from RunMaxY, the
    // others keep the range 10..40, and the point on column 6 strokes (5,40) and (5,10), then
    // lines to (6,20).
    if (!FDrawAllPoints && FDrawAllPointsStyle == daMinMax) {
        if (SameColumn) {
            FColMinY = std::min(FColMinY, Y);
            FColMaxY = std::max(FColMaxY, Y);
            FColMulti = true;
            return;
        }
        // The column just left held several Y values, so its stroke is drawn before the line moves
        // on.
        if (FColMulti) {
            const Integer LX = FLastX, MinY = FColMinY, MaxY = FColMaxY;
            LineTo(LX, MaxY);
            LineTo(LX, MinY);
            LineTo(X, Y);
            FColMulti = false;
            FColMinY = FColMaxY = Y;
        } else {
            // The line enters the column at its lowest point; the column's range holds that
            // point and this one, so that a later stroke covers both.
            const Integer M = RunMaxY(ValueIndex, X, Y);
            LineTo(X, M);
            FColMinY = std::min(Y, M);
            FColMaxY = std::max(Y, M);
            FColMulti = M != Y;
        }
        return;
    }
    // Without the reduction, every point that passes is one more segment.
    LineTo(X, Y);
}

void TFastLineSeries::DrawValue(Integer ValueIndex) {
    // Indexes outside the values, or a series with no chart, draw nothing.
    if (ParentChart() == nullptr || ValueIndex < 0 || ValueIndex >= Count()) return;
    DrawPoint(ValueIndex);
}

void TFastLineSeries::DrawAllValues() {
    TCustomAxisPanel* Chart = ParentChart();
    if (Chart == nullptr) return;
    const Integer First = FirstValueIndex, Last = LastValueIndex;
    if (First < 0 || Last < First) return;
    FIs3D = Chart->View3D();
    PrepareMaps();
    PrepareCanvas();
    // Points are batched into polylines only in 2D and without the fast pen; 3D and fast-pen lines
    // draw each segment as it comes.
    FBatch = !FIs3D && !FFastPen;
    // The line starts at the point before the first visible one, so it enters the visible part
    // from its real neighbour; DrawPoint(First) then draws that entry segment.
    CalcPosition(First >= 1 ? First - 1 : First, FLastX, FLastY);
    DoMove(FLastX, FLastY);
    FColMinY = FColMaxY = FLastY;
    FColMulti = false;
    TCanvas3D* C = Chart->Canvas();
    const bool Fast = FFastPen && !FFastLineOn;
    if (Fast) {
        C->SetFastLine(true);
        FFastLineOn = true;
    }
    // When First is 0 the move already stands on it, so the loops start at First + 1.
    if (First > 0) DrawPoint(First);
    // The windowed loop needs the reduction on and no point colours, which also means no nulls,
    // since nulls need them. It also needs two linear maps and a positive scale.
    if (!FDrawAllPoints && !HasPointColors() && FXMap.Fast && FYMap.Fast && FXMap.PPU > 0) {
        // Points on the column already drawn only widen its range (or are passed over). The
        // values that surely fall on that column form a window, so such a point costs a
        // comparison; its Y value joins the column's range of values, whose two ends are
        // turned into pixels when the column ends (the mapping keeps the order). Each column
        // change goes the full way.
        const Double* XV = GetXValues()->Value.data();
        const Double* YV = GetYValues()->Value.data();
        const bool MinMax = FDrawAllPointsStyle == daMinMax;
        // Ascending X values with a finite sum hold no NaN or infinity.
        const bool Sorted = GetXValues()->Order() == loAscending &&
                            std::isfinite(GetXValues()->Total());
        const TMap XM = FXMap, YM = FYMap;
        // The window stays empty until Window() is called.
        Double WLo = 0, WHi = -1;
        auto Window = [&] {
            // The window holds the values whose pixel rounds to FLastX with a fraction under
            // 0.4999, the range in which Pixel answers inline. With Base 100, Sign 1, Min 0 and
            // PPU 2, column 110 gives R 10 and values 4.75005 to 5.24995.
            const Double R = Double(FLastX - XM.Base) * XM.Sign;
            WLo = XM.Min + (R - 0.4999) / XM.PPU;
            WHi = XM.Min + (R + 0.4999) / XM.PPU;
        };
        Double VMin = std::numeric_limits<Double>::infinity(), VMax = -VMin;
        auto Fold = [&] {
            // When nothing has been gathered, VMin stays above VMax and nothing happens. Otherwise
            // the two ends become pixels, and only those off FLastY widen the column and mark it
            // as holding several values.
            if (!(VMin <= VMax)) return;
            for (const Integer Y : {YM.Pixel(VMin), YM.Pixel(VMax)})
                if (Y != FLastY) {
                    FColMinY = std::min(FColMinY, Y);
                    FColMaxY = std::max(FColMaxY, Y);
                    FColMulti = true;
                }
            VMin = std::numeric_limits<Double>::infinity();
            VMax = -VMin;
        };
        Window();
        Integer I = First + 1;
        while (I <= Last) {
            // The run of points inside the window, kept in registers.
            if (MinMax && Sorted && XV[I] >= WLo && XV[I] <= WHi) {
                // Sorted finite X values: the run ends at the first value beyond the window,
                // found by galloping; then only the Y values of the run are read.
                Integer Step = 1, Lo = I, Hi = I + 1;
                // Galloping: with the window holding indexes 10 to 14, Hi tries 11, then 13, then
                // 17. The search between 13 and 17 then leaves Lo on 14, the last index inside.
                while (Hi <= Last && XV[Hi] <= WHi) {
                    Lo = Hi;
                    Step *= 2;
                    Hi = Lo + Step;
                }
                // Hi is capped at Last + 1 so the search never reads past the last visible value.
                Hi = std::min(Hi, Last + 1);
                while (Hi - Lo > 1) {
                    const Integer Mid = Lo + (Hi - Lo) / 2;
                    if (XV[Mid] <= WHi)
                        Lo = Mid;
                    else
                        Hi = Mid;
                }
                // Two chains of minima and maxima; a NaN fails every comparison and drops
                // out by itself, an infinity sends the run through the checked loop.
                const Double Inf = std::numeric_limits<Double>::infinity();
                Double A0 = Inf, A1 = Inf, B0 = -Inf, B1 = -Inf;
                Integer J = I;
                for (; J + 1 <= Lo; J += 2) {
                    const Double Y0 = YV[J], Y1 = YV[J + 1];
                    A0 = Y0 < A0 ? Y0 : A0;
                    B0 = Y0 > B0 ? Y0 : B0;
                    A1 = Y1 < A1 ? Y1 : A1;
                    B1 = Y1 > B1 ? Y1 : B1;
                }
                if (J <= Lo) {
                    const Double Y0 = YV[J];
                    A0 = Y0 < A0 ? Y0 : A0;
                    B0 = Y0 > B0 ? Y0 : B0;
                }
                Double A = std::min(A0, A1), B = std::max(B0, B1);
                // An infinite Y reaches A or B; the run is then read again, skipping every value
                // that is not finite.
                if (A == -Inf || B == Inf) {
                    A = Inf, B = -Inf;
                    for (J = I; J <= Lo; ++J) {
                        const Double Y = YV[J];
                        if (std::fabs(Y) <= std::numeric_limits<Double>::max()) {
                            A = std::min(A, Y);
                            B = std::max(B, Y);
                        }
                    }
                }
                VMin = std::min(VMin, A), VMax = std::max(VMax, B);
                I = Lo + 1;
            } else if (MinMax) {
                // Unsorted or non-finite X values are read one point at a time until the first X
                // outside the window; a NaN X also stops the run.
                Double Lo = VMin, Hi = VMax;
                for (; I <= Last; ++I) {
                    const Double XVal = XV[I];
                    if (!(XVal >= WLo && XVal <= WHi)) break;
                    const Double YVal = YV[I];
                    if (std::fabs(YVal) <= std::numeric_limits<Double>::max()) {
                        Lo = std::min(Lo, YVal);
                        Hi = std::max(Hi, YVal);
                    }
                }
                VMin = Lo, VMax = Hi;
            } else {
                // With daFirst the points in the window are passed over entirely.
                while (I <= Last && XV[I] >= WLo && XV[I] <= WHi)
                    ++I;
            }
            // A run that reached Last leaves its values for the Fold after the loop.
            if (I > Last) break;
            // The gathered values join the column before DrawPoint leaves it, so the column's
            // stroke covers them; the window then moves to the new column.
            Fold();
            DrawPoint(I);
            Window();
            ++I;
        }
        Fold();
    } else {
        for (Integer I = First + 1; I <= Last; ++I)
            DrawPoint(I);
    }
    // The last column of a min-max reduction still waits for its stroke.
    if (!FDrawAllPoints && FDrawAllPointsStyle == daMinMax && FColMulti) {
        const Integer LX = FLastX, MinY = FColMinY, MaxY = FColMaxY;
        LineTo(LX, MaxY);
        LineTo(LX, MinY);
        FColMulti = false;
    }
    if (FBatch) {
        FlushLines();
        FBatch = false;
        // The buffer is kept for the next drawing, unless a long line made it large.
        if (FLine.capacity() > (1u << 16)) FLine = std::vector<TPoint>();
    }
    // Fast-line mode is switched off only when this call switched it on.
    if (Fast) {
        C->SetFastLine(false);
        FFastLineOn = false;
    }
}

void TFastLineSeries::CalcFirstLastVisibleIndex() {
    TCustomLineSeries::CalcFirstLastVisibleIndex();
    // This runs only with the reduction on and a single visible index: the start is moved back to
    // point First - 2 and then past every earlier point on that column. With First 10 and points 6
    // to 8 on one column, the start becomes 6.
    if (FDrawAllPoints || FirstValueIndex < 0 || FirstValueIndex != LastValueIndex) return;
    Integer First = FirstValueIndex;
    if (First >= 2) {
        // CalcPosition needs maps for the current axes.
        PrepareMaps();
        Integer X0, Y0;
        CalcPosition(First - 2, X0, Y0);
        First -= 2;
        while (First > 0) {
            Integer X, Y;
            CalcPosition(First - 1, X, Y);
            if (X != X0) break;
            --First;
        }
    } else {
        First = 0;
    }
    FirstValueIndex = First;
}

void TFastLineSeries::NotifyNewValue(TChartSeries* Sender, Integer ValueIndex) {
    // With AutoRepaint on, the base class handles the new value.
    if (FAutoRepaint) {
        TCustomLineSeries::NotifyNewValue(Sender, ValueIndex);
        return;
    }
    // The after-add handler may free the series, and then nothing more is done.
    if (!RunHandlerWatched(this, OnAfterAdd, Sender, ValueIndex)) return;
    NotifyValue(veAdd, ValueIndex);
    TCustomAxisPanel* Chart = ParentChart();
    if (Chart == nullptr || !Active()) return;
    TCanvas3D* C = Chart->Canvas();
    FIs3D = Chart->View3D();
    PrepareMaps();
    // The segment starts at the previous point's pixel, or at the point itself for index 0.
    CalcPosition(ValueIndex > 0 ? ValueIndex - 1 : 0, FLastX, FLastY);
    // The fast pen selects the device's stock DC pen and sets its colour directly, instead of
    // assigning the chart pen.
    if (FFastPen && ZelSetDCPenColor != nullptr) {
        if (HDC DC = C->GetHandle()) {
            SelectObject(DC, GetStockObject(DC_PEN));
            ZelSetDCPenColor(DC, static_cast<COLORREF>(GetLinePen()->GetColor()));
        }
    } else {
        C->AssignVisiblePen(GetLinePen());
    }
    // A single segment is drawn at once rather than gathered.
    FBatch = false;
    DoMove(FLastX, FLastY);
    FColMinY = FColMaxY = FLastY;
    FColMulti = false;
    DrawPoint(ValueIndex);
}

// The axis maps of the last drawing belong to the chart the series had.
void TFastLineSeries::ParentChartChanged() {
    TCustomLineSeries::ParentChartChanged();
    FXMap = TMap{};
    FYMap = TMap{};
}

// ---- Hit test ----------------------------------------------------------------------------------

Integer TFastLineSeries::Clicked(Integer X, Integer Y) {
    if (FirstValueIndex < 0 || LastValueIndex < 0) return -1;
    // The click is taken to 2D at the series' middle depth before it is compared with point
    // pixels.
    if (ParentChart() != nullptr) ParentChart()->Canvas()->Calculate2DPosition(X, Y, MiddleZ);
    const TPoint P{X, Y};
    Integer OldX = 0, OldY = 0;
    for (Integer I = FirstValueIndex; I <= LastValueIndex && I < Count(); ++I) {
        const Integer PX = CalcXPos(I), PY = CalcYPos(I);
        if (PX == X && PY == Y) return I;
        if (I > FirstValueIndex) {
            // Stairs test their two legs: the vertical one at the new X and the horizontal one at
            // the old height. A hit on a segment gives the earlier point's index.
            if (FStairs) {
                if (PointInLine(P, PX, PY, PX, OldY) || PointInLine(P, PX, OldY, OldX, OldY))
                    return I - 1;
            } else if (PointInLine(P, PX, PY, OldX, OldY)) {
                return I - 1;
            }
        }
        OldX = PX;
        OldY = PY;
    }
    return -1;
}

// Axis drawing: title, labels (which labels exist and where), line, outer, inner and minor
// ticks, major and minor grid; and drawing an axis at positions or a scale the caller gives.
#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/core/engine/Axis.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/procs/Utils.h"

namespace {
// The most labels one pass makes, whatever the increment: a label needs a pixel.
Integer LabelLimit(const TChartAxis* A) { return std::max(std::abs(A->SizePixels), 1) + 1; }

// A missing chart counts as flat, so callers can pass the parent chart without checking it first.
bool Is3D(TCustomAxisPanel* Chart) { return Chart != nullptr && Chart->View3D(); }

// Only the 3D path uses Z. The flat path drops it, so one call site serves both views.
void Line3D(TCanvas3D* C, bool In3D, Integer X0, Integer Y0, Integer X1, Integer Y1, Integer Z) {
    if (In3D)
        C->LineWithZ(X0, Y0, X1, Y1, Z);
    else
        C->Line(X0, Y0, X1, Y1);
}
} // namespace

// ---- Draw --------------------------------------------------------------------------------------

void TChartAxis::Draw(bool CalcPosAxis) {
    // Without a canvas or a parent chart nothing is drawn and no entity is begun, so the EndEntity
    // at the end is never left unpaired.
    TCanvas3D* C = ChartCanvas();
    if (C == nullptr || FParentChart == nullptr) return;
    // Everything drawn below nests under the axis entity, which the EndEntity at the end of this
    // method closes.
    C->BeginEntity(AxisName, nullptr);
    // The label pass reads this flag when it picks a calendar step, so it is refreshed on every
    // draw.
    IsDateTimeAxis = IsDateTime();
    // CustomDrawStartEnd passes false because it has already set AxisPos itself.
    if (CalcPosAxis) {
        const TRect R = FParentChart->ChartRect;
        AxisPos = ApplyPosition(GetRectangleEdge(R), R);
    }
    // A title needs a visible title with a non-empty caption. A depth axis puts TitlePos in X and
    // its depth position in Y.
    if (FTitle != nullptr && FTitle->Visible() && !FTitle->Caption().empty()) {
        if (IsDepthAxis)
            DrawTitle(TitlePos, DepthAxisPos());
        else if (FHorizontal)
            DrawTitle(CenterPixel, TitlePos);
        else
            DrawTitle(TitlePos, CenterPixel);
    }
    // This must run before the ticks and grid, because it refills TickPositions, which they read.
    // With FLabelsBehind the labels are also drawn here, under the line and grid; otherwise they
    // are only collected as items and drawn at the end.
    DrawLabels();

    // Line, ticks and grid.
    C->Brush->SetStyle(bsClear);
    C->SetBackMode(cbmTransparent);
    // Computed after the labels are placed. Ticks and the axis line on the near side are moved out
    // by this wall thickness.
    WallSize = FParentChart->CalcWallSize(this);
    if (FAxis->Visible()) {
        C->AssignVisiblePen(FAxis);
        // Cylinder and cube modes fill a solid shape in the axis colour with no outline (see
        // DrawLineSegment).
        if (FAxis->GetLineMode() != lmLine) {
            C->Pen->SetStyle(psClear);
            C->Brush->SetStyle(bsSolid);
            C->Brush->SetColor(FAxis->GetColor());
        }
        // A handler replaces the default line completely; DrawLineSegment is then not called.
        if (OnDrawAxisLine)
            OnDrawAxisLine(this);
        else
            DrawLineSegment(StartPixel, EndPixel);
        // The brush is cleared again so the ticks and grid that follow are not filled.
        C->Brush->SetStyle(bsClear);
    }
    // Outer ticks start one pixel from the axis with positive length. Inner ticks below use -1 and
    // a negated length, so the signs alone put them on the other side.
    if (FTickLength != 0) {
        C->BeginEntity("Ticks", nullptr);
        DrawTicksSet(FTicks, 1, FTickLength);
        C->EndEntity();
    }
    // The grid is drawn between outer and inner ticks, so inner ticks and minor marks lie on top
    // of the grid lines.
    DrawGrids(static_cast<Integer>(TickPositions.size()));
    if (FTickInnerLength != 0) {
        C->BeginEntity("InnerTicks", nullptr);
        DrawTicksSet(FTicksInner, -1, -FTickInnerLength);
        C->EndEntity();
    }
    if (FMinorTickLength != 0) {
        C->BeginEntity("MinorTicks", nullptr);
        DrawMinorTicksGrid(false);
        C->EndEntity();
    }
    // The minor grid is always attempted; DrawMinorTicksGrid returns at once when its pen is
    // hidden or there are no minor ticks.
    DrawMinorTicksGrid(true);
    C->SetBackMode(cbmOpaque);

    // The deferred case: items stored by AddLabel during DrawLabels are drawn now, above the line,
    // ticks and grid.
    if (!FLabelsBehind) {
        C->BeginEntity("Labels", nullptr);
        for (Integer I = 0; I < FItems->Count(); ++I) {
            TAxisItem* Item = FItems->Get(I);
            // Custom items outside FMinimum..FMaximum were skipped by DrawLabels and have no fresh
            // Position, so they are skipped here too.
            if (Item->GetValue() < FMinimum || Item->GetValue() > FMaximum) {
                // Automatic items lie on the scale in use, which may be rounded beyond the
                // fixed extremes.
                if (!FItems->Automatic) continue;
            }
            TAxisLabelFormat* F = Item->ActiveFormat();
            // Automatic items are drawn with the labels font (null format). Only custom items are
            // tested for a visible format.
            if (!FItems->Automatic && !F->Visible()) continue;
            // A custom item with no text shows its value formatted. Automatic items already carry
            // the text LabelValue gave them.
            const String Text = Item->GetText().empty() && !FItems->Automatic
                                    ? LabelValue(Item->GetValue())
                                    : Item->GetText();
            DrawLabelAt(Item->Position, Text, FItems->Automatic ? nullptr : F);
        }
        C->EndEntity();
    }
    C->EndEntity();
}

// ---- Labels pass -------------------------------------------------------------------------------

void TChartAxis::AddLabel(Integer P, const String& S, TAxisLabelFormat* F, Double V) {
    // When ticks follow labels only, this is the one place a tick is recorded; the callers skip
    // their own push in that case. Labels drawn behind are painted at once. Otherwise only
    // automatic labels (F null) become items, since custom items already live in FItems.
    if (FTickOnLabelsOnly) TickPositions.push_back(P);
    if (FLabelsBehind) {
        DrawLabelAt(P, S, F);
    } else if (F == nullptr) {
        TAxisItem* Item = FItems->InternalAdd(V, S);
        Item->Position = P;
    }
}

void TChartAxis::DrawLabelAt(Integer P, const String& S, TAxisLabelFormat* F) {
    TCanvas3D* C = ChartCanvas();
    // The width of the widest label for a second row is measured once per pass, before the
    // label's own font goes on the canvas.
    if (FLabelsAlternate && !FHorizontal && FAlternateRowSize < 0) FAlternateRowSize = MaxLabelsWidth();
    C->AssignFont(F != nullptr ? F->GetFont() : GetLabelsFont());
    C->Brush->SetStyle(bsClear);
    C->SetBackMode(cbmTransparent);
    // A null F gives a null shape, so automatic labels draw with no format of their own.
    TZelCustomShape* Format = F;
    if (IsDepthAxis) {
        C->SetTextAlign(DepthAxisAlign());
        Integer Z = P;
        TView3DOptions* O = FParentChart->View3DOptions();
        // At rotation 360 or in orthogonal view, the label moves half a font height along depth.
        if (O != nullptr && (O->GetRotation() == 360 || O->Orthogonal())) Z += C->GetFontHeight() / 2;
        // On the near side, depth labels move left by 2 pixels plus half the width of "W".
        const Integer X = FOtherSide ? LabelsPos : LabelsPos - 2 - C->TextWidth("W") / 2;
        DrawAxisLabel(X, DepthAxisPos(), FLabelsAngle, S, Format, Z);
        return;
    }
    Integer Pos = LabelsPos;
    // FAlternateRow starts equal to FHorizontal and flips on every label. On a horizontal axis the
    // 1st, 3rd and so on stay at LabelsPos while the 2nd, 4th and so on move out one font height.
    // On a vertical axis the 1st, 3rd and so on move out by the widest label width.
    if (FLabelsAlternate) {
        if (!FAlternateRow) {
            Pos = InflateAxisPos(LabelsPos, FHorizontal ? C->GetFontHeight() : FAlternateRowSize);
        }
        FAlternateRow = !FAlternateRow;
    }
    if (FHorizontal)
        DrawAxisLabel(P, Pos, FLabelsAngle, S, Format, 0);
    else
        DrawAxisLabel(Pos, P, FLabelsAngle, S, Format, 0);
}

void TChartAxis::ValueLabel(Double& V, bool DoStep, Double Inc, TDateTimeStep Step) {
    const Integer P = CalcPosValue(V);
    if (FLabelsOnAxis || (P > StartPixel && P < EndPixel)) {
        if (!FTickOnLabelsOnly) TickPositions.push_back(P);
        if (GetLabels()) AddLabel(P, LabelValue(V), nullptr, V);
    }
    if (!DoStep) return;
    // Minus infinity falls below every Limit, so the caller's loop ends cleanly.
    try {
        IncDecDateTime(false, V, Inc, Step);
    } catch (const EConvertError&) {
        // A calendar step below the year 1: no further label.
        V = -std::numeric_limits<Double>::infinity();
    }
}

void TChartAxis::DrawLabels() {
    TCanvas3D* C = ChartCanvas();
    // With labels behind, the drawing happens during this pass, so the Labels entity wraps it here
    // instead of in Draw.
    if (FLabelsBehind) C->BeginEntity("Labels", nullptr);
    // Per-pass state: the alternate-row phase, the widest-label cache and the tick list all start
    // fresh.
    FAlternateRow = FHorizontal;
    FAlternateRowSize = -1;
    TickPositions.clear();

    // Custom items: each item in range gets its pixel and, unless ticks follow labels only, a
    // tick. Only items with a visible format become labels.
    if (!FItems->Automatic) {
        for (Integer I = 0; I < FItems->Count(); ++I) {
            TAxisItem* Item = FItems->Get(I);
            const Double V = Item->GetValue();
            if (V < FMinimum || V > FMaximum) continue;
            const Integer P = CalcPosValue(V);
            Item->Position = P;
            if (!FTickOnLabelsOnly) TickPositions.push_back(P);
            TAxisLabelFormat* F = Item->ActiveFormat();
            if (F->Visible())
                AddLabel(P, Item->GetText().empty() ? LabelValue(V) : Item->GetText(), F, V);
        }
        if (FLabelsBehind) C->EndEntity();
        return;
    }

    // Automatic items are rebuilt from scratch on every pass.
    FItems->ClearItems();
    const TAxisLabelStyle Style = CalcLabelStyle();
    if (Style != talNone) {
        // The labels font must be on the canvas before CalcIncrement, which measures sample
        // labels.
        C->AssignFont(GetLabelsFont());
        const Double Inc = CalcIncrement();
        TDateTimeStep Step = dtNone;
        // With an exact date-time increment, the step starts at the one matching FIncrement. It
        // moves to longer steps while a step is shorter than Inc, stopping at one year.
        if (IsDateTimeAxis && FExactDateTime && FIncrement != 0) {
            Step = FindDateTimeStep(FIncrement);
            while (Step != dtNone && Step < dtOneYear && DateTimeStep[Step] < Inc)
                Step = static_cast<TDateTimeStep>(Step + 1);
        }
        // Dates beyond the calendar (before the year 1 or after 9999) step by plain lengths.
        if (Step != dtNone && !(ScaleMinimum >= -693593.0 && ScaleMaximum < 2958466.0)) Step = dtNone;
        // Half-month through one-year steps are calendar steps. These may label even when Inc is
        // not positive.
        const bool CalendarStep = Step >= dtHalfMonth && Step <= dtOneYear;
        // An inverted scale, or a non-positive Inc without a calendar step, gives no labels.
        if ((Inc > 0 || CalendarStep) && ScaleMinimum <= ScaleMaximum) {
            switch (Style) {
            case talValue: {
                auto DefaultLoop = [&] {
                    if (FLogarithmic && FIncrement == 0)
                        LogLabels();
                    else
                        ValueLabels(Inc, Step);
                };
                // The handler supplies each value in turn. Stop at the very first call (Index 0)
                // falls back to the default labels. A value outside the scale, allowing 1e-7, ends
                // the list. At most 2001 labels come from the handler (Index 0 through 2000).
                if (FParentChart->OnGetNextAxisLabel) {
                    Double V = ScaleMinimum;
                    for (Integer Index = 0;; ++Index) {
                        // Stop starts true, so a handler that leaves it alone gives the default
                        // labels.
                        bool Stop = true;
                        FParentChart->OnGetNextAxisLabel(this, Index, V, Stop);
                        if (Stop) {
                            if (Index == 0) DefaultLoop();
                            break;
                        }
                        if (!(V >= ScaleMinimum - 1e-7 && V <= ScaleMaximum + 1e-7)) break;
                        // DoStep is false because the handler moves V itself on the next call.
                        ValueLabel(V, false, Inc, Step);
                        if (Index + 1 > 2000) break;
                    }
                } else {
                    DefaultLoop();
                }
                break;
            }
            case talMark:
            case talPointValue:
                SeriesLabels(Style);
                break;
            case talText: {
                // Text labels on a depth axis set to show series titles use one label per series
                // slot instead of per-point text.
                auto* Depth = dynamic_cast<TChartDepthAxis*>(this);
                if (IsDepthAxis && Depth != nullptr && Depth->GetLabelsAsSeriesTitles())
                    SeriesTitleLabels();
                else
                    SeriesLabels(Style);
                break;
            }
            default:
                break;
            }
        }
    }
    if (FLabelsBehind) C->EndEntity();
}

void TChartAxis::ValueLabels(Double Inc, TDateTimeStep Step) {
    // A range of 10000 steps or more, or an infinite or NaN ratio, gives no labels at all.
    if (!(std::fabs(ScaleRange / Inc) < 10000)) return;
    Double V;
    // The first value comes from the top. Exact date-time steps of a day or longer round the
    // maximum as a date. A scale whose ends print alike, or no first-label rounding, starts at the
    // maximum itself. Otherwise the maximum is truncated to a multiple of Inc: max 97 with Inc 10
    // gives 90; max -3 gives 0, which the loop below steps down to -10.
    if (IsDateTimeAxis && FExactDateTime && Step != dtNone && Step >= dtOneDay) {
        V = ZelRoundDate(ScaleMaximum, Step);
    } else if (FloatToStr(ScaleMinimum) == FloatToStr(ScaleMaximum) || !FRoundFirstLabel) {
        V = ScaleMaximum;
    } else {
        const long double Q = std::trunc(ScaleMaximum / static_cast<long double>(Inc));
        V = static_cast<Double>(Q * Inc);
    }
    // Steps down until V is at or below the maximum. It stops early if a step fails to lower V,
    // and after 10000 tries.
    for (Integer Guard = 0; V > ScaleMaximum && Guard < 10000; ++Guard) {
        const Double Before = V;
        IncDecDateTime(false, V, Inc, Step);
        if (!(V < Before)) break;
    }
    // A zero range gets exactly one label.
    if (RangeIsZero) {
        ValueLabel(V, false, Inc, Step);
        return;
    }
    if (OnAdjustValue) {
        Double A = V;
        bool Stop = false;
        OnAdjustValue(this, -1, A, Stop);
        A = V + A;
        OnAdjustValue(this, -1, A, Stop);
        V = V + A;
    }
    // A step too small to show gives one label, not a column of equal texts.
    if (std::fabs(ScaleMaximum - ScaleMinimum) < 1e-10 || FloatToStr(V) == FloatToStr(V - Inc) ||
        LabelValue(V) == LabelValue(V - Inc)) {
        ValueLabel(V, false, Inc, Step);
        return;
    }
    // A negative minimum is the limit itself. Otherwise the limit sits slightly below the minimum,
    // by an amount set by MinAxisIncrement, so a label landing on the minimum after rounding still
    // appears.
    const Double Limit = ScaleMinimum < 0 ? ScaleMinimum
                                          : (ScaleMinimum - MinAxisIncrement) / (1 + MinAxisIncrement);
    // At most one label per pixel, plus one.
    const Integer MaxLabels = LabelLimit(this);
    for (Integer N = 0; V >= Limit && N < MaxLabels; ++N) {
        // OnLabelValue may move V before it is labelled. A value pushed below the limit ends the
        // pass.
        if (OnLabelValue) {
            OnLabelValue(this, V);
            if (!(V >= Limit)) break;
        }
        const Double Before = V;
        ValueLabel(V, true, Inc, Step);
        // A step lost in the precision of V would never end.
        if (!(V < Before)) break;
    }
}

void TChartAxis::LogLabels() {
    if (ScaleMinimum == ScaleMaximum) return;
    const Double Base = FLogarithmicBase;
    Double V;
    // The start is the minimum rounded to the nearest power of the base, which may lie below or
    // above it. A zero minimum is replaced by 0.1 and a negative one by the rounded MinAxisRange.
    // Both of these overwrite ScaleMinimum for the rest of the pass.
    if (ScaleMinimum > 0) {
        V = RoundLogPower(ScaleMinimum);
    } else if (ScaleMinimum == 0) {
        ScaleMinimum = 0.1;
        V = 0.1;
    } else {
        ScaleMinimum = RoundLogPower(MinAxisRange);
        V = ScaleMinimum;
    }
    if (!(V > 0) || !std::isfinite(V)) return;
    // Base raised to one less than the logarithm of X, which is X divided by Base: with base 10,
    // 100 gives 10.
    auto PowerBelow = [&](Double X) {
        return std::pow(static_cast<long double>(Base),
                        std::log(static_cast<long double>(X)) / std::log(static_cast<long double>(Base)) - 1);
    };
    // With the minor grid shown, a tick one power below the first label (or the start itself, when
    // it was rounded below the minimum) lets minor lines fill the gap before the first label.
    if (FMinorGrid->Visible()) {
        Double T = V;
        if (V >= ScaleMinimum) T = static_cast<Double>(PowerBelow(ScaleMinimum));
        if (T < ScaleMinimum) TickPositions.push_back(CalcPosValue(T));
    }
    const Integer MaxLabels = LabelLimit(this);
    Integer Count = 0;
    // One label per power within the scale: with base 10 and scale 5..2000, the start rounds to
    // 10, giving labels 10, 100 and 1000.
    if (Base > 1) {
        Double X = V;
        for (Integer N = 0; X <= ScaleMaximum && N < MaxLabels && std::isfinite(X); ++N) {
            if (X >= ScaleMinimum) {
                ValueLabel(X, false, 0, dtNone);
                ++Count;
            }
            X *= Base;
        }
    }
    // No power inside the scale falls back to linear steps of one power below the start. Scale
    // 20..80, base 10: start 10, step 1, labels 20, 21 through 80, capped at MaxLabels.
    if (Count == 0) {
        const Double Step = static_cast<Double>(PowerBelow(V));
        if (Step > 0 && std::isfinite(Step)) {
            Double X = V;
            for (Integer N = 0; X <= ScaleMaximum && N < MaxLabels; ++N) {
                if (X >= ScaleMinimum) ValueLabel(X, false, 0, dtNone);
                const Double Next = X + Step;
                if (!(Next > X)) break;
                X = Next;
            }
            V = X;
        }
    } else if (Base > 1) {
        while (V <= ScaleMaximum && std::isfinite(V)) V *= Base;
    }
    // A tick beyond the maximum gives the last label's minor lines an upper end.
    if (FMinorGrid->Visible() && ScaleMaximum < V && std::isfinite(V))
        TickPositions.push_back(CalcPosValue(V));
}

void TChartAxis::SeriesLabels(TAxisLabelStyle Style) {
    // AxisSeries holds the active series on this axis. First and Last span every visible index
    // among them.
    AxisSeries->Clear();
    Integer First = -1, Last = -1;
    for (Integer I = 0; I < FParentChart->SeriesCount(); ++I) {
        TChartSeries* S = FParentChart->GetSeries(I);
        if (!S->Active() || !SeriesAssociatedToAxis(S, this)) continue;
        AxisSeries->Add(S);
        S->CalcFirstLastVisibleIndex();
        if (S->FirstValueIndex != -1) First = First == -1 ? S->FirstValueIndex : std::min(First, S->FirstValueIndex);
        Last = std::max(Last, S->LastValueIndex);
    }
    if (First == -1 || Last == -1) return;
    TCanvas3D* C = ChartCanvas();
    // Label size along the axis is a width for upright labels on a horizontal axis or turned
    // labels on a vertical one; otherwise it is the font height times the line count.
    const bool Turned = FLabelsAngle == 90 || FLabelsAngle == 270;
    const bool MeasureWidth = FHorizontal != Turned;
    for (Integer SI = 0; SI < AxisSeries->Count(); ++SI) {
        TChartSeries* S = AxisSeries->Get(SI);
        bool Drawn = false;
        Integer L = 0, H = 0;
        // Each series walks only its own visible range.
        for (Integer I = std::max(First, S->FirstValueIndex); I <= std::min(Last, S->LastValueIndex); ++I) {
            if (I < 0 || I >= S->Count()) continue;
            String Text;
            // Point-value labels read the mandatory list when the series' Y-mandatory flag differs
            // from this axis's orientation.
            const bool MandatoryHere = S->YMandatory() != FHorizontal;
            if (Style == talText) {
                Text = S->GetXLabel(I);
            } else if (Style == talMark) {
                Text = S->GetMarkText(I);
            } else {
                const Double V = MandatoryHere ? S->MandatoryValueList()->GetValue(I)
                                               : S->NotMandatoryValueList()->GetValue(I);
                Text = LabelValue(V);
            }
            // The handler may rewrite the text. An empty text skips the point, with no tick
            // either.
            if (FParentChart->OnGetAxisLabel) FParentChart->OnGetAxisLabel(this, S, I, Text);
            if (Text.empty()) continue;
            // A depth axis places every point of a series at that series' MinZValue.
            const Double Value = IsDepthAxis ? S->MinZValue()
                                 : FHorizontal ? S->XValues()->GetValue(I)
                                               : S->YValues()->GetValue(I);
            if (Value < ScaleMinimum || Value > ScaleMaximum) continue;
            const Integer P = CalcPosValue(Value);
            // A pixel gets at most one tick, however many points share it.
            const bool HadTick =
                std::find(TickPositions.begin(), TickPositions.end(), P) != TickPositions.end();
            if (!FTickOnLabelsOnly && !HadTick) TickPositions.push_back(P);
            if (!GetLabels()) continue;
            Integer Lines = 0;
            const Integer W = FParentChart->MultiLineTextWidth(Text, Lines);
            const Integer Size = MeasureWidth ? W : C->GetFontHeight() * Lines;
            bool Fits;
            Integer Half;
            // The first label of each series and any label with separation 0 always fit. Otherwise
            // Half grows by the separation percent: Size 40 and separation 50 give Half 40. With
            // the last label at L 100 and H 40, P 170 is skipped (140 > 130) but P 180 fits.
            if (FLabelsSeparation == 0 || !Drawn) {
                Fits = true;
                Half = Size / 2;
            } else {
                Half = (Size + static_cast<Integer>(std::trunc(Size * 0.02 * FLabelsSeparation))) / 2;
                Fits = P >= L ? L + H <= P - Half : P + Half <= L - H;
            }
            if (!Fits) continue;
            Drawn = true;
            L = P;
            H = Half;
            bool Taken = false;
            // Overlap is checked only within a series. Across series, a label whose pixel is
            // already used by a stored item is dropped instead.
            for (Integer K = 0; K < FItems->Count() && !Taken; ++K) Taken = FItems->Get(K)->Position == P;
            if (!Taken || FLabelsBehind) AddLabel(P, Text, nullptr, Value);
        }
    }
}

void TChartAxis::SeriesTitleLabels() {
    if (FParentChart->CountActiveSeries() == 0) return;
    const Integer From = static_cast<Integer>(std::trunc(ScaleMinimum));
    const Integer To = static_cast<Integer>(std::trunc(ScaleMaximum));
    for (Integer I = From; I <= To && I - From < LabelLimit(this); ++I) {
        const Double V = ScaleMaximum - I - 0.5;
        const Integer P = CalcYPosValue(V);
        if (!FTickOnLabelsOnly) TickPositions.push_back(P);
        if (!GetLabels()) continue;
        String Text = FParentChart->SeriesTitleLegend(I);
        // There is no single series for a title label, so the handler receives null.
        if (FParentChart->OnGetAxisLabel) FParentChart->OnGetAxisLabel(this, nullptr, I, Text);
        AddLabel(P, Text, nullptr, V);
    }
}

// ---- Ticks -------------------------------------------------------------------------------------

void TChartAxis::DrawTicksSet(TChartPen* APen, Integer Offset, Integer Length) {
    // The signs of Offset and Length pick the side of the axis, as the outer and inner calls in
    // Draw show.
    if (!APen->Visible() || TickPositions.empty()) return;
    TCanvas3D* C = ChartCanvas();
    C->AssignVisiblePen(APen);
    const bool In3D = Is3D(FParentChart);
    if (IsDepthAxis) {
        const Integer Y = DepthAxisPos();
        Integer X0 = InflateAxisPos(AxisPos, Offset);
        // On the near side the ticks start past the wall thickness.
        if (!FOtherSide) X0 = InflateAxisPos(X0, WallSize);
        const Integer X1 = InflateAxisPos(X0, Length);
        // Depth-axis ticks lie at one fixed Y, with each tick position used as the depth.
        for (Integer P : TickPositions) Line3D(C, In3D, X0, Y, X1, Y, P);
        return;
    }
    Integer A0 = InflateAxisPos(AxisPos, Offset);
    if (!FOtherSide) A0 = InflateAxisPos(A0, WallSize);
    const Integer A1 = InflateAxisPos(A0, Length);
    // Positions kept only for the minor grid beyond the first and last label get no tick.
    const Integer Lo = std::min(StartPixel, EndPixel), Hi = std::max(StartPixel, EndPixel);
    for (Integer P : TickPositions) {
        if (P < Lo || P > Hi) continue;
        if (FHorizontal)
            Line3D(C, In3D, P, A0, P, A1, DepthPixel);
        else
            Line3D(C, In3D, A0, P, A1, P, DepthPixel);
    }
}

void TChartAxis::DrawMinorTicksGrid(bool IsGrid) {
    TChartPen* APen = IsGrid ? static_cast<TChartPen*>(FMinorGrid) : static_cast<TChartPen*>(FMinorTicks);
    // With no recorded ticks, or fewer than one minor tick per gap, nothing is drawn.
    if (!APen->Visible() || TickPositions.empty() || FMinorTickCount < 1) return;
    TCanvas3D* C = ChartCanvas();
    C->AssignVisiblePen(APen);
    const bool In3D = Is3D(FParentChart);
    // Minor ticks always use the outer side, one pixel from the axis, past the wall on the near
    // side.
    Integer A0 = InflateAxisPos(AxisPos, 1);
    if (!FOtherSide) A0 = InflateAxisPos(A0, WallSize);
    const Integer A1 = InflateAxisPos(A0, FMinorTickLength);
    const Integer Lo = std::min(StartPixel, EndPixel);
    const Integer Hi = std::max(StartPixel, EndPixel);
    auto Mark = [&](Integer P) {
        // Marks exactly on StartPixel or EndPixel, and any beyond them, are dropped.
        if (!(P > Lo && P < Hi)) return;
        if (IsGrid) {
            DrawGridLine(P);
        } else if (IsDepthAxis) {
            const Integer Y = DepthAxisPos();
            Line3D(C, In3D, A0, Y, A1, Y, P);
        } else if (FHorizontal) {
            Line3D(C, In3D, P, A0, P, A1, DepthPixel);
        } else {
            Line3D(C, In3D, A0, P, A1, P, DepthPixel);
        }
    };
    const Integer N = FMinorTickCount;
    const size_t Count = TickPositions.size();
    // Each gap between neighbouring ticks gets N evenly spaced marks. The first gap's spacing is
    // also repeated before the first tick and after the last: ticks at 100 and 140 with N 3 give
    // 110, 120 and 130, plus 90, 80 and 70 before the first tick.
    if (!FLogarithmic) {
        if (Count < 2) return;
        const long double G = (TickPositions[1] - TickPositions[0]) / static_cast<long double>(N + 1);
        for (Integer K = 1; K <= N; ++K) {
            Mark(TickPositions[0] - static_cast<Integer>(std::nearbyint(K * G)));
            Mark(TickPositions[Count - 1] + static_cast<Integer>(std::nearbyint(K * G)));
        }
        for (size_t I = 0; I + 1 < Count; ++I) {
            const long double D = (TickPositions[I + 1] - TickPositions[I]) / static_cast<long double>(N + 1);
            for (Integer K = 1; K <= N; ++K)
                Mark(static_cast<Integer>(std::nearbyint(TickPositions[I] + K * D)));
        }
        return;
    }
    // Ticks are turned back into values, with one power below the last added. Between each value V
    // and V times the base, N evenly spaced values are marked: base 10, V 10, N 4 gives 28, 46, 64
    // and 82.
    std::vector<Double> Values;
    for (Integer P : TickPositions) Values.push_back(CalcPosPoint(P));
    Values.push_back(CalcPosPoint(TickPositions.back()) / FLogarithmicBase);
    std::vector<Double> Done;
    for (Double V : Values) {
        // Non-positive values and values already handled are skipped.
        if (!(V > 0) || std::find(Done.begin(), Done.end(), V) != Done.end()) continue;
        Done.push_back(V);
        for (Integer K = 1; K <= N; ++K) {
            const Double X = V + K * (V * FLogarithmicBase - V) / (N + 1);
            if (X >= ScaleMinimum && X <= ScaleMaximum) Mark(CalcPosValue(X));
        }
    }
}

// ---- Grid --------------------------------------------------------------------------------------

void TChartAxis::DrawGrids(Integer Count) {
    // The handler runs before the visibility test, so it is called even when the grid is hidden.
    if (OnDrawGrids) OnDrawGrids(this);
    if (!FGrid->Visible()) return;
    TCanvas3D* C = ChartCanvas();
    C->BeginEntity("Grid", nullptr);
    C->SetBackMode(cbmTransparent);
    C->Brush->SetStyle(bsClear);
    // A default grid colour is drawn as gray.
    if (FGrid->GetColor() == clDefault)
        C->AssignVisiblePenColor(FGrid, clGray);
    else
        C->AssignVisiblePen(FGrid);
    // A DrawEvery below 1 counts as 1. Only every Every-th tick gets a line.
    const Integer Every = std::max(FGrid->GetDrawEvery(), 1);
    Count = std::min<Integer>(Count, static_cast<Integer>(TickPositions.size()));
    // Centred grids draw halfway between neighbouring ticks, starting from the second: ticks 100,
    // 140 and 180 give lines at 120 and 160.
    if (!FGrid->GetCentered()) {
        for (Integer I = 0; I < Count; ++I)
            if (I % Every == 0) DrawGridLine(TickPositions[I]);
    } else {
        for (Integer I = 1; I < Count; ++I)
            if (I % Every == 0)
                DrawGridLine(static_cast<Integer>(
                    std::nearbyint((TickPositions[I - 1] + TickPositions[I]) * 0.5)));
    }
    C->EndEntity();
}

void TChartAxis::DrawGridLine(Integer P) {
    // The line must lie strictly between StartPixel and EndPixel, in either order.
    if (!(P > StartPixel && P < EndPixel) && !(P > EndPixel && P < StartPixel)) return;
    TCanvas3D* C = ChartCanvas();
    const TRect R = FParentChart->ChartRect;
    const Integer D = FParentChart->Width3D;
    // A depth-axis grid line runs up the left wall and across the floor at depth P.
    if (IsDepthAxis) {
        C->VertLine3D(R.Left, R.Top, R.Bottom, P);
        C->HorizLine3D(R.Left, R.Right, R.Bottom, P);
        return;
    }
    if (!Is3D(FParentChart)) {
        Integer E0, E1;
        // In flat view the line spans the partner axis's own range when one is used, else the
        // chart rectangle.
        if (UsePartnerAxis && FPartnerAxis != nullptr) {
            E0 = FPartnerAxis->CalcPosValue(FPartnerAxis->GetMinimum());
            E1 = FPartnerAxis->CalcPosValue(FPartnerAxis->GetMaximum());
        } else if (FHorizontal) {
            E0 = R.Bottom;
            E1 = R.Top + 1;
        } else {
            E0 = R.Left + 1;
            E1 = R.Right;
        }
        if (FHorizontal)
            C->Line(P, E0, P, E1);
        else
            C->Line(E0, P, E1, P);
        return;
    }
    // With axes in front, one line is drawn at depth 0.
    if (!FParentChart->GetAxisBehind()) {
        if (FHorizontal)
            C->VertLine3D(P, R.Top, R.Bottom, 0);
        else
            C->HorizLine3D(R.Left, R.Right, P, 0);
        return;
    }
    // The back-wall line sits at full depth D. The side line runs from ZPosition percent of D to
    // D: D 20 with ZPosition 50 runs from 10 to 20. It is omitted when that length is zero.
    if (!HideBackGrid) {
        if (FHorizontal)
            C->VertLine3D(P, R.Top, R.Bottom, D);
        else
            C->HorizLine3D(R.Left, R.Right, P, D);
    }
    if (!HideSideGrid) {
        const Integer Z0 = static_cast<Integer>(std::nearbyint(D * FGrid->GetZPosition() * 0.01));
        if (Z0 != D) {
            if (FHorizontal)
                C->ZLine3D(P, AxisPos, Z0, D);
            else
                C->ZLine3D(AxisPos, P, Z0, D);
        }
    }
}

// ---- Line and title ----------------------------------------------------------------------------

void TChartAxis::DrawLineSegment(Integer AStart, Integer AEnd) {
    TCanvas3D* C = ChartCanvas();
    const bool In3D = Is3D(FParentChart);
    if (IsDepthAxis) {
        // A depth axis has a line only in 3D. Its Y is the floor plus the bottom wall on the other
        // side, or the chart top, in both cases offset by DepthPixel.
        if (!In3D) return;
        const TRect R = FParentChart->ChartRect;
        const Integer Y = FOtherSide
                              ? R.Bottom + FParentChart->CalcWallSize(FParentChart->GetBottomAxis()) - DepthPixel
                              : R.Top - DepthPixel;
        C->ZLine3D(AxisPos, Y, AStart, AEnd);
        return;
    }
    Integer X0, Y0, X1, Y1;
    if (FHorizontal) {
        // On the near side, a horizontal line is extended by the left and right wall sizes to run
        // under both walls.
        if (!FOtherSide) {
            AStart -= FParentChart->CalcWallSize(FParentChart->GetLeftAxis());
            AEnd += FParentChart->CalcWallSize(FParentChart->GetRightAxis());
        }
        const Integer Y = FOtherSide ? AxisPos : AxisPos + WallSize;
        X0 = AStart;
        X1 = AEnd;
        Y0 = Y1 = Y;
    } else {
        // A vertical line is moved by the wall size and extended downward by the bottom wall.
        const Integer X = FOtherSide ? AxisPos + WallSize : AxisPos - WallSize;
        X0 = X1 = X;
        Y0 = AStart;
        Y1 = AEnd + FParentChart->CalcWallSize(FParentChart->GetBottomAxis());
    }
    // Flat view, or plain line mode, draws a single line. Otherwise a cylinder or cube is drawn, W
    // pixels around the line and W in depth either side of DepthPixel.
    if (!In3D || FAxis->GetLineMode() == lmLine) {
        Line3D(C, In3D, X0, Y0, X1, Y1, DepthPixel);
        return;
    }
    const Integer W = FAxis->GetWidth();
    const Integer Z0 = DepthPixel - W, Z1 = DepthPixel + W;
    if (FAxis->GetLineMode() == lmCylinder)
        C->Cylinder(!FHorizontal, std::min(X0, X1) - W, std::min(Y0, Y1) - W, std::max(X0, X1) + W,
                    std::max(Y0, Y1) + W, Z0, Z1, true);
    else
        C->Cube(std::min(X0, X1) - W, std::max(X0, X1) + W, std::min(Y0, Y1) - W, std::max(Y0, Y1) + W,
                Z0, Z1, true);
}

void TChartAxis::DrawTitle(Integer X, Integer Y) {
    TCanvas3D* C = ChartCanvas();
    C->BeginEntity("Title", nullptr);
    C->AssignFont(FTitle->GetFont());
    C->SetBackMode(cbmTransparent);
    C->Brush->SetStyle(bsClear);
    if (IsDepthAxis) {
        C->SetTextAlign(DepthAxisAlign());
        C->RotateLabel3D(X, Y, FParentChart->Width3D / 2, FTitle->Caption(), FTitle->GetAngle());
    } else {
        // The labels' exponent setting is turned off while the caption is drawn and restored
        // afterwards.
        const bool Saved = FLabelsExponent;
        FLabelsExponent = false;
        DrawAxisLabel(X, Y, FTitle->GetAngle(), FTitle->Caption(), FTitle, 0);
        FLabelsExponent = Saved;
    }
    C->EndEntity();
}

// ---- Drawing where the caller says -------------------------------------------------------------

void TChartAxis::CustomDrawStartEnd(Integer APosLabels, Integer APosTitle, Integer APosAxis,
                                    bool GridVisible, Integer AStartPos, Integer AEndPos) {
    // These positions stay in place after the call. Only the grid's visibility and OnChange are
    // put back.
    LabelsPos = APosLabels;
    TitlePos = APosTitle;
    AxisPos = APosAxis;
    StartPixel = AStartPos;
    EndPixel = AEndPos;
    RecalcSizeCenter();
    const TNotifyEvent SavedChange = FGrid->OnChange;
    const bool SavedVisible = FGrid->Visible();
    // OnChange is detached so that toggling the grid's visibility raises no change notification.
    FGrid->OnChange = nullptr;
    FGrid->SetVisible(GridVisible);
    // False keeps the AxisPos given here instead of recomputing it from the chart rectangle.
    Draw(false);
    FGrid->SetVisible(SavedVisible);
    FGrid->OnChange = SavedChange;
}

void TChartAxis::CustomDraw(Integer APosLabels, Integer APosTitle, Integer APosAxis, bool GridVisible) {
    // The positions are computed first, so StartPixel and EndPixel passed on reflect the chart.
    InternalCalcPositions();
    CustomDrawStartEnd(APosLabels, APosTitle, APosAxis, GridVisible, StartPixel, EndPixel);
}

void TChartAxis::CustomDrawMinMaxStartEnd(Integer APosLabels, Integer APosTitle, Integer APosAxis,
                                          bool GridVisible, Double AMinimum, Double AMaximum,
                                          Double AIncrement, Integer AStartPos, Integer AEndPos) {
    // The scale is fixed to the given extremes and increment for this one draw, then restored.
    const Double OldMin = FMinimum, OldMax = FMaximum, OldInc = FIncrement;
    const bool OldAuto = FAutomatic;
    FAutomatic = false;
    FMinimum = AMinimum;
    FMaximum = AMaximum;
    FIncrement = AIncrement;
    ScaleMaximum = FMaximum;
    ScaleMinimum = FMinimum;
    InternalCalcRange();
    CustomDrawStartEnd(APosLabels, APosTitle, APosAxis, GridVisible, AStartPos, AEndPos);
    FMinimum = OldMin;
    FMaximum = OldMax;
    FIncrement = OldInc;
    FAutomatic = OldAuto;
    // The scale is rebuilt from the restored FMinimum and FMaximum, not from the values it held
    // before the call.
    ScaleMaximum = FMaximum;
    ScaleMinimum = FMinimum;
    InternalCalcRange();
}

void TChartAxis::CustomDrawMinMax(Integer APosLabels, Integer APosTitle, Integer APosAxis,
                                  bool GridVisible, Double AMinimum, Double AMaximum, Double AIncrement) {
    // Uses the axis's current start and end pixels.
    CustomDrawMinMaxStartEnd(APosLabels, APosTitle, APosAxis, GridVisible, AMinimum, AMaximum,
                             AIncrement, StartPixel, EndPixel);
}

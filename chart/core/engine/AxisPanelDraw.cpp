// The axis panel's drawing pass: background, tools, titles and legend, depth rows, walls,
// axes, series in depth order and their marks, in the order the series types rely on.
#include "chart/core/engine/AxisPanel.h"
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// Marks drawn in a pass of their own after every series.
bool MarksOnTop(TChartSeries* S) {
    // True keeps the series' marks out of DrawSeries, so they are drawn in the second visit of
    // DrawAllSeries, after every series.
    return S->GetMarks()->GetOnTop();
}
} // namespace

// The whole pass runs with AutoRepaint false. Without full rotation the background is painted
// first and the projection is set after layout; with full rotation the projection comes first and
// the background is painted later.
void TCustomAxisPanel::InternalDraw(const TRect& UserRect) {
    const bool OldAutoRepaint = AutoRepaint;
    AutoRepaint = false;
    // Restored also when a series, axis or the canvas raises.
    struct Restore {
        TCustomAxisPanel* P;
        bool Value;
        ~Restore() { P->AutoRepaint = Value; }
    } RestoreAutoRepaint{this, OldAutoRepaint};

    TCanvas3D* C = Canvas();
    const bool Full = C->GetSupportsFullRotation();
    CalcInvertedRotation();
    if (!Full) PanelPaint(UserRect);
    BroadcastToolEvent(cteBeforeDraw);
    BroadcastAnimationEvent(cteBeforeDraw);
    DoOnBeforeDrawChart();
    for (Integer I = 0; I < SeriesCount(); ++I)
        if (GetSeries(I)->Active()) GetSeries(I)->DoBeforeDrawChart();
    // The projection uses ChartRect as it stands before this pass's layout. The background is
    // painted with ChartRect set to UserRect, then the old rectangle is put back for the layout
    // below.
    if (Full) {
        C->Projection(Width3D, ChartBounds, ChartRect);
        const TRect Saved = ChartRect;
        ChartRect = UserRect;
        PanelPaint(UserRect);
        ChartRect = Saved;
    }
    DrawTitlesAndLegend(true);
    // Layout runs in this order: depth rows, walls, axis rectangles (which shrink ChartRect),
    // series depth positions, then axis margins.
    CalcZOrders();
    CalcWallsRect();
    CalcAxisRects();
    for (Integer I = 0; I < SeriesCount(); ++I)
        if (GetSeries(I)->Active()) GetSeries(I)->CalcDepthPositions();
    for (Integer I = 0; I < GetAxes()->Count(); ++I)
        CalcAxisMargins(GetAxes()->Get(I));
    if (!Full) C->Projection(Width3D, ChartBounds, ChartRect);
    DrawAxesSeries();
    if (!Full) DrawTitlesAndLegend(false);
    if (GetZoom()->Active) DrawZoomRectangle();
    BroadcastToolEvent(cteAfterDraw);
    BroadcastAnimationEvent(cteAfterDraw);
    // Canvas state is reset before the user's OnAfterDraw.
    C->ResetState();
    DoOnAfterDraw();
}

void TCustomAxisPanel::CalcInvertedRotation() {
    TView3DOptions* O = View3DOptions();
    // True only in 3D: orthogonal views test the angle (100 gives true, 45 false), perspective
    // views the rotation (120 gives true, 345 false).
    InvertedRotation = View3D() && (O->GetOrthogonal() ? O->GetOrthoAngle() > 90
                                                         : O->GetRotation() < 180);
}

void TCustomAxisPanel::CalcZOrders() {
    // Stays 0 without z-ordering or in 2D; otherwise it is set to -1 before each active,
    // non-internal series computes its row.
    HighestZOrder = 0;
    const bool Apply = UseZOrder && View3D();
    if (Apply) {
        HighestZOrder = -1;
        for (Integer I = 0; I < SeriesCount(); ++I) {
            TChartSeries* S = GetSeries(I);
            if (S->Active() && !S->InternalUse) S->CalcZOrder();
        }
    }
    // Rows count from the back unless the depth axis is inverted: HighestZOrder 2 gives row 0 an
    // IZOrder of 2 and row 2 an IZOrder of 0, and without z-ordering every such series gets 0.
    // With the axis inverted, IZOrder is left as it is.
    if (!GetDepthAxis()->GetInverted())
        for (Integer I = 0; I < SeriesCount(); ++I) {
            TChartSeries* S = GetSeries(I);
            if (S->Active() && !S->InternalUse)
                S->IZOrder = Apply ? HighestZOrder - S->GetZOrder() : 0;
        }
}

void TCustomAxisPanel::CalcSize3DWalls() {
    if (!View3D()) {
        SeriesWidth3D = SeriesHeight3D = Width3D = Height3D = 0;
        return;
    }
    // Number of depth rows; a HighestZOrder still at -1 gives max(1, 0) = 1.
    const Integer N = UseZOrder ? std::max(1, HighestZOrder + 1) : 1;
    TView3DOptions* O = View3DOptions();
    // The percent is read in thousandths and doubled in perspective: 15 gives 0.015 or 0.03, so a
    // ChartWidth of 600 gives a width of 9 or 18.
    Double P = FChart3DPercent * 0.001;
    if (!O->GetOrthogonal()) P *= 2;
    SeriesWidth3D = static_cast<Integer>(std::nearbyint(ChartWidth * P));
    const Double R = O->CalcOrthoRatio();
    // A ratio above 1 shrinks the width: R 2 on width 9 gives nearbyint(4.5) = 4 under default
    // ties-to-even rounding, and then a height of 8.
    if (R > 1) SeriesWidth3D = static_cast<Integer>(std::nearbyint(SeriesWidth3D / R));
    SeriesHeight3D = static_cast<Integer>(std::nearbyint(SeriesWidth3D * R));
    // Each row adds its depth: width 9 with three rows gives a Width3D of 27.
    Height3D = SeriesHeight3D * N;
    Width3D = SeriesWidth3D * N;
}

bool TCustomAxisPanel::CalcIsAxisVisible(TChartAxis* Axis) {
    // Depth axes follow View3D alone. Other axes need an associated active series, and the default
    // of true keeps an axis visible when no series is active.
    return FAxisVisible && Axis->GetVisible() &&
           (Axis->IsDepthAxis ? View3D() : HasActiveSeries(Axis, true));
}

bool TCustomAxisPanel::IsAxisVisible(TChartAxis* Axis) const {
    return Axis->IsShown;
}

// Default is returned only when no series is active. Otherwise the walk stops at the first active
// series associated with Axis (true) or at the first active one with no axes (false), and gives
// false if neither comes: an unassociated A followed by an axis-less B gives false.
bool TCustomAxisPanel::HasActiveSeries(TChartAxis* Axis, bool Default) {
    bool Result = Default;
    for (Integer I = 0; I < SeriesCount(); ++I) {
        TChartSeries* S = GetSeries(I);
        if (!S->Active()) continue;
        if (!S->UseAxis()) return false;
        Result = S->AssociatedToAxis(Axis);
        if (Result) break;
    }
    return Result;
}

void TCustomAxisPanel::CalcAxisRects() {
    TChartAxes* A = GetAxes();
    for (Integer I = 0; I < A->Count(); ++I) {
        TChartAxis* Axis = A->Get(I);
        Axis->IsShown = CalcIsAxisVisible(Axis);
        Axis->AdjustMaxMin();
    }
    for (Integer I = 0; I < A->Count(); ++I)
        A->Get(I)->InternalCalcPositions();
    TRect R = ChartRect;
    // Each shown axis takes its space from a copy of what is left; R becomes the overlap, or stays
    // as it is when there is none. The flag is true for the first five axes in the list.
    for (Integer I = 0; I < A->Count(); ++I) {
        TChartAxis* Axis = A->Get(I);
        if (!Axis->IsShown) continue;
        TRect T = R;
        Axis->CalcRect(T, I < 5);
        TRect X;
        if (IntersectRect(X, T, R)) R = X;
    }
    ChartRect = R;
    // Positions are computed again, now against the shrunk rectangle.
    ReCalcWidthHeight();
    for (Integer I = 0; I < A->Count(); ++I)
        A->Get(I)->InternalCalcPositions();
}

void TCustomAxisPanel::CalcAxisMargins(TChartAxis* Axis) {
    TRect M{0, 0, 0, 0};
    const bool Horiz = Axis->GetHorizontal();
    const Integer MinOff = Axis->GetMinimumOffset();
    const Integer MaxOff = Axis->GetMaximumOffset();
    // Each side takes the largest margin of any active associated series, but only where that
    // side's offset is zero and its bound is automatic. Vertical margins come back as top, then
    // bottom.
    for (Integer I = 0; I < SeriesCount(); ++I) {
        TChartSeries* S = GetSeries(I);
        if (!S->Active() || !S->AssociatedToAxis(Axis)) continue;
        Integer A = 0, B = 0;
        if (Horiz) {
            S->CalcHorizMargins(A, B);
            if (MinOff == 0 && Axis->GetAutomaticMinimum()) M.Left = std::max(M.Left, A);
            if (MaxOff == 0 && Axis->GetAutomaticMaximum()) M.Right = std::max(M.Right, B);
        } else {
            S->CalcVerticalMargins(A, B);
            if (MinOff == 0 && Axis->GetAutomaticMinimum()) M.Bottom = std::max(M.Bottom, B);
            if (MaxOff == 0 && Axis->GetAutomaticMaximum()) M.Top = std::max(M.Top, A);
        }
    }
    const bool Offsets = MinOff != 0 || MaxOff != 0;
    // Offsets go to their own side, swapped when inverted: a horizontal axis with MinOff 10 and
    // MaxOff 0 adds 10 to Left (Right if inverted) and 0 to the other side, which keeps its series
    // margin.
    if (Offsets) {
        // Offsets of any size a layout holds: the sum stays within 32 bits.
        const auto Add = [](Integer& Margin, Integer Offset) {
            Margin = static_cast<Integer>(
                std::clamp<Int64>(Int64(Margin) + Offset, INT32_MIN, INT32_MAX));
        };
        const bool Inv = Axis->GetInverted();
        if (Horiz) {
            Add(Inv ? M.Right : M.Left, MinOff);
            Add(Inv ? M.Left : M.Right, MaxOff);
        } else {
            Add(Inv ? M.Top : M.Bottom, MinOff);
            Add(Inv ? M.Bottom : M.Top, MaxOff);
        }
    }
    Axis->AdjustMaxMinRect(M);
    Axis->CalcRoundScales();
    // The labels stand beside the line and its ticks, as the axis' own placement puts them,
    // measured from where the line stands on the final chart rectangle (the same place the
    // drawing gives it), so that the first paint needs nothing from an earlier one.
    if (Offsets && Axis->GetLabels()) {
        Axis->AxisPos = Axis->ApplyPosition(Axis->GetRectangleEdge(ChartRect), ChartRect);
        Axis->LabelsPos = Axis->InflateAxisPos(Axis->AxisPos, Axis->SizeTickAxis());
    }
}

bool TCustomAxisPanel::DrawBackWallAfter(Integer Z) {
    TCanvas3D* C = Canvas();
    // Always false under full rotation. Otherwise ChartRect's corners at depth Z go to ZelCull,
    // and in DrawAxes a true result for Z 0 keeps the bottom axis out of this pass.
    if (C->GetSupportsFullRotation()) return false;
    TPoint P[4];
    C->FourPointsFromRect(ChartRect, Z, P);
    return !ZelCull(P[0], P[1], P[2]);
}

void TCustomAxisPanel::DrawAxes() {
    // When off, neither OnBeforeDrawAxes nor the entity happens.
    if (!FAxisVisible) return;
    TCanvas3D* C = Canvas();
    C->BeginEntity("Axes", nullptr);
    DoOnBeforeDrawAxes();
    TChartAxes* A = GetAxes();
    for (Integer I = 0; I < A->Count(); ++I) {
        TChartAxis* Axis = A->Get(I);
        if (!Axis->IsShown) continue;
        if (Axis == BottomAxis() && DrawBackWallAfter(0)) continue;
        Axis->Draw(true);
    }
    C->EndEntity();
}

void TCustomAxisPanel::DrawAxesSeries() {
    DrawWalls();
    // Walls come first. Axes are drawn before the series with FAxisBehind and after them
    // otherwise, and the before-axes events always fire just before DrawAxes, even if it then
    // returns at once.
    if (FAxisBehind) {
        BroadcastToolEvent(cteBeforeDrawAxes);
        BroadcastAnimationEvent(cteBeforeDrawAxes);
        DrawAxes();
    }
    BroadcastToolEvent(cteBeforeDrawSeries);
    BroadcastAnimationEvent(cteBeforeDrawSeries);
    DoOnBeforeDrawSeries();
    DrawAllSeries();
    BroadcastToolEvent(cteAfterDrawSeries);
    BroadcastAnimationEvent(cteAfterDrawSeries);
    if (!FAxisBehind) {
        BroadcastToolEvent(cteBeforeDrawAxes);
        BroadcastAnimationEvent(cteBeforeDrawAxes);
        DrawAxes();
    }
}

// ---- Series pass -------------------------------------------------------------------------------

void TCustomAxisPanel::ClipSeries() {
    if (!CanClip()) return;
    // The clip is ChartRect grown by one pixel above and below, from depth 0 to Width3D; FClipped
    // tells UnClipSeries there is a clip to remove.
    TRect R = ChartRect;
    --R.Top;
    ++R.Bottom;
    Canvas()->ClipCube(R, 0, Width3D);
    FClipped = true;
}

void TCustomAxisPanel::UnClipSeries() {
    if (!FClipped) return;
    Canvas()->UnClipRectangle();
    FClipped = false;
}

void TCustomAxisPanel::DrawSeriesMarks(TChartSeries* S) {
    TSeriesMarks* M = S->GetMarks();
    // Nothing is drawn for an empty series or hidden marks, and clipping happens only when the
    // marks ask for it.
    if (S->Count() == 0 || !M->GetVisible()) return;
    const bool Clip = M->GetClip();
    if (Clip) ClipSeries();
    TCanvas3D* C = Canvas();
    C->BeginEntity("Marks", nullptr);
    S->DrawMarks();
    C->EndEntity();
    if (Clip) UnClipSeries();
}

void TCustomAxisPanel::DrawAllSeries() {
    TCanvas3D* C = Canvas();
    C->BeginEntity("Series", nullptr);
    const Integer N = SeriesCount();
    if (N > 0) {
        // Both passes use one order: list order under full rotation or when the first series asks
        // for it, otherwise last to first.
        const bool Ascending = C->GetSupportsFullRotation() || GetSeries(0)->DrawSeriesAscending();
        auto Visit = [&](auto&& Fn) {
            if (Ascending)
                for (Integer I = 0; I < N; ++I)
                    Fn(GetSeries(I));
            else
                for (Integer I = N - 1; I >= 0; --I)
                    Fn(GetSeries(I));
        };
        Visit([this](TChartSeries* S) {
            if (S->Active()) DrawSeries(S);
        });
        Visit([this](TChartSeries* S) {
            if (S->Active() && MarksOnTop(S)) {
                // Cleared so that the UnClipSeries in DrawSeriesMarks removes only a clip that its
                // own ClipSeries set.
                FClipped = false;
                DrawSeriesMarks(S);
            }
        });
    }
    C->EndEntity();
}

void TCustomAxisPanel::DrawSeries(TChartSeries* S) {
    FClipped = false;
    TCanvas3D* C = Canvas();
    // Series in 2D, under full rotation, or with MoreSameZOrder false take the single-series path
    // at the end.
    if (!C->GetSupportsFullRotation() && View3D() && S->MoreSameZOrder()) {
        // Series sharing a depth row are drawn together by the first of them, point by point.
        if (!S->FirstInZOrder()) return;
        const Integer Z = S->GetZOrder();
        const Integer From = FSeriesList->IndexOf(S);
        const Integer N = SeriesCount();
        auto Member = [&](TChartSeries* T) { return T->Active() && T->GetZOrder() == Z; };
        Integer First = -1, Last = -1;
        // Members are active series from S onward in row Z. First..Last spans their visible
        // ranges: A at 2..5 and B at 0..3 give 0..5. Every member's before-values hook runs
        // whether it has visible values or not, and one clip serves them all.
        for (Integer I = From; I < N; ++I) {
            TChartSeries* T = GetSeries(I);
            if (!Member(T)) continue;
            T->CalcFirstLastVisibleIndex();
            if (T->FirstValueIndex != -1) {
                First = First == -1 ? T->FirstValueIndex : std::min(First, T->FirstValueIndex);
                Last = std::max(Last, T->LastValueIndex);
            }
            T->DoBeforeDrawValues();
            if (FClipPoints && !FClipped) ClipSeries();
        }
        if (First != -1) {
            auto DrawIndex = [&](Integer V) {
                // Members for point V are drawn forward when S lacks point V or asks for it; an
                // empty SortDrawSeries result means list order starting from From.
                const bool Forward = S->Count() <= V || S->DrawSeriesForward(V);
                const std::vector<Integer> Order = S->SortDrawSeries(From, N, V);
                auto DrawMember = [&](Integer Pos) {
                    // Out-of-range positions, non-members, and members with V points or fewer are
                    // skipped; a hook, when set, replaces DrawValue.
                    if (Pos < 0 || Pos >= N) return;
                    TChartSeries* T = GetSeries(Pos);
                    if (Member(T) && T->Count() > V) {
                        if (SeriesDrawValueHook)
                            SeriesDrawValueHook(T, V);
                        else
                            T->DrawValue(V);
                    }
                };
                if (!Order.empty()) {
                    if (Forward)
                        for (Integer P : Order)
                            DrawMember(P);
                    else
                        for (auto It = Order.rbegin(); It != Order.rend(); ++It)
                            DrawMember(*It);
                } else if (Forward) {
                    for (Integer P = From; P < N; ++P)
                        DrawMember(P);
                } else {
                    for (Integer P = N - 1; P >= From; --P)
                        DrawMember(P);
                }
            };
            // Points follow SortDrawPoints when it returns any, else First..Last, reversed when
            // DrawValuesForward is false.
            const std::vector<Integer> Order = S->SortDrawPoints(First, Last, false);
            const bool Forward = S->DrawValuesForward();
            if (!Order.empty()) {
                if (Forward)
                    for (Integer V : Order)
                        DrawIndex(V);
                else
                    for (auto It = Order.rbegin(); It != Order.rend(); ++It)
                        DrawIndex(*It);
            } else if (Forward) {
                for (Integer V = First; V <= Last; ++V)
                    DrawIndex(V);
            } else {
                for (Integer V = Last; V >= First; --V)
                    DrawIndex(V);
            }
        }
        // The clip is removed before marks; members with no visible value get neither marks nor
        // the after-values hook.
        UnClipSeries();
        for (Integer I = From; I < N; ++I) {
            TChartSeries* T = GetSeries(I);
            if (!Member(T) || T->FirstValueIndex == -1) continue;
            if (!MarksOnTop(T)) DrawSeriesMarks(T);
            T->DoAfterDrawValues();
        }
        return;
    }
    S->CalcFirstLastVisibleIndex();
    // With nothing visible there are no hooks, values or marks.
    if (S->FirstValueIndex == -1) return;
    S->DoBeforeDrawValues();
    // Points are clipped only for series that use axes.
    if (S->UseAxis() && FClipPoints) ClipSeries();
    S->DrawAllValues();
    UnClipSeries();
    // DrawSeriesMarks sets its own clip again when the marks ask for it.
    if (!MarksOnTop(S)) DrawSeriesMarks(S);
    S->DoAfterDrawValues();
}

// ---- Events ------------------------------------------------------------------------------------

void TCustomAxisPanel::DoOnAfterDraw() {
    // Each of these events fires only when a handler is assigned, with the panel as sender.
    if (OnAfterDraw) OnAfterDraw(this);
}

void TCustomAxisPanel::DoOnBeforeDrawAxes() {
    if (OnBeforeDrawAxes) OnBeforeDrawAxes(this);
}

void TCustomAxisPanel::DoOnBeforeDrawChart() {
    if (OnBeforeDrawChart) OnBeforeDrawChart(this);
}

void TCustomAxisPanel::DoOnBeforeDrawSeries() {
    if (OnBeforeDrawSeries) OnBeforeDrawSeries(this);
}

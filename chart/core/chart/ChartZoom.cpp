// Zoom by rubber band, by rectangle and by percent, with animation and history; scrolling by
// mouse drag and wheel; undo.
#include "chart/core/Chart.h"

#include <cmath>

namespace {

// The value at a pixel of the axis; false while the axis has no mapping yet or the value is
// not a number.
bool AxisValueAt(TChartAxis* A, Integer Pixel, Double& Value) {
    if (A == nullptr || A->PointFunc == nullptr) return false;
    Value = A->CalcPosPoint(Pixel);
    return std::isfinite(Value);
}

// Non-finite bounds are ignored, so a failed conversion leaves the axis range as it was.
void SetRange(TChartAxis* A, Double Min, Double Max) {
    if (A == nullptr || !std::isfinite(Min) || !std::isfinite(Max)) return;
    A->SetMinMax(Min, Max);
}

} // namespace

// ---- Rubber band and scroll drag ---------------------------------------------------------------

void TCustomChart::RubberBand(Integer X, Integer Y) {
    // A vertical-only zoom pins X to ChartRect.Right, and a horizontal-only one pins Y to
    // ChartRect.Bottom.
    TZelZoom* Z = GetZoom();
    if (Z->Direction == tzdVertical) X = ChartRect.Right;
    if (Z->Direction == tzdHorizontal) Y = ChartRect.Bottom;
    // An unchanged corner returns before any drawing.
    if (X == Z->X1 && Y == Z->Y1) return;
    // The band is drawn once before the corner moves and once after, so the old band is drawn over
    // and the new one shown.
    DrawZoomRectangle();
    if (Z->KeepAspectRatio) {
        // The height is held at 1 or more, so the ratio never divides by zero; a 400 by 200 chart
        // gives Ratio 2.
        const Double Ratio =
            Double(ChartRect.Right - ChartRect.Left) / std::max(ChartRect.Bottom - ChartRect.Top, 1);
        // The larger move since the last corner decides. With Ratio 2, X0 = Y0 = 10, old corner
        // (20,20) and mouse (30,60), Y moved more. So X1 = 10 + 100 = 110, then Y1 = 10 + 50 = 60.
        if (std::abs(Y - Z->Y1) > std::abs(X - Z->X1)) {
            Z->X1 = Z->X0 + static_cast<Integer>(Round((Y - Z->Y0) * Ratio));
            Z->Y1 = Z->Y0 + static_cast<Integer>(Round((Z->X1 - Z->X0) / Ratio));
        } else {
            Z->Y1 = Z->Y0 + static_cast<Integer>(Round((X - Z->X0) / Ratio));
            Z->X1 = Z->X0 + static_cast<Integer>(Round((Z->Y1 - Z->Y0) * Ratio));
        }
    } else {
        Z->X1 = X;
        Z->Y1 = Y;
    }
    DrawZoomRectangle();
}

// Returns true when the pointer moved and panning allows this direction, even if no axis could
// move; otherwise false.
bool TCustomChart::ScrollDirection(bool Horizontal, Integer New, Integer Old) {
    if (New == Old) return false;
    const TPanningMode Mode = GetAllowPanning();
    if (Mode != pmBoth && Mode != (Horizontal ? pmHorizontal : pmVertical)) return false;
    TChartAxes* Axes = GetAxes();
    for (Integer I = 0; I < Axes->Count(); ++I) {
        TChartAxis* A = Axes->Get(I);
        // Depth axes, axes of the other orientation and axes without a mapping at either pixel are
        // skipped.
        if (A->IsDepthAxis || A->Horizontal() != Horizontal) continue;
        Double VOld, VNew;
        if (!AxisValueAt(A, Old, VOld) || !AxisValueAt(A, New, VNew)) continue;
        // D is the old value minus the new one, so the range moves against the drag and the data
        // follows the pointer. On a 0 to 100 bottom axis over 500 pixels, dragging 50 pixels right
        // gives D = -10 and a range of -10 to 90.
        const Double D = VOld - VNew;
        // With a zero offset, the current scale bounds are the base; otherwise GetMinimum and
        // GetMaximum are.
        Double NewMin = (A->GetMinimumOffset() == 0 ? A->ScaleMinimum : A->GetMinimum()) + D;
        Double NewMax = (A->GetMaximumOffset() == 0 ? A->ScaleMaximum : A->GetMaximum()) + D;
        bool Allow = true;
        // The handler sees the proposed range, which is applied only when Allow is still true
        // afterwards.
        if (OnAllowScroll.Assigned()) OnAllowScroll(A, NewMin, NewMax, Allow);
        if (Allow) SetRange(A, NewMin, NewMax);
    }
    return true;
}

void TCustomChart::ScrollDrag(Integer X, Integer Y) {
    TZelPanning* P = GetPanning();
    // With InsideBounds set, leaving ChartRect ends panning at once.
    if (P->InsideBounds && !PtInRect(ChartRect, TPoint{X, Y})) {
        P->Active = false;
        return;
    }
    if (X == P->X1 && Y == P->Y1) return;
    // The scales are saved once, before the first change, so UndoZoom can return to them.
    if (ScalesUnchanged) {
        SavedScales = SaveScales();
        ScalesUnchanged = false;
    }
    // Both directions are measured against the old X1 and Y1, which are updated only afterwards.
    const bool H = ScrollDirection(true, X, P->X1);
    const bool V = ScrollDirection(false, Y, P->Y1);
    P->X1 = X;
    P->Y1 = Y;
    // OnScroll and a repaint follow only when a direction moved.
    if (H || V) {
        if (OnScroll.Assigned()) OnScroll(this);
        Invalidate();
    }
}

void TCustomChart::EndDrags(TMouseButton Button, Integer X, Integer Y) {
    TZelZoom* Z = GetZoom();
    // Only the button that started the zoom ends it.
    if (Z->Active && Button == Z->MouseButton) {
        Z->Active = false;
        // The band is drawn a last time, and the pen mode goes back to pmCopy.
        DrawZoomRectangle();
        Canvas()->Pen->SetMode(pmCopy);
        // Only zoomed directions take the release point; a fixed direction keeps its pinned
        // corner.
        if (Z->Direction != tzdVertical) Z->X1 = X;
        if (Z->Direction != tzdHorizontal) Z->Y1 = Y;
        // Strictly more than MinimumPixels along every zoomed direction.
        if ((Z->Direction == tzdVertical || std::abs(Z->X1 - Z->X0) > Z->MinimumPixels) &&
            (Z->Direction == tzdHorizontal || std::abs(Z->Y1 - Z->Y0) > Z->MinimumPixels)) {
            // Forward means rightwards, or downwards for a vertical-only zoom. A backward drag
            // undoes the zoom unless UpLeftZooms is set. With MinimumPixels 16, a 16-pixel drag
            // does nothing and a 17-pixel rightward drag zooms.
            const bool Forward =
                Z->Direction == tzdVertical ? Z->Y1 > Z->Y0 : Z->X1 > Z->X0;
            if (Z->UpLeftZooms || Forward)
                CalcZoomPoints();
            else
                UndoZoom();
            Invalidate();
        }
    }
    TZelPanning* P = GetPanning();
    if (P->Active) {
        P->Active = false;
        // Mouse capture is released only when panning was not limited to the chart rectangle.
        if (!P->InsideBounds) SetMouseCapture(false);
    }
}

// ---- Zoom --------------------------------------------------------------------------------------

void TCustomChart::ZoomRect(const TRect& Rect) {
    // Takes the same path as a mouse zoom, including the history snapshot.
    TZelZoom* Z = GetZoom();
    Z->X0 = Rect.Left;
    Z->Y0 = Rect.Top;
    Z->X1 = Rect.Right;
    Z->Y1 = Rect.Bottom;
    CalcZoomPoints();
}

void TCustomChart::CalcZoomPoints() {
    TZelZoom* Z = GetZoom();
    Z->Check();
    Double T[8];
    // Axes without a mapping keep their ranges.
    auto Range = [&](TChartAxis* A, Integer P0, Integer P1, Double& Min, Double& Max) {
        if (!AxisValueAt(A, P0, Min) || !AxisValueAt(A, P1, Max)) {
            Min = A->GetMinimum();
            Max = A->GetMaximum();
        }
    };
    Range(GetTopAxis(), Z->X0, Z->X1, T[0], T[1]);
    Range(GetBottomAxis(), Z->X0, Z->X1, T[2], T[3]);
    // Vertical axes read Y1 as their minimum pixel and Y0 as their maximum, as screen Y grows
    // downward.
    Range(GetLeftAxis(), Z->Y1, Z->Y0, T[4], T[5]);
    Range(GetRightAxis(), Z->Y1, Z->Y0, T[6], T[7]);
    DoZoom(T[0], T[1], T[2], T[3], T[4], T[5], T[6], T[7]);
    // The snapshot is taken after the new ranges are set, so the last snapshot always holds the
    // current state.
    if (Z->GetHistory()) AddZoomSnapshot();
}

void TCustomChart::DoZoom(Double TopMin, Double TopMax, Double BottomMin, Double BottomMax,
                          Double LeftMin, Double LeftMax, Double RightMin, Double RightMax) {
    if (ScalesUnchanged) {
        SavedScales = SaveScales();
        ScalesUnchanged = false;
    }
    TZelZoom* Z = GetZoom();
    // A horizontal-only zoom leaves the vertical axes alone, and the reverse.
    const bool Vert = Z->Direction != tzdHorizontal;
    const bool Horiz = Z->Direction != tzdVertical;
    if (Z->Animated) {
        // Each step moves each bound by 1/AnimatedZoomFactor of the gap left from the axis's
        // current bounds, and Refresh shows it. With factor 3, a minimum going from 0 to 30 passes
        // 10 and 16.67. The final SetRange below then lands exactly on 30.
        auto Step = [](TChartAxis* A, Double Min, Double Max) {
            SetRange(A, A->GetMinimum() + (Min - A->GetMinimum()) / AnimatedZoomFactor,
                     A->GetMaximum() - (A->GetMaximum() - Max) / AnimatedZoomFactor);
        };
        // There are AnimatedSteps - 1 intermediate steps before the final ranges.
        for (Integer I = 1; I < Z->AnimatedSteps; ++I) {
            if (Vert) {
                Step(GetLeftAxis(), LeftMin, LeftMax);
                Step(GetRightAxis(), RightMin, RightMax);
            }
            if (Horiz) {
                Step(GetTopAxis(), TopMin, TopMax);
                Step(GetBottomAxis(), BottomMin, BottomMax);
            }
            Refresh();
        }
    }
    if (Vert) {
        SetRange(GetLeftAxis(), LeftMin, LeftMax);
        SetRange(GetRightAxis(), RightMin, RightMax);
    }
    if (Horiz) {
        SetRange(GetTopAxis(), TopMin, TopMax);
        SetRange(GetBottomAxis(), BottomMin, BottomMax);
    }
    Zoomed = true;
    if (OnZoom.Assigned()) OnZoom(this);
}

// A Percent above 100 zooms in and one below 100 zooms out, keeping the centre. A 0 to 100 axis
// becomes 10 to 90 at 110 and -10 to 110 at 90. No history snapshot is added.
void TCustomChart::ZoomPercent(Double Percent) {
    TZelZoom* Z = GetZoom();
    Double R[4][2];
    TChartAxis* Axes[4] = {GetLeftAxis(), GetRightAxis(), GetTopAxis(), GetBottomAxis()};
    for (Integer I = 0; I < 4; ++I) {
        TChartAxis* A = Axes[I];
        Double V1, V2;
        const bool Vertical = !A->Horizontal();
        // Vertical axes take V1 at their end pixel and V2 at their start pixel, the reverse of
        // horizontal axes.
        if (!AxisValueAt(A, Vertical ? A->IEndPos() : A->IStartPos(), V1) ||
            !AxisValueAt(A, Vertical ? A->IStartPos() : A->IEndPos(), V2)) {
            // An axis without a mapping keeps its range.
            R[I][0] = A->GetMinimum();
            R[I][1] = A->GetMaximum();
            continue;
        }
        // An axis outside the zoom direction gets D = 0 and is set to the values at its pixel
        // ends.
        const bool Allowed = Vertical ? Z->Direction != tzdHorizontal : Z->Direction != tzdVertical;
        const Double D = Allowed ? (V2 - V1) * (Percent - 100) * 0.01 : 0;
        R[I][0] = V1 + D;
        R[I][1] = V2 - D;
    }
    // R holds left, right, top and bottom, rearranged here for DoZoom's top, bottom, left and
    // right parameters.
    DoZoom(R[2][0], R[2][1], R[3][0], R[3][1], R[0][0], R[0][1], R[1][0], R[1][1]);
    Repaint();
}

// ---- History and undo --------------------------------------------------------------------------

void TCustomChart::AddZoomSnapshot() {
    TZoomSnapshots* H = GetZoom()->GetAxesHistory();
    auto* S = new TZoomSnapshot();
    // The standard ranges are stored as pairs in left, top, right, bottom order; ZoomBackOne reads
    // the same order.
    TChartAxis* Axes[4] = {GetLeftAxis(), GetTopAxis(), GetRightAxis(), GetBottomAxis()};
    for (Integer I = 0; I < 4; ++I) {
        S->Axes[2 * I] = Axes[I]->GetMinimum();
        S->Axes[2 * I + 1] = Axes[I]->GetMaximum();
    }
    TChartCustomAxes* Custom = GetCustomAxes();
    // Custom axis ranges are stored too, together with their count.
    S->CustomCount = Custom->Count();
    for (Integer I = 0; I < Custom->Count(); ++I)
        S->Custom.push_back({Custom->Get(I)->GetMinimum(), Custom->Get(I)->GetMaximum()});
    // A long session of zooms keeps only the latest steps; the oldest ones are dropped but
    // a full undo still returns to the scales saved before the first zoom.
    if (H->Count() >= MaxZoomHistory) H->Delete(0);
    H->Add(S);
}

void TCustomChart::RemoveZoomSnapshot() {
    TZoomSnapshots* H = GetZoom()->GetAxesHistory();
    // An empty history is left as it is.
    if (H->Count() > 0) H->Delete(H->Count() - 1);
}

// The last snapshot holds the current ranges, so stepping back applies the one before it. Fewer
// than two snapshots do nothing, and only the four standard axes are set.
void TCustomChart::ZoomBackOne() {
    TZoomSnapshots* H = GetZoom()->GetAxesHistory();
    if (H->Count() < 2) return;
    TZoomSnapshot* S = H->Get(H->Count() - 2);
    TChartAxis* Axes[4] = {GetLeftAxis(), GetTopAxis(), GetRightAxis(), GetBottomAxis()};
    for (Integer I = 0; I < 4; ++I) SetRange(Axes[I], S->Axes[2 * I], S->Axes[2 * I + 1]);
}

void TCustomChart::UndoZoom() {
    TZelZoom* Z = GetZoom();
    if (Z->GetHistory()) {
        TZoomSnapshots* H = Z->GetAxesHistory();
        // With history, each undo steps back one snapshot. The last remaining snapshot is dropped,
        // and the full restore below brings back the scales saved before the first zoom. After
        // three zooms, two undos apply snapshots two and one, and a third restores the saved
        // scales.
        if (H->Count() > 1) {
            ZoomBackOne();
            RemoveZoomSnapshot();
            Zoomed = false;
            TCustomAxisPanel::UndoZoom();
            return;
        }
        if (H->Count() == 1) RemoveZoomSnapshot();
    }
    // Saved scales are restored only when something changed since saving. Resetting
    // ScalesUnchanged makes the next change save again.
    if (!ScalesUnchanged) {
        RestoreScales(SavedScales);
        ScalesUnchanged = true;
    }
    Zoomed = false;
    TCustomAxisPanel::UndoZoom();
}

// ---- Wheel -------------------------------------------------------------------------------------

bool TCustomChart::CanWheelScroll() {
    // Needs a wheel mode, vertical panning allowed, and the component not in design state.
    if (GetPanning()->MouseWheel == pmwNone) return false;
    if (GetAllowPanning() != pmVertical && GetAllowPanning() != pmBoth) return false;
    return !ComponentState.Contains(csDesigning);
}

void TCustomChart::ScrollVerticalAxes(bool Up) {
    TChartAxes* Axes = GetAxes();
    for (Integer I = 0; I < Axes->Count(); ++I) {
        TChartAxis* A = Axes->Get(I);
        if (A->Horizontal()) continue;
        // Each vertical axis moves by 3% of its range, so 0 to 200 becomes 6 to 206 when Up.
        // Non-finite steps are skipped.
        Double D = (A->GetMaximum() - A->GetMinimum()) * 3.0 * 0.01;
        if (!Up) D = -D;
        if (!std::isfinite(D)) continue;
        bool Allow = true;
        // The handler gets local copies of the proposed bounds; only Allow is used afterwards.
        if (OnAllowScroll.Assigned()) {
            Double Min = A->GetMinimum() + D;
            Double Max = A->GetMaximum() + D;
            OnAllowScroll(A, Min, Max, Allow);
        }
        if (Allow) A->Scroll(D, false);
    }
}

// The mouse position for the tools: the cursor's, or the event's where no mouse exists.
static TPoint WheelPoint(TCustomChart* Chart, const TPoint& MousePos) {
    return Mouse != nullptr ? Chart->GetCursorPos() : MousePos;
}

bool TCustomChart::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
    // The base handler runs first, and its result is returned. The tools then get a move event
    // carrying the wheel delta.
    const bool Result = TCustomAxisPanel::DoMouseWheel(Shift, WheelDelta, MousePos);
    const TPoint P = WheelPoint(this, MousePos);
    BroadcastWheelEvent(wmeMove, WheelDelta, P.X, P.Y);
    return Result;
}

bool TCustomChart::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    const bool Result = TCustomAxisPanel::DoMouseWheelDown(Shift, MousePos);
    // In inverted mode, wheel down scrolls up. In normal mode it scrolls down, as Up is false.
    if (CanWheelScroll()) ScrollVerticalAxes(GetPanning()->MouseWheel == pmwInverted);
    const TPoint P = WheelPoint(this, MousePos);
    BroadcastWheelEvent(wmeDown, 0, P.X, P.Y);
    return Result;
}

bool TCustomChart::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    const bool Result = TCustomAxisPanel::DoMouseWheelUp(Shift, MousePos);
    // In normal mode wheel up scrolls up; in inverted mode it scrolls down.
    if (CanWheelScroll()) ScrollVerticalAxes(GetPanning()->MouseWheel == pmwNormal);
    const TPoint P = WheelPoint(this, MousePos);
    BroadcastWheelEvent(wmeUp, 0, P.X, P.Y);
    return Result;
}

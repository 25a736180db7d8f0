// The chart's mouse, key and drag-and-drop handling: the tools and animations hear every
// event, the hit test finds the part under a press, and the click events fire; a press that
// no handler takes starts a zoom or a scroll drag.
#include "chart/core/Chart.h"
#include "platform/classes/FreeWatch.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/procs/Options.h"

// Shows the library's hand cursor while the target accepts the drop and the no-drop cursor
// otherwise; the position is not used.
TCursor TZelDragObject::GetDragCursor(bool Accepted, Integer X, Integer Y) {
    (void)X, (void)Y;
    return Accepted ? static_cast<TCursor>(crZelHand) : crNoDrop;
}

// Finds the part under P by a fixed priority and stops at the first hit: a custom-placed legend,
// then series with their pointers and marks, then axes and axis titles, the docked legend, the
// four titles, and last the chart rectangle. Part is reset first, so a miss everywhere leaves it
// at its default.
void TCustomChart::CalcNeedClickedPart(const TPoint& P, bool OnlyNeeded, TChartClickedPart& Part) {
    Part = TChartClickedPart{};
    // A legend placed by the program lies over everything.
    if (FLegend->GetVisible() && FLegend->GetCustomPosition()) {
        const Integer I = FLegend->Clicked(P);
        if (I != -1) {
            Part.Part = cpLegend;
            Part.PointIndex = I;
            return;
        }
    }
    // Series are tried from the last in the list to the first, so where two overlap the later one
    // wins.
    for (Integer I = SeriesCount() - 1; I >= 0; --I) {
        TChartSeries* S = GetSeries(I);
        if (!S->GetActive()) continue;
        // With OnlyNeeded, a series is skipped unless it raises its own click or the chart has an
        // OnClickSeries handler, so a press on it falls through to whatever lies beneath.
        if (OnlyNeeded && !S->RaiseClicked() && !OnClickSeries.Assigned()) continue;
        const Integer Index = S->Clicked(P);
        if (Index != -1) {
            Part.ASeries = S;
            // Once the series is hit, each of its points is tested for a pointer at its computed X
            // and Y; the first pointer holding P makes the part cpSeriesPointer, otherwise the
            // series' own index is kept as cpSeries.
            for (Integer J = 0; J < S->Count(); ++J) {
                if (S->ClickedPointer(J, S->CalcXPos(J), S->CalcYPos(J), P.X, P.Y)) {
                    Part.Part = cpSeriesPointer;
                    Part.PointIndex = J;
                    return;
                }
            }
            Part.Part = cpSeries;
            Part.PointIndex = Index;
            return;
        }
        // Marks are tested only when the series body missed, and only while they are visible.
        if (S->GetMarks()->GetVisible()) {
            const Integer Mark = S->GetMarks()->Clicked(P);
            if (Mark != -1) {
                Part.Part = cpSeriesMarks;
                Part.PointIndex = Mark;
                Part.ASeries = S;
                return;
            }
        }
    }
    TChartAxes* Axes = GetAxes();
    for (Integer I = 0; I < Axes->Count(); ++I) {
        TChartAxis* A = Axes->Get(I);
        if (A->Clicked(P)) {
            Part.Part = cpAxis;
            Part.AAxis = A;
            return;
        }
        TChartAxisTitle* T = A->TitleObject();
        // An axis title counts only when it exists, is visible and has a caption, so an empty
        // title leaves the press to the next axis.
        if (T != nullptr && T->GetVisible() && !T->GetCaption().empty() && T->Clicked(P)) {
            Part.Part = cpAxisTitle;
            Part.AAxis = A;
            return;
        }
    }
    // A docked legend is tested after the axes, unlike the custom-placed one tested first.
    if (FLegend->GetVisible() && !FLegend->GetCustomPosition()) {
        const Integer I = FLegend->Clicked(P);
        if (I != -1) {
            Part.Part = cpLegend;
            Part.PointIndex = I;
            return;
        }
    }
    // The titles are tried as title, subtitle, foot, subfoot; each title's Clicked also requires
    // it to be visible.
    const std::pair<TChartTitle*, TChartClickedPartStyle> Titles[] = {
        {FTitle, cpTitle}, {FSubTitle, cpSubTitle}, {FFoot, cpFoot}, {FSubFoot, cpSubFoot}};
    for (const auto& T : Titles) {
        if (T.first->Clicked(P)) {
            Part.Part = T.second;
            return;
        }
    }
    // A point inside ChartRect that hit nothing else is the chart rectangle only while at least
    // one series is active; otherwise the part stays empty.
    if (PtInRect(ChartRect, P) && CountActiveSeries() > 0) Part.Part = cpChartRect;
}

// Gives the axis title's caption when it has one; otherwise a message picked by the axis' role:
// depth, depth-top, then left or right for a vertical axis and bottom or top for a horizontal one,
// by OtherSide. A null axis gives an empty string.
String TCustomChart::AxisTitleOrName(TChartAxis* Axis) {
    if (Axis == nullptr) return String();
    if (TChartAxisTitle* T = Axis->TitleObject())
        if (!T->GetCaption().empty()) return T->GetCaption();
    if (Axis == GetDepthAxis()) return ZelMsg_DepthAxis;
    if (Axis == GetDepthTopAxis()) return ZelMsg_DepthTopAxis;
    if (!Axis->Horizontal()) return Axis->OtherSide() ? ZelMsg_RightAxis : ZelMsg_LeftAxis;
    return Axis->OtherSide() ? ZelMsg_TopAxis : ZelMsg_BottomAxis;
}

// ---- Broadcasts --------------------------------------------------------------------------------

void TCustomChart::BroadcastMouseEvent(TChartMouseEvent Event, TMouseButton Button,
                                       TShiftState Shift, Integer X, Integer Y) {
    // Tools hear the event in list order, then animations; inactive ones are skipped, and
    // CancelMouse is tested after each call, so a handler that sets it keeps the rest of that list
    // from hearing the event.
    TChartTools* Tools = GetTools();
    for (Integer I = 0; I < Tools->Count(); ++I) {
        TZelCustomTool* T = Tools->Get(I);
        if (!T->GetActive()) continue;
        T->ChartMouseEvent(Event, Button, Shift, X, Y);
        if (CancelMouse) break;
    }
    TChartAnimations* Anims = GetAnimations();
    for (Integer I = 0; I < Anims->Count(); ++I) {
        TZelCustomAnimation* A = Anims->Get(I);
        if (!A->GetActive()) continue;
        A->ChartMouseEvent(Event, Button, Shift, X, Y);
        if (CancelMouse) break;
    }
}

void TCustomChart::BroadcastKeyEvent(TChartKeyEvent Event, Word& Key, char& KeyChar,
                                     TShiftState Shift) {
    // Key events reach every active tool; there is no CancelMouse test, so no tool can stop the
    // others.
    TChartTools* Tools = GetTools();
    for (Integer I = 0; I < Tools->Count(); ++I)
        if (Tools->Get(I)->GetActive()) Tools->Get(I)->ChartKeyEvent(Event, Key, KeyChar, Shift);
}

void TCustomChart::BroadcastDragDropEvent(TChartDragDropEvent Event, TObject* Source, Integer X,
                                          Integer Y, TDragState State, bool& Accept,
                                          TDragObject*& DragObject) {
    // Drag-and-drop events also reach every active tool; Accept and DragObject are passed by
    // reference, so a tool can change what the caller sees.
    TChartTools* Tools = GetTools();
    for (Integer I = 0; I < Tools->Count(); ++I)
        if (Tools->Get(I)->GetActive())
            Tools->Get(I)->ChartDragDropEvent(Event, Source, X, Y, State, Accept, DragObject);
}

void TCustomChart::BroadcastWheelEvent(TWheelMouseEvent Event, Integer Delta, Integer X,
                                       Integer Y) {
    // Wheel events go to tools only, not animations, and stop after the first tool that sets
    // CancelMouse.
    TChartTools* Tools = GetTools();
    for (Integer I = 0; I < Tools->Count(); ++I) {
        TZelCustomTool* T = Tools->Get(I);
        if (!T->GetActive()) continue;
        T->WheelMouseEvent(Event, Delta, X, Y);
        if (CancelMouse) break;
    }
}

// ---- Mouse handlers ----------------------------------------------------------------------------

void TCustomChart::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TCustomAxisPanel::MouseDown(Button, Shift, X, Y);
    // The base panel handles the press first; a cancel from it, or a zoom or pan already under
    // way, ends the press here.
    if (CancelMouse || GetZoom()->Active || GetPanning()->Active) return;
    // Clearing the flag lets the broadcast below show whether a tool or animation took the press.
    CancelMouse = false;
    BroadcastMouseEvent(cmeDown, Button, Shift, X, Y);
    if (!CancelMouse) {
        TChartClickedPart Part;
        // OnlyNeeded is true, so series with no click handler are passed over and the press
        // reaches the parts under them.
        CalcNeedClickedPart(TPoint{X, Y}, true, Part);
        bool Handled = false;
        // Each click event runs with CancelMouse set: a handler that leaves it set took the
        // click.
        auto Background = [&] {
            // Fires OnClickBackground under the same CancelMouse rule as the other click events;
            // with no handler assigned, Handled keeps its value.
            if (!OnClickBackground.Assigned()) return;
            CancelMouse = true;
            OnClickBackground(this, Button, Shift, X, Y);
            Handled = CancelMouse;
        };
        switch (Part.Part) {
        case cpLegend:
            // The legend's own handling sets Handled, but an OnClickLegend handler replaces that
            // result with its own.
            Handled = FLegend->DoMouseDown(X, Y, Part.PointIndex);
            if (OnClickLegend.Assigned()) {
                CancelMouse = true;
                OnClickLegend(this, Button, Shift, X, Y);
                Handled = CancelMouse;
            }
            break;
        case cpAxis:
            if (OnClickAxis.Assigned()) {
                CancelMouse = true;
                OnClickAxis(this, Part.AAxis, Button, Shift, X, Y);
                Handled = CancelMouse;
            }
            // An axis press that no handler took may start a zoom or a scroll drag.
            if (!Handled) Handled = StartZoomOrScroll(Button, Shift, X, Y);
            break;
        case cpSeries:
        case cpSeriesPointer: {
            // The series reports taking the press by setting CancelMouse, so the flag is cleared
            // before its MouseDown.
            CancelMouse = false;
            // The watch lets the test below see whether the series was freed during its own
            // MouseDown before Part.ASeries is used again.
            TFreeWatch Watch(Part.ASeries);
            Part.ASeries->MouseDown(Part.PointIndex, Part.Part == cpSeriesPointer, Button, Shift,
                                    X, Y);
            Handled = CancelMouse;
            // A series freed or taken off this chart by its own click handlers is no longer
            // this chart's series to report.
            if (Watch.Freed() || Part.ASeries->ParentChart() != this) {
                Handled = true;
                break;
            }
            if (OnClickSeries.Assigned()) {
                CancelMouse = true;
                OnClickSeries(this, Part.ASeries, Part.PointIndex, Button, Shift, X, Y);
                Handled = CancelMouse;
            }
            if (!Handled) Handled = StartZoomOrScroll(Button, Shift, X, Y);
            break;
        }
        case cpTitle:
        case cpFoot:
        case cpSubTitle:
        case cpSubFoot:
            if (OnClickTitle.Assigned()) {
                // Maps the clicked part back to the title object that was hit.
                TChartTitle* T = Part.Part == cpTitle      ? FTitle
                                 : Part.Part == cpSubTitle ? static_cast<TChartTitle*>(FSubTitle)
                                 : Part.Part == cpFoot     ? FFoot
                                                           : FSubFoot;
                CancelMouse = true;
                OnClickTitle(this, T, Button, Shift, X, Y);
                Handled = CancelMouse;
            }
            if (!Handled) Handled = StartZoomOrScroll(Button, Shift, X, Y);
            break;
        case cpChartRect:
            // On the chart rectangle the background event comes first, and a zoom or scroll starts
            // only when no background handler took the press.
            Background();
            if (!Handled) Handled = StartZoomOrScroll(Button, Shift, X, Y);
            break;
        default:
            break;
        }
        // Any other part left unhandled, including a press on nothing, falls back to the
        // background event; cpChartRect is excluded because it already tried it.
        if (!Handled && Part.Part != cpChartRect) Background();
    }
    // Each press that got past the early return leaves the flag clear for the next event.
    CancelMouse = false;
}

bool TCustomChart::StartZoomOrScroll(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // Does nothing and returns false when no active series allows zoom or scroll. Zoom and panning
    // are tested separately, so one press can start both when their buttons and keys match.
    if (!ActiveSeriesCanZoomScroll()) return false;
    TZelZoom* Z = GetZoom();
    bool Started = false;
    if (Z->Allow && Button == Z->MouseButton && Z->KeyShift <= Shift) {
        // A vertical zoom pins its start to ChartRect.Left and, after activation, its end X1 to
        // ChartRect.Right, so the band spans the full width; a horizontal zoom does the same with
        // Top and Bottom. Example: with ChartRect from 40 to 440, a vertical zoom pressed at X =
        // 200 starts at 40 and ends at 440.
        if (Z->Direction == tzdVertical) X = ChartRect.Left;
        if (Z->Direction == tzdHorizontal) Y = ChartRect.Top;
        Z->Activate(X, Y);
        if (Z->Direction == tzdVertical) Z->X1 = ChartRect.Right;
        if (Z->Direction == tzdHorizontal) Z->Y1 = ChartRect.Bottom;
        DrawZoomRectangle();
        Started = true;
    }
    if (GetAllowPanning() != pmNone && Button == GetScrollMouseButton() &&
        ZelScrollKeyShift <= Shift) {
        GetPanning()->Activate(X, Y);
        if (!GetPanning()->InsideBounds) SetMouseCapture(true);
        Started = true;
    }
    // Once either drag starts, the cursor goes back to SavedCursor.
    if (Started) SetCursor(SavedCursor);
    return Started;
}

void TCustomChart::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    TCustomAxisPanel::MouseMove(Shift, X, Y);
    // Tools and animations hear moves only at run time, not while the chart is being designed, and
    // every move is sent with mbLeft as its button.
    if (!ComponentState.Contains(csDesigning)) BroadcastMouseEvent(cmeMove, mbLeft, Shift, X, Y);
    if (CancelMouse) return;
    // An active zoom stretches its rubber band and an active pan scrolls; otherwise, when
    // CheckMouseSeries returns false, the cursor is reset to SavedCursor.
    if (GetZoom()->Active) {
        RubberBand(X, Y);
    } else if (GetPanning()->Active) {
        ScrollDrag(X, Y);
    } else if (!CheckMouseSeries(X, Y)) {
        SetCursor(SavedCursor);
    }
}

void TCustomChart::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // The flag is cleared first, so a cancel left over from the press or the moves does not keep
    // tools from hearing the release.
    CancelMouse = false;
    TCustomAxisPanel::MouseUp(Button, Shift, X, Y);
    // EndDrags runs before the tools and animations hear the release.
    EndDrags(Button, X, Y);
    BroadcastMouseEvent(cmeUp, Button, Shift, X, Y);
}

// ---- Keys and drag-and-drop --------------------------------------------------------------------

void TCustomChart::KeyDown(Word& Key, TShiftState Shift) {
    TCustomAxisPanel::KeyDown(Key, Shift);
    // Key-down and key-up carry no character, so tools get a zero KeyChar.
    char Ch = 0;
    BroadcastKeyEvent(ckeDown, Key, Ch, Shift);
}

void TCustomChart::KeyUp(Word& Key, TShiftState Shift) {
    TCustomAxisPanel::KeyUp(Key, Shift);
    char Ch = 0;
    BroadcastKeyEvent(ckeUp, Key, Ch, Shift);
}

void TCustomChart::KeyPress(char& Key) {
    TCustomAxisPanel::KeyPress(Key);
    // A key press carries only the character: tools get a zero key code and an empty shift state.
    Word Code = 0;
    BroadcastKeyEvent(ckePress, Code, Key, TShiftState{});
}

void TCustomChart::DragOver(TObject* Source, Integer X, Integer Y, TDragState State,
                            bool& Accept) {
    TCustomAxisPanel::DragOver(Source, X, Y, State, Accept);
    // Tools get a local drag object, so any object they set is dropped here.
    TDragObject* Scratch = nullptr;
    BroadcastDragDropEvent(cdeOver, Source, X, Y, State, Accept, Scratch);
}

void TCustomChart::DragDrop(TObject* Source, Integer X, Integer Y) {
    TCustomAxisPanel::DragDrop(Source, X, Y);
    bool Accept = false;
    TDragObject* Scratch = nullptr;
    // A drop has no drag state of its own, so state 0 and a local Accept are passed and what tools
    // set in them is ignored.
    BroadcastDragDropEvent(cdeDrop, Source, X, Y, TDragState(0), Accept, Scratch);
}

void TCustomChart::DoEndDrag(TObject* Target, Integer X, Integer Y) {
    TCustomAxisPanel::DoEndDrag(Target, X, Y);
    bool Accept = false;
    TDragObject* Scratch = nullptr;
    BroadcastDragDropEvent(cdeEnd, Target, X, Y, TDragState(0), Accept, Scratch);
}

void TCustomChart::DoStartDrag(TDragObject*& DragObject) {
    TCustomAxisPanel::DoStartDrag(DragObject);
    bool Accept = false;
    TDragObject* Scratch = nullptr;
    BroadcastDragDropEvent(cdeStart, nullptr, 0, 0, TDragState(0), Accept, Scratch);
}

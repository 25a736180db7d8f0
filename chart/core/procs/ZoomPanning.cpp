// The zoom and panning settings of a chart panel.
#include "chart/core/procs/ZoomPanning.h"

#include "chart/core/procs/Panel.h"

// Both corners start at the press point, so a drag that never moves has zero width and height;
// Active marks the drag as under way.
void TZoomPanning::Activate(Integer X, Integer Y) {
    X0 = X1 = X;
    Y0 = Y1 = Y;
    Active = true;
}

// The drag may end above or left of where it began: X0 = 50, X1 = 20 becomes X0 = 20, X1 = 50.
// Each axis is swapped on its own, so a drag from bottom right to top left still gives an ordered
// rectangle.
void TZoomPanning::Check() {
    if (X0 > X1) std::swap(X0, X1);
    if (Y0 > Y1) std::swap(Y0, Y1);
}

// Only another panning object gives its two settings; its drag corners and Active are not copied.
// Any other source goes to the base class' Assign.
void TZelPanning::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TZelPanning*>(Source)) {
        InsideBounds = S->InsideBounds;
        MouseWheel = S->MouseWheel;
        return;
    }
    TZoomPanning::Assign(Source);
}

void TZelPanning::Publish(TPublisher<TZelPanning>& P) {
    P.Property("InsideBounds", &TZelPanning::InsideBounds, &TZelPanning::InsideBounds)
        .Default(false);
    P.Property("MouseWheel", &TZelPanning::MouseWheel, &TZelPanning::MouseWheel)
        .Default(pmwNormal);
}

// DefaultColor equals the starting colour, so IsColorStored stays false and a fresh pen writes no
// Color until the colour is changed.
TZelZoomPen::TZelZoomPen(const TNotifyEvent& OnChangeEvent) : TChartPen(OnChangeEvent) {
    SetColor(clWhite);
    DefaultColor = clWhite;
}

void TZelZoomPen::Publish(TPublisher<TZelZoomPen>& P) {
    P.Property("Color", &TPen::GetColor, &TPen::SetColor, TypeInfoTColor())
        .StoredBy<TZelZoomPen>(&TZelZoomPen::IsColorStored);
}

// White and clear, the same values that Publish gives as defaults.
TZelZoomBrush::TZelZoomBrush(const TNotifyEvent& OnChangeEvent) : TChartBrush(OnChangeEvent) {
    SetColor(clWhite);
    SetStyle(bsClear);
}

void TZelZoomBrush::Publish(TPublisher<TZelZoomBrush>& P) {
    P.Property("Color", &TBrush::GetColor, &TBrush::SetColor, TypeInfoTColor()).Default(clWhite);
    P.Property("Style", &TBrush::GetStyle, &TBrush::SetStyle).Default(bsClear);
}

// The list owns the snapshot from here on; the result is its index, the last one.
Integer TZoomSnapshots::Add(TZoomSnapshot* Snapshot) {
    FItems.push_back(Snapshot);
    return Count() - 1;
}

// The snapshot is fetched before erasing so that it can still be freed; Get uses at(), so a bad
// Index throws before the list changes.
void TZoomSnapshots::Delete(Integer Index) {
    TZoomSnapshot* S = Get(Index);
    FItems.erase(FItems.begin() + Index);
    delete S;
}

void TZoomSnapshots::Clear() {
    for (TZoomSnapshot* S : FItems)
        delete S;
    FItems.clear();
}

// The history list, pen and brush start null and are made on first access.
TZelZoom::TZelZoom(TCustomZelPanel* APanel) : FPanel(APanel) {}

TZelZoom::~TZelZoom() {
    delete FHistoryList;
    delete FPen;
    delete FBrush;
}

// A change to the pen or brush repaints the panel; without a panel nothing happens.
void TZelZoom::Changed(TObject* Sender) {
    (void)Sender;
    if (FPanel != nullptr) FPanel->Invalidate();
}

// Switching History off empties the list but keeps the list object, so HasAxesHistory stays true.
void TZelZoom::SetHistory(bool Value) {
    FHistory = Value;
    if (!Value && FHistoryList != nullptr) FHistoryList->Clear();
}

TZoomSnapshots* TZelZoom::GetAxesHistory() {
    if (FHistoryList == nullptr) FHistoryList = new TZoomSnapshots;
    return FHistoryList;
}

TZelZoomBrush* TZelZoom::GetBrush() {
    if (FBrush == nullptr) FBrush = new TZelZoomBrush(TNotifyEvent::Method<&TZelZoom::Changed>(this));
    return FBrush;
}

// Null frees the brush, so HasBrush turns false and no Brush is stored. Otherwise Value is copied
// into this zoom's own brush, made first if needed; Value itself is never kept.
void TZelZoom::SetBrush(TZelZoomBrush* Value) {
    if (Value == nullptr) {
        delete FBrush;
        FBrush = nullptr;
    } else {
        GetBrush()->Assign(Value);
    }
}

TZelZoomPen* TZelZoom::GetPen() {
    if (FPen == nullptr) FPen = new TZelZoomPen(TNotifyEvent::Method<&TZelZoom::Changed>(this));
    return FPen;
}

void TZelZoom::SetPen(TZelZoomPen* Value) {
    if (Value == nullptr) {
        delete FPen;
        FPen = nullptr;
    } else {
        GetPen()->Assign(Value);
    }
}

// The source's brush and pen pass through SetBrush and SetPen, so a source without one frees ours
// and both end with the same HasBrush and HasPen. FHistory is set directly, not through
// SetHistory, so the saved snapshots stay even when Source has History off.
void TZelZoom::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TZelZoom*>(Source);
    if (S == nullptr) return;
    Allow = S->Allow;
    Animated = S->Animated;
    AnimatedSteps = S->AnimatedSteps;
    SetBrush(S->FBrush);
    Direction = S->Direction;
    FHistory = S->FHistory;
    KeepAspectRatio = S->KeepAspectRatio;
    KeyShift = S->KeyShift;
    MouseButton = S->MouseButton;
    SetPen(S->FPen);
}

void TZelZoom::Publish(TPublisher<TZelZoom>& P) {
    using T = TZelZoom;
    P.Property("Allow", &T::Allow, &T::Allow).Default(true);
    P.Property("Animated", &T::Animated, &T::Animated).Default(false);
    P.Property("AnimatedSteps", &T::AnimatedSteps, &T::AnimatedSteps).Default(8);
    // Brush and Pen are stored only when they have been made (HasBrush, HasPen).
    P.Property("Brush", &T::GetBrush, &T::SetBrush).StoredBy<T>(&T::HasBrush);
    P.Property("Direction", &T::Direction, &T::Direction).Default(tzdBoth);
    P.Property("History", &T::GetHistory, &T::SetHistory).Default(false);
    P.Property("KeepAspectRatio", &T::KeepAspectRatio, &T::KeepAspectRatio).Default(false);
    P.Property("KeyShift", &T::KeyShift, &T::KeyShift);
    P.Property("MinimumPixels", &T::MinimumPixels, &T::MinimumPixels).Default(16);
    P.Property("MouseButton", &T::MouseButton, &T::MouseButton).Default(mbLeft);
    P.Property("Pen", &T::GetPen, &T::SetPen).StoredBy<T>(&T::HasPen);
    P.Property("UpLeftZooms", &T::UpLeftZooms, &T::UpLeftZooms).Default(false);
}

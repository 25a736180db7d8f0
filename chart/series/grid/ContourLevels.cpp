// Contour levels: their settings, the switch-off of automatic levels on outside changes,
// their colours and pens, and the screen form and click test of their traced lines.
#include "chart/series/grid/ContourLevels.h"
#include "chart/core/Chart.h"
#include "chart/core/procs/HitTests.h"
#include "chart/core/procs/Utils.h"
#include "chart/series/grid/ContourSeries.h"

// ---- TContourLevel -----------------------------------------------------------------------------

TContourLevel::TContourLevel(TCollection* ACollection) : TCollectionItem(ACollection) {
    // The owning series is known only when the collection is a TContourLevels; with any other
    // collection FSeries stays null, and the level neither repaints nor switches automatic levels
    // off.
    if (auto* L = dynamic_cast<TContourLevels*>(ACollection)) FSeries = L->Series();
    // Adding a level from outside counts as a change, so automatic levels are switched off unless
    // the series is rewriting its own levels.
    CheckAuto();
}

TContourLevel::~TContourLevel() {
    CheckAuto();
    // CheckAuto has already run, so after a deletion from outside automatic levels are off and the
    // series repaints.
    if (FSeries != nullptr && !FSeries->GetAutomaticLevels() && !FSeries->RewritingLevels())
        FSeries->Repaint();
    delete FPen;
    FPen = nullptr;
}

void TContourLevel::CheckAuto() {
    if (FSeries != nullptr && !FSeries->RewritingLevels()) FSeries->LevelsChangedOutside();
}

void TContourLevel::RepaintSeries() {
    if (FSeries != nullptr) FSeries->Repaint();
}

void TContourLevel::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TContourLevel*>(Source);
    if (S == nullptr) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Text is not copied. A source without its own pen frees this level's pen, so the copy falls
    // back to the series' pen through InternalPen.
    FColor = S->FColor;
    FUpToValue = S->FUpToValue;
    if (S->FPen != nullptr)
        GetPen()->Assign(S->FPen);
    else {
        delete FPen;
        FPen = nullptr;
    }
}

void TContourLevel::SetColor(TColor Value) {
    if (FColor != Value) {
        FColor = Value;
        RepaintSeries();
    }
    // The pen follows Color and CheckAuto runs even when the colour is unchanged, so setting the
    // same colour still switches automatic levels off.
    if (FPen != nullptr) FPen->SetColor(Value);
    CheckAuto();
}

void TContourLevel::SetUpToValue(Double Value) {
    if (FUpToValue != Value) {
        FUpToValue = Value;
        RepaintSeries();
    }
    // CheckAuto runs even when the value is unchanged.
    CheckAuto();
}

void TContourLevel::SetText(const String& Value) {
    // Unlike colour and value, a text change never calls CheckAuto, so automatic levels stay on.
    if (FText == Value) return;
    FText = Value;
    RepaintSeries();
}

TChartPen* TContourLevel::GetPen() {
    if (FPen == nullptr) {
        // The pen's change event calls the series' CanvasChanged, so editing the pen redraws the
        // series; without a series the pen has no event.
        FPen = new TChartPen(FSeries != nullptr
                                 ? TNotifyEvent::Method<&TCustomChartElement::CanvasChanged>(
                                       static_cast<TCustomChartElement*>(FSeries))
                                 : TNotifyEvent());
        // A new pen starts in InternalColor: a level at index 2 whose colour is clDefault gets the
        // chart's default colour for index 2.
        FPen->SetColor(InternalColor());
    }
    return FPen;
}

void TContourLevel::SetPen(TChartPen* Value) {
    if (Value == nullptr) {
        delete FPen;
        FPen = nullptr;
        RepaintSeries();
    } else
        GetPen()->Assign(Value);
}

TColor TContourLevel::InternalColor() const {
    if (FColor != clDefault) return FColor;
    if (FSeries != nullptr && FSeries->GetParentChart() != nullptr)
        return FSeries->GetParentChart()->GetDefaultColor(GetIndex());
    // Without a chart the library's default palette gives the colour.
    return GetDefaultColor(GetIndex());
}

TChartPen* TContourLevel::InternalPen() const {
    if (FPen != nullptr) return FPen;
    return FSeries != nullptr ? FSeries->GetPen() : nullptr;
}

// ---- Traced lines ------------------------------------------------------------------------------

void TContourLevel::DeleteSegment(Integer Index) {
    // Index must lie in 0..SegmentCount()-1.
    FSegments.erase(FSegments.begin() + Index);
}

void TContourLevel::GetSegmentPoints(Integer Index, TPointArray& Points) const {
    // Needs a series, because the axes come from FSeries.
    const std::vector<TContourPoint>& Src = FSegments[static_cast<size_t>(Index)].Points;
    Points.resize(Src.size());
    const TChartAxis* H = FSeries->HorizAxisInUse();
    const TChartAxis* Z = FSeries->GetZAxis();
    for (size_t I = 0; I < Src.size(); ++I)
        Points[I] = TPoint{H->CalcXPosValue(Src[I].X), Z->CalcPosValue(Src[I].Z)};
}

bool TContourLevel::ClickedSegment(Integer X, Integer Y, Integer Segment,
                                   Integer& PointIndex) const {
    // The mouse position is brought from the 3D projection to 2D at the series' MiddleZ depth, so
    // it matches the axis positions from GetSegmentPoints.
    if (FSeries->GetParentChart() != nullptr)
        FSeries->GetParentChart()->Canvas()->Calculate2DPosition(X, Y, FSeries->MiddleZ);
    TPointArray P;
    GetSegmentPoints(Segment, P);
    const TPoint Mouse{X, Y};
    // Each pair of neighbouring points is one piece, and PointIndex is the piece's first point: a
    // hit between the 3rd and 4th points gives 2. A segment with fewer than two points is never
    // hit.
    for (Integer I = 0; I + 1 < static_cast<Integer>(P.size()); ++I)
        if (PointInLine(Mouse, P[I], P[I + 1], 0)) {
            PointIndex = I;
            return true;
        }
    return false;
}

bool TContourLevel::Clicked(Integer X, Integer Y, Integer& SegmentIndex,
                            Integer& PointIndex) const {
    // Segments are tried in order; on a miss SegmentIndex and PointIndex keep their old values.
    for (Integer S = 0; S < SegmentCount(); ++S)
        if (ClickedSegment(X, Y, S, PointIndex)) {
            SegmentIndex = S;
            return true;
        }
    return false;
}

void TContourLevel::Publish(TPublisher<TContourLevel>& P) {
    using T = TContourLevel;
    P.Property("Color", &T::GetColor, &T::SetColor, TypeInfoTColor());
    P.Property("Pen", &T::GetPen, &T::SetPen).template StoredBy<T>(&T::IsPenStored);
    P.Property("Text", &T::GetText, &T::SetText);
    P.Property("UpToValue", &T::GetUpToValue, &T::SetUpToValue);
}

// ---- TContourLevels ----------------------------------------------------------------------------

TContourLevels::TContourLevels(TContourSeries* ASeries)
    : TOwnedCollection(ASeries, TContourLevel::StaticClass()), FSeries(ASeries) {}

TContourLevel* TContourLevels::AddLevel(Double Value, TColor Color) {
    TContourLevel* L = Add();
    // Writing the fields directly skips the setters' repaint and CheckAuto. Add still constructs
    // the level, and its constructor calls CheckAuto.
    L->FUpToValue = Value;
    L->FColor = Color;
    return L;
}

Integer TContourLevels::Clicked(Integer X, Integer Y, Integer& SegmentIndex,
                                Integer& PointIndex) const {
    // Levels are tried in index order and the first hit wins.
    for (Integer I = 0; I < Count(); ++I)
        if (Get(I)->Clicked(X, Y, SegmentIndex, PointIndex)) return I;
    return -1;
}

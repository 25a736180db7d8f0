// The axis model: construction, ownership, assignment, setters with their checks, queries.
#include "chart/core/engine/Axis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/texts/Zelconst.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/procs/Utils.h"
#include "chart/canvas/canvas/Geometry.h"

// ---- TChartAxisTitle ---------------------------------------------------------------------------

TChartAxisTitle::TChartAxisTitle(TCustomZelPanel* APanel) : TZelCustomShape(APanel) {
    InitTransparent(true);
}

void TChartAxisTitle::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Repaint();
}

// C++ remainder keeps the sign: 450 becomes 90, -90 stays -90 and 360 becomes 0. The comparison
// uses the reduced value, so setting 360 on an angle of 0 does not repaint.
void TChartAxisTitle::SetAngle(Integer Value) {
    Value %= 360;
    if (FAngle == Value) return;
    FAngle = Value;
    Repaint();
}

// Angle and caption are copied into the fields directly, without the setters' repaint. The shape
// base class then copies the remaining properties.
void TChartAxisTitle::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TChartAxisTitle*>(Source)) {
        FAngle = S->FAngle;
        FCaption = S->FCaption;
    }
    TZelCustomShape::Assign(Source);
}

bool TChartAxisTitle::Clicked(Integer X, Integer Y) const {
    // A hidden title or one with an empty caption is never hit, whatever the point.
    if (!Visible() || FCaption.empty()) return false;
    // An unrotated title uses an inclusive rectangle test on ShapeBounds.
    if (FAngle == 0)
        return X >= ShapeBounds.Left && X <= ShapeBounds.Right && Y >= ShapeBounds.Top &&
               Y <= ShapeBounds.Bottom;
    TPoint Points[4];
    // A rotated title turns its bounds into four corners at FAngle and tests the point against
    // that polygon.
    RectToFourPoints(ShapeBounds, FAngle, Points);
    return PointInPolygon(TPoint{X, Y}, Points, 4);
}

void TChartAxisTitle::Publish(TPublisher<TChartAxisTitle>& P) {
    using T = TChartAxisTitle;
    P.Property("Angle", &T::GetAngle, &T::SetAngle).StoredBy<T>(&T::IsAngleStored);
    P.Property("Caption", &T::GetCaption, &T::SetCaption);
    P.Property("Bevel", &T::GetBevel, &T::SetBevel).Default(bvNone);
    P.Property("BevelWidth", &T::GetBevelWidth, &T::SetBevelWidth).Default(2);
    P.Property("Brush", &T::GetBrush, &T::SetBrush);
    P.Property("Color", &T::GetColor, &T::SetColor, TypeInfoTColor()).Default(clWhite);
    P.Property("Emboss", &T::GetEmboss, &T::SetEmboss).StoredBy<T>(&T::HasEmboss);
    P.Property("Font", &T::GetFont, &T::SetFont);
    // The gradient is never written to a layout.
    P.Property("Gradient", &T::GetGradient, &T::SetGradient).Stored(false);
    P.Property("Pen", &T::GetPen, &T::SetPen);
    P.Property("Picture", &T::GetPicture, &T::SetPicture).StoredBy<T>(&T::HasPicture);
    P.Property("RoundSize", &T::GetRoundSize, &T::SetRoundSize).Default(16);
    P.Property("Shadow", &T::GetShadow, &T::SetShadow);
    P.Property("ShapeStyle", &T::GetShapeStyle, &T::SetShapeStyle).Default(fosRectangle);
    P.Property("Transparency", &T::GetTransparency, &T::SetTransparency).Default(0);
    P.Property("Transparent", &T::GetTransparent, &T::SetTransparent)
        .StoredBy<T>(&T::IsTransparentStored);
}

// ---- TChartAxisPen -----------------------------------------------------------------------------

TChartAxisPen::TChartAxisPen(const TNotifyEvent& OnChangeEvent) : TChartPen(OnChangeEvent) {
    // OnChange is cleared while the default width of 2 is set, so the owning axis is not notified
    // during construction. The handler is then restored.
    TNotifyEvent Saved = OnChange;
    OnChange = nullptr;
    SetWidth(2);
    OnChange = Saved;
}

// LineMode is copied only from another axis pen. The base Assign then copies the ordinary pen
// properties.
void TChartAxisPen::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TChartAxisPen*>(Source)) FLineMode = S->FLineMode;
    TChartPen::Assign(Source);
}

void TChartAxisPen::SetLineMode(TPenLineMode Value) {
    if (FLineMode == Value) return;
    FLineMode = Value;
    // Notifies only on a real change, and only when a handler is set.
    if (OnChange) OnChange(this);
}

void TChartAxisPen::Publish(TPublisher<TChartAxisPen>& P) {
    P.Property("LineMode", &TChartAxisPen::GetLineMode, &TChartAxisPen::SetLineMode)
        .Default(lmLine);
    // The default matches the width set in the constructor, so a width of 2 is not written.
    P.Property("Width", &TPen::GetWidth, &TPen::SetWidth).Default(2);
}

// ---- TChartAxis: construction ------------------------------------------------------------------

namespace {
// Only a TChartCustomAxes collection yields a chart; any other collection, or null, yields none.
TCustomAxisPanel* ChartOf(TCollection* ACollection) {
    auto* Axes = dynamic_cast<TChartCustomAxes*>(ACollection);
    return Axes != nullptr ? Axes->Chart() : nullptr;
}

// The first six axes of a chart (standard and depth) belong to no collection.
TCollection* CollectionFor(TCustomAxisPanel* Chart, TCollection* ACollection) {
    // Init adds each new axis to the chart's axis list, so Count grows with each construction.
    // While fewer than six are listed, the axis being built is a standard or depth axis and gets
    // no collection. For example, at Count 4 the fifth axis is kept out. From the seventh axis on,
    // the given collection is used.
    if (Chart != nullptr && Chart->GetAxes() != nullptr && Chart->GetAxes()->Count() < 6)
        return nullptr;
    return ACollection;
}

// While a layout is read the properties arrive one by one, in any order.
bool Loading(TCustomAxisPanel* Chart) {
    return Chart != nullptr && (Chart->IsLoading() || Chart->ComponentState.Contains(csReading));
}

// Returns whether the field actually changed, which lets each setter repaint only on a real
// change.
template <class T> bool Change(T& Field, const T& Value) {
    if (Field == Value) return false;
    Field = Value;
    return true;
}
} // namespace

TChartAxis::TChartAxis(TCollection* ACollection)
    : TCollectionItem(CollectionFor(ChartOf(ACollection), ACollection)) {
    // The chart is set after the base constructor, and only from a custom-axes collection.
    FParentChart = ChartOf(ACollection);
    Init(ACollection);
}

// The chart's own custom axes are offered as the collection, and CollectionFor still withholds
// them for the first six axes.
TChartAxis::TChartAxis(TCustomAxisPanel* AChart)
    : TCollectionItem(CollectionFor(AChart, AChart != nullptr ? AChart->GetCustomAxes() : nullptr)),
      FParentChart(AChart) {
    Init(nullptr);
}

void TChartAxis::Init(TCollection* ACollection) {
    (void)ACollection;
    // The position functions are set up first, from the default orientation and scale.
    SetCalcPosValue();
    AxisSeries = new TCustomSeriesList();
    FItems = new TAxisItems(this);
    FAxisValuesFormat = ZelMsg_DefValueFormat;
    // Every tick and pen sub-object reports its changes through CanvasChanged on this axis.
    const TNotifyEvent Changed = TNotifyEvent::Method<&TChartAxis::CanvasChanged>(this);
    FTicks = new TTicks(Changed);
    FMinorTicks = new TTicks(Changed);
    FTicksInner = new TTicks(Changed);
    FGrid = new TAxisGridPen(Changed);
    FMinorGrid = new TChartHiddenPen(Changed);
    FAxis = new TChartAxisPen(Changed);
    // Registration comes last. This is the Count that CollectionFor checks for the next axis.
    if (FParentChart != nullptr && FParentChart->GetAxes() != nullptr)
        FParentChart->GetAxes()->Add(this);
}

TChartAxis::~TChartAxis() {
    delete FMinorTicks;
    FMinorTicks = nullptr;
    delete FTicks;
    FTicks = nullptr;
    delete FTicksInner;
    FTicksInner = nullptr;
    delete FGrid;
    FGrid = nullptr;
    delete FMinorGrid;
    FMinorGrid = nullptr;
    delete FAxis;
    FAxis = nullptr;
    // FTitle is created only on first use, so it may still be null here.
    delete FTitle;
    FTitle = nullptr;
    delete FItems;
    FItems = nullptr;
    // Axes that name this one as partner or master forget it, and series bound to it go back
    // to the bottom or left axis: those of this chart, and any other that names it (a copy or
    // clone without a chart, a series about to join one). This one leaves its own links.
    while (!FLinkedBy.empty()) {
        // Unlink erases this link from FLinkedBy, so taking the front on each pass shrinks the
        // vector until the loop ends. AxisFreed then lets the link's holder react.
        TAxisLink* Link = FLinkedBy.front();
        Link->Unlink();
        Link->AxisFreed();
    }
    // This axis's own partner and master links leave the other axes' FLinkedBy lists, so those
    // lists no longer point here.
    FPartnerAxis.Unlink();
    MasterAxis.Unlink();
    delete AxisSeries;
    AxisSeries = nullptr;
    // Leaving the chart's list lowers the Count that CollectionFor and IsCustom rely on.
    if (FParentChart != nullptr && FParentChart->GetAxes() != nullptr)
        FParentChart->GetAxes()->Remove(this);
    TickPositions.clear();
}

// ---- Partner and master axes -------------------------------------------------------------------

void TAxisLink::Unlink() {
    // A link with no axis does nothing. Otherwise the erase-remove drops every occurrence of this
    // link from the target's list.
    if (FAxis == nullptr) return;
    std::vector<TAxisLink*>& L = FAxis->FLinkedBy;
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
    FAxis = nullptr;
}

TAxisLink& TAxisLink::operator=(TChartAxis* Value) {
    // Assigning the same axis returns early and does not call Relinked.
    if (FAxis == Value) return *this;
    Unlink();
    FAxis = Value;
    // The new target records this link so that its destructor can find and clear it. Relinked runs
    // even when the link is cleared to null.
    if (Value != nullptr) Value->FLinkedBy.push_back(this);
    Relinked();
    return *this;
}

namespace {
// The standard and depth axes hold the first places among a chart's axes; the custom axes follow
// in their collection's order.
constexpr Integer StandardAxes = 6;
} // namespace

void TChartAxis::SetPartnerAxis(TChartAxis* Value) {
    // Null is always accepted and clears the partner. An axis of another chart is refused, and so
    // is any axis while exactly one of the two axes has a chart.
    if (Value != nullptr && Value->FParentChart != FParentChart) {
        const String Name = !AxisName.empty() ? AxisName : GetNamePath();
        throw AxisException("%s: the partner axis is not an axis of the same chart",
                            {Name.empty() ? String(ClassName()) : Name});
    }
    FPartnerAxis = Value;
}

// The number written for a partner: standard and depth axes use their list position 0 to 5, custom
// axes use 6 plus their collection index. For example, the third custom axis is 8. The result is
// -1 without a chart or for an axis outside both ranges.
Integer TChartAxis::LayoutPlace() const {
    if (FParentChart == nullptr) return -1;
    if (Collection() != nullptr)
        return Collection() == FParentChart->GetCustomAxes() ? StandardAxes + Index() : -1;
    const Integer I = FParentChart->GetAxes()->IndexOf(const_cast<TChartAxis*>(this));
    return I < StandardAxes ? I : -1;
}

// The inverse of LayoutPlace. For example, place 8 returns custom axis 2. A null chart, a negative
// place or a place past either range throws EListError.
TChartAxis* TChartAxis::AtLayoutPlace(TCustomAxisPanel* Chart, Integer Place) {
    if (Chart != nullptr && Place >= 0) {
        TChartCustomAxes* Custom = Chart->GetCustomAxes();
        TChartAxes* Axes = Chart->GetAxes();
        if (Place < StandardAxes && Place < Axes->Count()) return Axes->Get(Place);
        if (Place >= StandardAxes && Place - StandardAxes < Custom->Count())
            return Custom->Get(Place - StandardAxes);
    }
    throw EListError("List index out of bounds (%d)", {Place});
}

Integer TChartAxis::PartnerAxisID() const {
    // Only a partner on the same chart gets a number; otherwise -1, which DefineProperties then
    // does not write.
    if (FPartnerAxis == nullptr || FParentChart == nullptr ||
        FPartnerAxis->FParentChart != FParentChart)
        return -1;
    return FPartnerAxis->LayoutPlace();
}

void TChartAxis::ReadStoredPartnerAxis() {
    const Integer Index = FStoredPartnerAxis;
    // Without a chart the stored index waits for a later call.
    if (Index < 0 || FParentChart == nullptr) return;
    // Cleared before the lookup, so a place that throws is not tried again.
    FStoredPartnerAxis = -1;
    SetPartnerAxis(AtLayoutPlace(FParentChart, Index));
}

void TChartAxis::SetCollection(TCollection* Value) {
    if (Value == Collection()) return;
    const TCustomAxisPanel* Next = ChartOf(Value);
    // Only an axis of no chart changes collections, and only among collections of no chart.
    if (FParentChart != nullptr || Next != nullptr) {
        String Name = !AxisName.empty() ? AxisName : GetNamePath();
        if (Name.empty()) Name = ClassName();
        if (FParentChart == nullptr)
            throw AxisException(
                "Cannot move axis %s into the custom axes of a chart: it belongs to no chart",
                {Name});
        if (Collection() == nullptr)
            throw AxisException(
                "Cannot move axis %s into a collection: the standard and depth axes of a chart "
                "belong to none",
                {Name});
        if (Value == nullptr)
            throw AxisException(
                "Cannot take axis %s out of the custom axes of its chart: free it to remove it",
                {Name});
        throw AxisException("Cannot move axis %s to another collection: an axis stays in the "
                            "custom axes of its own chart",
                            {Name});
    }
    TCollectionItem::SetCollection(Value);
}

void TChartAxis::DefineProperties(TFiler* Filer) {
    TCollectionItem::DefineProperties(Filer);
    // The partner is named, not written out: the chart's axes are read before it is bound.
    Filer->DefineProperty(
        "PartnerAxisID",
        [this](TReader* R) {
            // A negative index is refused on reading. A valid one is only stored, to be resolved
            // later by ReadStoredPartnerAxis.
            const Integer Index = R->ReadInteger();
            if (Index < 0) throw EListError("List index out of bounds (%d)", {Index});
            FStoredPartnerAxis = Index;
        },
        [this](TWriter* W) { W->WriteInteger(PartnerAxisID()); }, PartnerAxisID() >= 0);
}

void TChartAxis::Repaint() {
    // An axis without a chart does not repaint.
    if (FParentChart != nullptr) FParentChart->Invalidate();
}

void TChartAxis::CanvasChanged(TObject* Sender) {
    if (FParentChart != nullptr)
        FParentChart->CanvasChanged(Sender);
}

TCanvas3D* TChartAxis::ChartCanvas() const {
    return FParentChart != nullptr ? FParentChart->GetAxisCanvas() : nullptr;
}

// ---- Title -------------------------------------------------------------------------------------

TChartAxisTitle* TChartAxis::GetAxisTitle() {
    if (FTitle == nullptr) {
        // Reading the title creates it, so any read of the Title property leaves the axis with a
        // title. The left axis starts at 90 degrees, the right at 270, any other at 0.
        FTitle = new TChartAxisTitle(FParentChart);
        Integer Angle = 0;
        if (FParentChart != nullptr) {
            if (FParentChart->GetLeftAxis() == this)
                Angle = 90;
            else if (FParentChart->GetRightAxis() == this)
                Angle = 270;
        }
        // The default angle records the same starting value as the angle set below.
        FTitle->DefaultAngle = Angle;
        FTitle->SetAngle(Angle);
    }
    return FTitle;
}

void TChartAxis::SetAxisTitle(TChartAxisTitle* Value) {
    // Null frees the title. Any other value is copied into this axis's own title; Value itself is
    // never kept.
    if (Value == nullptr) {
        delete FTitle;
        FTitle = nullptr;
        return;
    }
    GetAxisTitle()->Assign(Value);
}

// ---- Setters -----------------------------------------------------------------------------------

namespace {
constexpr Integer MaxOffset = 32767;
} // namespace

// Each generated setter repaints only when Change reports a real change.
#define ZEL_AXIS_SETTER(Name, Type, Field)                                                         \
    void TChartAxis::Set##Name(Type Value) {                                                       \
        if (Change(Field, Value)) Repaint();                                                       \
    }
ZEL_AXIS_SETTER(Visible, bool, FVisible)
ZEL_AXIS_SETTER(LabelsOnAxis, bool, FLabelsOnAxis)
ZEL_AXIS_SETTER(RoundFirstLabel, bool, FRoundFirstLabel)
// Offsets are pixels: beyond any screen or page either way they are refused.
void TChartAxis::SetMaximumOffset(Integer Value) {
    // The check is on the magnitude, so -40000 is treated like 40000 and both ends of
    // -32767..32767 pass.
    CheckValueLimit(std::llabs(Value), MaxOffset, "MaximumOffset");
    if (Change(FMaximumOffset, Value)) Repaint();
}
void TChartAxis::SetMinimumOffset(Integer Value) {
    CheckValueLimit(std::llabs(Value), MaxOffset, "MinimumOffset");
    if (Change(FMinimumOffset, Value)) Repaint();
}
ZEL_AXIS_SETTER(MaximumRound, bool, FMaximumRound)
ZEL_AXIS_SETTER(MinimumRound, bool, FMinimumRound)
ZEL_AXIS_SETTER(OtherSide, bool, FOtherSide)
ZEL_AXIS_SETTER(StartPosition, Double, FStartPosition)
ZEL_AXIS_SETTER(EndPosition, Double, FEndPosition)
ZEL_AXIS_SETTER(PositionPercent, Double, FPositionPercent)
ZEL_AXIS_SETTER(TitleSize, Integer, FTitleSize)
ZEL_AXIS_SETTER(LabelsAlternate, bool, FLabelsAlternate)
ZEL_AXIS_SETTER(LabelsExponent, bool, FLabelsExponent)
ZEL_AXIS_SETTER(LabelsMultiLine, bool, FLabelsMultiLine)
ZEL_AXIS_SETTER(LabelsSize, Integer, FLabelsSize)
ZEL_AXIS_SETTER(LabelsBehind, bool, FLabelsBehind)
ZEL_AXIS_SETTER(LabelsGridIgnoresLabelSize, bool, FLabelsGridIgnoresLabelSize)
ZEL_AXIS_SETTER(ExactDateTime, bool, FExactDateTime)
ZEL_AXIS_SETTER(MinorTickCount, Integer, FMinorTickCount)
ZEL_AXIS_SETTER(MinorTickLength, Integer, FMinorTickLength)
ZEL_AXIS_SETTER(TickInnerLength, Integer, FTickInnerLength)
ZEL_AXIS_SETTER(TickLength, Integer, FTickLength)
ZEL_AXIS_SETTER(TickOnLabelsOnly, bool, FTickOnLabelsOnly)
ZEL_AXIS_SETTER(LabelsAlign, TAxisLabelAlign, FLabelsAlign)
ZEL_AXIS_SETTER(LabelStyle, TAxisLabelStyle, FLabelStyle)
ZEL_AXIS_SETTER(PositionUnits, TZelUnits, FPositionUnits)
#undef ZEL_AXIS_SETTER

void TChartAxis::SetAxisValuesFormat(const String& Value) {
    if (Change(FAxisValuesFormat, Value)) Repaint();
}

void TChartAxis::SetDateTimeFormat(const String& Value) {
    if (Change(FDateTimeFormat, Value)) Repaint();
}

bool TChartAxis::IsAxisValuesFormatStored() const {
    // Init sets this same default, so an axis that keeps the default format writes nothing.
    return FAxisValuesFormat != ZelMsg_DefValueFormat;
}

void TChartAxis::SetHorizontal(bool Value) {
    if (Change(FHorizontal, Value)) Repaint();
    // The position functions are recomputed even when the orientation did not change.
    SetCalcPosValue();
}

void TChartAxis::SetInverted(bool Value) {
    if (Change(FInverted, Value)) Repaint();
}

void TChartAxis::SetLabelsAngle(Integer Value) {
    // Reduced first, so 370 stores 10 and counts as no change on an angle of 10.
    if (Change(FLabelsAngle, Value % 360)) Repaint();
}

void TChartAxis::SetLabelsSeparation(Integer Value) {
    // Zero is accepted; only negative separations are refused.
    if (Value < 0) throw AxisException(ZelMsg_AxisLabelSep);
    if (Change(FLabelsSeparation, Value)) Repaint();
}

// Label visibility and label font live in the axis items' format, not in this axis.
bool TChartAxis::GetLabels() const { return FItems->Format()->GetVisible(); }
void TChartAxis::SetLabels(bool Value) { FItems->Format()->SetVisible(Value); }
TZelFont* TChartAxis::GetLabelsFont() const { return FItems->Format()->GetFont(); }
void TChartAxis::SetLabelsFont(TZelFont* Value) { FItems->Format()->SetFont(Value); }

void TChartAxis::SetAutomatic(bool Value) {
    if (Change(FAutomatic, Value)) Repaint();
    // Outside loading, both halves follow the flag. While a layout is read, the halves arrive as
    // their own properties and are not overwritten here.
    if (!Loading(FParentChart)) FAutomaticMinimum = FAutomaticMaximum = Value;
}

void TChartAxis::SetAutomaticMaximum(bool Value) {
    if (Change(FAutomaticMaximum, Value)) Repaint();
    // Automatic stays true only when both halves are automatic. For example, with the minimum
    // manual, making the maximum automatic leaves Automatic false.
    if (!Value)
        FAutomatic = false;
    else if (FAutomaticMinimum)
        FAutomatic = true;
}

void TChartAxis::SetAutomaticMinimum(bool Value) {
    if (Change(FAutomaticMinimum, Value)) Repaint();
    // Same rule from the minimum's side: false clears Automatic, and true sets it only alongside
    // an automatic maximum.
    if (!Value)
        FAutomatic = false;
    else if (FAutomaticMaximum)
        FAutomatic = true;
}

void TChartAxis::SetZPosition(Double Value) {
    if (Change(FZPosition, Value)) Repaint();
    // Zero is replaced by 0.01 after the repaint decision, so the field never holds 0.
    if (FZPosition == 0) FZPosition = 0.01;
}

// Depth axes never store this value. An axis on the other side treats 100 as its default. Other
// axes store only values above 0.011, so 0 and its 0.01 replacement both count as the default.
bool TChartAxis::IsZPosStored() const {
    if (IsDepthAxis) return false;
    if (FOtherSide) return FZPosition != 100;
    return FZPosition > 0.011;
}

namespace {
// NaN and infinities never become a scale extreme or a step.
void CheckFinite(Double Value, const String& Message) {
    if (!std::isfinite(Value)) throw AxisException(Message);
}
} // namespace

void TChartAxis::SetMaximum(Double Value) {
    CheckFinite(Value, ZelMsg_AxisMaxMin);
    // Equal extremes are allowed. During loading the order of Minimum and Maximum is unknown, so
    // the range test is skipped, but NaN and infinities are still refused.
    if (!Loading(FParentChart) && Value < FMinimum) throw AxisException(ZelMsg_AxisMaxMin);
    InternalSetMaximum(Value);
}

void TChartAxis::SetMinimum(Double Value) {
    CheckFinite(Value, ZelMsg_AxisMinMax);
    // Same rule as SetMaximum, against the current maximum.
    if (!Loading(FParentChart) && Value > FMaximum) throw AxisException(ZelMsg_AxisMinMax);
    InternalSetMinimum(Value);
}

void TChartAxis::InternalSetMaximum(Double Value) {
    // No finiteness or range test here; only the change test and repaint.
    if (Change(FMaximum, Value)) Repaint();
}

void TChartAxis::InternalSetMinimum(Double Value) {
    if (Change(FMinimum, Value)) Repaint();
}

void TChartAxis::SetIncrement(Double Value) {
    // The negated test also catches NaN. Zero is accepted.
    if (!(Value >= 0) || std::isinf(Value)) throw AxisException(ZelMsg_AxisIncrementNeg);
    if (Change(FIncrement, Value)) Repaint();
}

void TChartAxis::SetLogarithmicBase(Double Value) {
    // Base 1 is refused, as are bases of zero or less, NaN and infinity.
    if (Value == 1 || !(Value > 0) || std::isinf(Value)) throw AxisException(ZelMsg_AxisLogBase);
    if (Change(FLogarithmicBase, Value)) Repaint();
}

void TChartAxis::SetLogarithmic(bool Value) {
    // A date-time axis cannot become logarithmic. Turning the flag off is always allowed.
    if (Value && IsDateTime()) throw AxisException(ZelMsg_AxisLogDateTime);
    if (Value) {
        // The scale as it would be with the data in use must hold no negative value.
        const bool Saved = FLogarithmic;
        // The scale is recomputed as if logarithmic, and the flag is restored whether or not that
        // succeeds. Then ScaleMinimum and ScaleMaximum are tested. Zero passes; only a negative
        // extreme is refused.
        FLogarithmic = true;
        try {
            AdjustMaxMin();
        } catch (...) {
            FLogarithmic = Saved;
            throw;
        }
        FLogarithmic = Saved;
        if (ScaleMinimum < 0 || ScaleMaximum < 0) throw AxisException(ZelMsg_AxisLogNotPositive);
    }
    if (Change(FLogarithmic, Value)) Repaint();
    // Runs for both values, so the position functions follow the scale kind.
    SetCalcPosValue();
}

// ---- Queries -----------------------------------------------------------------------------------

bool TChartAxis::IsDateTime() const {
    if (FParentChart == nullptr) return false;
    // The first active series that has a value list on this axis decides. Without such a series,
    // or without a chart, the axis is not date-time.
    for (Integer I = 0; I < FParentChart->SeriesCount(); ++I) {
        TChartSeries* S = FParentChart->GetSeries(I);
        if (!S->Active()) continue;
        if (TChartValueList* List = SeriesValueListOfAxis(S, const_cast<TChartAxis*>(this)))
            return List->DateTime();
    }
    return false;
}

void TChartAxis::IncDecDateTime(bool Increment, Double& Value, Double AnIncrement,
                                TDateTimeStep Step) const {
    // Exact stepping applies only when ExactDateTime is set, this is a date-time axis, and the
    // step is from half a month to a year.
    const bool Exact = FExactDateTime && IsDateTimeAxis && Step >= dtHalfMonth && Step <= dtOneYear;
    ZelDateTimeIncrement(Exact, Increment, Value, AnIncrement, Step);
}

bool TChartAxis::IsCustom() const {
    // Without a chart, an axis counts as custom when it is in a collection. With a chart, it
    // counts as custom from position 6 in the chart's axis list.
    if (FParentChart == nullptr || FParentChart->GetAxes() == nullptr) return GetCollection() != nullptr;
    return FParentChart->GetAxes()->IndexOf(const_cast<TChartAxis*>(this)) >= 6;
}

Integer TChartAxis::CalcZPos() const {
    if (FParentChart == nullptr) return 0;
    // FZPosition is a percentage of the depth size: ChartHeight for depth axes, Width3D otherwise.
    // For example, Width3D 200 at 50 gives 100.
    const Double Size = IsDepthAxis ? FParentChart->ChartHeight : FParentChart->Width3D;
    return static_cast<Integer>(std::nearbyint(Size * FZPosition * 0.01L));
}

Integer TChartAxis::DepthAxisAlign() const { return FOtherSide ? ZelTA_LEFT : ZelTA_RIGHT; }

Integer TChartAxis::DepthAxisPos() const {
    if (FParentChart == nullptr) return 0;
    // On the other side the position is measured up from the bottom of ChartRect, otherwise down
    // from the top.
    return FOtherSide ? FParentChart->ChartRect.Bottom - CalcZPos()
                      : FParentChart->ChartRect.Top + CalcZPos();
}

// ---- Assignment --------------------------------------------------------------------------------

void TChartAxis::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TChartAxis*>(Source);
    // A source that is not an axis goes to the collection-item base.
    if (S == nullptr) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Fields are copied directly, without the setters' checks or repaint, so a Maximum below
    // Minimum is taken as it comes. Partner and master links, the chart and the collection are not
    // copied.
    FAxis->Assign(S->FAxis);
    FItems->CopyFrom(S->FItems);
    FLabelsAlign = S->FLabelsAlign;
    FLabelsAlternate = S->FLabelsAlternate;
    FLabelsAngle = S->FLabelsAngle;
    FLabelsExponent = S->FLabelsExponent;
    FLabelsMultiLine = S->FLabelsMultiLine;
    FLabelsSeparation = S->FLabelsSeparation;
    FLabelsSize = S->FLabelsSize;
    FLabelStyle = S->FLabelStyle;
    FLabelsOnAxis = S->FLabelsOnAxis;
    FTicks->Assign(S->FTicks);
    FTicksInner->Assign(S->FTicksInner);
    FTitleSize = S->FTitleSize;
    FGrid->Assign(S->FGrid);
    FMinorTicks->Assign(S->FMinorTicks);
    FMinorGrid->Assign(S->FMinorGrid);
    FTickLength = S->FTickLength;
    FMinorTickLength = S->FMinorTickLength;
    FMinorTickCount = S->FMinorTickCount;
    FTickInnerLength = S->FTickInnerLength;
    FAxisValuesFormat = S->FAxisValuesFormat;
    FIncrement = S->FIncrement;
    FMaximum = S->FMaximum;
    FMaximumOffset = S->FMaximumOffset;
    FMaximumRound = S->FMaximumRound;
    FMinimum = S->FMinimum;
    FMinimumOffset = S->FMinimumOffset;
    FMinimumRound = S->FMinimumRound;
    FAutomatic = S->FAutomatic;
    FAutomaticMaximum = S->FAutomaticMaximum;
    FAutomaticMinimum = S->FAutomaticMinimum;
    // A source without a title frees this axis's title; otherwise the source title is copied into
    // this axis's own title.
    SetAxisTitle(S->FTitle);
    FDateTimeFormat = S->FDateTimeFormat;
    // The grid's centred setting is copied again after the whole grid pen has been assigned.
    FGrid->SetCentered(S->FGrid->GetCentered());
    FLogarithmic = S->FLogarithmic;
    FLogarithmicBase = S->FLogarithmicBase;
    FInverted = S->FInverted;
    FExactDateTime = S->FExactDateTime;
    FRoundFirstLabel = S->FRoundFirstLabel;
    FTickOnLabelsOnly = S->FTickOnLabelsOnly;
    IsDepthAxis = S->IsDepthAxis;
    FStartPosition = S->FStartPosition;
    FEndPosition = S->FEndPosition;
    FPositionPercent = S->FPositionPercent;
    FPositionUnits = S->FPositionUnits;
    FVisible = S->FVisible;
    FHorizontal = S->FHorizontal;
    FOtherSide = S->FOtherSide;
    // The orientation, scale kind and depth mark came over: the position functions follow.
    SetCalcPosValue();
}

void TChartAxis::Publish(TPublisher<TChartAxis>& P) {
    using T = TChartAxis;
    P.Property("Automatic", &T::GetAutomatic, &T::SetAutomatic).Default(true);
    P.Property("AutomaticMaximum", &T::GetAutomaticMaximum, &T::SetAutomaticMaximum).Default(true);
    P.Property("AutomaticMinimum", &T::GetAutomaticMinimum, &T::SetAutomaticMinimum).Default(true);
    P.Property("Axis", &T::GetAxis, &T::SetAxis);
    P.Property("AxisValuesFormat", &T::GetAxisValuesFormat, &T::SetAxisValuesFormat)
        .StoredBy<T>(&T::IsAxisValuesFormatStored);
    P.Property("DateTimeFormat", &T::GetDateTimeFormat, &T::SetDateTimeFormat);
    P.Property("ExactDateTime", &T::GetExactDateTime, &T::SetExactDateTime).Default(true);
    P.Property("Grid", &T::GetGrid, &T::SetGrid);
    P.Property("GridCentered", &T::GetGridCentered, &T::SetGridCentered).Default(false);
    P.Property("Increment", &T::GetIncrement, &T::SetIncrement).DefaultF(0);
    P.Property("Inverted", &T::GetInverted, &T::SetInverted).Default(false);
    // Orientation and side are written only for custom axes, judged by IsCustom.
    P.Property("Horizontal", &T::GetHorizontal, &T::SetHorizontal).StoredBy<T>(&T::IsCustom);
    P.Property("OtherSide", &T::GetOtherSide, &T::SetOtherSide).StoredBy<T>(&T::IsCustom);
    P.Property("Labels", &T::GetLabels, &T::SetLabels).Default(true);
    P.Property("LabelsAlign", &T::GetLabelsAlign, &T::SetLabelsAlign).Default(alDefault);
    P.Property("LabelsAlternate", &T::GetLabelsAlternate, &T::SetLabelsAlternate).Default(false);
    P.Property("LabelsAngle", &T::GetLabelsAngle, &T::SetLabelsAngle).Default(0);
    P.Property("LabelsExponent", &T::GetLabelsExponent, &T::SetLabelsExponent).Default(false);
    P.Property("LabelsFont", &T::GetLabelsFont, &T::SetLabelsFont);
    P.Property("LabelsMultiLine", &T::GetLabelsMultiLine, &T::SetLabelsMultiLine).Default(false);
    P.Property("LabelsOnAxis", &T::GetLabelsOnAxis, &T::SetLabelsOnAxis).Default(true);
    P.Property("LabelsSeparation", &T::GetLabelsSeparation, &T::SetLabelsSeparation).Default(10);
    P.Property("LabelsSize", &T::GetLabelsSize, &T::SetLabelsSize).Default(0);
    P.Property("LabelStyle", &T::GetLabelStyle, &T::SetLabelStyle).Default(talAuto);
    P.Property("LabelsBehind", &T::GetLabelsBehind, &T::SetLabelsBehind).Default(false);
    P.Property("LabelsGridIgnoresLabelSize", &T::GetLabelsGridIgnoresLabelSize,
               &T::SetLabelsGridIgnoresLabelSize)
        .Default(false);
    P.Property("Logarithmic", &T::GetLogarithmic, &T::SetLogarithmic).Default(false);
    P.Property("LogarithmicBase", &T::GetLogarithmicBase, &T::SetLogarithmicBase)
        .StoredBy<T>(&T::IsLogBaseStored);
    P.Property("Maximum", &T::GetMaximum, &T::SetMaximum).StoredBy<T>(&T::IsMaxStored);
    P.Property("MaximumOffset", &T::GetMaximumOffset, &T::SetMaximumOffset).Default(0);
    P.Property("MaximumRound", &T::GetMaximumRound, &T::SetMaximumRound).Default(false);
    P.Property("Minimum", &T::GetMinimum, &T::SetMinimum).StoredBy<T>(&T::IsMinStored);
    P.Property("MinimumOffset", &T::GetMinimumOffset, &T::SetMinimumOffset).Default(0);
    P.Property("MinimumRound", &T::GetMinimumRound, &T::SetMinimumRound).Default(false);
    P.Property("MinorGrid", &T::GetMinorGrid, &T::SetMinorGrid);
    P.Property("MinorTickCount", &T::GetMinorTickCount, &T::SetMinorTickCount).Default(3);
    P.Property("MinorTickLength", &T::GetMinorTickLength, &T::SetMinorTickLength).Default(2);
    P.Property("MinorTicks", &T::GetMinorTicks, &T::SetMinorTicks);
    P.Property("StartPosition", &T::GetStartPosition, &T::SetStartPosition)
        .StoredBy<T>(&T::IsStartStored);
    P.Property("EndPosition", &T::GetEndPosition, &T::SetEndPosition).StoredBy<T>(&T::IsEndStored);
    P.Property("PositionPercent", &T::GetPositionPercent, &T::SetPositionPercent)
        .StoredBy<T>(&T::IsPosStored);
    // Written as PartnerAxisID (DefineProperties): the partner is another axis of the chart.
    P.Property("PartnerAxis", &T::GetPartnerAxis, &T::SetPartnerAxis).Stored(false);
    P.Property("PositionUnits", &T::GetPositionUnits, &T::SetPositionUnits).Default(muPercent);
    P.Property("RoundFirstLabel", &T::GetRoundFirstLabel, &T::SetRoundFirstLabel).Default(true);
    P.Property("TickInnerLength", &T::GetTickInnerLength, &T::SetTickInnerLength).Default(0);
    P.Property("TickLength", &T::GetTickLength, &T::SetTickLength).Default(4);
    P.Property("Ticks", &T::GetTicks, &T::SetTicks);
    P.Property("TicksInner", &T::GetTicksInner, &T::SetTicksInner);
    P.Property("TickOnLabelsOnly", &T::GetTickOnLabelsOnly, &T::SetTickOnLabelsOnly).Default(true);
    P.Property("Title", &T::GetAxisTitle, &T::SetAxisTitle);
    P.Property("TitleSize", &T::GetTitleSize, &T::SetTitleSize).Default(0);
    P.Property("UsePartnerAxis", &T::GetUsePartnerAxis, &T::SetUsePartnerAxis).Default(false);
    P.Property("Visible", &T::GetVisible, &T::SetVisible).Default(true);
    P.Property("ZPosition", &T::GetZPosition, &T::SetZPosition).StoredBy<T>(&T::IsZPosStored);
    P.Property("OnDrawLabel", &T::OnDrawLabel, &T::OnDrawLabel);
}

// ---- TChartDepthAxis ---------------------------------------------------------------------------

void TChartDepthAxis::Assign(TPersistent* Source) {
    // The common axis settings come first. The titles flag is copied only from another depth axis.
    TChartAxis::Assign(Source);
    if (auto* S = dynamic_cast<TChartDepthAxis*>(Source))
        FLabelsAsSeriesTitles = S->FLabelsAsSeriesTitles;
}

void TChartDepthAxis::SetInverted(bool Value) {
    // This axis's own inverted flag is set first.
    TChartAxis::SetInverted(Value);
    TCustomAxisPanel* Chart = ParentChart();
    if (Chart == nullptr) return;
    // The other depth axis of the chart is found, so that both stay inverted alike.
    TChartAxis* Other =
        Chart->GetDepthAxis() == this ? static_cast<TChartAxis*>(Chart->GetDepthTopAxis())
                                      : static_cast<TChartAxis*>(Chart->GetDepthAxis());
    // Skipped when the chart has no other depth axis, or when the one found is this axis.
    if (Other != nullptr && Other != this) Other->InternalSetInverted(Value);
}

void TChartDepthAxis::SetLabelsAsSeriesTitles(bool Value) {
    if (FLabelsAsSeriesTitles == Value) return;
    FLabelsAsSeriesTitles = Value;
    Repaint();
}

void TChartDepthAxis::Publish(TPublisher<TChartDepthAxis>& P) {
    using T = TChartDepthAxis;
    P.Property("LabelsAsSeriesTitles", &T::GetLabelsAsSeriesTitles, &T::SetLabelsAsSeriesTitles)
        .Default(true);
    // Depth axes are hidden by default, unlike the visible default of other axes.
    P.Property("Visible", &T::GetVisible, &T::SetVisible).Default(false);
}

// ---- TChartCustomAxes --------------------------------------------------------------------------

TChartCustomAxes::TChartCustomAxes(TCustomAxisPanel* AChart)
    : TOwnedCollection(AChart, TChartAxis::StaticClass()), FChart(AChart) {}

void TChartCustomAxes::ResetScales(TChartAxis* Axis) {
    for (Integer I = 0; I < Count(); ++I) {
        TChartAxis* A = Get(I);
        // Every custom axis whose master is Axis takes Axis's current minimum and maximum. Axes
        // with any other master keep their scale.
        if (A->MasterAxis == Axis) A->SetMinMax(Axis->GetMinimum(), Axis->GetMaximum());
    }
}

// Line, area and point series data: construction, copying, settings, stacking, value ranges,
// margins, the depth slot and the range of visible points.
#include "chart/series/line/LineSeries.h"
#include "chart/texts/Zelconst.h"

#include <algorithm>
#include <cmath>

// ---- TCustomLineSeries -------------------------------------------------------------------------

void TCustomLineSeries::Assign(TPersistent* Source) {
    // Null handling is copied only when the source is a line series. The base Assign then runs for
    // any source, so the settings every series shares still come across.
    if (auto* S = dynamic_cast<TCustomLineSeries*>(Source)) FTreatNulls = S->FTreatNulls;
    TChartSeries::Assign(Source);
}

// When the value is unchanged the setter returns early, so setting the same style again causes no
// repaint.
void TCustomLineSeries::SetTreatNulls(TTreatNullsStyle Value) {
    if (FTreatNulls == Value) return;
    FTreatNulls = Value;
    Repaint();
}

// ---- TCustomSeries -----------------------------------------------------------------------------

TCustomSeries::TCustomSeries(TComponent* AOwner) : TCustomLineSeries(AOwner) {
    // A single change handler bound to CanvasChanged is shared by the outline pen, emboss, shadow
    // and area brush. An edit to any of them therefore reaches this element's canvas-change path.
    const TNotifyEvent Changed = TNotifyEvent::Method<&TCustomChartElement::CanvasChanged>(this);
    // Every object created here is owned by the series, and the destructor deletes each one.
    FPointer = new TSeriesPointer(this);
    FAreaLinesPen = CreateChartPen();
    FOutLine = new TChartHiddenPen(Changed);
    FEmboss = new TZelEmboss(Changed);
    FShadow = new TZelShadow(Changed);
    FAreaBrush = new TChartBrush(Changed);
}

TCustomSeries::~TCustomSeries() {
    // Removes the free-notification registered on the saved data source, so that source no longer
    // reports back to this series once it is gone.
    if (SavedDataSource != nullptr) SavedDataSource->RemoveFreeNotification(this);
    SavedDataSource = nullptr;
    if (SmoothSource != nullptr) {
        // The hidden series goes first, while this series can still let go of it.
        TCustomSeries* S = SmoothSource;
        // The field is cleared before the hidden series is detached and deleted. Any call back
        // into this series during that teardown therefore finds no smoothing source.
        SmoothSource = nullptr;
        // The hidden series is taken out of this series' data sources and then dropped from this
        // series' links. Only after both steps is it deleted.
        if (HasDataSources()) GetDataSources()->Extract(S);
        S->RemoveLinkedSeries(this);
        delete S;
    }
    // Frees each object the constructor created.
    delete FAreaBrush;
    delete FAreaLinesPen;
    delete FEmboss;
    delete FShadow;
    delete FOutLine;
    delete FPointer;
}

void TCustomSeries::ParentChartChanged() {
    // The base runs first so that FParentChart is current. The pointer keeps its own parent, so it
    // must be re-pointed whenever the series moves to another chart.
    TCustomLineSeries::ParentChartChanged();
    FPointer->SetParent(FParentChart);
}

TSeriesPointerStyle TCustomSeries::DoGetPointerStyle(Integer ValueIndex) {
    // When a handler is assigned, it picks the style for each point index. Otherwise every point
    // uses the pointer's single style.
    return OnGetPointerStyle ? OnGetPointerStyle(this, ValueIndex) : FPointer->GetStyle();
}

void TCustomSeries::Assign(TPersistent* Source) {
    // Only a source from this class family supplies area, pointer, stair and stacking settings.
    // Any other source gets only the base copy below. Transparency goes through its setter, so a
    // changed value repaints.
    if (auto* S = dynamic_cast<TCustomSeries*>(Source)) {
        FClickableLine = S->FClickableLine;
        FAreaBrush->Assign(S->FAreaBrush);
        FAreaColor = S->FAreaColor;
        FAreaLinesPen->Assign(S->FAreaLinesPen);
        FColorEachLine = S->FColorEachLine;
        FDark3D = S->FDark3D;
        FDrawArea = S->FDrawArea;
        FShowLine = S->FShowLine;
        FInvertedStairs = S->FInvertedStairs;
        FLineHeight = S->FLineHeight;
        FPointer->Assign(S->FPointer);
        FStacked = S->FStacked;
        FStairs = S->FStairs;
        FOutLine->Assign(S->FOutLine);
        FEmboss->Assign(S->FEmboss);
        FShadow->Assign(S->FShadow);
        SetTransparency(S->GetTransparency());
    }
    // The base Assign runs last, after the fields of this class, and also copies null treatment
    // when the source allows it.
    TCustomLineSeries::Assign(Source);
}

void TCustomSeries::Clear() {
    // Marked first: the clearing runs the series' OnClearValues, which may free it.
    DataChanged = true;
    TChartSeries::Clear();
}

void TCustomSeries::SetTransparency(TZelTransparency Value) {
    if (FTransparency == Value) return;
    FTransparency = Value;
    Repaint();
}

TColor TCustomSeries::GetAreaBrushColor(TColor Color) const {
    // The area takes the passed color when each point has its own color or when no area color is
    // set (clDefault); otherwise the fixed area color wins. Example: with AreaColor clRed and
    // ColorEachPoint false, the result is clRed whatever Color is.
    return GetColorEachPoint() || FAreaColor == clDefault ? Color : FAreaColor;
}

// ---- Stacking ----------------------------------------------------------------------------------

bool TCustomSeries::SameClassOrigin(TChartSeries* Series) {
    // This is the default stacking test: a series stacks with others of the same class.
    // TAreaSeries narrows it further to one stack group.
    return SameClass(Series);
}

// Adds up the origin values at ValueIndex of active series in the same stack. With SumAll false,
// the loop stops at this series and gives the base this point sits on. With SumAll true, it walks
// every series and adds absolute values, giving the 100% total. Example: with values 2, -3 and 5
// at index 0, and this series third, the base is -1 and the total is 10. Series too short for the
// index, and non-finite values, add nothing.
Double TCustomSeries::PointOrigin(Integer ValueIndex, bool SumAll) {
    TCustomAxisPanel* Chart = ParentChart();
    if (Chart == nullptr) return 0;
    Double Result = 0;
    for (Integer I = 0; I < Chart->SeriesCount(); ++I) {
        TChartSeries* S = Chart->GetSeries(I);
        if (!SumAll && S == this) break;
        if (!S->Active() || !SameClassOrigin(S) || S->Count() <= ValueIndex) continue;
        const Double V = S->GetOriginValue(ValueIndex);
        if (!std::isfinite(V)) continue;
        Result += SumAll ? std::fabs(V) : V;
    }
    return Result;
}

// Stacked value = own value plus the base of earlier series. In plain stacking, std::min caps the
// pixel at the axis end position. In 100% stacking, the value becomes a percentage of the total,
// and a zero total maps to the axis end. Example: base -1, value 5 and total 10 give 4*100/10 =
// 40.
Integer TCustomSeries::CalcStackedPos(Integer ValueIndex, Double Value) {
    TChartAxis* Axis = MandatoryAxis();
    if (Axis == nullptr) return 0;
    Value += PointOrigin(ValueIndex, false);
    if (FStacked == cssStack) return std::min(Axis->IEndPos(), CalcPosValue(Value));
    const Double Total = PointOrigin(ValueIndex, true);
    return Total != 0 ? CalcPosValue(Value * 100.0 / Total) : Axis->IEndPos();
}

Integer TCustomSeries::CalcXPos(Integer ValueIndex) {
    // Stacking applies only along the value axis. X is stacked only when X holds the mandatory
    // values, that is, for horizontal series.
    if (!YMandatory() && (FStacked == cssStack || FStacked == cssStack100))
        return CalcStackedPos(ValueIndex, XValues()->Value[ValueIndex]);
    return TChartSeries::CalcXPos(ValueIndex);
}

Integer TCustomSeries::CalcYPos(Integer ValueIndex) {
    // Vertical series stack their Y; all other cases use the base position.
    if (YMandatory() && (FStacked == cssStack || FStacked == cssStack100))
        return CalcStackedPos(ValueIndex, YValues()->Value[ValueIndex]);
    return TChartSeries::CalcYPos(ValueIndex);
}

Integer TCustomSeries::GetOriginPos(Integer ValueIndex) {
    // A stacked series starts where the earlier series end, which is the stacked position of value
    // 0 at this index.
    if (FStacked == cssStack || FStacked == cssStack100) return CalcStackedPos(ValueIndex, 0);
    TChartAxis* Axis = MandatoryAxis();
    if (Axis == nullptr) return 0;
    // Unstacked series start from the axis end chosen by orientation and by whether the axis is
    // inverted.
    if (YMandatory()) return Axis->GetInverted() ? Axis->IStartPos() : Axis->IEndPos();
    return Axis->GetInverted() ? Axis->IEndPos() : Axis->IStartPos();
}

// Stacking is shared. The new mode is written straight into every other TCustomSeries on the chart
// whose class this class inherits from, bypassing their setters, so only this series calls
// Repaint. Example: setting it on a THorizAreaSeries also changes TAreaSeries siblings, but the
// reverse does not happen.
void TCustomSeries::SetStacked(TCustomSeriesStack Value) {
    if (FStacked == Value) return;
    FStacked = Value;
    if (TCustomAxisPanel* Chart = ParentChart())
        for (Integer I = 0; I < Chart->SeriesCount(); ++I)
            if (auto* S = dynamic_cast<TCustomSeries*>(Chart->GetSeries(I)))
                if (S != this && ClassType()->InheritsFrom(S->ClassType())) S->FStacked = Value;
    Repaint();
}

// ---- Value ranges ------------------------------------------------------------------------------

Double TCustomSeries::CalcMinMaxValue(bool IsMin) {
    // Finds the extreme of the mandatory values, skipping non-finite values. Unless the null style
    // is tnIgnore, null points are skipped as well. With no usable point, the result is 0.
    // Example: values 3, NaN and -2 with IsMin give -2.
    TChartValueList* L = MandatoryValueList();
    bool Any = false;
    Double Result = 0;
    for (Integer I = 0; I < Count(); ++I) {
        if (FTreatNulls != tnIgnore && IsNull(I)) continue;
        const Double V = L->Value[I];
        if (!std::isfinite(V)) continue;
        if (!Any || (IsMin ? V < Result : V > Result)) Result = V;
        Any = true;
    }
    return Result;
}

namespace {
// The plain or stacked extreme of a series along its value axis.
Double StackedExtreme(TCustomSeries* S, bool IsMin) {
    // In 100% stacking, the maximum is always 100. The minimum starts at 0 and falls only when
    // some point's stacked percentage is negative; points with a zero total are skipped. Example:
    // base -4, value -2 and total 10 give -60.
    const TCustomSeriesStack St = S->GetStacked();
    TChartValueList* L = S->MandatoryValueList();
    if (St == cssStack100) {
        if (!IsMin) return 100;
        Double Result = 0;
        for (Integer I = 0; I < S->Count(); ++I) {
            const Double Total = S->PointOrigin(I, true);
            if (Total == 0) continue;
            const Double P = (S->PointOrigin(I, false) + L->Value[I]) * 100.0 / Total;
            if (std::isfinite(P)) Result = std::min(Result, P);
        }
        return Result;
    }
    // In plain stacking, the result starts from the series' own extreme and widens by each point's
    // stacked top, which is base plus value. Example: an own maximum of 5 and a point with base 7
    // and value 3 give 10.
    Double Result = S->CalcMinMaxValue(IsMin);
    if (St == cssStack)
        for (Integer I = 0; I < S->Count(); ++I) {
            const Double V = S->PointOrigin(I, false) + L->Value[I];
            if (!std::isfinite(V)) continue;
            Result = IsMin ? std::min(Result, V) : std::max(Result, V);
        }
    return Result;
}
} // namespace

TChartValue TCustomSeries::MaxXValue() {
    // Horizontal series, where X is not the mandatory list, stack along X. So the X range comes
    // from StackedExtreme and Y uses the base; vertical series do the reverse.
    return YMandatory() ? TChartSeries::MaxXValue() : StackedExtreme(this, false);
}
TChartValue TCustomSeries::MinXValue() {
    return YMandatory() ? TChartSeries::MinXValue() : StackedExtreme(this, true);
}
TChartValue TCustomSeries::MaxYValue() {
    return YMandatory() ? StackedExtreme(this, false) : TChartSeries::MaxYValue();
}
TChartValue TCustomSeries::MinYValue() {
    return YMandatory() ? StackedExtreme(this, true) : TChartSeries::MinYValue();
}

// ---- Margins, depth and visible points ---------------------------------------------------------

Integer TCustomSeries::CalcMarkLength() {
    // The room a mark needs is its callout length plus its distance from the point.
    return GetMarks()->GetCallout()->GetLength() + GetMarks()->GetCallout()->GetDistance();
}

// Grows margin A and margin B (left/right or top/bottom) for the pointer, then for the stair line
// pen, then for the outline width. The stair and outline steps use std::max and so only enlarge
// the margins.
void TCustomSeries::InternalCalcMargin(bool SameSide, bool Horizontal, Integer& A, Integer& B) {
    if (Horizontal)
        FPointer->CalcHorizMargins(A, B);
    else
        FPointer->CalcVerticalMargins(A, B);
    if (FShowLine) {
        if (FStairs) {
            A = std::max(A, GetLinePen()->GetWidth());
            B = std::max(B, GetLinePen()->GetWidth());
        }
        if (FOutLine->GetVisible()) {
            A = std::max(A, FOutLine->GetWidth());
            B = std::max(B, FOutLine->GetWidth());
        }
    }
    // Marks add room only on the value-axis side: to A for vertical series and to B for horizontal
    // ones.
    if (GetMarks()->GetVisible() && SameSide) {
        const Integer L = CalcMarkLength();
        if (YMandatory())
            A = std::max(A, L);
        else
            B = std::max(B, L);
    }
}

void TCustomSeries::CalcHorizMargins(Integer& LeftMargin, Integer& RightMargin) {
    TCustomLineSeries::CalcHorizMargins(LeftMargin, RightMargin);
    // SameSide is true only when these margins lie along the value axis, which for horizontal
    // margins means a horizontal series.
    InternalCalcMargin(!YMandatory(), true, LeftMargin, RightMargin);
}

void TCustomSeries::CalcVerticalMargins(Integer& TopMargin, Integer& BottomMargin) {
    TCustomLineSeries::CalcVerticalMargins(TopMargin, BottomMargin);
    InternalCalcMargin(YMandatory(), false, TopMargin, BottomMargin);
    // A line with height, drawn in 3D without an area, reserves at least FLineHeight pixels of
    // bottom margin.
    if (FLineHeight > 0 && !FDrawArea && ParentChart() != nullptr && ParentChart()->View3D())
        BottomMargin = std::max(BottomMargin, FLineHeight);
}

void TCustomSeries::CalcZOrder() {
    // Stacked series take the chart's highest depth slot rather than each taking its own, so the
    // layers of a stack share one depth.
    if (FStacked != cssNone && ParentChart() != nullptr) {
        IZOrder = ParentChart()->HighestZOrder;
        return;
    }
    TCustomLineSeries::CalcZOrder();
}

bool TCustomSeries::IsPointInChartRect(Integer ValueIndex) {
    if (ParentChart() == nullptr) return false;
    // A point counts as in view when its pointer box, reaching H sideways and V up and down,
    // touches ChartRect. Example: X = Left - 3 with H = 4 still counts, because X + H >= Left.
    const Integer X = CalcXPos(ValueIndex), Y = CalcYPos(ValueIndex);
    const Integer H = PointerHorizSize(), V = PointerVertSize();
    const TRect& R = ParentChart()->ChartRect;
    return X + H >= R.Left && X - H <= R.Right && Y + V >= R.Top && Y - V <= R.Bottom;
}

void TCustomSeries::CalcFirstLastVisibleIndex() {
    TCustomLineSeries::CalcFirstLastVisibleIndex();
    Integer& First = FirstValueIndex;
    Integer& Last = LastValueIndex;
    const Integer N = Count();
    // A negative index from the base means nothing is visible, so no widening is done.
    if (First < 0 || Last < 0) return;
    TChartValueList* L = NotMandatoryValueList();
    // Widens the range to neighbours whose pointers still reach the chart rect. It then widens
    // across runs of equal non-mandatory values, so points that share a coordinate are not split.
    // Example: Last = 5, with indexes 5, 6 and 7 all at the same X, gives Last = 7.
    while (Last < N - 1 && IsPointInChartRect(Last + 1))
        ++Last;
    while (Last >= 0 && Last < N - 1 && L->Value[Last + 1] == L->Value[Last])
        ++Last;
    while (First > 0 && IsPointInChartRect(First - 1))
        --First;
    while (First > 0 && L->Value[First - 1] == L->Value[First])
        --First;
}

// ---- Published properties ----------------------------------------------------------------------

void TCustomSeries::Publish(TPublisher<TCustomSeries>& P) {
    using T = TCustomSeries;
    // Registers the properties exposed by name for TCustomSeries, each with its declared default.
    P.Property("ClickableLine", &T::GetClickableLine, &T::SetClickableLine).Default(true);
    P.Property("Pointer", &T::GetPointer, &T::SetPointer);
    P.Property("OnGetPointerStyle", &T::OnGetPointerStyle, &T::OnGetPointerStyle);
    P.Property("Transparency", &T::GetTransparency, &T::SetTransparency).Default(0);
    P.Property("OnClickPointer", &T::OnClickPointer, &T::OnClickPointer);
}

// ---- TLineSeries -------------------------------------------------------------------------------

TLineSeries::TLineSeries(TComponent* AOwner) : TCustomSeries(AOwner) {
    // A line series draws its line and hides the pointer by default.
    FShowLine = true;
    OnePointResult = false;
    FPointer->Hide();
    FDrawBetweenPoints = true;
}

void TLineSeries::Assign(TPersistent* Source) {
    TCustomSeries::Assign(Source);
    auto* S = dynamic_cast<TChartSeries*>(Source);
    // The pointer is hidden unless the source is exactly this class or a TLineSeries, so a copy
    // from a point series still looks like a line. Area is then switched off and the line on,
    // whatever the source.
    if (S == nullptr || !(S->ClassType() == ClassType() || dynamic_cast<TLineSeries*>(S)))
        FPointer->Hide();
    FDrawArea = false;
    FShowLine = true;
}

void TLineSeries::PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor,
                                      TBrushStyle& BrushStyle) {
    (void)ValueIndex, (void)BackColor;
    // The legend symbol uses the line pen and the line brush style; the index and back color are
    // not used.
    if (ParentChart() != nullptr) ParentChart()->Canvas()->AssignVisiblePen(GetLinePen());
    BrushStyle = GetLineBrush();
}

void TLineSeries::CreateSubGallery(const TAddSubGallery& AddSubChart) {
    TCustomSeries::CreateSubGallery(AddSubChart);
    // The order of these entries matches cases 1 to 8 in SetSubGallery.
    for (const String* S : {&ZelMsg_Stairs, &ZelMsg_Points, &ZelMsg_Height, &ZelMsg_Hollow,
                            &ZelMsg_Colors, &ZelMsg_Marks, &ZelMsg_NoBorder, &ZelMsg_Outline})
        AddSubChart(*S);
}

void TLineSeries::SetSubGallery(TChartSeries* ASeries, Integer Index) {
    auto* S = dynamic_cast<TLineSeries*>(ASeries);
    if (S == nullptr) return;
    // Each index applies a single change to the given series. Any other index leaves the series
    // unchanged.
    switch (Index) {
    case 1: S->SetStairs(true); break;
    case 2: S->GetPointer()->Show(); break;
    case 3: S->SetLineHeight(5); break;
    case 4: S->SetLineBrush(bsClear); break;
    case 5: S->SetColorEachPoint(true); break;
    case 6: S->GetMarks()->SetVisible(true); break;
    case 7: S->GetLinePen()->SetVisible(false); break;
    case 8: S->GetOutLine()->SetVisible(true); break;
    default: break;
    }
}

void TLineSeries::Publish(TPublisher<TLineSeries>& P) {
    using T = TLineSeries;
    // Brush can be read, but the setter lambda ignores the value, so assigning Brush through this
    // property changes nothing.
    P.Property("Brush", &T::GetBrush, [](T*, TChartBrush*) {});
    P.Property("ColorEachLine", &T::GetColorEachLine, &T::SetColorEachLine).Default(true);
    P.Property("Dark3D", &T::GetDark3D, &T::SetDark3D).Default(true);
    P.Property("Emboss", &T::GetEmboss, &T::SetEmboss);
    P.Property("Gradient", &T::GetGradient, &T::SetGradient);
    P.Property("InvertedStairs", &T::GetInvertedStairs, &T::SetInvertedStairs).Default(false);
    P.Property("LineBrush", &T::GetLineBrush, &T::SetLineBrush).Default(bsSolid);
    P.Property("LineHeight", &T::GetLineHeight, &T::SetLineHeight).Default(0);
    P.Property("OutLine", &T::GetOutLine, &T::SetOutLine);
    P.Property("Shadow", &T::GetShadow, &T::SetShadow);
    P.Property("Stacked", &T::GetStacked, &T::SetStacked).Default(cssNone);
    P.Property("Stairs", &T::GetStairs, &T::SetStairs).Default(false);
    PublishLine(P, tnDontPaint);
}

THorizLineSeries::THorizLineSeries(TComponent* AOwner) : TLineSeries(AOwner) {
    // For a horizontal line, X holds the values, Y is kept in ascending order, and visible-point
    // calculation is off.
    SetHorizontal();
    FCalcVisiblePoints = false;
    XValues()->SetOrder(loNone);
    YValues()->SetOrder(loAscending);
}

// ---- TPointSeries ------------------------------------------------------------------------------

TPointSeries::TPointSeries(TComponent* AOwner) : TCustomSeries(AOwner) {
    // SetFixed forces the point-only look. Assign calls it again, so a copy cannot switch the line
    // or area back on.
    SetFixed();
    GetMarks()->MakeClassCallout(0);
}

void TPointSeries::SetFixed() {
    FPointer->Show();
    FDrawArea = false;
    FShowLine = false;
    FClickableLine = false;
}

void TPointSeries::Assign(TPersistent* Source) {
    TCustomSeries::Assign(Source);
    SetFixed();
}

void TPointSeries::SetColorEachPoint(bool Value) {
    TCustomSeries::SetColorEachPoint(Value);
    // With per-point colors on, the pointer color is reset to clDefault.
    if (Value) FPointer->SetColor(clDefault);
}

void TPointSeries::PrepareForGallery(bool IsEnabled) {
    TCustomSeries::PrepareForGallery(IsEnabled);
    TCustomAxisPanel* Chart = ParentChart();
    // Gallery charts narrower than 50 pixels get 4-pixel pointers and others get 6. The chart's
    // second series uses triangles, so two point series look different.
    const Integer Size = Chart != nullptr && Chart->GetWidth() < 50 ? 4 : 6;
    FPointer->SetHorizSize(Size);
    FPointer->SetVertSize(Size);
    if (Chart != nullptr && Chart->SeriesCount() >= 2 && Chart->GetSeries(1) == this)
        FPointer->SetStyle(psTriangle);
}

void TPointSeries::CreateSubGallery(const TAddSubGallery& AddSubChart) {
    TCustomSeries::CreateSubGallery(AddSubChart);
    // Indexes 1 to 5 are always offered. Indexes 6 to 13 are offered only when CanDoExtra is true.
    for (const String* S : {&ZelMsg_Colors, &ZelMsg_Marks, &ZelMsg_Hollow, &ZelMsg_NoBorder,
                            &ZelMsg_Gradient})
        AddSubChart(*S);
    if (CanDoExtra())
        for (const String* S : {&ZelMsg_Point2D, &ZelMsg_Triangle, &ZelMsg_Star, &ZelMsg_Circle,
                                &ZelMsg_DownTri, &ZelMsg_Cross, &ZelMsg_Diamond, &ZelMsg_Hexagon})
            AddSubChart(*S);
}

void TPointSeries::SetSubGallery(TChartSeries* ASeries, Integer Index) {
    auto* S = dynamic_cast<TPointSeries*>(ASeries);
    if (S == nullptr) return;
    TSeriesPointer* P = S->GetPointer();
    // Mirrors CreateSubGallery: without CanDoExtra, indexes 6 and up were never offered, so they
    // are ignored.
    if (Index >= 6 && !S->CanDoExtra()) return;
    switch (Index) {
    case 1: S->SetColorEachPoint(true); break;
    case 2: S->GetMarks()->SetVisible(true); break;
    case 3: P->GetBrush()->SetStyle(bsClear); break;
    case 4: P->GetPen()->SetVisible(false); break;
    case 5: P->GetGradient()->SetVisible(true); break;
    case 6: P->SetDraw3D(false); break;
    case 7: P->SetStyle(psTriangle); break;
    case 8: P->SetStyle(psStar); break;
    case 9:
        // The circle style is also enlarged to 8 by 8.
        P->SetStyle(psCircle);
        P->SetHorizSize(8);
        P->SetVertSize(8);
        break;
    case 10: P->SetStyle(psDownTriangle); break;
    case 11: P->SetStyle(psCross); break;
    case 12: P->SetStyle(psDiamond); break;
    case 13: P->SetStyle(psHexagon); break;
    default: break;
    }
}

void TPointSeries::Publish(TPublisher<TPointSeries>& P) {
    using T = TPointSeries;
    P.Property("Stacked", &T::GetStacked, &T::SetStacked).Default(cssNone);
}

void THorizLineSeries::DrawMark(Integer ValueIndex, const String& Text,
                                TSeriesMarkPosition* Position) {
    // Puts the mark beside the point: D moves it right by callout length plus distance. When the
    // origin lies right of the arrow start, D turns negative and also loses the mark width, so the
    // mark sits fully to the left. Example: length 10, distance 5 and width 40 give D = 15 on the
    // right or -55 on the left.
    const Integer Distance = GetMarks()->GetCallout()->GetDistance();
    Integer D = GetMarks()->GetCallout()->GetLength() + Distance;
    const bool OriginRight = GetOriginPos(ValueIndex) > Position->ArrowFrom.X;
    if (OriginRight) D = -D - Position->Width;
    Position->LeftTop.X += Position->Width / 2 + D;
    Position->LeftTop.Y += Position->Height / 2;
    Position->ArrowTo.X += D;
    // The arrow start moves one distance away from the point, on the same side as the mark.
    Position->ArrowFrom.X += OriginRight ? -Distance : Distance;
    TLineSeries::DrawMark(ValueIndex, Text, Position);
}

void THorizAreaSeries::DrawMark(Integer ValueIndex, const String& Text,
                                TSeriesMarkPosition* Position) {
    const Integer Distance = GetMarks()->GetCallout()->GetDistance();
    const Integer D = GetMarks()->GetCallout()->GetLength() + Distance;
    // Horizontal area marks always go to the right. The box is centred vertically on the arrow
    // end, and the arrow becomes flat because its start takes the end's Y.
    Position->LeftTop.Y = Position->ArrowTo.Y - Position->Height / 2;
    Position->LeftTop.X += D + Position->Width / 2;
    Position->ArrowTo.X += D;
    Position->ArrowFrom.Y = Position->ArrowTo.Y;
    Position->ArrowFrom.X += Distance;
    TAreaSeries::DrawMark(ValueIndex, Text, Position);
}

// ---- TAreaSeries -------------------------------------------------------------------------------

TAreaSeries::TAreaSeries(TComponent* AOwner) : TCustomSeries(AOwner) {
    // Area drawing is on and the pointer is hidden.
    FDrawArea = true;
    OnePointResult = false;
    FPointer->Hide();
    FDrawBetweenPoints = true;
}

void TAreaSeries::Assign(TPersistent* Source) {
    TCustomSeries::Assign(Source);
    // After copying, an area series always draws both area and line. The origin and stack group
    // come only from a TAreaSeries source of this class or of a class this class inherits from;
    // any other source hides the pointer.
    FDrawArea = true;
    FShowLine = true;
    auto* S = dynamic_cast<TAreaSeries*>(Source);
    if (S != nullptr && (S->ClassType() == ClassType() || InheritsFrom(S->ClassType()))) {
        FYOrigin = S->FYOrigin;
        FStackGroup = S->FStackGroup;
        FUseYOrigin = S->FUseYOrigin;
    } else {
        FPointer->Hide();
    }
}

TMultiArea TAreaSeries::GetMultiArea() const {
    // MultiArea is a view of FStacked: stack and stack100 map across, and anything else gives
    // maNone.
    return FStacked == cssStack ? maStacked : FStacked == cssStack100 ? maStacked100 : maNone;
}

void TAreaSeries::SetMultiArea(TMultiArea Value) {
    const TCustomSeriesStack S =
        Value == maStacked ? cssStack : Value == maStacked100 ? cssStack100 : cssNone;
    // Goes through SetStacked, so the change spreads to related series and repaints.
    if (S != FStacked) SetStacked(S);
}

bool TAreaSeries::SameClassOrigin(TChartSeries* Series) {
    // Asked for every series at every point of a stack: a class test, not a cast.
    if (Series == nullptr || !Series->InheritsFrom(TAreaSeries::StaticClass())) return false;
    auto* A = static_cast<TAreaSeries*>(Series);
    // Only series of the same class and the same StackGroup match, so areas in different groups
    // form separate stacks.
    return SameClass(A) && A->FStackGroup == FStackGroup;
}

Integer TAreaSeries::GetOriginPos(Integer ValueIndex) {
    // With UseYOrigin on, the area starts at FYOrigin mapped to pixels, which also overrides the
    // stacked origin.
    if (FUseYOrigin) return CalcPosValue(FYOrigin);
    return TCustomSeries::GetOriginPos(ValueIndex);
}

TChartValue TAreaSeries::MaxXValue() {
    const Double V = TCustomSeries::MaxXValue();
    // The origin is counted in the value-axis range, so the axis takes in the area's base.
    // Example: values from 3 to 8 with YOrigin 0 give a minimum of 0.
    return FUseYOrigin && !YMandatory() ? std::max(V, FYOrigin) : V;
}
TChartValue TAreaSeries::MinXValue() {
    const Double V = TCustomSeries::MinXValue();
    return FUseYOrigin && !YMandatory() ? std::min(V, FYOrigin) : V;
}
TChartValue TAreaSeries::MaxYValue() {
    const Double V = TCustomSeries::MaxYValue();
    return FUseYOrigin && YMandatory() ? std::max(V, FYOrigin) : V;
}
TChartValue TAreaSeries::MinYValue() {
    const Double V = TCustomSeries::MinYValue();
    return FUseYOrigin && YMandatory() ? std::min(V, FYOrigin) : V;
}

void TAreaSeries::CalcZOrder() {
    if (GetMultiArea() == maNone || ParentChart() == nullptr) {
        TCustomSeries::CalcZOrder();
        return;
    }
    TCustomAxisPanel* Chart = ParentChart();
    // A stacked area takes the depth slot of the first earlier active series in its stack.
    // Inactive series are skipped, and the search stops at this series.
    for (Integer I = 0; I < Chart->SeriesCount(); ++I) {
        TChartSeries* S = Chart->GetSeries(I);
        if (!S->Active()) continue;
        if (S == this) break;
        if (SameClassOrigin(S)) {
            IZOrder = S->GetZOrder();
            return;
        }
    }
    // The first of its group takes a depth slot of its own, as an unstacked series.
    const TCustomSeriesStack Saved = FStacked;
    // FStacked is cleared for the call so the base does not hand out the shared highest slot. It
    // is restored right after.
    FStacked = cssNone;
    TCustomSeries::CalcZOrder();
    FStacked = Saved;
}

bool TAreaSeries::DrawSeriesForward(Integer ValueIndex) {
    // Stacked areas draw forward unless the value axis is inverted, and also when there is no
    // axis.
    if (GetMultiArea() != maNone) {
        TChartAxis* Axis = MandatoryAxis();
        return Axis == nullptr || !Axis->GetInverted();
    }
    return TCustomSeries::DrawSeriesForward(ValueIndex);
}

void TAreaSeries::PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor,
                                      TBrushStyle& BrushStyle) {
    (void)ValueIndex;
    if (ParentChart() == nullptr) return;
    TCanvas3D* C = ParentChart()->Canvas();
    // The legend back color follows the area color rule, the pen is the area lines pen, and the
    // brush style comes from the area brush.
    BackColor = GetAreaBrushColor(C->Brush->GetColor());
    C->AssignVisiblePen(FAreaLinesPen);
    BrushStyle = FAreaBrush->GetStyle();
}

void TAreaSeries::DrawLegendShape(Integer ValueIndex, const TRect& Rect) {
    TCustomAxisPanel* Chart = ParentChart();
    if (Chart == nullptr) return;
    TCanvas3D* C = Chart->Canvas();
    // With a gradient, the area brush is used with the series brush's back color; otherwise the
    // series brush is used. An image brush below then replaces either choice.
    if (FAreaBrush->GetGradient()->GetVisible())
        Chart->SetBrushCanvas(GetSeriesColor(), FAreaBrush, GetBrush()->GetBackColor());
    else
        Chart->SetBrushCanvas(GetSeriesColor(), GetBrush(), GetBrush()->GetColor());
    if (FAreaBrush->HasImage()) {
        const TColor BrushColor = FAreaBrush->GetColor();
        // An image brush keeps its own color if it has one. Otherwise it takes the series color
        // for the series-wide item (-1) or that item's legend color. The back becomes white when
        // it matches the brush color, so the two colors differ.
        const TColor Color = BrushColor == clDefault
                                 ? (ValueIndex == -1 ? GetSeriesColor() : LegendItemColor(ValueIndex))
                                 : BrushColor;
        TColor Back = GetAreaBrushColor(C->Brush->GetColor());
        if (Back == BrushColor) Back = clWhite;
        C->AssignBrush(FAreaBrush, Color, Back);
    }
    TCustomSeries::DrawLegendShape(ValueIndex, Rect);
}

void TAreaSeries::SetGalleryFormat() {
    TCustomAxisPanel* Chart = ParentChart();
    if (Chart == nullptr) return;
    // The gallery look runs a gradient from the series color (gallery color 2) to gallery color 1.
    // It is reapplied both on gallery preparation and on each 3D toggle.
    TZelGradient* G = FAreaBrush->GetGradient();
    G->SetVisible(true);
    SetSeriesColor(Chart->GetDefaultColor(clZelGallery2));
    G->SetStartColor(GetSeriesColor());
    G->SetEndColor(Chart->GetDefaultColor(clZelGallery1));
}

void TAreaSeries::PrepareForGallery(bool IsEnabled) {
    TCustomSeries::PrepareForGallery(IsEnabled);
    SetGalleryFormat();
}

void TAreaSeries::GalleryChanged3D(bool Is3D) {
    TCustomSeries::GalleryChanged3D(Is3D);
    SetGalleryFormat();
}

void TAreaSeries::CreateSubGallery(const TAddSubGallery& AddSubChart) {
    TCustomSeries::CreateSubGallery(AddSubChart);
    for (const String* S : {&ZelMsg_Stairs, &ZelMsg_Marks, &ZelMsg_Colors, &ZelMsg_Hollow,
                            &ZelMsg_NoLines, &ZelMsg_Stack, &ZelMsg_Stack100, &ZelMsg_Points,
                            &ZelMsg_Gradient})
        AddSubChart(*S);
}

void TAreaSeries::SetSubGallery(TChartSeries* ASeries, Integer Index) {
    auto* S = dynamic_cast<TAreaSeries*>(ASeries);
    if (S == nullptr) return;
    switch (Index) {
    case 1: S->SetStairs(true); break;
    case 2: S->GetMarks()->SetVisible(true); break;
    case 3: S->SetColorEachPoint(true); break;
    case 4: S->SetAreaBrush(bsClear); break;
    case 5: S->GetAreaLinesPen()->SetVisible(false); break;
    // Indexes 6 and 7 switch stacking through SetMultiArea, so related series follow.
    case 6: S->SetMultiArea(maStacked); break;
    case 7: S->SetMultiArea(maStacked100); break;
    case 8: S->GetPointer()->Show(); break;
    case 9: S->GetGradient()->SetVisible(true); break;
    default: break;
    }
}

void TAreaSeries::Publish(TPublisher<TAreaSeries>& P) {
    using T = TAreaSeries;
    P.Property("AreaBrush", &T::GetAreaBrush, &T::SetAreaBrush).Default(bsSolid);
    P.Property("AreaChartBrush", &T::GetAreaChartBrush, &T::SetAreaChartBrush);
    P.Property("AreaColor", &T::GetAreaColor, &T::SetAreaColor).Default(clDefault);
    P.Property("AreaLinesPen", &T::GetAreaLinesPen, &T::SetAreaLinesPen);
    P.Property("ColorEachLine", &T::GetColorEachLine, &T::SetColorEachLine).Default(true);
    P.Property("Dark3D", &T::GetDark3D, &T::SetDark3D).Default(true);
    P.Property("DrawArea", &T::GetDrawArea, &T::SetDrawArea).Default(false);
    P.Property("Gradient", &T::GetGradient, &T::SetGradient);
    P.Property("InvertedStairs", &T::GetInvertedStairs, &T::SetInvertedStairs).Default(false);
    P.Property("MultiArea", &T::GetMultiArea, &T::SetMultiArea).Default(maNone);
    P.Property("Stairs", &T::GetStairs, &T::SetStairs).Default(false);
    P.Property("StackGroup", &T::GetStackGroup, &T::SetStackGroup).Default(0);
    P.Property("UseYOrigin", &T::GetUseYOrigin, &T::SetUseYOrigin).Default(false);
    P.Property("YOrigin", &T::GetYOrigin, &T::SetYOrigin);
    PublishLine(P, tnDontPaint);
}

THorizAreaSeries::THorizAreaSeries(TComponent* AOwner) : TAreaSeries(AOwner) {
    // As with horizontal lines, X holds the values and the points are kept sorted by Y.
    SetHorizontal();
    XValues()->SetOrder(loNone);
    YValues()->SetOrder(loAscending);
    // The area grows sideways: so does its gradient, which a layout then need not say.
    FAreaBrush->GetGradient()->SetDirection(gdRightLeft);
    // DefaultDirection is set to the same value as the direction, so right-to-left counts as this
    // gradient's default.
    FAreaBrush->GetGradient()->DefaultDirection = gdRightLeft;
}

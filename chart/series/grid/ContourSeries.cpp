// The contour series: construction and settings, automatic levels, the drawing pass (levels,
// tracing, filled bands, lines, frame), the legend of the levels and the gallery entries.
#include "chart/series/grid/ContourSeries.h"
#include "chart/core/Chart.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"
#include "chart/core/procs/Utils.h"
#include "chart/series/grid/IsoSurfaceSeries.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Builds a series with ten automatic levels that exist only once CreateAutoLevels runs, plus its
// smoothing, pointer, contour marks and frame pen; the cell pen is not created here but on demand.
TContourSeries::TContourSeries(TComponent* AOwner) : TCustom3DGridSeries(AOwner) {
    // The frame pen reports its changes through CanvasChanged, so editing it redraws the chart.
    const TNotifyEvent Changed = TNotifyEvent::Method<&TCustomChartElement::CanvasChanged>(this);
    // Lines only until a brush asks for filled bands; a stored solid brush must be written.
    GetBrush()->SetStyle(bsClear);
    GetBrush()->DefaultStyle = bsClear;
    FLevels = new TContourLevels(this);
    FSmoothing = new TSmoothPoints(this);
    FAutomaticLevels = true;
    SetColorEachPoint(true);
    FNumLevels = 10;
    FPointer = new TSeriesPointer(this);
    FPointer->SetSize(2);
    // The hidden pen and the transparent marks are this series' defaults: a layout keeps
    // only a change from them.
    FPointer->GetPen()->Hide();
    FPointer->GetPen()->DefaultVisible = false;
    FPointer->Hide();
    GetMarks()->InitTransparent(true);
    FContourMarks = new TContourMarks;
    FContourMarks->Series = this;
    FFrame = new TChartHiddenPen(Changed);
    // Matches the published default of 0; with a filled brush, PrepareLevelEntries draws every
    // level's lines in this colour unless it equals clDefault.
    FLinesColor = 0;
}

TContourSeries::~TContourSeries() {
    delete FFrame;
    delete FContourMarks;
    delete FPointer;
    delete FSmoothing;
    delete FCellPen;
    // TryCreateLevels returns at once while FLevelRewrite is set, so no automatic levels are built
    // while FLevels is being deleted.
    FLevelRewrite = true;
    delete FLevels;
    FLevels = nullptr;
}

void TContourSeries::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TContourSeries*>(Source)) {
        FAutomaticLevels = S->FAutomaticLevels;
        // A source without a cell pen makes SetCellPen delete this series' own one, so the copy
        // also ends up with none.
        SetCellPen(S->FCellPen);
        FLegendLines = S->FLegendLines;
        FLevels->Assign(S->FLevels);
        FLinesColor = S->FLinesColor;
        FFrame->Assign(S->FFrame);
        FNumLevels = S->FNumLevels;
        FPointer->Assign(S->FPointer);
        FTransparency = S->FTransparency;
        FYPosition = S->FYPosition;
        FYPositionLevel = S->FYPositionLevel;
    }
    // The grid series' own settings are copied after the contour fields.
    TCustom3DGridSeries::Assign(Source);
}

void TContourSeries::ParentChartChanged() {
    TCustom3DGridSeries::ParentChartChanged();
    if (FPointer != nullptr) FPointer->SetParent(FParentChart);
}

// ---- Settings ----------------------------------------------------------------------------------

TChartHiddenPen* TContourSeries::GetCellPen() {
    // Made on first read; while FCellPen is null, DrawFilledBands hides the iso-surface's cell pen
    // instead.
    if (FCellPen == nullptr)
        FCellPen = new TChartHiddenPen(TNotifyEvent::Method<&TCustomChartElement::CanvasChanged>(
            static_cast<TCustomChartElement*>(this)));
    return FCellPen;
}

// The series keeps its own pen and only copies Value's settings into it; it never takes Value
// over.
void TContourSeries::SetCellPen(TChartHiddenPen* Value) {
    if (Value == nullptr) {
        delete FCellPen;
        FCellPen = nullptr;
    } else
        GetCellPen()->Assign(Value);
}

void TContourSeries::SetPointer(TSeriesPointer* Value) {
    FPointer->Assign(Value);
}

void TContourSeries::SetTransparency(TZelTransparency Value) {
    // Repaints only on a real change; the value reaches the temporary iso-surface in
    // DrawFilledBands.
    if (FTransparency == Value) return;
    FTransparency = Value;
    Repaint();
}

TChartAxis* TContourSeries::GetZAxis() const {
    // In 2D the Z values are plotted on the vertical axis, matching MinYValue and MaxYValue, which
    // then report the Z range.
    if (FParentChart->View3D()) return FParentChart->GetDepthAxis();
    return VertAxisInUse();
}

// ---- Levels ------------------------------------------------------------------------------------

Integer TContourSeries::GetNumLevels() const {
    // Automatic: the wanted count, even before the levels exist; manual: the levels there are.
    // PrepareLevelEntries takes the smaller of this and the real count for that reason.
    return FAutomaticLevels ? FNumLevels : FLevels->Count();
}

void TContourSeries::SetNumLevels(Integer Value) {
    // The levels become the steps of the palette that fills the bands.
    CheckValueLimit(Value, MaxPaletteSteps, "NumLevels");
    SetIntegerProperty(FNumLevels, Value);
    // The old automatic levels are dropped and rebuilt at the next TryCreateLevels.
    if (FAutomaticLevels) ClearAutoLevels();
}

void TContourSeries::SetAutomaticLevels(bool Value) {
    SetBooleanProperty(FAutomaticLevels, Value);
    if (FAutomaticLevels) ClearAutoLevels();
}

void TContourSeries::ClearAutoLevels() {
    // The flag stays set during Clear so that TryCreateLevels does nothing meanwhile; it is reset
    // on an exception as well.
    FLevelRewrite = true;
    try {
        FLevels->Clear();
    } catch (...) {
        FLevelRewrite = false;
        throw;
    }
    FLevelRewrite = false;
}

void TContourSeries::TryCreateLevels() {
    // The FLevelRewrite test stops CreateAutoLevels from being re-entered while levels are being
    // rewritten.
    if (!FLevelRewrite && FAutomaticLevels && GetNumLevels() > 0) CreateAutoLevels();
}

void TContourSeries::CreateAutoLevels() {
    if (!FAutomaticLevels || GetNumLevels() < 1) return;
    // On every exit, exceptions included, the destructor clears FLevelRewrite and gives the chart
    // back its AutoRepaint, which stays off so that the level updates below do not repaint one by
    // one.
    struct TRestore {
        TContourSeries* S;
        bool HadChart;
        bool OldAuto;
        ~TRestore() {
            S->FLevelRewrite = false;
            if (HadChart) S->FParentChart->AutoRepaint = OldAuto;
        }
    } Restore{this, FParentChart != nullptr, FParentChart != nullptr && FParentChart->AutoRepaint};
    FLevelRewrite = true;
    if (FParentChart != nullptr) FParentChart->AutoRepaint = false;

    // A changed count rebuilds the list from scratch; an equal count updates the existing levels
    // in place, keeping their pens and other settings.
    if (FLevels->Count() != FNumLevels) FLevels->Clear();
    const bool Refill = FLevels->Count() != FNumLevels;
    TChartValueList* Y = MandatoryValueList();
    const Double Min = Count() > 0 ? Y->MinValue() : 0;
    const Double Range = Count() > 0 ? Y->MaxValue() - Min : 0;
    // Levels run evenly from the minimum to the maximum: Y from 0 to 90 with 10 levels gives Step
    // 90/9 = 10 and levels 0, 10, ..., 90. One level gives Step = Range and the single level at
    // Min; no points give all levels at 0.
    const Double Step = static_cast<Double>(static_cast<long double>(Range) /
                                            std::max(1, FNumLevels - 1));
    for (Integer I = 0; I < FNumLevels; ++I) {
        const Double Value = I * Step + Min;
        TColor Color;
        if (GetColorEachPoint()) {
            // The own colour of point I, when there is such a point and it has one.
            Color = I < Count() ? InternalColor(I) : clDefault;
            if (Color != clDefault) Color = GetValueColor(I);
        } else
            Color = GetValueColorValue(Value);
        TContourLevel* L;
        if (Refill)
            L = FLevels->AddLevel(Value, Color);
        else {
            L = FLevels->Get(I);
            // A kept level that has a pen takes the pen's colour rather than the computed one.
            L->FColor = L->HasPen() ? L->GetPen()->GetColor() : Color;
            L->FUpToValue = Value;
        }
        if (OnGetLevel) OnGetLevel(this, I, L->FUpToValue, L->FColor);
        // The pen is coloured after OnGetLevel, so a colour set in the event reaches the pen.
        if (L->HasPen()) L->GetPen()->SetColor(L->FColor);
    }
}

void TContourSeries::DoBeforeDrawChart() {
    TCustom3DGridSeries::DoBeforeDrawChart();
    // Outside design time, automatic levels are built before each drawing; at design time
    // NotifyValue and AddSampleValues build them instead.
    if (!ComponentState.Contains(csDesigning)) TryCreateLevels();
}

void TContourSeries::NotifyValue(TValueEvent ValueEvent, Integer ValueIndex) {
    // At design time, clearing or refreshing the values rebuilds the automatic levels, except
    // while the series is being destroyed.
    if (ComponentState.Contains(csDesigning) && !IsDestroying() &&
        (ValueEvent == veClear || ValueEvent == veRefresh))
        TryCreateLevels();
    TCustom3DGridSeries::NotifyValue(ValueEvent, ValueIndex);
}

void TContourSeries::AddSampleValues(Integer NumValues, bool OnlyMandatory) {
    TCustom3DGridSeries::AddSampleValues(NumValues, OnlyMandatory);
    // The lines' height is set to the middle of the sample Y range: Y from 10 to 30 gives 20.
    if (Count() > 0) FYPosition = (YValues()->MaxValue() + YValues()->MinValue()) * 0.5;
    if (ComponentState.Contains(csDesigning)) TryCreateLevels();
}

// ---- Ranges ------------------------------------------------------------------------------------

TChartValue TContourSeries::MaxYValue() {
    // In 2D the vertical axis shows Z, so the Z range is reported as the Y range.
    if (FParentChart != nullptr && FParentChart->View3D()) return TCustom3DGridSeries::MaxYValue();
    return FZValues->MaxValue();
}

TChartValue TContourSeries::MinYValue() {
    if (FParentChart != nullptr && FParentChart->View3D()) return TCustom3DGridSeries::MinYValue();
    return FZValues->MinValue();
}

// ---- Drawing -----------------------------------------------------------------------------------

std::vector<TContourSeries::TLevelEntry> TContourSeries::PrepareLevelEntries() {
    // Only levels that exist are drawn (automatic levels appear at the chart's next drawing).
    const Integer N = std::min(GetNumLevels(), FLevels->Count());
    // The max(0, N) keeps the vector size from going negative.
    std::vector<TLevelEntry> Entries(static_cast<size_t>(std::max(0, N)));
    const bool Clear = GetBrush()->GetStyle() == bsClear;
    for (Integer I = 0; I < N; ++I) {
        TLevelEntry& E = Entries[static_cast<size_t>(I)];
        E.Level = FLevels->Get(I);
        E.Value = E.Level->GetUpToValue();
        E.Color = E.Level->InternalColor();
        // Without a fill, the lines always take the level colour; with one, they take LinesColor
        // unless it is clDefault.
        E.LineColor = Clear || FLinesColor == clDefault ? E.Color : FLinesColor;
        E.LinePen = E.Level->InternalPen();
        // Old segments are dropped, so TraceLevels fills each level afresh.
        E.Level->ClearSegments();
    }
    return Entries;
}

void TContourSeries::DrawAllValues() {
    if (Count() == 0 || FParentChart == nullptr || GetNumLevels() < 1) return;
    const std::vector<TLevelEntry> Entries = PrepareLevelEntries();
    if (Entries.empty()) return;
    // Levels are traced before any drawing; the filled bands come next, so the lines and the frame
    // are drawn over them.
    TraceLevels(Entries);
    TCanvas3D* C = FParentChart->Canvas();
    Integer LinesY = 0;
    if (std::isfinite(FYPosition))
        LinesY = std::clamp(VertAxisInUse()->CalcYPosValue(FYPosition), -0x3FFFFFFF, 0x3FFFFFFF);
    C->SetBackMode(cbmTransparent);
    if (GetBrush()->GetStyle() != bsClear) DrawFilledBands(Entries);
    GetMarks()->Positions()->Clear();
    DrawLevelLines(Entries, LinesY);
    if (FFrame->Visible()) DrawFrame(LinesY);
}

void TContourSeries::DrawFilledBands(const std::vector<TLevelEntry>& Entries) {
    // A temporary iso-surface with the levels as its palette fills the bands.
    std::unique_ptr<TIsoSurfaceSeries> Iso(new TIsoSurfaceSeries(this));
    Iso->SetHorizAxis(GetHorizAxis());
    Iso->SetCustomHorizAxis(CustomHorizAxis);
    Iso->SetVertAxis(GetVertAxis());
    Iso->SetCustomVertAxis(CustomVertAxis);
    Iso->SetIrregularGrid(FIrregularGrid);
    Iso->AssignValues(this);
    Iso->SetUseColorRange(false);
    Iso->SetPaletteSteps(static_cast<Integer>(Entries.size()));
    // The bands need the palette ascending; levels without a value have no band.
    TCustom3DPalette Palette;
    for (const TLevelEntry& E : Entries)
        if (std::isfinite(E.Value)) Palette.push_back(TGridPalette{E.Value, E.Color});
    // A stable sort keeps equal values in level order; levels 30, 10, 20 become the palette 10,
    // 20, 30.
    std::stable_sort(Palette.begin(), Palette.end(),
                     [](const TGridPalette& A, const TGridPalette& B) { return A.UpToValue < B.UpToValue; });
    Iso->SetPalette(Palette);
    // With YPositionLevel off, the iso-surface is drawn at YPosition.
    Iso->SetUseYPosition(!FYPositionLevel);
    Iso->SetYPosition(FYPosition);
    if (FCellPen != nullptr)
        Iso->GetPen()->Assign(FCellPen);
    else
        Iso->GetPen()->Hide();
    Iso->GetBandPen()->Hide();
    // Attached and detached without telling the chart's listeners.
    auto Attach = [&](TCustomAxisPanel* Chart) {
        const bool Muted = FParentChart->MuteSeriesEvents;
        FParentChart->MuteSeriesEvents = true;
        try {
            Iso->SetParentChart(Chart);
        } catch (...) {
            FParentChart->MuteSeriesEvents = Muted;
            throw;
        }
        FParentChart->MuteSeriesEvents = Muted;
    };
    Attach(FParentChart);
    try {
        Iso->SetTransparency(FTransparency);
        Iso->CalcColorRange();
        Iso->DrawAllValues();
    } catch (...) {
        // The iso-surface is detached before the exception goes on, so the chart keeps no pointer
        // to it after the unique_ptr deletes it.
        Attach(nullptr);
        throw;
    }
    Attach(nullptr);
}

void TContourSeries::DrawFrame(Integer LinesY) {
    TCanvas3D* C = FParentChart->Canvas();
    C->Brush->SetStyle(bsClear);
    C->SetBackMode(cbmTransparent);
    C->AssignVisiblePen(FFrame);
    TChartAxis* H = HorizAxisInUse();
    TChartAxis* Z = GetZAxis();
    const Double X0 = XValues()->MinValue(), X1 = XValues()->MaxValue();
    const Double Z0 = FZValues->MinValue(), Z1 = FZValues->MaxValue();
    // A non-finite X or Z bound leaves nothing to frame, so no rectangle is drawn.
    if (!std::isfinite(X0) || !std::isfinite(X1) || !std::isfinite(Z0) || !std::isfinite(Z1))
        return;
    const Integer L = H->CalcPosValue(X0), R = H->CalcPosValue(X1);
    const Integer T = Z->CalcPosValue(Z0), B = Z->CalcPosValue(Z1);
    // In 3D the frame lies flat at the lines' height LinesY; in 2D it is a plain rectangle over
    // the X and Z range.
    if (FParentChart->View3D())
        C->RectangleY(L, LinesY, R, T, B);
    else
        C->Rectangle(L, T, R, B);
}

void TContourSeries::DrawMarks() {
    // When marks are placed along the segments, the standard per-point marks are not drawn.
    if (FContourMarks->GetAtSegments()) return;
    TCustom3DGridSeries::DrawMarks();
}

void TContourSeries::DrawMark(Integer ValueIndex, const String& Text,
                              TSeriesMarkPosition* Position) {
    if (FContourMarks->GetAtSegments()) return;
    // Each point's mark sits at its X position and at its Z value on the vertical axis.
    Position->LeftTop = TPoint{CalcXPos(ValueIndex), CalcYPosValue(FZValues->Value[ValueIndex])};
    TCustom3DGridSeries::DrawMark(ValueIndex, Text, Position);
}

Integer TContourSeries::Clicked(Integer X, Integer Y) {
    // Lines have screen positions only on a chart.
    if (FParentChart == nullptr) return -1;
    Integer Segment = -1, Point = -1;
    return FLevels->Clicked(X, Y, Segment, Point);
}

// ---- Legend ------------------------------------------------------------------------------------

Integer TContourSeries::CountLegendItems() {
    // The max(1, ...) guards against a zero step; 10 levels with FLegendEvery 3 give 3 items.
    return FLevels->Count() / std::max(1, FLegendEvery);
}

TContourLevel* TContourSeries::LegendLevel(Integer Index) const {
    // Items count back from the last level: with 10 levels and every 3rd shown, items 0, 1 and 2
    // show levels 9, 6 and 3.
    const Integer I = std::min(GetNumLevels(), FLevels->Count()) - FLegendEvery * Index - 1;
    return I >= 0 && I < FLevels->Count() ? FLevels->Get(I) : nullptr;
}

TColor TContourSeries::LegendItemColor(Integer LegendIndex) const {
    TContourLevel* L = LegendLevel(LegendIndex);
    return L != nullptr ? L->InternalColor() : SeriesColor();
}

String TContourSeries::LegendString(Integer LegendIndex, TLegendTextStyle LegendTextStyle) {
    TContourLevel* L = LegendLevel(LegendIndex);
    if (L == nullptr) return String();
    const String Value = FormatFloat(GetValueFormat(), L->GetUpToValue());
    const String Index = IntToStr(L->GetIndex());
    const String Sep(1, ZelColumnSeparator);
    switch (LegendTextStyle) {
    case ltsPlain: return L->GetText();
    // The percent styles show the level value, as the matching value styles do.
    case ltsLeftValue:
    case ltsLeftPercent: return Value + Sep + L->GetText();
    case ltsRightValue:
    case ltsRightPercent: return L->GetText() + Sep + Value;
    case ltsXValue: return Index;
    case ltsXAndValue:
    case ltsXAndPercent: return Index + Sep + Value;
    case ltsXAndText: return Index + Sep + L->GetText();
    default: return Value;
    }
}

void TContourSeries::DrawLegendShape(Integer ValueIndex, const TRect& Rect) {
    TCanvas3D* C = FParentChart->Canvas();
    // Lines stand for the levels only when the bands are not filled; otherwise the grid series
    // draws a filled shape in the level colour.
    if (FLegendLines && GetBrush()->GetStyle() == bsClear) {
        TContourLevel* L = ValueIndex == -1 ? nullptr : LegendLevel(ValueIndex);
        if (L == nullptr)
            C->AssignVisiblePenColor(GetPen(), SeriesColor());
        else {
            TChartPen Pen{TNotifyEvent()};
            Pen.Assign(L->InternalPen());
            // Flat ends keep the sample line from reaching past the legend rectangle's sides.
            Pen.SetEndStyle(esFlat);
            C->AssignVisiblePenColor(&Pen, L->InternalColor());
        }
        C->DoHorizLine(Rect.Left, Rect.Right, (Rect.Top + Rect.Bottom) / 2);
        return;
    }
    C->Brush->SetStyle(bsSolid);
    C->Brush->SetColor(ValueIndex == -1 ? SeriesColor() : LegendItemColor(ValueIndex));
    TCustom3DGridSeries::DrawLegendShape(ValueIndex, Rect);
}

// ---- Gallery -----------------------------------------------------------------------------------

void TContourSeries::PrepareForGallery(bool IsEnabled) {
    TCustom3DGridSeries::PrepareForGallery(IsEnabled);
    // A disabled gallery entry is drawn grey.
    if (!IsEnabled) SetSeriesColor(TColor(0x808080));
}

void TContourSeries::CreateSubGallery(const TAddSubGallery& AddSubChart) {
    TCustom3DGridSeries::CreateSubGallery(AddSubChart);
    AddSubChart(ZelMsg_Colors);
    AddSubChart(ZelMsg_Positions);
    AddSubChart(ZelMsg_Filled);
    AddSubChart(ZelMsg_Marks);
}

void TContourSeries::SetSubGallery(TChartSeries* ASeries, Integer Index) {
    auto* S = dynamic_cast<TContourSeries*>(ASeries);
    if (S == nullptr) return;
    // Indices 2 to 5 turn on colours per level, level positions, filled bands and marks; any other
    // index goes to the grid series.
    switch (Index) {
    case 2: S->SetColorEachPoint(true); break;
    case 3: S->SetYPositionLevel(true); break;
    case 4: S->GetBrush()->SetStyle(bsSolid); break;
    case 5: S->GetMarks()->SetVisible(true); break;
    default: TCustom3DGridSeries::SetSubGallery(ASeries, Index);
    }
}

void TContourSeries::Publish(TPublisher<TContourSeries>& P) {
    using T = TContourSeries;
    PublishZ(P);
    PublishPalette(P);
    PublishGrid(P);
    P.Property("AutomaticLevels", &T::GetAutomaticLevels, &T::SetAutomaticLevels).Default(true);
    P.Property("CellPen", &T::GetCellPen, &T::SetCellPen);
    P.Property("ColorEachPoint", &T::GetColorEachPoint, &T::SetColorEachPoint).Default(true);
    P.Property("ContourMarks", &T::GetContourMarks, &T::SetContourMarks);
    P.Property("Frame", &T::GetFrame, &T::SetFrame);
    P.Property("LegendLines", &T::GetLegendLines, &T::SetLegendLines).Default(false);
    P.Property("Levels", &T::GetLevels, &T::SetLevels).template StoredBy<T>(&T::IsLevelsStored);
    P.Property("LinesColor", &T::GetLinesColor, &T::SetLinesColor, TypeInfoTColor()).Default(0);
    P.Property("NumLevels", &T::GetNumLevels, &T::SetNumLevels).Default(10);
    P.Property("Pointer", &T::GetPointer, &T::SetPointer);
    P.Property("Smoothing", &T::GetSmoothing, &T::SetSmoothing);
    P.Property("Transparency", &T::GetTransparency, &T::SetTransparency).Default(0);
    P.Property("YPosition", &T::GetYPosition, &T::SetYPosition);
    P.Property("YPositionLevel", &T::GetYPositionLevel, &T::SetYPositionLevel).Default(false);
    P.Property("OnBeforeDrawLevel", &T::OnBeforeDrawLevel, &T::OnBeforeDrawLevel);
    P.Property("OnGetLevel", &T::OnGetLevel, &T::OnGetLevel);
}

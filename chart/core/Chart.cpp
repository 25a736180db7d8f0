// The chart component.
#include "chart/core/Chart.h"
#include "chart/core/procs/Options.h"
#include "platform/classes/ComponentNames.h"

TZelNewChartHook ZelNewChartHook = nullptr;
Double AnimatedZoomFactor = 3.0;
TShiftState ZelScrollKeyShift;

TCustomChart::TCustomChart(TComponent* AOwner) : TCustomAxisPanel(AOwner) {
    AutoRepaint = false;
    try {
        FTitle = new TChartTitle(this);
        FSubTitle = new TChartTitle(this);
        FFoot = new TChartFootTitle(this);
        FSubFoot = new TChartFootTitle(this);
        FWalls = new TChartWalls(this);
        FLegend = new TChartLegend(this);
        if (ZelNewChartHook == nullptr) {
            // A wrong-typed option raises the registry's error: the chart is not made. The
            // writer's comparison chart needs no palette: the written index replaces it.
            if (!MakingWriterReference())
                SetColorPaletteIndex(ZelReadIntegerOption("DefaultPalette", 13));
        } else if (ComponentState.Contains(csDesigning) &&
                   (AOwner == nullptr || !AOwner->IsLoading())) {
            ZelNewChartHook(this);
        }
    } catch (...) {
        // The destructor does not run for a constructor that fails: free the parts here.
        FreeParts();
        throw;
    }
    AutoRepaint = true;
}

TCustomChart::~TCustomChart() {
    AutoRepaint = false;
    // The series go first: they may still ask the chart for its colours while leaving it.
    FreeAllSeries();
    FreeParts();
}

void TCustomChart::FreeParts() {
    delete FSubTitle;
    FSubTitle = nullptr;
    delete FTitle;
    FTitle = nullptr;
    delete FSubFoot;
    FSubFoot = nullptr;
    delete FFoot;
    FFoot = nullptr;
    delete FWalls;
    FWalls = nullptr;
    delete FLegend;
    FLegend = nullptr;
}

TAllAxisSavedScales TCustomChart::SaveScales() {
    TAllAxisSavedScales R(GetAxes()->Count());
    for (Integer I = 0; I < GetAxes()->Count(); ++I) {
        TChartAxis* A = GetAxes()->Get(I);
        if (A->IsDepthAxis) continue;
        R[I] = TAxisSavedScales{A->GetAutomatic(), A->GetAutomaticMinimum(),
                                A->GetAutomaticMaximum(), A->GetMinimum(), A->GetMaximum()};
    }
    return R;
}

void TCustomChart::RestoreScales(TAllAxisSavedScales& Saved) {
    const Integer N = std::min(GetAxes()->Count(), static_cast<Integer>(Saved.size()));
    for (Integer I = 0; I < N; ++I) {
        TChartAxis* A = GetAxes()->Get(I);
        if (A->IsDepthAxis) continue;
        A->SetAutomatic(Saved[I].Auto);
        A->SetAutomaticMinimum(Saved[I].AutoMin);
        A->SetAutomaticMaximum(Saved[I].AutoMax);
        A->InternalSetMinimum(Saved[I].Min);
        A->InternalSetMaximum(Saved[I].Max);
    }
    Saved.clear();
}

void TCustomChart::ClearChart() {
    // Links between series are cut both ways before any series is freed: a series freed
    // after its source must not name the freed source, whatever owns either of them.
    for (Integer I = 0; I < SeriesCount(); ++I)
        GetSeries(I)->ForgetSourceSeries();
    FreeAllSeries();
    SeriesList()->TList::Clear();
    GetTools()->Clear();
    GetAnimations()->Clear();
    // What the chart's layout writes inside it went.
    ComponentPlaceChanged(this);
    for (Integer I = 0; I < GetAxes()->Count(); ++I) {
        TChartAxis* A = GetAxes()->Get(I);
        A->GetItems()->Clear();
        A->GetItems()->Automatic = true;
    }
    std::unique_ptr<TCustomChart> Fresh(new TCustomChart(nullptr));
    Fresh->SetParent(GetParent());
    Assign(Fresh.get());
    Fresh->SetParent(nullptr);
}

void TCustomChart::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    TCustomAxisPanel::GetChildren(Proc, Root);
    for (Integer I = 0; I < GetTools()->Count(); ++I)
        Proc(GetTools()->Get(I));
    for (Integer I = 0; I < GetAnimations()->Count(); ++I)
        Proc(GetAnimations()->Get(I));
}

TColor TCustomChart::GetBackColor() {
    if (FWalls->Back->GetTransparent()) return GetColor();
    return FWalls->Back->GetColor();
}

void TCustomChart::SetBackColor(TColor Value) {
    FWalls->Back->SetColor(Value);
    if (GetParent() != nullptr && !IsLoading()) FWalls->Back->GetBrush()->SetStyle(bsSolid);
}

bool TCustomChart::IsFreeSeriesColor(TColor AColor, bool CheckBackground, TChartSeries* ASeries) {
    for (Integer I = 0; I < SeriesCount(); ++I) {
        TChartSeries* S = GetSeries(I);
        if (S != ASeries && S->GetSeriesColor() == AColor) return false;
    }
    if (CheckBackground && (AColor == GetColor() || AColor == FWalls->Back->GetColor()))
        return false;
    return true;
}

void TCustomChart::SetColorPaletteIndex(Integer Value) {
    if (FColorPaletteIndex == Value) return;
    FColorPaletteIndex = Value;
    TColorPalettes::ApplyPalette(this, Value);
}

// The place is taken in this chart's list: a series of another chart (or of none) is not
// moved here, as a series at the end of the list is not.
void TCustomChart::SeriesUp(TChartSeries* ASeries) {
    const Integer I = SeriesList()->IndexOf(ASeries);
    if (I > 0) ExchangeSeries(I, I - 1);
}

void TCustomChart::SeriesDown(TChartSeries* ASeries) {
    const Integer I = SeriesList()->IndexOf(ASeries);
    if (I >= 0 && I < SeriesCount() - 1) ExchangeSeries(I, I + 1);
}

void TCustomChart::SeriesRemoved(TChartSeries* ASeries) {
    TCustomAxisPanel::SeriesRemoved(ASeries);
    if (FLegend != nullptr && FLegend->GetSeries() == ASeries) FLegend->SetSeries(nullptr);
}

void TCustomChart::RemoveAllSeries() {
    while (SeriesCount() > 0)
        RemoveSeries(0);
}

TChartSeries* TCustomChart::GetASeries() const {
    for (Integer I = 0; I < SeriesCount(); ++I)
        if (GetSeries(I)->Active()) return GetSeries(I);
    return nullptr;
}

void TCustomChart::FillValueSourceItems(TChartValueList* ValueList, const TGetStrProc& Proc) {
    TChartSeries* Owner = ValueList->Owner();
    auto* Source = Owner != nullptr ? dynamic_cast<TChartSeries*>(Owner->GetDataSource()) : nullptr;
    if (Source == nullptr) return;
    for (Integer I = 0; I < Source->ValuesList()->Count(); ++I)
        Proc(Source->ValuesList()->Get(I)->GetName());
}

void TCustomChart::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TCustomChart*>(Source)) {
        SetColorPaletteIndex(S->FColorPaletteIndex);
        FFoot->Assign(S->FFoot);
        FLegend->Assign(S->FLegend);
        FSubFoot->Assign(S->FSubFoot);
        FSubTitle->Assign(S->FSubTitle);
        FTitle->Assign(S->FTitle);
        FWalls->Assign(S->FWalls);
    }
    TCustomAxisPanel::Assign(Source);
}

void TCustomChart::DefineProperties(TFiler* Filer) {
    TCustomAxisPanel::DefineProperties(Filer);
    // An older name of the back wall's colour: read, never written.
    Filer->DefineProperty(
        "BackColor",
        [this](TReader* R) {
            if (R->NextValue() == vaIdent)
                SetBackColor(StringToColor(R->ReadIdent()));
            else
                SetBackColor(R->ReadInteger());
        },
        nullptr, false);
    // A negative index (no palette, as 0) is written too: left out, it would read back as the
    // new chart's default palette.
    bool HasData = true;
    if (auto* A = dynamic_cast<TCustomChart*>(Filer->Ancestor))
        HasData = A->FColorPaletteIndex != FColorPaletteIndex;
    Filer->DefineProperty(
        "ColorPaletteIndex", [this](TReader* R) { SetColorPaletteIndex(R->ReadInteger()); },
        [this](TWriter* W) { W->WriteInteger(FColorPaletteIndex); }, HasData);
}

void TCustomChart::Publish(TPublisher<TCustomChart>& P) {
    using T = TCustomChart;
    P.Property("AutoSize", &TControl::GetAutoSize, &TControl::SetAutoSize).Default(false);
    P.Property("BackWall", &T::GetBackWall, &T::SetBackWall);
    P.Property("BottomWall", &T::GetBottomWall, &T::SetBottomWall);
    P.Property("Foot", &T::GetFoot, &T::SetFoot);
    P.Property("Frame", &T::GetFrame, &T::SetFrame);
    P.Property("LeftWall", &T::GetLeftWall, &T::SetLeftWall);
    P.Property("Legend", &T::GetLegend, &T::SetLegend);
    P.Property("RightWall", &T::GetRightWall, &T::SetRightWall);
    P.Property("SubFoot", &T::GetSubFoot, &T::SetSubFoot);
    P.Property("SubTitle", &T::GetSubTitle, &T::SetSubTitle);
    P.Property("Title", &T::GetTitle, &T::SetTitle);
    P.Property("OnAllowScroll", &T::OnAllowScroll, &T::OnAllowScroll);
    P.Property("OnClickAxis", &T::OnClickAxis, &T::OnClickAxis);
    P.Property("OnClickBackground", &T::OnClickBackground, &T::OnClickBackground);
    P.Property("OnClickLegend", &T::OnClickLegend, &T::OnClickLegend);
    P.Property("OnClickSeries", &T::OnClickSeries, &T::OnClickSeries);
    P.Property("OnClickTitle", &T::OnClickTitle, &T::OnClickTitle);
    P.Property("OnGetLegendPos", &T::OnGetLegendPos, &T::OnGetLegendPos);
    P.Property("OnGetLegendRect", &T::OnGetLegendRect, &T::OnGetLegendRect);
    P.Property("OnGetLegendText", &T::OnGetLegendText, &T::OnGetLegendText);
    // The control's resize and docking events that the chart publishes; nothing docks here, so
    // the docking handlers are only kept and written back.
    P.Property("OnCanResize", &T::OnCanResize, &T::OnCanResize);
    P.Property("OnConstrainedResize", &T::OnConstrainedResize, &T::OnConstrainedResize);
    P.Property("OnDockDrop", &T::OnDockDrop, &T::OnDockDrop);
    P.Property("OnDockOver", &T::OnDockOver, &T::OnDockOver);
    P.Property("OnEndDock", &T::OnEndDock, &T::OnEndDock);
    P.Property("OnGetSiteInfo", &T::OnGetSiteInfo, &T::OnGetSiteInfo);
    P.Property("OnStartDock", &T::OnStartDock, &T::OnStartDock);
    P.Property("OnUnDock", &T::OnUnDock, &T::OnUnDock);
}

// ---- Unit start-up -----------------------------------------------------------------------------

#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"
#include "platform/classes/Units.h"

namespace {
Integer ChartStarted = 0;
} // namespace

void Chart_Initialize() {
    if (ChartStarted++ != 0) return;
    Randomize();
    // A registration that ran before the start-up made its list already: keep it.
    if (ZelSeriesTypes == nullptr) ZelSeriesTypes = new TZelSeriesTypes();
    if (ZelToolTypes == nullptr) ZelToolTypes = new TZelToolTypes();
    if (ZelAnimationTypes == nullptr) ZelAnimationTypes = new TZelToolTypes();
    // The names are copied: a later change of the message texts does not rename them.
    ColorPalettes = new TColorPalettes();
    for (const String* Name :
         {&ZelMsg_ThemeZelgraph, &ZelMsg_ThemeExcel, &ZelMsg_ThemeVictorian, &ZelMsg_ThemePastels,
          &ZelMsg_ThemeSolid, &ZelMsg_ThemeClassic, &ZelMsg_ThemeWeb, &ZelMsg_ThemeModern,
          &ZelMsg_ThemeRainbow, &ZelMsg_ThemeWinXP, &ZelMsg_ThemeMacOS, &ZelMsg_ThemeWinVista,
          &ZelMsg_ThemeGrayScale, &ZelMsg_ThemeOpera, &ZelMsg_ThemeWarm, &ZelMsg_ThemeCool,
          &ZelMsg_ThemeBlack})
        ColorPalettes->Add(*Name);
    // The chart component is named by the stored window layouts.
    RegisterClass(TChart::StaticClass());
}

void Chart_Finalize() {
    if (ChartStarted == 0 || --ChartStarted != 0) return;
    UnRegisterClass(TChart::StaticClass());
    FreeAndNil(ColorPalettes);
    FreeAndNil(ZelSeriesTypes);
    FreeAndNil(ZelToolTypes);
    FreeAndNil(ZelAnimationTypes);
}

void RegisterChartUnit() {
    // The units the chart unit needs come first (a unit already listed keeps its place).
    RegisterZelProcsUnit();
    RegisterZeEngineUnit();
    RegisterUnit("Chart", Chart_Initialize, Chart_Finalize);
}

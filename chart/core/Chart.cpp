// The chart component.
#include "chart/core/Chart.h"

TCustomChart::TCustomChart(TComponent* AOwner) : TCustomAxisPanel(AOwner) {
    AutoRepaint = false;
    FTitle = new TChartTitle(this);
    FSubTitle = new TChartTitle(this);
    FFoot = new TChartFootTitle(this);
    FSubFoot = new TChartFootTitle(this);
    FWalls = new TChartWalls(this);
    FLegend = new TChartLegend(this);
    AutoRepaint = true;
}

TCustomChart::~TCustomChart() {
    AutoRepaint = false;
    // The series go first: they may still ask the chart for its colours while leaving it.
    FreeAllSeries();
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
    Invalidate();
}

void TCustomChart::SeriesUp(TChartSeries* ASeries) {
    const Integer I = ASeries->GetIndex();
    if (I > 0) ExchangeSeries(I, I - 1);
}

void TCustomChart::SeriesDown(TChartSeries* ASeries) {
    const Integer I = ASeries->GetIndex();
    if (I >= 0 && I < SeriesCount() - 1) ExchangeSeries(I, I + 1);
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
    bool HasData = FColorPaletteIndex >= 0;
    if (auto* A = dynamic_cast<TCustomChart*>(Filer->Ancestor))
        HasData = A->FColorPaletteIndex != FColorPaletteIndex;
    Filer->DefineProperty(
        "ColorPaletteIndex", [this](TReader* R) { SetColorPaletteIndex(R->ReadInteger()); },
        [this](TWriter* W) { W->WriteInteger(FColorPaletteIndex); }, HasData);
}

void TCustomChart::Publish(TPublisher<TCustomChart>& P) {
    using T = TCustomChart;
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
}

// ---- Unit start-up -----------------------------------------------------------------------------

#include "platform/classes/Units.h"

namespace {
void ChartInitialize() {
    RegisterClasses(
        {TChart::StaticClass(), TChartAxis::StaticClass(), TChartDepthAxis::StaticClass()});
}
void ChartFinalize() {
    UnRegisterClasses(
        {TChart::StaticClass(), TChartAxis::StaticClass(), TChartDepthAxis::StaticClass()});
}
} // namespace

void RegisterChartUnit() {
    RegisterUnit("Chart", ChartInitialize, ChartFinalize);
}

// Bar series in a gallery: the sub-types offered, their effect, the gallery look, and the
// sample values that line up the bars of several sample series.
#include "chart/core/chart/Registries.h"
#include "chart/texts/Zelconst.h"
#include "chart/series/bar/BarSeries.h"

// The entries here line up with the indexes SetSubGallery decodes. Indexes 1 to 5 are the first
// five entries. Indexes 6 to 8 are the stack kinds when SubGalleryStack offers them, and Sides and
// SideAll follow.
void TCustomBarSeries::CreateSubGallery(const TAddSubGallery& AddSubChart) {
    TChartSeries::CreateSubGallery(AddSubChart);
    if (!AddSubChart) return;
    for (const String* Name : {&ZelMsg_Colors, &ZelMsg_Pyramid, &ZelMsg_Ellipse,
                               &ZelMsg_InvPyramid, &ZelMsg_Gradient})
        AddSubChart(*Name);
    if (SubGalleryStack())
        for (const String* Name : {&ZelMsg_Stack, &ZelMsg_Stack100, &ZelMsg_SelfStack})
            AddSubChart(*Name);
    AddSubChart(ZelMsg_Sides);
    AddSubChart(ZelMsg_SideAll);
}

void TCustomBarSeries::SetSubGallery(TChartSeries* ASeries, Integer Index) {
    auto* Bar = dynamic_cast<TCustomBarSeries*>(ASeries);
    if (Bar == nullptr) return;
    switch (Index) {
    // Index 0 changes nothing.
    case 0:
        return;
    case 1:
        Bar->SetColorEachPoint(true);
        return;
    case 2:
        Bar->SetBarStyle(bsPyramid);
        return;
    case 3:
        Bar->SetBarStyle(bsEllipse);
        return;
    case 4:
        Bar->SetBarStyle(bsInvPyramid);
        return;
    case 5:
        Bar->SetBarStyle(bsRectGradient);
        return;
    default:
        break;
    }
    // The stacking kinds need a second series to show.
    TCustomAxisPanel* Chart = Bar->GetParentChart();
    // A lone bar series gets two sample values and a second series of the same class with matching
    // width. Marks are hidden on both. The recursive call on the new series finds two series, so
    // it skips this block and only sets the kind.
    if (Chart != nullptr && Chart->SeriesCount() == 1) {
        Bar->FillSampleValues(2);
        auto* Other = static_cast<TCustomBarSeries*>(
            CreateNewSeries(Chart->Owner(), Chart, Bar->ClassType()));
        Other->SetTitle(String());
        Other->FillSampleValues(2);
        Other->GetMarks()->SetVisible(false);
        Other->SetBarWidthPercent(Bar->GetBarWidthPercent());
        Bar->GetMarks()->SetVisible(false);
        SetSubGallery(Other, Index);
    }
    // Without stack entries, Sides sits at index 6 and SideAll at 7. Adding 3 maps them to 9 and
    // 10, so index 7 becomes mbSideAll.
    const Integer Kind = SubGalleryStack() ? Index : Index + 3;
    switch (Kind) {
    case 6:
        Bar->SetMultiBar(mbStacked);
        break;
    case 7:
        Bar->SetMultiBar(mbStacked100);
        break;
    case 8:
        Bar->SetMultiBar(mbSelfStack);
        break;
    case 9:
        Bar->SetMultiBar(mbSide);
        break;
    case 10:
        Bar->SetMultiBar(mbSideAll);
        break;
    default:
        TChartSeries::SetSubGallery(ASeries, Index);
        break;
    }
}

// The gallery look: 85% width, gradient rectangles, no stacking and a dark pen of 130.
void TCustomBarSeries::PrepareForGallery(bool IsEnabled) {
    TChartSeries::PrepareForGallery(IsEnabled);
    SetBarWidthPercent(85);
    SetBarStyle(bsRectGradient);
    GetGradient()->SetVisible(true);
    SetMultiBar(mbNone);
    SetDarkPen(130);
}

Integer TCustomBarSeries::NumSampleValues() {
    // The sample count follows the first other bar series that has points, so bars line up.
    // Another bar series with 4 points gives 4. Otherwise the count is 6.
    if (FParentChart == nullptr || FParentChart->SeriesCount() < 2) return 6;
    for (Integer I = 0; I < FParentChart->SeriesCount(); ++I) {
        TChartSeries* S = FParentChart->GetSeries(I);
        if (S != this && dynamic_cast<TCustomBarSeries*>(S) != nullptr && S->Count() > 0)
            return S->Count();
    }
    return 6;
}

void TCustomBarSeries::AddSampleValues(Integer NumValues, bool OnlyMandatory) {
    // OnlyMandatory is honoured only when another series of the same class passes
    // HasNoMandatoryValues; otherwise true is passed.
    bool AsAsked = false;
    if (FParentChart != nullptr)
        for (Integer I = 0; I < FParentChart->SeriesCount() && !AsAsked; ++I) {
            TChartSeries* S = FParentChart->GetSeries(I);
            AsAsked = S != this && SameClass(S) && HasNoMandatoryValues(S);
        }
    TChartSeries::AddSampleValues(NumValues, AsAsked ? OnlyMandatory : true);
}

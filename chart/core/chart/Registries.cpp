// The class registries of the gallery, tools and animations, and series creation.
#include "chart/core/chart/Registries.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/engine/ChartElement.h"
#include "chart/core/engine/Marks.h"
#include "chart/core/procs/TextUtils.h"
#include "platform/forms/Controls.h"

#include <utility>
#include <vector>

TZelSeriesTypes* ZelSeriesTypes = nullptr;
TZelToolTypes* ZelToolTypes = nullptr;
TZelToolTypes* ZelAnimationTypes = nullptr;
TClass ZelPageNumToolClass = nullptr;
TClass ZelAntiAliasCanvas = nullptr;

// ---- TZelSeriesTypes ---------------------------------------------------------------------------

TZelSeriesTypes::~TZelSeriesTypes() {
    TZelSeriesTypes::Clear();
}

void TZelSeriesTypes::Clear() {
    for (Integer I = 0; I < Count(); ++I)
        delete Get(I);
    TList::Clear();
}

TZelSeriesType* TZelSeriesTypes::Find(TClass SeriesClass) const {
    for (Integer I = 0; I < Count(); ++I) {
        TZelSeriesType* T = Get(I);
        if (T->SeriesClass == SeriesClass && T->FunctionClass == nullptr) return T;
    }
    return nullptr;
}

// ---- Registration ------------------------------------------------------------------------------

namespace {

// Stored layouts name registered classes: they go into the control class group.
void ActivateControlGroup() {
    StartClassGroup(TControl::StaticClass());
    ActivateClassGroup(TControl::StaticClass());
}

void UnRegisterEntries(std::initializer_list<TClass> Classes, bool Functions) {
    if (ZelSeriesTypes == nullptr) return;
    for (TClass C : Classes) {
        Integer I = 0;
        while (I < ZelSeriesTypes->Count()) {
            TZelSeriesType* T = ZelSeriesTypes->Get(I);
            if ((Functions ? T->FunctionClass : T->SeriesClass) == C) {
                ZelSeriesTypes->Delete(I);
                delete T;
            } else {
                ++I;
            }
        }
    }
}

void RegisterTypes(TZelToolTypes*& List, std::initializer_list<TClass> Classes) {
    ActivateControlGroup();
    if (List == nullptr) List = new TZelToolTypes();
    for (TClass C : Classes) {
        if (List->IndexOf(C) >= 0) continue;
        RegisterClass(C);
        List->Add(C);
    }
}

void UnRegisterTypes(TZelToolTypes*& List, std::initializer_list<TClass> Classes) {
    if (List == nullptr) List = new TZelToolTypes();
    for (TClass C : Classes)
        List->Remove(const_cast<TClassInfo*>(C));
}

} // namespace

TZelSeriesType* RegisterZelSeriesFunction(TClass SeriesClass, TClass FunctionClass,
                                          const String* Description, const String* GalleryPage,
                                          Integer NumGallerySeries, Integer SubIndex) {
    ActivateControlGroup();
    if (SeriesClass != nullptr) RegisterClass(SeriesClass);
    if (FunctionClass != nullptr) RegisterClass(FunctionClass);
    if (ZelSeriesTypes == nullptr) ZelSeriesTypes = new TZelSeriesTypes();
    if (SubIndex == 0) {
        for (Integer I = 0; I < ZelSeriesTypes->Count(); ++I) {
            TZelSeriesType* T = ZelSeriesTypes->Get(I);
            if (T->SeriesClass == SeriesClass && T->FunctionClass == FunctionClass) return T;
        }
    }
    auto* T = new TZelSeriesType();
    T->SeriesClass = SeriesClass;
    T->FunctionClass = FunctionClass;
    T->Description = Description;
    T->GalleryPage = GalleryPage;
    T->NumGallerySeries = NumGallerySeries;
    T->SubIndex = SubIndex;
    ZelSeriesTypes->Add(T);
    return T;
}

TZelSeriesType* RegisterZelSeries(TClass SeriesClass, const String* Description,
                                  const String* GalleryPage, Integer NumGallerySeries) {
    return RegisterZelSeriesFunction(SeriesClass, nullptr, Description, GalleryPage,
                                     NumGallerySeries, 0);
}

TZelSeriesType* RegisterZelSeries(TClass SeriesClass, const String* Description) {
    return RegisterZelSeries(SeriesClass, Description, &ZelMsg_GalleryStandard, 2);
}

TZelSeriesType* RegisterZelFunction(TClass FunctionClass, const String* Description,
                                    const String* GalleryPage, Integer NumGallerySeries) {
    return RegisterZelSeriesFunction(nullptr, FunctionClass, Description, GalleryPage,
                                     NumGallerySeries, 0);
}

TZelSeriesType* RegisterZelBasicFunction(TClass FunctionClass, const String* Description) {
    return RegisterZelFunction(FunctionClass, Description, &ZelMsg_GalleryStandard, 2);
}

void UnRegisterZelSeries(std::initializer_list<TClass> SeriesClasses) {
    UnRegisterEntries(SeriesClasses, false);
}

void UnRegisterZelFunctions(std::initializer_list<TClass> FunctionClasses) {
    UnRegisterEntries(FunctionClasses, true);
}

void RegisterZelTools(std::initializer_list<TClass> ToolClasses) {
    RegisterTypes(ZelToolTypes, ToolClasses);
}
void UnRegisterZelTools(std::initializer_list<TClass> ToolClasses) {
    UnRegisterTypes(ZelToolTypes, ToolClasses);
}
void RegisterZelAnimations(std::initializer_list<TClass> AnimationClasses) {
    RegisterTypes(ZelAnimationTypes, AnimationClasses);
}
void UnRegisterZelAnimations(std::initializer_list<TClass> AnimationClasses) {
    UnRegisterTypes(ZelAnimationTypes, AnimationClasses);
}

// ---- Names and creation ------------------------------------------------------------------------

String GetGallerySeriesName(TChartSeries* ASeries) {
    TZelSeriesType* T = ZelSeriesTypes ? ZelSeriesTypes->Find(ASeries->ClassType()) : nullptr;
    return T != nullptr ? T->GetDescription() : ASeries->ClassName();
}

String GetNewSeriesName(TComponent* Owner) {
    return ZelGetUniqueName(Owner, "Series");
}

namespace {
// A new series of the class owned by exactly TheOwner, named afresh, added to Chart and, with
// a function class, filled by a new function of it.
TChartSeries* NewSeriesOwnedBy(TComponent* TheOwner, TCustomAxisPanel* Chart, TClass SeriesClass,
                               TClass FunctionClass) {
    TComponent* C = CreateComponent(SeriesClass, TheOwner);
    auto* S = dynamic_cast<TChartSeries*>(C);
    if (S == nullptr) {
        C->Free();
        throw EInvalidCast("Invalid class typecast");
    }
    try {
        // Free in the chart's window too: a layout reads every series of the chart into it.
        S->SetName(ZelGetUniqueName(TheOwner, Chart, "Series"));
        S->SetParentChart(Chart);
        if (FunctionClass != nullptr) CreateNewZelFunction(S, FunctionClass);
    } catch (...) {
        S->Free();
        throw;
    }
    return S;
}
} // namespace

TChartSeries* CreateNewSeries(TComponent* Owner, TCustomAxisPanel* Chart, TClass SeriesClass,
                              TClass FunctionClass) {
    TComponent* TheOwner = Owner != nullptr ? Owner : Chart;
    // A series of the chart owned by the chart is among what the chart owns, mostly few
    // components where its series may be many.
    if (Chart != nullptr)
        for (Integer I = 0; I < Chart->ComponentCount(); ++I) {
            auto* S = dynamic_cast<TChartSeries*>(Chart->Components(I));
            if (S != nullptr && S->ParentChart() == Chart) {
                TheOwner = Chart;
                break;
            }
        }
    return NewSeriesOwnedBy(TheOwner, Chart, SeriesClass, FunctionClass);
}

TZelFunction* CreateNewZelFunction(TChartSeries* ASeries, TClass FunctionClass) {
    TComponent* C = CreateComponent(FunctionClass, ASeries->Owner());
    auto* F = dynamic_cast<TZelFunction*>(C);
    if (F == nullptr) {
        C->Free();
        throw EInvalidCast("Invalid class typecast");
    }
    try {
        F->SetParentSeries(ASeries);
        F->SetName(ZelGetUniqueName(ASeries->Owner(), ASeries->ParentChart(), "ZelFunction"));
    } catch (...) {
        F->Free();
        throw;
    }
    return F;
}

TChartSeries* CloneChartSeries(TChartSeries* ASeries) {
    return CloneChartSeries(ASeries, ASeries->ParentChart());
}

TChartSeries* CloneChartSeries(TChartSeries* ASeries, TCustomAxisPanel* Chart) {
    return CloneChartSeries(ASeries, ASeries->Owner(), Chart);
}

TChartSeries* CloneChartSeries(TChartSeries* ASeries, TComponent* Owner, TCustomAxisPanel* Chart) {
    TZelFunction* F = ASeries->GetFunction();
    TChartSeries* S = CreateNewSeries(Owner, Chart, ASeries->ClassType(),
                                      F != nullptr ? F->ClassType() : nullptr);
    // The clone's own function calculates as the original's does.
    if (F != nullptr && S->GetFunction() != nullptr) S->GetFunction()->Assign(F);
    S->Assign(ASeries);
    return S;
}

namespace {
TComponent* CloneComponent(TComponent* Source, TComponent* Owner, const String& BaseName) {
    // The clone's name is free in the window of its owner and in that of the original (its
    // chart's, when it is on one): a clone with no owner most often joins the original's
    // chart, whose layout writes its tools whoever owns them and reads them all into the window.
    TComponent* Near = Source;
    if (auto* E = dynamic_cast<TCustomChartElement*>(Source))
        if (E->ParentChart() != nullptr) Near = E->ParentChart();
    TComponent* C = CreateComponent(Source->ClassType(), Owner);
    try {
        C->SetName(ZelGetUniqueName(Owner, Near, BaseName));
        C->Assign(Source);
    } catch (...) {
        C->Free();
        throw;
    }
    return C;
}
} // namespace

TComponent* CloneChartTool(TComponent* ATool, TComponent* Owner) {
    return CloneComponent(ATool, Owner, "ChartTool");
}

TComponent* CloneChartAnimation(TComponent* AAnimation, TComponent* Owner) {
    return CloneComponent(AAnimation, Owner, "ChartAnimation");
}

// ---- Changing the class of a series ------------------------------------------------------------

void ChangeSeriesType(TChartSeries*& ASeries, TClass NewClass) {
    if (ASeries->ClassType() == NewClass) return;
    // The replacement has the series' own owner, not the chart that CreateNewSeries may
    // choose: the series' name, which it takes, is then sure to be free there once the series
    // is gone.
    TChartSeries* NewSeries =
        NewSeriesOwnedBy(ASeries->Owner(), ASeries->ParentChart(), NewClass, nullptr);
    TChartSeries* Old = ASeries;
    try {
        AssignSeries(ASeries, NewSeries);
    } catch (...) {
        // Refused before the old series went: it stays as it was and the new one goes.
        if (ASeries == Old) {
            NewSeries->Free();
            throw;
        }
        ASeries = NewSeries;
        throw;
    }
    ASeries = NewSeries;
}

void ChangeAllSeriesType(TCustomAxisPanel* Chart, TClass NewClass) {
    // The replacement takes the index of the series it replaces.
    for (Integer I = 0; I < Chart->SeriesCount(); ++I) {
        TChartSeries* S = Chart->GetSeries(I);
        ChangeSeriesType(S, NewClass);
    }
}

namespace {
// Whether Source may feed Series: what setting it as Series' data source would accept.
bool CanFeed(TComponent* Source, TChartSeries* Series) {
    TCustomAxisPanel* Chart = Series->ParentChart();
    return Chart != nullptr ? Chart->IsValidDataSource(Series, Source)
                            : Series->IsValidDataSource(Source);
}

// Series S lets go of Source, a series: only that link when others feed S too, else as
// setting no source does.
void DropSource(TChartSeries* S, TChartSeries* Source) {
    TDataSourcesList* L = S->GetDataSources();
    if (L->Count() <= 1 || L->IndexOf(Source) < 0) {
        S->RemoveDataSource(Source);
        Source->RemoveLinkedSeries(S);
        return;
    }
    L->Extract(Source);
    Source->RemoveLinkedSeries(S);
    S->CheckDataSource();
}
} // namespace

void AssignSeries(TChartSeries*& OldSeries, TChartSeries*& NewSeries) {
    if (OldSeries == NewSeries) return;
    // A link the new class cannot hold is let go, as setting no source lets it go: a source
    // of the old series that cannot feed the new one (a line feeding what becomes a surface),
    // and below, a dependent that the new one cannot feed. Kept, either would be written in
    // a layout that does not read again. The new series is copied from the old one as if
    // such a source were gone already: it takes the sources it can hold (and the function).
    // Meanwhile the source is only out of the old series' list, still linked, and back in its
    // place once the copy is made or refused; the old series lets go of it only then, so that
    // a change refused until then (by the chart's check of a source, or the copy itself)
    // leaves it as it was.
    std::vector<std::pair<Integer, TComponent*>> Refused; // by index, first to last
    if (OldSeries->HasDataSources()) {
        TDataSourcesList* Own = OldSeries->GetDataSources();
        for (Integer I = 0; I < Own->Count(); ++I)
            if (!CanFeed(Own->Get(I), NewSeries)) Refused.emplace_back(I, Own->Get(I));
        for (auto It = Refused.rbegin(); It != Refused.rend(); ++It)
            Own->Extract(It->second);
    }
    const auto PutBackRefused = [&] {
        for (const auto& [At, C] : Refused)
            OldSeries->GetDataSources()->Insert(At, C);
    };
    TZelFunction* Function = OldSeries->GetFunction();
    const bool ManualData = OldSeries->ManualData;
    try {
        NewSeries->Assign(OldSeries);
    } catch (...) {
        PutBackRefused();
        // The function that moved over goes back with the refusal.
        if (Function != nullptr && NewSeries->GetFunction() == Function) {
            Function->SetParentSeries(OldSeries);
            OldSeries->ManualData = ManualData;
        }
        throw;
    }
    PutBackRefused();
    for (auto It = Refused.rbegin(); It != Refused.rend(); ++It) {
        TComponent* C = It->second;
        TDataSourcesList* Own = OldSeries->GetDataSources();
        if (Own->IndexOf(C) < 0) continue;
        if (auto* Source = dynamic_cast<TChartSeries*>(C))
            DropSource(OldSeries, Source);
        else
            OldSeries->RemoveDataSource(C);
    }
    NewSeries->AfterDrawValues = OldSeries->AfterDrawValues;
    NewSeries->BeforeDrawValues = OldSeries->BeforeDrawValues;
    NewSeries->OnAfterAdd = OldSeries->OnAfterAdd;
    NewSeries->OnBeforeAdd = OldSeries->OnBeforeAdd;
    NewSeries->OnClearValues = OldSeries->OnClearValues;
    NewSeries->OnClick = OldSeries->OnClick;
    NewSeries->OnDblClick = OldSeries->OnDblClick;
    NewSeries->OnGetMarkText = OldSeries->OnGetMarkText;
    const String OldName = OldSeries->GetName();
    // The series that take their points from the old one now take them from the new one.
    TCustomSeriesList* Dependents = OldSeries->LinkedSeries();
    while (Dependents->Count() > 0) {
        TChartSeries* D = Dependents->Get(0);
        TDataSourcesList* Sources = D->GetDataSources();
        const Integer At = Sources->IndexOf(OldSeries);
        if (!CanFeed(NewSeries, D)) {
            DropSource(D, OldSeries);
            continue;
        }
        if (Sources->IndexOf(NewSeries) < 0) {
            // The replacement takes the old series' place in the list.
            if (At >= 0) {
                Sources->Extract(OldSeries);
                Sources->Insert(At, NewSeries);
            } else
                Sources->InheritedAdd(NewSeries);
        } else if (At >= 0) {
            Sources->Extract(OldSeries);
        }
        NewSeries->AddLinkedSeries(D);
        OldSeries->RemoveLinkedSeries(D);
    }
    TCustomAxisPanel* Chart = OldSeries->ParentChart();
    if (Chart != nullptr) {
        // Series tools that worked on the old series work on the new one.
        TChartTools* Tools = Chart->GetTools();
        for (Integer I = 0; I < Tools->Count(); ++I)
            if (auto* T = dynamic_cast<TZelCustomToolSeries*>(Tools->Get(I)))
                if (T->GetSeries() == OldSeries) T->SetSeries(NewSeries);
        const Integer OldIndex = Chart->SeriesList()->IndexOf(OldSeries);
        const Integer NewIndex = Chart->SeriesList()->IndexOf(NewSeries);
        if (OldIndex >= 0 && NewIndex >= 0) Chart->ExchangeSeries(OldIndex, NewIndex);
    }
    OldSeries->Free();
    OldSeries = nullptr;
    NewSeries->SetName(OldName);
    if (NewSeries->ParentChart() != nullptr)
        NewSeries->ParentChart()->BroadcastSeriesEvent(NewSeries, seChangeTitle);
    NewSeries->CheckDataSource();
    if (NewSeries->ManualData) NewSeries->RefreshSeries();
}

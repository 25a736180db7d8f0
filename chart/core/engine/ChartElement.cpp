// Chart elements and the series base that comes before any data.
#include "chart/core/engine/ChartElement.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/engine/SeriesBase.h"

// ---- TCustomChartElement -----------------------------------------------------------------------

TCustomChartElement::TCustomChartElement(TComponent* AOwner) : TComponent(AOwner) {
    FBrush = new TChartBrush(TNotifyEvent::Method<&TCustomChartElement::CanvasChanged>(this));
    FPen = CreateChartPen();
}

TCustomChartElement::~TCustomChartElement() {
    delete FPen;
    FPen = nullptr;
    delete FBrush;
    FBrush = nullptr;
    // Leaving the chart needs the element's own overrides, so the series destructor does it
    // first; this catches elements that are not series.
    if (FParentChart != nullptr) TCustomChartElement::SetParentChart(nullptr);
}

TChartPen* TCustomChartElement::CreateChartPen() {
    return new TChartPen(TNotifyEvent::Method<&TCustomChartElement::CanvasChanged>(this));
}

void TCustomChartElement::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TCustomChartElement*>(Source)) {
        FActive = S->FActive;
        SetBrush(S->FBrush);
        SetPen(S->FPen);
        Tag = S->Tag;
        return;
    }
    TComponent::Assign(Source);
}

void TCustomChartElement::SetBrush(TChartBrush* Value) {
    FBrush->Assign(Value);
}
void TCustomChartElement::SetPen(TChartPen* Value) {
    FPen->Assign(Value);
}

void TCustomChartElement::CanvasChanged(TObject* Sender) {
    (void)Sender;
    Repaint();
}

void TCustomChartElement::Repaint() {
    if (FParentChart != nullptr) FParentChart->Invalidate();
}

void TCustomChartElement::SetActive(bool Value) {
    SetBooleanProperty(FActive, Value);
}

void TCustomChartElement::SetParentChart(TCustomAxisPanel* Value) {
    FParentChart = Value;
}

TComponent* TCustomChartElement::GetParentComponent() {
    return FParentChart;
}

void TCustomChartElement::SetParentComponent(TComponent* Value) {
    if (auto* Chart = dynamic_cast<TCustomAxisPanel*>(Value)) SetParentChart(Chart);
}

void TCustomChartElement::SetBooleanProperty(bool& Field, bool Value) {
    if (Field == Value) return;
    Field = Value;
    Repaint();
}

void TCustomChartElement::SetColorProperty(TColor& Field, TColor Value) {
    if (Field == Value) return;
    Field = Value;
    Repaint();
}

void TCustomChartElement::SetDoubleProperty(Double& Field, Double Value) {
    if (Field == Value) return;
    Field = Value;
    Repaint();
}

void TCustomChartElement::SetIntegerProperty(Integer& Field, Integer Value) {
    if (Field == Value) return;
    Field = Value;
    Repaint();
}

void TCustomChartElement::SetStringProperty(String& Field, const String& Value) {
    if (Field == Value) return;
    Field = Value;
    Repaint();
}

void TCustomChartElement::Publish(TPublisher<TCustomChartElement>& P) {
    P.Property("ShowInEditor", &TCustomChartElement::ShowInEditor,
               &TCustomChartElement::ShowInEditor)
        .Default(true);
}

// ---- TCustomChartSeries ------------------------------------------------------------------------

TCustomChartSeries::TCustomChartSeries(TComponent* AOwner) : TCustomChartElement(AOwner) {}

void TCustomChartSeries::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TCustomChartSeries*>(Source)) {
        Identifier = S->Identifier;
        FLegendTitle = S->FLegendTitle;
        FShowInLegend = S->FShowInLegend;
        Style = S->Style;
        FTitle = S->FTitle;
    }
    TCustomChartElement::Assign(Source);
}

Integer TCustomChartSeries::GetIndex() const {
    if (FParentChart == nullptr) return -1;
    return FParentChart->SeriesList()->IndexOf(const_cast<TCustomChartSeries*>(this));
}

void TCustomChartSeries::SetActive(bool Value) {
    if (FActive == Value) return;
    TCustomChartElement::SetActive(Value);
    if (FParentChart != nullptr) FParentChart->BroadcastSeriesEvent(this, seChangeActive);
    RepaintDesigner();
}

void TCustomChartSeries::SetTitle(const String& Value) {
    SetStringProperty(FTitle, Value);
    if (FParentChart != nullptr) FParentChart->BroadcastSeriesEvent(this, seChangeTitle);
    RepaintDesigner();
}

void TCustomChartSeries::SetLegendTitle(const String& Value) {
    SetStringProperty(FLegendTitle, Value);
}
void TCustomChartSeries::SetShowInLegend(bool Value) {
    SetBooleanProperty(FShowInLegend, Value);
}

void TCustomChartSeries::RepaintDesigner() {
    if (FParentChart != nullptr && FParentChart->Designer != nullptr)
        FParentChart->Designer->Repaint();
}

bool TCustomChartSeries::SameClass(TCustomChartSeries* Series) const {
    if (Series == nullptr) return false;
    return InheritsFrom(Series->ClassType()) || Series->InheritsFrom(ClassType());
}

void TCustomChartSeries::CalcHorizMargins(Integer& LeftMargin, Integer& RightMargin) {
    LeftMargin = 0;
    RightMargin = 0;
}

void TCustomChartSeries::CalcVerticalMargins(Integer& TopMargin, Integer& BottomMargin) {
    TopMargin = 0;
    BottomMargin = 0;
}

void TCustomChartSeries::Removed() {
    FParentChart = nullptr;
}

void TCustomChartSeries::GalleryChanged3D(bool Is3D) {
    if (FParentChart != nullptr) FParentChart->SetView3D(Is3D);
}

namespace {

// A series class may give a property of its own or of one of its parts (pointer, pens,
// brushes) another value than the published default. The writer leaves out a value equal to
// the published default, which would then read back as the class's own value: such values
// are written here, by their path ("Pointer.HorizSize"), for the reader to set as usual.
void DefineChangesFromNew(TFiler* Filer, TPersistent* Obj, TPersistent* New, const String& Path,
                          Integer Depth) {
    for (PPropInfo P : GetPropList(Obj->ClassType())) {
        if (!IsStoredProp(Obj, P)) continue;
        if (P->PropType->Kind == tkClass) {
            auto* Part = P->GetObj ? dynamic_cast<TPersistent*>(P->GetObj(Obj)) : nullptr;
            auto* NewPart = P->GetObj ? dynamic_cast<TPersistent*>(P->GetObj(New)) : nullptr;
            // Parts only: components and collections are written as themselves.
            if (Part == nullptr || NewPart == nullptr || Part->ClassType() != NewPart->ClassType() ||
                dynamic_cast<TComponent*>(Part) || dynamic_cast<TCollection*>(Part) || Depth >= 8)
                continue;
            DefineChangesFromNew(Filer, Part, NewPart, Path + P->Name + ".", Depth + 1);
            continue;
        }
        if (!P->Writable()) continue;
        bool Lost;
        if (P->GetOrd)
            Lost = P->DefaultValue != NoDefault && P->GetOrd(Obj) == P->DefaultValue &&
                   P->GetOrd(New) != P->DefaultValue;
        else if (P->GetFloat)
            Lost = P->GetFloat(Obj) == P->DefaultFloat && P->GetFloat(New) != P->DefaultFloat;
        else if (P->GetStr)
            Lost = P->GetStr(Obj).empty() && !P->GetStr(New).empty();
        else
            continue;
        if (Lost)
            Filer->DefineProperty(
                Path + P->Name, nullptr, [Obj, P](TWriter* W) { W->WritePropValue(Obj, P); }, true);
    }
}

} // namespace

void TCustomChartSeries::DefineProperties(TFiler* Filer) {
    TCustomChartElement::DefineProperties(Filer);
    if (dynamic_cast<TWriter*>(Filer) != nullptr) {
        // Compared with a new series of the class, as its constructor sets it up.
        TComponent* New = CreateComponent(ClassType(), nullptr);
        try {
            DefineChangesFromNew(Filer, this, New, String(), 0);
        } catch (...) {
            New->Free();
            throw;
        }
        New->Free();
    }
    Filer->DefineProperty(
        "Identifier", [this](TReader* R) { Identifier = R->ReadString(); },
        [this](TWriter* W) { W->WriteString(Identifier); }, !Identifier.empty());
    Filer->DefineProperty(
        "Style",
        [this](TReader* R) {
            Style = TChartSeriesStyle::FromMask(static_cast<uint64_t>(R->ReadInteger()) & 0x3F);
        },
        [this](TWriter* W) { W->WriteInteger(static_cast<Int64>(Style.Mask())); }, !Style.Empty());
}

void TCustomChartSeries::Publish(TPublisher<TCustomChartSeries>& P) {
    P.Property("Active", &TCustomChartSeries::GetActive, &TCustomChartSeries::SetActive)
        .Default(true);
    P.Property("LegendTitle", &TCustomChartSeries::GetLegendTitle,
               &TCustomChartSeries::SetLegendTitle);
    P.Property("ShowInLegend", &TCustomChartSeries::GetShowInLegend,
               &TCustomChartSeries::SetShowInLegend)
        .Default(true);
    P.Property("Title", &TCustomChartSeries::GetTitle, &TCustomChartSeries::SetTitle);
}

// ---- TChartValueLists --------------------------------------------------------------------------

TChartValueLists::~TChartValueLists() {
    Clear();
}

void TChartValueLists::Clear() {
    // Copy first: a list being freed does not touch this list, but keep the walk simple.
    std::vector<void*> Items = List();
    TList::Clear();
    for (void* P : Items)
        delete static_cast<TChartValueList*>(P);
}

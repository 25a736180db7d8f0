// Chart elements and the series base that comes before any data.
#include "chart/core/engine/ChartElement.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/engine/SeriesBase.h"
#include "chart/core/procs/TextUtils.h"

// ---- TCustomChartElement -----------------------------------------------------------------------

TCustomChartElement::TCustomChartElement(TComponent* AOwner) : TComponent(AOwner) {
    // Brush changes call CanvasChanged, which repaints. CreateChartPen runs this class's version
    // here even if a subclass overrides it, since the object is still being built.
    FBrush = new TChartBrush(TNotifyEvent::Method<&TCustomChartElement::CanvasChanged>(this));
    FPen = CreateChartPen();
}

TCustomChartElement::~TCustomChartElement() {
    // The pen and brush are owned and freed here, and their pointers are nulled.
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
    // From another element, Active, brush, pen and Tag are copied and TComponent::Assign is
    // skipped. FActive is set directly, bypassing SetActive, and the brush and pen are copied into
    // the owned objects rather than shared.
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

// Sender is ignored, so any pen or brush change repaints the whole chart.
void TCustomChartElement::CanvasChanged(TObject* Sender) {
    (void)Sender;
    Repaint();
}

void TCustomChartElement::Repaint() {
    // Does nothing while the element has no chart.
    if (FParentChart != nullptr) FParentChart->Invalidate();
}

void TCustomChartElement::SetActive(bool Value) {
    SetBooleanProperty(FActive, Value);
}

void TCustomChartElement::SetParentChart(TCustomAxisPanel* Value) {
    // Only stores the pointer; the destructor calls this version by name.
    FParentChart = Value;
}

void TCustomChartElement::SetName(const String& NewName) {
    // The rename goes through ZelRenameChecked, which is given the base TComponent::SetName to
    // apply the name.
    ZelRenameChecked(this, NewName, [this](const String& N) { TComponent::SetName(N); });
}

TComponent* TCustomChartElement::GetParentComponent() {
    return FParentChart;
}

void TCustomChartElement::SetParentComponent(TComponent* Value) {
    // A value that is not an axis panel leaves the parent unchanged.
    if (auto* Chart = dynamic_cast<TCustomAxisPanel*>(Value)) SetParentChart(Chart);
}

void TCustomChartElement::SetBooleanProperty(bool& Field, bool Value) {
    // The setters below share this rule: store and repaint only on a change. For Double, NaN never
    // equals itself, so setting NaN repaints every time.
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
    // The same member serves as both getter and setter, with a default of true.
    P.Property("ShowInEditor", &TCustomChartElement::ShowInEditor,
               &TCustomChartElement::ShowInEditor)
        .Default(true);
}

// ---- TCustomChartSeries ------------------------------------------------------------------------

TCustomChartSeries::TCustomChartSeries(TComponent* AOwner) : TCustomChartElement(AOwner) {}

void TCustomChartSeries::Assign(TPersistent* Source) {
    // Series fields are copied before the element's Assign, which copies Active without SetActive,
    // so no seChangeActive broadcast follows.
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
    // Returns -1 while the series has no chart.
    if (FParentChart == nullptr) return -1;
    return FParentChart->SeriesList()->IndexOf(const_cast<TCustomChartSeries*>(this));
}

void TCustomChartSeries::SetActive(bool Value) {
    // Returns early so that the broadcast and the designer repaint happen only on a real change.
    if (FActive == Value) return;
    TCustomChartElement::SetActive(Value);
    if (FParentChart != nullptr) FParentChart->BroadcastSeriesEvent(this, seChangeActive);
    RepaintDesigner();
}

void TCustomChartSeries::SetTitle(const String& Value) {
    // Unlike SetActive, the broadcast and designer repaint run even when the title is unchanged.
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
    // Only a chart with a designer gets a designer repaint.
    if (FParentChart != nullptr && FParentChart->Designer != nullptr)
        FParentChart->Designer->Repaint();
}

bool TCustomChartSeries::SameClass(TCustomChartSeries* Series) const {
    // True when either class inherits from the other, so a class matches itself, its ancestors and
    // its descendants; null gives false.
    if (Series == nullptr) return false;
    return InheritsFrom(Series->ClassType()) || Series->InheritsFrom(ClassType());
}

void TCustomChartSeries::CalcHorizMargins(Integer& LeftMargin, Integer& RightMargin) {
    // A base series adds no margin; CalcAxisMargins keeps the largest per side, so zero changes
    // nothing there.
    LeftMargin = 0;
    RightMargin = 0;
}

void TCustomChartSeries::CalcVerticalMargins(Integer& TopMargin, Integer& BottomMargin) {
    TopMargin = 0;
    BottomMargin = 0;
}

void TCustomChartSeries::Removed() {
    // Clears the pointer directly, without SetParentChart.
    FParentChart = nullptr;
}

void TCustomChartSeries::GalleryChanged3D(bool Is3D) {
    // Switches 3D for the whole chart, not just this series.
    if (FParentChart != nullptr) FParentChart->SetView3D(Is3D);
}

void TCustomChartSeries::DefineProperties(TFiler* Filer) {
    TCustomChartElement::DefineProperties(Filer);
    // Identifier is written only when it is not empty.
    Filer->DefineProperty(
        "Identifier", [this](TReader* R) { Identifier = R->ReadString(); },
        [this](TWriter* W) { W->WriteString(Identifier); }, !Identifier.empty());
    Filer->DefineProperty(
        "Style",
        [this](TReader* R) {
            // Only the low six bits are kept: 0x41 reads as 0x01.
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
    // Frees every value list through Clear.
    Clear();
}

void TChartValueLists::Clear() {
    // Copy first: a list being freed does not touch this list, but keep the walk simple.
    std::vector<void*> Items = List();
    // The pointers are emptied from the list before each is deleted as a TChartValueList; the list
    // owns them, so its items must be value lists that are not freed elsewhere.
    TList::Clear();
    for (void* P : Items)
        delete static_cast<TChartValueList*>(P);
}

// The side-wall settings of a surface.
#include "chart/series/grid/SurfaceSides.h"

// The pen's change event is bound to PenChanged, so any change to the pen repaints the owner
// surface.
TSurfaceSides::TSurfaceSides(TSurfaceSeries* AOwner) : FOwner(AOwner) {
    FPen = new TChartHiddenPen(TNotifyEvent::Method<&TSurfaceSides::PenChanged>(this));
}

TSurfaceSides::~TSurfaceSides() {
    delete FPen;
}

void TSurfaceSides::PenChanged(TObject*) {
    // A sides object with no owner keeps its settings but repaints nothing.
    if (FOwner != nullptr) FOwner->Repaint();
}

void TSurfaceSides::SetLevels(bool Value) {
    // Setting the value it already has returns early and costs no repaint.
    if (FLevels == Value) return;
    FLevels = Value;
    if (FOwner != nullptr) FOwner->Repaint();
}

void TSurfaceSides::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TSurfaceSides*>(Source);
    // Any source that is not a TSurfaceSides goes to the base class.
    if (S == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    FLevels = S->FLevels;
    FPen->Assign(S->FPen);
}

void TSurfaceSides::Publish(TPublisher<TSurfaceSides>& P) {
    using T = TSurfaceSides;
    // The Brush property reads and writes the owner's side brush, so it is stored with the owner
    // and not here.
    P.Property("Brush", &T::GetBrush, &T::SetBrush);
    P.Property("Levels", &T::GetLevels, &T::SetLevels).Default(true);
    P.Property("Pen", &T::GetPen, &T::SetPen);
}

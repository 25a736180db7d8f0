// Callouts of marks and of series, and the marks' symbol box.
#include "chart/core/engine/Callout.h"
#include "chart/core/engine/AxisPanel.h"
#include "chart/core/engine/Marks.h"

// Read on every TCallout::Draw call, so a change shows on the next paint.
bool ZelCheckMarkArrowColor = false;

// ---- TCallout ----------------------------------------------------------------------------------

TCallout::TCallout(TChartSeries* AOwner) : TSeriesPointer(AOwner) {
    // The arrow pen is owned here and freed in the destructor; its changes call CanvasChanged.
    FArrow = new TWhitePen(TNotifyEvent::Method<&TZelCustomShapeBrushPen::CanvasChanged>(this));
    FVisible = true;
    FDraw3D = false;
    FInflateMargins = true;
    FStyle = psRectangle;
    FBrush->SetColor(clBlack);
    KeepGradientColor = true;
}

TCallout::~TCallout() {
    delete FArrow;
}

void TCallout::Assign(TPersistent* Source) {
    // Callout fields are copied only from another callout, while the base Assign runs for any
    // source.
    if (auto* S = dynamic_cast<TCallout*>(Source)) {
        FDistance = S->FDistance;
        FArrow->Assign(S->FArrow);
        FArrowHead = S->FArrowHead;
        FArrowHeadSize = S->FArrowHeadSize;
    }
    TSeriesPointer::Assign(Source);
}

void TCallout::SetArrowHead(TArrowHeadStyle Value) {
    // Repaints only on a real change.
    if (FArrowHead == Value) return;
    FArrowHead = Value;
    Repaint();
}

void TCallout::Draw(TColor AColor, TPoint From, TPoint Mid, TPoint To, Integer Z, bool UseMid) {
    TCustomZelPanel* Panel = FParentChart;
    // Nothing is drawn until the callout has a chart with a canvas.
    if (Panel == nullptr || Panel->Canvas() == nullptr) return;
    TCanvas3D* C = Panel->Canvas();
    const bool Is3D = Panel->View3D();
    const TPoint Origin{Panel->ChartBounds.Left, Panel->ChartBounds.Top};
    // Points move by ChartBounds' top-left corner: bounds at (10, 20) turn From (5, 5) into (15,
    // 25), and Mid moves too even when it is not used.
    if (Origin.X != 0 || Origin.Y != 0)
        for (TPoint* P : {&From, &Mid, &To}) {
            P->X += Origin.X;
            P->Y += Origin.Y;
        }
    if (FArrow->Visible()) {
        Prepare();
        // After Prepare, any head except a solid one draws with a clear brush.
        if (FArrowHead != ahSolid) C->Brush->SetStyle(bsClear);
        const TColor ArrowColor = FArrow->GetColor();
        // With the flag set, an arrow colour equal to the point's or the panel's colour is swapped
        // for black, or for white on a black panel.
        if (ZelCheckMarkArrowColor &&
            (ArrowColor == AColor || ArrowColor == Panel->GetColor()))
            C->AssignVisiblePenColor(FArrow, Panel->GetColor() == clBlack ? clWhite : clBlack);
        else
            C->AssignVisiblePen(FArrow);
        if (FArrowHead != ahNone) {
            // With a head, Mid is not used and FArrowHeadSize serves for both sizes.
            C->Arrow(FArrowHead == ahSolid, To, From, FArrowHeadSize, FArrowHeadSize, Z);
        } else if (Is3D) {
            C->MoveTo3D(From.X, From.Y, Z);
            if (UseMid) C->LineTo3D(Mid.X, Mid.Y, Z);
            C->LineTo3D(To.X, To.Y, Z);
        } else {
            C->MoveTo(From);
            if (UseMid) C->LineTo(Mid);
            C->LineTo(To);
        }
    }
    // The pointer shape is drawn only when there is no head, at the data end, and is projected in
    // 3D.
    if (FArrowHead == ahNone && FVisible) {
        // The shape at the point, in the callout's own brush and pen.
        Prepare();
        const TPoint P = Is3D ? C->Calculate3DPosition(From, Z) : From;
        DrawPointer(C, false, P.X, P.Y, FHorizSize, FVertSize, FBrush->GetColor(), FStyle);
    }
}

void TCallout::Publish(TPublisher<TCallout>& P) {
    using T = TCallout;
    P.Property("Arrow", &T::GetArrow, &T::SetArrow);
    // These defaults match the member initialisers and the constructor.
    P.Property("ArrowHead", &T::GetArrowHead, &T::SetArrowHead).Default(ahNone);
    P.Property("ArrowHeadSize", &T::GetArrowHeadSize, &T::SetArrowHeadSize).Default(8);
    P.Property("Distance", &T::GetDistance, &T::SetDistance).Default(0);
    P.Property("Draw3D", &T::GetDraw3D, &T::SetDraw3D).Default(false);
}

// ---- TMarksCallout -----------------------------------------------------------------------------

TMarksCallout::TMarksCallout(TChartSeries* AOwner) : TCallout(AOwner) {
    // Hidden and with a white arrow, unlike a plain callout; Publish gives Visible a default of
    // false to match.
    FVisible = false;
    FArrow->SetColor(clWhite);
}

void TMarksCallout::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TMarksCallout*>(Source)) FLength = S->FLength;
    TCallout::Assign(Source);
}

void TMarksCallout::SetLength(Integer Value) {
    if (FLength == Value) return;
    FLength = Value;
    // Repaints through the series when there is one.
    if (FSeries != nullptr)
        FSeries->Repaint();
    else
        Repaint();
}

bool TMarksCallout::IsLengthStored() const {
    // Without a series the default is 8; with marks whose DefaultArrowLength is 16, a length of 16
    // is not stored.
    const Integer Default = FSeries != nullptr ? FSeries->GetMarks()->DefaultArrowLength : 8;
    return FLength != Default;
}

void TMarksCallout::ApplyArrowLength(TSeriesMarkPosition* Position) const {
    // A Length of 8 and a Distance of 2 lower LeftTop.Y and ArrowTo.Y by 10 and ArrowFrom.Y by 2,
    // and X stays the same.
    const Integer Lift = FLength + FDistance;
    Position->LeftTop.Y -= Lift;
    Position->ArrowTo.Y -= Lift;
    Position->ArrowFrom.Y -= FDistance;
}

void TMarksCallout::Publish(TPublisher<TMarksCallout>& P) {
    using T = TMarksCallout;
    P.Property("Length", &T::GetLength, &T::SetLength).StoredBy<T>(&T::IsLengthStored);
    P.Property("Visible", &T::GetVisible, &T::SetVisible).Default(false);
}

// ---- TSeriesMarksSymbol ------------------------------------------------------------------------

TSeriesMarksSymbol::TSeriesMarksSymbol(TCustomZelPanel* Panel) : TZelCustomShape(Panel) {
    // AutoRepaint is off while the defaults are set and is put back afterwards; without a panel
    // nothing is touched.
    const bool Old = Panel != nullptr && Panel->AutoRepaint;
    if (Panel != nullptr) Panel->AutoRepaint = false;
    SetVisible(false);
    SetTransparent(false);
    // Shadow and emboss keep their visibility and colour; only the third value is set.
    GetShadow()->InitValues(GetShadow()->GetVisible(), GetShadow()->GetColor(), 1);
    GetEmboss()->InitValues(GetEmboss()->GetVisible(), GetEmboss()->GetColor(), 1);
    if (Panel != nullptr) Panel->AutoRepaint = Old;
}

void TSeriesMarksSymbol::Publish(TPublisher<TSeriesMarksSymbol>& P) {
    using T = TSeriesMarksSymbol;
    P.Property("Bevel", &T::GetBevel, &T::SetBevel).Default(bvNone);
    P.Property("BevelWidth", &T::GetBevelWidth, &T::SetBevelWidth).Default(2);
    P.Property("Brush", &T::GetBrush, &T::SetBrush);
    P.Property("Emboss", &T::GetEmboss, &T::SetEmboss).StoredBy<T>(&T::HasEmboss);
    P.Property("Frame", &T::GetPen, &T::SetPen);
    P.Property("Gradient", &T::GetGradient, &T::SetGradient).StoredBy<T>(&T::HasGradient);
    // The same pen as Frame: read under either name, written once.
    P.Property("Pen", &T::GetPen, &T::SetPen).StoredBy<T>([](T*) { return false; });
    P.Property("Picture", &T::GetPicture, &T::SetPicture).StoredBy<T>(&T::HasPicture);
    P.Property("Shadow", &T::GetShadow, &T::SetShadow);
    P.Property("ShapeStyle", &T::GetShapeStyle, &T::SetShapeStyle).Default(fosRectangle);
    P.Property("Transparency", &T::GetTransparency, &T::SetTransparency).Default(0);
    // A default of false matches the constructor's SetVisible(false).
    P.Property("Visible", &T::GetVisible, &T::SetVisible).Default(false);
}

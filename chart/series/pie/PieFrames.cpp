// Frames around a flat pie: settings, stored form and the drawing of the three rings.
#include "chart/series/pie/PieFrames.h"

#include "platform/classes/Filer.h"

#include <algorithm>
#include <cmath>

namespace {

// Moves every edge of R inward by By pixels, so the rectangle loses 2*By in both width and height;
// a negative By grows it instead.
void Shrink(TRect& R, Integer By) {
    R.Left += By;
    R.Top += By;
    R.Right -= By;
    R.Bottom -= By;
}

} // namespace

// ---- TFramedBorder ----------------------------------------------------------------------------

TFramedBorder::TFramedBorder(TCustomZelPanel* AParent) {
    SetParent(AParent);
    // One callback is shared by every sub-object, so a change to the shadow, the emboss or any
    // ring brush reaches CanvasChanged on this frame.
    const TNotifyEvent Changed =
        TNotifyEvent::Method<&TZelCustomShapeBrushPen::CanvasChanged>(this);
    FEmboss = new TZelEmboss(Changed);
    FShadow = new TZelShadow(Changed);
    FInnerBrush = new TFrameBrush(Changed);
    FMiddleBrush = new TFrameBrush(Changed);
    FOuterBrush = new TFrameBrush(Changed);
    // The ring colours, which are also the values a layout leaves out.
    const struct {
        TFrameBrush* Brush;
        TColor Color;
    } Rings[] = {{FInnerBrush, clRed}, {FMiddleBrush, clYellow}, {FOuterBrush, clGreen}};
    // The back colour, the gradient end colour and its default are set to the same value, so each
    // ring starts as one flat colour and an untouched end colour equals its default.
    for (const auto& R : Rings) {
        R.Brush->SetBackColor(R.Color);
        R.Brush->GetGradient()->SetEndColor(R.Color);
        R.Brush->GetGradient()->DefaultEndColor = R.Color;
    }
}

// The setters only Assign into these five objects and never replace the pointers, so each one the
// constructor made is deleted exactly once here.
TFramedBorder::~TFramedBorder() {
    delete FInnerBrush;
    delete FMiddleBrush;
    delete FOuterBrush;
    delete FEmboss;
    delete FShadow;
}

// Without a parent chart there is no canvas, and both Draw methods then return without painting.
TCanvas3D* TFramedBorder::ParentCanvas() const {
    return FParentChart != nullptr ? FParentChart->Canvas() : nullptr;
}

void TFramedBorder::SetCircled(bool Value) {
    if (FCircled == Value) return;
    FCircled = Value;
    Repaint();
}

// Because FCircled and FDefaultCircled end up equal, IsCircledStored reports false, and a layout
// leaves Circled out until it is changed.
void TFramedBorder::SetDefaultCircled(bool Value) {
    FCircled = Value;
    FDefaultCircled = Value;
}

void TFramedBorder::SetWidth(Integer Value) {
    if (FWidth == Value) return;
    FWidth = Value;
    Repaint();
}

// Example: a 200 by 150 rectangle with Width 10 gives a smaller side of 150, and 150 * 10 * 0.01 =
// 15 pixels. Side is Int64, so Side * FWidth is computed in 64 bits.
Integer TFramedBorder::CalcWidth(const TRect& R) const {
    const Int64 Side = std::min(R.Right - R.Left, R.Bottom - R.Top);
    return RoundToPixel(static_cast<Double>(Side * FWidth) * 0.01);
}

// The pen is not touched here; Draw clears it before the first call, so the filled shapes have no
// outline.
void TFramedBorder::Fill(TCanvas3D* C, TChartBrush* ABrush, const TRect& R) {
    if (ABrush->GetStyle() == bsClear) return;
    C->AssignBrush(ABrush);
    if (FCircled)
        C->Ellipse(R);
    else
        C->Rectangle(R);
}

void TFramedBorder::Draw(const TRect& ARect) {
    TCanvas3D* C = ParentCanvas();
    if (C == nullptr) return;
    TRect R = ARect;
    // The shadow is drawn first, then the emboss, which is passed through a cast to TZelShadow.
    // Either one is skipped when it is hidden or has zero size. Both are drawn before the rings,
    // so the rings paint over them.
    for (TZelShadow* S : {FShadow, static_cast<TZelShadow*>(FEmboss)})
        if (S->Visible() && S->GetSize() != 0) {
            if (FCircled)
                S->DrawEllipse(C, R, 0);
            else
                S->Draw(C, R, 0);
        }
    C->Pen->SetStyle(psClear);
    // W is a tenth of the frame width. The outer ring is W thick, the middle ring 7W and the inner
    // ring 2W, so together the three rings fill the whole frame width. Example: a width of 15
    // gives W = 1.5, and the rectangle is shrunk by about 1.5, 10.5 and 3 pixels.
    const Double W = CalcWidth(R) * 0.1;
    Fill(C, FOuterBrush, R);
    Shrink(R, RoundToPixel(W));
    Fill(C, FMiddleBrush, R);
    Shrink(R, RoundToPixel(7 * W));
    Fill(C, FInnerBrush, R);
    Shrink(R, RoundToPixel(2 * W));
    // The shape's own brush fills whatever is left inside the three rings.
    Fill(C, FBrush, R);
}

// The frame fields are copied only from another TFramedBorder, directly and without a repaint. The
// base Assign runs for every source.
void TFramedBorder::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TFramedBorder*>(Source)) {
        FCircled = S->FCircled;
        FInnerBrush->Assign(S->FInnerBrush);
        FMiddleBrush->Assign(S->FMiddleBrush);
        FOuterBrush->Assign(S->FOuterBrush);
        FEmboss->Assign(S->FEmboss);
        FShadow->Assign(S->FShadow);
        FWidth = S->FWidth;
    }
    TZelCustomShapeBrushPen::Assign(Source);
}

// The ParentSeries value is read and then dropped, so a layout that holds it can still be loaded
// while nothing of it is kept.
void TFramedBorder::ReadParentSeries(TReader* Reader) {
    (void)Reader->ReadIdent();
}

void TFramedBorder::DefineProperties(TFiler* Filer) {
    TZelCustomShapeBrushPen::DefineProperties(Filer);
    // Without a writer, and with the flag false, this property is only ever read and never written
    // back.
    Filer->DefineProperty(
        "ParentSeries", [this](TReader* Reader) { ReadParentSeries(Reader); }, nullptr, false);
}

void TFramedBorder::Publish(TPublisher<TFramedBorder>& P) {
    using T = TFramedBorder;
    P.Property("Brush", &T::GetBrush, &T::SetBrush);
    P.Property("Circled", &T::GetCircled, &T::SetCircled).StoredBy<T>(&T::IsCircledStored);
    P.Property("Emboss", &T::GetEmboss, &T::SetEmboss);
    P.Property("InnerBrush", &T::GetInnerBrush, &T::SetInnerBrush);
    P.Property("MiddleBrush", &T::GetMiddleBrush, &T::SetMiddleBrush);
    P.Property("OuterBrush", &T::GetOuterBrush, &T::SetOuterBrush);
    P.Property("Shadow", &T::GetShadow, &T::SetShadow);
    // A default of 10 matches the initial FWidth, so a frame of width 10 does not store Width.
    P.Property("Width", &T::GetWidth, &T::SetWidth).Default(10);
}

// ---- TCircularFrame ---------------------------------------------------------------------------

TCircularFrame::TCircularFrame(TCustomZelPanel* AParent) : TFramedBorder(AParent) {
    // The base constructor has already given each gradient its ring colour as the end colour.
    // Copying that colour into the start colour, and into its default, makes each ring shade from
    // its own colour through a middle colour and back.
    for (TFrameBrush* B : {FInnerBrush, FMiddleBrush, FOuterBrush}) {
        TZelGradient* G = B->GetGradient();
        G->SetVisible(true);
        G->DefaultVisible = true;
        G->UseMiddleColor();
        G->SetStartColor(G->GetEndColor());
        G->DefaultStartColor = G->GetEndColor();
    }
}

void TCircularFrame::SetRotationAngle(Integer Value) {
    if (FRotationAngle == Value) return;
    FRotationAngle = Value;
    Repaint();
}

void TCircularFrame::SetTotalAngle(Integer Value) {
    if (FTotalAngle == Value) return;
    FTotalAngle = Value;
    Repaint();
}

void TCircularFrame::Draw(const TRect& ARect) {
    TCanvas3D* C = ParentCanvas();
    if (C == nullptr) return;
    TRect R = ARect;
    const Integer W = CalcWidth(R);
    // When the proportions add up to zero or less, or to something that is not a number, Sum falls
    // back to 100 and the proportions are used as they are. Example: the defaults 25 + 60 + 15
    // give 100 and stay unchanged; proportions of 1, 1 and 2 become 25, 25 and 50.
    Double Sum = InnerProportion + MiddleProportion + OuterProportion;
    if (!(Sum > 0)) Sum = 100;
    const struct {
        TFrameBrush* Brush;
        Double Proportion;
        Double Overlap;
    } Rings[] = {{FOuterBrush, OuterProportion * 100 / Sum, 7.5},
                 {FMiddleBrush, MiddleProportion * 100 / Sum, 7},
                 {FInnerBrush, InnerProportion * 100 / Sum, 1.5}};
    for (const auto& Ring : Rings) {
        // The canvas brush takes the ring's colour and style before anything is drawn, because the
        // middle and inner polygons below are drawn without AssignBrush and use these two
        // settings.
        C->Brush->SetColor(Ring.Brush->GetColor());
        C->Brush->SetStyle(Ring.Brush->GetStyle());
        const bool Clear = Ring.Brush->GetStyle() == bsClear;
        // A total angle of 360 or more gives a closed frame, drawn like the base frame's ring.
        if (FTotalAngle >= 360) {
            if (!Clear) {
                C->AssignBrush(Ring.Brush);
                C->Pen->SetStyle(psClear);
                if (FCircled)
                    C->Ellipse(R);
                else
                    C->Rectangle(R);
            }
        } else {
            const Double E = FCutOverlap ? Ring.Overlap : 0;
            const TPoint Centre{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
            TPointArray Points;
            Points.push_back(Centre);
            // Example: rotation 0, total angle 180 and overlap 7.5 give From -7.5 and To 187.5.
            // That is 1950 steps of 0.1 degree, so the arc has 1951 points between the two centre
            // points.
            const Double From = FRotationAngle - E, To = FRotationAngle + FTotalAngle + E;
            // The max with 0 keeps Steps from going negative when To is below From; the arc then
            // has a single point.
            const Integer Steps = std::max(0, static_cast<Integer>((To - From) / 0.1));
            for (Integer K = 0; K <= Steps; ++K)
                Points.push_back(C->PointFromCircle(R, From + K * 0.1, 0));
            Points.push_back(Centre);
            // Only the outer ring skips a clear brush, assigns the whole brush (gradient included)
            // and clears the pen. The inner rings are drawn with the colour and style set at the
            // top of the loop.
            if (&Ring == &Rings[0]) {
                if (!Clear) {
                    C->AssignBrush(Ring.Brush);
                    C->Pen->SetStyle(psClear);
                    C->Polygon(Points);
                }
            } else
                C->Polygon(Points);
        }
        // Each ring shrinks the rectangle by its own share of W, so the next ring starts inside
        // it. Example: W 15 with an outer share of 15 moves each edge by about 2.25 pixels.
        R.Left += RoundToPixel(0.01 * Ring.Proportion * W);
        R.Top += RoundToPixel(0.01 * Ring.Proportion * W);
        R.Right -= RoundToPixel(0.01 * Ring.Proportion * W);
        R.Bottom -= RoundToPixel(0.01 * Ring.Proportion * W);
    }
}

// The angles are copied directly, without a repaint. The base Assign then copies the ring settings
// and runs for any source.
void TCircularFrame::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TCircularFrame*>(Source)) {
        FRotationAngle = S->FRotationAngle;
        FTotalAngle = S->FTotalAngle;
    }
    TFramedBorder::Assign(Source);
}

void TCircularFrame::Publish(TPublisher<TCircularFrame>& P) {
    using T = TCircularFrame;
    P.Property("RotationAngle", &T::GetRotationAngle, &T::SetRotationAngle).Default(0);
    P.Property("TotalAngle", &T::GetTotalAngle, &T::SetTotalAngle).Default(360);
}

// The series pointer: construction, settings and the drawing of each style.
#include "chart/core/engine/Pointer.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/engine/AxisPanel.h"

#include <algorithm>

TSeriesPointer::TSeriesPointer(TChartSeries* ASeries) : FSeries(ASeries) {
    // Parented first, so that the brush and pen report their changes to the chart.
    if (ASeries != nullptr) SetParent(ASeries->GetParentChart());
    // The point's own colour until a colour is given.
    FBrush->SetColor(clDefault);
    // Both the emboss and the shadow report their changes through this object's CanvasChanged.
    const TNotifyEvent Changed =
        TNotifyEvent::Method<&TZelCustomShapeBrushPen::CanvasChanged>(this);
    FEmboss = new TZelEmboss(Changed);
    FEmboss->InitValues(false, FEmboss->GetColor(), 3);
    FShadow = new TZelShadow(Changed);
    FShadow->InitValues(false, FShadow->GetColor(), 3);
}

TSeriesPointer::~TSeriesPointer() {
    // The emboss and shadow are created in the constructor and deleted here.
    delete FEmboss;
    delete FShadow;
}

void TSeriesPointer::Assign(TPersistent* Source) {
    // Pointer settings come only from another pointer. Emboss and shadow are copied into the
    // objects this pointer already owns, and the base Assign then runs for every source.
    if (auto* S = dynamic_cast<TSeriesPointer*>(Source)) {
        FDark3D = S->FDark3D;
        FDepth = S->FDepth;
        FDraw3D = S->FDraw3D;
        FHorizSize = S->FHorizSize;
        FInflateMargins = S->FInflateMargins;
        FEmboss->Assign(S->FEmboss);
        FShadow->Assign(S->FShadow);
        FStyle = S->FStyle;
        FTransparency = S->FTransparency;
        FVertSize = S->FVertSize;
    }
    TZelCustomShapeBrushPen::Assign(Source);
}

// Shared by the plain setters: the field is set and a repaint is requested only when the value
// differs.
void TSeriesPointer::SetBool(bool& Field, bool Value) {
    if (Field == Value) return;
    Field = Value;
    Repaint();
}

void TSeriesPointer::SetInt(Integer& Field, Integer Value) {
    if (Field == Value) return;
    Field = Value;
    Repaint();
}

void TSeriesPointer::SetStyle(TSeriesPointerStyle Value) {
    if (FStyle == Value) return;
    FStyle = Value;
    Repaint();
}

void TSeriesPointer::SetTransparency(TZelTransparency Value) {
    if (FTransparency == Value) return;
    FTransparency = Value;
    Repaint();
}

void TSeriesPointer::SetHorizSize(Integer Value) {
    // A size below 1 is refused before the upper limit MaxSize is checked.
    if (Value < 1) throw ChartException(ZelMsg_CheckPointerSize);
    CheckValueLimit(Value, MaxSize, "HorizSize");
    SetInt(FHorizSize, Value);
}

void TSeriesPointer::SetVertSize(Integer Value) {
    if (Value < 1) throw ChartException(ZelMsg_CheckPointerSize);
    CheckValueLimit(Value, MaxSize, "VertSize");
    SetInt(FVertSize, Value);
}

void TSeriesPointer::SetSize(Integer Value) {
    // Both checks are the same, so a refused value throws at the horizontal step and leaves both
    // sizes unchanged.
    SetHorizSize(Value);
    SetVertSize(Value);
}

Integer TSeriesPointer::GetStartZ() const {
    if (FSeries == nullptr) return FixedZ;
    // A depth of 0 uses the series' own Z span. A non-zero depth centres a span of 2*Depth on
    // MiddleZ; for example, MiddleZ 50 with Depth 10 gives 40..60. Without a series, start, middle
    // and end are all FixedZ.
    return FDepth != 0 ? FSeries->MiddleZ - FDepth : FSeries->StartZ;
}

Integer TSeriesPointer::GetMiddleZ() const {
    return FSeries == nullptr ? FixedZ : FSeries->MiddleZ;
}

Integer TSeriesPointer::GetEndZ() const {
    if (FSeries == nullptr) return FixedZ;
    return FDepth != 0 ? FSeries->MiddleZ + FDepth : FSeries->EndZ;
}

void TSeriesPointer::CalcHorizMargins(Integer& LeftMargin, Integer& RightMargin) {
    if (!FVisible || !FInflateMargins) return;
    // Margins only grow, each to at least the size plus 1, so a larger margin set elsewhere is
    // kept.
    LeftMargin = std::max(LeftMargin, FHorizSize + 1);
    RightMargin = std::max(RightMargin, FHorizSize + 1);
}

void TSeriesPointer::CalcVerticalMargins(Integer& TopMargin, Integer& BottomMargin) {
    if (!FVisible || !FInflateMargins) return;
    TopMargin = std::max(TopMargin, FVertSize + 1);
    BottomMargin = std::max(BottomMargin, FVertSize + 1);
}

void TSeriesPointer::PrepareCanvas(TCanvas3D* ACanvas, TColor ColorValue) {
    // A pen colour of clDefault follows the point's colour.
    if (FPen->Visible()) {
        if (FPen->GetColor() == clDefault)
            ACanvas->AssignVisiblePenColor(FPen, ColorValue);
        else
            ACanvas->AssignVisiblePen(FPen);
    } else if (ACanvas->Pen->GetStyle() != psClear) {
        // A hidden pen clears the canvas pen, but only when it is not already clear.
        ACanvas->Pen->SetStyle(psClear);
    }
    TColor Fill = FBrush->GetColor();
    // A brush colour of clDefault fills solid brushes with the point's colour and other brush
    // styles with the brush's back colour.
    if (Fill == clDefault) Fill = FBrush->GetStyle() == bsSolid ? ColorValue : FBrush->GetBackColor();
    ACanvas->AssignBrush(FBrush, Fill, ColorValue);
}

void TSeriesPointer::Prepare() {
    if (FParentChart != nullptr && FParentChart->Canvas() != nullptr)
        PrepareCanvas(FParentChart->Canvas(), FBrush->GetColor());
}

void TSeriesPointer::Draw(const TPoint& P) {
    Draw(P.X, P.Y);
}

void TSeriesPointer::Draw(Integer X, Integer Y) {
    Draw(X, Y, FBrush->GetColor(), FStyle);
}

void TSeriesPointer::Draw(Integer X, Integer Y, TColor ColorValue, TSeriesPointerStyle AStyle) {
    // Without a chart or canvas, nothing is drawn.
    if (FParentChart == nullptr || FParentChart->Canvas() == nullptr) return;
    DrawPointer(FParentChart->Canvas(), FParentChart->View3D(), X, Y, FHorizSize, FVertSize,
                ColorValue, AStyle);
}

namespace {

// The hexagon's corners; h is half the vertical half size, toward zero.
void HexagonPoints(Integer X, Integer Y, Integer L, Integer T, Integer R, Integer B, Integer V,
                   TPoint (&P)[6]) {
    const Integer H = V / 2;
    P[0] = {X, T};
    P[1] = {R, Y - H};
    P[2] = {R, Y + H};
    P[3] = {X, B};
    P[4] = {L, Y + H};
    P[5] = {L, Y - H};
}

} // namespace

void TSeriesPointer::DrawPointer(TCanvas3D* ACanvas, bool Is3D, Integer PX, Integer PY,
                                 Integer HorizSize, Integer VertSize, TColor ColorValue,
                                 TSeriesPointerStyle AStyle) {
    // The box spans the size on each side of the point. With HorizSize 4 at PX 100, L is 96 and R
    // is 104, and the flat shapes then draw up to R+1 as an exclusive end, giving 9 pixels.
    const Integer L = PX - HorizSize, R = PX + HorizSize;
    const Integer T = PY - VertSize, B = PY + VertSize;
    const Integer Z0 = GetStartZ();
    const Integer Z1 = GetEndZ();
    // The solid cube and pyramid need both the 3D view and Draw3D.
    const bool Solid3D = Is3D && FDraw3D;

    // The brush colour is set first, so the effect loop below restores it after each shadow or
    // emboss.
    ACanvas->Brush->SetColor(ColorValue);

    // Shadow, then emboss, under the styles that have an outline to cast.
    for (TZelShadow* O : {static_cast<TZelShadow*>(FShadow), static_cast<TZelShadow*>(FEmboss)}) {
        // Hidden or zero-size effects are skipped, and only rectangles, circles and hexagons get
        // them.
        if (!O->Visible() || O->GetSize() == 0) continue;
        if (AStyle != psRectangle && AStyle != psCircle && AStyle != psHexagon) continue;
        // Brush colour, brush style and pen style are saved and put back after each effect, so the
        // marker draws with its own settings.
        const TColor OldColor = ACanvas->Brush->GetColor();
        const TBrushStyle OldBrush = ACanvas->Brush->GetStyle();
        const TPenStyle OldPen = ACanvas->Pen->GetStyle();
        // The shadow draws in screen pixels: on a 3D chart it gets the box as projected.
        const TRect Box = Is3D ? ACanvas->RectFromRectZ(TRect{L, T, R, B}, Z0) : TRect{L, T, R, B};
        if (AStyle == psRectangle) {
            O->Draw(ACanvas, Box, Z0);
        } else if (AStyle == psCircle) {
            O->DrawEllipse(ACanvas, Box, Z0);
        } else {
            TPoint P[6];
            HexagonPoints(PX, PY, L, T, R, B, VertSize, P);
            if (Is3D)
                for (TPoint& Q : P)
                    Q = ACanvas->Calculate3DPosition(Q, Z0);
            // As in the polygon calls below, the last argument is the index of the final corner, 5
            // for six points, not a count.
            O->Draw(ACanvas, P, 5);
        }
        ACanvas->Brush->SetColor(OldColor);
        ACanvas->Brush->SetStyle(OldBrush);
        ACanvas->Pen->SetStyle(OldPen);
    }

    TZelBlend* Blend = nullptr;
    if (FTransparency > 0) {
        // The blend area covers the box plus one pixel to the right and below. For an orthogonal
        // solid cube, it also grows right and up by the depth Z1-Z0, for example by 8 pixels each
        // for a depth of 8.
        TRect Area{L, T, R + 1, B + 1};
        if (AStyle == psRectangle && Solid3D && ACanvas->View3DOptions != nullptr &&
            ACanvas->View3DOptions->GetOrthogonal()) {
            Area.Right += Z1 - Z0;
            Area.Top -= Z1 - Z0;
        }
        Blend = ACanvas->BeginBlending(Is3D ? ACanvas->RectFromRectZ(Area, Z0) : Area,
                                       FTransparency);
    }

    // Gradients end in the point's colour. AutoRepaint is switched off while the end colours are
    // set and restored afterwards.
    if (!KeepGradientColor) {
        TCustomZelPanel* Panel = FParentChart;
        const bool Old = Panel != nullptr && Panel->AutoRepaint;
        if (Panel != nullptr) Panel->AutoRepaint = false;
        if (FBrush->HasGradient()) FBrush->GetGradient()->SetEndColor(ColorValue);
        if (ACanvas->HasGradient()) ACanvas->GetGradient()->SetEndColor(ColorValue);
        if (Panel != nullptr) Panel->AutoRepaint = Old;
    }

    const auto Poly = [&](std::initializer_list<TPoint> Points) {
        if (Is3D) {
            // The points are copied to a vector because PolygonWithZ takes an array and the last
            // index.
            const std::vector<TPoint> V(Points);
            ACanvas->PolygonWithZ(V.data(), static_cast<Integer>(V.size()) - 1, Z0);
        } else {
            ACanvas->Polygon(Points);
        }
    };
    const auto Cross = [&] {
        if (Is3D) {
            // Line ends are exclusive, so +1 makes the cross reach B and R.
            ACanvas->VertLine3D(PX, T, B + 1, Z0);
            ACanvas->HorizLine3D(L, R + 1, PY, Z0);
        } else {
            ACanvas->DoVertLine(PX, T, B + 1);
            ACanvas->DoHorizLine(L, R + 1, PY);
        }
    };
    const auto DiagCross = [&] {
        if (Is3D) {
            ACanvas->LineWithZ(L, T, R + 1, B + 1, Z0);
            ACanvas->LineWithZ(R, T, L - 1, B + 1, Z0);
        } else {
            ACanvas->Line(L, T, R + 1, B + 1);
            ACanvas->Line(R, T, L - 1, B + 1);
        }
    };

    switch (AStyle) {
    case psRectangle:
        // In 3D without Draw3D, the rectangle is drawn flat at the start depth.
        if (Solid3D)
            ACanvas->Cube(L, R, T, B, Z0, Z1, FDark3D);
        else if (Is3D)
            ACanvas->RectangleWithZ(TRect{L, T, R + 1, B + 1}, Z0);
        else
            ACanvas->Rectangle(L, T, R + 1, B + 1);
        break;
    case psCircle:
        if (Is3D)
            ACanvas->EllipseWithZ(L, T, R, B, Z0);
        else
            ACanvas->Ellipse(L, T, R, B);
        break;
    case psTriangle:
        // Triangles become pyramids only in solid 3D. The down triangle passes T and B swapped.
        if (Solid3D)
            ACanvas->Pyramid(true, L, T, R, B, Z0, Z1, FDark3D);
        else
            Poly({{L, B}, {R, B}, {PX, T}});
        break;
    case psDownTriangle:
        if (Solid3D)
            ACanvas->Pyramid(true, L, B, R, T, Z0, Z1, FDark3D);
        else
            Poly({{L, T}, {R, T}, {PX, B}});
        break;
    // Left and right triangles and the diamond are always flat polygons, even with Draw3D.
    case psLeftTriangle: Poly({{L, PY}, {R, B}, {R, T}}); break;
    case psRightTriangle: Poly({{R, PY}, {L, B}, {L, T}}); break;
    case psCross: Cross(); break;
    case psDiagCross: DiagCross(); break;
    case psStar:
        Cross();
        DiagCross();
        break;
    case psDiamond: Poly({{L, PY}, {PX, T}, {R, PY}, {PX, B}}); break;
    case psSmallDot:
        // The dot is one pixel at the middle depth, in the brush colour, which is ColorValue here.
        if (Is3D)
            ACanvas->SetPixel3D(PX, PY, GetMiddleZ(), ACanvas->Brush->GetColor());
        else
            ACanvas->SetPixel(PX, PY, ACanvas->Brush->GetColor());
        break;
    case psHexagon: {
        TPoint P[6];
        HexagonPoints(PX, PY, L, T, R, B, VertSize, P);
        if (Is3D)
            ACanvas->PolygonWithZ(P, 5, Z0);
        else
            ACanvas->Polygon(P, 5);
        break;
    }
    // These styles draw no shape, though blending is still begun and ended when transparency is
    // set.
    case psNothing:
    case psVisual: break;
    }

    // Blending is ended only when it was begun above.
    if (Blend != nullptr) ACanvas->EndBlending(Blend);
}

void ZelPointerDrawLegend(TSeriesPointer* Pointer, TColor Color, const TRect& Rect, bool DrawPen,
                          TSeriesPointerStyle Style) {
    TCustomZelPanel* Panel = Pointer->GetParentChart();
    if (Panel == nullptr || Panel->Canvas() == nullptr) return;
    TCanvas3D* C = Panel->Canvas();
    Pointer->PrepareCanvas(C, Color);
    // When the panel has a legend pen, its visibility replaces DrawPen.
    if (Panel->LegendPen != nullptr) {
        C->AssignVisiblePen(Panel->LegendPen);
        DrawPen = Panel->LegendPen->Visible();
    }
    // With a pen, the marker is capped at a third of the legend box; without one, at half plus
    // one. For example, a 12-pixel-wide box caps at 4 or 7, and HorizSize 4 gives 4 either way.
    // Legend markers are always drawn flat.
    const Integer W = DrawPen ? (Rect.Right - Rect.Left) / 3 : (Rect.Right - Rect.Left) / 2 + 1;
    const Integer H = DrawPen ? (Rect.Bottom - Rect.Top) / 3 : (Rect.Bottom - Rect.Top) / 2 + 1;
    Pointer->DrawPointer(C, false, (Rect.Left + Rect.Right) / 2, (Rect.Top + Rect.Bottom) / 2,
                         std::min(Pointer->GetHorizSize(), W), std::min(Pointer->GetVertSize(), H),
                         Color, Style);
}

void TSeriesPointer::Publish(TPublisher<TSeriesPointer>& P) {
    using T = TSeriesPointer;
    P.Property("Brush", &T::GetBrush, &T::SetBrush);
    P.Property("Dark3D", &T::GetDark3D, &T::SetDark3D).Default(true);
    P.Property("Depth", &T::GetDepth, &T::SetDepth).Default(0);
    P.Property("Draw3D", &T::GetDraw3D, &T::SetDraw3D).Default(true);
    P.Property("Emboss", &T::GetEmboss, &T::SetEmboss);
    // The gradient is stored only when the pointer has one.
    P.Property("Gradient", &T::GetGradient, &T::SetGradient).StoredBy<T>(&T::HasGradient);
    P.Property("HorizSize", &T::GetHorizSize, &T::SetHorizSize).Default(4);
    P.Property("InflateMargins", &T::GetInflateMargins, &T::SetInflateMargins).Default(true);
    P.Property("Pen", &T::GetPen, &T::SetPen);
    P.Property("Shadow", &T::GetShadow, &T::SetShadow);
    P.Property("Style", &T::GetStyle, &T::SetStyle).Default(psRectangle);
    P.Property("Transparency", &T::GetTransparency, &T::SetTransparency).Default(0);
    P.Property("VertSize", &T::GetVertSize, &T::SetVertSize).Default(4);
    P.Property("Visible", &T::GetVisible, &T::SetVisible).Default(true);
}

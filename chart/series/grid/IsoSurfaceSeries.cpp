// The iso-surface series: its settings, the preparation of a drawing, and one cell drawn as
// its colour bands with an optional outline.
#include "chart/series/grid/IsoSurfaceSeries.h"
#include "chart/series/grid/IsoSurfaceBands.h"
#include "chart/series/grid/SurfaceSides.h"
#include "chart/core/Chart.h"

#include <cmath>

// Draws the bands of the current cell on the series' chart canvas.
class TIsoSurfaceTarget : public TIsoBandTarget {
public:
    // Takes the canvas of the series' chart once, so a target needs a series with a parent chart;
    // DrawCell makes a new one for each cell it cuts.
    explicit TIsoSurfaceTarget(TIsoSurfaceSeries* ASeries)
        : S(ASeries), C(ASeries->ParentChart()->Canvas()) {}

    // A band coloured clNone leaves the canvas brush clear, and BandPolygon then skips that band's
    // polygon.
    void SetBand(Integer Band) override { S->SetBandBrush(S->FPalette[Band].Color); }

    Integer LevelHeight(Double Level) override {
        // With UseYPosition every level maps to the same pixel, so the bands and level lines lie
        // flat at YPosition; otherwise each level goes through the vertical axis.
        return S->FUseYPosition ? S->FYPositionPixel : S->FVertAxis->CalcYPosValue(Level);
    }

    void BandPolygon(const TPoint3D* Points, Integer Count) override {
        // The pen is clear while bands are drawn: a clear brush would draw nothing.
        if (C->Brush->GetStyle() == bsClear && C->Pen->GetStyle() == psClear) return;
        if (!S->FFlat) {
            // Polygon3D takes the index of the last point, as in the four-point Polygon3D(Cell, 3)
            // below, hence Count - 1.
            C->Polygon3D(Points, Count - 1);
            return;
        }
        // The buffer keeps its capacity from polygon to polygon and is only released at the end of
        // DrawAllValues.
        std::vector<TPoint>& P = S->FPoints2D;
        P.resize(Count);
        for (Integer I = 0; I < Count; ++I)
            P[I] = TPoint{Points[I].X, Points[I].Y};
        C->Polygon(P.data(), Count - 1);
    }

    void LevelLine(const TPoint3D& A, const TPoint3D& B) override {
        // A and B are equal for the first band of a walk, whose lower boundary is the start corner
        // alone, so no line is drawn there.
        if (!S->FBandPen->Visible() || A == B) return;
        C->AssignVisiblePen(S->FBandPen);
        if (S->FFlat) {
            C->MoveTo(A.X, A.Y);
            C->LineTo(B.X, B.Y);
        } else {
            C->MoveTo3D(A);
            C->LineTo3D(B);
        }
        // The pen is cleared again so that the band polygons drawn after this line get no outline.
        C->Pen->SetStyle(psClear);
    }

private:
    TIsoSurfaceSeries* S;
    TCanvas3D* C;
};

TIsoSurfaceSeries::TIsoSurfaceSeries(TComponent* AOwner) : TSurfaceSeries(AOwner) {
    FBandPen = CreateChartPen();
    FSides = new TSurfaceSides(this);
    SetUseColorRange(false);
    SetUsePalette(true);
    // The cells have no outline by default, so a visible pen is what a layout must store.
    if (!IsLoading()) GetPen()->SetVisible(false);
    // With DefaultVisible false, a layout stores the pen only when it is visible.
    GetPen()->DefaultVisible = false;
}

// The series owns the sides and the band pen it created in its constructor.
TIsoSurfaceSeries::~TIsoSurfaceSeries() {
    delete FSides;
    delete FBandPen;
}

// Only another iso-surface passes on its band pen, sides and Y position; any source still goes
// through the surface's Assign.
void TIsoSurfaceSeries::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TIsoSurfaceSeries*>(Source)) {
        SetBandPen(S->FBandPen);
        SetSides(S->FSides);
        FUseYPosition = S->FUseYPosition;
        FYPosition = S->FYPosition;
    }
    TSurfaceSeries::Assign(Source);
}

void TIsoSurfaceSeries::SetBandPen(TChartPen* Value) {
    FBandPen->Assign(Value);
}

bool TIsoSurfaceSeries::IsFlat() const {
    // A series without a chart counts as 3D here, but MaxYValue and MinYValue still use Z when
    // there is no chart.
    return FParentChart != nullptr && !FParentChart->GetView3D();
}

TChartValue TIsoSurfaceSeries::MaxYValue() {
    if (FParentChart == nullptr || IsFlat()) return FZValues->MaxValue();
    return TSurfaceSeries::MaxYValue();
}

TChartValue TIsoSurfaceSeries::MinYValue() {
    if (FParentChart == nullptr || IsFlat()) return FZValues->MinValue();
    return TSurfaceSeries::MinYValue();
}

void TIsoSurfaceSeries::PrepareCalcPos() {
    TSurfaceSeries::PrepareCalcPos();
    // In a flat map the vertical pixel of each point comes from its Z value, through a pointer
    // into the Z value list.
    if (IsFlat()) FYs = FZValues->Value.data();
}

void TIsoSurfaceSeries::PrepareForGallery(bool IsEnabled) {
    TSurfaceSeries::PrepareForGallery(IsEnabled);
    if (FParentChart != nullptr) FParentChart->GetAxes()->SetFastCalc(true);
    SetFastBrush(true);
    // Gallery previews draw no level lines between the bands.
    FBandPen->SetVisible(false);
}

// ---- Drawing -----------------------------------------------------------------------------------

void TIsoSurfaceSeries::RenewFastBrush() {
    TCanvas3D* C = FParentChart->Canvas();
    // The device handle is refreshed only while the fast brush is in use and the canvas accepts
    // it.
    if (FastBrushInUse && C->CheckFastBrush()) FFastDC = C->GetHandle();
}

void TIsoSurfaceSeries::SetBandBrush(TColor Color) {
    TCanvas3D* C = FParentChart->Canvas();
    if (Color == clNone) {
        C->Brush->SetStyle(bsClear);
        return;
    }
    // An image brush ignores the band colour, so every band shows the same image.
    if (FHasImage) {
        C->Brush->SetBitmap(GetBrush()->GetImage()->GetBitmap());
        return;
    }
    // A clear brush left by a clNone band gets the series' brush style back before it is coloured.
    if (C->Brush->GetStyle() == bsClear) {
        C->Brush->SetStyle(GetBrush()->GetStyle());
        RenewFastBrush();
    }
    SetBrushColor(Color);
}

void TIsoSurfaceSeries::DrawAllValues() {
    if (FParentChart == nullptr) return;
    TCanvas3D* C = FParentChart->Canvas();
    const bool FullRotation = C->GetSupportsFullRotation();
    // A canvas that rotates fully takes no device brush colours.
    const bool FastBrushOff = FullRotation && FFastBrush;
    if (FastBrushOff) FFastBrush = false;
    FHasImage = GetBrush()->HasImage();
    if (FUseColorRange) GeneratePalette();
    // Cells are blended only when some transparency is set and the canvas does not rotate fully.
    FBlendCells = FTransparency > 0 && !FullRotation;
    FFlat = IsFlat();
    if (VertAxisInUse() != nullptr) FYPositionPixel = VertAxisInUse()->CalcYPosValue(FYPosition);
    try {
        TSurfaceSeries::DrawAllValues();
    } catch (...) {
        if (FastBrushOff) FFastBrush = true;
        FPoints2D = {};
        throw;
    }
    if (FastBrushOff) FFastBrush = true;
    FPoints2D = {};
}

void TIsoSurfaceSeries::DrawCell(Integer X, Integer Z) {
    if (!FourGridIndex(X, Z)) return;
    TCanvas3D* C = FParentChart->Canvas();
    // Only the first corner's own colour decides; clDefault means the cell is cut into palette
    // bands.
    const TColor Own = InternalColor(CornerIndex[0]);
    if (Own != clDefault) {
        // A point with a colour of its own makes a plain one-colour cell.
        if (C->Brush->GetStyle() == bsClear) {
            C->Brush->SetStyle(GetBrush()->GetStyle());
            RenewFastBrush();
        }
        if (Own != clNone) SetBrushColor(Own);
        TSurfaceSeries::DrawCell(X, Z);
        return;
    }

    const TChartValues& Ys = YValues()->Value;
    TIsoCorner Corners[4];
    for (Integer I = 0; I < 4; ++I) {
        TIsoCorner& K = Corners[I];
        K.Value = Ys[CornerIndex[I]];
        K.Point.X = CellPoints[I].X;
        if (FFlat) {
            K.Point.Y = CellPoints[I].Y;
        } else {
            K.Point.Y = FUseYPosition ? FYPositionPixel : CellPoints[I].Y;
            K.Point.Z = CalcZPos(CornerIndex[I]);
        }
    }
    TIsoBands Bands(Corners, FPalette.data(), static_cast<Integer>(FPalette.size()), FFlat);
    // A cell above the whole palette draws nothing, not even its outline.
    if (Bands.FirstBand() < 0) return;

    // An outline is drawn after the bands, which themselves have none.
    const TPenStyle OldPenStyle = C->Pen->GetStyle();
    const bool Outline = OldPenStyle != psClear;
    // The bands are drawn with a clear pen; the old pen style is kept so the outline can be drawn
    // afterwards.
    if (Outline) {
        C->Pen->SetStyle(psClear);
        if (C->Brush->GetStyle() != GetBrush()->GetStyle()) {
            C->Brush->SetStyle(GetBrush()->GetStyle());
            RenewFastBrush();
        }
    }
    const bool Blend = FBlendCells && FBlend != nullptr;
    if (Blend) {
        TPoint P[4];
        for (Integer I = 0; I < 4; ++I)
            P[I] = FFlat ? TPoint{Corners[I].Point.X, Corners[I].Point.Y}
                         : C->Calculate3DPosition(Corners[I].Point);
        FBlend->SetRectangle(RectFromPolygon(P, 3, 4));
    }
    TIsoSurfaceTarget Target(this);
    Bands.Cut(Target);
    // The blend runs after all the bands of the cell have been drawn inside the rectangle set
    // above.
    if (Blend) FBlend->DoBlend(static_cast<int8_t>(FTransparency));
    if (Outline) {
        C->Brush->SetStyle(bsClear);
        if (C->Pen->GetStyle() != OldPenStyle) C->AssignVisiblePen(GetPen());
        // In 2D, or when the bands follow the heights, the surface's own DrawCell draws the
        // outline with the clear brush.
        if (FFlat || !FUseYPosition) {
            TSurfaceSeries::DrawCell(X, Z);
        } else {
            // The bands lie flat at YPosition: so does the cell's outline.
            const TPoint3D Cell[4] = {Corners[0].Point, Corners[1].Point, Corners[2].Point,
                                      Corners[3].Point};
            C->Polygon3D(Cell, 3);
        }
    }
}

void TIsoSurfaceSeries::Publish(TPublisher<TIsoSurfaceSeries>& P) {
    using T = TIsoSurfaceSeries;
    P.Property("BandPen", &T::GetBandPen, &T::SetBandPen);
    P.Property("Sides", &T::GetSides, &T::SetSides);
    // These defaults match what the constructor sets, so a new series stores neither of them.
    P.Property("UseColorRange", &T::GetUseColorRange, &T::SetUseColorRange).Default(false);
    P.Property("UsePalette", &T::GetUsePalette, &T::SetUsePalette).Default(true);
    P.Property("UseYPosition", &T::GetUseYPosition, &T::SetUseYPosition).Default(false);
    P.Property("YPosition", &T::GetYPosition, &T::SetYPosition);
}

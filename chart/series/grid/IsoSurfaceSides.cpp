// The side walls of the iso-surface: each wall piece cut into horizontal strips at the
// palette's values, coloured like the bands of the cells above them, with level lines.
#include "chart/series/grid/IsoSurfaceSeries.h"
#include "chart/series/grid/SurfaceSides.h"
#include "chart/core/Chart.h"

#include <algorithm>
#include <cmath>

bool TIsoSurfaceSeries::ShouldDrawSides() const {
    return TSurfaceSeries::ShouldDrawSides() || FSides->GetPen()->Visible();
}

void TIsoSurfaceSeries::SetSides(TSurfaceSides* Value) {
    FSides->Assign(Value);
}

void TIsoSurfaceSeries::DrawSidePortion(TPoint (&Points)[4], Integer Z0, Integer Z1) {
    TCanvas3D* C = FParentChart->Canvas();
    // Top and bottom of the first point, bottom and top of the second.
    TPoint3D Q[4] = {{Points[0].X, Points[0].Y, Z0},
                     {Points[1].X, Points[1].Y, Z0},
                     {Points[2].X, Points[2].Y, Z1},
                     {Points[3].X, Points[3].Y, Z1}};
    const Integer YMin = std::min(Q[0].Y, Q[3].Y), YMax = std::max(Q[0].Y, Q[3].Y);
    // Strips that reach the slanted top edge end on it: the corners at the lower top point
    // slide along the edge towards the higher one, in X and in depth.
    const bool SecondLower = Q[3].Y > Q[0].Y;
    const TPoint3D High = SecondLower ? Q[0] : Q[3];
    const TPoint3D Low = SecondLower ? Q[3] : Q[0];
    TPoint3D& TopLow = SecondLower ? Q[3] : Q[0];
    TPoint3D& BottomLow = SecondLower ? Q[2] : Q[1];
    auto Slide = [&](Integer Y) {
        const Double T = YMax == YMin ? 0.0 : Double(Y - YMin) / Double(YMax - YMin);
        TopLow.X = High.X + static_cast<Integer>(std::nearbyint((Low.X - High.X) * T));
        TopLow.Z = High.Z + static_cast<Integer>(std::nearbyint((Low.Z - High.Z) * T));
    };
    C->AssignBrush(FSideBrush);
    TChartHiddenPen* LinePen = FSides->GetPen();
    auto Strip = [&](const TGridPalette& Entry, bool Outline) {
        if (FSides->GetLevels() && C->Brush->GetStyle() != bsClear) {
            if (Entry.Color == clNone) return;
            C->Brush->SetColor(Entry.Color);
        }
        const TPenStyle Old = C->Pen->GetStyle();
        if (!Outline) C->Pen->SetStyle(psClear);
        C->Polygon3D(Q, 3);
        if (!Outline) C->Pen->SetStyle(Old);
    };
    // One pixel above a strip's bottom edge.
    auto LevelLine = [&] {
        if (!LinePen->Visible()) return;
        C->AssignVisiblePen(LinePen);
        C->MoveTo3D(Q[1].X, Q[1].Y - 1, Q[1].Z);
        C->LineTo3D(Q[2].X, Q[2].Y - 1, Q[2].Z);
        C->Pen->SetStyle(psClear);
    };
    Integer Bottom = Q[1].Y;
    for (const TGridPalette& Entry : FPalette) {
        Integer Y = FVertAxis->CalcYPosValue(Entry.UpToValue);
        if (Y >= Bottom) continue;
        Q[1].Y = Q[2].Y = Bottom;
        if (Y < YMax) {
            Y = std::max(Y, YMin);
            if (Bottom > YMax) {
                // The part below the lower top point first.
                Q[0].Y = Q[3].Y = YMax;
                Strip(Entry, false);
                LevelLine();
                Bottom = YMax;
                Q[1].Y = Q[2].Y = YMax;
            }
            Q[0].Y = Q[3].Y = Y;
            Slide(Y);
            Strip(Entry, false);
        } else {
            Q[0].Y = Q[3].Y = Y;
            Strip(Entry, true);
        }
        // Each strip's bottom edge gets its level line, the last strip's too.
        LevelLine();
        if (Y <= YMin) break;
        Bottom = Y;
        BottomLow.X = TopLow.X;
        BottomLow.Z = TopLow.Z;
    }
}

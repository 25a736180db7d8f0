// The colour grid's largest grids and its grid lines: a grid of the largest size keeps its
// cells through a drawing, and grid lines are drawn once per position with the same pixels
// as one line per column and row.
#include "tests/chart/series/ColorGridFixture.h"
#include "tests/chart/series/LineTestCanvas.h"

#include <cctype>
#include <cstring>
#include <functional>
#include <set>
#include <utility>

namespace {

// A colour grid that runs After at the end of its drawing, inside the chart's clipping.
class TAfterLinesGrid : public TColorGridSeries {
public:
    using TColorGridSeries::TColorGridSeries;
    void DrawAllValues() override {
        TColorGridSeries::DrawAllValues();
        if (After) After();
    }
    std::function<void()> After;
};

class ColorGridLines : public ColorGridFixture {
protected:
    // A fresh chart whose colour grid can draw more after its values.
    TAfterLinesGrid* NewAfterLinesChart() {
        NewChart();
        Chart->RemoveSeries(S);
        delete S;
        auto* G = new TAfterLinesGrid(Chart.get());
        Chart->AddSeries(G);
        G->GetMarks()->SetVisible(false);
        S = G;
        return G;
    }
    // The grid lines as a loop over every row and column draws them: one line each, in
    // order, with Pen. Run after the series' values, in place of the series' own lines.
    void DrawEveryGridLine(TChartPen* Pen) {
        TCanvas3D* C = Chart->Canvas();
        C->SetBackMode(cbmTransparent);
        C->AssignVisiblePen(Pen);
        TChartAxis* HAxis = S->HorizAxisInUse();
        TChartAxis* VAxis = S->VertAxisInUse();
        TChartAxis* Depth = Chart->GetDepthAxis();
        const Double H = S->GetCenteredPoints() ? 0.5 : 0;
        const bool Is3D = Chart->View3D();
        const TCanvas3DPlane DrawPlane = S->GetDrawPlane3D();
        Integer Plane = S->GetDrawPosition() + S->MiddleZ;
        if (DrawPlane == cpX)
            Plane = S->GetDrawPosition() + (HAxis->IStartPos() + HAxis->IEndPos()) / 2;
        else if (DrawPlane == cpY)
            Plane = S->GetDrawPosition() + (VAxis->IStartPos() + VAxis->IEndPos()) / 2;
        const Integer Z0 = Depth->CalcPosValue(S->MinZValue());
        const Integer Z1 = Depth->CalcPosValue(S->MaxZValue());
        const TRect P = S->GridRect;
        const Integer NX = S->GetNumXValues(), NZ = S->GetNumZValues();
        auto PointAt = [&](Integer X, Integer Z) {
            if (X < 0 || Z < 0 || X >= S->GridColumns() || Z >= S->GridRows()) return -1;
            return S->GridIndex(X, Z);
        };
        auto Or0 = [](Integer I) { return I == -1 ? 0 : I; };
        for (Integer R = 1; R <= NZ; R += std::max(1, S->GetZGridEvery())) {
            Integer I = PointAt(1, R);
            if (I == -1 && R <= NX) I = PointAt(R, R);
            const Double Z = S->GetZValue(Or0(I)) - H;
            const Integer Y = VAxis->CalcYPosValue(Z);
            if (!Is3D)
                C->DoHorizLine(P.Left, P.Right, Y);
            else if (DrawPlane == cpZ)
                C->HorizLine3D(P.Left, P.Right, Y, Plane);
            else if (DrawPlane == cpX)
                C->ZLine3D(Plane, Y, Z0, Z1);
            else
                C->HorizLine3D(P.Left, P.Right, Plane, Depth->CalcPosValue(Z));
        }
        for (Integer Col = 1; Col <= NX; Col += std::max(1, S->GetXGridEvery())) {
            Integer I = PointAt(Col, 1);
            if (I == -1 && Col <= NZ) I = PointAt(Col, Col);
            const Double X = S->XValues()->Value[Or0(I)] - H;
            const Integer XP = HAxis->CalcXPosValue(X);
            if (!Is3D)
                C->DoVertLine(XP, P.Top, P.Bottom);
            else if (DrawPlane == cpZ)
                C->VertLine3D(XP, P.Top, P.Bottom, Plane);
            else if (DrawPlane == cpX)
                C->VertLine3D(Plane, P.Top, P.Bottom, Depth->CalcPosValue(X));
            else
                C->ZLine3D(XP, Plane, Z0, Z1);
        }
    }
    std::vector<Byte> Pixels() {
        std::vector<Byte> Result;
        for (Integer Y = 0; Y < H; ++Y) {
            const Byte* Row = static_cast<const Byte*>(Bmp->ScanLine(Y));
            Result.insert(Result.end(), Row, Row + 3 * W);
        }
        return Result;
    }
    // Points spread over Span columns and Rows rows, few of them: most columns hold no
    // point in the first row, and their lines fall on the lines of other columns, in no
    // order (the diagonal's, the first point's).
    void SparseGrid(Integer Span, Integer Rows) {
        S->BeginUpdate();
        for (Integer K = 0; K < 40; ++K) {
            const Integer X = 1 + (K * 7919) % Span, Z = 1 + (K * 31) % Rows;
            S->AddXYZ(X, K, Z, String(), CellColor(X, Z));
        }
        for (Integer K = 1; K <= std::min(Span, Rows); K += 3)
            S->AddXYZ(K, 0, K, String(), CellColor(K, K));
        S->EndUpdate();
    }
};

// A grid of the largest size the counts allow, given by its corner points: a drawing keeps
// its size, every corner reads back, and a click on a corner's cell finds the corner.
TEST_F(ColorGridLines, LargestGridKeepsItsCellsThroughADrawing) {
    constexpr Integer N = 4096;
    const Integer Corners[4][2] = {{1, 1}, {N, 1}, {1, N}, {N, N}};
    for (Integer I = 0; I < 4; ++I)
        S->AddXYZ(Corners[I][0], I + 1, Corners[I][1], String(), CellColor(I + 1, 1));
    for (Integer I = 0; I < 4; ++I) {
        SCOPED_TRACE(I);
        // Zoomed on the corner, so that its cell is many pixels wide.
        const Double X = Corners[I][0], Z = Corners[I][1];
        Chart->GetBottomAxis()->SetMinMax(X - 2, X + 3);
        Chart->GetLeftAxis()->SetMinMax(Z - 2, Z + 3);
        Draw();
        ASSERT_EQ(S->GetNumXValues(), N);
        ASSERT_EQ(S->GetNumZValues(), N);
        const TPoint P = At(X + 0.5, Z + 0.5);
        EXPECT_EQ(S->Clicked(P.X, P.Y), I);
        EXPECT_EQ(Pixel(P.X, P.Y), CellColor(I + 1, 1));
        EXPECT_EQ(S->GetValue(Corners[I][0], Corners[I][1]), I + 1);
    }
    S->SetValue(N / 2, N / 2, 7);
    EXPECT_EQ(S->GetValue(N / 2, N / 2), 7);
}

// Two points 20,000 columns (rows) apart: the columns without a point take the first
// point's position, so that their lines fall on one pixel column. A position is drawn once.
TEST_F(ColorGridLines, GridLinesAreDrawnOncePerPosition) {
    auto* Rec = new TRecordingCanvas();
    Chart->SetInternalCanvas(Rec);
    // The lines of the series' drawing alone.
    std::vector<TRecordingCanvas::Line> Lines;
    S->BeforeDrawValues = [&](TObject*) { Rec->Clear(); };
    S->AfterDrawValues = [&](TObject*) { Lines = Rec->Lines; };
    S->GetPen()->SetVisible(true);
    for (bool Is3D : {false, true})
        for (bool Columns : {true, false}) {
            SCOPED_TRACE(std::string(Is3D ? "3D " : "2D ") + (Columns ? "columns" : "rows"));
            S->Clear();
            Chart->SetView3D(Is3D);
            S->AddXYZ(1, 1, 1);
            S->AddXYZ(Columns ? 20000 : 1, 2, Columns ? 1 : 20000);
            Draw();
            ASSERT_EQ(S->GetNumXValues() * S->GetNumZValues(), 20000);
            ASSERT_FALSE(Lines.empty());
            std::set<std::pair<std::pair<Integer, Integer>, std::pair<Integer, Integer>>> Seen;
            for (const auto& L : Lines)
                EXPECT_TRUE(Seen.insert({{L.A.X, L.A.Y}, {L.B.X, L.B.Y}}).second)
                    << "line drawn again: " << L.A.X << "," << L.A.Y << " " << L.B.X << ","
                    << L.B.Y;
            EXPECT_LE(Lines.size(), 6u);
        }
}

// The grid lines drawn once per position look exactly as one line per row and column: small
// and sparse grids, pens that paint and one that mixes, 2D and the planes of 3D views,
// inverted axes, lines every few columns, centred points.
TEST_F(ColorGridLines, SamePixelsAsOneLinePerColumnAndRow) {
    enum TGridKind { Full, WideColumns, TallRows };
    const struct {
        const char* Name;
        TGridKind Grid;
        std::function<void()> Set;
    } Cases[] = {
        {"full 2D", Full, [] {}},
        {"wide 2D", WideColumns, [] {}},
        {"tall 2D", TallRows, [] {}},
        {"wide, thick red pen", WideColumns,
         [&] {
             S->GetPen()->SetWidth(3);
             S->GetPen()->SetColor(clRed);
         }},
        {"wide, dotted pen", WideColumns, [&] { S->GetPen()->SetStyle(psDot); }},
        {"wide, small dots", WideColumns, [&] { S->GetPen()->SetSmallDots(true); }},
        {"wide, xor pen", WideColumns,
         [&] {
             S->GetPen()->SetMode(pmXor);
             S->GetPen()->SetColor(clRed);
         }},
        {"tall, not-xor pen", TallRows,
         [&] {
             S->GetPen()->SetMode(pmNotXor);
             S->GetPen()->SetColor(clBlue);
         }},
        {"wide, inverted axes", WideColumns,
         [&] {
             Chart->GetBottomAxis()->SetInverted(true);
             Chart->GetLeftAxis()->SetInverted(true);
         }},
        {"wide, every 3rd column and 2nd row, centred", WideColumns,
         [&] {
             S->SetXGridEvery(3);
             S->SetZGridEvery(2);
             S->SetCentered(true);
         }},
        {"full, 3D", Full, [&] { Chart->SetView3D(true); }},
        {"wide, 3D", WideColumns, [&] { Chart->SetView3D(true); }},
        {"tall, 3D inverted depth", TallRows,
         [&] {
             Chart->SetView3D(true);
             Chart->GetDepthAxis()->SetInverted(true);
         }},
        {"wide, 3D rotated", WideColumns,
         [&] {
             Chart->SetView3D(true);
             TView3DOptions* O = Chart->View3DOptions();
             O->SetOrthogonal(false);
             O->SetRotation(330);
             O->SetElevation(340);
             O->SetPerspective(30);
         }},
        {"wide, 3D plane X", WideColumns,
         [&] {
             Chart->SetView3D(true);
             Chart->View3DOptions()->SetOrthogonal(false);
             S->SetPlane3D(cpX);
         }},
        {"tall, 3D plane Y", TallRows,
         [&] {
             Chart->SetView3D(true);
             Chart->View3DOptions()->SetOrthogonal(false);
             S->SetPlane3D(cpY);
         }},
        // Zoomed in: most lines lie outside the plot and are left out; those that reach the
        // picture must all be there, beyond the plot too where the chart does not clip.
        {"wide, zoomed", WideColumns, [&] { Chart->GetBottomAxis()->SetMinMax(300, 330); }},
        {"wide, zoomed, not clipped, thick pen", WideColumns,
         [&] {
             Chart->SetClipPoints(false);
             S->GetPen()->SetWidth(4);
             Chart->GetBottomAxis()->SetMinMax(300, 330);
         }},
        {"tall, zoomed, inverted, not clipped", TallRows,
         [&] {
             Chart->SetClipPoints(false);
             Chart->GetLeftAxis()->SetInverted(true);
             Chart->GetLeftAxis()->SetMinMax(500, 520);
         }},
        {"wide, zoomed, 3D, not clipped", WideColumns,
         [&] {
             Chart->SetView3D(true);
             Chart->SetClipPoints(false);
             Chart->GetBottomAxis()->SetMinMax(300, 330);
         }},
        {"wide, zoomed, 3D rotated, not clipped", WideColumns,
         [&] {
             Chart->SetView3D(true);
             Chart->SetClipPoints(false);
             TView3DOptions* O = Chart->View3DOptions();
             O->SetOrthogonal(false);
             O->SetRotation(330);
             O->SetElevation(340);
             O->SetPerspective(30);
             Chart->GetBottomAxis()->SetMinMax(300, 330);
         }},
        {"wide, zoomed, 3D plane X, not clipped", WideColumns,
         [&] {
             Chart->SetView3D(true);
             Chart->SetClipPoints(false);
             Chart->View3DOptions()->SetOrthogonal(false);
             S->SetPlane3D(cpX);
             Chart->GetBottomAxis()->SetMinMax(300, 330);
         }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TAfterLinesGrid* G = NewAfterLinesChart();
        switch (C.Grid) {
        case Full: Grid(Values(1, 12), Values(1, 8)); break;
        case WideColumns: SparseGrid(800, 12); break;
        case TallRows: SparseGrid(12, 800); break;
        }
        S->GetPen()->SetVisible(true);
        C.Set();
        Draw();
        const std::vector<Byte> Drawn = Pixels();
        // The reference: the series without its own lines, then every line drawn.
        TChartPen Lines{TNotifyEvent()};
        Lines.Assign(S->GetPen());
        S->GetPen()->SetVisible(false);
        Draw();
        const std::vector<Byte> NoLines = Pixels();
        G->After = [&] { DrawEveryGridLine(&Lines); };
        Draw();
        const std::vector<Byte> Reference = Pixels();
        EXPECT_NE(Reference, NoLines) << "no grid line shows";
        size_t Differing = 0;
        for (size_t I = 0; I < Drawn.size(); I += 3)
            if (std::memcmp(&Drawn[I], &Reference[I], 3) != 0) {
                ++Differing;
            }
        EXPECT_EQ(Differing, 0u);
        std::string Name = std::string("lines_") + C.Name;
        for (char& Ch : Name)
            if (!std::isalnum(static_cast<unsigned char>(Ch))) Ch = '_';
        Save(Name);
    }
}

} // namespace

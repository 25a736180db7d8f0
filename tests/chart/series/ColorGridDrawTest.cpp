// Drawing the colour grid: the one picture of a regular grid and the rectangle it is
// stretched over, the visible columns of a zoomed axis, cell-by-cell drawing of irregular
// grids, grid lines and frame, see-through cells, transparency, the planes of a 3D chart,
// bad input, and pictures for a person to look at.
#include "tests/chart/series/ColorGridFixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

class ColorGridDraw : public ColorGridFixture {
protected:
    // Every pixel outside the chart rectangle as a drawing with no cells, lines or frame
    // leaves it: the grid draws nothing outside the chart.
    void ExpectNothingOutsideChart() {
        TChartBrush* B = S->GetBrush();
        const TBrushStyle OldStyle = B->GetStyle();
        const bool OldPen = S->GetPen()->Visible(), OldFrame = S->GetFrame()->Visible();
        B->SetStyle(bsClear);
        S->GetPen()->SetVisible(false);
        S->GetFrame()->SetVisible(false);
        Draw();
        TBitmap Reference;
        Reference.Assign(Bmp.get());
        B->SetStyle(OldStyle);
        S->GetPen()->SetVisible(OldPen);
        S->GetFrame()->SetVisible(OldFrame);
        Draw();
        const TRect R = Chart->ChartRect;
        Integer Differing = 0;
        for (Integer Y = 0; Y < H; ++Y) {
            const Byte* A = static_cast<const Byte*>(Reference.ScanLine(Y));
            const Byte* D = static_cast<const Byte*>(Bmp->ScanLine(Y));
            for (Integer X = 0; X < W; ++X) {
                if (X >= R.Left && X <= R.Right && Y >= R.Top && Y <= R.Bottom) continue;
                if (std::memcmp(A + 3 * X, D + 3 * X, 3) != 0) ++Differing;
            }
        }
        EXPECT_EQ(Differing, 0);
    }
    // The pixel in the middle of the cell whose lower corner is (X, Z).
    TColor CellPixel(Double X, Double Z, Double Size = 1) {
        const TPoint P = At(X + Size / 2, Z + Size / 2);
        return Pixel(P.X, P.Y);
    }
    // Room beside the grid where only the chart's background shows.
    void Widen(Double MaxX) {
        Chart->GetBottomAxis()->SetMinMax(Chart->GetBottomAxis()->GetMinimum(), MaxX);
        for (TChartAxis* A : {Chart->GetBottomAxis(), Chart->GetLeftAxis()})
            A->GetGrid()->SetVisible(false);
    }
};

TEST_F(ColorGridDraw, RegularGridIsOnePictureOverTheGrid) {
    const struct {
        const char* Name;
        Double X0, Z0;
        bool Centered;
        Double Left, Right, Bottom, Top;
    } Cases[] = {
        {"from zero", 0, 0, false, 0, 10, 0, 10},
        {"from zero centred", 0, 0, true, -0.5, 9.5, -0.5, 9.5},
        {"shifted", 5, 1, false, 5, 15, 1, 11},
        {"negative", -5, 0, false, -5, 5, 0, 10},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        S->Clear();
        S->SetCentered(C.Centered);
        Grid(Values(C.X0, C.X0 + 9), Values(C.Z0, C.Z0 + 9));
        Draw();
        EXPECT_TRUE(S->PictureDrawn);
        EXPECT_EQ(S->GetBitmap()->GetWidth(), 10);
        EXPECT_EQ(S->GetBitmap()->GetHeight(), 10);
        const TRect P = S->GridRect;
        EXPECT_EQ(P.Left, XPos(C.Left));
        EXPECT_EQ(P.Right, XPos(C.Right));
        EXPECT_EQ(P.Top, YPos(C.Bottom));
        EXPECT_EQ(P.Bottom, YPos(C.Top));
        // Each cell shows its own colour, the first row at the bottom.
        for (Integer Col : {1, 4, 10})
            for (Integer Row : {1, 7, 10})
                EXPECT_EQ(CellPixel(C.Left + Col - 1, C.Bottom + Row - 1), CellColor(Col, Row))
                    << Col << "," << Row;
    }
}

// Inverted axes turn the picture round with them.
TEST_F(ColorGridDraw, InvertedAxes) {
    for (bool FromZero : {true, false}) {
        for (TChartAxis* Axis : {Chart->GetBottomAxis(), Chart->GetLeftAxis()}) {
            SCOPED_TRACE(std::string(FromZero ? "from zero, " : "from one, ") +
                         (Axis == Chart->GetBottomAxis() ? "bottom" : "left"));
            S->Clear();
            const Double V0 = FromZero ? 0 : 1;
            Grid(Values(V0, V0 + 7), Values(V0, V0 + 5));
            Chart->GetBottomAxis()->SetInverted(false);
            Chart->GetLeftAxis()->SetInverted(false);
            Axis->SetInverted(true);
            Draw();
            EXPECT_TRUE(S->PictureDrawn);
            for (Integer Col : {1, 2, 8})
                for (Integer Row : {1, 6})
                    EXPECT_EQ(CellPixel(V0 + Col - 1, V0 + Row - 1), CellColor(Col, Row))
                        << Col << "," << Row;
        }
    }
}

TEST_F(ColorGridDraw, ZoomedAxisPicturesTheVisibleColumns) {
    Grid(Values(1, 10), Values(1, 10));
    Chart->GetBottomAxis()->SetMinMax(3, 7);
    Draw();
    EXPECT_EQ(S->VisibleCells.Left, 2);
    EXPECT_EQ(S->VisibleCells.Right, 7);
    EXPECT_EQ(S->GetBitmap()->GetWidth(), 6);
    EXPECT_EQ(S->GetBitmap()->GetHeight(), 10);
    EXPECT_EQ(S->GridRect.Left, XPos(2));
    EXPECT_EQ(S->GridRect.Right, XPos(8));
    EXPECT_EQ(CellPixel(5, 3), CellColor(5, 3));
    EXPECT_EQ(CellPixel(3, 9), CellColor(3, 9));
    ExpectNothingOutsideChart();
    // Scrolled past the grid: no column is visible and no picture is drawn.
    Chart->GetBottomAxis()->SetMinMax(20, 30);
    Draw();
    EXPECT_FALSE(S->PictureDrawn);
}

TEST_F(ColorGridDraw, GridLinesAndFrameSpanTheGrid) {
    Grid(Values(5, 14), Values(1, 10));
    S->GetPen()->SetVisible(true);
    S->GetPen()->SetColor(clBlack);
    S->SetXGridEvery(3);
    S->GetFrame()->SetVisible(true);
    S->GetFrame()->SetColor(clRed);
    Draw();
    Save("lines_frame");
    const Integer MidY = YPos(5.5);
    // Column lines at columns 1, 4, 7 and 10 (X 5, 8, 11, 14); none between.
    for (Double X : {8.0, 11.0, 14.0})
        EXPECT_EQ(Pixel(XPos(X), MidY), clBlack) << X;
    for (Double X : {6.0, 7.0, 9.0, 13.0})
        EXPECT_NE(Pixel(XPos(X), MidY), clBlack) << X;
    // Row lines at every row.
    for (Double Z : {2.0, 6.0, 10.0})
        EXPECT_EQ(Pixel(XPos(9.5), YPos(Z)), clBlack) << Z;
    // The frame runs round the grid's rectangle (the right edge one pixel in); its left and
    // lower edge lie under the axes.
    const TRect P = S->GridRect;
    EXPECT_EQ(Pixel(P.Right - 1, MidY), clRed);
    EXPECT_EQ(Pixel(XPos(9.5), P.Bottom), clRed);
}

TEST_F(ColorGridDraw, IrregularGridIsDrawnCellByCell) {
    S->SetIrregularGrid(true);
    const std::vector<Double> Xs{0, 1, 3, 6}, Zs{0, 2, 3, 7};
    Grid(Xs, Zs);
    Draw();
    EXPECT_FALSE(S->PictureDrawn);
    for (size_t C = 0; C + 1 < Xs.size(); ++C)
        for (size_t R = 0; R + 1 < Zs.size(); ++R) {
            const TPoint P = At((Xs[C] + Xs[C + 1]) / 2, (Zs[R] + Zs[R + 1]) / 2);
            EXPECT_EQ(Pixel(P.X, P.Y), CellColor(Integer(C) + 1, Integer(R) + 1)) << C << "," << R;
        }
    // In a 3D chart the cells stay in the front plane at the series' depth, whatever plane
    // is chosen.
    Chart->SetView3D(true);
    Chart->View3DOptions()->SetOrthogonal(true);
    S->SetPlane3D(cpX);
    Draw();
    EXPECT_FALSE(S->PictureDrawn);
    const TRect Cell = S->CellBounds(2, 2);
    const TPoint Centre = Chart->Canvas()->Calculate3DPosition(
        TPoint{(Cell.Left + Cell.Right) / 2, (Cell.Top + Cell.Bottom) / 2}, S->MiddleZ);
    EXPECT_EQ(Pixel(Centre.X, Centre.Y), CellColor(2, 2));
    Save("irregular_3d_plane_x");
}

// A canvas that cannot draw such pictures gets the cells of a regular grid one by one.
TEST_F(ColorGridDraw, CanvasWithoutPicturesDrawsCellByCell) {
    class TNoPictureCanvas : public TZelCanvas3D {
    public:
        bool GetIsNoBMPGrid() override { return true; }
    };
    Chart->SetInternalCanvas(new TNoPictureCanvas);
    Grid(Values(1, 10), Values(1, 8));
    Draw();
    EXPECT_FALSE(S->PictureDrawn);
    for (Integer Col : {1, 5, 10})
        for (Integer Row : {1, 8})
            EXPECT_EQ(CellPixel(Col, Row), CellColor(Col, Row)) << Col << "," << Row;
}

TEST_F(ColorGridDraw, CellWithoutColourIsSeeThrough) {
    for (bool Irregular : {false, true}) {
        SCOPED_TRACE(Irregular ? "cell by cell" : "picture");
        S->Clear();
        S->SetIrregularGrid(Irregular);
        Grid(Values(1, 10), Values(1, 10));
        Widen(20);
        S->SetValueColor(S->Count() / 2 + 4, clNone);  // X 5, Z 6
        Draw();
        EXPECT_EQ(S->PictureDrawn, !Irregular);
        const TColor Back = CellPixel(15, 5);
        EXPECT_EQ(CellPixel(5, 6), Back);
        EXPECT_EQ(CellPixel(6, 6), CellColor(6, 6));
    }
}

TEST_F(ColorGridDraw, TransparentGridMixesWithTheBackground) {
    Grid(Values(1, 10), Values(1, 10));
    Widen(20);
    S->SetTransparency(50);
    Draw();
    const TColor Back = CellPixel(15, 5), Own = CellColor(3, 4), Mixed = CellPixel(3, 4);
    EXPECT_NE(Mixed, Own);
    for (Integer Shift : {0, 8, 16}) {
        const Integer A = (Back >> Shift) & 0xFF, B = (Own >> Shift) & 0xFF;
        const Integer M = (Mixed >> Shift) & 0xFF;
        EXPECT_NEAR(M, (A + B) / 2, 2) << Shift;
    }
}

TEST_F(ColorGridDraw, SmoothedPicture) {
    // One column: drawn as it is, without resampling.
    Grid({1}, Values(1, 5));
    S->SetSmoothBitmap(true);
    Draw();
    EXPECT_TRUE(S->PictureDrawn);
    EXPECT_EQ(CellPixel(1, 3), CellColor(1, 3));
    // A larger grid is resampled to the rectangle's size: neighbouring cells blend.
    S->Clear();
    Grid(Values(1, 6), Values(1, 6));
    Draw();
    Save("smooth");
    EXPECT_TRUE(S->PictureDrawn);
    const TPoint Edge = At(3, 3.5);
    const TColor Left = CellColor(2, 3), Right = CellColor(3, 3);
    const TColor Mixed = Pixel(Edge.X, Edge.Y);
    EXPECT_NE(Mixed, Left);
    EXPECT_NE(Mixed, Right);
}

TEST_F(ColorGridDraw, PlanesOfA3DChart) {
    Grid(Values(1, 12), Values(1, 8));
    Chart->SetView3D(true);
    TView3DOptions* O = Chart->View3DOptions();
    O->SetOrthogonal(true);
    S->GetFrame()->SetVisible(true);
    Draw();
    // The front plane of an orthogonal view: one stretch at the series' depth.
    EXPECT_TRUE(S->PictureDrawn);
    const TPoint Centre = Chart->Canvas()->Calculate3DPosition(At(4.5, 2.5), S->MiddleZ);
    EXPECT_EQ(Pixel(Centre.X, Centre.Y), CellColor(4, 2));
    Save("3d_front");
    O->SetOrthogonal(false);
    O->SetRotation(330);
    O->SetElevation(340);
    O->SetPerspective(30);
    for (TCanvas3DPlane Plane : {cpZ, cpY, cpX}) {
        S->SetPlane3D(Plane);
        Draw();
        EXPECT_TRUE(S->PictureDrawn) << Plane;
        // The canvas paints such a picture pixel by pixel: never more pixels than it covers.
        EXPECT_LE(S->GetBitmap()->GetWidth(), 12);
        Save(std::string("3d_plane_") + (Plane == cpZ ? "z" : Plane == cpY ? "y" : "x"));
    }
}

TEST_F(ColorGridDraw, BadInputDrawsNothingOutsideTheChart) {
    const struct {
        const char* Name;
        std::function<void(TColorGridSeries*)> Fill;
    } Cases[] = {
        {"one cell", [](TColorGridSeries* G) { G->AddXYZ(3, 1, 4); }},
        {"no numbers",
         [](TColorGridSeries* G) {
             for (Integer I = 0; I < 16; ++I)
                 G->AddXYZ(I % 4, 1, I / 4);
             G->XValues()->Value[5] = NAN;
             G->ZValues()->Value[6] = INFINITY;
             G->YValues()->Value[7] = NAN;
         }},
        {"missing cells",
         [](TColorGridSeries* G) {
             for (Integer I = 0; I < 100; ++I)
                 if (I % 7 != 3) G->AddXYZ(I % 10, I, I / 10);
         }},
        {"irregular missing cells",
         [](TColorGridSeries* G) {
             G->SetIrregularGrid(true);
             for (Integer I = 0; I < 30; ++I)
                 if (I % 4 != 1) G->AddXYZ((I % 6) * (I % 6), I, I / 6 * 1.5);
         }},
        {"grid lines every 0 and -2",
         [](TColorGridSeries* G) {
             for (Integer I = 0; I < 25; ++I)
                 G->AddXYZ(I % 5, I, I / 5);
             G->SetXGridEvery(0);
             G->SetZGridEvery(-2);
         }},
        {"scrolled away",
         [this](TColorGridSeries* G) {
             for (Integer I = 0; I < 100; ++I)
                 G->AddXYZ(I % 10 + 1, I, I / 10 + 1);
             Chart->GetBottomAxis()->SetMinMax(20, 30);
         }},
        {"zoomed far in",
         [this](TColorGridSeries* G) {
             for (Integer I = 0; I < 100; ++I)
                 G->AddXYZ(I % 10, I, I / 10);
             G->SetSmoothBitmap(true);
             Chart->GetBottomAxis()->SetMinMax(4.1, 4.1001);
         }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        S->Clear();
        S->SetIrregularGrid(false);
        S->SetSmoothBitmap(false);
        S->GetPen()->SetVisible(true);
        S->GetFrame()->SetVisible(true);
        Chart->GetBottomAxis()->SetAutomatic(true);
        C.Fill(S);
        ExpectNothingOutsideChart();
    }
}

// A regular grid spanning more cells than the grid index holds is drawn from its points,
// sampled into a picture of bounded size.
TEST_F(ColorGridDraw, GridBeyondTheIndexIsSampled) {
    constexpr Integer N = 5000;
    for (Integer I = 0; I < N; ++I) {
        S->AddXYZ(I, 1, I, String(), clRed);           // the diagonal
        S->AddXYZ(I, 1, 0, String(), clBlue);          // the first row
    }
    Draw();
    EXPECT_EQ(S->GridColumns(), 1);  // the index gave up
    EXPECT_TRUE(S->PictureDrawn);
    TBitmap* Picture = S->GetBitmap();
    EXPECT_EQ(Picture->GetWidth(), TColorGridSeries::MaxPictureSide);
    EXPECT_EQ(Picture->GetHeight(), TColorGridSeries::MaxPictureSide);
    // Pixel (0, 0) is cell (1, 1): the diagonal's first point, drawn after the row's.
    const Byte* Row0 = static_cast<const Byte*>(Picture->ScanLine(0));
    EXPECT_EQ(RGB(Row0[2], Row0[1], Row0[0]), clBlue);
    const Byte* Row1 = static_cast<const Byte*>(Picture->ScanLine(1));
    EXPECT_EQ(RGB(Row1[5], Row1[4], Row1[3]), clRed);
    EXPECT_EQ(RGB(Row1[2], Row1[1], Row1[0]), clWhite);  // no point: see-through
    Save("sampled");
    ExpectNothingOutsideChart();
}

// The cell picture is kept between drawings of the same cells; a change of the values, of
// the colours or of the cells fills it again.
TEST_F(ColorGridDraw, KeptPictureFollowsValuesColoursAndCells) {
    // Coloured by value: no point has a colour of its own.
    auto AddColumn = [&](Integer X) {
        for (Integer Z = 1; Z <= 3; ++Z)
            S->AddXYZ(X, X * 10 + Z, Z);
    };
    for (Integer X = 1; X <= 4; ++X)
        AddColumn(X);
    auto PicturePixel = [&](Integer X, Integer Y) {
        const Byte* Row = static_cast<const Byte*>(S->GetBitmap()->ScanLine(Y));
        return static_cast<TColor>(RGB(Row[3 * X + 2], Row[3 * X + 1], Row[3 * X]));
    };
    // Each pixel of the picture shows the colour of its cell's value now.
    auto ExpectPictureOfValues = [&] {
        Draw();
        ASSERT_TRUE(S->PictureDrawn);
        for (Integer I = 0; I < S->Count(); ++I) {
            const Integer X = Integer(S->XValues()->Value[I]), Z = Integer(S->GetZValue(I));
            EXPECT_EQ(PicturePixel(X - 1, Z - 1), ColorToRGB(S->GetValueColor(I)))
                << "cell " << X << "," << Z;
        }
    };
    ExpectPictureOfValues();

    // Nothing changed: the picture is drawn as it was kept, a pixel changed in it stays.
    Byte* Row0 = static_cast<Byte*>(S->GetBitmap()->ScanLine(0));
    Row0[0] = 1, Row0[1] = 2, Row0[2] = 3;
    Draw();
    EXPECT_EQ(PicturePixel(0, 0), RGB(3, 2, 1));

    const struct {
        const char* Name;
        std::function<void()> Change;
    } Changes[] = {
        {"a value set", [&] { S->YValues()->SetValue(5, 100); }},
        {"a value written in place",
         [&] {
             S->YValues()->Value[2] = -50;
             S->YValues()->Modified = true;
         }},
        {"the start colour", [&] { S->SetStartColor(clRed); }},
        {"a mid colour", [&] { S->SetMidColor(clYellow); }},
        {"a palette",
         [&] {
             S->SetUseColorRange(false);
             S->SetUsePalette(true);
             S->ClearPalette();
             S->AddPalette(25, clRed);
             S->AddPalette(1000, clLime);
         }},
        {"a palette entry more", [&] { S->AddPalette(15, clBlue); }},
        {"a column more", [&] { AddColumn(5); }},
    };
    for (const auto& C : Changes) {
        SCOPED_TRACE(C.Name);
        C.Change();
        ExpectPictureOfValues();
    }
    EXPECT_EQ(S->GetBitmap()->GetWidth(), 5);
}

// Each kind of grid draws over a good part of the chart.
TEST_F(ColorGridDraw, Pictures) {
    auto Wave = [](TColorGridSeries* G, Integer N, Integer M, Double Step) {
        G->BeginUpdate();
        for (Integer Z = 0; Z < M; ++Z)
            for (Integer X = 0; X < N; ++X) {
                const Double XV = X * (Step == 1 ? 1 : Step + 0.02 * X * X);
                const Double ZV = Z * (Step == 1 ? 1 : Step + 0.05 * Z);
                G->AddXYZ(XV, std::sin(X * 0.3) * std::cos(Z * 0.4) + 0.02 * X, ZV);
            }
        G->EndUpdate();
    };
    const struct {
        const char* Name;
        std::function<void()> Set;
    } Cases[] = {
        {"regular", [&] { Wave(S, 40, 30, 1); }},
        {"regular_palette",
         [&] {
             Wave(S, 40, 30, 1);
             S->SetUsePalette(true);
             S->SetUseColorRange(false);
             S->SetPaletteStyle(psRainbow);
         }},
        {"irregular", [&] {
             S->SetIrregularGrid(true);
             Wave(S, 20, 15, 1.5);
         }},
        {"grid_lines", [&] {
             Wave(S, 20, 15, 1);
             S->GetPen()->SetVisible(true);
             S->SetXGridEvery(2);
             S->GetFrame()->SetVisible(true);
             S->GetFrame()->SetWidth(2);
         }},
        {"centred_smooth", [&] {
             Wave(S, 12, 9, 1);
             S->SetCentered(true);
             S->SetSmoothBitmap(true);
         }},
        {"transparent", [&] {
             Wave(S, 20, 15, 1);
             S->SetTransparency(60);
         }},
        {"3d_orthogonal", [&] {
             Wave(S, 30, 20, 1);
             Chart->SetView3D(true);
             Chart->View3DOptions()->SetOrthogonal(true);
             S->GetFrame()->SetVisible(true);
         }},
        {"3d_floor", [&] {
             Wave(S, 30, 20, 1);
             Chart->SetView3D(true);
             Chart->SetChart3DPercent(60);
             TView3DOptions* O = Chart->View3DOptions();
             O->SetOrthogonal(false);
             O->SetRotation(335);
             O->SetElevation(340);
             O->SetPerspective(20);
             S->SetPlane3D(cpY);
             S->GetPen()->SetVisible(true);
             S->GetFrame()->SetVisible(true);
         }},
        {"from_bitmap", [&] {
             TBitmap Source;
             Source.SetPixelFormat(pf24bit);
             Source.SetSize(48, 32);
             TCanvas* Cv = Source.GetCanvas();
             for (Integer Y = 0; Y < 32; ++Y)
                 for (Integer X = 0; X < 48; ++X)
                     Cv->SetPixel(X, Y, RGB(X * 5, 255 - Y * 7, 90));
             Cv->GetBrush()->SetColor(clYellow);
             Cv->Ellipse(8, 4, 28, 24);
             S->SetBitmap(&Source);
         }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        NewChart();
        C.Set();
        Draw();
        Save(C.Name);
        // The grid covers a good part of the chart.
        const std::vector<int> Drawn = PixelColors(Bmp.get());
        S->SetActive(false);
        Draw();
        EXPECT_GT(DifferentPixels(PixelColors(Bmp.get()), Drawn), W * H / 10);
    }
}

} // namespace

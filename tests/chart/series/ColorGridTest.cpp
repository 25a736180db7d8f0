// The colour grid series: value ranges of regular and irregular grids, cell rectangles,
// clicked cells at known pixels, loading a bitmap as data, settings and gallery.
#include "tests/chart/series/ColorGridFixture.h"

#include <cmath>

namespace {

class ColorGrid : public ColorGridFixture {};

TEST_F(ColorGrid, ValueRangesAreTheCellEdges) {
    const struct {
        const char* Name;
        std::vector<Double> Xs, Zs;
        bool Irregular, Centered;
        Double MinX, MaxX, MinZ, MaxZ;
        bool UniformX;
        Double XStep;
    } Cases[] = {
        {"regular", Values(1, 10), Values(1, 10), false, false, 1, 11, 1, 11, false, -1},
        {"regular centred", Values(1, 10), Values(1, 10), false, true, 0.5, 10.5, 0.5, 10.5,
         false, -1},
        {"uniform row", {0, 2, 4, 6}, {0}, true, false, 0, 8, 0, 1, true, 2},
        {"uneven row", {0, 2, 5, 6}, {0}, true, false, 0, 6, 0, 1, false, -1},
        // The one value serves as the step.
        {"one column", {3}, {0, 1}, true, false, 3, 6, 0, 2, false, -1},
        // With two columns the one gap is the step.
        {"two columns", {0, 3}, {0}, true, false, 0, 6, 0, 1, true, 3},
        // Centred irregular cells run from half a unit before each value.
        {"uniform row centred", {0, 2, 4, 6}, {0}, true, true, -0.5, 7.5, -0.5, 0.5, true, 2},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        S->Clear();
        S->SetIrregularGrid(C.Irregular);
        S->SetCentered(C.Centered);
        S->UniformXSteps = false;
        S->XStep = -1;
        Grid(C.Xs, C.Zs);
        S->FillGridIndex();
        EXPECT_DOUBLE_EQ(S->MinXValue(), C.MinX);
        EXPECT_DOUBLE_EQ(S->MaxXValue(), C.MaxX);
        EXPECT_EQ(S->UniformXSteps, C.UniformX);
        EXPECT_DOUBLE_EQ(S->XStep, C.XStep);
        EXPECT_DOUBLE_EQ(S->MinZValue(), C.MinZ);
        EXPECT_DOUBLE_EQ(S->MaxZValue(), C.MaxZ);
        // The vertical axis scales on the Z values.
        EXPECT_DOUBLE_EQ(S->MinYValue(), S->MinZValue());
        EXPECT_DOUBLE_EQ(S->MaxYValue(), S->MaxZValue());
    }
}

// The last row's room is the row step whichever way the points are stored.
TEST_F(ColorGrid, IrregularRowStepInEitherStorageOrder) {
    for (bool ByColumns : {false, true}) {
        SCOPED_TRACE(ByColumns ? "column by column" : "row by row");
        S->Clear();
        S->SetIrregularGrid(true);
        const std::vector<Double> Xs{0, 1, 2, 3}, Zs{0, 5, 10};
        if (ByColumns) {
            for (Double X : Xs)
                for (Double Z : Zs)
                    S->AddXYZ(X, 1, Z);
        } else {
            Grid(Xs, Zs);
        }
        S->FillGridIndex();
        EXPECT_DOUBLE_EQ(S->MaxZValue(), 15);
        EXPECT_DOUBLE_EQ(S->MaxXValue(), 4);
        EXPECT_TRUE(S->UniformZSteps);
        EXPECT_DOUBLE_EQ(S->ZStep, 5);
    }
}

TEST_F(ColorGrid, CellRectanglesOfRegularGrids) {
    for (bool Centered : {false, true}) {
        SCOPED_TRACE(Centered ? "centred" : "not centred");
        S->Clear();
        S->SetCentered(Centered);
        Grid(Values(1, 10), Values(1, 10));
        Draw();
        const Double H = Centered ? 0.5 : 0;
        const TRect A = S->CellBounds(4, 2);
        EXPECT_EQ(A.Left, XPos(4 - H));
        EXPECT_EQ(A.Right, XPos(5 - H));
        EXPECT_EQ(A.Top, YPos(2 - H));
        EXPECT_EQ(A.Bottom, YPos(3 - H));
        // Not re-oriented: the upper edge has the smaller pixel.
        EXPECT_LT(A.Bottom, A.Top);
        // The last column and row are as wide as the ones before (a pixel more when centred).
        const TRect Last = S->CellBounds(10, 10), Before = S->CellBounds(9, 9);
        EXPECT_EQ(Last.Right - Last.Left, Before.Right - Before.Left + (Centered ? 1 : 0));
        EXPECT_EQ(Last.Bottom - Last.Top, Before.Bottom - Before.Top);
        // The cell of a point is found from its rounded values.
        EXPECT_EQ(S->CellBounds(S->GridIndex(4, 2)).Left, A.Left);
    }
    // A single column spans from its value to its value + 1.
    S->Clear();
    S->SetCentered(false);
    Grid({3}, Values(1, 4));
    Draw();
    const TRect One = S->CellBounds(1, 2);
    EXPECT_EQ(One.Left, XPos(3));
    EXPECT_EQ(One.Right, XPos(4));
}

TEST_F(ColorGrid, CellRectanglesOfIrregularGrids) {
    S->SetIrregularGrid(true);
    Grid({0, 1, 3, 6}, {0, 2, 3});
    Draw();
    const TRect Second = S->CellBounds(2, 1);
    EXPECT_EQ(Second.Left, XPos(1));
    EXPECT_EQ(Second.Right, XPos(3));
    EXPECT_EQ(Second.Top, YPos(0));
    EXPECT_EQ(Second.Bottom, YPos(2));
    const TRect Last = S->CellBounds(4, 3);
    EXPECT_EQ(Last.Left, XPos(6));
    EXPECT_EQ(Last.Right, XPos(6) + (XPos(6) - XPos(3)));
    EXPECT_EQ(Last.Bottom, YPos(3) + (YPos(3) - YPos(2)));
    // Cells the grid does not hold have no rectangle.
    for (const TPoint& P : {TPoint{0, 0}, TPoint{5, 1}, TPoint{1, 4}, TPoint{-3, 2}})
        EXPECT_EQ(S->CellBounds(P.X, P.Y), (TRect{0, 0, 0, 0})) << P.X << "," << P.Y;
}

// A cell whose neighbour has no point still gets a rectangle of its own.
TEST_F(ColorGrid, CellNextToAMissingCell) {
    S->SetIrregularGrid(true);
    Grid({0, 1, 3}, {0, 2});
    S->Delete(S->Count() - 1);  // the last cell of the top row
    Draw();
    const TRect R = S->CellBounds(2, 2);
    EXPECT_EQ(R.Left, XPos(1));
    EXPECT_EQ(R.Right, XPos(1) + (XPos(1) - XPos(0)));
}

TEST_F(ColorGrid, ClickedCellAtKnownPixels) {
    for (bool Centered : {false, true}) {
        SCOPED_TRACE(Centered ? "centred" : "not centred");
        S->Clear();
        S->SetCentered(Centered);
        Grid(Values(1, 10), Values(1, 10));
        Draw();
        const TPoint P = At(4.7, 2.2);
        const Integer I = S->Clicked(P.X, P.Y);
        ASSERT_NE(I, -1);
        EXPECT_EQ(S->XValues()->Value[I], Centered ? 5 : 4);
        EXPECT_EQ(S->ZValues()->Value[I], 2);
        // Beyond the grid nothing is hit.
        EXPECT_EQ(S->Clicked(XPos(0.2), YPos(3)), -1);
        EXPECT_EQ(S->Clicked(XPos(5), YPos(11.9)), -1);
    }
}

TEST_F(ColorGrid, ClickedCellOfIrregularGrids) {
    S->SetIrregularGrid(true);
    // Uneven columns: the grid is searched.
    Grid({0, 1, 3, 6}, {0, 2, 4});
    Draw();
    ASSERT_FALSE(S->UniformXSteps);
    auto Hit = [&](Double X, Double Z) {
        const TPoint P = At(X, Z);
        return S->Clicked(P.X, P.Y);
    };
    const Integer I = Hit(2, 1);
    ASSERT_NE(I, -1);
    EXPECT_EQ(S->XValues()->Value[I], 1);
    EXPECT_EQ(S->ZValues()->Value[I], 0);
    EXPECT_EQ(Hit(-0.4, 1), -1);   // left of the first column
    EXPECT_EQ(Hit(2, -0.4), -1);   // below the lowest row
    // The last column has no known width: only uniform steps give it one.
    EXPECT_EQ(Hit(6.5, 1), -1);
    // The rows have a uniform step (2): the last row is hit within it.
    ASSERT_TRUE(S->UniformZSteps);
    const Integer Top = Hit(2, 5.5);
    ASSERT_NE(Top, -1);
    EXPECT_EQ(S->ZValues()->Value[Top], 4);

    // Stored column by column, the same cells are found.
    S->Clear();
    for (Double X : {0.0, 1.0, 3.0, 6.0})
        for (Double Z : {0.0, 2.0, 4.0})
            S->AddXYZ(X, 1, Z);
    Draw();
    const Integer J = Hit(4, 3);
    ASSERT_NE(J, -1);
    EXPECT_EQ(S->XValues()->Value[J], 3);
    EXPECT_EQ(S->ZValues()->Value[J], 2);
}

TEST_F(ColorGrid, ClickWithoutPointsOrChart) {
    EXPECT_EQ(S->Clicked(100, 100), -1);
    TColorGridSeries Alone(nullptr);
    Alone.AddXYZ(1, 1, 1);
    EXPECT_EQ(Alone.Clicked(1, 1), -1);
    EXPECT_EQ(Alone.CellBounds(1, 1), (TRect{0, 0, 0, 0}));
}

TEST_F(ColorGrid, MarksSitAtTheCellCentres) {
    Grid(Values(1, 4), Values(1, 3));
    S->GetMarks()->SetVisible(true);
    Draw();
    TSeriesMarkPosition Position;
    Position.Width = 20;
    Position.Height = 10;
    S->DrawMark(S->GridIndex(2, 3), "x", &Position);
    EXPECT_EQ(Position.LeftTop.X, XPos(2.5) - 10);
    EXPECT_EQ(Position.LeftTop.Y, YPos(3.5) - 5);
}

TEST_F(ColorGrid, LoadsABitmapOnePointPerPixel) {
    TBitmap Source;
    Source.SetPixelFormat(pf24bit);
    Source.SetSize(3, 2);
    for (Integer X = 0; X < 3; ++X)
        for (Integer Z = 0; Z < 2; ++Z)
            Source.GetCanvas()->SetPixel(X, Z, RGB(10 + 40 * X, 100 + 50 * Z, 7));
    S->SetBitmap(&Source);
    ASSERT_EQ(S->Count(), 6);
    EXPECT_EQ(S->GetNumXValues(), 3);
    EXPECT_EQ(S->GetNumZValues(), 2);
    EXPECT_TRUE(S->GetCenteredPoints());
    const Double Expected[6][2] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}};
    for (Integer I = 0; I < 6; ++I) {
        EXPECT_EQ(S->XValues()->Value[I], Expected[I][0]) << I;
        EXPECT_EQ(S->ZValues()->Value[I], Expected[I][1]) << I;
        const TColor C = RGB(10 + 40 * (I / 2), 100 + 50 * (I % 2), 7);
        EXPECT_EQ(S->GetValueColor(I), C) << I;
        EXPECT_EQ(S->YValues()->Value[I], Double(C)) << I;
    }
}

TEST_F(ColorGrid, LoadsEmptyAndLargeBitmaps) {
    Grid(Values(1, 3), Values(1, 3));
    TBitmap Empty;
    S->SetBitmap(&Empty);
    EXPECT_EQ(S->Count(), 0);
    S->SetBitmap(nullptr);
    EXPECT_EQ(S->Count(), 0);
    Draw();
    EXPECT_FALSE(S->PictureDrawn);

    TBitmap Large;
    Large.SetPixelFormat(pf24bit);
    Large.SetSize(1200, 500);
    Large.GetCanvas()->GetBrush()->SetColor(clRed);
    Large.GetCanvas()->FillRect(TRect{0, 0, 600, 500});
    S->SetBitmap(&Large);
    EXPECT_EQ(S->Count(), 1200 * 500);
    S->GetPen()->SetVisible(false);  // a line between every two pixels hides the cells
    Draw();
    EXPECT_TRUE(S->PictureDrawn);
    EXPECT_EQ(S->GetBitmap()->GetWidth(), 1200);
    EXPECT_EQ(S->GetBitmap()->GetHeight(), 500);
    const TRect R = Chart->ChartRect;
    EXPECT_EQ(Pixel(R.Left + 5, (R.Top + R.Bottom) / 2), clRed);
}

TEST_F(ColorGrid, AssignCopiesTheLookButNotTheGridSteps) {
    TColorGridSeries Other(nullptr);
    Other.SetCentered(true);
    Other.SetSmoothBitmap(true);
    Other.GetFrame()->SetVisible(true);
    Other.GetFrame()->SetColor(clRed);
    Other.SetPlane3D(cpY);
    Other.SetPosition(7);
    Other.SetTransparency(30);
    Other.SetXGridEvery(4);
    S->Assign(&Other);
    EXPECT_TRUE(S->GetCenteredPoints());
    EXPECT_TRUE(S->GetSmoothBitmap());
    EXPECT_TRUE(S->GetFrame()->Visible());
    EXPECT_EQ(S->GetFrame()->GetColor(), clRed);
    EXPECT_EQ(S->GetDrawPlane3D(), cpY);
    EXPECT_EQ(S->GetDrawPosition(), 7);
    EXPECT_EQ(S->GetTransparency(), 30);
    EXPECT_EQ(S->GetXGridEvery(), 1);
    // Transparency is a percentage.
    S->SetTransparency(250);
    EXPECT_EQ(S->GetTransparency(), 100);
}

TEST_F(ColorGrid, Gallery) {
    std::vector<String> Names;
    S->CreateSubGallery([&](const String& Name) { Names.push_back(Name); });
    ASSERT_GE(Names.size(), 3u);
    EXPECT_EQ(std::vector<String>(Names.end() - 3, Names.end()),
              (std::vector<String>{"No Grid", "Bottom Axis", "Left Axis"}));
    const Integer First = static_cast<Integer>(Names.size()) - 3;
    EXPECT_EQ(First, 2);
    S->SetSubGallery(S, 2);
    EXPECT_FALSE(S->GetPen()->Visible());
    S->SetSubGallery(S, 3);
    EXPECT_EQ(S->GetDrawPlane3D(), cpY);
    S->SetSubGallery(S, 4);
    EXPECT_EQ(S->GetDrawPlane3D(), cpX);
    S->PrepareForGallery(true);
    EXPECT_EQ(S->Count(), 32);
    EXPECT_EQ(S->GetNumXValues(), 8);
    EXPECT_EQ(S->GetNumZValues(), 4);
    S->GalleryChanged3D(false);
    EXPECT_FALSE(Chart->View3D());
    EXPECT_TRUE(Chart->GetClipPoints());
    EXPECT_EQ(S->GetEditorClass(), "TColorGridEditor");
}

} // namespace

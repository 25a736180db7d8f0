// The geometric filters: where pixels go, the sizes bitmaps take and the pixels they keep.
#include "tests/chart/canvas/filters/FilterTestSupport.h"

namespace {

// Each case gives the bitmap size, the region and where every pixel must have come from. The check
// runs over the whole bitmap, so pixels outside a region must stay put.
TEST(GeometricFilters, FlipAndReverse) {
    struct Case {
        TClass Class;
        int W, H;
        TRect Region; // as a filter region: (0, 0, 0, 0) is the whole bitmap
        // Where the pixel now at (X, Y) came from.
        std::function<std::pair<int, int>(int X, int Y)> From;
    };
    const Case Cases[] = {
        {TFlipFilter::StaticClass(),
         3,
         2,
         {},
         [](int X, int Y) {
             // Two rows swap places: row 0 comes from row 1.
             return std::pair{X, 1 - Y};
         }},
        {TFlipFilter::StaticClass(),
         3,
         3,
         {},
         [](int X, int Y) {
             // With an odd count of rows, the middle row 1 comes from itself.
             return std::pair{X, 2 - Y};
         }},
        // Rows 10 to 20: 10 and 20 change places, 15 stays.
        {TFlipFilter::StaticClass(), 2, 25, Rect(0, 10, 0, 20),
         [](int X, int Y) {
             // Within rows 10 to 20, row Y comes from 30 - Y, so 10 and 20 swap places and 15 maps
             // to itself.
             return std::pair{X, Y >= 10 && Y <= 20 ? 30 - Y : Y};
         }},
        {TReverseFilter::StaticClass(),
         3,
         2,
         {},
         [](int X, int Y) {
             return std::pair{2 - X, Y};
         }},
        {TReverseFilter::StaticClass(),
         4,
         2,
         {},
         [](int X, int Y) {
             // With an even count of columns, every column moves: 0 comes from 3, and 1 comes from
             // 2.
             return std::pair{3 - X, Y};
         }},
        // Columns 1 to 3 of 6 (Left 1, Width 2: the right edge is included).
        {TReverseFilter::StaticClass(), 6, 2, Rect(1, 0, 3, 0),
         [](int X, int Y) {
             // Within columns 1 to 3, X comes from 4 - X. Columns 0, 4 and 5 stay.
             return std::pair{X >= 1 && X <= 3 ? 4 - X : X, Y};
         }},
    };
    for (const Case& C : Cases) {
        auto B = MakeBitmap(C.W, C.H, Pattern);
        std::unique_ptr<TObject> Obj(CreateInstance(C.Class, nullptr));
        auto* F = static_cast<TZelFilter*>(Obj.get());
        // An empty rectangle gives a region of zero sizes, which covers the whole bitmap.
        F->GetRegion()->SetRectangle(C.Region);
        F->Apply(B.get());
        for (int Y = 0; Y < C.H; ++Y)
            for (int X = 0; X < C.W; ++X) {
                auto [SX, SY] = C.From(X, Y);
                EXPECT_EQ(PixelAt(B.get(), X, Y), Pattern(SX, SY))
                    << C.Class->Name << " " << X << "," << Y;
            }
    }
}

// The 4 x 3 source is turned in place. Quarter turns swap the width and height; half and whole
// turns keep them.
TEST(GeometricFilters, RotateByQuartersAndHalf) {
    struct Case {
        double Angle;
        // The angle reported after Apply, reduced into one turn: 450 gives 90 and 720 gives 0.
        double AngleAfter;
        std::function<std::pair<int, int>(int X, int Y)> Dest; // where source (X, Y) goes
        int W, H;                                              // size afterwards
    };
    const Case Cases[] = {
        {90, 90,
         [](int X, int Y) {
             // A 90-degree turn sends (X, Y) to (2 - Y, X). For example, the corner (0, 0) ends at
             // (2, 0) of the new 3 x 4 bitmap.
             return std::pair{2 - Y, X};
         },
         3, 4},
        {450, 90,
         [](int X, int Y) {
             return std::pair{2 - Y, X};
         },
         3, 4},
        {270, 270,
         [](int X, int Y) {
             // At 270 degrees, (X, Y) goes to (Y, 3 - X), so (0, 0) ends at (0, 3).
             return std::pair{Y, 3 - X};
         },
         3, 4},
        {180, 180,
         [](int X, int Y) {
             return std::pair{3 - X, 2 - Y};
         },
         4, 3},
        {720, 0,
         [](int X, int Y) {
             return std::pair{X, Y};
         },
         4, 3},
    };
    for (const Case& C : Cases) {
        auto B = MakeBitmap(4, 3, Pattern);
        TRotateFilter F(nullptr);
        F.SetAngle(C.Angle);
        F.Apply(B.get());
        EXPECT_EQ(F.GetAngle(), C.AngleAfter);
        ASSERT_EQ(B->GetWidth(), C.W) << C.Angle;
        ASSERT_EQ(B->GetHeight(), C.H) << C.Angle;
        for (int Y = 0; Y < 3; ++Y)
            for (int X = 0; X < 4; ++X) {
                auto [DX, DY] = C.Dest(X, Y);
                EXPECT_EQ(PixelAt(B.get(), DX, DY), Pattern(X, Y))
                    << C.Angle << ": " << X << "," << Y;
            }
    }
}

// With AutoSize, a 100 x 100 square turned 45 degrees needs 100 x sqrt(2), which is about 141.4,
// and so gives 141 x 141. The corners outside the turned square take BackColor.
TEST(GeometricFilters, RotateByAnyAngle) {
    auto B = FlatBitmap(100, 100, Rgb(0, 0, 200));
    TRotateFilter F(nullptr);
    F.SetAngle(45);
    F.BackColor = clRed;
    F.Apply(B.get());
    EXPECT_EQ(B->GetWidth(), 141);
    EXPECT_EQ(B->GetHeight(), 141);
    EXPECT_EQ(PixelAt(B.get(), 0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(PixelAt(B.get(), 140, 140), Rgb(255, 0, 0));
    EXPECT_EQ(PixelAt(B.get(), 70, 70), Rgb(0, 0, 200));
    EXPECT_EQ(PixelAt(B.get(), 70, 2), Rgb(0, 0, 200)); // a corner of the square points up

    // With AutoSize false the size is kept, and the uncovered corners take the default white
    // background.
    auto C = FlatBitmap(100, 60, Rgb(0, 0, 200));
    TRotateFilter Fixed(nullptr);
    Fixed.SetAngle(30);
    Fixed.AutoSize = false;
    Fixed.Apply(C.get());
    EXPECT_EQ(C->GetWidth(), 100);
    EXPECT_EQ(C->GetHeight(), 60);
    EXPECT_EQ(PixelAt(C.get(), 0, 0), Rgb(255, 255, 255)); // white background by default
    EXPECT_EQ(PixelAt(C.get(), 50, 30), Rgb(0, 0, 200));

    // The same 45-degree filter leaves a bitmap one pixel wide at its 1 x 5 size.
    auto Thin = MakeBitmap(1, 5, Pattern);
    F.Apply(Thin.get());
    EXPECT_EQ(Thin->GetWidth(), 1);
    EXPECT_EQ(Thin->GetHeight(), 5);
}

// Mirroring doubles the bitmap in the given direction. The 3 x 2 source becomes 3 x 4 for up and
// down, and 6 x 2 for left and right.
TEST(GeometricFilters, MirrorDoublesTheBitmap) {
    struct Case {
        TMirrorDirection Direction;
        int W, H;
        std::function<std::pair<int, int>(int X, int Y)> From;
    };
    const Case Cases[] = {
        {mdDown, 3, 4,
         [](int X, int Y) {
             // Down keeps the original on top: row 2 comes from row 1, and row 3 from row 0.
             return std::pair{X, Y < 2 ? Y : 3 - Y};
         }},
        {mdUp, 3, 4,
         [](int X, int Y) {
             // Up places the mirrored copy above, so rows 0 and 1 come from rows 1 and 0, and the
             // original moves down to rows 2 and 3.
             return std::pair{X, Y < 2 ? 1 - Y : Y - 2};
         }},
        {mdRight, 6, 2,
         [](int X, int Y) {
             return std::pair{X < 3 ? X : 5 - X, Y};
         }},
        {mdLeft, 6, 2,
         [](int X, int Y) {
             return std::pair{X < 3 ? 2 - X : X - 3, Y};
         }},
    };
    for (const Case& C : Cases) {
        auto B = MakeBitmap(3, 2, Pattern);
        TMirrorFilter F(nullptr);
        F.Direction = C.Direction;
        F.Apply(B.get());
        ASSERT_EQ(B->GetWidth(), C.W);
        ASSERT_EQ(B->GetHeight(), C.H);
        for (int Y = 0; Y < C.H; ++Y)
            for (int X = 0; X < C.W; ++X) {
                auto [SX, SY] = C.From(X, Y);
                EXPECT_EQ(PixelAt(B.get(), X, Y), Pattern(SX, SY))
                    << C.Direction << ": " << X << "," << Y;
            }
    }
}

TEST(GeometricFilters, MosaicAveragesBlocks) {
    auto B = MakeBitmap(20, 20, [](int X, int Y) { return Rgb(10 * X, 10 * Y, 0); });
    // The default Amount of 8 gives blocks of 8 pixels, and the last block is cut to the 4 pixels
    // that remain.
    TZelFilter::ApplyTo(TMosaicFilter::StaticClass(), B.get());
    // Blocks of columns 0..7, 8..15 and 16..19, the same for rows.
    const int Start[] = {0, 8, 16}, Size[] = {8, 8, 4};
    // Averages: columns 0 to 7 hold 0 to 70, giving 35. Columns 8 to 15 give 115. Columns 16 to 19
    // hold 160 to 190, giving 175.
    const int Avg[] = {35, 115, 175};
    for (int BY = 0; BY < 3; ++BY)
        for (int BX = 0; BX < 3; ++BX)
            for (int Y = Start[BY]; Y < Start[BY] + Size[BY]; ++Y)
                for (int X = Start[BX]; X < Start[BX] + Size[BX]; ++X)
                    EXPECT_EQ(PixelAt(B.get(), X, Y), Rgb(Avg[BX], Avg[BY], 0)) << X << "," << Y;

    // An Amount of 0 leaves every pixel as it was.
    TMosaicFilter None(nullptr);
    None.Amount = 0;
    auto C = MakeBitmap(5, 5, Pattern);
    None.Apply(C.get());
    auto Orig = MakeBitmap(5, 5, Pattern);
    EXPECT_EQ(Pixels(C.get()), Pixels(Orig.get()));
}

TEST(GeometricFilters, BevelBrightensAndDarkensTheBands) {
    auto B = FlatBitmap(10, 10, Rgb(100, 100, 100));
    TBevelFilter F(nullptr);
    F.Bright = 50;
    F.Size = 2;
    F.Apply(B.get());
    // Read from the table: the top and left bands are at 150, the bottom and right bands at 50,
    // and the centre stays at 100. The bottom-right corner lies in both dark bands and falls to 0.
    // (0, 9) is brightened and then darkened back to 100, while (9, 0) keeps 150.
    const struct {
        int X, Y, V;
    } Want[] = {{0, 0, 150}, {5, 0, 150}, {9, 0, 150}, {5, 9, 50},  {9, 9, 0},
                {0, 9, 100}, {0, 5, 150}, {9, 5, 50},  {1, 1, 150}, {5, 1, 150},
                {8, 8, 0},   {5, 5, 100}, {2, 2, 100}, {5, 8, 50}};
    for (const auto& W : Want)
        EXPECT_EQ(PixelAt(B.get(), W.X, W.Y), Rgb(W.V, W.V, W.V)) << W.X << "," << W.Y;

    // Bands stop at half the area; a negative Bright is limited, not wrapped.
    auto C = FlatBitmap(6, 6, Rgb(50, 50, 50));
    F.Size = 100;
    F.Bright = -100;
    F.Apply(C.get());
    // With Bright at -100 the sides swap roles. The top band goes to 50 - 100, limited to 0, and
    // the bottom band rises to 150.
    EXPECT_EQ(PixelAt(C.get(), 3, 0), Rgb(0, 0, 0));
    EXPECT_EQ(PixelAt(C.get(), 3, 5), Rgb(150, 150, 150));
    EXPECT_EQ(PixelAt(C.get(), 2, 2), Rgb(50, 50, 50));
    EXPECT_EQ(PixelAt(C.get(), 3, 3), Rgb(50, 50, 50));
}

TEST(GeometricFilters, TileRepeatsTheWholeBitmapSmaller) {
    auto B = MakeBitmap(100, 100, [](int X, int Y) {
        return X == 99 || Y == 99 ? Rgb(0, 0, 255) : Rgb(0, 200, 0);
    });
    // The default gives three tiles across and down of 100 / 3 = 33 pixels. That leaves 100 - 99 =
    // 1 column and 1 row, which keep their blue.
    TZelFilter::ApplyTo(TTileFilter::StaticClass(), B.get());
    // Tiles of 33 x 33; column and row 99 keep their pixels.
    EXPECT_EQ(PixelAt(B.get(), 99, 10), Rgb(0, 0, 255));
    EXPECT_EQ(PixelAt(B.get(), 10, 99), Rgb(0, 0, 255));
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(PixelAt(B.get(), 33 * I + 5, 5), PixelAt(B.get(), 5, 5));
        EXPECT_EQ(PixelAt(B.get(), 5, 33 * I + 5), PixelAt(B.get(), 5, 5));
    }
    EXPECT_EQ(PixelAt(B.get(), 5, 5), Rgb(0, 200, 0));
    // The shrunk blue edge ends each tile.
    EXPECT_GT(PixelAt(B.get(), 32, 5).Blue, 100);

    TTileFilter F(nullptr);
    // Apply raises counts below 1 to 1 and writes them back into the filter.
    F.NumCols = 0;
    F.NumRows = -3;
    auto C = MakeBitmap(4, 4, Pattern);
    F.Apply(C.get());
    EXPECT_EQ(F.NumCols, 1);
    EXPECT_EQ(F.NumRows, 1);
}

// Resizing a flat colour keeps the colour at the new 9 x 3 size. A Width of 0 leaves the bitmap as
// it is.
TEST(GeometricFilters, ResizeCropAndZoom) {
    {
        auto B = FlatBitmap(4, 4, Rgb(30, 60, 90));
        TResizeFilter F(nullptr);
        F.Width = 9;
        F.Height = 3;
        F.Apply(B.get());
        EXPECT_EQ(B->GetWidth(), 9);
        EXPECT_EQ(B->GetHeight(), 3);
        for (const TRGB& P : Pixels(B.get()))
            EXPECT_EQ(P, Rgb(30, 60, 90));
        F.Width = 0; // nothing without a size
        F.Apply(B.get());
        EXPECT_EQ(B->GetWidth(), 9);
    }
    // Cropping to the right half keeps only blue pixels, in both smooth and plain modes, and the
    // bitmap keeps its width of 10.
    for (bool Smooth : {false, true}) {
        auto B =
            MakeBitmap(10, 10, [](int X, int) { return X < 5 ? Rgb(255, 0, 0) : Rgb(0, 0, 255); });
        TCropFilter F(nullptr);
        F.Left = 5;
        F.Width = 5;
        F.Height = 10;
        F.Smooth = Smooth;
        F.Apply(B.get());
        EXPECT_EQ(B->GetWidth(), 10);
        for (const TRGB& P : Pixels(B.get()))
            EXPECT_EQ(P, Rgb(0, 0, 255)) << Smooth;
    }
    {
        // A 5-pixel frame round the bitmap is cut away by a zoom of 10 per cent.
        auto B = MakeBitmap(100, 100, [](int X, int Y) {
            return X < 5 || Y < 5 || X >= 95 || Y >= 95 ? Rgb(255, 0, 0) : Rgb(0, 255, 0);
        });
        // The default zoom of 10 per cent cuts 5 pixels from each side of 100, which removes
        // exactly the red frame.
        TZelFilter::ApplyTo(TZoomFilter::StaticClass(), B.get());
        EXPECT_EQ(B->GetWidth(), 100);
        for (const TRGB& P : Pixels(B.get()))
            ASSERT_EQ(P, Rgb(0, 255, 0));
    }
    {
        // Zooming part of a bitmap leaves the rest.
        auto B = MakeBitmap(40, 20, [](int X, int Y) {
            return X < 20 && (X < 2 || Y < 2 || X >= 18 || Y >= 18) ? Rgb(255, 0, 0)
                                                                    : Rgb(0, 255, 0);
        });
        // A blue mark outside the region shows that zooming leaves the rest of the bitmap alone.
        static_cast<TRGB*>(B->ScanLine(10))[30] = Rgb(0, 0, 255);
        TZoomFilter F(nullptr);
        F.Percent = 20;
        // Rect(0, 0, 19, 19) covers 20 x 20 pixels, with the right and bottom edges included.
        // Zooming by 20 per cent cuts 2 pixels from each side, which is exactly the red frame.
        F.GetRegion()->SetRectangle(Rect(0, 0, 19, 19));
        F.Apply(B.get());
        for (int Y = 0; Y < 20; ++Y)
            for (int X = 0; X < 20; ++X)
                ASSERT_EQ(PixelAt(B.get(), X, Y), Rgb(0, 255, 0)) << X << "," << Y;
        EXPECT_EQ(PixelAt(B.get(), 30, 10), Rgb(0, 0, 255));
    }
}

} // namespace

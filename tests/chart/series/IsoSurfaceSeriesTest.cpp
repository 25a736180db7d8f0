// The iso-surface series drawn by a chart: its settings and copying, the vertical range of a
// flat map, band colours, outlines, level lines and holes at known pixels of a flat map, a
// cell with a colour of its own, side walls in strips, bad input that must neither crash
// nor draw outside the grid, the settings read from and written to a window layout, and
// pictures of flat and 3D iso-surfaces.
#include "chart/series/Series.h"
#include "chart/series/ZelSurfa.h"
#include "platform/classes/Classes.h"
#include "platform/classes/Units.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "tests/chart/HostedChartFixture.h"
#include "tests/common/TestPictures.h"
#include "tests/chart/series/SeriesLayoutFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

class IsoSurface : public GridChartFixture {
protected:
    void SetUp() override {
        GridChartFixture::SetUp();
        Chart->SetView3D(false);
        S = new TIsoSurfaceSeries(Chart.get());
        Chart->AddSeries(S);
        S->GetMarks()->SetVisible(false);
    }
    // Points at X 1..N and Z 10..9+M with the value F(X, Z).
    void Grid(Integer N, Integer M, const std::function<Double(Integer, Integer)>& F) {
        for (Integer Z = 1; Z <= M; ++Z)
            for (Integer X = 1; X <= N; ++X)
                S->AddXYZ(X, F(X, Z), 9 + Z);
    }
    void Palette(std::initializer_list<TGridPalette> Entries) {
        S->SetPaletteStyle(psCustom);
        S->SetPalette(TCustom3DPalette(Entries));
    }
    void View3D(Integer Rotation = 345, Integer Elevation = 340) {
        Chart->SetView3D(true);
        TView3DOptions* O = Chart->View3DOptions();
        O->SetOrthogonal(false);
        O->SetRotation(Rotation);
        O->SetElevation(Elevation);
        O->SetPerspective(15);
    }
    void Draw() { DrawChart(); }
    void Save(const std::string& Name) { SaveTestPicture(Bmp.get(), "isosurface_" + Name); }
    // The colour at grid position (X, Z) of a flat map.
    TColor At(Double X, Double Z) {
        return Bmp->GetCanvas()->GetPixel(Chart->GetBottomAxis()->CalcXPosValue(X),
                                          Chart->GetLeftAxis()->CalcYPosValue(Z));
    }

    TIsoSurfaceSeries* S = nullptr;
};

TEST_F(IsoSurface, SettingsAndCopy) {
    // A palette map without cell outlines; level lines shown.
    EXPECT_TRUE(S->GetUsePalette());
    EXPECT_FALSE(S->GetUseColorRange());
    EXPECT_FALSE(S->GetPen()->Visible());
    EXPECT_TRUE(S->GetBandPen()->Visible());
    EXPECT_TRUE(S->GetSides()->GetLevels());
    EXPECT_FALSE(S->GetSides()->GetPen()->Visible());
    EXPECT_EQ(S->GetEditorClass(), "TIsoSurfaceEditor");
    EXPECT_EQ(GetPropInfo(S, "UsePalette")->DefaultValue, 1);
    EXPECT_EQ(GetPropInfo(S, "UseColorRange")->DefaultValue, 0);

    TIsoSurfaceSeries Source(nullptr);
    Source.GetBandPen()->SetColor(clRed);
    Source.GetBandPen()->SetWidth(3);
    Source.SetUseYPosition(true);
    Source.SetYPosition(2.5);
    Source.SetTransparency(40);
    Source.GetSides()->SetLevels(false);
    S->Assign(&Source);
    EXPECT_EQ(S->GetBandPen()->GetColor(), clRed);
    EXPECT_EQ(S->GetBandPen()->GetWidth(), 3);
    EXPECT_TRUE(S->GetUseYPosition());
    EXPECT_EQ(S->GetYPosition(), 2.5);
    EXPECT_EQ(S->GetTransparency(), 40);  // the surface's settings come along
    EXPECT_FALSE(S->GetSides()->GetLevels());
    EXPECT_NE(S->GetBandPen(), Source.GetBandPen());
}

TEST_F(IsoSurface, FlatMapSpansZVertically) {
    Grid(3, 3, [](Integer X, Integer) { return X; });
    // Without a chart, and in 2D, the vertical range is the Z range; in 3D the heights.
    TIsoSurfaceSeries Alone(nullptr);
    Alone.AddXYZ(1, 5, 20);
    Alone.AddXYZ(2, 6, 30);
    EXPECT_EQ(Alone.MinYValue(), 20);
    EXPECT_EQ(Alone.MaxYValue(), 30);
    EXPECT_EQ(S->MinYValue(), 10);
    EXPECT_EQ(S->MaxYValue(), 12);
    View3D();
    EXPECT_EQ(S->MinYValue(), 1);
    EXPECT_EQ(S->MaxYValue(), 3);
}

// A flat 3 x 3 map whose values rise with X: 1, 2, 3.
class IsoSurfaceMap : public IsoSurface {
protected:
    void SetUp() override {
        IsoSurface::SetUp();
        Grid(3, 3, [](Integer X, Integer) { return X; });
        Palette({{1.5, clRed}, {2.5, clBlue}, {3.5, clLime}});
        S->GetBandPen()->SetVisible(false);
    }
    // The band colours across the map's two rows of cells.
    void ExpectBands(TColor Low, TColor Mid, TColor High) {
        for (Double Z : {10.5, 11.5}) {
            EXPECT_EQ(At(1.25, Z), Low) << Z;
            EXPECT_EQ(At(1.75, Z), Mid) << Z;
            EXPECT_EQ(At(2.25, Z), Mid) << Z;
            EXPECT_EQ(At(2.75, Z), High) << Z;
        }
    }
};

TEST_F(IsoSurfaceMap, CellsSplitIntoTheirBands) {
    Draw();
    Save("map_bands");
    ExpectBands(clRed, clBlue, clLime);
    // The column between the two cells is not outlined while Pen is hidden.
    EXPECT_EQ(At(2, 10.5), clBlue);

    // A visible Pen outlines every cell over its bands.
    S->GetPen()->SetVisible(true);
    S->GetPen()->SetColor(clBlack);
    Draw();
    Save("map_outlined");
    EXPECT_EQ(At(2, 10.5), clBlack);
    ExpectBands(clRed, clBlue, clLime);
}

TEST_F(IsoSurfaceMap, LevelLinesAndHoles) {
    auto LineNearLevel = [&] {
        const Integer Level = Chart->GetBottomAxis()->CalcXPosValue(1.5);
        Integer Black = 0;
        const Integer Y = Chart->GetLeftAxis()->CalcYPosValue(10.5);
        for (Integer X = Level - 1; X <= Level + 1; ++X)
            Black += Bmp->GetCanvas()->GetPixel(X, Y) == clBlack;
        return Black > 0;
    };
    Draw();
    EXPECT_FALSE(LineNearLevel());

    S->GetBandPen()->SetVisible(true);
    S->GetBandPen()->SetColor(clBlack);
    Draw();
    Save("map_level_lines");
    EXPECT_TRUE(LineNearLevel());

    // A band without colour leaves a hole; the level lines round it stay.
    Palette({{-1e300, clRed}});  // no cell drawn: what lies behind the series
    Draw();
    const TColor Back = At(1.75, 10.5);
    Palette({{1.5, clRed}, {2.5, clNone}, {3.5, clLime}});
    Draw();
    Save("map_hole");
    ExpectBands(clRed, Back, clLime);
    EXPECT_TRUE(LineNearLevel());
}

TEST_F(IsoSurfaceMap, PointWithItsOwnColourMakesAPlainCell) {
    // All four corners of the cell X 1..2, Z 10..11 in yellow: whichever corner the cell
    // takes its colour from, it is yellow all over instead of red and blue.
    for (Integer I : {0, 1, 3, 4})
        S->SetValueColor(I, clYellow);
    Draw();
    Save("map_own_colour");
    EXPECT_EQ(At(1.25, 10.5), clYellow);
    EXPECT_EQ(At(1.75, 10.5), clYellow);
    // The cell X 2..3, Z 11..12 has no such corner.
    EXPECT_EQ(At(2.25, 11.5), clBlue);
    EXPECT_EQ(At(2.75, 11.5), clLime);
}

TEST_F(IsoSurface, SideWallsInStripsAtThePaletteValues) {
    // Front row values 2, 3, 4 over a base of 2: the front wall piece from X 2 to 3 rises
    // from 3 to 4 and holds a red strip up to 2.5, a blue one up to 3.5 and a lime top.
    Grid(3, 3, [](Integer X, Integer Z) { return Double(X + Z); });
    Palette({{2.5, clRed}, {3.5, clBlue}, {4.5, clLime}, {5.5, clYellow}});
    S->GetBandPen()->SetVisible(false);
    S->GetSides()->GetBrush()->SetStyle(bsSolid);
    S->GetSides()->GetBrush()->SetColor(clFuchsia);
    View3D();
    Chart->View3DOptions()->SetOrthogonal(true);
    auto OnFrontWall = [&](Double X, Double V) {
        const TPoint P = Chart->Canvas()->Calculate3DPosition(
            TPoint{Chart->GetBottomAxis()->CalcXPosValue(X), Chart->GetLeftAxis()->CalcYPosValue(V)},
            S->CalcZPos(0));
        return Bmp->GetCanvas()->GetPixel(P.X, P.Y);
    };
    EXPECT_TRUE(S->ShouldDrawSides());
    Draw();
    Save("sides");
    EXPECT_EQ(OnFrontWall(2.5, 2.25), clRed);
    EXPECT_EQ(OnFrontWall(2.5, 2.75), clBlue);
    EXPECT_EQ(OnFrontWall(2.2, 3.1), clBlue);  // above the lower top, below the level
    EXPECT_EQ(OnFrontWall(2.9, 3.6), clLime);  // in the slanted top strip

    // Without Levels the strips take the side brush's colour; with the sides' pen each
    // strip's bottom gets a level line.
    S->GetSides()->SetLevels(false);
    S->GetSides()->GetPen()->SetVisible(true);
    S->GetSides()->GetPen()->SetColor(clBlack);
    Draw();
    Save("sides_plain_lines");
    EXPECT_EQ(OnFrontWall(2.5, 2.25), clFuchsia);
    EXPECT_EQ(OnFrontWall(2.9, 3.6), clFuchsia);
    const TPoint Line = Chart->Canvas()->Calculate3DPosition(
        TPoint{Chart->GetBottomAxis()->CalcXPosValue(2.5), Chart->GetLeftAxis()->CalcYPosValue(2.5)},
        S->CalcZPos(0));
    Integer Black = 0;
    for (Integer Y = Line.Y - 2; Y <= Line.Y + 1; ++Y)
        Black += Bmp->GetCanvas()->GetPixel(Line.X, Y) == clBlack;
    EXPECT_GT(Black, 0);

    // The sides' pen alone asks for the walls.
    S->GetSides()->GetBrush()->SetStyle(bsClear);
    EXPECT_TRUE(S->ShouldDrawSides());
    S->GetSides()->GetPen()->SetVisible(false);
    EXPECT_FALSE(S->ShouldDrawSides());
}

// Bands flattened to YPosition get their cell outlines there too, not at the heights.
TEST_F(IsoSurface, OutlinesOfFlatCellsLieWithTheBands) {
    Grid(6, 5, [](Integer X, Integer Z) { return Double(X * Z); });  // 10 .. 84
    Palette({{30, clBlue}, {60, clLime}, {90, clYellow}});
    S->SetUseYPosition(true);
    S->SetYPosition(10);
    S->GetPen()->SetVisible(true);
    S->GetPen()->SetColor(clRed);
    View3D();
    Draw();
    // Every red pixel lies within the box of the grid's corners at YPosition.
    const Integer Y = Chart->GetLeftAxis()->CalcYPosValue(10);
    TRect Box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    for (const Double X : {1.0, 6.0})
        for (const Integer I : {0, S->Count() - 1}) {
            const TPoint P = Chart->Canvas()->Calculate3DPosition(
                TPoint{Chart->GetBottomAxis()->CalcXPosValue(X), Y}, S->CalcZPos(I));
            Box = TRect{std::min(Box.Left, P.X), std::min(Box.Top, P.Y),
                        std::max(Box.Right, P.X), std::max(Box.Bottom, P.Y)};
        }
    Integer Red = 0, Outside = 0;
    for (Integer PY = 0; PY < H; ++PY)
        for (Integer PX = 0; PX < W; ++PX)
            if (Bmp->GetCanvas()->GetPixel(PX, PY) == clRed) {
                ++Red;
                Outside += PX < Box.Left - 2 || PX > Box.Right + 2 || PY < Box.Top - 2 ||
                           PY > Box.Bottom + 2;
            }
    EXPECT_GT(Red, 0);
    EXPECT_EQ(Outside, 0);
}

TEST_F(IsoSurface, BadInputDrawsNothingOutsideTheGrid) {
    const Double NaN = std::numeric_limits<Double>::quiet_NaN();
    auto Rising = [](Integer X, Integer Z) { return Double(X + Z); };
    const struct {
        const char* Name;
        Integer N, M;
        std::function<Double(Integer, Integer)> F;
        std::function<void(TIsoSurfaceSeries*)> Then;
    } Cases[] = {
        {"levels below the data", 5, 4, Rising,
         [](TIsoSurfaceSeries* S) {
             S->SetPaletteStyle(psCustom);
             S->SetPalette({{-10, clRed}, {-5, clBlue}});
         }},
        {"levels above the data", 5, 4, Rising,
         [](TIsoSurfaceSeries* S) {
             S->SetPaletteStyle(psCustom);
             S->SetPalette({{100, clRed}, {200, clBlue}});
         }},
        {"all values equal", 5, 4, [](Integer, Integer) { return 7.0; }, nullptr},
        {"a single row", 5, 1, Rising, nullptr},
        {"a single column", 1, 4, Rising, nullptr},
        {"missing points", 5, 4, Rising, [](TIsoSurfaceSeries* S) { S->Delete(7); }},
        {"NaN values", 5, 4, [NaN](Integer X, Integer Z) { return X == 3 ? NaN : X + Z; },
         nullptr},
        {"no levels", 5, 4, Rising, [](TIsoSurfaceSeries* S) { S->SetPaletteSteps(0); }},
        {"10,000 levels", 5, 4, Rising, [](TIsoSurfaceSeries* S) { S->SetPaletteSteps(10000); }},
        {"saddles on every level", 6, 6,
         [](Integer X, Integer Z) { return (X + Z) % 2 ? 10.0 : 0.0; },
         [](TIsoSurfaceSeries* S) { S->SetPaletteSteps(40); }},
    };
    for (const auto& C : Cases) {
        S->Clear();
        Grid(C.N, C.M, C.F);
        Chart->SetView3D(false);
        // The axes reach one step beyond the grid on every side.
        Chart->GetBottomAxis()->SetMinMax(0, C.N + 1);
        Chart->GetLeftAxis()->SetMinMax(9, 10 + C.M);
        // The picture without any cell: the data lie above the only level.
        Palette({{-1e300, clRed}});
        S->GetPen()->SetVisible(true);
        Draw();
        TBitmap Reference;
        Reference.Assign(Bmp.get());
        S->SetPaletteStyle(psPale);
        S->SetPaletteSteps(32);
        S->GetBandPen()->SetColor(clRed);
        if (C.Then) C.Then(S);
        Draw();
        // A plain file name: words joined by underscores, no commas.
        std::string File = std::string("bad_") + C.Name;
        File.erase(std::remove(File.begin(), File.end(), ','), File.end());
        std::replace(File.begin(), File.end(), ' ', '_');
        Save(File);
        const Integer Left = Chart->GetBottomAxis()->CalcXPosValue(1) - 1;
        const Integer Right = Chart->GetBottomAxis()->CalcXPosValue(C.N) + 1;
        const Integer Top = Chart->GetLeftAxis()->CalcYPosValue(9 + C.M) - 1;
        const Integer Bottom = Chart->GetLeftAxis()->CalcYPosValue(10) + 1;
        Integer Outside = 0;
        for (Integer Y = 0; Y < H; ++Y)
            for (Integer X = 0; X < W; ++X)
                if ((X < Left || X > Right || Y < Top || Y > Bottom) &&
                    Bmp->GetCanvas()->GetPixel(X, Y) != Reference.GetCanvas()->GetPixel(X, Y))
                    ++Outside;
        EXPECT_EQ(Outside, 0) << C.Name;
        // And in 3D, without raising.
        Chart->GetBottomAxis()->SetAutomatic(true);
        Chart->GetLeftAxis()->SetAutomatic(true);
        View3D();
        EXPECT_NO_THROW(Draw()) << C.Name;
    }
}

// Every setting of the pictures changes what is drawn: band lines, transparency, the view,
// cell outlines and the flat plane.
TEST_F(IsoSurface, Pictures) {
    S->AddSampleValues(20);
    S->SetPaletteSteps(12);
    const struct {
        const char* Name;
        bool Is3D, BandPen, Outline, Flat;
        Integer Transparency;
    } Cases[] = {
        {"flat_map", false, false, false, false, 0},
        {"flat_map_band_pen", false, true, false, false, 0},
        {"flat_map_transparent", false, true, false, false, 50},
        {"3d", true, false, false, false, 0},
        {"3d_band_pen", true, true, false, false, 0},
        {"3d_outlined", true, true, true, false, 0},
        {"3d_transparent", true, true, false, false, 50},
        {"3d_flat_at_yposition", true, true, false, true, 0},
    };
    Chart->SetChart3DPercent(60);
    Chart->View3DOptions()->SetZoom(70);
    S->SetActive(false);
    Draw();
    std::vector<int> Previous = PixelColors(Bmp.get());
    S->SetActive(true);
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        Chart->SetView3D(C.Is3D);
        if (C.Is3D) View3D(335, 330);
        S->GetBandPen()->SetVisible(C.BandPen);
        S->GetPen()->SetVisible(C.Outline);
        S->SetUseYPosition(C.Flat);
        S->SetYPosition(0.2);
        S->SetTransparency(C.Transparency);
        Draw();
        Save(C.Name);
        std::vector<int> Now = PixelColors(Bmp.get());
        EXPECT_GT(DifferentPixels(Previous, Now), 200);
        Previous = std::move(Now);
    }
}

const char* const Layout = R"(object Form1: TForm
  object Chart1: TChart
    object Series1: TIsoSurfaceSeries
      BandPen.Color = clRed
      Sides.Levels = False
      Sides.Pen.Visible = True
      UseColorRange = True
      UsePalette = False
      UseYPosition = True
      YPosition = 2.5
    end
  end
end
)";

class IsoSurfaceLayout : public SeriesLayoutFixture {
protected:
};

TEST_F(IsoSurfaceLayout, SettingsReadAndWritten) {
    auto Form = ReadLayoutText(Layout);
    auto* S = dynamic_cast<TIsoSurfaceSeries*>(Form->FindComponent("Series1"));
    ASSERT_NE(S, nullptr);
    EXPECT_EQ(S->GetBandPen()->GetColor(), clRed);
    EXPECT_FALSE(S->GetSides()->GetLevels());
    EXPECT_TRUE(S->GetSides()->GetPen()->Visible());
    EXPECT_TRUE(S->GetUseColorRange());
    EXPECT_FALSE(S->GetUsePalette());
    EXPECT_TRUE(S->GetUseYPosition());
    EXPECT_EQ(S->GetYPosition(), 2.5);

    // Written back: the settings that differ from the iso-surface's own defaults.
    TMemoryStream Binary;
    {
        TWriter Writer(&Binary);
        Writer.WriteRootComponent(Form.get());
    }
    Binary.SetPosition(0);
    TStringStream Text;
    ObjectBinaryToText(&Binary, &Text);
    const String Out = Text.DataString();
    for (const char* Line : {"BandPen.Color = clRed", "Sides.Levels = False",
                             "Sides.Pen.Visible = True", "UseColorRange = True",
                             "UsePalette = False", "UseYPosition = True", "YPosition = 2.5"})
        EXPECT_NE(Out.find(Line), String::npos) << Line << "\n" << Out;
}

} // namespace

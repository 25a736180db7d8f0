// Drawing the colour grid: the visible columns and rows, the grid's rectangle, the cell
// picture (one pixel per cell, stretched over the rectangle) or the cells one by one, then
// the grid lines and the frame, in the front plane or on a plane of a 3D chart.
#include "chart/series/grid/ColorGridSeries.h"
#include "chart/canvas/ZelFilters.h"
#include "chart/core/Chart.h"
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {
// Whole units toward zero, kept where column arithmetic cannot overflow.
Int64 TruncUnits(Double V) {
    if (!(V == V)) return 0;
    return static_cast<Int64>(std::clamp(V, -1e12, 1e12));
}
Int64 CeilUnits(Double V) {
    if (!(V == V)) return 0;
    return static_cast<Int64>(std::ceil(std::clamp(V, -1e12, 1e12)));
}
Int64 RoundUnits(Double V) {
    if (!(V == V)) return 0;
    return static_cast<Int64>(std::nearbyint(std::clamp(V, -1e12, 1e12)));
}
// Pixel positions stay where the drawing layer can still work with them.
Integer ClampPixel(Int64 V) {
    constexpr Int64 Limit = Int64(1) << 30;
    return static_cast<Integer>(std::clamp(V, -Limit, Limit));
}
Integer ClampCells(Int64 V) {
    return static_cast<Integer>(std::clamp<Int64>(V, -(Int64(1) << 30), Int64(1) << 30));
}

// Which cells a picture of Pixels pixels shows when it stands for Cells cells: pixel K shows
// the first cell that falls into it. With as many pixels as cells each pixel is its cell.
std::vector<Int64> SampleCells(Int64 Cells, Integer Pixels) {
    std::vector<Int64> Result(static_cast<size_t>(Pixels));
    for (Integer K = 0; K < Pixels; ++K)
        Result[static_cast<size_t>(K)] = (Int64(K) * Cells + Pixels - 1) / Pixels;
    return Result;
}

// A plain RGB colour as it is; system and palette colours through the lookup.
inline TColor PlainRGB(TColor Color) {
    return (static_cast<uint32_t>(Color) & 0xFF000000u) == 0 ? Color : ColorToRGB(Color);
}

// Positions of the grid lines drawn so far. With a pen that paints its own colour over what
// lies below, a line drawn again at the same position changes no pixel: it is left out, so
// that drawing costs at most one line per pixel column or row of the picture, however many
// columns (rows) fall on it. A pen that mixes with what is there draws every line. Only lines
// that reach the picture are asked about: positions within the plot's span (From..To) are
// remembered in one bit each; the few beyond it that still reach the picture (a chart that
// does not clip its series, a 3D view) in a set.
class TDrawnLines {
public:
    TDrawnLines(TPenMode Mode, Integer From, Integer To)
        : FSkipRepeats(Mode == pmCopy || Mode == pmNotCopy || Mode == pmBlack || Mode == pmWhite),
          FFrom(std::min(From, To)) {
        // A plot is as wide as a screen; an axis not yet placed leaves all to the set.
        const Int64 Span = Int64(std::max(From, To)) - FFrom + 1;
        if (FSkipRepeats && Span <= (Int64(1) << 20))
            FSpan.assign(static_cast<size_t>(Span), false);
    }
    // The line of a column (row) takes its position from the point Index: the same point
    // as the line before gives the same line.
    bool SameAsLast(Integer Index) {
        if (FSkipRepeats && FAnyIndex && Index == FLastIndex) return true;
        FAnyIndex = true;
        FLastIndex = Index;
        return false;
    }
    // True when a line at Position is still to be drawn, and remembers it.
    bool First(Integer Position) {
        if (!FSkipRepeats) return true;
        if (FAnyPosition && Position == FLastPosition) return false;
        FAnyPosition = true;
        FLastPosition = Position;
        const Int64 K = Int64(Position) - FFrom;
        if (K >= 0 && K < Int64(FSpan.size())) {
            if (FSpan[static_cast<size_t>(K)]) return false;
            FSpan[static_cast<size_t>(K)] = true;
            return true;
        }
        return FBeyond.insert(Position).second;
    }

private:
    bool FSkipRepeats;
    bool FAnyIndex = false, FAnyPosition = false;
    Integer FLastIndex = 0, FLastPosition = 0;
    Int64 FFrom;
    std::vector<bool> FSpan;
    std::unordered_set<Integer> FBeyond;
};

// The part of the device that a line of the canvas' pen can change, in logical units: the
// visible part of the clip region, widened by the pen and a device pixel. False when the
// canvas has no device to ask.
bool LineReach(TCanvas3D* C, TRect& Reach) {
    HDC DC = C->GetHandle();
    if (DC == nullptr || GetClipBox(DC, &Reach) == RGN_ERROR) return false;
    // Logical units of a device pixel (a printed chart is scaled).
    TPoint Pixel[2] = {{0, 0}, {2, 2}};
    DPtoLP(DC, Pixel, 2);
    const Int64 Margin = Int64(std::max(1, C->Pen->GetWidth())) +
                         std::llabs(Int64(Pixel[1].X) - Pixel[0].X) +
                         std::llabs(Int64(Pixel[1].Y) - Pixel[0].Y) + 2;
    auto Widen = [&](Integer V, Int64 By) {
        return static_cast<Integer>(std::clamp<Int64>(Int64(V) + By, INT32_MIN, INT32_MAX));
    };
    Reach = TRect{Widen(Reach.Left, -Margin), Widen(Reach.Top, -Margin), Widen(Reach.Right, Margin),
                  Widen(Reach.Bottom, Margin)};
    return true;
}

// True unless the segment A-B lies wholly on one side outside R.
inline bool SegmentMeets(const TRect& R, const TPoint& A, const TPoint& B) {
    return !((A.X < R.Left && B.X < R.Left) || (A.X > R.Right && B.X > R.Right) ||
             (A.Y < R.Top && B.Y < R.Top) || (A.Y > R.Bottom && B.Y > R.Bottom));
}

inline void PutPixel(Byte* Row, Integer X, TColor Color) {
    Byte* P = Row + 3 * static_cast<size_t>(X);
    P[0] = static_cast<Byte>(Color >> 16);
    P[1] = static_cast<Byte>(Color >> 8);
    P[2] = static_cast<Byte>(Color);
}
} // namespace

void TColorGridSeries::DrawAllValues() {
    PictureDrawn = false;
    VisibleCells = TRect{0, 0, 0, 0};
    GridRect = TRect{0, 0, 0, 0};
    if (Count() == 0 || FParentChart == nullptr) return;
    // Points added since the chart prepared the series: the grid must match them.
    if (GridColumns() != FNumXValues + 1 || GridRows() != FNumZValues + 1) FillGridIndex();
    if (!IndexHoldsGrid() && IsRegular()) CalcGridSpan();
    UniformXSteps = false;
    UniformZSteps = false;
    XStep = -1;
    ZStep = -1;
    FMinX = MinXValue();
    FMaxX = MaxXValue();
    FMinZ = MinZValue();
    FMaxZ = MaxZValue();
    CalcVisibleCells(VisibleCells);
    GridRect = CalcGridRect(VisibleCells);
    const TRect& P = GridRect;

    TCanvas3D* C = FParentChart->Canvas();
    TZelBlend* Blend = nullptr;
    if (FTransparency > 0) {
        const Integer Z = MiddleZ;
        TRect R = P;
        if (FParentChart->View3D())
            R = FParentChart->View3DOptions()->Orthogonal() ? C->CalcRect3D(P, Z)
                                                            : C->RectFromRectZ(P, Z);
        Blend = C->BeginBlending(R, static_cast<int8_t>(FTransparency));
    }
    try {
        bool Drawn = true;
        if (C->GetIsNoBMPGrid() || !IsRegular())
            DrawCells();
        else
            Drawn = DrawPicture(VisibleCells, P);
        if (Drawn) {
            DrawGridLines(P);
            DrawFrame(P);
        }
    } catch (...) {
        delete Blend;
        C->BlendTransparency = 0;
        throw;
    }
    if (Blend != nullptr) C->EndBlending(Blend);
}

// ---- Visible cells and the grid's rectangle ----------------------------------------------------

void TColorGridSeries::CalcVisibleCells(TRect& C) {
    TChartAxis* HAxis = HorizAxisInUse();
    TChartAxis* VAxis = VertAxisInUse();
    // The values at the ends of the axes, one more column (row) on the far side.
    Int64 A = TruncUnits(HAxis->CalcPosPoint(HAxis->IStartPos()));
    Int64 B = TruncUnits(HAxis->CalcPosPoint(HAxis->IEndPos()));
    if (HAxis->GetInverted())
        ++A;
    else
        ++B;
    Int64 Cv = TruncUnits(VAxis->CalcPosPoint(VAxis->IStartPos()));
    Int64 D = TruncUnits(VAxis->CalcPosPoint(VAxis->IEndPos()));
    if (VAxis->GetInverted())
        ++D;
    else
        ++Cv;
    Int64 Left = std::min(A, B), Right = std::max(A, B);
    Int64 Top = std::min(Cv, D), Bottom = std::max(Cv, D);
    const Int64 RX = RoundUnits(FMinX), RZ = RoundUnits(FMinZ);
    Left -= RX;
    Right -= RX;
    Top -= RZ;
    Bottom -= RZ;
    if (XMinNotZero)
        Left = std::max<Int64>(Left, 1);
    else
        Left = 1;
    if (ZMinNotZero)
        Top = std::max<Int64>(Top, 1);
    else
        Top = 1;
    Right = std::min<Int64>(Right, GridColumnCount());
    Bottom = std::min<Int64>(Bottom, GridRowCount());
    C = TRect{ClampCells(Left), ClampCells(Top), ClampCells(Right), ClampCells(Bottom)};
}

TRect TColorGridSeries::CalcGridRect(const TRect& C) {
    TChartAxis* HAxis = HorizAxisInUse();
    TChartAxis* VAxis = VertAxisInUse();
    // Pixels per unit of an axis.
    auto Scale = [](TChartAxis* Axis) -> Double {
        const Double Range = Axis->GetMaximum() - Axis->GetMinimum();
        return Range == 0 ? Axis->IAxisSize() : Axis->IAxisSize() / Range;
    };
    TRect P;
    if (!XMinNotZero) {
        P.Left = HAxis->CalcXPosValue(FMinX);
        const Int64 Width = RoundUnits(std::clamp((FMaxX - FMinX) * Scale(HAxis), -1e9, 1e9));
        P.Right = ClampPixel(HAxis->GetInverted() ? Int64(P.Left) - Width : Int64(P.Left) + Width);
    } else {
        const Int64 S = CeilUnits(FMinX);
        P.Left = HAxis->CalcXPosValue(std::max(FMinX, CalcMinValue(Double(C.Left + S - 1))));
        P.Right = HAxis->CalcXPosValue(std::min(FMaxX, CalcMaxValue(Double(C.Right + S - 1))));
    }
    if (!ZMinNotZero) {
        P.Top = VAxis->CalcYPosValue(FMinZ);
        const Int64 Height = RoundUnits(std::clamp((FMaxZ - FMinZ) * Scale(VAxis), -1e9, 1e9));
        P.Bottom = ClampPixel(VAxis->GetInverted() ? Int64(P.Top) + Height : Int64(P.Top) - Height);
    } else {
        const Int64 S = CeilUnits(FMinZ);
        P.Top = VAxis->CalcYPosValue(std::max(FMinZ, CalcMinValue(Double(C.Top + S - 1))));
        P.Bottom = VAxis->CalcYPosValue(std::min(FMaxZ, CalcMaxValue(Double(C.Bottom + S - 1))));
    }
    return P;
}

// ---- Grid size when the index cannot hold it -------------------------------------------------

bool TColorGridSeries::IndexHoldsGrid() const {
    return GridColumns() > 1 && GridRows() > 1;
}

Int64 TColorGridSeries::GridColumnCount() const {
    if (IndexHoldsGrid() || !IsRegular()) return FNumXValues;
    return FGridSpanX;
}

Int64 TColorGridSeries::GridRowCount() const {
    if (IndexHoldsGrid() || !IsRegular()) return FNumZValues;
    return FGridSpanZ;
}

void TColorGridSeries::CalcGridSpan() {
    const TChartValues& Xs = XValues()->Value;
    const TChartValues& Zs = FZValues->Value;
    Double MinX = 0, MaxX = 0, MinZ = 0, MaxZ = 0;
    bool Any = false;
    for (Integer I = 0; I < Count(); ++I) {
        if (!(std::fabs(Xs[I]) < 1e9) || !(std::fabs(Zs[I]) < 1e9)) continue;
        if (!Any || Xs[I] < MinX) MinX = Xs[I];
        if (!Any || Xs[I] > MaxX) MaxX = Xs[I];
        if (!Any || Zs[I] < MinZ) MinZ = Zs[I];
        if (!Any || Zs[I] > MaxZ) MaxZ = Zs[I];
        Any = true;
    }
    // Column 1 holds the smallest X value, as in the grid index.
    FGridOriginX = RoundUnits(MinX) - 1;
    FGridOriginZ = RoundUnits(MinZ) - 1;
    FGridSpanX = Any ? RoundUnits(MaxX) - FGridOriginX : 0;
    FGridSpanZ = Any ? RoundUnits(MaxZ) - FGridOriginZ : 0;
}

// ---- The picture -------------------------------------------------------------------------------

Integer TColorGridSeries::PlanePosition() {
    switch (FDrawPlane3D) {
    case cpX: {
        TChartAxis* A = HorizAxisInUse();
        return FDrawPosition + (A->IStartPos() + A->IEndPos()) / 2;
    }
    case cpY: {
        TChartAxis* A = VertAxisInUse();
        return FDrawPosition + (A->IStartPos() + A->IEndPos()) / 2;
    }
    default: return FDrawPosition + MiddleZ;
    }
}

bool TColorGridSeries::FlatPicture() const {
    return !FParentChart->View3D() ||
           (FParentChart->View3DOptions()->Orthogonal() && FDrawPlane3D == cpZ);
}

TRect TColorGridSeries::PlaneRect(const TRect& P) {
    TRect R = P;
    TChartAxis* Depth = FParentChart->GetDepthAxis();
    if (FDrawPlane3D == cpX) {
        R.Left = Depth->CalcPosValue(FMinZ);
        R.Right = Depth->CalcPosValue(FMaxZ);
    } else if (FDrawPlane3D == cpY) {
        R.Top = Depth->CalcPosValue(FMinZ);
        R.Bottom = Depth->CalcPosValue(FMaxZ);
    }
    return R;
}

bool TColorGridSeries::DrawPicture(const TRect& C, const TRect& P) {
    // Cells the picture stands for.
    Int64 Columns = std::llabs(Int64(C.Right) + 1 - C.Left);
    Int64 Rows = std::llabs(Int64(C.Bottom) + 1 - C.Top);
    if (!XMinNotZero) Columns = std::max<Int64>(0, CeilUnits(FMaxX));
    if (!ZMinNotZero) Rows = std::max<Int64>(0, CeilUnits(FMaxZ));
    // No visible column or row: nothing to show.
    if (C.Right < C.Left || C.Bottom < C.Top) Columns = Rows = 0;
    // One pixel per cell, up to the largest picture. A picture that the 3D canvas paints
    // pixel by pixel needs no more pixels than it covers on the screen.
    Int64 LimitX = MaxPictureSide, LimitY = MaxPictureSide;
    if (!FlatPicture()) {
        const TRect R = PlaneRect(P);
        LimitX = std::clamp<Int64>(std::llabs(Int64(R.Right) - R.Left), 1, MaxPictureSide);
        LimitY = std::clamp<Int64>(std::llabs(Int64(R.Bottom) - R.Top), 1, MaxPictureSide);
    }
    const Integer Width = static_cast<Integer>(std::min(Columns, LimitX));
    const Integer Height = static_cast<Integer>(std::min(Rows, LimitY));
    ZelSetBitmapSize(FBitmap.get(), Width, Height);
    if (Width == 0 || Height == 0) return false;
    // A clear brush shows no cells: the grid lines and the frame are drawn alone.
    if (GetBrush()->GetStyle() == bsClear) return true;
    // Colours that depend on more than the values (point colours, a colour event) are asked
    // for anew at every drawing.
    const bool Keep = ColorsByValue();
    TPictureSource Source;
    if (Keep) Source = PictureSource(C, Columns, Rows);
    if (!Keep || !FPictureKept || !(Source == FKeptPicture)) {
        FPictureKept = false;
        if (FillPicture(C, Columns, Rows)) {
            // White is the transparent colour: switching transparency on again renews it.
            FBitmap->SetTransparent(false);
            FBitmap->SetTransparent(true);
        }
        if (Keep) {
            FKeptPicture = std::move(Source);
            FPictureKept = true;
        }
    }
    TBitmap* Picture = FBitmap.get();
    std::unique_ptr<TBitmap> Smooth;
    if (FSmoothBitmap && Width >= 2 && Height >= 2) {
        const Int64 SW = std::llabs(Int64(P.Right) - P.Left + 1);
        const Int64 SH = std::llabs(Int64(P.Bottom) - P.Top + 1);
        // A resampled picture larger than any screen is not made: the plain one is drawn.
        if (SW <= MaxPictureSide && SH <= MaxPictureSide) {
            if (SW < 2 || SH < 2) return true;
            Smooth = std::make_unique<TBitmap>();
            Smooth->SetPixelFormat(pf24bit);
            Smooth->SetSize(static_cast<Integer>(SW), static_cast<Integer>(SH));
            SmoothStretch(Picture, Smooth.get(), ssBestPerformance);
            Picture = Smooth.get();
        }
    }
    PlacePicture(Picture, P);
    PictureDrawn = true;
    return true;
}

bool TColorGridSeries::ColorsByValue() const {
    return !OnGetColor.Assigned() && !HasPointColors() && !GetColorEachPoint() &&
           (FUseColorRange || FUsePalette);
}

bool TColorGridSeries::TPictureSource::operator==(const TPictureSource& O) const {
    auto SamePalette = [](const TCustom3DPalette& A, const TCustom3DPalette& B) {
        return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                          [](const TGridPalette& P, const TGridPalette& Q) {
                              return P.Color == Q.Color &&
                                     std::memcmp(&P.UpToValue, &Q.UpToValue, sizeof(Double)) == 0;
                          });
    };
    return XVersion == O.XVersion && YVersion == O.YVersion && ZVersion == O.ZVersion &&
           Count == O.Count && Cells.Left == O.Cells.Left && Cells.Top == O.Cells.Top &&
           Cells.Right == O.Cells.Right && Cells.Bottom == O.Cells.Bottom &&
           Columns == O.Columns && Rows == O.Rows && OriginX == O.OriginX &&
           OriginZ == O.OriginZ && Width == O.Width && Height == O.Height && XMin == O.XMin &&
           ZMin == O.ZMin && UseColorRange == O.UseColorRange && UsePalette == O.UsePalette &&
           Start == O.Start && Mid == O.Mid && End == O.End && Series == O.Series &&
           SamePalette(Palette, O.Palette);
}

TColorGridSeries::TPictureSource TColorGridSeries::PictureSource(const TRect& C, Int64 Columns,
                                                                  Int64 Rows) {
    TPictureSource S;
    // Reading the statistics first turns any change not yet counted into a new version.
    TChartValueList* Lists[3] = {XValues(), MandatoryValueList(), FZValues};
    Int64* Versions[3] = {&S.XVersion, &S.YVersion, &S.ZVersion};
    for (Integer I = 0; I < 3; ++I) {
        Lists[I]->MinValue();
        *Versions[I] = Lists[I]->Version();
    }
    S.Count = Count();
    S.Cells = C;
    S.Columns = Columns;
    S.Rows = Rows;
    S.OriginX = FGridOriginX;
    S.OriginZ = FGridOriginZ;
    S.Width = FBitmap->GetWidth();
    S.Height = FBitmap->GetHeight();
    S.XMin = XMinNotZero;
    S.ZMin = ZMinNotZero;
    S.UseColorRange = FUseColorRange;
    S.UsePalette = FUsePalette;
    S.Start = FStartColor;
    S.Mid = FMidColor;
    S.End = FEndColor;
    S.Series = SeriesColor();
    S.Palette = FPalette;
    return S;
}

bool TColorGridSeries::FillPicture(const TRect& C, Int64 Columns, Int64 Rows) {
    const Integer Width = FBitmap->GetWidth(), Height = FBitmap->GetHeight();
    // Column (row) of picture pixel K, from 1.
    const Int64 FirstX = XMinNotZero ? C.Left : 1;
    const Int64 FirstZ = ZMinNotZero ? C.Top : 1;
    std::vector<Int64> XCells = SampleCells(Columns, Width);
    std::vector<Int64> ZCells = SampleCells(Rows, Height);
    for (Int64& V : XCells)
        V += FirstX;
    for (Int64& V : ZCells)
        V += FirstZ;
    // Only the visible columns and rows are written.
    const Int64 LastX = C.Right, LastZ = C.Bottom;
    std::vector<Byte*> Lines(static_cast<size_t>(Height));
    for (Integer J = 0; J < Height; ++J)
        Lines[static_cast<size_t>(J)] = static_cast<Byte*>(FBitmap->ScanLine(J));
    // Pixels of visible cells: the cells grow with the pixels.
    Integer VisibleWidth = 0, VisibleHeight = 0;
    while (VisibleWidth < Width && XCells[static_cast<size_t>(VisibleWidth)] <= LastX)
        ++VisibleWidth;
    while (VisibleHeight < Height && ZCells[static_cast<size_t>(VisibleHeight)] <= LastZ)
        ++VisibleHeight;
    // Without point colours or a colour event a cell's colour depends on its value alone:
    // the value's colour is taken straight, as GetValueColor would give it.
    const bool ByValue = ColorsByValue();
    const TChartValues& Ys = MandatoryValueList()->Value;
    auto ColorOf = [&](Integer Index) {
        return ByValue ? GetValueColorValue(Ys[static_cast<size_t>(Index)]) : GetValueColor(Index);
    };
    bool Partly = false;
    if (IndexHoldsGrid()) {
        // In tiles, so that the index (by columns) and the picture (by rows) both stay in
        // the cache.
        constexpr Integer Tile = 64;
        for (Integer J0 = 0; J0 < VisibleHeight; J0 += Tile)
            for (Integer I0 = 0; I0 < VisibleWidth; I0 += Tile) {
                const Integer J1 = std::min(J0 + Tile, VisibleHeight);
                const Integer I1 = std::min(I0 + Tile, VisibleWidth);
                // Down each column: the index is read in its own order.
                for (Integer I = I0; I < I1; ++I) {
                    const Integer X = static_cast<Integer>(XCells[static_cast<size_t>(I)]);
                    Integer Indexes[Tile];
                    TColor Colors[Tile];
                    for (Integer J = J0; J < J1; ++J)
                        Indexes[J - J0] =
                            GridIndex(X, static_cast<Integer>(ZCells[static_cast<size_t>(J)]));
                    if (ByValue) {
                        Double Vs[Tile];
                        for (Integer K = 0; K < J1 - J0; ++K)
                            Vs[K] = Indexes[K] == -1 ? 0 : Ys[static_cast<size_t>(Indexes[K])];
                        GetValueColorValues(Vs, J1 - J0, Colors);
                    } else {
                        for (Integer K = 0; K < J1 - J0; ++K)
                            Colors[K] = Indexes[K] == -1 ? clNone : GetValueColor(Indexes[K]);
                    }
                    for (Integer J = J0; J < J1; ++J) {
                        const TColor Color = Indexes[J - J0] == -1 ? clNone : Colors[J - J0];
                        Byte* Line = Lines[static_cast<size_t>(J)];
                        if (Color == clNone) {
                            PutPixel(Line, I, clWhite);
                            Partly = true;
                        } else {
                            PutPixel(Line, I, PlainRGB(Color));
                        }
                    }
                }
            }
        return Partly;
    }
    // A regular grid too large for the grid index: the points are placed straight from their
    // values, each pixel taking the cell that its sampling chose.
    const Int64 VisibleX = std::min(LastX - FirstX + 1, Columns);
    const Int64 VisibleZ = std::min(LastZ - FirstZ + 1, Rows);
    std::vector<Byte> Covered(static_cast<size_t>(Width) * Height, 0);
    const TChartValues& Xs = XValues()->Value;
    const TChartValues& Zs = FZValues->Value;
    const Int64 X0 = FGridOriginX, Z0 = FGridOriginZ;
    const Integer N = Count();
    for (Integer Index = 0; Index < N; ++Index) {
        const Double XV = Xs[Index], ZV = Zs[Index];
        if (!(std::fabs(XV) < 1e9) || !(std::fabs(ZV) < 1e9)) continue;
        const Int64 KX = RoundUnits(XV) - X0 - FirstX;
        const Int64 KZ = RoundUnits(ZV) - Z0 - FirstZ;
        if (KX < 0 || KZ < 0 || KX >= VisibleX || KZ >= VisibleZ) continue;
        const Integer I = static_cast<Integer>(KX * Width / Columns);
        const Integer J = static_cast<Integer>(KZ * Height / Rows);
        if (XCells[static_cast<size_t>(I)] - FirstX != KX ||
            ZCells[static_cast<size_t>(J)] - FirstZ != KZ)
            continue;
        const TColor Color = ColorOf(Index);
        const size_t Cell = static_cast<size_t>(J) * Width + I;
        if (Color == clNone) {
            PutPixel(Lines[static_cast<size_t>(J)], I, clWhite);
            Covered[Cell] = 0;
        } else {
            PutPixel(Lines[static_cast<size_t>(J)], I, PlainRGB(Color));
            Covered[Cell] = 1;
        }
    }
    // Visible pixels no point reached are cells without a point.
    for (Integer J = 0; J < VisibleHeight; ++J) {
        for (Integer I = 0; I < VisibleWidth; ++I) {
            if (!Covered[static_cast<size_t>(J) * Width + I]) {
                PutPixel(Lines[static_cast<size_t>(J)], I, clWhite);
                Partly = true;
            }
        }
    }
    return Partly;
}

void TColorGridSeries::PlacePicture(TBitmap* Picture, const TRect& P) {
    TCanvas3D* C = FParentChart->Canvas();
    if (FlatPicture()) {
        C->StretchDraw(C->CalcRect3D(P, MiddleZ + FDrawPosition), Picture);
        return;
    }
    C->StretchDraw(PlaneRect(P), Picture, PlanePosition(), FDrawPlane3D);
}

// ---- Cell by cell ------------------------------------------------------------------------------

void TColorGridSeries::DrawCells() {
    TCanvas3D* C = FParentChart->Canvas();
    C->Pen->SetStyle(psClear);
    C->Brush->SetStyle(bsSolid);
    // The device context first: reading it later would select the canvas brush again.
    HDC DC = nullptr;
    bool Fast = false;
    if (!C->GetIsNoBMPGrid() && ZelSetDCBrushColor != nullptr) {
        DC = C->GetHandle();
        Fast = DC != nullptr && C->CheckFastBrush();
    }
    const bool Flat = !FParentChart->View3D();
    const TRect Visible = FParentChart->ChartRect;
    const Integer Z = MiddleZ;
    try {
        for (Integer Row = 1; Row <= FNumZValues; ++Row)
            for (Integer Column = 1; Column <= FNumXValues; ++Column) {
                const Integer Index = PointAt(Column, Row);
                if (Index == -1) continue;
                const TColor Color = GetValueColor(Index);
                if (Color == clNone) continue;
                const TRect R = CellBounds(Column, Row);
                // Cells wholly outside the chart are not handed to the canvas.
                if (Flat && (std::max(R.Left, R.Right) < Visible.Left ||
                             std::min(R.Left, R.Right) > Visible.Right ||
                             std::max(R.Top, R.Bottom) < Visible.Top ||
                             std::min(R.Top, R.Bottom) > Visible.Bottom))
                    continue;
                if (Fast)
                    ZelSetDCBrushColor(DC, static_cast<COLORREF>(ColorToRGB(Color)));
                else
                    C->Brush->SetColor(Color);
                C->RectangleWithZ(R, Z);
            }
    } catch (...) {
        if (Fast) C->TargetCanvas->DeselectHandles();
        throw;
    }
    // The device's own brush was selected behind the canvas' back.
    if (Fast && C->TargetCanvas != nullptr) C->TargetCanvas->DeselectHandles();
}

// ---- Grid lines and frame ----------------------------------------------------------------------

void TColorGridSeries::DrawGridLines(const TRect& P) {
    if (!GetPen()->Visible()) return;
    TCanvas3D* C = FParentChart->Canvas();
    C->SetBackMode(cbmTransparent);
    C->AssignVisiblePen(GetPen());
    TChartAxis* HAxis = HorizAxisInUse();
    TChartAxis* VAxis = VertAxisInUse();
    TChartAxis* Depth = FParentChart->GetDepthAxis();
    const Double H = FCenteredPoints ? 0.5 : 0;
    const bool Is3D = FParentChart->View3D();
    const Integer Plane = PlanePosition();
    const Integer Z0 = Depth->CalcPosValue(FMinZ), Z1 = Depth->CalcPosValue(FMaxZ);
    const TChartValues& Xs = XValues()->Value;
    const TChartValues& Zs = FZValues->Value;
    // The point that gives a row's (column's) value: the first of the row, else the one on
    // the diagonal, else the first point.
    auto PointOfRow = [&](Integer R) {
        Integer I = PointAt(1, R);
        if (I == -1 && R <= FNumXValues) I = PointAt(R, R);
        return I == -1 ? 0 : I;
    };
    auto PointOfColumn = [&](Integer Col) {
        Integer I = PointAt(Col, 1);
        if (I == -1 && Col <= FNumZValues) I = PointAt(Col, Col);
        return I == -1 ? 0 : I;
    };
    const Integer ZEvery = std::max(1, FZGridEvery), XEvery = std::max(1, FXGridEvery);
    // Lines that cannot reach the picture (the columns of a zoomed grid far outside the
    // plot) are not drawn: they would change no pixel.
    TRect Reach;
    const bool Bounded = LineReach(C, Reach);
    auto Reaches = [&](Integer X0, Integer Y0, Integer Z0, Integer X1, Integer Y1, Integer Z1) {
        if (!Bounded) return true;
        if (!Is3D) return SegmentMeets(Reach, TPoint{X0, Y0}, TPoint{X1, Y1});
        return SegmentMeets(Reach, C->Calculate3DPosition(X0, Y0, Z0),
                            C->Calculate3DPosition(X1, Y1, Z1));
    };
    const bool RowsInDepth = FDrawPlane3D == cpY && Is3D;
    const bool ColumnsInDepth = FDrawPlane3D == cpX && Is3D;
    TChartAxis* RowAxis = RowsInDepth ? Depth : VAxis;
    TChartAxis* ColumnAxis = ColumnsInDepth ? Depth : HAxis;
    TDrawnLines Rows(C->Pen->GetMode(), RowAxis->IStartPos(), RowAxis->IEndPos());
    for (Int64 R = 1; R <= FNumZValues; R += ZEvery) {
        const Integer I = PointOfRow(static_cast<Integer>(R));
        if (Rows.SameAsLast(I)) continue;
        const Double Z = Zs[I] - H;
        if (!std::isfinite(Z)) continue;
        const Integer Y = VAxis->CalcYPosValue(Z);
        const Integer D = RowsInDepth ? Depth->CalcPosValue(Z) : 0;
        if (!Is3D) {
            if (!Reaches(P.Left, Y, 0, P.Right, Y, 0) || !Rows.First(Y)) continue;
            C->DoHorizLine(P.Left, P.Right, Y);
        } else if (FDrawPlane3D == cpZ) {
            if (!Reaches(P.Left, Y, Plane, P.Right, Y, Plane) || !Rows.First(Y)) continue;
            C->HorizLine3D(P.Left, P.Right, Y, Plane);
        } else if (FDrawPlane3D == cpX) {
            if (!Reaches(Plane, Y, Z0, Plane, Y, Z1) || !Rows.First(Y)) continue;
            C->ZLine3D(Plane, Y, Z0, Z1);
        } else {
            if (!Reaches(P.Left, Plane, D, P.Right, Plane, D) || !Rows.First(D)) continue;
            C->HorizLine3D(P.Left, P.Right, Plane, D);
        }
    }
    TDrawnLines Columns(C->Pen->GetMode(), ColumnAxis->IStartPos(), ColumnAxis->IEndPos());
    for (Int64 Col = 1; Col <= FNumXValues; Col += XEvery) {
        const Integer I = PointOfColumn(static_cast<Integer>(Col));
        if (Columns.SameAsLast(I)) continue;
        const Double X = Xs[I] - H;
        if (!std::isfinite(X)) continue;
        const Integer XP = HAxis->CalcXPosValue(X);
        const Integer D = ColumnsInDepth ? Depth->CalcPosValue(X) : 0;
        if (!Is3D) {
            if (!Reaches(XP, P.Top, 0, XP, P.Bottom, 0) || !Columns.First(XP)) continue;
            C->DoVertLine(XP, P.Top, P.Bottom);
        } else if (FDrawPlane3D == cpZ) {
            if (!Reaches(XP, P.Top, Plane, XP, P.Bottom, Plane) || !Columns.First(XP)) continue;
            C->VertLine3D(XP, P.Top, P.Bottom, Plane);
        } else if (FDrawPlane3D == cpX) {
            if (!Reaches(Plane, P.Top, D, Plane, P.Bottom, D) || !Columns.First(D)) continue;
            C->VertLine3D(Plane, P.Top, P.Bottom, D);
        } else {
            if (!Reaches(XP, Plane, Z0, XP, Plane, Z1) || !Columns.First(XP)) continue;
            C->ZLine3D(XP, Plane, Z0, Z1);
        }
    }
}

void TColorGridSeries::DrawFrame(const TRect& P) {
    if (!FFrame->Visible()) return;
    TCanvas3D* C = FParentChart->Canvas();
    C->Brush->SetStyle(bsClear);
    C->SetBackMode(cbmTransparent);
    C->AssignVisiblePen(FFrame.get());
    if (!FParentChart->View3D()) {
        C->Rectangle(P);
        return;
    }
    const Integer Plane = PlanePosition();
    TChartAxis* Depth = FParentChart->GetDepthAxis();
    const Integer Z0 = Depth->CalcPosValue(FMinZ), Z1 = Depth->CalcPosValue(FMaxZ);
    switch (FDrawPlane3D) {
    case cpX: C->RectangleZ(Plane, P.Top, P.Bottom, Z0, Z1); break;
    case cpY: C->RectangleY(P.Left, Plane, P.Right, Z0, Z1); break;
    default: C->RectangleWithZ(P, Plane);
    }
}

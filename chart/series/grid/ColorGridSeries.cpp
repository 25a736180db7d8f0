// The colour grid series: settings, the value ranges of its cells, cell rectangles, clicks,
// marks, loading a bitmap as data and the gallery settings. The drawing is in ColorGridDraw.
#include "chart/series/grid/ColorGridSeries.h"
#include "chart/core/Chart.h"
#include "chart/texts/Zelconst.h"
#include "chart/core/Zelproco.h"
#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Whole units of a value, toward zero, kept within a range that integer arithmetic on
// columns and rows cannot overflow.
Int64 TruncClamped(Double V) {
    if (!(V == V)) return 0;
    return static_cast<Int64>(std::clamp(V, -1e12, 1e12));
}
} // namespace

TColorGridSeries::TColorGridSeries(TComponent* AOwner) : TCustom3DGridSeries(AOwner) {
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->SetPixelFormat(pf24bit);
    FBitmap->IgnorePalette = true;
    FBitmap->SetTransparentColor(clWhite);
    GetMarks()->MakeClassCallout(0);
    FFrame = std::make_unique<TChartHiddenPen>(
        TNotifyEvent::Method<&TCustomChartElement::CanvasChanged>(this));
    FXGridEvery = 1;
    FZGridEvery = 1;
    FDrawPlane3D = cpZ;
}

TColorGridSeries::~TColorGridSeries() = default;

void TColorGridSeries::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TColorGridSeries*>(Source)) {
        FCenteredPoints = S->FCenteredPoints;
        FSmoothBitmap = S->FSmoothBitmap;
        SetFrame(S->FFrame.get());
        FDrawPlane3D = S->FDrawPlane3D;
        FDrawPosition = S->FDrawPosition;
        FTransparency = S->FTransparency;
    }
    TCustom3DGridSeries::Assign(Source);
}

// ---- Settings ----------------------------------------------------------------------------------

void TColorGridSeries::SetPlane3D(TCanvas3DPlane Value) {
    if (FDrawPlane3D == Value) return;
    FDrawPlane3D = Value;
    Repaint();
}

void TColorGridSeries::SetFrame(TChartHiddenPen* Value) {
    FFrame->Assign(Value);
}

void TColorGridSeries::SetTransparency(TZelTransparency Value) {
    Value = std::min<TZelTransparency>(Value, 100);
    if (FTransparency == Value) return;
    FTransparency = Value;
    Repaint();
}

// ---- Value ranges ------------------------------------------------------------------------------

Double TColorGridSeries::CalcMinValue(Double Value) const {
    return FCenteredPoints ? Value - 0.5 : Value;
}

Double TColorGridSeries::CalcMaxValue(Double Value) const {
    if (FCenteredPoints) return IsRegular() ? Value + 0.5 : Value - 0.5;
    return IsRegular() ? Value + 1 : Value;
}

TChartValue TColorGridSeries::MinXValue() {
    return CalcMinValue(XValues()->MinValue());
}

TChartValue TColorGridSeries::MinZValue() {
    return CalcMinValue(FZValues->MinValue());
}

TChartValue TColorGridSeries::MaxXValue() {
    return CalcMaxValue(LargestX());
}

TChartValue TColorGridSeries::MaxZValue() {
    return CalcMaxValue(LargestZ());
}

// Points may be stored row by row (X changing fastest) or column by column (Z changing
// fastest). The first NumZValues points share one X value when stored by columns, so that
// the next column starts NumZValues points further; otherwise the columns are neighbours.
Integer TColorGridSeries::XStride() {
    const TChartValues& X = XValues()->Value;
    const Integer N = std::min(FNumZValues, Count());
    for (Integer I = 1; I < N; ++I)
        if (X[I] != X[I - 1]) return 1;
    return std::max(1, FNumZValues);
}

// Likewise for the rows: stored row by row, the first NumXValues points share one Z value.
Integer TColorGridSeries::ZStride() {
    const TChartValues& Z = FZValues->Value;
    const Integer N = std::min(FNumXValues, Count());
    for (Integer I = 1; I < N; ++I)
        if (Z[I] != Z[I - 1]) return 1;
    return std::max(1, FNumXValues);
}

namespace {
// The largest value of an irregular grid: with steps that are all alike (within the axis'
// smallest increment) one more step of room is added, so that the last cell has a width.
// Values holds the first value of each of N columns (or rows) at Stride apart.
Double LargestIrregular(const TChartValues& Values, Integer Count, Integer N, Integer Stride,
                        Double Largest, bool& Uniform, Double& Step) {
    Double D = 0;
    if (N > 1) {
        if (Int64(N - 1) * Stride >= Count) {
            // Cells are missing: the columns cannot be told apart.
            Uniform = false;
            return Largest;
        }
        auto At = [&](Integer K) { return Values[static_cast<size_t>(K) * Stride]; };
        D = std::fabs(At(N - 1) - At(N - 2));
        Uniform = true;
        for (Integer K = 2; K <= N - 1; ++K) {
            if (std::fabs(std::fabs(At(N - K) - At(N - K - 1)) - D) > MinAxisIncrement) {
                Uniform = false;
                return Largest;
            }
        }
        // Also with two columns: the one step known is the step.
        Step = D;
    } else if (N == 1 && Count > 0) {
        D = Values[0];
    }
    if (!(D >= MinAxisIncrement)) {
        D = 1;
        Step = 1;
    }
    return Largest + D;
}
} // namespace

Double TColorGridSeries::LargestX() {
    const Double Largest = XValues()->MaxValue();
    if (IsRegular()) return Largest;
    return LargestIrregular(XValues()->Value, Count(), FNumXValues, XStride(), Largest,
                            UniformXSteps, XStep);
}

Double TColorGridSeries::LargestZ() {
    const Double Largest = FZValues->MaxValue();
    if (IsRegular() || Count() == 0) return Largest;
    return LargestIrregular(FZValues->Value, Count(), FNumZValues, ZStride(), Largest,
                            UniformZSteps, ZStep);
}

// ---- Geometry ----------------------------------------------------------------------------------

Integer TColorGridSeries::PointAt(Integer X, Integer Z) const {
    if (X < 0 || Z < 0 || X >= GridColumns() || Z >= GridRows()) return -1;
    return GridIndex(X, Z);
}

Integer TColorGridSeries::CalcXPos(Integer ValueIndex) {
    Integer Result = TCustom3DGridSeries::CalcXPos(ValueIndex);
    if (!FCenteredPoints) Result += CalcXSizeValue(0.5);
    return Result;
}

Integer TColorGridSeries::CalcYPos(Integer ValueIndex) {
    Integer Result = VertAxisInUse()->CalcYPosValue(FZValues->Value[ValueIndex]);
    if (!FCenteredPoints) Result -= CalcYSizeValue(0.5);
    return Result;
}

TRect TColorGridSeries::CellBounds(Integer X, Integer Z) {
    const Integer I = PointAt(X, Z);
    if (I == -1 || FParentChart == nullptr) return TRect{0, 0, 0, 0};
    TChartAxis* HAxis = HorizAxisInUse();
    TChartAxis* VAxis = VertAxisInUse();
    const TChartValues& Xs = XValues()->Value;
    const TChartValues& Zs = FZValues->Value;
    auto XPos = [&](Double V) { return HAxis->CalcXPosValue(V); };
    auto YPos = [&](Double V) { return VAxis->CalcYPosValue(V); };
    TRect R;
    R.Left = XPos(CalcMinValue(Xs[I]));
    // The right edge is the next column's left edge; the last column (or one whose next
    // cell is missing) is as wide as the one before it.
    const Integer NextX = X < FNumXValues ? PointAt(X + 1, Z) : -1;
    const Integer PrevX = PointAt(X - 1, Z);
    if (NextX != -1)
        R.Right = XPos(CalcMinValue(Xs[NextX]));
    else if (FNumXValues == 1)
        R.Right = XPos(XValues()->MaxValue() + 1);
    else if (PrevX != -1)
        R.Right = R.Left + (R.Left - XPos(CalcMinValue(Xs[PrevX]))) + (FCenteredPoints ? 1 : 0);
    else
        R.Right = XPos(CalcMinValue(Xs[I]) + 1);
    R.Top = YPos(CalcMinValue(Zs[I]));
    const Integer NextZ = Z < FNumZValues ? PointAt(X, Z + 1) : -1;
    const Integer PrevZ = PointAt(X, Z - 1);
    if (NextZ != -1)
        R.Bottom = YPos(CalcMinValue(Zs[NextZ]));
    else if (FNumZValues == 1)
        R.Bottom = YPos(FZValues->MaxValue() + 1);
    else if (PrevZ != -1)
        R.Bottom = R.Top + (R.Top - YPos(CalcMinValue(Zs[PrevZ])));
    else
        R.Bottom = YPos(CalcMinValue(Zs[I]) + 1);
    return R;
}

TRect TColorGridSeries::CellBounds(Integer ValueIndex) {
    if (ValueIndex < 0 || ValueIndex >= Count()) return TRect{0, 0, 0, 0};
    const Double X = XValues()->Value[ValueIndex], Z = FZValues->Value[ValueIndex];
    if (!(std::fabs(X) < 1e9) || !(std::fabs(Z) < 1e9)) return TRect{0, 0, 0, 0};
    return CellBounds(static_cast<Integer>(Round(X)), static_cast<Integer>(Round(Z)));
}

Integer TColorGridSeries::Clicked(Integer X, Integer Y) {
    if (Count() == 0 || FParentChart == nullptr) return -1;
    TChartAxis* HAxis = HorizAxisInUse();
    TChartAxis* VAxis = VertAxisInUse();
    const Double VX = HAxis->CalcPosPoint(X);
    const Double VZ = VAxis->CalcPosPoint(Y);
    const Double H = FCenteredPoints ? 0.5 : 0;
    if (IsRegular() || (UniformXSteps && UniformZSteps)) {
        // One unit per column and row from the smallest values.
        const Double DZ = VZ + H - FZValues->MinValue();
        const Double DX = VX + H - XValues()->MinValue();
        const Int64 Row = DZ < 0 ? -1 : TruncClamped(DZ);
        const Int64 Column = DX < 0 ? -1 : TruncClamped(DX);
        if (Row < 0 || Row >= FNumZValues || Column < 0 || Column >= FNumXValues) return -1;
        return PointAt(static_cast<Integer>(Column) + 1, static_cast<Integer>(Row) + 1);
    }
    // An irregular grid is searched among the lower edges of its columns and rows.
    const TChartValues& Xs = XValues()->Value;
    const TChartValues& Zs = FZValues->Value;
    const Integer SX = XStride(), SZ = ZStride();
    const Int64 N = Count();
    auto Find = [&](const TChartValues& Values, Integer Num, Integer Stride, Double V,
                    bool Uniform, Double Step) -> Integer {
        auto Edge = [&](Integer K) -> Double {
            const Int64 I = Int64(K) * Stride;
            return I < N ? Values[static_cast<size_t>(I)] - H : NAN;
        };
        for (Integer K = 0; K < Num; ++K) {
            const Double Low = Edge(K);
            if (!(Low <= V)) continue;
            if (K < Num - 1) {
                if (V < Edge(K + 1)) return K;
            } else if (Uniform && V <= Low + Step) {
                return K;
            }
        }
        return -1;
    };
    const Integer Row = Find(Zs, FNumZValues, SZ, VZ, UniformZSteps, ZStep);
    const Integer Column = Find(Xs, FNumXValues, SX, VX, UniformXSteps, XStep);
    if (Row == -1 || Column == -1) return -1;
    const Int64 Result = Int64(Column) * SX + Int64(Row) * SZ;
    return Result < N ? static_cast<Integer>(Result) : -1;
}

void TColorGridSeries::DrawMark(Integer ValueIndex, const String& Text,
                                TSeriesMarkPosition* Position) {
    if (ValueIndex != -1 && Position != nullptr) {
        // The mark sits at the centre of the cell.
        const Double O = IsRegular() && !FCenteredPoints ? 0.5 : 0;
        Position->LeftTop.Y =
            VertAxisInUse()->CalcYPosValue(FZValues->Value[ValueIndex] + O) - Position->Height / 2;
        Position->LeftTop.X =
            HorizAxisInUse()->CalcXPosValue(XValues()->Value[ValueIndex] + O) - Position->Width / 2;
    }
    TCustom3DGridSeries::DrawMark(ValueIndex, Text, Position);
}

// ---- Bitmap as data ----------------------------------------------------------------------------

void TColorGridSeries::SetBitmap(TBitmap* Source) {
    // The picture now holds the loaded pixels, not the cells of any values.
    FPictureKept = false;
    if (Source != FBitmap.get()) FBitmap->Assign(Source);
    FBitmap->SetPixelFormat(pf24bit);
    const Integer W = FBitmap->GetEmpty() ? 0 : FBitmap->GetWidth();
    const Integer H = FBitmap->GetEmpty() ? 0 : FBitmap->GetHeight();
    BeginUpdate();
    try {
        Clear();
        SetCentered(true);
        SetNumXValues(W);
        SetNumZValues(H);
        // Row addresses first: reading a row can move the pixels.
        std::vector<const Byte*> Rows(static_cast<size_t>(H));
        for (Integer Z = 0; Z < H; ++Z)
            Rows[static_cast<size_t>(Z)] = static_cast<const Byte*>(FBitmap->ScanLine(Z));
        for (Integer X = 0; X < W; ++X)
            for (Integer Z = 0; Z < H; ++Z) {
                const Byte* P = Rows[static_cast<size_t>(Z)] + 3 * static_cast<size_t>(X);
                const TColor C = RGB(P[2], P[1], P[0]);
                AddXYZ(X + 1, C, Z + 1, String(), C);
            }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

// ---- Gallery -----------------------------------------------------------------------------------

void TColorGridSeries::GalleryChanged3D(bool Is3D) {
    TCustom3DGridSeries::GalleryChanged3D(Is3D);
    if (FParentChart == nullptr) return;
    FParentChart->SetView3D(Is3D);
    FParentChart->SetClipPoints(true);
}

void TColorGridSeries::PrepareForGallery(bool IsEnabled) {
    TCustom3DGridSeries::PrepareForGallery(IsEnabled);
    SampleMode = true;
    CreateValues(8, 4);
}

void TColorGridSeries::CreateSubGallery(const TAddSubGallery& AddSubChart) {
    TCustom3DGridSeries::CreateSubGallery(AddSubChart);
    AddSubChart(ZelMsg_NoGrid);
    AddSubChart(ZelMsg_BottomAxis);
    AddSubChart(ZelMsg_LeftAxis);
}

void TColorGridSeries::SetSubGallery(TChartSeries* ASeries, Integer Index) {
    auto* S = dynamic_cast<TColorGridSeries*>(ASeries);
    if (S == nullptr) return;
    switch (Index) {
    case 2: S->GetPen()->SetVisible(false); break;
    case 3: S->SetPlane3D(cpY); break;
    case 4: S->SetPlane3D(cpX); break;
    default: TCustom3DGridSeries::SetSubGallery(ASeries, Index);
    }
}

void TColorGridSeries::Publish(TPublisher<TColorGridSeries>& P) {
    using T = TColorGridSeries;
    PublishZ(P);
    PublishPalette(P);
    PublishGrid(P);
    P.Property("CenteredPoints", &T::GetCenteredPoints, &T::SetCentered).Default(false);
    P.Property("DrawPlane3D", &T::GetDrawPlane3D, &T::SetPlane3D).Default(cpZ);
    P.Property("DrawPosition", &T::GetDrawPosition, &T::SetPosition).Default(0);
    P.Property("Frame", &T::GetFrame, &T::SetFrame);
    P.Property("SmoothBitmap", &T::GetSmoothBitmap, &T::SetSmoothBitmap).Default(false);
    P.Property("Transparency", &T::GetTransparency, &T::SetTransparency).Default(0);
    P.Property("XGridEvery", &T::GetXGridEvery, &T::SetXGridEvery).Default(1);
    P.Property("ZGridEvery", &T::GetZGridEvery, &T::SetZGridEvery).Default(1);
}

// Geometry of the circled series: the circle rectangle taken from the chart rectangle before
// each drawing, the radii and centre, the conversions between angles and screen points, the
// colour behind the circle, and the chart's 3D view saved while the series applies its own.
#include "chart/core/Chart.h"
#include "chart/core/ZelProcs.h"
#include "chart/series/pie/PieSeries.h"
#include "platform/gdi/Windows.h"

#include <cmath>


void TCircledSeries::SetRotationAngle(Integer Value) {
    SetIntegerProperty(FRotationAngle, Value % 360);
    FRotationRadians = FRotationAngle * M_PI / 180.0;
}

TCanvas3D* TCircledSeries::ParentCanvas() const {
    return FParentChart != nullptr ? FParentChart->Canvas() : nullptr;
}

void TCircledSeries::AngleToPos(Double Angle, Double AXRadius, Double AYRadius, Integer& X,
                                Integer& Y) const {
    const Double A = Angle + FRotationRadians;
    X = CircleCenterX + RoundToPixel(AXRadius * std::cos(A));
    Y = CircleCenterY - RoundToPixel(AYRadius * std::sin(A));
}

void TCircledSeries::AngleToPos(Double Angle, Double AXRadius, Double AYRadius, Single& X,
                                Single& Y) const {
    const Double A = Angle + FRotationRadians;
    X = static_cast<Single>(CircleCenterX + AXRadius * std::cos(A));
    Y = static_cast<Single>(CircleCenterY - AYRadius * std::sin(A));
}

Double TCircledSeries::PointToAngle(Integer X, Integer Y) const {
    Double Result;
    if (X == CircleCenterX)
        Result = Y > CircleCenterY ? -M_PI_2 : M_PI_2;
    else if (RadiusX == 0 || RadiusY == 0)
        Result = 0;
    else
        Result = std::atan2(static_cast<Double>(CircleCenterY - Y) / RadiusY,
                            static_cast<Double>(X - CircleCenterX) / RadiusX);
    if (Result < 0) Result += 2 * M_PI;
    Result -= FRotationRadians;
    if (Result < 0) Result += 2 * M_PI;
    return Result;
}

Double TCircledSeries::PointToRadius(Integer X, Integer Y) const {
    TChartAxis* Axis = VertAxisInUse();
    if (Axis == nullptr) return 0;
    const Double R = Axis->GetMaximum() - Axis->GetMinimum();
    if (R == 0 || RadiusX == 0 || RadiusY == 0) return 0;
    const Double DX = (X - CircleCenterX) * R / RadiusX;
    const Double DY = (Y - CircleCenterY) * R / RadiusY;
    return std::sqrt(DX * DX + DY * DY) + Axis->GetMinimum();
}

void TCircledSeries::AdjustCircleRect() {
    TRect& R = CircleBounds;
    if ((R.Right - R.Left) % 2 != 0) --R.Right;
    if ((R.Bottom - R.Top) % 2 != 0) --R.Bottom;
    if (R.Right - R.Left < 4) R.Right = R.Left + 4;
    if (R.Bottom - R.Top < 4) R.Bottom = R.Top + 4;
    CircleSizeX = R.Right - R.Left;
    CircleSizeY = R.Bottom - R.Top;
    CircleCenterX = R.Left + CircleSizeX / 2;
    CircleCenterY = R.Top + CircleSizeY / 2;
}

void TCircledSeries::CalcRadius() {
    if (FCustomXRadius != 0) {
        RadiusX = FCustomXRadius;
        CircleSizeX = 2 * RadiusX;
    } else
        RadiusX = CircleSizeX / 2;
    if (FCustomYRadius != 0) {
        RadiusY = FCustomYRadius;
        CircleSizeY = 2 * RadiusY;
    } else
        RadiusY = CircleSizeY / 2;
    CircleBounds = TRect{CircleCenterX - RadiusX, CircleCenterY - RadiusY, CircleCenterX + RadiusX,
                         CircleCenterY + RadiusY};
}

namespace {

// How many device pixels across make the length of one pixel down: the device's pixels per
// inch across over its pixels per inch down (the height of a pixel over its width); 1 where
// the device does not say.
Double PixelsAcrossPerPixelDown(TCanvas3D* ACanvas) {
    if (ACanvas == nullptr) return 1.0;
    HDC DC = ACanvas->GetHandle();
    const Integer PerInchX = GetDeviceCaps(DC, LOGPIXELSX);
    const Integer PerInchY = GetDeviceCaps(DC, LOGPIXELSY);
    if (PerInchX <= 0 || PerInchY <= 0) return 1.0;
    return static_cast<Double>(PerInchX) / PerInchY;
}

} // namespace

void TCircledSeries::AdjustScreenRatio(TCanvas3D* ACanvas, Integer AXRadius, Integer AYRadius,
                                       TRect& R) {
    // The radii are made equal in length on the device, so that the circle is round however
    // its pixels are shaped (square pixels: equal radii in pixels).
    const Double Ratio = PixelsAcrossPerPixelDown(ACanvas);
    const Integer T = RoundToPixel(AYRadius * Ratio);
    if (AXRadius > T) {
        R.Left += AXRadius - T;
        R.Right -= AXRadius - T;
    } else {
        const Integer D = AYRadius - RoundToPixel(AXRadius / Ratio);
        R.Top += D;
        R.Bottom -= D;
    }
}

void TCircledSeries::DoBeforeDrawValues() {
    TChartSeries::DoBeforeDrawValues();
    if (FParentChart == nullptr) return;
    CircleBounds = FParentChart->ChartRect;
    AdjustCircleRect();
    TSeriesMarks* Marks = GetMarks();
    if (Marks->Visible() && FAdjustCircleForMarks) {
        // Room for the leader lines and the boxes of the marks around the circle.
        Integer M = Marks->GetArrowLength();
        if (Marks->GetPen()->Visible()) M += 2 * Marks->GetPen()->GetWidth();
        TCanvas3D* C = ParentCanvas();
        Integer FontHeight = 0, Wide = 0;
        if (C != nullptr) {
            C->AssignFont(Marks->GetFont());
            FontHeight = C->GetFontHeight();
            Wide = C->TextWidth("W") + FParentChart->MaxMarkWidth();
        }
        CircleBounds.Top += FontHeight + M;
        CircleBounds.Bottom -= FontHeight + M;
        CircleBounds.Left += Wide + M;
        CircleBounds.Right -= Wide + M;
        AdjustCircleRect();
    } else
        CheckOtherSeriesMarks();
    if (FCircled) {
        CalcRadius();
        AdjustScreenRatio(ParentCanvas(), RadiusX, RadiusY, CircleBounds);
        AdjustCircleRect();
    }
    CalcRadius();
}

void TCircledSeries::CheckOtherSeriesMarks() {
    if (FParentChart == nullptr) return;
    TChartSeriesList* List = FParentChart->SeriesList();
    for (Integer I = 0; I < List->Count(); ++I) {
        TChartSeries* S = List->Get(I);
        if (S == this || !S->Active() || !SameClass(S) || !S->GetMarks()->Visible()) continue;
        auto* Other = static_cast<TCircledSeries*>(S);
        if (GetIndex() < I) Other->DoBeforeDrawValues();
        CircleBounds = Other->CircleBounds;
        AdjustCircleRect();
        CalcRadius();
        return;
    }
}

TColor TCircledSeries::CalcCircleBackColor() const {
    TColor Result = FCircleBackColor;
    if (Result != clDefault || FParentChart == nullptr) return Result;
    if (FParentChart->Printing)
        Result = clWhite;
    else if (auto* Chart = dynamic_cast<TCustomChart*>(FParentChart)) {
        TChartBackWall* Wall = Chart->GetBackWall();
        if (!Wall->GetTransparent()) Result = Wall->GetColor();
    }
    if (Result == clDefault) Result = FParentChart->GetColor();
    return Result;
}

void TCircledSeries::DrawCircleGradient() {
    TCanvas3D* C = ParentCanvas();
    if (C == nullptr || FParentChart == nullptr) return;
    const bool Is3D = FParentChart->View3D();
    if (Is3D && !FParentChart->View3DOptions()->Orthogonal()) return;
    TRect R{CircleCenterX - CircleSizeX / 2, CircleCenterY - CircleSizeY / 2,
            CircleCenterX + CircleSizeX / 2, CircleCenterY + CircleSizeY / 2};
    if (FShadow->Visible()) FShadow->DrawEllipse(C, R, EndZ);
    if (FEmboss->Visible()) FEmboss->DrawEllipse(C, R, EndZ);
    if (Is3D) R = C->CalcRect3D(R, EndZ);
    C->Ellipse(R);
}

// ---- The chart's 3D view while the series is active ---------------------------------------------
// The saved view is the chart's own: it goes back to the chart it was taken from on every way
// out (removed, moved, made inactive, freed), and never to another chart. Several active
// series of this kind on one chart share one saved view: the first takes it, and when its
// holder goes another takes it over, so the chart gets its own view back when the last goes.

namespace {

// Another active series of this kind on Chart that could hold the chart's saved view.
TCircledSeries* OtherCircledSeries(TCustomAxisPanel* Chart, const TCircledSeries* Except,
                                   bool Holding) {
    TChartSeriesList* List = Chart->SeriesList();
    if (List == nullptr) return nullptr;
    for (Integer I = 0; I < List->Count(); ++I) {
        auto* S = dynamic_cast<TCircledSeries*>(List->Get(I));
        if (S == nullptr || S == Except || S->IsDestroying() || !S->Active() ||
            S->GetParentChart() != Chart)
            continue;
        if ((S->SavedViewChart() == Chart) == Holding) return S;
    }
    return nullptr;
}

} // namespace

void TCircledSeries::SetBackupProperties() {
    TCustomAxisPanel* Chart = FSavedViewChart;
    std::unique_ptr<TView3DOptions> Saved = std::move(FSavedView3DOptions);
    FSavedViewChart = nullptr;
    if (Chart == nullptr || Saved == nullptr) return;
    TView3DOptions* V = Chart->View3DOptions();
    if (Chart->IsDestroying()) {
        if (V != nullptr) V->KeptOwn = nullptr;
        return;
    }
    if (TCircledSeries* Heir = OtherCircledSeries(Chart, this, false)) {
        // The chart stays in the view of the series still on it, which gives back its own
        // (the same object: the chart's view still knows it).
        Heir->FSavedView3DOptions = std::move(Saved);
        Heir->FSavedViewChart = Chart;
    } else if (V != nullptr) {
        V->KeptOwn = nullptr;
        V->Assign(Saved.get());
    }
}

void TCircledSeries::SetParentProperties(bool Restore) {
    if (FSavedViewChart != nullptr && (Restore || FSavedViewChart != FParentChart))
        SetBackupProperties();
    if (Restore || FParentChart == nullptr || FParentChart->IsDestroying() || IsDestroying())
        return;
    if (FSavedViewChart != nullptr) return;
    TCanvas3D* C = ParentCanvas();
    if (C != nullptr && C->GetSupportsFullRotation()) return;
    if (FParentChart->View3DOptions() == nullptr) return;
    // Another series already keeps the chart's own view: the chart is in their view now.
    if (OtherCircledSeries(FParentChart, this, true) != nullptr) return;
    FSavedView3DOptions = std::make_unique<TView3DOptions>(nullptr);
    FSavedView3DOptions->Assign(FParentChart->View3DOptions());
    FSavedViewChart = FParentChart;
    FParentChart->View3DOptions()->KeptOwn = FSavedView3DOptions.get();
    // A chart read from a layout that stored its view with the series keeps the view it
    // showed (maybe turned by the user or copied from another chart); a layout that left the
    // view out shows the series' own.
    if (IsLoading() && FParentChart->IsLoading() && FParentChart->View3DOptions()->ReadFromLayout())
        return;
    InitCustom3DOptions();
}

void TCircledSeries::SetActive(bool Value) {
    TChartSeries::SetActive(Value);
    SetParentProperties(!FActive);
}

void TCircledSeries::ParentChartChanged() {
    TChartSeries::ParentChartChanged();
    SetParentProperties(FParentChart == nullptr || !FActive);
}

void TCircledSeries::PrepareLegendCanvas(Integer ValueIndex, TColor& BackColor,
                                         TBrushStyle& BrushStyle) {
    (void)ValueIndex, (void)BrushStyle;
    BackColor = CalcCircleBackColor();
}

// Drawing contour lines: the marks and smoothing settings, the B-spline smoothing of a
// polyline, the walk that leaves gaps for the marks, and the level loop of the contour series
// that draws lines, marks and point markers.
#include "chart/series/grid/ContourLines.h"
#include "chart/core/Chart.h"
#include "chart/series/grid/ContourSeries.h"
#include "chart/series/spline/BSpline.h"

#include <algorithm>
#include <cmath>
#include <memory>

// ---- TContourMarks -----------------------------------------------------------------------------

void TContourMarks::Assign(TPersistent* Source) {
    // Only the mark layout settings are copied. Visible belongs to the series' marks and is not
    // copied.
    if (auto* S = dynamic_cast<TContourMarks*>(Source)) {
        FAntiOverlap = S->FAntiOverlap;
        FAtSegments = S->FAtSegments;
        FColorLevel = S->FColorLevel;
        FDensity = S->FDensity;
        FMargin = S->FMargin;
        return;
    }
    TPersistent::Assign(Source);
}

void TContourMarks::Changed() {
    if (Series != nullptr) Series->Repaint();
}

void TContourMarks::SetBool(bool& Field, bool Value) {
    if (Field == Value) return;
    Field = Value;
    Changed();
}

void TContourMarks::SetDensity(Integer Value) {
    // Density below 1 becomes 1, because the gap walk uses it as a divisor (Counter % Density).
    Value = std::max(1, Value);
    if (FDensity == Value) return;
    FDensity = Value;
    Changed();
}

void TContourMarks::SetMargin(Integer Value) {
    if (FMargin == Value) return;
    FMargin = Value;
    Changed();
}

bool TContourMarks::GetVisible() const {
    // Visible is not stored here: it reads and writes the series' marks, and reads false when
    // there is no series.
    return Series != nullptr && Series->GetMarks()->GetVisible();
}

void TContourMarks::SetVisible(bool Value) {
    if (Series != nullptr) Series->GetMarks()->SetVisible(Value);
}

void TContourMarks::Publish(TPublisher<TContourMarks>& P) {
    using T = TContourMarks;
    P.Property("AntiOverlap", &T::GetAntiOverlap, &T::SetAntiOverlap).Default(false);
    P.Property("AtSegments", &T::GetAtSegments, &T::SetAtSegments).Default(true);
    P.Property("ColorLevel", &T::GetColorLevel, &T::SetColorLevel).Default(false);
    P.Property("Density", &T::GetDensity, &T::SetDensity).Default(4);
    P.Property("Margin", &T::GetMargin, &T::SetMargin).Default(0);
    P.Property("Visible", &T::GetVisible, &T::SetVisible);
}

// ---- TSmoothPoints -----------------------------------------------------------------------------

void TSmoothPoints::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TSmoothPoints*>(Source)) {
        FActive = S->FActive;
        return;
    }
    TPersistent::Assign(Source);
}

void TSmoothPoints::SetActive(bool Value) {
    if (FActive == Value) return;
    FActive = Value;
    if (FSeries != nullptr) FSeries->Repaint();
}

void TSmoothPoints::SetInterpolate(bool Value) {
    if (FInterpolate == Value) return;
    FInterpolate = Value;
    if (FSeries != nullptr) FSeries->Repaint();
}

TPointArray TSmoothPoints::Calculate(const TPointArray& Points) const {
    TBSpline Spline;
    const Integer N = static_cast<Integer>(Points.size());
    // Each point becomes a control point without a knuckle; knuckle indices count from 1.
    for (Integer I = 0; I < N; ++I) {
        Spline.AddPoint(Points[I].X, Points[I].Y);
        Spline.SetKnuckle(I + 1, false);
    }
    Spline.SetInterpolated(FInterpolate);
    // The spline is asked for FFactor × N fragments: 10 points with a factor of 4 ask for 40.
    Spline.SetFragments(FFactor * N);
    const Integer Fragments = Spline.GetFragments();
    // The result has Fragments + 1 points, sampled at K/Fragments from 0 to 1 inclusive. When
    // Fragments is 0, its one point keeps its default value.
    TPointArray Result(static_cast<size_t>(Fragments) + 1);
    if (Fragments < 1) return Result;
    const Double Step = 1.0 / Fragments;
    for (Integer K = 0; K <= Fragments; ++K) {
        const TVertex V = Spline.Value(K * Step);
        Result[K] = TPoint{static_cast<Integer>(Round(V.X)), static_cast<Integer>(Round(V.Y))};
    }
    return Result;
}

void TSmoothPoints::Publish(TPublisher<TSmoothPoints>& P) {
    using T = TSmoothPoints;
    P.Property("Active", &T::GetActive, &T::SetActive).Default(false);
    P.Property("Interpolate", &T::GetInterpolate, &T::SetInterpolate).Default(false);
}

// ---- The walk with gaps ------------------------------------------------------------------------

namespace {

Double Distance(const TPoint& A, const TPoint& B) {
    // In 64 bits: far off-screen points would overflow a 32-bit sum of squares.
    const Int64 DX = Int64(B.X) - A.X, DY = Int64(B.Y) - A.Y;
    return std::sqrt(static_cast<Double>(DX * DX + DY * DY));
}

Integer RoundInt(Double V) {
    // nearbyint rounds halfway cases by the current rounding mode, which is to even by default:
    // 2.5 gives 2.
    return static_cast<Integer>(std::nearbyint(V));
}

// The point Dist pixels from A towards B.
TPoint Toward(const TPoint& A, const TPoint& B, Integer Dist) {
    return PointAtDistance(B, A, Dist);
}

} // namespace

Integer ContourMarkAngle(const TPoint& From, const TPoint& To) {
    const Double DX = To.X - From.X, DY = To.Y - From.Y;
    // atan2 takes DX first, so adding 90° gives the line's direction as a text angle. For a line
    // from (0,0) to (10,0): atan2(10,0) is 90°, plus 90° is 180°, which falls in 90..270 and turns
    // to 360.
    const Double Theta = std::atan2(DX, DY) + M_PI * 0.5;
    Integer A = RoundInt(Theta * 180.0 / M_PI);
    // Theta ranges from -90° to 270°, so a single addition of 360 brings every angle into 0..360.
    if (A < 0) A += 360;
    // Angles between 90 and 270 are turned by 180 so the text never reads upside down.
    if (A > 90 && A < 270) {
        A += 180;
        if (A > 360) A -= 360;
    }
    return A;
}

void ContourGapWalk(const TPointArray& P, Integer Gap, Integer Density, TContourLineSink& Sink) {
    const Integer N = static_cast<Integer>(P.size());
    if (N == 0) return;
    Density = std::max(1, Density);
    const Double D = Gap;
    Sink.MoveTo(P[0]);
    // A is the anchor, the last point the line reached. Counter counts stretches longer than the
    // gap, and only every Density-th of them carries a mark.
    Integer A = 0, Counter = 0;
    for (Integer I = 1; I < N; ++I) {
        Double DA = Distance(P[A], P[I]);
        // Points within Gap pixels of the anchor are passed over here and drawn later from the
        // anchor.
        if (DA <= D) continue;
        const Double DPrev = Distance(P[I - 1], P[I]);
        ++Counter;
        // A stretch without a mark is drawn through every point from the anchor to I. With Density
        // 4, only the 4th, 8th and later long stretches get a mark.
        if (Counter % Density != 0) {
            for (Integer K = A; K <= I; ++K)
                Sink.LineTo(P[K]);
            A = I;
            continue;
        }
        // When the last piece alone is longer than the gap, the gap sits in its middle. With DPrev
        // 30 and Gap 10, the line stops 10 px past P[I-1], and drawing resumes 20 px past it:
        // (10+30)/2.
        if (DPrev > D) {
            for (Integer K = A + 1; K <= I - 1; ++K)
                Sink.LineTo(P[K]);
            A = I - 1;
            DA = DPrev;
            Sink.LineTo(Toward(P[I - 1], P[I], RoundInt((DPrev - D) * 0.5)));
        }
        // The mark's centre lies midway between the anchor and P[I], turned along that direction.
        const TPoint Center = Toward(P[A], P[I], RoundInt(DA * 0.5));
        Sink.Mark(Center, ContourMarkAngle(P[A], P[I]));
        // When the gap is longer than the last piece, drawing resumes at P[I]; otherwise it
        // resumes past the gap on that piece.
        if (D > DPrev)
            Sink.MoveTo(P[I]);
        else
            Sink.MoveTo(Toward(P[I - 1], P[I], RoundInt((D + DPrev) * 0.5)));
        A = I;
    }
    // The rest of the line, from the anchor to the last point, is drawn after the loop.
    for (Integer K = A; K < N; ++K)
        Sink.LineTo(P[K]);
}

// ---- The level loop of the contour series ------------------------------------------------------

namespace {

// Draws on the chart canvas, flat in 2D or on the plane at height Y in 3D (the second
// coordinate of each point is then the depth); marks go to the series.
class TCanvasLineSink : public TContourLineSink {
public:
    // In 3D each point is drawn at X, the fixed height Y and depth P.Y.
    TCanvasLineSink(TCanvas3D* C, bool Is3D, Integer Y) : FC(C), F3D(Is3D), FY(Y) {}
    void MoveTo(const TPoint& P) override {
        if (F3D)
            FC->MoveTo3D(P.X, FY, P.Y);
        else
            FC->MoveTo(P.X, P.Y);
    }
    void LineTo(const TPoint& P) override {
        if (F3D)
            FC->LineTo3D(P.X, FY, P.Y);
        else
            FC->LineTo(P.X, P.Y);
    }
    void Mark(const TPoint& Center, Integer Angle) override {
        // Marks reach the series only through OnMark; with no handler set they are dropped.
        if (OnMark) OnMark(Center, Angle);
    }
    std::function<void(const TPoint&, Integer)> OnMark;

private:
    TCanvas3D* FC;
    bool F3D;
    Integer FY;
};

// No drawn pixel may come from a coordinate the canvas cannot hold.
Integer Clamp(Integer V) {
    return std::clamp(V, -0x3FFFFFFF, 0x3FFFFFFF);
}

} // namespace

void TContourSeries::DrawLevelLines(const std::vector<TLevelEntry>& Entries, Integer& LinesY) {
    TCanvas3D* C = FParentChart->Canvas();
    const bool Is3D = FParentChart->View3D();
    TSeriesMarks* M = GetMarks();
    TChartAxis* VAxis = VertAxisInUse();
    TChartAxis* HAxis = HorizAxisInUse();
    TChartAxis* ZAxis = GetZAxis();
    auto Position = std::make_unique<TSeriesMarkPosition>();
    // A DrawEvery below 1 counts as 1, so every level can get marks.
    const Integer Every = std::max<Integer>(1, M->GetDrawEvery());
    // DrawPointers overwrites StartZ, MiddleZ and EndZ in 3D with each point's depth, so their
    // values are restored after the loop.
    const Integer SavedStartZ = StartZ, SavedMiddleZ = MiddleZ, SavedEndZ = EndZ;

    for (Integer I = 0; I < static_cast<Integer>(Entries.size()); ++I) {
        const TLevelEntry& E = Entries[static_cast<size_t>(I)];
        // In 3D with FYPositionLevel, each level is drawn at the height of its value on the
        // vertical axis. Otherwise, or for an infinite value, the height from the caller or from
        // the previous level stays, and the caller gets the final height back.
        if (Is3D && FYPositionLevel && std::isfinite(E.Value))
            LinesY = Clamp(VAxis->CalcYPosValue(E.Value));
        const Integer Y = LinesY;
        // With DrawEvery 3, only levels 0, 3, 6 and so on are marked.
        const bool ShowMarks = M->GetVisible() && FContourMarks->GetAtSegments() && I % Every == 0;
        String Text;
        Integer W = 0, H = 0;
        if (ShowMarks) {
            switch (M->GetStyle()) {
            case smsSeriesTitle: Text = SeriesTitleOrName(this); break;
            case smsPointIndex: Text = IntToStr(I); break;
            default: Text = FormatFloat(GetValueFormat(), E.Value);
            }
            // The mark's size is measured once per level. W widens the gaps left in the lines, and
            // H/2 offsets each mark.
            CalculateMarkPosition(M, Text, 0, 0, Position.get());
            W = Position->Width;
            H = Position->Height;
        }
        // RestorePen puts the level's pen and colour back on the canvas after marks and pointers
        // have changed it.
        auto RestorePen = [&] { C->AssignVisiblePenColor(E.LinePen, E.LineColor); };
        RestorePen();
        if (OnBeforeDrawLevel) OnBeforeDrawLevel(this, I);

        // One mark at (X, YMark), skipped when it would overlap an earlier one.
        auto DrawOneMark = [&](Integer X, Integer YMark, Integer Angle, TColor Color) {
            // In 3D the mark stands at the level's height Y, and YMark becomes its depth
            // (ZPosition).
            Integer Vert = YMark;
            if (Is3D) {
                M->ZPosition = YMark;
                Vert = Y;
            }
            M->Positions()->MoveTo(Position.get(), X, Vert);
            // With AntiOverlap, a mark whose bounds meet any kept position is skipped, and each
            // drawn mark is kept as a copy so later marks are tested against it.
            if (FContourMarks->GetAntiOverlap()) {
                const TRect B = Position->Bounds();
                for (Integer K = 0; K < M->Positions()->Count(); ++K) {
                    TSeriesMarkPosition* Other = M->Positions()->Get(K);
                    if (Other != nullptr && ZelRectIntersects(B, Other->Bounds())) return;
                }
            }
            const Integer OldAngle = M->GetAngle();
            const TColor OldFont = M->GetFont()->GetColor();
            // The level's angle is added to the marks' own angle. Angle and font colour are
            // restored afterwards, so the change applies to this mark only.
            M->SetAngle(Angle + OldAngle);
            if (FContourMarks->GetColorLevel()) M->GetFont()->SetColor(Color);
            M->DrawItem(M, Color, Text, Position.get());
            if (FContourMarks->GetAntiOverlap()) {
                auto* Copy = new TSeriesMarkPosition;
                Copy->Assign(Position.get());
                M->Positions()->Add(Copy);
            }
            M->SetAngle(OldAngle);
            M->GetFont()->SetColor(OldFont);
            RestorePen();
        };
        auto DrawPointers = [&](const TPointArray& Pts, TColor Color) {
            FPointer->PrepareCanvas(C, Color);
            for (const TPoint& P : Pts) {
                if (Is3D) {
                    // In 3D each pointer is drawn at height Y, with StartZ, MiddleZ and EndZ set
                    // to the point's depth P.Y.
                    StartZ = MiddleZ = EndZ = P.Y;
                    FPointer->Draw(P.X, Y, Color, FPointer->GetStyle());
                } else
                    FPointer->Draw(P.X, P.Y, Color, FPointer->GetStyle());
            }
            RestorePen();
        };

        // Levels that touch the data only in single points (a peak or a pit exactly at the
        // first or last level) have no line: their points are shown instead.
        const bool Edge = I == 0 || I == static_cast<Integer>(Entries.size()) - 1;
        if (Edge && E.Level->SegmentCount() == 0 && (FPointer->GetVisible() || ShowMarks)) {
            const TChartValues& Xs = XValues()->Value;
            const TChartValues& Ys = YValues()->Value;
            const TChartValues& Zs = FZValues->Value;
            for (Integer K = 0; K < Count(); ++K) {
                const Double V = Ys[K];
                // The tolerance is 1e-12 of the smaller magnitude, so with 0 on either side only
                // an exact match counts. The negated <= also rejects NaN.
                const Double Eps = std::min(std::fabs(V), std::fabs(E.Value)) * 1e-12;
                if (!(std::fabs(V - E.Value) <= Eps) || !std::isfinite(Xs[K]) ||
                    !std::isfinite(Zs[K]))
                    continue;
                const TPoint P{Clamp(HAxis->CalcXPosValue(Xs[K])), Clamp(ZAxis->CalcPosValue(Zs[K]))};
                // Without a visible pointer, the point shows as a single pixel in the level's
                // colour.
                if (FPointer->GetVisible())
                    DrawPointers(TPointArray{P}, E.Color);
                else if (Is3D)
                    C->SetPixel3D(P.X, Y, P.Y, E.Color);
                else
                    C->SetPixel(P.X, P.Y, E.Color);
                if (ShowMarks) DrawOneMark(P.X, P.Y, 0, E.Color);
            }
        }

        TCanvasLineSink Sink(C, Is3D, Y);
        Sink.OnMark = [&](const TPoint& R, Integer Angle) {
            // Each mark sits half its height, H/2, off the centre of its gap.
            DrawOneMark(R.X, R.Y + H / 2, Angle, E.Color);
        };
        TPointArray Pts;
        for (Integer S = 0; S < E.Level->SegmentCount(); ++S) {
            E.Level->GetSegmentPoints(S, Pts);
            // Clamping runs before smoothing, so the spline never sees out-of-range coordinates.
            for (TPoint& P : Pts)
                P = TPoint{Clamp(P.X), Clamp(P.Y)};
            // Smoothing replaces Pts, so the pointers below are drawn on the smoothed points too.
            if (FSmoothing->GetActive()) Pts = FSmoothing->Calculate(Pts);
            // Without marks, 3D lines go point by point through the sink, and 2D uses a single
            // Polyline call.
            if (!ShowMarks) {
                if (Is3D) {
                    Sink.MoveTo(Pts[0]);
                    for (size_t K = 1; K < Pts.size(); ++K)
                        Sink.LineTo(Pts[K]);
                } else
                    C->Polyline(Pts.data(), static_cast<Integer>(Pts.size()) - 1);
            } else
                ContourGapWalk(Pts, 2 * FContourMarks->GetMargin() + W,
                               FContourMarks->GetDensity(), Sink);
            if (FPointer->GetVisible()) DrawPointers(Pts, E.Color);
        }
    }
    StartZ = SavedStartZ;
    MiddleZ = SavedMiddleZ;
    EndZ = SavedEndZ;
}

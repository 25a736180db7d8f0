/*
 * Evaluates a uniform cubic B-spline through plane points held from index 1, with index 0 unused.
 * AddPoint, SetPoint, SetKnuckle and SetInterpolated only clear Build. The next
 * GetNumberOfVertices or Value call runs Rebuild, which lays out the vertex list with knuckles
 * tripled, solves it with FInterpolate when interpolated, then adds a phantom vertex at each end
 * with FPhantomPoints. Value then blends the four vertices nearest to t with the cubic basis.
 */
#include "chart/series/spline/BSpline.h"

#include <cmath>

namespace {
// SetFragments clamps to this.
constexpr Integer MaxFragments = 600;
// Three vertices closer than this in both coordinates count as one corner point.
constexpr Double SamePoint = 0.00001;
} // namespace

TBSpline::TBSpline() { Clear(); }

TBSpline::~TBSpline() { Clear(); }

void TBSpline::AddPoint(Double X, Double Y) {
    // The capacity grows by 5 only when every slot is taken; points are stored from index 1, as
    // the vector holds Capacity + 1 entries.
    if (Capacity == NumberOfPoints) SetCapacity(Capacity + 5);
    ++NumberOfPoints;
    Points[NumberOfPoints] = TVertex{X, Y};
    // Leaves the vertex list stale, so the next read rebuilds it.
    SetBuild(false);
}

void TBSpline::SetPoint(Integer Index, const TVertex& Value) {
    // Leaves the vertex list stale, so the next read rebuilds it.
    Points[Index] = Value;
    SetBuild(false);
}

bool TBSpline::GetKnuckle(Integer Index) const {
    // The end points answer false whatever the list holds, so Rebuild never triples them.
    if (Index == 1 || Index == NumberOfPoints) return false;
    return KnuckleList[Index];
}

void TBSpline::SetKnuckle(Integer Index, bool Value) {
    KnuckleList[Index] = Value;
    SetBuild(false);
}

void TBSpline::SetInterpolated(bool Value) {
    if (Value == Interpolated) return;
    Interpolated = Value;
    SetBuild(false);
}

void TBSpline::SetFragments(Integer Value) {
    if (Value == Fragments) return;
    // The vertices do not depend on the fragment count, so the spline stays built.
    Fragments = Value > MaxFragments ? MaxFragments : Value;
}

void TBSpline::SetBuild(bool Value) {
    // Clearing drops the vertex list and its count; setting true only raises the flag.
    if (!Value) {
        if (Build) ClearVertexList();
        NumberOfVertices = 0;
    }
    Build = Value;
}

void TBSpline::SetCapacity(Integer NewCapacity) {
    if (NewCapacity == Capacity) return;
    if (NewCapacity > 0) {
        Points.resize(size_t(NewCapacity) + 1);
        KnuckleList.assign(size_t(NewCapacity), false);
    }
    Capacity = NewCapacity;
}

Integer TBSpline::GetNumberOfVertices() {
    if (!Build) Rebuild();
    return NumberOfVertices;
}

// Resets every setting to its initial value, including Fragments to 100 and Interpolated to false.
void TBSpline::Clear() {
    if (NumberOfVertices > 0) ClearVertexList();
    NumberOfPoints = 0;
    NumberOfVertices = 0;
    Build = false;
    SetCapacity(0);
    Interpolated = false;
    Fragments = 100;
}

void TBSpline::ClearVertexList() {
    VertexList.clear();
    VertexList.shrink_to_fit();
}

// With fewer than two points no vertices are made, yet Build is still set. Example: four points
// with point 2 a knuckle give 1 + 3 + 1 + 1 = 6 vertices, V1 = P1, V2..V4 = P2, V5 = P3, V6 = P4.
// Slots 0 and 7 are left for the phantoms.
void TBSpline::Rebuild() {
    if (NumberOfPoints > 1) {
        ClearVertexList();
        NumberOfVertices = 0;
        for (Integer K = 1; K <= NumberOfPoints; ++K)
            NumberOfVertices += GetKnuckle(K) ? 3 : 1;
        VertexList.assign(size_t(NumberOfVertices) + 2, TVertex{});
        Integer J = 0;
        for (Integer K = 1; K <= NumberOfPoints; ++K) {
            if (GetKnuckle(K)) {
                VertexList[J + 1] = Points[K];
                VertexList[J + 2] = Points[K];
                J += 2;
            }
            VertexList[J + 1] = Points[K];
            ++J;
        }
        // Interpolation comes before the phantoms, so they extend the solved vertices.
        if (Interpolated) FInterpolate();
    }
    Build = true;
    FPhantomPoints();
}

// Solves the tridiagonal system whose rows weigh each vertex with its neighbours by the
// cubic basis (1/6, 2/3, 1/6), so that the curve passes through every point. The first and
// last rows, and the rows of three coinciding vertices (a corner), are identity rows. Only
// the three diagonals are kept: elimination in row order touches nothing else.
void TBSpline::FInterpolate() {
    const Integer N = NumberOfVertices;
    if (N < 3) return;
    std::vector<Double> Lower(size_t(N) + 2, 0), Diag(size_t(N) + 2, 0), Upper(size_t(N) + 2, 0);
    for (Integer I = 2; I <= N - 1; ++I) {
        Lower[I] = 1.0 / 6;
        Diag[I] = 2.0 / 3;
        Upper[I] = 1.0 / 6;
    }
    Diag[1] = 1;
    Diag[N] = 1;
    auto Identity = [&](Integer Row) {
        Lower[Row] = 0;
        Diag[Row] = 1;
        Upper[Row] = 0;
    };
    const TVertexList& V = VertexList;
    // A corner's three rows are made identity rows, so its vertices stay where they are and the
    // curve keeps the corner.
    for (Integer I = 3; I < N - 1;) {
        if (std::fabs(V[I].X - V[I - 1].X) < SamePoint && std::fabs(V[I + 1].X - V[I].X) < SamePoint &&
            std::fabs(V[I].Y - V[I - 1].Y) < SamePoint && std::fabs(V[I + 1].Y - V[I].Y) < SamePoint) {
            Identity(I - 1);
            Identity(I);
            Identity(I + 1);
            I += 2;
        } else {
            ++I;
        }
    }
    TVertexList R(VertexList);
    // Forward elimination of the Thomas algorithm, applied to X and Y together.
    for (Integer I = 1; I <= N - 1; ++I) {
        const Double F = Lower[I + 1] / Diag[I];
        Diag[I + 1] -= F * Upper[I];
        R[I + 1].X -= F * R[I].X;
        R[I + 1].Y -= F * R[I].Y;
    }
    TVertexList Solved(size_t(N) + 2, TVertex{});
    Solved[N] = TVertex{R[N].X / Diag[N], R[N].Y / Diag[N]};
    for (Integer I = N - 1; I >= 1; --I)
        Solved[I] = TVertex{(R[I].X - Upper[I] * Solved[I + 1].X) / Diag[I],
                            (R[I].Y - Upper[I] * Solved[I + 1].Y) / Diag[I]};
    VertexList.swap(Solved);
}

// Reflects the second vertex through the first, and likewise at the far end: V1 = (0, 0), V2 = (1,
// 2) give V0 = (-1, -2). The basis then gives exactly V1 at t = 0.
void TBSpline::FPhantomPoints() {
    const Integer N = NumberOfVertices;
    if (N < 2) return;
    VertexList[0] = TVertex{2 * VertexList[1].X - VertexList[2].X, 2 * VertexList[1].Y - VertexList[2].Y};
    VertexList[N + 1] = TVertex{2 * VertexList[N].X - VertexList[N - 1].X,
                                2 * VertexList[N].Y - VertexList[N - 1].Y};
}

TVertex TBSpline::Value(Double T) {
    TVertex Result;
    if (NumberOfPoints < 2) return Result;
    if (!Build) Rebuild();
    const Integer N = NumberOfVertices;
    // Maps t onto vertex positions, t = 0 to 1 and t = 1 to N. With N = 6 and t = 0.5, X is 3.5,
    // so vertices 2 to 5 at distances 1.5, 0.5, 0.5 and 1.5 weigh 1/48, 23/48, 23/48 and 1/48.
    const Double X = (N - 1) * T + 1;
    // Far outside 0..1 no vertex lies within reach; the truncation below must stay in range.
    if (!(X > -2 && X < N + 4)) return Result;
    Integer J = static_cast<Integer>(std::trunc(X - 1));
    if (J < 0) J = 0;
    for (Integer I = J; I <= J + 3 && I <= N + 1; ++I) {
        const Double D = std::fabs(I - X);
        if (D >= 2) continue;
        const Double W = D < 1 ? 2.0 / 3 - D * D + D * D * D / 2 : (2 - D) * (2 - D) * (2 - D) / 6;
        Result.X += W * VertexList[I].X;
        Result.Y += W * VertexList[I].Y;
    }
    return Result;
}

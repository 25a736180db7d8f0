// Tracing the level lines of a contour series: the cell loop over the grid, the pieces of one
// cell from the case table, and the joining of pieces into polylines.
#include "chart/series/grid/ContourSegments.h"
#include "chart/series/grid/ContourSeries.h"

#include <algorithm>
#include <cmath>

const Byte ContourCaseTable[27] = {
    0, 0, 8, 0, 2, 5, 7, 6, 9, // s1 = -1
    0, 3, 4, 1, 3, 1, 4, 3, 0, // s1 = 0
    9, 6, 7, 5, 2, 0, 8, 0, 0, // s1 = +1
};

namespace {

// Two line ends are the same point when they differ by no more than this in X and in Z.
constexpr Double JoinTolerance = 0.0001;

inline bool Match(const TContourPoint& A, const TContourPoint& B) {
    return std::fabs(A.X - B.X) <= JoinTolerance && std::fabs(A.Z - B.Z) <= JoinTolerance;
}

inline Integer LevelSign(Double V) {
    return V > 0 ? 1 : (V < 0 ? -1 : 0);
}

// Where h falls to zero on the side from vertex p to vertex q (their signs are opposite).
inline TContourPoint Crossing(const TLevelDifs& D, Integer p, Integer q) {
    const long double R = 1.0L / static_cast<long double>(D.h[q] - D.h[p]);
    const long double Hp = D.h[p], Hq = D.h[q];
    return TContourPoint{static_cast<Double>((Hq * D.xh[p] - Hp * D.xh[q]) * R),
                         static_cast<Double>((Hq * D.yh[p] - Hp * D.yh[q]) * R)};
}

} // namespace

Integer ContourCellPieces(const TLevelDifs& D, TContourPoint (&Pieces)[4][2]) {
    Integer S[5];
    for (Integer I = 0; I < 5; ++I)
        S[I] = LevelSign(D.h[I]);
    Integer N = 0;
    for (Integer M = 1; M <= 4; ++M) {
        const Integer A = M, C = 0, B = M == 4 ? 1 : M + 1;
        const Byte Case = ContourCaseTable[(S[A] + 1) * 9 + (S[C] + 1) * 3 + (S[B] + 1)];
        if (Case == 0) continue;
        auto V = [&](Integer I) { return TContourPoint{D.xh[I], D.yh[I]}; };
        TContourPoint P1, P2;
        switch (Case) {
        case 1: P1 = V(A); P2 = V(C); break;
        case 2: P1 = V(C); P2 = V(B); break;
        case 3: P1 = V(B); P2 = V(A); break;
        case 4: P1 = V(A); P2 = Crossing(D, C, B); break;
        case 5: P1 = V(C); P2 = Crossing(D, B, A); break;
        case 6: P1 = V(B); P2 = Crossing(D, A, C); break;
        case 7: P1 = Crossing(D, A, C); P2 = Crossing(D, C, B); break;
        case 8: P1 = Crossing(D, C, B); P2 = Crossing(D, B, A); break;
        default: P1 = Crossing(D, B, A); P2 = Crossing(D, A, C); break;
        }
        // Two neighbouring triangles share the side from a corner to the centre: when the
        // line runs along it, both yield it. The second copy would only double back.
        bool Twice = false;
        for (Integer K = 0; K < N && !Twice; ++K)
            Twice = (Pieces[K][0] == P1 && Pieces[K][1] == P2) ||
                    (Pieces[K][0] == P2 && Pieces[K][1] == P1);
        if (Twice) continue;
        Pieces[N][0] = P1;
        Pieces[N][1] = P2;
        ++N;
    }
    return N;
}

// ---- Joining -----------------------------------------------------------------------------------

std::vector<TContourPoint> TSegmentJoiner::TLine::Points() const {
    std::vector<TContourPoint> R(Front.rbegin(), Front.rend());
    R.insert(R.end(), Back.begin(), Back.end());
    return R;
}

TSegmentJoiner::TSegmentJoiner(Double BucketWidth)
    : FInvWidth(1 / (std::isfinite(BucketWidth) ? std::max(BucketWidth, 2 * JoinTolerance)
                                                : 2 * JoinTolerance)) {}

TSegmentJoiner::TSegmentJoiner(Double BucketWidth, Double X0, Double Z0, Double X1, Double Z1)
    : TSegmentJoiner(BucketWidth) {
    if (!(std::isfinite(X0) && std::isfinite(X1) && std::isfinite(Z0) && std::isfinite(Z1)))
        return;
    const Int64 BX0 = Bucket(std::min(X0, X1)), BX1 = Bucket(std::max(X0, X1));
    const Int64 BZ0 = Bucket(std::min(Z0, Z1)), BZ1 = Bucket(std::max(Z0, Z1));
    // A table for the area is worth it only while it stays a modest size.
    constexpr Int64 MaxBuckets = Int64(1) << 24;
    if (BX1 - BX0 >= MaxBuckets || BZ1 - BZ0 >= MaxBuckets ||
        (BX1 - BX0 + 1) * (BZ1 - BZ0 + 1) > MaxBuckets)
        return;
    FBX0 = BX0;
    FBZ0 = BZ0;
    FNBX = BX1 - BX0 + 1;
    FNBZ = BZ1 - BZ0 + 1;
    FHeads.assign(static_cast<size_t>(FNBX * FNBZ), -1);
}

size_t TSegmentJoiner::DenseIndex(Int64 BX, Int64 BZ) const {
    // Ends beyond the area share its border buckets.
    BX = std::clamp(BX - FBX0, Int64(0), FNBX - 1);
    BZ = std::clamp(BZ - FBZ0, Int64(0), FNBZ - 1);
    return static_cast<size_t>(BZ * FNBX + BX);
}

TSegmentJoiner::TSegmentJoiner(TLevelSegments&& Lines, Double BucketWidth)
    : TSegmentJoiner(BucketWidth) {
    FLines.reserve(Lines.size());
    for (TLevelSegment& L : Lines)
        AddLine(std::move(L.Points));
}

void TSegmentJoiner::AddLine(std::vector<TContourPoint>&& Points) {
    TLine L;
    L.First = Points.front();
    L.Last = Points.back();
    L.Back = std::move(Points);
    FLines.push_back(std::move(L));
    const Integer I = static_cast<Integer>(FLines.size()) - 1;
    Register(I, FLines.back().First);
    Register(I, FLines.back().Last);
    ++FAlive;
}

namespace {

// The whole bucket number at or below S, a coordinate in bucket widths. Huge coordinates
// (and no number at all) share the outermost buckets: slower, never wrong, as every
// candidate is tested exactly.
inline Int64 FloorBucket(Double S) {
    if (!(S > -1e15))
        S = -1e15;
    else if (S > 1e15)
        S = 1e15;
    const Int64 I = static_cast<Int64>(S);
    return I - (static_cast<Double>(I) > S ? 1 : 0);
}

} // namespace

Int64 TSegmentJoiner::Bucket(Double V) const {
    // Bucket borders lie a quarter width off the multiples of the width.
    return FloorBucket(V * FInvWidth + 0.25);
}

namespace {

// Spreads the bits of a bucket key over the table.
inline uint64_t MixKey(uint64_t K) {
    K ^= K >> 33;
    K *= 0xFF51AFD7ED558CCDULL;
    K ^= K >> 33;
    return K;
}

} // namespace

size_t TSegmentJoiner::SlotOf(uint64_t Key) const {
    const size_t Mask = FSlots.size() - 1;
    size_t I = static_cast<size_t>(MixKey(Key)) & Mask;
    while (FSlots[I].Used && FSlots[I].Key != Key)
        I = (I + 1) & Mask;
    return I;
}

void TSegmentJoiner::Grow() {
    // Twice the size; buckets whose lists emptied are left behind.
    std::vector<TSlot> Old = std::move(FSlots);
    FSlots.assign(std::max<size_t>(64, Old.size() * 2), TSlot{});
    FUsedSlots = 0;
    for (const TSlot& S : Old)
        if (S.Used && S.Head != -1) {
            FSlots[SlotOf(S.Key)] = S;
            ++FUsedSlots;
        }
}

const Integer* TSegmentJoiner::FindHead(Int64 BX, Int64 BZ) const {
    if (!FHeads.empty()) return &FHeads[DenseIndex(BX, BZ)];
    if (FSlots.empty()) return nullptr;
    const TSlot& S = FSlots[SlotOf(KeyOf(BX, BZ))];
    return S.Used ? &S.Head : nullptr;
}

Integer& TSegmentJoiner::MakeHead(Int64 BX, Int64 BZ) {
    if (!FHeads.empty()) return FHeads[DenseIndex(BX, BZ)];
    if ((FUsedSlots + 1) * 2 > FSlots.size()) Grow();
    const uint64_t Key = KeyOf(BX, BZ);
    TSlot& S = FSlots[SlotOf(Key)];
    if (!S.Used) {
        S.Used = true;
        S.Key = Key;
        ++FUsedSlots;
    }
    return S.Head;
}

void TSegmentJoiner::Register(Integer Line, const TContourPoint& P) {
    Integer& Head = MakeHead(Bucket(P.X), Bucket(P.Z));
    Integer N;
    if (FFreeNode != -1) {
        N = FFreeNode;
        FFreeNode = FNodes[static_cast<size_t>(N)].Next;
    } else {
        N = static_cast<Integer>(FNodes.size());
        FNodes.push_back({});
    }
    FNodes[static_cast<size_t>(N)] = TEndNode{Line, Head};
    Head = N;
}

void TSegmentJoiner::Unregister(Integer Line, const TContourPoint& P) {
    const Integer* Head = FindHead(Bucket(P.X), Bucket(P.Z));
    if (Head == nullptr) return;
    for (Integer* Link = const_cast<Integer*>(Head); *Link != -1;
         Link = &FNodes[static_cast<size_t>(*Link)].Next) {
        const Integer N = *Link;
        if (FNodes[static_cast<size_t>(N)].Line == Line) {
            *Link = FNodes[static_cast<size_t>(N)].Next;
            FNodes[static_cast<size_t>(N)].Next = FFreeNode;
            FFreeNode = N;
            return;
        }
    }
}

Integer TSegmentJoiner::FirstLineAt(const TContourPoint& P, Integer Except, Integer Limit) const {
    // A match lies in the buckets that the square of the tolerance around P touches (taken
    // twice as wide, so that rounding at its edge cannot miss one).
    const Double Reach = 2 * JoinTolerance * FInvWidth;
    const Double SX = P.X * FInvWidth + 0.25, SZ = P.Z * FInvWidth + 0.25;
    const Int64 X0 = FloorBucket(SX - Reach), X1 = FloorBucket(SX + Reach);
    const Int64 Z0 = FloorBucket(SZ - Reach), Z1 = FloorBucket(SZ + Reach);
    Integer Best = -1;
    for (Int64 BX = X0; BX <= X1; ++BX)
        for (Int64 BZ = Z0; BZ <= Z1; ++BZ) {
            const Integer* Head = FindHead(BX, BZ);
            if (Head == nullptr) continue;
            for (Integer N = *Head; N != -1; N = FNodes[static_cast<size_t>(N)].Next) {
                const Integer L = FNodes[static_cast<size_t>(N)].Line;
                if (L == Except || (Best != -1 && L >= Best) || (Limit != -1 && L >= Limit))
                    continue;
                const TLine& Q = FLines[static_cast<size_t>(L)];
                if (Match(P, Q.First) || Match(P, Q.Last)) Best = L;
            }
        }
    return Best;
}

void TSegmentJoiner::AddSegment(const TContourPoint& P1, const TContourPoint& P2) {
    // The first line in list order that either end of the piece meets.
    const Integer A = FirstLineAt(P1, -1, -1);
    const Integer I = FirstLineAt(P2, -1, A);
    const Integer Line = I != -1 ? I : A;
    if (Line == -1) {
        AddLine({P1, P2});
        return;
    }
    TLine& L = FLines[static_cast<size_t>(Line)];
    const TContourPoint F = L.First, T = L.Last;
    bool AtStart;
    if (Match(P1, F) || Match(P2, F)) {
        Unregister(Line, F);
        L.PushFront(Match(P1, F) ? P2 : P1);
        Register(Line, L.First);
        AtStart = true;
    } else {
        Unregister(Line, T);
        L.PushBack(Match(P1, T) ? P2 : P1);
        Register(Line, L.Last);
        AtStart = false;
    }
    if (FAlive > 1) Join(Line, AtStart);
}

void TSegmentJoiner::JoinSegment(Integer S, Integer E) {
    Join(S, E == 0);
}

void TSegmentJoiner::Join(Integer S, bool AtStart) {
    const TContourPoint P = AtStart ? FLines[static_cast<size_t>(S)].First
                                    : FLines[static_cast<size_t>(S)].Last;
    const Integer T = FirstLineAt(P, S, -1);
    if (T == -1) return;
    TLine& SL = FLines[static_cast<size_t>(S)];
    TLine& TL = FLines[static_cast<size_t>(T)];
    const size_t NF = TL.Front.size(), M = NF + TL.Back.size();
    // Point K of T in line order.
    auto TP = [&](size_t K) -> const TContourPoint& {
        return K < NF ? TL.Front[NF - 1 - K] : TL.Back[K - NF];
    };
    Unregister(T, TL.First);
    Unregister(T, TL.Last);
    Unregister(S, P);
    // T continues S from P; the point of T at P is dropped. From P outward, T's points run
    // in order when T starts at P, else reversed.
    const bool FromStart = Match(P, TL.First);
    for (size_t K = 1; K < M; ++K) {
        const TContourPoint& Q = FromStart ? TP(K) : TP(M - 1 - K);
        if (AtStart)
            SL.PushFront(Q);
        else
            SL.PushBack(Q);
    }
    Register(S, AtStart ? SL.First : SL.Last);
    TL.Alive = false;
    TL.Front = {};
    TL.Back = {};
    --FAlive;
}

TLevelSegments TSegmentJoiner::Take() {
    TLevelSegments R;
    R.reserve(static_cast<size_t>(FAlive));
    for (TLine& L : FLines)
        if (L.Alive) R.push_back(TLevelSegment{L.Points()});
    FLines.clear();
    std::fill(FHeads.begin(), FHeads.end(), -1);
    FSlots.clear();
    FUsedSlots = 0;
    FNodes.clear();
    FFreeNode = -1;
    FAlive = 0;
    return R;
}

void TContourLevel::AddSegment(const TContourPoint& P1, const TContourPoint& P2) {
    TSegmentJoiner J(std::move(FSegments));
    J.AddSegment(P1, P2);
    FSegments = J.Take();
}

void TContourLevel::JoinSegment(Integer S, Integer E) {
    TSegmentJoiner J(std::move(FSegments));
    J.JoinSegment(S, E);
    FSegments = J.Take();
}

// ---- The cell loop -----------------------------------------------------------------------------

void TContourSeries::TraceLevels(const std::vector<TLevelEntry>& Entries) {
    if (Entries.empty()) return;
    if (GridColumns() != FNumXValues + 1 || GridRows() != FNumZValues + 1) FillGridIndex();
    CellStepX = 1;
    CellStepZ = 1;
    // The quick rejection uses the whole span of the levels, so that levels in any order
    // are all found.
    Double LoLevel = 0, HiLevel = 0;
    bool AnyLevel = false;
    for (const TLevelEntry& E : Entries) {
        if (!std::isfinite(E.Value)) continue;
        LoLevel = AnyLevel ? std::min(LoLevel, E.Value) : E.Value;
        HiLevel = AnyLevel ? std::max(HiLevel, E.Value) : E.Value;
        AnyLevel = true;
    }
    if (!AnyLevel) return;
    const Double* Xs = XValues()->Value.data();
    const Double* Ys = YValues()->Value.data();
    const Double* Zs = FZValues->Value.data();
    const Integer NX = std::min(FNumXValues, GridColumns() - 1);
    const Integer NZ = std::min(FNumZValues, GridRows() - 1);
    // The cells any level crosses, with their corner values and sides, gathered once.
    struct TCell {
        Double Y0, Y1, Y2, Y3, Min, Max, X0, X1, Z0, Z1;
    };
    std::vector<TCell> Cells;
    for (Integer Z = 1; Z < NZ; ++Z)
        for (Integer X = 1; X < NX; ++X) {
            if (!ExistFourGridIndex(X, Z)) continue;
            const Integer I0 = CornerIndex[0], I1 = CornerIndex[1], I2 = CornerIndex[2],
                          I3 = CornerIndex[3];
            const Double Y0 = Ys[I0], Y1 = Ys[I1], Y2 = Ys[I2], Y3 = Ys[I3];
            // A corner without a finite value or position has no line through it.
            if (!std::isfinite(Y0) || !std::isfinite(Y1) || !std::isfinite(Y2) ||
                !std::isfinite(Y3) || !std::isfinite(Xs[I0]) || !std::isfinite(Xs[I1]) ||
                !std::isfinite(Zs[I0]) || !std::isfinite(Zs[I3]))
                continue;
            Double Min = Y0, Max = Y0;
            for (Double V : {Y3, Y1, Y2}) {
                if (V < Min) Min = V;
                if (V > Max) Max = V;
            }
            if (Min > HiLevel || Max < LoLevel) continue;
            Cells.push_back(TCell{Y0, Y1, Y2, Y3, Min, Max, Xs[I0], Xs[I1], Zs[I0], Zs[I3]});
        }
    // Each level is traced over all cells in turn, so that only one level's line ends are
    // looked up at a time; the pieces reach each level in cell order all the same. Buckets
    // of line ends are half a cell wide.
    const Double CellX = (XValues()->MaxValue() - XValues()->MinValue()) / std::max(1, NX - 1);
    const Double CellZ = (FZValues->MaxValue() - FZValues->MinValue()) / std::max(1, NZ - 1);
    const Double BucketWidth = std::min(CellX, CellZ) * 0.5;
    TLevelDifs D;
    TContourPoint Pieces[4][2];
    for (const TLevelEntry& E : Entries) {
        TSegmentJoiner Joiner(BucketWidth, XValues()->MinValue(), FZValues->MinValue(),
                              XValues()->MaxValue(), FZValues->MaxValue());
        const Double L = E.Value;
        for (const TCell& K : Cells) {
            if (!(K.Min <= L && L <= K.Max)) continue;
            D.yh[1] = D.yh[2] = K.Z0;
            D.yh[3] = D.yh[4] = K.Z1;
            D.yh[0] = (K.Z0 + K.Z1) * 0.5;
            D.xh[1] = D.xh[4] = K.X0;
            D.xh[2] = D.xh[3] = K.X1;
            D.xh[0] = (K.X0 + K.X1) * 0.5;
            D.h[1] = K.Y0 - L;
            D.h[2] = K.Y1 - L;
            D.h[3] = K.Y2 - L;
            D.h[4] = K.Y3 - L;
            D.h[0] = (K.Y0 + K.Y3 + K.Y1 + K.Y2) * 0.25 - L;
            const Integer N = ContourCellPieces(D, Pieces);
            for (Integer I = 0; I < N; ++I)
                Joiner.AddSegment(Pieces[I][0], Pieces[I][1]);
        }
        E.Level->SetSegments(Joiner.Take());
    }
}

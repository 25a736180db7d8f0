#pragma once
// Tracing contour lines over a grid cell: the cell is split into four triangles around its
// centre, each vertex classed as above, on or below the level, and a 3x3x3 case table says
// which sides of each triangle the line crosses.
#include "chart/series/grid/ContourLevels.h"

#include <cstdint>
#include <vector>

// The level differences and coordinates of one cell: index 0 is the centre, 1..4 the
// corners (x, z), (x+1, z), (x+1, z+1), (x, z+1).
struct TLevelDifs {
    Double h[5] = {};
    Double xh[5] = {};
    Double yh[5] = {};
};

// Indexed by (s1 + 1) * 9 + (s0 + 1) * 3 + (s3 + 1): s1 the triangle's first corner, s0 the
// centre, s3 its second corner. 0: no crossing; 1..9 the kind of piece.
extern const Byte ContourCaseTable[27];

// The pieces of the level line in the four triangles of the cell, in triangle order, each
// as (P1, P2); returns how many were written. A piece along the side two triangles share
// comes once.
Integer ContourCellPieces(const TLevelDifs& D, TContourPoint (&Pieces)[4][2]);

// Joins pieces into polylines. Every new piece goes to the first line, in list order, that
// has an end within 0.0001 (in X and in Z) of one of the piece's ends (tested in the order:
// piece start at line start, piece end at line start, piece start at line end, piece end at
// line end); a line that grew is merged with the first other line it then meets there. A
// piece that meets no line starts a new one. Line ends are kept in a grid of square buckets
// (BucketWidth, at least twice the tolerance), so that finding a match does not scan every
// line; a width of half the grid's cell puts the cell sides and centres, where the ends lie,
// in the middle of a bucket, so that one bucket is looked at for most ends.
class TSegmentJoiner {
public:
    explicit TSegmentJoiner(Double BucketWidth = 0.001);
    // For pieces inside the area X0..X1, Z0..Z1: the buckets are a table over the area, so
    // that the ends of neighbouring cells lie close in memory as well.
    TSegmentJoiner(Double BucketWidth, Double X0, Double Z0, Double X1, Double Z1);
    TSegmentJoiner(TLevelSegments&& Lines, Double BucketWidth = 0.001);
    void AddSegment(const TContourPoint& P1, const TContourPoint& P2);
    // Line S grew at its end E (0, or its last index).
    void JoinSegment(Integer S, Integer E);
    // The lines in list order; the joiner is empty afterwards.
    TLevelSegments Take();

private:
    // A line grows at both ends: the points before its first one are kept reversed in
    // Front, the rest in Back.
    struct TLine {
        std::vector<TContourPoint> Front;
        std::vector<TContourPoint> Back;
        TContourPoint First, Last;
        bool Alive = true;
        void PushFront(const TContourPoint& P) {
            Front.push_back(P);
            First = P;
        }
        void PushBack(const TContourPoint& P) {
            Back.push_back(P);
            Last = P;
        }
        std::vector<TContourPoint> Points() const;
    };
    // One line end in a bucket's list; the nodes live in one pool and are reused.
    struct TEndNode {
        Integer Line;
        Integer Next;
    };
    // A bucket of the open-addressed table: its key and the first node of its list (-1:
    // none; the key stays, since ends come back to the same places).
    struct TSlot {
        uint64_t Key = 0;
        Integer Head = -1;
        bool Used = false;
    };
    Int64 Bucket(Double V) const;
    uint64_t KeyOf(Int64 BX, Int64 BZ) const {
        return static_cast<uint64_t>(BX) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(BZ);
    }
    uint64_t KeyOf(const TContourPoint& P) const { return KeyOf(Bucket(P.X), Bucket(P.Z)); }
    // The slot of Key: its own, or the free one where it would go.
    size_t SlotOf(uint64_t Key) const;
    void Grow();
    // The head of a bucket's list: null when the bucket has none yet; made on demand.
    const Integer* FindHead(Int64 BX, Int64 BZ) const;
    Integer& MakeHead(Int64 BX, Int64 BZ);
    size_t DenseIndex(Int64 BX, Int64 BZ) const;
    void Register(Integer Line, const TContourPoint& P);
    void Unregister(Integer Line, const TContourPoint& P);
    void AddLine(std::vector<TContourPoint>&& Points);
    void Join(Integer S, bool AtStart);
    // The first live line other than Except, and before Limit (-1: any), with an end
    // matching P; -1 for none.
    Integer FirstLineAt(const TContourPoint& P, Integer Except, Integer Limit) const;

    std::vector<TLine> FLines;
    // Line ends by bucket; keys of neighbouring buckets may collide, which costs only time.
    std::vector<TSlot> FSlots;
    // Or, for a known area, the heads of its buckets row by row.
    std::vector<Integer> FHeads;
    Int64 FBX0 = 0, FBZ0 = 0, FNBX = 0, FNBZ = 0;
    size_t FUsedSlots = 0;
    std::vector<TEndNode> FNodes;
    Integer FFreeNode = -1;
    Integer FAlive = 0;
    Double FInvWidth;
};

#pragma once
// Tracing contour lines over a grid cell: the cell is split into four triangles around its
// centre, each vertex classed as above, on or below the level, and a 3x3x3 case table says
// which sides of each triangle the line crosses.
#include "chart/series/grid/ContourLevels.h"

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

// Rectangle and point arithmetic with the USER32 semantics: empty rectangles (right <= left
// or bottom <= top) are neither intersected nor united, and results that would be empty are
// reset to all zeros.
#include "platform/gdi/Windows.h"
#include <algorithm>
#include <cmath>

TRect Rect(Integer Left, Integer Top, Integer Right, Integer Bottom) {
    return TRect{Left, Top, Right, Bottom};
}

TPoint Point(Integer X, Integer Y) { return TPoint{X, Y}; }

TRect Bounds(Integer Left, Integer Top, Integer Width, Integer Height) {
    // The sums are formed in 64 bits, then narrowed back to Integer.
    return TRect{Left, Top, Integer(int64_t(Left) + Width), Integer(int64_t(Top) + Height)};
}

BOOL SetRect(TRect* R, Integer Left, Integer Top, Integer Right, Integer Bottom) {
    if (!R) return FALSE;
    *R = TRect{Left, Top, Right, Bottom};
    return TRUE;
}

BOOL SetRectEmpty(TRect* R) {
    if (!R) return FALSE;
    *R = TRect{};
    return TRUE;
}

BOOL CopyRect(TRect* Dst, const TRect* Src) {
    if (!Dst || !Src) return FALSE;
    *Dst = *Src;
    return TRUE;
}

// Negative DX or DY shrinks the rectangle. The result is not normalised, so it may become empty or
// inverted.
BOOL InflateRect(TRect* R, Integer DX, Integer DY) {
    if (!R) return FALSE;
    R->Left = Integer(int64_t(R->Left) - DX);
    R->Right = Integer(int64_t(R->Right) + DX);
    R->Top = Integer(int64_t(R->Top) - DY);
    R->Bottom = Integer(int64_t(R->Bottom) + DY);
    return TRUE;
}

BOOL OffsetRect(TRect* R, Integer DX, Integer DY) {
    if (!R) return FALSE;
    R->Left = Integer(int64_t(R->Left) + DX);
    R->Right = Integer(int64_t(R->Right) + DX);
    R->Top = Integer(int64_t(R->Top) + DY);
    R->Bottom = Integer(int64_t(R->Bottom) + DY);
    return TRUE;
}

// A null pointer counts as empty.
BOOL IsRectEmpty(const TRect* R) {
    return !R || R->Right <= R->Left || R->Bottom <= R->Top;
}

// Example: {0,0,10,10} and {5,5,20,20} give {5,5,10,10}. {0,0,10,10} and {10,0,20,10} only touch,
// so R = {10,0,10,10} is empty: Dst is zeroed and FALSE returned.
BOOL IntersectRect(TRect* Dst, const TRect* A, const TRect* B) {
    if (!Dst || !A || !B) return FALSE;
    TRect R{std::max(A->Left, B->Left), std::max(A->Top, B->Top), std::min(A->Right, B->Right),
            std::min(A->Bottom, B->Bottom)};
    if (IsRectEmpty(A) || IsRectEmpty(B) || IsRectEmpty(&R)) {
        *Dst = TRect{};
        return FALSE;
    }
    *Dst = R;
    return TRUE;
}

// An empty input is ignored, so a union with an empty rectangle returns the other one unchanged
// rather than stretching towards the empty one's corners.
BOOL UnionRect(TRect* Dst, const TRect* A, const TRect* B) {
    if (!Dst || !A || !B) return FALSE;
    bool EA = IsRectEmpty(A), EB = IsRectEmpty(B);
    if (EA && EB) {
        *Dst = TRect{};
        return FALSE;
    }
    if (EA) {
        *Dst = *B;
        return TRUE;
    }
    if (EB) {
        *Dst = *A;
        return TRUE;
    }
    *Dst = TRect{std::min(A->Left, B->Left), std::min(A->Top, B->Top),
                 std::max(A->Right, B->Right), std::max(A->Bottom, B->Bottom)};
    return TRUE;
}

// Example: A = {0,0,10,10}, B = {0,0,10,4}: the overlap spans A's full width at its top, so the
// result is {0,4,10,10}. If B covers all of A, Top moves to Bottom, the result is empty, Dst is
// zeroed and FALSE returned. A cut inside A's edges leaves A unchanged.
BOOL SubtractRect(TRect* Dst, const TRect* A, const TRect* B) {
    if (!Dst || !A || !B) return FALSE;
    TRect R = *A;
    TRect I;
    if (IntersectRect(&I, A, B)) {
        // Only a full-width or full-height cut leaves a rectangle.
        if (I.Left == R.Left && I.Right == R.Right) {
            if (I.Top == R.Top) R.Top = I.Bottom;
            else if (I.Bottom == R.Bottom) R.Bottom = I.Top;
        } else if (I.Top == R.Top && I.Bottom == R.Bottom) {
            if (I.Left == R.Left) R.Left = I.Right;
            else if (I.Right == R.Right) R.Right = I.Left;
        }
    }
    if (IsRectEmpty(&R)) {
        *Dst = TRect{};
        return FALSE;
    }
    *Dst = R;
    return TRUE;
}

BOOL PtInRect(const TRect* R, TPoint P) {
    // Left and top edges are inside, right and bottom edges outside.
    return R && P.X >= R->Left && P.X < R->Right && P.Y >= R->Top && P.Y < R->Bottom;
}

BOOL EqualRect(const TRect* A, const TRect* B) { return A && B && *A == *B; }


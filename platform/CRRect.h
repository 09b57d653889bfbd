// CRRect: rectangle helpers - border-band hit tests and keeping a rectangle
// inside a fence.
#pragma once

#include <afx.h>
#include <atltypes.h>

class CRRect {
public:
    // A set of sides: bit 0 left, bit 1 top, bit 2 right, bit 3 bottom; all
    // four together mean a move (the caption of a window).
    typedef WORD SIDE;
    static constexpr SIDE SIDE_NONE = 0x0;
    static constexpr SIDE SIDE_LEFT = 0x1;
    static constexpr SIDE SIDE_TOP = 0x2;
    static constexpr SIDE SIDE_RIGHT = 0x4;
    static constexpr SIDE SIDE_BOTTOM = 0x8;
    static constexpr SIDE SIDE_MOVE = SIDE_LEFT | SIDE_TOP | SIDE_RIGHT | SIDE_BOTTOM;

    // The border bands of `rect` whose area holds `point`. `bands` gives the
    // band widths as (left, top, right, bottom); each band is the strip of
    // the rectangle along that edge, so a point outside the rectangle is in
    // no band, and a corner gives two sides. A width of 0 or less is no band.
    // Where opposite bands overlap (a rectangle narrower than both together)
    // the point belongs to the band of the nearer edge, the left or top one
    // on a tie, so the result never holds two opposite sides.
    static SIDE SideAreaCheck(const CRect& rect, const CRect& bands, const CPoint& point);

    // Shifts `rect` by the smallest distance that puts it inside `fence`,
    // keeping its size. A rectangle wider (higher) than the fence is aligned
    // with the fence's left (top) edge and sticks out on the other side; an
    // edge that would leave the int range stops at its limit. `moved`, when
    // given, tells whether the rectangle moved. Returns whether the
    // rectangle now lies inside the fence.
    static bool MoveIntoFence(const CRect& fence, CRect& rect, bool* moved = NULL);
};

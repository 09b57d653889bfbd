/*
 * Does its rectangle arithmetic one axis at a time and then joins the results. SideAreaCheck
 * rejects outside points, asks BandOnAxis about x and y and merges the answers into side bits.
 * MoveIntoFence gets one shift per axis from ShiftIntoFence and applies it to both edges of that
 * axis.
 */
#include "platform/CRRect.h"

#include <algorithm>
#include <climits>

namespace {

// Which of the two bands along one axis holds `v`: -1 the near one, +1 the
// far one, 0 neither. The caller has checked that v lies in [lo, hi).
int BandOnAxis(long long lo, long long hi, long long nearWidth, long long farWidth, long long v) {
    const bool inNear = nearWidth > 0 && v < lo + nearWidth;
    const bool inFar = farWidth > 0 && v >= hi - farWidth;
    // hi - 1 is the last value inside. For [0, 10) with both bands 8 wide, 4 is 4 from the near
    // edge and 5 from the far one, giving -1; 5 gives 1.
    if (inNear && inFar) return (v - lo) <= (hi - 1 - v) ? -1 : 1;
    if (inNear) return -1;
    if (inFar) return 1;
    return 0;
}

// The shift along one axis that moves [lo, hi) into [fenceLo, fenceHi); a
// span longer than the fence ends up aligned with fenceLo.
long long ShiftIntoFence(long long lo, long long hi, long long fenceLo, long long fenceHi) {
    // The near edge is tested last so that it wins. With fence [0, 100), [90, 130) shifts by -30,
    // while [0, 150) first gets -50 and is then set back to 0.
    long long shift = 0;
    if (hi > fenceHi) shift = fenceHi - hi;
    if (lo + shift < fenceLo) shift = fenceLo - lo;
    return shift;
}

LONG ClampToLong(long long v) {
    return LONG(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

CRRect::SIDE CRRect::SideAreaCheck(const CRect& rect, const CRect& bands, const CPoint& point) {
    // Establishes the precondition of BandOnAxis; the right and bottom edges themselves count as
    // outside.
    if (point.x < rect.left || point.x >= rect.right || point.y < rect.top || point.y >= rect.bottom) {
        return SIDE_NONE;
    }
    SIDE sides = SIDE_NONE;
    switch (BandOnAxis(rect.left, rect.right, bands.left, bands.right, point.x)) {
        case -1:
            sides |= SIDE_LEFT;
            break;
        case 1:
            sides |= SIDE_RIGHT;
            break;
    }
    switch (BandOnAxis(rect.top, rect.bottom, bands.top, bands.bottom, point.y)) {
        case -1:
            sides |= SIDE_TOP;
            break;
        case 1:
            sides |= SIDE_BOTTOM;
            break;
    }
    return sides;
}

bool CRRect::MoveIntoFence(const CRect& fence, CRect& rect, bool* moved) {
    // Ordering the bounds lets a crossed fence or rectangle work too; the rectangle's own edges
    // keep their order, since both get the same shift.
    const long long fenceLeft = std::min(fence.left, fence.right),
                    fenceRight = std::max(fence.left, fence.right);
    const long long fenceTop = std::min(fence.top, fence.bottom),
                    fenceBottom = std::max(fence.top, fence.bottom);
    const long long dx = ShiftIntoFence(std::min(rect.left, rect.right), std::max(rect.left, rect.right),
                                        fenceLeft, fenceRight);
    const long long dy = ShiftIntoFence(std::min(rect.top, rect.bottom), std::max(rect.top, rect.bottom),
                                        fenceTop, fenceBottom);
    if (moved) *moved = dx != 0 || dy != 0;
    rect.left = ClampToLong(rect.left + dx);
    rect.right = ClampToLong(rect.right + dx);
    rect.top = ClampToLong(rect.top + dy);
    rect.bottom = ClampToLong(rect.bottom + dy);
    // After the shift only excess size can leave the rectangle outside, so comparing lengths is
    // enough. The subtraction is widened because the distance between two int values may not fit
    // in an int.
    const long long width = std::max(rect.left, rect.right) - (long long)std::min(rect.left, rect.right);
    const long long height = std::max(rect.top, rect.bottom) - (long long)std::min(rect.top, rect.bottom);
    return width <= fenceRight - fenceLeft && height <= fenceBottom - fenceTop;
}

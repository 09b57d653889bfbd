/*
 * Computes rectangles from per-edge rules. Rearrange sends the four edges one by one through
 * PlaceEdge, which measures from the container or returns the current value. FixedSize is a
 * separate step that sets a width or height on a rectangle, reading the rule's modes only to
 * choose which edge stays put.
 */
#include "platform/CRRearrangeRect.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

LONG ClampToLong(long long v) {
    return LONG(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

}  // namespace

CRRearrangeRect::CRRearrangeRect(enumOFFSETMODE leftMode, int leftOffset, enumOFFSETMODE topMode,
                                 int topOffset, enumOFFSETMODE rightMode, int rightOffset,
                                 enumOFFSETMODE bottomMode, int bottomOffset) {
    SetEdge(EDGE_LEFT, leftMode, leftOffset);
    SetEdge(EDGE_TOP, topMode, topOffset);
    SetEdge(EDGE_RIGHT, rightMode, rightOffset);
    SetEdge(EDGE_BOTTOM, bottomMode, bottomOffset);
}

// The right and bottom edges are also measured from the origin, so the result does not depend on
// the container's size.
void CRRearrangeRect::SetRect(const CRect& rect) {
    SetEdge(EDGE_LEFT, OFFSETMODE_LEFT, rect.left);
    SetEdge(EDGE_TOP, OFFSETMODE_TOP, rect.top);
    SetEdge(EDGE_RIGHT, OFFSETMODE_LEFT, rect.right);
    SetEdge(EDGE_BOTTOM, OFFSETMODE_TOP, rect.bottom);
}

void CRRearrangeRect::SetEdge(enumEDGE edge, enumOFFSETMODE mode, int offset) {
    // An edge value outside the four would index past m_edges, so it is ignored.
    if (!IsEdge(edge)) return;
    m_edges[edge].mode = mode;
    m_edges[edge].offset = offset;
}

// Offsets count even for edges with OFFSETMODE_NONE, so two rules that place alike can still
// compare unequal.
bool CRRearrangeRect::operator==(const CRRearrangeRect& other) const {
    return std::equal(
        std::begin(m_edges), std::end(m_edges), std::begin(other.m_edges),
        [](const CEdge& a, const CEdge& b) { return a.mode == b.mode && a.offset == b.offset; });
}

LONG CRRearrangeRect::PlaceEdge(LONG current, const CEdge& edge, const CSize& container) {
    switch (edge.mode) {
        case OFFSETMODE_LEFT:
        case OFFSETMODE_TOP:
            return edge.offset;
        case OFFSETMODE_RIGHT:
            // The sum is widened before it is clamped: cx 800 with offset -10 gives 790, and a
            // huge offset cannot overflow.
            return ClampToLong((long long)container.cx + edge.offset);
        case OFFSETMODE_BOTTOM:
            return ClampToLong((long long)container.cy + edge.offset);
        default:
            return current;
    }
}

// Edges are not checked against each other: a kept left of 100 and a right of cx - 10 in a
// container 50 wide give right 40, a crossed rectangle.
CRect CRRearrangeRect::Rearrange(const CRect& rect, const CSize& container, const CRRearrangeRect& rule) {
    return CRect(PlaceEdge(rect.left, rule.m_edges[EDGE_LEFT], container),
                 PlaceEdge(rect.top, rule.m_edges[EDGE_TOP], container),
                 PlaceEdge(rect.right, rule.m_edges[EDGE_RIGHT], container),
                 PlaceEdge(rect.bottom, rule.m_edges[EDGE_BOTTOM], container));
}

bool CRRearrangeRect::KeepsFarEdge(enumEDGE nearEdge, enumEDGE farEdge) const {
    auto placed = [this](enumEDGE e) {
        return m_edges[e].mode >= OFFSETMODE_LEFT && m_edges[e].mode <= OFFSETMODE_BOTTOM;
    };
    return !placed(nearEdge) && placed(farEdge);
}

CRect CRRearrangeRect::FixedSize(const CRect& rect, const CSize& fixed, const CRRearrangeRect& rule) {
    CRect result = rect;
    if (fixed.cx > 0) {
        // With left 10, right 200 and a fixed width of 50, a rule that places only the right edge
        // gives left 150; otherwise right becomes 60.
        if (rule.KeepsFarEdge(EDGE_LEFT, EDGE_RIGHT)) {
            result.left = ClampToLong((long long)rect.right - fixed.cx);
        } else {
            result.right = ClampToLong((long long)rect.left + fixed.cx);
        }
    }
    if (fixed.cy > 0) {
        if (rule.KeepsFarEdge(EDGE_TOP, EDGE_BOTTOM)) {
            result.top = ClampToLong((long long)rect.bottom - fixed.cy);
        } else {
            result.bottom = ClampToLong((long long)rect.top + fixed.cy);
        }
    }
    return result;
}

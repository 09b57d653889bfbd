// CRRearrangeRect: a placement rule that puts a rectangle inside a container
// of a given size, edge by edge.
//
// Each of the four edges has an offset mode and an offset. The mode names the
// container edge the offset is measured from, with the container at the
// origin (0, 0, cx, cy):
//   OFFSETMODE_NONE    the edge keeps its value in the rectangle being placed
//   OFFSETMODE_LEFT    0 + offset      OFFSETMODE_TOP     0 + offset
//   OFFSETMODE_RIGHT   cx + offset     OFFSETMODE_BOTTOM  cy + offset
// (1, 0, 2, 0, 3, 0, 4, 0) therefore fills the container; SetRect(r) is
// (1, r.left, 2, r.top, 1, r.right, 2, r.bottom), a fixed place. Any other
// mode value acts as OFFSETMODE_NONE. A default rule keeps every edge.
// Results beyond the int range stop at its limits.
#pragma once

#include <afx.h>
#include <atltypes.h>

class CRRearrangeRect {
public:
    enum enumOFFSETMODE : int {
        OFFSETMODE_NONE = 0,
        OFFSETMODE_LEFT = 1,
        OFFSETMODE_TOP = 2,
        OFFSETMODE_RIGHT = 3,
        OFFSETMODE_BOTTOM = 4,
    };
    enum enumEDGE : int { EDGE_LEFT = 0, EDGE_TOP = 1, EDGE_RIGHT = 2, EDGE_BOTTOM = 3 };

    CRRearrangeRect() = default;
    CRRearrangeRect(enumOFFSETMODE leftMode, int leftOffset, enumOFFSETMODE topMode, int topOffset,
                    enumOFFSETMODE rightMode, int rightOffset, enumOFFSETMODE bottomMode, int bottomOffset);

    void SetRect(const CRect& rect);
    void SetEdge(enumEDGE edge, enumOFFSETMODE mode, int offset);
    // An edge outside the four reads as OFFSETMODE_NONE and 0.
    enumOFFSETMODE GetMode(enumEDGE edge) const {
        return IsEdge(edge) ? m_edges[edge].mode : OFFSETMODE_NONE;
    }
    int GetOffset(enumEDGE edge) const { return IsEdge(edge) ? m_edges[edge].offset : 0; }

    bool operator==(const CRRearrangeRect& other) const;
    bool operator!=(const CRRearrangeRect& other) const { return !(*this == other); }

    // `rect` placed by `rule` in a container of size `container`.
    static CRect Rearrange(const CRect& rect, const CSize& container, const CRRearrangeRect& rule);

    // `rect` given the width fixed.cx when it is above 0 and the height
    // fixed.cy when it is above 0 (0 or less leaves that dimension). The edge
    // that stays is the left (top) one, unless the rule leaves that edge
    // alone (OFFSETMODE_NONE) and places the right (bottom) one: a rule
    // anchored only at the far edge keeps that edge.
    static CRect FixedSize(const CRect& rect, const CSize& fixed, const CRRearrangeRect& rule);

private:
    struct CEdge {
        enumOFFSETMODE mode = OFFSETMODE_NONE;
        int offset = 0;
    };
    static bool IsEdge(enumEDGE edge) { return edge >= EDGE_LEFT && edge <= EDGE_BOTTOM; }
    static LONG PlaceEdge(LONG current, const CEdge& edge, const CSize& container);
    bool KeepsFarEdge(enumEDGE nearEdge, enumEDGE farEdge) const;

    CEdge m_edges[4];
};

/*
 * Holds an area as a short list of rectangles that do not overlap, together with the plain
 * rectangle arithmetic this needs. Adding cuts the new rectangle against those already held and
 * keeps the uncovered pieces; subtracting cuts the held ones instead. Neighbours that form a
 * larger rectangle are then joined, and a list longer than kMaxRects collapses to its bounding
 * box. The set may therefore cover more than was asked for, which costs extra painting but loses
 * nothing.
 */
#include "internal/RectSet.h"

#include <algorithm>

namespace winapi::internal {

bool IsEmptyRect(const RECT& rc) {
    return rc.right <= rc.left || rc.bottom <= rc.top;
}

RECT IntersectionOf(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that merely touch, or miss each other, give this one normal form instead of
    // inverted edges.
    if (IsEmptyRect(r)) return RECT{0, 0, 0, 0};
    return r;
}

// An empty operand is ignored, which makes (0, 0, 0, 0) a neutral start for gathering bounds.
RECT UnionOf(const RECT& a, const RECT& b) {
    if (IsEmptyRect(a)) return b;
    if (IsEmptyRect(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

namespace {

// Appends the parts of `r` outside `hole` (at most four bands).
void AppendDifference(const RECT& r, const RECT& hole, std::vector<RECT>& out) {
    const RECT cut = IntersectionOf(r, hole);
    if (IsEmptyRect(cut)) {
        out.push_back(r);
        return;
    }
    // The bands above and below take the full width, those at the sides just the height of the
    // cut, so they do not overlap. Taking (3, 3, 6, 6) out of (0, 0, 10, 10) leaves (0, 0, 10, 3),
    // (0, 6, 10, 10), (0, 3, 3, 6) and (6, 3, 10, 6).
    if (r.top < cut.top) out.push_back(RECT{r.left, r.top, r.right, cut.top});
    if (cut.bottom < r.bottom) out.push_back(RECT{r.left, cut.bottom, r.right, r.bottom});
    if (r.left < cut.left) out.push_back(RECT{r.left, cut.top, cut.left, cut.bottom});
    if (cut.right < r.right) out.push_back(RECT{cut.right, cut.top, r.right, cut.bottom});
}

// Joins two rectangles sharing a complete edge, so the result covers exactly the same area: (0, 0,
// 5, 10) and (5, 0, 9, 10) make (0, 0, 9, 10).
bool TryMerge(RECT& a, const RECT& b) {
    if (a.top == b.top && a.bottom == b.bottom && (a.right == b.left || b.right == a.left)) {
        a.left = std::min(a.left, b.left);
        a.right = std::max(a.right, b.right);
        return true;
    }
    if (a.left == b.left && a.right == b.right && (a.bottom == b.top || b.bottom == a.top)) {
        a.top = std::min(a.top, b.top);
        a.bottom = std::max(a.bottom, b.bottom);
        return true;
    }
    return false;
}

}  // namespace

RECT RectSet::Bounds() const {
    RECT bounds{0, 0, 0, 0};
    for (const RECT& r : m_rects) bounds = UnionOf(bounds, r);
    return bounds;
}

void RectSet::Add(const RECT& rc) {
    if (IsEmptyRect(rc)) return;
    // The common cases without cutting: an area inside one already held
    // (a repaint asked for twice), or one that meets none of them.
    bool meetsAny = false;
    for (const RECT& existing : m_rects) {
        if (existing.left <= rc.left && existing.top <= rc.top && existing.right >= rc.right &&
            existing.bottom >= rc.bottom)
            return;
        meetsAny = meetsAny || !IsEmptyRect(IntersectionOf(existing, rc));
    }
    if (!meetsAny) {
        m_rects.push_back(rc);
        MergeNeighbours();
        if (m_rects.size() > kMaxRects) m_rects.assign(1, Bounds());
        return;
    }
    std::vector<RECT> pieces{rc};
    for (const RECT& existing : m_rects) {
        std::vector<RECT> next;
        for (const RECT& piece : pieces) AppendDifference(piece, existing, next);
        pieces.swap(next);
        // Several held rectangles can cover the new one together although none does alone.
        if (pieces.empty()) return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
    MergeNeighbours();
    if (m_rects.size() > kMaxRects) m_rects.assign(1, Bounds());
}

void RectSet::Subtract(const RECT& rc) {
    if (IsEmptyRect(rc) || m_rects.empty()) return;
    std::vector<RECT> next;
    for (const RECT& r : m_rects) AppendDifference(r, rc, next);
    m_rects.swap(next);
    MergeNeighbours();
    // After a collapse the bounds can take in part of the area just removed.
    if (m_rects.size() > kMaxRects) m_rects.assign(1, Bounds());
}

// Clipping cannot raise the number of rectangles, so the limit needs no check.
void RectSet::IntersectWith(const RECT& clip) {
    std::vector<RECT> next;
    for (const RECT& r : m_rects) {
        const RECT cut = IntersectionOf(r, clip);
        if (!IsEmptyRect(cut)) next.push_back(cut);
    }
    m_rects.swap(next);
}

void RectSet::Offset(int dx, int dy) {
    for (RECT& r : m_rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

bool RectSet::Intersects(const RECT& rc) const {
    return std::any_of(m_rects.begin(), m_rects.end(),
                       [&](const RECT& r) { return !IsEmptyRect(IntersectionOf(r, rc)); });
}

// Starts over after each merge, because the grown rectangle may now fit one that was passed
// earlier. It ends since a merge removes one entry.
void RectSet::MergeNeighbours() {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < m_rects.size() && !merged; ++i) {
            for (size_t j = i + 1; j < m_rects.size(); ++j) {
                if (!TryMerge(m_rects[i], m_rects[j])) continue;
                m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
}

}  // namespace winapi::internal

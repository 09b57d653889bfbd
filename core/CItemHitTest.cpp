// CItem hit test: the table of the children's rectangles that lets the host
// window's hit test skip loading every child it passes over. A child whose
// class keeps CItem's OnCheckEffectiveMousePoint is hit exactly where its
// rectangle is, so the table tests a copy of the rectangle; a class with
// its own test is asked every time, as before.
#include "core/CItem.h"

#include <algorithm>

namespace {

using HitTestFn = bool (*)(CItem*, const CPoint&);

// The function a call of OnCheckEffectiveMousePoint on the item reaches.
// GCC's bound-member-function extension reads it from the item's virtual
// table; elsewhere every child is asked, which is slower but as exact.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
HitTestFn ReachedHitTest(CItem* item) {
    return reinterpret_cast<HitTestFn>(item->*(&CItem::OnCheckEffectiveMousePoint));
}
#pragma GCC diagnostic pop

bool KeepsRectangleTest(CItem* item) {
    // A never-created item of CItem's own class tells where CItem's test is.
    static CItem* const plain = new CItem();
    static const HitTestFn rectangleTest = ReachedHitTest(plain);
    return ReachedHitTest(item) == rectangleTest;
}
#else
bool KeepsRectangleTest(CItem*) {
    return false;
}
#endif

}  // namespace

const CItem::CChildHitTable& CItem::GetChildHitTable() const {
    if (!m_childHitTable) m_childHitTable = std::make_unique<CChildHitTable>();
    CChildHitTable& table = *m_childHitTable;
    if (table.m_valid) return table;
    const auto count = static_cast<size_t>(Children().GetSize());
    table.m_rects.resize(count);
    table.m_children.resize(count);
    table.m_asksChild.resize(count);
    table.m_anyAsksChild = false;
    for (size_t i = 0; i < count; ++i) {
        CItem* const child = Children().GetAt(static_cast<INT_PTR>(i));
        const bool asks = !KeepsRectangleTest(child);
        table.m_rects[i] = child->m_rect;
        table.m_children[i] = {child, child->m_serial};
        table.m_asksChild[i] = asks;
        table.m_anyAsksChild = table.m_anyAsksChild || asks;
    }
    table.m_valid = true;
    table.m_byTopValid = false;
    table.m_order = 0;
    ++table.m_builds;
    return table;
}

void CItem::NoteChildRectChanged(const CItem* child) const {
    if (!m_childHitTable || !m_childHitTable->m_valid) return;
    CChildHitTable& table = *m_childHitTable;
    // While the table stands, the children array has not changed since it
    // was built: a child's slot is its entry, whichever child moves.
    const size_t found = child->m_slotInParent;
    if (found >= table.m_children.size() || table.m_children[found].item != child) {
        table.m_valid = false;
        return;
    }
    if (table.m_rects[found].top != child->m_rect.top) table.m_byTopValid = false;
    table.m_rects[found] = child->m_rect;
    table.m_order = 0;
    ++table.m_rectEdits;
    table.m_tallest = std::max<LONG>(table.m_tallest, child->m_rect.Height());
}

const std::vector<unsigned>& CItem::GetChildrenByTop() const {
    GetChildHitTable();
    CChildHitTable& table = *m_childHitTable;
    if (table.m_byTopValid) return table.m_byTop;
    const size_t count = table.m_rects.size();
    table.m_byTop.resize(count);
    table.m_tallest = 0;
    for (size_t i = 0; i < count; ++i) {
        table.m_byTop[i] = static_cast<unsigned>(i);
        table.m_tallest = std::max<LONG>(table.m_tallest, table.m_rects[i].Height());
    }
    std::stable_sort(table.m_byTop.begin(), table.m_byTop.end(),
                     [&](unsigned a, unsigned b) { return table.m_rects[a].top < table.m_rects[b].top; });
    table.m_byTopValid = true;
    return table.m_byTop;
}

void CItem::GetChildItemsInRect(const CRect& rect, CItemPtrArray& found) const {
    found.RemoveAll();
    if (Children().GetSize() == 0 || rect.IsRectEmpty()) return;
    const std::vector<unsigned>& byTop = GetChildrenByTop();
    const CChildHitTable& table = *m_childHitTable;
    // A rectangle that meets the band starts above its bottom, and less than
    // the tallest height above its top.
    const long long lowestTop = static_cast<long long>(rect.top) - table.m_tallest + 1;
    const auto first = std::lower_bound(byTop.begin(), byTop.end(), lowestTop,
                                        [&](unsigned i, long long top) { return table.m_rects[i].top < top; });
    std::vector<unsigned> hits;
    for (auto at = first; at != byTop.end() && table.m_rects[*at].top < rect.bottom; ++at) {
        const CRect& child = table.m_rects[*at];
        if (child.left < rect.right && rect.left < child.right && rect.top < child.bottom && child.top < child.bottom &&
            child.left < child.right)
            hits.push_back(*at);
    }
    std::sort(hits.begin(), hits.end());
    for (unsigned i : hits) found.Add(table.m_children[i].item);
}

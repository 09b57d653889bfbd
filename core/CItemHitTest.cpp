// CItem hit test: the table of the children's rectangles that lets the host
// window's hit test skip loading every child it passes over. A child whose
// class keeps CItem's OnCheckEffectiveMousePoint is hit exactly where its
// rectangle is, so the table tests a copy of the rectangle; a class with
// its own test is asked every time, as before.
#include "core/CItem.h"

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
    const auto count = static_cast<size_t>(m_children.GetSize());
    table.m_rects.resize(count);
    table.m_children.resize(count);
    table.m_asksChild.resize(count);
    table.m_anyAsksChild = false;
    for (size_t i = 0; i < count; ++i) {
        CItem* const child = m_children.GetAt(static_cast<INT_PTR>(i));
        const bool asks = !KeepsRectangleTest(child);
        table.m_rects[i] = child->m_rect;
        table.m_children[i] = {child, child->m_serial};
        table.m_asksChild[i] = asks;
        table.m_anyAsksChild = table.m_anyAsksChild || asks;
    }
    table.m_valid = true;
    ++table.m_builds;
    return table;
}

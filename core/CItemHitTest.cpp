// CItem hit test: the table of the children's rectangles that lets the host
// window's hit test skip loading every child it passes over. A child whose
// class keeps CItem's OnCheckEffectiveMousePoint is hit exactly where its
// rectangle is, so the table tests a copy of the rectangle; a class with
// its own test is asked every time, as before.
#include "core/CItem.h"

#include <algorithm>
#include <climits>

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

const CItem::CChildHitTable& CItem::BuildChildHitTable() const {
    std::unique_ptr<CChildHitTable>& slot = Side().m_childHitTable;
    if (!slot) slot = std::make_unique<CChildHitTable>();
    CChildHitTable& table = *slot;
    if (table.m_valid) return table;
    const auto count = static_cast<size_t>(GetChildItems().GetSize());
    table.m_rects.resize(count);
    table.m_asksChild.resize(count);
    table.m_anyAsksChild = false;
    for (size_t i = 0; i < count; ++i) {
        CItem* const child = GetChildItems().GetAt(static_cast<INT_PTR>(i));
        const bool asks = !KeepsRectangleTest(child);
        table.m_rects[i] = child->m_rect;
        table.m_asksChild[i] = asks;
        table.m_anyAsksChild = table.m_anyAsksChild || asks;
    }
    table.m_valid = true;
    table.m_orderValid = false;
    ++table.m_builds;
    return table;
}

void CItem::KeepChildrenForDrawUnderWay() const {
    if (!m_side || !m_side->m_childHitTable) return;
    CChildHitTable& table = *m_side->m_childHitTable;
    if (table.m_drawsUnderWay == 0 || table.m_childrenAsDrawBeganKept) return;
    // Unchanged since the last build (a change under a walk comes here
    // first): the slots are that build's entries.
    const CItemPtrArray& slots = m_side->m_childSlots;
    table.m_childrenAsDrawBegan.resize(static_cast<size_t>(slots.GetSize()));
    for (INT_PTR i = 0; i < slots.GetSize(); ++i) {
        CItem* const child = slots.GetAt(i);
        table.m_childrenAsDrawBegan[static_cast<size_t>(i)] = {child, child ? child->m_serial : WORD{0}};
    }
    table.m_childrenAsDrawBeganBuild = table.m_builds;
    table.m_childrenAsDrawBeganKept = true;
}

namespace {

LONG StartOn(const CRect& rect, bool byTop) {
    return byTop ? rect.top : rect.left;
}

LONG ExtentOn(const CRect& rect, bool byTop) {
    return std::max<LONG>(0, byTop ? rect.Height() : rect.Width());
}

}  // namespace

void CItem::NoteChildRectChanged(const CItem* child) const {
    if (!m_side || !m_side->m_childHitTable || !m_side->m_childHitTable->m_valid) return;
    CChildHitTable& table = *m_side->m_childHitTable;
    // While the table stands, the children array has not changed since it
    // was built: a child's slot is its entry, whichever child moves.
    const size_t found = child->m_slotInParent;
    if (found >= table.m_rects.size() || GetChildOfEntry(found) != child) {
        table.m_valid = false;
        return;
    }
    const bool byTop = table.m_orderByTop;
    if (StartOn(table.m_rects[found], byTop) != StartOn(child->m_rect, byTop)) table.m_orderValid = false;
    table.m_rects[found] = child->m_rect;
    ++table.m_moves;
    table.m_longest = std::max(table.m_longest, static_cast<int>(ExtentOn(child->m_rect, byTop)));
}

namespace {

// Below this many children a walk over all of them is as quick as the order.
constexpr size_t kOrderedFrom = 16;

// The axis along which the children spread more: the one on which fewer of
// them share a span as long as the longest of them.
bool SpreadsMoreVertically(const std::vector<CRect>& rects) {
    long long top = LLONG_MAX, bottom = LLONG_MIN, left = LLONG_MAX, right = LLONG_MIN;
    long long tallest = 0, widest = 0;
    for (const CRect& rect : rects) {
        top = std::min<long long>(top, rect.top);
        bottom = std::max<long long>(bottom, rect.bottom);
        left = std::min<long long>(left, rect.left);
        right = std::max<long long>(right, rect.right);
        tallest = std::max<long long>(tallest, ExtentOn(rect, true));
        widest = std::max<long long>(widest, ExtentOn(rect, false));
    }
    // Sharing on an axis ~ longest / span; compared crosswise to stay in integers.
    const long long height = std::max(1LL, bottom - top), width = std::max(1LL, right - left);
    return tallest * width <= widest * height;
}

}  // namespace

long long CItem::CChildHitTable::StartAt(size_t place) const {
    return m_orderIsEntries ? StartOn(m_rects[place], m_orderByTop) : m_order[place].start;
}

bool CItem::CChildHitTable::AreEntriesInOrder() const {
    for (size_t i = 1; i < m_rects.size(); ++i) {
        if (StartOn(m_rects[i], m_orderByTop) < StartOn(m_rects[i - 1], m_orderByTop)) return false;
    }
    return true;
}

void CItem::CChildHitTable::SortOrder() {
    // The previous order is the starting point: after a few moves it is
    // nearly sorted, and an insertion sort mends it in one pass; one that
    // would shift too much is sorted afresh.
    for (COrderEntry& at : m_order) at.start = StartOn(m_rects[at.entry], m_orderByTop);
    const auto before = [](const COrderEntry& a, const COrderEntry& b) {
        return a.start < b.start || (a.start == b.start && a.entry < b.entry);
    };
    size_t shiftsLeft = 4 * m_order.size() + 64;
    for (size_t i = 1; i < m_order.size(); ++i) {
        const COrderEntry entry = m_order[i];
        size_t at = i;
        for (; at > 0 && before(entry, m_order[at - 1]); --at) {
            if (shiftsLeft-- == 0) {
                m_order[at] = entry;  // the order is whole again, if not sorted
                std::sort(m_order.begin(), m_order.end(), before);
                return;
            }
            m_order[at] = m_order[at - 1];
        }
        m_order[at] = entry;
    }
}

void CItem::CChildHitTable::IndexBuckets() {
    const size_t count = OrderSize();
    m_bucketFirst.clear();
    if (count == 0) return;
    const long long least = StartAt(0);
    const long long span = StartAt(count - 1) - least + 1;
    m_bucketWidth = std::max(1LL, (span + static_cast<long long>(count) - 1) / static_cast<long long>(count));
    const size_t buckets = static_cast<size_t>(span / m_bucketWidth) + 1;
    m_bucketFirst.resize(buckets);
    size_t k = 0;
    for (size_t b = 0; b < buckets; ++b) {
        const long long from = least + static_cast<long long>(b) * m_bucketWidth;
        while (k < count && StartAt(k) < from) ++k;
        m_bucketFirst[b] = static_cast<unsigned>(k);
    }
}

size_t CItem::CChildHitTable::FirstStartingFrom(long long value) const {
    const size_t count = OrderSize();
    if (count == 0 || value <= StartAt(0)) return 0;
    const auto bucket = static_cast<unsigned long long>((value - StartAt(0)) / m_bucketWidth);
    if (bucket >= m_bucketFirst.size()) return count;
    size_t k = m_bucketFirst[bucket];
    while (k < count && StartAt(k) < value) ++k;
    return k;
}

std::pair<size_t, size_t> CItem::CChildHitTable::RunMeeting(long long low, long long high) const {
    // Those starting before `high`, and less than the longest extent before `low`.
    const size_t first = FirstStartingFrom(low - m_longest + 1);
    size_t last = first;
    while (last < OrderSize() && StartAt(last) < high) ++last;
    return {first, last};
}

const CItem::CChildHitTable& CItem::GetOrderedChildTable() const {
    CChildHitTable& table = *m_side->m_childHitTable;
    if (table.m_orderValid) return table;
    const size_t count = table.m_rects.size();
    const bool byTop = SpreadsMoreVertically(table.m_rects);
    const bool axisChanged = byTop != table.m_orderByTop;
    table.m_orderByTop = byTop;
    table.m_longest = 0;
    for (const CRect& rect : table.m_rects)
        table.m_longest = std::max(table.m_longest, static_cast<int>(ExtentOn(rect, byTop)));
    table.m_orderIsEntries = table.AreEntriesInOrder();
    if (table.m_orderIsEntries) {
        std::vector<CChildHitTable::COrderEntry>().swap(table.m_order);
    } else {
        if (table.m_order.size() != count || axisChanged) {
            table.m_order.resize(count);
            for (size_t i = 0; i < count; ++i) table.m_order[i].entry = static_cast<unsigned>(i);
        }
        table.SortOrder();
    }
    table.IndexBuckets();
    table.m_orderValid = true;
    return table;
}

namespace {

bool Holds(const CRect& rect, const CPoint& point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

bool MeetsAsArea(const CRect& a, const CRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom && a.left < a.right &&
           a.top < a.bottom;
}

}  // namespace

size_t CItem::FindChildHitBelow(const CPoint& point, size_t below) const {
    const CChildHitTable& table = *m_side->m_childHitTable;
    if (table.m_rects.size() < kOrderedFrom) {
        for (size_t i = below; i-- > 0;) {
            if (Holds(table.m_rects[i], point)) return i;
        }
        return kNoChild;
    }
    GetOrderedChildTable();
    const long long at = table.m_orderByTop ? point.y : point.x;
    const auto [first, last] = table.RunMeeting(at, at + 1);
    size_t best = kNoChild;
    for (size_t k = first; k < last; ++k) {
        const unsigned entry = table.EntryAt(k);
        if (entry >= below || (best != kNoChild && entry < best)) continue;
        if (Holds(table.m_rects[entry], point)) best = entry;
    }
    return best;
}

void CItem::FindChildEntriesInRect(const CRect& rect, std::vector<unsigned>& entries) const {
    const CChildHitTable& table = *m_side->m_childHitTable;
    if (rect.IsRectEmpty()) return;
    const size_t count = table.m_rects.size();
    if (count < kOrderedFrom) {
        for (size_t i = 0; i < count; ++i) {
            if (MeetsAsArea(table.m_rects[i], rect)) entries.push_back(static_cast<unsigned>(i));
        }
        return;
    }
    GetOrderedChildTable();
    const bool byTop = table.m_orderByTop;
    const auto [first, last] =
        table.RunMeeting(byTop ? rect.top : rect.left, byTop ? rect.bottom : rect.right);
    const size_t from = entries.size();
    for (size_t k = first; k < last; ++k) {
        const unsigned entry = table.EntryAt(k);
        if (MeetsAsArea(table.m_rects[entry], rect)) entries.push_back(entry);
    }
    // Laid-out children usually stand in stacking order along the axis too.
    const auto begin = entries.begin() + static_cast<std::ptrdiff_t>(from);
    if (!std::is_sorted(begin, entries.end())) std::sort(begin, entries.end());
}

void CItem::GetChildItemsInRect(const CRect& rect, CItemPtrArray& found) const {
    found.RemoveAll();
    if (GetChildItems().GetSize() == 0) return;
    GetChildHitTable();
    std::vector<unsigned> entries;
    FindChildEntriesInRect(rect, entries);
    for (unsigned i : entries) found.Add(GetChildOfEntry(i));
}

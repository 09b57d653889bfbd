// CItemsWnd popup list: the popup items in painting order, and the seam
// through which items enter, leave and restack it.
#include "host/CItemsWnd.h"

#include <algorithm>
#include <unordered_set>

// ---- the list ------------------------------------------------------------------

void CItemsWnd::CPopupList::Add(CItem* popup) {
    if (!popup || Contains(popup)) return;
    m_slotOf.emplace(popup, m_slots.size());
    m_slots.push_back(popup);
}

void CItemsWnd::CPopupList::Remove(const CItem* popup) {
    const auto found = m_slotOf.find(popup);
    if (found == m_slotOf.end()) return;
    m_slots[found->second] = nullptr;
    m_slotOf.erase(found);
    while (!m_slots.empty() && !m_slots.back()) m_slots.pop_back();
    // Closing the holes costs the slots once, after at least as many
    // removals as there are popups left.
    if (m_slots.size() > 2 * m_slotOf.size()) Compact();
}

void CItemsWnd::CPopupList::GetItems(CItemPtrArray& out) const {
    out.RemoveAll();
    out.SetSize(0, GetCount());
    ForEach(false, [&](CItem* popup) { out.Add(popup); });
}

void CItemsWnd::CPopupList::Compact() {
    m_slots.erase(std::remove(m_slots.begin(), m_slots.end(), nullptr), m_slots.end());
    Renumber(0);
}

void CItemsWnd::CPopupList::Renumber(size_t from) {
    for (size_t slot = from; slot < m_slots.size(); ++slot) m_slotOf[m_slots[slot]] = slot;
}

void CItemsWnd::CPopupList::Move(CItem* popup, int delta, const CItemPtrArray& descendants) {
    if (!Contains(popup)) return;
    Compact();
    const auto index = static_cast<long long>(m_slotOf[popup]);
    m_slots.erase(m_slots.begin() + index);
    const long long place = std::clamp<long long>(index + delta, 0, static_cast<long long>(m_slots.size()));
    m_slots.insert(m_slots.begin() + place, popup);
    // Popup descendants always stay above their popup ancestor, and above
    // one another as they were: those below it are lifted together.
    std::unordered_set<const CItem*> below;
    for (INT_PTR i = 0; i < descendants.GetSize(); ++i) below.insert(descendants.GetAt(i));
    const auto self = m_slots.begin() + place;
    const auto lifted = std::stable_partition(m_slots.begin(), self, [&](const CItem* item) {
        return below.count(item) == 0;
    });
    std::rotate(lifted, self, self + 1);
    Renumber(0);
}

// ---- the seam with items -----------------------------------------------------------

void CItemsWnd::RemovePopupItem(CItemBadge, CItem* popup) {
    RemovePopupItem(popup);
}

void CItemsWnd::RemovePopupItem(CItem* popup) {
    m_popupList.Remove(popup);
}

void CItemsWnd::MovePopupItem(CItemBadge, CItem* popup, int delta) {
    CItemPtrArray descendants;
    popup->GetAllPopupChildCItem(descendants);
    m_popupList.Move(popup, delta, descendants);
}

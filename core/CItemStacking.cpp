// CItem stacking: the z-order level of an item among its siblings and the
// popup items, which the host window keeps in its popup list and draws above
// the whole tree.
#include "core/CItem.h"

#include "host/CItemsWnd.h"

CItem::enumZORDERLEVEL CItem::GetZOrderLevel() const {
    return static_cast<enumZORDERLEVEL>((m_flags & FLAG_ZORDER_MASK) >> FLAG_ZORDER_SHIFT);
}

void CItem::SetZOrderLevel(enumZORDERLEVEL level, bool top) {
    const enumZORDERLEVEL oldLevel = GetZOrderLevel();
    if (!m_parent || oldLevel == level) return;
    if (oldLevel == ZORDERLEVEL_POPUP) UpdateItem(false);
    m_flags = (m_flags & ~FLAG_ZORDER_MASK) | ((DWORD(level) << FLAG_ZORDER_SHIFT) & FLAG_ZORDER_MASK);
    m_parent->RemoveChild(this);
    m_parent->InsertChildTable(this, top);
    if (level == ZORDERLEVEL_POPUP) {
        m_itemsWnd->m_popupItems.Add(this);
        for (CItem* ancestor = m_parent; ancestor; ancestor = ancestor->m_parent)
            ancestor->SetFlag(FLAG_HAS_POPUP_CHILD, true);
        UpdateItem(false);
        return;
    }
    if (oldLevel != ZORDERLEVEL_POPUP) return;
    CItemPtrArray& popups = m_itemsWnd->m_popupItems;
    const int index = static_cast<CItemPtrArray&>(popups).GetIndex(this);
    if (index >= 0) popups.RemoveAt(index);
    m_parent->RefreshPopupChildFlagOfAncestors();
}

void CItem::SetPopup(bool popup) {
    SetZOrderLevel(popup ? ZORDERLEVEL_POPUP : ZORDERLEVEL_NORMAL, true);
}

void CItem::RefreshPopupChildFlag() {
    CItemPtrArray popups;
    GetAllPopupChildCItem(popups);
    SetFlag(FLAG_HAS_POPUP_CHILD, popups.GetSize() > 0);
}

void CItem::RefreshPopupChildFlagOfAncestors() {
    for (CItem* item = this; item; item = item->m_parent) item->RefreshPopupChildFlag();
}

void CItem::SetZOrder(int delta) {
    if (delta == 0 || !m_parent) return;
    CItemPtrArray& siblings = m_parent->m_children;
    const int index = siblings.GetIndex(this);
    if (index < 0) return;
    siblings.RemoveAt(index);
    const long long target = static_cast<long long>(index) + delta;
    if (target >= 0 && target < siblings.GetSize() &&
        siblings.GetAt(static_cast<INT_PTR>(target))->GetZOrderLevel() == GetZOrderLevel())
        siblings.InsertAt(static_cast<INT_PTR>(target), this);
    else
        m_parent->InsertChildTable(this, delta > 0);
    if (!IsPopup() || !m_itemsWnd) return;
    CItemPtrArray& popups = m_itemsWnd->m_popupItems;
    const int popupIndex = popups.GetIndex(this);
    if (popupIndex < 0) return;
    popups.RemoveAt(popupIndex);
    long long place = static_cast<long long>(popupIndex) + delta;
    if (place < 0) place = 0;
    if (place > popups.GetSize()) place = popups.GetSize();
    popups.InsertAt(static_cast<INT_PTR>(place), this);
    // Popup descendants always stay above their popup ancestor.
    CItemPtrArray descendants;
    GetAllPopupChildCItem(descendants);
    for (INT_PTR i = descendants.GetSize() - 1; i >= 0; --i) {
        CItem* descendant = descendants.GetAt(i);
        const int at = popups.GetIndex(descendant);
        const int self = popups.GetIndex(this);
        if (at < 0 || at > self) continue;
        popups.RemoveAt(at);
        popups.InsertAt(popups.GetIndex(this) + 1, descendant);
    }
}

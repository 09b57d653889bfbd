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

#include "modules/CIIChildItemManager.h"

#include "core/CItem.h"

CIIChildItemManager::~CIIChildItemManager() {
    while (m_children.GetSize() > 0) {
        CItem* child = m_children[m_children.GetSize() - 1];
        m_children.RemoveAt(m_children.GetSize() - 1);
        delete child;
    }
}

bool CIIChildItemManager::RegistChildItem(CItem* child) {
    if (!child) return false;
    CItem* owner = GetItem();
    if (child->IsCreated() && child->GetParentItem() != owner) child->Destroy();
    const bool registered = m_children.GetIndex(child) >= 0;
    if (!child->IsCreated() && !child->Create(owner)) return false;
    // Kept once: a second entry would delete the item twice.
    if (!registered) m_children.Add(child);
    return true;
}

void CIIChildItemManager::DeleteChildItem(CItem* child) {
    for (INT_PTR i = m_children.GetSize(); i-- > 0;) {
        if (m_children[i] != child) continue;
        m_children.RemoveAt(i);
        delete child;
        return;
    }
}

#include "modules/CIISyncRect.h"

#include "core/CItem.h"
#include "core/CItemRegistryWatch.h"
#include "host/CItemsWnd.h"

CIISyncRect::CAfterRefresh::CAfterRefresh(CIISyncRect* module) : m_module(module) {
    if (!m_module->m_pendingRefresh) m_module->m_pendingRefresh = this;
}

CIISyncRect::CAfterRefresh::~CAfterRefresh() {
    if (m_module->m_pendingRefresh != this) return;
    m_module->m_pendingRefresh = nullptr;
    m_module->UpdateArrange();
}

CIISyncRect::CIISyncRect(CItem* item) : CItemHookModule(item) {
    item->SetNotifyOnChangeParentRect(true);
}

void CIISyncRect::SetTargetItem(const CArrayItemInfo& targets) {
    bool same = targets.GetSize() == m_targets.GetSize();
    for (INT_PTR i = 0; same && i < targets.GetSize(); ++i) {
        same = targets[i].strName == m_targets[i].strName && targets[i].strClassName == m_targets[i].strClassName;
    }
    if (same) return;
    CAfterRefresh scope(this);
    m_targets.RemoveAll();
    for (INT_PTR i = 0; i < targets.GetSize(); ++i) m_targets.Add(const_cast<CItemInfo&>(targets[i]));
}

void CIISyncRect::SetTargetItem(const CItemInfo& target) {
    CArrayItemInfo targets;
    targets.Add(const_cast<CItemInfo&>(target));
    SetTargetItem(targets);
}

// Each is a refresh scope opened and closed at once: the arrangement runs
// unless an outer scope is open.
void CIISyncRect::OnChangedRect() {
    if (!m_pendingRefresh) UpdateArrange();
}

void CIISyncRect::OnChangedParentRect(bool) {
    if (!m_pendingRefresh) UpdateArrange();
}

void CIISyncRect::UpdateArrange() {
    CItem* item = GetItem();
    CItemsWnd* wnd = item->GetItemsWnd();
    if (!wnd) return;  // not created: nothing to search
    const CRect rect = item->GetRectBaseScale();
    const CItemRegistryWatch watch(item);
    const std::shared_ptr<bool> alive = m_alive;
    // A copy: a target's handler may change the list.
    CArrayItemInfo targets;
    targets.Copy(m_targets);
    for (INT_PTR i = targets.GetSize(); i-- > 0;) {
        CItemPtrArray found;
        wnd->SearchItem(found, targets[i].strName, targets[i].strClassName);
        for (INT_PTR j = found.GetSize(); j-- > 0;) {
            CItem* target = found[j];
            if (!wnd->IsCreatedCItem(target)) continue;  // gone meanwhile
            if (target->IsChildCItem(item, true) || item->IsChildCItem(target, false)) continue;
            CRect place = rect;
            if (const CItem* parent = target->GetParentItem()) place.OffsetRect(-parent->GetPositionBaseScale());
            target->SetRect(place);
            if (!*alive || !watch.IsAlive()) return;
        }
    }
}

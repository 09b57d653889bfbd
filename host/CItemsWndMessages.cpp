// CItemsWnd item messages: queuing a message for an item and delivering it
// through the registered "CItemNotifyMsg". A message whose target has left the
// registry is dropped, never delivered. Delayed messages wait in the delayed
// list; nothing posts them yet, so they stay queued until their target is
// destroyed or the window goes.
#include "host/CItemsWnd.h"

#include "platform/CRCommonAPI.h"

void CItemsWnd::PostItemsMsg(CItem* target, const CItemsMsg& msg, int nDelay) {
    if (!GetSafeHwnd()) return;  // the message is dropped
    CSingleLock lock(&m_messageLock, TRUE);
    const int key = CRCommonAPI::GetNotuseKey(m_pendingMessages);
    if (key == CRCommonAPI::NOTUSE_KEY_FULL) return;
    const WORD queueId = static_cast<WORD>(key);
    CMsg* pending = new CMsg;
    pending->Copy(msg);
    pending->m_target = target;
    m_pendingMessages.SetAt(queueId, pending);
    if (nDelay == 0) {
        ::PostMessageW(GetSafeHwnd(), WM_CITEMNOTIFYMSG, queueId, 0);
    } else if (nDelay == -1) {
        ::SendMessageW(GetSafeHwnd(), WM_CITEMNOTIFYMSG, queueId, 0);  // the window's own thread only
    } else {
        CDelayMsgInfo delayed;
        delayed.m_queueId = queueId;
        delayed.m_tick = ::GetTickCount();
        delayed.m_delay = nDelay;
        m_delayedMessages.Add(delayed);
    }
}

bool CItemsWnd::GetItemsMsgQue(CMsg& out, const CItem* target, int queueId, bool remove) {
    CSingleLock lock(&m_messageLock, TRUE);
    const WORD key = static_cast<WORD>(queueId);
    CMsg* pending = nullptr;
    if (!m_pendingMessages.Lookup(key, pending)) return false;
    if (target && pending->m_target != target) return false;
    bool found = false;
    if (IsCreatedCItem(pending->m_target)) {
        out.Copy(*pending);
        out.m_target = pending->m_target;
        found = true;
        if (!remove) return true;
    }
    m_pendingMessages.RemoveKey(key);
    delete pending;
    for (INT_PTR i = m_delayedMessages.GetSize() - 1; i >= 0; --i) {
        if (m_delayedMessages[i].m_queueId == key) m_delayedMessages.RemoveAt(i);
    }
    return found;
}

LRESULT CItemsWnd::OnCItemNotifyMsg(WPARAM wParam, LPARAM) {
    CMsg msg;
    if (GetItemsMsgQue(msg, nullptr, static_cast<int>(wParam), true)) msg.m_target->OnNotifyMessage(msg);
    return 0;
}

bool CItemsWnd::HoldsItem(const CItem* item) const {
    if (!item) return false;
    if (m_itemManager.m_allItems.IsExistItem(item)) return true;
    POSITION position = m_itemManager.m_itemsByName.GetStartPosition();
    while (position) {
        CString name;
        CMapItem* items = nullptr;
        m_itemManager.m_itemsByName.GetNextAssoc(position, name, items);
        if (items->IsExistItem(item)) return true;
    }
    if (m_popupItems.GetIndex(item) >= 0 || m_modalItems.GetIndex(item) >= 0) return true;
    for (const CItem* reference : {m_baseItem, m_touchItem, m_draggingItem, m_focusItemSave, m_focusItem,
                                   m_dragOverItem, m_onMouseItem, m_capturedItem}) {
        if (reference == item) return true;
    }
    CSingleLock lock(&m_messageLock, TRUE);
    position = m_pendingMessages.GetStartPosition();
    while (position) {
        WORD queueId = 0;
        CMsg* pending = nullptr;
        m_pendingMessages.GetNextAssoc(position, queueId, pending);
        if (pending->m_target == item) return true;
    }
    return false;
}

// CItemsWnd item messages: queuing a message for an item, the delayed list
// that the generic timer walks, and delivery through the registered
// "CItemNotifyMsg".
//
// Invariants, all under the message lock:
// - every pending message is in m_pendingMessages under its queue id and in
//   m_pendingByReceiver under its target, so destroying an item costs only
//   its own messages;
// - the window message of a pending message carries the queue id in wParam
//   and the message's sequence number in lParam; delivery takes the message
//   only when both match, so a stale window message of a freed id that was
//   handed out again never delivers the newer message early;
// - no item handler runs while the lock is held: a delay of -1 is sent after
//   the lock is released.
#include "host/CItemsWnd.h"

#include "messaging/CItemsMsgQueArray.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

int CItemsWnd::TakeFreeQueueId() {
    if (m_pendingMessages.GetCount() >= 0x10000) return -1;
    WORD candidate = m_lastQueueId;
    for (int tries = 0; tries < 0x10000; ++tries) {
        ++candidate;  // wraps at 65,536
        CMsg* taken = nullptr;
        if (m_pendingMessages.Lookup(candidate, taken)) continue;
        m_lastQueueId = candidate;
        return candidate;
    }
    return -1;
}

std::unique_ptr<CItemsWnd::CMsg> CItemsWnd::TakePendingLocked(CMsg* pending) {
    std::unique_ptr<CMsg> taken(pending);
    m_pendingMessages.RemoveKey(pending->m_queueId);
    if (pending->m_nextOfTarget) pending->m_nextOfTarget->m_prevOfTarget = pending->m_prevOfTarget;
    if (pending->m_prevOfTarget) {
        pending->m_prevOfTarget->m_nextOfTarget = pending->m_nextOfTarget;
    } else {
        const auto receiver = m_pendingByReceiver.find(pending->m_target);
        if (receiver != m_pendingByReceiver.end()) receiver->second = pending->m_nextOfTarget;
    }
    pending->m_prevOfTarget = pending->m_nextOfTarget = nullptr;
    if (pending->m_inDelayedList) {
        for (INT_PTR i = m_delayedMessages.GetSize() - 1; i >= 0; --i) {
            if (m_delayedMessages[i].m_queueId == pending->m_queueId) m_delayedMessages.RemoveAt(i);
        }
        pending->m_inDelayedList = false;
    }
    return taken;
}

bool CItemsWnd::PostNotify(WORD queueId, DWORD sequence) {
    return ::PostMessageW(GetSafeHwnd(), WM_CITEMNOTIFYMSG, queueId, static_cast<LPARAM>(sequence)) != FALSE;
}

void CItemsWnd::PostItemsMsg(CItem* target, const CItemsMsg& msg, int nDelay) {
    if (!GetSafeHwnd()) return;  // the message is dropped
    // Anything below -1 would otherwise be due only after 49.7 days.
    if (nDelay < -1) nDelay = 0;
    WORD queueId = 0;
    DWORD sequence = 0;
    // Made before the lock is taken: posting threads hold it only for the
    // bookkeeping.
    auto made = std::make_unique<CMsg>();
    static_cast<CItemsMsg&>(*made) = msg;
    made->m_target = target;
    made->m_targetSerial = target ? target->GetSerial() : 0;
    {
        CSingleLock lock(&m_messageLock, TRUE);
        const int key = TakeFreeQueueId();
        if (key < 0) return;  // all 65,536 ids pending
        queueId = static_cast<WORD>(key);
        sequence = m_nextSequence++;
        CMsg* pending = made.release();
        pending->m_sequence = sequence;
        pending->m_queueId = queueId;
        pending->m_inDelayedList = nDelay > 0;
        m_pendingMessages.SetAt(queueId, pending);
        CMsg*& head = m_pendingByReceiver[target];
        pending->m_nextOfTarget = head;
        if (head) head->m_prevOfTarget = pending;
        head = pending;
        if (nDelay > 0) {
            CDelayMsgInfo delayed;
            delayed.m_queueId = queueId;
            delayed.m_tick = ::GetTickCount();
            delayed.m_delay = nDelay;
            m_delayedMessages.Add(delayed);
            return;
        }
    }
    if (nDelay == 0) {
        // Posted with the lock released, so that the window's thread never
        // waits for a poster busy in the window manager's queue. Until the
        // window message exists nothing can deliver the entry; the order of
        // posts from one thread is kept.
        if (PostNotify(queueId, sequence)) return;
        // A message nobody will ever deliver; unless the receiver's
        // destruction already took it (and its id went to a newer message).
        CSingleLock lock(&m_messageLock, TRUE);
        CMsg* pending = nullptr;
        if (m_pendingMessages.Lookup(queueId, pending) && pending->m_sequence == sequence)
            RemovePendingLocked(pending);
        return;
    }
    // Delay -1: delivered before returning, with the lock released (the
    // window's own thread only).
    ::SendMessageW(GetSafeHwnd(), WM_CITEMNOTIFYMSG, queueId, static_cast<LPARAM>(sequence));
}

void CItemsWnd::ProcessGenericTimerEvent() {
    if (!GetSafeHwnd()) return;
    CSingleLock lock(&m_messageLock, TRUE);
    const DWORD now = ::GetTickCount();
    for (INT_PTR i = m_delayedMessages.GetSize() - 1; i >= 0; --i) {
        const CDelayMsgInfo delayed = m_delayedMessages[i];
        if (now - delayed.m_tick < static_cast<DWORD>(delayed.m_delay)) continue;
        m_delayedMessages.RemoveAt(i);
        CMsg* pending = nullptr;
        if (!m_pendingMessages.Lookup(delayed.m_queueId, pending)) continue;
        pending->m_inDelayedList = false;
        if (!PostNotify(delayed.m_queueId, pending->m_sequence)) RemovePendingLocked(pending);
    }
}

bool CItemsWnd::GetItemsMsgQue(CMsg& out, const CItem* target, int queueId, bool remove) {
    CSingleLock lock(&m_messageLock, TRUE);
    const WORD key = static_cast<WORD>(queueId);
    CMsg* pending = nullptr;
    if (!m_pendingMessages.Lookup(key, pending)) return false;
    if (target && pending->m_target != target) return false;
    bool found = false;
    if (IsCreatedCItem(pending->m_target, pending->m_targetSerial)) {
        out.Copy(*pending);
        out.m_target = pending->m_target;
        out.m_targetSerial = pending->m_targetSerial;
        out.m_sequence = pending->m_sequence;
        found = true;
        if (!remove) return true;
    }
    RemovePendingLocked(pending);
    return found;
}

void CItemsWnd::GetItemsMsgQueAll(const CItem* target, CItemsMsgQueArray& out) const {
    out.RemoveAll();
    CSingleLock lock(&m_messageLock, TRUE);
    const auto receiver = m_pendingByReceiver.find(target);
    if (receiver == m_pendingByReceiver.end()) return;
    std::vector<const CMsg*> pending;
    for (const CMsg* msg = receiver->second; msg; msg = msg->m_nextOfTarget) pending.push_back(msg);
    std::sort(pending.begin(), pending.end(),
              [](const CMsg* a, const CMsg* b) { return a->m_queueId < b->m_queueId; });
    for (const CMsg* msg : pending) out.Add(CItemsMsgQue(msg->m_queueId, *msg));
}

void CItemsWnd::DeleteItemsMsgQue(const CItem* target, int queueId) {
    CMsg ignored;
    GetItemsMsgQue(ignored, target, queueId, true);
}

void CItemsWnd::DropPendingMessagesOf(const CItem* item) {
    CSingleLock lock(&m_messageLock, TRUE);
    const auto receiver = m_pendingByReceiver.find(item);
    if (receiver == m_pendingByReceiver.end()) return;
    // One pass over the delayed list for all of the item's messages: an
    // item with many delayed messages goes at the cost of the list, not of
    // the list for each message.
    std::unordered_set<WORD> delayedIds;
    for (CMsg* pending = receiver->second; pending;) {
        CMsg* const next = pending->m_nextOfTarget;
        if (pending->m_inDelayedList) delayedIds.insert(pending->m_queueId);
        m_pendingMessages.RemoveKey(pending->m_queueId);
        delete pending;
        pending = next;
    }
    m_pendingByReceiver.erase(receiver);
    if (delayedIds.empty()) return;
    INT_PTR kept = 0;
    for (INT_PTR i = 0; i < m_delayedMessages.GetSize(); ++i) {
        if (delayedIds.count(m_delayedMessages[i].m_queueId)) continue;
        if (kept != i) m_delayedMessages[kept] = m_delayedMessages[i];
        ++kept;
    }
    m_delayedMessages.SetSize(kept);
}

LRESULT CItemsWnd::OnCItemNotifyMsg(WPARAM wParam, LPARAM lParam) {
    std::unique_ptr<CMsg> msg;
    {
        CSingleLock lock(&m_messageLock, TRUE);
        CMsg* pending = nullptr;
        const WORD key = static_cast<WORD>(wParam);
        // A window message left over from a freed id: the id's new message
        // waits for its own.
        if (!m_pendingMessages.Lookup(key, pending) || pending->m_sequence != static_cast<DWORD>(lParam))
            return 0;
        msg = TakePendingLocked(pending);
        // A target that is gone takes its message with it.
        if (!IsCreatedCItem(msg->m_target, msg->m_targetSerial)) return 0;
    }
    msg->m_target->OnNotifyMessage(*msg);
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
    const auto receiver = m_pendingByReceiver.find(item);
    if (receiver != m_pendingByReceiver.end() && receiver->second) return true;
    position = m_pendingMessages.GetStartPosition();
    while (position) {
        WORD queueId = 0;
        CMsg* pending = nullptr;
        m_pendingMessages.GetNextAssoc(position, queueId, pending);
        if (pending->m_target == item) return true;
    }
    return false;
}

// The generic timer delivers the delayed messages; every timer message then
// reaches the default procedure.
void CItemsWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kGenericTimerId) ProcessGenericTimerEvent();
    CWnd::OnTimer(nIDEvent);
}

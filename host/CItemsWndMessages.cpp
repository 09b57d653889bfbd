// CItemsWnd item messages: queuing a message for an item, the delayed list
// that the generic timer walks, and delivery through the registered
// "CItemNotifyMsg".
//
// Posters touch the books only through m_handOver: they take a queue id
// and hand the filled entry over, and the window's thread (or whoever looks
// at the books next) enters it under the message lock.
//
// Invariants of the books, all under the message lock once handed-over
// entries are entered:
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

std::unique_ptr<CItemsWnd::CMsg> CItemsWnd::TakePendingLocked(CMsg* pending) {
    std::unique_ptr<CMsg> taken(pending);
    m_pendingMessages.RemoveKey(pending->m_queueId);
    m_handOver.ReleaseQueueId(pending->m_queueId);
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

void CItemsWnd::EnterPendingLocked(CMsg* pending) const {
    m_pendingMessages.SetAt(pending->m_queueId, pending);
    CMsg*& head = m_pendingByReceiver[pending->m_target];
    pending->m_nextOfTarget = head;
    if (head) head->m_prevOfTarget = pending;
    head = pending;
    pending->m_inDelayedList = pending->m_delay > 0;
    if (!pending->m_inDelayedList) return;
    CDelayMsgInfo delayed;
    delayed.m_queueId = pending->m_queueId;
    delayed.m_tick = pending->m_postTick;
    delayed.m_delay = pending->m_delay;
    m_delayedMessages.Add(delayed);
}

void CItemsWnd::AdoptHandedOverLocked() const {
    for (CMsg* pending = m_handOver.TakeHandedOver(); pending;) {
        CMsg* const next = pending->m_nextHandedOver;
        pending->m_nextHandedOver = nullptr;
        EnterPendingLocked(pending);
        pending = next;
    }
}

CItemsWnd::CMsg* CItemsWnd::FindPendingLocked(WORD queueId, DWORD sequence) const {
    CMsg* pending = nullptr;
    if (m_pendingMessages.Lookup(queueId, pending) && pending->m_sequence == sequence) return pending;
    // Not entered yet, or a window message left over from a freed id.
    AdoptHandedOverLocked();
    if (m_pendingMessages.Lookup(queueId, pending) && pending->m_sequence == sequence) return pending;
    return nullptr;
}

INT_PTR CItemsWnd::PendingMessageCount() const {
    CSingleLock lock(&m_messageLock, TRUE);
    AdoptHandedOverLocked();
    return m_pendingMessages.GetCount();
}

// A bounded number of spares on each side: a burst of pending messages
// leaves at most twice this many behind once delivered.
constexpr size_t kMaxSpareMessages = 4096;

CItemsWnd::CMsg* CItemsWnd::TakeSpareMessagePostLocked() {
    if (m_posterSpares.empty()) {
        // All the window's thread has recycled, for one trip to its lock.
        CSingleLock lock(&m_messageLock, TRUE);
        m_posterSpares.swap(m_spareMessages);
    }
    if (m_posterSpares.empty()) return new CMsg;
    CMsg* spare = m_posterSpares.back();
    m_posterSpares.pop_back();
    return spare;
}

void CItemsWnd::RecycleMessageLocked(CMsg* spent) {
    if (m_spareMessages.size() >= kMaxSpareMessages) {
        delete spent;
        return;
    }
    // The links would otherwise outlive the books they belonged to.
    spent->m_prevOfTarget = spent->m_nextOfTarget = nullptr;
    spent->m_inDelayedList = false;
    m_spareMessages.push_back(spent);
}

bool CItemsWnd::PostNotify(WORD queueId, DWORD sequence) {
    return ::PostMessageW(GetSafeHwnd(), WM_CITEMNOTIFYMSG, queueId, static_cast<LPARAM>(sequence)) != FALSE;
}

void CItemsWnd::PostItemsMsg(CItem* target, const CItemsMsg& msg, int nDelay) {
    if (!GetSafeHwnd()) return;  // the message is dropped
    // Anything below -1 would otherwise be due only after 49.7 days.
    if (nDelay < -1) nDelay = 0;
    CMsg* pending = nullptr;
    {
        CSingleLock lock(&m_postLock, TRUE);
        const int queueId = m_handOver.TakeQueueId();
        if (queueId < 0) return;  // all 65,536 ids pending
        pending = TakeSpareMessagePostLocked();
        pending->m_queueId = static_cast<WORD>(queueId);
        pending->m_sequence = m_nextSequence++;
    }
    static_cast<CItemsMsg&>(*pending) = msg;
    pending->m_target = target;
    pending->m_targetSerial = target ? target->GetSerial() : 0;
    pending->m_delay = nDelay;
    pending->m_postTick = nDelay > 0 ? ::GetTickCount() : 0;
    const WORD queueId = pending->m_queueId;
    const DWORD sequence = pending->m_sequence;
    // Posters may be on any thread: the target is named by its serial only.
    ITEMS_TRACE(MESSAGES, "posted message %d to item #%u as entry %u, delay %d", msg.nMsgID,
                pending->m_targetSerial, queueId, nDelay);
    m_handOver.HandOver(pending);
    if (nDelay > 0) return;  // the generic timer posts it when due
    if (nDelay == 0) {
        // Posted with the lock released, so that the window's thread never
        // waits for a poster busy in the window manager's queue. Until the
        // window message exists nothing can deliver the entry; the order of
        // posts from one thread is kept.
        if (PostNotify(queueId, sequence)) return;
        // A message nobody will ever deliver; unless the receiver's
        // destruction already took it (and its id went to a newer message).
        CSingleLock lock(&m_messageLock, TRUE);
        if (CMsg* undeliverable = FindPendingLocked(queueId, sequence)) RemovePendingLocked(undeliverable);
        return;
    }
    // Delay -1: delivered before returning, with the lock released (the
    // window's own thread only).
    ::SendMessageW(GetSafeHwnd(), WM_CITEMNOTIFYMSG, queueId, static_cast<LPARAM>(sequence));
}

void CItemsWnd::ProcessGenericTimerEvent() {
    if (!GetSafeHwnd()) return;
    CSingleLock lock(&m_messageLock, TRUE);
    AdoptHandedOverLocked();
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
    AdoptHandedOverLocked();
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
    AdoptHandedOverLocked();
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
    AdoptHandedOverLocked();
    const auto receiver = m_pendingByReceiver.find(item);
    if (receiver == m_pendingByReceiver.end()) return;
    ITEMS_TRACE(MESSAGES, "dropped the pending messages of %s: it leaves the window",
                ItemsTraceName(item).c_str());
    // One pass over the delayed list for all of the item's messages: an
    // item with many delayed messages goes at the cost of the list, not of
    // the list for each message.
    std::unordered_set<WORD> delayedIds;
    for (CMsg* pending = receiver->second; pending;) {
        CMsg* const next = pending->m_nextOfTarget;
        if (pending->m_inDelayedList) delayedIds.insert(pending->m_queueId);
        m_pendingMessages.RemoveKey(pending->m_queueId);
        m_handOver.ReleaseQueueId(pending->m_queueId);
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
        if (CMsg* delivered = m_deliveredMessage.exchange(nullptr)) RecycleMessageLocked(delivered);
        // A window message left over from a freed id finds nothing: the id's
        // new message waits for its own.
        CMsg* pending = FindPendingLocked(static_cast<WORD>(wParam), static_cast<DWORD>(lParam));
        if (!pending) return 0;
        msg = TakePendingLocked(pending);
        // A target that is gone takes its message with it.
        if (!IsCreatedCItem(msg->m_target, msg->m_targetSerial)) {
            ITEMS_TRACE(MESSAGES, "dropped message %d of entry %u: its item #%u is gone", msg->nMsgID,
                        msg->m_queueId, msg->m_targetSerial);
            RecycleMessageLocked(msg.release());
            return 0;
        }
    }
    ITEMS_TRACE(MESSAGES, "delivers message %d of entry %u to %s", msg->nMsgID, msg->m_queueId,
                ItemsTraceName(msg->m_target).c_str());
    CWndWatch watch(this);
    msg->m_target->OnNotifyMessage(*msg);
    if (!watch.IsAlive()) return 0;  // the message goes with the handler's window
    // A handler that delivered another message meanwhile left one here.
    delete m_deliveredMessage.exchange(msg.release());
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
    if (m_popupList.Contains(item) || m_modalItems.GetIndex(item) >= 0) return true;
    for (const CItem* reference : {m_baseItem, m_touchItem, m_draggingItem, m_focusItemSave, m_focusItem,
                                   m_dragOverItem, m_onMouseItem, m_capturedItem}) {
        if (reference == item) return true;
    }
    CSingleLock lock(&m_messageLock, TRUE);
    AdoptHandedOverLocked();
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

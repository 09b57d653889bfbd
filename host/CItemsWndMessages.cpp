// CItemsWnd item messages: queuing a message for an item, the delayed list
// that the generic timer walks, and delivery through the registered
// "CItemNotifyMsg".
//
// Posters touch the books only through m_handOver: they take a queue id
// and hand the filled entry over, and the window's thread (or whoever looks
// at the books next) enters it under the message lock.
//
// A message is due at once (delay 0) or when the timer finds its delay
// passed; a due message joins the ready list, and one window message
// delivers the whole list: a poster posts it only when none is on its way,
// so a burst of messages costs the window manager's queue one post, and a
// waiting window's thread one wake, per batch. The ready list keeps the
// order in which messages became due, so the posts of one thread arrive in
// their order. A message that joins a batch whose window message is on its
// way already rides with it: it may arrive ahead of other window messages
// posted in between (none of the window's own messages depends on that
// order).
//
// Invariants of the books, all under the message lock once handed-over
// entries are entered:
// - every pending message is in m_pendingMessages under its queue id and in
//   m_pendingByReceiver under its target, so destroying an item costs only
//   its own messages;
// - a message is in at most one of the delayed list and the ready list;
//   while the ready list is not empty, a window message that delivers it is
//   posted (m_readyDeliveryPosted) or its delivery is running;
// - a sent message (delay -1) is in neither list: its window message carries
//   the queue id in wParam and the message's sequence number (never 0) in
//   lParam, and delivery takes the message only when both match; a window
//   message with lParam 0 delivers the ready list;
// - no item handler runs while the lock is held.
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
    UnlinkReadyLocked(pending);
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
    if (pending->m_delay == 0) AppendReadyLocked(pending);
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

void CItemsWnd::AppendReadyLocked(CMsg* due) const {
    due->m_inReadyList = true;
    due->m_nextReady = nullptr;
    due->m_prevReady = m_readyTail;
    if (m_readyTail) {
        m_readyTail->m_nextReady = due;
    } else {
        m_readyHead = due;
    }
    m_readyTail = due;
}

void CItemsWnd::UnlinkReadyLocked(CMsg* pending) const {
    if (!pending->m_inReadyList) return;
    (pending->m_prevReady ? pending->m_prevReady->m_nextReady : m_readyHead) = pending->m_nextReady;
    (pending->m_nextReady ? pending->m_nextReady->m_prevReady : m_readyTail) = pending->m_prevReady;
    pending->m_prevReady = pending->m_nextReady = nullptr;
    pending->m_inReadyList = false;
}

void CItemsWnd::DropReadyLocked() {
    while (m_readyHead) RemovePendingLocked(m_readyHead);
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

CItemsWnd::CMsg* CItemsWnd::TakeSpareMessagePostLocked() {
    CMsg* spare = m_handOver.TakeSpare();
    return spare ? spare : new CMsg;
}

void CItemsWnd::RecycleMessageLocked(CMsg* spent) {
    // The links would otherwise outlive the books they belonged to.
    spent->m_prevOfTarget = spent->m_nextOfTarget = nullptr;
    spent->m_prevReady = spent->m_nextReady = nullptr;
    spent->m_inDelayedList = spent->m_inReadyList = false;
    m_handOver.Recycle(spent);
}

// The window's thread only: plain loads and stores, since a locked exchange
// would wait for the handler's stores on every message.
CItemsWnd::CMsg* CItemsWnd::TakeDeliveredMessage() {
    CMsg* const delivered = m_deliveredMessage.load(std::memory_order_relaxed);
    m_deliveredMessage.store(nullptr, std::memory_order_relaxed);
    return delivered;
}

void CItemsWnd::KeepDeliveredMessage(CMsg* delivered) {
    // A handler that delivered another message meanwhile left one here.
    delete TakeDeliveredMessage();
    m_deliveredMessage.store(delivered, std::memory_order_relaxed);
}

bool CItemsWnd::PostNotify() {
    return ::PostMessageW(GetSafeHwnd(), WM_CITEMNOTIFYMSG, 0, 0) != FALSE;
}

void CItemsWnd::RequestReadyDelivery() {
    // Read first: while one is on its way, a post costs the flag's line only
    // a read, which the window's thread writes once per batch. After a hand
    // over, the read pairs with DeliverReadyMessages: the flag is written
    // there before the list is looked at, both sequentially consistent, so
    // an entry is either taken by that delivery or finds the flag clear.
    if (m_readyDeliveryPosted.load() || m_readyDeliveryPosted.exchange(true)) return;
    // Posted with the lock released, so that the window's thread never
    // waits for a poster busy in the window manager's queue.
    if (PostNotify()) return;
    m_readyDeliveryPosted = false;
    // A full queue (the system's has a quota): the generic timer asks again.
    if (::IsWindow(GetSafeHwnd())) return;
    // The native window is gone: nothing due will ever be delivered.
    CSingleLock lock(&m_messageLock, TRUE);
    AdoptHandedOverLocked();
    DropReadyLocked();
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
        pending->m_sequence = m_nextSequence;
        // 0 tags the window message of the ready list.
        m_nextSequence = m_nextSequence == 0xFFFFFFFF ? 1 : m_nextSequence + 1;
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
    if (nDelay > 0) return;  // the generic timer makes it due
    if (nDelay == 0) {
        RequestReadyDelivery();
        return;
    }
    // Delay -1: delivered before returning, with the lock released (the
    // window's own thread only).
    ::SendMessageW(GetSafeHwnd(), WM_CITEMNOTIFYMSG, queueId, static_cast<LPARAM>(sequence));
}

void CItemsWnd::ProcessGenericTimerEvent() {
    if (!GetSafeHwnd()) return;
    bool due = false;
    {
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
            AppendReadyLocked(pending);
        }
        // Also what a post refused earlier left waiting.
        due = m_readyHead != nullptr;
    }
    if (due) RequestReadyDelivery();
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
        UnlinkReadyLocked(pending);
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
    if (lParam == 0) {
        DeliverReadyMessages();
        return 0;
    }
    std::unique_ptr<CMsg> msg;
    {
        CSingleLock lock(&m_messageLock, TRUE);
        if (CMsg* delivered = TakeDeliveredMessage()) RecycleMessageLocked(delivered);
        // A window message that does not name a pending message exactly
        // finds nothing.
        CMsg* pending = FindPendingLocked(static_cast<WORD>(wParam), static_cast<DWORD>(lParam));
        if (!pending) return 0;
        msg = TakePendingLocked(pending);
    }
    DeliverTaken(std::move(msg));
    return 0;
}

void CItemsWnd::DeliverReadyMessages() {
    // From here on a newly due message needs a window message of its own;
    // what is due already is delivered below.
    m_readyDeliveryPosted = false;
    bool adopted = false;
    for (;;) {
        std::unique_ptr<CMsg> msg;
        bool more = false;
        {
            CSingleLock lock(&m_messageLock, TRUE);
            if (CMsg* delivered = TakeDeliveredMessage()) RecycleMessageLocked(delivered);
            // One exchange per window message: what posters hand over
            // meanwhile comes with the next one.
            if (!adopted) AdoptHandedOverLocked();
            adopted = true;
            if (!m_readyHead) return;
            msg = TakePendingLocked(m_readyHead);
            more = m_readyHead != nullptr;
        }
        // A handler that runs a message loop of its own (a menu, a modal
        // item) delivers the rest there.
        if (more) RequestReadyDelivery();
        if (!DeliverTaken(std::move(msg))) return;
    }
}

// Delivers a message taken from the books; false when the window went with
// the handler.
bool CItemsWnd::DeliverTaken(std::unique_ptr<CMsg> msg) {
    // A target that is gone takes its message with it.
    if (!IsCreatedCItem(msg->m_target, msg->m_targetSerial)) {
        ITEMS_TRACE(MESSAGES, "dropped message %d of entry %u: its item #%u is gone", msg->nMsgID,
                    msg->m_queueId, msg->m_targetSerial);
        KeepDeliveredMessage(msg.release());
        return GetSafeHwnd() != nullptr;
    }
    ITEMS_TRACE(MESSAGES, "delivers message %d of entry %u to %s", msg->nMsgID, msg->m_queueId,
                ItemsTraceName(msg->m_target).c_str());
    CWndWatch watch(this);
    msg->m_target->OnNotifyMessage(*msg);
    if (!watch.IsAlive()) return false;  // the message goes with the handler's window
    KeepDeliveredMessage(msg.release());
    return GetSafeHwnd() != nullptr;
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

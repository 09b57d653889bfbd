// CItem messages and timers: handing a message record to an item now or
// through its host window's queue, the item's view of that queue, and the
// item's timers (kept by its CIITimer module).
#include "core/CItem.h"

#include "host/CItemsWnd.h"
#include "messaging/CIITimer.h"
#include "messaging/CItemsMsg.h"
#include "messaging/CItemsMsgQueArray.h"
#include "platform/CRCommonAPI.h"

namespace {

// Obtained once when the library is loaded.
const int g_msgIdUpdateItem = CRCommonAPI::GetUniqueID(CRCommonAPI::GetUniqueString());

}  // namespace

int CItem::GetMsgID_UpdateItem() {
    return g_msgIdUpdateItem;
}

void CItem::PostMessageW(const CItemsMsg& msg, int nDelay) {
    if (nDelay == -1) {
        OnNotifyMessage(msg);
        return;
    }
    if (CItemsWnd* itemsWnd = GetItemsWndForPost()) itemsWnd->PostItemsMsg(Badge(), this, msg, nDelay);
}

void CItem::SendMessageW(const CItemsMsg& msg) {
    OnNotifyMessage(msg);
}

void CItem::GetItemsMsgQueAll(CItemsMsgQueArray& out) const {
    out.RemoveAll();
    if (m_itemsWnd) m_itemsWnd->GetItemsMsgQueAll(Badge(), this, out);
}

void CItem::DeleteItemsMsgQue(int queueId) const {
    if (m_itemsWnd) m_itemsWnd->DeleteItemsMsgQue(Badge(), this, queueId);
}

void CItem::DeleteItemsMsgQueByMsgID(int msgId) {
    CItemsMsgQueArray queued;
    GetItemsMsgQueAll(queued);
    for (INT_PTR i = queued.GetSize() - 1; i >= 0; --i) {
        if (queued[i].GetMessageW().nMsgID == msgId) DeleteItemsMsgQue(queued[i].GetQueID());
    }
}

void CItem::PostUpdateItem() {
    CItemsWnd* itemsWnd = GetItemsWndForPost();
    if (!itemsWnd) return;
    CItemsMsg msg;
    msg.nMsgID = GetMsgID_UpdateItem();
    itemsWnd->PostItemsMsg(Badge(), this, msg, 0);
}

int CItem::AddTimer(UINT elapse) {
    if (elapse == 0) return -1;
    return TakeAttachModule<CIITimer>()->AddTimer(elapse);
}

bool CItem::ChangeTimer(UINT elapse, int id) {
    CIITimer* timers = FindAttachModule<CIITimer>();
    return timers && timers->ChangeTimer(elapse, id);
}

bool CItem::ReleaseTimer(int id) {
    CIITimer* timers = FindAttachModule<CIITimer>();
    return timers && timers->ReleaseTimer(id);
}

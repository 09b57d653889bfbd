// CItem messages: handing a message record to an item now or through its
// host window's queue.
#include "core/CItem.h"

#include "host/CItemsWnd.h"
#include "messaging/CItemsMsg.h"

void CItem::PostMessageW(const CItemsMsg& msg, int nDelay) {
    if (nDelay == -1) {
        OnNotifyMessage(msg);
        return;
    }
    if (m_itemsWnd) m_itemsWnd->PostItemsMsg(this, msg, nDelay);
}

void CItem::SendMessageW(const CItemsMsg& msg) {
    OnNotifyMessage(msg);
}

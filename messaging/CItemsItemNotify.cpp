/*
 * Passes a message to a list of items, kept with their serials in two arrays that share one index.
 * NotifyItem walks a snapshot and, before each call, checks the sender, the list and the receiver
 * again, because the previous handler may have changed them.
 */
#include "messaging/CItemsItemNotify.h"

#include "core/CItem.h"
#include "host/CItemsWnd.h"

#include <vector>

void CItemsItemNotify::AddNotifyItem(CItem* item) {
    const WORD serial = item ? item->GetSerial() : WORD(0);
    const INT_PTR listed = m_notifyItems.GetIndex(item);
    if (listed >= 0) {
        // The new serial lets the entry pass the check in NotifyItem, which the old one would
        // fail.
        m_notifySerials.SetAt(listed, serial);
        return;
    }
    m_notifyItems.Add(item);
    m_notifySerials.Add(serial);
}

void CItemsItemNotify::ReleaseNotifyItem(CItem* item) {
    for (INT_PTR i = m_notifyItems.GetSize() - 1; i >= 0; --i) {
        if (m_notifyItems.GetAt(i) != item) continue;
        m_notifyItems.RemoveAt(i);
        m_notifySerials.RemoveAt(i);
        return;
    }
}

void CItemsItemNotify::NotifyItem(const CItemsMsg& msg) {
    const auto* self = dynamic_cast<const CItem*>(this);
    CItemsWnd* wnd = self ? self->GetItemsWnd() : nullptr;
    if (!wnd) return;
    // Entries with their serials, taken before any handler runs: a handler
    // may edit the list, or destroy items (even this one).
    struct CEntry {
        CItem* item;
        WORD serial;
        bool alive;
    };
    std::vector<CEntry> entries;
    for (INT_PTR i = m_notifyItems.GetSize() - 1; i >= 0; --i) {
        CItem* item = m_notifyItems.GetAt(i);
        const WORD serial = m_notifySerials.GetAt(i);
        entries.push_back({item, serial, wnd->IsCreatedCItem(item, serial)});
    }
    const WORD selfSerial = self->GetSerial();
    // With A, B and C listed, C is called first; if it removes B, only A follows, and an item it
    // adds waits for the next message.
    for (const CEntry& entry : entries) {
        // Tested before the list is read, as the list is a member of this object.
        if (!wnd->IsCreatedCItem(self, selfSerial)) return;    // this object is gone
        if (m_notifyItems.GetIndex(entry.item) < 0) continue;  // removed meanwhile
        if (!entry.alive || !wnd->IsCreatedCItem(entry.item, entry.serial)) {
            ReleaseNotifyItem(entry.item);
            continue;
        }
        entry.item->OnNotifyMessage(msg);
    }
}

#include "messaging/CItemsItemNotify.h"

#include "core/CItem.h"
#include "host/CItemsWnd.h"

#include <vector>

void CItemsItemNotify::AddNotifyItem(CItem* item) {
    if (m_notifyItems.GetIndex(item) >= 0) return;
    m_notifyItems.Add(item);
}

void CItemsItemNotify::ReleaseNotifyItem(CItem* item) {
    for (INT_PTR i = m_notifyItems.GetSize() - 1; i >= 0; --i) {
        if (m_notifyItems.GetAt(i) != item) continue;
        m_notifyItems.RemoveAt(i);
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
        const bool alive = wnd->IsCreatedCItem(item);
        entries.push_back({item, alive ? item->GetSerial() : WORD(0), alive});
    }
    const WORD selfSerial = self->GetSerial();
    for (const CEntry& entry : entries) {
        if (!wnd->IsCreatedCItem(self, selfSerial)) return;    // this object is gone
        if (m_notifyItems.GetIndex(entry.item) < 0) continue;  // removed meanwhile
        if (!entry.alive || !wnd->IsCreatedCItem(entry.item, entry.serial)) {
            ReleaseNotifyItem(entry.item);
            continue;
        }
        entry.item->OnNotifyMessage(msg);
    }
}

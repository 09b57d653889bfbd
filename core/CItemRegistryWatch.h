// CItemRegistryWatch: whether an item that application code may have
// destroyed or deleted meanwhile is still the created item it was when the
// watch began - registered in its window under the same serial. An item
// outside any window has no registry to ask and counts as alive.
//
// Controls and modules use it around their own notifications: a handler
// of OnSliderPositionChanged may delete the slider that raised it.
#pragma once

#include "core/CItem.h"
#include "host/CItemsWnd.h"

class CItemRegistryWatch {
public:
    explicit CItemRegistryWatch(const CItem* item)
        : m_itemsWnd(item ? item->GetItemsWnd() : nullptr), m_item(item), m_serial(item ? item->GetSerial() : 0) {}
    bool IsAlive() const { return m_item && (!m_itemsWnd || m_itemsWnd->IsCreatedCItem(m_item, m_serial)); }

private:
    CItemsWnd* m_itemsWnd;
    const CItem* m_item;
    WORD m_serial;
};

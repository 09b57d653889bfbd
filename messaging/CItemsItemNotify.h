// A mix-in for item classes that tell a list of other items about changes,
// synchronously. The object must also be a CItem.
#pragma once

#include "core/CItemPtrArray.h"
#include "messaging/CItemsMsg.h"

#include <afxtempl.h>

class CItem;

class CItemsItemNotify {
public:
    CItemsItemNotify() = default;
    CItemsItemNotify(const CItemsItemNotify&) = delete;
    CItemsItemNotify& operator=(const CItemsItemNotify&) = delete;
    virtual ~CItemsItemNotify() = default;

    // Appends the item unless it is listed already (a listed address now
    // held by another item takes that item's serial).
    void AddNotifyItem(CItem* item);
    // Removes one occurrence, searching from the end.
    void ReleaseNotifyItem(CItem* item);
    void ReleaseNotifyItemAll() {
        m_notifyItems.RemoveAll();
        m_notifySerials.RemoveAll();
    }
    // OnNotifyMessage on every listed item that is still alive, the last
    // first; dead entries are removed on the way.
    void NotifyItem(const CItemsMsg& msg);

    const CItemPtrArray& GetNotifyItems() const { return m_notifyItems; }

private:
    CItemPtrArray m_notifyItems;
    // The serial of each entry when it was added, parallel to m_notifyItems:
    // an item destroyed and replaced by a new one at the same address is
    // told apart by it.
    CArray<WORD, WORD> m_notifySerials;
};

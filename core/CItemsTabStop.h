// What the host window reads of an item's tab-order module when the window
// gets the keyboard focus with no focus item: the module's tab order number
// and whether its tab stop is enabled. The tab-order module derives from this
// besides its module base class, so that the window need not know the module.
#pragma once

class CItemsTabStop {
public:
    virtual ~CItemsTabStop() = default;

    // -1 means the item takes no part in the tab order.
    virtual long GetTabOrder() const = 0;
    virtual bool IsTabStopEnabled() const = 0;
};

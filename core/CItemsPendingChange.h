// Implemented by the modules that change an item over time (move and fade
// animations, move and fade scripts), so that the item can tell where it is
// heading (GetRectResult, IsVisibleRegard) and can tell them when its
// rectangle is set by someone else. A module derives from this besides its
// module base class; CItem finds it among its modules.
#pragma once

#include <afxwin.h>

class CItemsPendingChange {
public:
    virtual ~CItemsPendingChange() = default;

    // The rectangle (parent coordinates) the item will have once this module
    // is done; false when the module has no say.
    virtual bool GetRectResult(CRect& /*rect*/) const { return false; }
    // Whether the item will be visible once this module is done; false when
    // the module has no say.
    virtual bool GetVisibleResult(bool& /*visible*/) const { return false; }
    // CItem::SetRect was called while the module runs, and not by the module
    // applying its own step. It must not call application code: the item is
    // in the middle of changing its rectangle.
    virtual void OnSetRectFromOutside() {}
};

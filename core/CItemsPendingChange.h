// Implemented by the modules that change an item over time (move and fade
// animations, move and fade scripts), so that the item can tell where it is
// heading (GetRectResult, IsVisibleRegard) and can tell them when its
// rectangle is set by someone else. A module derives from
// CItemsPendingChangeModule<its module base class>, through which CItem finds
// it among its modules without a cast.
#pragma once

#include <afxwin.h>

class CItem;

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

protected:
    // The item counts its modules of this kind, so that its walks over them
    // (GetRectResult, IsMoving, SetRect) cost nothing on the many items
    // that have none. Told by CItemsPendingChangeModule as it comes and goes.
    static void CountOnItem(CItem* item, bool added);
};

// A hook module (CItemHookModule) or attach module (CItemsAttachModule) that
// carries out a change over time: the module base answers AsPendingChange
// with the module, so the item's walks over its modules ask each one a
// virtual question instead of casting it.
template <class MODULE>
class CItemsPendingChangeModule : public MODULE, public CItemsPendingChange {
public:
    CItemsPendingChange* AsPendingChange() final { return this; }

protected:
    explicit CItemsPendingChangeModule(CItem* item) : MODULE(item) { CountOnItem(MODULE::GetItem(), true); }
    ~CItemsPendingChangeModule() override { CountOnItem(MODULE::GetItem(), false); }
};

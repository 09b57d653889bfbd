// Base of the hook modules (CII... classes): behaviour plugged onto an item
// that receives every event the item receives.
//
// A module registers itself on its item when it is constructed and leaves the
// item's hook module array when it is deleted. The newest module is at the
// end of the array and is the first to receive events. The item owns its
// modules.
#pragma once

#include "core/CItemInterface.h"
#include "core/CItemsTypeName.h"

#include <typeinfo>

class CItem;
class CItemsPendingChange;
class CItemsWnd;

class CItemHookModule : public CItemInterface {
    friend class CItem;  // deletes its modules

public:
    CItemHookModule(const CItemHookModule&) = delete;
    CItemHookModule& operator=(const CItemHookModule&) = delete;

    CItem* GetItem() const { return m_item; }
    // The host window of the module's item; null while the item is not created.
    CItemsWnd* GetItemsWnd() const;

    // Becomes the first module to receive events (moves to the end of the array).
    void OrderToFirst();
    // Becomes the last module to receive events (moves to the start of the array).
    void OrderToLast();

    // A query for applications; nothing in the library asks it.
    virtual bool IsSingleton() const { return true; }

    // The module's run-time type name ("class CIIButton"), the canonical
    // pointer of CItemsTypeName: what the item's lookups by name compare.
    const char* GetRunTimeTypeName() const { return CItemsTypeName::Of(typeid(*this)); }
    // The module as a change carried out over time, or null (see
    // CItemsPendingChangeModule, which answers it).
    virtual CItemsPendingChange* AsPendingChange() { return nullptr; }
    // Whether the module may take OnChangedPosition, OnChangedSize,
    // OnChangedRect or OnChangedRectFinished: an item whose modules all
    // answer false skips those passes (a list moves a million elements). A
    // module class that overrides none of them answers false for objects of
    // exactly its class (IsOfExactClass), since a class derived from it may.
    virtual bool HearsRectChanges() const { return true; }

protected:
    explicit CItemHookModule(CItem* item);
    ~CItemHookModule() override;

    template <class X>
    bool IsOfExactClass() const {
        return typeid(*this) == typeid(X);
    }

private:
    // A list makes several modules per element, so a module keeps nothing
    // but its item: its type name is looked up when asked.
    CItem* const m_item;
};

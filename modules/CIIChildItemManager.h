// CIIChildItemManager: an attach module that owns child items of its item:
// it creates them under the item and deletes them with itself (the last
// registered first). An item registered twice is kept once.
#pragma once

#include "core/CItemPtrArray.h"
#include "core/CItemsAttachModule.h"
#include "core/ItemsModuleStatics.h"

class CIIChildItemManager : public CItemsAttachModule {
    ITEMS_ATTACH_MODULE_STATICS(CIIChildItemManager)
public:
    explicit CIIChildItemManager(CItem* item) : CItemsAttachModule(item) {}
    ~CIIChildItemManager() override;

    // Makes the item a child of the owner (destroying it first when it sits
    // under another parent) and takes it over. False when it cannot be
    // created; an item already registered is not registered again.
    bool RegistChildItem(CItem* child);
    // Deletes a registered item; any other is left alone.
    void DeleteChildItem(CItem* child);
    const CItemPtrArray& GetChildItems() const { return m_children; }

private:
    CItemPtrArray m_children;
};

// Base of the attach modules: small helpers an item keeps by class name (font,
// colours, size limits, timers, animations). They receive no events; their
// users look them up and call them directly. The item owns them.
#pragma once

#include "core/CItemsTypeName.h"

class CItem;
class CItemsPendingChange;

class CItemsAttachModule {
    friend class CItem;  // deletes its modules

public:
    CItemsAttachModule(const CItemsAttachModule&) = delete;
    CItemsAttachModule& operator=(const CItemsAttachModule&) = delete;

    CItem* GetItem() const { return m_item; }

    // The module's run-time type name ("class CIIFont"), the canonical
    // pointer of CItemsTypeName: what the item's lookups by name compare.
    const char* GetRunTimeTypeName() const { return CItemsTypeName::Of(typeid(*this)); }
    // The module as a change carried out over time, or null (see
    // CItemsPendingChangeModule, which answers it).
    virtual CItemsPendingChange* AsPendingChange() { return nullptr; }

protected:
    explicit CItemsAttachModule(CItem* item);
    virtual ~CItemsAttachModule();

private:
    CItem* const m_item;
};

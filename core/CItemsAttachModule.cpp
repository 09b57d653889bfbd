/*
 * Registers a module with its item on construction and releases it on destruction.
 */
#include "core/CItemsAttachModule.h"

#include "core/CItem.h"

CItemsAttachModule::CItemsAttachModule(CItem* item) : m_item(item) {
    if (m_item) m_item->RegistAttachModule(this);
}

CItemsAttachModule::~CItemsAttachModule() {
    if (m_item) m_item->ReleaseAttachModule(this);
}

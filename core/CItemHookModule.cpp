/*
 * Keeps a module registered on its item from construction to destruction; with a null item every
 * call does nothing or returns null.
 */
#include "core/CItemHookModule.h"

#include "core/CItem.h"

CItemHookModule::CItemHookModule(CItem* item) : m_item(item) {
    if (m_item) m_item->RegistHookModule(this);
}

// The derived part is already gone here, so virtual calls during the release reach no derived
// override.
CItemHookModule::~CItemHookModule() {
    if (m_item) m_item->ReleaseHookModule(this);
}

CItemsWnd* CItemHookModule::GetItemsWnd() const {
    return m_item ? m_item->GetItemsWnd() : nullptr;
}

void CItemHookModule::OrderToFirst() {
    if (m_item) m_item->MoveHookModule(this, true);
}

void CItemHookModule::OrderToLast() {
    if (m_item) m_item->MoveHookModule(this, false);
}

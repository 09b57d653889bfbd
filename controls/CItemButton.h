// CItemButton: an item that is a push button from construction on; pushing,
// the looks, the click and auto-repeat are its CIIButton's.
#pragma once

#include "core/CItem.h"
#include "core/ItemsModuleStatics.h"
#include "modules/CIIButton.h"

class CItemButton : public CItem {
    ITEMS_ITEM_CLASS_NAMES(CItemButton, CItem)
public:
    CItemButton();
    ~CItemButton() override;

    // The button's CIIButton; null for a null button (a static, so that a
    // call through a null pointer is not one on a null object).
    static CIIButton* GetpCIIButton(const CItemButton* button) { return CIIButton::GetModule(button); }
};

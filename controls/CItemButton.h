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

    CIIButton* GetpCIIButton() const { return CIIButton::GetModule(this); }
};

// CItemTextBox: an item that shows one text, kept in its CIITextBox.
#pragma once

#include "core/CItem.h"
#include "core/ItemsModuleStatics.h"
#include "modules/CIITextBox.h"

class CItemTextBox : public CItem {
    ITEMS_ITEM_CLASS_NAMES(CItemTextBox, CItem)
public:
    CItemTextBox();
    ~CItemTextBox() override;

    void SetText(const CString& text);
    CString GetText() const;
};

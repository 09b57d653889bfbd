// CIIKeyFocusElement: an element of a CIIKeyFocusManager's group. The group's
// cursor and the window's focus item follow each other: the item taking the
// focus becomes the cursor, and the element becoming the cursor takes the
// focus. Constructing it puts a CIIGroupElement on the item; that element
// still has to be given its manager (CIIGroupElement::SetGroupManager).
#pragma once

#include "core/ItemsModuleStatics.h"

class CIIKeyFocusElement : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIIKeyFocusElement)
public:
    explicit CIIKeyFocusElement(CItem* item);

    void OnSetFocus() override;
    void OnGroupElementCursorChanged(bool byUser) override;
};

// CIIKeyFocusElement: the focus and the group's cursor, kept together.
#include "modules/CIIKeyFocusElement.h"

#include "modules/CIIGroupElement.h"

CIIKeyFocusElement::CIIKeyFocusElement(CItem* item) : CItemHookModule(item) {
    CIIGroupElement::CreateModule(item);
}

void CIIKeyFocusElement::OnSetFocus() {
    CIIGroupElement* element = CIIGroupElement::GetModule(GetItem());
    // Skipping an element that is already the cursor ends the round trip in which a cursor change
    // sets the focus again.
    if (element && element->GetGroupManager() && !element->IsCursor()) element->SetCursor();
}

void CIIKeyFocusElement::OnGroupElementCursorChanged(bool) {
    const CIIGroupElement* element = CIIGroupElement::GetModule(GetItem());
    // The flag is ignored; IsCursor keeps an element that just lost the cursor from grabbing the
    // focus.
    if (element && element->IsCursor()) GetItem()->SetFocus();
}

/*
 * Copies the parent's text colours once, at construction, so later changes to the parent do not
 * reach the copy.
 */
#include "core/CIIFontColor.h"

#include "core/CItem.h"

CIIFontColor::CIIFontColor(CItem* item) : CItemsAttachModule(item) {
    if (item) item->MarkFontColorModule({});
    const CItem* parent = item ? item->GetParentItem() : nullptr;
    m_fontColor = parent ? parent->GetFontColor()
                         : CItemsFontColor(CItem::GetDefaultTextColor(), CItem::GetDefaultTextShadowColor());
}

bool CIIFontColor::SetFontColor(const CItemsFontColor& fontColor) {
    // Equal colours return before the notification, so repeating a set announces nothing.
    if (fontColor == m_fontColor) return false;
    m_fontColor = fontColor;
    CItem::NoteFontColorChanged({});
    return true;
}

/*
 * Keeps an item's own font description, seeded from its parent's or from the root default, and
 * reports whether a newly set one differs.
 */
#include "core/CIIFont.h"

#include "core/CItem.h"

CIIFont::CIIFont(CItem* item) : CItemsAttachModule(item) {
    const CItem* parent = item ? item->GetParentItem() : nullptr;
    m_fontInfo = parent ? parent->GetFontInfo() : GetRootDefault();
}

bool CIIFont::SetFontInfo(const CItemsFontInfo& fontInfo) {
    if (fontInfo == m_fontInfo) return false;
    m_fontInfo = fontInfo;
    return true;
}

CItemsFontInfo CIIFont::GetRootDefault() {
    CItemsFontInfo info;
    LOGFONTW font = info.GetLogfont();  // all bytes 0
    // Negative, so GDI matches 14 units against the character height, not the cell height.
    font.lfHeight = -14;
    font.lfWeight = 400;  // FW_NORMAL
    font.lfCharSet = 1;   // DEFAULT_CHARSET
    info.SetLogfont(font);
    info.SetTextDrawFormat(CItem::GetDefaultTextDrawFormat());
    info.SetTextDrawBlank(CItem::GetDefaultTextDrawBlank());
    info.SetAntiAliasQuality(1);
    return info;
}

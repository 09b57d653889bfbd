/*
 * Works out an item's rectangle from its current one, its parent's size and a stored rule.
 * SetSetting() only stores the rule; Rearrange() applies it.
 */
#include "modules/CIIAutoRearrange.h"

#include "core/CItem.h"

void CIIAutoRearrange::SetSetting(const CRRearrangeRect& rule) {
    m_rule = rule;
    GetItem()->SetNotifyOnChangeParentRect(true);
}

void CIIAutoRearrange::SetFixedSize(const CSize& size, bool rearrange) {
    if (size == m_fixedSize) return;
    m_fixedSize = size;
    if (rearrange) Rearrange();
}

void CIIAutoRearrange::Rearrange() {
    CItem* item = GetItem();
    const CItem* parent = item->GetParentItem();
    if (!parent) return;
    CRect rect = CRRearrangeRect::Rearrange(item->GetRect(), parent->GetSize(), m_rule);
    rect = CRRearrangeRect::FixedSize(rect, m_fixedSize, m_rule);
    // Comparing first avoids a SetRect() call when the computed place is already the item's
    // result.
    if (rect != item->GetRectResult()) item->SetRect(rect);
}

void CIIAutoRearrange::OnChangedParentRect(bool) {
    Rearrange();
}

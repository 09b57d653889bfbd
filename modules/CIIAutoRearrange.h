// CIIAutoRearrange: places its item inside its parent by a CRRearrangeRect
// rule, and optionally at a fixed size, whenever the parent's rectangle
// changes.
#pragma once

#include "core/CItemHookModule.h"
#include "core/ItemsModuleStatics.h"
#include "platform/CRRearrangeRect.h"

class CIIAutoRearrange : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIIAutoRearrange)
public:
    explicit CIIAutoRearrange(CItem* item) : CItemHookModule(item) {}

    const CRRearrangeRect& GetSetting() const { return m_rule; }
    // Also makes the item hear its parent's rectangle changes; places nothing yet.
    void SetSetting(const CRRearrangeRect& rule);
    // An equal size changes nothing, whatever `rearrange` says.
    void SetFixedSize(const CSize& size, bool rearrange);
    const CSize& GetFixedSize() const { return m_fixedSize; }
    // Nothing happens for an item without a parent.
    void Rearrange();

    void OnChangedParentRect(bool b) override;

private:
    CRRearrangeRect m_rule;
    CSize m_fixedSize{0, 0};
};

// The attach module that gives an item its own text colours. Its presence
// means the item no longer inherits the colours of its ancestors.
#pragma once

#include "core/CItemsAttachModule.h"
#include "core/CItemsFontColor.h"

class CIIFontColor : public CItemsAttachModule {
public:
    // Starts from the colours the item inherited from its parent; an item
    // without a parent starts from the calling thread's default colours.
    explicit CIIFontColor(CItem* item);

    const CItemsFontColor& GetFontColor() const { return m_fontColor; }
    // Stores the colours; false when they equal the stored ones.
    bool SetFontColor(const CItemsFontColor& fontColor);

private:
    CItemsFontColor m_fontColor;
};

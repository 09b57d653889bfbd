// The attach module that gives an item its own font description. Its presence
// means the item no longer inherits the font of its ancestors.
#pragma once

#include "core/CItemsAttachModule.h"
#include "core/CItemsFontInfo.h"

class CIIFont : public CItemsAttachModule {
public:
    // Starts from what the item inherited from its parent, so that a setter
    // that changes one member leaves every other member as it was; an item
    // without a parent starts from the root defaults of the calling thread.
    explicit CIIFont(CItem* item);

    const CItemsFontInfo& GetFontInfo() const { return m_fontInfo; }
    // Stores the description; false when it equals the stored one.
    bool SetFontInfo(const CItemsFontInfo& fontInfo);

    static CItemsFontInfo GetRootDefault();

private:
    CItemsFontInfo m_fontInfo;
};

// CIISyncRect: gives every item that matches one of its (name, class name)
// entries the place of its own item, in base coordinates, whenever its item
// or its item's parent changes rectangle. Names are resolved at every
// arrangement, so items created later are picked up. The module's own item,
// its ancestors and its descendants are never moved: moving them would move
// the item itself and start the arrangement again.
#pragma once

#include "core/CItemHookModule.h"
#include "core/ItemsModuleStatics.h"

#include <afxtempl.h>

#include <memory>

class CIISyncRect : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIISyncRect)
public:
    // Selects items as CItemsWnd::SearchItem does: an empty string matches any.
    class CItemInfo {
    public:
        CString strName;
        CString strClassName;
    };
    using CArrayItemInfo = CArray<CItemInfo, CItemInfo&>;

    // The scope that batches arrangements: only the outermost one arranges.
    class CAfterRefresh {
    public:
        explicit CAfterRefresh(CIISyncRect* module);
        CAfterRefresh(const CAfterRefresh&) = delete;
        CAfterRefresh& operator=(const CAfterRefresh&) = delete;
        ~CAfterRefresh();

    private:
        CIISyncRect* m_module;
    };

    // Also makes the item hear its parent's rectangle changes.
    explicit CIISyncRect(CItem* item);
    ~CIISyncRect() override { *m_alive = false; }

    // A list equal to the current one (case-sensitive) arranges nothing.
    void SetTargetItem(const CArrayItemInfo& targets);
    void SetTargetItem(const CItemInfo& target);
    const CArrayItemInfo& GetTargetItem() const { return m_targets; }

    void OnChangedRect() override;
    void OnChangedParentRect(bool b) override;

private:
    void UpdateArrange();

    CAfterRefresh* m_pendingRefresh = nullptr;
    CArrayItemInfo m_targets;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

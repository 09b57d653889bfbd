// Small per-item state that only some items need, kept in modules made on
// first use instead of in CItem's members: the child search cache, the size
// limits, the mouse cursor, the hover time and the modal-loop state. CItem
// creates and deletes them; they have no public factory statics.
#pragma once

#include "core/CItemHookModule.h"
#include "core/CItemsAttachModule.h"

#include <climits>
#include <string>
#include <unordered_map>

class CItemsLocalModules {
public:
    // The results of CItem::SearchChildCItemCache, by "name,class name".
    class CIISearchChildItemCache : public CItemsAttachModule {
    public:
        explicit CIISearchChildItemCache(CItem* item) : CItemsAttachModule(item) {}

        // The cached item, or null when there is no entry or the entry no
        // longer names a live descendant of the module's item (the serial
        // tells a reused address from the item that was cached).
        CItem* Lookup(const CString& key) const;
        void Store(const CString& key, CItem* found);

    private:
        struct CEntry {
            CItem* item;
            WORD serial;
        };
        std::unordered_map<std::wstring, CEntry> m_cache;
    };

    class CIISizeLimit : public CItemsAttachModule {
    public:
        explicit CIISizeLimit(CItem* item) : CItemsAttachModule(item) {}

        CSize m_maximumSize{INT_MAX, INT_MAX};
        CSize m_minimumSize{0, 0};
    };

    class CIIMouseCursor : public CItemHookModule {
    public:
        explicit CIIMouseCursor(CItem* item) : CItemHookModule(item) {}
        // A cursor that goes away must not stay on the screen.
        ~CIIMouseCursor() override;

        HICON OnGetMouseCursor() override { return m_cursor; }

        HICON m_cursor = nullptr;
    };

    class CIIMouseHover : public CItemHookModule {
    public:
        explicit CIIMouseHover(CItem* item) : CItemHookModule(item) {}

        void OnMouseIn(CPoint point, CItem* captured) override;
        // The host window got the hover notification for this module's item:
        // raise the item's OnMouseHover and ask for the next notification.
        void OnHover();

        DWORD m_hoverTime = 0;

    private:
        void RequestHover();
    };

    // Exists while the item runs its modal loop.
    class CIIModal : public CItemsAttachModule {
    public:
        explicit CIIModal(CItem* item) : CItemsAttachModule(item) {}

        bool m_ended = false;
        int m_result = 2;
        // The running loop's copy of the result, which outlives the module
        // when the item is deleted inside the loop.
        int* m_resultOfRun = nullptr;
    };
};

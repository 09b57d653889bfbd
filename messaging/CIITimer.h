// CIITimer: the attach module that keeps an item's timers (CItem::AddTimer).
// Each timer delivers CItem::OnTimer(id) while the item is created.
#pragma once

#include "core/CItemsAttachModule.h"
#include "core/ItemsModuleStatics.h"
#include "messaging/CItemsTimer.h"

#include <afxtempl.h>

class CItem;

class CIITimer : public CItemsAttachModule {
    ITEMS_ATTACH_MODULE_STATICS(CIITimer)
public:
    class CTimer : public CItemsTimer {
    public:
        CTimer(CItem* item, int id) : m_item(item), m_id(id) {}
        void OnTimer() override;
        int GetID() const { return m_id; }

    private:
        CItem* m_item;
        int m_id;
    };

    explicit CIITimer(CItem* item) : CItemsAttachModule(item) {}
    CIITimer(const CIITimer&) = delete;
    CIITimer& operator=(const CIITimer&) = delete;
    // Releases every timer, the last first.
    ~CIITimer() override;

    int AddTimer(UINT elapse);
    bool ChangeTimer(UINT elapse, int id);
    bool ReleaseTimer(int id);
    INT_PTR GetTimerCount() const { return m_timers.GetSize(); }

private:
    INT_PTR FindTimer(int id) const;

    CTypedPtrArray<CPtrArray, CTimer*> m_timers;
};

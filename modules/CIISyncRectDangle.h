// CIISyncRectDangle: keeps its item over the rectangle of another item, the
// sync host, wherever the two sit in the tree. The host carries a CIIHost
// that hears its own and every ancestor's rectangle changes and hands them
// to its followers. A host that is the item's own ancestor or descendant is
// refused: following it would move the host again, without end.
#pragma once

#include "core/CItemHookModule.h"
#include "core/ItemsModuleStatics.h"

#include <afxtempl.h>

#include <memory>

class CIISyncRectDangle : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIISyncRectDangle)
public:
    class CUpdateSuspend {
    public:
        explicit CUpdateSuspend(CIISyncRectDangle* module);
        CUpdateSuspend(const CUpdateSuspend&) = delete;
        CUpdateSuspend& operator=(const CUpdateSuspend&) = delete;
        virtual ~CUpdateSuspend();

    private:
        CIISyncRectDangle* m_module;
    };

    // On the host item: one per item, shared by its followers.
    class CIIHost : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIHost)
    public:
        // Turns on the parent-rectangle notification of the host and of
        // every ancestor, so that a move of any of them reaches the host.
        explicit CIIHost(CItem* item);
        // Every follower loses its host.
        ~CIIHost() override;

        void AddFollower(CIISyncRectDangle* follower) { m_followers.Add(follower); }
        void RemoveFollower(CIISyncRectDangle* follower);
        INT_PTR GetFollowerCount() const { return m_followers.GetSize(); }

        void OnChangedRect() override;
        void OnChangedParentRect(bool b) override;

    private:
        void UpdateFollowers();

        CTypedPtrArray<CPtrArray, CIISyncRectDangle*> m_followers;
        std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    };

    explicit CIISyncRectDangle(CItem* item) : CItemHookModule(item) {}
    ~CIISyncRectDangle() override;

    // Null only detaches. With `update` the item takes the host's place now.
    void SetSyncHostItem(CItem* host, bool update);
    CItem* GetSyncHostItem() const { return m_host; }
    // The host's rectangle in the item's parent's coordinates; false without
    // a host or a parent.
    bool GetUpdateRect(CRect& rect, const CItem* host) const;
    bool GetUpdateRect(CRect& rect) const { return GetUpdateRect(rect, m_host); }
    void UpdateRect();

private:
    void Detach();

    CUpdateSuspend* m_pendingUpdate = nullptr;
    CItem* m_host = nullptr;
};

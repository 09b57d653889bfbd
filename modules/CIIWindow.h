// CIIWindow: keeps a native child or popup window exactly over its item.
// The window's client area follows the item's rectangle (in the host
// window's pixels, scaled as the host window shows its items) through every
// move of the item or of an ancestor, a scroll of the host window and a
// change of its scale; the window is hidden while the item is not drawn.
//
// How it hears of moves: the item and each of its ancestors carry one
// CIIWindowParentsHook, which lists the CIIWindow modules below it and
// refreshes them when its own item changes place. The module also hooks the
// host window, for the size changes that rescale every item without moving
// any. The module does not own the window: it lets go of it when it or its
// item goes, and a window destroyed first is simply no longer placed.
#pragma once

#include "core/CItemHookModule.h"
#include "core/ItemsModuleStatics.h"
#include "platform/CRWindowMessageHook.h"

#include <afxtempl.h>

#include <memory>
#include <vector>

class CIIWindow : public CItemHookModule, public CRWindowMessageHook {
    ITEMS_HOOK_MODULE_STATICS(CIIWindow)
public:
    // On the item of a CIIWindow and on each ancestor: the modules whose
    // window depends on this item's place. It deletes itself when its list
    // becomes empty.
    class CIIWindowParentsHook : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIWindowParentsHook)
    public:
        explicit CIIWindowParentsHook(CItem* item) : CItemHookModule(item) {}
        ~CIIWindowParentsHook() override;

        void AddWindow(CIIWindow* window);
        // Deletes this hook when the list becomes empty.
        void RemoveWindow(CIIWindow* window);
        bool HasWindow(const CIIWindow* window) const;
        INT_PTR GetWindowCount() const { return m_windows.GetSize(); }

        void OnChangedPosition(bool sizeChangedToo) override;
        void OnChangedRectFinished() override;
        void OnMoveEnd(bool stopped) override;

    private:
        // Refreshes the listed windows, the last listed first. Refreshing
        // moves native windows, whose handlers may delete items, modules and
        // this hook: each window is refreshed only while this hook lives and
        // still lists it.
        void RefreshWindows(bool onlyMovingInvisible);

        CTypedPtrArray<CPtrArray, CIIWindow*> m_windows;
        std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    };

    explicit CIIWindow(CItem* item);
    ~CIIWindow() override;

    // False for a handle that is not a window; otherwise takes a window that
    // differs from the current one (letting go of that) and registers with
    // the parents hooks; true.
    bool SetWindow(HWND hwnd);
    HWND GetWindow() const { return m_window; }
    void ReleaseWindow();
    // Places the window over the item and shows it, or hides it.
    void RefreshWindow();

    // Placed even while the item is not drawn.
    void SetInvisibleMove(bool invisibleMove);
    bool IsInvisibleMove() const { return m_invisibleMove; }
    // Hidden while the item or an ancestor runs a move animation.
    void SetMovingInvisible(bool movingInvisible) { m_movingInvisible = movingInvisible; }
    bool IsMovingInvisible() const { return m_movingInvisible; }

    void OnDestroy() override;
    void OnDrawableChanged() override;
    void OnSubProcAfterProcessed(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    // An item whose parents hook lists this module; kept so that the module
    // leaves exactly the hooks it joined, wherever the item sits now.
    struct CHookedItem {
        CItem* item;
        WORD serial;
    };

    void SetParentsHook();
    void RelaseParentsHook();
    void SyncParentsHook();
    void LeaveParentsHooks(const std::vector<CHookedItem>& keep);
    // Whether the hooked items are still the item and its ancestors.
    bool IsParentsHookCurrent() const;
    bool IsShown() const;
    // The rectangle the window gets, in its parent's coordinates.
    CRect CalcWindowRect() const;

    HWND m_window = NULL;
    bool m_movingInvisible = false;
    bool m_invisibleMove = false;
    std::vector<CHookedItem> m_hookedItems;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

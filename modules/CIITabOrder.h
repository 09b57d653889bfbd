// CIITabOrder: gives an item a tab order number, so that Tab, Shift+Tab and
// the arrow keys move the keyboard focus between the items of a host window
// and Enter or Space click the focus item.
//
// All tab order modules of one window share one key receiver (CReceive), an
// event hook of the window that hears every key no item used. The receiver
// keeps a tree of tab stops: a module whose item's parent is itself a tab
// stop hangs below the parent's node, so the parent and its children form a
// group that Tab enters and leaves while the arrows move inside it. A node's
// place is fixed when its module attaches; the numbers are read only when
// navigating.
//
// Call flow of a key: CItemsWnd::OnKeyDown → CReceive::OnAfterKeyDown → every
// top-level item is asked OnTabOrderPreProcess → MoveFocus (Tab, arrows) or
// the focus item's OnClick (Enter, Space) → ChooseWithin, which walks into
// groups → CItem::SetFocus under a CTabOrderProcessing guard.
#pragma once

#include "core/CItemsTabStop.h"
#include "core/ItemsModuleStatics.h"
#include "host/CItemsWnd.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

class CRDib;

class CIITabOrder : public CItemHookModule, public CItemsTabStop {
    ITEMS_HOOK_MODULE_STATICS(CIITabOrder)
public:
    class CReceive;
    class CTabOrderInfoNode;
    class CTabOrderProcessing;
    using CTabOrderInfoNodeArray = CArray<CTabOrderInfoNode, CTabOrderInfoNode>;

    // Attaches at once when the item belongs to a window, else when it is created.
    explicit CIITabOrder(CItem* item);
    ~CIITabOrder() override;

    long GetTabOrder() const override { return m_tabOrder; }
    // -1 takes the item out of the tab order. Any other number, with the tab
    // stop enabled, gives the item the focus right; the right is never taken away.
    void SetTabOrder(long order);
    // Enabled: the flag is set and the item has an order.
    bool IsTabStopEnabled() const override { return m_tabStopEnable && m_tabOrder != -1; }
    void SetTabStopEnable(bool enable);
    // True only while tab navigation is moving the focus to this item.
    bool IsTabProcessing() const { return m_tabProcessing; }
    // Moves the focus as Tab (forward) or Shift+Tab does, from the window's focus item.
    void NextFocusControl(bool forward);
    // The standard focus rectangle, 3 pixels inside the rectangle; nothing
    // when the surface has no device context.
    static void DrawFocusRect(CRDib* dib, const CRect& rect);

    void OnCreateEnd() override;
    void OnDestroy() override;
    // Both repaint the item, which may draw its focus rectangle.
    void OnSetFocus() override;
    void OnKillFocus() override;

protected:
    // Removes this module's node, with its subtree, from the array or any array below it.
    bool RemoveTabOrderInfo(CTabOrderInfoNodeArray& nodes);

private:
    void Attach();
    void Detach();
    void GiveFocusRightIfStop();
    // The item and its ancestors can be seen inside their parents.
    static bool IsInView(const CItem* item);
    // The item's tab order module when its tab stop is enabled, else null.
    static CIITabOrder* GetEnabledStop(const CItem* item);

    boost::shared_ptr<CReceive> m_receive;
    long m_tabOrder = -1;
    bool m_tabProcessing = false;
    bool m_tabStopEnable = true;
    CTabOrderProcessing* m_processing = nullptr;  // the guard alive for this module, if any
};

// One tab stop and the stops of its group, in the order they were added.
class CIITabOrder::CTabOrderInfoNode {
public:
    explicit CTabOrderInfoNode(CIITabOrder* module = nullptr) : m_module(module) {}
    CTabOrderInfoNode(const CTabOrderInfoNode& other);
    CTabOrderInfoNode& operator=(const CTabOrderInfoNode& other);
    virtual ~CTabOrderInfoNode() = default;

    CIITabOrder* GetModule() const { return m_module; }
    CTabOrderInfoNodeArray& GetChildren() { return m_children; }
    const CTabOrderInfoNodeArray& GetChildren() const { return m_children; }

    // The module's node in the array or below it, each array searched from
    // its last node to its first, depth first; null when there is none.
    static CTabOrderInfoNode* Find(CTabOrderInfoNodeArray& nodes, const CIITabOrder* module);

private:
    CIITabOrder* m_module;
    CTabOrderInfoNodeArray m_children;
};

// Marks a module as the target of tab navigation for the guard's lifetime.
// Survives the module: a module deleted meanwhile detaches its guard.
class CIITabOrder::CTabOrderProcessing {
public:
    explicit CTabOrderProcessing(CIITabOrder* module);
    CTabOrderProcessing(const CTabOrderProcessing&) = delete;
    CTabOrderProcessing& operator=(const CTabOrderProcessing&) = delete;
    ~CTabOrderProcessing();

private:
    friend class CIITabOrder;
    CIITabOrder* m_module;
    CTabOrderProcessing* m_outer;  // a guard already alive for the same module
};

// The key hook shared by the tab order modules of one window; it dies with
// the last of them. Made only through Share, so that it can keep itself
// alive while the keys it handles run application code.
class CIITabOrder::CReceive : public CItemsWnd::CItemEventHook,
                              public boost::enable_shared_from_this<CReceive> {
public:
    ~CReceive() override;

    // The live receiver of the window on the calling thread, or a new one
    // registered with the window.
    static boost::shared_ptr<CReceive> Share(CItemsWnd* wnd);

    void OnAfterKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags, bool bProcessed) override;

    CTabOrderInfoNodeArray& GetNodes() { return m_nodes; }
    // Below the parent's node when the parent is an enabled stop in the tree, else at the top level.
    void AddNode(CIITabOrder* module);
    // Tab (tabRule) leaves a group for the next top-level stop; the arrows move inside it.
    void MoveFocus(bool forward, bool tabRule);

private:
    explicit CReceive(CItemsWnd* wnd);
    // False when a top-level item cleared the flag of OnTabOrderPreProcess.
    bool PreProcess(UINT nChar, UINT nRepCnt, UINT nFlags);
    void ClickFocusItem();
    void ChooseWithin(CTabOrderInfoNodeArray& nodes, const CItem* current, bool forward);
    static bool IsEligible(const CTabOrderInfoNode& node);

    CTabOrderInfoNodeArray m_nodes;
};

// CIIGroupElement: the element side of a selection group. It registers its
// item with a CIIGroupManager, holds the item's selected state, handles
// presses and clicks on the item with the usual shift and ctrl rules, and
// draws the selection and cursor marks when default drawing is on.
//
// Constructing it puts a CIIButton on the item, so that a press and release
// on the element produce the OnClick that finishes a selection.
#pragma once

#include "modules/CIIGroupManager.h"

class CIIGroupElement : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CIIGroupElement)
public:
    explicit CIIGroupElement(CItem* item);
    // Leaves the group first.
    ~CIIGroupElement() override;

    CIIGroupManager* GetGroupManager() const { return m_manager; }
    // Requires a manager.
    CItem* GetGroupManagerItem() const { return m_manager ? m_manager->GetItem() : nullptr; }
    // -1 when not in a group.
    int GetElementIndex() const { return m_elementIndex; }
    bool IsSelected() const { return m_selected; }
    bool IsCursor() const;

    // Joins the group at its end, leaving the current one; null or the
    // current manager does nothing.
    void SetGroupManager(CIIGroupManager* manager);
    // Honours the manager's select mode and OnGroupManagerIsSelectable.
    void SetSelect(bool select);
    // Selects this element alone (the argument is kept for callers, who pass true).
    void SetSelectSingle(bool select);
    // Moves the manager's cursor here; false without a manager or when refused.
    bool SetCursor();
    // Leaves the group.
    void Destroy();

    void OnDestroy() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;
    void OnClick(UINT nFlags, CPoint point) override;
    bool HearsRectChanges() const override { return !IsOfExactClass<CIIGroupElement>(); }

private:
    friend class CIIGroupManager;

    void ProcLRButtonDown(UINT nFlags, CPoint point);
    void SelectFromFirstTo(CIIGroupManager* manager);
    void SetSelectedFlag(bool selected);

    // Packed: a list makes one per element.
    int m_elementIndex = -1;
    bool m_selected = false;
    // In the group when its pending batch began (false when it joined
    // after), and selected then.
    bool m_inBatch = false;
    bool m_selectedAtBatchStart = false;
    CIIGroupManager* m_manager = nullptr;
    CIIGroupManager::CLife m_life;
};

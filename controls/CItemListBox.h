// CItemListBox: the ready-made list of strings. One column of full-width
// rows, each a string with an application key, selectable through the
// list's group manager. It is a thin item around a CItemListView set up as
// a single column: icon mode with the element width forced to the view's
// width, no horizontal scroll bar, the cursor following the mouse. Each row
// is an element that acts as a button (CIIButton) and shows its string
// through its CIITextBox; its key lives in its CIIListBoxElement.
//
// Adding a row places that row alone (rows above stay where they are), so
// n AddString calls cost n placements; inside a CAfterRefresh of the list
// view (CAddBatch) the whole burst is one layout.
//
// A row's height is at least 1 pixel: the list view steps by row height
// plus margin, and no setting may make that step vanish.
#pragma once

#include "controls/CItemListView.h"
#include "core/CItem.h"
#include "core/ItemsModuleStatics.h"
#include "modules/CIIGroupManager.h"

#include <afxtempl.h>

#include <memory>

class CItemListBox : public CItem {
    ITEMS_ITEM_CLASS_NAMES(CItemListBox, CItem)
public:
    // On every row element: the row's key, and the mouse element.
    class CIIListBoxElement : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIListBoxElement)
    public:
        CIIListBoxElement(CItem* item, CItemListBox* listBox, const CString& key);
        explicit CIIListBoxElement(CItem* item) : CIIListBoxElement(item, nullptr, CString()) {}
        // A row that goes is no longer the mouse element, whoever deletes it.
        ~CIIListBoxElement() override;

        const CString& GetKey() const { return m_key; }
        CItemListBox* GetListBox() const { return m_listBoxAlive && *m_listBoxAlive ? m_listBox : nullptr; }

        void OnMouseMove(UINT nFlags, CPoint point, CItem* captured) override;

    private:
        CItemListBox* m_listBox;
        std::shared_ptr<const bool> m_listBoxAlive;
        CString m_key;
    };

    // On the list view: selection reports, and the rows' width after the
    // map size changed (a bar shown or hidden).
    class CIIListBoxListView : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIListBoxListView)
    public:
        explicit CIIListBoxListView(CItem* item) : CItemHookModule(item) {}
        void OnGroupManagerSelectChanged(const CUIntArray& indices, bool byUser) override;
        void OnListViewNeedMapSizeChanged() override;

    private:
        CItemListBox* GetListBox() const;
    };

    // Rows added while one is alive are laid out once, when it ends.
    class CAddBatch {
    public:
        explicit CAddBatch(CItemListBox* listBox);
        CAddBatch(const CAddBatch&) = delete;
        CAddBatch& operator=(const CAddBatch&) = delete;

    private:
        std::unique_ptr<CItemListViewBase::CAfterRefresh> m_batch;
    };

    CItemListBox() = default;
    ~CItemListBox() override;

    // The new row's index; -1 (and OnListBoxAddString with -1) when the
    // list box is not created or no element could be made.
    int AddString(const CString& string, const CString& key);
    bool DeleteString(int index);
    void DeleteStringAll();
    // For an index outside the rows: an empty string, the key unchanged.
    const CString& GetString(int index, CString& key) const;
    int GetStringNumber() const;
    bool SetStringEnable(int index, bool enable);
    bool GetStringEnable(int index, bool& enable) const;
    bool SelectString(int index, bool select);
    void SetSelectAll(bool select);
    // The selected rows, ascending; the result is the last of them, -1 when none.
    int GetSelectedIndex(CUIntArray& indices) const;
    // Append, without emptying, the rows whose string (or key) is equal.
    void String2Index(const CString& string, CUIntArray& indices) const;
    void Key2Index(const CString& key, CUIntArray& indices) const;
    void SetSelectMode(CIIGroupManager::enumSELECTMODE mode);
    CIIGroupManager::enumSELECTMODE GetSelectMode() const;
    void SetListViewBlank(const CRect& blank);
    const CRect& GetListViewBlank() const { return m_listViewBlank; }
    // Heights below 1 count as 1; true.
    bool SetStringHeight(int height);
    int GetStringHeight() const;
    int GetStringHeightAddMarign() const;
    CItem* GetElement(int index) const;
    CItemListView* GetListView() const { return m_listView; }
    // The row that last had the mouse moving over it; null when none.
    CItem* GetMouseElement() const { return m_mouseElement; }

    void OnCreateEnd() override;
    void OnDestroy() override;
    void OnChangedRect() override;
    bool OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // ---- operations added, in slot order -----------------------------------
    virtual CItemListView* NewListView() const { return new CItemListView; }
    // Not called: the list view makes the rows.
    virtual CItem* NewElement() const { return new CItem; }

private:
    void RefreshItems();
    void SetMouseElement(CItem* element);
    CItemListView::enumVIEWMODE Mode() const;

    CItemListView* m_listView = nullptr;
    CRect m_listViewBlank{0, 0, 0, 0};
    CItem* m_mouseElement = nullptr;
    CIIGroupManager::CLife m_life;
};

// CItemListView: the ready-made list view. Its elements are laid out in one
// of two view modes and drawn column by column:
//   report  every element is a full-width row; a column header sits above
//           the rows and the row's columns line up with the header's
//   icon    elements of one size flow in rows of several elements
//
// The columns belong to a column header: the list view's own one, or
// another one that several list views share (the active column header). A
// CIIColumnHeader on the header keeps the list views that follow it and
// tells them of column moves, resizes and reorders; the header's
// destruction detaches them.
//
// Map of this file:
//   CLayout .................. element size, margin and row count per mode
//   CColumnSetting ........... per-column rectangles inside an icon element
//   CKeyDownOperation ........ arrow keys by mode, Page Up/Down, Home, End
//   CIIColumnHeader .......... on a header: the list views that follow it
//   CIIDynamicElement ........ on a dynamic element: one column element per
//                              column, made while visible
//
// A cell of the grid is the element size plus the margin. A cell (or a
// page) that comes out 0 or less wide or high is taken as 1 pixel, so that
// no layout setting makes the placement or the navigation divide by zero.
#pragma once

#include "controls/CItemColumnHeader.h"
#include "controls/CItemListViewBase.h"
#include "core/CItemListViewColumnInfo.h"

#include <afxtempl.h>

class CItemListView : public CItemListViewBase {
    ITEMS_ITEM_CLASS_NAMES(CItemListView, CItemListViewBase)
public:
    enum enumVIEWMODE : int {
        VIEWMODE_REPORT = 0,
        VIEWMODE_ICON = 1,
    };

    class CLayout {
    public:
        struct CMode {
            CSize szElement;        // in report mode the width is replaced (GetElementRectSize)
            CSize szMargin;         // in report mode the horizontal margin counts as 0
            int nRowX;              // icon mode: elements per row; 0 or less: as many as fit
            bool bColumnHeaderVisible;
        };

        CLayout() { SetDefault(); }
        void SetDefault();
        bool operator==(const CLayout& other) const;
        bool operator!=(const CLayout& other) const { return !(*this == other); }
        // The record's element size plus its margin; (0, 0) for another mode.
        CSize GetElementRectSizeAddMarign(enumVIEWMODE mode) const;

        CMode mode[2];  // indexed by enumVIEWMODE
    };

    // A column's rectangle inside an element, per view mode (the report
    // one is not used: report columns follow the header).
    class CColumnSetting {
    public:
        bool operator==(const CColumnSetting& other) const {
            return rect[0] == other.rect[0] && rect[1] == other.rect[1];
        }
        CRect rect[2] = {CRect(0, 0, 0, 0), CRect(0, 0, 0, 0)};
    };

    class CMapColumnSetting : public CMap<CString, LPCWSTR, CColumnSetting, const CColumnSetting&> {};

    // The keyboard strategy of the list view's group manager.
    class CKeyDownOperation : public CIIGroupManager::CIIGroupKeyDownOperation {
    public:
        explicit CKeyDownOperation(CItemListView* listView) : m_listView(listView) {}
        CKeyDownOperation(const CKeyDownOperation&) = default;
        CKeyDownOperation& operator=(const CKeyDownOperation&) = default;

        int CalcNextCursor(UINT nChar, bool ctrl, bool shift) override;

    private:
        int CalcNextCursorIcon(UINT nChar, int cursor, int rowX, int count);
        int PageStep();

        CItemListView* m_listView;
    };

    // On a column header: the list views that follow it, each once.
    class CIIColumnHeader : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIColumnHeader)
    public:
        explicit CIIColumnHeader(CItem* item) : CItemHookModule(item) {}
        // The list views that still follow the header lose it.
        ~CIIColumnHeader() override;

        const CItemPtrArray& GetListViews() const { return m_listViews; }

        void OnColumnHeaderChangedColumnRect() override;
        void OnColumnHeaderResizeAreaDoubleClick(const CString& name) override;
        void OnColumnHeaderOrderChanged(int insertIndex, const CStringArray& names, const CRRange<int>& range,
                                        const CUIntArray& order) override;

    private:
        friend class CItemListView;
        void Add(CItemListView* listView);
        void Remove(CItemListView* listView);
        // Calls fn on every following list view, the last first, skipping
        // those that stopped following (or were deleted) meanwhile.
        template <class Fn>
        void ForEachListView(Fn&& fn);

        CItemPtrArray m_listViews;
    };

    // On every dynamic element of the list view.
    class CIIDynamicElement : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIDynamicElement)
    public:
        CIIDynamicElement(CItem* item, CItem* element, CItemListView* listView);
        explicit CIIDynamicElement(CItem* item) : CIIDynamicElement(item, nullptr, nullptr) {}
        // Deletes the column elements.
        ~CIIDynamicElement() override;

        CItem* GetElement() const { return m_element; }
        CItemListView* GetListView() const { return m_listView; }
        // By column number; null where none exists.
        const CItemPtrArray& GetColumnElements() const { return m_columnElements; }

    private:
        friend class CItemListView;

        CItem* m_element;
        CItemListView* m_listView;
        CItemPtrArray m_columnElements;
    };

    CItemListView();
    ~CItemListView() override;

    // ---- modes and layout ------------------------------------------------
    void SetViewMode(enumVIEWMODE mode);
    enumVIEWMODE GetViewMode() const { return m_viewMode; }
    void SetLayout(const CLayout& layout);
    const CLayout& GetLayout() const { return m_layout; }
    void SetElementRectSize(const CSize& size, enumVIEWMODE mode);
    void SetElementRectSize(const CSize& size) { SetElementRectSize(size, m_viewMode); }
    CSize GetElementRectSize(enumVIEWMODE mode) const;
    CSize GetElementRectSize() const { return GetElementRectSize(m_viewMode); }
    void SetElementRectMargin(const CSize& margin, enumVIEWMODE mode);
    void SetElementRectMargin(const CSize& margin) { SetElementRectMargin(margin, m_viewMode); }
    CSize GetElementRectMargin(enumVIEWMODE mode) const;
    CSize GetElementRectMargin() const { return GetElementRectMargin(m_viewMode); }
    CSize GetElementRectSizeAddMarign(enumVIEWMODE mode) const;
    CSize GetElementRectSizeAddMarign() const { return GetElementRectSizeAddMarign(m_viewMode); }
    void SetElementRowX(enumVIEWMODE mode, int rowX);
    // Elements per row and rows.
    void GetElementRow(int& x, int& y) const;
    // Elements per row and rows for a list view of that size.
    static CSize CalcElementRowXByRect(const CSize& view, const CLayout& layout,
                                       const CItemScrollView::CLayout& scrollLayout, enumVIEWMODE mode, int count);
    // The grid cell under a map point; the column may be the one after the
    // last (the slot behind a row).
    int GetNearElementDirect(const CPoint& mapPoint) const;
    // The same clamped to the elements; -1 without elements.
    int GetNearElement(const CPoint& mapPoint) const;
    // Where a drop at the map point would insert; -1 without elements.
    int GetReplaceInsertIndex(const CPoint& mapPoint) const;
    // The insert position of the reordering drag under way; -1 when none.
    int GetReplaceInsertIndex() const { return m_replaceInsertIndex; }

    // ---- columns ---------------------------------------------------------
    CItemColumnHeader* GetColumnHeader() const { return m_columnHeader; }
    CItemColumnHeader* GetActiveColumnHeader() const { return m_activeColumnHeader; }
    // Follows another header (null: none); always true.
    bool SetActiveColumnHeader(CItemColumnHeader* header);
    bool AddColumn(const CString& name);
    bool SetColumnWidth(const CString& name, int width);
    // The header's answer: false for an unknown name or without header.
    bool SetColumnTitle(const CString& name, const CString& title);
    void SetColumnHeight(int height);
    int ColumnName2No(const CString& name) const;
    CString ColumnNo2Name(int number) const;
    void SetColumnSetting(const CString& name, const CColumnSetting& setting);
    void SetColumnElementRect(const CString& name, enumVIEWMODE mode, const CRect& rect);
    bool GetElementColumnRect(const CString& name, enumVIEWMODE mode, CRect& rect) const;
    bool GetColumnInfo(const CString& name, CItemListViewColumnInfo& info, enumVIEWMODE mode) const;
    void GetColumnInfo(CItemListViewColumnInfoArray& infos, enumVIEWMODE mode) const;
    bool GetColumnInfoByPoint(const CPoint& point, CItemListViewColumnInfo& info, enumVIEWMODE mode) const;
    bool GetColumnInfoByPoint(const CPoint& point, CItemListViewColumnInfo& info) const {
        return GetColumnInfoByPoint(point, info, m_viewMode);
    }
    // Drops the dynamic elements out of view and places the column
    // elements of the others.
    void RefreshDynamicColumnElementRect();

    // ---- dynamic column elements -------------------------------------------
    static CItemListView* GetListViewFromDynamicColumnElement(const CItem* columnElement);
    static CString GetColumnNameFromDynamicColumnElement(const CItem* columnElement);
    // -1 for anything that is not a column element of a list view.
    static int GetElementNoFromDynamicColumnElement(const CItem* columnElement);
    static bool GetColumnInfoFromDynamicColumnElement(const CItem* columnElement, CItemListViewColumnInfo& info,
                                                      enumVIEWMODE mode);
    static CItem* GetDynamicColumnElementFromDynamicElement(const CItem* dynamicElement, const CString& name);
    static CItem* GetDynamicElementFromDynamicColumnElement(const CItem* columnElement);

    // ---- overrides ---------------------------------------------------------
    void OnCreateEnd() override;
    void OnDestroy() override;
    void OnChangedRect() override;
    DWORD OnDragOver(COleDataObject* data, DWORD keyState, const CPoint& point) override;
    int OnDrop(COleDataObject* data, DWORD dropEffect, const CPoint& point) override;
    void OnDragLeave() override;
    void OnGroupManagerCursorChanged(bool byUser) override;
    CSize CalcNeedMapSize() override;
    void CalcElementArrange(CArray<CRect, CRect>& rects, int first) const override;
    void OnRefreshItemsBegin() override;
    void OnRefreshItemsEnd() override;
    void OnDrawListViewElement(CItem* element, CRDib* dib, const CRect& rcItem, const CRect& rcClip) override;
    void OnListViewCreatedDynamicElement(const CItemPtrArray& created) override;
    void OnListViewCreatedDynamicElementAfter(const CRect& clip) override;

    // ---- operations added, in slot order -----------------------------------
    virtual void OnDynamicColumnInfo(CItemListViewColumnInfoArray&) {}
    virtual CItemColumnHeader* NewColumnHeader() const { return new CItemColumnHeader; }
    virtual CItem* NewDynamicColumnElement(CItem*, const CString&) const { return new CItem; }
    virtual bool OnIsOrderReplaceable() const { return false; }
    virtual void OnListViewCreatedDynamicColumnElement(const CItemPtrArray&) {}

private:
    static bool IsMode(int mode) { return mode == VIEWMODE_REPORT || mode == VIEWMODE_ICON; }
    // A cell or page extent of 0 or less counts as 1.
    static int PositiveStep(int step) { return step > 0 ? step : 1; }
    int GetElementRowX() const;
    // A layout of the map size and every element, in the batch under way.
    void RequestLayout();
    // Stores one value of a mode's layout record; a layout when it changed
    // and the mode is the current one.
    template <class T>
    void SetModeValue(enumVIEWMODE mode, T CLayout::CMode::*member, const T& value);
    // The layout of the mode, when it is the current one.
    void RefreshIfCurrent(enumVIEWMODE mode);
    bool IsReorderingDrag() const;
    void SetReplaceInsertIndex(int index);
    void DetachFromActiveHeader();
    void RefreshDynamicColumnElementOrder(const CUIntArray& order);
    void GetDynamicColumnInfo(CItemListViewColumnInfoArray& infos);
    void PlaceColumnElements(CIIDynamicElement* module, const CItemListViewColumnInfoArray& infos);
    // Creates the missing column elements of one dynamic element inside the
    // clip (map coordinates); false when the list view was deleted.
    bool CreateColumnElements(CIIDynamicElement* module, const CItemListViewColumnInfoArray& infos,
                              const CRect& clip, CItemPtrArray& created);
    void FollowHeaderColumnRect();

    CItemColumnHeader* m_columnHeader = nullptr;
    CItemColumnHeader* m_activeColumnHeader = nullptr;
    enumVIEWMODE m_viewMode = VIEWMODE_ICON;
    CLayout m_layout;
    CMapColumnSetting m_columnSettings;
    int m_replaceInsertIndex = -1;
    CKeyDownOperation m_keyDownOperation;
};

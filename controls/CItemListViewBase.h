// CItemListViewBase: the abstract base of the list views. It owns a scroll
// view whose map holds the elements (one child item per entry, in element
// order), makes every element a member of a selection group, and lays the
// elements out through two operations of its subclasses: the size the map
// needs and a rectangle per element of a range.
//
// Item structure: list view -> scroll view -> client -> map -> elements ->
// at most one dynamic element per element.
//
// Map of this file:
//   CProperties .............. the cursor-from-mouse-move, dynamic element and
//                              edge-animation switches
//   CRegulateElementAnime .... a scoped switch of the edge animations
//   CAfterRefresh ............ the layout batch: requests made while one is
//                              alive are laid out once, when the outermost ends
//   CIIElement / CIIMap /
//   CIIScrollView ............ the hook modules on elements, map and view
//
// Layout requests (element creation and release, reorders, RefreshItems)
// all go through CAfterRefresh; a request made while the batch is laying
// out (from a subclass's or an application's handler) is taken by the same
// batch in another round before it ends.
#pragma once

#include "controls/CItemScrollView.h"
#include "core/CItem.h"
#include "core/ItemsModuleStatics.h"
#include "modules/CIIGroupManager.h"
#include "platform/CRRange.h"

#include <afxtempl.h>

#include <memory>
#include <vector>

class CIIGroupElement;

class CItemListViewBase : public CItem {
    ITEMS_ITEM_CLASS_NAMES(CItemListViewBase, CItem)
public:
    class CProperties {
    public:
        CProperties() { SetDefault(); }
        void SetDefault() { m_bits = kAnimeAll; }
        bool operator==(const CProperties& other) const { return m_bits == other.m_bits; }
        bool operator!=(const CProperties& other) const { return !(*this == other); }

        bool IsElemCurFromMouseMove() const { return Get(0); }
        void SetElemCurFromMouseMove(bool on) { Set(0, on); }
        bool IsDynamicElement() const { return Get(1); }
        void SetDynamicElement(bool on) { Set(1, on); }
        // Edges 0 to 3: left, top, right, bottom.
        bool IsAnimeEdge(int edge) const { return Get(16 + edge); }
        void SetAnimeEdge(int edge, bool on) { Set(16 + edge, on); }
        bool IsAnimeAnyEdge() const { return (m_bits & kAnimeAll) != 0; }
        DWORD GetAnimeBits() const { return m_bits & kAnimeAll; }
        void SetAnimeBits(DWORD bits) { m_bits = (m_bits & ~kAnimeAll) | (bits & kAnimeAll); }

    private:
        static constexpr DWORD kAnimeAll = 0xFu << 16;
        bool Get(int bit) const { return (m_bits >> bit & 1u) != 0; }
        void Set(int bit, bool on) { m_bits = on ? (m_bits | 1u << bit) : (m_bits & ~(1u << bit)); }

        DWORD m_bits;
    };

    enum enumANIME : int {
        ANIME_ON = 0,
        ANIME_OFF = 1,
        ANIME_NOCHANGE = 2,  // so is any other value
    };

    enum enumMOVEVIEWFORELEMENT : int {
        MOVEVIEW_INSIDE = 0,
        MOVEVIEW_CENTER = 1,
        MOVEVIEW_TOP = 2,
    };

    // Switches the edge animations for its lifetime, restoring them after.
    class CRegulateElementAnime {
    public:
        CRegulateElementAnime(CItemListViewBase* listView, bool on);
        CRegulateElementAnime(CItemListViewBase* listView, bool left, bool top, bool right, bool bottom);
        CRegulateElementAnime(CItemListViewBase* listView, enumANIME all);
        CRegulateElementAnime(CItemListViewBase* listView, enumANIME left, enumANIME top, enumANIME right,
                              enumANIME bottom);
        CRegulateElementAnime(const CRegulateElementAnime&) = delete;
        CRegulateElementAnime& operator=(const CRegulateElementAnime&) = delete;
        ~CRegulateElementAnime();

    private:
        void Apply(const enumANIME (&edges)[4]);

        CItemListViewBase* m_listView;
        std::shared_ptr<const bool> m_alive;
        DWORD m_saved;
    };

    // The layout batch. The first one alive becomes the list view's active
    // refresh; every request records into the active one; the active one
    // lays out when it ends. Nested ones do nothing of their own.
    class CAfterRefresh {
    public:
        explicit CAfterRefresh(CItemListViewBase* listView);
        // A copy joins the active refresh as a nested one.
        CAfterRefresh(const CAfterRefresh& other) : CAfterRefresh(other.m_listView) {}
        CAfterRefresh& operator=(const CAfterRefresh&) = delete;
        ~CAfterRefresh();

        bool IsActive() const { return m_listView && m_listView->m_activeRefresh == this; }
        // Lays out what has been requested so far, and what is requested
        // while it does so. False when the list view was deleted meanwhile.
        bool Refresh();

    private:
        friend class CItemListViewBase;

        CItemListViewBase* m_listView;
        std::shared_ptr<const bool> m_alive;
        bool m_calcMapSize = false;
        CRRange<int> m_range;
    };

    // On every element: drawing, mouse cursor, and the second click that
    // schedules an edit.
    class CIIElement : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIElement)
    public:
        CIIElement(CItem* item, CItemListViewBase* listView);
        explicit CIIElement(CItem* item) : CIIElement(item, nullptr) {}
        // Deletes the element's dynamic element.
        ~CIIElement() override;

        // Null once the list view is deleted (a handler of the element's
        // own deletion may delete it).
        CItemListViewBase* GetListView() const { return m_listViewAlive && *m_listViewAlive ? m_listView : nullptr; }

        void OnMouseMove(UINT nFlags, CPoint point, CItem* captured) override;
        void OnMouseButtonEvent(enumMOUSEEVENT event) override;
        void OnRButtonDown(UINT nFlags, CPoint point) override;
        void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;
        bool HearsRectChanges() const override { return !IsOfExactClass<CIIElement>(); }

    private:
        CItemListViewBase* m_listView;
        std::shared_ptr<const bool> m_listViewAlive;
    };

    // On the map: a press on bare map clears the selection; drawing makes
    // the dynamic elements of what is in view.
    class CIIMap : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIMap)
    public:
        explicit CIIMap(CItem* item) : CItemHookModule(item) {}
        void OnLButtonDown(UINT nFlags, CPoint point) override;
        void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;
    };

    // On the scroll view: view changes and the rubber band.
    class CIIScrollView : public CItemHookModule {
        ITEMS_HOOK_MODULE_STATICS(CIIScrollView)
    public:
        explicit CIIScrollView(CItem* item) : CItemHookModule(item) {}
        void OnScrollViewChangedView(bool sizeChanged) override;
        void OnScrollViewExtentSelectChanged() override;
    };

    CItemListViewBase();
    ~CItemListViewBase() override;

    // ---- elements ------------------------------------------------------
    void CreateElements(int count, CItemPtrArray& out, void* data);
    CItem* CreateElement(void* data);
    void DeleteElement(int index);
    void DeleteElement(const CRRange<int>& range);
    void DeleteElementAll();
    void AdjustElementCount(int count, CItemPtrArray& created);
    void RearrangeElement(const CArray<int, int>& order);
    int GetElementCount() const;
    CItem* GetElement(int index) const;
    void GetElementAll(CItemPtrArray& out) const;
    CIIGroupElement* GetIIGroupElement(int index) const;
    static int GetElementIndex(const CItem* item);
    bool IsElementRegisted(const CItem* item) const;
    // Appends, in element order, the elements whose rectangles meet the
    // rectangle (map coordinates); found through the map's rectangle table.
    void GetElementInRect(const CRect& rect, CItemPtrArray& found) const;
    bool IsElementInView(const CItem* element) const;

    // ---- selection and cursor ------------------------------------------
    void SetSelectMode(CIIGroupManager::enumSELECTMODE mode) { m_groupManager->SetSelectMode(mode); }
    CIIGroupManager::enumSELECTMODE GetSelectMode() const { return m_groupManager->GetSelectMode(); }
    bool SetElementSelect(int index, bool select);
    bool IsElementSelected(int index) const;
    void SetSelectAll(bool select) { m_groupManager->SetSelectAll(select); }
    void GetSelectedElementIndices(CUIntArray& out) const;
    int GetSelectedElementSize() const;
    int GetSelectedElementIndex() const;
    void SetCursorElement(int index) { m_groupManager->SetCursorElement(index); }
    CItem* GetCursorElement() const;
    int GetCursorElementIndex() const;
    void SetFirstElement(int index) { m_groupManager->SetFirstElement(index); }
    void SetDefaultOperationDisable(bool disable) { m_groupManager->SetDefaultOperationDisable(disable); }
    bool IsDefaultOperationDisable() const { return m_groupManager->IsDefaultOperationDisable(); }
    void SetRemoveSelectionOnClickExceptElement(bool remove) {
        m_groupManager->SetRemoveSelectionOnClickExceptElement(remove);
    }
    bool RemoveSelectionOnClickExceptElement() const {
        return m_groupManager->RemoveSelectionOnClickExceptElement();
    }
    CIIGroupManager* GetGroupManager() const { return m_groupManager; }

    // ---- properties and view -------------------------------------------
    void SetElemCurFromMouseMove(bool on) { m_properties.SetElemCurFromMouseMove(on); }
    bool IsElemCurFromMouseMove() const { return m_properties.IsElemCurFromMouseMove(); }
    void SetDynamicElement(bool on) { m_properties.SetDynamicElement(on); }
    bool IsDynamicElement() const { return m_properties.IsDynamicElement(); }
    void SetProperties(const CProperties& properties) { m_properties = properties; }
    const CProperties& GetProperties() const { return m_properties; }
    const CSize& GetNeedMapSize() const { return m_needMapSize; }
    CItemScrollView* GetScrollView() const { return m_scrollView; }
    CItem* GetMap() const { return m_scrollView ? m_scrollView->GetMap() : nullptr; }
    void SetScrollViewLayout(const CItemScrollView::CLayout& layout);
    CItemScrollView::CLayout GetScrollViewLayout() const;
    void SetClientBlank(const CRect& blank);
    CRect GetClientBlank() const;
    void SetScrollBarVisible(CItemScrollView::VHMODE mode, CItemScrollView::enumSCROLLBARMODE visible);
    CItemScrollView::enumSCROLLBARMODE GetScrollBarVisible(CItemScrollView::VHMODE mode) const;
    CSize GetMapSize() const;
    CRect GetViewofMap() const;
    void SetViewPosition(const CPoint& point, int time);
    CSize CalcJustListViewBaseSize(const CSize& map) const;
    CPoint ListViewPoint2MapScalePoint(const CPoint& point) const;

    // ---- scrolling to content ------------------------------------------
    void MoveViewForElement(const CItem* element, enumMOVEVIEWFORELEMENT mode, int time);
    void MoveViewForRect(const CRect& rect, enumMOVEVIEWFORELEMENT mode, int time);

    // ---- dynamic elements ----------------------------------------------
    void DeleteDynamicElement(int index);
    void RefreshDeleteDynamicElement() { DeleteDynamicElement(true); }
    void DeleteDynamicElementAll() { DeleteDynamicElement(false); }
    void GetDynamicElementAll(CItemPtrArray& out) const;
    static CItemListViewBase* GetListView(const CItem* element);
    static CItemListViewBase* GetListViewByScrollView(const CItemScrollView* scrollView);
    static CItem* GetDynamicElementFromElement(const CItem* element);
    static CItem* GetElementFromDynamicElement(const CItem* dynamicElement);
    static CItemListViewBase* GetListViewFromDynamicElement(const CItem* dynamicElement);
    static CIIGroupElement* GetIIGroupElementFromDynamicElement(const CItem* dynamicElement);

    // The id of the delayed message that starts an edit operation.
    static int GetMsgID_EditOperation();

    // ---- overrides of CItem --------------------------------------------
    void OnCreateEnd() override;
    void OnDestroy() override;
    void OnChangedRect() override;
    void OnNotifyMessage(const CItemsMsg& msg) override;
    void OnGroupManagerReleaseElement(int first, int count) override;
    void OnGroupManagerCursorChanged(bool byUser) override;
    void OnGroupManagerElementOrderChanged(int insertPos, const CUIntArray& moved, const CRRange<int>& range,
                                           const CUIntArray& order) override;

    // ---- operations added, in slot order --------------------------------
    virtual CSize CalcNeedMapSize() = 0;
    virtual void CalcElementArrange(CArray<CRect, CRect>& rects, int first) const = 0;
    virtual void SetElementArrange(const CArray<CRect, CRect>& rects, int first);
    virtual void OnRefreshItemsBegin() {}
    virtual void OnRefreshItemsEnd() {}
    virtual void OnDrawListViewElement(CItem* element, CRDib* dib, const CRect& rcItem, const CRect& rcClip) = 0;
    virtual CItemScrollView* NewScrollView() const;
    virtual CItem* NewElement(int index, void* data);
    virtual CItem* NewDynamicElement(const CItem* element) const;
    virtual void OnListViewCreatedDynamicElement(const CItemPtrArray&) {}
    virtual void OnListViewCreatedDynamicElementAfter(const CRect&) {}

protected:
    void RefreshItems(bool calcMap);
    void RefreshItems(bool calcMap, const CRRange<int>& range, bool now);
    // The composition every list view shares: the scroll view with its
    // module, created as a child, and the map's module.
    void CreateScrollView();
    // Turns false when the list view is deleted: code that calls out to
    // handlers checks it before touching the list view again.
    std::shared_ptr<const bool> WatchLife() const { return m_life.Watch(); }

private:
    friend class CAfterRefresh;

    static constexpr int kAllUpper = 2147483647;
    static CRRange<int> AllElements() { return CRRange<int>(0, kAllUpper); }

    // Each records into the active refresh (there is one whenever these run).
    void CalcMapSize();
    void CalcElementArrageAll();
    void CalcElementArrage(const CRRange<int>& range);
    // One round of a refresh with what was taken from the batch.
    void RefreshNow(bool calcMapSize, CRRange<int> range);
    void ApplyMapSize(const CSize& need);
    // Deletes the entries of m_deleting above base, the last first.
    void DeleteTail(size_t base);
    void PostMessageEditOperation(int index);
    void ProcEditOperation(int index);
    void DeleteDynamicElement(bool outOfViewOnly);
    void CreateDynamicElements(const CRect& clip);
    void SelectByExtent();
    void ClearSelectionOnBareMap();

    CIIGroupManager* m_groupManager;
    CItemScrollView* m_scrollView = nullptr;
    CProperties m_properties;
    CSize m_needMapSize{0, 0};
    CAfterRefresh* m_activeRefresh = nullptr;
    CTypedPtrMap<CMapPtrToPtr, CIIElement*, CItem*> m_dynamicElements;
    // Elements that have left the group and wait for their deletion.
    std::vector<CItem*> m_deleting;
    CIIGroupManager::CLife m_life;
};

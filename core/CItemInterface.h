// The event interface shared by items and their hook modules.
//
// Every event an item can receive is a virtual operation here, with a default
// body, so that an item class (CItem and its derivations) and a hook module
// (CItemHookModule and the CII... classes) override exactly the events they
// need. The order of the virtual operations is part of the library's binary
// interface: new events go to the end, never in between.
//
// How CItem delivers each event to its hook modules is written next to the
// event in CItem.h.
#pragma once

#include "core/CItemsBlockPool.h"

#include <afxwin.h>

#include <climits>
#include <cstddef>
#include <new>

class CItem;
class CItemPtrArray;
class CItemsMsg;
class CRDib;
class COleDataObject;
class COleDataSource;
class COleDropSource;
class CItemListViewColumnInfo;  // core/CItemListViewColumnInfo.h
template <class TYPE>
class CRRange;

class CItemInterface {
public:
    // What an item answers when the host window asks for its tool tip.
    class CToolTipInfo {
    public:
        bool operator==(const CToolTipInfo& other) const;
        bool operator!=(const CToolTipInfo& other) const { return !(*this == other); }

        bool bShow = false;
        bool bBalloon = false;
        CRect rcArea{0, 0, INT_MAX, INT_MAX};  // own coordinates; the window clips it to the item
        CString strText;
    };

    // A request to show a popup menu, from a menu handle or a menu resource.
    class CPopupMenuInfo {
    public:
        void SetMenuHandle(HMENU menu);
        void SetMenuResource(UINT resourceId, int subMenu);

        CPoint ptOffset{INT_MIN, INT_MIN};  // INT_MIN in either coordinate: at the mouse cursor
        CCmdTarget* pCmdTarget = nullptr;
        bool bCmdUpdate = false;
        UINT nTrackFlags = 2;  // TPM_RIGHTBUTTON
        HWND hWndOwner = nullptr;
        int nMenuKind = -1;    // -1 none, 0 nMenuID is a menu handle, 1 a menu resource id
        UINT_PTR nMenuID = 0;  // the HMENU or the resource id, after nMenuKind
        int nSubMenu = 0;
    };

    // Asked of the item when an in-place edit wants to end; a handler that
    // clears bAccept keeps the edit open.
    class CEditBoxEndRequest {
    public:
        CEditBoxEndRequest(bool ok, const CString& editText) : bOK(ok), strEditText(editText) {}

        bool bOK;
        CString strEditText;
        bool bAccept = true;
    };

    enum enumMOUSEEVENT : int {
        MOUSEEVENT_LBUTTONDOWN = 0,
        MOUSEEVENT_LBUTTONUP = 1,
        MOUSEEVENT_LBUTTONDBLCLK = 2,
        MOUSEEVENT_RBUTTONDOWN = 3,
        MOUSEEVENT_RBUTTONUP = 4,
    };

    virtual ~CItemInterface() = default;

    // Items and hook modules live in CItemsBlockPool's blocks. The deleting
    // destructor passes the size of the object's own class.
    static void* operator new(std::size_t size) { return CItemsBlockPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { CItemsBlockPool::Release(block, size); }
    // Placement stays open to callers that bring their own storage.
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}
    // A class aligned beyond 16 takes its memory from the heap.
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }

    // Lifecycle and tree.
    virtual void OnCreateEnd() {}
    virtual void OnDestroy() {}
    virtual void OnRegistedChildItem(CItem*) {}
    virtual void OnChangeEnabledInherit() {}
    // Geometry.
    virtual void OnChangedPosition(bool /*sizeChangedToo*/) {}
    virtual void OnChangedSize(bool /*positionChangedToo*/) {}
    virtual void OnChangedRect() {}
    virtual void OnChangedRectFinished() {}
    virtual void OnChangedParentRect(bool) {}
    // Focus and properties.
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}
    virtual void OnShowItem() {}
    virtual void OnDrawableChanged() {}
    virtual void OnColorDepthChanged(int) {}
    // Mouse.
    virtual void OnLButtonDown(UINT, CPoint) {}
    virtual void OnLButtonUp(UINT, CPoint) {}
    virtual void OnLButtonDblClk(UINT, CPoint) {}
    virtual void OnRButtonDown(UINT, CPoint) {}
    virtual void OnRButtonUp(UINT, CPoint) {}
    virtual void OnMouseMove(UINT, CPoint, CItem* /*captured*/) {}
    virtual void OnMouseHover() {}
    virtual void OnMouseIn(CPoint, CItem* /*captured*/) {}
    virtual void OnMouseOut(CItem* /*captured*/) {}
    virtual void OnTouchIn() {}
    virtual void OnTouchOut() {}
    virtual void OnMouseButtonEvent(enumMOUSEEVENT) {}
    virtual HICON OnGetMouseCursor() { return nullptr; }
    // Drawing.
    virtual void OnDraw(CRDib*, const CRect& /*itemRect*/, const CRect& /*clip*/) {}
    virtual void OnDrawAfterChildDraw(CRDib*, const CRect& /*itemRect*/, const CRect& /*clip*/) {}
    virtual void OnCaptureChanged() {}
    // Keys, menus, messages, tool tips.
    virtual bool OnKeyDown(UINT, UINT, UINT) { return false; }
    virtual bool OnChildKeyDownNotify(UINT, UINT, UINT) { return false; }
    virtual void OnContextMenu(CPoint) {}
    virtual void OnNotifyMessage(const CItemsMsg&) {}
    virtual void OnToolTipProc(const CPoint&, CToolTipInfo&) {}
    // Modal items.
    virtual void OnModalItem() {}
    virtual void OnEndModalItem(int) {}
    virtual void OnDrawModalItemBegin(CRDib*, const CRect&) {}
    // Drag and drop.
    virtual DWORD OnDragEnter(COleDataObject*, DWORD, const CPoint&) { return 0; }
    virtual DWORD OnDragOver(COleDataObject*, DWORD, const CPoint&) { return 0; }
    virtual int OnDrop(COleDataObject*, DWORD, const CPoint&) { return 1; }
    virtual void OnDragLeave() {}
    virtual void OnDragMove(COleDataObject*, DWORD, CPoint) {}
    virtual void OnDragPeriodic(COleDataObject*) {}
    // Timers, text and edit boxes, buttons.
    virtual void OnTimer(int) {}
    virtual void OnTextBoxChangeText() {}
    virtual void OnEditBoxGetStringCandidate(CStringArray&) {}
    virtual void OnEditBoxShowEditBox(bool) {}
    virtual void OnEditBoxEndEditBox(bool) {}
    virtual void OnEditBoxNotifyWMCOMMAND(UINT, long) {}
    virtual void OnEditBoxEndRequest(CEditBoxEndRequest&) {}
    virtual void OnClick(UINT, CPoint) {}
    virtual void OnLButtonPeriodicBegin() {}
    virtual void OnLButtonPeriodic() {}
    virtual void OnChangeState() {}
    virtual bool OnGetItemStateText(CString&) { return false; }
    virtual void OnCheckBoxClick() {}
    virtual void OnChangeCheck() {}
    // Column header.
    virtual void OnColumnHeaderColumnAdded(CItem*) {}
    virtual void OnColumnHeaderChangedColumnRect() {}
    virtual void OnColumnHeaderChangedStatus(const CStringArray&) {}
    virtual void OnColumnHeaderResizeAreaDoubleClick(const CString&) {}
    virtual void OnColumnHeaderIsPermitOrderChangeDrag(const CString&, bool&) {}
    virtual void OnColumnHeaderIsPermitOrderChange(int, const CStringArray&, bool&) {}
    virtual void OnColumnHeaderOrderChanged(int, const CStringArray&, const CRRange<int>&,
                                            const CUIntArray&) {}
    virtual void OnColumnHeaderContextMenu(CPopupMenuInfo&, bool&) {}
    virtual void OnColumnHeaderChevronMenu(CPopupMenuInfo&, bool&) {}
    // List views, list box, combo box.
    virtual void OnListViewChangedView(bool) {}
    virtual void OnListViewElementsCreated(const CItemPtrArray&) {}
    virtual void OnListViewNeedMapSizeChanged() {}
    virtual void OnListViewEditOperation(int, const CPoint&) {}
    virtual void OnListViewChangedViewMode() {}
    virtual void OnListViewElementDrawBegin(CRDib*, const CRect&, const CRect&) {}
    virtual void OnListViewElementDraw(CRDib*, const CRect&, const CRect&, const CItemListViewColumnInfo&) {}
    virtual void OnListViewElementDrawEnd(CRDib*, const CRect&, const CRect&) {}
    virtual void OnListViewColumnResizeAreaDoubleClick(const CString&, int&) {}
    virtual void OnListBoxAddString(int, const CString&, const CString&) {}
    virtual void OnComboBoxAddString(int, const CString&, const CString&) {}
    // Fonts, animations.
    virtual void OnChangedFont() {}
    virtual void OnFadeInBegin() {}
    virtual void OnFadeOutBegin() {}
    virtual void OnFadeInEnd(bool /*stopped*/) {}
    virtual void OnFadeOutEnd(bool /*stopped*/) {}
    virtual void OnChangedMoveEnable() {}
    virtual void OnMoveBegin() {}
    virtual void OnMoveEnd(bool /*stopped*/) {}
    // Scroll view, list box, slider, scroll bar, combo box (the bool: by the user).
    virtual void OnScrollViewMapSizeChanged() {}
    virtual void OnScrollViewChangedView(bool) {}
    virtual void OnScrollViewExtentSelectChanged() {}
    virtual void OnScrollViewExtentSelectItemCreated() {}
    virtual void OnListBoxSelectChanged(bool) {}
    virtual void OnSliderPositionChanged(bool) {}
    virtual void OnSliderUserOperationEnd() {}
    virtual void OnScrollBarPositionChanged(bool) {}
    virtual void OnScrollBarUserOperationEnd() {}
    virtual void OnComboBoxSelectChanged(bool) {}
    // Selection groups and tab order.
    virtual void OnGroupElementSelectChanged(bool) {}
    virtual void OnGroupElementCursorChanged(bool) {}
    virtual void OnGroupManagerReleaseElement(int, int) {}
    virtual void OnGroupManagerSelectChanged(const CUIntArray&, bool) {}
    virtual void OnGroupManagerCursorChanged(bool) {}
    virtual void OnGroupManagerElementOrderChanged(int, const CUIntArray&, const CRRange<int>&,
                                                   const CUIntArray&) {}
    virtual bool OnGroupManagerIsSelectable(int) { return true; }
    virtual bool OnGroupManagerProcKeyDown(UINT, UINT, UINT) { return false; }
    virtual void OnTabOrderPreProcess(bool&, UINT, UINT, UINT) {}

    // Not virtual here: CItem declares its own virtual OnDragDrop with this
    // signature, and modules have no say in starting a drag.
    DWORD OnDragDrop(int, COleDataSource&, DWORD, COleDropSource*) { return 0; }
};

// CItemsWnd: the MFC window that hosts one tree of items. It owns the
// off-screen bitmap the tree is drawn into, keeps the registry of its items
// (by pointer with serial, and by name), the base item, the popup items, the
// modal stack, the pending item messages, the mouse and focus state and the
// scale setting, and turns window messages into item events.
//
// Map of this class:
//   nested types ........... registry (CMapItem, CItemManager), window list,
//                            queued messages, scale setting, draw hooks
//   lifecycle, registry .... construction, Create, OnCreate, OnDestroy,
//                            RegistItems, ReleaseCItem, ChangeItemName,
//                            SearchItem, GetParentOwner        CItemsWnd.cpp
//   painting ............... off-screen bitmap, renewal rectangles,
//                            WM_PAINT                     CItemsWndPaint.cpp
//   popup list ............. the popups in painting order
//                                                        CItemsWndPopups.cpp
//   item messages .......... queuing and delivery     CItemsWndMessages.cpp
//   mouse routing .......... mouse state, hit test, in/out and touch,
//                            capture, buttons, wheel, hover, leave, cursor
//                                                         CItemsWndMouse.cpp
//   keyboard and focus ..... focus item, keys, event hooks
//                                                      CItemsWndKeyboard.cpp
//   drop target ............ the OLE drop-target bridge  CItemsWndDragDrop.cpp
//   sizing and scaling ..... scale setting and rates, base-item placement,
//                            WM_SIZE, the window's own scroll bars
//                                                         CItemsWndScale.cpp
//   menus, tool tips, help . WM_HELP, posted popup menus   CItemsWndMenus.cpp
//
// Call flow: items call RegistItems, ReleaseCItem and ChangeItemName as they
// are created, destroyed and renamed; they hand invalid areas to
// AddValidateRect; window messages arrive through the message map on the
// thread that created the window and reach items through their OnBase...
// handlers. The window never owns or destroys items.
#pragma once

#include "core/CItem.h"
#include "core/CItemInterface.h"
#include "core/CItemsBadge.h"
#include "core/CItemPtrArray.h"
#include "host/CMouseState.h"
#include "host/CItemsMsgHandOver.h"
#include "messaging/CItemsMsg.h"
#include "platform/CRDib.h"

#include <afxcmn.h>
#include <afxmt.h>
#include <afxtempl.h>

#include <atomic>
#include <vector>
#include <unordered_map>
#include <utility>

class CItemsRenewalRectSettingInterface;
class CItemHelpNotifyInterface;
class CItemsMsgQueArray;

class CItemsWnd : public CWnd {
    DECLARE_DYNCREATE(CItemsWnd)
    friend class CItemsTestPeer;  // tests drive the internal handlers as the window does

public:
    // ---- nested types -------------------------------------------------------

    // Items with their serials; the pair tells a live item from a stale
    // pointer. The bucket count is the initial size: the map grows.
    class CMapItem : public CTypedPtrMap<CMapPtrToWord, CItem*, WORD> {
    public:
        explicit CMapItem(UINT hashSize = 1999);
        CMapItem(const CMapItem& other);
        CMapItem& operator=(const CMapItem& other);
        virtual ~CMapItem() = default;

        // Stores the item with its own serial.
        void SetAt(const CItem* item);
        bool IsExistItem(const CItem* item) const;
        bool IsExistItem(const CItem* item, WORD serial) const;
    };

    // The registry: every item of the window, and the items of each name.
    class CItemManager {
    public:
        CItemManager();
        CItemManager(const CItemManager&) = delete;
        CItemManager& operator=(const CItemManager&) = delete;
        ~CItemManager();

        const CMapItem& GetAllItems() const { return m_allItems; }
        // The items of a name, or null when no item has it.
        const CMapItem* GetItemsOfName(const CString& name) const;

    private:
        friend class CItemsWnd;
        void AddName(CItem* item, const CString& name);
        void RemoveName(CItem* item, const CString& name);

        CMapItem m_allItems;
        // Owns its sets: a set lives while an item has its name.
        CTypedPtrMap<CMapStringToPtr, CString, CMapItem*> m_itemsByName;
    };

    // The windows of one thread.
    class CArrayItemsWnd : public CTypedPtrArray<CPtrArray, CItemsWnd*> {};

    // A pending item message: the message and its target.
    class CMsg : public CItemsMsg {
    public:
        CItem* m_target = nullptr;
        WORD m_targetSerial = 0;  // liveness is checked by pointer and serial
        DWORD m_sequence = 0;     // the lParam of its window message when sent (never 0)
        // Pending only: its queue id, whether it waits in the delayed list
        // or is due (in the ready list), its neighbours among the pending
        // messages of its target and in the ready list.
        WORD m_queueId = 0;
        bool m_inDelayedList = false;
        bool m_inReadyList = false;
        CMsg* m_prevOfTarget = nullptr;
        CMsg* m_nextOfTarget = nullptr;
        CMsg* m_prevReady = nullptr;
        CMsg* m_nextReady = nullptr;
        // On its way to the books: the next entry handed over, and its
        // delay (> 0: into the delayed list) counted from m_postTick.
        CMsg* m_nextHandedOver = nullptr;
        int m_delay = 0;
        DWORD m_postTick = 0;
    };

    // A message delivered after a delay.
    class CDelayMsgInfo {
    public:
        WORD m_queueId = 0;
        DWORD m_tick = 0;  // GetTickCount() when queued
        int m_delay = 0;   // milliseconds
    };

    // How the base item fits the client area.
    class CScaleSetting {
    public:
        bool m_scalable = false;
        CSize m_fixedSize{0, 0};
        CSize m_minimumSize{0, 0};
        bool m_aspectRateFixed = true;
        bool m_scalableAboveFixedSize = true;
        double m_scaleRateX = 1.0;
        double m_scaleRateY = 1.0;
    };

    // The off-screen bitmap the tree is drawn into, 24 bits per pixel. Its
    // copies to the screen choose the stretch mode from the halftone
    // settings (HALFTONE on displays of few colours or when scaled).
    class CRDibOffscreen : public CRDib {
    public:
        CRDibOffscreen();
        int StretchDIBits(HDC hdc, const CRect& dest, const CRect& src) const override;

        bool m_useHalftone;
        bool m_halftoneLock = false;
        bool m_alwaysHalftoneBelow16Bits = true;
    };

    // A hook that takes over the copy to the screen; the window does not own it.
    class CItemsWndDraw {
    public:
        // True: the hook copies this paint's areas itself.
        virtual bool OnDrawBegin() = 0;
        // One renewal area, cut to the bitmap's bounds (possibly empty).
        virtual void OnDrawArea(CRDib* dib, const CRect& area) = 0;
        virtual void OnDrawEnd() = 0;
    };

    // Suspends painting while the outermost scope lives; paints asked for
    // meanwhile come as one full repaint when it ends.
    class CDeferDraw {
    public:
        explicit CDeferDraw(CItemsWnd& wnd);
        CDeferDraw(const CDeferDraw& other) = default;
        CDeferDraw& operator=(const CDeferDraw& other) = default;
        virtual ~CDeferDraw();

    private:
        friend class CItemsWnd;
        CItemsWnd* m_wnd;
        bool m_paintRequested = false;
    };

    // Scrolls by copying: while it lives, the part of the tree drawn in an
    // area (base coordinates) moves there by a distance as one piece and
    // covers the area (a scroll view's map in its client). The invalidation
    // of the whole area that the move makes is dropped; when the scope ends
    // the bitmap's pixels there are shifted and only the uncovered strips
    // are drawn again. Every other invalidation counts as usual. The scope
    // does nothing when the window cannot copy: a hook takes over the copy
    // to the screen, the area leaves the bitmap, meets a popup or an area
    // still waiting to be drawn, the distance is as large as the area, or
    // another scope is open.
    class CScrollAreaScope {
    public:
        CScrollAreaScope(CItemsWnd* wnd, const CRect& area, const CSize& distance);
        CScrollAreaScope(const CScrollAreaScope&) = delete;
        CScrollAreaScope& operator=(const CScrollAreaScope&) = delete;
        ~CScrollAreaScope();
        bool IsActive() const { return m_wnd != nullptr; }

    private:
        friend class CItemsWnd;
        bool Swallow(const CRect& invalidated);

        CItemsWnd* m_wnd = nullptr;  // null while inactive
        CRect m_area;
        CSize m_distance;
        bool m_swallowed = false;
    };

    class COleDropTargetCustom;  // the window's OLE drop target
    class CToolTipManager;       // the window's two tool-tip controls
    class CItemEventHook;        // a watcher of touch changes and key presses (below)

    // ---- the four registered window messages, obtained at load time --------
    static const UINT WM_CITEMNOTIFYMSG;          // "CItemNotifyMsg"
    static const UINT WM_ITEMSWND_ONSIZE;         // "CItemsWnd WM_ITEMSWND_ONSIZE"
    static const UINT WM_ITEMSWND_POSTPROCMOUSE;  // "CItemsWnd PostProcMouse"
    static const UINT WM_ITEMSWND_SHOWPOPUPMENU;  // "CItemsWnd ShowPopupMenu"

    // ---- lifecycle and registry (CItemsWnd.cpp) -----------------------------
    CItemsWnd();
    CItemsWnd(const CItemsWnd&) = delete;
    CItemsWnd& operator=(const CItemsWnd&) = delete;
    // Destroys the native window, drops undelivered messages and leaves its
    // items uncreated (no event is sent: the tree stays as the application
    // made it, without a window), and releases its event hooks. Safe from
    // inside any of its own handlers, PostNcDestroy included.
    ~CItemsWnd() override;

    // Creates the native window; false, with the handle null, when it could
    // not be made: a parent that is no window, or a child window without one.
    // CWnd's own forms stay callable.
    using CWnd::Create;
    bool Create(HWND hParent, const CRect& rect, DWORD dwStyle, DWORD dwExStyle);
    // The windows constructed on the calling thread and not yet destroyed,
    // in construction order.
    static void GetpCItemsWnds(CTypedPtrArray<CPtrArray, CItemsWnd*>& windows);
    DWORD GetThreadID() const { return m_threadId; }
    CItem* GetpCItemBase() const { return m_baseItem; }
    const CItemManager& GetItemManager() const { return m_itemManager; }
    bool IsCreatedCItem(const CItem* item) const;
    // Registered, and with that serial: the item the caller held is still
    // the same live item. Serials are 16 bits and wrap after 65,536
    // constructions, so a stale pair is mistaken for a live item only when a
    // new item at the same address drew the same serial, 65,536 (or a
    // multiple) constructions after the old one.
    bool IsCreatedCItem(const CItem* item, WORD serial) const;
    // Empties out, then lists the registered items of the name (every item
    // for an empty name) whose class chain holds the class name (any class
    // for an empty class name).
    void SearchItem(CItemPtrArray& out, const CString& name, const CString& className) const;
    // The top-left corner of the base item in the client area.
    const CPoint& GetBasePosition() const;
    // The first window up the parent chain that is not a child window.
    CWnd* GetParentOwner() const;
    // Whether the window still refers to the item anywhere: registry, name
    // sets, popup list, modal stack, its item references or pending
    // messages. A destroyed item must give false (an invariant tests check).
    bool HoldsItem(const CItem* item) const;

    // ---- state read by items and modules --------------------------------------
    // The popup items in painting order (the last is painted last, on top).
    void GetPopupItems(CItemPtrArray& out) const { m_popupList.GetItems(out); }
    INT_PTR GetPopupItemCount() const { return m_popupList.GetCount(); }
    // fn(popup) for each popup item, the lowest first or the topmost first;
    // fn must not change the popup list.
    template <class Fn>
    void ForEachPopupItem(bool topmostFirst, Fn&& fn) const {
        m_popupList.ForEach(topmostFirst, fn);
    }
    // The innermost modal item, or null.
    CItem* GetModalItem() const;
    const CMouseState& GetMouseState() const { return m_mouseState; }
    CItem* GetCapturedItem() const { return m_capturedItem; }
    CItem* GetOnMouseItem() const { return m_onMouseItem; }
    CItem* GetOnDragOver() const { return m_dragOverItem; }
    CItem* GetFocusItem() const { return m_focusItem; }
    CItem* GetFocusItemSave() const { return m_focusItemSave; }
    CItem* GetDraggingItem() const { return m_draggingItem; }
    CItem* GetTouchItem() const { return m_touchItem; }
    // Null when the bitmap could not be made.
    CRDib* GetDibOffscreen() const;
    const CArray<CRect, CRect>& GetRenewalRects() const { return m_renewalRects; }
    // A renewal rectangle covers the whole bitmap: the next paint redraws
    // everything, whatever else is invalidated before it.
    bool IsWholeBitmapPending() const;
    // The window takes ownership; null keeps the current algorithm.
    void SetRenewalRectAlgorithm(CItemsRenewalRectSettingInterface* algorithm);
    // The captured item, or the item under the mouse; null when that item is
    // not enabled-inherited.
    CItem* GetMouseFocusItem() const;
    // Sets the cursor the mouse-focus item asks for, or the arrow.
    void RefreshMouseCursor();
    // Counts the items that left the registry: while it stays the same, an
    // item seen registered still is, without a lookup.
    DWORD GetReleasedItemCount() const { return m_releasedItemCount; }
    // The item and each ancestor have a positive size and bottom-right corner
    // and start inside their parent: the item can be seen at all (a tab stop
    // must, as the default focus item must).
    bool IsValidRect(const CItem* item) const;

    // ---- the seam with items ---------------------------------------------------
    // What items change in their window, as they are created, destroyed,
    // restacked, run modal, drag, take the mouse or the focus, post messages
    // and invalidate. Only CItem can make the badge: to everyone else these
    // are as private as the members they change.
    using CItemBadge = CItemsBadge<CItem>;
    void SetBaseItem(CItemBadge, CItem* base) { m_baseItem = base; }
    void RegistItems(CItemBadge, const CItemPtrArray& items) { RegistItems(items); }
    void ReleaseCItem(CItemBadge, CItem* item) { ReleaseCItem(item); }
    void ChangeItemName(CItemBadge, CItem* item, const CString& newName, const CString& oldName) {
        ChangeItemName(item, newName, oldName);
    }
    // The popup list, in painting order: a new popup goes on top; a moved
    // one keeps its popup descendants above it (CItemsWnd.cpp).
    void AddPopupItem(CItemBadge, CItem* popup) { m_popupList.Add(popup); }
    void RemovePopupItem(CItemBadge, CItem* popup);
    void MovePopupItem(CItemBadge, CItem* popup, int delta);
    // The modal stack: a run pushes its item and pops it when it ends,
    // innermost first.
    void PushModalItem(CItemBadge, CItem* item) { m_modalItems.Add(item); }
    void PopModalItem(CItemBadge, CItem* item);
    // A modal run's loop hands every message to the window first.
    void PreTranslateModalMessage(CItemBadge, MSG* msg) { PreTranslateMessage(msg); }
    // One drag per window: false when another item drags already.
    bool BeginItemDrag(CItemBadge, CItem* item);
    void EndItemDrag(CItemBadge, CItem* item);
    CItem* SetFocusItem(CItemBadge, CItem* item) { return SetFocusItem(item); }
    void SetCaptureItem(CItemBadge, CItem* item) { SetCaptureItem(item); }
    void PostProcMouse(CItemBadge) { PostProcMouse(); }
    CItem::CVisiblePartCache& GetVisiblePartCache(CItemBadge) { return m_visiblePartCache; }
    void PostItemsMsg(CItemBadge, CItem* target, const CItemsMsg& msg, int nDelay) {
        PostItemsMsg(target, msg, nDelay);
    }
    void GetItemsMsgQueAll(CItemBadge, const CItem* target, CItemsMsgQueArray& out) const {
        GetItemsMsgQueAll(target, out);
    }
    void DeleteItemsMsgQue(CItemBadge, const CItem* target, int queueId) {
        DeleteItemsMsgQue(target, queueId);
    }
    // The base item's geometry: the window places it and sizes the bitmap.
    void ProcSetRectBaseItem(CItemBadge, const CSize& size, const CSize& minimumSize, CRect& rect) {
        ProcSetRectBaseItem(size, minimumSize, rect);
    }
    void CreateOffscreen(CItemBadge, const CSize& size) { CreateOffscreen(size); }
    // An item's menu, its point already in base coordinates.
    UINT ShowPopupMenuCore(CItemBadge, const CItemInterface::CPopupMenuInfo& info) {
        return ShowPopupMenuCore(info);
    }
    void AddValidateRect(CItemBadge, const CRect& rect) { AddValidateRect(rect); }

    // ---- mouse routing and focus (CItemsWndMouse.cpp, CItemsWndKeyboard.cpp)
    // The item that takes the mouse at a base point: inside the innermost
    // modal item only, else the popups (the last first), else the base tree.
    CItem* CalcOnMouseItem(const CPoint& basePoint) const;
    // The one conversion from client to base coordinates: divided by the
    // scale rates of a scalable window, then less the base position.
    CPoint ClientToBase(const CPoint& clientPoint) const;
    // Its inverse, base to client coordinates: the base position added, then
    // multiplied by the scale rates of a scalable window.
    CPoint BaseToClient(const CPoint& basePoint) const;
    CRect BaseToClient(const CRect& baseRect) const;
    void SetFocusRightOnLButtonDown(bool focusRight) { m_focusRightOnLButtonDown = focusRight; }
    bool IsFocusRightOnLButtonDownValid() const { return m_focusRightOnLButtonDown; }

    // ---- painting and scaling (CItemsWndPaint.cpp, CItemsWndScale.cpp) ------
    void OffscreenLockHalftone(bool lock, bool redraw);
    void OffscreenSetAlwaysHalftoneForLessThan16bits(bool always);
    void SetItemsWndDraw(CItemsWndDraw* draw) { m_itemsWndDraw = draw; }
    CItemsWndDraw* GetItemsWndDraw() const { return m_itemsWndDraw; }
    // Inside OnPaint: an immediate update then waits for the next paint.
    bool IsPainting() const { return m_painting; }
    void SetScalable(bool scalable);
    bool IsScalable() const { return m_scaleSetting.m_scalable; }
    void SetAspectRateFixed(bool fixed);
    bool IsAspectRateFixed() const { return m_scaleSetting.m_aspectRateFixed; }
    void SetScalableAboveFixedSize(bool above) { m_scaleSetting.m_scalableAboveFixedSize = above; }
    bool IsScalableAboveFixedSize() const { return m_scaleSetting.m_scalableAboveFixedSize; }
    // Negative sizes are refused; 0 in either dimension means "not scaled".
    void SetFixedSize(const CSize& size);
    CSize GetFixedSize() const { return m_scaleSetting.m_fixedSize; }
    void SetMinSize(const CSize& size);
    CSize GetMinSize() const { return m_scaleSetting.m_minimumSize; }
    double GetScaleRateX() const { return m_scaleSetting.m_scaleRateX; }
    double GetScaleRateY() const { return m_scaleSetting.m_scaleRateY; }
    const CScaleSetting& GetScaleSetting() const { return m_scaleSetting; }
    // The range every scale rate is held in: a hundredth to a hundredfold
    // keeps each conversion of a point or a bitmap-sized rectangle well
    // inside the int range.
    static constexpr double kMinScaleRate = 0.01;
    static constexpr double kMaxScaleRate = 100.0;
    // Refused (false) when a size or a rate is not usable; rates are clamped
    // to the range.
    bool SetScaleSetting(const CScaleSetting& setting);
    // Rates must be finite and above 0 and are clamped to the range; false
    // when refused or unchanged.
    bool SetScaleRate(double x, double y);
    bool CalcScaleRate(const CSize& client);
    void SetScaleTransform(HDC hdc) const;
    CRect CalcScaleRect(const CRect& rect, int margin) const;
    CPoint CalcScalePoint(const CPoint& point) const;
    // Scaling is on and does something: scalable with a usable fixed size.
    bool IsScaled() const;

    // ---- popup menus, tool tips and help (CItemsWndMenus.cpp) ----------------
    // The chosen command, 0 when none was chosen, (UINT)-1 when the menu
    // cannot be loaded or found (a sub-menu index out of range included).
    // Points are in base coordinates; null opens the menu at the cursor.
    // With a command target the command is routed to it; without one, and
    // without TPM_NONOTIFY or TPM_RETURNCMD in nFlags, WM_COMMAND is posted
    // to the owner (this window's safe owner when hOwner is null).
    UINT ShowPopupMenu(UINT nIDResource, UINT nSubMenu, CPoint* pt = nullptr, CCmdTarget* pTarget = nullptr,
                       bool bUpdate = false, UINT nFlags = TPM_RIGHTBUTTON, HWND hOwner = nullptr);
    UINT ShowPopupMenu(CMenu* pMenu, CPoint* pt = nullptr, CCmdTarget* pTarget = nullptr, bool bUpdate = false,
                       UINT nFlags = TPM_RIGHTBUTTON, HWND hOwner = nullptr);
    // Posted (bPost): queued, shown from a posted message once the caller's
    // handler has returned; 0 at once.
    UINT ShowPopupMenu(const CItemInterface::CPopupMenuInfo& info, bool bPost);
    // Both null when the window has no tool-tip manager.
    void GetToolTipCtrl(CToolTipCtrl*& normal, CToolTipCtrl*& balloon) const;
    // Listeners of WM_HELP, called in the order added; not owned, never removed.
    void AddHelpNotifyInterface(CItemHelpNotifyInterface* listener);

    // ---- item messages (CItemsWndMessages.cpp) -------------------------------
    // Posts the delayed messages that are due; the generic timer calls it.
    void ProcessGenericTimerEvent();
    // The native id of the generic timer (every 50 ms).
    static constexpr UINT_PTR kGenericTimerId = 1;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnMouseHover(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg LRESULT OnCItemNotifyMsg(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnOnSizePost(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPostProcMouse(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowPopupMenu(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

public:
    // Watches the window while a handler calls out to items, modules and
    // hooks: IsAlive() turns false once the window object is deleted (by a
    // PostNcDestroy that deletes it, or by any code it called), and the
    // handler then touches nothing of it. Watches of one thread form a chain
    // that the destructor walks.
    class CWndWatch {
    public:
        explicit CWndWatch(const CItemsWnd* wnd) : m_wnd(wnd), m_outer(s_innermost) { s_innermost = this; }
        CWndWatch(const CWndWatch&) = delete;
        CWndWatch& operator=(const CWndWatch&) = delete;
        ~CWndWatch() { s_innermost = m_outer; }
        bool IsAlive() const { return m_wnd != nullptr; }
        static void OnWndDeleted(const CItemsWnd* wnd);

    private:
        const CItemsWnd* m_wnd;
        CWndWatch* m_outer;
        static thread_local CWndWatch* s_innermost;
    };

private:
    // The popup items in painting order. A removal leaves a hole that walks
    // skip, closed once holes outnumber the popups, and each popup's slot is
    // kept in a map: taking popups out in any order (a chain un-popped from
    // its top, a destruction from its innermost popup) costs each a step of
    // its own instead of a shift of the rest (CItemsWndPopups.cpp).
    class CPopupList {
    public:
        void Add(CItem* popup);
        void Remove(const CItem* popup);
        bool Contains(const CItem* popup) const { return m_slotOf.count(popup) > 0; }
        INT_PTR GetCount() const { return static_cast<INT_PTR>(m_slotOf.size()); }
        void GetItems(CItemPtrArray& out) const;
        // Moves the popup by delta places (clamped to the list), then lifts
        // the given popup descendants that stand below it to just above it,
        // in the order they had.
        void Move(CItem* popup, int delta, const CItemPtrArray& descendants);
        // For walks that call out to application code, which may change the
        // list: GetSlot answers null for a hole or a slot past the end.
        size_t GetSlotCount() const { return m_slots.size(); }
        CItem* GetSlot(size_t slot) const { return slot < m_slots.size() ? m_slots[slot] : nullptr; }
        template <class Fn>
        void ForEach(bool topmostFirst, Fn&& fn) const {
            const size_t count = m_slots.size();
            for (size_t n = 0; n < count; ++n) {
                CItem* popup = m_slots[topmostFirst ? count - 1 - n : n];
                if (popup) fn(popup);
            }
        }

    private:
        void Compact();
        void Renumber(size_t from);
        std::vector<CItem*> m_slots;
        std::unordered_map<const CItem*, size_t> m_slotOf;
    };

    // The items and hooks that still point at the window, as it goes.
    void DetachItemsAndHooks();

    // The seam's work (above).
    void RegistItems(const CItemPtrArray& items);
    void ReleaseCItem(CItem* item);
    void RemovePopupItem(CItem* popup);
    void ChangeItemName(CItem* item, const CString& newName, const CString& oldName);
    void DropPendingMessagesOf(const CItem* item);

    // Item messages (CItemsWndMessages.cpp).
    void PostItemsMsg(CItem* target, const CItemsMsg& msg, int nDelay);
    bool GetItemsMsgQue(CMsg& out, const CItem* target, int queueId, bool remove);
    void GetItemsMsgQueAll(const CItem* target, CItemsMsgQueArray& out) const;
    void DeleteItemsMsgQue(const CItem* target, int queueId);
    // Under the message lock: takes the message out of the pending books
    // (and the delayed list) and frees its queue id; the caller owns it.
    std::unique_ptr<CMsg> TakePendingLocked(CMsg* pending);
    void RemovePendingLocked(CMsg* pending) { TakePendingLocked(pending); }
    // Under the message lock: enters the messages that posters handed over
    // into the books. Every look at the books begins with it; it changes
    // nothing a caller could see.
    void AdoptHandedOverLocked() const;
    void EnterPendingLocked(CMsg* pending) const;
    // The pending message under `queueId` whose window message carries
    // `sequence`, or null.
    CMsg* FindPendingLocked(WORD queueId, DWORD sequence) const;
    // Under the message lock: the ready list of due messages, delivered in
    // its order by one window message for all of them.
    void AppendReadyLocked(CMsg* due) const;
    void UnlinkReadyLocked(CMsg* pending) const;
    void DropReadyLocked();
    // From any thread, after a message became due: makes sure a window
    // message that delivers the ready list is on its way.
    void RequestReadyDelivery();
    void DeliverReadyMessages();
    bool DeliverTaken(std::unique_ptr<CMsg> msg);
    // Under the post lock: a spent message to fill, or a new one. Under the
    // message lock: the return of a spent one. Reuse keeps a busy queue off
    // the heap, whose locks a posting thread and the window's thread would
    // otherwise share.
    CMsg* TakeSpareMessagePostLocked();
    void RecycleMessageLocked(CMsg* spent);
    CMsg* TakeDeliveredMessage();
    void KeepDeliveredMessage(CMsg* delivered);
    INT_PTR PendingMessageCount() const;
    bool PostNotify();

    // Popup menus and tool tips (CItemsWndMenus.cpp).
    UINT ShowPopupMenuCore(const CItemInterface::CPopupMenuInfo& info);
    // Where a menu at ptOffset (base coordinates) opens, in screen coordinates.
    CPoint PopupMenuScreenPoint(const CPoint& ptOffset) const;
    // Registers the tip the item under the mouse asks for (after WM_MOUSEMOVE).
    void UpdateToolTip();
    // The manager is made by Create, its controls by OnCreate; OnDestroy ends both.
    void CreateToolTipManager();
    void CreateToolTipControls();
    void DestroyToolTipManager();
    // Mouse messages from WM_MOUSEMOVE to 0x20D go to both controls.
    void RelayToolTipMessage(MSG* msg);

    // Painting and sizing (CItemsWndPaint.cpp, CItemsWndScale.cpp).
    void RecomputeHalftone();
    void DrawRenewalAreas(const CArray<CRect, CRect>& areas);
    void CopyToScreen(CPaintDC& dc, const CArray<CRect, CRect>& areas);
    void CopyUpdateRegion(CPaintDC& dc);
    void CopyScaledUpdateBox(CPaintDC& dc);
    void OnSizeProc();
    // The base item's rectangle for a requested size: centred when smaller
    // than the client, scrolled with the window's scroll bars when it cannot
    // shrink to it, at (0, 0) with the size kept when scaled. Shows or hides
    // the scroll bars. ProcSetRectBaseItem answers with it.
    CRect PlaceBaseItem(const CSize& size, const CSize& minimumSize);
    void OnVHScrollCommon(UINT code, UINT pos, int bar, int page);
    CRect GetSafeClientRect() const;

    // Painting (CItemsWndPaint.cpp).
    // Inside a paint the bitmap stays until the paint ends (it is drawn
    // into): the size waits, and the bitmap is made again afterwards, with a
    // full repaint. A bitmap that cannot be made leaves GetDibOffscreen
    // null until a later size can be.
    void CreateOffscreen(const CSize& size);
    void ResizeOffscreenAfterPaint();
    void AddValidateRect(const CRect& rect);
    void InvalidateWindowPart(const CRect& baseRect);
    bool CanScrollArea(const CRect& area, const CSize& distance) const;
    void ShiftOffscreenPixels(const CRect& area, const CSize& distance);
    void CheckRenewalRects() const;

    // Trace (CItemsWndTrace.cpp): called only when the category is on.
    void TracePaintAreas(const CArray<CRect, CRect>& areas) const;
    void TraceHitTest(const CPoint& basePoint, const CItem* hit) const;
    // The target of the mouse message being handled, or null: none takes it.
    void TraceRouted(const CItem* target) const;
    // Enters an area into the renewal list (kept short by the algorithm).
    void AddRenewalRect(const CRect& rect);

    // Mouse routing (CItemsWndMouse.cpp).
    void SetCaptureItem(CItem* item);
    void PostProcMouse();
    CItem* CalcOnMouseItem() const;
    void SetMouseState(UINT flags, const CPoint& clientPoint);
    // Sends in and out (and touch) as the mouse state says; false when the
    // window was deleted on the way.
    bool ProcMouseMove(bool touch, bool leftDown);
    // The target of a mouse message: the captured item, else the item under
    // the mouse, with its serial; false when there is none or it is disabled.
    bool GetMouseTarget(CItem*& target, WORD& serial) const;
    // Calls handler(target, point relative to it) on the live, enabled target.
    template <class Handler>
    void RouteToMouseTarget(Handler&& handler);
    // The shape of a button message: the mouse state, in and out, the
    // target's handler, then the default procedure; each step only while
    // the window lives.
    template <class Handler, class AfterRoute>
    void HandleMouseButton(UINT flags, CPoint point, bool touch, bool leftDown, Handler&& handler,
                           AfterRoute&& afterRoute);

    // Keyboard, focus and event hooks (CItemsWndKeyboard.cpp).
    CItem* SetFocusItem(CItem* item);
    // Gives the focus to the enabled, drawn, visible item of the smallest
    // tab order number (its module implements CItemsTabStop); nothing when
    // there is none.
    void SetDefaultTabStop();
    // The focus item, then its parents; true when one of them used the key.
    bool RouteKeyToFocusItem(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Calls fn(hook) on each hook registered when the walk began that is
    // still registered, the last registered first; false when the window
    // was deleted on the way (the walk ends there).
    template <class Fn>
    bool ForEachEventHook(Fn&& fn);

    // The OLE drop-target bridge (CItemsWndDragDrop.cpp): registered at
    // Create, revoked at OnDestroy; points arrive in client coordinates.
    void RegisterDropTarget();
    void RevokeDropTarget();
    // The drop-target item under the mouse state's point, with leave and
    // enter sent when it changed; null when there is none or it died.
    CItem* FindDropItem(COleDataObject* data);
    DWORD BridgeDragOver(COleDataObject* data, DWORD keyState, const CPoint& clientPoint);
    BOOL BridgeDrop(COleDataObject* data, DWORD dropEffect, const CPoint& clientPoint);
    void BridgeDragLeave();
    // For code that drives item drag events itself: each calls the item's
    // OnBase... drag handler with the same arguments (base coordinates).
    static DWORD CallCItemOnBaseDragEnter(CItem* item, COleDataObject* data, DWORD keyState, CPoint& point);
    static DWORD CallCItemOnBaseDragOver(CItem* item, COleDataObject* data, DWORD keyState, CPoint& point);
    static BOOL CallCItemOnBaseDrop(CItem* item, COleDataObject* data, DWORD dropEffect, CPoint& point);
    static void CallCItemOnBaseDragLeave(CItem* item);
    static void CallCItemOnBaseDragMove(CItem* item, COleDataObject* data, DWORD keyState, CPoint& point);
    static void CallCItemOnBaseDragPeriodic(CItem* item, COleDataObject* data);

    // Sizing (CItemsWndScale.cpp).
    void ProcSetRectBaseItem(const CSize& size, const CSize& minimumSize, CRect& rect);

    static CArrayItemsWnd& ThreadWindowsOf(DWORD threadId);
    // The key to the handlers of items that the window alone calls.
    static CItemsBadge<CItemsWnd> Badge() { return {}; }

    CItemsWndDraw* m_itemsWndDraw = nullptr;  // not owned
    DWORD m_threadId;
    CRDibOffscreen* m_dibOffscreen = nullptr;
    CRDib m_scaledCopyTile;  // where each tile of a scaled copy is stretched
    COleDropTargetCustom* m_dropTarget = nullptr;
    CToolTipManager* m_toolTipManager = nullptr;
    CItemManager m_itemManager;
    DWORD m_releasedItemCount = 0;                            // see GetReleasedItemCount
    CPopupList m_popupList;
    CItem::CVisiblePartCache m_visiblePartCache;
    CItemPtrArray m_modalItems;                               // a stack: the last entry is the innermost
    CTypedPtrArray<CPtrArray, CItemEventHook*> m_eventHooks;  // not owned
    unsigned m_lastHookRegistration = 0;
    CTypedPtrArray<CPtrArray, CItemHelpNotifyInterface*> m_helpNotifyInterfaces;  // not owned
    CItem* m_baseItem = nullptr;
    CArray<CRect, CRect> m_renewalRects;  // base coordinates
    CMouseState m_mouseState;
    bool m_processingBaseRect = false;
    CItem* m_capturedItem = nullptr;
    CItem* m_onMouseItem = nullptr;
    CItem* m_dragOverItem = nullptr;
    CItem* m_focusItem = nullptr;
    CItem* m_focusItemSave = nullptr;
    CItem* m_draggingItem = nullptr;
    CItem* m_touchItem = nullptr;
    // The books of pending messages, under the message lock; mutable, since
    // taking in what posters handed over is no change a reader could see.
    mutable CTypedPtrMap<CMapWordToPtr, WORD, CMsg*> m_pendingMessages;  // owns the messages
    mutable CArray<CDelayMsgInfo, CDelayMsgInfo&> m_delayedMessages;
    CItemsRenewalRectSettingInterface* m_renewalRectAlgorithm = nullptr;
    bool m_postProcMousePending = false;
    CArray<CItemInterface::CPopupMenuInfo, CItemInterface::CPopupMenuInfo> m_queuedPopupMenus;
    // A queued menu is open: requests its loop delivers wait, and are posted
    // again once it closes (one menu at a time, in posting order).
    bool m_showingQueuedMenu = false;
    int m_deferredMenuRequests = 0;
    CDeferDraw* m_activeDeferDraw = nullptr;
    CScrollAreaScope* m_scrollArea = nullptr;
    CScaleSetting m_scaleSetting;
    bool m_painting = false;
    bool m_offscreenWaitsForPaint = false;
    CSize m_offscreenSizeAfterPaint{0, 0};
    // The head of each receiver's list of pending messages, under the message
    // lock. A receiver's entry stays while it lives (null when none is
    // pending), so that a busy receiver does not make and drop it with each
    // message.
    mutable std::unordered_map<const CItem*, CMsg*> m_pendingByReceiver;
    bool m_focusRightOnLButtonDown = true;
    // Posting: queue ids, messages handed to the books (owns the entries
    // handed over and not yet entered) and spent entries handed back; the
    // posters' lock serialises taking ids, spares and sequence numbers.
    // What posters write, what every poster reads, and what the window's
    // thread writes per message lie on separate cache lines: sharing one
    // costs a transfer between the cores at each message.
    mutable CItemsMsgHandOver<CMsg> m_handOver;
    alignas(64) CCriticalSection m_postLock;
    DWORD m_nextSequence = 1;
    // Whether a window message that delivers the ready list is posted and
    // not yet handled: read at each post, written once per batch.
    alignas(64) std::atomic<bool> m_readyDeliveryPosted{false};
    // The message delivered last, recycled by the next delivery under the
    // lock that one takes anyway; owned; the window's thread only.
    alignas(64) std::atomic<CMsg*> m_deliveredMessage{nullptr};
    // The due messages, oldest first, under the message lock.
    mutable CMsg* m_readyHead = nullptr;
    mutable CMsg* m_readyTail = nullptr;
    mutable CCriticalSection m_messageLock;
};

// A watcher of one window's touch changes and key presses. Registered hooks
// are not owned by the window; a hook leaves the window when it is deleted.
class CItemsWnd::CItemEventHook {
public:
    CItemEventHook() = default;
    // Copies the window pointer only: the copy is not registered.
    CItemEventHook(const CItemEventHook& other) : m_itemsWnd(other.m_itemsWnd) {}
    CItemEventHook& operator=(const CItemEventHook& other) {
        m_itemsWnd = other.m_itemsWnd;
        return *this;
    }
    virtual ~CItemEventHook() { Release(); }
    virtual void OnHookTouchIn(CItem*) {}
    virtual void OnHookTouchOut(CItem*) {}
    virtual void OnAfterKeyDown(UINT, UINT, UINT, bool) {}

    // Registers with the window, leaving any earlier one.
    void Regist(CItemsWnd* wnd);
    void Release();
    CItemsWnd* GetItemsWnd() const { return m_itemsWnd; }

private:
    friend class CItemsWnd;

    CItemsWnd* m_itemsWnd = nullptr;
    // The window's number for this registration: a hook made at the address
    // of one that died is told apart from it.
    unsigned m_registration = 0;
};

// The window's thread, for ITEMS_CHECK_UI_THREAD.
inline DWORD ItemsUiThreadOf(const CItemsWnd* wnd) {
    return wnd ? wnd->GetThreadID() : 0;
}

template <class Fn>
bool CItemsWnd::ForEachEventHook(Fn&& fn) {
    // A hook may release or delete itself or others, or register new ones
    // (even at the address of one that died): the walk runs over the hooks
    // present when it began, each still registered under the same number.
    std::vector<std::pair<CItemEventHook*, unsigned>> hooks;
    hooks.reserve(static_cast<size_t>(m_eventHooks.GetSize()));
    for (INT_PTR i = 0; i < m_eventHooks.GetSize(); ++i)
        hooks.emplace_back(m_eventHooks.GetAt(i), m_eventHooks.GetAt(i)->m_registration);
    CWndWatch watch(this);
    for (auto entry = hooks.rbegin(); entry != hooks.rend(); ++entry) {
        if (!watch.IsAlive()) return false;
        bool registered = false;
        for (INT_PTR i = 0; i < m_eventHooks.GetSize() && !registered; ++i)
            registered = m_eventHooks.GetAt(i) == entry->first;
        // Only a registered hook is known to be alive and may be read.
        if (registered && entry->first->m_registration == entry->second) fn(entry->first);
    }
    return watch.IsAlive();
}

// CItem: the windowless user-interface element. Items form one tree per host
// window (CItemsWnd); the window's base item is the root.
//
// Map of this class (declarations below follow the same order):
//   events ........ overrides of CItemInterface: how CItem hands each event to
//                   its hook modules                          CItemDispatch.cpp
//   lifecycle ..... Create, CreateChildItems, Destroy, SetParentItem   CItem.cpp
//   names, search . SetName, SearchChildCItem..., class names          CItem.cpp
//   modules ....... hook and attach module registry                    CItem.cpp
//   geometry ...... rectangles, coordinate spaces, size limits  CItemGeometry.cpp
//   properties .... visible/drawn, enabled, focus, mouse modes, state,
//                   colour depth, switches, cursor, hover, capture
//                                                             CItemProperties.cpp
//   text .......... font and colours with inheritance, thread defaults
//                                                                   CItemText.cpp
//   input ......... OnBase... handlers the host window calls        CItemInput.cpp
//   drawing ....... invalidation and recursive drawing            CItemDrawing.cpp
//   messages ...... posting and sending item messages            CItemMessages.cpp
//   drag and drop . drop targets and the drag events              CItemDragDrop.cpp
//   stacking ...... z-order levels and popups                    CItemStacking.cpp
//   hit test ...... the children's rectangle table                 CItemHitTest.cpp
//   animation ..... fades and moves, carried out by the attach modules
//                   of animation/                   animation/CItemAnimation.cpp
//
// Call flow of an event: the host window calls an OnBase... handler or a
// virtual event; CItem's implementation hands it to the hook modules (the
// newest first) through ForEachHookModule, the one loop that re-checks what
// application code may have changed: modules deleted meanwhile are skipped,
// modules added meanwhile wait for the next event, and the loop ends when the
// item is destroyed or deleted. Every other path that calls application code
// and then touches the item again watches it with a CLifeWatch.
#pragma once

#include "core/CItemHookModule.h"
#include "core/CItemInterface.h"
#include "core/CItemPtrArray.h"
#include "core/CItemsAttachModule.h"
#include "core/CItemsBadge.h"
#include "core/CItemsFontColor.h"
#include "core/CItemsFontInfo.h"
#include "core/CItemsPendingChange.h"
#include "platform/CRAssert.h"
#include "platform/CRTrace.h"

#include <afxtempl.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

class CIIFontColor;
class CItemsWnd;
class CMouseState;
class CItemsMsgQueArray;

class CItem : public CItemInterface {
    friend class CItemHookModule;
    friend class CItemsAttachModule;
    friend class CItemsPendingChange;  // counts the modules of its kind
    friend class CItemsTestPeer;  // tests drive the internal handlers as the window does

public:
    // The framework's enums are fixed to int: a caller may pass any number
    // cast to one, which the function receiving it then refuses.
    // Stacking class among siblings; the children array runs from level 3
    // (first, lowest) to level 0.
    enum enumZORDERLEVEL : int {
        ZORDERLEVEL_POPUP = 0,  // drawn and hit-tested by the host window above the whole tree
        ZORDERLEVEL_TOP = 1,
        ZORDERLEVEL_NORMAL = 2,
        ZORDERLEVEL_BOTTOM = 3,
    };
    // The item's part in the host window's hit test.
    enum enumACCEPTMOUSE : int {
        ACCEPTMOUSE_INHERIT = 0,  // takes the mouse unless an ancestor decides otherwise
        ACCEPTMOUSE_REJECT = 1,   // never, and neither do its mode-0 descendants
        ACCEPTMOUSE_ACCEPT = 2,   // always, and so do its mode-0 descendants
        ACCEPTMOUSE_THROUGH = 3,  // never itself; its descendants look past it
    };
    enum enumSTATE : int {
        STATE_NORMAL = 0,
        STATE_HOTOUT = 1,
        STATE_HOT = 2,
        STATE_PUSHED = 3,
        STATE_DISABLED = 4,
        STATE_DRAGGING = 5,
    };

    CItem();
    CItem(const CItem&) = delete;
    CItem& operator=(const CItem&) = delete;
    // Destroys the item, then deletes its attach modules and its hook modules.
    ~CItem() override;

    // ---- events (CItemDispatch.cpp) ---------------------------------------
    // Forwarded to every hook module, the newest first.
    void OnRegistedChildItem(CItem* child) override;
    void OnChangeEnabledInherit() override;
    void OnChangedPosition(bool sizeChangedToo) override;
    void OnChangedSize(bool positionChangedToo) override;
    // Forwarded; then OnChangedParentRect(true) to each child that asked for it
    // (SetNotifyOnChangeParentRect); then OnChangedRectFinished.
    void OnChangedRect() override;
    void OnChangedRectFinished() override;
    // Forwarded; then passed on to each child that asked for it.
    void OnChangedParentRect(bool b) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    void OnShowItem() override;
    void OnDrawableChanged() override;
    void OnColorDepthChanged(int depth) override;
    void OnMouseHover() override;
    void OnMouseIn(CPoint point, CItem* captured) override;
    void OnMouseOut(CItem* captured) override;
    // The answer of the module nearest the start of the array that answers.
    HICON OnGetMouseCursor() override;
    // Forwarded; then the default frame when default drawing is on.
    void OnDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;
    // For an OnDraw that fills its item: the item rectangle filled with
    // `fill` at the item's colour depth (CRDibTools::DrawBoxFill), then what
    // CItem::OnDraw draws over it. With no hook module to draw between them,
    // the fill and the default frame are one pass over the rows.
    void DrawFillAndDefault(CRDib* dib, const CRect& itemRect, const CRect& clip, COLORREF fill);
    void OnDrawAfterChildDraw(CRDib* dib, const CRect& itemRect, const CRect& clip) override;
    void OnCaptureChanged() override;
    // Every module is asked; the answers are or'ed.
    bool OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnContextMenu(CPoint point) override;
    void OnNotifyMessage(const CItemsMsg& msg) override;
    void OnToolTipProc(const CPoint& point, CToolTipInfo& info) override;
    void OnDragPeriodic(COleDataObject* data) override;
    void OnTimer(int id) override;
    void OnTextBoxChangeText() override;
    void OnEditBoxGetStringCandidate(CStringArray& candidates) override;
    void OnEditBoxShowEditBox(bool show) override;
    void OnEditBoxEndEditBox(bool ok) override;
    void OnEditBoxEndRequest(CEditBoxEndRequest& request) override;
    void OnClick(UINT nFlags, CPoint point) override;
    void OnLButtonPeriodicBegin() override;
    void OnLButtonPeriodic() override;
    void OnChangeState() override;
    void OnCheckBoxClick() override;
    void OnChangeCheck() override;
    void OnColumnHeaderColumnAdded(CItem* column) override;
    void OnColumnHeaderChangedColumnRect() override;
    void OnColumnHeaderChangedStatus(const CStringArray& status) override;
    void OnColumnHeaderResizeAreaDoubleClick(const CString& column) override;
    void OnColumnHeaderIsPermitOrderChangeDrag(const CString& column, bool& permit) override;
    void OnColumnHeaderIsPermitOrderChange(int index, const CStringArray& order, bool& permit) override;
    void OnColumnHeaderOrderChanged(int index, const CStringArray& order, const CRRange<int>& range,
                                    const CUIntArray& moved) override;
    void OnColumnHeaderContextMenu(CPopupMenuInfo& menu, bool& show) override;
    void OnColumnHeaderChevronMenu(CPopupMenuInfo& menu, bool& show) override;
    void OnListViewElementsCreated(const CItemPtrArray& elements) override;
    void OnListViewNeedMapSizeChanged() override;
    void OnListViewEditOperation(int element, const CPoint& point) override;
    void OnListViewChangedViewMode() override;
    void OnListViewElementDrawBegin(CRDib* dib, const CRect& itemRect, const CRect& clip) override;
    void OnListViewElementDraw(CRDib* dib, const CRect& itemRect, const CRect& clip,
                               const CItemListViewColumnInfo& column) override;
    void OnListViewElementDrawEnd(CRDib* dib, const CRect& itemRect, const CRect& clip) override;
    void OnListBoxAddString(int index, const CString& text, const CString& key) override;
    void OnComboBoxAddString(int index, const CString& text, const CString& key) override;
    // Forwarded; then passed on to each child that inherits what changed.
    void OnChangedFont() override;
    void OnChangedMoveEnable() override;
    void OnMoveBegin() override;
    void OnMoveEnd(bool stopped) override;
    void OnScrollViewMapSizeChanged() override;
    void OnScrollViewChangedView(bool byUser) override;
    void OnScrollViewExtentSelectChanged() override;
    void OnListBoxSelectChanged(bool byUser) override;
    void OnSliderPositionChanged(bool byUser) override;
    void OnSliderUserOperationEnd() override;
    void OnScrollBarPositionChanged(bool byUser) override;
    void OnScrollBarUserOperationEnd() override;
    void OnComboBoxSelectChanged(bool byUser) override;
    void OnGroupElementSelectChanged(bool byUser) override;
    void OnGroupElementCursorChanged(bool byUser) override;
    void OnGroupManagerSelectChanged(const CUIntArray& selected, bool byUser) override;
    void OnGroupManagerCursorChanged(bool byUser) override;
    void OnGroupManagerElementOrderChanged(int index, const CUIntArray& order, const CRRange<int>& range,
                                           const CUIntArray& moved) override;
    void OnTabOrderPreProcess(bool& process, UINT nChar, UINT nRepCnt, UINT nFlags) override;

    // Virtual operations that CItem adds, in slot order.
    // The state text: the first hook module that answers OnGetItemStateText,
    // otherwise the text of GetItemState().
    virtual CString GetItemStateText();
    // Let a derived item answer a search itself; true stops the search.
    virtual bool ExtraSearchChildCItem(CItem*& found, const CString& name, const CString& className,
                                       bool recursive) const;
    virtual bool ExtraSearchChildCItem(CItemPtrArray& found, const CString& name, const CString& className,
                                       bool recursive) const;
    // Hit test of this item; the point is in the parent's coordinates.
    virtual bool OnCheckEffectiveMousePoint(const CPoint& point);
    virtual void OnMouseWheel(UINT nFlags, short delta);  // nothing calls it
    virtual bool OnMouseWheel(UINT nFlags, short delta, CPoint point);
    virtual void OnDropOut(UINT nFlags, CPoint point, CItem* item);  // nothing calls it
    // The class names of the class chain, "CItem" first.
    virtual void GetClassNames(CStringArray* names) const;
    virtual bool ExistClassName(const CString& name) const;
    // Starts an OLE drag of the data source; returns the drop effect.
    virtual DWORD OnDragDrop(int param, COleDataSource& source, DWORD allowedEffects,
                             COleDropSource* dropSource);

    // ---- lifecycle (CItem.cpp) --------------------------------------------
    // Makes this item the base item of the window; false when the window has
    // one, or has no native window.
    bool Create(CItemsWnd* itemsWnd);
    // Creates this item as a child of the parent (CreateChildItems with this item).
    bool Create(CItem* parent);
    // The deepest an item may lie below its base item (which lies at 0).
    // Drawing, hit testing, destruction and the recursive searches and
    // notifications descend the tree on the stack, a few hundred bytes a
    // level; CreateChildItems and SetParentItem refuse deeper places, so no
    // accepted tree can overflow the stack of an interface thread.
    static constexpr int kMaxDepth = 4096;
    int GetDepth() const { return m_depth; }

    // Creates the items as children of this item, in one block at the top of
    // their z-order level. Entries that are null, repeated, already created,
    // this item or one of its ancestors, or past kMaxDepth are skipped; the
    // result is true when every entry was created.
    bool CreateChildItems(const CItemPtrArray& children);
    // OnDestroy to the modules and the item, then the children are destroyed
    // and the item leaves its window. Modules, rectangle, name and properties
    // stay, so the item can be created again. Calls from inside the item's own
    // destruction return at once.
    void Destroy();
    // Moves this created child under another item of the same window; refuses
    // a parent that is not created, in another window, this item or one of
    // its descendants, or one that would put the subtree past kMaxDepth.
    bool SetParentItem(CItem* parent);

    bool IsCreated() const { return m_itemsWnd != nullptr; }
    bool IsCreatedExceptDestroy() const { return HasFlag(FLAG_CREATED_EXCEPT_DESTROY); }
    bool IsCItemBase() const { return m_parent == nullptr; }
    CItem* GetBaseItem() const;
    CItemsWnd* GetItemsWnd() const { return m_itemsWnd; }
    CItem* GetParentItem() const { return m_parent; }
    // Bottom to top: drawing runs first to last, hit testing last to first.
    // The array is as it is at the call: a child removed afterwards (other
    // than the topmost) leaves its entry null until the next call, so a loop
    // that removes children asks again each time round.
    const CItemPtrArray& GetChildItems() const { return Children(); }
    // Drawn from a process-wide 16-bit counter at construction. The counter
    // wraps after 65,536 constructions, so the pair (pointer, serial) that
    // CItemsWnd::IsCreatedCItem checks can mistake a new item for a stale
    // one only when an item at the same address drew the same serial
    // 65,536 constructions later.
    WORD GetSerial() const { return m_serial; }

    // ---- names and search (CItem.cpp) -------------------------------------
    const CString& GetName() const { return m_side ? m_side->m_name : NoName(); }
    void SetName(const CString& name);

    // Appends the matches: this level topmost first, then each child's
    // subtree, the topmost child first. Empty strings match anything.
    void SearchChildCItem(CItemPtrArray& found, const CString& name, const CString& className,
                          bool recursive) const;
    // The first match; a direct child wins over a deeper match.
    CItem* SearchChildCItem(const CString& name, const CString& className, bool recursive) const;
    // SearchChildCItem(name, className, true) remembered per item: a cached
    // result is used while it is still a live descendant of this item.
    CItem* SearchChildCItemCache(const CString& name, const CString& className);
    void GetAllChildCItem(CItemPtrArray& found, bool recursive) const;
    // This item is an ancestor of the item (or the item itself, with orSelf).
    bool IsChildCItem(const CItem* item, bool orSelf) const;
    // The popup items below this item, from the window's popup list, last first.
    void GetAllPopupChildCItem(CItemPtrArray& found) const;

    static const CString& GetClassNameW();
    // "class CItemButton" for an item of that most-derived class.
    const char* GetTypeidName() const;
    // The same without "class ": "CItemButton".
    CString GetTypeidNameBody() const;

    // ---- modules (CItem.cpp) ----------------------------------------------
    // Found by run-time type name ("class CIIButton"), searching from the
    // newest module.
    CItemHookModule* GetHookModule(const char* name) const;
    CItemsAttachModule* GetAttachModule(const char* name) const;
    void GetHookModuleAll(CTypedPtrArray<CPtrArray, CItemHookModule*>* modules) const;
    // True when every hook module is of exactly one of the classes given
    // (typeid of each): what a caller asks before it vouches that nothing
    // but its own modules hears the item.
    bool HasOnlyHookModulesOf(std::initializer_list<const std::type_info*> types) const;
    // Counts every hook module that joins or leaves any item: an answer
    // about an item's hook modules, remembered with this count, still holds
    // while the count stays the same.
    static std::uint64_t GetHookModulesSerial();
    void GetAttachModuleAll(CTypedPtrArray<CPtrArray, CItemsAttachModule*>* modules) const;
    bool DeleteHookModule(const char* name);
    bool DeleteAttachModule(const char* name);
    void DeleteHookModuleAll();
    void DeleteAttachModuleAll();

    // The newest module of exactly class X (what GetHookModule finds by X's name).
    template <class X>
    X* FindHookModule() const {
        return static_cast<X*>(FindModuleOfType(m_hookModules, typeid(X)));
    }
    template <class X>
    X* FindAttachModule() const {
        return static_cast<X*>(FindModuleOfType(GetAttachModules(), typeid(X)));
    }

    // ---- geometry (CItemGeometry.cpp) -------------------------------------
    // Item coordinates lie within +-kMaxCoordinate (about 134 million, the
    // range the system's own graphics keep to): SetRect clamps to it, so a
    // width or height is always an int. Positions summed up a tree (base,
    // window and screen coordinates) are added in 64 bits and held within
    // +-kMaxOffset, so a rectangle moved by one stays inside the int range.
    static constexpr int kMaxCoordinate = (1 << 27) - 1;
    static constexpr int kMaxOffset = 1 << 30;

    // In the parent's coordinates.
    const CRect& GetRect() const { return m_rect; }
    CSize GetSize() const { return m_rect.Size(); }
    CRect GetRectMyScale() const { return CRect(CPoint(0, 0), m_rect.Size()); }
    // Clamps the size to the limits, invalidates the old and new areas and
    // notifies OnChangedPosition, OnChangedSize and OnChangedRect.
    void SetRect(const CRect& rect);
    void SetSize(const CSize& size);
    void SetPosition(const CPoint& point);
    // Sets rectangles of children of one parent as SetRect on each would
    // (limits, and the notifications SetChildRectsUnheard leaves out, one
    // child at a time), but invalidates the parent once, over all the
    // area they left and entered, and asks once for the item under the mouse,
    // when the batch ends: placing a million list elements climbs the
    // ancestors once instead of once an element. Popups (clipped by no
    // parent), items that are not children of the parent and the children of
    // an always-transparent parent are set alone.
    class CChildRectBatch;
    // A child's new rectangle, for SetChildRectsUnheard.
    struct CChildRect {
        CItem* child;
        CRect rect;
    };
    // Gives children of this item new rectangles in one pass, each as
    // SetRect gives it (clamped, held to its size limits, its running
    // changes told), for a layout that owns the children and knows that
    // nothing listens to their rectangles: no OnChangedPosition,
    // OnChangedSize nor OnChangedRect is sent. One invalidation covers the
    // area they left and entered, and the mouse is checked again once.
    // Entries for items that are not children of this item are skipped.
    void SetChildRectsUnheard(const std::vector<CChildRect>& changes);
    CPoint GetPositionBaseScale() const;
    CRect GetRectBaseScale() const;
    CRect GetRectWindowScale() const;
    CRect GetRectScreenScale() const;
    // The rectangle once the running move animation or move script has ended.
    CRect GetRectResult() const;
    CPoint GetPositionResultBaseScale() const;
    CRect GetRectResultBaseScale() const;
    void SetMaximumSize(const CSize& size);
    void SetMinimumSize(const CSize& size);
    void GetMinMaxSize(CSize& minimum, CSize& maximum) const;
    // The item hears OnChangedParentRect(true) when its parent's rectangle changes.
    void SetNotifyOnChangeParentRect(bool notify);
    bool IsNotifyOnChangeParentRect() const { return HasFlag(FLAG_NOTIFY_PARENT_RECT); }
    // The topmost drawn child that takes the mouse at the point (this item's
    // coordinates); the point relative to it goes to childPoint.
    CItem* MousePoint2pChildCItem(CPoint point, CPoint* childPoint);
    bool IsMouseIn() const;
    bool IsMouseInRect() const;
    CItem* GetMouseFocusItem() const;

    // ---- properties (CItemProperties.cpp) ---------------------------------
    void SetVisible(bool visible);
    bool IsVisible() const { return HasFlag(FLAG_VISIBLE); }
    // Visible, and the parent drawn.
    bool IsDrawn() const { return HasFlag(FLAG_DRAWN); }
    void SetEnable(bool enable);
    bool IsEnabled() const { return HasFlag(FLAG_ENABLED); }
    // Enabled, and the parent enabled-inherited.
    bool IsEnabledInherit() const { return HasFlag(FLAG_ENABLED_INHERIT); }
    // Visible, or about to be once its fade animations settle.
    bool IsVisibleRegard() const {
        // Inline: the hit test asks every item it passes.
        if (m_hookModules.empty() && (!m_side || m_side->m_attachModules.empty())) return IsVisible();
        return IsVisibleRegardAsModules();
    }

    void SetFocusRight(bool focusRight) { SetFlag(FLAG_FOCUS_RIGHT, focusRight); }
    bool IsFocusRight() const { return HasFlag(FLAG_FOCUS_RIGHT); }
    // Gives the focus to this item or its nearest ancestor with the focus right.
    bool SetFocus();
    bool IsFocusedInherit() const;
    CItem* GetFocusItem() const;

    void SetAcceptMouse(enumACCEPTMOUSE mode);
    enumACCEPTMOUSE GetAcceptMouse() const {
        // Inline: the hit test asks every item it passes, and its ancestors.
        return static_cast<enumACCEPTMOUSE>((m_flags & FLAG_ACCEPT_MOUSE_MASK) >> FLAG_ACCEPT_MOUSE_SHIFT);
    }
    void SetAcceptMouseEvent(bool accept);
    bool IsAcceptMouseEvent() const;
    // Inside one of the item's input handlers.
    bool IsUserEventing() const { return HasFlag(FLAG_USER_EVENTING); }

    enumSTATE GetItemState() const;
    static CString ItemState2Text(enumSTATE state);
    static CString GetItemStateDefaultText();
    void SetItemStateHotOutExist(bool exist) { SetFlag(FLAG_HOTOUT_EXIST, exist); }
    bool IsItemStateHotOutExist() const { return HasFlag(FLAG_HOTOUT_EXIST); }

    // Opacity 0 to 128, or -1 to inherit; values outside are clamped.
    void SetColorDepth(int depth, bool update);
    int GetColorDepthOwn() const { return HasFlag(FLAG_COLOR_DEPTH_OWN) ? m_side->m_colorDepth : -1; }
    int GetColorDepth() const;
    float GetColorDepth_f() const;
    static int GetColorDepthMax() { return 128; }

    void SetDefaultDrawEnable(bool enable);
    bool IsDefaultDrawEnable() const { return HasFlag(FLAG_DEFAULT_DRAW); }
    // The calling thread's default for items constructed afterwards.
    static void SetDefaultDefaultDrawEnable(bool enable);
    static bool GetDefaultDefaultDrawEnable();
    void SetAlwaysTransparent(bool transparent) { SetFlag(FLAG_ALWAYS_TRANSPARENT, transparent); }
    bool IsAlwaysTransparent() const { return HasFlag(FLAG_ALWAYS_TRANSPARENT); }

    // own: the item has its own setting (otherwise it inherits); enable: its value.
    void SetAnimationEnable(bool own, bool enable);
    bool IsAnimationEnable() const;
    void GetAnimationEnableOwn(bool& own, bool& enable) const;
    void SetMoveEnable(bool enable);
    bool IsMoveEnable() const { return HasFlag(FLAG_MOVE_ENABLE); }

    void SetCursor(HICON cursor);
    void ReleaseCursor();
    void SetMouseHover(UINT hoverTime);
    DWORD GetMouseHover() const;

    void CaptureOn();
    void CaptureOff();
    bool IsCaptured() const;
    CItem* GetCapturedItem() const;
    // The source of the window's running OLE drag; the item under a drag.
    bool IsDragging() const;
    bool IsDragOver() const;

    // ---- hit test (CItemHitTest.cpp) ----------------------------------------
    // Calls visit(child) for each child that takes the point (in this item's
    // coordinates), the topmost first, until visit returns an item; returns
    // that item, or null. A child takes the point as its
    // OnCheckEffectiveMousePoint answers; children whose class keeps CItem's
    // rectangle test are tested on a copy of their rectangles, kept per
    // parent, so that a lookup does not load every child. Visibility is
    // left to the caller.
    template <class Visit>
    CItem* FindChildAtPoint(const CPoint& point, Visit&& visit) const;
    // The children whose rectangles meet the rectangle (this item's
    // coordinates), lowest first, visible or not. Found through the same
    // table, ordered by the rectangles' tops, so that the cost follows the
    // children near the rectangle rather than all of them.
    void GetChildItemsInRect(const CRect& rect, CItemPtrArray& found) const;

    // ---- text (CItemText.cpp) ---------------------------------------------
    // Inherited: from the nearest item up the tree with its own font or colours.
    const CItemsFontInfo& GetFontInfo() const;
    const CItemsFontColor& GetFontColor() const;
    const LOGFONTW& GetLogfont() const { return GetFontInfo().GetLogfont(); }
    UINT GetTextDrawFormat() const { return GetFontInfo().GetTextDrawFormat(); }
    CRect GetTextDrawBlank() const { return GetFontInfo().GetTextDrawBlank(); }
    int GetAntiAliasQuality() const { return GetFontInfo().GetAntiAliasQuality(); }
    COLORREF GetTextColor() const;
    COLORREF GetTextShadowColor() const { return GetFontColor().GetTextShadowColor(); }
    // Each gives the item its own font, starting from what it inherited.
    void SetFontInfo(const CItemsFontInfo& fontInfo);
    void SetLogfont(const LOGFONTW& font);
    void SetFontFaceName(const CString& faceName);
    void SetFontHeight(long height);
    void SetFontWidth(long width);
    void SetFontWeight(long weight);
    void SetFontItalic(int italic);
    void SetFontCharSet(BYTE charSet);
    void SetFontUnderline(int underline);
    void SetAntiAliasQuality(int quality);
    void SetTextDrawFormat(UINT format);
    void SetTextDrawBlank(const CRect& blank);
    // Each gives the item its own colours, starting from what it inherited.
    void SetFontColor(const CItemsFontColor& fontColor);
    void SetTextColor(COLORREF color);
    void SetTextShadowColor(COLORREF color);

    // The calling thread's defaults for root fonts and colours.
    static void SetDefaultTextColor(COLORREF color);
    static COLORREF GetDefaultTextColor();
    static void SetDefaultTextShadowColor(COLORREF color);
    static COLORREF GetDefaultTextShadowColor();
    static void SetDefaultTextDrawFormat(UINT format);
    static UINT GetDefaultTextDrawFormat();
    static void SetDefaultTextDrawBlank(const CRect& blank);
    static CRect GetDefaultTextDrawBlank();

    // ---- input (CItemInput.cpp) -------------------------------------------
    CMouseState GetNowCMouseState() const;
    // The last left-button press, in this item's coordinates.
    CPoint GetLastLButtonDownPoint() const;
    void SetLButtonDownMouseCapture(bool capture) { SetFlag(FLAG_LBUTTON_CAPTURE, capture); }
    bool IsButtonDownMouseCapture() const { return HasFlag(FLAG_LBUTTON_CAPTURE); }

    // A popup menu at a point relative to this item (null: at the cursor),
    // shown by the host window (CItemsWnd::ShowPopupMenu); (UINT)-1 without
    // a window or when the menu cannot be loaded or found.
    UINT ShowPopupMenu(UINT nIDResource, UINT nSubMenu, CPoint* pt = nullptr, CCmdTarget* pTarget = nullptr,
                       bool bUpdate = false, UINT nFlags = TPM_RIGHTBUTTON, HWND hOwner = nullptr);
    // ptOffset relative to this item, unless left at the cursor's value.
    UINT ShowPopupMenu(const CPopupMenuInfo& info);

    // ---- drawing (CItemDrawing.cpp) ---------------------------------------
    void UpdateItem(bool immediate);
    // Invalidates an area in this item's coordinates, clipped by the ancestors.
    void UpdateItemRect(const CRect& rect, bool immediate) const;
    // The visible part of the item, in base coordinates.
    bool GetValidateRect(CRect& rect) const;
    void UpdateItemAllPopupChildItem();

    // ---- drag and drop (CItemDragDrop.cpp) ---------------------------------
    // A drop target receives the drag events of the window's drop target.
    void SetDropTarget(bool dropTarget);
    bool IsDropTarget() const { return HasFlag(FLAG_DROP_TARGET); }
    // The item also hears the drag events of its descendants that are drop targets.
    void SetReceiveChildDragDropEvent(bool receive);
    bool IsReceiveChildDragDropEvent() const { return HasFlag(FLAG_RECEIVE_CHILD_DRAG); }
    // Starts an OLE drag of this item: OnDragDrop(param, ...) with an empty
    // data source and the default drop source. With `post` the drag starts
    // once the current input handling has returned (needs a created item);
    // without, at once.
    void DoDragDrop(int param, bool post);
    // The id of the message DoDragDrop hands to OnNotifyMessage.
    static int GetMsgID_DragStart();
    // Drag properties of the item's CIIDrag (made on first use): a press in
    // the area that moves beyond the threshold starts DoDragDrop(id, true).
    // Returns the property's id, -1 when none is free.
    int AddDragProp(CRect area, CSize threshold);
    // Nothing happens without a CIIDrag or a property of that id.
    void DeleteDragProp(int id);
    // The drop source of DoDragDrop: the drag is cancelled when the
    // application's top-level window is told to cancel its modes.
    class CDefaultOleDropSource;

    // ---- messages (CItemMessages.cpp) --------------------------------------
    // nDelay -1: OnNotifyMessage now; 0: as soon as the window's thread reads
    // its messages; more: after that many milliseconds. Any thread may post
    // (0 or more) while the window's thread creates or destroys the item; a
    // message for an item that is gone is dropped.
    void PostMessageW(const CItemsMsg& msg, int nDelay);
    // OnNotifyMessage now.
    void SendMessageW(const CItemsMsg& msg);
    // Every message queued for this item, in queue-id order.
    void GetItemsMsgQueAll(CItemsMsgQueArray& out) const;
    // Withdraws one queued message of this item.
    void DeleteItemsMsgQue(int queueId) const;
    // Withdraws every queued message of this item with that id.
    void DeleteItemsMsgQueByMsgID(int msgId);
    // UpdateItem(false) later, through the window's queue.
    void PostUpdateItem();
    // The id of the message PostUpdateItem queues.
    static int GetMsgID_UpdateItem();

    // ---- timers (CItemMessages.cpp) ----------------------------------------
    // A timer delivering OnTimer(id) every `elapse` ms while the item is
    // created; the new id, or -1 for an elapse of 0.
    int AddTimer(UINT elapse);
    bool ChangeTimer(UINT elapse, int id);
    bool ReleaseTimer(int id);

    // ---- animation (animation/CItemAnimation.cpp) --------------------------
    // With animation switched off for the item (IsAnimationEnable) a fade or
    // move takes no time: the item shows its end state at once.
    // A fade of the item's own colour depth from depthFrom to depthTo (the
    // end depth first); a fade in shows the item, a fade out hides it at the
    // end; the depth the item had is restored at the end.
    void Fade(bool in, int time, int depthTo, int depthFrom, double ease);
    // From 0 to the depth the item has (its own, else its parent's).
    void FadeIn(int time);
    // To 0; with onlyIfVisible, nothing for an item that is not visible or
    // already fading out (IsVisibleRegard).
    void FadeOut(int time, bool onlyIfVisible);
    // Ends a running fade where it is (OnFade...End(true)).
    void FadeStop();
    bool IsFadingIn() const;
    bool IsFadingOut() const;
    // Carries the rectangle to `rect` (or through `rects`) in `time` ms;
    // no time when moving is switched off (IsMoveEnable).
    void Move(int time, const CRect& rect, double ease);
    void Move(int time, const CArray<CRect, CRect>& rects, double ease);
    // Ends a running move where it is (OnMoveEnd(true)).
    void MoveStop();
    bool IsMoving() const;

    // ---- stacking (CItemStacking.cpp) -------------------------------------
    enumZORDERLEVEL GetZOrderLevel() const {
        return static_cast<enumZORDERLEVEL>((m_flags & FLAG_ZORDER_MASK) >> FLAG_ZORDER_SHIFT);
    }
    void SetZOrderLevel(enumZORDERLEVEL level, bool top);
    void SetPopup(bool popup);
    bool IsPopup() const { return GetZOrderLevel() == ZORDERLEVEL_POPUP; }
    // Moves the item by a signed number of places among its siblings of the
    // same level; a popup moves as far in the window's popup list, and its
    // popup descendants stay above it. Invalidates nothing.
    void SetZOrder(int delta);
    void SetZOrderTop() { SetZOrder(32767); }
    void SetZOrderBottom() { SetZOrder(-32768); }
    // Runs a message loop in which this item, made the top popup, alone
    // takes the mouse; the other windows of the thread are disabled. Ends
    // with EndModalItem (its value), the item's destruction, or a quit,
    // close or destruction of the item's own window chain, or the deletion
    // of its window (2). -1 at once when already running, not created (or
    // on a window without a native window), or called during the window's
    // paint (an OnDraw): a run there would keep the paint from ending.
    int DoModalItem();
    void EndModalItem(int result);

    // ---- diagnostics (CItemDiagnostics.cpp) -----------------------------------
    // The subtree, one line per item, children indented under their parent
    // (the lowest first): class name, name, serial, rectangle, the flags that
    // differ from a plain visible item, and the modules.
    std::string GetTreeDump() const;

    // ---- the seam with the host window ---------------------------------------
    // The handlers the window routes input, drawing and drags to (base
    // coordinates for drags; the point relative to the item for the mouse).
    // Only CItemsWnd can make the badge: to everyone else they are private.
    using CWindowBadge = CItemsBadge<CItemsWnd>;
    void OnBaseLButtonDown(CWindowBadge, UINT nFlags, CPoint point) { OnBaseLButtonDown(nFlags, point); }
    void OnBaseLButtonUp(CWindowBadge, UINT nFlags, CPoint point) { OnBaseLButtonUp(nFlags, point); }
    void OnBaseLButtonDblClk(CWindowBadge, UINT nFlags, CPoint point) { OnBaseLButtonDblClk(nFlags, point); }
    void OnBaseRButtonDown(CWindowBadge, UINT nFlags, CPoint point) { OnBaseRButtonDown(nFlags, point); }
    void OnBaseRButtonUp(CWindowBadge, UINT nFlags, CPoint point) { OnBaseRButtonUp(nFlags, point); }
    void OnBaseMouseMove(CWindowBadge, UINT nFlags, CPoint point, CItem* captured) {
        OnBaseMouseMove(nFlags, point, captured);
    }
    bool OnBaseMouseWheel(CWindowBadge, UINT nFlags, short delta, CPoint point) {
        return OnBaseMouseWheel(nFlags, delta, point);
    }
    bool NotifyKeyDown(CWindowBadge, UINT nChar, UINT nRepCnt, UINT nFlags) {
        return NotifyKeyDown(nChar, nRepCnt, nFlags);
    }
    void MarkBeenUnderMouse(CWindowBadge) { SetFlag(FLAG_BEEN_UNDER_MOUSE, true); }
    // An own-colours module is being attached: until one is, the item's
    // colours are looked up on its ancestors only (each paint asks).
    void MarkFontColorModule(CItemsBadge<CIIFontColor>) {
        SetFlag(FLAG_FONT_COLOR_MODULE, true);
        NoteInheritedDrawChange();
    }
    // An own-colours module changed its colours.
    static void NoteFontColorChanged(CItemsBadge<CIIFontColor>) { NoteInheritedDrawChange(); }
    void OnBaseDraw(CWindowBadge, const CRect& itemRect, const CRect& clip) { OnBaseDraw(itemRect, clip); }
    DWORD OnBaseDragEnter(CWindowBadge, COleDataObject* data, DWORD keyState, const CPoint& point) {
        return OnBaseDragEnter(data, keyState, point);
    }
    DWORD OnBaseDragOver(CWindowBadge, COleDataObject* data, DWORD keyState, const CPoint& point) {
        return OnBaseDragOver(data, keyState, point);
    }
    int OnBaseDrop(CWindowBadge, COleDataObject* data, DWORD dropEffect, const CPoint& point) {
        return OnBaseDrop(data, dropEffect, point);
    }
    void OnBaseDragLeave(CWindowBadge) { OnBaseDragLeave(); }
    void OnBaseDragMove(CWindowBadge, COleDataObject* data, DWORD keyState, const CPoint& point) {
        OnBaseDragMove(data, keyState, point);
    }
    void OnBaseDragPeriodic(CWindowBadge, COleDataObject* data) { OnBaseDragPeriodic(data); }
    // The window is being deleted: the watches of its items end, and each item
    // becomes uncreated.
    static void OnItemsWndDeleted(CWindowBadge, const CItemsWnd* itemsWnd) {
        CLifeWatch::OnItemsWndDeleted(itemsWnd);
    }
    void LeaveDeletedWindow(CWindowBadge) { LeaveDeletedWindow(); }

    // What the visible-part walk found for the items of one path down from
    // the base item, by depth; each window keeps one. An item with an entry
    // ends the climb of every item below it, so items created one below the
    // other (a deep chain, a list's elements) climb one level each. An
    // item's entry and those below it go when its rectangle, level or parent
    // changes or it leaves the window (CItemDrawing.cpp).
    class CVisiblePartCache {
    public:
        struct CEntry {
            const CItem* item;
            WORD serial;
            long long originX, originY;  // where the item's (0, 0) lies in base coordinates
            long long positionX,
                positionY;  // the positions summed up to the base item, as popups place themselves
            CRect clip;     // the part of the item not cut off above it
        };
        const CEntry* Find(const CItem* item) const;
        void Forget(const CItem* item);

    private:
        friend class CItem;
        std::vector<CEntry> m_path;  // m_path[d] is at depth d
    };

private:
    // The key to the operations of the window that items alone call.
    static CItemsBadge<CItem> Badge() { return {}; }

    // Bits of the flag word.
    enum : DWORD {
        FLAG_VISIBLE = 1u << 0,
        FLAG_DRAWN = 1u << 1,
        FLAG_ENABLED = 1u << 2,
        FLAG_ENABLED_INHERIT = 1u << 3,
        FLAG_FOCUS_RIGHT = 1u << 4,
        FLAG_ACCEPT_MOUSE_SHIFT = 5,
        FLAG_ACCEPT_MOUSE_MASK = 3u << FLAG_ACCEPT_MOUSE_SHIFT,
        FLAG_NOTIFY_PARENT_RECT = 1u << 7,
        FLAG_DEFAULT_DRAW = 1u << 8,
        FLAG_HAS_POPUP_CHILD = 1u << 9,
        FLAG_DROP_TARGET = 1u << 10,
        FLAG_RECEIVE_CHILD_DRAG = 1u << 11,
        FLAG_ZORDER_SHIFT = 12,
        FLAG_ZORDER_MASK = 3u << FLAG_ZORDER_SHIFT,
        FLAG_USER_EVENTING = 1u << 14,
        FLAG_CREATED_EXCEPT_DESTROY = 1u << 15,
        FLAG_ALWAYS_TRANSPARENT = 1u << 16,
        FLAG_LBUTTON_CAPTURE = 1u << 17,
        FLAG_MOVE_ENABLE = 1u << 18,
        FLAG_HOTOUT_EXIST = 1u << 19,
        FLAG_BEEN_UNDER_MOUSE = 1u << 20,
        FLAG_ANIMATION_OWN = 1u << 21,
        FLAG_ANIMATION_ENABLE = 1u << 22,
        FLAG_FONT_COLOR_MODULE = 1u << 23,  // a CIIFontColor was attached at some time
        FLAG_COLOR_DEPTH_OWN = 1u << 24,    // the side block holds a colour depth of the item's own
        FLAG_PENDING_CHANGES = 1u << 25,    // the side block counts modules that are a CItemsPendingChange
        FLAG_RECT_HEARERS_KNOWN = 1u << 26, // FLAG_RECT_HEARERS is up to date with the hook modules
        FLAG_RECT_HEARERS = 1u << 27,       // a hook module answers HearsRectChanges
    };

    // Watches one item while code calls out to application code: IsAlive()
    // turns false once the item is deleted, or destroyed when it was created
    // as the watch began (the pair pointer and serial left the registry).
    // Watches of one thread form a chain that ~CItem and the module
    // registry walk; a pass over the hook modules keeps its snapshot here so
    // that a module deleted meanwhile is never called.
    class CLifeWatch {
    public:
        explicit CLifeWatch(const CItem* item, CItemHookModule** pass = nullptr, int passCount = 0);
        CLifeWatch(const CLifeWatch&) = delete;
        CLifeWatch& operator=(const CLifeWatch&) = delete;
        ~CLifeWatch();

        bool IsAlive() const;
        bool IsDeleted() const { return m_deleted; }

        static void OnItemDeleted(const CItem* item);
        // The window went: its items are uncreated, so none it watched lives.
        static void OnItemsWndDeleted(const CItemsWnd* itemsWnd);
        static void OnHookModuleReleased(const CItem* item, const CItemHookModule* module);

    private:
        // The pointers first, the small fields packed after them: the paint
        // walk keeps a watch in each level's frame.
        const CItem* m_item;
        CItemsWnd* m_itemsWnd;
        CItemHookModule** m_pass;
        CLifeWatch* m_outer;
        int m_passCount;
        // The window's count of released items when the item was last seen
        // registered; meaningful while m_seenRegistered.
        mutable DWORD m_seenAtRelease = 0;
        WORD m_serial;
        bool m_deleted = false;
        mutable bool m_seenRegistered = false;
        bool m_windowGone = false;

        static thread_local CLifeWatch* s_innermost;
    };

    // A child noted with its serial before application code runs.
    struct CChildRef {
        CItem* item;
        WORD serial;
    };

    // The one loop over the hook modules, the newest first: fn(module) is
    // called on each module present when the pass began that is still
    // present; fn returns false to stop. Returns whether the item is alive.
    template <class Fn>
    bool ForEachHookModule(Fn&& fn);
    // Forwards an event with its arguments to every hook module.
    template <class... Params, class... Args>
    bool CallHookModules(void (CItemInterface::*event)(Params...), Args&&... args) {
        if (m_hookModules.empty()) return true;  // most items: no pass to set up
        return ForEachHookModule([&](CItemHookModule* module) {
            (module->*event)(args...);
            return true;
        });
    }
    // CallHookModules for the rectangle notifications, which skips the pass
    // when no hook module hears them.
    template <class... Params, class... Args>
    bool CallRectHookModules(void (CItemInterface::*event)(Params...), Args&&... args) {
        if (!HasRectHearingHookModules()) return true;
        return CallHookModules(event, args...);
    }
    bool HasRectHearingHookModules();
    // The modules, then the item's own virtual operation; false when the item
    // died on the way.
    template <class... Params, class... Args>
    bool CallModulesThenItem(void (CItemInterface::*event)(Params...), Args&&... args) {
        CLifeWatch watch(this);
        if (!CallHookModules(event, args...)) return false;
        (this->*event)(args...);
        return watch.IsAlive();
    }
    // The one loop over children that calls out: each child present when the
    // loop began that is still alive and still a child of this item, the
    // topmost first or the lowest first; fn may return false to stop.
    // Returns whether this item is alive.
    template <class Fn>
    bool ForEachChild(bool topmostFirst, Fn&& fn);
    bool IsLiveChild(const CChildRef& child) const;

    bool HasFlag(DWORD flag) const { return (m_flags & flag) != 0; }
    // Whether a module of the item is a CItemsPendingChange: most items have none.
    bool HasPendingChangeModules() const { return HasFlag(FLAG_PENDING_CHANGES); }
    void SetFlag(DWORD flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

    // Module registry, called by the module base classes.
    void RegistHookModule(CItemHookModule* module);
    void ReleaseHookModule(CItemHookModule* module);
    void MoveHookModule(CItemHookModule* module, bool toFirst);
    void RegistAttachModule(CItemsAttachModule* module);
    void ReleaseAttachModule(CItemsAttachModule* module);
    template <class ARRAY>
    static void* FindModuleOfType(const ARRAY& modules, const std::type_info& type);
    // The same type also when the type_info objects differ (a module
    // class compiled into two shared libraries). Names that differ in
    // their first two characters are other types at once.
    static bool IsModuleOfType(const std::type_info& moduleType, const std::type_info& type) {
        if (&moduleType == &type) return true;
        const char* const name = moduleType.name();
        const char* const wanted = type.name();
        if (name[0] != wanted[0] || (name[0] && name[1] != wanted[1])) return false;
        return moduleType == type;
    }
    // Visits the modules that carry out a change over time (CItemsPendingChange),
    // the newest first: the hook modules, then the attach modules, as `which`
    // selects. fn returns true to stop; the result tells whether it stopped.
    enum { PENDING_IN_HOOKS = 1, PENDING_IN_ATTACHES = 2 };
    template <class Fn>
    bool TellPendingChanges(Fn&& fn, int which = PENDING_IN_HOOKS | PENDING_IN_ATTACHES) const;
    template <class X>
    X* TakeAttachModule() {
        X* module = FindAttachModule<X>();
        return module ? module : new X(this);
    }
    template <class X>
    X* TakeHookModule() {
        X* module = FindHookModule<X>();
        return module ? module : new X(this);
    }

    // Lifecycle helpers (CItem.cpp).
    bool IsAcceptableNewChild(const CItem* child) const;
    // A new child joins this item and its window: parent, window, depth, the
    // inherited flags and an empty rectangle.
    void TakeAsNewChild(CItem* child);
    // Each live child of the block (with the serial it had when it was
    // taken): this item's OnRegistedChildItem, then the child's OnCreateEnd.
    void NotifyChildrenCreated(const CItemPtrArray& block, const std::vector<WORD>& serials);
    void InsertChildTable(const CItemPtrArray& block, bool top);
    void InsertChildTable(CItem* item, bool top);
    void RemoveChild(CItem* child);
    // The children, lowest first, as every reader sees them. A child removed
    // from below the top leaves a hole in the slots, closed on the next read:
    // removing many children in a row (the front half of a list) costs each
    // one step, not a shift of the rest. Each child knows its slot.
    const CItemPtrArray& Children() const {
        if (!m_side) return NoChildren();
        if (m_side->m_childHoles) CloseChildHoles();
        return m_side->m_childSlots;
    }
    void CloseChildHoles() const;
    void NumberChildSlots(INT_PTR from) const;
    void NotifyCreateEnd();
    void TearDown();
    // The levels below this item in its subtree (0 for a leaf).
    int GetSubtreeHeight() const;
    void SetSubtreeDepth(int depth);
    // The window is being deleted: the item becomes uncreated at once, with
    // no parent and no children (its window's registry holds them all).
    void LeaveDeletedWindow();
    void RefreshPopupChildFlag();
    void RefreshPopupChildFlagOfAncestors();
    void RefreshPopupChildFlagFromChildren();
    void RefreshPopupChildFlagFromPopups();
    // The only writes of m_itemsWnd, and its read on a posting thread.
    void SetItemsWnd(CItemsWnd* itemsWnd);
    CItemsWnd* GetItemsWndForPost();

    // Property helpers (CItemProperties.cpp).
    bool IsVisibleRegardAsModules() const;
    bool Update_PropertiesVisibleInherit(bool parentDrawn);
    bool Update_PropertiesEnabledInherit(bool parentEnabled);
    void ReleaseCaptureOfSubtree();
    void RequestMouseRecheck() const;

    // Text helpers (CItemText.cpp).
    template <class Change>
    void ChangeOwnFont(Change&& change);
    void NotifyTextChanged(bool colourChanged);
    void UpdateInheritingPopups(bool colourChanged);
    bool HasOwnFont() const;
    bool HasOwnFontColor() const;

    // Input handlers, called by the host window (CItemInput.cpp).
    // Runs body(watch) with the user-eventing flag set; returns body's result.
    template <class Body>
    bool RunAsUserEvent(Body&& body);
    bool SendMouseButtonEvent(enumMOUSEEVENT event);
    void OnBaseLButtonDown(UINT nFlags, CPoint point);
    void OnBaseLButtonUp(UINT nFlags, CPoint point);
    void OnBaseLButtonDblClk(UINT nFlags, CPoint point);
    void OnBaseRButtonDown(UINT nFlags, CPoint point);
    void OnBaseRButtonUp(UINT nFlags, CPoint point);
    void OnBaseMouseMove(UINT nFlags, CPoint point, CItem* captured);
    bool OnBaseMouseWheel(UINT nFlags, short delta, CPoint point);
    bool NotifyKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    bool OnBaseKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    bool NotifyParentOfKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    bool OnBaseChildKeyDownNotify(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnBaseSetFocus();
    void OnBaseKillFocus();
    void MoveFocusOnButtonDown();
    bool IsKeyRoutedToChild() const;

    // Drag events, called by the host window's drop target on the drop-target
    // item under the point, in base coordinates (CItemDragDrop.cpp).
    DWORD OnBaseDragEnter(COleDataObject* data, DWORD keyState, const CPoint& point);
    DWORD OnBaseDragOver(COleDataObject* data, DWORD keyState, const CPoint& point);
    int OnBaseDrop(COleDataObject* data, DWORD dropEffect, const CPoint& point);
    void OnBaseDragLeave();
    void OnBaseDragMove(COleDataObject* data, DWORD keyState, const CPoint& point);
    void OnBaseDragPeriodic(COleDataObject* data);
    // Calls event(receiver, point relative to it) for the item and each
    // ancestor that receives its children's drag events, farthest first.
    template <class Event>
    void DispatchDragEvent(const CPoint& basePoint, Event&& event);
    // The drag-start message of DoDragDrop: runs OnDragDrop with the default
    // drop source.
    void StartDragFromMessage(const CItemsMsg& msg);

    // What an item being drawn inherits: the colour depth and the text
    // colour, worked out from its parent's as the walk goes down (an item
    // of a deep chain climbs to no ancestor for them). The innermost one on
    // the thread answers GetColorDepth and GetTextColor of its item while
    // nothing that items inherit changed since it was made.
    class CDrawState {
    public:
        explicit CDrawState(const CItem* item);
        CDrawState(const CDrawState&) = delete;
        CDrawState& operator=(const CDrawState&) = delete;
        ~CDrawState();

        // The state of the item being drawn, while still true; else null.
        static const CDrawState* Of(const CItem* item);
        // Something items inherit changed: every state made before is stale.
        static void NoteChange();
        bool IsFresh() const;

        int GetColorDepth() const { return m_colorDepth; }
        COLORREF GetTextColor() const { return m_textColor; }

    private:
        const CItem* m_item;
        const CDrawState* m_outer;  // the innermost state before this one
        unsigned m_changes;         // the thread's count of changes when made
        int m_colorDepth;
        COLORREF m_textColor;

        static thread_local const CDrawState* s_innermost;
        static thread_local unsigned s_changes;
    };
    static void NoteInheritedDrawChange() { CDrawState::NoteChange(); }
    int GetColorDepthByClimbing() const;

    // Drawing, called by the host window (CItemDrawing.cpp) on items in
    // its registry only. The walk recurses once per level through
    // DrawAsChild and DrawChildren, so both keep small frames: a chain as
    // deep as allowed must fit the smallest stack of an interface thread.
    void OnBaseDraw(const CRect& itemRect, const CRect& clip);
    // The item, its children and what it draws after them.
    void DrawWithChildren(const CRect& itemRect, const CRect& clip);
    // Draws this child of an item drawn at `parentRect` where it meets the
    // parent's clip, unless hidden or a popup.
    void DrawAsChild(const CRect& parentRect, const CRect& parentClip);
    // The visible non-popup children that meet the clip, lowest first; false
    // when this item died on the way (`watch` watches it).
    bool DrawChildren(const CRect& itemRect, const CRect& clip, const CLifeWatch& watch);
    // The rest of a drawing walk once a child's drawing changed the table:
    // each child of the walk's build from entry `from` on, checked in full.
    bool DrawChildrenLeft(const CRect& itemRect, const CRect& clip, unsigned builds, size_t from);
    // Notes the children meeting the clip on the thread's store of drawn
    // children, after the entries of the walks under way.
    void NoteChildrenToDraw(const CRect& itemRect, const CRect& clip);
    bool GetVisiblePart(CRect& rect) const;
    // The item's entry in its window's visible-part cache, made on the way
    // for it and the ancestors that have none; null for an item outside a
    // tree below its window's base item.
    const CVisiblePartCache::CEntry* GetVisiblePartEntry() const;
    bool GetVisiblePartByClimbing(CRect& rect) const;
    // Its entry and those below it are no longer true.
    void ForgetVisiblePart() const;
    // SetRect; with `batchArea` a child that is no popup adds the area it
    // left and entered to *batchArea instead of invalidating it, and leaves
    // the mouse recheck to the batch.
    void SetRectInBatch(const CRect& rect, CRect* batchArea);
    // SetRect's first steps: the rectangle within the coordinate range and
    // the size limits (the minimum given back), the running changes told.
    CRect PrepareRect(const CRect& requested, CSize& minimum);
    // A child's new rectangle, with the invalidation of its old and new
    // place and its entry in the parent's table.
    void AssignChildRect(const CRect& rect);
    // A child's new rectangle, its old and new place added to `area` (in the
    // parent's coordinates) for one invalidation later, and its entry in the
    // parent's table.
    void AssignChildRectInArea(const CRect& rect, CRect& area);
    void AssignRect(const CRect& rect) {
        m_rect = rect;
        ForgetVisiblePart();
    }

    std::string GetTreeDumpLine() const;
    void TraceDraw(const CRect& itemRect, const CRect& clip, bool ownSurface) const;

    // The children's rectangles for FindChildAtPoint and for drawing, lowest
    // child first; rebuilt after a child is added, removed, restacked or
    // moved. While m_valid, entry i is the child in slot i of the children
    // array (which then has no holes): the table keeps no pointers of its own.
    struct CChildHitTable {
        std::vector<CRect> m_rects;
        std::vector<unsigned char> m_asksChild;  // the class has its own hit test
        bool m_anyAsksChild = false;
        bool m_valid = false;
        unsigned m_builds = 0;  // tells a walk over the table that it was rebuilt meanwhile
        unsigned m_moves = 0;   // tells a walk that a rectangle in it changed meanwhile
        // While a drawing walk over the children is under way, the entries
        // of the build it began on, kept when the children change under it.
        unsigned m_drawsUnderWay = 0;
        std::vector<CChildRef> m_childrenAsDrawBegan;
        unsigned m_childrenAsDrawBeganBuild = 0;
        bool m_childrenAsDrawBeganKept = false;
        // The entries ordered along one axis by where their rectangles start
        // on it (the tops, or the lefts of children laid side by side), and
        // the longest extent on that axis: the entries that can meet a span
        // of the axis are one run of the order. Made on first use and
        // repaired after moves, so that a lookup, a paint or a band among
        // many children costs what the children near it cost.
        struct COrderEntry {
            int start;  // of the entry's rectangle on the axis
            unsigned entry;
        };
        // Empty while the entries themselves stand in that order (a list's
        // elements, laid out in turn): entry k is then place k.
        std::vector<COrderEntry> m_order;
        bool m_orderIsEntries = false;
        // Where each stretch of `m_bucketWidth` starts (from the least)
        // begins in the order: a search lands in its stretch at once.
        std::vector<unsigned> m_bucketFirst;
        long long m_bucketWidth = 1;
        int m_longest = 0;
        bool m_orderByTop = true;
        bool m_orderValid = false;

        size_t OrderSize() const { return m_rects.size(); }
        long long StartAt(size_t place) const;
        unsigned EntryAt(size_t place) const {
            return m_orderIsEntries ? static_cast<unsigned>(place) : m_order[place].entry;
        }
        // Whether the entries' starts already rise (or stay) from entry to entry.
        bool AreEntriesInOrder() const;
        // Takes the starts from the rectangles and sorts by (start, entry).
        void SortOrder();
        // Fills m_bucketFirst from the order.
        void IndexBuckets();
        // The first place in the order whose start is `value` or more.
        size_t FirstStartingFrom(long long value) const;
        // The places [first, last) in the order whose rectangles may meet
        // [low, high) on its axis.
        std::pair<size_t, size_t> RunMeeting(long long low, long long high) const;
    };
    const CChildHitTable& GetChildHitTable() const {
        // Inline while the table stands, as it does for nearly every lookup.
        const CChildHitTable* const table = m_side ? m_side->m_childHitTable.get() : nullptr;
        return table && table->m_valid ? *table : BuildChildHitTable();
    }
    const CChildHitTable& BuildChildHitTable() const;
    // The child of a valid table's entry.
    CItem* GetChildOfEntry(size_t entry) const { return m_side->m_childSlots.GetAt(static_cast<INT_PTR>(entry)); }
    // Called before the children array changes: a drawing walk over it
    // that is under way keeps the entries it began on.
    void KeepChildrenForDrawUnderWay() const;
    void InvalidateChildHitTable() const {
        if (!m_side) return;
        if (m_side->m_childHitTable) m_side->m_childHitTable->m_valid = false;
        m_side->m_childWantsParentRect = kChildWantsParentRectUnknown;
    }
    // Whether a child hears this item's rectangle changes: counted again
    // after the children or their wishes changed, so that moving an item
    // with many children (a scrolled map) does not walk them all.
    bool HasChildNotifiedOfParentRect() const;
    static constexpr signed char kChildWantsParentRectUnknown = -1;
    // A child's new rectangle, written into the table at the child's slot:
    // moving any child, in any order, keeps the table.
    void NoteChildRectChanged(const CItem* child) const;
    // The table (which must be valid) with its order made.
    const CChildHitTable& GetOrderedChildTable() const;
    static constexpr size_t kNoChild = static_cast<size_t>(-1);
    // The topmost entry below `below` whose rectangle holds the point, or
    // kNoChild; the table must be valid.
    size_t FindChildHitBelow(const CPoint& point, size_t below) const;
    // Appends the entries whose rectangles meet the rectangle (neither
    // empty), lowest first; the table must be valid.
    void FindChildEntriesInRect(const CRect& rect, std::vector<unsigned>& entries) const;
    // FindChildAtPoint's walk over the children array itself, below `below`,
    // for when application code changed the table under the walk.
    template <class Visit>
    CItem* FindChildInArrayBelow(const CPoint& point, size_t below, Visit& visit) const;

    // The members most items leave empty, in a block made when the first of
    // them is set: a leaf, of which a list makes one per element, carries a
    // pointer for them all.
    struct CSideBlock {
        mutable CItemPtrArray m_childSlots;  // read through Children()
        CString m_name;
        std::vector<CItemsAttachModule*> m_attachModules;
        std::unique_ptr<CChildHitTable> m_childHitTable;
        short m_colorDepth = -1;
        signed char m_childWantsParentRect = kChildWantsParentRectUnknown;  // 0, 1 or unknown
        bool m_childHoles = false;  // m_childSlots holds nulls (see Children)
        unsigned m_pendingChangeModules = 0;  // its modules that are a CItemsPendingChange
    };
    CSideBlock& Side() const {
        if (!m_side) m_side = std::make_unique<CSideBlock>();
        return *m_side;
    }
    INT_PTR GetChildSlotCount() const { return m_side ? m_side->m_childSlots.GetSize() : 0; }
    const std::vector<CItemsAttachModule*>& GetAttachModules() const {
        return m_side ? m_side->m_attachModules : NoAttachModules();
    }
    static const CItemPtrArray& NoChildren();
    static const CString& NoName();
    static const std::vector<CItemsAttachModule*>& NoAttachModules();

    // The hook modules, oldest first. The first few are held in the item
    // itself, in the room of a vector's three words: a list's element, which
    // carries three, allocates nothing for them. More move to an array on
    // the heap; the last word then holds OnHeapMark(), which no module's address
    // is, and the first two the array and its size and capacity.
    class CHookModuleList {
    public:
        using value_type = CItemHookModule*;
        using const_iterator = CItemHookModule* const*;
        using const_reverse_iterator = std::reverse_iterator<const_iterator>;

        CHookModuleList() = default;
        CHookModuleList(const CHookModuleList&) = delete;
        CHookModuleList& operator=(const CHookModuleList&) = delete;
        ~CHookModuleList() {
            if (IsOnHeap()) FreeArray(HeapArray(), HeapCapacity());
        }

        bool empty() const { return m_slots[0] == nullptr; }
        size_t size() const;
        const_iterator begin() const { return IsOnHeap() ? HeapArray() : m_slots; }
        const_iterator end() const { return begin() + size(); }
        const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
        const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
        CItemHookModule* operator[](size_t at) const { return begin()[at]; }
        CItemHookModule* back() const { return end()[-1]; }

        void push_back(CItemHookModule* module) { InsertAt(size(), module); }
        void push_front(CItemHookModule* module) { InsertAt(0, module); }
        // Removes the newest entry of the module; false when it has none.
        bool Remove(const CItemHookModule* module);

    private:
        static constexpr size_t kInline = 3;
        // In the last word while the modules live on the heap.
        static CItemHookModule* OnHeapMark() { return reinterpret_cast<CItemHookModule*>(std::uintptr_t{1}); }

        bool IsOnHeap() const { return m_slots[kInline - 1] == OnHeapMark(); }
        CItemHookModule** HeapArray() const { return reinterpret_cast<CItemHookModule**>(m_slots[0]); }
        std::uint32_t HeapSize() const { return static_cast<std::uint32_t>(HeapWord()); }
        std::uint32_t HeapCapacity() const { return static_cast<std::uint32_t>(HeapWord() >> 32); }
        std::uint64_t HeapWord() const { return reinterpret_cast<std::uintptr_t>(m_slots[1]); }
        void SetHeap(CItemHookModule** array, std::uint64_t size, std::uint64_t capacity);
        // Arrays of the block pool, as the item's own block: four modules take 32 bytes.
        static CItemHookModule** NewArray(size_t capacity) {
            return static_cast<CItemHookModule**>(CItemsBlockPool::Allocate(capacity * sizeof(CItemHookModule*)));
        }
        static void FreeArray(CItemHookModule** array, size_t capacity) {
            CItemsBlockPool::Release(array, capacity * sizeof(CItemHookModule*));
        }
        void InsertAt(size_t at, CItemHookModule* module);
        // Back into the item once the modules fit again.
        void MoveInline();

        CItemHookModule* m_slots[kInline] = {};
    };
    static_assert(sizeof(void*) == 8, "the heap form keeps size and capacity in one pointer's room");

    // Every item has these; the members are ordered to leave no padding,
    // and what the hit test reads of each item it passes (flags, rectangle,
    // modules) lies together.
    WORD m_serial;
    unsigned short m_depth = 0;  // below the base item, at most kMaxDepth
    DWORD m_flags;
    CRect m_rect{0, 0, 0, 0};
    mutable std::unique_ptr<CSideBlock> m_side;
    CHookModuleList m_hookModules;
    CItemsWnd* m_itemsWnd = nullptr;
    CItem* m_parent = nullptr;
    mutable unsigned m_slotInParent = 0;  // the index in the parent's m_childSlots
    // The rest is padding that a derived class's first small member fills
    // (a list's row keeps its number there): keep it free.
};

// The thread of the item's window, for ITEMS_CHECK_UI_THREAD; 0 while the
// item is in no window.
DWORD ItemsUiThreadOf(const CItem* item);
// How the trace names an item: class, name and serial ("CItemButton "ok" #12").
std::string ItemsTraceName(const CItem* item);
std::string ItemsRectText(const CRect& rect);
// Prints the item's tree dump to stderr; for a debugger (call ItemsDumpTree(item)).
void ItemsDumpTree(const CItem* item);

template <class Visit>
CItem* CItem::FindChildInArrayBelow(const CPoint& point, size_t below, Visit& visit) const {
    for (INT_PTR at = std::min<INT_PTR>(static_cast<INT_PTR>(below), Children().GetSize()) - 1; at >= 0;
         --at) {
        CItem* const child = Children().GetAt(at);
        if (!child->OnCheckEffectiveMousePoint(point)) continue;
        if (CItem* found = visit(child)) return found;
    }
    return nullptr;
}

template <class Visit>
CItem* CItem::FindChildAtPoint(const CPoint& point, Visit&& visit) const {
    // Most items the walk reaches are leaves without a side block.
    if (!m_side || Children().GetSize() == 0) return nullptr;
    const CChildHitTable& table = GetChildHitTable();
    const unsigned builds = table.m_builds;
    // A hit test answered by application code may have changed the
    // children: the rest of the walk then asks the children array itself.
    const auto tableStands = [&] { return table.m_valid && table.m_builds == builds; };
    if (!table.m_anyAsksChild) {
        for (size_t at = FindChildHitBelow(point, table.m_rects.size()); at != kNoChild;
             at = FindChildHitBelow(point, at)) {
            if (CItem* found = visit(GetChildOfEntry(at))) return found;
            if (!tableStands()) return FindChildInArrayBelow(point, at, visit);
        }
        return nullptr;
    }
    for (size_t i = table.m_rects.size(); i-- > 0;) {
        if (!tableStands()) return FindChildInArrayBelow(point, i + 1, visit);
        CItem* const child = GetChildOfEntry(i);
        if (table.m_asksChild[i]) {
            if (!child->OnCheckEffectiveMousePoint(point)) continue;
        } else {
            const CRect& rect = table.m_rects[i];
            if (point.x < rect.left || point.x >= rect.right || point.y < rect.top || point.y >= rect.bottom)
                continue;
        }
        if (CItem* found = visit(child)) return found;
    }
    return nullptr;
}

class CItem::CChildRectBatch {
public:
    explicit CChildRectBatch(CItem* parent);
    CChildRectBatch(const CChildRectBatch&) = delete;
    CChildRectBatch& operator=(const CChildRectBatch&) = delete;
    ~CChildRectBatch();

    void SetRect(CItem* child, const CRect& rect);

private:
    CItem* m_parent;
    std::unique_ptr<CLifeWatch> m_parentWatch;  // a handler may delete the parent
    CRect m_area;                               // in the parent's coordinates
    bool m_joined = false;                      // a child was set in the batch
};

template <class ARRAY>
void* CItem::FindModuleOfType(const ARRAY& modules, const std::type_info& type) {
    for (auto i = modules.rbegin(); i != modules.rend(); ++i) {
        auto* module = *i;
        if (IsModuleOfType(typeid(*module), type)) return module;
    }
    return nullptr;
}

template <class Fn>
bool CItem::TellPendingChanges(Fn&& fn, int which) const {
    if (!HasPendingChangeModules()) return false;
    auto tell = [&](const auto& modules) {
        for (auto i = modules.rbegin(); i != modules.rend(); ++i) {
            CItemsPendingChange* change = (*i)->AsPendingChange();
            if (change && fn(change)) return true;
        }
        return false;
    };
    if ((which & PENDING_IN_HOOKS) && tell(m_hookModules)) return true;
    return (which & PENDING_IN_ATTACHES) && tell(GetAttachModules());
}

template <class Fn>
bool CItem::ForEachHookModule(Fn&& fn) {
    const int count = static_cast<int>(m_hookModules.size());
    if (count == 0) return true;
    // The snapshot keeps the order of the pass; the watch nulls the entry of
    // a module that is deleted meanwhile.
    constexpr int inlineCount = 8;
    CItemHookModule* inlinePass[inlineCount];
    std::unique_ptr<CItemHookModule*[]> heapPass;
    CItemHookModule** pass = inlinePass;
    if (count > inlineCount) {
        heapPass = std::make_unique<CItemHookModule*[]>(count);
        pass = heapPass.get();
    }
    for (int i = 0; i < count; ++i) pass[i] = m_hookModules[static_cast<size_t>(i)];
    CLifeWatch watch(this, pass, count);
    for (int i = count - 1; i >= 0; --i) {
        CItemHookModule* module = pass[i];
        if (!module) continue;
        const bool goOn = fn(module);
        if (!watch.IsAlive()) return false;
        if (!goOn) break;
    }
    return true;
}

template <class Fn>
bool CItem::ForEachChild(bool topmostFirst, Fn&& fn) {
    const CItemPtrArray& current = Children();
    const int count = static_cast<int>(current.GetSize());
    if (count == 0) return true;
    std::unique_ptr<CChildRef[]> children = std::make_unique<CChildRef[]>(count);
    for (int i = 0; i < count; ++i) children[i] = {current.GetAt(i), current.GetAt(i)->m_serial};
    CLifeWatch watch(this);
    for (int n = 0; n < count; ++n) {
        const CChildRef& child = children[topmostFirst ? count - 1 - n : n];
        if (!IsLiveChild(child)) continue;
        bool goOn = true;
        if constexpr (std::is_void_v<decltype(fn(child.item))>)
            fn(child.item);
        else
            goOn = fn(child.item);
        if (!watch.IsAlive()) return false;
        if (!goOn) break;
    }
    return true;
}

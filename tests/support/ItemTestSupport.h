// What the item tests share: a host window with a base item, a log of
// events, hook modules and items that record every event into the log, and
// a peer that drives the internal handlers the way the host window does.
#pragma once

#include "core/CItem.h"
#include "core/ItemsModuleStatics.h"
#include "host/CItemsWnd.h"
#include "messaging/CItemsMsg.h"

#include <HeadlessHarnessGTest.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using CEventLog = std::vector<std::string>;

// Every event of the interface, in slot order: return type, name, parameters
// and the arguments that pass them on.
#define ITEMS_TEST_EVENTS(X)                                                                       \
    X(void, OnCreateEnd, (), ())                                                                   \
    X(void, OnDestroy, (), ())                                                                     \
    X(void, OnRegistedChildItem, (CItem * a), (a))                                                 \
    X(void, OnChangeEnabledInherit, (), ())                                                        \
    X(void, OnChangedPosition, (bool a), (a))                                                      \
    X(void, OnChangedSize, (bool a), (a))                                                          \
    X(void, OnChangedRect, (), ())                                                                 \
    X(void, OnChangedRectFinished, (), ())                                                         \
    X(void, OnChangedParentRect, (bool a), (a))                                                    \
    X(void, OnSetFocus, (), ())                                                                    \
    X(void, OnKillFocus, (), ())                                                                   \
    X(void, OnShowItem, (), ())                                                                    \
    X(void, OnDrawableChanged, (), ())                                                             \
    X(void, OnColorDepthChanged, (int a), (a))                                                     \
    X(void, OnLButtonDown, (UINT a, CPoint b), (a, b))                                             \
    X(void, OnLButtonUp, (UINT a, CPoint b), (a, b))                                               \
    X(void, OnLButtonDblClk, (UINT a, CPoint b), (a, b))                                           \
    X(void, OnRButtonDown, (UINT a, CPoint b), (a, b))                                             \
    X(void, OnRButtonUp, (UINT a, CPoint b), (a, b))                                               \
    X(void, OnMouseMove, (UINT a, CPoint b, CItem * c), (a, b, c))                                 \
    X(void, OnMouseHover, (), ())                                                                  \
    X(void, OnMouseIn, (CPoint a, CItem * b), (a, b))                                              \
    X(void, OnMouseOut, (CItem * a), (a))                                                          \
    X(void, OnTouchIn, (), ())                                                                     \
    X(void, OnTouchOut, (), ())                                                                    \
    X(void, OnMouseButtonEvent, (CItemInterface::enumMOUSEEVENT a), (a))                           \
    X(HICON, OnGetMouseCursor, (), ())                                                             \
    X(void, OnDraw, (CRDib * a, const CRect& b, const CRect& c), (a, b, c))                        \
    X(void, OnDrawAfterChildDraw, (CRDib * a, const CRect& b, const CRect& c), (a, b, c))          \
    X(void, OnCaptureChanged, (), ())                                                              \
    X(bool, OnKeyDown, (UINT a, UINT b, UINT c), (a, b, c))                                        \
    X(bool, OnChildKeyDownNotify, (UINT a, UINT b, UINT c), (a, b, c))                             \
    X(void, OnContextMenu, (CPoint a), (a))                                                        \
    X(void, OnNotifyMessage, (const CItemsMsg& a), (a))                                            \
    X(void, OnToolTipProc, (const CPoint& a, CItemInterface::CToolTipInfo& b), (a, b))             \
    X(void, OnModalItem, (), ())                                                                   \
    X(void, OnEndModalItem, (int a), (a))                                                          \
    X(void, OnDrawModalItemBegin, (CRDib * a, const CRect& b), (a, b))                             \
    X(DWORD, OnDragEnter, (COleDataObject * a, DWORD b, const CPoint& c), (a, b, c))               \
    X(DWORD, OnDragOver, (COleDataObject * a, DWORD b, const CPoint& c), (a, b, c))                \
    X(int, OnDrop, (COleDataObject * a, DWORD b, const CPoint& c), (a, b, c))                      \
    X(void, OnDragLeave, (), ())                                                                   \
    X(void, OnDragMove, (COleDataObject * a, DWORD b, CPoint c), (a, b, c))                        \
    X(void, OnDragPeriodic, (COleDataObject * a), (a))                                             \
    X(void, OnTimer, (int a), (a))                                                                 \
    X(void, OnTextBoxChangeText, (), ())                                                           \
    X(void, OnEditBoxGetStringCandidate, (CStringArray & a), (a))                                  \
    X(void, OnEditBoxShowEditBox, (bool a), (a))                                                   \
    X(void, OnEditBoxEndEditBox, (bool a), (a))                                                    \
    X(void, OnEditBoxNotifyWMCOMMAND, (UINT a, long b), (a, b))                                    \
    X(void, OnEditBoxEndRequest, (CItemInterface::CEditBoxEndRequest & a), (a))                    \
    X(void, OnClick, (UINT a, CPoint b), (a, b))                                                   \
    X(void, OnLButtonPeriodicBegin, (), ())                                                        \
    X(void, OnLButtonPeriodic, (), ())                                                             \
    X(void, OnChangeState, (), ())                                                                 \
    X(bool, OnGetItemStateText, (CString & a), (a))                                                \
    X(void, OnCheckBoxClick, (), ())                                                               \
    X(void, OnChangeCheck, (), ())                                                                 \
    X(void, OnColumnHeaderColumnAdded, (CItem * a), (a))                                           \
    X(void, OnColumnHeaderChangedColumnRect, (), ())                                               \
    X(void, OnColumnHeaderChangedStatus, (const CStringArray& a), (a))                             \
    X(void, OnColumnHeaderResizeAreaDoubleClick, (const CString& a), (a))                          \
    X(void, OnColumnHeaderIsPermitOrderChangeDrag, (const CString& a, bool& b), (a, b))            \
    X(void, OnColumnHeaderIsPermitOrderChange, (int a, const CStringArray& b, bool& c), (a, b, c)) \
    X(void, OnColumnHeaderOrderChanged,                                                            \
      (int a, const CStringArray& b, const CRRange<int>& c, const CUIntArray& d), (a, b, c, d))    \
    X(void, OnColumnHeaderContextMenu, (CItemInterface::CPopupMenuInfo & a, bool& b), (a, b))      \
    X(void, OnColumnHeaderChevronMenu, (CItemInterface::CPopupMenuInfo & a, bool& b), (a, b))      \
    X(void, OnListViewChangedView, (bool a), (a))                                                  \
    X(void, OnListViewElementsCreated, (const CItemPtrArray& a), (a))                              \
    X(void, OnListViewNeedMapSizeChanged, (), ())                                                  \
    X(void, OnListViewEditOperation, (int a, const CPoint& b), (a, b))                             \
    X(void, OnListViewChangedViewMode, (), ())                                                     \
    X(void, OnListViewElementDrawBegin, (CRDib * a, const CRect& b, const CRect& c), (a, b, c))    \
    X(void, OnListViewElementDraw,                                                                 \
      (CRDib * a, const CRect& b, const CRect& c, const CItemListViewColumnInfo& d), (a, b, c, d)) \
    X(void, OnListViewElementDrawEnd, (CRDib * a, const CRect& b, const CRect& c), (a, b, c))      \
    X(void, OnListViewColumnResizeAreaDoubleClick, (const CString& a, int& b), (a, b))             \
    X(void, OnListBoxAddString, (int a, const CString& b, const CString& c), (a, b, c))            \
    X(void, OnComboBoxAddString, (int a, const CString& b, const CString& c), (a, b, c))           \
    X(void, OnChangedFont, (), ())                                                                 \
    X(void, OnFadeInBegin, (), ())                                                                 \
    X(void, OnFadeOutBegin, (), ())                                                                \
    X(void, OnFadeInEnd, (bool a), (a))                                                            \
    X(void, OnFadeOutEnd, (bool a), (a))                                                           \
    X(void, OnChangedMoveEnable, (), ())                                                           \
    X(void, OnMoveBegin, (), ())                                                                   \
    X(void, OnMoveEnd, (bool a), (a))                                                              \
    X(void, OnScrollViewMapSizeChanged, (), ())                                                    \
    X(void, OnScrollViewChangedView, (bool a), (a))                                                \
    X(void, OnScrollViewExtentSelectChanged, (), ())                                               \
    X(void, OnScrollViewExtentSelectItemCreated, (), ())                                           \
    X(void, OnListBoxSelectChanged, (bool a), (a))                                                 \
    X(void, OnSliderPositionChanged, (bool a), (a))                                                \
    X(void, OnSliderUserOperationEnd, (), ())                                                      \
    X(void, OnScrollBarPositionChanged, (bool a), (a))                                             \
    X(void, OnScrollBarUserOperationEnd, (), ())                                                   \
    X(void, OnComboBoxSelectChanged, (bool a), (a))                                                \
    X(void, OnGroupElementSelectChanged, (bool a), (a))                                            \
    X(void, OnGroupElementCursorChanged, (bool a), (a))                                            \
    X(void, OnGroupManagerReleaseElement, (int a, int b), (a, b))                                  \
    X(void, OnGroupManagerSelectChanged, (const CUIntArray& a, bool b), (a, b))                    \
    X(void, OnGroupManagerCursorChanged, (bool a), (a))                                            \
    X(void, OnGroupManagerElementOrderChanged,                                                     \
      (int a, const CUIntArray& b, const CRRange<int>& c, const CUIntArray& d), (a, b, c, d))      \
    X(bool, OnGroupManagerIsSelectable, (int a), (a))                                              \
    X(bool, OnGroupManagerProcKeyDown, (UINT a, UINT b, UINT c), (a, b, c))                        \
    X(void, OnTabOrderPreProcess, (bool& a, UINT b, UINT c, UINT d), (a, b, c, d))

// Records each event as "<tag>:<event>" and then runs the test's action, if
// any. The action may delete the recorder (or its item); Record tells
// whether the recorder is still alive afterwards.
class CEventRecorder {
public:
    // With no log and no action set, Record does nothing and returns true, so a recorder can take
    // events before a test has configured it.
    CEventRecorder() = default;
    // A copy would share m_alive with its source, and the destruction of either one would then
    // mark the other as dead.
    CEventRecorder(const CEventRecorder&) = delete;
    CEventRecorder& operator=(const CEventRecorder&) = delete;
    // Clears the flag through the shared pointer, so a Record call still on the stack can see the
    // deletion. In CRecordingItem this base is destroyed before CItem, and by then virtual calls
    // no longer reach the item's overrides: events raised from CItem's destructor are not logged.
    // A test that wants to see them must destroy the item explicitly first.
    virtual ~CEventRecorder() { *m_alive = false; }

    // Returns false when the action deleted this object. The caller must then return at once
    // without touching a member, as the macros below do.
    bool Record(const char* event) {
        // The entry is written before the action runs, so events that the action triggers appear
        // after the event that caused them. With the tag "a", a click is logged as "a:OnClick".
        if (m_log) m_log->push_back(m_tag + ":" + event);
        if (!m_action) return true;
        // This local copy keeps the flag's memory valid after the recorder is gone. It must be
        // taken before the action runs, since m_alive itself dies with the object.
        const std::shared_ptr<bool> alive = m_alive;
        // The action is called through a copy because it may replace m_action or delete the
        // recorder, and either would destroy the function object while it is running.
        const auto action = m_action;
        // The action gets the bare event name without the tag. It runs for every recorded event,
        // so an action meant for one event has to compare the name itself.
        action(event);
        // Reads the local flag, not a member: the object may no longer exist here.
        return *alive;
    }

    // Set it apart for each recorder that shares a log, as the tag is all that tells their entries
    // apart.
    std::string m_tag;
    // Not owned, and must outlive the recorder's last event. Several recorders may point to one
    // log, which lets a test check the order of events across items and modules. Null turns
    // logging off but still runs the action.
    CEventLog* m_log = nullptr;
    // Stays installed after it has run. If it triggers further events on the same recorder, it is
    // entered again for those, so it needs a condition that ends the recursion.
    std::function<void(const std::string& event)> m_action;

private:
    // Held on the heap and shared, so that the flag can outlive the object whose life it reports.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// A hook module that records every event it receives.
class CRecordingModule : public CItemHookModule, public CEventRecorder {
    ITEMS_HOOK_MODULE_STATICS(CRecordingModule)
public:
    explicit CRecordingModule(CItem* item) : CItemHookModule(item) {}

    // The tag and the log are set only after CreateModuleR returns, so events that reach the
    // module while it is being created are not logged. The log has to outlive the module's last
    // event.
    static CRecordingModule* Attach(CItem* item, const std::string& tag, CEventLog* log) {
        CRecordingModule* module = CreateModuleR(item);
        module->m_tag = tag;
        module->m_log = log;
        return module;
    }

// Generates one override per event: record it, then pass it on to CItemHookModule by a qualified
// call, which cannot come back to this override. If the action deleted the module, it returns
// ret() instead, which is false for bool, 0 for DWORD, a null HICON, and nothing for void.
#define ITEMS_TEST_RECORD(ret, name, params, args) \
    ret name params override {                     \
        if (!Record(#name)) return ret();          \
        return CItemHookModule::name args;         \
    }
    // Because of the override keyword, an entry in the event list whose signature differs from the
    // interface's fails to compile instead of silently adding a new method.
    ITEMS_TEST_EVENTS(ITEMS_TEST_RECORD)
#undef ITEMS_TEST_RECORD
};

// An item that records its own events and then behaves as CItem does (unless
// its action destroyed it), or,
// with m_forward false, as the interface's defaults do (so that a test sees
// only what CItem's qualified call, item.CItem::OnChangedRect(), does).
class CRecordingItem : public CItem, public CEventRecorder {
public:
    // CItem's constructor has already run when the tag and the log are stored. The log may be null
    // if a test needs only the action.
    CRecordingItem(const std::string& tag, CEventLog* log) {
        m_tag = tag;
        m_log = log;
    }

// Tells two outcomes of the action apart. If the object was deleted, Record returns false and
// IsCreated() must not be called any more, hence the order of the checks. If the object lives but
// was destroyed as an item, IsCreated() went from true to false. The state from before is needed
// because an event may arrive while the item is not created: created is then false, and the event
// is still passed on.
#define ITEMS_TEST_RECORD(ret, name, params, args)                       \
    ret name params override {                                           \
        const bool created = IsCreated();                                \
        if (!Record(#name)) return ret();                                \
        /* an item that destroyed itself does not pass the event on */   \
        if (created && !IsCreated()) return ret();                       \
        return m_forward ? CItem::name args : CItemInterface::name args; \
    }
    // The same list as in CRecordingModule, so an event added to it is recorded by both classes.
    ITEMS_TEST_EVENTS(ITEMS_TEST_RECORD)
#undef ITEMS_TEST_RECORD

    bool m_forward = true;
};

// Drives the internal handlers and state of items and windows as the host
// window's routing does.
class CItemsTestPeer {
public:
    // Calls the handler on the given item directly, with no hit test by the window: the test
    // decides which item gets the press, whatever the point is. The other mouse helpers work the
    // same way.
    static void LButtonDown(CItem& item, UINT flags = 0, CPoint point = CPoint()) {
        item.OnBaseLButtonDown(flags, point);
    }
    static void LButtonUp(CItem& item, UINT flags = 0, CPoint point = CPoint()) {
        item.OnBaseLButtonUp(flags, point);
    }
    static void LButtonDblClk(CItem& item, UINT flags = 0, CPoint point = CPoint()) {
        item.OnBaseLButtonDblClk(flags, point);
    }
    static void RButtonDown(CItem& item, UINT flags = 0, CPoint point = CPoint()) {
        item.OnBaseRButtonDown(flags, point);
    }
    static void RButtonUp(CItem& item, UINT flags = 0, CPoint point = CPoint()) {
        item.OnBaseRButtonUp(flags, point);
    }
    // captured is handed to the handler as its third argument; null stands for no capturing item.
    static void MouseMove(CItem& item, UINT flags = 0, CPoint point = CPoint(), CItem* captured = nullptr) {
        item.OnBaseMouseMove(flags, point, captured);
    }
    // The default delta of 120 is one notch of the wheel (WHEEL_DELTA), turned away from the user.
    // The result is the handler's own.
    static bool MouseWheel(CItem& item, UINT flags = 0, short delta = 120, CPoint point = CPoint()) {
        return item.OnBaseMouseWheel(flags, delta, point);
    }
    // Enters through NotifyKeyDown, while ChildKeyDownNotify calls the handler for a child's key.
    // The character 'A' is also the virtual-key code of that key.
    static bool KeyDown(CItem& item, UINT nChar = 'A', UINT repeat = 1, UINT flags = 0) {
        return item.NotifyKeyDown(nChar, repeat, flags);
    }
    static bool ChildKeyDownNotify(CItem& item, UINT nChar = 'A', UINT repeat = 1, UINT flags = 0) {
        return item.OnBaseChildKeyDownNotify(nChar, repeat, flags);
    }
    // Calls the item's handler without asking the window to move its focus. Use SetFocusItem below
    // when the window's own focus change is under test.
    static void SetFocus(CItem& item) { item.OnBaseSetFocus(); }
    static void KillFocus(CItem& item) { item.OnBaseKillFocus(); }
    static void Draw(CItem& item, const CRect& itemRect, const CRect& clip) {
        item.OnBaseDraw(itemRect, clip);
    }
    // The point comes first here because it has no default; the handler takes the key state before
    // it. The data object passed is null, so an item under test must not read data from it.
    // DragOver and Drop pass null as well.
    static DWORD DragEnter(CItem& item, CPoint point, DWORD keyState = 0) {
        return item.OnBaseDragEnter(nullptr, keyState, point);
    }
    static DWORD DragOver(CItem& item, CPoint point, DWORD keyState = 0) {
        return item.OnBaseDragOver(nullptr, keyState, point);
    }
    // The default effect of 1 is DROPEFFECT_COPY. The handler takes the effect where enter and
    // over take the key state.
    static int Drop(CItem& item, CPoint point, DWORD effect = 1) {
        return item.OnBaseDrop(nullptr, effect, point);
    }
    static void DragLeave(CItem& item) { item.OnBaseDragLeave(); }
    static bool IsBeenUnderMouse(const CItem& item) { return item.HasFlag(CItem::FLAG_BEEN_UNDER_MOUSE); }
    static bool HasPopupDescendants(const CItem& item) { return item.HasFlag(CItem::FLAG_HAS_POPUP_CHILD); }
    // The whole flag word, for tests that compare it before and after an operation.
    static DWORD Flags(const CItem& item) { return item.m_flags; }

    // Puts the window in the state of having the mouse over the item, without calling a mouse
    // handler. The item's flag is set along with the pointer so that the two agree. Passing null
    // clears the pointer alone: after SetOnMouseItem(wnd, &a) and SetOnMouseItem(wnd, nullptr), a
    // still carries FLAG_BEEN_UNDER_MOUSE.
    static void SetOnMouseItem(CItemsWnd& wnd, CItem* item) {
        wnd.m_onMouseItem = item;
        if (item) item->SetFlag(CItem::FLAG_BEEN_UNDER_MOUSE, true);
    }
    // Writes the member directly, like the touch and drag-over setters below, so the code that
    // normally leads to this state does not run.
    static void SetDraggingItem(CItemsWnd& wnd, CItem* item) { wnd.m_draggingItem = item; }
    static void SetTouchItem(CItemsWnd& wnd, CItem* item) { wnd.m_touchItem = item; }
    static bool IsDrawDeferred(const CItemsWnd& wnd) { return wnd.m_activeDeferDraw != nullptr; }
    static void SetDragOverItem(CItemsWnd& wnd, CItem* item) { wnd.m_dragOverItem = item; }
    // Unlike the setters above, this goes through the window's own method, and so does
    // SetFocusItem. Whatever that method does besides storing the item happens here too.
    static void SetCaptureItem(CItemsWnd& wnd, CItem* item) { wnd.SetCaptureItem(item); }
    static CItem* SetFocusItem(CItemsWnd& wnd, CItem* item) { return wnd.SetFocusItem(item); }
    static void ClearSavedFocus(CItemsWnd& wnd) { wnd.m_focusItemSave = nullptr; }
    // Only appends to the window's list of modal items; the item is not started as a modal one.
    // Pair it with PopModalItem, which removes the last entry.
    static void PushModalItem(CItemsWnd& wnd, CItem* item) { wnd.m_modalItems.Add(item); }
    static bool IsPostProcMousePending(const CItemsWnd& wnd) { return wnd.m_postProcMousePending; }
    // The point is marked valid in the same step, so the window's mouse state is complete without
    // a real mouse message.
    static void SetMousePoint(CItemsWnd& wnd, CPoint point) {
        wnd.m_mouseState.m_valid = true;
        wnd.m_mouseState.m_point = point;
    }
    // Leaves the validity mark and the current point alone; call SetMousePoint as well if the test
    // depends on them.
    static void SetLastLButtonDownPoint(CItemsWnd& wnd, CPoint point) {
        wnd.m_mouseState.m_lastLButtonDownPoint = point;
    }
    static void ClearRenewalRects(CItemsWnd& wnd) { wnd.m_renewalRects.RemoveAll(); }
    // Runs the handler at once, so a test need not pump messages to reach it.
    // IsPostProcMousePending tells whether the window has such a run outstanding.
    static void HandlePostProcMouse(CItemsWnd& wnd) { wnd.OnPostProcMouse(0, 0); }
    static void PostItemsMsg(CItemsWnd& wnd, CItem* target, const CItemsMsg& msg, int delay) {
        wnd.PostItemsMsg(target, msg, delay);
    }
    static INT_PTR PendingMessageCount(const CItemsWnd& wnd) { return wnd.PendingMessageCount(); }
    static INT_PTR DelayedMessageCount(const CItemsWnd& wnd) {
        // Called for its side effect, with the count ignored: without it, messages handed over but
        // not yet entered would be missing from the size read next.
        wnd.PendingMessageCount();  // enters what was handed over
        return wnd.m_delayedMessages.GetSize();
    }
    static CRect PlaceBaseItem(CItemsWnd& wnd, const CSize& size, const CSize& minimum) {
        return wnd.PlaceBaseItem(size, minimum);
    }
    // Calls the hover handler directly instead of waiting for the system to report that the mouse
    // has rested.
    static void DeliverMouseHover(CItemsWnd& wnd) { wnd.OnMouseHover(0, CPoint()); }
    // Writes the scale settings without resizing the window, so a test can choose exact rates.
    // ScaleItemsWnd below takes the other way, through the window's setters and real size changes.
    static void SetScaleRates(CItemsWnd& wnd, bool scalable, double rateX, double rateY) {
        wnd.m_scaleSetting.m_scalable = scalable;
        wnd.m_scaleSetting.m_scaleRateX = rateX;
        wnd.m_scaleSetting.m_scaleRateY = rateY;
    }
    // The list must hold at least one item: with two, index 1 is removed, but with none the index
    // would be -1.
    static void PopModalItem(CItemsWnd& wnd) { wnd.m_modalItems.RemoveAt(wnd.m_modalItems.GetSize() - 1); }
    static INT_PTR EventHookCount(const CItemsWnd& wnd) { return wnd.m_eventHooks.GetSize(); }
    // The window's drop-target bridge, with client points.
    static DWORD BridgeDragOver(CItemsWnd& wnd, CPoint client, DWORD keyState = MK_LBUTTON) {
        // The data object is null, as in the item helpers above. The default key state MK_LBUTTON
        // reports the left button as held, as in an ordinary drag.
        return wnd.BridgeDragOver(nullptr, keyState, client);
    }
    static BOOL BridgeDrop(CItemsWnd& wnd, CPoint client, DWORD effect = 1) {
        return wnd.BridgeDrop(nullptr, effect, client);
    }
    static void BridgeDragLeave(CItemsWnd& wnd) { wnd.BridgeDragLeave(); }
};

// Pumps the messages of the calling thread that are already queued.
inline void PumpMessages() {
    MSG msg;
    // PeekMessageW does not wait, so the loop ends once the queue is empty. Messages that the
    // handlers post meanwhile are dispatched too, which means a handler that reposts its own
    // message every time would keep the loop going.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Makes the window scale its items from a design of `fixed` to a window of
// `size` (the window is sized twice, so that it sizes even when it already
// has that size), as a user's resize does.
// A press at `press` that the system's move or size loop takes over: the
// moves and the release are scripted first, since the loop runs inside the
// press; then the clock passes so that the next press is no double click.
inline void DragThroughSystemLoop(winapi::harness::HeadlessHarness& harness, POINT press, POINT to) {
    using Button = winapi::harness::HeadlessHarness::Button;
    // The move comes before the release and both use the same point, so the loop has reached its
    // target when the button goes up.
    harness.ScriptMoveTo(to);
    harness.ScriptRelease(Button::Left, to);
    // Returns only after the loop has consumed the script. If the release were scripted after this
    // line, nothing would be there to end the loop.
    harness.Press(Button::Left, press);
    // Delivers what the loop left in the queue, so the caller sees the finished state.
    harness.PumpUntilIdle();
    harness.Advance(1000);
}

// The design size and the scalable setting are in place before the window is resized, so the size
// handling already works with them.
inline void ScaleItemsWnd(CItemsWnd& wnd, const CSize& fixed, const CSize& size) {
    wnd.SetFixedSize(fixed);
    wnd.SetScalable(true);
    // One pixel taller than asked: for a size of 400 by 300 the window becomes 400 by 301 here and
    // 400 by 300 in the next call. The system sends no size message when the size stays the same,
    // and this step guarantees a change. The flags make it ignore the position and the null
    // insert-after window.
    wnd.SetWindowPos(nullptr, 0, 0, size.cx, size.cy + 1, SWP_NOZORDER | SWP_NOMOVE);
    wnd.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
}

// A host window of 400 by 300 with its base item at the same size, on the
// headless harness (virtual clock).
class ItemWindowTest : public winapi::harness::HeadlessTest {
protected:
    // A failed assertion here makes gtest skip the test body, but TearDown still runs and so has
    // to cope with a half-built fixture.
    void SetUp() override {
        // WS_POPUP gives a window without a frame, so its client area is the full 400 by 300 and
        // matches the base item. WS_VISIBLE is absent, so the window stays hidden until a test
        // shows it.
        m_wnd.Create(nullptr, CRect(0, 0, 400, 300), WS_POPUP, 0);
        ASSERT_NE(m_wnd.GetSafeHwnd(), nullptr);
        ASSERT_TRUE(m_base.Create(&m_wnd));
        m_base.SetRect(CRect(0, 0, 400, 300));
    }
    void TearDown() override {
        // The base item goes before the window that hosts it. Items that are local variables of a
        // test body have already been destructed by now.
        m_base.Destroy();
        // A test may have destroyed the window itself, or SetUp may have failed to create it; the
        // handle is null then.
        if (m_wnd.GetSafeHwnd()) m_wnd.DestroyWindow();
    }

    // Shows the window and gives it the keyboard focus, for tests of keys.
    void ShowAndFocusWindow() {
        // The window starts hidden, so it is shown before it asks for the focus. Pumping
        // afterwards lets the queued messages arrive before the test sends keys.
        m_wnd.ShowWindow(SW_SHOW);
        m_wnd.SetFocus();
        harness.PumpUntilIdle();
    }

    // Creates the items as children of the parent, in one block.
    static void CreateChildren(CItem& parent, std::initializer_list<CItem*> children) {
        // The array keeps the order of the list, and all children are passed in a single call. A
        // failed assertion returns from this helper alone; the calling test goes on.
        CItemPtrArray array;
        for (CItem* child : children) array.Add(child);
        ASSERT_TRUE(parent.CreateChildItems(array));
    }

    // The children of an item, first to last.
    static std::vector<CItem*> ChildrenOf(const CItem& item) {
        // A snapshot of pointers that are not owned: children added or removed later do not change
        // it, and a deleted child leaves its pointer dangling.
        std::vector<CItem*> children;
        for (INT_PTR i = 0; i < item.GetChildItems().GetSize(); ++i)
            children.push_back(item.GetChildItems()[i]);
        return children;
    }

    // Declared before m_base, so that C++ destroys the item first and the window after it, the
    // same order as in TearDown.
    CItemsWnd m_wnd;
    CItem m_base;
};

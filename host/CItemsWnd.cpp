// CItemsWnd: construction and destruction, creation of the native window, the
// item registry, the per-thread list of windows and the message map.
#include "host/CItemsWnd.h"

#include "core/CItemsPerThread.h"
#include "host/CItemsRenewalRectSettingOptimizer.h"

#include <commctrl.h>

#include <vector>

// Sets a window up in two stages and takes it down in a fixed order. The constructor makes a 1 by
// 1 bitmap and enters the window in its thread's list; Create then makes the native window, whose
// WM_CREATE brings the tool-tip controls, the timer and the renewal algorithm. Items enter the
// registry through RegistItems and leave through ReleaseCItem, which also clears the window's
// other references to them. Deletion ends the native window first, then cuts off watches, items
// and hooks, then frees the messages, and leaves the thread's list last.
IMPLEMENT_DYNCREATE(CItemsWnd, CWnd)

// Obtained once when the library is loaded.
const UINT CItemsWnd::WM_CITEMNOTIFYMSG = ::RegisterWindowMessageW(L"CItemNotifyMsg");
const UINT CItemsWnd::WM_ITEMSWND_ONSIZE = ::RegisterWindowMessageW(L"CItemsWnd WM_ITEMSWND_ONSIZE");
const UINT CItemsWnd::WM_ITEMSWND_POSTPROCMOUSE = ::RegisterWindowMessageW(L"CItemsWnd PostProcMouse");
const UINT CItemsWnd::WM_ITEMSWND_SHOWPOPUPMENU = ::RegisterWindowMessageW(L"CItemsWnd ShowPopupMenu");

BEGIN_MESSAGE_MAP(CItemsWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_MOUSEWHEEL()
ON_WM_MOUSEHOVER()
ON_WM_MOUSELEAVE()
ON_WM_CAPTURECHANGED()
ON_WM_SETCURSOR()
ON_WM_CONTEXTMENU()
ON_WM_KEYDOWN()
ON_WM_SYSKEYDOWN()
ON_WM_GETDLGCODE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_HELPINFO()
ON_WM_SHOWWINDOW()
ON_REGISTERED_MESSAGE(WM_CITEMNOTIFYMSG, OnCItemNotifyMsg)
ON_REGISTERED_MESSAGE(WM_ITEMSWND_ONSIZE, OnOnSizePost)
ON_REGISTERED_MESSAGE(WM_ITEMSWND_POSTPROCMOUSE, OnPostProcMouse)
ON_REGISTERED_MESSAGE(WM_ITEMSWND_SHOWPOPUPMENU, OnShowPopupMenu)
END_MESSAGE_MAP()

// ---- registry ----------------------------------------------------------------------

CItemsWnd::CMapItem::CMapItem(UINT hashSize) : CTypedPtrMap<CMapPtrToWord, CItem*, WORD>(10) {
    // The bucket count can be set only while the map is empty, so it is done before any item is
    // stored.
    InitHashTable(hashSize);
}

CItemsWnd::CMapItem::CMapItem(const CMapItem& other) : CMapItem() {
    *this = other;
}

// Rebuilds the map by asking each item for its serial, so every item listed in `other` must still
// be alive.
CItemsWnd::CMapItem& CItemsWnd::CMapItem::operator=(const CMapItem& other) {
    // Without this check RemoveAll would empty the very map about to be copied.
    if (this == &other) return *this;
    RemoveAll();
    POSITION position = other.GetStartPosition();
    while (position) {
        CItem* item = nullptr;
        WORD serial = 0;
        other.GetNextAssoc(position, item, serial);
        SetAt(item);  // the serial is read again from the item itself
    }
    return *this;
}

void CItemsWnd::CMapItem::SetAt(const CItem* item) {
    CTypedPtrMap<CMapPtrToWord, CItem*, WORD>::SetAt(const_cast<CItem*>(item), item->GetSerial());
}

bool CItemsWnd::CMapItem::IsExistItem(const CItem* item) const {
    WORD serial = 0;
    return Lookup(const_cast<CItem*>(item), serial) != FALSE;
}

// Compares pointer values only and never reads the item, so a stale pointer may be passed. If an
// item with serial 7 died and a new one with serial 8 took its address, a query for 7 finds the
// stored 8 and answers false.
bool CItemsWnd::CMapItem::IsExistItem(const CItem* item, WORD serial) const {
    WORD stored = 0;
    return Lookup(const_cast<CItem*>(item), stored) && stored == serial;
}

// A name set starts small: most names belong to one item or a few, and the
// set grows with its items.
constexpr UINT kNameSetHashSize = 17;

CItemsWnd::CItemManager::CItemManager() : m_itemsByName(10) {
    m_itemsByName.InitHashTable(97);
}

// The map holds plain pointers and would not free the sets itself. Only the sets are deleted, not
// the items in them.
CItemsWnd::CItemManager::~CItemManager() {
    POSITION position = m_itemsByName.GetStartPosition();
    while (position) {
        CString name;
        CMapItem* items = nullptr;
        m_itemsByName.GetNextAssoc(position, name, items);
        delete items;
    }
}

// The set stays owned by the manager and is deleted when its last item leaves the name, so the
// result must not be kept across a rename or a release.
const CItemsWnd::CMapItem* CItemsWnd::CItemManager::GetItemsOfName(const CString& name) const {
    CMapItem* items = nullptr;
    return m_itemsByName.Lookup(name, items) ? items : nullptr;
}

void CItemsWnd::CItemManager::AddName(CItem* item, const CString& name) {
    CMapItem* items = nullptr;
    if (!m_itemsByName.Lookup(name, items)) {
        items = new CMapItem(kNameSetHashSize);
        m_itemsByName.SetAt(name, items);
    }
    items->SetAt(item);
}

void CItemsWnd::CItemManager::RemoveName(CItem* item, const CString& name) {
    CMapItem* items = nullptr;
    if (!m_itemsByName.Lookup(name, items)) return;
    items->RemoveKey(item);
    // The set goes with its last item: with two items of one name, the first removal leaves a
    // count of 1 and returns here, and the second deletes the set and its key. A name found in the
    // map therefore has at least one item.
    if (items->GetCount() > 0) return;
    delete items;
    m_itemsByName.RemoveKey(name);
}

// ---- per-thread list of windows ------------------------------------------------------

namespace {

CItemsPerThread<CItemsWnd::CArrayItemsWnd>& ThreadWindowLists() {
    // Allocated once and never deleted, so a window destroyed late, during static destruction, can
    // still reach the lists.
    static auto* lists = new CItemsPerThread<CItemsWnd::CArrayItemsWnd>;
    return *lists;
}

}  // namespace

void CItemsWnd::GetpCItemsWnds(CTypedPtrArray<CPtrArray, CItemsWnd*>& windows) {
    // The caller gets a copy of the list, so windows may be created or destroyed while it walks
    // the result.
    ThreadWindowLists().With([&](const CArrayItemsWnd& list) {
        windows.RemoveAll();
        windows.Append(list);
    });
}

// ---- construction and destruction ----------------------------------------------------

CItemsWnd::CItemsWnd() : m_threadId(::GetCurrentThreadId()), m_pendingMessages(10) {
    m_pendingMessages.InitHashTable(97);
    CreateOffscreen(CSize(1, 1));
    ThreadWindowLists().WithThread(m_threadId, [this](CArrayItemsWnd& list) { list.Add(this); });
}

thread_local CItemsWnd::CWndWatch* CItemsWnd::CWndWatch::s_innermost = nullptr;

// Goes through the whole chain without stopping at a match, because nested handlers can each hold
// a watch on the same window. The chain belongs to the calling thread, so only handlers on this
// thread learn of the deletion.
void CItemsWnd::CWndWatch::OnWndDeleted(const CItemsWnd* wnd) {
    for (CWndWatch* watch = s_innermost; watch; watch = watch->m_outer) {
        if (watch->m_wnd == wnd) watch->m_wnd = nullptr;
    }
}

CItemsWnd::~CItemsWnd() {
    // Destroyed while the object is still a CItemsWnd, so that OnDestroy
    // revokes the drop target (CWnd's destructor would reach CWnd's only).
    if (GetSafeHwnd()) DestroyWindow();
    // From here on, handlers of this window further up the stack see IsAlive() as false and keep
    // away from the members freed below.
    CWndWatch::OnWndDeleted(this);
    DetachItemsAndHooks();
    // Entries still on the hand-over list move into the pending map, so that the loop below frees
    // them too; the hand-over object's own destructor deletes only its spares.
    AdoptHandedOverLocked();  // no poster is left to race with
    POSITION position = m_pendingMessages.GetStartPosition();
    while (position) {
        WORD queueId = 0;
        CMsg* msg = nullptr;
        m_pendingMessages.GetNextAssoc(position, queueId, msg);
        delete msg;  // undelivered messages are dropped silently
    }
    m_pendingMessages.RemoveAll();
    // The receiver lists and the ready list only link messages that the map owned, so they are
    // dropped without deleting anything.
    m_pendingByReceiver.clear();
    m_readyHead = m_readyTail = nullptr;
    // A delivered message has already left the pending map and is owned by this pointer alone.
    delete m_deliveredMessage.exchange(nullptr);
    DestroyToolTipManager();  // a window whose creation failed never saw OnDestroy
    delete m_dibOffscreen;
    m_dibOffscreen = nullptr;
    delete m_renewalRectAlgorithm;
    m_renewalRectAlgorithm = nullptr;
    // Uses the thread id stored at construction, so the window leaves the list it joined whichever
    // thread deletes it.
    ThreadWindowLists().WithThread(m_threadId, [this](CArrayItemsWnd& list) {
        for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) {
            if (list.GetAt(i) == this) list.RemoveAt(i);
        }
    });
}

void CItemsWnd::DetachItemsAndHooks() {
    CItem::OnItemsWndDeleted(Badge(), this);
    POSITION position = m_itemManager.m_allItems.GetStartPosition();
    while (position) {
        CItem* item = nullptr;
        WORD serial = 0;
        m_itemManager.m_allItems.GetNextAssoc(position, item, serial);
        item->LeaveDeletedWindow(Badge());
    }
    m_itemManager.m_allItems.RemoveAll();
    m_baseItem = nullptr;
    // The window does not own its hooks and they may outlive it, so each loses its pointer back to
    // the window.
    for (INT_PTR i = 0; i < m_eventHooks.GetSize(); ++i) m_eventHooks.GetAt(i)->m_itemsWnd = nullptr;
    m_eventHooks.RemoveAll();
    if (m_activeDeferDraw) m_activeDeferDraw->m_wnd = nullptr;  // its scope may end after the window
}

bool CItemsWnd::Create(HWND hParent, const CRect& rect, DWORD dwStyle, DWORD dwExStyle) {
    ITEMS_CHECK_UI_THREAD();
    if (GetSafeHwnd()) return false;
    if (hParent && !::IsWindow(hParent)) {
        ITEMS_REFUSE("the parent window does not exist");
        return false;
    }
    if (!hParent && (dwStyle & WS_CHILD)) {
        ITEMS_REFUSE("a child window needs a parent");
        return false;
    }
    // Must come before CreateEx, which sends WM_CREATE while it runs: OnCreate then makes the
    // controls of this manager.
    CreateToolTipManager();
    // The class is registered once per process and its name kept.
    static const CString className =
        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW), nullptr, nullptr);
    if (!CreateEx(dwExStyle, className, L"CItemsWnd Window", dwStyle, rect, CWnd::FromHandle(hParent), 0, nullptr))
        return false;
    // Ask for WM_MOUSELEAVE from the start.
    TRACKMOUSEEVENT track = {};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = GetSafeHwnd();
    track.dwHoverTime = 0;
    _TrackMouseEvent(&track);
    // Needs the native handle, so it follows CreateEx; OnDestroy is its counterpart.
    RegisterDropTarget();
    return true;
}

BOOL CItemsWnd::PreCreateWindow(CREATESTRUCT& cs) {
    return CWnd::PreCreateWindow(cs);
}

BOOL CItemsWnd::PreTranslateMessage(MSG* pMsg) {
    // Relayed first, since the base class may consume the message.
    RelayToolTipMessage(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

int CItemsWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Returning -1 from WM_CREATE makes CreateEx fail, and Create then returns false.
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    CreateToolTipControls();
    // The generic timer: delayed item messages are due at its ticks.
    SetTimer(kGenericTimerId, 50, nullptr);
    SetRenewalRectAlgorithm(new CItemsRenewalRectSettingOptimizer);
    return 0;
}

void CItemsWnd::OnDestroy() {
    // Done while the native handle is still valid, which revoking a drop target requires.
    RevokeDropTarget();
    DestroyToolTipManager();
    CWnd::OnDestroy();
}

// ---- registry operations ----------------------------------------------------------

bool CItemsWnd::IsCreatedCItem(const CItem* item) const {
    return m_itemManager.m_allItems.IsExistItem(item);
}

bool CItemsWnd::IsCreatedCItem(const CItem* item, WORD serial) const {
    return m_itemManager.m_allItems.IsExistItem(item, serial);
}

void CItemsWnd::RegistItems(const CItemPtrArray& items) {
    for (INT_PTR i = items.GetSize() - 1; i >= 0; --i) {
        CItem* item = items.GetAt(i);
        m_itemManager.m_allItems.SetAt(item);
        // The old name is passed as empty, so nothing is removed. Unnamed items enter only the
        // full registry and no name set.
        if (!item->GetName().IsEmpty()) ChangeItemName(item, item->GetName(), CString());
    }
}

// Removes before it adds: when both names are equal, the item leaves the set and is put back. In
// the reverse order it would end up in no set.
void CItemsWnd::ChangeItemName(CItem* item, const CString& newName, const CString& oldName) {
    if (!oldName.IsEmpty()) m_itemManager.RemoveName(item, oldName);
    if (!newName.IsEmpty()) m_itemManager.AddName(item, newName);
}

// Makes the window forget the item without deleting it. The item must still be alive and carry the
// name it was registered under, since both its popup state and its name are read here.
void CItemsWnd::ReleaseCItem(CItem* item) {
    DropPendingMessagesOf(item);
    // Only an item at the popup level is in the popup list: a search for
    // each other item would make destroying a tree quadratic.
    if (item->IsPopup()) RemovePopupItem(item);
    // An item destroyed while it runs its modal loop must not stay the modal
    // item that mouse routing and painting look at.
    for (INT_PTR i = m_modalItems.GetSize() - 1; i >= 0; --i) {
        if (m_modalItems.GetAt(i) == item) m_modalItems.RemoveAt(i);
    }
    // Counts only items that really were registered, so a repeated release leaves the counter
    // alone.
    if (m_itemManager.m_allItems.RemoveKey(item)) ++m_releasedItemCount;
    ChangeItemName(item, CString(), item->GetName());
    // No event is sent and the native capture is left alone.
    for (CItem** reference : {&m_baseItem, &m_touchItem, &m_draggingItem, &m_focusItemSave, &m_focusItem,
                              &m_dragOverItem, &m_onMouseItem, &m_capturedItem}) {
        if (*reference == item) *reference = nullptr;
    }
}

void CItemsWnd::SearchItem(CItemPtrArray& out, const CString& name, const CString& className) const {
    out.RemoveAll();
    // An empty name selects the full registry. The result comes in hash order, so callers cannot
    // rely on its sequence.
    const CMapItem* items = name.IsEmpty() ? &m_itemManager.m_allItems : m_itemManager.GetItemsOfName(name);
    if (!items) return;
    POSITION position = items->GetStartPosition();
    while (position) {
        CItem* item = nullptr;
        WORD serial = 0;
        items->GetNextAssoc(position, item, serial);
        out.Add(item);
    }
    if (className.IsEmpty()) return;
    // Walks backwards so that a removal does not shift entries still to be checked.
    for (INT_PTR i = out.GetSize() - 1; i >= 0; --i) {
        if (!out.GetAt(i)->ExistClassName(className)) out.RemoveAt(i);
    }
}

const CPoint& CItemsWnd::GetBasePosition() const {
    // The function returns a reference, so the case without a base item needs a point that
    // outlives the call.
    static const CPoint origin(0, 0);
    return m_baseItem ? m_baseItem->GetRect().TopLeft() : origin;
}

// Climbs while the current window is a child: for a window in a child pane of a frame, the pane is
// passed over and the frame returned. The result is null without a native window or a parent.
CWnd* CItemsWnd::GetParentOwner() const {
    HWND current = GetSafeHwnd() ? ::GetParent(GetSafeHwnd()) : nullptr;
    const HWND desktop = ::GetDesktopWindow();
    while (current && (::GetWindowLongW(current, GWL_STYLE) & WS_CHILD)) {
        const HWND parent = ::GetParent(current);
        if (!parent) return nullptr;
        // A child window placed directly on the desktop is itself the answer; the desktop is never
        // returned.
        if (parent == desktop) break;
        current = parent;
    }
    return current ? CWnd::FromHandle(current) : nullptr;
}

CItem* CItemsWnd::GetModalItem() const {
    return m_modalItems.GetSize() > 0 ? m_modalItems.GetAt(m_modalItems.GetSize() - 1) : nullptr;
}

// ---- the seam with items -----------------------------------------------------------

void CItemsWnd::PopModalItem(CItemBadge, CItem* item) {
    for (INT_PTR i = m_modalItems.GetSize() - 1; i >= 0; --i) {
        if (m_modalItems.GetAt(i) != item) continue;
        ITEMS_ASSERT(i == m_modalItems.GetSize() - 1,
                     "a modal run ended while a modal run begun inside it was still on the stack: modal runs "
                     "end innermost first");
        m_modalItems.RemoveAt(i);
        return;
    }
}

bool CItemsWnd::BeginItemDrag(CItemBadge, CItem* item) {
    // Any drag in progress refuses a new one, including a second begin by the item already
    // dragging.
    if (m_draggingItem) {
        ITEMS_REFUSE("another item of the window is dragging: one drag per window");
        return false;
    }
    m_draggingItem = item;
    return true;
}

void CItemsWnd::EndItemDrag(CItemBadge, CItem* item) {
    // Only the item that holds the drag can end it, so a late call, after ReleaseCItem cleared the
    // reference and another item began, does not disturb the new drag.
    if (m_draggingItem == item) m_draggingItem = nullptr;
}

void CItemsWnd::OnShowWindow(BOOL bShow, UINT nStatus) {
    CWnd::OnShowWindow(bShow, nStatus);
}

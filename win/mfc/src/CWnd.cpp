// CWnd: the handle maps of windows, creation (attaching the object before
// the window's first message), the window procedure and message dispatch,
// destruction, and the thin wrappers over the window functions.
#include <afxwin.h>

#include "ThreadState.h"

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// WM_NCDESTROY is the one message mapped at this level. The other On... handlers below run when a
// derived class maps their message; unmapped messages go straight to DefWindowProc.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {

// Compares addresses rather than handles: the four constants hold special values, and HWND_TOP is
// itself null, so a handle could not identify them.
bool IsInsertAfterValue(const CWnd* pWnd) {
    return pWnd == &CWnd::wndTop || pWnd == &CWnd::wndBottom || pWnd == &CWnd::wndTopMost ||
           pWnd == &CWnd::wndNoTopMost;
}

// Whether windows of the class run AfxWndProc from their first message on.
bool IsOurClass(HINSTANCE hInstance, LPCWSTR lpszClassName) {
    // The class is looked up first under the module and then, with a null instance, among the
    // system classes. A class found in neither counts as foreign.
    WNDCLASSW wc = {};
    if (::GetClassInfoW(hInstance, lpszClassName, &wc) || ::GetClassInfoW(nullptr, lpszClassName, &wc))
        return wc.lpfnWndProc == AfxWndProc;
    return false;
}

// The rest of WM_NCDESTROY for an object whose handler did not reach
// CWnd::OnNcDestroy. The object is only touched while it is still attached,
// which proves it alive.
void FinishNcDestroy(HWND hWnd, CWnd* pWnd) {
    // pWnd may already point to a deleted object here, so it is compared as a pointer and not
    // dereferenced until the map confirms it.
    afximpl::ThreadState& state = afximpl::GetThreadState();
    if (state.windows.LookupPermanent(hWnd) != pWnd) return;
    // Detach comes first because PostNcDestroy may delete the object.
    pWnd->Detach();
    pWnd->PostNcDestroy();
}

}  // namespace

CWnd::~CWnd() {
    // The four insert-after constants carry values that are not windows, so they must not reach
    // the destroying code below.
    if (!m_hWnd || IsInsertAfterValue(this)) return;
    afximpl::ThreadState* state = afximpl::TryGetThreadState();
    // Only an object in this thread's permanent map destroys its window; a temporary wrapper goes
    // away and leaves the window alone. Messages sent during this call reach CWnd's own virtual
    // functions, since the derived part of the object is already gone. A derived class that needs
    // its handlers to run must destroy the window earlier.
    if (state && state->windows.LookupPermanent(m_hWnd) == this) DestroyWindow();
    if (m_hWnd) Detach();
}

// ---------------------------------------------------------------------------
// Handle maps

CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
    // Returns the thread's existing object for the handle, or makes a temporary one. A null handle
    // gives null, so the many wrappers below can pass on a failed lookup unchecked.
    if (!hWnd) return nullptr;
    afximpl::ThreadState& state = afximpl::GetThreadState();
    // The permanent map is asked first, so callers get the real derived object whenever one is
    // attached.
    if (CWnd* pWnd = state.windows.LookupPermanent(hWnd)) return pWnd;
    if (CWnd* pWnd = state.windows.LookupTemporary(hWnd)) return pWnd;
    auto temporary = std::make_unique<CWnd>();
    temporary->m_hWnd = hWnd;
    // The map takes ownership. Callers should not keep the pointer past the current message,
    // because OnIdle deletes temporary objects once no window procedure is active.
    return state.windows.AddTemporary(hWnd, std::move(temporary));
}

// Unlike FromHandle this creates nothing: null means that no object of this thread is attached to
// the window.
CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
    return hWnd ? afximpl::GetThreadState().windows.LookupPermanent(hWnd) : nullptr;
}

void PASCAL CWnd::DeleteTempMap() {
    afximpl::GetThreadState().DeleteTemporaryWindows();
}

BOOL CWnd::Attach(HWND hWndNew) {
    // Keeps the map one to one: an object holds at most one window, and a window has at most one
    // permanent object per thread. A second Attach on either side fails and changes nothing.
    if (!hWndNew || m_hWnd) return FALSE;
    afximpl::ThreadState& state = afximpl::GetThreadState();
    if (state.windows.LookupPermanent(hWndNew)) return FALSE;
    m_hWnd = hWndNew;
    state.windows.SetPermanent(hWndNew, this);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hWnd = m_hWnd;
    // The member is cleared before the map entry, and the old handle is returned so that the
    // caller can go on using the window. Detaching twice is harmless: the second call returns
    // null.
    m_hWnd = nullptr;
    if (!hWnd) return nullptr;
    if (afximpl::ThreadState* state = afximpl::TryGetThreadState())
        state->windows.RemovePermanent(hWnd, this);
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Attaching comes before the procedure is replaced, because AfxWndProc finds the object
    // through the map. In the other order a message arriving in between would miss the object.
    if (!Attach(hWnd)) return FALSE;
    const auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // If AfxWndProc was installed already, storing it as the previous procedure would make
    // DefWindowProc call back into itself without end.
    if (previous != &AfxWndProc) m_pfnSuper = previous;
    return TRUE;
}

HWND CWnd::UnsubclassWindow() {
    // The procedure has to be put back while m_hWnd is still set; Detach clears it.
    if (m_pfnSuper) ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// ---------------------------------------------------------------------------
// Creation and destruction

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext) {
    // WS_CHILD is added whatever the caller passes, so popups and frames have to go through
    // CreateEx.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // Turns edges into a size: a rect of 10, 20, 110, 70 becomes position 10, 20 and size 100 by
    // 50. The ID travels in the menu argument, which Windows reads as the control ID for a child
    // window.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

// After a failed creation the object may already have been deleted by its
// PostNcDestroy (when WM_CREATE refused), so nothing here touches it then.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    // An object that already has a window is refused without calling PostNcDestroy, so it stays as
    // it was.
    if (m_hWnd) return FALSE;
    // The arguments are gathered in a structure so that PreCreateWindow can change any of them;
    // from there on only cs is used.
    CREATESTRUCT cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) {
        // A class that deletes itself in PostNcDestroy is freed on this path too, so the object
        // must not be touched afterwards.
        PostNcDestroy();
        return FALSE;
    }
    afximpl::ThreadState& state = afximpl::GetThreadState();
    // Tested after PreCreateWindow, which may have supplied or replaced the class name.
    const bool ours = IsOurClass(cs.hInstance, cs.lpszClass);
    // Creations can nest, for instance when a handler creates another window, so the outer pending
    // object is kept and put back below.
    CWnd* const previousInit = state.pWndInit;
    // AfxWndProc picks this object up at the window's first message, before any handle has been
    // returned to this function.
    if (ours) state.pWndInit = this;
    HWND hWnd =
        ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                          cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // AfxWndProc clears pWndInit when it takes the object. If it still names this object, no
    // message arrived and nothing was attached. For a foreign class the handle decides instead.
    const bool attached = !ours || state.pWndInit != this;
    if (ours) state.pWndInit = previousInit;
    if (!attached || (!ours && !hWnd)) {
        // No message reached the object: it was never attached.
        PostNcDestroy();
        return FALSE;
    }
    // The object was attached and then the creation failed, so WM_NCDESTROY handling has done the
    // cleanup already.
    if (!hWnd) return FALSE;
    // A window of a foreign class, such as a system control, is taken over once it exists. Its
    // WM_NCCREATE and WM_CREATE went to its own procedure, so the object's handlers do not see
    // them.
    if (!ours) SubclassWindow(hWnd);
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // An override may change cs freely or return FALSE to cancel the creation. Without a class
    // name, the default class has double clicks, full redraw on resizing, and the arrow cursor.
    if (!cs.lpszClass)
        cs.lpszClass =
            AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW));
    return TRUE;
}

// A permanent object is detached by WM_NCDESTROY (and may be deleted by its
// PostNcDestroy before ::DestroyWindow returns); a window that never sent
// us WM_NCDESTROY (attached, not subclassed) is detached here.
BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    HWND hWnd = m_hWnd;
    afximpl::ThreadState& state = afximpl::GetThreadState();
    // Has to be found out before the call below, after which a permanent object may no longer
    // exist.
    const bool permanent = state.windows.LookupPermanent(hWnd) == this;
    const BOOL result = ::DestroyWindow(hWnd);
    if (!permanent) {
        // There is no permanent entry to remove, so clearing the handle is enough.
        m_hWnd = nullptr;
        return result;
    }
    // The map is asked by handle first, so members are used only if this object is still listed.
    // The IsWindow test keeps it attached when ::DestroyWindow failed and the window lives on.
    if (state.windows.LookupPermanent(hWnd) == this && !::IsWindow(hWnd)) Detach();
    return result;
}

// ---------------------------------------------------------------------------
// Message dispatch

WNDPROC AFXAPI AfxGetAfxWndProc() {
    return &AfxWndProc;
}

// Routes a message to its object: the permanent map first, then the object waiting in pWndInit,
// and otherwise the system's default handling.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    afximpl::ThreadState& state = afximpl::GetThreadState();
    CWnd* pWnd = state.windows.LookupPermanent(hWnd);
    if (!pWnd && state.pWndInit) {
        // The first message of the window being created by CreateEx.
        pWnd = state.pWndInit;
        // Cleared before the message is handled, so that a window created by a handler does not
        // claim the same object. CreateEx also reads the cleared pointer as proof that the object
        // was picked up.
        state.pWndInit = nullptr;
        if (!pWnd->Attach(hWnd)) pWnd = nullptr;
    }
    if (!pWnd) return ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

namespace {

// The message being handled, for Default(), and the lock that keeps the
// temporary objects, for the length of one call of a window procedure;
// restored however the call ends.
class CurrentMessageScope {
public:
    CurrentMessageScope(afximpl::ThreadState& state, const MSG& message)
        : m_state(state), m_previous(state.lastSentMsg) {
        m_state.lastSentMsg = message;
        // A counter rather than a flag, because calls nest: a handler that sends a message raises
        // it from 1 to 2, and temporary objects stay until the outermost call brings it back to 0.
        ++m_state.tempMapLock;
    }
    ~CurrentMessageScope() {
        --m_state.tempMapLock;
        // Puts the outer message back, so a handler can still call Default() for its own message
        // after having sent others.
        m_state.lastSentMsg = m_previous;
    }
    CurrentMessageScope(const CurrentMessageScope&) = delete;
    CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

private:
    afximpl::ThreadState& m_state;
    // A copy, since the slot in the thread state is overwritten by the new message.
    MSG m_previous;
};

}  // namespace

// A CException thrown by a handler ends that message only (as in MFC):
// WM_CREATE then fails, any other message returns 0.
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // Time and cursor position are zero because a window procedure does not receive them.
    CurrentMessageScope scope(afximpl::GetThreadState(), MSG{hWnd, nMsg, wParam, lParam, 0, {0, 0}});
    LRESULT result = 0;
    try {
        result = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        // Returning -1 from WM_CREATE makes Windows destroy the new window and CreateWindowExW
        // return null.
        result = nMsg == WM_CREATE ? -1 : 0;
        // The exception was thrown as a pointer, so whoever catches it has to dispose of it.
        e->Delete();
    }
    // Runs even after an exception, so a failing handler cannot leave a dead handle in the map.
    // When CWnd::OnNcDestroy has run, the map entry is gone and this does nothing.
    if (nMsg == WM_NCDESTROY) FinishNcDestroy(hWnd, pWnd);
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The result set by OnWndMsg counts only when it reports the message as handled; otherwise the
    // default procedure supplies it.
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

// The handler may destroy and delete this object: nothing after the thunk
// call touches it.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = 0;
    // Commands go through OnCommand and from there by ID and code, not through the lookup by
    // message below. FALSE sends them on to the default procedure.
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        if (pResult) *pResult = 1;
        return TRUE;
    }
    // A notification that OnNotify does not take falls through to the message map lookup.
    if (message == WM_NOTIFY && OnNotify(wParam, lParam, &result)) {
        if (pResult) *pResult = result;
        return TRUE;
    }
    const AFX_MSGMAP_ENTRY* entry = afximpl::FindMessageEntry(GetMessageMap(), message);
    // A thunk may return FALSE as well, in which case the message counts as unhandled and gets its
    // default processing.
    if (!entry || !entry->pfnThunk(this, wParam, lParam, &result)) return FALSE;
    if (pResult) *pResult = result;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed window needs its earlier procedure, which holds the behaviour of the control;
    // it must be called through CallWindowProcW rather than directly.
    if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

namespace {

// Records whether a command is enabled, for the check before routing it.
class CTestCmdUI : public CCmdUI {
public:
    // Only notes the answer, without calling the base class, as no menu item is being updated.
    void Enable(BOOL bOn) override {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // Update handlers may also set a check mark or a text. Those calls have no target during this
    // test and are ignored.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCTSTR) override {}

    // Starts as TRUE, so a command without an update handler counts as enabled.
    BOOL m_bEnabled = TRUE;
};

}  // namespace

// Menu and accelerator commands (no control window) are first asked for
// their state: a command that its update handler disables is dropped.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The low word holds the ID and the high word the code. An accelerator with wParam 0x00010064
    // gives ID 100 and code 1; as it has no control window, the code is replaced by CN_COMMAND
    // below.
    const UINT nID = LOWORD(wParam);
    const HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (nID == 0) return FALSE;
    if (!hWndCtrl) {
        CTestCmdUI state;
        state.m_nID = nID;
        // The return value is not needed: what counts is whether a handler called Enable on the
        // state object.
        OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        // TRUE reports the disabled command as handled, which also keeps it from the default
        // procedure.
        if (!state.m_bEnabled) return TRUE;
        nCode = CN_COMMAND;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// A hook for derived classes: returning TRUE stops the routing and passes the value stored through
// the pointer back to the sender.
BOOL CWnd::OnNotify(WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

LRESULT CWnd::Default() {
    // Uses the parameters recorded by AfxCallWndProc, so changing a handler's own arguments does
    // not alter what the default procedure gets. To pass other values, call DefWindowProc
    // directly.
    const MSG& message = afximpl::GetThreadState().lastSentMsg;
    return DefWindowProc(message.message, message.wParam, message.lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage() {
    // Points into the thread state, whose contents change with each nested message; copy the MSG
    // if it is needed after sending another one.
    return &afximpl::GetThreadState().lastSentMsg;
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// Each window's relations are read before its PreTranslateMessage runs, as
// that may destroy it.
BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    // Starts at the window the message is for and climbs through its parents. A thread message has
    // no window, so the loop does not run and the result is FALSE.
    for (HWND hWnd = pMsg->hwnd; hWnd;) {
        const HWND hWndParent = ::GetParent(hWnd);
        const bool topLevel = (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) == 0;
        // Looks for permanent objects only: a temporary CWnd has no override to call, and making
        // one for each message would be waste.
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg)) return TRUE;
        // Tested after the window had its turn, so the stop window is asked as well. The top-level
        // test is needed because ::GetParent returns the owner of a popup, and the walk must not
        // leave a dialog for its owner.
        if (hWnd == hWndStop || topLevel) break;
        hWnd = hWndParent;
    }
    return FALSE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Relations

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    // A null argument makes the desktop the parent. The result is the former parent, or null.
    return FromHandle(::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : nullptr));
}

CWnd* CWnd::GetOwner() const {
    // No separate owner is stored: the answer is the parent of a child window or the owner of a
    // popup, as ::GetParent reports it.
    return GetParent();
}

namespace {

// A child's parent, or a top-level window's owner.
HWND ParentOrOwner(HWND hWnd) {
    // ::GetParent reports an owner only for windows with WS_POPUP, so other top-level windows have
    // to be asked through GW_OWNER.
    if (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) return ::GetParent(hWnd);
    return ::GetWindow(hWnd, GW_OWNER);
}

}  // namespace

CWnd* CWnd::GetTopLevelParent() const {
    if (!m_hWnd) return nullptr;
    HWND hWnd = m_hWnd;
    // Climbs through parents and owners alike: from a button to its dialog, then to the frame
    // owning the dialog, where the next step is null and the loop ends.
    for (HWND next; (next = ParentOrOwner(hWnd)) != nullptr;) hWnd = next;
    return FromHandle(hWnd);
}

CWnd* CWnd::GetParentOwner() const {
    if (!m_hWnd) return nullptr;
    HWND hWnd = m_hWnd;
    for (HWND parent; (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD) && (parent = ::GetParent(hWnd)) != nullptr;)
        hWnd = parent;
    return FromHandle(hWnd);
}

CWnd* CWnd::GetWindow(UINT nCmd) const {
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

BOOL CWnd::IsChild(const CWnd* pWnd) const {
    // A null object is nobody's child. Windows counts indirect descendants too, but not the window
    // itself.
    return pWnd && ::IsChild(m_hWnd, pWnd->m_hWnd);
}

// Finds a window fit to own a popup and, if pWndTop is given, disables the top window above it.
// The caller then has to enable the window returned through pWndTop once the popup closes.
CWnd* PASCAL CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
    HWND hWnd = pParent ? pParent->m_hWnd : nullptr;
    // Without a usable parent the thread's main window is taken; if that is missing too, the
    // result is null and the popup has no owner.
    if (!hWnd) {
        CWnd* pMainWnd = AfxGetMainWnd();
        hWnd = pMainWnd ? pMainWnd->m_hWnd : nullptr;
    }
    // A popup cannot be owned by a child window.
    while (hWnd && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
    HWND hWndTop = hWnd;
    // Follows ::GetParent to the last window before null. If the owner has nothing above it,
    // hWndTop equals hWnd.
    for (HWND next = hWnd; next; next = ::GetParent(hWndTop)) hWndTop = next;
    if (pWndTop) {
        *pWndTop = nullptr;
        // A window that was disabled already is not reported, so the caller will not enable
        // something another party had disabled. The owner itself is left enabled here.
        if (hWndTop && hWndTop != hWnd && ::IsWindowEnabled(hWndTop)) {
            *pWndTop = hWndTop;
            ::EnableWindow(hWndTop, FALSE);
        }
    }
    return FromHandle(hWnd);
}

CWnd* PASCAL CWnd::GetDesktopWindow() {
    return FromHandle(::GetDesktopWindow());
}

CWnd* PASCAL CWnd::WindowFromPoint(POINT point) {
    return FromHandle(::WindowFromPoint(point));
}

CWnd* CWnd::ChildWindowFromPoint(POINT point) const {
    return FromHandle(::ChildWindowFromPoint(m_hWnd, point));
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID) {
    // Returns the previous ID, which is zero on failure too.
    return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, nID));
}

// ---------------------------------------------------------------------------
// Styles

DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE));
}

namespace {

BOOL ModifyWindowLong(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(hWnd, nIndex));
    // Removing comes before adding, so a bit named in both ends up set. Style 5 with 1 removed and
    // 2 added gives 6.
    const DWORD newStyle = (style & ~dwRemove) | dwAdd;
    // FALSE means that nothing had to change, and no repositioning is done then, even with flags
    // given.
    if (style == newStyle) return FALSE;
    ::SetWindowLongW(hWnd, nIndex, static_cast<LONG>(newStyle));
    // Windows caches frame data, so a changed border shows only after a call with SWP_FRAMECHANGED
    // in nFlags. The fixed flags keep size, position, order and activation as they are.
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

}  // namespace

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyWindowLong(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyWindowLong(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

// ---------------------------------------------------------------------------
// State, position and size

BOOL CWnd::ShowWindow(int nCmdShow) {
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::IsIconic() const {
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const {
    return ::IsZoomed(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // The wndTop family works here because those objects carry the special handle values. A null
    // pointer has the same effect as wndTop, unless SWP_NOZORDER is given.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    // Right and bottom are edges, not sizes: 5, 5, 25, 35 moves the window to 5, 5 with size 20 by
    // 30.
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               bRepaint);
}

void CWnd::BringWindowToTop() {
    ::BringWindowToTop(m_hWnd);
}

void CWnd::GetClientRect(LPRECT lpRect) const {
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    ::ClientToScreen(m_hWnd, lpPoint);
}

// A RECT is laid out as two points, left with top and right with bottom, so each corner is
// converted in place as a POINT.
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const {
    ::ScreenToClient(m_hWnd, lpPoint);
}

// The reverse of the rectangle conversion above, again one corner at a time.
void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

// A null target means screen coordinates. The points are overwritten with the converted values.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, lpPoint, nCount);
}

// The count of 2 covers the two corners of the rectangle.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    ::MapWindowPoints(m_hWnd, pwndTo ? pwndTo->m_hWnd : nullptr, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// ---------------------------------------------------------------------------
// Input

CWnd* CWnd::SetFocus() {
    // The result is the window that had the focus before, or null; it may be a temporary object
    // and should not be stored.
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* PASCAL CWnd::GetFocus() {
    // Reports only windows of the calling thread's message queue, so null does not mean that no
    // window anywhere has the focus.
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* PASCAL CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}

CWnd* CWnd::SetActiveWindow() {
    return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* PASCAL CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}

BOOL CWnd::SetForegroundWindow() {
    // Windows limits which processes may take the foreground, so FALSE is a normal outcome.
    return ::SetForegroundWindow(m_hWnd);
}

CWnd* PASCAL CWnd::GetForegroundWindow() {
    return FromHandle(::GetForegroundWindow());
}

// ---------------------------------------------------------------------------
// Painting

void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

// A null rectangle stands for the whole client area, as Invalidate uses it.
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect) {
    ::ValidateRect(m_hWnd, lpRect);
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
    // When a region is given, Windows ignores the rectangle; with neither, the whole client area
    // is meant.
    return ::RedrawWindow(m_hWnd, lpRectUpdate,
                          prgnUpdate ? static_cast<HRGN>(prgnUpdate->m_hObject) : nullptr, flags);
}

CDC* CWnd::GetDC() {
    // Pair each call with ReleaseDC on the same window, since the device context is borrowed from
    // Windows.
    return CDC::FromHandle(::GetDC(m_hWnd));
}

CDC* CWnd::GetWindowDC() {
    return CDC::FromHandle(::GetWindowDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC) {
    // Takes contexts from GetDC and GetWindowDC alike. A null pointer gives 0, the value for a
    // context that was not released.
    return pDC ? ::ReleaseDC(m_hWnd, pDC->m_hDC) : 0;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    // A null font makes a control go back to the system font. The window does not take over the
    // font, so the CFont has to outlive its use there.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const {
    // Null means that the window uses the system font, not that the call failed.
    return CFont::FromHandle(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
}

// ---------------------------------------------------------------------------
// Timers and scroll bars

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse,
                        void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD)) {
    // With a null callback, the ticks arrive as WM_TIMER and can reach OnTimer. Reusing an ID on
    // the same window replaces the earlier timer.
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    return ::KillTimer(m_hWnd, nIDEvent);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    // Windows rejects the structure if its size is not filled in. The caller still has to set
    // fMask to say which fields are valid.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    // ::SetScrollInfo returns the thumb position, which may well be 0, so its value is not used as
    // a success flag.
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    // The mask comes from the argument and overwrites whatever the caller left in the structure.
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

int CWnd::GetScrollPos(int nBar) const {
    return ::GetScrollPos(m_hWnd, nBar);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) {
    ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}

// ---------------------------------------------------------------------------
// Text and menus

void CWnd::SetWindowText(LPCTSTR lpszString) {
    ::SetWindowTextW(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const {
    // The extra 1 below makes room for the terminating null: a title of four characters needs a
    // count of 5. An empty title gives length 0 and count 1.
    const int length = ::GetWindowTextLengthW(m_hWnd);
    ::GetWindowTextW(m_hWnd, rString.GetBufferSetLength(length), length + 1);
    // The reported length can exceed the text actually copied, so the string is cut to the
    // terminator that was written.
    rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLengthW(m_hWnd);
}

CMenu* CWnd::GetMenu() const {
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu) {
    // A null menu removes the current one from the window. The old menu is not destroyed by this,
    // so its owner still has to do that.
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const {
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

// ---------------------------------------------------------------------------
// Default handlers

int CWnd::OnCreate(LPCREATESTRUCT) {
    // A result of -1 refuses the window. Overrides normally call this first, so that the default
    // processing has run before they add children.
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}

// The last handler a window's object gets: it clears the thread's references, lets the default
// procedure finish, undoes the subclassing and cuts the tie to the handle. An override has to call
// it last, since the object may be deleted on return.
void CWnd::OnNcDestroy() {
    CWinThread* pThread = AfxGetThread();
    if (pThread->m_pMainWnd == this) {
        // Destroying the main window is what ends the thread's message loop, here with exit code
        // 0.
        AfxPostQuitMessage(0);
        pThread->m_pMainWnd = nullptr;
    }
    if (pThread->m_pActiveWnd == this) pThread->m_pActiveWnd = nullptr;
    // Remembered before Default(), because the earlier procedure may replace the window's
    // procedure while it handles this message.
    const LONG_PTR procedure = ::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC);
    Default();
    // Put back the procedure we replaced, unless someone subclassed after us.
    if (m_pfnSuper && ::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC) == procedure)
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    // Cleared only after Default(), which needs it to reach the earlier procedure.
    m_pfnSuper = nullptr;
    Detach();
    // Comes last because an override may delete the object.
    PostNcDestroy();
}

// An override that paints for itself should use BeginPaint instead of calling this; without
// either, the area stays invalid and WM_PAINT keeps coming.
void CWnd::OnPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    // Nonzero tells Windows that the background has been erased.
    return static_cast<BOOL>(Default());
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnMove(int, int) {
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnMButtonDblClk(UINT, CPoint) {
    Default();
}
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) {
    // On a plain window the default processing hands the wheel message to the parent, so a child
    // without scrolling need not forward it itself.
    return static_cast<BOOL>(Default());
}
void CWnd::OnMouseHWheel(UINT, short, CPoint) {
    Default();
}
void CWnd::OnMouseHover(UINT, CPoint) {
    Default();
}
void CWnd::OnMouseLeave() {
    Default();
}
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    // The result is an activation code, which decides whether the window is activated and whether
    // the click is still delivered.
    return static_cast<int>(Default());
}
void CWnd::OnCaptureChanged(CWnd*) {
    Default();
}
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) {
    // An override that sets its own cursor returns TRUE without calling this; the default
    // processing could otherwise set another one.
    return static_cast<BOOL>(Default());
}
LRESULT CWnd::OnNcHitTest(CPoint) {
    // The result is a hit code, and Windows picks the cursor and the following mouse messages by
    // it.
    return Default();
}
void CWnd::OnContextMenu(CWnd*, CPoint) {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysKeyDown(UINT, UINT, UINT) {
    // Default processing is what turns Alt combinations into menu access and Alt+F4 into closing,
    // so an override that drops the call disables them.
    Default();
}
void CWnd::OnSysKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSysChar(UINT, UINT, UINT) {
    Default();
}
UINT CWnd::OnGetDlgCode() {
    // The flags tell a dialog which keys the control wants for itself, such as arrows or Tab.
    return static_cast<UINT>(Default());
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
BOOL CWnd::OnHelpInfo(HELPINFO*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnShowWindow(BOOL, UINT) {
    Default();
}
void CWnd::OnClose() {
    // For a plain window the default processing destroys it; an override keeps the window open by
    // not calling this.
    Default();
}
void CWnd::OnActivate(UINT, CWnd*, BOOL) {
    Default();
}
void CWnd::OnActivateApp(BOOL, DWORD) {
    Default();
}
void CWnd::OnSysCommand(UINT, LPARAM) {
    // Moving, sizing, minimizing and closing from the frame are carried out by the default
    // procedure, so leaving out this call blocks the command.
    Default();
}
void CWnd::OnCancelMode() {
    Default();
}
void CWnd::OnEnable(BOOL) {
    Default();
}
void CWnd::OnWindowPosChanging(WINDOWPOS*) {
    Default();
}
void CWnd::OnWindowPosChanged(WINDOWPOS*) {
    // The default procedure sends WM_SIZE and WM_MOVE from here, so an override that skips the
    // call also silences OnSize and OnMove.
    Default();
}
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) {
    Default();
}

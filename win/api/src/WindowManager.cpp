// Window classes, creation and destruction, the window tree, window longs and
// window text.
//
// Destruction follows Windows: owned windows first; the window loses
// activation, focus and capture (with their messages); then WM_DESTROY goes
// to the window and its descendants parent-first, and WM_NCDESTROY
// children-first, each record freed right after its WM_NCDESTROY. Handlers
// may destroy anything at any point: every step looks windows up again.
#include "internal/WindowManager.h"

#include "internal/SystemClasses.h"

#include "display/Display.h"

#include <algorithm>
#include <cwctype>
#include <optional>

namespace winapi::internal {

namespace {

// Windows keep raw WindowClass pointers, so the records live behind unique_ptr and stay put when
// the vector grows. Classes with a string name take atoms counting up from 0xC000.
struct ClassTable {
    std::vector<std::unique_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
};

// Declared ahead of its definition because the initialiser in Classes() needs it.
ATOM AddClassRecord(ClassTable& table, const WNDCLASSEXW& wc);

// Built on first use and never deleted, so it can still be used while other statics are being torn
// down. The lambda fills the new table through AddClassRecord and not RegisterClassRecord, which
// would call Classes() again before this static has its value.
ClassTable& Classes() {
    static ClassTable* table = [] {
        auto* classes = new ClassTable;
        for (const WNDCLASSEXW& wc : SystemClasses()) AddClassRecord(*classes, wc);
        return classes;
    }();
    return *table;
}

// Compares without regard to case and stops at the terminator of b, so it never reads past it.
// "Edit" against "EDITS" passes the loop for four characters, then finds 'S' where the end should
// be and answers false. b must be a real string, neither null nor an integer atom.
bool SameName(const std::wstring& a, LPCWSTR b) {
    size_t i = 0;
    for (; i < a.size(); ++i) {
        if (b[i] == 0 || std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return b[i] == 0;
}

// The name is either a string or an atom packed into the pointer, and an atom also finds a class
// that was registered with a string name. The pointer returned stays good until UnregisterClassW
// erases the class, so callers hold the lock while they use it.
WindowClass* FindClass(LPCWSTR name) {
    if (!name) return nullptr;
    for (auto& cls : Classes().classes) {
        if (IS_INTRESOURCE(name)) {
            if (cls->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name))) return cls.get();
        } else if (SameName(cls->name, name)) {
            return cls.get();
        }
    }
    return nullptr;
}

ATOM RegisterClassRecord(const WNDCLASSEXW& wc) {
    if (!wc.lpszClassName || !wc.lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The search and the insertion share one lock, so two threads cannot both register the same
    // string name.
    WmLock lock;
    if (!IS_INTRESOURCE(wc.lpszClassName) && FindClass(wc.lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    return AddClassRecord(Classes(), wc);
}

// Does no checking of its own; RegisterClassRecord does that for application classes. An integer
// name becomes the atom itself and leaves the name empty, which GetClassNameW later recognises.
ATOM AddClassRecord(ClassTable& table, const WNDCLASSEXW& wc) {
    auto cls = std::make_unique<WindowClass>();
    if (IS_INTRESOURCE(wc.lpszClassName)) {
        cls->atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(wc.lpszClassName));
    } else {
        cls->name = wc.lpszClassName;
        cls->atom = table.nextAtom++;
    }
    cls->style = wc.style;
    cls->proc = wc.lpfnWndProc;
    // A negative count becomes 0 here, because the cast to size_t below would turn it into a huge
    // allocation.
    cls->clsExtra = std::max(wc.cbClsExtra, 0);
    cls->wndExtra = std::max(wc.cbWndExtra, 0);
    cls->instance = wc.hInstance;
    cls->icon = wc.hIcon;
    cls->iconSmall = wc.hIconSm;
    cls->cursor = wc.hCursor;
    cls->background = wc.hbrBackground;
    // Only the pointer is kept, so a menu name given as a string has to stay valid as long as the
    // class can be queried.
    cls->menuName = wc.lpszMenuName;
    cls->extra.assign(static_cast<size_t>(cls->clsExtra), 0);
    // Copied out first, since cls is null once it has been moved into the table.
    const ATOM atom = cls->atom;
    table.classes.push_back(std::move(cls));
    return atom;
}

// Unlinks the handle from the parent's list but leaves w.parent as it is, so a caller that moves
// the window must set the new parent itself, after this call.
void RemoveFromParent(Window& w) {
    Window* parent = FindWindowRecord(w.parent);
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), w.handle), siblings.end());
}

// The last steps of a window's life, after its WM_NCDESTROY.
void ReleaseRecord(HWND hwnd) {
    // The caller holds the lock. Everything that needs the record (input state, timers, system
    // menu, native window, damage to the parent) has to come before FreeWindow; after it, w must
    // not be touched.
    Window* w = FindWindowRecord(hwnd);
    if (!w) return;
    ForgetWindowInput(*w);
    if (w->thread) RemoveWindowTimers(*w->thread, hwnd);
    DestroySystemMenu(*w);
    if (w->nativeWindow) display::GetDisplay().DestroyNativeWindow(hwnd);
    // A child's rect is relative to its parent's client area, while the damage is given relative
    // to the parent's window corner, hence the offset. With the parent's client area at (4, 24), a
    // child at (10, 10, 60, 30) damages (14, 34, 64, 54). The desktop is not repainted this way.
    if (IsEffectivelyVisible(*w)) {
        if (Window* parent = FindWindowRecord(w->parent); parent && parent->handle != DesktopHandle()) {
            const POINT off{parent->client.left, parent->client.top};
            AddDamage(*parent, RECT{w->rect.left + off.x, w->rect.top + off.y, w->rect.right + off.x,
                                    w->rect.bottom + off.y});
        }
    }
    RemoveFromParent(*w);
    // Balances the increment in RegisterNewWindow; UnregisterClassW refuses the class until the
    // count is back to 0.
    if (w->cls) --w->cls->windowCount;
    // Children left (created during destruction and not yet destroyed) are
    // orphans now: release them as well.
    const std::vector<HWND> orphans = w->children;
    // The child list was copied above because it belongs to the record being freed here.
    FreeWindow(hwnd);
    for (HWND child : orphans) ReleaseRecord(child);
    OnWindowGeometryChanged();
}

// Collects handles, not pointers, because the callers go on to run code that can free records.
// Call it under the lock. For A with children B and C, and D inside B, the order is A, B, D, C.
void CollectPreOrder(HWND hwnd, std::vector<HWND>& out) {
    Window* w = FindWindowRecord(hwnd);
    if (!w) return;
    out.push_back(hwnd);
    for (HWND child : w->children) CollectPreOrder(child, out);
}

// For the tree A with children B and C, and D inside B, the order is D, B, C, A: a window comes
// after all its descendants.
void CollectPostOrder(HWND hwnd, std::vector<HWND>& out) {
    Window* w = FindWindowRecord(hwnd);
    if (!w) return;
    for (HWND child : w->children) CollectPostOrder(child, out);
    out.push_back(hwnd);
}

// Returns a list instead of acting inside the walk, as destroying a window changes the very set
// being walked. Windows already on their way out are left to the call that is destroying them.
std::vector<HWND> OwnedWindows(HWND owner) {
    std::vector<HWND> owned;
    ForEachWindow([&](Window& w) {
        if (w.owner == owner && !w.destroying) owned.push_back(w.handle);
    });
    return owned;
}

bool IsOfCurrentThread(const Window& w) {
    return w.thread == &CurrentThread();
}

// The flag is tested and set in one locked step before the message goes out, so a window gets
// WM_DESTROY from here at most once, even if its handler re-enters. The lock is released before
// the handler runs.
void SendDestroyIfNeeded(HWND hwnd) {
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w || w->destroySent) return;
        w->destroySent = true;
        w->destroying = true;
    }
    SendInternal(hwnd, WM_DESTROY, 0, 0);
}

// Runs two passes over the tree: WM_DESTROY from the top down, then WM_NCDESTROY and release from
// the bottom up. The caller must not hold the lock, since both passes call window procedures.
void DestroyTree(HWND hwnd) {
    std::vector<HWND> preOrder;
    {
        WmLock lock;
        CollectPreOrder(hwnd, preOrder);
        for (HWND h : preOrder) {
            // The whole tree is marked before the first message, so a handler that calls
            // DestroyWindow on a window in it gets TRUE at once and starts no second teardown.
            if (Window* w = FindWindowRecord(h)) w->destroying = true;
        }
    }
    for (HWND h : preOrder) SendDestroyIfNeeded(h);

    // Collected afresh, because WM_DESTROY handlers may have added or removed children since the
    // first list was made.
    std::vector<HWND> postOrder;
    {
        WmLock lock;
        CollectPostOrder(hwnd, postOrder);
    }
    for (HWND h : postOrder) {
        // Does nothing for windows served in the first pass; one created by a WM_DESTROY handler
        // gets its own WM_DESTROY here, before its WM_NCDESTROY.
        SendDestroyIfNeeded(h);
        {
            WmLock lock;
            Window* w = FindWindowRecord(h);
            // An earlier handler may already have destroyed this window.
            if (!w) continue;
            w->finalMessageSent = true;
        }
        SendInternal(h, WM_NCDESTROY, 0, 0);
        // Taken only after the handler has returned, and held to the end of this iteration. The
        // child is thus gone before its parent hears WM_NCDESTROY.
        WmLock lock;
        ReleaseRecord(h);
    }
}

}  // namespace

// The children list is the z-order, front being the top. w.handle must already be set, so a new
// window can be inserted only after it has been allocated.
void InsertIntoParent(Window& w, bool atTop) {
    Window* parent = FindWindowRecord(w.parent);
    if (!parent) return;
    auto& siblings = parent->children;
    if (!atTop) {
        siblings.push_back(w.handle);
        return;
    }
    // Above every sibling of its band: topmost windows stay above the rest.
    auto it = siblings.begin();
    // With siblings T1, T2 (topmost) and N1, a normal window skips two entries and gives T1, T2,
    // new, N1. A topmost window skips this loop and goes to the very front.
    if (!(w.exStyle & WS_EX_TOPMOST)) {
        while (it != siblings.end()) {
            Window* s = FindWindowRecord(*it);
            if (!s || !(s->exStyle & WS_EX_TOPMOST)) break;
            ++it;
        }
    }
    siblings.insert(it, w.handle);
}

// Sends no WM_DESTROY or WM_NCDESTROY. The roots are gathered first, since releasing records
// inside ForEachWindow would change what it walks.
void DestroyThreadWindowsSilently(ThreadState& thread) {
    WmLock lock;
    std::vector<HWND> roots;
    ForEachWindow([&](Window& w) {
        if (w.thread != &thread) return;
        Window* parent = FindWindowRecord(w.parent);
        // A window counts as a root when its parent is missing or belongs to another thread.
        // Windows below a root are released with it, whichever thread they belong to.
        if (!parent || parent->thread != &thread) roots.push_back(w.handle);
    });
    for (HWND root : roots) {
        std::vector<HWND> postOrder;
        CollectPostOrder(root, postOrder);
        for (HWND h : postOrder) ReleaseRecord(h);
    }
    // Cleared last, because ReleaseRecord still works on the thread's timers and can add damage
    // while the loop above runs.
    thread.paintList.clear();
    thread.damagedRoots.clear();
    thread.timers.clear();
    thread.capture = thread.focus = thread.active = nullptr;
}

// Climbs by parent links alone, ignoring styles and owners: with C in B in A on the desktop, each
// of the three answers A. The desktop itself and an unknown handle answer null.
HWND RootOf(HWND hwnd) {
    Window* w = FindWindowRecord(hwnd);
    const HWND desktop = DesktopHandle();
    while (w && w->parent && w->parent != desktop) w = FindWindowRecord(w->parent);
    return w && w->handle != desktop ? w->handle : nullptr;
}

// Differs from RootOf in climbing by style: it stops at the first window that is not a child, even
// if that window sits inside another parent.
HWND ActivationRootOf(HWND hwnd) {
    Window* w = FindWindowRecord(hwnd);
    const HWND desktop = DesktopHandle();
    while (w && w->IsChildStyle()) {
        if (w->parent == desktop) return nullptr;  // a child of the desktop is never activated
        w = FindWindowRecord(w->parent);
    }
    return w && w->handle != desktop ? w->handle : nullptr;
}

// A window counts as its own descendant. SetParent relies on this to refuse placing a window
// inside itself, and DestroyWindow to catch focus held by the window itself.
bool IsDescendantOrSelf(HWND ancestor, HWND hwnd) {
    for (Window* w = FindWindowRecord(hwnd); w; w = FindWindowRecord(w->parent)) {
        if (w->handle == ancestor) return true;
    }
    return false;
}

// One hidden ancestor is enough to make the answer false. The desktop's own style is not
// consulted, and a parent that cannot be found ends the climb just as the desktop does.
bool IsEffectivelyVisible(const Window& w) {
    const HWND desktop = DesktopHandle();
    for (const Window* p = &w; p && p->handle != desktop; p = FindWindowRecord(p->parent)) {
        if (!p->IsVisibleStyle()) return false;
    }
    return true;
}

}  // namespace winapi::internal

using namespace winapi::internal;
namespace display = winapi::display;

// ---------------------------------------------------------------------------
// Classes

ATOM WINAPI RegisterClassW(const WNDCLASSW* wc) {
    if (!wc) return 0;
    // The initialiser is positional and must keep to the field order of WNDCLASSEXW. The last
    // value is the small icon, which WNDCLASSW has no field for.
    WNDCLASSEXW ex{sizeof(WNDCLASSEXW), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                   wc->cbWndExtra,      wc->hInstance,    wc->hIcon,         wc->hCursor,
                   wc->hbrBackground,   wc->lpszMenuName, wc->lpszClassName, nullptr};
    return RegisterClassRecord(ex);
}

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* wc) {
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return RegisterClassRecord(*wc);
}

// The instance is ignored: class names form a single space shared by the whole process.
BOOL WINAPI UnregisterClassW(LPCWSTR name, HINSTANCE) {
    WmLock lock;
    WindowClass* cls = FindClass(name);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Windows hold a raw pointer to their class, so erasing one that is in use would leave them
    // dangling.
    if (cls->windowCount > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    auto& all = Classes().classes;
    // Matches by address, and the erase frees the record, so cls must not be used after this line.
    all.erase(std::remove_if(all.begin(), all.end(), [&](auto& c) { return c.get() == cls; }), all.end());
    return TRUE;
}

BOOL WINAPI GetClassInfoExW(HINSTANCE, LPCWSTR name, LPWNDCLASSEXW out) {
    if (!out) return FALSE;
    WmLock lock;
    WindowClass* cls = FindClass(name);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    out->style = cls->style;
    out->lpfnWndProc = cls->proc;
    out->cbClsExtra = cls->clsExtra;
    out->cbWndExtra = cls->wndExtra;
    out->hInstance = cls->instance;
    out->hIcon = cls->icon;
    out->hCursor = cls->cursor;
    out->hbrBackground = cls->background;
    out->lpszMenuName = cls->menuName;
    // Hands back the caller's own pointer, be it string or atom, so the result does not point into
    // the class record.
    out->lpszClassName = name;
    out->hIconSm = cls->iconSmall;
    // The atom serves as the nonzero BOOL, and GetClassInfoW passes the same value on.
    return cls->atom;
}

// Goes through the extended call and drops the small icon. If the class is not found, the caller's
// structure is left untouched.
BOOL WINAPI GetClassInfoW(HINSTANCE instance, LPCWSTR name, LPWNDCLASSW out) {
    if (!out) return FALSE;
    WNDCLASSEXW ex{};
    ex.cbSize = sizeof(ex);
    const BOOL found = GetClassInfoExW(instance, name, &ex);
    if (!found) return FALSE;
    *out = WNDCLASSW{ex.style, ex.lpfnWndProc, ex.cbClsExtra,    ex.cbWndExtra,   ex.hInstance,
                     ex.hIcon, ex.hCursor,     ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
    return found;
}

// Negative indexes name fields of the class; indexes from 0 up are byte offsets into its extra
// bytes.
ULONG_PTR WINAPI GetClassLongPtrW(HWND hwnd, int index) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w || !w->cls) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    WindowClass& c = *w->cls;
    switch (index) {
        case GCLP_HBRBACKGROUND:
            return reinterpret_cast<ULONG_PTR>(c.background);
        case GCLP_HCURSOR:
            return reinterpret_cast<ULONG_PTR>(c.cursor);
        case GCLP_HICON:
            return reinterpret_cast<ULONG_PTR>(c.icon);
        case GCLP_HICONSM:
            return reinterpret_cast<ULONG_PTR>(c.iconSmall);
        case GCLP_HMODULE:
            return reinterpret_cast<ULONG_PTR>(c.instance);
        case GCLP_WNDPROC:
            return reinterpret_cast<ULONG_PTR>(c.proc);
        case GCLP_MENUNAME:
            return reinterpret_cast<ULONG_PTR>(c.menuName);
        case GCL_STYLE:
            return c.style;
        case GCL_CBWNDEXTRA:
            return static_cast<ULONG_PTR>(c.wndExtra);
        case GCL_CBCLSEXTRA:
            return static_cast<ULONG_PTR>(c.clsExtra);
        default:
            break;
    }
    // The whole value must fit. With 16 extra bytes and an 8-byte ULONG_PTR, offset 8 is the last
    // one accepted, since 9 + 8 is 17. The sign is tested first because a negative index would
    // turn into a huge size_t.
    if (index >= 0 && static_cast<size_t>(index) + sizeof(ULONG_PTR) <= c.extra.size()) {
        ULONG_PTR value;
        // Copied byte by byte, as the offset need not be aligned for a pointer-sized read.
        std::copy_n(c.extra.data() + index, sizeof(value), reinterpret_cast<BYTE*>(&value));
        return value;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

ULONG_PTR WINAPI SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w || !w->cls) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Takes the lock a second time on the same thread, so WmLock has to be re-entrant.
    const ULONG_PTR previous = GetClassLongPtrW(hwnd, index);
    WindowClass& c = *w->cls;
    switch (index) {
        case GCLP_HBRBACKGROUND:
            c.background = reinterpret_cast<HBRUSH>(value);
            break;
        case GCLP_HCURSOR:
            c.cursor = reinterpret_cast<HCURSOR>(value);
            break;
        case GCLP_HICON:
            c.icon = reinterpret_cast<HICON>(value);
            break;
        case GCLP_HICONSM:
            c.iconSmall = reinterpret_cast<HICON>(value);
            break;
        case GCLP_WNDPROC:
            // Reaches only windows created from now on: existing ones carry their own copy of the
            // procedure, taken in NewWindowRecord.
            c.proc = reinterpret_cast<WNDPROC>(value);
            break;
        case GCL_STYLE:
            c.style = static_cast<UINT>(value);
            break;
        default:
            // The menu name, module and extra-byte counts have negative indexes without a case
            // above, so they end up here and are refused as invalid.
            if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= c.extra.size()) {
                std::copy_n(reinterpret_cast<const BYTE*>(&value), sizeof(value), c.extra.data() + index);
            } else {
                SetLastError(ERROR_INVALID_INDEX);
                return 0;
            }
    }
    return previous;
}

int WINAPI GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A window without a class answers "#32769", the name Windows gives the desktop's class.
    std::wstring name = w->cls ? w->cls->name : std::wstring(L"#32769");
    // A class registered by integer has no name, so it is written as its number: atom 100 gives
    // "#100".
    if (w->cls && name.empty()) name = L"#" + std::to_wstring(w->cls->atom);
    // One place is kept for the terminator. "Button" with maxCount 4 yields "But" and returns 3,
    // the length without the terminator.
    const int count = std::min(static_cast<int>(name.size()), maxCount - 1);
    std::copy_n(name.data(), count, buffer);
    buffer[count] = 0;
    return count;
}

// ---------------------------------------------------------------------------
// Creation

namespace {

// Where a new window goes: its parent (the desktop for a top-level window)
// and its owner (the root of the window named, for an owned top-level one).
struct CreationPlace {
    HWND parent = nullptr;
    HWND owner = nullptr;
    // Follows from the parent being the desktop, not from the style, so a WS_CHILD window created
    // directly on the desktop is top-level too.
    bool topLevel = false;
};

// False, with the system's error, when the parent or owner named cannot take the window.
bool FindCreationPlace(DWORD style, HWND parentOrOwner, CreationPlace& place) {
    const HWND desktop = DesktopHandle();
    place.parent = desktop;
    if (style & WS_CHILD) {
        // A child has no default parent, whereas a top-level window may name nobody and simply has
        // no owner.
        if (!parentOrOwner) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return false;
        }
        if (!FindWindowRecord(parentOrOwner)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        place.parent = parentOrOwner;
    } else if (parentOrOwner && parentOrOwner != desktop) {
        if (!FindWindowRecord(parentOrOwner)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return false;
        }
        // Naming a button inside a dialog makes the dialog's root the owner, so ownership links
        // top-level windows and not controls.
        place.owner = RootOf(parentOrOwner);
    }
    place.topLevel = place.parent == desktop;
    return true;
}

// CW_USEDEFAULT: every window starts at its parent's origin (our desktop
// has no cascade of its own); a top-level window gets a default size, a
// child none.
constexpr int kDefaultPosition = 0;
constexpr SIZE kDefaultTopLevelSize{640, 480};

// The first value of each pair decides for both. CW_USEDEFAULT for x discards the given y, and for
// width discards the given height: a top-level window asked for with that width and height 50
// becomes 640 by 480.
void ApplyDefaultPlacement(bool topLevel, int& x, int& y, int& width, int& height) {
    if (x == CW_USEDEFAULT) x = y = kDefaultPosition;
    if (width == CW_USEDEFAULT) {
        width = topLevel ? kDefaultTopLevelSize.cx : 0;
        height = topLevel ? kDefaultTopLevelSize.cy : 0;
    }
    // Keeps right and bottom from falling left of or above the origin when the caller passes a
    // negative size.
    width = std::max(width, 0);
    height = std::max(height, 0);
}

std::unique_ptr<Window> NewWindowRecord(ThreadState& thread, WindowClass* cls, DWORD exStyle, DWORD style,
                                        const CreationPlace& place, const RECT& rect, HMENU menu,
                                        HINSTANCE instance) {
    auto w = std::make_unique<Window>();
    w->thread = &thread;
    w->cls = cls;
    // Copied per window, so that replacing it through GWLP_WNDPROC affects this window and not the
    // class.
    w->proc = cls->proc;
    // The window starts hidden whatever was asked. CreateWindowExW shows it through ShowWindow
    // once the creation messages have gone through.
    w->style = style & ~WS_VISIBLE;
    if (place.topLevel && !(style & WS_CHILD)) w->style |= WS_CLIPSIBLINGS;
    // Neither child nor popup means an overlapped window, which has a caption in Windows too. A
    // top-level window created with style 0 ends up with WS_CAPTION and WS_CLIPSIBLINGS.
    if (!(style & (WS_CHILD | WS_POPUP))) w->style |= WS_CAPTION;
    w->exStyle = exStyle;
    w->parent = place.parent;
    w->owner = place.owner;
    w->rect = rect;
    // The menu argument doubles as the control ID of a child window, which GetDlgItem and
    // GetDlgCtrlID read back.
    w->id = reinterpret_cast<UINT_PTR>(menu);
    w->instance = instance;
    w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
    w->surface = std::make_shared<Surface>();
    if (style & WS_VSCROLL) w->vbar = ScrollBarState{true, 0, 100, 0, 0, 0, false};
    if (style & WS_HSCROLL) w->hbar = ScrollBarState{true, 0, 100, 0, 0, 0, false};
    // Must come before the resize below, which takes its measurements from the client area.
    RecomputeClient(*w);
    w->surface->Resize(w->ClientWidth(), w->ClientHeight());
    return w;
}

// A top-level window is shown by the display back end as a native window of its own.
void CreateNativeWindowFor(HWND hwnd, Window& record, DWORD exStyle, DWORD style) {
    display::NativeWindowInfo info;
    info.rect = record.rect;
    info.popup = (style & WS_POPUP) || (style & WS_CHILD);
    info.toolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0;
    info.topmost = (exStyle & WS_EX_TOPMOST) != 0;
    // This flag is what ReleaseRecord, DestroyWindow and SetParent consult before they touch the
    // native window, so it has to match the display's state.
    record.nativeWindow = true;
    display::GetDisplay().CreateNativeWindow(hwnd, info);
}

// Enters the new window into the window manager: its handle, its place in
// the parent's children and its native window. Null when out of handles.
HWND RegisterNewWindow(std::unique_ptr<Window> w, DWORD exStyle, DWORD style, bool topLevel) {
    // Both raw pointers are taken before the move. Moving the unique_ptr does not move the object,
    // so record stays valid as long as the allocation succeeds.
    WindowClass* cls = w->cls;
    ++cls->windowCount;
    Window* record = w.get();
    const HWND hwnd = AllocateWindow(std::move(w));
    if (!hwnd) {
        // Undoes the increment, or the class could never be unregistered.
        --cls->windowCount;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A top-level window opens above its peers, while a child goes below its siblings, so that
    // children created in turn are also enumerated in that order.
    InsertIntoParent(*record, /*atTop=*/topLevel);
    if (topLevel) CreateNativeWindowFor(hwnd, *record, exStyle, style);
    return hwnd;
}

// The CBT hook, WM_NCCREATE and WM_CREATE, in the system's order. False
// when the window did not survive them (a refusal takes it away again).
bool SendCreationMessages(ThreadState& thread, HWND hwnd, CREATESTRUCTW& cs) {
    if (HasHooks(thread, WH_CBT)) {
        CBT_CREATEWNDW cbt{&cs, HWND_TOP};
        // A nonzero answer from the hook refuses the window. It is released without WM_NCDESTROY,
        // as WM_NCCREATE has not been sent yet.
        if (CallHookChain(thread, WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd),
                          reinterpret_cast<LPARAM>(&cbt)) != 0) {
            WmLock lock;
            ReleaseRecord(hwnd);
            return false;
        }
    }
    // Hooks and handlers can destroy the window, so its handle is tested again after each of them.
    if (!IsLiveHandle(hwnd)) return false;
    // A zero answer refuses the window at its first message. It then gets WM_NCDESTROY but no
    // WM_DESTROY, because it never got as far as WM_CREATE.
    if (!SendInternal(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (Window* w = FindWindowRecord(hwnd)) {
            w->finalMessageSent = true;
            SendInternal(hwnd, WM_NCDESTROY, 0, 0);
            WmLock lock;
            ReleaseRecord(hwnd);
        }
        return false;
    }
    if (!IsLiveHandle(hwnd)) return false;
    // By now the window is fully set up, so -1 sends it through the ordinary DestroyWindow with
    // all its messages.
    if (SendInternal(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (IsLiveHandle(hwnd)) DestroyWindow(hwnd);
        return false;
    }
    return IsLiveHandle(hwnd);
}

// As CreateWindowEx does after WM_CREATE: the first size and position.
bool SendFirstSizeAndPosition(HWND hwnd) {
    int cw = 0, ch = 0, cx = 0, cy = 0;
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w) return false;
        cw = w->ClientWidth();
        ch = w->ClientHeight();
        // WM_MOVE reports the corner of the client area, not of the window. A window at (100, 50)
        // whose client area starts at (4, 24) reports (104, 74).
        cx = w->rect.left + w->client.left;
        cy = w->rect.top + w->client.top;
        // Noted before the messages go out, so a handler that moves or sizes the window finds
        // these values already in place.
        w->reportedSize = SIZE{cw, ch};
        w->reportedPos = POINT{cx, cy};
    }
    SendInternal(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cw, ch));
    if (!IsLiveHandle(hwnd)) return false;
    SendInternal(hwnd, WM_MOVE, 0, MAKELPARAM(cx, cy));
    return IsLiveHandle(hwnd);
}

}  // namespace

HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parentOrOwner, HMENU menu, HINSTANCE instance,
                            LPVOID param) {
    ThreadState& thread = CurrentThread();
    HWND hwnd = nullptr;
    // One structure serves the hook, WM_NCCREATE and WM_CREATE, so what one handler changes in it
    // the next one sees. It lives outside the locked block because it is used after the lock is
    // released.
    CREATESTRUCTW cs{};
    {
        // Held from the class lookup until the window is counted, so the class cannot be
        // unregistered in between.
        WmLock lock;
        WindowClass* cls = FindClass(className);
        if (!cls) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        CreationPlace place;
        if (!FindCreationPlace(style, parentOrOwner, place)) return nullptr;
        ApplyDefaultPlacement(place.topLevel, x, y, width, height);
        const RECT rect{x, y, x + width, y + height};
        hwnd = RegisterNewWindow(NewWindowRecord(thread, cls, exStyle, style, place, rect, menu, instance),
                                 exStyle, style, place.topLevel);
        if (!hwnd) return nullptr;
        // A top-level window is told the handle the caller passed, not the root that became its
        // owner.
        const HWND csParent = place.topLevel ? parentOrOwner : place.parent;
        // Note the field order of CREATESTRUCTW: height before width and y before x.
        cs = CREATESTRUCTW{param, instance, menu, csParent, height, width, y, x, static_cast<LONG>(style),
                           windowName, className, exStyle};
    }
    if (!SendCreationMessages(thread, hwnd, cs)) return nullptr;
    if (!SendFirstSizeAndPosition(hwnd)) return nullptr;
    if (style & WS_MAXIMIZE) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    // Showing comes last, after the window procedure has handled creation and the first size.
    // ShowWindow sends messages too, hence the final test of the handle.
    if ((style & WS_VISIBLE) && IsLiveHandle(hwnd)) ShowWindow(hwnd, SW_SHOW);
    return IsLiveHandle(hwnd) ? hwnd : nullptr;
}

// ---------------------------------------------------------------------------
// Destruction

namespace {

// As the system does: a visible window being destroyed is hidden in the
// open, a child hearing WM_SHOWWINDOW(FALSE) first, every window
// WM_WINDOWPOSCHANGING (and, once hidden, WM_WINDOWPOSCHANGED). Answers the
// position sent, or nothing for a window that was not visible.
std::optional<WINDOWPOS> AnnounceHidingBeforeDestruction(HWND hwnd) {
    WINDOWPOS wp{
        hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE};
    bool child = false;
    {
        WmLock lock;
        const Window* w = FindWindowRecord(hwnd);
        // Looks at the window's own style only, so a window marked visible inside a hidden parent
        // is announced as well.
        if (!w || !(w->style & WS_VISIBLE)) return std::nullopt;
        child = w->IsChildStyle();
        wp.x = w->rect.left;
        wp.y = w->rect.top;
        wp.cx = w->rect.right - w->rect.left;
        wp.cy = w->rect.bottom - w->rect.top;
    }
    if (child) SendInternal(hwnd, WM_SHOWWINDOW, FALSE, 0);
    if (!IsLiveHandle(hwnd)) return std::nullopt;
    // The handler gets a copy, so its edits do not reach the position that is returned and later
    // sent with WM_WINDOWPOSCHANGED.
    WINDOWPOS changing = wp;
    SendInternal(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&changing));
    return wp;
}

}  // namespace

// Runs in stages: owned windows, hiding, activation, focus and capture, then DestroyTree. Messages
// go out with the lock released, and a stage that finds the window already gone ends the call with
// TRUE.
BOOL WINAPI DestroyWindow(HWND hwnd) {
    ThreadState& thread = CurrentThread();
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w || hwnd == DesktopHandle()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // Only the thread that created a window may destroy it.
        if (!IsOfCurrentThread(*w)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A handler calling this again for the same window gets TRUE, and the outer call finishes
        // the work. The flag is set before the hook and the messages so that this holds from the
        // start.
        if (w->destroying) return TRUE;
        w->destroying = true;
    }
    if (HasHooks(thread, WH_CBT))
        CallHookChain(thread, WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hwnd), 0);

    // The recursion also takes windows owned by the owned ones. Their handlers may destroy this
    // window too, hence the test that follows.
    for (HWND owned : OwnedWindows(hwnd)) DestroyWindow(owned);
    if (!IsLiveHandle(hwnd)) return TRUE;

    const std::optional<WINDOWPOS> hiding = AnnounceHidingBeforeDestruction(hwnd);
    if (!IsLiveHandle(hwnd)) return TRUE;
    // Hide, then give up activation, focus and capture while the window can
    // still see the messages.
    {
        WmLock lock;
        // Damage is recorded while the style still says visible. The parent's share uses the same
        // client-area offset as ReleaseRecord, which will find the window hidden later and not
        // repeat it.
        if (Window* w = FindWindowRecord(hwnd); w && IsEffectivelyVisible(*w)) {
            AddDamageWholeWindow(*w);
            if (Window* parent = FindWindowRecord(w->parent); parent && parent->handle != DesktopHandle()) {
                const POINT off{parent->client.left, parent->client.top};
                AddDamage(*parent, RECT{w->rect.left + off.x, w->rect.top + off.y, w->rect.right + off.x,
                                        w->rect.bottom + off.y});
            }
            w->style &= ~WS_VISIBLE;
            if (w->nativeWindow) display::GetDisplay().ShowNativeWindow(hwnd, false);
            OnWindowGeometryChanged();
        }
    }
    if (hiding) {
        // Carries the position read before hiding, again as a copy the handler may change.
        WINDOWPOS done = *hiding;
        SendInternal(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
        if (!IsLiveHandle(hwnd)) return TRUE;
    }
    HWND nextActive = nullptr;
    bool wasActive = false;
    {
        WmLock lock;
        wasActive = thread.active == hwnd;
        // The successor is chosen under the lock, but activation sends messages and so waits until
        // the lock is released.
        if (wasActive) nextActive = PickNextActiveWindow(thread, hwnd);
    }
    if (wasActive) ActivateInternal(nextActive, WA_ACTIVE);
    HWND focus = nullptr;
    HWND focusParent = nullptr;
    {
        WmLock lock;
        // Covers focus held by any descendant too, since the whole tree is about to go.
        if (thread.focus && IsDescendantOrSelf(hwnd, thread.focus)) {
            focus = thread.focus;
            Window* w = FindWindowRecord(hwnd);
            // As the system does: a child taking the focus with it leaves the
            // focus to its parent.
            if (w && w->IsChildStyle() && IsLiveHandle(w->parent))
                focusParent = w->parent;
            else
                thread.focus = nullptr;
        }
        if (thread.capture && IsDescendantOrSelf(hwnd, thread.capture)) {
            // Cleared together with the pointer grab, so the display does not keep sending the
            // mouse to a window that is going away.
            thread.capture = nullptr;
            display::GetDisplay().GrabPointer(nullptr);
        }
    }
    // The capture goes without WM_CAPTURECHANGED: the system does not tell a
    // window being destroyed that it lost the mouse.
    if (focusParent) {
        SetFocusInternal(focusParent);
        WmLock lock;
        // Handlers run by SetFocusInternal may have put the focus back inside the doomed tree. It
        // is dropped here so that the thread does not keep a handle about to die.
        if (thread.focus && IsLiveHandle(hwnd) && IsDescendantOrSelf(hwnd, thread.focus))
            thread.focus = nullptr;
    } else if (focus && IsLiveHandle(focus)) {
        // thread.focus is already null at this point, and the zero wParam tells the window that no
        // other one receives the focus.
        SendInternal(focus, WM_KILLFOCUS, 0, 0);
    }
    if (!IsLiveHandle(hwnd)) return TRUE;

    DestroyTree(hwnd);
    return TRUE;
}

// ---------------------------------------------------------------------------
// The tree

BOOL WINAPI IsWindow(HWND hwnd) {
    return IsLiveHandle(hwnd) ? TRUE : FALSE;
}

HWND WINAPI GetDesktopWindow() {
    return DesktopHandle();
}

BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    // Climbs only through child-style windows, so a popup in the chain ends the search. The walk
    // starts by comparing the parent, which means a window is never its own child.
    while (w && w->IsChildStyle()) {
        if (w->parent == parent) return parent != nullptr;
        w = FindWindowRecord(w->parent);
    }
    return FALSE;
}

// Every descendant, parent before children and each level in z-order, as
// the tree stood when the enumeration began (without a parent: the
// top-level windows, as EnumWindows); windows destroyed by the callback
// meanwhile are skipped.
BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    if (!proc) return FALSE;
    std::vector<HWND> descendants;
    {
        WmLock lock;
        Window* w = parent ? FindWindowRecord(parent) : &Desktop();
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        for (HWND child : w->children) {
            // A given parent yields the full subtree; without one, only the top-level windows
            // themselves are listed.
            if (parent) {
                CollectPreOrder(child, descendants);
            } else {
                descendants.push_back(child);
            }
        }
    }
    // The lock is not held here, so the callback is free to create or destroy windows.
    for (HWND child : descendants) {
        if (!IsLiveHandle(child)) continue;
        // A callback returning FALSE ends the enumeration early, and the result is still TRUE.
        if (!proc(child, lParam)) break;
    }
    return TRUE;
}

HWND WINAPI GetParent(HWND hwnd) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // A child answers its parent and a popup its owner. An overlapped window answers null even
    // when it has an owner; GetWindow with GW_OWNER reveals that one.
    if (w->IsChildStyle()) return w->parent;
    if (w->style & WS_POPUP) return w->owner;
    return nullptr;
}

HWND WINAPI SetParent(HWND child, HWND newParent) {
    WmLock lock;
    Window* w = FindWindowRecord(child);
    const HWND desktop = DesktopHandle();
    if (!w || child == desktop) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (!newParent) newParent = desktop;
    Window* parent = FindWindowRecord(newParent);
    // Refuses the window itself and its descendants as new parent, which would make a loop that
    // walks such as RootOf never leave.
    if (!parent || IsDescendantOrSelf(child, newParent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const HWND oldParent = w->parent;
    // The old place is damaged before the move and the new one after it, as both need repainting.
    if (IsEffectivelyVisible(*w)) AddDamageWholeWindow(*w);
    // The order matters: unlinking goes by the old w->parent and inserting by the new one. The
    // rect keeps its numbers, so a window at (10, 10) in its old parent appears at (10, 10) in the
    // new one.
    RemoveFromParent(*w);
    w->parent = newParent;
    InsertIntoParent(*w, /*atTop=*/true);
    const bool topLevel = newParent == desktop;
    // The display has native windows just for top-level windows, so one is created on arrival at
    // the desktop and destroyed on leaving it.
    if (topLevel && !w->nativeWindow) {
        display::NativeWindowInfo info;
        info.rect = w->rect;
        info.popup = (w->style & (WS_POPUP | WS_CHILD)) != 0;
        info.toolWindow = (w->exStyle & WS_EX_TOOLWINDOW) != 0;
        w->nativeWindow = true;
        display::GetDisplay().CreateNativeWindow(child, info);
        // Unlike a newly created window, this one may already be visible, so the native window
        // takes over its state at once.
        display::GetDisplay().ShowNativeWindow(child, w->IsVisibleStyle());
    } else if (!topLevel && w->nativeWindow) {
        w->nativeWindow = false;
        display::GetDisplay().DestroyNativeWindow(child);
    }
    if (IsEffectivelyVisible(*w)) AddDamageWholeWindow(*w);
    OnWindowGeometryChanged();
    return oldParent;
}

HWND WINAPI GetWindow(HWND hwnd, UINT cmd) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    if (cmd == GW_OWNER) return w->owner;
    if (cmd == GW_ENABLEDPOPUP) return nullptr;
    // The remaining commands concern siblings. The desktop has no parent and therefore no answer.
    Window* parent = FindWindowRecord(w->parent);
    if (!parent) return nullptr;
    const auto& siblings = parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (it == siblings.end()) return nullptr;
    switch (cmd) {
        case GW_HWNDFIRST:
            return siblings.front();
        case GW_HWNDLAST:
            return siblings.back();
        // Next means further down in z-order. Among A, B, C from top to bottom, B has C as next
        // and A as previous; at either end the answer is null.
        case GW_HWNDNEXT:
            return (it + 1) == siblings.end() ? nullptr : *(it + 1);
        case GW_HWNDPREV:
            return it == siblings.begin() ? nullptr : *(it - 1);
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
    }
}

HWND WINAPI GetTopWindow(HWND hwnd) {
    // Null stands for the desktop, which gives the topmost top-level window.
    return GetWindow(hwnd ? hwnd : DesktopHandle(), GW_CHILD);
}

HWND WINAPI GetAncestor(HWND hwnd, UINT flags) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w || hwnd == DesktopHandle()) return nullptr;
    switch (flags) {
        case GA_PARENT:
            // Unlike GetParent, this ignores owners and answers the desktop for a top-level
            // window.
            return w->parent;
        case GA_ROOT:
            return RootOf(hwnd);
        case GA_ROOTOWNER: {
            HWND root = RootOf(hwnd);
            // Follows owners upward from the root: a message box owned by a dialog owned by the
            // main window answers the main window. Owners are stored as roots, so no climb through
            // parents is needed between steps.
            for (Window* r = FindWindowRecord(root); r && r->owner; r = FindWindowRecord(r->owner))
                root = r->owner;
            return root;
        }
        default:
            return nullptr;
    }
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
    WmLock lock;
    Window* w = FindWindowRecord(dialog);
    if (!w) return nullptr;
    // Searches direct children only, from the top of the z-order; if two share an ID, the upper
    // one is returned.
    for (HWND child : w->children) {
        Window* c = FindWindowRecord(child);
        if (c && static_cast<int>(c->id) == id) return child;
    }
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    // For other windows the ID field holds the menu argument, which is no control ID, so they
    // answer 0.
    if (!w || !w->IsChildStyle()) return 0;
    return static_cast<int>(w->id);
}

DWORD WINAPI GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w) return 0;
    // All windows live in this process, so its own ID is the answer. For an unknown handle the
    // caller's variable is left untouched.
    if (processId) *processId = GetCurrentProcessId();
    return w->thread ? w->thread->id : 0;
}

// ---------------------------------------------------------------------------
// Window longs

namespace {

// Must be called without the lock, because both messages run the window procedure.
// WM_STYLECHANGING may alter the new style, and the altered value is what gets stored.
void SendStyleChange(HWND hwnd, int index, DWORD oldValue, DWORD newValue) {
    STYLESTRUCT change{oldValue, newValue};
    SendInternal(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&change));
    DWORD applied = change.styleNew;
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w) return;
        if (index == GWL_STYLE) {
            // A top-level window always clips its siblings, whatever it is given.
            if (w->parent == DesktopHandle()) applied |= WS_CLIPSIBLINGS;
            w->style = applied;
        } else {
            w->exStyle = applied;
        }
    }
    // Reports the style as stored, which can differ from the one the caller asked for.
    STYLESTRUCT changed{oldValue, applied};
    SendInternal(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&changed));
}

// The ok flag separates a stored 0 from an index that does not exist. SetWindowLongPtrW also uses
// it to validate an index before writing.
LONG_PTR ReadLong(Window& w, int index, bool& ok) {
    ok = true;
    switch (index) {
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(w.proc);
        case GWLP_HINSTANCE:
            return reinterpret_cast<LONG_PTR>(w.instance);
        case GWLP_HWNDPARENT:
            return reinterpret_cast<LONG_PTR>(w.IsChildStyle() ? w.parent : w.owner);
        case GWLP_ID:
            return static_cast<LONG_PTR>(w.id);
        case GWL_STYLE:
            // The cast to LONG extends the sign: a style with WS_POPUP (0x80000000) reads as a
            // negative number, also where LONG_PTR is 64 bits wide.
            return static_cast<LONG>(w.style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(w.exStyle);
        case GWLP_USERDATA:
            return w.userData;
        default:
            break;
    }
    // The last byte of the value must still lie in the extra bytes: with 8 of them and an 8-byte
    // LONG_PTR, only offset 0 passes.
    if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w.extra.size()) {
        LONG_PTR value;
        std::copy_n(w.extra.data() + index, sizeof(value), reinterpret_cast<BYTE*>(&value));
        return value;
    }
    ok = false;
    return 0;
}

}  // namespace

LONG_PTR WINAPI GetWindowLongPtrW(HWND hwnd, int index) {
    WmLock lock;
    Window* w = FindWindowRecord(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    bool ok = false;
    const LONG_PTR value = ReadLong(*w, index, ok);
    // The value returned is 0 in this case, which may also be a genuine value, so the error code
    // is what tells them apart.
    if (!ok) SetLastError(ERROR_INVALID_INDEX);
    return value;
}

LONG_PTR WINAPI SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    DWORD oldStyle = 0;
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w || hwnd == DesktopHandle()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        bool ok = false;
        // Read first for the return value, and also to check the index: the default case below
        // writes to the extra bytes without a bounds test of its own.
        const LONG_PTR previous = ReadLong(*w, index, ok);
        if (!ok) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        switch (index) {
            case GWLP_WNDPROC:
                // Another thread may read the window procedure but not replace it.
                if (!IsOfCurrentThread(*w)) {
                    SetLastError(ERROR_ACCESS_DENIED);
                    return 0;
                }
                w->proc = reinterpret_cast<WNDPROC>(value);
                return previous;
            case GWLP_HINSTANCE:
                w->instance = reinterpret_cast<HINSTANCE>(value);
                return previous;
            case GWLP_HWNDPARENT:
                // The new owner is reduced to its root, as at creation. For a child the value is
                // ignored, since its parent changes through SetParent.
                if (!w->IsChildStyle()) w->owner = RootOf(reinterpret_cast<HWND>(value));
                return previous;
            case GWLP_ID:
                w->id = static_cast<UINT_PTR>(value);
                return previous;
            case GWLP_USERDATA:
                w->userData = value;
                return previous;
            case GWL_STYLE:
            case GWL_EXSTYLE:
                // A style change leaves the switch instead of returning, because its messages must
                // go out after the lock is released.
                oldStyle = static_cast<DWORD>(previous);
                break;
            default:
                std::copy_n(reinterpret_cast<const BYTE*>(&value), sizeof(value), w->extra.data() + index);
                return previous;
        }
    }
    SendStyleChange(hwnd, index, oldStyle, static_cast<DWORD>(value));
    return static_cast<LONG>(oldStyle);
}

LONG WINAPI GetWindowLongW(HWND hwnd, int index) {
    // These four hold pointer-sized values that a 32-bit LONG could cut short, so they are
    // available only through GetWindowLongPtrW.
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT ||
        index == GWLP_USERDATA) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return static_cast<LONG>(GetWindowLongPtrW(hwnd, index));
}

LONG WINAPI SetWindowLongW(HWND hwnd, int index, LONG value) {
    if (index == GWLP_WNDPROC || index == GWLP_HINSTANCE || index == GWLP_HWNDPARENT ||
        index == GWLP_USERDATA) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

// ---------------------------------------------------------------------------
// Text: always through WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH. Windows reads
// the stored caption directly only for a window of another process; a
// window of another thread of this process is sent the message, so the
// reader waits for that thread to take it.

BOOL WINAPI SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!IsLiveHandle(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Null text is sent as an empty string, so the window procedure always receives a real pointer
    // from here.
    return SendInternal(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) ? TRUE : FALSE;
}

int WINAPI GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0) return 0;
    if (!IsLiveHandle(hwnd)) {
        // Emptied so that a caller who ignores the result still reads a terminated string.
        buffer[0] = 0;
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // maxCount includes room for the terminator, as WM_GETTEXT expects.
    return static_cast<int>(
        SendInternal(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLengthW(HWND hwnd) {
    if (!IsLiveHandle(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(SendInternal(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// A null class or window name matches anything. Class names ignore case or go by atom, whereas the
// title must match exactly. The title is read from the record under the lock, so no message is
// sent to the windows examined.
HWND WINAPI FindWindowW(LPCWSTR className, LPCWSTR windowName) {
    WmLock lock;
    for (HWND hwnd : Desktop().children) {  // topmost first
        Window* w = FindWindowRecord(hwnd);
        // A window on its way out is skipped, so the caller is not handed a handle about to become
        // invalid.
        if (!w || w->destroying) continue;
        if (className && !(w->cls && (IS_INTRESOURCE(className)
                                          ? w->cls->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(className))
                                          : SameName(w->cls->name, className))))
            continue;
        if (windowName && w->text != windowName) continue;
        return hwnd;
    }
    return nullptr;
}

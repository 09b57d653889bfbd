// The software window manager: every HWND, its record, its thread, and the
// helpers that the user-side sources share.
//
// Map:
//   handles      — a fixed table of slots; HWND = (generation << 16) | slot.
//                  Freed slots go to the back of a FIFO, so a handle value
//                  comes back only after 65535 other windows and a new
//                  generation: stale handles stay invalid.
//   the lock     — one recursive lock (WmLock) guards every window record,
//                  class and per-thread field marked "WM lock". It is never
//                  held while a window procedure, hook or timer procedure
//                  runs; code that calls out keeps handles, not pointers, and
//                  looks the window up again afterwards.
//   threads      — ThreadState: the queues of one thread (own mutex, so that
//                  PostMessageW from any thread takes no global lock) and its
//                  input state (capture, focus, active window, key state).
//   sources      — WindowManager.cpp (classes, create, destroy, tree, longs,
//                  text), WindowPos.cpp (show, move, z-order, coordinates),
//                  MessageQueue.cpp (post, send, retrieve, dispatch),
//                  Input.cpp (raw events, capture, focus, activation, cursor,
//                  key state, mouse tracking), Paint.cpp (update regions, DCs,
//                  composition), ScrollBars.cpp, Timers.cpp, Hooks.cpp,
//                  DefWindowProc.cpp, Menus.cpp, SystemMetrics.cpp.
#pragma once

#include <windows.h>

#include "display/Display.h"
#include "internal/RectSet.h"
#include "internal/Surface.h"

#include <array>
#include <atomic>
#include <climits>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace winapi::internal {

struct ThreadState;

// ---------------------------------------------------------------------------
// Records

struct WindowClass {
    std::wstring name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSmall = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCWSTR menuName = nullptr;
    std::vector<BYTE> extra;
    int windowCount = 0;
};

struct ScrollBarState {
    bool exists = false;
    int min = 0;
    int max = 0;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    bool tracking = false;
};

struct Window {
    HWND handle = nullptr;
    ThreadState* thread = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // the desktop for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children;    // z-order, topmost first
    RECT rect{0, 0, 0, 0};         // window rectangle, parent client coordinates
    RECT client{0, 0, 0, 0};       // client rectangle, window coordinates
    RECT restoreRect{0, 0, 0, 0};  // before maximising
    std::wstring text;
    UINT_PTR id = 0;  // control id of a child, menu of a top-level window
    HMENU systemMenu = nullptr;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    std::shared_ptr<Surface> surface;  // kept alive by outstanding DCs
    RectSet update;                    // client coordinates
    bool erasePending = false;
    ScrollBarState vbar;
    ScrollBarState hbar;
    bool destroying = false;
    bool destroySent = false;
    bool finalMessageSent = false;  // WM_NCDESTROY: nothing may follow it
    bool nativeWindow = false;
    SIZE reportedSize{-1, -1};            // last WM_SIZE
    POINT reportedPos{INT_MIN, INT_MIN};  // last WM_MOVE
    Surface composed;                     // top-level windows: the presented picture
    RECT damage{0, 0, 0, 0};              // window coordinates, not yet presented

    bool IsChildStyle() const { return (style & WS_CHILD) != 0; }
    bool IsVisibleStyle() const { return (style & WS_VISIBLE) != 0; }
    int ClientWidth() const { return client.right - client.left; }
    int ClientHeight() const { return client.bottom - client.top; }
};

// ---------------------------------------------------------------------------
// The lock

// Recursive; counts its depth per thread so that call-outs can assert that
// it is not held.
class WmLock {
public:
    WmLock();
    ~WmLock();
    WmLock(const WmLock&) = delete;
    WmLock& operator=(const WmLock&) = delete;
};
bool WmLockHeld();

// ---------------------------------------------------------------------------
// Handles (WM lock for records; IsLiveHandle and OwnerOfHandle need none)

Window* FindWindowRecord(HWND hwnd);  // null for invalid, destroyed or stale handles
Window& Desktop();
HWND DesktopHandle();
HWND AllocateWindow(std::unique_ptr<Window> window);
void FreeWindow(HWND hwnd);  // removes the record; posted messages to it are dropped
bool IsLiveHandle(HWND hwnd);
ThreadState* OwnerOfHandle(HWND hwnd);
// Calls fn(Window&) for every live window record (WM lock).
template <typename Fn>
void ForEachWindow(Fn fn);
std::vector<HWND> AllWindowHandles();

// ---------------------------------------------------------------------------
// Threads

struct SentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    ThreadState* sender;
    LRESULT result = 0;
    bool done = false;  // sender's mutex
};

// A raw display event on its way to becoming an input message.
struct InputEntry {
    display::DisplayEvent raw;
    DWORD time = 0;
    std::array<BYTE, 256> keys{};  // the key state once this event is taken
    bool previouslyDown = false;   // keyboard: the key was down before
    bool cooking = false;          // being cooked: a nested retrieval must not take it
    bool trackingOnly = false;     // only updates this thread's mouse tracking
    bool cooked = false;
    MSG msg{};
    WCHAR ch = 0;
};

// A growable ring of posted messages: no allocation per message.
class MessageRing {
public:
    bool Empty() const { return m_count == 0; }
    size_t Size() const { return m_count; }
    MSG& At(size_t i) { return m_buffer[(m_head + i) % m_buffer.size()]; }
    void Push(const MSG& msg);
    void RemoveAt(size_t i);
    void Clear();

private:
    std::vector<MSG> m_buffer;
    size_t m_head = 0;
    size_t m_count = 0;
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    uint64_t due;
};

struct HookRecord {
    HHOOK handle;
    int type;
    HOOKPROC proc;
    bool removed;
};

struct MouseTracking {
    HWND hwnd = nullptr;
    DWORD flags = 0;  // TME_LEAVE, TME_HOVER
    DWORD hoverTime = 0;
    RECT hoverRect{0, 0, 0, 0};  // screen coordinates
    uint64_t hoverDue = 0;
};

struct LastKeyMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    WCHAR ch = 0;
};

struct ThreadState {
    DWORD id = 0;

    // Guarded by `mutex`: everything other threads may push.
    std::mutex mutex;
    MessageRing posted;
    std::deque<SentMessage*> incoming;
    std::deque<InputEntry> input;
    bool quit = false;
    int quitCode = 0;
    bool waiting = false;
    bool alive = true;
    uint64_t changes = 0;  // bumped by every push; a waiter sleeps only while unchanged
    display::Waiter waiter;

    // WM lock.
    std::vector<HWND> paintList;
    std::vector<HWND> damagedRoots;
    std::vector<Timer> timers;
    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    bool altCombined = false;  // another key went down while Alt was held

    // Owner thread only.
    std::vector<HookRecord> hooks;  // newest first
    std::vector<HHOOK> hookCalls;   // hooks running now, innermost last
    std::array<BYTE, 256> keys{};
    DWORD messageTime = 0;
    POINT messagePos{0, 0};
    bool inInterThreadSend = false;
    MouseTracking tracking;
    uint64_t geometryEpochSeen = 0;
    LastKeyMessage lastKey;
};

ThreadState& CurrentThread();
ThreadState* FindThread(DWORD id);
// Threads that called into the layer and have not ended (posters included).
int LiveThreadCount();
void NoteCallingThread();
// Pushes under the thread's mutex and wakes it if it waits.
void WakeThread(ThreadState& thread);
template <typename Fn>
void PushToThread(ThreadState& thread, Fn push);

// ---------------------------------------------------------------------------
// Shared helpers (WM lock unless said otherwise)

// Sends a message as SendMessageW does. Must not hold the WM lock.
LRESULT SendInternal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Geometry
RECT WindowRectInScreen(const Window& w);
POINT ClientOriginInScreen(const Window& w);
RECT NonClientInsets(DWORD style, DWORD exStyle);  // frame only, no scroll bars
void RecomputeClient(Window& w);
bool IsEffectivelyVisible(const Window& w);  // itself and every ancestor
bool IsDescendantOrSelf(HWND ancestor, HWND hwnd);
HWND RootOf(HWND hwnd);            // the ancestor whose parent is the desktop
HWND ActivationRootOf(HWND hwnd);  // the window that activation would pick; null for WS_CHILD of the desktop
HWND WindowAtPoint(POINT screen, bool skipDisabledChildren = true);
// The window to activate when `excluding` stops being active: its owner, or
// the topmost visible, enabled top-level window of the thread.
HWND PickNextActiveWindow(ThreadState& thread, HWND excluding);
int HitTestGeometry(const Window& w, POINT screen);  // the DefWindowProc WM_NCHITTEST answer

// Paint and composition
void InvalidateClient(Window& w, const RECT* rc, bool erase);
void InvalidateTree(Window& w, bool erase);         // itself and visible descendants, whole clients
// Enters w among its parent's children: at the bottom, or at the top of its
// band (topmost windows stay above the others).
void InsertIntoParent(Window& w, bool atTop);
void AddDamage(Window& w, const RECT& windowArea);  // window coordinates of w
void AddDamageWholeWindow(Window& w);
void FlushPresents(ThreadState& thread);
void ComposeArea(const Window& root, const RECT& area, Surface& out);  // window coordinates of root
void ResizeSurface(Window& w);

// Scroll bars
bool GetScrollBarRect(const Window& w, int bar, RECT& out);  // window coordinates
void DrawScrollBars(const Window& w, POINT originInOut, const RECT& clip, Surface& out);
LRESULT TrackScrollBar(HWND hwnd, int bar, POINT screen);  // WM_NCLBUTTONDOWN on a bar; no lock

// Input
void OnWindowGeometryChanged();                  // pointer tracking re-checks on the next retrieval
void ForgetWindowInput(Window& w);               // destruction: capture, focus, active, tracking
HWND SetFocusInternal(HWND hwnd);                // no lock
void ActivateInternal(HWND root, int how);       // no lock; root may be null (deactivate)
void CheckPointerTracking(ThreadState& thread);  // no lock; posts WM_MOUSELEAVE/WM_MOUSEHOVER
bool CookInputEntry(ThreadState& thread, InputEntry& entry);  // no lock; false = consumed
uint64_t NextTrackingDeadline(const ThreadState& thread);

// Timers
void RemoveWindowTimers(ThreadState& thread, HWND hwnd);
bool TakeDueTimer(ThreadState& thread, HWND filterHwnd, UINT min, UINT max, bool remove, MSG& out);
uint64_t NextTimerDeadline(const ThreadState& thread);
bool IsLiveTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc);

// Hooks (owner thread, no lock)
bool HasHooks(const ThreadState& thread, int type);
LRESULT CallHookChain(ThreadState& thread, int type, int code, WPARAM wParam, LPARAM lParam);
void RemoveAllHooks(ThreadState& thread);

// Menus
void DestroySystemMenu(Window& w);

// Thread end and harness reset: destroys every window of the thread without
// calling any window procedure.
void DestroyThreadWindowsSilently(ThreadState& thread);
void ResetThreadState(ThreadState& thread);

// Cursor handles
HCURSOR StandardCursor(WORD id);

// ---------------------------------------------------------------------------
// Template definitions

template <typename Fn>
void ForEachWindow(Fn fn) {
    for (HWND hwnd : AllWindowHandles()) {
        if (Window* w = FindWindowRecord(hwnd)) fn(*w);
    }
}

template <typename Fn>
void PushToThread(ThreadState& thread, Fn push) {
    bool wake = false;
    {
        std::lock_guard lock(thread.mutex);
        if (!thread.alive) return;
        push();
        ++thread.changes;
        wake = thread.waiting;
    }
    if (wake) display::GetDisplay().Wake(thread.waiter);
}

}  // namespace winapi::internal

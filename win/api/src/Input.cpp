// Input state and the way from a raw display event to an input message.
//
// 1. DeliverDisplayEvent (any thread): updates the cursor position and the
//    asynchronous key state, snapshots the key state for the event and
//    queues it at the thread of its likely target (consecutive moves
//    coalesce).
// 2. CookInputEntry (that thread, at the head of its input queue, when a
//    retrieval reaches it): finds the final target — the capture window
//    (the capture of the thread whose window is under the pointer, else the
//    foreground thread's), else the window under the pointer with hidden and
//    disabled children skipped; a disabled top-level window gets nothing —
//    updates mouse-leave and hover tracking, sends WM_NCHITTEST,
//    WM_MOUSEACTIVATE (activating the top-level window of a click) and
//    WM_SETCURSOR, synthesises double clicks and builds the MSG with the
//    Windows parameters.
// 3. Taking the message sets the thread's key state (GetKeyState) to the
//    snapshot of step 1.
#include "internal/Input.h"

#include "internal/Clock.h"
#include "internal/WindowManager.h"

#include <algorithm>
#include <cstdlib>

namespace winapi::internal {

namespace {

// The press that the next press may complete into a double click. IsDoubleClick compares against
// it and rewrites it under the WM lock, and ForgetWindowInput clears it when it names the window
// being forgotten.
struct LastClick {
    bool valid = false;
    HWND hwnd = nullptr;
    UINT button = 0;
    bool client = true;
    DWORD time = 0;
    POINT pt{0, 0};
};

struct GlobalInput {
    // Both coordinates share one atomic word so that Cursor can read them without the WM lock and
    // never pair the x of one move with the y of another.
    std::atomic<uint64_t> cursor{0};  // packed x (low) and y (high), 32-bit each
    // Per key, 0x80 means down and 0x01 is the toggle state. This is the state as of the latest
    // delivered event, ahead of what a thread has retrieved.
    std::array<BYTE, 256> asyncKeys{};
    HWND foreground = nullptr;
    LastClick lastClick;
    HCURSOR cursorHandle = nullptr;
    // Bumped when windows move or change order, so that a thread can tell that a different window
    // may now lie under a resting pointer.
    std::atomic<uint64_t> geometryEpoch{1};
    ThreadState* lastPointerThread = nullptr;  // may track a window the pointer just left
};

// Built on first use, so it is ready for events that arrive during static initialisation, and
// never deleted, so threads still running at process exit can use it.
GlobalInput& Global() {
    static GlobalInput* input = new GlobalInput;
    return *input;
}

uint64_t PackPoint(POINT pt) {
    // The casts through uint32_t stop a negative x from spreading its sign into the half of y:
    // (-1, 2) packs to 0x00000002FFFFFFFF.
    return static_cast<uint32_t>(pt.x) | (static_cast<uint64_t>(static_cast<uint32_t>(pt.y)) << 32);
}

POINT UnpackPoint(uint64_t packed) {
    return POINT{static_cast<LONG>(static_cast<uint32_t>(packed)),
                 static_cast<LONG>(static_cast<uint32_t>(packed >> 32))};
}

POINT Cursor() {
    return UnpackPoint(Global().cursor.load(std::memory_order_acquire));
}

POINT ClampToScreen(POINT pt) {
    const SIZE screen = display::GetDisplay().ScreenSize();
    // The last valid pixel is size minus one: on a screen 800 wide, x = 800 becomes 799.
    // std::clamp needs its lower bound not above its upper one, so the screen must be at least 1
    // by 1.
    return POINT{std::clamp<LONG>(pt.x, 0, screen.cx - 1), std::clamp<LONG>(pt.y, 0, screen.cy - 1)};
}

// Starting from 0x00, press gives 0x81, release 0x01, the next press 0x80 and its release 0x00. An
// auto-repeated press finds 0x80 already set and leaves the toggle bit alone.
void SetKey(std::array<BYTE, 256>& keys, UINT vk, bool down) {
    BYTE& k = keys[vk & 0xFF];
    if (down) {
        if (!(k & 0x80)) k ^= 0x01;  // the toggle bit flips on every press
        k |= 0x80;
    } else {
        k &= static_cast<BYTE>(~0x80);
    }
}

// The generic key a left/right key stands for, or 0.
UINT GenericOf(UINT vk) {
    switch (vk) {
        case VK_LSHIFT:
        case VK_RSHIFT:
            return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL:
            return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU:
            return VK_MENU;
        default:
            return 0;
    }
}

UINT LeftOf(UINT generic) {
    switch (generic) {
        case VK_SHIFT:
            return VK_LSHIFT;
        case VK_CONTROL:
            return VK_LCONTROL;
        case VK_MENU:
            return VK_LMENU;
        default:
            return 0;
    }
}

// Keeps the generic key and its left and right variants consistent, whichever of them the display
// reports. The state of a generic key is the OR of its two sides.
void ApplyKey(std::array<BYTE, 256>& keys, UINT vk, bool down) {
    if (UINT generic = GenericOf(vk)) {
        SetKey(keys, vk, down);
        // The left and right codes are neighbours with the left one first, so the other side is
        // one above the left key or one below the right.
        const UINT other = vk == LeftOf(generic) ? vk + 1 : vk - 1;
        // With both Shift keys held, letting go of one leaves VK_SHIFT down until the other is
        // released too.
        const bool anyDown = down || (keys[other] & 0x80);
        SetKey(keys, generic, anyDown);
        return;
    }
    // A back end that reports only the generic key is taken to mean the left one, so that code
    // asking for VK_LSHIFT still sees the press.
    if (UINT left = LeftOf(vk)) SetKey(keys, left, down);
    SetKey(keys, vk, down);
}

// Window messages carry the generic key: a press of VK_RCONTROL arrives as VK_CONTROL. CookKey
// keeps the side visible through the scan code and the extended bit.
UINT MessageKeyOf(UINT vk) {
    const UINT generic = GenericOf(vk);
    return generic ? generic : vk;
}

// Maps a virtual key to its PC scan code by keyboard position, or to 0 for a key not covered here.
// Letters in a row have consecutive codes, so the index in the row string is the offset: E is
// third in its row and gives 0x10 + 2 = 0x12.
UINT ScanCodeOf(UINT vk) {
    static const char* const rowQ = "QWERTYUIOP";
    static const char* const rowA = "ASDFGHJKL";
    static const char* const rowZ = "ZXCVBNM";
    for (int i = 0; rowQ[i]; ++i) {
        if (vk == static_cast<UINT>(rowQ[i])) return 0x10 + i;
    }
    for (int i = 0; rowA[i]; ++i) {
        if (vk == static_cast<UINT>(rowA[i])) return 0x1E + i;
    }
    for (int i = 0; rowZ[i]; ++i) {
        if (vk == static_cast<UINT>(rowZ[i])) return 0x2C + i;
    }
    // The digit row starts at 1 and ends with 0, so '5' gives 0x06, while '0' needs its own case
    // below because its character code comes before '1'.
    if (vk >= '1' && vk <= '9') return 0x02 + (vk - '1');
    // F1 to F10 run from 0x3B to 0x44. F11 and F12 do not continue that run and are listed
    // separately.
    if (vk >= VK_F1 && vk <= VK_F10) return 0x3B + (vk - VK_F1);
    switch (vk) {
        case '0':
            return 0x0B;
        case VK_ESCAPE:
            return 0x01;
        case VK_OEM_MINUS:
            return 0x0C;
        case VK_OEM_PLUS:
            return 0x0D;
        case VK_BACK:
            return 0x0E;
        case VK_TAB:
            return 0x0F;
        case VK_RETURN:
            return 0x1C;
        case VK_CONTROL:
        case VK_LCONTROL:
        case VK_RCONTROL:
            return 0x1D;
        case VK_SHIFT:
        case VK_LSHIFT:
            return 0x2A;
        case VK_RSHIFT:
            return 0x36;
        case VK_MENU:
        case VK_LMENU:
        case VK_RMENU:
            return 0x38;
        case VK_SPACE:
            return 0x39;
        case VK_CAPITAL:
            return 0x3A;
        // The navigation keys share these codes with the numeric keypad. IsExtendedKey supplies
        // the bit that tells the two apart.
        case VK_HOME:
            return 0x47;
        case VK_UP:
            return 0x48;
        case VK_PRIOR:
            return 0x49;
        case VK_LEFT:
            return 0x4B;
        case VK_RIGHT:
            return 0x4D;
        case VK_END:
            return 0x4F;
        case VK_DOWN:
            return 0x50;
        case VK_NEXT:
            return 0x51;
        case VK_INSERT:
            return 0x52;
        case VK_DELETE:
            return 0x53;
        case VK_F11:
            return 0x57;
        case VK_F12:
            return 0x58;
        case VK_APPS:
            return 0x5D;
        default:
            return 0;
    }
}

// Decides bit 24 of a key message's lParam. For right Ctrl and right Alt this bit is the sole
// difference from the left key, since ScanCodeOf gives both sides the same code.
bool IsExtendedKey(UINT vk) {
    switch (vk) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_INSERT:
        case VK_DELETE:
        case VK_RCONTROL:
        case VK_RMENU:
        case VK_DIVIDE:
        case VK_NUMLOCK:
        case VK_APPS:
        case VK_LWIN:
        case VK_RWIN:
            return true;
        default:
            return false;
    }
}

// Takes the key array as a parameter so that a message describes the moment of its event and not
// the moment it is cooked.
WPARAM MouseKeyFlags(const std::array<BYTE, 256>& keys) {
    WPARAM flags = 0;
    if (keys[VK_LBUTTON] & 0x80) flags |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80) flags |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80) flags |= MK_MBUTTON;
    if (keys[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
    return flags;
}

// Callers hold the WM lock, as the window record may otherwise vanish between the lookup and the
// read. An unknown or null handle gives null.
ThreadState* ThreadOf(HWND hwnd) {
    Window* w = FindWindowRecord(hwnd);
    return w ? w->thread : nullptr;
}

HWND ForegroundThreadCapture() {
    ThreadState* t = ThreadOf(Global().foreground);
    return t ? t->capture : nullptr;
}

// WM lock. The capture that takes a pointer event at `under`, or null.
HWND CaptureFor(HWND under) {
    if (ThreadState* t = ThreadOf(under); t && t->capture) return t->capture;
    return ForegroundThreadCapture();
}

// The focus of the foreground thread, or its active window when nothing has the focus. Null means
// that no window here is in the foreground, and keys are then dropped.
HWND KeyboardTarget() {
    ThreadState* t = ThreadOf(Global().foreground);
    if (!t) return nullptr;
    return t->focus ? t->focus : t->active;
}

// Picks the queue an event first goes to, from the state at delivery. It is only a forecast:
// CookKey and CookMouse look again at retrieval and pass the entry on if the target then belongs
// to another thread.
HWND RawTarget(const display::DisplayEvent& e) {
    using Kind = display::DisplayEvent::Kind;
    switch (e.kind) {
        case Kind::PointerMove:
        case Kind::ButtonDown:
        case Kind::ButtonUp: {
            const HWND under = WindowAtPoint(e.pt);
            const HWND capture = CaptureFor(under);
            return capture ? capture : under;
        }
        // The wheel follows the keyboard focus, not the pointer. The window under the pointer is
        // used only when there is no keyboard target.
        case Kind::Wheel: {
            const HWND target = KeyboardTarget();
            return target ? target : WindowAtPoint(e.pt);
        }
        case Kind::KeyDown:
        case Kind::KeyUp:
            return KeyboardTarget();
        // Deactivation must reach the thread that holds the foreground, because ActivateInternal
        // changes the state of the thread it runs on.
        case Kind::Deactivate:
            return Global().foreground;
        default:
            return e.window;
    }
}

void Enqueue(ThreadState& thread, const InputEntry& original) {
    using Kind = display::DisplayEvent::Kind;
    // An entry forwarded from another thread's queue is raw again there.
    InputEntry entry = original;
    // Without this reset a forwarded entry would look as if it were in work already, and the next
    // move could not coalesce with it.
    entry.cooking = false;
    entry.cooked = false;
    PushToThread(thread, [&] {
        auto& input = thread.input;
        if (entry.raw.kind == Kind::PointerMove && !input.empty()) {
            // Only the newest entry is a candidate, so a move never jumps over a button or key
            // event: move, move, press, move is queued as move, press, move.
            InputEntry& last = input.back();
            // An entry that is being cooked or is already cooked must not be overwritten. The
            // tracking flag has to match as well, since replacing a real move with a tracking-only
            // one would lose its WM_MOUSEMOVE.
            if (last.raw.kind == Kind::PointerMove && !last.cooked && !last.cooking &&
                last.trackingOnly == entry.trackingOnly) {
                last = entry;  // consecutive moves coalesce into the latest
                return;
            }
        }
        input.push_back(entry);
    });
}

bool InClientOf(HWND hwnd, POINT screen) {
    Window* w = FindWindowRecord(hwnd);
    return w && HitTestGeometry(*w, screen) == HTCLIENT;
}

// Packs the point relative to the client area. The casts to short keep negative values intact in
// 16 bits: with the client origin at (100, 50), screen point (90, 60) becomes (-10, 10), words
// 0xFFF6 and 0x000A. A handle without a record leaves the point in screen coordinates.
LPARAM ClientPointParam(HWND hwnd, POINT screen) {
    POINT origin{0, 0};
    if (Window* w = FindWindowRecord(hwnd)) origin = ClientOriginInScreen(*w);
    return MAKELPARAM(static_cast<short>(screen.x - origin.x), static_cast<short>(screen.y - origin.y));
}

// Starts a new hover period around the given point. The WM lock must be held, because the tracking
// state is changed in place.
void ArmHover(MouseTracking& tracking, POINT pt) {
    // These values stand if the system parameter calls leave them untouched.
    UINT width = 4, height = 4;
    SystemParametersInfoW(SPI_GETMOUSEHOVERWIDTH, 0, &width, 0);
    SystemParametersInfoW(SPI_GETMOUSEHOVERHEIGHT, 0, &height, 0);
    const LONG halfW = static_cast<LONG>(width / 2), halfH = static_cast<LONG>(height / 2);
    // Right and bottom are exclusive, hence the + 1: with width 4 and x = 100 the rectangle spans
    // 98 to 103, so pixels 98 to 102 count as resting.
    tracking.hoverRect = RECT{pt.x - halfW, pt.y - halfH, pt.x + halfW + 1, pt.y + halfH + 1};
    tracking.hoverDue = NowMs() + tracking.hoverTime;
}

bool InRect(const RECT& r, POINT pt) {
    return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom;
}

// Posts WM_MOUSELEAVE when the pointer is no longer in the tracked client
// area, and re-arms hover when it moved out of the hover rectangle.
void UpdateTracking(ThreadState& thread, POINT pt) {
    HWND leaveTo = nullptr;
    {
        WmLock lock;
        MouseTracking& tr = thread.tracking;
        if (!tr.hwnd || !(tr.flags & (TME_LEAVE | TME_HOVER))) return;
        // Both tests are needed: the first fails when another window covers the point, the second
        // when the pointer is on the frame of the tracked window.
        const bool inside = WindowAtPoint(pt) == tr.hwnd && InClientOf(tr.hwnd, pt);
        if ((tr.flags & TME_LEAVE) && !inside) {
            leaveTo = tr.hwnd;
            // Leave tracking works once: the whole request is dropped, including a pending hover,
            // and the window has to ask again. The handle was copied first because this clears it.
            tr = MouseTracking{};
        } else if ((tr.flags & TME_HOVER) && inside &&
                   (!InRect(tr.hoverRect, pt) || tr.hoverDue == UINT64_MAX)) {
            // A due time of UINT64_MAX marks a hover parked while the pointer was outside.
            // Re-arming on return starts a full new period even if the pointer comes back into the
            // old rectangle.
            ArmHover(tr, pt);
        }
    }
    if (leaveTo) PostMessageW(leaveTo, WM_MOUSELEAVE, 0, 0);
}

// The down, up and double-click messages of a button have consecutive numbers, in the client and
// in the non-client set, so the step is simply added: WM_LBUTTONDOWN 0x0201 plus 2 is
// WM_LBUTTONDBLCLK 0x0203.
UINT ButtonMessage(UINT button, int step /*0 down, 1 up, 2 double*/, bool client) {
    UINT base = 0;
    switch (button) {
        case VK_RBUTTON:
            base = client ? WM_RBUTTONDOWN : WM_NCRBUTTONDOWN;
            break;
        case VK_MBUTTON:
            base = client ? WM_MBUTTONDOWN : WM_NCMBUTTONDOWN;
            break;
        default:
            base = client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN;
            break;
    }
    return base + static_cast<UINT>(step);
}

// The double-click rectangle is centred on the first press; as the system
// measures it, a press half its size away is already outside.
bool InsideDoubleClickHalf(LONG offset, LONG half) {
    // With a double-click width of 4 the half is 2, so an offset of 1 still counts and an offset
    // of 2 does not.
    return std::abs(offset) < half;
}

// Not a pure test: it also records the press or uses up the stored one, so it must run exactly
// once per button press, under the WM lock.
bool IsDoubleClick(HWND target, UINT button, bool client, DWORD time, POINT pt) {
    LastClick& last = Global().lastClick;
    Window* w = FindWindowRecord(target);
    // Frame clicks can become double clicks for any window. Client clicks do so only if the window
    // class asks for them with CS_DBLCLKS.
    const bool eligible = !client || (w && w->cls && (w->cls->style & CS_DBLCLKS));
    const LONG halfW = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
    const LONG halfH = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // The time difference is unsigned and survives the wrap of the millisecond counter: from
    // 0xFFFFFF00 to 0x00000064 it is 356 ms, within the limit of 500.
    const bool repeat = last.valid && last.hwnd == target && last.button == button && last.client == client &&
                        time - last.time <= GetDoubleClickTime() &&
                        InsideDoubleClickHalf(pt.x - last.pt.x, halfW) &&
                        InsideDoubleClickHalf(pt.y - last.pt.y, halfH);
    if (eligible && repeat) {
        last.valid = false;  // a third press is a plain press again
        return true;
    }
    // A press that completes nothing becomes the possible first half of the next pair, even in a
    // window not eligible for double clicks.
    last = LastClick{true, target, button, client, time, pt};
    return false;
}

// Returns true with entry.msg filled in. False means that this thread gets no message from the
// entry, either because there is no live target or because the entry went to the queue of another
// thread.
bool CookKey(ThreadState& thread, InputEntry& entry) {
    using Kind = display::DisplayEvent::Kind;
    WmLock lock;
    const bool down = entry.raw.kind == Kind::KeyDown;
    // The focus is read now and not at delivery, so a key typed ahead goes to the window that an
    // earlier message has just given the focus to.
    HWND target = thread.focus;
    bool noFocus = false;
    if (!target) {
        target = thread.active;
        // Keys that reach the active window for lack of a focus are sent as system keys.
        noFocus = true;
    }
    if (!target || !IsLiveHandle(target)) return false;
    if (ThreadOf(target) != &thread) {
        Enqueue(*ThreadOf(target), entry);
        return false;
    }
    const UINT vk = entry.raw.vk;
    // Taken from the snapshot, which already includes this event: it is true when Alt itself goes
    // down and false when the only held Alt goes up. The altKey term below covers that release.
    const bool alt = (entry.keys[VK_MENU] & 0x80) != 0;
    const bool ctrl = (entry.keys[VK_CONTROL] & 0x80) != 0;
    const bool altKey = MessageKeyOf(vk) == VK_MENU;
    // As the system does: Alt let go after another key ends with WM_KEYUP;
    // only Alt pressed alone ends as a system key.
    const bool altEndsCombination = altKey && !down && thread.altCombined;
    // Has to follow the computation of altEndsCombination, which needs the value from before this
    // release.
    if (altKey) thread.altCombined = false;
    if (down && !altKey && alt) thread.altCombined = true;
    // Alt+F is a system key, Ctrl+Alt+F is an ordinary one, and F10 is a system key whatever else
    // is held. Alt pressed and released alone gives WM_SYSKEYDOWN and WM_SYSKEYUP, while after
    // Alt+F the release of Alt gives WM_KEYUP.
    const bool sys = noFocus || (alt && !ctrl && !altEndsCombination) || vk == VK_F10 ||
                     (altKey && !ctrl && !altEndsCombination);
    const UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // The low word is a repeat count of 1. For A without Alt, the first press yields 0x001E0001,
    // an auto-repeat 0x401E0001 and the release 0xC01E0001.
    LPARAM lParam = 1;
    lParam |= static_cast<LPARAM>(ScanCodeOf(vk) & 0xFF) << 16;
    if (IsExtendedKey(vk)) lParam |= static_cast<LPARAM>(1) << 24;
    if (alt) lParam |= static_cast<LPARAM>(1) << 29;
    // Bit 30 tells whether the key was down before. That is certain for a release, and for a press
    // it comes from the state saved in DeliverDisplayEvent.
    if (!down || entry.previouslyDown) lParam |= static_cast<LPARAM>(1) << 30;
    if (!down) lParam |= static_cast<LPARAM>(1) << 31;
    lParam = static_cast<LPARAM>(static_cast<DWORD>(lParam));
    entry.msg = MSG{target, message, MessageKeyOf(vk), lParam, entry.time, entry.raw.pt};
    return true;
}

// Turns a pointer entry into a message, returning false if it is dropped, forwarded or only meant
// for tracking. The WM lock is released before each send, because the window procedure may run
// arbitrary code, and handles are checked again after it.
bool CookMouse(ThreadState& thread, InputEntry& entry) {
    using Kind = display::DisplayEvent::Kind;
    const POINT pt = entry.raw.pt;
    const Kind kind = entry.raw.kind;
    // Runs before any early return, so a leave is noticed even if the event itself belongs to
    // another thread or to nobody.
    UpdateTracking(thread, pt);
    if (entry.trackingOnly) return false;
    HWND target = nullptr;
    bool captured = false;
    {
        WmLock lock;
        if (kind == Kind::Wheel) {
            target = thread.focus ? thread.focus : thread.active;
            if (!target) target = WindowAtPoint(pt);
        } else {
            // The lookup from delivery is repeated, since windows may have moved, closed or taken
            // the capture while the entry waited in the queue.
            const HWND under = WindowAtPoint(pt);
            const HWND capture = CaptureFor(under);
            captured = capture != nullptr;
            target = captured ? capture : under;
        }
        if (!target) return false;
        ThreadState* owner = ThreadOf(target);
        if (owner != &thread) {
            // The owner cooks the entry from the start in its own queue, so its window procedures
            // run on their own thread.
            if (owner) Enqueue(*owner, entry);
            return false;
        }
    }
    if (kind == Kind::Wheel) {
        // Key flags go into the low word and the signed wheel delta into the high word. The
        // position stays in screen coordinates, unlike that of client button and move messages.
        const WPARAM wParam = MAKEWPARAM(MouseKeyFlags(entry.keys), static_cast<short>(entry.raw.wheelDelta));
        entry.msg = MSG{target, WM_MOUSEWHEEL, wParam, MAKELPARAM(pt.x, pt.y), entry.time, pt};
        return true;
    }
    // Under capture the hit test is skipped and the point counts as client area wherever it lies,
    // so a drag outside the window continues with client messages whose coordinates may be
    // negative.
    const LRESULT hit = captured
                            ? HTCLIENT
                            : SendInternal(target, WM_NCHITTEST, 0,
                                           MAKELPARAM(static_cast<short>(pt.x), static_cast<short>(pt.y)));
    if (!IsLiveHandle(target)) return false;
    const bool client = hit == HTCLIENT;
    UINT message = WM_MOUSEMOVE;
    HWND activationRoot = nullptr;
    {
        WmLock lock;
        if (!captured) {
            const HWND root = RootOf(target);
            Window* r = FindWindowRecord(root);
            // The root is tested because WindowAtPoint skips disabled children but can return a
            // disabled top-level window. Captured input bypasses this check.
            if (r && (r->style & WS_DISABLED)) return false;  // Windows beeps; nobody gets it
        }
        const UINT button = entry.raw.button;
        switch (kind) {
            case Kind::ButtonDown: {
                const bool dbl = IsDoubleClick(target, button, client, entry.time, pt);
                message = ButtonMessage(button, dbl ? 2 : 0, client);
                if (!captured) {
                    const HWND root = ActivationRootOf(target);
                    // Only a press that would change the active window asks WM_MOUSEACTIVATE;
                    // further clicks in an active window go straight through.
                    if (root && root != thread.active) activationRoot = root;
                }
                break;
            }
            case Kind::ButtonUp:
                message = ButtonMessage(button, 1, client);
                break;
            default:
                message = client ? WM_MOUSEMOVE : WM_NCMOUSEMOVE;
                break;
        }
    }
    bool eat = false;
    if (activationRoot) {
        const LRESULT answer =
            SendInternal(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(activationRoot),
                         MAKELPARAM(static_cast<WORD>(hit), message));
        // An answer of 0 counts as MA_ACTIVATE. MA_NOACTIVATE leaves the activation unchanged but
        // still delivers the click, as eat stays false.
        if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT || answer == 0) {
            // The handler may have destroyed the top-level window while answering, so its handle
            // is checked before use.
            if (IsLiveHandle(activationRoot)) ActivateInternal(activationRoot, WA_CLICKACTIVE);
        }
        eat = answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
        if (!IsLiveHandle(target)) return false;
    }
    // A captured pointer keeps its cursor, so WM_SETCURSOR is not sent while dragging.
    if (!captured) {
        SendInternal(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                     MAKELPARAM(static_cast<WORD>(hit), message));
        if (!IsLiveHandle(target)) return false;
    }
    // Tested only here so that a click swallowed by activation still updates the cursor; just the
    // button message is withheld.
    if (eat) return false;
    WmLock lock;
    if (client) {
        entry.msg =
            MSG{target, message, MouseKeyFlags(entry.keys), ClientPointParam(target, pt), entry.time, pt};
    } else {
        // Non-client messages carry the hit-test code instead of the key flags, and screen
        // coordinates instead of client ones.
        entry.msg = MSG{target,
                        message,
                        static_cast<WPARAM>(hit),
                        MAKELPARAM(static_cast<short>(pt.x), static_cast<short>(pt.y)),
                        entry.time,
                        pt};
    }
    return true;
}

// A native surface that lost its contents gets them back as Windows does:
// the area is presented again and the windows under it repaint it.
void InvalidateExposed(HWND hwnd, const RECT& windowArea) {
    RECT client{0, 0, 0, 0};
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w) return;
        // Damage is in window coordinates while RedrawWindow expects client ones. If the client
        // area starts at (8, 30), the exposed area (0, 0, 100, 100) becomes (-8, -30, 92, 70).
        AddDamage(*w, windowArea);
        client = RECT{windowArea.left - w->client.left, windowArea.top - w->client.top,
                      windowArea.right - w->client.left, windowArea.bottom - w->client.top};
    }
    // Called after the lock is released. RDW_ALLCHILDREN includes the child windows, whose pixels
    // were lost with the same surface.
    RedrawWindow(hwnd, &client, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

bool SystemCloseEnabled(HWND hwnd) {
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (!menu) return true;
    const UINT state = GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND);
    // GetMenuState reports a missing item as -1, which has all bits set and would look greyed, so
    // it is compared first. A window without the item can still be closed.
    return state == static_cast<UINT>(-1) || !(state & (MF_GRAYED | MF_DISABLED));
}

}  // namespace

void DeliverDisplayEvent(const display::DisplayEvent& event) {
    using Kind = display::DisplayEvent::Kind;
    // Held to the end, so that cursor, key state, snapshot and queue position of one event cannot
    // interleave with those of another delivered at the same time.
    WmLock lock;
    GlobalInput& g = Global();
    InputEntry entry;
    entry.raw = event;
    // Message times are 32-bit and wrap after about 49.7 days, so they may only be compared by
    // unsigned subtraction.
    entry.time = static_cast<DWORD>(NowMs());
    switch (event.kind) {
        case Kind::PointerMove:
        case Kind::ButtonDown:
        case Kind::ButtonUp:
        case Kind::Wheel:
            entry.raw.pt = ClampToScreen(event.pt);
            g.cursor.store(PackPoint(entry.raw.pt), std::memory_order_release);
            if (event.kind == Kind::ButtonDown) SetKey(g.asyncKeys, event.button, true);
            if (event.kind == Kind::ButtonUp) SetKey(g.asyncKeys, event.button, false);
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            entry.raw.pt = Cursor();
            // Must be read before ApplyKey changes the state, or each press would look like an
            // auto-repeat.
            entry.previouslyDown = (g.asyncKeys[event.vk & 0xFF] & 0x80) != 0;
            ApplyKey(g.asyncKeys, event.vk, event.kind == Kind::KeyDown);
            entry.ch = event.ch;
            break;
        default:
            entry.raw.pt = Cursor();
            break;
    }
    // Copied after the update, so a button-down message has its own button among the key flags and
    // a button-up message does not.
    entry.keys = g.asyncKeys;
    const HWND target = RawTarget(entry.raw);
    ThreadState* thread = ThreadOf(target);
    const bool pointer = event.kind == Kind::PointerMove || event.kind == Kind::ButtonDown ||
                         event.kind == Kind::ButtonUp || event.kind == Kind::Wheel;
    if (pointer) {
        // The thread whose window the pointer leaves must see the event too,
        // for its WM_MOUSELEAVE.
        ThreadState* previous = g.lastPointerThread;
        if (previous && previous != thread && previous->alive) {
            InputEntry tracking = entry;
            // The copy lets the previous thread run UpdateTracking without also giving it a mouse
            // message.
            tracking.trackingOnly = true;
            Enqueue(*previous, tracking);
        }
        // Stays unchanged when no window is hit, so the thread last left keeps receiving tracking
        // entries while the pointer is over nothing.
        if (thread) g.lastPointerThread = thread;
    }
    // Comes after the tracking step because a pointer that moved onto empty screen has no target
    // but still owes its old window a WM_MOUSELEAVE.
    if (!thread) return;
    Enqueue(*thread, entry);
}

namespace {

// The display back ends hand their events to the window manager from the
// moment the layer is loaded, before any thread asks for the display.
struct DisplayEventSinkInstaller {
    DisplayEventSinkInstaller() { display::Display::SetEventSink(&DeliverDisplayEvent); }
} g_displayEventSinkInstaller;

}  // namespace

void ResetGlobalInputState() {
    WmLock lock;
    GlobalInput& g = Global();
    g.asyncKeys.fill(0);
    g.foreground = nullptr;
    g.lastClick = LastClick{};
    g.cursorHandle = nullptr;
    g.lastPointerThread = nullptr;
    g.cursor.store(0);
    // The new epoch makes threads recheck their tracking against the reset cursor position at
    // their next CheckPointerTracking.
    OnWindowGeometryChanged();
}

// True means entry.msg is ready to be retrieved. False means the entry is finished here: window
// events act directly, by calls that may send messages, and leave nothing to retrieve.
bool CookInputEntry(ThreadState& thread, InputEntry& entry) {
    using Kind = display::DisplayEvent::Kind;
    switch (entry.raw.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
            return CookKey(thread, entry);
        case Kind::Resize: {
            const RECT& r = entry.raw.rect;
            // Applies the native size to the window without changing its place in the stacking
            // order or the activation.
            SetWindowPos(entry.raw.window, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return false;
        }
        case Kind::Close:
            // Closing the native window is only a request: it is ignored when the system menu has
            // Close greyed, and otherwise the window procedure decides on WM_SYSCOMMAND.
            if (IsLiveHandle(entry.raw.window) && SystemCloseEnabled(entry.raw.window)) {
                SendInternal(entry.raw.window, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return false;
        case Kind::Activate: {
            HWND root;
            {
                WmLock lock;
                // Only the lookup needs the lock. ActivateInternal sends messages and so is called
                // after the block has released it.
                root = ActivationRootOf(entry.raw.window);
            }
            if (root) ActivateInternal(root, WA_ACTIVE);
            return false;
        }
        case Kind::Deactivate:
            ActivateInternal(nullptr, WA_INACTIVE);
            return false;
        case Kind::Exposed:
            InvalidateExposed(entry.raw.window, entry.raw.rect);
            return false;
        default:
            return CookMouse(thread, entry);
    }
}

void OnWindowGeometryChanged() {
    // Relaxed order is enough, as the number only says that something changed; the geometry itself
    // is read under the WM lock.
    Global().geometryEpoch.fetch_add(1, std::memory_order_relaxed);
}

// Covers what pointer events cannot: a window that moves or vanishes under a resting pointer, and
// a hover that falls due because nothing happens.
void CheckPointerTracking(ThreadState& thread) {
    const uint64_t epoch = Global().geometryEpoch.load(std::memory_order_relaxed);
    if (thread.geometryEpochSeen != epoch) {
        // Noted before the check, so that a change arriving during UpdateTracking leads to another
        // check next time.
        thread.geometryEpochSeen = epoch;
        UpdateTracking(thread, Cursor());
    }
    HWND hoverTo = nullptr;
    WPARAM keys = 0;
    LPARAM where = 0;
    {
        WmLock lock;
        MouseTracking& tr = thread.tracking;
        if (!(tr.flags & TME_HOVER) || tr.hoverDue > NowMs()) return;
        const POINT pt = Cursor();
        if (WindowAtPoint(pt) == tr.hwnd && InClientOf(tr.hwnd, pt)) {
            hoverTo = tr.hwnd;
            // Uses the thread's own key state, which matches the messages it has taken so far, and
            // not the asynchronous one.
            keys = MouseKeyFlags(thread.keys);
            where = ClientPointParam(tr.hwnd, pt);
            // Hover fires once per request. A leave request on the same window stays in force.
            tr.flags &= ~static_cast<DWORD>(TME_HOVER);
            if (!tr.flags) tr = MouseTracking{};
        } else {
            tr.hoverDue = UINT64_MAX;  // re-armed when the pointer comes back
        }
    }
    if (hoverTo) PostMessageW(hoverTo, WM_MOUSEHOVER, keys, where);
}

// Tells how long a wait may last before CheckPointerTracking has work. The flag is tested first,
// because hoverDue keeps an old time after the hover has fired; UINT64_MAX means no deadline.
uint64_t NextTrackingDeadline(const ThreadState& thread) {
    return (thread.tracking.flags & TME_HOVER) ? thread.tracking.hoverDue : UINT64_MAX;
}

// Removes references to a window so that later events cannot pick a dead handle. It takes no lock,
// so the caller must hold the WM lock, and it sends no messages.
void ForgetWindowInput(Window& w) {
    GlobalInput& g = Global();
    if (g.lastClick.hwnd == w.handle) g.lastClick = LastClick{};
    if (g.foreground == w.handle) g.foreground = nullptr;
    ThreadState* t = w.thread;
    if (!t) return;
    if (t->capture == w.handle) {
        t->capture = nullptr;
        // The native grab has to end together with the capture, or the display would keep
        // directing the pointer to a window that no longer wants it.
        display::GetDisplay().GrabPointer(nullptr);
    }
    if (t->focus == w.handle) t->focus = nullptr;
    if (t->active == w.handle) t->active = nullptr;
    if (t->tracking.hwnd == w.handle) t->tracking = MouseTracking{};
}

// Returns the window that had the focus on entry, or null if the request is refused. A change runs
// in a fixed order: activate the root, move the focus, WM_KILLFOCUS, then WM_SETFOCUS.
HWND SetFocusInternal(HWND hwnd) {
    ThreadState& thread = CurrentThread();
    HWND previous;
    HWND root = nullptr;
    {
        WmLock lock;
        previous = thread.focus;
        if (!hwnd) {
            thread.focus = nullptr;
        } else {
            Window* w = FindWindowRecord(hwnd);
            // The focus is kept per thread, so a window of another thread cannot take it here, nor
            // can the desktop.
            if (!w || w->thread != &thread || hwnd == DesktopHandle()) return nullptr;
            if (hwnd == previous) return previous;
            root = ActivationRootOf(hwnd);
        }
    }
    if (!hwnd) {
        if (previous && IsLiveHandle(previous)) SendInternal(previous, WM_KILLFOCUS, 0, 0);
        return previous;
    }
    // Activation comes first because its handlers may move the focus themselves and
    // ActivateInternal may drop it; doing it afterwards could undo the change made below.
    if (root && root != GetActiveWindow()) {
        ActivateInternal(root, WA_ACTIVE);
        if (!IsLiveHandle(hwnd)) return previous;
    }
    HWND losing;
    {
        WmLock lock;
        // Read again, since the activation messages may have changed the focus. If a handler
        // already put it on this window, it has had its WM_SETFOCUS and nothing is left to do.
        losing = thread.focus;
        if (losing == hwnd) return previous;
        thread.focus = hwnd;
    }
    // As Windows: the focus has moved when WM_KILLFOCUS arrives, and
    // WM_SETFOCUS follows only if nobody moved it elsewhere meanwhile.
    if (losing && IsLiveHandle(losing)) SendInternal(losing, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    bool stillFocused;
    {
        WmLock lock;
        stillFocused = thread.focus == hwnd && IsLiveHandle(hwnd);
    }
    if (stillFocused) {
        SendInternal(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(IsLiveHandle(losing) ? losing : nullptr), 0);
    }
    return previous;
}

// Changes the state under the lock first and then sends the messages, so handlers already see the
// new active window. A null root deactivates the thread; a root owned by another thread is
// ignored.
void ActivateInternal(HWND root, int how) {
    ThreadState& thread = CurrentThread();
    HWND old;
    bool appWasActive;
    // Handles are copied because handlers may create, destroy or reorder top-level windows while
    // the messages go out.
    std::vector<HWND> topLevels;
    {
        WmLock lock;
        if (root) {
            Window* w = FindWindowRecord(root);
            if (!w || w->thread != &thread) return;
        }
        old = thread.active;
        GlobalInput& g = Global();
        // Read before foreground is changed below: WM_ACTIVATEAPP is due only when the foreground
        // was empty before, or when it is given up.
        appWasActive = g.foreground != nullptr;
        if (old == root) {
            // A window that is already active in its thread only regains the foreground, without
            // any messages.
            if (root) g.foreground = root;
            return;
        }
        thread.active = root;
        if (root) {
            g.foreground = root;
            if (Window* w = FindWindowRecord(root);
                w && !(w->exStyle & WS_EX_TOPMOST) && w->IsVisibleStyle()) {
                // The list runs from top to bottom with topmost windows first. Activating B in
                // [T1, T2, A, B], where T1 and T2 are topmost, removes B, stops at A and gives
                // [T1, T2, B, A].
                auto& siblings = Desktop().children;
                auto it = std::find(siblings.begin(), siblings.end(), root);
                if (it != siblings.end() && it != siblings.begin()) {
                    siblings.erase(it);
                    auto pos = siblings.begin();
                    while (pos != siblings.end()) {
                        Window* s = FindWindowRecord(*pos);
                        if (!s || !(s->exStyle & WS_EX_TOPMOST)) break;
                        ++pos;
                    }
                    siblings.insert(pos, root);
                    AddDamageWholeWindow(*w);
                    // Raising a window can put it under a pointer that did not move, so tracking
                    // must be checked again.
                    OnWindowGeometryChanged();
                }
            }
        } else if (ThreadOf(g.foreground) == &thread || !IsLiveHandle(g.foreground)) {
            // The foreground is given up only if it belongs to this thread or is dead; a window
            // that another thread has since activated keeps it.
            g.foreground = nullptr;
        }
        for (HWND top : Desktop().children) {
            Window* t = FindWindowRecord(top);
            if (t && t->thread == &thread && !t->IsChildStyle()) topLevels.push_back(top);
        }
    }
    auto minimizedFlag = [](HWND h) -> WORD { return IsIconic(h) ? 1 : 0; };
    // The old window hears of its loss before the new one hears of its gain, and each message
    // names the other window in lParam.
    if (old && IsLiveHandle(old)) {
        SendInternal(old, WM_NCACTIVATE, FALSE, 0);
        if (IsLiveHandle(old)) {
            SendInternal(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, minimizedFlag(old)),
                         reinterpret_cast<LPARAM>(root));
        }
    }
    if (!root) {
        if (appWasActive) {
            for (HWND top : topLevels) {
                if (IsLiveHandle(top)) SendInternal(top, WM_ACTIVATEAPP, FALSE, 0);
            }
        }
        SetFocusInternal(nullptr);
        return;
    }
    if (!appWasActive) {
        for (HWND top : topLevels) {
            if (IsLiveHandle(top)) SendInternal(top, WM_ACTIVATEAPP, TRUE, 0);
        }
    }
    if (!IsLiveHandle(root)) return;
    SendInternal(root, WM_NCACTIVATE, TRUE, 0);
    if (!IsLiveHandle(root)) return;
    SendInternal(root, WM_ACTIVATE, MAKEWPARAM(how, minimizedFlag(root)), reinterpret_cast<LPARAM>(old));
    bool dropFocus = false;
    {
        WmLock lock;
        // Focus left in the old window tree is removed, but focus that the WM_ACTIVATE handler set
        // inside root is kept. If a handler activated yet another window, the focus is left to
        // that activation.
        dropFocus = thread.active == root && thread.focus && !IsDescendantOrSelf(root, thread.focus);
    }
    if (dropFocus) SetFocusInternal(nullptr);
}

HCURSOR StandardCursor(WORD id) {
    static const WORD known[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642,
                                 32643, 32644, 32645, 32646, 32648, 32649, 32650, 32651};
    if (std::find(std::begin(known), std::end(known), id) == std::end(known)) return nullptr;
    // The handle is the id with a fixed marker, not an address: 32512 is 0x7F00 and gives
    // 0x00C07F00. Loading the same id twice gives equal handles, with nothing to free.
    return reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(0x00C00000u | id));
}

}  // namespace winapi::internal

using namespace winapi::internal;
namespace display = winapi::display;

// Returns the previous capture window, or null if there was none or the request is refused. Only a
// window of the calling thread can take the capture, since its messages come through that thread's
// queue.
HWND WINAPI SetCapture(HWND hwnd) {
    ThreadState& thread = CurrentThread();
    HWND old;
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w || w->thread != &thread || hwnd == DesktopHandle()) return nullptr;
        old = thread.capture;
        if (old == hwnd) return old;
        thread.capture = hwnd;
        // The grab is placed on the top-level window, while events are still directed to the
        // capturing child by CaptureFor.
        display::GetDisplay().GrabPointer(RootOf(hwnd));
    }
    // Sent after the capture has changed and the lock is released, so the loser's handler sees the
    // new owner and can call back into these functions.
    if (old && IsLiveHandle(old)) SendInternal(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL WINAPI ReleaseCapture() {
    ThreadState& thread = CurrentThread();
    HWND old;
    {
        WmLock lock;
        old = thread.capture;
        // Releasing without a capture succeeds and sends nothing.
        if (!old) return TRUE;
        thread.capture = nullptr;
        display::GetDisplay().GrabPointer(nullptr);
    }
    if (IsLiveHandle(old)) SendInternal(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND WINAPI GetCapture() {
    WmLock lock;
    return CurrentThread().capture;
}

HWND WINAPI SetFocus(HWND hwnd) {
    return SetFocusInternal(hwnd);
}

HWND WINAPI GetFocus() {
    WmLock lock;
    return CurrentThread().focus;
}

HWND WINAPI SetActiveWindow(HWND hwnd) {
    // Read before the activation, which would overwrite it.
    HWND previous = GetActiveWindow();
    HWND root;
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        if (!w || w->thread != &CurrentThread()) return nullptr;
        root = ActivationRootOf(hwnd);
    }
    if (!root) return nullptr;
    ActivateInternal(root, WA_ACTIVE);
    return previous;
}

HWND WINAPI GetActiveWindow() {
    WmLock lock;
    return CurrentThread().active;
}

BOOL WINAPI SetForegroundWindow(HWND hwnd) {
    HWND root;
    ThreadState* owner;
    {
        WmLock lock;
        root = ActivationRootOf(hwnd);
        owner = ThreadOf(root);
    }
    if (!root || !owner) return FALSE;
    if (owner == &CurrentThread()) {
        ActivateInternal(root, WA_ACTIVE);
        return TRUE;
    }
    // Another thread activates its own windows: hand it an activation event.
    display::DisplayEvent activate;
    // RawTarget sends this event to the thread of its window, where CookInputEntry activates it.
    // The caller gets TRUE once the event is handed over, possibly before the window is active.
    activate.kind = display::DisplayEvent::Kind::Activate;
    activate.window = root;
    DeliverDisplayEvent(activate);
    return TRUE;
}

HWND WINAPI GetForegroundWindow() {
    WmLock lock;
    return Global().foreground;
}

SHORT WINAPI GetKeyState(int vk) {
    const BYTE k = CurrentThread().keys[static_cast<size_t>(vk) & 0xFF];
    // A key that is down fills the high byte so that the result is negative: 0x81 becomes 0xFF81,
    // while 0x01, toggled but up, stays 1.
    const unsigned value = ((k & 0x80) ? 0xFF80u : 0u) | (k & 0x01u);
    return static_cast<SHORT>(value);
}

// Reports the latest delivered state, including events the thread has not retrieved, where
// GetKeyState stays in step with its messages.
SHORT WINAPI GetAsyncKeyState(int vk) {
    WmLock lock;
    return (Global().asyncKeys[static_cast<size_t>(vk) & 0xFF] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT tme) {
    if (!tme || tme->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ThreadState& thread = CurrentThread();
    HWND leaveTo = nullptr;
    {
        WmLock lock;
        MouseTracking& tr = thread.tracking;
        // A query is answered before the window is checked, so hwndTrack need not be valid on
        // input.
        if (tme->dwFlags & TME_QUERY) {
            tme->dwFlags = tr.flags;
            tme->hwndTrack = tr.hwnd;
            tme->dwHoverTime = tr.hoverTime;
            return TRUE;
        }
        Window* w = FindWindowRecord(tme->hwndTrack);
        if (!w || w->thread != &thread) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        const DWORD requested = tme->dwFlags & (TME_LEAVE | TME_HOVER);
        if (tme->dwFlags & TME_CANCEL) {
            if (tr.hwnd == tme->hwndTrack) {
                // Cancels only the kinds named: with leave and hover both active, cancelling hover
                // keeps leave running. A request for a window that is not tracked changes nothing.
                tr.flags &= ~requested;
                if (!tr.flags) tr = MouseTracking{};
            }
            return TRUE;
        }
        // A thread tracks one window at a time, so a request for another replaces the old one
        // without notice. For the same window the new flags add to those already set.
        if (tr.hwnd != tme->hwndTrack) tr = MouseTracking{};
        const POINT pt = Cursor();
        const bool inside = WindowAtPoint(pt) == tme->hwndTrack && InClientOf(tme->hwndTrack, pt);
        if ((requested & TME_LEAVE) && !inside) {
            leaveTo = tme->hwndTrack;  // posted at once, and no tracking stays
            tr = MouseTracking{};
        } else if (requested) {
            tr.hwnd = tme->hwndTrack;
            tr.flags |= requested;
            if (requested & TME_HOVER) {
                UINT defaultTime = 400;
                SystemParametersInfoW(SPI_GETMOUSEHOVERTIME, 0, &defaultTime, 0);
                tr.hoverTime = tme->dwHoverTime == HOVER_DEFAULT ? defaultTime : tme->dwHoverTime;
                ArmHover(tr, pt);
                // With the pointer outside, the hover is parked and UpdateTracking arms it when
                // the pointer enters the client area.
                if (!inside) tr.hoverDue = UINT64_MAX;
            }
        }
    }
    if (leaveTo) PostMessageW(leaveTo, WM_MOUSELEAVE, 0, 0);
    return TRUE;
}

BOOL WINAPI GetCursorPos(LPPOINT pt) {
    if (!pt) return FALSE;
    *pt = Cursor();
    return TRUE;
}

// Goes through the same path as real movement, so the point is clamped, tracking is updated and a
// move is queued: (-5, 10) puts the cursor at (0, 10).
BOOL WINAPI SetCursorPos(int x, int y) {
    display::DisplayEvent move;
    move.kind = display::DisplayEvent::Kind::PointerMove;
    move.pt = POINT{x, y};
    DeliverDisplayEvent(move);
    return TRUE;
}

HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name) {
    // Only the predefined cursors exist here, and these are named by an integer and no module.
    // StandardCursor returns null for an id it does not know.
    if (instance || !IS_INTRESOURCE(name)) return nullptr;
    return StandardCursor(static_cast<WORD>(reinterpret_cast<uintptr_t>(name)));
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    HCURSOR previous;
    {
        WmLock lock;
        previous = Global().cursorHandle;
        Global().cursorHandle = cursor;
    }
    // The display is called only on a real change and outside the lock, as handlers of
    // WM_SETCURSOR tend to set the same cursor again on each move.
    if (previous != cursor) display::GetDisplay().SetCursor(cursor);
    return previous;
}

HCURSOR WINAPI GetCursor() {
    WmLock lock;
    return Global().cursorHandle;
}

UINT WINAPI GetDoubleClickTime() {
    // In milliseconds. IsDoubleClick accepts a second press exactly 500 ms after the first.
    return 500;
}

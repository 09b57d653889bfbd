#include "HeadlessHarness.h"

#include "HeadlessGdiSettings.h"

#include "display/HeadlessDisplay.h"
#include "internal/Clock.h"
#include "internal/Input.h"
#include "internal/SystemParameters.h"
#include "internal/WindowManager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace winapi::harness {

namespace wm = winapi::internal;
using display::DisplayEvent;

// Time that moves only when told to. A sleep adds its length to the clock and returns at once, and
// the value is atomic because threads other than the harness's own may read it.
class HeadlessHarness::Clock : public wm::ClockSource {
public:
    explicit Clock(uint64_t start) : m_now(start) {}
    uint64_t NowMs() override { return m_now.load(); }
    void SleepMs(uint32_t ms) override { m_now.fetch_add(ms); }
    void Set(uint64_t value) { m_now.store(value); }

private:
    std::atomic<uint64_t> m_now;
};

namespace {

constexpr int kMaxMessagesPerPump = 200000;
// Three failures in a row reach the handler; the fourth aborts the process in Fail.
constexpr int kMaxFailuresInRow = 3;
// Longest real wait for other threads while a timer is pending; after it the virtual clock jumps.
constexpr DWORD kRealSliceWithTimerMs = 20;
constexpr DWORD kGraceWaitMs = 100;

DisplayEvent PointerEvent(DisplayEvent::Kind kind, POINT pt, UINT button = 0) {
    DisplayEvent e;
    e.kind = kind;
    e.pt = pt;
    e.button = button;
    return e;
}

DisplayEvent KeyEvent(DisplayEvent::Kind kind, UINT vk, WCHAR ch) {
    DisplayEvent e;
    e.kind = kind;
    e.vk = vk;
    e.ch = ch;
    return e;
}

display::HeadlessDisplay* Headless() {
    return display::GetHeadlessDisplay();
}

// Events take the headless display's own path when that back end is active; on another back end
// they go straight to the window manager.
void Deliver(const DisplayEvent& e) {
    if (auto* headless = Headless()) {
        headless->Inject(e);
    } else {
        wm::DeliverDisplayEvent(e);
    }
}

// Copies the pixels, so the picture stays valid after the caller releases the window manager lock
// and the surface changes.
Picture CopyOf(const wm::Surface& surface) {
    Picture picture;
    picture.width = surface.width;
    picture.height = surface.height;
    picture.pixels = surface.pixels;
    return picture;
}

}  // namespace

// The virtual clock replaces the layer's, and the guard becomes the
// display's idle policy.
void HeadlessHarness::AttachPlatform() {
    m_clock = new Clock(m_options.startTick);
    wm::SetClockSource(m_clock);
    if (IsGuarded()) {
        display::GetDisplay().SetIdlePolicy(
            [this](display::Waiter& waiter, DWORD timeoutMs) { GuardWait(&waiter, timeoutMs); });
    }
}

bool HeadlessHarness::SetHighContrast(bool on) {
    wm::SetHighContrastMode(on);
    return true;
}

void HeadlessHarness::DetachPlatform() {
    if (IsGuarded()) display::GetDisplay().SetIdlePolicy(nullptr);
    wm::SetClockSource(nullptr);
    delete m_clock;
    m_clock = nullptr;
}

bool HeadlessHarness::IsGuarded() const {
    return m_options.guardEveryBackEnd || Headless() != nullptr;
}

void HeadlessHarness::Reset() {
    wm::ResetThreadState(wm::CurrentThread());
    wm::ResetGlobalInputState();
    wm::SetHighContrastMode(false);
    HeadlessGdiSettings::Reset();
    m_clock->Set(m_options.startTick);
    m_script->clear();
    m_scriptBase = 0;
    m_idle = 0;
    m_failuresInRow = 0;
    m_quitReceived = false;
    m_quitCode = 0;
}

DWORD HeadlessHarness::Now() const {
    return static_cast<DWORD>(m_clock->NowMs());
}

void HeadlessHarness::SetNow(DWORD tick) {
    // Keeps the 64-bit clock monotonic across a requested wrap.
    const uint64_t now = m_clock->NowMs();
    // Only the low 32 bits are replaced. With the clock at 0xFFFFFFF0 and a tick of 0x10, the
    // result 0x10 lies in the past, so 2^32 is added: the clock becomes 0x100000010 and Now()
    // returns 0x10.
    uint64_t next = (now & ~static_cast<uint64_t>(0xFFFFFFFF)) | tick;
    if (next < now) next += 0x100000000ull;
    m_clock->Set(next);
}

// Alternates pumping with jumps to the next timer or mouse tracking deadline. From 1000 with 120
// ms to go and deadlines at 1050, 1100 and 1150, it stops at 1050 and 1100, then sets 1120 and
// pumps once more. A deadline exactly at the target is still served.
void HeadlessHarness::Advance(DWORD ms) {
    const uint64_t target = m_clock->NowMs() + ms;
    wm::ThreadState& thread = wm::CurrentThread();
    for (;;) {
        PumpUntilIdle();
        uint64_t next;
        {
            // Held only for the lookup, so that window procedures run by the pump are not called
            // under the lock.
            wm::WmLock lock;
            next = std::min(wm::NextTimerDeadline(thread), wm::NextTrackingDeadline(thread));
        }
        if (next > target) break;
        // A deadline that has already passed must not turn the clock back.
        m_clock->Set(std::max(next, m_clock->NowMs()));
    }
    m_clock->Set(target);
    PumpUntilIdle();
}

void HeadlessHarness::PumpUntilIdle() {
    m_idle = 0;
    MSG msg;
    for (int count = 0;; ++count) {
        if (count >= kMaxMessagesPerPump) {
            Fail("PumpUntilIdle: still busy after " + std::to_string(kMaxMessagesPerPump) +
                 " messages (a window that never validates its update region, or a message that re-posts "
                 "itself)");
            return;
        }
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) break;
        DispatchPumped(msg);
    }
    wm::FlushPresents(wm::CurrentThread());
}

// Translates one raw action into a display event without pumping. The meaning of buttonOrVk
// depends on the kind: a mouse button's virtual key for presses and releases, the key itself for
// keyboard events. Any injected input restarts the idle count.
void HeadlessHarness::Inject(RawKind kind, POINT screen, UINT buttonOrVk, int wheelDelta, WCHAR ch) {
    m_idle = 0;
    switch (kind) {
        case RawKind::Move:
            Deliver(PointerEvent(DisplayEvent::Kind::PointerMove, screen));
            break;
        case RawKind::Press:
            Deliver(PointerEvent(DisplayEvent::Kind::ButtonDown, screen, buttonOrVk));
            break;
        case RawKind::Release:
            Deliver(PointerEvent(DisplayEvent::Kind::ButtonUp, screen, buttonOrVk));
            break;
        case RawKind::Wheel: {
            DisplayEvent e = PointerEvent(DisplayEvent::Kind::Wheel, screen);
            e.wheelDelta = wheelDelta;
            Deliver(e);
            break;
        }
        case RawKind::KeyDown:
            Deliver(KeyEvent(DisplayEvent::Kind::KeyDown, buttonOrVk, ch));
            break;
        case RawKind::KeyUp:
            // The character belongs to the key-down event only, so a release carries none.
            Deliver(KeyEvent(DisplayEvent::Kind::KeyUp, buttonOrVk, 0));
            break;
    }
}

void HeadlessHarness::NativeClose(HWND topLevel) {
    DisplayEvent e;
    e.kind = DisplayEvent::Kind::Close;
    e.window = topLevel;
    Deliver(e);
    PumpUntilIdle();
}

void HeadlessHarness::NativeDeactivate() {
    DisplayEvent e;
    e.kind = DisplayEvent::Kind::Deactivate;
    Deliver(e);
    PumpUntilIdle();
}

void HeadlessHarness::Script(Scripted event) {
    m_script->push_back(std::move(event));
}

void HeadlessHarness::Fail(const std::string& message) {
    if (++m_failuresInRow > kMaxFailuresInRow) {
        std::fprintf(stderr, "harness: %s (and the loop did not end on WM_QUIT)\n", message.c_str());
        std::abort();
    }
    m_onFailure(message);
    PostQuitMessage(0);
}

void HeadlessHarness::GuardWait(void* opaqueWaiter, DWORD timeoutMs) {
    auto& waiter = *static_cast<display::Waiter*>(opaqueWaiter);
    auto takeWake = [&] {
        std::lock_guard lock(waiter.mutex);
        const bool woken = waiter.woken;
        waiter.woken = false;
        return woken;
    };
    auto waitReal = [&](DWORD ms) {
        std::unique_lock lock(waiter.mutex);
        const bool woken =
            waiter.wake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return waiter.woken; });
        waiter.woken = false;
        return woken;
    };
    if (GetCurrentThreadId() != m_ownerThread) {
        display::GetDisplay().WaitRealTime(waiter, timeoutMs);
        return;
    }
    if (takeWake()) return;

    const uint64_t now = m_clock->NowMs();
    if (!m_script->empty()) {
        const Scripted& next = m_script->front();
        if (m_scriptBase == 0) m_scriptBase = now;
        const uint64_t due = std::max(now, m_scriptBase + next.delayMs);
        if (timeoutMs != INFINITE && now + timeoutMs < due) {
            m_clock->Set(now + timeoutMs);  // a timer comes first
            return;
        }
        m_clock->Set(due);
        m_scriptBase = due;
        m_idle = 0;
        m_failuresInRow = 0;
        // Events without a delay of their own come together (a click is a
        // move, a press and a release at one moment).
        do {
            // Taken off first: a call may script more.
            Scripted taken = std::move(m_script->front());
            m_script->pop_front();
            taken.action();
        } while (!m_script->empty() && m_script->front().delayMs == 0);
        return;
    }
    if (wm::LiveThreadCount() > 1) {
        const DWORD slice =
            timeoutMs == INFINITE ? m_options.realWaitMs : std::min(timeoutMs, kRealSliceWithTimerMs);
        if (waitReal(slice)) {
            m_idle = 0;
            m_failuresInRow = 0;
            return;
        }
        if (timeoutMs == INFINITE) {
            Fail("a message loop waited " + std::to_string(m_options.realWaitMs) +
                 " ms of real time for other threads, with no scripted input left and no timer");
            return;
        }
    }
    if (timeoutMs != INFINITE) {
        if (m_idle + timeoutMs > m_options.idleLimitMs) {
            Fail("a message loop idled for more than " + std::to_string(m_options.idleLimitMs) +
                 " ms of virtual time with no input (no scripted input left; only timers)");
            return;
        }
        m_idle += timeoutMs;
        m_clock->Set(now + timeoutMs);
        return;
    }
    // A thread that was just started may not have called into the layer yet.
    if (waitReal(kGraceWaitMs)) {
        m_failuresInRow = 0;
        return;
    }
    Fail("a message loop would wait forever: no scripted input left, no timer and no other thread");
}

// Coordinates run from 0 to width - 1 and height - 1. An unknown window, one without a surface or
// a point outside gives 0xFFFFFFFF, which no 0x00RRGGBB pixel can equal.
uint32_t HeadlessHarness::SurfacePixel(HWND hwnd, int x, int y) {
    wm::WmLock lock;
    wm::Window* w = wm::FindWindowRecord(hwnd);
    if (!w || !w->surface || x < 0 || y < 0 || x >= w->surface->width || y >= w->surface->height)
        return 0xFFFFFFFFu;
    return w->surface->Row(y)[x];
}

// Empty when the window is unknown or has no surface yet.
Picture HeadlessHarness::SurfacePicture(HWND hwnd) {
    wm::WmLock lock;
    wm::Window* w = wm::FindWindowRecord(hwnd);
    if (!w || !w->surface) return Picture{};
    return CopyOf(*w->surface);
}

// Composes into a temporary surface the size of the whole window rectangle, frame included, with
// its top-left corner at 0,0. A window from x = 10 to 210 gives a picture 200 pixels wide.
Picture HeadlessHarness::ComposedPicture(HWND hwnd) {
    wm::WmLock lock;
    wm::Window* w = wm::FindWindowRecord(hwnd);
    if (!w) return Picture{};
    wm::Surface out;
    out.Resize(w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
    wm::ComposeArea(*w, RECT{0, 0, out.width, out.height}, out);
    return CopyOf(out);
}

Picture HeadlessHarness::ScreenPicture(HWND hwnd) {
    Picture picture;
    SIZE size{0, 0};
    // A back end that cannot read the window back makes this fall back to composing the picture.
    if (!display::GetDisplay().ReadNativeWindow(hwnd, picture.pixels, size)) return ComposedPicture(hwnd);
    picture.width = size.cx;
    picture.height = size.cy;
    return picture;
}

// Null also when the active back end is not the headless one, as with PointerGrab.
HCURSOR HeadlessHarness::DisplayCursor() {
    auto* headless = Headless();
    return headless ? headless->GetCurrentCursor() : nullptr;
}

HWND HeadlessHarness::PointerGrab() {
    auto* headless = Headless();
    return headless ? headless->GetGrabWindow() : nullptr;
}

bool HeadlessHarness::NativeWindowShown(HWND hwnd) {
    display::HeadlessDisplay::NativeWindow native;
    auto* headless = Headless();
    return headless && headless->GetNativeWindow(hwnd, native) && native.shown;
}

// Zero can mean that nothing was presented, that the window has no native record or that the back
// end is not headless.
int HeadlessHarness::PresentCount(HWND hwnd) {
    display::HeadlessDisplay::NativeWindow native;
    auto* headless = Headless();
    return headless && headless->GetNativeWindow(hwnd, native) ? native.presentCount : 0;
}

}  // namespace winapi::harness

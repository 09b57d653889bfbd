// The harness on the real Windows API. The same interface as on our layer,
// kept as close in meaning as the system allows:
//   - the clock is the system's: Advance() pumps in real time until the
//     harness's own tick has been reached, plus a slack for the system's
//     timer resolution; SetNow() only moves what Now() reports;
//   - input goes through SendInput, so hit testing, capture, activation and
//     double clicks are the system's; the pump then waits for the input to
//     arrive in the queue;
//   - pixels are read from the screen through a window DC with GetDIBits;
//   - scripted input is carried out from a thread timer, in real time, by
//     whichever loop of the thread waits; the modal-loop guard has no
//     counterpart.
#include "HeadlessHarness.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <thread>

namespace winapi::harness {

class HeadlessHarness::Clock {
public:
    explicit Clock(DWORD start) : m_start(start), m_base(GetTickCount()) {}

    // The harness's tick: the start tick plus the real time gone by.
    DWORD Now() const { return m_start + (GetTickCount() - m_base); }
    void Set(DWORD tick) {
        m_start = tick;
        m_base = GetTickCount();
    }

private:
    DWORD m_start;
    DWORD m_base;
};

namespace {

// The system delivers WM_TIMER on its tick and input through another
// process; these bound how long the pump waits for either.
constexpr DWORD kTimerSlackMs = 40;
constexpr DWORD kInputSettleMs = 30;
constexpr int kMaxMessagesPerPump = 200000;

BOOL CALLBACK DestroyThreadWindow(HWND hwnd, LPARAM) {
    DestroyWindow(hwnd);
    return TRUE;
}

DWORD ButtonFlag(UINT buttonVk, bool down) {
    switch (buttonVk) {
        case VK_RBUTTON:
            return down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
        case VK_MBUTTON:
            return down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
        default:
            return down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    }
}

void SendMouse(DWORD flags, int wheelDelta = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.mouseData = static_cast<DWORD>(wheelDelta);
    SendInput(1, &input, sizeof(INPUT));
}

// Absolute coordinates are normalised to 0..65535 over the primary screen.
// Aiming at the middle of the pixel lands on it whether the system rounds or
// truncates on the way back; the cursor is still checked afterwards.
LONG Normalised(int pixel, int extent) {
    return static_cast<LONG>((static_cast<long long>(2 * pixel + 1) * 65536) / (2LL * extent));
}

void SendMove(POINT screen) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = Normalised(screen.x, width);
    input.mi.dy = Normalised(screen.y, height);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(INPUT));
    POINT now{};
    if (GetCursorPos(&now) && (now.x != screen.x || now.y != screen.y)) SetCursorPos(screen.x, screen.y);
}

// Buttons and the wheel act where the cursor is: it is brought there first
// unless it is there already (a second move would be a second WM_MOUSEMOVE).
void BringPointerTo(POINT screen) {
    POINT now{};
    if (GetCursorPos(&now) && now.x == screen.x && now.y == screen.y) return;
    SendMove(screen);
}

// A fresh harness of our layer has the pointer at the origin of the screen;
// on the system it rests wherever the last test left it, which may be over
// the next test's window before that test's first move.
void ParkPointer() {
    SendMove(POINT{0, 0});
}

// The keys a keyboard sends with the extended prefix; the system is told,
// as a keyboard would tell it.
bool IsExtendedKey(UINT vk) {
    static constexpr UINT kExtended[] = {VK_LEFT,     VK_RIGHT, VK_UP,     VK_DOWN,   VK_PRIOR,  VK_NEXT,
                                         VK_HOME,     VK_END,   VK_INSERT, VK_DELETE, VK_DIVIDE, VK_NUMLOCK,
                                         VK_RCONTROL, VK_RMENU, VK_LWIN,   VK_RWIN,   VK_APPS};
    return std::find(std::begin(kExtended), std::end(kExtended), vk) != std::end(kExtended);
}

void SendKey(UINT vk, WCHAR ch, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(vk);
    input.ki.wScan = ch ? ch : static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (ch && !vk ? KEYEVENTF_UNICODE : 0) | (down ? 0 : KEYEVENTF_KEYUP) |
                       (IsExtendedKey(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    SendInput(1, &input, sizeof(INPUT));
}

// VK_PACKET carries a character of its own; any other key's character is
// made by the system's keyboard layout.
void SendKeyOrCharacter(UINT vk, WCHAR ch, bool down) {
    if (vk == VK_PACKET) {
        SendKey(0, ch, down);
        return;
    }
    SendKey(vk, 0, down);
}

// "Another application" is a window of a thread of our own that takes the
// foreground and keeps it until the harness is reset: activation moves
// between threads as it does between applications.
class ForeignForeground {
public:
    ~ForeignForeground() { Stop(); }

    void Start() {
        Stop();
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        m_thread = std::thread([this, ready] {
            m_threadId = GetCurrentThreadId();
            HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1, 1,
                                          nullptr, nullptr, nullptr, nullptr);
            SetForegroundWindow(window);
            SetEvent(ready);
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
            DestroyWindow(window);
        });
        // The activation messages are sent to this thread meanwhile.
        while (MsgWaitForMultipleObjects(1, &ready, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        }
        CloseHandle(ready);
    }

    void Stop() {
        if (!m_thread.joinable()) return;
        PostThreadMessageW(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }

private:
    std::thread m_thread;
    DWORD m_threadId = 0;
};

ForeignForeground& Foreign() {
    static ForeignForeground foreign;
    return foreign;
}

Picture ReadBack(HDC source, int width, int height) {
    Picture picture;
    if (width <= 0 || height <= 0) return picture;
    HDC memory = CreateCompatibleDC(source);
    HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, as Picture keeps its rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    picture.pixels.resize(static_cast<size_t>(width) * height);
    if (GetDIBits(memory, bitmap, 0, height, picture.pixels.data(), &info, DIB_RGB_COLORS) == height) {
        picture.width = width;
        picture.height = height;
        for (uint32_t& pixel : picture.pixels) pixel &= 0x00FFFFFFu;
    } else {
        picture.pixels.clear();
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    return picture;
}

// The script's thread timer (scripts run on the harness's thread, one
// harness at a time).
struct ScriptTimer {
    UINT_PTR id = 0;
    std::function<void()> onDue;
};

ScriptTimer& TheScriptTimer() {
    static ScriptTimer timer;
    return timer;
}

void StopScriptTimer() {
    ScriptTimer& timer = TheScriptTimer();
    if (timer.id) KillTimer(nullptr, timer.id);
    timer.id = 0;
    timer.onDue = nullptr;
}

void CALLBACK OnScriptTimer(HWND, UINT, UINT_PTR, DWORD) {
    ScriptTimer& timer = TheScriptTimer();
    std::function<void()> onDue = std::move(timer.onDue);
    StopScriptTimer();
    if (onDue) onDue();
}

void StartScriptTimer(DWORD delayMs, std::function<void()> onDue) {
    StopScriptTimer();
    ScriptTimer& timer = TheScriptTimer();
    timer.onDue = std::move(onDue);
    timer.id = SetTimer(nullptr, 0, std::max<DWORD>(delayMs, USER_TIMER_MINIMUM), &OnScriptTimer);
}

// Carries out the first event and those without a delay after it (they
// come together), then waits for the next.
template <class Event>
void RunDueEvents(std::deque<Event>& script) {
    do {
        Event event = std::move(script.front());
        script.pop_front();
        event.action();
    } while (!script.empty() && script.front().delayMs == 0);
    if (!script.empty()) StartScriptTimer(script.front().delayMs, [&script] { RunDueEvents(script); });
}

}  // namespace

void HeadlessHarness::AttachPlatform() {
    m_clock = new Clock(m_options.startTick);
}

void HeadlessHarness::DetachPlatform() {
    delete m_clock;
    m_clock = nullptr;
}

void HeadlessHarness::Reset() {
    StopScriptTimer();
    m_script->clear();
    EnumThreadWindows(GetCurrentThreadId(), DestroyThreadWindow, 0);
    Foreign().Stop();
    ReleaseCapture();
    for (UINT button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON})
        if (GetAsyncKeyState(static_cast<int>(button)) & 0x8000)
            SendMouse(ButtonFlag(button, false));
    ParkPointer();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    m_clock->Set(m_options.startTick);
    m_quitReceived = false;
    m_quitCode = 0;
}

DWORD HeadlessHarness::Now() const {
    return m_clock->Now();
}

void HeadlessHarness::SetNow(DWORD tick) {
    m_clock->Set(tick);
}

void HeadlessHarness::Fail(const std::string& message) {
    if (m_onFailure) m_onFailure(message);
}

void HeadlessHarness::PumpUntilIdle() {
    int handled = 0;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const bool quit = msg.message == WM_QUIT;
            DispatchPumped(msg);
            if (quit) continue;
            if (++handled > kMaxMessagesPerPump) {
                Fail("the pump never became idle");
                return;
            }
        }
        // Input from SendInput and posts from other threads arrive a moment
        // later; idle means nothing came within the settling time. Timers
        // are not waited for: a short period would keep the pump busy
        // forever, and time moves only in Advance().
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, kInputSettleMs,
                                      QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE) == WAIT_TIMEOUT)
            return;
    }
}

void HeadlessHarness::Advance(DWORD ms) {
    const DWORD target = m_clock->Now() + ms;
    for (;;) {
        PumpUntilIdle();
        const DWORD now = m_clock->Now();
        const auto left = static_cast<int32_t>(target - now);
        if (left <= 0) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
    }
    // Timers due at the target tick are delivered on the system's next tick.
    const DWORD slackEnd = GetTickCount() + kTimerSlackMs;
    while (static_cast<int32_t>(slackEnd - GetTickCount()) > 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, slackEnd - GetTickCount(), QS_ALLINPUT);
        PumpUntilIdle();
    }
    m_clock->Set(target);
}

void HeadlessHarness::Inject(RawKind kind, POINT screen, UINT buttonOrVk, int wheelDelta, WCHAR ch) {
    switch (kind) {
        case RawKind::Move:
            SendMove(screen);
            break;
        case RawKind::Press:
        case RawKind::Release:
            BringPointerTo(screen);
            SendMouse(ButtonFlag(buttonOrVk, kind == RawKind::Press));
            break;
        case RawKind::Wheel:
            BringPointerTo(screen);
            SendMouse(MOUSEEVENTF_WHEEL, wheelDelta);
            break;
        case RawKind::KeyDown:
            SendKeyOrCharacter(buttonOrVk, ch, true);
            break;
        case RawKind::KeyUp:
            SendKeyOrCharacter(buttonOrVk, ch, false);
            break;
    }
}

void HeadlessHarness::NativeClose(HWND topLevel) {
    PostMessageW(topLevel, WM_SYSCOMMAND, SC_CLOSE, 0);
    PumpUntilIdle();
}

void HeadlessHarness::NativeDeactivate() {
    Foreign().Start();
    PumpUntilIdle();
}

// The script runs on a thread timer: whichever loop of the thread waits
// (the application's, a modal one, the system's drag loop) dispatches its
// WM_TIMER, and the due events inject their input then, without pumping, for
// that loop to handle. Delays are of real time, as the clock is.
void HeadlessHarness::Script(Scripted event) {
    const bool idle = m_script->empty();
    const DWORD delayMs = event.delayMs;
    m_script->push_back(std::move(event));
    if (idle) StartScriptTimer(delayMs, [script = m_script] { RunDueEvents(*script); });
}

// The system's setting belongs to the user's session: a test leaves it alone.
bool HeadlessHarness::SetHighContrast(bool) {
    return false;
}

void HeadlessHarness::GuardWait(void*, DWORD timeoutMs) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs, QS_ALLINPUT);
}

uint32_t HeadlessHarness::SurfacePixel(HWND hwnd, int clientX, int clientY) {
    RECT client{};
    GetClientRect(hwnd, &client);
    if (clientX < 0 || clientY < 0 || clientX >= client.right || clientY >= client.bottom) return 0xFFFFFFFFu;
    HDC dc = GetDC(hwnd);
    const COLORREF color = GetPixel(dc, clientX, clientY);
    ReleaseDC(hwnd, dc);
    if (color == CLR_INVALID) return 0xFFFFFFFFu;
    return (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

Picture HeadlessHarness::SurfacePicture(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    HDC dc = GetDC(hwnd);
    Picture picture = ReadBack(dc, client.right, client.bottom);
    ReleaseDC(hwnd, dc);
    return picture;
}

Picture HeadlessHarness::ComposedPicture(HWND hwnd) {
    RECT window{};
    GetWindowRect(hwnd, &window);
    HDC dc = GetWindowDC(hwnd);
    Picture picture = ReadBack(dc, window.right - window.left, window.bottom - window.top);
    ReleaseDC(hwnd, dc);
    return picture;
}

// The window DC already reads what the screen shows.
Picture HeadlessHarness::ScreenPicture(HWND hwnd) {
    return ComposedPicture(hwnd);
}

bool HeadlessHarness::IsGuarded() const {
    return false;
}

HCURSOR HeadlessHarness::DisplayCursor() {
    return GetCursor();
}

// The pointer is grabbed for the top-level window of the capture, as the
// layer's display back end is asked to grab it.
HWND HeadlessHarness::PointerGrab() {
    HWND capture = GetCapture();
    return capture ? GetAncestor(capture, GA_ROOT) : nullptr;
}

// The windows the system shows on the screen by themselves are the children
// of the desktop; the others are drawn into their top-level window.
bool HeadlessHarness::NativeWindowShown(HWND hwnd) {
    return IsWindowVisible(hwnd) && GetAncestor(hwnd, GA_PARENT) == GetDesktopWindow();
}

// The system does not count how often it shows a window's pixels.
int HeadlessHarness::PresentCount(HWND) {
    return -1;
}

}  // namespace winapi::harness

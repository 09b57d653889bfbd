// The headless test harness: a virtual clock, injected and scripted input,
// pumping, pixel read-back and a guard that keeps modal loops from hanging.
// It works with any test framework (HeadlessHarnessGTest.h adapts it to
// GoogleTest) and with plain programs such as a scripted tour.
//
//   winapi::harness::HeadlessHarness harness;       // virtual clock from now on
//   HWND hwnd = CreateWindowExW(0, L"MyClass", L"", WS_POPUP | WS_VISIBLE,
//                               10, 10, 200, 100, nullptr, nullptr, nullptr, nullptr);
//   harness.PumpUntilIdle();                        // create, show, paint
//   harness.Click(HeadlessHarness::Button::Left, harness.ScreenPoint(hwnd, 5, 5));
//   harness.Advance(500);                           // timers fire in deadline order
//   EXPECT_EQ(harness.SurfacePixel(hwnd, 5, 5), 0x00FF0000u);
//
//   // A modal loop consumes scripted input when it waits:
//   harness.ScriptClick(HeadlessHarness::Button::Left, okButtonPoint);
//   harness.ScriptKey(VK_ESCAPE, 0, /*delayMs=*/100);
//   RunSomethingModal();
//
// Under X11 the harness keeps the real waits unless Options::guardEveryBackEnd
// is set; a scripted tour then runs on screen exactly as it does headless.
//
// Input injection queues raw events exactly as a display back end would
// (hit testing, capture, activation, double clicks, WM_SETCURSOR and the key
// state all apply) and then pumps until idle; Inject() queues without pumping.
//
// The guard: when the harness's thread would block in GetMessageW,
// WaitMessage or a cross-thread SendMessageW, it first feeds the next
// scripted event (advancing the virtual clock to its time); otherwise, if
// other threads use the layer, it waits in real time for them (briefly when
// a timer is due, up to 2 s when not); otherwise it advances the virtual
// clock to the next timer, up to an idle limit (10 s by default, since the
// framework always runs a 50 ms timer); otherwise (after a last short real
// wait for a thread that was just started), or past the limit, it reports a
// failure through the failure handler and posts WM_QUIT so that the loop
// ends. The default handler prints the message and aborts. Threads other
// than the harness's own always wait in real time.
#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace winapi::harness {

// A copy of pixels, 0x00RRGGBB, rows top-down.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class HeadlessHarness {
public:
    enum class Button { Left, Right, Middle };
    using FailureHandler = std::function<void(const std::string& message)>;

    struct Options {
        DWORD startTick = 0x00100000;  // GetTickCount() right after construction and Reset()
        DWORD idleLimitMs = 10000;     // virtual idle time the guard may skip in one wait
        DWORD realWaitMs = 2000;       // real time the guard waits for other threads
        // The guard and the virtual clock on a real screen too (a scripted
        // tour played on X11); otherwise only the headless back end is guarded.
        bool guardEveryBackEnd = false;
    };

    HeadlessHarness();
    explicit HeadlessHarness(const Options& options);
    ~HeadlessHarness();
    HeadlessHarness(const HeadlessHarness&) = delete;
    HeadlessHarness& operator=(const HeadlessHarness&) = delete;

    // Destroys every window of this thread (without calling their
    // procedures), empties the queues, removes hooks and timers, forgets
    // capture, focus, activation, key state, cursor and script, and sets the
    // clock back to the start tick. Window classes and registered messages
    // stay. The destructor resets too.
    void Reset();

    // Clock.
    DWORD Now() const;
    void SetNow(DWORD tick);
    // Moves the clock forward by `ms`, stopping at every timer deadline on
    // the way (in deadline order) to pump: each due timer fires once per stop.
    void Advance(DWORD ms);
    void SetIdleLimit(DWORD ms);
    void SetFailureHandler(FailureHandler handler);

    // Retrieves and dispatches every message (sent, posted, input, paint and
    // due timers) until none is left, without moving the clock. A WM_QUIT is
    // taken and remembered.
    void PumpUntilIdle();
    bool QuitReceived() const { return m_quitReceived; }
    int QuitCode() const { return m_quitCode; }

    // Injected input, at screen points; each pumps until idle afterwards.
    static POINT ScreenPoint(HWND hwnd, int clientX, int clientY);
    void MoveTo(POINT screen);
    void Press(Button button, POINT screen);
    void Release(Button button, POINT screen);
    void Click(Button button, POINT screen);
    void Wheel(int delta, POINT screen);
    void KeyDown(UINT vk, WCHAR ch = 0);
    void KeyUp(UINT vk);
    void Key(UINT vk, WCHAR ch = 0);  // down and up
    void Char(WCHAR ch);              // a character without a key (VK_PACKET)
    void Type(const std::wstring& text);
    void NativeClose(HWND topLevel);  // the user closes a native window
    void NativeDeactivate();          // another application takes the focus

    // Scripted input: handed out when a loop of this thread waits, each event
    // `delayMs` of virtual time after the previous one; events without a
    // delay come together with the one before them (a click is a move, a
    // press and a release at one moment).
    void ScriptMoveTo(POINT screen, DWORD delayMs = 0);
    void ScriptPress(Button button, POINT screen, DWORD delayMs = 0);
    void ScriptRelease(Button button, POINT screen, DWORD delayMs = 0);
    void ScriptClick(Button button, POINT screen, DWORD delayMs = 0);
    void ScriptKey(UINT vk, WCHAR ch = 0, DWORD delayMs = 0);
    // A call made at its moment in the script, from inside the wait: it may
    // Inject() input (handled once the loop runs again), read pictures or
    // post messages, and may script further events.
    void ScriptCall(std::function<void()> call, DWORD delayMs = 0);
    size_t ScriptedEventsLeft() const;

    // Read-back: the window's client surface, and the composed picture of a
    // window and its visible children (frame and scroll bars included).
    static uint32_t SurfacePixel(HWND hwnd, int clientX, int clientY);  // 0xFFFFFFFF outside
    static Picture SurfacePicture(HWND hwnd);
    static Picture ComposedPicture(HWND hwnd);
    // What the screen shows of a top-level window: read back from the
    // window system when the back end has a screen, the composed picture
    // when it has none.
    static Picture ScreenPicture(HWND hwnd);

    // What the display back end was last told.
    static HCURSOR DisplayCursor();
    static HWND PointerGrab();
    static bool NativeWindowShown(HWND hwnd);
    static int PresentCount(HWND hwnd);

    // What SystemParametersInfoW(SPI_GETHIGHCONTRAST) reports (off after a
    // reset); false where the harness cannot set it (on the system).
    bool SetHighContrast(bool on);

    // Raw injection without pumping (several events in one go).
    enum class RawKind { Move, Press, Release, Wheel, KeyDown, KeyUp };
    void Inject(RawKind kind, POINT screen, UINT buttonOrVk = 0, int wheelDelta = 0, WCHAR ch = 0);

    // Used by the guard (internal).
    void GuardWait(void* waiter, DWORD timeoutMs);

private:
    // A scripted event: what it does, `delayMs` after the event before it.
    struct Scripted {
        DWORD delayMs = 0;
        std::function<void()> action;
    };
    class Clock;

    // HeadlessHarnessInput.cpp holds what both platforms share (the
    // constructor, and the pointer and key layer over Inject()); the rest,
    // with these two, is written per platform: our layer's in
    // HeadlessHarness.cpp, the system's in windows/WindowsHarness.cpp.
    void AttachPlatform();  // makes the clock and installs it, and the guard
    void DetachPlatform();
    bool IsGuarded() const;
    void Fail(const std::string& message);
    void Script(Scripted event);
    void ScriptInject(RawKind kind, POINT screen, UINT buttonOrVk, WCHAR ch, DWORD delayMs);
    // One message the pump took: a WM_QUIT is remembered, any other dispatched.
    void DispatchPumped(const MSG& msg);

    Options m_options;
    Clock* m_clock = nullptr;  // owned; its type is the platform's
    FailureHandler m_onFailure;
    std::deque<Scripted>* m_script;
    uint64_t m_scriptBase = 0;
    DWORD m_idle = 0;
    int m_failuresInRow = 0;
    bool m_quitReceived = false;
    int m_quitCode = 0;
    DWORD m_ownerThread = 0;
};

}  // namespace winapi::harness

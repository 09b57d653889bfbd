// What the harness is on every platform: its construction, and the pointer
// and key layer written over the platform's raw injection (Inject) and its
// script. Our layer's half is HeadlessHarness.cpp, the system's is
// windows/WindowsHarness.cpp.
#include "HeadlessHarness.h"

#include <cstdio>
#include <cstdlib>

namespace winapi::harness {

namespace {

UINT ButtonVk(HeadlessHarness::Button button) {
    switch (button) {
        case HeadlessHarness::Button::Right:
            return VK_RBUTTON;
        case HeadlessHarness::Button::Middle:
            return VK_MBUTTON;
        default:
            return VK_LBUTTON;
    }
}

constexpr POINT kNoPoint{0, 0};  // key events carry no position

}  // namespace

HeadlessHarness::HeadlessHarness() : HeadlessHarness(Options{}) {}

HeadlessHarness::HeadlessHarness(const Options& options)
    : m_options(options), m_script(new std::deque<Scripted>), m_ownerThread(GetCurrentThreadId()) {
    m_onFailure = [](const std::string& message) {
        std::fprintf(stderr, "harness: %s\n", message.c_str());
        std::abort();
    };
    AttachPlatform();
    Reset();
}

HeadlessHarness::~HeadlessHarness() {
    Reset();
    DetachPlatform();
    delete m_script;
}

void HeadlessHarness::SetIdleLimit(DWORD ms) {
    m_options.idleLimitMs = ms;
}

void HeadlessHarness::SetFailureHandler(FailureHandler handler) {
    m_onFailure = std::move(handler);
}

void HeadlessHarness::DispatchPumped(const MSG& msg) {
    if (msg.message == WM_QUIT) {
        m_quitReceived = true;
        m_quitCode = static_cast<int>(msg.wParam);
        return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

POINT HeadlessHarness::ScreenPoint(HWND hwnd, int clientX, int clientY) {
    POINT pt{clientX, clientY};
    ClientToScreen(hwnd, &pt);
    return pt;
}

void HeadlessHarness::MoveTo(POINT screen) {
    Inject(RawKind::Move, screen);
    PumpUntilIdle();
}

void HeadlessHarness::Press(Button button, POINT screen) {
    Inject(RawKind::Move, screen);
    Inject(RawKind::Press, screen, ButtonVk(button));
    PumpUntilIdle();
}

void HeadlessHarness::Release(Button button, POINT screen) {
    Inject(RawKind::Move, screen);
    Inject(RawKind::Release, screen, ButtonVk(button));
    PumpUntilIdle();
}

void HeadlessHarness::Click(Button button, POINT screen) {
    Inject(RawKind::Move, screen);
    Inject(RawKind::Press, screen, ButtonVk(button));
    Inject(RawKind::Release, screen, ButtonVk(button));
    PumpUntilIdle();
}

void HeadlessHarness::Wheel(int delta, POINT screen) {
    Inject(RawKind::Wheel, screen, 0, delta);
    PumpUntilIdle();
}

void HeadlessHarness::KeyDown(UINT vk, WCHAR ch) {
    Inject(RawKind::KeyDown, kNoPoint, vk, 0, ch);
    PumpUntilIdle();
}

void HeadlessHarness::KeyUp(UINT vk) {
    Inject(RawKind::KeyUp, kNoPoint, vk);
    PumpUntilIdle();
}

void HeadlessHarness::Key(UINT vk, WCHAR ch) {
    Inject(RawKind::KeyDown, kNoPoint, vk, 0, ch);
    Inject(RawKind::KeyUp, kNoPoint, vk, 0, ch);
    PumpUntilIdle();
}

void HeadlessHarness::Char(WCHAR ch) {
    Key(VK_PACKET, ch);
}

void HeadlessHarness::Type(const std::wstring& text) {
    for (WCHAR ch : text) {
        Inject(RawKind::KeyDown, kNoPoint, VK_PACKET, 0, ch);
        Inject(RawKind::KeyUp, kNoPoint, VK_PACKET, 0, ch);
    }
    PumpUntilIdle();
}

void HeadlessHarness::ScriptInject(RawKind kind, POINT screen, UINT buttonOrVk, WCHAR ch, DWORD delayMs) {
    Script({delayMs, [this, kind, screen, buttonOrVk, ch] { Inject(kind, screen, buttonOrVk, 0, ch); }});
}

void HeadlessHarness::ScriptMoveTo(POINT screen, DWORD delayMs) {
    ScriptInject(RawKind::Move, screen, 0, 0, delayMs);
}

void HeadlessHarness::ScriptPress(Button button, POINT screen, DWORD delayMs) {
    ScriptMoveTo(screen, delayMs);
    ScriptInject(RawKind::Press, screen, ButtonVk(button), 0, 0);
}

void HeadlessHarness::ScriptRelease(Button button, POINT screen, DWORD delayMs) {
    ScriptMoveTo(screen, delayMs);
    ScriptInject(RawKind::Release, screen, ButtonVk(button), 0, 0);
}

void HeadlessHarness::ScriptClick(Button button, POINT screen, DWORD delayMs) {
    ScriptPress(button, screen, delayMs);
    ScriptInject(RawKind::Release, screen, ButtonVk(button), 0, 0);
}

void HeadlessHarness::ScriptKey(UINT vk, WCHAR ch, DWORD delayMs) {
    ScriptInject(RawKind::KeyDown, kNoPoint, vk, ch, delayMs);
    ScriptInject(RawKind::KeyUp, kNoPoint, vk, ch, 0);
}

void HeadlessHarness::ScriptCall(std::function<void()> call, DWORD delayMs) {
    Script({delayMs, std::move(call)});
}

size_t HeadlessHarness::ScriptedEventsLeft() const {
    return m_script->size();
}

}  // namespace winapi::harness

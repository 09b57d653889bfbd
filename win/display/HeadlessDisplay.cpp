/*
 * Stands in for a screen by recording what it is told: a table of windows, the cursor and the grab
 * holder, guarded by one mutex and read back through the getters. Waiting and waking leave that
 * mutex alone and use the lock, flag and condition variable of the Waiter. Inject runs the event
 * sink on the caller's thread with no lock held, so the sink may call back into this object.
 */
#include "display/HeadlessDisplay.h"


#include <chrono>

namespace winapi::display {

void HeadlessDisplay::CreateNativeWindow(HWND hwnd, const NativeWindowInfo& info) {
    std::lock_guard lock(m_mutex);
    // Creating a handle that is already in the table starts its record afresh: hidden, with a
    // present count of 0.
    m_windows[hwnd] = NativeWindow{info};
}

void HeadlessDisplay::DestroyNativeWindow(HWND hwnd) {
    std::lock_guard lock(m_mutex);
    m_windows.erase(hwnd);
    if (m_grab == hwnd) m_grab = nullptr;
}

void HeadlessDisplay::ShowNativeWindow(HWND hwnd, bool show) {
    std::lock_guard lock(m_mutex);
    auto it = m_windows.find(hwnd);
    if (it != m_windows.end()) it->second.shown = show;
}

void HeadlessDisplay::MoveNativeWindow(HWND hwnd, const RECT& screenRect) {
    std::lock_guard lock(m_mutex);
    auto it = m_windows.find(hwnd);
    if (it != m_windows.end()) it->second.info.rect = screenRect;
}

void HeadlessDisplay::Present(HWND hwnd, const RECT& damage, const PictureView&) {
    std::lock_guard lock(m_mutex);
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end()) return;
    ++it->second.presentCount;
    it->second.lastDamage = damage;
}

void HeadlessDisplay::SetCursor(HCURSOR cursor) {
    std::lock_guard lock(m_mutex);
    m_cursor = cursor;
}

void HeadlessDisplay::GrabPointer(HWND hwnd) {
    std::lock_guard lock(m_mutex);
    m_grab = hwnd;
}

void HeadlessDisplay::Wait(Waiter& waiter, DWORD timeoutMs) {
    if (IdlePolicy policy = GetIdlePolicy()) {
        policy(waiter, timeoutMs);
        return;
    }
    WaitRealTime(waiter, timeoutMs);
}

void HeadlessDisplay::WaitRealTime(Waiter& waiter, DWORD timeoutMs) {
    std::unique_lock lock(waiter.mutex);
    if (timeoutMs == INFINITE) {
        waiter.wake.wait(lock, [&] { return waiter.woken; });
    } else {
        // The predicate covers a wake that came before the wait as well as spurious wakeups.
        waiter.wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return waiter.woken; });
    }
    // Cleared after a timeout too, so one wake ends one wait.
    waiter.woken = false;
}

void HeadlessDisplay::Wake(Waiter& waiter) {
    {
        std::lock_guard lock(waiter.mutex);
        waiter.woken = true;
    }
    waiter.wake.notify_one();
}

void HeadlessDisplay::Inject(const DisplayEvent& event) {
    DeliverEvent(event);
}

HCURSOR HeadlessDisplay::GetCurrentCursor() const {
    std::lock_guard lock(m_mutex);
    return m_cursor;
}

HWND HeadlessDisplay::GetGrabWindow() const {
    std::lock_guard lock(m_mutex);
    return m_grab;
}

bool HeadlessDisplay::GetNativeWindow(HWND hwnd, NativeWindow& out) const {
    std::lock_guard lock(m_mutex);
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end()) return false;
    // The caller gets a copy, which later calls do not change; on false `out` is left as it was.
    out = it->second;
    return true;
}

size_t HeadlessDisplay::NativeWindowCount() const {
    std::lock_guard lock(m_mutex);
    return m_windows.size();
}

}  // namespace winapi::display

// Posting, sending and retrieving messages.
//
// Retrieval order, as Windows: messages sent from other threads (handled
// inside the call, never returned), posted messages, WM_QUIT once nothing is
// posted, input (mouse and keyboard, cooked one at a time at the head of the
// input queue), WM_PAINT (synthesised while a visible window of the thread
// has a non-empty update region) and WM_TIMER (synthesised for a due timer,
// one per timer however late). The filters of GetMessageW/PeekMessageW apply
// to each kind; a filtered retrieval does not look past the first input
// message.
//
// Posting takes only the receiver's queue mutex; the receiver sleeps only
// while nothing changed since it last looked, and a poster wakes it only
// when it sleeps.
#include "internal/Clock.h"
#include "internal/WindowManager.h"

#include <algorithm>
#include <cassert>
#include <cwctype>
#include <map>

namespace winapi::internal {

// Appends at the tail of a circular buffer. The capacity starts at 64 and doubles whenever the
// ring is full. An empty or cleared ring has a count equal to its size of zero, so its first push
// allocates.
void MessageRing::Push(const MSG& msg) {
    if (m_count == m_buffer.size()) {
        std::vector<MSG> grown(std::max<size_t>(64, m_buffer.size() * 2));
        for (size_t i = 0; i < m_count; ++i) grown[i] = At(i);
        // The copy loop above reads through At with the old head, and the copied messages now
        // start at slot 0. The head may therefore be reset only after the swap.
        m_buffer.swap(grown);
        m_head = 0;
    }
    m_buffer[(m_head + m_count) % m_buffer.size()] = msg;
    ++m_count;
}

// Needs i < m_count, since on an empty ring the modulo would divide by zero. Taking the head costs
// one step, for example from slot 63 of 64 back to 0. A removal further in shifts every later
// message down by one, which keeps the posting order.
void MessageRing::RemoveAt(size_t i) {
    if (i == 0) {
        m_head = (m_head + 1) % m_buffer.size();
        --m_count;
        return;
    }
    for (size_t j = i; j + 1 < m_count; ++j) At(j) = At(j + 1);
    --m_count;
}

// Gives the storage back as well as the messages. Count and size are then both zero, which is the
// state in which Push allocates afresh.
void MessageRing::Clear() {
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_head = 0;
    m_count = 0;
}

namespace {

POINT CursorNow() {
    POINT pt{0, 0};
    GetCursorPos(&pt);
    return pt;
}

struct Filter {
    HWND hwnd;
    UINT min;
    UINT max;

    // Zero for both bounds means no message filter. With min above max the range wraps around: min
    // 0x200 and max 0x100 accept 0x200 and up as well as 0x100 and down, but not 0x150.
    bool MatchesMessage(UINT message) const {
        if (min == 0 && max == 0) return true;
        if (min > max) return message >= min || message <= max;
        return message >= min && message <= max;
    }
    // A null filter window accepts messages for any window and for none. The handle value -1
    // accepts just those without a window, such as the ones PostThreadMessageW queues.
    bool MatchesWindow(HWND target) const {
        if (!hwnd) return true;
        if (hwnd == reinterpret_cast<HWND>(-1)) return target == nullptr;
        return target == hwnd;
    }
    bool Matches(HWND target, UINT message) const { return MatchesWindow(target) && MatchesMessage(message); }
};

// The window procedure call behind SendMessageW, with the WH_CALLWNDPROC
// hooks around it. `fromThisThread` is the hooks' wParam.
LRESULT DeliverSent(ThreadState& thread, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                    bool fromThisThread) {
    if (HasHooks(thread, WH_CALLWNDPROC)) {
        CWPSTRUCT cwp{lParam, wParam, message, hwnd};
        CallHookChain(thread, WH_CALLWNDPROC, HC_ACTION, fromThisThread, reinterpret_cast<LPARAM>(&cwp));
    }
    WNDPROC proc = nullptr;
    {
        WmLock lock;
        Window* w = FindWindowRecord(hwnd);
        // Once a window has had its final message its procedure is not called again, except for
        // WM_NCDESTROY itself. The procedure is copied out under the lock and called after the
        // lock is released, because it may come back into the window manager.
        if (w && (!w->finalMessageSent || message == WM_NCDESTROY)) proc = w->proc;
    }
    LRESULT result = 0;
    if (proc) {
        // The flag is what InSendMessage reports. It is saved and restored because sends nest: a
        // procedure handling another thread's message may send to a window of its own thread, and
        // must see its own state again afterwards.
        const bool saved = thread.inInterThreadSend;
        thread.inInterThreadSend = !fromThisThread;
        assert(!WmLockHeld() && "window procedures run without the window-manager lock");
        result = proc(hwnd, message, wParam, lParam);
        thread.inInterThreadSend = saved;
    }
    if (HasHooks(thread, WH_CALLWNDPROCRET)) {
        CWPRETSTRUCT ret{result, lParam, wParam, message, hwnd};
        CallHookChain(thread, WH_CALLWNDPROCRET, HC_ACTION, fromThisThread, reinterpret_cast<LPARAM>(&ret));
    }
    return result;
}

// The SentMessage lives on the sender's stack in SendToOtherThread, which may return as soon as it
// sees done. Nothing may touch `sent` after the mutex is released, so the sender's state is taken
// into a reference first and the result is stored before done.
void Reply(SentMessage& sent, LRESULT result) {
    ThreadState& sender = *sent.sender;
    bool wake = false;
    {
        std::lock_guard lock(sender.mutex);
        sent.result = result;
        sent.done = true;
        ++sender.changes;
        wake = sender.waiting;
    }
    if (wake) display::GetDisplay().Wake(sender.waiter);
}

// Handles sent messages in order of arrival until none is left. Each is popped under the mutex but
// handled without it, since the handler may send, post or retrieve messages itself.
void DeliverIncomingSent(ThreadState& thread) {
    for (;;) {
        SentMessage* sent = nullptr;
        {
            std::lock_guard lock(thread.mutex);
            if (thread.incoming.empty()) return;
            sent = thread.incoming.front();
            thread.incoming.pop_front();
        }
        LRESULT result = 0;
        // If the window died while the message waited, the handler is skipped but the reply still
        // goes out with result 0. Without a reply the sender would wait forever.
        if (IsLiveHandle(sent->hwnd)) {
            result = DeliverSent(thread, sent->hwnd, sent->message, sent->wParam, sent->lParam, false);
        }
        Reply(*sent, result);
    }
}

uint64_t ChangesSeen(ThreadState& thread) {
    std::lock_guard lock(thread.mutex);
    return thread.changes;
}

// Sleeps until something is pushed to the thread or `timeoutMs` passes.
void WaitForChange(ThreadState& thread, uint64_t seen, DWORD timeoutMs) {
    {
        std::lock_guard lock(thread.mutex);
        if (thread.changes != seen) return;
        thread.waiting = true;
    }
    FlushPresents(thread);
    display::GetDisplay().Wait(thread.waiter, timeoutMs);
    std::lock_guard lock(thread.mutex);
    thread.waiting = false;
}

LRESULT SendToOtherThread(ThreadState& self, ThreadState& target, HWND hwnd, UINT message, WPARAM wParam,
                          LPARAM lParam) {
    // Queued by address and not copied, so this function must not return between queueing it and
    // seeing `done`.
    SentMessage sent{hwnd, message, wParam, lParam, &self};
    bool queued = false;
    bool wake = false;
    {
        std::lock_guard lock(target.mutex);
        // Checked under the target's mutex, together with the push. If the thread has ended or the
        // window is gone, nothing is queued and the send returns 0 at once.
        if (target.alive && IsLiveHandle(hwnd)) {
            target.incoming.push_back(&sent);
            ++target.changes;
            wake = target.waiting;
            queued = true;
        }
    }
    if (!queued) return 0;
    if (wake) display::GetDisplay().Wake(target.waiter);
    // While waiting for the reply this thread keeps handling messages sent to it. Otherwise two
    // threads would block each other when A sends to B and B's handler sends back to A. The change
    // count is read first, so a reply that arrives after the check of `done` alters it and the
    // wait returns at once.
    for (;;) {
        const uint64_t seen = ChangesSeen(self);
        DeliverIncomingSent(self);
        {
            std::lock_guard lock(self.mutex);
            if (sent.done) return sent.result;
        }
        WaitForChange(self, seen, INFINITE);
    }
}

// With the thread's mutex held.
bool TakePostedLocked(ThreadState& thread, const Filter& filter, bool remove, MSG& out) {
    for (;;) {
        size_t i = 0;
        for (; i < thread.posted.Size(); ++i) {
            const MSG& m = thread.posted.At(i);
            if (filter.Matches(m.hwnd, m.message)) break;
        }
        if (i == thread.posted.Size()) return false;
        out = thread.posted.At(i);
        // A matching message whose window has died is dropped even when the caller only peeks, and
        // the search starts again from the front. `out` may therefore hold a dropped message when
        // the result is false.
        const bool stale = out.hwnd && !IsLiveHandle(out.hwnd);
        if (remove || stale) thread.posted.RemoveAt(i);
        if (!stale) return true;
    }
}

bool TakePosted(ThreadState& thread, const Filter& filter, bool remove, MSG& out) {
    std::lock_guard lock(thread.mutex);
    return TakePostedLocked(thread, filter, remove, out);
}

// What else waits in the queue, as TakePostedFirst saw it.
struct QueueGlance {
    bool sent = false;
    bool quit = false;
    bool input = false;
};

// The common case of a busy queue in one acquisition of the mutex that
// posters contend for: nothing sent is waiting, and a posted message is
// taken at once. Otherwise `glance` tells which other kinds are worth a
// look, so that an empty queue costs posters little; `seen` is the change
// count read under the same lock, and whatever arrives later changes it.
bool TakePostedFirst(ThreadState& thread, const Filter& filter, bool remove, MSG& out, uint64_t& seen,
                     QueueGlance& glance) {
    std::lock_guard lock(thread.mutex);
    seen = thread.changes;
    glance.sent = !thread.incoming.empty();
    // Sent messages go before posted ones, so a waiting send leaves the posted queue untouched
    // here. Retrieve handles the send first and then looks at the posted messages with TakePosted.
    if (!glance.sent && TakePostedLocked(thread, filter, remove, out)) return true;
    glance.quit = thread.quit;
    glance.input = !thread.input.empty();
    return false;
}

bool TakeQuit(ThreadState& thread, bool remove, MSG& out) {
    std::lock_guard lock(thread.mutex);
    // As Windows: WM_QUIT comes whatever the filter.
    if (!thread.quit) return false;
    out = MSG{nullptr,    WM_QUIT, static_cast<WPARAM>(thread.quitCode), 0, static_cast<DWORD>(NowMs()),
              CursorNow()};
    // A peek without removal leaves the flag set, so WM_QUIT is found again by the next retrieval
    // that gets this far.
    if (remove) thread.quit = false;
    return true;
}

// Remembers the last key-down taken from the queue together with its character, so that
// TranslateMessage can recognise the same message later. Key-up messages leave the record as it
// is.
void NoteKeyMessage(ThreadState& thread, const InputEntry& entry) {
    const UINT m = entry.msg.message;
    if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return;
    thread.lastKey =
        LastKeyMessage{entry.msg.hwnd, m, entry.msg.wParam, entry.msg.lParam, entry.msg.time, entry.ch};
}

bool TakeInput(ThreadState& thread, const Filter& filter, bool remove, MSG& out) {
    for (;;) {
        InputEntry entry;
        {
            std::lock_guard lock(thread.mutex);
            // While the head entry is being cooked, a nested retrieval on this thread gets no
            // input. It would otherwise cook the same entry a second time.
            if (thread.input.empty() || thread.input.front().cooking) return false;
            if (!thread.input.front().cooked) thread.input.front().cooking = true;
            entry = thread.input.front();
        }
        // Cooking runs without the mutex on a copy, which is then written back to the head. An
        // entry that is peeked at, or that the filter refuses, stays there as cooked and is not
        // cooked again by the next call.
        if (!entry.cooked) {
            const bool ready = CookInputEntry(thread, entry);
            entry.cooking = false;
            entry.cooked = true;
            std::lock_guard lock(thread.mutex);
            if (thread.input.empty()) continue;
            if (!ready) {
                // Consumed (dropped, forwarded or handled): the key state still follows it.
                thread.keys = thread.input.front().keys;
                thread.input.pop_front();
                continue;
            }
            thread.input.front() = entry;
        }
        if (!filter.Matches(entry.msg.hwnd, entry.msg.message)) return false;
        if (entry.msg.hwnd && !IsLiveHandle(entry.msg.hwnd)) {
            std::lock_guard lock(thread.mutex);
            if (!thread.input.empty()) {
                // Input for a window that has died is dropped, but the thread's key state still
                // moves past it. A key release lost this way would otherwise leave the key looking
                // pressed.
                thread.keys = thread.input.front().keys;
                thread.input.pop_front();
            }
            continue;
        }
        // The key state advances when the message is taken and not when it is peeked at, so it
        // matches the last input message the thread has removed.
        if (remove) {
            std::lock_guard lock(thread.mutex);
            if (!thread.input.empty()) thread.input.pop_front();
            thread.keys = entry.keys;
            NoteKeyMessage(thread, entry);
        }
        out = entry.msg;
        return true;
    }
}

// There is no remove flag because WM_PAINT is not stored anywhere. It comes back on each retrieval
// that gets this far until the window's update region is empty, and the pruning below then takes
// the window off the list.
bool TakePaint(ThreadState& thread, const Filter& filter, MSG& out) {
    if (!filter.MatchesMessage(WM_PAINT)) return false;
    WmLock lock;
    auto& list = thread.paintList;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](HWND h) {
                                  Window* w = FindWindowRecord(h);
                                  return !w || w->update.IsEmpty();
                              }),
               list.end());
    // The pruning above ran under the same lock, so each handle left has a record and the pointer
    // needs no null check. Hidden windows are skipped but stay listed, and can be painted once
    // they are shown.
    for (HWND h : list) {
        Window* w = FindWindowRecord(h);
        if (!IsEffectivelyVisible(*w) || !filter.MatchesWindow(h)) continue;
        out = MSG{h, WM_PAINT, 0, 0, static_cast<DWORD>(NowMs()), CursorNow()};
        return true;
    }
    return false;
}

// UINT64_MAX stands for no deadline. At time 1000 a deadline of 1250 gives 250, and one already
// passed gives 0. The cap keeps a long wait from being cut short by the cast or read as INFINITE;
// waking early does no harm, because the callers loop and compute the timeout again.
DWORD TimeoutUntil(uint64_t deadline) {
    if (deadline == UINT64_MAX) return INFINITE;
    const uint64_t now = NowMs();
    if (deadline <= now) return 0;
    return static_cast<DWORD>(std::min<uint64_t>(deadline - now, 0x7FFFFFFF));
}

// Each pass tries the kinds of message in their order of priority and sleeps only after all of
// them came up empty. `seen` dates from the start of the pass, so anything that arrives during it
// makes the wait return at once and the search begin again.
bool Retrieve(MSG* msg, const Filter& filter, UINT flags, bool wait) {
    ThreadState& thread = CurrentThread();
    const bool remove = (flags & PM_REMOVE) != 0;
    MSG found{};
    for (;;) {
        uint64_t seen = 0;
        QueueGlance glance;
        if (TakePostedFirst(thread, filter, remove, found, seen, glance)) break;
        if (glance.sent) {
            // The handlers may have posted or quit.
            DeliverIncomingSent(thread);
            if (TakePosted(thread, filter, remove, found)) break;
            // The glance was taken before the handlers ran and says nothing about what they did,
            // so both kinds are looked at again.
            glance.quit = glance.input = true;
        }
        if (glance.quit && TakeQuit(thread, remove, found)) break;
        if (glance.input && TakeInput(thread, filter, remove, found)) break;
        CheckPointerTracking(thread);
        if (ChangesSeen(thread) != seen) continue;  // tracking posted something
        if (TakePaint(thread, filter, found)) break;
        {
            WmLock lock;
            if (TakeDueTimer(thread, filter.hwnd, filter.min, filter.max, remove, found)) break;
        }
        FlushPresents(thread);
        if (!wait) return false;
        uint64_t deadline;
        {
            WmLock lock;
            // Timers and pointer tracking do not raise the change count when they fall due, so the
            // sleep has to end by the earlier of the two deadlines.
            deadline = std::min(NextTimerDeadline(thread), NextTrackingDeadline(thread));
        }
        WaitForChange(thread, seen, TimeoutUntil(deadline));
    }
    thread.messageTime = found.time;
    thread.messagePos = found.pt;
    if (HasHooks(thread, WH_GETMESSAGE)) {
        // The hooks get the address of the local message before it is copied out, so a change they
        // make reaches the caller. GetMessageW tests for WM_QUIT on that changed message.
        CallHookChain(thread, WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE,
                      reinterpret_cast<LPARAM>(&found));
    }
    *msg = found;
    return true;
}

// The thread and window are checked under the same mutex as the push. The wake comes after the
// mutex is released, so the woken thread does not run straight into a lock still held here.
bool PostTo(ThreadState& thread, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG msg{hwnd, message, wParam, lParam, static_cast<DWORD>(StampMs()), CursorNow()};
    bool wake = false;
    {
        std::lock_guard lock(thread.mutex);
        if (!thread.alive) return false;
        if (hwnd && !IsLiveHandle(hwnd)) return false;
        thread.posted.Push(msg);
        ++thread.changes;
        wake = thread.waiting;
    }
    if (wake) display::GetDisplay().Wake(thread.waiter);
    return true;
}

// Characters of keys injected without one, for a US keyboard layout.
WCHAR CharacterOfKey(UINT vk, bool shift) {
    // Letter key codes equal the capital letters, so 'B' without shift becomes 'B' - 'A' + 'a',
    // which is 'b'. Digits with shift index the table, where '0' gives ')' and '1' gives '!'.
    if (vk >= 'A' && vk <= 'Z') return static_cast<WCHAR>(shift ? vk : vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9') {
        static const wchar_t shifted[] = L")!@#$%^&*(";
        return shift ? shifted[vk - '0'] : static_cast<WCHAR>(vk);
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<WCHAR>('0' + (vk - VK_NUMPAD0));
    switch (vk) {
        case VK_SPACE:
            return L' ';
        case VK_RETURN:
            return L'\r';
        case VK_ESCAPE:
            return 0x1B;
        case VK_BACK:
            return 0x08;
        case VK_TAB:
            return L'\t';
        case VK_OEM_MINUS:
            return shift ? L'_' : L'-';
        case VK_OEM_PLUS:
            return shift ? L'+' : L'=';
        case VK_OEM_COMMA:
            return shift ? L'<' : L',';
        case VK_OEM_PERIOD:
            return shift ? L'>' : L'.';
        case VK_OEM_2:
            return shift ? L'?' : L'/';
        case VK_MULTIPLY:
            return L'*';
        case VK_ADD:
            return L'+';
        case VK_SUBTRACT:
            return L'-';
        case VK_DECIMAL:
            return L'.';
        case VK_DIVIDE:
            return L'/';
        default:
            return 0;
    }
}

}  // namespace

// A send within the thread is a plain call of the window procedure and bypasses the queue, so it
// overtakes anything posted earlier. An unknown window or the desktop gives 0.
LRESULT SendInternal(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ThreadState& self = CurrentThread();
    ThreadState* target = OwnerOfHandle(hwnd);
    if (!target || hwnd == DesktopHandle()) return 0;
    if (target == &self) return DeliverSent(self, hwnd, message, wParam, lParam, true);
    return SendToOtherThread(self, *target, hwnd, message, wParam, lParam);
}

}  // namespace winapi::internal

using namespace winapi::internal;
namespace display = winapi::display;

LRESULT WINAPI SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsLiveHandle(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return SendInternal(hwnd, message, wParam, lParam);
}

BOOL WINAPI PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    NoteCallingThread();
    // Without a window the message goes to the calling thread's own queue. DispatchMessageW has no
    // procedure to call for it, so the message loop has to handle it itself.
    if (!hwnd) return PostTo(CurrentThread(), nullptr, message, wParam, lParam) ? TRUE : FALSE;
    ThreadState* target = OwnerOfHandle(hwnd);
    if (!target || hwnd == DesktopHandle()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!PostTo(*target, hwnd, message, wParam, lParam)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    NoteCallingThread();
    ThreadState* target = FindThread(threadId);
    if (!target || !PostTo(*target, nullptr, message, wParam, lParam)) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return TRUE;
}

// The result has three values: FALSE for WM_QUIT, -1 for a null pointer or a window that is not
// the calling thread's, and TRUE otherwise. A loop that tests only for nonzero takes -1 for a
// message.
BOOL WINAPI GetMessageW(LPMSG msg, HWND hwnd, UINT min, UINT max) {
    if (!msg) return -1;
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1)) {
        ThreadState* owner = OwnerOfHandle(hwnd);
        if (!owner || owner != &CurrentThread()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return -1;
        }
    }
    Retrieve(msg, Filter{hwnd, min, max}, PM_REMOVE, true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI PeekMessageW(LPMSG msg, HWND hwnd, UINT min, UINT max, UINT flags) {
    if (!msg) return FALSE;
    return Retrieve(msg, Filter{hwnd, min, max}, flags, false) ? TRUE : FALSE;
}

BOOL WINAPI WaitMessage() {
    ThreadState& thread = CurrentThread();
    MSG probe;
    // Returns once something new can be retrieved: peeking consumes nothing.
    for (;;) {
        // Read before the probe, so that something posted between the failed probe and the sleep
        // keeps the thread awake.
        const uint64_t seen = ChangesSeen(thread);
        if (Retrieve(&probe, Filter{nullptr, 0, 0}, PM_NOREMOVE, false)) return TRUE;
        uint64_t deadline;
        {
            WmLock lock;
            deadline = std::min(NextTimerDeadline(thread), NextTrackingDeadline(thread));
        }
        WaitForChange(thread, seen, TimeoutUntil(deadline));
    }
}

namespace {

// With Ctrl held (and not Alt, which with Ctrl is AltGr) a letter key makes
// its control character, as the system's keyboard layouts do: Ctrl+C is 0x03.
WCHAR ControlCharacter(UINT vk, WCHAR ch) {
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return ch;
    if (vk >= 'A' && vk <= 'Z') return static_cast<WCHAR>(vk - 'A' + 1);
    if (vk == VK_BACK) return 0x7F;
    return ch;
}

}  // namespace

BOOL WINAPI TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    ThreadState& thread = CurrentThread();
    const LastKeyMessage& last = thread.lastKey;
    WCHAR ch = 0;
    if (last.hwnd == msg->hwnd && last.message == msg->message && last.wParam == msg->wParam &&
        last.lParam == msg->lParam && last.time == msg->time) {
        ch = last.ch;
    }
    if (ch == 0 && msg->wParam != VK_PACKET) {
        ch = CharacterOfKey(static_cast<UINT>(msg->wParam), GetKeyState(VK_SHIFT) < 0);
    }
    ch = ControlCharacter(static_cast<UINT>(msg->wParam), ch);
    if (ch == 0) return FALSE;
    const UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    ThreadState* target = msg->hwnd ? OwnerOfHandle(msg->hwnd) : &thread;
    if (!target) return FALSE;
    PostTo(*target, msg->hwnd, charMessage, ch, msg->lParam);
    return TRUE;
}

LRESULT WINAPI DispatchMessageW(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        // The timer may have been killed after its message was retrieved, so the callback is
        // checked again just before the call.
        if (!IsLiveTimerProc(msg->hwnd, msg->wParam, proc)) return 0;
        assert(!WmLockHeld());
        proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(NowMs()));
        return 0;
    }
    if (!msg->hwnd) return 0;
    ThreadState& thread = CurrentThread();
    WNDPROC proc = nullptr;
    {
        WmLock lock;
        Window* w = FindWindowRecord(msg->hwnd);
        if (!w || w->thread != &thread || w->finalMessageSent) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        proc = w->proc;
    }
    if (!proc) return 0;
    const bool saved = thread.inInterThreadSend;
    // A dispatched message was not sent by another thread, even if this message loop runs inside
    // the handler of one that was. The flag is cleared for the call and then put back for that
    // outer handler.
    thread.inInterThreadSend = false;
    assert(!WmLockHeld());
    const LRESULT result = proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    thread.inInterThreadSend = saved;
    return result;
}

LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return proc(hwnd, message, wParam, lParam);
}

// Sets a flag and does not queue a message, so messages already posted are still retrieved first.
// Calling it again before WM_QUIT is taken replaces the exit code.
void WINAPI PostQuitMessage(int exitCode) {
    ThreadState& thread = CurrentThread();
    PushToThread(thread, [&] {
        thread.quit = true;
        thread.quitCode = exitCode;
    });
}

LONG WINAPI GetMessageTime() {
    return static_cast<LONG>(CurrentThread().messageTime);
}

DWORD WINAPI GetMessagePos() {
    const POINT pt = CurrentThread().messagePos;
    // Packs x into the low word and y into the high word as signed 16-bit values. The point (-5,
    // 10) gives 0x000AFFFB, and a caller must sign-extend each half to get -5 back.
    return static_cast<DWORD>(MAKELONG(static_cast<short>(pt.x), static_cast<short>(pt.y)));
}

BOOL WINAPI InSendMessage() {
    return CurrentThread().inInterThreadSend ? TRUE : FALSE;
}

UINT WINAPI RegisterWindowMessageW(LPCWSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    struct Registered {
        std::mutex mutex;
        std::map<std::wstring, UINT> ids;
        UINT next = 0xC000;
    };
    // A function-local static: registration may happen in static initialisers.
    static Registered* registered = new Registered;
    std::wstring key(name);
    // Names are compared in lower case, so "MyMsg" and "MYMSG" share one id.
    // RegisterClipboardFormatW forwards here, so clipboard formats and window messages draw on the
    // same ids.
    for (wchar_t& c : key) c = static_cast<wchar_t>(std::towlower(c));
    std::lock_guard lock(registered->mutex);
    auto it = registered->ids.find(key);
    if (it != registered->ids.end()) return it->second;
    // The ids run from 0xC000 to 0xFFFF, which is 16384 names. After that a new name gets 0, while
    // names already registered are still found above.
    if (registered->next > 0xFFFF) return 0;
    const UINT id = registered->next++;
    registered->ids.emplace(std::move(key), id);
    return id;
}

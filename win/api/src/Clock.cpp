/*
 * Supplies the millisecond time and the sleep behind GetTickCount and Sleep, and lets a caller put
 * another ClockSource in their place. Reads and sleeps first load one shared atomic pointer: null
 * selects the steady clock, anything else receives the call. The pointer is stored but not owned,
 * so a source must outlive its use by other threads.
 */
#include "internal/Clock.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <time.h>

namespace winapi::internal {

namespace {

class SteadyClock : public ClockSource {
public:
    uint64_t NowMs() override { return SinceStart(std::chrono::steady_clock::now().time_since_epoch()); }
    uint64_t CoarseNowMs() {
#ifdef CLOCK_MONOTONIC_COARSE
        // The steady clock's own timeline, read at the resolution of the
        // kernel's tick.
        timespec now{};
        if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
            return SinceStart(std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
#endif
        return NowMs();
    }
    void SleepMs(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

private:
    // Both readings count from m_start, so they share one scale: 2.5 seconds after construction
    // gives 1002500.
    uint64_t SinceStart(std::chrono::steady_clock::duration sinceEpoch) const {
        // A coarse reading may lag the start by a tick.
        const auto elapsed = std::max(sinceEpoch - m_start.time_since_epoch(), std::chrono::steady_clock::duration{});
        // Start well above zero so that "now - period" never underflows.
        return 1000000 +
               static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }

    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

SteadyClock& RealClock() {
    // Never deleted, so the clock still works while static objects are being destroyed at exit.
    static SteadyClock* clock = new SteadyClock;
    return *clock;
}

std::atomic<ClockSource*>& Installed() {
    static std::atomic<ClockSource*> installed{nullptr};
    return installed;
}

ClockSource& Current() {
    ClockSource* source = Installed().load(std::memory_order_acquire);
    return source ? *source : RealClock();
}

}  // namespace

uint64_t NowMs() {
    return Current().NowMs();
}
// Takes the cheaper coarse reading only from the real clock; an installed source answers with its
// own NowMs, so stamps follow the replaced time.
uint64_t StampMs() {
    ClockSource* source = Installed().load(std::memory_order_acquire);
    return source ? source->NowMs() : RealClock().CoarseNowMs();
}
void SleepMs(uint32_t ms) {
    Current().SleepMs(ms);
}
void SetClockSource(ClockSource* source) {
    Installed().store(source, std::memory_order_release);
}
bool IsClockReplaced() {
    return Installed().load(std::memory_order_acquire) != nullptr;
}

}  // namespace winapi::internal

DWORD WINAPI GetTickCount() {
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days; compare ticks by
    // unsigned subtraction.
    return static_cast<DWORD>(winapi::internal::NowMs());
}

void WINAPI Sleep(DWORD dwMilliseconds) {
    winapi::internal::SleepMs(dwMilliseconds);
}

#include "internal/Clock.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace winapi::internal {

namespace {

class SteadyClock : public ClockSource {
public:
    uint64_t NowMs() override {
        const auto elapsed = std::chrono::steady_clock::now() - m_start;
        // Start well above zero so that "now - period" never underflows.
        return 1000000 +
               static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
    }
    void SleepMs(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

SteadyClock& RealClock() {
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
    return static_cast<DWORD>(winapi::internal::NowMs());
}

void WINAPI Sleep(DWORD dwMilliseconds) {
    winapi::internal::SleepMs(dwMilliseconds);
}

// The one clock of the layer: GetTickCount, message times, timers, double
// clicks and hover all read it. 64-bit milliseconds internally so that
// deadlines survive the 32-bit wrap of GetTickCount.
#pragma once

#include <cstdint>

namespace winapi::internal {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual uint64_t NowMs() = 0;
    // Sleep(ms) on this clock: a virtual clock advances instead of blocking.
    virtual void SleepMs(uint32_t ms) = 0;
};

uint64_t NowMs();
// NowMs for stamps that are only read back (message times): the real clock
// answers from its last tick, which is several times cheaper to read and
// may lag NowMs by a few milliseconds. A replaced clock answers as NowMs.
uint64_t StampMs();
void SleepMs(uint32_t ms);
// Installs a replacement clock (null restores the real one). Not owned.
void SetClockSource(ClockSource* source);
bool IsClockReplaced();

}  // namespace winapi::internal

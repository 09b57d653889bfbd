// CRPassCounter: a stopwatch on GetTickCount().
//
// It keeps a running flag and two ticks. All differences are unsigned 32-bit,
// so a tick count that wraps around (every 49.7 days) still yields the right
// elapsed time as long as less than 2^32 ms pass.
//   Reset()  both ticks = now (the running flag is kept).
//   Start()  when not running: start tick += now - stop tick (the stopped
//            interval is skipped, so the elapsed time continues), running.
//   Stop()   when running: stop tick = now, not running.
//   GetPassTime()  now - start tick while running, stop - start otherwise;
//                  GetPassTime(now) takes a tick count read by the caller
//                  (one reading for many stopwatches).
#pragma once

#include <windows.h>

class CRPassCounter {
public:
    CRPassCounter();

    void Reset();
    void Start();
    void Stop();
    // Reset and Start: the elapsed time counts from now.
    void Restart();

    bool IsRunning() const { return m_running; }
    DWORD GetPassTime() const;
    DWORD GetPassTime(DWORD now) const { return m_running ? now - m_startTick : m_stopTick - m_startTick; }
    DWORD GetStartTick() const { return m_startTick; }
    DWORD GetStopTick() const { return m_stopTick; }

private:
    bool m_running = false;
    DWORD m_startTick;
    DWORD m_stopTick;
};

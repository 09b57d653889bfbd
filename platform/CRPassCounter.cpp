#include "platform/CRPassCounter.h"

CRPassCounter::CRPassCounter() : m_startTick(GetTickCount()), m_stopTick(m_startTick) {}

void CRPassCounter::Reset() {
    m_startTick = GetTickCount();
    m_stopTick = m_startTick;
}

void CRPassCounter::Start() {
    if (m_running) return;
    // Started at 1000, stopped at 1500 and started again at 4000, the start tick becomes 3500, so
    // the earlier 500 ms still count.
    m_startTick += GetTickCount() - m_stopTick;
    m_running = true;
}

void CRPassCounter::Stop() {
    if (!m_running) return;
    m_stopTick = GetTickCount();
    m_running = false;
}

void CRPassCounter::Restart() {
    Reset();
    Start();
}

DWORD CRPassCounter::GetPassTime() const {
    return GetPassTime(m_running ? GetTickCount() : m_stopTick);
}

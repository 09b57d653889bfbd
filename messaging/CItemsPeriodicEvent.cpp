/*
 * Drives a two-stage timer: the first tick after Start calls both callbacks and switches to the
 * period, and later ticks call OnPeriodic alone. With 500 and 50 set, OnPeriodic runs at about
 * 500, 550 and 600 ms.
 */
#include "messaging/CItemsPeriodicEvent.h"

CItemsPeriodicEvent::CItemsPeriodicEvent(const CItemsPeriodicEvent& other)
    : CItemsTimer(),
      m_item(other.m_item),
      m_beginTime(other.m_beginTime),
      m_period(other.m_period),
      m_firstPeriodic(other.m_firstPeriodic) {}

CItemsPeriodicEvent& CItemsPeriodicEvent::operator=(const CItemsPeriodicEvent& other) {
    m_item = other.m_item;
    m_beginTime = other.m_beginTime;
    m_period = other.m_period;
    m_firstPeriodic = other.m_firstPeriodic;
    return *this;
}

CItemsPeriodicEvent::~CItemsPeriodicEvent() {
    *m_alive = false;
}

void CItemsPeriodicEvent::Start() {
    ++m_run;
    m_firstPeriodic = true;
    SetTimer(0, 0);
    SetTimer(AsElapse(m_beginTime), 0);
}

void CItemsPeriodicEvent::Stop() {
    ++m_run;
    m_firstPeriodic = true;
    SetTimer(0, 0);
}

void CItemsPeriodicEvent::OnTimer() {
    if (!m_item) return;
    // This copy of the pointer keeps the flag readable after a callback deletes the event.
    const std::shared_ptr<bool> alive = m_alive;
    const unsigned run = m_run;
    if (m_firstPeriodic) {
        OnPeriodicBegin();
        if (!*alive || m_run != run) return;  // deleted, stopped or restarted
        SetTimer(AsElapse(m_period), 0);
        m_firstPeriodic = false;
    }
    // Comes last, so no member is touched after it deletes the event.
    OnPeriodic();
}

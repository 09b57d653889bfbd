// CItemsPeriodicEvent: an auto-repeat event of an item. Start() arms it;
// one begin time later OnPeriodicBegin() and OnPeriodic() run, then
// OnPeriodic() every period until Stop() or the next Start().
//
// The callbacks may call Stop() or Start() (honoured at once: nothing of the
// old run follows) or delete the event or its item.
#pragma once

#include "messaging/CItemsTimer.h"

#include <memory>

class CItem;

class CItemsPeriodicEvent : public CItemsTimer {
public:
    explicit CItemsPeriodicEvent(CItem* item) : m_item(item) {}
    // A copy is idle: it has the settings, not the running timer.
    CItemsPeriodicEvent(const CItemsPeriodicEvent& other);
    CItemsPeriodicEvent& operator=(const CItemsPeriodicEvent& other);
    ~CItemsPeriodicEvent() override;

    void OnTimer() override;
    virtual void OnPeriodicBegin() = 0;
    virtual void OnPeriodic() = 0;

    void Start();
    void Stop();
    void SetPeriodicBeginTime(int ms) { m_beginTime = ms; }
    int GetPeriodicBeginTime() const { return m_beginTime; }
    void SetPeriod(int ms) { m_period = ms; }
    int GetPeriod() const { return m_period; }
    bool IsFirstPeriodic() const { return m_firstPeriodic; }
    CItem* GetItem() const { return m_item; }

private:
    static DWORD AsElapse(int ms) { return ms > 0 ? static_cast<DWORD>(ms) : 1; }

    CItem* m_item;
    int m_beginTime = 500;
    int m_period = 50;
    bool m_firstPeriodic = true;
    // Changes with every Start and Stop, so a callback's Stop is seen.
    unsigned m_run = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

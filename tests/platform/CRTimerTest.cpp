// CRTimer and CRPassCounter on the harness's virtual clock: periods, first
// delays, stopping, and timers that stop, restart or delete themselves (or
// their owners) from inside OnTimer.
#include "platform/CRPassCounter.h"
#include "platform/CRTimer.h"

#include "support/TesselTestPrint.h"

#include <HeadlessHarnessGTest.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using winapi::harness::HeadlessTest;

// Records the tick of every call, relative to the start tick, and runs the
// test's action.
class CRecordingTimer : public CRTimer {
public:
    explicit CRecordingTimer(const winapi::harness::HeadlessHarness& harness)
        : m_harness(harness), m_start(harness.Now()) {}
    std::vector<DWORD> calls;
    std::function<void()> onTimer;

    void OnTimer() override {
        calls.push_back(m_harness.Now() - m_start);
        if (onTimer) onTimer();
    }

private:
    const winapi::harness::HeadlessHarness& m_harness;
    DWORD m_start;
};

using Calls = std::vector<DWORD>;

class TesselTimer : public HeadlessTest {};

TEST_F(TesselTimer, CallsEveryPeriod) {
    CRecordingTimer timer(harness);
    EXPECT_EQ(timer.GetElapse(), 0u);
    EXPECT_FALSE(timer.IsTimerRunning());
    timer.SetTimer(50, 0);
    EXPECT_EQ(timer.GetElapse(), 50u);
    EXPECT_TRUE(timer.IsTimerRunning());
    harness.Advance(49);
    EXPECT_EQ(timer.calls, Calls{});
    harness.Advance(1);
    EXPECT_EQ(timer.calls, Calls{50});
    harness.Advance(100);
    EXPECT_EQ(timer.calls, (Calls{50, 100, 150}));
}

TEST_F(TesselTimer, FirstDelayThenThePeriod) {
    CRecordingTimer timer(harness);
    timer.SetTimer(50, 20);
    harness.Advance(200);
    EXPECT_EQ(timer.calls, (Calls{20, 70, 120, 170}));
    EXPECT_EQ(timer.GetElapse(), 50u);

    CRecordingTimer same(harness);
    same.SetTimer(30, 30);  // as a script module starts its 50 ms timer
    harness.Advance(90);
    EXPECT_EQ(same.calls, (Calls{30, 60, 90}));
}

TEST_F(TesselTimer, ANewPeriodReplacesTheOld) {
    CRecordingTimer timer(harness);
    timer.SetTimer(50, 0);
    harness.Advance(60);
    timer.SetTimer(100, 0);  // counts from now, at 60
    EXPECT_EQ(timer.GetElapse(), 100u);
    harness.Advance(200);
    EXPECT_EQ(timer.calls, (Calls{50, 160, 260}));
}

TEST_F(TesselTimer, StoppingAndTheDestructorStop) {
    CRecordingTimer timer(harness);
    timer.SetTimer(10, 0);
    harness.Advance(25);
    timer.SetTimer(0, 0);
    EXPECT_EQ(timer.GetElapse(), 0u);
    harness.Advance(100);
    EXPECT_EQ(timer.calls, (Calls{10, 20}));

    auto* doomed = new CRecordingTimer(harness);
    doomed->SetTimer(10, 0);
    harness.Advance(5);
    delete doomed;
    harness.Advance(100);  // a tick for a deleted timer would be a use after free
}

TEST_F(TesselTimer, TimersRunIndependently) {
    CRecordingTimer fast(harness), slow(harness);
    fast.SetTimer(20, 0);
    slow.SetTimer(50, 0);
    harness.Advance(100);
    EXPECT_EQ(fast.calls, (Calls{20, 40, 60, 80, 100}));
    EXPECT_EQ(slow.calls, (Calls{50, 100}));
}

// What a 20 ms timer does in its own second call (at 40).
struct CSelfCase {
    const char* what;
    std::function<void(CRecordingTimer*&)> action;
    Calls calls;  // of the whole run to 200
};

const CSelfCase kSelf[] = {
    {"nothing", [](CRecordingTimer*&) {}, {20, 40, 60, 80, 100, 120, 140, 160, 180, 200}},
    {"stops", [](CRecordingTimer*& t) { t->SetTimer(0, 0); }, {20, 40}},
    {"restarts slower", [](CRecordingTimer*& t) { t->SetTimer(70, 0); }, {20, 40, 110, 180}},
    {"restarts with the same period",
     [](CRecordingTimer*& t) { t->SetTimer(20, 0); },
     {20, 40, 60, 80, 100, 120, 140, 160, 180, 200}},
    {"restarts with a first delay", [](CRecordingTimer*& t) { t->SetTimer(100, 15); }, {20, 40, 55, 155}},
    {"stops and restarts",
     [](CRecordingTimer*& t) {
         t->SetTimer(0, 0);
         t->SetTimer(60, 0);
     },
     {20, 40, 100, 160}},
    {"deletes itself",
     [](CRecordingTimer*& t) {
         delete t;
         t = nullptr;
     },
     {20, 40}},
};

class TesselTimerSelf : public HeadlessTest, public testing::WithParamInterface<CSelfCase> {};

TEST_P(TesselTimerSelf, InsideItsOwnOnTimer) {
    Calls calls;
    auto* timer = new CRecordingTimer(harness);
    timer->onTimer = [&] {
        calls = timer->calls;
        if (timer->calls.size() == 2) GetParam().action(timer);
    };
    timer->SetTimer(20, 0);
    harness.Advance(200);
    EXPECT_EQ(calls, GetParam().calls);
    delete timer;
}

INSTANTIATE_TEST_SUITE_P(Tessel, TesselTimerSelf, testing::ValuesIn(kSelf), TESSEL_CASE_NAMES);

// An object that owns its timer through a base class, as animation modules
// do, and deletes itself when its timer says it is done.
class COwner {
public:
    virtual ~COwner() { ++*m_deaths; }
    explicit COwner(int* deaths) : m_deaths(deaths) {}

private:
    int* m_deaths;
};

class CSelfDeletingAnimation : public COwner, public CRTimer {
public:
    CSelfDeletingAnimation(int* deaths, int* steps) : COwner(deaths), m_steps(steps) { SetTimer(10, 0); }
    void OnTimer() override {
        if (++*m_steps == 3) delete this;
    }

private:
    int* m_steps;
};

TEST_F(TesselTimer, DeletingTheOwnerFromOnTimer) {
    int deaths = 0, steps = 0;
    new CSelfDeletingAnimation(&deaths, &steps);
    harness.Advance(100);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(deaths, 1);
}

TEST_F(TesselTimer, DeletingAnotherTimerDueAtTheSameTick) {
    CRecordingTimer first(harness);
    auto* second = new CRecordingTimer(harness);
    first.SetTimer(30, 0);
    second->SetTimer(30, 0);
    first.onTimer = [&] {
        delete second;
        second = nullptr;
    };
    harness.Advance(90);
    EXPECT_EQ(first.calls, (Calls{30, 60, 90}));
    EXPECT_EQ(second, nullptr);
}

TEST_F(TesselTimer, CallsComeFromTheMessageLoop) {
    CRecordingTimer timer(harness);
    timer.SetTimer(10, 0);
    harness.SetNow(harness.Now() + 35);  // time passes without a message loop
    EXPECT_EQ(timer.calls, Calls{});
    harness.PumpUntilIdle();
    EXPECT_FALSE(timer.calls.empty());
}

// CRPassCounter, step by step on the virtual clock. Ticks are given relative
// to the counter's construction tick.
struct CCounterStep {
    char op;       // 'r' Reset, 's' Start, 'p' Stop, 'R' Restart, '.' only read
    DWORD at;      // when
    DWORD pass;    // GetPassTime() afterwards
    bool running;  // IsRunning() afterwards
};

struct CCounterCase {
    const char* what;
    DWORD constructedAt;
    std::vector<CCounterStep> steps;
};

const CCounterCase kCounter[] = {
    {"a new counter stands still at 0", 0x1000, {{'.', 0, 0, false}, {'.', 500, 0, false}}},
    {"started at construction", 0x1000, {{'s', 0, 0, true}, {'.', 250, 250, true}}},
    {"started later skips the wait", 0x1000, {{'s', 100, 0, true}, {'.', 350, 250, true}}},
    {"stop holds, start continues",
     0x1000,
     {{'s', 0, 0, true},
      {'p', 100, 100, false},
      {'.', 400, 100, false},
      {'s', 500, 100, true},
      {'.', 550, 150, true}}},
    {"reset while stopped",
     0x1000,
     {{'s', 0, 0, true},
      {'p', 100, 100, false},
      {'r', 300, 0, false},
      {'s', 400, 0, true},
      {'.', 450, 50, true}}},
    {"reset while running keeps running",
     0x1000,
     {{'s', 0, 0, true}, {'r', 200, 0, true}, {'.', 260, 60, true}}},
    {"restart", 0x1000, {{'s', 0, 0, true}, {'R', 300, 0, true}, {'.', 310, 10, true}}},
    {"starting twice changes nothing", 0x1000, {{'s', 0, 0, true}, {'s', 50, 50, true}, {'.', 80, 80, true}}},
    {"stopping twice changes nothing",
     0x1000,
     {{'s', 0, 0, true}, {'p', 30, 30, false}, {'p', 90, 30, false}}},
    {"wrap-around of the tick count",
     0xFFFFFF00u,
     {{'s', 0, 0, true}, {'.', 0x200, 0x200, true}, {'p', 0x300, 0x300, false}}},
    {"stopped across the wrap",
     0xFFFFFFF0u,
     {{'s', 0, 0, true}, {'p', 0x10, 0x10, false}, {'s', 0x40, 0x10, true}, {'.', 0x50, 0x20, true}}},
};

class TesselPassCounter : public HeadlessTest, public testing::WithParamInterface<CCounterCase> {};

TEST_P(TesselPassCounter, Steps) {
    const DWORD base = GetParam().constructedAt;
    harness.SetNow(base);
    CRPassCounter counter;
    EXPECT_FALSE(counter.IsRunning());
    EXPECT_EQ(counter.GetStartTick(), base);
    EXPECT_EQ(counter.GetStopTick(), base);
    for (const CCounterStep& step : GetParam().steps) {
        harness.SetNow(base + step.at);
        switch (step.op) {
            case 'r':
                counter.Reset();
                break;
            case 's':
                counter.Start();
                break;
            case 'p':
                counter.Stop();
                break;
            case 'R':
                counter.Restart();
                break;
        }
        EXPECT_EQ(counter.GetPassTime(), step.pass) << "'" << step.op << "' at +" << step.at;
        EXPECT_EQ(counter.IsRunning(), step.running) << "'" << step.op << "' at +" << step.at;
    }
}

INSTANTIATE_TEST_SUITE_P(Tessel, TesselPassCounter, testing::ValuesIn(kCounter), TESSEL_CASE_NAMES);

}  // namespace

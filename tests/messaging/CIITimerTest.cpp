// Item timers (CIITimer) and periodic events on the virtual clock.
#include "support/ItemTestSupport.h"
#include "messaging/CIITimer.h"
#include "messaging/CItemsPeriodicEvent.h"

namespace {

class CTimerItem : public CItem {
public:
    void OnTimer(int id) override {
        m_fired.push_back(id);
        if (m_onTimer) m_onTimer(id);
        CItem::OnTimer(id);
    }
    std::vector<int> m_fired;
    std::function<void(int)> m_onTimer;
};

class ItemTimerTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        CreateChildren(m_base, {&m_item});
    }
    void TearDown() override {
        m_item.Destroy();
        ItemWindowTest::TearDown();
    }
    CTimerItem m_item;
};

TEST_F(ItemTimerTest, TimersFireByTheirPeriodsAndIdsAreReused) {
    const int fast = m_item.AddTimer(100);
    const int slow = m_item.AddTimer(250);
    EXPECT_NE(fast, slow);
    harness.Advance(500);
    EXPECT_EQ(std::count(m_item.m_fired.begin(), m_item.m_fired.end(), fast), 5);
    EXPECT_EQ(std::count(m_item.m_fired.begin(), m_item.m_fired.end(), slow), 2);
    EXPECT_TRUE(m_item.ChangeTimer(50, slow));
    EXPECT_TRUE(m_item.ReleaseTimer(fast));
    EXPECT_FALSE(m_item.ReleaseTimer(fast));
    EXPECT_FALSE(m_item.ChangeTimer(10, fast));
    m_item.m_fired.clear();
    harness.Advance(200);
    EXPECT_EQ(m_item.m_fired, std::vector<int>(4, slow));
    EXPECT_EQ(m_item.AddTimer(100), fast) << "a released id is free again";
}

TEST_F(ItemTimerTest, RefusedRequestsChangeNothing) {
    CItem bare;
    const struct {
        const char* name;
        std::function<bool()> request;
    } cases[] = {
        {"AddTimer(0)", [&] { return m_item.AddTimer(0) != -1; }},
        {"ChangeTimer without timers", [&] { return bare.ChangeTimer(10, 0); }},
        {"ReleaseTimer without timers", [&] { return bare.ReleaseTimer(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.request());
    }
    EXPECT_EQ(m_item.FindAttachModule<CIITimer>(), nullptr) << "a refused AddTimer makes no module";
}

TEST_F(ItemTimerTest, TimersAreSilentWhileTheItemIsNotCreatedAndReachModulesNewestFirst) {
    CEventLog log;
    CRecordingModule::Attach(&m_item, "old", &log);
    CRecordingModule::Attach(&m_item, "new", &log);
    const int id = m_item.AddTimer(100);
    harness.Advance(100);
    EXPECT_EQ(log, (CEventLog{"new:OnTimer", "old:OnTimer"}));
    m_item.Destroy();
    m_item.m_fired.clear();
    harness.Advance(300);
    EXPECT_TRUE(m_item.m_fired.empty());
    CreateChildren(m_base, {&m_item});
    harness.Advance(100);
    EXPECT_EQ(m_item.m_fired, std::vector<int>{id});
    m_item.DeleteHookModuleAll();
}

TEST_F(ItemTimerTest, AHandlerMayReleaseItsTimerOrDestroyTheItem) {
    const int id = m_item.AddTimer(50);
    m_item.m_onTimer = [&](int fired) { m_item.ReleaseTimer(fired); };
    harness.Advance(200);
    EXPECT_EQ(m_item.m_fired, std::vector<int>{id});
    m_item.AddTimer(50);
    m_item.m_onTimer = [&](int) { m_item.Destroy(); };
    harness.Advance(200);
    EXPECT_EQ(m_item.m_fired.size(), 2u);
}

// ---- periodic events ---------------------------------------------------------------

class CRecordingPeriodic : public CItemsPeriodicEvent {
public:
    using CItemsPeriodicEvent::CItemsPeriodicEvent;
    void OnPeriodicBegin() override {
        m_log.push_back("begin@" + std::to_string(::GetTickCount() - m_start));
        if (m_onBegin) m_onBegin();
    }
    void OnPeriodic() override {
        m_log.push_back("tick@" + std::to_string(::GetTickCount() - m_start));
        if (m_onTick) m_onTick();
    }
    DWORD m_start = ::GetTickCount();
    std::vector<std::string> m_log;
    std::function<void()> m_onBegin, m_onTick;
};

using PeriodicEventTest = ItemTimerTest;

TEST_F(PeriodicEventTest, BeginsAfterTheBeginTimeThenRepeatsEveryPeriod) {
    CRecordingPeriodic event(&m_item);
    event.Start();
    harness.Advance(600);
    EXPECT_EQ(event.m_log, (std::vector<std::string>{"begin@500", "tick@500", "tick@550", "tick@600"}));
    EXPECT_FALSE(event.IsFirstPeriodic());
    event.m_log.clear();
    event.m_start = ::GetTickCount();
    event.Start();  // again from the begin time
    harness.Advance(500);
    EXPECT_EQ(event.m_log, (std::vector<std::string>{"begin@500", "tick@500"}));
    event.Stop();
    EXPECT_TRUE(event.IsFirstPeriodic());
    harness.Advance(500);
    EXPECT_EQ(event.m_log.size(), 2u);
}

TEST_F(PeriodicEventTest, StopInsideACallbackIsHonoured) {
    const struct {
        const char* name;
        bool inBegin;
        std::vector<std::string> expected;
    } cases[] = {
        {"in OnPeriodicBegin", true, {"begin@500"}},
        {"in OnPeriodic", false, {"begin@500", "tick@500"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingPeriodic event(&m_item);
        (c.inBegin ? event.m_onBegin : event.m_onTick) = [&] { event.Stop(); };
        event.Start();
        harness.Advance(1000);
        EXPECT_EQ(event.m_log, c.expected);
        EXPECT_FALSE(event.IsTimerRunning());
    }
}

TEST_F(PeriodicEventTest, DeletingTheEventInsideACallbackIsSafe) {
    for (bool inBegin : {true, false}) {
        SCOPED_TRACE(inBegin);
        auto* event = new CRecordingPeriodic(&m_item);
        int calls = 0;
        auto die = [&] {
            ++calls;
            delete event;
        };
        (inBegin ? event->m_onBegin : event->m_onTick) = die;
        event->Start();
        harness.Advance(1000);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(PeriodicEventTest, WithoutAnItemTicksDoNothing) {
    CRecordingPeriodic event(nullptr);
    event.Start();
    harness.Advance(1000);
    EXPECT_TRUE(event.m_log.empty());
    EXPECT_TRUE(event.IsTimerRunning());
}

}  // namespace

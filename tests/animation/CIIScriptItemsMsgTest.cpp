// Message scripts on the virtual clock: delivery times, insertion, a stalled
// thread, the fade and move scripts with animation on and off, handlers that
// restart the script or delete the item, and the step texts both ways.
#include "support/AnimationTestSupport.h"
#include "animation/CIIFadeScript.h"
#include "animation/CIIMoveScript.h"
#include "platform/CRCommonAPI.h"

#include <utility>
#include <vector>

namespace {

// Puts scripts of delayed messages on a test item, moves a virtual clock and checks what arrives
// and when. The fixture hangs a recording module on the item; a test fills a script with AddMsg,
// starts it with Run and then advances the clock so that later entries fall due. A delay counts
// from the entry before it, so the times add up along the script. The fade and move scripts work
// the same way, with their steps carried as message text. A script that has run to its end takes
// its module off the item, so a null GetModule marks the end.
const int kTestMsgID = CRCommonAPI::GetUniqueID(CRCommonAPI::GetUniqueString());

// Notes the test messages its item receives: nParam1 and the time.
class CMsgLog : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CMsgLog)
public:
    explicit CMsgLog(CItem* item) : CItemHookModule(item) {}
    void OnNotifyMessage(const CItemsMsg& msg) override {
        if (msg.nMsgID != kTestMsgID) return;
        // Recorded before the action runs, because the action may start a nested delivery or
        // delete the item together with this module. The order of the list is therefore the order
        // of arrival.
        m_received.emplace_back(msg.nParam1, ::GetTickCount() - m_start);
        if (m_action) m_action(msg);
    }

    // Taken when the module is made in SetUp, so a message delivered before the clock moves is
    // logged at 0 ms.
    DWORD m_start = ::GetTickCount();
    std::vector<std::pair<int, DWORD>> m_received;  // (nParam1, ms after the start)
    std::function<void(const CItemsMsg&)> m_action;
};

CItemsMsg TestMsg(int param) {
    CItemsMsg msg;
    msg.nMsgID = kTestMsgID;
    msg.nParam1 = param;
    return msg;
}

}  // namespace

class ScriptTest : public AnimationTest {
protected:
    // A script of test messages with these delays, numbered from 0.
    CIIScriptItemsMsg* MakeScript(std::initializer_list<int> delays) {
        // The script is attached to the item but not started. Callers can still insert entries or
        // set a handler before they call Run.
        CIIScriptItemsMsg* script = CIIScriptItemsMsg::CreateModule(m_item);
        int n = 0;
        for (int delay : delays) script->AddMsg(delay, TestMsg(n++), CIIScriptItemsMsg::APPEND);
        return script;
    }

    CMsgLog* m_msgLog = nullptr;

    void SetUp() override {
        // The base fixture goes first, since the log module needs the item that it provides.
        AnimationTest::SetUp();
        m_msgLog = CMsgLog::CreateModule(m_item);
    }
};

using Received = std::vector<std::pair<int, DWORD>>;

TEST_F(ScriptTest, EntriesArriveAtTheirTimesOnceAndTheScriptGoes) {
    // The delays 0, 300 and 200 add up to delivery at 0, 300 and 500 ms. The first entry arrives
    // inside Run itself, before the clock has moved.
    MakeScript({0, 300, 200})->Run();
    EXPECT_EQ(m_msgLog->m_received, (Received{{0, 0}}));
    harness.Advance(600);
    EXPECT_EQ(m_msgLog->m_received, (Received{{0, 0}, {1, 300}, {2, 500}}));
    EXPECT_EQ(CIIScriptItemsMsg::GetModule(m_item), nullptr);
}

TEST_F(ScriptTest, AnInsertedEntryShiftsTheLaterTimes) {
    CIIScriptItemsMsg* script = MakeScript({100, 200, 300});
    // Inserting at index 1 makes the delays 100, 50, 200, 300. The start times are their running
    // sums: 100, 150, 350 and 650, so the entry before the insertion keeps its time.
    script->AddMsg(50, TestMsg(9), 1);
    const CIIScriptItemsMsg::CMsgManager& entries = script->GetMsgManager();
    std::vector<LONGLONG> times;
    for (int i = 0; i < entries.GetElementCount(); ++i) times.push_back(entries.GetElement(i)->GetStartTime());
    EXPECT_EQ(times, (std::vector<LONGLONG>{100, 150, 350, 650}));
}

TEST_F(ScriptTest, AnEmptyScriptEndsInItsFirstPass) {
    // With nothing to wait for, the module is gone by the time Run returns; the clock is not
    // advanced at all.
    CIIScriptItemsMsg::CreateModule(m_item)->Run();
    EXPECT_EQ(CIIScriptItemsMsg::GetModule(m_item), nullptr);
}

TEST_F(ScriptTest, AStalledThreadDelaysTheRestInsteadOfABurst) {
    MakeScript({0, 300, 100})->Run();
    harness.Advance(100);
    // SetNow jumps the clock in one go, where Advance would let the ticks run on the way. The
    // script counts only about 64 ms of these 2000, so its own time is about 164 at clock 2100 and
    // the entry due at 300 is still 136 ms away.
    harness.SetNow(harness.Now() + 2000);  // the thread was blocked
    harness.PumpUntilIdle();
    EXPECT_EQ(m_msgLog->m_received.size(), 1u);
    harness.Advance(100);  // script time about 264: the next entry is not due yet
    EXPECT_EQ(m_msgLog->m_received.size(), 1u);
    harness.Advance(100);
    ASSERT_EQ(m_msgLog->m_received.size(), 2u);
    // Due 136 ms of script time after the stall, found by the next tick.
    EXPECT_GE(m_msgLog->m_received[1].second, 2100u + 136u);
    EXPECT_LE(m_msgLog->m_received[1].second, 2100u + 136u + 50u);
    // The third entry is due 100 ms of script time after the second, about clock 2336. This
    // advance goes from 2300 to 2450, which leaves room for the tick that finds it.
    harness.Advance(150);
    EXPECT_EQ(m_msgLog->m_received.size(), 3u);
}

// The handler of an entry replaces the script: the walk must not go on over
// the entries it freed.
TEST_F(ScriptTest, AHandlerThatRestartsTheScriptStopsTheOldWalk) {
    CIIScriptItemsMsg* script = MakeScript({0, 0, 0, 100});
    int restarts = 0;
    m_msgLog->m_action = [&](const CItemsMsg& msg) {
        // Only the first arrival of entry 1 restarts the script. The new entries 10 and 11 fail
        // the first condition, and the counter prevents an endless restart should entry 1 come
        // again.
        if (msg.nParam1 != 1 || restarts++ > 0) return;
        script->Destroy();
        script->AddMsg(0, TestMsg(10), CIIScriptItemsMsg::APPEND);
        script->AddMsg(100, TestMsg(11), CIIScriptItemsMsg::APPEND);
        // This Run is nested in the outer one and delivers entry 10 at once. When it returns, the
        // outer walk has to stop, so entry 2 of the old list must not show up in the log.
        script->Run();
    };
    script->Run();
    EXPECT_EQ(m_msgLog->m_received, (Received{{0, 0}, {1, 0}, {10, 0}}));
    harness.Advance(150);
    EXPECT_EQ(m_msgLog->m_received, (Received{{0, 0}, {1, 0}, {10, 0}, {11, 100}}));
    EXPECT_EQ(CIIScriptItemsMsg::GetModule(m_item), nullptr);
}

TEST_F(ScriptTest, AHandlerMayDeleteTheItem) {
    // Three entries are due at once, so two are still waiting when the first handler deletes the
    // item, and with it the script being walked.
    MakeScript({0, 0, 0});
    m_msgLog->m_action = [&](const CItemsMsg&) {
        // The handler lives in the module that goes with the item: nothing after the delete.
        delete std::exchange(m_item, nullptr);
    };
    CIIScriptItemsMsg::GetModule(m_item)->Run();
    EXPECT_EQ(m_item, nullptr);
}

TEST_F(ScriptTest, TheFadeScriptFadesOutAndBackIn) {
    CIIFadeScript::CFades steps;
    steps.Add(CIIFadeScript::CFade(0, CIIFadeScript::FADE_OUT, 200));
    steps.Add(CIIFadeScript::CFade(1000, CIIFadeScript::FADE_IN, 200));
    CIIFadeScript::Fade(m_item, steps);
    EXPECT_TRUE(m_item->IsFadingOut());
    EXPECT_TRUE(m_item->IsVisibleRegard());  // the script has the say: it ends with a fade in
    // At 300 ms the 200 ms fade out is over and the item is hidden, while IsVisibleRegard still
    // answers for the last step. The fade in starts at 1000 and is finished by 1250.
    harness.Advance(300);
    EXPECT_FALSE(m_item->IsVisible());
    EXPECT_TRUE(m_item->IsVisibleRegard());
    harness.Advance(700);
    EXPECT_TRUE(m_item->IsFadingIn());
    harness.Advance(250);
    EXPECT_TRUE(m_item->IsVisible());
    EXPECT_EQ(Events(), (CEventLog{"OnFadeOutBegin", "OnFadeOutEnd", "OnFadeInBegin", "OnFadeInEnd"}));
    EXPECT_EQ(CIIFadeScript::GetModule(m_item), nullptr);
}

TEST_F(ScriptTest, WithAnimationOffTheLastFadeStepDecidesAtOnce) {
    m_base.SetAnimationEnable(true, false);
    // The item starts hidden so that its being visible afterwards can only come from the last
    // step, the fade in.
    m_item->SetVisible(false);
    CIIFadeScript::CFades steps;
    steps.Add(CIIFadeScript::CFade(0, CIIFadeScript::FADE_OUT, 200));
    steps.Add(CIIFadeScript::CFade(1000, CIIFadeScript::FADE_IN, 200));
    CIIFadeScript::Fade(m_item, steps);
    EXPECT_TRUE(m_item->IsVisible());
    ASSERT_NE(CIIFadeScript::GetModule(m_item), nullptr);  // stays, empty
    EXPECT_EQ(CIIFadeScript::GetModule(m_item)->GetMsgManager().GetElementCount(), 0);
}

TEST_F(ScriptTest, AFadeInStepOnAVisibleItemDoesNothing) {
    CIIFadeScript::Fade(m_item, CIIFadeScript::CFade(0, CIIFadeScript::FADE_IN, 200));
    EXPECT_EQ(Count("OnFadeInBegin"), 0);
}

TEST_F(ScriptTest, TheMoveScriptMovesAndWithAnimationOffJumpsToTheLastStep) {
    CIIMoveScript::CMoves steps;
    steps.Add(CIIMoveScript::CMove(0, CRect(100, 0, 110, 10), 100, 1.0f));
    steps.Add(CIIMoveScript::CMove(200, CRect(100, 100, 110, 110), 100, 1.0f));
    CIIMoveScript::Move(m_item, steps);
    // The result is the target of the last step, known before the item has got there. The first
    // move runs from 0 to 100 ms and the second from 200 to 300, hence the checks at 150 and 350.
    EXPECT_EQ(m_item->GetRectResult(), CRect(100, 100, 110, 110));
    harness.Advance(150);
    EXPECT_EQ(m_item->GetRect(), CRect(100, 0, 110, 10));
    harness.Advance(200);
    EXPECT_EQ(m_item->GetRect(), CRect(100, 100, 110, 110));

    m_base.SetAnimationEnable(true, false);
    // The old steps are removed so that the list holds only the two new ones. With animation off
    // the second rectangle applies at once, although its delay is 500 ms.
    steps.RemoveAll();
    steps.Add(CIIMoveScript::CMove(0, CRect(1, 2, 3, 4), 100, 1.0f));
    steps.Add(CIIMoveScript::CMove(500, CRect(5, 6, 7, 8), 100, 1.0f));
    CIIMoveScript::Move(m_item, steps);
    EXPECT_EQ(m_item->GetRect(), CRect(5, 6, 7, 8));
}

TEST_F(ScriptTest, MalformedStepsAreIgnoredWhenDeliveredAndWhenAskedForTheResult) {
    CIIFadeScript* script = CIIFadeScript::CreateModule(m_item);
    CItemsMsg msg;
    msg.nMsgID = CIIFadeScript::MSGID_FADESCRIPT;
    // The first text has one field where a step needs two; the second has two fields that are not
    // numbers. Neither may decide the visible result or start a fade.
    msg.strParam1 = L"1";
    script->AddMsg(0, msg, CIIScriptItemsMsg::APPEND);
    msg.strParam1 = L"ab,c";
    script->AddMsg(0, msg, CIIScriptItemsMsg::APPEND);
    bool visible = true;
    EXPECT_FALSE(script->GetVisibleResult(visible));
    script->Run();
    EXPECT_EQ(Events(), CEventLog{});
}

// Needs no item, so it is a plain test without the fixture. The ease is written with six decimals,
// and 1.5 comes back exactly because a double holds it without rounding.
TEST(ScriptStepText, StepsTravelAsTextAndBack) {
    EXPECT_EQ(CIIFadeScript::FormatStep(1, 250), CString(L"1,250"));
    EXPECT_EQ(CIIMoveScript::FormatStep(CRect(10, 20, 110, 70), 1.5), CString(L"10,20,110,70,1.500000"));
    int kind = 0, time = 0;
    ASSERT_TRUE(CIIFadeScript::ParseStep(L"1,250", kind, time));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(time, 250);
    CRect rect;
    double ease = 0;
    ASSERT_TRUE(CIIMoveScript::ParseStep(L"10,20,110,70,1.500000", rect, ease));
    EXPECT_EQ(rect, CRect(10, 20, 110, 70));
    EXPECT_EQ(ease, 1.5);
}

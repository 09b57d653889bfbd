// The fade animation on the virtual clock: depths at chosen times, begin and
// end events exactly once, chaining from the end handlers, stop and finish,
// deletion mid-fade, animation switched off, and requests out of range.
#include "animation/CIIFadeAnime.h"
#include "support/AnimationTestSupport.h"

using FadeTest = AnimationTest;

TEST_F(FadeTest, FadeInRisesFromZeroAndRestoresTheOwnDepth) {
    m_item->SetVisible(false);
    m_log.clear();
    m_item->FadeIn(300);
    EXPECT_TRUE(m_item->IsVisible());
    EXPECT_TRUE(m_item->IsFadingIn());
    EXPECT_EQ(m_item->GetColorDepthOwn(), 0);
    harness.Advance(150);
    EXPECT_EQ(m_item->GetColorDepthOwn(), 64);
    harness.Advance(100);
    EXPECT_EQ(m_item->GetColorDepthOwn(), 106);  // 250 of 300 ms, cut toward the start
    harness.Advance(50);
    EXPECT_EQ(m_item->GetColorDepthOwn(), -1);
    EXPECT_FALSE(m_item->IsFadingIn());
    EXPECT_EQ(CIIFadeAnime::GetModule(m_item), nullptr);
    EXPECT_EQ(Events(), (CEventLog{"OnFadeInBegin", "OnFadeInEnd"}));
}

TEST_F(FadeTest, FadeOutHidesAtTheEndAndTheItemStopsCountingAsVisible) {
    m_item->SetColorDepth(100, false);
    m_item->FadeOut(300, false);
    EXPECT_TRUE(m_item->IsVisible());
    EXPECT_FALSE(m_item->IsVisibleRegard());
    EXPECT_EQ(m_item->GetColorDepthOwn(), 100);
    harness.Advance(150);
    EXPECT_EQ(m_item->GetColorDepthOwn(), 50);
    // A second fade out on an item already on its way out is nothing.
    m_item->FadeOut(300, true);
    harness.Advance(150);
    EXPECT_FALSE(m_item->IsVisible());
    EXPECT_EQ(m_item->GetColorDepthOwn(), 100);
    EXPECT_EQ(Events(), (CEventLog{"OnFadeOutBegin", "OnFadeOutEnd"}));
    EXPECT_EQ(CIIFadeAnime::GetModule(m_item), nullptr);
}

TEST_F(FadeTest, AFadeInDuringAFadeOutStopsItAndKeepsTheFirstRestoreDepth) {
    m_item->SetColorDepth(80, false);
    m_item->FadeOut(200, false);
    harness.Advance(100);
    m_item->FadeIn(200);
    EXPECT_EQ(Events(), (CEventLog{"OnFadeOutBegin", "OnFadeOutEnd", "OnFadeInBegin"}));
    harness.Advance(200);
    EXPECT_TRUE(m_item->IsVisible());
    EXPECT_EQ(m_item->GetColorDepthOwn(), 80);
    EXPECT_EQ(Count("OnFadeInEnd"), 1);
}

TEST_F(FadeTest, StopLeavesTheIntermediateDepthAndFinishRestores) {
    m_item->FadeOut(200, false);
    harness.Advance(100);
    m_item->FadeStop();
    EXPECT_FALSE(m_item->IsFadingOut());
    EXPECT_TRUE(m_item->IsVisible());
    EXPECT_EQ(m_item->GetColorDepthOwn(), 64);
    ASSERT_NE(CIIFadeAnime::GetModule(m_item), nullptr);  // idle, kept
    harness.Advance(300);
    EXPECT_EQ(m_item->GetColorDepthOwn(), 64);

    m_item->FadeOut(200, false);  // the intermediate depth is now the one restored
    CIIFadeAnime::GetModule(m_item)->Finish();
    EXPECT_FALSE(m_item->IsVisible());
    EXPECT_EQ(m_item->GetColorDepthOwn(), 64);
    EXPECT_EQ(Events(), (CEventLog{"OnFadeOutBegin", "OnFadeOutEnd", "OnFadeOutBegin", "OnFadeOutEnd"}));
}

TEST_F(FadeTest, StepsShareTheTimeAndDropTheRemainder) {
    CArray<int, int> depths;
    for (int depth : {0, 128, 0}) depths.Add(depth);
    CIIFadeAnime::CreateModule(m_item)->Fade(true, 301, depths, 1.0);
    harness.Advance(150);
    EXPECT_EQ(m_item->GetColorDepthOwn(), 128);
    harness.Advance(100);
    EXPECT_EQ(m_item->GetColorDepthOwn(), 43);
    harness.Advance(50);
    EXPECT_EQ(Count("OnFadeInEnd"), 1);
}

// A fade begun from the end handler gets the same module: it must run to its
// own end instead of being deleted with the finished one.
TEST_F(FadeTest, AFadeChainedFromTheEndHandlerRunsToItsEnd) {
    OnceOn("OnFadeOutEnd", [this] { m_item->FadeIn(100); });
    m_item->FadeOut(100, false);
    harness.Advance(100);
    EXPECT_TRUE(m_item->IsFadingIn());
    ASSERT_NE(CIIFadeAnime::GetModule(m_item), nullptr);
    harness.Advance(100);
    EXPECT_TRUE(m_item->IsVisible());
    EXPECT_EQ(m_item->GetColorDepthOwn(), -1);
    EXPECT_EQ(Events(), (CEventLog{"OnFadeOutBegin", "OnFadeOutEnd", "OnFadeInBegin", "OnFadeInEnd"}));
    EXPECT_EQ(CIIFadeAnime::GetModule(m_item), nullptr);
}

TEST_F(FadeTest, AnEndHandlerMayDeleteTheItem) {
    OnceOn("OnFadeOutEnd", [this] {
        delete m_item;
        m_item = nullptr;
    });
    m_item->FadeOut(100, false);
    harness.Advance(150);
    EXPECT_EQ(m_item, nullptr);
}

TEST_F(FadeTest, DeletingTheItemMidFadeSendsNoEvent) {
    m_item->FadeOut(300, false);
    harness.Advance(100);
    delete m_item;
    m_item = nullptr;
    harness.Advance(300);
    EXPECT_EQ(m_log.back().find("OnFadeOutEnd"), std::string::npos);
    EXPECT_EQ(CItemsAnimationDriver<CIIFadeAnime>::GetCount(), 0);
}

TEST_F(FadeTest, ADepthHandlerMayDeleteTheItemMidStep) {
    m_item->FadeOut(300, false);
    OnceOn("OnColorDepthChanged", [this] {
        delete m_item;
        m_item = nullptr;
    });
    harness.Advance(100);
    EXPECT_EQ(m_item, nullptr);
    EXPECT_EQ(m_log.back().find("OnFadeOutEnd"), std::string::npos);
    harness.Advance(300);
    EXPECT_EQ(CItemsAnimationDriver<CIIFadeAnime>::GetCount(), 0);
}

TEST_F(FadeTest, WithAnimationSwitchedOffTheEndStateComesAtOnce) {
    m_base.SetAnimationEnable(true, false);
    m_item->FadeOut(300, false);
    EXPECT_FALSE(m_item->IsVisible());
    EXPECT_EQ(Events(), (CEventLog{"OnFadeOutBegin", "OnFadeOutEnd"}));
    m_item->FadeIn(300);
    EXPECT_TRUE(m_item->IsVisible());
    EXPECT_EQ(m_item->GetColorDepthOwn(), -1);
    EXPECT_EQ(CIIFadeAnime::GetModule(m_item), nullptr);
}

struct FadeRequestCase {
    const char* name;
    int time;
    int depthTo;
    int depthFrom;
    int depthAfter100;  // -2: the fade ended at once
};

class FadeRequestTest : public AnimationTest, public ::testing::WithParamInterface<FadeRequestCase> {};

TEST_P(FadeRequestTest, OutOfRangeRequestsAreHeldToSoundValues) {
    const FadeRequestCase& c = GetParam();
    m_item->SetColorDepth(128, false);
    m_item->Fade(true, c.time, c.depthTo, c.depthFrom, 1.0);
    harness.Advance(100);
    if (c.depthAfter100 == -2) {
        EXPECT_EQ(CIIFadeAnime::GetModule(m_item), nullptr);
        EXPECT_EQ(Count("OnFadeInEnd"), 1);
        EXPECT_EQ(m_item->GetColorDepthOwn(), 128);
    } else {
        EXPECT_EQ(m_item->GetColorDepthOwn(), c.depthAfter100);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, FadeRequestTest,
    ::testing::Values(FadeRequestCase{"negative_time_ends_at_once", -5, 128, 0, -2},
                      FadeRequestCase{"zero_time_ends_at_once", 0, 128, 0, -2},
                      FadeRequestCase{"huge_time_is_slow_not_instant", 2147483647, 128, 0, 0},
                      FadeRequestCase{"depths_clamped", 200, 500, -40, 64}),
    [](const ::testing::TestParamInfo<FadeRequestCase>& info) { return std::string(info.param.name); });

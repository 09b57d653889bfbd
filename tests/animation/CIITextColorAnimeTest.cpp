// The text colour animation on the virtual clock: colours at chosen times,
// the end, stop, a tick before any change, and steps without time.
#include "support/AnimationTestSupport.h"
#include "animation/CIITextColorAnime.h"

using TextColorTest = AnimationTest;

namespace {

// Runs colour changes on a test item and reads the item's text colour at chosen moments of the
// virtual clock. Change sets the first colour at once and ticks move it on; after the end or a
// stop, the next tick takes the module off the item. Tests that look at the state of an ended
// animation therefore do so before they advance the clock.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

}  // namespace

// Halfway, each moving channel has gone 127.5 of 255, cut to 127: red is 255 - 127 = 128 and blue
// is 0 + 127.
TEST_F(TextColorTest, ChannelsMoveOnTheirOwnToTheLastColour) {
    CIITextColorAnime::CreateModule(m_item)->Change(300, kRed, kBlue, 1.0);
    EXPECT_EQ(m_item->GetTextColor(), kRed);
    EXPECT_TRUE(CIITextColorAnime::GetModule(m_item)->IsAnimating());
    harness.Advance(150);
    EXPECT_EQ(m_item->GetTextColor(), RGB(128, 0, 127));  // red falls while blue rises
    harness.Advance(150);
    EXPECT_EQ(m_item->GetTextColor(), kBlue);
    EXPECT_EQ(CIITextColorAnime::GetModule(m_item), nullptr);
}

TEST_F(TextColorTest, AColourListSharesTheTime) {
    CArray<DWORD, DWORD> colors;
    for (COLORREF color : {kRed, kBlue, RGB(0, 255, 0)}) colors.Add(color);
    // Three colours make two stretches of 301 / 2 = 150 whole milliseconds. At 250 ms the second
    // is 100 / 150 done: green 170, blue 255 - 170 = 85.
    CIITextColorAnime::CreateModule(m_item)->Change(301, colors, 1.0);
    harness.Advance(150);
    EXPECT_EQ(m_item->GetTextColor(), kBlue);
    harness.Advance(100);
    EXPECT_EQ(m_item->GetTextColor(), RGB(0, 170, 85));
}

TEST_F(TextColorTest, StopKeepsTheIntermediateColourAndTheModuleGoesNextTick) {
    CIITextColorAnime* anime = CIITextColorAnime::CreateModule(m_item);
    anime->Change(300, kRed, kBlue, 1.0);
    harness.Advance(150);
    anime->Stop();
    EXPECT_FALSE(anime->IsAnimating());
    harness.Advance(50);
    EXPECT_EQ(m_item->GetTextColor(), RGB(128, 0, 127));
    EXPECT_EQ(CIITextColorAnime::GetModule(m_item), nullptr);
}

TEST_F(TextColorTest, ATickBeforeAnyChangeEndsTheModuleAndLeavesTheColour) {
    m_item->SetTextColor(RGB(1, 2, 3));
    CIITextColorAnime::CreateModule(m_item);
    harness.Advance(50);
    EXPECT_EQ(CIITextColorAnime::GetModule(m_item), nullptr);
    EXPECT_EQ(m_item->GetTextColor(), RGB(1, 2, 3));
}

TEST_F(TextColorTest, TooFewColoursOrNoTimeEndAtOnce) {
    CIITextColorAnime* anime = CIITextColorAnime::CreateModule(m_item);
    CArray<DWORD, DWORD> one;
    one.Add(kRed);
    anime->Change(300, one, 1.0);
    EXPECT_EQ(anime->GetState(), CIITextColorAnime::STATE_ENDED);
    EXPECT_NE(m_item->GetTextColor(), kRed);

    // No tick has passed since the refused change, so the same module is still there to use. A
    // negative time goes straight to the last colour.
    anime->Change(-20, kRed, kBlue, 1.0);
    EXPECT_EQ(anime->GetState(), CIITextColorAnime::STATE_ENDED);
    EXPECT_EQ(m_item->GetTextColor(), kBlue);
    harness.Advance(50);
    EXPECT_EQ(CIITextColorAnime::GetModule(m_item), nullptr);
}

TEST_F(TextColorTest, DeletingTheItemMidAnimationIsSilent) {
    CIITextColorAnime::CreateModule(m_item)->Change(300, kRed, kBlue, 1.0);
    harness.Advance(100);
    delete m_item;
    m_item = nullptr;
    // Runs past the planned end at 300 ms, so a timer left behind by the deleted item would have
    // its chance to fire.
    harness.Advance(300);
}

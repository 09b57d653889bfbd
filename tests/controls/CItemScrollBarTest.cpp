// The scroll bar: its composition and the thumb length (64-bit for large
// ranges), page and range setters and their single report, the position
// message to registered items, the step buttons with auto-repeat on the
// virtual clock, a drag through the slider, and destroy/re-create.
#include "controls/CItemScrollBar.h"
#include "support/ItemTestSupport.h"

#include <climits>
#include <memory>
#include <string>

namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// Logs reports as "pos <position> <user|program>" and "end". The position is read back from the
// bar during the callback, so an entry also shows that the bar had taken its new value before it
// reported.
class CScrollBarRecorder : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CScrollBarRecorder)
public:
    explicit CScrollBarRecorder(CItem* item) : CItemHookModule(item) {}
    void OnScrollBarPositionChanged(bool byUser) override {
        m_log->push_back("pos " + std::to_string(static_cast<CItemScrollBar*>(GetItem())->GetScrollPos()) +
                         (byUser ? " user" : " program"));
    }
    void OnScrollBarUserOperationEnd() override { m_log->push_back("end"); }
    // Must be set straight after CreateModule, because the callbacks use it without a null check.
    CEventLog* m_log = nullptr;
};

// Counts the position messages it receives and keeps their sender.
class CPositionListener : public CItem {
public:
    void OnNotifyMessage(const CItemsMsg& msg) override {
        if (msg.nMsgID != CItemScrollBar::GetMsgID_OnPositionChanged()) return CItem::OnNotifyMessage(msg);
        ++m_count;
        // The first parameter carries the reporting bar's address as an integer; the setter test
        // compares it with the bar.
        m_sender = msg.pParam1;
    }
    int m_count = 0;
    UINT_PTR m_sender = 0;
};

// base ── bar (20,20)-(38,120): vertical, 18 x 100; track 18..82 (64 pixels)
class ScrollBarTest : public ItemWindowTest {
protected:
    // The recorder is attached after the bar has its rectangle, so the first layout leaves nothing
    // in the log.
    void SetUp() override {
        ItemWindowTest::SetUp();
        m_wnd.SetWindowPos(nullptr, 30, 40, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
        CreateChildren(m_base, {bar.get()});
        bar->SetRect(CRect(20, 20, 38, 120));
        CScrollBarRecorder::CreateModule(bar.get())->m_log = &log;
        harness.PumpUntilIdle();
    }
    // The bar goes while the base, the window and the log still exist. Left to the fixture's
    // destructor it would outlive the log, since members are destroyed in reverse order of
    // declaration.
    void TearDown() override {
        bar.reset();
        ItemWindowTest::TearDown();
    }
    // Takes bar coordinates and adds the bar's origin in the window, so At(9, 90) is window point
    // (29, 110), inside the down button.
    POINT At(int barX, int barY) const { return harness.ScreenPoint(m_wnd.GetSafeHwnd(), 20 + barX, 20 + barY); }
    // The thumb is the slider's third child, and its rectangle is in slider coordinates: add 18 to
    // get bar coordinates on the vertical bar.
    CRect Thumb() const { return bar->GetpSlider()->GetChildItems()[2]->GetRect(); }

    std::unique_ptr<CItemScrollBar> bar = std::make_unique<CItemScrollBar>();
    CEventLog log;
};

TEST_F(ScrollBarTest, AFreshBarHasTheSlidersDefaultsAndItsPartsInPlace) {
    int min = -1, max = -1;
    bar->GetScrollRange(min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 100);
    EXPECT_EQ(bar->GetPageNum(), 10);
    EXPECT_EQ(bar->GetScrollButton(CItemScrollBar::SCROLLBUTTONKIND_UP)->GetRect(), CRect(0, 0, 18, 18));
    EXPECT_EQ(bar->GetScrollButton(CItemScrollBar::SCROLLBUTTONKIND_DOWN)->GetRect(), CRect(0, 82, 18, 100));
    EXPECT_EQ(bar->GetpSlider()->GetRect(), CRect(0, 18, 18, 82));
    EXPECT_EQ(bar->GetpSlider()->GetThumbSize(), CSize(18, 8)) << "(64 * 10) / 110 = 5, raised to 8";
    EXPECT_EQ(ChildrenOf(*bar).back(), bar->GetpSlider()) << "the slider lies above the buttons";
    // A value outside the enum must answer null and not index past the two buttons.
    EXPECT_EQ(bar->GetScrollButton(static_cast<CItemScrollBar::ESCROLLBUTTONKIND>(2)), nullptr);
}

TEST_F(ScrollBarTest, TheThumbLengthFollowsThePageWithoutOverflow) {
    struct Case {
        int max, page;
        int length;
    };
    // The length is 64 * page / (range + page), rounded down and never below 8. Range 100 with
    // page 100 gives 6400 / 200 = 32; range 60 with page 4 gives 4, raised to 8; range 10 with
    // page 2000000000 falls just short of 64 and gives 63. With the large pages the product, and
    // for INT_MAX the sum too, no longer fits 32 bits.
    const Case cases[] = {
        {100, 10, 8},         {100, 100, 32},           {0, 80, 64},
        {60, 4, 8},           {2000000000, 2000000000, 32}, {INT_MAX, INT_MAX, 32},
        {INT_MAX, 1, 8},      {10, 2000000000, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.max << " page " << c.page);
        ASSERT_TRUE(bar->SetScrollRange(0, c.max));
        ASSERT_TRUE(bar->SetPageNum(c.page));
        EXPECT_EQ(bar->GetpSlider()->GetThumbSize().cy, c.length);
    }
}

TEST_F(ScrollBarTest, SettersReportOnceByTheProgramAndRefuseBadValues) {
    // The page of 80 is larger than the 50 given first, so the range closes to 0 and does not turn
    // negative.
    ASSERT_TRUE(bar->SetPnSr(50, 80));
    int min = -1, max = -1;
    bar->GetScrollRange(min, max);
    EXPECT_EQ(max, 0);
    EXPECT_EQ(bar->GetPageNum(), 80);
    EXPECT_EQ(Thumb().Height(), 64) << "an empty range fills the track";
    // A refused value leaves the old page in force.
    EXPECT_FALSE(bar->SetPageNum(0));
    EXPECT_EQ(bar->GetPageNum(), 80);
    EXPECT_FALSE(bar->SetScrollRange(5, 4));

    ASSERT_TRUE(bar->SetScrollRange(0, 100));
    log.clear();
    EXPECT_TRUE(bar->SetScrollRange(0, 100));
    EXPECT_TRUE(log.empty()) << "the same range reports nothing";

    CPositionListener first, second, gone;
    CreateChildren(m_base, {&first, &second, &gone});
    bar->AddNotifyItem(&first);
    // Registered between the other two, so dropping it must not make the bar skip the listener
    // that follows.
    bar->AddNotifyItem(&gone);
    bar->AddNotifyItem(&second);
    // Destroyed while still registered. The object itself lives on to the end of the test, so its
    // counter can still be read.
    gone.Destroy();
    ASSERT_TRUE(bar->SetScrollPos(1000, 0));
    EXPECT_EQ(bar->GetScrollPos(), 100);
    EXPECT_EQ(log, (CEventLog{"pos 100 program"}));
    EXPECT_EQ(first.m_count, 1);
    EXPECT_EQ(second.m_count, 1);
    EXPECT_EQ(gone.m_count, 0);
    EXPECT_EQ(first.m_sender, reinterpret_cast<UINT_PTR>(bar.get()));
    EXPECT_EQ(bar->GetNotifyItems().GetSize(), 2) << "the destroyed item is dropped";

    // The two step setters treat bad values differently: a move value of 0 becomes 1, while a
    // negative wheel value becomes 10.
    bar->SetMoveValue(0);
    EXPECT_EQ(bar->GetMoveValue(), 1);
    bar->SetMouseWheelMoveVal(-1);
    EXPECT_EQ(bar->GetMouseWheelMoveVal(), 10);
}

TEST_F(ScrollBarTest, AHeldButtonStepsAtThePressAndAtEveryRepeat) {
    bar->SetMoveValue(30);
    harness.Press(Button::Left, At(9, 90));
    EXPECT_EQ(bar->GetScrollPos(), 30);
    EXPECT_TRUE(bar->IsOperating());
    harness.Advance(500);
    EXPECT_EQ(bar->GetScrollPos(), 60);
    harness.Advance(50);
    EXPECT_EQ(bar->GetScrollPos(), 90);
    // 200 ms leaves time for several repeats, but the first reaches the end at 100. The later ones
    // change nothing and must not be logged.
    harness.Advance(200);
    EXPECT_EQ(bar->GetScrollPos(), 100);
    harness.Release(Button::Left, At(9, 90));
    EXPECT_FALSE(bar->IsOperating());
    EXPECT_EQ(log, (CEventLog{"pos 30 user", "pos 60 user", "pos 90 user", "pos 100 user", "end"}));

    log.clear();
    // Moves the clock on so that the next click does not count as a double click.
    harness.Advance(1000);
    harness.Click(Button::Left, At(9, 5));  // the up button
    EXPECT_EQ(log, (CEventLog{"pos 70 user", "end"}));
}

TEST_F(ScrollBarTest, PagingAndDraggingThroughTheSliderReportByTheUser) {
    harness.Click(Button::Left, At(9, 70));  // below the thumb: one page
    EXPECT_EQ(bar->GetScrollPos(), 10);
    harness.Advance(1000);
    log.clear();
    const CRect thumb = Thumb();  // slider coordinates; the slider starts at 18
    // The thumb is grabbed 2 pixels below its top, and the move adds the same 2, so its top lands
    // on 56: the track of 64 less the thumb of 8.
    harness.Press(Button::Left, At(9, 18 + thumb.top + 2));
    harness.MoveTo(At(9, 18 + 56 + 2));  // the thumb's top at the end of its travel
    EXPECT_EQ(bar->GetScrollPos(), 100);
    harness.Release(Button::Left, At(9, 76));
    EXPECT_EQ(log, (CEventLog{"pos 100 user", "end"}));
}

TEST_F(ScrollBarTest, AHorizontalBarLaysOutAlongX) {
    bar->SetMode(CItemScrollBar::VHMODE_H);
    bar->SetRect(CRect(20, 20, 220, 38));
    EXPECT_EQ(bar->GetScrollButton(CItemScrollBar::SCROLLBUTTONKIND_UP)->GetRect(), CRect(0, 0, 18, 18));
    EXPECT_EQ(bar->GetScrollButton(CItemScrollBar::SCROLLBUTTONKIND_DOWN)->GetRect(), CRect(182, 0, 200, 18));
    EXPECT_EQ(bar->GetpSlider()->GetRect(), CRect(18, 0, 182, 18));
    // The track is 200 - 2 * 18 = 164 long, and 1640 / 110 gives 14 when rounded down, above the
    // minimum of 8.
    EXPECT_EQ(bar->GetpSlider()->GetThumbSize(), CSize(164 * 10 / 110, 18));
}

TEST_F(ScrollBarTest, DestroyedAndCreatedAgainItKeepsItsChildren) {
    const std::vector<CItem*> children = ChildrenOf(*bar);
    ASSERT_EQ(children.size(), 3u);
    for (int round = 0; round < 3; ++round) {
        // Destroy followed by a new creation must reuse the same child objects in the same order;
        // a part built anew in a later round would show as a different pointer or a larger count.
        bar->Destroy();
        CreateChildren(m_base, {bar.get()});
        EXPECT_EQ(ChildrenOf(*bar), children);
        EXPECT_EQ(bar->GetpSlider()->GetChildItems().GetSize(), 3);
    }
}

}  // namespace

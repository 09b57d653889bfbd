// The slider: value to thumb place and back for both orientations (ends,
// middle, the whole int range), the setters' single notification, range
// rules, the wheel, presses beside the thumb with auto-repeat on the virtual
// clock, thumb drags, jump mode, the animated position (retargeting, ending,
// a handler that deletes the slider mid-step) and destroy/re-create.
#include "controls/CItemSlider.h"
#include "support/ItemTestSupport.h"

#include <climits>
#include <memory>
#include <string>

namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// Records the slider's reports as "pos <position> <user|program>" and "end".
class CSliderRecorder : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CSliderRecorder)
public:
    explicit CSliderRecorder(CItem* item) : CItemHookModule(item) {}
    void OnSliderPositionChanged(bool byUser) override {
        // The position is read during the callback, so the entry shows the value the slider
        // already holds when it reports.
        m_log->push_back("pos " + std::to_string(static_cast<CItemSlider*>(GetItem())->GetPos()) +
                         (byUser ? " user" : " program"));
        // Runs last, since a handler may delete the slider; nothing after it may use a member.
        if (m_onChange) m_onChange();
    }
    void OnSliderUserOperationEnd() override { m_log->push_back("end"); }
    CEventLog* m_log = nullptr;
    std::function<void()> m_onChange;
};

// base ── slider (20,20)-(220,40): horizontal, 200 x 20, thumb 10 x 10
class SliderTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        m_wnd.SetWindowPos(nullptr, 30, 40, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
        // The orientation is set before creation and layout, so the first rectangle is already
        // laid out along x.
        slider->SetMode(CItemSlider::VHMODE_H);
        CreateChildren(m_base, {slider.get()});
        slider->SetRect(CRect(20, 20, 220, 40));
        recorder = CSliderRecorder::CreateModule(slider.get());
        recorder->m_log = &log;
        harness.PumpUntilIdle();
    }
    void TearDown() override {
        // The slider has to go while the log it reports to is alive: the log is declared later and
        // would be destroyed first. After a test that deleted the slider this does nothing.
        slider.reset();
        ItemWindowTest::TearDown();
    }
    POINT At(int sliderX, int sliderY) const { return harness.ScreenPoint(m_wnd.GetSafeHwnd(), 20 + sliderX, 20 + sliderY); }
    // The third child is the thumb; its rectangle is in slider coordinates.
    CRect ThumbRect() const { return slider->GetChildItems()[2]->GetRect(); }

    std::unique_ptr<CItemSlider> slider = std::make_unique<CItemSlider>();
    CSliderRecorder* recorder = nullptr;
    CEventLog log;
};

TEST_F(SliderTest, PositionsMapToThumbPlacesAndBackInBothOrientations) {
    struct Case {
        CItemSlider::VHMODE mode;
        int min, max, pos;
        int along;  // the thumb's left (H) or top (V)
    };
    // The thumb travels 200 - 10 = 190 pixels, so position 50 of 0..100 lies at 95, as does 0 of
    // -50..50. From INT_MIN to INT_MAX the range is 4294967295 wide, which no int can hold, and
    // the place still has to come out as 0, 95 or 190.
    const Case cases[] = {
        {CItemSlider::VHMODE_H, 0, 100, 0, 0},     {CItemSlider::VHMODE_H, 0, 100, 50, 95},
        {CItemSlider::VHMODE_H, 0, 100, 100, 190}, {CItemSlider::VHMODE_V, 0, 100, 0, 0},
        {CItemSlider::VHMODE_V, 0, 100, 50, 95},   {CItemSlider::VHMODE_V, 0, 100, 100, 190},
        {CItemSlider::VHMODE_H, -50, 50, 0, 95},   {CItemSlider::VHMODE_H, INT_MIN, INT_MAX, INT_MIN, 0},
        {CItemSlider::VHMODE_H, INT_MIN, INT_MAX, INT_MAX, 190},
        {CItemSlider::VHMODE_V, INT_MIN, INT_MAX, 0, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " range " << c.min << ".." << c.max << " pos " << c.pos);
        slider->SetMode(c.mode);
        slider->SetRect(c.mode == CItemSlider::VHMODE_H ? CRect(20, 20, 220, 40) : CRect(20, 20, 40, 220));
        ASSERT_TRUE(slider->SetRange(c.min, c.max));
        slider->SetPos(c.pos, 0);
        const CRect thumb = ThumbRect();
        EXPECT_EQ(c.mode == CItemSlider::VHMODE_H ? thumb.left : thumb.top, c.along);
        EXPECT_EQ(c.mode == CItemSlider::VHMODE_H ? thumb.top : thumb.left, 5) << "centred across";
        EXPECT_EQ(thumb, slider->Pos2ThumbRect(c.pos));
        CRect placed;
        // The coordinate across the track is given as 0 although the thumb sits at 5; the equal
        // rectangle below shows that it is ignored.
        const CPoint at = c.mode == CItemSlider::VHMODE_H ? CPoint(c.along, 0) : CPoint(0, c.along);
        const int back = slider->ThumbPoint2RectAndPos(at, placed);
        // Only the ends are checked exactly: over the full int range one pixel stands for more
        // than 22 million values, so a middle position cannot survive the way back.
        if (c.along == 0 || c.along == 190) {
            EXPECT_EQ(back, c.pos) << "the ends map back exactly";
        }
        EXPECT_EQ(placed, thumb);
    }
}

TEST_F(SliderTest, ThumbPointsOutsideTheTrackAreFencedIn) {
    CRect placed;
    EXPECT_EQ(slider->ThumbPoint2RectAndPos(CPoint(-40, 7), placed), 0);
    EXPECT_EQ(placed, CRect(0, 5, 10, 15));
    EXPECT_EQ(slider->ThumbPoint2RectAndPos(CPoint(500, 7), placed), 100);
    EXPECT_EQ(placed, CRect(190, 5, 200, 15));
    // Cut to the slider's own 200 x 20, the thumb has no travel left. The way back from a point
    // must then answer the minimum without dividing by zero.
    slider->SetThumbSize(CSize(400, 30));  // as long as the track
    EXPECT_EQ(slider->GetThumbSize(), CSize(200, 20));
    EXPECT_EQ(slider->ThumbPoint2RectAndPos(CPoint(50, 0), placed), 0);
}

TEST_F(SliderTest, SettersReportOnceAndRefuseACrossedRange) {
    slider->SetPos(150, 0);
    EXPECT_EQ(slider->GetPos(), 100);
    // The first call was clamped to 100, so this one changes nothing and adds no entry.
    slider->SetPos(100, 0);
    EXPECT_EQ(log, (CEventLog{"pos 100 program"}));

    log.clear();
    slider->SetPos(80, 0);
    // Narrowing the range pulls 80 down to 50, and that counts as a position change by the
    // program.
    ASSERT_TRUE(slider->SetRange(0, 50));
    EXPECT_EQ(slider->GetPos(), 50);
    EXPECT_EQ(log, (CEventLog{"pos 80 program", "pos 50 program"}));

    log.clear();
    EXPECT_FALSE(slider->SetRange(10, 5));
    int min = 0, max = 0;
    slider->GetRange(min, max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 50);
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(slider->SetRange(INT_MIN, INT_MAX));
    // The true width of 4294967295 does not fit an int, so the answer stops at INT_MAX and does
    // not wrap to -1.
    EXPECT_EQ(slider->GetRange(), INT_MAX) << "saturated";
}

TEST_F(SliderTest, TheWheelStepsOncePerNotchAndPassesOnAnEmptyRange) {
    // A negative step is replaced by 10, which the entries below show in use.
    slider->SetMouseWheelMoveVal(-5);
    EXPECT_EQ(slider->GetMouseWheelMoveVal(), 10);
    EXPECT_TRUE(CItemsTestPeer::MouseWheel(*slider, 0, -120));
    // A single message worth four notches still moves one step, from 10 to 20.
    EXPECT_TRUE(CItemsTestPeer::MouseWheel(*slider, 0, -480));
    EXPECT_TRUE(CItemsTestPeer::MouseWheel(*slider, 0, 120));
    EXPECT_EQ(log, (CEventLog{"pos 10 user", "pos 20 user", "pos 10 user"}));

    ASSERT_TRUE(slider->SetRange(0, 0));
    log.clear();
    // False tells the caller that the wheel was not used, so it can go to another item. The thumb
    // stays at 0, with no division by the empty range.
    EXPECT_FALSE(CItemsTestPeer::MouseWheel(*slider, 0, -120));
    EXPECT_EQ(slider->GetPos(), 0);
    EXPECT_EQ(ThumbRect().left, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(SliderTest, AHeldPressBesideTheThumbStepsAndRepeatsOnTheClock) {
    harness.Press(Button::Left, At(199, 10));
    EXPECT_EQ(slider->GetPos(), 10);
    EXPECT_TRUE(slider->IsOperating());
    // 499 and then 1 pin the first repeat to exactly 500 ms; the later ones follow every 50 ms.
    harness.Advance(499);
    EXPECT_EQ(slider->GetPos(), 10);
    harness.Advance(1);
    EXPECT_EQ(slider->GetPos(), 20);
    harness.Advance(50);
    EXPECT_EQ(slider->GetPos(), 30);
    // Time for 20 repeats, though 7 are enough to go from 30 to 100; the rest must not pass the
    // end.
    harness.Advance(1000);
    EXPECT_EQ(slider->GetPos(), 100) << "stops at the end";
    harness.Release(Button::Left, At(199, 10));
    EXPECT_FALSE(slider->IsOperating());
    EXPECT_EQ(log.back(), "end");
    EXPECT_EQ(log.front(), "pos 10 user");

    log.clear();
    // Keeps the next press from counting as a double click.
    harness.Advance(1000);
    harness.Press(Button::Left, At(2, 10));  // before the thumb
    harness.Release(Button::Left, At(2, 10));
    EXPECT_EQ(log, (CEventLog{"pos 90 user", "end"}));
}

TEST_F(SliderTest, DraggingTheThumbSetsThePositionByTheUser) {
    harness.Press(Button::Left, At(3, 10));  // inside the thumb at (0,5)-(10,15)
    EXPECT_TRUE(slider->IsOperating());
    harness.MoveTo(At(98, 10));
    // The thumb was grabbed 3 pixels from its left edge, so a pointer at 98 puts that edge at 95,
    // half of the 190 travel.
    EXPECT_EQ(slider->GetPos(), 50);
    EXPECT_EQ(ThumbRect(), CRect(95, 5, 105, 15));
    // The pointer is now outside the slider on both axes; the drag goes on and the thumb stops at
    // 190.
    harness.MoveTo(At(400, 60));
    EXPECT_EQ(slider->GetPos(), 100);
    harness.Release(Button::Left, At(400, 60));
    EXPECT_FALSE(slider->IsOperating());
    EXPECT_EQ(log, (CEventLog{"pos 50 user", "pos 100 user", "end"}));
}

TEST_F(SliderTest, JumpModeCentresTheThumbOnThePress) {
    // -1 switches from stepping to jumping. The press at 100 less half the thumb's width puts its
    // left edge at 95, which is position 50.
    slider->SetMoveValue(-1);
    harness.Press(Button::Left, At(100, 10));
    EXPECT_EQ(slider->GetPos(), 50);
    EXPECT_FALSE(slider->IsOperating());
    // The operation is over at the press itself, and its end is reported before the new position;
    // handlers that wait for "end" see the old value.
    EXPECT_EQ(log, (CEventLog{"end", "pos 50 user"}));
    harness.Release(Button::Left, At(100, 10));
}

TEST_F(SliderTest, AnAnimatedMoveEasesToItsTargetAndASecondOneRetargets) {
    ASSERT_TRUE(slider->SetPos(100, 200));
    // Answers the target at once, while GetPos follows the thumb on its way.
    EXPECT_EQ(slider->GetPosResult(), 100);
    harness.Advance(100);
    const int halfway = slider->GetPos();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 100);
    ASSERT_TRUE(slider->SetPos(20, 100));  // retargets from where the thumb stands
    EXPECT_EQ(slider->GetPosResult(), 20);
    // 20 ms more than the duration, so that the last step has certainly run.
    harness.Advance(120);
    EXPECT_EQ(slider->GetPos(), 20);
    EXPECT_EQ(CItemSlider::CIIPosAnime::GetModule(slider.get()), nullptr) << "gone after reaching its target";
    // Steps of the animation count as changes by the program, even though they arrive from the
    // clock.
    for (const std::string& entry : log) EXPECT_NE(entry.find("program"), std::string::npos) << entry;

    slider->SetPos(90, 500);
    harness.Advance(50);
    slider->SetPos(5, 0);  // a direct change ends it
    EXPECT_EQ(CItemSlider::CIIPosAnime::GetModule(slider.get()), nullptr);
    // Runs past the end of the cancelled 500 ms move; a step left over from it would overwrite the
    // 5.
    harness.Advance(600);
    EXPECT_EQ(slider->GetPos(), 5);
}

TEST_F(SliderTest, ADirectChangeFromInsideAStepEndsTheAnimation) {
    recorder->m_onChange = [&] {
        // SetPos reports again from inside this handler. The position is then 0, so the condition
        // fails and the nesting stops after one level.
        if (slider->GetPos() > 30) slider->SetPos(0, 0);
    };
    slider->SetPos(100, 200);
    harness.Advance(300);
    EXPECT_EQ(slider->GetPos(), 0);
    EXPECT_EQ(CItemSlider::CIIPosAnime::GetModule(slider.get()), nullptr);
}

TEST_F(SliderTest, AHandlerThatDeletesTheSliderMidStepEndsTheAnimation) {
    recorder->m_onChange = [&] {
        // Deletes the slider while its own animation step is still on the call stack.
        if (slider->GetPos() > 30) slider.reset();
    };
    slider->SetPos(100, 200);
    // The clock runs past the 200 ms duration, so a step still scheduled for the deleted slider
    // would be run here.
    harness.Advance(300);
    EXPECT_EQ(slider, nullptr);
}

TEST_F(SliderTest, WithAnimationsOffATimedMoveJumps) {
    slider->SetAnimationEnable(true, false);
    slider->SetPos(70, 500);
    // Checked before the clock moves, so the position cannot come from an animation step.
    EXPECT_EQ(slider->GetPos(), 70);
    harness.Advance(20);
    // A running animation of 500 ms would still be present after 20 ms.
    EXPECT_EQ(CItemSlider::CIIPosAnime::GetModule(slider.get()), nullptr);
}

TEST_F(SliderTest, DestroyedAndCreatedAgainItKeepsItsThreeChildren) {
    const std::vector<CItem*> children = ChildrenOf(*slider);
    ASSERT_EQ(children.size(), 3u);
    for (int round = 0; round < 3; ++round) {
        slider->Destroy();
        CreateChildren(m_base, {slider.get()});
        EXPECT_EQ(ChildrenOf(*slider), children);
    }
    // Placing and moving it once more shows that the kept children are still laid out after three
    // rounds.
    slider->SetRect(CRect(20, 20, 220, 40));
    slider->SetPos(50, 0);
    EXPECT_EQ(ThumbRect(), CRect(95, 5, 105, 15));
}

}  // namespace

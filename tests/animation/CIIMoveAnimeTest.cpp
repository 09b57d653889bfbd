// The move animation on the virtual clock: rectangles at chosen times, begin
// and end events exactly once, stop, interruption, chaining from OnMoveEnd,
// deletion mid-move, moving switched off, and durations and eases out of range.
#include "support/AnimationTestSupport.h"
#include "animation/CIIMoveAnime.h"

#include <cmath>
#include <limits>

using MoveTest = AnimationTest;

namespace {

// CArray cannot be returned: the path is built in place.
struct Path : CArray<CRect, CRect> {
    Path(std::initializer_list<CRect> rects) {
        for (const CRect& rect : rects) Add(rect);
    }
};

}  // namespace

TEST_F(MoveTest, MovesThroughIntermediateRectanglesToTheTarget) {
    m_item->Move(200, CRect(100, 0, 110, 10), 1.0);
    EXPECT_TRUE(m_item->IsMoving());
    EXPECT_EQ(m_item->GetRectResult(), CRect(100, 0, 110, 10));
    harness.Advance(100);
    EXPECT_EQ(m_item->GetRect(), CRect(50, 0, 60, 10));
    harness.Advance(90);
    EXPECT_EQ(m_item->GetRect(), CRect(95, 0, 105, 10));
    EXPECT_EQ(Events(), (CEventLog{"OnMoveBegin"}));
    harness.Advance(10);
    EXPECT_EQ(m_item->GetRect(), CRect(100, 0, 110, 10));
    EXPECT_FALSE(m_item->IsMoving());
    EXPECT_EQ(Events(), (CEventLog{"OnMoveBegin", "OnMoveEnd"}));
    EXPECT_EQ(CIIMoveAnime::GetModule(m_item), nullptr);
}

TEST_F(MoveTest, EachSegmentTakesItsShareOfTheTime) {
    m_item->Move(200, Path({CRect(100, 0, 110, 10), CRect(100, 100, 110, 110)}), 1.0);
    harness.Advance(100);
    EXPECT_EQ(m_item->GetRect(), CRect(100, 0, 110, 10));
    harness.Advance(50);
    EXPECT_EQ(m_item->GetRect(), CRect(100, 50, 110, 60));
}

// Segment and position come from one division: a position never wraps back to
// the start of a segment before it has reached the segment's end.
TEST_F(MoveTest, ThreeSegmentsOfAnUnevenDurationNeverStepBack) {
    m_item->Move(100, Path({CRect(30, 0, 40, 10), CRect(60, 0, 70, 10), CRect(90, 0, 100, 10)}), 1.0);
    const DWORD start = harness.Now();
    int last = 0;
    for (DWORD e = 1; e < 100; ++e) {
        harness.SetNow(start + e);
        CIIMoveAnime::TraceMove();
        ASSERT_GE(m_item->GetRect().left, last) << "at " << e << " ms";
        last = m_item->GetRect().left;
    }
    harness.SetNow(start + 100);
    CIIMoveAnime::TraceMove();
    EXPECT_EQ(m_item->GetRect().left, 90);
    EXPECT_EQ(Count("OnMoveEnd"), 1);
}

TEST_F(MoveTest, StopEndsAtOnceWhereTheItemIs) {
    m_item->Move(200, CRect(100, 0, 110, 10), 1.0);
    harness.Advance(100);
    m_item->MoveStop();
    EXPECT_FALSE(m_item->IsMoving());
    EXPECT_EQ(Events(), (CEventLog{"OnMoveBegin", "OnMoveEnd"}));
    harness.Advance(200);
    EXPECT_EQ(m_item->GetRect(), CRect(50, 0, 60, 10));
    EXPECT_EQ(CIIMoveAnime::GetModule(m_item), nullptr);
    EXPECT_EQ(Count("OnMoveEnd"), 1);
}

TEST_F(MoveTest, ASetRectFromOutsideEndsTheMoveOnTheNextTick) {
    m_item->Move(200, CRect(100, 0, 110, 10), 1.0);
    harness.Advance(50);
    m_item->SetRect(CRect(5, 5, 15, 15));
    EXPECT_EQ(Count("OnMoveEnd"), 0);
    harness.Advance(10);
    EXPECT_EQ(Count("OnMoveEnd"), 1);
    harness.Advance(200);
    EXPECT_EQ(m_item->GetRect(), CRect(5, 5, 15, 15));
    EXPECT_EQ(CIIMoveAnime::GetModule(m_item), nullptr);
}

// The list views chain moves from OnMoveEnd: the new move must survive the
// end of the old one.
TEST_F(MoveTest, AMoveChainedFromOnMoveEndRunsToItsEnd) {
    OnceOn("OnMoveEnd", [this] { m_item->Move(100, CRect(100, 100, 110, 110), 1.0); });
    m_item->Move(100, CRect(100, 0, 110, 10), 1.0);
    harness.Advance(100);
    EXPECT_TRUE(m_item->IsMoving());
    harness.Advance(100);
    EXPECT_EQ(m_item->GetRect(), CRect(100, 100, 110, 110));
    EXPECT_EQ(Events(), (CEventLog{"OnMoveBegin", "OnMoveEnd", "OnMoveBegin", "OnMoveEnd"}));
    EXPECT_EQ(CIIMoveAnime::GetModule(m_item), nullptr);
}

TEST_F(MoveTest, AnEndHandlerMayDeleteTheItem) {
    OnceOn("OnMoveEnd", [this] {
        delete m_item;
        m_item = nullptr;
    });
    m_item->Move(50, CRect(100, 0, 110, 10), 1.0);
    harness.Advance(100);
    EXPECT_EQ(m_item, nullptr);
}

TEST_F(MoveTest, DeletingTheItemMidMoveSendsNoEvent) {
    m_item->Move(200, CRect(100, 0, 110, 10), 1.0);
    harness.Advance(100);
    delete m_item;
    m_item = nullptr;
    harness.Advance(200);
    EXPECT_EQ(Count("OnMoveEnd"), 0);
    EXPECT_EQ(CIIMoveAnime::GetMapIIMoveAnime()->GetCount(), 0);
}

TEST_F(MoveTest, ARectHandlerMayDeleteTheItemMidStep) {
    m_item->Move(200, CRect(100, 0, 110, 10), 1.0);
    OnceOn("OnChangedRect", [this] {
        delete m_item;
        m_item = nullptr;
    });
    harness.Advance(100);
    EXPECT_EQ(m_item, nullptr);
    harness.Advance(200);
    EXPECT_EQ(Count("OnMoveEnd"), 0);
    EXPECT_EQ(CIIMoveAnime::GetMapIIMoveAnime()->GetCount(), 0);
}

TEST_F(MoveTest, WithMovingSwitchedOffTheItemJumpsAndTheEndFollowsOnTheNextTick) {
    m_item->SetMoveEnable(false);
    m_item->Move(1000, CRect(100, 0, 110, 10), 1.0);
    EXPECT_EQ(m_item->GetRect(), CRect(100, 0, 110, 10));
    EXPECT_EQ(Events(), (CEventLog{"OnMoveBegin"}));
    harness.Advance(10);
    EXPECT_EQ(Events(), (CEventLog{"OnMoveBegin", "OnMoveEnd"}));
}

TEST_F(MoveTest, AStalledThreadResumesAtMostOneStepFurther) {
    m_item->Move(1000, CRect(1000, 0, 1010, 10), 1.0);
    harness.Advance(100);
    harness.SetNow(harness.Now() + 500);  // the thread was blocked
    harness.PumpUntilIdle();
    EXPECT_EQ(m_item->GetRect().left, 150);
    harness.Advance(840);
    EXPECT_TRUE(m_item->IsMoving());
    harness.Advance(10);
    EXPECT_FALSE(m_item->IsMoving());
}

struct MoveRequestCase {
    const char* name;
    int time;
    int segments;
    double ease;
    int leftAt50;  // the left edge 50 ms after the start (target left 100)
};

class MoveRequestTest : public AnimationTest, public ::testing::WithParamInterface<MoveRequestCase> {};

TEST_P(MoveRequestTest, OutOfRangeRequestsEndOrRunLinearly) {
    const MoveRequestCase& c = GetParam();
    CArray<CRect, CRect> path;
    for (int i = 1; i <= c.segments; ++i) path.Add(CRect(100 * i / c.segments, 0, 100 * i / c.segments + 10, 10));
    m_item->Move(c.time, path, c.ease);
    harness.Advance(50);
    EXPECT_EQ(m_item->GetRect().left, c.leftAt50);
    harness.Advance(std::max(c.time, 0) + 20);
    EXPECT_EQ(m_item->GetRect().left, 100);
    EXPECT_EQ(Count("OnMoveEnd"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, MoveRequestTest,
    ::testing::Values(MoveRequestCase{"negative_time_jumps", -100, 1, 1.0, 100},
                      MoveRequestCase{"shorter_than_the_segments_jumps", 2, 3, 1.0, 100},
                      MoveRequestCase{"nan_ease_is_linear", 100, 1, std::numeric_limits<double>::quiet_NaN(), 50},
                      MoveRequestCase{"negative_ease_is_linear", 100, 1, -2.0, 50},
                      MoveRequestCase{"ease_two_starts_fast", 100, 1, 2.0, 75}),
    [](const ::testing::TestParamInfo<MoveRequestCase>& info) { return std::string(info.param.name); });

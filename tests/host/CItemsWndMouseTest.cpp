// Mouse routing of the host window, driven by injected input: the hit test
// (accept-mouse modes, hidden and disabled items, popups, the modal item),
// mouse-in and mouse-out, touch and the event hooks, button and move routing,
// capture and its loss, leaving the window, the posted recheck, the context
// menu, the wheel, the cursor, scaled points, and handlers that destroy the
// items routing is about to call.
#include <climits>
#include "support/ItemTestSupport.h"

#include <algorithm>
#include <map>

namespace {

using Button = winapi::harness::HeadlessHarness::Button;
using Mode = CItem::enumACCEPTMOUSE;

// The entries of the log whose event is one of the names.
CEventLog Only(const CEventLog& log, std::initializer_list<const char*> events) {
    CEventLog kept;
    for (const std::string& entry : log) {
        // Entries read tag:event, and only the text after the first colon is compared. A hook
        // entry such as hookLate:OnHookTouchIn:below therefore has to be asked for as
        // OnHookTouchIn:below, with the item's name.
        const std::string event = entry.substr(entry.find(':') + 1);
        if (std::any_of(events.begin(), events.end(), [&](const char* e) { return event == e; }))
            kept.push_back(entry);
    }
    return kept;
}

std::string Narrow(const CString& text) {
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text[i]);
    return out;
}

CString Wide(const std::string& text) {
    CString out;
    for (char ch : text) out += static_cast<wchar_t>(ch);
    return out;
}

// An item that records its points and can name its own cursor.
class CPointItem : public CRecordingItem {
public:
    using CRecordingItem::CRecordingItem;
    void OnMouseIn(CPoint point, CItem* captured) override {
        m_inPoints.push_back(point);
        CRecordingItem::OnMouseIn(point, captured);
    }
    void OnLButtonDown(UINT flags, CPoint point) override {
        m_downPoints.push_back(point);
        CRecordingItem::OnLButtonDown(flags, point);
    }
    void OnMouseMove(UINT flags, CPoint point, CItem* captured) override {
        m_movePoints.push_back(point);
        m_moveCaptured.push_back(captured);
        CRecordingItem::OnMouseMove(flags, point, captured);
    }
    void OnContextMenu(CPoint point) override {
        m_menuPoints.push_back(point);
        CRecordingItem::OnContextMenu(point);
    }
    HICON OnGetMouseCursor() override { return m_cursor; }
    std::vector<CPoint> m_inPoints, m_downPoints, m_movePoints, m_menuPoints;
    std::vector<CItem*> m_moveCaptured;
    HCURSOR m_cursor = nullptr;
};

// A hook that logs touch changes and keys as "hook<tag>:...".
class CLoggingHook : public CItemsWnd::CItemEventHook {
public:
    CLoggingHook(std::string tag, CEventLog* log) : m_tag(std::move(tag)), m_log(log) {}
    void OnHookTouchIn(CItem* item) override { Log("OnHookTouchIn", item); }
    void OnHookTouchOut(CItem* item) override { Log("OnHookTouchOut", item); }
    void OnAfterKeyDown(UINT, UINT, UINT, bool processed) override {
        m_log->push_back(m_tag + ":OnAfterKeyDown:" + (processed ? "processed" : "unprocessed"));
        // The action is copied before it is called. It may then replace or clear m_action, which
        // would otherwise destroy the function object while it is running.
        if (const auto action = m_action) action();
    }
    std::function<void()> m_action;

private:
    void Log(const char* event, CItem* item) {
        // The entry is written before the action runs, because the action may destroy the item
        // whose name is read here.
        m_log->push_back(m_tag + ":" + event + ":" + Narrow(item->GetName()));
        if (const auto action = m_action) action();
    }
    std::string m_tag;
    CEventLog* m_log;
};

// base ── below (0,0)-(200,200)
//      └─ over (50,50)-(150,150) ── inner (60,60)-(100,100) in base coordinates
class MouseRoutingTest : public ItemWindowTest {
protected:
    // The system may find that the pointer left on a timer of the window's
    // thread, which ticks once per hover time (400 ms), rather than at the move.
    static constexpr DWORD kLeaveFoundWithinMs = 800;

    void SetUp() override {
        ItemWindowTest::SetUp();
        m_wnd.SetWindowPos(nullptr, 30, 40, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
        harness.PumpUntilIdle();
        CreateChildren(m_base, {&below, &over});
        CreateChildren(over, {&inner});
        below.SetRect(CRect(0, 0, 200, 200));
        over.SetRect(CRect(50, 50, 150, 150));
        // Rectangles are relative to the parent, so inner starts at 50 + 10 = 60 in base
        // coordinates. The item-relative points the tests expect from inner are the base point
        // minus 60.
        inner.SetRect(CRect(10, 10, 50, 50));
        for (CPointItem* item : {&below, &over, &inner}) item->SetName(Wide(item->m_tag));
        harness.PumpUntilIdle();
        // The queue is drained and the log emptied last, so a test sees only the events it causes
        // itself.
        log.clear();
    }

    POINT At(int x, int y) const { return harness.ScreenPoint(m_wnd.GetSafeHwnd(), x, y); }
    CItem* ItemAt(int x, int y) const { return m_wnd.CalcOnMouseItem(CPoint(x, y)); }

    // Declared before the items, which keep a pointer to it: it is constructed first and outlives
    // them, so events logged while they are destroyed still have a place to go.
    CEventLog log;
    CPointItem below{"below", &log}, over{"over", &log}, inner{"inner", &log};
};

// Both modes are set anew for each row, so rows do not depend on one another. (70,70) lies in
// below, over and inner; (120,120) in below and over, since inner ends at 100; (20,20) and
// (170,170) in below alone; (300,250) in base alone. Reading the expected name against these lists
// shows which items the modes took out.
TEST_F(MouseRoutingTest, HitTestFollowsTheAcceptMouseModes) {
    const struct {
        Mode overMode, innerMode;
        CPoint point;
        const char* expected;
    } cases[] = {
        {CItem::ACCEPTMOUSE_INHERIT, CItem::ACCEPTMOUSE_INHERIT, {70, 70}, "inner"},
        {CItem::ACCEPTMOUSE_INHERIT, CItem::ACCEPTMOUSE_INHERIT, {120, 120}, "over"},
        {CItem::ACCEPTMOUSE_INHERIT, CItem::ACCEPTMOUSE_INHERIT, {20, 20}, "below"},
        {CItem::ACCEPTMOUSE_INHERIT, CItem::ACCEPTMOUSE_INHERIT, {300, 250}, "base"},
        // A rejecting item lets the point fall through to the sibling below,
        // and hides its mode-0 descendants but not its mode-2 ones.
        {CItem::ACCEPTMOUSE_REJECT, CItem::ACCEPTMOUSE_INHERIT, {70, 70}, "below"},
        {CItem::ACCEPTMOUSE_REJECT, CItem::ACCEPTMOUSE_INHERIT, {120, 120}, "below"},
        {CItem::ACCEPTMOUSE_REJECT, CItem::ACCEPTMOUSE_INHERIT, {170, 170}, "below"},
        {CItem::ACCEPTMOUSE_REJECT, CItem::ACCEPTMOUSE_ACCEPT, {70, 70}, "inner"},
        {CItem::ACCEPTMOUSE_REJECT, CItem::ACCEPTMOUSE_REJECT, {70, 70}, "below"},
        {CItem::ACCEPTMOUSE_REJECT, CItem::ACCEPTMOUSE_THROUGH, {70, 70}, "below"},
        {CItem::ACCEPTMOUSE_ACCEPT, CItem::ACCEPTMOUSE_INHERIT, {70, 70}, "inner"},
        {CItem::ACCEPTMOUSE_ACCEPT, CItem::ACCEPTMOUSE_REJECT, {70, 70}, "over"},
        // A pass-through item is never hit itself, its children are.
        {CItem::ACCEPTMOUSE_THROUGH, CItem::ACCEPTMOUSE_INHERIT, {70, 70}, "inner"},
        {CItem::ACCEPTMOUSE_THROUGH, CItem::ACCEPTMOUSE_INHERIT, {120, 120}, "below"},
        {CItem::ACCEPTMOUSE_THROUGH, CItem::ACCEPTMOUSE_ACCEPT, {70, 70}, "inner"},
        {CItem::ACCEPTMOUSE_INHERIT, CItem::ACCEPTMOUSE_REJECT, {70, 70}, "over"},
        {CItem::ACCEPTMOUSE_INHERIT, CItem::ACCEPTMOUSE_THROUGH, {70, 70}, "over"},
        {CItem::ACCEPTMOUSE_INHERIT, CItem::ACCEPTMOUSE_ACCEPT, {70, 70}, "inner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "over " << c.overMode << ", inner " << c.innerMode << " at "
                                        << c.point.x << "," << c.point.y);
        over.SetAcceptMouse(c.overMode);
        inner.SetAcceptMouse(c.innerMode);
        CItem* hit = ItemAt(c.point.x, c.point.y);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit == &m_base ? std::string("base") : Narrow(hit->GetName()), c.expected);
    }
}

// leaf covers (250,10)-(300,60) in base coordinates, so (260,20) lies in all three nested items
// and beyond below and over, which end at 200 and 150. leaf leaves the decision to its ancestors
// and middle does not decide, so it falls to outer: only when outer rejects does the point drop to
// base.
TEST_F(MouseRoutingTest, AModeZeroItemLooksPastPassThroughAncestorsToTheDecidingOne) {
    // base ── outer (mode m) ── middle (mode 3) ── leaf (mode 0)
    CRecordingItem outer("outer", &log), middle("middle", &log), leaf("leaf", &log);
    CreateChildren(m_base, {&outer});
    CreateChildren(outer, {&middle});
    CreateChildren(middle, {&leaf});
    outer.SetRect(CRect(250, 10, 350, 110));
    middle.SetRect(CRect(0, 0, 100, 100));
    leaf.SetRect(CRect(0, 0, 50, 50));
    middle.SetAcceptMouse(CItem::ACCEPTMOUSE_THROUGH);
    const struct {
        Mode outerMode;
        CItem* expected;
    } cases[] = {
        {CItem::ACCEPTMOUSE_INHERIT, &leaf},
        {CItem::ACCEPTMOUSE_REJECT, &m_base},
        {CItem::ACCEPTMOUSE_ACCEPT, &leaf},
        {CItem::ACCEPTMOUSE_THROUGH, &leaf},
    };
    for (const auto& c : cases) {
        outer.SetAcceptMouse(c.outerMode);
        EXPECT_EQ(ItemAt(260, 20), c.expected) << "outer mode " << c.outerMode;
    }
}

// Each row applies one change, asks the hit test at (70,70) and then undoes all five possible
// changes, so rows are independent. The moved inner covers (110,110)-(140,140) in base
// coordinates, which leaves (70,70) to over.
TEST_F(MouseRoutingTest, HiddenItemsAreLookedPastAndDisabledItemsAreStillHit) {
    const struct {
        const char* change;
        std::function<void()> apply;
        CPoint point;
        CItem* expected;
    } cases[] = {
        {"inner hidden", [&] { inner.SetVisible(false); }, {70, 70}, &over},
        {"over hidden", [&] { over.SetVisible(false); }, {70, 70}, &below},
        {"inner disabled", [&] { inner.SetEnable(false); }, {70, 70}, &inner},
        {"over disabled", [&] { over.SetEnable(false); }, {70, 70}, &inner},
        {"inner moved away", [&] { inner.SetRect(CRect(60, 60, 90, 90)); }, {70, 70}, &over},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        EXPECT_EQ(ItemAt(c.point.x, c.point.y), c.expected);
        inner.SetVisible(true);
        over.SetVisible(true);
        inner.SetEnable(true);
        over.SetEnable(true);
        inner.SetRect(CRect(10, 10, 50, 50));
    }
}

// below starts at (0,0), so the popups' rectangles read as base coordinates: first is
// (60,60)-(160,160), second (100,100)-(190,190) and firstChild (60,60)-(80,80). over and inner
// also lie at (70,70), yet the popups are asked first. At (120,120) both popups match and second
// is hit.
TEST_F(MouseRoutingTest, PopupsAreHitBeforeTheTreeAndTheModalItemConfinesTheHitTest) {
    CRecordingItem first("first", &log), second("second", &log), firstChild("firstChild", &log);
    CreateChildren(below, {&first, &second});
    CreateChildren(first, {&firstChild});
    first.SetRect(CRect(60, 60, 160, 160));
    second.SetRect(CRect(100, 100, 190, 190));
    firstChild.SetRect(CRect(0, 0, 20, 20));
    first.SetPopup(true);
    second.SetPopup(true);
    ASSERT_TRUE(first.IsDrawn());
    const struct {
        const char* setup;
        CPoint point;
        CItem* expected;
    } cases[] = {
        {"popup over the base tree's children", {70, 70}, &firstChild},
        {"popup without a child there", {90, 90}, &first},
        {"the later popup wins", {120, 120}, &second},
        {"outside every popup", {30, 30}, &below},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemAt(c.point.x, c.point.y), c.expected) << c.setup;

    second.SetVisible(false);
    EXPECT_EQ(ItemAt(120, 120), &first) << "a hidden popup is skipped";
    second.SetVisible(true);

    // first and second are still popups here, and first covers both (70,70) and (120,120). The
    // expected inner and over therefore show that the modal item shuts out popups as well as the
    // tree.
    CItemsTestPeer::PushModalItem(m_wnd, &over);
    // Outside the modal item the point still goes to it, never to the tree.
    const struct {
        CPoint point;
        CItem* expected;
    } modal[] = {{{70, 70}, &inner}, {{120, 120}, &over}, {{20, 20}, &over}, {{300, 250}, &over}};
    for (const auto& c : modal)
        EXPECT_EQ(ItemAt(c.point.x, c.point.y), c.expected) << "modal, at " << c.point.x << "," << c.point.y;
    // In an ordinary search a rejecting parent hides the mode-0 inner, as the mode table expects.
    // Here over is the search root, and its mode decides only whether over itself may be hit.
    over.SetAcceptMouse(CItem::ACCEPTMOUSE_REJECT);
    EXPECT_EQ(ItemAt(20, 20), nullptr) << "a rejecting modal item leaves nothing under the mouse";
    EXPECT_EQ(ItemAt(70, 70), &inner) << "the search root's own mode does not hide its children";
    CItemsTestPeer::PopModalItem(m_wnd);
    first.SetPopup(false);
    second.SetPopup(false);
}

// (20,20) enters below, (25,25) stays in it and brings no second in, (70,75) crosses to inner and
// (72,75) moves within it. The window stores the new item before it calls OnMouseOut, so a handler
// that asks GetOnMouseItem there already gets inner.
TEST_F(MouseRoutingTest, MovingSendsOutBeforeInWithTheItemUnderTheMouseAlreadyChanged) {
    std::vector<CItem*> underMouseAtOut;
    below.m_action = [&](const std::string& event) {
        if (event == "OnMouseOut") underMouseAtOut.push_back(m_wnd.GetOnMouseItem());
    };
    harness.MoveTo(At(20, 20));
    harness.MoveTo(At(25, 25));
    harness.MoveTo(At(70, 75));
    harness.MoveTo(At(72, 75));
    EXPECT_EQ(Only(log, {"OnMouseIn", "OnMouseOut"}),
              (CEventLog{"below:OnMouseIn", "below:OnMouseOut", "inner:OnMouseIn"}));
    EXPECT_EQ(underMouseAtOut, std::vector<CItem*>{&inner});
    EXPECT_EQ(inner.m_inPoints, std::vector<CPoint>{CPoint(10, 15)}) << "relative to the item";
    EXPECT_EQ(inner.m_movePoints, (std::vector<CPoint>{CPoint(10, 15), CPoint(12, 15)}));
    EXPECT_TRUE(CItemsTestPeer::IsBeenUnderMouse(below));
    EXPECT_EQ(m_wnd.GetMouseState().m_point, CPoint(72, 75));
}

// Either button touches the item it goes down on, and a plain move leaves the touch item alone.
// The hook registered last is called first, and the hooks hear a change before the item concerned
// does. The out for below is complete, hooks and item, before the in for inner starts.
TEST_F(MouseRoutingTest, PressesMoveTheTouchItemAndTheHooksHearOutBeforeIn) {
    CLoggingHook early("hookEarly", &log), late("hookLate", &log);
    early.Regist(&m_wnd);
    late.Regist(&m_wnd);
    harness.Click(Button::Left, At(20, 20));
    EXPECT_EQ(m_wnd.GetTouchItem(), &below);
    harness.MoveTo(At(70, 70));
    EXPECT_EQ(m_wnd.GetTouchItem(), &below) << "a move does not touch";
    harness.Click(Button::Right, At(70, 70));
    EXPECT_EQ(m_wnd.GetTouchItem(), &inner);
    EXPECT_EQ(
        Only(log, {"OnTouchIn", "OnTouchOut", "OnHookTouchIn:below", "OnHookTouchOut:below",
                   "OnHookTouchIn:inner"}),
        (CEventLog{"hookLate:OnHookTouchIn:below", "hookEarly:OnHookTouchIn:below", "below:OnTouchIn",
                   "hookLate:OnHookTouchOut:below", "hookEarly:OnHookTouchOut:below", "below:OnTouchOut",
                   "hookLate:OnHookTouchIn:inner", "hookEarly:OnHookTouchIn:inner", "inner:OnTouchIn"}));
}

// (75,80) less inner's corner (60,60) gives (15,20). The last left-button point is kept twice: by
// the window in base coordinates and by the item relative to itself.
TEST_F(MouseRoutingTest, ButtonsGoToTheItemUnderTheMouseWithRelativePoints) {
    harness.Click(Button::Left, At(75, 80));
    harness.Click(Button::Right, At(75, 80));
    EXPECT_EQ(
        Only(log, {"OnLButtonDown", "OnLButtonUp", "OnRButtonDown", "OnRButtonUp"}),
        (CEventLog{"inner:OnLButtonDown", "inner:OnLButtonUp", "inner:OnRButtonDown", "inner:OnRButtonUp"}));
    EXPECT_EQ(inner.m_downPoints, std::vector<CPoint>{CPoint(15, 20)});
    EXPECT_EQ(m_wnd.GetMouseState().m_lastLButtonDownPoint, CPoint(75, 80));
    EXPECT_EQ(inner.GetLastLButtonDownPoint(), CPoint(15, 20));
}

// A disabled item still occupies its place: the click and the move at (70,70) are dropped, not
// passed on to over or below, where they would show in the log. Leaving it sends the out as usual,
// and below then gets its in and its move.
TEST_F(MouseRoutingTest, ADisabledItemHearsInAndOutButNoButtonsOrMoves) {
    inner.SetEnable(false);
    harness.MoveTo(At(70, 70));
    harness.Click(Button::Left, At(70, 70));
    harness.MoveTo(At(20, 20));
    EXPECT_EQ(Only(log, {"OnMouseIn", "OnMouseOut", "OnMouseMove", "OnLButtonDown", "OnLButtonUp"}),
              (CEventLog{"inner:OnMouseIn", "inner:OnMouseOut", "below:OnMouseIn", "below:OnMouseMove"}));
}

// With the setting on, the left press captures for the item as well as for the window. Later moves
// go to inner with points relative to it, even negative or beyond the window: (500,30) becomes
// (440,-30). On release OnLButtonUp comes first and OnCaptureChanged follows it.
TEST_F(MouseRoutingTest, ACapturedItemGetsEveryMoveUntilTheButtonIsReleased) {
    inner.SetLButtonDownMouseCapture(true);
    harness.Press(Button::Left, At(70, 70));
    EXPECT_EQ(m_wnd.GetCapturedItem(), &inner);
    EXPECT_EQ(::GetCapture(), m_wnd.GetSafeHwnd());
    harness.MoveTo(At(20, 30));
    harness.MoveTo(At(500, 30));  // outside the window, still captured
    EXPECT_EQ(inner.m_movePoints.back(), CPoint(440, -30));
    EXPECT_EQ(inner.m_moveCaptured.back(), &inner);
    EXPECT_TRUE(below.m_movePoints.empty());
    harness.Release(Button::Left, At(20, 30));
    EXPECT_EQ(m_wnd.GetCapturedItem(), nullptr);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(Only(log, {"OnLButtonUp", "OnCaptureChanged"}),
              (CEventLog{"inner:OnLButtonUp", "inner:OnCaptureChanged"}));
}

// CaptureOn captures without a button press. Giving the native capture to another window makes the
// system send WM_CAPTURECHANGED to m_wnd inside SetCapture, so no pumping is needed before the
// checks.
TEST_F(MouseRoutingTest, LosingTheNativeCaptureReleasesTheCapturedItem) {
    CItemsWnd other;
    other.Create(nullptr, CRect(500, 0, 600, 100), WS_POPUP | WS_VISIBLE, 0);
    inner.CaptureOn();
    ASSERT_EQ(::GetCapture(), m_wnd.GetSafeHwnd());
    ::SetCapture(other.GetSafeHwnd());
    EXPECT_EQ(m_wnd.GetCapturedItem(), nullptr);
    EXPECT_EQ(Only(log, {"OnCaptureChanged"}), CEventLog{"inner:OnCaptureChanged"});
    // Losing the capture must not lead m_wnd to call ReleaseCapture, which would take it from its
    // new owner.
    EXPECT_EQ(::GetCapture(), other.GetSafeHwnd());
    ::ReleaseCapture();
    other.DestroyWindow();
}

TEST_F(MouseRoutingTest, LeavingTheWindowSendsOutAndKeepsTheTouchItem) {
    harness.Click(Button::Right, At(70, 70));
    log.clear();
    harness.MoveTo(At(-20, 70));
    harness.Advance(kLeaveFoundWithinMs);
    EXPECT_EQ(Only(log, {"OnMouseOut"}), CEventLog{"inner:OnMouseOut"});
    EXPECT_EQ(m_wnd.GetOnMouseItem(), nullptr);
    EXPECT_FALSE(m_wnd.GetMouseState().m_valid);
    // With no mouse in the window the point is parked at INT_MIN, and m_valid tells this state
    // from a real position.
    EXPECT_EQ(m_wnd.GetMouseState().m_point, CPoint(INT_MIN, INT_MIN));
    EXPECT_EQ(m_wnd.GetTouchItem(), &inner);
}

TEST_F(MouseRoutingTest, ChangesUnderTheMouseAreFollowedByOnePostedRecheck) {
    harness.MoveTo(At(70, 70));
    log.clear();
    inner.SetVisible(false);
    // The left edge alternates between 50 and 51, so each call after the first is a real change,
    // and over still covers (70,70) after every one of them.
    for (int i = 0; i < 1000; ++i) over.SetRect(CRect(50 + i % 2, 50, 150, 150));
    EXPECT_TRUE(CItemsTestPeer::IsPostProcMousePending(m_wnd));
    MSG msg;
    int posted = 0;
    // Only the recheck message is taken from the queue, and it is dispatched before the next look,
    // so a recheck posted by its own handling would be counted as well.
    while (::PeekMessageW(&msg, m_wnd.GetSafeHwnd(), CItemsWnd::WM_ITEMSWND_POSTPROCMOUSE,
                          CItemsWnd::WM_ITEMSWND_POSTPROCMOUSE, PM_REMOVE)) {
        ++posted;
        ::DispatchMessageW(&msg);
    }
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(Only(log, {"OnMouseIn", "OnMouseOut"}), (CEventLog{"inner:OnMouseOut", "over:OnMouseIn"}));
    EXPECT_EQ(m_wnd.GetOnMouseItem(), &over);
}

// The receiver is fixed at the press: the button comes up over below, yet inner gets the menu,
// with the release point relative to it, 20 - 60 = -40 on both axes.
TEST_F(MouseRoutingTest, TheContextMenuGoesToTheItemThatWasRightClicked) {
    harness.Press(Button::Right, At(75, 75));
    harness.MoveTo(At(20, 20));
    harness.Release(Button::Right, At(20, 20));
    EXPECT_EQ(Only(log, {"OnContextMenu"}), CEventLog{"inner:OnContextMenu"});
    EXPECT_EQ(inner.m_menuPoints, std::vector<CPoint>{CPoint(-40, -40)});
}

// LoadCursorW with a null module returns the shared system cursors, so the handles can be
// compared. The arrow is expected both for an item that names no cursor and for a disabled one: in
// the third row inner still holds the hand, but it does not count.
TEST_F(MouseRoutingTest, TheCursorIsTheOneTheMouseFocusItemAsksFor) {
    const HCURSOR hand = ::LoadCursorW(nullptr, IDC_HAND);
    const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    inner.m_cursor = hand;
    const struct {
        CPoint point;
        bool innerEnabled;
        HCURSOR expected;
    } cases[] = {
        {{70, 70}, true, hand},
        {{20, 20}, true, arrow},
        {{72, 72}, false, arrow},
    };
    for (const auto& c : cases) {
        inner.SetEnable(c.innerEnabled);
        harness.MoveTo(At(c.point.x, c.point.y));
        EXPECT_EQ(harness.DisplayCursor(), c.expected) << c.point.x << "," << c.point.y;
    }
}

// A focus item that takes the wheel when told to.
class CWheelItem : public CRecordingItem {
public:
    using CRecordingItem::CRecordingItem;
    bool OnMouseWheel(UINT, short delta, CPoint) override {
        m_deltas.push_back(delta);
        return m_take;
    }
    bool m_take = true;
    std::vector<short> m_deltas;
};

// The pointer is at (300,250), over base only, so the item gets the wheel for having the focus and
// not for lying under the mouse. When focus declines, its child part is offered the same delta;
// when focus takes it, part hears nothing.
TEST_F(MouseRoutingTest, TheWheelGoesToTheFocusItemFirst) {
    CWheelItem focus("focus", &log), part("part", &log);
    CreateChildren(below, {&focus});
    CreateChildren(focus, {&part});
    focus.SetFocusRight(true);
    focus.SetFocus();
    const struct {
        bool focusTakes;
        std::vector<short> focusDeltas, partDeltas;
    } cases[] = {
        {true, {-120}, {}},
        {false, {-120}, {-120}},
    };
    for (const auto& c : cases) {
        focus.m_take = c.focusTakes;
        focus.m_deltas.clear();
        part.m_deltas.clear();
        harness.Wheel(-120, At(300, 250));
        EXPECT_EQ(focus.m_deltas, c.focusDeltas);
        EXPECT_EQ(part.m_deltas, c.partDeltas);
    }
}

// The point is divided by the rate before the base position is taken off, and ends up rounded to
// the nearest pixel: 21 / 2 = 10.5 gives 11, and with the base at (5,7) the result is 11 - 5 = 6
// and 20 - 7 = 13. At 1.5, 40 becomes 26.67 and so 27. The first row shows that a window that is
// not scalable ignores its rates.
TEST_F(MouseRoutingTest, ClientPointsOfAScaledWindowAreDividedByTheRates) {
    const struct {
        bool scalable;
        double rateX, rateY;
        CPoint basePosition, client, expected;
    } cases[] = {
        {false, 2.0, 2.0, {0, 0}, {21, 40}, {21, 40}}, {true, 2.0, 2.0, {0, 0}, {21, 40}, {11, 20}},
        {true, 2.0, 2.0, {5, 7}, {21, 40}, {6, 13}},   {true, 0.5, 1.5, {0, 0}, {21, 40}, {42, 27}},
        {true, 3.0, 3.0, {0, 0}, {4, 5}, {1, 2}},
    };
    for (const auto& c : cases) {
        CItemsTestPeer::SetScaleRates(m_wnd, c.scalable, c.rateX, c.rateY);
        // A base item that cannot grow to the 400 x 300 client is centred in it.
        m_base.SetMaximumSize(CSize(400 - 2 * c.basePosition.x, 300 - 2 * c.basePosition.y));
        // The rectangle may ask for more than the maximum allows. For base position (5,7) the
        // limit is 390 by 286, and centring that in 400 by 300 leaves 5 and 7 at the sides.
        m_base.SetRect(CRect(0, 0, 400, 300));
        ASSERT_EQ(m_wnd.GetBasePosition(), c.basePosition);
        EXPECT_EQ(m_wnd.ClientToBase(c.client), c.expected)
            << c.rateX << "x" << c.rateY << " at " << c.client.x << "," << c.client.y;
    }
    CItemsTestPeer::SetScaleRates(m_wnd, true, 2.0, 2.0);
    m_base.SetMaximumSize(CSize(INT_MAX, INT_MAX));
    m_base.SetRect(CRect(0, 0, 400, 300));
    // Input goes through the same conversion: 141 / 2 = 70.5 gives 71 and 140 / 2 gives 70.
    // (71,70) lies in inner, whereas the unconverted (141,140) would hit over.
    harness.MoveTo(At(141, 140));
    EXPECT_EQ(m_wnd.GetMouseState().m_point, CPoint(71, 70));
    EXPECT_EQ(m_wnd.GetOnMouseItem(), &inner);
    CItemsTestPeer::SetScaleRates(m_wnd, false, 1.0, 1.0);
}

// Handlers that destroy items routing is about to call: whatever dies, the
// window keeps no reference to it and nothing is called on it.
TEST(MouseRoutingLiveness, HandlersThatDestroyItemsEndTheRouting) {
    // A row names who acts on which event, which item is destroyed, and the log entries routing
    // would have produced afterwards. Entries that come before the killing event, such as
    // b:OnMouseIn in the touch rows, are left out because they are allowed.
    struct Case {
        const char* name;
        const char* killerTag;    // whose event triggers the destruction
        const char* killerEvent;  // the event
        const char* victimTag;    // the item destroyed
        std::vector<std::string> mustNotHappen;
    };
    const Case cases[] = {
        {"out destroys the item coming in", "a", "OnMouseOut", "b", {"b:OnMouseIn", "b:OnLButtonDown"}},
        {"in destroys itself", "b", "OnMouseIn", "b", {"b:OnTouchIn", "b:OnLButtonDown"}},
        {"touch-out destroys the item touched next",
         "a",
         "OnTouchOut",
         "b",
         {"b:OnTouchIn", "b:OnLButtonDown"}},
        {"touch-in destroys itself", "b", "OnTouchIn", "b", {"b:OnMouseButtonEvent", "b:OnLButtonDown"}},
        {"button event destroys the item",
         "b",
         "OnMouseButtonEvent",
         "b",
         {"b:OnLButtonDown", "b:OnSetFocus"}},
        {"module of the item destroys it", "mb", "OnMouseButtonEvent", "b", {"b:OnLButtonDown"}},
        {"old focus destroys the new one", "a", "OnKillFocus", "b", {"b:OnSetFocus", "b:OnLButtonDown"}},
        {"the new focus destroys itself", "b", "OnSetFocus", "b", {"b:OnLButtonDown"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        winapi::harness::HeadlessHarness harness;
        CItemsWnd wnd;
        wnd.Create(nullptr, CRect(0, 0, 200, 100), WS_POPUP | WS_VISIBLE, 0);
        CItem base;
        ASSERT_TRUE(base.Create(&wnd));
        base.SetRect(CRect(0, 0, 200, 100));
        CEventLog log;
        std::map<std::string, CRecordingItem*> items;
        // The items live on the heap until the deletes at the end. Destroy takes an item out of
        // the window but leaves the object, so its address can still be passed to HoldsItem and
        // compared.
        items["a"] = new CRecordingItem("a", &log);
        items["b"] = new CRecordingItem("b", &log);
        CItemPtrArray children;
        children.Add(items["a"]);
        children.Add(items["b"]);
        ASSERT_TRUE(base.CreateChildItems(children));
        items["a"]->SetRect(CRect(0, 0, 100, 100));
        items["b"]->SetRect(CRect(100, 0, 200, 100));
        CRecordingModule* module = CRecordingModule::Attach(items["b"], "mb", &log);
        // Focus right and capture on press make b a candidate for the focus and the capture, so
        // the checks after the press would notice a reference that was left behind.
        for (auto& [tag, item] : items) {
            item->SetFocusRight(true);
            item->SetLButtonDownMouseCapture(true);
        }
        // a holds the mouse, the touch and the focus.
        harness.Click(Button::Left, harness.ScreenPoint(wnd.GetSafeHwnd(), 50, 50));
        ASSERT_EQ(wnd.GetFocusItem(), items["a"]);
        ASSERT_EQ(wnd.GetTouchItem(), items["a"]);
        CItem* victim = items[c.victimTag];
        bool killed = false;
        auto kill = [&](const std::string& event) {
            if (killed || event != c.killerEvent) return;
            // Set before Destroy, since destroying may raise events that come back into this
            // action.
            killed = true;
            victim->Destroy();
        };
        // The tag mb belongs to the module attached to b, which is not in the map; looking it up
        // there would insert a null pointer.
        if (std::string(c.killerTag) == "mb")
            module->m_action = kill;
        else
            items[c.killerTag]->m_action = kill;
        log.clear();
        // One press at (150,50), in b, sets off the whole chain: the mouse and then the touch pass
        // from a to b, and the button event, the focus change and the button-down follow in that
        // order.
        harness.Press(Button::Left, harness.ScreenPoint(wnd.GetSafeHwnd(), 150, 50));
        EXPECT_TRUE(killed);
        EXPECT_FALSE(wnd.HoldsItem(victim));
        EXPECT_NE(wnd.GetCapturedItem(), victim);
        EXPECT_NE(wnd.GetFocusItem(), victim);
        for (const std::string& entry : c.mustNotHappen)
            EXPECT_EQ(std::count(log.begin(), log.end(), entry), 0) << entry;
        harness.Release(Button::Left, harness.ScreenPoint(wnd.GetSafeHwnd(), 150, 50));
        base.Destroy();
        for (auto& [tag, item] : items) delete item;
        wnd.DestroyWindow();
    }
}

}  // namespace

namespace {

// The hover time runs on the harness clock. After 300 ms nothing has come, after 500 ms the 400 ms
// have passed once, and after 900 ms twice. The move to (20,20) ends it: another hover would have
// fallen due in the next 1000 ms, but the count stays at 2.
TEST_F(MouseRoutingTest, AnItemAskingForHoverHearsItWhileTheMouseRestsOnIt) {
    inner.SetMouseHover(400);
    harness.MoveTo(At(70, 70));
    harness.Advance(300);
    EXPECT_EQ(Only(log, {"OnMouseHover"}), CEventLog{}) << "not yet";
    harness.Advance(200);
    EXPECT_EQ(Only(log, {"OnMouseHover"}), CEventLog{"inner:OnMouseHover"});
    harness.Advance(400);
    EXPECT_EQ(Only(log, {"OnMouseHover"}).size(), 2u) << "each hover asks for the next";
    harness.MoveTo(At(20, 20));
    harness.Advance(1000);
    EXPECT_EQ(Only(log, {"OnMouseHover"}).size(), 2u) << "below did not ask";
}

}  // namespace

namespace {

// A hook procedure receives no user data, so the list it fills is reached through this pointer.
// Null switches the recording off.
std::vector<std::pair<UINT, WPARAM>>* g_scrollMessages = nullptr;

LRESULT CALLBACK RecordScrollMessages(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (g_scrollMessages && (sent->message == WM_VSCROLL || sent->message == WM_HSCROLL))
        g_scrollMessages->push_back({sent->message, sent->wParam});
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The items at (70,70) leave the wheel alone, so the window turns it into a scroll message: a
// delta of -120 is a line down, 120 a line up. With both bars the vertical one gets it, and the
// horizontal one only when it is alone. Without bars nothing is sent.
TEST_F(MouseRoutingTest, AWheelNoItemTakesScrollsAWindowWithScrollBarsOneLine) {
    std::vector<std::pair<UINT, WPARAM>> scrolls;
    g_scrollMessages = &scrolls;
    HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, RecordScrollMessages, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    const struct {
        LONG scrollStyle;
        int delta;
        std::vector<std::pair<UINT, WPARAM>> expected;
    } cases[] = {
        {0, -120, {}},
        {WS_VSCROLL, -120, {{WM_VSCROLL, SB_LINEDOWN}}},
        {WS_VSCROLL, 120, {{WM_VSCROLL, SB_LINEUP}}},
        {WS_HSCROLL, -120, {{WM_HSCROLL, SB_LINEDOWN}}},
        {WS_VSCROLL | WS_HSCROLL, 120, {{WM_VSCROLL, SB_LINEUP}}},
    };
    const HWND hwnd = m_wnd.GetSafeHwnd();
    const LONG style = ::GetWindowLongW(hwnd, GWL_STYLE);
    // The bar styles are added to the style saved before the loop, so no row inherits the bars of
    // the previous one.
    for (const auto& c : cases) {
        ::SetWindowLongW(hwnd, GWL_STYLE, style | c.scrollStyle);
        scrolls.clear();
        harness.Wheel(c.delta, At(70, 70));
        EXPECT_EQ(scrolls, c.expected) << "style " << c.scrollStyle << " delta " << c.delta;
    }
    ::SetWindowLongW(hwnd, GWL_STYLE, style);
    ::UnhookWindowsHookEx(hook);
    // scrolls is a local of this test, so the global pointer must not outlive it.
    g_scrollMessages = nullptr;
}

}  // namespace

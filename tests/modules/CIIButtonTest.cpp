// The button module: clicks only on a release over the item, auto-repeat on
// the virtual clock, handlers that disable or destroy the button while it
// repeats, the state looks, the disabled click and the title.
#include "support/ItemTestSupport.h"
#include "modules/CIIButton.h"
#include "modules/CIITextBox.h"
#include "platform/CRDib.h"
#include "platform/CRDibMonoAPI.h"

#include <algorithm>
#include <cstring>

namespace {

using Button = winapi::harness::HeadlessHarness::Button;
using Kind = CIIButton::EBUTTONKIND;

int Count(const CEventLog& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// Keeps the point of the last click.
class CPointRecorder : public CItemHookModule {
    ITEMS_HOOK_MODULE_STATICS(CPointRecorder)
public:
    explicit CPointRecorder(CItem* item) : CItemHookModule(item) {}
    void OnClick(UINT, CPoint point) override { *m_point = point; }
    CPoint* m_point = nullptr;
};

// base ── panel (40,40)-(240,140) ── button (10,10)-(110,60), i.e. (50,50)-(150,100) in the window
class ButtonTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        m_wnd.SetWindowPos(nullptr, 30, 40, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
        harness.PumpUntilIdle();
        CreateChildren(m_base, {&panel});
        panel.SetRect(CRect(40, 40, 240, 140));
        CreateChildren(panel, {&button});
        button.SetRect(CRect(10, 10, 110, 60));
        module = CIIButton::CreateModule(&button);
        harness.PumpUntilIdle();
        log.clear();
    }

    POINT At(int x, int y) const { return harness.ScreenPoint(m_wnd.GetSafeHwnd(), x, y); }
    POINT Inside() const { return At(60, 60); }
    POINT Outside() const { return At(300, 250); }
    // Lets the double-click time pass, so that the next press is a press.
    void Settle() {
        harness.MoveTo(Outside());
        harness.Advance(1000);
        log.clear();
    }
    int Clicks() const { return Count(log, "button:OnClick"); }
    int Begins() const { return Count(log, "button:OnLButtonPeriodicBegin"); }
    int Repeats() const { return Count(log, "button:OnLButtonPeriodic"); }
    std::string StateText() {
        const CString text = button.GetItemStateText();
        std::string narrow;
        for (int i = 0; i < text.GetLength(); ++i) narrow += static_cast<char>(text[i]);
        return narrow;
    }

    CEventLog log;
    CItem panel;
    CRecordingItem button{"button", &log};
    CIIButton* module = nullptr;
};

TEST_F(ButtonTest, TheModuleMakesTheItemCaptureOnPress) {
    CItem item;
    EXPECT_FALSE(item.IsButtonDownMouseCapture());
    CIIButton::CreateModule(&item);
    EXPECT_TRUE(item.IsButtonDownMouseCapture());
    EXPECT_EQ(CIIButton::GetClassNameW(), CString(L"CIIButton"));
}

TEST_F(ButtonTest, AClickNeedsTheReleaseOverTheButton) {
    struct Case {
        const char* name;
        std::vector<POINT> path;  // where the pointer goes between press and release
        POINT release;
        int clicks;
    };
    const Case cases[] = {
        {"press and release inside", {}, Inside(), 1},
        {"released outside", {Outside()}, Outside(), 0},
        {"out and back in", {Outside(), At(70, 70)}, At(70, 70), 1},
        {"released on the parent", {At(45, 45)}, At(45, 45), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settle();
        harness.Press(Button::Left, Inside());
        EXPECT_TRUE(module->IsOperating());
        EXPECT_TRUE(module->IsPushed());
        for (POINT p : c.path) harness.MoveTo(p);
        harness.Release(Button::Left, c.release);
        EXPECT_EQ(Clicks(), c.clicks);
        EXPECT_FALSE(module->IsOperating());
        EXPECT_FALSE(module->IsPushed());
    }
}

TEST_F(ButtonTest, AQuickSecondPressIsAPressOfItsOwn) {
    Settle();
    harness.Click(Button::Left, Inside());
    harness.Click(Button::Left, Inside());  // within the double-click time
    EXPECT_EQ(Count(log, "button:OnLButtonDblClk"), 1);
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(ButtonTest, APressOutsideReleasedOverTheButtonIsNoClick) {
    harness.Press(Button::Left, At(20, 20));
    harness.MoveTo(Inside());
    harness.Release(Button::Left, Inside());
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(ButtonTest, TheClickComesAfterTheCaptureIsReleasedWithTheReleasePoint) {
    CPoint clickPoint(-1, -1);
    bool operatingInClick = true;
    CItem::enumSTATE stateInClick = CItem::STATE_PUSHED;
    button.m_action = [&](const std::string& event) {
        if (event != "OnClick") return;
        operatingInClick = module->IsOperating();
        stateInClick = button.GetItemState();
    };
    CPointRecorder::CreateModule(&button)->m_point = &clickPoint;
    harness.Click(Button::Left, At(70, 65));
    ASSERT_EQ(Clicks(), 1);
    EXPECT_EQ(clickPoint, CPoint(20, 15)) << "in the button's coordinates";
    EXPECT_FALSE(operatingInClick);
    EXPECT_EQ(stateInClick, CItem::STATE_HOT) << "the released look comes before the click";
    const auto captureLost = std::find(log.begin(), log.end(), "button:OnCaptureChanged");
    const auto click = std::find(log.begin(), log.end(), "button:OnClick");
    EXPECT_LT(captureLost, click);
}

TEST_F(ButtonTest, AutoRepeatStartsAfter500msAndRepeatsEvery50ms) {
    module->SetPeriodic(CIIButton::BUTTONKIND_LBUTTON, false);
    harness.Press(Button::Left, Inside());
    harness.Advance(499);
    EXPECT_EQ(Begins(), 0);
    EXPECT_EQ(Repeats(), 0);
    harness.Advance(1);
    EXPECT_EQ(Begins(), 1);
    EXPECT_EQ(Repeats(), 1);
    const auto begin = std::find(log.begin(), log.end(), "button:OnLButtonPeriodicBegin");
    ASSERT_NE(begin, log.end());
    EXPECT_EQ(*(begin + 1), "button:OnLButtonPeriodic") << "the first repeat follows the begin at once";
    harness.Advance(49);
    EXPECT_EQ(Repeats(), 1);
    harness.Advance(1);
    EXPECT_EQ(Repeats(), 2);
    harness.Advance(100);
    EXPECT_EQ(Repeats(), 4);
    EXPECT_EQ(Begins(), 1);
    harness.Release(Button::Left, Inside());
    harness.Advance(500);
    EXPECT_EQ(Repeats(), 4) << "the release stops the repeats";
}

TEST_F(ButtonTest, AReleaseAfterTheRepeatsBeganClicksOnlyWhenAskedFor) {
    struct Case {
        bool clickAfterRepeat;
        DWORD hold;
        int clicks;
        int repeats;
    };
    const Case cases[] = {
        {false, 499, 1, 0}, {true, 499, 1, 0}, {false, 500, 0, 1}, {true, 500, 1, 1}, {true, 650, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "click after repeat " << c.clickAfterRepeat << ", hold " << c.hold);
        Settle();
        module->SetPeriodic(CIIButton::BUTTONKIND_LBUTTON, c.clickAfterRepeat);
        harness.Press(Button::Left, Inside());
        harness.Advance(c.hold);
        harness.Release(Button::Left, Inside());
        EXPECT_EQ(Clicks(), c.clicks);
        EXPECT_EQ(Repeats(), c.repeats);
    }
}

// A repeat handler that disables or destroys the button ends the repeats for
// good, whether it acts on the first call or on a later one.
TEST_F(ButtonTest, AHandlerThatDisablesOrDestroysTheButtonStopsTheRepeats) {
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<void()> undo;
    };
    const Case actions[] = {
        {"disable the button", [this] { button.SetEnable(false); }, [this] { button.SetEnable(true); }},
        {"disable the parent", [this] { panel.SetEnable(false); }, [this] { panel.SetEnable(true); }},
        {"destroy the button", [this] { button.Destroy(); },
         [this] {
             // Creation empties the rectangle.
             ASSERT_TRUE(button.Create(&panel));
             button.SetRect(CRect(10, 10, 110, 60));
         }},
    };
    for (const char* event : {"OnLButtonPeriodicBegin", "OnLButtonPeriodic"}) {
        for (const Case& c : actions) {
            SCOPED_TRACE(testing::Message() << c.name << " in " << event);
            Settle();
            module->SetPeriodic(CIIButton::BUTTONKIND_LBUTTON, true);
            int calls = 0;
            const std::string stopAt = event;
            // The second repeat acts, so that a stop after the first run is tested too.
            const int actOnCall = stopAt == "OnLButtonPeriodic" ? 2 : 1;
            button.m_action = [&](const std::string& e) {
                if (e == stopAt && ++calls == actOnCall) c.act();
            };
            harness.Press(Button::Left, Inside());
            harness.Advance(600);
            const int repeats = Repeats();
            EXPECT_EQ(repeats, actOnCall == 1 ? 0 : 2);
            button.m_action = nullptr;
            c.undo();
            harness.Advance(1000);
            EXPECT_EQ(Repeats(), repeats) << "no repeat after the stop, even once restored";
            harness.Release(Button::Left, Inside());
            EXPECT_EQ(Clicks(), 0);
        }
    }
}

TEST_F(ButtonTest, AHandlerThatDeletesTheButtonEndsTheRepeats) {
    auto* heapButton = new CRecordingItem("heap", &log);
    ASSERT_TRUE(heapButton->Create(&panel));
    heapButton->SetRect(CRect(120, 10, 180, 60));
    CIIButton::CreateModule(heapButton)->SetPeriodic(CIIButton::BUTTONKIND_LBUTTON, false);
    heapButton->m_action = [&](const std::string& e) {
        if (e == "OnLButtonPeriodic") delete heapButton;
    };
    harness.Press(Button::Left, At(170, 60));
    harness.Advance(1000);
    harness.Release(Button::Left, At(170, 60));
    EXPECT_EQ(Count(log, "heap:OnLButtonPeriodic"), 1);
    EXPECT_EQ(m_wnd.GetCapturedItem(), nullptr);
}

// Handlers of the events the module raises during a press and its release
// may delete the button; the module then touches neither it nor itself.
TEST_F(ButtonTest, AHandlerMayDeleteTheButtonAtAnyStepOfThePress) {
    for (const char* event : {"OnLButtonDown", "OnChangeState", "OnCaptureChanged", "OnClick"}) {
        SCOPED_TRACE(event);
        Settle();
        auto* heapButton = new CRecordingItem("heap", &log);
        ASSERT_TRUE(heapButton->Create(&panel));
        heapButton->SetRect(CRect(120, 10, 180, 60));
        CIIButton::CreateModule(heapButton)->SetPeriodic(CIIButton::BUTTONKIND_LBUTTON, false);
        bool deleted = false;
        const std::string deleteAt = event;
        heapButton->m_action = [&](const std::string& e) {
            if (e != deleteAt || deleted) return;
            deleted = true;
            delete heapButton;
        };
        harness.Press(Button::Left, At(170, 60));
        harness.Advance(100);
        if (!deleted) harness.Release(Button::Left, At(170, 60));
        harness.Advance(1000);
        EXPECT_TRUE(deleted);
        EXPECT_EQ(m_wnd.GetCapturedItem(), nullptr);
        EXPECT_EQ(panel.GetChildItems().GetSize(), 1) << "only the fixture's button is left";
        if (!deleted) delete heapButton;
    }
}

TEST_F(ButtonTest, ASecondSetPeriodicReplacesTheFirstOne) {
    module->SetPeriodic(CIIButton::BUTTONKIND_LBUTTON, true);
    harness.Press(Button::Left, Inside());
    harness.Advance(550);
    ASSERT_EQ(Repeats(), 2);
    module->SetPeriodic(CIIButton::BUTTONKIND_LBUTTON, false);
    harness.Advance(500);
    EXPECT_EQ(Repeats(), 2) << "the replaced event never fires again and the new one waits for a press";
    harness.Release(Button::Left, Inside());
    EXPECT_EQ(Clicks(), 1) << "the new event has not repeated";

    Settle();
    harness.Press(Button::Left, Inside());
    harness.Advance(500);
    harness.Release(Button::Left, Inside());
    EXPECT_EQ(Repeats(), 1) << "one event repeats, not two";
    EXPECT_EQ(Clicks(), 0) << "the new event's flag counts";
}

TEST_F(ButtonTest, PeriodicKindsOutsideTheEnumAreIgnoredAndTheSecondKindIsNeverStarted) {
    module->SetPeriodic(static_cast<Kind>(2), true);
    module->SetPeriodic(static_cast<Kind>(-1), true);
    module->ReleasePeriodic(static_cast<Kind>(7));
    module->SetPeriodic(CIIButton::BUTTONKIND_SECOND, true);
    harness.Press(Button::Left, Inside());
    harness.Advance(1000);
    harness.Release(Button::Left, Inside());
    EXPECT_EQ(Repeats(), 0);
    EXPECT_EQ(Clicks(), 1);

    module->SetPeriodic(CIIButton::BUTTONKIND_LBUTTON, false);
    module->ReleasePeriodic(CIIButton::BUTTONKIND_LBUTTON);
    Settle();
    harness.Press(Button::Left, Inside());
    harness.Advance(1000);
    harness.Release(Button::Left, Inside());
    EXPECT_EQ(Repeats(), 0) << "released";
}

TEST_F(ButtonTest, StatesFollowThePointerAndThePress) {
    struct Step {
        const char* name;
        std::function<void()> act;
        CItem::enumSTATE state;
        const char* text;
    };
    const Step steps[] = {
        {"hover", [this] { harness.MoveTo(Inside()); }, CItem::STATE_HOT, "Hot"},
        {"press", [this] { harness.Press(Button::Left, Inside()); }, CItem::STATE_PUSHED, "Pushed"},
        {"drag out", [this] { harness.MoveTo(Outside()); }, CItem::STATE_NORMAL, "Normal"},
        {"drag back", [this] { harness.MoveTo(Inside()); }, CItem::STATE_PUSHED, "Pushed"},
        {"release", [this] { harness.Release(Button::Left, Inside()); }, CItem::STATE_HOT, "Hot"},
        {"disable", [this] { panel.SetEnable(false); }, CItem::STATE_DISABLED, "Disabled"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        log.clear();
        step.act();
        EXPECT_EQ(button.GetItemState(), step.state);
        EXPECT_EQ(StateText(), step.text);
        EXPECT_GE(Count(log, "button:OnChangeState"), 1);
    }
}

TEST_F(ButtonTest, StateChangesRepaintTheButton) {
    harness.MoveTo(Inside());
    harness.Press(Button::Left, Inside());
    harness.PumpUntilIdle();
    // The press was painted: what the window shows is a full repaint.
    const uint32_t pushed = winapi::harness::HeadlessHarness::SurfacePixel(m_wnd.GetSafeHwnd(), 51, 51);
    m_base.UpdateItem(false);
    harness.PumpUntilIdle();
    EXPECT_EQ(winapi::harness::HeadlessHarness::SurfacePixel(m_wnd.GetSafeHwnd(), 51, 51), pushed);
    harness.Release(Button::Left, Inside());
    EXPECT_NE(winapi::harness::HeadlessHarness::SurfacePixel(m_wnd.GetSafeHwnd(), 51, 51), pushed)
        << "the release repainted the inner ring";
}

TEST_F(ButtonTest, WithClicksDisabledThePressStillRunsButRaisesNoClickAndLooksNormal) {
    module->SetOnClickEnabled(false);
    EXPECT_FALSE(module->IsOnClickEnabled());
    module->SetPeriodic(CIIButton::BUTTONKIND_LBUTTON, true);
    harness.MoveTo(Inside());
    EXPECT_EQ(button.GetItemState(), CItem::STATE_HOT);
    EXPECT_EQ(StateText(), "Normal");
    harness.Press(Button::Left, Inside());
    EXPECT_EQ(StateText(), "Normal");
    harness.Advance(550);
    EXPECT_EQ(Repeats(), 2);
    harness.Release(Button::Left, Inside());
    EXPECT_EQ(Clicks(), 0);
    panel.SetEnable(false);
    EXPECT_EQ(StateText(), "Disabled") << "only the pointer's states are hidden";
}

TEST_F(ButtonTest, TheTitleIsTheTextBoxText) {
    EXPECT_EQ(module->GetButtonTitle(), CString());
    EXPECT_EQ(CIITextBox::GetModule(&button), nullptr);
    module->SetButtonTitle(L"OK");
    ASSERT_NE(CIITextBox::GetModule(&button), nullptr);
    EXPECT_EQ(CIITextBox::GetModule(&button)->GetText(), CString(L"OK"));
    EXPECT_EQ(module->GetButtonTitle(), CString(L"OK"));
    EXPECT_EQ(Count(log, "button:OnTextBoxChangeText"), 1);
    module->SetButtonTitle(L"Cancel");
    EXPECT_EQ(CIITextBox::GetModule(&button)->GetText(), CString(L"Cancel"));
}

TEST_F(ButtonTest, APressGivesTheFocusToTheButtonOrItsNearestFocusableAncestor) {
    panel.SetFocusRight(true);
    harness.Click(Button::Left, Inside());
    EXPECT_EQ(m_wnd.GetFocusItem(), &panel);
    Settle();
    button.SetFocusRight(true);
    harness.Click(Button::Left, Inside());
    EXPECT_EQ(m_wnd.GetFocusItem(), &button);
}

// ---- looks --------------------------------------------------------------------------

// The module's own drawing on a white 20 by 10 surface, with the state made
// by the window's state fields.
class ButtonLookTest : public ButtonTest {
protected:
    static constexpr COLORREF kGrey = RGB(100, 100, 100);

    static void White(CRDib& dib) {
        ASSERT_TRUE(dib.Create(CSize(20, 10), 24));
        for (int y = 0; y < 10; ++y) std::memset(dib.GetpLine(y), 0xFF, dib.GetLineBytes());
    }
    static int Grey(const CRDib& dib, int x, int y) {
        const BYTE* p = dib.GetpPixel24(x, y);
        EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "at " << x << "," << y;
        return p[0];
    }
    static bool Same(const CRDib& a, const CRDib& b) {
        return std::memcmp(a.GetpBits(), b.GetpBits(), a.GetLineBytes() * 10) == 0;
    }
    void Draw(CRDib& dib) { module->OnDraw(&dib, CRect(0, 0, 20, 10), CRect(0, 0, 20, 10)); }
};

TEST_F(ButtonLookTest, EachStateHasItsLook) {
    button.SetTextColor(kGrey);
    const CRect rect(0, 0, 20, 10);
    struct Case {
        const char* name;
        std::function<void()> make;
        CItem::enumSTATE state;
        std::function<void(CRDib*)> expected;
    };
    const Case cases[] = {
        {"normal", [] {}, CItem::STATE_NORMAL,
         [&](CRDib* d) { CRDibMonoAPI::DrawBoxFrame(d, rect, kGrey, 1.0f, rect); }},
        {"hot", [this] { CItemsTestPeer::SetOnMouseItem(m_wnd, &button); }, CItem::STATE_HOT,
         [&](CRDib* d) { CRDibMonoAPI::DrawEdge(d, rect, true, kGrey, 1.0f, rect); }},
        {"pushed",
         [this] {
             CItemsTestPeer::SetOnMouseItem(m_wnd, &button);
             CItemsTestPeer::SetCaptureItem(m_wnd, &button);
         },
         CItem::STATE_PUSHED, [&](CRDib* d) { CRDibMonoAPI::DrawEdge(d, rect, false, kGrey, 1.0f, rect); }},
        {"disabled", [this] { button.SetEnable(false); }, CItem::STATE_DISABLED,
         [&](CRDib* d) { CRDibMonoAPI::DrawBoxFrame(d, rect, kGrey, 0.5f, rect); }},
        {"dragging", [this] { CItemsTestPeer::SetDraggingItem(m_wnd, &button); }, CItem::STATE_DRAGGING,
         [&](CRDib* d) { CRDibMonoAPI::DrawBoxFrame(d, rect, RGB(255, 0, 0), 0.5f, rect); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        ASSERT_EQ(button.GetItemState(), c.state);
        CRDib drawn, expected;
        White(drawn);
        White(expected);
        Draw(drawn);
        c.expected(&expected);
        EXPECT_TRUE(Same(drawn, expected));
        CItemsTestPeer::SetDraggingItem(m_wnd, nullptr);
        CItemsTestPeer::SetCaptureItem(m_wnd, nullptr);
        CItemsTestPeer::SetOnMouseItem(m_wnd, nullptr);
        button.SetEnable(true);
    }
}

TEST_F(ButtonLookTest, TheHotEdgeIsRaisedAndThePushedEdgePressed) {
    // Shades of grey 100: k quarters towards white (100 (4 - k) + 255 k + 2) / 4,
    // towards black (100 (4 - k) + 2) / 4.
    button.SetTextColor(kGrey);
    struct Case {
        const char* name;
        bool pressed;
        int outerTopLeft, innerTopLeft, outerBottomRight, innerBottomRight;
    };
    const Case cases[] = {
        {"hot: raised", false, 178, 216, 25, 50},
        {"pushed: pressed", true, 50, 25, 216, 178},
    };
    CItemsTestPeer::SetOnMouseItem(m_wnd, &button);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CItemsTestPeer::SetCaptureItem(m_wnd, c.pressed ? &button : nullptr);
        CRDib dib;
        White(dib);
        Draw(dib);
        EXPECT_EQ(Grey(dib, 0, 0), c.outerTopLeft);
        EXPECT_EQ(Grey(dib, 1, 1), c.innerTopLeft);
        EXPECT_EQ(Grey(dib, 19, 9), c.outerBottomRight);
        EXPECT_EQ(Grey(dib, 18, 8), c.innerBottomRight);
    }
    CItemsTestPeer::SetCaptureItem(m_wnd, nullptr);
}

TEST_F(ButtonLookTest, WithoutDefaultDrawingNothingIsDrawn) {
    button.SetDefaultDrawEnable(false);
    CRDib drawn, white;
    White(drawn);
    White(white);
    Draw(drawn);
    EXPECT_TRUE(Same(drawn, white));
}

}  // namespace

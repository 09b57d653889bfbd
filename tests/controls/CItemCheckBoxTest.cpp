// The button, text box and check box controls: class names, the modules
// they carry, the check box's layout, toggling by clicking either child,
// SetCheck's rules, the mark, re-creation, and radio buttons through a
// selection group.
#include "controls/CItemButton.h"
#include "controls/CItemCheckBox.h"
#include "controls/CItemTextBox.h"
#include "support/ItemTestSupport.h"
#include "modules/CIIGroupElement.h"
#include "modules/CIIGroupManager.h"
#include "platform/CRDib.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// Creates the button, text box and check box controls, drives them with simulated mouse input and
// checks the events and states that follow. A recording check box writes its click and change
// events to a log owned by the fixture, and tests compare that log with the expected order. The
// fixtures build on each other: a shown window first, then one check box or a panel of three, with
// the log cleared last so that set-up leaves no entries. Mouse positions are window coordinates,
// while the children's rectangles are relative to their check box.
int Count(const CEventLog& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// Copies the names into a standard vector, which the test macros can compare and print as a whole.
std::vector<CString> Names(const CItem& item) {
    CStringArray names;
    item.GetClassNames(&names);
    std::vector<CString> out;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) out.push_back(names[i]);
    return out;
}

// ---- class names and modules -------------------------------------------------------

TEST(ControlClassNamesTest, EachControlNamesItsChainFromCItem) {
    CItemButton button;
    CItemTextBox textBox;
    CItemCheckBox checkBox;
    CItemCheckBox::CText text;
    // One control with its own name and its chain of class names, base class first. The last name
    // of the chain must be the control's own.
    struct Case {
        const CItem* item;
        CString name;
        std::vector<CString> chain;
    };
    const Case cases[] = {
        {&button, CItemButton::GetClassNameW(), {L"CItem", L"CItemButton"}},
        {&textBox, CItemTextBox::GetClassNameW(), {L"CItem", L"CItemTextBox"}},
        {&checkBox, CItemCheckBox::GetClassNameW(), {L"CItem", L"CItemCheckBox"}},
        {&text, CItemCheckBox::CText::GetClassNameW(), {L"CItem", L"CItemTextBox", L"CItemCheckBox::CText"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.name.GetString()));
        EXPECT_EQ(c.name, c.chain.back());
        EXPECT_EQ(Names(*c.item), c.chain);
        for (const CString& name : c.chain) EXPECT_TRUE(c.item->ExistClassName(name));
        EXPECT_FALSE(c.item->ExistClassName(L"citem")) << "case-sensitive";
        EXPECT_FALSE(c.item->ExistClassName(L"CItemListBox"));
    }
}

TEST(ControlModulesTest, TheButtonAndTheTextBoxCarryTheirModuleFromConstruction) {
    CItemButton button;
    ASSERT_NE(CItemButton::GetpCIIButton(&button), nullptr);
    EXPECT_EQ(CItemButton::GetpCIIButton(&button), CIIButton::GetModule(&button));
    // A null item is allowed and gives a null module.
    EXPECT_EQ(CItemButton::GetpCIIButton(nullptr), nullptr);
    EXPECT_TRUE(button.IsButtonDownMouseCapture());

    CItemTextBox textBox;
    ASSERT_NE(CIITextBox::GetModule(&textBox), nullptr);
    textBox.SetText(L"label");
    EXPECT_EQ(textBox.GetText(), CString(L"label"));
    EXPECT_EQ(CIITextBox::GetModule(&textBox)->GetText(), CString(L"label"));
    // The text is kept in the module, not in the control. Once the module is taken off, SetText
    // has nowhere to store it and GetText returns an empty string.
    textBox.DeleteHookModule(CIITextBox::GetModuleName());
    textBox.SetText(L"nowhere");
    EXPECT_EQ(textBox.GetText(), CString()) << "without its module the text box keeps no text";

    CItemCheckBox checkBox;
    CTypedPtrArray<CPtrArray, CItemHookModule*> modules;
    checkBox.GetHookModuleAll(&modules);
    EXPECT_EQ(modules.GetSize(), 0) << "the check box has no modules of its own";
    EXPECT_EQ(checkBox.GetCheckButton(), nullptr) << "no children before creation";
    EXPECT_EQ(checkBox.GetItemTextBox(), nullptr);
}

// ---- fixture --------------------------------------------------------------------------

// A check box that records its own check events into the log.
class CRecordingCheckBox : public CItemCheckBox {
public:
    explicit CRecordingCheckBox(CEventLog* log, std::string tag = "box")
        : m_log(log), m_tag(std::move(tag)) {}
    void OnCheckBoxClick() override {
        // Logged before the base class handles the click, with the state at that moment. A click
        // that turns the box on therefore logs "OnCheckBoxClick:off" followed by
        // "OnChangeCheck:on".
        m_log->push_back(m_tag + ":OnCheckBoxClick:" + (GetCheck() ? "on" : "off"));
        CItemCheckBox::OnCheckBoxClick();
        // Works on a copy of the function, because the action may delete this check box and
        // m_onClick with it. For the same reason nothing here touches a member after the call.
        if (const auto action = m_onClick) action();
    }
    void OnChangeCheck() override {
        m_log->push_back(m_tag + ":OnChangeCheck:" + (GetCheck() ? "on" : "off"));
        CItemCheckBox::OnChangeCheck();
    }
    // When this returns false a click is still reported through OnCheckBoxClick, but the check
    // does not change and OnChangeCheck is not called.
    bool IsCheckSetOnClick() const override { return m_setOnClick; }

    CEventLog* m_log;
    std::string m_tag;
    bool m_setOnClick = true;
    std::function<void()> m_onClick;
};

class ControlTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        // The window has to be shown and large enough for the positions used below, since the
        // clicks are aimed at points on the screen.
        m_wnd.SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOZORDER | SWP_SHOWWINDOW);
        harness.PumpUntilIdle();
    }
    POINT At(int x, int y) const { return harness.ScreenPoint(m_wnd.GetSafeHwnd(), x, y); }
    // Lets the double-click time pass, so that the next press is a press.
    void Settle() {
        // This corner lies outside the controls of these tests, which end at x = 210, and outside
        // the radio panel, which ends at 300 by 200. The pointer thus leaves whatever it was over.
        harness.MoveTo(At(390, 290));
        harness.Advance(1000);
    }
    void Click(int x, int y) {
        Settle();
        harness.Click(Button::Left, At(x, y));
    }

    CEventLog log;
};

TEST_F(ControlTest, AButtonControlClicks) {
    class CClickButton : public CItemButton {
    public:
        void OnClick(UINT, CPoint) override { ++m_clicks; }
        int m_clicks = 0;
    } button;
    ASSERT_TRUE(button.Create(&m_base));
    button.SetRect(CRect(10, 10, 60, 30));
    harness.Click(Button::Left, At(20, 20));
    EXPECT_EQ(button.m_clicks, 1);
    Settle();
    // Pressed inside the button and released outside it, which must not count as a click. Settle
    // comes before it so that the press is not taken for the second half of a double click.
    harness.Press(Button::Left, At(20, 20));
    harness.Release(Button::Left, At(200, 200));
    EXPECT_EQ(button.m_clicks, 1) << "released away from the button";
}

// The check box at (10,10)-(210,40) of the window: its button at (12,16)-(30,34),
// its text from x = 35.
class CheckBoxTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        ASSERT_TRUE(box.Create(&m_base));
        box.SetRect(CRect(10, 10, 210, 40));
        harness.PumpUntilIdle();
        // Drops whatever creation and layout may have logged, so that a test sees only its own
        // events.
        log.clear();
    }
    // Window point (20,25) is (10,15) inside the check box, within the button's (2,6)-(20,24). The
    // text click at (100,25) is (90,15), well to the right of the text's left edge at 25.
    void ClickButton() { Click(20, 25); }
    void ClickText() { Click(100, 25); }

    // The log belongs to the base fixture, so it is built before this box and destroyed after it.
    // The pointer stays valid for the box's whole life.
    CRecordingCheckBox box{&log};
};

TEST_F(CheckBoxTest, CreationMakesTheTwoChildren) {
    ASSERT_NE(box.GetCheckButton(), nullptr);
    ASSERT_NE(box.GetItemTextBox(), nullptr);
    // The order matters here: the button is the first child and the text the second.
    EXPECT_EQ(ChildrenOf(box), (std::vector<CItem*>{box.GetCheckButton(), box.GetItemTextBox()}));
    EXPECT_NE(CItemCheckBox::CIICheckButton::GetModule(box.GetCheckButton()), nullptr);
    EXPECT_TRUE(box.GetItemTextBox()->ExistClassName(L"CItemCheckBox::CText"));
    EXPECT_EQ(box.GetItemTextBox()->GetTextDrawFormat(), 0x124u);
}

TEST_F(CheckBoxTest, TheChildrenFollowTheHeightAndWidth) {
    struct Case {
        CSize size;
        CRect button;
        CRect text;
    };
    // The button stays 18 by 18 at x = 2 and is centred by (height - 18) / 2, cut to a whole
    // number: 30 gives 6, 31 also gives 6, 10 gives -4 and 0 gives -9. It may thus stick out of a
    // low check box. The text starts at 25 and takes the remaining width and the full height.
    const Case cases[] = {
        {{200, 30}, {2, 6, 20, 24}, {25, 0, 200, 30}},
        {{200, 10}, {2, -4, 20, 14}, {25, 0, 200, 10}},
        {{120, 31}, {2, 6, 20, 24}, {25, 0, 120, 31}},
        {{120, 0}, {2, -9, 20, 9}, {25, 0, 120, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.cx << " by " << c.size.cy);
        box.SetRect(CRect(CPoint(10, 10), c.size));
        EXPECT_EQ(box.GetCheckButton()->GetRect(), c.button);
        EXPECT_EQ(box.GetItemTextBox()->GetRect(), c.text);
        CRect area;
        EXPECT_TRUE(box.GetCheckButtonArea(area));
        EXPECT_EQ(area, c.button);
        EXPECT_TRUE(box.GetTextBoxArea(area));
        EXPECT_EQ(area, c.text);
    }
}

TEST_F(CheckBoxTest, ClickingEitherChildTogglesTheCheck) {
    struct Case {
        const char* name;
        std::function<void()> click;
    };
    const Case cases[] = {
        {"the button", [this] { ClickButton(); }},
        {"the text", [this] { ClickText(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        c.click();
        EXPECT_TRUE(box.GetCheck());
        c.click();
        EXPECT_FALSE(box.GetCheck());
        // Two clicks per child, on and off again. Each one logs the click with the old state first
        // and the change with the new state after it.
        EXPECT_EQ(log, (CEventLog{"box:OnCheckBoxClick:off", "box:OnChangeCheck:on", "box:OnCheckBoxClick:on",
                                  "box:OnChangeCheck:off"}));
    }
}

TEST_F(CheckBoxTest, EachClickOfAQuickPairToggles) {
    const struct {
        const char* name;
        int x;
    } cases[] = {{"the button", 20}, {"the text", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settle();
        harness.Click(Button::Left, At(c.x, 25));
        EXPECT_TRUE(box.GetCheck());
        // No Settle between the two clicks, so this one arrives within the double-click time. It
        // still has to toggle, otherwise fast clicking would lose every second change.
        harness.Click(Button::Left, At(c.x, 25));  // a double click
        EXPECT_FALSE(box.GetCheck());
    }
}

TEST_F(CheckBoxTest, AClickOnTheCheckBoxItselfToggles) {
    // What Enter and Space on the focused check box do.
    box.OnClick(0, CPoint(0, 0));
    EXPECT_TRUE(box.GetCheck());
    EXPECT_EQ(log, (CEventLog{"box:OnCheckBoxClick:off", "box:OnChangeCheck:on"}));
}

// The stages share one box and carry its state on: the text press turns it on, the button release
// turns it off, and the last press, released elsewhere, leaves it off.
TEST_F(CheckBoxTest, TheTextReactsOnPressTheButtonOnRelease) {
    Settle();
    harness.Press(Button::Left, At(100, 25));
    EXPECT_TRUE(box.GetCheck()) << "the text toggles on press";
    harness.Release(Button::Left, At(100, 25));
    EXPECT_TRUE(box.GetCheck());

    Settle();
    harness.Press(Button::Left, At(20, 25));
    EXPECT_TRUE(box.GetCheck()) << "the button waits for the release";
    harness.Release(Button::Left, At(20, 25));
    EXPECT_FALSE(box.GetCheck());

    Settle();
    harness.Press(Button::Left, At(20, 25));
    harness.Release(Button::Left, At(100, 100));
    EXPECT_FALSE(box.GetCheck()) << "released away from the button: no click";
}

TEST_F(CheckBoxTest, ADerivedClassCanKeepTheStateToItself) {
    box.m_setOnClick = false;
    ClickButton();
    ClickText();
    // Takes the same path as a click without any mouse input. With the two clicks before it that
    // makes three reports, all with the state still off.
    box.SetCheckInquire();
    EXPECT_FALSE(box.GetCheck());
    EXPECT_EQ(log,
              (CEventLog{"box:OnCheckBoxClick:off", "box:OnCheckBoxClick:off", "box:OnCheckBoxClick:off"}));
}

TEST_F(CheckBoxTest, SetCheckChangesNotifiesAndReturnsTheOldState) {
    struct Step {
        bool set;
        bool returned;
        bool changed;
    };
    // The steps run in this order on one box, and each starts from the state the last one left.
    // The fields are the value to set, the old state returned and whether it changed; {true, true,
    // false} sets a box that is already on and must stay quiet.
    const Step steps[] = {
        {false, false, false}, {true, false, true}, {true, true, false}, {false, true, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "SetCheck(" << step.set << ") from " << box.GetCheck());
        log.clear();
        harness.PumpUntilIdle();
        // Pending painting is finished and the recorded areas are emptied first. Any area found
        // afterwards comes from SetCheck, which should ask for a redraw only when the state
        // changes.
        CItemsTestPeer::ClearRenewalRects(m_wnd);
        EXPECT_EQ(box.SetCheck(step.set), step.returned);
        EXPECT_EQ(box.GetCheck(), step.set);
        EXPECT_EQ(Count(log, std::string("box:OnChangeCheck:") + (step.set ? "on" : "off")),
                  step.changed ? 1 : 0);
        EXPECT_EQ(m_wnd.GetRenewalRects().GetSize() > 0, step.changed);
    }
}

TEST_F(CheckBoxTest, AClickHandlerThatDeletesTheCheckBoxEndsTheClick) {
    // On the heap because its own click handler deletes it. It lies at y = 100 to 130, clear of
    // the fixture's box, which ends at 40.
    auto* heapBox = new CRecordingCheckBox(&log, "heap");
    ASSERT_TRUE(heapBox->Create(&m_base));
    heapBox->SetRect(CRect(10, 100, 210, 130));
    heapBox->m_onClick = [heapBox] { delete heapBox; };
    ClickButton();  // the fixture's box, to see that clicks still work
    Click(20, 115);
    Click(100, 115);  // where the deleted box's text was
    EXPECT_EQ(Count(log, "heap:OnCheckBoxClick:off"), 1);
    // The check would be changed after OnCheckBoxClick returns. By then the box is gone, so the
    // click must end without a change event.
    EXPECT_EQ(Count(log, "heap:OnChangeCheck:on"), 0);
}

TEST_F(CheckBoxTest, CreatedAgainItTakesTheSameChildren) {
    CItem* button = box.GetCheckButton();
    CItemTextBox* text = box.GetItemTextBox();
    text->SetText(L"label");
    // Two rounds, since something added at each creation, such as a module or a child, would keep
    // piling up. The pointers taken before the loop must stay valid: Destroy ends the children's
    // created state but does not delete them.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        box.Destroy();
        EXPECT_FALSE(button->IsCreated());
        ASSERT_TRUE(box.Create(&m_base));
        box.SetRect(CRect(10, 10, 210, 40));
        EXPECT_EQ(box.GetCheckButton(), button);
        EXPECT_EQ(box.GetItemTextBox(), text);
        EXPECT_EQ(ChildrenOf(box), (std::vector<CItem*>{button, text}));
        CTypedPtrArray<CPtrArray, CItemHookModule*> modules;
        button->GetHookModuleAll(&modules);
        EXPECT_EQ(modules.GetSize(), 2) << "the button and mark modules are not put on twice";
        EXPECT_EQ(text->GetText(), CString(L"label"));
        EXPECT_EQ(button->GetRect(), CRect(2, 6, 20, 24));
    }
    // After the rounds the box must also still work: the click has to reach the button that was
    // kept.
    ClickButton();
    EXPECT_TRUE(box.GetCheck());
}

TEST_F(CheckBoxTest, DeletingTheCheckBoxDeletesItsChildren) {
    // Runs under LeakSanitizer: the children of a deleted check box, created
    // or destroyed, must not stay behind.
    auto created = std::make_unique<CItemCheckBox>();
    ASSERT_TRUE(created->Create(&m_base));
    created.reset();
    auto destroyed = std::make_unique<CItemCheckBox>();
    ASSERT_TRUE(destroyed->Create(&m_base));
    destroyed->Destroy();
    destroyed.reset();
    // Only the fixture's box is left under the base item, so both deleted boxes have also left
    // their parent's list of children.
    EXPECT_EQ(ChildrenOf(m_base), (std::vector<CItem*>{&box}));
}

// The mark drawn by the check button's module on a black 18 by 18 surface:
// white ink, anti-aliased at its edges.
TEST_F(CheckBoxTest, TheMarkIsAWhiteXWhenChecked) {
    CItem* button = box.GetCheckButton();
    auto* mark = CItemCheckBox::CIICheckButton::GetModule(button);
    // Draws the mark on a fresh black bitmap by calling the module directly, without a window, and
    // counts the pixels that are no longer black. Grey edge pixels count too, so the tests ask
    // only for none or some and not for an exact number.
    auto whitePixels = [&] {
        CRDib dib;
        EXPECT_TRUE(dib.Create(CSize(18, 18), 24));
        for (int y = 0; y < 18; ++y) std::memset(dib.GetpLine(y), 0, dib.GetLineBytes());
        mark->OnDraw(&dib, CRect(0, 0, 18, 18), CRect(0, 0, 18, 18));
        int ink = 0;
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < 18; ++x) {
                const BYTE* p = dib.GetpPixel24(x, y);
                // A 24-bit pixel is three colour bytes, and equal bytes mean a grey level.
                // Coloured ink would show up here.
                EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "grey levels only, at " << x << "," << y;
                if (p[0] != 0) ++ink;
            }
        }
        return ink;
    };
    EXPECT_EQ(whitePixels(), 0) << "unchecked";
    box.SetCheck(true);
    EXPECT_GT(whitePixels(), 0);
    // The box is still checked at this point, so the missing mark is due to this switch alone.
    button->SetDefaultDrawEnable(false);
    EXPECT_EQ(whitePixels(), 0) << "without default drawing the application draws its own mark";
}

// ---- radio buttons ------------------------------------------------------------------

// Three check boxes in one group of the panel, one below the other at
// y = 10, 50 and 90 of the window.
class RadioTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        ASSERT_TRUE(panel.Create(&m_base));
        panel.SetRect(CRect(0, 0, 300, 200));
        // The manager sits on the panel and each check box gets an element module that points to
        // it. This link is what turns separate check boxes into radio buttons.
        manager = CIIGroupManager::CreateModule(&panel);
        int y = 10;
        for (auto& box : boxes) {
            ASSERT_TRUE(box->Create(&panel));
            box->SetRect(CRect(10, y, 210, y + 30));
            CIIGroupElement::CreateModule(box.get())->SetGroupManager(manager);
            y += 40;
        }
        harness.PumpUntilIdle();
        log.clear();
    }
    void TearDown() override {
        // The boxes go first, while the panel and the group manager on it still exist.
        for (auto& box : boxes) box.reset();
        ControlTest::TearDown();
    }
    // The boxes are 40 apart, so index 2 gives y = 25 + 80 = 105, inside the third box at 90 to
    // 120.
    void ClickButtonOf(int index) { Click(20, 25 + 40 * index); }
    void ClickTextOf(int index) { Click(100, 25 + 40 * index); }
    std::vector<bool> Checks() const {
        std::vector<bool> checks;
        for (const auto& box : boxes) checks.push_back(box->GetCheck());
        return checks;
    }
    // The group's own view of the state. Tests compare it with Checks, because a check and a
    // selection that differ would mean the two have come apart.
    std::vector<bool> Selections() const {
        std::vector<bool> selected;
        for (const auto& box : boxes) selected.push_back(CIIGroupElement::GetModule(box.get())->IsSelected());
        return selected;
    }

    CItem panel;
    CIIGroupManager* manager = nullptr;
    std::unique_ptr<CRecordingCheckBox> boxes[3] = {std::make_unique<CRecordingCheckBox>(&log, "a"),
                                                    std::make_unique<CRecordingCheckBox>(&log, "b"),
                                                    std::make_unique<CRecordingCheckBox>(&log, "c")};
};

TEST_F(RadioTest, TheCheckFollowsTheSelectionOfTheGroup) {
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<bool> checks;
    };
    // The steps follow on from each other. Clicking b a second time leaves it on, unlike a plain
    // check box. The last click at (11,25) is x = 1 inside the first box, left of the button that
    // starts at 2, so it lands on the check box itself.
    const Step steps[] = {
        {"click a's button", [this] { ClickButtonOf(0); }, {true, false, false}},
        {"click b's text", [this] { ClickTextOf(1); }, {false, true, false}},
        {"click b's button again", [this] { ClickButtonOf(1); }, {false, true, false}},
        {"select c through the group",
         [this] { CIIGroupElement::GetModule(boxes[2].get())->SetSelect(true); },
         {false, false, true}},
        {"click the check box beside its children", [this] { Click(11, 25); }, {true, false, false}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(Checks(), step.checks);
        EXPECT_EQ(Selections(), step.checks);
    }
}

TEST_F(RadioTest, ASelectedRadioCannotBeUncheckedDirectly) {
    CRecordingCheckBox& a = *boxes[0];
    // SetCheck returns the state before the call, so false here means that the box was off and not
    // that the call failed.
    EXPECT_FALSE(a.SetCheck(true));
    EXPECT_EQ(Selections(), (std::vector<bool>{true, false, false})) << "SetCheck(true) selects";
    EXPECT_EQ(Count(log, "a:OnChangeCheck:on"), 1) << "the selection's own notification finds it checked";
    log.clear();
    // Returns true for the old state, and the box stays on without an event. A group member loses
    // its check when another one is selected, as the next call shows.
    EXPECT_TRUE(a.SetCheck(false));
    EXPECT_TRUE(a.GetCheck());
    EXPECT_TRUE(log.empty());

    EXPECT_FALSE(boxes[1]->SetCheck(true));
    EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false}));
    // The old selection is cleared before the new one is reported, so a's event comes ahead of
    // b's.
    EXPECT_EQ(log, (CEventLog{"a:OnChangeCheck:off", "b:OnChangeCheck:on"}));
}

TEST_F(RadioTest, UncheckingAnUnselectedRadioOnlyClearsIt) {
    CRecordingCheckBox& c = *boxes[2];
    CIIGroupElement::GetModule(boxes[0].get())->SetSelect(true);
    // The box was neither checked nor selected, so the old state is false. The call must not
    // disturb the selection held by the first box.
    EXPECT_FALSE(c.SetCheck(false));
    EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false}));
}

}  // namespace

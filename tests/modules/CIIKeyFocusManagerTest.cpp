// The key focus pair: a group whose cursor is the keyboard focus, moved by
// the keys of the manager's key mode.
#include "modules/CIIButton.h"
#include "modules/CIIGroupElement.h"
#include "modules/CIIKeyFocusElement.h"
#include "modules/CIIKeyFocusManager.h"
#include "modules/CIITabOrder.h"
#include "support/FocusTestSupport.h"

namespace {

// Notes whether an item used each key.
class CUsedKeyHook : public CItemsWnd::CItemEventHook {
public:
    void OnAfterKeyDown(UINT, UINT, UINT, bool processed) override { m_used.push_back(processed); }
    std::vector<bool> m_used;
};

// A group "group" of four elements "e0" to "e3" that take the focus.
class KeyFocusTest : public FocusWindowTest {
protected:
    // The manager is created on the group before the loop, because each element is handed to it by
    // SetGroupManager. GetModule finds a group element right after the key focus element is
    // constructed, since that one brings it along. Elements are stacked 20 high, so element 2
    // covers y 40 to 60.
    void SetUp() override {
        FocusWindowTest::SetUp();
        CFocusTestItem& group = Add(m_base, "group", CRect(0, 0, 200, 200));
        m_manager = CIIKeyFocusManager::CreateModule(&group);
        for (int i = 0; i < 4; ++i) {
            CFocusTestItem& element = Add(group, "e" + std::to_string(i), CRect(0, 20 * i, 100, 20 * i + 20));
            element.SetFocusRight(true);
            new CIIKeyFocusElement(&element);
            CIIGroupElement::GetModule(&element)->SetGroupManager(m_manager);
            m_elements.push_back(&element);
        }
        m_hook.Regist(&m_wnd);
    }

    // Gives -1 when the manager has no cursor element, so a lost cursor shows up as a failed
    // comparison instead of a null access.
    int CursorIndex() const {
        const CIIGroupElement* cursor = m_manager->GetCursorElement();
        return cursor ? cursor->GetElementIndex() : -1;
    }
    // The element's index when it has the focus, else -1.
    int FocusIndex() const {
        for (size_t i = 0; i < m_elements.size(); ++i)
            if (m_wnd.GetFocusItem() == m_elements[i]) return static_cast<int>(i);
        return -1;
    }
    // The emptiness check comes first because back() on an empty vector is undefined. Before the
    // first key the answer is false.
    bool LastKeyUsed() const { return !m_hook.m_used.empty() && m_hook.m_used.back(); }

    CIIKeyFocusManager* m_manager = nullptr;
    std::vector<CFocusTestItem*> m_elements;
    CUsedKeyHook m_hook;
};

// Runs the 16 modes from 0 to 15 against each key. The mode is a sum of bits: mode 5 is 1 + 4, so
// it takes Tab, Shift+Tab, Left and Right and leaves Up, Down, Home and End alone. Enter has bit
// 0, which no mode can match, so it must stay unused throughout.
TEST_F(KeyFocusTest, EachBitOfTheKeyModeTakesItsKeys) {
    const struct {
        const char* name;
        CFocusKey key;
        int bit;  // the key mode bit that takes the key
        int to;   // where the cursor goes from element 1
    } keys[] = {
        {"Tab", kTab, 1, 2},     {"Shift+Tab", kShiftTab, 1, 0}, {"Up", kUp, 2, 0},     {"Down", kDown, 2, 2},
        {"Left", kLeft, 4, 0},   {"Right", kRight, 4, 2},        {"Home", kHome, 8, 0}, {"End", kEnd, 8, 3},
        {"Enter", kEnter, 0, 1},
    };
    // Checked before the loop, which overwrites the starting mode.
    EXPECT_EQ(m_manager->GetKeyMode(), 1) << "Tab only at first";
    for (int mode = 0; mode < 16; ++mode) {
        m_manager->SetKeyMode(mode);
        for (const auto& k : keys) {
            SCOPED_TRACE(std::string(k.name) + " in key mode " + std::to_string(mode));
            // Puts focus and cursor back on element 1 for each key, since a used key has moved
            // them. Element 1 has a neighbour on both sides and is neither end, so each of the
            // moves gives a visible change.
            m_elements[1]->SetFocus();
            ASSERT_EQ(CursorIndex(), 1) << "the focus takes the cursor along";
            Press(k.key);
            const bool used = (mode & k.bit) != 0;
            EXPECT_EQ(LastKeyUsed(), used);
            EXPECT_EQ(CursorIndex(), used ? k.to : 1);
            // Both helpers answer -1 when nothing is set, so this comparison alone would pass with
            // neither focus nor cursor. The check of the cursor index just before rules that out.
            EXPECT_EQ(FocusIndex(), CursorIndex()) << "the focus follows the cursor";
        }
    }
}

// At the last element Tab goes from 3 to 0 while Down and Right stay on 3. At the first, Shift+Tab
// goes from 0 to 3 while Up and Left stay on 0. The outcome depends on the key alone, so the same
// table serves both round select settings.
TEST_F(KeyFocusTest, TabWrapsAndTheOtherKeysStopAtTheEndsWhateverTheRoundSelectSetting) {
    const struct {
        CFocusKey key;
        int from, to;
    } cases[] = {
        {kTab, 3, 0}, {kShiftTab, 0, 3}, {kDown, 3, 3}, {kUp, 0, 0}, {kRight, 3, 3}, {kLeft, 0, 0},
    };
    // 15 is 1 + 2 + 4 + 8, so the four key groups are on.
    m_manager->SetKeyMode(15);
    for (bool round : {false, true}) {
        m_manager->SetRoundSelect(round);
        for (const auto& c : cases) {
            SCOPED_TRACE("key " + std::to_string(c.key.vk) + (c.key.shift ? "+shift" : "") + " from " +
                         std::to_string(c.from) + (round ? " with" : " without") + " round select");
            m_elements[c.from]->SetFocus();
            Press(c.key);
            EXPECT_EQ(CursorIndex(), c.to);
            EXPECT_EQ(FocusIndex(), c.to);
            // Read back after each key, so a key that switched the setting for its own move and
            // did not put it back would fail here.
            EXPECT_EQ(m_manager->IsRoundSelect(), round) << "the manager's setting is left alone";
        }
    }
}

// Shows that the wrapping of Tab leaves nothing behind in the manager: a later refresh that asks
// for no round select behaves as if no Tab had been pressed.
TEST_F(KeyFocusTest, ATabLeavesTheCursorRefreshAsTheApplicationSetIt) {
    m_elements[1]->SetFocus();
    Press(kTab);
    ASSERT_EQ(CursorIndex(), 2);
    m_manager->RefreshCursor(false);
    EXPECT_EQ(CursorIndex(), 2) << "a refresh without round select keeps the cursor";
}

TEST_F(KeyFocusTest, KeysPassOverElementsThatCannotTakeTheCursor) {
    const struct {
        const char* name;
        // Receives only elements 0 and 2. The cases start and end on elements 1 and 3, which
        // therefore stay able to take the cursor.
        std::function<void(CItem& e0, CItem& e2)> spoil;
        CFocusKey key;
        int from, to;
    } cases[] = {
        {"a disabled element", [](CItem&, CItem& e2) { e2.SetEnable(false); }, kTab, 1, 3},
        {"a hidden element", [](CItem&, CItem& e2) { e2.SetVisible(false); }, kTab, 1, 3},
        {"wrapping past a disabled first", [](CItem& e0, CItem&) { e0.SetEnable(false); }, kTab, 3, 1},
        {"Home past a disabled first", [](CItem& e0, CItem&) { e0.SetEnable(false); }, kHome, 3, 1},
    };
    // The Home case needs bit 8; the Tab cases would work with the starting mode.
    m_manager->SetKeyMode(15);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For the wrapping case, Tab from 3 comes to 0, finds it disabled and goes on to 1. Home
        // from 3 likewise looks for the first element that can take the cursor, not for index 0.
        c.spoil(*m_elements[0], *m_elements[2]);
        m_elements[c.from]->SetFocus();
        Press(c.key);
        EXPECT_EQ(FocusIndex(), c.to);
        // The cases share the fixture's elements, so both flags are restored on all four before
        // the next case spoils one.
        for (CItem* element : m_elements) {
            element->SetEnable(true);
            element->SetVisible(true);
        }
    }
}

TEST_F(KeyFocusTest, TheFocusAndTheCursorFollowEachOther) {
    m_elements[2]->SetFocus();
    EXPECT_EQ(CursorIndex(), 2);
    // The opposite direction: here the cursor is moved through the group element, and the focus
    // has to follow.
    CIIGroupElement::GetModule(m_elements[3])->SetCursor();
    EXPECT_EQ(FocusIndex(), 3);
    // The manager is still in its starting key mode, which takes Tab, so this wraps from element 3
    // to element 0.
    Press(kTab);
    EXPECT_EQ(FocusIndex(), 0);
    EXPECT_TRUE(CIIGroupElement::GetModule(m_elements[0])->IsSelected())
        << "the key selects the element alone";
    EXPECT_FALSE(CIIGroupElement::GetModule(m_elements[3])->IsSelected());
}

TEST_F(KeyFocusTest, AClickOnAnElementTakesTheFocusAndTheCursorThere) {
    // The Down key after the click needs bit 2, which is off at first.
    m_manager->SetKeyMode(2);
    // The point (10, 50) falls in element 2, which spans y 40 to 60.
    harness.Click(winapi::harness::HeadlessHarness::Button::Left,
                  winapi::harness::HeadlessHarness::ScreenPoint(m_wnd.GetSafeHwnd(), 10, 50));
    EXPECT_EQ(FocusIndex(), 2);
    EXPECT_EQ(CursorIndex(), 2);
    Press(kDown);
    EXPECT_EQ(FocusIndex(), 3);
}

TEST_F(KeyFocusTest, KeysTheManagerLeavesGoOnToTheTabOrder) {
    CFocusTestItem& next = Add(m_base, "next", CRect(300, 10, 340, 30));
    // This is the only tab stop with a number in the window; the group's elements get none.
    CIITabOrder::CreateModule(&next)->SetTabOrder(1);
    // With only bit 2 set the manager uses Up and Down and leaves Tab unused. An unused key is
    // what the tab order picks up, so the two can work in one window without moving the focus
    // twice.
    m_manager->SetKeyMode(2);
    m_elements[0]->SetFocus();
    Press(kDown);
    EXPECT_EQ(FocusIndex(), 1) << "the manager used the arrow; the tab order left it alone";
    Press(kTab);
    EXPECT_EQ(FocusName(), "next");
}

TEST_F(KeyFocusTest, TheElementBringsItsGroupElementAndTheManagerItsSettings) {
    CFocusTestItem& loose = Add(m_base, "loose", CRect(300, 50, 340, 70));
    loose.SetFocusRight(true);
    // No group element or button is created by hand here, so the two lookups that follow show what
    // the constructor brings along.
    new CIIKeyFocusElement(&loose);
    ASSERT_NE(CIIGroupElement::GetModule(&loose), nullptr);
    EXPECT_NE(CIIButton::GetModule(&loose), nullptr) << "the group element's button, for clicks";
    loose.SetFocus();  // an element without a manager only takes the focus
    EXPECT_EQ(FocusName(), "loose");

    EXPECT_FALSE(m_manager->IsParentControl());
    m_manager->SetParentControl(true);
    EXPECT_TRUE(m_manager->IsParentControl());
    // The fixture sets no select mode, so single selection comes with the manager.
    EXPECT_EQ(m_manager->GetSelectMode(), CIIGroupManager::SELECTMODE_SINGLE);
}

}  // namespace

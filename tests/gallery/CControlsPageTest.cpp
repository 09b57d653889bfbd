// The gallery's controls page as a user meets it: the page is built in a
// shown window and driven with injected mouse and keys on the virtual
// clock; its controls are found by what they show, as the user finds them.
#include "pages/CControlsPage.h"

#include "GalleryItems.h"
#include "support/GalleryPageTestSupport.h"

#include "controls/CItemButton.h"
#include "controls/CItemCheckBox.h"
#include "controls/CItemTextBox.h"
#include "host/CItemsWnd.h"
#include "modules/CIIGroupElement.h"
#include "modules/CIIGroupManager.h"

#include <HeadlessHarnessGTest.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// Longer than the double-click time: a second click on the same spot is a
// click again, not a double click.
constexpr DWORD kBetweenClicksMs = 600;

// Keeps the low byte of each character so that texts compare and print as std::string. That is
// exact for the plain ASCII captions these tests look for; a character beyond one byte would lose
// its upper part.
std::string Narrow(const CString& text) {
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text[i]);
    return out;
}

// The first item below `root` (depth first) for which `match` holds.
CItem* FindItem(const CItem& root, const std::function<bool(const CItem&)>& match) {
    // Each child is tested before its own descendants, so an outer item wins over the parts inside
    // it. `root` itself is not tested, and null comes back when nothing below it matches.
    for (INT_PTR i = 0; i < root.GetChildItems().GetSize(); ++i) {
        CItem* child = root.GetChildItems()[i];
        if (match(*child)) return child;
        if (CItem* found = FindItem(*child, match)) return found;
    }
    return nullptr;
}

// What an item shows the user: a button's title, a check box's label, or
// "tiles" for the group of tiles.
std::string ShownName(const CItem* item) {
    // Null has a name of its own, so FocusName() can report that nothing has the focus and a
    // failed comparison still prints something readable.
    if (!item) return "none";
    if (const auto* button = dynamic_cast<const CItemButton*>(item))
        return Narrow(CItemButton::GetpCIIButton(button)->GetButtonTitle());
    if (const auto* box = dynamic_cast<const CItemCheckBox*>(item))
        return Narrow(const_cast<CItemCheckBox*>(box)->GetItemTextBox()->GetText());
    if (CIIGroupManager::GetModule(item)) return "tiles";
    // Other items, plain text boxes among them, share this name. No test looks it up, so a search
    // by caption passes over them.
    return "unnamed";
}

// Adds lookup by caption and input helpers to the page fixture. Items are searched for anew on
// each call, so a helper sees the page as it is at that moment.
class ControlsPageTest : public GalleryPageTest<CControlsPage> {
protected:
    CItem& Named(const std::string& name) {
        // The first match in tree order is taken, so a caption has to be unique on the page for
        // the lookup to mean one particular control.
        CItem* item = FindItem(m_area, [&](const CItem& i) { return ShownName(&i) == name; });
        // A missing name is recorded as a failure but does not stop the test. The page area stands
        // in because a reference must be returned, and the reference casts in the callers below
        // throw std::bad_cast if it is not the type they want.
        EXPECT_NE(item, nullptr) << name;
        return item ? *item : m_area;
    }
    CItemButton& ButtonNamed(const std::string& name) { return dynamic_cast<CItemButton&>(Named(name)); }
    CItemCheckBox& CheckBoxNamed(const std::string& name) {
        return dynamic_cast<CItemCheckBox&>(Named(name));
    }
    CItemTextBox& Counts() {
        // Check box labels are text boxes too, so one whose parent is a check box is skipped. What
        // remains first in tree order is the box with the click and repeat counts.
        CItem* item = FindItem(m_area, [](const CItem& i) {
            return dynamic_cast<const CItemTextBox*>(&i) &&
                   !dynamic_cast<const CItemCheckBox*>(i.GetParentItem());
        });
        EXPECT_NE(item, nullptr);
        return dynamic_cast<CItemTextBox&>(item ? *item : m_area);
    }
    CIIGroupManager& Tiles() { return *CIIGroupManager::GetModule(&Named("tiles")); }
    // Tests number tiles from 1 while the group counts its elements from 0: Tile(9) is element 8.
    // SelectedTiles() adds the 1 back, so both speak of the same numbers.
    CItem& Tile(int number) { return *Tiles().GetGroupElement(number - 1); }

    std::set<int> SelectedTiles() {
        std::set<int> numbers;
        for (int i = 0; i < Tiles().GetElementCount(); ++i)
            if (Tiles().GetIIGroupElement(i)->IsSelected()) numbers.insert(i + 1);
        return numbers;
    }
    std::string FocusName() const { return ShownName(m_wnd.GetFocusItem()); }

    // Takes the item's rectangle in window coordinates at the time of the call and turns its
    // centre into the screen point that the harness expects for the mouse.
    POINT CentreOf(const CItem& item) const {
        const CPoint centre = item.GetRectWindowScale().CenterPoint();
        return harness.ScreenPoint(m_wnd.GetSafeHwnd(), centre.x, centre.y);
    }
    // A modifier of 0 means none. Otherwise the key goes down before the click and up after it, so
    // it is held for this one click and does not leak into the next step.
    void Click(const CItem& item, UINT modifier = 0) {
        if (modifier) harness.KeyDown(modifier);
        harness.Click(Button::Left, CentreOf(item));
        if (modifier) harness.KeyUp(modifier);
        harness.Advance(kBetweenClicksMs);
    }
    // Unlike Click(), this does not advance the virtual clock; keys sent one after another arrive
    // at the same virtual time.
    void Key(UINT vk, UINT modifier = 0) {
        if (modifier) harness.KeyDown(modifier);
        harness.Key(vk);
        if (modifier) harness.KeyUp(modifier);
    }
    // Returns one name per key, read right after that key, so a wrong stop in the middle of a
    // sequence shows up at its own position. The modifier is pressed and released again for each
    // key.
    std::vector<std::string> FocusAfterEach(const std::vector<UINT>& keys, UINT modifier = 0) {
        std::vector<std::string> seen;
        for (UINT vk : keys) {
            Key(vk, modifier);
            seen.push_back(FocusName());
        }
        return seen;
    }
};

// ---- buttons and the text box ------------------------------------------------------

TEST_F(ControlsPageTest, ClicksAreCountedAndResetClearsTheCounts) {
    EXPECT_EQ(Narrow(Counts().GetText()), "0 clicks, 0 repeats");
    Click(ButtonNamed("Click me"));
    // The wording follows the number: exactly one is "1 click", while zero and two take the
    // plural.
    EXPECT_EQ(Narrow(Counts().GetText()), "1 click, 0 repeats");
    Click(ButtonNamed("Click me"));
    EXPECT_EQ(Narrow(Counts().GetText()), "2 clicks, 0 repeats");
    Click(ButtonNamed("Reset"));
    // Both numbers are back at zero, so the click on Reset is not counted itself.
    EXPECT_EQ(Narrow(Counts().GetText()), "0 clicks, 0 repeats");
}

TEST_F(ControlsPageTest, AHeldButtonRepeatsIntoTheTextBoxAndItsReleaseIsNoClick) {
    const CItemButton& repeat = ButtonNamed("Hold to repeat");
    // Press without Release keeps the button down while the clock is advanced, which is what lets
    // the repeats build up.
    harness.Press(Button::Left, CentreOf(repeat));
    harness.Advance(499);
    EXPECT_EQ(Narrow(Counts().GetText()), "0 clicks, 0 repeats") << "nothing before the begin time";
    // 499 + 276 = 775 ms held. The repeats at 500, 550, 600, 650, 700 and 750 make six, and the
    // next would come at 800, so the total does not hang on a boundary.
    harness.Advance(276);  // repeats at 500, 550, ..., 750 ms
    EXPECT_EQ(Narrow(Counts().GetText()), "0 clicks, 6 repeats");
    harness.Release(Button::Left, CentreOf(repeat));
    // Were the button still repeating every 50 ms, this wait would add ten more, from 800 to 1250
    // ms.
    harness.Advance(500);
    EXPECT_EQ(Narrow(Counts().GetText()), "0 clicks, 6 repeats") << "no repeat after the release";
}

// ---- check boxes and radio buttons --------------------------------------------------

TEST_F(ControlsPageTest, CheckBoxesStyleTheTextBoxWhetherTheBoxOrTheLabelIsClicked) {
    CItemCheckBox& bold = CheckBoxNamed("Bold");
    CItemCheckBox& italic = CheckBoxNamed("Italic");
    CItemCheckBox& underline = CheckBoxNamed("Underline");
    // Bold and Underline are clicked on the box and Italic on its label, so one pass covers both
    // targets.
    Click(*bold.GetCheckButton());
    Click(*italic.GetItemTextBox());
    Click(*underline.GetCheckButton());
    EXPECT_TRUE(bold.GetCheck() && italic.GetCheck() && underline.GetCheck());
    EXPECT_EQ(Counts().GetFontInfo().GetLogfont().lfWeight, FW_BOLD);
    EXPECT_TRUE(Counts().GetFontInfo().GetLogfont().lfItalic);
    EXPECT_TRUE(Counts().GetFontInfo().GetLogfont().lfUnderline);

    // The same clicks again switch Bold and Italic off. Underline is left alone, and the checks
    // below show that it keeps its style while the other two go.
    Click(*bold.GetCheckButton());
    Click(*italic.GetItemTextBox());
    EXPECT_FALSE(bold.GetCheck() || italic.GetCheck());
    EXPECT_EQ(Counts().GetFontInfo().GetLogfont().lfWeight, FW_NORMAL);
    EXPECT_FALSE(Counts().GetFontInfo().GetLogfont().lfItalic);
    EXPECT_TRUE(Counts().GetFontInfo().GetLogfont().lfUnderline);
}

TEST_F(ControlsPageTest, RadioButtonsCheckOneAtATimeAndAlignTheText) {
    struct Case {
        const char* radio;
        bool onLabel;
        UINT alignment;
    };
    // "Right" comes twice in a row on purpose for the check: clicking a radio button that is
    // already checked must leave it checked, where a check box would switch off.
    const Case cases[] = {{"Centre", false, DT_CENTER},
                          {"Right", true, DT_RIGHT},
                          {"Right", false, DT_RIGHT},
                          {"Left", true, DT_LEFT}};
    EXPECT_TRUE(CheckBoxNamed("Left").GetCheck()) << "checked from the start";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.radio) + (c.onLabel ? " label" : " box"));
        CItemCheckBox& radio = CheckBoxNamed(c.radio);
        // The cast gives both branches of the conditional the common type CItem&; the label and
        // the box are different classes.
        Click(c.onLabel ? static_cast<CItem&>(*radio.GetItemTextBox()) : *radio.GetCheckButton());
        // Looks at all three buttons after each click, so a second one left checked fails as
        // surely as a wrong one.
        for (const char* name : {"Left", "Centre", "Right"})
            EXPECT_EQ(CheckBoxNamed(name).GetCheck(), std::string(name) == c.radio) << name;
        // DT_LEFT is 0, so the mask really tests the centre and right bits, and left alignment
        // means that neither is set.
        EXPECT_EQ(Counts().GetTextDrawFormat() & (DT_LEFT | DT_CENTER | DT_RIGHT), c.alignment);
    }
}

// ---- tiles -------------------------------------------------------------------------

TEST_F(ControlsPageTest, TilesAreSelectedWithTheMouseAndTheArrows) {
    struct Step {
        const char* what;
        std::function<void()> act;
        std::set<int> selected;
    };
    // The steps build on each other, so their order matters. Ctrl-click on 3 deselects it but
    // leaves it the current tile, which is why Left then gives 2. The tiles stand six to a row:
    // Shift-Down goes from 4 to 10 and selects the whole run from 2, and Up goes from 10 back to
    // 4. Down in the last row moves nowhere yet still reduces the selection to 10.
    const Step steps[] = {
        {"click 2", [&] { Click(Tile(2)); }, {2}},
        {"shift-click 4", [&] { Click(Tile(4), VK_SHIFT); }, {2, 3, 4}},
        {"ctrl-click 9", [&] { Click(Tile(9), VK_CONTROL); }, {2, 3, 4, 9}},
        {"ctrl-click 3", [&] { Click(Tile(3), VK_CONTROL); }, {2, 4, 9}},
        {"left from 3", [&] { Key(VK_LEFT); }, {2}},
        {"shift-right twice", [&] { Key(VK_RIGHT, VK_SHIFT), Key(VK_RIGHT, VK_SHIFT); }, {2, 3, 4}},
        {"shift-down", [&] { Key(VK_DOWN, VK_SHIFT); }, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"down in the last row stays", [&] { Key(VK_DOWN); }, {10}},
        {"up a row", [&] { Key(VK_UP); }, {4}},
        {"up in the first row stays", [&] { Key(VK_UP); }, {4}},
        {"end", [&] { Key(VK_END); }, {12}},
        {"ctrl-a", [&] { Key('A', VK_CONTROL); }, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(SelectedTiles(), step.selected) << step.what;
        EXPECT_EQ(FocusName(), "tiles") << step.what;
    }
}

// ---- focus ---------------------------------------------------------------------------

TEST_F(ControlsPageTest, TheWindowsFocusStartsAtTheFirstButtonAndTabVisitsEveryControlOnce) {
    EXPECT_EQ(FocusName(), "Click me");
    // Eight stops make the round: three buttons, three check boxes, one for the whole radio group,
    // and the tiles. The eighth Tab is back at the start; the text box is not a stop.
    EXPECT_EQ(FocusAfterEach({VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB}),
              (std::vector<std::string>{"Hold to repeat", "Reset", "Bold", "Italic", "Underline", "Left",
                                        "tiles", "Click me"}));
    // Backward, the radio group is entered at its last button.
    EXPECT_EQ(FocusAfterEach({VK_TAB, VK_TAB, VK_TAB}, VK_SHIFT),
              (std::vector<std::string>{"tiles", "Right", "Underline"}));
}

TEST_F(ControlsPageTest, ArrowsInTheRadioGroupMoveTheCheckAndTheFocusTogether) {
    // Six Tabs from "Click me" pass two buttons and three check boxes and land on the radio group.
    for (int i = 0; i < 6; ++i) Key(VK_TAB);
    ASSERT_EQ(FocusName(), "Left");
    struct Case {
        UINT vk;
        const char* checked;
    };
    // Down and Right both go forward. The third case presses Down on the last button, where the
    // check stays instead of wrapping round to "Left".
    const Case cases[] = {{VK_DOWN, "Centre"}, {VK_RIGHT, "Right"}, {VK_DOWN, "Right"}, {VK_UP, "Centre"}};
    for (const Case& c : cases) {
        Key(c.vk);
        EXPECT_EQ(FocusName(), c.checked);
        for (const char* name : {"Left", "Centre", "Right"})
            EXPECT_EQ(CheckBoxNamed(name).GetCheck(), std::string(name) == c.checked) << name;
    }
}

TEST_F(ControlsPageTest, SpaceAndEnterClickTheFocusedControl) {
    ASSERT_EQ(FocusName(), "Click me");
    Key(VK_SPACE);
    Key(VK_RETURN);
    // One click came from Space and one from Enter.
    EXPECT_EQ(Narrow(Counts().GetText()), "2 clicks, 0 repeats");
    for (int i = 0; i < 3; ++i) Key(VK_TAB);
    ASSERT_EQ(FocusName(), "Bold");
    // Space toggles, so the second press must undo the first.
    Key(VK_SPACE);
    EXPECT_TRUE(CheckBoxNamed("Bold").GetCheck());
    Key(VK_SPACE);
    EXPECT_FALSE(CheckBoxNamed("Bold").GetCheck());
}

TEST_F(ControlsPageTest, OnlyTheFocusedControlShowsTheFocusRectangle) {
    const CRect button = ButtonNamed("Click me").GetRectWindowScale();
    // Reads the colours along one horizontal line, 3 pixels below the button's top, where the
    // upper side of the focus rectangle runs. The same line is read on every call, so the results
    // compare pixel by pixel.
    const auto row = [&] {
        std::vector<uint32_t> pixels;
        for (int x = button.left; x < button.right; ++x)
            pixels.push_back(harness.SurfacePixel(m_wnd.GetSafeHwnd(), x, button.top + 3));
        return pixels;
    };
    // The page opens with the focus on this button, so the focus has to leave first to get the
    // picture without the rectangle.
    Key(VK_TAB);
    ASSERT_EQ(FocusName(), "Hold to repeat");
    const std::vector<uint32_t> unfocused = row();
    Key(VK_TAB, VK_SHIFT);
    ASSERT_EQ(FocusName(), "Click me");
    const std::vector<uint32_t> focused = row();
    EXPECT_NE(focused, unfocused);
    // The rectangle lies 3 pixels inside the button: the edges are untouched.
    for (int x : {0, 1, 2}) {
        EXPECT_EQ(focused[x], unfocused[x]) << x;
        // The same three columns counted from the right: for x = 0 this is the last pixel of the
        // line.
        EXPECT_EQ(focused[focused.size() - 1 - x], unfocused[unfocused.size() - 1 - x]) << x;
    }
    Key(VK_TAB);
    EXPECT_EQ(row(), unfocused) << "gone once the focus moved on";
}

}  // namespace

// The gallery's forms page as a user meets it: the fields edited in place,
// the combo boxes, and the native edit windows that follow the rows of a
// scroll view and hide with rows that leave it, or with the page.
#include "pages/CFormsPage.h"

#include "controls/CItemComboBox.h"
#include "host/CItemsFloatingWnd.h"
#include "host/CItemsWnd.h"
#include "modules/CIIEditBox.h"
#include "modules/CIITextBox.h"
#include "modules/CIIWindow.h"
#include "modules/CIIWindowResize.h"
#include "platform/CRRect.h"
#include "support/GalleryPageTestSupport.h"
#include "support/ItemTestSupport.h"

#include <functional>
#include <vector>

namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// Appends every match below `root`, parents before children, and goes on searching inside an item
// that matched. The results stand in tree order, which the tests rely on when they pick an entry
// by its index.
void CollectItems(const CItem& root, const std::function<bool(const CItem&)>& match, std::vector<CItem*>& found) {
    for (INT_PTR i = 0; i < root.GetChildItems().GetSize(); ++i) {
        CItem* child = root.GetChildItems()[i];
        if (match(*child)) found.push_back(child);
        CollectItems(*child, match, found);
    }
}

// Adds searches over the page's items and windows to the page fixture. They return pointers into
// the live page, found anew on each call, and own nothing.
class FormsPageTest : public GalleryPageTest<CFormsPage> {
protected:
    std::vector<CItem*> Find(const std::function<bool(const CItem&)>& match) const {
        std::vector<CItem*> found;
        CollectItems(m_area, match, found);
        return found;
    }
    CItem* FieldShowing(const wchar_t* text) const {
        // The item must have both the edit and the text module, so a plain label with the same
        // text is not mistaken for a field. The search goes by the current text: once a field has
        // been edited, its old text no longer finds it.
        const auto found = Find([text](const CItem& item) {
            const CIITextBox* box = CIITextBox::GetModule(&item);
            return CIIEditBox::GetModule(&item) && box && box->GetText() == text;
        });
        return found.empty() ? nullptr : found.front();
    }
    // The items that hold a native window, in the order of their rows.
    std::vector<CIIWindow*> NativeHolders() const {
        std::vector<CIIWindow*> holders;
        for (CItem* item : Find([](const CItem& i) { return CIIWindow::GetModule(&i) != nullptr; }))
            holders.push_back(CIIWindow::GetModule(item));
        return holders;
    }
    // One entry per holder, hidden ones included, so a position in the result stands for the same
    // row before and after scrolling. IsWindowVisible also answers no for a window whose parent is
    // hidden.
    std::vector<bool> NativeShown() const {
        std::vector<bool> shown;
        for (CIIWindow* holder : NativeHolders()) shown.push_back(::IsWindowVisible(holder->GetWindow()) != FALSE);
        return shown;
    }
    std::vector<CItemComboBox*> Combos() const {
        std::vector<CItemComboBox*> combos;
        for (CItem* item : Find([](const CItem& i) { return dynamic_cast<const CItemComboBox*>(&i) != nullptr; }))
            combos.push_back(dynamic_cast<CItemComboBox*>(item));
        return combos;
    }
    // Null when no pressable item has exactly this text.
    CItem* PressableShowing(const wchar_t* text) const {
        const auto found = Find([text](const CItem& item) {
            auto* pressable = dynamic_cast<const CGalleryPressable*>(&item);
            return pressable && pressable->GetText() == text;
        });
        return found.empty() ? nullptr : found.front();
    }
    // The page's own windows that are on screen now.
    std::vector<HWND> ShownOwnWindows() const {
        std::vector<HWND> shown;
        // The page lists its windows whether or not they are shown; the filter keeps their order.
        for (HWND hwnd : m_page.GetOwnWindows())
            if (::IsWindowVisible(hwnd)) shown.push_back(hwnd);
        return shown;
    }
    CItemsFloatingWnd* Floating() const {
        const std::vector<HWND> own = m_page.GetOwnWindows();
        // Counts on the floating window being the first of the page's own windows. If the first
        // handle belongs to another kind of window, the cast gives null, which the tests check
        // before they use the pointer.
        return own.empty() ? nullptr : dynamic_cast<CItemsFloatingWnd*>(CWnd::FromHandle(own.front()));
    }
    CRect WindowRect(HWND hwnd) const {
        CRect rect;
        ::GetWindowRect(hwnd, &rect);
        return rect;
    }
    // Reads the item's place at the time of the call, so the point follows a row that has scrolled
    // or a window that has moved.
    POINT CentreOf(const CItem& item) const {
        const CPoint centre = item.GetRectWindowScale().CenterPoint();
        return harness.ScreenPoint(m_wnd.GetSafeHwnd(), centre.x, centre.y);
    }
};

TEST_F(FormsPageTest, TheNativeWindowsOfTheRowsInViewShowOverTheirRowsAndFollowTheWheel) {
    ASSERT_EQ(NativeHolders().size(), 8u);
    // Three of the eight rows fit into the view at the start.
    EXPECT_EQ(NativeShown(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
    for (CIIWindow* holder : NativeHolders()) {
        if (!::IsWindowVisible(holder->GetWindow())) continue;
        // GetWindowRect answers in screen coordinates. Mapping both corners into the main window
        // makes the rectangle comparable with the item's rectangle there.
        CRect placed;
        ::GetWindowRect(holder->GetWindow(), &placed);
        ::MapWindowPoints(HWND_DESKTOP, m_wnd.GetSafeHwnd(), reinterpret_cast<LPPOINT>(&placed), 2);
        CRect client;
        ::GetClientRect(holder->GetWindow(), &client);
        // Compares the client area rather than the whole window, so a border round the native
        // window does not count towards the width.
        EXPECT_EQ(client.Width(), holder->GetItem()->GetRect().Width()) << "the client area over the item";
        EXPECT_TRUE(placed.PtInRect(holder->GetItem()->GetRectWindowScale().CenterPoint()));
    }
    // The view takes the focus with a click beside the windows; two notches
    // scroll two rows.
    CItem* row = NativeHolders()[0]->GetItem()->GetParentItem();
    const CRect rowRect = row->GetRectWindowScale();
    // Four pixels in from the row's corner is a spot beside the native window, so the click
    // reaches the view itself.
    harness.Click(Button::Left, harness.ScreenPoint(m_wnd.GetSafeHwnd(), rowRect.left + 4, rowRect.top + 4));
    // A negative delta turns the wheel towards the user, which scrolls down.
    harness.Wheel(-WHEEL_DELTA, CentreOf(*row));
    harness.Wheel(-WHEEL_DELTA, CentreOf(*row));
    // The three shown entries have moved from rows 0 to 2 to rows 2 to 4: row 2 stayed in view,
    // two left and two came in.
    EXPECT_EQ(NativeShown(), (std::vector<bool>{false, false, true, true, true, false, false, false}));
}

TEST_F(FormsPageTest, HidingThePageHidesEveryNativeWindowAndShowingItBringsBackTheRowsInView) {
    m_area.SetVisible(false);
    // The parentheses matter: they make eight entries of false, where braces would be read as a
    // list of values.
    EXPECT_EQ(NativeShown(), std::vector<bool>(8, false));
    m_area.SetVisible(true);
    // Rows outside the view stay hidden, so showing the page does not simply show every window.
    EXPECT_EQ(NativeShown(), (std::vector<bool>{true, true, true, false, false, false, false, false}));
}

TEST_F(FormsPageTest, TheAgeTakesAtMostThreeDigitsAfterADoubleClick) {
    // The pointer is kept for the whole test because the text "36" is gone after the edit.
    CItem* age = FieldShowing(L"36");
    ASSERT_NE(age, nullptr);
    harness.Click(Button::Left, CentreOf(*age));
    EXPECT_FALSE(CIIEditBox::GetModule(age)->IsShowEditBox()) << "a single click does not open it";
    // The clock is not advanced between the two clicks, so the second one on the same spot
    // completes a double click.
    harness.Click(Button::Left, CentreOf(*age));
    ASSERT_TRUE(CIIEditBox::GetModule(age)->IsShowEditBox());
    // The x is refused, 4, 2 and 7 are taken, and the 1 would be a fourth digit. The result is
    // 427, with nothing left of the old 36.
    harness.Type(L"4x271");
    harness.Key(VK_RETURN);
    EXPECT_EQ(CIITextBox::GetModule(age)->GetText(), L"427");
}

TEST_F(FormsPageTest, TheEditableComboBoxTakesTypedTextAndTheOtherOnlyItsRows) {
    const auto combos = Find([](const CItem& item) { return dynamic_cast<const CItemComboBox*>(&item) != nullptr; });
    ASSERT_EQ(combos.size(), 2u);
    // The indexes rely on tree order: the colour box comes before the fruit box.
    auto* colour = dynamic_cast<CItemComboBox*>(combos[0]);
    auto* fruit = dynamic_cast<CItemComboBox*>(combos[1]);
    EXPECT_FALSE(colour->IsEditable());
    EXPECT_TRUE(fruit->IsEditable());
    CString selected;
    EXPECT_EQ(colour->GetSelectedString(selected), L"red");
    harness.Click(Button::Left, CentreOf(*fruit->GetTextBox()));
    harness.Type(L"kiwi");
    harness.Key(VK_RETURN);
    EXPECT_EQ(fruit->GetSelectedString(selected), L"kiwi");
    // -1 means that no row is selected: the typed text stands by itself, as "kiwi" is not picked
    // from the list.
    EXPECT_EQ(fruit->GetSelectedIndex(), -1);
}

TEST_F(FormsPageTest, AnOpenListOrTheShownFloatingWindowIsAmongThePagesOwnWindowsOnScreen) {
    const auto combos = Combos();
    ASSERT_EQ(combos.size(), 2u);
    ASSERT_NE(Floating(), nullptr);
    EXPECT_TRUE(ShownOwnWindows().empty()) << "nothing open at first";
    for (CItemComboBox* combo : combos) {
        harness.Click(Button::Left, CentreOf(*combo->GetListButton()));
        ASSERT_TRUE(combo->IsListBoxOpened());
        // Comparing the whole list shows that this popup is open and that nothing else is.
        EXPECT_EQ(ShownOwnWindows(), std::vector<HWND>{combo->GetPopupWnd().GetSafeHwnd()});
        // Closes the list again, so that the next round also starts with no window on screen.
        harness.Key(VK_ESCAPE);
        EXPECT_TRUE(ShownOwnWindows().empty());
    }
    CItem* show = PressableShowing(L"show the floating window");
    ASSERT_NE(show, nullptr);
    harness.Click(Button::Left, CentreOf(*show));
    EXPECT_EQ(ShownOwnWindows(), std::vector<HWND>{Floating()->GetSafeHwnd()});
    // The window is still shown at this point, so only hiding the page can take it away.
    m_area.SetVisible(false);
    EXPECT_TRUE(ShownOwnWindows().empty()) << "the floating window goes with its page";
}

TEST_F(FormsPageTest, TheFloatingWindowMovesByItsStripLosesAndRegainsItAndCloses) {
    CItemsFloatingWnd* floating = Floating();
    ASSERT_NE(floating, nullptr);
    harness.Click(Button::Left, CentreOf(*PressableShowing(L"show the floating window")));
    ASSERT_TRUE(floating->IsWindowVisible());
    EXPECT_TRUE(floating->IsTitleBarVisible());
    const CRect shown = WindowRect(floating->GetSafeHwnd());
    EXPECT_GT(shown.right, WindowRect(m_wnd.GetSafeHwnd()).right) << "a window of its own reaches past the page";

    // The strip's caption drags the window by the pointer's distance.
    const POINT grab{shown.left + 40, shown.top + floating->GetTitleBarHeight() / 2};
    // The drag goes 40 to the left and 30 down from the grab point.
    const POINT to{grab.x - 40, grab.y + 30};
    // Set up before the drag starts: the pointer passes through a point on the way, 20 left and 10
    // down. The window must end by the total distance, so this stop must not add to it.
    harness.ScriptMoveTo(POINT{grab.x - 20, grab.y + 10});
    DragThroughSystemLoop(harness, grab, to);
    CRect moved = shown;
    moved.OffsetRect(-40, 30);
    EXPECT_EQ(WindowRect(floating->GetSafeHwnd()), moved);

    // The button in the main window hides the strip, and brings it back.
    const CRect main = WindowRect(floating->GetpMainItemsWnd()->GetSafeHwnd());
    // Without the strip the main window begins at the floating window's top; with it, it begins
    // one strip height lower.
    const struct {
        bool titleShown;
        int mainTop;
    } toggles[] = {{false, moved.top}, {true, moved.top + floating->GetTitleBarHeight()}};
    for (const auto& toggle : toggles) {
        // Read anew in each round because the last toggle moved the main window, and the button is
        // clicked by its distance from that window's corner.
        const CRect body = WindowRect(floating->GetpMainItemsWnd()->GetSafeHwnd());
        harness.Click(Button::Left, POINT{body.left + 20, body.top + 50});
        EXPECT_EQ(floating->IsTitleBarVisible(), toggle.titleShown);
        EXPECT_EQ(WindowRect(floating->GetpMainItemsWnd()->GetSafeHwnd()).top, toggle.mainTop);
    }
    EXPECT_EQ(WindowRect(floating->GetpMainItemsWnd()->GetSafeHwnd()), main);

    // The strip's close box hides the window.
    harness.Click(Button::Left, POINT{moved.right - 14, moved.top + floating->GetTitleBarHeight() / 2});
    // Closing only hides: the pointer from the start of the test is still used here.
    EXPECT_FALSE(floating->IsWindowVisible());
}

TEST_F(FormsPageTest, TheFramesCaptionMovesTheWindowAndItsBordersAndCornersSizeIt) {
    using R = CRRect;
    struct Case {
        int mode;
        // Each number is added to the side of the same name. For the left border, (30, 0, 0, 0)
        // moves the left side 30 to the right and leaves the right side, so the window gets 30
        // narrower.
        CRect change;  // of the window's rectangle, side by side, for a drag by (30, 10)
    };
    const Case cases[] = {
        {R::SIDE_MOVE, CRect(30, 10, 30, 10)},
        {R::SIDE_RIGHT, CRect(0, 0, 30, 0)},
        {R::SIDE_BOTTOM, CRect(0, 0, 0, 10)},
        {R::SIDE_LEFT, CRect(30, 0, 0, 0)},
        {R::SIDE_LEFT | R::SIDE_BOTTOM, CRect(30, 0, 0, 10)},
        {R::SIDE_RIGHT | R::SIDE_BOTTOM, CRect(0, 0, 30, 10)},
    };
    for (const Case& c : cases) {
        // The mode is compared as a whole, not bit by bit. Otherwise the search for the right
        // border would also find the bottom right corner, whose mode contains SIDE_RIGHT.
        const auto grips = Find([&c](const CItem& item) {
            const CIIWindowResize* grip = CIIWindowResize::GetModule(&item);
            return grip && grip->GetMode() == c.mode;
        });
        ASSERT_EQ(grips.size(), 1u) << "mode " << c.mode;
        // The window keeps the place and size of the last drag, so each case measures its own
        // starting rectangle and finds its grip there.
        const CRect before = WindowRect(m_wnd.GetSafeHwnd());
        const POINT press = CentreOf(*grips.front());
        const POINT to{press.x + 30, press.y + 10};
        DragThroughSystemLoop(harness, press, to);
        const CRect expected(before.left + c.change.left, before.top + c.change.top, before.right + c.change.right,
                             before.bottom + c.change.bottom);
        const CRect after = WindowRect(m_wnd.GetSafeHwnd());
        EXPECT_EQ(after, expected) << "mode " << c.mode << ": " << after.left << "," << after.top << ","
                                   << after.right << "," << after.bottom << " from " << before.left << ","
                                   << before.top << "," << before.right << "," << before.bottom;
    }
}

}  // namespace

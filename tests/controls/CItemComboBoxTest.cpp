// The combo box: its parts and the drop-down's place, opening with the
// cursor on the selected row, choosing with the mouse and the keys,
// closing without a change (Escape, the list button, a disable, a click
// elsewhere), the editable text with Enter, the change reports and what is
// kept as callers know it (SelectKey, DeleteString, the arrows on a closed
// list), the editor's pending report, the tool tips' point, and handlers
// that delete the combo box while it closes.
#include "support/ItemTestSupport.h"
#include "support/TesselTestPrint.h"

#include "controls/CItemComboBox.h"
#include "modules/CIIEditBox.h"
#include "modules/CIITextBox.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// Both overrides record their call and then pass it on, so the tests see the real behaviour of the
// combo box along with a log of its callbacks.
class CRecordedCombo : public CItemComboBox {
public:
    std::vector<bool> m_reports;  // the by-user flag of each OnComboBoxSelectChanged
    std::vector<CPoint> m_toolTipPoints;
    std::function<void()> m_onReport;

    // The flag is stored and the base class's handler has run before the hook is called, so a hook
    // that deletes the combo box leaves no statement of this method to run afterwards.
    void OnComboBoxSelectChanged(bool byUser) override {
        m_reports.push_back(byUser);
        CItemComboBox::OnComboBoxSelectChanged(byUser);
        if (m_onReport) m_onReport();
    }
    void OnToolTipProc(const CPoint& point, CToolTipInfo& info) override {
        m_toolTipPoints.push_back(point);
        CItemComboBox::OnToolTipProc(point, info);
    }
};

// A combo box of 120 x 20 at (20, 20) in a shown, focused window, with
// three rows "red", "green", "blue" (keys "r", "g", "b").
class ComboBoxTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        ShowAndFocusWindow();
        // The combo box lives on the heap so that a test can delete it in the middle of a call.
        // Whoever deletes it early has to set m_combo to null, because TearDown deletes it again.
        m_combo = new CRecordedCombo;
        ASSERT_TRUE(m_combo->Create(&m_base));
        m_combo->SetRect(CRect(20, 20, 140, 40));
        for (const auto& [text, key] : {std::pair{L"red", L"r"}, {L"green", L"g"}, {L"blue", L"b"}})
            m_combo->AddString(text, key);
        // A second item in the same window, well away from the combo box, serves as the target of
        // a click elsewhere.
        m_other.Create(&m_base);
        m_other.SetRect(CRect(200, 200, 260, 240));
        harness.PumpUntilIdle();
    }
    void TearDown() override {
        // Deleting a null pointer does nothing, so this also holds for tests in which the combo
        // box is already gone.
        delete m_combo;
        m_other.Destroy();
        ItemWindowTest::TearDown();
    }

    POINT InWindow(int x, int y) const { return harness.ScreenPoint(m_wnd.GetSafeHwnd(), x, y); }
    // The combo box covers x from 20 to 140 and its button the last 18 pixels, 122 to 140, so x =
    // 130 hits the button.
    POINT ListButtonPoint() const { return InWindow(130, 30); }
    // In the combo box's own coordinates this is x = 40, inside the text box, which runs from 0 to
    // 102.
    POINT TextBoxPoint() const { return InWindow(60, 30); }
    void ClickListButton() {
        harness.Click(Button::Left, ListButtonPoint());
        harness.Advance(600);  // the next click is no double click
    }
    // The middle of a row of the open list, on the screen.
    POINT RowPoint(int row) const {
        // The row's rectangle is relative to the drop-down's own window, so the conversion to
        // screen coordinates has to use that window's handle and not the one of m_wnd.
        const CRect rect = m_combo->GetListBox()->GetListView()->GetElement(row)->GetRectWindowScale();
        return harness.ScreenPoint(m_combo->GetPopupWnd().GetSafeHwnd(), rect.CenterPoint().x, rect.CenterPoint().y);
    }
    CRect PopupRect() const {
        CRect rect;
        ::GetWindowRect(m_combo->GetPopupWnd().GetSafeHwnd(), &rect);
        return rect;
    }
    bool PopupShown() const {
        // The style bit tells only about the popup itself, whereas IsWindowVisible would also ask
        // its parents.
        return (::GetWindowLongW(m_combo->GetPopupWnd().GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
    }
    std::wstring Value() const {
        CString selected;
        return static_cast<LPCWSTR>(m_combo->GetSelectedString(selected));
    }
    // The cursor row is not the selected value: keys in an open list move the cursor while Value()
    // stays as it was.
    int CursorRow() const { return m_combo->GetListBox()->GetListView()->GetCursorElementIndex(); }

    CRecordedCombo* m_combo = nullptr;
    CItem m_other;
};

TEST_F(ComboBoxTest, TheTextBoxAndTheListButtonShareTheWidth) {
    // The rectangles are relative to the combo box. Its width of 120 less the default button width
    // of 18 leaves 102 for the text; with a button of 30 it leaves 90. The new split is there
    // right after the setter, without pumping messages.
    EXPECT_EQ(m_combo->GetTextBox()->GetRect(), CRect(0, 0, 102, 20));
    EXPECT_EQ(m_combo->GetListButton()->GetRect(), CRect(102, 0, 120, 20));
    m_combo->SetListButtonWidth(30);
    EXPECT_EQ(m_combo->GetTextBox()->GetRect(), CRect(0, 0, 90, 20));
    EXPECT_EQ(m_combo->GetListButton()->GetRect(), CRect(90, 0, 120, 20));
}

TEST_F(ComboBoxTest, TheListOpensBelowOrAboveAtMostItsHeightAndAsWideAsAsked) {
    struct Case {
        const char* what;
        int rows;
        bool above;
        // A width of -1 stands for the combo box's own width, here 120.
        int width;
        CPoint offset;
        CRect expected;  // screen; the window's client starts at (0, 0)
    };
    // Three rows of 22 make 66 pixels: below, 40 to 106; above, 20 - 66 = -46 up to the combo
    // box's top. The offset gives 20 + 5 = 25 and 40 + 3 = 43, so the right edge is 25 + 150 =
    // 175. Ten rows would need 220 and are cut to the maximum of 100, ending at 140.
    const Case cases[] = {
        {"three rows below", 3, false, -1, {0, 0}, {20, 40, 140, 106}},
        {"above", 3, true, -1, {0, 0}, {20, -46, 140, 20}},
        {"wider and moved by the offset", 3, false, 150, {5, 3}, {25, 43, 175, 109}},
        {"ten rows stop at the height maximum", 10, false, -1, {0, 0}, {20, 40, 140, 140}},
    };
    // The cases share one combo box and rows are only added, so a case can't have fewer rows than
    // the one before it. The other settings are written anew for each case.
    for (const Case& c : cases) {
        while (m_combo->GetStringNumber() < c.rows) m_combo->AddString(L"more", L"m");
        m_combo->SetListBoxDirection(c.above);
        m_combo->SetListBoxWidth(c.width);
        m_combo->SetListBoxOffset(c.offset);
        ClickListButton();
        ASSERT_TRUE(m_combo->IsListBoxOpened()) << c.what;
        EXPECT_TRUE(PopupShown()) << c.what;
        EXPECT_EQ(PopupRect(), c.expected) << c.what;
        EXPECT_EQ(m_combo->GetListBox()->GetRect().Size(), c.expected.Size())
            << c.what << ": the window's size reached the list box at once";
        ClickListButton();
        EXPECT_FALSE(m_combo->IsListBoxOpened()) << c.what;
        EXPECT_FALSE(PopupShown()) << c.what;
    }
    EXPECT_TRUE(m_combo->m_reports.empty()) << "opening and closing change nothing";
    // A maximum of 0 is refused and the earlier value of 100 stays in force.
    EXPECT_FALSE(m_combo->SetListBoxHeightMax(0));
    EXPECT_EQ(m_combo->GetListBoxHeightMax(), 100);
}

TEST_F(ComboBoxTest, OpeningPutsTheCursorOnTheSelectedRowAndScrollsItIntoTheMiddle) {
    ClickListButton();
    EXPECT_EQ(CursorRow(), 0) << "no selection: the first row";
    // The list is closed first because the cursor is placed when the list opens.
    ClickListButton();
    // Now there are 30 rows, about 660 pixels of them. Row 20 lies near y = 451, far enough from
    // both ends that centring it is not cut short by the end of the scroll range.
    for (int i = 0; i < 27; ++i) m_combo->AddString(L"more", L"m");
    ASSERT_TRUE(m_combo->SelectString(20));
    ClickListButton();
    EXPECT_EQ(CursorRow(), 20);
    CItemListView* listView = m_combo->GetListBox()->GetListView();
    const CRect row = listView->GetElement(20)->GetRectResult();
    const CRect view = listView->GetViewofMap();
    EXPECT_EQ(view.top, (row.top + row.bottom) / 2 - view.Height() / 2);
}

TEST_F(ComboBoxTest, AClickOnARowChoosesItClosesTheListAndReportsByTheUser) {
    ClickListButton();
    harness.Click(Button::Left, RowPoint(1));
    EXPECT_FALSE(m_combo->IsListBoxOpened());
    EXPECT_EQ(Value(), L"green");
    EXPECT_EQ(m_combo->GetSelectedIndex(), 1);
    EXPECT_EQ(m_combo->m_reports, std::vector<bool>{true});
    EXPECT_EQ(::GetFocus(), m_wnd.GetSafeHwnd()) << "the drop-down never took the keyboard";
    // From row 1 the arrow goes to row 0 on the closed combo box, and Enter then makes that row
    // the value.
    harness.Key(VK_UP);
    harness.Key(VK_RETURN);
    EXPECT_EQ(Value(), L"red") << "the keys still reach the combo box";
}

TEST_F(ComboBoxTest, ANonEditableTextBoxOpensTheListAndTheKeysChooseInIt) {
    harness.Click(Button::Left, TextBoxPoint());
    ASSERT_TRUE(m_combo->IsListBoxOpened());
    // The list opened with the cursor on row 0, so two steps down reach row 2, "blue".
    harness.Key(VK_DOWN);
    harness.Key(VK_DOWN);
    EXPECT_EQ(Value(), L"") << "moving through the list sets no value yet";
    harness.Key(VK_RETURN);
    EXPECT_FALSE(m_combo->IsListBoxOpened());
    EXPECT_EQ(Value(), L"blue");
    EXPECT_EQ(m_combo->m_reports, std::vector<bool>{true});
}

enum class Closing { Escape, ListButton, Disable, ClickElsewhere, OtherWindow, Deactivate, SystemCommand };

// Each way of closing runs as its own test with a fresh fixture, so one way can't leave state
// behind for the next.
class ComboBoxClosingTest : public ComboBoxTest, public ::testing::WithParamInterface<Closing> {};

TEST_P(ComboBoxClosingTest, ClosingWithoutChoosingChangesNothing) {
    ASSERT_TRUE(m_combo->SelectString(2));
    m_combo->m_reports.clear();
    ClickListButton();
    // The value is "blue" from row 2 and the cursor goes to row 1. If closing took the cursor's
    // row by mistake, the value would turn into "green" and the check below would fail.
    harness.Key(VK_UP);  // the cursor moves to another row
    ASSERT_TRUE(m_combo->IsListBoxOpened());
    // Only the OtherWindow case creates this window. It is declared outside the switch so that it
    // outlives the checks, and its handle is tested before it is destroyed.
    CWnd other;
    switch (GetParam()) {
        case Closing::Escape:
            harness.Key(VK_ESCAPE);
            break;
        case Closing::ListButton:
            ClickListButton();
            break;
        case Closing::Disable:
            // The parent item is disabled, not the combo box itself, so the list has to close for
            // a change further up as well.
            m_base.SetEnable(false);
            break;
        case Closing::ClickElsewhere:
            // This point lies in m_other, which covers 200 to 260 by 200 to 240 in the same
            // window.
            harness.Click(Button::Left, InWindow(220, 220));
            break;
        case Closing::OtherWindow:
            ASSERT_TRUE(other.CreateEx(0, nullptr, L"other", WS_POPUP | WS_VISIBLE, 500, 500, 50, 50, nullptr,
                                       nullptr));
            // The click lands inside the other top-level window, which starts at (500, 500) and is
            // 50 pixels wide and high.
            harness.Click(Button::Left, POINT{510, 510});
            break;
        case Closing::Deactivate:
            harness.NativeDeactivate();
            break;
        case Closing::SystemCommand:
            m_wnd.SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
            break;
    }
    // Pumping first lets a close that is carried out through posted messages finish before the
    // checks.
    harness.PumpUntilIdle();
    EXPECT_FALSE(m_combo->IsListBoxOpened());
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Value(), L"blue");
    if (other.GetSafeHwnd()) other.DestroyWindow();
    m_base.SetEnable(true);
}

INSTANTIATE_TEST_SUITE_P(Ways, ComboBoxClosingTest,
                         ::testing::Values(Closing::Escape, Closing::ListButton, Closing::Disable,
                                           Closing::ClickElsewhere, Closing::OtherWindow, Closing::Deactivate,
                                           Closing::SystemCommand));

TEST_F(ComboBoxTest, SelectingByProgramReportsNotByTheUserOnlyWhenSomethingChanged) {
    // Three calls give two reports: the first picks row 1, the second finds it already selected
    // and stays silent, and the third goes from row 1 to no row, which counts as a change.
    m_combo->SelectKey(L"g");
    EXPECT_EQ(Value(), L"green");
    m_combo->SelectKey(L"g");
    EXPECT_EQ(m_combo->m_reports, std::vector<bool>{false}) << "the same row again is no change";
    // Kept as callers know it: a key no row has selects the "empty row".
    m_combo->SelectKey(L"nothing");
    EXPECT_EQ(Value(), L"");
    EXPECT_EQ(m_combo->GetSelectedIndex(), -1);
    EXPECT_EQ(m_combo->m_reports, (std::vector<bool>{false, false}));
}

TEST_F(ComboBoxTest, DeletingTheSelectedRowEmptiesTheValueWithoutAReport) {
    ASSERT_TRUE(m_combo->SelectString(1));
    // SelectString makes a report of its own, which would otherwise hide whether DeleteString
    // makes one.
    m_combo->m_reports.clear();
    EXPECT_TRUE(m_combo->DeleteString(1));
    EXPECT_EQ(Value(), L"");
    EXPECT_EQ(m_combo->GetStringNumber(), 2);
    EXPECT_TRUE(m_combo->m_reports.empty());
    // Two rows are left, 0 and 1, so index 2 is now out of range and the call fails.
    EXPECT_FALSE(m_combo->DeleteString(2));
    m_combo->DeleteStringAll();
    EXPECT_EQ(m_combo->GetStringNumber(), 0);
}

TEST_F(ComboBoxTest, ArrowsOnAClosedComboBoxMoveTheSelectionButNotTheValue) {
    // Opening and escaping gives the combo box the keyboard and leaves the list's cursor on row 0.
    // The two arrows then go to rows 1 and 2, and only Enter carries the selection over into the
    // value.
    harness.Click(Button::Left, TextBoxPoint());
    harness.Key(VK_ESCAPE);
    ASSERT_FALSE(m_combo->IsListBoxOpened());
    harness.Key(VK_DOWN);
    harness.Key(VK_DOWN);
    EXPECT_EQ(m_combo->GetSelectedIndex(), 2) << "from the cursor the list had on row 0";
    EXPECT_EQ(Value(), L"");
    EXPECT_TRUE(m_combo->m_reports.empty()) << "kept as callers know it: no report";
    harness.Key(VK_RETURN);
    EXPECT_EQ(Value(), L"blue");
}

class EditableComboBoxTest : public ComboBoxTest {
protected:
    void SetUp() override {
        ComboBoxTest::SetUp();
        m_combo->SetEditable(true);
        ASSERT_TRUE(m_combo->IsEditable());
    }
    // The edit control exists only while an edit is under way, so the tests read a null handle as
    // "not editing".
    HWND Edit() const {
        CIIEditBox* editBox = CIIEditBox::GetModule(m_combo->GetTextBox());
        return editBox && editBox->GetControl() ? editBox->GetControl()->GetSafeHwnd() : nullptr;
    }
    // The click starts the edit and the keys then go to its control. A failed assertion here ends
    // only this helper; the calling test goes on.
    void TypeInto(const wchar_t* text) {
        harness.Click(Button::Left, TextBoxPoint());
        ASSERT_NE(Edit(), nullptr);
        harness.Type(text);
    }
};

TEST_F(EditableComboBoxTest, EnterTakesTheTypedTextAndSelectsTheRowWithIt) {
    struct Case {
        const wchar_t* typed;
        int selected;
    };
    // The second case starts with "blue" as the value and expects exactly "purple", so the typing
    // has to replace the old text and not add to it. A text no row has is still accepted, with
    // selected index -1 and a report by the user.
    for (const Case& c : {Case{L"blue", 2}, Case{L"purple", -1}, Case{L"red", 0}}) {
        m_combo->m_reports.clear();
        TypeInto(c.typed);
        harness.Key(VK_RETURN);
        harness.Advance(600);
        EXPECT_EQ(Edit(), nullptr);
        EXPECT_EQ(Value(), c.typed);
        // Only the first three characters are narrowed for the message, so each typed text needs
        // at least three.
        EXPECT_EQ(m_combo->GetSelectedIndex(), c.selected) << "typed " << std::string(c.typed, c.typed + 3);
        EXPECT_EQ(m_combo->m_reports, std::vector<bool>{true});
    }
}

TEST_F(EditableComboBoxTest, TheListButtonOpensTheEditorTooAndMovingInTheListShowsTheRow) {
    ClickListButton();
    ASSERT_TRUE(m_combo->IsListBoxOpened());
    ASSERT_NE(Edit(), nullptr);
    EXPECT_EQ(::GetFocus(), Edit());
    // Down goes from row 0 to row 1. With an editor open, the row's text appears there at once,
    // but it becomes the value only with Enter.
    harness.Key(VK_DOWN);
    wchar_t shown[32] = {};
    ::GetWindowTextW(Edit(), shown, 32);
    EXPECT_STREQ(shown, L"green");
    harness.Key(VK_RETURN);
    EXPECT_FALSE(m_combo->IsListBoxOpened());
    EXPECT_EQ(Value(), L"green") << "the row shown in the editor is accepted";
    EXPECT_EQ(m_combo->GetSelectedIndex(), 1);
}

TEST_F(EditableComboBoxTest, EscapeInTheEditorCancelsAndCloses) {
    ClickListButton();
    // The list button also started the editor and gave it the focus, so the text goes there. A
    // single Escape then has to end the edit and close the list together.
    harness.Type(L"zzz");
    harness.Key(VK_ESCAPE);
    EXPECT_EQ(Edit(), nullptr);
    EXPECT_FALSE(m_combo->IsListBoxOpened());
    EXPECT_EQ(Value(), L"");
    EXPECT_TRUE(m_combo->m_reports.empty());
}

TEST_F(EditableComboBoxTest, AnEditEndedWithoutAcceptLeavesNoPendingReportBehind) {
    // With this setting "x1" is not acceptable, so ending the edit can't take the text over and
    // the value stays empty.
    CIIEditBox::GetModule(m_combo->GetTextBox())->SetAcceptOnlyNumber(true);
    harness.Click(Button::Left, TextBoxPoint());
    ASSERT_NE(Edit(), nullptr);
    ::SetWindowTextW(Edit(), L"x1");  // as a paste would put it
    m_wnd.SetFocus();                 // the focus leaves: the end is asked and refused
    harness.PumpUntilIdle();
    EXPECT_EQ(Edit(), nullptr);
    EXPECT_EQ(Value(), L"");
    // This selection is the probe: a report still pending from the refused edit would spoil the
    // expected single false entry.
    m_combo->SelectString(1);
    EXPECT_EQ(m_combo->m_reports, std::vector<bool>{false}) << "reported at once, and not as the user's";
}

TEST_F(ComboBoxTest, ThePartsForwardTheirToolTipsAtTheMousePointInTheComboBox) {
    CItemInterface::CToolTipInfo info;
    CItemComboBox::CIIComboBoxTextBox::GetModule(m_combo->GetTextBox())->OnToolTipProc(CPoint(5, 6), info);
    // The button starts at x = 102 in the combo box, so its point (3, 4) arrives as (105, 4). The
    // text box starts at 0, and its point passes through unchanged.
    CItemComboBox::CIIComboBoxListButton::GetModule(m_combo->GetListButton())->OnToolTipProc(CPoint(3, 4), info);
    EXPECT_EQ(m_combo->m_toolTipPoints, (std::vector<CPoint>{CPoint(5, 6), CPoint(105, 4)}));
}

// The first three paths delete from inside a report, each reached through different calling code;
// WhileOpen deletes from outside, with no report involved.
enum class DeletingPath { RowClick, EditorEnter, SelectKey, WhileOpen };

class ComboBoxDeletedTest : public EditableComboBoxTest, public ::testing::WithParamInterface<DeletingPath> {};

// The sanitizers watch what follows the deletion.
TEST_P(ComboBoxDeletedTest, AReportHandlerMayDeleteTheComboBox) {
    m_combo->m_onReport = [this] {
        delete m_combo;
        m_combo = nullptr;
    };
    switch (GetParam()) {
        case DeletingPath::RowClick:
            ClickListButton();
            // Nothing is selected yet, so choosing row 0 is a change and leads to a report.
            harness.Click(Button::Left, RowPoint(0));
            break;
        case DeletingPath::EditorEnter:
            TypeInto(L"blue");
            harness.Key(VK_RETURN);
            break;
        case DeletingPath::SelectKey:
            m_combo->SelectKey(L"b");
            break;
        case DeletingPath::WhileOpen:
            // For an editable combo box this opens both the list and the editor, so both are still
            // in use when the deletion comes.
            ClickListButton();
            delete m_combo;
            m_combo = nullptr;
            break;
    }
    // Messages still queued for the combo box or its popup are delivered here, after the deletion.
    harness.PumpUntilIdle();
    // In the report paths a null pointer shows that the hook really ran.
    EXPECT_EQ(m_combo, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Paths, ComboBoxDeletedTest,
                         ::testing::Values(DeletingPath::RowClick, DeletingPath::EditorEnter, DeletingPath::SelectKey,
                                           DeletingPath::WhileOpen));

}  // namespace

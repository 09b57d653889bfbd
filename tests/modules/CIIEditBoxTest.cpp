// The in-place edit box: opening by the configured triggers, accepting,
// cancelling, the end asked on focus loss and on clicks elsewhere, refusals
// and changes by the item, numbers only with a limit, the combo box with
// candidates, stale end messages, and handlers that delete the item on every
// end path.
#include "support/ItemTestSupport.h"
#include "support/TesselTestPrint.h"

#include "messaging/CItemsMsg.h"
#include "modules/CIIEditBox.h"
#include "modules/CIITextBox.h"
#include "modules/CIIWindow.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// An item that answers the edit box's questions as the test asks.
class CEditedItem : public CRecordingItem {
public:
    using CRecordingItem::CRecordingItem;

    // With m_candidates left empty this adds nothing and the module opens a plain edit; with
    // entries it opens a combo box. The base call records the event.
    void OnEditBoxGetStringCandidate(CStringArray& candidates) override {
        for (const wchar_t* c : m_candidates) candidates.Add(c);
        CRecordingItem::OnEditBoxGetStringCandidate(candidates);
    }
    // Nothing may touch the item after the base call: in the deletion tests m_action deletes the
    // item on this very event.
    void OnEditBoxEndRequest(CEditBoxEndRequest& request) override {
        // The copy is taken before the answer is written in, so m_requests shows what the module
        // asked and not what the test replied.
        m_requests.push_back(request);
        // The flag can only turn an end down; when it is false, bAccept keeps the value the module
        // gave it.
        if (m_refuse) request.bAccept = false;
        if (m_replacement) request.strEditText = m_replacement;
        CRecordingItem::OnEditBoxEndRequest(request);
    }

    std::vector<const wchar_t*> m_candidates;
    std::vector<CEditBoxEndRequest> m_requests;
    bool m_refuse = false;
    const wchar_t* m_replacement = nullptr;
};

// EndCall goes straight to EndEditBox(true), while the other values reach the module by way of
// keys, the mouse or the focus. Play() turns each value into its action.
enum class EndInput { Enter, Escape, ClickElsewhere, FocusAway, EndCall };

class EditBoxTest : public ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        ShowAndFocusWindow();
        // The item lives on the heap, unlike m_other, because the deletion tests destroy it from
        // inside its own handlers.
        m_item = new CEditedItem("item", &m_log);
        ASSERT_TRUE(m_item->Create(&m_base));
        m_item->SetRect(CRect(20, 20, 140, 44));
        m_other.Create(&m_base);
        m_other.SetRect(CRect(200, 200, 260, 240));
        m_module = CIIEditBox::CreateModule(m_item);
        CIITextBox::GetModule(m_item)->SetText(L"hello");
        harness.PumpUntilIdle();
        // Setting the text and pumping may log events of their own; a test must see just what it
        // causes itself.
        m_log.clear();
    }
    void TearDown() override {
        // After a deletion test m_item is null, and deleting null does nothing.
        delete m_item;
        m_other.Destroy();
        ItemWindowTest::TearDown();
    }

    // (60, 30) lies inside the item at (20, 20)-(140, 44), and (220, 220) below lies inside
    // m_other at (200, 200)-(260, 240). Changing either rectangle in SetUp means checking these
    // points too.
    POINT ItemPoint() const { return harness.ScreenPoint(m_wnd.GetSafeHwnd(), 60, 30); }
    POINT OtherPoint() const { return harness.ScreenPoint(m_wnd.GetSafeHwnd(), 220, 220); }

    // Opens through the click trigger, so it suits tests that leave that trigger on. Clearing the
    // log drops the opening events, and EditEvents() then starts with the end of the edit. A
    // failed ASSERT here leaves this helper but not the calling test.
    void Open() {
        harness.Click(Button::Left, ItemPoint());
        ASSERT_TRUE(m_module->IsShowEditBox());
        m_log.clear();
    }
    HWND Control() const { return m_module->GetControl() ? m_module->GetControl()->GetSafeHwnd() : nullptr; }
    CString ItemText() const { return CIITextBox::GetModule(m_item)->GetText(); }

    // The text is read from the window itself, so it shows what the user would see, stored or not.
    // Up to 127 characters fit; the zeroed buffer gives an empty string when there is no control.
    std::wstring ControlText() const {
        wchar_t buffer[128] = {};
        ::GetWindowTextW(Control(), buffer, 128);
        return buffer;
    }

    // The edit box's events in order (and the text box's change).
    std::vector<std::string> EditEvents() const {
        // Entries carry the item's name in front, as in "item:OnEditBoxShowEditBox", hence the
        // search for a part of the string. The control's own notifications are left out, since
        // their number depends on how the control reacts to typing and focus changes, and exact
        // comparisons would break.
        std::vector<std::string> events;
        for (const std::string& e : m_log) {
            if (e.find("OnEditBox") != std::string::npos ||
                e.find("OnTextBoxChangeText") != std::string::npos) {
                if (e.find("OnEditBoxNotifyWMCOMMAND") == std::string::npos) events.push_back(e);
            }
        }
        return events;
    }

    // Enter and Escape go to whatever has the focus, so the edit must be open and focused first. A
    // handler may delete the item during any of these inputs, so nothing here uses m_item or
    // m_module after the input.
    void Play(EndInput input) {
        switch (input) {
            case EndInput::Enter:
                harness.Key(VK_RETURN);
                break;
            case EndInput::Escape:
                harness.Key(VK_ESCAPE);
                break;
            case EndInput::ClickElsewhere:
                harness.Click(Button::Left, OtherPoint());
                break;
            case EndInput::FocusAway:
                m_wnd.SetFocus();
                // On focus loss the edit posts its end instead of ending at once, so without
                // pumping the edit would still be open.
                harness.PumpUntilIdle();
                break;
            case EndInput::EndCall:
                // An accepting call asks the item first, which lets the refusal test include it;
                // EndEditBox(false) ends without a request.
                m_module->EndEditBox(true);
                break;
        }
    }
    void CtrlKey(UINT vk) {
        harness.KeyDown(VK_CONTROL);
        harness.Key(vk);
        harness.KeyUp(VK_CONTROL);
    }

    CEventLog m_log;
    // Handlers that delete the item set this to null, which both tells the test that the handler
    // ran and keeps TearDown from deleting twice.
    CEditedItem* m_item = nullptr;
    CItem m_other;
    // Not reset when the item is deleted, so tests must not use it, nor Control() or ItemText(),
    // after that point.
    CIIEditBox* m_module = nullptr;
};

// The order matters: the item is asked while the edit is still showing, then hears that the
// control goes away, then the text is stored, and the end comes last. Escape leaves out the text
// change, and disabling the item leaves out the request as well.
const std::vector<std::string> kAcceptedAfterAsking = {
    "item:OnEditBoxEndRequest", "item:OnEditBoxShowEditBox", "item:OnTextBoxChangeText",
    "item:OnEditBoxEndEditBox"};

TEST_F(EditBoxTest, AClickOpensAnEditOverTheItemWithItsTextSelectedAndTheFocus) {
    harness.Click(Button::Left, ItemPoint());
    ASSERT_TRUE(m_module->IsShowEditBox());
    // The candidates are asked for before the control is shown, because the answer decides which
    // kind of control is made.
    EXPECT_EQ(EditEvents(),
              (std::vector<std::string>{"item:OnEditBoxGetStringCandidate", "item:OnEditBoxShowEditBox"}));
    wchar_t cls[16] = {};
    ::GetClassNameW(Control(), cls, 16);
    EXPECT_STREQ(cls, L"Edit");
    EXPECT_EQ(ControlText(), L"hello");
    // EM_GETSEL packs the start into the low word and the end into the high word, so 0 and 5 mean
    // that the five letters of "hello" are selected.
    EXPECT_EQ(::SendMessageW(Control(), EM_GETSEL, 0, 0), MAKELONG(0, 5));
    EXPECT_EQ(::GetFocus(), Control());
    CRect placed;
    ::GetWindowRect(Control(), &placed);
    ::MapWindowPoints(HWND_DESKTOP, m_wnd.GetSafeHwnd(), reinterpret_cast<LPPOINT>(&placed), 2);
    EXPECT_EQ(placed, m_item->GetRectWindowScale());

    m_module->ShowEditBox();  // editing already: nothing changes
    // Still the two events of the first opening: a second call neither asks for candidates again
    // nor reports another show.
    EXPECT_EQ(EditEvents().size(), 2u);
}

TEST_F(EditBoxTest, InAScaledWindowTheControlLiesOverTheScaledItem) {
    m_wnd.SetScalable(true);
    m_wnd.SetScaleRate(2.0, 2.0);
    // Opened by a call and not by a click: ItemPoint() is at y = 30, while the scaled item begins
    // at y = 40, so a click there would miss it.
    m_module->ShowEditBox();
    ASSERT_TRUE(m_module->IsShowEditBox());
    CRect placed;
    ::GetWindowRect(Control(), &placed);
    ::MapWindowPoints(HWND_DESKTOP, m_wnd.GetSafeHwnd(), reinterpret_cast<LPPOINT>(&placed), 2);
    EXPECT_EQ(placed, CRect(40, 40, 280, 88));  // the item at (20, 20, 140, 44), twice as large
}

TEST_F(EditBoxTest, TheControlFollowsItsItemAndItsWindowModuleLetsGoWhenTheEditEnds) {
    Open();
    CIIWindow* window = CIIWindow::GetModule(m_item);
    ASSERT_NE(window, nullptr);
    // While the edit lasts, the item's window module holds the control's handle, and that is how
    // moving or hiding the item reaches the control.
    EXPECT_EQ(window->GetWindow(), Control());
    m_item->SetRect(CRect(30, 50, 150, 74));
    // Here the client area is measured: its size from GetClientRect and its corner by mapping (0,
    // 0) through the screen into the window's coordinates.
    CRect client;
    ::GetClientRect(Control(), &client);
    POINT origin{0, 0};
    ::ClientToScreen(Control(), &origin);
    ::ScreenToClient(m_wnd.GetSafeHwnd(), &origin);
    EXPECT_EQ(CRect(CPoint(origin), client.Size()), CRect(30, 50, 150, 74)) << "its client area over the item";
    // Hiding the item hides the control without ending the edit; the Escape further down still
    // finds an edit to end.
    m_item->SetVisible(false);
    EXPECT_FALSE(::IsWindowVisible(Control()));
    m_item->SetVisible(true);
    harness.Key(VK_ESCAPE);
    // The window module itself outlives the edit and just drops the handle, so the pointer fetched
    // earlier can still be used.
    EXPECT_EQ(window->GetWindow(), nullptr);
}

TEST_F(EditBoxTest, EnterStoresTheTextAndGivesTheFocusBack) {
    Open();
    // Opening selected the whole text, so typing replaces "hello" instead of adding to it.
    harness.Type(L"world");
    harness.Key(VK_RETURN);
    EXPECT_FALSE(m_module->IsShowEditBox());
    EXPECT_EQ(ItemText(), L"world");
    EXPECT_EQ(EditEvents(), kAcceptedAfterAsking);
    ASSERT_EQ(m_item->m_requests.size(), 1u);
    EXPECT_TRUE(m_item->m_requests[0].bOK);
    EXPECT_EQ(m_item->m_requests[0].strEditText, L"world");
    // The control had the focus and is now gone; the window has to take it back, or later keys
    // would reach nobody.
    EXPECT_EQ(::GetFocus(), m_wnd.GetSafeHwnd());
}

TEST_F(EditBoxTest, EscapeAsksWithTheInitialTextAndKeepsIt) {
    Open();
    harness.Type(L"world");
    harness.Key(VK_ESCAPE);
    EXPECT_FALSE(m_module->IsShowEditBox());
    EXPECT_EQ(ItemText(), L"hello");
    // A cancel is asked about too. bOK tells it from an accept, and the request carries the text
    // from the opening, not the typed "world".
    ASSERT_EQ(m_item->m_requests.size(), 1u);
    EXPECT_FALSE(m_item->m_requests[0].bOK);
    EXPECT_EQ(m_item->m_requests[0].strEditText, L"hello");
    EXPECT_EQ(EditEvents(), (std::vector<std::string>{"item:OnEditBoxEndRequest", "item:OnEditBoxShowEditBox",
                                                      "item:OnEditBoxEndEditBox"}));
}

struct RefusalCase {
    // Becomes part of the test's name, so it must be unique within the suite and made of letters,
    // digits or underscores.
    const char* name;
    EndInput input;
};

class EditBoxRefusalTest : public EditBoxTest, public ::testing::WithParamInterface<RefusalCase> {};

// The refusal stays set to the end, so TearDown deletes the item while its edit is still open,
// which is one more path the module has to survive.
TEST_P(EditBoxRefusalTest, EveryAskedEndCanBeRefused) {
    Open();
    m_item->m_refuse = true;
    Play(GetParam().input);
    EXPECT_FALSE(m_item->m_requests.empty());  // a click asks at its press and at its release
    EXPECT_TRUE(m_module->IsShowEditBox());
    EXPECT_EQ(ItemText(), L"hello");
}

INSTANTIATE_TEST_SUITE_P(Ends, EditBoxRefusalTest,
                         ::testing::Values(RefusalCase{"Enter", EndInput::Enter},
                                           RefusalCase{"Escape", EndInput::Escape},
                                           RefusalCase{"ClickElsewhere", EndInput::ClickElsewhere},
                                           RefusalCase{"FocusAway", EndInput::FocusAway},
                                           RefusalCase{"EndEditBoxAccept", EndInput::EndCall}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(EditBoxTest, ClicksElsewhereAndTheFocusLeavingAcceptAfterAsking) {
    Open();
    harness.Type(L"clicked");
    harness.Click(Button::Left, OtherPoint());
    EXPECT_FALSE(m_module->IsShowEditBox());
    EXPECT_EQ(ItemText(), L"clicked");
    EXPECT_EQ(EditEvents(), kAcceptedAfterAsking);

    // The second round starts from the text stored by the first, "clicked", which is selected on
    // opening and replaced by "left". Open() also clears the log, so the same expected list fits
    // again.
    Open();
    harness.Type(L"left");
    m_wnd.SetFocus();
    harness.PumpUntilIdle();
    EXPECT_FALSE(m_module->IsShowEditBox());
    EXPECT_EQ(ItemText(), L"left");
    EXPECT_EQ(EditEvents(), kAcceptedAfterAsking);
}

TEST_F(EditBoxTest, TheItemHearsTheControlsNotifications) {
    Open();
    harness.Type(L"x");
    // Searched in the raw log, because EditEvents() filters this event out.
    EXPECT_NE(std::find(m_log.begin(), m_log.end(), "item:OnEditBoxNotifyWMCOMMAND"), m_log.end());
}

TEST_F(EditBoxTest, TheRequestMayChangeTheStoredText) {
    Open();
    // Nothing is typed, so "changed" can only have come from the request: the module stores the
    // text as the item leaves it, not as the control shows it.
    m_item->m_replacement = L"changed";
    harness.Key(VK_RETURN);
    EXPECT_EQ(ItemText(), L"changed");
}

TEST_F(EditBoxTest, DisablingTheItemCancelsWithoutAsking) {
    Open();
    harness.Type(L"typed");
    m_base.SetEnable(false);  // an ancestor: the inherited state changes
    // Checked without pumping: disabling ends the edit within the call, unlike the loss of focus.
    EXPECT_FALSE(m_module->IsShowEditBox());
    EXPECT_EQ(ItemText(), L"hello");
    EXPECT_TRUE(m_item->m_requests.empty());
    EXPECT_EQ(EditEvents(),
              (std::vector<std::string>{"item:OnEditBoxShowEditBox", "item:OnEditBoxEndEditBox"}));
    m_base.SetEnable(true);
}

TEST_F(EditBoxTest, AnEndPostedForAnEarlierEditLeavesTheNewOneOpen) {
    Open();
    ::SetFocus(m_wnd.GetSafeHwnd());  // the edit posts its end...
    m_module->EndEditBox(false);      // ...but it ends at once, and a new edit opens
    m_module->ShowEditBox();
    ASSERT_TRUE(m_module->IsShowEditBox());
    harness.PumpUntilIdle();  // the first edit's end arrives now
    EXPECT_TRUE(m_module->IsShowEditBox());
    // Neither the cancelling call nor the late message asked the item anything. Had the message
    // been taken for the new edit, it would have asked and closed it.
    EXPECT_TRUE(m_item->m_requests.empty());
}

TEST_F(EditBoxTest, NumbersOnlyWithALimitAndTheTextValidatedOnAccept) {
    m_module->SetLimitText(5);
    m_module->SetAcceptOnlyNumber(true);
    CIITextBox::GetModule(m_item)->SetText(L"1");
    Open();
    // The selected "1" is replaced, the "a" is rejected, and 1 to 5 fill the limit of five, so 6,
    // 7 and 8 no longer fit.
    harness.Type(L"12a345678");
    EXPECT_EQ(ControlText(), L"12345");
    harness.Key(VK_RETURN);
    EXPECT_EQ(ItemText(), L"12345");

    Open();
    ::SetWindowTextW(Control(), L"12x");  // as a paste would put it there
    harness.Key(VK_RETURN);
    EXPECT_TRUE(m_module->IsShowEditBox());  // refused: editing goes on
    EXPECT_EQ(ItemText(), L"12345");
    // The control still holds "12x" here. A focus loss normally accepts, but text that is not a
    // number must not be stored, and the edit cannot stay open without the focus.
    m_wnd.SetFocus();
    harness.PumpUntilIdle();
    EXPECT_FALSE(m_module->IsShowEditBox());  // any other accept becomes a cancel
    EXPECT_EQ(ItemText(), L"12345");
    EXPECT_EQ(EditEvents().back(), "item:OnEditBoxEndEditBox");
}

// The three flags go to the Enable calls, input is what the test plays, and opens is the expected
// result. The cases are filled in by position, so the order of the fields must stay.
struct TriggerCase {
    const char* name;
    bool click;
    bool dblClk;
    bool mouseIn;
    enum class Input { Click, DoubleClick, MoveIn } input;
    bool opens;
};

class EditBoxTriggerTest : public EditBoxTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(EditBoxTriggerTest, OpensOnTheConfiguredTriggersOnly) {
    const TriggerCase& c = GetParam();
    m_module->EnableClick(c.click);
    m_module->EnableLButtonDblClk(c.dblClk);
    m_module->EnableMouseIn(c.mouseIn);
    // The pointer is parked outside the item first; otherwise MoveIn might not count as entering
    // it.
    harness.MoveTo(OtherPoint());
    switch (c.input) {
        case TriggerCase::Input::Click:
            harness.Click(Button::Left, ItemPoint());
            break;
        // Two clicks on the same spot with nothing between them make up the double click. Both
        // cases of this kind have the click trigger off, or the first click would already open the
        // edit.
        case TriggerCase::Input::DoubleClick:
            harness.Click(Button::Left, ItemPoint());
            harness.Click(Button::Left, ItemPoint());
            break;
        case TriggerCase::Input::MoveIn:
            harness.MoveTo(ItemPoint());
            break;
    }
    EXPECT_EQ(m_module->IsShowEditBox(), c.opens);
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, EditBoxTriggerTest,
    ::testing::Values(
        TriggerCase{"ClickByDefault", true, false, false, TriggerCase::Input::Click, true},
        TriggerCase{"ClickDisabled", false, false, false, TriggerCase::Input::Click, false},
        TriggerCase{"DoubleClickWhenEnabled", false, true, false, TriggerCase::Input::DoubleClick, true},
        TriggerCase{"DoubleClickWhenNot", false, false, false, TriggerCase::Input::DoubleClick, false},
        TriggerCase{"MouseInWhenEnabled", false, false, true, TriggerCase::Input::MoveIn, true},
        TriggerCase{"MouseInWhenNot", true, false, false, TriggerCase::Input::MoveIn, false}),
    [](const ::testing::TestParamInfo<TriggerCase>& info) { return std::string(info.param.name); });

TEST_F(EditBoxTest, CandidatesGiveAComboBoxAndClosingItsListAccepts) {
    m_item->m_candidates = {L"red", L"green", L"blue"};
    harness.Click(Button::Left, ItemPoint());
    ASSERT_TRUE(m_module->IsShowEditBox());
    wchar_t cls[16] = {};
    ::GetClassNameW(Control(), cls, 16);
    EXPECT_STREQ(cls, L"ComboBox");
    EXPECT_EQ(::SendMessageW(Control(), CB_GETCOUNT, 0, 0), 3);
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(::GetComboBoxInfo(Control(), &info));
    // The focus sits in the combo box's inner edit window, not on the combo box handle, so
    // comparing with Control() would fail here.
    EXPECT_EQ(::GetFocus(), info.hwndItem);
    m_log.clear();

    ::SendMessageW(Control(), CB_SHOWDROPDOWN, TRUE, 0);
    harness.PumpUntilIdle();
    EXPECT_TRUE(m_module->IsShowEditBox());  // clicks in the list belong to the control
    // The click lands in the middle of the second row. With a row height of 16, for example, y is
    // 16 + 8 = 24, inside 16 to 32, which is index 1, "green".
    const int row = static_cast<int>(::SendMessageW(Control(), CB_GETITEMHEIGHT, 0, 0));
    harness.Click(Button::Left, harness.ScreenPoint(info.hwndList, 5, row + row / 2));
    EXPECT_FALSE(m_module->IsShowEditBox());
    EXPECT_EQ(ItemText(), L"green");
    EXPECT_EQ(EditEvents(), kAcceptedAfterAsking);
}

// A handler deletes the item at one step of an end path: nothing may touch
// the item, the module or the control afterwards.
struct DeletionCase {
    const char* name;
    EndInput input;
    // Written without the "item:" prefix of the log, because m_action receives the bare event
    // name.
    const char* deletingEvent;
};

class EditBoxDeletionTest : public EditBoxTest, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(EditBoxDeletionTest, AHandlerDeletingTheItemEndsEverythingSafely) {
    const DeletionCase& c = GetParam();
    Open();
    harness.Type(L"new");
    // Set after the typing, so that the notifications caused by "new" cannot set off the deletion
    // before the end begins.
    m_item->m_action = [this, event = std::string(c.deletingEvent)](const std::string& e) {
        if (e != event) return;
        delete m_item;
        m_item = nullptr;
    };
    Play(c.input);
    // Delivers ends that were posted for the edit before the item went away; they must find
    // nothing to act on.
    harness.PumpUntilIdle();
    // Proves that the event really came on this path; if it never did, the item would still exist
    // and the case would test nothing.
    EXPECT_EQ(m_item, nullptr);
    // The focus may be nowhere or on a living window, but not on the destroyed control.
    EXPECT_EQ(::GetFocus() == nullptr || ::IsWindow(::GetFocus()), true);
}

// Each case picks one step of a path, so the deletion strikes before, between and after the
// module's own work. The typed "new" differs from "hello", so accepting really changes the text.
// FocusInNotification deletes during the control's own notification instead of one of the end
// steps.
INSTANTIATE_TEST_SUITE_P(
    Handlers, EditBoxDeletionTest,
    ::testing::Values(DeletionCase{"EnterInRequest", EndInput::Enter, "OnEditBoxEndRequest"},
                      DeletionCase{"EnterInShowFalse", EndInput::Enter, "OnEditBoxShowEditBox"},
                      DeletionCase{"EnterInTextChange", EndInput::Enter, "OnTextBoxChangeText"},
                      DeletionCase{"EnterInEnd", EndInput::Enter, "OnEditBoxEndEditBox"},
                      DeletionCase{"EscapeInRequest", EndInput::Escape, "OnEditBoxEndRequest"},
                      DeletionCase{"EscapeInEnd", EndInput::Escape, "OnEditBoxEndEditBox"},
                      DeletionCase{"ClickInRequest", EndInput::ClickElsewhere, "OnEditBoxEndRequest"},
                      DeletionCase{"ClickInTextChange", EndInput::ClickElsewhere, "OnTextBoxChangeText"},
                      DeletionCase{"FocusInRequest", EndInput::FocusAway, "OnEditBoxEndRequest"},
                      DeletionCase{"FocusInShowFalse", EndInput::FocusAway, "OnEditBoxShowEditBox"},
                      DeletionCase{"EndCallInEnd", EndInput::EndCall, "OnEditBoxEndEditBox"},
                      DeletionCase{"FocusInNotification", EndInput::FocusAway, "OnEditBoxNotifyWMCOMMAND"}),
    [](const ::testing::TestParamInfo<DeletionCase>& info) { return std::string(info.param.name); });

TEST_F(EditBoxTest, DisablingWithAHandlerThatDeletesTheItem) {
    Open();
    m_item->m_action = [this](const std::string& e) {
        if (e != "OnEditBoxShowEditBox") return;
        delete m_item;
        m_item = nullptr;
    };
    // Called on the item itself, so the object is deleted while its own SetEnable is still
    // running. Disabling does not ask, which makes the show event the first chance for a handler
    // to act.
    m_item->SetEnable(false);
    EXPECT_EQ(m_item, nullptr);
}

}  // namespace

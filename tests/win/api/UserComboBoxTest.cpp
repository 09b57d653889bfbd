// The system's "ComboBox" control with CBS_DROPDOWN: its parts, its strings,
// dropping down and choosing with the mouse and the keys, closing by a click
// outside, typing in its edit, and the notifications to the parent; and the
// window manager's side of what a combo box's owner does from hooks.
#include "support/UserTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace usertest {
namespace {

using Button = winapi::harness::HeadlessHarness::Button;

// Creates a real combo box in a popup parent, feeds it simulated mouse and key input, and checks
// both its state and the WM_COMMAND messages the parent recorded. Make builds the windows and
// clears the log, so a test sees just the notifications its own steps cause. State is read back
// with CB_ messages, while the list and edit are reached through the handles in the COMBOBOXINFO
// that Make fills in. The last tests use no combo box: they check window sizing, and a message
// hook that destroys a popup and removes itself.
constexpr UINT kComboId = 9;

// Each test calls Make first; until then both handles are null and the info is zeroed.
class ComboBoxTest : public UserTest {
protected:
    HWND parent = nullptr;
    HWND combo = nullptr;
    COMBOBOXINFO info{};

    // Pass an empty list to start without strings. The log is cleared last, after the focus change
    // has been pumped, so the notifications of the setup do not count in a test.
    void Make(std::initializer_list<const wchar_t*> strings = {L"alpha", L"beta", L"gamma", L"delta"}) {
        parent = MakePopup(RECT{100, 100, 400, 400});
        // The height given covers the field and the room for the dropped list, 24 + 150 = 174,
        // although the closed control is much lower.
        combo = CreateWindowExW(
            0, L"ComboBox", L"",
            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | CBS_AUTOHSCROLL | CBS_DROPDOWN, 10, 10, 150,
            24 + 150, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kComboId)), nullptr, nullptr);
        ASSERT_NE(combo, nullptr);
        for (const wchar_t* s : strings) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        // GetComboBoxInfo requires the size to be set before the call.
        info.cbSize = sizeof(info);
        ASSERT_TRUE(GetComboBoxInfo(combo, &info));
        SetFocus(combo);
        harness.PumpUntilIdle();
        ClearLog();
    }

    std::wstring Text() const {
        wchar_t buffer[256] = {};
        GetWindowTextW(combo, buffer, 256);
        return buffer;
    }

    LRESULT CurSel() const { return SendMessageW(combo, CB_GETCURSEL, 0, 0); }
    bool Dropped() const { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }

    // The parent may record commands from other children too, so both the control handle in lParam
    // and the id in the low word of wParam must match. The code is the high word, and the codes
    // keep the order in which they were recorded.
    std::vector<WORD> Notifications() const {
        std::vector<WORD> codes;
        for (const Recorded& r : Messages(parent, {WM_COMMAND})) {
            if (reinterpret_cast<HWND>(r.lParam) == combo && LOWORD(r.wParam) == kComboId)
                codes.push_back(HIWORD(r.wParam));
        }
        return codes;
    }
    bool Heard(WORD code) const {
        const std::vector<WORD> codes = Notifications();
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }
    // Where `first` came before `second` among the notifications.
    bool HeardInOrder(WORD first, WORD second) const {
        const std::vector<WORD> codes = Notifications();
        auto a = std::find(codes.begin(), codes.end(), first);
        auto b = std::find(codes.begin(), codes.end(), second);
        // Compares the first occurrence of each code; if either is missing the answer is false.
        // With two open and close rounds in the log only the first of each counts, so clear the
        // log between rounds.
        return a != codes.end() && b != codes.end() && a < b;
    }

    // Aims at the middle of a row in the list's client area: with rows 16 high, row 2 gives y = 2
    // * 16 + 8 = 40. This holds while the list is not scrolled.
    POINT RowPoint(int row) const {
        const int height = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
        return harness.ScreenPoint(info.hwndList, 10, row * height + height / 2);
    }

    void PressKey(UINT vk, bool alt = false) {
        if (alt) harness.KeyDown(VK_MENU);
        harness.Key(vk);
        if (alt) harness.KeyUp(VK_MENU);
    }
};

// The buffer starts zeroed, so a failed call gives an empty string.
std::wstring ClassOf(HWND hwnd) {
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return name;
}

TEST_F(ComboBoxTest, ItIsAFieldWithAnEditChildAndAListOfItsOwn) {
    Make();
    RECT field;
    GetWindowRect(combo, &field);
    EXPECT_LT(field.bottom - field.top, 60);  // the list's room is not the field's
    EXPECT_EQ(info.hwndCombo, combo);
    EXPECT_EQ(ClassOf(info.hwndItem), L"Edit");
    EXPECT_EQ(GetParent(info.hwndItem), combo);
    EXPECT_EQ(ClassOf(info.hwndList), L"ComboLBox");
    EXPECT_FALSE(IsWindowVisible(info.hwndList));
    EXPECT_EQ(GetFocus(), info.hwndItem);  // the combo box hands the focus to its edit

    std::vector<HWND> children;
    EnumChildWindows(
        combo,
        [](HWND hwnd, LPARAM lParam) {
            // A lambda without captures converts to the callback pointer, so the vector travels
            // through lParam. Returning TRUE keeps the enumeration going.
            reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    EXPECT_NE(std::find(children.begin(), children.end(), info.hwndItem), children.end());
}

TEST_F(ComboBoxTest, StringsAndTheCurrentSelection) {
    Make({});
    // CB_ADDSTRING returns the index of the new string, hence 0 and then 1.
    EXPECT_EQ(SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"one")), 0);
    EXPECT_EQ(SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"two")), 1);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(CurSel(), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(CurSel(), 1);
    EXPECT_EQ(Text(), L"two");
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 5, 0), CB_ERR);  // what it does to the selection differs
    // An index of -1 clears the selection, and the message returns CB_ERR even though that worked.
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(CurSel(), CB_ERR);
    EXPECT_TRUE(Notifications().empty());  // a program's changes are not reported
    wchar_t buffer[16] = {};
    // The result is the length without the terminator: 3 for "one".
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_STREQ(buffer, L"one");
}

TEST_F(ComboBoxTest, DroppingDownAndChoosingARowWithTheMouse) {
    Make();
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    harness.PumpUntilIdle();
    EXPECT_TRUE(Dropped());
    EXPECT_TRUE(IsWindowVisible(info.hwndList));
    EXPECT_TRUE(Heard(CBN_DROPDOWN));
    RECT list;
    GetWindowRect(info.hwndList, &list);
    RECT field;
    GetWindowRect(combo, &field);
    // The list hangs below the field; an overlap of one pixel is accepted.
    EXPECT_GE(list.top, field.bottom - 1);

    harness.MoveTo(RowPoint(2));
    harness.Click(Button::Left, RowPoint(2));
    EXPECT_FALSE(Dropped());
    EXPECT_FALSE(IsWindowVisible(info.hwndList));
    EXPECT_EQ(CurSel(), 2);
    EXPECT_EQ(Text(), L"gamma");
    EXPECT_TRUE(Heard(CBN_SELCHANGE));
    EXPECT_TRUE(HeardInOrder(CBN_DROPDOWN, CBN_CLOSEUP));
}

TEST_F(ComboBoxTest, AClickOnTheButtonOpensAndAClickOutsideCloses) {
    Make();
    // The button rectangle is in the combo box's client coordinates, so its centre is converted
    // through the combo box and not the parent.
    harness.Click(Button::Left, harness.ScreenPoint(combo, (info.rcButton.left + info.rcButton.right) / 2,
                                                    (info.rcButton.top + info.rcButton.bottom) / 2));
    EXPECT_TRUE(Dropped());
    // The combo box spans x 10 to 160 and, with its list room, y 10 to 184 in the parent, so this
    // point misses both.
    harness.Click(Button::Left, harness.ScreenPoint(parent, 250, 250));
    EXPECT_FALSE(Dropped());
    EXPECT_FALSE(IsWindowVisible(info.hwndList));
    EXPECT_TRUE(HeardInOrder(CBN_DROPDOWN, CBN_CLOSEUP));
    EXPECT_FALSE(Heard(CBN_SELCHANGE));
    EXPECT_EQ(CurSel(), CB_ERR);
}

TEST_F(ComboBoxTest, KeysChooseClosedAndOpenAndEnterCloses) {
    Make();
    // With nothing selected, Down on the closed list takes row 0.
    PressKey(VK_DOWN);
    EXPECT_EQ(CurSel(), 0);
    EXPECT_EQ(Text(), L"alpha");
    EXPECT_TRUE(Heard(CBN_SELCHANGE));  // the arrows report, as changes by the user
    PressKey(VK_DOWN);
    EXPECT_EQ(CurSel(), 1);

    PressKey(VK_F4);
    EXPECT_TRUE(Dropped());
    PressKey(VK_DOWN);
    EXPECT_TRUE(Dropped());
    // The arrow moves the selection from 1 to 2 while the list stays open; Enter then closes it on
    // that row.
    EXPECT_EQ(CurSel(), 2);
    EXPECT_EQ(Text(), L"gamma");
    PressKey(VK_RETURN);
    EXPECT_FALSE(Dropped());
    EXPECT_EQ(CurSel(), 2);

    PressKey(VK_DOWN, /*alt=*/true);
    EXPECT_TRUE(Dropped());
    PressKey(VK_ESCAPE);
    EXPECT_FALSE(Dropped());
}

TEST_F(ComboBoxTest, TypingGoesToTheEditAndReportsEditChanges) {
    Make();
    // Make gave the focus to the combo box, which passed it to the edit, so the typed keys arrive
    // there.
    harness.Type(L"xy");
    EXPECT_EQ(Text(), L"xy");
    EXPECT_TRUE(Heard(CBN_EDITCHANGE));
    EXPECT_TRUE(Heard(CBN_EDITUPDATE));
}

TEST_F(ComboBoxTest, TheFocusLeavingClosesTheListAndReportsKillFocus) {
    Make();
    HWND other = MakeChild(parent, RECT{200, 200, 250, 250});
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    harness.PumpUntilIdle();
    // Drops the opening notifications, leaving only what the focus change causes.
    ClearLog();
    SetFocus(other);
    harness.PumpUntilIdle();
    EXPECT_FALSE(Dropped());
    EXPECT_TRUE(HeardInOrder(CBN_CLOSEUP, CBN_KILLFOCUS));
    ClearLog();
    SetFocus(combo);
    harness.PumpUntilIdle();
    EXPECT_TRUE(Heard(CBN_SETFOCUS));
}

TEST_F(ComboBoxTest, AnotherApplicationTakingTheFocusClosesTheList) {
    Make();
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    harness.PumpUntilIdle();
    harness.NativeDeactivate();
    // Nothing is pumped in between: the list has to be closed by the time the harness call
    // returns.
    EXPECT_FALSE(Dropped());
    EXPECT_FALSE(IsWindowVisible(info.hwndList));
}

TEST_F(ComboBoxTest, SetWindowPosSendsWmSizeBeforeItReturns) {
    Make();
    // A value no WM_SIZE can give, so a message that never came shows as -1.
    int sizedTo = -1;
    HWND popup = MakePopup(RECT{0, 0, 50, 50}, [&](HWND, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (m == WM_SIZE) sizedTo = LOWORD(l);
        return std::nullopt;
    });
    SetWindowPos(popup, nullptr, 0, 0, 120, 40, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Read without pumping, so a WM_SIZE that was merely queued would fail here.
    EXPECT_EQ(sizedTo, 120);
}

// An owner that watches the thread's messages closes its drop-down (a
// popup child of the desktop, as a combo box's list is), removes its hook
// and lets the message go on, all from inside the hook, also when the
// message was meant for the popup itself.
HHOOK g_closingHook = nullptr;
// A hook procedure gets no user pointer, so it shares its state with the test through globals.
HWND g_hookPopup = nullptr;
int g_hookCalls = 0;

// For WH_GETMESSAGE lParam points to the message being fetched. Only a left button press triggers
// the closing; the rest passes straight through.
LRESULT CALLBACK ClosingHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && msg->message == WM_LBUTTONDOWN) {
        ++g_hookCalls;
        DestroyWindow(g_hookPopup);
        UnhookWindowsHookEx(g_closingHook);
    }
    // The first argument is ignored by the system, so null works even though the hook has just
    // been removed.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The parameter tells whether the first click lands on the popup (true) or on the owner away from
// it (false).
class ClosingHookTest : public UserTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ClosingHookTest, AHookMayDestroyThePopupAndUnhookItself) {
    const bool onThePopup = GetParam();
    HWND owner = MakePopup(RECT{100, 100, 400, 400});
    g_hookPopup = MakeWindow(WS_CHILD | WS_VISIBLE | WS_BORDER, RECT{150, 150, 250, 250}, GetDesktopWindow(),
                             {}, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    ASSERT_NE(g_hookPopup, nullptr);
    harness.PumpUntilIdle();
    // The test runs once per parameter and the globals outlive a run, so the count starts over.
    g_hookCalls = 0;
    g_closingHook = SetWindowsHookExW(WH_GETMESSAGE, ClosingHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(g_closingHook, nullptr);
    // The popup covers 150 to 250 on both axes, so (200, 200) is its centre; the other point lies
    // beyond its lower right corner.
    harness.Click(Button::Left, onThePopup ? POINT{200, 200} : harness.ScreenPoint(owner, 250, 250));
    EXPECT_FALSE(IsWindow(g_hookPopup));
    // A second press after the hook removed itself: the count must stay at 1.
    harness.Click(Button::Left, harness.ScreenPoint(owner, 260, 260));
    EXPECT_EQ(g_hookCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Targets, ClosingHookTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OnThePopup" : "Elsewhere");
                         });

}  // namespace
}  // namespace usertest

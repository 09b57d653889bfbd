// TrackPopupMenu: the command chosen by scripted keys and clicks, sub-menus,
// the owner's notifications, alignment and the ways a menu is dismissed.
#include "support/UserTestSupport.h"

#include <string>

namespace usertest {
namespace {

using Button = winapi::harness::HeadlessHarness::Button;
using RawKind = winapi::harness::HeadlessHarness::RawKind;

// Opens popup menus with TrackPopupMenu and checks the command chosen, the messages the owner
// gets, and the menu's place and drawing. TrackPopupMenu does not return until the menu closes, so
// a test first queues its input with ScriptKey or ScriptCall and then calls Track, in whose loop
// the script plays out. What can be seen only while the menu is open is copied into locals by the
// scripted callbacks and checked after Track returns.
constexpr UINT kOpen = 101, kSave = 102, kCheck = 103, kExit = 104, kFirst = 201, kSecond = 202;
// Position of Recent, counting the separator: Open 0, separator 1, Save 2, Recent 3. A popup item
// has no command id, so it is addressed by position.
constexpr UINT kRecentIndex = 3;

// Builds a new menu and a foreground owner for each test, so item states changed by one test do
// not reach the next.
class MenuTrackingTest : public UserTest {
protected:
    // &Open, separator, &Save (greyed), &Recent > (&First, &Second), &Check (checked), E&xit\tAlt+X
    void SetUp() override {
        menu = CreatePopupMenu();
        recent = CreatePopupMenu();
        AppendMenuW(recent, MF_STRING, kFirst, L"&First");
        AppendMenuW(recent, MF_STRING, kSecond, L"&Second");
        AppendMenuW(menu, MF_STRING, kOpen, L"&Open");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING | MF_GRAYED, kSave, L"&Save");
        // From here on recent belongs to menu and is destroyed with it.
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), L"&Recent");
        AppendMenuW(menu, MF_STRING | MF_CHECKED, kCheck, L"&Check");
        AppendMenuW(menu, MF_STRING, kExit, L"E&xit\tAlt+X");
        owner = MakePopup(RECT{100, 100, 400, 300});
        SetForegroundWindow(owner);
        harness.PumpUntilIdle();
        // Drops what creation and activation logged, so later counts and sequences come from the
        // tracking alone.
        ClearLog();
    }
    void TearDown() override { DestroyMenu(menu); }

    // With TPM_RETURNCMD the result is the chosen id, or 0 if the menu was dismissed. Without it
    // the result only tells success, and the command is posted to the owner.
    UINT Track(UINT flags = TPM_RETURNCMD, POINT at = POINT{150, 150}) {
        return static_cast<UINT>(TrackPopupMenu(menu, flags, at.x, at.y, 0, owner, nullptr));
    }

    // Gives a screen point. The item has a rectangle only while its menu is displayed, so call
    // this from a scripted callback, not before Track.
    static POINT ItemCenter(HMENU m, UINT item) {
        RECT r{};
        EXPECT_TRUE(GetMenuItemRect(nullptr, m, item, &r)) << "item " << item << " is not open";
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // Moves onto the item and clicks it when the script reaches this point.
    void ScriptClickItem(HMENU m, UINT item, DWORD delayMs = 100) {
        // The item's place is looked up when the callback runs, since no menu is open yet when the
        // click is queued. The menu and the item are captured by value because this call has
        // returned by then.
        harness.ScriptCall(
            [this, m, item] {
                const POINT at = ItemCenter(m, item);
                harness.Inject(RawKind::Move, at);
                harness.Inject(RawKind::Press, at, VK_LBUTTON);
                harness.Inject(RawKind::Release, at, VK_LBUTTON);
            },
            delayMs);
    }
    void ScriptHoverItem(HMENU m, UINT item, DWORD delayMs = 100) {
        harness.ScriptCall([this, m, item] { harness.Inject(RawKind::Move, ItemCenter(m, item)); }, delayMs);
    }

    // #32768 is the system's window class for menus, so null means that no menu is on the screen.
    static HWND OpenMenuWindow() { return FindWindowW(L"#32768", nullptr); }

    HMENU menu = nullptr;
    HMENU recent = nullptr;
    HWND owner = nullptr;
};

// A run of keys, each a virtual key with its character (0 where it has none), and the command they
// lead to; 0 for chosen means dismissed.
struct KeysCase {
    const char* name;
    std::vector<std::pair<UINT, WCHAR>> keys;
    UINT chosen;
};

class MenuKeysTest : public MenuTrackingTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(MenuKeysTest, KeysChooseTheCommand) {
    for (const auto& [vk, ch] : GetParam().keys) harness.ScriptKey(vk, ch, 50);
    EXPECT_EQ(Track(), GetParam().chosen);
    // Neither the menu's window nor that of a sub-menu may outlive the loop.
    EXPECT_EQ(OpenMenuWindow(), nullptr);
}

// Down goes through Open, Save (a greyed item can still be selected), Recent and Check; the
// separator is passed over, so four Downs reach Check. Right opens the sub-menu with First
// selected, and one more Down gives Second. Left and Escape close just the sub-menu and leave
// Recent selected, so the next Down lands on Check. In the last case S finds Second, not Save,
// because the open sub-menu gets the key.
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeysTest,
    ::testing::Values(KeysCase{"DownSelectsTheFirstItem", {{VK_DOWN, 0}, {VK_RETURN, 0}}, kOpen},
                      KeysCase{"UpSelectsTheLastItem", {{VK_UP, 0}, {VK_RETURN, 0}}, kExit},
                      KeysCase{"SeparatorsAreSkipped",
                               {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}},
                               kCheck},
                      KeysCase{"RightOpensTheSubMenu",
                               {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RIGHT, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}},
                               kSecond},
                      KeysCase{"LeftClosesTheSubMenu",
                               {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RIGHT, 0}, {VK_LEFT, 0}, {VK_DOWN, 0},
                                {VK_RETURN, 0}},
                               kCheck},
                      KeysCase{"EscapeClosesOnlyTheSubMenu",
                               {{VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RIGHT, 0}, {VK_ESCAPE, 0}, {VK_DOWN, 0},
                                {VK_RETURN, 0}},
                               kCheck},
                      KeysCase{"EscapeDismissesTheMenu", {{VK_DOWN, 0}, {VK_ESCAPE, 0}}, 0},
                      KeysCase{"AMnemonicChoosesItsItem", {{'X', L'x'}}, kExit},
                      KeysCase{"AMnemonicOpensASubMenu", {{'R', L'r'}, {'S', L's'}}, kSecond}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTrackingTest, AClickOnAnItemChoosesIt) {
    ScriptClickItem(menu, 4);
    EXPECT_EQ(Track(), kCheck);
}

TEST_F(MenuTrackingTest, ClicksOnAGreyedItemOrASeparatorKeepTheMenuOpen) {
    // Position 2 is the greyed Save and 1 the separator. The third click can choose Open only if
    // the first two left the menu open and chose nothing.
    ScriptClickItem(menu, 2);
    ScriptClickItem(menu, 1);
    ScriptClickItem(menu, 0);
    EXPECT_EQ(Track(), kOpen);
}

TEST_F(MenuTrackingTest, ASubMenuOpensWhenThePointerRestsOnItsItem) {
    // Hovers without a click. If the sub-menu has not opened by the time of the next step,
    // ItemCenter finds no rectangle and the test fails.
    ScriptHoverItem(menu, kRecentIndex);
    ScriptClickItem(recent, 0, 800);  // after the system's show delay
    EXPECT_EQ(Track(), kFirst);
}

TEST_F(MenuTrackingTest, AClickOutsideDismissesTheMenuAndReachesTheWindowBeneath) {
    harness.ScriptCall(
        [this] {
            const POINT outside = harness.ScreenPoint(owner, 280, 180);
            harness.Inject(RawKind::Move, outside);
            // Only the press is scripted: it has to close the menu by itself. The release follows
            // after the loop, and the owner must get it as ordinary input.
            harness.Inject(RawKind::Press, outside, VK_LBUTTON);
        },
        100);
    EXPECT_EQ(Track(), 0u);
    harness.Release(Button::Left, harness.ScreenPoint(owner, 280, 180));
    const std::vector<Recorded> presses = Messages(owner, {WM_LBUTTONDOWN});
    // The press that closed the menu is neither swallowed nor delivered twice, and it arrives in
    // the owner's client coordinates.
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].lParam, MAKELPARAM(280, 180));
    EXPECT_EQ(Count(owner, WM_LBUTTONUP), 1);
}

TEST_F(MenuTrackingTest, CancelModeToTheOwnerAndEndMenuDismissTheMenu) {
    harness.ScriptCall([this] { SendMessageW(owner, WM_CANCELMODE, 0, 0); }, 100);
    EXPECT_EQ(Track(), 0u);
    // The second round uses the same menu, so it also shows that tracking can start again after a
    // cancelled loop.
    harness.ScriptCall([] { EndMenu(); }, 100);
    EXPECT_EQ(Track(), 0u);
}

TEST_F(MenuTrackingTest, ASecondMenuCannotOpenWhileOneIsOpen) {
    // Starts as TRUE, so the last check passes only if the callback ran and its call failed.
    BOOL second = TRUE;
    harness.ScriptCall([&] { second = TrackPopupMenu(recent, TPM_RETURNCMD, 10, 10, 0, owner, nullptr); }, 100);
    // The refused call returns at once and leaves the first menu open; Escape then ends that one,
    // which gives 0.
    harness.ScriptKey(VK_ESCAPE, 0, 100);
    EXPECT_EQ(Track(), 0u);
    EXPECT_FALSE(second);
}

TEST_F(MenuTrackingTest, TheOwnerHearsTheLoopAndGetsTheCommandPosted) {
    // Three Downs reach Recent, Right opens it with First selected, and Return chooses First.
    harness.ScriptKey(VK_DOWN, 0, 50);
    harness.ScriptKey(VK_DOWN, 0, 50);
    harness.ScriptKey(VK_DOWN, 0, 50);
    harness.ScriptKey(VK_RIGHT, 0, 50);
    harness.ScriptKey(VK_RETURN, 0, 50);
    EXPECT_TRUE(Track(TPM_LEFTALIGN));
    EXPECT_EQ(Count(owner, WM_COMMAND), 0);  // posted, not sent
    const std::vector<UINT> loop = MessageIds(owner, {WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_EXITMENULOOP});
    // One WM_INITMENUPOPUP comes for the menu itself and one for the sub-menu, both inside the
    // enter and exit pair.
    EXPECT_EQ(loop, (std::vector<UINT>{WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_INITMENUPOPUP, WM_EXITMENULOOP}));
    const std::vector<Recorded> popups = Messages(owner, {WM_INITMENUPOPUP});
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0].wParam, reinterpret_cast<WPARAM>(menu));
    EXPECT_EQ(popups[1].wParam, reinterpret_cast<WPARAM>(recent));
    // The low word of lParam is the popup's position in its parent.
    EXPECT_EQ(LOWORD(popups[1].lParam), kRecentIndex);
    const std::vector<Recorded> selects = Messages(owner, {WM_MENUSELECT});
    ASSERT_FALSE(selects.empty());
    // The first Down selects Open. For a command item the low word holds its id; for a popup it
    // would hold the position.
    EXPECT_EQ(LOWORD(selects.front().wParam), kOpen);
    EXPECT_EQ(selects.front().lParam, reinterpret_cast<LPARAM>(menu));
    // Dispatches the posted command, which reaches the log only now.
    harness.PumpUntilIdle();
    const std::vector<Recorded> commands = Messages(owner, {WM_COMMAND});
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, static_cast<WPARAM>(kFirst));
}

TEST_F(MenuTrackingTest, ReturnCmdAndNoNotifyKeepTheOwnerOutOfIt) {
    harness.ScriptKey(VK_DOWN, 0, 50);
    harness.ScriptKey(VK_RETURN, 0, 50);
    EXPECT_EQ(Track(TPM_RETURNCMD | TPM_NONOTIFY), kOpen);
    // Without this pump a command posted by mistake would still be waiting and would escape the
    // count below.
    harness.PumpUntilIdle();
    // The selection is still told (WM_MENUSELECT).
    for (UINT message : {WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_COMMAND})
        EXPECT_EQ(Count(owner, message), 0) << "message " << message;
    EXPECT_GE(Count(owner, WM_MENUSELECT), 1);
}

TEST_F(MenuTrackingTest, UpdateHandlersOfInitMenuPopupDecideWhatCanBeChosen) {
    // WM_INITMENUPOPUP comes before the popup is shown, so changes made here count for this very
    // opening: SetUp added Save greyed, yet the click below chooses it. The handle is compared
    // because the sub-menu would send the same message.
    Handlers()[owner] = [this](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(w) == menu) {
            EnableMenuItem(menu, kSave, MF_BYCOMMAND | MF_ENABLED);
            CheckMenuItem(menu, kCheck, MF_BYCOMMAND | MF_UNCHECKED);
        }
        return std::nullopt;
    };
    ScriptClickItem(menu, 2);
    EXPECT_EQ(Track(), kSave);
    EXPECT_EQ(GetMenuState(menu, kCheck, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

// An alignment and the edges expected at the point. When centred is set, rightAtPoint is not read.
struct AlignCase {
    const char* name;
    UINT flags;
    bool rightAtPoint;   // else the left edge is at the point (or, centred, the middle)
    bool bottomAtPoint;  // else the top edge
    bool centred;
};

class MenuAlignmentTest : public MenuTrackingTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(MenuAlignmentTest, TheFlagsPlaceTheMenuAroundThePoint) {
    const AlignCase c = GetParam();
    const POINT at{300, 300};
    RECT r{};
    // The window can be measured only while the menu is open. Escape is queued after the
    // measuring, so that Track returns with r already filled.
    harness.ScriptCall([&] { GetWindowRect(OpenMenuWindow(), &r); }, 100);
    harness.ScriptKey(VK_ESCAPE, 0, 50);
    Track(TPM_RETURNCMD | c.flags, at);
    if (c.centred) {
        // A menu 101 pixels wide has no exact middle, so one pixel either way is accepted.
        EXPECT_NEAR((r.left + r.right) / 2, at.x, 1);
    } else {
        EXPECT_EQ(c.rightAtPoint ? r.right : r.left, at.x);
    }
    EXPECT_EQ(c.bottomAtPoint ? r.bottom : r.top, at.y);
}

// TPM_LEFTALIGN and TPM_TOPALIGN are zero, which is why RightTop can leave out the vertical flag
// and still expect the top edge at the point.
INSTANTIATE_TEST_SUITE_P(Flags, MenuAlignmentTest,
                         ::testing::Values(AlignCase{"LeftTop", TPM_LEFTALIGN | TPM_TOPALIGN, false, false, false},
                                           AlignCase{"RightTop", TPM_RIGHTALIGN, true, false, false},
                                           AlignCase{"RightBottom", TPM_RIGHTALIGN | TPM_BOTTOMALIGN, true, true,
                                                     false},
                                           AlignCase{"CentreTop", TPM_CENTERALIGN, false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTrackingTest, AMenuNearTheScreensEdgeStaysOnTheScreen) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    RECT r{};
    harness.ScriptCall([&] { GetWindowRect(OpenMenuWindow(), &r); }, 100);
    harness.ScriptKey(VK_ESCAPE, 0, 50);
    // Five pixels from both edges there is no room to the right or below, so the menu has to be
    // moved.
    Track(TPM_RETURNCMD, POINT{width - 5, height - 5});
    EXPECT_LE(r.right, width);
    EXPECT_LE(r.bottom, height);
    // A menu cut down to the 5 pixels that remain would pass the two checks above, and so would an
    // r left at zero because nothing was measured.
    EXPECT_GT(r.right - r.left, 20);
}

TEST_F(MenuTrackingTest, BadArgumentsFailAtOnce) {
    // No script is queued here: these calls have to fail before they enter the loop.
    EXPECT_FALSE(TrackPopupMenu(reinterpret_cast<HMENU>(static_cast<uintptr_t>(0x1234)), TPM_RETURNCMD, 0, 0, 0,
                                owner, nullptr));
    EXPECT_FALSE(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, nullptr, nullptr));
    RECT r;
    EXPECT_FALSE(GetMenuItemRect(nullptr, menu, 0, &r));  // not open
}

// Our layer's own: its drawing, its pointer grab and its harness's guard.
TEST_F(MenuTrackingTest, TheSelectedItemIsHighlightedAndTheMenuGrabsThePointer) {
    uint32_t selectedPixel = 0, otherPixel = 0;
    HWND grab = nullptr;
    // Selects Open at position 0; Check at position 4 stays unselected for comparison.
    harness.ScriptKey(VK_DOWN, 0, 50);
    harness.ScriptCall(
        [&] {
            HWND window = OpenMenuWindow();
            RECT w, item;
            GetWindowRect(window, &w);
            GetMenuItemRect(nullptr, menu, 0, &item);
            const auto picture = harness.ComposedPicture(window);
            // Item rectangles are in screen coordinates and the picture starts at the window's
            // corner, so the window's origin is subtracted. The sample lies 2 pixels inside the
            // item's left edge, at half its height.
            selectedPixel = picture.At(item.left - w.left + 2, (item.top + item.bottom) / 2 - w.top);
            GetMenuItemRect(nullptr, menu, 4, &item);
            otherPixel = picture.At(item.left - w.left + 2, (item.top + item.bottom) / 2 - w.top);
            grab = harness.PointerGrab();
        },
        50);
    harness.ScriptKey(VK_ESCAPE, 0, 50);
    Track();
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF face = GetSysColor(COLOR_MENU);
    // A COLORREF keeps red in its lowest byte, while the picture's pixels have it in bits 16 to
    // 23. A COLORREF of 0x00332211 must therefore match the pixel 0x00112233.
    EXPECT_EQ(selectedPixel, (GetRValue(highlight) << 16) | (GetGValue(highlight) << 8) | GetBValue(highlight));
    EXPECT_EQ(otherPixel, (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face));
    EXPECT_NE(grab, nullptr);
    // The grab lasts only as long as the loop.
    EXPECT_EQ(harness.PointerGrab(), nullptr);
}

TEST_F(MenuTrackingTest, TheGuardReportsAMenuLeftOpenWithoutInput) {
    std::string failure;
    harness.SetFailureHandler([&](const std::string& message) { failure = message; });
    // Nothing was scripted, so it is the harness's guard that ends the loop, and the result is
    // that of a dismissed menu.
    EXPECT_EQ(Track(), 0u);
    EXPECT_FALSE(failure.empty());
    EXPECT_EQ(OpenMenuWindow(), nullptr);
    harness.PumpUntilIdle();
    EXPECT_TRUE(harness.QuitReceived());  // passed on to the application's loop
}

}  // namespace
}  // namespace usertest

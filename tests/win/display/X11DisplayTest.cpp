// The X11 back end against a private Xvfb server: windows, presenting,
// configure/expose/close events, input, cursors, the pointer grab and the
// wait. The program chooses the x11 back end for itself before anything
// uses the display, and every test skips when Xvfb is not installed.
#include "display/x11/X11Clipboard.h"
#include "display/x11/X11Display.h"

#include <HeadlessHarness.h>
#include "support/ClipboardTestSupport.h"
#include <gtest/gtest.h>

// Xlib's macros (None, Bool, Status) come after every C++ header that uses those names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/XvfbServer.h"

// The tests work as two X clients on one private server: the back end under test, which the Win32
// calls go through, and a plain Xlib connection, the probe, which looks at the server's state and
// plays the part of other programs. A global environment starts the server and sets the variables
// before the first GetDisplay call. Windows of one recording class append messages and paint
// rectangles to two shared logs, which the fixture clears for each test. Tests usually create a
// window, settle it until it is painted and presented, provoke something, pump messages until the
// result shows, then compare the logs or the server's pixels.
extern char** environ;

namespace {

using items::testing::XvfbServer;
using winapi::display::GetDisplay;
using winapi::display::PictureView;
using winapi::display::X11Display;
using winapi::harness::HeadlessHarness;

// --- A private X server for the whole program ---

XvfbServer& Server() {
    // A function-local static, so the server object is built on first use and shared by the
    // environment, which starts and stops it, and the fixtures, which ask for its name.
    static XvfbServer server;
    return server;
}

// Written once in the environment's SetUp and read by each fixture's SetUp to decide between
// running and skipping.
bool g_serverRunning = false;

class XvfbEnvironment : public ::testing::Environment {
public:
    // googletest runs this before any test body, so the variables are in place when a test first
    // calls GetDisplay. If the server does not start, the environment variables stay untouched and
    // the fixtures skip before they ask for a display.
    void SetUp() override {
        g_serverRunning = Server().Start();
        if (!g_serverRunning) return;
        setenv("DISPLAY", Server().Name().c_str(), 1);
        setenv("ITEMS_DISPLAY", "x11", 1);
    }
    void TearDown() override { Server().Stop(); }
};

// Registered during static initialisation, so no main of its own is needed here. googletest takes
// ownership of the object and deletes it; the pointer exists only to make the registration happen.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

// --- A recording window class ---

struct Recorded {
    // Arguments are kept raw. The handle may be dead by the time a test looks at it, and an lParam
    // that pointed at data is good only while its message was being handled, so compare these
    // values but do not follow them.
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// One log for all windows of the class, in order of arrival. Tests clear it just before the action
// they study, so that messages from creating and showing a window do not count.
std::vector<Recorded>& Log() {
    static std::vector<Recorded> log;
    return log;
}

// The update rectangles that BeginPaint reported, in client coordinates, one entry per WM_PAINT.
// Child windows of the same class add to it too.
std::vector<RECT>& PaintRects() {
    static std::vector<RECT> rects;
    return rects;
}

// Left half red, right half blue, a black word on a white band.
void PaintPattern(HWND hwnd, HDC hdc) {
    // The pattern follows the client size, so a resize changes the picture. With a client 200
    // wide, red covers x 0 to 99 and blue 100 to 199, as a RECT excludes its right and bottom
    // edges. The two halves, the band and the text make a shifted or swapped picture show up as
    // differing pixels.
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    const RECT left{0, 0, client.right / 2, client.bottom};
    const RECT right{client.right / 2, 0, client.right, client.bottom};
    const RECT band{0, 20, client.right, 50};
    FillRect(hdc, &left, red);
    FillRect(hdc, &right, blue);
    FillRect(hdc, &band, white);
    // Transparent mode draws just the glyphs, so the white around the word comes from the band and
    // not from a text background.
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    TextOutW(hdc, 8, 24, L"Items on X", 10);
    DeleteObject(red);
    DeleteObject(blue);
    DeleteObject(white);
}

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Recorded before handling, so messages that the handling itself sends land after the one that
    // caused them, and a message that destroys the window is still in the log.
    Log().push_back(Recorded{hwnd, message, wParam, lParam});
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint validates the update region. Without the Begin and End pair the region would
        // stay dirty, WM_PAINT would keep coming, and Settle would never see an empty update
        // region.
        HDC hdc = BeginPaint(hwnd, &ps);
        PaintRects().push_back(ps.rcPaint);
        PaintPattern(hwnd, hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // The default handling matters to the tests: it turns a system close command into WM_CLOSE and
    // then destroys the window.
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterTestClass() {
    // Window classes last for the whole process while fixtures come and go, so the registration
    // runs once and later fixtures reuse it.
    static bool registered = false;
    if (registered) return;
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = L"X11TestWindow";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&wc);
    registered = true;
}

std::vector<Recorded> MessagesOf(HWND hwnd, UINT message) {
    // Returns copies in order of arrival, so front is the earliest and back the latest. It only
    // compares handles and therefore still works after the window has been destroyed.
    std::vector<Recorded> out;
    for (const Recorded& r : Log()) {
        if (r.hwnd == hwnd && r.message == message) out.push_back(r);
    }
    return out;
}

// --- The fixture ---

class X11DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This check comes before GetDisplay, so a skipped test does not make the process choose a
        // back end. googletest still calls TearDown after a skip, which is why TearDown tests its
        // pointers.
        if (!g_serverRunning) GTEST_SKIP() << Server().Reason();
        // The cast gives null when the process runs on another back end, which turns a wrong
        // choice into a clear failure here instead of odd ones later.
        m_display = dynamic_cast<X11Display*>(&GetDisplay());
        ASSERT_NE(m_display, nullptr) << "the x11 back end was not chosen";
        // A separate connection makes the probe a different client to the server. It sees what the
        // server really holds, not the back end's own record, and it can grab, send events and
        // take the focus as another program would.
        m_probe = XOpenDisplay(Server().Name().c_str());
        ASSERT_NE(m_probe, nullptr);
        RegisterTestClass();
        Log().clear();
        PaintRects().clear();
    }

    void TearDown() override {
        // Tests may have destroyed some of their windows already, and a failed creation leaves a
        // null in the list, so IsWindow is asked first.
        for (HWND hwnd : m_windows) {
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
        }
        if (m_probe) {
            // Done before the connection closes, so a grab left by a test that ended early cannot
            // block the pointer for the next one.
            XUngrabPointer(m_probe, CurrentTime);
            XCloseDisplay(m_probe);
        }
        // A condition that stays false makes Pump run for its whole limit. These 20 ms let events
        // caused by the destruction drain here rather than in the next test, whose SetUp then
        // clears the logs.
        if (m_display) Pump([] { return false; }, 20);
    }

    HWND Create(DWORD style, DWORD exStyle, RECT r) {
        // The rectangle is in screen coordinates with right and bottom excluded, while
        // CreateWindowExW wants a size: {40, 60, 280, 220} becomes 240 by 160 at 40, 60.
        HWND hwnd = CreateWindowExW(exStyle, L"X11TestWindow", L"", style, r.left, r.top, r.right - r.left,
                                    r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
        // Entered in the list at once, so that TearDown destroys the window even when an assertion
        // ends the test early.
        m_windows.push_back(hwnd);
        return hwnd;
    }

    // Dispatches messages until `done` holds, waiting in the back end (so
    // that X events arrive) for at most `limitMs`.
    static bool Pump(const std::function<bool()>& done, int limitMs = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        // GetMessageW blocks while the queue is empty. This 10 ms thread timer makes it return
        // regularly, so the condition and the deadline are checked again even when nothing else
        // arrives.
        const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
        bool reached = false;
        for (;;) {
            MSG msg;
            // The queue is emptied before the condition is tested, so the condition sees the
            // effect of all messages already waiting. It is also tested before the deadline, so it
            // is evaluated at least once however short the limit.
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (done()) {
                reached = true;
                break;
            }
            if (std::chrono::steady_clock::now() > end) break;
            // This is the wait inside the back end, where X events come in; the PeekMessageW loop
            // alone would spin. A result of 0, for WM_QUIT, is not dispatched and the loop goes on
            // until the condition or the deadline.
            if (GetMessageW(&msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        KillTimer(nullptr, timer);
        return reached;
    }

    // Pumps until the window has been presented and nothing is left to paint.
    void Settle(HWND hwnd) {
        // Both halves are needed: a new window has an empty present count before its first paint,
        // and a window presented earlier may still have an area waiting to be painted.
        Pump([&] { return PresentsOf(hwnd) > 0 && !GetUpdateRect(hwnd, nullptr, FALSE); });
        // Late events, such as exposures from mapping, get 30 ms to arrive, so they do not show up
        // in the measurements a test takes next.
        Pump([] { return false; }, 30);
        XSync(m_probe, False);
    }

    int PresentsOf(HWND hwnd) const {
        // The back end may send a picture through shared memory or inside the request, depending
        // on its size, so tests that only ask whether something was presented add up both
        // counters.
        const X11Display::Stats s = m_display->GetStats(hwnd);
        return s.shmPuts + s.plainPuts;
    }

    // Gives 0 for a window that has no X window of its own, such as a child or one already
    // destroyed; several tests rely on that.
    Window XidOf(HWND hwnd) const { return static_cast<Window>(m_display->NativeWindowId(hwnd)); }

    // The window's pixels as the X server has them.
    std::vector<uint32_t> ServerPixels(Window xid, int width, int height) const {
        // The order matters. The back end's connection is synchronised first, so its drawing has
        // reached the server before the probe, on another connection, asks for the pixels.
        // Requests on two connections have no order between them otherwise.
        m_display->Sync();
        XSync(m_probe, False);
        std::vector<uint32_t> out;
        XImage* image = XGetImage(m_probe, xid, 0, 0, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
        // A failed read gives an empty vector, which CountDifferences reports as -1 against a real
        // picture, so it cannot pass for a match.
        if (!image) return out;
        for (int y = 0; y < height; ++y) {
            // Pixels go row by row from the top left. The mask drops the top byte, which carries
            // no colour, so values compare directly with the composed picture.
            for (int x = 0; x < width; ++x)
                out.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
        }
        XDestroyImage(image);
        return out;
    }

    static int CountDifferences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        // A size mismatch gives -1 and not 0, so tests expecting 0 fail on it. Two empty pictures
        // do count as equal, so where that could happen a test checks for an empty picture first.
        if (a.size() != b.size()) return -1;
        int count = 0;
        for (size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
        return count;
    }

    void SendToWindow(Window xid, XEvent& ev, long mask) {
        // The mask picks the clients that receive the event: those that selected it on this
        // window. With NoEventMask it goes to the client that created the window, which is how
        // protocol messages travel. False keeps it from propagating to ancestor windows.
        XSendEvent(m_probe, xid, False, mask, &ev);
        // Xlib buffers requests. Without the flush the event could sit in the probe's buffer while
        // the test waits for it on the other connection.
        XFlush(m_probe);
    }

    // Borrowed: this is the display of the whole process, so the fixture does not delete it. The
    // probe connection, in contrast, is opened and closed by each fixture.
    X11Display* m_display = nullptr;
    ::Display* m_probe = nullptr;
    std::vector<HWND> m_windows;
};

// --- Native windows ---

struct WindowKindCase {
    // Becomes part of the test's name, so it may hold only letters and digits and must differ from
    // the other cases.
    const char* name;
    DWORD style;
    DWORD exStyle;
    // True where the window manager must leave the window alone. In the cases below that holds for
    // popups and tool windows, while an ordinary overlapped window is left to the manager.
    bool overrideRedirect;
};

class X11WindowKindTest : public X11DisplayTest, public ::testing::WithParamInterface<WindowKindCase> {};

TEST_P(X11WindowKindTest, TopLevelWindowIsAnXWindowWhereTheWindowIs) {
    const WindowKindCase& c = GetParam();
    HWND hwnd = Create(c.style | WS_VISIBLE, c.exStyle, RECT{40, 60, 280, 220});
    ASSERT_NE(hwnd, nullptr);
    Settle(hwnd);
    const Window xid = XidOf(hwnd);
    ASSERT_NE(xid, 0u);
    XWindowAttributes a{};
    // The probe asks the server for position, size and map state. The position is relative to the
    // X parent, so it equals screen coordinates for a window placed directly under the root. The
    // rectangle {40, 60, 280, 220} must give 40, 60 and 240 by 160.
    ASSERT_TRUE(XGetWindowAttributes(m_probe, xid, &a));
    EXPECT_EQ(a.map_state, IsViewable);
    EXPECT_EQ(a.override_redirect != 0, c.overrideRedirect);
    EXPECT_EQ(a.x, 40);
    EXPECT_EQ(a.y, 60);
    EXPECT_EQ(a.width, 240);
    EXPECT_EQ(a.height, 160);

    // Hiding only unmaps: the same X window must still answer, now as unmapped. Destroying the
    // window is what ends the link from handle to X window, so the id becomes 0.
    ShowWindow(hwnd, SW_HIDE);
    m_display->Sync();
    XSync(m_probe, False);
    ASSERT_TRUE(XGetWindowAttributes(m_probe, xid, &a));
    EXPECT_EQ(a.map_state, IsUnmapped);
    DestroyWindow(hwnd);
    EXPECT_EQ(XidOf(hwnd), 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, X11WindowKindTest,
                         ::testing::Values(WindowKindCase{"Overlapped", WS_OVERLAPPEDWINDOW, 0, false},
                                           WindowKindCase{"Popup", WS_POPUP, 0, true},
                                           WindowKindCase{"BorderedPopup", WS_POPUP | WS_BORDER, 0, true},
                                           WindowKindCase{"ToolWindow", WS_OVERLAPPED | WS_CAPTION,
                                                          WS_EX_TOOLWINDOW, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The window manager learns which windows stay above the others.
TEST_F(X11DisplayTest, TopmostWindowAsksToStayAbove) {
    for (const DWORD exStyle : {DWORD{0}, DWORD{WS_EX_TOPMOST}}) {
        HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, exStyle, RECT{10, 10, 210, 110});
        Settle(hwnd);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        // The 16 is the most 32-bit units to return. The call succeeds for a missing property too
        // and then reports no items, which is the expected result for the window without the
        // topmost style.
        XGetWindowProperty(m_probe, XidOf(hwnd), XInternAtom(m_probe, "_NET_WM_STATE", False), 0, 16, False,
                           AnyPropertyType, &type, &format, &count, &after, &data);
        // The count is tested first, so the data is read only when there is an item. Xlib hands
        // back 32-bit properties as an array of long, the size of an Atom. Exactly one state is
        // expected, so a second state on the window would make this false.
        const bool above = count == 1 && reinterpret_cast<Atom*>(data)[0] ==
                                             XInternAtom(m_probe, "_NET_WM_STATE_ABOVE", False);
        if (data) XFree(data);
        EXPECT_EQ(above, exStyle == WS_EX_TOPMOST);
    }
}

TEST_F(X11DisplayTest, WindowTextIsTheTitle) {
    HWND hwnd = CreateWindowExW(0, L"X11TestWindow", L"First", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                                100, nullptr, nullptr, nullptr, nullptr);
    m_windows.push_back(hwnd);
    Settle(hwnd);
    auto title = [&] {
        // SetWindowTextW sends the title on the back end's connection. The sync makes sure the
        // server has it before the probe reads, since no messages are pumped in between.
        m_display->Sync();
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(m_probe, XidOf(hwnd), XInternAtom(m_probe, "_NET_WM_NAME", False), 0, 256, False,
                           XInternAtom(m_probe, "UTF8_STRING", False), &type, &format, &count, &after, &data);
        // The property is raw UTF-8 with a length, so the string is built from the count. A
        // missing property gives an empty title.
        std::string text = data ? std::string(reinterpret_cast<char*>(data), count) : std::string();
        if (data) XFree(data);
        return text;
    };
    EXPECT_EQ(title(), "First");
    // Covers one character of two UTF-8 bytes, U+00E9 as C3 A9, and one of four, U+1F600 as F0 9F
    // 98 80.
    SetWindowTextW(hwnd, L"Gal\u00E9rie \U0001F600");
    EXPECT_EQ(title(), "Gal\xC3\xA9rie \xF0\x9F\x98\x80");
    // The same character as a UTF-16 surrogate pair.
    const WCHAR pair[] = {L'G', 0xD83D, 0xDE00, 0};
    // The two halves must be joined before encoding: 0xD83D gives 0x3D shifted left by 10, 0xF400,
    // and 0xDE00 adds 0x200. With 0x10000 on top that is 0x1F600, so the same four bytes are
    // expected. Encoding each half by itself would give six bytes that are not valid UTF-8.
    SetWindowTextW(hwnd, pair);
    EXPECT_EQ(title(), "G\xF0\x9F\x98\x80");
}

TEST_F(X11DisplayTest, TopLevelWindowsNameTheirProgramAndProcess) {
    HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, RECT{10, 10, 210, 110});
    Settle(hwnd);
    const Window xid = XidOf(hwnd);
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(m_probe, xid, &hint));
    const std::string instance = hint.res_name ? hint.res_name : "";
    const std::string windowClass = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    // The instance name is the program's file name without its directory, and the class is the
    // same name with its first letter in upper case. The cast to unsigned char is needed because
    // toupper is undefined for negative values.
    EXPECT_EQ(instance, program_invocation_short_name);
    std::string capitalised = instance;
    capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitalised[0])));
    EXPECT_EQ(windowClass, capitalised);

    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(m_probe, xid, XInternAtom(m_probe, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type,
                       &format, &count, &after, &data);
    ASSERT_EQ(count, 1u);
    // A property of format 32 arrives as long even where long has 64 bits, so it must be read as
    // long and not as a 32-bit integer. The assertion on the count before it guards the read.
    EXPECT_EQ(*reinterpret_cast<long*>(data), static_cast<long>(getpid()));
    XFree(data);
    // The process id means something only with the host it runs on.
    XTextProperty machine{};
    ASSERT_TRUE(XGetWMClientMachine(m_probe, xid, &machine));
    EXPECT_GT(machine.nitems, 0u);
    XFree(machine.value);
}

// Xft.dpi in the server's resources (what xrdb loads), else the screen's
// size in millimetres, gives the resolution GetDeviceCaps reports.
TEST_F(X11DisplayTest, DpiIsXftDpiWhenSetElseFromTheScreensMillimetres) {
    const int screen = DefaultScreen(m_probe);
    const Window root = RootWindow(m_probe, screen);
    // Dots per inch from pixels and millimetres, with 25.4 mm to the inch and rounding to the
    // nearest. A screen 1280 pixels and 325 mm wide gives 1280 * 25.4 / 325 = 100.04, so 100. The
    // two axes are worked out separately and may differ.
    const SIZE fromSize{static_cast<LONG>(std::lround(DisplayWidth(m_probe, screen) * 25.4 /
                                                      DisplayWidthMM(m_probe, screen))),
                        static_cast<LONG>(std::lround(DisplayHeight(m_probe, screen) * 25.4 /
                                                      DisplayHeightMM(m_probe, screen)))};
    struct Case {
        const char* resources;  // null: no resources at all
        SIZE dpi;
    };
    // The cases cover no property, a tab before the value, a fraction among other resources (120.4
    // gives 120), a value that is no number, and resources without the entry. The last two must
    // fall back to the screen's size, just as when the property is missing.
    const Case cases[] = {
        {nullptr, fromSize},
        {"Xft.dpi:\t144\n", SIZE{144, 144}},
        {"Xcursor.size: 24\nXft.dpi: 120.4\nXft.antialias: 1\n", SIZE{120, 120}},
        {"Xft.dpi: lots\n", fromSize},
        {"Xcursor.size: 24\n", fromSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resources ? c.resources : "no resources");
        if (c.resources) {
            XChangeProperty(m_probe, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(c.resources),
                            static_cast<int>(std::strlen(c.resources)));
        } else {
            XDeleteProperty(m_probe, root, XA_RESOURCE_MANAGER);
        }
        // The property has to be on the server before the next line opens its own connection;
        // otherwise that connection could still read the previous case's resources.
        XSync(m_probe, False);
        X11Display display(Server().Name().c_str());  // resources are read on connecting
        ASSERT_TRUE(display.IsConnected());
        EXPECT_EQ(display.Dpi().cx, c.dpi.cx);
        EXPECT_EQ(display.Dpi().cy, c.dpi.cy);
    }
    // The property belongs to the server, not to this test. It is removed so that connections
    // opened by later tests do not pick up the last case.
    XDeleteProperty(m_probe, root, XA_RESOURCE_MANAGER);
    XSync(m_probe, False);

    HDC screenDc = GetDC(nullptr);
    // These compare against the process's own display and not the cases above, since that
    // connection was made before the properties were changed.
    EXPECT_EQ(GetDeviceCaps(screenDc, LOGPIXELSX), m_display->Dpi().cx);
    EXPECT_EQ(GetDeviceCaps(screenDc, LOGPIXELSY), m_display->Dpi().cy);
    ReleaseDC(nullptr, screenDc);
}

TEST_F(X11DisplayTest, OnlyShownWindowsAreReadBack) {
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{10, 10, 110, 60});
    Settle(hwnd);
    std::vector<uint32_t> pixels;
    SIZE size{0, 0};
    // The rectangle {10, 10, 110, 60} is 100 by 50, so 5000 pixels are expected. A hidden window
    // and a null handle must both be refused, not answered with an old picture.
    EXPECT_TRUE(m_display->ReadNativeWindow(hwnd, pixels, size));
    EXPECT_EQ(size.cx, 100);
    EXPECT_EQ(size.cy, 50);
    EXPECT_EQ(pixels.size(), 5000u);
    ShowWindow(hwnd, SW_HIDE);
    EXPECT_FALSE(m_display->ReadNativeWindow(hwnd, pixels, size));
    EXPECT_FALSE(m_display->ReadNativeWindow(nullptr, pixels, size));
}

// A harness that guards every back end runs scripted input on the screen
// on its virtual clock: five virtual seconds pass at once.
TEST_F(X11DisplayTest, AGuardedHarnessScriptsInputOnScreen) {
    HeadlessHarness::Options options;
    options.guardEveryBackEnd = true;
    HeadlessHarness harness(options);
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{10, 10, 210, 110});
    harness.PumpUntilIdle();
    // Read after the harness is idle, so the time spent creating the window is not counted in the
    // five virtual seconds.
    const DWORD start = harness.Now();
    const auto realStart = std::chrono::steady_clock::now();
    harness.ScriptClick(HeadlessHarness::Button::Left, HeadlessHarness::ScreenPoint(hwnd, 20, 20), 5000);
    MSG msg;
    // The loop ends at the button release, the last message of the click. WM_QUIT would end it
    // too, as GetMessageW then returns 0.
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        DispatchMessageW(&msg);
        if (msg.message == WM_LBUTTONUP) break;
    }
    // The virtual clock must have moved by exactly the scripted delay, while the real clock stays
    // under 4 seconds. A harness that really waited would need at least 5 and fail the second
    // check.
    EXPECT_EQ(harness.Now() - start, 5000u);
    EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(4));
    harness.Reset();
    // The list is emptied after the reset so that TearDown does not go through handles from before
    // it.
    m_windows.clear();
}

TEST_F(X11DisplayTest, ChildWindowsAreCompositedNotNative) {
    HWND parent = Create(WS_POPUP | WS_VISIBLE, 0, RECT{10, 10, 210, 110});
    HWND child = CreateWindowExW(0, L"X11TestWindow", L"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent,
                                 nullptr, nullptr, nullptr);
    Settle(parent);
    EXPECT_NE(XidOf(parent), 0u);
    // The child gets no X window. Its pixels are expected inside the parent's, and the comparison
    // below checks that the parent's X window holds the whole composed picture, child included.
    EXPECT_EQ(XidOf(child), 0u);
    const winapi::harness::Picture composed = HeadlessHarness::ComposedPicture(parent);
    EXPECT_EQ(CountDifferences(ServerPixels(XidOf(parent), composed.width, composed.height), composed.pixels),
              0);
}

// --- Presenting ---

struct PaintCase {
    const char* name;
    DWORD style;
};

class X11PaintTest : public X11DisplayTest, public ::testing::WithParamInterface<PaintCase> {};

TEST_P(X11PaintTest, GdiPaintingReachesTheServerPixelForPixel) {
    HWND hwnd = Create(GetParam().style | WS_VISIBLE, 0, RECT{100, 100, 420, 300});
    Settle(hwnd);
    const winapi::harness::Picture composed = HeadlessHarness::ComposedPicture(hwnd);
    // Needed before comparing, because two empty pictures would count as equal and the test would
    // pass without having looked at anything.
    ASSERT_FALSE(composed.IsEmpty());
    const std::vector<uint32_t> server = ServerPixels(XidOf(hwnd), composed.width, composed.height);
    EXPECT_EQ(CountDifferences(server, composed.pixels), 0);
    // The harness reads the same pixels back through the back end.
    const winapi::harness::Picture onScreen = HeadlessHarness::ScreenPicture(hwnd);
    EXPECT_EQ(onScreen.width, composed.width);
    EXPECT_EQ(CountDifferences(onScreen.pixels, server), 0);
    // The picture is not trivially uniform: the text is there.
    int black = 0;
    // Red, blue and white alone contain no pixel of value 0, so in the popup case black pixels
    // come from the text. Matching pictures without any text would otherwise pass.
    for (uint32_t p : server) black += p == 0;
    EXPECT_GT(black, 10);
}

INSTANTIATE_TEST_SUITE_P(Styles, X11PaintTest,
                         ::testing::Values(PaintCase{"Popup", WS_POPUP},
                                           PaintCase{"Framed", WS_OVERLAPPEDWINDOW}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DamageCase {
    RECT invalid;
};

class X11DamageTest : public X11DisplayTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(X11DamageTest, OnlyTheDamagedRectangleIsPut) {
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 300, 200});
    Settle(hwnd);
    // Taken after settling, so the first full present is already in the counters and the
    // differences below belong to this one invalidation.
    const X11Display::Stats before = m_display->GetStats(hwnd);
    const RECT r = GetParam().invalid;
    InvalidateRect(hwnd, &r, TRUE);
    Pump([&] { return PresentsOf(hwnd) > before.shmPuts + before.plainPuts; });
    // Waiting a little longer after the first new present gives a needless second one the chance
    // to appear; the check for exactly one more would miss it otherwise.
    Pump([] { return false; }, 30);
    const X11Display::Stats after = m_display->GetStats(hwnd);
    EXPECT_EQ(after.shmPuts + after.plainPuts, before.shmPuts + before.plainPuts + 1);
    // The pixel counter must grow by the area of the rectangle alone: {10, 10, 30, 20} is 20 * 10
    // = 200 pixels of the window's 60000. The other cases are the top row, the rightmost column
    // and a large inner block.
    EXPECT_EQ(after.pixelsPut - before.pixelsPut,
              static_cast<uint64_t>((r.right - r.left) * (r.bottom - r.top)));
    const winapi::harness::Picture composed = HeadlessHarness::ComposedPicture(hwnd);
    EXPECT_EQ(CountDifferences(ServerPixels(XidOf(hwnd), composed.width, composed.height), composed.pixels),
              0);
}

INSTANTIATE_TEST_SUITE_P(Rects, X11DamageTest,
                         ::testing::Values(DamageCase{{10, 10, 30, 20}}, DamageCase{{0, 0, 300, 1}},
                                           DamageCase{{299, 0, 300, 200}}, DamageCase{{100, 50, 250, 180}}));

// Both ways to the server, on back ends of their own (the process's one
// keeps its setting): a full picture, then an update of one rectangle that
// must leave the rest as it was.
struct PutPathCase {
    const char* name;
    bool noShm;
    // Right and bottom are excluded. The large update, 300 by 223, is 66900 pixels and the small
    // one, 95 by 53, is 5035. Only the large one is expected to use shared memory when that is
    // available.
    RECT update;
    // Expected totals after both presents, the full picture and the update. The small update with
    // shared memory gives one of each kind.
    int sharedPuts;
    int plainPuts;
};

class X11PutPathTest : public X11DisplayTest, public ::testing::WithParamInterface<PutPathCase> {};

TEST_P(X11PutPathTest, UpdatesOnlyTheDamagedRectangle) {
    // The variable is set around the constructor only and removed right after it, so it affects
    // this display and not one that a later test makes.
    if (GetParam().noShm) {
        setenv("ITEMS_X11_NO_SHM", "1", 1);
    } else {
        unsetenv("ITEMS_X11_NO_SHM");
    }
    X11Display display(Server().Name().c_str());
    unsetenv("ITEMS_X11_NO_SHM");
    ASSERT_TRUE(display.IsConnected());
    EXPECT_EQ(display.UsesSharedMemory(), !GetParam().noShm);
    // No real window stands behind this handle. It only identifies the native window to this
    // second display, and using a made-up value keeps the process's own display and window list
    // out of the test.
    HWND fake = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7F001));
    constexpr int kWidth = 320;
    constexpr int kHeight = 240;
    display.CreateNativeWindow(fake, {RECT{500, 500, 500 + kWidth, 500 + kHeight}, true, false, false});
    display.ShowNativeWindow(fake, true);
    std::vector<uint32_t> first(kWidth * kHeight);
    std::vector<uint32_t> second(kWidth * kHeight);
    for (int i = 0; i < kWidth * kHeight; ++i) {
        // The unsigned product wraps, which is well defined, and gives neighbouring pixels
        // different values, so a row or column offset is noticed. The second picture is the
        // complement, so it differs from the first at every pixel.
        first[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
        second[i] = ~first[i] & 0xFFFFFF;
    }
    display.Present(fake, RECT{0, 0, kWidth, kHeight}, PictureView{first.data(), kWidth, kHeight});
    const RECT update = GetParam().update;
    // The whole second picture is passed, but just the update rectangle may be taken from it.
    // Anything copied from outside would show as a pixel of the wrong picture in the loop below.
    display.Present(fake, update, PictureView{second.data(), kWidth, kHeight});
    const X11Display::Stats stats = display.GetStats(fake);
    EXPECT_EQ(stats.shmPuts, GetParam().sharedPuts);
    EXPECT_EQ(stats.plainPuts, GetParam().plainPuts);
    display.Sync();
    const std::vector<uint32_t> server =
        ServerPixels(static_cast<Window>(display.NativeWindowId(fake)), kWidth, kHeight);
    ASSERT_EQ(server.size(), first.size());
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Half-open on both axes, as RECT is: with {5, 7, 100, 60}, x = 99 must come from the
            // second picture and x = 100 from the first.
            const bool inside = x >= update.left && x < update.right && y >= update.top && y < update.bottom;
            const size_t i = static_cast<size_t>(y) * kWidth + x;
            wrong += server[i] != (inside ? second[i] : first[i]);
        }
    }
    EXPECT_EQ(wrong, 0);
    display.DestroyNativeWindow(fake);
}

INSTANTIATE_TEST_SUITE_P(Paths, X11PutPathTest,
                         ::testing::Values(PutPathCase{"SharedMemory", false, {5, 7, 305, 230}, 2, 0},
                                           // A few pixels are cheaper sent in the request.
                                           PutPathCase{
                                               "SharedMemorySmallUpdate", false, {5, 7, 100, 60}, 1, 1},
                                           PutPathCase{"PlainPut", true, {5, 7, 305, 230}, 0, 2},
                                           PutPathCase{"PlainPutSmallUpdate", true, {5, 7, 100, 60}, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Events from the server ---

TEST_F(X11DisplayTest, ConfigureNotifyMovesAndSizesTheWindow) {
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{20, 20, 220, 170});
    Settle(hwnd);
    Log().clear();
    // The probe moves the window as a window manager or user would, so the program learns of it
    // only through the server's event. The expected rectangle is 300 + 320 = 620 to the right and
    // 200 + 240 = 440 at the bottom.
    XMoveResizeWindow(m_probe, XidOf(hwnd), 300, 200, 320, 240);
    XFlush(m_probe);
    ASSERT_TRUE(Pump([&] {
        RECT r;
        GetWindowRect(hwnd, &r);
        return r.left == 300 && r.top == 200 && r.right == 620 && r.bottom == 440;
    }));
    const auto sizes = MessagesOf(hwnd, WM_SIZE);
    const auto moves = MessagesOf(hwnd, WM_MOVE);
    ASSERT_FALSE(sizes.empty());
    ASSERT_FALSE(moves.empty());
    // The last message is checked, since moving and sizing may be reported in more than one step.
    // A popup without a border has a client area as large as the window, so WM_SIZE carries 320 by
    // 240.
    EXPECT_EQ(sizes.back().lParam, MAKELPARAM(320, 240));
    EXPECT_EQ(moves.back().lParam, MAKELPARAM(300, 200));
    // The new area is painted and presented.
    Settle(hwnd);
    const winapi::harness::Picture composed = HeadlessHarness::ComposedPicture(hwnd);
    EXPECT_EQ(composed.width, 320);
    EXPECT_EQ(CountDifferences(ServerPixels(XidOf(hwnd), composed.width, composed.height), composed.pixels),
              0);
}

TEST_F(X11DisplayTest, OwnMovesDoNotComeBackAsResizes) {
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{20, 20, 220, 170});
    Settle(hwnd);
    SetWindowPos(hwnd, nullptr, 50, 60, 100, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    // The second call follows with no pumping between, so the server's report of the first
    // position can arrive when the window is already elsewhere. Acting on it would put the window
    // back at 50, 60.
    SetWindowPos(hwnd, nullptr, 70, 80, 120, 90, SWP_NOZORDER | SWP_NOACTIVATE);
    // Cleared after the calls, whose own size messages are legitimate. Whatever WM_SIZE shows up
    // during the following 100 ms could only be the server's echo.
    Log().clear();
    Pump([] { return false; }, 100);
    EXPECT_TRUE(MessagesOf(hwnd, WM_SIZE).empty());
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 70);
    EXPECT_EQ(r.bottom, 170);
    XWindowAttributes a{};
    // Checks that the server ended at the same place as the window: 70, 80 with a height of 90,
    // hence the bottom of 170 above.
    m_display->Sync();
    XGetWindowAttributes(m_probe, XidOf(hwnd), &a);
    EXPECT_EQ(a.x, 70);
    EXPECT_EQ(a.height, 90);
}

TEST_F(X11DisplayTest, ExposeInvalidatesAndRepresentsTheArea) {
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 200, 150});
    Settle(hwnd);
    PaintRects().clear();
    const int before = PresentsOf(hwnd);
    // Clearing with exposures: the server forgets the pixels and says so.
    XSetWindowBackground(m_probe, XidOf(hwnd), 0x00FF00);
    // The last argument asks the server for Expose events. The area is painted with the green
    // background set above, so if the window were not presented again the pixel comparison at the
    // end would find green.
    XClearArea(m_probe, XidOf(hwnd), 10, 20, 50, 40, True);
    XFlush(m_probe);
    ASSERT_TRUE(Pump([&] { return !PaintRects().empty() && PresentsOf(hwnd) > before; }));
    const RECT painted = PaintRects().front();
    // The area 50 by 40 at 10, 20 ends at 60, 60. The bounds are one-sided because painting more
    // than was exposed is correct, while painting less is not.
    EXPECT_LE(painted.left, 10);
    EXPECT_LE(painted.top, 20);
    EXPECT_GE(painted.right, 60);
    EXPECT_GE(painted.bottom, 60);
    Settle(hwnd);
    const winapi::harness::Picture composed = HeadlessHarness::ComposedPicture(hwnd);
    EXPECT_EQ(CountDifferences(ServerPixels(XidOf(hwnd), composed.width, composed.height), composed.pixels),
              0);
}

TEST_F(X11DisplayTest, ExposuresAPresentAlreadyCoveredCostNoRepaint) {
    // Mapping exposes the whole window, but the first present puts all of it.
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 200, 150});
    Settle(hwnd);
    Pump([] { return false; }, 50);
    // SetUp cleared the list before the window existed, so this counts all its paints. Repainting
    // for the exposure from mapping would make it 2.
    EXPECT_EQ(PaintRects().size(), 1u);
}

TEST_F(X11DisplayTest, DeleteWindowRequestIsSystemClose) {
    HWND hwnd = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, RECT{50, 50, 350, 250});
    Settle(hwnd);
    const Window xid = XidOf(hwnd);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = xid;
    ev.xclient.message_type = XInternAtom(m_probe, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    // This is how a window manager asks a window to close: a message of type WM_PROTOCOLS whose
    // first value names the request. The program must act on it itself, as the server destroys
    // nothing.
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(m_probe, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    SendToWindow(xid, ev, NoEventMask);
    ASSERT_TRUE(Pump([&] { return !IsWindow(hwnd); }));
    const auto commands = MessagesOf(hwnd, WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    // The low four bits of a WM_SYSCOMMAND wParam are for the system's use, so they are masked off
    // before comparing. The messages can be read although the window is gone, because the log
    // keeps its own copies.
    EXPECT_EQ(commands[0].wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
    EXPECT_EQ(MessagesOf(hwnd, WM_CLOSE).size(), 1u);
    EXPECT_EQ(XidOf(hwnd), 0u);
}

TEST_F(X11DisplayTest, ServerFocusActivatesAndAnotherClientDeactivates) {
    HWND first = Create(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 100, 100});
    HWND second = Create(WS_POPUP | WS_VISIBLE, 0, RECT{200, 0, 300, 100});
    Settle(first);
    Settle(second);
    // The second window is made active first, so that the later change to the first can only come
    // from the server's focus event.
    SetActiveWindow(second);
    ASSERT_EQ(GetActiveWindow(), second);
    XSetInputFocus(m_probe, XidOf(first), RevertToParent, CurrentTime);
    XFlush(m_probe);
    ASSERT_TRUE(Pump([&] { return GetActiveWindow() == first; }));

    // Another application's window takes the focus.
    Log().clear();
    const Window foreign =
        XCreateSimpleWindow(m_probe, DefaultRootWindow(m_probe), 500, 500, 50, 50, 0, 0, 0);
    XSetWindowAttributes attributes{};
    // An override-redirect window is mapped directly, without a window manager stepping in. It
    // must be viewable before it can take the focus, as the server answers a focus request for an
    // unviewable window with an error.
    attributes.override_redirect = True;
    XChangeWindowAttributes(m_probe, foreign, CWOverrideRedirect, &attributes);
    XMapWindow(m_probe, foreign);
    XSync(m_probe, False);
    XSetInputFocus(m_probe, foreign, RevertToParent, CurrentTime);
    XFlush(m_probe);
    // The whole application loses activation, not just one window: the first window hears
    // WM_ACTIVATEAPP with FALSE and the thread has no active window afterwards.
    ASSERT_TRUE(Pump([&] { return !MessagesOf(first, WM_ACTIVATEAPP).empty(); }));
    EXPECT_EQ(MessagesOf(first, WM_ACTIVATEAPP).back().wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    XDestroyWindow(m_probe, foreign);
    XSync(m_probe, False);
}

TEST_F(X11DisplayTest, KeyboardGrabOfAnotherClientKeepsTheActivation) {
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 100, 100});
    Settle(hwnd);
    XSetInputFocus(m_probe, XidOf(hwnd), RevertToParent, CurrentTime);
    XFlush(m_probe);
    ASSERT_TRUE(Pump([&] { return GetActiveWindow() == hwnd; }));
    Log().clear();
    // A window manager opening its menu grabs the keyboard for a moment.
    ASSERT_EQ(
        XGrabKeyboard(m_probe, DefaultRootWindow(m_probe), False, GrabModeAsync, GrabModeAsync, CurrentTime),
        GrabSuccess);
    // A grab makes the server report the focus as lost, and the release as regained, though the
    // focus itself has not moved. Each half gets 50 ms so that both events are handled before the
    // activation is checked.
    XSync(m_probe, False);
    Pump([] { return false; }, 50);
    XUngrabKeyboard(m_probe, CurrentTime);
    XSync(m_probe, False);
    Pump([] { return false; }, 50);
    EXPECT_EQ(GetActiveWindow(), hwnd);
    EXPECT_TRUE(MessagesOf(hwnd, WM_ACTIVATEAPP).empty());
}

// --- Pointer and keyboard ---

struct PointerCase {
    const char* name;
    // An X event type. It also decides which member of the event union the test fills and which
    // mask it sends with.
    int type;  // ButtonPress, ButtonRelease or MotionNotify
    unsigned button;
    UINT message;
    // X reports the wheel as presses of buttons 4 and 5, so a press of one must become a
    // WM_MOUSEWHEEL and not a button message.
    int wheel;  // expected wheel delta for WM_MOUSEWHEEL
};

class X11PointerTest : public X11DisplayTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(X11PointerTest, BecomesTheMouseMessage) {
    const PointerCase& c = GetParam();
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{200, 100, 400, 300});
    Settle(hwnd);
    SetFocus(hwnd);
    const Window xid = XidOf(hwnd);
    XEvent ev{};
    ev.type = c.type;
    if (c.type == MotionNotify) {
        // The event carries the point twice: 30, 40 within the window and 230, 140 on the screen,
        // which agree as the window sits at 200, 100. Keep both in step when changing the
        // rectangle.
        ev.xmotion = XMotionEvent{
            MotionNotify, 0,   True, m_probe,      xid, DefaultRootWindow(m_probe), None, CurrentTime, 30, 40,
            230,          140, 0,    NotifyNormal, True};
    } else {
        ev.xbutton = XButtonEvent{c.type, 0,           True, m_probe, xid, DefaultRootWindow(m_probe),
                                  None,   CurrentTime, 30,   40,      230, 140,
                                  0,      c.button,    True};
    }
    const long mask = c.type == ButtonPress     ? ButtonPressMask
                      : c.type == ButtonRelease ? ButtonReleaseMask
                                                : PointerMotionMask;
    if (c.type == ButtonRelease) {
        // A release needs a press before it.
        XEvent press = ev;
        press.type = ButtonPress;
        press.xbutton.type = ButtonPress;
        SendToWindow(xid, press, ButtonPressMask);
    }
    Log().clear();
    // The log is filtered by message below, so the button-down from the preceding press does not
    // disturb the check of a release.
    SendToWindow(xid, ev, mask);
    ASSERT_TRUE(Pump([&] { return !MessagesOf(hwnd, c.message).empty(); })) << c.name;
    const Recorded r = MessagesOf(hwnd, c.message).back();
    if (c.message == WM_MOUSEWHEEL) {
        // Wheel messages differ from the other mouse messages in both parameters: the delta is the
        // signed high word of wParam, and the point is in screen coordinates, so 230, 140 instead
        // of 30, 40.
        EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(r.wParam), c.wheel);
        EXPECT_EQ(r.lParam, MAKELPARAM(230, 140));  // screen coordinates
    } else {
        EXPECT_EQ(r.lParam, MAKELPARAM(30, 40));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Events, X11PointerTest,
    ::testing::Values(PointerCase{"Move", MotionNotify, 0, WM_MOUSEMOVE, 0},
                      PointerCase{"LeftDown", ButtonPress, Button1, WM_LBUTTONDOWN, 0},
                      PointerCase{"MiddleDown", ButtonPress, Button2, WM_MBUTTONDOWN, 0},
                      PointerCase{"RightDown", ButtonPress, Button3, WM_RBUTTONDOWN, 0},
                      PointerCase{"LeftUp", ButtonRelease, Button1, WM_LBUTTONUP, 0},
                      PointerCase{"RightUp", ButtonRelease, Button3, WM_RBUTTONUP, 0},
                      PointerCase{"WheelAway", ButtonPress, Button4, WM_MOUSEWHEEL, WHEEL_DELTA},
                      PointerCase{"WheelToward", ButtonPress, Button5, WM_MOUSEWHEEL, -WHEEL_DELTA}),
    [](const auto& info) { return std::string(info.param.name); });

struct KeyCase {
    const char* name;
    KeySym keysym;
    // The modifier bits the event arrives with. Shift is given here and not as a key press of its
    // own, so each case expects a single WM_KEYDOWN.
    unsigned state;
    UINT vk;
    // The character after modifiers, while vk stays the key itself: XK_a with Shift is still 'A'
    // as a key, but its character changes from 'a' to 'A'.
    WCHAR ch;  // 0: no WM_CHAR
};

class X11KeyTest : public X11DisplayTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(X11KeyTest, BecomesKeyDownCharAndKeyUp) {
    const KeyCase& c = GetParam();
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{200, 100, 400, 300});
    Settle(hwnd);
    // Key messages go to the window with the focus, so it is set explicitly instead of relying on
    // creation to do it.
    SetFocus(hwnd);
    const Window xid = XidOf(hwnd);
    // An event holds a key code, not a symbol, so the code is looked up in the server's own
    // keymap. KeypadEnd and KeypadDigitWithNumLock therefore send the same code, and just the
    // Mod2Mask bit turns VK_END into the digit 1.
    const KeyCode code = XKeysymToKeycode(m_probe, c.keysym);
    ASSERT_NE(code, 0) << "no key for the symbol in the server's keymap";
    Log().clear();
    XEvent ev{};
    ev.xkey =
        XKeyEvent{KeyPress, 0,   True,    m_probe, xid, DefaultRootWindow(m_probe), None, CurrentTime, 10, 10,
                  210,      110, c.state, code,    True};
    SendToWindow(xid, ev, KeyPressMask);
    ev.xkey.type = KeyRelease;
    SendToWindow(xid, ev, KeyReleaseMask);
    // Waiting for the key-up is enough: WM_CHAR is posted when Pump translates the key-down, which
    // comes earlier, so both are in the log by then.
    ASSERT_TRUE(Pump([&] { return !MessagesOf(hwnd, WM_KEYUP).empty(); })) << c.name;
    const auto downs = MessagesOf(hwnd, WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wParam, c.vk);
    EXPECT_EQ(MessagesOf(hwnd, WM_KEYUP)[0].wParam, c.vk);
    const auto chars = MessagesOf(hwnd, WM_CHAR);
    if (c.ch) {
        ASSERT_EQ(chars.size(), 1u);
        EXPECT_EQ(chars[0].wParam, static_cast<WPARAM>(c.ch));
    } else {
        EXPECT_TRUE(chars.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, X11KeyTest,
    ::testing::Values(
        KeyCase{"Letter", XK_a, 0, 'A', L'a'}, KeyCase{"ShiftedLetter", XK_a, ShiftMask, 'A', L'A'},
        KeyCase{"Digit", XK_1, 0, '1', L'1'}, KeyCase{"ShiftedDigit", XK_1, ShiftMask, '1', L'!'},
        KeyCase{"Return", XK_Return, 0, VK_RETURN, L'\r'},
        KeyCase{"Backspace", XK_BackSpace, 0, VK_BACK, L'\b'},
        KeyCase{"Escape", XK_Escape, 0, VK_ESCAPE, 0x1B}, KeyCase{"Tab", XK_Tab, 0, VK_TAB, L'\t'},
        KeyCase{"Left", XK_Left, 0, VK_LEFT, 0}, KeyCase{"F5", XK_F5, 0, VK_F5, 0},
        KeyCase{"Delete", XK_Delete, 0, VK_DELETE, 0}, KeyCase{"KeypadEnd", XK_KP_End, 0, VK_END, 0},
        KeyCase{"KeypadDigitWithNumLock", XK_KP_End, Mod2Mask, VK_NUMPAD0 + 1, L'1'}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Cursors and the grab ---

struct CursorCase {
    const char* name;
    LPCWSTR id;
    // The glyph number in X's cursor font that must be in use once the standard cursor is set.
    int shape;
};

class X11CursorTest : public X11DisplayTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(X11CursorTest, StandardCursorBecomesTheFontCursor) {
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 100, 100});
    Settle(hwnd);
    SetCursor(LoadCursorW(nullptr, GetParam().id));
    m_display->Sync();
    EXPECT_EQ(m_display->CurrentCursorShape(), GetParam().shape);
    SetCursor(nullptr);
    EXPECT_EQ(m_display->CurrentCursorShape(), -1);  // hidden
}

INSTANTIATE_TEST_SUITE_P(Cursors, X11CursorTest,
                         ::testing::Values(CursorCase{"Arrow", IDC_ARROW, XC_left_ptr},
                                           CursorCase{"IBeam", IDC_IBEAM, XC_xterm},
                                           CursorCase{"Hand", IDC_HAND, XC_hand2},
                                           CursorCase{"SizeWE", IDC_SIZEWE, XC_sb_h_double_arrow},
                                           CursorCase{"Wait", IDC_WAIT, XC_watch}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(X11DisplayTest, CaptureGrabsThePointer) {
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 100, 100});
    Settle(hwnd);
    const Window root = DefaultRootWindow(m_probe);
    // The probe asks for the pointer itself to learn whether someone holds it: the server answers
    // AlreadyGrabbed when another client has the grab. A grab that succeeds is given back and
    // synchronised at once, or it would stand in the way of SetCapture and the next question.
    auto probeGrab = [&] {
        const int result = XGrabPointer(m_probe, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                        None, None, CurrentTime);
        if (result == GrabSuccess) XUngrabPointer(m_probe, CurrentTime);
        XSync(m_probe, False);
        return result;
    };
    EXPECT_EQ(probeGrab(), GrabSuccess);
    SetCapture(hwnd);
    // Asked without a Sync on the back end, so the grab and its release must each go out to the
    // server as part of the call. A release still buffered would leave the last answer at
    // AlreadyGrabbed.
    EXPECT_EQ(probeGrab(), AlreadyGrabbed);
    ReleaseCapture();
    EXPECT_EQ(probeGrab(), GrabSuccess);
}

TEST_F(X11DisplayTest, CapturedWindowHearsThePointerFarOutside) {
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{100, 100, 200, 200});
    Settle(hwnd);
    SetForegroundWindow(hwnd);
    SetCapture(hwnd);
    Log().clear();
    // While grabbed, the server reports every pointer event to our window,
    // with the point on the screen where it happened.
    const Window xid = XidOf(hwnd);
    XEvent ev{};
    // The window is 100 by 100 at 100, 100, so 800, 700 in client coordinates lies far outside and
    // matches 900, 800 on the screen. The message must carry the point as it is, not cut off at
    // the window's edge.
    ev.xmotion = XMotionEvent{
        MotionNotify, 0,   True, m_probe,      xid, DefaultRootWindow(m_probe), None, CurrentTime, 800, 700,
        900,          800, 0,    NotifyNormal, True};
    SendToWindow(xid, ev, PointerMotionMask);
    ASSERT_TRUE(Pump([&] { return !MessagesOf(hwnd, WM_MOUSEMOVE).empty(); }));
    EXPECT_EQ(MessagesOf(hwnd, WM_MOUSEMOVE).back().lParam, MAKELPARAM(800, 700));
    ReleaseCapture();
}

// The drop-down list holds the capture, so the server reports a press
// anywhere on the screen to it, and it closes, as the system's does.
TEST_F(X11DisplayTest, APressOutsideAnOpenDropDownClosesIt) {
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{100, 100, 400, 300});
    HWND combo = CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 10, 10, 150, 200,
                                 hwnd, nullptr, nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    for (const wchar_t* s : {L"one", L"two", L"three"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    Settle(hwnd);
    SetForegroundWindow(hwnd);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    COMBOBOXINFO info{};
    // The size must be filled in before the call, as GetComboBoxInfo checks it to know which
    // structure it was given.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(combo, &info));
    // The list is a top-level window with its own X window. The press can be addressed to it only
    // once that exists.
    ASSERT_TRUE(Pump([&] { return XidOf(info.hwndList) != 0; }));
    const Window xid = XidOf(info.hwndList);
    XEvent ev{};
    // The window point is 0, 0, the list's own corner, and the screen point is 1000, 900. The list
    // closes only if the screen point decides, as by the window point the press would be a hit
    // inside it.
    ev.xbutton = XButtonEvent{ButtonPress, 0,           True, m_probe, xid,  DefaultRootWindow(m_probe),
                              None,        CurrentTime, 0,    0,       1000, 900,
                              0,           Button1,     True};
    SendToWindow(xid, ev, ButtonPressMask);
    EXPECT_TRUE(Pump([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) == FALSE; }));
    EXPECT_FALSE(IsWindowVisible(info.hwndList));
}

// --- The wait ---

TEST_F(X11DisplayTest, WaitWakesForAPostFromAnotherThread) {
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 100, 100});
    Settle(hwnd);
    // A fallback timer ends a broken wait instead of hanging the test.
    const UINT_PTR fallback = SetTimer(nullptr, 0, 5000, nullptr);
    // The post may come before GetMessageW starts to wait or while it waits. Both must deliver the
    // message; the second needs the posting thread to wake the back end's wait.
    std::thread poster([hwnd] { PostMessageW(hwnd, WM_APP + 7, 7, 0); });
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // The loop stops before dispatching, so msg still holds what ended it, and the check below
        // can tell the posted message from the fallback timer.
        if (msg.message == WM_APP + 7 || msg.message == WM_TIMER) break;
        DispatchMessageW(&msg);
    }
    poster.join();
    KillTimer(nullptr, fallback);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 7));
}

// Each waiting thread gets a wake descriptor; it goes with the thread.
TEST_F(X11DisplayTest, EndedThreadsLeaveNoWakeDescriptorBehind) {
    // This thread does not wait between the two counts, so a difference can come only from the
    // threads below.
    const size_t before = m_display->WaiterDescriptorCount();
    for (int i = 0; i < 3; ++i) {
        std::thread waiter([] {
            // The short timer makes the thread really wait in the back end, which is what gets it
            // a descriptor, and then ends that wait. Each thread is joined before the next starts,
            // so it has fully ended when the count is read.
            const UINT_PTR timer = SetTimer(nullptr, 0, 10, nullptr);
            MSG msg{};
            while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != WM_TIMER) DispatchMessageW(&msg);
            KillTimer(nullptr, timer);
        });
        waiter.join();
    }
    EXPECT_EQ(m_display->WaiterDescriptorCount(), before);
}

TEST_F(X11DisplayTest, WaitWakesForAnXEvent) {
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 100, 100});
    Settle(hwnd);
    const Window xid = XidOf(hwnd);
    const std::string name = Server().Name();
    const UINT_PTR fallback = SetTimer(nullptr, 0, 5000, nullptr);
    // The thread opens a connection of its own instead of sharing the probe, which this thread
    // uses. The name is captured by value, so it does not depend on the fixture. Closing the
    // connection also sends what is still buffered, so no flush is needed.
    std::thread sender([xid, name] {
        ::Display* other = XOpenDisplay(name.c_str());
        XEvent ev{};
        ev.xbutton = XButtonEvent{ButtonPress, 0,           True, other, xid, DefaultRootWindow(other),
                                  None,        CurrentTime, 5,    5,     5,   5,
                                  0,           Button1,     True};
        XSendEvent(other, xid, False, ButtonPressMask, &ev);
        XCloseDisplay(other);
    });
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // WM_TIMER here means that the X event did not wake the wait within 5 seconds, and the
        // check after the loop then fails.
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_TIMER) break;
        DispatchMessageW(&msg);
    }
    sender.join();
    KillTimer(nullptr, fallback);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_LBUTTONDOWN));
    // Release the implicit grab the press left behind.
    XEvent up{};
    up.xbutton = XButtonEvent{ButtonRelease, 0,           True, m_probe, xid, DefaultRootWindow(m_probe),
                              None,          CurrentTime, 5,    5,       5,   5,
                              Button1Mask,   Button1,     True};
    SendToWindow(xid, up, ButtonReleaseMask);
    Pump([&] { return false; }, 30);
}

TEST_F(X11DisplayTest, WaitEndsAtTheTimerDeadline) {
    HWND hwnd = Create(WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 100, 100});
    Settle(hwnd);
    const UINT_PTR soon = SetTimer(hwnd, 1, 20, nullptr);
    // The fallback has no window, while the timer under test belongs to hwnd with id 1. The checks
    // on msg.hwnd and wParam therefore tell which of the two ended the wait.
    const UINT_PTR fallback = SetTimer(nullptr, 0, 5000, nullptr);
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_TIMER) break;
        DispatchMessageW(&msg);
    }
    KillTimer(hwnd, soon);
    KillTimer(nullptr, fallback);
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.wParam, 1u);
}

// --- The clipboard ---

// Another program on the same server: a clipboard connection of its own.
TEST_F(X11DisplayTest, TheClipboardIsTheClipboardSelectionSharedWithOtherPrograms) {
    winapi::display::X11Clipboard other(Server().Name().c_str());
    ASSERT_TRUE(other.IsConnected());
    // The text holds one character within Latin-1, U+00E5, and one beyond it, U+2713, so a
    // transfer that falls back to Latin-1 would not return it unchanged.
    const std::wstring ours = L"fr\u00e5n oss \u2713";
    ASSERT_TRUE(cliptest::PutTextOnClipboard(ours));
    std::wstring read;
    ASSERT_TRUE(other.ReadForeign(read));
    EXPECT_EQ(read, ours);

    other.Offer(L"from them");
    std::wstring seen;
    // The change of owner reaches the back end through the server some time after Offer, so the
    // text is polled: at most 200 tries with 10 ms between them, about 2 seconds, ending as soon
    // as it appears.
    for (int i = 0; i < 200 && seen != L"from them"; ++i) {
        seen = cliptest::TextOnClipboard();
        if (seen != L"from them") std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(seen, L"from them");
    EXPECT_FALSE(other.ReadForeign(read));  // it holds the clipboard itself now
}

}  // namespace

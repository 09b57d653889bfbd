#include "CGalleryApp.h"

#include "platform/PngFile.h"

#include "host/CItemsWnd.h"

#include <afxcmn.h>
#include <afxole.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

namespace {

using winapi::harness::HeadlessHarness;
using winapi::harness::Picture;

const CPoint kWindowTopLeft{40, 30};
// What a shot shows around the window where an open popup reaches past it.
constexpr uint32_t kBackdrop = 0x202020;

// A top-level window of this thread that is on screen now, or null.
HWND ShownOfThisThread(HWND hwnd) {
    if (!hwnd || !::IsWindowVisible(hwnd)) return nullptr;
    return ::GetWindowThreadProcessId(hwnd, nullptr) == ::GetCurrentThreadId() ? hwnd : nullptr;
}

// The popups open over the gallery's window, bottom first: the pages' own
// windows, an open menu, then a shown tool tip. Each is a top-level window
// of its own.
std::vector<HWND> OpenPopups(const CGallery& gallery) {
    std::vector<HWND> popups;
    for (HWND own : gallery.GetPageWindows())
        if (HWND shown = ShownOfThisThread(own)) popups.push_back(shown);
    if (HWND menu = ShownOfThisThread(::FindWindowW(L"#32768", nullptr))) popups.push_back(menu);
    CToolTipCtrl* normal = nullptr;
    CToolTipCtrl* balloon = nullptr;
    if (CItemsWnd* items = gallery.GetWindow()) items->GetToolTipCtrl(normal, balloon);
    for (CToolTipCtrl* tip : {normal, balloon})
        if (HWND shown = ShownOfThisThread(tip ? tip->GetSafeHwnd() : nullptr)) popups.push_back(shown);
    return popups;
}

void Paste(const Picture& from, int left, int top, Picture& into) {
    for (int y = 0; y < from.height; ++y) {
        const int row = top + y;
        if (row < 0 || row >= into.height) continue;
        for (int x = 0; x < from.width; ++x) {
            const int column = left + x;
            if (column < 0 || column >= into.width) continue;
            into.pixels[static_cast<size_t>(row) * into.width + column] = from.At(x, y);
        }
    }
}

// What the screen shows of the window and of the popups open over it, each
// read as the tour reads the window: one picture of their common bounds.
Picture ShotOf(const CGallery& gallery) {
    const HWND hwnd = gallery.GetWindow()->GetSafeHwnd();
    Picture window = HeadlessHarness::ScreenPicture(hwnd);
    const std::vector<HWND> popups = OpenPopups(gallery);
    if (window.IsEmpty() || popups.empty()) return window;
    RECT bounds{};
    ::GetWindowRect(hwnd, &bounds);
    const POINT origin{bounds.left, bounds.top};
    std::vector<std::pair<RECT, Picture>> layers;
    for (HWND popup : popups) {
        RECT rect{};
        ::GetWindowRect(popup, &rect);
        Picture picture = HeadlessHarness::ScreenPicture(popup);
        if (picture.IsEmpty()) continue;
        ::UnionRect(&bounds, &bounds, &rect);
        layers.emplace_back(rect, std::move(picture));
    }
    Picture shot;
    shot.width = bounds.right - bounds.left;
    shot.height = bounds.bottom - bounds.top;
    shot.pixels.assign(static_cast<size_t>(shot.width) * shot.height, kBackdrop);
    Paste(window, origin.x - bounds.left, origin.y - bounds.top, shot);
    for (const auto& [rect, picture] : layers) Paste(picture, rect.left - bounds.left, rect.top - bounds.top, shot);
    return shot;
}

}  // namespace

CGalleryApp::CGalleryApp() : CWinApp(L"Gallery") {}

bool CGalleryApp::HasScreen() {
#ifdef _WIN32
    return true;
#else
    const char* choice = std::getenv("ITEMS_DISPLAY");
    if (choice && std::strcmp(choice, "headless") == 0) return false;
    const char* display = std::getenv("DISPLAY");
    return display && *display;
#endif
}

BOOL CGalleryApp::InitInstance() {
    if (m_options.tour) {
        // Before any window: the harness starts the thread afresh.
        winapi::harness::HeadlessHarness::Options harnessOptions;
        harnessOptions.guardEveryBackEnd = true;
        m_harness = std::make_unique<winapi::harness::HeadlessHarness>(harnessOptions);
        m_harness->SetFailureHandler([this](const std::string& message) {
            if (!m_failed) std::fprintf(stderr, "gallery: the tour failed: %s\n", message.c_str());
            m_failed = true;
        });
    }
    // The scrolling page drags with OLE, which the thread must have started.
    m_oleInitialized = SUCCEEDED(::OleInitialize(nullptr));
    m_gallery = std::make_unique<CGallery>();
    if (!m_gallery->Create(kWindowTopLeft)) return FALSE;
    m_pMainWnd = m_gallery->GetWindow();
    m_pMainWnd->ShowWindow(m_nCmdShow);
    m_pMainWnd->UpdateWindow();
    if (m_options.tour) StartTour();
    return TRUE;
}

void CGalleryApp::StartTour() {
    m_gallery->AddTourSteps(m_tour);
    m_tour.Play(
        *m_harness, [this](const std::string& fileName) { SaveShot(fileName); },
        [this] {
            if (m_pMainWnd && m_pMainWnd->GetSafeHwnd()) m_pMainWnd->PostMessage(WM_CLOSE);
        });
    // A harness that cannot script says so at once: the tour would never
    // end.
    if (m_failed) m_pMainWnd->PostMessage(WM_CLOSE);
}

void CGalleryApp::SaveShot(const std::string& fileName) {
    if (m_failed) return;
    const std::filesystem::path path = m_options.ShotsFolder() / fileName;
    const std::string shown = CGalleryOptions::Utf8(path);
    const Picture picture = ShotOf(*m_gallery);
    if (picture.IsEmpty() || !SavePng(picture.pixels.data(), picture.width, picture.height, path)) {
        // The rest of the tour would fail the same way: one message, and an end.
        std::fprintf(stderr, "gallery: cannot write the screenshot %s\n", shown.c_str());
        m_failed = true;
        m_pMainWnd->PostMessage(WM_CLOSE);
        return;
    }
    std::printf("%s\n", shown.c_str());
    std::fflush(stdout);
    if (m_options.pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(m_options.pauseMs));
}

BOOL CGalleryApp::OnIdle(LONG count) {
    const BOOL more = CWinApp::OnIdle(count);
    // The first frame is on screen once the thread has nothing left to do.
    if (m_options.once && m_pMainWnd && m_pMainWnd->GetSafeHwnd()) m_pMainWnd->PostMessage(WM_CLOSE);
    return more;
}

int CGalleryApp::ExitInstance() {
    // The items and the window go before the harness resets the thread.
    m_gallery.reset();
    m_pMainWnd = nullptr;
    if (m_oleInitialized) ::OleUninitialize();
    m_harness.reset();
    const int code = CWinApp::ExitInstance();
    return m_failed ? 1 : code;
}

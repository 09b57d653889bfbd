#include "CGalleryApp.h"

#include "platform/PngFile.h"

#include <afxole.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

const CPoint kWindowTopLeft{40, 30};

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
    const auto picture = winapi::harness::HeadlessHarness::ScreenPicture(m_pMainWnd->GetSafeHwnd());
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

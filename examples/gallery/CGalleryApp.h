// The gallery application: the framework's demonstration program, built
// from items the way users build theirs (CGallery and its pages).
//
//   gallery                 interactive with a screen; without one it plays
//                           the tour and writes its screenshots
//   gallery --tour          plays the scripted tour (on screen with X11)
//   gallery --shots DIR     where the tour's PNG screenshots go (gallery-shots)
//   gallery --pause MS      real time to show each step on screen (500 with
//                           a screen, 0 without)
//   gallery --once          shows the first frame and ends
//
// The tour runs on the harness's virtual clock with injected input, so that
// it draws the same pictures on every back end; each screenshot is what the
// screen shows (read back from the X server under X11).
#pragma once

#include "CGallery.h"
#include "CGalleryTour.h"

#include <HeadlessHarness.h>
#include <afxwin.h>

#include <memory>
#include <string>

class CGalleryApp : public CWinApp {
public:
    CGalleryApp();

    BOOL InitInstance() override;
    BOOL OnIdle(LONG count) override;
    int ExitInstance() override;

private:
    struct COptions {
        bool once = false;
        bool tour = false;
        std::wstring shots = L"gallery-shots";
        int pauseMs = 0;
    };
    static COptions ParseOptions(LPCTSTR commandLine);

    void StartTour();
    void SaveShot(const std::string& fileName);

    COptions m_options;
    std::unique_ptr<winapi::harness::HeadlessHarness> m_harness;
    std::unique_ptr<CGallery> m_gallery;
    CGalleryTour m_tour;
    bool m_failed = false;
    bool m_oleInitialized = false;
};

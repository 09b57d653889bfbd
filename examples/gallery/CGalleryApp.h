// The gallery application: the framework's demonstration program, built
// from items the way users build theirs (CGallery and its pages). Its
// command line is CGalleryOptions'; main() reads it and hands the options
// over before the application starts.
//
// The tour runs on the harness's virtual clock with injected input, so that
// it draws the same pictures on every back end; each screenshot is what the
// screen shows (read back from the X server under X11).
#pragma once

#include "CGallery.h"
#include "CGalleryOptions.h"
#include "CGalleryTour.h"

#include <HeadlessHarness.h>
#include <afxwin.h>

#include <memory>
#include <string>

class CGalleryApp : public CWinApp {
public:
    CGalleryApp();

    // Whether windows appear on a screen (X11 or Windows) or headless.
    static bool HasScreen();
    void SetOptions(const CGalleryOptions& options) { m_options = options; }
    BOOL InitInstance() override;
    BOOL OnIdle(LONG count) override;
    int ExitInstance() override;

private:
    void StartTour();
    void SaveShot(const std::string& fileName);

    CGalleryOptions m_options;
    std::unique_ptr<winapi::harness::HeadlessHarness> m_harness;
    std::unique_ptr<CGallery> m_gallery;
    CGalleryTour m_tour;
    bool m_failed = false;
    bool m_oleInitialized = false;
};

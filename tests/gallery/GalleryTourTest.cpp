// The gallery's scripted tour from end to end: the headless run writes one
// screenshot per step, and the same tour played on the X11 back end under a
// private Xvfb shows exactly the same pixels, read back from the X server.
//
// No tolerance: both back ends present the pictures the layer renders in
// software, and the tour runs on the virtual clock with injected input, so
// every pixel must match (kTolerance is the largest channel difference
// accepted, should a back end ever convert colours).
#include "platform/PngFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/GalleryProgram.h"
#include "support/XvfbServer.h"

namespace {

namespace fs = std::filesystem;
using items::testing::XvfbServer;

constexpr int kTolerance = 0;

int RunGallery(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return items::testing::RunGalleryProgram(args, env).exitCode;
}

std::set<std::string> ShotsIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".png") names.insert(entry.path().filename().string());
    return names;
}

int ChannelDifference(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst = std::max(
            worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

// An empty string when the pictures match, otherwise what differs.
std::string Compare(const fs::path& expectedFile, const fs::path& actualFile) {
    PngImage expected, actual;
    if (!LoadPng(expectedFile, expected) || !LoadPng(actualFile, actual)) return "unreadable";
    if (expected.width != actual.width || expected.height != actual.height) {
        return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + " instead of " +
               std::to_string(expected.width) + "x" + std::to_string(expected.height);
    }
    int differing = 0;
    std::string first;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            if (ChannelDifference(expected.At(x, y), actual.At(x, y)) <= kTolerance) continue;
            if (differing++ == 0) first = "first at " + std::to_string(x) + "," + std::to_string(y);
        }
    }
    return differing == 0 ? std::string() : std::to_string(differing) + " pixels differ, " + first;
}

// The server's pointer rests where the gallery's window never reaches, so
// that no crossing event of the real pointer mixes with the injected input.
void ParkThePointer(const std::string& displayName) {
    ::Display* dpy = XOpenDisplay(displayName.c_str());
    if (!dpy) return;
    const int screen = DefaultScreen(dpy);
    XWarpPointer(dpy, 0, RootWindow(dpy, screen), 0, 0, 0, 0, DisplayWidth(dpy, screen) - 1,
                 DisplayHeight(dpy, screen) - 1);
    XSync(dpy, False);
    XCloseDisplay(dpy);
}

class GalleryTour : public items::testing::GalleryTestFolder {
protected:
    GalleryTour() : GalleryTestFolder("gallery-tour-") {}

    fs::path HeadlessShots() {
        // A folder name beyond ASCII: arguments are UTF-8.
        const fs::path shots = m_folder / "headless-Grüße-日本";
        EXPECT_EQ(RunGallery({"--shots", shots.string()}, {"ITEMS_DISPLAY=headless", "DISPLAY="}), 0);
        return shots;
    }
};

TEST_F(GalleryTour, HeadlessRunWritesOneShotPerStepAndEnds) {
    const fs::path shots = HeadlessShots();
    const std::set<std::string> names = ShotsIn(shots);
    ASSERT_FALSE(names.empty());
    // Numbered from 001 without gaps, each a readable picture of the window,
    // and each step's input shows: no picture repeats the one before.
    int expectedNumber = 1;
    PngImage previous;
    for (const std::string& name : names) {
        EXPECT_EQ(std::stoi(name), expectedNumber++) << name;
        PngImage image;
        EXPECT_TRUE(LoadPng(shots / name, image)) << name;
        EXPECT_GT(image.width, 0) << name;
        if (expectedNumber > 2) {
            EXPECT_NE(image.pixels, previous.pixels) << name << " shows no change";
        }
        previous = std::move(image);
    }
}

TEST_F(GalleryTour, RunsTheSameOnX11AsHeadless) {
    XvfbServer server("1920x1080x24");
    if (!server.Start()) GTEST_SKIP() << server.Reason();
    ParkThePointer(server.Name());
    const fs::path headless = HeadlessShots();
    const fs::path onScreen = m_folder / "x11";
    const int code = RunGallery({"--tour", "--pause", "0", "--shots", onScreen.string()},
                                {"ITEMS_DISPLAY=x11", "DISPLAY=" + server.Name()});
    server.Stop();
    ASSERT_EQ(code, 0);
    const std::set<std::string> names = ShotsIn(headless);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(ShotsIn(onScreen), names);
    for (const std::string& name : names) EXPECT_EQ(Compare(headless / name, onScreen / name), "") << name;
}

}  // namespace

// Presenting through the X11 back end: a full 1280 x 800 frame and an update
// of five small rectangles, over shared memory and over plain puts; and the
// start-up of the gallery to its first frame on screen. Needs a reachable X
// server ($DISPLAY, e.g. `Xvfb :9 & DISPLAY=:9 build/bench/x11_bench`); skips
// itself without one.
#include "display/x11/X11Display.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using winapi::display::PictureView;
using winapi::display::X11Display;

constexpr int kWidth = 1280;
constexpr int kHeight = 800;

struct Screen {
    std::unique_ptr<X11Display> display;
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0xB0001));
    std::vector<uint32_t> pixels;
};

// A back end with a shown 1280 x 800 window, or null without a server.
std::unique_ptr<Screen> OpenScreen(bool sharedMemory) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return nullptr;
    if (sharedMemory) {
        unsetenv("ITEMS_X11_NO_SHM");
    } else {
        setenv("ITEMS_X11_NO_SHM", "1", 1);
    }
    auto screen = std::make_unique<Screen>();
    screen->display = std::make_unique<X11Display>();
    unsetenv("ITEMS_X11_NO_SHM");
    if (!screen->display->IsConnected()) return nullptr;
    screen->display->CreateNativeWindow(screen->window, {RECT{0, 0, kWidth, kHeight}, true, false, false});
    screen->display->ShowNativeWindow(screen->window, true);
    screen->pixels.resize(static_cast<size_t>(kWidth) * kHeight);
    for (size_t i = 0; i < screen->pixels.size(); ++i)
        screen->pixels[i] = static_cast<uint32_t>(i * 2654435761u);
    return screen;
}

void Present(benchmark::State& state, const std::vector<RECT>& rects) {
    const bool sharedMemory = state.range(0) != 0;
    auto screen = OpenScreen(sharedMemory);
    if (!screen) {
        state.SkipWithError("no X display reachable (set DISPLAY)");
        return;
    }
    if (screen->display->UsesSharedMemory() != sharedMemory) {
        state.SkipWithError("the X server offers no MIT-SHM");
        return;
    }
    const PictureView picture{screen->pixels.data(), kWidth, kHeight};
    uint64_t pixels = 0;
    for (auto _ : state) {
        for (const RECT& r : rects) screen->display->Present(screen->window, r, picture);
        // Until the server has the pixels: plain puts would otherwise only queue.
        screen->display->Sync();
    }
    for (const RECT& r : rects) pixels += static_cast<uint64_t>(r.right - r.left) * (r.bottom - r.top);
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels * 4));
    screen->display->DestroyNativeWindow(screen->window);
}

void BM_PresentFullFrame(benchmark::State& state) {
    Present(state, {RECT{0, 0, kWidth, kHeight}});
}

// A typical interaction: a button, a caret, a hover, a scroll thumb and a tip.
void BM_PresentFiveRects(benchmark::State& state) {
    Present(state, {RECT{40, 40, 160, 72}, RECT{300, 200, 302, 218}, RECT{500, 300, 700, 330},
                    RECT{1260, 100, 1276, 400}, RECT{800, 600, 1000, 640}});
}

// A whole process: loading the libraries and fonts, building every page of
// the gallery, the first paint, its present to the X server and the exit
// (`gallery --once` closes its window once the first frame is out).
void BM_StartUpToFirstFrame(benchmark::State& state) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        state.SkipWithError("no X display reachable (set DISPLAY)");
        return;
    }
    std::string program = GALLERY_PROGRAM;
    std::string once = "--once";
    char* argv[] = {program.data(), once.data(), nullptr};
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ITEMS_DISPLAY=", 0) != 0) variables.push_back(*e);
    variables.push_back("ITEMS_DISPLAY=x11");
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    for (auto _ : state) {
        pid_t pid = -1;
        if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("cannot start the gallery");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the gallery failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&quiet);
}

BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentFullFrame)->ArgName("shm")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentFiveRects)->ArgName("shm")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

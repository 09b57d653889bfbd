// Message throughput of the window manager: posting and retrieving on one
// thread, many threads posting to one window, and sends within and across
// threads.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace {

// Handled WM_USER count; relaxed order is enough because no other data is published through it,
// and Drain reads it on the thread that dispatches.
std::atomic<long> g_received{0};

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) {
        g_received.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeCountingWindow() {
    // The static initialiser runs once per process, even with windows made from different threads,
    // so the class is registered a single time.
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = CountingProc;
        wc.lpszClassName = L"BenchCounting";
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    return CreateWindowExW(0, L"BenchCounting", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                           nullptr);
}

// Must run on the window's own thread, as GetMessageW sees only the caller's queue. Testing the
// count first avoids blocking after the last expected message.
void Drain(long expected) {
    MSG msg;
    while (g_received.load(std::memory_order_relaxed) < expected && GetMessageW(&msg, nullptr, 0, 0)) {
        DispatchMessageW(&msg);
    }
}

void BM_PostThenRetrieveOnOneThread(benchmark::State& state) {
    HWND hwnd = MakeCountingWindow();
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Reset before posting, since a count left from the previous round would end Drain at
        // once.
        g_received = 0;
        for (int i = 0; i < batch; ++i) PostMessageW(hwnd, WM_USER, 0, i);
        Drain(batch);
    }
    state.SetItemsProcessed(state.iterations() * batch);
    DestroyWindow(hwnd);
}
BENCHMARK(BM_PostThenRetrieveOnOneThread)->Arg(1)->Arg(1000)->Arg(100000);

void BM_ManyThreadsPostToOneWindow(benchmark::State& state) {
    HWND hwnd = MakeCountingWindow();
    const int threads = static_cast<int>(state.range(0));
    // Splits a fixed total: 8 threads post 125000 each, 1 thread posts all 1000000.
    const int perThread = 1000000 / threads;
    for (auto _ : state) {
        g_received = 0;
        std::vector<std::thread> posters;
        for (int t = 0; t < threads; ++t) {
            posters.emplace_back([hwnd, perThread] {
                for (int i = 0; i < perThread; ++i) PostMessageW(hwnd, WM_USER, 0, i);
            });
        }
        // Drains while the posters are still running, so retrieval competes with posting; the
        // joins must follow before the vector destroys its threads.
        Drain(static_cast<long>(threads) * perThread);
        for (std::thread& poster : posters) poster.join();
    }
    state.SetItemsProcessed(state.iterations() * threads * perThread);
    DestroyWindow(hwnd);
}
BENCHMARK(BM_ManyThreadsPostToOneWindow)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SendOnOneThread(benchmark::State& state) {
    HWND hwnd = MakeCountingWindow();
    // A send to a window of the same thread calls CountingProc directly, so no message loop is
    // needed.
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageW(hwnd, WM_USER, 0, 0));
    state.SetItemsProcessed(state.iterations());
    DestroyWindow(hwnd);
}
BENCHMARK(BM_SendOnOneThread);

void BM_SendAcrossThreads(benchmark::State& state) {
    std::promise<HWND> created;
    std::atomic<bool> stop{false};
    // The window is created, pumped and destroyed on this thread because a window belongs to its
    // creator; the promise hands its handle to the sender.
    std::thread owner([&] {
        HWND hwnd = MakeCountingWindow();
        created.set_value(hwnd);
        MSG msg;
        while (!stop.load() && GetMessageW(&msg, nullptr, 0, 0)) DispatchMessageW(&msg);
        DestroyWindow(hwnd);
    });
    HWND hwnd = created.get_future().get();
    for (auto _ : state) benchmark::DoNotOptimize(SendMessageW(hwnd, WM_USER, 0, 0));
    state.SetItemsProcessed(state.iterations());
    // Set before WM_NULL is posted: the post wakes GetMessageW, and the loop then sees the flag.
    // In reverse order the owner could block again and join would hang.
    stop = true;
    PostMessageW(hwnd, WM_NULL, 0, 0);
    owner.join();
}
BENCHMARK(BM_SendAcrossThreads)->UseRealTime();

}  // namespace

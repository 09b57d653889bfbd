#!/usr/bin/env bash
# One entry point for building, testing and running the framework.
#   ./make.sh gallery   build and start the gallery (a window with a display, headless without)
#   ./make.sh test      build (normal build with g++, sanitizer builds with clang) and run every test
#                       (the cross-thread programs once more under ThreadSanitizer),
#                       then the Windows step
#   ./make.sh windows   cross compile for Windows and run its tests and the gallery under Wine
#   ./make.sh build     the normal build only (build/)
#   ./make.sh bench     build and run the benchmarks
#   ./make.sh fuzz [s]  build the fuzz targets (clang, libFuzzer) and run each for s seconds (30)
# Missing Debian packages are installed first when running as root.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ clang ccache pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libboost-dev libfreetype-dev libfontconfig-dev libharfbuzz-dev libstb-dev
          fonts-dejavu-core fonts-wqy-microhei libx11-dev libxext-dev xvfb libclang-rt-14-dev)
JOBS=${JOBS:-$(nproc)}

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing packages: ${missing[*]} (run as root, or install them)" >&2
        return 0
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y --no-install-recommends "${missing[@]}" ||
        { apt-get update && apt-get install -y --no-install-recommends "${missing[@]}"; }
}

configure_and_build() {  # <dir> [cmake args...]; BUILD_TARGETS limits what is built
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    # shellcheck disable=SC2086
    cmake --build "$dir" -j "$JOBS" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
}

# The Windows step runs where mingw-w64 is installed or can be (as root).
windows_step_possible() {
    command -v x86_64-w64-mingw32-g++-posix > /dev/null || [ "$(id -u)" -eq 0 ]
}

# The sanitizer build is compiled by clang and the normal one by g++, so that
# every run of the tests keeps the tree building warning-free with both.
# A folder configured earlier with another compiler starts afresh.
configure_and_build_with_clang() {  # <dir> [cmake args...]
    local dir=$1; shift
    if [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$dir/CMakeCache.txt"; then
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
    configure_and_build "$dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "$@"
}

run_tests() {  # <dir>
    (cd "$1" && ctest --output-on-failure -j "$JOBS" --timeout 300)
}

# The programs whose tests post, wait and share state across threads, again
# under ThreadSanitizer; only they are built, and they run one after another.
THREAD_SANITIZER_TESTS=(test_messaging test_host test_core)
run_thread_sanitizer_tests() {
    BUILD_TARGETS="${THREAD_SANITIZER_TESTS[*]}" configure_and_build_with_clang build-tsan \
        -DCMAKE_BUILD_TYPE=Debug -DITEMS_SANITIZE_THREAD=ON -DITEMS_BUILD_BENCH=OFF
    local program
    for program in "${THREAD_SANITIZER_TESTS[@]}"; do
        ITEMS_DISPLAY=headless TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
            "build-tsan/tests/$program" --gtest_brief=1
    done
}

cmd=${1:-test}
case "$cmd" in
    gallery)
        install_packages
        # The gallery and the libraries it is built on; not the tests or benchmarks.
        BUILD_TARGETS=gallery configure_and_build build -DCMAKE_BUILD_TYPE=Release
        shift
        exec build/examples/gallery/gallery "$@"
        ;;
    build)
        install_packages
        configure_and_build build -DCMAKE_BUILD_TYPE=Release
        ;;
    test)
        install_packages
        configure_and_build build -DCMAKE_BUILD_TYPE=Release
        run_tests build
        configure_and_build_with_clang build-asan -DCMAKE_BUILD_TYPE=Debug -DITEMS_SANITIZE=ON -DITEMS_BUILD_BENCH=OFF
        # The sanitizers' red zones make each frame of an unoptimised build
        # several times larger: the deepest tree allowed, drawn recursively,
        # needs more than the usual 8 MB of stack there.
        (ulimit -s 65536 2>/dev/null || true
         ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
             LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" run_tests build-asan)
        run_thread_sanitizer_tests
        fuzz/run.sh "${FUZZ_SECONDS:-30}"
        if windows_step_possible; then
            win/windows-build.sh build-windows
        else
            echo "skipping the Windows step: no mingw-w64 (run as root to install it)" >&2
        fi
        ;;
    windows)
        install_packages
        win/windows-build.sh build-windows
        ;;
    fuzz)
        install_packages
        fuzz/run.sh "${2:-30}"
        ;;
    bench)
        install_packages
        configure_and_build build -DCMAKE_BUILD_TYPE=Release
        for b in build/bench/*_bench; do [ -x "$b" ] && "$b"; done
        ;;
    *)
        echo "usage: $0 [gallery [args]|test|windows|build|bench|fuzz [seconds]]" >&2
        exit 2
        ;;
esac

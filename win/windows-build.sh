#!/usr/bin/env bash
# The Windows build: cross compiles with mingw-w64 and runs the Windows test
# programs under Wine on a virtual X server.
#   win/windows-build.sh [build-dir]      (default: build-windows)
# Environment: ITEMS_WINDOWS_TEST_TIMEOUT (seconds per test program, 300),
# ITEMS_WINDOWS_TESTS (the programs to run, all by default).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-windows}"
timeout_s="${ITEMS_WINDOWS_TEST_TIMEOUT:-300}"

if [[ $(id -u) -eq 0 ]] && ! command -v x86_64-w64-mingw32-g++-posix > /dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mingw-w64 wine wine64 xvfb xauth libgtest-dev > /dev/null
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DITEMS_BUILD_BENCH=OFF
ninja -C "$build"

# A private Wine prefix. Windows are not handed to an X window manager (there
# is none on the virtual server; Wine would wait for one on every hide).
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="$build;$build/win"
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  xvfb-run -a wine wineboot -i > /dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null 2>&1
  wineserver -w
fi

filter="$(grep -v '^#' "$root/tests/windows_layer_only.txt" | sed 's/[[:space:]]*#.*//' | grep -v '^[[:space:]]*$' | paste -sd: -)"
programs="${ITEMS_WINDOWS_TESTS:-$(cd "$build/tests" && ls test_*.exe | sed 's/\.exe$//')}"
failed=()
for program in $programs; do
  echo "== $program"
  if ! timeout "$timeout_s" xvfb-run -a -s "-screen 0 1920x1080x24" \
      wine "$build/tests/$program.exe" "--gtest_filter=-$filter" --gtest_brief=1; then
    failed+=("$program")
  fi
done
wineserver -k || true
if (( ${#failed[@]} )); then
  echo "failed: ${failed[*]}"
  exit 1
fi
echo "all Windows test programs passed"

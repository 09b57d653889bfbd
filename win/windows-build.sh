#!/usr/bin/env bash
# The Windows build: cross compiles with mingw-w64 and runs the Windows test
# programs and the gallery's tour under Wine on a virtual X server.
#   win/windows-build.sh [build-dir]      (default: build-windows)
# Environment: ITEMS_WINDOWS_TEST_TIMEOUT (seconds per program, 300),
# ITEMS_WINDOWS_TESTS (the programs to run, all by default), JOBS.
# Exits non-zero when a program fails, crashes or runs out of time.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-windows}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"  # Wine wants an absolute prefix
timeout_s="${ITEMS_WINDOWS_TEST_TIMEOUT:-300}"
jobs="${JOBS:-$(nproc)}"

PACKAGES=(mingw-w64 libstb-dev wine wine64 xvfb xauth googletest)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  (( ${#missing[@]} )) || return 0
  if [[ $(id -u) -ne 0 ]]; then
    echo "missing packages: ${missing[*]} (run as root, or install them)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  # With the recommended packages: Wine loads several of them at run time.
  apt-get install -y -qq "${missing[@]}" > /dev/null ||
    { apt-get update -qq && apt-get install -y -qq "${missing[@]}" > /dev/null; }
}

# -O1: the step takes about a minute less than with -O2 on two cores.
build_programs() {
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DITEMS_BUILD_BENCH=OFF \
    -DITEMS_RELEASE_OPTIMIZATION=-O1 > /dev/null
  cmake --build "$build" -j "$jobs"
}

# A private Wine prefix. Windows are not handed to an X window manager (there
# is none on the virtual server; Wine would wait for one on every hide), and
# a crash ends the program instead of starting the debugger, which would wait
# for ever.
setup_wine() {
  export WINEPREFIX="$build/wineprefix"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  export WINEPATH="$build;$build/win"
  if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    xvfb-run -a wine wineboot -i > /dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null 2>&1
    wineserver -w
  fi
}

run_under_wine() {  # <program.exe> [args...]
  timeout -k 10 "$timeout_s" xvfb-run -a -s "-screen 0 1920x1080x24" wine "$@"
}

layer_only_filter() {
  grep -v '^#' "$root/tests/windows_layer_only.txt" | sed 's/[[:space:]]*#.*//' |
    grep -v '^[[:space:]]*$' | paste -sd: -
}

failed=()

run_tests() {
  local filter programs
  filter="$(layer_only_filter)"
  programs="${ITEMS_WINDOWS_TESTS:-$(cd "$build/tests" && ls test_*.exe | sed 's/\.exe$//')}"
  for program in $programs; do
    echo "== $program"
    local log="$build/tests/$program.log"
    if ! run_under_wine "$build/tests/$program.exe" "--gtest_filter=-$filter" --gtest_brief=1 2>&1 | tee "$log"; then
      failed+=("$program")
    elif ! finished_cleanly "$log"; then
      # A program that dies under Wine may still exit with 0.
      echo "$program ended without the test summary" >&2
      failed+=("$program")
    fi
  done
}

# The run reached the end of its tests: the summary is there, with no failure.
finished_cleanly() {  # <log>
  grep -q '^\[  PASSED  \] [0-9]* test' "$1" && ! grep -q '^\[  FAILED  \]' "$1"
}

# The gallery's tour on the system: its steps are scripted on the harness's
# thread timer and each writes a screenshot.
run_gallery() {
  local shots="$build/gallery-shots"
  echo "== gallery --tour"
  rm -rf "$shots"
  local windowsShots
  windowsShots="$(winepath -w "$shots")"
  # winepath leaves its server running without a display; a program started
  # on the virtual screen while it lingers ends at once, with status 0.
  wineserver -k 2> /dev/null || true
  wineserver -w
  if ! run_under_wine "$build/examples/gallery/gallery.exe" --tour --shots "$windowsShots" > /dev/null; then
    failed+=(gallery)
  elif ! ls "$shots"/*.png > /dev/null 2>&1; then
    echo "the gallery's tour wrote no screenshots" >&2
    failed+=(gallery)
  else
    echo "$(ls "$shots"/*.png | wc -l) screenshots in $shots"
  fi
}

install_packages
build_programs
setup_wine
run_tests
[[ -n "${ITEMS_WINDOWS_TESTS:-}" ]] || run_gallery
wineserver -k 2> /dev/null || true
if (( ${#failed[@]} )); then
  echo "Windows programs failed: ${failed[*]}"
  exit 1
fi
echo "all Windows programs passed under Wine"

#!/usr/bin/env bash
# Builds the libFuzzer target for the CSV line splitter (clang with
# -fsanitize=fuzzer,address,undefined) and runs it.
#   fuzz/run.sh [seconds]      default 30
# Exits non-zero when the fuzzer finds a crash (or the build fails), zero
# otherwise. Needs clang and libclang-rt-14-dev besides the project's own
# build dependencies (./make.sh installs those).
set -euo pipefail
seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
cxx=${FUZZ_CXX:-clang++}
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

# The MFC subset that CString and the collections live in, instrumented
# for coverage and built with the same sanitizers.
cmake -S "$root" -B "$build/lib" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" \
    -DITEMS_WERROR=OFF -DITEMS_BUILD_TESTS=OFF -DITEMS_BUILD_BENCH=OFF >/dev/null
cmake --build "$build/lib" --target winmfc >/dev/null

"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer $sanitizers \
    -I"$root" -I"$root/win/mfc/include" -I"$root/win/api/include" \
    "$root/fuzz/csv_fuzzer.cpp" "$root/platform/CRString.cpp" \
    -L"$build/lib/win" -lwinmfc -lwinapi -Wl,-rpath,"$build/lib/win" \
    -o "$build/csv_fuzzer"

corpus="$build/csv_corpus"
mkdir -p "$corpus"
printf '%s' 'a,b' >"$corpus/plain"
printf '%s' '"a,""b""",,"' >"$corpus/quoted"
printf '%s' '"x,y","""p"",q"' >"$corpus/nested"
cd "$build"
"$build/csv_fuzzer" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$corpus"

#!/usr/bin/env bash
# Builds the libFuzzer targets (clang with -fsanitize=fuzzer,address,undefined)
# for the CSV line splitter, the number-field reader of message scripts and
# the column header's saved-state reader,
# and runs each.
#   fuzz/run.sh [seconds]      default 30, for each target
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

# fuzz_target <name> <extra sources> <corpus entries...>: builds
# fuzz/<name>.cpp with the string services and the extra sources (a
# space-separated list below the root, may be empty) and runs it on a fresh
# corpus of the given texts.
fuzz_target() {
    local name=$1
    local extra=()
    for source in $2; do extra+=("$root/$source"); done
    shift 2
    "$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer $sanitizers \
        -I"$root" -I"$root/win/mfc/include" -I"$root/win/api/include" \
        "$root/fuzz/$name.cpp" "$root/platform/CRString.cpp" ${extra[@]+"${extra[@]}"} \
        -L"$build/lib/win" -lwinmfc -lwinapi -Wl,-rpath,"$build/lib/win" \
        -o "$build/$name"
    local corpus="$build/${name}_corpus"
    mkdir -p "$corpus"
    local n=0
    for entry in "$@"; do
        printf '%s' "$entry" >"$corpus/seed$n"
        n=$((n + 1))
    done
    (cd "$build" && "$build/$name" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$corpus")
}

fuzz_target csv_fuzzer '' 'a,b' '"a,""b""",,"' '"x,y","""p"",q"'
fuzz_target number_fields_fuzzer '' '1,250' '10,20,110,70,1.500000' '-2147483648,0' '0,0,0,0,0.000001'
fuzz_target column_state_fuzzer controls/CItemColumnHeaderState.cpp \
    '"P,P title,64,37","Q,""Size, KB"",32,36"' 'n,,ffffffff,7f' '"a,b,zz,2,extra",junk' '"a,b,1,2'

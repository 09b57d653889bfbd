#!/usr/bin/env bash
# Builds and runs the consumer example the three ways a program takes the
# items libraries, and fails if any of them fails:
#   1. installed: `cmake --install` of a finished build into a prefix, then
#      find_package(items) from the consumer's own CMake project;
#   2. pkg-config: a plain compiler command on `pkg-config items items-testing`
#      against the same prefix;
#   3. subproject: the consumer's project with add_subdirectory(<source tree>).
#   build-three-ways.sh <items build dir> <work dir>
set -uo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
items_build="$(cd "$1" && pwd)"
work="$2"
jobs="${JOBS:-2}"
export ITEMS_DISPLAY=headless

rm -rf "$work"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
prefix="$work/prefix"
failed=()
launcher=()
command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

step() {  # <name> <command...>: runs the command, its output kept in <name>.log
    local name=$1; shift
    if "$@" > "$work/$name.log" 2>&1; then
        echo "ok: $name"
    else
        echo "FAILED: $name (its output follows)"
        cat "$work/$name.log"
        failed+=("$name")
    fi
}

installed() {
    cmake --install "$items_build" --prefix "$prefix" &&
        cmake -S "$here" -B "$work/installed" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" "${launcher[@]}" &&
        cmake --build "$work/installed" -j "$jobs" &&
        "$work/installed/consumer" "$work/installed.png"
}

with_pkg_config() {
    local libdir flags
    export PKG_CONFIG_PATH="$(dirname "$(find "$prefix" -name items.pc | head -1)")"
    libdir="$(pkg-config --variable=libdir items)"
    flags="$(pkg-config --cflags --libs items-testing items)" &&
        ${CXX:-c++} -std=c++20 -o "$work/pkg-config-consumer" "$here/main.cpp" $flags -Wl,-rpath,"$libdir" &&
        "$work/pkg-config-consumer" "$work/pkg-config.png"
}

subproject() {
    cmake -S "$here" -B "$work/subproject" -G Ninja -DCMAKE_BUILD_TYPE=Release -DITEMS_SOURCE_DIR="$source_dir" "${launcher[@]}" &&
        cmake --build "$work/subproject" -j "$jobs" &&
        "$work/subproject/consumer" "$work/subproject.png"
}

step installed installed
if [[ -d "$prefix" ]]; then
    step pkg-config with_pkg_config
else
    echo "FAILED: pkg-config (nothing was installed)"
    failed+=(pkg-config)
fi
step subproject subproject

if (( ${#failed[@]} )); then
    echo "the consumer failed to build or run: ${failed[*]}"
    exit 1
fi
echo "the consumer builds and runs installed, with pkg-config and as a subproject"

# shellcheck shell=bash
# Sourced by the fuzz scripts: configures a build directory for the libFuzzer
# targets with clang and builds the given targets in it.
# Usage: fuzz_build BUILD_DIR TARGET...

fuzz_build() {
    local root build generator=()
    root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
    build="$1"
    shift
    if command -v ninja > /dev/null 2>&1; then
        generator=(-G Ninja)
    fi
    cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIVO_BUILD_FUZZ=ON -DMIVO_BUILD_PLATFORM=OFF \
        -DMIVO_BUILD_GUI=OFF -DMIVO_BUILD_TESTS=OFF
    cmake --build "$build" -j2 --target "$@"
}

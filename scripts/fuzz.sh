#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs them for a
# bounded time: MIVO_FUZZ_SECONDS (default 90) is the whole budget, shared
# evenly among the targets. A target with a quick build (fuzz/fast, without
# the sanitizers) is explored with it for most of its share, and then every
# input of the corpus it grew, and its seeds, is run once through its
# sanitizer build, so that a memory fault or undefined behaviour any kept
# input reaches still fails the run. Without clang++ it says so and
# succeeds, so that a machine without clang can still run the rest.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MIVO_FUZZ_BUILD_DIR:-$root/build-fuzz}"
total_seconds="${MIVO_FUZZ_SECONDS:-90}"

if ! command -v clang++ > /dev/null 2>&1; then
    echo "fuzz: clang++ not found, fuzz targets skipped (install clang and libclang-rt-14-dev)"
    exit 0
fi

# shellcheck disable=SC1091 # fuzz-build.sh, beside this script
source "$root/scripts/fuzz-build.sh"
fuzz_build "$build" mivo_fuzz_targets

# A smaller quarantine than the default 256 MB: the engine allocates and frees
# a lot per input, and with the default it runs at less than half the speed.
# Freed memory still stays poisoned for a good while.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}"

mapfile -t targets < <(find "$build/fuzz" -maxdepth 1 -type f -name 'mivo_fuzz_*' -perm -u+x | sort)
if ((${#targets[@]} == 0)); then
    echo "fuzz: no fuzz target was built" >&2
    exit 1
fi
seconds=$((total_seconds / ${#targets[@]}))
if ((seconds < 1)); then
    seconds=1
fi

for target in "${targets[@]}"; do
    name="$(basename "$target")"
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    # Crash reproducers land in the build directory, not the source tree.
    log="$build/$name.log"
    # Quick inputs are tried more often: a few of the engine's inputs (long
    # floods, many ticks) take a hundred times longer than the rest.
    options=(-print_final_stats=1 -artifact_prefix="$build/$name-" -entropic_scale_per_exec_time=1)
    # A target's dictionary of protocol words and its seed inputs, when it
    # has them; new inputs are only ever written to the build's corpus.
    short="${name#mivo_fuzz_}"
    if [[ -f "$root/fuzz/$short.dict" ]]; then
        options+=(-dict="$root/fuzz/$short.dict")
    fi
    corpora=("$corpus")
    if [[ -d "$root/fuzz/seeds/$short" ]]; then
        corpora+=("$root/fuzz/seeds/$short")
    fi
    explorer="$target"
    explore_seconds="$seconds"
    build_used=""
    fast="$build/fuzz/fast/$name"
    if [[ -x "$fast" ]]; then
        # A quarter of the share is left for the replay: the inputs the
        # corpus keeps are the slower ones, several milliseconds each under
        # the sanitizers.
        explorer="$fast"
        explore_seconds=$((seconds - seconds / 4))
        build_used=", quick build"
    fi
    echo "== $name for ${explore_seconds}s$build_used"
    if ! "$explorer" -max_total_time="$explore_seconds" "${options[@]}" "${corpora[@]}" > "$log" 2>&1; then
        tail -n 60 "$log"
        if [[ "$explorer" != "$target" ]]; then
            # The sanitizer build's report on what the quick build stopped at.
            for artifact in "$build/$name-"*; do
                if [[ -f "$artifact" ]]; then
                    "$target" "$artifact" 2>&1 | tail -n 60 || true
                fi
            done
        fi
        echo "fuzz: $name failed; its log is $log" >&2
        exit 1
    fi
    grep -E "^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb)" "$log" || true
    if [[ "$explorer" != "$target" ]]; then
        replay_log="$build/$name.replay.log"
        inputs=$(find "${corpora[@]}" -type f | wc -l)
        echo "== $name: $inputs inputs replayed under the sanitizers"
        if ! "$target" -runs=0 -artifact_prefix="$build/$name-" "${corpora[@]}" > "$replay_log" 2>&1; then
            tail -n 60 "$replay_log"
            echo "fuzz: $name failed on replay; its log is $replay_log" >&2
            exit 1
        fi
        grep -E "^#[0-9]+[[:space:]]+INITED" "$replay_log" || true
    fi
done

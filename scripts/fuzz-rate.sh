#!/usr/bin/env bash
# Measures the session fuzzer's rate as bench/README.md describes: its
# sanitizer build and its quick build each run MIVO_FUZZ_RATE_RUNS (10 000)
# inputs from the seed inputs, with the options scripts/fuzz.sh gives them,
# for each -seed of MIVO_FUZZ_RATE_SEEDS (11 12 13), the two builds in turns;
# the CPU time (user plus system) of each whole run is taken. Then it shows
# the core functions and edges each build reaches on the seed inputs, and
# those the sanitizer build reaches on the corpus each build grew. Run by
# hand; it builds in MIVO_FUZZ_BUILD_DIR (build-fuzz) as scripts/fuzz.sh does.
set -euo pipefail
# Decimal points in awk's figures whatever the locale.
export LC_ALL=C

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MIVO_FUZZ_BUILD_DIR:-$root/build-fuzz}"
runs="${MIVO_FUZZ_RATE_RUNS:-10000}"
read -r -a seeds <<< "${MIVO_FUZZ_RATE_SEEDS:-11 12 13}"

# shellcheck disable=SC1091 # fuzz-build.sh, beside this script
source "$root/scripts/fuzz-build.sh"
fuzz_build "$build" Pop3SessionFuzz Pop3SessionFuzzFast > /dev/null

name=mivo_fuzz_Pop3SessionFuzz
builds=(sanitizers quick)
declare -A binary=([sanitizers]="$build/fuzz/$name" [quick]="$build/fuzz/fast/$name")
declare -A total=([sanitizers]=0 [quick]=0)
seed_inputs="$root/fuzz/seeds/Pop3SessionFuzz"
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=16}"

work="$(mktemp -d "$build/fuzz-rate.XXXXXX")"
trap 'rm -rf "$work"' EXIT

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-10s %5s %8s %12s\n' build seed "CPU s" "runs/CPU s"
for seed in "${seeds[@]}"; do
    for kind in "${builds[@]}"; do
        corpus="$work/corpus-$kind-$seed"
        mkdir -p "$corpus"
        /usr/bin/time -f '%U %S' -o "$work/time" nice -n 0 "${binary[$kind]}" -runs="$runs" \
            -seed="$seed" -dict="$root/fuzz/Pop3SessionFuzz.dict" -entropic_scale_per_exec_time=1 \
            -artifact_prefix="$work/" "$corpus" "$seed_inputs" > "$work/log-$kind-$seed" 2>&1
        cpu="$(awk '{ printf "%.2f", $1 + $2 }' "$work/time")"
        total[$kind]="$(awk -v a="${total[$kind]}" -v b="$cpu" 'BEGIN { printf "%.2f", a + b }')"
        printf '%-10s %5s %8s %12.0f\n' "$kind" "$seed" "$cpu" "$(awk -v r="$runs" -v c="$cpu" 'BEGIN { print r / c }')"
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
all_runs=$((runs * ${#seeds[@]}))
for kind in "${builds[@]}"; do
    printf '%-10s total %s CPU s for %d runs: %.0f runs a CPU-second\n' "$kind" "${total[$kind]}" \
        "$all_runs" "$(awk -v r="$all_runs" -v c="${total[$kind]}" 'BEGIN { print r / c }')"
done

# Coverage, counted over the core's functions: those reached, and of their
# edges those reached and those in all. Each build's own figures on the seed
# inputs differ by how the compiler shaped the code (the sanitizers' checks
# are branches, and they change what gets inlined where), so what each build
# found is also counted with one instrument: the sanitizer build replaying the
# seeds and the corpus the build grew.
core_coverage() { # BINARY INPUT...
    "$@" -runs=0 -print_coverage=1 > "$work/coverage" 2>&1
    grep '^COVERED_FUNC' "$work/coverage" | grep '/src/core/' |
        sed -E 's/^COVERED_FUNC: hits: [0-9]+ edges: ([0-9]+)\/([0-9]+) .*$/\1 \2/' |
        awk '{ n++; reached += $1; all += $2 } END { printf "%d functions, %d of %d edges", n, reached, all }'
}
echo "on the seed inputs, each build's own count:"
for kind in "${builds[@]}"; do
    printf '  %-10s %s; %s\n' "$kind" "$(core_coverage "${binary[$kind]}" "$seed_inputs")" \
        "$(grep -o 'INITED cov: [0-9]* ft: [0-9]*' "$work/coverage")"
done
echo "on the seeds and the corpus each build grew, counted by the sanitizer build:"
for seed in "${seeds[@]}"; do
    for kind in "${builds[@]}"; do
        printf '  %-10s seed %s: %s (%d inputs)\n' "$kind" "$seed" \
            "$(core_coverage "${binary[sanitizers]}" "$work/corpus-$kind-$seed" "$seed_inputs")" \
            "$(find "$work/corpus-$kind-$seed" -type f | wc -l)"
    done
done

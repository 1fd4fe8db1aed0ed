#!/usr/bin/env bash
# How long the desktop program takes from its start to its first window,
# beside a bare Qt Widgets window, empty and with one line of text, in the
# same run: all are started many times, in turns, on one private Xvfb
# display without a window manager, with a HOME and settings of their own
# (one plain account, the default interval), and timed by
# bench/FirstWindowTimer.cpp from just before the start to the display's map
# of the first window. Prints the medians and the program's ratios to both
# bare windows. Run by hand; nothing here is part of the tests.
#
#   scripts/startup-bench.sh                        # 31 runs each
#   STARTUP_RUNS=51 scripts/startup-bench.sh
#   STARTUP_MIVO=OTHER_BUILD/src/gui/mivo scripts/startup-bench.sh   # another build
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MIVO_BENCH_BUILD_DIR:-$root/build-bench}"
runs="${STARTUP_RUNS:-31}"

command -v Xvfb > /dev/null || { echo "startup-bench: Xvfb is needed" >&2; exit 1; }

generator=()
if command -v ninja > /dev/null 2>&1; then
    generator=(-G Ninja)
fi
cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DMIVO_BUILD_BENCH=ON -DMIVO_BUILD_GUI=ON -DMIVO_BUILD_TESTS=OFF > /dev/null
cmake --build "$build" -j2 --target mivo mivo_bare_window mivo_first_window_timer > /dev/null
mivo="${STARTUP_MIVO:-$build/src/gui/mivo}"
bare="$build/bench/mivo_bare_window"
timer="$build/bench/mivo_first_window_timer"

work="$(mktemp -d)"
server=""
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2> /dev/null || true
        wait "$server" 2> /dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3> "$work/display" > /dev/null 2>&1 &
server=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
display=":$(head -n 1 "$work/display")"

# One account (password "abc" in its stored form) on a port nobody answers;
# the first check would come only after 20 minutes. Put back before every
# run, so each starts from the same files.
mkdir -p "$work/template/config/Mivo.exe/Mivo.exe" "$work/template/home"
printf '%s\r\n' "UN1=bench" "PW1=gckhlecegeffoagdkcfcfhgefa" "PO1=127.0.0.1:1" \
    "TimeInterval=20" "Show_as_icon=YES" "Show_as_button=YES" "version=45" \
    > "$work/template/config/Mivo.exe/Mivo.exe/Settings"

# run LABEL PROGRAM [ARGUMENTS...]: one timed start, appended to LABEL's file.
run() {
    local label="$1"
    shift
    rm -rf "$work/run"
    cp -r "$work/template" "$work/run"
    env -u DBUS_SESSION_BUS_ADDRESS DISPLAY="$display" QT_QPA_PLATFORM=xcb \
        HOME="$work/run/home" XDG_CONFIG_HOME="$work/run/config" \
        XDG_STATE_HOME="$work/run/state" XDG_CACHE_HOME="$work/run/cache" \
        "$timer" "$@" >> "$work/$label" 2>> "$work/errors" ||
        { echo "startup-bench: $label did not show a window:" >&2; cat "$work/errors" >&2; exit 1; }
}

# A first start of each fills the page cache; it is not counted.
run warm-up "$mivo"
run warm-up "$bare"
run warm-up "$bare" --text
for i in $(seq "$runs"); do
    # Rotating which goes first spreads the machine's drift over all three.
    case $((i % 3)) in
        0) run mivo "$mivo"; run bare "$bare"; run text "$bare" --text ;;
        1) run bare "$bare"; run text "$bare" --text; run mivo "$mivo" ;;
        *) run text "$bare" --text; run mivo "$mivo"; run bare "$bare" ;;
    esac
done

# median FILE: the middle value (the mean of the middle two for an even count).
median() {
    sort -n "$1" | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
quartiles() {
    sort -n "$1" | awk '{ v[NR] = $1 } END { printf "%.1f to %.1f", v[int((NR + 3) / 4)], v[int((3 * NR + 1) / 4)] }'
}

echo "Start to first window mapped, $runs runs each, in turns (no window manager):"
echo
echo "| program | median ms | middle half ms |"
echo "|---|---|---|"
for label in mivo bare text; do
    case "$label" in
        mivo) name="mivo" ;;
        bare) name="bare window" ;;
        *) name="bare window with one line of text" ;;
    esac
    printf '| %s | %.1f | %s |\n' "$name" "$(median "$work/$label")" "$(quartiles "$work/$label")"
done
echo
awk -v m="$(median "$work/mivo")" -v b="$(median "$work/bare")" \
    'BEGIN { r = m / b; printf "mivo / bare window: %.2fx (goal 1.2: %s)\n", r, r <= 1.2 ? "met" : "missed" }'
# Fonts: what any window with a caption pays before its first map.
awk -v m="$(median "$work/mivo")" -v t="$(median "$work/text")" \
    'BEGIN { printf "mivo / bare window with text: %.2fx\n", m / t }'

#!/usr/bin/env bash
# The README's run command starts the program the build made: scripts/run's
# start step on a copy of a built tree (POMI_RUN_BUILT skips the set-up and the
# build), under a private Xvfb, with a test script that takes a screenshot and
# quits. The program must leave the screenshot and its database beside it.
#
#   run_command_test.sh <source root> <build folder> <program file of that build>
set -euo pipefail
root="$1" build="$2" program="$3"

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The copy keeps the program where the build put it, relative to the build folder.
relative="${program#"$build"/}"
[ "$relative" != "$program" ] || fail "$program is not inside $build"
tree="$work/release"
mkdir -p "$tree/$(dirname "$relative")" "$work/run"
cp "$program" "$tree/$relative"

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
# Until Xvfb names its display, or ends without one (a ceiling of 300 s for a loaded machine).
for _ in $(seq 3000); do [ -s "$work/display" ] && break; kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"

status=0
env -u WAYLAND_DISPLAY DISPLAY=":$(head -n1 "$work/display")" XDG_RUNTIME_DIR="$work/run" \
  DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/no-bus" ASAN_OPTIONS=detect_leaks=0 LP_NUM_THREADS=2 \
  POMI_RUN_BUILT="$tree" POMI_SCRIPT="shot:home|quit" \
  timeout 180 "$root/scripts/run" >"$work/output.txt" 2>&1 || status=$?
cat "$work/output.txt"
[ "$status" -eq 0 ] || fail "scripts/run ended with $status"

folder="$(dirname "$tree/$relative")"
shot="$folder/shots/home.bmp"
[ -f "$shot" ] || fail "no screenshot at $shot"
[ "$(head -c 2 "$shot")" = "BM" ] || fail "the screenshot is not a BMP"
size="$(identify -format '%wx%h' "$shot")"
[ "$size" = "1280x720" ] || fail "the screenshot is $size, not the whole 1280x720 screen"
colours="$(identify -format '%k' "$shot")"
[ "$colours" -ge 8 ] || fail "the screenshot has only $colours colours: nothing drawn"
database="$folder/data/pomi-parking.db"
[ -f "$database" ] || fail "no database at $database"
check="$(sqlite3 "$database" 'PRAGMA integrity_check')"
[ "$check" = "ok" ] || fail "integrity check: $check"
stores="$(sqlite3 "$database" 'SELECT count(*) FROM stores')"
[ "$stores" -ge 1 ] || fail "the new database has no store"
echo "ok: $relative started, $size screenshot with $colours colours, database with $stores stores"

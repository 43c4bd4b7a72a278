#!/usr/bin/env bash
# scripts/wine-run makes its Wine prefix again when one marked ready has lost a
# part since: a system.reg cut to a stub, a Public folder gone, kernel32.dll
# gone, the font replacements gone; a whole one is used as it is. Wine, its
# server and the fonts are stand-ins: "wineboot --init" writes a whole prefix,
# regedit the font replacements.
#
#   wine_prefix_ready_test.sh <source root> [script to check, default scripts/wine-run]
set -euo pipefail
root="$1"
script="${2:-$root/scripts/wine-run}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/src/scripts" "$work/bin" "$work/fonts"
cp "$root/scripts/setup.sh" "$work/src/scripts/"
cp "$script" "$work/src/scripts/wine-run"
: >"$work/fonts/Pretendard-Regular.ttf"
: >"$work/fonts/Pretendard-Bold.ttf"
printf '#!/usr/bin/env bash\necho %q\n' "$work/fonts" >"$work/src/scripts/fetch-fonts"
cat >"$work/bin/wine64" <<'SH'
#!/usr/bin/env bash
echo "$*" >>"$WINE_CALLS"
p="$WINEPREFIX"
case "$1" in
  wineboot)
    mkdir -p "$p/drive_c/windows/system32" "$p/drive_c/users/Public" "$p/drive_c/users/tester"
    echo dll >"$p/drive_c/windows/system32/kernel32.dll"
    echo dll >"$p/drive_c/windows/system32/ntdll.dll"
    head -c 300000 /dev/zero >"$p/system.reg"
    head -c 5000 /dev/zero >"$p/user.reg" ;;
  regedit) echo '"Malgun Gothic"="Pretendard"' >>"$p/user.reg" ;;
esac
SH
printf '#!/usr/bin/env bash\nexit 0\n' >"$work/bin/wineserver"
chmod +x "$work/bin/wine64" "$work/bin/wineserver" "$work/src/scripts/fetch-fonts"

export POMI_WINE="$work/bin/wine64" WINESERVER="$work/bin/wineserver" POMI_WINEPREFIX="$work/prefix"
export WINE_CALLS="$work/calls"
prefix="$work/prefix"
bash "$work/src/scripts/wine-run" >"$work/out" 2>&1 || { cat "$work/out" >&2; fail "the first run made no prefix"; }
[ -f "$prefix/.pomi-ready" ] || fail "the first run left no ready mark"

# One row: what is done to the ready prefix, and whether the next run makes it again.
rows=(
  "whole|true|kept"
  "system.reg cut to 2 KB|truncate -s 2048 $prefix/system.reg|made again"
  "users/Public gone|rm -rf $prefix/drive_c/users/Public|made again"
  "kernel32.dll gone|rm $prefix/drive_c/windows/system32/kernel32.dll|made again"
  "font replacements gone|head -c 5000 /dev/zero >$prefix/user.reg|made again"
)
for row in "${rows[@]}"; do
  IFS='|' read -r what damage expected <<<"$row"
  eval "$damage"
  : >"$WINE_CALLS"
  status=0
  bash "$work/src/scripts/wine-run" >"$work/out" 2>&1 || status=$?
  [ "$status" -eq 0 ] || { cat "$work/out" >&2; fail "$what: wine-run ended with status $status"; }
  if grep -q '^wineboot' "$WINE_CALLS"; then got="made again"; else got="kept"; fi
  [ "$got" = "$expected" ] || { cat "$work/out" >&2; fail "$what: the prefix was $got, not $expected"; }
  if [ "$expected" = "made again" ]; then
    grep -q 'has lost parts' "$work/out" || { cat "$work/out" >&2; fail "$what: wine-run did not say why it made the prefix again"; }
  fi
  [ -f "$prefix/.pomi-ready" ] || fail "$what: no ready mark after the run"
  echo "ok: $what ($got)"
done

#!/usr/bin/env bash
# scripts/windows-prefix marks a prefix complete only when every step of every
# library's build worked. The build tools are stand-ins on PATH (compilers and
# ar make empty files, cmake, make and configure do nothing, the archive does
# not answer and the sources come from a cache made here); one row at a time,
# one of them fails on one file, and the run must fail, name the library and
# leave no prefix marked complete. The first row fails nothing: the stand-ins
# are enough for a whole run.
#
#   windows_prefix_steps_test.sh <source root> [script to check, default scripts/windows-prefix]
set -euo pipefail
root="$1"
script="${2:-$root/scripts/windows-prefix}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A copy of the scripts and the toolchain file: the script finds them beside itself.
mkdir -p "$work/src/scripts" "$work/src/cmake" "$work/bin"
cp "$root/scripts/setup.sh" "$work/src/scripts/"
cp "$script" "$work/src/scripts/windows-prefix"
cp "$root/cmake/mingw-w64-x86_64.cmake" "$work/src/cmake/"

# Every stand-in fails when it is the tool MOCK_FAIL_TOOL names and one of its
# arguments ends with MOCK_FAIL_ARG.
cat >"$work/bin/mock-common" <<'SH'
should_fail() {
  [ "${MOCK_FAIL_TOOL:-}" = "$1" ] || return 1
  shift
  local a
  for a in "$@"; do [[ "$a" == *"$MOCK_FAIL_ARG" ]] && return 0; done
  return 1
}
SH
stand_in() {  # name, body (after the failure check)
  { printf '#!/usr/bin/env bash\nsource "%s/bin/mock-common"\n' "$work"
    printf 'should_fail %q "$@" && { echo "%s: made to fail" >&2; exit 1; }\n' "$1" "$1"
    printf '%s\n' "$2"; } >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}
compiler='[ "${1:-}" = --version ] && { echo "stand-in compiler 1"; exit 0; }
out=""; while [ $# -gt 0 ]; do [ "$1" = -o ] && out="$2"; shift; done
[ -n "$out" ] && : >"$out"; exit 0'
stand_in x86_64-w64-mingw32-gcc-posix "$compiler"
stand_in x86_64-w64-mingw32-g++-posix "$compiler"
stand_in x86_64-w64-mingw32-ar ': >"$2"'
stand_in install 'exec /usr/bin/install "$@"'
stand_in apt-get 'exit 1'
stand_in autoreconf 'exit 0'
stand_in cmake 'exit 0'
stand_in make '[ "${1:-}" = sqlite3.c ] && { : >sqlite3.c; echo "#define SQLITE_VERSION        \"3.0.0\"" >sqlite3.h; : >sqlite3ext.h; }; exit 0'
# dpkg-source -x <dsc> <folder>: a source tree with what the build steps read.
stand_in dpkg-source 'dir="${4:?}"
mkdir -p "$dir/backends" "$dir/misc/cpp" "$dir/misc/freetype"
printf "#!/bin/sh\nexit 0\n" >"$dir/configure"; chmod +x "$dir/configure"
for f in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp imgui.h imconfig.h \
  imgui_internal.h imstb_rectpack.h misc/cpp/imgui_stdlib.cpp misc/cpp/imgui_stdlib.h \
  misc/freetype/imgui_freetype.cpp misc/freetype/imgui_freetype.h backends/imgui_impl_sdl.cpp \
  backends/imgui_impl_opengl3.cpp backends/imgui_impl_sdlrenderer.cpp backends/imgui_impl_sdl.h \
  backends/imgui_impl_opengl3.h backends/imgui_impl_opengl3_loader.h backends/imgui_impl_sdlrenderer.h; do
  : >"$dir/$f"; done'

# The source packages as an earlier run would have cached them.
packages=(libsodium sqlite3 freetype libsdl2 curl imgui googletest nlohmann-json3)
versions=()
for p in "${packages[@]}"; do versions+=("$p=1.0-1"); done

# One run with a fresh cache; prints its status and output in $work/out.
run() {
  local cache="$work/cache" sources
  rm -rf "$cache"; mkdir -p "$cache"
  printf '%s\n' "${versions[@]}" >"$cache/debian-sources.last"
  sources="$cache/debian-sources-$(printf '%s\n' "${versions[@]}" | sha256sum | cut -c1-16)"
  mkdir -p "$sources"
  for p in "${packages[@]}"; do : >"$sources/${p}_1.0-1.dsc"; done
  touch "$sources/.complete"
  local status=0
  PATH="$work/bin:$PATH" POMI_WINDOWS_CACHE="$cache" POMI_JOBS=1 MOCK_FAIL_TOOL="$1" MOCK_FAIL_ARG="$2" \
    bash "$work/src/scripts/windows-prefix" >"$work/out" 2>&1 || status=$?
  echo "$status"
}

complete_marks() { find "$work/cache" -name .complete -path '*/mingw-*' | wc -l; }

# tool, the file it fails on, the library the failure must name
rows=(
  "- - -"
  "x86_64-w64-mingw32-gcc-posix sqlite3.o sqlite3"
  "x86_64-w64-mingw32-ar libsqlite3.a sqlite3"
  "install libsqlite3.a sqlite3"
  "install sqlite3.h sqlite3"
  "dpkg-source freetype freetype"
  "x86_64-w64-mingw32-g++-posix imgui_draw.o imgui"
  "x86_64-w64-mingw32-ar libimgui.a imgui"
  "install imgui_freetype.h imgui"
)
failures=0
for row in "${rows[@]}"; do
  read -r tool arg library <<<"$row"
  status="$(run "$tool" "$arg")"
  if [ "$tool" = - ]; then
    if [ "$status" != 0 ] || [ "$(complete_marks)" != 1 ]; then
      cat "$work/out" >&2; fail "with no step failing the run ended with $status and $(complete_marks) complete prefixes"
    fi
    echo "ok: nothing fails: a complete prefix"
    continue
  fi
  if [ "$status" = 0 ] || [ "$(complete_marks)" != 0 ] || ! grep -q "building $library .* failed" "$work/out"; then
    sed 's/^/    /' "$work/out" >&2
    echo "FAIL: $tool failing on $arg: status $status, $(complete_marks) prefixes marked complete, $library not named" >&2
    failures=$((failures + 1))
  else
    echo "ok: $tool failing on $arg stops the run ($library named, nothing marked complete)"
  fi
done
[ "$failures" = 0 ] || fail "$failures of $(( ${#rows[@]} - 1 )) failed steps went unnoticed"

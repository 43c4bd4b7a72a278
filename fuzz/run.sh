#!/usr/bin/env bash
# libFuzzer runs of the readers of server texts (the login ticket, its payload,
# the update list), built with clang apart from the main build.
#   fuzz/run.sh build OUT            compiles the targets into OUT
#   fuzz/run.sh run OUT TARGET SECS  runs TARGET over its seed corpus, then fuzzes for SECS seconds
# New inputs go to OUT/corpus/TARGET, crashes to OUT/crashes/; the seed corpus is never written.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CXX="${CXX:-clang++}"
TARGETS=(ticket payload manifest)

build() {
  local out="$1"
  mkdir -p "$out/obj"
  local flags=(-std=c++2b -g -O1 -I"$ROOT" -I"$ROOT/src" $(pkg-config --cflags libsodium))
  local san=address,undefined
  # FUZZ_LAUNCHER: a compiler launcher such as ccache (the build passes its own).
  local launch=()
  [ -n "${FUZZ_LAUNCHER:-}" ] && launch=("$FUZZ_LAUNCHER")
  local readers=(src/online/signature.cpp src/online/json_reader.cpp src/online/payload.cpp
                 src/online/ticket.cpp src/online/manifest.cpp src/online/version.cpp core/src/text.cpp)
  local objects=() src obj t
  for src in "${readers[@]}"; do
    obj="$out/obj/$(basename "${src%.cpp}").o"
    "${launch[@]}" "$CXX" "${flags[@]}" -MD -MF "$obj.d" -fsanitize=fuzzer-no-link,$san -c "$ROOT/$src" -o "$obj"
    objects+=("$obj")
  done
  for t in "${TARGETS[@]}"; do
    "${launch[@]}" "$CXX" "${flags[@]}" -MD -MF "$out/obj/${t}_fuzz.o.d" -fsanitize=fuzzer-no-link,$san \
      -c "$ROOT/fuzz/${t}_fuzz.cpp" -o "$out/obj/${t}_fuzz.o"
    "$CXX" -fsanitize=fuzzer,$san "$out/obj/${t}_fuzz.o" "${objects[@]}" $(pkg-config --libs libsodium) -o "$out/${t}_fuzz"
  done
  # Every file the compiles read (absolute: ccache writes them relative), as
  # one make rule of the first target: the build compiles again when any of them changes.
  { printf '%s:' "$out/${TARGETS[0]}_fuzz"
    sed -e 's/^[^:]*://' -e 's/\\$//' "$out"/obj/*.o.d | tr -s ' \n' '\n' | grep -v '^$' \
      | xargs realpath -m -- | sort -u | sed 's/^/ /' | tr -d '\n'
    echo; } >"$out/fuzz.d"
}

run() {
  local out="$1" target="$2" seconds="$3"
  mkdir -p "$out/corpus/$target" "$out/crashes"
  "$out/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/crashes/${target}-" "$out/corpus/$target" "$ROOT/fuzz/corpus/$target"
}

case "${1:-}" in
  build) build "$2" ;;
  run) run "$2" "$3" "$4" ;;
  *) echo "usage: $0 build OUT | run OUT TARGET SECONDS" >&2; exit 2 ;;
esac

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
  local readers=(src/online/signature.cpp src/online/json_reader.cpp src/online/payload.cpp
                 src/online/ticket.cpp src/online/manifest.cpp src/online/version.cpp core/src/text.cpp)
  local objects=()
  for src in "${readers[@]}"; do
    local obj="$out/obj/$(basename "${src%.cpp}").o"
    "$CXX" "${flags[@]}" -fsanitize=fuzzer-no-link,$san -c "$ROOT/$src" -o "$obj"
    objects+=("$obj")
  done
  for t in "${TARGETS[@]}"; do
    "$CXX" "${flags[@]}" -fsanitize=fuzzer,$san "$ROOT/fuzz/${t}_fuzz.cpp" "${objects[@]}" \
      $(pkg-config --libs libsodium) -o "$out/${t}_fuzz"
  done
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

# Shared set-up for scripts/run and scripts/test: installs the missing Debian
# packages and fetches the pinned fonts. Meant to be sourced.
set -euo pipefail
POMI_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# pomi_install_packages [list file]: scripts/deps.txt unless another list is named.
pomi_install_packages() {
  local want=() missing=() p
  mapfile -t want < <(grep -vE '^\s*(#|$)' "${1:-$POMI_ROOT/scripts/deps.txt}")
  # Installed packages and what they provide (a package such as nodejs may carry npm).
  local have
  have=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Provides}\n' 2>/dev/null |
    awk '/^ii/ { $1 = ""; print }' | sed -E 's/\([^)]*\)//g; s/[,|]/ /g' | tr -s ' \n' ' ') "
  for p in "${want[@]}"; do
    [[ "$have" == *" $p "* ]] || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "설치할 패키지: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

pomi_fetch_fonts() {
  "$POMI_ROOT/scripts/fetch-fonts"
}

# The Release configuration that scripts/run ships; more -D options may follow.
# Compiles go through ccache (scripts/deps.txt installs it): its cache lives
# outside the clone (~/.cache/ccache, or CCACHE_DIR), so a later build of the
# same sources, in any clone, is quick.
POMI_CACHE_FLAGS=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Paths inside the clone reach ccache relative to it, and the build folder
# (named in the debug information) does not count: a fresh clone elsewhere
# then finds what an earlier clone compiled.
export CCACHE_BASEDIR="$POMI_ROOT" CCACHE_NOHASHDIR=1

pomi_configure_release() {
  local build="$1"
  shift
  cmake -S "$POMI_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPOMI_TESTS=OFF "${POMI_CACHE_FLAGS[@]}" "$@" >/dev/null
}

pomi_setup() {
  pomi_install_packages
  pomi_fetch_fonts
}

# Shared set-up for the scripts: installs the missing Debian packages and
# fetches the pinned fonts (scripts/run, scripts/test), finds the caches' home,
# and names a failing step. Meant to be sourced.
set -Eeuo pipefail
POMI_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# A command that stops the script names itself, its line and its status; its
# own output came before (or its log's last lines, from pomi_step).
pomi_failed() {
  echo "$(basename "$0"): stopped: '$3' (line $2) failed with status $1" >&2
}
trap 'pomi_failed $? $LINENO "$BASH_COMMAND"' ERR

# pomi_step <what> <log> <command...>: runs a quiet step with its output in
# <log>; when it fails, prints the log's last lines and what failed.
pomi_step() {
  local what=$1 log=$2 status=0
  shift 2
  mkdir -p "$(dirname "$log")"
  "$@" >"$log" 2>&1 || status=$?
  [ "$status" -eq 0 ] && return 0
  tail -60 "$log" >&2
  echo "$(basename "$0"): $what failed with status $status: above, the last lines of $log" >&2
  return "$status"
}

# The caches (fonts, the Windows libraries, Wine's test prefix, ccache, npm)
# live under HOME. A CI job may start without one: the account's home folder
# from the password database then, or else a folder in the clone.
if [ -z "${HOME:-}" ]; then
  HOME="$(getent passwd "$(id -u)" 2>/dev/null | cut -d: -f6 || true)"
  if [ -z "$HOME" ] || ! mkdir -p "$HOME" 2>/dev/null || [ ! -w "$HOME" ]; then
    HOME="$POMI_ROOT/build/home"
    mkdir -p "$HOME"
  fi
  export HOME
  echo "HOME was not set: the caches go under $HOME" >&2
fi

# The tests start programs they copied into temporary folders: when TMPDIR
# (or /tmp) is mounted noexec, temporary files go to build/tmp in the clone.
pomi_exec_tmpdir() {
  local dir="${TMPDIR:-/tmp}"
  findmnt -n -o OPTIONS --target "$dir" 2>/dev/null | tr ',' '\n' | grep -qx noexec || return 0
  export TMPDIR="$POMI_ROOT/build/tmp"
  mkdir -p "$TMPDIR"
  echo "$dir is mounted noexec: temporary files go to $TMPDIR" >&2
}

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
  pomi_step "configuring the build in $build" "$build/configure.log" \
    cmake -S "$POMI_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Release -DPOMI_TESTS=OFF "${POMI_CACHE_FLAGS[@]}" "$@"
}

pomi_setup() {
  pomi_install_packages
  pomi_fetch_fonts
  pomi_exec_tmpdir
}

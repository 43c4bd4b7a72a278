# Shared set-up for scripts/run and scripts/test: installs the missing Debian
# packages and fetches the pinned fonts. Meant to be sourced.
set -euo pipefail
POMI_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# pomi_install_packages [list file]: scripts/deps.txt unless another list is named.
pomi_install_packages() {
  local want=() missing=() p
  mapfile -t want < <(grep -vE '^\s*(#|$)' "${1:-$POMI_ROOT/scripts/deps.txt}")
  for p in "${want[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  # npm: the nodesource build of nodejs carries its own npm; Debian's npm is a separate package.
  command -v npm >/dev/null 2>&1 || missing+=(npm)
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

pomi_setup() {
  pomi_install_packages
  pomi_fetch_fonts
}

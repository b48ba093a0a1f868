#!/usr/bin/env bash
# Builds the .deb package of the programs into build/package/ and prints its path; with --install also
# installs it (through apt-get, which brings the libraries it depends on).
set -euo pipefail
cd "$(dirname "$0")/.."

install=false
case "${1:-}" in
  "") ;;
  --install) install=true ;;
  *) echo "Usage: scripts/package.sh [--install]" >&2; exit 2 ;;
esac

scripts/setup.sh
rm -f build/package/*.deb
cpack --config build/CPackConfig.cmake >/dev/null
deb=$(ls build/package/*.deb)
echo "Package: $deb"

if $install; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "./$deb"
fi

#!/usr/bin/env bash
# Checks the .deb package on this machine (needs root: it installs and removes the package):
# builds it, lets lintian judge it (no errors), installs it with apt-get, checks the installed programs,
# purges it and checks that nothing of it is left: no file, no dpkg record, the same packages as before. (On a
# machine that has built the programs, the package's dependencies are all there before: it pulls in nothing.)
set -euo pipefail
cd "$(dirname "$0")/.."

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
apt_get() { DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -y -qq "$@"; }

if dpkg-query -W -f '${Status}' vkp417 2>/dev/null | grep -q installed; then
  echo "vkp417 is installed already; remove it first (apt-get purge vkp417)." >&2
  exit 1
fi
dpkg -s lintian >/dev/null 2>&1 || apt_get install lintian

scripts/package.sh
deb=$(ls build/package/vkp417_*.deb)
echo "== lintian $deb"
lintian --fail-on error "$deb"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
installed_packages() { dpkg-query -W -f '${Package}\n' | sort; }
# Everything of ours that may lie anywhere in the system's folders, by name.
our_paths() { find /usr /etc /opt /var/lib -xdev \( -iname '*vkp417*' -o -iname '*vkp-archive*' \) 2>/dev/null | sort; }
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$work/shipped"
exists() { [ -e "$1" ] || [ -L "$1" ]; }
while IFS= read -r path; do
  if exists "$path"; then echo "$path"; fi
done <"$work/shipped" >"$work/existing"
installed_packages >"$work/packages-before"
our_paths >"$work/ours-before"

echo "== apt-get install $deb"
apt_get install "./$deb"
packaging/check-install.sh --prefix /usr || fail "the installed package does not pass its checks"

echo "== apt-get purge vkp417"
apt_get purge vkp417

dpkg-query -W vkp417 >/dev/null 2>&1 && fail "dpkg still knows vkp417"
ls /var/lib/dpkg/info/vkp417.* >/dev/null 2>&1 && fail "dpkg records left: $(ls /var/lib/dpkg/info/vkp417.*)"
while IFS= read -r path; do
  if exists "$path" && ! grep -qxF "$path" "$work/existing"; then
    fail "left behind: $path"
  fi
done <"$work/shipped"
left=$(comm -13 "$work/ours-before" <(our_paths))
[ -z "$left" ] || fail "left behind: $left"
changed=$(diff "$work/packages-before" <(installed_packages) || true)
[ -z "$changed" ] || fail "installed packages differ from before: $changed"

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "The package builds, lintian finds no error, it installs, works and leaves nothing behind."

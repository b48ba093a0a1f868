#!/usr/bin/env bash
# Installs what the build needs (Debian 12 packages) and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-svg-dev qt6-translations-l10n libgl-dev
          libsodium-dev libgtest-dev libgmock-dev googletest libbenchmark-dev libmodbus-dev mbpoll
          xvfb xauth locales fonts-dejavu-core ccache desktop-file-utils groff-base clang libclang-rt-14-dev
          dbus at-spi2-core python3-pyatspi    # these three: the panel CPU benchmark with accessibility on
          libmosquitto-dev mosquitto openssl   # vkp-monitor, its tests' own broker and their certificates
          python3-paho-mqtt                    # the subscriber of vkp-monitor's benchmark
          python3-jinja2                       # renders the Home Assistant templates of vkp-monitor's tests
          openbox xdotool x11-utils trayer     # the panel's tests under a window manager (testing/DesktopSession)
          imagemagick                          # their screenshots and scripts/panel_screenshots.sh
          poppler-utils)                       # pdftotext and pdftoppm: the browser's service report read back
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

# The tests run under a desktop language that writes decimal commas (without it they build it themselves).
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
  "${sudo_cmd[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 || echo "ru_RU.UTF-8 not installed"
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
options=()
[ "${CI:-}" = true ] && options=(-DVKP_WERROR=ON)   # CI: no warning passes
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${options[@]}" >/dev/null
cmake --build build

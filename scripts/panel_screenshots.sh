#!/usr/bin/env bash
# Screenshots of the connected control panel in both interface styles, on a virtual X display:
#   scripts/panel_screenshots.sh [OUTPUT_FOLDER]
# Starts the relay simulator, stores panel settings that connect to it at start (in a temporary home),
# starts CPL_VKP417_Lift under Xvfb, waits until values move and takes `import -window root` pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-screenshots}
mkdir -p "$out"
out=$(cd "$out" && pwd)
home=$(mktemp -d)
export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_CONFIG_HOME/Tarvesk" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

log=$(mktemp)
build/bin/vkp417-sim --scenario cycle --seed 3 </dev/null >"$log" &
sim=$!
trap 'kill $sim 2>/dev/null; rm -rf "$home" "$log"' EXIT
for _ in $(seq 100); do [ -s "$log" ] && break; sleep 0.1; done
link=$(head -n 1 "$log")

for style in 1 0; do
  # The stored "system" record: connect at start to the simulator, in the given style.
  build/bin/panel-demo-settings "$link" "$style"
  xvfb-run -a -s "-screen 0 1600x1000x24" bash -c "
    build/bin/CPL_VKP417_Lift & panel=\$!
    sleep 14
    import -window root '$out/panel_style$style.png'
    kill \$panel" || true
done
echo "Pictures in $out"

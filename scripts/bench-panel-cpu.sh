#!/usr/bin/env bash
# The control panel's CPU under a real X server (Xvfb), as on a user's desktop:
#   scripts/bench-panel-cpu.sh [SECONDS]        (default 30 s a measurement)
# Three measurements of the panel process, each after 5 s of settling, in a temporary home:
#   connected, accessibility off: the stored defaults (9600 bit/s, 1 ms poll interval) against vkp417-sim
#                                 --line-speed auto --scenario cycle;
#   connected, accessibility on:  the same with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on a session D-Bus with
#                                 the AT-SPI bus and a listener for a screen reader's events (python3-pyatspi),
#                                 as under a desktop with a screen reader;
#   idle:                         not connected (accessibility off).
# Each is printed as percent of one core beside its goal. VKP_BIN names another build's bin folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=$(cd "${VKP_BIN:-build/bin}" && pwd)
seconds=${1:-30}
settle=5

# Percent of one core that process $1 uses over $2 seconds (user and system time of all its threads).
cpu_percent() {
  local pid=$1 span=$2 ticks before after
  ticks=$(getconf CLK_TCK)
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$span"
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  awk -v t="$((after - before))" -v hz="$ticks" -v s="$span" 'BEGIN {printf "%.2f", 100 * t / hz / s}'
}

# Inside the X server (and the session bus): starts the panel, measures it, ends it.
if [ "${1:-}" = "--inside" ]; then
  if [ -n "${QT_LINUX_ACCESSIBILITY_ALWAYS_ON:-}" ]; then
    # Qt joins the AT-SPI bus once org.a11y.Bus is on the session bus; asking for its address starts it.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
    # A listener for the events a screen reader follows, so that Qt really sends them (python3-pyatspi).
    /usr/bin/python3 -c '
import pyatspi
pyatspi.Registry.registerEventListener(lambda event: None, "object:property-change", "object:text-changed",
                                       "object:state-changed", "object:children-changed", "object:visible-data-changed")
pyatspi.Registry.start()' >/dev/null 2>&1 &
    listener=$!
  fi
  "$bin/CPL_VKP417_Lift" >/dev/null 2>&1 &
  panel=$!
  sleep "$settle"
  if ! kill -0 "$panel" 2>/dev/null; then
    echo "failed"
    exit 1
  fi
  cpu_percent "$panel" "$2"
  kill "$panel"
  wait "$panel" 2>/dev/null || true
  [ -n "${listener:-}" ] && kill "$listener" 2>/dev/null
  exit 0
fi

home=$(mktemp -d)
export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_CONFIG_HOME/Tarvesk" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON
log=$home/sim.out
"$bin/vkp417-sim" --scenario cycle --line-speed auto --seed 3 </dev/null >"$log" &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -rf "$home"' EXIT
for _ in $(seq 100); do [ -s "$log" ] && break; sleep 0.1; done
link=$(head -n 1 "$log")
self=$(realpath "$0")

# Name, goal in percent, connect at start (1/0), then the command that wraps the X server run.
measure() {
  local name=$1 goal=$2 connect=$3
  shift 3
  "$bin/panel-demo-settings" "$link" 1 "$connect"
  local figure
  figure=$("$@" xvfb-run -a -s "-screen 0 1600x1000x24" "$self" --inside "$seconds" 2>/dev/null | tail -n 1)
  printf '%-34s %6s %% of one core   (goal under %s %%)\n' "$name" "$figure" "$goal"
}

echo "panel CPU under Xvfb, $seconds s each, load before: $(cut -d' ' -f1-3 /proc/loadavg)"
measure "connected, accessibility off" 1.5 1 env
measure "connected, accessibility on" 4 1 env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 dbus-run-session --
measure "idle (not connected)" 0.5 0 env

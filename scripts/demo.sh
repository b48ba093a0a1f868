#!/usr/bin/env bash
# The first command on a fresh machine: installs what is missing, builds everything, starts the relay
# simulator, shows it answering a Modbus master, and starts the control panel beside it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

out=$(mktemp)
# Paced as a real RS-485 line at the speed the panel opens it with.
build/bin/vkp417-sim --link demo --scenario cycle --line-speed auto </dev/null >"$out" &
sim=$!

stop() {
  kill -TERM "$sim" 2>/dev/null || true
  wait "$sim" 2>/dev/null || true
  rm -f "$out"
}
trap stop EXIT
trap 'echo; echo "Stopping the relay simulator."; exit 0' INT TERM

# The simulator prints its port's link as its first line.
link=""
for _ in $(seq 1 100); do
  link=$(head -n 1 "$out" 2>/dev/null || true)
  if [ -n "$link" ] && [ -e "$link" ]; then break; fi
  if ! kill -0 "$sim" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$link" ] || [ ! -e "$link" ]; then
  echo "The relay simulator did not start." >&2
  exit 1
fi
echo "Relay simulator ВКП-417-01 at $link (slave 1, any speed, 8N1)"

read_block() { # title, first register, count
  echo "== $1 =="
  mbpoll -m rtu -a 1 -b 9600 -P none -0 -1 -o 2 -r "$2" -c "$3" "$link" | grep '^\[' || echo "(no answer)"
}
sleep 3 # let the motor start its first run
read_block "firmware version (203)" 203 1
read_block "phase currents, 0.1 A (100-102)" 100 3
read_block "phase and line voltages, V (114-119)" 114 6
read_block "frequency, 0.1 Hz (125)" 125 1
read_block "temperatures, heating (130-133)" 130 4
read_block "state word, alarm word (240-242)" 240 3

echo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Starting the control panel connected to the simulator (its demo settings live in a temporary folder,"
  echo "yours stay as they are); the relay simulator stops when the panel closes."
  demo_config=$(mktemp -d)
  XDG_CONFIG_HOME="$demo_config" build/bin/panel-demo-settings "$link" 1
  XDG_CONFIG_HOME="$demo_config" build/bin/CPL_VKP417_Lift || true
  rm -rf "$demo_config"
else
  echo "No desktop display here, so the control panel cannot open its window."
  echo "The relay simulator keeps running at $link; press Ctrl-C to stop it."
  wait "$sim"
fi

#!/usr/bin/python3
"""vkp-monitor under load, a Mosquitto broker of its own: 32 simulated relays on 4 serial lines at 19200 bit/s,
or (--gateways) 256 relays behind 32 Modbus TCP gateways of 8 relays each, their lines at 19200 bit/s too.

Reports the monitor's CPU (% of one core), the bytes a second it puts into the broker (topics and payloads
as a subscriber to everything gets them), how long after its cycle each state reaches a subscriber (the
state's "time" is taken right after the cycle's last reply), the longest time between two states of one
relay against the state interval, the lines' rounds as the states tell them, and the monitor's memory over
the run.

    scripts/bench-monitor.py [--seconds 600] [--build build] [--scenario cycle|idle|alarms] [--gateways]
                             [--poll-interval MS]

The system's Python with its paho-mqtt (python3-paho-mqtt), not one of a virtual environment.
"""
import argparse
import json
import os
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from datetime import datetime

import paho.mqtt.client as mqtt

SERIAL_LINES = 4
GATEWAYS = 32
RELAYS_PER_LINE = 8
SPEED = 19200
STATE_INTERVAL = 10  # s, the monitor's default


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_broker(folder):
    port = free_port()
    config = os.path.join(folder, "mosquitto.conf")
    with open(config, "w") as f:
        f.write(f"listener {port} 127.0.0.1\nallow_anonymous true\npersistence false\nlog_type error\n"
                # The broker's own delay towards the subscriber (Nagle) is not the monitor's.
                "set_tcp_nodelay true\n")
    broker = subprocess.Popen(["/usr/sbin/mosquitto", "-c", config])
    for _ in range(200):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return broker, port
        except OSError:
            time.sleep(0.05)
    sys.exit("the broker did not start")


def start_line(build, scenario, index, gateway):
    """One simulator: a line of relays on its pseudo-terminal, or behind its own Modbus TCP gateway."""
    relays = [arg for address in range(1, RELAYS_PER_LINE + 1) for arg in ("--relay", str(address))]
    served = ["--modbus-tcp", "0"] if gateway else []
    sim = subprocess.Popen([os.path.join(build, "bin", "vkp417-sim"), *relays, "--line-speed", str(SPEED),
                            "--scenario", scenario, "--seed", str(index + 1), "--link", f"bench-line{index}", *served],
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    link = sim.stdout.readline().strip()
    return sim, sim.stdout.readline().strip() if gateway else link


def write_config(folder, port, links, poll_interval):
    text = f"[broker]\nurl=mqtt://127.0.0.1:{port}\nclient_id=bench\nprefix=bench\n"
    text += f"[archive]\nfolder={folder}/archive\n"
    for line, link in enumerate(links):
        text += f"[line.l{line}]\nport={link}\nspeed={SPEED}\nread_budget=50\npoll_interval={poll_interval}\n"
        for address in range(1, RELAYS_PER_LINE + 1):
            text += f"[relay.l{line}r{address}]\nline=l{line}\naddress={address}\n"
    path = os.path.join(folder, "monitor.ini")
    with open(path, "w") as f:
        f.write(text)
    return path


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=int, default=600, help="measured time (default 600)")
    parser.add_argument("--build", default="build", help="build folder (default build)")
    parser.add_argument("--scenario", default="cycle", choices=["cycle", "idle", "alarms"],
                        help="the relays' scenario (default cycle: lifts at work all the time)")
    parser.add_argument("--gateways", action="store_true",
                        help=f"{GATEWAYS} Modbus TCP gateways of {RELAYS_PER_LINE} relays instead of "
                             f"{SERIAL_LINES} serial lines")
    parser.add_argument("--poll-interval", type=int, default=1,
                        help="ms between two rounds of a line (default 1, the monitor's own default)")
    args = parser.parse_args()
    line_count = GATEWAYS if args.gateways else SERIAL_LINES
    relays = line_count * RELAYS_PER_LINE

    with tempfile.TemporaryDirectory() as folder:
        broker, port = start_broker(folder)
        lines = [start_line(args.build, args.scenario, i, args.gateways) for i in range(line_count)]
        config = write_config(folder, port, [link for _, link in lines], args.poll_interval)

        latencies = []
        received_bytes = [0]
        last_state = {}  # by topic: when its state arrived last
        longest_gap = {}  # by topic: the longest time between two of its states
        rounds = []  # the lines' rounds (ms), as the states tell them
        lock = threading.Lock()

        def on_message(_client, _userdata, message):
            received = time.time()
            with lock:
                received_bytes[0] += len(message.topic) + len(message.payload)
            if not message.topic.endswith("/state"):
                return
            state = json.loads(message.payload)
            cycle_end = datetime.fromisoformat(state["time"]).timestamp()
            with lock:
                latencies.append((received - cycle_end) * 1000)
                if message.topic in last_state:
                    gap = received - last_state[message.topic]
                    longest_gap[message.topic] = max(longest_gap.get(message.topic, 0), gap)
                last_state[message.topic] = received
                if state["line"].get("cycle_ms") is not None:
                    rounds.append(state["line"]["cycle_ms"])

        subscriber = mqtt.Client()
        subscriber.on_message = on_message
        subscriber.connect("127.0.0.1", port)
        subscriber.subscribe("#")
        subscriber.loop_start()

        monitor = subprocess.Popen([os.path.join(args.build, "bin", "vkp-monitor"), "--config", config],
                                   stderr=subprocess.DEVNULL)
        time.sleep(10)  # every relay identified and polled once
        with lock:
            latencies.clear()
            received_bytes[0] = 0
            longest_gap.clear()
            rounds.clear()
        start_cpu, start_time = cpu_seconds(monitor.pid), time.monotonic()
        memory = []
        while time.monotonic() - start_time < args.seconds:
            memory.append((round(time.monotonic() - start_time), rss_kib(monitor.pid)))
            time.sleep(min(10, args.seconds))
        elapsed = time.monotonic() - start_time
        with lock:
            broker_bytes = received_bytes[0]
            gaps = sorted(longest_gap.values())
            quiet = relays - len(last_state)
            round_times = sorted(rounds)
        cpu = (cpu_seconds(monitor.pid) - start_cpu) / elapsed * 100
        memory.append((round(elapsed), rss_kib(monitor.pid)))

        stopping = time.monotonic()
        monitor.send_signal(signal.SIGTERM)
        status = monitor.wait(timeout=60)
        stop_time = time.monotonic() - stopping
        subscriber.loop_stop()
        for sim, _ in lines:
            sim.terminate()
            sim.wait()
        broker.terminate()
        broker.wait()

    with lock:
        values = sorted(latencies)
    if not values:
        sys.exit("no state arrived")
    kind = "Modbus TCP gateways" if args.gateways else "serial lines"
    print(f"{line_count} {kind} x {RELAYS_PER_LINE} relays at {SPEED} bit/s, poll interval {args.poll_interval} ms, "
          f"scenario {args.scenario}, {elapsed:.0f} s measured")
    print(f"CPU: {cpu:.2f} % of one core")
    print(f"into the broker: {broker_bytes / elapsed / 1024:.1f} KiB/s")
    print(f"states: {len(values)} ({len(values) / elapsed / relays:.2f} per relay and second)")
    if gaps:
        print(f"longest time between two states of a relay (s, state interval {STATE_INTERVAL}): median "
              f"{statistics.median(gaps):.1f}, max {gaps[-1]:.1f}; relays over the interval by more than 1 s: "
              f"{sum(g > STATE_INTERVAL + 1 for g in gaps)}, relays without a state: {quiet}")
    if round_times:
        print(f"line round (ms): median {statistics.median(round_times):.0f}, max {round_times[-1]}")
    print(f"latency after the cycle (ms): median {statistics.median(values):.1f}, "
          f"99th {values[int(len(values) * 0.99) - 1]:.1f}, max {values[-1]:.1f}, "
          f"over 50 ms: {sum(v > 50 for v in values)}")
    print("memory (s: VmRSS KiB): " + ", ".join(f"{t}: {kib}" for t, kib in memory))
    print(f"SIGTERM: exit status {status} after {stop_time:.1f} s (archives finished, relays published offline)")


if __name__ == "__main__":
    main()

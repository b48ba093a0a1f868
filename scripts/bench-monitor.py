#!/usr/bin/python3
"""vkp-monitor under load: 32 simulated relays on 4 lines at 19200 bit/s, a Mosquitto broker of its own.

Reports the monitor's CPU (% of one core), the bytes a second it puts into the broker (topics and payloads
as a subscriber to everything gets them), how long after its cycle each state reaches a subscriber (the
state's "time" is taken right after the cycle's last reply), and its memory over the run.

    scripts/bench-monitor.py [--seconds 600] [--build build] [--scenario cycle|idle|alarms]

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

LINES = 4
RELAYS_PER_LINE = 8
SPEED = 19200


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


def start_line(build, scenario, index):
    relays = [arg for address in range(1, RELAYS_PER_LINE + 1) for arg in ("--relay", str(address))]
    sim = subprocess.Popen([os.path.join(build, "bin", "vkp417-sim"), *relays, "--line-speed", str(SPEED),
                            "--scenario", scenario, "--seed", str(index + 1), "--link", f"bench-line{index}"],
                           stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    return sim, sim.stdout.readline().strip()


def write_config(folder, port, links):
    text = f"[broker]\nurl=mqtt://127.0.0.1:{port}\nclient_id=bench\nprefix=bench\n"
    text += f"[archive]\nfolder={folder}/archive\n"
    for line, link in enumerate(links):
        text += f"[line.l{line}]\nport={link}\nspeed={SPEED}\nread_budget=50\n"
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
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        broker, port = start_broker(folder)
        lines = [start_line(args.build, args.scenario, i) for i in range(LINES)]
        config = write_config(folder, port, [link for _, link in lines])

        latencies = []
        received_bytes = [0]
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
        start_cpu, start_time = cpu_seconds(monitor.pid), time.monotonic()
        memory = []
        while time.monotonic() - start_time < args.seconds:
            memory.append((round(time.monotonic() - start_time), rss_kib(monitor.pid)))
            time.sleep(min(10, args.seconds))
        elapsed = time.monotonic() - start_time
        with lock:
            broker_bytes = received_bytes[0]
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
    print(f"{LINES} lines x {RELAYS_PER_LINE} relays at {SPEED} bit/s, scenario {args.scenario}, "
          f"{elapsed:.0f} s measured")
    print(f"CPU: {cpu:.2f} % of one core")
    print(f"into the broker: {broker_bytes / elapsed / 1024:.1f} KiB/s")
    print(f"states: {len(values)} ({len(values) / elapsed / (LINES * RELAYS_PER_LINE):.2f} per relay and second)")
    print(f"latency after the cycle (ms): median {statistics.median(values):.1f}, "
          f"99th {values[int(len(values) * 0.99) - 1]:.1f}, max {values[-1]:.1f}, "
          f"over 50 ms: {sum(v > 50 for v in values)}")
    print("memory (s: VmRSS KiB): " + ", ".join(f"{t}: {kib}" for t, kib in memory))
    print(f"SIGTERM: exit status {status} after {stop_time:.1f} s (archives finished, relays published offline)")


if __name__ == "__main__":
    main()

"""Helpers that run in the PC namespace next to marivolen-cli (stdlib only).

  pcside.py hold-port ELAPSED_FILE -- CMD...    hold UDP 52389, run CMD, write its run time (ms)
  pcside.py echo-answer -- CMD...               while CMD runs, send device answers from this
                                                machine's own address, as its own broadcast
                                                would come back, then run CMD
  pcside.py sequence -- CMD1... ';;' CMD2...    run commands one after another, stop at a failure
  pcside.py measure OUT_FILE -- CMD...           run CMD, write its run time (ms) and peak
                                                resident memory (KiB)
  pcside.py dead-first -- CMD...                 add an interface that is up without carrier,
                                                with an address, listed before veth0; run CMD
  pcside.py interrupt-when TEXT SECONDS -- CMD... run CMD, echoing its output; SECONDS after a
                                                line holding TEXT send it SIGINT, then print
                                                "rc=" and its exit status
  pcside.py flap-address ADDRESS -- CMD...      run CMD (a watch), echoing its output: after its
                                                first "appeared" line take ADDRESS off veth0,
                                                after its first "scanFailed" line put it back,
                                                after "scanResumed" send it SIGINT; print "rc="
  pcside.py signal-on-stderr TEXT SIGNAL -- CMD... run CMD, passing its stdout on and echoing its
                                                stderr; at the first stderr line holding TEXT
                                                send it SIGNAL (INT, TERM or HUP), then print
                                                "rc=" and its exit status on stdout
"""

import signal

import resource

import socket
import subprocess
import sys
import threading
import time

PORT = 52389
PC_ADDRESS = "10.77.0.1"


def split_command(argv):
    return argv[argv.index("--") + 1:]


def hold_port(elapsed_file, command):
    holder = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    holder.bind(("0.0.0.0", PORT))
    started = time.monotonic()
    rc = subprocess.call(command)
    with open(elapsed_file, "w", encoding="utf-8") as f:
        f.write(str(int((time.monotonic() - started) * 1000)))
    holder.close()
    return rc


def own_answer():
    """A well-formed answer of a known device type (0x08050200) of the default edition."""
    def option(tag, value):
        return tag.to_bytes(2, "big") + bytes([len(value)]) + value
    header = (bytes(8) + bytes.fromhex("0001 02AABBCCDDEE".replace(" ", ""))
              + bytes.fromhex("0001 2513 00000000 01".replace(" ", "")))
    return (header + option(7, b"own echo") + option(5, b"RS-Link 200")
            + option(13, bytes.fromhex("08050200")) + b"\xff\xff")


def echo_answer(command):
    sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sender.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    sender.bind((PC_ADDRESS, 0))
    data = own_answer()
    done = threading.Event()

    def send():
        while not done.is_set():
            for target in (("255.255.255.255", PORT), (PC_ADDRESS, PORT)):
                try:
                    sender.sendto(data, target)
                except OSError:
                    pass
            done.wait(0.02)

    thread = threading.Thread(target=send, daemon=True)
    thread.start()
    try:
        return subprocess.call(command)
    finally:
        done.set()
        thread.join()


def sequence(argv):
    commands = [[]]
    for arg in argv:
        if arg == ";;":
            commands.append([])
        else:
            commands[-1].append(arg)
    for i, command in enumerate(commands):
        rc = subprocess.call(command)
        if rc != 0:
            return rc
        if i + 1 < len(commands):
            print("\n;;", flush=True)
    return 0


def measure(out_file, command):
    started = time.monotonic()
    rc = subprocess.call(command)
    elapsed = int((time.monotonic() - started) * 1000)
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
    with open(out_file, "w", encoding="utf-8") as f:
        f.write(f"{elapsed} {peak}\n")
    return rc


def dead_first(command):
    # An unplugged card with a static address: up, but its peer is down, so it has no carrier.
    # A lower interface index than veth0's (testnet.sh gives it 20) lists it first.
    subprocess.run(["ip", "link", "add", "dead0", "index", "2", "type", "veth",
                    "peer", "name", "dead1", "index", "3"], check=True)
    subprocess.run(["ip", "addr", "add", "10.78.0.1/16", "dev", "dead0"], check=True)
    subprocess.run(["ip", "link", "set", "dead0", "up"], check=True)
    return subprocess.call(command)


def interrupt_when(text, seconds, command):
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    deadline = None
    timer = threading.Timer(90, proc.send_signal, (signal.SIGINT,))
    timer.start()
    for line in proc.stdout:
        print(line, end="", flush=True)
        if deadline is None and text in line:
            deadline = threading.Timer(float(seconds), proc.send_signal, (signal.SIGINT,))
            deadline.start()
    rc = proc.wait()
    timer.cancel()
    print(f"rc={rc}", flush=True)
    return 0


def flap_address(address, command):
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    timer = threading.Timer(90, proc.send_signal, (signal.SIGINT,))
    timer.start()
    step = 0
    for line in proc.stdout:
        print(line, end="", flush=True)
        if step == 0 and '"appeared"' in line:
            subprocess.run(["ip", "addr", "del", f"{address}/16", "dev", "veth0"], check=True)
            step = 1
        elif step == 1 and '"scanFailed"' in line:
            subprocess.run(["ip", "addr", "add", f"{address}/16", "dev", "veth0"], check=True)
            step = 2
        elif step == 2 and '"scanResumed"' in line:
            proc.send_signal(signal.SIGINT)
            step = 3
    rc = proc.wait()
    timer.cancel()
    print(f"rc={rc}", flush=True)
    return 0


def signal_on_stderr(text, name, command):
    # As on a terminal: a shell that starts a job in the background has it ignore SIGINT.
    def default_signals():
        for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            signal.signal(number, signal.SIG_DFL)

    proc = subprocess.Popen(command, stderr=subprocess.PIPE, text=True,
                            preexec_fn=default_signals)
    # A run that never says TEXT is still ended, so that the test fails instead of hanging.
    timer = threading.Timer(90, proc.send_signal, (signal.SIGKILL,))
    timer.start()
    sent = False
    for line in proc.stderr:
        print(line, end="", file=sys.stderr, flush=True)
        if not sent and text in line:
            proc.send_signal(getattr(signal, "SIG" + name))
            sent = True
    rc = proc.wait()
    timer.cancel()
    print(f"rc={rc}", flush=True)
    return 0


def main():
    mode = sys.argv[1]
    command = split_command(sys.argv)
    if mode == "hold-port":
        return hold_port(sys.argv[2], command)
    if mode == "echo-answer":
        return echo_answer(command)
    if mode == "sequence":
        return sequence(command)
    if mode == "measure":
        return measure(sys.argv[2], command)
    if mode == "dead-first":
        return dead_first(command)
    if mode == "flap-address":
        return flap_address(sys.argv[2], command)
    if mode == "signal-on-stderr":
        return signal_on_stderr(sys.argv[2], sys.argv[3], command)
    if mode == "interrupt-when":
        return interrupt_when(sys.argv[2], sys.argv[3], command)
    print(f"pcside.py: unknown mode {mode}", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())

"""Runs marivolen-cli against simulated devices in a private test network and reads both sides.

Every test here goes through scripts/testnet.sh: the tool runs in a network namespace of its
own, the devices in another, and the simulator's log tells what reached the devices.
"""

import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
PCSIDE = os.path.join(HERE, "pcside.py")

CLI = os.environ.get("MARIVOLEN_CLI", "")
DEVSIM = os.environ.get("MARIVOLEN_DEVSIM", "")
TESTNET = os.environ.get("MARIVOLEN_TESTNET",
                         os.path.join(HERE, "..", "..", "scripts", "testnet.sh"))

SKIP = 77

# The scan request of the default edition, byte for byte.
SCAN_REQUEST = ("0001ffffffffffff" "0000000000000000" "0001" "2513" "00000000" "01"
                "000100000200000300000400000500000700000600000d00000c00000e00000f00" "ffff")

CONNECTION_ERROR = "Connection Error: "


def load_devices(name):
    with open(os.path.join(DATA, name), encoding="utf-8") as f:
        return json.load(f)["devices"]


class Device:
    """One device as `marivolen-cli scan --json` lists it."""

    def __init__(self, record):
        self.record = record
        self.ip = record["IPAddress"]
        self.mac = record["MAC"]
        self.source = record["Source"]
        self.options = record["Options"]

    def slot(self, k):
        """(type, value) of slot k, or None when the device did not report it."""
        entry = self.options[k]
        return None if entry is None else (entry["type"], entry["value"])

    @property
    def name(self):
        entry = self.slot(6)
        return entry[1] if entry else None


class Run:
    """The outcome of one command in the test network, with the simulator's log."""

    def __init__(self, proc, elapsed, log_lines):
        self.rc = proc.returncode
        self.out = proc.stdout
        self.err = proc.stderr
        self.elapsed = elapsed
        self.log = [json.loads(line) for line in log_lines if line.strip()]

    def __repr__(self):
        return f"rc={self.rc}\n--- stdout\n{self.out}\n--- stderr\n{self.err}"

    def requests(self, command=None, device=None):
        """Valid requests the simulator received, optionally of one wire command and addressed
        to one device address."""
        return [e for e in self.log
                if e["event"] == "request" and e.get("valid")
                and (command is None or e["command"] == command)
                and (device is None or device in e["devices"])]

    def settings_writes(self, device):
        return [e["settings"] for e in self.log
                if e["event"] == "settings" and e["device"] == device]

    def devices(self):
        return [Device(r) for r in json.loads(self.out)["devices"]]

    def summary(self):
        """The scan's summary object of `scan --json`."""
        return json.loads(self.out)["summary"]


def _config_file(devices, workdir):
    if isinstance(devices, str):
        return os.path.join(DATA, devices)
    path = os.path.join(workdir, "devices.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"devices": devices}, f)
    return path


def testnet(devices, command, timeout=90, network_args=()):
    """Runs `command` in the PC namespace with `devices` (a file name under data/, or a list of
    device objects) simulated; network_args go to testnet.sh. Skips the test where no test
    network can be made."""
    if not CLI or not DEVSIM:
        raise unittest.SkipTest("MARIVOLEN_CLI and MARIVOLEN_DEVSIM must name the programs")
    with tempfile.TemporaryDirectory(prefix="mvnet-") as workdir:
        log = os.path.join(workdir, "sim.jsonl")
        argv = [TESTNET, "--devices", _config_file(devices, workdir), "--devsim", DEVSIM,
                "--sim-log", log, *network_args, "--", *command]
        started = time.monotonic()
        proc = subprocess.run(argv, capture_output=True, text=True, timeout=timeout,
                              stdin=subprocess.DEVNULL)
        elapsed = time.monotonic() - started
        if proc.returncode == SKIP and "skipped" in proc.stderr:
            raise unittest.SkipTest(proc.stderr.strip())
        lines = []
        if os.path.exists(log):
            with open(log, encoding="utf-8") as f:
                lines = f.readlines()
        return Run(proc, elapsed, lines)


def cli(devices, *args, send_wait=100, timeout=90):
    """marivolen-cli with its arguments; a short wait after each send unless send_wait is None."""
    wait = [] if send_wait is None else ["--send-wait", str(send_wait)]
    return testnet(devices, [CLI, *args, *wait], timeout=timeout)


def main():
    """unittest's main, but exiting 77 (CTest: skipped) when every test was skipped."""
    program = unittest.main(exit=False, verbosity=2)
    result = program.result
    if result.testsRun and len(result.skipped) == result.testsRun:
        sys.exit(SKIP)
    sys.exit(0 if result.wasSuccessful() else 1)

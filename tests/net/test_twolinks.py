#!/usr/bin/env python3
"""A PC with two adapters, a device behind each: a scan finds both, and a command for the device
behind the second adapter goes out on that link only."""

import json
import os
import tempfile
import unittest

from netharness import CLI, main, testnet

FIRST_LINK = [
    {"ip": "10.77.1.1", "mac": "00:50:C2:60:00:01", "typeCode": "0x08050200",
     "settings": {"name": "on the first link", "typeName": "RS-Link 200", "port": 80}},
]
SECOND_LINK = [
    {"ip": "10.78.1.1", "mac": "00:50:C2:60:00:02", "typeCode": "0x04030200",
     "settings": {"name": "on the second link", "typeName": "Gateway G4", "port": 80}},
]


def read_log(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


class TwoLinks(unittest.TestCase):
    def run_two_links(self, *cli_args):
        with tempfile.TemporaryDirectory() as work:
            second = os.path.join(work, "second.json")
            with open(second, "w", encoding="utf-8") as f:
                json.dump({"devices": SECOND_LINK}, f)
            second_log = os.path.join(work, "second.jsonl")
            run = testnet(FIRST_LINK, [CLI, *cli_args, "--send-wait", "100"],
                          network_args=["--second-link", second, "--second-sim-log", second_log])
            return run, read_log(second_log)

    def test_a_scan_lists_the_devices_behind_both_adapters(self):
        run, second_log = self.run_two_links("scan", "--json")
        self.assertEqual(run.rc, 0, run)
        found = {d.ip: (d.record["localAddress"], d.record["interface"]) for d in run.devices()}
        self.assertEqual(found, {"10.77.1.1": ("10.77.0.1", "veth0"),
                                 "10.78.1.1": ("10.78.0.1", "veth1")})
        self.assertEqual(len([e for e in second_log
                              if e["event"] == "request" and e.get("valid")]), 5)

    def test_configuring_the_second_device_sends_nothing_on_the_first_link(self):
        run, second_log = self.run_two_links("configure", "10.78.1.1", "--port", "8081")
        self.assertEqual(run.rc, 0, run)
        self.assertEqual(run.requests(command=2), [], "the settings went out on the first link")
        writes = [e for e in second_log if e["event"] == "settings"]
        self.assertTrue(writes, second_log)

    def test_dropbear_for_the_second_device_sends_nothing_on_the_first_link(self):
        run, second_log = self.run_two_links("dropbear", "10.78.1.1")
        self.assertEqual(run.rc, 0, run)
        self.assertEqual(run.requests(command=9), [], "the request went out on the first link")
        self.assertTrue([e for e in second_log
                         if e["event"] == "request" and e.get("valid") and e["command"] == 9],
                        second_log)

    def test_a_scan_limited_to_one_adapter_finds_only_its_devices(self):
        run, second_log = self.run_two_links("scan", "--json", "--interface", "veth1")
        self.assertEqual(run.rc, 0, run)
        self.assertEqual([d.ip for d in run.devices()], ["10.78.1.1"])
        self.assertEqual(run.requests(command=1), [])


if __name__ == "__main__":
    main()

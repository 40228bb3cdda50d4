#!/usr/bin/env python3
"""marivolen-cli scan against simulated devices: what is listed, and what reached the devices."""

import ipaddress
import unittest

from netharness import (SCAN_REQUEST, cli, load_devices, main, testnet, CLI, PCSIDE)

KIND_MAC = 1 << 48
KIND_IP = 2 << 48
PORT = 52389


def ip_number(text):
    return int(ipaddress.IPv4Address(text))


def number(value):
    return int(value, 0) if isinstance(value, str) else value


def expected_slots(device):
    """The fifteen slots the tool should hold for a simulated device, as (type, value)."""
    settings = device.get("settings", {})
    defaults = {"mask": "255.255.0.0", "ip": device["ip"], "gateway": "10.77.0.1",
                "port": 80, "flags": 0, "dns1": "0.0.0.0", "dns2": "0.0.0.0"}

    def get(key):
        return settings[key] if key in settings else defaults.get(key)

    def address(key):
        return None if get(key) is None else ("u32", ip_number(get(key)))

    def text(key):
        return None if get(key) is None else ("text", get(key))

    slots = [None] * 15
    slots[0], slots[1], slots[2] = address("mask"), address("ip"), address("gateway")
    slots[3] = None if get("port") is None else ("u16", get("port"))
    slots[4] = text("typeName")
    slots[5] = ("u8", number(get("flags")))
    slots[6] = text("name")
    slots[11] = text("firmware")
    slots[12] = ("u32", number(device["typeCode"])) if "typeCode" in device else None
    slots[13], slots[14] = address("dns1"), address("dns2")
    return slots


class ScanListing(unittest.TestCase):
    def test_lists_exactly_the_devices_of_the_edition_with_their_settings(self):
        run = cli("edition.json", "scan", "--json")
        self.assertEqual(run.rc, 0, run)
        simulated = load_devices("edition.json")
        expected = {d["ip"]: d for d in simulated if d["ip"].startswith("10.77.1.")}

        listed = run.devices()
        self.assertCountEqual([d.ip for d in listed], expected.keys())
        # The named fields a script reads, and the adapter the device was found on.
        first = next(d.record for d in listed if d.ip == "10.77.1.1")
        self.assertEqual({k: first[k] for k in ("name", "typeName", "typeCode", "ip", "mac",
                                                "firmware", "mask", "gateway", "dns1", "dns2",
                                                "port", "dhcp", "https", "localAddress",
                                                "interface")},
                         {"name": "listed serial 1", "typeName": "RS-Link 200",
                          "typeCode": "0x08050200", "ip": "10.77.1.1",
                          "mac": "00:50:C2:10:00:01", "firmware": "2.4.1",
                          "mask": "255.255.0.0", "gateway": "10.77.0.1", "dns1": "10.77.0.53",
                          "dns2": "10.77.0.54", "port": 80, "dhcp": True, "https": False,
                          "localAddress": "10.77.0.1", "interface": "veth0"})
        # What was set aside is counted, and said on stderr in one line.
        summary = run.summary()
        self.assertEqual(summary["devices"], len(expected))
        self.assertEqual(set(summary["otherEditions"]), {"Korvane", "Daverin", "0x2513"})
        self.assertGreater(summary["unknownType"], 0)
        self.assertGreater(summary["malformed"], 0)
        self.assertEqual(summary["sentFrom"], [{"address": "10.77.0.1", "interface": "veth0"}])
        self.assertEqual(run.err.splitlines(), [summary["text"]])
        for device in listed:
            with self.subTest(device=device.ip):
                sim = expected[device.ip]
                mac = int(sim["mac"].replace(":", ""), 16)
                if sim.get("behaviour", {}).get("source") == "ip":
                    self.assertEqual(device.source, KIND_IP | ip_number(sim["ip"]) << 16 | PORT)
                    self.assertEqual(device.mac, 0)
                else:
                    self.assertEqual(device.source, KIND_MAC | mac)
                    self.assertEqual(device.mac, mac)
                self.assertEqual([device.slot(k) for k in range(15)], expected_slots(sim))

        # From the devices' side: five scan requests, byte for byte the same, heard by all.
        requests = run.requests(command=1)
        self.assertEqual(len(requests), 5)
        for request in requests:
            self.assertEqual(request["hex"], SCAN_REQUEST)
            self.assertEqual(len(request["devices"]), len(simulated))

    def test_no_devices(self):
        run = cli("empty.json", "scan", "--json")
        self.assertEqual(run.rc, 0, run)
        self.assertEqual(run.devices(), [])
        # Nothing answered: the summary says so, names the adapter and the firewall rule.
        self.assertEqual(run.err.splitlines(), [
            "No device answered; sent from veth0 10.77.0.1. "
            "The firewall must let UDP port 52389 in and out."])
        self.assertEqual(len(run.requests(command=1)), 5)


class RepeatedAnswers(unittest.TestCase):
    def test_repeats_are_listed_once_and_devices_sharing_an_address_both(self):
        run = testnet("repeats.json", ["python3", PCSIDE, "sequence", "--",
                                       CLI, "scan", "--json", "--send-wait", "100", ";;",
                                       CLI, "scan", "--send-wait", "100"])
        self.assertEqual(run.rc, 0, run)
        json_part, table = run.out.split("\n;;\n")
        run.out = json_part
        listed = run.devices()
        self.assertEqual(sorted(d.ip for d in listed), ["10.77.1.1", "10.77.1.2", "10.77.1.2"])

        # Both devices at the shared address are listed, each with its own answer, and marked.
        shared = {d.name: d for d in listed if d.ip == "10.77.1.2"}
        self.assertEqual(set(shared), {"first", "second"})
        self.assertEqual(shared["first"].mac, 0x0050C2300002)
        self.assertEqual(shared["first"].slot(3), ("u16", 80))
        self.assertEqual(shared["second"].slot(3), ("u16", 8080))
        self.assertEqual({d.name: d.record["conflict"] for d in listed},
                         {"chatty": False, "first": True, "second": True})
        self.assertEqual(run.summary()["conflicts"], 2)
        self.assertEqual(run.summary()["repeated"], 0)
        self.assertIn("3 devices; 2 devices in address conflict", run.err)

        # Each device answered every request of the first scan.
        first_scan = run.requests(command=1)[:5]
        self.assertTrue(all(r["answered"] == 3 for r in first_scan), first_scan)

        rows = table.strip().splitlines()
        self.assertEqual(rows[0].split(), ["Name", "Type", "IP", "Address", "MAC", "Address"])
        self.assertEqual(len(rows), 4, table)
        marked = [r for r in rows if r.endswith("Address conflict")]
        self.assertEqual(len(marked), 2, table)
        self.assertTrue(all("10.77.1.2" in r for r in marked), table)



ESCAPING = [{"ip": "10.77.1.1", "mac": "00:50:C2:30:00:09", "typeCode": "0x04030200",
             "settings": {"name": "\x1b]0;owned\x07door\x1b[2J", "typeName": "Gate\x9b2J"}}]


class DeviceTextsOnTheTerminal(unittest.TestCase):
    def test_escapes_in_a_device_name_do_not_reach_the_terminal(self):
        run = cli(ESCAPING, "scan")
        self.assertEqual(run.rc, 0, run)
        for stream in (run.out, run.err):
            self.assertFalse(any(c in stream for c in "\x1b\x07\x9b"), repr(stream))
        self.assertIn("\ufffd]0;owned\ufffddoor\ufffd[2J", run.out)
        self.assertIn("Gate\ufffd2J", run.out)
        # JSON is data: the name as the device gave it, escaped by JSON itself.
        listed = cli(ESCAPING, "scan", "--json")
        self.assertEqual(listed.devices()[0].name, "\x1b]0;owned\x07door\x1b[2J")

    def test_output_to_a_full_disk_exits_1(self):
        script = ('for format in "" --csv --json; do '
                  '"$0" scan $format --send-wait 100 >/dev/full; echo "rc=$?" >&2; done')
        run = testnet(ESCAPING, ["sh", "-c", script, CLI])
        self.assertEqual(run.rc, 0, run)
        lines = run.err.splitlines()
        self.assertEqual([line for line in lines if line.startswith("rc=")], ["rc=1"] * 3, run)
        failed = [line for line in lines if "could not be written" in line]
        self.assertEqual(failed, ["marivolen-cli: the output could not be written: "
                                  "No space left on device"] * 3, run)


if __name__ == "__main__":
    main()

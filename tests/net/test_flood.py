#!/usr/bin/env python3
"""A stream of datagrams at the locator port: waits still end on time, memory stays bounded,
devices that answer normally meanwhile are listed, and the hosts that stream are named. The
stream repeats one device per host, or forges a new MAC in every datagram. Also a sending
address without carrier."""

import os
import tempfile
import unittest

from netharness import CLI, HERE, PCSIDE, load_devices, main, testnet

FLOOD = os.path.join(HERE, "flood.py")
SANITIZED = os.environ.get("MARIVOLEN_SANITIZED", "OFF") not in ("", "0", "OFF")


FLOOD_HOSTS = [f"10.77.9.{n}" for n in range(1, 201)]
FACTORY = "10.77.0.100"


def factory_devices(count):
    """Devices unpacked on one factory address, as a site receives a batch."""
    return [{"ip": FACTORY, "mac": f"00:50:C2:61:00:{n:02X}", "typeCode": "0x11000400",
             "settings": {"name": f"unit {n}", "typeName": "Edge Router R4"}}
            for n in range(1, count + 1)]


class Flood(unittest.TestCase):
    def scan_under_flood(self, devices, *flood_args):
        """`scan --json` while 200 hosts stream answers at the PC; the run, its time (ms) and
        its peak memory (KiB)."""
        with tempfile.TemporaryDirectory() as work:
            measured = os.path.join(work, "measured")
            sent = os.path.join(work, "sent")
            flood = " ".join([f"exec python3 {FLOOD} --hosts 200 --rate 60000",
                              f"--count-file {sent}", *flood_args])
            # The flood starts before the scan; the scan waits its real second after each send.
            run = testnet(devices,
                          ["sh", "-c", 'sleep 1 && exec "$@"', "sh",
                           "python3", PCSIDE, "measure", measured, "--", CLI, "scan", "--json"],
                          network_args=["--device-side", flood])
            self.assertEqual(run.rc, 0, run)
            with open(measured, encoding="utf-8") as f:
                elapsed_ms, peak_kib = map(int, f.read().split())
        return run, elapsed_ms, peak_kib

    def test_scan_during_a_stream_of_answers_from_200_hosts(self):
        run, elapsed_ms, peak_kib = self.scan_under_flood("flood.json")
        listed = {d.ip for d in run.devices()}
        self.assertTrue({"10.77.1.1", "10.77.1.2"} <= listed, listed)
        print(f"scan under flood: {elapsed_ms} ms, peak {peak_kib // 1024} MiB, "
              f"{len(listed)} devices listed")
        # Five waits of one second; a wait stretched by the stream took three times that.
        self.assertLess(elapsed_ms, 8000)
        # The list keeps at most 16 answers of each of the 200 streaming hosts. The address
        # sanitizer holds freed memory back in its quarantine, so the bound holds only in a
        # normal build.
        if not SANITIZED:
            self.assertLess(peak_kib, 120 * 1024)
        # Each streaming host is named with what it had set aside.
        summary = run.summary()
        self.assertEqual({h["address"] for h in summary["setAsideHosts"]}, set(FLOOD_HOSTS))
        self.assertEqual(summary["setAside"], sum(h["answers"] for h in summary["setAsideHosts"]))

    def test_scan_during_a_stream_of_forged_macs_from_200_hosts(self):
        # Each datagram names a device never named before. A hundred devices unpacked on one
        # factory address answer meanwhile, and are all listed.
        devices = load_devices("flood.json") + factory_devices(100)
        run, elapsed_ms, peak_kib = self.scan_under_flood(devices, "--forge-macs")
        listed = [d.ip for d in run.devices()]
        print(f"scan under a flood of forged MACs: {elapsed_ms} ms, peak {peak_kib // 1024} MiB, "
              f"{len(listed)} devices listed")
        if SANITIZED:
            # A sanitized program reads so slowly that the kernel drops most of the stream: a
            # host may then never claim more devices than an address holds, and is not set
            # aside whole. The bound of each address still holds, and the real devices stay.
            legit = ["10.77.1.1", "10.77.1.2"] + [FACTORY] * 100
            for ip in set(listed) - set(legit):
                self.assertLessEqual(listed.count(ip), 256, ip)
            self.assertEqual(sorted(ip for ip in listed if ip in legit), sorted(legit))
            return
        self.assertEqual(sorted(listed), sorted(["10.77.1.1", "10.77.1.2"] + [FACTORY] * 100))
        self.assertEqual(len({d.mac for d in run.devices()}), 102)
        summary = run.summary()
        self.assertEqual(summary["devices"], 102)
        self.assertEqual(summary["conflicts"], 100)
        # Every host claimed more devices than an address holds: none of its devices stays,
        # and all it sent is counted with it.
        self.assertEqual({h["address"] for h in summary["setAsideHosts"]}, set(FLOOD_HOSTS))
        self.assertEqual(summary["setAside"], sum(h["answers"] for h in summary["setAsideHosts"]))
        self.assertGreaterEqual(summary["setAsideDevices"], 200 * 257)
        self.assertGreaterEqual(summary["setAside"], summary["setAsideDevices"])
        self.assertIn("from 200 hosts", summary["text"])
        self.assertEqual(run.err.splitlines(), [summary["text"]])
        # The same bounds as under the stream above: the waits end on time, and memory stays
        # within what a desktop spares.
        self.assertLess(elapsed_ms, 8000)
        if not SANITIZED:
            self.assertLess(peak_kib, 200 * 1024)


class DeadInterface(unittest.TestCase):
    def test_an_interface_without_carrier_is_not_the_sending_address(self):
        run = testnet("flood.json", ["python3", PCSIDE, "dead-first", "--",
                                     CLI, "scan", "--json", "--send-wait", "200"])
        self.assertEqual(run.rc, 0, run)
        self.assertEqual(sorted(d.ip for d in run.devices()), ["10.77.1.1", "10.77.1.2"])
        self.assertEqual(len(run.requests(command=1)), 5)


if __name__ == "__main__":
    main()

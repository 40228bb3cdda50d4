#!/usr/bin/env python3
"""A stream of datagrams at the locator port: waits still end on time, memory stays bounded,
and devices that answer normally meanwhile are listed. Also a sending address without carrier."""

import os
import tempfile
import unittest

from netharness import CLI, HERE, PCSIDE, main, testnet

FLOOD = os.path.join(HERE, "flood.py")
SANITIZED = os.environ.get("MARIVOLEN_SANITIZED", "OFF") not in ("", "0", "OFF")


class Flood(unittest.TestCase):
    def test_scan_during_a_stream_of_answers_from_200_hosts(self):
        with tempfile.TemporaryDirectory() as work:
            measured = os.path.join(work, "measured")
            sent = os.path.join(work, "sent")
            flood = f"exec python3 {FLOOD} --hosts 200 --rate 60000 --count-file {sent}"
            # The flood starts before the scan; the scan waits its real second after each send.
            run = testnet("flood.json",
                          ["sh", "-c", 'sleep 1 && exec "$@"', "sh",
                           "python3", PCSIDE, "measure", measured, "--", CLI, "scan", "--json"],
                          network_args=["--device-side", flood])
            self.assertEqual(run.rc, 0, run)
            listed = {d.ip for d in run.devices()}
            self.assertTrue({"10.77.1.1", "10.77.1.2"} <= listed, listed)
            with open(measured, encoding="utf-8") as f:
                elapsed_ms, peak_kib = map(int, f.read().split())
            print(f"scan under flood: {elapsed_ms} ms, peak {peak_kib // 1024} MiB, "
                  f"{len(listed)} devices listed")
            # Five waits of one second; a wait stretched by the stream took three times that.
            self.assertLess(elapsed_ms, 8000)
            # The list keeps at most 16 answers of each of the 200 streaming hosts. The address
            # sanitizer holds freed memory back in its quarantine, so the bound holds only in a
            # normal build.
            if not SANITIZED:
                self.assertLess(peak_kib, 120 * 1024)


class DeadInterface(unittest.TestCase):
    def test_an_interface_without_carrier_is_not_the_sending_address(self):
        run = testnet("flood.json", ["python3", PCSIDE, "dead-first", "--",
                                     CLI, "scan", "--json", "--send-wait", "200"])
        self.assertEqual(run.rc, 0, run)
        self.assertEqual(sorted(d.ip for d in run.devices()), ["10.77.1.1", "10.77.1.2"])
        self.assertEqual(len(run.requests(command=1)), 5)


if __name__ == "__main__":
    main()

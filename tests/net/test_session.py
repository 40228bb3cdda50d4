#!/usr/bin/env python3
"""Several locator commands of one process at once through one shared locator port, on the
real socket: each sees the answers it would see alone, another socket finds the port held
while they run and free once they have ended, and an acknowledgement counts only for the
device that was asked."""

import os
import unittest

from netharness import main, testnet

PROBE = os.environ.get("MARIVOLEN_SESSIONPROBE", "")
DROPBEAR = 9


def probe(devices, *args):
    if not PROBE:
        raise unittest.SkipTest("MARIVOLEN_SESSIONPROBE must name the program")
    return testnet(devices, [PROBE, *args])


class SharedPort(unittest.TestCase):
    def test_scans_at_once_each_list_every_device(self):
        run = probe("commands.json", "scan", "3")
        self.assertEqual(run.rc, 0, run)
        lines = run.out.splitlines()
        devices = " ".join(f"10.77.3.{n}" for n in range(1, 7))
        self.assertEqual(lines[:3], [f"scan {k}: {devices}" for k in range(3)], run)
        self.assertTrue(lines[3].startswith("own socket: "), run)
        self.assertEqual(lines[4], "port free", run)
        # Five scan requests of each command, all through the one socket.
        self.assertEqual(len(run.requests(command=1)), 15, run)

    def test_an_acknowledgement_counts_only_for_its_device(self):
        # 10.77.3.3 acknowledges on its third request; nothing answers at 10.77.3.99, and the
        # answers of 10.77.3.3 reach its command too.
        run = probe("commands.json", "dropbear", "10.77.3.3", "10.77.3.99")
        self.assertEqual(run.rc, 0, run)
        self.assertEqual(run.out.splitlines(),
                         ["10.77.3.3 acknowledged", "10.77.3.99 not acknowledged"], run)
        # Three until the device acknowledged, five to the address where nothing answers.
        self.assertEqual(len(run.requests(command=DROPBEAR, device="10.77.3.3")), 3, run)
        self.assertEqual(len(run.requests(command=DROPBEAR)), 3 + 5, run)


if __name__ == "__main__":
    main()

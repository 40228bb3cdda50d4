#!/usr/bin/env python3
"""Simulated devices that restart after an upgrade, seen through the real network.

marivolen-cli upgrades each device through the real TFTP and FTP servers of the test network,
then scans: a device that came back answers with its new firmware text, from its new address if
it has one; one still restarting, or gone for good, does not answer.
"""

import os
import shlex
import tempfile
import unittest

from netharness import CLI, main, testnet

MOVES = "10.77.11.1"
MOVED_TO = "10.77.11.101"
GONE = "10.77.11.2"
SLOW = "10.77.11.3"
ARCHIVE = "10.77.11.4"


def device(ip, number, type_code, behaviour):
    return {"ip": ip, "mac": f"02:42:00:00:11:{number:02X}", "typeCode": type_code,
            "settings": {"name": f"restarts {number}", "firmware": "1.0.0"},
            "behaviour": behaviour}


DEVICES = [
    device(MOVES, 1, "0x08050200", {"restartSeconds": 1, "firmwareAfterUpgrade": "1.1.0",
                                    "addressAfterUpgrade": MOVED_TO}),
    device(GONE, 2, "0x08050200", {"returnsAfterUpgrade": False}),
    device(SLOW, 3, "0x08050200", {"restartSeconds": 600, "firmwareAfterUpgrade": "1.1.0"}),
    # Restarts only once its upload is closed, after the transfer.
    device(ARCHIVE, 4, "0x11000400", {"firmwareAfterUpgrade": "1.2.0"}),
]


class Restart(unittest.TestCase):
    def test_devices_come_back_changed_moved_late_or_never(self):
        with tempfile.TemporaryDirectory(prefix="mvrst-") as work:
            for sub in ("tftp", "ftp"):
                os.mkdir(os.path.join(work, sub))
            firmware = os.path.join(work, "dev.bin")
            archive = os.path.join(work, "update.zip")
            for path in (firmware, archive):
                with open(path, "wb") as f:
                    f.write(os.urandom(200_000))
            waits = ["--yes", "--send-wait", "100", "--finish-wait", "200"]
            steps = [[CLI, "upgrade", ip, firmware, *waits] for ip in (MOVES, GONE, SLOW)]
            steps.append([CLI, "upgrade", ARCHIVE, archive, *waits])
            script = " && ".join(shlex.join(s) + " >/dev/null" for s in steps)
            script += " && sleep 1 && " + shlex.join([CLI, "scan", "--json", "--send-wait", "200"])
            run = testnet(DEVICES, ["bash", "-c", script],
                          network_args=["--tftp-root", os.path.join(work, "tftp"),
                                        "--ftp-root", os.path.join(work, "ftp")])
        self.assertEqual(run.rc, 0, run)
        seen = {d.mac & 0xFF: d for d in run.devices()}
        self.assertEqual(sorted(seen), [1, 4], run)
        self.assertEqual((seen[1].ip, seen[1].slot(11)[1]), (MOVED_TO, "1.1.0"))
        self.assertEqual((seen[4].ip, seen[4].slot(11)[1]), (ARCHIVE, "1.2.0"))

        events = [(e["event"], e["device"]) for e in run.log
                  if e["event"] in ("restart", "restarted")]
        self.assertEqual(sorted(events),
                         sorted([("restart", MOVES), ("restart", GONE), ("restart", SLOW),
                                 ("restart", ARCHIVE), ("restarted", MOVED_TO),
                                 ("restarted", ARCHIVE)]))
        gone = next(e for e in run.log if e["event"] == "restart" and e["device"] == GONE)
        self.assertFalse(gone["returns"])


if __name__ == "__main__":
    main()

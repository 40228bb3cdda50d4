#!/usr/bin/env python3
"""A locator port held by another program, and datagrams from the machine's own address."""

import os
import tempfile
import unittest

from netharness import CLI, CONNECTION_ERROR, PCSIDE, main, testnet


class BusyPort(unittest.TestCase):
    def test_every_command_fails_at_once_with_a_connection_error(self):
        for verb in (["scan"], ["scan", "--json"], ["configure", "10.77.3.1", "--port", "81"],
                     ["dropbear", "10.77.3.3"]):
            with self.subTest(verb=verb[0]), tempfile.TemporaryDirectory() as work:
                elapsed_file = os.path.join(work, "elapsed")
                # The real wait after each send: a command that went on would take seconds.
                run = testnet("commands.json", ["python3", PCSIDE, "hold-port", elapsed_file,
                                                "--", CLI, *verb])
                self.assertEqual(run.rc, 1, run)
                lines = run.err.splitlines()
                self.assertEqual(len(lines), 1, run)
                self.assertTrue(lines[0].startswith(CONNECTION_ERROR), run)
                self.assertGreater(len(lines[0]), len(CONNECTION_ERROR), "the platform's text")
                self.assertEqual(run.out, "")
                with open(elapsed_file, encoding="utf-8") as f:
                    self.assertLess(int(f.read()), 900)
                self.assertEqual(run.requests(), [], "nothing was sent")


class LoopbackOnly(unittest.TestCase):
    def test_a_machine_without_an_address_cannot_scan(self):
        # A network namespace of its own, inside the PC side, with nothing but loopback up.
        only_loopback = ["unshare", "--net", "sh", "-c", 'ip link set lo up && exec "$@"', "sh"]
        for verb in (["scan"], ["dropbear", "10.77.3.3"]):
            with self.subTest(verb=verb[0]):
                run = testnet("commands.json", [*only_loopback, CLI, *verb])
                self.assertEqual(run.rc, 1, run)
                self.assertEqual(run.err.splitlines(),
                                 [CONNECTION_ERROR + "No IPv4 network address on this machine"])
                self.assertEqual(run.out, "")
                self.assertEqual(run.requests(), [], "nothing was sent")


class OwnAddress(unittest.TestCase):
    def test_answers_from_the_own_address_are_not_listed(self):
        # pcside.py sends a well-formed device answer from 10.77.0.1, by broadcast and to the
        # locator port, throughout the scan.
        run = testnet("repeats.json", ["python3", PCSIDE, "echo-answer", "--",
                                       CLI, "scan", "--json", "--send-wait", "200"])
        self.assertEqual(run.rc, 0, run)
        # The two devices that share 10.77.1.2 are both listed; nothing from 10.77.0.1 is.
        self.assertEqual(sorted(d.ip for d in run.devices()),
                         ["10.77.1.1", "10.77.1.2", "10.77.1.2"])


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""A real scan, with the full wait of 1000 ms after each request, timed by the devices."""

import unittest

from netharness import SCAN_REQUEST, cli, main


class RealScan(unittest.TestCase):
    def test_five_requests_one_second_apart(self):
        run = cli("timing.json", "scan", "--json", send_wait=None)
        self.assertEqual(run.rc, 0, run)
        # The device that answers only from the third request is listed too.
        self.assertEqual(sorted(d.ip for d in run.devices()), ["10.77.4.1", "10.77.4.2"])

        requests = run.requests(command=1)
        self.assertEqual(len(requests), 5)
        self.assertTrue(all(r["hex"] == SCAN_REQUEST for r in requests))
        times = [r["t_ms"] for r in requests]
        gaps = [b - a for a, b in zip(times, times[1:])]
        for gap in gaps:
            self.assertGreater(gap, 800, gaps)
            self.assertLess(gap, 1400, gaps)
        # The scan ends one wait after its fifth request; the test network adds its setup.
        self.assertGreater(run.elapsed, 4.8)
        self.assertLess(run.elapsed, 15)


if __name__ == "__main__":
    main()

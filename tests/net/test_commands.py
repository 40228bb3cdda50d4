#!/usr/bin/env python3
"""marivolen-cli configure and dropbear: how many requests reach the device, with which bytes,
and what the device stores."""

import unittest

from netharness import CLI, PCSIDE, cli, main, testnet

WRITE = 2
DROPBEAR = 9
WEB_DEVICE = "10.77.3.1"


def options_of(request_hex):
    """(tag, value hex) of each option of a request, in order."""
    data = bytes.fromhex(request_hex)
    options, p = [], 25
    while data[p:p + 2] != b"\xff\xff":
        tag, length = int.from_bytes(data[p:p + 2], "big"), data[p + 2]
        options.append((tag, data[p + 3:p + 3 + length].hex()))
        p += 3 + length
    return options


class Configure(unittest.TestCase):
    def test_write_with_port_is_sent_once_stored_and_seen_by_the_next_scan(self):
        configure = [CLI, "configure", WEB_DEVICE, "--send-wait", "100", "--dhcp", "off",
                     "--ip", "10.77.9.9", "--mask", "255.255.255.0", "--gateway", "10.77.9.1",
                     "--dns1", "10.77.9.53", "--dns2", "10.77.9.54", "--port", "8081",
                     "--https", "on", "--authorized", "on"]
        run = testnet("commands.json", ["python3", PCSIDE, "sequence", "--", *configure,
                                        ";;", CLI, "scan", "--json", "--send-wait", "100"])
        self.assertEqual(run.rc, 0, run)

        writes = run.requests(command=WRITE)
        self.assertEqual(len(writes), 1, "an acknowledged write is sent once")
        request = writes[0]
        self.assertEqual(request["devices"], [WEB_DEVICE])
        self.assertEqual(request["destination"], "00010050c2400001")
        self.assertEqual(len(request["hex"]) // 2, 71)
        # Flags 0x12 had DHCP on: DHCP off, HTTPS on and authorized on give 0x83; bit 1 is
        # sent back as the device reported it.
        self.assertEqual(options_of(request["hex"]),
                         [(1, "ffffff00"), (2, "0a4d0909"), (3, "0a4d0901"), (4, "1f91"),
                          (6, "83"), (14, "0a4d0935"), (15, "0a4d0936")])

        stored = run.settings_writes(WEB_DEVICE)
        self.assertEqual(len(stored), 1)
        self.assertEqual({k: stored[0][k] for k in
                          ("ip", "mask", "gateway", "dns1", "dns2", "port", "flags", "name")},
                         {"ip": "10.77.9.9", "mask": "255.255.255.0", "gateway": "10.77.9.1",
                          "dns1": "10.77.9.53", "dns2": "10.77.9.54", "port": 8081,
                          "flags": 0x83, "name": "web device"})

        configured, scan = run.out.split("\n;;\n")
        self.assertIn(WEB_DEVICE, configured)
        run.out = scan
        device = next(d for d in run.devices() if d.ip == WEB_DEVICE)
        self.assertEqual(device.slot(1), ("u32", 0x0A4D0909))
        self.assertEqual(device.slot(3), ("u16", 8081))
        self.assertEqual(device.slot(5), ("u8", 0x83))

    def test_requests_until_acknowledged_at_most_five(self):
        # (device, what it does with writes, exit status, writes sent, request size)
        cases = [
            ("10.77.3.3", "no web interface: written without the port", 0, 1, 66),
            ("10.77.3.6", "acknowledges the second write", 0, 2, 71),
            ("10.77.3.2", "never acknowledges", 3, 5, 66),
            ("10.77.3.5", "named by its IP form", 0, 1, 71),
        ]
        for ip, what, status, sends, size in cases:
            with self.subTest(device=ip, behaviour=what):
                run = cli("commands.json", "configure", ip, "--dns2", "10.77.0.2")
                self.assertEqual(run.rc, status, run)
                writes = run.requests(command=WRITE)
                self.assertEqual(len(writes), sends)
                self.assertTrue(all(w["devices"] == [ip] for w in writes), writes)
                self.assertTrue(all(len(w["hex"]) // 2 == size for w in writes), writes)
                if status == 0:
                    self.assertEqual(run.settings_writes(ip)[-1]["dns2"], "10.77.0.2")
                else:
                    self.assertIn("did not acknowledge", run.err)
                    self.assertEqual(run.settings_writes(ip), [])
        # The IP form names the device by address and locator port.
        self.assertEqual(writes[0]["destination"], "00020a4d0305cca5")

    def test_device_not_found_sends_no_write(self):
        run = cli("commands.json", "configure", "10.77.3.99", "--port", "81")
        self.assertEqual(run.rc, 3, run)
        self.assertEqual(len(run.requests(command=1)), 5)
        self.assertEqual(run.requests(command=WRITE), [])


class Dropbear(unittest.TestCase):
    def test_requests_until_acknowledged_at_most_five(self):
        for ip, status, sends in [("10.77.3.3", 0, 3), ("10.77.3.4", 3, 5)]:
            with self.subTest(device=ip):
                run = cli("commands.json", "dropbear", ip)
                self.assertEqual(run.rc, status, run)
                requests = run.requests(command=DROPBEAR)
                self.assertEqual(len(requests), sends)
                octets = bytes(int(o) for o in ip.split(".")).hex()
                for request in requests:
                    self.assertEqual(request["hex"], "0002" + octets + "cca5" + "0" * 16
                                     + "0001251300000000" + "09" + "ffff")
                    self.assertEqual(request["devices"], [ip])


if __name__ == "__main__":
    main()

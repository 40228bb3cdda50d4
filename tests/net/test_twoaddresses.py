#!/usr/bin/env python3
"""A PC with two addresses: every request leaves from each of them at the same moment, and the
answers come in whether a device answers the requester or broadcasts."""

import unittest

from netharness import CLI, PCSIDE, SCAN_REQUEST, main, testnet

FIRST = "10.77.0.1"
EXTRA = "10.77.0.2"
PORT = 52389

DEVICES = [
    {"ip": "10.77.8.1", "mac": "00:50:C2:48:00:01", "typeCode": 257,
     "settings": {"name": "answers the requester", "typeName": "IO Box 1"}},
    {"ip": "10.77.8.2", "mac": "00:50:C2:48:00:02", "typeCode": "0x08050200",
     "settings": {"name": "answers by broadcast", "typeName": "RS-Link 200"},
     "behaviour": {"broadcast": True}},
]

# A broadcast whose sender is left to the kernel.
UNCHOSEN_SENDER = ("import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); "
                   "s.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1); "
                   f"s.sendto(b'probe', ('255.255.255.255', {PORT}))")


def sender_address(entry):
    return entry["from"].rsplit(":", 1)[0]


class TwoAddresses(unittest.TestCase):
    def test_requests_leave_from_every_address_and_both_kinds_of_answer_arrive(self):
        run = testnet(DEVICES, ["python3", PCSIDE, "sequence", "--",
                                "python3", "-c", UNCHOSEN_SENDER, ";;",
                                CLI, "scan", "--json", "--send-wait", "100"],
                      network_args=["--pc-extra-address", EXTRA])
        self.assertEqual(run.rc, 0, run)

        # Left to itself the kernel sends this broadcast from the extra address, so a request
        # from the first address was sent from it on purpose.
        probes = [e for e in run.log if e["event"] == "request" and not e["valid"]]
        self.assertEqual([sender_address(p) for p in probes], [EXTRA], run.log)

        # Five sends, each from both addresses.
        requests = run.requests()
        self.assertEqual(len(requests), 10, run.log)
        self.assertEqual(sorted(r["from"] for r in requests),
                         [f"{FIRST}:{PORT}"] * 5 + [f"{EXTRA}:{PORT}"] * 5)
        for request in requests:
            self.assertEqual(request["hex"], SCAN_REQUEST)
            self.assertEqual(request["answered"], 2)

        run.out = run.out.split("\n;;\n")[1]
        listed = {d.ip: d.name for d in run.devices()}
        self.assertEqual(listed, {d["ip"]: d["settings"]["name"] for d in DEVICES})


if __name__ == "__main__":
    main()

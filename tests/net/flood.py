#!/usr/bin/env python3
"""Streams well-formed device answers at the PC from many addresses, as a misbehaving segment
would, until it is stopped. Runs in the device namespace (testnet.sh --device-side).

  flood.py [--hosts N] [--rate PER_SECOND] [--first 10.77.9.1] [--count-file FILE]
           [--forge-macs]

Each host names one device in every datagram; with --forge-macs every datagram names a device
never named before, as a host that forges its MAC would. The hosts' addresses are added to veth0
here; they are gone with the namespace.
"""

import argparse
import ipaddress
import signal
import socket
import subprocess
import sys
import time

PORT = 52389
PC_ADDRESS = "10.77.0.1"


def answer(mac):
    """An answer of a known device type (0x08050200) of the default edition."""
    def option(tag, value):
        return tag.to_bytes(2, "big") + bytes([len(value)]) + value
    header = (bytes(8) + b"\x00\x01" + mac.to_bytes(6, "big")
              + bytes.fromhex("0001251300000000" "01"))
    return (header + option(7, b"flood") + option(5, b"RS-Link 200")
            + option(13, bytes.fromhex("08050200")) + b"\xff\xff")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--hosts", type=int, default=200)
    parser.add_argument("--rate", type=int, default=60000)
    parser.add_argument("--first", default="10.77.9.1")
    parser.add_argument("--count-file")
    parser.add_argument("--forge-macs", action="store_true")
    args = parser.parse_args()

    first = ipaddress.IPv4Address(args.first)
    hosts = [str(first + i) for i in range(args.hosts)]
    batch = "".join(f"addr add {h}/16 dev veth0\n" for h in hosts)
    subprocess.run(["ip", "-batch", "-"], input=batch, text=True, check=True)

    senders = []
    for i, host in enumerate(hosts):
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 1 << 20)
        # The simulator holds the locator port on the wildcard address: any port will do.
        s.bind((host, 0))
        senders.append([s, answer(0x02F1_0000_0000 + i)])

    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(1))
    sent = 0
    started = time.monotonic()
    target = (PC_ADDRESS, PORT)
    forged = 0
    while not stopping:
        for sender in senders:
            s, data = sender
            try:
                s.sendto(data, target)
                sent += 1
            except OSError:
                pass
            if args.forge_macs:
                forged += 1
                sender[1] = answer(0x02F2_0000_0000 + forged)
        # Keep to the rate: sleep off any lead over the schedule.
        lead = sent / args.rate - (time.monotonic() - started)
        if lead > 0:
            time.sleep(lead)
    if args.count_file:
        with open(args.count_file, "w", encoding="utf-8") as f:
            f.write(f"{sent} {time.monotonic() - started:.3f}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())

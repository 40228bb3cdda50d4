#!/usr/bin/python3
"""A TFTP server for the cases the real ones do not play, on one address of the device side.

    tftpresponder.py --address IP --mode plain|silent|refuse --root DIR --ready FILE [--log FILE]

plain: a server of RFC 1350 alone, which knows no options: it answers a write request with
ACK 0 from a port of its own and takes 512-byte blocks (a larger one ends the transfer with an
error), storing what it receives as DIR/firmware.bin. silent: a server that never answers.
refuse: a server whose error packet holds terminal escapes and a line break. The log has one
JSON line per request.
"""

import argparse
import json
import os
import socket
import struct

BLOCK = 512


def request_fields(packet):
    """(name, mode, {option: value}) of a write request."""
    strings = packet[2:].split(b"\0")[:-1]
    name, mode = strings[0].decode("latin-1"), strings[1].decode("latin-1")
    options = {strings[i].decode("latin-1").lower(): strings[i + 1].decode("latin-1")
               for i in range(2, len(strings) - 1, 2)}
    return name, mode, options


def receive(address, client, root):
    """One transfer, as a lock-step receiver: ACK 0, then each block acknowledged in turn."""
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((address, 0))
    sock.settimeout(1.0)
    expected, silences = 1, 0
    with open(os.path.join(root, "firmware.bin"), "wb") as out:
        ack = struct.pack("!HH", 4, 0)
        sock.sendto(ack, client)
        while silences < 5:
            try:
                packet, sender = sock.recvfrom(65536)
            except socket.timeout:
                silences += 1
                sock.sendto(ack, client)
                continue
            silences = 0
            if sender != client or len(packet) < 4 or struct.unpack("!H", packet[:2])[0] != 3:
                continue
            block = struct.unpack("!H", packet[2:4])[0]
            if len(packet) - 4 > BLOCK:
                sock.sendto(struct.pack("!HH", 5, 4) + b"Block too large\0", client)
                return
            if block == expected:
                out.write(packet[4:])
                ack = struct.pack("!HH", 4, block)
                expected = (expected + 1) & 0xFFFF
                sock.sendto(ack, client)
                if len(packet) - 4 < BLOCK:
                    return
            else:
                sock.sendto(ack, client)  # a repeat: acknowledged again, not written again


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address", required=True)
    parser.add_argument("--mode", choices=("plain", "silent", "refuse"), required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--ready", required=True)
    parser.add_argument("--log")
    args = parser.parse_args()
    server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    server.bind((args.address, 69))
    open(args.ready, "w").close()
    while True:
        packet, client = server.recvfrom(65536)
        if len(packet) < 2 or struct.unpack("!H", packet[:2])[0] != 2:
            continue
        name, mode, options = request_fields(packet)
        if args.log:
            with open(args.log, "a", encoding="utf-8") as log:
                log.write(json.dumps({"from": client[0], "name": name, "mode": mode,
                                      "options": options}) + "\n")
        if args.mode == "plain":
            receive(args.address, client, args.root)
        elif args.mode == "refuse":
            server.sendto(struct.pack("!HH", 5, 3) + b"Disk\x1b[2J full\r\n\0", client)


if __name__ == "__main__":
    main()

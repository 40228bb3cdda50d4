#!/usr/bin/python3
"""Watches the TFTP datagrams on the device side's wire, and plays a stranger in mid-transfer.

    tftpwire.py --log FILE --ready FILE [--interface veth0] [--stray-after N --stray-from IP]

Runs in the device namespace (as root: a packet socket). The log has one JSON line per write
request ("request": sender, options), per data block from the PC ("data": its size, first
sightings only) and per error packet either way ("error").

With --stray-after N, once N data blocks have passed, two strangers send the PC's port an ACK
of the block in flight and an error packet: one from --stray-from, one from the server's own
address but another port ("stray-sent", with the port). What the PC answers them is on the
wire, so it is logged as an "error" like any other.
"""

import argparse
import json
import socket
import struct

ETH_P_IP = 0x0800
PACKET_OUTGOING = 4


def parse(frame):
    """(src, sport, dst, dport, payload, length) of a UDP/IPv4 frame, or None. A 1500-byte block
    does not fit the wire's MTU in one frame: the first fragment holds the UDP header, whose
    length tells the datagram's, and the start of the payload; later fragments are skipped."""
    if len(frame) < 14 + 20 + 8 or struct.unpack("!H", frame[12:14])[0] != ETH_P_IP:
        return None
    ip = frame[14:]
    header = (ip[0] & 0x0F) * 4
    if ip[9] != 17 or struct.unpack("!H", ip[6:8])[0] & 0x1FFF:
        return None
    total = struct.unpack("!H", ip[2:4])[0]
    udp = ip[header:total]
    sport, dport, length = struct.unpack("!HHH", udp[:6])
    return (socket.inet_ntoa(ip[12:16]), sport, socket.inet_ntoa(ip[16:20]), dport, udp[8:],
            length - 8)


def strings(data):
    return [s.decode("latin-1") for s in data.split(b"\0")[:-1]]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--ready", required=True)
    parser.add_argument("--interface", default="veth0")
    parser.add_argument("--stray-after", type=int, default=0)
    parser.add_argument("--stray-from")
    args = parser.parse_args()
    sniffer = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(ETH_P_IP))
    sniffer.bind((args.interface, 0))
    log = open(args.log, "a", encoding="utf-8", buffering=1)

    def note(**event):
        log.write(json.dumps(event) + "\n")

    open(args.ready, "w").close()
    seen, data_blocks, strays = set(), 0, []
    while True:
        frame, address = sniffer.recvfrom(65536)
        outgoing = address[2] == PACKET_OUTGOING
        udp = parse(frame)
        if udp is None or len(udp[4]) < 2:
            continue
        src, sport, dst, dport, payload, length = udp
        opcode = struct.unpack("!H", payload[:2])[0]
        if opcode == 2 and not outgoing and dport == 69:
            fields = strings(payload[2:])
            options = {fields[i].lower(): fields[i + 1] for i in range(2, len(fields) - 1, 2)}
            note(event="request", src=src, sport=sport, dst=dst, name=fields[0],
                 mode=fields[1], options=options)
        elif opcode == 3 and not outgoing and len(payload) >= 4:
            block = struct.unpack("!H", payload[2:4])[0]
            if (block, length) not in seen:
                seen.add((block, length))
                note(event="data", src=src, block=block, size=length - 4)
            data_blocks += 1
            if args.stray_after and data_blocks == args.stray_after:
                for stray_ip in (args.stray_from, dst):
                    stray = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                    stray.bind((stray_ip, 0))
                    stray.sendto(struct.pack("!HH", 4, block), (src, sport))
                    stray.sendto(struct.pack("!HH", 5, 0) + b"stray error\0", (src, sport))
                    strays.append(stray)
                    note(event="stray-sent", src=stray_ip, port=stray.getsockname()[1],
                         block=block)
        elif opcode == 5 and len(payload) >= 4:
            note(event="error", src=src, sport=sport, dst=dst, dport=dport,
                 code=struct.unpack("!H", payload[2:4])[0],
                 text=strings(payload[4:] + b"\0")[0] if len(payload) > 4 else "")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The TFTP sender against two real servers, tftpd-hpa and atftpd, and against small scripted
servers for what no real one plays.

transferprobe runs the sender in the PC namespace; the server runs in the device namespace
(scripts/testnet.sh --tftp-root --tftp-server). tftpwire.py watches the device side's wire:
what the request asked for, the size of each block, the address it came from, and what the
sender answers strangers. Every case of the table runs against both servers.
"""

import hashlib
import json
import os
import re
import tempfile
import unittest

from netharness import main, testnet

PROBE = os.environ.get("MARIVOLEN_TRANSFERPROBE", "")
SERVERS_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "servers")
DEVICE = "10.77.3.1"
STRANGER = "10.77.3.2"
PC = "10.77.0.1"  # the kernel's choice of sender towards the device when the sender leaves it open
PC_SECOND = "10.77.0.2"
DEVICES = [{"ip": DEVICE, "mac": "02:42:00:00:03:01", "typeCode": "0x08050200",
            "settings": {"name": "upload target"}}]
SERVERS = ("tftpd-hpa", "atftpd")
STORED = "firmware.bin"  # where the remote name "/" lands on the device side
TIMED_OUT = f"error: Timed out: no acknowledgement from {DEVICE} for 4000 ms\n"

# Sizes whose last block number is 65535 (a short block) and 0 (an empty block after 65535 full
# ones) at 1500 bytes a block: 65534 * 1500 + 100 and 65535 * 1500.
WRAP_65535 = 65534 * 1500 + 100
WRAP_0 = 65535 * 1500


def drop_one_in(n):
    """An nft rule set that drops every n-th UDP datagram on arrival, as a lossy wire does (a
    drop on output would hand the sender an error instead)."""
    return ("nft add table inet lossy && nft add chain inet lossy in "
            "'{ type filter hook input priority 0; }' && "
            f"nft add rule inet lossy in meta l4proto udp numgen inc mod {n} == 0 drop")


# The device's acknowledgements trickle out at 24 kbit/s: each block is quick, but a 600 kB file
# takes longer than the receive time-out in all.
SLOW_ACKS = "tc qdisc add dev veth0 root tbf rate 24kbit burst 1600 latency 10s"


class Workspace:
    """Server folder, local files and the wire's log of one run."""

    def __init__(self, test):
        self._dir = tempfile.TemporaryDirectory(prefix="mvtftp-")
        test.addCleanup(self._dir.cleanup)
        self.path = self._dir.name
        self.root = os.path.join(self.path, "tftp")
        os.makedirs(self.root)
        self.wire_log = os.path.join(self.path, "wire.jsonl")
        self.server_log = os.path.join(self.path, "server.jsonl")

    def file(self, name, size):
        """A file of size bytes: a random pattern of a length prime to the block size, so that
        a block lost, doubled or out of place shows."""
        path = os.path.join(self.path, name)
        pattern = os.urandom(1_000_003)
        with open(path, "wb") as f:
            for _ in range(size // len(pattern)):
                f.write(pattern)
            f.write(pattern[:size % len(pattern)])
        return path

    def stored_path(self):
        return os.path.join(self.root, DEVICE, STORED)

    def wire(self, event=None):
        if not os.path.exists(self.wire_log):
            return []
        with open(self.wire_log, encoding="utf-8") as f:
            events = [json.loads(line) for line in f]
        return [e for e in events if event is None or e["event"] == event]

    def requests(self):
        with open(self.server_log, encoding="utf-8") as f:
            return [json.loads(line) for line in f]

    def run(self, local, *args, server=None, device_setup=(), pc_setup=(), watch=False,
            stray_after=0, responder=None, pc_extra=None, timeout=90):
        """transferprobe tftp against `server` (a real one), or the scripted `responder`."""
        if not PROBE:
            raise unittest.SkipTest("MARIVOLEN_TRANSFERPROBE must name the program")
        network = []
        for cmd in device_setup:
            network += ["--device-setup", cmd]
        for cmd in pc_setup:
            network += ["--pc-setup", cmd]
        if pc_extra:
            network += ["--pc-extra-address", pc_extra]
        remote = []
        if server:
            network += ["--tftp-root", self.root, "--tftp-server", server]
            if server == "atftpd":
                # atftpd refuses a write to "/" (its remap applies to reads only).
                remote = ["--remote", STORED]
        ready = os.path.join(self.path, "ready")
        if responder:
            os.makedirs(os.path.join(self.root, DEVICE), exist_ok=True)
            network += ["--device-side",
                        f"exec /usr/bin/python3 {SERVERS_DIR}/tftpresponder.py "
                        f"--address {DEVICE} --mode {responder} --root {self.root}/{DEVICE} "
                        f"--ready {ready} --log {self.server_log}",
                        "--device-ready", ready]
        elif watch or stray_after:
            stray = (f"--stray-after {stray_after} --stray-from {STRANGER}"
                     if stray_after else "")
            network += ["--device-side",
                        f"exec /usr/bin/python3 {SERVERS_DIR}/tftpwire.py --log {self.wire_log} "
                        f"--ready {ready} {stray}",
                        "--device-ready", ready]
        return testnet(DEVICES, [PROBE, "tftp", DEVICE, local, *remote, *args],
                       network_args=network, timeout=timeout)


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        while chunk := f.read(1 << 20):
            h.update(chunk)
    return h.hexdigest()


class Servers(unittest.TestCase):
    """One table of cases, each against tftpd-hpa and atftpd."""

    def upload(self, server, size, *args, **kwargs):
        work = Workspace(self)
        local = work.file("dev.bin", size)
        run = work.run(local, *args, server=server, **kwargs)
        self.assertEqual(run.rc, 0, run)
        self.assertEqual(digest(work.stored_path()), digest(local), "stored file differs")
        return work, run

    def test_files_arrive_whole(self):
        # Empty, an exact number of blocks (ends with an empty block), ragged, and the two sizes
        # where the block number wraps from 65535 to 0.
        for server in SERVERS:
            for size in (0, 3000, 1_000_003, WRAP_65535, WRAP_0):
                with self.subTest(server=server, size=size):
                    # A line per block would slow the large ones down.
                    progress = ["--progress"] if size < WRAP_65535 else []
                    _, run = self.upload(server, size, *progress, timeout=120)
                    lines = run.out.splitlines()
                    if progress:
                        self.assertEqual(lines[0], f"begin {size}")
                        self.assertEqual(lines[-3], f"work {size}")
                    self.assertRegex(lines[-1], r"^sent ")

    def test_the_request_asks_for_1500_byte_blocks_from_the_devices_adapter(self):
        # The device answered on the PC's second address, which the kernel would not pick.
        for server in SERVERS:
            with self.subTest(server=server):
                work, _ = self.upload(server, 3000, "--local", PC_SECOND, watch=True,
                                      pc_extra=PC_SECOND)
                [request] = work.wire("request")
                self.assertEqual(request["mode"], "octet")
                self.assertEqual(request["options"], {"blksize": "1500", "tsize": "3000"})
                self.assertEqual(request["src"], PC_SECOND)
                data = work.wire("data")
                self.assertEqual([(d["block"], d["size"]) for d in data],
                                 [(1, 1500), (2, 1500), (3, 0)])
                self.assertEqual({d["src"] for d in data}, {PC_SECOND})

    def test_lost_datagrams_are_resent(self):
        # Every 7th datagram lost on arrival at the device (blocks and the request itself),
        # then every 7th acknowledgement lost on arrival at the PC.
        for server in SERVERS:
            for where in ("device", "pc"):
                with self.subTest(server=server, lost_at=where):
                    setup = {f"{where}_setup": [drop_one_in(7)]}
                    self.upload(server, 200_003, **setup)

    def test_an_upload_longer_than_the_receive_timeout_succeeds_while_blocks_move(self):
        for server in SERVERS:
            with self.subTest(server=server):
                _, run = self.upload(server, 600_001, device_setup=[SLOW_ACKS])
                took = int(re.search(r"took (\d+)", run.out).group(1))
                self.assertGreater(took, 4500, "the link was not slow enough to tell")

    def test_strangers_get_unknown_transfer_id_and_change_nothing(self):
        # In mid-file, a second host and a second port of the server's own address each send
        # an ACK of the block in flight and an error packet.
        for server in SERVERS:
            with self.subTest(server=server):
                work, _ = self.upload(server, 3_000_017, stray_after=20,
                                      device_setup=[f"ip addr add {STRANGER}/16 dev veth0"])
                strays = {(s["src"], s["port"]) for s in work.wire("stray-sent")}
                self.assertEqual(len(strays), 2, work.wire())
                answers = [e for e in work.wire("error") if e["src"] == PC]
                # Each stranger's ACK is refused; its error packet is not answered (two senders
                # answering each other's would bounce one for ever); the server gets none.
                self.assertEqual(sorted((e["dst"], e["dport"]) for e in answers), sorted(strays))
                self.assertEqual({(e["code"], e["text"]) for e in answers},
                                 {(5, "Unknown transfer ID")})

    def test_a_server_that_falls_silent_ends_the_put_after_the_receive_timeout(self):
        for server in SERVERS:
            with self.subTest(server=server):
                work = Workspace(self)
                local = work.file("dev.bin", 8 << 20)
                run = work.run(local, "--stop-server-at", str(1 << 20), server=server)
                self.assertEqual((run.rc, run.err), (1, TIMED_OUT), run)
                silent = int(re.search(r"silent-for (\d+)", run.out).group(1))
                self.assertGreaterEqual(silent, 3900)
                self.assertLess(silent, 6000)

    def test_a_refusal_ends_the_put_with_the_servers_text(self):
        # A folder where the server would store the file.
        texts = {"tftpd-hpa": "Is a directory", "atftpd": "Access violation"}
        for server in SERVERS:
            with self.subTest(server=server):
                work = Workspace(self)
                local = work.file("dev.bin", 10_000)
                os.makedirs(work.stored_path())
                run = work.run(local, server=server)
                self.assertEqual((run.rc, run.err), (1, f"error: {texts[server]}\n"), run)

    def test_a_file_that_changes_size_while_it_is_sent_fails(self):
        cases = [("shrinks", 400_000, "error: The file shrank while it was being sent: it ended "
                                      "after 400000 of its 1000003 bytes\n"),
                 ("grows", 1_000_004, "error: The file grew while it was being sent: it was "
                                      "1000003 bytes when the upload began\n")]
        for name, new_size, expected in cases:
            with self.subTest(name):
                work = Workspace(self)
                local = work.file("dev.bin", 1_000_003)
                run = work.run(local, "--resize-at", f"300000:{new_size}", server="tftpd-hpa")
                self.assertEqual((run.rc, run.err), (1, expected), run)


class Scripted(unittest.TestCase):
    """Servers that the real ones do not play."""

    def test_a_server_that_never_answers_times_out_after_resending_the_request(self):
        work = Workspace(self)
        local = work.file("dev.bin", 5000)
        run = work.run(local, responder="silent")
        self.assertEqual((run.rc, run.err), (1, TIMED_OUT), run)
        # Resent after one second, then after two more; the third would come after seven.
        self.assertEqual(len(work.requests()), 3, work.requests())
        self.assertGreater(run.elapsed, 3.9)

    def test_a_server_without_options_gets_512_byte_blocks(self):
        # The responder ends the transfer with an error on any block above 512 bytes.
        for size in (512 * 3, 100_001):
            with self.subTest(size=size):
                work = Workspace(self)
                local = work.file("dev.bin", size)
                run = work.run(local, "--progress", responder="plain")
                self.assertEqual(run.rc, 0, run)
                self.assertEqual(digest(work.stored_path()), digest(local))
                self.assertEqual(run.out.splitlines()[-3], f"work {size}")

    def test_an_error_packet_is_shown_without_its_control_characters(self):
        work = Workspace(self)
        local = work.file("dev.bin", 5000)
        run = work.run(local, responder="refuse")
        self.assertEqual((run.rc, run.err), (1, "error: Disk\ufffd[2J full\ufffd\ufffd\n"), run)

    def test_local_failures_name_their_cause(self):
        work = Workspace(self)
        local = work.file("dev.bin", 10)
        cases = [("missing file", local + ".gone",
                  f"error: Cannot open {local}.gone: No such file or directory\n"),
                 ("folder", work.path, f"error: Cannot open {work.path}: it is a folder\n")]
        for name, path, expected in cases:
            with self.subTest(name):
                run = work.run(path, responder="silent")
                self.assertEqual((run.rc, run.err), (1, expected), run)


if __name__ == "__main__":
    main()

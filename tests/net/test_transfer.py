#!/usr/bin/env python3
"""The TFTP and FTP clients against real servers on a simulated device's address.

transferprobe runs one client operation in the PC namespace; in.tftpd and the FTP server of
tests/net/servers run in the device namespace (scripts/testnet.sh --tftp-root/--ftp-root), and
what they stored is compared with what was sent.
"""

import os
import re
import tempfile
import unittest

from netharness import main, testnet

PROBE = os.environ.get("MARIVOLEN_TRANSFERPROBE", "")
DEVICE = "10.77.3.1"
DEVICES = [{"ip": DEVICE, "mac": "02:42:00:00:03:01", "typeCode": "0x08050200",
            "settings": {"name": "upload target"}}]
USER_A = b"\xa9stseflo".decode("latin-1")


class Workspace:
    """Server folders, local files and the FTP server's log of one test."""

    def __init__(self, test):
        self._dir = tempfile.TemporaryDirectory(prefix="mvxfer-")
        test.addCleanup(self._dir.cleanup)
        self.path = self._dir.name
        self.tftp = self.sub("tftp")
        self.ftp = self.sub("ftp")
        self.ftp_log = os.path.join(self.path, "ftp.log")

    def sub(self, name):
        path = os.path.join(self.path, name)
        os.makedirs(path, exist_ok=True)
        return path

    def file(self, name, size):
        path = os.path.join(self.path, name)
        with open(path, "wb") as f:
            f.write(os.urandom(size))
        return path

    def stored(self, root, name):
        with open(os.path.join(root, DEVICE, name), "rb") as f:
            return f.read()

    def settings(self, text):
        """A settings file for transferprobe; returns the environment assignment that uses it."""
        folder = self.sub("config/Software")
        with open(os.path.join(folder, "transferprobe.conf"), "w", encoding="utf-8") as f:
            f.write(text)
        return "XDG_CONFIG_HOME=" + os.path.join(self.path, "config")

    def ftp_commands(self):
        with open(self.ftp_log, encoding="utf-8") as f:
            return re.findall(r"<- (\S+)", f.read())

    def run(self, *args, tftp=False, ftp=False, env=(), network=()):
        if not PROBE:
            raise unittest.SkipTest("MARIVOLEN_TRANSFERPROBE must name the program")
        network = list(network)
        if tftp:
            network += ["--tftp-root", self.tftp]
        if ftp:
            network += ["--ftp-root", self.ftp, "--ftp-log", self.ftp_log]
        return testnet(DEVICES, ["env", *env, PROBE, *args], network_args=network)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Cancel(unittest.TestCase):
    def test_a_cancelled_transfer_ends_at_once(self):
        for proto in ("tftp", "ftp"):
            with self.subTest(proto):
                work = Workspace(self)
                local = work.file("image.bin", 32 << 20)
                args = ([DEVICE, local] if proto == "tftp"
                        else [DEVICE, "a", f"put={local}=image.bin"])
                run = work.run(proto, *args, "--cancel-at", str(1 << 20),
                               tftp=proto == "tftp", ftp=proto == "ftp")
                self.assertEqual(run.rc, 1, run)
                self.assertEqual(run.err, "error: The transfer was cancelled\n")
                took = int(re.search(r"cancel-took (\d+)", run.out).group(1))
                self.assertLess(took, 1000)


class Adapter(unittest.TestCase):
    # The PC's adapter holds 10.77.0.1 alone (a /32: the device is outside its subnet, as a
    # device with a factory address is), and the default route leads to another adapter, a veth
    # pair that goes nowhere. A socket merely bound to 10.77.0.1 goes out by the default route
    # and reaches nobody; one pinned to the adapter asks for the device on that adapter's link.
    ELSEWHERE = ("ip link add mvelsewhere type veth peer name mvnowhere && "
                 "ip link set mvelsewhere up && ip link set mvnowhere up && "
                 "ip addr add 10.90.0.1/24 dev mvelsewhere && "
                 "ip route replace default dev mvelsewhere && "
                 "ip addr del 10.77.0.1/16 dev veth0 && ip addr add 10.77.0.1/32 dev veth0 && "
                 "sysctl -qw net.ipv4.conf.all.rp_filter=0 net.ipv4.conf.veth0.rp_filter=0")

    def test_a_device_outside_the_adapters_subnet_is_reached_on_that_adapter(self):
        if not PROBE:
            raise unittest.SkipTest("MARIVOLEN_TRANSFERPROBE must name the program")
        for proto in ("tftp", "ftp"):
            with self.subTest(proto):
                work = Workspace(self)
                local = work.file("image.bin", 300_001)
                if proto == "tftp":
                    args, root, name = [DEVICE, local, "--timeout", "2000"], work.tftp, "firmware.bin"
                    network = ["--tftp-root", work.tftp]
                else:
                    args = [DEVICE, "a", f"put={local}=image.bin", "--stall", "3000"]
                    root, name = work.ftp, "image.bin"
                    network = ["--ftp-root", work.ftp]
                run = testnet(DEVICES, [PROBE, proto, *args, "--local", "10.77.0.1"],
                              network_args=[*network, "--pc-setup", self.ELSEWHERE])
                self.assertEqual(run.rc, 0, run)
                self.assertEqual(work.stored(root, name), read(local))


class Fragments(unittest.TestCase):
    # Every IP fragment is dropped on arrival at the device (before reassembly), as by a
    # firewall or a device's own stack: a 1500-byte block (1532 bytes a datagram) never arrives
    # on a 1500-byte MTU, while the request and its option acknowledgement do.
    NO_FRAGMENTS = ("nft add table ip nofrag && nft add chain ip nofrag pre "
                    "'{ type filter hook prerouting priority -450; }' && "
                    "nft add rule ip nofrag pre ip frag-off '&' 0x3fff != 0 drop")

    def test_an_upload_whose_large_blocks_are_lost_asks_for_smaller_ones(self):
        work = Workspace(self)
        local = work.file("image.bin", 200_003)
        run = work.run("tftp", DEVICE, local, "--timeout", "8000", tftp=True,
                       env=["QT_LOGGING_RULES=marivolen.tftp.debug=true"],
                       network=["--device-setup", self.NO_FRAGMENTS])
        self.assertEqual(run.rc, 0, run)
        self.assertEqual(work.stored(work.tftp, "firmware.bin"), read(local))
        self.assertIn("marivolen.tftp: block 1 of 1500 bytes was never acknowledged (its IP "
                      "fragments may be lost): asking again for 1468-byte blocks\n", run.err)


class Ftp(unittest.TestCase):
    SECOND = "10.77.3.2"  # another host on the device's network

    def faulty(self, work, login, *steps, faults=(), env=(), second_host=False):
        """transferprobe ftp against a server that plays `faults` (ftpserver.py options)."""
        if not PROBE:
            raise unittest.SkipTest("MARIVOLEN_TRANSFERPROBE must name the program")
        network = ["--ftp-root", work.ftp, "--ftp-log", work.ftp_log]
        for fault in faults:
            network += ["--ftp-arg", fault]
        devices = DEVICES + ([{"ip": self.SECOND, "mac": "02:42:00:00:03:02",
                               "typeCode": "0x08050200"}] if second_host else [])
        return testnet(devices, ["env", *env, PROBE, "ftp", DEVICE, login, *steps],
                       network_args=network)

    def test_one_login_lists_puts_and_deletes(self):
        work = Workspace(self)
        image = work.file("image source", 3_000_017)
        config = work.file("b.cfg", 700)
        run = work.run("ftp", DEVICE, "a", "list", f"put={image}=image.bin",
                       f"put={config}=b.cfg", "list", "delete=b.cfg", "delete=image.bin",
                       "list", f"put={image}=image.bin", ftp=True)
        self.assertEqual(run.rc, 0, run)
        self.assertEqual(run.out.splitlines(), [
            "list Empty Directory", "sent image.bin", "sent b.cfg",
            "list b.cfg", "list image.bin", "deleted b.cfg", "deleted image.bin",
            "list Empty Directory", "sent image.bin"])
        self.assertEqual(sorted(os.listdir(os.path.join(work.ftp, DEVICE))), ["image.bin"])
        self.assertEqual(work.stored(work.ftp, "image.bin"), read(image))
        commands = work.ftp_commands()
        self.assertEqual(commands.count("USER"), 1, commands)
        self.assertEqual(commands.count("PASS"), 1, commands)
        self.assertEqual(commands.count("STOR"), 3, commands)
        # Active mode, as the devices expect: the server connects to us for every transfer.
        self.assertEqual(commands.count("PORT"), 6, commands)
        for passive in ("PASV", "EPSV", "EPRT"):
            self.assertNotIn(passive, commands)
        with open(work.ftp_log, encoding="utf-8") as f:
            self.assertIn(f"USER '{USER_A}' logged in", f.read())

    def test_a_refused_delete_leaves_the_session_usable(self):
        # An archive upload ignores a failed delete and goes on over the same connection.
        work = Workspace(self)
        archive = work.file("set.zip", 40_000)
        run = work.run("ftp", DEVICE, "b", "delete?=set.zip", f"put={archive}=set.zip", ftp=True)
        self.assertEqual(run.rc, 0, run)
        self.assertEqual(run.out.splitlines(), [
            "not deleted set.zip: 550 No such file or directory.", "sent set.zip"])
        self.assertEqual(work.stored(work.ftp, "set.zip"), read(archive))
        self.assertEqual(work.ftp_commands().count("USER"), 1)

    def test_progress_counts_up_to_the_size(self):
        work = Workspace(self)
        image = work.file("image.bin", 2_000_000)
        run = work.run("ftp", DEVICE, "a", f"put={image}=image.bin", "--progress", ftp=True)
        self.assertEqual(run.rc, 0, run)
        counts = [int(line.split()[1]) for line in run.out.splitlines()
                  if line.startswith("work ")]
        self.assertEqual(run.out.splitlines()[0], "begin 2000000")
        self.assertEqual(counts, sorted(counts))
        self.assertEqual(counts[-1], 2_000_000)

    def test_a_wrong_login_reports_the_servers_refusal_and_never_the_password(self):
        work = Workspace(self)
        password = "not-harbeld-5521"
        env = work.settings(f"[Properties]\nFtpLoginB\\User=ftp\nFtpLoginB\\Password={password}\n")
        run = work.run("ftp", DEVICE, "b", "list", ftp=True, env=[env])
        self.assertEqual(run.rc, 1, run)
        self.assertEqual(run.err, "error: 530 Authentication failed.\n")
        for text in (run.out, run.err, read(work.ftp_log).decode("latin-1")):
            self.assertNotIn(password, text)
        # The factory login of the same user logs in.
        run = work.run("ftp", DEVICE, "b", "list", ftp=True)
        self.assertEqual((run.rc, run.out), (0, "list Empty Directory\n"), run)

    def test_refusals_and_failed_connections_name_their_cause(self):
        work = Workspace(self)
        local = work.file("image.bin", 5000)
        # A folder where the file would be stored: the server refuses the STOR.
        os.makedirs(os.path.join(work.ftp, DEVICE, "image.bin"))
        cases = [("refused STOR", [f"put={local}=image.bin"], True,
                  "error: 550 Is a directory.\n"),
                 ("refused DELE", ["delete=nothing.cfg"], True,
                  "error: 550 No such file or directory.\n"),
                 ("no server", ["list"], False,
                  f"error: Failed to connect to {DEVICE} port 21 after 0 ms: "
                  "Couldn't connect to server\n")]
        for name, steps, ftp, expected in cases:
            with self.subTest(name):
                run = work.run("ftp", DEVICE, "a", *steps, ftp=ftp, tftp=not ftp)
                self.assertEqual(run.rc, 1, run)
                self.assertEqual(re.sub(r"after \d+ ms", "after 0 ms", run.err), expected)

    def test_a_refused_store_shows_the_servers_own_reply(self):
        work = Workspace(self)
        local = work.file("image.bin", 5000)
        cases = [("452 No room for image.bin on the device.",
                  "452 No room for image.bin on the device."),
                 # A reply that would retitle and clear the user's terminal.
                 ("452 No room\x1b]0;owned\x07\x1b[2J left.",
                  "452 No room\ufffd]0;owned\ufffd\ufffd[2J left.")]
        for reply, shown in cases:
            with self.subTest(reply=reply):
                run = self.faulty(work, "a", f"put={local}=image.bin",
                                  faults=["--refuse-stor", reply])
                self.assertEqual(run.rc, 1, run)
                self.assertEqual(run.err, f"error: {shown}\n")

    def test_a_name_with_a_line_break_never_reaches_the_server(self):
        work = Workspace(self)
        local = work.file("image.bin", 5000)
        victim = os.path.join(work.sub(os.path.join("ftp", DEVICE)), "victim.cfg")
        with open(victim, "wb") as f:
            f.write(b"keep\n")
        for name in ("a.cfg\r\nDELE victim.cfg", "a.cfg\nDELE victim.cfg", "a.cfg\rx"):
            for step in (f"delete={name}", f"put={local}={name}"):
                with self.subTest(step=step):
                    run = work.run("ftp", DEVICE, "a", step, ftp=True)
                    self.assertEqual(run.rc, 1, run)
                    self.assertRegex(run.err, r"^error: Cannot (delete|send) \"a\.cfg.*\": "
                                              r"a remote name holds no line break\n$")
                    # Shown with its control characters replaced: one line on the terminal.
                    self.assertNotIn("\r", run.err)
                    commands = work.ftp_commands()
                    self.assertNotIn("DELE", commands)
                    self.assertNotIn("STOR", commands)
                    self.assertTrue(os.path.exists(victim))

    def test_the_password_is_masked_wherever_the_server_quotes_it(self):
        work = Workspace(self)
        wrong = "not-harbeld-5521"
        cases = [
            # The factory password of login b, in the refusal of a delete.
            ("delete", [], ["delete=nothing.cfg"],
             "error: 550 No such file or directory. (password ***)\n", "harbeld31942"),
            ("login", [work.settings(f"[Properties]\nFtpLoginB\\Password={wrong}\n")],
             ["list"], "error: 530 Authentication failed. (password ***)\n", wrong),
        ]
        for name, env, steps, expected, password in cases:
            with self.subTest(name):
                run = self.faulty(work, "b", *steps, faults=["--echo-password"], env=env)
                self.assertEqual(run.rc, 1, run)
                self.assertEqual(run.err, expected)
                self.assertNotIn(password, run.out + run.err)

    def test_a_data_connection_from_another_host_is_refused(self):
        # Whoever connects to the port we listen on first would get the file, or could hand
        # us a forged name list: only the device itself may.
        work = Workspace(self)
        local = work.file("image.bin", 200_000)
        for steps in (["list"], [f"put={local}=image.bin"]):
            with self.subTest(steps[0]):
                run = self.faulty(work, "a", *steps, faults=["--data-from", self.SECOND],
                                  second_host=True)
                self.assertEqual(run.rc, 1, run)
                self.assertEqual(run.err, f"error: Refused a data connection from {self.SECOND}:"
                                          f" only the device at {DEVICE} may connect\n")
                self.assertEqual(run.out, "")
        stored = os.path.join(work.ftp, DEVICE, "image.bin")
        self.assertFalse(os.path.exists(stored) and os.path.getsize(stored) > 0)

    def test_a_name_list_longer_than_a_mebibyte_is_refused(self):
        work = Workspace(self)
        run = self.faulty(work, "a", "list", faults=["--long-list", str(2 << 20)])
        self.assertEqual(run.rc, 1, run)
        self.assertEqual(run.err, f"error: The name list of the device at {DEVICE} is longer "
                                  "than 1048576 bytes\n")
        self.assertEqual(run.out, "")

    def test_a_server_that_freezes_mid_file_ends_the_put_after_the_stall_time(self):
        # The server hangs once a mebibyte has arrived; its connections stay open. The file is
        # larger than what the socket buffers of both ends hold.
        work = Workspace(self)
        local = work.file("image.bin", 48 << 20)
        run = self.faulty(work, "a", f"put={local}=image.bin", "--stall", "2000",
                          faults=["--freeze-after", str(1 << 20)])
        self.assertEqual(run.rc, 1, run)
        self.assertEqual(run.err, f"error: Timed out: the FTP server at {DEVICE} made no progress "
                                  "for 2 s (after STOR)\n")
        took = int(re.search(r"failed-after (\d+)", run.out).group(1))
        self.assertGreaterEqual(took, 1900)
        self.assertLess(took, 15000)


if __name__ == "__main__":
    main()

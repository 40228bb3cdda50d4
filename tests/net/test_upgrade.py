#!/usr/bin/env python3
"""marivolen-cli upgrade against simulated devices with real TFTP and FTP servers.

The devices of data/upgrade-devices.json answer the locator requests; in.tftpd and the FTP server
of tests/net/servers store what they receive under ROOT/<device address>/, where it is compared
with the file that was sent. The simulator's log shows which upload requests reached a device.
"""

import os
import re
import shlex
import tempfile
import unittest

from netharness import CLI, main, testnet

DEVICES = "upgrade-devices.json"
TFTP_DEVICE = "10.77.9.1"
FTP_DEVICE = "10.77.9.2"
ARCHIVE_DEVICE = "10.77.9.3"
NEVER_CLOSES = "10.77.9.4"
NEVER_TAKES = "10.77.9.5"
WAITING = "Waiting end of programming ..."
TFTP_NAME = "firmware.bin"  # where the server's remap rule stores the remote name "/"

# Upload requests of the locator protocol: the upload, the second upload and the archive's close.
UPLOAD, UPLOAD_CONFIG, ARCHIVE_CLOSE = 3, 4, 11


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Workspace:
    """Server folders, local files and the FTP server's log of one run."""

    def __init__(self, test):
        self._dir = tempfile.TemporaryDirectory(prefix="mvupg-")
        test.addCleanup(self._dir.cleanup)
        self.path = self._dir.name
        self.tftp = self.sub("tftp")
        self.ftp = self.sub("ftp")
        self.local = self.sub("files")
        self.ftp_log = os.path.join(self.path, "ftp.log")

    def sub(self, name):
        path = os.path.join(self.path, name)
        os.makedirs(path, exist_ok=True)
        return path

    def file(self, name, size=None, content=None):
        path = os.path.join(self.local, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(os.urandom(size) if content is None else content)
        return path

    def device_folder(self, root, device):
        path = os.path.join(root, device)
        os.makedirs(path, exist_ok=True)
        return path

    def stored(self, root, device):
        """{name: bytes} of what the server holds for the device."""
        folder = os.path.join(root, device)
        if not os.path.isdir(folder):
            return {}
        return {name: read(os.path.join(folder, name)) for name in os.listdir(folder)}

    def ftp_commands(self):
        """The FTP commands the server received, with their arguments, logins left out."""
        if not os.path.exists(self.ftp_log):
            return []
        with open(self.ftp_log, encoding="utf-8", errors="replace") as f:
            commands = re.findall(r"<- (.*)", f.read())
        return [c.strip() for c in commands if c.split()[0] in ("STOR", "DELE", "NLST")]

    def upgrade(self, ip, file, wrapper=None, options=(), env=(), ftp_faults=()):
        """marivolen-cli upgrade with short waits; `wrapper` (a bash script) runs the command
        line given to it in $CMD, in the PC namespace. `env` holds VAR=VALUE for the command,
        `ftp_faults` options of the FTP server (see servers/ftpserver.py)."""
        command = [CLI, "upgrade", ip, file, "--yes", "--send-wait", "100", "--finish-wait",
                   "200", *options]
        if env:
            command = ["env", *env, *command]
        if wrapper is not None:
            command = ["env", "CMD=" + shlex.join(command), "bash", "-c", wrapper]
        network = ["--tftp-root", self.tftp, "--ftp-root", self.ftp, "--ftp-log", self.ftp_log]
        for fault in ftp_faults:
            network += ["--ftp-arg", fault]
        return testnet(DEVICES, command, network_args=network)

    def window_settings(self, text):
        """The window program's settings file, as the window writes it; returns the
        environment assignment under which the command line finds it."""
        folder = self.sub("config/Software")
        with open(os.path.join(folder, "marivolen.conf"), "w", encoding="utf-8") as f:
            f.write(text)
        return "XDG_CONFIG_HOME=" + os.path.join(self.path, "config")


def upload_requests(run, ip):
    return [e["command"] for e in run.requests(device=ip)
            if e["command"] in (UPLOAD, UPLOAD_CONFIG, ARCHIVE_CLOSE)]


class Upgrade(unittest.TestCase):
    def test_each_method_stores_the_file_as_the_device_expects(self):
        # (device, local name, size, server root, stored name, upload requests seen)
        cases = [
            ("tftp", TFTP_DEVICE, "dev.bin", 3_000_011, "tftp", TFTP_NAME, [UPLOAD]),
            ("ftp image", FTP_DEVICE, "v4.Image.BIN", 2_000_003, "ftp", "image.bin", [UPLOAD]),
            ("ftp rom", FTP_DEVICE, "board-rom.bin", 70_001, "ftp", "rom.bin", [UPLOAD]),
            ("archive", ARCHIVE_DEVICE, "update.tar.gz", 1_500_000, "ftp", "update.tar.gz",
             [UPLOAD, UPLOAD_CONFIG, ARCHIVE_CLOSE]),
        ]
        for name, ip, local_name, size, root, stored_name, requests in cases:
            with self.subTest(name):
                work = Workspace(self)
                local = work.file(local_name, size)
                run = work.upgrade(ip, local)
                self.assertEqual(run.rc, 0, run)
                self.assertEqual(run.out.splitlines(),
                                 [local_name, WAITING, f"Upgrade sent to {ip}"])
                root_dir = work.tftp if root == "tftp" else work.ftp
                self.assertEqual(work.stored(root_dir, ip), {stored_name: read(local)})
                self.assertEqual(upload_requests(run, ip), requests)

    def test_a_configuration_list_replaces_what_the_device_holds(self):
        work = Workspace(self)
        old = work.device_folder(work.ftp, FTP_DEVICE)
        for name in ("old1.cfg", "z-old.dat"):
            with open(os.path.join(old, name), "wb") as f:
                f.write(b"old\n")
        a = work.file("a.cfg", 5_000)
        b = work.file("b.cfg", 300)
        work.file("unlisted.cfg", 10)
        # Written on Windows; the list itself is not sent.
        listing = work.file("site.cfg", content=b"a.cfg\r\nb.cfg\r\n")
        run = work.upgrade(FTP_DEVICE, listing)
        self.assertEqual(run.rc, 0, run)
        self.assertEqual(run.out.splitlines(), [
            "Deleting old1.cfg", "Deleting z-old.dat", "a.cfg", "b.cfg", WAITING,
            f"Upgrade sent to {FTP_DEVICE}"])
        self.assertEqual(work.ftp_commands(), [
            "NLST", "DELE old1.cfg", "DELE z-old.dat", "STOR a.cfg", "STOR b.cfg"])
        self.assertEqual(work.stored(work.ftp, FTP_DEVICE), {"a.cfg": read(a), "b.cfg": read(b)})
        self.assertEqual(upload_requests(run, FTP_DEVICE), [UPLOAD_CONFIG])

    def test_an_empty_list_to_an_empty_device_sends_nothing_and_finishes(self):
        work = Workspace(self)
        listing = work.file("empty.cfg", content=b"")
        run = work.upgrade(FTP_DEVICE, listing)
        self.assertEqual(run.rc, 0, run)
        self.assertEqual(run.out.splitlines(), [WAITING, f"Upgrade sent to {FTP_DEVICE}"])
        # "Empty Directory" is the device's way of saying so, not a file to delete.
        self.assertEqual(work.ftp_commands(), ["NLST"])
        self.assertEqual(work.stored(work.ftp, FTP_DEVICE), {})

    def test_refused_files_send_nothing(self):
        work = Workspace(self)
        outside = work.file("x.cfg", 10)
        cases = [
            ("list line leaves its folder", FTP_DEVICE, "lists/up.cfg", b"a.cfg\n../x.cfg\n",
             'Line 2 of up.cfg ("../x.cfg") does not name a file in the list\'s folder'),
            ("tftp wants .bin", TFTP_DEVICE, "dev.img", None, "File must be *.bin"),
            ("ftp wants an image or rom", FTP_DEVICE, "firmware.bin", None,
             "File must be *.image.bin or *.rom.bin"),
            ("ftp wants .bin or .cfg", FTP_DEVICE, "image.bin.txt", None,
             "File must be *.bin or *.cfg"),
            ("archive wants .zip or .gz", ARCHIVE_DEVICE, "update.tar", None,
             "File must be *.zip or *.gz"),
            ("missing file", TFTP_DEVICE, "gone.bin", "missing", "File gone.bin not found!"),
            # Names the devices' Latin-1 code page cannot write would arrive as "????.cfg".
            ("list names a file the device cannot name", FTP_DEVICE, "cyr/up.cfg",
             "a.cfg\nфайл.cfg\n".encode(),
             'The file name "файл.cfg" cannot be sent to the device: the device\'s code page'),
            ("archive the device cannot name", ARCHIVE_DEVICE, "архив.zip", None,
             'The file name "архив.zip" cannot be sent to the device'),
            ("list line with a carriage return", FTP_DEVICE, "cr/up.cfg", b"a.cfg\nb\rc.cfg\n",
             'The file name "b\ufffdc.cfg" cannot be sent to the device: it holds a control '
             "character."),
        ]
        work.file("lists/a.cfg", 10)
        for folder in ("cyr", "cr"):
            work.file(f"{folder}/a.cfg", 10)
        work.file("cyr/файл.cfg", 10)
        work.file("cr/b\rc.cfg", 10)
        self.assertTrue(os.path.exists(outside))
        for name, ip, local_name, content, message in cases:
            with self.subTest(name):
                if content == "missing":
                    local = os.path.join(work.local, local_name)
                else:
                    local = work.file(local_name, 100 if content is None else None, content)
                run = work.upgrade(ip, local)
                self.assertEqual(run.rc, 2, run)
                self.assertTrue(run.err.startswith("marivolen-cli: " + message), run)
                self.assertEqual(len(run.err.splitlines()), 1, run)
                self.assertEqual(run.out, "")
                self.assertEqual(upload_requests(run, ip), [])
                self.assertEqual(work.ftp_commands(), [])
                self.assertEqual(work.stored(work.ftp, ip), {})
                self.assertEqual(work.stored(work.tftp, ip), {})


class Failures(unittest.TestCase):
    def test_unanswered_requests_end_with_status_3(self):
        work = Workspace(self)
        archive = work.file("bundle.zip", 200_000)
        firmware = work.file("dev.bin", 1000)
        cases = [
            # The archive arrives, but the device never closes the exchange.
            ("archive close", NEVER_CLOSES, archive, {"bundle.zip": read(archive)},
             ["bundle.zip"], [UPLOAD, UPLOAD_CONFIG, ARCHIVE_CLOSE],
             "did not answer the closing exchange of the upload"),
            ("upload request", NEVER_TAKES, firmware, {}, [], [UPLOAD],
             "did not acknowledge the upload request"),
            ("no device", "10.77.9.99", firmware, {}, [], [], None),
        ]
        for name, ip, local, stored, out, requests, reason in cases:
            with self.subTest(name):
                run = work.upgrade(ip, local)
                self.assertEqual(run.rc, 3, run)
                self.assertEqual(run.out.splitlines(), out)
                expected = (f"marivolen-cli: no device found at {ip}" if reason is None
                            else f"marivolen-cli: the device at {ip} {reason}")
                self.assertEqual(run.err.splitlines(), [expected])
                root = work.tftp if local == firmware else work.ftp
                self.assertEqual(work.stored(root, ip), stored)
                self.assertEqual(upload_requests(run, ip), requests)

    def test_a_tftp_server_that_stops_mid_file_is_a_connection_error(self):
        work = Workspace(self)
        local = work.file("big.bin", 32 << 20)
        partial = os.path.join(work.tftp, TFTP_DEVICE, TFTP_NAME)
        # Once a megabyte has arrived, every TFTP server's process group stops answering.
        wrapper = f"""
            $CMD & pid=$!
            for i in $(seq 2000); do
                size=$(stat -c %s {shlex.quote(partial)} 2>/dev/null || echo 0)
                [ "$size" -ge 1048576 ] && break
                sleep 0.01
            done
            for server in $TESTNET_TFTP_PIDS; do kill -STOP -- "-$server"; done
            wait $pid
        """
        run = work.upgrade(TFTP_DEVICE, local, wrapper=wrapper)
        self.assertEqual(run.rc, 1, run)
        self.assertEqual(run.out.splitlines(), ["big.bin"])
        self.assertEqual(run.err, f"Connection Error: Timed out: no acknowledgement from "
                                  f"{TFTP_DEVICE} for 4000 ms\n")
        self.assertLess(os.path.getsize(partial), 32 << 20)


class FtpFaults(unittest.TestCase):
    def test_a_refused_delete_ends_the_configuration_upload(self):
        # The server cannot delete a folder: the device keeps what it held, and the upload must
        # not go on as if the set had been replaced.
        work = Workspace(self)
        os.makedirs(os.path.join(work.device_folder(work.ftp, FTP_DEVICE), "locked"))
        work.file("a.cfg", 100)
        listing = work.file("site.cfg", content=b"a.cfg\n")
        run = work.upgrade(FTP_DEVICE, listing)
        self.assertEqual(run.rc, 1, run)
        self.assertEqual(run.out.splitlines(), ["Deleting locked"])
        self.assertEqual(run.err, "Connection Error: 550 Is a directory.\n")
        self.assertEqual(work.ftp_commands(), ["NLST", "DELE locked"])

    def test_the_files_of_a_list_go_out_as_they_were_taken_at_start(self):
        work = Workspace(self)
        big = work.file("big.cfg", 32 << 20)
        small = work.file("small.cfg", 100)
        small_bytes = read(small)
        listing = work.file("site.cfg", content=b"big.cfg\nsmall.cfg\n")
        # The server holds the first file once a mebibyte of it has arrived, and says so on a
        # named pipe; the second file is deleted meanwhile, then the server goes on: what goes
        # out are the bytes taken at the start. The command's end is written to the same pipe,
        # so a run that never gets there ends the wait too.
        held, go = os.path.join(work.path, "held"), os.path.join(work.path, "go")
        os.mkfifo(held)
        os.mkfifo(go)
        wrapper = f"""
            exec 3<>{shlex.quote(held)}
            {{ $CMD; echo "ended $?" >&3; }} & pid=$!
            read -r event <&3
            if [ "$event" = held ]; then
                rm {shlex.quote(small)}
                echo go >{shlex.quote(go)}
                read -r event <&3
            else
                echo "the upload ended before the server held it" >&2
            fi
            wait $pid
            exit "${{event#ended }}"
        """
        run = work.upgrade(FTP_DEVICE, listing, wrapper=wrapper,
                           ftp_faults=["--hold-after", str(1 << 20), held, go])
        self.assertEqual(run.rc, 0, run)
        self.assertEqual(run.err, "", run)
        self.assertEqual(work.stored(work.ftp, FTP_DEVICE),
                         {"big.cfg": read(big), "small.cfg": small_bytes})

    def test_a_server_that_freezes_mid_file_is_reported_within_a_minute(self):
        # The device hangs after a mebibyte with its connections open: the tool gives up after
        # its stall time (30 s) instead of waiting forever.
        work = Workspace(self)
        local = work.file("new.image.bin", 48 << 20)
        run = work.upgrade(FTP_DEVICE, local, ftp_faults=["--freeze-after", str(1 << 20)])
        self.assertEqual(run.rc, 1, run)
        self.assertEqual(run.out.splitlines(), ["new.image.bin"])
        self.assertEqual(run.err, f"Connection Error: Timed out: the FTP server at {FTP_DEVICE} "
                                  "made no progress for 30 s (after STOR)\n")
        self.assertLess(run.elapsed, 60)

    def test_the_logins_are_the_window_programs_settings(self):
        work = Workspace(self)
        archive = work.file("update.zip", 1000)
        env = work.window_settings("[Properties]\nFtpLoginB\\Password=not-the-factory-one\n")
        run = work.upgrade(ARCHIVE_DEVICE, archive, env=[env])
        self.assertEqual(run.rc, 1, run)
        self.assertEqual(run.err, "Connection Error: 530 Authentication failed.\n")

    def test_verbose_tells_the_exchange_and_the_transfer_but_no_password(self):
        work = Workspace(self)
        archive = work.file("update.zip", 1000)
        run = work.upgrade(ARCHIVE_DEVICE, archive, options=["--verbose"])
        self.assertEqual(run.rc, 0, run)
        lines = run.err.splitlines()
        for expected in ("marivolen.locator: request sent: 00 02 0a 4d 09 03 ",
                         f"marivolen.locator: answer from {ARCHIVE_DEVICE}:52389 on ",
                         "marivolen.ftp: -> USER ftp", "marivolen.ftp: -> PASS ***",
                         "marivolen.ftp: <- 230 ", "marivolen.ftp: -> PORT ",
                         "marivolen.ftp: -> STOR update.zip",
                         f"marivolen.upgrade: request 11 to {ARCHIVE_DEVICE}: acknowledged"):
            self.assertTrue(any(line.startswith(expected) for line in lines), (expected, run))
        self.assertNotIn("harbeld31942", run.err + run.out)


if __name__ == "__main__":
    main()

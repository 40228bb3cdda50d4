#!/usr/bin/env python3
"""marivolen-cli upgrade of many devices against a mixed simulated fleet, through tftpd-hpa and the
FTP server of the test network.

The devices of data/fleet-devices.json restart after their upload: silent for a moment, then
back with new firmware (one of them from another address), with the same firmware, or never.
One never acknowledges the upload request, and one is of a type that a firmware file does not
fit. What the servers stored and the simulator's log show what reached each device.
"""

import hashlib
import json
import os
import shlex
import shutil
import tempfile
import unittest

from netharness import CLI, main, testnet

SERVERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "servers")

DEVICES = "fleet-devices.json"
VERDICT_DEVICES = "fleet-verdict.json"
CATALOGUE_DEVICES = "fleet-catalogue.json"
FILE = "new.image.bin"  # a TFTP device takes any *.bin, an FTP firmware device *image.bin too
TFTP_NAME = "firmware.bin"  # where the server's remap rule stores the remote name "/"
FTP_NAME = "image.bin"
WAITING = "Waiting end of programming ..."
UPLOAD = 3  # the upload request of the locator protocol

# address -> (MAC, state, firmware after, address after, server that stores the file)
FLEET = {
    "10.77.11.1": ("02:42:00:00:0B:01", "verified", "2.5.0", "10.77.11.1", "tftp"),
    "10.77.11.2": ("02:42:00:00:0B:02", "verified", "3.1.0", "10.77.11.2", "ftp"),
    "10.77.11.3": ("02:42:00:00:0B:03", "verified", "2.5.0", "10.77.11.66", "tftp"),
    "10.77.11.4": ("02:42:00:00:0B:04", "unchanged", "3.0.0", "10.77.11.4", "ftp"),
    "10.77.11.5": ("02:42:00:00:0B:05", "not-seen-again", "", "", "tftp"),
    "10.77.11.6": ("02:42:00:00:0B:06", "failed", "", "", None),
    "10.77.11.7": ("02:42:00:00:0B:07", "skipped", "", "", None),
}
NOTES = {
    "10.77.11.3": "2.4.1 -> 2.5.0; address 10.77.11.3 -> 10.77.11.66",
    "10.77.11.6": "The device at 10.77.11.6 did not acknowledge the upload request",
    "10.77.11.7": "File must be *.zip or *.gz",
}


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Fleet(unittest.TestCase):
    def setUp(self):
        work = tempfile.TemporaryDirectory(prefix="mvfleet-")
        self.addCleanup(work.cleanup)
        self.dir = work.name
        self.roots = {}
        for root in ("tftp", "ftp"):
            self.roots[root] = os.path.join(self.dir, root)
            os.makedirs(self.roots[root])
        self.file = self.local(FILE, 300_001)

    def local(self, name, size):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(os.urandom(size))
        return path

    def cli(self, *args, wrapper=None, file=None, devices=DEVICES, network=()):
        """marivolen-cli upgrade with short waits; `wrapper` (a bash script) runs the command line
        given to it in $CMD."""
        command = [CLI, "upgrade", *args, "--yes", "--send-wait", "100", "--finish-wait", "200",
                   "--wait-restart", "8"]
        if wrapper is not None:
            command = ["env", "CMD=" + shlex.join(command), "bash", "-c", wrapper]
        network = ["--tftp-root", self.roots["tftp"], "--ftp-root", self.roots["ftp"], *network]
        return testnet(devices, command, network_args=network, timeout=150)

    def wire_events(self, log, event):
        with open(log, encoding="utf-8") as f:
            return [e for e in map(json.loads, f) if e["event"] == event]

    def stored(self, root, ip):
        folder = os.path.join(self.roots[root], ip)
        if not os.path.isdir(folder):
            return {}
        return {name: read(os.path.join(folder, name)) for name in os.listdir(folder)}

    def assert_nothing_sent(self, run):
        self.assertEqual(run.requests(command=UPLOAD), [], run)
        for ip in FLEET:
            self.assertEqual(self.stored("tftp", ip), {}, ip)
            self.assertEqual(self.stored("ftp", ip), {}, ip)

    def test_every_device_of_a_mixed_fleet_gets_its_own_outcome(self):
        site = os.path.join(self.dir, "site.json")
        run = self.cli(self.file, "--all", "--json", "--parallel", "3", "--site", site,
                       "--technician", "Ana")
        self.assertEqual(run.rc, 1, run)
        # --json prints one object per line and nothing else.
        rows = [json.loads(line) for line in run.out.splitlines()]
        self.assertEqual(sorted(row["ip"] for row in rows), sorted(FLEET), run)
        sha = rows[0]["sha256"]
        self.assertEqual(len(sha), 64)
        for row in rows:
            ip = row["ip"]
            mac, state, after, ip_after, root = FLEET[ip]
            with self.subTest(ip):
                self.assertEqual((row["mac"], row["state"]), (mac, state), row)
                self.assertEqual((row["firmware_after"], row["ip_after"]), (after, ip_after), row)
                self.assertTrue(row["note"].startswith(NOTES.get(ip, "")), row)
                self.assertEqual((row["file"], row["sha256"]), (self.file, sha), row)
                stored = {"tftp": {}, "ftp": {}}
                if root is not None:
                    stored[root] = {TFTP_NAME if root == "tftp" else FTP_NAME: read(self.file)}
                self.assertEqual(self.stored("tftp", ip), stored["tftp"])
                self.assertEqual(self.stored("ftp", ip), stored["ftp"])
        self.assertEqual(run.requests(command=UPLOAD, device="10.77.11.7"), [])

        # The site records, per device the file went out to, the file, the hash of its bytes,
        # the firmware before and after and the outcome; the devices that came back are
        # remembered as they came back.
        with open(site, encoding="utf-8") as f:
            recorded = json.load(f)
        events = {e["ip"]: e for e in recorded["events"]}
        self.assertEqual(sorted(events), sorted(ip for ip in FLEET if ip != "10.77.11.7"))
        before = {row["ip"]: row["firmware_before"] for row in rows}
        digest = hashlib.sha256(read(self.file)).hexdigest()
        outcomes = {"verified": "Verified", "unchanged": "Unchanged",
                    "not-seen-again": "Not seen again", "failed": "Failed"}
        for ip, event in events.items():
            mac, state, after, _, _ = FLEET[ip]
            with self.subTest(ip):
                self.assertEqual((event["kind"], event["mac"], event["technician"]),
                                 ("upgrade", mac, "Ana"))
                self.assertEqual((event["file"], event["sha256"]), (self.file, digest))
                self.assertEqual(event["firmwareBefore"], before[ip])
                self.assertEqual(event.get("firmwareAfter", ""), after)
                self.assertEqual(event["outcome"].split(":")[0], outcomes[state], event)
        self.assertTrue(events["10.77.11.6"]["outcome"].startswith(
            "Failed: " + NOTES["10.77.11.6"]), events["10.77.11.6"])
        moved = recorded["devices"]["02:42:00:00:0B:03"]
        self.assertEqual((moved["ip"], moved["firmware"]), ("10.77.11.66", "2.5.0"))
        self.assertNotIn("02:42:00:00:0B:05", recorded["devices"])

    def test_outcome_lines_and_exit_status(self):
        # (name, options, lines sorted, exit status)
        cases = [
            ("verified", ["--to", "10.77.11.1,10.77.11.2"],
             ["10.77.11.1 Verified 2.4.1 -> 2.5.0", "10.77.11.2 Verified 3.0.0 -> 3.1.0"], 0),
            ("sent without verifying", ["--to", "10.77.11.2,10.77.11.5", "--no-verify"],
             ["10.77.11.2 Sent Not verified after the restart.",
              "10.77.11.5 Sent Not verified after the restart."], 0),
            ("one unchanged", ["--to", "10.77.11.1", "--to", "10.77.11.4"],
             ["10.77.11.1 Verified 2.4.1 -> 2.5.0", "10.77.11.4 Unchanged Still 3.0.0"], 1),
            # Upgraded, but its site cannot be written: one line says so.
            ("site not written", ["--to", "10.77.11.1", "--site", "/proc/marivolen/site.json"],
             ["10.77.11.1 Verified 2.4.1 -> 2.5.0"], 5),
        ]
        for name, options, lines, status in cases:
            with self.subTest(name):
                run = self.cli(self.file, *options)
                self.assertEqual(run.rc, status, run)
                got = sorted(run.out.splitlines())
                self.assertEqual(len(got), len(lines), run)
                for line, start in zip(got, lines):
                    self.assertTrue(line.startswith(start), (line, run))
                if status == 5:
                    self.assertEqual(run.err.count("marivolen-cli: The site was not saved"), 1,
                                     run)

    def test_a_named_device_that_does_not_answer_stops_the_run_before_anything_is_sent(self):
        run = self.cli(self.file, "--to", "10.77.11.1,10.77.11.99,10.77.11.98")
        self.assertEqual(run.rc, 3, run)
        self.assertEqual(run.err, "marivolen-cli: no device found at 10.77.11.99, 10.77.11.98; "
                                  "nothing was sent\n")
        self.assertEqual(run.out, "")
        self.assert_nothing_sent(run)

    def test_a_saved_list_names_its_devices_by_mac_wherever_they_answer(self):
        scan = testnet(DEVICES, [CLI, "scan", "--json", "--send-wait", "100"])
        self.assertEqual(scan.rc, 0, scan)
        saved = json.loads(scan.out)
        saved["devices"] = [d for d in saved["devices"] if d["ip"] in ("10.77.11.2", "10.77.11.3")]
        self.assertEqual(len(saved["devices"]), 2, scan)
        listing = os.path.join(self.dir, "site.json")
        with open(listing, "w", encoding="utf-8") as f:
            json.dump(saved, f)
        run = self.cli(self.file, "--from", listing, "--json")
        self.assertEqual(run.rc, 0, run)
        rows = {row["ip"]: row for row in map(json.loads, run.out.splitlines())}
        self.assertEqual(sorted(rows), ["10.77.11.2", "10.77.11.3"], run)
        self.assertEqual(rows["10.77.11.3"]["ip_after"], "10.77.11.66")

        # A listed device that does not answer: nothing is sent to the others either.
        saved["devices"][0]["mac"] = "02:42:00:00:0B:99"
        with open(listing, "w", encoding="utf-8") as f:
            json.dump(saved, f)
        # What the run before stored must not pass for this run's uploads.
        for root in self.roots.values():
            shutil.rmtree(root)
            os.makedirs(root)
        run = self.cli(self.file, "--from", listing)
        self.assertEqual(run.rc, 3, run)
        self.assertEqual(run.err, "marivolen-cli: no device found by MAC: 02:42:00:00:0B:99 "
                                  "(ftp verified); nothing was sent\n")
        self.assert_nothing_sent(run)

    def test_termination_lets_the_upload_under_way_finish_and_starts_no_other(self):
        big = self.local("big.bin", 16 << 20)
        partial = os.path.join(self.roots["tftp"], "10.77.11.1", TFTP_NAME)
        wrapper = f"""
            $CMD & pid=$!
            for i in $(seq 3000); do
                size=$(stat -c %s {shlex.quote(partial)} 2>/dev/null || echo 0)
                [ "$size" -ge 1048576 ] && break
                sleep 0.01
            done
            kill -TERM $pid
            wait $pid
        """
        run = self.cli(big, "--to", "10.77.11.1,10.77.11.3,10.77.11.5", "--parallel", "1",
                       "--no-verify", wrapper=wrapper)
        self.assertEqual(run.rc, 1, run)
        self.assertEqual(sorted(run.out.splitlines()), [
            "10.77.11.1 Sent Not verified after the restart.",
            "10.77.11.3 Not started The run was stopped before its turn.",
            "10.77.11.5 Not started The run was stopped before its turn."], run)
        self.assertEqual(self.stored("tftp", "10.77.11.1"), {TFTP_NAME: read(big)})
        self.assertEqual(run.requests(command=UPLOAD, device="10.77.11.3"), [])
        self.assertEqual(run.requests(command=UPLOAD, device="10.77.11.5"), [])

    def test_a_second_termination_cancels_the_uploads_under_way_and_tells_the_server(self):
        big = self.local("big.bin", 16 << 20)
        wire = os.path.join(self.dir, "wire.jsonl")
        ready = os.path.join(self.dir, "wire-ready")
        errors = os.path.join(self.dir, "stderr")
        # A slow wire keeps the uploads under way without any server timing out. The first
        # termination once a data block is on the wire, the second once the program has said
        # that it stops; then the wire must carry the program's error packet to the server.
        network = ["--pc-setup", "tc qdisc add dev veth0 root tbf rate 4mbit burst 16kb "
                                 "latency 200ms",
                   "--device-side", f"exec /usr/bin/python3 {SERVERS}/tftpwire.py "
                                    f"--log {shlex.quote(wire)} --ready {shlex.quote(ready)}",
                   "--device-ready", ready]
        seen = lambda what, where: (  # noqa: E731
            f"for i in $(seq 6000); do grep -q {shlex.quote(what)} {shlex.quote(where)} "
            f"2>/dev/null && break; sleep 0.01; done")
        wrapper = f"""
            $CMD 2>{shlex.quote(errors)} & pid=$!
            {seen('"event": "data"', wire)}
            kill -TERM $pid
            {seen("interrupt again", errors)}
            kill -TERM $pid
            wait $pid; status=$?
            {seen('"event": "error"', wire)}
            cat {shlex.quote(errors)} >&2
            exit $status
        """
        run = self.cli(big, "--to", "10.77.11.1,10.77.11.3,10.77.11.5", "--parallel", "2",
                       wrapper=wrapper, network=network)
        self.assertEqual(run.rc, 130, run)
        lines = dict(line.split(" ", 1) for line in run.out.splitlines())
        self.assertEqual(sorted(lines), ["10.77.11.1", "10.77.11.3", "10.77.11.5"], run)
        for ip in ("10.77.11.1", "10.77.11.3"):
            self.assertTrue(lines[ip].startswith("Failed The upload was cancelled at "), run)
        self.assertEqual(lines["10.77.11.5"], "Not started The run was stopped before its turn.")
        self.assertEqual(run.err.splitlines(), [
            "marivolen-cli: stopping: the uploads under way finish and no other starts; "
            "interrupt again to cancel them",
            "marivolen-cli: cancelling the uploads under way"], run)
        sent = [e for e in self.wire_events(wire, "error") if e["src"] == "10.77.0.1"]
        self.assertTrue(sent, run)
        self.assertIn(sent[0]["dst"], ("10.77.11.1", "10.77.11.3"))
        self.assertEqual(run.requests(command=UPLOAD, device="10.77.11.5"), [])

    def test_a_closed_output_does_not_end_the_run(self):
        # The archive-only device's Skipped line comes first; the reader leaves after it, and
        # every later line meets a closed pipe while the devices are still being upgraded.
        wrapper = "$CMD | head -1; exit ${PIPESTATUS[0]}"
        run = self.cli(self.file, "--to", "10.77.11.7,10.77.11.1,10.77.11.2", "--parallel", "1",
                       wrapper=wrapper)
        self.assertEqual(run.rc, 1, run)  # the archive-only device was Skipped
        self.assertEqual(run.out, "10.77.11.7 Skipped File must be *.zip or *.gz\n", run)
        self.assertEqual(len(run.err.splitlines()), 1, run)
        self.assertTrue(run.err.startswith("marivolen-cli: the output could not be written: ")
                        and run.err.endswith("; the run goes on\n"), run)
        self.assertEqual(self.stored("tftp", "10.77.11.1"), {TFTP_NAME: read(self.file)})
        self.assertEqual(self.stored("ftp", "10.77.11.2"), {FTP_NAME: read(self.file)})

    def test_a_faulty_catalogue_is_refused_at_its_line_before_any_scan(self):
        catalogue = os.path.join(self.dir, "site.csv")
        with open(catalogue, "w", encoding="utf-8") as f:
            f.write(f"type;file;version\n0x08050200;{FILE};2.5.0\n0x04030200;missing-image.bin;"
                    f"3.1.0\n")
        run = self.cli("--catalogue", catalogue, "--all")
        self.assertEqual(run.rc, 2, run)
        self.assertEqual(run.err, f"marivolen-cli: {catalogue}:3: the file missing-image.bin does "
                                  f"not exist (looked for {self.dir}/missing-image.bin)\n", run)
        self.assertEqual(run.out, "")
        self.assertEqual(run.requests(), [], run)

    def catalogue(self):
        """A catalogue for the devices of CATALOGUE_DEVICES, beside its files (one in a folder);
        returns its path and the bytes of each type's file."""
        files = {"0x08050200": ("press.bin", 1000), "0x08050300": ("scale/scale.bin", 70_001),
                 "Gateway type": ("gw-image.bin", 5000)}
        os.makedirs(os.path.join(self.dir, "scale"))
        data = {code: read(self.local(name, size)) for code, (name, size) in files.items()}
        path = os.path.join(self.dir, "site.csv")
        with open(path, "w", encoding="utf-8") as f:
            f.write("type,file,version,remark\n0x08050200,press.bin,2.5.0,presses\n"
                    "0x08050300,scale/scale.bin,6.0,scales\n0x04030200,gw-image.bin,3.1.0,\n")
        return path, {"0x08050200": data["0x08050200"], "0x08050300": data["0x08050300"],
                      "0x04030200": data["Gateway type"]}

    def test_a_catalogue_gives_each_device_the_file_and_version_of_its_type(self):
        catalogue, data = self.catalogue()
        run = self.cli("--catalogue", catalogue, "--to",
                       "10.77.13.1,10.77.13.2,10.77.13.3,10.77.13.4,10.77.13.5", "--json",
                       devices=CATALOGUE_DEVICES)
        self.assertEqual(run.rc, 1, run)  # one was Skipped
        rows = {row["ip"]: row for row in map(json.loads, run.out.splitlines())}
        # ip -> (type, state, note, server)
        want = {
            "10.77.13.1": ("0x08050200", "verified", "2.4.1 -> 2.5.0", "tftp"),
            "10.77.13.2": ("0x08050200", "verified", "2.4.1 -> 2.5.0", "tftp"),
            "10.77.13.3": ("0x08050300", "skipped", "already at 6.0", None),
            "10.77.13.4": ("0x08050300", "verified", "5.0 -> 6.0", "tftp"),
            "10.77.13.5": ("0x04030200", "verified", "3.0.0 -> 3.1.0", "ftp"),
        }
        self.assertEqual(sorted(rows), sorted(want), run)
        names = {"0x08050200": "press.bin", "0x08050300": "scale/scale.bin",
                 "0x04030200": "gw-image.bin"}
        versions = {"0x08050200": "2.5.0", "0x08050300": "6.0", "0x04030200": "3.1.0"}
        for ip, (code, state, note, root) in want.items():
            with self.subTest(ip):
                row = rows[ip]
                self.assertEqual(row["state"], state, row)
                self.assertTrue(row["note"].startswith(note), row)
                self.assertEqual(row["file"], os.path.join(self.dir, names[code]), row)
                self.assertEqual(row["sha256"], hashlib.sha256(data[code]).hexdigest(), row)
                self.assertEqual(row["expected_version"], versions[code], row)
                stored = {"tftp": {}, "ftp": {}}
                if root is not None:
                    stored[root] = {TFTP_NAME if root == "tftp" else FTP_NAME: data[code]}
                self.assertEqual(self.stored("tftp", ip), stored["tftp"])
                self.assertEqual(self.stored("ftp", ip), stored["ftp"])
        self.assertEqual(run.requests(command=UPLOAD, device="10.77.13.3"), [])

    def test_staged_skips_the_others_of_a_type_whose_first_device_is_not_verified(self):
        catalogue, data = self.catalogue()
        # 10.77.13.6 is the first of its type and never comes back; 10.77.13.4 is of its type.
        run = self.cli("--catalogue", catalogue, "--staged", "--to",
                       "10.77.13.6,10.77.13.1,10.77.13.4,10.77.13.2,10.77.13.5",
                       devices=CATALOGUE_DEVICES)
        self.assertEqual(run.rc, 1, run)
        got = sorted(run.out.splitlines())
        want = ["10.77.13.1 Verified 2.4.1 -> 2.5.0", "10.77.13.2 Verified 2.4.1 -> 2.5.0",
                "10.77.13.4 Skipped the first device of this type was not verified",
                "10.77.13.5 Verified 3.0.0 -> 3.1.0", "10.77.13.6 Not seen again"]
        self.assertEqual(len(got), len(want), run)
        for line, start in zip(got, want):
            self.assertTrue(line.startswith(start), (line, run))
        self.assertEqual(run.requests(command=UPLOAD, device="10.77.13.4"), [], run)
        self.assertEqual(self.stored("tftp", "10.77.13.6"), {TFTP_NAME: data["0x08050300"]})
        # The second press was sent to only once the first was back with its new firmware.
        order = [(e["event"], e.get("device"), e.get("command")) for e in run.log]
        back = order.index(("restarted", "10.77.13.1", None))
        second = [i for i, e in enumerate(run.log) if e["event"] == "request"
                  and e.get("command") == UPLOAD and "10.77.13.2" in e.get("devices", [])]
        self.assertTrue(second and second[0] > back, run.log)

    def test_the_single_device_is_looked_for_again_with_verify(self):
        cases = [
            ("10.77.11.1", ["10.77.11.1 Verified 2.4.1 -> 2.5.0"], 0),
            ("10.77.11.4", ["10.77.11.4 Unchanged Still 3.0.0"], 1),
        ]
        for ip, outcome, status in cases:
            with self.subTest(ip):
                run = self.cli(ip, self.file, "--verify")
                self.assertEqual(run.rc, status, run)
                lines = run.out.splitlines()
                self.assertEqual(lines[:3], [FILE, WAITING, f"Upgrade sent to {ip}"], run)
                self.assertEqual(len(lines), 4, run)
                self.assertTrue(lines[3].startswith(outcome[0]), run)

    def test_verified_needs_the_expected_firmware_and_devices_already_at_it_are_skipped(self):
        run = self.cli(self.file, "--all", "--json", "--expect-version", "2.5.0",
                       devices=VERDICT_DEVICES)
        self.assertEqual(run.rc, 1, run)
        rows = {row["ip"]: row for row in map(json.loads, run.out.splitlines())}
        want = {
            "10.77.12.1": ("unexpected-version", "", "2.4.1 -> no firmware text"),
            "10.77.12.2": ("unexpected-version", "2.3.0", "2.4.1 -> 2.3.0, expected 2.5.0"),
            "10.77.12.3": ("verified", "2.5.0", "2.4.1 -> 2.5.0"),
            "10.77.12.4": ("skipped", "", "already at 2.5.0"),
            "10.77.12.5": ("verified", "2.5.0", "2.4.1 -> 2.5.0"),
            "10.77.12.6": ("skipped", "", "File must be *.zip or *.gz"),
        }
        self.assertEqual(sorted(rows), sorted(want), run)
        for ip, (state, after, note) in want.items():
            with self.subTest(ip):
                row = rows[ip]
                self.assertEqual((row["state"], row["firmware_after"]), (state, after), row)
                self.assertTrue(row["note"].startswith(note), row)
                self.assertEqual(row["expected_version"], "2.5.0", row)
        self.assertEqual(run.requests(command=UPLOAD, device="10.77.12.4"), [])
        self.assertEqual(self.stored("tftp", "10.77.12.3"), {TFTP_NAME: read(self.file)})
        self.assertEqual(rows["10.77.12.3"]["files_sent"][0]["sha256"],
                         hashlib.sha256(read(self.file)).hexdigest())

        # --force sends to the device already at it; its restart with the same text verifies.
        run = self.cli(self.file, "--to", "10.77.12.4", "--expect-version", "2.5.0", "--force",
                       devices=VERDICT_DEVICES)
        self.assertEqual(run.rc, 0, run)
        self.assertTrue(run.out.startswith("10.77.12.4 Verified 2.5.0 -> 2.5.0"), run)

    def test_an_archive_whose_closing_acknowledgement_was_lost_is_back(self):
        archive = self.local("settings.zip", 1000)
        run = self.cli(archive, "--to", "10.77.12.6", "--json", devices=VERDICT_DEVICES)
        self.assertEqual(run.rc, 0, run)
        row = json.loads(run.out)
        self.assertEqual((row["state"], row["firmware_after"]), ("back", "1.0.0"), row)
        self.assertEqual(row["note"], "the device at 10.77.12.6 did not confirm the end of the "
                                      "upload; the device restarted with 1.0.0", row)

    def test_a_file_every_device_refuses_exits_2_and_sends_nothing(self):
        archive = self.local("settings.zip", 100)
        run = self.cli(archive, "--to", "10.77.11.1,10.77.11.5")
        self.assertEqual(run.rc, 2, run)
        self.assertIn("no device of the run takes", run.err)
        self.assert_nothing_sent(run)


if __name__ == "__main__":
    main()

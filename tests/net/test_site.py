#!/usr/bin/env python3
"""marivolen-cli scan --compare and scan --watch against simulated devices."""

import json
import os
import tempfile
import threading
import unittest

from netharness import CLI, PCSIDE, main, testnet

STEADY = {"mac": "00:50:C2:66:00:01", "ip": "10.77.6.1", "name": "steady gateway"}


def site_file(path, devices):
    entries = {d["mac"]: {"name": d["name"], "ip": d["ip"], "firmware": d.get("firmware", ""),
                          "typeCode": "0x04030200", "lastSeen": "2026-12-14T08:00:00.000Z"}
               for d in devices}
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"format": "marivolen-site", "version": 1, "devices": entries}, f)


def shell(script):
    """A shell script in the PC namespace; $CLI is marivolen-cli."""
    return ["sh", "-c", script.replace("$CLI", CLI)]


class Compare(unittest.TestCase):
    def test_gone_new_and_moved_then_exit_codes(self):
        with tempfile.TemporaryDirectory(prefix="mvsite-") as work:
            site = os.path.join(work, "site.json")
            # Remembered: the gateway as it is, the serial at an older address, and a device
            # that is not there any more; the IO box was never seen.
            site_file(site, [dict(STEADY, firmware="4.0.2"),
                             {"mac": "00:50:C2:66:00:02", "ip": "10.77.6.99",
                              "name": "late serial", "firmware": "2.4.1"},
                             {"mac": "00:50:C2:66:00:09", "ip": "10.77.6.9", "name": "gone"}])
            same = os.path.join(work, "same.json")
            broken = os.path.join(work, "broken.csv")
            with open(broken, "w", encoding="utf-8") as f:
                f.write("name,ip,mac\nA,10.0.0.1,not-a-mac\n")
            # The first scan of each device answers; scanGapMs keeps them all in scan 1 or 2.
            devices = [{"ip": "10.77.6.1", "mac": "00:50:C2:66:00:01", "typeCode": "0x04030200",
                        "settings": {"name": "steady gateway", "firmware": "4.0.2"}},
                       {"ip": "10.77.6.2", "mac": "00:50:C2:66:00:02", "typeCode": "0x08050200",
                        "settings": {"name": "late serial", "firmware": "2.4.1"}},
                       {"ip": "10.77.6.3", "mac": "00:50:C2:66:00:03", "typeCode": 257,
                        "settings": {"name": "new io box"}}]
            run = testnet(devices, shell(
                f"$CLI scan --compare {site} --send-wait 100; echo rc=$?; "
                f"$CLI scan --compare {site} --json --send-wait 100 > {work}/c.json; "
                f"echo rc=$?; "
                f"$CLI scan --json --send-wait 100 > {same}; "
                f"$CLI scan --compare {same} --send-wait 100; echo rc=$?; "
                f"$CLI scan --compare {same} --json --send-wait 100 > /dev/full; echo rc=$?; "
                f"$CLI scan --compare {site} --send-wait 100 > /dev/full; echo rc=$?; "
                f"$CLI scan --compare {broken} --send-wait 100; echo rc=$?; "
                f"$CLI scan --compare {work}/none.json --send-wait 100; echo rc=$?; "
                f"$CLI scan --interval 3 --send-wait 100; echo rc=$?"))
            lines = run.out.splitlines()
            codes = [line for line in lines if line.startswith("rc=")]
            # A comparison that could not be written is neither "same" nor "differs".
            self.assertEqual(codes, ["rc=1", "rc=1", "rc=0", "rc=3", "rc=3", "rc=2", "rc=2",
                                     "rc=2"], run)
            self.assertEqual(run.err.count("marivolen-cli: the output could not be written: "
                                           "No space left on device"), 2, run)
            text = lines[:lines.index("rc=1")]
            self.assertEqual(sorted(line.split()[0] for line in text),
                             ["changed", "missing", "new"], run)
            changed = next(line for line in text if line.startswith("changed"))
            self.assertIn("10.77.6.99 -> 10.77.6.2", changed)
            with open(os.path.join(work, "c.json"), encoding="utf-8") as f:
                compared = json.load(f)
            self.assertEqual([d["mac"] for d in compared["new"]], ["00:50:C2:66:00:03"])
            self.assertEqual([d["mac"] for d in compared["missing"]], ["00:50:C2:66:00:09"])
            self.assertEqual(compared["changed"][0]["changes"],
                             {"ip": {"from": "10.77.6.99", "to": "10.77.6.2"}})
            self.assertIn("line 2, column 3: \"not-a-mac\" is not a MAC address", run.err)
            self.assertIn("--interval goes with --watch", run.err)


class Watch(unittest.TestCase):
    def test_appear_drop_one_leave_for_two_then_ctrl_c(self):
        # Scans of half a second, a second apart. The serial is absent in scans 1 and 3, the
        # IO box from scan 5 on: gone after scan 6, and only then.
        # Every scan of the watch is recorded in the site of --site.
        work = tempfile.TemporaryDirectory(prefix="mvsite-")
        self.addCleanup(work.cleanup)
        site = os.path.join(work.name, "watched.json")
        run = testnet("site.json", ["python3", PCSIDE, "interrupt-when", "\"gone\"", "5", "--",
                                    CLI, "scan", "--watch", "--interval", "1",
                                    "--send-wait", "100", "--site", site], timeout=120)
        self.assertEqual(run.rc, 0, run)
        with open(site, encoding="utf-8") as f:
            written = json.load(f)
        recorded = written["devices"]
        self.assertEqual(sorted(recorded), ["00:50:C2:66:00:01", "00:50:C2:66:00:02",
                                            "00:50:C2:66:00:03"], run)
        # The site's history: each device new once; the IO box missing once although the watch
        # went on scanning after it left, and the serial's one lost answer no absence.
        self.assertEqual([(e["kind"], e["name"]) for e in written["events"]],
                         [("new", "steady gateway"), ("new", "leaving io box"),
                          ("new", "late serial"), ("missing", "leaving io box")], run)
        # The IO box was recorded while it answered, the serial at its last scan.
        self.assertLess(recorded["00:50:C2:66:00:03"]["lastSeen"],
                        recorded["00:50:C2:66:00:02"]["lastSeen"], run)
        lines = run.out.splitlines()
        self.assertEqual(lines[-1], "rc=0", run)
        events = [json.loads(line) for line in lines[:-1]]
        self.assertTrue(all(e["time"].endswith("Z") for e in events), run)
        said = [(e["event"], e["name"], e["ip"]) for e in events]
        # Scan 1: what is there; 2: the serial plugged in; 3: it drops one answer, which is no
        # event; 5 and 6: the IO box misses two scans and is gone, reported once.
        self.assertEqual(said, [("appeared", "steady gateway", "10.77.6.1"),
                                ("appeared", "leaving io box", "10.77.6.3"),
                                ("appeared", "late serial", "10.77.6.2"),
                                ("gone", "leaving io box", "10.77.6.3")], run)
        # The simulator saw at least one whole scan after the one that made it gone, in which a
        # second report would have come.
        self.assertGreaterEqual(len(run.requests(command=1)), 5 * 7, run)

    def test_a_failed_scan_is_said_and_the_watch_goes_on(self):
        # The adapter the watch is limited to loses its address between two scans, as a cable
        # pulled for a moment does, and gets it back.
        run = testnet("site.json", ["python3", PCSIDE, "flap-address", "10.77.0.2", "--",
                                    CLI, "scan", "--watch", "--interval", "1",
                                    "--send-wait", "100", "--interface", "10.77.0.2"],
                      timeout=120, network_args=["--pc-extra-address", "10.77.0.2"])
        self.assertEqual(run.rc, 0, run)
        lines = run.out.splitlines()
        self.assertEqual(lines[-1], "rc=0", run)
        events = [json.loads(line) for line in lines[:-1]]
        kinds = [e["event"] for e in events]
        self.assertIn("scanFailed", kinds, run)
        self.assertIn("scanResumed", kinds, run)
        self.assertLess(kinds.index("scanFailed"), kinds.index("scanResumed"), run)
        failed = next(e for e in events if e["event"] == "scanFailed")
        self.assertTrue(failed["error"].startswith("\"10.77.0.2\" is no connected"), run)
        self.assertTrue(failed["time"].endswith("Z"), run)
        # Scans that failed saw nothing: no device was called gone for them.
        self.assertNotIn("gone", kinds, run)
        self.assertIn("10.77.0.2", run.err, run)



def network(third, count):
    """`count` devices on 10.77.<third>.x, MACs 00:50:C2:7<third>:00:x, with every setting."""
    return [{"ip": f"10.77.{third}.{i}", "mac": f"00:50:C2:7{third}:00:{i:02X}",
             "typeCode": "0x08050200",
             "settings": {"name": f"net{third} serial {i}", "typeName": "RS-Link 200",
                          "firmware": "2.4.1", "mask": "255.255.0.0", "gateway": "10.77.0.1",
                          "dns1": "10.77.0.53", "dns2": "10.77.0.54", "port": 8080 + i,
                          "flags": "0x80"}}
            for i in range(1, count + 1)]


class SharedSite(unittest.TestCase):
    def test_two_scans_at_once_on_two_networks_lose_nothing(self):
        with tempfile.TemporaryDirectory(prefix="mvsite-") as work:
            site = os.path.join(work, "customer.json")
            # A note written earlier, by the window, on a device of the first network.
            site_file(site, [{"mac": "00:50:C2:71:00:01", "ip": "10.77.1.1",
                              "name": "net1 serial 1"}])
            with open(site, encoding="utf-8") as f:
                seeded = json.load(f)
            seeded["devices"]["00:50:C2:71:00:01"]["note"] = "behind the press"
            with open(site, "w", encoding="utf-8") as f:
                json.dump(seeded, f)
            runs = {}

            def scan(third, other):
                # Each run says it is ready and waits for the other, so that both scans run at
                # once: each reads the site before the other has saved, and saves after.
                runs[third] = testnet(network(third, 6), shell(
                    f"touch {work}/ready{third}; "
                    f"while [ ! -e {work}/ready{other} ]; do sleep 0.02; done; "
                    f"$CLI scan --site {site} --send-wait 100 > /dev/null; echo rc=$?"),
                    timeout=100)

            threads = [threading.Thread(target=scan, args=(1, 2)),
                       threading.Thread(target=scan, args=(2, 1))]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
            for third in (1, 2):
                self.assertEqual(runs[third].out.splitlines(), ["rc=0"], runs[third])
            with open(site, encoding="utf-8") as f:
                saved = json.load(f)
            expected = {d["mac"] for d in network(1, 6) + network(2, 6)}
            self.assertEqual(set(saved["devices"]), expected)
            first = saved["devices"]["00:50:C2:71:00:01"]
            self.assertEqual(first["note"], "behind the press")
            self.assertEqual((first["ip"], first["mask"], first["gateway"], first["dns1"],
                              first["dns2"], first["httpPort"], first["https"], first["dhcp"]),
                             ("10.77.1.1", "255.255.0.0", "10.77.0.1", "10.77.0.53",
                              "10.77.0.54", 8081, True, False))
            self.assertFalse(os.path.exists(site + ".lock"))

    def test_a_refused_site_is_refused_before_the_scan(self):
        with tempfile.TemporaryDirectory(prefix="mvsite-") as work:
            cut = os.path.join(work, "cut.json")
            with open(cut, "w", encoding="utf-8") as f:
                f.write('{\n    "format": "marivolen-site",\n    "version": 2,\n    "dev')
            foreign = os.path.join(work, "foreign.json")
            with open(foreign, "w", encoding="utf-8") as f:
                f.write('{"devices": {}}')
            later = os.path.join(work, "later.json")
            with open(later, "w", encoding="utf-8") as f:
                f.write('{"format": "marivolen-site", "version": 99, "devices": {}}')
            listed = os.path.join(work, "ok.json")
            site_file(listed, [])
            # A site cut by a crash while it was rewritten in place, beside its previous copy.
            kept = os.path.join(work, "kept.json")
            site_file(kept + ".bak", [{"mac": "00:50:C2:71:00:09", "ip": "10.77.1.9",
                                       "name": "kept"}])
            with open(kept, "w", encoding="utf-8") as f:
                f.write('{\n    "format": "marivolen-site",\n    "version": 2,\n    "dev')
            run = testnet(network(1, 2), shell(
                f"$CLI scan --site {later} --send-wait 50; echo rc=$?; "
                f"$CLI scan --watch --site {foreign} --send-wait 50; echo rc=$?; "
                f"$CLI scan --compare {listed} --site {cut} --send-wait 50; echo rc=$?; "
                f"$CLI scan --send-wait 50 > /dev/null; echo rc=$?; "
                f"$CLI scan --compare {listed} --site {work}/new.json --send-wait 50 "
                f"> /dev/null; echo rc=$?; "
                f"$CLI scan --site {kept} --send-wait 50 > /dev/null; echo rc=$?"))
            self.assertEqual(run.out.splitlines()[-6:],
                             ["rc=2", "rc=2", "rc=2", "rc=0", "rc=1", "rc=0"], run)
            self.assertIn(f'Its previous copy "{kept}.bak"', run.err)
            self.assertIn("is damaged (line 4", run.err)
            self.assertIn("not a Marivolen site file", run.err)
            self.assertIn("later version of Marivolen", run.err)
            # Only the last three scans went out; the one without --site wrote no site, and the
            # comparison with an empty list (two new devices) made the site it was given.
            self.assertEqual(len(run.requests(command=1)), 3 * 5, run)
            self.assertEqual(sorted(os.listdir(work)),
                             ["cut.json", "foreign.json", "kept.json", "kept.json.bak",
                              "later.json", "new.json", "ok.json"])
            # The site opened from its copy, and the scan mended it.
            with open(kept, encoding="utf-8") as f:
                self.assertEqual(len(json.load(f)["devices"]), 3)
            with open(os.path.join(work, "new.json"), encoding="utf-8") as f:
                self.assertEqual(len(json.load(f)["devices"]), 2)


if __name__ == "__main__":
    main()

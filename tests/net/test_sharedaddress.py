#!/usr/bin/env python3
"""Devices that share one address: all listed and marked, the commands sent to an IP address
refused, and `marivolen-cli configure --from FILE.csv` giving each its own address, checked from
the simulated devices' side."""

import datetime
import json
import os
import sys
import tempfile
import unittest

from netharness import CLI, PCSIDE, main, testnet

WRITE = 2
DROPBEAR = 9
UPLOAD = 3
FACTORY = "10.77.0.100"
LAST_SEEN = "2026-12-14T08:00:00.000Z"


def device(n, ip=FACTORY, type_code="0x11000400", behaviour=None):
    entry = {"ip": ip, "mac": f"00:50:C2:60:00:{n:02X}", "typeCode": type_code,
             "settings": {"name": f"unit {n}", "typeName": "Edge Router R4", "ip": ip,
                          "mask": "255.255.0.0", "gateway": "10.77.0.1", "port": 80,
                          "flags": "0x00"}}
    if behaviour:
        entry["behaviour"] = behaviour
    return entry


def mac(n):
    return f"00:50:C2:60:00:{n:02X}"


class Site:
    """A work folder holding the devices' file and the settings files of one test."""

    def __init__(self, devices, spare=()):
        self.dir = tempfile.TemporaryDirectory(prefix="mvshared-")
        self.devices = os.path.join(self.dir.name, "devices.json")
        with open(self.devices, "w", encoding="utf-8") as f:
            json.dump({"devices": devices, "spareAddresses": list(spare)}, f)

    def csv(self, name, text):
        path = os.path.join(self.dir.name, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def site(self, name, remembered):
        """A site file remembering (mac, ip) pairs, each last seen at LAST_SEEN."""
        entries = {m: {"name": "", "ip": ip, "typeCode": "0x11000400", "lastSeen": LAST_SEEN}
                   for m, ip in remembered}
        return self.csv(name, json.dumps({"format": "marivolen-site", "version": 1,
                                          "devices": entries}))

    def run(self, script, send_wait=100, before=""):
        """Runs the shell lines of `script` (each a marivolen-cli command line after "cli"),
        printing "== rc N" after each, in one test network. `before` goes in front of each
        command line (a helper that runs it)."""
        wait = "" if send_wait is None else f" --send-wait {send_wait}"
        lines = [f'{before}"{CLI}" {line}{wait}; echo "== rc $?"; echo "== rc $?" >&2'
                 for line in script]
        return testnet(self.devices, ["sh", "-c", "\n".join(lines)], timeout=150)

    def close(self):
        self.dir.cleanup()


def parts(text):
    """The outputs of the commands of one run, split at their "== rc N" lines."""
    chunks, current = [], []
    for line in text.splitlines():
        if line.startswith("== rc "):
            chunks.append(("\n".join(current), int(line[6:])))
            current = []
        else:
            current.append(line)
    return chunks


class SharedAddress(unittest.TestCase):
    def test_both_listed_and_the_commands_sent_to_the_address_refused(self):
        site = Site([device(1), device(2), device(3, ip="10.77.2.7")])
        self.addCleanup(site.close)
        firmware = site.csv("router.zip", "not really an archive")
        run = site.run(["scan --json",
                        f"dropbear {FACTORY}",
                        f"upgrade {FACTORY} {firmware} --yes",
                        f"configure {FACTORY} --port 81",
                        "dropbear 10.77.2.7"])
        out, err = parts(run.out), parts(run.err)
        self.assertEqual([rc for _, rc in out], [0, 3, 3, 3, 0], run)

        listed = json.loads(out[0][0])["devices"]
        self.assertEqual(sorted((d["ip"], d["conflict"]) for d in listed),
                         [("10.77.0.100", True), ("10.77.0.100", True), ("10.77.2.7", False)])
        for text, _ in err[1:3]:
            self.assertIn(f"marivolen-cli: Address conflict: 2 devices answer from {FACTORY}.",
                          text)
            self.assertIn("Give each device its own address first (marivolen-cli configure "
                          "--from FILE.csv)", text)
        self.assertIn("configure --from FILE.csv", err[3][0])
        # Nothing went to the shared address; the device alone on its address still works.
        self.assertEqual(run.requests(command=DROPBEAR, device=FACTORY), [])
        self.assertEqual(run.requests(command=UPLOAD), [])
        self.assertEqual(run.requests(command=WRITE), [])
        self.assertEqual(len(run.requests(command=DROPBEAR, device="10.77.2.7")), 1)

    def test_an_upgrade_by_mac_skips_a_device_whose_address_an_unlisted_one_holds(self):
        # The list names unit 1 alone; unit 2, not listed, answers from the same address.
        # Whichever of them won ARP would take the file, so unit 1 is skipped with the reason.
        site = Site([device(1), device(2), device(3, ip="10.77.2.7")])
        self.addCleanup(site.close)
        firmware = site.csv("router.zip", "not really an archive")
        scan = testnet(site.devices, [CLI, "scan", "--json", "--send-wait", "100"])
        saved = json.loads(scan.out)
        saved["devices"] = [d for d in saved["devices"] if d["mac"] == mac(1)]
        listing = site.csv("list.json", json.dumps(saved))
        run = site.run([f"upgrade {firmware} --from {listing} --yes --json --no-verify"])
        (out, rc), = parts(run.out)
        self.assertEqual(rc, 1, run)
        rows = [json.loads(line) for line in out.splitlines()]
        self.assertEqual([(r["mac"], r["state"]) for r in rows], [(mac(1), "skipped")], run)
        self.assertIn(f"Another device answers from {FACTORY}", rows[0]["note"])
        self.assertEqual(run.requests(command=UPLOAD), [])

    def test_twenty_devices_on_one_factory_address_get_a_range_in_one_apply(self):
        new = [f"10.77.20.{n}" for n in range(1, 21)]
        site = Site([device(n) for n in range(1, 21)], spare=new)
        self.addCleanup(site.close)
        rows = "".join(f"{mac(n)},{new[n - 1]},255.255.0.0,10.77.0.1\n" for n in range(1, 21))
        plan = site.csv("site.csv", "mac,ip,mask,gateway\n" + rows)
        # The real pacing of the locator commands: this is the figure a technician waits for.
        run = site.run([f"configure --from {plan} --json", "scan --json"], send_wait=None)
        out = parts(run.out)
        self.assertEqual([rc for _, rc in out], [0, 0], run)
        result = json.loads(out[0][0])
        self.assertEqual([d["outcome"] for d in result["devices"]], ["Applied"] * 20, run)
        self.assertEqual([d["newIp"] for d in result["devices"]], new)
        sys.stderr.write(f"\n20 devices on one factory address, one Apply from the command "
                         f"line: {result['elapsedMs'] / 1000:.1f} s\n")

        # One settings write per device, by its MAC form, and afterwards every device answers
        # from its own address.
        writes = run.requests(command=WRITE)
        self.assertEqual(len(writes), 20)
        self.assertEqual(sorted(w["destination"] for w in writes),
                         sorted(f"00010050c26000{n:02x}" for n in range(1, 21)))
        after = json.loads(out[1][0])
        self.assertEqual(sorted(d["ip"] for d in after["devices"]), sorted(new))
        self.assertFalse(any(d["conflict"] for d in after["devices"]))

    def test_collision_refused_dry_run_sends_nothing_ignored_settings_not_confirmed(self):
        site = Site([device(1), device(2, behaviour={"ignoreSettings": True}),
                     device(3, ip="10.77.20.2")],
                    spare=["10.77.20.1", "10.77.20.3"])
        self.addCleanup(site.close)
        collide = site.csv("collide.csv", f"mac,ip\n{mac(1)},10.77.20.1\n{mac(2)},10.77.20.2\n")
        good = site.csv("good.csv", f"mac,ip\n{mac(1)},10.77.20.1\n{mac(2)},10.77.20.3\n")
        run = site.run([f"configure --from {collide}", f"configure --from {good} --dry-run",
                        f"configure --from {good} --json"])
        out, err = parts(run.out), parts(run.err)
        self.assertEqual([rc for _, rc in out], [2, 0, 3], run)
        self.assertIn(f"marivolen-cli: {collide}:3: {mac(3)} already answers from 10.77.20.2",
                      err[0][0])
        self.assertIn("nothing sent", err[0][0])
        self.assertIn("10.77.0.100 -> 10.77.20.3", out[1][0])
        result = json.loads(out[2][0])
        self.assertEqual([(d["mac"], d["outcome"]) for d in result["devices"]],
                         [(mac(1), "Applied"), (mac(2), "Not confirmed")])
        # Only the last run sent anything: one write to each device of the file.
        self.assertEqual(len(run.requests(command=WRITE)), 2)

    def test_range_shifted_by_one_is_applied_last_address_first(self):
        old = [f"10.77.30.{n}" for n in range(10, 15)]
        new = [f"10.77.30.{n}" for n in range(11, 16)]
        site = Site([device(n + 1, ip=ip) for n, ip in enumerate(old)], spare=new)
        self.addCleanup(site.close)
        plan = site.csv("shift.csv", "mac,ip\n" + "".join(f"{mac(n + 1)},{ip}\n"
                                                          for n, ip in enumerate(new)))
        # The site remembers the devices themselves and one elsewhere: neither is in the way.
        remembered = site.site("site.json", [(mac(n + 1), ip) for n, ip in enumerate(old)] +
                               [(mac(0x77), "10.77.40.1")])
        run = site.run([f"configure --from {plan} --site {remembered} --dry-run",
                        f"configure --from {plan} --site {remembered} --json --technician Ana",
                        "scan --json"])
        out = parts(run.out)
        self.assertEqual([rc for _, rc in out], [0, 0, 0], run)
        # The plan puts the device leaving the range's last address first; each other waits
        # for the device on its new address.
        plan_lines = out[0][0].splitlines()[1:]
        self.assertEqual([line.split()[0] for line in plan_lines], ["6", "5", "4", "3", "2"])
        self.assertTrue(plan_lines[0].endswith("  ok"), run)
        self.assertTrue(plan_lines[4].endswith("  ok, after line 3"), run)
        result = json.loads(out[1][0])
        self.assertEqual([(d["line"], d["outcome"], d.get("after")) for d in result["devices"]],
                         [(6, "Applied", None), (5, "Applied", 6), (4, "Applied", 5),
                          (3, "Applied", 4), (2, "Applied", 3)], run)
        writes = run.requests(command=WRITE)
        self.assertEqual([w["destination"] for w in writes],
                         [f"00010050c26000{n:02x}" for n in range(5, 0, -1)])
        after = json.loads(out[2][0])
        self.assertEqual(sorted((d["ip"], d["conflict"]) for d in after["devices"]),
                         [(ip, False) for ip in new])
        # The site records what each device was sent, and where the devices are now; the dry
        # run recorded nothing.
        with open(remembered, encoding="utf-8") as f:
            recorded = json.load(f)
        self.assertEqual(recorded["version"], 3)
        self.assertEqual(
            sorted((e["kind"], e["mac"], e["changes"], e["outcome"], e["technician"])
                   for e in recorded["events"]),
            sorted(("settings", mac(n + 1),
                    [{"setting": "IP address", "before": old[n], "after": new[n]}], "Applied",
                    "Ana") for n in range(5)))
        self.assertEqual({m: d["ip"] for m, d in recorded["devices"].items()},
                         {**{mac(n + 1): new[n] for n in range(5)}, mac(0x77): "10.77.40.1"})

    def test_remembered_address_refused_with_site_and_a_bad_site_sends_nothing(self):
        site = Site([device(1), device(2)], spare=["10.77.20.1", "10.77.20.2"])
        self.addCleanup(site.close)
        good = site.csv("good.csv", f"mac,ip\n{mac(1)},10.77.20.1\n{mac(2)},10.77.20.2\n")
        remembered = site.site("site.json", [(mac(0x77), "10.77.20.2"), (mac(1), FACTORY)])
        damaged = site.csv("damaged.json", '{"format": "marivolen-site", "version": 1, "dev')
        missing = os.path.join(site.dir.name, "missing.json")

        run = site.run([f"configure --from {good} --site {damaged}",
                        f"configure --from {good} --site {missing}"])
        out, err = parts(run.out), parts(run.err)
        self.assertEqual([rc for _, rc in out], [2, 2], run)
        self.assertTrue(err[0][0].startswith(f'marivolen-cli: The site "{damaged}" is damaged '
                                             "(line 1, column "), run)
        self.assertEqual(err[1][0], f'marivolen-cli: The site "{missing}" could not be read: '
                         "there is no such file.", run)
        self.assertEqual(run.requests(), [])

        run = site.run([f"configure --from {good} --site {remembered} --dry-run --json",
                        f"configure --from {good} --site {remembered}"])
        out, err = parts(run.out), parts(run.err)
        self.assertEqual([rc for _, rc in out], [2, 2], run)
        seen = datetime.datetime.fromisoformat(LAST_SEEN.replace("Z", "+00:00")).astimezone()
        flag = (f"{mac(0x77)} has 10.77.20.2, remembered, not seen since "
                f"{seen:%Y-%m-%d %H:%M}")
        rows = json.loads(out[0][0])["devices"]
        self.assertEqual([(d["line"], d["newIp"], d["flags"]) for d in rows],
                         [(2, "10.77.20.1", []), (3, "10.77.20.2", [flag])])
        self.assertIn(f"marivolen-cli: {good}:3: {flag}", err[1][0])
        self.assertIn("nothing sent", err[1][0])
        self.assertEqual(run.requests(command=WRITE), [])

    def test_a_device_slow_to_take_its_address_is_applied_one_held_back_is_not_confirmed(self):
        # The second answers no scan for 3 s after its write, as one that restarts its network
        # to take the address; the third acknowledges the write and never answers a scan again.
        site = Site([device(1), device(2, behaviour={"quietAfterSettingsMs": 3000}),
                     device(3, behaviour={"scansAfterSettings": False})],
                    spare=["10.77.20.1", "10.77.20.2", "10.77.20.3"])
        self.addCleanup(site.close)
        plan = site.csv("plan.csv", "mac,ip\n" + "".join(f"{mac(n)},10.77.20.{n}\n"
                                                         for n in (1, 2, 3)))
        run = site.run([f"configure --from {plan} --json --wait 10"])
        out = parts(run.out)
        self.assertEqual([rc for _, rc in out], [3], run)
        result = json.loads(out[0][0])
        self.assertEqual([(d["mac"], d["outcome"], d["reason"]) for d in result["devices"]],
                         [(mac(1), "Applied", ""), (mac(2), "Applied", ""),
                          (mac(3), "Not confirmed", "the device did not answer the rescan")], run)
        self.assertEqual(len(run.requests(command=WRITE)), 3)
        # Scans went on past the 3 s, and stopped once only the held-back device was missing
        # and its wait had ended.
        scans = [e for e in run.log if e["event"] == "request" and e.get("command") == 1]
        self.assertGreater(len(scans), 5 + 5, run)

    def test_interrupted_run_prints_every_row(self):
        # Every device in hand acknowledges its write only at the 5th request, so that the
        # first four rows are still out when the signal comes; the others never go.
        slow = {"ackFrom": {"2": 5}}
        devices = [device(1, behaviour=slow),
                   device(2, behaviour={**slow, "scansAfterSettings": False}),
                   device(3, behaviour={"silent": {"2": True}}),
                   device(4, behaviour=slow)] + [device(n) for n in range(5, 9)]
        new = [f"10.77.20.{n}" for n in range(1, 9)]
        plan_text = "mac,ip\n" + "".join(f"{mac(n)},{new[n - 1]}\n" for n in range(1, 9))
        for signal in ("INT", "TERM", "HUP"):
            with self.subTest(signal=signal):
                site = Site(devices, spare=new)
                self.addCleanup(site.close)
                plan = site.csv("plan.csv", plan_text)
                helper = f'python3 "{PCSIDE}" signal-on-stderr "Sending the settings" {signal} -- '
                run = site.run([f"configure --from {plan}"], send_wait=1000, before=helper)
                self.assertIn("Interrupted: nothing more is sent", run.err, run)
                lines = run.out.splitlines()
                column = lines[0].index("Outcome")
                outcomes = {int(line.split()[0]): line[column:] for line in lines[1:]
                            if line[:1].isdigit()}
                self.assertEqual(outcomes, {
                    2: "Applied", 3: "Not confirmed (the device did not answer the rescan)",
                    4: "Failed (the device did not acknowledge the settings)", 5: "Applied",
                    6: "Not started (the run was stopped before its turn)",
                    7: "Not started (the run was stopped before its turn)",
                    8: "Not started (the run was stopped before its turn)",
                    9: "Not started (the run was stopped before its turn)"}, run)
                self.assertIn("2 of 8 devices Applied", run.err)
                self.assertIn("rc=3", run.out)
                # Nothing went to the devices not started.
                self.assertEqual(sorted(w["destination"][-2:]
                                        for w in run.requests(command=WRITE))[-1], "04", run)

    def test_malformed_files_refused_with_their_line_before_anything_is_sent(self):
        site = Site([device(1), device(2)])
        self.addCleanup(site.close)
        bad_address = site.csv("a.csv", f"mac,ip\n{mac(1)},10.77.20.1\n{mac(2)},10.77.20.300\n")
        unknown = site.csv("b.csv", f"mac,ip,vlan\n{mac(1)},10.77.20.1,3\n")
        silent = site.csv("c.csv", f"mac,ip\n{mac(1)},10.77.20.1\n00:50:C2:60:00:99,10.77.20.2\n")
        run = site.run([f"configure --from {f}" for f in (bad_address, unknown, silent)])
        out, err = parts(run.out), parts(run.err)
        self.assertEqual([rc for _, rc in out], [2, 2, 2], run)
        self.assertTrue(err[0][0].startswith(f"marivolen-cli: {bad_address}:3:2: ip: "), run)
        self.assertTrue(err[1][0].startswith(f"marivolen-cli: {unknown}:1:3: unknown column "
                                             '"vlan"'), run)
        self.assertEqual(err[2][0].splitlines()[-1],
                         f"marivolen-cli: {silent}:3:1: no device with MAC 00:50:C2:60:00:99 "
                         "answered", run)
        # Only the last file needed a scan; nothing was written.
        self.assertEqual(len(run.requests(command=1)), 5)
        self.assertEqual(run.requests(command=WRITE), [])

    def test_own_export_a_semicolon_file_and_an_empty_trailing_column_read_by_the_dry_run(self):
        site = Site([device(1, ip="10.77.0.101"), device(2, ip="10.77.0.102")])
        self.addCleanup(site.close)
        export = site.run(["scan --csv"])
        (listed, rc), = parts(export.out)
        self.assertEqual(rc, 0, export)
        # The technician's edit: a new address for each device, every other column as exported.
        lines = listed.splitlines()
        header = lines[0].split(",")
        edited = [lines[0]]
        for line in lines[1:]:
            fields = line.split(",")
            n = int(fields[header.index("mac")][-2:], 16)
            fields[header.index("ip")] = f"10.77.20.{n}"
            edited.append(",".join(fields))
        own = site.csv("own.csv", "\r\n".join(edited) + "\r\n")
        semicolons = site.csv("semicolons.csv",
                              f"MAC;IP\r\n{mac(1)};10.77.20.1\r\n{mac(2)};10.77.20.2\r\n")
        trailing = site.csv("trailing.csv",
                            f"mac,ip,\n{mac(1)},10.77.20.1,\n{mac(2)},10.77.20.2,\n,,\n")
        run = site.run([f"configure --from {f} --dry-run" for f in (own, semicolons, trailing)])
        out, err = parts(run.out), parts(run.err)
        self.assertEqual([rc for _, rc in out], [0, 0, 0], run)
        for text, _ in out:
            self.assertIn("10.77.0.101 -> 10.77.20.1", text, run)
            self.assertIn("10.77.0.102 -> 10.77.20.2", text, run)
        self.assertIn("ignored: name, typeName, typeCode, firmware, localAddress, interface",
                      err[0][0], run)
        self.assertNotIn("ignored", err[1][0] + err[2][0], run)
        self.assertEqual(run.requests(command=WRITE), [])


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""marivolen-cli replace: a device that broke, its replacement plugged in at the factory address;
the new one gets the old one's settings, confirmed by a rescan and recorded in the site, and
every refusal sends nothing, checked from the simulated devices' side."""

import json
import os
import tempfile
import unittest

from netharness import CLI, main, testnet

WRITE = 2
ROUTER = "0x11000400"
OLD = "00:50:C2:70:00:42"
NEW = "00:50:C2:70:00:43"
GATEWAY_DEVICE = "00:50:C2:70:00:21"
OLD_IP = "10.77.30.42"
# The test network holds device addresses in 10.77.0.0/16 only: its factory address stands in
# for a real one such as 192.168.0.100, which it is reached like (by MAC, from another network).
FACTORY = "10.77.0.100"
LAST_SEEN = "2026-12-14T08:00:00.000Z"


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def remembered(ip=OLD_IP, type_code=ROUTER, type_name="Edge Router R4", note="rack 2"):
    return {"name": "backup router", "typeName": type_name, "typeCode": type_code,
            "ip": ip, "mask": "255.255.0.0", "gateway": "10.77.0.1", "dns1": "10.77.0.53",
            "dns2": "10.77.0.54", "httpPort": 8080, "https": True, "dhcp": False,
            "lastSeen": LAST_SEEN, "note": note}


class Work:
    """A folder with the devices' file and the sites of one test."""

    def __init__(self, behaviour=None):
        self.dir = tempfile.TemporaryDirectory(prefix="mvreplace-")
        # The new router as unpacked: its factory address and network, DHCP on.
        new = {"ip": FACTORY, "mac": NEW, "typeCode": ROUTER,
               "settings": {"name": "spare router", "typeName": "Edge Router R4", "ip": FACTORY,
                            "mask": "255.255.255.0", "gateway": "10.77.0.1", "port": 80,
                            "flags": "0x10"}}
        if behaviour:
            new["behaviour"] = behaviour
        gateway = {"ip": "10.77.30.21", "mac": GATEWAY_DEVICE, "typeCode": "0x04030200",
                   "settings": {"name": "site gateway"}}
        self.devices = self.path("devices.json")
        with open(self.devices, "w", encoding="utf-8") as f:
            json.dump({"devices": [new, gateway], "spareAddresses": [OLD_IP]}, f)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def site(self, name, entries):
        path = self.path(name)
        with open(path, "w", encoding="utf-8") as f:
            json.dump({"format": "marivolen-site", "version": 2, "devices": entries}, f)
        return path

    def run(self, lines):
        """Each line a marivolen-cli command line, followed by its "rc=N" on stdout."""
        script = "\n".join(f'"{CLI}" {line} --send-wait 100; echo "rc=$?"' for line in lines)
        return testnet(self.devices, ["sh", "-c", script], timeout=150)

    def close(self):
        self.dir.cleanup()


class Replace(unittest.TestCase):
    def setUp(self):
        self.work = Work()
        self.addCleanup(self.work.close)

    def test_new_device_takes_the_old_settings_confirmed_and_recorded(self):
        site = self.work.site("site.json", {OLD: remembered()})
        run = self.work.run([f"replace {OLD} {NEW} --site {site} --yes --json"])
        self.assertEqual(run.out.splitlines()[-1], "rc=0", run)
        result = json.loads(run.out[:run.out.rindex("rc=")])
        self.assertEqual(result["outcome"], "Replaced", run)
        self.assertEqual(result["ip"], OLD_IP)
        self.assertTrue(result["siteWritten"])

        # Sent by MAC, once, with every setting the site remembers of the old router.
        writes = run.requests(command=WRITE)
        self.assertEqual(len(writes), 1, run)
        self.assertEqual(writes[0]["destination"], "00010050c2700043")
        stored = run.settings_writes(FACTORY) or run.settings_writes(OLD_IP)
        self.assertEqual(len(stored), 1, run.log)
        self.assertEqual({k: stored[0][k] for k in ("ip", "mask", "gateway", "dns1", "dns2",
                                                    "port", "flags")},
                         {"ip": OLD_IP, "mask": "255.255.0.0", "gateway": "10.77.0.1",
                          "dns1": "10.77.0.53", "dns2": "10.77.0.54", "port": 8080,
                          "flags": 0x80})

        with open(site, encoding="utf-8") as f:
            devices = json.load(f)["devices"]
        self.assertEqual(devices[OLD]["replacedBy"], NEW)
        self.assertIn("replacedOn", devices[OLD])
        self.assertEqual(devices[NEW]["ip"], OLD_IP)
        self.assertEqual(devices[NEW]["mask"], "255.255.0.0")
        self.assertTrue(devices[NEW]["note"].startswith("rack 2\nreplaced 00:50:C2:70:00:42 on "),
                        devices[NEW])

    def test_a_device_that_keeps_its_settings_is_not_confirmed(self):
        self.work = Work(behaviour={"ignoreSettings": True})
        self.addCleanup(self.work.close)
        site = self.work.site("site.json", {OLD: remembered()})
        before = read(site)
        run = self.work.run([f"replace {OLD} {NEW} --site {site} --yes --wait 1"])
        self.assertEqual(run.out.splitlines()[-1], "rc=3", run)
        self.assertEqual(len(run.requests(command=WRITE)), 1, run)
        self.assertIn("marivolen-cli: Not confirmed: it answers from 10.77.0.100, subnet mask "
                      "255.255.255.0 (not 255.255.0.0)", run.err)
        self.assertEqual(read(site), before)

    def test_each_refusal_sends_nothing(self):
        w = self.work
        main_site = w.site("site.json", {OLD: remembered()})
        alive = w.site("alive.json", {GATEWAY_DEVICE: remembered(ip="10.77.30.21")})
        types = w.site("types.json", {"00:50:C2:70:00:46": remembered(type_code="0x04030200",
                                                                      type_name="Site Gateway")})
        held = w.site("held.json", {"00:50:C2:70:00:45": remembered(ip="10.77.30.21")})
        before = read(main_site)
        run = w.run([f"replace {GATEWAY_DEVICE} {NEW} --site {alive} --yes",
                     f"replace 00:50:C2:70:00:46 {NEW} --site {types} --yes",
                     f"replace 00:50:C2:70:00:45 {NEW} --site {held} --yes",
                     f"replace {OLD} 00:50:C2:70:00:99 --site {main_site} --yes",
                     f"replace 00:50:C2:70:00:77 {NEW} --site {main_site} --yes",
                     f"replace {OLD} {OLD} --site {main_site} --yes",
                     # No terminal to ask on and no --yes: refused, never waited for.
                     f"replace {OLD} {NEW} --site {main_site}",
                     f"replace {OLD} {NEW} --site {main_site} --dry-run"])
        codes = [line for line in run.out.splitlines() if line.startswith("rc=")]
        self.assertEqual(codes, ["rc=2"] * 7 + ["rc=0"], run)
        refusals = [line for line in run.err.splitlines() if line.startswith("marivolen-cli: ")]
        self.assertEqual(refusals, [
            "marivolen-cli: nothing sent: 00:50:C2:70:00:21 still answers at 10.77.30.21: two "
            "devices would share one identity",
            "marivolen-cli: nothing sent: the types differ: 00:50:C2:70:00:43 is of type "
            "Edge Router R4 (0x11000400), 00:50:C2:70:00:46 was of type Site Gateway "
            "(0x04030200)",
            "marivolen-cli: nothing sent: 10.77.30.21 is held by 00:50:C2:70:00:21, which "
            "answers from it",
            "marivolen-cli: nothing sent: 00:50:C2:70:00:99 does not answer the scan",
            "marivolen-cli: nothing sent: 00:50:C2:70:00:77 is not remembered in the site",
            "marivolen-cli: nothing sent: the old and the new MAC address are the same, "
            "00:50:C2:70:00:42",
            "marivolen-cli: nothing sent: replace asks before it sends; run on a terminal or "
            "pass --yes"], run)
        # The dry run shows the plan beside the device's settings now.
        self.assertIn(f"IP address    {FACTORY}", run.out)
        self.assertIn("255.255.255.0  255.255.0.0", run.out)
        self.assertEqual(run.requests(command=WRITE), [], run)
        self.assertEqual(read(main_site), before)

    def test_a_site_opened_from_its_backup_says_so_before_it_is_written_over(self):
        # The site cut by a crash mid-rewrite, its previous copy beside it: the replacement
        # works from that copy, and the user hears it before the damaged file is replaced.
        site = self.work.site("site.json", {OLD: remembered()})
        whole = read(site)
        with open(site + ".bak", "w", encoding="utf-8") as f:
            f.write(whole)
        with open(site, "w", encoding="utf-8") as f:
            f.write(whole[:len(whole) // 2])
        run = self.work.run([f"replace {OLD} {NEW} --site {site} --yes"])
        self.assertEqual(run.out.splitlines()[-1], "rc=0", run)
        self.assertIn(f'marivolen-cli: The site "{site}" is damaged (', run.err)
        self.assertIn(f'Its previous copy "{site}.bak"', run.err)
        with open(site, encoding="utf-8") as f:
            self.assertEqual(json.load(f)["devices"][OLD]["replacedBy"], NEW)


if __name__ == "__main__":
    main()

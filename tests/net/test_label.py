#!/usr/bin/env python3
"""marivolen-cli label: the label read back from its PDF with zbarimg, the MAC log beside it,
and the exit status of each outcome."""

import os
import shutil
import subprocess
import tempfile
import unittest

from netharness import CLI, cli, main, testnet

DEVICE = "10.77.4.1"
MAC = "00-50-C2-4A-BC-01"
UNKNOWN = "10.77.4.2"
ABSENT = "10.77.4.9"
SCAN = 1


def barcodes(pdf, dpi=600):
    """What zbarimg reads on the PDF's first page rendered at dpi."""
    with tempfile.TemporaryDirectory() as d:
        prefix = os.path.join(d, "page")
        subprocess.run(["pdftoppm", "-r", str(dpi), "-f", "1", "-l", "1", "-png", "-singlefile",
                        "-W", str(5 * dpi), "-H", str(2 * dpi), pdf, prefix], check=True)
        out = subprocess.run(["zbarimg", "--quiet", prefix + ".png"], capture_output=True,
                             text=True)
        return out.stdout.split()


@unittest.skipUnless(shutil.which("zbarimg") and shutil.which("pdftoppm"),
                     "zbar-tools and poppler-utils are installed by scripts/setup.sh")
class Label(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="mvlabel-")
        self.pdf = os.path.join(self.dir.name, "label.pdf")
        self.log = os.path.join(self.dir.name, "macs.txt")

    def tearDown(self):
        self.dir.cleanup()

    def label(self, ip, *extra):
        return cli("label.json", "label", ip, "--pdf", self.pdf, "--log", self.log, *extra)

    def label_without_display(self, ip):
        """The label where the environment names the X11 platform and there is no display."""
        return testnet("label.json", ["env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                      "QT_QPA_PLATFORM=xcb", CLI, "label", ip, "--pdf", self.pdf,
                                      "--log", self.log, "--send-wait", "100"])

    def log_lines(self):
        with open(self.log, "rb") as f:
            return f.read().split(b"\r\n")

    def test_label_scans_and_is_logged_once(self):
        run = self.label_without_display(DEVICE)
        self.assertEqual(run.rc, 0, run)
        # A label printer, an office printer, and the PDF's own resolution.
        for dpi in (203, 300, 600):
            self.assertEqual(barcodes(self.pdf, dpi), ["CODE-128:" + MAC], f"{dpi} dpi")
        lines = self.log_lines()
        self.assertEqual(len(lines), 4, lines)  # header, hyphens, the device, the last CR LF
        self.assertTrue(lines[2].startswith(MAC.encode() + b" | "))
        self.assertIn(b"| Gateway G4 ", lines[2])
        self.assertTrue(lines[2].endswith(b"| v3.1.4    "))
        # The scan stops once the device has answered: one request, not five.
        self.assertEqual(len(run.requests(command=SCAN)), 1, run.log)

        with open(self.log, "rb") as f:
            before = f.read()
        os.remove(self.pdf)
        again = self.label(DEVICE)
        self.assertEqual(again.rc, 4, again)
        self.assertIn("MAC Address already in use!", again.err)
        self.assertEqual(barcodes(self.pdf), ["CODE-128:" + MAC])
        with open(self.log, "rb") as f:
            self.assertEqual(f.read(), before)

    def test_unknown_type_and_absent_device_print_nothing(self):
        for ip, says in ((UNKNOWN, "of a type"), (ABSENT, "no device found")):
            with self.subTest(ip=ip):
                run = self.label(ip)
                self.assertEqual(run.rc, 3, run)
                self.assertIn(says, run.err)
                self.assertFalse(os.path.exists(self.pdf))
                self.assertFalse(os.path.exists(self.log))

    def test_log_that_cannot_be_written_keeps_the_label(self):
        os.mkdir(self.log)
        run = self.label(DEVICE)
        self.assertEqual(run.rc, 5, run)
        self.assertIn(f'The MAC log "{self.log}" cannot be written: ', run.err)
        self.assertEqual(barcodes(self.pdf), ["CODE-128:" + MAC])

    def test_log_saved_as_utf16_is_refused_and_left_as_it_was(self):
        before = "Adresse MAC\r\n".encode("utf-16")  # with its byte-order mark
        with open(self.log, "wb") as f:
            f.write(before)
        run = self.label(DEVICE)
        self.assertEqual(run.rc, 5, run)
        self.assertIn("UTF-16", run.err)
        with open(self.log, "rb") as f:
            self.assertEqual(f.read(), before)

    def test_pdf_that_cannot_be_written_logs_nothing(self):
        self.pdf = os.path.join(self.dir.name, "no", "such", "label.pdf")
        run = self.label(DEVICE)
        self.assertEqual(run.rc, 5, run)
        self.assertIn("cannot be written", run.err)
        self.assertFalse(os.path.exists(self.log))


if __name__ == "__main__":
    main()

"""The translation check and the filler against small .ts files made for each case."""

import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "..", "tools")

HEAD = '<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n<TS version="2.1" language="{}">\n'


def ts(language, *messages):
    numerus = ' numerus="yes"'
    body = "".join(f"    <message{numerus if n else ''}>\n"
                   f"        <source>{s}</source>\n        {t}\n    </message>\n"
                   for s, t, n in messages)
    return HEAD.format(language) + f"<context>\n    <name>TFormMain</name>\n{body}</context>\n</TS>\n"


def tr(text, kind=""):
    attr = f' type="{kind}"' if kind else ""
    return f"<translation{attr}>{text}</translation>"


class Check(unittest.TestCase):
    def run_check(self, content, allowed=None, name="marivolen_de.ts"):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, name)
            with open(path, "w", encoding="utf-8") as f:
                f.write(content)
            args = [sys.executable, os.path.join(TOOLS, "check-translations.py")]
            if allowed is not None:
                allow = os.path.join(folder, "allow.txt")
                with open(allow, "w", encoding="utf-8") as f:
                    f.write(allowed)
                args += ["--allow-unfinished", allow]
            run = subprocess.run(args + [path], capture_output=True, text=True)
            return run.returncode, run.stdout

    def test_faults_found(self):
        cases = {
            "unfinished": (("Scan", tr("", "unfinished"), False), "unfinished"),
            "vanished": (("Old", tr("Alt", "vanished"), False), "left over"),
            "obsolete": (("Old", tr("Alt", "obsolete"), False), "left over"),
            "marker_lost": (("Replace %1", tr("Ersetzen"), False), "markers"),
            "marker_changed": (("Watch %1: %2", tr("Überwachung %1: %1"), False), "markers"),
            "plural_marker_lost": (("Ready: %n devices.", tr(
                "<numerusform>Bereit: ein Gerät.</numerusform>"
                "<numerusform>Bereit: %n Geräte.</numerusform>"), True), "markers"),
            "mnemonic_lost": (("&amp;File", tr("Datei"), False), "mnemonic"),
            "empty": (("Scan", tr(""), False), "empty"),
        }
        for name, (message, said) in cases.items():
            with self.subTest(name):
                code, out = self.run_check(ts("de", message))
                self.assertEqual(code, 1, out)
                self.assertIn(said, out)

    def test_good_file_passes(self):
        code, out = self.run_check(ts(
            "de",
            ("&amp;File", tr("&amp;Datei"), False),
            ("%1 of %2", tr("%2: %1"), False),
            ("Save &amp;&amp; close", tr("Speichern und schließen"), False),
            ("Ready: %n devices.", tr("<numerusform>Bereit: %n Gerät.</numerusform>"
                                      "<numerusform>Bereit: %n Geräte.</numerusform>"), True)))
        self.assertEqual(code, 0, out)

    def test_allow_list_only_for_unfinished_of_listed_language(self):
        unfinished = ("Scan", tr("", "unfinished"), False)
        self.assertEqual(self.run_check(ts("fr", unfinished), "fr\n", "marivolen_fr.ts")[0], 0)
        self.assertEqual(self.run_check(ts("de", unfinished), "fr\n")[0], 1)
        vanished = ("Old", tr("Vieux", "vanished"), False)
        self.assertEqual(self.run_check(ts("fr", vanished), "fr\n", "marivolen_fr.ts")[0], 1)


class Fill(unittest.TestCase):
    def test_fills_listed_entries_and_lists_the_rest(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "marivolen_de.ts")
            with open(path, "w", encoding="utf-8") as f:
                f.write(ts("de",
                           ("&amp;File", tr("", "unfinished"), False),
                           ("Tab\there", tr("", "unfinished"), False),
                           ("Ready: %n devices.", tr(
                               "<numerusform></numerusform><numerusform></numerusform>",
                               "unfinished"), True),
                           ("Scan", tr("", "unfinished"), False),
                           ("Home", tr("Startseite"), False)))
            table = os.path.join(folder, "de.tsv")
            with open(table, "w", encoding="utf-8") as f:
                f.write("&File\t&Datei\nTab\\there\tTab\\thier\n"
                        "Ready: %n devices.\tBereit: %n Gerät.||Bereit: %n Geräte.\n"
                        "Home\tHeim\n")
            run = subprocess.run([sys.executable, os.path.join(TOOLS, "fill-translations.py"),
                                  path, table], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertIn("3 filled, 1 still unfinished", run.stdout)
            self.assertIn("'Scan'", run.stdout)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            self.assertIn("<translation>&amp;Datei</translation>", text)
            self.assertIn("<translation>Tab\thier</translation>", text)
            self.assertIn("<numerusform>Bereit: %n Geräte.</numerusform>", text)
            # A finished entry keeps its translation.
            self.assertIn("<translation>Startseite</translation>", text)
            code = subprocess.run([sys.executable, os.path.join(TOOLS, "check-translations.py"),
                                   path], capture_output=True, text=True)
            self.assertIn("'Scan': unfinished", code.stdout)


if __name__ == "__main__":
    unittest.main()

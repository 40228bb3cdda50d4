#!/usr/bin/env python3
"""Fails when a text of the window is missing from a translation: lupdate is run over the
sources into copies of the .ts files, and the copies must pass the translation check. A text
added or changed without `ninja update_translations` and a translation shows up here as
unfinished, where the .ts files themselves would still look complete.

  translations_current.py LUPDATE GENERATOR PROJECT_CMAKE CHECK_SCRIPT TS...
"""
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    lupdate, generator, project, check, *ts_files = sys.argv[1:]
    with tempfile.TemporaryDirectory() as folder:
        project_json = os.path.join(folder, "project.json")
        subprocess.run(["cmake", f"-DIN_FILE={project}", f"-DOUT_FILE={project_json}",
                        "-P", generator], check=True, stdout=subprocess.DEVNULL)
        copies = []
        for ts in ts_files:
            copy = os.path.join(folder, os.path.basename(ts))
            shutil.copyfile(ts, copy)
            copies.append(copy)
        subprocess.run([lupdate, "-project", project_json, "-ts", *copies, "-no-obsolete",
                        "-locations", "none", "-silent"], check=True,
                       stderr=subprocess.DEVNULL)
        result = subprocess.run([sys.executable, check, *copies])
        if result.returncode != 0:
            print("the sources hold texts the translations lack: run `ninja update_translations`"
                  " and translate them")
        return result.returncode


if __name__ == "__main__":
    sys.exit(main())

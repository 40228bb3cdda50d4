"""The window as a screen reader reads it over the accessibility bus.

Run by run.sh inside a private session bus and the test network: starts a virtual display, the
accessibility bus and the window on it, presses Scan through the bus and checks that the tool
bar's buttons carry their names and that the grid's first row reads as one of the devices of
the test network, each cell under its column's title.

    atspi_window.py PROGRAM DEVICES.json
"""

import json
import os
import signal
import subprocess
import sys
import time

import pyatspi

# The upper bound of every wait on the bus: only reached when what is awaited never comes.
GIVE_UP_AFTER = 90.0
POLL_EVERY = 0.2

TOOL_BUTTONS = ["Scan", "Configure", "Home", "Administration", "Update", "Print MAC Address",
                "Start Dropbear"]
COLUMNS = ["Name", "Type", "IP Address", "MAC Address"]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, probe, process=None):
    """Polls probe until it returns something; fails naming `what` once the bound is reached,
    or at once when `process` has ended."""
    deadline = time.monotonic() + GIVE_UP_AFTER
    while True:
        if process is not None and process.poll() is not None:
            fail("the window ended with status %d before %s" % (process.returncode, what))
        try:
            found = probe()
        except Exception:  # an object may vanish between two calls while the window changes
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            fail("never appeared on the bus: " + what)
        time.sleep(POLL_EVERY)


def start_display(processes):
    """Xvfb on the first free display, which it writes on a pipe once it accepts clients."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                             "-screen", "0", "1280x1024x24"],
                            pass_fds=[write_end], stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    processes.append(xvfb)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            fail("Xvfb did not start")
        number += chunk
    os.close(read_end)
    return ":" + number.decode().strip()


def a11y_bus_started():
    reply = subprocess.run(["dbus-send", "--session", "--print-reply",
                            "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
                           stdin=subprocess.DEVNULL, capture_output=True, text=True, check=True)
    return "boolean true" in reply.stdout


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def find_app(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def tool_buttons(app):
    """The names of the buttons on screen, once the tool bar's are all there."""
    app.clearCache()
    names = [node.name for node in walk(app)
             if node.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON)
             and node.getState().contains(pyatspi.STATE_SHOWING)]
    return names if all(name in names for name in TOOL_BUTTONS) else None


def grid(app):
    app.clearCache()
    for node in walk(app):
        if node.getRole() == pyatspi.ROLE_TABLE and node.name == "Devices":
            return node
    return None


def first_row(table):
    """The texts of the first row's cells and of their column titles, once a device is listed."""
    table.clearCache()
    cells = table.queryTable()
    texts = [cells.getAccessibleAt(0, column).name for column in range(len(COLUMNS))]
    if not texts[0]:
        return None
    titles = [cells.getColumnHeader(column).name for column in range(len(COLUMNS))]
    return texts, titles


def main():
    program, devices_file = sys.argv[1], sys.argv[2]
    with open(devices_file, encoding="utf-8") as f:
        devices = json.load(f)["devices"]

    processes = []
    try:
        display = start_display(processes)
        # The bus of the accessibility tools, on the private session bus of this run.
        processes.append(subprocess.Popen(["/usr/libexec/at-spi-bus-launcher",
                                           "--launch-immediately"],
                                          stdin=subprocess.DEVNULL))
        # Asked before it owns its name, the session bus would start a second one.
        wait_for("the accessibility bus", a11y_bus_started)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        window = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL)
        processes.append(window)

        name = os.path.basename(program)
        app = wait_for("the application " + name, lambda: find_app(name), window)
        names = wait_for("the tool bar's buttons " + ", ".join(TOOL_BUTTONS),
                         lambda: tool_buttons(app), window)
        print("buttons:", names)
        if not all(names):
            fail("a button on screen has no name: %r" % names)

        table = wait_for("the device grid", lambda: grid(app), window)
        for node in walk(app):
            if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == "Scan":
                node.queryAction().doAction(0)
                break
        texts, titles = wait_for("a device in the grid's first row", lambda: first_row(table),
                                 window)
        print("first row:", texts, "under", titles)

        if titles != COLUMNS:
            fail("column titles %r, not %r" % (titles, COLUMNS))
        listed = {(d["settings"]["name"], d["settings"]["typeName"], d["ip"],
                   d["mac"].replace(":", ".")) for d in devices}
        if tuple(texts) not in listed:
            fail("the first row %r is none of the devices %r" % (texts, sorted(listed)))
        if window.poll() is not None:
            fail("the window ended with status %d" % window.returncode)
    finally:
        for process in reversed(processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=30)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
    print("ok")


if __name__ == "__main__":
    main()

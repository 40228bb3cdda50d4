#!/usr/bin/env bash
# Runs atspi_window.py on a private session bus, with its own runtime folder and home so that
# neither the user's accessibility bus nor the user's settings are touched.
#
#   run.sh PROGRAM DEVICES.json
#
# Exit status 77 (skipped) when a piece of the accessibility stack is not installed; reads
# nothing from stdin.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

for tool in Xvfb dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed" >&2; exit 77; }
done
# The Debian package's module, whichever Python is first on the path.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: no python3-pyatspi" >&2; exit 77; }

runtime=$(mktemp -d "${TMPDIR:-/tmp}/marivolen-atspi.XXXXXX")
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime HOME=$runtime XDG_CONFIG_HOME=$runtime/config
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
dbus-run-session -- /usr/bin/python3 "$here/atspi_window.py" "$@" </dev/null

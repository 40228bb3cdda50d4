#!/usr/bin/env bash
# Installs what is missing, builds, and runs Marivolen against simulated devices in a private
# test network (no packet reaches a real network). Run as root: the test network is made of
# network namespaces.
#
#   scripts/run.sh            with a display: the window (press F5 to scan)
#                             without one: a command-line scan, printed as a table
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/setup.sh"
build=$("$root/scripts/build.sh" normal)
export MARIVOLEN_BUILD_DIR=$build

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "Starting the window in the test network with the demo devices; press F5 to scan."
  exec "$root/scripts/testnet.sh" --devices "$root/scripts/demo-devices.json" \
    --devsim "$build/src/devsim/marivolen-devsim" -- "$build/src/app/marivolen"
fi

echo "No display: scanning the demo devices from the command line (takes five seconds)."
"$root/scripts/demo-scan.sh"
cat <<EOT

To see the window, run this command from a desktop session, or on a virtual display:
  xvfb-run -a $root/scripts/run.sh
The programs are in $build/src (marivolen, marivolen-cli, marivolen-devsim).
EOT

#!/usr/bin/env bash
# Installs what is missing, builds, and runs Marivolen against simulated devices in a private
# test network (no packet reaches a real network). Run as root: the test network is made of
# network namespaces.
#
#   scripts/run.sh            with a display: the window (press F5 to scan)
#                             without one: a command-line scan, printed as a table
#   scripts/run.sh ARGS...    marivolen-cli ARGS in the demo network, for example
#                             scripts/run.sh upgrade 10.77.10.11 /path/to/dev.bin
#                             scripts/run.sh upgrade build/demo-firmware.image.bin --all
#   scripts/run.sh --visit SITE
#                             a visit recorded in the site file SITE: a scan, an upgrade of
#                             every device and a bulk set-up (scripts/demo-visit.sh), in one
#                             run of the demo network; then `marivolen-cli report --site SITE`
#   scripts/run.sh --second-visit [ARGS...]
#                             the same with the demo site as a second visit finds it
#                             (scripts/demo-devices-second-visit.json): one device moved,
#                             one has new firmware, one is gone, one is plugged in late
#
# The window and marivolen-cli ARGS run beside a TFTP and an FTP server on every demo device,
# so an upgrade can be tried without hardware; what the devices received is listed at the end
# and then removed with the servers' temporary folder. The demo devices restart after an
# upgrade, each in its own way (see the comment of demo-devices.json); build/demo-firmware.image.bin
# is a file that every TFTP and FTP firmware type of them takes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

devices=$root/scripts/demo-devices.json
if [[ "${1:-}" == --second-visit ]]; then
  devices=$root/scripts/demo-devices-second-visit.json
  shift
fi
export MARIVOLEN_DEMO_DEVICES=$devices

"$root/scripts/setup.sh"
build=$("$root/scripts/build.sh" normal)
export MARIVOLEN_BUILD_DIR=$build

# A stand-in firmware image to upgrade the demo devices with: the simulated devices do not look
# inside it. Made once, beside the programs.
demo_firmware=$build/demo-firmware.image.bin
if [[ ! -s "$demo_firmware" ]]; then
  head -c $((1 << 20)) /dev/urandom >"$demo_firmware.part" && mv "$demo_firmware.part" "$demo_firmware"
fi

# Runs a program of the build in the demo network, with file servers on the devices.
run_in_demo_network() {
  local uploads status=0
  uploads=$(mktemp -d "${TMPDIR:-/tmp}/marivolen-demo.XXXXXX")
  mkdir "$uploads/tftp" "$uploads/ftp"
  "$root/scripts/testnet.sh" --devices "$devices" \
    --devsim "$build/src/devsim/marivolen-devsim" \
    --tftp-root "$uploads/tftp" --ftp-root "$uploads/ftp" -- "$@" || status=$?
  # The servers make an empty folder per device: list only the files that arrived.
  if [[ -n "$(find "$uploads" -type f -print -quit)" ]]; then
    echo "Received by the demo devices (TFTP firmware is stored as firmware.bin):"
    (cd "$uploads" && find . -type f -printf '  %P  %s bytes\n' | sort)
  fi
  rm -rf "$uploads"
  return "$status"
}

if [[ "${1:-}" == --visit ]]; then
  [[ -n "${2:-}" ]] || { echo "run.sh: --visit needs the site file to record the visit in" >&2; exit 2; }
  run_in_demo_network "$root/scripts/demo-visit.sh" "$(realpath -m "$2")"
  exit
fi

if (($#)); then
  run_in_demo_network "$build/src/cli/marivolen-cli" "$@"
  exit
fi

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "Starting the window in the test network with the demo devices; press F5 to scan."
  echo "To upgrade them all: Ctrl+A, F9 and the file $demo_firmware."
  run_in_demo_network "$build/src/app/marivolen"
  exit
fi

echo "No display: scanning the demo devices from the command line (takes five seconds)."
"$root/scripts/demo-scan.sh"
cat <<EOT

To see the window, run this command from a desktop session, or on a virtual display:
  xvfb-run -a $root/scripts/run.sh
To try an upgrade, give marivolen-cli's arguments to this script (demo devices in
$root/scripts/demo-devices.json), for example:
  $root/scripts/run.sh upgrade 10.77.10.11 /path/to/dev.bin
or, to upgrade every demo device and see each outcome:
  $root/scripts/run.sh upgrade $demo_firmware --all --wait-restart 60
The programs are in $build/src (marivolen, marivolen-cli, marivolen-devsim).
EOT

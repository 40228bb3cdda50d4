#!/usr/bin/env bash
# Tries the tool without hardware: marivolen-cli scans the demo devices of demo-devices.json,
# played by marivolen-devsim in a private test network (see testnet.sh; needs root).
#
#   scripts/demo-scan.sh [--json]
#
# Takes the programs from MARIVOLEN_BUILD_DIR (default: build/ next to scripts/), the devices
# from MARIVOLEN_DEMO_DEVICES (default: demo-devices.json).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/programs.sh"
cli=$(marivolen_program marivolen-cli) || exit 2
devsim=$(marivolen_program marivolen-devsim) || exit 2
exec "$here/testnet.sh" --devices "${MARIVOLEN_DEMO_DEVICES:-$here/demo-devices.json}" --devsim "$devsim" -- "$cli" scan "$@"

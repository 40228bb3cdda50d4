#!/usr/bin/env bash
# Tries the tool without hardware: marivolen-cli scans the demo devices of demo-devices.json,
# played by marivolen-devsim in a private test network (see testnet.sh; needs root).
#
#   scripts/demo-scan.sh [--json]
#
# Takes the programs from MARIVOLEN_BUILD_DIR (default: build/ next to scripts/).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${MARIVOLEN_BUILD_DIR:-$here/../build}
cli=$build/src/cli/marivolen-cli
devsim=$build/src/devsim/marivolen-devsim

for program in "$cli" "$devsim"; do
    if [[ ! -x "$program" ]]; then
        echo "demo-scan.sh: $program not found; build first (scripts/build.sh)" >&2
        exit 2
    fi
done
exec "$here/testnet.sh" --devices "$here/demo-devices.json" --devsim "$devsim" -- "$cli" scan "$@"

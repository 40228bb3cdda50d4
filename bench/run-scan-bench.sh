#!/usr/bin/env bash
# Scans N simulated devices (default 2000) that all answer every request at once, and prints
# what the scan costs: see scanbench.cpp. Needs root (test network).
#
#   bench/run-scan-bench.sh [N] [--flood HOSTS | --forged-flood HOSTS] [--send-wait MS]
#
# --flood HOSTS adds that many other hosts that stream well-formed answers at the PC throughout
# the scan (60,000 a second in all, tests/net/flood.py): the waits must still end on time and
# memory stay bounded. --forged-flood HOSTS is the same stream with a new MAC in every datagram,
# so each host claims ever more devices at its address.
#
# Takes the programs from MARIVOLEN_BUILD_DIR (default: build/ next to bench/).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../scripts/programs.sh"
devsim=$(marivolen_program marivolen-devsim) || exit 2
scanbench=$(marivolen_program scanbench) || exit 2
count=${1:-2000}
shift $(($# ? 1 : 0))
flood_args=()
case "${1:-}" in
--flood | --forged-flood)
  forge=$([[ "$1" == --forged-flood ]] && echo " --forge-macs" || true)
  flood_args=(--device-side "exec python3 $here/../tests/net/flood.py --hosts ${2:?} --first 10.77.250.1$forge")
  shift 2
  ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Devices of every known type, 250 to a /24 from 10.77.8.0 on.
python3 - "$count" >"$work/devices.json" <<'PY'
import json, sys
types = ["0x08050200", "0x08050300", "0x04030200", "0x08030200", "0x10030300", 257, "0x11000400"]
n = int(sys.argv[1])
if not 0 < n <= 250 * 200:
    sys.exit("device count out of range")
devices = [{"ip": f"10.77.{8 + i // 250}.{1 + i % 250}",
            "mac": "02:42:%02X:%02X:%02X:%02X" % (0xBE, 0x4C, i >> 8 & 0xFF, i & 0xFF),
            "typeCode": types[i % len(types)],
            "settings": {"name": f"bench device {i + 1}", "typeName": "Bench",
                         "firmware": "1.0.0", "port": 80}}
           for i in range(n)]
json.dump({"devices": devices}, sys.stdout)
PY

echo "net.core.rmem_max = $(cat /proc/sys/net/core/rmem_max), rmem_default = $(cat /proc/sys/net/core/rmem_default)"
TESTNET_SHOW_DEVSIM=1 "$here/../scripts/testnet.sh" --devices "$work/devices.json" \
    --devsim "$devsim" --sim-log "$work/sim.jsonl" "${flood_args[@]}" -- \
    "$scanbench" --expect "$count" --sim-log "$work/sim.jsonl" "$@"

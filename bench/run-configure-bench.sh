#!/usr/bin/env bash
# Gives DEVICES simulated devices (default 20) that share one factory address each its own
# address with `marivolen-cli configure --from FILE.csv`, in the test network, at the real
# pacing of the locator commands, and prints the wall time and the outcomes. SILENT of them
# (default 0) never acknowledge a settings write, as devices unplugged since the scan. Needs
# root.
#
#   bench/run-configure-bench.sh [DEVICES [SILENT]]
#
# Takes the programs from MARIVOLEN_BUILD_DIR (default: build/ next to bench/).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../scripts/programs.sh"
readonly PCSIDE=$here/../tests/net/pcside.py

if [[ "${1:-}" == --inside ]]; then
    work=$2
    cli=$(marivolen_program marivolen-cli) || exit 2
    status=0
    /usr/bin/python3 "$PCSIDE" measure "$work/measure" -- \
        "$cli" configure --from "$work/plan.csv" --json >"$work/report.json" 2>"$work/stderr" ||
        status=$?
    read -r ms kib <"$work/measure"
    echo "configure ms=$ms peak-kib=$kib status=$status"
    exit 0
fi

count=${1:-20}
silent=${2:-0}
[[ "$count" =~ ^[0-9]+$ ]] && ((count >= 1 && count <= 250)) ||
    { echo "run-configure-bench.sh: DEVICES is a number from 1 to 250" >&2; exit 2; }
[[ "$silent" =~ ^[0-9]+$ ]] && ((silent <= count)) ||
    { echo "run-configure-bench.sh: SILENT is a number up to DEVICES" >&2; exit 2; }
devsim=$(marivolen_program marivolen-devsim) || exit 2
marivolen_program marivolen-cli >/dev/null || exit 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$count" "$silent" "$work" <<'PY'
import json, sys
count, silent, work = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
devices, rows = [], ["mac,ip,mask,gateway"]
for i in range(count):
    mac = f"02:42:C0:EE:00:{i + 1:02X}"
    entry = {"ip": "10.77.0.100", "mac": mac, "typeCode": "0x11000400",
             "settings": {"name": f"unit {i + 1}", "ip": "10.77.0.100", "mask": "255.255.0.0",
                          "gateway": "10.77.0.1", "port": 80, "flags": "0x00"}}
    # The silent ones come last: they answered the scan, then went away.
    if i >= count - silent:
        entry["behaviour"] = {"silent": {"2": True}}
    devices.append(entry)
    rows.append(f"{mac},10.77.30.{i + 1},255.255.0.0,10.77.0.1")
spare = [f"10.77.30.{i + 1}" for i in range(count)]
with open(f"{work}/devices.json", "w") as f:
    json.dump({"devices": devices, "spareAddresses": spare}, f)
with open(f"{work}/plan.csv", "w") as f:
    f.write("\n".join(rows) + "\n")
PY
"$here/../scripts/testnet.sh" --devices "$work/devices.json" --devsim "$devsim" -- \
    "$here/run-configure-bench.sh" --inside "$work" | tee "$work/figures"
/usr/bin/python3 - "$work" "$count" "$silent" <<'PY'
import collections, json, sys
work, count, silent = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
try:
    report = json.load(open(f"{work}/report.json"))
    outcomes = collections.Counter(d["outcome"] for d in report["devices"])
except (OSError, ValueError):
    outcomes = "no report: " + open(f"{work}/stderr").read().strip()
figures = dict(part.split("=") for part in open(f"{work}/figures").read().split()[1:])
print(f"configure --from, {count} devices ({silent} silent): "
      f"{int(figures['ms']) / 1000:.1f} s, peak {int(figures['peak-kib']) // 1024} MiB, "
      f"outcomes {dict(outcomes) if not isinstance(outcomes, str) else outcomes}")
PY

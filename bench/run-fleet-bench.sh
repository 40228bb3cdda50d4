#!/usr/bin/env bash
# Upgrades DEVICES simulated devices (default 20), each with its own TFTP server (tftpd-hpa) in
# the test network, with one 8 MiB file: marivolen-cli upgrade FILE --all --yes, first with
# --parallel 1, then with --parallel 4, each in a fresh test network, and prints both wall
# times, their ratio (goal: parallel 4 takes at most 0.4 of the sequential time) and the
# CLI's peak memory. Every device restarts 2 seconds after its upload request and comes back
# with another firmware text, so each run verifies every device. Beside them, in the same run,
# curl sends the same file to every device by TFTP, one after another and 4 at a time: the
# transfers alone, without the handshakes, the programming wait or the verification. A third
# run, --staged --parallel 4, upgrades and verifies one device first and then the others (all
# are of one type): its time against parallel 4 is the price of the first device's restart.
# Needs root.
#
#   bench/run-fleet-bench.sh [DEVICES]
#
# Takes the programs from MARIVOLEN_BUILD_DIR (default: build/ next to bench/).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../scripts/programs.sh"
readonly PCSIDE=$here/../tests/net/pcside.py
readonly RESTART_SECONDS=2
readonly WAIT_RESTART=60

# Milliseconds since the epoch.
now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

# Inside the PC namespace: one fleet run, then (in the second network) the curl uploads.
# Writes its figures as "<what> <fields>" lines on stdout.
if [[ "${1:-}" == --inside ]]; then
    work=$2 parallel=$3 label=$3 staged=()
    if [[ "${4:-}" == staged ]]; then
        label=staged staged=(--staged)
    fi
    cli=$(marivolen_program marivolen-cli) || exit 2
    status=0
    /usr/bin/python3 "$PCSIDE" measure "$work/measure-$label" -- \
        "$cli" upgrade "$work/fleet.bin" --all --yes --parallel "$parallel" "${staged[@]}" \
        --wait-restart "$WAIT_RESTART" --json \
        >"$work/report-$label.json" 2>"$work/stderr-$label" || status=$?
    read -r ms kib <"$work/measure-$label"
    echo "fleet-$label ms=$ms peak-kib=$kib status=$status"
    # What the devices hold before curl sends the same file again.
    intact=0
    for dir in "$work/tftp-$label"/*/; do
        cmp -s "$work/fleet.bin" "$dir/firmware.bin" && intact=$((intact + 1))
    done
    echo "arrived-$label intact=$intact"
    if ((parallel > 1)) && [[ -z "${4:-}" ]]; then
        curl_put() {
            curl -sS -o /dev/null -T "$1" --tftp-blksize 1500 "tftp://$2/%2F"
        }
        export -f curl_put
        start=$(now_ms)
        curl_status=0
        while read -r ip; do curl_put "$work/fleet.bin" "$ip" || curl_status=$?; done <"$work/addresses"
        echo "curl-1 ms=$(($(now_ms) - start)) status=$curl_status"
        start=$(now_ms)
        curl_status=0
        xargs -P 4 -I{} bash -c 'curl_put "$0" "$1"' "$work/fleet.bin" {} <"$work/addresses" ||
            curl_status=$?
        echo "curl-4 ms=$(($(now_ms) - start)) status=$curl_status"
    fi
    exit 0
fi

count=${1:-20}
[[ "$count" =~ ^[0-9]+$ ]] && ((count >= 1 && count <= 250)) ||
    { echo "run-fleet-bench.sh: DEVICES is a number from 1 to 250" >&2; exit 2; }
for tool in curl in.tftpd; do
    command -v $tool >/dev/null || { echo "run-fleet-bench.sh: $tool is missing; run scripts/setup.sh" >&2; exit 2; }
done
devsim=$(marivolen_program marivolen-devsim) || exit 2
marivolen_program marivolen-cli >/dev/null || exit 2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c $((8 << 20)) /dev/urandom >"$work/fleet.bin"

# TFTP devices that restart after their upload and come back with another firmware text.
/usr/bin/python3 - "$count" "$RESTART_SECONDS" "$work" <<'PY'
import json, os, sys
count, restart, work = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
devices = [{"ip": f"10.77.20.{i + 1}", "mac": f"02:42:F1:EE:00:{i + 1:02X}",
            "typeCode": "0x08050200",
            "settings": {"name": f"fleet device {i + 1}", "typeName": "RS-Link 200",
                         "firmware": "1.0.0"},
            "behaviour": {"restartSeconds": restart, "firmwareAfterUpgrade": "1.1.0"}}
           for i in range(count)]
with open(os.path.join(work, "devices.json"), "w") as f:
    json.dump({"devices": devices}, f)
with open(os.path.join(work, "addresses"), "w") as f:
    f.writelines(d["ip"] + "\n" for d in devices)
PY
export work

for label in 1 4 staged; do
    parallel=${label/staged/4}
    mkdir "$work/tftp-$label"
    "$here/../scripts/testnet.sh" --devices "$work/devices.json" --devsim "$devsim" \
        --tftp-root "$work/tftp-$label" \
        -- "${BASH_SOURCE[0]}" --inside "$work" "$parallel" "${label/[0-9]*/}" >>"$work/results"
done

/usr/bin/python3 - "$work" "$count" <<'PY'
import collections, json, os, sys
work, count = sys.argv[1], int(sys.argv[2])
runs = {}
for line in open(os.path.join(work, "results")):
    name, *fields = line.split()
    runs[name] = dict(f.split("=", 1) for f in fields if "=" in f)

def outcomes(parallel):
    """The states of the devices in the run's --json output, counted."""
    text = open(os.path.join(work, f"report-{parallel}.json")).read()
    try:
        documents = [json.loads(text)]
    except ValueError:
        documents = [json.loads(line) for line in text.splitlines() if line.strip()]
    rows = []
    for d in documents:
        if isinstance(d, dict) and "devices" in d:
            d = d["devices"]
        rows.extend(d if isinstance(d, list) else [d])
    return collections.Counter(r.get("state", "?") for r in rows if isinstance(r, dict))

print(f"Fleet upgrade of {count} simulated devices, 8 MiB each by TFTP (tftpd-hpa), "
      f"each device restarting for 2 s")
print(f"{'marivolen-cli upgrade --all':30}{'wall s':>9}{'peak MiB':>10}{'exit':>6}  outcomes")
seconds = {}
for parallel in (1, 4, "staged"):
    r = runs[f"fleet-{parallel}"]
    seconds[parallel] = int(r["ms"]) / 1000
    try:
        states = ", ".join(f"{k} {v}" for k, v in sorted(outcomes(parallel).items())) or "none"
    except (OSError, ValueError) as e:
        states = f"unreadable --json output ({e})"
    intact = runs[f"arrived-{parallel}"]["intact"]
    what = "  --staged --parallel 4" if parallel == "staged" else f"  --parallel {parallel}"
    print(f"{what:30}{seconds[parallel]:9.1f}"
          f"{int(r['peak-kib']) / 1024:10.1f}{r['status']:>6}  {states}; "
          f"{intact}/{count} files arrived intact")
    if r["status"] not in ("0", "1"):
        err = open(os.path.join(work, f"stderr-{parallel}")).read().strip().splitlines()
        print(f"{'':32}stderr: {err[0] if err else '(empty)'}")
ratio = seconds[4] / seconds[1]
valid = all(runs[f"fleet-{p}"]["status"] in ("0", "1") for p in (1, 4))
print(f"parallel 4 / parallel 1: {ratio:.2f} (goal: at most 0.40: "
      f"{'met' if ratio <= 0.4 else 'NOT met'})" +
      ("" if valid else "; a run did not get going, so the ratio means nothing"))
print(f"staged / parallel 4: {seconds['staged'] / seconds[4]:.2f} (the first device's upload and "
      f"restart alone, then the other {count - 1})")
for parallel in (1, 4):
    r = runs.get(f"curl-{parallel}")
    if r:
        failed = "" if r["status"] == "0" else f" (a curl failed: status {r['status']})"
        what = "one after another" if parallel == 1 else "4 at a time"
        print(f"curl, the {count} TFTP transfers alone, {what}: {int(r['ms']) / 1000:.1f} s{failed}")
PY

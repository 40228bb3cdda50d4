#!/usr/bin/env bash
# Uploads a 32 MiB file by TFTP and by FTP to the real servers of the test network, with our
# clients and with the curl tool over the same link in the same run, and prints the rates side
# by side (median of ROUNDS, default 3) and the peak memory of our uploads. Needs root.
#
#   bench/run-transfer-bench.sh [ROUNDS]
#
# Takes the programs from MARIVOLEN_BUILD_DIR (default: build/ next to bench/).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../scripts/programs.sh"
readonly DEVICE=10.77.3.1

# Inside the PC namespace: one line per upload, "<what> <seconds> [<ours' figures>]".
if [[ "${1:-}" == --inside ]]; then
    work=$2 rounds=$3
    bench=$(marivolen_program transferbench) || exit 2
    for _ in $(seq "$rounds"); do
        for size in 32 64; do
            file=$work/image-$size.bin
            echo "ours-tftp-$size $("$bench" tftp "$DEVICE" "$file")"
            echo "ours-ftp-$size $("$bench" ftp "$DEVICE" "$file")"
        done
        file=$work/image-32.bin
        echo "curl-tftp-32 seconds=$(curl -sS -o /dev/null -w '%{time_total}' -T "$file" \
            --tftp-blksize 1500 "tftp://$DEVICE/%2F")"
        # The login of the archive uploads, from a file: a password stays off command lines.
        echo "curl-ftp-32 seconds=$(curl -sS -o /dev/null -w '%{time_total}' -T "$file" \
            --ftp-port - --disable-eprt --netrc-file "$work/netrc" "ftp://$DEVICE/bench.bin")"
    done
    exit 0
fi

command -v curl >/dev/null || { echo "run-transfer-bench.sh: the curl tool is missing" >&2; exit 2; }
rounds=${1:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tftp" "$work/ftp"
head -c $((32 << 20)) /dev/urandom >"$work/image-32.bin"
head -c $((64 << 20)) /dev/urandom >"$work/image-64.bin"
printf 'machine %s login ftp password %s\n' "$DEVICE" \
    "$(/usr/bin/python3 -c 'import sys; sys.path.insert(0, sys.argv[1]); import ftpserver; print(ftpserver.LOGINS[1][1])' "$here/../tests/net/servers")" \
    >"$work/netrc"
echo "{\"devices\":[{\"ip\":\"$DEVICE\",\"mac\":\"02:42:00:00:03:01\",\"typeCode\":\"0x08050200\"}]}" \
    >"$work/devices.json"

"$here/../scripts/testnet.sh" --devices "$work/devices.json" \
    --devsim "$(marivolen_program marivolen-devsim)" --tftp-root "$work/tftp" --ftp-root "$work/ftp" \
    -- "${BASH_SOURCE[0]}" --inside "$work" "$rounds" >"$work/results"

cmp -s "$work/image-32.bin" "$work/tftp/$DEVICE/firmware.bin" &&
    cmp -s "$work/image-32.bin" "$work/ftp/$DEVICE/bench.bin" ||
    { echo "run-transfer-bench.sh: the last uploads did not arrive intact" >&2; exit 1; }

/usr/bin/python3 - "$work/results" "$rounds" "$(curl --version | head -n1 | cut -d' ' -f1-2)" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    name, *fields = line.split()
    runs.setdefault(name, []).append(dict(f.split("=") for f in fields))
def rate(name):
    return statistics.median(32 * 2**20 / float(r["seconds"]) / 1e6 for r in runs[name])
print(f"32 MiB upload to a simulated device, median of {sys.argv[2]} rounds ({sys.argv[3]})")
print(f"{'':22}{'ours MB/s':>12}{'curl MB/s':>12}{'ours/curl':>12}")
for proto, label in (("tftp", "TFTP, blksize 1500"), ("ftp", "FTP, active, binary")):
    ours, curl = rate(f"ours-{proto}-32"), rate(f"curl-{proto}-32")
    print(f"{label:22}{ours:12.1f}{curl:12.1f}{ours / curl:12.2f}")
print("peak memory of our upload process (max over rounds, KiB):")
for proto in ("tftp", "ftp"):
    for size in (32, 64):
        rs = runs[f"ours-{proto}-{size}"]
        before = max(int(r["rss-before-kib"]) for r in rs)
        peak = max(int(r["peak-rss-kib"]) for r in rs)
        print(f"  {proto.upper():5}{size:3} MiB file: resident before {before}, peak {peak}, "
              f"added {peak - before}")
PY

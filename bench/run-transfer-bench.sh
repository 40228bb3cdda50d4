#!/usr/bin/env bash
# Uploads a 32 MiB file by TFTP and by FTP to the real servers of the test network, with our
# clients and with the curl tool (and, for TFTP, tftp-hpa's tftp client) over the same link in
# the same run, and prints the rates side by side (median of ROUNDS, default 3) and the peak
# memory of our uploads. Then the same TFTP upload over a lossy wire: 1 datagram in 200 lost
# on arrival, both ways; each tool gets LOSSY_LIMIT seconds (default 120). Needs root.
#
#   bench/run-transfer-bench.sh [ROUNDS]
#
# Takes the programs from MARIVOLEN_BUILD_DIR (default: build/ next to bench/).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../scripts/programs.sh"
readonly DEVICE=10.77.3.1

# Seconds a command took, or "failed:STATUS:SECONDS" (stderr is kept in $work/last-error).
timed() {
    local start end status=0 ms seconds
    start=$(date +%s%N)
    "$@" >/dev/null 2>"$work/last-error" || status=$?
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    seconds=$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))
    if ((status == 0)); then
        echo "seconds=$seconds"
    else
        echo "failed=$status seconds=$seconds error=$(head -c 200 "$work/last-error" | tr -c '[:alnum:].:/-' _)"
    fi
}

# tftp-hpa's client knows no options: it sends 512-byte blocks. It reports a failure on its
# output and still exits 0.
hpa_put() {
    local out
    out=$(cd "$(dirname "$1")" && tftp -m octet "$DEVICE" -c put "$(basename "$1")" / 2>&1)
    echo "$out" >&2
    ! grep -qiE 'error|timed out' <<<"$out"
}
export -f hpa_put
export DEVICE

# Inside the PC namespace: one line per upload, "<what> <fields>".
if [[ "${1:-}" == --inside ]]; then
    work=$2 rounds=$3 mode=$4
    bench=$(marivolen_program transferbench) || exit 2
    file=$work/image-32.bin
    if [[ $mode == lossy ]]; then
        limit=${LOSSY_LIMIT:-120}
        echo "ours-lossy $(timed timeout "$limit" "$bench" tftp "$DEVICE" "$file")"
        echo "curl-lossy $(timed curl -sS -o /dev/null -m "$limit" -T "$file" \
            --tftp-blksize 1500 "tftp://$DEVICE/%2F")"
        echo "hpa-lossy $(timed timeout "$limit" bash -c 'hpa_put "$0"' "$file")"
        exit 0
    fi
    for _ in $(seq "$rounds"); do
        for size in 32 64; do
            echo "ours-tftp-$size $("$bench" tftp "$DEVICE" "$work/image-$size.bin")"
            echo "ours-ftp-$size $("$bench" ftp "$DEVICE" "$work/image-$size.bin")"
        done
        echo "curl-tftp-32 seconds=$(curl -sS -o /dev/null -w '%{time_total}' -T "$file" \
            --tftp-blksize 1500 "tftp://$DEVICE/%2F")"
        echo "hpa-tftp-32 $(timed hpa_put "$file")"
        # The login of the archive uploads, from a file: a password stays off command lines.
        echo "curl-ftp-32 seconds=$(curl -sS -o /dev/null -w '%{time_total}' -T "$file" \
            --ftp-port - --disable-eprt --netrc-file "$work/netrc" "ftp://$DEVICE/bench.bin")"
    done
    exit 0
fi

for tool in curl tftp nft; do
    command -v $tool >/dev/null || { echo "run-transfer-bench.sh: $tool is missing; run scripts/setup.sh" >&2; exit 2; }
done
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
devsim=$(marivolen_program marivolen-devsim)
export work

"$here/../scripts/testnet.sh" --devices "$work/devices.json" --devsim "$devsim" \
    --tftp-root "$work/tftp" --ftp-root "$work/ftp" \
    -- "${BASH_SOURCE[0]}" --inside "$work" "$rounds" clean >"$work/results"

cmp -s "$work/image-32.bin" "$work/tftp/$DEVICE/firmware.bin" &&
    cmp -s "$work/image-32.bin" "$work/ftp/$DEVICE/bench.bin" ||
    { echo "run-transfer-bench.sh: the last uploads did not arrive intact" >&2; exit 1; }

# Every 200th datagram of the run lost on arrival, at the device and at the PC.
lossy='nft add table inet lossy && nft add chain inet lossy in "{ type filter hook input priority 0; }" && nft add rule inet lossy in meta l4proto udp numgen inc mod 200 == 0 drop'
"$here/../scripts/testnet.sh" --devices "$work/devices.json" --devsim "$devsim" \
    --tftp-root "$work/tftp" --device-setup "$lossy" --pc-setup "$lossy" \
    -- "${BASH_SOURCE[0]}" --inside "$work" 1 lossy >>"$work/results"

/usr/bin/python3 - "$work/results" "$rounds" "$(curl --version | head -n1 | cut -d' ' -f1-2)" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    name, *fields = line.split()
    runs.setdefault(name, []).append(dict(f.split("=", 1) for f in fields if "=" in f))
def rate(name):
    ok = [r for r in runs[name] if "failed" not in r]
    if not ok:
        return float("nan")
    return statistics.median(32 * 2**20 / float(r["seconds"]) / 1e6 for r in ok)
print(f"32 MiB upload to a simulated device, median of {sys.argv[2]} rounds ({sys.argv[3]})")
print(f"{'':28}{'ours MB/s':>12}{'curl MB/s':>12}{'ours/curl':>12}{'tftp-hpa MB/s':>15}")
ours, curl = rate("ours-tftp-32"), rate("curl-tftp-32")
print(f"{'TFTP, blksize 1500':28}{ours:12.1f}{curl:12.1f}{ours / curl:12.2f}"
      f"{rate('hpa-tftp-32'):15.1f}  (tftp-hpa: 512-byte blocks, it asks for no options)")
ours, curl = rate("ours-ftp-32"), rate("curl-ftp-32")
print(f"{'FTP, active, binary':28}{ours:12.1f}{curl:12.1f}{ours / curl:12.2f}")
print("peak memory of our upload process (max over rounds, KiB):")
for proto in ("tftp", "ftp"):
    for size in (32, 64):
        rs = runs[f"ours-{proto}-{size}"]
        before = max(int(r["rss-before-kib"]) for r in rs)
        peak = max(int(r["peak-rss-kib"]) for r in rs)
        print(f"  {proto.upper():5}{size:3} MiB file: resident before {before}, peak {peak}, "
              f"added {peak - before}")
print("TFTP, 32 MiB, 1 datagram in 200 lost on arrival both ways:")
for name, label in (("ours-lossy", "ours"), ("curl-lossy", "curl"), ("hpa-lossy", "tftp-hpa")):
    r = runs[name][0]
    seconds = float(r["seconds"])
    if "failed" in r:
        print(f"  {label:9}gave up or was stopped after {seconds:.1f} s (status {r['failed']}: "
              f"{r.get('error', '').replace('_', ' ').strip()})")
    else:
        print(f"  {label:9}finished in {seconds:.1f} s ({32 * 2**20 / seconds / 1e6:.1f} MB/s)")
PY

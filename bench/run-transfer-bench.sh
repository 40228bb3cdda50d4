#!/usr/bin/env bash
# Uploads a 32 MiB file by TFTP and by FTP to the real servers of the test network, with our
# clients and with the curl tool (and, for TFTP, tftp-hpa's tftp client) over the same link in
# the same run, the tools in turn and in the other order every other round, and prints the
# rates side by side (median and spread of ROUNDS, default 3) and the peak memory of our
# uploads. Every upload's exit status is checked and the file the server stored is compared
# with the one sent; a failed or wrong upload is no figure, is listed, and fails the bench.
# Then the same TFTP upload over a lossy wire: 1 datagram in 200 lost on arrival, both ways;
# each tool gets LOSSY_LIMIT seconds (default 120); LOSSY=0 leaves that part out. Needs root.
#
#   bench/run-transfer-bench.sh [ROUNDS]
#
# Takes the programs from MARIVOLEN_BUILD_DIR (default: build/ next to bench/).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../scripts/programs.sh"
readonly DEVICE=10.77.3.1

# Milliseconds as seconds with three decimals.
seconds_of() {
    printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000))
}

# One upload: upload NAME SOURCE STORED COMMAND... prints "NAME fields". The fields are what the
# command printed when it measured itself ("seconds=..."), else its wall time; "failed=STATUS"
# when it failed and "failed=corrupt" when STORED, removed beforehand, is not SOURCE byte for
# byte afterwards (stderr goes to $work/last-error).
upload() {
    local name=$1 source=$2 stored=$3 out status=0 start end fields
    shift 3
    rm -f "$stored"
    start=$(date +%s%N)
    out=$("$@" 2>"$work/last-error") || status=$?
    end=$(date +%s%N)
    if [[ "$out" == seconds=* ]]; then
        fields=$out
    else
        fields="seconds=$(seconds_of $(((end - start) / 1000000)))"
    fi
    if ((status != 0)); then
        echo "$name failed=$status $fields error=$(head -c 200 "$work/last-error" | tr -c '[:alnum:].:/-' _)"
    elif ! cmp -s "$source" "$stored"; then
        echo "$name failed=corrupt $fields"
    else
        echo "$name $fields"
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
    tftp_stored=$work/tftp/$DEVICE/firmware.bin
    ftp_stored=$work/ftp/$DEVICE/bench.bin
    # The login of the archive uploads, from a file: a password stays off command lines.
    curl_ftp=(curl -sS -o /dev/null -w 'seconds=%{time_total}' --ftp-port - --disable-eprt
        --netrc-file "$work/netrc")
    curl_tftp=(curl -sS -o /dev/null -w 'seconds=%{time_total}' --tftp-blksize 1500)
    if [[ $mode == lossy ]]; then
        limit=${LOSSY_LIMIT:-120}
        upload ours-lossy "$file" "$tftp_stored" timeout "$limit" "$bench" tftp "$DEVICE" "$file"
        upload curl-lossy "$file" "$tftp_stored" "${curl_tftp[@]}" -m "$limit" -T "$file" \
            "tftp://$DEVICE/%2F"
        upload hpa-lossy "$file" "$tftp_stored" timeout "$limit" bash -c 'hpa_put "$0"' "$file"
        exit 0
    fi
    runs=(ours-tftp-32 ours-tftp-64 curl-tftp-32 hpa-tftp-32 ours-ftp-32 ours-ftp-64 curl-ftp-32)
    for round in $(seq "$rounds"); do
        # Every other round the other way round: neither tool always runs on a warm cache or
        # right after the other's server process.
        order=("${runs[@]}")
        if ((round % 2 == 0)); then
            order=()
            for ((i = ${#runs[@]} - 1; i >= 0; i--)); do order+=("${runs[i]}"); done
        fi
        for run in "${order[@]}"; do
            case $run in
            ours-tftp-*) upload "$run" "$work/image-${run##*-}.bin" "$tftp_stored" \
                "$bench" tftp "$DEVICE" "$work/image-${run##*-}.bin" ;;
            ours-ftp-*) upload "$run" "$work/image-${run##*-}.bin" "$ftp_stored" \
                "$bench" ftp "$DEVICE" "$work/image-${run##*-}.bin" ;;
            curl-tftp-32) upload "$run" "$file" "$tftp_stored" "${curl_tftp[@]}" -T "$file" \
                "tftp://$DEVICE/%2F" ;;
            hpa-tftp-32) upload "$run" "$file" "$tftp_stored" hpa_put "$file" ;;
            curl-ftp-32) upload "$run" "$file" "$ftp_stored" "${curl_ftp[@]}" -T "$file" \
                "ftp://$DEVICE/bench.bin" ;;
            esac
        done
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

# Every 200th datagram of the run lost on arrival, at the device and at the PC.
lossy='nft add table inet lossy && nft add chain inet lossy in "{ type filter hook input priority 0; }" && nft add rule inet lossy in meta l4proto udp numgen inc mod 200 == 0 drop'
if [[ "${LOSSY:-1}" != 0 ]]; then
    "$here/../scripts/testnet.sh" --devices "$work/devices.json" --devsim "$devsim" \
        --tftp-root "$work/tftp" --device-setup "$lossy" --pc-setup "$lossy" \
        -- "${BASH_SOURCE[0]}" --inside "$work" 1 lossy >>"$work/results"
fi

/usr/bin/python3 - "$work/results" "$rounds" "$(curl --version | head -n1 | cut -d' ' -f1-2)" <<'PY'
import statistics, sys
runs = {}
for line in open(sys.argv[1]):
    name, *fields = line.split()
    runs.setdefault(name, []).append(dict(f.split("=", 1) for f in fields if "=" in f))
failed = {name: [r for r in rs if "failed" in r] for name, rs in runs.items()}

def rates(name):
    size = 64 if name.endswith("-64") else 32
    return [size * 2**20 / float(r["seconds"]) / 1e6 for r in runs.get(name, []) if "failed" not in r]

def figure(name):
    """The median rate, and the spread of the rounds around it."""
    rs = rates(name)
    if not rs:
        return float("nan"), "no run succeeded"
    median = statistics.median(rs)
    spread = f"{min(rs):.0f}-{max(rs):.0f} ({(max(rs) - min(rs)) / median * 100:.0f}%)"
    n = f"{len(rs)}/{len(runs[name])} ok"
    return median, f"{spread}, {n}"

print(f"32 MiB upload to a simulated device, {sys.argv[2]} rounds, tools in turn ({sys.argv[3]})")
print(f"{'':22}{'median MB/s':>12}  {'spread MB/s (of median)':<32}")
for name, label in (("ours-tftp-32", "TFTP ours"), ("curl-tftp-32", "TFTP curl"),
                    ("hpa-tftp-32", "TFTP tftp-hpa (512)"), ("ours-tftp-64", "TFTP ours, 64 MiB"),
                    ("ours-ftp-32", "FTP ours"), ("curl-ftp-32", "FTP curl"),
                    ("ours-ftp-64", "FTP ours, 64 MiB")):
    median, spread = figure(name)
    print(f"{label:22}{median:12.1f}  {spread}")
for proto in ("tftp", "ftp"):
    ours, curl = figure(f"ours-{proto}-32")[0], figure(f"curl-{proto}-32")[0]
    print(f"{proto.upper()} ours/curl (medians): {ours / curl:.2f}")
print("peak memory of our upload process (max over rounds, KiB):")
for proto in ("tftp", "ftp"):
    for size in (32, 64):
        rs = [r for r in runs.get(f"ours-{proto}-{size}", []) if "rss-before-kib" in r]
        if not rs:
            continue
        before = max(int(r["rss-before-kib"]) for r in rs)
        peak = max(int(r["peak-rss-kib"]) for r in rs)
        print(f"  {proto.upper():5}{size:3} MiB file: resident before {before}, peak {peak}, "
              f"added {peak - before}")
if "ours-lossy" in runs:
    print("TFTP, 32 MiB, 1 datagram in 200 lost on arrival both ways:")
    for name, label in (("ours-lossy", "ours"), ("curl-lossy", "curl"), ("hpa-lossy", "tftp-hpa")):
        r = runs[name][0]
        seconds = float(r["seconds"])
        if "failed" in r:
            print(f"  {label:9}gave up, was stopped or stored a wrong file after {seconds:.1f} s "
                  f"(status {r['failed']}: {r.get('error', '').replace('_', ' ').strip()})")
        else:
            print(f"  {label:9}finished in {seconds:.1f} s ({32 * 2**20 / seconds / 1e6:.1f} MB/s)")
bad = [(name, r) for name, rs in failed.items() for r in rs if not name.endswith("-lossy")]
for name, r in bad:
    print(f"FAILED: {name} (status {r['failed']}: {r.get('error', '').replace('_', ' ').strip()})")
sys.exit(1 if bad else 0)
PY

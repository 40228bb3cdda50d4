#!/usr/bin/env bash
# Runs a command in a private test network with simulated devices, so nothing that scans,
# broadcasts or configures ever reaches a real network.
#
#   scripts/testnet.sh --devices FILE.json [--sim-log FILE] [--devsim PATH] [--sim-arg ARG]...
#                      [--pc-extra-address 10.77.X.Y] [--tftp-root DIR [--tftp-server NAME]]
#                      [--ftp-root DIR] [--ftp-log FILE] [--ftp-arg ARG]... [--device-setup CMD]
#                      [--pc-setup CMD] [--device-side CMD [--device-ready FILE]]
#                      [--second-link FILE.json [--second-sim-log FILE]] -- COMMAND [ARGS...]
#
# Two fresh network namespaces, named uniquely per run so that runs may overlap, are joined by a
# veth pair: the PC side has 10.77.0.1/16 and a default route over the veth; the device side has
# one address per simulated device (10.77.x.y/16, from the JSON). marivolen-devsim plays the
# devices in the device namespace; COMMAND runs in the PC namespace. Everything is removed on
# exit, and the script exits with COMMAND's status.
#
# --pc-extra-address gives the PC side a second address, added after 10.77.0.1 so that the
# network stack lists it second. It is also the preferred source of the default route: a
# datagram whose sender the program leaves to the kernel leaves from it, so one that leaves
# from 10.77.0.1 was sent from the first address on purpose.
#
# --tftp-root and --ftp-root give every simulated device a TFTP server (in.tftpd, UDP port 69)
# and an FTP server (tests/net/servers/ftpserver.py, TCP port 21) on its address, listening only
# in the device namespace. What a device receives lands in DIR/<device address>/; a TFTP upload
# to the remote name "/" is stored there as firmware.bin. --ftp-log keeps the FTP server's log of
# commands and replies; each --ftp-arg goes to the FTP server as it is (its faults to play, see
# ftpserver.py). COMMAND finds the servers' process ids (each leads a process group) in
# TESTNET_TFTP_PIDS (one per device, in the order of the device addresses) and TESTNET_FTP_PID,
# so that a test can make a server stop answering. --tftp-server chooses the TFTP server:
# tftpd-hpa (in.tftpd, the default) or atftpd (unpacked by scripts/setup.sh). atftpd applies its
# name remap to reads only and refuses a write to "/": what it receives under "firmware.bin"
# lands in the same place.
#
# --device-setup and --pc-setup run CMD (a shell command line) in the device or the PC namespace
# once the network is up and before anything else starts, and the run fails if CMD fails: a
# lossy wire (an nft input rule), a slow one (tc), another address. Each may be repeated.
#
# --second-link adds a second network behind a second adapter of the PC: a third namespace
# joined by its own veth pair (PC side veth1, 10.78.0.1/16), with the devices of FILE.json
# (10.78.x.y) played by a second simulator, whose log goes to --second-sim-log.
#
# --device-side runs CMD (a shell command line) in the device namespace beside the simulator,
# from before COMMAND starts until it has ended: a stream of datagrams from other hosts, say.
# With --device-ready, COMMAND starts only once CMD has created FILE.
#
# Exit status 77 means the test network cannot be made here (not root, no ip netns): CTest
# reports that as skipped. Needs root; reads nothing from stdin.
set -uo pipefail

readonly PC_ADDRESS=10.77.0.1
readonly PREFIX=16
readonly PC_MAC=02:4d:56:00:00:01
readonly DEVICE_MAC=02:4d:56:00:00:02
readonly SKIP=77

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

usage() {
    sed -n '5,9p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
    exit 2
}

die() {
    echo "testnet.sh: $*" >&2
    exit 2
}

devices=""
sim_log=""
devsim="${MARIVOLEN_DEVSIM:-}"
sim_args=()
pc_extra=""
tftp_root=""
ftp_root=""
ftp_log=""
ftp_extra=()
tftp_server=tftpd-hpa
device_setup=()
pc_setup=()
device_side=""
device_ready=""
second_devices=""
second_sim_log=""
while (($#)); do
    case "$1" in
    --devices) devices="${2:?}"; shift 2 ;;
    --sim-log) sim_log="${2:?}"; shift 2 ;;
    --devsim) devsim="${2:?}"; shift 2 ;;
    --sim-arg) sim_args+=("${2?}"); shift 2 ;;
    --pc-extra-address) pc_extra="${2:?}"; shift 2 ;;
    --tftp-root) tftp_root="${2:?}"; shift 2 ;;
    --ftp-root) ftp_root="${2:?}"; shift 2 ;;
    --ftp-log) ftp_log="${2:?}"; shift 2 ;;
    --ftp-arg) ftp_extra+=("${2?}"); shift 2 ;;
    --tftp-server) tftp_server="${2:?}"; shift 2 ;;
    --device-setup) device_setup+=("${2:?}"); shift 2 ;;
    --pc-setup) pc_setup+=("${2:?}"); shift 2 ;;
    --device-side) device_side="${2:?}"; shift 2 ;;
    --device-ready) device_ready="${2:?}"; shift 2 ;;
    --second-link) second_devices="${2:?}"; shift 2 ;;
    --second-sim-log) second_sim_log="${2:?}"; shift 2 ;;
    --) shift; break ;;
    -h | --help) usage ;;
    *) die "unknown option $1" ;;
    esac
done
(($#)) || usage
[[ -n "$devices" ]] || die "--devices is required"
[[ -r "$devices" ]] || die "cannot read $devices"

if [[ -z "$devsim" ]]; then
    source "$here/programs.sh"
    devsim=$(marivolen_program marivolen-devsim 2>/dev/null) || devsim=""
fi
[[ -x "$devsim" ]] || die "marivolen-devsim not found; pass --devsim or set MARIVOLEN_DEVSIM"

if ((EUID != 0)); then
    echo "testnet.sh: needs root to create network namespaces; skipped" >&2
    exit $SKIP
fi
command -v ip >/dev/null || { echo "testnet.sh: ip (iproute2) not found; skipped" >&2; exit $SKIP; }

# The simulator reads the file itself, so the addresses here are the ones it will answer from.
addresses=$("$devsim" --config "$devices" --list-addresses) || die "cannot read the devices"
if [[ -n "$addresses" ]] && bad=$(grep -Ev '^10\.77\.([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])\.([0-9]|[1-9][0-9]|1[0-9][0-9]|2[0-4][0-9]|25[0-5])$' <<<"$addresses" ||
    grep -Ex '10\.77\.0\.[01]|10\.77\.255\.255' <<<"$addresses"); then
    die "device addresses must lie in 10.77.0.0/16 and not be $PC_ADDRESS: $(head -n1 <<<"$bad")"
fi
if [[ -n "$pc_extra" ]]; then
    [[ "$pc_extra" =~ ^10\.77\.[0-9]{1,3}\.[0-9]{1,3}$ && "$pc_extra" != "$PC_ADDRESS" ]] ||
        die "--pc-extra-address must lie in 10.77.0.0/16 and not be $PC_ADDRESS"
    ! grep -Fxq "$pc_extra" <<<"$addresses" || die "$pc_extra is also a device address"
fi

second_addresses=""
if [[ -n "$second_devices" ]]; then
    second_addresses=$("$devsim" --config "$second_devices" --list-addresses) ||
        die "cannot read the devices of the second link"
    if bad=$(grep -Ev '^10\.78\.[0-9]{1,3}\.[0-9]{1,3}$' <<<"$second_addresses" ||
        grep -Ex '10\.78\.0\.[01]|10\.78\.255\.255' <<<"$second_addresses"); then
        die "second-link device addresses must lie in 10.78.0.0/16 and not be 10.78.0.1: $(head -n1 <<<"$bad")"
    fi
fi

readonly MAX_FILE_SERVERS=256
if [[ -n "$tftp_root$ftp_root" ]]; then
    [[ -z "$tftp_root" || -d "$tftp_root" ]] || die "--tftp-root $tftp_root is not a folder"
    [[ -z "$ftp_root" || -d "$ftp_root" ]] || die "--ftp-root $ftp_root is not a folder"
    [[ -n "$addresses" ]] || die "file servers need at least one device"
    (($(wc -l <<<"$addresses") <= MAX_FILE_SERVERS)) ||
        die "file servers serve at most $MAX_FILE_SERVERS devices"
    if [[ -n "$tftp_root" ]]; then
        case "$tftp_server" in
        tftpd-hpa) tftpd=$(command -v in.tftpd) || die "in.tftpd not found; run scripts/setup.sh" ;;
        atftpd)
            tftpd=$(command -v atftpd || echo /usr/local/lib/marivolen-tests/atftpd/usr/sbin/atftpd)
            [[ -x "$tftpd" ]] || die "atftpd not found; run scripts/setup.sh"
            ;;
        *) die "--tftp-server is tftpd-hpa or atftpd, not $tftp_server" ;;
        esac
    fi
    [[ -z "$ftp_root" ]] || /usr/bin/python3 -c 'import pyftpdlib' 2>/dev/null ||
        die "python3-pyftpdlib not found; run scripts/setup.sh"
fi
servers_dir=$(cd "$here/../tests/net/servers" && pwd)

run_id="$$-$RANDOM"
pc_ns="mvpc-$run_id"
dev_ns="mvdev-$run_id"
dev2_ns="mvdv2-$run_id"
sim2_pid=""
work=$(mktemp -d "${TMPDIR:-/tmp}/testnet.XXXXXX")
sim_pid=""
cmd_pid=""
server_pids=()

# Ends a process this script started; returns its exit status.
stop() {
    local pid=$1
    if kill -TERM "$pid" 2>/dev/null; then
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        kill -KILL "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
}

cleanup() {
    local status=$?
    trap - EXIT INT TERM HUP
    [[ -n "$cmd_pid" ]] && stop "$cmd_pid"
    [[ -n "$sim_pid" ]] && stop "$sim_pid"
    [[ -n "$sim2_pid" ]] && stop "$sim2_pid"
    local pid
    for pid in "${server_pids[@]}"; do
        # A server leads a process group; in.tftpd serves each upload in a child of its own.
        # A test may have stopped it to play a silent device.
        kill -CONT -- "-$pid" 2>/dev/null
        kill -TERM -- "-$pid" 2>/dev/null
        stop "$pid"
    done
    # Deleting the namespaces removes the veth pair and every address with them.
    ip netns del "$pc_ns" 2>/dev/null
    ip netns del "$dev_ns" 2>/dev/null
    [[ -n "$second_devices" ]] && ip netns del "$dev2_ns" 2>/dev/null
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

if ! ip netns add "$pc_ns" 2>"$work/err" || ! ip netns add "$dev_ns" 2>>"$work/err"; then
    echo "testnet.sh: cannot create network namespaces ($(head -n1 "$work/err")); skipped" >&2
    exit $SKIP
fi

setup() {
    # Both ends are born inside their namespaces: nothing appears in the host's namespace. The
    # PC end takes a high interface index, so that a test can list an interface before it.
    ip link add veth0 netns "$pc_ns" index 20 address "$PC_MAC" type veth \
        peer name veth0 netns "$dev_ns" address "$DEVICE_MAC" || return
    ip -n "$pc_ns" link set lo up &&
        ip -n "$pc_ns" link set veth0 up &&
        ip -n "$pc_ns" addr add "$PC_ADDRESS/$PREFIX" dev veth0 || return
    local route_src=()
    if [[ -n "$pc_extra" ]]; then
        # In the subnet of the first address, so it becomes a secondary address, listed after it.
        ip -n "$pc_ns" addr add "$pc_extra/$PREFIX" dev veth0 || return
        route_src=(src "$pc_extra")
    fi
    ip -n "$pc_ns" route add default dev veth0 "${route_src[@]}" || return
    ip -n "$dev_ns" link set lo up && ip -n "$dev_ns" link set veth0 up || return
    if [[ -n "$addresses" ]]; then
        sed "s|.*|addr add &/$PREFIX dev veth0|" <<<"$addresses" | ip -n "$dev_ns" -batch - || return
    fi
    ip -n "$dev_ns" route replace default dev veth0 &&
        # Known in advance, the PC's MAC spares a burst of answers waiting on ARP, whose queue
        # would drop all but a few of them.
        ip -n "$dev_ns" neigh replace "$PC_ADDRESS" lladdr "$PC_MAC" dev veth0 nud permanent
}
# The second network: its own namespace and veth pair, the PC end with a second address.
setup_second_link() {
    ip netns add "$dev2_ns" || return
    ip link add veth1 netns "$pc_ns" index 21 address 02:4d:56:00:01:01 type veth \
        peer name veth0 netns "$dev2_ns" address 02:4d:56:00:01:02 || return
    ip -n "$pc_ns" link set veth1 up && ip -n "$pc_ns" addr add 10.78.0.1/16 dev veth1 || return
    ip -n "$dev2_ns" link set lo up && ip -n "$dev2_ns" link set veth0 up || return
    if [[ -n "$second_addresses" ]]; then
        sed "s|.*|addr add &/16 dev veth0|" <<<"$second_addresses" | ip -n "$dev2_ns" -batch - || return
    fi
    ip -n "$dev2_ns" route replace default dev veth0 &&
        ip -n "$dev2_ns" neigh replace 10.78.0.1 lladdr 02:4d:56:00:01:01 dev veth0 nud permanent
}
if ! setup 2>"$work/err"; then
    echo "testnet.sh: cannot set up the test network: $(cat "$work/err")" >&2
    exit 2
fi

if [[ -n "$second_devices" ]] && ! setup_second_link 2>"$work/err"; then
    echo "testnet.sh: cannot set up the second link: $(cat "$work/err")" >&2
    exit 2
fi

run_setup() {
    local ns=$1 cmd=$2
    if ! ip netns exec "$ns" bash -c "$cmd" </dev/null >"$work/err" 2>&1; then
        echo "testnet.sh: $cmd failed: $(cat "$work/err")" >&2
        exit 2
    fi
}
for cmd in "${device_setup[@]}"; do run_setup "$dev_ns" "$cmd"; done
for cmd in "${pc_setup[@]}"; do run_setup "$pc_ns" "$cmd"; done

log_args=()
[[ -n "$sim_log" ]] && log_args=(--log "$sim_log")
ip netns exec "$dev_ns" "$devsim" --config "$devices" --ready-file "$work/ready" \
    "${log_args[@]}" "${sim_args[@]}" >"$work/devsim.out" 2>&1 </dev/null &
sim_pid=$!

# Addresses are added at once, but the simulator parses its file first: a few thousand devices
# take a moment.
for _ in $(seq 300); do
    [[ -e "$work/ready" ]] && break
    if ! kill -0 "$sim_pid" 2>/dev/null; then
        echo "testnet.sh: marivolen-devsim ended before it was ready:" >&2
        cat "$work/devsim.out" >&2
        exit 2
    fi
    sleep 0.05
done
if [[ ! -e "$work/ready" ]]; then
    echo "testnet.sh: marivolen-devsim did not become ready:" >&2
    cat "$work/devsim.out" >&2
    exit 2
fi

if [[ -n "$second_devices" ]]; then
    log2_args=()
    [[ -n "$second_sim_log" ]] && log2_args=(--log "$second_sim_log")
    ip netns exec "$dev2_ns" "$devsim" --config "$second_devices" --ready-file "$work/ready2" \
        "${log2_args[@]}" "${sim_args[@]}" >"$work/devsim2.out" 2>&1 </dev/null &
    sim2_pid=$!
    for _ in $(seq 300); do
        [[ -e "$work/ready2" ]] && break
        kill -0 "$sim2_pid" 2>/dev/null || break
        sleep 0.05
    done
    if [[ ! -e "$work/ready2" ]]; then
        echo "testnet.sh: the second link's marivolen-devsim did not become ready:" >&2
        cat "$work/devsim2.out" >&2
        exit 2
    fi
fi

# Each server runs in a session of its own, so that it and its children form one process group.
start_file_servers() {
    local address tftp_pids=()
    if [[ -n "$tftp_root" ]]; then
        while read -r address; do
            mkdir -p "$tftp_root/$address" || return
            if [[ "$tftp_server" == atftpd ]]; then
                # Runs as root so that it may write into the test's private folders; creates
                # what it is sent without further options, and takes blocks up to 65464 bytes.
                ip netns exec "$dev_ns" setsid "$tftpd" --daemon --no-fork --user root \
                    --group root --bind-address "$address" --port 69 --no-multicast \
                    --logfile - "$tftp_root/$address" </dev/null >>"$work/servers.out" 2>&1 &
            else
                ip netns exec "$dev_ns" setsid "$tftpd" --foreground --ipv4 --address "$address:69" \
                    --secure --create --permissive --user root --umask 022 --blocksize 65464 \
                    --map-file "$servers_dir/tftp-remap" "$tftp_root/$address" \
                    </dev/null >>"$work/servers.out" 2>&1 &
            fi
            server_pids+=($!)
            tftp_pids+=($!)
        done <<<"$addresses"
        export TESTNET_TFTP_PIDS="${tftp_pids[*]}"
    fi
    if [[ -n "$ftp_root" ]]; then
        local ftp_args=(--root "$ftp_root" --ready "$work/ftp-ready")
        [[ -n "$ftp_log" ]] && ftp_args+=(--log "$ftp_log")
        ftp_args+=("${ftp_extra[@]}")
        while read -r address; do ftp_args+=(--address "$address"); done <<<"$addresses"
        ip netns exec "$dev_ns" setsid /usr/bin/python3 "$servers_dir/ftpserver.py" \
            "${ftp_args[@]}" </dev/null >>"$work/servers.out" 2>&1 &
        server_pids+=($!)
        export TESTNET_FTP_PID=$!
    fi
    local count expected
    expected=$(wc -l <<<"$addresses")
    for _ in $(seq 200); do
        local ready=1
        if [[ -n "$tftp_root" ]]; then
            count=$(ip netns exec "$dev_ns" ss -Hlun 'sport = :69' | wc -l)
            ((count >= expected)) || ready=0
        fi
        [[ -z "$ftp_root" || -e "$work/ftp-ready" ]] || ready=0
        ((ready)) && return 0
        for pid in "${server_pids[@]}"; do kill -0 "$pid" 2>/dev/null || return 1; done
        sleep 0.05
    done
    return 1
}
if [[ -n "$tftp_root$ftp_root" ]] && ! start_file_servers; then
    echo "testnet.sh: the file servers did not start:" >&2
    cat "$work/servers.out" >&2
    exit 2
fi

if [[ -n "$device_side" ]]; then
    # A process group of its own, ended with the servers.
    ip netns exec "$dev_ns" setsid bash -c "$device_side" </dev/null >>"$work/device-side.out" 2>&1 &
    server_pids+=($!)
    if [[ -n "$device_ready" ]]; then
        side_pid=$!
        for _ in $(seq 200); do
            [[ -e "$device_ready" ]] && break
            kill -0 "$side_pid" 2>/dev/null || break
            sleep 0.05
        done
        if [[ ! -e "$device_ready" ]]; then
            echo "testnet.sh: the device-side command did not become ready:" >&2
            cat "$work/device-side.out" >&2
            exit 2
        fi
    fi
fi

# In the background, so that a signal to this script is handled at once; stdin passes through.
ip netns exec "$pc_ns" "$@" <&0 &
cmd_pid=$!
wait "$cmd_pid"
status=$?
cmd_pid=""

# A simulator that crashed, or failed its sanitizers on the way out, fails the run: what the
# command saw cannot be trusted then.
stop "$sim_pid"
sim_status=$?
sim_pid=""
if ((sim_status != 0)) || [[ -n "${TESTNET_SHOW_DEVSIM:-}" ]]; then
    grep -v '^ready$' "$work/devsim.out" >&2
fi
if ((sim_status != 0)); then
    echo "testnet.sh: marivolen-devsim ended with status $sim_status" >&2
    exit 2
fi
if [[ -n "$sim2_pid" ]]; then
    stop "$sim2_pid"
    sim2_status=$?
    sim2_pid=""
    if ((sim2_status != 0)); then
        cat "$work/devsim2.out" >&2
        echo "testnet.sh: the second link's marivolen-devsim ended with status $sim2_status" >&2
        exit 2
    fi
fi
exit $status

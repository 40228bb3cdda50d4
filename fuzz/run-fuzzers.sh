#!/usr/bin/env bash
# Runs every fuzzer listed in BUILD_DIR/fuzzers.txt for SECONDS each (default 20), as many at a
# time as the machine has cores (MARIVOLEN_FUZZ_JOBS to choose), and prints their logs in the
# list's order.
#   fuzz/run-fuzzers.sh BUILD_DIR [SECONDS]
# New inputs go to a scratch directory; the seed corpus in the tree is only read. Crashing
# inputs are kept in BUILD_DIR/fuzz-artifacts/.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [SECONDS]}
seconds=${2:-20}
parallel=${MARIVOLEN_FUZZ_JOBS:-$(nproc)}
list=$build/fuzzers.txt
[[ -s $list ]] || { echo "$0: no $list (configure with -DMARIVOLEN_BUILD_FUZZERS=ON)" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"

fuzz_one() {
  local fuzzer=$1 corpus=$2 name
  name=$(basename "$fuzzer")
  mkdir -p "$scratch/$name"
  {
    echo "== $name for ${seconds}s"
    if "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$artifacts/$name-" "$scratch/$name" "$corpus"; then
      echo 0 >"$scratch/$name.rc"
    else
      echo "== $name FAILED, input kept in $artifacts"
      echo 1 >"$scratch/$name.rc"
    fi
  } >"$scratch/$name.log" 2>&1
}

names=()
while read -r fuzzer corpus; do
  [[ -n $fuzzer ]] || continue
  while (($(jobs -rp | wc -l) >= parallel)); do wait -n || true; done
  fuzz_one "$fuzzer" "$corpus" &
  names+=("$(basename "$fuzzer")")
done <"$list"
wait

failed=0
for name in "${names[@]}"; do
  cat "$scratch/$name.log"
  [[ $(cat "$scratch/$name.rc" 2>/dev/null) == 0 ]] || failed=1
done
exit $failed

#!/usr/bin/env bash
# Runs every fuzzer listed in BUILD_DIR/fuzzers.txt for SECONDS each (default 20).
#   fuzz/run-fuzzers.sh BUILD_DIR [SECONDS]
# New inputs go to a scratch directory; the seed corpus in the tree is only read. Crashing
# inputs are kept in BUILD_DIR/fuzz-artifacts/.
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [SECONDS]}
seconds=${2:-20}
list=$build/fuzzers.txt
[[ -s $list ]] || { echo "$0: no $list (configure with -DMARIVOLEN_BUILD_FUZZERS=ON)" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"
failed=0
while read -r fuzzer corpus; do
  [[ -n $fuzzer ]] || continue
  name=$(basename "$fuzzer")
  mkdir -p "$scratch/$name"
  echo "== $name for ${seconds}s"
  if ! "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" "$scratch/$name" "$corpus"; then
    echo "== $name FAILED, input kept in $artifacts" >&2
    failed=1
  fi
done <"$list"
exit $failed

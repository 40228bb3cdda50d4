#!/usr/bin/env bash
# Configures and builds one build tree. Usage: build.sh [normal|asan]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-normal}
case "$kind" in
normal)
  dir=${MARIVOLEN_BUILD_DIR:-$root/build}
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  ;;
asan)
  # Address and undefined-behaviour sanitizers, plus the libFuzzer targets (clang).
  dir=${MARIVOLEN_ASAN_BUILD_DIR:-$root/build-asan}
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ -DMARIVOLEN_SANITIZE=ON -DMARIVOLEN_BUILD_FUZZERS=ON >/dev/null
  ;;
*)
  echo "usage: $0 [normal|asan]" >&2
  exit 2
  ;;
esac
ninja -C "$dir" >&2
echo "$dir"

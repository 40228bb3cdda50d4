#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build, the sanitizer build
# and each fuzz target for a bounded time. Run as root (the network tests create namespaces).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fuzz_seconds=${MARIVOLEN_FUZZ_SECONDS:-20}

"$root/scripts/setup.sh" || exit 1
normal=$("$root/scripts/build.sh" normal) || { echo "SUMMARY: FAILED (normal build)"; exit 1; }
asan=$("$root/scripts/build.sh" asan) || { echo "SUMMARY: FAILED (sanitizer build)"; exit 1; }

failures=()
run_ctest() {
  local name=$1 dir=$2
  shift 2
  echo "=== ctest: $name ==="
  if ! (cd "$dir" && ctest --output-on-failure --timeout 600 -j2 "$@"); then
    failures+=("ctest $name")
  fi
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}

run_ctest normal "$normal"

# The .deb from the normal build (no second build): validators, lintian, install and run, remove.
echo "=== package ==="
if "$root/scripts/package.sh" --from-build "$normal" --check >"$normal/package.log" 2>&1; then
  grep -E '^(W|E|I): |^installed |\.deb$' "$normal/package.log" || true
else
  tail -n 40 "$normal/package.log"
  cause=$(grep '^package.sh: ' "$normal/package.log" | tail -n 1)
  failures+=("package (${cause:-see $normal/package.log})")
fi

# The network scenarios run once, on the build that ships: under the sanitizers they spend most
# of their time waiting on the wire, while the same code paths are driven through fake
# transports by the unit and window tests, which do run here.
run_ctest sanitizers "$asan" -LE '^net$'


echo "=== fuzz targets (${fuzz_seconds}s each) ==="
fuzzed=$(grep -c . "$asan/fuzzers.txt" 2>/dev/null || echo 0)
"$root/fuzz/run-fuzzers.sh" "$asan" "$fuzz_seconds" > "$asan/fuzz.log" 2>&1 || {
  tail -n 60 "$asan/fuzz.log"
  failures+=("fuzz")
}
grep -E '^== |stat::number_of_executed_units' "$asan/fuzz.log" || true

if ((${#failures[@]})); then
  echo "SUMMARY: FAILED: ${failures[*]}"
  exit 1
fi
echo "SUMMARY: all tests passed (normal and sanitizer builds, $fuzzed fuzz targets for ${fuzz_seconds}s each)"

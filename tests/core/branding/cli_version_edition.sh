#!/usr/bin/env bash
# Re-stamps copies of marivolen-cli and checks that `version` reports the edition of each build.
#   cli_version_edition.sh MARIVOLEN_CLI MKVERSIONBLOCK RESTAMP_SCRIPT
set -euo pipefail

cli=$1
export MKVERSIONBLOCK=$2
restamp=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check BUILD "Name: value"...: every line must appear exactly in the output.
check() {
  local build=$1
  shift
  cp "$cli" "$work/marivolen-cli"
  "$restamp" "$work/marivolen-cli" "$build"
  local out missing=0
  out=$("$work/marivolen-cli" version)
  for line in "$@"; do
    if ! grep -qxF -- "$line" <<<"$out"; then
      echo "build '$build': missing line '$line'" >&2
      missing=1
    fi
  done
  if ((missing)); then
    echo "$out" >&2
    failures=$((failures + 1))
  fi
}

check 1 "FileVersion: 2.2.0.1" "Build: 1" "LocatorFamily: 0x1525" \
  "DropbearEnabled: false" "MacLabelEnabled: false" "UpdateEnabled: true" \
  "FirmwareWarning: true" "BrandLink: https://korvane.example.com/" \
  "BrandMail: https://products.example.com/"
check 2 "LocatorFamily: 0x1425" "UpdateEnabled: true" "FirmwareWarning: true" \
  "BrandLink: " "BrandMail: "
check 0 "LocatorFamily: 0x1325" "DropbearEnabled: true" "MacLabelEnabled: true" \
  "UpdateEnabled: true" "FirmwareWarning: false"
for build in x 01 " 1"; do
  check "$build" "Build: $build" "LocatorFamily: 0x1325" "DropbearEnabled: false" \
    "MacLabelEnabled: false" "UpdateEnabled: false" "FirmwareWarning: false" \
    "BrandLink: " "BrandMail: "
done

# The copy keeps the rest of its version texts.
check 1 "OriginalFilename: marivolen-cli" "MajorVersion: 2" "MinorVersion: 2" "Release: 0"

if ((failures)); then
  echo "$failures build(s) reported wrongly" >&2
  exit 1
fi
echo "all editions reported as expected"

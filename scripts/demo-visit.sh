#!/usr/bin/env bash
# One visit to the demo site, run inside the demo network by `scripts/run.sh --visit SITE`: a
# scan, an upgrade of every device and a bulk set-up, each recorded in SITE, so that
# `marivolen-cli report` has a visit to tell. The devices keep their state between the steps,
# as real ones would.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=$1
cli=$MARIVOLEN_BUILD_DIR/src/cli/marivolen-cli

"$cli" scan --site "$site" || exit
# Not every demo device ends Verified, so the upgrade exits 1: the visit goes on.
"$cli" upgrade "$MARIVOLEN_BUILD_DIR/demo-firmware.image.bin" --all --yes --wait-restart 60 \
  --site "$site"
"$cli" configure --from "$root/scripts/demo-settings.csv" --site "$site"

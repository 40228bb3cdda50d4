#!/usr/bin/env bash
# Re-stamps the build text of an already built executable, which selects its edition:
#   restamp-build.sh EXE BUILDTEXT
# Any text is accepted ("1", "01", " 1", "x"); the FileVersion becomes MAJOR.MINOR.PATCH.BUILDTEXT.
# The block writer is taken from $MKVERSIONBLOCK, else from the build tree that holds EXE (the
# nearest folder above it with a CMakeCache.txt, as in build/src/app/marivolen), else from PATH.
set -euo pipefail

if (($# != 2)); then
  echo "usage: $0 EXE BUILDTEXT" >&2
  exit 2
fi
exe=$1
build=$2
section=.mvversion
objcopy=${OBJCOPY:-objcopy}

# The block writer built with EXE: the one of another build may write another block layout.
build_tree_writer() {
  local dir
  dir=$(cd "$(dirname "$1")" 2>/dev/null && pwd -P) || return 0
  while [[ -n $dir ]]; do
    if [[ -f $dir/CMakeCache.txt ]]; then
      [[ -x $dir/tools/mkversionblock ]] && echo "$dir/tools/mkversionblock"
      return 0
    fi
    [[ $dir == / ]] && return 0
    dir=$(dirname "$dir")
  done
}

if [[ ! -f $exe ]]; then
  echo "$0: $exe: no such file" >&2
  exit 1
fi
mkversionblock=${MKVERSIONBLOCK:-}
if [[ -z $mkversionblock ]]; then
  mkversionblock=$(build_tree_writer "$exe")
fi
if [[ -z $mkversionblock ]]; then
  mkversionblock=$(command -v mkversionblock || true)
fi
if [[ -z $mkversionblock || ! -x $mkversionblock ]]; then
  echo "$0: no block writer: $exe is not inside a build folder with tools/mkversionblock;" \
    "set MKVERSIONBLOCK to the built tools/mkversionblock" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! "$objcopy" --dump-section "$section=$work/old" "$exe" "$work/scratch" 2>/dev/null; then
  echo "$0: $exe has no $section section to re-stamp" >&2
  exit 1
fi
"$mkversionblock" --from "$work/old" --build "$build" --output "$work/new"
# Remove and add rather than update: the new block may differ in size.
"$objcopy" --remove-section "$section" \
  --add-section "$section=$work/new" \
  --set-section-flags "$section=readonly,contents" \
  "$exe"

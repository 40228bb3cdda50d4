#!/usr/bin/env bash
# Builds the Debian package (marivolen_VERSION_ARCH.deb) and prints its path on the last line.
#   package.sh                   configure and build a fresh tree (build-package/), then package it
#   package.sh --from-build DIR  package an already configured build tree (brings it up to date)
#   --check                      then validate the desktop entry, the AppStream metadata and the
#                                package (lintian), install it with apt-get, run the installed
#                                marivolen-cli version, and remove the package again (run as root)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
umask 022

dir=""
check=""
while (($#)); do
  case $1 in
  --from-build)
    [[ $# -ge 2 ]] || { echo "package.sh: --from-build needs a build folder" >&2; exit 2; }
    dir=$(cd "$2" 2>/dev/null && pwd) || { echo "package.sh: no build folder $2" >&2; exit 2; }
    shift 2
    ;;
  --check)
    check=1
    shift
    ;;
  *)
    echo "usage: $0 [--from-build DIR] [--check]" >&2
    exit 2
    ;;
  esac
done

fail() {
  echo "package.sh: $*" >&2
  exit 1
}

for tool in cmake ninja cpack dpkg-shlibdeps help2man rsvg-convert; do
  command -v "$tool" >/dev/null || fail "$tool not found (scripts/setup.sh installs it)"
done

if [[ -z $dir ]]; then
  # A fresh tree, so nothing of an earlier configuration ends up in the package.
  dir=$root/build-package
  rm -rf "$dir"
  launcher=()
  if command -v ccache >/dev/null; then
    # Objects of the other build folders can serve: debug paths do not matter, the package is
    # stripped.
    export CCACHE_NOHASHDIR=1
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMARIVOLEN_BUILD_TESTS=OFF "${launcher[@]}" >&2 || fail "configuring $dir failed"
fi
[[ -f $dir/CPackConfig.cmake ]] || fail "$dir is not a configured build folder"
ninja -C "$dir" >&2 || fail "building $dir failed"

out=$dir/package
rm -rf "$out"
(cd "$dir" && cpack -G DEB -B "$out") >&2 || fail "cpack failed (see above)"
debs=("$out"/marivolen_*.deb)
[[ -f ${debs[0]} ]] || fail "cpack wrote no marivolen_*.deb into $out"
deb=${debs[0]}

if [[ -n $check ]]; then
  for tool in desktop-file-validate appstreamcli lintian apt-get; do
    command -v "$tool" >/dev/null || fail "$tool not found (scripts/setup.sh installs it)"
  done
  echo "--- desktop-file-validate" >&2
  desktop-file-validate "$root/packaging/marivolen.desktop" >&2 ||
    fail "desktop-file-validate rejects packaging/marivolen.desktop"
  echo "--- appstreamcli validate" >&2
  appstreamcli validate --no-net "$dir"/packaging/*.metainfo.xml >&2 ||
    fail "appstreamcli validate rejects the metainfo file"
  echo "--- lintian" >&2
  # Errors fail; warnings are shown. Lintian refuses nothing for running as root, it only says so.
  lintian --fail-on error --tag-display-limit 0 "$deb" >&2 || fail "lintian reports errors on $deb"

  echo "--- apt-get install" >&2
  # The package's dependencies are the libraries the build already needed, so nothing should be
  # fetched: a dry run first, and any other package it would install is an error, not a download.
  plan=$(apt-get install -s --no-install-recommends --reinstall "$deb" 2>&1) ||
    fail "apt-get cannot install $deb: $plan"
  others=$(awk '$1 == "Inst" && $2 != "marivolen" { printf "%s ", $2 }' <<<"$plan")
  [[ -z $others ]] || fail "installing $deb would fetch packages the build did not need: $others"
  installed_before=""
  dpkg-query -W -f='${Status}' marivolen 2>/dev/null | grep -q 'install ok installed' &&
    installed_before=1
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends --reinstall \
    "$deb" </dev/null >&2 || fail "apt-get install $deb failed"
  version=$(/usr/bin/marivolen-cli version 2>&1) || status=$?
  if [[ -z $installed_before ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq marivolen </dev/null >&2 ||
      fail "apt-get remove marivolen failed"
  fi
  [[ ${status:-0} -eq 0 ]] || fail "installed /usr/bin/marivolen-cli version exited ${status}: $version"
  # The default edition: build 0, family 0x1325.
  grep -qx 'Build: 0' <<<"$version" && grep -qx 'LocatorFamily: 0x1325' <<<"$version" ||
    fail "installed marivolen-cli version does not report the default edition: $version"
  echo "installed marivolen-cli reports the default edition (Build: 0, LocatorFamily: 0x1325)" >&2
fi
echo "$deb"

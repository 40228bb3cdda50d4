#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need. Run as root.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build clang libclang-rt-14-dev binutils pkg-config
  # Qt 6 and libraries
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 libgl-dev libcurl4-openssl-dev
  # the window's translations: lupdate and lrelease, their CMake functions, Qt's own texts
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  # tests
  libgtest-dev googletest iproute2 python3 xvfb xauth fonts-dejavu-core
  # the window read through the accessibility bus: a private session bus, the at-spi bus and
  # registry, their Python client; Qt's xcb platform to run the window on Xvfb
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi qt6-qpa-plugins
  # reading printed labels back: PDF to image, barcode reader
  poppler-utils zbar-tools
  # file servers that play the devices' TFTP and FTP servers in the test network; the libraries
  # of atftpd, the second TFTP server (unpacked below); a lossy or slow wire (nft, tc); the TFTP
  # client of the transfer benchmark
  tftpd-hpa python3-pyftpdlib libpcre2-8-0 libwrap0 nftables tftp-hpa
  # packaging: manuals from --help, icon sizes, validators of the desktop entry, metadata and .deb
  help2man librsvg2-bin desktop-file-utils appstream lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  # A package's service (tftpd-hpa's daemon) must not start on the machine's own network: the
  # tests start their servers inside the test network only. Debian asks policy-rc.d first.
  policy=/usr/sbin/policy-rc.d
  own_policy=""
  if [[ ! -e $policy ]]; then
    printf '#!/bin/sh\nexit 101\n' >"$policy" && chmod +x "$policy" && own_policy=1
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
  [[ -n $own_policy ]] && rm -f "$policy"
fi
# Should it have started all the same (systemd ignores no policy-rc.d), stop and disable it.
if command -v systemctl >/dev/null && systemctl is-active --quiet tftpd-hpa 2>/dev/null; then
  systemctl disable --now tftpd-hpa >/dev/null 2>&1 || true
fi

# atftpd, the second TFTP server of the tests, conflicts with tftpd-hpa as a package: its program
# is unpacked into a folder of its own instead, so that no maintainer script runs and no service
# of it exists on the machine. scripts/testnet.sh starts it inside the test network only.
atftpd_dir=/usr/local/lib/marivolen-tests/atftpd
if [[ ! -x $atftpd_dir/usr/sbin/atftpd ]]; then
  download=$(mktemp -d)
  # apt fetches as its own user where it may write.
  chown _apt "$download" 2>/dev/null || true
  (cd "$download" && apt-get download -qq atftpd </dev/null)
  rm -rf "$atftpd_dir" && mkdir -p "$atftpd_dir"
  dpkg-deb -x "$download"/atftpd_*.deb "$atftpd_dir"
  rm -rf "$download"
fi

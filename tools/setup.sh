#!/bin/sh
# Installs the Debian 12 packages that building, running and testing Quorvel need.
# As root it runs apt-get itself; otherwise it prints the command to run and stops.
set -e
PKGS="build-essential cmake pkg-config ninja-build
 qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools libqt6opengl6-dev libgl-dev
 libsdl2-mixer-dev libpng-dev zlib1g-dev libfreetype-dev
 googletest libgtest-dev libgmock-dev
 clang libclang-rt-14-dev
 xvfb xauth xdotool x11-utils imagemagick qt6-wayland weston xkb-data openbox
 fonts-dejavu-core fonts-dejavu-extra fonts-noto-cjk qt6-translations-l10n
 iproute2 util-linux
 libminiupnpc-dev libnatpmp-dev
 libseccomp-dev
 dpkg-dev fakeroot file lintian desktop-file-utils appstream shared-mime-info python3"
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends $missing
else
  echo "Quorvel needs these packages. Run as root:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends$missing" >&2
  exit 1
fi

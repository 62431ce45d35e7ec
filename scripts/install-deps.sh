#!/bin/sh
# Installs, from Debian's packages, whatever the build and the tests need and
# this machine lacks. Safe to run again: present packages are skipped.
set -e

# gdb shows the threads of an engine whose start stalls in a test's report.
PACKAGES="
g++ make cmake ninja-build pkg-config ccache
libgtest-dev libgmock-dev googletest libbenchmark-dev
clang libclang-rt-14-dev
libsdl2-dev libsdl2-mixer-dev libsdl2-net-dev
libsamplerate0-dev libfluidsynth-dev fluid-soundfont-gm timgm6mb-soundfont freepats libvorbis-dev
libspng-dev libstb-dev zlib1g-dev
xvfb x11-apps imagemagick python3 python3-pil
openbox fluxbox icewm xdotool wmctrl x11-utils
xserver-xephyr x11-xserver-utils
bc
gdb
"

missing=""
for p in $PACKAGES; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $p" ;;
    esac
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
if [ "$(id -u)" != "0" ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing

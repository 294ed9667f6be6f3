#!/usr/bin/env bash
# Installs every Debian package the build and the tests need, and fetches the source of the
# iSAC and iLBC coders into build/coders, which every build tree compiles. Safe to run again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake ninja-build g++ lld pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libssl-dev libtinyxml-dev uuid-dev
  libx264-dev libavcodec-dev libavutil-dev libswscale-dev ffmpeg
  clang libclang-rt-14-dev
  nginx squid dante-server microsocks apache2-utils curl
  libspeex-dev sox
  qtbase5-dev libavdevice-dev libavformat-dev libavfilter-dev xvfb xauth fonts-noto-cjk
  qttranslations5-l10n
  qtmultimedia5-dev libqt5multimedia5-plugins gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libwebrtc-audio-processing-dev libpulse-dev pulseaudio pulseaudio-utils libopus-dev
  libspeexdsp-dev espeak-ng
  libbcg729-dev
  xz-utils libabsl-dev procps
  openbox xdotool x11-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi

bash "$root/scripts/fetch_coders.sh" "$root/build/coders"

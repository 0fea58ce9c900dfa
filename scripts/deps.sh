#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests, the benchmarks and the demo service need.
# Run by every make target; does nothing when all are present.
set -euo pipefail

packages=(
  # toolchain and test tools
  g++ make cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # libraries
  libcurl4-openssl-dev zlib1g-dev nlohmann-json3-dev
  libcairo2-dev libpango1.0-dev libglib2.0-dev libpng-dev libjpeg62-turbo-dev
  libsdl2-dev libmpv-dev libgumbo-dev libcpp-httplib-dev
  # fonts with Chinese glyphs, media made at build time, checking streams in tests
  fonts-wqy-microhei ffmpeg
  # time zone data: date tests read local times in named zones
  tzdata
  # the real window on a virtual X server: the display, synthetic input, reading the window back
  xvfb xdotool x11-apps
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"

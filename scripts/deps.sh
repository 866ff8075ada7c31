#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need (only those missing).
set -euo pipefail
packages=(cmake ninja-build g++ ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  zlib1g-dev libjpeg62-turbo-dev libicu-dev libglu1-mesa-dev libboost-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
  xvfb xauth desktop-file-utils shared-mime-info
  libqt6sql6-ibase firebird3.0-server-core firebird3.0-utils
  poppler-utils libwmf-bin gsfonts libxml2-utils python3-ezdxf
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 qt6-translations-l10n
  qt6-pdf-dev qt6-image-formats-plugins libopencv-imgproc-dev
  clang libclang-rt-dev lld)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Wurzelhain need.
# Idempotent; runs as root (CI) or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins
  libqt6svg6 libgl-dev qt6-translations-l10n
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  zlib1g-dev libtag1-dev libexiv2-dev libopenjp2-7-dev
  xvfb xauth openbox
  xdg-utils shared-mime-info
  fonts-dejavu-core fonts-liberation2
  libxml2-utils python3
  libgif-dev libreoffice-draw-nogui poppler-utils librsvg2-bin
  valgrind
  locales
  libreoffice-writer-nogui libreoffice-calc-nogui tidy texlive-latex-base texlive-lang-german texlive-lang-greek texlive-lang-cyrillic cm-super imagemagick
  linkchecker chromium
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "All build packages are installed."
fi

# The real-file tests run in the English and German locales as well as in C.
for loc in en_US.UTF-8 de_DE.UTF-8; do
  if ! locale -a 2>/dev/null | grep -qix "${loc/UTF-8/utf8}"; then
    $SUDO sed -i "s/^# *\(${loc} UTF-8\)/\1/" /etc/locale.gen
    $SUDO locale-gen >/dev/null
  fi
done

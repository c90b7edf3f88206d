#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those missing.
set -euo pipefail

# pkgconf finds libqpdf for the build; mold links the programs. clang and its runtime
# libraries (libFuzzer, the sanitizers) build the fuzz harnesses. SQLite holds the results
# database; libssl-dev (libcrypto) hashes the passwords; libqpdf adds a page to an existing
# report PDF; zlib's own names are checked to be defined by no program; libx11-dev lets the status bar
# read the keyboard's lock lights. poppler-utils reads report PDFs back in the tests and
# turns them into PNG pages for a look; OpenCASCADE's data exchange library reads the IGES
# files back as a CAD program would. xvfb, xauth, x11-utils and imagemagick take the
# screenshot of the window.
packages=(pkgconf g++ cmake ninja-build mold libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev qt6-base-dev libx11-dev fonts-liberation libsqlite3-dev libssl-dev poppler-utils libqpdf-dev zlib1g-dev xvfb xauth x11-utils imagemagick libocct-data-exchange-dev)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

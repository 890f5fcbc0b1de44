#!/usr/bin/env bash
# Installs the Debian packages the project needs, once: apt-get update runs only
# when something is missing.
set -euo pipefail
packages=(cmake ninja-build g++ libicu-dev libgtest-dev googletest libbenchmark-dev
          qt6-base-dev qt6-l10n-tools qt6-translations-l10n libgl-dev fonts-liberation xvfb xauth pkg-config)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >&2
fi

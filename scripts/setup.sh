#!/usr/bin/env bash
# Installs what the build, the tests and the editor need, and nothing when all is there:
#   setup.sh          the build and the editor
#   setup.sh --tests  and an X server of its own for the tests that run editors side by side,
#                     and lintian, which checks the package
#   setup.sh --gui    and what the screenshots are taken with
set -euo pipefail

packages=(cmake g++ ninja-build pkg-config dpkg-dev qt6-base-dev qt6-tools-dev qt6-l10n-tools libgl-dev libgtest-dev libgmock-dev
          libbenchmark-dev nlohmann-json3-dev zlib1g-dev libpng-dev clang-14 libclang-rt-14-dev fonts-noto-cjk
          fonts-dejavu-core desktop-file-utils libxml2-utils git)
case "${1:-}" in
  --tests) packages+=(xvfb lintian) ;;
  --gui) packages+=(xvfb xauth imagemagick) ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

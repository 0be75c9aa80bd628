#!/usr/bin/env bash
# Installs the Debian 12 packages the game and its tests need, and any named as arguments, when any is
# missing. A package named NAME:arm64 is the arm64 copy (dpkg multiarch): the architecture is added first.
set -euo pipefail
pkgs=(cmake g++ make pkg-config
      libsdl2-dev libbullet-dev libopenal-dev libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libglm-dev libstb-dev
      libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
      libgl1-mesa-dri libgl-dev libegl-dev xvfb xauth xdg-utils python3 "$@")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
for p in "${missing[@]}"; do
  case "$p" in
    *:arm64) dpkg --print-foreign-architectures | grep -qx arm64 || $sudo dpkg --add-architecture arm64; break ;;
  esac
done
$sudo apt-get update -qq
# Multiarch wants the host's copy of a shared library at the same version as the arm64 one: apt
# upgrades the host's where the archive moved on.
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

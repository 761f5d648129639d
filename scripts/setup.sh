#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs (only those missing), then configures
# and builds everything into ./build (or $ORVANE_BUILD_DIR), and registers the desktop entry.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
    build-essential cmake ninja-build ccache pkg-config clang-format
    clang-16 libclang-rt-16-dev
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-charts-dev libgl-dev qt6-svg-dev qt6-pdf-dev
    qcoro-qt6-dev qtkeychain-qt6-dev libsqlite3-dev libicu-dev libfontconfig-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    dbus dbus-x11 gnome-keyring libglib2.0-bin
    qt6-multimedia-dev libpocketsphinx-dev pocketsphinx-en-us espeak-ng
    libecal2.0-dev evolution-data-server
    xdg-utils desktop-file-utils appstream
    xvfb xauth openbox
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The agent's real test peers run on Node.js: Debian's own where the machine has none.
if ! command -v node >/dev/null 2>&1; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    echo "Installing: nodejs npm"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends nodejs npm
fi
(cd "$root/tests/peers/mcp" && npm ci --no-audit --no-fund --loglevel=error)

build="${ORVANE_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build"

# The desktop entry, its actions and icon, and the orvane:// handler, for the current user.
ORVANE_BUILD_DIR="$build" "$root/scripts/install-desktop-entry.sh"

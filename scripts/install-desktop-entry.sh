#!/usr/bin/env bash
# Registers the built application for the current user: its icon, its desktop actions, and the
# handler of orvane:// links (sign-in callbacks and deep links), so that the browser hands them
# to the running window.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -m "${ORVANE_BUILD_DIR:-$root/build}")"
applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$applications"
# Named by the application's id, as the program names itself to the desktop.
id=app.orvane.Orvane
sed "s|@ORVANE_EXEC@|$build/app/orvane|" "$root/packaging/$id.desktop.in" > "$applications/$id.desktop"

icons="${XDG_DATA_HOME:-$HOME/.local/share}/icons/hicolor/scalable/apps"
mkdir -p "$icons"
cp "$root/packaging/$id.svg" "$icons/$id.svg"

config="${XDG_CONFIG_HOME:-$HOME/.config}"
mkdir -p "$config"
list="$config/mimeapps.list"
touch "$list"
# An entry of an earlier build under the old name gives way to this one.
rm -f "$applications/orvane.desktop" "$icons/orvane.svg"
sed -i '/^x-scheme-handler\/orvane=orvane\.desktop$/d' "$list"
if ! grep -q '^x-scheme-handler/orvane=' "$list"; then
    if grep -q '^\[Default Applications\]' "$list"; then
        sed -i "/^\\[Default Applications\\]/a x-scheme-handler/orvane=$id.desktop" "$list"
    else
        printf '[Default Applications]\nx-scheme-handler/orvane=%s.desktop\n' "$id" >> "$list"
    fi
fi
command -v update-desktop-database >/dev/null 2>&1 && update-desktop-database "$applications" >/dev/null 2>&1 || true

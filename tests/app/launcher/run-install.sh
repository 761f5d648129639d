#!/usr/bin/env bash
# Installs the build into a throwaway prefix as a packager would, and checks what the desktop
# meets there: the desktop entry and the AppStream metainfo validate, the entry starts the
# installed command and handles orvane:// links, the icon is in the hicolor theme, every module
# the build made is in the folder the installed program loads modules from, and the installed
# program starts the demo and paints its first screen with no module missing.
#   run-install.sh <build folder>
set -euo pipefail
build="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

entry="$prefix/share/applications/orvane.desktop"
desktop-file-validate "$entry"
appstreamcli validate --no-net "$prefix/share/metainfo/app.orvane.Orvane.metainfo.xml"
grep -qx "Exec=$prefix/bin/orvane %u" "$entry"
grep -qx "MimeType=x-scheme-handler/orvane;" "$entry"
[[ -f "$prefix/share/icons/hicolor/scalable/apps/orvane.svg" ]]

# The command is a link to the program, which keeps its library and its modules beside it.
program="$(readlink -f "$prefix/bin/orvane")"
[[ "$program" == "$prefix"/* ]]
modules="$(dirname "$program")/../backends"
built=0
for module in "$build"/backends/*.so; do
    built=$((built + 1))
    [[ -f "$modules/$(basename "$module")" ]] || { echo "not installed: $(basename "$module")" >&2; exit 1; }
done
((built > 0))

mkdir -p "$scratch/data" "$scratch/run" "$scratch/config" "$scratch/cache"
chmod 700 "$scratch/run"
export XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run" XDG_CONFIG_HOME="$scratch/config"
export XDG_CACHE_HOME="$scratch/cache" QT_QPA_PLATFORM=offscreen
output="$(timeout 120 "$prefix/bin/orvane" --demo --OrvaneExitAfterContentPaint 1 2>&1)"
echo "$output"
if grep -E "is missing from this installation|could not be loaded" <<<"$output"; then
    echo "the installed program lacks a module" >&2
    exit 1
fi

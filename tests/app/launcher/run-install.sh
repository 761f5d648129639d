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
# Installing writes nothing into the build tree but CMake's own manifest.
touch "$scratch/before-install"
sleep 1
cmake --install "$build" --prefix "$prefix" >/dev/null
# (CTest's own records of the run, written meanwhile, are not the installation's.)
written="$(find "$build" -path "$build/Testing" -prune -o -newer "$scratch/before-install" -type f \
    ! -name install_manifest.txt -print)"
[[ -z "$written" ]] || { echo "installing wrote into the build tree: $written" >&2; exit 1; }

# The desktop's files are named by the application's id, and their validators have nothing to
# say of them but that the id has capitals, which the id has.
id=app.orvane.Orvane
entry="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
said="$(desktop-file-validate "$entry" 2>&1)"
[[ -z "$said" ]] || { echo "$said" >&2; exit 1; }
said="$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1)"
echo "$said"
if grep -vE "^(P: $id:[0-9]+: cid-contains-uppercase-letter $id|)$|Validation was successful" <<<"$said"; then
    echo "appstreamcli validate --pedantic has more to say" >&2
    exit 1
fi
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
grep -q "<release version=\"[0-9][0-9.]*\"" "$metainfo"
grep -q "<screenshot type=\"default\">" "$metainfo"
grep -qx "Exec=$prefix/bin/orvane %u" "$entry"
grep -qx "MimeType=x-scheme-handler/orvane;" "$entry"
grep -qx "Icon=$id" "$entry"
[[ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ]]
# The program names itself by the same id (the Wayland app id, the window's desktop file).
strings -e l "$build/app/liborvane_program.so" | grep -x "$id" >/dev/null

# With DESTDIR the same files go under it, still naming the prefix.
DESTDIR="$scratch/staged" cmake --install "$build" --prefix /usr >/dev/null
grep -qx "Exec=/usr/bin/orvane %u" "$scratch/staged/usr/share/applications/$id.desktop"
[[ -f "$scratch/staged/usr/share/metainfo/$id.metainfo.xml" ]]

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

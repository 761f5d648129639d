#!/usr/bin/env bash
# Sets up, builds and starts the application on the built-in demo workspace.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"

build="${ORVANE_BUILD_DIR:-$root/build}"
exec "$build/app/orvane" --demo "$@"

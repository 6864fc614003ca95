#!/usr/bin/env bash
# Sets up and builds the suite, then starts the front panel BRISANTA.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/setup.sh"
exec "${QOR_BUILD_DIR:-$root/build}/bin/brisanta" "$@"

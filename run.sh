#!/usr/bin/env bash
# Sets up and builds the suite, then starts the sequencer KESMO; a song path after it opens that song.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/setup.sh"
exec "${QOR_BUILD_DIR:-$root/build}/bin/kesmo" "$@"

#!/usr/bin/env bash
# Sets up and builds the suite, then runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/setup.sh"
ctest --test-dir "${QOR_BUILD_DIR:-$root/build}" --output-on-failure -j"$(nproc)"

#!/usr/bin/env bash
# Builds the browser edition with the distribution's emscripten:
# DIR/giudizio.html (DIR defaults to build-web), one page with the program
# inside. Extra arguments go to cmake's configure step. No network is used:
# the package's frozen cache holds every library the page links.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-web}"
shift || true
command -v emcmake >/dev/null || { echo "build-web.sh: emscripten is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
# The package's optimizer loads a module installed with Debian's node packages.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=MinSizeRel -DGIUDIZIO_TESTS=OFF "$@" >/dev/null
cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target giudizio_page
echo "$dir/giudizio.html"

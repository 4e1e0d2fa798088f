#!/usr/bin/env bash
# Builds the browser edition with the distribution's emscripten:
# DIR/giudizio.html (DIR defaults to build-web), one page with the program
# inside, and beside it what the page uses only when served over HTTP: its
# manifest, its icons and its service worker. The icons (and the page's
# favicon) are drawn from the title by giudizio_png, built natively in
# DIR/host. Extra arguments go to cmake's configure steps. No network is
# used: the package's frozen cache holds every library the page links.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build-web}"
shift || true
command -v emcmake >/dev/null || { echo "build-web.sh: emscripten is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
jobs="${JOBS:-$(nproc)}"
# The package's optimizer loads a module installed with Debian's node packages.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=MinSizeRel -DGIUDIZIO_TESTS=OFF "$@" >/dev/null
cmake --build "$dir" -j "$jobs" --target giudizio_page

cmake -S . -B "$dir/host" -DCMAKE_BUILD_TYPE=Release -DGIUDIZIO_TESTS=OFF "$@" >/dev/null
cmake --build "$dir/host" -j "$jobs" --target giudizio_png >/dev/null
for size in 32 192 512; do "$dir/host/giudizio_png" --icon "$size" "$dir/giudizio-$size.png"; done
# The favicon inside the page, which must stay one file.
favicon="data:image/png;base64,$(base64 -w0 "$dir/giudizio-32.png")"
sed -i "s|<link rel=\"icon\" href=\"data:,\">|<link rel=\"icon\" type=\"image/png\" href=\"$favicon\">|" "$dir/giudizio.html"
rm "$dir/giudizio-32.png"
cp src/programs/page/giudizio.webmanifest "$dir/"
hash="$(sha256sum "$dir/giudizio.html" | cut -c1-16)"
sed "s|@PAGE_HASH@|$hash|" src/programs/page/giudizio-sw.js >"$dir/giudizio-sw.js"
echo "$dir/giudizio.html"

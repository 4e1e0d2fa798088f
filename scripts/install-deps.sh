#!/usr/bin/env bash
# Installs the Debian packages that building, testing and benchmarking need.
# Only missing packages are installed; a machine that has them all is left alone.
set -euo pipefail

packages=(
  cmake g++ clang make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev ncurses-term
  libsixel-dev zlib1g-dev libspng-dev
  libsdl2-dev libx11-dev libxdamage-dev libxtst-dev
  console-setup-linux
  libutf8proc-dev libisal-dev
  libzip-dev
  libclang-rt-14-dev
  tmux screen faketime valgrind python3
  xvfb xterm kitty xdotool x11-apps x11-utils x11-xkb-utils openbox weston
  dpkg-dev fakeroot lintian desktop-file-utils man-db
  emscripten node-acorn zopfli chromium nodejs
  nlohmann-json3-dev poppler-utils libreoffice-calc-nogui
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# npm comes with some builds of nodejs and is a package of its own in Debian's.
command -v npm >/dev/null || missing+=(npm)

# The browser tests' puppeteer-core, from its lockfile (no browser is downloaded).
install_npm_packages() {
  if [ ! -d tests/e2e/web/node_modules/puppeteer-core ]; then
    (cd tests/e2e/web && npm ci --no-audit --no-fund --ignore-scripts)
  fi
}
cd "$(dirname "$0")/.."

if [ ${#missing[@]} -eq 0 ]; then
  install_npm_packages
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_npm_packages

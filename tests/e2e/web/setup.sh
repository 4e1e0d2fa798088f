#!/usr/bin/env bash
# The browser tests' set-up: puppeteer-core and axe-core from the lockfile when they are not
# installed yet, and the page built (warnings are errors) into WEB_DIR.
set -euo pipefail
source_dir="$1"
web_dir="$2"
cd "$source_dir/tests/e2e/web"
if [ ! -d node_modules/puppeteer-core ] || [ ! -d node_modules/axe-core ]; then
  npm ci --no-audit --no-fund --ignore-scripts
fi
"$source_dir/scripts/build-web.sh" "$web_dir" -DGIUDIZIO_WERROR=ON

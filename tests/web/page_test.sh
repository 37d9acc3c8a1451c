#!/usr/bin/env bash
# The page's checks as ctest runs them: the page built with emscripten from
# the tested build's font and icon into that build's own folder, then
# driven in Debian's chromium and, when it is installed, Debian's Firefox
# ESR. Without emscripten, node, npm's driver or chromium it says what is
# missing and is skipped (exit 77).
#
# Usage: page_test.sh BUILD_FOLDER QUILLMAR MAKE_SAMPLE_PICTURE
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
quillmar=$2
make_sample=$3

skip() { echo "page test skipped: $1" >&2; exit 77; }
command -v emcmake >/dev/null || skip "no emscripten (scripts/setup --tests installs it)"
command -v node >/dev/null || skip "no node"
[[ -x /usr/bin/chromium ]] || skip "no chromium (scripts/setup --tests installs it)"
if [[ ! -d "$here/node_modules/puppeteer-core" ]]; then
  command -v npm >/dev/null || skip "no npm to install the pinned puppeteer-core"
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi

# emscripten's JavaScript optimiser needs acorn, which Debian keeps there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
site=$build/page-site
checked="$top/scripts/without_warnings"
"$checked" --quiet emcmake cmake -S "$top/web" -B "$build/page" -DCMAKE_BUILD_TYPE=Release \
    -DQUILLMAR_FONT_SOURCE="$build/generated/font_8x14.cpp" \
    -DQUILLMAR_ICON="$build/generated/icons/64x64.png" \
    -DQUILLMAR_LARGE_ICON="$build/generated/icons/256x256.png" -DQUILLMAR_SITE="$site"
"$checked" --quiet cmake --build "$build/page" -j"$(nproc)"
"$make_sample" "$site/sample.pcx"

node "$here/page_test.js" "$site" "$quillmar" "$make_sample" "$top/tests/data/realpcx"
if [[ -x /usr/bin/firefox-esr ]]; then
  node "$here/page_test.js" --firefox "$site" "$quillmar" "$make_sample" "$top/tests/data/realpcx"
else
  echo "the page in Firefox ESR: skipped, no /usr/bin/firefox-esr (scripts/setup --tests installs it)"
fi

#!/usr/bin/env bash
# Builds the web page with Emscripten and runs its tests in headless Chromium.
# Usage: bash tests/web/run.sh [build-folder]   (default: build-web beside the sources)
# The screenshots and the result land in <build-folder>/web-test. Where Emscripten, Node, npm
# or Chromium is not installed it exits 77, which ctest counts as skipped, and fails in CI.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$root/tests/support/ci.sh"
build=${1:-$root/build-web}
# Chromium as the setting names it, else as the PATH has it (Debian: chromium, Ubuntu:
# chromium-browser).
chromium=${CHROMIUM:-$(command -v chromium || command -v chromium-browser || echo /usr/bin/chromium)}

for tool in emcmake emcc node npm; do
  command -v "$tool" >/dev/null ||
    cannot_run 77 "web test: $tool is not installed (scripts/install-deps.sh test)"
done
[ -x "$chromium" ] || cannot_run 77 "web test: no Chromium at $chromium (scripts/install-deps.sh test)"

echo "== building the page in $build"
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"

# puppeteer-core as the lock file has it (checked against its hashes, no install scripts run),
# installed again when the lock file changes.
if [ ! -f "$here/node_modules/.package-lock.json" ] ||
   [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  echo "== installing puppeteer-core"
  (cd "$here" && npm ci --ignore-scripts --no-audit --no-fund)
fi

echo "== the page in headless Chromium"
CHROMIUM="$chromium" node "$here/browser_test.mjs" --site "$build/site" --out "$build/web-test"
# A case that skipped itself did not run: in CI that is a failure.
if in_ci && ! grep -q ' 0 skipped$' "$build/web-test/result.txt"; then
  echo "FAIL: a web case was skipped (CI runs every test)"
  exit 1
fi

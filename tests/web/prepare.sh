#!/usr/bin/env bash
# Readies the browser test: the web version with the content in CONTENT_DIR
# (scripts/web-build.sh), and puppeteer-core from npm as package-lock.json pins it, in
# build/web/browser-test (installed again only when the lock changes).
# Usage: tests/web/prepare.sh CONTENT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
content=${1:?usage: prepare.sh CONTENT_DIR}

MW_WEB_CONTENT=$content "$root/scripts/web-build.sh"

modules="$root/build/web/browser-test"
stamp=$(sha256sum "$here/package.json" "$here/package-lock.json" | sha256sum | cut -c1-16)
if [ "$(cat "$modules/.installed" 2>/dev/null)" != "$stamp" ]; then
  rm -rf "$modules"
  mkdir -p "$modules"
  cp "$here/package.json" "$here/package-lock.json" "$modules/"
  # puppeteer-core downloads no browser: the test drives Debian's chromium.
  (cd "$modules" && npm ci --no-audit --no-fund --loglevel=error)
  echo "$stamp" >"$modules/.installed"
fi

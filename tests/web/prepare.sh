# Sourced by scripts/web-test and scripts/web-bench (from the repository's
# root): installs Debian's Chromium and npm when they are missing (Chromium unless
# MOONBAY_CHROMIUM names another) and the driver's npm packages exactly as
# tests/web/package-lock.json lists them. The driver never fetches a browser.
source scripts/lib/setup.sh
if [ -n "${MOONBAY_CHROMIUM:-}" ]; then
  moonbay_packages[browser]=${moonbay_packages[browser]/chromium/}
fi
moonbay_install browser
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.moonbay-lock 2>/dev/null; then
  (cd tests/web && npm ci --no-audit --no-fund --prefer-offline >&2)
  cp tests/web/package-lock.json tests/web/node_modules/.moonbay-lock
fi

# Sourced by scripts/web-test and scripts/web-bench (from the repository's
# root): installs Debian's Chromium when it is missing (unless
# MOONBAY_CHROMIUM names another) and the driver's npm packages exactly as
# tests/web/package-lock.json lists them. The driver never fetches a browser.
if [ -z "${MOONBAY_CHROMIUM:-}" ] && ! chromium --version >/dev/null 2>&1; then
  echo "web: installing chromium" >&2
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get install -y -q chromium >&2 || { $sudo_cmd apt-get update -q >&2 && $sudo_cmd apt-get install -y -q chromium >&2; }
fi
# openssl makes the certificate of the https serving test.
if ! command -v openssl >/dev/null; then
  echo "web: installing openssl" >&2
  DEBIAN_FRONTEND=noninteractive $([ "$(id -u)" -ne 0 ] && echo sudo) apt-get install -y -q openssl >&2
fi
if ! command -v npm >/dev/null; then
  echo "web: no npm (Debian: apt-get install npm)" >&2
  exit 1
fi
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
if ! cmp -s tests/web/package-lock.json tests/web/node_modules/.moonbay-lock 2>/dev/null; then
  (cd tests/web && npm ci --no-audit --no-fund --prefer-offline >&2)
  cp tests/web/package-lock.json tests/web/node_modules/.moonbay-lock
fi

# Sourced by the commands in scripts/ (from the repository's root): the packages the project
# needs, in one list, a way to install the missing ones, and the build settings the commands
# share (job count, generator).

# Every Debian package the scripts and the tests use, by what needs it. `scripts/setup` with no
# argument installs them all (what ./scripts/test runs needs every group but bench);
# ./scripts/run needs only "game".
declare -A moonbay_packages=(
  # The game and the test programs (build/ configures both).
  [game]="build-essential cmake ninja-build pkg-config python3
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libunibreak-dev
    nlohmann-json3-dev libsqlite3-dev fonts-ipafont-gothic libgtest-dev libgmock-dev"
  # The sanitizer and fuzz builds (clang's runtimes are only a recommendation of clang), the
  # font subsetter that the font tests and the browser build run, and npm (with Node.js) for the
  # phrase generator that the generated-files test runs.
  [test]="clang libclang-rt-14-dev python3-fonttools npm"
  # The browser build: Debian's Emscripten, the tools that unpack and prepare the libraries'
  # sources (dpkg-dev, tcl for SQLite's amalgamation), npm for the page's bundle, and for the
  # deployable site the icons' rasteriser and the compressors.
  [web]="emscripten dpkg-dev tcl gzip brotli librsvg2-bin npm python3-fonttools"
  # The browser suite and the browser figures: Debian's Chromium, driven from npm's
  # playwright-core on Debian's Node, and openssl for the certificate of the https serving test.
  [browser]="chromium npm openssl"
  # ./scripts/bench: Google Benchmark, and an X server for the still screen in a window (also
  # what desktop screenshots run under).
  [bench]="libbenchmark-dev xvfb"
)
moonbay_groups=(game test web browser bench)

# Compile jobs: MOONBAY_JOBS, else one per CPU (CMake's job pool still caps the compiles of a
# Ninja build at MOONBAY_COMPILE_JOBS).
moonbay_jobs=${MOONBAY_JOBS:-$(nproc)}

# moonbay_install GROUP...: installs what the groups list and this machine lacks. apt waits for
# another apt's lock instead of failing, and the package lists are updated once per command
# (MOONBAY_APT_UPDATED passes that on to the scripts it starts).
moonbay_install() {
  local group p missing=()
  local -A seen=()
  for group in "$@"; do
    [ -n "${moonbay_packages[$group]+x}" ] || { echo "setup: no package group '$group' (${moonbay_groups[*]})" >&2; return 2; }
    for p in ${moonbay_packages[$group]}; do
      [ -n "${seen[$p]+x}" ] && continue
      seen[$p]=1
      # A Node.js from outside Debian brings its own npm, which Debian's npm package conflicts with.
      [ "$p" = npm ] && command -v npm >/dev/null && continue
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "setup: installing packages needs root, and this machine has no sudo. As root, run:" >&2
      echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
      echo "then run this command again as yourself." >&2
      return 1
    fi
    as_root=(sudo)
  fi
  echo "setup: installing ${missing[*]}" >&2
  # Our own lock orders the project's commands among themselves (apt-get update takes its lists
  # lock without waiting); DPkg::Lock::Timeout makes an install wait for any other apt.
  local apt=("${as_root[@]}" flock -w 1800 /var/lock/moonbay-apt.lock
    env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600)
  if [ -z "${MOONBAY_APT_UPDATED:-}" ]; then
    local try
    for try in 1 2 3; do
      "${apt[@]}" update >&2 && break
      [ "$try" = 3 ] && { echo "setup: apt-get update failed three times" >&2; return 1; }
      echo "setup: apt-get update failed (another apt holding its lists?); again in 10 s" >&2
      sleep 10
    done
    export MOONBAY_APT_UPDATED=1
  fi
  "${apt[@]}" install -y "${missing[@]}" >&2
}

# moonbay_configure DIR [CMAKE-ARGS...]: configures DIR once, with Ninja when it is there (setup
# installs it; looked up here, after any install), else CMake's default generator; later
# arguments reconfigure it.
moonbay_configure() {
  local dir="$1" generator=()
  shift
  command -v ninja >/dev/null && generator=(-G Ninja)
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "${generator[@]}" "$@"
  elif [ $# -gt 0 ]; then
    cmake -S . -B "$dir" "$@"
  fi
}

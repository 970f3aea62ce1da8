# Shared by scripts/run and scripts/test: installs what is missing and builds.
# shellcheck shell=bash

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian packages the build, the tests and the program need.
BUILD_PACKAGES=(cmake g++ make qt6-base-dev libgl-dev libbenchmark-dev rapidjson-dev)
RUN_PACKAGES=(fonts-liberation fonts-wine fonts-dejavu-core)
# The end-to-end test drives the real program in a virtual X server with real key presses,
# inside a D-Bus session bus as on a desktop.
E2E_PACKAGES=(xvfb xauth xdotool dbus-daemon python3)
# scripts/test checks that every source file is formatted as .clang-format says.
FORMAT_PACKAGES=(clang-format)
# The fuzzers need clang and libFuzzer.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
FUZZ_TARGETS=(glasses ingredients recipes helptopics image datafile)

install_missing() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build BUILD_DIR [extra cmake arguments...]: configures and builds everything;
# set BUILD_TARGETS (a space-separated list) to build only those targets.
configure_and_build() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    local targets=()
    [ -n "${BUILD_TARGETS:-}" ] && read -r -a targets <<<"$BUILD_TARGETS"
    cmake --build "$dir" -j "$JOBS" ${targets[@]:+--target "${targets[@]}"}
}

# build_fuzzers BUILD_DIR: the libFuzzer programs, built with clang.
build_fuzzers() {
    local dir="$1"
    cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DCELLARIX_FUZZ=ON -DCELLARIX_BENCH=OFF >/dev/null
    cmake --build "$dir" -j "$JOBS" --target fuzzers
}

# check_format: fails, listing the files, when a C++ source is not formatted as .clang-format
# says. clang-format -i on those files mends them.
check_format() {
    local files=()
    mapfile -t files < <(cd "$ROOT" && git ls-files '*.cpp' '*.h' 2>/dev/null ||
        find src tests bench fuzz tools -name '*.cpp' -o -name '*.h')
    local bad=()
    local f
    for f in "${files[@]}"; do
        clang-format --dry-run -Werror "$ROOT/$f" >/dev/null 2>&1 || bad+=("$f")
    done
    if [ ${#bad[@]} -ne 0 ]; then
        echo "Not formatted as .clang-format says (run clang-format -i on them):"
        printf '  %s\n' "${bad[@]}"
        return 1
    fi
    echo "Format: ${#files[@]} files as .clang-format says."
}

# Shared by scripts/run and scripts/test: installs what is missing and builds.
# shellcheck shell=bash

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}"

# Debian packages the build, the tests and the program need.
BUILD_PACKAGES=(cmake g++ make qt6-base-dev libgl-dev libbenchmark-dev rapidjson-dev)
RUN_PACKAGES=(fonts-liberation fonts-wine fonts-dejavu-core)
# The end-to-end test drives the real program in a virtual X server with real key presses,
# inside a D-Bus session bus as on a desktop, and reads its controls as a screen reader does
# (the accessibility bus and its Python client).
E2E_PACKAGES=(xvfb xauth xdotool dbus-daemon python3 at-spi2-core python3-pyatspi)
# The tests read the text and pages of the PDF files the program writes (pdftotext, pdfinfo).
TEST_PACKAGES=(poppler-utils)
# scripts/test checks that every source file is formatted as .clang-format says.
FORMAT_PACKAGES=(clang-format)
# scripts/test builds the Debian package (dpkg-shlibdeps finds its dependencies, with file)
# and validates the installed desktop entry and AppStream metainfo.
PACKAGE_PACKAGES=(dpkg-dev file desktop-file-utils appstream)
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

# check_package BUILD_DIR OUT_DIR: the Debian package from BUILD_DIR's build (cpack, reusing
# it), its contents listed, the installed desktop entry and metainfo validated, the programs
# started from the extracted package, and its dependencies resolved by apt (when apt has
# package lists).
check_package() {
    local dir="$1" out="$2"
    (cd "$dir" && cpack -G DEB -B "$out" >"$out/cpack.log") || {
        cat "$out/cpack.log"
        return 1
    }
    local debs=("$out"/cellarix_*.deb)
    local deb="${debs[0]}"
    echo "Package: $(basename "$deb")"
    dpkg-deb --field "$deb" Depends
    dpkg-deb --contents "$deb"
    local root="$out/root"
    dpkg-deb -x "$deb" "$root"
    desktop-file-validate "$root"/usr/share/applications/*.desktop
    appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
    "$root/usr/bin/cellarix-data" --version
    # No display needed for this.
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/cellarix" --version
    # The editor from the package on a data folder named on its command line, started and
    # quit under Xvfb: the files are the same bytes afterwards.
    local data="$out/data/Data"
    "$dir/tools/make_sample_database" "$data" >/dev/null
    cp -a "$out/data/Data" "$out/data/before"
    XDG_CONFIG_HOME="$out/config" xvfb-run -a -s "-screen 0 1280x1024x24" \
        bash -c '"$1" "$2" & program=$!
            window=$(timeout 60 xdotool search --sync --name "^Quenchly Database Editor") || {
                kill "$program"; exit 1; }
            window=$(head -n 1 <<<"$window")
            sleep 1
            xdotool windowfocus --sync "$window" key ctrl+q
            wait "$program"' - "$root/usr/bin/cellarix" "$data" || {
        echo "The packaged editor did not start and quit on $data."
        return 1
    }
    diff -r "$out/data/before" "$data"
    echo "The packaged editor started on a data folder and quit with its files intact."
    if compgen -G "/var/lib/apt/lists/*_Packages*" >/dev/null; then
        apt-get install --simulate "$deb" >"$out/apt.log" 2>&1 || {
            cat "$out/apt.log"
            return 1
        }
        echo "apt-get install --simulate: its dependencies resolve."
    else
        echo "apt has no package lists: the dependencies were not resolved."
    fi
}

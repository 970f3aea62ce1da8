#!/usr/bin/env bash
# Starts the real program in a virtual X server on a fresh sample database beside it, and
# drives it as a user would: opens the recipe editor, adds a recipe (Insert, Enter for Yes),
# renames it (F2, typing, Return), quits through the File menu (Alt+F, Q). Then checks the
# files the program saved. A second run on a fresh copy uses the keyboard alone from the
# first focus: Space opens the recipe editor, Insert asks "ADD RECIPE", Enter says Yes,
# Ctrl+Q quits; each step waits for what it can see, never for a fixed time.
#   run_e2e.sh <cellarix> <make_sample_database> <check_saved_database>
set -euo pipefail

CELLARIX="$1"
MAKE_SAMPLE="$2"
CHECK="$3"
NEW_NAME="Zombie Punch"

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/test installs it)"
        exit 77
    fi
done

WORK="$(mktemp -d)"
XVFB_PID=""
APP_PID=""
cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

step() { echo "--- $*"; }
fail() {
    echo "FAIL: $*"
    echo "--- program output:"
    cat "$WORK/cellarix.log" || true
    exit 1
}

# The program reads the Data folder beside its executable.
cp "$CELLARIX" "$WORK/cellarix"
"$MAKE_SAMPLE" "$WORK/Data"
cp -r "$WORK/Data" "$WORK/Original"

step "starting a virtual X server"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
done
[ -s "$WORK/display" ] || { cat "$WORK/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=":$(head -n1 "$WORK/display")"
echo "display $DISPLAY"

export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
start_program() {
    env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb "$WORK/cellarix" >"$WORK/cellarix.log" 2>&1 &
    APP_PID=$!
}

# Waits until the program has ended by itself and checks its exit status.
wait_exit() {
    for _ in $(seq 150); do
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.2
    done
    if kill -0 "$APP_PID" 2>/dev/null; then
        fail "the program did not end after $1"
    fi
    local status=0
    wait "$APP_PID" || status=$?
    APP_PID=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
    cat "$WORK/cellarix.log"
}

step "starting the program"
start_program

# Waits until a visible window with exactly this title exists; prints its id.
wait_window() {
    local title="$1" id=""
    for _ in $(seq 150); do
        id="$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)"
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$APP_PID" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}

wait_gone() {
    local title="$1"
    for _ in $(seq 150); do
        xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1 || return 0
        sleep 0.2
    done
    return 1
}

MAIN="$(wait_window "Quenchly Database Editor")" || fail "the main window did not appear"
xdotool windowfocus --sync "$MAIN"
sleep 1  # start-up: the loaders run after the frame is shown

step "opening the recipe editor (Edit Recipes)"
# The button sits at the top of the toolbox, under the menu bar: click it.
xdotool mousemove --window "$MAIN" 50 42 click 1
sleep 1.5

step "adding a recipe (Insert, then Enter for Yes)"
xdotool key Insert
BOX="$(wait_window "ADD RECIPE")" || fail "Insert in the recipe list asked no question"
xdotool windowfocus --sync "$BOX"
xdotool key Return
wait_gone "ADD RECIPE" || fail "the question box stayed open"
xdotool windowfocus --sync "$MAIN"
sleep 1

step "renaming it (F2, typing, Return)"
xdotool key F2
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 40 "$NEW_NAME"
xdotool key Return
sleep 1

step "quitting through the File menu (Alt+F, Q)"
xdotool key alt+f
sleep 0.7
xdotool key q
wait_exit "File, Quit"

step "checking the saved files"
"$CHECK" "$WORK/Data" "$WORK/Original" "$NEW_NAME"

step "second run on a fresh copy: keyboard only, from the first focus"
rm -rf "$WORK/Data"
cp -r "$WORK/Original" "$WORK/Data"
start_program
MAIN="$(wait_window "Quenchly Database Editor")" || fail "the main window did not appear"
xdotool windowfocus --sync "$MAIN"
# Keys typed while the files load wait for the load; the first focus is "Edit Recipes".
xdotool key space
xdotool key Insert
BOX="$(wait_window "ADD RECIPE")" || fail "Space and Insert from the first focus asked no question"
xdotool windowfocus --sync "$BOX"
xdotool key Return
wait_gone "ADD RECIPE" || fail "the question box stayed open"
xdotool windowfocus --sync "$MAIN"
xdotool key ctrl+q
wait_exit "Ctrl+Q"
"$CHECK" "$WORK/Data" "$WORK/Original" "New Recipe (change this)"

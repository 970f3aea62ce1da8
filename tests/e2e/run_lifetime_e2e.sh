#!/usr/bin/env bash
# The real program's lifetime under Xvfb: ended by each of the system's signals with an
# unsaved recipe (the file then holds it), a second copy on the same data folder, a lock left
# by a killed copy, a read-only data folder as an unprivileged user with Retry once it is
# writable again, and a file changed by another program while the editor ran.
#   run_lifetime_e2e.sh <cellarix> <make_sample_database>
set -euo pipefail

CELLARIX="$1"
MAKE_SAMPLE="$2"
NEW_RECIPE="New Recipe (change this)"
# The frame's caption, with the mark it carries while there are unsaved edits.
FRAME='Quenchly Database Editor\*?'

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/test installs it)"
        exit 77
    fi
done

WORK="$(mktemp -d)"
chmod 755 "$WORK"  # the unprivileged copy must reach its folder
XVFB_PID=""
PIDS=()
SHOTS=0
cleanup() {
    for pid in "${PIDS[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    chmod -R u+rwX "$WORK" 2>/dev/null || true
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$WORK"
}
trap cleanup EXIT

step() { echo "--- $*"; }
fail() {
    echo "FAIL: $*"
    for log in "$WORK"/*/cellarix.log; do
        [ -f "$log" ] && { echo "--- $log:"; cat "$log"; }
    done
    exit 1
}

step "starting a virtual X server"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    sleep 0.1
done
[ -s "$WORK/display" ] || { cat "$WORK/xvfb.log"; fail "Xvfb did not start"; }
export DISPLAY=":$(head -n1 "$WORK/display")"
unset QT_QPA_PLATFORM

# A fresh application folder with the sample database: new_app NAME
new_app() {
    local dir="$WORK/$1"
    mkdir -p "$dir/runtime"
    chmod 700 "$dir/runtime"
    cp "$CELLARIX" "$dir/cellarix"
    "$MAKE_SAMPLE" "$dir/Data" >/dev/null
    echo "$dir"
}

# Starts the program of an application folder, as the given command prefix (may be empty):
# start_app DIR [PREFIX...]; sets APP_PID.
start_app() {
    local dir="$1"
    shift
    XDG_RUNTIME_DIR="$dir/runtime" HOME="$dir" QT_QPA_PLATFORM=xcb \
        "$@" "$dir/cellarix" >>"$dir/cellarix.log" 2>&1 &
    APP_PID=$!
    PIDS+=("$APP_PID")
}

# Waits until a visible window of the process with exactly this title exists; prints its id.
wait_window() {
    local pid="$1" title="$2" id=""
    for _ in $(seq 150); do
        id="$(xdotool search --all --onlyvisible --pid "$pid" --name "^${title}\$" 2>/dev/null |
            head -n1 || true)"
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.2
    done
    return 1
}

# Waits for the process to end and sets STATUS to its exit status; false after 30 s.
wait_exit() {
    local pid="$1"
    STATUS=0
    for _ in $(seq 150); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.2
    done
    kill -0 "$pid" 2>/dev/null && return 1
    wait "$pid" || STATUS=$?
    return 0
}

# Answers the message box of the process titled TITLE with a key.
answer() {
    local pid="$1" title="$2" key="${3:-Return}" box
    box="$(wait_window "$pid" "$title")" || fail "no \"$title\" message appeared"
    sleep 0.5  # mapped is not yet ready for keys
    if [ -n "${KEEP_WORK:-}" ]; then import -window root "$WORK/box-$((++SHOTS)).png"; fi
    xdotool windowfocus --sync "$box"
    sleep 0.2
    xdotool key "$key"
}

# Opens the recipe editor and adds a recipe (Insert, Enter for Yes); leaves it unsaved.
add_recipe() {
    local pid="$1" main
    main="$(wait_window "$pid" "$FRAME")" || fail "the main window did not appear"
    sleep 1
    xdotool windowfocus --sync "$main"
    xdotool mousemove --window "$main" 50 42 click 1
    sleep 1.5
    xdotool key Insert
    answer "$pid" "ADD RECIPE"
    sleep 1
    xdotool windowfocus --sync "$main"
    sleep 0.5
}

holds() { grep -aqF "$2" "$1"; }

for signal in TERM HUP INT; do
    step "SIG$signal with an unsaved new recipe"
    dir="$(new_app "sig$signal")"
    start_app "$dir"
    add_recipe "$APP_PID"
    if [ "$signal" = TERM ]; then
        # A name still being typed is taken as typed.
        xdotool key F2
        sleep 0.5
        xdotool key ctrl+a
        xdotool type --delay 30 "Typed Before The End"
        sleep 0.3
    fi
    [ -n "${KEEP_WORK:-}" ] && import -window root "$WORK/before-$signal.png"
    kill -s "$signal" "$APP_PID"
    wait_exit "$APP_PID" || fail "SIG$signal did not end the program"
    [ "$STATUS" -eq 0 ] || fail "SIG$signal: the program ended with status $STATUS"
    if [ "$signal" = TERM ]; then
        holds "$dir/Data/Recipes.Dat" "Typed Before The End" || {
            holds "$dir/Data/Recipes.Dat" "$NEW_RECIPE" && echo "(the recipe itself was saved)"
            fail "SIGTERM: the name being typed was not saved"
        }
    else
        holds "$dir/Data/Recipes.Dat" "$NEW_RECIPE" || fail "SIG$signal: the new recipe was lost"
    fi
    [ ! -e "$dir/Data/Cellarix.lock" ] || fail "SIG$signal: the lock was left behind"
done

step "a second copy on the same data folder"
dir="$(new_app second)"
start_app "$dir"
FIRST="$APP_PID"
add_recipe "$FIRST"
sums="$(md5sum "$dir"/Data/*.Dat)"
start_app "$dir"
SECOND="$APP_PID"
answer "$SECOND" "FOLDER IN USE"
wait_exit "$SECOND" || fail "the second copy did not end"
[ "$STATUS" -eq 1 ] || fail "the second copy ended with status $STATUS"
[ "$(md5sum "$dir"/Data/*.Dat)" = "$sums" ] || fail "the second copy changed the files"
main="$(wait_window "$FIRST" "$FRAME")" || fail "the first copy went away"
xdotool windowfocus --sync "$main"
xdotool key ctrl+q
wait_exit "$FIRST" || fail "the first copy did not end after Ctrl+Q"
[ "$STATUS" -eq 0 ] || fail "the first copy ended with status $STATUS"
holds "$dir/Data/Recipes.Dat" "$NEW_RECIPE" || fail "the first copy's recipe was lost"

step "a lock left by a killed copy is taken over"
start_app "$dir"
wait_window "$APP_PID" "$FRAME" >/dev/null || fail "no main window"
sleep 1
kill -9 "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
[ -e "$dir/Data/Cellarix.lock" ] || fail "the killed copy left no lock to take over"
start_app "$dir"
main="$(wait_window "$APP_PID" "$FRAME")" || fail "no main window"
sleep 1.5
if xdotool search --all --onlyvisible --pid "$APP_PID" --name "^FOLDER IN USE\$" >/dev/null 2>&1; then
    fail "the lock of the killed copy was not taken over"
fi
xdotool windowfocus --sync "$main"
xdotool key ctrl+q
wait_exit "$APP_PID" || fail "the program did not end after Ctrl+Q"
[ "$STATUS" -eq 0 ] || fail "the program ended with status $STATUS"

step "a file changed by another program while the editor ran"
dir="$(new_app changed)"
start_app "$dir"
main="$(wait_window "$APP_PID" "$FRAME")" || fail "no main window"
sleep 1
printf 'X' >>"$dir/Data/Glasses.Dat"
cp "$dir/Data/Glasses.Dat" "$WORK/theirs"
xdotool windowfocus --sync "$main"
xdotool key ctrl+q
answer "$APP_PID" "FILE CHANGED"
wait_exit "$APP_PID" || fail "the program did not end"
[ "$STATUS" -eq 0 ] || fail "the program ended with status $STATUS"
cmp -s "$dir/Data/Glasses.Dat.bak" "$WORK/theirs" || fail "the changed version was not kept"
cmp -s "$dir/Data/Glasses.Dat" "$WORK/theirs" && fail "the file was not replaced"

if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    step "a read-only data folder, as an unprivileged user; Retry once it is writable"
    dir="$(new_app readonly)"
    chown -R 65534:65534 "$dir"
    chmod 555 "$dir/Data"
    start_app "$dir" setpriv --reuid=65534 --regid=65534 --clear-groups
    answer "$APP_PID" "SAVE ERROR"  # said at start-up
    add_recipe "$APP_PID"
    main="$(wait_window "$APP_PID" "$FRAME")" || fail "no main window"
    xdotool windowfocus --sync "$main"
    xdotool key ctrl+q
    box="$(wait_window "$APP_PID" "SAVE ERROR")" || fail "no SAVE ERROR at quitting"
    sleep 1
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended despite the failed save"
    chmod 755 "$dir/Data"
    answer "$APP_PID" "SAVE ERROR"  # Retry, the default
    wait_exit "$APP_PID" || fail "the program did not end after Retry"
    [ "$STATUS" -eq 0 ] || fail "the program ended with status $STATUS"
    holds "$dir/Data/Recipes.Dat" "$NEW_RECIPE" || fail "the recipe was lost after Retry"
else
    echo "(the read-only case needs root and setpriv to drop to an unprivileged user)"
fi
echo "PASS"

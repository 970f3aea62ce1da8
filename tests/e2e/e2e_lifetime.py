#!/usr/bin/env python3
"""The real program's lifetime: ended by each of the system's signals with an unsaved recipe
(the file then holds it; for SIGTERM a rename after a save), a second copy on the same data folder (it says the folder is in use
and changes nothing), a lock left by a killed copy, a pipe in the lock file's place (said at
once, nothing read), the X server dying under unsaved edits (they go to a recovery folder that
the next start names), a file changed by another program while the editor ran, and a
read-only data folder as an unprivileged user with Retry once it is writable again. Keyboard
only; every step waits for what it can see.

    e2e_lifetime.py <cellarix> <make_sample_database>
(run on a desktop of its own: desktop.py e2e_lifetime.py ...)
"""

import copy
import glob
import os
import re
import shutil
import signal
import sys

from desktop import (
    FRAME,
    Failure,
    Program,
    digests,
    file_holds,
    key,
    run_driver,
    start_x_server,
    step,
    type_text,
    wait_for,
)

NEW_RECIPE = "New Recipe (change this)"
TYPED = "Typed Before The End"
EDITOR = re.escape(FRAME) + r"\*? - \[Recipes - \(\d+ Entries\)\]"


def open_editor(app):
    """Space on the first focus opens the recipe editor; maximized from its window menu, it
    names itself in the frame's title, which shows that every key before has been taken."""
    frame = app.frame()
    app.focus(frame)
    key("space", "alt+minus", "x")
    app.wait_frame_title(EDITOR, "the recipe editor")
    app.focus(frame)
    return frame


def add_recipe(app):
    """Opens the recipe editor and adds a recipe (Insert, Enter for Yes); leaves it unsaved."""
    frame = open_editor(app)
    key("Insert")
    app.answer("ADD RECIPE", "Return")
    app.focus(frame)
    app.wait_frame_title(re.escape(FRAME) + r"\* - .*", "the unsaved mark")
    return frame


def signals(work, cellarix, make_sample):
    for name in ("SIGTERM", "SIGHUP", "SIGINT"):
        step(f"{name} with an unsaved new recipe")
        app = Program(work, name, cellarix, make_sample).start()
        add_recipe(app)
        if name == "SIGTERM":
            # The recipe saved (Ctrl+S), then renamed and not saved: the unsaved mark comes
            # back once the new name is taken, and the end saves the name.
            key("ctrl+s")
            app.wait_frame_title(re.escape(FRAME) + r" - .*", "the unsaved mark to go")
            key("F2", "ctrl+a")
            type_text(TYPED)
            key("Return")
            app.wait_frame_title(re.escape(FRAME) + r"\* - .*", "the renamed recipe unsaved")
        app.process.send_signal(getattr(signal, name))
        app.expect_exit(name)
        recipes = os.path.join(app.data, "Recipes.Dat")
        expected = TYPED if name == "SIGTERM" else NEW_RECIPE
        if not file_holds(recipes, expected):
            raise Failure(f'{name}: "{expected}" is not in Recipes.Dat')
        if name == "SIGTERM" and file_holds(recipes, NEW_RECIPE):
            raise Failure("SIGTERM: the recipe was saved under its old name")
        if os.path.exists(os.path.join(app.data, "Cellarix.lock")):
            raise Failure(f"{name}: the lock was left behind")


def signal_during_startup_message(work, cellarix, make_sample):
    step("SIGTERM while the start-up LOAD ERROR box is open")
    app = Program(work, "startbox", cellarix, make_sample)
    recipes = os.path.join(app.data, "Recipes.Dat")
    sound = open(recipes, "rb").read()
    with open(recipes, "ab") as file:
        file.write(b"xyz")  # bytes after the last record: a load problem, told at start-up
    app.start()
    app.wait_window("LOAD ERROR")
    app.process.send_signal(signal.SIGTERM)
    app.expect_exit("SIGTERM during the LOAD ERROR box")
    if open(recipes, "rb").read() != sound:
        raise Failure("the recipes loaded from the damaged file were not saved at the end")


def second_copy(work, cellarix, make_sample):
    step("a second copy on the same data folder says it is in use and changes nothing")
    first = Program(work, "second", cellarix, make_sample).start()
    frame = add_recipe(first)
    before = digests(first.data)
    second = copy.copy(first).start()  # the same folder, the same program
    second.answer("FOLDER IN USE", "Return")
    second.expect_exit("the FOLDER IN USE message", status=1)
    if digests(first.data) != before:
        raise Failure("the second copy changed the files")
    if not os.path.exists(os.path.join(first.data, "Cellarix.lock")):
        raise Failure("the second copy removed the first one's lock")
    first.focus(frame)
    key("ctrl+q")
    first.expect_exit("Ctrl+Q in the first copy")
    if not file_holds(os.path.join(first.data, "Recipes.Dat"), NEW_RECIPE):
        raise Failure("the first copy's recipe was lost")
    return first


def stale_lock(first):
    step("a lock left by a killed copy is taken over")
    first.start()
    open_editor(first)  # loaded: the lock is taken
    first.kill()
    if not os.path.exists(os.path.join(first.data, "Cellarix.lock")):
        raise Failure("the killed copy left no lock to take over")
    first.start()
    open_editor(first)  # no FOLDER IN USE: the editor opens
    if first.windows("FOLDER IN USE"):
        raise Failure("the lock of the killed copy was not taken over")
    key("ctrl+q")
    first.expect_exit("Ctrl+Q")


def pipe_as_lock(work, cellarix, make_sample):
    step("a pipe in the lock file's place: the start says so at once and ends")
    app = Program(work, "pipe", cellarix, make_sample)
    os.mkfifo(os.path.join(app.data, "Cellarix.lock"))
    before = digests(app.data)
    app.start()
    app.answer("FOLDER IN USE", "Return")
    app.expect_exit("the FOLDER IN USE message", status=1)
    if digests(app.data) != before:
        raise Failure("the copy changed the files")


def display_lost(work, cellarix, make_sample):
    step("the X server dies under an unsaved recipe: it goes to a recovery folder")
    app = Program(work, "xdies", cellarix, make_sample)
    recipes = os.path.join(app.data, "Recipes.Dat")
    saved = open(recipes, "rb").read()
    server, display = start_x_server(app.folder)
    desktop = os.environ["DISPLAY"]
    os.environ["DISPLAY"] = display  # the program's and xdotool's, until the server dies
    try:
        app.start()
        add_recipe(app)
        server.kill()
        server.wait()
    finally:
        os.environ["DISPLAY"] = desktop
        if server.poll() is None:
            server.kill()
            server.wait()
    app.wait_exit("the X server's end")
    recovery = os.path.join(app.folder, ".local", "share", "Cellarix", "Recovery")
    folders = [f for f in glob.glob(os.path.join(recovery, "*")) if os.path.isdir(f)]
    if len(folders) != 1:
        raise Failure(f"not one recovery folder in {recovery}: {folders}")
    if not file_holds(os.path.join(folders[0], "Recipes.Dat"), NEW_RECIPE):
        raise Failure("the recovery folder lacks the unsaved recipe")
    if open(recipes, "rb").read() != saved:
        raise Failure("the data folder's recipe file was changed")
    if os.path.exists(os.path.join(app.data, "Cellarix.lock")):
        raise Failure("the lock was left behind")
    notes = glob.glob(os.path.join(recovery, "*.note"))
    if len(notes) != 1 or folders[0] not in open(notes[0]).read():
        raise Failure(f"no note names the recovery folder: {notes}")
    step("the next start names the recovery folder")
    app.start()
    app.answer("SAVE ERROR", "Return")
    wait_for(lambda: not os.path.exists(notes[0]), "the note to go once its message was seen")
    app.focus(app.frame())
    key("ctrl+q")
    app.expect_exit("Ctrl+Q after the recovery message")


def changed_file(work, cellarix, make_sample):
    step("a file changed by another program while the editor ran is kept")
    app = Program(work, "changed", cellarix, make_sample).start()
    open_editor(app)  # loaded
    glasses = os.path.join(app.data, "Glasses.Dat")
    with open(glasses, "ab") as file:
        file.write(b"X")
    theirs = open(glasses, "rb").read()
    app.focus(app.frame())
    key("ctrl+q")
    app.answer("FILE CHANGED", "Return")
    app.expect_exit("FILE CHANGED")
    if open(glasses + ".bak", "rb").read() != theirs:
        raise Failure("the changed version was not kept")
    if open(glasses, "rb").read() == theirs:
        raise Failure("the file was not replaced")


def read_only(work, cellarix, make_sample):
    if os.getuid() != 0 or not shutil.which("setpriv"):
        print("(the read-only case needs root and setpriv to drop to an unprivileged user)")
        return
    step("a read-only data folder, as an unprivileged user; Retry once it is writable")
    app = Program(work, "readonly", cellarix, make_sample)
    for root, dirs, files in os.walk(app.folder):
        for name in [root] + [os.path.join(root, n) for n in dirs + files]:
            os.chown(name, 65534, 65534)
    os.chmod(app.data, 0o555)
    app.start(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"])
    app.answer("SAVE ERROR", "Return")  # said at start-up
    add_recipe(app)
    key("ctrl+q")
    box = app.wait_window("SAVE ERROR", "SAVE ERROR at quitting")
    if not app.running():
        raise Failure("the program ended despite the failed save")
    os.chmod(app.data, 0o755)
    app.focus(box)
    key("Return")  # Retry, the default
    app.expect_exit("Retry")
    if not file_holds(os.path.join(app.data, "Recipes.Dat"), NEW_RECIPE):
        raise Failure("the recipe was lost after Retry")


def main(work):
    cellarix, make_sample = sys.argv[1:3]
    signals(work, cellarix, make_sample)
    signal_during_startup_message(work, cellarix, make_sample)
    first = second_copy(work, cellarix, make_sample)
    stale_lock(first)
    pipe_as_lock(work, cellarix, make_sample)
    display_lost(work, cellarix, make_sample)
    changed_file(work, cellarix, make_sample)
    read_only(work, cellarix, make_sample)


if __name__ == "__main__":
    sys.exit(run_driver(main))

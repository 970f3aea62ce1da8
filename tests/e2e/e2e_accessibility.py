#!/usr/bin/env python3
"""The real program as a screen reader meets it, over AT-SPI: every control a user can reach
with the keyboard, in every window reached from the toolbox (the frame, the recipe browser,
the help browser, the recipe editor and its ingredient picker), has a role and a name; the
focused control's hint is its description; the hint box is found by its name, "Hints", and
reads the hint of the control with the focus.

    e2e_accessibility.py <cellarix> <make_sample_database>
(run on a desktop of its own: desktop.py e2e_accessibility.py ...)

Needs python3-pyatspi and at-spi2-core (scripts/test installs them): 77 without them.
"""

import os
import sys
import time

try:
    import pyatspi
except ImportError:
    # The module is the system Python's: another Python on the path does not have it.
    SYSTEM_PYTHON = "/usr/bin/python3"
    if os.path.exists(SYSTEM_PYTHON) and os.path.realpath(sys.executable) != os.path.realpath(
        SYSTEM_PYTHON
    ) and not os.environ.get("CELLARIX_SYSTEM_PYTHON"):
        os.environ["CELLARIX_SYSTEM_PYTHON"] = "1"
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, *sys.argv])
    print("SKIP: python3-pyatspi is not installed (scripts/test installs it)")
    sys.exit(77)

from gi.repository import GLib  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Failure, Program, key, run_driver, step, wait_for  # noqa: E402

# What a reader cannot say anything about.
NO_ROLE = {pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN}
# Their rows and cells are the data, not controls: the list itself is checked.
DATA = {
    pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE, pyatspi.ROLE_LIST,
    pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_MENU_BAR,
}


class Announcements:
    """The texts the program announces as changed in its hint box (object:text-changed)."""

    def __init__(self):
        self.texts = []
        pyatspi.Registry.registerEventListener(self.heard, "object:text-changed")

    def heard(self, event):
        try:
            if event.source.name == "Hints":
                self.texts.append(event.any_data)
        except Exception:
            pass

    def poll(self):
        # The events arrive through the main loop, which nothing else runs here.
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass


def application(pid):
    """The program's accessible application, once it has joined the accessibility bus."""
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.clearCache()
        for app in desktop:
            if app is not None and app.get_process_id() == pid:
                return app
    except Exception:  # the bus or the registry is still starting
        return None
    return None


def showing_controls(node, found):
    """Every showing, focusable object under node, not descending into lists' rows."""
    try:
        node.clearCache()
        states = node.getState()
        if not states.contains(pyatspi.STATE_SHOWING):
            return found
        if states.contains(pyatspi.STATE_FOCUSABLE):
            found.append(node)
        if node.getRole() in DATA:
            return found
        for child in node:
            if child is not None:
                showing_controls(child, found)
    except Exception:  # an object that went away meanwhile (a closed window)
        pass
    return found


def describe(node):
    try:
        return f"{node.getRoleName()} {node.name!r} (in {node.parent.name!r})"
    except Exception:
        return repr(node)


def find(app, name, role=None):
    """The first showing object named name (and of role), or None."""
    def walk(node):
        try:
            node.clearCache()
            if not node.getState().contains(pyatspi.STATE_SHOWING) and node is not app:
                return None
            if node.name == name and (role is None or node.getRole() == role):
                return node
            if node.getRole() in DATA:
                return None
            for child in node:
                if child is not None:
                    hit = walk(child)
                    if hit is not None:
                        return hit
        except Exception:
            return None
        return None
    return walk(app)


def check_controls(app, window, at_least):
    """Every focusable control showing has a role and a name; returns how many there are."""
    controls = showing_controls(app, [])
    nameless = []
    for node in controls:
        try:
            if node.getRole() in NO_ROLE or not node.name.strip():
                nameless.append(describe(node))
        except Exception:
            continue
    if nameless:
        raise Failure(f"in the {window}, controls with no role or name: {', '.join(nameless)}")
    if len(controls) < at_least:
        raise Failure(f"in the {window}, only {len(controls)} focusable controls were found")
    print(f"    {len(controls)} focusable controls, each with a role and a name")
    return len(controls)


def main(work):
    cellarix, make_sample = sys.argv[1:3]
    os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    app = Program(work, "accessible", cellarix, make_sample)

    step("starting the program; it joins the accessibility bus")
    app.start()
    frame = app.frame()
    app.focus(frame)
    # The accessibility bus starts on first use, and may take a while on a loaded machine.
    accessible = wait_for(lambda: application(app.pid), "the program on the accessibility bus",
                          alive=app)

    step("the frame: the toolbox buttons, the hint box reading the focused button's hint")
    edit = wait_for(lambda: find(accessible, "Edit Recipes", pyatspi.ROLE_PUSH_BUTTON),
                    "the Edit Recipes button", alive=app)
    hint = "Edit and view the recipes in the database ..."
    if edit.description != hint:
        raise Failure(f"Edit Recipes is described as {edit.description!r}, not {hint!r}")
    hints = wait_for(lambda: find(accessible, "Hints"), "the hint box named Hints", alive=app)

    def hint_box_reads(text):
        hints.clearCache()
        box = hints.queryText()
        return box.getText(0, box.characterCount) == text

    wait_for(lambda: hint_box_reads(hint), f"the hint box to read {hint!r}", alive=app)
    heard = Announcements()
    check_controls(accessible, "frame", 3)

    step("Tab, Space: the recipe browser")
    key("Tab", "space")
    wait_for(lambda: find(accessible, "Print Recipe"), "the browser's Print Recipe", alive=app)
    browse_hint = ("Select a recipe from the list to display it on screen. Click the Print Recipe "
                   "button to print a hardcopy of the currently selected recipe.")
    wait_for(lambda: hint_box_reads(browse_hint), "the browser list's hint in the hint box",
             alive=app)
    check_controls(accessible, "recipe browser", 5)

    def announced(text):
        heard.poll()
        return any(text in said for said in heard.texts)

    wait_for(lambda: announced(browse_hint),
             "the hint box to announce its new hint", alive=app)

    step("F6, Tab, Space: the help browser")
    app.focus(frame)
    key("F6", "Tab", "space")
    wait_for(lambda: find(accessible, "Help topics"), "the help topics list", alive=app)
    check_controls(accessible, "help browser", 6)

    step("F6, Tab, Space: the recipe editor, its fields named by their labels")
    app.focus(frame)
    key("F6", "Tab", "space")
    wait_for(lambda: find(accessible, "Ingredient lines"), "the recipe lines list", alive=app)
    for name in ("Recipes", "Glass", "Level", "Amount", "Priority", "Instructions"):
        if find(accessible, name) is None:
            raise Failure(f"the recipe editor has no control named {name!r}")
    check_controls(accessible, "recipe editor", 12)

    step("Tab to the recipe lines, Insert: the ingredient picker")
    app.focus(frame)
    key("Tab", "Tab", "Tab", "Insert")
    picker = app.wait_window("Select Ingredient")
    app.focus(picker)
    wait_for(lambda: find(accessible, "Select Ingredient"), "the picker", alive=app)
    for name in ("Ingredients", "OK", "Close"):
        if wait_for(lambda: find(accessible, name), f"the picker's {name}", alive=app) is None:
            raise Failure(f"the picker has no control named {name!r}")
    check_controls(accessible, "ingredient picker", 3)
    key("Escape")
    app.wait_gone("Select Ingredient")

    step("Ctrl+Q quits")
    app.focus(frame)
    key("ctrl+q")
    app.expect_exit("Ctrl+Q")


if __name__ == "__main__":
    sys.exit(run_driver(main))

#!/usr/bin/env python3
"""The real program on a fresh sample database: a recipe found by typing part of its name and
removed, by the keyboard alone.

From the first focus ("Edit Recipes") Space opens the recipe editor (maximized from its window
menu, Alt+-, X, so that the frame's title names it); Ctrl+F opens the filter line over the
recipe list, "mule" shows "Moscow Mule" alone (the editor's title counts "1 of N"), Down
goes to it, Delete removes it ("REMOVE RECIPE", Yes); Escape shows every recipe again;
Ctrl+Q quits. The saved recipe file holds every recipe of the sample but that one, and the
other files are untouched.

    e2e_find.py <cellarix> <make_sample_database> <check_saved_database>
(run on a desktop of its own: desktop.py e2e_find.py ...)
"""

import os
import re
import shutil
import subprocess
import sys

from desktop import FRAME, Program, key, run_driver, step, type_text

FOUND = "Moscow Mule"


def main(work):
    cellarix, make_sample, check = sys.argv[1:4]
    app = Program(work, "find", cellarix, make_sample)
    original = os.path.join(work, "Original")
    shutil.copytree(app.data, original)

    def editor_title(entries, what):
        app.wait_frame_title(re.escape(FRAME) + r"\*? - \[Recipes - \(" + entries + r" Entries\)\]",
                             what)

    step("starting the program; Space on Edit Recipes opens the recipe editor, maximized")
    app.start()
    frame = app.frame()
    app.focus(frame)
    key("space")
    key("alt+minus", "x")
    editor_title(r"\d+", "the recipe editor, maximized")
    app.focus(frame)

    step('Ctrl+F opens the filter line; "mule" shows one recipe')
    key("ctrl+f")
    type_text("mule")
    editor_title(r"1 of \d+", "one recipe shown")

    step("Down goes to it; Delete removes it (REMOVE RECIPE, Yes)")
    key("Down", "Delete")
    app.answer("REMOVE RECIPE", "Return")
    app.focus(frame)
    editor_title(r"0 of \d+", "no recipe shown once it is removed")

    step("Escape in the line shows every recipe again")
    key("shift+Tab", "Escape")  # back into the filter line from the list
    editor_title(r"\d+", "every recipe shown")

    step("Ctrl+Q quits")
    key("ctrl+q")
    app.expect_exit("Ctrl+Q")

    step("checking the saved files")
    subprocess.run([check, app.data, original, "--removed", FOUND], check=True)


if __name__ == "__main__":
    sys.exit(run_driver(main))

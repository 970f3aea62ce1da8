#!/usr/bin/env python3
"""The real program on a fresh sample database, driven by the keyboard alone from the first
focus ("Edit Recipes") through every window a user can reach that way:

  the recipe browser (Tab, Space) and its Print menu, which offers a PDF file there being no
  printer ("PRINT RECIPE", Yes, "Save as PDF" with a path typed), the PDF's text checked;
  back to the toolbox (F6) and the help browser (Tab, Space); the recipe editor (F6, Tab,
  Space): a recipe added (Insert, "ADD RECIPE"), renamed (F2), saved (Ctrl+S) and removed
  (Delete, "REMOVE RECIPE"); the ingredient picker ("Select Ingredient"); another recipe
  database (Ctrl+O, its file dialog driven by typing a path) with a recipe added there; from
  child to child (Ctrl+Tab); closing children (Ctrl+F4) until the toolbox has the focus
  again; quitting (Ctrl+Q).

Which child window is the active one is seen in the frame's title: once a child has been
maximized from its window menu (Alt+-, X), the active child's name joins the frame's. Then
the saved files are checked: the data folder's recipe file as it was, the other one with its
new recipe, and the glasses, ingredients and help files untouched.

    e2e_editor.py <cellarix> <make_sample_database> <check_saved_database>
(run on a desktop of its own: desktop.py e2e_editor.py ...)
"""

import os
import re
import shutil
import subprocess
import sys

from desktop import (
    FRAME,
    Failure,
    Program,
    file_holds,
    key,
    run_driver,
    step,
    type_text,
    wait_for,
)

NEW_RECIPE = "New Recipe (change this)"
RENAMED = "Zombie Punch"
FRAME_TITLE = re.escape(FRAME) + r"(\*?)"
UNSAVED = re.escape(FRAME) + r"\*"
SAVED = re.escape(FRAME)
EDITOR = r"Recipes - \(\d+ Entries\)"


def main(work):
    cellarix, make_sample, check = sys.argv[1:4]
    app = Program(work, "editor", cellarix, make_sample)
    original = os.path.join(work, "Original")
    shutil.copytree(app.data, original)
    # Another recipe database in a folder of its own.
    party = os.path.join(work, "Party")
    shutil.copytree(original, party)
    os.rename(os.path.join(party, "Recipes.Dat"), os.path.join(party, "Party.Dat"))
    recipes = os.path.join(app.data, "Recipes.Dat")

    def active_child(title, what, maximize=False):
        """Waits until the active child window is the one titled title (a pattern). Once a
        child has been maximized from its window menu (maximize), the area shows every child
        maximized, and the active one names itself in the frame's title."""
        if maximize:
            key("alt+minus", "x")
        app.wait_frame_title(FRAME_TITLE + r" - \[" + title + r"\]", what)
        app.focus(frame)  # the menu had the keyboard

    step("starting the program; the first focus is Edit Recipes")
    app.start()
    frame = app.frame()
    app.focus(frame)

    step("Tab, Space open the recipe browser; its Print menu offers a PDF, there being no printer")
    key("Tab", "space")
    active_child("Recipe Browser", "the recipe browser", maximize=True)
    key("alt+p", "p")
    app.answer("PRINT RECIPE", "Return")
    pdf = os.path.join(work, "Martini.pdf")
    app.answer("Save as PDF", "ctrl+a")
    type_text(pdf)
    key("Return")
    app.wait_gone("Save as PDF")
    app.focus(frame)
    # The page's text is text in the PDF: the first recipe of the sample, with its lines. The
    # program writes the file after its dialog has gone, slowly under the sanitizers.
    def page_text():
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True)
        return text.returncode == 0 and re.search(r"Martini[\s\S]*Gin\s+2 1/2 oz", text.stdout)

    wait_for(page_text, "the PDF holding the recipe's page, Martini with Gin 2 1/2 oz")

    step("F6 goes back to the toolbox, on Browse Recipes; Tab, Space open the help browser")
    key("F6", "Tab", "space")
    active_child("Help Browser", "the help browser")

    step("F6, Tab, Space open the recipe editor, whose recipe list has the focus")
    key("F6", "Tab", "space")
    active_child(EDITOR, "the recipe editor")
    key("Insert")
    app.answer("ADD RECIPE", "Return")
    app.focus(frame)
    app.wait_frame_title(UNSAVED + r" - .*", "the unsaved mark after adding a recipe")

    step(f'F2 renames it to "{RENAMED}"; Ctrl+S saves it')
    key("F2", "ctrl+a")
    type_text(RENAMED)
    key("Return", "ctrl+s")
    app.wait_frame_title(SAVED + r" - .*", "the unsaved mark to go after Ctrl+S")
    if not file_holds(recipes, RENAMED):
        raise Failure(f'Ctrl+S did not save "{RENAMED}"')
    if file_holds(recipes, NEW_RECIPE):
        raise Failure("Ctrl+S saved the placeholder name: the rename was lost")

    step("Delete removes it again (REMOVE RECIPE, Yes)")
    key("Delete")
    app.answer("REMOVE RECIPE", "Return")
    app.focus(frame)
    app.wait_frame_title(UNSAVED + r" - .*", "the unsaved mark after removing the recipe")

    step("Tab to the recipe lines: Insert opens the ingredient picker, Escape closes it")
    key("Tab", "Tab", "Tab", "Insert")
    app.answer("Select Ingredient", "Escape")
    app.wait_gone("Select Ingredient")
    app.focus(frame)
    key("shift+Tab", "shift+Tab", "shift+Tab")  # back to the recipe list

    step("Ctrl+O opens another recipe database, its path typed into the file dialog")
    key("ctrl+o")
    app.answer("Select the recipe database to edit ...", "ctrl+a")
    type_text(os.path.join(party, "Party.Dat"))
    key("Return")
    app.wait_gone("Select the recipe database to edit ...")
    app.focus(frame)
    # The switch saves the database it leaves: the removal reached the file.
    app.wait_frame_title(SAVED + r" - .*", "the unsaved mark to go with the switch")
    if file_holds(recipes, RENAMED) or file_holds(recipes, NEW_RECIPE):
        raise Failure("the switch did not save the removal")
    key("Insert")
    app.answer("ADD RECIPE", "Return")
    app.focus(frame)
    app.wait_frame_title(UNSAVED + r" - .*", "the unsaved mark after adding to Party.Dat")

    step("Ctrl+Tab goes to another child window, Ctrl+F4 closes it and the recipe editor is "
         "the active one again; twice")
    for _ in range(2):
        key("ctrl+Tab")
        active_child("(Recipe|Help) Browser", "another child window")
        key("ctrl+F4")
        active_child(EDITOR, "the recipe editor, active again")

    step("Ctrl+F4 closes the recipe editor too: the toolbox has the focus, Space reopens it")
    key("ctrl+F4")
    app.wait_frame_title(FRAME_TITLE, "no child window")
    key("space")
    active_child(EDITOR, "the recipe editor", maximize=True)
    key("Insert")
    app.answer("ADD RECIPE", "Escape")
    app.focus(frame)

    step("Ctrl+Q quits")
    key("ctrl+q")
    app.expect_exit("Ctrl+Q")

    step("checking the saved files")
    subprocess.run([check, app.data, original], check=True)
    subprocess.run([check, party, original, "--recipes", "Party.Dat", NEW_RECIPE], check=True)
    for folder in (app.data, party):
        if os.path.exists(os.path.join(folder, "Cellarix.lock")):
            raise Failure(f"the lock in {folder} was left behind")


if __name__ == "__main__":
    sys.exit(run_driver(main))

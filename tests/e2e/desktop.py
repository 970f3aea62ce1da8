#!/usr/bin/env python3
"""A desktop for the end-to-end tests, and the means to drive the real program on it.

As a command, it runs another command on a desktop of its own: a virtual X server, a D-Bus
session bus (Qt asks it at start-up whether there is a global menu bar; without one libdbus
tries to launch a bus itself and leaks the buffer it read that attempt's output into), and a
private runtime folder. It exits with the command's status, or 77 when Xvfb or xdotool is
missing (scripts/test installs them):

    desktop.py COMMAND [ARG...]

As a module, the drivers inside that desktop import it: start the program on a fresh copy
of the sample database, press keys as a user does, and wait for what can be seen from outside
the program: a window's title, the program's end, a file's content. Every wait polls for its
condition with a deadline; none waits a fixed time.
"""

import hashlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
# Generous: the tests must pass on a loaded machine, and a pass never waits this long.
TIMEOUT = 60.0
POLL = 0.05
FRAME = "Quenchly Database Editor"


class Failure(Exception):
    pass


def step(text):
    print("---", text, flush=True)


def wait_for(condition, what, timeout=TIMEOUT, alive=None):
    """Polls condition() until it returns something true, and returns that. Fails after the
    timeout, or at once when alive is given and the process it names has ended."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if alive is not None and not alive.running():
            raise Failure(f"the program ended while waiting for {what}")
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(POLL)


def xdotool(*args, check=True):
    result = subprocess.run(["xdotool", *args], capture_output=True, text=True)
    if check and result.returncode != 0:
        raise Failure(f"xdotool {' '.join(args)}: {result.stderr.strip()}")
    return result.stdout.strip()


def key(*keys):
    """Presses keys (xdotool names: ctrl+o, alt+minus, F6, Return) in the focused window."""
    xdotool("key", "--clearmodifiers", *keys)


def type_text(text):
    xdotool("type", "--clearmodifiers", "--delay", "20", text)


def window_name(window):
    return xdotool("getwindowname", window, check=False)


def file_holds(path, text):
    try:
        with open(path, "rb") as file:
            return text.encode("cp1252") in file.read()
    except FileNotFoundError:
        return False


def digests(folder):
    """The digest of each data file in a folder, to see that nothing was written there."""
    return {
        name: hashlib.sha256(open(os.path.join(folder, name), "rb").read()).hexdigest()
        for name in sorted(os.listdir(folder))
        if name.endswith(".Dat")
    }


class Program:
    """The real program in an application folder of its own: the executable with a fresh
    sample database in Data beside it, its own home and runtime folder and log."""

    def __init__(self, work, name, cellarix, make_sample):
        self.folder = os.path.join(work, name)
        self.data = os.path.join(self.folder, "Data")
        self.log = os.path.join(self.folder, "cellarix.log")
        self.runtime = os.path.join(self.folder, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        os.chmod(self.folder, 0o755)
        shutil.copy2(cellarix, os.path.join(self.folder, "cellarix"))
        subprocess.run([make_sample, self.data], check=True, stdout=subprocess.DEVNULL)
        self.process = None
        self.frame_id = None

    def start(self, prefix=()):
        env = dict(os.environ)
        env.update(
            QT_QPA_PLATFORM="xcb",
            XDG_RUNTIME_DIR=self.runtime,
            HOME=self.folder,
            # No printer, whatever this machine has: printing then says so.
            CUPS_SERVER=os.path.join(self.folder, "no-printer"),
        )
        with open(self.log, "ab") as log:
            self.process = subprocess.Popen(
                [*prefix, os.path.join(self.folder, "cellarix")],
                stdout=log,
                stderr=subprocess.STDOUT,
                env=env,
                cwd=self.folder,
            )
        self.frame_id = None
        RUNNING.append(self)
        return self

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process is not None and self.process.poll() is None

    def windows(self, title):
        """The visible windows of the program whose title matches the pattern exactly."""
        out = xdotool(
            "search", "--all", "--onlyvisible", "--pid", str(self.pid), "--name", f"^{title}$",
            check=False,
        )
        return out.split()

    def wait_window(self, title, what=None):
        found = wait_for(
            lambda: self.windows(title), what or f'the window "{title}"', alive=self
        )
        return found[0]

    def wait_gone(self, title):
        wait_for(lambda: not self.windows(title), f'the window "{title}" to close', alive=self)

    def focus(self, window):
        """Gives a window the keyboard, and waits until the X server says it has it."""
        xdotool("windowfocus", "--sync", window, check=False)
        wait_for(
            lambda: xdotool("getwindowfocus", check=False) == window,
            f"the keyboard to reach window {window} ({window_name(window)})",
            alive=self,
        )

    def frame(self):
        """The main window; its title changes, so it is found once by its plain title."""
        if self.frame_id is None:
            self.frame_id = self.wait_window(re.escape(FRAME) + r"\*?", "the main window")
        return self.frame_id

    def wait_frame_title(self, pattern, what):
        """Waits until the frame's title matches pattern (a regular expression, whole)."""
        window = self.frame()
        wait_for(
            lambda: re.fullmatch(pattern, window_name(window)),
            f'{what} (the main window\'s title is "{window_name(window)}")',
            alive=self,
        )

    def answer(self, title, *keys):
        """Waits for the program's message or dialog titled title and answers it with keys."""
        box = self.wait_window(title, f'the "{title}" box')
        self.focus(box)
        key(*(keys or ("Return",)))
        return box

    def wait_exit(self, what, timeout=TIMEOUT):
        deadline = time.monotonic() + timeout
        while self.running():
            if time.monotonic() > deadline:
                raise Failure(f"the program did not end after {what}")
            time.sleep(POLL)
        RUNNING.remove(self)
        return self.process.returncode

    def expect_exit(self, what, status=0):
        code = self.wait_exit(what)
        if code != status:
            raise Failure(f"after {what} the program ended with status {code}, not {status}")

    def kill(self):
        if self.running():
            self.process.kill()
            self.process.wait()


RUNNING = []


def run_driver(main):
    """Runs a driver's main(work folder) on this desktop; prints every program's log on a
    failure and ends every program that is still running."""
    work = tempfile.mkdtemp(prefix="cellarix-e2e-")
    os.chmod(work, 0o755)  # an unprivileged copy must reach its folder
    try:
        main(work)
        print("PASS")
        return 0
    except (Failure, subprocess.CalledProcessError) as failure:
        print(f"FAIL: {failure}")
        if os.environ.get("KEEP_WORK") and shutil.which("import"):
            subprocess.run(["import", "-window", "root", os.path.join(work, "failure.png")])
        for root, _, files in os.walk(work):
            if "cellarix.log" in files:
                print(f"--- {root}/cellarix.log:")
                with open(os.path.join(root, "cellarix.log"), errors="replace") as log:
                    print(log.read())
        return 1
    finally:
        for program in list(RUNNING):
            program.kill()
        subprocess.run(["chmod", "-R", "u+rwX", work], check=False)
        if os.environ.get("KEEP_WORK"):
            print(f"(kept {work})")
        else:
            shutil.rmtree(work, ignore_errors=True)


def start_x_server(folder):
    """Starts Xvfb on a free display; returns the process and the display name."""
    # -noreset: by default the server resets whenever its last client leaves, and refuses
    # connections meanwhile: a program started just after another one ended could not start.
    read, write = os.pipe()
    with open(os.path.join(folder, "xvfb.log"), "wb") as log:
        server = subprocess.Popen(
            [
                "Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                "-nolisten", "tcp", "-noreset",
            ],
            pass_fds=(write,),
            stdout=log,
            stderr=log,
        )
    os.close(write)
    number = b""
    with os.fdopen(read, "rb") as pipe:
        while not number.endswith(b"\n"):
            chunk = pipe.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        server.kill()
        with open(os.path.join(folder, "xvfb.log"), errors="replace") as log:
            sys.stderr.write(log.read())
        raise Failure("Xvfb did not start")
    return server, ":" + number.decode().strip()


def run_on_desktop(command):
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"SKIP: {tool} is not installed (scripts/test installs it)")
            return SKIP
    # A session bus of its own around everything, when the machine has the means.
    if "CELLARIX_DESKTOP_BUS" not in os.environ and shutil.which("dbus-run-session"):
        env = dict(os.environ, CELLARIX_DESKTOP_BUS="1")
        return subprocess.call(
            ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), *command],
            env=env,
        )
    folder = tempfile.mkdtemp(prefix="cellarix-desktop-")
    server = None
    try:
        server, display = start_x_server(folder)
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
        child = subprocess.Popen(command, env=env)
        try:
            return child.wait()
        except KeyboardInterrupt:
            child.send_signal(signal.SIGINT)
            return child.wait()
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(run_on_desktop(sys.argv[1:]))

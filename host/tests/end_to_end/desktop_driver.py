"""Drives the real application as a user would, through X input and the
accessibility tree (what a screen reader sees).

Every wait polls its condition until a deadline. The tree changes while it is
read (the answer streams, pages come and go), so a node that vanishes or goes
stale between two reads counts as not there and the next poll asks again. A
wait that runs out prints what was on screen."""

import contextlib
import os
import pathlib
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib
from Xlib import X, XK, display, protocol
from Xlib.ext import xtest

LIMIT = 20.0
POLL_INTERVAL = 0.05
CLICK_REPEAT = 2.0
RETYPE_AFTER = 3.0

# What reading a node raises when the application removed it meanwhile (a
# child count of -1, a dead object path), or when it lacks an interface.
UNREADABLE = (GLib.Error, LookupError, ValueError, RuntimeError, NotImplementedError)


def read(getter, fallback=None):
    try:
        return getter()
    except UNREADABLE:
        return fallback


def wait_for(what, condition, limit=LIMIT, on_screen=None):
    """Polls condition until it gives something true and returns that; when
    limit seconds pass first, stops the run with what on_screen() shows."""
    deadline = time.monotonic() + limit
    while True:
        found = read(condition)
        if found:
            return found
        if time.monotonic() >= deadline:
            break
        time.sleep(POLL_INTERVAL)
    report = f"timed out after {limit:.0f} s waiting for {what}"
    if on_screen is not None:
        report += "\non screen:\n" + "\n".join(f"  {line}" for line in on_screen())
    sys.exit(report)


def application_named(name):
    """The application's root, read live: nothing here runs the event loop
    that would keep a cache of the tree current, so nothing is cached."""
    desktop = pyatspi.Registry.getDesktop(0)
    app = next((app for app in read(lambda: list(desktop), []) if app is not None and read(lambda: app.name) == name),
               None)
    if app is not None:
        app.set_cache_mask(Atspi.Cache.NONE)
        app.clear_cache()
    return app


def accessibles(root):
    """The tree under root in reading order (the first card before the next)."""
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        stack.extend(reversed(read(lambda: list(node), [])))


def texts_of(node):
    def text():
        interface = node.queryText()
        return interface.getText(0, interface.characterCount)

    return [read(lambda: node.name, "") or "", read(lambda: node.description, "") or "", read(text, "") or ""]


def has_state(node, state):
    return read(lambda: node.getState().contains(state), False)


def showing(node):
    return has_state(node, pyatspi.STATE_SHOWING) or has_state(node, pyatspi.STATE_VISIBLE)


def character_count(node):
    return read(lambda: node.queryText().characterCount, -1) if node is not None else -1


def shows(app, wanted):
    return any(wanted in text for node in accessibles(app) for text in texts_of(node))


def screen_lines(app):
    """One line per shown item that carries a text: its role and texts."""
    lines = []
    for node in accessibles(app):
        texts = [text for text in dict.fromkeys(texts_of(node)) if text]
        if texts and showing(node):
            lines.append(f"{read(node.getRoleName, '?')}: {' | '.join(texts)}")
    return lines


def message_bubbles(app):
    """The accessible labels of the shown message bubbles ("You message at
    3:07 PM: ..."), top to bottom."""
    return [read(lambda: node.name, "") for node in accessibles(app)
            if " message at " in (read(lambda: node.name, "") or "") and showing(node)]


def pressable(node):
    return read(lambda: node.queryAction().nActions > 0, False)


def button(app, name):
    """The first shown item labelled name that can be pressed (not its label)."""
    for node in accessibles(app):
        if read(lambda: node.name) == name and showing(node) and pressable(node):
            return node
    return None


def centre(node):
    """The middle of the item on the screen, or None when it has no area (yet)."""
    extents = read(lambda: node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
    if extents is None or extents.width <= 0 or extents.height <= 0:
        return None
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def click_at(x, point):
    """A left click, as the user's pointer."""
    xtest.fake_input(x, X.MotionNotify, x=point[0], y=point[1])
    xtest.fake_input(x, X.ButtonPress, 1)
    xtest.fake_input(x, X.ButtonRelease, 1)
    x.sync()


def chat_input(app):
    for node in accessibles(app):
        if has_state(node, pyatspi.STATE_EDITABLE) and showing(node):
            return node
    return None


def tap_key(x, name):
    keycode = x.keysym_to_keycode(XK.string_to_keysym(name))
    xtest.fake_input(x, X.KeyPress, keycode)
    xtest.fake_input(x, X.KeyRelease, keycode)


def type_text(x, text):
    """Letters, digits and spaces."""
    for character in text:
        tap_key(x, "space" if character == " " else character)
    x.sync()


def select_all_and_delete(x):
    control = x.keysym_to_keycode(XK.string_to_keysym("Control_L"))
    xtest.fake_input(x, X.KeyPress, control)
    tap_key(x, "a")
    xtest.fake_input(x, X.KeyRelease, control)
    tap_key(x, "BackSpace")
    x.sync()


def press_return(x):
    tap_key(x, "Return")
    x.sync()


def main_window(x):
    for window in x.screen().root.query_tree().children:
        wm_class = window.get_wm_class()
        if wm_class and "brevantis" in wm_class and window.get_attributes().map_state == X.IsViewable:
            return window
    return None


def close(x, window):
    protocols = x.intern_atom("WM_PROTOCOLS")
    delete = x.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event)
    x.sync()


def keep_watching(seconds, failure):
    """Fails with what failure returns whenever it returns something in the
    next seconds: for what must not happen, which no wait can end."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = failure()
        if found:
            sys.exit(found)
        time.sleep(0.1)


def stored_files_holding(root, wanted):
    return [path for path in root.rglob("*") if path.is_file() and wanted in path.read_text(errors="replace")]


def data_directory():
    return pathlib.Path(os.environ["XDG_DATA_HOME"]) / "brevantis"


class FakePeer:
    """A fake server's process: the line it announced itself with, and its
    commands, one line each on its standard input."""

    def __init__(self, process):
        self.process = process
        self.announced = process.stdout.readline().strip()

    def tell(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def ask(self, command):
        """The lines it answers command with, up to its "end"."""
        self.tell(command)
        lines = []
        for line in self.process.stdout:
            if line.strip() == "end":
                break
            lines.append(line.rstrip("\n"))
        return lines


@contextlib.contextmanager
def fake_peer(command):
    """A fake peer that prints one line once it serves and stops when its
    standard input closes."""
    fake = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        yield FakePeer(fake)
    finally:
        fake.stdin.close()
        try:
            fake.wait(timeout=LIMIT)
        except subprocess.TimeoutExpired:
            fake.kill()


@contextlib.contextmanager
def fake_server(command):
    """fake_peer, giving the body the line it announced itself with."""
    with fake_peer(command) as fake:
        yield fake.announced


class RunningApplication:
    """The program started from /, its window and accessibility tree."""

    def __init__(self, brevantis, environment=None):
        self.environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                **(environment or {}))
        self.brevantis = brevantis
        self.app = None

    # How long the program may take to show its window.
    start_limit = LIMIT

    def start(self):
        """The program's process, started from /."""
        return subprocess.Popen([self.brevantis], cwd="/", env=self.environment)

    def __enter__(self):
        started = time.monotonic()
        self.process = self.start()
        self.x = display.Display()
        self.window = self.wait_for("the main window", lambda: main_window(self.x), self.start_limit)
        self.app = self.wait_for("the application's accessibility tree", lambda: application_named("brevantis"),
                                 self.start_limit)
        print(f"window shown after {time.monotonic() - started:.2f} s")
        return self

    def wait_for(self, what, condition, limit=LIMIT):
        """wait_for that shows the application's screen when it runs out."""
        if self.process.poll() is not None:
            sys.exit(f"brevantis ended with {self.process.returncode} before {what}")
        return wait_for(what, condition, limit, lambda: screen_lines(self.app) if self.app else ["(no tree yet)"])

    def click(self, what, find, until):
        """Clicks the item find() gives until until() holds and returns what it
        gives. A click can be lost (it came before the window took input, or
        the item moved under it), so it is repeated while nothing follows."""
        last_click = -CLICK_REPEAT

        def clicked():
            nonlocal last_click
            outcome = until()
            if outcome or time.monotonic() - last_click < CLICK_REPEAT:
                return outcome
            item = find()
            point = centre(item) if item is not None else None
            if point is not None:
                click_at(self.x, point)
                last_click = time.monotonic()
            return None

        return self.wait_for(what, clicked)

    def type_into(self, what, find, text):
        """Types text into the item find() gives, with the keyboard focus in
        it. Keys typed before the window takes them are lost, so when the
        text does not show in time the field is emptied and typed again."""
        last_typing = -RETYPE_AFTER

        def typed():
            nonlocal last_typing
            field = find()
            if field is None:
                return None
            if character_count(field) == len(text):
                return field
            if time.monotonic() - last_typing < RETYPE_AFTER:
                return None
            self.window.set_input_focus(X.RevertToParent, X.CurrentTime)
            if not has_state(field, pyatspi.STATE_FOCUSED):
                read(lambda: field.queryComponent().grabFocus())
                return None
            if character_count(field) > 0:
                select_all_and_delete(self.x)
            type_text(self.x, text)
            last_typing = time.monotonic()
            return None

        return self.wait_for(f"the typed text in {what}", typed)

    def send_message(self, text):
        self.type_into("the chat input", lambda: chat_input(self.app), text)
        press_return(self.x)

    def expect_answer(self, answer):
        """Waits for the answer on screen and in the stored conversation."""
        self.wait_for("the streamed answer on screen", lambda: shows(self.app, answer))
        stored = self.wait_for("the stored answer", lambda: stored_files_holding(data_directory(), answer))
        print("stored:", ", ".join(str(path.relative_to(data_directory())) for path in stored))

    def close_and_check_exit(self):
        close(self.x, self.window)
        try:
            status = self.process.wait(timeout=LIMIT)
        except subprocess.TimeoutExpired:
            sys.exit(f"brevantis did not end within {LIMIT:.0f} s of its window's closing")
        if status != 0:
            sys.exit(f"brevantis exited with {status}")

    def __exit__(self, *_):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

"""Drives the real application as a user would, through X input and the
accessibility tree (what a screen reader sees). Every wait is bounded."""

import contextlib
import os
import pathlib
import subprocess
import sys
import time

import pyatspi
from Xlib import X, XK, display, protocol
from Xlib.ext import xtest

LIMIT = 20.0


def wait_for(what, condition, limit=LIMIT):
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.02)
    sys.exit(f"timed out waiting for {what}")


def application_named(name):
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in desktop if app is not None and app.name == name), None)


def accessibles(root):
    stack = [root]
    while stack:
        node = stack.pop()
        if node is None:
            continue
        yield node
        try:
            stack.extend(node)
        except ValueError:
            # The node went while it was read (a child count of -1): the
            # tree changes as the answer streams; the caller asks again.
            continue


def texts_of(node):
    texts = [node.name or "", node.description or ""]
    try:
        text = node.queryText()
        texts.append(text.getText(0, text.characterCount))
    except NotImplementedError:
        pass
    return texts


def shows(app, wanted):
    return any(wanted in text for node in accessibles(app) for text in texts_of(node))


def showing(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_SHOWING) or states.contains(pyatspi.STATE_VISIBLE)


def pressable(node):
    try:
        return node.queryAction().nActions > 0
    except NotImplementedError:
        return False


def button(app, name):
    """The first shown item labelled name that can be pressed (not its label)."""
    for node in accessibles(app):
        if node.name == name and showing(node) and pressable(node):
            return node
    return None


def enabled(node):
    return node.getState().contains(pyatspi.STATE_ENABLED)


def click(x, node):
    """A left click in the middle of the item, as the user's pointer."""
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xtest.fake_input(x, X.MotionNotify, x=extents.x + extents.width // 2, y=extents.y + extents.height // 2)
    xtest.fake_input(x, X.ButtonPress, 1)
    xtest.fake_input(x, X.ButtonRelease, 1)
    x.sync()


def chat_input(app):
    for node in accessibles(app):
        if node.getState().contains(pyatspi.STATE_EDITABLE) and showing(node):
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


def press_return(x):
    tap_key(x, "Return")
    x.sync()


def type_into(x, window, field, text):
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    field.queryComponent().grabFocus()
    wait_for("the focus in the field", lambda: field.getState().contains(pyatspi.STATE_FOCUSED))
    type_text(x, text)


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


def stored_files_holding(root, wanted):
    return [path for path in root.rglob("*") if path.is_file() and wanted in path.read_text(errors="replace")]


def data_directory():
    return pathlib.Path(os.environ["XDG_DATA_HOME"]) / "brevantis"


@contextlib.contextmanager
def fake_server(command):
    """A fake peer that prints one line once it serves (given to the body)
    and stops when its standard input closes."""
    fake = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    try:
        yield fake.stdout.readline().strip()
    finally:
        fake.stdin.close()
        fake.wait(timeout=LIMIT)


class RunningApplication:
    """The program started from /, its window and accessibility tree."""

    def __init__(self, brevantis, environment=None):
        self.environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                **(environment or {}))
        self.brevantis = brevantis

    def __enter__(self):
        started = time.monotonic()
        self.process = subprocess.Popen([self.brevantis], cwd="/", env=self.environment)
        self.x = display.Display()
        self.window = wait_for("the main window", lambda: main_window(self.x))
        self.app = wait_for("the application's accessibility tree", lambda: application_named("brevantis"))
        print(f"window shown after {time.monotonic() - started:.2f} s")
        return self

    def send_message(self, text):
        field = wait_for("the chat input", lambda: chat_input(self.app))
        type_into(self.x, self.window, field, text)
        press_return(self.x)

    def click(self, node):
        click(self.x, node)

    def expect_answer(self, answer):
        """Waits for the answer on screen and in the stored conversation."""
        wait_for("the streamed answer on screen", lambda: shows(self.app, answer))
        stored = wait_for("the stored answer", lambda: stored_files_holding(data_directory(), answer))
        print("stored:", ", ".join(str(path.relative_to(data_directory())) for path in stored))

    def close_and_check_exit(self):
        close(self.x, self.window)
        status = self.process.wait(timeout=LIMIT)
        if status != 0:
            sys.exit(f"brevantis exited with {status}")

    def __exit__(self, *_):
        if self.process.poll() is None:
            self.process.kill()

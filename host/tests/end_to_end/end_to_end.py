"""Drives the real application as a user would: types a message into the chat
input, presses Enter, waits for the streamed answer on screen (read through
the accessibility tree, as a screen reader sees it), finds the conversation
stored under the data directory, closes the window and checks the exit
status. Every wait is bounded. Usage: end_to_end.py BREVANTIS FAKE_OLLAMA"""

import os
import pathlib
import subprocess
import sys
import time

import pyatspi
from Xlib import X, XK, display, protocol
from Xlib.ext import xtest

MESSAGE = "hello from the end to end test"
ANSWER = "Streamed answer of the fake model."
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
        stack.extend(node)


def texts_of(node):
    texts = [node.name or ""]
    try:
        text = node.queryText()
        texts.append(text.getText(0, text.characterCount))
    except NotImplementedError:
        pass
    return texts


def shows(app, wanted):
    return any(wanted in text for node in accessibles(app) for text in texts_of(node))


def chat_input(app):
    for node in accessibles(app):
        if node.getState().contains(pyatspi.STATE_EDITABLE):
            return node
    return None


def type_text(x, text):
    for character in text:
        name = "space" if character == " " else character
        keycode = x.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(x, X.KeyPress, keycode)
        xtest.fake_input(x, X.KeyRelease, keycode)
    x.sync()


def press_return(x):
    keycode = x.keysym_to_keycode(XK.string_to_keysym("Return"))
    xtest.fake_input(x, X.KeyPress, keycode)
    xtest.fake_input(x, X.KeyRelease, keycode)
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


def stored_files_holding(root, wanted):
    return [path for path in root.rglob("*") if path.is_file() and wanted in path.read_text(errors="replace")]


def main():
    brevantis, fake_ollama = sys.argv[1], sys.argv[2]
    data = pathlib.Path(os.environ["XDG_DATA_HOME"]) / "brevantis"
    fake = subprocess.Popen([fake_ollama, ANSWER], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    if fake.stdout.readline().strip() != "ready":
        sys.exit("the fake model server did not start")
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    started = time.monotonic()
    app_process = subprocess.Popen([brevantis], cwd="/", env=environment)
    try:
        x = display.Display()
        window = wait_for("the main window", lambda: main_window(x))
        app = wait_for("the application's accessibility tree", lambda: application_named("brevantis"))
        print(f"window shown after {time.monotonic() - started:.2f} s")
        field = wait_for("the chat input", lambda: chat_input(app))
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        field.queryComponent().grabFocus()
        type_text(x, MESSAGE)
        press_return(x)
        wait_for("the streamed answer on screen", lambda: shows(app, ANSWER))
        stored = wait_for("the stored answer", lambda: stored_files_holding(data, ANSWER))
        print("stored:", ", ".join(str(path.relative_to(data)) for path in stored))
        close(x, window)
        status = app_process.wait(timeout=LIMIT)
        if status != 0:
            sys.exit(f"brevantis exited with {status}")
        print("end to end: passed")
    finally:
        if app_process.poll() is None:
            app_process.kill()
        fake.stdin.close()
        fake.wait(timeout=LIMIT)


if __name__ == "__main__":
    main()

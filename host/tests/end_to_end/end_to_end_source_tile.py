"""A source tile's check box under a quick click: the pointer comes from
outside the tile, and moves, presses and lets go at once, as a touch tap or
a quick click does. Each such click includes or excludes the source and
never opens the context builder for it. A stored source is laid into the
fresh data directory before the program starts. The empty chat's title and
the empty sidebar's message are read out too (the accessibility tree holds
them). Then closes the window and checks the exit status.
Usage: end_to_end_source_tile.py BREVANTIS FAKE_OLLAMA FAKE_CLAUDE"""

import json
import sys
import time

import pyatspi
from Xlib import X
from Xlib.ext import xtest

from desktop_driver import (RunningApplication, accessibles, button, centre, data_directory, has_state, keep_watching,
                            read, showing, shows)

SOURCE_ID = "release-notes"
SOURCE_NAME = "Release notes"
CLICKS = 3
# A click that changed nothing in this time was lost and is made again.
REPEAT = 2.0
# How long the page is watched for a builder that should not open.
WATCH = 1.5


def store_source():
    sources = data_directory() / "context_sources"
    sources.mkdir(parents=True, exist_ok=True)
    document = {"id": SOURCE_ID, "type": "snippet", "path": SOURCE_NAME,
                "content": "Ship the builder on Friday.", "tokenCount": 6}
    (sources / SOURCE_ID).write_text(json.dumps(document), encoding="utf-8")


def check_box(app):
    for node in accessibles(app):
        if read(lambda: node.name) == SOURCE_NAME and read(node.getRoleName) == "check box" and showing(node):
            return node
    return None


def checked(node):
    return has_state(node, pyatspi.STATE_CHECKED)


def quick_click(x, away, point):
    """The pointer rests away from the tile first (the tile sees it leave),
    then moves, presses and lets go with nothing in between."""
    xtest.fake_input(x, X.MotionNotify, x=away[0], y=away[1])
    x.sync()
    xtest.fake_input(x, X.MotionNotify, x=point[0], y=point[1])
    xtest.fake_input(x, X.ButtonPress, 1)
    xtest.fake_input(x, X.ButtonRelease, 1)
    x.sync()


def builder_open(running):
    return button(running.app, "Back to chat") is not None


def box_state(running):
    """"included" or "left out", read from the box as it is now (the tile
    may be made anew when the source list changes); None while none shows."""
    box = check_box(running.app)
    if box is None:
        return None
    return "included" if checked(box) else "left out"


def toggle_by_quick_click(running, away, number):
    """A click that came before the window took input is lost and changes
    nothing: it is made again. One that reached the box toggles it, and the
    builder must not open then or a moment later. The box is found anew for
    each click: the tile moves as "Build Context" above it shows or hides."""
    before = running.wait_for("the source's check box", lambda: box_state(running))
    last_click = -REPEAT

    def outcome():
        nonlocal last_click
        if builder_open(running):
            sys.exit(f"quick click {number} opened the context builder")
        now = box_state(running)
        if now is not None and now != before:
            return True
        box = check_box(running.app)
        point = centre(box) if box is not None else None
        if point is not None and time.monotonic() - last_click >= REPEAT:
            quick_click(running.x, away, point)
            last_click = time.monotonic()
        return False

    running.wait_for(f"quick click {number} to toggle the source", outcome)
    keep_watching(WATCH, lambda: builder_open(running) and f"quick click {number} opened the context builder")
    print(f"quick click {number}: the source is {box_state(running)}")


def main():
    brevantis = sys.argv[1]
    store_source()
    with RunningApplication(brevantis) as running:
        box = running.wait_for("the source's check box", lambda: check_box(running.app))
        point = running.wait_for("the check box on screen", lambda: centre(box))
        # Left of the panel, in the chat column's empty middle.
        settings = running.wait_for("the settings button", lambda: centre(button(running.app, "Settings")))
        away = (point[0] // 2, settings[1] + 200)
        for number in range(1, CLICKS + 1):
            toggle_by_quick_click(running, away, number)
        running.wait_for("the empty chat's title read out", lambda: shows(running.app, "Start a conversation"))
        running.click("the empty sidebar's message read out", lambda: button(running.app, "Open conversation list"),
                      lambda: shows(running.app, "No conversations yet."))
        running.close_and_check_exit()
    print("end to end, source tile: passed")


if __name__ == "__main__":
    main()

"""The hosted model road: the fake Claude service at the address of
BREVANTIS_ANTHROPIC_BASE_URL accepts one key only. The key is typed into the
settings page, tested and saved (into the run's keyring); back on the home
page Claude is chosen, a message is sent, and the streamed answer shows and
is stored. Usage: end_to_end_hosted.py BREVANTIS FAKE_OLLAMA FAKE_CLAUDE"""

import sys

import pyatspi

from desktop_driver import (RunningApplication, accessibles, button, data_directory, enabled, fake_server,
                            showing, stored_files_holding, type_into, wait_for)

KEY = "e2ekey0only0the0fake0service0takes"
MESSAGE = "hello from the hosted end to end test"
ANSWER = "Streamed answer of the fake hosted service."


def enabled_button(app, name):
    found = button(app, name)
    return found if found is not None and enabled(found) else None


def first_key_field(app):
    """The topmost shown key field: the settings page lists the Claude key
    first (a key field keeps its name to itself, like its text)."""
    fields = [node for node in accessibles(app)
              if node.getRoleName() == "password text" and showing(node)]
    return min(fields, key=lambda node: node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).y, default=None)


def save_key_in_settings(running):
    running.click(wait_for("the settings button", lambda: button(running.app, "Settings")))
    field = wait_for("the Claude key field", lambda: first_key_field(running.app))
    type_into(running.x, running.window, field, KEY)
    running.click(wait_for("Test Connection enabled", lambda: enabled_button(running.app, "Test Connection")))
    running.click(wait_for("Save enabled after a passed test", lambda: enabled_button(running.app, "Save")))
    wait_for("the Delete button of a stored key", lambda: button(running.app, "Delete"))
    running.click(wait_for("the back button", lambda: button(running.app, "Back")))


def choose_claude(running):
    trigger = wait_for("the model service button",
                       lambda: next((node for node in (button(running.app, f"Select AI provider. Current: {name}")
                                                       for name in ("OLLAMA", "CLAUDE", "GEMINI", "GPT"))
                                     if node), None))
    running.click(trigger)
    running.click(wait_for("Claude in the menu", lambda: button(running.app, "Claude")))
    wait_for("Claude chosen", lambda: button(running.app, "Select AI provider. Current: CLAUDE"))


def main():
    brevantis, fake_claude = sys.argv[1], sys.argv[3]
    with fake_server([fake_claude, KEY, ANSWER]) as base_address:
        if not base_address.startswith("http://127.0.0.1:"):
            sys.exit("the fake hosted service did not start")
        with RunningApplication(brevantis, {"BREVANTIS_ANTHROPIC_BASE_URL": base_address}) as running:
            save_key_in_settings(running)
            choose_claude(running)
            running.send_message(MESSAGE)
            running.expect_answer(ANSWER)
            if stored_files_holding(data_directory(), KEY):
                sys.exit("the API key was written into the data directory")
            running.close_and_check_exit()
    print("end to end, hosted service: passed")


if __name__ == "__main__":
    main()

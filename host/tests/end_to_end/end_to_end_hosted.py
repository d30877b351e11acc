"""The hosted model road: the fake Claude service at the address of
BREVANTIS_ANTHROPIC_BASE_URL accepts one key only. The key is typed into the
settings page (whose accessibility tree must not hand it out), tested and
saved (into the run's keyring); back on the home page Claude is chosen, a
message is sent, and the streamed answer shows and is stored. Usage: end_to_end_hosted.py BREVANTIS FAKE_OLLAMA FAKE_CLAUDE"""

import sys

from desktop_driver import (RunningApplication, accessibles, button, centre, data_directory, fake_server, read,
                            showing, shows, stored_files_holding, texts_of)

KEY = "e2ekey0only0the0fake0service0takes"
MESSAGE = "hello from the hosted end to end test"
ANSWER = "Streamed answer of the fake hosted service."
TEST_PASSED = "Connection successful! You can now save this API key."


def first_key_field(app):
    """The topmost shown key field: the settings page lists the Claude key first."""
    fields = [(point[1], node) for node in accessibles(app)
              if read(node.getRoleName) == "password text" and showing(node)
              for point in [centre(node)] if point is not None]
    return min(fields, key=lambda found: found[0])[1] if fields else None


def save_key_in_settings(running):
    """Buttons are taken in reading order, so the Claude card's come first.
    This Qt does not tell an item's disabled state through the accessibility
    tree: each step waits for what the click brings about instead."""
    app = running.app
    running.click("the settings page", lambda: button(app, "Settings"), lambda: first_key_field(app))
    field = running.type_into("the Claude key field", lambda: first_key_field(app), KEY)
    if any(KEY in text for text in texts_of(field)):
        sys.exit("the key field hands the typed key to assistive technology")
    running.click("a passed connection test", lambda: button(app, "Test Connection"), lambda: shows(app, TEST_PASSED))
    running.click("the Delete button of a stored key", lambda: button(app, "Save"), lambda: button(app, "Delete"))
    running.click("the home page", lambda: button(app, "Back"), lambda: button(app, "Settings"))


def choose_claude(running):
    app = running.app

    def service_button():
        return next((node for node in (button(app, f"Select AI provider. Current: {name}")
                                       for name in ("OLLAMA", "CLAUDE", "GEMINI", "GPT")) if node), None)

    running.click("the menu of model services", service_button, lambda: button(app, "Claude"))
    running.click("Claude chosen", lambda: button(app, "Claude"),
                  lambda: button(app, "Select AI provider. Current: CLAUDE"))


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

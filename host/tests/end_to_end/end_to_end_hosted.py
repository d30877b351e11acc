"""The hosted model road: the fake Claude service at the address of
BREVANTIS_ANTHROPIC_BASE_URL accepts one key only. The key is typed into the
settings page (whose accessibility tree must not hand it out), tested and
saved (into the run's keyring); back on the home page Claude is chosen, a
message is sent, and the streamed answer shows and is stored. Then the key is
deleted in the settings page: the next message shows and is stored, the chat
says the key is missing, and the fake service (which prints the key of every
request it got) received the deleted key in no request after its deletion.
Then the key is saved again and the error banner's Retry sends that same
question: a request after the new save carries the key, the answer shows, and
the question is stored once.
Usage: end_to_end_hosted.py BREVANTIS FAKE_OLLAMA FAKE_CLAUDE"""

import sys

from desktop_driver import (RunningApplication, accessibles, button, centre, data_directory, fake_peer, message_bubbles,
                            pressable, read, showing, shows, stored_files_holding, texts_of)

KEY = "e2ekey0only0the0fake0service0takes"
MESSAGE = "hello from the hosted end to end test"
ANSWER = "Streamed answer of the fake hosted service."
TEST_PASSED = "Connection successful! You can now save this API key."
AFTER_DELETION = "and this one after the key was deleted"
DELETE_QUESTION = "Are you sure you want to delete your Claude API key?"
KEY_MISSING = "Claude API key not configured."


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


def last_button(app, name):
    """The last shown item labelled name that can be pressed: a dialog's
    button comes after the page's of the same name."""
    found = [node for node in accessibles(app)
             if read(lambda: node.name) == name and showing(node) and pressable(node)]
    return found[-1] if found else None


def delete_key_in_settings(running):
    app = running.app
    running.click("the settings page", lambda: button(app, "Settings"), lambda: first_key_field(app))
    running.click("the question before deleting", lambda: button(app, "Delete"), lambda: shows(app, DELETE_QUESTION))
    running.click("the key deleted", lambda: last_button(app, "Delete"), lambda: not shows(app, DELETE_QUESTION))
    running.click("the home page", lambda: button(app, "Back"), lambda: button(app, "Settings"))


def choose_claude(running):
    app = running.app

    def service_button():
        return next((node for node in (button(app, f"Select AI provider. Current: {name}")
                                       for name in ("OLLAMA", "CLAUDE", "GEMINI", "GPT")) if node), None)

    running.click("the menu of model services", service_button, lambda: button(app, "Claude"))
    running.click("Claude chosen", lambda: button(app, "Claude"),
                  lambda: button(app, "Select AI provider. Current: CLAUDE"))


def stored_messages_holding(text):
    return stored_files_holding(data_directory() / "messages", text)


def send_without_a_key(running, fake, before_deletion):
    """The question is taken at Enter: shown and stored before the missing key fails it."""
    app = running.app
    running.send_message(AFTER_DELETION)
    running.wait_for("the chat saying the key is missing", lambda: shows(app, KEY_MISSING))
    running.wait_for("the question shown", lambda: any(AFTER_DELETION in bubble for bubble in message_bubbles(app)))
    running.wait_for("the question stored", lambda: stored_messages_holding(AFTER_DELETION))
    if KEY in fake.ask("keys")[before_deletion:]:
        sys.exit("a request after the key's deletion carried the deleted key")


def retry_with_a_new_key(running, fake):
    """Retry sends the question the error belongs to, with the key saved since, as no second copy."""
    app = running.app
    save_key_in_settings(running)
    after_save = len(fake.ask("keys"))
    running.click("the answer to the retried question", lambda: button(app, "Retry"),
                  lambda: len(stored_messages_holding(ANSWER)) == 2)
    if KEY not in fake.ask("keys")[after_save:]:
        sys.exit("no request after the key was saved again carried it")
    running.wait_for("the retried question's answer on screen",
                     lambda: sum(ANSWER in bubble for bubble in message_bubbles(app)) == 2)
    shown = [bubble for bubble in message_bubbles(app) if AFTER_DELETION in bubble]
    stored = [path.name for path in stored_messages_holding(AFTER_DELETION)]
    if len(shown) != 1 or len(stored) != 1:
        sys.exit(f"the retried question is not shown and stored once:\n  shown: {shown}\n  stored: {stored}")


def main():
    brevantis, fake_claude = sys.argv[1], sys.argv[3]
    with fake_peer([fake_claude, KEY, ANSWER]) as fake:
        base_address = fake.announced
        if not base_address.startswith("http://127.0.0.1:"):
            sys.exit("the fake hosted service did not start")
        with RunningApplication(brevantis, {"BREVANTIS_ANTHROPIC_BASE_URL": base_address}) as running:
            save_key_in_settings(running)
            choose_claude(running)
            running.send_message(MESSAGE)
            running.expect_answer(ANSWER)
            if stored_files_holding(data_directory(), KEY):
                sys.exit("the API key was written into the data directory")
            before_deletion = len(fake.ask("keys"))
            delete_key_in_settings(running)
            send_without_a_key(running, fake, before_deletion)
            retry_with_a_new_key(running, fake)
            running.close_and_check_exit()
    print("end to end, hosted service: passed")


if __name__ == "__main__":
    main()

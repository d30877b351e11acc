"""What the user is told when the data folder refuses a write or a delete,
with the folder made read-only by a read-only bind mount (as root a mode
change refuses nothing). The whole data folder read-only: a builder turn's save
fails, the builder shows why in an alert, and the document is still there
after going back to the chat and opening the builder again. Before that, the
conversations' folder alone read-only: deleting a conversation fails, the alert
says it is kept, and each of its messages is still stored and shown. Then
closes the window and checks the exit status.
Usage: end_to_end_store_refusals.py BREVANTIS FAKE_OLLAMA"""

import contextlib
import subprocess
import sys

from desktop_driver import (RunningApplication, accessibles, button, data_directory, fake_peer, message_bubbles, read,
                            stored_files_holding)

SUMMARY = "A plan that could not be saved."
DOCUMENT = "# Unsaved plan\n\n- keep it on screen"
QUESTION = "a question whose conversation stays"
ANSWER = "An answer that stays stored."


@contextlib.contextmanager
def read_only(directory):
    """Makes directory read-only for everyone, root included, while the body
    runs: a read-only bind mount of itself, in the run's own mount namespace.
    (A rename into it from outside it crosses the mount: a folder of the data
    directory alone serves only what removes files.)"""
    directory.mkdir(parents=True, exist_ok=True)
    subprocess.run(["mount", "--bind", str(directory), str(directory)], check=True)
    try:
        subprocess.run(["mount", "-o", "remount,bind,ro", str(directory)], check=True)
        yield
    finally:
        subprocess.run(["umount", str(directory)], check=True)


def alert_holding(app, wanted):
    """A shown alert whose text holds wanted, else None."""
    for node in accessibles(app):
        if read(lambda: node.getRoleName()) == "alert" and wanted in (read(lambda: node.name) or ""):
            return node
    return None


def a_refused_builder_save_keeps_the_document(running):
    running.click("the builder", lambda: button(running.app, "Create new context"),
                  lambda: button(running.app, "Back to chat"))
    running.send_message("plan what cannot be saved")
    running.wait_for("the save's alert", lambda: alert_holding(running.app, "Could not save the document"))
    if not alert_holding(running.app, "check that the data folder can be written to"):
        sys.exit("the alert does not say what to do")
    if stored_files_holding(data_directory(), "Unsaved plan"):
        sys.exit("a refused save left a source behind")
    running.click("back to the chat", lambda: button(running.app, "Back to chat"),
                  lambda: button(running.app, "Create new context") or button(running.app, "Open conversation list"))
    running.click("the builder again", lambda: button(running.app, "Create new context"),
                  lambda: button(running.app, "Back to chat"))
    # The document's actions show only for a document that is not empty.
    running.wait_for("the unsaved document, kept", lambda: button(running.app, "Copy current tab"))
    if not alert_holding(running.app, "Could not save the document"):
        sys.exit("the alert went with the page")
    running.click("back to the chat", lambda: button(running.app, "Back to chat"),
                  lambda: not button(running.app, "Back to chat"))


def a_refused_conversation_delete_keeps_every_message(running, fake):
    running.send_message(QUESTION)
    fake.tell("release")
    running.wait_for("the answer stored", lambda: stored_files_holding(data_directory() / "messages", ANSWER))
    # The conversation is named after the answer: its last write before the delete.
    running.wait_for("the title stored", lambda: stored_files_holding(data_directory() / "conversations", ANSWER))
    before = sorted(path.name for path in (data_directory() / "messages").iterdir())
    running.click("the open conversation list", lambda: button(running.app, "Open conversation list"),
                  lambda: button(running.app, "Close conversation list"))
    with read_only(data_directory() / "conversations"):
        running.click("the delete question", lambda: button(running.app, "Delete conversation"),
                      lambda: button(running.app, "Delete"))
        running.click("the confirmed delete", lambda: button(running.app, "Delete"),
                      lambda: alert_holding(running.app, "The conversation is kept"))
    after = sorted(path.name for path in (data_directory() / "messages").iterdir())
    if after != before or len(after) != 2:
        sys.exit(f"the failed delete changed the stored messages: {before} -> {after}")
    bubbles = message_bubbles(running.app)
    if not any(QUESTION in shown for shown in bubbles) or not any(ANSWER in shown for shown in bubbles):
        sys.exit("the kept conversation does not show its messages:\n  " + "\n  ".join(bubbles))


def main():
    brevantis, fake_ollama = sys.argv[1], sys.argv[2]
    with fake_peer([fake_ollama, ANSWER]) as chat_fake:
        if chat_fake.announced != "ready":
            sys.exit("the fake model server did not start")
        with RunningApplication(brevantis) as running:
            a_refused_conversation_delete_keeps_every_message(running, chat_fake)
            running.close_and_check_exit()
    with fake_peer([fake_ollama, SUMMARY, DOCUMENT]) as builder_fake:
        if builder_fake.announced != "ready":
            sys.exit("the fake model server did not start")
        with RunningApplication(brevantis) as running, read_only(data_directory()):
            a_refused_builder_save_keeps_the_document(running)
            running.close_and_check_exit()
    print("end to end, refused writes and deletes: passed")


if __name__ == "__main__":
    main()

"""Answers that end without the server's closing line: the fake Ollama
server leaves it out of every answer. Opens the context builder from the
chat's empty state and sends a turn: the builder shows the error, and no
source is stored. Back in the chat, a question's answer is stored as the
error, never the half answer as a whole one. Then closes the window and
checks the exit status. Usage: end_to_end_unfinished.py BREVANTIS FAKE_OLLAMA"""

import sys

from desktop_driver import (RunningApplication, button, data_directory, fake_peer, keep_watching, message_bubbles,
                            stored_files_holding)

ANSWER = "Streamed answer of the fake model."
DOCUMENT = "# Release plan\n\n- ship the builder"
QUESTION = "how far is the release"
UNFINISHED = "The answer ended before the service finished it"
# How long a source that should not be written is watched for.
WATCH = 3.0


def shows_the_error(running):
    return any(UNFINISHED in bubble for bubble in message_bubbles(running.app))


def a_builder_turn_saves_nothing(running, fake):
    # Every answer streams at once, so a whole turn would have its save
    # summarised and stored within the watch.
    fake.tell("release")
    running.click("the builder", lambda: button(running.app, "Create new context"),
                  lambda: button(running.app, "Back to chat"))
    running.send_message("plan the release")
    running.wait_for("the builder's error", lambda: shows_the_error(running))
    keep_watching(WATCH, lambda: stored_files_holding(data_directory() / "context_sources", "Release plan")
                  and "the unfinished turn's document was stored as a source")


def conversation_of(message_file):
    return message_file.name.split("_")[0]


def a_question_keeps_the_error(running):
    running.click("the chat", lambda: button(running.app, "Back to chat"),
                  lambda: not button(running.app, "Back to chat"))
    running.send_message(QUESTION)
    # One file a message, named after its conversation and itself.
    messages = data_directory() / "messages"
    error = running.wait_for("the stored error", lambda: stored_files_holding(messages, UNFINISHED))
    question = stored_files_holding(messages, QUESTION)
    if [conversation_of(path) for path in question] != [conversation_of(path) for path in error]:
        sys.exit("the error is not stored once with the question's conversation")
    whole = stored_files_holding(data_directory(), ANSWER)
    if whole:
        sys.exit(f"the half answer was stored as a whole one in {whole[0]}")


def main():
    brevantis, fake_ollama = sys.argv[1], sys.argv[2]
    with fake_peer([fake_ollama, "--without-closing-line", ANSWER, DOCUMENT]) as fake:
        if fake.announced != "ready":
            sys.exit("the fake model server did not start")
        with RunningApplication(brevantis) as running:
            a_builder_turn_saves_nothing(running, fake)
            a_question_keeps_the_error(running)
            running.close_and_check_exit()
    print("end to end, unfinished answers: passed")


if __name__ == "__main__":
    main()

"""The local model road: types a message into the chat input, presses Enter
and, while the fake Ollama server holds its answer half-way, starts a new
conversation from the sidebar. The answer must not show there; released, it
is stored with its own conversation; a question in the new conversation
carries none of the first one's messages in its prompt; opened again, the
first conversation shows its question and answer. Then closes the window and
checks the exit status. Usage: end_to_end.py BREVANTIS FAKE_OLLAMA FAKE_CLAUDE"""

import json
import sys

from desktop_driver import (RunningApplication, accessibles, button, centre, data_directory, fake_peer, message_bubbles,
                            pressable, read, showing, shows, stored_files_holding)

FIRST = "hello from the end to end test"
SECOND = "and now something else"
ANSWER = "Streamed answer of the fake model."
HALF = ANSWER[: len(ANSWER) // 2]


def sidebar_rows(app, title):
    """The sidebar's rows titled title, top to bottom."""
    rows = [node for node in accessibles(app)
            if read(lambda: node.name) == title and showing(node) and pressable(node) and centre(node)]
    return sorted(rows, key=lambda node: centre(node)[1])


def shown_bubbles(app, wanted):
    """The shown message bubbles once there are as many as wanted and the
    last holds the answer, else None."""
    bubbles = message_bubbles(app)
    return bubbles if len(bubbles) == wanted and ANSWER in bubbles[-1] else None


def start_a_new_conversation_while_the_answer_streams(running):
    running.send_message(FIRST)
    running.wait_for("the first half of the answer streaming", lambda: shows(running.app, HALF))
    running.click("the open conversation list", lambda: button(running.app, "Open conversation list"),
                  lambda: button(running.app, "Close conversation list"))
    running.click("a new conversation", lambda: button(running.app, "New Conversation"),
                  lambda: not shows(running.app, HALF))


def ask_in_the_new_conversation(running, fake):
    fake.tell("release")
    running.wait_for("the first answer stored", lambda: stored_files_holding(data_directory(), ANSWER))
    running.send_message(SECOND)
    running.wait_for("the new conversation's answer", lambda: any(ANSWER in shown for shown in message_bubbles(running.app)))
    bubbles = message_bubbles(running.app)
    if len(bubbles) != 2 or SECOND not in bubbles[0]:
        sys.exit("the new conversation shows more than its own messages:\n  " + "\n  ".join(bubbles))
    asked = [json.loads(body)["prompt"] for body in fake.ask("prompts")]
    prompt = next((text for text in asked if SECOND in text), None)
    if prompt is None or "Assistant:" in prompt or FIRST in prompt:
        sys.exit(f"the new conversation's prompt carries the first one's messages: {prompt!r}")


def open_the_first_conversation(running):
    # Both conversations are named after the fake's answer; the first one,
    # changed longer ago, is the lower row.
    running.click("the first conversation", lambda: (sidebar_rows(running.app, ANSWER) or [None])[-1],
                  lambda: any(FIRST in shown for shown in message_bubbles(running.app)))
    bubbles = running.wait_for("the first conversation's question and answer", lambda: shown_bubbles(running.app, 2))
    if FIRST not in bubbles[0]:
        sys.exit("the first conversation does not show its question:\n  " + "\n  ".join(bubbles))


def main():
    brevantis, fake_ollama = sys.argv[1], sys.argv[2]
    with fake_peer([fake_ollama, ANSWER]) as fake:
        if fake.announced != "ready":
            sys.exit("the fake model server did not start")
        with RunningApplication(brevantis) as running:
            start_a_new_conversation_while_the_answer_streams(running)
            ask_in_the_new_conversation(running, fake)
            open_the_first_conversation(running)
            running.close_and_check_exit()
    print("end to end, local model: passed")


if __name__ == "__main__":
    main()

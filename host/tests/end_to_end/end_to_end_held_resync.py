"""A send is taken whole at the key press: with the global context taken in
the context panel, a send first brings the native core's context router up
to date. The program runs under gdb, which stops the native core's thread as
it clears the router for the send in conversation A while the window goes on;
meanwhile the user opens conversation B from the sidebar. Released, A's
question is stored in A and sent with A's history and nothing of B's; B shows
only its own messages; A's answer is stored in A. Then closes the window and
checks the exit status. Usage: end_to_end_held_resync.py BREVANTIS FAKE_OLLAMA"""

import json
import sys

import pyatspi

from desktop_driver import (accessibles, button, centre, data_directory, fake_peer, has_state, message_bubbles, pressable,
                            read, showing)
from held_native_core import HeldNativeCore

ANSWER = "Noted by the fake model."
FIRST_IN_A = "what ships on friday"
FIRST_IN_B = "who reviews the builder"
HELD_IN_A = "and what ships after that"
SOURCE = "release-plan"
SOURCE_NAME = "Release plan"
GLOBAL_CONTEXT = "Global Context (All)"
# The native core's entry that a resync calls first, on the core's own thread.
ROUTER_CLEARING = "quillfen::api::clear_context[abi:cxx11]()"


def store_a_source():
    """A stored snippet, there before the program starts."""
    folder = data_directory() / "context_sources"
    folder.mkdir(parents=True)
    (folder / SOURCE).write_text(json.dumps({"id": SOURCE, "type": "snippet", "path": SOURCE_NAME,
                                             "content": "The builder ships on Friday."}))


def radio(app, name):
    return next((node for node in accessibles(app)
                 if read(lambda: node.name) == name and read(node.getRoleName) == "radio button" and showing(node)), None)


def settled(find, seen):
    """What find gives once it stands where it stood at the last poll: the
    context panel slides in after the window shows."""
    node = find()
    point = centre(node) if node is not None else None
    rests = point is not None and seen.get("point") == point
    seen["point"] = point
    return node if rests else None


def take_the_global_context(running):
    """Every source in context, so that a send brings the router up to date
    first (a new conversation starts without context)."""
    find = lambda: radio(running.app, GLOBAL_CONTEXT)
    seen = {}
    running.wait_for("the context panel at rest", lambda: settled(find, seen))
    running.click("the global context taken", find,
                  lambda: find() is not None and has_state(find(), pyatspi.STATE_CHECKED))


def stored_messages():
    folder = data_directory() / "messages"
    return [json.loads(path.read_text()) for path in folder.iterdir()] if folder.is_dir() else []


def conversation_asked(question):
    """The conversation whose stored question is question, once it is stored."""
    return next((message["conversationId"] for message in stored_messages() if message["content"] == question), None)


def answers_in(conversation):
    return [message for message in stored_messages()
            if message["conversationId"] == conversation and message["role"] == "assistant"]


def sidebar_rows(app):
    """The sidebar's conversation rows (all named after the fake's answer), newest first."""
    rows = [node for node in accessibles(app)
            if read(lambda: node.name) == ANSWER and showing(node) and pressable(node) and centre(node)]
    return sorted(rows, key=lambda node: centre(node)[1])


def showing_question(app, question):
    return any(question in bubble for bubble in message_bubbles(app))


def ask_and_wait_for_the_answer(running, question):
    running.send_message(question)
    conversation = running.wait_for(f"{question!r} stored", lambda: conversation_asked(question))
    running.wait_for(f"the answer to {question!r} stored", lambda: answers_in(conversation))
    return conversation


def two_conversations(running):
    a = ask_and_wait_for_the_answer(running, FIRST_IN_A)
    running.click("the open conversation list", lambda: button(running.app, "Open conversation list"),
                  lambda: button(running.app, "Close conversation list"))
    running.click("a new conversation", lambda: button(running.app, "New Conversation"),
                  lambda: not showing_question(running.app, FIRST_IN_A))
    b = ask_and_wait_for_the_answer(running, FIRST_IN_B)
    running.click("conversation A", lambda: (sidebar_rows(running.app) or [None])[-1],
                  lambda: showing_question(running.app, FIRST_IN_A))
    return a, b


def send_in_a_and_open_b_while_the_resync_is_held(running):
    running.hold_next_call()
    running.send_message(HELD_IN_A)
    running.wait_until_held("the send's resync held in the native core")
    running.click("conversation B", lambda: (sidebar_rows(running.app) or [None])[0],
                  lambda: showing_question(running.app, FIRST_IN_B))
    if conversation_asked(HELD_IN_A) is not None:
        sys.exit("the question was stored before its resync ended: the hold did not cover the click")
    running.release()


def check_the_send_stayed_in_a(running, fake, a, b):
    asked_in = running.wait_for("the held question stored", lambda: conversation_asked(HELD_IN_A))
    if asked_in != a:
        sys.exit(f"the question asked in A was stored in {'B' if asked_in == b else asked_in}")
    running.wait_for("A's second answer stored", lambda: len(answers_in(a)) == 2)
    if len(answers_in(b)) != 1:
        sys.exit(f"B holds {len(answers_in(b))} answers, not its own one")
    bubbles = message_bubbles(running.app)
    if len(bubbles) != 2 or not showing_question(running.app, FIRST_IN_B):
        sys.exit("B shows more than its own messages:\n  " + "\n  ".join(bubbles))
    prompts = [json.loads(body)["prompt"] for body in fake.ask("prompts")]
    held = [prompt for prompt in prompts if HELD_IN_A in prompt]
    if not any(FIRST_IN_A in prompt for prompt in held) or any(FIRST_IN_B in prompt for prompt in held):
        sys.exit(f"the question asked in A was not sent with A's history alone: {held!r}")


def main():
    brevantis, fake_ollama = sys.argv[1], sys.argv[2]
    store_a_source()
    with fake_peer([fake_ollama, ANSWER]) as fake:
        if fake.announced != "ready":
            sys.exit("the fake model server did not start")
        fake.tell("release")  # every answer streams at once
        with HeldNativeCore(brevantis, ROUTER_CLEARING) as running:
            a, b = two_conversations(running)
            take_the_global_context(running)
            send_in_a_and_open_b_while_the_resync_is_held(running)
            check_the_send_stayed_in_a(running, fake, a, b)
            running.close_and_check_exit()
    print("end to end, a send during a held resync: passed")


if __name__ == "__main__":
    main()

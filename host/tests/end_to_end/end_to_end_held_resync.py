"""A send is taken whole at the key press: with the global context taken in
the context panel, a send first has the native core's context router hold
the sources it was asked with. The program runs under gdb, which stops the
native core's thread as it clears the router for the send in conversation A
while the window goes on; meanwhile the user opens conversation B from the
sidebar. Released, A's question is stored in A and sent with A's history and
nothing of B's; B shows only its own messages; A's answer is stored in A.
Then, held the same way for a send in B, the user starts a new conversation,
which turns to anonymous mode and would clear the router: released, B's
question is sent with the source's text and stored with its answer in B, and
the new conversation shows none of it. Then closes the window and checks the
exit status. Usage: end_to_end_held_resync.py BREVANTIS FAKE_OLLAMA"""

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
HELD_IN_B = "when does the builder ship"
SOURCE = "release-plan"
SOURCE_NAME = "Release plan"
SOURCE_TEXT = "The builder ships on Friday."
GLOBAL_CONTEXT = "Global Context (All)"
ANONYMOUS = "Anonymous (No Context)"
# The native core's entry that a send's hold of the router calls first, on the core's own thread.
ROUTER_CLEARING = "quillfen::api::clear_context[abi:cxx11]()"


def store_a_source():
    """A stored snippet, there before the program starts."""
    folder = data_directory() / "context_sources"
    folder.mkdir(parents=True)
    (folder / SOURCE).write_text(json.dumps({"id": SOURCE, "type": "snippet", "path": SOURCE_NAME,
                                             "content": SOURCE_TEXT}))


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


def checked(app, name):
    node = radio(app, name)
    return node is not None and has_state(node, pyatspi.STATE_CHECKED)


def take_the_global_context(running):
    """Every source in context, so that a send has the router hold them
    first (a new conversation starts without context)."""
    find = lambda: radio(running.app, GLOBAL_CONTEXT)
    seen = {}
    running.wait_for("the context panel at rest", lambda: settled(find, seen))
    running.click("the global context taken", find, lambda: checked(running.app, GLOBAL_CONTEXT))


def stored_messages():
    folder = data_directory() / "messages"
    return [json.loads(path.read_text()) for path in folder.iterdir()] if folder.is_dir() else []


def conversation_asked(question):
    """The conversation whose stored question is question, once it is stored."""
    return next((message["conversationId"] for message in stored_messages() if message["content"] == question), None)


def answers_in(conversation):
    return [message for message in stored_messages()
            if message["conversationId"] == conversation and message["role"] == "assistant"]


def sidebar_row(app, conversation):
    """The sidebar's row of the conversation. The rows are all named after the
    fake's answer and listed latest changed first, as the stored conversations
    are ordered by their last change (a question stored at Enter moves its
    conversation up); None while the list and the store differ in length."""
    rows = [node for node in accessibles(app)
            if read(lambda: node.name) == ANSWER and showing(node) and pressable(node) and centre(node)]
    stored = [json.loads(path.read_text()) for path in (data_directory() / "conversations").iterdir()]
    latest_first = [found["id"] for found in sorted(stored, key=lambda found: found["lastModifiedAt"], reverse=True)]
    if len(rows) != len(latest_first) or conversation not in latest_first:
        return None
    return sorted(rows, key=lambda node: centre(node)[1])[latest_first.index(conversation)]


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
    running.click("conversation A", lambda: sidebar_row(running.app, a), lambda: showing_question(running.app, FIRST_IN_A))
    return a, b


def prompts_asking(fake, question):
    return [prompt for prompt in (json.loads(body)["prompt"] for body in fake.ask("prompts")) if question in prompt]


def release_after(running, fake, question, click):
    """Holds the native core where it clears the router for the send of
    question, clicks meanwhile, then lets the core go."""
    running.hold_next_call()
    running.send_message(question)
    running.wait_until_held(f"the router held for {question!r} in the native core")
    click()
    if prompts_asking(fake, question):
        sys.exit(f"{question!r} was sent before the click took effect: the hold did not cover it")
    running.release()


def send_in_a_and_open_b_while_the_resync_is_held(running, fake, b):
    release_after(running, fake, HELD_IN_A,
                  lambda: running.click("conversation B", lambda: sidebar_row(running.app, b),
                                        lambda: showing_question(running.app, FIRST_IN_B)))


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
    held = prompts_asking(fake, HELD_IN_A)
    if not any(FIRST_IN_A in prompt for prompt in held) or any(FIRST_IN_B in prompt for prompt in held):
        sys.exit(f"the question asked in A was not sent with A's history alone: {held!r}")


def send_in_b_and_start_a_new_conversation_while_the_router_is_held(running, fake):
    app = running.app
    take_the_global_context(running)
    release_after(running, fake, HELD_IN_B,
                  lambda: running.click("a new conversation in anonymous mode", lambda: button(app, "New Conversation"),
                                        lambda: not showing_question(app, FIRST_IN_B) and checked(app, ANONYMOUS)))


def check_the_send_kept_its_context(running, fake, b):
    running.wait_for("B's second answer stored", lambda: len(answers_in(b)) == 2)
    if conversation_asked(HELD_IN_B) != b:
        sys.exit(f"the question asked in B was stored in {conversation_asked(HELD_IN_B)}")
    held = prompts_asking(fake, HELD_IN_B)
    if len(held) != 1 or SOURCE_TEXT not in held[0]:
        sys.exit(f"the question asked with the global context was not sent with the source's text: {held!r}")
    if message_bubbles(running.app):
        sys.exit("the new conversation shows messages:\n  " + "\n  ".join(message_bubbles(running.app)))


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
            send_in_a_and_open_b_while_the_resync_is_held(running, fake, b)
            check_the_send_stayed_in_a(running, fake, a, b)
            send_in_b_and_start_a_new_conversation_while_the_router_is_held(running, fake)
            check_the_send_kept_its_context(running, fake, b)
            running.close_and_check_exit()
    print("end to end, a send during a held resync: passed")


if __name__ == "__main__":
    main()

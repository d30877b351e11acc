"""The context builder's saves: opens the builder from the chat's empty
state and, while the fake Ollama server holds the summaries of the first
save, ends a second turn: released, one source is left. Then, while the
summaries of a third turn's save are held, deletes the document from the
builder's top bar: released, no source comes back. Then closes the window
and checks the exit status. Usage: end_to_end_builder.py BREVANTIS FAKE_OLLAMA"""

import json
import sys

from desktop_driver import RunningApplication, button, data_directory, fake_peer, keep_watching, stored_files_holding

SUMMARY = "A plan to ship the builder."
DOCUMENT = "# Release plan\n\n- ship the builder"
# Each save asks for three summaries.
SUMMARIES_PER_SAVE = 3
# How long a source that should not be written again is watched for.
WATCH = 3.0


def summary_requests(fake):
    """The answer requests that are not builder turns (which carry the user's input)."""
    return [body for body in fake.ask("prompts") if "USER INPUT:" not in json.loads(body)["prompt"]]


def builder_turns(fake):
    return len(fake.ask("prompts")) - len(summary_requests(fake))


def sources():
    return stored_files_holding(data_directory() / "context_sources", "Release plan")


def turn(running, fake, text, summaries_asked):
    """Sends text in the builder, then waits until its save asked for its summaries."""
    turns = builder_turns(fake)
    running.send_message(text)
    running.wait_for(f"the builder's turn {text!r}", lambda: builder_turns(fake) == turns + 1)
    running.wait_for(f"{summaries_asked} summary requests", lambda: len(summary_requests(fake)) >= summaries_asked)


def watch_sources(running, what, expected):
    """Fails when the stored sources are ever not expected in the next WATCH seconds."""
    keep_watching(WATCH, lambda: len(sources()) != expected and f"{what}: {len(sources())} sources stored, not {expected}")


def two_quick_turns_of_a_new_document(running, fake):
    running.click("the builder", lambda: button(running.app, "Create new context"),
                  lambda: button(running.app, "Back to chat"))
    turn(running, fake, "plan the release", 1)
    # The first save waits for its summaries while the second turn ends.
    running.send_message("add the shipping")
    running.wait_for("the second turn", lambda: builder_turns(fake) == 2)
    fake.tell("release")
    running.wait_for("both saves' summaries", lambda: len(summary_requests(fake)) >= 2 * SUMMARIES_PER_SAVE)
    running.wait_for("the saved source", sources)
    watch_sources(running, "after two quick turns", 1)


def delete_while_a_save_waits(running, fake):
    fake.tell("hold")
    turn(running, fake, "add the date", 2 * SUMMARIES_PER_SAVE + 1)
    running.click("the delete question", lambda: button(running.app, "Delete context"),
                  lambda: button(running.app, "Delete"))
    running.click("the confirmed delete", lambda: button(running.app, "Delete"),
                  lambda: not button(running.app, "Back to chat"))
    running.wait_for("no source after the delete", lambda: not sources())
    fake.tell("release")
    running.wait_for("the held save's summaries", lambda: len(summary_requests(fake)) >= 3 * SUMMARIES_PER_SAVE)
    watch_sources(running, "after the delete", 0)


def main():
    brevantis, fake_ollama = sys.argv[1], sys.argv[2]
    with fake_peer([fake_ollama, SUMMARY, DOCUMENT]) as fake:
        if fake.announced != "ready":
            sys.exit("the fake model server did not start")
        with RunningApplication(brevantis) as running:
            two_quick_turns_of_a_new_document(running, fake)
            delete_while_a_save_waits(running, fake)
            running.close_and_check_exit()
    print("end to end, context builder: passed")


if __name__ == "__main__":
    main()

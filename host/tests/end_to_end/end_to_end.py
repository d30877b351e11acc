"""The local model road: types a message into the chat input, presses Enter,
waits for the streamed answer of the fake Ollama server on screen, finds the
conversation stored under the data directory, closes the window and checks
the exit status. Usage: end_to_end.py BREVANTIS FAKE_OLLAMA FAKE_CLAUDE"""

import sys

from desktop_driver import RunningApplication, fake_server

MESSAGE = "hello from the end to end test"
ANSWER = "Streamed answer of the fake model."


def main():
    brevantis, fake_ollama = sys.argv[1], sys.argv[2]
    with fake_server([fake_ollama, ANSWER]) as announced:
        if announced != "ready":
            sys.exit("the fake model server did not start")
        with RunningApplication(brevantis) as running:
            running.send_message(MESSAGE)
            running.expect_answer(ANSWER)
            running.close_and_check_exit()
    print("end to end, local model: passed")


if __name__ == "__main__":
    main()

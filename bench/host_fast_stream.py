"""The real program under a local model server that sends its answer as fast
as the socket takes it: 720,000 short lines. While they arrive, keys are
typed into the context panel's preset name field and timed to the screen
(typing_probe.py; a key in the chat input would stop the answer); prints
how long the keys took to show, the program's peak memory and how long after
the last line was sent the answer was stored. With --long-line N, the answer
is instead one line of N letters (the reader's line limit is 16 MiB), with
--spaced one of N characters of words, then the last words. The server sends
a first line at once and holds the rest until the probe has typed its word;
later answers (the conversation's title) are a few words.
Run by host_fast_stream.sh under the end-to-end harness (its own network
namespace, Xvfb, a fresh home directory).
Usage: host_fast_stream.py BREVANTIS [LINES | --long-line N [--spaced]]"""

import http.server
import pathlib
import sys
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "host" / "tests" / "end_to_end"))

from desktop_driver import (RunningApplication, accessibles, button, data_directory, has_state, showing,  # noqa: E402
                            shows, tap_key, texts_of)
import pyatspi  # noqa: E402
from Xlib import X, XK  # noqa: E402
from Xlib.ext import xtest  # noqa: E402
from typing_probe import measure  # noqa: E402

FIRST_WORDS = "The flood begins."
LAST_WORDS = "END-OF-THE-FLOOD"
PRESET_NAME_HINT = "New preset name..."
TAGS = b'{"models":[{"name":"llama3.2:latest","size":2019393189}]}'


def answer_line(text):
    return b'{"model":"llama3.2","response":"' + text + b'","done":false}\n'


def flood_lines(lines):
    return [answer_line(b"w%d " % i) for i in range(lines)]


def long_line(characters, spaced):
    if not spaced:
        return [answer_line(b"x" * characters)]
    words = b"".join(b"word%d " % (i % 1000) for i in range(characters // 7 + 1))
    return [answer_line(words[:characters])]


DONE_LINE = b'{"model":"llama3.2","response":"","done":true,"done_reason":"stop"}\n'


def closing_lines():
    return [answer_line(LAST_WORDS.encode()), DONE_LINE]


class FloodServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, rest):
        self.first = answer_line(FIRST_WORDS.encode() + b" ")
        self.rest = rest
        self.released = threading.Event()
        self.sent_at = None
        self.answered = 0
        super().__init__(("127.0.0.1", 11434), FloodHandler)


class FloodHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *_):
        pass

    def head(self, status, length, content_type):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(length))
        self.end_headers()
        self.wfile.flush()

    def answer(self, status, body, content_type):
        self.head(status, len(body), content_type)
        self.connection.sendall(body)

    def do_GET(self):
        self.answer(200, TAGS if self.path == "/api/tags" else b"{}", "application/json")

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.path != "/api/generate":
            self.answer(404, b"{}", "application/json")
            return
        server = self.server
        server.answered += 1
        if server.answered > 1:
            self.answer(200, answer_line(b"Flood") + DONE_LINE, "application/x-ndjson")
            return
        self.head(200, len(server.first) + len(server.rest), "application/x-ndjson")
        self.connection.sendall(server.first)
        server.released.wait()
        self.connection.sendall(server.rest)
        server.sent_at = time.monotonic()


def stored(wanted):
    """Whether a stored file holds wanted; read as bytes, which takes the
    probe's thread less time from its keys than decoded text would."""
    return any(path.is_file() and wanted in path.read_bytes() for path in data_directory().rglob("*"))


def open_context_panel(running):
    control = running.x.keysym_to_keycode(XK.string_to_keysym("Control_L"))
    xtest.fake_input(running.x, X.KeyPress, control)
    tap_key(running.x, "e")
    xtest.fake_input(running.x, X.KeyRelease, control)
    running.x.sync()
    running.wait_for("the context panel", lambda: button(running.app, "New Preset"))


def preset_name_field(running):
    """The context panel's name field for a new preset, once open."""
    return next((node for node in accessibles(running.app) if has_state(node, pyatspi.STATE_EDITABLE)
                 and showing(node) and PRESET_NAME_HINT in texts_of(node)), None)


def open_preset_name_field(running):
    """Opens the context panel's name field for a new preset: a field of the
    window whose typing leaves the answer alone."""
    open_context_panel(running)
    running.click("the preset name field", lambda: button(running.app, "New Preset"),
                  lambda: preset_name_field(running))


def main():
    brevantis, options = sys.argv[1], sys.argv[2:]
    if options[:1] == ["--long-line"]:
        characters, spaced = int(options[1]), options[2:] == ["--spaced"]
        lines = long_line(characters, spaced)
        what = f"one line of {characters} characters of {'words' if spaced else 'letters'}"
    else:
        count = int(options[0]) if options else 720000
        lines, what = flood_lines(count), f"{count} lines"
    server = FloodServer(b"".join(lines + closing_lines()))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    with RunningApplication(brevantis) as running:
        open_preset_name_field(running)
        running.send_message("flood me")
        running.wait_for("the first words of the answer", lambda: shows(running.app, FIRST_WORDS))
        measure(running, lambda: preset_name_field(running), what, server.released.set, lambda: server.sent_at,
                lambda: stored(LAST_WORDS.encode()))
        running.close_and_check_exit()


if __name__ == "__main__":
    main()

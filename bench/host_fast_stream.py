"""The real program under a local model server that sends its answer as fast
as the socket takes it: 720,000 short lines. Prints how long after the last
line was sent the answer was stored, the program's peak memory, and how
long the window took to answer Ctrl+E (the context panel's shortcut) while
the lines arrived. With --long-line N, the answer is instead one line of N
letters (the reader's line limit is 16 MiB), then the last words. Run by
host_fast_stream.sh under the end-to-end harness (its own network namespace,
Xvfb, a fresh home directory).
Usage: host_fast_stream.py BREVANTIS [LINES | --long-line N]"""

import http.server
import os
import pathlib
import sys
import threading
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "host" / "tests" / "end_to_end"))

from desktop_driver import (RunningApplication, accessibles, data_directory, read, showing,  # noqa: E402
                            stored_files_holding, tap_key)
from Xlib import X, XK  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

LAST_WORDS = "END-OF-THE-FLOOD"
KEY_LIMIT = 5.0  # seconds a key may take before it counts as unanswered
TAGS = b'{"models":[{"name":"llama3.2:latest","size":2019393189}]}'


def answer_line(text):
    return b'{"model":"llama3.2","response":"' + text + b'","done":false}\n'


def flood_body(lines):
    parts = [answer_line(b"w%d " % i) for i in range(lines)]
    return closed_body(parts)


def long_line_body(letters):
    return closed_body([answer_line(b"x" * letters)])


def closed_body(parts):
    parts.append(answer_line(LAST_WORDS.encode()))
    parts.append(b'{"model":"llama3.2","response":"","done":true,"done_reason":"stop"}\n')
    return b"".join(parts)


class FloodServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, body):
        self.body = body
        self.sent_at = None
        super().__init__(("127.0.0.1", 11434), FloodHandler)


class FloodHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *_):
        pass

    def answer(self, status, body, content_type):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.flush()
        self.connection.sendall(body)

    def do_GET(self):
        self.answer(200, TAGS if self.path == "/api/tags" else b"{}", "application/json")

    def do_POST(self):
        self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.path != "/api/generate":
            self.answer(404, b"{}", "application/json")
            return
        self.answer(200, self.server.body, "application/x-ndjson")
        self.server.sent_at = time.monotonic()


def proc_status_of(pid):
    """The process's status file: /proc may be the one outside the run's
    process namespace, where the process has another number."""
    own_namespace = os.readlink("/proc/self/ns/pid")
    for status in pathlib.Path("/proc").glob("[0-9]*/status"):
        try:
            text = status.read_text()
            same_run = os.readlink(status.parent / "ns" / "pid") == own_namespace
        except OSError:  # ended meanwhile, or another user's
            continue
        nspid = next((line.split()[1:] for line in text.splitlines() if line.startswith("NSpid:")), [])
        if nspid and nspid[-1] == str(pid) and same_run:
            return status
    sys.exit("the program's memory cannot be read")


def resident_mb(status_file):
    status = status_file.read_text()
    fields = dict(line.split(":", 1) for line in status.splitlines() if ":" in line)
    return int(fields["VmRSS"].split()[0]) // 1024, int(fields["VmHWM"].split()[0]) // 1024


def panel_title_showing(app):
    return any(read(lambda: node.name) == "Context Sources" and showing(node) for node in accessibles(app))


def press_ctrl_e(x):
    control = x.keysym_to_keycode(XK.string_to_keysym("Control_L"))
    xtest.fake_input(x, X.KeyPress, control)
    tap_key(x, "e")
    xtest.fake_input(x, X.KeyRelease, control)
    x.sync()


def main():
    brevantis = sys.argv[1]
    if sys.argv[2:3] == ["--long-line"]:
        letters = int(sys.argv[3])
        body, sent = long_line_body(letters), f"one line of {letters} letters"
    else:
        lines = int(sys.argv[2]) if len(sys.argv) > 2 else 720000
        body, sent = flood_body(lines), f"{lines} lines"
    server = FloodServer(body)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    with RunningApplication(brevantis) as running:
        status_file = proc_status_of(running.process.pid)
        idle_rss, _ = resident_mb(status_file)
        running.send_message("flood me")
        asked_at = time.monotonic()
        key_latencies = []
        stored_at = None
        while stored_at is None and time.monotonic() - asked_at < 600:
            # A key while the answer arrives: the panel must follow it.
            was_open = panel_title_showing(running.app)
            pressed = time.monotonic()
            press_ctrl_e(running.x)
            while panel_title_showing(running.app) == was_open and time.monotonic() - pressed < KEY_LIMIT:
                time.sleep(0.02)
            key_latencies.append(time.monotonic() - pressed)
            if stored_files_holding(data_directory(), LAST_WORDS):
                stored_at = time.monotonic()
        rss, peak = resident_mb(status_file)
        running.close_and_check_exit()
    if stored_at is None or server.sent_at is None:
        sys.exit("the answer was not stored within 10 minutes")
    load = " ".join(pathlib.Path("/proc/loadavg").read_text().split()[:3])
    print(f"{sent} sent in {server.sent_at - asked_at:.1f} s after the question; answer stored "
          f"{stored_at - server.sent_at:.1f} s after the last line (target < 60)")
    print(f"memory: idle {idle_rss} MB, peak {peak} MB, after the answer {rss} MB (target < 400)")
    answered = [latency for latency in key_latencies if latency < KEY_LIMIT]
    print(f"Ctrl+E pressed {len(key_latencies)} times while streaming, answered within {KEY_LIMIT:.0f} s "
          f"{len(answered)} times; longest answered {max(answered, default=0) * 1000:.0f} ms (includes the panel's "
          f"250 ms closing slide and reading the accessibility tree)")
    print(f"load average {load}, {os.cpu_count()} cores")


if __name__ == "__main__":
    main()

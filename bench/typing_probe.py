"""Whether the real program's window answers keys while an answer arrives:
types into a text field as a person would, through X input, and times each
key from its press to its character on the screen. The screen is read from
the X server, never through the program: a character shows only once the
program's UI thread has handled its key and drawn a frame, so a thread held
by the answer shows as a late key.

After a word of its own, the probe types "m" and BackSpace in turn: the text
then ends one letter further right, or back again. Which of the two the
screen shows is told by the rightmost drawn column of the field, far enough
from the middle that the blinking text cursor cannot pass for a letter.

Used by host_fast_stream.py, under the end-to-end harness."""

import os
import pathlib
import statistics
import sys
import threading
import time

import numpy
import pyatspi
from desktop_driver import read, tap_key
from Xlib import X

WORD = "probe"
# Seconds a key may take to show before the probe gives up: the window is
# then taken not to answer at all.
KEY_LIMIT = 30.0
# Seconds from one key to the next, a fast typist's pace.
PACE = 0.1
# Seconds a key pressed before the answer was stored may still take to show:
# past that it is taken to have gone to the chat input, which the window may
# give the focus once the answer is stored.
AFTER_STORED = 2.0
# Seconds between two looks for the stored answer (each reads the store, on
# a thread of its own, so that the keys go on meanwhile).
STORE_CHECK_EVERY = 0.5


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
    """The resident memory now and at its peak, in MB."""
    status = status_file.read_text()
    fields = dict(line.split(":", 1) for line in status.splitlines() if ":" in line)
    return int(fields["VmRSS"].split()[0]) // 1024, int(fields["VmHWM"].split()[0]) // 1024


class FieldOnScreen:
    """A text field's area as the X server holds it."""

    def __init__(self, x, field):
        extents = read(lambda: field.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
        if extents is None or extents.width <= 0 or extents.height <= 0:
            sys.exit("the text field has no area on the screen")
        self.x = x
        self.area = (extents.x, extents.y, extents.width, extents.height)

    def rightmost_column(self):
        """The rightmost column that holds anything but the field's
        background (its most common colour), or -1."""
        left, top, width, height = self.area
        image = self.x.screen().root.get_image(left, top, width, height, X.ZPixmap, 0xFFFFFFFF)
        pixels = numpy.frombuffer(image.data, numpy.uint32).reshape(height, -1)[:, :width]
        colours, counts = numpy.unique(pixels, return_counts=True)
        drawn = numpy.flatnonzero((pixels != colours[counts.argmax()]).any(axis=0))
        return int(drawn[-1]) if drawn.size else -1


class TypingProbe:
    """Types into a text field of a RunningApplication, the one find()
    gives, and times each key."""

    def __init__(self, running, find):
        self.running = running
        self.find = find
        self.latencies = []
        self.presses = []  # the monotonic time of each key's press
        self.screen = None
        self.middle = None
        self.letter_shown = False

    def prepare(self):
        """Types the word and learns where the text ends with and without
        the letter; for a window that is not busy."""
        running = self.running
        self.screen = FieldOnScreen(running.x, running.type_into("the text field", self.find, WORD))
        without = self.screen.rightmost_column()
        with_letter = self.key_shown("m", lambda column: column > without + 4)
        self.key_shown("BackSpace", lambda column: column < with_letter - 4)
        self.middle = (without + with_letter) / 2
        self.latencies.clear()
        self.presses.clear()

    def key_shown(self, key, shown, done=lambda: False):
        """Presses key; the rightmost column once shown(column) holds, or
        None when done() has held for AFTER_STORED seconds first."""
        tap_key(self.running.x, key)
        self.running.x.sync()
        pressed = time.monotonic()
        done_since = None
        while True:
            column = self.screen.rightmost_column()
            if shown(column):
                self.latencies.append(time.monotonic() - pressed)
                self.presses.append(pressed)
                return column
            if done_since is None and done():
                done_since = time.monotonic()
            if done_since is not None and time.monotonic() - done_since > AFTER_STORED:
                return None
            if time.monotonic() - pressed > KEY_LIMIT:
                sys.exit(f"'{key}' did not show in the text field within {KEY_LIMIT:.0f} s")

    def type_until(self, done):
        """Types, a key every PACE seconds, until done() holds."""
        while not done():
            started = time.monotonic()
            if self.letter_shown:
                shown = self.key_shown("BackSpace", lambda column: column < self.middle, done)
            else:
                shown = self.key_shown("m", lambda column: column > self.middle, done)
            if shown is None:
                return
            self.letter_shown = not self.letter_shown
            time.sleep(max(0.0, PACE - (time.monotonic() - started)))


def watch_store(answer_stored, stored_at):
    """Looks for the stored answer every STORE_CHECK_EVERY seconds and adds
    the time it was found to stored_at."""
    while not answer_stored():
        time.sleep(STORE_CHECK_EVERY)
    stored_at.append(time.monotonic())


def measure(running, field, what, start, last_line_sent, answer_stored):
    """Types into the text field field() gives while an answer arrives, and
    prints the figures of the run: the keys typed and the worst time one
    took to show, the program's peak memory, and how long after the last
    line the answer was stored.
    start() makes the server send the answer; last_line_sent() is the
    monotonic time its last line went out, or None; answer_stored() whether
    the whole answer is in the store."""
    status_file = proc_status_of(running.process.pid)
    idle, _ = resident_mb(status_file)
    probe = TypingProbe(running, field)
    probe.prepare()
    started = time.monotonic()
    start()
    stored_at = []
    threading.Thread(target=watch_store, args=(answer_stored, stored_at), daemon=True).start()
    probe.type_until(lambda: bool(stored_at))
    stored = stored_at[0]
    now, peak = resident_mb(status_file)
    sent = last_line_sent()
    if sent is None:
        sys.exit("the answer was stored before its last line was sent")
    latencies = probe.latencies
    worst = max(range(len(latencies)), key=lambda key: latencies[key])
    print(f"{what}: sent {sent - started:.1f} s after the start, stored {stored - sent:.1f} s after the last line "
          f"(to within {STORE_CHECK_EVERY:.1f} s; target < 60)")
    print(f"  keys typed meanwhile: {len(latencies)}; key to screen: worst {max(latencies) * 1000:.0f} ms, "
          f"median {statistics.median(latencies) * 1000:.0f} ms (target: none over 100 ms); the worst pressed "
          f"{probe.presses[worst] - sent:+.1f} s from the last line")
    print(f"  memory: idle {idle} MB, peak {peak} MB, after the answer {now} MB (target < 400)")
    load = " ".join(pathlib.Path("/proc/loadavg").read_text().split()[:3])
    print(f"  load average {load}, {os.cpu_count()} cores")

"""Run inside gdb, which starts the program: stops the native core's thread
that enters the function named by BREVANTIS_HOLD_FUNCTION, once, after the
driver's "enable 1", while every other thread runs on (gdb's non-stop mode).
It writes BREVANTIS_HOLD_MARKER when the thread stops; the driver's
"continue -a &" lets it go. When the program ends, gdb ends with its status."""

import os

import gdb

MARKER = os.environ["BREVANTIS_HOLD_MARKER"]

for setting in ("pagination off", "confirm off", "non-stop on", "breakpoint pending on", "print thread-events off",
                "print inferior-events off"):
    gdb.execute("set " + setting)
# Signals the program uses for itself pass through unseen.
for signal in ("SIGPIPE", "SIG32", "SIG33"):
    gdb.execute(f"handle {signal} nostop noprint pass")

# Breakpoint 1, off until the driver turns it on.
hold = gdb.Breakpoint(os.environ["BREVANTIS_HOLD_FUNCTION"])
hold.enabled = False


def on_stop(event):
    if isinstance(event, gdb.BreakpointEvent) and hold in event.breakpoints:
        hold.enabled = False
        with open(MARKER, "w") as marker:
            marker.write(f"thread {gdb.selected_thread().num}\n")


def on_exit(event):
    status = getattr(event, "exit_code", 1)
    gdb.post_event(lambda: gdb.execute(f"quit {status}"))


gdb.events.stop.connect(on_stop)
gdb.events.exited.connect(on_exit)
gdb.execute("run &")

"""The program started under gdb, so that a run can stop the native core's
thread in one of its functions while the window and the rest of the program
go on: work that waits on the native core (a context resync) is held where
the shipped program gives no other handle on it."""

import os
import pathlib
import subprocess

from desktop_driver import RunningApplication

HERE = pathlib.Path(__file__).resolve().parent


class HeldNativeCore(RunningApplication):
    # gdb reads the program's symbols before it starts it.
    start_limit = 90.0

    def __init__(self, brevantis, function, environment=None):
        self.marker = pathlib.Path(os.environ["BREVANTIS_E2E_SCRATCH"]) / "native-held"
        super().__init__(brevantis, dict(environment or {}, BREVANTIS_HOLD_FUNCTION=function,
                                         BREVANTIS_HOLD_MARKER=str(self.marker)))

    def start(self):
        return subprocess.Popen(["gdb", "-q", "-nx", "-x", str(HERE / "gdb_native_hold.py"), "--args", self.brevantis],
                                cwd="/", env=self.environment, stdin=subprocess.PIPE, text=True)

    def _tell_gdb(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def hold_next_call(self):
        """The next thread that enters the function stops there."""
        self.marker.unlink(missing_ok=True)
        self._tell_gdb("enable 1")

    def wait_until_held(self, what):
        self.wait_for(what, self.marker.exists)

    def release(self):
        """Lets every thread go on in the background, so that gdb reads the
        driver's next command (a later hold) while the program runs."""
        self._tell_gdb("continue -a &")

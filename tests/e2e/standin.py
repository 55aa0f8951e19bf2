#!/usr/bin/env python3
"""A stand-in terminal for the end-to-end scenarios that tmux cannot play.

    standin.py BINARY SCENARIO
    standin.py --list            (the scenarios' names, one a line)

Runs the game on a pseudo-terminal of its own and plays the scenario: a terminal that stops
reading, that closes without a hang-up signal, that answers the keyboard protocol query (or
not, or late) and sends kitty key reports, descriptors closed at start, signals in awkward
orders and storms, keys typed ahead by the thousand. Each scenario checks how the game ends:
its status, the terminal settings before and after (what `stty -g` shows), the cursor (shown,
of the terminal's own shape), the keyboard flags popped as often as pushed, and the time to
the end. Prints one line for the report and exits 0, or prints the reason and exits 1.

Nothing here sleeps for a fixed time: every wait is for a condition, with a generous timeout.
"""
import errno
import fcntl
import itertools
import os
import re
import resource
import select
import signal
import struct
import sys
import termios
import time

TIMEOUT = float(os.environ.get("E2E_TIMEOUT", 30))
# The longest a way out may take once its cause is there. The game takes milliseconds (the
# benchmarks measure it); the bound only tells that apart from a game held for good, with room
# for a loaded machine and a sanitizer build.
PROMPT_END = float(os.environ.get("E2E_PROMPT_END", 5))
# A sanitizer build: its runtime needs descriptors of its own, for its checks of memory.
SANITIZED = os.environ.get("HARKIMUS_E2E_SANITIZED") == "1"

QUERY = b"\x1b[?u"
DEVICE_ATTRIBUTES_QUERY = b"\x1b[c"
KITTY_ANSWER = b"\x1b[?0u"
DEVICE_ATTRIBUTES = b"\x1b[?62;22c"

BANNER = "VIRPAKKOSTUDIOTEHDAS".encode()
YEAR = "1998".encode()
PRESENTS = "PRESENTS".encode()
TITLE = "Harkimus ja rintaliivit".encode()
TITLE_HINT = "Lämäise vaikka".encode()
CREDITS = "Yhteyksiä:".encode()
FIRST_PROMPT = b"COMMAND [A,X]? "
COUNTER = "Olet pankin tiskillä".encode()
PAYOUT = "Nostat 100 tmk".encode()
STREET = "Olet kotikadulla".encode()


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def signal_name(signo):
    try:
        return signal.Signals(signo).name
    except ValueError:
        return f"SIGRTMIN+{signo - signal.SIGRTMIN}"


def kitty(code, modifiers=1, text=None):
    """A kitty key report: CSI code ; modifiers ; text u."""
    fields = [str(code), str(modifiers) if modifiers != 1 or text else ""]
    if text:
        fields.append(":".join(str(ord(c)) for c in text))
    return ("\x1b[" + ";".join(fields).rstrip(";") + "u").encode()


def kitty_text(text):
    return b"".join(kitty(ord(c.lower()), 2 if c.isupper() else 1, c) for c in text)


KITTY_SHIFT = kitty(57441, 2)
KITTY_CTRL_PAUSE = kitty(57362, 5)


class Terminal:
    """The game on a pty: output read and time-stamped as it comes, input sent as the game
    takes it, the queries answered as `keyboard` says: "legacy" answers the device attributes
    only (a terminal without the protocol), "kitty" answers both, "late" answers both only
    after `late_by` seconds, "split" answers as a slow link cuts it (its first three bytes at
    once, the rest `late_by` seconds later), "legacy-split" answers the device attributes only,
    cut after their ESC, "silent" answers nothing. Every device attributes query is answered
    so, the one behind the resets at the end too."""

    def __init__(self, binary, keyboard="legacy", controlling=True, close=(), stdout=None,
                 late_by=0.3, open_files=None):
        self.keyboard = keyboard
        self.late_by = late_by
        self.master, self.slave = os.openpty()
        fcntl.ioctl(self.master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        self.before = termios.tcgetattr(self.slave)
        env = dict(os.environ, TERM="xterm-256color")
        pid = os.fork()
        if pid == 0:
            try:
                resource.setrlimit(resource.RLIMIT_CORE, (0, 0))  # the crash scenarios' cores
                # As a shell starts a program: Python itself ignores these two.
                for signo in (signal.SIGPIPE, signal.SIGXFSZ):
                    signal.signal(signo, signal.SIG_DFL)
                os.setsid()  # without a controlling terminal nobody sends it a hang-up
                if controlling:
                    fcntl.ioctl(self.slave, termios.TIOCSCTTY, 0)
                for fd in (0, 1, 2):
                    os.dup2(self.slave, fd)
                os.close(self.master)
                os.close(self.slave)
                if stdout:
                    fd = os.open(stdout, os.O_WRONLY)
                    os.dup2(fd, 1)
                    os.close(fd)
                for fd in close:
                    os.close(fd)
                if open_files is not None:
                    # Beyond the pty's own: the limit counts from descriptor 0.
                    os.closerange(3, 1024)
                    resource.setrlimit(resource.RLIMIT_NOFILE, (open_files, open_files))
                os.execve(binary, [binary], env)
            finally:
                os._exit(127)
        self.pid = pid
        self.started = time.monotonic()
        os.set_blocking(self.master, False)
        self.out = bytearray()
        self.stamps = []  # (offset of a chunk's end, when it was read)
        self.reading = True
        self.pending = bytearray()
        self.status = None
        self.ended = None
        self.query_seen = None
        self.queries_answered = 0
        self.answer_due = None

    # ---- the event loop ----------------------------------------------------------------------

    def pump(self, timeout=0.005):
        readers = [self.master] if self.reading and self.master >= 0 else []
        writers = [self.master] if self.pending and self.master >= 0 else []
        if readers or writers:
            ready, writable, _ = select.select(readers, writers, [], timeout)
        else:
            time.sleep(timeout)  # only the child's end or a due answer is awaited
            ready, writable = [], []
        if ready:
            try:
                data = os.read(self.master, 65536)
            except OSError as e:
                if e.errno not in (errno.EIO, errno.EAGAIN):
                    raise
                data = b""
            if data:
                self.out += data
                self.stamps.append((len(self.out), time.monotonic()))
                self.answer_queries()
        if writable:
            try:
                sent = os.write(self.master, bytes(self.pending[:4096]))
                del self.pending[:sent]
            except (BlockingIOError, OSError):
                pass
        if self.answer_due is not None and time.monotonic() >= self.answer_due:
            self.answer_due = None
            self.send(self.answer()[self.cut():])
        self.reap()

    def answer(self):
        return DEVICE_ATTRIBUTES if self.keyboard.startswith("legacy") else KITTY_ANSWER + DEVICE_ATTRIBUTES

    def cut(self):
        return {"split": 3, "legacy-split": 1}.get(self.keyboard, 0)

    def answer_queries(self):
        if self.query_seen is None:
            at = self.out.find(QUERY)
            if at < 0:
                return
            self.query_seen = self.time_of(at)
            check(self.out.find(DEVICE_ATTRIBUTES_QUERY, at) > 0,
                  "the keyboard protocol query came without the device attributes query after it")
            self.queries_answered = 1
            if self.keyboard in ("kitty", "legacy"):
                self.send(self.answer())
            elif self.keyboard in ("late", "split", "legacy-split"):
                self.send(self.answer()[:self.cut()])
                self.answer_due = time.monotonic() + self.late_by
        # Any later question (the one behind the resets) is for the device attributes alone.
        asked = self.out.count(DEVICE_ATTRIBUTES_QUERY)
        while self.queries_answered < asked and self.keyboard != "silent":
            self.queries_answered += 1
            self.send(DEVICE_ATTRIBUTES)

    def reap(self):
        if self.status is not None:
            return
        pid, status = os.waitpid(self.pid, os.WNOHANG)
        if pid == self.pid:
            self.status = status
            self.ended = time.monotonic()

    def wait(self, what, condition, timeout=TIMEOUT):
        deadline = time.monotonic() + timeout
        while not condition():
            check(time.monotonic() < deadline, f"timed out waiting for {what}")
            check(self.status is None or condition(),
                  f"the game ended ({self.describe_status()}) while waiting for {what}")
            self.pump()

    def pump_until(self, what, condition, timeout=TIMEOUT):
        """As wait(), whether or not the game has ended meanwhile."""
        deadline = time.monotonic() + timeout
        while not condition():
            check(time.monotonic() < deadline, f"timed out waiting for {what}")
            self.pump()

    def wait_shown(self, text, since=0):
        self.wait(f"{text.decode(errors='replace')!r} on the terminal",
                  lambda: self.out.find(text, since) >= 0)
        return self.out.find(text, since)

    def send(self, data):
        self.pending += data

    def kill(self, signo):
        os.kill(self.pid, signo)
        return time.monotonic()

    # ---- what was seen -----------------------------------------------------------------------

    def time_of(self, offset):
        """When the byte at `offset` was read."""
        for end, when in self.stamps:
            if offset < end:
                return when
        return time.monotonic()

    def shown_at(self, text, since=0):
        at = self.out.find(text, since)
        return None if at < 0 else self.time_of(at)

    def process_state(self):
        try:
            with open(f"/proc/{self.pid}/stat") as f:
                return f.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            return ""

    def signal_pending(self, signo):
        with open(f"/proc/{self.pid}/status") as f:
            fields = dict(line.split(":", 1) for line in f if ":" in line)
        mask = int(fields["SigPnd"], 16) | int(fields["ShdPnd"], 16)
        return bool(mask & (1 << (signo - 1)))

    def unread_input_count(self):
        return struct.unpack("i", fcntl.ioctl(self.slave, termios.FIONREAD, b"\0" * 4))[0]

    def unread_input(self):
        count = struct.unpack("i", fcntl.ioctl(self.slave, termios.FIONREAD, b"\0" * 4))[0]
        return os.read(self.slave, count) if count > 0 else b""

    def describe_status(self):
        if self.status is None:
            return "running"
        if os.WIFSIGNALED(self.status):
            return f"killed by {signal_name(os.WTERMSIG(self.status))}"
        return f"status {os.WEXITSTATUS(self.status)}"

    # ---- the end -----------------------------------------------------------------------------

    def wait_end(self, since, limit=PROMPT_END, what="the game to end"):
        """Waits for the game to end, reading what it writes meanwhile, and checks that it took
        no longer than `limit` seconds from `since`. Returns the time it took."""
        self.wait(what, lambda: self.status is not None)
        self.reading = True
        self.drain()
        took = self.ended - since
        check(took <= limit, f"{what} took {took:.3f} s (at most {limit} s allowed)")
        return took

    def drain(self):
        """Reads what the terminal still holds of the game's output."""
        while self.master >= 0:
            ready, _, _ = select.select([self.master], [], [], 0.05)
            if not ready:
                return
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            self.out += data
            self.stamps.append((len(self.out), time.monotonic()))

    def expect_status(self, code=0, signo=None):
        if signo is not None:
            check(os.WIFSIGNALED(self.status) and os.WTERMSIG(self.status) == signo,
                  f"{self.describe_status()}, expected death by {signal_name(signo)}")
        else:
            check(os.WIFEXITED(self.status) and os.WEXITSTATUS(self.status) == code,
                  f"{self.describe_status()}, expected status {code}")

    def expect_settings_as_before(self):
        after = termios.tcgetattr(self.slave)
        check(after == self.before,
              f"the terminal settings differ after the end: {self.before} before, {after} after")

    def cursor_state(self):
        """(shown, shape, flags pushed - popped) as the game's output left them."""
        visibility = re.findall(rb"\x1b\[\?25([hl])", self.out)
        shapes = re.findall(rb"\x1b\[(\d*) q", self.out)
        pushes = len(re.findall(rb"\x1b\[>\d*u", self.out))
        pops = len(re.findall(rb"\x1b\[<\d*u", self.out))
        shown = not visibility or visibility[-1] == b"h"
        shape = shapes[-1].decode() if shapes else None
        return shown, shape, pushes - pops

    def last_of(self, pattern):
        """The group of the last match of `pattern` in the game's output, or None."""
        found = re.findall(pattern, self.out)
        return found[-1] if found else None

    def expect_terminal_restored(self):
        """Every mode the game sets undone by the end of its output: the cursor shown and of the
        terminal's own shape, the keyboard flags popped, bracketed paste off, the scroll region
        the whole screen, the colours reset."""
        shown, shape, flags = self.cursor_state()
        check(shown, "the cursor is hidden at the end")
        check(shape in (None, "0"), f"the cursor shape is CSI {shape} SP q at the end, not CSI 0 SP q")
        check(flags == 0, f"the keyboard flags were pushed {flags} more times than popped")
        paste = self.last_of(rb"\x1b\[\?2004([hl])")
        check(paste in (None, b"l"), "bracketed paste is still on at the end")
        region = self.last_of(rb"\x1b\[([0-9;]*)r")
        check(region in (None, b""), f"the scroll region is left as CSI {region} r at the end")
        sgr = self.last_of(rb"\x1b\[([0-9;:]*)m")
        check(sgr in (None, b"", b"0"), f"the colours are left as CSI {sgr} m at the end")

    def expect_clean_end(self, since, limit=PROMPT_END, code=0, signo=None):
        took = self.wait_end(since, limit)
        self.expect_status(code, signo)
        self.expect_settings_as_before()
        self.expect_terminal_restored()
        return took

    # A scenario holds its terminal in a with block: the game is killed and the pty closed
    # however the scenario ends.
    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        if self.status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            except OSError:
                pass
        for fd in (self.master, self.slave):
            if fd >= 0:
                os.close(fd)

    # ---- ways through the game ---------------------------------------------------------------

    def to_first_prompt(self):
        """A key in each of the title's three pauses, then the first command prompt."""
        self.wait_shown(BANNER)
        self.send(b" ")
        self.wait_shown(YEAR)
        self.send(b" ")
        self.wait_shown(PRESENTS)
        self.send(b"\x7f")
        return self.wait_shown(FIRST_PROMPT)

    def stall(self, keys=b"Z\r" * 400, provoke=None):
        """Stops reading and types commands that draw the scene again (or calls `provoke` again
        and again, to draw something else) until the game's output fills everything between it
        and the terminal: the game is then waiting for room."""
        self.reading = False
        if not provoke:
            self.send(keys)
        last, since = -1, time.monotonic()
        deadline = since + TIMEOUT
        while True:
            if provoke:
                provoke()
            self.pump(0.02)
            queued = struct.unpack("i", fcntl.ioctl(self.master, termios.FIONREAD, b"\0" * 4))[0]
            if queued != last:
                last, since = queued, time.monotonic()
            elif queued >= 4000 and time.monotonic() - since > 0.3 and not self.pending:
                return queued
            check(time.monotonic() < deadline, "the output never filled up")
            check(self.status is None, f"the game ended ({self.describe_status()}) while stalling")

    def in_read_line(self):
        """Whether the game waits in read_line: the cursor shown, of the underline shape."""
        shown, shape, _ = self.cursor_state()
        return shown and shape == "3"


# ---- the scenarios ---------------------------------------------------------------------------

SCENARIOS = {}


def scenario(function):
    SCENARIOS[function.__name__] = function
    return function


def stalled_then(binary, cause, signo=None):
    with Terminal(binary) as t:
        t.to_first_prompt()
        queued = t.stall()
        if cause == "break key":
            since = time.monotonic()
            os.write(t.master, b"\x1c")
        else:
            since = t.kill(signo)
        # The resets may not fit into a terminal that reads nothing; what must hold is that the
        # game ends at once with the settings given back.
        took = t.wait_end(since)
        t.expect_status(0, signo if cause == "crash" else None)
        t.expect_settings_as_before()
        return f"{queued} bytes unread by the terminal, ended {took * 1000:.0f} ms after the {cause}"


@scenario
def blocked_output_sigterm(binary):
    return stalled_then(binary, "SIGTERM", signal.SIGTERM)


@scenario
def blocked_output_break_key(binary):
    return stalled_then(binary, "break key")


@scenario
def blocked_output_crash(binary):
    return stalled_then(binary, "crash", signal.SIGSEGV)


def stop_and(t, first, second):
    """Two signals back to back at the title's key wait; when the first was sent."""
    t.wait_shown(TITLE_HINT)
    since = t.kill(first)
    t.kill(second)
    return since


@scenario
def signal_order_stop_then_term(binary):
    with Terminal(binary) as t:
        since = stop_and(t, signal.SIGTSTP, signal.SIGTERM)
        t.wait("the game to end rather than stay stopped", lambda: t.status is not None)
        took = t.expect_clean_end(since)
        return f"ended {took * 1000:.0f} ms after the signals"


@scenario
def signal_order_term_then_stop(binary):
    with Terminal(binary) as t:
        since = stop_and(t, signal.SIGTERM, signal.SIGTSTP)
        took = t.expect_clean_end(since)
        return f"ended {took * 1000:.0f} ms after the signals"


@scenario
def signal_order_stop_then_continue(binary):
    with Terminal(binary) as t:
        t.to_first_prompt()
        # Busy: a thousand commands typed ahead, each drawing the scene again.
        at = t.wait_shown(FIRST_PROMPT)
        t.send(b"Z\r" * 1000)
        t.wait_shown(FIRST_PROMPT, at + 1)
        # The stop is taken by the game's handler before the continue is sent, so that both
        # come (a continue sent while the stop is still pending would make the system drop it).
        t.kill(signal.SIGTSTP)
        t.wait("the stop to be taken", lambda: not t.signal_pending(signal.SIGTSTP))
        t.kill(signal.SIGCONT)
        mark = len(t.out)
        t.send(b"X\r")
        # The last word was "continue": the game goes on and answers.
        t.wait_shown(CREDITS, mark)
        check(t.process_state() != "T", "the game is stopped")
        since = time.monotonic()
        t.send(b" ")
        took = t.expect_clean_end(since)
        return f"went on and ended {took * 1000:.0f} ms after the last key"


def closed_descriptors(binary, close, reach_title):
    with Terminal(binary, close=close) as t:
        if reach_title:
            t.wait_shown(TITLE)
        took = t.wait_end(t.started, limit=TIMEOUT, what="the game to end by itself")
        t.expect_status(0)
        t.expect_settings_as_before()
        t.expect_terminal_restored()
        return f"ended by itself {took * 1000:.0f} ms after the start"


@scenario
def closed_standard_input(binary):
    # Input at its end: the title is drawn, its pauses end at once, the first key wait ends it.
    return closed_descriptors(binary, (0,), True)


@scenario
def closed_standard_output(binary):
    # Output that fails from the first write ends the game at once, raw mode undone.
    return closed_descriptors(binary, (1,), False)


@scenario
def closed_standard_input_and_output(binary):
    return closed_descriptors(binary, (0, 1), False)


@scenario
def closed_standard_error(binary):
    with Terminal(binary, close=(2,)) as t:
        t.wait_shown(TITLE)
        since = time.monotonic()
        t.send(b"\x1c")
        took = t.expect_clean_end(since)
        return f"played as ever, ended {took * 1000:.0f} ms after the break key"


@scenario
def output_full_from_the_first_write(binary):
    with Terminal(binary, stdout="/dev/full") as t:
        took = t.wait_end(t.started, limit=TIMEOUT, what="the game to end by itself")
        # A full disk is an error: said on standard error (the terminal here), status 1.
        t.expect_status(1)
        t.expect_settings_as_before()
        said = bytes(t.out)
        check(said.startswith(b"harkimus: ") and said.count(b"\n") == 1 and b"\x1b" not in said,
              f"the terminal shows {said[:80]!r}, not one line of standard error")
        return f"ended {took * 1000:.0f} ms after the start: {said.decode(errors='replace').strip()}"


@scenario
def unclosed_paste(binary):
    with Terminal(binary) as t:
        t.to_first_prompt()
        mark = len(t.out)
        t.send(b"\x1b[200~abc")
        t.wait_shown(b"abc", mark)
        pasted = time.monotonic()
        # Inside the paste the break key is pasted text and dropped. Once input has been silent
        # long enough the paste is over and the break key works again: it is sent again after
        # ever longer silences until it does.
        gap, tries = 0.125, 0
        while t.status is None:
            t.send(b"\x1c")
            tries += 1
            deadline = time.monotonic() + gap
            while t.status is None and time.monotonic() < deadline:
                t.pump(0.01)
            gap *= 2
            check(time.monotonic() - pasted < TIMEOUT, "the break key never came back")
        check(tries > 1, "the break key ended the game inside the paste")
        t.wait_end(pasted, limit=TIMEOUT)
        t.expect_status(0)
        t.expect_settings_as_before()
        t.expect_terminal_restored()
        return f"the break key worked again at try {tries}, {t.ended - pasted:.2f} s after the paste"


@scenario
def signal_behind_type_ahead(binary):
    with Terminal(binary) as t:
        t.to_first_prompt()
        lines = 3000
        t.send(b"Z\r" * lines)
        mark = len(t.out)
        # Some scenes into the type-ahead, the break from outside.
        t.wait("ten scenes drawn again", lambda: t.out.count(FIRST_PROMPT, mark) >= 10)
        since = t.kill(signal.SIGTERM)
        drawn_before = t.out.count(FIRST_PROMPT, mark)
        # At the next print, not after the lines typed ahead (the target is 100 ms, measured by
        # bench_break_latency). What the pty still held when the signal went, some dozens of
        # scenes at the most, may come after it; hundreds would mean the break waited its turn.
        took = t.expect_clean_end(since)
        drawn = t.out.count(FIRST_PROMPT, mark)
        check(drawn - drawn_before < 100,
              f"{drawn - drawn_before} scenes were drawn after the break was sent")
        # The break empties the queue: nothing typed ahead is left for the shell.
        t.pending.clear()
        left = t.unread_input()
        check(left == b"", f"{len(left)} bytes typed ahead were left after the break")
        return f"ended {took * 1000:.0f} ms after SIGTERM, {drawn} of {lines} lines acted on"


def storm(pid, signo):
    child = os.fork()
    if child == 0:
        try:
            while True:
                os.kill(pid, signo)
        finally:
            os._exit(0)
    return child


@scenario
def sigwinch_storm(binary):
    with Terminal(binary) as t:
        stormer = None
        try:
            t.wait_shown(BANNER)
            stormer = storm(t.pid, signal.SIGWINCH)
            # The pauses still end, and a key is still taken, while the size never changes.
            t.wait_shown(TITLE)
            t.wait_shown(TITLE_HINT)
            quiet_from = len(t.out)
            t.send(b" ")
            t.wait_shown(CREDITS, quiet_from)
            credits_bytes = len(t.out) - quiet_from
            since = time.monotonic()
            t.send(b"\x1c")
            # Ended, not held: a core's worth of signals interrupts the game at every step of its
            # way out (measured: 0.03-2.4 s, 7 s in the sanitizer build on a loaded machine), so
            # only the generous timeout tells the two apart here.
            took = t.wait_end(since, limit=TIMEOUT)
            os.kill(stormer, signal.SIGKILL)
            os.waitpid(stormer, 0)
            stormer = None
            t.expect_status(0)
            t.expect_settings_as_before()
            t.expect_terminal_restored()
            # Without a repaint per signal the credits are the only thing drawn in that time.
            check(credits_bytes < 4096, f"{credits_bytes} bytes written for the credits in the storm")
            return f"{credits_bytes} bytes for the credits, ended {took * 1000:.0f} ms after the break key"
        finally:
            if stormer:
                os.kill(stormer, signal.SIGKILL)
                os.waitpid(stormer, 0)


@scenario
def terminal_closed_in_pause(binary):
    with Terminal(binary, controlling=False) as t:
        t.wait_shown(PRESENTS)
        since = time.monotonic()
        os.close(t.master)
        t.master = -1
        t.wait("the game to end", lambda: t.status is not None)
        took = t.ended - since
        check(took <= PROMPT_END, f"the game ended {took:.3f} s after its terminal closed")
        t.expect_status(0)
        return f"ended {took * 1000:.0f} ms after the terminal closed, in a 3 s pause"


def expect_nothing_left_for_the_shell(t):
    """Once all that was sent has gone in: the terminal's input queue is empty, so the shell
    behind the game reads nothing of it. A marker sent last tells when everything before it
    has gone through the terminal's input processing."""
    t.pump_until("everything sent to go in", lambda: not t.pending)
    # Counted without the line editing, which counts only whole lines.
    settings = termios.tcgetattr(t.slave)
    counting = list(settings)
    counting[3] &= ~(termios.ICANON | termios.ECHO)
    termios.tcsetattr(t.slave, termios.TCSANOW, counting)
    marker = b"#"
    try:
        os.write(t.master, marker)
        left = b""
        deadline = time.monotonic() + TIMEOUT
        while not left.endswith(marker):
            check(time.monotonic() < deadline, "the marker never came through")
            select.select([t.slave], [], [], 0.05)
            left += t.unread_input()
    finally:
        termios.tcsetattr(t.slave, termios.TCSANOW, settings)
    left = left[:-len(marker)]
    check(left == b"", f"the shell would read {left[:60]!r} ({len(left)} bytes)")


@scenario
def keys_typed_past_the_end_stay_the_games(binary):
    with Terminal(binary) as t:
        t.to_first_prompt()
        # "X" for the exit credits, a key for their wait, then a command line for the shell,
        # all in one go: the game has read it all, and none of it reaches the shell.
        t.send(b"X\r ls -l\r")
        t.expect_clean_end(time.monotonic(), limit=TIMEOUT)
        expect_nothing_left_for_the_shell(t)
        return "nothing of 'ls -l' reaches the shell"


@scenario
def paste_past_the_end_stays_the_games(binary):
    with Terminal(binary) as t:
        t.to_first_prompt()
        # A bracketed paste that ends the game in its first bytes and runs on well past the
        # keyboard queue's room, with a line for the shell hidden in it: the whole paste is
        # the game's, read to its end marker and dropped.
        filler = b"".join(b"echo filler %d\r" % n for n in range(600))
        t.send(b"\x1b[200~X\r \recho PASTED-LINE-RAN\r" + filler + b"\x1b[201~")
        t.expect_clean_end(time.monotonic(), limit=TIMEOUT)
        expect_nothing_left_for_the_shell(t)
        return f"a paste of {len(filler) + 30} bytes, nothing of it left for the shell"


def slow_paste_past_the_end(binary, seconds, gap):
    with Terminal(binary) as t:
        t.to_first_prompt()
        # A paste whose first bytes end the game, its lines then coming one every `gap` seconds
        # for `seconds`, as a big paste over a slow link does: the game reads it to its end
        # marker, however long that takes, and leaves none of it for the shell.
        t.send(b"\x1b[200~X\r \r")
        started = time.monotonic()
        n = 0
        while time.monotonic() - started < seconds:
            t.send(b"touch /tmp/harkimus-pasted-%d\r" % n)
            n += 1
            idle_for(t, gap)
        if t.status is not None:
            raise Failure(f"the game ended {t.ended - started:.2f} s into the paste, before its "
                          "end marker came")
        marker = time.monotonic()
        t.send(b"\x1b[201~")
        t.expect_clean_end(marker)
        expect_nothing_left_for_the_shell(t)
        return (f"{n} lines pasted over {seconds} s; ended {(t.ended - marker) * 1000:.0f} ms "
                "after the end marker, nothing left for the shell")


@scenario
def slow_paste_past_the_end_stays_the_games(binary):
    return slow_paste_past_the_end(binary, 2, 0.1)


@scenario
def slow_link_paste_of_30_s_past_the_end_stays_the_games(binary):
    return slow_paste_past_the_end(binary, 30, 0.25)


def to_bank_counter(t):
    """From the first prompt to the bank counter's prompt; where it was shown."""
    t.send(b"A\rB\rA\rA\r")
    counter = t.wait_shown(COUNTER)
    return t.wait_shown(b"COMMAND [A,B,X]? ", counter)


def idle_for(t, seconds):
    """Reads the game's output for `seconds`: the gap between two keys typed, not a check."""
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        t.pump(0.005)


@scenario
def esc_typed_ahead_in_a_pause_stays_esc(binary):
    with Terminal(binary) as t:
        t.to_first_prompt()
        to_bank_counter(t)
        # The withdrawal, "abc" and Esc typed ahead of its pause; a quarter of a second later,
        # in the pause, "A" and Enter. Esc empties the line, so the bank after the payout takes
        # A: to the counter again.
        os.write(t.master, b"A\rabc\x1b")
        typed = time.monotonic()
        payout = t.wait_shown(PAYOUT)
        idle_for(t, typed + 0.25 - time.monotonic())
        t.send(b"A\r")
        t.wait_shown(COUNTER, payout)
        since = time.monotonic()
        t.send(b"\x1c")
        t.expect_clean_end(since)
        return "abc, Esc, A, Enter typed ahead entered A"


def break_behind_keys(binary, in_pause):
    with Terminal(binary) as t:
        t.to_first_prompt()
        prompt = to_bank_counter(t)
        if in_pause:
            t.send(b"A\r")
            prompt = t.wait_shown(PAYOUT, prompt)
            keys = b"B\r\x1c"  # to the street, then the break
        else:
            keys = b"A\r\x1c"  # a withdrawal, then the break
        since = time.monotonic()
        os.write(t.master, keys)
        t.expect_clean_end(since)
        after = bytes(t.out[prompt + 1:])
        # Honoured at the next check: the keys before it are never played.
        check(PAYOUT not in after, "the payout was printed before the break was honoured")
        check(COUNTER not in after and STREET not in after,
              "a scene was drawn before the break was honoured")
        return "the break ended the game before the keys typed in front of it were played"


@scenario
def break_behind_keys_at_the_bank_counter(binary):
    return break_behind_keys(binary, False)


@scenario
def break_behind_keys_in_a_pause(binary):
    return break_behind_keys(binary, True)


@scenario
def keys_typed_into_a_stalled_repaint(binary):
    with Terminal(binary) as t:
        t.to_first_prompt()
        t.wait("the cursor shape of a line being read", t.in_read_line)
        # At the prompt, the terminal stops reading and its size changes back and forth: each
        # change repaints from within the key wait, until the output waits for room.
        widths = itertools.cycle((81, 80))
        t.stall(provoke=lambda: fcntl.ioctl(
            t.master, termios.TIOCSWINSZ, struct.pack("HHHH", 25, next(widths), 0, 0)))
        mark = len(t.out)
        # Typed while the output waits: taken in there, and acted on once it has room.
        t.send(b"X\r")
        while t.pending:
            t.pump(0.01)
        t.wait("the stalled output to take the keys", lambda: t.unread_input_count() == 0)
        t.reading = True
        t.wait_shown(CREDITS, mark)
        since = time.monotonic()
        t.send(b" ")
        took = t.expect_clean_end(since)
        return f"X and Enter typed into a stalled repaint were acted on; ended {took * 1000:.0f} ms after the last key"


def stop_with_keys_typed_ahead(binary, continued, trials=3):
    for trial in range(trials):
        with Terminal(binary) as t:
            t.to_first_prompt()
            t.wait("the cursor shape of a line being read", t.in_read_line)
            mark = len(t.out)
            # Keys typed while the game cannot look, and a stop with them: the game finds both
            # at the top of its key wait, where the stop takes the keys in before it gives the
            # terminal back.
            t.kill(signal.SIGSTOP)
            t.wait("the game to be stopped", lambda: t.process_state() == "T")
            os.write(t.master, b"X\r")
            t.kill(signal.SIGCONT)
            t.kill(signal.SIGTSTP)
            if continued:
                # Once the game has the stop, so that the system does not drop it.
                t.wait("the stop to be taken", lambda: not t.signal_pending(signal.SIGTSTP))
            else:
                t.wait("the game to stop itself", lambda: t.process_state() == "T")
            t.kill(signal.SIGCONT)
            t.wait(f"the credits for the keys typed with the stop (trial {trial + 1})",
                   lambda: t.out.find(CREDITS, mark) >= 0, timeout=PROMPT_END)
            check(t.process_state() != "T", "the game is stopped")
            since = time.monotonic()
            t.send(b" ")
            t.expect_clean_end(since)
    how = "a continue right after it" if continued else "a continue once stopped"
    return f"{trials} trials: keys typed with a stop and {how} were acted on"


@scenario
def stop_and_continue_with_keys_typed_ahead(binary):
    return stop_with_keys_typed_ahead(binary, True)


@scenario
def stop_then_continue_with_keys_typed_ahead(binary):
    return stop_with_keys_typed_ahead(binary, False)


@scenario
def esc_counts_for_its_own_pause(binary):
    with Terminal(binary) as t:
        t.to_first_prompt()
        # To the bank counter, whose payout pauses a second. The last command and a lone Esc
        # come in one burst: the Esc was pressed before the pause and must not cut it short,
        # however long the decoder holds it to tell it from a sequence.
        to_bank_counter(t)
        t.send(b"A\r\x1b")
        payout_at = t.wait_shown(PAYOUT)
        after = t.wait_shown(b"COMMAND", payout_at)
        paused = t.time_of(after) - t.time_of(payout_at)
        check(paused >= 0.9, f"the payout's pause lasted {paused:.3f} s")
        since = time.monotonic()
        t.send(b"\x1c")
        t.expect_clean_end(since)
        return f"the payout's pause lasted {paused:.3f} s"


@scenario
def esc_then_enter_ends_the_line(binary):
    with Terminal(binary) as t:
        at = t.to_first_prompt()
        t.send(b"AB\x1b\r")
        # Esc empties the line, Enter ends it: the scene is drawn again for the empty command.
        t.wait_shown(FIRST_PROMPT, at + len(FIRST_PROMPT))
        since = time.monotonic()
        t.send(b"\x1c")
        t.expect_clean_end(since)
        return "Esc then Enter: the line ended"


@scenario
def kitty_shift_ends_pause_and_ctrl_pause_breaks(binary):
    with Terminal(binary, keyboard="kitty") as t:
        t.wait_shown(PRESENTS)
        check(t.cursor_state()[2] == 1, "no keyboard flags were pushed for a terminal that has them")
        shifted = time.monotonic()
        t.send(KITTY_SHIFT)
        title = t.shown_at(TITLE, t.wait_shown(TITLE))
        # Margin for a loaded machine: a pause Shift did not end runs its full 3 s.
        check(title - shifted < 2.0, f"the 3 s pause ended {title - shifted:.3f} s after Shift")
        t.wait_shown(TITLE_HINT)
        # Shift gave poll_key nothing: a letter, typed as its key report, ends the key wait.
        mark = len(t.out)
        t.send(kitty_text("a"))
        t.wait_shown(CREDITS, mark)
        t.send(b"\x1b[32;;32u")  # Space, for the credits' wait
        prompt = t.wait_shown(FIRST_PROMPT, mark)
        t.send(kitty_text("Ä"))
        t.wait_shown("Ä".encode(), prompt)
        t.wait("the cursor shape of a line being read", t.in_read_line)
        since = time.monotonic()
        t.send(KITTY_CTRL_PAUSE)
        took = t.expect_clean_end(since)
        return f"Shift ended the pause in {(title - shifted) * 1000:.0f} ms, Ctrl+Pause the game in {took * 1000:.0f} ms"


@scenario
def legacy_terminal_gets_nothing_new(binary):
    with Terminal(binary, keyboard="legacy") as t:
        banner = t.shown_at(BANNER, t.wait_shown(BANNER))
        check(t.query_seen is not None, "the game did not ask for the keyboard protocol")
        check(t.cursor_state()[2] == 0 and b"\x1b[>" not in t.out,
              "keyboard flags were pushed to a terminal without the protocol")
        t.wait_shown(TITLE_HINT)
        since = time.monotonic()
        t.send(b"\x1c")
        t.expect_clean_end(since)
        check(b"\x1b[<" not in t.out, "keyboard flags were popped on a terminal without them")
        return f"first frame {(banner - t.query_seen) * 1000:.1f} ms after the query"


@scenario
def silent_terminal_first_frame_not_held(binary):
    with Terminal(binary, keyboard="silent") as t:
        banner = t.shown_at(BANNER, t.wait_shown(BANNER))
        check(t.query_seen is not None, "the game did not ask for the keyboard protocol")
        waited = banner - t.query_seen
        # The game waits for an answer no longer than a lone Esc (50 ms).
        check(waited < 0.25, f"the first frame came {waited * 1000:.0f} ms after the query")
        check(b"\x1b[>" not in t.out, "keyboard flags were pushed without an answer")
        since = time.monotonic()
        t.send(b"\x1c")
        t.expect_clean_end(since)
        return f"first frame {waited * 1000:.1f} ms after the query"


@scenario
def silent_terminal_esc_then_a_key_stay_two_keys(binary):
    with Terminal(binary, keyboard="silent") as t:
        at = t.to_first_prompt()
        # "abc", Esc to empty the line, and a quarter of a second later X and Enter: the exit
        # credits. Taken together, Esc and X would be Alt+X, and "abc" entered.
        t.send(b"abc\x1b")
        t.wait_shown(b"abc", at)
        idle_for(t, 0.25)
        t.send(b"X\r")
        t.wait_shown(CREDITS, at)
        since = time.monotonic()
        t.send(b" ")
        t.expect_clean_end(since)
        return "abc, Esc, then X a quarter of a second later entered X"


@scenario
def late_answer_turns_the_protocol_on(binary):
    with Terminal(binary, keyboard="late", late_by=0.3) as t:
        banner = t.shown_at(BANNER, t.wait_shown(BANNER))
        # The answer comes 0.3 s into the banner's pause, long after the first frame: it does
        # not end the pause, and the keyboard protocol is turned on then.
        t.wait("the keyboard flags pushed after the late answer", lambda: t.cursor_state()[2] == 1)
        pushed = time.monotonic()
        year = t.shown_at(YEAR, t.wait_shown(YEAR))
        # Seen from here the pause can look shorter on a loaded machine; one the answer ended
        # would have lasted 0.3 s.
        check(year - banner >= 0.6, f"the banner's pause lasted {year - banner:.3f} s")
        t.wait_shown(TITLE_HINT)
        since = time.monotonic()
        t.send(KITTY_CTRL_PAUSE)
        t.expect_clean_end(since)
        return (f"flags pushed {(pushed - t.query_seen) * 1000:.0f} ms after the query, "
                f"the banner's pause lasted {year - banner:.3f} s")


def split_answer(binary, keyboard):
    with Terminal(binary, keyboard=keyboard, late_by=0.3) as t:
        banner = t.shown_at(BANNER, t.wait_shown(BANNER))
        year = t.shown_at(YEAR, t.wait_shown(YEAR))
        # ESC [ ? came at once, the rest 0.3 s into the banner's pause: neither ends it.
        # Seen from here the pause can look shorter on a loaded machine; one the answer ended
        # would have lasted 0.3 s.
        check(year - banner >= 0.6, f"the banner's pause lasted {year - banner:.3f} s")
        t.wait_shown(TITLE_HINT)
        # The title's key wait waits for a key of ours: nothing of the answer was typed.
        typed = len(t.out)
        t.send(b" ")
        check(t.wait_shown(CREDITS) >= typed, "the title's key wait ended before a key")
        typed = len(t.out)
        t.send(b" ")
        prompt = t.wait_shown(FIRST_PROMPT)
        check(prompt >= typed, "the credits' key wait ended before a key")
        t.wait("the cursor shape of a line being read", t.in_read_line)
        since = time.monotonic()
        t.send(b"\x1c")
        t.expect_clean_end(since)
        line = bytes(t.out[prompt + len(FIRST_PROMPT):])
        check(b"62;22c" not in line and b"0u" not in line,
              f"the first command line holds the answer: {line[:40]!r}")
        return f"the banner's pause lasted {year - banner:.3f} s"


@scenario
def split_answer_is_never_typed(binary):
    return split_answer(binary, "split")


# Cut right after its ESC, while the query is open: the ESC is held for the rest, not Esc.
@scenario
def answer_split_after_its_esc_is_never_typed(binary):
    return split_answer(binary, "legacy-split")


@scenario
def late_answer_after_a_quick_end_is_taken(binary):
    # The player breaks at once; the terminal answers 0-200 ms later, after the break. The
    # game takes the answer before it hands the terminal back: the shell never reads it.
    results = []
    for late_by in (0.02, 0.1, 0.15):
        with Terminal(binary, keyboard="late", late_by=late_by) as t:
            try:
                t.wait_shown(BANNER)
                since = time.monotonic()
                t.send(b"\x1c")
                t.expect_clean_end(since)
                t.pump_until("the answer to be sent", lambda: t.answer_due is None)
                expect_nothing_left_for_the_shell(t)
                results.append(f"{(t.ended - since) * 1000:.0f} ms")
            except Failure as failure:
                raise Failure(f"answered {late_by * 1000:.0f} ms late: {failure}") from None
    return "ended " + ", ".join(results) + " after the break, the late answer taken each time"


def signal_keys_on(t):
    return bool(termios.tcgetattr(t.slave)[3] & termios.ISIG)


@scenario
def second_key_right_after_the_break(binary):
    # A link that bunches keys delivers a second one 0.15-1 ms behind the break, and the worst
    # moment for it is the one when the game has given the terminal its settings back: the key
    # is a signal then, and the kernel's flush on it throws away output the terminal has not
    # read yet. Whichever key it is, the game must end with status 0 (no SIGQUIT, SIGINT or
    # stop by it) and with every mode undone.
    runs = 0
    for second in (b"\x1c", b"\x03", b"\x1a"):
        for gap in (0.00015, 0.0003, 0.0005, 0.001, "settings back", "settings back",
                    "settings back", "settings back"):
            with Terminal(binary) as t:
                try:
                    t.to_first_prompt()
                    t.wait("the cursor shape of a line being read", t.in_read_line)
                    check(not signal_keys_on(t), "the signal keys are on during the game")
                    os.write(t.master, b"\x1c")
                    since = time.perf_counter()
                    if gap == "settings back":
                        # Reading and answering as a terminal does meanwhile.
                        while not signal_keys_on(t):
                            check(time.perf_counter() - since < TIMEOUT, "the settings never came back")
                            t.pump(0)
                    else:
                        while time.perf_counter() - since < gap:
                            pass
                    os.write(t.master, second)
                    t.expect_clean_end(time.monotonic())
                    runs += 1
                except Failure as failure:
                    when = gap if isinstance(gap, str) else f"{gap * 1e6:.0f} us after the break"
                    raise Failure(f"{second!r} {when}: {failure}") from None
    return f"{runs} runs, each ended with status 0 and every mode undone"


# The ways out, with the cursor shape and the keyboard flags: each must leave the cursor shown,
# of the terminal's own shape, and the flags popped.
def way_out(binary, how):
    with Terminal(binary, keyboard="kitty") as t:
        t.to_first_prompt()
        t.wait("the cursor shape of a line being read", t.in_read_line)
        if how == "normal end":
            t.send(b"X\r ")
            since = time.monotonic()
            took = t.expect_clean_end(since, limit=TIMEOUT)
        elif how == "break key":
            since = time.monotonic()
            t.send(b"\x1c")
            took = t.expect_clean_end(since)
        elif how == "SIGHUP":
            took = t.expect_clean_end(t.kill(signal.SIGHUP))
        elif how == "crash":
            took = t.expect_clean_end(t.kill(signal.SIGABRT), signo=signal.SIGABRT)
        elif how == "suspend":
            t.kill(signal.SIGTSTP)
            t.wait("the game to stop", lambda: t.process_state() == "T")
            t.drain()
            check(termios.tcgetattr(t.slave) == t.before, "the settings are not given back while stopped")
            t.expect_terminal_restored()
            mark = len(t.out)
            t.kill(signal.SIGCONT)
            t.wait("the flags pushed again", lambda: t.cursor_state()[2] == 1)
            t.wait_shown(FIRST_PROMPT, mark)
            t.wait("the cursor shape of a line being read again", t.in_read_line)
            since = time.monotonic()
            t.send(b"\x1c")
            took = t.expect_clean_end(since)
        return f"{how}: ended {took * 1000:.0f} ms after it"


@scenario
def way_out_normal_end(binary):
    return way_out(binary, "normal end")


@scenario
def way_out_break_key(binary):
    return way_out(binary, "break key")


@scenario
def way_out_sighup(binary):
    return way_out(binary, "SIGHUP")


@scenario
def way_out_crash(binary):
    return way_out(binary, "crash")


@scenario
def way_out_suspend(binary):
    return way_out(binary, "suspend")


# Every signal whose default action ends a process, and what must come of it at a prompt: the
# break key's four end the game with status 0, the rest end it and then the process by the
# signal itself, and a notice the game never asked for is ignored. Whichever way, the terminal
# is as it was. (SIGKILL cannot be caught, and signals 32 and 33 are the C library's own.)
BREAK_SIGNALS = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT]
IGNORED_SIGNALS = [signal.SIGPIPE, signal.SIGIO]
ENDING_SIGNALS = [signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM,
                  signal.SIGPROF, signal.SIGXCPU, signal.SIGXFSZ, signal.SIGSTKFLT, signal.SIGPWR,
                  signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE, signal.SIGILL, signal.SIGABRT,
                  signal.SIGTRAP, signal.SIGSYS]
REAL_TIME_SIGNALS = list(range(signal.SIGRTMIN, signal.SIGRTMAX + 1))


def signal_at_a_prompt(binary, signo):
    """One game: the signal at the first prompt, in a line being read with every mode set."""
    with Terminal(binary, keyboard="kitty") as t:
        try:
            t.to_first_prompt()
            t.wait("the cursor shape of a line being read", t.in_read_line)
            since = t.kill(signo)
            if signo in IGNORED_SIGNALS:
                mark = len(t.out)
                t.send(b"X\r")
                t.wait_shown(CREDITS, mark)
                since = time.monotonic()
                t.send(b"\x1c")
                return t.expect_clean_end(since)
            return t.expect_clean_end(since, signo=None if signo in BREAK_SIGNALS else signo)
        except Failure as failure:
            raise Failure(f"{signal_name(signo)}: {failure}") from None


def signals_at_a_prompt(binary, signals):
    took = [signal_at_a_prompt(binary, signo) for signo in signals]
    return f"{len(signals)} signals, the terminal as it was after each, ended at most {max(took) * 1000:.0f} ms after it"


@scenario
def every_fatal_signal_at_a_prompt(binary):
    return signals_at_a_prompt(binary, BREAK_SIGNALS + IGNORED_SIGNALS + ENDING_SIGNALS)


@scenario
def every_real_time_signal_at_a_prompt(binary):
    return signals_at_a_prompt(binary, REAL_TIME_SIGNALS)


def stop_in_a_pause(binary, signo):
    """SIGTTIN or SIGTTOU from outside in the banner's pause: the stop they are, the terminal
    given back while stopped and taken again on SIGCONT."""
    with Terminal(binary, keyboard="kitty") as t:
        t.wait_shown(BANNER)
        t.kill(signo)
        t.wait("the game to stop", lambda: t.process_state() == "T")
        t.drain()
        t.expect_settings_as_before()
        t.expect_terminal_restored()
        t.kill(signal.SIGCONT)
        t.wait("the flags pushed again", lambda: t.cursor_state()[2] == 1)
        t.wait("the raw mode again", lambda: termios.tcgetattr(t.slave) != t.before)
        since = time.monotonic()
        t.send(b"\x1c")
        t.expect_clean_end(since)
        return f"{signal_name(signo)} in a pause: stopped with the terminal given back"


@scenario
def sigttou_in_a_pause(binary):
    return stop_in_a_pause(binary, signal.SIGTTOU)


@scenario
def sigttin_in_a_pause(binary):
    return stop_in_a_pause(binary, signal.SIGTTIN)


@scenario
def two_crashes_close_together(binary):
    """A second crash signal tens of microseconds after the first, while the first one's handler
    writes the reset: the reset is finished all the same, whichever of the two ends the game."""
    pairs = [(signal.SIGSEGV, signal.SIGABRT), (signal.SIGSEGV, signal.SIGBUS),
             (signal.SIGSEGV, signal.SIGFPE), (signal.SIGABRT, signal.SIGSEGV),
             (signal.SIGSEGV, signal.SIGSEGV), (signal.SIGBUS, signal.SIGILL)]
    runs = 72
    for run in range(runs):
        first, second = pairs[run % len(pairs)]
        gap = (run // len(pairs)) * 10e-6  # 0 to 110 microseconds
        with Terminal(binary, keyboard="kitty") as t:
            try:
                t.to_first_prompt()
                t.wait("the cursor shape of a line being read", t.in_read_line)
                since = t.kill(first)
                while time.monotonic() - since < gap:
                    pass
                t.kill(second)
                t.wait_end(since)
                check(os.WIFSIGNALED(t.status) and os.WTERMSIG(t.status) in (first, second),
                      f"{t.describe_status()}, expected death by one of the two")
                t.expect_settings_as_before()
                t.expect_terminal_restored()
            except Failure as failure:
                raise Failure(f"run {run + 1}, {signal_name(first)} then {signal_name(second)} "
                              f"{gap * 1e6:.0f} us later: {failure}") from None
    return f"{runs} runs of two crash signals 0-110 us apart, the terminal restored after each"


@scenario
def stop_from_outside(binary):
    """SIGSTOP, which the game cannot catch: the shell puts its own settings back meanwhile, so
    on SIGCONT the game sets its input mode again and repaints."""
    with Terminal(binary) as t:
        t.to_first_prompt()
        raw = termios.tcgetattr(t.slave)
        check(raw != t.before, "the game did not set a mode of its own")
        t.kill(signal.SIGSTOP)
        t.wait("the game to stop", lambda: t.process_state() == "T")
        termios.tcsetattr(t.slave, termios.TCSANOW, t.before)
        mark = len(t.out)
        t.kill(signal.SIGCONT)
        t.wait("the game's input mode again", lambda: termios.tcgetattr(t.slave) == raw)
        t.wait_shown(FIRST_PROMPT, mark)
        mark = len(t.out)
        t.send(b"X\r")
        t.wait_shown(CREDITS, mark)
        since = time.monotonic()
        t.send(b" ")
        took = t.expect_clean_end(since)
        return f"the input mode set again after SIGCONT, ended {took * 1000:.0f} ms after the last key"


@scenario
def too_few_descriptors(binary):
    """With room for no descriptor beyond the terminal's own, the game cannot start: it says so
    in one line and ends with status 1, the terminal untouched."""
    with Terminal(binary, open_files=4) as t:
        took = t.wait_end(t.started, limit=TIMEOUT, what="the game to give up")
        t.expect_status(1)
        t.expect_settings_as_before()
        t.expect_terminal_restored()
        lines = t.out.decode(errors="replace").splitlines()
        if SANITIZED:
            return "status 1 (the sanitizer's checks of memory, which need a pipe too, report first)"
        check(len(lines) == 1 and lines[0].startswith("harkimus: "),
              f"the terminal got {t.out!r}, not one line of harkimus'")
        return f"{lines[0]!r}, status 1, {took * 1000:.0f} ms after the start"


def main():
    if sys.argv[1:] == ["--list"]:
        # The scenario list for run_all.sh, which makes a scenario of each name.
        print("\n".join(SCENARIOS))
        return 0
    if len(sys.argv) != 3 or sys.argv[2] not in SCENARIOS:
        print(f"usage: {sys.argv[0]} BINARY SCENARIO ({', '.join(SCENARIOS)}) | --list",
              file=sys.stderr)
        return 2
    try:
        print(SCENARIOS[sys.argv[2]](sys.argv[1]))
    except Failure as failure:
        print(failure)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

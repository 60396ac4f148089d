"""End-to-end tests of the Linux program: answers from a pipe, and typed
keys through a pseudo-terminal.

    python3 terminal_test.py PATH/TO/ambrelon PATH/TO/prompt_probe
"""

import os
import pty
import select
import signal
import subprocess
import sys
import termios
import time
import unittest

PROGRAM = None
PROBE = None
ENV = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", TERM="xterm")

MILITARY_3 = "00:00:00\n20:00:00\n08:56:00\n12:00:00\n15:00:00\n"
STANDARD_3 = "12:00:00 am\n08:00:00 pm\n08:56:00 am\n12:00:00 pm\n03:00:00 pm\n"
DESIGNATORS = " am\n pm\n am\n pm\n pm\n"

# The answers of the format table, and a few that go through the number
# reader: rounding ties, radix numbers, exponents, blanks.
PIPED_ANSWERS = [
    ("3", STANDARD_3),
    ("3M", MILITARY_3),
    ("m3", MILITARY_3),
    ("7", "12:00:00 am\n8:00:00 pm\n8:56:00 am\n12:00:00 pm\n3:00:00 pm\n"),
    ("2m", "00:00\n20:00\n08:56\n12:00\n15:00\n"),
    ("1", "12 am\n08 pm\n08 am\n12 pm\n03 pm\n"),
    ("5M", "0\n20\n8\n12\n15\n"),
    ("", DESIGNATORS),
    ("M", ""),
    ("2.5", "12:00 am\n08:00 pm\n08:56 am\n12:00 pm\n03:00 pm\n"),
    ("3.5", DESIGNATORS),
    ("3.7", DESIGNATORS),
    ("&H3", STANDARD_3),
    ("1e0m", "00\n20\n08\n12\n15\n"),
    ("   3M", MILITARY_3),
    ("\t6", "12:00 am\n8:00 pm\n8:56 am\n12:00 pm\n3:00 pm\n"),
    ("8", STANDARD_3),
    ("12M", "0:00:00\n20:00:00\n8:56:00\n12:00:00\n15:00:00\n"),
    ("-3", DESIGNATORS),
    ("mmm3", MILITARY_3),
]


def run_piped(stdin_bytes, args=()):
    done = subprocess.run([PROGRAM, *args], input=stdin_bytes, capture_output=True, env=ENV, timeout=20)
    return done.stdout.decode("utf-8", "replace"), done.returncode


class PipedAnswers(unittest.TestCase):
    def test_table_of_answers(self):
        for answer, message in PIPED_ANSWERS:
            with self.subTest(answer=answer):
                out, code = run_piped(answer.encode() + b"\n")
                self.assertEqual(out, message)
                self.assertEqual(code, 0)

    def test_no_line_at_all_is_cancel(self):
        self.assertEqual(run_piped(b""), (DESIGNATORS, 0))

    def test_line_endings(self):
        self.assertEqual(run_piped(b"3M\r\n"), (MILITARY_3, 0))
        self.assertEqual(run_piped(b"3M"), (MILITARY_3, 0))  # last line without a break
        self.assertEqual(run_piped(b"3M\nrest\n"), (MILITARY_3, 0))

    def test_answer_is_cut_to_255_characters(self):
        # The M letters from the 256th character on must not count.
        self.assertEqual(run_piped(b"3" + b" " * 254 + b"M" * 45 + b"\n"), (STANDARD_3, 0))
        self.assertEqual(run_piped(b"3" + b" " * 253 + b"M" + b"\n"), (MILITARY_3, 0))

    def test_multibyte_characters_count_once(self):
        e_acute = "\u00e9".encode()
        # 1 + 252 + 1 characters, then M as the 255th: kept.
        self.assertEqual(run_piped(b"3" + b" " * 252 + e_acute + b"M\n"), (MILITARY_3, 0))
        # M as the 256th character: dropped.
        self.assertEqual(run_piped(b"3" + b" " * 253 + e_acute + b"M\n"), (STANDARD_3, 0))

    def test_endless_line_does_not_hang(self):
        with open("/dev/zero", "rb") as zeros:
            done = subprocess.run([PROGRAM], stdin=zeros, capture_output=True, env=ENV, timeout=20)
        self.assertEqual(done.stdout.decode(), DESIGNATORS)

    def test_arguments_change_nothing(self):
        self.assertEqual(run_piped(b"3M\n", ["7", "--help", "-f", "1"]), (MILITARY_3, 0))

    def test_prompt_goes_to_standard_error(self):
        done = subprocess.run([PROGRAM], input=b"3M\n", capture_output=True, env=ENV, timeout=20)
        err = done.stderr.decode()
        self.assertTrue(err.startswith("Ambrelon\n1 = HH\n2 = HH:MM\n"), err)
        self.assertIn("Add M to display military, otherwise standard\n\nFormat? \n", err)
        self.assertNotIn("\r", err)

    def test_closed_output_ends_quietly(self):
        done = subprocess.run(f"'{PROGRAM}' </dev/null | head -c 0", shell=True, capture_output=True, timeout=20)
        self.assertEqual(done.returncode, 0)


def read_until(fd, marker, timeout=10.0):
    seen = b""
    deadline = time.monotonic() + timeout
    while marker not in seen:
        left = deadline - time.monotonic()
        if left <= 0:
            raise AssertionError(f"{marker!r} never appeared; screen so far: {seen!r}")
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            try:
                seen += os.read(fd, 4096)
            except OSError:
                break
    return seen


class TypedAnswers(unittest.TestCase):
    """The program with a pseudo-terminal as standard input and error, and
    standard output in a pipe, as a user at a terminal would run it."""

    def start(self):
        master, slave = pty.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, slave)
        settings = termios.tcgetattr(slave)
        proc = subprocess.Popen([PROGRAM], stdin=slave, stdout=subprocess.PIPE, stderr=slave, env=ENV)
        self.addCleanup(proc.stdout.close)
        self.addCleanup(lambda: proc.poll() is None and proc.kill())
        read_until(master, b"> ")
        return master, slave, settings, proc

    def type_answer(self, keys):
        """Types keys (a list of chunks, sent apart), confirms the message,
        and returns the message and whether the terminal was restored."""
        master, slave, settings, proc = self.start()
        for chunk in keys:
            os.write(master, chunk)
            time.sleep(0.15)
        read_until(master, b"[ OK ]")
        os.write(master, b"\r")
        out, _ = proc.communicate(timeout=10)
        self.assertEqual(proc.returncode, 0)
        self.assertEqual(termios.tcgetattr(slave), settings, "terminal settings not restored")
        return out.decode("utf-8", "replace")

    def test_table_of_answers(self):
        for answer, message in PIPED_ANSWERS[:9]:
            with self.subTest(answer=answer):
                self.assertEqual(self.type_answer([answer.encode() + b"\r"]), message)

    def test_cancel_keys_give_the_empty_answer(self):
        for name, keys in [
            ("Escape", [b"3M", b"\x1b"]),
            ("Ctrl-C", [b"3M", b"\x03"]),
            ("Ctrl-D on an empty line", [b"\x04"]),
            ("Ctrl-D after erasing", [b"3", b"\x7f", b"\x04"]),
        ]:
            with self.subTest(name):
                self.assertEqual(self.type_answer(keys), DESIGNATORS)

    def test_editing_keys(self):
        for name, keys, message in [
            ("Ctrl-D on a non-empty line is ignored", [b"3M", b"\x04", b"\r"], MILITARY_3),
            ("Backspace deletes the last character", [b"3MX", b"\x7f", b"\r"], MILITARY_3),
            ("arrow keys are no Escape", [b"3", b"\x1b[D", b"\x1bOA", b"M\r"], MILITARY_3),
            ("Backspace removes a whole character", ["3M\u00e9".encode(), b"\x7f", b"\r"], MILITARY_3),
        ]:
            with self.subTest(name):
                self.assertEqual(self.type_answer(keys), message)

    def test_typed_answer_is_cut_to_255_characters(self):
        self.assertEqual(self.type_answer([b"3" + b" " * 254 + b"M" * 45 + b"\r"]), STANDARD_3)

    def test_multibyte_character_at_the_limit(self):
        e_acute = "\u00e9".encode()
        self.assertEqual(self.type_answer([b"3" + b" " * 252 + e_acute + b"M\r"]), MILITARY_3)
        self.assertEqual(self.type_answer([b"3" + b" " * 253 + e_acute + b"M\r"]), STANDARD_3)

    def test_terminal_restored_when_killed_while_editing(self):
        master, slave, settings, proc = self.start()
        os.write(master, b"3")
        time.sleep(0.2)
        self.assertNotEqual(termios.tcgetattr(slave), settings, "answer is not edited in raw mode")
        proc.send_signal(signal.SIGTERM)
        proc.wait(timeout=10)
        self.assertEqual(termios.tcgetattr(slave), settings)

    def test_message_also_closes_at_end_of_input(self):
        master, slave, settings, proc = self.start()
        os.write(master, b"3M\r")
        read_until(master, b"[ OK ]")
        os.write(master, b"\x04")  # end of input in the terminal's line mode
        out, _ = proc.communicate(timeout=10)
        self.assertEqual(out.decode(), MILITARY_3)
        self.assertEqual(termios.tcgetattr(slave), settings)


class PromptWithTitleAndDefault(unittest.TestCase):
    """What the program itself never passes: a title and a default text."""

    def prompt(self, title, default, keys):
        master, slave = pty.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, slave)
        proc = subprocess.Popen([PROBE, title, default], stdin=slave, stdout=subprocess.PIPE, stderr=slave, env=ENV)
        self.addCleanup(proc.stdout.close)
        screen = read_until(master, b"> ")
        for chunk in keys:
            os.write(master, chunk)
            time.sleep(0.15)
        out, _ = proc.communicate(timeout=10)
        return screen.decode("utf-8", "replace"), out.decode()

    def test_default_text_is_selected(self):
        for name, keys, answer in [
            ("Enter at once keeps it", [b"\r"], "[08:15]\n"),
            ("the first key replaces it", [b"7", b"\r"], "[7]\n"),
            ("Backspace clears it", [b"\x7f", b"\r"], "[]\n"),
            ("Escape is still Cancel", [b"\x1b"], "[]\n"),
        ]:
            with self.subTest(name):
                screen, out = self.prompt("Clock", "08:15", keys)
                self.assertEqual(out, answer)
                self.assertIn("Clock\nType something\n", screen.replace("\r\n", "\n"))
                self.assertIn("\x1b[7m08:15\x1b[0m", screen)  # shown in reverse video

    def test_title_rules(self):
        screen, _ = self.prompt("", "", [b"\r"])
        self.assertTrue(screen.startswith("Ambrelon"), screen)
        screen, _ = self.prompt("T" * 61, "", [b"\r"])
        self.assertIn("T" * 60 + "\r\n", screen)
        self.assertNotIn("T" * 61, screen)


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    PROBE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)

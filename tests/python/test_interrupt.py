"""Ctrl-C in a long call over a column: KeyboardInterrupt soon after the
signal, wherever the call is, in place of a result.

    PYTHONPATH=build/native/python /usr/bin/python3 -m pytest tests/python/test_interrupt.py
"""

import os
import signal
import subprocess
import sys
import time

import numpy as np
import pandas as pd
import pytest

import ambrelon

# A text of a thousand bytes, and one as long as any face reads: texts past
# fifteen bytes are read again each time they come, however often.
PADDED = "8:00 pm" + " " * 1000
LONGEST = "8:00 pm" + " " * ((1 << 20) - 7)

# Each call, the kind of column it is given, and the text the column repeats.
CALLS = [
    ("convert_many", list, PADDED),
    ("convert_many", list, LONGEST),
    ("convert_many", tuple, PADDED),
    ("convert_many", np.ndarray, PADDED),
    ("convert_many", pd.Series, PADDED),
    ("to_time", list, PADDED),
    ("to_timedelta", list, PADDED),
    ("profile", list, PADDED),
]


try:
    import pyarrow as pa
except ImportError:
    pa = None


class ArrowViews:
    """An Arrow string_view column whose every element views the one text,
    so that a column of millions holds the text once."""


if pa is not None:
    CALLS += [("convert_many", ArrowViews, PADDED), ("convert_many", ArrowViews, LONGEST),
              ("to_timedelta", ArrowViews, PADDED), ("profile", ArrowViews, PADDED)]


def arrow_views(text, size):
    data = text.encode()
    assert len(data) > 12, "a text of 12 bytes or fewer is held in its view"
    view = len(data).to_bytes(4, "little") + data[:4] + (0).to_bytes(4, "little") + (0).to_bytes(4, "little")
    sizes = np.array([len(data)], dtype=np.int64).tobytes()
    return pa.Array.from_buffers(pa.string_view(), size, [None, pa.py_buffer(view * size), pa.py_buffer(data),
                                                          pa.py_buffer(sizes)])


def column_of(kind, text, size):
    """size references to the one text (np.full would copy it for each)."""
    if kind is ArrowViews:
        return arrow_views(text, size)
    if kind in (np.ndarray, pd.Series):
        array = np.empty(size, dtype=object)
        array[:] = text
        return array if kind is np.ndarray else pd.Series(array)
    return kind([text] * size)


def uncut_column(function, kind, text, seconds):
    """A column that the call would take at least `seconds` over, from the time
    it takes over a small one, the small one taking a tenth of a second."""
    size = 16
    while True:
        start = time.perf_counter()
        function(column_of(kind, text, size))
        took = time.perf_counter() - start
        if took >= 0.1:
            return column_of(kind, text, int(size * seconds / took) + 1)
        size *= 4


def interrupt_at(deadline):
    """A process that sends SIGINT to this one at deadline, on the clock of
    time.monotonic(), which every process on the machine shares, and prints
    when it sent it. A thread of this process would wait for the GIL, which
    some calls hold throughout; a terminal's Ctrl-C waits for nothing."""
    code = ("import os, signal, sys, time\n"
            "time.sleep(max(0.0, float(sys.argv[1]) - time.monotonic()))\n"
            "print(time.monotonic(), flush=True)\n"
            "os.kill(int(sys.argv[2]), signal.SIGINT)\n")
    return subprocess.Popen([sys.executable, "-c", code, repr(deadline), str(os.getpid())], stdout=subprocess.PIPE,
                            text=True)


@pytest.mark.parametrize("name,kind,text", CALLS, ids=[f"{n}-{k.__name__}-{len(t)}" for n, k, t in CALLS])
def test_ctrl_c_raises_keyboard_interrupt_within_200_ms(name, kind, text):
    function = getattr(ambrelon, name)
    # Twice what the test needs, for a machine that runs faster once measured.
    column = uncut_column(function, kind, text, seconds=10)
    previous = signal.signal(signal.SIGINT, signal.default_int_handler)
    raised = None
    try:
        sender = interrupt_at(time.monotonic() + 0.5)
        try:
            function(column)
        except KeyboardInterrupt:
            raised = time.monotonic()
        finally:
            signal.signal(signal.SIGINT, signal.SIG_IGN)  # a signal after the call interrupts nothing else
            sent = float(sender.communicate(timeout=60)[0])
    finally:
        signal.signal(signal.SIGINT, previous)
    assert raised is not None, "the call ended before the signal"
    assert raised - sent < 0.2, f"KeyboardInterrupt {raised - sent:.3f} s after the signal"

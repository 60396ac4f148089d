"""The Python package through its public functions, pandas and Dask.

    AMBRELON_CONVERT=build/native/ambrelon-convert PYTHONPATH=build/native/python \
        /usr/bin/python3 -m pytest tests/python
"""

import datetime
import inspect
import math
import os
import random
import re
import subprocess
import sys
import threading
import time
import warnings

import numpy as np
import pandas as pd
import pytest
from hypothesis import given, settings, strategies as st

import ambrelon

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "faces"))
import cases  # noqa: E402  the cases every face shares

CONVERT = os.environ.get("AMBRELON_CONVERT")

# (value, options, converted under errors="coerce")
CASES = [
    ("8:00 pm", {}, "20:00:00"),
    ("8:00 pm", {"format": "7"}, "8:00:00 pm"),
    ("  3p ", {"format": "5M"}, "15"),
    ("08:15:30.5", {"fraction": 3}, "08:15:30.500"),
    ("24:00", {}, "24:00:00"),
    ("20:00Z", {}, None),
    ("20:00Z", {"zone": "keep"}, "20:00:00Z"),
    ("8:00 pm EST", {"zone": "drop"}, "20:00:00"),
    ("0830", {}, None),
    ("0830", {"compact": True}, "08:30:00"),
    ("8.30", {"separator": "."}, "08:30:00"),
    ("12:30", {}, "12:30:00"),
    ("12:30", {"reading": "program"}, "00:30:00"),
    ("8 XYZ", {}, None),
    ("13:05 am", {}, None),
    ("", {}, None),
    ("   ", {}, None),
    (None, {}, None),
    (math.nan, {}, None),
    (pd.NA, {}, None),
    (pd.NaT, {}, None),
    (7, {}, None),
    (7.5, {}, None),
    (b"8:00 pm", {}, None),
    (object(), {}, None),
    ("\ud800", {}, None),
]


@pytest.mark.parametrize("value,options,expected", CASES)
def test_convert_table(value, options, expected):
    assert ambrelon.convert(value, **options) == expected


def test_errors_raise_and_ignore():
    with pytest.raises(ValueError, match='unreadable time "8 XYZ"'):
        ambrelon.convert("8 XYZ", errors="raise")
    with pytest.raises(ValueError, match="zone"):
        ambrelon.convert("20:00Z", errors="raise")
    with pytest.raises(TypeError, match="the element at position 2 is not text: 5"):
        ambrelon.convert_many(["8 pm", None, 5], errors="raise")
    assert ambrelon.convert("8 XYZ", errors="ignore") == "8 XYZ"
    thing = object()
    assert ambrelon.convert_many(["8 pm", thing, "soon", None], errors="ignore") == ["20:00:00", thing, "soon", None]
    assert ambrelon.convert(None, errors="raise") is None  # missing is no error
    for bad in ({"errors": "loud"}, {"format": "M"}, {"format": "0"}, {"reading": "exactish"}, {"zone": "both"},
                {"fraction": 10}, {"separator": ""}):
        with pytest.raises(ValueError):
            ambrelon.convert("8 pm", **bad)


def plain(values):
    """Values with every missing value as None: pandas 3 gives a str column's
    own (NaN), an Arrow-backed column's pd.NA."""
    return [None if v is None or v is pd.NA or (isinstance(v, float) and v != v) else v for v in values]


def test_same_kind_back():
    texts = ["8:00 pm", "soon", None]
    assert ambrelon.convert_many(texts) == ["20:00:00", None, None]
    assert ambrelon.convert_many(tuple(texts)) == ("20:00:00", None, None)
    array = ambrelon.convert_many(np.array(["8 pm", "9 am"]))
    assert isinstance(array, np.ndarray) and array.dtype == object and list(array) == ["20:00:00", "09:00:00"]
    series = pd.Series(texts, index=[10, 20, 30], name="start", dtype=object)
    out = ambrelon.convert_many(series)
    assert out.dtype == object and out.name == "start" and list(out.index) == [10, 20, 30]
    assert out.tolist() == ["20:00:00", None, None]
    with pytest.raises(TypeError):
        ambrelon.convert_many("8 pm")
    with pytest.raises(ValueError):
        ambrelon.convert_many(np.array([["8 pm"]]))


def test_parse_time_and_to_timedelta():
    assert ambrelon.parse_time("8:56 pm") == datetime.time(20, 56)
    assert ambrelon.parse_time("T08:15:30.1234567") == datetime.time(8, 15, 30, 123456)
    est = ambrelon.parse_time("8:00 pm EST", zone="keep")
    assert est.utcoffset() == datetime.timedelta(hours=-5) and est.tzname() == "EST"
    assert ambrelon.parse_time("20:00Z", zone="keep").tzinfo == datetime.timezone.utc
    assert ambrelon.parse_time("24:00") is None
    with pytest.raises(ValueError, match="end of the day"):
        ambrelon.parse_time("24:00", errors="raise")
    assert ambrelon.parse_time("soon") is None

    deltas = ambrelon.to_timedelta(["8:00 pm", "soon", None, "24:00", "00:00:00.000000001"])
    assert deltas.dtype == np.dtype("timedelta64[ns]")
    assert deltas[0] == np.timedelta64(20 * 3600, "s") and np.isnat(deltas[1]) and np.isnat(deltas[2])
    assert deltas[3] == np.timedelta64(1, "D") and deltas[4] == np.timedelta64(1, "ns")
    with pytest.raises(ValueError):
        ambrelon.to_timedelta(["8 pm", "soon"], errors="raise")


def test_accessor():
    s = pd.Series(["8:00 pm", "9:15 pm", "20:00", None, "soon"], name="t")
    assert plain(s.ambrelon.convert("6")) == ["8:00 pm", "9:15 pm", "8:00 pm", None, None]
    assert plain(s.ambrelon.to_time()) == [datetime.time(20), datetime.time(21, 15), datetime.time(20), None, None]
    deltas = s.ambrelon.to_timedelta()
    assert deltas.name == "t" and deltas.sort_values().iloc[0] == pd.Timedelta(hours=20)
    table = s.ambrelon.profile()
    assert table.to_dict("records") == [
        {"form": "H:MM pm", "count": 2, "share": 0.4, "first": 0},
        {"form": "HH:MM", "count": 1, "share": 0.2, "first": 2},
        {"form": "missing", "count": 1, "share": 0.2, "first": 3},
        {"form": "unreadable: a word it does not know", "count": 1, "share": 0.2, "first": 4},
    ]


def test_help_teaches_the_call():
    assert "errors=" in ambrelon.convert.__doc__ and ">>> convert(" in ambrelon.convert.__doc__
    package = os.path.dirname(ambrelon.__file__)
    assert os.path.exists(os.path.join(package, "py.typed")) and os.path.exists(os.path.join(package, "__init__.pyi"))


# Lines as the filter reads them: the same conversion, text for text.
time_texts = st.one_of(
    st.builds(lambda h, m, s: f"{h}:{m:02}:{s:02}", st.integers(0, 30), st.integers(0, 70), st.integers(0, 70)),
    st.builds(lambda h, m, d: f"{h}:{m:02} {d}", st.integers(0, 14), st.integers(0, 60),
              st.sampled_from(["am", "PM", "p.m.", "a", "Z", "UTC", "+05:30"])),
    st.text(alphabet=" 0123456789:.,apmAPMTZ+-\u00a0", max_size=14),
)


@pytest.mark.skipif(CONVERT is None, reason="AMBRELON_CONVERT names the filter")
@settings(max_examples=200, deadline=None)
@given(lines=st.lists(time_texts, max_size=30), answer=st.sampled_from(["3M", "7", "1", "6m"]),
       fraction=st.integers(0, 9), zone=st.sampled_from([None, "keep", "drop"]))
def test_convert_many_is_the_filter(lines, answer, fraction, zone):
    zone_options = [] if zone is None else ["--zone", zone]
    done = subprocess.run([CONVERT, "-f", answer, "--fraction", str(fraction), *zone_options],
                          input="".join(line + "\n" for line in lines).encode(), capture_output=True, timeout=60)
    expected = done.stdout.decode().split("\n")[:-1]
    got = ambrelon.convert_many(lines, answer, fraction=fraction, zone=zone)
    assert [g if g is not None else "" for g in got] == expected


@pytest.mark.skipif(CONVERT is None, reason="AMBRELON_CONVERT names the filter")
@pytest.mark.parametrize("answer", ["3M", "7"])
def test_long_column_of_repeats_is_the_filter(answer):
    # Many blocks of a column that repeats a few hundred texts, some
    # already written as asked, among missing and non-text elements: what
    # is remembered from one element must be right for the next.
    draw = random.Random(20261213)
    pool = [f"{h}:{m:02}:{s:02}" for h, m, s in zip(range(24), range(0, 60, 3), range(59, 0, -3))]
    pool += [f"{h}:{m:02} {d}" for h in range(1, 13) for m in (0, 15, 59) for d in ("am", "pm", "P.M.")]
    pool += ["8 XYZ", "13:05 am", "", "  ", "24:00", "8:00:00 pm", "20:00:00", "0830", "\u00e9t\u00e9"]
    texts = [draw.choice(pool) for _ in range(20000)]
    done = subprocess.run([CONVERT, "-f", answer], input="".join(t + "\n" for t in texts).encode(),
                          capture_output=True, timeout=60)
    expected = [line if line else None for line in done.stdout.decode().split("\n")[:-1]]
    column = [None if i % 7 == 0 else 5 if i % 11 == 0 else text for i, text in enumerate(texts)]
    want = [None if i % 7 == 0 or i % 11 == 0 else e for i, e in enumerate(expected)]
    assert ambrelon.convert_many(column, answer) == want
    ignored = ambrelon.convert_many(column, answer, errors="ignore")
    unreadable = [i for i, e in enumerate(want) if e is None and column[i] is not None and str(column[i]).strip()]
    assert unreadable and all(ignored[i] is column[i] for i in unreadable)


def test_dask_cluster_equals_one_process(tmp_path):
    dd = pytest.importorskip("dask.dataframe")
    distributed = pytest.importorskip("distributed")
    import ambrelon.dask

    rows = [(i, ["8:00 pm", "3p", "soon", "08:15:30.5", "", "12 noon"][i % 6]) for i in range(3000)]
    for part in range(3):
        pd.DataFrame(rows[part * 1000:(part + 1) * 1000], columns=["n", "start"]).to_csv(
            tmp_path / f"times-{part}.csv", index=False)
    with distributed.LocalCluster(n_workers=2, processes=True, threads_per_worker=1, dashboard_address=None,
                                  local_directory=str(tmp_path)) as cluster, distributed.Client(cluster):
        frame = dd.read_csv(str(tmp_path / "times-*.csv"), dtype={"start": object}, keep_default_na=False)
        assert frame.npartitions >= 3
        frame["converted"] = ambrelon.dask.convert(frame["start"], "3M")
        frame["since"] = ambrelon.dask.to_timedelta(frame["start"])
        result = frame.compute()
    single = pd.concat([pd.read_csv(tmp_path / f"times-{part}.csv", dtype={"start": object}, keep_default_na=False)
                        for part in range(3)])
    assert plain(result["converted"]) == ambrelon.convert_many(single["start"].tolist())
    assert result["since"].tolist() == list(pd.Series(ambrelon.to_timedelta(single["start"])))


@pytest.mark.parametrize("format,options,items,time,expected", list(cases.option_cases("python")))
def test_shared_option_cases(format, options, items, time, expected):
    keywords = {name: int(value) if name == "fraction" and value.isdigit() else value for name, value in items}
    if isinstance(expected, tuple):
        with pytest.raises(ValueError) as raised:
            ambrelon.convert(time, format, **keywords)
        assert str(raised.value) == expected[1]
    else:
        assert ambrelon.convert(time, format, **keywords) == expected


@pytest.mark.parametrize("time,reason", list(cases.reason_cases()))
def test_shared_reason_cases(time, reason):
    # Python holds text as str: bytes that are no UTF-8 arrive as lone surrogates.
    text = time.decode("utf-8", "surrogateescape")
    with pytest.raises(ValueError) as raised:
        ambrelon.convert(text, errors="raise")
    assert f"({reason}" in str(raised.value)
    assert ambrelon.profile([text])["form"][0].startswith("unreadable: " + reason.split(": ")[0])


def test_reasons_of_values_no_reading_sees():
    with pytest.raises(ValueError, match=r"\(too long\)"):
        ambrelon.convert("8:00 pm" + " " * (1 << 20), errors="raise")
    with pytest.raises(TypeError, match="the element at position 0 is not text: 830"):
        ambrelon.convert_many([830], errors="raise")
    assert ambrelon.profile([830])["form"][0] == "unreadable: not text"
    with pytest.raises(ValueError, match="zone=\"keep\" needs a function that keeps the zone: parse_time"):
        ambrelon.to_timedelta(["20:00Z"], zone="keep")
    with pytest.raises(TypeError, match="fraction must be a str, an int or a bool, not float"):
        ambrelon.convert("8 pm", fraction=3.5)


# Directives strftime has, with literal text between them.
STRFTIME_FIELDS = ["%H", "%I", "%M", "%S", "%-H", "%-I", "%-M", "%-S", "%p", "%P", "%R", "%T"]


@settings(max_examples=300, deadline=None)
@given(hour=st.integers(0, 23), minute=st.integers(0, 59), second=st.integers(0, 59),
       parts=st.lists(st.sampled_from(STRFTIME_FIELDS + ["%%", ":", " ", "h", "-", "."]), max_size=8),
       field=st.sampled_from(STRFTIME_FIELDS))
def test_patterns_write_what_strftime_writes(hour, minute, second, parts, field):
    pattern = "".join(parts) + field
    expected = time.strftime(pattern, (2024, 1, 1, hour, minute, second, 0, 1, -1))
    assert ambrelon.convert(f"{hour:02}:{minute:02}:{second:02}", pattern) == expected


@pytest.mark.parametrize("pattern,digits", [("%f", "123456"), ("%N", "123456789"), ("%3N", "123"), ("%1N", "1")])
def test_fraction_directives_are_the_times_own_digits(pattern, digits):
    # Cut, never rounded, and zeros where the text has none.
    assert ambrelon.convert("23:59:59.1234567891", pattern) == digits
    assert ambrelon.convert("23:59:59.9999999999", "%T." + pattern) == "23:59:59." + "9" * len(digits)
    assert ambrelon.convert("23:59:59", pattern) == "0" * len(digits)


def test_threads_that_change_the_column_change_no_result():
    # Another thread gives the list and the array fresh copies of the same
    # texts over and over, freeing the old ones, while this one converts.
    texts = [f"{h}:{m:02} {'pm' if (h + m) % 2 else 'am'}" for h in range(1, 13) for m in range(60)] * 3
    want = ambrelon.convert_many(texts, "7")
    column = list(texts)
    array = np.array(texts, dtype=object)
    stop = threading.Event()

    def churn():
        while not stop.is_set():
            column[:] = ["".join(list(t)) for t in texts]
            array[:] = ["".join(list(t)) for t in texts]

    churner = threading.Thread(target=churn)
    churner.start()
    try:
        end, runs = time.monotonic() + 10, 0
        while time.monotonic() < end:
            assert ambrelon.convert_many(column, "7") == want
            assert ambrelon.convert_many(array, "7").tolist() == want
            runs += 1
    finally:
        stop.set()
        churner.join()
    assert runs > 10


def test_columns_read_in_blocks_give_each_element_its_own_result():
    # Texts of a mebibyte end a block early, and arrays of other dtypes are
    # made objects a part at a time: every element keeps its position,
    # result and message, in every kind of column.
    longest = "8:00 pm" + " " * ((1 << 20) - 7)
    draw = random.Random(20270104)
    pool = ["8 pm", "13:05 am", None, "", 5, "08:15:30.5", "x" * 20, "\u00e9t\u00e9", "12:30 p.m."]
    texts = [longest if draw.random() < 0.004 else draw.choice(pool) for _ in range(20000)]
    want = [ambrelon.convert(text) for text in texts]
    doubled = np.empty(2 * len(texts), dtype=object)
    doubled[::2] = texts
    for column in (texts, tuple(texts), np.array(texts, dtype=object), doubled[::2], pd.Series(texts)):
        given = list(column)
        assert list(ambrelon.convert_many(column)) == want, type(column)
        assert list(ambrelon.to_time(column)) == [ambrelon.parse_time(text) for text in texts], type(column)
        assert list(column) == given  # the results are the call's own
    strs = [text for text in texts if isinstance(text, str) and len(text) < 100] * 3
    array = np.array(strs)
    assert ambrelon.convert_many(array).tolist() == ambrelon.convert_many(strs)
    assert ambrelon.profile(array).equals(ambrelon.profile(strs))
    assert array.tolist() == strs
    late = [longest] * 100 + ["8 pm"] * 3000 + ["x"]
    with pytest.raises(ValueError, match=f'"x" at position {len(late) - 1} '):
        ambrelon.convert_many(late, errors="raise")
    with pytest.raises(TypeError, match=r"^values must be a sequence$"):
        ambrelon._ambrelon.convert(5, {}, ())
    assert ambrelon._ambrelon.convert(iter(strs), {}, ()).tolist() == ambrelon.convert_many(strs)


def test_input_kinds_come_back_as_they_came():
    texts = ["8 pm", "x", None, "3p"]
    want = ["20:00:00", None, None, "15:00:00"]
    index = pd.Index(["a", "b", "c", "d"], name="key")
    cases = [
        (list(texts), list, want),
        (tuple(texts), tuple, tuple(want)),
        (np.array(texts, dtype=object), np.ndarray, want),
        (pd.Series(texts, index=index, name="start"), pd.Series, want),
        (pd.Series(texts, index=index, name="start", dtype="string"), pd.Series, want),
        (pd.Index(texts, name="start"), pd.Index, want),
    ]
    for values, kind, expected in cases:
        got = ambrelon.convert_many(values, "3M")
        assert isinstance(got, kind), type(values)
        assert plain(got) == list(expected)
        if isinstance(values, (pd.Series, pd.Index)):
            assert got.name == "start"
            assert got.dtype == (values.dtype if isinstance(values.dtype, pd.StringDtype) else object)
        if isinstance(values, pd.Series):
            assert got.index.equals(index)
    # A category column converts each category once, stays categorical,
    # merges categories that give the same text and drops unreadable ones.
    column = pd.Series(["8 pm", "20:00", "x", None, "8 pm", "3p"], index=list("uvwxyz"), name="c", dtype="category")
    got = ambrelon.convert_many(column, "3M")
    assert str(got.dtype) == "category" and got.name == "c" and list(got.index) == list("uvwxyz")
    assert list(got.cat.categories) == ["15:00:00", "20:00:00"] or list(got.cat.categories) == ["20:00:00", "15:00:00"]
    assert [None if pd.isna(v) else v for v in got] == ["20:00:00", "20:00:00", None, None, "20:00:00", "15:00:00"]
    assert isinstance(ambrelon.convert_many(column.array, "3M"), pd.Categorical)
    with pytest.raises(ValueError, match="position 2, index label 'w'"):
        ambrelon.convert_many(column, "3M", errors="raise")
    # A DataFrame converts chosen columns through its accessor.
    frame = pd.DataFrame({"name": ["Ann", "Bo"], "start": ["8 pm", "3p"], "end": ["9 pm", "x"]})
    converted = frame.ambrelon.convert(columns=["start", "end"], format="6")
    assert {name: plain(column) for name, column in converted.to_dict("list").items()} == {
        "name": ["Ann", "Bo"], "start": ["8:00 pm", "3:00 pm"], "end": ["9:00 pm", None]}
    assert frame["start"].tolist() == ["8 pm", "3p"]
    with pytest.raises(TypeError, match="convert_many takes one column, not a DataFrame"):
        ambrelon.convert_many(frame)
    with pytest.raises(TypeError, match="use convert_many"):
        ambrelon.convert(pd.Series(["8pm"]))
    with pytest.raises(TypeError, match="use convert_many"):
        ambrelon.convert(["8pm"])


def test_messages_as_pandas_gives_them():
    column = pd.Series(["8 pm", "x" * 200], index=[10, 20])
    with pytest.raises(ValueError) as raised:
        ambrelon.convert_many(column, errors="raise")
    message = str(raised.value)
    assert message.startswith('unreadable time "' + "x" * 80 + '"... at position 1, index label 20 (')
    assert len(message) < 300
    with pytest.raises(ValueError, match=r"^unreadable time '8:00 pm\\ud800' \(not valid UTF-8\)$"):
        ambrelon.convert("8:00 pm\ud800", errors="raise")
    for options, error, words in [({"format": 3}, TypeError, "format must be a str, not int"),
                                  ({"fraction": 3.5}, TypeError, "fraction must be a str, an int or a bool, not float"),
                                  ({"zone": "maybe"}, ValueError, 'zone must be refuse, keep, drop or utc, not "maybe"'),
                                  ({"errors": "loud"}, ValueError, "errors must be coerce, raise or ignore")]:
        with pytest.raises(error, match=re.escape(words)):
            ambrelon.convert_many(["8 pm"], **options)
    dd = pytest.importorskip("dask.dataframe")
    from ambrelon import dask as on_dask
    parts = dd.from_pandas(pd.Series(["8 pm", "3p", "9 pm", "soon", "1p", "2p"]), npartitions=3)
    with pytest.raises(ValueError, match=r'in partition 1: unreadable time "soon" at position 1, index label 3'):
        on_dask.convert(parts, errors="raise").compute(scheduler="sync")


# Each public function with a value it takes, and every option it has.
OPTION_CALLS = [(ambrelon.convert, "8 pm"), (ambrelon.convert_many, ["8 pm"]), (ambrelon.parse_time, "8 pm"),
                (ambrelon.to_time, ["8 pm"]), (ambrelon.to_timedelta, ["8 pm"]), (ambrelon.profile, ["8 pm"]),
                (ambrelon.format_many, [datetime.time(20)])]


@pytest.mark.parametrize("function,value,name,text", [
    (function, value, name, text)
    for function, value in OPTION_CALLS
    for name in list(inspect.signature(function).parameters)[1:]
    for text in ("\ud800", "ke\udc00ep", "%H:%M\udfff")])
def test_an_option_with_a_lone_surrogate_is_refused_by_name(function, value, name, text):
    with pytest.raises(ValueError, match=rf"^{name} must .*, not {re.escape(repr(text))}"):
        function(value, **{name: text})


def test_messages_cut_whole_characters_and_escape_surrogates():
    column = pd.Series(["x"], index=["\u00e9" * 100])
    with pytest.raises(ValueError, match="index label '" + "\u00e9" * 79 + r"\.\.\. "):
        ambrelon.convert_many(column, errors="raise")

    class Odd:
        def __repr__(self):
            return "odd\ud800"

    with pytest.raises(TypeError, match=r"is not text: odd\\ud800$"):
        ambrelon.convert_many([Odd()], errors="raise")
    with pytest.raises(ValueError, match="an option's name must be valid text"):
        ambrelon._ambrelon.convert(["8 pm"], {"zo\ud800ne": "keep"}, ())


def test_profile_shows_blanks_reasons_and_nothing_for_nothing():
    table = ambrelon.profile(["8:00\u202fPM", "8:00\u00a0PM", "8:00 PM", "8 XYZ", "13:05 pm"])
    assert table["form"].tolist() == ["H:MM<U+202F>PM", "H:MM<U+00A0>PM", "H:MM PM",
                                      "unreadable: a word it does not know", "unreadable: an hour over 12 with pm"]
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        empty = ambrelon.profile(pd.Series([], dtype=object))
    assert empty.empty and list(empty.columns) == ["form", "count", "share", "first"]


def test_timestamps_keep_or_drop_their_dates():
    stamps = pd.Series(["2024-03-01T8:05 pm", "3/1/2024 20:05:09", "Fri, 1 Mar 2024 8:05 PM", "20:05", "2024-03-01"],
                       index=list("abcde"))
    assert plain(stamps.ambrelon.convert("6", date="keep")) == [
        "2024-03-01T8:05 pm", "3/1/2024 8:05 pm", "Fri, 1 Mar 2024 8:05 pm", "8:05 pm", None]
    assert plain(ambrelon.to_time(stamps, date="drop")) == [
        datetime.time(20, 5), datetime.time(20, 5, 9), datetime.time(20, 5), datetime.time(20, 5), None]
    # A kept date is the caller's text: a value has only the time.
    assert ambrelon.to_timedelta(stamps, date="keep")[:2].tolist() == [pd.Timedelta(hours=20, minutes=5),
                                                                      pd.Timedelta(hours=20, minutes=5, seconds=9)]
    assert ambrelon.profile(stamps[:3], date="keep")["form"].tolist() == [
        "9999-99-99TH:MM pm", "9/9/9999 HH:MM:SS", "Fri, 9 Mar 9999 H:MM PM"]
    with pytest.raises(ValueError, match=r'"2024-03-01" at position 4, index label \'e\' \(a date without a time\)'):
        ambrelon.convert_many(stamps, date="drop", errors="raise")
    with pytest.raises(ValueError, match=r"\(it has a date: see date=\)"):
        ambrelon.convert("2024-03-01 20:05", errors="raise")


def test_to_time_is_parse_time_for_a_column():
    texts = ["8:56 pm", "08:15:30.5", "20:00Z", "8 pm EST", "24:00", "soon", None, "  "]
    for zone in (None, "keep", "drop"):
        want = [ambrelon.parse_time(t, zone=zone) for t in texts]
        assert ambrelon.to_time(texts, zone=zone) == want
        series = pd.Series(texts, index=list("abcdefgh"), name="t")
        got = ambrelon.to_time(series, zone=zone)
        assert plain(got) == want and got.name == "t" and list(got.index) == list("abcdefgh")
    kept = ambrelon.to_time(["8 pm EST", "20:00Z", "20:00 -0530"], zone="keep")
    assert [t.utcoffset() for t in kept] == [datetime.timedelta(hours=-5), datetime.timedelta(0),
                                             datetime.timedelta(hours=-5, minutes=-30)]
    assert kept[0].tzname() == "EST"
    with pytest.raises(ValueError, match="end of the day"):
        ambrelon.to_time(["24:00"], errors="raise")
    durations = ambrelon.to_timedelta(pd.Series(["8 pm", "x"], index=[5, 6], name="d"))
    assert list(durations.index) == [5, 6] and durations.name == "d" and str(durations.dtype) == "timedelta64[ns]"
    with pytest.raises(ValueError, match="zone=\"keep\" needs a function that keeps the zone: parse_time"):
        ambrelon.to_timedelta(["20:00Z"], zone="keep")


@pytest.mark.skipif(CONVERT is None, reason="AMBRELON_CONVERT names the filter")
@settings(max_examples=100, deadline=None)
@given(nanoseconds=st.lists(st.integers(0, 86400 * 10**9), min_size=1, max_size=20),
       answer=st.sampled_from(["3M", "7", "1", "6m", "%I:%M:%S.%3N %p", "%T.%N"]))
def test_format_many_writes_what_the_filter_writes(nanoseconds, answer):
    # Each time as text for the filter, and as a duration, a time of day and
    # a timestamp for format_many.
    def text(ns):
        seconds, fraction = divmod(ns, 10**9)
        return f"{seconds // 3600:02}:{seconds // 60 % 60:02}:{seconds % 60:02}.{fraction:09}"

    done = subprocess.run([CONVERT, "-f", answer, *([] if "%" in answer else ["--fraction", "9"])],
                          input="".join(text(ns) + "\n" for ns in nanoseconds).encode(), capture_output=True,
                          timeout=60)
    expected = done.stdout.decode().split("\n")[:-1]
    durations = pd.Series(pd.to_timedelta(nanoseconds, unit="ns"))
    fraction = None if "%" in answer else 9
    assert ambrelon.format_many(durations, answer, fraction=fraction).tolist() == expected
    within = [ns for ns in nanoseconds if ns < 86400 * 10**9]
    stamps = pd.Series(pd.Timestamp("2024-03-01") + pd.to_timedelta(within, unit="ns"))
    assert ambrelon.format_many(stamps, answer, fraction=fraction).tolist() == \
        [e for ns, e in zip(nanoseconds, expected) if ns < 86400 * 10**9]
    times = [datetime.time(ns // 3600_000_000_000, ns // 60_000_000_000 % 60, ns // 10**9 % 60, ns // 1000 % 10**6)
             for ns in within]
    cut = [text(ns - ns % 1000) for ns in within]
    again = subprocess.run([CONVERT, "-f", answer, *([] if "%" in answer else ["--fraction", "9"])],
                           input="".join(t + "\n" for t in cut).encode(), capture_output=True, timeout=60)
    assert ambrelon.format_many(times, answer, fraction=fraction) == again.stdout.decode().split("\n")[:-1]


def test_format_many_values_and_errors():
    values = [datetime.time(20, 5), datetime.timedelta(hours=3, minutes=30), pd.Timedelta(hours=24),
              np.timedelta64(90, "m"), pd.Timestamp("2024-03-01 08:15", tz="Asia/Kolkata"), None, pd.NaT,
              datetime.timedelta(hours=-1), pd.Timedelta(hours=25), "8 pm"]
    assert ambrelon.format_many(values, "%H:%M %:z") == [
        "20:05 ", "03:30 ", "24:00 ", "01:30 ", "08:15 +05:30", None, None, None, None, None]
    assert ambrelon.format_many(values[:3], "2") == ["08:05 pm", "03:30 am", "12:00 am"]
    assert ambrelon.format_many(values, "2M", errors="ignore")[-3:] == values[-3:]
    with pytest.raises(ValueError, match=r"at position 7 is out of range: not within a day"):
        ambrelon.format_many(values[:9], errors="raise")
    with pytest.raises(TypeError, match=r"at position 9 is no time value: '8 pm'"):
        ambrelon.format_many(values, errors="raise")
    column = pd.Series(pd.to_timedelta(["1h", None]), index=["a", "b"], name="d")
    written = column.ambrelon.format("%-H:%M")
    assert written.tolist() == ["1:00", None] and written.name == "d" and list(written.index) == ["a", "b"]


TYPED_EXAMPLE = '''
import datetime
from typing import Optional

import numpy as np

import ambrelon

one: Optional[str] = ambrelon.convert("8:00 pm", "3M", zone="keep", fraction=3)
many: list[Optional[str]] = ambrelon.convert_many(["8 pm", "3p"], "%H:%M", reading="program")
pair: tuple[Optional[str], ...] = ambrelon.convert_many(("8 pm",), "7", compact=True)
array: np.ndarray = ambrelon.convert_many(np.array(["8 pm"], dtype=object), errors="ignore")
time: Optional[datetime.time] = ambrelon.parse_time("8 pm", zone="KEEP")
times: list[Optional[datetime.time]] = ambrelon.to_time(["8 pm"], zone="drop")
written: list[Optional[str]] = ambrelon.format_many([datetime.time(8, 5)], "%-H:%M")
stamps = ambrelon.to_timestamp(["3/1/2024 8:00 PM"], date_order="mdy", year=2024, zone="utc", errors="raise")
dated: Optional[str] = ambrelon.convert("1/3/2024 20:00", "%F %T", date="iso", date_order="dmy")
'''


def test_types_check_under_mypy(tmp_path):
    mypy = [sys.executable, "-m", "mypy", "--ignore-missing-imports", "--no-incremental", "--cache-dir", str(tmp_path)]
    environment = dict(os.environ, MYPYPATH=os.environ["PYTHONPATH"])
    (tmp_path / "good.py").write_text(TYPED_EXAMPLE)
    done = subprocess.run([*mypy, str(tmp_path / "good.py")], capture_output=True, text=True, env=environment,
                          timeout=300)
    assert done.returncode == 0, done.stdout
    # A word no option has, and a result taken for what it is not.
    (tmp_path / "bad.py").write_text(TYPED_EXAMPLE + 'wrong = ambrelon.convert("8 pm", zone="kept")\n'
                                     'number: int = ambrelon.convert("8 pm")\n')
    done = subprocess.run([*mypy, str(tmp_path / "bad.py")], capture_output=True, text=True, env=environment,
                          timeout=300)
    assert done.returncode == 1
    assert 'bad.py:18: error: No overload variant of "convert" matches argument types' in done.stdout, done.stdout
    assert 'bad.py:19: error: Incompatible types in assignment' in done.stdout, done.stdout

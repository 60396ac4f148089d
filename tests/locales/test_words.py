"""What follows a number in real columns and is no time: with no locale
named, no English word, unit, ordinal suffix or letter after a number or a
clock reads as a day period.

    PYTHONPATH=build/native/python /usr/bin/python3 -m pytest tests/locales/test_words.py

The words come from Debian's wbritish list, another list than the wamerican
one the tables' generator takes them from.
"""

import re
import string

import pytest

import ambrelon

WORD_LIST = "/usr/share/dict/british-english"

# Units of time, length, size, mass and frequency, CSS lengths and
# ordinal suffixes, as columns write them after a number.
UNITS = """
    s sec secs ms us ns min mins h hr hrs d wk wks mo mos y yr yrs
    st nd rd th px pt pc em ex rem vh vw ch in ft yd mi mm cm dm m km
    mg g kg lb lbs oz t ml l kb mb gb tb kib mib gib hz khz mhz ghz
    kbps mbps dpi ppm rpm mph kph kmh deg rad v kv w kw mw va
""".split()

# The English words for times of day, which the reading reads.
TIME_WORDS = re.compile(r"[ap]m?|noon|midnight|midday|morning|afternoon|evening|night")


def candidate_words():
    with open(WORD_LIST, encoding="utf-8") as listed:
        words = {line.strip() for line in listed}
    words = {word for word in words if 1 <= len(word) <= 4 and word.isalpha() and word.islower()}
    return sorted(words | set(UNITS) | set(string.ascii_lowercase))


def test_no_word_after_a_number_or_clock_reads_as_a_time():
    words = [word for word in candidate_words() if not TIME_WORDS.fullmatch(word)]
    assert len(words) > 2000
    for spelled in (str.lower, str.upper):
        texts = [before + spelled(word) for word in words for before in ("2", "2 ", "8:05 ", "8:05")]
        read = [(text, time) for text, time in zip(texts, ambrelon.convert_many(texts)) if time is not None]
        assert read == []


def test_no_word_before_a_clock_reads_as_a_time_but_at():
    # Connecting words read with no locale are no English words: only "at",
    # the English one, joins a word to a clock.
    words = [word for word in candidate_words() if not TIME_WORDS.fullmatch(word)]
    for spelled in (str.lower, str.upper):
        texts = [spelled(word) + after for word in words for after in (" 8:05", " 8:05 pm")]
        read = [(text, time) for text, time in zip(texts, ambrelon.convert_many(texts)) if time is not None]
        assert {text.split()[0].lower() for text, _ in read} == {"at"}


def test_the_english_time_words_and_locales_own_words_read():
    assert ambrelon.convert_many(["2 pm", "2a", "8:05 P.M.", "8:05 p. m.", "8:05 in the evening"]) == [
        "14:00:00", "02:00:00", "20:05:00", "20:05:00", "20:05:00"]
    # Each word refused with no locale is read under a locale that has it.
    assert ambrelon.convert("8:05 em", locale="sv") == "20:05:00"
    assert ambrelon.convert("2 ND", locale="sg") == "02:00:00"
    with pytest.raises(ValueError, match="a word some locales use for a day period: see locale="):
        ambrelon.convert("2nd", errors="raise")

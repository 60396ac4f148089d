#!/usr/bin/python3
"""Makes web/locale_letters.js: for each of ICU's locales, the letters its
language is written with beyond ASCII (ICU's exemplar characters), or,
for a script of thousands of characters, the scripts they are in. The
page ranks the locales that read a column's times by how well the
letters of the file fit each: a Danish export's ø names Danish before
Finnish, which writes times alike.

    /usr/bin/python3 web/make_locale_letters.py > web/locale_letters.js

Needs Debian's python3-icu (PyICU).
"""
import json

import icu

# More letters than this are kept as their scripts.
MOST_LETTERS = 150


def letters_of(name):
    """The locale's standard exemplar letters beyond ASCII, lower case,
    as a text; or its scripts, as "*" and short script names."""
    exemplars = icu.LocaleData(name).getExemplarSet(0, icu.ULocaleDataExemplarSetType.ES_STANDARD)
    letters = sorted({c.lower() for c in exemplars if len(c) == 1 and ord(c) > 0x7F})
    if len(letters) <= MOST_LETTERS:
        return "".join(letters)
    scripts = sorted({icu.Script.getScript(c).getShortName() for c in letters})
    return "*" + " ".join(scripts)


def main():
    sets = []
    index = {}
    tags = {}
    for name in icu.Locale.getAvailableLocales():
        letters = letters_of(name)
        if letters not in index:
            index[letters] = len(sets)
            sets.append(letters)
        tags[icu.Locale(name).toLanguageTag()] = index[letters]
    print("// Made by make_locale_letters.py from ICU " + icu.ICU_VERSION + "'s exemplar characters: do not edit.")
    print("// Each locale's letters beyond ASCII, lower case, or \"*\" and the scripts of")
    print("// a language written in thousands of characters.")
    print("const kLetterSets = " + json.dumps(sets, ensure_ascii=False) + ";")
    print("const kLocaleLetters = " + json.dumps(tags, separators=(",", ":")) + ";")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Checks the four string tables: COUNT texts each, and the same format slots
for the same id in every language (a slot the code fills must exist in every
language, or the text shows "%d" or crashes a formatter). Standard library only.

    python3 tools/assets/check_strings.py [ASSETS_DIR]

Exit status 0 when every table passes, 1 otherwise (each problem is printed).
"""

import os
import plistlib
import re
import sys

sys.dont_write_bytecode = True  # leave no cache beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_strings import COUNT, LANGUAGES, ROOT  # noqa: E402  (the generator's facts, not a copy)

# printf conversions; "%%" is a literal percent sign and no slot.
SLOT = re.compile(r"%(?:%|[-+ 0#]*\d*(?:\.\d+)?(?:hh|h|ll|l|z|j|t|L)?[diouxXeEfFgGaAcsp])")

# Ids the code uses as formats, with the slots it fills.
FORMATS = {
    26: ["%s"],  # about: the version text
    27: ["%d"],  # about: the release year
    72: ["%s", "%s", "%s"],  # about: font name, licence, link
    106: ["%d"],  # online rules: the turn time limit in seconds
    111: ["%d"],  # reward: the reward
    119: ["%d"],  # statistics: the win share in percent
    174: ["%s"],  # hint of an expert game: the expected score of the round
}


def slots(text):
    return [m for m in SLOT.findall(text) if m != "%%"]


def load(path):
    """The "Strings" array of a table, or an error text."""
    try:
        with open(path, "rb") as f:
            doc = plistlib.load(f)
    except (OSError, plistlib.InvalidFileException, ValueError) as e:
        return None, "cannot read: %s" % e
    if not isinstance(doc, dict) or not isinstance(doc.get("Strings"), list):
        return None, 'no "Strings" array in a dictionary'
    strings = doc["Strings"]
    if not all(isinstance(s, str) for s in strings):
        return None, '"Strings" holds something that is not a string'
    return strings, None


def check(assets):
    problems = []
    tables = {}
    for lang in LANGUAGES:
        path = os.path.join(assets, "strings_%s.plist" % lang)
        strings, err = load(path)
        if err:
            problems.append("%s: %s" % (path, err))
            continue
        if len(strings) != COUNT:
            problems.append("%s: %d texts, expected %d" % (path, len(strings), COUNT))
        for i, s in enumerate(strings):
            if not s.strip():
                problems.append("%s id %d: empty text" % (lang, i))
            if "#" in s:
                problems.append("%s id %d: '#' is dropped by the loader" % (lang, i))
            if "\n" in s or "\r" in s:
                problems.append("%s id %d: raw line break (write a backslash and n)" % (lang, i))
        tables[lang] = strings

    if "en" in tables:
        for i in range(min(len(t) for t in tables.values())):
            ref = slots(tables["en"][i])
            for lang, strings in tables.items():
                got = slots(strings[i])
                if lang != "en" and got != ref:
                    problems.append("%s id %d: format slots %s, but en has %s" % (lang, i, got or "none", ref or "none"))
            want = FORMATS.get(i, [])
            if ref != want:
                problems.append("en id %d: format slots %s, the code fills %s" % (i, ref or "none", want or "none"))
    return problems


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets")
    problems = check(assets)
    for p in problems:
        print(p)
    if problems:
        print("%d problem(s)" % len(problems))
        return 1
    print("strings: %d languages x %d texts, format slots consistent" % (len(LANGUAGES), COUNT))
    return 0


if __name__ == "__main__":
    sys.exit(main())

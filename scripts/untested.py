#!/usr/bin/env python3
"""Lists the test bodies under tests/ that check nothing.

A TEST, TEST_F or TEST_P body checks something when it holds a Google Test assertion
(EXPECT_..., ASSERT_..., FAIL(), ADD_FAILURE(), SUCCEED() does not count) or calls one of
the checking helpers below: functions of the test support that assert themselves. A body
that checks nothing is printed as FILE:LINE: SUITE.NAME and the exit status is 1; no output
(status 0) means every test body holds a check that can fail.

    python3 scripts/untested.py [FOLDER ...]     (default: tests/ beside this script)

The screenshot scenes under tests/screenshots/ are pictures, not tests, and are left out.
"""
import pathlib
import re
import sys

# Helpers of the test support that check and fail the test themselves. A call of one of them
# counts as a check. Add a helper here only when every path through it asserts something.
CHECKING_HELPERS = [
    "ExpectConversions",              # tests/foundation/DisplayDateGedcomTest.cpp
    "expectEveryLineOfEverySample",   # tests/fileformats/test_RoundTripRealFiles.cpp
    "ExpectGoldenBlocks",             # tests/common/GoldenBlocks.h
    "ExpectCorpusKeepsPromises",      # tests/common/FuzzCorpusReplay.h
]

ASSERTION = re.compile(
    r"\b(?:EXPECT_[A-Z_0-9]+|ASSERT_[A-Z_0-9]+|GTEST_FAIL|ADD_FAILURE(?:_AT)?|FAIL|"
    r"QVERIFY2?|QCOMPARE)\s*\(")
TEST_HEAD = re.compile(r"^\s*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)",
                       re.M)


def strip_comments_and_strings(text):
    """Blanks comments and string literals, keeping line breaks, so that braces and words in
    them neither open bodies nor count as checks."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = ")" + m.group(1) + '"'
            j = text.find(end, i + m.end())
            j = n if j < 0 else j + len(end)
            out.append('""' + "\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def body_after(text, start):
    """The text between the brace that opens the body after `start` and its closing brace."""
    open_at = text.find("{", start)
    if open_at < 0:
        return ""
    depth = 0
    for k in range(open_at, len(text)):
        if text[k] == "{":
            depth += 1
        elif text[k] == "}":
            depth -= 1
            if depth == 0:
                return text[open_at + 1:k]
    return text[open_at + 1:]


def checks(body, helpers):
    if ASSERTION.search(body):
        return True
    return any(re.search(r"\b" + re.escape(h) + r"\s*[<(]", body) for h in helpers)


def main(argv):
    root = pathlib.Path(__file__).resolve().parent.parent
    folders = [pathlib.Path(a) for a in argv[1:]] or [root / "tests"]
    found = []
    texts = {}
    for folder in folders:
        for path in sorted(folder.rglob("*.cpp")) + sorted(folder.rglob("*.h")):
            texts[path] = strip_comments_and_strings(path.read_text(encoding="utf-8", errors="replace"))
    # A helper in the list must check something itself where it is defined.
    for helper in CHECKING_HELPERS:
        head = re.compile(r"\b" + re.escape(helper) + r"\s*\([^;{}]*\)\s*(?:const\s*)?\{")
        bodies = [body_after(t, m.end() - 1) for t in texts.values() for m in head.finditer(t)]
        if not any(ASSERTION.search(b) for b in bodies):
            found.append(f"{pathlib.Path(__file__).name}: checking helper {helper} checks nothing")
    for folder in folders:
        for path in sorted(folder.rglob("*.cpp")):
            if "screenshots" in path.parts:
                continue
            text = texts[path]
            for m in TEST_HEAD.finditer(text):
                if not checks(body_after(text, m.end()), CHECKING_HELPERS):
                    line = text.count("\n", 0, m.start()) + 1
                    try:
                        shown = path.relative_to(root)
                    except ValueError:
                        shown = path
                    found.append(f"{shown}:{line}: {m.group(2)}.{m.group(3)}")
    if found:
        print("\n".join(found))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every Chinese text in the programs' sources goes through the translation functions,
and the English catalogue translates every text it holds. Prints what does not."""
import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

ROOT = pathlib.Path(__file__).resolve().parents[2]
# tavro (cli/) has no Qt: it picks its few output words by the interface language itself,
# and its Chinese literals are mostly words it reads (明天, 周一), not texts it says.
SKIPPED = {"tests", "bench", "resources", "scripts", "docs", "translations", "packaging", "cmake", "cli"}
# Strings that name things rather than say something: font families.
NOT_TEXTS = {"宋体"}
# The words people type that the programs read (明天 9:00, 每周), shared with tavro: read, never said.
READ_WORDS = {"data/typed_time.cpp", "data/repeat_words.cpp"}
TRANSLATING = re.compile(r"\b(tr|translate|QT_TRANSLATE_NOOP|QT_TR_NOOP)\s*\($")
CHINESE = re.compile(r"[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef]")


def literals(source):
    """(string literal, code of its statement before it) for each literal outside comments."""
    i, n, statement = 0, len(source), []
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            i = source.find("\n", i)
            i = n if i < 0 else i
        elif source.startswith("/*", i):
            i = source.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c in "\"'":
            end = i + 1
            while end < n and source[end] != c:
                end += 2 if source[end] == "\\" else 1
            if c == '"':
                yield source[i + 1:end], "".join(statement)
            statement.append(" ")
            i = end + 1
        else:
            if c in ";{}":
                statement = []
            else:
                statement.append(c)
            i += 1


def chinese_literals(path):
    """(literal, whether it is an argument of a translation call) for each Chinese one."""
    text = path.read_text(encoding="utf-8")
    for literal, before in literals(text):
        if not CHINESE.search(literal) or literal in NOT_TEXTS:
            continue
        # The literal is an argument of a translation call: the call's opening is the
        # last unclosed parenthesis before it.
        depth, opening = 0, len(before)
        for k in range(len(before) - 1, -1, -1):
            if before[k] == ")":
                depth += 1
            elif before[k] == "(":
                if depth == 0:
                    opening = k
                    break
                depth -= 1
        literal = literal.replace('\\"', '"').replace("\\n", "\n")
        yield literal, bool(TRANSLATING.search(before[:opening + 1].rstrip()))


def main():
    faults = []
    catalogues = {ts: ElementTree.parse(ts).getroot() for ts in sorted((ROOT / "translations").glob("*.ts"))}
    for folder in sorted(p for p in ROOT.iterdir() if p.is_dir()):
        if folder.name in SKIPPED or folder.name.startswith((".", "build")):
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".cpp", ".h") or str(path.relative_to(ROOT)) in READ_WORDS:
                continue
            for text, translating in chinese_literals(path):
                if not translating:
                    faults.append(f"{path.relative_to(ROOT)}: \"{text}\" is not translated")
                for ts, root in catalogues.items():
                    if translating and text not in {m.findtext("source") for m in root.iter("message")}:
                        faults.append(f"{ts.relative_to(ROOT)}: \"{text}\" is missing (run scripts/update-translations.sh)")
    for ts, root in catalogues.items():
        for message in root.iter("message"):
            translation = message.find("translation")
            forms = [] if translation is None else [f.text for f in translation.iter("numerusform")]
            texts = forms if forms else [None if translation is None else translation.text]
            if translation is None or translation.get("type") == "unfinished" or not all((t or "").strip() for t in texts):
                faults.append(f"{ts.relative_to(ROOT)}: \"{message.findtext('source')}\" has no translation")
    print("\n".join(faults) if faults else "every text is translated")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

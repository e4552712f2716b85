"""Loads the analysis corpus and checks that every file is well formed.

Shared by the scorer and the checker so that both read the files one way.
"""

import datetime
import json
import os
import re

CORPUS_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
PARTS = ("dev", "heldout")
KINDS = ("minutes", "chat", "transcript", "standup", "incident", "actions", "table")
LANGS = ("zh", "en", "mixed")
PRIORITIES = ("high", "medium", "low")
FILE_NAME = re.compile(r"^(\d{3})-([a-z]+)\.json$")
KEYS = {"kind", "lang", "setting", "base_date", "text", "tasks", "non_tasks"}
TASK_KEYS = {"quote", "owner", "due", "priority"}
MAX_QUOTE_LINES = 8  # a task agreed over turns quotes them all; longer than this is a slip


class CorpusError(Exception):
    pass


def parse_date(value):
    if not isinstance(value, str) or not re.fullmatch(r"\d{4}-\d{2}-\d{2}", value):
        return None
    try:
        return datetime.date.fromisoformat(value)
    except ValueError:
        return None


def check_meeting(name, m):
    """Returns the list of problems of one parsed file (empty when it is sound)."""
    problems = []
    if not isinstance(m, dict):
        return ["not a JSON object"]
    missing = KEYS - {"setting"} - m.keys()
    extra = m.keys() - KEYS
    if missing:
        problems.append(f"missing keys {sorted(missing)}")
    if extra:
        problems.append(f"unknown keys {sorted(extra)}")
    if problems:
        return problems
    match = FILE_NAME.match(name)
    if not match:
        problems.append("file name is not NNN-<kind>.json")
    elif match.group(2) != m["kind"]:
        problems.append(f"file name kind {match.group(2)} differs from kind {m['kind']}")
    if m["kind"] not in KINDS:
        problems.append(f"unknown kind {m['kind']!r}")
    if m["lang"] not in LANGS:
        problems.append(f"unknown lang {m['lang']!r}")
    if parse_date(m["base_date"]) is None:
        problems.append(f"bad base_date {m['base_date']!r}")
    text = m["text"]
    if not isinstance(text, str) or not text:
        return problems + ["text is empty or not a string"]
    if text != text.strip():
        # The service digests the trimmed text, so a meeting must already be trimmed.
        problems.append("text has leading or trailing white space")
    lines = text.count("\n") + 1
    if not 8 <= lines <= 60:
        problems.append(f"text has {lines} lines (8-60 expected)")
    quotes = []
    if not isinstance(m["tasks"], list):
        return problems + ["tasks is not a list"]
    for i, t in enumerate(m["tasks"]):
        where = f"task {i}"
        if not isinstance(t, dict) or t.keys() != TASK_KEYS:
            problems.append(f"{where}: keys must be {sorted(TASK_KEYS)}")
            continue
        q = t["quote"]
        if not isinstance(q, str) or not q.strip():
            problems.append(f"{where}: empty quote")
        elif q.count("\n") >= MAX_QUOTE_LINES:
            problems.append(f"{where}: quote spans more than {MAX_QUOTE_LINES} lines: {q!r}")
        elif q not in text:
            problems.append(f"{where}: quote not in text: {q!r}")
        elif text.count(q) > 1:
            problems.append(f"{where}: quote occurs more than once: {q!r}")
        quotes.append(q)
        if t["owner"] is not None and (not isinstance(t["owner"], str) or t["owner"] != t["owner"].strip() or not t["owner"]):
            problems.append(f"{where}: owner must be a trimmed name or null")
        if t["due"] is not None:
            due, base = parse_date(t["due"]), parse_date(m["base_date"])
            if due is None:
                problems.append(f"{where}: bad due {t['due']!r}")
            elif base is not None and due < base:
                # Nobody is given a deadline that has already passed: such a date is an annotation slip.
                problems.append(f"{where}: due {t['due']} is before the base date")
        if t["priority"] not in PRIORITIES:
            problems.append(f"{where}: bad priority {t['priority']!r}")
    if not isinstance(m["non_tasks"], list):
        return problems + ["non_tasks is not a list"]
    for q in m["non_tasks"]:
        if not isinstance(q, str) or not q.strip():
            problems.append("empty non_task")
        elif "\n" in q:
            problems.append(f"non_task spans lines: {q!r}")
        elif q not in text:
            problems.append(f"non_task not in text: {q!r}")
        elif text.count(q) > 1:
            problems.append(f"non_task occurs more than once: {q!r}")
        quotes.append(q)
    dupes = sorted({q for q in quotes if isinstance(q, str) and quotes.count(q) > 1})
    if dupes:
        problems.append(f"duplicate quotes {dupes}")
    # Overlapping gold spans would let one prediction count twice.
    spans = sorted(span_of(text, q) + (q,) for q in quotes if isinstance(q, str) and q and q in text)
    for (s1, e1, q1), (s2, e2, q2) in zip(spans, spans[1:]):
        if s2 < e1:
            problems.append(f"spans overlap: {q1!r} and {q2!r}")
    return problems


def span_of(text, quote):
    """Code-point span of the quote's first occurrence (Python strings index code points)."""
    start = text.index(quote)
    return (start, start + len(quote))


def overlap(spans, start, end):
    """Code points of [start, end) covered by the union of the spans, and the union's size."""
    covered, size, last = 0, 0, None
    for s, e in spans:
        if last is not None and s < last:
            s = last
        if e <= s:
            continue
        size += e - s
        covered += max(0, min(e, end) - max(s, start))
        last = e
    return covered, size


def close_enough(spans, start, end):
    covered, size = overlap(spans, start, end)
    shorter = min(size, end - start)
    return shorter > 0 and 2 * covered >= shorter, covered


def load(parts=PARTS, root=CORPUS_DIR):
    """Every meeting of the given parts, sorted by part and file name; raises CorpusError on any problem."""
    meetings, problems = [], []
    for part in parts:
        folder = os.path.join(root, part)
        if not os.path.isdir(folder):
            raise CorpusError(f"no corpus folder {folder}")
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".json"):
                continue
            path = os.path.join(folder, name)
            try:
                with open(path, encoding="utf-8") as f:
                    m = json.load(f)
            except (OSError, ValueError) as e:
                problems.append(f"{part}/{name}: {e}")
                continue
            for p in check_meeting(name, m):
                problems.append(f"{part}/{name}: {p}")
            if isinstance(m, dict):
                meetings.append(dict(m, part=part, name=name))
    if problems:
        raise CorpusError("\n".join(problems))
    return meetings

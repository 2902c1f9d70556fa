#!/usr/bin/env python3
"""Every npm package a lock file pins must run on the node that scripts/setup.sh installs.

setup.sh brings Debian's nodejs where the machine has no node of its own, so on a fresh Debian 12
the page's tools run on Debian 12's node; a package whose engines range leaves it out refuses to
start there even though a machine with a newer node passes.

    node_engines.py LOCKFILE NODE_VERSION
"""
import json
import re
import sys

VERSION = re.compile(r"^v?(\d+|[xX*])(?:\.(\d+|[xX*]))?(?:\.(\d+|[xX*]))?(?:-[0-9A-Za-z.-]+)?$")


def parse(text):
    """(major, minor, patch) with None for a wildcard or a missing part."""
    m = VERSION.match(text)
    if not m:
        raise ValueError(f"not a version: {text!r}")
    parts = [None if p is None or p in "xX*" else int(p) for p in m.groups()]
    for i in range(1, 3):  # nothing is fixed after a wildcard
        if parts[i - 1] is None:
            parts[i] = None
    return tuple(parts)


def bounds(op, text):
    """The comparator as (low, low_inclusive, high, high_exclusive); None where open."""
    major, minor, patch = parse(text)
    if major is None:
        return (None, True, None, True)
    low = (major, minor or 0, patch or 0)
    if minor is None:
        up = (major + 1, 0, 0)
    elif patch is None:
        up = (major, minor + 1, 0)
    else:
        up = None
    if op == "^":
        if major or minor is None:
            up = (major + 1, 0, 0)
        elif minor or patch is None:
            up = (0, minor + 1, 0)
        else:
            up = (0, 0, patch + 1)
        return (low, True, up, True)
    if op == "~":
        return (low, True, (major, minor + 1, 0) if minor is not None else (major + 1, 0, 0), True)
    if op == ">=":
        return (low, True, None, True)
    if op == ">":
        return (up, True, None, True) if up else (low, False, None, True)
    if op == "<":
        return (None, True, low, True)
    if op == "<=":
        return (None, True, up, True) if up else (None, True, low, False)
    return (low, True, up, True) if up else (low, True, low, False)  # "=" or bare


def admits(range_text, version):
    """Whether an npm engines range admits version (a tuple of three ints)."""
    for alternative in range_text.split("||"):
        words = re.sub(r"(>=|<=|>|<|=|\^|~)\s+", r"\1", alternative).split()
        if not words:
            return True
        if len(words) == 3 and words[1] == "-":  # A - B
            words = [">=" + words[0], "<=" + words[2]]
        ok = True
        for word in words:
            m = re.match(r"^(>=|<=|>|<|=|\^|~)?\s*(.+)$", word)
            low, low_in, high, high_ex = bounds(m.group(1) or "=", m.group(2))
            if low is not None and (version < low or (not low_in and version == low)):
                ok = False
            if high is not None and (version > high or (high_ex and version == high)):
                ok = False
        if ok:
            return True
    return False


# The reader itself, on the forms npm packages write.
for text, expected in [(">=18", True), (">=20", False), (">=18.21", False), ("^18.12.0", True),
                       ("^20.0.0", False), ("^14.17.0 || >=16", True), ("18.x", True), ("~18.19", False),
                       (">=16 <19", True), (">=16 <18", False), ("16 - 18", True), ("*", True),
                       (">18.20.4", False), ("<=18.20.4", True), (">= 18", True), ("^0", False)]:
    if admits(text, (18, 20, 4)) != expected:
        sys.exit(f"node_engines: the range reader is wrong on {text!r}")

lock_path, node = sys.argv[1], sys.argv[2]
node_version = tuple(int(p) for p in node.split("."))
try:
    with open(lock_path, encoding="utf-8") as f:
        packages = json.load(f).get("packages", {})
except (OSError, ValueError) as e:
    sys.exit(f"node_engines: cannot read {lock_path}: {e}")
refused = []
for where, package in packages.items():
    wanted = (package.get("engines") or {}).get("node") if isinstance(package.get("engines"), dict) else None
    if not where or not wanted:
        continue
    try:
        if not admits(wanted, node_version):
            refused.append(f"{where.removeprefix('node_modules/')} {package.get('version')} wants node {wanted}")
    except ValueError as e:
        refused.append(f"{where} {package.get('version')}: cannot read its engines range {wanted!r} ({e})")
for line in refused:
    print(f"node_engines: {line}, but Debian 12's node is {node}")
sys.exit(1 if refused else 0)

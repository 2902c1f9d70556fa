#!/usr/bin/env python3
"""Checks real output of `fieldops autoplay` against the schemas in docs/: the mission records of a
small sweep and of a single run, and both summaries; then that the schemas refuse what the
program never writes (so a loosened schema fails here too).

Usage: check_schemas.py FIELDOPS_EXE DOCS_DIR"""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

from jsonschema import Draft202012Validator

exe, docs = sys.argv[1], Path(sys.argv[2])
record_schema = Draft202012Validator(json.loads((docs / "mission-record.schema.json").read_text()))
summary_schema = Draft202012Validator(json.loads((docs / "autoplay-summary.schema.json").read_text()))
Draft202012Validator.check_schema(record_schema.schema)
Draft202012Validator.check_schema(summary_schema.schema)
failures = []


def check(validator, value, what):
    for error in validator.iter_errors(value):
        failures.append(f"{what}: {error.message} at {list(error.absolute_path)}")


with tempfile.TemporaryDirectory(prefix="fieldops-schema-") as folder:
    runs = [
        ["--seeds", "3..4", "--missions", "8", "--jobs", "2", "--campaign"],
        ["--seed", "9", "--missions", "6"],
    ]
    records = []
    for i, extra in enumerate(runs):
        out = Path(folder) / f"run{i}.jsonl"
        run = subprocess.run([exe, "autoplay", "--data-dir", str(Path(folder) / f"d{i}"), "--missions-out", str(out)]
                             + extra, capture_output=True, text=True, check=False)
        if run.returncode != 0:
            sys.exit(f"autoplay {extra} failed ({run.returncode}):\n{run.stderr}")
        lines = run.stdout.splitlines()
        if len(lines) != 1:
            failures.append(f"run {extra}: standard output is not one summary line: {run.stdout!r}")
        check(summary_schema, json.loads(lines[-1]), f"summary of {extra}")
        for n, line in enumerate(out.read_text().splitlines(), 1):
            record = json.loads(line)
            records.append(record)
            check(record_schema, record, f"{out.name}:{n}")
    if len(records) != 8 * 2 + 6:
        failures.append(f"expected 22 records, found {len(records)}")

    # What the program never writes, the schema refuses.
    sample = records[0]
    forged = [
        {**sample, "extra": 1},
        {k: v for k, v in sample.items() if k != "weapon"},
        {**sample, "won": True, "cause": "death"},
        {**sample, "won": False, "cause": None},
        {**sample, "level": -1},
        {**sample, "content": "not-a-hash"},
    ]
    for i, record in enumerate(forged):
        if record_schema.is_valid(record):
            failures.append(f"the record schema accepts forged record {i}: {record}")

for failure in failures:
    print(failure)
print(f"{0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)

#!/usr/bin/env python3
"""Validates every line of a file of JSON lines against a JSON Schema.

usage: validate_json_lines.py SCHEMA LINES

Prints each problem with its line number and the path inside the document; exits 1 when there
is one, 2 when the schema or the file cannot be read.
"""
import json
import sys

import jsonschema


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        with open(argv[1], encoding="utf-8") as f:
            schema = json.load(f)
        validator_class = jsonschema.validators.validator_for(schema)
        validator_class.check_schema(schema)
        validator = validator_class(schema)
        with open(argv[2], encoding="utf-8") as f:
            lines = f.read().splitlines()
    except (OSError, ValueError, jsonschema.SchemaError) as error:
        print(f"cannot read: {error}", file=sys.stderr)
        return 2
    problems = 0
    for number, line in enumerate(lines, start=1):
        try:
            document = json.loads(line)
        except ValueError as error:
            print(f"line {number}: not JSON: {error}")
            problems += 1
            continue
        for error in validator.iter_errors(document):
            where = "/".join(str(p) for p in error.absolute_path)
            print(f"line {number}: at /{where}: {error.message}")
            problems += 1
    print(f"{len(lines)} documents, {problems} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

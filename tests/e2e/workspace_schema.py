"""The workspace document's JSON Schema (docs/vornhall-workspace.schema.json), checked with
Debian's validator: python3-jsonschema, run by the system's own Python whichever Python runs the
tests."""
import json
import subprocess

from harness import ROOT

SCHEMA = f"{ROOT}/docs/vornhall-workspace.schema.json"
SYSTEM_PYTHON = "/usr/bin/python3"

_VALIDATOR = """
import json, sys
import jsonschema
with open(sys.argv[1], encoding="utf-8") as f:
    schema = json.load(f)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)
json.dump([sorted(error.message for error in validator.iter_errors(document))
           for document in json.load(sys.stdin)], sys.stdout)
"""


def schema_problems(documents):
    """The schema's messages for each document, in order; [] for a document it accepts."""
    result = subprocess.run([SYSTEM_PYTHON, "-c", _VALIDATOR, SCHEMA], input=json.dumps(documents),
                            capture_output=True, text=True, timeout=120)
    if result.returncode != 0:
        raise AssertionError("the schema validator failed (scripts/setup installs "
                             "python3-jsonschema): " + result.stderr)
    return json.loads(result.stdout)


def first_value(text):
    """The first JSON value of a text, as the program reads a file."""
    return json.JSONDecoder().raw_decode(text.lstrip())[0]

"""Workspace files as a user writes them: the examples of README.md and the workspace file's
reference, the fuzzing seeds and documents the program refuses, each checked by
`vornhall validate` and by the JSON Schema, which must agree wherever a schema can say the rule."""
import glob
import json
import os
import re
import shutil
import subprocess
import tempfile
import unittest

from harness import PROGRAM, ROOT, require
from workspace_schema import first_value, schema_problems

# The program's start answers validate itself; no display, session bus or configuration.
ALONE = {key: value for key, value in os.environ.items()
         if key not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}

VALID = {"workspace_id": "w", "name": "n"}


def with_fields(**fields):
    return json.dumps({**VALID, **fields})


def one_step(**step):
    return with_fields(launch_sequence=[{"step": 1, "type": "application", "executable": "x",
                                         **step}])


def one_rule(**rule):
    return with_fields(teardown_sequence=[rule])


# Documents the program refuses, and whether a schema can say why (the reasons it cannot are
# listed in docs/workspace-format.md, "Checking a file").
REFUSED = [
    ("no id", '{"name": "n"}', True),
    ("empty id", with_fields(workspace_id=""), True),
    ("id with a slash", with_fields(workspace_id="a/b"), True),
    ("id with a backslash", with_fields(workspace_id="a\\b"), True),
    ("no name", '{"workspace_id": "w"}', True),
    ("null name", with_fields(name=None), True),
    ("name of the wrong type", with_fields(name=3), True),
    ("not an object", '["w", "n"]', True),
    ("null document", "null", True),
    ("steps not a list", with_fields(launch_sequence={}), True),
    ("a null step", with_fields(launch_sequence=[None]), True),
    ("step 0", one_step(step=0), True),
    ("no step number", with_fields(launch_sequence=[{"type": "url"}]), True),
    ("step number as text", one_step(step="1"), True),
    ("step number with a fraction", one_step(step=1.5), True),
    ("empty type", one_step(type=""), True),
    ("no executable", with_fields(launch_sequence=[{"step": 1, "type": "application"}]), True),
    ("empty executable of a game", one_step(type="steam_game", executable=""), True),
    ("arguments not a list", one_step(arguments="-v"), True),
    ("an argument not text", one_step(arguments=[1]), True),
    ("wait not true or false", one_step(wait_for_completion="yes"), True),
    ("window rules not an object", one_step(window_rules=[]), True),
    ("x beyond 32 bits", one_step(window_rules={"x": 2147483648}), True),
    ("monitor as text", one_step(window_rules={"monitor": "1"}), True),
    ("desktop beyond 64 bits", with_fields(virtual_desktop=9223372036854775808), True),
    ("empty teardown type", one_rule(type=""), True),
    ("command without executable", one_rule(type="command"), True),
    ("kill_process without name", one_rule(type="kill_process", process_name=None), True),
    # What a schema cannot say.
    ("whole number written as a fraction",
     '{"workspace_id": "w", "name": "n", "launch_sequence": '
     '[{"step": 1.0, "type": "url"}]}', False),
    ("whole number with an exponent", '{"workspace_id": "w", "name": "n", "virtual_desktop": 1e2}',
     False),
    ("a key in another letter case overrides", '{"workspace_id": "w", "name": "n", "NAME": ""}',
     False),
    ("a file over 4 MiB", with_fields().ljust(4 * 1024 * 1024 + 1), False),
]

# Fuzzing seeds the program accepts but the schema cannot, and why.
SEEDS_BEYOND_THE_SCHEMA = {"key_case.json": "keys in another letter case"}


def json_blocks(path):
    """The JSON code blocks of a Markdown file, each as the document it shows: a whole
    workspace, or one launch step or teardown rule put into one."""
    with open(path, encoding="utf-8") as f:
        blocks = re.findall(r"```json\n(.*?)```", f.read(), re.S)
    documents = []
    for block in blocks:
        value = first_value(block)
        if not isinstance(value, dict):
            continue  # a fragment of an editor's settings
        if "workspace_id" in value:
            documents.append(value)
        elif "step" in value:
            documents.append({**VALID, "launch_sequence": [value]})
        else:
            documents.append({**VALID, "teardown_sequence": [value]})
    return documents


class WorkspaceFiles(unittest.TestCase):
    def setUp(self):
        require(PROGRAM)
        self.folder = tempfile.mkdtemp(prefix="vornhall-files-")
        self.addCleanup(shutil.rmtree, self.folder, True)

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def program_accepts(self, paths):
        """Whether `vornhall validate` finds each file valid, asked once for all of them."""
        result = subprocess.run([PROGRAM, "validate", *paths], env=ALONE, capture_output=True,
                                text=True, timeout=60)
        valid = {line.split(": valid (")[0] for line in result.stdout.splitlines()}
        invalid = {line.split(": ")[0] for line in result.stderr.splitlines()}
        self.assertEqual(result.returncode, 1 if invalid else 0, result.stderr)
        self.assertEqual(valid | invalid, set(paths), result.stderr)
        return [path in valid for path in paths]

    def test_every_example_of_the_documentation_is_valid_for_the_program_and_the_schema(self):
        documents = (json_blocks(os.path.join(ROOT, "README.md")) +
                     json_blocks(os.path.join(ROOT, "docs", "workspace-format.md")))
        # README's workspace; the reference's workspace, 11 step types, 2 rule types and $schema.
        self.assertGreaterEqual(len(documents), 16)
        paths = [self.write(f"example{i}.json", json.dumps(document))
                 for i, document in enumerate(documents)]
        self.assertEqual(self.program_accepts(paths), [True] * len(paths))
        for document, problems in zip(documents, schema_problems(documents)):
            self.assertEqual(problems, [], document)

    def test_the_schema_refuses_what_the_program_refuses_where_a_schema_can_say_it(self):
        paths = [self.write(f"refused{i}.json", text) for i, (_, text, _) in enumerate(REFUSED)]
        self.assertEqual(self.program_accepts(paths), [False] * len(paths))
        problems = schema_problems([first_value(text) for _, text, _ in REFUSED])
        for (what, _, expressible), found in zip(REFUSED, problems):
            self.assertEqual(bool(found), expressible, f"{what}: {found}")

    def test_the_program_and_the_schema_agree_on_the_fuzzing_seeds(self):
        seeds = sorted(glob.glob(os.path.join(ROOT, "fuzz", "corpus", "workspace_document", "*")))
        accepted = self.program_accepts(seeds)
        self.assertIn(True, accepted)
        documents = []
        for seed in seeds:
            with open(seed, encoding="utf-8") as f:
                documents.append(first_value(f.read()))
        for seed, program, problems in zip(seeds, accepted, schema_problems(documents)):
            name = os.path.basename(seed)
            schema = not problems
            if name in SEEDS_BEYOND_THE_SCHEMA:
                self.assertEqual((program, schema), (True, False), SEEDS_BEYOND_THE_SCHEMA[name])
            else:
                self.assertEqual(schema, program, f"{name}: {problems}")


class ValidateOutput(unittest.TestCase):
    def test_problems_name_the_file_and_field_and_any_invalid_file_fails_the_run(self):
        require(PROGRAM)
        folder = tempfile.mkdtemp(prefix="vornhall-validate-")
        self.addCleanup(shutil.rmtree, folder, True)
        good, bad = os.path.join(folder, "good.json"), os.path.join(folder, "bad.json")
        with open(good, "w", encoding="utf-8") as f:
            f.write(with_fields())
        with open(bad, "w", encoding="utf-8") as f:
            f.write(one_rule(type="command"))
        run = lambda *files: subprocess.run([PROGRAM, "validate", *files], env=ALONE,
                                            capture_output=True, text=True, timeout=60)
        result = run(good, bad)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, f"{good}: valid (workspace w)\n")
        self.assertEqual(result.stderr, f"{bad}: teardown_sequence[0].executable: "
                                        "teardown command executable cannot be empty\n")
        self.assertEqual((run(good).returncode, run(good).stderr), (0, ""))
        missing = run()
        self.assertEqual(missing.returncode, 2)
        self.assertEqual(missing.stderr,
                         "validate needs at least one workspace file. See vornhall --help.\n")


if __name__ == "__main__":
    unittest.main()

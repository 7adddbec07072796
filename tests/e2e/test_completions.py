"""The shells' completions (packaging/linux/completions/) against the built program and a
configuration of the test's own: bash through bash-completion's loader, as a Tab press runs it,
and fish through its own completion query; zsh's file must at least read."""
import os
import shutil
import subprocess
import tempfile
import unittest

from desktop import temporary_home
from harness import PROGRAM, ROOT, require, write_json

COMPLETIONS = os.path.join(ROOT, "packaging", "linux", "completions")
WORKSPACES = ["coding", "code review", "games"]

# What bash does on a Tab press: the words of the line, then the function bash-completion's
# loader registered for the command, called with the command, the word and the word before it.
BASH_TAB = r"""
source /usr/share/bash-completion/bash_completion
read -r -a COMP_WORDS <<<"$LINE"
[[ $LINE == *" " ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE=$LINE COMP_POINT=${#LINE}
__load_completion vornhall || exit 3
spec=$(complete -p vornhall) function=${spec#*-F } function=${function%% *}
"$function" vornhall "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}"
"""


class Completions(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        require(PROGRAM)
        cls.home, env = temporary_home()
        for workspace in WORKSPACES:
            write_json(os.path.join(env["XDG_CONFIG_HOME"], "Vornhall", "workspaces",
                                    workspace + ".json"),
                       {"workspace_id": workspace, "name": workspace.title()})
        # The program as `vornhall` on the PATH, and the bash file where bash-completion's
        # loader looks for a user's completions.
        bin_dir = os.path.join(cls.home, "bin")
        loader_dir = os.path.join(cls.home, "data", "bash-completion", "completions")
        os.makedirs(bin_dir)
        os.makedirs(loader_dir)
        os.symlink(PROGRAM, os.path.join(bin_dir, "vornhall"))
        os.symlink(os.path.join(COMPLETIONS, "vornhall.bash"), os.path.join(loader_dir, "vornhall"))
        cls.env = {key: value for key, value in os.environ.items()
                   if key not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
        cls.env.update(env, XDG_DATA_HOME=os.path.join(cls.home, "data"),
                       PATH=bin_dir + os.pathsep + os.environ["PATH"])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.home, ignore_errors=True)

    def bash_tab(self, line):
        result = subprocess.run(["bash", "--norc", "--noprofile", "-c", BASH_TAB],
                                env={**self.env, "LINE": line}, capture_output=True, text=True,
                                timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        return sorted(word for word in result.stdout.splitlines() if word)

    def test_bash_completes_the_workspace_ids_after_activate(self):
        self.assertEqual(self.bash_tab("vornhall activate "), ["code\\ review", "coding", "games"])
        self.assertEqual(self.bash_tab("vornhall activate co"), ["code\\ review", "coding"])
        self.assertEqual(self.bash_tab("vornhall activate -- g"), ["games"])
        self.assertEqual(self.bash_tab("vornhall activate coding "), [])

    def test_bash_completes_commands_and_their_options(self):
        for line, words in [("vornhall ", ["--help", "--tray", "--version", "activate", "list",
                                           "teardown", "validate"]),
                            ("vornhall l", ["list"]), ("vornhall --v", ["--version"]),
                            ("vornhall list --", ["--json"]), ("vornhall teardown ", [])]:
            self.assertEqual(self.bash_tab(line), words, line)

    def test_fish_completes_the_workspace_ids_after_activate(self):
        script = f"source {COMPLETIONS}/vornhall.fish; complete -C 'vornhall activate co'"
        result = subprocess.run(["fish", "--no-config", "-c", script], env=self.env,
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(result.stdout.splitlines()),
                         ["code review\tWorkspace", "coding\tWorkspace"])

    def test_the_zsh_completion_reads(self):
        result = subprocess.run(["zsh", "-n", os.path.join(COMPLETIONS, "_vornhall")],
                                capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()

"""The shell completions of tolvar-split, run in bash and fish on a folder of sample files:
commands, options, presets, folders for -d, and only first chunks for a join. Each shell's
commands and options are those of the program's own help. zsh is only loaded; a shell that
is not installed is skipped."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import cli_help
from cli_support import BINARY

COMPLETIONS = Path(os.environ.get("TOLVAR_COMPLETIONS", ""))

FILES = ["a.bin", "a.bin.000", "a.bin.001", "a.bin.002", "b.1", "b.2", "c d.001"]
FIRST_CHUNKS = {"a.bin.000", "a.bin.001", "b.1", "c d.001", "sub"}

PRESETS = {"1.44", "1.2", "720", "360", "fat32", "cd", "dvd", "email"}

# (words before the one being completed, what is offered for an empty word)
CASES = [
    ("split", set(FILES) | {"sub"}),
    ("analyze", set(FILES) | {"sub"}),
    ("join", FIRST_CHUNKS),
    ("join -d out", FIRST_CHUNKS),
    ("analyze --join", FIRST_CHUNKS),
    ("verify", FIRST_CHUNKS),
    ("repair", FIRST_CHUNKS),
    ("split a.bin -p", PRESETS),
    ("analyze a.bin --preset", PRESETS),
    ("split a.bin -d", {"sub"}),
    ("split - --dest", {"sub"}),
    ("join a.bin.001 -d", {"sub"}),
]


class Shell:
    """Completes a command line in one shell; the candidates come back as names, without
    descriptions or a folder's trailing slash."""

    def complete(self, folder, line):
        result = subprocess.run(self.command(line), cwd=folder, capture_output=True, text=True, timeout=60)
        if result.returncode != 0:
            raise AssertionError(f"{self.name} failed on {line!r}: {result.stderr}")
        return {entry.split("\t")[0].rstrip("/") for entry in result.stdout.splitlines() if entry}


class Bash(Shell):
    name = "bash"
    script = COMPLETIONS / "tolvar-split.bash"

    def command(self, line):
        words = line.split(" ")
        return ["bash", "--norc", "-c",
                'source "$0"; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _tolvar_split; '
                'printf "%s\\n" "${COMPREPLY[@]}"', str(self.script), *words]


class Fish(Shell):
    name = "fish"
    script = COMPLETIONS / "tolvar-split.fish"

    def command(self, line):
        return ["fish", "--no-config", "-c", "source $argv[1]; complete -C $argv[2]", str(self.script), line]


class CompletionTests(unittest.TestCase):
    shells = [Bash(), Fish()]

    @classmethod
    def setUpClass(cls):
        if not BINARY or not COMPLETIONS.is_dir():
            raise RuntimeError("TOLVAR_SPLIT and TOLVAR_COMPLETIONS name the program and the completions")
        cls.help = cli_help.read_help(BINARY)

    def setUp(self):
        tmp = tempfile.TemporaryDirectory(prefix="tolvar-completions-")
        self.addCleanup(tmp.cleanup)
        self.dir = Path(tmp.name)
        for name in FILES:
            (self.dir / name).touch()
        (self.dir / "sub").mkdir()

    def installed_shells(self):
        for shell in self.shells:
            if shutil.which(shell.name):
                yield shell
            else:
                print(f"{shell.name} is not installed: its completion is not checked")

    def test_offers_what_each_argument_takes(self):
        for shell in self.installed_shells():
            for words, expected in CASES:
                with self.subTest(shell=shell.name, words=words):
                    self.assertEqual(shell.complete(self.dir, f"tolvar-split {words} "), expected)

    def test_commands_and_options_are_those_of_the_help(self):
        for shell in self.installed_shells():
            with self.subTest(shell=shell.name):
                self.assertEqual(shell.complete(self.dir, "tolvar-split "), set(self.help.commands))
                options = {name for name, _ in self.help.options}
                self.assertEqual(shell.complete(self.dir, "tolvar-split -"), options)
            for name, command in self.help.commands.items():
                with self.subTest(shell=shell.name, command=name):
                    options = {option for option, _ in command.options}
                    self.assertEqual(shell.complete(self.dir, f"tolvar-split {name} -"), options)

    def test_zsh_loads_the_completion_with_every_command_and_option(self):
        if not shutil.which("zsh"):
            self.skipTest("zsh is not installed")
        script = COMPLETIONS / "_tolvar-split"
        result = subprocess.run(
            ["zsh", "-fc", 'fpath=("$1" $fpath); autoload -Uz compinit; compinit -u -d "$2"; '
             '[[ $_comps[tolvar-split] == _tolvar-split ]] && autoload -Uz +X _tolvar-split',
             "zsh", str(COMPLETIONS), str(self.dir / "zcompdump")],
            capture_output=True, text=True, timeout=60)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        text = script.read_text(encoding="utf-8")
        # A command is offered as "split\:description", an option specified as '-d[...]', '(-p)-s[...]'
        # or, with its long form, as '(...)'{-s,--size}'[...]'.
        for name, command in self.help.commands.items():
            self.assertRegex(text, rf"\b{name}\\:")
            for option, _ in command.options | self.help.options:
                self.assertRegex(text, r"['(){,]" + re.escape(option) + r"(\[|[,}])")


if __name__ == "__main__":
    unittest.main()

"""The man page of tolvar-split against the program's own help: the same synopsis, the same
commands, and for each command the same options with the same value names, both ways."""

import os
import re
import unittest

import cli_help
from cli_support import BINARY

MAN_PAGE = os.environ.get("TOLVAR_MAN_PAGE", "")

# Font changes, the zero-width space and the escaped minus of man(7) source.
ESCAPES = [(re.compile(r"\\f[BIRP]"), ""), (re.compile(r"\\&"), ""), (re.compile(r"\\-"), "-")]
# Macros whose arguments alternate fonts and run together, and those whose words keep spaces.
JOINED = {"BI", "IB", "BR", "RB", "IR", "RI"}
SPACED = {"B", "I", "SM", "SB"}


def text_of(line):
    """The words a source line puts on the page; "" for a macro that puts none."""
    if line.startswith("."):
        macro, _, rest = line[1:].partition(" ")
        words = [quoted or plain for quoted, plain in re.findall(r'"([^"]*)"|(\S+)', rest)]
        if macro in JOINED:
            line = "".join(words)
        elif macro in SPACED or macro in {"SH", "SS"}:
            line = " ".join(words)
        else:
            return ""
    for pattern, replacement in ESCAPES:
        line = pattern.sub(replacement, line)
    return line


class ManPage:
    """The synopsis lines, the program's options (OPTIONS) and each command's heading
    words and options (a .SS block of COMMANDS) of a man page source."""

    def __init__(self, source):
        self.synopsis, self.options, self.commands = [""], set(), {}
        section, entries, heading_next = "", None, False
        for line in source.splitlines():
            macro = line[1:].split(" ")[0] if line.startswith(".") else ""
            if macro == "SH":
                section, entries = text_of(line), None
                if section == "OPTIONS":
                    entries = self.options
            elif macro == "SS" and section == "COMMANDS":
                name, *positionals = text_of(line).split()
                entries = self.commands.setdefault(name, {"positionals": positionals, "options": set()})["options"]
            elif macro == "TP":
                heading_next = True
            elif heading_next:
                heading_next = False
                if entries is not None:
                    # "-d, --dest DIR": each name of the option with the value's name.
                    *names, last = text_of(line).split(" ")
                    value = ""
                    if names and not last.startswith("-"):
                        value = last
                    else:
                        names.append(last)
                    for name in names:
                        entries.add((name.rstrip(","), value))
            elif section == "SYNOPSIS":
                if macro == "br":
                    self.synopsis.append("")
                elif text_of(line):
                    self.synopsis[-1] = (self.synopsis[-1] + " " + text_of(line)).strip()


class ManPageTests(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not BINARY or not MAN_PAGE:
            raise RuntimeError("TOLVAR_SPLIT and TOLVAR_MAN_PAGE name the program and its man page")
        cls.help = cli_help.read_help(BINARY)
        with open(MAN_PAGE, encoding="utf-8") as page:
            cls.page = ManPage(page.read())

    def test_synopsis_is_the_usage(self):
        self.assertEqual(self.page.synopsis, self.help.usage)

    def test_the_same_commands(self):
        self.assertEqual(sorted(self.page.commands), sorted(self.help.commands))

    def test_the_same_program_options(self):
        self.assertEqual(self.page.options, self.help.options)

    def test_each_command_has_the_same_options_and_positionals(self):
        for name in sorted(set(self.help.commands) & set(self.page.commands)):
            with self.subTest(command=name):
                command, page = self.help.commands[name], self.page.commands[name]
                # -h and --help work after any command; the page says so once, under OPTIONS.
                self.assertEqual(page["options"], command.options - {("-h", ""), ("--help", "")})
                self.assertEqual(page["positionals"], command.positionals)


if __name__ == "__main__":
    unittest.main()

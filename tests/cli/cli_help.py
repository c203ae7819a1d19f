"""What the help of tolvar-split lists, read from `tolvar-split --help` and
`tolvar-split COMMAND --help`: the usage lines, the commands, and each command's
positionals and options (an option with the name of its value, as in "-d DIR")."""

import re
import subprocess
from dataclasses import dataclass, field

# "  -d, --dest DIR   Folder for ..." or "  --plain   Plain ...": the item's names (a short and
# a long form of one option), then its value's name when it has one.
ITEM = re.compile(r"^  (-[^\s,]+(?:, -[^\s,]+)*|\S+)(?: ([A-Z][A-Z_]*))?(?: {2,}|$)")


def help_sections(text):
    """{title: [lines]} for every "Title:" block of a help text, up to its blank line."""
    sections, current = {}, None
    for line in text.splitlines():
        if re.fullmatch(r"\w+:", line):
            current = sections.setdefault(line[:-1], [])
        elif not line.strip():
            current = None
        elif current is not None:
            current.append(line)
    return sections


def items(lines):
    """(name, value name or "") of each name of each entry, the short and the long form of an
    option each on its own; the deeper indented lines that carry on a long description are no
    entries."""
    return [(name, match.group(2) or "") for match in map(ITEM.match, lines) if match
            for name in match.group(1).split(", ")]


@dataclass
class CommandHelp:
    usage: list
    positionals: list
    options: set = field(default_factory=set)


@dataclass
class ProgramHelp:
    usage: list
    options: set
    commands: dict  # name -> CommandHelp


def run_help(binary, *args):
    result = subprocess.run([binary, *args, "--help"], capture_output=True, text=True, check=True)
    return help_sections(result.stdout)


def read_help(binary):
    top = run_help(binary)
    commands = {}
    for name, _ in items(top.get("Commands", [])):
        own = run_help(binary, name)
        commands[name] = CommandHelp(
            usage=[line.strip() for line in own.get("Usage", [])],
            positionals=[positional for positional, _ in items(own.get("Positionals", []))],
            options=set(items(own.get("Options", []))),
        )
    return ProgramHelp(
        usage=[line.strip() for line in top.get("Usage", [])],
        options=set(items(top.get("Options", []))),
        commands=commands,
    )

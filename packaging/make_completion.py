#!/usr/bin/env python3
"""Writes bash completion for the programs from their own --help, which
CLI11 prints from the option tables the programs parse with: the options,
the words an option takes ({a,b,c}), whether it takes a file or a folder,
and issue-tool's commands with each command's own options.

  make_completion.py OUT_FOLDER NAME=PROGRAM...
"""
import re
import subprocess
import sys

OPTION = re.compile(r"^\s+(?:-\w,)?(--[\w-]+)(?: ([A-Z]\S*))?")
COMMAND = re.compile(r"^\s+([a-z][\w-]*)\s{2,}\S")


def help_text(program, *words):
    return subprocess.run([program, *words, "--help"], check=True, capture_output=True, text=True).stdout


def section_lines(text, heading):
    """The lines under `heading` ("Options:", "Subcommands:") in a --help."""
    section = ""
    for line in text.splitlines():
        if line and not line.startswith(" "):
            section = line.strip()
        elif section == heading:
            yield line


def options(text):
    """(name, kind) for each option: kind is "" for a flag, "file", "dir",
    a list of words, or "value"."""
    found = []
    for line in section_lines(text, "Options:"):
        match = OPTION.match(line)
        if not match:
            continue
        name, value = match.group(1), match.group(2) or ""
        if value in ("", "Excludes:"):
            kind = ""
        elif "{" in value:
            kind = value[value.index("{") + 1 : value.rindex("}")].split(",")
        elif "DIR" in value:
            kind = "dir"
        elif "FILE" in value or "PATH" in value or name in ("--printer", "--menu", "--frame-log"):
            kind = "file"
        else:
            kind = "value"
        found.append((name, kind))
    return found


def commands(text):
    return [match.group(1) for match in map(COMMAND.match, section_lines(text, "Subcommands:")) if match]


def case_of_values(opts, indent):
    lines = []
    for name, kind in opts:
        if kind == "":
            continue
        if isinstance(kind, list):
            action = 'COMPREPLY=($(compgen -W "%s" -- "$cur"))' % " ".join(kind)
        elif kind == "dir":
            action = 'COMPREPLY=($(compgen -d -- "$cur"))'
        elif kind == "file":
            action = 'COMPREPLY=($(compgen -f -- "$cur"))'
        else:
            action = "COMPREPLY=()"
        lines.append("%s%s) %s; return ;;" % (indent, name, action))
    return lines


def words_of(opts):
    return " ".join(name + ("=" if kind != "" else "") for name, kind in opts)


def script(name, program):
    function = "_" + re.sub(r"\W", "_", name)
    top = options(help_text(program))
    subcommands = commands(help_text(program))
    out = ["# bash completion for %s, made from its --help at build time" % name, "%s() {" % function]
    out.append("  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} option=")
    out.append("  # --option=VALUE: the value after the '=' that bash splits off")
    out.append('  if [ "$cur" = "=" ]; then cur=""; option=$prev')
    out.append('  elif [ "$prev" = "=" ]; then option=${COMP_WORDS[COMP_CWORD-2]}; fi')
    if subcommands:
        out.append("  local command= word")
        out.append('  for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do')
        out.append('    case $word in %s) command=$word; break ;; esac' % "|".join(subcommands))
        out.append("  done")
        out.append("  case $command in")
        for sub in subcommands:
            opts = options(help_text(program, sub))
            out.append("    %s)" % sub)
            out.append('      case $option in')
            out.extend(case_of_values(opts, "        "))
            out.append("      esac")
            out.append('      if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W "%s" -- "$cur"))' % words_of(opts))
            out.append('      else COMPREPLY=($(compgen -f -- "$cur")); fi')
            out.append("      ;;")
        out.append("    *)")
        out.append('      if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W "%s" -- "$cur"))' % words_of(top))
        out.append('      else COMPREPLY=($(compgen -W "%s" -- "$cur")); fi' % " ".join(subcommands))
        out.append("      ;;")
        out.append("  esac")
    else:
        out.append("  case $option in")
        out.extend(case_of_values(top, "    "))
        out.append("  esac")
        out.append('  if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W "%s" -- "$cur")); fi' % words_of(top))
    out.append('  [[ ${COMPREPLY[0]-} == *= ]] && compopt -o nospace')
    out.append("}")
    out.append("complete -o filenames -o bashdefault -F %s %s" % (function, name))
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make_completion.py OUT_FOLDER NAME=PROGRAM...")
    folder = sys.argv[1]
    for pair in sys.argv[2:]:
        name, program = pair.split("=", 1)
        with open("%s/%s" % (folder, name), "w", encoding="utf-8") as out:
            out.write(script(name, program))


if __name__ == "__main__":
    main()

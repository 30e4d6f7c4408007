#!/usr/bin/env python3
"""Makes the new issue of the docs' recipe ("Making a new issue from
scratch"), running its commands as they are written there.

    recipe.py DOCS_FILE WORK_DIR ISSUE_TOOL READER ISSUE_SOURCES

In WORK_DIR (made afresh) it puts an author's own sources (three texts,
three PNG pictures taken from ISSUE_SOURCES, the sample issue's sources),
links build/bin/issue-tool and build/src/reader to the binaries given, runs
the recipe's first shell block, writes the menu file its example shows, and
writes each command of its last shell block as WORK_DIR/use-N.sh, with the
variables the first block sets, for the caller to run. Exits 1 when the
recipe cannot be found or a command fails.
"""
import os
import re
import shutil
import subprocess
import sys

HEADING = "Making a new issue from scratch"

# The author's own texts: what the recipe's check, pack and grep work on.
TEXTS = {
    "first.txt": "Első cikk\n\nA SARKANY a hegyen lakik,\nés éjjel a vár fölött repül.\n",
    "story.txt": "Novella\n\nEgyszer volt egy sárkány,\naki verseket írt a felhőkre.\n",
    "map.txt": "Térkép\n\nA vár és környéke, a sárkány barlangjával.\n",
}
PICTURES = {
    "map.png": "DAT/KEPES.png",
    "logo.png": "GFX/LOGO7.png",
    "dragon.png": "GFX/SARKANY.png",
}


def fail(message):
    print("recipe.py: " + message, file=sys.stderr)
    sys.exit(1)


def recipe_blocks(docs):
    """The fenced blocks of the recipe's section, in order: (info, text)."""
    with open(docs, encoding="utf-8") as file:
        text = file.read()
    heading = re.search(r"^(#+) " + re.escape(HEADING) + r"\s*$", text, re.M)
    if not heading:
        fail(f"{docs} has no section '{HEADING}'")
    level = len(heading.group(1))
    rest = text[heading.end():]
    following = re.search(r"^#{1,%d} " % level, rest, re.M)
    section = rest[:following.start()] if following else rest
    return re.findall(r"^```(\w*)\n(.*?)^```", section, re.M | re.S)


def main():
    if len(sys.argv) != 6:
        fail("usage: recipe.py DOCS_FILE WORK_DIR ISSUE_TOOL READER ISSUE_SOURCES")
    docs, work, tool, reader, sources = sys.argv[1:]
    blocks = recipe_blocks(docs)
    shell = [body for info, body in blocks if info == "sh"]
    menus = [body for info, body in blocks if info == ""]
    if len(shell) != 2 or len(menus) != 1:
        fail(f"the recipe in {docs} should hold two sh blocks and one menu file example")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "build", "bin"))
    os.makedirs(os.path.join(work, "build", "src"))
    os.symlink(os.path.abspath(tool), os.path.join(work, "build", "bin", "issue-tool"))
    os.symlink(os.path.abspath(reader), os.path.join(work, "build", "src", "reader"))
    for name, text in TEXTS.items():
        with open(os.path.join(work, name), "w", encoding="utf-8") as file:
            file.write(text)
    for name, source in PICTURES.items():
        shutil.copyfile(os.path.join(sources, source), os.path.join(work, name))

    making = subprocess.run(["sh", "-ec", shell[0]], cwd=work, capture_output=True, text=True)
    if making.returncode != 0:
        fail(f"the recipe's commands failed ({making.returncode}):\n{making.stdout}{making.stderr}")
    with open(os.path.join(work, "my-issue", "MENU.TXT"), "w", encoding="utf-8") as file:
        file.write(menus[0])

    # The second block's commands, each with the variables the first sets.
    assignments = "".join(line + "\n" for line in shell[0].splitlines() if re.match(r"^\w+=\S+$", line))
    commands = [line for line in shell[1].splitlines() if line.strip() and not line.startswith("#")]
    for number, command in enumerate(commands, 1):
        with open(os.path.join(work, f"use-{number}.sh"), "w", encoding="utf-8") as file:
            file.write(assignments + command + "\n")
    print(os.path.join(work, "my-issue"))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Runs a reader binary and its twin from another build on the same run.

Used as READER_TEST_WRAPPER: called as `twin_run.py KIND BUILD BINARY ARGS...`.
KIND "node": the twin is the WebAssembly build's BUILD/src/NAME.js under
node; "native": it is BUILD/src/NAME of another native build (the one
without SIMD paths). The twin runs first, on a copy of the issue folder;
then the binary runs on the real one, so the calling test checks its
results as always. Exit codes, standard output and error, every snapshot
and every file the runs leave in the issue folder must be equal byte for
byte; a difference is reported on standard error and ends the run with
code 99.
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile


def tree(root):
    """Every file under root, relative path -> bytes."""
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, root)] = f.read()
    return files


def option(arguments, name):
    for word in arguments:
        if word.startswith(name + "="):
            return word[len(name) + 1:]
    return None


def main():
    kind, build, binary, arguments = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    if kind == "node":
        twin = os.path.join(build, "src", os.path.basename(binary) + ".js")
        command = ["node", "--no-experimental-fetch", twin]
    elif kind == "native":
        twin = os.path.join(build, "src", os.path.basename(binary))
        command = [twin]
    else:
        print(f"twin_run: unknown kind {kind} (node, native)", file=sys.stderr)
        return 99
    issue = option(arguments, "--issue")
    if issue is None or not os.path.exists(twin):
        print(f"twin_run: no twin {twin} for {binary} or no --issue", file=sys.stderr)
        return 99
    issue = os.path.abspath(issue)
    # The WebAssembly build has the headless host only and starts no
    # processes: a run meant for another host, or printing through a
    # command, has no twin (nor has it in the other native build, whose
    # runs would meet the same terminal or printer twice).
    if any(word.startswith("--host=") and word != "--host=headless" or word.startswith("--printer=|")
           for word in arguments):
        os.execv(binary, [binary] + arguments)
    with tempfile.TemporaryDirectory(prefix="twin-run-") as scratch:
        copy = os.path.join(scratch, "run")
        shutil.copytree(issue, copy, symlinks=True)
        # Paths into the issue folder (snapshots, printer, frame log) point into the copy.
        twin_arguments = [word.replace(issue, copy) for word in arguments]
        twin_result = subprocess.run(command + twin_arguments, stdin=subprocess.DEVNULL, capture_output=True)
        # Messages name the copy where the native run names the issue folder.
        twin_result.stdout = twin_result.stdout.replace(copy.encode(), issue.encode())
        twin_result.stderr = twin_result.stderr.replace(copy.encode(), issue.encode())
        native = subprocess.run([binary] + arguments, stdin=subprocess.DEVNULL, capture_output=True)
        sys.stdout.buffer.write(native.stdout)
        sys.stderr.buffer.write(native.stderr)
        differences = []
        if twin_result.returncode != native.returncode:
            differences.append(f"exit code {twin_result.returncode} against {native.returncode}")
        if twin_result.stdout != native.stdout:
            differences.append("standard output")
        if twin_result.stderr != native.stderr:
            differences.append(f"standard error {twin_result.stderr!r} against {native.stderr!r}")
        got, expected = tree(copy), tree(issue)
        # The test's own capture of standard error is not the program's output.
        for files in (got, expected):
            files.pop("stderr.txt", None)
        for name in sorted(set(got) | set(expected)):
            if got.get(name) != expected.get(name):
                differences.append(f"file {name}: " + ("missing" if name not in got else
                                                       "extra" if name not in expected else "differs"))
        if differences:
            print(f"twin_run: the twin {twin} differs: " + "; ".join(differences), file=sys.stderr)
            return 99
        return native.returncode


if __name__ == "__main__":
    sys.exit(main())

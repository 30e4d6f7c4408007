#!/usr/bin/env python3
"""Runs a reader binary and its WebAssembly twin under node on the same run.

Used as READER_TEST_WRAPPER: called as `wasm_twin.py WEB_BUILD BINARY ARGS...`.
The twin runs first, on a copy of the issue folder; then the native binary
runs on the real one, so the calling test checks the native results as
always. Exit codes, standard output and error, every snapshot and every file
the runs leave in the issue folder must be equal byte for byte; a difference
is reported on standard error and ends the run with code 99.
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
    web_build, binary, arguments = sys.argv[1], sys.argv[2], sys.argv[3:]
    twin = os.path.join(web_build, "src", os.path.basename(binary) + ".js")
    issue = option(arguments, "--issue")
    if issue is None or not os.path.exists(twin):
        print(f"wasm_twin: no twin for {binary} or no --issue", file=sys.stderr)
        return 99
    issue = os.path.abspath(issue)
    # The WebAssembly build has the headless host only and starts no
    # processes: a run meant for another host, or printing through a
    # command, has no twin.
    if any(word.startswith("--host=") and word != "--host=headless" or word.startswith("--printer=|")
           for word in arguments):
        os.execv(binary, [binary] + arguments)
    with tempfile.TemporaryDirectory(prefix="wasm-twin-") as scratch:
        copy = os.path.join(scratch, "run")
        shutil.copytree(issue, copy, symlinks=True)
        # Paths into the issue folder (snapshots, printer, frame log) point into the copy.
        twin_arguments = [word.replace(issue, copy) for word in arguments]
        wasm = subprocess.run(["node", "--no-experimental-fetch", twin] + twin_arguments,
                              stdin=subprocess.DEVNULL, capture_output=True)
        # Messages name the copy where the native run names the issue folder.
        wasm.stdout = wasm.stdout.replace(copy.encode(), issue.encode())
        wasm.stderr = wasm.stderr.replace(copy.encode(), issue.encode())
        native = subprocess.run([binary] + arguments, stdin=subprocess.DEVNULL, capture_output=True)
        sys.stdout.buffer.write(native.stdout)
        sys.stderr.buffer.write(native.stderr)
        differences = []
        if wasm.returncode != native.returncode:
            differences.append(f"exit code {wasm.returncode} against {native.returncode}")
        if wasm.stdout != native.stdout:
            differences.append("standard output")
        if wasm.stderr != native.stderr:
            differences.append(f"standard error {wasm.stderr!r} against {native.stderr!r}")
        got, expected = tree(copy), tree(issue)
        # The test's own capture of standard error is not the program's output.
        for files in (got, expected):
            files.pop("stderr.txt", None)
        for name in sorted(set(got) | set(expected)):
            if got.get(name) != expected.get(name):
                differences.append(f"file {name}: " + ("missing" if name not in got else
                                                       "extra" if name not in expected else "differs"))
        if differences:
            print("wasm_twin: the WebAssembly build differs: " + "; ".join(differences), file=sys.stderr)
            return 99
        return native.returncode


if __name__ == "__main__":
    sys.exit(main())

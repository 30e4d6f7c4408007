#!/usr/bin/python3
"""tools/make_pictures.py draws the sample issue's pictures byte for byte
the same on two runs side by side, each into a folder of its own and started
from another folder than the project's.

    pictures_twice.py SOURCE_DIR
"""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile


def main():
    source = os.path.abspath(sys.argv[1])
    generator = os.path.join(source, "tools", "make_pictures.py")
    scratch = tempfile.mkdtemp(prefix="pictures-twice-")
    try:
        outs = [os.path.join(scratch, "run%d" % i) for i in (1, 2)]
        runs = [subprocess.Popen(["/usr/bin/python3", generator, "--out=" + out], cwd=scratch,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE) for out in outs]
        for run in runs:
            out, err = run.communicate()
            if run.returncode != 0:
                sys.exit("make_pictures.py failed (%d):\n%s%s" % (run.returncode, out.decode(), err.decode()))
        expected = sorted(os.path.join(folder, name) for folder in ("GFX", "DAT")
                          for name in os.listdir(os.path.join(source, "issue", folder)) if name.endswith(".png"))
        made = [sorted(os.path.join(folder, name) for folder in ("GFX", "DAT")
                       for name in os.listdir(os.path.join(out, folder))) for out in outs]
        failures = []
        if made[0] != expected or made[1] != expected:
            failures.append("the runs made %s and %s, the issue has %s" % (made[0], made[1], expected))
        for name in expected:
            first, second = (os.path.join(out, name) for out in outs)
            if not (os.path.exists(first) and os.path.exists(second) and filecmp.cmp(first, second, shallow=False)):
                failures.append("%s differs between the two runs" % name)
        if failures:
            sys.exit("\n".join(failures))
        print("the same twice: " + ", ".join(expected))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()

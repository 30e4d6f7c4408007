#!/usr/bin/env python3
"""Lists the tests that a ctest run skipped, from its JUnit report.

    skipped_tests.py JUNIT_XML

One line a skipped test: "NAME: REASON", the reason as the test printed it
(a shell test's "SKIPPED: ..." line, GoogleTest's message after "Skipped").
Prints nothing when every test ran; exits 2 when the report is unreadable.
"""
import sys
import xml.etree.ElementTree as ElementTree


def reason(case):
    output = (case.findtext("system-out") or "").splitlines()
    for i, line in enumerate(output):
        if line.startswith("SKIPPED: "):
            return line[len("SKIPPED: "):]
        if line.endswith(": Skipped") and i + 1 < len(output) and output[i + 1].strip():
            return output[i + 1].strip()
    skipped = case.find("skipped")
    return skipped.get("message", "no reason given") if skipped is not None else "no reason given"


def main():
    if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) == 2 else 2
    try:
        cases = ElementTree.parse(sys.argv[1]).getroot().iter("testcase")
    except (OSError, ElementTree.ParseError) as error:
        print(f"skipped_tests.py: {error}", file=sys.stderr)
        return 2
    for case in cases:
        if case.get("status") == "notrun" or case.find("skipped") is not None:
            print(f"{case.get('name')}: {reason(case)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

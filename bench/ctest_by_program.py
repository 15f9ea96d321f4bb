#!/usr/bin/env python3
"""The time ctest spent in each test program, from a ctest log.

usage: ctest_by_program.py BUILD_DIR CTEST_LOG

Reads the test list of BUILD_DIR (ctest --show-only=json-v1) to know which program runs each test,
then adds up the times that CTEST_LOG reports per test (the log of `bash .ci/run`, as
bench/ci-on-two-cores.sh keeps it). Comparing two runs shows which programs' tests grow slower when
their compile flags change."""
import collections
import json
import re
import subprocess
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build, log = sys.argv[1], sys.argv[2]
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, capture_output=True, text=True,
                             check=True).stdout
    program = {}
    for test in json.loads(listing)["tests"]:
        command = test.get("command") or ["?"]
        program[test["name"]] = command[0].rsplit("/", 1)[-1]
    seconds = collections.defaultdict(float)
    counts = collections.Counter()
    with open(log, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            match = re.search(r"Test\s+#\d+: (\S+) .*\s([\d.]+) sec\s*$", line)
            if match:
                name = program.get(match.group(1), "?")
                seconds[name] += float(match.group(2))
                counts[name] += 1
    for name, total in sorted(seconds.items(), key=lambda item: -item[1]):
        print(f"{name:45s} {counts[name]:5d} tests {total:8.1f} s")
    print(f"{'all':45s} {sum(counts.values()):5d} tests {sum(seconds.values()):8.1f} s")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Where the processor time of a build went, from its .ninja_log.

usage: ci_build_profile.py BUILD_DIR

Each step's time is its duration in the log; on a build that ran one job per processor (as the CI run
pinned to two processors does) that is its processor time. Steps are put into kinds: Mirelune's own
sources, test sources, generated QML sources (QML compiled to C++, type registration, plugins,
resources), moc, links, and the code generators themselves. A unity object is shared among the kinds
of the sources it includes, in proportion to their number."""
import os
import re
import sys
from collections import defaultdict

KINDS = ["own sources", "tests", "generated QML sources", "moc", "links", "generators"]


def source_kind(path):
    p = path.replace("\\", "/")
    if "_autogen/" in p or p.endswith("mocs_compilation.cpp"):
        return "moc"
    if (".rcc/" in p or "qmltyperegistrations" in p or "plugin_init" in p or "_resources_" in p
            or re.search(r"plugin(_[A-Za-z]+)?\.cpp$", os.path.basename(p)) and "/build/" in p):
        return "generated QML sources"
    if "/tests/" in p or p.startswith("tests/"):
        return "tests"
    return "own sources"


def object_kinds(build, output):
    """Fractions of kinds of the sources compiled into one object file."""
    if "/Unity/" in output:
        unity = os.path.join(build, output[:-2])  # strip ".o"
        try:
            included = re.findall(r'#include "([^"]+)"', open(unity, encoding="utf-8").read())
        except OSError:
            included = []
        if included:
            shares = defaultdict(float)
            for source in included:
                shares[source_kind(source)] += 1 / len(included)
            return shares
    # CMakeFiles/<target>.dir/<source path relative to its folder>.o
    return {source_kind(os.path.join(os.path.dirname(output.split(".dir/")[0]), output)): 1.0} \
        if ".dir/" in output else {source_kind(output): 1.0}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    steps = {}
    with open(os.path.join(build, ".ninja_log"), encoding="utf-8", errors="replace") as log:
        for line in log:
            if line.startswith("#"):
                continue
            start, end, _, output, command_hash = line.rstrip("\n").split("\t")
            # An edge with several outputs writes one line for each; the newest run of an output wins.
            key = (start, end, command_hash)
            steps.setdefault(key, []).append(output)
    latest = {}
    for key, outputs in steps.items():
        for output in outputs:
            latest[output] = key
    edges = {key: steps[key] for key in set(latest.values())}

    seconds = defaultdict(float)
    counts = defaultdict(float)
    for (start, end, _), outputs in edges.items():
        duration = (int(end) - int(start)) / 1000.0
        primary = sorted(outputs, key=len)[0]
        if primary.endswith(".o"):
            shares = object_kinds(build, primary)
        elif primary.endswith(".a") or primary.endswith(".so") or ("." not in os.path.basename(primary)
                                                                  and os.access(os.path.join(build, primary), os.X_OK)
                                                                  and os.path.isfile(os.path.join(build, primary))):
            shares = {"links": 1.0}
        else:
            shares = {"generators": 1.0}
        for kind, share in shares.items():
            seconds[kind] += duration * share
            counts[kind] += share

    total = sum(seconds.values())
    print(f"{len(edges)} steps, {total / 60:.1f} processor-minutes")
    for kind in KINDS:
        if counts[kind]:
            print(f"  {kind:<22} {counts[kind]:6.0f} steps {seconds[kind] / 60:7.1f} min {100 * seconds[kind] / total:5.1f} %")


if __name__ == "__main__":
    main()

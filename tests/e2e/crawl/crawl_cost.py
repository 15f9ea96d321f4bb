# What the crawl spends its time on: seconds and counts by kind of work (starts of the application,
# settled readings and the tree reads inside them, ring checks on the X server's pixels, readings of
# the home), and why the application was started again. Printed once the crawl ends.

import collections
import contextlib
import time

_seconds = collections.Counter()
_counts = collections.Counter()
_reasons = collections.Counter()
_began = time.monotonic()


@contextlib.contextmanager
def measured(kind):
    """Counts one piece of work of `kind` and the time it takes; an inner piece is counted in its outer
    one's time too."""
    began = time.monotonic()
    try:
        yield
    finally:
        _seconds[kind] += time.monotonic() - began
        _counts[kind] += 1


def count(kind, amount=1):
    _counts[kind] += amount


def restarted(reason):
    _reasons[reason] += 1


def summary():
    """The costs as lines of text: each kind with its time, its share of the whole and its count."""
    total = time.monotonic() - _began
    lines = [f"crawl costs over {total:.1f} s:"]
    for kind in sorted(set(_seconds) | set(_counts), key=lambda kind: -_seconds.get(kind, 0)):
        seconds = _seconds.get(kind, 0.0)
        lines.append(f"  {kind:<28} {seconds:8.1f} s {100 * seconds / total if total else 0:5.1f} %"
                     f"  x{_counts.get(kind, 0)}")
    lines.append("  starts again, by why:")
    for reason, number in _reasons.most_common():
        lines.append(f"    {number:4}  {reason}")
    return "\n".join(lines)

#!/usr/bin/python3
# A client of the desktop's accessibility bus that reads a running program as a screen reader does:
# it finds the program by its process id among the applications registered on the bus and prints its
# windows, every element with its role, name, description, states and (for a text area) its text, and
# the elements inside it, as one JSON document. Run by the system's Python, which holds the bus bindings (python3-pyatspi).
#
#   accessibility-bus-walk.py <process id>
#
# Exits 2 when the program never appears on the bus.

import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "crawl"))
from crawl_bus import STATES, application_of, text_of  # noqa: E402

# Deeper than any screen of the program; a cycle in what the bus answers ends here.
MAX_DEPTH = 200


def element(node, depth):
    states = node.getState()
    found = {
        "role": node.getRoleName(),
        "name": node.name or "",
        "description": node.description or "",
        "states": [name for name, state in STATES.items() if states.contains(state)],
        "text": text_of(node),
        "children": [],
    }
    if depth < MAX_DEPTH:
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is not None:
                found["children"].append(element(child, depth + 1))
    return found


def main():
    pid = int(sys.argv[1])
    # The program registers as its accessibility starts; it is there long before this client runs,
    # and the wait only covers a bus that answers late.
    deadline = time.monotonic() + 60
    found = application_of(pid)
    while found is None and time.monotonic() < deadline:
        time.sleep(0.1)
        found = application_of(pid)
    if found is None:
        print(f"no application with process id {pid} on the accessibility bus", file=sys.stderr)
        return 2
    json.dump(element(found, 0), sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())

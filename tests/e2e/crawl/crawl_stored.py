# Everything the application keeps in a home, read so that two moments can be compared: settings,
# ignore rules, history, trends, space records, the fixture's files and the Trash. The trends grow by
# themselves while the application samples, and drop points that have aged out of their window; only
# a point that was recent and is gone counts as a change there.

import contextlib
import hashlib
import json
import os
import re

import crawl_cost

# What the application writes for itself while it runs and what nobody keeps: caches, the runtime
# folder, the lock that says a copy runs.
SKIPPED_FOLDERS = {".cache", ".runtime"}
SKIPPED_NAMES = {"instance.lock"}
# The file the application's atomic write fills before it renames it over the stored one
# (StoredFileWriter: "." + the stored file's name + "." + a random number in base 36 + ".new"): a
# reading may meet it mid-write; it is never what is kept.
ATOMIC_WRITE_TEMPORARY = re.compile(r"^\..+\.[0-9a-z]{1,13}\.new$")
TRENDS_NAME = "trends.json"
# A point of the trends younger than this (seconds before the newest) has not aged out of any window.
RECENT_TREND_SECONDS = 120
HASHED_BYTES = 1024 * 1024


# What a small file held when last read, by path: its size, time and inode then, its bytes and their
# digest. A file whose size, time and inode are unchanged is not read again.
_read_before = {}


def _file_facts(path, facts, contents):
    if facts.st_size <= HASHED_BYTES:
        stamp = (facts.st_size, facts.st_mtime_ns, facts.st_ino)
        known = _read_before.get(path)
        if known is None or known[0] != stamp:
            with open(path, "rb") as stored:
                content = stored.read()
            # A JSON document written again with the same values is the same document.
            compared = content
            if path.endswith(".json"):
                try:
                    compared = json.dumps(json.loads(content), sort_keys=True).encode()
                except ValueError:
                    pass
            known = (stamp, content, hashlib.sha256(compared).hexdigest())
            _read_before[path] = known
            crawl_cost.count("home file read")
        contents[path] = (known[1], facts.st_mode & 0o7777)
        digest = known[2]
    else:
        digest = f"{facts.st_size}:{facts.st_mtime_ns}"
    return ("file", facts.st_mode & 0o7777, digest)


def _trend_points(path):
    try:
        with open(path, encoding="utf-8") as stored:
            document = json.load(stored)
    except (OSError, ValueError):
        return None
    points = set()
    for series, values in document.items():
        if isinstance(values, list):
            for point in values:
                if isinstance(point, dict) and "timestamp" in point:
                    points.add((series, point["timestamp"]))
    return points


class Stored:
    """One reading of everything kept in the home."""

    def __init__(self, home):
        with crawl_cost.measured("home snapshot"):
            self._read(home)

    def _read(self, home):
        self.home = home
        self.entries = {}
        self.trends = {}
        # The bytes of the small files, by absolute path.
        self.contents = {}
        for folder, subfolders, files in os.walk(home):
            relative_folder = os.path.relpath(folder, home)
            subfolders[:] = [name for name in subfolders
                             if not (relative_folder == "." and name in SKIPPED_FOLDERS)]
            for name in subfolders + files:
                path = os.path.join(folder, name)
                relative = os.path.normpath(os.path.join(relative_folder, name))
                if name in SKIPPED_NAMES or (name in files and ATOMIC_WRITE_TEMPORARY.match(name)):
                    continue
                try:
                    facts = os.lstat(path)
                    if name == TRENDS_NAME and name in files:
                        self.trends[relative] = _trend_points(path)
                    elif os.path.islink(path):
                        self.entries[relative] = ("link", os.readlink(path))
                    elif name in subfolders:
                        self.entries[relative] = ("folder", facts.st_mode & 0o7777)
                    else:
                        self.entries[relative] = _file_facts(path, facts, self.contents)
                except OSError:
                    continue

    def changes_since(self, before, trends=True):
        """What changed from `before` to this reading, one line per path; the trends are compared only
        with `trends`, and only between readings of one run of the application."""
        found = []
        for path in sorted(set(before.entries) | set(self.entries)):
            old, new = before.entries.get(path), self.entries.get(path)
            if old == new:
                continue
            if old is None:
                found.append(f"added {path}")
            elif new is None:
                found.append(f"removed {path}")
            else:
                found.append(f"changed {path}")
        for path, points in before.trends.items() if trends else ():
            after = self.trends.get(path)
            if points is None:
                continue
            if after is None:
                found.append(f"removed or unreadable {path}")
                continue
            newest = max((timestamp for _, timestamp in points), default=0)
            lost = [point for point in points - after if point[1] >= newest - RECENT_TREND_SECONDS]
            if lost:
                found.append(f"changed {path}: {len(lost)} recent points gone")
        return found

    def added_files_only(self, before, changes):
        """Whether every change is a file that was not there before."""
        return all(change.startswith("added ") and self.entries.get(change[6:], ("",))[0] == "file"
                   for change in changes)

    def put_back(self, before):
        """Writes back the small files that changed since `before` as they were, and removes those added
        since; False, touching nothing, when something else changed (a folder, a large file, a link)."""
        changed = [path for path in set(before.entries) | set(self.entries)
                   if before.entries.get(path) != self.entries.get(path)]
        for path in changed:
            absolute = os.path.join(self.home, path)
            old, new = before.entries.get(path), self.entries.get(path)
            if (old is not None and absolute not in before.contents) or (new is not None and new[0] != "file"):
                return False
        for path in changed:
            absolute = os.path.join(self.home, path)
            if path not in before.entries:
                # Already gone when it is an application's file written aside and renamed into place.
                with contextlib.suppress(FileNotFoundError):
                    os.remove(absolute)
                continue
            content, mode = before.contents[absolute]
            with open(absolute + ".crawl", "wb") as written:
                written.write(content)
            os.chmod(absolute + ".crawl", mode)
            os.replace(absolute + ".crawl", absolute)
        return True

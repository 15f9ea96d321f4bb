# One start of the real application over a fresh copy of the fixture home, on the test's X server and
# session bus with accessibility on, and the tray item it shows to the tray host the crawl plays.

import json
import os
import shutil
import signal
import subprocess
import time

import dbus

import crawl_bus
import crawl_cost

# What a sanitizer writes into the log when it finds a fault: the address sanitizer's and the leak
# checker's reports and the undefined-behaviour checker's.
SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                     "ERROR: UndefinedBehaviorSanitizer", "SUMMARY: UndefinedBehaviorSanitizer")

# The interface on which the application built for the tests tells what its windows draw.
SCENE_TEXTS = "org.mirelune.tests.SceneTexts"

# Files at least this big are hard links to the fixture's, not copies: the application never writes
# into a user's file (it moves whole files to the Trash), and a test run keeps one set of their
# blocks on disk. Where a link cannot be made they are made again as the fixture made them, with
# their blocks reserved and nothing written.
LINKED_FILE_BYTES = 8 * 1024 * 1024


def _link_or_reserve(source, destination, facts):
    try:
        os.link(source, destination, follow_symlinks=False)
        return
    except OSError:
        pass
    with open(destination, "wb") as created:
        os.posix_fallocate(created.fileno(), 0, facts.st_size)
    os.chmod(destination, facts.st_mode & 0o7777)
    os.utime(destination, ns=(facts.st_atime_ns, facts.st_mtime_ns))


def restore_home(template, home):
    """Makes `home` an exact copy of `template`: files, folders, links, modes and times."""
    if os.path.lexists(home):
        shutil.rmtree(home)
    for folder, subfolders, files in os.walk(template):
        relative = os.path.relpath(folder, template)
        target = os.path.normpath(os.path.join(home, relative))
        os.makedirs(target, exist_ok=True)
        for name in subfolders + files:
            source = os.path.join(folder, name)
            destination = os.path.join(target, name)
            facts = os.lstat(source)
            if os.path.islink(source):
                os.symlink(os.readlink(source), destination)
            elif name in files and facts.st_size >= LINKED_FILE_BYTES:
                _link_or_reserve(source, destination, facts)
            elif name in files:
                shutil.copy2(source, destination, follow_symlinks=False)
    # Folder modes and times last, once nothing more is written inside them.
    for folder, _, _ in os.walk(template, topdown=False):
        target = os.path.normpath(os.path.join(home, os.path.relpath(folder, template)))
        facts = os.lstat(folder)
        os.chmod(target, facts.st_mode & 0o7777)
        os.utime(target, ns=(facts.st_atime_ns, facts.st_mtime_ns))


class Application:
    """The application started over `home`, a fresh copy of `template`, and read through the bus."""

    def __init__(self, executable, template, home, log_folder, number):
        self.executable = executable
        self.home = home
        self.number = number
        # Whether the crawl has told how this run ended.
        self.end_told = False
        with crawl_cost.measured("home copied afresh"):
            restore_home(template, home)
        environment = dict(os.environ)
        environment.update({
            "HOME": home,
            "XDG_DATA_HOME": os.path.join(home, ".local/share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_RUNTIME_DIR": os.path.join(home, ".runtime"),
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "LANG": "zh_CN.UTF-8",
            "LANGUAGE": "zh_CN",
            # The sanitizers' reports of what a run does wrong stay on, and end the run; what is left
            # unfreed when a run ends is no fault a user meets, and is not reported, so that the
            # application's own command to quit ends it with status 0.
            "ASAN_OPTIONS": ":".join(part for part in (os.environ.get("ASAN_OPTIONS"), "detect_leaks=0") if part),
        })
        os.makedirs(os.path.join(home, ".runtime"), mode=0o700, exist_ok=True)
        self.log_path = os.path.join(log_folder, f"start-{number}.log")
        log = open(self.log_path, "wb")
        self.process = subprocess.Popen([executable], env=environment, stdin=subprocess.DEVNULL, stdout=log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        log.close()
        self.accessible = None
        # The application's connection to the session bus that tells the drawn texts, once found.
        self.scene_texts = None

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    def wait_on_bus(self, limit_seconds=120):
        """Waits until the application is on the bus with a window shown; False when it ended first."""
        with crawl_cost.measured("waiting for a start on the bus"):
            return self._wait_on_bus(limit_seconds)

    def _wait_on_bus(self, limit_seconds):
        deadline = time.monotonic() + limit_seconds
        while time.monotonic() < deadline and self.running():
            self.accessible = crawl_bus.application_of(self.pid)
            # A window shown is enough here; the screen is read once it has settled.
            if self.accessible is not None and crawl_bus.shows_a_window(self.accessible):
                return True
            time.sleep(0.1)
        return False

    def focus_top_window(self):
        """Gives the keyboard to the application's topmost window shown, as a desktop's window manager
        does once the window that had it closes. The test's X server runs no window manager, so a
        window the application closes leaves the keyboard with none. True when a window was given it."""
        from Xlib import X
        from Xlib import display as xdisplay
        server = xdisplay.Display()
        try:
            pid_atom = server.intern_atom("_NET_WM_PID")
            top = None
            # Children of the root window, from the bottom of the stack to its top.
            for window in server.screen().root.query_tree().children:
                try:
                    facts = window.get_attributes()
                    if facts.map_state != X.IsViewable or facts.override_redirect:
                        continue
                    owner = window.get_full_property(pid_atom, X.AnyPropertyType)
                except Exception:
                    continue
                if owner is not None and len(owner.value) and int(owner.value[0]) == self.pid:
                    top = window
            if top is None:
                return False
            top.set_input_focus(X.RevertToParent, X.CurrentTime)
            server.sync()
            return True
        finally:
            server.close()

    def drawn_texts(self):
        """The texts the application's windows draw, as its build for the tests tells them on the
        session bus (tests/e2e/SceneTextsForTests.cpp): dicts with "window", "active", "popup", "text"
        and "rect". Raises when the application does not answer."""
        return json.loads(str(self._scene().DrawnTexts(dbus_interface=SCENE_TEXTS)))

    def keys_handled(self):
        """How many key releases the application's windows have been handed, as its build for the tests
        tells on the session bus; below 0 while none of its windows has the keyboard. Raises when the
        application does not answer."""
        return int(self._scene().KeysHandled(dbus_interface=SCENE_TEXTS))

    def popups_moving(self):
        """How many of the application's popups are on their way in or out, as its build for the tests
        tells on the session bus. Raises when the application does not answer."""
        return int(self._scene().PopupsMoving(dbus_interface=SCENE_TEXTS))

    def _scene(self):
        """The application's object that tells its scene on the session bus."""
        bus = dbus.SessionBus()
        if self.scene_texts is None:
            owner = bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
            for name in owner.ListNames(dbus_interface="org.freedesktop.DBus"):
                if not name.startswith(":"):
                    continue
                try:
                    if int(owner.GetConnectionUnixProcessID(name, dbus_interface="org.freedesktop.DBus")) != self.pid:
                        continue
                    bus.get_object(name, "/SceneTexts", introspect=False).KeysHandled(dbus_interface=SCENE_TEXTS)
                except dbus.DBusException:
                    continue
                self.scene_texts = name
                break
            else:
                raise RuntimeError("the application tells nothing of its scene on the session bus (is it the build "
                                   "for the tests?)")
        return bus.get_object(self.scene_texts, "/SceneTexts", introspect=False)

    def log(self):
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as log:
                return log.read()[-4000:]
        except OSError:
            return ""

    def sanitizer_report(self):
        """The first report a sanitizer wrote into the log, from its first line, or None."""
        try:
            with open(self.log_path, encoding="utf-8", errors="replace") as log:
                text = log.read()
        except OSError:
            return None
        places = [text.find(marker) for marker in SANITIZER_REPORTS if marker in text]
        if not places:
            return None
        begin = text.rfind("\n", 0, min(places)) + 1
        return text[begin:begin + 3000]

    def how_it_ended(self):
        """The exit status or the signal that ended the application, and a sanitizer's report in its
        log, as words; None while it runs."""
        status = self.process.poll()
        if status is None:
            return None
        ending = f"exit status {status}" if status >= 0 else f"signal {signal.Signals(-status).name}"
        report = self.sanitizer_report()
        if report:
            ending += ", with a sanitizer's report in its log:\n" + report
        else:
            ending += "; the end of its log:\n" + self.log()[-1500:]
        return ending

    def ended_cleanly(self):
        """Whether the application has ended of itself with exit status 0 and no sanitizer report."""
        return self.process.poll() == 0 and self.sanitizer_report() is None

    def stop(self):
        if self.running():
            os.killpg(self.process.pid, signal.SIGKILL)
        self.process.wait()
        # The application's name on the session bus goes with its process; the next start must not
        # find it and hand its launch over.
        bus = dbus.SessionBus()
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and any(
                name.startswith("org.kde.StatusNotifierItem-%d-" % self.pid) for name in bus.list_names()):
            time.sleep(0.05)


class TrayHost:
    """The desktop's tray as the crawl plays it: a StatusNotifierItem watcher with a host registered
    (tray-host.py, started before the application so that it shows its tray item), and the clicks a
    tray host passes on to the item: a click on the icon, a choice in the menu the host draws."""

    WATCHER = "org.kde.StatusNotifierWatcher"

    def __init__(self, script):
        self.process = subprocess.Popen(["/usr/bin/python3", script], stdout=subprocess.PIPE, text=True)
        # The watcher prints one line once its name is on the bus.
        line = self.process.stdout.readline()
        if line.strip() != "ready":
            raise RuntimeError("the tray host did not start")
        self.bus = dbus.SessionBus()

    def close(self):
        self.process.terminate()
        self.process.wait()

    def item_of(self, pid, limit_seconds=60):
        """The service name of the tray item shown by process `pid`, once it has registered."""
        deadline = time.monotonic() + limit_seconds
        watcher = self.bus.get_object(self.WATCHER, "/StatusNotifierWatcher")
        while time.monotonic() < deadline:
            items = watcher.Get(self.WATCHER, "RegisteredStatusNotifierItems",
                                dbus_interface="org.freedesktop.DBus.Properties")
            for item in items:
                service = str(item).split("/")[0]
                try:
                    owner = self.bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
                    if int(owner.GetConnectionUnixProcessID(service, dbus_interface="org.freedesktop.DBus")) == pid:
                        return service
                except dbus.DBusException:
                    continue
            time.sleep(0.1)
        return None

    def click_icon(self, service):
        item = self.bus.get_object(service, "/StatusNotifierItem")
        item.Activate(dbus.Int32(800), dbus.Int32(0), dbus_interface="org.kde.StatusNotifierItem")

    def menu_entries(self, service):
        """The labels and ids of the entries of the item's menu, as the host shows them."""
        item = self.bus.get_object(service, "/StatusNotifierItem")
        path = item.Get("org.kde.StatusNotifierItem", "Menu", dbus_interface="org.freedesktop.DBus.Properties")
        menu = self.bus.get_object(service, path)
        menu.AboutToShow(dbus.Int32(0), dbus_interface="com.canonical.dbusmenu")
        _, layout = menu.GetLayout(dbus.Int32(0), dbus.Int32(-1), dbus.Array([], signature="s"),
                                   dbus_interface="com.canonical.dbusmenu")
        entries = []
        for child in layout[2]:
            identifier, properties = int(child[0]), child[1]
            if properties.get("type") == "separator" or not properties.get("visible", True):
                continue
            label = str(properties.get("label", "")).replace("_", "")
            if label:
                entries.append((label, identifier))
        return entries

    def choose(self, service, identifier):
        item = self.bus.get_object(service, "/StatusNotifierItem")
        path = item.Get("org.kde.StatusNotifierItem", "Menu", dbus_interface="org.freedesktop.DBus.Properties")
        menu = self.bus.get_object(service, path)
        menu.Event(dbus.Int32(identifier), "clicked", dbus.Int32(0, variant_level=1), dbus.UInt32(0),
                   dbus_interface="com.canonical.dbusmenu")

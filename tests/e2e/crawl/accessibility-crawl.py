#!/usr/bin/python3
# A crawl of every screen of the application through the desktop's accessibility bus, as a
# screen-reader user with a keyboard meets them. It starts the application over a fresh copy of each
# fixture home in turn, plays the desktop's tray, presses every control that may open another screen,
# and writes what it found as one JSON document: every screen reached, in order, with the steps that
# reached it, its tree as the bus gave it (for the rules every screen keeps) and what the checks at its
# opening found. Run by the system's Python, which holds the bus bindings.
#
#   accessibility-crawl.py --executable <application> --work <folder> --report <file>
#                          --start <home>=<fixture> [--start <home>=<fixture> ...]
#
# Each start runs in <home>, copied afresh from <fixture> at every start of the application (stored
# records name paths inside the home). The first start also crawls what the tray opens. <application>
# is the application built for the tests, which tells on the session bus what its windows draw. What
# the crawl found on the screens is in the report with each screen; what went wrong apart from any one
# screen (the application ending unasked on the way back to a screen, a sanitizer's report in a run's
# log) is its "failures". Exits 2 when the crawl could not run at all.

import argparse
import json
import os
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import crawl_application  # noqa: E402
import crawl_bus  # noqa: E402
import crawl_cost  # noqa: E402
import crawl_explorer  # noqa: E402
import crawl_session  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--executable", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--report", required=True)
    parser.add_argument("--start", action="append", required=True)
    arguments = parser.parse_args()

    began = time.monotonic()
    crawl_bus.listen()
    tray = crawl_application.TrayHost(os.path.join(os.path.dirname(os.path.abspath(__file__)), "tray-host.py"))
    session = crawl_session.Session(arguments.executable, arguments.work, tray)
    explorer = crawl_explorer.Explorer(session)

    def write_report(failure=None, finished=False):
        report = {
            "screens": explorer.to_json(),
            "starts": session.starts,
            "seconds": round(time.monotonic() - began, 1),
            "finished": finished,
            "failure": failure,
            "failures": explorer.failures,
        }
        with open(arguments.report + ".part", "w", encoding="utf-8") as out:
            json.dump(report, out, ensure_ascii=False)
        os.replace(arguments.report + ".part", arguments.report)
        return report

    # What was found so far stays written when the crawl is cut short.
    explorer.screen_opened = write_report
    failure = None
    try:
        for number, start in enumerate(arguments.start):
            home, fixture = start.split("=", 1)
            explorer.crawl_start((home, fixture), with_tray=number == 0)
    except Exception:
        failure = traceback.format_exc()
    finally:
        session.stop()
        tray.close()
    report = write_report(failure, finished=True)
    for screen in report["screens"]:
        print(f"{screen['title']}    ({' → '.join(screen['path']) or 'at the start'})")
    print(f"{len(report['screens'])} screens, {session.starts} starts, {report['seconds']} s")
    for failure_found in report["failures"]:
        print(f"failure: {failure_found}")
    print(crawl_cost.summary())
    if failure:
        print(failure, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())

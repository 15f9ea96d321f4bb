"""Writes property lists of ordinary shapes with Python's plistlib, each in binary and in XML.

Usage: PlistlibLists.py FOLDER
For every shape NAME it writes FOLDER/NAME.binary.plist and FOLDER/NAME.xml.plist.
"""

import datetime
import plistlib
import sys
from pathlib import Path


def launch_agent_of_files():
    # A launch agent that keeps the state of the 5,000 files it watches.
    files = {
        f"/Library/Sync/cache/{index:05d}.dat": {
            "mode": 0o644,
            "uid": 501,
            "gid": 20,
            "size": index * 37 % 100000,
        }
        for index in range(5000)
    }
    return {
        "Label": "com.example.notes.sync",
        "ProgramArguments": ["/Applications/Notes.app/Contents/MacOS/sync", "--watch"],
        "RunAtLoad": True,
        "Files": files,
    }


def many_keys():
    return {f"k{index:05d}": True for index in range(20000)}


def document_types():
    return {
        "CFBundleIdentifier": "com.example.editor",
        "CFBundleDocumentTypes": [
            {
                "CFBundleTypeName": f"Type {index}",
                "CFBundleTypeRole": "Editor",
                "LSItemContentTypes": [f"com.example.t{index}"],
            }
            for index in range(2000)
        ],
    }


def info_plist():
    return {
        "CFBundleDevelopmentRegion": "en",
        "CFBundleDisplayName": "Notes",
        "CFBundleExecutable": "Notes",
        "CFBundleIconFile": "AppIcon",
        "CFBundleIdentifier": "com.example.notes",
        "CFBundleInfoDictionaryVersion": "6.0",
        "CFBundleName": "Notes",
        "CFBundlePackageType": "APPL",
        "CFBundleShortVersionString": "4.2.1",
        "CFBundleVersion": "4217",
        "CFBundleSupportedPlatforms": ["MacOSX"],
        "LSMinimumSystemVersion": "12.0",
        "LSApplicationCategoryType": "public.app-category.productivity",
        "NSHumanReadableCopyright": "Copyright © 2026 Example. 保留所有权利。",
        "NSHighResolutionCapable": True,
        "NSPrincipalClass": "NSApplication",
        "NSSupportsAutomaticTermination": False,
        "CFBundleURLTypes": [
            {"CFBundleURLName": "com.example.notes.link", "CFBundleURLSchemes": ["notes", "x-notes"]},
        ],
        "CFBundleDocumentTypes": [
            {
                "CFBundleTypeName": f"Notes Document {index}",
                "CFBundleTypeRole": "Editor" if index % 2 == 0 else "Viewer",
                "LSHandlerRank": "Owner",
                "LSItemContentTypes": [f"com.example.notes.document{index}"],
                "CFBundleTypeExtensions": [f"note{index}", f"nt{index}"],
                "CFBundleTypeIconFile": "DocumentIcon",
            }
            for index in range(24)
        ],
        "UTExportedTypeDeclarations": [
            {
                "UTTypeIdentifier": f"com.example.notes.document{index}",
                "UTTypeDescription": f"Notes document {index}",
                "UTTypeConformsTo": ["public.data", "public.content"],
                "UTTypeTagSpecification": {"public.filename-extension": [f"note{index}"]},
            }
            for index in range(24)
        ],
        "NSAppTransportSecurity": {
            "NSExceptionDomains": {
                "example.com": {"NSIncludesSubdomains": True, "NSExceptionMinimumTLSVersion": "TLSv1.2"},
            },
        },
        "NSServices": [
            {
                "NSMenuItem": {"default": "New Note From Selection"},
                "NSMessage": "newNoteFromSelection",
                "NSPortName": "Notes",
                "NSSendTypes": ["NSStringPboardType", "public.utf8-plain-text"],
            },
        ],
        "LSEnvironment": {"NOTES_LOG_LEVEL": "info"},
        "SUFeedURL": "https://updates.example.com/notes/appcast.xml",
        "SUPublicEDKey": "bm90IGEgcmVhbCBrZXksIGEgdGVzdCBmaXh0dXJl",
        "SUScheduledCheckInterval": 86400,
        "ReleaseScore": 0.75,
    }


def launch_agent():
    return {
        "Label": "com.example.notes.helper",
        "ProgramArguments": [
            "/Applications/Notes.app/Contents/Library/LoginItems/NotesHelper.app/Contents/MacOS/NotesHelper",
            "--background",
        ],
        "RunAtLoad": True,
        "KeepAlive": {"SuccessfulExit": False, "PathState": {"/Users/someone/Library/Notes/.running": True}},
        "StartCalendarInterval": [{"Hour": hour, "Minute": 30} for hour in range(0, 24, 3)],
        "EnvironmentVariables": {"PATH": "/usr/bin:/bin:/usr/sbin:/sbin", "NOTES_HELPER": "1"},
        "WatchPaths": [f"/Users/someone/Library/Notes/Inbox/{index}" for index in range(40)],
        "MachServices": {"com.example.notes.helper.xpc": True},
        "StandardOutPath": "/tmp/com.example.notes.helper.out",
        "StandardErrorPath": "/tmp/com.example.notes.helper.err",
        "ThrottleInterval": 30,
        "ProcessType": "Background",
        "Nice": -5,
        "LowPriorityIO": True,
    }


def receipt():
    return {
        "InstallDate": datetime.datetime(2026, 3, 14, 9, 26, 53),
        "InstallPrefixPath": "/",
        "InstallProcessName": "installer",
        "PackageFileName": "Notes-4.2.1.pkg",
        "PackageIdentifier": "com.example.notes.pkg",
        "PackageVersion": "4.2.1",
        "PackageGroups": ["com.example.notes.group"],
        "PackageSHA256": bytes(range(32)),
        "InstallHistory": [
            {"Date": datetime.datetime(2025, 1 + index % 12, 1 + index, 12, 0, 0), "Version": f"4.{index}.0"}
            for index in range(20)
        ],
    }


SHAPES = {
    "launch-agent-of-5000-files": launch_agent_of_files(),
    "20000-keys": many_keys(),
    "2000-document-types": document_types(),
    "40000-booleans": [index % 3 != 0 for index in range(40000)],
    "40000-small-integers": [index % 100 for index in range(40000)],
    "info-plist": info_plist(),
    "launch-agent": launch_agent(),
    "receipt": receipt(),
}


def main():
    folder = Path(sys.argv[1])
    for name, value in SHAPES.items():
        (folder / f"{name}.binary.plist").write_bytes(plistlib.dumps(value, fmt=plistlib.FMT_BINARY))
        (folder / f"{name}.xml.plist").write_bytes(plistlib.dumps(value, fmt=plistlib.FMT_XML))


if __name__ == "__main__":
    main()

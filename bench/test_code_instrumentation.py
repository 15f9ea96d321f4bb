#!/usr/bin/env python3
# What the sanitizers' instrumentation costs the compile of the test programs' own code: every test
# source of a sanitizer build (its unity batches and its precompiled headers) compiled again from the
# build's compile_commands.json in three forms, and the processor time (user and system) of each form.
#
#   cmake --preset ci && cmake --build --preset ci
#   bench/test_code_instrumentation.py build/ci [parallel compiles, default 4]
#
# The forms: the test code without the sanitizers (as the libraries' code is instrumented, only the
# test code is compiled without them); with AddressSanitizer and UndefinedBehaviorSanitizer whole; and
# as tests/CMakeLists.txt compiles it.

import json
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

SANITIZERS = ["-fsanitize=address,undefined", "-fno-sanitize-recover=undefined"]
LEFT_OUT = "-fno-sanitize=alignment,null"

FORMS = {
    "test code without the sanitizers": lambda flags: [f for f in flags if f not in SANITIZERS + [LEFT_OUT]],
    "AddressSanitizer and UndefinedBehaviorSanitizer whole": lambda flags: [f for f in flags if f != LEFT_OUT],
    "as built (" + LEFT_OUT + ")": lambda flags: flags,
}


def test_entries(build):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as source:
        entries = json.load(source)
    # The test code: what the build compiles from tests/ and the unity batches it makes of it.
    source_tests = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "tests")
    roots = [os.path.join(os.path.realpath(build), "tests") + os.sep, os.path.realpath(source_tests) + os.sep]
    chosen = [entry for entry in entries if any(entry["file"].startswith(root) for root in roots)]
    headers = [entry for entry in chosen if entry["file"].endswith("cmake_pch.hxx.cxx")]
    sources = [entry for entry in chosen if entry not in headers]
    return headers, sources


def processor_seconds(arguments, folder):
    process = subprocess.Popen(arguments, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    error = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if status != 0:
        raise RuntimeError(f"{arguments[-1]}: {error[-2000:]}")
    return usage.ru_utime + usage.ru_stime


def command_of(entry, form, scratch, index, headers_moved):
    arguments = shlex.split(entry["command"])
    arguments = form(arguments)
    for place, argument in enumerate(arguments):
        if argument == "-o":
            arguments[place + 1] = os.path.join(scratch, f"{index}.o")
        if argument == "-include" and arguments[place + 1] in headers_moved:
            arguments[place + 1] = headers_moved[arguments[place + 1]]
    return arguments


def main():
    build = sys.argv[1]
    parallel = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    headers, sources = test_entries(build)
    print(f"{len(sources)} test sources, {len(headers)} precompiled headers, {parallel} compiles at once")
    scratch = tempfile.mkdtemp()
    try:
        # Each form builds its precompiled headers anew, beside a copy of the header they stand for,
        # and its sources include that copy.
        moved_by_form = {}
        header_seconds = {}
        for form_index, (name, form) in enumerate(FORMS.items()):
            moved_by_form[name] = {}
            header_seconds[name] = 0.0
            for index, entry in enumerate(headers):
                original = entry["file"][:-len(".cxx")]
                folder = os.path.join(scratch, f"form{form_index}-pch{index}")
                os.makedirs(folder)
                moved = os.path.join(folder, os.path.basename(original))
                shutil.copy(original, moved)
                moved_by_form[name][original] = moved
                arguments = command_of(entry, form, scratch, f"form{form_index}-pch{index}", {original: moved})
                arguments[arguments.index("-o") + 1] = moved + ".gch"
                header_seconds[name] += processor_seconds(arguments, entry["directory"])

        # Every source is compiled in the three forms one after another, so that what else the machine
        # runs meanwhile weighs on the forms alike.
        def compile_in_every_form(pair):
            index, entry = pair
            return {name: processor_seconds(command_of(entry, form, scratch, f"{index}-{form_index}",
                                                       moved_by_form[name]), entry["directory"])
                    for form_index, (name, form) in enumerate(FORMS.items())}

        with ThreadPoolExecutor(parallel) as pool:
            results = list(pool.map(compile_in_every_form, enumerate(sources)))
        for name in FORMS:
            seconds = header_seconds[name] + sum(result[name] for result in results)
            print(f"{name}: {seconds / 60:.1f} processor-minutes (precompiled headers {header_seconds[name]:.0f} s)")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()

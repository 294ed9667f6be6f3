#!/usr/bin/env python3
"""check_thread_safety.py BUILD_DIR [JOBS]: checks every test source with clang's thread-safety
analysis, syntax only, and fails on any thread-safety warning.

The library and the client need no pass of their own: the fuzz build compiles them with clang,
where a thread-safety warning is an error. The tests' builds may use any compiler; this pass
configures BUILD_DIR with clang once, for its compile commands (which make a thread-safety
warning an error, and exempt the files the analysis cannot follow), and runs them side by side,
syntax only: no code is generated and nothing is linked, so it costs a fraction of a build.
Other clang warnings are shown, not fatal.
"""
import concurrent.futures
import glob
import json
import os
import shlex
import subprocess
import sys


def configure(root, build_dir):
    env = dict(os.environ, CC="clang", CXX="clang++")
    subprocess.run(["cmake", "-S", root, "-B", build_dir, "-G", "Ninja",
                    "-DCONFKIT_BENCH=OFF", "-DCONFKIT_TESTS=ON",
                    "-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON",
                    # A precompiled header is built, and this pass builds nothing.
                    "-DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON"],
                   env=env, check=True, stdout=subprocess.DEVNULL)


def generate_qt_sources(build_dir, jobs):
    """Runs the Qt code generators of the test programs, whose files (the .moc a test includes)
    the sources need. They run directly: their build targets would first build every library a
    test links, and this pass compiles nothing."""
    infos = glob.glob(os.path.join(build_dir, "tests", "**", "AutogenInfo.json"), recursive=True)

    def generate(info):
        # From the folder the target was declared in, as its build rule does.
        subprocess.run(["cmake", "-E", "cmake_autogen", info, "Debug"],
                       cwd=os.path.dirname(os.path.dirname(os.path.dirname(info))), check=True,
                       stdout=subprocess.DEVNULL)

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        list(pool.map(generate, infos))


def syntax_only(entry):
    """Returns whether one translation unit passes, and its diagnostics."""
    args = shlex.split(entry["command"])
    # Keep the defines, includes and flags; drop the output, since nothing is written.
    kept = [args[0], "-fsyntax-only"]
    skip = False
    for arg in args[1:]:
        if skip:
            skip = False
            continue
        if arg == "-o":
            skip = True
            continue
        kept.append(arg)
    done = subprocess.run(kept, cwd=entry["directory"], stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True)
    return done.returncode == 0, done.stdout


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build_dir = os.path.abspath(sys.argv[1])
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count()
    configure(root, build_dir)
    generate_qt_sources(build_dir, jobs)
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    tests = os.path.join(root, "tests") + os.sep
    entries = [e for e in entries if e["file"].startswith(tests)]
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for passed, out in pool.map(syntax_only, entries):
            print(out, end="")
            failed += 0 if passed else 1
    print("thread-safety check: %d of %d sources failed" % (failed, len(entries)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

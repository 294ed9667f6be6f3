#!/usr/bin/env python3
"""check_thread_safety.py BUILD_DIR [JOBS]: checks every source of the library and the tests with
clang's thread-safety analysis, syntax only, and fails on any thread-safety warning.

The plain build may use any compiler; this pass configures BUILD_DIR with clang once, for its
compile commands (which carry -Wthread-safety and the files exempt from it), and runs them
with `-fsyntax-only -Werror=thread-safety` side by side: no code is generated and nothing is
linked, so it costs a fraction of a build. Other clang warnings are shown, not fatal.
"""
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys


def configure(root, build_dir):
    env = dict(os.environ, CC="clang", CXX="clang++")
    subprocess.run(["cmake", "-S", root, "-B", build_dir, "-G", "Ninja",
                    "-DCONFKIT_BENCH=OFF", "-DCONFKIT_TESTS=ON",
                    "-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON"],
                   env=env, check=True, stdout=subprocess.DEVNULL)


def generate_qt_sources(build_dir):
    """Runs the Qt code generators, whose files (the .moc a test includes) the sources need."""
    listed = subprocess.run(["ninja", "-C", build_dir, "-t", "targets", "all"], check=True,
                            stdout=subprocess.PIPE, text=True).stdout
    targets = [line.split(":")[0] for line in listed.splitlines()
               if line.split(":")[0].endswith("_autogen")]
    if targets:
        subprocess.run(["ninja", "-C", build_dir] + targets, check=True,
                       stdout=subprocess.DEVNULL)


def syntax_only(entry):
    """Returns whether one translation unit passes, and its diagnostics."""
    args = shlex.split(entry["command"])
    # Keep the defines, includes and flags, the files' own exemptions after ours; drop the
    # output, since nothing is written.
    kept = [args[0], "-fsyntax-only", "-Werror=thread-safety"]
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
    generate_qt_sources(build_dir)
    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)
    # Sources under a build tree are tables written at build time, which do not exist before a
    # build, or the coders' C source that the set-up unpacks; neither has locks.
    entries = [e for e in entries if e["file"].startswith(root + os.sep)
               and not e["file"].startswith(build_dir + os.sep)
               and not os.path.relpath(e["file"], root).startswith("build")]
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for passed, out in pool.map(syntax_only, entries):
            print(out, end="")
            failed += 0 if passed else 1
    print("thread-safety check: %d of %d sources failed" % (failed, len(entries)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

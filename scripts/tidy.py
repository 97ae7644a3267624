#!/usr/bin/env python3
"""Runs clang-tidy over the program's own sources, skipping every file that
has passed before exactly as it is now.

A file passed when clang-tidy found nothing in it; that is remembered under a
key made of everything its findings depend on: the clang-tidy version, the
.clang-tidy file, the file's compile command with the checkout's path taken
out, and the contents of the file and of every header of the tree it
includes (from the build's dependency records). So a change to a header
checks every file that includes it, a change to the configuration checks all
of them, and a clean clone on a machine that has checked the same tree before
checks nothing. The records are kept in ~/.cache/varnek/tidy (or
$XDG_CACHE_HOME/varnek/tidy).

    scripts/tidy.py BUILD_DIR FILE...
"""

import concurrent.futures
import hashlib
import json
import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys
import threading

ROOT = pathlib.Path(__file__).resolve().parent.parent


def object_dependencies(build_dir):
    """Maps each source file to the files of the tree its object depends on."""
    output = subprocess.run(["ninja", "-C", str(build_dir), "-t", "deps"], check=True,
                            capture_output=True, text=True).stdout
    dependencies = {}
    current = None
    for line in output.splitlines():
        if line and not line.startswith(" "):
            current = []
            continue
        path = line.strip()
        if not path or current is None:
            continue
        if not current:
            dependencies[os.path.realpath(path)] = current
        if path.startswith(str(ROOT)) or path.startswith(str(build_dir)):
            current.append(path)
    return dependencies


def file_digest(path):
    try:
        return hashlib.sha256(pathlib.Path(path).read_bytes()).hexdigest()
    except OSError:
        return "missing"


def key_of(source, command, dependencies, common):
    digest = hashlib.sha256(common)
    digest.update(command.replace(str(ROOT), "<root>").encode())
    for path in sorted(set(dependencies.get(source, [source]))):
        relative = os.path.relpath(path, ROOT)
        digest.update(relative.encode() + b"\0" + file_digest(path).encode() + b"\n")
    return digest.hexdigest()


class Batches:
    """Sources checked together: clang-tidy spends most of its time on the
    headers a file includes (parsing them and matching every check against
    every declaration of the standard library and Qt), so a few files of one
    target with the same compile command are joined into one translation
    unit, each after a #line that keeps the findings at the file's own
    lines. Joined, not included: some checks look only at the main file.
    What joining gives up: a `using` declaration that a file does not use
    passes when a later file of its batch uses the same name."""

    SIZE = 8

    def __init__(self, directory, entries):
        self.directory = directory
        self.entries = entries
        shutil.rmtree(directory, ignore_errors=True)
        self.count = 0
        self.lock = threading.Lock()

    def command_shape(self, source):
        """The source's compile command without its object file, the source
        itself as "<source>"."""
        entry = self.entries[source]
        words = entry.get("arguments") or shlex.split(entry["command"])
        shape = []
        skip = False
        for word in words:
            if skip:
                skip = False
            elif word == "-o":
                skip = True
            else:
                shape.append("<source>" if word == entry["file"] else word)
        return shape

    def split(self, pending):
        """Batches of files with the same command, in path order so that a
        folder's files, which share headers, go together."""
        groups = {}
        for item in sorted(pending):
            groups.setdefault(" ".join(self.command_shape(item[0])), []).append(item)
        return [group[start:start + self.SIZE] for group in groups.values()
                for start in range(0, len(group), self.SIZE)]

    def write(self, batch):
        """The batch's joined source, in a folder of its own with the compile
        command clang-tidy reads for it; returns the folder and the file."""
        with self.lock:
            self.count += 1
            folder = self.directory / f"batch{self.count}"
        folder.mkdir(parents=True, exist_ok=True)
        path = folder / "joined.cpp"
        first = batch[0][0]
        arguments = [str(path) if word == "<source>" else word
                     for word in self.command_shape(first)]
        entry = {"directory": self.entries[first]["directory"], "arguments": arguments, "file": str(path)}
        (folder / "compile_commands.json").write_text(json.dumps([entry]))
        # Bytes, as the compiler reads them: a source need not be UTF-8.
        with open(path, "wb") as joined:
            for source, _ in batch:
                joined.write(f'#line 1 "{source}"\n'.encode())
                joined.write(pathlib.Path(source).read_bytes())
                joined.write(b"\n")
        return folder, path

    @staticmethod
    def colliding_file(report, batch):
        """The batch's file that the first compile error stands in (two files
        that define the same name in their own unnamed namespaces, say), or
        None when the error is elsewhere."""
        for line in report.splitlines():
            match = re.match(r"^(.+?):\d+:\d+: error: .*\[clang-diagnostic-error\]$", line)
            if match:
                return next((item for item in batch if item[0] == match.group(1)), None)
        return None


def main():
    build_dir = pathlib.Path(sys.argv[1]).resolve()
    sources = [os.path.realpath(ROOT / name) for name in sys.argv[2:]]
    entries = {os.path.realpath(entry["file"]): entry
               for entry in json.loads((build_dir / "compile_commands.json").read_text())}
    commands = {source: entry.get("command") or shlex.join(entry["arguments"]) for source, entry in entries.items()}
    dependencies = object_dependencies(build_dir)
    version = subprocess.run(["clang-tidy", "--version"], check=True, capture_output=True).stdout
    common = version + (ROOT / ".clang-tidy").read_bytes()
    cache = pathlib.Path(os.environ.get("XDG_CACHE_HOME", pathlib.Path.home() / ".cache")) / "varnek" / "tidy"
    cache.mkdir(parents=True, exist_ok=True)

    pending = []
    for source in sources:
        if source not in commands:
            continue  # not built in this configuration
        key = key_of(source, commands[source], dependencies, common)
        if not (cache / key).exists():
            pending.append((source, key))
    print(f"clang-tidy: {len(pending)} of {len(sources)} files changed since they last passed", flush=True)

    # GCC's warning options that clang does not know are not findings, nor is
    # its count of warnings in system headers.
    noise = re.compile(r"^\d+ warnings? generated\.$")

    def run_tidy(database, source):
        result = subprocess.run(["clang-tidy", "-p", str(database), "--config-file", str(ROOT / ".clang-tidy"),
                                 "--quiet", "--warnings-as-errors=*", "--extra-arg=-Wno-unknown-warning-option",
                                 str(source)], capture_output=True, text=True)
        report = "\n".join(line for line in (result.stdout + result.stderr).splitlines() if not noise.match(line))
        return result.returncode, report

    def check(item):
        source, key = item
        code, report = run_tidy(build_dir, source)
        if code == 0:
            (cache / key).touch()
        return source, code, report

    batches = Batches(build_dir / "tidy-batches", entries)

    def check_batch(batch):
        """Checks the batch's files as one translation unit. Only a clean pass
        counts for the batch: a file that collides with another one is taken
        out and checked later, and findings are looked at file by file, so
        that what is reported is exactly what the file alone gives."""
        later = []
        while len(batch) > 1:
            code, report = run_tidy(*batches.write(batch))
            if code == 0:
                for _, key in batch:
                    (cache / key).touch()
                return [], later
            culprit = batches.colliding_file(report, batch)
            if culprit is None:
                return [check(item) for item in batch], later
            later.append(culprit)
            batch = [item for item in batch if item is not culprit]
        return [check(item) for item in batch], later

    failed = []

    def take(results):
        for source, code, report in results:
            if report.strip():
                print(report, flush=True)
            if code != 0:
                failed.append(os.path.relpath(source, ROOT))

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        # Rounds: the files that collided with another in one round are
        # batched among themselves in the next, alone when few are left.
        while pending:
            rounds = batches.split(pending)
            pending = []
            for results, later in pool.map(check_batch, rounds):
                take(results)
                pending += later
    if failed:
        print("clang-tidy found something in: " + ", ".join(failed), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

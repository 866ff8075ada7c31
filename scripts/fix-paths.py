#!/usr/bin/env python3
"""Repairs file paths after units move between theme folders.

Every path written as <folder>/.../<Name>.<h|cpp> or, for a unit, <folder>/.../<Name> (include lines, CMake lists, scripts, the docs)
that names no file any more is replaced by the one file of that name under the same top folder
(tests/<layer>/... by the one under tests/<layer>). A name found twice, or not at all, is
reported and left as it stands.
Usage: scripts/fix-paths.py [--check]   (--check lists what it would change and changes nothing)
"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
os.chdir(ROOT)

files = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"],
                       check=True, capture_output=True, text=True).stdout.split()
files = sorted({f for f in files if os.path.exists(f)})  # a file in conflict is listed per stage
existing = set(files)

# (top folder, file name) -> paths; tests/<layer> counts as its own top folder.
def top_of(path):
    parts = path.split("/")
    if parts[0] == "tests" and len(parts) > 2:
        return "tests/" + parts[1]
    return parts[0]

by_name = {}
for f in files:
    if f.endswith((".h", ".cpp")):
        by_name.setdefault((top_of(f), os.path.basename(f)), []).append(f)
tops = sorted({t for t, _ in by_name}, key=len, reverse=True)
pattern = re.compile(r"(?<![\w/.])((?:%s)/(?:[\w]+/)*[\w]+\.(?:h|cpp))\b" %
                     "|".join(re.escape(t) for t in tops))

# A unit named without its extension (in comments and docs): folders are lower case, units not.
unit_pattern = re.compile(r"(?<![\w/.])((?:%s)/(?:[a-z]\w*/)*[A-Z]\w*)\b(?![./])" %
                          "|".join(re.escape(t) for t in tops))

TEXT = (".h", ".cpp", ".cmake", ".txt", ".sh", ".md", ".py")
check = "--check" in sys.argv
changed = 0
problems = set()
for f in files:
    if not f.endswith(TEXT) or f.startswith(("build/", "docs/")):
        continue
    with open(f, encoding="utf-8", errors="surrogateescape") as stream:
        text = stream.read()

    def repl(match):
        path = match.group(1)
        if path in existing or "tests/" + path in existing:  # tests/ is on the include path
            return path
        candidates = by_name.get((top_of(path), os.path.basename(path)), [])
        if len(candidates) == 1:
            return candidates[0]
        problems.add("%s: %s (%s)" % (f, path, "twice" if candidates else "no such file"))
        return path

    def repl_unit(match):
        path = match.group(1)
        if any(path + ext in existing or "tests/" + path + ext in existing for ext in (".h", ".cpp")):
            return path
        found = {c[: -len(ext)] for ext in (".h", ".cpp")
                 for c in by_name.get((top_of(path), os.path.basename(path) + ext), [])}
        if len(found) == 1:
            return found.pop()
        return path

    new = pattern.sub(repl, text)
    new = unit_pattern.sub(repl_unit, new)
    if new != text:
        changed += 1
        if check:
            print("would change", f)
        else:
            with open(f, "w", encoding="utf-8", errors="surrogateescape") as stream:
                stream.write(new)
for p in sorted(problems):
    print("fix-paths: unresolved", p, file=sys.stderr)
print("fix-paths: %d files %s" % (changed, "to change" if check else "changed"))

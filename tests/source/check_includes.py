#!/usr/bin/env python3
"""Checks that includes run the way the dependency picture allows, library by library.

Every C++ file under src/ and tools/ belongs to the library (or program) whose
add_library()/add_executable() in a CMakeLists.txt lists it. src/dependencies.txt
names, for each library, the libraries it uses; a library may include its own
headers and those of the libraries it uses, directly or through them. Every
'#include "..."' that resolves to one of our files is checked against that, so a Qt
Core library that includes a header of a widget library in the same folder fails
as surely as a folder that reaches up. Faults are named with file and line.
Usage: check_includes.py <source root> [rules]
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TARGET = re.compile(r"add_(library|executable)\s*\(([^)]*)\)", re.S)
KEYWORDS = {"STATIC", "SHARED", "OBJECT", "MODULE", "INTERFACE", "WIN32", "EXCLUDE_FROM_ALL"}
SUFFIXES = {".cpp", ".h"}
TOPS = ("src", "tools")


def read_rules(path):
    rules = {}
    for number, line in enumerate(path.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        target, sep, uses = line.partition(":")
        if not sep:
            sys.exit(f"{path}:{number}: expected 'library: libraries it uses'")
        rules[target.strip()] = set(uses.split())
    return rules


def read_targets(root):
    """Maps each listed source file (relative to root) to its library or program."""
    owner = {}
    for top in TOPS:
        for cmake in sorted((root / top).rglob("CMakeLists.txt")):
            text = re.sub(r"#[^\n]*", "", cmake.read_text())
            for match in TARGET.finditer(text):
                words = match.group(2).split()
                name, files = words[0], [w for w in words[1:] if w not in KEYWORDS]
                for file in files:
                    path = (cmake.parent / file).resolve()
                    owner[path.relative_to(root)] = name
    return owner


def reachable(target, rules):
    """The target and every library it uses, directly or through others."""
    seen, todo = {target}, [target]
    while todo:
        for used in rules.get(todo.pop(), ()):
            if used not in seen:
                seen.add(used)
                todo.append(used)
    return seen


def resolve(include, including, root):
    """The file of ours an include names: beside the including file, then under src/."""
    for base in (including.parent, root / "src"):
        candidate = (base / include).resolve()
        if candidate.is_file() and root in candidate.parents:
            return candidate.relative_to(root)
    return None


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    rules_path = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else root / "src/dependencies.txt"
    rules = read_rules(rules_path)
    owner = read_targets(root)
    faults = []
    for target in sorted(set(owner.values()) - set(rules)):
        faults.append(f"{target}: library has no line in {rules_path.name}")
    for top in TOPS:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(root)
            target = owner.get(relative)
            if target is None:
                faults.append(f"{relative}: not listed in any library's CMakeLists.txt")
                continue
            allowed = reachable(target, rules)
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                header = resolve(match.group(1), path, root)
                used = owner.get(header) if header else None
                if used is None or used in allowed:
                    continue
                uses = " ".join(sorted(rules.get(target, ()))) or "nothing of ours"
                faults.append(f'{relative}:{number}: {target} may not include "{match.group(1)}"'
                              f" of {used} (it uses: {uses})")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) against {rules_path}")
        return 1
    print("includes follow", rules_path)
    return 0


if __name__ == "__main__":
    sys.exit(main())

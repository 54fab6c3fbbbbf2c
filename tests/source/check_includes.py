#!/usr/bin/env python3
"""Checks that includes run the way the dependency picture allows.

Reads every '#include "folder/..."' line of the C++ files under src/ and tools/ and
fails, naming the file and line, when the including folder may not use that folder
(or file) by src/dependencies.txt. Usage: check_includes.py <source root> [rules]
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SUFFIXES = {".cpp", ".h"}


def read_rules(path):
    rules = {}
    for number, line in enumerate(path.read_text().splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        folder, sep, uses = line.partition(":")
        if not sep:
            sys.exit(f"{path}:{number}: expected 'folder: folders it uses'")
        rules[folder.strip()] = set(uses.split())
    return rules


def folder_of(relative):
    """src/hardware/CommPort.cpp -> hardware; tools/alarm-circuit/main.cpp -> tools/alarm-circuit."""
    parts = relative.parts
    if parts[0] == "src" and len(parts) > 2:
        return parts[1]
    if parts[0] == "tools" and len(parts) > 2:
        return "tools/" + parts[1]
    return None


def allowed(target, folder, uses):
    top = target.split("/", 1)[0]
    return top == folder or top in uses or target in uses


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    rules_path = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else root / "src/dependencies.txt"
    rules = read_rules(rules_path)
    ours = {name for name in rules if "/" not in name}
    faults = []
    for top in ("src", "tools"):
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            relative = path.relative_to(root)
            folder = folder_of(relative)
            if folder is None:
                continue
            if folder not in rules:
                faults.append(f"{relative}: folder {folder} has no line in {rules_path.name}")
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                match = INCLUDE.match(line)
                if not match or "/" not in match.group(1):
                    continue
                target = match.group(1)
                if target.split("/", 1)[0] not in ours:
                    continue  # not one of our folders
                if not allowed(target, folder, rules[folder]):
                    uses = " ".join(sorted(rules[folder])) or "nothing of ours"
                    faults.append(f'{relative}:{number}: {folder} may not include "{target}"'
                                  f" (it uses: {uses})")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against {rules_path}")
        return 1
    print("includes follow", rules_path)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Fails when the engine or a service module declares a static Reset for tests.

    tools/checks/no_test_reset.py

State that lives for one run belongs to the Runtime's services (engine) or to the service context
(the service modules), and goes with them; a test gets a fresh state by making a new Runtime. A
static Reset() (or ResetForTests, ResetAll, ...) on a singleton is the older way, which leaks
whatever it forgets to clear into the next test of the same process.

The one exception is TarvoUtils::ServiceContext::Reset, the single place that drops the whole
service layer's state within a run.
"""
import pathlib
import re
import subprocess
import sys

MODULES = ("engine", "foundation", "numbers", "navigation", "backend", "analytics")
ALLOWED = {"foundation/utils/ServiceContext.h"}
STATIC_RESET = re.compile(r"^\s*static\s+[\w:<>&*\s]*?\bReset\w*\s*\(", re.M)


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    files = subprocess.run(["git", "-C", str(root), "ls-files", "--", *(f"{m}/*.h" for m in MODULES)],
                           check=True, capture_output=True, text=True).stdout.split()
    found = []
    for name in files:
        if name in ALLOWED:
            continue
        text = (root / name).read_text(encoding="utf-8", errors="replace")
        for match in STATIC_RESET.finditer(text):
            line = text.count("\n", 0, match.start()) + 1
            found.append(f"{name}:{line}: {match.group(0).strip()}")
    if found:
        print("no test reset: a static Reset in the engine or a service module; move the state into the "
              "Runtime's services or the service context instead:", file=sys.stderr)
        for entry in found:
            print("  " + entry, file=sys.stderr)
        return 1
    print(f"no test reset: {len(files)} headers, no static Reset but the service context's")
    return 0


if __name__ == "__main__":
    sys.exit(main())

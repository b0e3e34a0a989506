#!/usr/bin/env python3
"""Checks that includes under src/ point down the layers, never up.

Floors, lowest first; a file may include its own floor and the floors below it:
  support              small shared helpers (threads for detached jobs, seeds, preview clips)
  model                the project document, its vocabulary, state block and embedded resources
  generator, patterns, kits, platform
                       beat generation and pattern operations (which use each other), kits and
                       samples, desktop actions
  engine               the processor and its sound engine
  export               offline rendering
  ui                   the editor window
  plugin               the plug-in's entry point, which joins the editor to the engine
Prints every include that points up and exits 1 when there is one.
"""
import os
import re
import sys

FLOORS = {"support": 0, "model": 1, "generator": 2, "patterns": 2, "kits": 2, "platform": 2,
          "engine": 3, "export": 4, "ui": 5, "plugin": 6}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/')


def upward_includes(src):
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            path = os.path.join(folder, name)
            layer = os.path.relpath(path, src).split(os.sep)[0]
            if layer not in FLOORS or not name.endswith((".h", ".cpp", ".mm")):
                continue
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m and m.group(1) in FLOORS and FLOORS[m.group(1)] > FLOORS[layer]:
                        yield f"{os.path.relpath(path, src)}:{number}: {layer} includes {m.group(1)}: {line.strip()}"


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    unknown = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)) and d not in FLOORS)
    problems = list(upward_includes(src))
    problems += [f"{d}: a folder with no floor; add it to the floors of {os.path.basename(__file__)}" for d in unknown]
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that includes under src/ point down the layers, never up or sideways.

Floors, lowest first; a file may include its own folder and the floors below it, never a folder of
its own floor or above, so no two folders include each other:
  support              small shared helpers (threads for detached jobs, seeds, preview clips, the
                       lock-free queues, CPU features and fast rounding)
  model                the project document, its vocabulary, state block and embedded resources
  patterns, kits, platform
                       pattern operations and the random draws, shuffles and step selections that
                       generation shares with them; kits and samples; desktop actions
  generator            beat generation
  engine               the processor and its sound engine
  export               offline rendering
  ui                   the editor window
  plugin               the plug-in's entry point, which joins the editor to the engine
The engine and the editor have floors inside them too, lowest first:
  engine: parameters, commands, csound, samples, sequencer, mix, state, processor
  ui: shell (theme, widgets, help), browsers, instrument, lanes, beateditor, editor
Prints every include that breaks this and exits 1 when there is one.
"""
import os
import re
import sys

FLOORS = {"support": 0, "model": 1, "patterns": 2, "kits": 2, "platform": 2, "generator": 3,
          "engine": 4, "export": 5, "ui": 6, "plugin": 7}
SUB_FLOORS = {
    "engine": {"parameters": 0, "commands": 1, "csound": 2, "samples": 3, "sequencer": 4, "mix": 5, "state": 6,
               "processor": 7},
    "ui": {"shell": 0, "browsers": 1, "instrument": 2, "lanes": 3, "beateditor": 4, "editor": 5},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z]+)/([A-Za-z]+)?')


def place(layer, sub):
    """The folder a path belongs to and its floor, as a pair of ranks."""
    subs = SUB_FLOORS.get(layer)
    if subs is None:
        return layer, (FLOORS[layer], 0)
    return f"{layer}/{sub}", (FLOORS[layer], subs.get(sub, -1))


def breaking_includes(src):
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            path = os.path.join(folder, name)
            parts = os.path.relpath(path, src).split(os.sep)
            if parts[0] not in FLOORS or not name.endswith((".h", ".cpp", ".mm")):
                continue
            own, own_rank = place(parts[0], parts[1] if len(parts) > 2 else None)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m or m.group(1) not in FLOORS:
                        continue
                    other, other_rank = place(m.group(1), m.group(2))
                    if other != own and other_rank >= own_rank:
                        yield (f"{os.path.relpath(path, src)}:{number}: {own} includes {other}, "
                               f"{'a folder of its own floor' if other_rank == own_rank else 'a floor above'}: "
                               f"{line.strip()}")


def unplaced(src):
    for d in sorted(os.listdir(src)):
        if not os.path.isdir(os.path.join(src, d)):
            continue
        if d not in FLOORS:
            yield f"{d}: a folder with no floor; add it to the floors of {os.path.basename(__file__)}"
            continue
        subs = SUB_FLOORS.get(d)
        if subs is None:
            continue
        for sub in sorted(os.listdir(os.path.join(src, d))):
            full = os.path.join(src, d, sub)
            if os.path.isdir(full) and sub not in subs:
                yield f"{d}/{sub}: a folder with no floor; add it to the floors of {os.path.basename(__file__)}"
            elif os.path.isfile(full) and sub.endswith((".h", ".cpp", ".mm")):
                yield f"{d}/{sub}: a file outside the floors of {d}; move it into one of its folders"


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    problems = list(breaking_includes(src)) + list(unplaced(src))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Writes resources/beat_library.txt, the generator's built-in beat library, from the
hand-written figures of this folder. The output depends on nothing but these files, so running
it twice gives the same text; --check only compares and fails when the committed text is stale.

Every genre module gives, per instrument group:
  cores  - one-bar grooves for low (0) and high (1) density;
  spice  - overlays that make a groove restless, used for high tension;
  turns  - small changes for the later bars (late in the bar for low tension, anywhere for high);
  fills  - the ending bar of four-bar records.
A record is a core alone, a core and one turned bar, or four bars: core, two turns, a fill. The
later bars only differ a little from the first, so the differences the library reader collects
are usable bar variations.
"""

import argparse
import pathlib
import sys

import dnb
import dubstep
import hiphop
import house
import percussion
import rap
import techno
from notation import GROUP_TRACKS, STEPS_PER_BAR, apply, pattern_tokens, percussion_tokens

GENRES = (hiphop, house, techno, rap, dubstep, dnb)  # in genre code order

RECORDS_PER_KEY = {0: 12, 1: 12, 2: 10, 3: 12}

# Bar counts of the records of one key, in record order.
SHAPES = (2, 1, 4, 2, 4, 1, 2, 4, 2, 4, 1, 2)

BACKBEAT_BY_CLAP = {1, 2}  # House and Techno may carry the backbeat on the clap alone
NO_FOUR_ON_THE_FLOOR = {0, 3}  # Hip-Hop and Rap


class FigureError(ValueError):
    pass


def steps_of(b, name):
    row = b.get(name, "")
    return [i for i, c in enumerate(row) if c != "."]


def longest_run(steps):
    best = run = 0
    previous = None
    for s in steps:
        run = run + 1 if previous is not None and s == previous + 1 else 1
        best = max(best, run)
        previous = s
    return best


def check_bar(genre, group, b, where):
    allowed = set(GROUP_TRACKS[group])
    if not set(b) <= allowed:
        raise FigureError(f"{where}: tracks {sorted(set(b) - allowed)} are outside group {group}")
    opens = steps_of(b, "O")
    for i, s in enumerate(opens):
        if s % 4 == 0 or (i > 0 and s == opens[i - 1] + 1):
            raise FigureError(f"{where}: open hat on step {s} lands on a beat or follows another")
    if set(opens) & set(steps_of(b, "H")):
        raise FigureError(f"{where}: closed and open hat share a step")
    if group == 0:
        kicks = steps_of(b, "K")
        if not kicks:
            raise FigureError(f"{where}: a drum bar without kick")
        if genre in NO_FOUR_ON_THE_FLOOR and {0, 4, 8, 12} <= set(kicks):
            raise FigureError(f"{where}: four on the floor in a genre that avoids it")


def check_record(genre, group, bars, where):
    for i, b in enumerate(bars):
        check_bar(genre, group, b, f"{where} bar {i}")
    for a in bars:
        for b in bars:
            joined = steps_of(a, "K") + [s + STEPS_PER_BAR for s in steps_of(b, "K")]
            if longest_run(joined) > 4:
                raise FigureError(f"{where}: five kicks in a row")
    first = bars[0]
    if group == 0:
        backbeat = "S" in first or (genre in BACKBEAT_BY_CLAP and "C" in first)
        if not backbeat:
            raise FigureError(f"{where}: no backbeat in the first bar")
    if group == 1 and "H" not in first:
        raise FigureError(f"{where}: no closed hat in the first bar")
    if not any(bars):
        raise FigureError(f"{where}: an empty record")


def record_bars(part, dense, tension, i):
    cores = part["cores"][dense]
    n = len(cores)
    cycle = i // n
    core = cores[i % n]
    spice = part["spice"]
    if tension == 1 and spice and i % 3 != 2:
        core = apply(core, spice[(i + cycle + dense) % len(spice)])
    turns = part["turns"][tension]
    fills = part["fills"][tension]
    shape = SHAPES[i % len(SHAPES)]
    if shape == 1:
        return [core]
    turn_a = turns[(i + cycle + 2 * dense) % len(turns)]
    if shape == 2:
        return [core, apply(core, turn_a)]
    turn_b = turns[(i + cycle + 2 * dense + 1) % len(turns)]
    fill = fills[(i + cycle + dense) % len(fills)]
    return [core, apply(core, turn_a), apply(core, turn_b), apply(core, fill)]


def key_records(module, group, dense, tension):
    """The distinct, checked records of one genre, group and level pair, each a list of bars."""
    part = module.GROUPS[group]
    wanted = RECORDS_PER_KEY[group]
    records, seen = [], set()
    i = 0
    while len(records) < wanted:
        if i > 20 * wanted:
            raise FigureError(f"{module.NAME} group {group} {dense}/{tension}: only {len(records)} distinct records")
        bars = record_bars(part, dense, tension, i)
        check_record(module.GENRE, group, bars,
                     f"{module.NAME} group {group} dense {dense} tension {tension} record {i}")
        i += 1
        tokens = tuple(pattern_tokens(bars))
        if (len(bars), tokens) in seen:
            continue
        seen.add((len(bars), tokens))
        records.append(bars)
    return records


def each_key(module):
    for group in module.GROUPS:
        for dense in (0, 1):
            for tension in (0, 1):
                yield group, dense, tension, key_records(module, group, dense, tension)


def pattern_lines(module):
    lines = [f"# {module.NAME}"]
    for group, dense, tension, records in each_key(module):
        for bars in records:
            head = f"{module.GENRE} {dense} {tension} {group} {len(bars)}"
            lines.append(" ".join([head] + pattern_tokens(bars)))
    return lines


def show(name):
    """Prints the records of one genre as step grids, one column block per bar."""
    module = next((m for m in GENRES if m.NAME.lower() == name.lower()), None)
    if module is None:
        return False
    for group, dense, tension, records in each_key(module):
        for i, bars in enumerate(records):
            print(f"{module.NAME} group {group} dense {dense} tension {tension} record {i}")
            for track in GROUP_TRACKS[group]:
                if any(track in b for b in bars):
                    rows = " | ".join(b.get(track, "." * STEPS_PER_BAR) for b in bars)
                    print(f"  {track:<5}{rows}")
    return True


def percussion_lines():
    lines = ["# Percussion loops"]
    for loop in percussion.LOOPS:
        head = f"P{loop.category} {loop.genre_mask} {loop.level_mask} {loop.bars}"
        lines.append(" ".join([head] + percussion_tokens(loop.rows)))
    lines.append("# Percussion fills")
    for fill in percussion.FILLS:
        head = f"F{fill.category} {fill.genre_mask} {fill.level_mask} {fill.start}"
        lines.append(" ".join([head] + percussion_tokens(fill.rows)))
    return lines


def library_text():
    lines = [
        "# Korvanta beat library.",
        "# Written by scripts/beatlibrary/make_beat_library.py from its figures; edit those, not this file.",
        "# Pattern: genre dense tension group bars, then track.step.offset.velocity per hit.",
        "# Percussion: P (loop) or F (fill), category genreMask levelMask bars-or-start, then track.step.velocity.ratchets.",
    ]
    for module in GENRES:
        lines.extend(pattern_lines(module))
    lines.extend(percussion_lines())
    return "\n".join(lines) + "\n"


def main():
    root = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", type=pathlib.Path, default=root / "resources" / "beat_library.txt")
    parser.add_argument("--check", action="store_true", help="fail when the output file differs")
    parser.add_argument("--show", metavar="GENRE", help="print the records of one genre as step grids")
    args = parser.parse_args()

    if args.show:
        if show(args.show):
            return 0
        print(f"no genre {args.show!r}; genres: {', '.join(m.NAME for m in GENRES)}", file=sys.stderr)
        return 1

    try:
        text = library_text()
    except FigureError as error:
        print(f"beat library figure error: {error}", file=sys.stderr)
        return 1

    if args.check:
        current = args.output.read_text() if args.output.exists() else ""
        if current != text:
            print(f"{args.output} is out of date: run {pathlib.Path(__file__).name}", file=sys.stderr)
            return 1
        print(f"{args.output} is current")
        return 0

    args.output.parent.mkdir(parents=True, exist_ok=True)
    args.output.write_text(text)
    print(f"wrote {args.output} ({text.count(chr(10))} lines)")
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""Step notation shared by every figure of the beat library.

A figure is written as one string per track, one character per sixteenth step. Bars are dicts
from a track name to such a string; overlays use the same form to change a bar ('.' keeps what
is there, '-' removes the hit, any other character sets it).
"""

STEPS_PER_BAR = 16

TRACKS = {
    "K": 0,     # KICK
    "RIM": 1,
    "S": 2,     # SNARE
    "C": 3,     # CLAP
    "H": 4,     # HAT
    "O": 5,     # O HAT
    "LT": 6,
    "MT": 7,
    "HT": 8,
    "RIDE": 9,
    "CR": 10,   # CRASH
    "CAB": 11,  # CABASA
}

GROUP_TRACKS = {
    0: ("K", "RIM", "S", "C"),
    1: ("H", "O"),
    2: ("LT", "MT", "HT"),
    3: ("RIDE", "CR", "CAB"),
}

# character -> (velocity, offset, ratchets). Offsets are in 24ths of a step and always late:
# they drag a hit behind the grid, the way a relaxed player sits back on the beat.
HITS = {
    "X": (124, 0, 1),  # accent
    "O": (116, 0, 1),  # open, full
    "x": (104, 0, 1),  # normal
    "m": (86, 0, 1),   # medium
    "o": (68, 0, 1),   # soft
    "g": (46, 0, 1),   # ghost
    "q": (32, 0, 1),   # barely there
    "L": (100, 4, 1),  # laid back
    "l": (72, 4, 1),   # laid back, soft
    "d": (44, 5, 1),   # dragged ghost
    "S": (88, 3, 1),   # swung
    "s": (62, 3, 1),   # swung, soft
    "r": (92, 0, 2),   # two-hit ratchet
    "z": (52, 0, 2),   # soft two-hit ratchet (ghost roll)
    "R": (98, 0, 3),   # three-hit ratchet
}

KEEP = "."
REMOVE = "-"


def check_row(name, row, length=STEPS_PER_BAR, overlay=False):
    if name not in TRACKS:
        raise ValueError(f"unknown track {name!r}")
    if len(row) != length:
        raise ValueError(f"{name}: {row!r} has {len(row)} steps, not {length}")
    allowed = set(HITS) | {KEEP} | ({REMOVE} if overlay else set())
    bad = set(row) - allowed
    if bad:
        raise ValueError(f"{name}: {row!r} uses {sorted(bad)}")


def bar(**rows):
    """A one-bar figure; missing tracks are silent."""
    for name, row in rows.items():
        check_row(name, row)
    return dict(rows)


def overlay(**rows):
    for name, row in rows.items():
        check_row(name, row, overlay=True)
    return dict(rows)


def apply(base, change):
    """The bar `base` with the overlay `change` laid over it."""
    result = dict(base)
    for name, row in change.items():
        current = list(result.get(name, KEEP * STEPS_PER_BAR))
        for step, c in enumerate(row):
            if c == REMOVE:
                current[step] = KEEP
            elif c != KEEP:
                current[step] = c
        set_row(result, name, "".join(current))
    # One hat on a step: the one the change plays wins over the one it inherited.
    for played, choked in (("O", "H"), ("H", "O")):
        if played in change and choked in result:
            chosen = change[played]
            set_row(result, choked, "".join(KEEP if chosen[i] not in (KEEP, REMOVE) else c
                                            for i, c in enumerate(result[choked])))
    return result


def set_row(b, name, text):
    if set(text) == {KEEP}:
        b.pop(name, None)
    else:
        b[name] = text


def apply_all(base, changes):
    for change in changes:
        base = apply(base, change)
    return base


def hits_of_row(row):
    """(step, velocity, offset, ratchets) for every hit of a row."""
    for step, c in enumerate(row):
        if c != KEEP:
            velocity, offset, ratchets = HITS[c]
            yield step, velocity, offset, ratchets


def pattern_tokens(bars):
    """Hit tokens track.step.offset.velocity of a pattern line. A ratchet is written as repeated
    tokens on one step, which the reader merges into one hit with that many repeats."""
    tokens = []
    for index, b in enumerate(bars):
        for name in TRACKS:
            if name not in b:
                continue
            for step, velocity, offset, ratchets in hits_of_row(b[name]):
                absolute = index * STEPS_PER_BAR + step
                if ratchets > 1:
                    offset = 0
                tokens.extend([f"{TRACKS[name]}.{absolute}.{offset}.{velocity}"] * ratchets)
    return tokens


def percussion_tokens(rows):
    """Hit tokens track.step.velocity.ratchets of a percussion line (steps over the whole record)."""
    tokens = []
    for name in TRACKS:
        if name not in rows:
            continue
        for step, velocity, _offset, ratchets in hits_of_row(rows[name]):
            tokens.append(f"{TRACKS[name]}.{step}.{velocity}.{ratchets}")
    return tokens

"""Percussion loops and fills for the rim, the toms and the cabasa.

The generator layers these over Hip-Hop, Techno and Drum'n'Bass beats; each family below names
the genres it suits. Loops of the lowest level carry their backbone as accents ('X'), which a
sparse beat keeps, while the softer notes may be thinned out around them.
"""

from collections import namedtuple

from notation import STEPS_PER_BAR, TRACKS, check_row

Loop = namedtuple("Loop", "category genre_mask level_mask bars rows")
Fill = namedtuple("Fill", "category genre_mask level_mask start rows")

CATEGORY_TRACKS = {0: ("RIM",), 1: ("LT", "MT", "HT"), 2: ("CAB",)}

HIP_HOP_AND_RAP = (0, 3)
HOUSE_AND_TECHNO = (1, 2)
DNB = (5,)

LOW_MID = (0, 1)
MID_HIGH = (1, 2)
ALL_LEVELS = (0, 1, 2)


def mask(bits):
    return sum(1 << b for b in bits)


def loop(category, genres, levels, **rows):
    lengths = {len(r) for r in rows.values()}
    if len(lengths) != 1 or lengths.pop() not in (STEPS_PER_BAR, 2 * STEPS_PER_BAR):
        raise ValueError(f"loop rows must all span one or two bars: {rows}")
    bars = len(next(iter(rows.values()))) // STEPS_PER_BAR
    for name, row in rows.items():
        if name not in CATEGORY_TRACKS[category]:
            raise ValueError(f"{name} does not belong to percussion category {category}")
        check_row(name, row, length=bars * STEPS_PER_BAR)
    return Loop(category, mask(genres), mask(levels), bars, dict(rows))


def fill(category, genres, levels, start, **rows):
    for name, row in rows.items():
        if name not in CATEGORY_TRACKS[category]:
            raise ValueError(f"{name} does not belong to percussion category {category}")
        check_row(name, row)
        if any(c != "." for c in row[:start]):
            raise ValueError(f"fill {row!r} plays before its start step {start}")
    return Fill(category, mask(genres), mask(levels), start, dict(rows))


RIM, TOMS, CABASA = 0, 1, 2

LOOPS = [
    # Rim: side-sticks and rimshots that answer the backbeat.
    loop(RIM, HIP_HOP_AND_RAP, LOW_MID, RIM="..........X....."),
    loop(RIM, HIP_HOP_AND_RAP, LOW_MID, RIM="...X..........o."),
    loop(RIM, HIP_HOP_AND_RAP, LOW_MID, RIM="......X.................X..o...."),
    loop(RIM, HIP_HOP_AND_RAP, MID_HIGH, RIM="..o...X...o..o.."),
    loop(RIM, HIP_HOP_AND_RAP, MID_HIGH, RIM="...o..o....X..o."),
    loop(RIM, HIP_HOP_AND_RAP, MID_HIGH, RIM="..X..o....o...o...X..o..g.o..r.."),
    loop(RIM, HIP_HOP_AND_RAP, ALL_LEVELS, RIM="......X.......o."),
    loop(RIM, HIP_HOP_AND_RAP, ALL_LEVELS, RIM="...X.......X.......X.......X..o."),

    loop(RIM, HOUSE_AND_TECHNO, LOW_MID, RIM="......X.......X."),
    loop(RIM, HOUSE_AND_TECHNO, LOW_MID, RIM="...X.......X...."),
    loop(RIM, HOUSE_AND_TECHNO, LOW_MID, RIM="..X.......X.......X.......X..o.."),
    loop(RIM, HOUSE_AND_TECHNO, MID_HIGH, RIM="..o..X..o..X..o."),
    loop(RIM, HOUSE_AND_TECHNO, MID_HIGH, RIM="...o..X....o..X."),
    loop(RIM, HOUSE_AND_TECHNO, MID_HIGH, RIM="X..X..X.X..X..X...o..X..o..X..o."),
    loop(RIM, HOUSE_AND_TECHNO, ALL_LEVELS, RIM="......X..o....X."),
    loop(RIM, HOUSE_AND_TECHNO, ALL_LEVELS, RIM="..X...o...X...o."),

    loop(RIM, DNB, LOW_MID, RIM="..X.......o..X.."),
    loop(RIM, DNB, LOW_MID, RIM="..........X....."),
    loop(RIM, DNB, LOW_MID, RIM="...X......X.........X........X.."),
    loop(RIM, DNB, MID_HIGH, RIM="..o..X....X..o.."),
    loop(RIM, DNB, MID_HIGH, RIM=".o.X..o...o.X..o"),
    loop(RIM, DNB, MID_HIGH, RIM="..X..o.o..X..o....X..o.o..r..o.."),
    loop(RIM, DNB, ALL_LEVELS, RIM="......X...X....."),
    loop(RIM, DNB, ALL_LEVELS, RIM="..X........X...."),

    # Toms: low rumbles and hand-drum figures.
    loop(TOMS, HIP_HOP_AND_RAP, LOW_MID, LT="..........X....."),
    loop(TOMS, HIP_HOP_AND_RAP, LOW_MID, LT="..............X.", MT="......o........."),
    loop(TOMS, HIP_HOP_AND_RAP, LOW_MID, LT="...X....................X..o....", HT="..........................o....."),
    loop(TOMS, HIP_HOP_AND_RAP, MID_HIGH, LT="......o...X.....", HT="..o............."),
    loop(TOMS, HIP_HOP_AND_RAP, MID_HIGH, MT="...o......o.....", LT=".......X.......o"),
    loop(TOMS, HIP_HOP_AND_RAP, MID_HIGH, HT="..o.......o.....................",
         LT="......X...........X.......o.X..."),
    loop(TOMS, HIP_HOP_AND_RAP, ALL_LEVELS, LT="......X.......o."),
    loop(TOMS, HIP_HOP_AND_RAP, ALL_LEVELS, MT="...X............", LT="...........X...."),

    loop(TOMS, HOUSE_AND_TECHNO, LOW_MID, LT="......X.......X."),
    loop(TOMS, HOUSE_AND_TECHNO, LOW_MID, MT="...X.......X...."),
    loop(TOMS, HOUSE_AND_TECHNO, LOW_MID, HT="..X.......................o.....",
         LT="..........X.......X.......X..o.."),
    loop(TOMS, HOUSE_AND_TECHNO, MID_HIGH, LT="..o..X..o..X..o.", HT="...............o"),
    loop(TOMS, HOUSE_AND_TECHNO, MID_HIGH, HT="...o..o....o..o.", LT="X.......X......."),
    loop(TOMS, HOUSE_AND_TECHNO, MID_HIGH, LT="......o..X....o.......o..X..o.o.", MT="...o......o........o......o....."),
    loop(TOMS, HOUSE_AND_TECHNO, ALL_LEVELS, LT="......X.......X.", HT="...o.......o...."),
    loop(TOMS, HOUSE_AND_TECHNO, ALL_LEVELS, MT="..X.......X.....", LT=".......o.......o"),

    loop(TOMS, DNB, LOW_MID, LT="..........X....."),
    loop(TOMS, DNB, LOW_MID, MT="......X.........", LT="..............o."),
    loop(TOMS, DNB, LOW_MID, LT="..X.......................X..o..", HT=".............................o.."),
    loop(TOMS, DNB, MID_HIGH, HT="......o..o......", LT="..X...........o."),
    loop(TOMS, DNB, MID_HIGH, LT="..o.......X..o.."),
    loop(TOMS, DNB, MID_HIGH, MT="...o...o...........o...o........",
         LT="..........X...............X..o.r"),
    loop(TOMS, DNB, ALL_LEVELS, LT="......X.......o."),
    loop(TOMS, DNB, ALL_LEVELS, HT="..X.............", LT="..........X....."),

    # Cabasa: shaker lines, straight or laid back.
    loop(CABASA, HIP_HOP_AND_RAP, LOW_MID, CAB="X...X...X...X..."),
    loop(CABASA, HIP_HOP_AND_RAP, LOW_MID, CAB="X.o.X.o.X.o.X.o."),
    loop(CABASA, HIP_HOP_AND_RAP, LOW_MID, CAB="X...X...X...X...X...X...X...X.o."),
    loop(CABASA, HIP_HOP_AND_RAP, MID_HIGH, CAB="xgogxgogxgogxgog"),
    loop(CABASA, HIP_HOP_AND_RAP, MID_HIGH, CAB="x.ogx.ogx.ogx.og"),
    loop(CABASA, HIP_HOP_AND_RAP, MID_HIGH, CAB="xgogxgogxgogxgogxgogxgogxgogxrxr"),
    loop(CABASA, HIP_HOP_AND_RAP, ALL_LEVELS, CAB="X.o.X.o.X.o.X.oo"),
    loop(CABASA, HIP_HOP_AND_RAP, ALL_LEVELS, CAB="..X...X...X...X."),

    loop(CABASA, HOUSE_AND_TECHNO, LOW_MID, CAB="..X...X...X...X."),
    loop(CABASA, HOUSE_AND_TECHNO, LOW_MID, CAB="X.o.X.o.X.o.X.o."),
    loop(CABASA, HOUSE_AND_TECHNO, LOW_MID, CAB="..X...X...X...X...X...X...X.o.X."),
    loop(CABASA, HOUSE_AND_TECHNO, MID_HIGH, CAB="xgogxgogxgogxgog"),
    loop(CABASA, HOUSE_AND_TECHNO, MID_HIGH, CAB="gxogoxoggxogoxog"),
    loop(CABASA, HOUSE_AND_TECHNO, MID_HIGH, CAB="xgxgxgxgxgxgxgxgxgxgxgxgxgxgrgrg"),
    loop(CABASA, HOUSE_AND_TECHNO, ALL_LEVELS, CAB="X.o.X.o.X.o.X.o."),
    loop(CABASA, HOUSE_AND_TECHNO, ALL_LEVELS, CAB="..X..oX...X..oX."),

    loop(CABASA, DNB, LOW_MID, CAB="X.o.X.o.X.o.X.o."),
    loop(CABASA, DNB, LOW_MID, CAB="..X...X...X...X."),
    loop(CABASA, DNB, LOW_MID, CAB="X...X...X...X...X...X...X...X.oo"),
    loop(CABASA, DNB, MID_HIGH, CAB="xgmgxgmgxgmgxgmg"),
    loop(CABASA, DNB, MID_HIGH, CAB="x.mgx.mgx.mgx.mg"),
    loop(CABASA, DNB, MID_HIGH, CAB="xgmgxgmgxgmgxgmgxgmgxgmgxgmgrrRR"),
    loop(CABASA, DNB, ALL_LEVELS, CAB="X.m.X.m.X.m.X.m."),
    loop(CABASA, DNB, ALL_LEVELS, CAB="X.oox.oox.ooX.oo"),
]

FILLS = []
for _genres in (HIP_HOP_AND_RAP, HOUSE_AND_TECHNO, DNB):
    FILLS += [
        fill(RIM, _genres, LOW_MID, 12, RIM="............X.o."),
        fill(RIM, _genres, LOW_MID, 14, RIM="..............XX"),
        fill(RIM, _genres, MID_HIGH, 8, RIM="........o.o.xxXX"),
        fill(RIM, _genres, MID_HIGH, 12, RIM="............r.rX"),
        fill(RIM, _genres, ALL_LEVELS, 12, RIM="............XoXo"),
        fill(RIM, _genres, ALL_LEVELS, 10, RIM="..........X..X.X"),

        fill(TOMS, _genres, LOW_MID, 12, HT="............x...", MT="..............x.", LT="...............X"),
        fill(TOMS, _genres, LOW_MID, 14, LT="..............XX"),
        fill(TOMS, _genres, MID_HIGH, 8, HT="........xmx.....", MT="...........xm...", LT="..............xX"),
        fill(TOMS, _genres, MID_HIGH, 12, HT="............rr..", MT="..............r.", LT="...............X"),
        fill(TOMS, _genres, ALL_LEVELS, 12, MT="............x.x.", LT=".............x.X"),
        fill(TOMS, _genres, ALL_LEVELS, 10, HT="..........X.....", MT="............X...", LT="..............X."),

        fill(CABASA, _genres, LOW_MID, 12, CAB="............xxxx"),
        fill(CABASA, _genres, LOW_MID, 12),  # the shaker stops before the downbeat
        fill(CABASA, _genres, MID_HIGH, 8, CAB="........xoxoxoxo"),
        fill(CABASA, _genres, MID_HIGH, 12, CAB="............RRRR"),
        fill(CABASA, _genres, ALL_LEVELS, 14, CAB="..............rR"),
        fill(CABASA, _genres, ALL_LEVELS, 8, CAB="........X...X.rr"),
    ]

assert all(name in TRACKS for item in LOOPS + FILLS for name in item.rows)

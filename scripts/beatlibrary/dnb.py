"""Drum'n'Bass: the two-step of a fast bar, kick on one and on the "and" of three, snares on two
and four (steps 4 and 12) with ghost snares between them, busy hats and rides on top."""

import shared
from notation import bar, overlay

GENRE = 5
NAME = "Drum'n'Bass"

DRUMS = {
    "cores": {
        0: [
            bar(K="X.........X.....", S="....X.......X..."),
            bar(K="X.........x.....", S="....X.......X...", RIM="..............o."),
            bar(K="X..........x....", S="....X.......X..."),
            bar(K="X.X.......X.....", S="....X.......X..."),
            bar(K="X.........XX....", S="....X.......X..."),
            bar(K="X.....x...x.....", S="....X.......X..."),
        ],
        1: [
            bar(K="X.........X.....", S="....X..g.g..X..g"),
            bar(K="X.X.......X.....", S="....X..g.g..X...", RIM="..g.......g....."),
            bar(K="X.........XX....", S="....X..g....X.g."),
            bar(K="X.....x...x.....", S="....X.gg..g.X..g"),
            bar(K="X..x......X..x..", S="....X..g.g..X..g"),
            bar(K="X.X.......X..x..", S="....X.g..g..X.g."),
            bar(K="X........XX.....", S="....X..g..g.X...", C="....o.......o..."),
        ],
    },
    "spice": [
        overlay(S="...........g...z"),
        overlay(K="......x........."),
        overlay(S="...d......d....."),
        overlay(RIM="..r.......r....."),
        overlay(S="..........-..-.z", K="..............x."),
    ],
    "turns": {
        0: [
            overlay(K="..............x."),
            overlay(S="...........g...g"),
            overlay(K="..........-x...."),
            overlay(S="..............g.", K=".............x.."),
        ],
        1: [
            overlay(S="......g..-g....."),
            overlay(K="..x.....-......."),
            overlay(S="..............zg"),
            overlay(K="......x...-x....", S="...........-...."),
            overlay(S="...z....z......."),
        ],
    },
    "fills": {
        0: [
            overlay(K="..........x.....", S="..............gm"),
            overlay(S="...............x"),
            overlay(K="..............x.", S="...........g...."),
        ],
        1: [
            overlay(S="........gogomoxX"),
            overlay(K="............-...", S="............rrRX"),
            overlay(K="..........x.x...", S="..........g.gzmX"),
        ],
    },
}

HATS = {
    "cores": {
        0: [
            bar(H="x.x.x.x.x.x.x.x."),
            bar(H="x.m.x.m.x.mmx.m."),
            bar(O="..O.......O.....", H="x...x...x...x..."),
            bar(H="x..mx.o.x..mx.o."),
            bar(H="..x...x...x...x."),
            bar(H="X...x.o.X...x.o."),
        ],
        1: [
            bar(H="xgmgxgmgxgmgxgmg"),
            bar(H="xmx.xmxmxmx.xmxm"),
            bar(H="x.mgx.mgx.mgx.mg"),
            bar(H="xgmrxgmgxgmrxgmg"),
            bar(H="Xg.gxgXgXg.gxgXg"),
            bar(O="......O.......O.", H="xgmgxg.gxgmgxg.g"),
        ],
    },
    "spice": [
        overlay(H="...r.......r...."),
        overlay(H=".......R.......r"),
        overlay(H="...........R...."),
    ],
    "turns": {
        0: [
            overlay(H="..............r."),
            overlay(H="............-..."),
            overlay(H="...............R"),
        ],
        1: [
            overlay(H="...R............"),
            overlay(H="......rr........"),
            overlay(H="........-..R...."),
            overlay(H=".r.....r........"),
        ],
    },
    "fills": {
        0: [
            overlay(H="............xmxm"),
            overlay(H="............rxrx"),
        ],
        1: shared.HAT_ROLL_FILLS,
    },
}

TOMS = {
    "cores": {
        0: [
            bar(LT="..........o....."),
            bar(MT="..............o."),
            bar(HT="......o.........", LT="...............o"),
            bar(LT="..o............."),
            bar(MT=".......o........"),
        ],
        1: [
            bar(HT="......o..o......", LT="..............o."),
            bar(LT="..o.......o..o.."),
            bar(MT="...o...o........", LT="..........o....."),
            bar(HT="..o...o...o.....", LT="...............o"),
            bar(LT=".......o..o..o.."),
        ],
    },
    "spice": [
        overlay(HT="...........r...."),
        overlay(MT="...z............"),
        overlay(LT="..............R."),
    ],
    "turns": {
        0: shared.TOM_TURNS_LATE,
        1: [
            overlay(HT="............r...", MT=".............r..", LT="..............r."),
            overlay(LT=".....o.........."),
            overlay(MT="...x............"),
        ],
    },
    "fills": {
        0: [
            overlay(HT="............o...", LT="..............o."),
            overlay(MT="............m.m."),
        ],
        1: [
            overlay(HT="........xxxx....", MT="............xx..", LT="..............xX"),
            overlay(LT="........rrrrRRRR"),
        ],
    },
}

CYMBALS = {
    "cores": {
        0: [
            bar(RIDE="x.o.x.o.x.o.x.o."),
            bar(RIDE="x...x...x...x..."),
            bar(CAB="x.o.x.o.x.o.x.o."),
            bar(RIDE="..x...x...x...x."),
            bar(RIDE="x.......x.......", CAB="..o...o...o...o."),
        ],
        1: [
            bar(RIDE="xoxoxoxoxoxoxoxo"),
            bar(RIDE="x.o.x.o.x.o.x.o.", CAB="xgogxgogxgogxgog"),
            bar(RIDE="Xo.oXomoXo.oXomo"),
            bar(CAB="xgmgxgmgxgmgxgmg", RIDE="x...x...x...x..."),
            bar(RIDE="x.xox.xox.xox.xo"),
        ],
    },
    "spice": [
        overlay(RIDE="...r.......r...."),
        overlay(CAB=".......R.......R"),
        overlay(RIDE="..........R....."),
    ],
    "turns": shared.RIDE_TURNS,
    "fills": shared.RIDE_FILLS,
}

GROUPS = {0: DRUMS, 1: HATS, 2: TOMS, 3: CYMBALS}

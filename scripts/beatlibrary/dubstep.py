"""Dubstep: half time, the snare lands on beat three (step 8) of every bar, the kick stays sparse
and syncopated around it, hats and rides keep the fast pulse underneath."""

import shared
from notation import bar, overlay

GENRE = 4
NAME = "Dubstep"

DRUMS = {
    "cores": {
        0: [
            bar(K="X...............", S="........X......."),
            bar(K="X.........X.....", S="........X......."),
            bar(K="X.....x.........", S="........X.......", C="........x......."),
            bar(K="X..........x....", S="........X......."),
            bar(K="X...........x...", S="........X.......", RIM="..............o."),
            bar(K="X.x.............", S="........X......."),
        ],
        1: [
            bar(K="X.........X..x..", S="........X......g", RIM="...g.......g...."),
            bar(K="X..x......X.....", S="........X..g...."),
            bar(K="X.x.......x.....", S="......g.X.....g."),
            bar(K="X.....x...x.....", S="........X.......", C="........X......."),
            bar(K="XX........X.....", S="....g...X...g..."),
            bar(K="X......x..x.....", S="........X...g.g.", RIM="..o.......o....."),
        ],
    },
    "spice": [
        overlay(S="...............r"),
        overlay(K="..............X."),
        overlay(RIM="..d.......d....."),
        overlay(S=".....g.....d...."),
    ],
    "turns": {
        0: [
            overlay(K="..........x....."),
            overlay(K="..............x."),
            overlay(S="..............g."),
            overlay(S="...........g...."),
        ],
        1: [
            overlay(K="...x............"),
            overlay(S="...........rr..."),
            overlay(K="......x.......x."),
            overlay(S="..g..........g..", RIM="......o........."),
        ],
    },
    "fills": {
        0: [
            overlay(S="............x..."),
            overlay(K="..........x.x..."),
            overlay(S="..............mx"),
        ],
        1: [
            overlay(S="............rrRX"),
            overlay(K="..........x.x...", S="..........g.gomX"),
            overlay(S="........X.g.gomX"),
        ],
    },
}

HATS = {
    "cores": {
        0: [
            bar(H="x.o.x.o.x.o.x.o."),
            bar(H="x...x...x...x..."),
            bar(O="......O.......O.", H="x...x...x...x..."),
            bar(H="x..x..x.x..x..x."),
            bar(H="..x...x...x...x."),
            bar(H="x.......x.o.....", O="..............O."),
        ],
        1: [
            bar(H="xgogxgogxgogxgog"),
            bar(H="x.xrx.x.x.xrx.x."),
            bar(O="..............O.", H="xgogxgogxgogxg.g"),
            bar(H="x.oox.oox.oox.oo"),
            bar(H="xgmgxgmRxgmgxgmR"),
            bar(O="......O.........", H="xgogxg.gxgogxgog"),
        ],
    },
    "spice": [
        overlay(H="...r.......r...."),
        overlay(H=".......R........"),
        overlay(H="..............RR"),
    ],
    "turns": {
        0: [
            overlay(H="..............-.", O="..............O."),
            overlay(H="...............r"),
            overlay(H="............-..."),
        ],
        1: [
            overlay(H="...R............"),
            overlay(H="......rr........"),
            overlay(H="..........R....R"),
        ],
    },
    "fills": {
        0: [
            overlay(H="............xxxx"),
            overlay(H="............x.rr"),
        ],
        1: [
            overlay(H="........rrrrRRRR"),
            overlay(H="............RRRR"),
        ],
    },
}

TOMS = {
    "cores": {
        0: [
            bar(LT="..........o....."),
            bar(LT="..............o."),
            bar(MT="...........o...."),
            bar(LT="......o........."),
            bar(HT="...............o"),
        ],
        1: [
            bar(LT="......o...o.....", MT="..............o."),
            bar(HT="...o......o.....", LT="...............o"),
            bar(LT="..o.......o...o."),
            bar(MT="......o.....o...", LT="..............o."),
            bar(HT="..o...o.........", LT="..........o....."),
        ],
    },
    "spice": [
        overlay(LT="...r............"),
        overlay(HT="...........l...."),
        overlay(MT="..............R."),
    ],
    "turns": {
        0: shared.TOM_TURNS_LATE,
        1: shared.TOM_TURNS_BROKEN,
    },
    "fills": {
        0: [
            overlay(HT="............o...", LT="..............o."),
            overlay(LT="............m.m."),
        ],
        1: [
            overlay(HT="........x.x.....", MT="............xx..", LT="..............RX"),
            overlay(LT="........rrrrRRRR"),
        ],
    },
}

CYMBALS = {
    "cores": {
        0: [
            bar(RIDE="x...x...x...x..."),
            bar(RIDE="..x...x...x...x."),
            bar(CAB="x.o.x.o.x.o.x.o."),
            bar(RIDE="x.o.x.o.x.o.x.o."),
            bar(RIDE="x.......x.......", CAB="..o...o...o...o."),
        ],
        1: [
            bar(RIDE="xoxoxoxoxoxoxoxo"),
            bar(RIDE="x.o.x.o.x.o.x.o.", CAB="xgogxgogxgogxgog"),
            bar(RIDE="..X...X...X...X.", CAB="x.g.x.g.x.g.x.g."),
            bar(RIDE="Xo.oXo.oXo.oXo.o"),
            bar(CAB="xgmgxgmgxgmgxgmg", RIDE="x...x...x...x..."),
        ],
    },
    "spice": [
        overlay(RIDE="...r.......r...."),
        overlay(CAB=".......R........"),
        overlay(RIDE="..............RR"),
    ],
    "turns": shared.RIDE_TURNS,
    "fills": shared.RIDE_FILLS,
}

GROUPS = {0: DRUMS, 1: HATS, 2: TOMS, 3: CYMBALS}

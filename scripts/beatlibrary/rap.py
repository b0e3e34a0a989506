"""Rap: a hard snare-and-clap backbeat on two and four, booming syncopated kicks with doubles,
straight hats that break into rolls."""

import shared
from notation import bar, overlay

GENRE = 3
NAME = "Rap"

DRUMS = {
    "cores": {
        0: [
            bar(K="X.....X...X.....", S="....X.......X...", C="....x.......x..."),
            bar(K="X.......X..x....", S="....X.......X..."),
            bar(K="X..X......X.....", C="....X.......X...", S="....x.......x..."),
            bar(K="X.....x.X.......", S="....X.......X..."),
            bar(K="X......X...X....", S="....X.......X...", C="....o.......o..."),
            bar(K="X.X.......X.....", S="....X.......X..."),
        ],
        1: [
            bar(K="X.X...X...XX....", S="....X.......X...", C="....X.......X...", RIM="......g.......g."),
            bar(K="X..X..X.X..X....", S="....X..g....X..."),
            bar(K="X.....XX..X..x..", S="....X.......X.g.", C="....x.......x..."),
            bar(K="XX....X...X..X..", S="....X...g...X..g"),
            bar(K="X..X...X..X.X...", S="....X.......X...", C="....X.......X...", RIM="..g.......g....."),
            bar(K="X.....X.XX....x.", S="....X..g....X..."),
        ],
    },
    "spice": [
        overlay(S="...............z"),
        overlay(RIM="...r.......r...."),
        overlay(K=".......x........"),
        overlay(S="..........z.....", K="..............x."),
    ],
    "turns": {
        0: [
            overlay(K="..............X."),
            overlay(C="...............x"),
            overlay(S="..........g....."),
            overlay(K="........-...x..."),
        ],
        1: [
            overlay(S="..........zz...."),
            overlay(K="...x............"),
            overlay(C=".........x...x.."),
            overlay(RIM=".r....r.........", K="..........-..X.."),
            overlay(S="......z........z"),
        ],
    },
    "fills": {
        0: [
            overlay(S="..............xx"),
            overlay(K="..........x..x.."),
            overlay(C="..............xX"),
        ],
        1: [
            overlay(S="............rRrR"),
            overlay(S="........z.z.zzRX"),
            overlay(K="..........x.x...", C="..............rX"),
        ],
    },
}

HATS = {
    "cores": {
        0: [
            bar(H="x.o.x.o.x.o.x.o."),
            bar(H="x.m.x.mmx.m.x.mm"),
            bar(H="X.o.x.o.X.o.x.oo"),
            bar(H="x.m.x.m.x.m.x...", O="..............O."),
            bar(H="x...x...x...x..."),
            bar(H="X.m.x.m.X.m.x.mr"),
        ],
        1: [
            bar(H="xmomxmomxmomxmom"),
            bar(H="x.mmx.mmx.mmx.mm"),
            bar(H="xgmgXgmgxgmgXgmg"),
            bar(H="x.x.x.rxx.x.x.r."),
            bar(H="xmxmxmxmxmxmx...", O="..............O."),
            bar(H="x.x.xxx.x.x.xxx."),
        ],
    },
    "spice": [
        overlay(H=".......R.......r"),
        overlay(H="...........rR..."),
        overlay(H="..............RR"),
    ],
    "turns": {
        0: [
            overlay(H="..............R."),
            overlay(H="............rr.."),
            overlay(H="..............-.", O="..............O."),
            overlay(H="...............r"),
        ],
        1: [
            overlay(H="...R......R....."),
            overlay(H="......rr........"),
            overlay(H="........RRRR...."),
            overlay(H=".....R.....R...."),
        ],
    },
    "fills": {
        0: [
            overlay(H="............rrrr"),
            overlay(H="............xRxR"),
        ],
        1: shared.HAT_ROLL_FILLS,
    },
}

TOMS = {
    "cores": {
        0: [
            bar(LT="..........o....."),
            bar(LT="..............o."),
            bar(MT="......o.........", LT="...............o"),
            bar(HT="...........o...."),
            bar(LT=".......o........"),
        ],
        1: [
            bar(LT="......o...o.....", HT="..............o."),
            bar(MT="...o......o.....", LT="...............o"),
            bar(LT="..o...o.......o."),
            bar(HT="..........o.o...", LT="...............o"),
            bar(MT=".......o.......o", LT="..........o....."),
        ],
    },
    "spice": [
        overlay(HT="...r............"),
        overlay(LT="..........R....."),
        overlay(MT="..............z."),
    ],
    "turns": {
        0: shared.TOM_TURNS_LATE,
        1: shared.TOM_TURNS_BROKEN,
    },
    "fills": {
        0: [
            overlay(HT="............o...", LT="..............o."),
            overlay(MT="............m.m."),
        ],
        1: [
            overlay(HT="........rr......", MT="............rr..", LT="..............RX"),
            overlay(LT="............RRRR"),
        ],
    },
}

CYMBALS = {
    "cores": {
        0: [
            bar(CAB="x.o.x.o.x.o.x.o."),
            bar(CAB="..o...o...o...o."),
            bar(RIDE="x...x...x...x..."),
            bar(CAB="x...x...x...x..."),
            bar(CAB="o.o.o.o.o.o.o.o.", RIDE="x.......x......."),
        ],
        1: [
            bar(CAB="xgogxgogxgogxgog"),
            bar(CAB="x.oox.oox.oox.oo"),
            bar(RIDE="x.o.x.o.x.o.x.o.", CAB="..g...g...g...g."),
            bar(CAB="xoxox.xoxoxox.xo"),
            bar(CAB="x.x.xrx.x.x.xrx."),
        ],
    },
    "spice": [
        overlay(CAB="...r.......r...."),
        overlay(CAB="..............RR"),
        overlay(RIDE="......o........."),
    ],
    "turns": {
        0: shared.SHAKER_TURNS_LATE,
        1: [
            overlay(CAB=".....r.....r...."),
            overlay(CAB="........RR......"),
            overlay(RIDE="...o............"),
        ],
    },
    "fills": {
        0: [
            overlay(CAB="............xxxx"),
            overlay(CAB="............----"),
        ],
        1: [
            overlay(CAB="........rrrrRRRR"),
            overlay(CAB="............RRRR"),
        ],
    },
}

GROUPS = {0: DRUMS, 1: HATS, 2: TOMS, 3: CYMBALS}

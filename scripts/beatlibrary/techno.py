"""Techno: a straight, relentless four-to-the-floor kick with rumbling ghost kicks, driving
sixteenth hats on the grid, off-beat open hats and rides, sparse claps and stabbing rims."""

from notation import bar, overlay

GENRE = 2
NAME = "Techno"

DRUMS = {
    "cores": {
        0: [
            bar(K="X...X...X...X...", C="....x.......x..."),
            bar(K="X...X...X...X...", S="....m.......m..."),
            bar(K="X...X...X...X...", C="....x.......x...", RIM="..........o....."),
            bar(K="X...X...X...X...", RIM="......o.......o.", C="............x..."),
            bar(K="X...X...X...X...", C="....X.......X..."),
            bar(K="X.g.X...X.g.X...", C="....x.......x..."),
        ],
        1: [
            bar(K="X.g.X.g.X.g.X.g.", C="....X.......X..."),
            bar(K="X..gX..gX..gX..g", C="....X.......X...", RIM="..o...o...o...o."),
            bar(K="X...X...X...X...", C="....X.......X...", RIM="...o..o....o..o."),
            bar(K="Xg..Xg..Xg..Xg..", C="....X.......X...", RIM="......o..o....o."),
            bar(K="X...X..gX...X.g.", S="....x.......x...", RIM="..o..o..o..o..o."),
            bar(K="X..gX..gX..gX.gg", C="....X.......X...", S="..g.......g....."),
        ],
    },
    "spice": [
        overlay(K=".......g.......g"),
        overlay(RIM="...d...d...d...d"),
        overlay(C="...............o"),
        overlay(S="..........g..g.."),
    ],
    "turns": {
        0: [
            overlay(K="..............g."),
            overlay(C="...............o"),
            overlay(RIM="...........o...."),
            overlay(K=".........g......"),
            overlay(S="..............g."),
        ],
        1: [
            overlay(C=".......o........"),
            overlay(S="............gmox"),
            overlay(K="......g.........", RIM="..r..........r.."),
            overlay(C="..........o..o.."),
            overlay(S="...r.......r...."),
        ],
    },
    "fills": {
        0: [
            overlay(C="............x.o."),
            overlay(K="..............g.", S="...............m"),
            overlay(RIM="..........o.o.o."),
        ],
        1: [
            overlay(S="........ggoommxX"),
            overlay(C="............rrRX"),
            overlay(K="............-...", S="........g.o.m.xX"),
            overlay(S="....g.g.o.o.mmxX"),
        ],
    },
}

HATS = {
    "cores": {
        0: [
            bar(O="..O...O...O...O.", H="g.......g......."),
            bar(O="..O...O...O...O.", H="o...o...o...o..."),
            bar(H="o.X.o.X.o.X.o.X."),
            bar(O="..x...x...x...x.", H="....g.......g..."),
            bar(O="......O.......O.", H="x...x...x...x..."),
            bar(O="..O...O...O...O.", H="m.......m..g...."),
        ],
        1: [
            bar(H="xgmgxgmgxgmgxgmg"),
            bar(O="..O...O...O...O.", H="xg.gxg.gxg.gxg.g"),
            bar(H="x.Xmx.Xmx.Xmx.Xm"),
            bar(O="..O.......O.....", H="xm.mxmxmxm.mxmxm"),
            bar(H="XgmgXgmgXgmgXg.."),
            bar(O="......O.......O.", H="xgmgxg.gxgmgxg.g"),
        ],
    },
    "spice": [
        overlay(H=".......r.......r"),
        overlay(H="...............R"),
        overlay(O="..-...........-.", H="..x...........x."),
    ],
    "turns": {
        0: [
            overlay(O="..............-.", H="..............x."),
            overlay(H="............-..."),
            overlay(H="...............r"),
            overlay(H="........X......."),
        ],
        1: [
            overlay(H="...r.......r...."),
            overlay(H="........rrrr...."),
            overlay(O="..-...........-.", H="..x...........x."),
            overlay(H=".....R.........."),
        ],
    },
    "fills": {
        0: [
            overlay(O="..............-.", H="............xmxm"),
            overlay(H="............X.X."),
        ],
        1: [
            overlay(O="..........-...-.", H="........rrrrRRRR"),
            overlay(O="..............-.", H="............RRRR"),
        ],
    },
}

TOMS = {
    "cores": {
        0: [
            bar(LT="......o.......o."),
            bar(MT="...o.......o...."),
            bar(LT="..........o.....", HT="...............o"),
            bar(HT="......o...o....."),
            bar(LT="..o.......o....."),
        ],
        1: [
            bar(LT="..o..o..o..o..o."),
            bar(HT="...o..o....o..o.", LT="o.......o......."),
            bar(LT="......o..o....o.", MT="...o......o....."),
            bar(MT="..o...o...o...o.", HT=".......o.......o"),
            bar(LT="...m..m...m..m..", HT=".o.......o......"),
        ],
    },
    "spice": [
        overlay(LT="...........l...."),
        overlay(MT="......r........."),
        overlay(HT="..............R."),
    ],
    "turns": {
        0: [
            overlay(LT="..............o."),
            overlay(MT="..........o....."),
            overlay(HT="............o..."),
        ],
        1: [
            overlay(HT="...r............"),
            overlay(LT=".....o.....o...."),
            overlay(MT="............x...", LT="..............x."),
        ],
    },
    "fills": {
        0: [
            overlay(LT="............o.o."),
            overlay(MT="............m...", LT="..............m."),
        ],
        1: [
            overlay(HT="........x.x.....", MT="............x.x.", LT="..............XX"),
            overlay(LT="........rrrrRRRR"),
        ],
    },
}

CYMBALS = {
    "cores": {
        0: [
            bar(RIDE="..x...x...x...x."),
            bar(RIDE="x.o.x.o.x.o.x.o."),
            bar(CAB="..o...o...o...o."),
            bar(RIDE="o...o...o...o..."),
            bar(RIDE="..o...o...o...o.", CAB="x.......x......."),
        ],
        1: [
            bar(RIDE="XomoXomoXomoXomo"),
            bar(RIDE="o.X.o.X.o.X.o.X.", CAB="xgogxgogxgogxgog"),
            bar(RIDE="x.x.x.x.x.x.x.x.", CAB="..g...g...g...g."),
            bar(RIDE="..X...X...X...X.", CAB="xgmgxgmgxgmgxgmg"),
            bar(RIDE="x.xmx.xmx.xmx.xm"),
        ],
    },
    "spice": [
        overlay(RIDE=".......r.......r"),
        overlay(CAB="...r.......r...."),
        overlay(RIDE="...........R...."),
    ],
    "turns": {
        0: [
            overlay(RIDE="..............X."),
            overlay(CAB="..............x."),
            overlay(RIDE="............-..."),
        ],
        1: [
            overlay(RIDE="...r......r....."),
            overlay(CAB=".....r.....r...."),
            overlay(RIDE="........RRRR...."),
        ],
    },
    "fills": {
        0: [
            overlay(RIDE="............xxxx"),
            overlay(CAB="............xxxx"),
        ],
        1: [
            overlay(RIDE="........rrrrRRRR"),
            overlay(CAB="........RRRRRRRR", RIDE="............----"),
        ],
    },
}

GROUPS = {0: DRUMS, 1: HATS, 2: TOMS, 3: CYMBALS}

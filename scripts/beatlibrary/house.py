"""House: four kicks to the bar, claps on two and four, open hats on the off-beats, swung
sixteenths in the closed hats and shakers."""

from notation import bar, overlay

GENRE = 1
NAME = "House"

DRUMS = {
    "cores": {
        0: [
            bar(K="X...X...X...X...", C="....x.......x..."),
            bar(K="X...x...X...x...", C="....X.......X...", S="....g.......g..."),
            bar(K="X...X...X...X...", C="....x.......x...", RIM="..........o....."),
            bar(K="X...X...X...X...", S="....m.......m...", C="....x.......x..."),
            bar(K="X...X...X...X...", C="....X.......X...", RIM="...o.......o...."),
            bar(K="X...x...X...x...", C="....x.......x...", RIM="......o........o"),
        ],
        1: [
            bar(K="X...X...X...X..g", C="....X.......X...", RIM="..o..o....o..o.."),
            bar(K="X...X..gX...X...", C="....X.......X..g", S="....m.......m...", RIM="...o..o....o..o."),
            bar(K="X...X...X...X...", C="....X..g....X...", S="..........g....g", RIM="..g...o...g...o."),
            bar(K="X...X...X.g.X...", C="....X.......X.o.", RIM=".o.o...o.o...o.."),
            bar(K="X...X...X...X...", C="....X...g...X...", RIM="..x...x...x...x."),
            bar(K="X...X...X...X.g.", C="....X.......X...", S="...g...g...g...g", RIM="......o.......o."),
        ],
    },
    "spice": [
        overlay(K=".......g.......g"),
        overlay(C=".......o......o."),
        overlay(RIM="...d..d....d..d."),
        overlay(S="..........d..d.."),
    ],
    "turns": {
        0: [
            overlay(K="..............o."),
            overlay(C="...............o"),
            overlay(C="..........o....."),
            overlay(RIM="...........o..o."),
            overlay(S="..............gm"),
        ],
        1: [
            overlay(K="..g...........g."),
            overlay(S="............gomx"),
            overlay(C=".......o......o."),
            overlay(S="..........r...r."),
            overlay(RIM=".r.....r........"),
            overlay(K=".......o.......o", C="...............o"),
        ],
    },
    "fills": {
        0: [
            overlay(K="..............o.", C="..........o....o"),
            overlay(S="..............mx"),
            overlay(C="............x.ox"),
        ],
        1: [
            overlay(S="........qgoomxxX"),
            overlay(S="............rrRX"),
            overlay(C="........o.o.mxXX"),
            overlay(K="............-...", S="........g.o.mmxX"),
        ],
    },
}

HATS = {
    "cores": {
        0: [
            bar(O="..O...O...O...O.", H="g.......g......."),
            bar(O="..O...O...O...O.", H="o...o...o...o..."),
            bar(O="..x...x...x...x.", H="....o.......o..."),
            bar(O="..O...O...O...O.", H="...s.......s...."),
            bar(O="..x...x...x...x.", H="g...g...g...g..."),
            bar(O="......O.......O.", H="o...o..so...o..s"),
        ],
        1: [
            bar(O="..O...O...O...O.", H="xs.sxs.sxs.sxs.s"),
            bar(O="..O...O...O...O.", H="m..Sm..Sm..Sm..S"),
            bar(O="..x.......x.....", H="x..sx.gsx..sx.gs"),
            bar(O="......O.......O.", H="xSxSxS.SxSxSxS.S"),
            bar(O="..O.......O.....", H="x..sx.SsxS.sx.Ss"),
            bar(O="..O...O...O...O.", H="X..sX...X..sX..."),
        ],
    },
    "spice": [
        overlay(H="...r.......r...."),
        overlay(H=".......S.......S"),
        overlay(O=".............O-.", H=".............-x."),
        overlay(H="...............R"),
    ],
    "turns": {
        0: [
            overlay(O="..............-.", H="..............x."),
            overlay(H="...............r"),
            overlay(H="............-..."),
            overlay(O="..........-.....", H="..........o....."),
        ],
        1: [
            overlay(H=".......r.......r"),
            overlay(O="..-.............", H="..x............."),
            overlay(H="...R............"),
            overlay(O=".............O-.", H="...........r.-x."),
        ],
    },
    "fills": {
        0: [
            overlay(O="..............-.", H="............xmxm"),
            overlay(H="............s.sx"),
        ],
        1: [
            overlay(O="..............-.", H="............rRrR"),
            overlay(O="..........-...-.", H="........rrrrRRRR"),
            overlay(H="........S.S.SSSS"),
        ],
    },
}

TOMS = {
    "cores": {
        0: [
            bar(LT="..........o....."),
            bar(HT="......o.......o."),
            bar(MT="...o......o....."),
            bar(LT=".......o........", HT="...............o"),
            bar(LT="..............o."),
        ],
        1: [
            bar(HT="..o..o....o..o..", LT="........o......."),
            bar(MT="...o...o...o...o"),
            bar(HT="..x.....o.x.....", MT="......o.......o."),
            bar(LT="...o..o...o..o.."),
            bar(HT="..o...o...o...o.", MT=".......o........", LT="...............o"),
        ],
    },
    "spice": [
        overlay(HT="...........r...."),
        overlay(MT=".....l.........l"),
        overlay(LT="..............R."),
    ],
    "turns": {
        0: [
            overlay(LT="..............o."),
            overlay(MT="............o..."),
            overlay(HT="..........o.o..."),
        ],
        1: [
            overlay(HT="............x...", MT=".............x..", LT="..............x."),
            overlay(MT="...r............"),
            overlay(HT=".....o.o........"),
        ],
    },
    "fills": {
        0: [
            overlay(MT="............o.o.", LT="..............o."),
            overlay(HT="............m...", LT="..............m."),
        ],
        1: [
            overlay(HT="........XmX.....", MT="...........xm...", LT="..............xX"),
            overlay(HT="............rr..", MT="..............r.", LT="...............X"),
        ],
    },
}

CYMBALS = {
    "cores": {
        0: [
            bar(RIDE="..x...x...x...x."),
            bar(CAB="x.o.x.o.x.o.x.o."),
            bar(RIDE="x...x...x...x..."),
            bar(CAB="..o...o...o...o."),
            bar(RIDE="..o...o...o...o.", CAB="o.......o......."),
        ],
        1: [
            bar(CAB="xgogxgogxgogxgog", RIDE="..x...x...x...x."),
            bar(RIDE="x.o.x.o.x.o.x.o.", CAB="..g...g...g...g."),
            bar(CAB="xsosxsosxsosxsos"),
            bar(RIDE="o.X.o.X.o.X.o.X.", CAB="x.s.x.s.x.s.x.s."),
            bar(RIDE="..x...x...x...x.", CAB="xs.sxs.sxs.sxs.s"),
        ],
    },
    "spice": [
        overlay(CAB="...r.......r...."),
        overlay(RIDE=".......o.......o"),
        overlay(CAB="..............R."),
    ],
    "turns": {
        0: [
            overlay(CAB="..............x."),
            overlay(RIDE="..............x."),
            overlay(RIDE="............-..."),
        ],
        1: [
            overlay(CAB=".......r.......r"),
            overlay(RIDE=".....o.....o...."),
            overlay(CAB="..r.............", RIDE="...........o...."),
        ],
    },
    "fills": {
        0: [
            overlay(CAB="............xxxx"),
            overlay(RIDE="............x.x."),
        ],
        1: [
            overlay(CAB="........rrrrRRRR"),
            overlay(RIDE="........x.x.xxxx", CAB="............----"),
        ],
    },
}

GROUPS = {0: DRUMS, 1: HATS, 2: TOMS, 3: CYMBALS}

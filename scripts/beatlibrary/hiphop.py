"""Hip-Hop: a heavy backbeat on two and four, kicks that push around it, ghost snares, and
laid-back hats that sit a little behind the grid."""

import shared
from notation import bar, overlay

GENRE = 0
NAME = "Hip-Hop"

DRUMS = {
    "cores": {
        0: [
            bar(K="X.........X.....", S="....X.......X..."),
            bar(K="X......x..X.....", S="....X.......X..."),
            bar(K="X..x......X.....", S="....X.......X..."),
            bar(K="X.......x.x.....", S="....X.......X..."),
            bar(K="X.........X..x..", S="....X.......X...", C="....o.......o..."),
            bar(K="X.x.......x.....", S="....X.......X..."),
            bar(K="X......L..X.....", S="....X.......X...", RIM=".............o.."),
        ],
        1: [
            bar(K="X.x....x..X..x..", S="....X..g.g..X..g"),
            bar(K="X..x...x.xX.....", S="....X.g.....X.g."),
            bar(K="X.....xX..x.....", S="....X....g..X..g", RIM="..........g....."),
            bar(K="X..x..x...X..x..", S="....X..g....X.gg"),
            bar(K="X.x...x...X.x...", S="....X...g...X..g", C="....o.......o..."),
            bar(K="XX......x.X.....", S="....X..g..g.X...", RIM="...............g"),
            bar(K="X......xx.X..x..", S="....X.g..g..X..."),
        ],
    },
    "spice": [
        overlay(S="..........d....d"),
        overlay(K=".............L.."),
        overlay(RIM=".......g......g."),
        overlay(S="...z............"),
        overlay(K="..L.............", S=".........d......"),
    ],
    "turns": {
        0: [
            overlay(K="..............x."),
            overlay(K=".........x......"),
            overlay(S="...............g"),
            overlay(K="..........-..x.."),
            overlay(S="..........g.....", K="..............-."),
        ],
        1: [
            overlay(K="...x............"),
            overlay(S="......g..g......"),
            overlay(S=".......z........"),
            overlay(K="..L.......-.x..."),
            overlay(RIM="...g...g........"),
            overlay(S="..............zg"),
        ],
    },
    "fills": {
        0: [
            overlay(K="..........x..x.."),
            overlay(S="..............gm"),
            overlay(K="...............x", S="..........g....."),
        ],
        1: [
            overlay(K="........x.x.....", S="..........gg..zx"),
            overlay(S="..........g.gzmx"),
            overlay(K=".............x.x", S="...........ggo.."),
        ],
    },
}

HATS = {
    "cores": {
        0: [
            bar(H="x.l.x.l.x.l.x.l."),
            bar(H="x...x...x...x..."),
            bar(H="x.o.x.o.x.o.x..l"),
            bar(H="m.l.m.l.m.l.m...", O="..............O."),
            bar(H="x...x..lx...x..l"),
            bar(H="L.l.L...L.l.L.l."),
        ],
        1: [
            bar(H="x.lgx.lgx.lgx.lg"),
            bar(H="xdldxdldxdldxdld"),
            bar(H="x.l.x.lgx.l.x.lg"),
            bar(H="xgl.xgl.xgl.xgl."),
            bar(H="x.lrx.l.x.lrx.l."),
            bar(H="xdl.xdl.xdl.xd..", O="..............O."),
        ],
    },
    "spice": [
        overlay(H="...z.......z..z."),
        overlay(H=".d.....d.d.....r"),
        overlay(H="..........zz..zz"),
    ],
    "turns": {
        0: [
            overlay(H="..............-.", O="..............O."),
            overlay(H="...............l"),
            overlay(H="..........-....."),
            overlay(H="............L..."),
        ],
        1: [
            overlay(H="...z............"),
            overlay(H="......-.....z..."),
            overlay(H="..........rr...."),
            overlay(H="..-...........-.", O="..O...........O."),
        ],
    },
    "fills": {
        0: [
            overlay(H="............x.xl"),
            overlay(H="............-...", O="..........O....."),
        ],
        1: [
            overlay(H="............zrzr"),
            overlay(H="........x.xzx.rR"),
        ],
    },
}

TOMS = {
    "cores": {
        0: [
            bar(LT="..........o....."),
            bar(MT="..............o."),
            bar(HT="...........o....", LT="...............o"),
            bar(LT="......o........."),
            bar(MT=".......o........"),
        ],
        1: [
            bar(LT="..........o..o..", HT="......o........."),
            bar(MT="...o.......o....", LT="..............o."),
            bar(HT="..o.......o.....", LT=".......o........"),
            bar(LT="......o.o.....o."),
            bar(HT=".......o.......o", MT="..........o....."),
        ],
    },
    "spice": [
        overlay(LT="...l............"),
        overlay(HT="...........r...."),
        overlay(MT="..............z."),
    ],
    "turns": {
        0: shared.TOM_TURNS_LATE,
        1: [
            overlay(HT="............x...", MT="..............x.", LT="...............x"),
            overlay(LT=".....o.........."),
            overlay(MT="...r............"),
        ],
    },
    "fills": {
        0: [
            overlay(MT="............o...", LT="..............o."),
            overlay(HT="...........m....", LT="..............m."),
        ],
        1: [
            overlay(HT="........x.x.....", MT="............xx..", LT="..............xX"),
            overlay(LT="............rrRX"),
        ],
    },
}

CYMBALS = {
    "cores": {
        0: [
            bar(CAB="x.o.x.o.x.o.x.o."),
            bar(CAB="..o...o...o...o."),
            bar(CAB="x..lx..lx..lx..l"),
            bar(RIDE="x...x...x...x..."),
            bar(CAB="o.......o.......", RIDE="..o...o...o...o."),
        ],
        1: [
            bar(CAB="xdodxdodxdodxdod"),
            bar(CAB="x.lgx.lgx.lgx.lg"),
            bar(RIDE="x.o.x.o.x.o.x.o.", CAB="..g...g...g...g."),
            bar(CAB="xg.gxg.gxg.gxgl."),
            bar(RIDE="x...x...x...x...", CAB=".g.g.g.g.g.g.g.g"),
        ],
    },
    "spice": [
        overlay(CAB="...z.......z...."),
        overlay(CAB=".......d.......d"),
        overlay(RIDE="..........l....."),
    ],
    "turns": {
        0: shared.SHAKER_TURNS_LATE,
        1: [
            overlay(CAB="......z.......z."),
            overlay(CAB="...r............"),
            overlay(RIDE=".....l.........."),
        ],
    },
    "fills": {
        0: [
            overlay(CAB="............xoxo"),
            overlay(CAB="............----"),
        ],
        1: [
            overlay(CAB="........zzzzrrrr"),
            overlay(CAB="............RRRR"),
        ],
    },
}

GROUPS = {0: DRUMS, 1: HATS, 2: TOMS, 3: CYMBALS}

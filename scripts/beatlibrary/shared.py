"""Moves that several genres make the same way, kept once."""

from notation import overlay

# A single tom answer late in the bar.
TOM_TURNS_LATE = [
    overlay(LT="..............o."),
    overlay(MT="............o..."),
    overlay(HT="..........o....."),
]

# Broken tom accents of the half-time and boom-bap feels.
TOM_TURNS_BROKEN = [
    overlay(HT="............r...", LT="..............r."),
    overlay(MT=".....o.........."),
    overlay(LT="...x............"),
]

# Shaker under a rap beat: one more, one less, a ride touch.
SHAKER_TURNS_LATE = [
    overlay(CAB="..............x."),
    overlay(CAB="............-..."),
    overlay(RIDE="..............o."),
]

# Ride-led cymbals of the fast breakbeat genres.
RIDE_TURNS = {
    0: [
        overlay(RIDE="..............x."),
        overlay(RIDE="............-..."),
        overlay(CAB="..............x."),
    ],
    1: [
        overlay(RIDE=".....r.....r...."),
        overlay(CAB="...r.......r...."),
        overlay(RIDE="........RRRR...."),
    ],
}

RIDE_FILLS = {
    0: [
        overlay(RIDE="............xxxx"),
        overlay(CAB="............xxxx"),
    ],
    1: [
        overlay(RIDE="........rrrrRRRR"),
        overlay(CAB="............RRRR", RIDE="............----"),
    ],
}

# Hat rolls that build into the next phrase.
HAT_ROLL_FILLS = [
    overlay(H="........rrrrRRRR"),
    overlay(H="....RRRR....RRRR"),
]

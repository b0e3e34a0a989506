<CsoundSynthesizer>
<CsOptions>
{{CSOPTIONS}}
</CsOptions>
<CsInstruments>
; Korvanta drum engine, orchestra version 2.
;
; Signal flow per control period, in instrument order:
;   1        cuts the sounding note of a track (a choke or a new hit)
;   2..13    track voices: sample playback, envelopes, velocity and volume, into the track's bus
;   20       tempo, clock and the eight LFOs
;   30       twelve track buses (started by 221): drive, crush, filter, five-band EQ, pan, sends
;   40.xx    three send buses (started by 201..203): two effect slots, low and high cut, volumes
;   99       step effects over the whole mix (205..208, 215..219 set them, 209 stops them)
;   100      output
;   230      EQ analyser tap
; The voices stay cheap (about a table read and an envelope each); filters, EQ and drive cost once
; per track. Every always-on stage sleeps while its input and its tail are silent.
; The work done every period runs in the engine's own opcodes (trackvoice, engineclock, trackbus,
; sendbus), which the host adds to Csound before it compiles this document: the engine's dispatch
; of many small opcodes per period would otherwise cost more than the sound itself.
sr = 44100
ksmps = 32
nchnls = 2
0dbfs = 1

; Note instances made up front: the engine would otherwise allocate one on the audio thread the
; first time a busy pattern needs it.
prealloc 1, 24
prealloc 2, 6
prealloc 3, 6
prealloc 4, 6
prealloc 5, 6
prealloc 6, 6
prealloc 7, 6
prealloc 8, 6
prealloc 9, 6
prealloc 10, 6
prealloc 11, 6
prealloc 12, 6
prealloc 13, 6
prealloc 205, 4
prealloc 206, 4
prealloc 207, 4
prealloc 208, 4
prealloc 215, 4
prealloc 216, 4
prealloc 217, 4
prealloc 218, 4
prealloc 219, 4
prealloc 209, 2

; ---- Control channels ---------------------------------------------------------------------------
; Every channel the host writes is declared here, so that writing one never allocates.
gSTrackWords[] fillarray "volume", "delay", "pan", "pitch", "macroA", "macroB", "macroC", "decay", \
    "djfilter", "reso", "crush", "driveMode", "attack", "bellfreq", "bellgain", "bellq", \
    "lsfreq", "lsgain", "lsq", "pkfreq", "pkgain", "pkq", "hsfreq", "hsgain", "hsq", \
    "phfreq", "phgain", "phq"
gSBusWords[] fillarray "sendtype", "senda", "sendb", "sendtypeb", "sendab", "sendbb", "sendkeepb", \
    "sendlc", "sendhc", "sendvol", "sendvolb"
gSLfoWords[] fillarray "lfoShape", "lfoRate", "lfoDepth", "lfoTrack", "lfoTarget"

; Neutral values of the channels whose zero would not be neutral.
gSDefaultNames[] fillarray "decay", "bellfreq", "bellq", "lsfreq", "lsq", "pkfreq", "pkq", \
    "hsfreq", "hsq", "phfreq", "phq"
giDefaultValues[] fillarray 1, 1000, 2, 100, 0.71, 250, 2, 8000, 0.71, 3500, 2

iTrack = 1
while iTrack <= 12 do
    iWord = 0
    while iWord < lenarray(gSTrackWords) do
        chn_k sprintf("%s%d", gSTrackWords[iWord], iTrack), 3
        iWord += 1
    od
    iWord = 0
    while iWord < lenarray(gSDefaultNames) do
        chnset giDefaultValues[iWord], sprintf("%s%d", gSDefaultNames[iWord], iTrack)
        iWord += 1
    od
    iTrack += 1
od

; Bus defaults: Room, Reverb and Delay as the host parameters start.
giBusTypes[] fillarray 0, 1, 2
giBusA[] fillarray 0.6, 0.93, 0.75
giBusB[] fillarray 0.7, 10000, 0.5
iBus = 1
while iBus <= 3 do
    iWord = 0
    while iWord < lenarray(gSBusWords) do
        chn_k sprintf("%s%d", gSBusWords[iWord], iBus), 3
        iWord += 1
    od
    chnset giBusTypes[iBus - 1], sprintf("sendtype%d", iBus)
    chnset giBusA[iBus - 1], sprintf("senda%d", iBus)
    chnset giBusB[iBus - 1], sprintf("sendb%d", iBus)
    iBus += 1
od

iLfo = 1
while iLfo <= 8 do
    iWord = 0
    while iWord < lenarray(gSLfoWords) do
        chn_k sprintf("%s%d", gSLfoWords[iWord], iLfo), 3
        iWord += 1
    od
    chnset 4, sprintf("lfoRate%d", iLfo)
    chnset 1, sprintf("lfoTarget%d", iLfo)
    iLfo += 1
od

chn_k "eqtap", 3
chn_k "eqbypass", 3
chn_k "tempo", 3
chn_k "lfoLive", 3
chn_k "lfoBeat", 3
chn_k "lfoPatternBeats", 3
chnset 120, "tempo"
chn_a "eqtapout", 2

; ---- Shared state -------------------------------------------------------------------------------
; Audio of each track (index 1..12) before its bus, and of each send (1..3) before its effects.
gaTrackL[] init 13
gaTrackR[] init 13
gaSend1L init 0
gaSend1R init 0
gaSend2L init 0
gaSend2R init 0
gaSend3L init 0
gaSend3R init 0
gaMixL init 0
gaMixR init 0
gaTap init 0

gkTempo init 120
gkTick init 0
; 1 in the control periods where the LFOs move and the buses read their settings.
gkSlow init 1

; LFO targets, in the host's order.
#define LFO_PITCH #0#
#define LFO_FILTER #1#
#define LFO_RESO #2#
#define LFO_DECAY #3#
#define LFO_PAN #4#
#define LFO_DRIVE #5#
#define LFO_CRUSH #6#
#define LFO_SEND1 #7#
#define LFO_SEND2 #8#
#define LFO_SEND3 #9#
#define LFO_ATTACK #10#
#define LFO_TARGETS #11#
; Summed LFO offsets per track and target: index track * 11 + target.
giMod ftgen 0, 0, 256, -2, 0
; Per track: 1 while any LFO moves it.
giModAny ftgen 0, 0, 16, -2, 0

; Per-track values of the sounding hit that its locks override on the bus: index track * 8 + slot.
; -100 = not locked, the channel value holds.
#define HIT_FILTER #0#
#define HIT_RESO #1#
#define HIT_CRUSH #2#
#define HIT_PAN #3#
#define HIT_SEND1 #4#
#define HIT_SEND2 #5#
#define HIT_SEND3 #6#
#define HIT_ANY #7#
giHit ftgen 0, 0, 128, -2, 0
; Control period of each track's last voice output: the bus sleeps some time after it.
giLast ftgen 0, 0, 16, -7, -1000000, 16, -1000000
; Hits started per track: the bus reads its settings at once when this moves.
giHits ftgen 0, 0, 16, -2, 0
; Control period of each track's last stereo voice output.
giStereo ftgen 0, 0, 16, -7, -1000000, 16, -1000000

; Cut generation per instrument number: instrument 1 and each new note of the track raise it,
; sounding notes of the track fade out.
giCut ftgen 0, 0, 16, -2, 0

; Step effects, by kind 0..8 (Repeat, Tape stop, Pitch, Volume, Chopper, Bitrot, Mouth, Filter, Ring mod).
; Per kind: active, owner instance, run start (s), run length (s), settings 1..4, level gain.
giFxOn ftgen 0, 0, 16, -2, 0
giFxOwner ftgen 0, 0, 16, -2, 0
giFxStart ftgen 0, 0, 16, -2, 0
giFxRun ftgen 0, 0, 16, -2, 1
giFxSet ftgen 0, 0, 64, -2, 0
giFxLevel ftgen 0, 0, 16, -2, 1
giFxSerial ftgen 0, 0, 2, -2, 0
gkNow init 0

; Repeat capture buffers, four seconds per channel.
giRepeatL ftgen 0, 0, 262144, -2, 0
giRepeatR ftgen 0, 0, 262144, -2, 0

; Vowel formants A, E, I, O, U: three frequencies each.
giVowels ftgen 0, 0, 16, -2, 730, 1090, 2440, 530, 1840, 2480, 270, 2290, 3010, 570, 840, 2410, 300, 870, 2240

; ---- Helpers ------------------------------------------------------------------------------------
; A lock p-field (0 = not locked, else value + 2) or the given value. A macro, not an opcode of
; its own: every call of one would add 32 kB to each note instance and make one more on its start,
; and the engine would run it once per control period of every sounding note.
#define LOCKED(FIELD'VALUE) #($FIELD > 0 ? $FIELD - 2 : $VALUE)#

; ---- Instrument 1: cut the sounding note of the track instrument p4 ---------------------------
; For chokes and stops: a track's own new note cuts what the track is playing itself.
instr 1
    iInstr = p4
    if iInstr >= 2 && iInstr <= 13 then
        tablew tab_i(iInstr, giCut) + 1, iInstr, giCut
    endif
endin

; ---- Tracks: instrument t + 2 plays track t ----------------------------------------------------
; p4 velocity 0..1, p5 table, p6/p7 start and end frame (0 0 = whole sample), p8 reverse, p9 loop,
; p10 unused, p11..p25 lock values in lock order (0 = not locked, else value + 2):
; Pitch, Filter, Decay, Crush, Pan, Volume, Attack, Reso, Drive, Low, Mid, High, Send 1..3.
instr 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13
    iTrack = p1 - 1
    ; What the note works out at its start, in one native opcode (the same sums here would put
    ; hundreds of small opcodes into every note instance): the region of the host's table (or the
    ; score's) from p6/p7, the speed from the track's pitch (-1..1 is 50 % .. 200 %) or its lock in
    ; octaves, the gain from velocity and volume, decay and attack with their LFOs, and the length:
    ; the region at the played speed, or the loop length the sequencer gave. It also writes what the
    ; bus takes from this hit while it sounds (giHit) and counts the hit (giHits).
    iSilent, iAmp, iDur, iRise, iHold, iFall, iEndFade, iBent, iSpeed, iRatio, iFirst, iLoop, iStart, iEnd \
        tracknote p1, p3, p4, p5, p6, p7, p8, p9, p11, p12, p13, p14, p15, p16, p17, p18, p23, p24, p25, \
        giMod, giHit, giHits
    p3 = iDur
    ; trackvoice plays the sample at the played speed, which follows the pitch LFO, into the
    ; track's audio, times the note's envelope: a rise, a hold and a short fall at the end, or
    ; (decay below 1, iBent) a tail bent down exponentially before it. A newer hit or a choke
    ; fades it out in 3 ms and ends the note: as it starts, the note moves its track's count in
    ; giCut (cutting the notes sounding there) and then takes it as its own. One opcode per period
    ; for all of it. A silent note (iSilent: an empty table or no velocity) ends in its first
    ; period, with no init error, and still cuts.
    trackvoice gaTrackL, gaTrackR, gkTick, p1, iTrack, iSpeed, iRatio, p5, iFirst, iLoop, iStart, iEnd, \
        giCut, giMod, giModAny, giLast, giStereo, iBent, iAmp, iDur, iRise, iHold, iFall, iEndFade, iSilent
endin

; ---- 20: tempo, clock and LFOs -------------------------------------------------------------------
; The native engineclock opcode, every control period: the tempo from its channel (20..999 BPM),
; the period count gkTick, the time gkNow, and gkSlow, 1 in every fourth period; in those the LFOs
; move (their own smoothing hides the steps) at the beat position: the player's while it plays
; (lfoLive 1: lfoBeat, moved on at the tempo since it last changed), else a free-running clock at
; the tempo. The LFOs: value -1..1 times depth, added onto their track's target. Shapes: sine,
; triangle, saw, square, random (a new value each cycle); steps are rounded off in about 1 ms;
; settings are read every sixteenth control period.
instr 20
    gkTempo, gkTick, gkNow, gkSlow engineclock giMod, giModAny
endin

; ---- 30: track bus ------------------------------------------------------------------------------
; Drive (Tape: soft and warm, Tube: asymmetric, Fuzz: hard), bit crush (sample-and-hold and
; rounding), the DJ filter (low-pass below 0, high-pass above) with resonance, the five-band EQ,
; pan and the three sends, with the settings of the track's channels overridden by the sounding
; hit's locks and the LFOs. p4 = the first track, p5 = how many tracks from it, one bus each, in
; track order (one instance for all twelve spares the engine an instance a track each period). The
; native trackbus opcode does it all: it reads the settings every fourth control period, at once on
; a new hit and on waking, glides values that would step over about 3 ms, and sleeps while the
; track has been silent for half a second.
instr 30
    trackbus gaMixL, gaMixR, gaSend1L, gaSend1R, gaSend2L, gaSend2R, gaSend3L, gaSend3R, gaTap, \
        gaTrackL, gaTrackR, gkTick, gkSlow, p4, giLast, giStereo, giHits, giHit, giMod, giModAny, p5
endin

; ---- Send effects -------------------------------------------------------------------------------
; One effect slot, wet only. Types and their two values as the host maps them:
;  0 Room (size, damping)       1 Reverb (feedback, cutoff)   2 Delay (feedback, quarter notes)
;  3 Grit (amount, cutoff)      4 Tape echo (feedback, q.n.)  5 Gated (feedback, gate seconds)
;  6 Lo-fi (amount, cutoff)     7 Resonator (Hz, feedback)    8 Chorus (rate Hz, depth)
;  9 Flanger (rate Hz, feedback) 10 Reverse (feedback, q.n.)  11 Wider (amount, cutoff)
; 12 Ensemble (depth, cutoff)   13 Plate (feedback, cutoff)   14 Ducked reverb (feedback, beats)
; 15 Ring mod (Hz, mix)
; A slot whose effect changes fades out over 10 ms, restarts its effect from rest and fades in
; again; the type it starts with is at rest from the start. Every type's memory is taken as the bus
; starts, so a change of type never allocates on the audio thread.

; ---- 40: send bus -------------------------------------------------------------------------------
; Slot A; slot B after it ("Off" = 0 passes A; with keep set A is heard beside B, else B replaces
; it); low and high cut (Hz, 0 = off); volumes in dB. p4 = bus 1..3. Sleeps when in- and output
; have been silent for a second. The native sendbus opcode runs it all: it takes the bus's input
; from its send pair (and clears it), reads the settings every fourth control period and on
; waking, and adds the bus into the mix; kOut is the level of what it added.
instr 40
    kOut sendbus gaSend1L, gaSend1R, gaSend2L, gaSend2R, gaSend3L, gaSend3R, gaMixL, gaMixR, gkSlow, gkTempo, p4
endin

; ---- Step effects: p4 run (steps left), p5 continued, p6 preset, p7..p10 settings, p11 level (dB),
; p12 lead (s). The event arrives ahead of its step by the lead; from its step on it owns the
; effect's state until a later event of the same effect takes it over.
instr 205, 206, 207, 208, 215, 216, 217, 218, 219
    iLead = p12 > 0 ? p12 : 0
    iStep = p3
    p3 = iLead + iStep + 0.01
    ; The rest runs in the native stepeffect opcode (the same steps here would put some forty small
    ; opcodes into every preallocated instance): the event takes the next serial (giFxSerial) at its
    ; start; once the note is iLead old it starts the effect (p1) in the effect tables (a continued
    ; step keeps a running effect), takes it over and writes its settings and level; in its last
    ; period it switches the effect off unless a later event has taken it over.
    stepeffect p1, iLead, iStep, p4, p5, p7, p8, p9, p10, p11, kr, timeinsts:k(), lastcycle(), \
        giFxOn, giFxOwner, giFxStart, giFxRun, giFxSet, giFxLevel, giFxSerial, gkNow
endin

; ---- 209: stop every step effect ----------------------------------------------------------------
instr 209
    iInstr[] fillarray 205, 206, 207, 208, 215, 216, 217, 218, 219
    iIndex = 0
    while iIndex < lenarray(iInstr) do
        turnoff2_i iInstr[iIndex], 0, 0
        tablew 0, iIndex, giFxOn
        tablew -1, iIndex, giFxOwner
        iIndex += 1
    od
endin

; ---- 99: step-effect stage over the whole mix ---------------------------------------------------
; Each effect fades in and out over a few milliseconds; the level (dB) applies to its output.
; The helpers are macros: a user opcode costs a call with copies of its audio in and out every
; control period, nine times over while the stage is awake.
; FX_WET: the effect KIND's wet amount kWet and its audio ramp aWet.
#define FX_WET(KIND) #
    kFxIsOn table $KIND, giFxOn
    kWet portk kFxIsOn, 0.004
    aWet interp kWet
#

; FX_PROGRESS: kProgress, 0..1 through the effect KIND's run.
#define FX_PROGRESS(KIND) #
    kProgress = limit((gkNow - table:k($KIND, giFxStart)) / max(table:k($KIND, giFxRun), 0.001), 0, 1)
#

; STEP_SECONDS: a division value STEPS to seconds in OUT; the settings count sixteenth-note steps.
#define STEP_SECONDS(OUT'STEPS) #
    $OUT = limit($STEPS, 0.05, 16) * 15 / gkTempo
#

instr 99
    ; Asleep a while after the last effect ends (native stepfxawake): the mix passes untouched.
    kAwake stepfxawake giFxOn
    if kAwake < 0.0001 kgoto done
    aL = gaMixL
    aR = gaMixR
    ; Sample index within the control period.
    aRamp lphasor 1, 0, ksmps, 1

    ; Repeat: capture a slice at the start of the run, then loop it (optionally reversed), with
    ; pitch bending towards its target and gain towards the end gain over the run.
    $FX_WET(0)
    if kWet > 0.0001 then
        kDivision table 0, giFxSet
        $STEP_SECONDS(kSlice'kDivision)
        kReverse table 1, giFxSet
        kBend table 2, giFxSet
        kEndGain table 3, giFxSet
        $FX_PROGRESS(0)
        kStart table 0, giFxStart
        kElapsed = gkNow - kStart
        kFrames = limit(kSlice * sr, 64, ftlen(giRepeatL) - 1)
        kLastStart init -1
        kWrite init 0
        kRead init 0
        if kStart != kLastStart then
            kLastStart = kStart
            kWrite = 0
            kRead = 0
        endif
        if kWrite < kFrames then
            aIndex = aRamp + kWrite
            tablew aL, aIndex, giRepeatL
            tablew aR, aIndex, giRepeatR
            kWrite += ksmps
            aRepL = aL
            aRepR = aR
        else
            kSpeed = 2 ^ (kBend * kProgress / 12)
            aPos = aRamp * kSpeed + kRead
            kRead = frac((kRead + kSpeed * ksmps) / kFrames) * kFrames
            aPos = aPos - floor(aPos / kFrames) * kFrames
            aPos = kReverse > 0.5 ? kFrames - 1 - aPos : aPos
            aEdge = limit(min(aPos, kFrames - 1 - aPos) / 88, 0, 1)
            aRepL tablei aPos, giRepeatL
            aRepR tablei aPos, giRepeatR
            kGain = 1 + (kEndGain - 1) * kProgress
            aRepL = aRepL * aEdge * kGain
            aRepR = aRepR * aEdge * kGain
        endif
        kLevel table 0, giFxLevel
        aL = aL + (aRepL * kLevel - aL) * aWet
        aR = aR + (aRepR * kLevel - aR) * aWet
    endif

    ; Tape stop (or start): the read speed ramps along the curve; a growing delay slows the sound.
    $FX_WET(1)
    if kWet > 0.0001 then
        kDivision table 4, giFxSet
        $STEP_SECONDS(kLength'kDivision)
        kCurve table 5, giFxSet
        kStartMode table 6, giFxSet
        kElapsed = gkNow - table:k(1, giFxStart)
        kX limit kElapsed / kLength, 0, 1
        kShaped = kX ^ (1 + kCurve * 3)
        kSpeed = kStartMode > 0.5 ? kShaped : 1 - kShaped
        kLastStart init -1
        kDelay init 0
        if table:k(1, giFxStart) != kLastStart then
            kLastStart = table:k(1, giFxStart)
            kDelay = kStartMode > 0.5 ? 0.02 : 0
        endif
        kDelay = limit(kDelay + (1 - kSpeed) * ksmps / sr, 0, 7.9)
        aDelay interp kDelay
        aTapeL vdelay3 aL, aDelay * 1000, 8000
        aTapeR vdelay3 aR, aDelay * 1000, 8000
        aFade interp sqrt(limit(kSpeed, 0, 1))
        kLevel table 1, giFxLevel
        aL = aL + (aTapeL * aFade * kLevel - aL) * aWet
        aR = aR + (aTapeR * aFade * kLevel - aR) * aWet
    endif

    ; Pitch: two crossfaded delay heads shift from the start to the end interval over the run.
    $FX_WET(2)
    if kWet > 0.0001 then
        $FX_PROGRESS(2)
        kShift = table:k(8, giFxSet) + (table:k(9, giFxSet) - table:k(8, giFxSet)) * kProgress
        kMix limit table:k(10, giFxSet), 0, 1
        kRatio = 2 ^ (kShift / 12)
        iWindow = 0.05
        aPhase phasor (1 - kRatio) / iWindow
        aPhase2 = frac(aPhase + 0.5)
        aBufL delayr 0.2
        aS1L deltapi aPhase * iWindow + 0.001
        aS2L deltapi aPhase2 * iWindow + 0.001
        delayw aL
        aBufR delayr 0.2
        aS1R deltapi aPhase * iWindow + 0.001
        aS2R deltapi aPhase2 * iWindow + 0.001
        delayw aR
        aW1 = sin(aPhase * $M_PI)
        aW2 = sin(aPhase2 * $M_PI)
        aShL = aS1L * aW1 + aS2L * aW2
        aShR = aS1R * aW1 + aS2R * aW2
        kLevel table 2, giFxLevel
        aL = aL + ((aShL * kMix + aL * (1 - kMix)) * kLevel - aL) * aWet
        aR = aR + ((aShR * kMix + aR * (1 - kMix)) * kLevel - aR) * aWet
    endif

    ; Volume: a fade from one level to another reached at the point, or a cut at the point.
    $FX_WET(3)
    if kWet > 0.0001 then
        $FX_PROGRESS(3)
        kFrom table 13, giFxSet
        kTo table 14, giFxSet
        kPoint limit table:k(15, giFxSet), 0.001, 1
        if table:k(12, giFxSet) > 0.5 then
            kGain = kProgress < kPoint ? kFrom : kTo
        else
            kGain = kFrom + (kTo - kFrom) * limit(kProgress / kPoint, 0, 1)
        endif
        kGain portk kGain * table:k(3, giFxLevel), 0.003
        aGain interp kGain
        aL = aL + (aL * aGain - aL) * aWet
        aR = aR + (aR * aGain - aR) * aWet
    endif

    ; Chopper: a gate at the division with its duty, depth and alternating pan.
    $FX_WET(4)
    if kWet > 0.0001 then
        kDivision table 16, giFxSet
        $STEP_SECONDS(kPeriod'kDivision)
        kDuty limit table:k(17, giFxSet), 0.1, 0.9
        kDepth limit table:k(18, giFxSet), 0, 1
        kSwing limit table:k(19, giFxSet), 0, 1
        kElapsed = gkNow - table:k(4, giFxStart)
        kCycles = kElapsed / kPeriod
        kOpen = frac(kCycles) < kDuty ? 1 : 0
        kOdd = frac(floor(kCycles) * 0.5) > 0.25 ? 1 : 0
        kGate portk kOpen, 0.0015
        kSide portk kOdd * 2 - 1, 0.0015
        kGain = 1 - kDepth * (1 - kGate)
        kLevel table 4, giFxLevel
        aGainL interp kGain * (1 - kSwing * max(kSide, 0)) * kLevel
        aGainR interp kGain * (1 - kSwing * max(-kSide, 0)) * kLevel
        aL = aL + (aL * aGainL - aL) * aWet
        aR = aR + (aR * aGainR - aR) * aWet
    endif

    ; Bitrot: bit depth moves from its start to its end over the run; rate holds samples.
    $FX_WET(5)
    if kWet > 0.0001 then
        $FX_PROGRESS(5)
        kBits = table:k(20, giFxSet) + (table:k(21, giFxSet) - table:k(20, giFxSet)) * kProgress
        kSteps = 2 ^ (limit(kBits, 2, 16) - 1)
        kHold = 1 + limit(table:k(22, giFxSet), 0, 1) ^ 2 * 40
        kMix limit table:k(23, giFxSet), 0, 1
        aRotL fold aL, kHold
        aRotR fold aR, kHold
        aRotL = round(aRotL * kSteps) / kSteps
        aRotR = round(aRotR * kSteps) / kSteps
        kLevel table 5, giFxLevel
        aL = aL + ((aRotL * kMix + aL * (1 - kMix)) * kLevel - aL) * aWet
        aR = aR + ((aRotR * kMix + aR * (1 - kMix)) * kLevel - aR) * aWet
    endif

    ; Mouth: three formant band-passes glide from one vowel to another.
    $FX_WET(6)
    if kWet > 0.0001 then
        $FX_PROGRESS(6)
        kFrom = limit(round(table:k(24, giFxSet)), 0, 4) * 3
        kTo = limit(round(table:k(25, giFxSet)), 0, 4) * 3
        kQ = 4 + limit(table:k(26, giFxSet), 0, 1) * 16
        kMix limit table:k(27, giFxSet), 0, 1
        kF1 = table:k(kFrom, giVowels) * (1 - kProgress) + table:k(kTo, giVowels) * kProgress
        kF2 = table:k(kFrom + 1, giVowels) * (1 - kProgress) + table:k(kTo + 1, giVowels) * kProgress
        kF3 = table:k(kFrom + 2, giVowels) * (1 - kProgress) + table:k(kTo + 2, giVowels) * kProgress
        aMono = (aL + aR) * 0.5
        aV1 zdf_2pole aMono, kF1, kQ, 2
        aV2 zdf_2pole aMono, kF2, kQ, 2
        aV3 zdf_2pole aMono, kF3, kQ, 2
        aVoice = (aV1 + aV2 * 0.7 + aV3 * 0.4) * 1.5
        kLevel table 6, giFxLevel
        aL = aL + ((aVoice * kMix + aL * (1 - kMix)) * kLevel - aL) * aWet
        aR = aR + ((aVoice * kMix + aR * (1 - kMix)) * kLevel - aR) * aWet
    endif

    ; Filter: a resonant low- or high-pass sweeping from one cutoff to another (20 Hz .. 20 kHz).
    $FX_WET(7)
    if kWet > 0.0001 then
        $FX_PROGRESS(7)
        kX = table:k(29, giFxSet) + (table:k(30, giFxSet) - table:k(29, giFxSet)) * kProgress
        kCutoff portk 20 * 1000 ^ limit(kX, 0, 1), 0.003
        kQ = 0.7 + limit(table:k(31, giFxSet), 0, 1) ^ 2 * 9
        kMode = table:k(28, giFxSet) > 0.5 ? 1 : 0
        aFiltL zdf_2pole aL, kCutoff, kQ, kMode
        aFiltR zdf_2pole aR, kCutoff, kQ, kMode
        kLevel table 7, giFxLevel
        aL = aL + (aFiltL * kLevel / (1 + kQ * 0.05) - aL) * aWet
        aR = aR + (aFiltR * kLevel / (1 + kQ * 0.05) - aR) * aWet
    endif

    ; Ring mod: a sine or square carrier gliding from one frequency to another.
    $FX_WET(8)
    if kWet > 0.0001 then
        $FX_PROGRESS(8)
        kX = table:k(33, giFxSet) + (table:k(34, giFxSet) - table:k(33, giFxSet)) * kProgress
        kFreq portk 20 * 1000 ^ limit(kX, 0, 1), 0.003
        kMix limit table:k(35, giFxSet), 0, 1
        aCar poscil 1, kFreq
        if table:k(32, giFxSet) > 0.5 then
            aCar = tanh(aCar * 12)
        endif
        kLevel table 8, giFxLevel
        aL = aL + ((aL * aCar * kMix + aL * (1 - kMix)) * kLevel - aL) * aWet
        aR = aR + ((aR * aCar * kMix + aR * (1 - kMix)) * kLevel - aR) * aWet
    endif
    gaMixL = aL
    gaMixR = aR
done:
endin

; ---- 100: output --------------------------------------------------------------------------------
instr 100
    outs gaMixL, gaMixR
    clear gaMixL, gaMixR
endin

; ---- 201-203: start the send buses; 221: start the track buses ------------------------------------
; Each ends once it has started its bus (p3 0 ends a note after its start): the engine would
; otherwise visit it every control period for nothing.
instr 201, 202, 203
    event_i "i", 40 + (p1 - 200) / 10, 0, p3, p1 - 200
    p3 = 0
endin

instr 221
    event_i "i", 30, 0, p3, 1, 12
    p3 = 0
endin

; ---- 211-214, 222-225: stages kept for the always-on score, silent, ended at their start -----------
instr 211, 212, 213, 214, 222, 223, 224, 225
    p3 = 0
endin

; ---- 230: EQ analyser tap -----------------------------------------------------------------------
instr 230
    chnset gaTap, "eqtapout"
    clear gaTap
endin

</CsInstruments>
<CsScore>

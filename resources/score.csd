<CsoundSynthesizer>
<CsOptions>
{{CSOPTIONS}}
</CsOptions>
<CsInstruments>
; Korvanta drum engine, orchestra version 1.
; Signal flow per control period, in instrument order:
;   1        cuts the sounding note of a track (a choke or a new hit)
;   2..13    track notes: sample playback, channel strip, sends
;   20       tempo and LFO clock
;   99       step-effect stage over the dry mix
;   100      output: dry mix plus the send returns of the previous period
;   201-203  send bus effect, slot A;  211-213 slot B;  214 bus returns
;   205-208, 215-219  step effects;  209 stops them
;   221-225  reserved stages (running, silent)
;   230      EQ analyser tap
sr = 44100
ksmps = 32
nchnls = 2
0dbfs = 1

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
giDefaultValues[] fillarray 1, 1000, 2, 100, 0.71, 250, 2, 8000, 0.71, 2500, 2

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

iBus = 1
while iBus <= 3 do
    iWord = 0
    while iWord < lenarray(gSBusWords) do
        chn_k sprintf("%s%d", gSBusWords[iWord], iBus), 3
        iWord += 1
    od
    chnset 1, sprintf("sendhc%d", iBus)
    chnset iBus - 1, sprintf("sendtype%d", iBus)
    chnset 0.5, sprintf("senda%d", iBus)
    chnset 0.7, sprintf("sendb%d", iBus)
    iBus += 1
od

iLfo = 1
while iLfo <= 8 do
    iWord = 0
    while iWord < lenarray(gSLfoWords) do
        chn_k sprintf("%s%d", gSLfoWords[iWord], iLfo), 3
        iWord += 1
    od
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
gaDryL init 0
gaDryR init 0
gaS1L init 0
gaS1R init 0
gaS2L init 0
gaS2R init 0
gaS3L init 0
gaS3R init 0
gaA1L init 0
gaA1R init 0
gaA2L init 0
gaA2R init 0
gaA3L init 0
gaA3R init 0
gaB1L init 0
gaB1R init 0
gaB2L init 0
gaB2R init 0
gaB3L init 0
gaB3R init 0
gaRetL init 0
gaRetR init 0
gaTap init 0

gkTempo init 120
gkLfoValue[] init 9

; Step-effect state: kind (-1 none, else 0..8), level, four settings.
gkFxKind init -1
gkFxLevel init 1
gkFx1 init 0
gkFx2 init 0
gkFx3 init 0
gkFx4 init 0

; Cut generation per instrument number: instrument 1 raises it, sounding notes of the track fade out.
giCut ftgen 0, 0, 16, -2, 0

; ---- Helpers ------------------------------------------------------------------------------------
; A track channel value, from its word and track number 1..12.
opcode TrackValue, i, Si
    SWord, iTrack xin
    xout chnget:i(sprintf("%s%d", SWord, iTrack))
endop

; A lock p-field (0 = not locked, else value + 2) or the channel value.
opcode Locked, i, ii
    iField, iValue xin
    xout iField > 0 ? iField - 2 : iValue
endop

; EQ band in place when its gain is not flat. iMode: 0 peak, 1 low shelf, 2 high shelf.
opcode EqBand, aa, aaiiii
    aL, aR, iFreq, iGainDb, iQ, iMode xin
    if abs(iGainDb) > 0.05 then
        aL pareq aL, iFreq, ampdb(iGainDb), iQ, iMode
        aR pareq aR, iFreq, ampdb(iGainDb), iQ, iMode
    endif
    xout aL, aR
endop

; One send-effect slot; types follow the host's effect list.
opcode SendFx, aa, aakkk
    aL, aR, kType, kA, kB xin
    aOutL = aL
    aOutR = aR
    if kType == 0 || kType == 1 || kType == 5 || kType == 13 || kType == 14 then
        kSize = kType == 0 ? 0.55 + kA * 0.3 : 0.75 + kA * 0.2
        aOutL, aOutR reverbsc aL, aR, kSize, 1500 + kB * 15000
    elseif kType == 2 || kType == 4 then
        kTime limit 60 / gkTempo * (0.125 + kA * 0.875), 0.01, 1.9
        aTime interp kTime
        aDumpL delayr 2
        aTapL deltap3 aTime
        delayw aL + aTapL * kB * 0.85
        aDumpR delayr 2
        aTapR deltap3 aTime * 1.01
        delayw aR + aTapR * kB * 0.85
        aOutL = aTapL
        aOutR = aTapR
    elseif kType == 8 || kType == 12 then
        aMod oscili 0.002 + kB * 0.004, 0.3 + kA * 3
        aOutL vdelay3 aL, (0.008 + aMod) * 1000, 50
        aOutR vdelay3 aR, (0.008 - aMod) * 1000, 50
    elseif kType == 15 then
        aCar oscili 1, 40 + kA * 1500
        aOutL = aL * aCar
        aOutR = aR * aCar
    endif
    xout aOutL, aOutR
endop

; ---- Instrument 1: cut the sounding note of the track instrument p4 ---------------------------
instr 1
    iInstr = p4
    if iInstr >= 2 && iInstr <= 13 then
        tableiw tab_i(iInstr, giCut) + 1, iInstr, giCut
    endif
endin

; ---- Tracks: instrument t + 2 plays track t ----------------------------------------------------
; p4 velocity 0..1, p5 table, p6/p7 start and end frame (0 0 = whole sample), p8 reverse, p9 loop,
; p10 unused, p11..p25 lock values in lock order (0 = not locked, else value + 2).
instr 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13
    iTrack = p1 - 1
    iGen tab_i p1, giCut
    iFn = p5
    iChannels = ftchnls(iFn)
    iChannels = iChannels < 1 ? 1 : iChannels
    iFrames = int(ftlen(iFn) / iChannels)
    if iFrames < 2 then
        turnoff
    endif

    iStart = p6
    iEnd = p7
    if iEnd <= iStart || iEnd > iFrames then
        iEnd = iFrames
    endif
    if iEnd <= iStart then
        iStart = 0
    endif
    iLength = iEnd - iStart
    iReverse = p8
    iLoop = p9

    iPitch = TrackValue("macroC", iTrack)
    iRatio = iPitch <= 0 ? 1 + 0.5 * iPitch : 1 + iPitch
    iRatio = p11 > 0 ? iRatio * 2 ^ (p11 - 2) : iRatio
    iRatio limit iRatio, 0.125, 8

    iVolumeDb = TrackValue("volume", iTrack)
    iGain = p16 > 0 ? (p16 - 2 <= -1.899 ? 0 : ampdb((p16 - 2) * 24)) : (iVolumeDb <= -119.5 ? 0 : ampdb(iVolumeDb))
    iAmp = p4 * iGain
    iPan limit Locked(p15, TrackValue("pan", iTrack)), -1, 1
    iDecay limit Locked(p13, TrackValue("decay", iTrack)), 0.05, 1
    iAttack limit Locked(p17, TrackValue("attack", iTrack)), 0, 0.95
    iFilter limit Locked(p12, TrackValue("djfilter", iTrack)), -1, 1
    iReso limit Locked(p18, TrackValue("reso", iTrack)), 0, 1
    iCrush limit Locked(p14, TrackValue("crush", iTrack)), 0, 1
    iDrive limit TrackValue("pitch", iTrack), 0, 1
    iDriveMode = TrackValue("driveMode", iTrack)
    iSend1 limit Locked(p23, TrackValue("macroA", iTrack)), 0, 1
    iSend2 limit Locked(p24, TrackValue("macroB", iTrack)), 0, 1
    iSend3 limit Locked(p25, TrackValue("delay", iTrack)), 0, 1

    ; Length: the whole region at the played speed, or the loop length the sequencer gave.
    iPlay = iLength / (sr * iRatio)
    iDur = iLoop == 1 ? p3 : iPlay
    iDur = iDecay < 0.999 ? iDur * iDecay : iDur
    iDur = iDur < 0.005 ? 0.005 : iDur
    iRise = 0.0005 + iAttack * 0.05
    iRise = iRise > iDur * 0.5 ? iDur * 0.5 : iRise
    iFall = iDecay < 0.999 ? iDur * 0.4 : 0.003
    iFall = iFall > iDur - iRise ? iDur - iRise : iFall
    p3 = iDur

    ; Read position in frames.
    if iLoop == 1 then
        aPhase phasor iRatio * sr / iLength
    else
        aPhase line 0, iPlay, 1
        aPhase limit aPhase, 0, 1
    endif
    aFrame = iReverse == 1 ? iEnd - 1 - aPhase * (iLength - 1) : iStart + aPhase * (iLength - 1)
    aIndex = floor(aFrame)
    aFrac = aFrame - aIndex
    aL0 table aIndex * iChannels, iFn
    aL1 table (aIndex + 1) * iChannels, iFn
    aL = aL0 + aFrac * (aL1 - aL0)
    if iChannels >= 2 then
        aR0 table aIndex * iChannels + 1, iFn
        aR1 table (aIndex + 1) * iChannels + 1, iFn
        aR = aR0 + aFrac * (aR1 - aR0)
    else
        aR = aL
    endif

    ; Channel strip.
    if iDrive > 0.001 then
        iPre = 1 + iDrive * 9
        if iDriveMode == 2 then
            aL limit aL * iPre, -0.6, 0.6
            aR limit aR * iPre, -0.6, 0.6
            aL = aL / 0.6
            aR = aR / 0.6
        elseif iDriveMode == 1 then
            aL = tanh(aL * iPre + 0.2) - tanh(0.2)
            aR = tanh(aR * iPre + 0.2) - tanh(0.2)
        else
            aL = tanh(aL * iPre) / tanh(iPre)
            aR = tanh(aR * iPre) / tanh(iPre)
        endif
    endif
    if iCrush > 0.001 then
        iSteps = 2 ^ (15 - iCrush * 12)
        aL = round(aL * iSteps) / iSteps
        aR = round(aR * iSteps) / iSteps
    endif
    if abs(iFilter) > 0.001 then
        iQ = 0.5 + iReso * 9.5
        if iFilter < 0 then
            iCutoff = 18000 * 2 ^ (iFilter * 8.5)
            aL zdf_2pole aL, iCutoff, iQ, 0
            aR zdf_2pole aR, iCutoff, iQ, 0
        else
            iCutoff = 20 * 2 ^ (iFilter * 9.5)
            aL zdf_2pole aL, iCutoff, iQ, 1
            aR zdf_2pole aR, iCutoff, iQ, 1
        endif
    endif
    aL, aR EqBand aL, aR, TrackValue("lsfreq", iTrack), TrackValue("lsgain", iTrack), TrackValue("lsq", iTrack), 1
    aL, aR EqBand aL, aR, TrackValue("pkfreq", iTrack), TrackValue("pkgain", iTrack), TrackValue("pkq", iTrack), 0
    aL, aR EqBand aL, aR, TrackValue("bellfreq", iTrack), TrackValue("bellgain", iTrack), TrackValue("bellq", iTrack), 0
    aL, aR EqBand aL, aR, TrackValue("phfreq", iTrack), TrackValue("phgain", iTrack), TrackValue("phq", iTrack), 0
    aL, aR EqBand aL, aR, TrackValue("hsfreq", iTrack), TrackValue("hsgain", iTrack), TrackValue("hsq", iTrack), 2

    ; Envelope, and a short fade when a newer hit or a choke cuts this one.
    aEnv linseg 0, iRise, 1, iDur - iRise - iFall, 1, iFall, 0
    kCut init 1
    if table:k(p1, giCut) != iGen then
        kCut -= 1 / (0.003 * kr)
        if kCut <= 0 then
            kCut = 0
            turnoff
        endif
    endif
    aCut interp kCut
    aGain = aEnv * aCut * iAmp
    aL = aL * aGain * (iPan > 0 ? 1 - iPan : 1)
    aR = aR * aGain * (iPan < 0 ? 1 + iPan : 1)

    gaDryL += aL
    gaDryR += aR
    gaS1L += aL * iSend1
    gaS1R += aR * iSend1
    gaS2L += aL * iSend2
    gaS2R += aR * iSend2
    gaS3L += aL * iSend3
    gaS3R += aR * iSend3
    if chnget:k("eqtap") == iTrack then
        gaTap += (aL + aR) * 0.5
    endif
endin

; ---- 20: tempo and LFO clock ---------------------------------------------------------------------
; Reads one LFO's settings; the names are made once, at note start.
opcode LfoValue, k, ik
    iLfo, kPhaseBeat xin
    kShape chnget sprintf("lfoShape%d", iLfo)
    kRate chnget sprintf("lfoRate%d", iLfo)
    kDepth chnget sprintf("lfoDepth%d", iLfo)
    kHeld init 0
    ; Rates 1/16 .. 8 bars, in quarter notes per cycle.
    kBeats = 0.25 * 2 ^ limit(kRate, 0, 7)
    kPhase = frac(kPhaseBeat / kBeats)
    if kShape == 0 then
        kValue = sin(kPhase * 2 * $M_PI)
    elseif kShape == 1 then
        kValue = 1 - 4 * abs(kPhase - 0.5)
    elseif kShape == 2 then
        kValue = 2 * kPhase - 1
    elseif kShape == 3 then
        kValue = kPhase < 0.5 ? 1 : -1
    else
        kPreviousPhase init 1
        if kPhase < kPreviousPhase then
            kHeld random -1, 1
        endif
        kPreviousPhase = kPhase
        kValue = kHeld
    endif
    xout kValue * kDepth
endop

instr 20
    gkTempo limit chnget:k("tempo"), 20, 999
    kBeat chnget "lfoBeat"
    kLive chnget "lfoLive"
    kPhaseBeat = kLive > 0 ? kBeat : timeinsts() * gkTempo / 60
    gkLfoValue[1] LfoValue 1, kPhaseBeat
    gkLfoValue[2] LfoValue 2, kPhaseBeat
    gkLfoValue[3] LfoValue 3, kPhaseBeat
    gkLfoValue[4] LfoValue 4, kPhaseBeat
    gkLfoValue[5] LfoValue 5, kPhaseBeat
    gkLfoValue[6] LfoValue 6, kPhaseBeat
    gkLfoValue[7] LfoValue 7, kPhaseBeat
    gkLfoValue[8] LfoValue 8, kPhaseBeat
endin

; ---- 99: step-effect stage -----------------------------------------------------------------------
instr 99
    aL = gaDryL
    aR = gaDryR
    kKind = gkFxKind
    if kKind == 3 then
        aL = aL * gkFxLevel
        aR = aR * gkFxLevel
    elseif kKind == 4 then
        aGate lfo 1, 8 * gkTempo / 60, 3
        aGate tone (aGate + 1) * 0.5, 200
        aL = aL * aGate
        aR = aR * aGate
    elseif kKind == 5 then
        kSteps = 2 ^ (3 + (1 - limit(gkFx1, 0, 1)) * 8)
        aL = round(aL * kSteps) / kSteps
        aR = round(aR * kSteps) / kSteps
    elseif kKind == 7 then
        kCutoff = 200 * 2 ^ (limit(gkFx1, 0, 1) * 6)
        aL zdf_2pole aL, kCutoff, 1.5, 0
        aR zdf_2pole aR, kCutoff, 1.5, 0
    elseif kKind == 8 then
        aCar oscili 1, 50 + limit(gkFx1, 0, 1) * 1000
        aL = aL * aCar
        aR = aR * aCar
    endif
    gaDryL = aL
    gaDryR = aR
endin

; ---- 100: output --------------------------------------------------------------------------------
instr 100
    outs gaDryL + gaRetL, gaDryR + gaRetR
    clear gaDryL, gaDryR, gaRetL, gaRetR
endin

; ---- Step effects: p4 run, p5 continued, p6 value, p7..p10 settings, p11 level (dB), p12 lead ---
; The event arrives ahead of its step by the lead time; the effect holds the step-effect state
; for its step.
instr 205, 206, 207, 208, 215, 216, 217, 218, 219
    iKind = p1 < 210 ? p1 - 205 : p1 - 211
    iLead = p12 > 0 ? p12 : 0
    p3 = p3 + iLead
    if timeinsts() >= iLead then
        gkFxKind = iKind
        gkFxLevel = ampdb(p11)
        gkFx1 = p7
        gkFx2 = p8
        gkFx3 = p9
        gkFx4 = p10
    endif
    if lastcycle() == 1 then
        gkFxKind = -1
    endif
endin

; ---- 209: stop every step effect ----------------------------------------------------------------
instr 209
    iInstr[] fillarray 205, 206, 207, 208, 215, 216, 217, 218, 219
    iIndex = 0
    while iIndex < lenarray(iInstr) do
        turnoff2_i iInstr[iIndex], 0, 0
        iIndex += 1
    od
    gkFxKind init -1
    gkFxKind = -1
endin

; ---- Send buses ---------------------------------------------------------------------------------
instr 201, 202, 203
    iBus = p1 - 200
    kType chnget sprintf("sendtype%d", iBus)
    kA chnget sprintf("senda%d", iBus)
    kB chnget sprintf("sendb%d", iBus)
    if iBus == 1 then
        gaA1L, gaA1R SendFx gaS1L, gaS1R, kType, kA, kB
        clear gaS1L, gaS1R
    elseif iBus == 2 then
        gaA2L, gaA2R SendFx gaS2L, gaS2R, kType, kA, kB
        clear gaS2L, gaS2R
    else
        gaA3L, gaA3R SendFx gaS3L, gaS3R, kType, kA, kB
        clear gaS3L, gaS3R
    endif
endin

; Second slot: "Off" (0) passes slot A through; with keep set, slot A is heard beside slot B.
instr 211, 212, 213
    iBus = p1 - 210
    kType chnget sprintf("sendtypeb%d", iBus)
    kA chnget sprintf("sendab%d", iBus)
    kB chnget sprintf("sendbb%d", iBus)
    kKeep chnget sprintf("sendkeepb%d", iBus)
    kVolB chnget sprintf("sendvolb%d", iBus)
    if iBus == 1 then
        aInL = gaA1L
        aInR = gaA1R
    elseif iBus == 2 then
        aInL = gaA2L
        aInR = gaA2R
    else
        aInL = gaA3L
        aInR = gaA3R
    endif
    aOutL = aInL
    aOutR = aInR
    if kType > 0 then
        aFxL, aFxR SendFx aInL, aInR, kType - 1, kA, kB
        kGainB = ampdb(kVolB)
        kKeepGain = kKeep > 0 ? 1 : 0
        aOutL = aFxL * kGainB + aInL * kKeepGain
        aOutR = aFxR * kGainB + aInR * kKeepGain
    endif
    if iBus == 1 then
        gaB1L = aOutL
        gaB1R = aOutR
    elseif iBus == 2 then
        gaB2L = aOutL
        gaB2R = aOutR
    else
        gaB3L = aOutL
        gaB3R = aOutR
    endif
endin

; Bus returns: low cut, high cut and volume of each bus, summed for the next output period.
instr 214
    aSumL = 0
    aSumR = 0
    kBus = 1
    kLc1 chnget "sendlc1"
    kHc1 chnget "sendhc1"
    kV1 chnget "sendvol1"
    kLc2 chnget "sendlc2"
    kHc2 chnget "sendhc2"
    kV2 chnget "sendvol2"
    kLc3 chnget "sendlc3"
    kHc3 chnget "sendhc3"
    kV3 chnget "sendvol3"
    a1L buthp gaB1L, 20 * 2 ^ (kLc1 * 6)
    a1R buthp gaB1R, 20 * 2 ^ (kLc1 * 6)
    a1L butlp a1L, 400 * 2 ^ (kHc1 * 5.5)
    a1R butlp a1R, 400 * 2 ^ (kHc1 * 5.5)
    a2L buthp gaB2L, 20 * 2 ^ (kLc2 * 6)
    a2R buthp gaB2R, 20 * 2 ^ (kLc2 * 6)
    a2L butlp a2L, 400 * 2 ^ (kHc2 * 5.5)
    a2R butlp a2R, 400 * 2 ^ (kHc2 * 5.5)
    a3L buthp gaB3L, 20 * 2 ^ (kLc3 * 6)
    a3R buthp gaB3R, 20 * 2 ^ (kLc3 * 6)
    a3L butlp a3L, 400 * 2 ^ (kHc3 * 5.5)
    a3R butlp a3R, 400 * 2 ^ (kHc3 * 5.5)
    gaRetL = a1L * ampdb(kV1) + a2L * ampdb(kV2) + a3L * ampdb(kV3)
    gaRetR = a1R * ampdb(kV1) + a2R * ampdb(kV2) + a3R * ampdb(kV3)
endin

; ---- 221-225: reserved stages, running and silent ------------------------------------------------
instr 221, 222, 223, 224, 225
endin

; ---- 230: EQ analyser tap -----------------------------------------------------------------------
instr 230
    chnset gaTap, "eqtapout"
    clear gaTap
endin

</CsInstruments>
<CsScore>

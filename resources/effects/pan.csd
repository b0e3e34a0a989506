<CsoundSynthesizer>
<CsOptions>
-d -m0
</CsOptions>
<CsInstruments>
; Auto-pan: the pad swings from side to side once every two beats, at constant loudness.
; Score: i 1 0 <beats> <p4> <p5>
;   p4  amount 0..1: how far it swings (0 stays centred, 1 reaches either side)
;   p5  tempo in BPM: one swing cycle per half note

sr = 44100
ksmps = 32
nchnls = 2
0dbfs = 1

; The pad audio as it is (not normalised), one table per channel; a mono file plays on both sides.
giChannels filenchnls "{{INPUT}}"
giL ftgen 0, 0, 0, -1, "{{INPUT}}", 0, 0, 1
giR = giL
if giChannels > 1 then
    giR ftgen 0, 0, 0, -1, "{{INPUT}}", 0, 0, 2
endif
giFrames = ftlen(giL)
giFileRate = ftsr(giL) > 0 ? ftsr(giL) : sr

; Both channels at a frame position; silence outside the file.
opcode SourceAt, aa, a
    aFrame xin
    aInside = limit(aFrame + 1, 0, 1) * limit(giFrames - 1 - aFrame, 0, 1)
    aL table3 aFrame, giL, 0, 0, 0
    aR table3 aFrame, giR, 0, 0, 0
    xout aL * aInside, aR * aInside
endop

; The file from its start, at its own speed.
opcode Source, aa, 0
    aFrame line 0, 1, giFileRate
    aL, aR SourceAt aFrame
    xout aL, aR
endop

instr 1
    iDepth limit p4, 0, 1
    iRate = (p5 > 0 ? p5 : 120) / 60 / 2
    kPan oscili iDepth, iRate, -1, 0.25
    kAngle = (kPan + 1) * $M_PI / 4
    aL, aR Source
    aMono = (aL + aR) * 0.5
    aSide = (aL - aR) * 0.5
    aPanL = aMono * cos(kAngle) * sqrt(2)
    aPanR = aMono * sin(kAngle) * sqrt(2)
    outs aPanL + aSide, aPanR - aSide
endin

</CsInstruments>
<CsScore>
</CsScore>
</CsoundSynthesizer>

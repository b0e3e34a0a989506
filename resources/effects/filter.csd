<CsoundSynthesizer>
<CsOptions>
-d -m0
</CsOptions>
<CsInstruments>
; Filter: a resonant low-pass that opens and closes once per beat, a tempo-locked wobble.
; Score: i 1 0 <beats> <p4> <p5>
;   p4  amount 0..1: how far the filter closes (0 open, 1 down to about 250 Hz)
;   p5  tempo in BPM: one wobble per beat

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
    iRate = (p5 > 0 ? p5 : 120) / 60
    kWave oscili 0.5, iRate, -1, 0.25
    kOctaves = iDepth * 6 * (0.5 - kWave)
    kCut = 16000 * 2 ^ (-kOctaves)
    aL, aR Source
    aL moogladder aL, kCut, 0.45
    aR moogladder aR, kCut, 0.45
    ; The ladder with this resonance keeps about a third of the level in its pass band.
    outs aL * 2.75, aR * 2.75
endin

</CsInstruments>
<CsScore>
</CsScore>
</CsoundSynthesizer>

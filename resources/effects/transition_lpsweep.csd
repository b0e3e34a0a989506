<CsoundSynthesizer>
<CsOptions>
-d -m0
</CsOptions>
<CsInstruments>
; Low-pass sweep: the pad closes down from fully open to dark over its whole length.
; Score: i 1 0 <beats> <p4>
;   p4  amount 0..1: how far the cutoff falls (0 stays open at 18 kHz, 1 ends near 140 Hz)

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
    iAmount limit p4, 0, 1
    iEnd = 18000 * 2 ^ (-7 * iAmount)
    kCut expseg 18000, p3, iEnd
    aL, aR Source
    aL moogladder aL, kCut, 0.3
    aR moogladder aR, kCut, 0.3
    ; The ladder with this resonance halves the level in its pass band; win it back.
    outs aL * 2.05, aR * 2.05
endin

</CsInstruments>
<CsScore>
</CsScore>
</CsoundSynthesizer>
